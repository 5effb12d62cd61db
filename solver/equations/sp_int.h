// What the files of the sparse matrix package share: its records and element operations.
// Never included from outside the package.
#pragma once

#include "equations/sp_matrix.h"

// One stored element. Row and column are internal positions; both lists are sorted.
struct SpElement {
  double real;
  int row;
  int col;
  SpElement *next_in_row;
  SpElement *next_in_col;
};

// Elements come from blocks that are only released with the matrix.
struct SpPool {
  SpElement **blocks;
  int block_count;
  int block_capacity;
  SpElement *next_free;
  int free_left;
  int next_block_size;
};

struct SpMatrix {
  int size;      // internal positions in use
  int allocated; // positions the per-position arrays hold (index 1..allocated)
  int ext_size;  // largest external number seen
  int ext_allocated;

  SpElement **first_in_col; // per position, sorted by row
  SpElement **first_in_row; // per position, sorted by column; valid while rows_linked
  SpElement **diag;
  SpElement **col_cursor; // an element of the column met last, to start searches from
  int *int_to_ext_row;
  int *int_to_ext_col;
  int *ext_to_int_row; // -1 for a number not yet seen; entry 0 is 0
  int *ext_to_int_col;

  double relative_threshold;
  double absolute_threshold;

  bool needs_ordering;
  bool factored;
  bool reordered;
  bool rows_linked;
  bool internal_vectors;
  bool odd_interchanges;

  int error;
  int singular_row;
  int singular_col;
  int factored_steps;

  long elements;
  long fillins;
  SpElement spare;
  SpPool pool;

  // Internal vectors for the solves, index 0..vector_size; intermediate and mark are kept
  // all zero between calls.
  int vector_size;
  double *intermediate;
  int *mark;
  int *list;
};

/// Reports a misuse of the package and ends the run with a non-zero exit status.
[[noreturn]] void sp_panic(const char *file, int line, const char *reason);
#define SP_PANIC_IF(condition, reason)                                                             \
  do {                                                                                             \
    if (condition)                                                                                 \
      sp_panic(__FILE__, __LINE__, reason);                                                        \
  } while (0)

/// A new element at internal (row, col), linked into its column at *col_link and, when rows are
/// linked, into its row (searched from row_hint when given, an element of the row left of col).
/// Null (status 4) when memory runs out.
SpElement *sp_create_element(
    SpMatrix *m, int row, int col, SpElement **col_link, SpElement *row_hint, bool fillin);
/// Builds the row lists from the column lists.
void sp_link_rows(SpMatrix *m);
/// Allocates the internal vectors for the current size; 0 when memory runs out.
bool sp_allocate_vectors(SpMatrix *m);
