// Stand-ins of services that no module of the program provides yet: the XY plot. Linked by
// headless programs (through fr_host_dialog) and by programs with the real dialogs alike
// (fr_host_pending).
#include "Host/host_pending.h"

#include <cstdio>

HostDialogRecord host_dialog = {};

void
SetupXYPlt(const char *main_title,
           const char *subtitle,
           const char *,
           const char *,
           int n,
           const float *,
           const float *y)
{
  host_dialog.plots++;
  host_dialog.plot_points = n;
  const int row = (host_dialog.plots - 1) % 4;
  for (int i = 0; y && i < n && i < 64; i++)
    host_dialog.plot_y[row][i] = y[i];
  std::snprintf(host_dialog.plot_titles[row], sizeof host_dialog.plot_titles[row], "%s",
                main_title ? main_title : "");
  std::snprintf(host_dialog.plot_title, sizeof host_dialog.plot_title, "%s",
                main_title ? main_title : "");
  std::snprintf(host_dialog.plot_subtitle, sizeof host_dialog.plot_subtitle, "%s",
                subtitle ? subtitle : "");
}
