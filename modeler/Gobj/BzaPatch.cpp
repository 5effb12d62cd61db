// The "BzaPatch" class: the three-sided cubic Bezier patch through ten points, its evaluation and
// normal, extra points, bounding curves, moves, mirror, hit tests and records.
#include "Gobj/BzaPatch.h"

#include "Gobj/PlnPatch.h"
#include "Gobj/gobj_int.h"
#include "Gobj/zar_xdr.h"

#include "Odcp/odc_object.h"
#include "Spl/spl_defs.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// Builds a cubic triangular Bezier patch from ten points it has to pass through, and answers the
// modeler's messages about it. Two arrays carry the shape: the control net in the GeoObject
// coordinates, which eval works from, and the ten given points in coord_list, which are what the
// script and the record save. make derives the net from the points, so the two must stay in step:
// moves and reversal change both together. For crossings, bp_intersect hands out chord_test, which
// judges one chord, and refine, which leads to the bisection in BzaIntersectRec.
constexpr int kNumPts = 10;
// One float step below the float nearest to 1/3, and the float nearest to 2/3.
constexpr float kThird = 0.333333313f;
// Together with kThird this adds up to exactly 1, so the edge point (kThird, kTwoThirds) keeps to
// u + v <= 1. With the float nearest to 1/3 the exact sum would be 1 + 2^-25, just outside the
// triangle.
constexpr float kTwoThirds = 0.666666687f;

struct ParPt {
  float u, v;
};
// Indexed by point number, in the same order as coord_list, the control net and kReversed; a
// change of order here has to be made in all of them. Entry 6, for example, is (1/3, 2/3), where w
// = 1 - u - v is 0.
constexpr ParPt cpts[kNumPts] = {{0.0f, 0.0f},         {0.0f, kThird},     {0.0f, kTwoThirds},
                                 {0.0f, 1.0f},         {kThird, 0.0f},     {kThird, kThird},
                                 {kThird, kTwoThirds}, {kTwoThirds, 0.0f}, {kTwoThirds, kThird},
                                 {1.0f, 0.0f}};
// Sample places drawn in slightly from the corners, for the wire outline and the normals. Each has
// one of u, v, w at 0.9 and the other two at 0.05, so an outline does not coincide with that of a
// neighbouring patch.
constexpr ParPt dpts[3] = {{0.05f, 0.05f}, {0.9f, 0.05f}, {0.05f, 0.9f}};
// Point numbers after v and w change places: (u, v) goes to (u, 1 - u - v). Point 4 at (1/3, 0)
// thus becomes 6 at (1/3, 2/3), while 5 and 9 stay. The table is its own inverse, so it serves for
// moving points and for renumbering them alike.
constexpr int kReversed[kNumPts] = {3, 2, 1, 0, 6, 5, 4, 8, 7, 9};

BzaPatchRec &
rec_of(OdcObject obj)
{
  return *static_cast<BzaPatchRec *>(OdcObjectInstance(obj));
}

// Views the coordinates as rows of three floats for the spline routines, which depends on GeoCoord
// being exactly x, y, z. The pointer is writable even from a const record, and make uses it to
// fill the net.
float (*net_of(const BzaPatchRec &r))[3]
{
  return reinterpret_cast<float(*)[3]>(r.gobj.coords);
}

// Evaluates from the control net alone, never from coord_list. The normal is asked for through the
// flag only when the caller passes a place for it.
GeoCoord
eval(const BzaPatchRec &r, float u, float v, GeoCoord *normal = nullptr)
{
  int flag = normal ? 1 : 0;
  GeoCoord p{0.0f, 0.0f, 0.0f}, n{0.0f, 0.0f, 0.0f};
  spl_evl_tri(&flag, &u, &v, net_of(r), &p.x, &n.x);
  if (normal)
    *normal = n;
  return p;
}

GeoCoord
normal_at(const BzaPatchRec &r, float u, float v)
{
  GeoCoord n;
  eval(r, u, v, &n);
  return n;
}

