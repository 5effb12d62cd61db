// In-core LU factorisation with partial pivoting, column-major, by panels with look-ahead on
// worker threads, and the triangular solves after it.
#include "gauss/gauss_lu.h"

#include "base/tul_error.h"
#include "base/tul_threads.h"

#include <atomic>
#include <cassert>
#include <cblas.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <pthread.h>
#include <utility>

// LAPACK's row interchange, from the same library as the BLAS.
extern "C" void dlaswp_(const int *n,
                        double *a,
                        const int *lda,
                        const int *k1,
                        const int *k2,
                        const int *ipiv,
                        const int *incx);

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
    // The library's search returns the first index of largest magnitude, as the routine wants.
    int l = k + int(cblas_idamax(m - k, col + k, 1));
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

// Right-looking blocked LU with a look-ahead of one panel, for more than one thread. While the
// other threads bring the trailing columns up to date with panel J, one thread updates panel
// J + 1 first and factors it, so that the narrow and poorly parallel panel factorization hides
// behind the wide products instead of holding every thread up. The threads call the BLAS on
// their own columns, one BLAS thread each. Row exchanges reach the columns left of a panel one
// step later, and the multipliers are negated on the way, when no later step reads them.
// The elimination is the one of the column-by-column routine, so the pivots agree with it up to
// rounding.

constexpr int kChunkWidth = 64; // columns per task of the trailing update
// Below this many panels the single recursive factorization with threaded products is faster.
constexpr int kLookAheadPanels = 4;

// Panel width of the look-ahead factorization.
int
look_ahead_width(int n)
{
  return n >= 3000 ? 128 : 64;
}

struct StepPlan {
  int c0, w0;       // panel J, factored, its pivots global
  int c1, w1;       // panel J + 1, updated and factored by thread 0; w1 = 0 when none
  int rest;         // first column of the trailing update; runs to n
  int left_end;     // columns [0, left_end) take the exchanges and negations below
  int swap0, swap1; // exchanges of steps swap0..swap1-1, for the columns left of swap0
  int neg0, neg1;   // columns whose multipliers are negated
};

// Every thread derives the plan of step J from J alone, so that one barrier per step suffices.
StepPlan
plan_step(int n, int nb, int c0)
{
  StepPlan p;
  p.c0 = c0;
  p.w0 = std::min(nb, n - c0);
  p.c1 = c0 + p.w0;
  p.w1 = std::min(nb, n - p.c1);
  p.rest = p.c1 + p.w1;
  bool last = p.c1 >= n;
  p.left_end = last ? n : c0;
  p.swap0 = c0;
  p.swap1 = c0 + p.w0;
  p.neg0 = c0 >= nb ? c0 - nb : c0; // the panel before J
  p.neg1 = last ? n : c0;
  return p;
}

struct Shared {
  double *a;
  int lda, n, nb;
  int *ipiv; // 0-based global rows
  Progress *pr;
  // Step J uses slot J mod 2 of each pair: a slot is rewritten only two steps later, when every
  // thread has passed the barrier after the step that read it.
  std::atomic<int> next_task[2];
  std::atomic<int> bad[2]; // set by thread 0: 1-based step within panel J + 1 of a zero pivot
  pthread_barrier_t step_end;
};

// Columns first..first+count-1 take the exchanges of panel J, then the triangular solve with
// its unit lower triangle and the product with its multipliers below.
void
update_columns(const Shared &s, const StepPlan &p, int first, int count)
{
  size_t lda = size_t(s.lda);
  for (int c = first; c < first + count; c++) {
    double *col = s.a + size_t(c) * lda;
    for (int k = p.c0; k < p.c0 + p.w0; k++)
      if (s.ipiv[k] != k)
        std::swap(col[k], col[s.ipiv[k]]);
  }
  double *top = s.a + size_t(first) * lda + size_t(p.c0);
  const double *l11 = s.a + size_t(p.c0) * lda + size_t(p.c0);
  cblas_dtrsm(CblasColMajor, CblasLeft, CblasLower, CblasNoTrans, CblasUnit, p.w0, count, 1.0, l11,
              s.lda, top, s.lda);
  int below = s.n - (p.c0 + p.w0);
  if (below > 0)
    cblas_dgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, below, count, p.w0, -1.0, l11 + p.w0,
                s.lda, top, s.lda, 1.0, top + p.w0, s.lda);
}

void
left_columns(const Shared &s, const StepPlan &p, int first, int count)
{
  for (int c = first; c < first + count; c++) {
    double *col = s.a + size_t(c) * size_t(s.lda);
    if (c < p.swap0)
      for (int k = p.swap0; k < p.swap1; k++)
        if (s.ipiv[k] != k)
          std::swap(col[k], col[s.ipiv[k]]);
    if (c >= p.neg0 && c < p.neg1)
      for (int i = c + 1; i < s.n; i++)
        col[i] = -col[i];
  }
}

