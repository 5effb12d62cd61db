// The numerical rank of the boundary-condition triples stacked at one node, by QR with column
// pivoting.
#include "equations/bct_rank.h"

#include "base/tul_error.h"

#include <cblas.h>
#include <cmath>
#include <cstdio>

namespace {

constexpr int ld = BCT_DIMENSION;
constexpr double rank_tolerance = 1e-5;

struct BctState {
  int rows;
  int cols;
  double d[BCT_DIMENSION * BCT_DIMENSION]; // column by column, leading dimension 50
  double c[BCT_DIMENSION];
  int pivot[BCT_DIMENSION];
  double qraux[BCT_DIMENSION];
  double work[BCT_DIMENSION];
};

constinit BctState g_bct = {0, 0, {}, {}, {}, {}, {}};

double &
at(int i, int j)
{
  return g_bct.d[i + ld * j];
}

// Householder QR with column pivoting, every column free to move: the LINPACK routine DQRDC
// (J. J. Dongarra, J. R. Bunch, C. B. Moler, G. W. Stewart, "LINPACK Users' Guide", SIAM 1979,
// chapter 9), with its downdating of the column norms. Unlike DQRDC it also pivots at the last
// row when n <= p, so that the diagonal of R never increases in magnitude and a zero column left
// in the last pivot position cannot hide the rank.
void
qr_column_pivoting(double *x, int ldx, int n, int p, double *qraux, int *jpvt, double *work)
{
  for (int j = 0; j < p; j++) {
    jpvt[j] = j;
    qraux[j] = cblas_dnrm2(n, x + ldx * j, 1);
    work[j] = qraux[j];
  }
  int steps = n < p ? n : p;
  for (int l = 0; l < steps; l++) {
    int maxj = l;
    double maxnrm = 0.0;
    for (int j = l; j < p; j++)
      if (qraux[j] > maxnrm) {
        maxnrm = qraux[j];
        maxj = j;
      }
    if (maxj != l) {
      cblas_dswap(n, x + ldx * l, 1, x + ldx * maxj, 1);
      qraux[maxj] = qraux[l];
      work[maxj] = work[l];
      int t = jpvt[maxj];
      jpvt[maxj] = jpvt[l];
      jpvt[l] = t;
    }
    qraux[l] = 0.0;
    double *xl = x + l + ldx * l;
    double nrmxl = cblas_dnrm2(n - l, xl, 1);
    if (nrmxl == 0.0)
      continue;
    if (*xl != 0.0)
      nrmxl = std::copysign(nrmxl, *xl);
    cblas_dscal(n - l, 1.0 / nrmxl, xl, 1);
    *xl += 1.0;
    for (int j = l + 1; j < p; j++) {
      double *xj = x + l + ldx * j;
      double t = -cblas_ddot(n - l, xl, 1, xj, 1) / *xl;
      cblas_daxpy(n - l, t, xl, 1, xj, 1);
      if (qraux[j] == 0.0)
        continue;
      double tt = 1.0 - (std::fabs(*xj) / qraux[j]) * (std::fabs(*xj) / qraux[j]);
      if (tt < 0.0)
        tt = 0.0;
      t = tt;
      tt = 1.0 + 0.05 * tt * (qraux[j] / work[j]) * (qraux[j] / work[j]);
      if (tt != 1.0) {
        qraux[j] *= std::sqrt(t);
      } else {
        qraux[j] = cblas_dnrm2(n - l - 1, xj + 1, 1);
        work[j] = qraux[j];
      }
    }
    qraux[l] = *xl;
    *xl = -nrmxl;
  }
}

} // namespace

void
bct_init(void)
{
  g_bct.rows = 0;
  g_bct.cols = 0;
}

void
bct_add_3_constraints(const double *p, const double *q, const double *v)
{
  int rows = g_bct.rows;
  if (rows > ld - 3 || g_bct.cols > ld - 3) {
    fprintf(tul_output(), " Error: bct dimension overflow %d %d %d \n", rows, g_bct.cols, ld);
    mark_error();
    return;
  }
  if (g_bct.cols == 0)
    g_bct.cols = 3;
  int a = g_bct.cols;
  for (int j = a; j < a + 3; j++)
    for (int i = 0; i < rows; i++)
      at(i, j) = 0.0;
  for (int i = rows; i < rows + 3; i++)
    for (int j = 0; j < a; j++)
      at(i, j) = 0.0;
  for (int k = 0; k < 3; k++) {
    for (int l = 0; l < 3; l++) {
      at(rows + k, l) = p[k + 3 * l];
      at(rows + k, a + l) = q[k + 3 * l];
    }
    g_bct.c[rows + k] = v[k];
  }
  g_bct.rows = rows + 3;
  g_bct.cols = a + 3;
}

void
bct_evaluate_rank(int *rows, int *cols, int *rank)
{
  int n = g_bct.rows, p = g_bct.cols;
  *rows = n;
  *cols = p;
  int r = 0;
  if (n > 0 && n < p) {
    qr_column_pivoting(g_bct.d, ld, n, p, g_bct.qraux, g_bct.pivot, g_bct.work);
    double lead = std::fabs(at(0, 0));
    for (int k = 0; k < n; k++)
      if (std::fabs(at(k, k)) > rank_tolerance * lead)
        r++;
  }
  if (r == 0) {
    fprintf(tul_output(), " QR system Rank 0?!?!!? \n");
    bct_show();
  }
  *rank = r;
}

void
bct_show(void)
{
  FILE *out = tul_output();
  fprintf(out, " BC matrix (%d x %d) \n", g_bct.rows, g_bct.cols);
  for (int i = 0; i < g_bct.rows; i++) {
    for (int j = 0; j < g_bct.cols; j++)
      fprintf(out, " %8.4lf ", at(i, j));
    fprintf(out, " %8.4lf \n", g_bct.c[i]);
  }
}
