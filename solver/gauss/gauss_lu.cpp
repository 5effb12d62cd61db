#include "gauss/gauss_lu.h"

#include "base/tul_error.h"

#include <cassert>
#include <cblas.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

// LAPACK's row interchange, from the same library as the BLAS.
extern "C" void dlaswp_(const int *n, double *a, const int *lda, const int *k1, const int *k2,
                        const int *ipiv, const int *incx);

namespace {

// The flop count and progress lines of the column-by-column factorization: step k adds
// floor(k^2 / 2) + (n - k) k, and a line is printed every 100 steps, at the last step and
// whenever the running count passes 1e8.
struct Progress {
  int n;
  double running;
  double total;
};

void
finish_step(Progress &pr, int k)
{
  pr.running += double(int64_t(k) * k / 2) + double(int64_t(pr.n - k) * k);
  if (pr.running > 1e8 || k == pr.n || k % 100 == 0) {
    pr.total += pr.running;
    fprintf(tul_output(), " pivot step %d flops = %.10g\n", k, pr.total);
    pr.running = 0.0;
  }
}

// Below this many exchanges a plain loop beats starting the BLAS threads.
constexpr double kThreadedSwaps = 16384;
// Panels at most this wide are factored with one BLAS thread: their products are too small
// to pay for waking the others.
constexpr int kOneThreadWidth = 64;
// Panels at most this wide are factored column by column.
constexpr int kLeafWidth = 8;

// Row exchanges of steps k1..k2-1 (pivot rows in ipiv, relative to the rows of a) applied to
// ncols columns. The exchanges touch one scattered cache line each and are bound by memory
// traffic, so large sets go to the library's row interchange, which spreads the columns over
// its threads; small ones run column by column, each exchange inside one column in cache.
void
swap_rows(double *a, int lda, int ncols, int k1, int k2, int *ipiv)
{
  if (k1 >= k2 || ncols <= 0)
    return;
  if (double(ncols) * (k2 - k1) >= kThreadedSwaps) {
    for (int k = k1; k < k2; k++) // the library counts rows from 1
      ipiv[k] += 1;
    int first = k1 + 1, last = k2, inc = 1;
    dlaswp_(&ncols, a, &lda, &first, &last, ipiv, &inc);
    for (int k = k1; k < k2; k++)
      ipiv[k] -= 1;
    return;
  }
  for (int c = 0; c < ncols; c++) {
    double *col = a + size_t(c) * size_t(lda);
    for (int k = k1; k < k2; k++) {
      int p = ipiv[k];
      if (p != k)
        std::swap(col[k], col[p]);
    }
  }
}

// Narrow panels are factored column by column (right-looking inside the panel): the pivot is
// the first row of largest magnitude, as in the column-oriented routine, its row exchange is
// applied across the panel, and the multipliers (kept positive here, negated once the whole
// factorization is done) update the panel's later columns. Returns 0 or the 1-based local step
// of the first zero pivot.
int
factor_leaf(double *a, int lda, int m, int w, int *ipiv, Progress &pr, int k0)
{
  for (int k = 0; k < w; k++) {
    double *col = a + size_t(k) * size_t(lda);
    int l = k;
    double big = std::fabs(col[k]);
    for (int i = k + 1; i < m; i++) {
      double v = std::fabs(col[i]);
      if (v > big) {
        big = v;
        l = i;
      }
    }
    ipiv[k] = l;
    if (col[l] == 0.0)
      return k + 1;
    if (l != k)
      for (int j = 0; j < w; j++)
        std::swap(a[size_t(j) * size_t(lda) + size_t(k)], a[size_t(j) * size_t(lda) + size_t(l)]);
    double scale = 1.0 / col[k];
    for (int i = k + 1; i < m; i++)
      col[i] *= scale;
    for (int j = k + 1; j < w; j++) {
      double *cj = a + size_t(j) * size_t(lda);
      double t = cj[k];
      for (int i = k + 1; i < m; i++)
        cj[i] -= col[i] * t;
    }
    finish_step(pr, k0 + k + 1);
  }
  return 0;
}

// Recursive LU with partial pivoting of an m x n panel, m >= n (Toledo, "Locality of reference
// in LU decomposition with partial pivoting", SIAM J. Matrix Anal. Appl. 18, 1997): factor the
// left half, update the right half with a triangular solve and a matrix product, factor what is
// left of it, then carry its row exchanges back to the left half. Pivoting is the same as in
// the column-by-column algorithm; the products run in level-3 BLAS. Returns 0, or the 1-based
// local step of the first zero pivot (the exchanges of the steps before it applied everywhere).
int
factor_panel(double *a, int lda, int m, int n, int *ipiv, Progress &pr, int k0)
{
  assert(m >= n && n >= 1);
  if (n <= kLeafWidth)
    return factor_leaf(a, lda, m, n, ipiv, pr, k0);
  int threads = openblas_get_num_threads();
  if (threads > 1 && n <= kOneThreadWidth) {
    openblas_set_num_threads(1);
    int bad = factor_panel(a, lda, m, n, ipiv, pr, k0);
    openblas_set_num_threads(threads);
    return bad;
  }
  int n1 = n / 2, n2 = n - n1;
  double *a12 = a + size_t(n1) * size_t(lda);
  int bad = factor_panel(a, lda, m, n1, ipiv, pr, k0);
  if (bad)
    return bad;
  swap_rows(a12, lda, n2, 0, n1, ipiv);
  cblas_dtrsm(CblasColMajor, CblasLeft, CblasLower, CblasNoTrans, CblasUnit, n1, n2, 1.0, a, lda,
              a12, lda);
  cblas_dgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, m - n1, n2, n1, -1.0, a + n1, lda, a12,
              lda, 1.0, a12 + n1, lda);
  bad = factor_panel(a12 + n1, lda, m - n1, n2, ipiv + n1, pr, k0 + n1);
  int set = bad ? bad : n2;
  for (int k = n1; k < n1 + set; k++)
    ipiv[k] += n1;
  swap_rows(a, lda, n1, n1, n1 + (bad ? bad - 1 : n2), ipiv);
  return bad ? n1 + bad : 0;
}

} // namespace

