// Paged box.
#include <X11/IntrinsicP.h>

#include <X11/CompositeP.h>
#include <X11/StringDefs.h>

#include "Xtk/fbox.h"
#include "Xtk/form.h"
#include "Xtk/scroll_int.h"
#include "Xtk/scrollbar.h"
#include "Xtk/spreadsheet.h"
#include "Xtk/xtk_int.h"

namespace {

// Shows part of a larger form through a smaller window by moving the form to negative offsets. The
// form child owns the cell grid; read_form copies its sizes and counts into the box's part, and
// place turns them and the 1-based current cell into a pixel position. Scrolling and paging go
// through step, which works out a new position from fresh figures, while the direct setters go
// through move_to and rely on the caller's range. A change of managed children puts the position
// back to 1,1, and a resize gives the form new cell sizes.
struct FBoxPart {
  int rows, cols;
  int child_rows, child_cols;
  int cell_width, cell_height;
  int child_space, child_margin;
  int cur_row, cur_col;
};

// Xt casts this record to its superclasses' records, so core and composite must stay first and in
// this order, with the box's own part after them.
struct FBoxRec {
  CorePart core;
  CompositePart composite;
  FBoxPart box;
};

struct FBoxClassRec {
  CoreClassPart core_class;
  CompositeClassPart composite_class;
};

// The cast is unchecked, so w must be a VyxFBox. The public functions test is_box before they come
// here.
FBoxPart &
bp(Widget w)
{
  return reinterpret_cast<FBoxRec *>(w)->box;
}

#define FB(field) XtOffsetOf(FBoxRec, box.field)

XtResource resources[] = {
    {(char *)"vyxFBoxRows", (char *)"VyxFBoxRows", XtRInt, sizeof(int), FB(rows), XtRImmediate,
     (XtPointer)1},
    {(char *)"vyxFBoxCols", (char *)"VyxFBoxCols", XtRInt, sizeof(int), FB(cols), XtRImmediate,
     (XtPointer)1},
    {XtNborderWidth, XtCBorderWidth, XtRDimension, sizeof(Dimension),
     XtOffsetOf(FBoxRec, core.border_width), XtRImmediate, (XtPointer)0},
};

// The first form child not marked being_destroyed wins, so a form on its way out is neither
// measured nor moved. Null means there is nothing to show.
Widget
form_of(Widget w)
{
  CompositeWidget c = reinterpret_cast<CompositeWidget>(w);
  for (Cardinal i = 0; i < c->composite.num_children; ++i) {
    Widget ch = c->composite.children[i];
    if (!ch->core.being_destroyed && XtIsSubclass(ch, vyxFormWidgetClass))
      return ch;
  }
  return nullptr;
}

/// Reads the form's figures again; false without a form.
bool
read_form(Widget w)
{
  Widget f = form_of(w);
  if (!f)
    return false;
  FBoxPart &b = bp(w);
  VyxFormGetSizeInfo(f, &b.cell_width, &b.cell_height, &b.child_rows, &b.child_cols,
                     &b.child_margin, &b.child_space);
  return true;
}

void
place(Widget w)
{
  Widget f = form_of(w);
  if (!f)
    return;
  FBoxPart &b = bp(w);
  // The margin is part of the offset, so at cell 1 the form's margin lies just outside the box.
  // With margin 3, cell width 50 and space 2, column 3 gives x = -3 - 2 * 52 = -107.
  int x = -b.child_margin - (b.cur_col - 1) * (b.cell_width + b.child_space);
  int y = -b.child_margin - (b.cur_row - 1) * (b.cell_height + b.child_space);
  XtMoveWidget(f, Position(x), Position(y));
}

// Pixels taken by n cells with a gap between neighbours: 3 cells of 50 with space 2 take 154. For
// n = 0 the result is -space, which is why callers raise it to at least 1.
int
span(int n, int cell, int space)
{
  return n * cell + (n - 1) * space;
}

void
move_to(Widget w, int row, int col)
{
  // The cell sizes must be fresh before place uses them. The result can be ignored: without a form
  // the position is still stored and place does nothing.
  read_form(w);
  bp(w).cur_row = row;
  bp(w).cur_col = col;
  place(w);
}

bool
is_box(Widget w)
{
  return w && XtIsSubclass(w, vyxFBoxWidgetClass);
}

extern "C" {

static void
box_initialize(Widget, Widget nw, ArgList, Cardinal *)
{
  FBoxPart &b = bp(nw);
  b.child_rows = b.child_cols = 0;
  b.cell_width = b.cell_height = 0;
  b.child_space = b.child_margin = 0;
  b.cur_row = b.cur_col = 1;
  // X rejects windows of zero width or height, so an unset side starts at 1; box_change_managed
  // can replace it before the box is realized.
  if (nw->core.width == 0)
    nw->core.width = 1;
  if (nw->core.height == 0)
    nw->core.height = 1;
}

static void
box_change_managed(Widget w)
{
  if (!read_form(w))
    return;
  FBoxPart &b = bp(w);
  b.cur_row = b.cur_col = 1;
  place(w);
  // Before realization the box takes the size of its shown cells by writing core directly. Once
  // realized it keeps its present size.
  if (!XtIsRealized(w)) {
    int bw = span(b.cols, b.cell_width, b.child_space);
    int bh = span(b.rows, b.cell_height, b.child_space);
    w->core.width = Dimension(bw < 1 ? 1 : bw);
    w->core.height = Dimension(bh < 1 ? 1 : bh);
  }
}

static void
box_resize(Widget w)
{
  Widget f = form_of(w);
  if (!f || !read_form(w))
    return;
  FBoxPart &b = bp(w);
  Dimension fw = f->core.width, fh = f->core.height;
  // The form grows on a side where it is smaller than the box; a larger side is kept.
  if (fw < w->core.width || fh < w->core.height)
    XtResizeWidget(f, fw < w->core.width ? w->core.width : fw,
                   fh < w->core.height ? w->core.height : fh, f->core.border_width);
  int cols = b.cols < 1 ? 1 : b.cols, rows = b.rows < 1 ? 1 : b.rows;
  // The gaps come off first, then the shown cells share the rest: 209 pixels, 4 columns and space
  // 2 give (209 - 6) / 4 = 50, with 3 pixels over.
  int cw = (int(w->core.width) - (cols - 1) * b.child_space) / cols;
  int ch = (int(w->core.height) - (rows - 1) * b.child_space) / rows;
  XtVaSetValues(f, "vyxCellWidth", cw, "vyxCellHeight", ch, nullptr);
  // The figures are read back because the form decides what it reports after the request. The
  // current cell is kept across a resize.
  read_form(w);
  place(w);
}

static Boolean
box_set_values(Widget cur, Widget, Widget nw, ArgList, Cardinal *)
{
  FBoxPart &o = bp(cur), &n = bp(nw);
  // The form gets the size of its whole grid, not of the shown part: 10 columns of 50 with space 2
  // make it 518 wide.
  if (o.rows != n.rows || o.cols != n.cols) {
    Widget f = form_of(nw);
    if (f && read_form(nw)) {
      int fw = span(n.child_cols, n.cell_width, n.child_space);
      int fh = span(n.child_rows, n.cell_height, n.child_space);
      XtResizeWidget(f, Dimension(fw < 1 ? 1 : fw), Dimension(fh < 1 ? 1 : fh),
                     f->core.border_width);
    }
  }
  return False;
}

static XtGeometryResult
box_geometry_manager(Widget child, XtWidgetGeometry *request, XtWidgetGeometry *)
{
  return xtk_grant_geometry(child, request);
}

} // extern "C"

FBoxClassRec fbox_class = {
    {
        /* superclass */ reinterpret_cast<WidgetClass>(&compositeClassRec),
        /* class_name */ (char *)"VyxFBox",
        /* widget_size */ sizeof(FBoxRec),
        /* class_initialize */ nullptr,
        /* class_part_initialize */ nullptr,
        /* class_inited */ False,
        /* initialize */ box_initialize,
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
        /* destroy */ nullptr,
        /* resize */ box_resize,
        /* expose */ nullptr,
        /* set_values */ box_set_values,
        /* set_values_hook */ nullptr,
        /* set_values_almost */ XtInheritSetValuesAlmost,
        /* get_values_hook */ nullptr,
        /* accept_focus */ nullptr,
        /* version */ XtVersion,
        /* callback_private */ nullptr,
        /* tm_table */ nullptr,
        /* query_geometry */ nullptr,
        /* display_accelerator */ XtInheritDisplayAccelerator,
        /* extension */ nullptr,
    },
    {
        /* geometry_manager */ box_geometry_manager,
        /* change_managed */ box_change_managed,
        /* insert_child */ XtInheritInsertChild,
        /* delete_child */ XtInheritDeleteChild,
        /* extension */ nullptr,
    },
};

} // namespace

