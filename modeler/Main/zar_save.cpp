// Saving a model as a script or a binary file, replacing the old file only after a complete
// write.
#include "Main/zar_save.h"

#include "Main/zar_xdr.h"

#include "Odcp/odc_object.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_outfile.h"

// Saves by handing a stream to a writer: zar_save_file opens a UtlOutFile, lets the writer fill
// it, and commits or aborts it by the writer's result. The script writer tests the stream once,
// after the whole script, because ferror stays set after an earlier failed write.
int
zar_write_script(OdcObject model, FILE *fd)
{
  OdcSendMsg(model, "script", OdcPtrToArg(fd), 0, 0, 0, 0, 0);
  return std::ferror(fd) == 0 ? 1 : 0;
}

int
zar_write_xdr(OdcObject model, FILE *fd)
{
  return zar_xdr_output(model, fd);
}

int
zar_save_file(OdcObject model, const char *path, ZarModelWriter write, const char *open_failure)
{
  UtlOutFile out;
  if (!path || !write || !utl_out_open(path, &out)) {
    std::printf(open_failure, path ? path : "");
    std::printf("\n");
    return 0;
  }
  // A writer's 0 must end in the abort, since the commit is what replaces the old file.
  if (!write(model, out.fp)) {
    utl_out_abort(&out);
    utl_echo_printf("The file %s was not written: the old file is kept\n", path);
    return 0;
  }
  if (!utl_out_commit(&out)) {
    utl_echo_printf("The file %s could not be completed: the old file is kept\n", path);
    return 0;
  }
  return 1;
}

int
zar_save_model(OdcObject model, const char *path, ZarModelWriter write)
{
  return zar_save_file(model, path, write, "Could not open the model file %s");
}
