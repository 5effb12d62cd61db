// The fatigue-life tool window: its nine settings with their Configure buttons, the life
// computation behind "Fatigue Life" and the life plot with its point file.
#include "Ftg/FtgTool.h"
#include "Ftg/ftg_ui_int.h"

#include <X11/StringDefs.h>

#include "Utl/utl_mm.h"
#include "Utl/utl_outfile.h"
#include "Xtk/button.h"
#include "Xtk/dialog.h"
#include "Xtk/field.h"
#include "Xtk/label.h"
#include "Xtk/message.h"
#include "Xtk/xtk_host.h"
#include "Xtk/xyplot.h"

#include <cstdio>

// Shows the one fatigue state record in a window, runs the life computation on it and plots the
// result. ftg_open_tool brings the record up to date first, then builds or reshows the window,
// whose fields display texts held in the record. FtgComputeLife passes its outcome to an
// acknowledge box and, when a curve came out, to a blocking plot that reads its points through a
// file-wide variable. Destroy callbacks null the stored widget handles, so a null frame means that
// the window has to be built again.
FtgButtonDataRec ftg_button_data[5] = {
    {0, nullptr}, {1, nullptr}, {2, nullptr}, {3, nullptr}, {4, nullptr}};

namespace {

Arg label_args[1] = {{"vyxMargin", 5}};
Arg field_args[3] = {{"vyxEditable", 0}, {"vyxJustify", 0}, {"vyxMargin", 5}};

// Setting r takes items 3r to 3r + 2: label and Configure button on grid row 2r + 1, the field
// below them across both columns. The loads model (r = 5) has items 15, 16 and 17 on rows 11 and
// 12. The index arithmetic in build_window rests on this order.
#define FTG_ROW(r, label)                                                                          \
  {1, 2 * (r) + 1, 1, 1, label, &vyxLabelWidgetClass, 0, nullptr, label_args, 1},                  \
      {2, 2 * (r) + 1, 1, 1, "Configure", &vyxButtonWidgetClass, 0, nullptr, label_args, 1},       \
  {                                                                                                \
    1, 2 * (r) + 2, 2, 1, "", &vyxFieldWidgetClass, 0, nullptr, field_args, 3                      \
  }

VyxDialogItem life_items[27] = {
    FTG_ROW(0, "Units:"),
    FTG_ROW(1, "SIF History:"),
    FTG_ROW(2, "SIF Transfer Function:"),
    FTG_ROW(3, "Fatigue Growth Model:"),
    FTG_ROW(4, "Retardation Model:"),
    FTG_ROW(5, "Loads Model:"),
    FTG_ROW(6, "Loads Transfer Function:"),
    FTG_ROW(7, "Initial Flaw Size:"),
    FTG_ROW(8, "Thickness:"),
};

#undef FTG_ROW

// ftg_update_compute_button addresses "Fatigue Life" as button 0, so its place is fixed.
// build_window fills in the null client data of the first two; FtgCancel fetches the record
// itself.
VyxButtonItem life_buttons[3] = {
    {"Fatigue Life", FtgComputeLife, nullptr},
    {"Reports", FtgReports, nullptr},
    {"Cancel", FtgCancel, nullptr},
};

// Follows the row order of life_items, as do fields and texts in build_window: a new setting needs
// the same index in all four tables.
XtCallbackProc const configure[9] = {FtgConfigUnits,  FtgConfigHistory, FtgConfigSIFTrans,
                                     FtgConfigGrowth, FtgConfigRetard,  FtgConfigLoads,
                                     FtgConfigTrans,  FtgConfigFlaw,    FtgConfigThick};

// Every widget handle of the record goes with the window.
extern "C" void
forget_window(Widget, XtPointer client, XtPointer)
{
  // The null frame makes ftg_open_tool build a new window and the null fields make ftg_show skip
  // them; the settings themselves stay in the record.
  FtgData d = static_cast<FtgData>(client);
  d->frame = d->db = nullptr;
  d->units_widget = d->hist_widget = d->hist_trans_widget = d->growth_widget = nullptr;
  d->retard_widget = d->loads_widget = d->trans_widget = d->flaw_widget = nullptr;
  d->thick_widget = nullptr;
}

void
build_window(FtgData d)
{
  life_buttons[0].client_data = reinterpret_cast<char *>(d);
  life_buttons[1].client_data = reinterpret_cast<char *>(d);
  Widget frame = XtVaCreateWidget("", vyxFrameWidgetClass, toplevel, XtNx, 150, XtNy, 50, nullptr);
  Widget db =
      XtVaCreateManagedWidget("ftgLife", vyxDialogWidgetClass, frame, "vyxDialogItems", life_items,
                              "vyxDialogNumItems", 27, "vyxButtonItems", life_buttons,
                              "vyxButtonNumItems", 3, "vyxSpace", 10, "vyxMargin", 10, nullptr);
  d->frame = frame;
  d->db = db;
  XtAddCallback(frame, XtNdestroyCallback, forget_window, d);
  // For the thickness, k = 8, the button is item 25 and the field item 26, the last of the 27.
  for (int k = 0; k < 9; k++)
    XtAddCallback(VyxDialogGetItemWidget(db, 3 * k + 1), XtNcallback, configure[k], d);
  FtgWidget *fields[9] = {&d->units_widget,  &d->hist_widget,   &d->hist_trans_widget,
                          &d->growth_widget, &d->retard_widget, &d->loads_widget,
                          &d->trans_widget,  &d->flaw_widget,   &d->thick_widget};
  const char *texts[9] = {d->units_print,  d->hist_print,   d->hist_trans_print,
                          d->growth_print, d->retard_print, d->loads_print,
                          d->trans_print,  d->flaw_print,   d->thick_print};
  for (int k = 0; k < 9; k++) {
    *fields[k] = VyxDialogGetItemWidget(db, 3 * k + 2);
    ftg_show(*fields[k], texts[k]);
  }
}

// The life plot's points, for its "File" button.
struct PlotState {
  Widget db;
  int num;
  // Borrowed from the caller of FtgBlockingXYPlot, which does not get control back until the plot
  // is closed.
  const float *x, *y;
};
PlotState plot = {};

void
write_points(const char *name)
{
  UtlOutFile out;
  if (!name || !name[0] || !utl_out_open(name, &out))
    return;
  for (int i = 0; i < plot.num; i++)
    std::fprintf(out.fp, "%g\t%g\n", double(plot.x[i]), double(plot.y[i]));
  utl_out_commit(&out);
}

} // namespace

