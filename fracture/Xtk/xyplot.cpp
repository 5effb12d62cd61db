// XY plot widget: own copies of the curves, nice axis limits, screen drawing and PostScript.
#include "Xtk/xyplot.h"

#include <X11/IntrinsicP.h>

#include <X11/CoreP.h>
#include <X11/StringDefs.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Utl/utl_mm.h"
#include "Xtk/xtk_int.h"

namespace {

// Instance data of the plot. The array, text and name pointers arrive as the caller's and are
// replaced by own copies in xy_initialize and xy_set_values, so the caller may release its data
// after either call, and xy_destroy frees the copies.
struct XYPart {
  Pixel writing_color;
  XFontStruct *font;
  XFontStruct *value_font;
  int space;
  // Length of each curve when no counts are given in curve_pts.
  int num_points;
  float *x_values, *y_values;
  char *title, *xlabel, *ylabel;
  int log_x, log_y;
  int num_curves;
  int *curve_pts;
  int new_plot_data;
  // Tells whether the caller's x and y arrays hold doubles; the plot's copies are floats in both
  // cases.
  int doubles;
  int no_prefered_size;
  GC writing_GC, value_GC, grid_GC, copy_GC;
  // Frame of the drawing area in window pixels, set by do_layout. It can shrink below zero in a
  // very small window, so drawing code must clamp it.
  int frame_x, frame_y, frame_width, frame_height;
  float data_min_x, data_max_x, data_min_y, data_max_y;
  // On a logarithmic axis these limits are decade exponents, not values: 0 and 3 stand for an axis
  // from 1 to 1000.
  float nice_min_x, nice_max_x, nice_min_y, nice_max_y;
  int major_tick_length, minor_tick_length;
  // Distance between major ticks on a linear axis. Logarithmic axes are stepped by whole decades
  // instead.
  float tick_x, tick_y;
  int value_height;
  float scale_fact_x, scale_fact_y;
  float offset_x, offset_y;
  // Points held by the copies (the sum of the curve counts when they were taken) and whether
  // the value font was loaded for this plot.
  int num_copied;
  int own_value_font;
  // Names of the curves for the legend (own copies, num_names of them; none without a legend)
  // and the GCs of the curves after the first, each in a colour of its own.
  char **curve_names;
  int num_names;
  GC curve_GC[5];
  Pixel curve_pixel[5];
  int curve_pixel_ok[5];
};

struct XYRec {
  // Must stay first, since the toolkit treats the widget pointer as a pointer to its Core part.
  CorePart core;
  XYPart xy;
};

XYPart &
xp(Widget w)
{
  return reinterpret_cast<XYRec *>(w)->xy;
}

#define XYO(member) XtOffsetOf(XYRec, xy.member)

XtResource resources[] = {
    {XtNwidth, XtCWidth, XtRDimension, sizeof(Dimension), XtOffsetOf(XYRec, core.width),
     XtRImmediate, (XtPointer)512},
    {XtNheight, XtCHeight, XtRDimension, sizeof(Dimension), XtOffsetOf(XYRec, core.height),
     XtRImmediate, (XtPointer)420},
    {(char *)"vyxBackgroundColor", (char *)"VyxBackgroundColor", XtRPixel, sizeof(Pixel),
     XtOffsetOf(XYRec, core.background_pixel), XtRString, (XtPointer) "#262626"},
    {(char *)"vyxWritingColor", (char *)"VyxWritingColor", XtRPixel, sizeof(Pixel),
     XYO(writing_color), XtRString, (XtPointer) "#ff7200"},
    {(char *)"vyxFont", (char *)"VyxFont", XtRFontStruct, sizeof(XFontStruct *), XYO(font),
     XtRString, (XtPointer) "*helvetica-medium-r-*-100*"},
    {(char *)"vyxSpace", (char *)"VyxSpace", XtRInt, sizeof(int), XYO(space), XtRImmediate,
     (XtPointer)5},
    {(char *)"vyxXYNumPoints", (char *)"VyxXYNumPoints", XtRInt, sizeof(int), XYO(num_points),
     XtRImmediate, (XtPointer)0},
    {(char *)"vyxXValues", (char *)"VyxXValues", XtRPointer, sizeof(float *), XYO(x_values),
     XtRImmediate, nullptr},
    {(char *)"vyxYValues", (char *)"VyxYValues", XtRPointer, sizeof(float *), XYO(y_values),
     XtRImmediate, nullptr},
    {(char *)"vyxTitle", (char *)"VyxTitle", XtRString, sizeof(char *), XYO(title), XtRImmediate,
     nullptr},
    {(char *)"vyxXLabel", (char *)"VyxXLabel", XtRString, sizeof(char *), XYO(xlabel), XtRImmediate,
     nullptr},
    {(char *)"vyxYLabel", (char *)"VyxYLabel", XtRString, sizeof(char *), XYO(ylabel), XtRImmediate,
     nullptr},
    {(char *)"vyxLogX", (char *)"VyxLogX", XtRBool, sizeof(int), XYO(log_x), XtRImmediate,
     (XtPointer)False},
    {(char *)"vyxLogY", (char *)"VyxLogY", XtRBool, sizeof(int), XYO(log_y), XtRImmediate,
     (XtPointer)False},
    {(char *)"vyxNumCurves", (char *)"VyxNumCurves", XtRInt, sizeof(int), XYO(num_curves),
     XtRImmediate, (XtPointer)1},
    {(char *)"vyxCurvePts", (char *)"VyxCurvePts", XtRPointer, sizeof(int *), XYO(curve_pts),
     XtRImmediate, nullptr},
    {(char *)"vyxNewPlotData", (char *)"VyxNewPlotData", XtRBool, sizeof(int), XYO(new_plot_data),
     XtRImmediate, (XtPointer)False},
    {(char *)"vyxDoubles", (char *)"VyxDoubles", XtRBool, sizeof(int), XYO(doubles), XtRImmediate,
     (XtPointer)False},
    {(char *)"vyxCurveNames", (char *)"VyxCurveNames", XtRPointer, sizeof(char **),
     XYO(curve_names), XtRImmediate, nullptr},
    {(char *)"vyxNoPreferedSize", (char *)"VyxNoPreferedSize", XtRBool, sizeof(int),
     XYO(no_prefered_size), XtRImmediate, (XtPointer)False},
};

// Loops over ticks and values stop here whatever limits the data gave.
constexpr int max_steps = 2000;

struct Seg {
  int x0, y0, x1, y1;
};

/// A value written beside an axis: its text and its position on the axis (a decade exponent on
/// a logarithmic axis).
struct AxisValue {
  std::string text;
  double at;
};

int
px(const XYPart &p, double X)
{
  // Adding 0.5 before the cut to int rounds to the nearest pixel. With a frame from x = 40, 400
  // pixels wide, and limits 0 to 10, the scale is 40 and the offset 40, so 2.5 lands on pixel 140.
  return int(p.scale_fact_x * X + 0.5 + p.offset_x);
}

int
py(const XYPart &p, double Y)
{
  // Window y grows downward, so the scaled value is subtracted. With a frame from y = 10, 200
  // pixels high, and limits 0 to 10, the scale is 20 and the offset 211: value 0 gives 210, the
  // bottom edge, and value 10 gives 10, the top edge.
  return int(p.offset_y - (p.scale_fact_y * Y + 0.5));
}

double
axis_coord(float v, int log)
{
  return log ? std::log10(double(v)) : double(v);
}

std::string
fmt(double v)
{
  char buf[VYX_XY_VALUE_ROOM];
  ValueFmt(v, buf);
  return buf;
}

float *
copy_values(const void *src, int doubles, int n, int log)
{
  if (!src || n <= 0)
    return nullptr;
  auto *out = static_cast<float *>(utl_malloc(size_t(n) * sizeof(float)));
  for (int i = 0; i < n; ++i) {
    float v =
        doubles ? float(static_cast<const double *>(src)[i]) : static_cast<const float *>(src)[i];
    // Zero and negative values have no logarithm. They are lifted to a tiny positive number, whose
    // logarithm is finite (about -36.5), and they still count when the axis limits are found.
    if (log && v <= 0.0f)
      v = 3e-37f;
    out[i] = v;
  }
  return out;
}

/// The plot's own copy grown or cut to n points (new points 0).
float *
resized(const float *own, int old_n, int n)
{
  if (!own || n <= 0)
    return nullptr;
  // The result is a new block even when the length is unchanged; the old one stays with the
  // caller, who must free it. Growing from 100 to 150 points leaves 50 zeros at the end.
  auto *out = static_cast<float *>(utl_calloc(size_t(n), sizeof(float)));
  memcpy(out, own, size_t(std::min(old_n, n)) * sizeof(float));
  return out;
}

/// Own curve counts from given (NULL: every curve has num_points); returns their sum, counts
/// below 0 taken as 0.
int
take_curves(XYPart &p, const int *given)
{
  if (p.num_curves < 1)
    p.num_curves = 1;
  p.curve_pts = static_cast<int *>(utl_malloc(size_t(p.num_curves) * sizeof(int)));
  long total = 0;
  for (int i = 0; i < p.num_curves; ++i) {
    // The curves lie one after another in the value arrays, so the sum of the counts is the number
    // of values read from each. Three curves without counts and num_points of 50 need 150 values
    // in x and in y.
    int n = given ? given[i] : p.num_points;
    p.curve_pts[i] = n < 0 ? 0 : n;
    total += p.curve_pts[i];
  }
  // Too large a sum becomes 0, which makes copy_values return NULL and the plot come out without
  // curves.
  return total > 0x3fffffff ? 0 : int(total);
}

void
extremes(const float *v, int n, float *lo, float *hi)
{
  *lo = *hi = 0.0f;
  // Without data both extremes stay 0, which the limit functions then treat as flat data.
  if (!v || n <= 0)
    return;
  *lo = *hi = v[0];
  for (int i = 1; i < n; ++i) {
    *lo = std::min(*lo, v[i]);
    *hi = std::max(*hi, v[i]);
  }
}

float
data_range(float max, float min)
{
  float range = max - min;
  // A spread of at most a thousandth of the maximum counts as flat, so rounding noise does not
  // fill the axis. For 1000 to 1000.5 the spread is 0.5 against a threshold of 1.0005, and 0 is
  // returned.
  return std::fabs(double(max) * 0.001) >= std::fabs(double(range)) ? 0.0f : range;
}

void
find_limits(XYPart &p)
{
  // The extremes run over the copies of all curves together, so the curves share one pair of
  // limits per axis. The copies must therefore be in place before this runs.
  extremes(p.x_values, p.num_copied, &p.data_min_x, &p.data_max_x);
  extremes(p.y_values, p.num_copied, &p.data_min_y, &p.data_max_y);
  float rx = data_range(p.data_max_x, p.data_min_x);
  float ry = data_range(p.data_max_y, p.data_min_y);
  if (p.log_x)
    FindNiceLog(p.data_max_x, p.data_min_x, rx, &p.nice_max_x, &p.nice_min_x, &p.tick_x);
  else
    FindNice(p.data_max_x, p.data_min_x, rx, &p.nice_max_x, &p.nice_min_x, &p.tick_x);
  if (p.log_y)
    FindNiceLog(p.data_max_y, p.data_min_y, ry, &p.nice_max_y, &p.nice_min_y, &p.tick_y);
  else
    FindNice(p.data_max_y, p.data_min_y, ry, &p.nice_max_y, &p.nice_min_y, &p.tick_y);
}

/// Values written along an axis: every second major tick of a linear axis, every decade of a
/// logarithmic one (up to the limit plus slack).
std::vector<AxisValue>
axis_values(float nice_min, float nice_max, float tick, int log, double slack)
{
  std::vector<AxisValue> out;
  for (int k = 0; k < max_steps; ++k) {
    // On a linear axis from 0 to 5 with a tick of 1 the values are 0, 2 and 4; on a logarithmic
    // axis k counts decades. A tick of 0 would never advance, so the test below stops after the
    // first value.
    double at = log ? double(nice_min) + k : double(nice_min) + k * 2.0 * double(tick);
    if (at > double(nice_max) + slack || (!log && tick <= 0.0f && k > 0))
      break;
    out.push_back({fmt(log ? std::pow(10.0, at) : at), at});
  }
  return out;
}

void
do_layout(Widget w)
{
  // Fits the frame into the window and derives the mapping from values to pixels. It reads the
  // nice limits, so find_limits must have run. The order inside matters too: the widths of the y
  // values fix the left edge, which fixes the frame width, which fixes the scale.
  XYPart &p = xp(w);
  int th = xtk_font_height(p.font), vh = xtk_font_height(p.value_font);
  p.frame_y = p.space + (p.title ? p.space + th : 0);
  // Room is kept below the frame for one row of axis values and two spaces, and then for the x
  // label. With height 420, space 5, a title, an x label and font heights 13 and 12, the frame
  // starts at 23 and is 420 - 23 - 12 - 10 - 18 = 357 high.
  p.frame_height = int(w->core.height) - p.frame_y - vh - 2 * p.space;
  if (p.xlabel)
    p.frame_height -= p.space + th;
  int widest = 0;
  for (int k = 0; k < max_steps; ++k) {
    double at = double(p.nice_min_y) + k * (p.log_y ? 1.0 : double(p.tick_y));
    if (at >= double(p.nice_max_y) || (!p.log_y && p.tick_y <= 0.0f && k > 0))
      break;
    std::string s = fmt(p.log_y ? std::pow(10.0, at) : at);
    widest = std::max(widest, xtk_text_width(p.value_font, s.c_str(), int(s.size())));
  }
  p.frame_x = 2 * p.space + widest + (p.ylabel ? p.space + th : 0);
  std::string last = fmt(p.log_x ? std::pow(10.0, double(p.nice_max_x)) : double(p.nice_max_x));
  // Values are centred under their ticks, so one at the right edge sticks out by half its width;
  // that half is kept free here.
  p.frame_width = int(w->core.width) - p.frame_x -
                  xtk_text_width(p.value_font, last.c_str(), int(last.size())) / 2 - p.space;
  double dx = double(p.nice_max_x) - p.nice_min_x, dy = double(p.nice_max_y) - p.nice_min_y;
  // Limits without a span get scale 0 instead of a division by zero, and every value then maps to
  // the same pixel.
  p.scale_fact_x = dx != 0.0 ? float(p.frame_width / dx) : 0.0f;
  p.scale_fact_y = dy != 0.0 ? float(p.frame_height / dy) : 0.0f;
  p.offset_x = float(p.frame_x - double(p.scale_fact_x) * p.nice_min_x);
  p.offset_y = float(p.frame_height + p.frame_y + 1 + double(p.scale_fact_y) * p.nice_min_y);
}

/// Tick marks of one axis. Along x they stand on the bottom edge (and hang from the top on a
/// logarithmic axis); along y they start at the left edge (and the right one when logarithmic).
void
axis_ticks(const XYPart &p, bool along_x, std::vector<Seg> &out)
{
  float lo = along_x ? p.nice_min_x : p.nice_min_y, hi = along_x ? p.nice_max_x : p.nice_max_y;
  float tick = along_x ? p.tick_x : p.tick_y;
  int log = along_x ? p.log_x : p.log_y;
  int bottom = p.frame_y + p.frame_height, top = p.frame_y;
  int left = p.frame_x, right = p.frame_x + p.frame_width;
  auto mark = [&](double at, int len) {
    if (along_x) {
      int x = px(p, at);
      out.push_back({x, bottom, x, bottom - len});
      if (log)
        out.push_back({x, top, x, top + len});
    } else {
      int y = py(p, at);
      out.push_back({left, y, left + len, y});
      if (log)
        out.push_back({right, y, right - len, y});
    }
  };
  if (!log) {
    if (tick <= 0.0f)
      return;
    // The last major tick stands one step before the end of the axis, where the frame line already
    // is. The extra fifteenth of a tick absorbs rounding. For 0 to 10 with a tick of 2 the bound
    // is about 8.13, which gives major ticks at 2, 4, 6 and 8.
    double bound = double(hi) - tick + tick / 15.0;
    for (int k = 1; k < max_steps && lo + k * double(tick) <= bound; ++k)
      mark(lo + k * double(tick), p.major_tick_length);
    // This starts at k = 0, unlike the major ticks, because the first interval needs its four
    // minor ticks too: 0.4, 0.8, 1.2 and 1.6 for a tick of 2.
    for (int k = 0; k < max_steps && lo + k * double(tick) <= bound; ++k)
      for (int i = 1; i <= 4; ++i)
        mark(lo + k * double(tick) + i * double(tick) / 5.0, p.minor_tick_length);
    return;
  }
  for (int k = 1; k < max_steps && lo + k <= double(hi) - 1.0; ++k)
    mark(lo + double(k), p.major_tick_length);
  // Up to three decades have minor ticks at 1 to 9 times the power of ten. Longer axes have them
  // only at 2, 4, 6 and 8, so that they do not crowd.
  bool all = double(hi) - lo <= 3.0;
  for (int k = 0; k < max_steps && lo + k <= double(hi) - 1.0; ++k)
    for (int i = all ? 1 : 2; i <= 9; i += all ? 1 : 2)
      mark(lo + k + std::log10(double(i)), p.minor_tick_length);
}

/// The curves as point lists in window pixels.
std::vector<std::vector<XPoint>>
curves(const XYPart &p)
{
  std::vector<std::vector<XPoint>> out;
  if (!p.x_values || !p.y_values || !p.curve_pts)
    return out;
  int first = 0;
  for (int c = 0; c < p.num_curves; ++c) {
    // The cap keeps reads inside the copies, whatever the counts say. Curves follow each other:
    // counts of 3 and 2 use points 0 to 2 and then 3 to 4.
    int n = std::min(p.curve_pts[c], p.num_copied - first);
    std::vector<XPoint> pts;
    for (int i = 0; i < n; ++i) {
      int k = first + i;
      pts.push_back({short(px(p, axis_coord(p.x_values[k], p.log_x))),
                     short(py(p, axis_coord(p.y_values[k], p.log_y)))});
    }
    first += std::max(n, 0);
    // A curve without points is still added, so a position in the result stays the curve's number,
    // which picks its colour.
    out.push_back(std::move(pts));
  }
  return out;
}

int
text_width(XFontStruct *font, const char *s)
{
  return s ? xtk_text_width(font, s, int(strlen(s))) : 0;
}

int
ascent(XFontStruct *f)
{
  return f ? f->max_bounds.ascent : 0;
}
int
descent(XFontStruct *f)
{
  return f ? f->max_bounds.descent : 0;
}

int
xlabel_baseline(const XYPart &p)
{
  // One line below the axis values. With ascent 9, descent 3 and space 5 the values sit 14 pixels
  // under the frame and the label 2 * 14 + 3 = 31.
  return p.frame_y + p.frame_height + 2 * (ascent(p.value_font) + p.space) + descent(p.value_font);
}

int
values_baseline(const XYPart &p)
{
  return p.frame_y + p.frame_height + ascent(p.value_font) + p.space;
}

/// The y label turned a quarter turn counter-clockwise, pixel by pixel, so that it reads upward.
void
draw_ylabel(Widget w)
{
  XYPart &p = xp(w);
  Display *dpy = XtDisplay(w);
  int len = int(strlen(p.ylabel));
  // The height leaves out the top three rows of the font box. The baseline below is moved up by
  // the same 3, so the descenders still fit.
  int tw = text_width(p.font, p.ylabel), th = ascent(p.font) + descent(p.font) - 3;
  // X does not allow pixmaps without width or height.
  if (tw <= 0 || th <= 0)
    return;
  unsigned depth = w->core.depth;
  Pixmap flat = XCreatePixmap(dpy, XtWindow(w), unsigned(tw), unsigned(th), depth);
  // An image string paints its background as well, so the new pixmap, whose contents start
  // undefined, gets defined pixels behind the letters.
  XDrawImageString(dpy, flat, p.writing_GC, 0, ascent(p.font) - 3, p.ylabel, len);
  Pixmap turned = XCreatePixmap(dpy, XtWindow(w), unsigned(th), unsigned(tw), depth);
  XImage *src = XGetImage(dpy, flat, 0, 0, unsigned(tw), unsigned(th), AllPlanes, ZPixmap);
  // Reading the second pixmap merely yields an image of the right size and format; the loop
  // overwrites all of its pixels.
  XImage *dst = XGetImage(dpy, turned, 0, 0, unsigned(th), unsigned(tw), AllPlanes, ZPixmap);
  if (src && dst) {
    for (int y = 0; y < th; ++y)
      for (int x = 0; x < tw; ++x)
        XPutPixel(dst, y, tw - 1 - x, XGetPixel(src, x, y));
    XPutImage(dpy, turned, p.copy_GC, dst, 0, 0, 0, 0, unsigned(th), unsigned(tw));
    XCopyArea(dpy, turned, XtWindow(w), p.copy_GC, 0, 0, unsigned(th), unsigned(tw), p.space,
              p.frame_y + p.frame_height / 2 - tw / 2);
  }
  if (src)
    XDestroyImage(src);
  if (dst)
    XDestroyImage(dst);
  XFreePixmap(dpy, flat);
  XFreePixmap(dpy, turned);
}

void
draw_text(Widget w, GC gc, int x, int y, const std::string &s)
{
  XDrawString(XtDisplay(w), XtWindow(w), gc, x, y, s.c_str(), int(s.size()));
}

XFontStruct *
find_value_font(Display *dpy, XFontStruct *font, int *loaded)
{
  *loaded = 0;
  unsigned long size, name_atom;
  if (!font || !XGetFontProperty(font, XA_POINT_SIZE, &size) ||
      !XGetFontProperty(font, XA_FONT, &name_atom))
    return font;
  char *name = XGetAtomName(dpy, Atom(name_atom));
  if (!name)
    return font;
  std::string full = name;
  XFree(name);
  // Keeps the font name up to its first empty field and puts a wildcard and a smaller point size
  // after it. A name ending in "-normal--14-140-..." with size 140 becomes "...-normal--*-120*".
  size_t cut = full.find("--");
  if (cut == std::string::npos)
    return font;
  int to = size == 140 ? 120 : size == 180 ? 140 : size == 240 ? 180 : 100;
  char tail[32];
  snprintf(tail, sizeof tail, "*-%3d*", to);
  std::string derived = full.substr(0, cut + 2) + tail;
  XFontStruct *f = XLoadQueryFont(dpy, derived.c_str());
  // A missing smaller font is no error: the plot's main font serves for the values, and loaded
  // stays 0 so that xy_destroy does not free a font the plot did not load.
  if (!f)
    return font;
  *loaded = 1;
  return f;
}

GC
gc_with(Widget w, Pixel fg, Pixel bg, XFontStruct *font, bool with_bg)
{
  XGCValues v{};
  XtGCMask mask = GCForeground;
  v.foreground = fg;
  // The background matters to image strings such as the y label, which paint it behind the
  // letters.
  if (with_bg) {
    v.background = bg;
    mask |= GCBackground;
  }
  if (font) {
    v.font = font->fid;
    mask |= GCFont;
  }
  return XtGetGC(w, mask, &v);
}

// The first curve is drawn in the writing colour, the next ones each in a colour of its own
// (after five the colours come round again).
const char *const curve_colours[5] = {"#3fa9f5", "#7ac943", "#ff4d8d", "#ffd23f", "#b084f5"};

GC
curve_gc(const XYPart &p, int c)
{
  // Curve 0 uses the writing colour, curves 1 to 5 use slots 0 to 4, and curve 6 is back at slot
  // 0.
  return c == 0 ? p.writing_GC : p.curve_GC[(c - 1) % 5];
}

void
make_curve_gcs(Widget w)
{
  XYPart &p = xp(w);
  Display *dpy = XtDisplay(w);
  for (int k = 0; k < 5; ++k) {
    XColor exact, screen;
    // When the colour map has no cell left, the curve falls back to the writing colour. The flag
    // remembers this, so that free_curve_gcs gives back only cells allocated here.
    p.curve_pixel_ok[k] =
        XAllocNamedColor(dpy, w->core.colormap, curve_colours[k], &screen, &exact) ? 1 : 0;
    p.curve_pixel[k] = p.curve_pixel_ok[k] ? screen.pixel : p.writing_color;
    // These GCs carry the value font because the legend writes its names with them.
    p.curve_GC[k] = gc_with(w, p.curve_pixel[k], w->core.background_pixel, p.value_font, true);
  }
}

void
free_curve_gcs(Widget w)
{
  XYPart &p = xp(w);
  for (int k = 0; k < 5; ++k) {
    XtReleaseGC(w, p.curve_GC[k]);
    if (p.curve_pixel_ok[k])
      XFreeColors(XtDisplay(w), w->core.colormap, &p.curve_pixel[k], 1, 0);
  }
}

/// Own copies of the names given (NULL-terminated, at most one per curve); NULL for none.
char **
copy_names(char **given, int num_curves, int *count)
{
  *count = 0;
  if (!given)
    return nullptr;
  int n = 0;
  while (n < num_curves && given[n])
    ++n;
  if (n == 0)
    return nullptr;
  // The extra zeroed slot ends the list with NULL, so that own copies can go through copy_names
  // again, as xy_set_values does when only the number of curves changes.
  auto **own = static_cast<char **>(utl_calloc(size_t(n) + 1, sizeof(char *)));
  for (int i = 0; i < n; ++i)
    own[i] = xtk_strdup(given[i]);
  *count = n;
  return own;
}

void
free_names(char **names, int count)
{
  for (int i = 0; names && i < count; ++i)
    xtk_free(names[i]);
  xtk_free(names);
}

constexpr int legend_sample = 24; // length of the line sample before each name

/// The legend box in the top right corner of the frame: one row per named curve, a line sample
/// in the curve's colour and its name.
XRectangle
legend_box(const XYPart &p)
{
  XRectangle r{};
  if (p.num_names == 0)
    return r;
  int widest = 0;
  for (int i = 0; i < p.num_names; ++i)
    widest = std::max(widest, text_width(p.value_font, p.curve_names[i]));
  const int row = ascent(p.value_font) + descent(p.value_font) + 2;
  // Three spaces: before the line sample, between sample and name, and after the name. With space
  // 5 and a widest name of 60 the box is 15 + 24 + 60 = 99 wide.
  r.width = (unsigned short)(3 * p.space + legend_sample + widest);
  r.height = (unsigned short)(p.num_names * row + p.space);
  // Placed from the frame's right edge, so do_layout must have run before.
  r.x = short(p.frame_x + p.frame_width - int(r.width) - p.space);
  r.y = short(p.frame_y + p.space);
  return r;
}

void
draw_legend(Widget w)
{
  const XYPart &p = xp(w);
  if (p.num_names == 0)
    return;
  Display *dpy = XtDisplay(w);
  Window win = XtWindow(w);
  const XRectangle r = legend_box(p);
  // Wipes out curve pieces behind the box; the legend must therefore be drawn after the curves.
  XClearArea(dpy, win, r.x, r.y, r.width, r.height, False);
  XDrawRectangle(dpy, win, p.writing_GC, r.x, r.y, r.width, r.height);
  const int row = ascent(p.value_font) + descent(p.value_font) + 2;
  for (int i = 0; i < p.num_names; ++i) {
    const int top = r.y + p.space / 2 + i * row;
    const int mid = top + row / 2;
    GC gc = curve_gc(p, i);
    XDrawLine(dpy, win, gc, r.x + p.space, mid, r.x + p.space + legend_sample, mid);
    // A second line one pixel lower makes the sample two pixels thick without changing the line
    // width of a shared GC.
    XDrawLine(dpy, win, gc, r.x + p.space, mid + 1, r.x + p.space + legend_sample, mid + 1);
    draw_text(w, gc, r.x + 2 * p.space + legend_sample, top + 1 + ascent(p.value_font),
              p.curve_names[i]);
  }
}

void
recompute(Widget w)
{
  // The limits come first because do_layout measures the axis values and computes the scales from
  // them.
  find_limits(xp(w));
  do_layout(w);
}

extern "C" {

static void
xy_initialize(Widget, Widget nw, ArgList, Cardinal *)
{
  XYPart &p = xp(nw);
  p.title = xtk_strdup(p.title);
  p.xlabel = xtk_strdup(p.xlabel);
  p.ylabel = xtk_strdup(p.ylabel);
  // Comes before the arrays and names are copied: it yields the number of values to read and
  // raises num_curves to at least 1. The caller's x and y arrays must hold at least that many
  // values.
  p.num_copied = take_curves(p, p.curve_pts);
  // The value font must be chosen before the GCs below are made, since several of them carry it.
  p.value_font = find_value_font(XtDisplay(nw), p.font, &p.own_value_font);
  Pixel bg = nw->core.background_pixel;
  p.writing_GC = gc_with(nw, p.writing_color, bg, p.font, true);
  p.value_GC = gc_with(nw, p.writing_color, bg, p.value_font, true);
  p.grid_GC = gc_with(nw, p.writing_color, bg, p.font, false);
  XGCValues v{};
  v.function = GXcopy;
  p.copy_GC = XtGetGC(nw, GCFunction, &v);
  make_curve_gcs(nw);
  p.curve_names = copy_names(p.curve_names, p.num_curves, &p.num_names);
  p.x_values = copy_values(p.x_values, p.doubles, p.num_copied, p.log_x);
  p.y_values = copy_values(p.y_values, p.doubles, p.num_copied, p.log_y);
  p.major_tick_length = 6;
  p.minor_tick_length = 3;
  p.new_plot_data = False;
  recompute(nw);
}

static void
xy_destroy(Widget w)
{
  XYPart &p = xp(w);
  xtk_free(p.x_values);
  xtk_free(p.y_values);
  xtk_free(p.title);
  xtk_free(p.xlabel);
  xtk_free(p.ylabel);
  xtk_free(p.curve_pts);
  p.x_values = p.y_values = nullptr;
  p.curve_pts = nullptr;
  XtReleaseGC(w, p.writing_GC);
  XtReleaseGC(w, p.value_GC);
  XtReleaseGC(w, p.grid_GC);
  XtReleaseGC(w, p.copy_GC);
  free_curve_gcs(w);
  free_names(p.curve_names, p.num_names);
  p.curve_names = nullptr;
  p.num_names = 0;
  // Without a font of its own, value_font is the one from the font resource and is not the plot's
  // to free.
  if (p.own_value_font)
    XFreeFont(XtDisplay(w), p.value_font);
}

static void
xy_resize(Widget w)
{
  // A new size leaves the data limits as they are, so only the layout is redone.
  do_layout(w);
}

static void
xy_expose(Widget w, XEvent *, Region)
{
  if (!XtIsRealized(w))
    return;
  XYPart &p = xp(w);
  Display *dpy = XtDisplay(w);
  Window win = XtWindow(w);
  // A negative frame size would turn into a huge unsigned number, hence the lower limit of 0.
  XDrawRectangle(dpy, win, p.writing_GC, p.frame_x, p.frame_y, unsigned(std::max(p.frame_width, 0)),
                 unsigned(std::max(p.frame_height, 0)));
  std::vector<Seg> ticks;
  axis_ticks(p, true, ticks);
  axis_ticks(p, false, ticks);
  for (const Seg &s : ticks)
    XDrawLine(dpy, win, p.writing_GC, s.x0, s.y0, s.x1, s.y1);
  {
    int k = 0;
    for (auto &c : curves(p)) {
      // A line needs two points, so shorter curves are skipped. The counter k still moves on,
      // which keeps the colours in step with the legend rows.
      if (c.size() > 1)
        XDrawLines(dpy, win, curve_gc(p, k), c.data(), int(c.size()), CoordModeOrigin);
      ++k;
    }
  }
  draw_legend(w);
  if (p.title)
    draw_text(w, p.writing_GC, int(w->core.width) / 2 - text_width(p.font, p.title) / 2,
              p.space + ascent(p.font), p.title);
  if (p.xlabel)
    draw_text(w, p.writing_GC, p.frame_x + p.frame_width / 2 - text_width(p.font, p.xlabel) / 2,
              xlabel_baseline(p), p.xlabel);
  if (p.ylabel)
    draw_ylabel(w);
  for (auto &v : axis_values(p.nice_min_x, p.nice_max_x, p.tick_x, p.log_x, 0.0))
    draw_text(w, p.value_GC, px(p, v.at) - text_width(p.value_font, v.text.c_str()) / 2,
              values_baseline(p), v.text);
  for (auto &v : axis_values(p.nice_min_y, p.nice_max_y, p.tick_y, p.log_y, p.log_y ? 0.1 : 0.0))
    draw_text(w, p.value_GC, p.frame_x - p.space - text_width(p.value_font, v.text.c_str()),
              py(p, v.at) + 2, v.text);
}

static Boolean
xy_set_values(Widget cur, Widget, Widget nw, ArgList, Cardinal *)
{
  XYPart &o = xp(cur), &n = xp(nw);
  // The old record holds the plot's own copies, so an array given by the caller compares as
  // different even when it is the same array as last time.
  if (n.num_points != o.num_points || n.x_values != o.x_values || n.y_values != o.y_values ||
      n.curve_pts != o.curve_pts || n.num_curves != o.num_curves || n.new_plot_data) {
    // What the caller gave is copied before the copies it replaces go; an array not given
    // again keeps the plot's own values.
    const int *given_counts = n.curve_pts != o.curve_pts ? n.curve_pts : nullptr;
    // Allocates new counts into the new record while the old ones stay readable. Without counts in
    // this call, each curve takes num_points.
    n.num_copied = take_curves(n, given_counts);
    n.x_values = n.x_values != o.x_values
                     ? copy_values(n.x_values, n.doubles, n.num_copied, n.log_x)
                     : resized(o.x_values, o.num_copied, n.num_copied);
    n.y_values = n.y_values != o.y_values
                     ? copy_values(n.y_values, n.doubles, n.num_copied, n.log_y)
                     : resized(o.y_values, o.num_copied, n.num_copied);
    // The old copies go only now, because the resized calls above still read them.
    xtk_free(o.x_values);
    xtk_free(o.y_values);
    xtk_free(o.curve_pts);
    n.new_plot_data = False;
    recompute(nw);
  }
  if (n.curve_names != o.curve_names || n.num_curves != o.num_curves) {
    // The old names may be the source of the new copies, so they are freed after copying. Fewer
    // curves cut the list; a NULL list from the caller removes the legend.
    char **given = n.curve_names != o.curve_names ? n.curve_names : o.curve_names;
    n.curve_names = copy_names(given, n.num_curves, &n.num_names);
    free_names(o.curve_names, o.num_names);
  }
  char *o_texts[] = {o.title, o.xlabel, o.ylabel};
  char **n_texts[] = {&n.title, &n.xlabel, &n.ylabel};
  for (int i = 0; i < 3; ++i)
    if (*n_texts[i] != o_texts[i]) {
      xtk_free(o_texts[i]);
      *n_texts[i] = xtk_strdup(*n_texts[i]);
    }
  // True makes the toolkit clear the window and redraw it, so nothing is drawn here.
  return True;
}

static XtGeometryResult
xy_query_geometry(Widget w, XtWidgetGeometry *request, XtWidgetGeometry *answer)
{
  // With this switch the answer names no field, so the parent learns of no wish. Otherwise the
  // current size counts as the preferred one.
  if (xp(w).no_prefered_size) {
    answer->request_mode = 0;
    return XtGeometryAlmost;
  }
  answer->request_mode = CWWidth | CWHeight;
  answer->width = w->core.width;
  answer->height = w->core.height;
  if ((request->request_mode & (CWWidth | CWHeight)) == (CWWidth | CWHeight) &&
      request->width == w->core.width && request->height == w->core.height)
    return XtGeometryYes;
  return XtGeometryNo;
}

} // extern "C"

struct XYClassRec {
  CoreClassPart core_class;
  struct {
    int dummy;
  } xy_class;
};

// The class record registered with the toolkit. It cannot be const, since the toolkit writes to it
// when the class is first used. Exposures are compressed, which suits xy_expose: it ignores the
// region and redraws the whole plot.
XYClassRec vyxXYClassRec = {
    {
        /* superclass */ reinterpret_cast<WidgetClass>(&widgetClassRec),
        /* class_name */ (char *)"VyxXY",
        /* widget_size */ sizeof(XYRec),
        /* class_initialize */ nullptr,
        /* class_part_initialize */ nullptr,
        /* class_inited */ False,
        /* initialize */ xy_initialize,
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
        /* destroy */ xy_destroy,
        /* resize */ xy_resize,
        /* expose */ xy_expose,
        /* set_values */ xy_set_values,
        /* set_values_hook */ nullptr,
        /* set_values_almost */ XtInheritSetValuesAlmost,
        /* get_values_hook */ nullptr,
        /* accept_focus */ nullptr,
        /* version */ XtVersion,
        /* callback_private */ nullptr,
        /* tm_table */ nullptr,
        /* query_geometry */ xy_query_geometry,
        /* display_accelerator */ XtInheritDisplayAccelerator,
        /* extension */ nullptr,
    },
    {0},
};

bool
is_plot(Widget w)
{
  // Lets the public functions below ignore NULL and widgets of other classes, whose records have
  // no XYPart to read.
  return w && XtIsSubclass(w, reinterpret_cast<WidgetClass>(&vyxXYClassRec));
}

void
ps_text_at(FILE *f, int x, int y, const char *text, const char *adjust)
{
  fprintf(f, "%d %d moveto\n", x, y);
  // With an adjustment the text is written twice: stringwidth uses up the first copy to move the
  // current point, and show prints the second. This centres or right-aligns by the printer's own
  // font widths.
  if (adjust) {
    xtk_ps_string(f, text);
    fprintf(f, " %s\n", adjust);
  }
  xtk_ps_string(f, text);
  fputs(" show\n", f);
}

} // namespace

