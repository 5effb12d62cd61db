// The out-of-core QR back end of the dense system manager (tul_ooc_qr).
#include "equations/mm_backend.h"
#include "equations/mm_check.h"
#include "equations/mm_manager.h"
#include "ooc/ocf_file.h"
#include "ooc_qr/ooc_qr.h"
#include "ooc_qr/ooc_qr_file.h"

#include "base/tul_error.h"

#include <cblas.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct QrState {
  int n;
  int ncases;
  double **cases; // one vector of n doubles per case
  double *x;
  double *z;
  double *diag;
  double *check;  // A times the known solution, formed before the factorization
  double *colmax; // largest magnitude of each column of A as assembled
  int status;     // 0 after setup, -1 while factoring, then the factorization's result
  bool factored;
};

constinit QrState g_qr = {0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, false};

// The BLAS at one thread while alive: the passes over the file make many small calls.
class OneBlasThreadCount {
public:
  OneBlasThreadCount() : threads_(openblas_get_num_threads())
  {
    openblas_set_num_threads(1);
  }
  ~OneBlasThreadCount()
  {
    openblas_set_num_threads(threads_);
  }

private:
  int threads_;
};

double *
zeroed(int n)
{
  return static_cast<double *>(calloc(size_t(n), sizeof(double)));
}

} // namespace

int
mmb_out_of_core(void)
{
  return 1;
}

int
mmb_allocate(int n, int ncases)
{
  g_qr.n = n;
  g_qr.ncases = 0;
  g_qr.status = 0;
  g_qr.factored = false;
  g_qr.cases = static_cast<double **>(calloc(size_t(ncases), sizeof(double *)));
  if (!g_qr.cases)
    return 0;
  g_qr.ncases = ncases;
  for (int c = 0; c < ncases; c++)
    if (!(g_qr.cases[c] = zeroed(n)))
      return 0;
  g_qr.x = zeroed(n);
  g_qr.z = zeroed(n);
  g_qr.diag = zeroed(n);
  g_qr.check = zeroed(n);
  g_qr.colmax = zeroed(n);
  return g_qr.x && g_qr.z && g_qr.diag && g_qr.check && g_qr.colmax;
}

void
mmb_report_storage(FILE *out)
{
  fprintf(out, " cases %p x %p z %p diag %p\n", static_cast<void *>(g_qr.cases),
          static_cast<void *>(g_qr.x), static_cast<void *>(g_qr.z), static_cast<void *>(g_qr.diag));
}

void
mmb_release(void)
{
  for (int c = 0; c < g_qr.ncases; c++)
    free(g_qr.cases[c]);
  free(g_qr.cases);
  free(g_qr.x);
  free(g_qr.z);
  free(g_qr.diag);
  free(g_qr.check);
  free(g_qr.colmax);
  g_qr = {0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, false};
  forget_factors();
  ooc_qr_close();
}

void
mmb_add_coefficient(int i, int j, double v)
{
  cinsert(g_qr.n, i, j, v);
}

void
mmb_add_coefficients(int count, const int *rows, const int *cols, const double *values)
{
  cinsert_many(g_qr.n, count, rows, cols, values);
}

// While the buffer holds the whole matrix, the assembly's threads add their own rows to it in
// memory as to an in-core matrix. Otherwise several threads queue rows of their own, all of
// them in the order of the source elements: the columns each stretch of coefficients touches
// lie close together, so that a round of additions to the file reads and writes few groups of
// columns. (Threads each running through every source element on their own would touch every
// column in every round: each round would move the whole file.) The file is brought up to date
// on a thread of its own meanwhile. Before other threads queue, the calling thread's queued
// entries are handed on, ahead of theirs: each entry then takes its additions in the order they
// were made.
int
mmb_rows_apart(void)
{
  if (!g_qr.diag)
    return 0;
  if (ooc_qr_holds_matrix(g_qr.n))
    return 1;
  hand_on_coefficients();
  return 2;
}

double *
mmb_columns(int *n)
{
  double *a = g_qr.diag ? ooc_qr_resident_columns(g_qr.n) : nullptr;
  *n = a ? g_qr.n : 0;
  return a;
}

