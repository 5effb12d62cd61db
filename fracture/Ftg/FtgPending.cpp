// The report window of the fatigue tool, until it exists: it says so in a
// message box and changes nothing.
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

void
FtgReports(Widget, XtPointer, XtPointer)
{
  not_built();
}
