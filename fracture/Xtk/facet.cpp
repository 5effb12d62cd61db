// Faceted base class (on Core and on Composite) and the faceted-look drawing operations.
#include <cmath>
#include <cstdint>

#include "Utl/utl_mm.h"
#include "Xtk/facet_int.h"
#include "Xtk/xtk_int.h"

#include <X11/StringDefs.h>

namespace {

// Written as a macro because the facet fields sit at different offsets in the two record types, so
// each table needs its own XtOffsetOf values. The vyxBackgroundColor entry stores straight into
// core.background_pixel, the field Core's own background resource fills; the border GCs are later
// derived from it. A border width of 0 replaces Core's default of 1, since the outline is drawn
// inside the window.
#define FACET_RESOURCES(Rec)                                                                       \
  {XtNborderWidth,                                                                                 \
   XtCBorderWidth,                                                                                 \
   XtRDimension,                                                                                   \
   sizeof(Dimension),                                                                              \
   XtOffsetOf(Rec, core.border_width),                                                             \
   XtRImmediate,                                                                                   \
   (XtPointer)0},                                                                                  \
      {(char *)"vyxWritingColor",                                                                  \
       (char *)"VyxWritingColor",                                                                  \
       XtRPixel,                                                                                   \
       sizeof(Pixel),                                                                              \
       XtOffsetOf(Rec, facet.writing_color),                                                       \
       XtRString,                                                                                  \
       (XtPointer) "#ff7200"},                                                                     \
      {(char *)"vyxBackgroundColor",                                                               \
       (char *)"VyxBackgroundColor",                                                               \
       XtRPixel,                                                                                   \
       sizeof(Pixel),                                                                              \
       XtOffsetOf(Rec, core.background_pixel),                                                     \
       XtRString,                                                                                  \
       (XtPointer) "#262626"},                                                                     \
      {(char *)"vyxHighlightColor",                                                                \
       (char *)"VyxHighlightColor",                                                                \
       XtRPixel,                                                                                   \
       sizeof(Pixel),                                                                              \
       XtOffsetOf(Rec, facet.highlight_color),                                                     \
       XtRString,                                                                                  \
       (XtPointer) "#bf2600"},                                                                     \
      {(char *)"vyxFacetWidth",                                                                    \
       (char *)"VyxFacetWidth",                                                                    \
       XtRInt,                                                                                     \
       sizeof(int),                                                                                \
       XtOffsetOf(Rec, facet.facet_width),                                                         \
       XtRImmediate,                                                                               \
       (XtPointer)2},                                                                              \
      {(char *)"vyxShadePrcnt",                                                                    \
       (char *)"VyxShadePrcnt",                                                                    \
       XtRInt,                                                                                     \
       sizeof(int),                                                                                \
       XtOffsetOf(Rec, facet.shade_prcnt),                                                         \
       XtRImmediate,                                                                               \
       (XtPointer)15},                                                                             \
  {                                                                                                \
    (char *)"vyxFont", (char *)"VyxFont", XtRFontStruct, sizeof(XFontStruct *),                    \
        XtOffsetOf(Rec, facet.vyx_font), XtRString, (XtPointer) "*helvetica-medium-r-*-100*"       \
  }

XtResource core_resources[] = {FACET_RESOURCES(FacetRec)};
XtResource comp_resources[] = {FACET_RESOURCES(VyxCompRec)};

// Walks the superclass chain up to NULL and compares record addresses, so subclasses of
// vyxCompClassRec count as well.
bool
is_comp_class(WidgetClass wc)
{
  for (; wc; wc = wc->core_class.superclass)
    if (wc == reinterpret_cast<WidgetClass>(&vyxCompClassRec))
      return true;
  return false;
}

// Both roots must be tested: vyxCompClassRec descends from Composite, not from facetClassRec, so
// neither root is found on the other's chain.
bool
is_facet_class(WidgetClass wc)
{
  for (; wc; wc = wc->core_class.superclass)
    if (wc == reinterpret_cast<WidgetClass>(&facetClassRec) ||
        wc == reinterpret_cast<WidgetClass>(&vyxCompClassRec))
      return true;
  return false;
}

// XtGetGC hands out one cached GC to all callers asking for equal values, so every call here needs
// one matching XtReleaseGC. It works before the widget has a window, which lets init_common use
// it. With a NULL font the font is left out of the mask.
GC
shared_gc(Widget w, Pixel fg, XFontStruct *font)
{
  XGCValues v;
  XtGCMask mask = GCForeground;
  v.foreground = fg;
  if (font) {
    v.font = font->fid;
    mask |= GCFont;
  }
  return XtGetGC(w, mask, &v);
}

// Paints the whole window, background included, and so wipes what was drawn before; anything on
// top has to be drawn afterwards. An unrealized widget has no window yet and is skipped.
void
draw_facets(Widget w, FacetPart *fp)
{
  if (XtIsRealized(w))
    VyxFill3DRectangle(XtDisplay(w), XtWindow(w), fp->border, 0, 0, w->core.width, w->core.height,
                       fp->facet_width, fp->relief);
}

// Empty because draw_facets already fills the background; xtk_facet_redisplay does not call this
// slot.
void
draw_background(Widget, FacetPart *)
{}

// XDrawRectangle covers one pixel more than the width and height it is given, hence the - 1: a 100
// by 20 window gets 99 and 19, which touches columns 0 to 99 and rows 0 to 19.
void
outline(Widget w, GC gc)
{
  if (XtIsRealized(w))
    XDrawRectangle(XtDisplay(w), XtWindow(w), gc, 0, 0, w->core.width - 1, w->core.height - 1);
}

// border_GC holds the background colour, so the normal border paints over the outermost pixel of
// the bevel. With a facet width of 2, one pixel of bevel stays visible inside it.
void
draw_border(Widget w, FacetPart *fp)
{
  outline(w, fp->border_GC);
}

// Takes the writing colour, not highlight_GC, for the outline of a highlighted widget.
void
draw_high_border(Widget w, FacetPart *fp)
{
  outline(w, fp->writing_GC);
}

void
draw_facet_area(Widget w,
                FacetPart *fp,
                int x,
                int y,
                int width,
                int height,
                GC top_left,
                GC bottom_right,
                GC writing)
{
  if (!XtIsRealized(w))
    return;
  Display *dpy = XtDisplay(w);
  Window win = XtWindow(w);
  // A clip mask left on either GC by earlier drawing would cut the bevel lines, so both are
  // cleared first; they stay cleared on return.
  XSetClipMask(dpy, top_left, None);
  XSetClipMask(dpy, bottom_right, None);
  // A one-plane window cannot show a lighter and a darker shade, so a single outline in the
  // writing GC stands for the bevel.
  if (w->core.depth < 2) {
    XDrawRectangle(dpy, win, writing, x, y, width - 1, height - 1);
    return;
  }
  // Each pass draws one ring, a pixel further in. Line ends are inclusive, so the bevel reaches
  // column x + width and row y + height. With x = y = 0, width 10 and i = 1, the top line runs
  // from column 1 to column 9 on row 1.
  for (int i = 0; i < fp->facet_width; ++i) {
    XDrawLine(dpy, win, top_left, x + i, y + i, x + width - i, y + i);
    XDrawLine(dpy, win, top_left, x + i, y + i + 1, x + i, y + height - i - 1);
    XDrawLine(dpy, win, bottom_right, x + i, y + height - i, x + width - i, y + height - i);
    XDrawLine(dpy, win, bottom_right, x + width - i, y + i + 1, x + width - i, y + height - i - 1);
  }
}

// Runs when Xt has already filled the resource fields. It derives the GCs and colour set from
// them, and facet_destroy must release each of these again.
void
init_common(Widget w)
{
  FacetPart *fp = xtk_facet_part(w);
  fp->border = VyxGet3DBorder(w, w->core.background_pixel, fp->shade_prcnt);
  fp->relief = 0;
  fp->writing_GC = shared_gc(w, fp->writing_color, fp->vyx_font);
  fp->highlight_GC = shared_gc(w, fp->highlight_color, fp->vyx_font);
  fp->border_GC = shared_gc(w, w->core.background_pixel, nullptr);
  fp->highlighted = 0;
  // Has to come before compute_internals, which derives the interior from facet_width.
  if (w->core.depth == 1)
    fp->facet_width = 1;
  // Called through the class slot, so a subclass's version runs here. Xt initializes from
  // superclass to subclass, so that version runs before the subclass's own initialize method and
  // can rely only on resource values and the facet fields set above.
  VyxXtProc ci = xtk_facet_class(XtClass(w))->compute_internals;
  if (ci)
    ci(w, fp);
}

extern "C" {

// Xt calls this for the class itself and for each subclass, superclasses first, so the superclass
// slots copied here are already resolved. A slot set to NULL is not an inherit marker and stays
// NULL, which callers treat as "no operation".
static void
facet_class_part_init(WidgetClass wc)
{
  WidgetClass super = wc->core_class.superclass;
  // The two root classes stop here: their superclasses, Core and Composite, have no facet class
  // part to copy from.
  if (!is_facet_class(super))
    return;
  FacetClassPart *cp = xtk_facet_class(wc);
  FacetClassPart *sp = xtk_facet_class(super);
  if (cp->draw_facets == VyxInheritFacetProc)
    cp->draw_facets = sp->draw_facets;
  if (cp->draw_background == VyxInheritFacetProc)
    cp->draw_background = sp->draw_background;
  if (cp->draw_border == VyxInheritFacetProc)
    cp->draw_border = sp->draw_border;
  if (cp->draw_high_border == VyxInheritFacetProc)
    cp->draw_high_border = sp->draw_high_border;
  if (cp->compute_internals == VyxInheritFacetProc)
    cp->compute_internals = sp->compute_internals;
  if (cp->draw_facet_area == VyxInheritFacetAreaProc)
    cp->draw_facet_area = sp->draw_facet_area;
}

static void
facet_initialize(Widget, Widget nw, ArgList, Cardinal *)
{
  init_common(nw);
}

// Gives back exactly what init_common acquired. The border pointer is cleared because the drawing
// functions ignore a NULL border.
static void
facet_destroy(Widget w)
{
  FacetPart *fp = xtk_facet_part(w);
  VyxFree3DBorder(w, fp->border);
  fp->border = nullptr;
  XtReleaseGC(w, fp->writing_GC);
  XtReleaseGC(w, fp->highlight_GC);
  XtReleaseGC(w, fp->border_GC);
}

static void
facet_expose(Widget w, XEvent *event, Region region)
{
  xtk_facet_redisplay(w, event, region);
}

static Boolean
facet_set_values(Widget cur, Widget, Widget nw, ArgList, Cardinal *)
{
  // An unchanged size needs no request and no redraw from this class.
  if (nw->core.width == cur->core.width && nw->core.height == cur->core.height)
    return False;
  if (nw->core.width == 0 || nw->core.height == 0) {
    // A zero size asks a subclass to size itself by its contents; the base class has no
    // contents and keeps its size.
    if (XtClass(nw) == facetWidgetClass || XtClass(nw) == vyxCompWidgetClass) {
      // Both sides are restored even when just one is zero: asking for 0 by 50 on a 100 by 20 base
      // widget leaves it 100 by 20. The test is for the exact class, so in a subclass the zero
      // stays in nw for its own set_values, which Xt runs after this one.
      nw->core.width = cur->core.width;
      nw->core.height = cur->core.height;
    }
    return False;
  }
  // True makes Xt clear and redisplay the widget, so a non-zero result of the size request
  // triggers a repaint.
  return xtk_request_size(cur, nw, nw->core.width, nw->core.height) ? True : False;
}

// The reply argument is not used, so no compromise size is written back to the child.
static XtGeometryResult
comp_geometry_manager(Widget child, XtWidgetGeometry *request, XtWidgetGeometry *)
{
  return xtk_grant_geometry(child, request);
}

} // extern "C"

} // namespace

