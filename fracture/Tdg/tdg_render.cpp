// The renderer: a full redraw of one context. Lines and polygons are clipped in homogeneous
// coordinates against the six planes of the view volume; polygons are lit by three lights and
// painted back to front by depth buckets (painter's algorithm); lines go on top.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "Tdg/tdg_int.h"
#include "Utl/utl_mm.h"

namespace {

constexpr int n_buckets = 10;
// Ten buckets of 0.2 cover the whole depth range -1..1 left after clipping.
constexpr float bucket_width = 0.2f;

// Working memory shared by all contexts. The buffers grow and are reused from one traversal to the
// next, so their contents belong to whichever context was rendered last.
struct RenderState {
  // Vertices of all polygons lie in one array. Descriptors refer to them by index, because growing
  // the array may move it.
  TdgScreenVert *verts;
  unsigned n_verts, room_verts;
  TdgPolyDescr *descr;
  unsigned n_descr, room_descr;
  // Each bucket holds indices into descr, which also stay valid when descr moves.
  TdgBucketRec buckets[n_buckets];
  float aspect;
  int depth;
  Pixmap stipples[10];
  // Clip buffers, sized by the polygon being clipped.
  TdgHVertex *clip_a, *clip_b;
  unsigned room_clip_a, room_clip_b;
  XPoint *points;
  unsigned room_points;
  long traversals;
  TdgRenderTimes times;
};

RenderState R = {};

const unsigned short stipple_rows[10][4] = {
    {0x8888, 0x0000, 0x2222, 0x0000}, {0x8888, 0x2222, 0x8888, 0x2222},
    {0xAAAA, 0x4444, 0xAAAA, 0x1111}, {0xAAAA, 0x4545, 0xAAAA, 0x5454},
    {0xAAAA, 0x5555, 0xAAAA, 0x5555}, {0x5555, 0xBABA, 0x5555, 0xABAB},
    {0x5555, 0xBBBB, 0x5555, 0xEEEE}, {0x7777, 0xDDDD, 0x7777, 0xDDDD},
    {0x7777, 0xFFFF, 0x7777, 0xFFFF}, {0xAAAA, 0xFFFF, 0xAAAA, 0xFFFF},
};

using clock_type = std::chrono::steady_clock;
double
since(clock_type::time_point t0)
{
  return std::chrono::duration<double>(clock_type::now() - t0).count();
}

// Doubles the room until need fits and keeps the old contents. With room 0, initial 256 and need
// 300 the result is 512. The initial size must not be zero or the loop would never end, and
// pointers or references taken before the call may dangle after it.
template <typename T>
void
grow(T *&p, unsigned &room, unsigned need, unsigned initial)
{
  if (need <= room)
    return;
  unsigned r = room ? room : initial;
  while (r < need)
    r *= 2;
  p = static_cast<T *>(utl_realloc(p, size_t(r) * sizeof(T)));
  room = r;
}

// Row vector times matrix, with the translation in row 3. No division by w happens here, because
// clipping has to come first.
TdgHVertex
transform(const TdgVertex &v, const float (*m)[4])
{
  TdgHVertex h;
  h.x = v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0] + m[3][0];
  h.y = v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1] + m[3][1];
  h.z = v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2] + m[3][2];
  h.w = v.x * m[0][3] + v.y * m[1][3] + v.z * m[2][3] + m[3][3];
  return h;
}

// Sets one bit per plane the point lies outside of, using the same bit values that plane_value and
// intersect take as plane. The x limits carry the aspect ratio a. Zero means the point is inside
// the volume.
int
classify(const TdgHVertex &v, float a)
{
  int code = 0;
  if (v.x < -a * v.w)
    code |= 1;
  if (v.x > a * v.w)
    code |= 2;
  if (v.y < -v.w)
    code |= 4;
  if (v.y > v.w)
    code |= 8;
  if (v.z > v.w)
    code |= 16;
  if (v.z < -v.w)
    code |= 32;
  return code;
}

// Signed distance to a plane (non-negative inside).
float
plane_value(const TdgHVertex &v, int plane, float a)
{
  switch (plane) {
  case 1:
    return v.x + a * v.w;
  case 2:
    return a * v.w - v.x;
  case 4:
    return v.y + v.w;
  case 8:
    return v.w - v.y;
  case 16:
    return v.w - v.z;
  default:
    return v.z + v.w;
  }
}

