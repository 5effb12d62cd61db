// The in-core LU back end of the dense system manager (tul_gauss).
#include "gauss/gauss_manager.h"
#include "equations/mm_backend.h"
#include "equations/mm_check.h"
#include "equations/mm_manager.h"
#include "gauss/gauss_lu.h"

#include "base/tul_error.h"
#include "base/tul_threads.h"

#include <algorithm>
#include <cblas.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>

namespace {

struct GaussState {
  int n;
  int ncases;
  double *a; // n x n, column by column, in the mapping below
  void *a_map;
  size_t a_bytes;
  double *cases;  // (ncases + 1) x n, case c entry i at c * n + i; the last is the check's
  double *check;  // A times the known solution, formed before the factorization
  double *colmax; // largest magnitude of each column of A as assembled
  double *x;
  double *z;
  int *ipvt;
  int status; // 0 after setup, -1 while factoring, then the factorization's info
  bool factored;
};

constinit GaussState g_gauss = {0,       0,       nullptr, nullptr, 0, nullptr, nullptr,
                                nullptr, nullptr, nullptr, nullptr, 0, false};

// The matrix, zeroed, in a mapping of its own whose pages the system may make 2 MB large: the
// assembly's additions range over the whole matrix, and with small pages they keep missing the
// address translation cache and take a fault for every page on first touch, which threads
// adding at once then take in turn. Null when the memory cannot be had.
double *
map_matrix(size_t entries)
{
  const size_t huge = size_t(2) << 20;
  if (entries > (SIZE_MAX - huge) / sizeof(double))
    return nullptr;
  const size_t bytes = entries * sizeof(double) + huge;
  void *map = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (map == MAP_FAILED)
    return nullptr;
  const uintptr_t start = (reinterpret_cast<uintptr_t>(map) + huge - 1) & ~uintptr_t(huge - 1);
  // Advice only: without large pages the matrix works the same.
  madvise(reinterpret_cast<void *>(start), entries * sizeof(double), MADV_HUGEPAGE);
  g_gauss.a_map = map;
  g_gauss.a_bytes = bytes;
  return reinterpret_cast<double *>(start);
}

} // namespace

int
mmb_out_of_core(void)
{
  return 0;
}

int
mmb_allocate(int n, int ncases)
{
  g_gauss.n = n;
  g_gauss.ncases = ncases;
  g_gauss.status = 0;
  g_gauss.factored = false;
  // The matrix first: when it does not fit, nothing else is asked for.
  g_gauss.a = map_matrix(size_t(n) * size_t(n));
  if (!g_gauss.a)
    return 0;
  g_gauss.cases = static_cast<double *>(calloc(size_t(ncases + 1) * size_t(n), sizeof(double)));
  g_gauss.check = static_cast<double *>(calloc(size_t(n), sizeof(double)));
  g_gauss.colmax = static_cast<double *>(calloc(size_t(n), sizeof(double)));
  g_gauss.x = static_cast<double *>(calloc(size_t(n), sizeof(double)));
  g_gauss.z = static_cast<double *>(calloc(size_t(n), sizeof(double)));
  g_gauss.ipvt = static_cast<int *>(calloc(size_t(n), sizeof(int)));
  return g_gauss.cases && g_gauss.check && g_gauss.colmax && g_gauss.x && g_gauss.z && g_gauss.ipvt;
}

void
mmb_report_storage(FILE *out)
{
  fprintf(out, " A %p cases %p x %p z %p ipvt %p\n", static_cast<void *>(g_gauss.a),
          static_cast<void *>(g_gauss.cases), static_cast<void *>(g_gauss.x),
          static_cast<void *>(g_gauss.z), static_cast<void *>(g_gauss.ipvt));
}

void
mmb_release(void)
{
  if (g_gauss.a_map)
    munmap(g_gauss.a_map, g_gauss.a_bytes);
  free(g_gauss.cases);
  free(g_gauss.check);
  free(g_gauss.colmax);
  free(g_gauss.x);
  free(g_gauss.z);
  free(g_gauss.ipvt);
  g_gauss = {0,       0,       nullptr, nullptr, 0, nullptr, nullptr,
             nullptr, nullptr, nullptr, nullptr, 0, false};
}

const double *
gauss_matrix(int *order)
{
  *order = g_gauss.a ? g_gauss.n : 0;
  return g_gauss.a;
}

void
mmb_add_coefficient(int i, int j, double v)
{
  g_gauss.a[size_t(j) * size_t(g_gauss.n) + size_t(i)] += v;
}

