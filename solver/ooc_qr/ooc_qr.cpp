#include "ooc_qr/ooc_qr.h"

#include "base/tul_error.h"
#include "ooc/ocf_file.h"
#include "ooc_qr/ooc_qr_file.h"

#include <algorithm>
#include <cblas.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Earlier reflectors applied together, at most; and the width of the panels factored inside
// the buffer, whose reflectors are then applied together to the rest of the buffer.
constexpr int kGroup = 64;
constexpr int kPanel = 64;
constexpr int kMaxBlock = kPanel > kGroup ? kPanel : kGroup;

struct Workspace {
  double *w; // kMaxBlock x (buffer columns)
  double *t; // kMaxBlock x kMaxBlock
  double *s; // one value per buffer column
};

// H_v (rows first..n-1 of v) applied to w columns of n rows starting at b: s = B^T v, then
// B -= v s^T, one matrix-vector product and one rank-1 update over the whole block.
void
apply_one(const double *v, double *b, int n, int first, int w, double *s)
{
  if (w <= 0)
    return;
  int m = n - first;
  cblas_dgemv(CblasColMajor, CblasTrans, m, w, 1.0, b + first, n, v + first, 1, 0.0, s, 1);
  cblas_dger(CblasColMajor, m, w, -1.0, v + first, 1, s, 1, b + first, n);
}

// The k reflectors held in v (n rows per column, reflector i from row r0 + i down, whatever
// lies above that row ignored) applied in order to w columns c of n rows, from row r0 down, as
// one block reflector: H_0 ... H_{k-1} = I - V T V^T with T upper triangular (the compact WY
// form of Schreiber and Van Loan, "A storage-efficient WY representation for products of
// Householder transformations", SIAM J. Sci. Stat. Comput. 10, 1989), so that the update runs
// in matrix products: C -= V (T^T (V^T C)). With |v_i|^2 = 2 every H_i is I - v_i v_i^T.
void
apply_reflectors(const double *v, int k, int r0, int n, double *c, int w, const Workspace &ws)
{
  if (w <= 0 || k <= 0)
    return;
  if (k == 1) {
    apply_one(v, c, n, r0, w, ws.s);
    return;
  }
  int m = n - r0;
  const double *v1 = v + r0;     // k x k, lower triangle
  const double *v2 = v + r0 + k; // (m - k) x k
  double *c1 = c + r0, *c2 = c + r0 + k;
  double *t = ws.t, *wk = ws.w;

  // T(i, i) = 1 and T(0..i-1, i) = -T(0..i-1, 0..i-1) V(:, 0..i-1)^T v_i.
  for (int i = 0; i < k; i++) {
    double *ti = t + size_t(i) * k;
    if (i > 0) {
      cblas_dgemv(CblasColMajor, CblasTrans, m - i, i, -1.0, v + r0 + i, n,
                  v + size_t(i) * n + r0 + i, 1, 0.0, ti, 1);
      cblas_dtrmv(CblasColMajor, CblasUpper, CblasNoTrans, CblasNonUnit, i, t, k, ti, 1);
    }
    ti[i] = 1.0;
  }
  for (int j = 0; j < w; j++)
    for (int i = 0; i < k; i++)
      wk[size_t(j) * k + i] = c1[size_t(j) * n + i];
  cblas_dtrmm(CblasColMajor, CblasLeft, CblasLower, CblasTrans, CblasNonUnit, k, w, 1.0, v1, n,
              wk, k);
  if (m > k)
    cblas_dgemm(CblasColMajor, CblasTrans, CblasNoTrans, k, w, m - k, 1.0, v2, n, c2, n, 1.0, wk,
                k);
  cblas_dtrmm(CblasColMajor, CblasLeft, CblasUpper, CblasTrans, CblasNonUnit, k, w, 1.0, t, k, wk,
              k);
  if (m > k)
    cblas_dgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, m - k, w, k, -1.0, v2, n, wk, k, 1.0, c2,
                n);
  cblas_dtrmm(CblasColMajor, CblasLeft, CblasLower, CblasNoTrans, CblasNonUnit, k, w, 1.0, v1, n,
              wk, k);
  for (int j = 0; j < w; j++)
    for (int i = 0; i < k; i++)
      c1[size_t(j) * n + i] -= wk[size_t(j) * k + i];
}

// As many of the wanted columns as memory gives, in one piece so that a whole block can be
// updated by one call; halves the request until it fits.
double *
allocate_columns(int n, int wanted, int *got)
{
  for (int count = wanted; count > 0; count /= 2) {
    auto *p = static_cast<double *>(malloc(sizeof(double) * size_t(n) * size_t(count)));
    if (p) {
      *got = count;
      return p;
    }
  }
  *got = 0;
  return nullptr;
}

} // namespace

