// The dense system manager: the square dense system left after the constraint elimination. It
// hands out dense ids (from 0) for equations, unknowns and load cases, gathers coefficients and
// right sides, solves with the program's back end and answers the values of the unknowns.
//
// Each program links exactly one back end library (in-core LU, out-of-core QR, in-core or
// out-of-core iteration), which defines the solve operations and set_solver_buffer_size. Load
// case 0 collects the terms of eliminated unknowns; every solve folds it into case 1 first.
#pragma once

/// Resets the equation, unknown and case counters to 0.
void mm_start_setup(void);
/// id = the next dense equation id.
void mm_get_eqn_id(int *id);
/// id = the next dense unknown id.
void mm_get_dof_id(int *id);
/// id = the next load-case id.
void mm_get_case(int *id);

/// Checks the sizes and allocates the system, all zero. Returns 1 (and allocates nothing) for an
/// ill-defined system, else 0; a failed allocation ends the process with exit status 2.
int mm_finish_setup(void);

/// Adds v to entry (i, j). An index outside the system ends the run through the error halt.
void mm_add_to_coefficient(int i, int j, double v);
/// The order of the allocated system (0 before allocation).
int mm_order(void);
/// Adds values[k] to entry (rows[k], cols[k]) for k = 0 .. count - 1 in turn, as count calls of
/// mm_add_to_coefficient would.
void mm_add_to_coefficients(int count, const int *rows, const int *cols, const double *values);
/// 1 when coefficients and case additions of distinct rows may come from several threads at
/// once (the back end stores the matrix in memory); 2 when they may too, but the columns are
/// best taken in the order of the source elements by all threads together (the matrix in a
/// file); 0 when they must come from one thread.
int mm_rows_apart(void);
/// A hint that entry (i, j) receives a coefficient soon; changes nothing.
void mm_prefetch_coefficient(int i, int j);
/// The allocated in-core matrix by columns, entry (i, j) at [j * n + i] for i, j in [0, n), as
/// mm_add_to_coefficient adds into it; null when there is none.
double *mm_columns(int *n);
/// The n values of allocated load case c that mm_add_to_case adds into; null when there are
/// none.
double *mm_case_values(int c);
/// Adds v to entry i of load case c; a bad case or equation is reported and v dropped.
void mm_add_to_case(int c, int i, double v);
/// Sets entry i of load case c to v; a bad case or equation is reported and v dropped.
void mm_set_case(int c, int i, double v);
/// Zeroes load case c; a bad case or a system never allocated is reported.
void mm_clear_case(int c);

/// Factorization, or the whole solve, as the program's back end does it.
void mm_factor(void);
/// Solves load cases 1.. with the factors (direct back ends; nothing in the iterative ones).
void mm_backsub(void);
/// Solves with the given iterative scheme (iterative back ends) or factors and back-substitutes.
void mm_solve(int scheme);

/// value = entry j of load case c (the solution after a solve); 0 and value untouched when c
/// or j is outside the system.
int mm_get_dof_value(int c, int j, double *value);

/// Sets the out-of-core buffer to megabytes * 1.024e6 bytes; nothing in the in-core programs.
void set_solver_buffer_size(int megabytes);
/// Out-of-core programs create their scratch coefficient file in the directory of command_file
/// (null or no directory part: the working directory); nothing in the in-core programs. Call it
/// before the first coefficient arrives.
void mm_set_scratch_directory(const char *command_file);

/// Releases all storage and returns the manager to its state before mm_start_setup, so that a
/// process can set up another system.
void mm_release(void);
