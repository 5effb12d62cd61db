#include "Host/host_pending.h"

#include "Dgb/dgb_crk.h"
#include "Dgb/dgb_value.h"

#include <cstdio>

HostDialogRecord host_dialog = {};

int
DgbBlockingMessage(const char *const *lines, const char *const *)
{
  host_dialog.messages++;
  std::snprintf(host_dialog.first_line, sizeof host_dialog.first_line, "%s",
                lines && lines[0] ? lines[0] : "");
  return host_dialog.answer;
}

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

int
DgbBlockingCrkFile(DgbCrkFile *)
{
  host_dialog.crk_files++;
  return 1;
}
