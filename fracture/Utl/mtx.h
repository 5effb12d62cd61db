#ifndef UTL_MTX_H
#define UTL_MTX_H

// Dense matrices of doubles with an LU factorisation by partial pivoting, and the
// least-squares polynomial fit through points that rests on them. Memory comes from utl_calloc
// and goes back through MatrixFree (or utl_free for what the caller allocates).

#include "Geo/geo_defs.h"

/// Dense matrix: num_rows row arrays of num_cols doubles; rows are separate blocks, so
/// pivoting swaps row pointers.
struct MatrixRec {
  int num_rows;
  int num_cols;
  double **data;
};
using Matrix = MatrixRec *;

/// New zero-filled rows x cols matrix, released with MatrixFree; null when either size < 1.
Matrix MatrixAlloc(int rows, int cols);
/// Frees the rows, the row table and the record; null is ignored.
void MatrixFree(Matrix mtx);
/// Sets every entry to 0.
void MatrixZero(Matrix mtx);
/// LU with partial pivoting by rows in place (first row on ties; multipliers below the
/// diagonal); pivot (num_rows ints) gets the permutation. 0 when not square or singular.
int MatrixFactor(Matrix mtx, int *pivot);
/// Solves with a factored matrix: rhs (overwritten as scratch) and out hold num_rows doubles.
void MatrixSolve(Matrix mtx, const int *pivot, double *rhs, double *out);

/// Least-squares polynomial of the given order through n points at u = k / (n - 1), in double
/// per axis into x, y, z (order + 1 each, ascending powers). 0, the outputs untouched, when
/// n < order + 1 (echoed) or the normal equations are singular (echoed).
int DeterminePolyCoefs(int order, int n, const GeoPoint *points, double *x, double *y, double *z);

#endif