// Finds the crossing point from the signed distances of both ends: d0 = 3 and d1 = -1 give t =
// 0.75. The ends must lie on opposite sides of the plane, otherwise d0 - d1 could be zero.
TdgHVertex
intersect(const TdgHVertex &v0, const TdgHVertex &v1, int plane, float a)
{
  float d0 = plane_value(v0, plane, a), d1 = plane_value(v1, plane, a);
  float t = d0 / (d0 - d1);
  TdgHVertex r;
  r.x = v0.x + t * (v1.x - v0.x);
  r.y = v0.y + t * (v1.y - v0.y);
  r.z = v0.z + t * (v1.z - v0.z);
  r.w = v0.w + t * (v1.w - v0.w);
  // The fixed coordinate lies exactly on the plane.
  switch (plane) {
  case 1:
    r.x = -a * r.w;
    break;
  case 2:
    r.x = a * r.w;
    break;
  case 4:
    r.y = -r.w;
    break;
  case 8:
    r.y = r.w;
    break;
  case 16:
    r.z = r.w;
    break;
  default:
    r.z = -r.w;
    break;
  }
  return r;
}

// Cohen-Sutherland style clipping in homogeneous coordinates; false when nothing is visible.
bool
clip_line(TdgHVertex &v0, TdgHVertex &v1, float a)
{
  int c0 = classify(v0, a), c1 = classify(v1, a);
  // Each round moves one end onto one plane. The limit ends the loop if rounding keeps setting
  // bits again, and the line then counts as invisible.
  for (int guard = 0; guard < 16; ++guard) {
    if (!(c0 | c1))
      return true;
    // Both ends lie outside the same plane, so no part of the line can be visible.
    if (c0 & c1)
      return false;
    bool first = c0 != 0;
    int code = first ? c0 : c1;
    int plane = 1;
    // Picks the lowest set bit, so the planes are handled one at a time in a fixed order.
    while (!(code & plane))
      plane <<= 1;
    if (first) {
      v0 = intersect(v0, v1, plane, a);
      // The new end lies on this plane by construction. Its bit is cleared so that rounding in
      // classify cannot send the loop back to the same plane.
      c0 = classify(v0, a) & ~plane;
    } else {
      v1 = intersect(v0, v1, plane, a);
      c1 = classify(v1, a) & ~plane;
    }
  }
  return false;
}

struct Viewport {
  int half, extra;
};

// The scale comes from the height alone, and extra centres the picture horizontally. For 600 x
// 400, half is 200 and extra 100, so x = -1.5 maps to column 0 and x = 1.5 to 600. Hard copies use
// a grid four times finer.
Viewport
viewport(TdgCtxPtr ctx, int hardcopy)
{
  Viewport v{ctx->height / 2, (ctx->width - ctx->height) / 2};
  if (hardcopy) {
    v.half *= 4;
    v.extra *= 4;
  }
  return v;
}

// Performs the perspective division, so h.w must not be zero. Screen y grows downwards, hence the
// subtraction. fx and fy return the unrounded view coordinates for the screen vertices.
void
project(const TdgHVertex &h, const Viewport &vp, float *fx, float *fy, int *px, int *py)
{
  *fx = h.x / h.w;
  *fy = h.y / h.w;
  *px = int(*fx * vp.half + vp.half + vp.extra);
  *py = int(vp.half - *fy * vp.half);
}

// Sutherland-Hodgman against one plane: in holds n vertices, out gets the result.
unsigned
clip_plane(const TdgHVertex *in, unsigned n, TdgHVertex *out, int plane, float a)
{
  unsigned m = 0;
  if (n == 0)
    return 0;
  // Starting with the last vertex as predecessor handles the closing edge of the outline in the
  // same loop.
  const TdgHVertex *prev = &in[n - 1];
  bool prev_in = plane_value(*prev, plane, a) >= 0;
  for (unsigned k = 0; k < n; ++k) {
    bool cur_in = plane_value(in[k], plane, a) >= 0;
    if (cur_in) {
      // Entering the inside emits the crossing point before the vertex, and leaving emits only the
      // crossing point. One input vertex can thus yield two outputs, so out needs room for 2n.
      if (!prev_in)
        out[m++] = intersect(in[k], *prev, plane, a);
      out[m++] = in[k];
    } else if (prev_in) {
      out[m++] = intersect(in[k], *prev, plane, a);
    }
    prev = &in[k];
    prev_in = cur_in;
  }
  return m;
}

