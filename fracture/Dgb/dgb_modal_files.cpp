// Import and Export of the dialogs' parameter files: kept apart from the loop, so that dialogs
// without files do not need the file prompts.
#include "Dgb/dgb_modal.h"

#include "Gbl/gbl_vldrio.h"
#include "Utl/utl_outfile.h"

int
dgb_modal_export(const char *what, const std::function<void(FILE *)> &write)
{
  FILE *fp = nullptr;
  char name[GBL_FILE_NAME_ROOM];
  if (!gbl_getopen_outputfile(nullptr, &fp, name, 1))
    return 0;
  gbl_close_userfile(fp);
  UtlOutFile out;
  bool ok = utl_out_open(name, &out) != 0;
  if (ok) {
    write(out.fp);
    ok = utl_out_commit(&out) != 0;
  }
  if (!ok)
    dgb_modal_tell(what, name);
  return ok ? 1 : 0;
}

int
dgb_modal_import(const std::function<void(FILE *)> &read)
{
  FILE *fp = nullptr;
  char name[GBL_FILE_NAME_ROOM];
  if (!gbl_getopen_userfile(nullptr, &fp, name, 1))
    return 0;
  read(fp);
  gbl_close_userfile(fp);
  return 1;
}
