// Rate of the in-core LU (dgefab) against LAPACK's dgetrf of the same OpenBLAS, on the same
// random matrices, with one BLAS thread and with all of them.
//
//   bench_dense_lu [-r reps] [n ...]        (default: 2000 4000; best of 5 or 3 runs)
#include "gauss/gauss_lu.h"

#include "base/tul_error.h"

#include <algorithm>
#include <cblas.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

extern "C" void
dgetrf_(const int *m, const int *n, double *a, const int *lda, int *ipiv, int *info);

namespace {

double
seconds_since(std::chrono::steady_clock::time_point t0)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Best of reps timings of f and g, each on a fresh copy of a0, taken in turns so that both
// see the same machine.
template <typename F, typename G>
void
best_times(const std::vector<double> &a0, int reps, F f, G g, double *tf, double *tg)
{
  *tf = *tg = 1e300;
  std::vector<double> a;
  for (int r = 0; r < reps; r++) {
    a = a0;
    auto t0 = std::chrono::steady_clock::now();
    f(a);
    *tf = std::min(*tf, seconds_since(t0));
    a = a0;
    t0 = std::chrono::steady_clock::now();
    g(a);
    *tg = std::min(*tg, seconds_since(t0));
  }
}

} // namespace

int
main(int argc, char **argv)
{
  std::vector<int> sizes;
  int reps_wanted = 0;
  for (int k = 1; k < argc; k++) {
    if (std::string(argv[k]) == "-r" && k + 1 < argc)
      reps_wanted = atoi(argv[++k]);
    else
      sizes.push_back(atoi(argv[k]));
  }
  if (sizes.empty())
    sizes = {2000, 4000};
  FILE *devnull = fopen("/dev/null", "w");
  tul_set_output(devnull); // the progress lines
  int all = openblas_get_num_threads();
  printf("%6s %7s %10s %10s %12s %12s %7s %9s\n", "n", "threads", "dgefab s", "dgetrf s",
         "dgefab GF/s", "dgetrf GF/s", "ratio", "piv diff");
  for (int n : sizes) {
    std::mt19937 rng(n);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> a0(size_t(n) * n);
    for (double &v : a0)
      v = u(rng);
    double flops = 2.0 / 3.0 * double(n) * n * n;
    int reps = reps_wanted > 0 ? reps_wanted : n <= 2000 ? 5 : 3;
    for (int threads : {1, all}) {
      openblas_set_num_threads(threads);
      std::vector<int> ipvt(n), ipiv(n);
      int info = 0;
      double t_mine = 0, t_ref = 0;
      best_times(
          a0, reps,
          [&](std::vector<double> &a) {
            dgefab(a.data(), n, n, ipvt.data(), &info, nullptr, nullptr);
          },
          [&](std::vector<double> &a) { dgetrf_(&n, &n, a.data(), &n, ipiv.data(), &info); },
          &t_mine, &t_ref);
      int diff = 0;
      for (int k = 0; k < n; k++)
        diff += ipvt[k] != ipiv[k];
      printf("%6d %7d %10.3f %10.3f %12.1f %12.1f %7.3f %9d\n", n, threads, t_mine, t_ref,
             flops / t_mine * 1e-9, flops / t_ref * 1e-9, t_ref / t_mine, diff);
      fflush(stdout);
    }
  }
  fclose(devnull);
  return 0;
}