// Ordering of descriptors inside a bucket: ascending min_z, then ascending max_z.
bool
less(const TdgPolyDescr &p, const TdgPolyDescr &q)
{
  return p.min_z < q.min_z || (p.min_z == q.min_z && p.max_z < q.max_z);
}

// Sorts the indices and leaves the descriptors in place. Polygons of equal depth fall back to
// their index, which gives a definite order although std::sort is not stable, so equal polygons
// are painted in the order they were stored.
void
sort_bucket(unsigned *b, unsigned n)
{
  const TdgPolyDescr *d = R.descr;
  std::sort(b, b + n, [d](unsigned i, unsigned j) {
    return less(d[i], d[j]) || (!less(d[j], d[i]) && i < j);
  });
}

// The light positions are given in view coordinates. Both they and the view origin are taken back
// through the inverse camera, so the directions can be multiplied directly with polygon normals,
// which are never transformed themselves.
void
light_vectors(TdgCtxPtr ctx, TdgVertex L[3])
{
  float inv[4][4];
  TdgInqInvCameraMatrix(ctx, inv);
  auto back = [&](float x, float y, float z) {
    TdgHVertex h = transform({x, y, z}, inv);
    float w = h.w != 0 ? h.w : 1;
    return TdgVertex{h.x / w, h.y / w, h.z / w};
  };
  TdgVertex c = back(0, 0, 0);
  const TdgVertex *lights = tdg_lights();
  for (int i = 0; i < 3; ++i) {
    TdgVertex p = back(lights[i].x, lights[i].y, lights[i].z);
    TdgVertex d{c.x - p.x, c.y - p.y, c.z - p.z};
    float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // A light that falls on the view origin has no direction. Its vector stays zero and adds
    // nothing to the shade.
    if (len != 0) {
      d.x /= len;
      d.y /= len;
      d.z /= len;
    }
    L[i] = d;
  }
}

// Only the counters are cleared. The memory stays for the next polygons.
void
reset_lists()
{
  R.n_verts = R.n_descr = 0;
  for (auto &b : R.buckets)
    b.num_used = 0;
}

void
set_poly_colour(TdgCtxPtr ctx, Display *dpy, int indx, int q)
{
  // The GC is changed only when the index differs from the last one set, which saves requests for
  // runs of equally shaded polygons. Other code that changes poly_gc must reset cur_shade to -1.
  if (indx == ctx->cur_shade)
    return;
  if (R.depth == 1) {
    // On a one-bit display the level within its ramp selects one of ten stipples. With q = 20,
    // index 7 gives 7 / 2 = 3. Below ten levels the divisor would be zero, so group 0 is used, and
    // a q such as 25 can exceed 9, hence the limit.
    int group = q >= 10 ? (indx % q) / (q / 10) : 0;
    if (group > 9)
      group = 9;
    if (R.stipples[group])
      XSetStipple(dpy, ctx->poly_gc, R.stipples[group]);
  } else {
    XSetForeground(dpy, ctx->poly_gc, tdg_poly_pixel(indx));
  }
  ctx->cur_shade = indx;
}

} // namespace

void
TdgRenderInitialize(TdgContext *ctx)
{
  Display *dpy = tdg_display(ctx);
  if (!dpy)
    return;
  R.depth = DefaultDepth(dpy, 0);
  if (R.depth != 1)
    return;
  for (int g = 0; g < 10; ++g) {
    // The stipples are shared by all contexts, so those made for an earlier window are kept.
    if (R.stipples[g])
      continue;
    unsigned char bits[32];
    for (int row = 0; row < 16; ++row) {
      // The four rows of a pattern repeat to fill 16. Each row is stored low byte first, the
      // layout XCreateBitmapFromData expects.
      unsigned short v = stipple_rows[g][row % 4];
      bits[2 * row] = (unsigned char)(v & 0xFF);
      bits[2 * row + 1] = (unsigned char)(v >> 8);
    }
    R.stipples[g] =
        XCreateBitmapFromData(dpy, XtWindow(ctx->widget), reinterpret_cast<char *>(bits), 16, 16);
  }
}

