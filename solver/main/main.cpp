// Entry of the solver programs: reads the command line, starts the run and processes its
// commands.
#include "base/tul_error.h"
#include "main/tul_args.h"
#include "main/tul_run.h"

#include <cstdio>

int
main(int argc, char **argv)
{
  tul_set_program_name(TUL_PROGRAM_NAME);
  TulArgs args;
  tul_default_args(&args);
  if (!parse_args(argc, argv, &args))
    return 1;
  tul_apply_threads(&args);
  initialize_tul();
  if (!process_commands(&args)) {
    fprintf(tul_output(), "Failed processing TUL command!\n");
    return 1;
  }
  return 0;
}
