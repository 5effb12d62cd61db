// The numerical rank of the boundary-condition triples stacked at one node.
//
// Each triple holds three equations on three unknowns shared by all triples (columns 0..2) and
// on three unknowns of its own (the triple added t-th, from 0, owns columns 3 + 3t .. 5 + 3t).
// The stack lives in one table per process of at most 50 x 50 entries.
#pragma once

constexpr int BCT_DIMENSION = 50;

/// Empties the table.
void bct_init(void);
/// Appends one triple: p and q are 3 x 3 column by column (coefficients on the shared unknowns
/// and on the triple's own), v its three right sides. A full table refuses it with a message
/// and a counted error.
void bct_add_3_constraints(const double *p, const double *q, const double *v);
/// rows and cols filled so far and the numerical rank of the stack, by QR with column pivoting
/// (0, with a message and the table printed, when there are no rows, rows >= cols, or no
/// nonzero pivot). The factorization overwrites the table.
void bct_evaluate_rank(int *rows, int *cols, int *rank);
/// Prints the table and its right sides.
void bct_show(void);
