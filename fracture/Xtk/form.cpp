// Cell-grid form.
#include <X11/StringDefs.h>

#include <algorithm>
#include <cstdint>

#include "Xtk/diagram.h"
#include "Xtk/fbox.h"
#include "Xtk/field.h"
#include "Xtk/field_int.h"
#include "Xtk/form_int.h"
#include "Xtk/xtk_int.h"

namespace {

VyxFormPart &
fp(Widget w)
{
  return reinterpret_cast<VyxFormRec *>(w)->form;
}

VyxFormConstraintPart &
cp(Widget child)
{
  return static_cast<VyxFormConstraintRec *>(child->core.constraints)->form;
}

#define FRM(member) XtOffsetOf(VyxFormRec, form.member)
#define CON(member) XtOffsetOf(VyxFormConstraintRec, form.member)

XtResource resources[] = {
    {(char *)"vyxBackgroundColor", (char *)"VyxBackgroundColor", XtRPixel, sizeof(Pixel),
     XtOffsetOf(VyxFormRec, core.background_pixel), XtRString, (XtPointer) "#262626"},
    {XtNborderWidth, XtCBorderWidth, XtRDimension, sizeof(Dimension),
     XtOffsetOf(VyxFormRec, core.border_width), XtRImmediate, (XtPointer)0},
    {(char *)"vyxMargin", (char *)"VyxMargin", XtRInt, sizeof(int), FRM(margin), XtRImmediate,
     (XtPointer)5},
    {(char *)"vyxSpace", (char *)"VyxSpace", XtRInt, sizeof(int), FRM(space), XtRImmediate,
     (XtPointer)5},
    {(char *)"vyxCellWidth", (char *)"VyxCellWidth", XtRInt, sizeof(int), FRM(cell_width),
     XtRImmediate, (XtPointer)20},
    {(char *)"vyxCellHeight", (char *)"VyxCellHeight", XtRInt, sizeof(int), FRM(cell_height),
     XtRImmediate, (XtPointer)20},
    {(char *)"vyxTranslations", (char *)"VyxTranslations", XtRPointer, sizeof(XtTranslations),
     FRM(aux_trans), XtRImmediate, nullptr},
    {(char *)"vyxMoveCell", (char *)"VyxMoveCell", XtRCallback, sizeof(XtCallbackList),
     FRM(move_cell), XtRCallback, nullptr},
};

XtResource constraint_resources[] = {
    {(char *)"vyxFormX", (char *)"VyxFormX", XtRInt, sizeof(int), CON(x_cell), XtRImmediate,
     (XtPointer)0},
    {(char *)"vyxFormY", (char *)"VyxFormY", XtRInt, sizeof(int), CON(y_cell), XtRImmediate,
     (XtPointer)0},
    {(char *)"vyxFormWidth", (char *)"VyxFormWidth", XtRInt, sizeof(int), CON(width), XtRImmediate,
     (XtPointer)1},
    {(char *)"vyxFormHeight", (char *)"VyxFormHeight", XtRInt, sizeof(int), CON(height),
     XtRImmediate, (XtPointer)1},
    {(char *)"vyxJustify", (char *)"VyxJustify", XtRInt, sizeof(int), CON(justify), XtRImmediate,
     (XtPointer)2},
};

bool
is_field(Widget w)
{
  return XtIsSubclass(w, vyxFieldWidgetClass);
}

void
each_child(Widget form, auto fn)
{
  CompositeWidget c = reinterpret_cast<CompositeWidget>(form);
  for (Cardinal i = 0; i < c->composite.num_children; ++i)
    if (!c->composite.children[i]->core.being_destroyed)
      if (!fn(c->composite.children[i]))
        return;
}

Widget
first_at(Widget form, int row, int col, bool fields_only)
{
  Widget found = nullptr;
  each_child(form, [&](Widget ch) {
    if (cp(ch).y_cell == row && cp(ch).x_cell == col && (!fields_only || is_field(ch))) {
      found = ch;
      return false;
    }
    return true;
  });
  return found;
}

int
span(int cells, int cell, int space)
{
  return cells * cell + (cells - 1) * space;
}

void
configure_child(Widget form, Widget ch)
{
  VyxFormPart &f = fp(form);
  VyxFormConstraintPart &c = cp(ch);
  if (c.x_cell == 0)
    return;
  int x = (f.cell_width + f.space) * (c.x_cell - 1) + f.margin;
  int y = (f.cell_height + f.space) * (c.y_cell - 1) + f.margin;
  int w = span(c.width, f.cell_width, f.space), h = span(c.height, f.cell_height, f.space);
  XtConfigureWidget(ch, Position(x), Position(y), Dimension(w < 1 ? 1 : w),
                    Dimension(h < 1 ? 1 : h), 0);
}

void
configure_all(Widget form)
{
  each_child(form, [&](Widget ch) {
    configure_child(form, ch);
    return true;
  });
}

void
grid_size(Widget form, Dimension *w, Dimension *h)
{
  VyxFormPart &f = fp(form);
  int gw = 2 * f.margin + (f.cols > 0 ? span(f.cols, f.cell_width, f.space) : 0);
  int gh = 2 * f.margin + (f.rows > 0 ? span(f.rows, f.cell_height, f.space) : 0);
  *w = Dimension(gw < 1 ? 1 : gw);
  *h = Dimension(gh < 1 ? 1 : gh);
}

void
grow_grid(Widget ch)
{
  VyxFormPart &f = fp(XtParent(ch));
  VyxFormConstraintPart &c = cp(ch);
  if (c.x_cell == 0)
    return;
  if (c.x_cell + c.width - 1 > f.cols)
    f.cols = c.x_cell + c.width - 1;
  if (c.y_cell + c.height - 1 > f.rows)
    f.rows = c.y_cell + c.height - 1;
}

void
add_translations(Widget form, XtTranslations t)
{
  if (!t)
    return;
  each_child(form, [&](Widget ch) {
    XtAugmentTranslations(ch, t);
    return true;
  });
}

int
need_from(int answer, int cells, int space)
{
  int rest = answer - space * (cells - 1);
  return (rest + cells - 1) / cells;
}

int
need_kept(int size, int cells, int space)
{
  if (size <= (cells - 1) * space)
    return 1;
  return (size - (cells - 1) * space) / cells;
}

void
first_layout(Widget form)
{
  VyxFormPart &f = fp(form);
  int max_col = 0, max_row = 0, right = 0, bottom = 0;
  int need_w = 0, need_h = 0;
  bool any_w = false, any_h = false;
  each_child(form, [&](Widget ch) {
    VyxFormConstraintPart &c = cp(ch);
    if (c.x_cell == 0) {
      right = std::max(right, ch->core.x + int(ch->core.width));
      bottom = std::max(bottom, ch->core.y + int(ch->core.height));
      return true;
    }
    max_col = std::max(max_col, c.x_cell + c.width - 1);
    max_row = std::max(max_row, c.y_cell + c.height - 1);
    XtWidgetGeometry ask{}, answer{};
    ask.request_mode = CWWidth | CWHeight;
    int aw = span(c.width, f.cell_width, f.space), ah = span(c.height, f.cell_height, f.space);
    ask.width = Dimension(aw < 1 ? 1 : aw);
    ask.height = Dimension(ah < 1 ? 1 : ah);
    XtGeometryResult r = XtQueryGeometry(ch, &ask, &answer);
    if (r == XtGeometryAlmost) {
      if (answer.request_mode & CWWidth) {
        need_w = std::max(need_w, need_from(answer.width, c.width, f.space));
        any_w = true;
      }
      if (answer.request_mode & CWHeight) {
        need_h = std::max(need_h, need_from(answer.height, c.height, f.space));
        any_h = true;
      }
    } else if (r == XtGeometryNo) {
      need_w = std::max(need_w, need_kept(ch->core.width, c.width, f.space));
      need_h = std::max(need_h, need_kept(ch->core.height, c.height, f.space));
      any_w = any_h = true;
    }
    return true;
  });
  // When every child took the proposal, the proposed cells fit them all: keep those.
  if (any_w)
    f.cell_width = need_w;
  if (any_h)
    f.cell_height = need_h;
  int gw = max_col > 0 ? span(max_col, f.cell_width, f.space) : 0;
  int gh = max_row > 0 ? span(max_row, f.cell_height, f.space) : 0;
  int w = std::max(gw + 2 * f.margin, right + 2 * f.margin);
  int h = std::max(gh + 2 * f.margin, bottom + f.margin);
  xtk_take_size(form, w, h);
  configure_all(form);
}

/// Lexicographic key of a child for a direction: Up/Down walk columns, Left/Right walk rows.
long
key_of(Widget ch, int direction)
{
  const VyxFormConstraintPart &c = cp(ch);
  if (direction <= 2)
    return long(c.x_cell) * 1000000L + c.y_cell;
  return long(c.y_cell) * 1000000L + c.x_cell;
}

/// The next child from the key in the direction (predecessor for up and left, successor for
/// down and right), or the wrap; ties keep the first child.
Widget
next_cell(Widget form, long from, int direction, bool *wrapped)
{
  bool forward = direction == 2 || direction == 4;
  Widget best = nullptr, wrap = nullptr;
  long best_key = 0, wrap_key = 0;
  each_child(form, [&](Widget ch) {
    const VyxFormConstraintPart &c = cp(ch);
    if (c.x_cell == 0)
      return true;
    if (forward && (c.x_cell >= 1000 || c.y_cell >= 1000))
      return true;
    long k = key_of(ch, direction);
    if (forward) {
      if (k > from && (!best || k < best_key))
        best = ch, best_key = k;
      if (!wrap || k < wrap_key)
        wrap = ch, wrap_key = k;
    } else {
      if (k < from && (!best || k > best_key))
        best = ch, best_key = k;
      if (!wrap || k > wrap_key)
        wrap = ch, wrap_key = k;
    }
    return true;
  });
  *wrapped = best == nullptr;
  return best ? best : wrap;
}

void
move_focus(Widget form, Widget start, int direction)
{
  VyxFormPart &f = fp(form);
  long from = key_of(start, direction);
  CompositeWidget c = reinterpret_cast<CompositeWidget>(form);
  // Every step visits a new cell or ends; the bound only guards against a changing child list.
  for (Cardinal step = 0; step <= 2 * c->composite.num_children + 1; ++step) {
    bool wrapped;
    Widget next = next_cell(form, from, direction, &wrapped);
    if (!next)
      return;
    Time t = CurrentTime;
    if (next == start) {
      if (XtCallAcceptFocus(start, &t))
        f.focus_w = start;
      return;
    }
    if (XtCallAcceptFocus(next, &t)) {
      f.focus_w = next;
      return;
    }
    from = key_of(next, direction);
  }
}

} // namespace

