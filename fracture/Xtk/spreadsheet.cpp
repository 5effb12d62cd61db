// Spreadsheet: three paged boxes (row labels, column labels, data) over cell-grid forms, with
// scrollbars shown only when needed, wrap-around cell moves and rows appended on demand.
#include <X11/IntrinsicP.h>

#include <X11/CompositeP.h>
#include <X11/StringDefs.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "Utl/utl_mm.h"
#include "Xtk/fbox.h"
#include "Xtk/field.h"
#include "Xtk/form.h"
#include "Xtk/form_int.h"
#include "Xtk/scroll_int.h"
#include "Xtk/scrollbar.h"
#include "Xtk/spreadsheet.h"
#include "Xtk/xtk_int.h"

namespace {

struct VyxSpreadSheetPart {
  int margin;
  int space;
  int cell_width, cell_height;
  int rows, cols;
  int rows_shown, cols_shown;
  int editable;
  int field_size;
  VyxSpreadShtItemType *field_types;
  int infinite_rows;
  XtCallbackList move_cell;
  Widget row_label_form, row_label_box;
  Widget col_label_form, col_label_box;
  Widget data_form, data_box;
  Widget vert_scroll, horiz_scroll;
  int start_row, start_col;
  int highlight_row;
  // Kind of every column when field_types held a single code; kinds is then NULL.
  int uniform_kind;
  int *kinds;
};

struct VyxSpreadSheetRec {
  CorePart core;
  CompositePart composite;
  VyxSpreadSheetPart sheet;
};

struct VyxSpreadSheetClassRec {
  CoreClassPart core_class;
  CompositeClassPart composite_class;
};

VyxSpreadSheetPart &
sp(Widget w)
{
  return reinterpret_cast<VyxSpreadSheetRec *>(w)->sheet;
}

#define SS(field) XtOffsetOf(VyxSpreadSheetRec, sheet.field)

XtResource resources[] = {
    {XtNborderWidth, XtCBorderWidth, XtRDimension, sizeof(Dimension),
     XtOffsetOf(VyxSpreadSheetRec, core.border_width), XtRImmediate, (XtPointer)0},
    {(char *)"vyxBackgroundColor", (char *)"VyxBackgroundColor", XtRPixel, sizeof(Pixel),
     XtOffsetOf(VyxSpreadSheetRec, core.background_pixel), XtRString, (XtPointer) "#262626"},
    {(char *)"vyxMargin", (char *)"VyxMargin", XtRInt, sizeof(int), SS(margin), XtRImmediate,
     (XtPointer)5},
    {(char *)"vyxSpace", (char *)"VyxSpace", XtRInt, sizeof(int), SS(space), XtRImmediate,
     (XtPointer)5},
    {(char *)"vyxCellWidth", (char *)"VyxCellWidth", XtRInt, sizeof(int), SS(cell_width),
     XtRImmediate, (XtPointer)60},
    {(char *)"vyxCellHeight", (char *)"VyxCellHeight", XtRInt, sizeof(int), SS(cell_height),
     XtRImmediate, (XtPointer)20},
    {(char *)"vyxRows", (char *)"VyxRows", XtRInt, sizeof(int), SS(rows), XtRImmediate,
     (XtPointer)1},
    {(char *)"vyxCols", (char *)"VyxCols", XtRInt, sizeof(int), SS(cols), XtRImmediate,
     (XtPointer)1},
    {(char *)"vyxRowsShown", (char *)"VyxRowsShown", XtRInt, sizeof(int), SS(rows_shown),
     XtRImmediate, (XtPointer)1},
    {(char *)"vyxColsShown", (char *)"VyxColsShown", XtRInt, sizeof(int), SS(cols_shown),
     XtRImmediate, (XtPointer)1},
    {(char *)"vyxEditable", (char *)"VyxEditable", XtRBool, sizeof(int), SS(editable), XtRImmediate,
     (XtPointer)False},
    {(char *)"vyxFieldSize", (char *)"VyxFieldSize", XtRInt, sizeof(int), SS(field_size),
     XtRImmediate, (XtPointer)10},
    {(char *)"vyxFieldType", (char *)"VyxFieldType", XtRPointer, sizeof(VyxSpreadShtItemType *),
     SS(field_types), XtRImmediate, nullptr},
    {(char *)"vyxInfiniteRows", (char *)"VyxInfiniteRows", XtRBool, sizeof(int), SS(infinite_rows),
     XtRImmediate, (XtPointer)False},
    {(char *)"vyxMoveCell", (char *)"VyxMoveCell", XtRCallback, sizeof(XtCallbackList),
     SS(move_cell), XtRCallback, nullptr},
};

VyxSpreadShtMoveCellRec move_rec;

bool
is_sheet(Widget w)
{
  return w && XtIsSubclass(w, vyxSpreadSheetWidgetClass);
}

WidgetClass
cell_class(Widget w, int col)
{
  const VyxSpreadSheetPart &s = sp(w);
  int kind = s.kinds ? s.kinds[col - 1] : s.uniform_kind;
  if (kind == 1)
    return vyxIntFieldWidgetClass;
  if (kind == 2)
    return vyxFloatFieldWidgetClass;
  return vyxFieldWidgetClass;
}

extern "C" void cell_focused(Widget, XtPointer, XtPointer);

Widget
make_label(Widget form, int col, int row, const char *text, int justify)
{
  return XtVaCreateManagedWidget("", vyxFieldWidgetClass, form, "vyxText", text, "vyxJustify",
                                 justify, "vyxRelief", 0, "vyxFacetWidth", 2, "vyxMargin", 2,
                                 "vyxFormX", col, "vyxFormY", row, "vyxFormWidth", 1,
                                 "vyxFormHeight", 1, nullptr);
}

void
make_col_label(Widget w, int col)
{
  char text[8];
  snprintf(text, sizeof text, "%c", 'A' + (col - 1));
  make_label(sp(w).col_label_form, col, 1, text, 2);
}

void
make_row_label(Widget w, int row)
{
  char text[16];
  snprintf(text, sizeof text, "%d", row);
  make_label(sp(w).row_label_form, 1, row, text, 1);
}

/// A data cell; initial cells get the initial size, cells that report their focus the report.
void
make_cell(Widget w, int row, int col, bool initial, bool report_focus)
{
  VyxSpreadSheetPart &s = sp(w);
  Arg args[12];
  Cardinal n = 0;
  XtSetArg(args[n], "vyxJustify", 1);
  ++n;
  XtSetArg(args[n], "vyxRelief", 1);
  ++n;
  XtSetArg(args[n], "vyxFacetWidth", 2);
  ++n;
  XtSetArg(args[n], "vyxMargin", 2);
  ++n;
  XtSetArg(args[n], "vyxEditable", s.editable);
  ++n;
  XtSetArg(args[n], "vyxFormX", col);
  ++n;
  XtSetArg(args[n], "vyxFormY", row);
  ++n;
  XtSetArg(args[n], "vyxFormWidth", 1);
  ++n;
  XtSetArg(args[n], "vyxFormHeight", 1);
  ++n;
  if (initial) {
    XtSetArg(args[n], "vyxInitialSize", s.field_size);
    ++n;
  }
  Widget cell = XtCreateManagedWidget("", cell_class(w, col), s.data_form, args, n);
  if (report_focus) {
    intptr_t packed = intptr_t(row - 1) * 65536 + (col - 1);
    XtAddCallback(cell, (char *)"vyxFocusCallback", cell_focused,
                  reinterpret_cast<XtPointer>(packed));
  }
}

void
append_row(Widget w)
{
  VyxSpreadSheetPart &s = sp(w);
  ++s.rows;
  make_row_label(w, s.rows);
  for (int c = 1; c <= s.cols; ++c)
    make_cell(w, s.rows, c, false, true);
}

int
min_width(Widget form)
{
  int wd = 0, space = 0;
  VyxFormMinWidth(form, &wd, &space);
  return wd;
}

int
min_height(Widget form)
{
  int ht = 0, space = 0;
  VyxFormMinHeight(form, &ht, &space);
  return ht;
}

int
form_space(Widget form)
{
  int cw, ch, rows, cols, margin, space;
  VyxFormGetSizeInfo(form, &cw, &ch, &rows, &cols, &margin, &space);
  return space;
}

void
preferred(Widget w, int *width, int *height)
{
  VyxSpreadSheetPart &s = sp(w);
  int fs = form_space(s.data_form);
  int rl_w = min_width(s.row_label_form) + s.space;
  int cl_h = min_height(s.col_label_form) + s.space;
  int data_w, data_h;
  if (s.field_size == -1) {
    data_w = s.cols_shown * min_width(s.col_label_form) + (s.cols_shown - 1) * fs;
    data_h = s.rows_shown * min_height(s.row_label_form) + (s.rows_shown - 1) * fs;
  } else {
    data_w = s.cols_shown * min_width(s.data_form) + (s.cols_shown - 1) * fs;
    data_h = s.rows_shown * min_height(s.data_form) + (s.rows_shown - 1) * fs;
  }
  int wd = 2 * s.margin + rl_w + data_w;
  if (s.rows_shown < s.rows)
    wd += s.space + s.vert_scroll->core.width;
  int ht = 2 * s.margin + cl_h + data_h;
  if (s.cols_shown < s.cols)
    ht += s.space + s.horiz_scroll->core.height;
  *width = std::max(wd, 1);
  *height = std::max(ht, 1);
}

int
fit(int avail, int item, int fs, int most)
{
  int n = item + fs > 0 ? (fs + avail) / (item + fs) : most;
  return std::clamp(n, 1, std::max(most, 1));
}

void
layout(Widget w)
{
  VyxSpreadSheetPart &s = sp(w);
  const int W = w->core.width, H = w->core.height, m = s.margin;
  int fs = form_space(s.data_form);
  int rl_w = min_width(s.row_label_form) + s.space;
  int cl_h = min_height(s.col_label_form) + s.space;
  int cl_cell_w = min_width(s.col_label_form);
  int item_w = std::max(cl_cell_w, min_width(s.data_form));
  int item_h = min_height(s.data_form);
  int sbw = s.vert_scroll->core.width, sbh = s.horiz_scroll->core.height;

  int avail_w = W - rl_w - 2 * m;
  int ncols = fit(avail_w, item_w, fs, s.cols);
  int avail_h = H - cl_h - 2 * m;
  int nrows = fit(avail_h, item_h, fs, s.rows);

  int used_w, row_box_w, data_x;
  bool vert = nrows < s.rows;
  if (vert) {
    avail_w = W - rl_w - s.space - 2 * m - sbw;
    // The same item width as without the scrollbar: the label width alone would shrink the
    // data cells below the size of their fields.
    ncols = fit(avail_w, item_w, fs, s.cols);
    VyxFormUsedSize(s.data_form, avail_w, ncols, &used_w);
    row_box_w = W - 2 * (m + s.space) - used_w - sbw;
    data_x = m + row_box_w + s.space;
  } else {
    VyxFormUsedSize(s.data_form, avail_w, ncols, &used_w);
    row_box_w = W - used_w - s.space - 2 * m;
    data_x = row_box_w + m + s.space;
  }
  int used_h, col_box_h, data_y;
  bool horiz = ncols < s.cols;
  if (horiz) {
    avail_h = H - cl_h - s.space - 2 * m - sbh;
    nrows = fit(avail_h, item_h, fs, s.rows);
    VyxFormUsedSize(s.data_form, avail_h, nrows, &used_h);
    col_box_h = H - used_h - s.space - 2 * m - sbh;
  } else {
    VyxFormUsedSize(s.data_form, avail_h, nrows, &used_h);
    col_box_h = H - used_h - s.space - 2 * m;
  }
  data_y = col_box_h + m + s.space;

  VyxFBoxSetNumShown(s.row_label_box, nrows, 1);
  VyxFBoxSetNumShown(s.col_label_box, 1, ncols);
  VyxFBoxSetNumShown(s.data_box, nrows, ncols);
  xtk_configure(s.data_box, data_x, data_y, used_w, used_h);
  xtk_configure(s.row_label_box, m, data_y, row_box_w, used_h);
  xtk_configure(s.col_label_box, data_x, m, used_w, col_box_h);
  if (vert)
    xtk_configure(s.vert_scroll, data_x + used_w + s.space, data_y, sbw, used_h);
  if (horiz)
    xtk_configure(s.horiz_scroll, data_x, data_y + used_h + s.space, used_w, sbh);
  s.rows_shown = nrows;
  s.cols_shown = ncols;
}

int
first_row(Widget w)
{
  int row = 1, col = 1;
  VyxFBoxPosition(sp(w).data_box, &row, &col);
  return row;
}

int
first_col(Widget w)
{
  int row = 1, col = 1;
  VyxFBoxPosition(sp(w).data_box, &row, &col);
  return col;
}

void
update_scrollbars(Widget w)
{
  VyxSpreadSheetPart &s = sp(w);
  if (s.rows_shown < s.rows) {
    XtManageChild(s.vert_scroll);
    VyxScrollbarSetSlider(s.vert_scroll, xtk_slider_size(s.rows_shown, s.rows),
                          xtk_slider_position(first_row(w), s.rows_shown, s.rows));
  } else {
    XtUnmanageChild(s.vert_scroll);
  }
  if (s.cols_shown < s.cols) {
    XtManageChild(s.horiz_scroll);
    VyxScrollbarSetSlider(s.horiz_scroll, xtk_slider_size(s.cols_shown, s.cols),
                          xtk_slider_position(first_col(w), s.cols_shown, s.cols));
  } else {
    XtUnmanageChild(s.horiz_scroll);
  }
}

/// First shown row (vertical) or column of both boxes of that direction.
void
set_first(Widget w, bool vertical, int pos)
{
  VyxSpreadSheetPart &s = sp(w);
  xtk_fbox_set_first(vertical ? s.row_label_box : s.col_label_box, vertical, pos);
  xtk_fbox_set_first(s.data_box, vertical, pos);
  (vertical ? s.start_row : s.start_col) = pos;
}

Widget
cell_at(Widget form, int row, int col)
{
  CompositeWidget c = reinterpret_cast<CompositeWidget>(form);
  for (Cardinal i = 0; i < c->composite.num_children; ++i) {
    Widget ch = c->composite.children[i];
    auto *con = static_cast<VyxFormConstraintRec *>(ch->core.constraints);
    if (!ch->core.being_destroyed && con->form.y_cell == row && con->form.x_cell == col)
      return ch;
  }
  return nullptr;
}

extern "C" {

void
cell_focused(Widget cell, XtPointer client, XtPointer)
{
  Widget form = XtParent(cell);
  Widget w = XtParent(XtParent(form));
  if (!is_sheet(w) || XtHasCallbacks(w, (char *)"vyxMoveCell") != XtCallbackHasSome)
    return;
  intptr_t packed = reinterpret_cast<intptr_t>(client);
  move_rec.row = int(packed / 65536) + 1;
  move_rec.col = int(packed % 65536) + 1;
  move_rec.spread_sheet = w;
  XtCallCallbacks(w, (char *)"vyxMoveCell", &move_rec);
}

static void
cell_moved(Widget, XtPointer client, XtPointer call)
{
  Widget w = static_cast<Widget>(client);
  VyxSpreadSheetPart &s = sp(w);
  auto *m = static_cast<VyxFormMoveCellDataRec *>(call);
  int row = 1, col = 1, append = 0;
  xtk_sheet_move(s.rows, s.cols, m->row, m->col, m->direction, s.infinite_rows, &row, &col,
                 &append);
  if (append)
    append_row(w);
  int start_row = xtk_scroll_into_view(row, s.start_row, s.rows_shown);
  if (start_row != s.start_row) {
    set_first(w, true, start_row);
    if (XtIsManaged(s.vert_scroll))
      VyxScrollbarSetPos(s.vert_scroll, xtk_slider_position(start_row, s.rows_shown, s.rows));
  }
  int start_col = xtk_scroll_into_view(col, s.start_col, s.cols_shown);
  if (start_col != s.start_col) {
    set_first(w, false, start_col);
    if (XtIsManaged(s.horiz_scroll))
      VyxScrollbarSetPos(s.horiz_scroll, xtk_slider_position(start_col, s.cols_shown, s.cols));
  }
  Widget target = cell_at(s.data_form, row, col);
  if (target) {
    Time t = CurrentTime;
    if (XtCallAcceptFocus(target, &t))
      VyxFormSetFocusWidget(s.data_form, target);
  }
}

static void
scrolled(Widget bar, XtPointer client, XtPointer call)
{
  Widget w = static_cast<Widget>(client);
  VyxSpreadSheetPart &s = sp(w);
  auto *r = static_cast<VyxScrollbarCallbackRec *>(call);
  const bool vertical = bar == s.vert_scroll;
  if (r->mouse_region == 3) {
    int total = vertical ? s.rows : s.cols, shown = vertical ? s.rows_shown : s.cols_shown;
    set_first(w, vertical, r->scroll_position * (total - shown) / 100 + 1);
    return;
  }
  // A line down with the last row in view grows an editable sheet of infinite rows.
  if (vertical && r->mouse_region == 5 && s.editable && s.infinite_rows &&
      s.start_row + s.rows_shown > s.rows)
    append_row(w);
  int first = 1;
  if (!xtk_fbox_scroll(vertical ? s.row_label_box : s.col_label_box, vertical, r->mouse_region,
                       &first))
    return;
  xtk_fbox_scroll(s.data_box, vertical, r->mouse_region, &first);
  int &start = vertical ? s.start_row : s.start_col;
  start = first;
  VyxScrollbarSetPos(bar, vertical ? xtk_slider_position(start, s.rows_shown, s.rows)
                                   : xtk_slider_position(start, s.cols_shown, s.cols));
}

static void
ss_initialize(Widget, Widget nw, ArgList, Cardinal *)
{
  VyxSpreadSheetPart &s = sp(nw);
  s.rows = std::max(s.rows, 1);
  s.cols = std::max(s.cols, 1);
  s.rows_shown = std::max(s.rows_shown, 1);
  s.cols_shown = std::max(s.cols_shown, 1);
  uintptr_t types = reinterpret_cast<uintptr_t>(s.field_types);
  s.kinds = nullptr;
  s.uniform_kind = 0;
  if (types <= 2) {
    s.uniform_kind = int(types);
  } else {
    // The caller's array need not outlive the call.
    s.kinds = static_cast<int *>(utl_calloc(size_t(s.cols), sizeof(int)));
    std::copy(s.field_types, s.field_types + s.cols, s.kinds);
  }
  s.field_types = nullptr;
  s.start_row = s.start_col = 1;
  s.highlight_row = 0;

  s.vert_scroll =
      XtVaCreateWidget("scrollbar", vyxScrollbarWidgetClass, nw, "vyxFacetWidth", 2, nullptr);
  s.horiz_scroll = XtVaCreateWidget("scrollbar", vyxScrollbarWidgetClass, nw, "vyxFacetWidth", 2,
                                    "vyxOrientation", 1, nullptr);
  XtAddCallback(s.vert_scroll, XtNcallback, scrolled, nw);
  XtAddCallback(s.horiz_scroll, XtNcallback, scrolled, nw);
  s.row_label_box = XtVaCreateManagedWidget("rowLabelBox", vyxFBoxWidgetClass, nw, "vyxFBoxRows",
                                            s.rows_shown, "vyxFBoxCols", 1, nullptr);
  s.col_label_box = XtVaCreateManagedWidget("colLabelBox", vyxFBoxWidgetClass, nw, "vyxFBoxRows", 1,
                                            "vyxFBoxCols", s.cols_shown, nullptr);
  s.data_box = XtVaCreateManagedWidget("dataBox", vyxFBoxWidgetClass, nw, "vyxFBoxRows",
                                       s.rows_shown, "vyxFBoxCols", s.cols_shown, nullptr);
  s.row_label_form = XtVaCreateManagedWidget("rowForm", vyxFormWidgetClass, s.row_label_box,
                                             "vyxSpace", 1, "vyxMargin", 0, nullptr);
  s.col_label_form = XtVaCreateManagedWidget("colForm", vyxFormWidgetClass, s.col_label_box,
                                             "vyxSpace", 1, "vyxMargin", 0, nullptr);
  s.data_form = XtVaCreateManagedWidget("dataForm", vyxFormWidgetClass, s.data_box, "vyxSpace", 1,
                                        "vyxMargin", 0, nullptr);
  for (Widget f : {s.row_label_form, s.col_label_form, s.data_form}) {
    if (s.cell_width != 60)
      XtVaSetValues(f, "vyxCellWidth", s.cell_width, nullptr);
    if (s.cell_height != 20)
      XtVaSetValues(f, "vyxCellHeight", s.cell_height, nullptr);
  }
  for (int c = 1; c <= s.cols; ++c)
    make_col_label(nw, c);
  for (int r = 1; r <= s.rows; ++r)
    make_row_label(nw, r);
  for (int c = 1; c <= s.cols; ++c)
    for (int r = 1; r <= s.rows; ++r)
      make_cell(nw, r, c, true, true);
  if (s.editable)
    XtAddCallback(s.data_form, (char *)"vyxMoveCell", cell_moved, nw);
}

static void
ss_destroy(Widget w)
{
  xtk_free(sp(w).kinds);
  sp(w).kinds = nullptr;
}

static void
ss_resize(Widget w)
{
  layout(w);
  update_scrollbars(w);
}

static void
ss_change_managed(Widget w)
{
  VyxSpreadSheetPart &s = sp(w);
  if (w->core.width == 0 || w->core.height == 0) {
    int pw, ph;
    preferred(w, &pw, &ph);
    if (w->core.width == 0)
      w->core.width = Dimension(pw);
    if (w->core.height == 0)
      w->core.height = Dimension(ph);
  }
  layout(w);
  if (!XtIsRealized(w)) {
    int wd = 2 * s.margin + s.space + s.row_label_box->core.width + s.data_box->core.width;
    if (s.rows_shown < s.rows)
      wd += s.space + s.vert_scroll->core.width;
    int ht = 2 * s.margin + s.space + s.col_label_box->core.height + s.data_box->core.height;
    if (s.cols_shown < s.cols)
      ht += s.space + s.horiz_scroll->core.height;
    w->core.width = Dimension(wd);
    w->core.height = Dimension(ht);
  }
  update_scrollbars(w);
}

static Boolean
ss_set_values(Widget cur, Widget, Widget nw, ArgList, Cardinal *)
{
  VyxSpreadSheetPart &o = sp(cur), &n = sp(nw);
  int want_rows = n.rows, want_cols = n.cols;
  n.rows = o.rows;
  n.cols = o.cols;
  // Only the grid's growth has an effect; every other resource keeps its value.
  n.rows_shown = o.rows_shown;
  n.cols_shown = o.cols_shown;
  bool grew = false;
  while (n.rows < want_rows) {
    append_row(nw);
    grew = true;
  }
  if (want_cols > n.cols) {
    int old_cols = n.cols;
    if (n.kinds) {
      int *k = static_cast<int *>(utl_calloc(size_t(want_cols), sizeof(int)));
      std::copy(n.kinds, n.kinds + old_cols, k);
      utl_free(n.kinds);
      n.kinds = k;
      o.kinds = k;
    }
    n.cols = want_cols;
    for (int c = old_cols + 1; c <= want_cols; ++c)
      make_col_label(nw, c);
    for (int c = old_cols + 1; c <= want_cols; ++c)
      for (int r = 1; r <= n.rows; ++r)
        make_cell(nw, r, c, false, false);
    XtVaSetValues(n.col_label_box, "vyxFBoxCols", want_cols, nullptr);
    XtVaSetValues(n.data_box, "vyxFBoxCols", want_cols, nullptr);
    grew = true;
  }
  if (grew) {
    layout(nw);
    update_scrollbars(nw);
  }
  return False;
}

static Boolean
ss_accept_focus(Widget w, Time *t)
{
  if (!sp(w).editable)
    return False;
  return XtCallAcceptFocus(sp(w).data_form, t);
}

static XtGeometryResult
ss_query_geometry(Widget w, XtWidgetGeometry *request, XtWidgetGeometry *answer)
{
  int pw, ph;
  preferred(w, &pw, &ph);
  return xtk_answer_preferred(w, pw, ph, request, answer);
}

static XtGeometryResult
ss_geometry_manager(Widget, XtWidgetGeometry *, XtWidgetGeometry *)
{
  return XtGeometryNo;
}

} // extern "C"

VyxSpreadSheetClassRec spreadsheet_class = {
    {
        /* superclass */ reinterpret_cast<WidgetClass>(&compositeClassRec),
        /* class_name */ (char *)"VyxSpreadSheet",
        /* widget_size */ sizeof(VyxSpreadSheetRec),
        /* class_initialize */ nullptr,
        /* class_part_initialize */ nullptr,
        /* class_inited */ False,
        /* initialize */ ss_initialize,
        /* initialize_hook */ nullptr,
        /* realize */ XtInheritRealize,
        /* actions */ nullptr,
        /* num_actions */ 0,
        /* resources */ resources,
        /* num_resources */ XtNumber(resources),
        /* xrm_class */ NULLQUARK,
        /* compress_motion */ True,
        /* compress_exposure */ XtExposeCompressMultiple,
        /* compress_enterleave */ True,
        /* visible_interest */ False,
        /* destroy */ ss_destroy,
        /* resize */ ss_resize,
        /* expose */ nullptr,
        /* set_values */ ss_set_values,
        /* set_values_hook */ nullptr,
        /* set_values_almost */ XtInheritSetValuesAlmost,
        /* get_values_hook */ nullptr,
        /* accept_focus */ ss_accept_focus,
        /* version */ XtVersion,
        /* callback_private */ nullptr,
        /* tm_table */ nullptr,
        /* query_geometry */ ss_query_geometry,
        /* display_accelerator */ XtInheritDisplayAccelerator,
        /* extension */ nullptr,
    },
    {
        /* geometry_manager */ ss_geometry_manager,
        /* change_managed */ ss_change_managed,
        /* insert_child */ XtInheritInsertChild,
        /* delete_child */ XtInheritDeleteChild,
        /* extension */ nullptr,
    },
};

} // namespace

