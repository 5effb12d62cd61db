// The frame and loop of the dialogs with their own flag.
#include "Dgb/dgb_modal.h"

#include <X11/StringDefs.h>

#include "Dgb/dgb_Message.h"
#include "Dgb/dgb_attr.h"

// Makes a dialog on first use and keeps it in the caller's DgbOnce, which must outlive the frame
// because the destroy callback holds its address; a separate loop shows it until its flag is set.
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
  once.dialog = dgb_make_dialog(&once.frame, name, items, num_items, buttons, num_buttons, x, y);
  if (once.dialog)
    XtAddCallback(once.frame, XtNdestroyCallback, VyxDialogOnceForget, &once);
  return once.dialog;
}

int
dgb_modal_loop(Widget frame, Widget dialog, int *flag)
{
  *flag = 0;
  // The flag is cleared before this, so the answer of an earlier run cannot end the wait.
  XtManageChild(frame);
  dgb_wait_flag(dialog, flag, true);
  XtUnmanageChild(frame);
  return *flag;
}

void
dgb_modal_tell(const char *line, const char *second)
{
  // A NULL second line simply ends the list early.
  const char *lines[] = {line, second, nullptr};
  DgbBlockingMessage(lines, nullptr);
}
