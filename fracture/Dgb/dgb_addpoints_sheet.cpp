// The points dialog: a sheet of x, y, z rows, filled from three entry fields or imported from a
// text file of "%f %f %f" lines, for the programs' own entries to it.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include <X11/StringDefs.h>

#include "Dgb/dgb_Message.h"
#include "Dgb/dgb_attr.h"

#include "Dgb/dgb_addpoints.h"
#include "Dgb/dgb_pattern.h"
#include "Dgb/dgb_services.h"
#include "Utl/utl_mm.h"
#include "Xtk/field.h"
#include "Xtk/label.h"
#include "Xtk/spreadsheet.h"

namespace {

// Runs a modal sheet of points on one kept state, ap, which the callbacks share.
// dgb_add_points_run makes the dialog when there is none, fills the sheet and waits until a button
// sets ap.flag. The buttons enter through point_buttons, and the editing ones work on cell text
// alone. Accept calls collect, which turns that text into ap.points, and only then does the
// caller's array change. next_empty_row picks the row to fill next and keeps ap.hilite_row in step
// with the highlight.
struct DgbAddPoint {
  Widget spread;
  Widget x_field, y_field, z_field;
};

struct {
  DgbAddPoint w;
  Widget frame, dialog;
  volatile int flag; // 0 open, 1 Cancel, 2 Accept
  int hilite_row;    // 0 none
  int num_vals;
  // Owned by the dialog: collect rebuilds the array and the next run frees it, so the caller is
  // given a copy.
  GeoPoint *points;
} ap;

Arg sheet_args[] = {{"vyxCols", 3},       {"vyxRows", 15},       {"vyxColsShown", 3},
                    {"vyxRowsShown", 10}, {"vyxEditable", 1},    {"vyxFieldSize", 8},
                    {"vyxFieldType", 2},  {"vyxInfiniteRows", 1}};
Arg entry_args[] = {{"vyxEditable", 1}, {"vyxJustify", 1}, {"vyxInitialSize", 5}};
// Index of "vyxInitialSize" in entry_args; it has to follow if that table is reordered. The three
// entry fields share the table, so one value sets all their widths.
constexpr int kEntrySizeArg = 2;
Arg title_args[] = {{"vyxJustify", 2}};
Arg label_args[] = {{"vyxJustify", 1}};

// Positions matter: dgb_add_points_run retitles item 0, fetches the widgets of items 1, 5, 6 and 7
// by index and passes the item count as 8.
VyxDialogItem items[] = {
    {1, 1, 9, 1, "Type in Points and Select Accept to Add to Model", &vyxLabelWidgetClass, 0,
     nullptr, title_args, 1},
    {1, 2, 9, 7, "", &vyxSpreadSheetWidgetClass, 0, nullptr, sheet_args, 8},
    {1, 9, 3, 1, "x coordinate", &vyxLabelWidgetClass, 0, nullptr, label_args, 1},
    {4, 9, 3, 1, "y coordinate", &vyxLabelWidgetClass, 0, nullptr, label_args, 1},
    {7, 9, 3, 1, "z coordinate", &vyxLabelWidgetClass, 0, nullptr, label_args, 1},
    {1, 10, 3, 1, "", &vyxFloatFieldWidgetClass, 0, nullptr, entry_args, 3},
    {4, 10, 3, 1, "", &vyxFloatFieldWidgetClass, 0, nullptr, entry_args, 3},
    {7, 10, 3, 1, "", &vyxFloatFieldWidgetClass, 0, nullptr, entry_args, 3},
};

/// 1 when the text starts with a number, read into *v.
bool
number(const char *text, float *v)
{
  // Only the start of the text has to be a number: "1.5abc" reads as 1.5, while "abc" fails.
  return text && sscanf(text, "%f", v) == 1;
}

// Tests only that the three cells hold text; whether they are numbers is left to collect.
bool
row_complete(int row)
{
  for (int col = 1; col <= 3; ++col)
    if (!dgb_filled(VyxSpreadSheetGetText(ap.w.spread, row, col)))
      return false;
  return true;
}

/// The first row with an empty cell, appended when every row is complete; highlighted.
int
next_empty_row()
{
  int rows = 0, cols = 0;
  VyxSpreadSheetGetSize(ap.w.spread, &rows, &cols);
  int row = 1;
  while (row <= rows && row_complete(row))
    ++row;
  // With 15 complete rows the loop ends at row 16, which does not exist until it is added here,
  // before the highlight needs it.
  if (row > rows)
    VyxSpreadSheetAddRow(ap.w.spread);
  VyxSpreadSheetHighlightRow(ap.w.spread, row);
  ap.hilite_row = row;
  return row;
}

void
set_point(int row, const GeoPoint &p)
{
  const float v[3] = {p.x, p.y, p.z};
  for (int col = 0; col < 3; ++col) {
    char text[32];
    // "%g" keeps six significant digits, so 0.1234567 is shown, and later collected, as 0.123457.
    snprintf(text, sizeof text, "%g", v[col]);
    VyxSpreadSheetSetText(ap.w.spread, row, col + 1, text);
  }
}

void
clear_all()
{
  VyxSpreadSheetClear(ap.w.spread);
  for (Widget f : {ap.w.x_field, ap.w.y_field, ap.w.z_field})
    VyxFieldSetText(f, "");
}

void
import_points()
{
  const char *name = BlockingFileBox(nullptr);
  if (!name)
    return;
  FILE *fp = fopen(name, "r");
  if (!fp)
    return;
  char line[255];
  int lines = 0;
  while (fgets(line, sizeof line, fp))
    ++lines;
  // The counting pass has left the stream at its end, so it goes back to the start for the reading
  // pass.
  rewind(fp);
  int row = next_empty_row();
  // Each piece of a line longer than the buffer is read as a line of its own, as counted.
  for (int i = 0; i < lines && fgets(line, sizeof line, fp); ++i) {
    GeoPoint p;
    // Headings, blank lines and lines with fewer than three numbers are skipped without using up a
    // row, since row advances only after a point is stored.
    if (sscanf(line, "%f %f %f", &p.x, &p.y, &p.z) != 3)
      continue;
    set_point(row++, p);
  }
  next_empty_row();
  fclose(fp);
}

void
add_entry()
{
  int row = next_empty_row();
  const char *t[3] = {VyxFieldGetText(ap.w.x_field), VyxFieldGetText(ap.w.y_field),
                      VyxFieldGetText(ap.w.z_field)};
  // All three fields must hold text, otherwise nothing is copied. The texts go in as typed and are
  // first checked as numbers on Accept.
  if (dgb_filled(t[0]) && dgb_filled(t[1]) && dgb_filled(t[2]))
    for (int col = 0; col < 3; ++col)
      VyxSpreadSheetSetText(ap.w.spread, row, col + 1, t[col]);
  next_empty_row();
}

void
delete_row()
{
  // The row is emptied, not removed, so the rows below keep their numbers; collect passes over the
  // gap, and next_empty_row offers the first such row for new input.
  if (ap.hilite_row > 0) {
    for (int col = 1; col <= 3; ++col)
      VyxSpreadSheetSetText(ap.w.spread, ap.hilite_row, col, "");
    VyxSpreadSheetUnHighlightRow(ap.w.spread);
    ap.hilite_row = 0;
  }
  next_empty_row();
}

void
refuse(const char *where)
{
  char text[96];
  snprintf(text, sizeof text, "%s holds a coordinate that is not a number", where);
  const char *lines[] = {text, "Correct it or empty it before Accept.", nullptr};
  DgbBlockingMessage(lines, nullptr);
}

/// Collects the complete rows, else the three entry fields; false (nothing kept) when one of
/// them does not start with a number.
bool
collect()
{
  utl_free(ap.points);
  ap.points = nullptr;
  ap.num_vals = 0;
  int rows = 0, cols = 0;
  VyxSpreadSheetGetSize(ap.w.spread, &rows, &cols);
  for (int row = 1; row <= rows; ++row) {
    // Incomplete rows are dropped without a message: of (1, 2, 3), (4, empty, 6) and (7, 8, 9),
    // the first and third are kept and num_vals becomes 2.
    if (!row_complete(row))
      continue;
    GeoPoint p;
    if (!number(VyxSpreadSheetGetText(ap.w.spread, row, 1), &p.x) ||
        !number(VyxSpreadSheetGetText(ap.w.spread, row, 2), &p.y) ||
        !number(VyxSpreadSheetGetText(ap.w.spread, row, 3), &p.z)) {
      char where[32];
      snprintf(where, sizeof where, "Row %d", row);
      refuse(where);
      // The rows gathered so far are discarded too, so a refused Accept leaves no partial list
      // behind.
      utl_free(ap.points);
      ap.points = nullptr;
      ap.num_vals = 0;
      return false;
    }
    ap.points =
        static_cast<GeoPoint *>(utl_realloc(ap.points, size_t(ap.num_vals + 1) * sizeof(GeoPoint)));
    ap.points[ap.num_vals++] = p;
  }
  const char *t[3] = {VyxFieldGetText(ap.w.x_field), VyxFieldGetText(ap.w.y_field),
                      VyxFieldGetText(ap.w.z_field)};
  // The entry fields count only when the sheet gave no point, which lets a single point be typed
  // and accepted without pressing Add.
  if (ap.num_vals == 0 && dgb_filled(t[0]) && dgb_filled(t[1]) && dgb_filled(t[2])) {
    GeoPoint p;
    if (!number(t[0], &p.x) || !number(t[1], &p.y) || !number(t[2], &p.z)) {
      refuse("An entry field");
      return false;
    }
    ap.points = static_cast<GeoPoint *>(utl_calloc(1, sizeof(GeoPoint)));
    ap.points[0] = p;
    ap.num_vals = 1;
  }
  return true;
}

void
point_buttons(Widget, XtPointer client, XtPointer)
{
  // The client data is the button's position in the buttons table, 0 to 5, carried as a pointer
  // value.
  switch (int(reinterpret_cast<intptr_t>(client))) {
  case 0:
    import_points();
    break;
  case 1:
    add_entry();
    break;
  case 2:
    delete_row();
    break;
  case 3:
    clear_all();
    break;
  // When collect refuses, the flag stays 0, so the dialog remains open for the correction.
  case 4:
    if (collect())
      ap.flag = 2;
    break;
  case 5:
    ap.flag = 1;
    break;
  }
}

// Follows the user's cell moves so that Delete acts on the row the user is in.
void
row_moved(Widget, XtPointer, XtPointer call)
{
  auto *m = static_cast<VyxSpreadShtMoveCell>(call);
  if (!m)
    return;
  VyxSpreadSheetHighlightRow(ap.w.spread, m->row);
  ap.hilite_row = m->row;
}

VyxButtonItem buttons[] = {
    {"Import", point_buttons, (char *)0}, {"Add", point_buttons, (char *)1},
    {"Delete", point_buttons, (char *)2}, {"Clear", point_buttons, (char *)3},
    {"Accept", point_buttons, (char *)4}, {"Cancel", point_buttons, (char *)5}};

// Runs when the frame is destroyed from elsewhere. Clearing the widget pointers makes the next run
// build a new dialog instead of using dead widgets.
void
forget(Widget, XtPointer, XtPointer)
{
  ap.frame = ap.dialog = nullptr;
  ap.w = {};
  ap.hilite_row = 0;
}

} // namespace