WidgetClass vyxSpreadSheetWidgetClass = reinterpret_cast<WidgetClass>(&spreadsheet_class);

void
VyxSpreadSheetSetText(Widget sheet, int row, int col, const char *text)
{
  if (!is_sheet(sheet))
    return;
  VyxSpreadSheetPart &s = sp(sheet);
  while (s.rows < row)
    append_row(sheet);
  if (text && row >= 1 && col >= 1 && col <= s.cols)
    VyxFormSetText(s.data_form, row, col, text);
}

char *
VyxSpreadSheetGetText(Widget sheet, int row, int col)
{
  if (!is_sheet(sheet))
    return nullptr;
  VyxSpreadSheetPart &s = sp(sheet);
  if (row < 1 || row > s.rows || col < 1 || col > s.cols)
    return nullptr;
  return VyxFormGetText(s.data_form, row, col);
}

void
VyxSpreadSheetGetSize(Widget sheet, int *rows, int *cols)
{
  if (!is_sheet(sheet))
    return;
  *rows = sp(sheet).rows;
  *cols = sp(sheet).cols;
}

void
VyxSpreadSheetAddRow(Widget sheet)
{
  if (is_sheet(sheet))
    append_row(sheet);
}

void
VyxSpreadSheetClear(Widget sheet)
{
  if (!is_sheet(sheet))
    return;
  VyxSpreadSheetPart &s = sp(sheet);
  for (int r = 1; r <= s.rows; ++r)
    for (int c = 1; c <= s.cols; ++c)
      VyxFormSetText(s.data_form, r, c, "");
}