void
_TdgRenderVect(TdgCtxPtr ctx, TdgXStructVect *node, TdgResourcePtr, int hardcopy_mode)
{
  if (!node || node->type != TdgXVectNode)
    return;
  Display *dpy = tdg_display(ctx);
  Viewport vp = viewport(ctx, hardcopy_mode);
  float a = R.aspect;
  // The cast relies on all node structures beginning with next, prev and type. The type is checked
  // before any other field is read.
  for (auto *v = node; v; v = reinterpret_cast<TdgXStructVect *>(v->next)) {
    if (v->type != TdgXVectNode)
      break;
    int n = v->num_vert;
    auto draw = [&](TdgHVertex p0, TdgHVertex p1) {
      float fx, fy;
      int x0, y0, x1, y1;
      project(p0, vp, &fx, &fy, &x0, &y0);
      project(p1, vp, &fx, &fy, &x1, &y1);
      if (hardcopy_mode) {
        TdgHCVector(x0, y0, x1, y1, v->color_tdg);
      } else if (dpy) {
        XDrawLine(dpy, ctx->drawable, ctx->vect_gc, x0, y0, x1, y1);
      }
    };
    if (dpy && !hardcopy_mode)
      XSetForeground(dpy, ctx->vect_gc, v->color);
    if (v->draw_mode == TdgMDDD) {
      if (n < 2)
        continue;
      // Connected mode: every point after the first ends one segment and starts the next.
      TdgHVertex prev = transform(v->coords[0], ctx->ctm);
      for (int i = 1; i < n; ++i) {
        TdgHVertex cur = transform(v->coords[i], ctx->ctm);
        // clip_line changes its arguments, so it works on copies. prev must keep the unclipped
        // point, because the next segment starts there.
        TdgHVertex p0 = prev, p1 = cur;
        if (clip_line(p0, p1, a))
          draw(p0, p1);
        prev = cur;
      }
    } else {
      // In the other draw modes the points are taken in pairs as separate segments, and an odd
      // last point is ignored.
      for (int i = 0; i + 1 < n; i += 2) {
        TdgHVertex p0 = transform(v->coords[i], ctx->ctm);
        TdgHVertex p1 = transform(v->coords[i + 1], ctx->ctm);
        // A pair with an end at negative w is dropped whole here, before clipping.
        if (p0.w < 0 || p1.w < 0)
          continue;
        if (clip_line(p0, p1, a))
          draw(p0, p1);
      }
    }
  }
}