// The initializer is positional and must follow the field order of CoreClassPart. The resources
// argument has to be the array itself, since XtNumber counts its elements. Merging exposures costs
// nothing here because the expose method redraws the whole widget whatever the region.
#define FACET_CORE_CLASS(superclass_ptr, size, resources)                                          \
  {                                                                                                \
    /* superclass */ (WidgetClass)(superclass_ptr), /* class_name */ (char *)"Facet",              \
        /* widget_size */ size, /* class_initialize */ nullptr,                                    \
        /* class_part_initialize */ facet_class_part_init, /* class_inited */ False,               \
        /* initialize */ facet_initialize, /* initialize_hook */ nullptr,                          \
        /* realize */ XtInheritRealize, /* actions */ nullptr, /* num_actions */ 0,                \
        /* resources */ resources, /* num_resources */ XtNumber(resources),                        \
        /* xrm_class */ NULLQUARK, /* compress_motion */ True,                                     \
        /* compress_exposure */ XtExposeCompressMultiple, /* compress_enterleave */ True,          \
        /* visible_interest */ False, /* destroy */ facet_destroy, /* resize */ nullptr,           \
        /* expose */ facet_expose, /* set_values */ facet_set_values,                              \
        /* set_values_hook */ nullptr, /* set_values_almost */ XtInheritSetValuesAlmost,           \
        /* get_values_hook */ nullptr, /* accept_focus */ nullptr, /* version */ XtVersion,        \
        /* callback_private */ nullptr, /* tm_table */ nullptr, /* query_geometry */ nullptr,      \
        /* display_accelerator */ XtInheritDisplayAccelerator, /* extension */ nullptr             \
  }

