// The STAGS run dialog of a host without a user interface, answered as given, from a test's
// preset, or cancelled.
#include "Host/host_stags_dialog.h"

namespace {

struct HostStagsState {
  int reject;
  int calls;
  bool have_preset;
  DgbRunSTAGS preset;
};

constinit HostStagsState state = {};

} // namespace

void
host_run_stags_preset(const DgbRunSTAGS *preset)
{
  state.calls = 0;
  state.have_preset = preset != nullptr;
  if (preset)
    state.preset = *preset;
}

void
host_run_stags_accepts(int accept)
{
  state.reject = accept ? 0 : 1;
}

int
host_run_stags_calls(void)
{
  return state.calls;
}

int
DgbBlockingRunSTAGS(DgbRunSTAGS *run)
{
  state.calls++;
  if (!run || state.reject)
    return 0;
  if (state.have_preset) {
    char *name = run->file_name;
    *run = state.preset;
    run->file_name = name;
  }
  return 1;
}
