// Diagram: segments and anchored texts in a user box fitted into the widget.
#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>
#include <X11/keysym.h>

#include <cstdint>
#include <cstring>

#include "Xtk/diagram.h"
#include "Xtk/facet.h"
#include "Xtk/form.h"
#include "Xtk/xtk_int.h"

namespace {

// The vector, string and scale pointers stay the caller's: the lists are read again at each redraw
// and the scale at each fit, so they must outlive the widget or be replaced in time. The floats
// ax, bx, ay, by hold the mapping that fit computes.
struct DiagramPart {
  VyxVectorList vector_list;
  int num_vectors;
  VyxStringList string_list;
  int num_strings;
  VyxScale scale;
  int facet_width;
  int shade_prcnt;
  int relief;
  Pixel writing_color;
  XFontStruct *font;
  XtCallbackList callbacks, up_callback, down_callback, left_callback, right_callback;
  XtCallbackList tab_callback, rtn_callback;
  Vyx3DBorder border;
  GC writing_GC, highlight_GC;
  float ax, bx, ay, by;
  int selected;
};

struct DiagramRec {
  CorePart core;
  DiagramPart diagram;
};

// Casts without checking the class, so w must be a diagram.
DiagramPart &
dg(Widget w)
{
  return reinterpret_cast<DiagramRec *>(w)->diagram;
}

#define DGM(member) XtOffsetOf(DiagramRec, diagram.member)
#define CB(name, cls, member)                                                                      \
  {                                                                                                \
    (char *)name, (char *)cls, XtRCallback, sizeof(XtCallbackList), DGM(member), XtRCallback,      \
        nullptr                                                                                    \
  }

// The callback names have to match the strings that the actions pass to call_list, since the
// toolkit looks lists up by resource name.
XtResource resources[] = {
    {XtNborderWidth, XtCBorderWidth, XtRDimension, sizeof(Dimension),
     XtOffsetOf(DiagramRec, core.border_width), XtRImmediate, (XtPointer)0},
    {(char *)"vyxBackgroundColor", (char *)"VyxBackgroundColor", XtRPixel, sizeof(Pixel),
     XtOffsetOf(DiagramRec, core.background_pixel), XtRString, (XtPointer) "#262626"},
    {(char *)"vyxVectorList", (char *)"VyxVectorList", XtRPointer, sizeof(VyxVectorList),
     DGM(vector_list), XtRImmediate, nullptr},
    {(char *)"vyxNumVectors", (char *)"VyxNumVectors", XtRInt, sizeof(int), DGM(num_vectors),
     XtRImmediate, (XtPointer)0},
    {(char *)"vyxStringList", (char *)"VyxStringList", XtRPointer, sizeof(VyxStringList),
     DGM(string_list), XtRImmediate, nullptr},
    {(char *)"vyxNumStrings", (char *)"VyxNumStrings", XtRInt, sizeof(int), DGM(num_strings),
     XtRImmediate, (XtPointer)0},
    {(char *)"vyxScale", (char *)"VyxScale", XtRPointer, sizeof(VyxScale), DGM(scale), XtRImmediate,
     nullptr},
    {(char *)"vyxWritingColor", (char *)"VyxWritingColor", XtRPixel, sizeof(Pixel),
     DGM(writing_color), XtRString, (XtPointer) "#ff7200"},
    {(char *)"vyxFacetWidth", (char *)"VyxFacetWidth", XtRInt, sizeof(int), DGM(facet_width),
     XtRImmediate, (XtPointer)2},
    {(char *)"vyxShadePrcnt", (char *)"VyxShadePrcnt", XtRInt, sizeof(int), DGM(shade_prcnt),
     XtRImmediate, (XtPointer)15},
    {(char *)"vyxRelief", (char *)"VyxRelief", XtRInt, sizeof(int), DGM(relief), XtRImmediate,
     (XtPointer)1},
    {(char *)"vyxFont", (char *)"VyxFont", XtRFontStruct, sizeof(XFontStruct *), DGM(font),
     XtRString, (XtPointer) "*helvetica-medium-r-*-100*"},
    CB(XtNcallback, XtCCallback, callbacks),
    CB("vyxUpCallback", "VyxUpCallback", up_callback),
    CB("vyxDownCallback", "VyxDownCallback", down_callback),
    CB("vyxLeftCallback", "VyxLeftCallback", left_callback),
    CB("vyxRightCallback", "VyxRightCallback", right_callback),
    CB("vyxTabCallback", "VyxTabCallback", tab_callback),
    CB("vyxRtnCallback", "VyxRtnCallback", rtn_callback),
};

char translations[] = "<Btn1Up>(2):\tdblClick()\n"
                      "<Btn1Down>:\tbtnDown()\n"
                      "<FocusIn>:\tfocusIn()\n"
                      "<FocusOut>:\tfocusOut()\n"
                      "<Key>Up:\tmoveUp()\n"
                      "<Key>Down:\tmoveDown()\n"
                      "<Key>Right:\tmoveRight()\n"
                      "<Key>Left:\tmoveLeft()\n"
                      "<Key>Tab:\tmoveRight()\n"
                      "<Key>Return:\tmoveDown()";

/// A missing or empty box fits as the unit box, so that the fit never divides by zero.
void
fit(Widget w)
{
  // Maps the user box to a centred square as wide as the shorter inner side. A widget of 204 by
  // 104 with facet width 2 has W 200 and H 100; the unit box then gives ax 100, bx 52, ay -100, by
  // 102, so (0, 0) lands on (52, 102) and (1, 1) on (152, 2).
  DiagramPart &d = dg(w);
  VyxScaleRec unit = {0, 1, 0, 1};
  const VyxScaleRec &s =
      d.scale && d.scale->max_x > d.scale->min_x && d.scale->max_y > d.scale->min_y ? *d.scale
                                                                                    : unit;
  int f = d.facet_width;
  int W = int(w->core.width) - 2 * f, H = int(w->core.height) - 2 * f;
  // Both ranges are positive here, thanks to the choice of box above. Each is stretched to the
  // same pixel length, so a box with unequal ranges loses its proportions.
  float rx = s.max_x - s.min_x, ry = s.max_y - s.min_y;
  if (W > H) {
    d.ax = float(H) / rx;
    d.bx = float((W - H) / 2) - float(H) * s.min_x / rx + float(f);
    // User y grows upwards and window y downwards, hence the negative factor; max_y falls on the
    // top edge of the square.
    d.ay = -float(H) / ry;
    d.by = float(H) * s.max_y / ry + float(f);
  } else {
    d.ax = float(W) / rx;
    d.bx = float(f) - float(W) * s.min_x / rx;
    d.ay = -float(W) / ry;
    d.by = float((H - W) / 2) + float(W) * s.max_y / ry + float(f);
  }
}

// Fractions are cut off, not rounded, and nothing is clipped: a point outside the user box maps
// outside the square. In the mapping ax 100, bx 52, ay -100, by 102 the point (0.5, 0.25) becomes
// (102, 77).
void
map_point(Widget w, float x, float y, int *px, int *py)
{
  DiagramPart &d = dg(w);
  *px = int(d.ax * x + d.bx);
  *py = int(d.ay * y + d.by);
}

// Paints the whole widget each time: relief first, as everything else lies on it, then lines,
// texts and finally the focus frame, which stays on top.
void
redraw(Widget w)
{
  if (!XtIsRealized(w))
    return;
  DiagramPart &d = dg(w);
  Display *dpy = XtDisplay(w);
  Window win = XtWindow(w);
  int W = w->core.width, H = w->core.height;
  VyxFill3DRectangle(dpy, win, d.border, 0, 0, W, H, d.facet_width, d.relief);
  // The pointer is tested along with the count, so a count set without a list draws nothing.
  for (int i = 0; d.vector_list && i < d.num_vectors; ++i) {
    const VyxVector &v = d.vector_list[i];
    int x0, y0, x1, y1;
    map_point(w, v.x0, v.y0, &x0, &y0);
    map_point(w, v.x1, v.y1, &x1, &y1);
    XDrawLine(dpy, win, d.writing_GC, x0, y0, x1, y1);
  }
  // Height used to move a text down from its anchor; without a font it is 0 and the vertical part
  // of the location has no effect.
  int a = d.font ? d.font->max_bounds.ascent - 1 : 0;
  for (int i = 0; d.string_list && i < d.num_strings; ++i) {
    const VyxString &s = d.string_list[i];
    if (!s.string)
      continue;
    int n = int(strlen(s.string));
    int tw = xtk_text_width(d.font, s.string, n);
    int x, y;
    map_point(w, s.x, s.y, &x, &y);
    // location / 3 picks the horizontal anchor (left, centre, right), location % 3 the vertical
    // one (baseline, middle, top). For a text 40 wide with a = 10, location 5 shifts by -20 and
    // +10, location 7 by -40 and +5. A value outside 0 to 8 counts as 0, which starts the text at
    // the point itself.
    int loc = s.location >= 0 && s.location <= 8 ? s.location : 0;
    x -= (loc / 3 == 1) ? tw / 2 : (loc / 3 == 2) ? tw : 0;
    y += (loc % 3 == 1) ? a / 2 : (loc % 3 == 2) ? a : 0;
    XDrawString(dpy, win, d.writing_GC, x, y, s.string, n);
  }
  if (d.selected) {
    // XDrawRectangle covers one pixel more than the width and height it is given. In a widget 100
    // wide the outer frame runs from 0 to 99 and the inner one from 1 to 98, together a border two
    // pixels thick.
    XDrawRectangle(dpy, win, d.writing_GC, 0, 0, unsigned(W - 1), unsigned(H - 1));
    XDrawRectangle(dpy, win, d.writing_GC, 1, 1, unsigned(W - 3), unsigned(H - 3));
  }
}

void
call_list(Widget w, const char *list, XtPointer data)
{
  if (XtHasCallbacks(w, (char *)list) == XtCallbackHasSome)
    XtCallCallbacks(w, (char *)list, data);
}

// The key symbol travels in the pointer value itself; a callback must cast it back to a number and
// never dereference it.
XtPointer
sym(KeySym k)
{
  return reinterpret_cast<XtPointer>(uintptr_t(k));
}

} // namespace