void
xtk_form_move_cell(Widget child, XtPointer direction, XtPointer)
{
  Widget form = XtParent(child);
  if (!form || !XtIsSubclass(form, vyxFormWidgetClass))
    return;
  int dir = int(reinterpret_cast<intptr_t>(direction));
  VyxFormPart &f = fp(form);
  if (f.move_cell && XtHasCallbacks(form, (char *)"vyxMoveCell") == XtCallbackHasSome) {
    static VyxFormMoveCellDataRec rec;
    rec.w = child;
    rec.row = cp(child).y_cell;
    rec.col = cp(child).x_cell;
    rec.direction = dir;
    XtCallCallbacks(form, (char *)"vyxMoveCell", &rec);
    return;
  }
  move_focus(form, child, dir);
  Widget box = XtParent(form);
  if (f.focus_w && box && XtIsSubclass(box, vyxFBoxWidgetClass)) {
    const VyxFormConstraintPart &c = cp(f.focus_w);
    VyxFBoxShowWidget(box, c.x_cell, c.y_cell, c.width, c.height);
  }
}

extern "C" {

static void
form_initialize(Widget, Widget nw, ArgList, Cardinal *)
{
  VyxFormPart &f = fp(nw);
  f.focus_w = nullptr;
  f.rows = f.cols = 0;
  add_translations(nw, f.aux_trans);
  if (nw->core.width == 0)
    nw->core.width = Dimension(2 * f.margin > 0 ? 2 * f.margin : 1);
  if (nw->core.height == 0)
    nw->core.height = Dimension(2 * f.margin > 0 ? 2 * f.margin : 1);
}

static void
form_resize(Widget w)
{
  VyxFormPart &f = fp(w);
  int cw = int(w->core.width) - 2 * f.margin - (f.cols - 1) * f.space;
  int ch = int(w->core.height) - 2 * f.margin - (f.rows - 1) * f.space;
  f.cell_width = f.cols < 1 ? cw : cw / f.cols;
  f.cell_height = f.rows < 1 ? ch : ch / f.rows;
  configure_all(w);
}

static Boolean
form_set_values(Widget cur, Widget, Widget nw, ArgList, Cardinal *)
{
  VyxFormPart &o = fp(cur), &n = fp(nw);
  if (o.cell_width != n.cell_width || o.cell_height != n.cell_height) {
    configure_all(nw);
    Dimension w, h;
    grid_size(nw, &w, &h);
    xtk_request_size(cur, nw, w, h);
  }
  if (o.aux_trans != n.aux_trans)
    add_translations(nw, n.aux_trans);
  return False;
}

static Boolean
form_accept_focus(Widget w, Time *t)
{
  VyxFormPart &f = fp(w);
  if (f.focus_w)
    return XtCallAcceptFocus(f.focus_w, t);
  Boolean ok = False;
  each_child(w, [&](Widget ch) {
    if (XtCallAcceptFocus(ch, t)) {
      f.focus_w = ch;
      ok = True;
      return false;
    }
    return true;
  });
  return ok;
}

static XtGeometryResult
form_geometry_manager(Widget, XtWidgetGeometry *, XtWidgetGeometry *)
{
  return XtGeometryNo;
}

static void
form_change_managed(Widget w)
{
  if (XtIsRealized(w))
    configure_all(w);
  else
    first_layout(w);
}

static void
form_insert_child(Widget ch)
{
  Widget form = XtParent(ch);
  reinterpret_cast<CompositeWidgetClass>(constraintWidgetClass)->composite_class.insert_child(ch);
  VyxFormPart &f = fp(form);
  int rows = f.rows, cols = f.cols;
  grow_grid(ch);
  if (is_field(ch) || XtIsSubclass(ch, vyxDiagramWidgetClass)) {
    static const struct {
      const char *name;
      intptr_t dir;
    } moves[] = {{"vyxUpCallback", 1},    {"vyxDownCallback", 2}, {"vyxLeftCallback", 3},
                 {"vyxRightCallback", 4}, {"vyxTabCallback", 4},  {"vyxRtnCallback", 2}};
    for (auto &m : moves)
      XtAddCallback(ch, m.name, xtk_form_move_cell, reinterpret_cast<XtPointer>(m.dir));
  }
  if (f.aux_trans)
    XtAugmentTranslations(ch, f.aux_trans);
  if ((rows != f.rows || cols != f.cols) && XtIsRealized(form)) {
    Dimension w, h, gw, gh;
    grid_size(form, &w, &h);
    if (XtMakeResizeRequest(form, w, h, &gw, &gh) == XtGeometryAlmost)
      XtMakeResizeRequest(form, gw, gh, nullptr, nullptr);
  }
}

static void
form_delete_child(Widget ch)
{
  Widget form = XtParent(ch);
  reinterpret_cast<CompositeWidgetClass>(constraintWidgetClass)->composite_class.delete_child(ch);
  if (fp(form).focus_w == ch)
    fp(form).focus_w = nullptr;
}

static Boolean
form_constraint_set_values(Widget cur, Widget, Widget nw, ArgList, Cardinal *)
{
  if (cp(cur).x_cell != cp(nw).x_cell)
    grow_grid(nw);
  return False;
}

} // extern "C"

