// The material browser of the fatigue tool: the database walked level by level, the constants
// of the material reached, the abbreviation list, the dialog of a user-defined material with
// its file, and the growth-rate plot of the material on display.
#include "Ftg/FtgTool.h"
#include "Ftg/ftg_ui_int.h"

#include <X11/StringDefs.h>

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "Ftg/FtgMdb.h"
#include "Ftg/FtgPredict.h"
#include "Ftg/FtgStrList.h"
#include "Utl/utl_outfile.h"
#include "Xtk/dialog.h"
#include "Xtk/field.h"
#include "Xtk/label.h"
#include "Xtk/message.h"
#include "Xtk/scrollbox.h"
#include "Xtk/xtk_host.h"
#include "Xtk/xyplot.h"

namespace {

// These names follow the order of v in FtgFNKUserMatRec, because USER_ROW pairs prop_labels[k]
// with v[k]. FtgDisplayMatProps and the labels spelled out in mat_items keep the same order, so a
// constant that moves has to move in all of them.
const char *const prop_labels[14] = {"ultimate tensile stress",
                                     "uniaxial yield stress",
                                     "part through toughness",
                                     "plane strain toughness",
                                     "plane stress/strain param Ak",
                                     "plane stress/strain param Bk",
                                     "da/dN parameter C",
                                     "da/dN parameter n",
                                     "da/dN parameter p",
                                     "da/dN parameter q",
                                     "threshold delta K (R=0)",
                                     "closure R",
                                     "constraint parameter alpha",
                                     "stress ratio S_max / S_flow"};

// The null entry ends the list, so the 40 slots hold 39 abbreviations. A new line needs a larger
// array and has to go before the null.
const char *abbrev[40] = {"A     - Annealed",
                          "ASW   - Aircraft Sump Water Environment",
                          "BA    - Beta Annealed",
                          "CL    - Class",
                          "CR    - Cold-rolled",
                          "CRT   - Cold-rolled and tempered",
                          "CW    - Cold Worked",
                          "DA    - Dry Air Environment",
                          "DW    - Distilled Water Environment",
                          "EB    - Electron Beam",
                          "ELI   - Extra-low Interstitial",
                          "Extr  - Extrusion",
                          "Forg  - Forging",
                          "GMA   - Gas Metal Arc",
                          "GN2   - Gaseous Nitrogen Environment",
                          "GTA   - Gas Tungsten Arc",
                          "Grd   - Grade",
                          "HAZ   - Heat Affected Zone",
                          "HHA   - High Humidity Air Environment",
                          "JP-4  - JP-4 Jet Fuel Environment",
                          "LA    - Laboratory Air Environment",
                          "LN2   - Liquid Nitrogen Environment",
                          "LHe   - Liquid Helium Environment",
                          "LH2   - Liquid Hydrogen Environment",
                          "MA    - Mill Annealed",
                          "Plt   - Plate",
                          "RA    - Recrystallization Annealed",
                          "Rc    - Rockwell Table C Hardness",
                          "Rnd   - Round",
                          "SA    - Submerged Arc",
                          "SCT   - Sub-cooled and tempered",
                          "Sht   - Sheet",
                          "SMA   - Shielded Metal Arc",
                          "SR    - Stress Relieved",
                          "ST    - Solution Treated",
                          "STA   - Solution Treated and Aged",
                          "SW    - Seawater Environment",
                          "UTS   - Ultimate Tensile Strength",
                          "VAR   - Vacuum Arc Remelted",
                          nullptr};

// State of the browser, shared by its callbacks, which read it directly and ignore the client data
// they are given. FtgBlockingMatData resets it for each run and sets db to null at the end; a null
// db makes the browser's callbacks return at once.
FtgMatDataRec wdata;
// Unit code of the current browser run; 2 and 3 select the metric wording in unknown_material,
// other values the US wording. It is kept here, with the thickness, so that the plot button can
// pass both on.
int gbl_units = 0;
double gbl_thickness = 0.0;
// The user-material dialog, made once.
Widget fnk_user_frame = nullptr;
// The dialog inside fnk_user_frame. Its callbacks test it for null before they read fields or end
// the wait.
Widget fnk_user_db = nullptr;

Arg scroll_args[1] = {{"vyxNumShown", 6}};
Arg desc_args[2] = {{"vyxJustify", 2}, {"vyxEditable", 0}};
Arg label_args[1] = {{"vyxJustify", 2}};
Arg value_args[3] = {{"vyxEditable", 0}, {"vyxJustify", 1}, {"vyxInitialSize", 10}};

// The first four numbers of an item are column, row, columns spanned and rows spanned. A label at
// column 5 therefore covers columns 5 to 7 and its value stands in column 8; a label at column 1
// has its value in column 4.
#define MAT_LABEL(c, r, t)                                                                         \
  {                                                                                                \
    c, r, 3, 1, t, &vyxLabelWidgetClass, 0, nullptr, label_args, 1                                 \
  }
#define MAT_VALUE(c, r)                                                                            \
  {                                                                                                \
    c, r, 1, 1, "", &vyxFieldWidgetClass, 0, nullptr, value_args, 3                                \
  }
#define MAT_DESC(r)                                                                                \
  {                                                                                                \
    1, r, 4, 1, "", &vyxFieldWidgetClass, 0, nullptr, desc_args, 2                                 \
  }

// Items are fetched by position, so the order is fixed: 0 is the list, 1 to 4 are the description
// lines, 5 to 18 the labels and 19 to 32 the values. The last two constants stand at the lower
// left, in rows 11 and 12 under the description lines, but still come last in the table. An item
// inserted before the values shifts the indexes used in FtgBlockingMatData.
VyxDialogItem mat_items[33] = {
    {1, 1, 4, 6, "", &vyxScrollboxWidgetClass, 0, nullptr, scroll_args, 1},
    MAT_DESC(7),
    MAT_DESC(8),
    MAT_DESC(9),
    MAT_DESC(10),
    MAT_LABEL(5, 1, "ultimate tensile stress"),
    MAT_LABEL(5, 2, "uniaxial yield stress"),
    MAT_LABEL(5, 3, "part through toughness"),
    MAT_LABEL(5, 4, "plane strain toughness"),
    MAT_LABEL(5, 5, "plane stress/strain param Ak"),
    MAT_LABEL(5, 6, "plane stress/strain param Bk"),
    MAT_LABEL(5, 7, "da/dN parameter C"),
    MAT_LABEL(5, 8, "da/dN parameter n"),
    MAT_LABEL(5, 9, "da/dN parameter p"),
    MAT_LABEL(5, 10, "da/dN parameter q"),
    MAT_LABEL(5, 11, "threshold delta K (R=0)"),
    MAT_LABEL(5, 12, "closure R"),
    MAT_LABEL(1, 11, "constraint parameter alpha"),
    MAT_LABEL(1, 12, "stress ratio S_max / S_flow"),
    MAT_VALUE(8, 1),
    MAT_VALUE(8, 2),
    MAT_VALUE(8, 3),
    MAT_VALUE(8, 4),
    MAT_VALUE(8, 5),
    MAT_VALUE(8, 6),
    MAT_VALUE(8, 7),
    MAT_VALUE(8, 8),
    MAT_VALUE(8, 9),
    MAT_VALUE(8, 10),
    MAT_VALUE(8, 11),
    MAT_VALUE(8, 12),
    MAT_VALUE(4, 11),
    MAT_VALUE(4, 12),
};

#undef MAT_LABEL
#undef MAT_VALUE
#undef MAT_DESC

// plot_sensitive and FtgBlockingMatData address these buttons by index: 0 is "Use Data" and 1 is
// "Plot da/dN".
VyxButtonItem mat_buttons[4] = {
    {"Use Data", UseButtonCallback, reinterpret_cast<char *>(&wdata)},
    {"Plot da/dN", PlotButtonCallback, reinterpret_cast<char *>(&wdata)},
    {"Abbreviations", AbbButtonCallback, reinterpret_cast<char *>(&wdata)},
    {"Discard", DisButtonCallback, reinterpret_cast<char *>(&wdata)},
};

Arg abb_args[1] = {{"vyxNumShown", 12}};
VyxDialogItem abb_items[1] = {{1, 1, 4, 6, "", &vyxScrollboxWidgetClass, 0, nullptr, abb_args, 1}};
VyxButtonItem abb_buttons[1] = {{"Dismiss", AbbDismissCallback, reinterpret_cast<char *>(&wdata)}};

Arg user_title_args[1] = {{"vyxJustify", 2}};
Arg user_label_args[1] = {{"vyxJustify", 1}};
Arg user_value_args[3] = {{"vyxEditable", 1}, {"vyxJustify", 1}, {"vyxInitialSize", 5}};

// Yields two items, a label and a float field tied to v[k] by its byte offset in FtgFNKUserMatRec;
// that offset lets the dialog move values to and from a record passed as char pointer. For k = 6
// the row is 8, the items are numbers 13 and 14, and the field belongs to v[6], the da/dN
// parameter C.
#define USER_ROW(k)                                                                                \
  {1, (k) + 2, 1, 1, prop_labels[k], &vyxLabelWidgetClass, 0, nullptr, user_label_args, 1},        \
  {                                                                                                \
    2, (k) + 2, 1, 1, "", &vyxFloatFieldWidgetClass,                                               \
        int(offsetof(FtgFNKUserMatRec, v) + (k) * sizeof(float)), nullptr, user_value_args, 3      \
  }

// One title plus 14 pairs makes 29 items. The field of constant k is item 2 + 2 * k, which import
// and export rely on: k = 0 gives item 2 and k = 13 gives item 28, the last one.
VyxDialogItem user_items[29] = {
    {1, 1, 2, 1, "USER DEFINED FNK MATERIAL", &vyxLabelWidgetClass, 0, nullptr, user_title_args, 1},
    USER_ROW(0),
    USER_ROW(1),
    USER_ROW(2),
    USER_ROW(3),
    USER_ROW(4),
    USER_ROW(5),
    USER_ROW(6),
    USER_ROW(7),
    USER_ROW(8),
    USER_ROW(9),
    USER_ROW(10),
    USER_ROW(11),
    USER_ROW(12),
    USER_ROW(13),
};

#undef USER_ROW

VyxButtonItem user_buttons[4] = {{"Import", ImportCallback, nullptr},
                                 {"Export", ExportCallback, nullptr},
                                 {"Accept", AcceptCallback, nullptr},
                                 {"Cancel", CancelCallback, nullptr}};

// Shows the current string list in the scrollbox. A null list is replaced by an array holding just
// the terminating null, which is static so that it outlives this call.
void
load_list(Widget scroll)
{
  char **list = StrGetList();
  static char *none[1] = {nullptr};
  XtVaSetValues(scroll, "vyxList", list ? list : none, nullptr);
}

// Sets description line k, 0 to 3. Any other index, or a line without a widget, is ignored, so a
// browser level can be passed in directly.
void
set_desc(int k, const char *text)
{
  if (k >= 0 && k < 4 && wdata.desc[k])
    VyxFieldSetText(wdata.desc[k], text);
}

// "Plot da/dN" follows the constants shown; once there are constants, "Use Data" is offered
// again after an unknown code took it away.
void
plot_sensitive(int on)
{
  VyxDialogButtonSensitivity(wdata.db, 1, on);
  // Switching off leaves "Use Data" as it was: pressed without a material, it leads to the message
  // in UseButtonCallback.
  if (on)
    VyxDialogButtonSensitivity(wdata.db, 0, 1);
}

void
show_user_defined(void)
{
  FtgFNKMatProps p = wdata.mat_props;
  std::snprintf(p->mat_code, sizeof p->mat_code, "UserDefine");
  std::snprintf(wdata.mat_code, sizeof wdata.mat_code, "UserDefine");
  std::snprintf(p->name, sizeof p->name, "user defined material");
  std::snprintf(p->con, sizeof p->con, "user defined condition");
  wdata.props_displayed = 1;
  FtgDisplayMatProps(*p, wdata.props);
  plot_sensitive(1);
  set_desc(0, p->name);
  set_desc(1, p->con);
  set_desc(2, "");
  set_desc(3, "");
}

// A code the current table does not hold: said, and the material is not offered for use.
void
unknown_material(const char *code)
{
  char line[80];
  std::snprintf(line, sizeof line, "Material %.10s not found in the %s table", code,
                gbl_units == 2 || gbl_units == 3 ? "metric" : "US");
  const char *lines[1] = {line};
  ftg_acknowledge(lines, 1);
}

// The text of a float field as a number, or 0 when it holds none.
float
field_number(Widget w)
{
  const char *text = w ? VyxFieldGetText(w) : nullptr;
  float v = 0.0f;
  // sscanf leaves v alone when the text does not start with a number, so the initial 0 is what the
  // caller gets.
  if (text)
    std::sscanf(text, "%g", &v);
  return v;
}

} // namespace

