// The clocks of the finite-element propagation loop's steps: the record of the last loop and
// the running step's clocks.
#include "Gbl/gbl_autoclock.h"

namespace {

// The clocks of the last loop's steps; `running` while a step is under way.
std::vector<GblAutoFemTimes> times;
bool running = false;

} // namespace

const char *
gbl_auto_fem_clock_name(GblAutoFemClock c)
{
  static const char *const names[GblAutoFemClockCount] = {
      "assembly", "files", "analysis", "import", "M-integral", "growth", "remesh"};
  return c >= 0 && c < GblAutoFemClockCount ? names[c] : "";
}

const std::vector<GblAutoFemTimes> &
gbl_auto_fem_times(void)
{
  return times;
}

void
gbl_auto_fem_times_clear(void)
{
  times.clear();
  running = false;
}

void
gbl_auto_fem_step_begin(int step)
{
  times.push_back(GblAutoFemTimes{step, {}});
  running = true;
}

void
gbl_auto_fem_step_end(void)
{
  running = false;
}

void
gbl_auto_fem_clock_add(GblAutoFemClock c, double seconds)
{
  if (!running || times.empty() || c < 0 || c >= GblAutoFemClockCount)
    return;
  GblAutoFemTimes &t = times.back();
  t.seconds[c] += seconds;
  // The interaction integral runs inside the growth stage, whose clock keeps the rest.
  if (c == GblAutoFemMIntegral)
    t.seconds[GblAutoFemGrowth] -= seconds;
}