WidgetClass vyxXYWidgetClass = reinterpret_cast<WidgetClass>(&vyxXYClassRec);

// The base step is the decade of the range (one lower below 1); the tick is the largest of
// step, step/2, step/5 and step/10 that leaves more than five ticks over the range.
void
FindNice(float max, float min, float range, float *nice_max, float *nice_min, float *tick)
{
  // Flat data has no range to divide, so it is set in the middle of an axis of length 2: a
  // constant 3 gives limits 2 and 4.
  if (range == 0.0f) {
    *tick = 0.5f;
    *nice_min = float(double(min) - 1.0);
    *nice_max = float(double(min) + 1.0);
    return;
  }
  // For a range of 30 the base is 10; 30 / 10 is not above 5 but 2 * 30 / 10 = 6 is, so the tick
  // is 5. A range of 0.4 truncates to power 0, so the base is 1, no test passes and the tick is
  // 0.1.
  int power = int(std::trunc(std::log10(std::fabs(double(range)))));
  float b = float(power >= 0 ? std::pow(10.0, power) : std::pow(10.0, power - 1));
  double r = range;
  float t;
  if (r / b > 5.0)
    t = b;
  else if (2.0 * r / b > 5.0)
    t = float(b / 2.0);
  else if (5.0 * r / b > 5.0)
    t = float(b / 5.0);
  else
    t = float(b / 10.0);
  // Half the range is added at both ends before rounding outward to ticks. Data from 10 to 40 with
  // a tick of 5 widens to -5 and 55 and ends at -10 and 60.
  float low = float(double(min) - r / 2.0), high = float(double(max) + r / 2.0);
  float lo, hi;
  // Data that starts at 0 keeps 0 as its lower limit, and data that nearly fills 0 to 1, such as
  // 0.02 to 0.98, gets exactly 0 and 1 as limits.
  if (min == 0.0f || (min > 0.0f && min < 0.05f && max > 0.95f && max <= 1.0f)) {
    lo = 0.0f;
  } else {
    // Truncation goes toward zero, so below zero one more step is needed to land under the data.
    // The upper limit mirrors this with a step up when it is positive.
    double q = std::trunc(double(low) / t);
    lo = float(double(t) * (low > 0.0f ? q : q - 1.0));
  }
  if (max == 1.0f || (max > 0.95f && max < 1.0f && min >= 0.0f && min < 0.05f)) {
    hi = 1.0f;
  } else {
    double q = std::trunc(double(high) / t);
    hi = float(double(t) * (high > 0.0f ? q + 1.0 : q));
  }
  if (lo == 0.0f && hi == 0.0f) {
    hi = 1.0f;
    t = 0.1f;
  }
  *nice_max = hi;
  *nice_min = lo;
  *tick = t;
}