// Renders the polygons of one reference in two passes: the first clips, projects, lights and puts
// them into depth buckets, the second sorts each bucket and paints. Depth order therefore holds
// within one reference, while separate references paint over each other in list order.
void
_TdgRenderPoly(TdgCtxPtr ctx, TdgXStructPoly *node, TdgResourcePtr resources, int hardcopy_mode)
{
  if (!node || node->type != TdgXPolyNode)
    return;
  auto t0 = clock_type::now();
  // Clearing per reference means that tdg_render_lists later shows just the last reference
  // rendered.
  reset_lists();
  TdgVertex L[3];
  light_vectors(ctx, L);
  const float *frac = tdg_light_fracs();
  float ambient = tdg_ambient_frac();
  // At least one level, because q is used below to limit the level and as a divisor.
  int q = resources->cur_quantum > 0 ? resources->cur_quantum : 1;
  Viewport vp = viewport(ctx, hardcopy_mode);
  float a = R.aspect;
  static const int planes[6] = {1, 2, 4, 8, 16, 32};

  for (auto *p = node; p; p = reinterpret_cast<TdgXStructPoly *>(p->next)) {
    if (p->type != TdgXPolyNode)
      break;
    unsigned n = unsigned(p->num_vert);
    // Each plane adds at most one vertex to a convex outline and at most n to any outline.
    // A clip stage emits at most one intersection per edge besides the inside vertices, so
    // each stage's output buffer gets twice the room of its input.
    grow(R.clip_a, R.room_clip_a, n, 256);
    for (unsigned i = 0; i < n; ++i)
      R.clip_a[i] = transform(p->coords[i], ctx->ctm);
    // The two clip buffers swap roles after every plane, and in_a tells which one holds the
    // current outline.
    bool in_a = true;
    unsigned m = n;
    for (int pl : planes) {
      if (in_a)
        grow(R.clip_b, R.room_clip_b, 2 * m, 256);
      else
        grow(R.clip_a, R.room_clip_a, 2 * m, 256);
      // These pointers are taken after the growth above, since that may move either buffer.
      TdgHVertex *src = in_a ? R.clip_a : R.clip_b, *dst = in_a ? R.clip_b : R.clip_a;
      m = clip_plane(src, m, dst, pl, a);
      in_a = !in_a;
      if (m <= 2)
        break;
    }
    TdgHVertex *in = in_a ? R.clip_a : R.clip_b;
    if (m <= 2)
      continue;

    grow(R.verts, R.room_verts, R.n_verts + m, 128);
    grow(R.descr, R.room_descr, R.n_descr + 1, 128);
    // The reference is valid until descr grows again. n_descr is raised only at the end, when the
    // entry is complete.
    TdgPolyDescr &d = R.descr[R.n_descr];
    d = TdgPolyDescr{};
    d.vert_ptr = R.n_verts;
    d.num_vert = m;
    d.hc_shade = p->shade;
    d.color_tdg = p->color_tdg;
    // The minima start above and the maxima below the possible values, so the first vertex sets
    // them. Clipped z lies in -1..1, which makes 2 and -2 sufficient; max_x and max_y start at
    // zero from the reset.
    d.min_x = d.min_y = 0xFFFF;
    d.min_z = 2;
    d.max_z = -2;
    for (unsigned i = 0; i < m; ++i) {
      TdgScreenVert &s = R.verts[R.n_verts + i];
      int px, py;
      project(in[i], vp, &s.fx, &s.fy, &px, &py);
      s.x = (unsigned short)px;
      s.y = (unsigned short)py;
      s.z = in[i].z / in[i].w;
      if (s.x < d.min_x)
        d.min_x = s.x;
      if (s.x > d.max_x)
        d.max_x = s.x;
      if (s.y < d.min_y)
        d.min_y = s.y;
      if (s.y > d.max_y)
        d.max_y = s.y;
      if (s.z < d.min_z)
        d.min_z = s.z;
      if (s.z > d.max_z)
        d.max_z = s.z;
    }
    R.n_verts += m;
    const TdgVertex &N = p->normal;
    // Lighting is two-sided: the absolute value makes the direction in which a normal points
    // irrelevant.
    float shade = ambient;
    for (int i = 0; i < 3; ++i)
      shade += frac[i] * std::fabs(N.x * L[i].x + N.y * L[i].y + N.z * L[i].z);
    d.shade = shade;
    // Level 0 is the brightest. With q = 20 a shade of 0.5 gives level 10 and 1.0 gives 0, while
    // 0.01 gives 20 and is limited to 19. Shades above 1 would turn negative.
    int level = q - int(shade * float(q));
    if (level < 0)
      level = 0;
    if (level > q - 1)
      level = q - 1;
    d.indx = short(int(p->color_base) + level);
    // The farthest point chooses the bucket: min_z = 0.5 gives 1.5 / 0.2, bucket 7. A polygon
    // lying at z = 1 would get 10 and goes into the last bucket.
    int b = int((d.min_z + 1) / bucket_width);
    if (b < 0)
      b = 0;
    if (b > n_buckets - 1)
      b = n_buckets - 1;
    TdgBucketRec &bk = R.buckets[b];
    grow(bk.bucket, bk.num_alloc, bk.num_used + 1, 50);
    bk.bucket[bk.num_used++] = R.n_descr;
    ++R.n_descr;
  }
  auto t1 = clock_type::now();
  R.times.transform += std::chrono::duration<double>(t1 - t0).count();

  Display *dpy = tdg_display(ctx);
  // Buckets run from far to near, so nearer polygons cover farther ones.
  for (auto &bk : R.buckets) {
    auto s0 = clock_type::now();
    if (bk.num_used > 1)
      sort_bucket(bk.bucket, bk.num_used);
    auto s1 = clock_type::now();
    R.times.sort += std::chrono::duration<double>(s1 - s0).count();
    for (unsigned k = 0; k < bk.num_used; ++k) {
      const TdgPolyDescr &d = R.descr[bk.bucket[k]];
      grow(R.points, R.room_points, d.num_vert, 256);
      for (unsigned i = 0; i < d.num_vert; ++i) {
        R.points[i].x = short(R.verts[d.vert_ptr + i].x);
        R.points[i].y = short(R.verts[d.vert_ptr + i].y);
      }
      if (hardcopy_mode) {
        // A colour copy gets the lit shade computed above, any other the shade stored with the
        // polygon.
        TdgHCPolygon(int(d.num_vert), R.points, tdg_hardcopy_in_color() ? d.shade : d.hc_shade,
                     d.color_tdg);
      } else if (dpy) {
        set_poly_colour(ctx, dpy, d.indx, q);
        XFillPolygon(dpy, ctx->drawable, ctx->poly_gc, R.points, int(d.num_vert), Complex,
                     CoordModeOrigin);
      }
    }
    R.times.fill += since(s1);
  }
}

