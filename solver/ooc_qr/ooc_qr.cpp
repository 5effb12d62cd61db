// Out-of-core blocked Householder QR of the coefficient file: the reduction to R with the
// reflectors stored in place, and the solution of the load cases with it.
#include "ooc_qr/ooc_qr.h"

#include "base/tul_error.h"
#include "ooc/ocf_file.h"
#include "ooc/ocf_queue.h"
#include "ooc_qr/ooc_qr_file.h"

#include <algorithm>
#include <cblas.h>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Earlier reflectors applied together, at most; and the width of the panels factored inside
// the buffer, whose reflectors are then applied together to the rest of the buffer.
constexpr int kGroup = 256;
constexpr int kPanel = 256;
// Columns of a panel factored one by one; wider parts of a panel are split in halves.
constexpr int kLeaf = 16;
constexpr int kMaxBlock = kPanel > kGroup ? kPanel : kGroup;

struct Workspace {
  double *w;  // kMaxBlock x (buffer columns)
  double *t;  // kMaxBlock x kMaxBlock
  double *s;  // one value per buffer column
  double *vc; // n x kMaxBlock, the reflectors of one block factor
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

// The triangular factor T of the k reflectors held in v (n rows per column, reflector i from
// row r0 + i down, whatever lies above that row ignored), for applying them in order as one
// block reflector: H_0 ... H_{k-1} = I - V T V^T with T upper triangular (the compact WY form
// of Schreiber and Van Loan, "A storage-efficient WY representation for products of
// Householder transformations", SIAM J. Sci. Stat. Comput. 10, 1989). With |v_i|^2 = 2 every
// H_i is I - v_i v_i^T. t holds k x k, vc (n - r0) x k.
void
block_factor(const double *v, int k, int r0, int n, double *t, double *vc)
{
  int m = n - r0;
  // The reflectors copied with zeros above their first rows, so that one symmetric product
  // gives every inner product V(:, 0..i-1)^T v_i at once.
  for (int i = 0; i < k; i++) {
    double *col = vc + size_t(i) * m;
    for (int r = 0; r < i; r++)
      col[r] = 0.0;
    memcpy(col + i, v + size_t(i) * n + r0 + i, sizeof(double) * size_t(m - i));
  }
  cblas_dsyrk(CblasColMajor, CblasUpper, CblasTrans, k, m, 1.0, vc, m, 0.0, t, k);
  // T(i, i) = 1 and T(0..i-1, i) = -T(0..i-1, 0..i-1) V(:, 0..i-1)^T v_i.
  for (int i = 0; i < k; i++) {
    double *ti = t + size_t(i) * k;
    if (i > 0) {
      cblas_dscal(i, -1.0, ti, 1);
      cblas_dtrmv(CblasColMajor, CblasUpper, CblasNoTrans, CblasNonUnit, i, t, k, ti, 1);
    }
    ti[i] = 1.0;
  }
}

// The block reflector of block_factor applied to w columns c of n rows, from row r0 down, in
// matrix products: C -= V (T^T (V^T C)). wk holds k x w, s holds w (used when k is 1).
void
apply_block(
    const double *v, const double *t, int k, int r0, int n, double *c, int w, double *wk, double *s)
{
  if (w <= 0 || k <= 0)
    return;
  if (k == 1) {
    apply_one(v, c, n, r0, w, s);
    return;
  }
  int m = n - r0;
  const double *v1 = v + r0;     // k x k, lower triangle
  const double *v2 = v + r0 + k; // (m - k) x k
  double *c1 = c + r0, *c2 = c + r0 + k;
  for (int j = 0; j < w; j++)
    for (int i = 0; i < k; i++)
      wk[size_t(j) * k + i] = c1[size_t(j) * n + i];
  cblas_dtrmm(CblasColMajor, CblasLeft, CblasLower, CblasTrans, CblasNonUnit, k, w, 1.0, v1, n, wk,
              k);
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

// A fixed crew of threads that run one job at a time on parts of the columns, each part with
// one BLAS thread; the calling thread takes part 0. Idle members sleep on a condition.
class Crew {
public:
  explicit Crew(int size) : size_(size < 1 ? 1 : size)
  {
    for (int p = 1; p < size_; p++)
      members_.emplace_back([this, p] { serve(p); });
  }
  ~Crew()
  {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    start_.notify_all();
    for (std::thread &t : members_)
      t.join();
  }
  int size() const
  {
    return size_;
  }
  // Runs job(part) for part 0 .. size - 1 and returns when all are done.
  void run(const std::function<void(int)> &job)
  {
    if (size_ == 1) {
      job(0);
      return;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      job_ = &job;
      pending_ = size_ - 1;
      generation_++;
    }
    start_.notify_all();
    job(0);
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [&] { return pending_ == 0; });
    job_ = nullptr;
  }

private:
  void serve(int part)
  {
    long seen = 0;
    for (;;) {
      const std::function<void(int)> *job;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        start_.wait(lock, [&] { return stop_ || generation_ != seen; });
        if (stop_)
          return;
        seen = generation_;
        job = job_;
      }
      (*job)(part);
      std::lock_guard<std::mutex> lock(mutex_);
      if (--pending_ == 0)
        finished_.notify_one();
    }
  }

