// Times direct solves of the thick-walled sphere octant (8-node elements, m x m elements per
// surface patch), or of the penny crack between coincident faces in a cylinder (8-node
// elements, m sectors in the quarter), phase by phase, for several sizes and thread counts: the
// kernel integration and the insertion of coefficients of the two dense assembly passes, the
// assembly's wall time, and the factor and solve. The thread count is the dense back end's (the
// BLAS threads); the assembly follows it. Each run is a process of its own. Prints one line per
// run with a checksum of the assembled matrix and load cases (the same for every thread count),
// the median and spread over repetitions, the ratio of assembly to factorization, and the
// growth exponent of each time in the dense order over the sizes.
//
//   bench_solver_assembly [sizes (default 3,4,5,6; penny:4,6 for penny decks)] [threads
//                         (default 1,2,4)] [repetitions (default 1)] [work directory (default:
//                         a temporary one)]
//   bench_solver_assembly --one deck m threads directory   (one run, deck sphere or penny;
//                                                           prints its figures)
#include "base/tul_error.h"
#include "element/ce_kernels.h"
#include "equations/mm_backend.h"
#include "gauss/gauss_manager.h"
#include "main/tul_run.h"
#include "model/cd_bc.h"
#include "model/cd_colloc.h"
#include "model/cd_dense.h"
#include "model/cd_mesh.h"
#include "model/cd_nodal.h"
#include "model/cd_read.h"
#include "model/cd_results.h"

#include "bench_tools.h"
#include "tul_crack_decks.h"

#include <algorithm>
#include <cblas.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double
since(Clock::time_point &t)
{
  const auto now = Clock::now();
  const double s = std::chrono::duration<double>(now - t).count();
  t = now;
  return s;
}

// The figures of one run.
struct Run {
  int dense = 0;
  double sparse = 0, integration = 0, insertion = 0, assembly = 0, factor = 0, total = 0;
  // Parts of the integration: kernel sums and the tents' traction conversion.
  double kernel = 0, traction = 0;
  double load = 0;               // one-minute load average when the run ended
  unsigned long long system = 0; // checksum of the assembled matrix and load cases
};

// FNV-1a over the bits of n doubles, continuing from hash.
unsigned long long
bits_hash(const double *v, size_t n, unsigned long long hash)
{
  for (size_t k = 0; k < n; k++) {
    unsigned long long b;
    memcpy(&b, &v[k], sizeof b);
    for (int byte = 0; byte < 8; byte++) {
      hash ^= (b >> (8 * byte)) & 0xff;
      hash *= 1099511628211ull;
    }
  }
  return hash;
}