// Accepts the points inside an edge: 1 and 2 on u = 0, 4 and 7 on v = 0, 6 and 8 on w = 0. The
// corners 0, 3, 9 and the middle point 5 are refused.
bool
valid_extra(int k)
{
  return k == 1 || k == 2 || k == 4 || k == 6 || k == 7 || k == 8;
}

// Shared by "new" and "xDR_Read". Returns 0 without points or when the base class makes no object.
OdcObject
make(OdcObject factory, const GeoCoord *pts, const char *name)
{
  if (!pts)
    return 0;
  // The base "new" gets a count but no coordinates, so it allocates ten zeroed points; that array
  // receives the control net below.
  const OdcObject obj =
      OdcSendSuper(factory, &BzaPatchFactoryRec, "new", kNumPts, 0, OdcPtrToArg(name), 0, 0);
  if (!obj)
    return 0;
  BzaPatchRec &r = rec_of(obj);
  // Cleared first so that the counts which bp_free goes by start at zero, and the flags and the
  // extra points have a defined state.
  r.bza = BzaPatchPart{};
  r.bza.num_coord = kNumPts;
  r.bza.coord_list = static_cast<GeoCoordList>(utl_calloc(kNumPts, sizeof(GeoCoord)));
  std::memcpy(r.bza.coord_list, pts, kNumPts * sizeof(GeoCoord));
  // The net has to be filled before the centroid is taken, because eval reads it.
  spl_get_tri_net(reinterpret_cast<float(*)[3]>(r.bza.coord_list), net_of(r));
  r.bza.centroid = eval(r, 0.5f, 0.5f);
  return obj;
}

OdcReturnVal
bp_new(ODC_METHOD_PARAMS)
{
  return make(self, gobj_arg<const GeoCoord>(a1), gobj_arg<const char>(a2));
}

// A record is taken only with its ten points and edge-point numbers.
OdcReturnVal
bp_xdr_read(ODC_METHOD_PARAMS)
{
  const auto *st = gobj_arg<const ZarPatchClass>(a1);
  if (!st || st->num_coord != kNumPts || !st->coords || st->num_extra < 0 ||
      st->num_extra > kNumPts || (st->num_extra > 0 && !st->extra_pts))
    return 0;
  // One bad number refuses the whole record before any object is made, so nothing has to be
  // undone. With no extra points the range is empty and passes.
  if (!std::all_of(st->extra_pts, st->extra_pts + st->num_extra, valid_extra))
    return 0;
  const OdcObject obj = make(self, st->coords, st->name);
  if (!obj)
    return 0;
  BzaPatchRec &r = rec_of(obj);
  gobj_store_extra(&r.bza.extra_pts, &r.bza.num_pts, st->num_extra, st->extra_pts, 1);
  r.bza.material = st->material;
  r.bza.interior = st->interior;
  r.bza.normal_dir = st->normal_dir;
  // A centroid at the origin counts as not given, and the one make computed from the patch is
  // kept.
  if (!gobj_is_origin(st->centroid))
    r.bza.centroid = st->centroid;
  return obj;
}

OdcReturnVal
bp_insert_extra_points(ODC_METHOD_PARAMS)
{
  BzaPatchRec &r = rec_of(self);
  gobj_store_extra(&r.bza.extra_pts, &r.bza.num_pts, static_cast<int>(a1), gobj_arg<const int>(a2),
                   1);
  return self;
}

OdcReturnVal
bp_bound_curves(ODC_METHOD_PARAMS)
{
  const BzaPatchRec &r = rec_of(self);
  // Each edge is sampled at the parameters of its own four points: 0, 4, 7, 9 on v = 0, then 0, 1,
  // 2, 3 on u = 0, then 9, 8, 6, 3 on w = 0. The array and the three point lists pass to the
  // caller.
  static constexpr ParPt edges[3][4] = {
      {{0.0f, 0.0f}, {kThird, 0.0f}, {kTwoThirds, 0.0f}, {1.0f, 0.0f}},
      {{0.0f, 0.0f}, {0.0f, kThird}, {0.0f, kTwoThirds}, {0.0f, 1.0f}},
      {{1.0f, 0.0f}, {kTwoThirds, kThird}, {kThird, kTwoThirds}, {0.0f, 1.0f}}};
  auto *curves = static_cast<GeoCurve *>(utl_calloc(3, sizeof(GeoCurve)));
  for (int c = 0; c < 3; ++c) {
    curves[c].npts = 4;
    curves[c].pts = gobj_new_points(4);
    for (int i = 0; i < 4; ++i)
      curves[c].pts[i] = eval(r, edges[c][i].u, edges[c][i].v);
  }
  *gobj_arg<int>(a1) = 3;
  *gobj_arg<GeoCurve *>(a2) = curves;
  return self;
}

