// Choosing one entry of a list: made at each call, ended by a double click or "Cancel".
#include <X11/StringDefs.h>

#include "Dgb/dgb_pattern.h"
#include "Dgb/dgb_value.h"
#include "Xtk/label.h"
#include "Xtk/scrollbox.h"
#include "Xtk/xtk_host.h"

namespace {

// Builds a modal dialog holding a title and a scrolling list, runs its own event loop until a
// callback sets the shared flag, then destroys the widgets. The callbacks reach the loop through
// st alone, so one list can be open at a time.
Arg title_args[] = {{"vyxJustify", 2}, {"vyxEditable", 0}};
Arg scroll_args[] = {{"vyxHasButtons", 0}, {"vyxHasEntry", 0}};

VyxDialogItem items[] = {
    {1, 1, 3, 1, "", &vyxLabelWidgetClass, 0, nullptr, title_args, 2},
    {1, 2, 4, 8, "", &vyxScrollboxWidgetClass, 0, nullptr, scroll_args, 2},
};

struct {
  int pick;
  int flag; // 0 while open, 1 chosen, -1 cancelled
} st;

extern "C" void
chosen(Widget, XtPointer, XtPointer call)
{
  auto *r = static_cast<VyxScrollboxCallbackRec *>(call);
  // Without a valid entry the flag stays 0 and the loop goes on waiting.
  if (!r || r->list_position < 0)
    return;
  st.pick = r->list_position;
  st.flag = 1;
}

extern "C" void
cancelled(Widget, XtPointer, XtPointer)
{
  st.pick = 0;
  st.flag = -1;
}

VyxButtonItem buttons[] = {{"Cancel", cancelled, nullptr}};

} // namespace

int
DgbBlockingList(dgbList *list)
{
  if (!list || !toplevel)
    return 0;
  Widget frame = XtVaCreateWidget("", vyxFrameWidgetClass, toplevel, XtNx, 150, XtNy, 250, nullptr);
  Widget dialog = XtVaCreateManagedWidget(
      "BCshow", vyxDialogWidgetClass, frame, "vyxDialogItems", items, "vyxDialogNumItems", 2,
      "vyxButtonItems", buttons, "vyxButtonNumItems", 1, "vyxSpace", 1, "vyxMargin", 10, nullptr);
  VyxLabelSetText(VyxDialogGetItemWidget(dialog, 0), list->title);
  Widget scroll = VyxDialogGetItemWidget(dialog, 1);
  XtAddCallback(scroll, XtNcallback, chosen, nullptr);
  static const char *no_entries[] = {nullptr};
  XtVaSetValues(scroll, "vyxList", list->items ? list->items : no_entries, nullptr);
  VyxDialogButtonSensitivity(dialog, 0, 1);

  // Has to be reset before the loop, or the previous call's answer would end it at once.
  st.flag = 0;
  XtManageChild(frame);
  Display *dpy = XtDisplay(frame);
  XRaiseWindow(dpy, XtWindow(frame));
  XtAddGrab(dialog, True, False);
  XtAppContext app = XtWidgetToApplicationContext(dialog);
  while (st.flag == 0) {
    XEvent e;
    XtAppNextEvent(app, &e);
    XtDispatchEvent(&e);
  }
  XtRemoveGrab(dialog);
  // Drawn away before the caller goes on.
  XUnmapWindow(dpy, XtWindow(frame));
  // Makes the server process the unmap, so that the events it causes can be handled below without
  // waiting for new ones.
  XSync(dpy, False);
  while (XtAppPending(app) & XtIMXEvent) {
    XEvent e;
    XtAppNextEvent(app, &e);
    XtDispatchEvent(&e);
  }
  XtDestroyWidget(frame);
  // After a cancel the caller's pick is left as it was.
  if (st.flag != 1)
    return 0;
  list->pick = st.pick;
  return 1;
}
