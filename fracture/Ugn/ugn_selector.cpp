// The modal selector that pops up at the pointer in the main window.
#include "Ugn/ugn_choosers.h"

#include <X11/StringDefs.h>

#include "Xtk/list.h"
#include "Xtk/xtk_host.h"

int
BlockingSelector(char **options)
{
  if (!toplevel || !XtIsRealized(toplevel))
    return 0;
  Window root, child;
  int root_x = 0, root_y = 0, win_x = 0, win_y = 0;
  unsigned mask = 0;
  XQueryPointer(XtDisplay(toplevel), XtWindow(toplevel), &root, &child, &root_x, &root_y, &win_x,
                &win_y, &mask);
  Widget select = XtVaCreateWidget("select", vyxSelectorWidgetClass, toplevel, "vyxList", options,
                                   XtNx, win_x, XtNy, win_y, nullptr);
  return XtBlockingSelector(select);
}
