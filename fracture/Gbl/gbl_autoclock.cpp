// The clocks of the finite-element propagation loop's steps: the record of the last loop, the
// running step's clocks and the line each step prints when it ends.
#include "Gbl/gbl_autoclock.h"

#include "Utl/utl_echo.h"

#include <cstdio>
#include <string>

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
  if (!running || times.empty())
    return;
  running = false;
  const GblAutoFemTimes &t = times.back();
  std::string line = "Step " + std::to_string(t.step) + " seconds:";
  char buf[64];
  for (int c = 0; c < GblAutoFemClockCount; c++) {
    std::snprintf(buf, sizeof buf, "%s %s %.3f", c ? "," : "",
                  gbl_auto_fem_clock_name(GblAutoFemClock(c)), t.seconds[c]);
    line += buf;
  }
  utl_echo_printf("%s\n", line.c_str());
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
