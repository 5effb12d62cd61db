// The fatigue tool's reports: the dialog choosing the kinds of the two panels, the chooser of a
// panel's kind, and the one-page report with its legend and information block, which the
// page's own "Hardcopy" writes as PostScript.
#include "Ftg/FtgReports.h"

#include <X11/StringDefs.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "Ftg/FtgPredict.h"
#include "Ftg/FtgTool.h"
#include "Ftg/ftg_ui_int.h"
#include "Xtk/button.h"
#include "Xtk/diagram.h"
#include "Xtk/dialog.h"
#include "Xtk/field.h"
#include "Xtk/label.h"
#include "Xtk/pasteup.h"
#include "Xtk/scrollbox.h"
#include "Xtk/xtk_host.h"
#include "Xtk/xyplot.h"

namespace {

// Lets the user give each of two panels a report kind, then lays out one page from those choices.
// A kind is a row index into the table below, whose rows hold a test for available data and the
// function that draws the panel; the template makes a plain function pointer of the test for one
// kind. Dialog, chooser and page share rpts_data, which FtgReports sets up on opening. FtgReports
// blocks while the button handlers run, and the handler builds the page when it gets the value 1.
template <int K>
int
offered(FtgData d)
{
  return ftg_rpt_available(d, K);
}

} // namespace

// The number in offered must equal the row's index, as both stand for the kind. The second field
// reaches the drawing function as param, where 1 asks for transferred data. The print names must
// differ, because the chooser finds a kind again by comparing them.
const RptTableRec reports_table[FTG_RPT_KINDS] = {
    {"input delta K vs. length", 0, offered<0>, FtgKvsARpt},
    {"transfered delta K vs. length", 1, offered<1>, FtgKvsARpt},
    {"da/dN vs. delta K", 0, offered<2>, FtgdadNRpt},
    {"raw load history", 0, offered<3>, FtgLoadRpt},
    {"transfered load history", 1, offered<4>, FtgLoadRpt},
    {"predicted fatigue life", 0, offered<5>, FtgLifeRpt}};