int
householder_vector(double *x, int a, int last, double *diagonal)
{
  int m = last - a + 1;
  double s = cblas_dnrm2(m, x + a, 1);
  if (s == 0.0)
    return 0;
  double d;
  if (x[a] > 0) {
    d = -s;
    x[a] += s;
  } else {
    d = s;
    x[a] -= s;
  }
  // |x|^2 = t, and x / sqrt(t / 2) has squared norm 2.
  double t = cblas_dnrm2(m, x + a, 1);
  cblas_dscal(m, std::sqrt(2.0) / t, x + a, 1);
  *diagonal = d;
  return 1;
}

void
apply_householder_to_column(const double *v, double *c, int first, int last)
{
  int m = last - first + 1;
  double s = cblas_ddot(m, v + first, 1, c + first, 1);
  cblas_daxpy(m, -s, v + first, 1, c + first, 1);
}

void
reduce(int n, double *diag, int *status)
{
  *status = 0;
  ooc_qr_open(n);
  flush_cache();
  FILE *out = tul_output();

  double nb_real = std::floor(double(ooc_qr_buffer_bytes()) / (8.0 * n));
  int nb = nb_real >= n ? n : nb_real < 1 ? 1 : int(nb_real);

  // Earlier Householder vectors are read kp at a time and applied as one block reflector. A
  // buffer of 16 columns or more lends them up to an eighth of its columns; a smaller one, or
  // one that holds the whole matrix, keeps all its columns for the block and reads earlier
  // vectors one by one into one more column.
  int kp = std::min(kGroup, nb / 8);
  int wanted = nb;
  if (kp >= 2 && nb < n)
    wanted = nb - kp;
  else
    kp = 1;
  auto *prior = static_cast<double *>(malloc(sizeof(double) * size_t(n) * size_t(kp)));
  if (!prior && kp > 1) {
    kp = 1;
    prior = static_cast<double *>(malloc(sizeof(double) * size_t(n)));
  }
  int got = 0;
  double *buf = prior ? allocate_columns(n, wanted, &got) : nullptr;
  if (got < wanted)
    fprintf(out, " WARNING: QR_blocked_reduce was able to allocate only %d columns\n", got);
  auto *work = static_cast<double *>(malloc(
      sizeof(double) * (size_t(kMaxBlock) * size_t(got) + size_t(kMaxBlock) * kMaxBlock + got)));
  if (!buf || !work) {
    fprintf(out, " mmf Unable to allocate memory!!\n");
    fflush(out);
    exit(2);
  }
  nb = got;
  Workspace ws = {work, work + size_t(kMaxBlock) * nb,
                  work + size_t(kMaxBlock) * nb + kMaxBlock * kMaxBlock};

  fprintf(out, "\n\n BLOCKED OUT-OF-CORE QR FACTORIZATION. \n  Buffer Size = %d Columns \n", nb);
  for (int c = 0; c < n && *status == 0; c += nb) {
    int w = n - c < nb ? n - c : nb;
    fprintf(out, "\n Reading buffer block starting at column %d \n", c);
    ocf_read_columns(c, w, buf);
    fprintf(out, "\n     Applying prior colums to the  %d buffer columns \n", w);
    for (int j = 0; j < c; j += kp) {
      int k = c - j < kp ? c - j : kp;
      ocf_read_columns(j, k, prior);
      apply_reflectors(prior, k, j, n, buf, w, ws);
    }
    fprintf(out, "\n     Applying QR factorization within the buffer \n");
    for (int t0 = 0; t0 < w && *status == 0; t0 += kPanel) {
      int tb = w - t0 < kPanel ? w - t0 : kPanel;
      double *panel = buf + size_t(t0) * n;
      for (int t = 0; t < tb; t++) {
        double *col = panel + size_t(t) * n;
        int a = c + t0 + t;
        if (!householder_vector(col, a, n - 1, &diag[a])) {
          *status = a + 1;
          break;
        }
        PutCol(a, n, col);
        apply_one(col, col + n, n, a, tb - t - 1, ws.s);
      }
      if (*status == 0)
        apply_reflectors(panel, tb, c + t0, n, panel + size_t(tb) * n, w - t0 - tb, ws);
    }
  }
  if (*status == 0)
    fprintf(out, "\n Factorization complete \n");
  fflush(out);
  free(work);
  free(buf);
  free(prior);
}

void
solve(int n, int ncases, const double *diag, double *const *cases, double *work)
{
  for (int j = 0; j < n; j++) {
    GetCol(j, n, work);
    for (int c = 1; c < ncases; c++)
      apply_householder_to_column(work, cases[c], j, n - 1);
  }
  for (int i = n - 1; i >= 0; i--) {
    GetCol(i, n, work);
    for (int c = 1; c < ncases; c++) {
      double *b = cases[c];
      b[i] /= diag[i];
      cblas_daxpy(i, -b[i], work, 1, b, 1);
    }
  }
}
