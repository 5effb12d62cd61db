// Hidden-surface repaint by area subdivision (Warnock): a window that one or two polygons meet
// is painted with one of them, a window that three or more meet is split into quarters.
#include <cstring>
#include <utility>

#include "Tdg/tdg_int.h"
#include "Utl/utl_mm.h"

namespace {

// A window in pixels that covers x to x + w - 1 and y to y + h - 1, both ends included.
typedef struct {
  Position x, y;
  Dimension w, h;
} TdgWarnStackEntry;

struct Pt {
  int x, y;
};

// Work memory kept between repaints so that it is not allocated per window. It is shared by all
// contexts, so two repaints must not run at the same time.
struct WarnState {
  TdgWarnStackEntry *stack;
  int sp, room;
  // Outline buffers, sized by the polygon: each boundary adds at most one vertex per edge.
  Pt *buf_a, *buf_b;
  unsigned room_a, room_b;
  XPoint *points;
  unsigned room_points;
};

WarnState W = {};

// Doubles the capacity, starting from 64, until the request fits: a need of 100 gives 128. The
// buffer may move, so pointers into it must be taken after the call.
template <typename T>
void
grow(T *&p, unsigned &room, unsigned need)
{
  if (need <= room)
    return;
  unsigned r = room ? room : 64;
  while (r < need)
    r *= 2;
  p = static_cast<T *>(utl_realloc(p, size_t(r) * sizeof(T)));
  room = r;
}

void
push(int x, int y, int w, int h)
{
  if (W.sp == W.room) {
    int room = W.room ? W.room * 2 : 64;
    W.stack = static_cast<TdgWarnStackEntry *>(
        utl_realloc(W.stack, size_t(room) * sizeof(TdgWarnStackEntry)));
    W.room = room;
  }
  W.stack[W.sp++] = {Position(x), Position(y), Dimension(w), Dimension(h)};
}

// Boundary k: 0 x >= v, 1 x <= v, 2 y <= v, 3 y >= v.
bool
inside(const Pt &p, int k, int v)
{
  switch (k) {
  case 0:
    return p.x >= v;
  case 1:
    return p.x <= v;
  case 2:
    return p.y <= v;
  default:
    return p.y >= v;
  }
}

// Finds where edge p-q meets the boundary. The two points must lie on opposite sides of it, which
// keeps the divisor non-zero. For p = (0,0), q = (10,5) and x = 4 the slope is 0.5 and the result
// (4,2).
Pt
cut(const Pt &p, const Pt &q, int k, int v)
{
  if (k < 2) {
    float slope = float(q.y - p.y) / float(q.x - p.x);
    return {v, p.y + int(float(v - p.x) * slope)};
  }
  float slope = float(q.x - p.x) / float(q.y - p.y);
  return {p.x + int(float(v - p.y) * slope), v};
}

// Two-dimensional Sutherland-Hodgman clip of the outline to a window (left, right, bottom,
// top); the result is in W.buf_a, its size returned.
unsigned
clip_outline(const TdgScreenVert *v, unsigned n, const TdgWarnStackEntry &w)
{
  grow(W.buf_a, W.room_a, n);
  for (unsigned i = 0; i < n; ++i)
    W.buf_a[i] = {int(v[i].x), int(v[i].y)};
  // The order must match the cases of inside(). The -1 makes right and bottom the last pixel of
  // the window: x = 0 with w = 100 ends at 99.
  const int bound[4] = {w.x, w.x + w.w - 1, w.y + w.h - 1, w.y};
  unsigned m = n;
  for (int k = 0; k < 4 && m > 0; ++k) {
    // A vertex writes at most two points, the crossing and itself, so 2 * m is enough for one
    // pass.
    grow(W.buf_b, W.room_b, 2 * m);
    unsigned out = 0;
    // Starting from the last vertex brings in the edge that closes the outline.
    const Pt *prev = &W.buf_a[m - 1];
    for (unsigned i = 0; i < m; ++i) {
      const Pt &cur = W.buf_a[i];
      bool cin = inside(cur, k, bound[k]), pin = inside(*prev, k, bound[k]);
      if (cin) {
        if (!pin)
          W.buf_b[out++] = cut(cur, *prev, k, bound[k]);
        W.buf_b[out++] = cur;
      } else if (pin) {
        W.buf_b[out++] = cut(cur, *prev, k, bound[k]);
      }
      prev = &cur;
    }
    // The output of this pass becomes the input of the next. The capacities have to be swapped
    // along with the buffers they describe.
    std::swap(W.buf_a, W.buf_b);
    std::swap(W.room_a, W.room_b);
    m = out;
  }
  return m;
}

// The cheap bounding box test spares most of the clipping work for distant polygons. A polygon
// that passes it is clipped, which overwrites W.buf_a.
bool
overlaps(const TdgPolyDescr &d, const TdgScreenVert *vlist, const TdgWarnStackEntry &w)
{
  if (w.x + w.w - 1 < d.min_x || d.max_x < w.x || w.y + w.h - 1 < d.min_y || d.max_y < w.y)
    return false;
  return clip_outline(vlist + d.vert_ptr, d.num_vert, w) > 0;
}

} // namespace