namespace {

// A kind of -1 means that the panel has none. The choices stay here after the dialog closes, until
// FtgReports opens it again and resets them.
FtgRptsData rpts_data = {nullptr, nullptr, -1, -1, nullptr};
// FtgReports hides the frame at the end and does not destroy it, so a later opening finds these
// set and skips the building.
Widget rpts_frame = nullptr, rpts_db = nullptr;
// Set while the chooser of FtgSelectReportPanel is up, and null again once it has been destroyed.
Widget sel_frame = nullptr, sel_scroll = nullptr;

const char *const kUnspecified = "(unspecified)";

// ---- The legend's resources ----

struct RptResources {
  // Xt fills the members through the offsets in rpt_resources, so a new member also needs an entry
  // there.
  char *prog_name;
  char *prog_version;
  char *prog_vendor1;
  char *prog_vendor2;
  char *date;
  XFontStruct *name_font;
  XFontStruct *font;
  XFontStruct *info_font;
};
typedef RptResources *RptResourcePtr;

#define RPT(member) XtOffsetOf(RptResources, member)
// An entry gives the name, class, type, size and place of a member, then its default as a string.
// Xt converts the font patterns to XFontStruct pointers, and a user's resource settings take
// precedence over these defaults.
XtResource rpt_resources[] = {
    {(char *)"rptProgName", (char *)"RptProgName", XtRString, sizeof(char *), RPT(prog_name),
     XtRString, (XtPointer) "VELDRIX"},
    {(char *)"rptProgVersion", (char *)"RptProgVersion", XtRString, sizeof(char *),
     RPT(prog_version), XtRString, (XtPointer) "Version 2.0"},
    {(char *)"rptProgVendor1", (char *)"RptProgVendor1", XtRString, sizeof(char *),
     RPT(prog_vendor1), XtRString, (XtPointer) "Fracture analysis workbench"},
    {(char *)"rptProgVendor2", (char *)"RptProgVendor2", XtRString, sizeof(char *),
     RPT(prog_vendor2), XtRString, (XtPointer) ""},
    {(char *)"rptDate", (char *)"RptDate", XtRString, sizeof(char *), RPT(date), XtRString,
     (XtPointer) ""},
    {(char *)"rptNameFont", (char *)"RptNameFont", XtRFontStruct, sizeof(XFontStruct *),
     RPT(name_font), XtRString, (XtPointer) "*times-bold-r-*-140*"},
    {(char *)"rptFont", (char *)"RptFont", XtRFontStruct, sizeof(XFontStruct *), RPT(font),
     XtRString, (XtPointer) "*times-medium-r-*-120*"},
    {(char *)"rptInfoFont", (char *)"RptInfoFont", XtRFontStruct, sizeof(XFontStruct *),
     RPT(info_font), XtRString, (XtPointer) "*times-medium-r-*-100*"},
};
#undef RPT

RptResources rpt_res;
// Keeps later calls from reading the resources again and from adding a second destroy callback to
// the same toplevel.
bool rpt_res_read = false;

// The fonts belong to the display of toplevel: they are read again for a new one.
extern "C" void
forget_rpt_resources(Widget, XtPointer, XtPointer)
{
  rpt_res = RptResources{};
  rpt_res_read = false;
}

RptResourcePtr
VyxGetRptResources(void)
{
  // Without a toplevel the record is answered as it is, with null texts and fonts, and the next
  // call tries again.
  if (!rpt_res_read && toplevel) {
    XtGetApplicationResources(toplevel, &rpt_res, rpt_resources, XtNumber(rpt_resources), nullptr,
                              0);
    XtAddCallback(toplevel, XtNdestroyCallback, forget_rpt_resources, nullptr);
    rpt_res_read = true;
  }
  return &rpt_res;
}

// ---- Panel contents ----

// A label of the page in cells (x, y, width, height) of its paste-up; justify 2 centres it.
Widget
text_at(Widget parent,
        const char *text,
        int x,
        int y,
        int width,
        int height,
        int justify,
        XFontStruct *font)
{
  Arg a[10];
  int n = 0;
  // XtSetArg is a macro that uses its first argument twice, so n has to be raised outside it.
  XtSetArg(a[n], "vyxFormX", x), n++;
  XtSetArg(a[n], "vyxFormY", y), n++;
  XtSetArg(a[n], "vyxFormWidth", width), n++;
  XtSetArg(a[n], "vyxFormHeight", height), n++;
  XtSetArg(a[n], "vyxMargin", 0), n++;
  XtSetArg(a[n], "vyxJustify", justify), n++;
  XtSetArg(a[n], "vyxText", text), n++;
  // With a null font the argument is left out and the label keeps its own default.
  if (font)
    XtSetArg(a[n], "vyxFont", font), n++;
  return XtCreateManagedWidget("", vyxLabelWidgetClass, parent, a, Cardinal(n));
}

XFontStruct *
report_font(void)
{
  return VyxGetRptResources()->font;
}

void
title_lines(Widget panel, int width, const char *title, const char *second)
{
  // The two lines take rows 2 to 6 and 7 to 11, which leaves row 12 as the first one free for a
  // plot.
  text_at(panel, title, 0, 2, width, 5, 2, report_font());
  text_at(panel, second, 0, 7, width, 5, 2, report_font());
}

void
notice(Widget panel, int width, int height, const char *text)
{
  text_at(panel, text, 0, height / 2, width, 10, 2, report_font());
}

// The defaults describe one curve of floats on linear axes, and callers set what differs. x and y
// are untyped because they may point to floats or doubles; doubles must say which, for both arrays
// alike. num counts the points of all curves together.
struct PlotSpec {
  const char *xlabel = "";
  const char *ylabel = "";
  const void *x = nullptr;
  const void *y = nullptr;
  int num = 0;
  int doubles = 0;
  int log = 0;
  int num_curves = 1;
  // The number of points of each curve in turn; it may stay null for a single curve.
  int *counts = nullptr;
};

// The panel's plot from cell row y to the bottom; the plot keeps copies of the points.
Widget
plot_at(Widget panel, int y, int width, int height, const PlotSpec &s)
{
  Arg a[16];
  int n = 0;
  XtSetArg(a[n], "vyxFormX", 0), n++;
  XtSetArg(a[n], "vyxFormY", y), n++;
  XtSetArg(a[n], "vyxFormWidth", width), n++;
  // The plot takes the rest of the panel: from row 12 of 100 it is 88 rows high.
  XtSetArg(a[n], "vyxFormHeight", height - y), n++;
  XtSetArg(a[n], "vyxXLabel", s.xlabel), n++;
  XtSetArg(a[n], "vyxYLabel", s.ylabel), n++;
  XtSetArg(a[n], "vyxXValues", s.x), n++;
  XtSetArg(a[n], "vyxYValues", s.y), n++;
  XtSetArg(a[n], "vyxXYNumPoints", s.num), n++;
  XtSetArg(a[n], "vyxDoubles", s.doubles), n++;
  XtSetArg(a[n], "vyxLogX", s.log), n++;
  XtSetArg(a[n], "vyxLogY", s.log), n++;
  XtSetArg(a[n], "vyxNumCurves", s.num_curves), n++;
  if (s.counts)
    XtSetArg(a[n], "vyxCurvePts", s.counts), n++;
  return XtCreateManagedWidget("plot", vyxXYWidgetClass, panel, a, Cardinal(n));
}

// Axis texts of the report by unit code: crack length, K, K range, growth rate.
const char *const axis_texts[4][4] = {
    {"Crack Length (in)", "Stress Intensity Factor (ksi*sqrt(in))",
     "Stress Intensity Factor Range (ksi*sqrt(in))", "Crack Growth Rate (in/cycle)"},
    {"Crack Length (in)", "Stress Intensity Factor (psi*sqrt(in))",
     "Stress Intensity Factor Range (psi*sqrt(in))", "Crack Growth Rate (in/cycle)"},
    {"Crack Length (mm)", "Stress Intensity Factor (MPa*sqrt(mm))",
     "Stress Intensity Factor Range (MPa*sqrt(mm))", "Crack Gowth Rate (mm/cycle)"},
    {"Crack Length (m)", "Stress Intensity Factor (MPa*sqrt(m))",
     "Stress Intensity Factor Range(MPa*sqrt(m))", "Crack Growth Rate (m/cycle)"}};

const char *
axis_text(FtgData d, int column)
{
  // A null record or an unknown unit code falls back to row 0, which keeps the index inside the
  // table.
  const int u = d && d->units >= 0 && d->units < 4 ? d->units : 0;
  return axis_texts[u][column];
}

const char *
history_file(FtgData d)
{
  return d && d->file_data ? d->file_data->file : "";
}

// ---- Legend and information ----

void
VyxFillLegend(Widget legend, int width)
{
  RptResourcePtr r = VyxGetRptResources();
  // The five texts take rows 1 to 7, 8 to 12, 13 to 17, 18 to 22 and 23 to 27 of the 28-row
  // legend. A taller text means moving those below it, and there is no spare row at the end.
  text_at(legend, r->prog_name, 0, 1, width, 7, 2, r->name_font);
  text_at(legend, r->prog_version, 0, 8, width, 5, 2, r->font);
  text_at(legend, r->prog_vendor1, 0, 13, width, 5, 2, r->font);
  text_at(legend, r->prog_vendor2, 0, 18, width, 5, 2, r->font);
  static char date[40];
  const std::time_t now = std::time(nullptr);
  std::tm day{};
  localtime_r(&now, &day);
  // ftg_rpt_date gets the rptDate resource along with today's local date and writes the text to
  // show into date.
  ftg_rpt_date(r->date, &day, date, sizeof date);
  text_at(legend, date, 0, 23, width, 5, 2, r->font);
}

void
VyxFillInfo(Widget info, FtgData d, int width, int)
{
  RptResourcePtr r = VyxGetRptResources();
  struct Row {
    const char *caption;
    const char *text;
  };
  // The captions are used as printf formats, so each must hold exactly one %s. d is read without a
  // test; FtgCreateReport has already ruled out null.
  const Row rows[8] = {{"File name:  %s", d->hist_print},
                       {"Units:  %s", d->units_print},
                       {"SIF tranfer function:  %s", d->hist_trans_print},
                       {"Growth model:  %s", d->growth_print},
                       {"Retardation model:  %s", d->retard_print},
                       {"Initial flaw size:  %s", d->flaw_print},
                       {"Loads model:  %s", d->loads_print},
                       {"Loads transfer function:  %s", d->trans_print}};
  for (int k = 0; k < 8; k++) {
    char line[200];
    std::snprintf(line, sizeof line, rows[k].caption, rows[k].text);
    // The entries fill two columns row by row: with a width of 119, k = 5 goes to x = 59 and y =
    // 8. The last pair takes rows 12 to 14, right above the remark fields that begin at row 15.
    text_at(info, line, (k % 2) * (width / 2), 4 * (k / 2), width / 2, 3, 0, r->info_font);
  }
  // Two lines for the user's remarks before printing.
  for (int y : {15, 21})
    XtVaCreateManagedWidget("", vyxFieldWidgetClass, info, "vyxFormX", 1, "vyxFormY", y,
                            "vyxFormWidth", width - 1, "vyxFormHeight", 5, "vyxJustify", 2,
                            "vyxFacetWidth", 0, "vyxMargin", 0, "vyxEditable", True, "vyxFont",
                            r->font, "vyxText", "", nullptr);
}

// ---- The dialog ----

void
show_choice(Widget field, int kind)
{
  // The field is null once the dialog has been destroyed, and nothing is shown then. A negative
  // kind shows the unspecified text.
  if (field)
    VyxFieldSetText(field, kind >= 0 ? reports_table[kind].print_name : kUnspecified);
}

void
build_dialog(void)
{
  if (!ftg_make_frame(&rpts_frame, &rpts_db, 200, 300))
    return;
  // Static storage keeps the addresses placed in the item table valid after this function returns.
  // The heights follow the page, with y upward: the legend strip is 28 of 228 rows, or 0.1228, and
  // panel 2 ends at 128 / 228 = 0.5614.
  static VyxVector lines[4] = {{0.1136f, 0.0f, 0.8864f, 0.0f},
                               {0.1136f, 0.1228f, 0.8864f, 0.1228f},
                               {0.1136f, 0.5614f, 0.8864f, 0.5614f},
                               {0.311f, 0.0f, 0.311f, 0.1228f}};
  // The outline of the page: its four sides.
  static VyxVector sketch[7] = {lines[0],
                                {0.8864f, 0.0f, 0.8864f, 1.0f},
                                {0.8864f, 1.0f, 0.1136f, 1.0f},
                                {0.1136f, 1.0f, 0.1136f, 0.0f},
                                lines[1],
                                lines[2],
                                lines[3]};
  // The texts stand at half height of their panels: (0.5614 + 1) / 2 = 0.7807 and (0.1228 +
  // 0.5614) / 2 = 0.3421.
  static VyxString texts[2] = {{0.5f, 0.7807f, const_cast<char *>("panel 1"), 0},
                               {0.5f, 0.3421f, const_cast<char *>("panel 2"), 0}};
  static VyxScaleRec scale = {0.05f, 1.05f, -0.05f, 1.05f};
  static Arg diagram_args[5] = {{"vyxScale", XtArgVal(&scale)},
                                {"vyxVectorList", XtArgVal(sketch)},
                                {"vyxNumVectors", 7},
                                {"vyxStringList", XtArgVal(texts)},
                                {"vyxNumStrings", 2}};
  static Arg margin5[1] = {{"vyxMargin", 5}};
  static Arg display_field[3] = {{"vyxJustify", 0}, {"vyxMargin", 5}, {"vyxEditable", False}};
  // The order matters, because the calls below fetch the widgets by index: 2 and 5 are the
  // Configure buttons, 3 and 6 the fields for the chosen kinds. The last number of an item is the
  // length of its argument array and must change with it.
  static VyxDialogItem items[7] = {
      {1, 1, 2, 4, "", &vyxDiagramWidgetClass, 0, nullptr, diagram_args, 5},
      {3, 1, 1, 1, "Panel 1:", &vyxLabelWidgetClass, 0, nullptr, margin5, 1},
      {5, 1, 1, 1, "Configure", &vyxButtonWidgetClass, 0, nullptr, margin5, 1},
      {3, 2, 3, 1, "", &vyxFieldWidgetClass, 0, nullptr, display_field, 3},
      {3, 3, 1, 1, "Panel 2:", &vyxLabelWidgetClass, 0, nullptr, margin5, 1},
      {5, 3, 1, 1, "Configure", &vyxButtonWidgetClass, 0, nullptr, margin5, 1},
      {3, 4, 3, 1, "", &vyxFieldWidgetClass, 0, nullptr, display_field, 3}};
  rpts_db =
      XtVaCreateManagedWidget("reports", vyxDialogWidgetClass, rpts_frame, "vyxDialogItems", items,
                              "vyxDialogNumItems", 7, "vyxSpace", 10, "vyxMargin", 10, nullptr);
  XtAddCallback(rpts_db, XtNcallback, FtgReportsButtonHandler, nullptr);
  // The panel number itself travels in the client data pointer, and FtgSelectReportPanel casts it
  // back.
  XtAddCallback(VyxDialogGetItemWidget(rpts_db, 2), XtNcallback, FtgSelectReportPanel,
                reinterpret_cast<XtPointer>(1));
  XtAddCallback(VyxDialogGetItemWidget(rpts_db, 5), XtNcallback, FtgSelectReportPanel,
                reinterpret_cast<XtPointer>(2));
  rpts_data.panel1_desc = VyxDialogGetItemWidget(rpts_db, 3);
  rpts_data.panel2_desc = VyxDialogGetItemWidget(rpts_db, 6);
}

extern "C" void
forget_panels(Widget, XtPointer, XtPointer)
{
  // The fields go with the frame; with null here show_choice skips them instead of using dead
  // widgets.
  rpts_data.panel1_desc = rpts_data.panel2_desc = nullptr;
}

} // namespace

