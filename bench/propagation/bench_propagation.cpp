// One automatic propagation step timed against the single analysis: each job (by default the
// bundled penny and the semicircular surface crack) runs once as fr_run runs it today (read,
// mesh, solve, K, one growth step) and once with "steps 2" (the first step from the meshed
// model, then a second step on the remeshed one: save, deck, solve, import, K and growth,
// remesh). The seconds of each stage of the loop are printed, and the second step's time as a
// ratio to the single analysis. Usage: bench_propagation [job file ...].

#include "Gbl/gbl_autoprop.h"
#include "Host/host_job.h"
#include "Host/host_run.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A scratch copy of the job and its geometry; the job read from it.
bool
scratch_job(const std::string &path, const std::string &tag, HostJob *job)
{
  std::string error;
  if (!host_job_read(path.c_str(), job, &error)) {
    std::fprintf(stderr, "bench_propagation: %s: %s\n", path.c_str(), error.c_str());
    return false;
  }
  const fs::path dir = fs::temp_directory_path() /
                       ("bench_prop_" + std::to_string(getpid()) + "_" + job->name + "_" + tag);
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::error_code ec;
  fs::copy_file(path, dir / fs::path(path).filename(), ec);
  fs::copy_file(host_job_path(job, job->geometry), dir / fs::path(job->geometry).filename(), ec);
  return host_job_read((dir / fs::path(path).filename()).c_str(), job, &error) == 1;
}

// CPU seconds, user and system, of this process and of the children it has waited for (the
// solver runs).
double
cpu_now()
{
  double t = 0;
  for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
    rusage u{};
    getrusage(who, &u);
    t += double(u.ru_utime.tv_sec) + double(u.ru_stime.tv_sec) +
         1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
  }
  return t;
}

double
now()
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

int
main(int argc, char **argv)
{
  std::vector<std::string> jobs;
  for (int i = 1; i < argc; i++)
    jobs.push_back(argv[i]);
  if (jobs.empty()) {
    std::istringstream in(BENCH_PROP_JOBS);
    for (std::string j; std::getline(in, j, ',');)
      jobs.push_back(j);
  }
  const char *old = std::getenv("PATH");
  setenv("PATH", (std::string(BENCH_PROP_SOLVER_DIR) + ":" + (old ? old : "")).c_str(), 1);
  int failures = 0;
  for (const std::string &path : jobs) {
    HostJob single, loop;
    if (!scratch_job(path, "single", &single) || !scratch_job(path, "loop", &loop)) {
      failures++;
      continue;
    }
    HostRunReport r{};
    const double t0 = now(), c0 = cpu_now();
    const int s1 = host_run_job(&single, &r);
    const double t_single = now() - t0, c_single = cpu_now() - c0;
    loop.steps = 2;
    if (!(loop.ext.max_da > 0))
      loop.ext.max_da = 0.1f;
    const double t1 = now(), c1 = cpu_now();
    const int s2 = host_run_job(&loop, nullptr);
    const double t_loop = now() - t1, c_loop = cpu_now() - c1;
    const GblAutoState *st = gbl_auto_state();
    std::printf("\n%s: single analysis %.2f s (status %d); two propagation steps %.2f s (status "
                "%d)\n",
                single.name.c_str(), t_single, s1, t_loop, s2);
    const char *names[] = {"", "",      "",       "save",      "deck",
                           "", "solve", "import", "K, growth", "remesh"};
    double steps = 0;
    for (int k = GblAutoStageSave; k <= GblAutoStageRemesh; k++) {
      if (k == GblAutoStageSolverStart)
        continue;
      std::printf("  %-10s %9.3f s\n", names[k], st->seconds[k]);
      steps += st->seconds[k];
    }
    // The loop's two steps against two single analyses: the meshing of the first one is the
    // single analysis's, so the ratio of the loop's stages per step to the single analysis.
    std::printf("  per step %.2f s, ratio to the single analysis %.2f\n", steps / 2,
                t_single > 0 ? steps / 2 / t_single : 0.0);
    // By CPU time: the loop's run reads and meshes the model and runs its first step as the
    // single analysis does, so what it spends beyond the single analysis is the second step on
    // the remeshed model (remesh, save, deck, solve, import, K and growth).
    std::printf("  CPU: single analysis %.2f s, two propagation steps %.2f s; second step %.2f s, "
                "ratio to the single analysis %.2f\n",
                c_single, c_loop, c_loop - c_single,
                c_single > 0 ? (c_loop - c_single) / c_single : 0.0);
    if (s1 != 0 || s2 != 0)
      failures++;
  }
  return failures ? 1 : 0;
}