// Real functions, with no inherit markers: facet_class_part_init returns early for the root
// classes, so a marker placed here would remain unresolved and be called as the operation.
#define FACET_CLASS_PART                                                                           \
  {                                                                                                \
    draw_facets, draw_background, draw_border, draw_high_border, xtk_facet_compute_internals,      \
        draw_facet_area                                                                            \
  }

FacetClassRec facetClassRec = {
    FACET_CORE_CLASS(&widgetClassRec, sizeof(FacetRec), core_resources),
    FACET_CLASS_PART,
};

VyxCompClassRec vyxCompClassRec = {
    FACET_CORE_CLASS(&compositeClassRec, sizeof(VyxCompRec), comp_resources),
    {
        /* geometry_manager */ comp_geometry_manager,
        /* change_managed */ nullptr,
        /* insert_child */ XtInheritInsertChild,
        /* delete_child */ XtInheritDeleteChild,
        /* extension */ nullptr,
    },
    FACET_CLASS_PART,
};

// The casts hold because both records begin with the CoreClassPart that Xt expects at the start of
// a class record.
WidgetClass facetWidgetClass = reinterpret_cast<WidgetClass>(&facetClassRec);
WidgetClass vyxCompWidgetClass = reinterpret_cast<WidgetClass>(&vyxCompClassRec);