void
ftg_show(FtgWidget field, const char *text)
{
  if (field)
    VyxFieldSetText(static_cast<Widget>(field), text);
}

void
ftg_update_compute_button(FtgData d)
{
  // Nothing watches the record, so code that changes the history source, growth law or loads model
  // has to call this afterwards.
  if (d && d->db)
    VyxDialogButtonSensitivity(static_cast<Widget>(d->db), 0, FtgValidData(d));
}

void
ftg_place_at_pointer(Widget frame)
{
  if (!frame || !toplevel || !XtIsRealized(toplevel))
    return;
  Window root, child;
  int rx, ry, wx, wy;
  unsigned mask;
  // wx and wy are relative to toplevel, unlike rx and ry: a pointer at (300, 200) puts the frame
  // at (280, 180). The call gives False when the pointer is on another screen, and the frame then
  // keeps its position.
  if (XQueryPointer(XtDisplay(toplevel), XtWindow(toplevel), &root, &child, &rx, &ry, &wx, &wy,
                    &mask))
    XtVaSetValues(frame, XtNx, Position(wx - 20), XtNy, Position(wy - 20), nullptr);
}

namespace {

// Addresses of the caller's handle variables for the destroy callback; the variables must outlive
// the frame.
struct FramePair {
  Widget *frame, *db;
};

extern "C" void
forget_frame(Widget, XtPointer client, XtPointer)
{
  auto *p = static_cast<FramePair *>(client);
  *p->frame = nullptr;
  if (p->db)
    *p->db = nullptr;
  utl_free(p);
}

} // namespace

// Leaves the frame unmanaged, so that the caller can fill it before showing it. *db is not set
// here, merely nulled when the frame is destroyed, and db may be null.
Widget
ftg_make_frame(Widget *frame, Widget *db, int x, int y)
{
  if (!toplevel)
    return nullptr;
  *frame = XtVaCreateWidget("", vyxFrameWidgetClass, toplevel, XtNx, x, XtNy, y, nullptr);
  auto *pair = static_cast<FramePair *>(utl_malloc(sizeof(FramePair)));
  pair->frame = frame;
  pair->db = db;
  XtAddCallback(*frame, XtNdestroyCallback, forget_frame, pair);
  return *frame;
}