// Writes the 14 constants as text, fields[k] taking the k-th value of the order in prop_labels. %g
// keeps six significant digits, so 0.000000012 appears as 1.2e-08. Null widgets are skipped, but
// the array itself must have 14 entries.
void
FtgDisplayMatProps(FtgFNKPropsRec r, Widget *fields)
{
  const double v[14] = {r.uts, r.ys, r.K_Ie, r.K_Ic, r.A_k,  r.B_k,   r.C,
                        r.n,   r.p,  r.q,    r.DK_0, r.R_cl, r.alpha, r.S_ratio};
  for (int k = 0; k < 14; k++) {
    char text[40];
    std::snprintf(text, sizeof text, "%g", v[k]);
    if (fields[k])
      VyxFieldSetText(fields[k], text);
  }
}

void
FtgClearMatProps(Widget *fields)
{
  for (int k = 0; k < 14; k++)
    if (fields[k])
      VyxFieldSetText(fields[k], "");
}

// Runs the browser until one of its callbacks ends the wait, and returns 1 when "Use Data" was
// pressed with a material on display, otherwise 0. props is also the working record: a selection
// writes into it as soon as it is made, whatever the result turns out to be. A null props or a
// missing toplevel gives 0 before anything is created.
int
FtgBlockingMatData(int units, double thickness, FtgFNKMatProps props)
{
  if (!props || !toplevel)
    return 0;
  gbl_units = units;
  gbl_thickness = thickness;
  // Has to come before load_list and the material lookups below, which work on the table chosen by
  // the units.
  FtgMdbMatInit(units);
  Widget frame = XtVaCreateWidget("", vyxFrameWidgetClass, toplevel, XtNx, 50, XtNy, 100, nullptr);
  Widget db =
      XtVaCreateManagedWidget("ftgMatData", vyxDialogWidgetClass, frame, "vyxDialogItems",
                              mat_items, "vyxDialogNumItems", 33, "vyxButtonItems", mat_buttons,
                              "vyxButtonNumItems", 4, "vyxSpace", 1, "vyxMargin", 10, nullptr);
  // Clears the level, the displayed flag and the widget pointers of the previous run. The fields
  // set below must follow this line or they would be lost.
  wdata = FtgMatDataRec{};
  wdata.db = db;
  wdata.mat_props = props;
  wdata.scroll = VyxDialogGetItemWidget(db, 0);
  XtAddCallback(wdata.scroll, XtNcallback, ScrollboxCallback, &wdata);
  for (int k = 0; k < 4; k++)
    wdata.desc[k] = VyxDialogGetItemWidget(db, 1 + k);
  for (int k = 0; k < 14; k++)
    wdata.props[k] = VyxDialogGetItemWidget(db, 19 + k);
  std::snprintf(wdata.mat_code, sizeof wdata.mat_code, "%s", props->mat_code);
  load_list(wdata.scroll);

  // The starting code decides what is shown first. A user material takes its constants from props
  // as passed in, a known code has them read from the database, and an empty or unknown code
  // leaves the values blank and the plot button off.
  if (!std::strcmp(wdata.mat_code, "UserDefine")) {
    show_user_defined();
  } else if (wdata.mat_code[0] && FtgMdbHasMaterial(wdata.mat_code)) {
    FtgMdbGetMatProps(wdata.mat_code, props);
    wdata.props_displayed = 1;
    FtgDisplayMatProps(*props, wdata.props);
    plot_sensitive(1);
  } else {
    plot_sensitive(0);
  }
  // An empty code is no error, it just means that nothing is chosen yet. A code that was given but
  // not found also takes "Use Data" away until plot_sensitive(1) offers it again.
  const int unknown = wdata.mat_code[0] && !wdata.props_displayed;
  if (unknown)
    VyxDialogButtonSensitivity(db, 0, 0);
  XtManageChild(frame);
  if (unknown)
    unknown_material(wdata.mat_code);
  const int result = VyxDialogBlocking(db);
  // The abbreviation popup is a child of toplevel, not of the browser's frame, so destroying the
  // frame would not remove it.
  if (wdata.abb)
    XtDestroyWidget(wdata.abb);
  XtDestroyWidget(frame);
  wdata.db = wdata.scroll = wdata.abb = nullptr;
  return result == 1 ? 1 : 0;
}