// The facet part lies behind the Composite part in one variant and directly behind Core in the
// other, so the class decides the cast. Any class not derived from vyxCompClassRec is taken as a
// FacetRec without a check; callers must pass a faceted widget.
FacetPart *
xtk_facet_part(Widget w)
{
  if (is_comp_class(XtClass(w)))
    return &reinterpret_cast<VyxCompRec *>(w)->facet;
  return &reinterpret_cast<FacetRec *>(w)->facet;
}

// Same choice and same precondition as xtk_facet_part, applied to the class record.
FacetClassPart *
xtk_facet_class(WidgetClass wc)
{
  if (is_comp_class(wc))
    return &reinterpret_cast<VyxCompClassRec *>(wc)->facet_class;
  return &reinterpret_cast<FacetClassRec *>(wc)->facet_class;
}

// Computes the interior left for contents, inset by the facet width plus one pixel on each side. A
// 100 by 20 widget with facet width 2 gets i_x = i_y = 3, i_w = 94 and i_h = 14. A widget smaller
// than both insets gives a negative size: 4 wide gives -2.
void
xtk_facet_compute_internals(Widget w, FacetPart *fp)
{
  fp->i_x = fp->i_y = fp->facet_width + 1;
  fp->i_w = w->core.width - 2 * (fp->facet_width + 1);
  fp->i_h = w->core.height - 2 * (fp->facet_width + 1);
}