void
ftg_acknowledge(const char *const *lines, int n)
{
  if (!toplevel || n < 1)
    return;
  // Seven lines and the closing null fit: with n = 9 the last two lines are dropped.
  const char *text[8];
  int k = 0;
  for (; k < n && k < 7; k++)
    text[k] = lines[k];
  text[k] = nullptr;
  VyxBlockingAcknowledge(text, toplevel);
}

void
ftg_open_tool(int sif_hist_avail, int n, const float *a, const float *K)
{
  FtgData d = ftg_global_data();
  d->current_data_avail = sif_hist_avail;
  // The defaults create the transfer records and the texts that build_window shows, so they come
  // first. They are skipped until FtgLifeReset, which lets a reopened window keep the user's
  // settings.
  if (!FtgLifeStarted()) {
    FtgLifeDefaults(d);
    FtgLifeSetStarted(1);
  }
  if (sif_hist_avail == 1)
    FtgLifeTakeModelHistory(d, n, a, K);
  if (!d->frame) {
    if (!toplevel)
      return;
    build_window(d);
  }
  ftg_update_compute_button(d);
  // Taking the model history can rename a file history, and a window built earlier still shows the
  // old text.
  ftg_show(d->hist_widget, d->hist_print);
  Widget frame = static_cast<Widget>(d->frame);
  XtManageChild(frame);
  if (XtIsRealized(frame))
    XRaiseWindow(XtDisplay(frame), XtWindow(frame));
}

void
FtgCancel(Widget, XtPointer, XtPointer)
{
  FtgData d = ftg_global_data();
  if (d->frame)
    XtUnmanageChild(static_cast<Widget>(d->frame));
}

void
FtgComputeLife(Widget, XtPointer client_data, XtPointer)
{
  FtgData d = static_cast<FtgData>(client_data);
  FtgLifeOutcome out;
  FtgLifeCompute(d, &out);
  if (out.num_lines > 0) {
    const char *lines[6];
    for (int i = 0; i < out.num_lines; i++)
      lines[i] = out.lines[i];
    ftg_acknowledge(lines, out.num_lines);
  }
  // Without plot the stored curve is that of an earlier run, if there is one, and is not shown as
  // this result.
  if (!out.plot)
    return;
  int n;
  float *cycles, *length;
  FtgGetLifeData(&n, &cycles, &length);
  FtgBlockingXYPlot(n, cycles, length, "cycles", "length");
}

int
FtgBlockingXYPlot(int num, float *x_vals, float *y_vals, const char *x_lab, const char *y_lab)
{
  if (!toplevel || num < 0 || (num > 0 && (!x_vals || !y_vals)))
    return 0;
  static VyxButtonItem buttons[2] = {{"File", XYPlotButton, reinterpret_cast<char *>(1)},
                                     {"Dismiss", XYPlotButton, reinterpret_cast<char *>(0)}};
  Arg xy_args[8] = {{"vyxXLabel", XtArgVal(x_lab)},
                    {"vyxYLabel", XtArgVal(y_lab)},
                    {"vyxXValues", XtArgVal(x_vals)},
                    {"vyxYValues", XtArgVal(y_vals)},
                    {"vyxXYNumPoints", num},
                    {XtNwidth, 500},
                    {XtNheight, 450},
                    {"vyxDoubles", 0}};
  VyxDialogItem item[1] = {{1, 1, 1, 1, "", &vyxXYWidgetClass, 0, nullptr, xy_args, 8}};
  Widget frame = XtVaCreateWidget("", vyxFrameWidgetClass, toplevel, XtNx, 50, XtNy, 50, nullptr);
  Widget db = XtVaCreateManagedWidget(
      "ftgXYPlot", vyxDialogWidgetClass, frame, "vyxDialogItems", item, "vyxDialogNumItems", 1,
      "vyxButtonItems", buttons, "vyxButtonNumItems", 2, "vyxSpace", 10, "vyxMargin", 10, nullptr);
  // Put back after the dialog closes, so that a plot opened while another is up leaves the outer
  // one its own dialog and points.
  const PlotState outer = plot;
  plot = PlotState{db, num, x_vals, y_vals};
  XtManageChild(frame);
  VyxDialogBlocking(db);
  plot = outer;
  XtDestroyWidget(frame);
  return 1;
}

void
XYPlotButton(Widget, XtPointer client_data, XtPointer)
{
  if (!plot.db)
    return;
  if (client_data) {
    write_points(BlockingFileBoxOutput("", ""));
    return;
  }
  VyxDialogBlockingReturn(plot.db, 1);
}
