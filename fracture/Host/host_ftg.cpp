// The fatigue tool of a host without a display: it says so and records what it was handed.
#include "Ftg/FtgOpen.h"

#include "Host/host_pending.h"

#include <cstdio>

void
FtgLife(int avail, const SIFHist *hist)
{
  host_dialog.ftg_calls++;
  host_dialog.ftg_avail = avail;
  host_dialog.ftg_hist = hist;
  std::printf("fatigue tool not available\n");
  std::fflush(stdout);
}