WidgetClass vyxFBoxWidgetClass = reinterpret_cast<WidgetClass>(&fbox_class);

void
VyxFBoxNumShown(Widget w, int *rows, int *cols)
{
  if (!is_box(w))
    return;
  *rows = bp(w).rows;
  *cols = bp(w).cols;
}

// Writes the part directly, so box_set_values does not run and the form is not resized.
void
VyxFBoxSetNumShown(Widget w, int rows, int cols)
{
  if (!is_box(w))
    return;
  if (rows > 0)
    bp(w).rows = rows;
  if (cols > 0)
    bp(w).cols = cols;
}

void
VyxFBoxPosition(Widget w, int *row, int *col)
{
  if (!is_box(w))
    return;
  *row = bp(w).cur_row;
  *col = bp(w).cur_col;
}

namespace {

/// Applies a new first row or column computed from the form's current figures.
void
step(Widget w, bool rows, int (*next)(const FBoxPart &, int), int *out)
{
  if (!is_box(w))
    return;
  read_form(w);
  FBoxPart &b = bp(w);
  int &cur = rows ? b.cur_row : b.cur_col;
  int n = next(b, cur);
  // When next returns cur itself the form is not moved, but out still receives the position. For a
  // w that is no box, out is left untouched.
  if (n != cur) {
    cur = n;
    place(w);
  }
  if (out)
    *out = cur;
}

} // namespace