void
FindNiceLog(float max, float min, float range, float *nice_max, float *nice_min, float *tick)
{
  *tick = 0.2f;
  if (range == 0.0f) {
    // Caught before the logarithm, which 0 does not have.
    if (min == 0.0f) {
      *nice_max = 1.0f;
      *nice_min = 0.1f;
      return;
    }
    double e = std::log10(double(min));
    *nice_max = float(std::ceil(e));
    *nice_min = float(std::floor(e));
    // Flat data on a power of ten get the decade above, so that the axis has a length.
    if (*nice_max == *nice_min)
      *nice_max = *nice_min + 1.0f;
    return;
  }
  double v = std::log10(double(max)), vi;
  // A maximum just under a power of ten gets one more decade: 950 (2.978) ends at 3, but 990
  // (2.996) ends at 4. An exact 1000 stays at 3.
  double vf = std::modf(v, &vi);
  *nice_max = float(vf >= 0.99 ? std::ceil(v + 1.0) : std::ceil(v));
  // Below 1 the logarithm is negative and truncation would round up, so another decade is taken
  // off: 0.05 (-1.301) starts at -2. A minimum within a hundredth of a decade under a power of
  // ten, such as 0.99, keeps that power.
  double wi, wf = std::modf(std::log10(double(min)), &wi);
  *nice_min = float(wf < -0.01 ? wi - 1.0 : wi);
}

