// Run frame of the solver programs: the run-wide file names, the quarter-point settings, the
// thread count, the start-up of the run and the processing of its commands.
#include "main/tul_run.h"

#include "base/tul_error.h"
#include "base/tul_threads.h"
#include "element/ce_geometry.h"
#include "element/itab.h"
#include "equations/gm_facade.h"
#include "equations/mm_manager.h"
#include "model/cd_bc.h"
#include "model/cd_colloc.h"
#include "model/cd_dense.h"
#include "model/cd_domain.h"
#include "model/cd_mesh.h"
#include "model/cd_nodal.h"
#include "model/cd_read.h"
#include "model/cd_results.h"
#include "model/fs_flex.h"

#include <cblas.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct RunState {
  TulNames names;
  const char *program;
};

constinit RunState g_run = {{}, "tul"};

void
join(char *dst, const char *base, const char *ending)
{
  // The base name was length-checked when it was formed, so every ending fits.
  int n = snprintf(dst, TUL_NAME_FIELD, "%s%s", base, ending);
  if (n < 0 || n >= TUL_NAME_FIELD)
    abort();
}

// A result file that cannot be written leaves the caller without results: the run fails,
// with the halt banner when errors were counted on the way.
void
require(int written)
{
  if (written)
    return;
  halt_if_errors();
  fflush(tul_output());
  exit(1);
}

int
name_length(const char *name)
{
  return static_cast<int>(strlen(name));
}

} // namespace

TulNames *
tul_names(void)
{
  return &g_run.names;
}

void
tul_set_program_name(const char *name)
{
  g_run.program = name;
}

void
quarterpoint_fractions(double detect, double place)
{
  const int on = 1;
  set_quarter_point_flag(&on, &detect, &place);
}

void
enable_quarterpoints(void)
{
  quarterpoint_fractions(0.3, 0.251);
}

void
disable_quarterpoints(void)
{
  const int off = 0;
  const double half = 0.5;
  set_quarter_point_flag(&off, &half, &half);
}

int
tul_apply_threads(const TulArgs *args)
{
  tul_set_thread_count(args->num_procs);
  const int threads = tul_thread_count();
  openblas_set_num_threads(threads);
  cd_set_assembly_threads(threads);
  return threads;
}

void
initialize_tul(void)
{
  const double zero[3] = {0.0, 0.0, 0.0};
  cd_define_omega(zero);
  init_debug();
  cd_init_properties();
  const int on = 1;
  const double detect = 0.3, place = 0.25;
  set_quarter_point_flag(&on, &detect, &place);
  cd_define_1d_integration(4);
  cd_define_omega(zero);
  cd_define_gravity(0.0);
  sys_init();
  gm_init();
  gm_mm_announcement();
  itab_define();
}

int
tul_output_names(const TulArgs *args)
{
  TulNames &n = g_run.names;
  bool linear = args->suffix == 'l' && args->element_order == 101;
  join(n.out_tul, n.in_tul, linear ? ".l.tulout" : ".q.tulout");
  join(n.out_con, n.in_tul, linear ? ".l.con" : ".q.con");
  return linear ? 1 : 0;
}

int
process_commands(const TulArgs *args)
{
  TulNames &n = g_run.names;
  FILE *out = tul_output();

  char command_file[TUL_NAME_FIELD];
  join(command_file, n.in_tul, ".tul");
  FILE *in = fopen(command_file, "r");
  if (!in) {
    fprintf(out, "File %s could not be opened\n", command_file);
    return 0;
  }
  // A deck that cannot be read to its end, or that never finishes its model, is incomplete:
  // the run stops below with the counted error.
  read_tul_file(in);
  if (!cd_deck_finished())
    mark_error_s("the command file holds no cd_finish_domain record: the model is incomplete");

  if (tul_output_names(args)) {
    fprintf(out, "Set all elements linear\n");
    all_elements_linear();
  }
  if (args->element_order == 103)
    quadratic_front_elements();

  cd_check_front_elements();
  cd_check_folded_elements();
  cd_check_front_bows();
  cd_check_front_corners();
  // Counted errors of the model stop the run before any equation is built.
  halt_if_errors();

  determine_traction_scale();

  mm_set_scratch_directory(command_file);
  if (cd_model()->mem_size_record > 0)
    set_solver_buffer_size(cd_model()->mem_size_record);
  if (args->mem_size != 0)
    set_solver_buffer_size(args->mem_size);

  // Crack flexibility sets: one per pair of coincident crack-face or crack-edge nodes.
  if (args->solution == 106)
    cd_flex_cracks(1);
  else if (args->solution == 108)
    cd_flex_cracks(2);

  if (args->compatiblity == 111) {
    fprintf(out, "Nonconforming sparse matrix\n");
    cd_sparse_part(2);
  } else {
    fprintf(out, "Conforming sparse matrix\n");
    cd_sparse_part(1);
  }
  cd_select_up_collocation();

  fprintf(out, " Threads = %d\n", tul_thread_count());
  fprintf(out, "Dense matrix\n");
  const auto assembly_start = std::chrono::steady_clock::now();
  cd_build_dense_part(0);
  cd_build_dense_tract();
  const double assembly_seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - assembly_start).count();
  fprintf(out, " Assembly time = %.3f s\n", assembly_seconds);

  if (args->solution == 106 || args->solution == 108) {
    join(n.out_flex, n.in_tul, ".q.flex");
    require(cd_factor_and_solve_all_flex(n.out_flex));
  } else if (args->solution == 107) {
    require(cd_factor_and_solve_flexloads(n.out_tul, n.out_con));
  } else if (args->solution == 104) {
    require(read_dts(n.out_tul));
    // The solution file holds true tractions and displacements: the stresses need the
    // region constants as given, not the scaled ones the assembly used.
    unscale_properties();
    require(cd_dump_nodal_stress_wrapper(n.out_con, name_length(n.out_con)));
  } else {
    const auto solve_start = std::chrono::steady_clock::now();
    if (args->it_choice != 0)
      cd_iterative_solve(args->it_choice);
    else
      cd_solve();
    fprintf(out, " Solution time = %.3f s\n",
            std::chrono::duration<double>(std::chrono::steady_clock::now() - solve_start).count());
    // Counted errors of the assembly and the solve (a failed projection among them) leave no
    // result files.
    halt_if_errors();
    // A solution that is not finite everywhere is no answer: no range table of sentinels, no
    // result files.
    if (!cd_check_finite_solution())
      halt_if_errors();
    cd_dump_dof_range();
    cd_average_nodal_u(1);
    require(cd_dump_results(n.out_tul, args->stress_output == 1 ? n.out_con : nullptr));
  }
  // An error counted after the last check still fails the run.
  halt_if_errors();
  fflush(out);
  fclose(in);
  return 1;
}