  int size_;
  std::vector<std::thread> members_;
  std::mutex mutex_;
  std::condition_variable start_, finished_;
  const std::function<void(int)> *job_ = nullptr;
  int pending_ = 0;
  long generation_ = 0;
  bool stop_ = false;
};

// Columns [0, w) dealt into the crew's parts: part p takes [lo, hi).
void
part_range(int w, int part, int parts, int *lo, int *hi)
{
  *lo = int(int64_t(w) * part / parts);
  *hi = int(int64_t(w) * (part + 1) / parts);
}

// The k reflectors in v applied to the w columns of c by the crew, each part on its own columns.
// t, when given, holds their triangular factor already (k x k); else it is formed here.
void
apply_reflectors(Crew &crew,
                 const double *v,
                 int k,
                 int r0,
                 int n,
                 double *c,
                 int w,
                 const Workspace &ws,
                 const double *t = nullptr)
{
  if (w <= 0 || k <= 0)
    return;
  if (!t) {
    if (k > 1)
      block_factor(v, k, r0, n, ws.t, ws.vc);
    t = ws.t;
  }
  // Parts narrower than a few columns cost more to hand out than they save.
  const int parts = std::max(1, std::min(crew.size(), w / 8));
  auto job = [&](int part) {
    if (part >= parts)
      return;
    int lo, hi;
    part_range(w, part, parts, &lo, &hi);
    apply_block(v, t, k, r0, n, c + size_t(lo) * n, hi - lo, ws.w + size_t(lo) * kMaxBlock,
                ws.s + lo);
  };
  if (parts == 1)
    job(0);
  else
    crew.run(job);
}

// Keeps the BLAS at one thread while alive (the crew's parts each call it on their own
// columns), and gives back the count it found.
class OneBlasThread {
public:
  OneBlasThread() : threads_(openblas_get_num_threads())
  {
    openblas_set_num_threads(1);
  }
  ~OneBlasThread()
  {
    openblas_set_num_threads(threads_);
  }
  int threads() const
  {
    return threads_;
  }

private:
  int threads_;
};