void
VyxFBoxScrollUp(Widget w, int *row)
{
  step(
      w, true, [](const FBoxPart &, int c) { return c > 1 ? c - 1 : c; }, row);
}

// Stops once the last row is in view: with 10 rows and 4 shown, 6 still moves to 7, which shows 7
// to 10, and 7 stays.
void
VyxFBoxScrollDown(Widget w, int *row)
{
  step(
      w, true, [](const FBoxPart &b, int c) { return c <= b.child_rows - b.rows ? c + 1 : c; },
      row);
}

void
VyxFBoxScrollLeft(Widget w, int *col)
{
  step(
      w, false, [](const FBoxPart &, int c) { return c > 1 ? c - 1 : c; }, col);
}

void
VyxFBoxScrollRight(Widget w, int *col)
{
  step(
      w, false, [](const FBoxPart &b, int c) { return c <= b.child_cols - b.cols ? c + 1 : c; },
      col);
}

void
VyxFBoxPageUp(Widget w, int *row)
{
  step(
      w, true, [](const FBoxPart &b, int c) { return xtk_page_back(c, b.rows); }, row);
}

void
VyxFBoxPageDown(Widget w, int *row)
{
  step(
      w, true, [](const FBoxPart &b, int c) { return xtk_page_on(c, b.rows, b.child_rows); }, row);
}

void
VyxFBoxPageLeft(Widget w, int *col)
{
  step(
      w, false, [](const FBoxPart &b, int c) { return xtk_page_back(c, b.cols); }, col);
}

void
VyxFBoxPageRight(Widget w, int *col)
{
  step(
      w, false, [](const FBoxPart &b, int c) { return xtk_page_on(c, b.cols, b.child_cols); }, col);
}

void
VyxFBoxSetPosition(Widget w, int row, int col)
{
  if (is_box(w))
    move_to(w, row, col);
}

void
VyxFBoxSetRow(Widget w, int row)
{
  if (is_box(w))
    move_to(w, row, bp(w).cur_col);
}

void
VyxFBoxSetCol(Widget w, int col)
{
  if (is_box(w))
    move_to(w, bp(w).cur_row, col);
}

void
VyxFBoxShowWidget(Widget w, int col, int row, int width, int height)
{
  if (!is_box(w))
    return;
  FBoxPart &b = bp(w);
  // An answer equal to the current position on both axes ends the call, so neither the form nor
  // the parent's sliders are touched.
  int nc = xtk_show_block(b.cur_col, b.cols, col, width);
  int nr = xtk_show_block(b.cur_row, b.rows, row, height);
  if (nc == b.cur_col && nr == b.cur_row)
    return;
  // Mind the order of arguments: move_to takes row then column, the slider setters column then
  // row.
  move_to(w, nr, nc);
  Widget parent = XtParent(w);
  if (XtIsSubclass(parent, vyxSpreadSheetWidgetClass))
    VyxSpreadSheetSetSliders(parent, nc, nr);
  else if (XtIsSubclass(parent, vyxScrollFormWidgetClass))
    VyxScrollFormSetSliders(parent, nc, nr);
}

int
VyxFBoxCallSelectedCallback(Widget w)
{
  Widget f = is_box(w) ? form_of(w) : nullptr;
  return f ? VyxFormCallSelectedCallback(f) : 0;
}

int
xtk_fbox_scroll(Widget box, bool vertical, int region, int *pos)
{
  using Step = void (*)(Widget, int *);
  static const Step rows[] = {VyxFBoxScrollUp, VyxFBoxPageUp, nullptr, VyxFBoxPageDown,
                              VyxFBoxScrollDown};
  static const Step cols[] = {VyxFBoxScrollLeft, VyxFBoxPageLeft, nullptr, VyxFBoxPageRight,
                              VyxFBoxScrollRight};
  // Regions run from one cell back (1) and a page back (2) to a page on (4) and one cell on (5).
  // Region 3 must be refused here because its table entry is null. Vertical region 4 calls
  // rows[3], VyxFBoxPageDown; the result 1 means a step was called, not that the position changed.
  if (region < 1 || region > 5 || region == 3)
    return 0;
  (vertical ? rows : cols)[region - 1](box, pos);
  return 1;
}

void
xtk_fbox_set_first(Widget box, bool vertical, int pos)
{
  if (vertical)
    VyxFBoxSetRow(box, pos);
  else
    VyxFBoxSetCol(box, pos);
}