extern "C" {

// Takes the keyboard focus only with a window to give it to, but sets the flag in either case. It
// does not repaint: the caller or the focus event that follows has to show the frame. The time
// passed in is ignored in favour of CurrentTime.
static Boolean
diagram_accept_focus(Widget w, Time *)
{
  if (XtIsRealized(w))
    XSetInputFocus(XtDisplay(w), XtWindow(w), RevertToParent, CurrentTime);
  dg(w).selected = 1;
  return True;
}

// The focus is taken before the repaint so that the frame appears at once. A form as parent is
// told which child has the focus; other parents are left alone.
static void
act_btn_down(Widget w, XEvent *, String *, Cardinal *)
{
  Time t = CurrentTime;
  diagram_accept_focus(w, &t);
  Widget parent = XtParent(w);
  if (parent && XtIsSubclass(parent, vyxFormWidgetClass))
    VyxFormSetFocusWidget(parent, w);
  redraw(w);
}

// The call data is the number 1 in place of a key symbol, so a callback can tell a double click
// from the arrow actions.
static void
act_dbl_click(Widget w, XEvent *, String *, Cardinal *)
{
  call_list(w, XtNcallback, reinterpret_cast<XtPointer>(1));
}

// Focus events that xtk_pointer_focus singles out change neither the flag nor the frame;
// act_focus_out applies the same test, so the two stay in step.
static void
act_focus_in(Widget w, XEvent *event, String *, Cardinal *)
{
  if (xtk_pointer_focus(event))
    return;
  dg(w).selected = 1;
  redraw(w);
}

static void
act_focus_out(Widget w, XEvent *event, String *, Cardinal *)
{
  if (xtk_pointer_focus(event))
    return;
  dg(w).selected = 0;
  redraw(w);
}

// Each direction has its own list but also passes its key symbol, so one function can be
// registered on all four and tell them apart by the call data.
static void
act_up(Widget w, XEvent *, String *, Cardinal *)
{
  call_list(w, "vyxUpCallback", sym(XK_Up));
}

static void
act_down(Widget w, XEvent *, String *, Cardinal *)
{
  call_list(w, "vyxDownCallback", sym(XK_Down));
}

static void
act_left(Widget w, XEvent *, String *, Cardinal *)
{
  call_list(w, "vyxLeftCallback", sym(XK_Left));
}

static void
act_right(Widget w, XEvent *, String *, Cardinal *)
{
  call_list(w, "vyxRightCallback", sym(XK_Right));
}

static void
diagram_initialize(Widget, Widget nw, ArgList, Cardinal *)
{
  DiagramPart &d = dg(nw);
  // A window of zero width or height cannot be created, so a size left open becomes 20. This has
  // to precede the call to fit below, which derives the mapping from the size.
  if (nw->core.width == 0)
    nw->core.width = 20;
  if (nw->core.height == 0)
    nw->core.height = 20;
  d.border = VyxGet3DBorder(nw, nw->core.background_pixel, d.shade_prcnt);
  d.writing_GC = xtk_text_gc(nw, d.writing_color, d.font);
  XGCValues v;
  XtGCMask mask = GCForeground | GCBackground;
  v.foreground = nw->core.background_pixel;
  v.background = d.writing_color;
  if (d.font) {
    v.font = d.font->fid;
    mask |= GCFont;
  }
  d.highlight_GC = XtGetGC(nw, mask, &v);
  d.selected = 0;
  fit(nw);
}

// Without a destroy method the colour set and both GCs would outlive every diagram.
static void
diagram_destroy(Widget w)
{
  DiagramPart &d = dg(w);
  VyxFree3DBorder(w, d.border);
  d.border = nullptr;
  XtReleaseGC(w, d.writing_GC);
  XtReleaseGC(w, d.highlight_GC);
}

// Recomputes the mapping only; lines and texts move at the next redraw.
static void
diagram_resize(Widget w)
{
  fit(w);
}

static void
diagram_expose(Widget w, XEvent *, Region)
{
  redraw(w);
}

// Offers the current size as the preferred one, so a parent that asks gets no wish for change; 20
// stands in for a side that is still 0.
static XtGeometryResult
diagram_query_geometry(Widget w, XtWidgetGeometry *request, XtWidgetGeometry *answer)
{
  return xtk_answer_preferred(w, w->core.width ? w->core.width : 20,
                              w->core.height ? w->core.height : 20, request, answer);
}

} // extern "C"