void
xtk_facet_redisplay(Widget w, XEvent *, Region)
{
  FacetPart *fp = xtk_facet_part(w);
  FacetClassPart *cp = xtk_facet_class(XtClass(w));
  // The facets come first because they fill the whole window and would erase the border.
  if (cp->draw_facets)
    cp->draw_facets(w, fp);
  // Only the value 1 selects the highlighted border; any other value draws the normal one.
  VyxXtProc b = fp->highlighted == 1 ? cp->draw_high_border : cp->draw_border;
  if (b)
    b(w, fp);
}

// ---------------------------------------------------------------------------------------------
// Colour sets and bevels.

namespace {

// Moves one colour channel by a percentage of itself and clamps it to 16 bits. A channel of 9766
// at 15 percent becomes 11230 with sign 1 and 8301 with sign -1; with divisor 200 the darker step
// is halved and gives 9033. The change is proportional, so a channel of 0 stays 0.
unsigned short
shade(unsigned short c, int prcnt, double divisor, int sign)
{
  double v = c + sign * (static_cast<double>(prcnt * static_cast<int>(c)) / divisor);
  if (v > 0xFFFF)
    v = 0xFFFF;
  if (v < 0)
    v = 0;
  return static_cast<unsigned short>(v);
}

GC
shade_gc(Widget w, const XColor &base, int prcnt, double divisor, int sign)
{
  // The copy starts with the background's pixel value, which XAllocColor replaces with that of the
  // allocated colour.
  XColor c = base;
  c.red = shade(base.red, prcnt, divisor, sign);
  c.green = shade(base.green, prcnt, divisor, sign);
  c.blue = shade(base.blue, prcnt, divisor, sign);
  c.flags = DoRed | DoGreen | DoBlue;
  (void)XAllocColor(XtDisplay(w), w->core.colormap, &c);
  return shared_gc(w, c.pixel, nullptr);
}

// Swapping the light and dark GCs is all that turns a raised bevel into a sunken one; any other
// relief uses the background for both, which makes the bevel invisible on the fill.
void
relief_gcs(Vyx3DBorder b, VyxRelief relief, GC *top, GC *bottom)
{
  if (relief == 0) {
    *top = b->light_GC;
    *bottom = b->dark_GC;
  } else if (relief == 1) {
    *top = b->dark_GC;
    *bottom = b->light_GC;
  } else {
    *top = *bottom = b->background_GC;
  }
}

} // namespace

Vyx3DBorder
VyxGet3DBorder(Widget w, Pixel background, int shade_prcnt)
{
  auto *b = static_cast<Vyx3DBorder>(utl_malloc(sizeof(Vyx3DBorderRec)));
  b->background_GC = shared_gc(w, background, nullptr);
  XColor base;
  base.pixel = background;
  // The pixel value alone says nothing about brightness, so the server is asked for its red, green
  // and blue before the shades are computed.
  XQueryColor(XtDisplay(w), w->core.colormap, &base);
  b->light_GC = shade_gc(w, base, shade_prcnt, 100.0, 1);
  b->dark_GC = shade_gc(w, base, shade_prcnt, 100.0, -1);
  b->sunken_GC = shade_gc(w, base, shade_prcnt, 200.0, -1);
  return b;
}