FtgRptsData *
ftg_rpts_data(void)
{
  return &rpts_data;
}

void
FtgReports(Widget, XtPointer client_data, XtPointer)
{
  // Stored before the dialog opens, because the chooser and the page builder take the tool's
  // record from here and not from their own arguments.
  rpts_data.ftg_data = static_cast<FtgData>(client_data);
  if (!rpts_data.ftg_data || !toplevel)
    return;
  if (!rpts_frame) {
    build_dialog();
    if (!rpts_frame || !rpts_db)
      return;
    // This branch runs once for each frame built, so the callback is not added again when the
    // dialog is reused.
    XtAddCallback(rpts_frame, XtNdestroyCallback, forget_panels, nullptr);
  }
  // Every opening starts without choices, even though the widgets may still show those of the last
  // one; the two calls below bring the fields in line.
  rpts_data.panel1_rpt = rpts_data.panel2_rpt = -1;
  show_choice(rpts_data.panel1_desc, -1);
  show_choice(rpts_data.panel2_desc, -1);
  XtManageChild(rpts_frame);
  // A widget has no window before it is realized, and XRaiseWindow needs one.
  if (XtIsRealized(rpts_frame))
    XRaiseWindow(XtDisplay(rpts_frame), XtWindow(rpts_frame));
  // Events are handled inside this call until FtgReportsButtonHandler ends the wait, so the panels
  // are chosen while it runs.
  VyxDialogBlocking(rpts_db);
  // Tested again, since other handlers may have run during the wait.
  if (rpts_frame)
    XtUnmanageChild(rpts_frame);
}

