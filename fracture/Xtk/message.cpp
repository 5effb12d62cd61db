// Message box and the modal message and acknowledgement.
#include <X11/IntrinsicP.h>

#include <X11/CompositeP.h>
#include <X11/StringDefs.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Utl/utl_mm.h"
#include "Xtk/button.h"
#include "Xtk/facet.h"
#include "Xtk/message.h"
#include "Xtk/xtk_int.h"

namespace {

struct VyxMessagePart {
  int margin;
  char **text;
  char **button_labels;
  int facet_width;
  int shade_prcnt;
  Pixel writing_color;
  XFontStruct *font;
  int justify;
  XtCallbackList callbacks;
  int num_lines;
  Vyx3DBorder border;
  GC writing_GC;
  int selected_button;
};

struct VyxMessageRec {
  CorePart core;
  CompositePart composite;
  VyxMessagePart message;
};

struct VyxMessageClassRec {
  CoreClassPart core_class;
  CompositeClassPart composite_class;
};

VyxMessagePart &
mp(Widget w)
{
  return reinterpret_cast<VyxMessageRec *>(w)->message;
}

#define MSG(field) XtOffsetOf(VyxMessageRec, message.field)

XtResource resources[] = {
    {(char *)"vyxBackgroundColor", (char *)"VyxBackgroundColor", XtRPixel, sizeof(Pixel),
     XtOffsetOf(VyxMessageRec, core.background_pixel), XtRString, (XtPointer) "#262626"},
    {XtNborderWidth, XtCBorderWidth, XtRDimension, sizeof(Dimension),
     XtOffsetOf(VyxMessageRec, core.border_width), XtRImmediate, (XtPointer)0},
    {(char *)"vyxMargin", (char *)"VyxMargin", XtRInt, sizeof(int), MSG(margin), XtRImmediate,
     (XtPointer)5},
    // char** lists, set from code only.
    {(char *)"vyxText", (char *)"VyxText", XtRPointer, sizeof(char **), MSG(text), XtRImmediate,
     nullptr},
    {(char *)"vyxButtonLabels", (char *)"VyxButtonLabels", XtRPointer, sizeof(char **),
     MSG(button_labels), XtRImmediate, nullptr},
    {(char *)"vyxFacetWidth", (char *)"VyxFacetWidth", XtRInt, sizeof(int), MSG(facet_width),
     XtRImmediate, (XtPointer)2},
    {(char *)"vyxShadePrcnt", (char *)"VyxShadePrcnt", XtRInt, sizeof(int), MSG(shade_prcnt),
     XtRImmediate, (XtPointer)15},
    {(char *)"vyxWritingColor", (char *)"VyxWritingColor", XtRPixel, sizeof(Pixel),
     MSG(writing_color), XtRString, (XtPointer) "#ff7200"},
    {(char *)"vyxFont", (char *)"VyxFont", XtRFontStruct, sizeof(XFontStruct *), MSG(font),
     XtRString, (XtPointer) "*helvetica-medium-r-*-100*"},
    {(char *)"vyxJustify", (char *)"VyxJustify", XtRInt, sizeof(int), MSG(justify), XtRImmediate,
     (XtPointer)0},
    {XtNcallback, XtCCallback, XtRCallback, sizeof(XtCallbackList), MSG(callbacks), XtRCallback,
     nullptr},
};

int
line_height(const VyxMessagePart &m)
{
  return m.font ? m.font->max_bounds.ascent + m.font->max_bounds.descent : 0;
}

int
line_width(const VyxMessagePart &m, const char *s)
{
  return s ? xtk_text_width(m.font, s, int(std::strlen(s))) : 0;
}

int
num_buttons(Widget w)
{
  return int(reinterpret_cast<CompositeWidget>(w)->composite.num_children);
}

Widget
button_at(Widget w, int i)
{
  return reinterpret_cast<CompositeWidget>(w)->composite.children[i];
}

int
widest_button(Widget w)
{
  int b = 0;
  for (int i = 0; i < num_buttons(w); ++i)
    b = std::max(b, int(button_at(w, i)->core.width));
  return b;
}

void
preferred_size(Widget w, int *width, int *height)
{
  VyxMessagePart &m = mp(w);
  int t = 0;
  for (int i = 0; i < m.num_lines; ++i)
    t = std::max(t, line_width(m, m.text[i]));
  int n = num_buttons(w);
  int bh = n > 0 ? int(button_at(w, 0)->core.height) : 0;
  *width = std::max(t, n * widest_button(w)) + 2 * (m.margin + m.facet_width);
  *height = 3 * m.margin + 2 * m.facet_width + bh + m.num_lines * line_height(m);
}

void
layout(Widget w)
{
  VyxMessagePart &m = mp(w);
  int n = num_buttons(w);
  if (n == 0)
    return;
  int h = std::max(1, int(button_at(w, 0)->core.height));
  int y = int(w->core.height) - m.margin - h;
  const int W = w->core.width;
  if (n == 1) {
    Widget b = button_at(w, 0);
    XtMoveWidget(b, Position(W / 2 - int(b->core.width) / 2), Position(y));
    return;
  }
  int bw = std::max(1, widest_button(w));
  int edge = m.margin + m.facet_width;
  int free = W - 2 * edge - n * bw;
  int x, gap;
  if (bw < free / (n - 1)) {
    gap = free / n;
    x = edge + gap / 2;
  } else {
    x = edge;
    gap = free / (n - 1);
  }
  for (int i = 0; i < n; ++i, x += bw + gap)
    XtConfigureWidget(button_at(w, i), Position(x), Position(y), Dimension(bw), Dimension(h), 0);
}

/// Process-wide result of the blocking box: one can be waited for at a time.
int blocking_result = -1;

extern "C" {

static void
button_pressed(Widget b, XtPointer client, XtPointer)
{
  Widget w = XtParent(b);
  int i = int(reinterpret_cast<intptr_t>(client));
  mp(w).selected_button = i;
  if (XtHasCallbacks(w, XtNcallback) == XtCallbackHasSome)
    XtCallCallbacks(w, XtNcallback, reinterpret_cast<XtPointer>(intptr_t(i)));
}

static void
store_result(Widget w, XtPointer, XtPointer)
{
  blocking_result = mp(w).selected_button;
}

static void
msg_initialize(Widget, Widget nw, ArgList, Cardinal *)
{
  VyxMessagePart &m = mp(nw);
  m.border = VyxGet3DBorder(nw, nw->core.background_pixel, m.shade_prcnt);
  m.writing_GC = xtk_text_gc(nw, m.writing_color, m.font);
  m.selected_button = -1;
  m.num_lines = 0;
  while (m.text && m.text[m.num_lines])
    ++m.num_lines;
  char **copy = static_cast<char **>(utl_calloc(size_t(m.num_lines) + 1, sizeof(char *)));
  for (int i = 0; i < m.num_lines; ++i)
    copy[i] = xtk_strdup(m.text[i]);
  m.text = copy;
  static const char *acknowledge[] = {"Acknowledge", nullptr};
  const char *const *labels = m.button_labels ? m.button_labels : acknowledge;
  for (int i = 0; labels[i]; ++i) {
    Widget b =
        XtVaCreateManagedWidget("", vyxButtonWidgetClass, nw, "vyxLabel", labels[i], nullptr);
    XtAddCallback(b, XtNcallback, button_pressed, reinterpret_cast<XtPointer>(intptr_t(i)));
  }
  // The labels were the caller's; the buttons hold their own copies.
  m.button_labels = nullptr;
  if (nw->core.width == 0 || nw->core.height == 0) {
    int pw, ph;
    preferred_size(nw, &pw, &ph);
    if (nw->core.width == 0)
      nw->core.width = Dimension(std::max(pw, 1));
    if (nw->core.height == 0)
      nw->core.height = Dimension(std::max(ph, 1));
  }
}

static void
msg_destroy(Widget w)
{
  VyxMessagePart &m = mp(w);
  VyxFree3DBorder(w, m.border);
  m.border = nullptr;
  XtReleaseGC(w, m.writing_GC);
  for (int i = 0; m.text && i < m.num_lines; ++i)
    xtk_free(m.text[i]);
  xtk_free(m.text);
  m.text = nullptr;
  XtRemoveAllCallbacks(w, XtNcallback);
}

static void
msg_expose(Widget w, XEvent *, Region)
{
  if (!XtIsRealized(w))
    return;
  VyxMessagePart &m = mp(w);
  Display *dpy = XtDisplay(w);
  Window win = XtWindow(w);
  VyxFill3DRectangle(dpy, win, m.border, 0, 0, w->core.width, w->core.height, m.facet_width, 0);
  if (!m.font)
    return;
  int edge = m.margin + m.facet_width;
  int y = edge + m.font->max_bounds.ascent;
  for (int i = 0; i < m.num_lines; ++i, y += line_height(m)) {
    const char *s = m.text[i];
    int n = int(std::strlen(s));
    if (n == 0)
      continue;
    int lw = line_width(m, s), x = edge;
    if (m.justify == 1)
      x = int(w->core.width) - edge - lw;
    else if (m.justify == 2)
      x = int(w->core.width) / 2 - lw / 2;
    XDrawString(dpy, win, m.writing_GC, x, y, s, n);
  }
}

static XtGeometryResult
msg_geometry_manager(Widget, XtWidgetGeometry *, XtWidgetGeometry *)
{
  return XtGeometryNo;
}

static void
msg_change_managed(Widget w)
{
  layout(w);
}

} // extern "C"

VyxMessageClassRec message_class = {
    {
        /* superclass */ reinterpret_cast<WidgetClass>(&compositeClassRec),
        /* class_name */ (char *)"VyxMessage",
        /* widget_size */ sizeof(VyxMessageRec),
        /* class_initialize */ nullptr,
        /* class_part_initialize */ nullptr,
        /* class_inited */ False,
        /* initialize */ msg_initialize,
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
        /* destroy */ msg_destroy,
        /* resize */ nullptr,
        /* expose */ msg_expose,
        /* set_values */ nullptr,
        /* set_values_hook */ nullptr,
        /* set_values_almost */ XtInheritSetValuesAlmost,
        /* get_values_hook */ nullptr,
        /* accept_focus */ nullptr,
        /* version */ XtVersion,
        /* callback_private */ nullptr,
        /* tm_table */ nullptr,
        /* query_geometry */ XtInheritQueryGeometry,
        /* display_accelerator */ XtInheritDisplayAccelerator,
        /* extension */ nullptr,
    },
    {
        /* geometry_manager */ msg_geometry_manager,
        /* change_managed */ msg_change_managed,
        /* insert_child */ XtInheritInsertChild,
        /* delete_child */ XtInheritDeleteChild,
        /* extension */ nullptr,
    },
};

} // namespace