// XtReleaseGC looks the GCs up by the widget's display, so w must be on the display the set was
// made for.
void
VyxFree3DBorder(Widget w, Vyx3DBorder border)
{
  if (!border)
    return;
  XtReleaseGC(w, border->light_GC);
  XtReleaseGC(w, border->dark_GC);
  XtReleaseGC(w, border->background_GC);
  XtReleaseGC(w, border->sunken_GC);
  utl_free(border);
}

void
VyxDraw3DRectangle(Display *dpy,
                   Drawable d,
                   Vyx3DBorder border,
                   int x,
                   int y,
                   int width,
                   int height,
                   int facet_width,
                   VyxRelief relief)
{
  int fw = facet_width;
  if (!border || 2 * fw > width || 2 * fw > height)
    return;
  GC top, bottom;
  relief_gcs(border, relief, &top, &bottom);
  // The bottom and right bars go down first with square ends. The polygon then covers the top and
  // left and cuts the two shared corners diagonally, so reversing the order would lose the mitres.
  XFillRectangle(dpy, d, bottom, x, y + height - fw, width, fw);
  XFillRectangle(dpy, d, bottom, x + width - fw, y, fw, height);
  // For a 100 by 20 rectangle at the origin with facet width 2 the outline runs (0,20), (0,0),
  // (100,0), (98,2), (2,2), (2,18) and back to (0,20). This L shape is not convex, which the fill
  // call has to say.
  XPoint p[7] = {
      {short(x), short(y + height)},  {short(x), short(y)},
      {short(x + width), short(y)},   {short(x + width - fw), short(y + fw)},
      {short(x + fw), short(y + fw)}, {short(x + fw), short(y + height - fw)},
      {short(x), short(y + height)},
  };
  XFillPolygon(dpy, d, top, p, 7, Nonconvex, CoordModeOrigin);
}

void
VyxFill3DRectangle(Display *dpy,
                   Drawable d,
                   Vyx3DBorder border,
                   int x,
                   int y,
                   int width,
                   int height,
                   int facet_width,
                   VyxRelief relief)
{
  if (!border)
    return;
  XFillRectangle(dpy, d, relief == 1 ? border->sunken_GC : border->background_GC, x, y, width,
                 height);
  // When the facet width is too large for a side, the bevel call draws nothing and the plain fill
  // remains.
  if (relief != 2)
    VyxDraw3DRectangle(dpy, d, border, x, y, width, height, facet_width, relief);
}

void
VyxDraw3DDiamond(
    Display *dpy, Drawable d, Vyx3DBorder border, XPoint *points, int facet_width, VyxRelief relief)
{
  if (!border || !points)
    return;
  GC top, bottom;
  relief_gcs(border, relief, &top, &bottom);
  short f = short(facet_width);
  const XPoint &p0 = points[0], &p1 = points[1], &p2 = points[2], &p3 = points[3];
  // Each strip joins an outer edge to its inner copy, with the side corners moved horizontally and
  // the top and bottom corners vertically. For left (0,10), top (10,0) and facet width 2, the
  // first strip is (0,10), (2,10), (10,2), (10,0).
  XPoint q[4][4] = {
      {p0, {short(p0.x + f), p0.y}, {p3.x, short(p3.y + f)}, p3},
      {p3, {p3.x, short(p3.y + f)}, {short(p2.x - f), p2.y}, p2},
      {p0, p1, {p1.x, short(p1.y - f)}, {short(p0.x + f), p0.y}},
      {p1, p2, {short(p2.x - f), p2.y}, {p1.x, short(p1.y - f)}},
  };
  XFillPolygon(dpy, d, top, q[0], 4, Convex, CoordModeOrigin);
  XFillPolygon(dpy, d, top, q[1], 4, Convex, CoordModeOrigin);
  XFillPolygon(dpy, d, bottom, q[2], 4, Convex, CoordModeOrigin);
  XFillPolygon(dpy, d, bottom, q[3], 4, Convex, CoordModeOrigin);
}

