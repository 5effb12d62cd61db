// What the storage and the solve files of the in-core iterative back end share.
#pragma once

struct IncIterState {
  int n;
  int ncases;
  double *a;     // n x n, column by column
  double *cases; // ncases x n, case c entry i at c * n + i
  double *x;     // start vector of the iteration
};

/// The back end's one state record.
IncIterState &inc_iter_state(void);