// Handles a click in the list. Position 0 is special: at the top level it opens the user-material
// dialog, and deeper down it blanks the description line of the level above. Other positions put
// their text on the line of the current level. The database then processes the position, and the
// list is loaded again for the level it reports.
void
ScrollboxCallback(Widget, XtPointer, XtPointer call_data)
{
  auto *sel = static_cast<VyxScrollboxCallback>(call_data);
  if (!sel || !wdata.db || sel->list_position < 0)
    return;
  const int p = sel->list_position;
  FtgFNKMatProps rec = wdata.mat_props;
  if (p == 0 && wdata.mats_level == 0) {
    // The dialog starts from the constants of the current material if there is one, otherwise from
    // zeros. Editing works on this local record, so cancelling leaves the caller's material
    // unchanged.
    FtgFNKUserMatRec user = {};
    if (!std::strcmp(wdata.mat_code, "UserDefine") || FtgMdbHasMaterial(wdata.mat_code))
      ftg_user_mat_from_props(rec, user.v);
    if (!FtgBlockingMatProps(&user))
      return;
    // The constants go into the record first because show_user_defined displays what the record
    // holds.
    ftg_user_mat_to_props(user.v, rec);
    show_user_defined();
    return;
  }
  if (p == 0) {
    set_desc(wdata.mats_level - 1, "");
  } else {
    const char *text = sel->list_item ? sel->list_item : "";
    set_desc(wdata.mats_level, text);
    // Levels 2 and 3 supply the material's name and condition, so their text is also stored in the
    // record, cut to 119 characters.
    if (wdata.mats_level == 2)
      std::snprintf(rec->name, sizeof rec->name, "%.119s", text);
    else if (wdata.mats_level == 3)
      std::snprintf(rec->con, sizeof rec->con, "%.119s", text);
  }
  // The database works on a copy of the level, and mats_level takes it over when the result is not
  // negative. A result of 1 means that a material was reached and code holds its key.
  int level = wdata.mats_level;
  char code[12] = "";
  const int reached = FtgMdbProcessSelection(p, &level, code);
  if (reached < 0)
    return;
  wdata.mats_level = level;
  if (reached == 1) {
    std::snprintf(wdata.mat_code, sizeof wdata.mat_code, "%s", code);
    wdata.props_displayed = 1;
    FtgMdbGetMatProps(wdata.mat_code, rec);
    FtgDisplayMatProps(*rec, wdata.props);
    plot_sensitive(1);
  } else if (wdata.props_displayed) {
    // The selection moved off a material. Clearing the flag together with the values keeps "Use
    // Data" from accepting constants that are no longer on display.
    wdata.props_displayed = 0;
    FtgClearMatProps(wdata.props);
    plot_sensitive(0);
  }
  load_list(wdata.scroll);
}