// Lays a curve on the patch between two given points: both are projected to their closest points,
// and the straight line between those in (u, v) is evaluated step by step. The result therefore
// starts and ends on the patch, not necessarily at the given points. If either projection fails it
// returns 0 and leaves the curve record alone.
OdcReturnVal
bp_overlay_curve(ODC_METHOD_PARAMS)
{
  const BzaPatchRec &r = rec_of(self);
  auto *ends = gobj_arg<GeoCoord>(a1);
  auto *curve = gobj_arg<GeoCurve>(a2);
  Spl_tri tri{r.gobj.coords, 0.0f};
  GeoCoord c0, c1;
  GeoSurfPar p0{0.0f, 0.0f}, p1{0.0f, 0.0f};
  if (!spl_clst_pt_tri(&tri, &ends[0], &c0, &p0) || !spl_clst_pt_tri(&tri, &ends[1], &c1, &p1))
    return 0;
  // The parameter differences are scaled by 3, the number of point intervals along an edge. n
  // counts intervals, hence n + 1 points: n = 4 gives s = 0, 0.25, 0.5, 0.75 and 1.
  const int n = gobj_overlay_count(3.0f * (p1.u - p0.u), 3.0f * (p1.v - p0.v));
  GeoCoord *pts = gobj_new_points(size_t(n) + 1);
  const float step = 1.0f / static_cast<float>(n);
  for (int k = 0; k <= n; ++k) {
    const float s = static_cast<float>(k) * step;
    // The clamp takes off rounding that could carry an interpolated parameter just past 0 or 1.
    pts[k] = eval(r, std::clamp((1.0f - s) * p0.u + s * p1.u, 0.0f, 1.0f),
                  std::clamp((1.0f - s) * p0.v + s * p1.v, 0.0f, 1.0f));
  }
  curve->npts = n + 1;
  curve->pts = pts;
  return 1;
}

OdcReturnVal
bp_evaluate(ODC_METHOD_PARAMS)
{
  *gobj_arg<GeoCoord>(a3) =
      eval(rec_of(self), *gobj_arg<const float>(a1), *gobj_arg<const float>(a2));
  return self;
}

OdcReturnVal
bp_normal(ODC_METHOD_PARAMS)
{
  *gobj_arg<GeoCoord>(a3) =
      normal_at(rec_of(self), *gobj_arg<const float>(a1), *gobj_arg<const float>(a2));
  return self;
}

OdcReturnVal
bp_duplicate(ODC_METHOD_PARAMS)
{
  const OdcObject copy = OdcSendSuper(self, &BzaPatchClassRec, "duplicate", a1, 0, 0, 0, 0);
  if (!copy)
    return 0;
  const BzaPatchRec &r = rec_of(self);
  BzaPatchRec &c = rec_of(copy);
  // This copies the pointers too, so both arrays must be replaced at once; otherwise two patches
  // would own the same memory and "free" would release it twice. The net needs nothing here, as
  // the base "duplicate" has copied it.
  c.bza = r.bza;
  c.bza.coord_list =
      r.bza.num_coord ? gobj_copy_array(r.bza.coord_list, size_t(r.bza.num_coord)) : nullptr;
  c.bza.extra_pts =
      r.bza.num_pts ? gobj_copy_array(r.bza.extra_pts, size_t(r.bza.num_pts)) : nullptr;
  // The copy has not been put into the tree, whatever the state of the source.
  c.bza.added_to_oct_tree = 0;
  return copy;
}

