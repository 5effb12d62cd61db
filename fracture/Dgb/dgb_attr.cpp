// Dialogs with their own button rows and the end of per-call dialogs.
#include "Dgb/dgb_attr.h"

#include <X11/StringDefs.h>

#include <cstdio>

#include "Xtk/button.h"
#include "Xtk/field.h"
#include "Xtk/label.h"
#include "Xtk/spreadsheet.h"
#include "Xtk/xtk_host.h"

// Supplies the common steps of the attribute dialogs: making one, waiting on it, closing it, and
// moving values between sheets and arrays. Dialogs with their own buttons are made by
// dgb_make_dialog and can wait in dgb_wait_flag for a callback to set their flag. Those with
// default buttons go through dgb_run_kept, which dgb_run_per_call wraps with a temporary DgbOnce
// and dgb_close_frame. The sheet readers build on dgb_full_rows, which decides which rows count.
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
  // Room for exactly the four fixed arguments and the two for buttons; another argument needs a
  // larger array.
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
  // On failure once.frame may still be NULL, which dgb_close_frame accepts.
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
    // Waits until the server has handled the unmapping, so that the events it causes are already
    // queued for the loop below.
    XSync(dpy, False);
    XtAppContext app = XtWidgetToApplicationContext(frame);
    // Only X events are tested for, so pending timers or other input do not keep the loop going.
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
  VyxFocusSave focus = VyxDialogTakeFocus(frame && XtIsRealized(frame) ? frame : w);
  XtAppContext app = XtWidgetToApplicationContext(w);
  // The flag has to be set by a callback run from XtDispatchEvent, hence the volatile pointer; a
  // flag already set on entry skips the loop.
  while (*flag == 0) {
    XEvent e;
    XtAppNextEvent(app, &e);
    XtDispatchEvent(&e);
  }
  XtRemoveGrab(w);
  VyxDialogGiveBackFocus(focus);
}

int
dgb_step_layer(Widget dialog, int which, int *cl, int nl)
{
  // With nl 3 and *cl 1, which 2 moves to layer 2 and turns button 2 off, as 2 < 2 fails; a
  // further step returns 0.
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
    // The table holds the address of the class variable, so it is dereferenced before comparing.
    WidgetClass wc = items[i].widget_class ? *items[i].widget_class : nullptr;
    if (wc == vyxTogBoxWidgetClass || wc == vyxIntFieldWidgetClass ||
        wc == vyxFloatFieldWidgetClass || wc == vyxFieldWidgetClass)
      VyxDialogItemSensitivity(dialog, i, 0);
  }
}

std::vector<std::vector<const char *>>
dgb_full_rows(Widget sheet, int last, int cols)
{
  std::vector<std::vector<const char *>> rows;
  int num_rows = 0, num_cols = 0;
  VyxSpreadSheetGetSize(sheet, &num_rows, &num_cols);
  if (last < 1 || last > num_rows)
    last = num_rows;
  for (int row = 1; row <= last; ++row) {
    std::vector<const char *> texts;
    for (int col = 1; col <= cols; ++col) {
      const char *t = VyxSpreadSheetGetText(sheet, row, col);
      // The first empty cell ends the row, leaving texts shorter than cols, and the size test
      // below drops it.
      if (!dgb_filled(t))
        break;
      texts.push_back(t);
    }
    if (int(texts.size()) == cols)
      rows.push_back(texts);
  }
  return rows;
}

void
dgb_put_float_pairs(Widget sheet, int n, const float *a, const float *b)
{
  for (int i = 0; i < n; ++i) {
    // Fits the longest float in "%f": sign, 39 digits, point, 6 decimals and the terminator make
    // 48.
    char text[48];
    snprintf(text, sizeof text, "%f", double(a[i]));
    VyxSpreadSheetSetText(sheet, i + 1, 1, text);
    snprintf(text, sizeof text, "%f", double(b[i]));
    VyxSpreadSheetSetText(sheet, i + 1, 2, text);
  }
}

int
dgb_take_float_pairs(Widget sheet, int last, int max, float *a, float *b)
{
  int k = 0;
  for (const auto &row : dgb_full_rows(sheet, last, 2)) {
    float x = 0.0f, y = 0.0f;
    // Rejected rows leave no gap: (1, 2), (x, 3), (4, 5) give a = {1, 4}, b = {2, 5} and the
    // result 2.
    if (k >= max || sscanf(row[0], "%f", &x) != 1 || sscanf(row[1], "%f", &y) != 1)
      continue;
    a[k] = x;
    b[k] = y;
    ++k;
  }
  return k;
}