// One run in this process: prints "run" and the figures on one line.
int
run_one(const std::string &family, int m, int threads, const std::string &dir)
{
  openblas_set_num_threads(threads);
  const std::string base = dir + "/" + family, deck = base + ".tul";
  if (m < 1 || (family != "sphere" && family != "penny"))
    return 1;
  if (!write_deck(family == "sphere" ? sphere_mesh(m, true) : penny_deck(true, true, m).mesh,
                  deck.c_str()))
    return 1;
  const std::string log_name = dir + "/solver.log";
  FILE *log = fopen(log_name.c_str(), "w");
  if (!log)
    return 1;
  tul_set_output(log);
  initialize_tul();
  Run r;
  auto t = Clock::now();
  FILE *in = fopen(deck.c_str(), "r");
  if (!in)
    return 1;
  read_tul_file(in);
  fclose(in);
  determine_traction_scale();
  r.total += since(t);
  cd_sparse_part(1);
  cd_select_up_collocation();
  r.sparse = since(t);
  cd_reset_assembly_times();
  ce_reset_phase_times();
  cd_build_dense_part(0);
  cd_build_dense_tract();
  r.assembly = since(t);
  CdAssemblyTimes times;
  cd_assembly_times(&times);
  r.integration = times.integration;
  r.insertion = times.insertion;
  CePhaseTimes phases;
  ce_phase_times(&phases);
  // Per thread doing them, as the integration.
  const int workers = std::max(1, times.threads);
  r.kernel = phases.kernel_sums / workers;
  r.traction = phases.traction_conversion / workers;
  // The assembled system's bits, to compare runs over thread counts and builds.
  int order = 0;
  const double *a = gauss_matrix(&order);
  unsigned long long system = 14695981039346656037ull;
  if (a) {
    system = bits_hash(a, size_t(order) * size_t(order), system);
    for (int c = 0; c < 2; c++)
      system = bits_hash(mmb_case(c), size_t(order), system);
  }
  r.total += since(t);
  cd_solve();
  r.factor = since(t);
  cd_dump_dof_range();
  cd_average_nodal_u(1);
  // The solution to every digit, displacements then tractions, to compare builds with.
  if (FILE *f = fopen((base + ".solution").c_str(), "w")) {
    const CdModel *model = cd_model();
    for (int which = 0; which < 2; which++)
      for (int e = 1; e <= model->element_count; e++)
        if (model->active[e] == 1)
          for (int k = 0; k < model->type_code[e] / 10; k++)
            fprintf(f, "%c %.17g %.17g %.17g\n", which ? 't' : 'u',
                    (which ? model->t : model->u)[e][k][0], (which ? model->t : model->u)[e][k][1],
                    (which ? model->t : model->u)[e][k][2]);
    fclose(f);
  }
  const std::string sol = base + ".q.tulout", con = base + ".q.con";
  const int ok = cd_dump_solution_wrapper(sol.c_str(), static_cast<int>(sol.size())) &&
                 cd_dump_nodal_stress_wrapper(con.c_str(), static_cast<int>(con.size()));
  r.total += r.sparse + r.assembly + r.factor + since(t);
  tul_set_output(nullptr);
  fclose(log);
  // The dense size is the facade's own report in the solver log.
  if (FILE *f = fopen(log_name.c_str(), "r")) {
    char line[256];
    while (fgets(line, sizeof line, f))
      if (sscanf(line, "  Dense System %d", &r.dense) == 1)
        break;
    fclose(f);
  }
  double load[1] = {0};
  getloadavg(load, 1);
  printf("system %016llx\n", system);
  printf("run %d %.6f %.6f %.6f %.6f %.6f %.6f %.2f %.6f %.6f\n", r.dense, r.sparse, r.integration,
         r.insertion, r.assembly, r.factor, r.total, load[0], r.kernel, r.traction);
  return ok ? 0 : 1;
}

// Runs this program with --one in a child and reads its figures back from its log.
bool
run_child(
    const char *self, const std::string &family, int m, int threads, const std::string &dir, Run *r)
{
  const std::string ms = std::to_string(m), ts = std::to_string(threads);
  // The BLAS starts its thread pool at load time: only as many threads as the run uses.
  setenv("OPENBLAS_NUM_THREADS", ts.c_str(), 1);
  const std::string log = dir + "/run.log";
  if (bench_tools::spawn("/proc/self/exe", {self, "--one", family, ms, ts, dir}, log) != 0)
    return false;
  FILE *f = fopen(log.c_str(), "r");
  if (!f)
    return false;
  char line[512];
  bool found = false;
  while (fgets(line, sizeof line, f)) {
    sscanf(line, "system %llx", &r->system);
    found = sscanf(line, "run %d %lf %lf %lf %lf %lf %lf %lf %lf %lf", &r->dense, &r->sparse,
                   &r->integration, &r->insertion, &r->assembly, &r->factor, &r->total, &r->load,
                   &r->kernel, &r->traction) == 10 ||
            found;
  }
  fclose(f);
  return found;
}

std::vector<int>
int_list(const char *text)
{
  std::vector<int> v;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ','))
    if (!item.empty())
      v.push_back(atoi(item.c_str()));
  return v;
}

double
median(std::vector<double> v)
{
  std::sort(v.begin(), v.end());
  const size_t k = v.size() / 2;
  return v.size() % 2 ? v[k] : 0.5 * (v[k - 1] + v[k]);
}

// Least-squares slope of log y over log x.
double
growth(const std::vector<double> &x, const std::vector<double> &y)
{
  const size_t n = x.size();
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (size_t k = 0; k < n; k++) {
    const double lx = std::log(x[k]), ly = std::log(std::max(y[k], 1e-9));
    sx += lx;
    sy += ly;
    sxx += lx * lx;
    sxy += lx * ly;
  }
  return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

} // namespace