void
FtgReportsButtonHandler(Widget, XtPointer, XtPointer call_data)
{
  // The value is carried in the pointer itself; going through intptr_t allows the narrowing to int
  // where pointers are wider.
  const int value = int(reinterpret_cast<intptr_t>(call_data));
  // The wait is ended whatever the value, so values other than 1 close the dialog without making a
  // page.
  if (rpts_db)
    VyxDialogBlockingReturn(rpts_db, value);
  if (value == 1)
    FtgCreateReport();
}

void
FtgSelectReportPanel(Widget, XtPointer client_data, XtPointer)
{
  const int panel = int(reinterpret_cast<intptr_t>(client_data));
  if ((panel != 1 && panel != 2) || !toplevel)
    return;
  FtgData d = rpts_data.ftg_data;
  std::vector<char *> names;
  // Kinds without data are left out, so a position in the list is not a kind: with rows 0 and 5
  // available, the second entry is kind 5. That is why the choice is looked up by name below.
  for (const RptTableRec &r : reports_table)
    if (r.available(d))
      names.push_back(const_cast<char *>(r.print_name));
  if (names.empty()) {
    const char *line[1] = {"There in no information available to create a report"};
    ftg_acknowledge(line, 1);
    return;
  }
  // The list passed to the scroll box ends with a null pointer, which count leaves out.
  names.push_back(nullptr);
  const int count = int(names.size()) - 1;
  sel_frame = XtVaCreateWidget("", vyxFrameWidgetClass, toplevel, nullptr);
  sel_scroll = XtVaCreateManagedWidget(
      "reports", vyxScrollboxWidgetClass, sel_frame, "vyxHasButtons", True, "vyxList", names.data(),
      "vyxNumShown", count < 10 ? count : 10, "vyxSpace", 10, "vyxMargin", 10, nullptr);
  ftg_place_at_pointer(sel_frame);
  XtManageChild(sel_frame);
  if (XtIsRealized(sel_frame))
    XRaiseWindow(XtDisplay(sel_frame), XtWindow(sel_frame));
  // Waits for the user's answer. The answer is turned into a kind before the frame is destroyed,
  // because it may point into data of the widget.
  VyxScrollboxCallback chosen = VyxBlockingScrollbox(sel_scroll);
  int kind = -1;
  if (chosen && chosen->list_item)
    for (int k = 0; k < FTG_RPT_KINDS && kind < 0; k++)
      if (std::strcmp(reports_table[k].print_name, chosen->list_item) == 0)
        kind = k;
  XtDestroyWidget(sel_frame);
  sel_frame = sel_scroll = nullptr;
  // Leaving without a choice keeps the kind the panel had before.
  if (kind < 0)
    return;
  (panel == 1 ? rpts_data.panel1_rpt : rpts_data.panel2_rpt) = kind;
  show_choice(panel == 1 ? rpts_data.panel1_desc : rpts_data.panel2_desc, kind);
}