void
mmb_prefetch(int, int)
{}

double *
mmb_case(int c)
{
  return g_qr.cases ? g_qr.cases[c] : nullptr;
}

void
mmb_case_was_set(int c, double v)
{
  fprintf(tul_output(), " Set to case %d %lf \n", c, v);
}

void
mm_factor(void)
{
  if (!g_qr.diag)
    return;
  FILE *out = tul_output();
  fprintf(out, "\n FACTORING order %d system \n", g_qr.n);
  g_qr.status = -1;
  fprintf(out, "\n STARTING FACTORING with oc_qr_solver\n");
  forget_factors();
  // The check's right side, from the matrix as assembled: one pass over the coefficient file.
  ooc_qr_open(g_qr.n);
  flush_cache();
  memset(g_qr.check, 0, sizeof(double) * size_t(g_qr.n));
  {
    OneBlasThreadCount one;
    for_column_blocks(g_qr.n, true, [](int first, int count, const double *block) {
      for (int j = first; j < first + count; j++) {
        const double *col = block + size_t(j - first) * g_qr.n;
        g_qr.colmax[j] = std::fabs(col[cblas_idamax(g_qr.n, col, 1)]);
        g_qr.x[j] = mm_check_entry(j, g_qr.colmax[j]);
        cblas_daxpy(g_qr.n, g_qr.x[j], col, 1, g_qr.check, 1);
      }
    });
  }
  int status = 0;
  reduce(g_qr.n, g_qr.diag, &status);
  g_qr.status = status;
  g_qr.factored = true;
  fprintf(out, "\n FACTOR STATUS = %d \n", g_qr.status);
  fflush(out);
  // A zero column has no reflector and R would be singular: end the run rather than write
  // results that are not finite.
  if (g_qr.status != 0) {
    mark_error_i("the dense system is singular: zero column in the QR factorization at column ",
                 g_qr.status);
    halt_if_errors();
  }
}

void
mm_backsub(void)
{
  if (!g_qr.diag)
    return;
  if (!g_qr.factored)
    mm_factor();
  FILE *out = tul_output();
  if (g_qr.status != 0) {
    fprintf(out, " BACKSUB SKIPPED ---- PRIOR STATUS %d \n", g_qr.status);
    return;
  }
  if (g_qr.ncases < 2)
    return;
  for (int i = 0; i < g_qr.n; i++)
    g_qr.cases[1][i] += g_qr.cases[0][i];
  // The check is solved with the load cases, as one more case after the last.
  std::vector<double *> cases(g_qr.cases, g_qr.cases + g_qr.ncases);
  cases.push_back(g_qr.x);
  memcpy(g_qr.x, g_qr.check, sizeof(double) * size_t(g_qr.n));
  fprintf(out, "\n STARTING BACKSUB with oc_qr_solver\n");
  solve(g_qr.n, g_qr.ncases + 1, g_qr.diag, cases.data(), g_qr.z);
  OocQrTimes t{};
  ooc_qr_times(&t);
  fprintf(out,
          " QR times: factorization %.3f s, waiting for the file %.3f s; file transfers %.3f s"
          " for %.1f MB (%.0f MB/s)\n",
          t.factor_seconds, t.wait_seconds, t.io_seconds, 1e-6 * double(t.io_bytes),
          t.io_seconds > 0 ? 1e-6 * double(t.io_bytes) / t.io_seconds : 0.0);
  mm_check_verdict(g_qr.x, g_qr.colmax, g_qr.n);
}

void
mm_solve(int)
{
  mm_factor();
  mm_backsub();
}

void
set_solver_buffer_size(int megabytes)
{
  ooc_qr_set_buffer_bytes(double(megabytes) * 1.024e6);
  // The size prints from the double: a request beyond the range of int stays readable.
  fprintf(tul_output(), " \n buffer size set to %.0f \n", double(ooc_qr_buffer_bytes()));
}

void
mm_set_scratch_directory(const char *command_file)
{
  ocf_set_directory(command_file);
}
