// The frame and loop of the dialogs with their own flag.
#include "Dgb/dgb_modal.h"

#include <X11/StringDefs.h>

#include "Dgb/dgb_Message.h"
#include "Xtk/label.h"
#include "Xtk/xtk_host.h"

namespace {

void
forget(Widget, XtPointer client, XtPointer)
{
  auto *once = static_cast<DgbOnce *>(client);
  once->frame = nullptr;
  once->dialog = nullptr;
}

} // namespace

Widget
dgb_modal_once(DgbOnce &once,
               const char *name,
               VyxDialogItem *items,
               int num_items,
               VyxButtonItem *buttons,
               int num_buttons,
               int x,
               int y)
{
  if (once.dialog)
    return once.dialog;
  if (!toplevel)
    return nullptr;
  once.frame = XtVaCreateWidget("", vyxFrameWidgetClass, toplevel, XtNx, x, XtNy, y, nullptr);
  once.dialog = XtVaCreateManagedWidget(name, vyxDialogWidgetClass, once.frame, "vyxDialogItems",
                                        items, "vyxDialogNumItems", num_items, "vyxButtonItems",
                                        buttons, "vyxButtonNumItems", num_buttons, "vyxSpace", 1,
                                        "vyxMargin", 10, nullptr);
  XtAddCallback(once.frame, XtNdestroyCallback, forget, &once);
  return once.dialog;
}

int
dgb_modal_loop(Widget frame, Widget dialog, int *flag)
{
  *flag = 0;
  XtManageChild(frame);
  if (XtIsRealized(frame))
    XRaiseWindow(XtDisplay(frame), XtWindow(frame));
  XtAddGrab(dialog, True, False);
  XtAppContext app = XtWidgetToApplicationContext(dialog);
  while (*flag == 0) {
    XEvent e;
    XtAppNextEvent(app, &e);
    XtDispatchEvent(&e);
  }
  XtRemoveGrab(dialog);
  XtUnmanageChild(frame);
  return *flag;
}

void
dgb_modal_tell(const char *line, const char *second)
{
  const char *lines[] = {line, second, nullptr};
  DgbBlockingMessage(lines, nullptr);
}
