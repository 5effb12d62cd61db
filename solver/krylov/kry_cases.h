// Solving every load case of the dense system by the Krylov iteration, as the two iterative
// back ends do. Defined, like iterative_solution (equations/mm_iterative.h), by the adapter
// library of the program's matrix storage: tul_krylov_inc (in core) or tul_krylov_ooc (file).
#pragma once

/// Solves load cases 1 .. ncases - 1 of order n in place (case c at cases + c * n), each from
/// a zero start, by the scheme, with one preconditioner for all (kry_solve_cases: a zero case
/// stays zero without an iteration). a is the in-core matrix
/// (column by column) or null when it lives in the coefficient file. status receives 0, or
/// the first other outcome (kry_solver.h), after which the later cases are left as they are.
void iterative_solution_cases(int scheme, int n, double *a, int ncases, double *cases, int *status);
