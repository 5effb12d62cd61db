#include "main/tul_run.h"

#include "base/tul_error.h"
#include "model/cd_domain.h"
#include "model/cd_mesh.h"
#include "model/cd_read.h"

#include <cstdio>
#include <cstdlib>

namespace {

struct RunState {
  TulNames names;
  const char *program;
};

constinit RunState g_run = {{}, "tul"};

// Status of a run that read its model but cannot go on: the equation system and the back ends
// are not part of this build yet.
constexpr int not_built_status = 3;

void
join(char *dst, const char *base, const char *ending)
{
  // The base name was length-checked when it was formed, so every ending fits.
  int n = snprintf(dst, TUL_NAME_FIELD, "%s%s", base, ending);
  if (n < 0 || n >= TUL_NAME_FIELD)
    abort();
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
initialize_tul(void)
{
  const double zero[3] = {0.0, 0.0, 0.0};
  cd_define_omega(zero);
  init_debug();
  cd_init_properties();
  cd_define_1d_integration(4);
  cd_define_omega(zero);
  cd_define_gravity(0.0);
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
  read_tul_file(in);

  if (tul_output_names(args)) {
    fprintf(out, "Set all elements linear\n");
    all_elements_linear();
  }
  if (args->element_order == 103)
    quadratic_front_elements();

  // Counted errors stop the run before any result file is written.
  halt_if_errors();

  fprintf(out,
          " %s: the equation system and its back end are not built yet; the model was read"
          " and finished, and %s and %s are not written\n",
          g_run.program, n.out_tul, n.out_con);
  fflush(out);
  fclose(in);
  exit(not_built_status);
}