// Ends the browser with 1 if constants are displayed. Otherwise it asks, and the answer 0 closes
// the browser with the same result as "Discard", while any other answer keeps it open.
void
UseButtonCallback(Widget, XtPointer, XtPointer)
{
  if (!wdata.db)
    return;
  if (wdata.props_displayed) {
    VyxDialogBlockingReturn(wdata.db, 1);
    return;
  }
  const char *text[2] = {"No material has been selected!", nullptr};
  const char *buttons[3] = {"Dismiss", "Cancel", nullptr};
  if (VyxBlockingMessage(text, buttons, toplevel) == 0)
    VyxDialogBlockingReturn(wdata.db, 0);
}

void
PlotButtonCallback(Widget, XtPointer, XtPointer)
{
  if (wdata.db && wdata.props_displayed)
    FtgBlockingdadNPlot(&wdata, gbl_units, gbl_thickness, toplevel);
}

// Shows the abbreviation list beside the browser. The popup is built on the first press and reused
// for later ones in the same run; dismissing it merely unmanages it. A press while it is already
// up does nothing, so its grab is not added twice.
void
AbbButtonCallback(Widget, XtPointer, XtPointer)
{
  if (!wdata.db)
    return;
  if (wdata.abb && XtIsManaged(wdata.abb))
    return;
  if (!wdata.abb) {
    wdata.abb = XtVaCreateWidget("", vyxFrameWidgetClass, toplevel, XtNx, 400, XtNy, 500, nullptr);
    Widget db = XtVaCreateManagedWidget("ftgAbbreviations", vyxDialogWidgetClass, wdata.abb,
                                        "vyxDialogItems", abb_items, "vyxDialogNumItems", 1,
                                        "vyxButtonItems", abb_buttons, "vyxButtonNumItems", 1,
                                        "vyxSpace", 1, "vyxMargin", 10, nullptr);
    XtVaSetValues(VyxDialogGetItemWidget(db, 0), "vyxList", abbrev, nullptr);
  }
  // A non-exclusive grab adds the popup to the widgets that receive input without shutting out
  // those already in the grab list, so the browser can stay usable next to it.
  XtAddGrab(wdata.abb, False, False);
  XtManageChild(wdata.abb);
  // XtWindow has no window to give before the widget is realized, hence the test.
  if (XtIsRealized(wdata.abb))
    XRaiseWindow(XtDisplay(wdata.abb), XtWindow(wdata.abb));
}