void
ValueFmt(double value, char *buf)
{
  float v = float(value);
  if (const char *f = xtk_decade_format(v)) {
    snprintf(buf, VYX_XY_VALUE_ROOM, f, double(v));
    return;
  }
  char full[40];
  snprintf(full, sizeof full, "%13.6e", double(v));
  const char *e = strchr(full, 'e');
  if (!e) {
    snprintf(buf, VYX_XY_VALUE_ROOM, "%.9s", full);
    return;
  }
  // Joins the sign or blank and two digits with the exponent: 123456 is first written as "
  // 1.234560e+05" and becomes " 1.2e+05".
  snprintf(buf, VYX_XY_VALUE_ROOM, "%.4s%.5s", full, e);
}

void
VyxXYMap(Widget plot, float x, float y, int *px_out, int *py_out)
{
  if (!is_plot(plot))
    return;
  XYPart &p = xp(plot);
  // Either result pointer may be NULL. When the widget is no plot, both targets keep their old
  // contents.
  if (px_out)
    *px_out = px(p, axis_coord(x, p.log_x));
  if (py_out)
    *py_out = py(p, axis_coord(y, p.log_y));
}

void
VyxXYDumpData(Widget plot, FILE *file)
{
  if (!is_plot(plot) || !file)
    return;
  XYPart &p = xp(plot);
  if (!p.x_values || !p.y_values)
    return;
  // Reads the plot's copies, so on a logarithmic axis values that were zero or negative appear as
  // the tiny number put in their place.
  int n = std::min(p.num_points, p.num_copied);
  for (int i = 0; i < n; ++i)
    fprintf(file, "%g %g\n", double(p.x_values[i]), double(p.y_values[i]));
}