VyxFormClassRec vyxFormClassRec = {
    {
        /* superclass */ reinterpret_cast<WidgetClass>(&constraintClassRec),
        /* class_name */ (char *)"VyxForm",
        /* widget_size */ sizeof(VyxFormRec),
        /* class_initialize */ nullptr,
        /* class_part_initialize */ nullptr,
        /* class_inited */ False,
        /* initialize */ form_initialize,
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
        /* resize */ form_resize,
        /* expose */ nullptr,
        /* set_values */ form_set_values,
        /* set_values_hook */ nullptr,
        /* set_values_almost */ XtInheritSetValuesAlmost,
        /* get_values_hook */ nullptr,
        /* accept_focus */ form_accept_focus,
        /* version */ XtVersion,
        /* callback_private */ nullptr,
        /* tm_table */ nullptr,
        /* query_geometry */ nullptr,
        /* display_accelerator */ XtInheritDisplayAccelerator,
        /* extension */ nullptr,
    },
    {
        /* geometry_manager */ form_geometry_manager,
        /* change_managed */ form_change_managed,
        /* insert_child */ form_insert_child,
        /* delete_child */ form_delete_child,
        /* extension */ nullptr,
    },
    {
        /* subresources */ constraint_resources,
        /* subresource_count */ XtNumber(constraint_resources),
        /* constraint_size */ sizeof(VyxFormConstraintRec),
        /* initialize */ nullptr,
        /* destroy */ nullptr,
        /* set_values */ form_constraint_set_values,
        /* extension */ nullptr,
    },
    {0},
};