void
AbbDismissCallback(Widget, XtPointer, XtPointer)
{
  // The managed test pairs each XtRemoveGrab with the XtAddGrab made when the popup was shown.
  if (!wdata.abb || !XtIsManaged(wdata.abb))
    return;
  XtRemoveGrab(wdata.abb);
  XtUnmanageChild(wdata.abb);
}

void
DisButtonCallback(Widget, XtPointer, XtPointer)
{
  if (wdata.db)
    VyxDialogBlockingReturn(wdata.db, 0);
}

// Edits the record in the user-material dialog and returns 1 on "Accept". In every other case it
// returns 0 and the record keeps its values, because the fields are copied back at the very end.
// The dialog is built once and then hidden between uses.
int
FtgBlockingMatProps(FtgFNKUserMat record)
{
  if (!record || !toplevel)
    return 0;
  if (!fnk_user_frame) {
    if (!ftg_make_frame(&fnk_user_frame, &fnk_user_db, 100, 50))
      return 0;
    fnk_user_db =
        XtVaCreateManagedWidget("DB", vyxDialogWidgetClass, fnk_user_frame, "vyxDialogItems",
                                user_items, "vyxDialogNumItems", 29, "vyxButtonItems", user_buttons,
                                "vyxButtonNumItems", 4, "vyxSpace", 1, "vyxMargin", 10, nullptr);
  }
  // The fields are filled on each call, so text left from an earlier, cancelled edit does not
  // reappear.
  VyxDialogSetValues(fnk_user_db, reinterpret_cast<char *>(record));
  XtManageChild(fnk_user_frame);
  const int result = VyxDialogBlocking(fnk_user_db);
  // Both pointers are shared and their addresses went to ftg_make_frame, so they are tested again
  // after the wait.
  if (fnk_user_frame)
    XtUnmanageChild(fnk_user_frame);
  if (result != 2 || !fnk_user_db)
    return 0;
  VyxDialogGetValues(fnk_user_db, reinterpret_cast<char *>(record));
  return 1;
}