void
_TdgWarnock(TdgCtxPtr ctx,
            Display *dpy,
            Drawable draw,
            GC gc,
            TdgPolyDescr *plist,
            TdgScreenVert *vlist,
            int n_poly)
{
  W.sp = 0;
  if (ctx->width <= 0 || ctx->height <= 0)
    return;
  push(0, 0, ctx->width, ctx->height);
  while (W.sp > 0) {
    TdgWarnStackEntry w = W.stack[--W.sp];
    int found[3] = {-1, -1, -1}, nfound = 0;
    // The search stops at the third hit, since three are enough to force a split.
    for (int i = 0; i < n_poly && nfound < 3; ++i)
      if (overlaps(plist[i], vlist, w))
        found[nfound++] = i;
    if (nfound == 0)
      continue;
    if (nfound >= 3) {
      if (w.w < 2 || w.h < 2)
        continue;
      // The right and lower parts take the odd pixel, so the quarters tile the window without gap
      // or overlap: 5 x 3 splits into widths 2 and 3 and heights 1 and 2.
      int wh = w.w / 2 > 1 ? w.w / 2 : 1, hh = w.h / 2 > 1 ? w.h / 2 : 1;
      int wr = w.w - wh, hr = w.h - hh;
      push(w.x, w.y, wh, hh);
      if (wr > 0)
        push(w.x + wh, w.y, wr, hh);
      if (hr > 0)
        push(w.x, w.y + hh, wh, hr);
      if (wr > 0 && hr > 0)
        push(w.x + wh, w.y + hh, wr, hr);
      continue;
    }
    int pick = found[0];
    if (nfound == 2 && plist[found[1]].max_z > plist[found[0]].min_z)
      pick = found[1];
    const TdgPolyDescr &d = plist[pick];
    // The foreground is set only when the colour index changes, which saves a request per window.
    if (d.indx != ctx->cur_shade) {
      if (dpy)
        XSetForeground(dpy, gc, tdg_poly_pixel(d.indx));
      ctx->cur_shade = d.indx;
    }
    // Clipped again because W.buf_a holds the outline of whichever polygon was tested last, not
    // necessarily the chosen one.
    unsigned m = clip_outline(vlist + d.vert_ptr, d.num_vert, w);
    if (m < 3 || !dpy)
      continue;
    grow(W.points, W.room_points, m);
    for (unsigned i = 0; i < m; ++i)
      W.points[i] = {short(W.buf_a[i].x), short(W.buf_a[i].y)};
    // Complex tells the server to assume nothing about the shape, as a clipped concave outline may
    // touch itself.
    XFillPolygon(dpy, draw, gc, W.points, int(m), Complex, CoordModeOrigin);
  }
}

// Clears the target, paints the current render lists, then copies a pixmap, if there is one, to
// the window.
void
TdgWarnock(TdgCtxPtr ctx)
{
  if (!ctx)
    return;
  Display *dpy = tdg_display(ctx);
  if (dpy) {
    // A pixmap has to be cleared by filling it, as XClearWindow accepts windows only. An
    // unrealized widget has no window yet, hence the check.
    if (ctx->pixmap)
      XFillRectangle(dpy, ctx->pixmap, ctx->pixmap_gc, 0, 0, unsigned(ctx->width),
                     unsigned(ctx->height));
    else if (XtIsRealized(ctx->widget))
      XClearWindow(dpy, XtWindow(ctx->widget));
  }
  TdgPolyDescr *plist;
  TdgScreenVert *vlist;
  int n;
  tdg_render_lists(&plist, &vlist, &n);
  _TdgWarnock(ctx, dpy, ctx->drawable, ctx->poly_gc, plist, vlist, n);
  if (dpy && ctx->pixmap && XtIsRealized(ctx->widget))
    XCopyArea(dpy, ctx->pixmap, XtWindow(ctx->widget), DefaultGC(dpy, 0), 0, 0,
              unsigned(ctx->width), unsigned(ctx->height), 0, 0);
}