// Reorders ten points by kReversed, reading from a saved copy because an entry may be overwritten
// before its partner has been read.
void
permute(GeoCoord *pts)
{
  GeoCoord old[kNumPts];
  std::copy(pts, pts + kNumPts, old);
  for (int k = 0; k < kNumPts; ++k)
    pts[k] = old[kReversed[k]];
}

OdcReturnVal
bp_reverse(ODC_METHOD_PARAMS)
{
  BzaPatchRec &r = rec_of(self);
  // A triangular net is numbered like the points, so the same exchange serves both and the net
  // need not be computed again. The centroid keeps its place in space.
  permute(r.gobj.coords);
  permute(r.bza.coord_list);
  for (int k = 0; k < r.bza.num_pts; ++k) {
    int &e = r.bza.extra_pts[k];
    if (valid_extra(e))
      e = kReversed[e];
    else
      std::puts("Incorrect extra boundary point for Bezier surface.");
  }
  // Direction 1 becomes 2; any other value, 0 included, becomes 1.
  r.bza.normal_dir = r.bza.normal_dir == 1 ? 2 : 1;
  return self;
}

// Moves net, points and centroid by the same vector. A Bezier patch follows its control points
// under such a move, so the net stays right without a new spl_get_tri_net; rotation and mirroring
// rely on the same property.
OdcReturnVal
bp_translate(ODC_METHOD_PARAMS)
{
  BzaPatchRec &r = rec_of(self);
  gobj_translate_sets(
      gobj_arg<const GeoCoord>(a1),
      {{r.gobj.coords, kNumPts}, {r.bza.coord_list, kNumPts}, {&r.bza.centroid, 1}});
  return self;
}

OdcReturnVal
bp_rotate_axis(ODC_METHOD_PARAMS)
{
  BzaPatchRec &r = rec_of(self);
  gobj_rotate_sets(static_cast<OdcObject>(a1), *gobj_arg<const float>(a2),
                   {{r.gobj.coords, kNumPts}, {r.bza.coord_list, kNumPts}, {&r.bza.centroid, 1}});
  return self;
}

OdcReturnVal
bp_mirror(ODC_METHOD_PARAMS)
{
  BzaPatchRec &r = rec_of(self);
  gobj_mirror_sets(static_cast<int>(a1), *gobj_arg<const float>(a2), gobj_arg<int>(a3),
                   {{r.gobj.coords, kNumPts}, {r.bza.coord_list, kNumPts}, {&r.bza.centroid, 1}});
  return self;
}

// Works on local copies of line and parameters, since the spline routine takes writable pointers.
// *t is set only on a hit.
int
line_hit(const BzaPatchRec &r, const GeoLine &line, GeoCoord *pt, float *t)
{
  Spl_tri tri{r.gobj.coords, 0.0f};
  GeoLine l = line;
  GeoPointPar tp = 0.0f;
  GeoSurfPar par{0.0f, 0.0f};
  if (!spl_intsct_line_tri(&l, &tri, pt, &tp, &par))
    return 0;
  *t = tp;
  return 1;
}

// The line through start and finish has no ends, so a hit counts only when its parameter lies
// within [0, 1]: a hit at 1.2 is on the line but past the chord. The void pointer must be a
// BzaPatchRec, as bp_intersect passes.
int
chord_test(const void *patch, const GeoCoord &start, const GeoCoord &finish, GeoCoord *hit)
{
  GeoLine chord;
  GeoGenLine(&start, &finish, &chord);
  float t = 0.0f;
  return line_hit(*static_cast<const BzaPatchRec *>(patch), chord, hit, &t) && t >= 0.0f &&
         t <= 1.0f;
}

OdcReturnVal
bp_hit_test(ODC_METHOD_PARAMS)
{
  const auto *pick = gobj_arg<const GeoPickRec>(a1);
  GeoCoord pt;
  float t = 0.0f;
  if (!line_hit(rec_of(self), pick->vector, &pt, &t))
    return 0;
  *gobj_arg<float>(a2) = t;
  return 1;
}

