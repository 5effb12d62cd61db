// Stand-ins of services that no module of the program provides yet: the XY plot and the
// options dialog of the stress intensity factors. Linked by headless programs (through
// fr_host_dialog) and by programs with the real dialogs alike (fr_host_pending).
#include "Host/host_pending.h"

#include "Dgb/dgb_crk.h"

#include <cstdio>

HostDialogRecord host_dialog = {};

void
SetupXYPlt(const char *main_title,
           const char *subtitle,
           const char *,
           const char *,
           int n,
           const float *,
           const float *)
{
  host_dialog.plots++;
  host_dialog.plot_points = n;
  std::snprintf(host_dialog.plot_title, sizeof host_dialog.plot_title, "%s",
                main_title ? main_title : "");
  std::snprintf(host_dialog.plot_subtitle, sizeof host_dialog.plot_subtitle, "%s",
                subtitle ? subtitle : "");
}

int
DgbBlockingCrkSIFOpt(DgbCrkOpt *)
{
  host_dialog.crk_sif_opts++;
  return 1;
}