void
TdgXRequestTraversal(TdgCtxPtr ctx)
{
  if (!ctx)
    return;
  ++R.traversals;
  TdgResourcePtr res = _TdgGetResources();
  R.aspect = ctx->height > 0 ? float(ctx->width) / float(ctx->height) : 1.0f;
  int hardcopy = tdg_hardcopy_mode();
  // When the hard copy cannot be started the traversal ends here, before TdgHardCopyOff.
  if (hardcopy && !TdgHardCopyOn(ctx))
    return;
  Display *dpy = tdg_display(ctx);
  // A hard copy draws nothing, so the picture on the screen stays as it is.
  if (dpy && ctx->drawable && !hardcopy) {
    if (ctx->pixmap)
      XFillRectangle(dpy, ctx->pixmap, ctx->pixmap_gc, 0, 0, unsigned(ctx->width),
                     unsigned(ctx->height));
    else if (XtIsRealized(ctx->widget))
      XClearWindow(dpy, XtWindow(ctx->widget));
  }
  // The polygon lists describe this traversal only: a picture without polygons leaves none of
  // an earlier one (of this window or another) for the area subdivision to paint.
  reset_lists();
  // The structure list alternates vector and polygon references. This loop starts at the second
  // node and steps by two to visit the polygon references, so every insertion must keep the pairs
  // together.
  if (ctx->poly_on_off && ctx->struct_head)
    for (TdgXStructNode *n = ctx->struct_head->next; n; n = n->next ? n->next->next : nullptr) {
      auto *ref = reinterpret_cast<TdgXStructRef *>(n);
      if (ref->on)
        _TdgRenderPoly(ctx, reinterpret_cast<TdgXStructPoly *>(ref->structure), res, hardcopy);
    }
  // Starts at the head and visits the vector references. It has to run after the polygons so that
  // the lines stay on top.
  if (ctx->vect_on_off)
    for (TdgXStructNode *n = ctx->struct_head; n; n = n->next ? n->next->next : nullptr) {
      auto *ref = reinterpret_cast<TdgXStructRef *>(n);
      if (ref->on)
        _TdgRenderVect(ctx, reinterpret_cast<TdgXStructVect *>(ref->structure), res, hardcopy);
    }
  if (dpy && ctx->pixmap && XtIsRealized(ctx->widget) && !hardcopy)
    XCopyArea(dpy, ctx->pixmap, XtWindow(ctx->widget), DefaultGC(dpy, 0), 0, 0,
              unsigned(ctx->width), unsigned(ctx->height), 0, 0);
  if (hardcopy)
    TdgHardCopyOff(ctx);
}

void
TdgXFlush(TdgCtxPtr ctx)
{
  Display *dpy = tdg_display(ctx);
  if (dpy)
    XFlush(dpy);
}

// The arrays remain the renderer's property. A later traversal may overwrite or move them, so
// callers should not keep the pointers.
void
tdg_render_lists(TdgPolyDescr **descr, TdgScreenVert **verts, int *n_poly)
{
  *descr = R.descr;
  *verts = R.verts;
  *n_poly = int(R.n_descr);
}

long
tdg_traversal_count()
{
  return R.traversals;
}

TdgRenderTimes *
tdg_render_times()
{
  return &R.times;
}

// The ids are dropped without XFreePixmap because the server releases them with the connection.
// Zero makes TdgRenderInitialize create new ones.
void
tdg_render_forget_pixmaps()
{
  for (Pixmap &p : R.stipples)
    p = 0;
}
