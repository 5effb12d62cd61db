// Times one direct solve of the thick-walled sphere octant (8-node elements, m x m elements per
// surface patch) phase by phase: reading the deck, the sparse phase (numbering, collocation
// points, constraint elimination), the two dense assembly passes, the factor and solve, and the
// result files. Prints the system sizes, each phase's time and share.
//
//   bench_solver_assembly [divisions (default 6)] [work directory (default: a temporary one)]
#include "base/tul_error.h"
#include "main/tul_run.h"
#include "model/cd_bc.h"
#include "model/cd_colloc.h"
#include "model/cd_dense.h"
#include "model/cd_mesh.h"
#include "model/cd_nodal.h"
#include "model/cd_read.h"
#include "model/cd_results.h"
#include "tul_decks.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

struct Phase {
  const char *name;
  double seconds;
};

} // namespace

int
main(int argc, char **argv)
{
  const int m = argc > 1 ? atoi(argv[1]) : 6;
  std::string dir;
  if (argc > 2) {
    dir = argv[2];
  } else {
    char tmpl[] = "/tmp/bench_solver_assembly.XXXXXX";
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

  Phase phases[6] = {{"read deck", 0}, {"sparse phase", 0}, {"displacement rows", 0},
                     {"traction rows", 0}, {"factor and solve", 0}, {"results", 0}};
  auto t = Clock::now();
  auto lap = [&](int k) {
    const auto now = Clock::now();
    phases[k].seconds = std::chrono::duration<double>(now - t).count();
    t = now;
  };
  FILE *in = fopen(deck.c_str(), "r");
  if (!in)
    return 1;
  read_tul_file(in);
  fclose(in);
  determine_traction_scale();
  lap(0);
  cd_sparse_part(1);
  cd_select_up_collocation();
  lap(1);
  cd_build_dense_part(0);
  lap(2);
  cd_build_dense_tract();
  lap(3);
  cd_solve();
  lap(4);
  cd_dump_dof_range();
  cd_average_nodal_u(1);
  const std::string sol = dir + "/sphere.q.tulout", con = dir + "/sphere.q.con";
  const int ok = cd_dump_solution_wrapper(sol.c_str(), static_cast<int>(sol.size())) &&
                 cd_dump_nodal_stress_wrapper(con.c_str(), static_cast<int>(con.size()));
  lap(5);
  tul_set_output(nullptr);
  fclose(log);

  int elements = 0;
  cd_count_elements(&elements);
  int dofs = 0;
  for (int e = 1; e <= cd_model()->element_count; e++)
    dofs += 6 * cd_model()->node_counts[e];
  // The dense size is the facade's own report in the solver log.
  int dense = 0;
  if (FILE *f = fopen((dir + "/solver.log").c_str(), "r")) {
    char line[256];
    while (fgets(line, sizeof line, f))
      if (sscanf(line, "  Dense System %d", &dense) == 1)
        break;
    fclose(f);
  }
  double total = 0.0;
  for (const Phase &p : phases)
    total += p.seconds;
  printf("sphere octant, 8-node elements, %d divisions: %d elements, %d nodes, %d dofs, "
         "dense system of %d equations\n",
         m, elements, cd_model()->node_count, dofs, dense);
  for (const Phase &p : phases)
    printf("  %-18s %9.3f s  %5.1f %%\n", p.name, p.seconds, 100.0 * p.seconds / total);
  printf("  %-18s %9.3f s\n", "total", total);
  printf("solver log and result files in %s\n", dir.c_str());
  return ok ? 0 : 1;
}