void
dgefab(double *a, int lda, int n, int *ipvt, int *info, double *work1, double *work2)
{
  (void)work1; // the recursive factorization needs no column scratch
  (void)work2;
  *info = 0;
  if (n < 1)
    return;
  Progress pr = {n, 0.0, 0.0};
  int bad = factor_panel(a, lda, n, n, ipvt, pr, 0);
  int done = bad ? bad - 1 : n;
  for (int k = 0; k < done; k++) {
    double *col = a + size_t(k) * size_t(lda);
    for (int i = k + 1; i < n; i++)
      col[i] = -col[i];
  }
  for (int k = 0; k < (bad ? bad : n); k++)
    ipvt[k] += 1;
  *info = bad;
}

void
dsl_unitl(const double *l, int lda, int m, double *v)
{
  for (int j = 0; j < m - 1; j++) {
    const double *col = l + size_t(j) * size_t(lda);
    double t = v[j];
    for (int i = j + 1; i < m; i++)
      v[i] += t * col[i];
  }
}

void
dgeslb(const double *a, int lda, int n, int nrhs, const int *ipvt, double *b, int job)
{
  if (job != 0 || n < 1)
    return;
  auto rhs = [&](int r) { return b + size_t(r) * size_t(lda); };
  for (int r = 0; r < nrhs; r++) {
    double *x = rhs(r);
    for (int j = 0; j < n; j++) {
      int p = ipvt[j] - 1;
      if (p != j)
        std::swap(x[j], x[p]);
    }
  }
  for (int j = 1; j < n; j++) {
    const double *col = a + size_t(j - 1) * size_t(lda);
    for (int r = 0; r < nrhs; r++) {
      double *x = rhs(r);
      double t = x[j - 1];
      for (int i = j; i < n; i++)
        x[i] += t * col[i];
    }
  }
  for (int k = n - 1; k >= 0; k--) {
    const double *col = a + size_t(k) * size_t(lda);
    for (int r = 0; r < nrhs; r++) {
      double *x = rhs(r);
      x[k] /= col[k];
      double t = x[k];
      for (int i = 0; i < k; i++)
        x[i] -= t * col[i];
    }
  }
}