void
VyxXYPostscript(Widget plot, FILE *file, double x_scale, double y_scale)
{
  if (!is_plot(plot) || !file)
    return;
  XYPart &p = xp(plot);
  Display *dpy = XtDisplay(plot);
  // The output repeats the window layout with its pixel positions scaled, so it depends on the
  // current window size. Y still grows downward here; the caller must have set up a page that runs
  // the same way.
  auto X = [&](int v) { return int(v * x_scale); };
  auto Y = [&](int v) { return int(v * y_scale); };
  fputs("/line { newpath moveto lineto stroke } def\n", file);
  fputs("/box { newpath moveto lineto lineto lineto closepath stroke } def\n", file);
  int l = p.frame_x, t = p.frame_y, r = p.frame_x + p.frame_width, b = p.frame_y + p.frame_height;
  fprintf(file, "%d %d %d %d %d %d %d %d  box\n", X(l), Y(t), X(l), Y(b), X(r), Y(b), X(r), Y(t));
  std::vector<Seg> ticks;
  axis_ticks(p, true, ticks);
  axis_ticks(p, false, ticks);
  for (const Seg &s : ticks)
    fprintf(file, "%d %d %d %d line\n", X(s.x0), Y(s.y0), X(s.x1), Y(s.y1));
  for (auto &c : curves(p)) {
    // An empty curve has no first point to move to.
    if (c.empty())
      continue;
    fprintf(file, "%d %d moveto\n", X(c[0].x), Y(c[0].y));
    for (size_t i = 1; i < c.size(); ++i)
      fprintf(file, "%d %d lineto\n", X(c[i].x), Y(c[i].y));
    fputs("stroke\n", file);
  }
  long size = 120;
  const char *name = xtk_ps_font(dpy, p.font, &size);
  // The negative height in the font matrix turns the glyphs over, so that they stand upright on a
  // page whose y grows downward. Sizes are in tenths of a point: 120 gives a 12-point font.
  fprintf(file, "gsave\n/%s findfont\n[%d 0 0 -%d 0 0] makefont setfont\n", name, int(size / 10),
          int(size / 10));
  if (p.title)
    ps_text_at(file, X(int(plot->core.width) / 2), Y(p.space + ascent(p.font)), p.title,
               "stringwidth pop 2 div neg 0 rmoveto");
  if (p.xlabel)
    ps_text_at(file, X(p.frame_x + p.frame_width / 2 - text_width(p.font, p.xlabel) / 2),
               Y(xlabel_baseline(p)), p.xlabel, nullptr);
  if (p.ylabel) {
    // Starts half the label's width below the middle of the frame; after the turn the text runs
    // upward and ends centred.
    fprintf(file, "%d %d moveto\n-90 rotate\n", X(p.space + xtk_font_height(p.font) - 3),
            Y(p.frame_y + p.frame_height / 2 + text_width(p.font, p.ylabel) / 2));
    xtk_ps_string(file, p.ylabel);
    fputs(" show\n", file);
  }
  fputs("grestore\n", file);
  // Takes only the size, because the value font is either the main font or derived from its name
  // and so shares the family. Without a size property the previous size stays.
  xtk_ps_font(dpy, p.value_font, &size);
  fprintf(file, "gsave\n/%s findfont\n[%d 0 0 -%d 0 0] makefont setfont\n", name, int(size / 10),
          int(size / 10));
  for (auto &v : axis_values(p.nice_min_x, p.nice_max_x, p.tick_x, p.log_x, 0.0))
    ps_text_at(file, X(px(p, v.at) - text_width(p.value_font, v.text.c_str()) / 2),
               Y(values_baseline(p)), v.text.c_str(), nullptr);
  for (auto &v : axis_values(p.nice_min_y, p.nice_max_y, p.tick_y, p.log_y, p.log_y ? 0.1 : 0.0))
    ps_text_at(file, X(p.frame_x - p.space), Y(py(p, v.at) + 2), v.text.c_str(),
               "stringwidth pop neg 0 rmoveto");
  fputs("grestore\n", file);
}
