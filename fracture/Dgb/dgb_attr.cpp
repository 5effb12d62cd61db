// Dialogs with their own button rows and the end of per-call dialogs.
#include "Dgb/dgb_attr.h"

#include <X11/StringDefs.h>

#include "Xtk/button.h"
#include "Xtk/field.h"
#include "Xtk/label.h"
#include "Xtk/xtk_host.h"

Arg dgb_readonly_args[4] = {
    {"vyxEditable", 0}, {"vyxJustify", 2}, {"vyxRelief", 2}, {"vyxInitialSize", 5}};
Arg dgb_readonly_l_args[4] = {
    {"vyxEditable", 0}, {"vyxJustify", 1}, {"vyxRelief", 0}, {"vyxInitialSize", 5}};
Arg dgb_sunken_args[2] = {{"vyxJustify", 2}, {"vyxRelief", 1}};
Arg dgb_button_args[1] = {{"vyxMargin", 5}};

Widget
dgb_make_dialog(Widget *frame,
                const char *name,
                VyxDialogItem *items,
                int num_items,
                VyxButtonItem *buttons,
                int num_buttons,
                int x,
                int y)
{
  if (!toplevel)
    return nullptr;
  *frame = XtVaCreateWidget("", vyxFrameWidgetClass, toplevel, XtNx, x, XtNy, y, nullptr);
  Arg args[6];
  Cardinal n = 0;
  XtSetArg(args[n], "vyxDialogItems", items), ++n;
  XtSetArg(args[n], "vyxDialogNumItems", num_items), ++n;
  XtSetArg(args[n], "vyxSpace", 1), ++n;
  XtSetArg(args[n], "vyxMargin", 10), ++n;
  if (buttons) {
    XtSetArg(args[n], "vyxButtonItems", buttons), ++n;
    XtSetArg(args[n], "vyxButtonNumItems", num_buttons), ++n;
  }
  return XtCreateManagedWidget(name, vyxDialogWidgetClass, *frame, args, n);
}

int
dgb_run_kept(DgbOnce &once, VyxDialogItem *items, int num_items, int x, int y, void *record)
{
  if (!record || !dgb_once(once, "DB", items, num_items, x, y))
    return 0;
  return dgb_run(once, static_cast<char *>(record));
}

int
dgb_run_per_call(VyxDialogItem *items, int num_items, int x, int y, void *record)
{
  DgbOnce once = {nullptr, nullptr};
  int result = dgb_run_kept(once, items, num_items, x, y, record);
  dgb_close_frame(once.frame);
  return result;
}

bool
dgb_filled(const char *text)
{
  return text && *text;
}

void
dgb_close_frame(Widget frame)
{
  if (!frame)
    return;
  Display *dpy = XtDisplay(frame);
  if (XtIsRealized(frame)) {
    XUnmapWindow(dpy, XtWindow(frame));
    XSync(dpy, False);
    XtAppContext app = XtWidgetToApplicationContext(frame);
    while (XtAppPending(app) & XtIMXEvent) {
      XEvent e;
      XtAppNextEvent(app, &e);
      XtDispatchEvent(&e);
    }
  }
  XtDestroyWidget(frame);
}

void
dgb_wait_flag(Widget w, const volatile int *flag, bool exclusive)
{
  Widget frame = XtParent(w);
  if (frame && XtIsRealized(frame))
    XRaiseWindow(XtDisplay(frame), XtWindow(frame));
  XtAddGrab(w, exclusive ? True : False, False);
  XtAppContext app = XtWidgetToApplicationContext(w);
  while (*flag == 0) {
    XEvent e;
    XtAppNextEvent(app, &e);
    XtDispatchEvent(&e);
  }
  XtRemoveGrab(w);
}

int
dgb_step_layer(Widget dialog, int which, int *cl, int nl)
{
  if (which == 1 && *cl > 0) {
    --*cl;
  } else if (which == 2 && *cl + 1 < nl) {
    ++*cl;
  } else {
    return 0;
  }
  VyxDialogButtonSensitivity(dialog, 1, *cl > 0);
  VyxDialogButtonSensitivity(dialog, 2, *cl < nl - 1);
  return 1;
}

void
dgb_freeze_values(Widget dialog, const VyxDialogItem *items, int num_items)
{
  for (int i = 0; i < num_items; ++i) {
    WidgetClass wc = items[i].widget_class ? *items[i].widget_class : nullptr;
    if (wc == vyxTogBoxWidgetClass || wc == vyxIntFieldWidgetClass ||
        wc == vyxFloatFieldWidgetClass || wc == vyxFieldWidgetClass)
      VyxDialogItemSensitivity(dialog, i, 0);
  }
}
