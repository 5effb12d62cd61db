// The Krylov solve that the two iterative back ends of the dense manager call. It is defined by
// the Krylov iteration library, which a program with an iterative back end links as well.
#pragma once

/// Solves A x = b of order n by the given scheme from the start vector x0; on return b holds
/// the solution, residual the final residual norm and ratio its ratio to the initial one.
/// a is the in-core matrix (column by column) or null when it lives in the coefficient file.
/// status is left to the solver; the manager prints it afterwards.
void iterative_solution(int scheme,
                        int n,
                        double *a,
                        double *x0,
                        double *b,
                        double *residual,
                        double *ratio,
                        int *status);