// Gives the corners in the order of points 0, 3, 9, which "corners" hands to its callers. The
// triangle in bp_display runs the other way round, 0, 9, 3.
void
corners_of(const BzaPatchRec &r, GeoCoord c[3])
{
  c[0] = eval(r, 0.0f, 0.0f);
  c[1] = eval(r, 0.0f, 1.0f);
  c[2] = eval(r, 1.0f, 0.0f);
}

OdcReturnVal
bp_hit_box(ODC_METHOD_PARAMS)
{
  const BzaPatchRec &r = rec_of(self);
  GeoCoord c[3];
  corners_of(r, c);
  return static_cast<OdcReturnVal>(
      gobj_patch_in_box(gobj_arg<const float[4]>(a1), static_cast<int>(a2), r.bza.centroid, c, 3));
}

int
refine(double sp,
       double fp,
       OdcObject curve,
       const void *patch,
       GeoCoord *coord,
       float *par_val,
       double tol)
{
  return BzaIntersectRec(sp, fp, curve, static_cast<const BzaPatchRec *>(patch), coord, par_val,
                         tol);
}

OdcReturnVal
bp_intersect(ODC_METHOD_PARAMS)
{
  return static_cast<OdcReturnVal>(
      gobj_patch_intersect(static_cast<OdcObject>(a1), chord_test, refine, &rec_of(self),
                           "BzaPatch", gobj_arg<GeoCoord>(a2), gobj_arg<float>(a3),
                           static_cast<int>(a4), gobj_arg<const GeoCoord>(a5)));
}

// The box of the ten control points, as every item's box of its coordinates.
OdcReturnVal
bp_max_and_min(ODC_METHOD_PARAMS)
{
  return OdcSendSuper(self, &BzaPatchClassRec, "maxAndMin", a1, a2, 0, 0, 0);
}

// Evaluates the patch at its ten parameter pairs, so the result agrees with coord_list up to
// rounding. The caller frees the array.
GeoCoord *
ten_points(const BzaPatchRec &r)
{
  GeoCoord *pts = gobj_new_points(kNumPts);
  for (int k = 0; k < kNumPts; ++k)
    pts[k] = eval(r, cpts[k].u, cpts[k].v);
  return pts;
}

OdcReturnVal
bp_report(ODC_METHOD_PARAMS)
{
  const BzaPatchRec &r = rec_of(self);
  FILE *fd = gobj_arg<FILE>(a1);
  // Kind 6 is written when the caller asks for it with a2 equal to 1 or the patch is interior,
  // else 3.
  const int kind = a2 == 1 || r.bza.interior ? 6 : 3;
  gobj_put_record_name(fd, r.gobj.name);
  std::fprintf(fd, "\t%d\n%d\n", kind, r.bza.num_pts);
  GeoCoord *pts = ten_points(r);
  for (int k = 0; k < kNumPts; ++k)
    gobj_put_point(fd, "%16.9g %16.9g %16.9g\n", pts[k]);
  utl_free(pts);
  for (int k = 0; k < r.bza.num_pts; ++k)
    std::fprintf(fd, "%d\n", r.bza.extra_pts[k]);
  return self;
}

OdcReturnVal
bp_interp_points(ODC_METHOD_PARAMS)
{
  *gobj_arg<GeoCoord *>(a1) = ten_points(rec_of(self));
  *gobj_arg<int>(a2) = kNumPts;
  return self;
}