Widget
FtgCreateReport(void)
{
  FtgData d = rpts_data.ftg_data;
  if (!toplevel || !d)
    return nullptr;
  // The page stays unmanaged while its parts are created and filled, so it comes up complete.
  Widget page = XtVaCreateWidget("hc", vyxPasteupWidgetClass, toplevel, nullptr);
  auto child = [&](const char *name, int x, int y, int w, int h, int outline) {
    return XtVaCreateManagedWidget(name, vyxPasteupWidgetClass, page, "vyxFormX", x, "vyxFormY", y,
                                   "vyxFormWidth", w, "vyxFormHeight", h, "vyxPasteupOutline",
                                   outline, "vyxMargin", 0, nullptr);
  };
  // Two panels of 164 by 100 cells stand above a strip of 28 rows, in which the legend's 45
  // columns and the information's 119 add up to 164. The page is thus 228 rows high, and the
  // sketch in the dialog uses the same proportions in height.
  Widget panel1 = child("panel1", 0, 0, 164, 100, 2);
  Widget panel2 = child("panel2", 0, 100, 164, 100, 2);
  Widget legend = child("legend", 0, 200, 45, 28, 8);
  Widget info = child("info", 45, 200, 119, 28, 0);
  VyxFillLegend(legend, 45);
  VyxFillInfo(info, d, 119, 28);
  const int kinds[2] = {rpts_data.panel1_rpt, rpts_data.panel2_rpt};
  Widget panels[2] = {panel1, panel2};
  // A panel without a kind is skipped and remains an empty outline; the range test also protects
  // the table index.
  for (int p = 0; p < 2; p++)
    if (kinds[p] >= 0 && kinds[p] < FTG_RPT_KINDS)
      reports_table[kinds[p]].generate(panels[p], d, reports_table[kinds[p]].param, 164, 100);
  XtManageChild(page);
  if (XtIsRealized(page))
    XRaiseWindow(XtDisplay(page), XtWindow(page));
  return page;
}

