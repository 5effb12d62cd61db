// The XY plot of a host without the result windows: it shows nothing and records what it was
// handed. Linked by headless programs (through fr_host_dialog) and by test programs with the
// real dialogs but no result windows (fr_host_pending); the interactive program shows its plots.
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
