// File traffic and rate of the out-of-core blocked QR with a buffer of a tenth of the matrix,
// against the same QR with the whole matrix in one block in memory.
//
//   bench_ooc_qr [n [buffer fraction]]      (default: 4000 0.1)
#include "ooc_qr/ooc_qr.h"
#include "ooc_qr/ooc_qr_file.h"

#include "base/tul_error.h"
#include "ooc/ocf_file.h"

#include <algorithm>
#include <cblas.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

double
seconds_since(std::chrono::steady_clock::time_point t0)
{
  // The subtraction is in the clock's own ticks; the duration type then turns it into seconds as a
  // double.
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

OcfTraffic
traffic_since(const OcfTraffic &t0)
{
  // The counters run on across phases, so the traffic of one phase is the present reading less the
  // snapshot t0 taken before it.
  OcfTraffic t{};
  ocf_get_traffic(&t);
  return {t.read_calls - t0.read_calls, t.read_bytes - t0.read_bytes,
          t.write_calls - t0.write_calls, t.write_bytes - t0.write_bytes};
}

OcfTraffic
traffic_now()
{
  OcfTraffic t{};
  ocf_get_traffic(&t);
  return t;
}

void
run(int n, double buffer_bytes, const std::vector<double> &a, const std::vector<double> &b)
{
  // The columns are stored anew on every call, so both runs in main start from the same matrix
  // whatever reduce left behind. This comes before the first snapshot, so these transfers are not
  // counted.
  for (int j = 0; j < n; j++)
    PutCol(j, n, a.data() + size_t(j) * n);
  ooc_qr_set_buffer_bytes(buffer_bytes);
  // Whole columns of 8n bytes that fit in the buffer, held between 1 and n, for the printed table
  // only. With n = 4000 and a tenth of the matrix, 12.8e6 / 32000 = 400 columns.
  int nb = int(std::min<double>(n, std::max(1.0, std::floor(buffer_bytes / (8.0 * n)))));
  // solve leaves each solution in place of its right-hand side, so x is a copy and b stays intact
  // for the residual.
  std::vector<double> diag(n), x = b, work(n), zero(n, 0.0);
  double *cases[2] = {zero.data(), x.data()};

  OcfTraffic t0 = traffic_now();
  auto c0 = std::chrono::steady_clock::now();
  int status = -1;
  reduce(n, diag.data(), &status);
  double t_reduce = seconds_since(c0);
  OcfTraffic tr = traffic_since(t0);

  t0 = traffic_now();
  c0 = std::chrono::steady_clock::now();
  solve(n, 2, diag.data(), cases, work.data());
  double t_solve = seconds_since(c0);
  OcfTraffic ts = traffic_since(t0);

  double res = 0, anorm = 0, xn = 0, bn = 0;
  std::vector<double> r(b);
  // r starts as b, and beta = -1 turns it into Ax - b. The printed figure divides its largest
  // entry by the largest row sum of A times max|x|, plus max|b|, so scaling the system does not
  // change it.
  cblas_dgemv(CblasColMajor, CblasNoTrans, n, n, 1.0, a.data(), n, x.data(), 1, -1.0, r.data(), 1);
  for (int i = 0; i < n; i++) {
    res = std::max(res, std::fabs(r[i]));
    xn = std::max(xn, std::fabs(x[i]));
    bn = std::max(bn, std::fabs(b[i]));
    double row = 0;
    for (int j = 0; j < n; j++)
      row += std::fabs(a[size_t(j) * n + i]);
    anorm = std::max(anorm, row);
  }
  double flops = 4.0 / 3.0 * double(n) * n * n;
  printf("%6d %6d %4d %9.2f %8.2f %9d %10.1f %9d %9.1f %8.3f %6d %8.1f %10.2e\n", n, nb, status,
         t_reduce, flops / t_reduce * 1e-9, int(tr.read_calls), tr.read_bytes / 1e6,
         int(tr.write_calls), tr.write_bytes / 1e6, t_solve, int(ts.read_calls),
         ts.read_bytes / 1e6, res / (anorm * xn + bn));
  fflush(stdout);
}

} // namespace

int
main(int argc, char **argv)
{
  int n = argc > 1 ? atoi(argv[1]) : 4000;
  double fraction = argc > 2 ? atof(argv[2]) : 0.1;
  FILE *devnull = fopen("/dev/null", "w");
  tul_set_output(devnull);

  std::mt19937 rng(n);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<double> a(size_t(n) * n), b(n);
  for (double &v : a)
    v = u(rng);
  for (double &v : b)
    v = u(rng);

  ooc_qr_open(n);
  printf("BLAS threads %d; matrix %.1f MB\n", openblas_get_num_threads(), 8e-6 * n * n);
  printf("%6s %6s %4s %9s %8s %9s %10s %9s %9s %8s %6s %8s %10s\n", "n", "bufcol", "stat",
         "reduce s", "GF/s", "reads", "read MB", "writes", "write MB", "solve s", "reads",
         "read MB", "rel resid");
  run(n, fraction * 8.0 * n * n, a, b);
  // A buffer of the whole matrix gives nb = n, the in-memory reference.
  run(n, 8.0 * n * n, a, b);
  ooc_qr_close();
  fclose(devnull);
  return 0;
}
