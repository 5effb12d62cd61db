// The flaw template dialog over the widget set.
#include "CrkObj/crk_arbcrack.h"

#include <X11/StringDefs.h>

#include "CrkObj/crk_lib_tmpl.h"
#include "Utl/utl_echo.h"
#include "Xtk/button.h"
#include "Xtk/diagram.h"
#include "Xtk/dialog.h"
#include "Xtk/field.h"
#include "Xtk/form.h"
#include "Xtk/label.h"
#include "Xtk/scrollbar.h"
#include "Xtk/scrollbox.h"
#include "Xtk/spreadsheet.h"
#include "Xtk/xtk_host.h"

#include <cstddef>
#include <cstdio>
#include <vector>

namespace {

constexpr int kNumArbs = 7, kNumItems = 27, kNumButtons = 5;
constexpr int kFrontTable = 24, kEdgeTable = 26;

ArbCrack *arbs[kNumArbs] = {&arbQrtrEllipse, &arbHalfEllipse,    &arbFullEllipse, &arbPartEllipse,
                            &arbThrough,     &arbExtHalfEllipse, &arbDonut};

ArbCrackDataRec placement{};
Widget frame = nullptr, dialog = nullptr;
int FrontSpreadSize = 12, EdgeSpreadSize = 4;
volatile int valid_file = 0, valid_shape = 0;

const char *axes[] = {"X", "Y", "Z", nullptr};
const char *formats[] = {"Front Only", "All Data", nullptr};
int about_z = 2, about_y = 1, about_x = 0;
float zero = 0.0f;

Arg left_args[] = {{"vyxJustify", 0}};
Arg right_args[] = {{"vyxJustify", 2}};
Arg axis_args[] = {
    {"vyxToggleType", 0}, {"vyxOrientation", 1}, {"vyxFacetWidth", 0}, {"vyxList", (XtArgVal)axes}};
Arg amount_args[] = {{"vyxEditable", 1}, {"vyxJustify", 1}, {"vyxInitialSize", 10}};
Arg front_args[] = {{"vyxCols", 3},      {"vyxRows", 12},    {"vyxColsShown", 3},
                    {"vyxRowsShown", 8}, {"vyxEditable", 0}, {"vyxFieldSize", 8},
                    {"vyxFieldType", 2}};
Arg edge_args[] = {{"vyxCols", 3},      {"vyxRows", 4},     {"vyxColsShown", 3},
                   {"vyxRowsShown", 2}, {"vyxEditable", 0}, {"vyxFieldSize", 8},
                   {"vyxFieldType", 2}};

#define AT(field) static_cast<int>(offsetof(ArbCrackDataRec, field))
#define LABEL(x, y, w, text, args)                                                                 \
  {                                                                                                \
    x, y, w, 1, text, &vyxLabelWidgetClass, 0, nullptr, args, args ? 1 : 0                         \
  }
#define AXIS(y, k, dflt)                                                                           \
  {                                                                                                \
    3, y, 1, 1, "", &vyxTogBoxWidgetClass, AT(rotation_about) + 4 * (k), (char *)&dflt, axis_args, \
        4                                                                                          \
  }
#define FLOAT(y, field)                                                                            \
  {                                                                                                \
    3, y, 1, 1, "", &vyxFloatFieldWidgetClass, field, (char *)&zero, amount_args, 3                \
  }

VyxDialogItem items[kNumItems] = {
    {1, 1, 3, 5, "", &vyxDialogWidgetClass, AT(crack_params), nullptr, nullptr, 0},
    LABEL(1, 6, 1, "First Rotation:", left_args),
    LABEL(2, 6, 1, "About Axis", left_args),
    AXIS(6, 0, about_z),
    LABEL(2, 7, 1, "Amount (deg)", left_args),
    FLOAT(7, AT(rotation_amount)),
    LABEL(1, 8, 1, "Second Rotation:", left_args),
    LABEL(2, 8, 1, "About Axis", nullptr),
    AXIS(8, 1, about_y),
    LABEL(2, 9, 1, "Amount (deg)", nullptr),
    FLOAT(9, AT(rotation_amount) + 4),
    LABEL(1, 10, 1, "Third Rotation:", nullptr),
    LABEL(2, 10, 1, "About Axis", nullptr),
    AXIS(10, 2, about_x),
    LABEL(2, 11, 1, "Amount (deg)", nullptr),
    FLOAT(11, AT(rotation_amount) + 8),
    LABEL(1, 13, 1, "Translations:", left_args),
    LABEL(2, 13, 1, "Along X Axis", nullptr),
    FLOAT(13, AT(translations)),
    LABEL(2, 14, 1, "Along Y Axis", nullptr),
    FLOAT(14, AT(translations) + 4),
    LABEL(2, 15, 1, "Along Z Axis", nullptr),
    FLOAT(15, AT(translations) + 8),
    LABEL(4, 1, 3, "Front Points:", right_args),
    {4, 2, 3, 9, "", &vyxSpreadSheetWidgetClass, 0, nullptr, front_args, 7},
    LABEL(4, 12, 3, "Edge Points:", right_args),
    {4, 13, 3, 3, "", &vyxSpreadSheetWidgetClass, 0, nullptr, edge_args, 7},
};

#undef AT
#undef LABEL
#undef AXIS
#undef FLOAT

VyxButtonItem buttons[kNumButtons] = {
    {"Select Shape", ArbSelectShapeCallback, nullptr},
    {"Calculate", ArbCalculateCallback, nullptr},
    {"Write File", ArbWriteFileCallback, nullptr},
    {"Accept", ArbAcceptCallback, nullptr},
    {"Cancel", ArbCancelCallback, nullptr},
};

void
use_shape(ArbCrack shape)
{
  arb_data.cur_arb = shape;
  items[0].widget_args = shape->widget_args;
  items[0].num_args = shape->num_args;
}

// Runs the toolkit's events under an exclusive grab on w until *flag is set.
void
wait_for(Widget w, const volatile int *flag)
{
  XtAddGrab(w, True, False);
  XtAppContext app = XtWidgetToApplicationContext(w);
  while (!*flag) {
    XEvent e;
    XtAppNextEvent(app, &e);
    XtDispatchEvent(&e);
  }
  XtRemoveGrab(w);
}

// Empties the table, grows it (never shrinks it) to the point count and fills its rows.
void
fill_table(Widget sheet, int *size, const std::vector<ArbPoint> &pts)
{
  VyxSpreadSheetClear(sheet);
  const int n = static_cast<int>(pts.size());
  if (n > *size) {
    *size = n;
    XtVaSetValues(sheet, "vyxRows", n, nullptr);
  }
  char text[32];
  for (int p = 0; p < n; p++) {
    const double xyz[3] = {pts[p].x, pts[p].y, pts[p].z};
    for (int c = 0; c < 3; c++) {
      std::snprintf(text, sizeof text, "%12.6g", xyz[c]);
      VyxSpreadSheetSetText(sheet, p + 1, c + 1, text);
    }
  }
}

void
label_columns(Widget sheet)
{
  for (int c = 1; c <= 3; c++)
    VyxSpreadSheetSetColLabel(sheet, c, axes[c - 1]);
}

} // namespace

