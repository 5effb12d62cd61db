// Dense matrices of doubles: allocation, LU factorisation by partial pivoting, solution, and the
// least-squares polynomial fit built on them.
#include "Utl/mtx.h"

#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <cmath>
#include <cstddef>

// The row table and each row are separate zeroed blocks, so callers can accumulate into a new
// matrix without calling MatrixZero first.
Matrix
MatrixAlloc(int rows, int cols)
{
  if (rows < 1 || cols < 1)
    return nullptr;
  auto *m = static_cast<MatrixRec *>(utl_calloc(1, sizeof(MatrixRec)));
  m->num_rows = rows;
  m->num_cols = cols;
  m->data = static_cast<double **>(utl_calloc(size_t(rows), sizeof(double *)));
  for (int i = 0; i < rows; i++)
    m->data[i] = static_cast<double *>(utl_calloc(size_t(cols), sizeof(double)));
  return m;
}

void
MatrixFree(Matrix mtx)
{
  if (!mtx)
    return;
  // Row swaps made by MatrixFactor only reorder the table, so each row block is still found
  // exactly once here.
  for (int i = 0; i < mtx->num_rows; i++)
    utl_free(mtx->data[i]);
  utl_free(mtx->data);
  utl_free(mtx);
}

void
MatrixZero(Matrix mtx)
{
  if (!mtx)
    return;
  for (int i = 0; i < mtx->num_rows; i++)
    for (int j = 0; j < mtx->num_cols; j++)
      mtx->data[i][j] = 0.0;
}

// On failure the matrix may be left partly eliminated with its rows swapped, so its original
// entries are gone. For rows {0, 2} and {4, 6} the rows swap, pivot becomes {1, 0} and the
// factored rows are {4, 6} and {0, 2}.
int
MatrixFactor(Matrix mtx, int *pivot)
{
  if (!mtx || mtx->num_rows != mtx->num_cols)
    return 0;
  const int n = mtx->num_rows;
  double **a = mtx->data;
  for (int i = 0; i < n; i++)
    pivot[i] = i;
  for (int k = 0; k < n - 1; k++) {
    int p = k;
    double big = std::fabs(a[k][k]);
    for (int i = k + 1; i < n; i++)
      if (std::fabs(a[i][k]) > big) {
        big = std::fabs(a[i][k]);
        p = i;
      }
    if (big == 0.0)
      return 0;
    // Swapping whole rows carries the multipliers already stored left of column k along with them,
    // which keeps them in step with pivot.
    if (p != k) {
      double *row = a[k];
      a[k] = a[p];
      a[p] = row;
      const int t = pivot[k];
      pivot[k] = pivot[p];
      pivot[p] = t;
    }
    for (int i = k + 1; i < n; i++) {
      const double m = a[i][k] / a[k][k];
      a[i][k] = m;
      if (m != 0.0)
        for (int j = k + 1; j < n; j++)
          a[i][j] -= m * a[k][j];
    }
  }
  // The loop stops before the last diagonal entry, so it is tested here; for a 1 x 1 matrix this
  // is the only test.
  return a[n - 1][n - 1] == 0.0 ? 0 : 1;
}

// Needs a successful MatrixFactor, since the diagonal is divided by unchecked, and rhs and out
// must not overlap. With the factors above, rhs {2, 10} is permuted to {10, 2}, and back
// substitution gives out {1, 1}.
void
MatrixSolve(Matrix mtx, const int *pivot, double *rhs, double *out)
{
  const int n = mtx->num_rows;
  double **a = mtx->data;
  for (int i = 0; i < n; i++)
    out[i] = rhs[pivot[i]];
  for (int i = 0; i < n; i++) {
    double s = out[i];
    for (int j = 0; j < i; j++)
      s -= a[i][j] * rhs[j];
    rhs[i] = s;
  }
  for (int i = n - 1; i >= 0; i--) {
    double s = rhs[i];
    for (int j = i + 1; j < n; j++)
      s -= a[i][j] * out[j];
    out[i] = s / a[i][i];
  }
}

int
DeterminePolyCoefs(int order, int n, const GeoPoint *points, double *x, double *y, double *z)
{
  if (order < 0)
    return 0;
  if (n < order + 1) {
    utl_echo_printf("Polynomial order must be <= num_coords-1 \n");
    return 0;
  }
  const int m = order + 1;
  Matrix nm = MatrixAlloc(m, m);
  auto *pivot = static_cast<int *>(utl_calloc(size_t(m), sizeof(int)));
  auto *rhs = static_cast<double *>(utl_calloc(size_t(3 * m), sizeof(double)));
  auto *powers = static_cast<double *>(utl_calloc(size_t(m), sizeof(double)));
  // Accumulates the normal equations; rhs holds the x, y and z sides as consecutive blocks of m.
  // Order 1 with three points uses u = 0, 0.5, 1 and gives the matrix rows {3, 1.5} and {1.5,
  // 1.25}.
  for (int k = 0; k < n; k++) {
    const double u = n > 1 ? double(k) / double(n - 1) : 0.0;
    powers[0] = 1.0;
    for (int j = 1; j < m; j++)
      powers[j] = powers[j - 1] * u;
    for (int i = 0; i < m; i++) {
      for (int j = 0; j < m; j++)
        nm->data[i][j] += powers[i] * powers[j];
      rhs[i] += powers[i] * points[k].x;
      rhs[m + i] += powers[i] * points[k].y;
      rhs[2 * m + i] += powers[i] * points[k].z;
    }
  }
  // One factorisation serves all three axes because MatrixSolve changes neither the matrix nor
  // pivot.
  int ok = MatrixFactor(nm, pivot);
  if (!ok) {
    utl_echo_printf("PolyCrv : singular matrix\n");
  } else {
    MatrixSolve(nm, pivot, rhs, x);
    MatrixSolve(nm, pivot, rhs + m, y);
    MatrixSolve(nm, pivot, rhs + 2 * m, z);
  }
  utl_free(powers);
  utl_free(rhs);
  utl_free(pivot);
  MatrixFree(nm);
  return ok;
}
