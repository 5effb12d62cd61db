// Stage times of the headless fracture run: each job given (by default the bundled crack-free
// block, examples/tension_block.job) is run once in a scratch copy of its directory and the
// seconds and shares of reading, meshing, conditions, tables, deck, solving, import, stress
// intensity factors, growth and saving are printed. tul_gauss must be on the search path (the
// build's solver directory is put first). Usage: bench_e2e [job file ...]; a job's geometry
// file is copied beside it.

#include "Host/host_job.h"
#include "Host/host_run.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

int
main(int argc, char **argv)
{
  std::vector<std::string> jobs;
  for (int i = 1; i < argc; i++)
    jobs.push_back(argv[i]);
  if (jobs.empty())
    jobs.push_back(BENCH_E2E_EXAMPLES "/tension_block.job");
  const char *old = std::getenv("PATH");
  setenv("PATH", (std::string(BENCH_E2E_SOLVER_DIR) + ":" + (old ? old : "")).c_str(), 1);
  int failures = 0;
  for (const std::string &path : jobs) {
    HostJob job;
    std::string error;
    if (!host_job_read(path.c_str(), &job, &error)) {
      std::fprintf(stderr, "bench_e2e: %s: %s\n", path.c_str(), error.c_str());
      failures++;
      continue;
    }
    // A scratch copy: the run writes its step files next to the job.
    const fs::path scratch =
        fs::temp_directory_path() / ("bench_e2e_" + std::to_string(getpid()) + "_" + job.name);
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    std::error_code ec;
    fs::copy_file(path, scratch / fs::path(path).filename(), ec);
    fs::copy_file(host_job_path(&job, job.geometry), scratch / fs::path(job.geometry).filename(),
                  ec);
    host_job_read((scratch / fs::path(path).filename()).c_str(), &job, &error);
    job.overwrite = 1;
    HostRunReport r{};
    const int status = host_run_job(&job, &r);
    double total = 0;
    for (double s : r.seconds)
      total += s;
    std::printf("\n%s: exit status %d, %d nodes, %d elements, %d equations, %d fronts\n",
                job.name.c_str(), status, r.nodes, r.elements, 3 * r.nodes, r.fronts);
    std::printf("  %-11s %10s %7s\n", "stage", "seconds", "share");
    for (int s = 0; s < HostStageCount; s++)
      std::printf("  %-11s %10.3f %6.1f%%\n", host_stage_name(s), r.seconds[s],
                  total > 0 ? 100 * r.seconds[s] / total : 0.0);
    std::printf("  %-11s %10.3f\n", "total", total);
    fs::remove_all(scratch, ec);
    failures += status != 0;
  }
  return failures ? 1 : 0;
}