void
AcceptCallback(Widget, XtPointer, XtPointer)
{
  // 2 is the one result FtgBlockingMatProps takes as acceptance; "Cancel" returns 1.
  if (fnk_user_db)
    VyxDialogBlockingReturn(fnk_user_db, 2);
}

void
CancelCallback(Widget, XtPointer, XtPointer)
{
  if (fnk_user_db)
    VyxDialogBlockingReturn(fnk_user_db, 1);
}

// Saves what the fields show at this moment, not the caller's record, which does not receive the
// edits until "Accept". An empty field is written as 0. An empty file name ends the export without
// a message.
void
ExportCallback(Widget, XtPointer, XtPointer)
{
  if (!fnk_user_db)
    return;
  const char *name = BlockingFileBoxOutput("", "");
  if (!name || !name[0])
    return;
  float v[14];
  for (int k = 0; k < 14; k++)
    v[k] = field_number(VyxDialogGetItemWidget(fnk_user_db, 2 + 2 * k));
  UtlOutFile out;
  if (!utl_out_open(name, &out)) {
    const char *lines[2] = {"Cannot create the file", name};
    ftg_acknowledge(lines, 2);
    return;
  }
  if (!ftg_user_mat_write(out.fp, v)) {
    // Drops the output that was begun; the commit is reached only after ftg_user_mat_write reports
    // success.
    utl_out_abort(&out);
    const char *lines[2] = {"Cannot write the file", name};
    ftg_acknowledge(lines, 2);
    return;
  }
  utl_out_commit(&out);
}

