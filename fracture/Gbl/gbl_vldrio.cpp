// The current model name, the default of the output prompts and the base of the analysis file
// names.
#include "Gbl/gbl_vldrio.h"

#include <cstdio>

namespace {

struct VldrioState {
  char file_name[80];
};
VldrioState io = {"vldr"};

} // namespace

char *
gbl_get_cur_file_name(void)
{
  return io.file_name;
}

void
gbl_set_cur_file_name(const char *name)
{
  if (name)
    snprintf(io.file_name, sizeof io.file_name, "%s", name);
}
