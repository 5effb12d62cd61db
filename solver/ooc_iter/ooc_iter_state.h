// What the storage and the solve files of the out-of-core iterative back end share.
#pragma once

struct OocIterState {
  int n;
  int ncases;
  double *cases; // ncases x n, case c entry i at c * n + i
  double *x;     // start vector of the iteration
  double *z;     // the right side handed to the iteration, which returns the solution in it
};

/// The back end's one state record.
OocIterState &ooc_iter_state(void);