// Loads a material file into the fields of the open dialog. The caller's record is not touched, so
// the values still need "Accept".
void
ImportCallback(Widget, XtPointer, XtPointer)
{
  if (!fnk_user_db)
    return;
  const char *name = VyxFileBoxInput(toplevel, nullptr, 100, 100);
  if (!name || !name[0])
    return;
  std::FILE *fp = std::fopen(name, "r");
  if (!fp) {
    const char *lines[2] = {"Cannot open the file", name};
    ftg_acknowledge(lines, 2);
    return;
  }
  float v[14] = {};
  int got[14] = {};
  ftg_user_mat_read(fp, v, got);
  std::fclose(fp);
  for (int k = 0; k < 14; k++) {
    // Constants the file did not supply keep the text already in their field instead of turning
    // into 0.
    if (!got[k])
      continue;
    char text[40];
    std::snprintf(text, sizeof text, "%g", double(v[k]));
    VyxFieldSetText(VyxDialogGetItemWidget(fnk_user_db, 2 + 2 * k), text);
  }
}

namespace {

// The open rate plot's points, for its "File" button.
struct RatePlot {
  Widget db;
  // Number of points used in x and y, both curves together; counts holds the split between the
  // two.
  int num;
  float x[250], y[250];
  int counts[2];
};
// Points at a local variable of the running FtgBlockingdadNPlot and is null when no plot is open.
RatePlot *rate_plot = nullptr;

// Slots 1 to 5 and 7 are filled by index before each plot, so the order here must not change. The
// doubles flag is 0 because RatePlot stores floats, and both axes are logarithmic.
Arg dadN_plot_args[13] = {{"vyxTitle", XtArgVal("Crack Growth Rate Model")},
                          {"vyxXLabel", 0},
                          {"vyxYLabel", 0},
                          {"vyxXValues", 0},
                          {"vyxYValues", 0},
                          {"vyxXYNumPoints", 0},
                          {"vyxNumCurves", 2},
                          {"vyxCurvePts", 0},
                          {XtNwidth, 500},
                          {XtNheight, 450},
                          {"vyxDoubles", 0},
                          {"vyxLogX", 1},
                          {"vyxLogY", 1}};

} // namespace