ArbCurCrackDataRec arb_data{nullptr};

int
ArbCrackDB(void)
{
  if (!frame) {
    use_shape(arbQrtrEllipse);
    for (VyxButtonItem &b : buttons)
      b.client_data = reinterpret_cast<char *>(&arb_data);
    frame = XtVaCreateWidget("", vyxFrameWidgetClass, toplevel, XtNx, 150, XtNy, 250, nullptr);
    dialog = XtVaCreateManagedWidget("arbcrack", vyxDialogWidgetClass, frame, "vyxDialogItems",
                                     items, "vyxDialogNumItems", kNumItems, "vyxButtonItems",
                                     buttons, "vyxButtonNumItems", kNumButtons, "vyxSpace", 1,
                                     "vyxMargin", 10, nullptr);
    label_columns(VyxDialogGetItemWidget(dialog, kFrontTable));
    label_columns(VyxDialogGetItemWidget(dialog, kEdgeTable));
    XtAddCallback(
        frame, XtNdestroyCallback, [](Widget, XtPointer, XtPointer) { frame = dialog = nullptr; },
        nullptr);
  }
  XtManageChild(frame);
  return 1;
}

int
crk_lib_DispFlawLib(void)
{
  ArbCrackDB();
  return 1;
}

void
ArbSendAndDisplay(ArbCrackPointDesc desc)
{
  crk_lib_FillGlobalData(desc);
  crk_lib_ShowFlaw();
}

void
ArbCalculateCallback(Widget, XtPointer client, XtPointer)
{
  ArbCrack cur = static_cast<ArbCurCrackDataRec *>(client)->cur_arb;
  if (!cur || !dialog)
    return;
  placement.crack_params = cur->dialog_data;
  VyxDialogGetValues(dialog, reinterpret_cast<char *>(&placement));
  ArbCrackPointDesc d = cur->arb_crack_points(cur);
  if (!d || d->num_ctrl_pts <= 0 || d->num_ctrl_edges <= 0)
    return;
  ArbPlaceTemplate(d, placement.rotation_about, placement.rotation_amount, 0,
                   placement.translations);
  fill_table(VyxDialogGetItemWidget(dialog, kFrontTable), &FrontSpreadSize, crk_lib_FrontChain(d));
  std::vector<ArbPoint> ctrl;
  for (int i = 0; i < d->num_ctrl_pts; i++)
    ctrl.push_back(d->ctrl_pts[i].trans_coords);
  fill_table(VyxDialogGetItemWidget(dialog, kEdgeTable), &EdgeSpreadSize, ctrl);
  ArbSendAndDisplay(d);
}

