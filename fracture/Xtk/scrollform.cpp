// Scrolled form: a paged box onto a cell-grid form with the scrollbars it needs and an
// optional Accept/Cancel row.
#include <X11/IntrinsicP.h>

#include <X11/CompositeP.h>
#include <X11/StringDefs.h>

#include <cstdint>
#include <cstdio>

#include "Xtk/button.h"
#include "Xtk/fbox.h"
#include "Xtk/form.h"
#include "Xtk/scroll_int.h"
#include "Xtk/scrollbar.h"
#include "Xtk/xtk_int.h"

namespace {

struct ScrollFormPart {
  Widget data_form;
  int margin, space;
  int rows_shown, cols_shown;
  int selectable;
  int has_buttons;
  XtCallbackList callbacks;
  int rows, cols, cell_width, cell_height;
  Widget data_box;
  Widget vert_scroll, horiz_scroll;
  Widget accept, cancel;
  bool fill_width, fill_height; // created without a width or height
};

struct ScrollFormRec {
  CorePart core;
  CompositePart composite;
  ScrollFormPart sf;
};

struct ScrollFormClassRec {
  CoreClassPart core_class;
  CompositeClassPart composite_class;
};

ScrollFormPart &
sp(Widget w)
{
  return reinterpret_cast<ScrollFormRec *>(w)->sf;
}

#define SF(field) XtOffsetOf(ScrollFormRec, sf.field)

XtResource resources[] = {
    {(char *)"vyxFormWidget", (char *)"VyxFormWidget", XtRPointer, sizeof(Widget), SF(data_form),
     XtRImmediate, nullptr},
    {XtNborderWidth, XtCBorderWidth, XtRDimension, sizeof(Dimension),
     XtOffsetOf(ScrollFormRec, core.border_width), XtRImmediate, (XtPointer)0},
    {(char *)"vyxBackgroundColor", (char *)"VyxBackgroundColor", XtRPixel, sizeof(Pixel),
     XtOffsetOf(ScrollFormRec, core.background_pixel), XtRString, (XtPointer) "#262626"},
    {(char *)"vyxMargin", (char *)"VyxMargin", XtRInt, sizeof(int), SF(margin), XtRImmediate,
     (XtPointer)5},
    {(char *)"vyxSpace", (char *)"VyxSpace", XtRInt, sizeof(int), SF(space), XtRImmediate,
     (XtPointer)5},
    {(char *)"vyxRowsShown", (char *)"VyxRowsShown", XtRInt, sizeof(int), SF(rows_shown),
     XtRImmediate, (XtPointer)1},
    {(char *)"vyxColsShown", (char *)"VyxColsShown", XtRInt, sizeof(int), SF(cols_shown),
     XtRImmediate, (XtPointer)1},
    {(char *)"vyxSelectable", (char *)"VyxSelectable", XtRBool, sizeof(int), SF(selectable),
     XtRImmediate, (XtPointer)0},
    {(char *)"vyxHasButtons", (char *)"VyxHasButtons", XtRBool, sizeof(int), SF(has_buttons),
     XtRImmediate, (XtPointer)0},
    {XtNcallback, XtCCallback, XtRCallback, sizeof(XtCallbackList), SF(callbacks), XtRCallback,
     nullptr},
};

bool
vert_shown(const ScrollFormPart &s)
{
  return s.rows_shown < s.rows;
}

bool
horiz_shown(const ScrollFormPart &s)
{
  return s.cols_shown < s.cols;
}

int
button_height(const ScrollFormPart &s)
{
  return s.accept ? s.accept->core.height : 0;
}

void
read_form(Widget w)
{
  ScrollFormPart &s = sp(w);
  int margin, space;
  VyxFormGetSizeInfo(s.data_form, &s.cell_width, &s.cell_height, &s.rows, &s.cols, &margin, &space);
}

void
set_sliders(Widget w)
{
  ScrollFormPart &s = sp(w);
  int row = 1, col = 1;
  VyxFBoxPosition(s.data_box, &row, &col);
  VyxScrollbarSetSlider(s.vert_scroll, xtk_slider_size(s.rows_shown, s.rows),
                        xtk_slider_position(row, s.rows_shown, s.rows));
  VyxScrollbarSetSlider(s.horiz_scroll, xtk_slider_size(s.cols_shown, s.cols),
                        xtk_slider_position(col, s.cols_shown, s.cols));
}

void
layout(Widget w)
{
  ScrollFormPart &s = sp(w);
  if (!XtIsManaged(w) && XtIsRealized(w))
    return;
  Widget box = s.data_box;
  int bw = box->core.width, bh = box->core.height;
  XtMoveWidget(box, Position(s.margin), Position(s.margin));
  if (vert_shown(s))
    XtConfigureWidget(s.vert_scroll, Position(s.margin + bw + s.space), Position(s.margin),
                      s.vert_scroll->core.width, Dimension(bh), 0);
  if (horiz_shown(s))
    XtConfigureWidget(s.horiz_scroll, Position(s.margin), Position(s.margin + bh + s.space),
                      Dimension(bw), s.horiz_scroll->core.height, 0);
  if (!s.accept)
    return;
  int y = bh + 2 * s.margin;
  if (horiz_shown(s))
    y += s.horiz_scroll->core.height + s.space;
  int width = w->core.width;
  int c = width / 5;
  if (int(s.accept->core.width) < c && int(s.cancel->core.width) < c) {
    int bwid = c - 1 < 1 ? 1 : c - 1;
    XtConfigureWidget(s.accept, Position(c), Position(y), Dimension(bwid), s.accept->core.height,
                      0);
    XtConfigureWidget(s.cancel, Position(3 * c), Position(y), Dimension(bwid),
                      s.cancel->core.height, 0);
  } else {
    int half = (width - 3 * s.margin) / 2;
    if (half < 1)
      half = 1;
    XtConfigureWidget(s.accept, Position(s.margin), Position(y), Dimension(half),
                      s.accept->core.height, 0);
    XtConfigureWidget(s.cancel, Position(half + 2 * s.margin), Position(y), Dimension(half),
                      s.cancel->core.height, 0);
  }
}

void
report(Widget w, int value)
{
  XtCallCallbackList(w, sp(w).callbacks, reinterpret_cast<XtPointer>(intptr_t(value)));
}

extern "C" {

static void
scrolled(Widget bar, XtPointer client, XtPointer call)
{
  Widget w = static_cast<Widget>(client);
  ScrollFormPart &s = sp(w);
  auto *r = static_cast<VyxScrollbarCallbackRec *>(call);
  const bool vertical = bar == s.vert_scroll;
  const int total = vertical ? s.rows : s.cols;
  const int shown = vertical ? s.rows_shown : s.cols_shown;
  if (r->mouse_region == 3) {
    xtk_fbox_set_first(s.data_box, vertical, r->scroll_position * (total - shown) / 100 + 1);
    return;
  }
  int first = 1;
  if (xtk_fbox_scroll(s.data_box, vertical, r->mouse_region, &first))
    VyxScrollbarSetPos(bar, xtk_slider_position(first, shown, total));
}

static void
accept_pressed(Widget, XtPointer client, XtPointer)
{
  Widget w = static_cast<Widget>(client);
  report(w, VyxFBoxCallSelectedCallback(sp(w).data_box));
}

static void
cancel_pressed(Widget, XtPointer client, XtPointer)
{
  report(static_cast<Widget>(client), 0);
}

static void
act_focus_in(Widget w, XEvent *, String *, Cardinal *)
{
  Time t = CurrentTime;
  XtCallAcceptFocus(w, &t);
}

static void
sf_initialize(Widget, Widget nw, ArgList, Cardinal *)
{
  ScrollFormPart &s = sp(nw);
  s.rows = s.cols = 0;
  s.cell_width = s.cell_height = 0;
  s.accept = s.cancel = nullptr;
  s.vert_scroll =
      XtVaCreateWidget("scrollbar", vyxScrollbarWidgetClass, nw, "vyxFacetWidth", 2, nullptr);
  s.horiz_scroll = XtVaCreateWidget("scrollbar", vyxScrollbarWidgetClass, nw, "vyxFacetWidth", 2,
                                    "vyxOrientation", 1, nullptr);
  XtAddCallback(s.vert_scroll, XtNcallback, scrolled, nw);
  XtAddCallback(s.horiz_scroll, XtNcallback, scrolled, nw);
  s.data_box = XtVaCreateWidget("dataBox", vyxFBoxWidgetClass, nw, XtNwidth, 300, XtNheight, 150,
                                "vyxFBoxRows", s.rows_shown, "vyxFBoxCols", s.cols_shown, nullptr);
  if (s.has_buttons) {
    s.accept =
        XtVaCreateManagedWidget("Accept", vyxButtonWidgetClass, nw, "vyxFacetWidth", 2, nullptr);
    s.cancel =
        XtVaCreateManagedWidget("Cancel", vyxButtonWidgetClass, nw, "vyxFacetWidth", 2, nullptr);
    XtAddCallback(s.accept, XtNcallback, accept_pressed, nw);
    XtAddCallback(s.cancel, XtNcallback, cancel_pressed, nw);
  }
  // The form is not known yet: the natural size is filled in when it is.
  s.fill_width = nw->core.width == 0;
  s.fill_height = nw->core.height == 0;
  if (s.fill_width)
    nw->core.width = 1;
  if (s.fill_height)
    nw->core.height = 1;
}

static void
sf_take_form(Widget w)
{
  ScrollFormPart &s = sp(w);
  read_form(w);
  {
    int width = 2 * s.margin + s.cols_shown * s.cell_width + (s.cols_shown - 1) * s.space;
    if (vert_shown(s))
      width += s.space + s.vert_scroll->core.width;
    int height = 2 * s.margin + s.rows_shown * s.cell_height + (s.rows_shown - 1) * s.space;
    if (horiz_shown(s))
      height += s.space + s.horiz_scroll->core.height;
    if (s.accept)
      height += s.margin + button_height(s);
    if (s.fill_width)
      w->core.width = Dimension(width < 1 ? 1 : width);
    if (s.fill_height)
      w->core.height = Dimension(height < 1 ? 1 : height);
  }
  XtManageChild(s.data_box);
  if (vert_shown(s))
    XtManageChild(s.vert_scroll);
  else
    XtUnmanageChild(s.vert_scroll);
  if (horiz_shown(s))
    XtManageChild(s.horiz_scroll);
  else
    XtUnmanageChild(s.horiz_scroll);
}

static Boolean
sf_set_values(Widget cur, Widget, Widget nw, ArgList, Cardinal *)
{
  ScrollFormPart &o = sp(cur), &n = sp(nw);
  if (n.data_form && n.data_form != o.data_form)
    sf_take_form(nw);
  return False;
}

static void
sf_change_managed(Widget w)
{
  ScrollFormPart &s = sp(w);
  if (!s.data_form) {
    // Managing the scrolled form before its form is set is a caller's error; ending the
    // program here would lose the user's work, so the layout is only skipped.
    printf("Must set a form widget for scroll!! \n");
    fflush(stdout);
    return;
  }
  read_form(w);
  if (!XtIsRealized(w)) {
    Widget box = s.data_box;
    int width = 2 * s.margin + box->core.width;
    if (vert_shown(s))
      width += s.space + s.vert_scroll->core.width;
    int height = 2 * s.margin + box->core.height;
    if (horiz_shown(s))
      height += s.space + s.horiz_scroll->core.height;
    if (s.accept)
      height += s.margin + button_height(s);
    w->core.width = Dimension(width);
    w->core.height = Dimension(height);
  }
  layout(w);
  set_sliders(w);
}

static void
sf_resize(Widget w)
{
  if (sp(w).data_form)
    layout(w);
}

static Boolean
sf_accept_focus(Widget w, Time *t)
{
  ScrollFormPart &s = sp(w);
  if (!s.selectable || !s.data_form)
    return False;
  return XtCallAcceptFocus(s.data_form, t);
}

static XtGeometryResult
sf_geometry_manager(Widget, XtWidgetGeometry *, XtWidgetGeometry *)
{
  return XtGeometryNo;
}

} // extern "C"

XtActionsRec actions[] = {{(char *)"focusIn", act_focus_in}};

const char translations[] = "<FocusIn>: focusIn()";

ScrollFormClassRec scrollform_class = {
    {
        /* superclass */ reinterpret_cast<WidgetClass>(&compositeClassRec),
        /* class_name */ (char *)"VyxScrollForm",
        /* widget_size */ sizeof(ScrollFormRec),
        /* class_initialize */ nullptr,
        /* class_part_initialize */ nullptr,
        /* class_inited */ False,
        /* initialize */ sf_initialize,
        /* initialize_hook */ nullptr,
        /* realize */ XtInheritRealize,
        /* actions */ actions,
        /* num_actions */ XtNumber(actions),
        /* resources */ resources,
        /* num_resources */ XtNumber(resources),
        /* xrm_class */ NULLQUARK,
        /* compress_motion */ True,
        /* compress_exposure */ XtExposeCompressMultiple,
        /* compress_enterleave */ True,
        /* visible_interest */ False,
        /* destroy */ nullptr,
        /* resize */ sf_resize,
        /* expose */ nullptr,
        /* set_values */ sf_set_values,
        /* set_values_hook */ nullptr,
        /* set_values_almost */ XtInheritSetValuesAlmost,
        /* get_values_hook */ nullptr,
        /* accept_focus */ sf_accept_focus,
        /* version */ XtVersion,
        /* callback_private */ nullptr,
        /* tm_table */ const_cast<char *>(translations),
        /* query_geometry */ nullptr,
        /* display_accelerator */ XtInheritDisplayAccelerator,
        /* extension */ nullptr,
    },
    {
        /* geometry_manager */ sf_geometry_manager,
        /* change_managed */ sf_change_managed,
        /* insert_child */ XtInheritInsertChild,
        /* delete_child */ XtInheritDeleteChild,
        /* extension */ nullptr,
    },
};

bool
is_scroll_form(Widget w)
{
  return w && XtIsSubclass(w, reinterpret_cast<WidgetClass>(&scrollform_class));
}

} // namespace

WidgetClass vyxScrollFormWidgetClass = reinterpret_cast<WidgetClass>(&scrollform_class);

Widget
VyxScrollFormParent(Widget sf)
{
  return is_scroll_form(sf) ? sp(sf).data_box : nullptr;
}

void
VyxScrollFormSetSliders(Widget sf, int col, int row)
{
  if (!is_scroll_form(sf))
    return;
  ScrollFormPart &s = sp(sf);
  if (s.cols_shown != s.cols)
    VyxScrollbarSetPos(s.horiz_scroll, xtk_slider_position(col, s.cols_shown, s.cols));
  if (s.rows_shown != s.rows)
    VyxScrollbarSetPos(s.vert_scroll, xtk_slider_position(row, s.rows_shown, s.rows));
}