void
FtgKvsARpt(Widget panel, FtgData d, int param, int width, int height)
{
  // The tests run from left to right, so num_pts is read only when there is a history. The notice
  // then takes the place of titles and plot.
  if (!d || !d->file_data || d->file_data->num_pts <= 0) {
    notice(panel, width, height, "K vs. A Data Not Currently Available");
    return;
  }
  const int n = d->file_data->num_pts;
  std::vector<double> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
  // ftg_rpt_k_points gets bare pointers and no size, so both vectors must already hold n values.
  ftg_rpt_k_points(d, param, x.data(), y.data());
  char second[200];
  // The transfer formula needs the factor and offset; without that record the line names just the
  // data file, even for param 1.
  if (param == 1 && d->hist_trans_data)
    std::snprintf(second, sizeof second, "Data File: %s    Keff = K * %g + %g", history_file(d),
                  double(d->hist_trans_data->factor), double(d->hist_trans_data->offset));
  else
    std::snprintf(second, sizeof second, "Data File: %s", history_file(d));
  title_lines(panel, width,
              param == 1 ? "Stress Intensity Factor History, Transfer Function Applied"
                         : "Input Stress Intensity Factor History",
              second);
  PlotSpec s;
  s.xlabel = axis_text(d, 0);
  s.ylabel = axis_text(d, 1);
  s.x = x.data();
  s.y = y.data();
  s.num = n;
  // The points are doubles here, while the other reports pass floats. Left at 0, the plot would
  // take the same memory for floats.
  s.doubles = 1;
  plot_at(panel, 12, width, height, s);
}