namespace {

XtActionsRec actions[] = {
    {(char *)"btnDown", act_btn_down}, {(char *)"dblClick", act_dbl_click},
    {(char *)"focusIn", act_focus_in}, {(char *)"focusOut", act_focus_out},
    {(char *)"moveRight", act_right},  {(char *)"moveLeft", act_left},
    {(char *)"moveUp", act_up},        {(char *)"moveDown", act_down},
};

// The class adds no methods of its own; the single int merely gives its class part a member.
struct DiagramClassRec {
  CoreClassPart core_class;
  struct {
    int empty;
  } diagram_class;
};

} // namespace

// There is no set_values method: new vectors or strings show at the next redraw, while a new scale
// takes effect only when a resize runs fit again. Exposures can be merged since each one repaints
// everything.
static DiagramClassRec vyxDiagramClassRec = {
    {
        /* superclass */ reinterpret_cast<WidgetClass>(&widgetClassRec),
        /* class_name */ (char *)"VyxDiagram",
        /* widget_size */ sizeof(DiagramRec),
        /* class_initialize */ nullptr,
        /* class_part_initialize */ nullptr,
        /* class_inited */ False,
        /* initialize */ diagram_initialize,
        /* initialize_hook */ nullptr,
        /* realize */ XtInheritRealize,
        /* actions */ actions,
        /* num_actions */ XtNumber(actions),
        /* resources */ resources,
        /* num_resources */ XtNumber(resources),
        /* xrm_class */ NULLQUARK,
        /* compress_motion */ True,
        /* compress_exposure */ True,
        /* compress_enterleave */ True,
        /* visible_interest */ False,
        /* destroy */ diagram_destroy,
        /* resize */ diagram_resize,
        /* expose */ diagram_expose,
        /* set_values */ nullptr,
        /* set_values_hook */ nullptr,
        /* set_values_almost */ XtInheritSetValuesAlmost,
        /* get_values_hook */ nullptr,
        /* accept_focus */ diagram_accept_focus,
        /* version */ XtVersion,
        /* callback_private */ nullptr,
        /* tm_table */ translations,
        /* query_geometry */ diagram_query_geometry,
        /* display_accelerator */ XtInheritDisplayAccelerator,
        /* extension */ nullptr,
    },
    {0},
};

WidgetClass vyxDiagramWidgetClass = reinterpret_cast<WidgetClass>(&vyxDiagramClassRec);

// Reports the flag kept by the focus actions and diagram_accept_focus; it does not ask the server.
// The widget must be a diagram, as the class is not tested.
int
VyxDiagramHasFocus(Widget w)
{
  return dg(w).selected;
}

// Gives the same pixel that redraw uses for the point, so callers can line up their own drawing.
// The result holds until the next resize.
void
VyxDiagramMap(Widget w, float x, float y, int *px, int *py)
{
  map_point(w, x, y, px, py);
}