// Sends the patch to a window. a2 asks for the surface, a3 for normals, which an interior patch
// does not show, and a4 equal to 0 selects wire drawing over filled polygons. Filled drawing uses
// the flat triangle of the corners, not the curved surface.
OdcReturnVal
bp_display(ODC_METHOD_PARAMS)
{
  const BzaPatchRec &r = rec_of(self);
  const auto win = static_cast<OdcObject>(a1);
  const bool surface = a2 != 0, normals = a3 != 0 && !r.bza.interior, wire = a4 == 0;
  const GeoCoord tri[3] = {eval(r, 0.0f, 0.0f), eval(r, 1.0f, 0.0f), eval(r, 0.0f, 1.0f)};
  if (surface && wire) {
    GeoCoord loop[4];
    for (int k = 0; k < 3; ++k)
      loop[k] = eval(r, dpts[k].u, dpts[k].v);
    // The first point is repeated to close the outline, hence four points for three corners.
    loop[3] = loop[0];
    OdcSendMsg(win, "addVectors", 1, 4, OdcPtrToArg(loop), 0, 0, 0);
  } else if (surface) {
    OdcSendMsg(win, "addPolygon", 3, OdcPtrToArg(tri), 0, 0, 0, 0);
  }
  if (normals && wire) {
    float length = 0.0f;
    // The length starts at 0, so a window that leaves it unset gives normals of no length rather
    // than random ones.
    OdcSendMsg(win, "characteristicSize", OdcPtrToArg(&length), 0, 0, 0, 0, 0);
    length *= 8.0f;
    GeoCoord segs[6];
    for (int k = 0; k < 3; ++k) {
      GeoCoord n;
      const GeoCoord p = eval(r, dpts[k].u, dpts[k].v, &n);
      segs[2 * k] = p;
      segs[2 * k + 1] = GeoCoord{p.x + length * n.x, p.y + length * n.y, p.z + length * n.z};
    }
    OdcSendMsg(win, "addVectors", 0, 6, OdcPtrToArg(segs), 0, 0, 0);
  } else if (normals) {
    OdcSendMsg(win, "addPolygon", 3, OdcPtrToArg(tri), r.bza.normal_dir, 0, 0, 0);
  }
  return self;
}

OdcReturnVal
bp_corners(ODC_METHOD_PARAMS)
{
  corners_of(rec_of(self), gobj_arg<GeoCoord>(a2));
  *gobj_arg<int>(a1) = 3;
  return self;
}

OdcReturnVal
bp_tolerance(ODC_METHOD_PARAMS)
{
  GeoCoord c[3];
  corners_of(rec_of(self), c);
  *gobj_arg<float>(a1) = gobj_corner_tolerance(c, 3);
  return self;
}

OdcReturnVal
bp_script(ODC_METHOD_PARAMS)
{
  const BzaPatchRec &r = rec_of(self);
  FILE *fd = gobj_arg<FILE>(a1);
  std::fprintf(fd, "define tri_patch %s = %d {\n", gobj_name_or_empty(r.gobj), r.bza.num_pts);
  // The patch passes through its ten points at the ten parameter pairs: the stored points are
  // written rather than the evaluated ones, whose rounding would drift at every save and load.
  for (int k = 0; k < kNumPts; ++k) {
    gobj_put_point(fd, "\t{ %16.9g %16.9g %16.9g }", r.bza.coord_list[k]);
    std::fputs(k + 1 < kNumPts ? "\n" : "\n\t}", fd);
  }
  if (r.bza.num_pts > 0) {
    std::fputs(" {", fd);
    for (int k = 0; k < r.bza.num_pts; ++k)
      std::fprintf(fd, " %d", r.bza.extra_pts[k]);
    std::fputs(" }", fd);
  }
  std::fputs(r.bza.interior ? " { interior }\n" : " { exterior }\n", fd);
  // The base class adds the string attributes after the patch's own text and ends without a
  // newline, so one follows.
  OdcSendSuper(self, &BzaPatchClassRec, "script", a1, 0, 0, 0, 0);
  std::fputs("\n", fd);
  return self;
}

OdcReturnVal
bp_xdr_write(ODC_METHOD_PARAMS)
{
  const BzaPatchRec &r = rec_of(self);
  // The order material, interior, normal_dir is fixed by position in the call below; swapping two
  // would still compile.
  const int flags[3] = {r.bza.material, r.bza.interior, r.bza.normal_dir};
  gobj_fill_patch_record(gobj_arg<ZarPatchClass>(a1), r.gobj, 1, r.bza.coord_list, r.bza.num_coord,
                         static_cast<int>(a2), flags, r.bza.centroid, r.bza.extra_pts,
                         r.bza.num_pts);
  return self;
}