void
mmb_add_coefficients(int count, const int *rows, const int *cols, const double *values)
{
  for (int k = 0; k < count; k++)
    g_gauss.a[size_t(cols[k]) * size_t(g_gauss.n) + size_t(rows[k])] += values[k];
}

// Each coefficient is an addition to its own matrix entry.
int
mmb_rows_apart(void)
{
  return 1;
}

double *
mmb_columns(int *n)
{
  *n = g_gauss.n;
  return g_gauss.a;
}

void
mmb_prefetch(int i, int j)
{
  __builtin_prefetch(g_gauss.a + size_t(j) * size_t(g_gauss.n) + size_t(i), 1);
}

double *
mmb_case(int c)
{
  return g_gauss.cases ? g_gauss.cases + size_t(c) * size_t(g_gauss.n) : nullptr;
}

void
mmb_case_was_set(int, double)
{}

void
mm_factor(void)
{
  if (!g_gauss.a)
    return;
  FILE *out = tul_output();
  fprintf(out, "\n FACTORING order %d system \n", g_gauss.n);
  g_gauss.status = -1;
  fprintf(out, "\n STARTING FACTORING with ge_solver\n");
  fprintf(out, " Factoring with dgefab\n");
  fflush(out);
  // The check's right side, from the matrix as assembled: the columns' largest magnitudes, and
  // the product with the check vector, by shares of columns and rows on the solver's threads,
  // each with one BLAS thread (the library's threads, once woken, would spin beside the
  // factorization for a while after).
  const int blas_threads = openblas_get_num_threads();
  const int shares = std::max(1, std::min(blas_threads, g_gauss.n / 64));
  const int n = g_gauss.n;
  auto share_start = [&](int s) { return int(int64_t(n) * s / shares) / 8 * 8; };
  auto share_end = [&](int s) { return s + 1 == shares ? n : share_start(s + 1); };
  openblas_set_num_threads(1);
  auto column_maxima = [&](int s) {
    for (int j = share_start(s); j < share_end(s); j++) {
      const double *col = g_gauss.a + size_t(j) * size_t(n);
      g_gauss.colmax[j] = std::fabs(col[cblas_idamax(n, col, 1)]);
    }
  };
  tul_run_threads(
      shares - 1, [&](int s) { column_maxima(s + 1); }, [&] { column_maxima(0); });
  mm_check_vector(g_gauss.x, g_gauss.colmax, n);
  auto product = [&](int s) {
    const int first = share_start(s), rows = share_end(s) - first;
    if (rows > 0)
      cblas_dgemv(CblasColMajor, CblasNoTrans, rows, n, 1.0, g_gauss.a + first, n, g_gauss.x, 1,
                  0.0, g_gauss.check + first, 1);
  };
  tul_run_threads(
      shares - 1, [&](int s) { product(s + 1); }, [&] { product(0); });
  openblas_set_num_threads(blas_threads);
  int info = 0;
  dgefab(g_gauss.a, g_gauss.n, g_gauss.n, g_gauss.ipvt, &info, g_gauss.x, g_gauss.z);
  g_gauss.status = info;
  g_gauss.factored = true;
  fprintf(out, "\n FACTOR STATUS = %d \n", g_gauss.status);
  fflush(out);
  // A zero pivot leaves the system unsolved: end the run rather than hand back right sides
  // as if they were solutions.
  if (g_gauss.status != 0) {
    mark_error_i("the dense system is singular: zero pivot at step ", g_gauss.status);
    halt_if_errors();
  }
}

void
mm_backsub(void)
{
  if (!g_gauss.a)
    return;
  if (!g_gauss.factored)
    mm_factor();
  FILE *out = tul_output();
  if (g_gauss.status != 0) {
    fprintf(out, " BACKSUB SKIPPED ---- PRIOR STATUS %d \n", g_gauss.status);
    return;
  }
  if (g_gauss.ncases < 2)
    return;
  double *c0 = mmb_case(0), *c1 = mmb_case(1);
  for (int i = 0; i < g_gauss.n; i++)
    c1[i] += c0[i];
  // The check is solved with the load cases, in the column after the last.
  double *check = mmb_case(g_gauss.ncases);
  memcpy(check, g_gauss.check, sizeof(double) * size_t(g_gauss.n));
  fprintf(out, "\n STARTING BACKSUB with ge_solver \n");
  dgeslb(g_gauss.a, g_gauss.n, g_gauss.n, g_gauss.ncases, g_gauss.ipvt, c1, 0);
  mm_check_verdict(check, g_gauss.colmax, g_gauss.n);
}

void
mm_solve(int)
{
  mm_factor();
  mm_backsub();
}

void
set_solver_buffer_size(int)
{}

void
mm_set_scratch_directory(const char *)
{}
