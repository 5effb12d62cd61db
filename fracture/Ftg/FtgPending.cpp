// The spectrum editor and the report window of the fatigue tool, until
// they exist: each says so in a message box and changes nothing.
#include "Ftg/FtgTool.h"
#include "Ftg/ftg_ui_int.h"

namespace {

void
not_built(void)
{
  const char *lines[1] = {"not built yet"};
  ftg_acknowledge(lines, 1);
}

} // namespace

int
FtgBlockingDefSpectrum(FtgSpectrum *, char *)
{
  not_built();
  return 0;
}

void
FtgReports(Widget, XtPointer, XtPointer)
{
  not_built();
}