int
dgb_add_points_run(const DgbAddPointsLook &look, int *count, GeoPoint **points)
{
  if (!count || !points)
    return 0;
  if (!ap.dialog) {
    // The look must be in the tables before the dialog is made from them; while that dialog lives,
    // the look of later calls is not used.
    items[0].name = look.title;
    entry_args[kEntrySizeArg].value = look.entry_size;
    ap.dialog = dgb_make_dialog(&ap.frame, "DB", items, 8, buttons, 6, 100, 200);
    if (!ap.dialog)
      return 0;
    XtAddCallback(ap.frame, XtNdestroyCallback, forget, nullptr);
    ap.w.spread = VyxDialogGetItemWidget(ap.dialog, 1);
    ap.w.x_field = VyxDialogGetItemWidget(ap.dialog, 5);
    ap.w.y_field = VyxDialogGetItemWidget(ap.dialog, 6);
    ap.w.z_field = VyxDialogGetItemWidget(ap.dialog, 7);
    VyxSpreadSheetSetColLabel(ap.w.spread, 1, "X");
    VyxSpreadSheetSetColLabel(ap.w.spread, 2, "Y");
    VyxSpreadSheetSetColLabel(ap.w.spread, 3, "Z");
    XtAddCallback(ap.w.spread, "vyxMoveCell", row_moved, nullptr);
  }
  utl_free(ap.points);
  ap.points = nullptr;
  ap.num_vals = 0;
  // Without points from the caller the sheet is not cleared and still shows its earlier rows.
  if (*count > 0 && *points) {
    clear_all();
    int row = next_empty_row();
    for (int i = 0; i < *count; ++i)
      set_point(row + i, (*points)[i]);
    next_empty_row();
  }
  // Reset before waiting, since a value left from the previous run would end the wait at once.
  ap.flag = 0;
  XtManageChild(ap.frame);
  dgb_wait_flag(ap.dialog, &ap.flag, true);
  XtUnmanageChild(ap.frame);
  if (ap.flag != 2)
    return 0;
  *points = static_cast<GeoPoint *>(
      utl_realloc(*points, size_t(ap.num_vals > 0 ? ap.num_vals : 0) * sizeof(GeoPoint)));
  if (ap.num_vals > 0)
    std::memcpy(*points, ap.points, size_t(ap.num_vals) * sizeof(GeoPoint));
  *count = ap.num_vals;
  return 1;
}
