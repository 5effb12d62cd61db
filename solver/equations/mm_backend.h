// What every dense back end library defines besides mm_factor, mm_backsub, mm_solve and
// set_solver_buffer_size. The manager checks every index before it calls these; only the manager
// calls them.
#pragma once

#include <cstdio>

/// 1 when the matrix lives in the coefficient file rather than in memory.
int mmb_out_of_core(void);
/// Allocates the storage of a system of order n with ncases load cases, every vector and an
/// in-core matrix zeroed. 0 as soon as one allocation fails (what was allocated stays owned).
int mmb_allocate(int n, int ncases);
/// Prints one line with the addresses of the allocated arrays.
void mmb_report_storage(FILE *out);
/// Frees everything mmb_allocate and the solve allocated, and forgets the coefficient file.
void mmb_release(void);
/// Adds v to entry (i, j).
void mmb_add_coefficient(int i, int j, double v);
/// Adds values[k] to entry (rows[k], cols[k]) for k = 0 .. count - 1, in that order, as the
/// calls of mmb_add_coefficient would (on the calling thread).
void mmb_add_coefficients(int count, const int *rows, const int *cols, const double *values);
/// 1 when mmb_add_coefficient and additions to a case may run on several threads at once as
/// long as no two of them touch one row (in-core storage); 2 when they may as well, best with
/// the threads advancing through the columns together (storage in a file: the back end takes
/// the calling thread's earlier coefficients ahead of those that follow from other threads);
/// 0 when every coefficient must come from one thread. Asked on the thread that starts the
/// others, before they insert.
int mmb_rows_apart(void);
/// Asks the memory system for entry (i, j) ahead of an addition to it; nothing out of core.
void mmb_prefetch(int i, int j);
/// The in-core matrix by columns, entry (i, j) at [j * n + i], with n its order; null when the
/// matrix is not stored so (out of core, before allocation).
double *mmb_columns(int *n);
/// The n doubles of load case c (null before allocation).
double *mmb_case(int c);
/// Called after entry i of case c was set to v by mm_set_case.
void mmb_case_was_set(int c, double v);