int
main(int argc, char **argv)
{
  if (argc == 6 && std::string(argv[1]) == "--one")
    return run_one(argv[2], atoi(argv[3]), atoi(argv[4]), argv[5]);

  std::string size_list = argc > 1 ? argv[1] : "3,4,5,6", family = "sphere";
  if (size_list.rfind("penny:", 0) == 0) {
    family = "penny";
    size_list = size_list.substr(6);
  }
  const std::vector<int> sizes = int_list(size_list.c_str());
  const std::vector<int> thread_counts = int_list(argc > 2 ? argv[2] : "1,2,4");
  const int reps = std::max(1, argc > 3 ? atoi(argv[3]) : 1);
  std::string dir;
  if (argc > 4) {
    dir = argv[4];
  } else {
    char tmpl[] = "/tmp/bench_solver_assembly.XXXXXX";
    if (!mkdtemp(tmpl))
      return 1;
    dir = tmpl;
  }
  printf("%s, 8-node elements; seconds; integration (kernel sums and traction conversion "
         "among it) and insertion per thread doing them; load: one-minute load average\n",
         family == "sphere" ? "sphere octant" : "penny crack between coincident faces");
  printf("%3s %6s %3s %3s %8s %11s %8s %8s %9s %8s %8s %7s %5s %16s\n", "m", "n", "thr", "rep",
         "sparse", "integration", "kernel", "traction", "insertion", "assembly", "factor", "ratio",
         "load", "system");
  // Medians per thread count and size.
  std::map<int, std::vector<Run>> medians;
  bool failed = false;
  for (int m : sizes) {
    for (int threads : thread_counts) {
      std::vector<Run> runs;
      for (int rep = 0; rep < reps; rep++) {
        Run r;
        if (!run_child(argv[0], family, m, threads, dir, &r)) {
          printf("run m = %d with %d threads failed\n", m, threads);
          failed = true;
          continue;
        }
        printf("%3d %6d %3d %3d %8.3f %11.3f %8.3f %8.3f %9.3f %8.3f %8.3f %7.2f %5.2f %016llx\n",
               m, r.dense, threads, rep + 1, r.sparse, r.integration, r.kernel, r.traction,
               r.insertion, r.assembly, r.factor, r.assembly / r.factor, r.load, r.system);
        fflush(stdout);
        runs.push_back(r);
      }
      if (runs.empty())
        continue;
      auto pick = [&](double Run::*f) {
        std::vector<double> v;
        for (const Run &r : runs)
          v.push_back(r.*f);
        return v;
      };
      Run med = runs[0];
      med.integration = median(pick(&Run::integration));
      med.insertion = median(pick(&Run::insertion));
      med.kernel = median(pick(&Run::kernel));
      med.traction = median(pick(&Run::traction));
      med.assembly = median(pick(&Run::assembly));
      med.factor = median(pick(&Run::factor));
      std::vector<double> ratios;
      for (const Run &r : runs)
        ratios.push_back(r.assembly / r.factor);
      if (reps > 1) {
        // Each phase's median and spread (least .. largest) over the repetitions.
        auto spread = [&](const char *name, double Run::*f) {
          const std::vector<double> v = pick(f);
          const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
          printf(" %s %.3f (%.3f .. %.3f)", name, median(v), *lo, *hi);
        };
        printf("    median of %zu, seconds:", runs.size());
        spread("integration", &Run::integration);
        spread("kernel", &Run::kernel);
        spread("traction", &Run::traction);
        spread("insertion", &Run::insertion);
        printf("\n                        ");
        spread("assembly", &Run::assembly);
        spread("factor", &Run::factor);
        const auto [lo, hi] = std::minmax_element(ratios.begin(), ratios.end());
        const std::vector<double> load = pick(&Run::load);
        const auto [llo, lhi] = std::minmax_element(load.begin(), load.end());
        printf(" ratio %.2f (%.2f .. %.2f) load %.1f .. %.1f\n", median(ratios), *lo, *hi, *llo,
               *lhi);
      }
      medians[threads].push_back(med);
    }
  }
  printf("growth exponents in the dense order n (time ~ n^e), medians over the sizes\n");
  printf("%3s %11s %8s %8s %9s %8s %8s\n", "thr", "integration", "kernel", "traction", "insertion",
         "assembly", "factor");
  for (const auto &[threads, runs] : medians) {
    if (runs.size() < 2)
      continue;
    std::vector<double> n, integ, kern, trac, ins, assem, fac;
    for (const Run &r : runs) {
      n.push_back(r.dense);
      integ.push_back(r.integration);
      kern.push_back(r.kernel);
      trac.push_back(r.traction);
      ins.push_back(r.insertion);
      assem.push_back(r.assembly);
      fac.push_back(r.factor);
    }
    printf("%3d %11.2f %8.2f %8.2f %9.2f %8.2f %8.2f\n", threads, growth(n, integ), growth(n, kern),
           growth(n, trac), growth(n, ins), growth(n, assem), growth(n, fac));
  }
  printf("solver logs and result files of the last run in %s\n", dir.c_str());
  return failed ? 1 : 0;
}