// Plots the two growth-rate curves of the material and waits for "Dismiss". The points live in a
// local variable whose addresses go to the plot widget, so the function must not return before the
// wait is over and the frame destroyed. Returns 0 without a material record or parent.
int
FtgBlockingdadNPlot(FtgMatData data, int units, double thickness, Widget parent)
{
  if (!data || !data->mat_props || !parent)
    return 0;
  RatePlot plot = {};
  plot.num = ftg_dadn_curves(data->mat_props, units, thickness, plot.x, plot.y, plot.counts);
  dadN_plot_args[1].value = XtArgVal(ftg_dadn_label(units, 0));
  dadN_plot_args[2].value = XtArgVal(ftg_dadn_label(units, 1));
  dadN_plot_args[3].value = XtArgVal(plot.x);
  dadN_plot_args[4].value = XtArgVal(plot.y);
  dadN_plot_args[5].value = plot.num;
  dadN_plot_args[7].value = XtArgVal(plot.counts);
  static VyxButtonItem buttons[2] = {{"File", DadNPlotButton, reinterpret_cast<char *>(1)},
                                     {"Dismiss", DadNPlotButton, reinterpret_cast<char *>(0)}};
  VyxDialogItem item[1] = {{1, 1, 1, 1, "", &vyxXYWidgetClass, 0, nullptr, dadN_plot_args, 13}};
  Widget frame = XtVaCreateWidget("", vyxFrameWidgetClass, parent, XtNx, 50, XtNy, 50, nullptr);
  plot.db = XtVaCreateManagedWidget(
      "ftgHistPlot", vyxDialogWidgetClass, frame, "vyxDialogItems", item, "vyxDialogNumItems", 1,
      "vyxButtonItems", buttons, "vyxButtonNumItems", 2, "vyxSpace", 10, "vyxMargin", 10, nullptr);
  // The previous pointer is put back after the wait, so a plot opened while another is waiting
  // leaves the outer one's buttons working on their own points.
  RatePlot *outer = rate_plot;
  rate_plot = &plot;
  XtManageChild(frame);
  VyxDialogBlocking(plot.db);
  rate_plot = outer;
  XtDestroyWidget(frame);
  return 1;
}

// Serves both buttons: client data 1 writes the points to a file and leaves the plot open,
// anything else ends the wait.
void
DadNPlotButton(Widget, XtPointer client_data, XtPointer)
{
  if (!rate_plot)
    return;
  if (client_data != reinterpret_cast<XtPointer>(1)) {
    VyxDialogBlockingReturn(rate_plot->db, 1);
    return;
  }
  const char *name = BlockingFileBoxOutput("", "");
  if (!name || !name[0])
    return;
  UtlOutFile out;
  if (!utl_out_open(name, &out)) {
    const char *lines[2] = {"Cannot create the file", name};
    ftg_acknowledge(lines, 2);
    return;
  }
  // One "x tab y" line per point. The second curve follows the first without a separator.
  for (int i = 0; i < rate_plot->num; i++)
    std::fprintf(out.fp, "%g\t%g\n", double(rate_plot->x[i]), double(rate_plot->y[i]));
  utl_out_commit(&out);
}