void
VyxFill3DDiamond(
    Display *dpy, Drawable d, Vyx3DBorder border, XPoint *points, int facet_width, VyxRelief relief)
{
  if (!border || !points)
    return;
  XFillPolygon(dpy, d, relief == 1 ? border->sunken_GC : border->background_GC, points, 4, Convex,
               CoordModeOrigin);
  if (relief != 2)
    VyxDraw3DDiamond(dpy, d, border, points, facet_width, relief);
}

namespace {

// Offset of a point moved perpendicular to a line by a whole number of pixels, with the
// secant table of Bresenham-style line shifting.
XPoint
shift_line(XPoint p1, XPoint p2, int distance)
{
  static int table[129];
  static bool filled = false;
  if (!filled) {
    // Entry i is 128 times the secant of the angle whose slope is i/128: 128 for a level line, 181
    // for a diagonal. It converts a perpendicular distance into a shift along one axis.
    for (int i = 0; i <= 128; ++i)
      table[i] = static_cast<int>(128.0 / std::cos(std::atan(i / 128.0)) + 0.5);
    filled = true;
  }
  XPoint p3 = p1;
  int dx = p2.x - p1.x, dy = p2.y - p1.y;
  bool dx_neg = dx < 0, dy_neg = dy < 0;
  dx = std::abs(dx);
  dy = std::abs(dy);
  // The points must differ, since equal ones would divide by zero here. The shift goes along the
  // axis the line runs least in, towards the left of the travel direction on screen. From (0,0) to
  // (10,10) with distance 2, (2 * 181 + 64) >> 7 gives 3, so the line moves up 3 pixels.
  if (dy <= dx) {
    int m = (distance * table[(dy << 7) / dx] + 64) >> 7;
    p3.y = short(p3.y + (dx_neg ? m : -m));
  } else {
    int m = (distance * table[(dx << 7) / dy] + 64) >> 7;
    p3.x = short(p3.x + (dy_neg ? -m : m));
  }
  return p3;
}

// Rounds to nearest with halves away from zero: 5/2 gives 3 and -5/2 gives -3. The denominator is
// made positive first because the rounding term assumes it, and it must not be zero.
long long
div_round(long long num, long long den)
{
  if (den < 0) {
    num = -num;
    den = -den;
  }
  if (num >= 0)
    return (2 * num + den) / (2 * den);
  return -((-2 * num + den) / (2 * den));
}

// Intersection of the lines a1-a2 and b1-b2 to the nearest pixel; -1 when parallel.
int
intersect(XPoint a1, XPoint a2, XPoint b1, XPoint b2, XPoint *out)
{
  // The numerators multiply three coordinates or differences together, which can exceed 32 bits,
  // hence long long. On the parallel return out is left untouched.
  long long dax = a2.x - a1.x, day = a2.y - a1.y, dbx = b2.x - b1.x, dby = b2.y - b1.y;
  long long dxadyb = dax * dby, dxbdya = dbx * day;
  long long den = dxadyb - dxbdya;
  if (den == 0)
    return -1;
  long long nx = b1.x * dxadyb - a1.x * dxbdya - (b1.y - a1.y) * dax * dbx;
  long long ny = a1.y * dxadyb - b1.y * dxbdya + (b1.x - a1.x) * day * dby;
  out->x = short(div_round(nx, den));
  out->y = short(div_round(ny, den));
  return 0;
}

bool
same(XPoint a, XPoint b)
{
  return a.x == b.x && a.y == b.y;
}

// Moves a by the vector from one point to the other; used to get the second point of a shifted
// line, so that it stays parallel to its edge.
XPoint
plus(XPoint a, XPoint from, XPoint to)
{
  return XPoint{short(a.x + (to.x - from.x)), short(a.y + (to.y - from.y))};
}

} // namespace

