// Level legend and axis triad.
#include "Xtk/levels.h"

#include <X11/IntrinsicP.h>

#include <X11/CoreP.h>
#include <X11/StringDefs.h>

#include <algorithm>
#include <cstring>

#include "Tdg/tdg.h"
#include "Utl/utl_mm.h"
#include "Xtk/facet.h"
#include "Xtk/facet_int.h"
#include "Xtk/rem.h"
#include "Xtk/xtk_int.h"

namespace {

struct LevelsPart {
  Pixel *colors;
  float *values;
  int num_values;
  int num_levels;
  Dimension levels_width;
  int margin, space, facet_width, shade_prcnt, relief;
  Pixel writing_color;
  XFontStruct *font;
  Vyx3DBorder border;
  GC color_GC;
  char **text_values;
};

struct LevelsRec {
  CorePart core;
  LevelsPart levels;
};

LevelsPart &
lv(Widget w)
{
  return reinterpret_cast<LevelsRec *>(w)->levels;
}

#define LVO(member) XtOffsetOf(LevelsRec, levels.member)
#define INT_RES(name, cls, member, def)                                                            \
  {                                                                                                \
    (char *)name, (char *)cls, XtRInt, sizeof(int), LVO(member), XtRImmediate, (XtPointer)def      \
  }

XtResource resources[] = {
    {(char *)"vyxLevelColors", (char *)"VyxLevelColors", XtRPointer, sizeof(Pixel *), LVO(colors),
     XtRImmediate, nullptr},
    {(char *)"vyxLevelValues", (char *)"VyxLevelValues", XtRPointer, sizeof(float *), LVO(values),
     XtRImmediate, nullptr},
    INT_RES("vyxNumLevels", "VyxNumLevels", num_levels, 0),
    INT_RES("vyxNumValues", "VyxNumValues", num_values, 0),
    {(char *)"vyxLevelsWidth", (char *)"VyxLevelsWidth", XtRDimension, sizeof(Dimension),
     LVO(levels_width), XtRImmediate, (XtPointer)20},
    {(char *)"vyxBackgroundColor", (char *)"VyxBackgroundColor", XtRPixel, sizeof(Pixel),
     XtOffsetOf(LevelsRec, core.background_pixel), XtRString, (XtPointer) "#262626"},
    {XtNborderWidth, XtCBorderWidth, XtRDimension, sizeof(Dimension),
     XtOffsetOf(LevelsRec, core.border_width), XtRImmediate, (XtPointer)0},
    INT_RES("vyxMargin", "VyxMargin", margin, 5),
    INT_RES("vyxSpace", "VyxSpace", space, 5),
    INT_RES("vyxFacetWidth", "VyxFacetWidth", facet_width, 2),
    INT_RES("vyxShadePrcnt", "VyxShadePrcnt", shade_prcnt, 15),
    INT_RES("vyxRelief", "VyxRelief", relief, 0),
    {(char *)"vyxFont", (char *)"VyxFont", XtRFontStruct, sizeof(XFontStruct *), LVO(font),
     XtRString, (XtPointer) "*helvetica-medium-r-*-100*"},
    {(char *)"vyxWritingColor", (char *)"VyxWritingColor", XtRPixel, sizeof(Pixel),
     LVO(writing_color), XtRString, (XtPointer) "#ff7200"},
};

bool
more_values(const LevelsPart &l)
{
  return l.num_values > l.num_levels;
}

void
free_texts(LevelsPart &l, int n)
{
  if (l.text_values)
    for (int i = 0; i < n; ++i)
      xtk_free(l.text_values[i]);
  xtk_free(l.text_values);
  l.text_values = nullptr;
}

char *
format_level(float v)
{
  char buf[40];
  const char *f = xtk_decade_format(v);
  snprintf(buf, sizeof buf, f ? f : "%9.2e", double(v));
  return xtk_strdup(buf);
}

/// Takes the data of the resources: a colour or value array given anew (a pointer other than the
/// legend's own, old_colors and old_values) is copied; one not given again keeps the legend's own
/// entries, as far as they go.
void
take_data(
    Widget w, const Pixel *old_colors, const float *old_values, int old_levels, int old_num_values)
{
  LevelsPart &l = lv(w);
  if (l.num_levels < 0)
    l.num_levels = 0;
  if (l.num_values != l.num_levels + 1 && l.num_values != l.num_levels - 1) {
    Cardinal no_params = 0;
    XtAppWarningMsg(XtWidgetToApplicationContext(w), "numValues", "vyxLevels", "VyxLevels",
                    "VyxLevelsWidget: num_values should be 1 more or less than num_levels", nullptr,
                    &no_params);
    l.num_values = l.num_levels - 1;
  }
  if (l.num_values < 0)
    l.num_values = 0;
  const Pixel *given_colors = l.colors != old_colors ? l.colors : nullptr;
  const float *given_values = l.values != old_values ? l.values : nullptr;
  Pixel *colors = nullptr;
  if (l.num_levels > 0 && (given_colors || old_colors)) {
    colors = static_cast<Pixel *>(utl_calloc(size_t(l.num_levels), sizeof(Pixel)));
    Display *dpy = XtDisplay(w);
    for (int i = 0; i < l.num_levels; ++i) {
      if (!given_colors) {
        colors[i] = i < old_levels ? old_colors[i] : BlackPixel(dpy, 0);
        continue;
      }
      unsigned long rgb = given_colors[i];
      XColor c{};
      c.red = static_cast<unsigned short>(((rgb >> 16) & 0xff) * 256);
      c.green = static_cast<unsigned short>(((rgb >> 8) & 0xff) * 256);
      c.blue = static_cast<unsigned short>((rgb & 0xff) * 256);
      c.flags = DoRed | DoGreen | DoBlue;
      // A band whose colour cannot be had is drawn black rather than in a stale cell.
      colors[i] = XAllocColor(dpy, DefaultColormap(dpy, 0), &c) ? c.pixel : BlackPixel(dpy, 0);
    }
  }
  float *values = nullptr;
  if (l.num_values > 0 && (given_values || old_values)) {
    values = static_cast<float *>(utl_calloc(size_t(l.num_values), sizeof(float)));
    if (given_values)
      memcpy(values, given_values, size_t(l.num_values) * sizeof(float));
    else
      memcpy(values, old_values, size_t(std::min(old_num_values, l.num_values)) * sizeof(float));
  }
  l.colors = colors;
  l.values = values;
  l.text_values = nullptr;
  if (values) {
    l.text_values = static_cast<char **>(utl_calloc(size_t(l.num_values), sizeof(char *)));
    for (int i = 0; i < l.num_values; ++i)
      l.text_values[i] = format_level(values[i]);
  }
}

int
widest_text(const LevelsPart &l)
{
  int widest = 0;
  if (l.text_values)
    for (int i = 0; i < l.num_values; ++i)
      widest =
          std::max(widest, xtk_text_width(l.font, l.text_values[i], int(strlen(l.text_values[i]))));
  return widest;
}

void
preferred(Widget w, int *width, int *height)
{
  LevelsPart &l = lv(w);
  *width = 2 * (l.facet_width + l.margin) + l.space + widest_text(l) + l.levels_width;
  int k = more_values(l) ? 2 * l.num_levels + 1 : 2 * l.num_levels - 1;
  *height = 2 * (l.margin + l.facet_width) + std::max(k, 0) * xtk_font_height(l.font);
}

extern "C" {

static void
levels_initialize(Widget, Widget nw, ArgList, Cardinal *)
{
  LevelsPart &l = lv(nw);
  take_data(nw, nullptr, nullptr, 0, 0);
  XGCValues v{};
  v.foreground = 0;
  XtGCMask mask = GCForeground;
  if (l.font) {
    v.font = l.font->fid;
    mask |= GCFont;
  }
  l.color_GC = XtAllocateGC(nw, 0, mask, &v, GCForeground, 0);
  l.border = VyxGet3DBorder(nw, nw->core.background_pixel, l.shade_prcnt);
  int pw, ph;
  preferred(nw, &pw, &ph);
  nw->core.width = Dimension(std::max(pw, 1));
  nw->core.height = Dimension(std::max(ph, 1));
}

static void
levels_destroy(Widget w)
{
  LevelsPart &l = lv(w);
  free_texts(l, l.num_values);
  xtk_free(l.colors);
  xtk_free(l.values);
  l.colors = nullptr;
  l.values = nullptr;
  VyxFree3DBorder(w, l.border);
  l.border = nullptr;
  XtReleaseGC(w, l.color_GC);
}

static void
levels_expose(Widget w, XEvent *, Region)
{
  if (!XtIsRealized(w))
    return;
  LevelsPart &l = lv(w);
  Display *dpy = XtDisplay(w);
  Window win = XtWindow(w);
  VyxFill3DRectangle(dpy, win, l.border, 0, 0, w->core.width, w->core.height, l.facet_width,
                     l.relief);
  if (l.num_levels <= 0)
    return;
  int th = xtk_font_height(l.font), inset = l.margin + l.facet_width;
  int band_w = int(w->core.width) - 2 * inset - l.space - widest_text(l);
  if (band_w <= 4)
    band_w = 5;
  int H = int(w->core.height) - 2 * inset;
  int y0 = inset;
  if (more_values(l)) {
    H -= th;
    y0 += th / 2;
  }
  int band_h = H / l.num_levels;
  if (l.colors && band_h > 0)
    for (int i = 0; i < l.num_levels; ++i) {
      XSetForeground(dpy, l.color_GC, l.colors[l.num_levels - 1 - i]);
      XFillRectangle(dpy, win, l.color_GC, inset, y0 + i * band_h, unsigned(band_w),
                     unsigned(band_h));
    }
  if (!l.text_values)
    return;
  XSetForeground(dpy, l.color_GC, l.writing_color);
  int x = inset + band_w + l.space;
  int y1 = more_values(l) ? y0 : y0 + band_h;
  int below = l.font ? l.font->max_bounds.descent : 0;
  for (int i = 0; i < l.num_values; ++i) {
    const char *s = l.text_values[l.num_values - 1 - i];
    XDrawString(dpy, win, l.color_GC, x, y1 + i * band_h + th / 2 - below, s, int(strlen(s)));
  }
}

static Boolean
levels_set_values(Widget cur, Widget, Widget nw, ArgList, Cardinal *)
{
  LevelsPart &o = lv(cur);
  take_data(nw, o.colors, o.values, o.num_levels, o.num_values);
  free_texts(o, o.num_values);
  xtk_free(o.colors);
  xtk_free(o.values);
  return True;
}

static XtGeometryResult
levels_query_geometry(Widget w, XtWidgetGeometry *request, XtWidgetGeometry *answer)
{
  int pw, ph;
  preferred(w, &pw, &ph);
  return xtk_answer_preferred(w, pw, ph, request, answer);
}

} // extern "C"

struct LevelsClassRec {
  CoreClassPart core_class;
  struct {
    int dummy;
  } levels_class;
};

LevelsClassRec vyxLevelsClassRec = {
    {
        /* superclass */ reinterpret_cast<WidgetClass>(&widgetClassRec),
        /* class_name */ (char *)"VyxLevels",
        /* widget_size */ sizeof(LevelsRec),
        /* class_initialize */ nullptr,
        /* class_part_initialize */ nullptr,
        /* class_inited */ False,
        /* initialize */ levels_initialize,
        /* initialize_hook */ nullptr,
        /* realize */ XtInheritRealize,
        /* actions */ nullptr,
        /* num_actions */ 0,
        /* resources */ resources,
        /* num_resources */ XtNumber(resources),
        /* xrm_class */ NULLQUARK,
        /* compress_motion */ True,
        /* compress_exposure */ True,
        /* compress_enterleave */ True,
        /* visible_interest */ False,
        /* destroy */ levels_destroy,
        /* resize */ XtInheritResize,
        /* expose */ levels_expose,
        /* set_values */ levels_set_values,
        /* set_values_hook */ nullptr,
        /* set_values_almost */ XtInheritSetValuesAlmost,
        /* get_values_hook */ nullptr,
        /* accept_focus */ nullptr,
        /* version */ XtVersion,
        /* callback_private */ nullptr,
        /* tm_table */ nullptr,
        /* query_geometry */ levels_query_geometry,
        /* display_accelerator */ XtInheritDisplayAccelerator,
        /* extension */ nullptr,
    },
    {0},
};

// ---------------------------------------------------------------------------------------------
// Axis triad.

struct AxisPart {
  int org_x, org_y;
  int len, len_l;
  TdgCtxPtr ctx;
};

struct AxisRec {
  CorePart core;
  FacetPart facet;
  AxisPart axis;
};

struct AxisClassRec {
  CoreClassPart core_class;
  FacetClassPart facet_class;
  struct {
    int dummy;
  } axis_class;
};

AxisPart &
ax(Widget w)
{
  return reinterpret_cast<AxisRec *>(w)->axis;
}

extern "C" {

static void
axis_initialize(Widget, Widget nw, ArgList, Cardinal *)
{
  if (nw->core.width == 0)
    nw->core.width = 100;
  if (nw->core.height == 0)
    nw->core.height = 100;
  AxisPart &a = ax(nw);
  int m = std::min(nw->core.width, nw->core.height);
  a.len = int(0.25 * m);
  a.len_l = int(0.3 * m);
  a.org_x = nw->core.width / 2;
  a.org_y = nw->core.height / 2;
  a.ctx = nullptr;
}

static void
axis_expose(Widget w, XEvent *event, Region region)
{
  xtk_facet_redisplay(w, event, region);
  if (!XtIsRealized(w))
    return;
  AxisPart &a = ax(w);
  if (!a.ctx)
    a.ctx = XtGetTdgCtx(XtParent(w));
  if (!a.ctx)
    return;
  float R[4][4];
  TdgInqRotationMatrix(a.ctx, R);
  Display *dpy = XtDisplay(w);
  GC gc = reinterpret_cast<AxisRec *>(w)->facet.writing_GC;
  int h = w->core.height;
  static const char *const letters[] = {"X", "Y", "Z"};
  for (int i = 0; i < 3; ++i) {
    XDrawLine(dpy, XtWindow(w), gc, a.org_x, a.org_y, int(R[i][0] * a.len + a.org_x),
              h - int(R[i][1] * a.len + a.org_y));
    XDrawString(dpy, XtWindow(w), gc, int(R[i][0] * a.len_l + a.org_x),
                h - int(R[i][1] * a.len_l + a.org_y), letters[i], 1);
  }
}

} // extern "C"

AxisClassRec vyxAxisClassRec = {
    {
        /* superclass */ reinterpret_cast<WidgetClass>(&facetClassRec),
        /* class_name */ (char *)"VyxAxis",
        /* widget_size */ sizeof(AxisRec),
        /* class_initialize */ nullptr,
        /* class_part_initialize */ nullptr,
        /* class_inited */ False,
        /* initialize */ axis_initialize,
        /* initialize_hook */ nullptr,
        /* realize */ XtInheritRealize,
        /* actions */ nullptr,
        /* num_actions */ 0,
        /* resources */ nullptr,
        /* num_resources */ 0,
        /* xrm_class */ NULLQUARK,
        /* compress_motion */ True,
        /* compress_exposure */ XtExposeCompressMultiple,
        /* compress_enterleave */ True,
        /* visible_interest */ False,
        /* destroy */ nullptr,
        /* resize */ XtInheritResize,
        /* expose */ axis_expose,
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
        /* draw_facets */ VyxInheritFacetProc,
        /* draw_background */ VyxInheritFacetProc,
        /* draw_border */ VyxInheritFacetProc,
        /* draw_high_border */ VyxInheritFacetProc,
        /* compute_internals */ VyxInheritFacetProc,
        /* draw_facet_area */ nullptr,
    },
    {0},
};

bool
is_legend(Widget w)
{
  return w && XtIsSubclass(w, reinterpret_cast<WidgetClass>(&vyxLevelsClassRec));
}

} // namespace

WidgetClass vyxLevelsWidgetClass = reinterpret_cast<WidgetClass>(&vyxLevelsClassRec);
WidgetClass vyxAxisWidgetClass = reinterpret_cast<WidgetClass>(&vyxAxisClassRec);

void
XtDPGetLevelInfo(Widget legend, int *num_levels, float **values, Pixel **colors)
{
  if (!is_legend(legend))
    return;
  LevelsPart &l = lv(legend);
  if (num_levels)
    *num_levels = l.num_levels;
  if (values)
    *values = l.values;
  if (colors)
    *colors = l.colors;
}
