// In-core LU factorization with partial pivoting, in the storage conventions of the classic
// column-oriented routines: column-major with a leading dimension, 1-based pivot indices,
// negated multipliers below the diagonal, and a status giving the step of the first zero pivot.
#pragma once

/// Factors the n x n matrix a (leading dimension lda) in place: U on and above the diagonal,
/// -l(i, k) below it; ipvt[k] (1-based) is the row exchanged with row k at step k. info is 0, or
/// the step of the first exactly zero pivot, columns before it factored. Prints progress lines.
/// work1 and work2 are scratch of n doubles each (either may be null).
void dgefab(double *a, int lda, int n, int *ipvt, int *info, double *work1, double *work2);

/// Solves A X = B with the factors of dgefab for nrhs right sides held column by column in b
/// with leading dimension lda, overwriting them with the solutions. Only job 0 (A X = B) exists;
/// any other job leaves b unchanged.
void dgeslb(const double *a, int lda, int n, int nrhs, const int *ipvt, double *b, int job);

/// Forward solve with the unit lower triangle of order m held as negated multipliers in l:
/// for j = 1..m-1 and i = j+1..m, v(i) += v(j) * l(i, j).
void dsl_unitl(const double *l, int lda, int m, double *v);