WidgetClass vyxFormWidgetClass = reinterpret_cast<WidgetClass>(&vyxFormClassRec);

void
VyxFormMinWidth(Widget form, int *width, int *space)
{
  int best = -1, first = -1;
  each_child(form, [&](Widget ch) {
    if (first < 0)
      first = ch->core.width;
    if (is_field(ch)) {
      int w = 0;
      VyxFieldMinWidth(ch, &w);
      best = std::max(best, w);
    }
    return true;
  });
  *width = best >= 0 ? best : (first >= 0 ? first : 0);
  *space = fp(form).space;
}

void
VyxFormMinHeight(Widget form, int *height, int *space)
{
  int best = -1, first = -1;
  each_child(form, [&](Widget ch) {
    if (first < 0)
      first = ch->core.height;
    if (is_field(ch)) {
      int h = 0;
      VyxFieldMinHeight(ch, &h);
      best = std::max(best, h);
    }
    return true;
  });
  *height = best >= 0 ? best : (first >= 0 ? first : 0);
  *space = fp(form).space;
}

void
VyxFormUsedSize(Widget form, int total, int n, int *used)
{
  int sp = fp(form).space;
  if (n < 1)
    n = 1;
  int item = (total + sp * (1 - n)) / n;
  *used = n * item + (n - 1) * sp;
}