void
FtgdadNRpt(Widget panel, FtgData d, int, int width, int height)
{
  if (!d)
    return;
  PlotSpec s;
  s.xlabel = axis_text(d, 2);
  s.ylabel = axis_text(d, 3);
  // Both axes are logarithmic for whichever model is drawn, so the plotted points must be
  // positive.
  s.log = 1;
  char second[300];
  switch (d->growth_model) {
  case 1: {
    FtgFNKMatProps m = d->fnk_data;
    if (!m) {
      notice(panel, width, height, "da/dN Data Not Currently Available");
      return;
    }
    // Room for two curves of 101 points, the most that ftg_dadn_curves writes.
    std::vector<float> x(202), y(202);
    int counts[2] = {0, 0};
    const int n = ftg_dadn_curves(m, d->units, d->thickness, x.data(), y.data(), counts);
    std::snprintf(second, sizeof second, "%s  %s", m->name, m->con);
    title_lines(panel, width, "Forman-Newman-deKoning Fatigue Crack Growth Model", second);
    char third[80];
    std::snprintf(third, sizeof third, "Plotted for R = 0.0 and R = %4.2f", m->R_cl);
    // This third line takes rows 12 to 16, so the plot of this model starts at row 17 and not at
    // 12.
    text_at(panel, third, 0, 12, width, 5, 2, report_font());
    s.x = x.data();
    s.y = y.data();
    // n is the sum for both curves and counts divides it: with 101 and 101 there are 202 points,
    // and the second curve begins at entry 101.
    s.num = n;
    s.num_curves = 2;
    s.counts = counts;
    plot_at(panel, 17, width, height, s);
    return;
  }
  case 2: {
    FtgParisData p = d->paris_data;
    if (!p) {
      notice(panel, width, height, "da/dN Data Not Currently Available");
      return;
    }
    // A power law is a straight line on log axes, so two points are enough. They lie two decades
    // apart: 1000 to 100000 for unit code 1, 100 to 10000 for code 2 and 1 to 100 otherwise.
    const double lo = d->units == 1 ? 1000 : d->units == 2 ? 100 : 1;
    const double hi = 100 * lo;
    float x[2] = {float(lo), float(hi)};
    float y[2] = {float(p->C * std::pow(lo, p->n)), float(p->C * std::pow(hi, p->n))};
    std::snprintf(second, sizeof second, "da/dN = %g * (delta K)^%g", double(p->C), double(p->n));
    title_lines(panel, width, "Paris Fatigue Crack Growth Model", second);
    s.x = x;
    s.y = y;
    s.num = 2;
    plot_at(panel, 12, width, height, s);
    return;
  }
  case 4: {
    float x[2] = {0, 1}, y[2] = {1, 1};
    title_lines(panel, width, "Table Lookup Fatigue Crack Growth Model", "!! identify material !!");
    s.x = x;
    s.y = y;
    s.num = 2;
    plot_at(panel, 12, width, height, s);
    return;
  }
  default:
    // The Sinh law has no report plot: its panel stays empty.
    return;
  }
}