// Factors the w columns of panel (n rows each, the first one's reflector from row a down):
// the left half first, its reflectors applied to the right half in matrix products, then the
// right half, down to a few columns worked one by one. The diagonal values go to diag[a..].
// Gives the number of columns factored: fewer than w when a column's part on and below its
// diagonal became zero (nothing after it is touched).
int
factor_panel(Crew &crew, double *panel, int w, int a, int n, double *diag, const Workspace &ws)
{
  if (w <= kLeaf) {
    for (int t = 0; t < w; t++) {
      double *col = panel + size_t(t) * n;
      if (!householder_vector(col, a + t, n - 1, &diag[a + t]))
        return t;
      apply_one(col, col + n, n, a + t, w - t - 1, ws.s);
    }
    return w;
  }
  const int left = w / 2;
  const int done = factor_panel(crew, panel, left, a, n, diag, ws);
  if (done < left)
    return done;
  double *right = panel + size_t(left) * n;
  apply_reflectors(crew, panel, left, a, n, right, w - left, ws);
  return left + factor_panel(crew, right, w - left, a + left, n, diag, ws);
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

namespace {

double
seconds_since(std::chrono::steady_clock::time_point t0)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

OocQrTimes g_times = {};

// The factors of the last reduce when its buffer held the whole matrix: kept for the solve,
// which then reads nothing from the file.
double *g_kept = nullptr;
int g_kept_n = 0;

} // namespace

void
forget_factors(void)
{
  free(g_kept);
  g_kept = nullptr;
  g_kept_n = 0;
}

void
ooc_qr_times(OocQrTimes *times)
{
  *times = g_times;
}

void
reduce(int n, double *diag, int *status)
{
  const auto start = std::chrono::steady_clock::now();
  *status = 0;
  forget_factors();
  ooc_qr_open(n);
  flush_cache();
  FILE *out = tul_output();

  double nb_real = std::floor(double(ooc_qr_buffer_bytes()) / (8.0 * n));
  int nb = nb_real >= n ? n : nb_real < 1 ? 1 : int(nb_real);

  // Earlier Householder vectors are read kp at a time, the next group while the current one is
  // applied, and applied as one block reflector. A buffer of 16 columns or more lends them two
  // groups of up to an eighth of its columns each; a smaller one, or one that holds the whole
  // matrix, keeps all its columns for the block and reads earlier vectors one by one into two
  // more columns.
  int kp = std::min(kGroup, nb / 8);
  int wanted = nb;
  if (kp >= 2 && nb < n)
    wanted = nb - 2 * kp;
  else
    kp = 1;
  // The triangular factor of a group of earlier reflectors is the same for every later block:
  // formed once and kept, kp x kp per group of kp columns (kp columns' worth in all), taken
  // from the buffer.
  const int groups = kp > 1 ? (n + kp - 1) / kp : 0;
  if (groups > 0)
    wanted -= kp;
  std::vector<double> factors(size_t(groups) * size_t(kp) * size_t(kp));
  std::vector<int> factor_width(size_t(groups), 0);
  auto *prior = static_cast<double *>(malloc(sizeof(double) * size_t(n) * size_t(2 * kp)));
  if (!prior && kp > 1) {
    kp = 1;
    prior = static_cast<double *>(malloc(sizeof(double) * size_t(n) * 2));
  }
  int got = 0;
  double *buf = prior ? allocate_columns(n, wanted, &got) : nullptr;
  if (got < wanted)
    fprintf(out, " WARNING: QR_blocked_reduce was able to allocate only %d columns\n", got);
  auto *work = static_cast<double *>(
      malloc(sizeof(double) * (size_t(kMaxBlock) * size_t(got) + size_t(kMaxBlock) * kMaxBlock +
                               got + size_t(kMaxBlock) * size_t(n))));
  if (!buf || !work) {
    fprintf(out, " mmf Unable to allocate memory!!\n");
    fflush(out);
    exit(2);
  }
  nb = got;
  Workspace ws = {work, work + size_t(kMaxBlock) * nb,
                  work + size_t(kMaxBlock) * nb + kMaxBlock * kMaxBlock,
                  work + size_t(kMaxBlock) * nb + kMaxBlock * kMaxBlock + nb};
  double *priors[2] = {prior, prior + size_t(n) * kp};

  OneBlasThread one;
  Crew crew(one.threads());
  OcfQueue io;
  fprintf(out, "\n\n BLOCKED OUT-OF-CORE QR FACTORIZATION. \n  Buffer Size = %d Columns \n", nb);
  for (int c = 0; c < n && *status == 0; c += nb) {
    int w = n - c < nb ? n - c : nb;
    fprintf(out, "\n Reading buffer block starting at column %d \n", c);
    const int64_t block = io.read(c, w, buf);
    int64_t next = c > 0 ? io.read(0, std::min(kp, c), priors[0]) : 0;
    io.wait(block);
    fprintf(out, "\n     Applying prior colums to the  %d buffer columns \n", w);
    for (int j = 0, g = 0; j < c; j += kp, g++) {
      int k = c - j < kp ? c - j : kp;
      io.wait(next);
      if (j + kp < c)
        next = io.read(j + kp, std::min(kp, c - j - kp), priors[(g + 1) % 2]);
      const double *t = nullptr;
      if (k > 1 && g < groups) {
        double *kept = factors.data() + size_t(g) * size_t(kp) * size_t(kp);
        if (factor_width[size_t(g)] != k) {
          block_factor(priors[g % 2], k, j, n, kept, ws.vc);
          factor_width[size_t(g)] = k;
        }
        t = kept;
      }
      apply_reflectors(crew, priors[g % 2], k, j, n, buf, w, ws, t);
    }
    fprintf(out, "\n     Applying QR factorization within the buffer \n");
    for (int t0 = 0; t0 < w && *status == 0; t0 += kPanel) {
      int tb = w - t0 < kPanel ? w - t0 : kPanel;
      double *panel = buf + size_t(t0) * n;
      const int done = factor_panel(crew, panel, tb, c + t0, n, diag, ws);
      if (done < tb)
        *status = c + t0 + done + 1;
      // The panel's columns are final: written while the rest of the buffer is updated (the
      // next block's read, asked for later, waits behind the write).
      if (done > 0)
        io.write(c + t0, done, panel);
      if (*status == 0)
        apply_reflectors(crew, panel, tb, c + t0, n, panel + size_t(tb) * n, w - t0 - tb, ws);
    }
    io.drain();
  }
  io.drain();
  if (*status == 0)
    fprintf(out, "\n Factorization complete \n");
  g_times.factor_seconds = seconds_since(start);
  g_times.wait_seconds = io.wait_seconds();
  g_times.io_seconds = io.busy_seconds();
  g_times.io_bytes = io.bytes();
  fflush(out);
  free(work);
  free(prior);
  if (*status == 0 && nb >= n) {
    g_kept = buf;
    g_kept_n = n;
  } else {
    free(buf);
  }
}

void
for_column_blocks(int n, bool ascending, const std::function<void(int, int, const double *)> &fn)
{
  if (g_kept && g_kept_n == n) {
    fn(0, n, g_kept);
    return;
  }
  // Two blocks of half the buffer each: one is read while the other is used.
  double half = std::floor(double(ooc_qr_buffer_bytes()) / (16.0 * n));
  int width = half >= n ? n : half < 1 ? 1 : int(half);
  std::vector<double> blocks[2];
  blocks[0].resize(size_t(n) * size_t(width));
  if (width < n)
    blocks[1].resize(size_t(n) * size_t(width));
  const int count = (n + width - 1) / width;
  auto first_of = [&](int b) { return (ascending ? b : count - 1 - b) * width; };
  auto width_of = [&](int b) { return std::min(width, n - first_of(b)); };
  OcfQueue io;
  int64_t ticket = io.read(first_of(0), width_of(0), blocks[0].data());
  for (int b = 0; b < count; b++) {
    io.wait(ticket);
    if (b + 1 < count)
      ticket = io.read(first_of(b + 1), width_of(b + 1), blocks[(b + 1) % 2].data());
    fn(first_of(b), width_of(b), blocks[b % 2].data());
  }
  g_times.wait_seconds += io.wait_seconds();
  g_times.io_seconds += io.busy_seconds();
  g_times.io_bytes += io.bytes();
}

void
solve(int n, int ncases, const double *diag, double *const *cases, double *)
{
  OneBlasThread one;
  for_column_blocks(n, true, [&](int first, int count, const double *block) {
    for (int j = first; j < first + count; j++) {
      const double *v = block + size_t(j - first) * n;
      for (int c = 1; c < ncases; c++)
        apply_householder_to_column(v, cases[c], j, n - 1);
    }
  });
  for_column_blocks(n, false, [&](int first, int count, const double *block) {
    for (int i = first + count - 1; i >= first; i--) {
      const double *col = block + size_t(i - first) * n;
      for (int c = 1; c < ncases; c++) {
        double *b = cases[c];
        b[i] /= diag[i];
        cblas_daxpy(i, -b[i], col, 1, b, 1);
      }
    }
  });
  forget_factors();
}