void
VyxFormGetSizeInfo(
    Widget form, int *cell_width, int *cell_height, int *rows, int *cols, int *margin, int *space)
{
  VyxFormPart &f = fp(form);
  *cell_width = f.cell_width;
  *cell_height = f.cell_height;
  *rows = f.rows;
  *cols = f.cols;
  *margin = f.margin;
  *space = f.space;
}

void
VyxFormSetFocusWidget(Widget form, Widget w)
{
  fp(form).focus_w = w;
}

void
VyxFormSetText(Widget form, int row, int col, const char *text)
{
  each_child(form, [&](Widget ch) {
    if (cp(ch).y_cell == row && cp(ch).x_cell == col && is_field(ch))
      VyxFieldSetText(ch, text);
    return true;
  });
}

char *
VyxFormGetText(Widget form, int row, int col)
{
  Widget f = first_at(form, row, col, true);
  return f ? VyxFieldGetText(f) : nullptr;
}

int
VyxFormCallSelectedCallback(Widget form)
{
  Widget w = fp(form).focus_w;
  if (!w)
    return 0;
  if (XtHasCallbacks(w, XtNcallback) == XtCallbackHasSome)
    XtCallCallbacks(w, XtNcallback, reinterpret_cast<XtPointer>(1));
  return 1;
}

void
VyxFormSetSelectChild(Widget form, int row, int col)
{
  each_child(form, [&](Widget ch) {
    if (cp(ch).y_cell == row && cp(ch).x_cell == col) {
      Time t = CurrentTime;
      XtCallAcceptFocus(ch, &t);
    }
    return true;
  });
}

static void
set_relief(Widget form, int row, int col, int relief)
{
  Widget ch = first_at(form, row, col, false);
  if (ch)
    XtVaSetValues(ch, "vyxRelief", relief, nullptr);
}

void
VyxFormRaiseItem(Widget form, int row, int col)
{
  set_relief(form, row, col, 0);
}

void
VyxFormSinkItem(Widget form, int row, int col)
{
  set_relief(form, row, col, 1);
}