void
VyxDraw3DPolygon(Display *dpy,
                 Drawable d,
                 Vyx3DBorder border,
                 XPoint *points,
                 int npoints,
                 int facet_width,
                 VyxRelief relief)
{
  if (!border || !points)
    return;
  int n = npoints;
  // A closing point would make a zero-length edge, and the loop already wraps round by modulo.
  if (n > 1 && same(points[n - 1], points[0]))
    --n;
  if (n < 3)
    return;
  GC light = border->light_GC, dark = border->dark_GC;
  if (relief != 0 && relief != 1)
    light = dark = border->background_GC;
  XPoint poly[4] = {}, b1 = {}, b2 = {}, c = {};
  int counted = 0;
  // Edges from point n-2 round the polygon and on over its first two edges again, so that the
  // strip of every edge is closed by the mitre with both of its neighbours.
  for (int i = -2; i < n; ++i) {
    int a = (i + n) % n, b = (a + 1) % n;
    XPoint p1 = points[a], p2 = points[b];
    if (same(p1, p2))
      continue;
    XPoint nb1 = shift_line(p1, p2, facet_width);
    XPoint nb2 = plus(nb1, p1, p2);
    poly[3] = p1;
    bool parallel = false;
    // Parallel inner lines have no mitre point, so a perpendicular through the corner is used
    // instead. It cuts the old inner line at poly[2] and the new one at c, while poly[3] moves
    // back along the new edge by the facet width. An edge that doubles back thus gets a pointed
    // tip, and one that runs straight on gets a slanted seam.
    if (counted >= 1 && intersect(nb1, nb2, b1, b2, &poly[2]) != 0) {
      XPoint perp = {short(p1.x + (p2.y - p1.y)), short(p1.y - (p2.x - p1.x))};
      intersect(p1, perp, b1, b2, &poly[2]);
      intersect(p1, perp, nb1, nb2, &c);
      XPoint s1 = shift_line(p1, perp, facet_width);
      XPoint s2 = plus(s1, p1, perp);
      intersect(p1, p2, s1, s2, &poly[3]);
      parallel = true;
    }
    if (counted >= 2) {
      // The direction of the finished edge picks its shade. A bottom edge running right, such as
      // dx = 10, dy = 0, is dark when raised; a left edge running down, dx = 0, dy = 10, is light.
      // Sunken relief swaps them.
      int dx = poly[3].x - poly[0].x, dy = poly[3].y - poly[0].y;
      bool light_on_left = dx > 0 ? dy <= dx : dy < dx;
      GC gc = light_on_left == (relief == 0) ? dark : light;
      XFillPolygon(dpy, d, gc, poly, 4, Convex, CoordModeOrigin);
    }
    // The current edge becomes the previous one. Its strip starts at the corner where the last one
    // ended, so neighbours share the mitre; after a parallel join the inner start is c, on the new
    // inner line.
    b1 = nb1;
    b2 = nb2;
    poly[0] = poly[3];
    if (counted >= 1)
      poly[1] = parallel ? c : poly[2];
    ++counted;
  }
}

void
VyxFill3DPolygon(Display *dpy,
                 Drawable d,
                 Vyx3DBorder border,
                 XPoint *points,
                 int npoints,
                 int facet_width,
                 VyxRelief relief)
{
  if (!border || !points || npoints < 1)
    return;
  // Complex tells the server that the outline may cross itself, as nothing is known about the
  // caller's points. The fill comes first because it would cover the bevel.
  XFillPolygon(dpy, d, relief == 1 ? border->sunken_GC : border->background_GC, points, npoints,
               Complex, CoordModeOrigin);
  if (relief != 2)
    VyxDraw3DPolygon(dpy, d, border, points, npoints, facet_width, relief);
}