char *
VyxSpreadSheetGetColLabel(Widget sheet, int col)
{
  if (!is_sheet(sheet) || col < 1 || col > sp(sheet).cols)
    return nullptr;
  return VyxFormGetText(sp(sheet).col_label_form, 1, col);
}

void
VyxSpreadSheetSetColLabel(Widget sheet, int col, const char *text)
{
  if (is_sheet(sheet))
    VyxFormSetText(sp(sheet).col_label_form, 1, col, text);
}

Widget
VyxSpreadSheetGetColWidget(Widget sheet, int col)
{
  if (!is_sheet(sheet))
    return nullptr;
  CompositeWidget f = reinterpret_cast<CompositeWidget>(sp(sheet).col_label_form);
  if (col < 1 || Cardinal(col) > f->composite.num_children)
    return nullptr;
  return f->composite.children[col - 1];
}

void
VyxSpreadSheetSetRowLabel(Widget sheet, int row, const char *text)
{
  if (is_sheet(sheet))
    VyxFormSetText(sp(sheet).row_label_form, row, 1, text);
}

void
VyxSpreadSheetHighlightRow(Widget sheet, int row)
{
  if (!is_sheet(sheet))
    return;
  VyxSpreadSheetPart &s = sp(sheet);
  if (s.highlight_row > 0)
    VyxFormRaiseItem(s.row_label_form, s.highlight_row, 1);
  if (row > 0)
    VyxFormSinkItem(s.row_label_form, row, 1);
  s.highlight_row = row;
}

void
VyxSpreadSheetUnHighlightRow(Widget sheet)
{
  if (!is_sheet(sheet))
    return;
  VyxSpreadSheetPart &s = sp(sheet);
  if (s.highlight_row > 0)
    VyxFormRaiseItem(s.row_label_form, s.highlight_row, 1);
  s.highlight_row = 0;
}

void
VyxSpreadSheetSetSliders(Widget sheet, int col, int row)
{
  if (!is_sheet(sheet))
    return;
  VyxSpreadSheetPart &s = sp(sheet);
  if (s.rows_shown < s.rows)
    VyxScrollbarSetPos(s.vert_scroll, xtk_slider_position(row, s.rows_shown, s.rows));
  if (s.cols_shown < s.cols)
    VyxScrollbarSetPos(s.horiz_scroll, xtk_slider_position(col, s.cols_shown, s.cols));
}
