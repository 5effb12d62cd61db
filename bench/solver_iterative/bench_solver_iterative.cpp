// Iterations and time of the Krylov schemes against the direct solve on the dense system of the
// thick-walled sphere octant (8-node elements, m x m elements per surface patch). The system is
// assembled once; the direct solve factors a copy by the LU of tul_gauss and back-substitutes;
// each scheme builds the node-cluster preconditioner and iterates from a zero start, as
// tul_inc_iter does. Prints the system size and, per solver, the iterations, the times and the
// largest difference from the direct solution relative to its largest entry.
//
//   bench_solver_iterative [divisions (default 6)] [work directory (default: a temporary one)]
#include "base/tul_error.h"
#include "equations/gm_facade.h"
#include "gauss/gauss_lu.h"
#include "inc_iter/inc_iter_state.h"
#include "krylov/kry_incore.h"
#include "krylov/kry_precond.h"
#include "krylov/kry_solver.h"
#include "main/tul_run.h"
#include "model/cd_bc.h"
#include "model/cd_colloc.h"
#include "model/cd_dense.h"
#include "model/cd_read.h"
#include "tul_decks.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double
seconds_since(Clock::time_point t)
{
  return std::chrono::duration<double>(Clock::now() - t).count();
}

double
relative_difference(const std::vector<double> &x, const std::vector<double> &ref)
{
  double big = 0.0, diff = 0.0;
  for (size_t i = 0; i < x.size(); i++) {
    big = std::fmax(big, std::fabs(ref[i]));
    diff = std::fmax(diff, std::fabs(x[i] - ref[i]));
  }
  return big > 0.0 ? diff / big : diff;
}

} // namespace

int
main(int argc, char **argv)
{
  const int m = argc > 1 ? atoi(argv[1]) : 6;
  std::string dir;
  if (argc > 2) {
    dir = argv[2];
  } else {
    char tmpl[] = "/tmp/bench_solver_iterative.XXXXXX";
    if (!mkdtemp(tmpl))
      return 1;
    dir = tmpl;
  }
  const std::string deck = dir + "/sphere.tul";
  if (m < 1 || !write_deck(sphere_mesh(m, true), deck.c_str()))
    return 1;
  FILE *log = fopen((dir + "/solver.log").c_str(), "w");
  if (!log)
    return 1;
  tul_set_output(log);
  initialize_tul();
  FILE *in = fopen(deck.c_str(), "r");
  if (!in)
    return 1;
  read_tul_file(in);
  fclose(in);
  determine_traction_scale();
  auto t = Clock::now();
  cd_sparse_part(1);
  cd_select_up_collocation();
  cd_build_dense_part(0);
  cd_build_dense_tract();
  const double assembly = seconds_since(t);

  const IncIterState &s = inc_iter_state();
  const int n = s.n;
  if (n < 1 || s.ncases < 2)
    return 1;
  std::vector<double> a(s.a, s.a + static_cast<size_t>(n) * n), b(n);
  for (int i = 0; i < n; i++)
    b[i] = s.cases[i] + s.cases[n + i]; // the transformation case folds into case 1

  // Direct: factor and back-substitute a copy.
  std::vector<double> lu = a, x_direct = b;
  std::vector<int> ipvt(n);
  std::vector<double> w1(n), w2(n);
  int info = 0;
  t = Clock::now();
  dgefab(lu.data(), n, n, ipvt.data(), &info, w1.data(), w2.data());
  const double factor = seconds_since(t);
  t = Clock::now();
  dgeslb(lu.data(), n, n, 1, ipvt.data(), x_direct.data(), 0);
  const double backsub = seconds_since(t);
  if (info != 0)
    return 1;

  printf("sphere octant, 8-node elements, %d divisions: dense system of order %d (assembly "
         "%.3f s)\n",
         m, n, assembly);
  printf("  %-8s %10s %12s %12s %12s %14s\n", "solver", "iterations", "setup s", "solve s",
         "total s", "diff. direct");
  printf("  %-8s %10s %12.3f %12.3f %12.3f %14s\n", "LU", "-", factor, backsub, factor + backsub,
         "-");

  KryMatrix matrix = kry_incore_matrix(n, a.data());
  const struct {
    const char *name;
    int scheme;
  } schemes[] = {{"CGNR", KRY_CGNR},   {"BiCG", KRY_BICG}, {"CGS", KRY_CGS},
                 {"GMRES", KRY_GMRES}, {"QMR", KRY_QMR},   {"TFQMR", KRY_TFQMR}};
  std::vector<double> x0(n, 0.0);
  int failures = 0;
  for (const auto &sc : schemes) {
    kry_release();
    // The preconditioner build is timed alone first; the solve builds its own again, and its
    // iteration time is the rest.
    t = Clock::now();
    if (!formulate_preconditioner(&matrix, KRY_PREC_CLUSTERS))
      return 1;
    const double setup = seconds_since(t);
    kry_release();
    std::vector<double> x = b;
    double residual = 0.0, ratio = 0.0;
    int status = -1;
    t = Clock::now();
    kry_iterative_solution(sc.scheme, &matrix, x0.data(), x.data(), &residual, &ratio, &status, 0);
    const double solve = seconds_since(t) - setup;
    failures += status != 0;
    printf("  %-8s %10d %12.3f %12.3f %12.3f %14.3e%s\n", sc.name, kry_last_iterations(), setup,
           solve, setup + solve, relative_difference(x, x_direct), status == 0 ? "" : "  (failed)");
  }
  tul_set_output(nullptr);
  fclose(log);
  printf("solver log in %s\n", dir.c_str());
  return failures ? 1 : 0;
}