// Releases the patch's own arrays before the base "free", which releases net, name and attributes
// and passes the object further up. The counts decide what is released, so they must agree with
// the pointers.
OdcReturnVal
bp_free(ODC_METHOD_PARAMS)
{
  BzaPatchRec &r = rec_of(self);
  if (r.bza.num_coord)
    utl_free(r.bza.coord_list);
  r.bza.num_coord = 0;
  if (r.bza.num_pts > 0)
    utl_free(r.bza.extra_pts);
  r.bza.num_pts = 0;
  return OdcSendSuper(self, &BzaPatchClassRec, "free", 0, 0, 0, 0, 0);
}

// An entry with the name of a base class message replaces it for patches. Messages absent here,
// such as "printCoords" and "equalTo", stay with GeoObject and therefore work on the control net,
// not on the ten points.
const OdcSelEntry bp_sels[] = {
    {"isInOctTree", gobj_is_in_oct_tree},
    {"setInOctTree", gobj_set_in_oct_tree},
    {"clearInOctTree", gobj_clear_in_oct_tree},
    {"insertExtraPoints", bp_insert_extra_points},
    {"returnExtraPoints", gobj_return_extra_points},
    {"boundCurves", bp_bound_curves},
    {"overlayCurve", bp_overlay_curve},
    {"getCentroid", gobj_get_centroid},
    {"evaluate", bp_evaluate},
    {"normal", bp_normal},
    {"duplicate", bp_duplicate},
    {"reverse", bp_reverse},
    {"translate", bp_translate},
    {"rotateAxis", bp_rotate_axis},
    {"mirror", bp_mirror},
    {"hitTest", bp_hit_test},
    {"hitBox", bp_hit_box},
    {"hitCentroid", gobj_patch_hit_centroid},
    {"intersect", bp_intersect},
    {"maxAndMin", bp_max_and_min},
    {"report", bp_report},
    {"interpPoints", bp_interp_points},
    {"display", bp_display},
    {"corners", bp_corners},
    {"tolerance", bp_tolerance},
    {"script", bp_script},
    {"setInteriorFlag", gobj_set_interior_flag},
    {"getInteriorFlag", gobj_get_interior_flag},
    {"setMaterial", gobj_set_material},
    {"getMaterial", gobj_get_material},
    {"reverseNormal", gobj_reverse_normal},
    {"setNormal", gobj_set_normal},
    {"getNormal", gobj_get_normal},
    {"xDR_Write", bp_xdr_write},
    {"free", bp_free},
};
static_assert(std::size(bp_sels) == 35);

constexpr int kPart = static_cast<int>(offsetof(BzaPatchRec, bza));
// Builds an item from a field's name and its offset from the start of the whole record, so
// renaming a field also renames the item.
#define BP_ITEM(f)                                                                                 \
  {                                                                                                \
#f, kPart + static_cast < int>(offsetof(BzaPatchPart, f))                                      \
  }
const OdcInstItem bp_items[] = {
    BP_ITEM(interior),          BP_ITEM(material),   BP_ITEM(normal_dir),
    BP_ITEM(num_coord),         BP_ITEM(coord_list), BP_ITEM(centroid),
    BP_ITEM(added_to_oct_tree), BP_ITEM(num_pts),    BP_ITEM(extra_pts),
};
#undef BP_ITEM

const OdcSelEntry bp_factory_sels[] = {{"new", bp_new}, {"xDR_Read", bp_xdr_read}};

} // namespace

ODC_DEFINE_CLASS(BzaPatch,
                 "BzaPatch",
                 GeoObject,
                 sizeof(BzaPatchRec),
                 bp_sels,
                 std::size(bp_sels),
                 bp_items,
                 std::size(bp_items),
                 bp_factory_sels,
                 std::size(bp_factory_sels));

int
BzaIntersectRec(double sp,
                double fp,
                OdcObject curve,
                const BzaPatchRec *bza,
                GeoCoord *coord,
                float *par_val,
                double tol)
{
  double par = 0.0;
  // The search keeps its parameter in double and narrows it once, after success; any result but 1
  // leaves *par_val untouched.
  const int found = gobj_patch_bisect(curve, chord_test, bza, sp, fp, tol, coord, &par);
  if (found != 1)
    return 0;
  *par_val = static_cast<float>(par);
  return 1;
}