void
run_step(Shared &s, const StepPlan &p, int slot, int thread)
{
  if (thread == 0) {
    s.next_task[1 - slot].store(0, std::memory_order_relaxed); // for step J + 1
    int bad = 0;
    if (p.w1 > 0) {
      update_columns(s, p, p.c1, p.w1);
      double *panel = s.a + size_t(p.c1) * size_t(s.lda) + size_t(p.c1);
      bad = factor_panel(panel, s.lda, s.n - p.c1, p.w1, s.ipiv + p.c1, *s.pr, p.c1);
      for (int k = p.c1; k < p.c1 + (bad ? bad : p.w1); k++)
        s.ipiv[k] += p.c1;
    }
    s.bad[slot].store(bad, std::memory_order_relaxed);
  }
  int nu = p.rest < s.n ? (s.n - p.rest + kChunkWidth - 1) / kChunkWidth : 0;
  int nl = (p.left_end + kChunkWidth - 1) / kChunkWidth;
  std::atomic<int> &next = s.next_task[slot];
  for (int t = next.fetch_add(1); t < nu + nl; t = next.fetch_add(1)) {
    if (t < nu) {
      int first = p.rest + t * kChunkWidth;
      update_columns(s, p, first, std::min(kChunkWidth, s.n - first));
    } else {
      int first = (t - nu) * kChunkWidth;
      left_columns(s, p, first, std::min(kChunkWidth, p.left_end - first));
    }
  }
}

// The steps as one thread sees them; returns the plan of the step whose panel J + 1 met a zero
// pivot, with *bad its 1-based step within that panel, or *bad = 0.
StepPlan
run_steps(Shared &s, int thread, int *bad)
{
  StepPlan p = {};
  *bad = 0;
  for (int c0 = 0, step = 0; c0 < s.n; c0 += s.nb, step++) {
    p = plan_step(s.n, s.nb, c0);
    run_step(s, p, step % 2, thread);
    pthread_barrier_wait(&s.step_end);
    *bad = s.bad[step % 2].load(std::memory_order_relaxed);
    if (*bad)
      break;
  }
  return p;
}

// Returns 0 or the 1-based step of the first zero pivot; the pivots are 0-based global rows.
int
factor_look_ahead(double *a, int lda, int n, int nb, int threads, int *ipiv, Progress &pr)
{
  Shared s;
  s.a = a;
  s.lda = lda;
  s.n = n;
  s.nb = nb;
  s.ipiv = ipiv;
  s.pr = &pr;
  for (int k = 0; k < 2; k++) {
    s.next_task[k].store(0);
    s.bad[k].store(0);
  }

  int bad = factor_panel(a, lda, n, std::min(nb, n), ipiv, pr, 0);
  if (bad) {
    StepPlan p = {};
    p.neg1 = bad - 1; // no exchanges reach the left of panel 0
    left_columns(s, p, 0, p.neg1);
    return bad;
  }

  // Thread 0 is this one; the others are the solver's kept workers.
  constexpr int kMaxThreads = 64;
  threads = std::min(threads, kMaxThreads);
  pthread_barrier_init(&s.step_end, nullptr, unsigned(threads));
  StepPlan p = {};
  tul_run_threads(
      threads - 1,
      [&s](int w) {
        int ignored = 0;
        run_steps(s, w + 1, &ignored);
      },
      [&] { p = run_steps(s, 0, &bad); });
  pthread_barrier_destroy(&s.step_end);
  if (!bad)
    return 0;
  // Panel J + 1 met a zero pivot: its earlier exchanges still go to the columns on its left,
  // and the multipliers of panel J and of its own finished columns are negated.
  StepPlan f = {};
  f.swap0 = p.c1;
  f.swap1 = p.c1 + bad - 1;
  f.neg0 = p.c0;
  f.neg1 = p.c1 + bad - 1;
  left_columns(s, f, 0, f.neg1);
  return p.c1 + bad;
}

} // namespace

void
dgefab(double *a, int lda, int n, int *ipvt, int *info, double *work1, double *work2)
{
  (void)work1; // the blocked factorizations need no column scratch
  (void)work2;
  *info = 0;
  if (n < 1)
    return;
  Progress pr = {n, 0.0, 0.0};
  int threads = openblas_get_num_threads();
  int nb = look_ahead_width(n);
  int bad;
  if (threads > 1 && n >= kLookAheadPanels * nb) {
    openblas_set_num_threads(1);
    bad = factor_look_ahead(a, lda, n, nb, threads, ipvt, pr);
    openblas_set_num_threads(threads);
  } else {
    bad = factor_panel(a, lda, n, n, ipvt, pr, 0);
    int done = bad ? bad - 1 : n;
    for (int k = 0; k < done; k++) {
      double *col = a + size_t(k) * size_t(lda);
      for (int i = k + 1; i < n; i++)
        col[i] = -col[i];
    }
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