void
ArbWriteFilePopupCallback(Widget, XtPointer client, XtPointer call)
{
  valid_file = 1;
  auto *pop = static_cast<ArbPopupData *>(client);
  auto *report = static_cast<VyxScrollboxCallback>(call);
  ArbCrackPointDesc d = pop ? pop->points : nullptr;
  if (!d || d->num_ctrl_pts <= 0 || d->num_ctrl_edges <= 0) {
    utl_echo_printf("No data exists.  No file created.\n");
    return;
  }
  if (!report || !report->list_item || !report->list_item[0])
    return;
  ArbWriteFlawData(d, VyxTogBoxSelected(pop->toggle) == 1, report->list_item);
}

void
ArbWriteFileCallback(Widget, XtPointer client, XtPointer)
{
  ArbCrack cur = static_cast<ArbCurCrackDataRec *>(client)->cur_arb;
  valid_file = 0;
  static ArbPopupData pop;
  pop = ArbPopupData{};
  pop.points = cur ? cur->points : nullptr;
  pop.shell = XtVaCreateWidget("", vyxFrameWidgetClass, toplevel, XtNx, 150, XtNy, 250, nullptr);
  Widget form = XtVaCreateManagedWidget("file", vyxFormWidgetClass, pop.shell, nullptr);
  pop.toggle =
      XtVaCreateManagedWidget("", vyxTogBoxWidgetClass, form, "vyxToggleType", 0, "vyxOrientation",
                              1, "vyxFacetWidth", 0, "vyxList", formats, "vyxFormX", 1, "vyxFormY",
                              1, "vyxFormWidth", 2, "vyxFormHeight", 1, nullptr);
  pop.scroll = VyxFileOutput(form, ArbWriteFilePopupCallback, &pop, nullptr, nullptr);
  XtVaSetValues(pop.scroll, "vyxFormX", 1, "vyxFormY", 2, "vyxFormWidth", 2, "vyxFormHeight", 10,
                nullptr);
  XtManageChild(pop.shell);
  wait_for(pop.shell, &valid_file);
  XtDestroyWidget(pop.shell);
  pop = ArbPopupData{};
}

void
SelectArbCallback(Widget, XtPointer client, XtPointer)
{
  auto shape = static_cast<ArbCrack>(client);
  if (!shape || !dialog)
    return;
  if (shape->points)
    shape->arb_crack_free_points(shape);
  use_shape(shape);
  XtVaSetValues(dialog, "vyxDialogItems", items, "vyxDialogNumItems", kNumItems, nullptr);
}

void
SelectButtonCallback(Widget, XtPointer, XtPointer)
{
  valid_shape = 1;
}

void
ArbSelectShapeCallback(Widget, XtPointer, XtPointer)
{
  valid_shape = 0;
  Widget shell = XtVaCreateWidget("", vyxFrameWidgetClass, toplevel, XtNx, 150, XtNy, 250, nullptr);
  Widget scroll = XtVaCreateManagedWidget("scroll", vyxScrollFormWidgetClass, shell, "vyxRowsShown",
                                          2, "vyxColsShown", 2, "vyxHasButtons", 1, nullptr);
  XtAddCallback(scroll, XtNcallback, SelectButtonCallback, nullptr);
  Widget form =
      XtVaCreateManagedWidget("form", vyxFormWidgetClass, VyxScrollFormParent(scroll), nullptr);
  XtVaSetValues(scroll, "vyxFormWidget", form, nullptr);
  for (int i = 0; i < kNumArbs; i++) {
    ArbCrack a = *arbs[i];
    Widget diag = XtVaCreateManagedWidget(
        "diag", vyxDiagramWidgetClass, form, XtNwidth, 150, XtNheight, 150, "vyxFormX", i % 2 + 1,
        "vyxFormY", i / 2 + 1, "vyxFormWidth", 1, "vyxFormHeight", 1, "vyxVectorList", a->vectors,
        "vyxNumVectors", a->num_vectors, "vyxStringList", a->strings, "vyxNumStrings",
        a->num_strings, "vyxScale", a->scale, nullptr);
    XtAddCallback(diag, XtNcallback, SelectArbCallback, a);
  }
  XtManageChild(shell);
  wait_for(shell, &valid_shape);
  XtDestroyWidget(shell);
}

void
ArbAcceptCallback(Widget, XtPointer client, XtPointer)
{
  ArbCrack cur = static_cast<ArbCurCrackDataRec *>(client)->cur_arb;
  if (!cur || !cur->points)
    return;
  crk_lib_FillGlobalData(cur->points);
  crk_lib_Nucleate();
  crk_lib_ClearFlaw();
  crk_lib_UpdateDisplay();
  if (frame)
    XtUnmanageChild(frame);
}

void
ArbCancelCallback(Widget, XtPointer, XtPointer)
{
  crk_lib_ClearFlaw();
  if (frame)
    XtUnmanageChild(frame);
}
