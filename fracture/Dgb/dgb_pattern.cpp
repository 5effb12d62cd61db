// The dialog pattern shared by the value dialogs: made once under toplevel, loaded from the
// record, run, read back on Accept.
#include "Dgb/dgb_pattern.h"

#include <X11/StringDefs.h>

#include "Xtk/field.h"
#include "Xtk/label.h"
#include "Xtk/xtk_host.h"

Arg dgb_title_args[1] = {{"vyxJustify", 2}};
Arg dgb_label_args[1] = {{"vyxJustify", 1}};
Arg dgb_centred_label_args[1] = {{"vyxJustify", 2}};
Arg dgb_field_args[3] = {{"vyxEditable", 1}, {"vyxJustify", 1}, {"vyxInitialSize", 5}};
Arg dgb_wide_field_args[3] = {{"vyxEditable", 1}, {"vyxJustify", 1}, {"vyxInitialSize", 16}};
Arg dgb_file_field_args[3] = {{"vyxEditable", 1}, {"vyxJustify", 1}, {"vyxInitialSize", 10}};
Arg dgb_prompt_args[3] = {{"vyxJustify", 2}, {"vyxRelief", 2}, {"vyxEditable", 0}};

namespace {

extern "C" void
forget(Widget, XtPointer client, XtPointer)
{
  auto *once = static_cast<DgbOnce *>(client);
  once->frame = nullptr;
  once->dialog = nullptr;
}

} // namespace

Widget
dgb_once(DgbOnce &once, const char *name, VyxDialogItem *items, int num_items, int x, int y)
{
  if (once.dialog)
    return once.dialog;
  if (!toplevel)
    return nullptr;
  once.frame = XtVaCreateWidget("", vyxFrameWidgetClass, toplevel, XtNx, x, XtNy, y, nullptr);
  once.dialog = XtVaCreateManagedWidget(name, vyxDialogWidgetClass, once.frame, "vyxDialogItems",
                                        items, "vyxDialogNumItems", num_items, "vyxSpace", 1,
                                        "vyxMargin", 10, nullptr);
  XtAddCallback(once.frame, XtNdestroyCallback, forget, &once);
  return once.dialog;
}

int
dgb_run(DgbOnce &once, char *record)
{
  if (!once.dialog || !record)
    return 0;
  VyxDialogSetValues(once.dialog, record);
  XtManageChild(once.frame);
  int result = VyxDialogBlocking(once.dialog);
  if (result == 1)
    VyxDialogGetValues(once.dialog, record);
  XtUnmanageChild(once.frame);
  return result == 1 ? 1 : 0;
}
