// The "SplCrv" class: the interpolating cubic B-spline curve, its control net, evaluation,
// length, tangent and frames, report, display, duplication and records.
#include "Gobj/SplCrv.h"

#include "Gobj/Point.h"
#include "Gobj/SplPatch.h"

#include "Gobj/gobj_int.h"
#include "Gobj/zar_xdr.h"

#include "Odcp/odc_object.h"
#include "Spl/spl_defs.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>

namespace {

// Views the instance behind a handle as this class's record. ArcCrvRec begins with the same core,
// gobj and crv parts in the same order, so the view fits an arc's record too; reordering or
// inserting parts in one struct alone would break that.
SplCrvRec &
rec_of(OdcObject obj)
{
  return *static_cast<SplCrvRec *>(OdcObjectInstance(obj));
}

float (*net_of(SplCrvRec &r))[3]
{
  return reinterpret_cast<float(*)[3]>(r.gobj.coords);
}

// The point at u in 0..1. The evaluators count in segments, so u is scaled first: with 5
// interpolation points num_segs is 4, and u = 0.5 becomes s = 2, the third point. u is not clamped
// here.
GeoCoord
at(SplCrvRec &r, float u)
{
  Spl_bdy_cond bc = FREE_END_NET;
  float s = u * static_cast<float>(r.crv.num_segs);
  GeoCoord p{0.0f, 0.0f, 0.0f};
  spl_evl_crv(&bc, &s, r.crv.u, net_of(r), &r.crv.extnd_segs, &p.x);
  return p;
}

// First and second derivatives at u, with the same scaling as at(). They are taken by the segment
// parameter s, not by u; the callers use only directions, which that positive factor does not
// change.
void
derivs(SplCrvRec &r, float u, GeoCoord *d1, GeoCoord *d2)
{
  Spl_bdy_cond bc = FREE_END_NET;
  float s = u * static_cast<float>(r.crv.num_segs);
  GeoCoord p{0.0f, 0.0f, 0.0f};
  *d1 = *d2 = p;
  spl_evl_crv_der(&bc, &s, r.crv.u, net_of(r), &r.crv.extnd_segs, &p.x, &d1->x, &d2->x);
}

// The normalised part of d2 at right angles to d1.
GeoCoord
normal_of(const GeoCoord &d1, const GeoCoord &d2)
{
  // Takes away the part of d2 that lies along d1: d1 = (2, 0, 0) and d2 = (3, 4, 0) give k = 6 / 4
  // = 1.5 and n = (0, 4, 0), normalised to (0, 1, 0). d1 must not be zero, as its squared length
  // is the divisor.
  const float k = GeoDotProd(&d1, &d2) / GeoDotProd(&d1, &d1);
  GeoCoord n{d2.x - k * d1.x, d2.y - k * d1.y, d2.z - k * d1.z};
  GeoVecNormalize(&n, &n);
  return n;
}

// Knots and net through the given points (num_segs + 1 of them).
void
build_net(SplCrvRec &r, GeoCoord *pts)
{
  // The routine is given the segment count, not the point count, so num_segs must be set, and u
  // and the net allocated, before this is called. Both arrays are overwritten.
  int np = r.crv.num_segs;
  spl_get_crv_net(&np, reinterpret_cast<float(*)[3]>(pts), r.crv.u, net_of(r));
}

// Respaces the curve so that equal steps of u cover roughly equal lengths. It measures the present
// curve, picks num_segs + 1 points at equal shares of its length and rebuilds knots and net
// through them. coord_list is not touched, so afterwards it still holds the points given earlier,
// not the ones the net was built from.
void
uniform_param(SplCrvRec &r)
{
  constexpr int kChords = 9999;
  const int ns = r.crv.num_segs;
  double total = 0.0;
  GeoCoord prev = at(r, 0.0f);
  for (int i = 1; i <= kChords; ++i) {
    const GeoCoord p = at(r, static_cast<float>(i) / kChords);
    total += GeoDist(&prev, &p);
    prev = p;
  }
  // The new points go to a separate array because at() reads the net that build_net replaces; the
  // old curve has to stay whole until the last sample is taken.
  auto *pts = static_cast<GeoCoord *>(utl_calloc(size_t(ns) + 1, sizeof(GeoCoord)));
  pts[0] = at(r, 0.0f);
  pts[ns] = at(r, 1.0f);
  double acc = 0.0;
  int k = 1;
  prev = pts[0];
  // Walks the same chords again and takes the first sample at or past each target. With total 8
  // and ns 4 the targets are 2, 4 and 6; the two ends are already set, so k runs over 1..ns - 1
  // only.
  for (int i = 1; i <= kChords && k < ns; ++i) {
    const float s = static_cast<float>(i) / kChords;
    const GeoCoord p = at(r, s);
    acc += GeoDist(&prev, &p);
    prev = p;
    if (acc >= k * total / ns)
      pts[k++] = p;
  }
  // Rounding can leave the last target unreached by a hair: the end point stands in.
  for (; k < ns; ++k)
    pts[k] = pts[ns];
  build_net(r, pts);
  utl_free(pts);
}

// Fills a new curve's own part through n points.
void
fill(SplCrvRec &r, int n, const GeoCoord *pts)
{
  // Sizes follow from n: 5 points give 4 segments, a net of 6 and 9 knots. The counts and the knot
  // array must be in place before build_net, and the net before at() can supply the centroid,
  // which is the point at u = 0.5 and not an average of the points.
  r.crv.num_coord = n;
  r.crv.coord_list = static_cast<GeoCoordList>(utl_calloc(size_t(n), sizeof(GeoCoord)));
  std::memcpy(r.crv.coord_list, pts, size_t(n) * sizeof(GeoCoord));
  r.crv.num_segs = n - 1;
  r.crv.extnd_segs = n + 1;
  r.crv.u = static_cast<float *>(utl_calloc(size_t(n) + 4, sizeof(float)));
  build_net(r, r.crv.coord_list);
  r.crv.centroid = at(r, 0.5f);
  r.crv.added_to_oct_tree = 0;
}

// Shared by both factory messages. Fewer than two points or a null array answers 0 before anything
// is allocated. The superclass is asked for n + 2 coordinates, which leaves room in the net for
// the phantom end points.
OdcObject
make(OdcObject factory, int n, const GeoCoord *pts, const char *name)
{
  if (n < 2 || !pts)
    return 0;
  const OdcObject obj =
      OdcSendSuper(factory, &SplCrvFactoryRec, "new", n + 2, 0, OdcPtrToArg(name), 0, 0);
  if (obj)
    fill(rec_of(obj), n, pts);
  return obj;
}

OdcReturnVal
sc_new(ODC_METHOD_PARAMS)
{
  return make(self, static_cast<int>(a1), gobj_arg<const GeoCoord>(a2), gobj_arg<const char>(a3));
}

// Rebuilds the curve from the recorded interpolation points; knots and net are computed anew. A
// recorded centroid replaces the computed one unless gobj_is_origin holds for it, in which case
// the point at u = 0.5 stays.
OdcReturnVal
sc_xdr_read(ODC_METHOD_PARAMS)
{
  const auto *ct = gobj_arg<const ZarCurveClass>(a1);
  const OdcObject obj = make(self, ct->num_coord, ct->coords, ct->name);
  if (obj && !gobj_is_origin(ct->centroid))
    rec_of(obj).crv.centroid = ct->centroid;
  return obj;
}

// Moves the two end points and keeps the interior interpolation points as they are. The net has to
// be rebuilt before uniform_param, which samples the curve through it.
OdcReturnVal
sc_re_new(ODC_METHOD_PARAMS)
{
  SplCrvRec &r = rec_of(self);
  r.crv.coord_list[0] = *gobj_arg<const GeoCoord>(a1);
  r.crv.coord_list[r.crv.num_coord - 1] = *gobj_arg<const GeoCoord>(a2);
  build_net(r, r.crv.coord_list);
  uniform_param(r);
  return self;
}

OdcReturnVal
sc_get_num_segments(ODC_METHOD_PARAMS)
{
  return static_cast<OdcReturnVal>(rec_of(self).crv.num_segs);
}

OdcReturnVal
sc_evaluate(ODC_METHOD_PARAMS)
{
  *gobj_arg<GeoCoord>(a2) = at(rec_of(self), *gobj_arg<const float>(a1));
  return self;
}

// Adds up 100 chords between samples equally spaced in u, so apart from rounding the answer is at
// most the true arc length and falls short of it where the curve bends strongly.
OdcReturnVal
sc_length(ODC_METHOD_PARAMS)
{
  SplCrvRec &r = rec_of(self);
  float len = 0.0f;
  GeoCoord prev = at(r, 0.0f);
  for (int i = 1; i <= 100; ++i) {
    const GeoCoord p = at(r, static_cast<float>(i) / 100.0f);
    len += GeoDist(&prev, &p);
    prev = p;
  }
  *gobj_arg<float>(a1) = len;
  return self;
}

OdcReturnVal
sc_tangent(ODC_METHOD_PARAMS)
{
  GeoCoord d1, d2;
  derivs(rec_of(self), *gobj_arg<const float>(a1), &d1, &d2);
  GeoVecNormalize(&d1, gobj_arg<GeoCoord>(a2));
  return self;
}

OdcReturnVal
sc_normal(ODC_METHOD_PARAMS)
{
  GeoCoord d1, d2;
  derivs(rec_of(self), *gobj_arg<const float>(a1), &d1, &d2);
  *gobj_arg<GeoCoord>(a2) = normal_of(d1, d2);
  return self;
}

// Derivatives of the net taken as a reflected-end net without its first phantom point.
OdcReturnVal
sc_norm_triad(ODC_METHOD_PARAMS)
{
  SplCrvRec &r = rec_of(self);
  Spl_bdy_cond bc = PSEUDO_END_NET;
  float s = *gobj_arg<const float>(a1) * static_cast<float>(r.crv.num_segs);
  // The count passed is num_segs, not extnd_segs, to match the knots and net that start further in
  // on the next lines.
  int n = r.crv.num_segs;
  GeoCoord p{0, 0, 0}, d1{0, 0, 0}, d2{0, 0, 0};
  spl_evl_crv_der(&bc, &s, r.crv.u + 2, net_of(r) + 1, &n, &p.x, &d1.x, &d2.x);
  auto *t = gobj_arg<GeoCoord>(a2);
  auto *nn = gobj_arg<GeoCoord>(a3);
  GeoVecNormalize(&d1, t);
  *nn = normal_of(d1, d2);
  // The binormal is computed from the caller's own tangent and normal, so both must be written
  // first and the output pointers must not overlap.
  GeoCrossProd(t, nn, gobj_arg<GeoCoord>(a4));
  return self;
}

OdcReturnVal
sc_report(ODC_METHOD_PARAMS)
{
  const int ns = rec_of(self).crv.num_segs;
  std::printf("CURVE\t%d\n", ns);
  for (int i = 0; i <= ns; ++i) {
    float u = static_cast<float>(i) / static_cast<float>(ns);
    GeoCoord p;
    // Sent as a message rather than calling at(), so a subclass with its own "evaluate" is
    // reported through that.
    OdcSendMsg(self, "evaluate", OdcPtrToArg(&u), OdcPtrToArg(&p), 0, 0, 0, 0);
    gobj_put_point(stdout, "%16.9g %16.9g %16.9g\n", p);
  }
  return self;
}

OdcReturnVal
sc_get_par_at_point(ODC_METHOD_PARAMS)
{
  SplCrvRec &r = rec_of(self);
  // A borrowed view of this curve's knots and net for the closest-point search; nothing is copied
  // into it. The parameter found counts in segments and is divided by num_segs below: 3 on a curve
  // of 4 segments answers 0.75.
  Spl_crv crv{FREE_END_NET, r.crv.extnd_segs, r.crv.u, r.gobj.coords, 0.1f};
  GeoCoord pt = *gobj_arg<const GeoCoord>(a1), clst, tang;
  GeoPointPar par = 0.0f;
  spl_clst_pt_crv(&crv, &pt, &clst, &par, &tang);
  *gobj_arg<float>(a2) = par / static_cast<float>(r.crv.num_segs);
  return 1;
}

// The polyline of 4 num_segs points over 0..1 that "display" and "hitTest" use.
GeoCoord *
polyline(SplCrvRec &r, int *count)
{
  // At least one segment means at least 4 points, so n - 1 is never zero. Dividing by n - 1 puts
  // the last point exactly at u = 1: a curve of one segment is sampled at 0, 1/3, 2/3 and 1. The
  // caller frees the array.
  const int n = 4 * r.crv.num_segs;
  auto *pts = static_cast<GeoCoord *>(utl_calloc(size_t(n), sizeof(GeoCoord)));
  for (int i = 0; i < n; ++i)
    pts[i] = at(r, static_cast<float>(i) / static_cast<float>(n - 1));
  *count = n;
  return pts;
}

OdcReturnVal
sc_display(ODC_METHOD_PARAMS)
{
  int n = 0;
  GeoCoord *pts = polyline(rec_of(self), &n);
  OdcSendMsg(static_cast<OdcObject>(a1), "addVectors", 1, n, OdcPtrToArg(pts), 0, 0, 0);
  utl_free(pts);
  return self;
}

OdcReturnVal
sc_duplicate(ODC_METHOD_PARAMS)
{
  const OdcObject copy = OdcSendSuper(self, &SplCrvClassRec, "duplicate", a1, 0, 0, 0, 0);
  if (!copy)
    return 0;
  const SplCrvRec &r = rec_of(self);
  SplCrvRec &c = rec_of(copy);
  // The assignment also copies the two array pointers, so for a moment both curves refer to the
  // same memory. Both must be replaced by fresh copies, as below, or each curve's "free" would
  // release the other's arrays. A new owned pointer in SplCrvPart needs the same treatment.
  c.crv = r.crv;
  c.crv.coord_list =
      static_cast<GeoCoordList>(utl_calloc(size_t(r.crv.num_coord), sizeof(GeoCoord)));
  std::memcpy(c.crv.coord_list, r.crv.coord_list, size_t(r.crv.num_coord) * sizeof(GeoCoord));
  // num_segs + 5 equals num_coord + 4, the size fill() allocates.
  c.crv.u = static_cast<float *>(utl_calloc(size_t(r.crv.num_segs) + 5, sizeof(float)));
  std::memcpy(c.crv.u, r.crv.u, (size_t(r.crv.num_segs) + 5) * sizeof(float));
  // The flag describes the original object only; the copy starts as not entered, whatever was
  // copied.
  c.crv.added_to_oct_tree = 0;
  return copy;
}

// Sweeps the curve, as section, along a path: at every station of the path a copy is moved
// from its point at *u to the path point and turned so that tangent x normal follows the path
// tangent; the copies' points make the rows of a spline patch. A tangent and normal that are
// not at right angles make nothing: the diagnostic goes out by the echo rule and the answer is
// the curve, as the object layer's "error" would end the program.
OdcReturnVal
sc_sweep_along_curve(ODC_METHOD_PARAMS)
{
  const float u = *gobj_arg<const float>(a1);
  const auto *tangent = gobj_arg<const GeoCoord>(a2);
  const auto *normal = gobj_arg<const GeoCoord>(a3);
  const auto path = static_cast<OdcObject>(a4);
  if (std::fabs(GeoDotProd(normal, tangent)) > 0.0001f) {
    utl_echo_printf("SplCrv:sweepAlongCurve: specified normal and tangent vectors are not "
                    "perpendicular\n");
    return self;
  }
  GeoCoord b;
  // The direction in the section that is to line up with the path's tangent at each station.
  GeoCrossProd(tangent, normal, &b);
  const int nn = rec_of(self).crv.num_segs;
  const int nm = static_cast<int>(OdcSendMsg(path, "getNumSegments", 0, 0, 0, 0, 0, 0));
  // Without a segment there are no stations, and s below would divide by zero; the answer is again
  // the curve itself, so a caller must tell it from a new patch.
  if (nm < 1)
    return self;
  const GeoCoord p = at(rec_of(self), u);
  float tol = 0.0f;
  OdcSendMsg(self, "tolerance", OdcPtrToArg(&tol), 0, 0, 0, 0, 0);
  auto *grid =
      static_cast<GeoCoord *>(utl_calloc(size_t(nn + 1) * size_t(nm + 1), sizeof(GeoCoord)));
  for (int i = 0; i <= nm; ++i) {
    float s = static_cast<float>(i) / static_cast<float>(nm);
    const GeoCoord a = gobj_curve_at(path, s);
    GeoCoord d{0.0f, 0.0f, 0.0f};
    OdcSendMsg(path, "tangent", OdcPtrToArg(&s), OdcPtrToArg(&d), 0, 0, 0, 0);
    const auto copy = static_cast<OdcObject>(
        OdcSendMsg(self, "duplicate", OdcPtrToArg("sweep_section"), 0, 0, 0, 0, 0));
    GeoCoord shift;
    GeoDiffVec(&a, &p, &shift);
    OdcSendMsg(copy, "translate", OdcPtrToArg(&shift), 0, 0, 0, 0, 0);
    GeoCoord axis;
    GeoCrossProd(&b, &d, &axis);
    // A cross product this short means b and d are parallel and give no usable axis, so the copy
    // is only moved. Otherwise b = (0, 0, 1) and d = (1, 0, 0), say, give the axis (0, 1, 0) and
    // an angle of acos(0), a quarter turn.
    if (GeoVecLen(&axis) > tol) {
      // The axis passes through the path point, where the section's point at u has just been
      // placed, so the turn leaves that point on the path.
      const GeoCoord tip{a.x + axis.x, a.y + axis.y, a.z + axis.z};
      const auto line = static_cast<OdcObject>(OdcSendFactoryMsg(
          LineClass, "new", OdcPtrToArg(&a), OdcPtrToArg(&tip), OdcPtrToArg("sweep_axis"), 0, 0));
      // Rounding can push the dot product of two unit vectors slightly beyond 1, where acos would
      // give NaN.
      float angle = std::acos(std::clamp(GeoDotProd(&b, &d), -1.0f, 1.0f));
      OdcSendMsg(copy, "rotateAxis", static_cast<OdcArg>(line), OdcPtrToArg(&angle), 0, 0, 0, 0);
      OdcSendMsg(line, "free", 0, 0, 0, 0, 0, 0);
    }
    // One row of nn + 1 points for each station, stored row after row: with nn = 4, station 2 and
    // j = 1 land in entry 11. The samples come from the moved copy, so they are taken before it is
    // freed.
    for (int j = 0; j <= nn; ++j)
      grid[i * (nn + 1) + j] = at(rec_of(copy), static_cast<float>(j) / static_cast<float>(nn));
    OdcSendMsg(copy, "free", 0, 0, 0, 0, 0, 0);
  }
  const OdcReturnVal patch = OdcSendFactoryMsg(SplPatchClass, "new", nn + 1, nm + 1,
                                               OdcPtrToArg(grid), OdcPtrToArg("sweep"), 0);
  utl_free(grid);
  return patch;
}

// The superclass handles the inherited coordinates; the interpolation points and the centroid
// belong to this class and are shifted here. A spline moves with its net, so the knots stay valid
// and no rebuild is needed.
OdcReturnVal
sc_translate(ODC_METHOD_PARAMS)
{
  SplCrvRec &r = rec_of(self);
  const auto *t = gobj_arg<const GeoCoord>(a1);
  OdcSendSuper(self, &SplCrvClassRec, "translate", a1, 0, 0, 0, 0);
  for (int i = 0; i < r.crv.num_coord; ++i)
    GeoSumVec(&r.crv.coord_list[i], t, &r.crv.coord_list[i]);
  GeoSumVec(&r.crv.centroid, t, &r.crv.centroid);
  return self;
}

// Turns the net, the interpolation points and the centroid in one call without going to the
// superclass. All three must move together, or a later build_net from coord_list would put the
// curve back in its old place.
OdcReturnVal
sc_rotate_axis(ODC_METHOD_PARAMS)
{
  SplCrvRec &r = rec_of(self);
  gobj_rotate_sets(static_cast<OdcObject>(a1), *gobj_arg<const float>(a2),
                   {{r.gobj.coords, r.gobj.num_c},
                    {r.crv.coord_list, size_t(r.crv.num_coord)},
                    {&r.crv.centroid, 1}});
  return self;
}

OdcReturnVal
sc_mirror(ODC_METHOD_PARAMS)
{
  SplCrvRec &r = rec_of(self);
  gobj_mirror_sets(static_cast<int>(a1), *gobj_arg<const float>(a2), gobj_arg<int>(a3),
                   {{r.gobj.coords, r.gobj.num_c},
                    {r.crv.coord_list, size_t(r.crv.num_coord)},
                    {&r.crv.centroid, 1}});
  return self;
}

OdcReturnVal
sc_script(ODC_METHOD_PARAMS)
{
  FILE *fd = gobj_arg<FILE>(a1);
  SplCrvRec &r = rec_of(self);
  const int ns = r.crv.num_segs;
  std::fprintf(fd, "define curve %s = {\n", gobj_name_or_empty(r.gobj));
  for (int i = 0; i <= ns; ++i) {
    gobj_put_point(fd, "\t{ %16.9g %16.9g %16.9g }",
                   at(r, static_cast<float>(i) / static_cast<float>(ns)));
    // The last point is followed by the closing brace instead of a plain line end. The superclass
    // then adds its own text after the brace, and the final newline ends the definition.
    std::fputs(i < ns ? "\n" : "\n\t}", fd);
  }
  OdcSendSuper(self, &SplCrvClassRec, "script", a1, 0, 0, 0, 0);
  std::fputs("\n", fd);
  return self;
}

OdcReturnVal
sc_hit_test(ODC_METHOD_PARAMS)
{
  int n = 0;
  GeoCoord *pts = polyline(rec_of(self), &n);
  int hit = 0;
  // Stops at the first segment that is hit, so later segments are not tried even if they pass
  // closer.
  for (int i = 0; i + 1 < n && !hit; ++i)
    hit = gobj_hit_segment(gobj_arg<const GeoPickRec>(a1), pts[i], pts[i + 1], gobj_arg<float>(a2));
  utl_free(pts);
  return static_cast<OdcReturnVal>(hit);
}

OdcReturnVal
sc_hit_centroid(ODC_METHOD_PARAMS)
{
  return static_cast<OdcReturnVal>(gobj_hit_point(
      gobj_arg<const GeoPickRec>(a1), rec_of(self).crv.centroid, 4.0f, gobj_arg<float>(a2)));
}

// With a non-zero a2 only the centroid decides. Otherwise both end points must be in the box; the
// curve between them is not looked at and may leave it.
OdcReturnVal
sc_hit_box(ODC_METHOD_PARAMS)
{
  SplCrvRec &r = rec_of(self);
  const auto *eqns = gobj_arg<const float[4]>(a1);
  if (a2 != 0)
    return gobj_in_box(eqns, r.crv.centroid) ? 1 : 0;
  return gobj_in_box(eqns, at(r, 0.0f)) && gobj_in_box(eqns, at(r, 1.0f)) ? 1 : 0;
}

// Distance with the differences taken in double, so that close distances can still be told apart
// in sc_find_parameter.
double
dist_d(const GeoCoord &p, const GeoCoord &q)
{
  const double dx = double(p.x) - q.x, dy = double(p.y) - q.y, dz = double(p.z) - q.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Narrows 0..1 by halving, each time keeping the half next to the end that is nearer to the point;
// on a tie the upper half stays. It compares distances at the ends of the interval and does not
// search for a minimum along the curve. The answer is the last midpoint, so it is never exactly 0
// or 1.
OdcReturnVal
sc_find_parameter(ODC_METHOD_PARAMS)
{
  SplCrvRec &r = rec_of(self);
  const GeoCoord pt = *gobj_arg<const GeoCoord>(a1);
  float us = 0.0f, ue = 1.0f, um = 0.5f;
  double ds = dist_d(pt, at(r, us)), de = dist_d(pt, at(r, ue));
  // The width after 13 halvings is about 0.00012 and after 14 about 0.00006, so the loop makes 14
  // passes.
  while (std::fabs(us - ue) > 0.0001f) {
    um = 0.5f * (us + ue);
    const double dm = dist_d(pt, at(r, um));
    if (de <= ds) {
      us = um;
      ds = dm;
    } else {
      ue = um;
      de = dm;
    }
  }
  *gobj_arg<float>(a2) = um;
  return 1;
}

OdcReturnVal
sc_uniform_param(ODC_METHOD_PARAMS)
{
  uniform_param(rec_of(self));
  return self;
}

bool
near_all(const GeoCoord &p, const GeoCoord &q, float tol)
{
  return std::fabs(p.x - q.x) <= tol && std::fabs(p.y - q.y) <= tol && std::fabs(p.z - q.z) <= tol;
}

OdcReturnVal
sc_fine_tune_geometry(ODC_METHOD_PARAMS)
{
  SplCrvRec &r = rec_of(self);
  const GeoCoord coord = *gobj_arg<const GeoCoord>(a1);
  // The small addition lets a tolerance of zero still match coordinates that differ only by
  // rounding.
  const float toler = *gobj_arg<const float>(a2) + 1e-6f;
  // Only the end points can snap to the given coordinate, and the first is tried before the last:
  // when both lie within tolerance, as on a closed curve, only the first changes. Net and spacing
  // are rebuilt even if neither matched.
  GeoCoord &first = r.crv.coord_list[0], &last = r.crv.coord_list[r.crv.num_coord - 1];
  if (near_all(first, coord, toler))
    first = coord;
  else if (near_all(last, coord, toler))
    last = coord;
  build_net(r, r.crv.coord_list);
  uniform_param(r);
  return self;
}

OdcReturnVal
sc_xdr_write(ODC_METHOD_PARAMS)
{
  auto *ct = gobj_arg<ZarCurveClass>(a1);
  const SplCrvRec &r = rec_of(self);
  gobj_copy_record_name(ct->name, r.gobj.name);
  ct->curve_type = 1;
  ct->num_coord = r.crv.num_coord;
  // The record gets its own array, which this method does not free. It holds the interpolation
  // points, not the net, because "xDR_Read" builds the net from them again.
  ct->coords = static_cast<GeoCoord *>(utl_calloc(size_t(r.crv.num_coord), sizeof(GeoCoord)));
  std::memcpy(ct->coords, r.crv.coord_list, size_t(r.crv.num_coord) * sizeof(GeoCoord));
  ct->group = static_cast<int>(a2);
  ct->centroid = r.crv.centroid;
  return self;
}

OdcReturnVal
sc_free(ODC_METHOD_PARAMS)
{
  // The arrays go before the superclass's "free", after which the record must not be touched. The
  // pointers and the count are cleared so that nothing refers to released memory meanwhile.
  SplCrvRec &r = rec_of(self);
  if (r.crv.u)
    utl_free(r.crv.u);
  if (r.crv.num_coord && r.crv.coord_list)
    utl_free(r.crv.coord_list);
  r.crv.u = nullptr;
  r.crv.coord_list = nullptr;
  r.crv.num_coord = 0;
  return OdcSendSuper(self, &SplCrvClassRec, "free", 0, 0, 0, 0, 0);
}

const OdcSelEntry sc_sels[] = {
    {"reNew", sc_re_new},
    {"getNumSegments", sc_get_num_segments},
    {"isInOctTree", gobj_is_in_oct_tree},
    {"setInOctTree", gobj_set_in_oct_tree},
    {"clearInOctTree", gobj_clear_in_oct_tree},
    {"getCentroid", gobj_get_centroid},
    {"evaluate", sc_evaluate},
    {"length", sc_length},
    {"tangent", sc_tangent},
    {"normal", sc_normal},
    {"normTriad", sc_norm_triad},
    {"sweepAlongCurve", sc_sweep_along_curve},
    {"report", sc_report},
    {"getParAtPoint", sc_get_par_at_point},
    {"display", sc_display},
    {"duplicate", sc_duplicate},
    {"translate", sc_translate},
    {"rotateAxis", sc_rotate_axis},
    {"mirror", sc_mirror},
    {"script", sc_script},
    {"hitTest", sc_hit_test},
    {"hitCentroid", sc_hit_centroid},
    {"hitBox", sc_hit_box},
    {"findParameter", sc_find_parameter},
    {"uniformParam", sc_uniform_param},
    {"fineTuneGeometry", sc_fine_tune_geometry},
    {"xDR_Write", sc_xdr_write},
    {"free", sc_free},
};

// Item offsets count from the start of the whole record, hence the part's own offset plus the
// field's offset inside the part.
constexpr int kPart = static_cast<int>(offsetof(SplCrvRec, crv));
const OdcInstItem sc_items[] = {
    {"num_coord", kPart + static_cast<int>(offsetof(SplCrvPart, num_coord))},
    {"coord_list", kPart + static_cast<int>(offsetof(SplCrvPart, coord_list))},
    {"u", kPart + static_cast<int>(offsetof(SplCrvPart, u))},
    {"num_segs", kPart + static_cast<int>(offsetof(SplCrvPart, num_segs))},
    {"extnd_segs", kPart + static_cast<int>(offsetof(SplCrvPart, extnd_segs))},
    {"centroid", kPart + static_cast<int>(offsetof(SplCrvPart, centroid))},
    {"added_to_oct_tree", kPart + static_cast<int>(offsetof(SplCrvPart, added_to_oct_tree))},
};

const OdcSelEntry sc_factory_sels[] = {{"new", sc_new}, {"xDR_Read", sc_xdr_read}};

} // namespace

ODC_DEFINE_CLASS(SplCrv,
                 "SplCrv",
                 GeoObject,
                 sizeof(SplCrvRec),
                 sc_sels,
                 std::size(sc_sels),
                 sc_items,
                 std::size(sc_items),
                 sc_factory_sels,
                 std::size(sc_factory_sels));

void
RotateAboutAxis(const GeoCoord *pt_in,
                const GeoCoord *center,
                const GeoCoord *axis,
                float amount,
                GeoCoord *pt_out)
{
  const float c = std::cos(amount), s = std::sin(amount), t = 1.0f - c;
  const float x = axis->x, y = axis->y, z = axis->z;
  // Rotation matrix for a unit axis; another length would distort the point as well as turn it.
  // For the axis (0, 0, 1) and a quarter turn c = 0 and s = 1, the rows are (0, -1, 0), (1, 0, 0),
  // (0, 0, 1), and (1, 0, 0) about the origin goes to (0, 1, 0).
  const float m[3][3] = {{x * x + (1 - x * x) * c, x * y * t - z * s, x * z * t + y * s},
                         {x * y * t + z * s, y * y + (1 - y * y) * c, y * z * t - x * s},
                         {x * z * t - y * s, y * z * t + x * s, z * z + (1 - z * z) * c}};
  const float px = pt_in->x - center->x, py = pt_in->y - center->y, pz = pt_in->z - center->z;
  const GeoCoord out{center->x + m[0][0] * px + m[0][1] * py + m[0][2] * pz,
                     center->y + m[1][0] * px + m[1][1] * py + m[1][2] * pz,
                     center->z + m[2][0] * px + m[2][1] * py + m[2][2] * pz};
  *pt_out = out;
}