void
FtgLoadRpt(Widget panel, FtgData d, int param, int width, int height)
{
  if (!d)
    return;
  // ftg_rpt_load_points is told no sizes, so these arrays and the two texts must be large enough
  // for whatever it writes.
  float x[101], y[101];
  char title[80], second[80];
  const int n = ftg_rpt_load_points(d, param, x, y, title, second);
  if (n <= 0) {
    notice(panel, width, height, "Load History Not Currently Available");
    return;
  }
  title_lines(panel, width, title, second);
  PlotSpec s;
  s.xlabel = "Cycles";
  s.ylabel = "Load Multiplier";
  s.x = x;
  s.y = y;
  s.num = n;
  plot_at(panel, 12, width, height, s);
}

void
FtgLifeRpt(Widget panel, FtgData d, int, int width, int height)
{
  int n = 0;
  float *cycles = nullptr, *length = nullptr;
  // When no life is available the call is skipped; n stays 0 and the pointers null, which leads to
  // the notice below.
  if (FtgLifeAvail())
    FtgGetLifeData(&n, &cycles, &length);
  if (!d || n <= 0 || !cycles || !length) {
    notice(panel, width, height, "Fatigue Life Not Currently Available");
    return;
  }
  char second[200];
  std::snprintf(second, sizeof second, "Data File: %s", history_file(d));
  title_lines(panel, width, "Predicted fatigue life", second);
  PlotSpec s;
  s.xlabel = "Cycles";
  s.ylabel = axis_text(d, 0);
  // The arrays go to the plot as received; they are not freed here.
  s.x = cycles;
  s.y = length;
  s.num = n;
  plot_at(panel, 12, width, height, s);
}