WidgetClass vyxMessageWidgetClass = reinterpret_cast<WidgetClass>(&message_class);

int
VyxBlockingMessage(const char *const *text, const char *const *buttons, Widget parent)
{
  if (!parent)
    return -1;
  Widget box;
  if (buttons)
    box = XtVaCreateWidget("message", vyxMessageWidgetClass, parent, "vyxMargin", 20, "vyxText",
                           text, "vyxButtonLabels", buttons, nullptr);
  else
    box = XtVaCreateWidget("acknowledge", vyxMessageWidgetClass, parent, "vyxMargin", 20, "vyxText",
                           text, nullptr);
  XtAddCallback(box, XtNcallback, store_result, nullptr);
  VyxMessagePart &m = mp(box);
  int px = 0, py = 0;
  if (XtIsRealized(parent)) {
    Window root, child;
    int rx, ry;
    unsigned mask;
    XQueryPointer(XtDisplay(parent), XtWindow(parent), &root, &child, &rx, &ry, &px, &py, &mask);
  }
  int bh = num_buttons(box) > 0 ? int(button_at(box, 0)->core.height) : 0;
  int x = std::max(0, px - int(box->core.width) / 2);
  int y = std::max(0, py - int(box->core.height) + m.margin + m.facet_width + bh / 2);
  XtVaSetValues(box, XtNx, x, XtNy, y, nullptr);
  XtManageChild(box);
  blocking_result = -1;
  XtAddGrab(box, True, False);
  XtAppContext app = XtWidgetToApplicationContext(box);
  while (blocking_result < 0) {
    if (XtIsRealized(box))
      XRaiseWindow(XtDisplay(box), XtWindow(box));
    XEvent e;
    XtAppNextEvent(app, &e);
    XtDispatchEvent(&e);
  }
  XtRemoveGrab(box);
  XtUnmanageChild(box);
  Display *dpy = XtDisplay(box);
  XtDestroyWidget(box);
  XSync(dpy, False);
  return blocking_result;
}

int
VyxBlockingAcknowledge(const char *const *text, Widget parent)
{
  return VyxBlockingMessage(text, nullptr, parent);
}
