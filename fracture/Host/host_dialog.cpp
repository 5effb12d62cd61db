// The message, end-of-program, crack-file, stress intensity option and tetrahedral mesh dialogs
// of a host without a user interface: each counted in the dialog record and answered at once.
#include "Host/host_pending.h"

#include "CrkObj/crk_threed.h"
#include "Dgb/dgb_crk.h"
#include "Dgb/dgb_csys.h"
#include "Dgb/dgb_value.h"

#include <cstdio>

int
DgbBlockingMessage(const char *const *lines, const char *const *labels)
{
  host_dialog.messages++;
  std::snprintf(host_dialog.first_line, sizeof host_dialog.first_line, "%s",
                lines && lines[0] ? lines[0] : "");
  return host_dialog.message_hook ? host_dialog.message_hook(lines, labels) : host_dialog.answer;
}

int
DgbBlockingCrkFile(DgbCrkFile *)
{
  host_dialog.crk_files++;
  return 1;
}

int
DgbBlockingCrkSIFOpt(DgbCrkOpt *opt)
{
  host_dialog.crk_sif_opts++;
  if (host_dialog.crk_sif_answer && opt)
    *opt = *host_dialog.crk_sif_answer;
  return 1;
}

int
DgbBlockingCrkMIntOpt(DgbCrkMIntOpt *)
{
  host_dialog.crk_mint_opts++;
  return 1;
}

int
DgbBlockingArbMesh(dgbArbMesh *)
{
  host_dialog.arb_meshes++;
  return 1;
}

int
DgbBlockingArbTetMesh(dgbArbTetMesh *)
{
  host_dialog.tet_factors++;
  return host_dialog.tet_cancel ? 0 : 1;
}

int
DgbBlockingEndVeldr(dgbEndVeldr *end)
{
  host_dialog.end_dialogs++;
  if (!host_dialog.end_answer)
    return 0;
  if (end) {
    end->save_file = host_dialog.end_save;
    end->ascii = host_dialog.end_ascii;
  }
  return 1;
}
