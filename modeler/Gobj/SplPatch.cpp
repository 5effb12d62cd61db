// The "SplPatch" class: the bicubic B-spline patch through a grid of points, its evaluation and
// normal, extra points, bounding curves, moves, mirror, hit tests and records.
#include "Gobj/SplPatch.h"

#include "Gobj/PlnPatch.h"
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

// Grids beyond this many points a side are refused: the net and its searches would not end
// in any useful time.
constexpr int kMaxSide = 100000;
// The product has its own limit because two sides within kMaxSide could still multiply to 10^10.
// Under it num_u * num_v and the net size (num_u + 2) * (num_v + 2) both fit an int.
constexpr long kMaxGrid = 10000000;
// The most spans drawn along a side. It also sizes the stack arrays in sp_display, which hold one
// point more than there are spans.
constexpr int kDisplayMax = 30;
// Measured in spans, not in 0..1: users divide it by the span count, so with 5 spans the border
// lines lie at 0.01 and 0.99.
constexpr float kInset = 0.05f;

SplPatchRec &
rec_of(OdcObject obj)
{
  return *static_cast<SplPatchRec *>(OdcObjectInstance(obj));
}

// Views the net as rows of three floats for the spline routines, which relies on GeoCoord being
// three adjacent floats.
float (*net_of(const SplPatchRec &r))[3]
{
  return reinterpret_cast<float(*)[3]>(r.gobj.coords);
}

// The stride of the net: point (i, j) is coords[j * cols + i]. A grid 4 points wide has net rows
// of 6.
int
net_cols(const SplPatchRec &r)
{
  return r.spl.num_u + 2;
}

// The point (and with normal the unit normal) at knot-space parameters; 0 when the spline
// routine refuses them.
int
eval_knot(const SplPatchRec &r, float ku, float kv, GeoCoord *p, GeoCoord *normal = nullptr)
{
  Spl_bdy_cond bc = FREE_END_NET;
  int flag = normal ? 1 : 0;
  // The routine takes its inputs by address, so the last net indices are copied to locals and the
  // record can stay const.
  int n = r.spl.extnd_u, m = r.spl.extnd_v;
  // The routine is handed this address even when the caller wants no normal, so there must be real
  // storage behind it.
  GeoCoord nv{0.0f, 0.0f, 0.0f};
  const int ok =
      spl_evl_qua(&bc, &flag, &ku, &kv, r.spl.u, r.spl.v, net_of(r), &n, &m, &p->x, &nv.x);
  if (normal)
    *normal = nv;
  return ok;
}

// Scales 0..1 to knot space, where one unit is one grid span: with 5 points along u there are 4
// segments, and u = 0.5 becomes knot 2, the middle grid point.
GeoCoord
eval(const SplPatchRec &r, float u, float v)
{
  GeoCoord p{0.0f, 0.0f, 0.0f};
  eval_knot(r, u * static_cast<float>(r.spl.num_segs_u), v * static_cast<float>(r.spl.num_segs_v),
            &p);
  return p;
}

// Lends the patch's own arrays to the line and closest-point routines. The pointers are shared,
// not copied, so the record is good only while the patch keeps those arrays.
Spl_qua
record_of(const SplPatchRec &r)
{
  Spl_qua q{};
  q.bound_cond = FREE_END_NET;
  // The last net column, the same value as extnd_u: 4 grid points give 3 segments and n = 5.
  q.n = r.spl.num_segs_u + 2;
  q.m = r.spl.num_segs_v + 2;
  q.u = r.spl.u;
  q.v = r.spl.v;
  q.coords = r.gobj.coords;
  return q;
}

// Where the line d + t e meets the patch, t and the knot-space parameters.
int
line_hit(const SplPatchRec &r, const GeoLine &line, GeoCoord *pt, float *t, GeoSurfPar *par)
{
  Spl_qua q = record_of(r);
  GeoLine l = line;
  GeoPointPar tp = 0.0f;
  GeoSurfPar sp{0.0f, 0.0f};
  // On a miss *t and *par keep their old values. On a hit t may lie outside 0..1, so callers that
  // want a segment and not the whole line must test it themselves.
  if (!spl_intsct_line_qua(&l, &q, pt, &tp, &sp))
    return 0;
  *t = tp;
  *par = sp;
  return 1;
}

// The callback given to gobj_patch_bisect and gobj_patch_intersect. The untyped pointer must be a
// SplPatchRec. Both ends of the chord count, so a crossing exactly on a point shared by two chords
// is a hit for either.
int
chord_test(const void *patch, const GeoCoord &start, const GeoCoord &finish, GeoCoord *hit)
{
  const auto &r = *static_cast<const SplPatchRec *>(patch);
  GeoLine chord;
  GeoGenLine(&start, &finish, &chord);
  float t = 0.0f;
  GeoSurfPar par;
  return line_hit(r, chord, hit, &t, &par) && t >= 0.0f && t <= 1.0f;
}

// The own part of a new patch through the grid; the net goes into the GeoObject coordinates.
void
fill(SplPatchRec &r, int num_u, int num_v, const GeoCoord *grid)
{
  SplPatchPart &s = r.spl;
  // Clearing the part first leaves no extra points, both flags at 0 and no oct tree mark;
  // sp_xdr_read therefore sets its values after this has run.
  s = SplPatchPart{};
  s.num_u = num_u;
  s.num_v = num_v;
  s.num_coord = num_u * num_v;
  // The grid is copied, so the caller's array is not needed after creation. This copy is what
  // sp_script and sp_xdr_write save.
  s.coord_list = static_cast<GeoCoordList>(utl_calloc(size_t(s.num_coord), sizeof(GeoCoord)));
  std::memcpy(s.coord_list, grid, size_t(s.num_coord) * sizeof(GeoCoord));
  s.num_segs_u = num_u - 1;
  s.num_segs_v = num_v - 1;
  s.extnd_u = num_u + 1;
  s.extnd_v = num_v + 1;
  s.u = static_cast<float *>(utl_calloc(size_t(num_u) + 4, sizeof(float)));
  s.v = static_cast<float *>(utl_calloc(size_t(num_v) + 4, sizeof(float)));
  // Turns the grid into knots and control net. The segment counts and both knot arrays must be in
  // place before the call.
  spl_get_qua_net(&s.num_segs_u, &s.num_segs_v, reinterpret_cast<float(*)[3]>(s.coord_list), s.u,
                  s.v, net_of(r));
  // Must come last: eval reads the knots, the net, the segment counts and the extnd values set
  // above.
  s.centroid = eval(r, 0.5f, 0.5f);
}

// Two points a side give at least one segment, which the later divisions by num_segs_u and
// num_segs_v rely on. The sides are tested before they are multiplied.
bool
grid_ok(int num_u, int num_v, const GeoCoord *grid)
{
  return grid && num_u >= 2 && num_v >= 2 && num_u <= kMaxSide && num_v <= kMaxSide &&
         long(num_u) * long(num_v) <= kMaxGrid;
}

OdcObject
make(OdcObject factory, int num_u, int num_v, const GeoCoord *grid, const char *name)
{
  if (!grid_ok(num_u, num_v, grid))
    return 0;
  // The superclass is asked for net points, not grid points, as fill writes the net into its
  // coordinates: a 4 x 3 grid needs 6 x 5 = 30.
  const OdcObject obj =
      OdcSendSuper(factory, &SplPatchFactoryRec, "new",
                   static_cast<OdcArg>((num_u + 2) * (num_v + 2)), 0, OdcPtrToArg(name), 0, 0);
  if (!obj)
    return 0;
  fill(rec_of(obj), num_u, num_v, grid);
  return obj;
}

OdcReturnVal
sp_new(ODC_METHOD_PARAMS)
{
  return make(self, static_cast<int>(a1), static_cast<int>(a2), gobj_arg<const GeoCoord>(a3),
              gobj_arg<const char>(a4));
}

// A record is taken only with a whole grid and extra points that lie on it.
OdcReturnVal
sp_xdr_read(ODC_METHOD_PARAMS)
{
  const auto *st = gobj_arg<const ZarPatchClass>(a1);
  // The order matters: grid_ok has bounded both sides by the time num_u * num_v is worked out as
  // an int.
  if (!st || !grid_ok(st->num_u, st->num_v, st->coords) || st->num_coord != st->num_u * st->num_v)
    return 0;
  // num_extra counts ints, two to a pair, so an odd number cannot be whole pairs. A count of 0 may
  // come with a null array.
  if (st->num_extra < 0 || st->num_extra % 2 != 0 || (st->num_extra > 0 && !st->extra_pts))
    return 0;
  // Even places hold u indices and odd ones v indices, each checked against its own side. With
  // num_u = 4 the u index may be 0 to 3.
  for (int k = 0; k < st->num_extra; k += 2)
    if (st->extra_pts[k] < 0 || st->extra_pts[k] >= st->num_u || st->extra_pts[k + 1] < 0 ||
        st->extra_pts[k + 1] >= st->num_v)
      return 0;
  const OdcObject obj = make(self, st->num_u, st->num_v, st->coords, st->name);
  if (!obj)
    return 0;
  SplPatchRec &r = rec_of(obj);
  // The record's int count becomes a pair count here; sp_xdr_write doubles it again.
  gobj_store_extra(&r.spl.extra_pts, &r.spl.num_pts, st->num_extra / 2, st->extra_pts, 2);
  r.spl.material = st->material;
  r.spl.interior = st->interior;
  r.spl.normal_dir = st->normal_dir;
  // A centroid at the origin is read as not given, and the one that fill evaluated at (0.5, 0.5)
  // stays.
  if (!gobj_is_origin(st->centroid))
    r.spl.centroid = st->centroid;
  return obj;
}

OdcReturnVal
sp_insert_extra_points(ODC_METHOD_PARAMS)
{
  SplPatchRec &r = rec_of(self);
  // Here a1 is already a number of pairs, unlike num_extra in a record; the 2 is the ints per
  // pair.
  gobj_store_extra(&r.spl.extra_pts, &r.spl.num_pts, static_cast<int>(a1), gobj_arg<const int>(a2),
                   2);
  return self;
}

// Parameter k / n, exactly 1 at the end.
float
fraction(int k, int n)
{
  return k == n ? 1.0f : static_cast<float>(k) / static_cast<float>(n);
}

OdcReturnVal
sp_bound_curves(ODC_METHOD_PARAMS)
{
  const SplPatchRec &r = rec_of(self);
  auto *curves = static_cast<GeoCurve *>(utl_calloc(4, sizeof(GeoCurve)));
  const int nu = r.spl.num_segs_u, nv = r.spl.num_segs_v;
  for (int c = 0; c < 4; ++c) {
    // Curves 0 and 1 run along u at v = 0 and v = 1; curves 2 and 3 run along v at u = 0 and u =
    // 1. Each goes from parameter 0 to 1, so the four do not form a head-to-tail loop.
    const bool along_u = c < 2;
    const int n = along_u ? nu : nv;
    const float fixed = (c % 2 == 0) ? 0.0f : 1.0f;
    // One point for each grid point on that side: 3 segments give 4 points, at 0, 1/3, 2/3 and 1.
    curves[c].npts = n + 1;
    curves[c].pts = gobj_new_points(size_t(n) + 1);
    for (int i = 0; i <= n; ++i)
      curves[c].pts[i] = along_u ? eval(r, fraction(i, n), fixed) : eval(r, fixed, fraction(i, n));
  }
  *gobj_arg<int>(a1) = 4;
  *gobj_arg<GeoCurve *>(a2) = curves;
  return self;
}

// Lays a curve on the patch between the points closest to two given ends, by walking a straight
// line in parameter space. It returns 0, with the curve untouched, when either closest point is
// not found.
OdcReturnVal
sp_overlay_curve(ODC_METHOD_PARAMS)
{
  const SplPatchRec &r = rec_of(self);
  auto *ends = gobj_arg<GeoCoord>(a1);
  auto *curve = gobj_arg<GeoCurve>(a2);
  Spl_qua q = record_of(r);
  GeoCoord c0, c1;
  GeoSurfPar p0{0.0f, 0.0f}, p1{0.0f, 0.0f};
  if (!spl_clst_pt_qua(&q, &ends[0], &c0, &p0) || !spl_clst_pt_qua(&q, &ends[1], &c1, &p1))
    return 0;
  const float *u = r.spl.u, *v = r.spl.v;
  // Dividing by the knot spacing turns the parameter distances into spans, so the number of steps
  // follows how much of the patch is crossed.
  const int n = gobj_overlay_count((p1.u - p0.u) / (u[1] - u[0]), (p1.v - p0.v) / (v[1] - v[0]));
  GeoCoord *pts = gobj_new_points(size_t(n) + 1);
  const float step = 1.0f / static_cast<float>(n);
  for (int k = 0; k <= n; ++k) {
    const float s = static_cast<float>(k) * step;
    // Rounding in the blend can step just past the patch, so it is held to the valid knots. With 4
    // points along u these are u[2] = 0 and u[5] = 3; the knots outside them only support the
    // spline.
    const float ku = std::clamp((1.0f - s) * p0.u + s * p1.u, u[2], u[r.spl.num_segs_u + 2]);
    const float kv = std::clamp((1.0f - s) * p0.v + s * p1.v, v[2], v[r.spl.num_segs_v + 2]);
    eval_knot(r, ku, kv, &pts[k]);
  }
  curve->npts = n + 1;
  curve->pts = pts;
  return 1;
}

OdcReturnVal
sp_evaluate(ODC_METHOD_PARAMS)
{
  *gobj_arg<GeoCoord>(a3) =
      eval(rec_of(self), *gobj_arg<const float>(a1), *gobj_arg<const float>(a2));
  return self;
}

// The point is worked out as well, since eval_knot has no normal-only form, and is then dropped.
GeoCoord
normal_at(const SplPatchRec &r, float u, float v)
{
  GeoCoord p, n{0.0f, 0.0f, 0.0f};
  eval_knot(r, u * static_cast<float>(r.spl.num_segs_u), v * static_cast<float>(r.spl.num_segs_v),
            &p, &n);
  return n;
}

// normal_dir plays no part in the result; it is the plain normal from the spline routine.
OdcReturnVal
sp_normal(ODC_METHOD_PARAMS)
{
  *gobj_arg<GeoCoord>(a3) =
      normal_at(rec_of(self), *gobj_arg<const float>(a1), *gobj_arg<const float>(a2));
  return self;
}

OdcReturnVal
sp_duplicate(ODC_METHOD_PARAMS)
{
  const OdcObject copy = OdcSendSuper(self, &SplPatchClassRec, "duplicate", a1, 0, 0, 0, 0);
  if (!copy)
    return 0;
  const SplPatchRec &r = rec_of(self);
  SplPatchRec &c = rec_of(copy);
  // This copies the owned pointers too, so each one is replaced below; otherwise both patches
  // would free the same arrays. The net belongs to the GeoObject part and is left to the
  // superclass call.
  c.spl = r.spl;
  c.spl.coord_list =
      r.spl.num_coord ? gobj_copy_array(r.spl.coord_list, size_t(r.spl.num_coord)) : nullptr;
  // num_segs_u + 5 is num_u + 4, the full length that fill allocated.
  c.spl.u = gobj_copy_array(r.spl.u, size_t(r.spl.num_segs_u) + 5);
  c.spl.v = gobj_copy_array(r.spl.v, size_t(r.spl.num_segs_v) + 5);
  c.spl.extra_pts =
      r.spl.num_pts ? gobj_copy_array(r.spl.extra_pts, size_t(r.spl.num_pts) * 2) : nullptr;
  // The mark describes the original object, so the copy starts outside the tree.
  c.spl.added_to_oct_tree = 0;
  return copy;
}

OdcReturnVal
sp_reverse(ODC_METHOD_PARAMS)
{
  SplPatchRec &r = rec_of(self);
  const int cols = net_cols(r), rows = r.spl.num_v + 2;
  // Net and grid have different row lengths and are turned separately, row by row. The knots can
  // stay as they are because their spacing is uniform.
  for (int j = 0; j < rows; ++j)
    std::reverse(r.gobj.coords + j * cols, r.gobj.coords + (j + 1) * cols);
  for (int j = 0; j < r.spl.num_v; ++j)
    std::reverse(r.spl.coord_list + j * r.spl.num_u, r.spl.coord_list + (j + 1) * r.spl.num_u);
  // Extra points keep their place on the surface by having the u index counted from the other end:
  // with 4 points along u, index 1 becomes 2. The v index does not change.
  for (int k = 0; k < r.spl.num_pts; ++k)
    r.spl.extra_pts[2 * k] = r.spl.num_segs_u - r.spl.extra_pts[2 * k];
  // Turning u flips the surface normal, so the marked side is swapped with it. A value other than
  // 1 becomes 1.
  r.spl.normal_dir = r.spl.normal_dir == 1 ? 2 : 1;
  return self;
}

std::span<GeoCoord>
net_span(SplPatchRec &r)
{
  return {r.gobj.coords, r.gobj.num_c};
}

std::span<GeoCoord>
grid_span(SplPatchRec &r)
{
  return {r.spl.coord_list, size_t(r.spl.num_coord)};
}

// Net, grid and centroid must move together: the net shapes the surface, while the grid is what
// gets saved. Moving only one would make a reloaded patch differ from the one shown. Extra points
// are indices and need no move.
OdcReturnVal
sp_translate(ODC_METHOD_PARAMS)
{
  SplPatchRec &r = rec_of(self);
  gobj_translate_sets(gobj_arg<const GeoCoord>(a1),
                      {net_span(r), grid_span(r), {&r.spl.centroid, 1}});
  return self;
}

OdcReturnVal
sp_rotate_axis(ODC_METHOD_PARAMS)
{
  SplPatchRec &r = rec_of(self);
  gobj_rotate_sets(static_cast<OdcObject>(a1), *gobj_arg<const float>(a2),
                   {net_span(r), grid_span(r), {&r.spl.centroid, 1}});
  return self;
}

// As in the other moves, the three point sets go through one call, so they are mirrored in the
// same plane.
OdcReturnVal
sp_mirror(ODC_METHOD_PARAMS)
{
  SplPatchRec &r = rec_of(self);
  gobj_mirror_sets(static_cast<int>(a1), *gobj_arg<const float>(a2), gobj_arg<int>(a3),
                   {net_span(r), grid_span(r), {&r.spl.centroid, 1}});
  return self;
}

// The order goes round the patch, so neighbours in the array share an edge; send_quads builds its
// cells in the same order.
void
corners_of(const SplPatchRec &r, GeoCoord c[4])
{
  c[0] = eval(r, 0.0f, 0.0f);
  c[1] = eval(r, 0.0f, 1.0f);
  c[2] = eval(r, 1.0f, 1.0f);
  c[3] = eval(r, 1.0f, 0.0f);
}

float
tolerance_of(const SplPatchRec &r)
{
  GeoCoord c[4];
  corners_of(r, c);
  return gobj_corner_tolerance(c, 4);
}

OdcReturnVal
sp_hit_test(ODC_METHOD_PARAMS)
{
  const SplPatchRec &r = rec_of(self);
  const auto *pick = gobj_arg<const GeoPickRec>(a1);
  GeoCoord pt;
  float t = 0.0f;
  GeoSurfPar par;
  if (line_hit(r, pick->vector, &pt, &t, &par)) {
    // The line meets the patch, but beyond the ends of the pick vector; this counts as a miss and
    // *a2 is not written.
    if (t < 0.0f || t > 1.0f)
      return 0;
    *gobj_arg<float>(a2) = t;
    return 1;
  }
  // Reached only when the line routine finds nothing. Corners that nearly coincide suggest a
  // collapsed patch, which is reported, but the answer is still a miss.
  if (tolerance_of(r) <= 1e-12f) {
    utl_echo_printf("NULL surface area ?\n");
    utl_echo_printf("Surface corner seperation < 1.0e-12\n");
  }
  return 0;
}

OdcReturnVal
sp_hit_box(ODC_METHOD_PARAMS)
{
  const SplPatchRec &r = rec_of(self);
  GeoCoord c[4];
  corners_of(r, c);
  return static_cast<OdcReturnVal>(
      gobj_patch_in_box(gobj_arg<const float[4]>(a1), static_cast<int>(a2), r.spl.centroid, c, 4));
}

// Fits SplIntersectRec to the callback type of gobj_patch_intersect, which passes the patch as an
// untyped pointer.
int
refine(double sp,
       double fp,
       OdcObject curve,
       const void *patch,
       GeoCoord *coord,
       float *par_val,
       double tol)
{
  return SplIntersectRec(sp, fp, curve, static_cast<const SplPatchRec *>(patch), coord, par_val,
                         tol);
}

OdcReturnVal
sp_intersect(ODC_METHOD_PARAMS)
{
  // The record passed here comes back as the untyped pointer in chord_test and refine, and both
  // cast it to SplPatchRec.
  return static_cast<OdcReturnVal>(
      gobj_patch_intersect(static_cast<OdcObject>(a1), chord_test, refine, &rec_of(self),
                           "SplPatch", gobj_arg<GeoCoord>(a2), gobj_arg<float>(a3),
                           static_cast<int>(a4), gobj_arg<const GeoCoord>(a5)));
}

OdcReturnVal
sp_line_intersect(ODC_METHOD_PARAMS)
{
  const SplPatchRec &r = rec_of(self);
  const auto *p0 = gobj_arg<const GeoCoord>(a1);
  const auto *p1 = gobj_arg<const GeoCoord>(a2);
  GeoLine line;
  GeoGenLine(p0, p1, &line);
  GeoCoord pt;
  float t = 0.0f;
  GeoSurfPar par;
  // Both a line that misses and one that meets the patch outside the segment give the message, and
  // neither output is written. On success the knot values are divided by the segment counts: knot
  // 1.5 of 3 segments becomes 0.5.
  if (!line_hit(r, line, &pt, &t, &par) || t < 0.0f || t > 1.0f) {
    utl_echo_printf("No hit surface\n");
    return 0;
  }
  *gobj_arg<float>(a3) = t;
  *gobj_arg<GeoSurfPar>(a4) = GeoSurfPar{par.u / static_cast<float>(r.spl.num_segs_u),
                                         par.v / static_cast<float>(r.spl.num_segs_v)};
  return 1;
}

// The box of the inner net, columns and rows 1 .. num_segs + 1: the net points that carry the
// grid's corners and everything between them.
OdcReturnVal
sp_max_and_min(ODC_METHOD_PARAMS)
{
  const SplPatchRec &r = rec_of(self);
  auto *max = gobj_arg<GeoCoord>(a1);
  auto *min = gobj_arg<GeoCoord>(a2);
  // The box starts from net point (1, 1) so that max and min hold a real point before they grow.
  // For a 4 x 3 grid that is index 7, and the loops cover columns 1 to 4 and rows 1 to 3.
  const int cols = net_cols(r);
  *max = *min = r.gobj.coords[cols + 1];
  for (int j = 1; j <= r.spl.num_segs_v + 1; ++j)
    for (int i = 1; i <= r.spl.num_segs_u + 1; ++i)
      gobj_grow_box(r.gobj.coords[j * cols + i], max, min);
  return self;
}

// The grid as the patch gives it back, evaluated at the integer knots, v outer.
GeoCoord *
grid_points(const SplPatchRec &r)
{
  const int nu = r.spl.num_segs_u, nv = r.spl.num_segs_v;
  GeoCoord *pts = gobj_new_points(size_t(nu + 1) * size_t(nv + 1));
  for (int i = 0; i <= nv; ++i)
    for (int j = 0; j <= nu; ++j)
      eval_knot(r, static_cast<float>(j), static_cast<float>(i), &pts[i * (nu + 1) + j]);
  return pts;
}

OdcReturnVal
sp_report(ODC_METHOD_PARAMS)
{
  const SplPatchRec &r = rec_of(self);
  FILE *fd = gobj_arg<FILE>(a1);
  // The test groups as (a2 == 1 || interior) ? 5 : 2, so an interior patch gets 5 whatever a2 is.
  const int kind = a2 == 1 || r.spl.interior ? 5 : 2;
  gobj_put_record_name(fd, r.gobj.name);
  // The sizes written are segment counts, one less than the points per side; sp_script writes
  // point counts instead.
  std::fprintf(fd, "\t%d\n%d %d %d\n", kind, r.spl.num_segs_u, r.spl.num_segs_v, r.spl.num_pts);
  GeoCoord *pts = grid_points(r);
  const int n = (r.spl.num_segs_u + 1) * (r.spl.num_segs_v + 1);
  for (int k = 0; k < n; ++k)
    gobj_put_point(fd, "%16.9g %16.9g %16.9g\n", pts[k]);
  utl_free(pts);
  for (int k = 0; k < r.spl.num_pts; ++k)
    std::fprintf(fd, "%d %d\n", r.spl.extra_pts[2 * k], r.spl.extra_pts[2 * k + 1]);
  return self;
}

OdcReturnVal
sp_interp_points(ODC_METHOD_PARAMS)
{
  const SplPatchRec &r = rec_of(self);
  *gobj_arg<GeoCoord *>(a1) = grid_points(r);
  *gobj_arg<int>(a2) = r.spl.num_segs_u;
  *gobj_arg<int>(a3) = r.spl.num_segs_v;
  return self;
}

// The parameters of one inset border line: d/n, then the inner span ends, then (n - d)/n.
void
inset_sequence(int n, float *t)
{
  const float fn = static_cast<float>(n);
  t[0] = kInset / fn;
  for (int i = 0; i <= n - 2; ++i)
    t[i + 1] = static_cast<float>(i + 1) / fn;
  t[n] = (fn - kInset) / fn;
}

void
send_quads(const SplPatchRec &r, OdcObject win, int nu, int nv, int color)
{
  const float fu = static_cast<float>(nu), fv = static_cast<float>(nv);
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j) {
      // Neighbouring cells work out their common border from the same quotient, so their corners
      // agree exactly and no gaps open between quads.
      const float u0 = i / fu, u1 = (i + 1) / fu, v0 = j / fv, v1 = (j + 1) / fv;
      const GeoCoord quad[4] = {eval(r, u0, v0), eval(r, u0, v1), eval(r, u1, v1), eval(r, u1, v0)};
      OdcSendMsg(win, "addPolygon", 4, OdcPtrToArg(quad), color, 0, 0, 0);
    }
}

OdcReturnVal
sp_display(ODC_METHOD_PARAMS)
{
  const SplPatchRec &r = rec_of(self);
  const auto win = static_cast<OdcObject>(a1);
  // Normals are dropped for interior patches, and a4 = 0 selects lines instead of filled quads.
  const bool surface = a2 != 0, normals = a3 != 0 && !r.spl.interior, wire = a4 == 0;
  // A patch of 50 segments is drawn with 30 even spans, whose ends then need not fall on grid
  // points.
  const int nu = std::min(r.spl.num_segs_u, kDisplayMax),
            nv = std::min(r.spl.num_segs_v, kDisplayMax);
  const float fu = static_cast<float>(nu), fv = static_cast<float>(nv);
  if (surface && wire) {
    float tu[kDisplayMax + 1], tv[kDisplayMax + 1];
    inset_sequence(nu, tu);
    inset_sequence(nv, tv);
    GeoCoord line[kDisplayMax + 1];
    for (const float v : {kInset / fv, (fv - kInset) / fv}) {
      for (int i = 0; i <= nu; ++i)
        line[i] = eval(r, tu[i], v);
      OdcSendMsg(win, "addVectors", 1, nu + 1, OdcPtrToArg(line), 0, 0, 0);
    }
    for (const float u : {kInset / fu, (fu - kInset) / fu}) {
      for (int i = 0; i <= nv; ++i)
        line[i] = eval(r, u, tv[i]);
      OdcSendMsg(win, "addVectors", 1, nv + 1, OdcPtrToArg(line), 0, 0, 0);
    }
  } else if (surface) {
    send_quads(r, win, nu, nv, 0);
  }
  if (normals && wire) {
    // Starts at 0, so the normals have no length if the window does not set a size.
    float length = 0.0f;
    OdcSendMsg(win, "characteristicSize", OdcPtrToArg(&length), 0, 0, 0, 0, 0);
    length *= 8.0f;
    const float at[4][2] = {{kInset / fu, kInset / fv},
                            {kInset / fu, (fv - kInset) / fv},
                            {(fu - kInset) / fu, kInset / fv},
                            {(fu - kInset) / fu, (fv - kInset) / fv}};
    GeoCoord segs[8];
    for (int k = 0; k < 4; ++k) {
      const GeoCoord p = eval(r, at[k][0], at[k][1]);
      const GeoCoord n = normal_at(r, at[k][0], at[k][1]);
      // Each normal is a start and end pair, so four corners fill the eight points.
      segs[2 * k] = p;
      segs[2 * k + 1] = GeoCoord{p.x + length * n.x, p.y + length * n.y, p.z + length * n.z};
    }
    OdcSendMsg(win, "addVectors", 0, 8, OdcPtrToArg(segs), 0, 0, 0);
  } else if (normals) {
    // The same quads as for the surface, coloured by normal_dir instead of 0. With both options
    // on, the patch is sent twice.
    send_quads(r, win, nu, nv, r.spl.normal_dir);
  }
  return self;
}

OdcReturnVal
sp_corners(ODC_METHOD_PARAMS)
{
  corners_of(rec_of(self), gobj_arg<GeoCoord>(a2));
  *gobj_arg<int>(a1) = 4;
  return self;
}

OdcReturnVal
sp_tolerance(ODC_METHOD_PARAMS)
{
  *gobj_arg<float>(a1) = tolerance_of(rec_of(self));
  return self;
}

OdcReturnVal
sp_script(ODC_METHOD_PARAMS)
{
  const SplPatchRec &r = rec_of(self);
  FILE *fd = gobj_arg<FILE>(a1);
  std::fprintf(fd, "define patch %s = %d %d %d {\n", gobj_name_or_empty(r.gobj),
               r.spl.num_segs_u + 1, r.spl.num_segs_v + 1, r.spl.num_pts);
  // The surface passes through its grid at the segment boundaries: the stored grid is written
  // rather than the evaluated points, whose rounding would drift at every save and load.
  const int n = r.spl.num_coord;
  for (int k = 0; k < n; ++k) {
    gobj_put_point(fd, "\t{ %16.9g %16.9g %16.9g }", r.spl.coord_list[k]);
    // Entries are parted by a newline; the last is followed by the closing brace.
    std::fputs(k + 1 < n ? "\n" : "\n\t}", fd);
  }
  if (r.spl.num_pts > 0) {
    std::fputs(" {", fd);
    for (int k = 0; k < r.spl.num_pts; ++k)
      std::fprintf(fd, "  %d %d", r.spl.extra_pts[2 * k], r.spl.extra_pts[2 * k + 1]);
    std::fputs(" }", fd);
  }
  std::fputs(r.spl.interior ? " { interior }\n" : " { exterior }\n", fd);
  // The superclass writes its share after the interior or exterior mark and before the final
  // newline, so this call has to stay between them.
  OdcSendSuper(self, &SplPatchClassRec, "script", a1, 0, 0, 0, 0);
  std::fputs("\n", fd);
  return self;
}

OdcReturnVal
sp_xdr_write(ODC_METHOD_PARAMS)
{
  const SplPatchRec &r = rec_of(self);
  auto *st = gobj_arg<ZarPatchClass>(a1);
  const int flags[3] = {r.spl.material, r.spl.interior, r.spl.normal_dir};
  gobj_fill_patch_record(st, r.gobj, 2, r.spl.coord_list, r.spl.num_coord, static_cast<int>(a2),
                         flags, r.spl.centroid, r.spl.extra_pts, 2 * r.spl.num_pts);
  // sp_xdr_read refuses a record whose num_coord is not num_u * num_v, so these must match the
  // grid passed above.
  st->num_u = r.spl.num_u;
  st->num_v = r.spl.num_v;
  return self;
}

// The part's own arrays go first, since r lies inside the object that the superclass call disposes
// of. The guards match sp_duplicate, which leaves null pointers for zero counts.
OdcReturnVal
sp_free(ODC_METHOD_PARAMS)
{
  SplPatchRec &r = rec_of(self);
  utl_free(r.spl.u);
  utl_free(r.spl.v);
  if (r.spl.num_coord)
    utl_free(r.spl.coord_list);
  r.spl.num_coord = 0;
  if (r.spl.num_pts > 0)
    utl_free(r.spl.extra_pts);
  r.spl.num_pts = 0;
  return OdcSendSuper(self, &SplPatchClassRec, "free", 0, 0, 0, 0, 0);
}

const OdcSelEntry sp_sels[] = {
    {"isInOctTree", gobj_is_in_oct_tree},
    {"setInOctTree", gobj_set_in_oct_tree},
    {"clearInOctTree", gobj_clear_in_oct_tree},
    {"insertExtraPoints", sp_insert_extra_points},
    {"returnExtraPoints", gobj_return_extra_points},
    {"boundCurves", sp_bound_curves},
    {"overlayCurve", sp_overlay_curve},
    {"getCentroid", gobj_get_centroid},
    {"evaluate", sp_evaluate},
    {"normal", sp_normal},
    {"duplicate", sp_duplicate},
    {"reverse", sp_reverse},
    {"translate", sp_translate},
    {"rotateAxis", sp_rotate_axis},
    {"mirror", sp_mirror},
    {"hitTest", sp_hit_test},
    {"hitCentroid", gobj_patch_hit_centroid},
    {"hitBox", sp_hit_box},
    {"intersect", sp_intersect},
    {"lineIntersect", sp_line_intersect},
    {"maxAndMin", sp_max_and_min},
    {"report", sp_report},
    {"interpPoints", sp_interp_points},
    {"display", sp_display},
    {"corners", sp_corners},
    {"tolerance", sp_tolerance},
    {"script", sp_script},
    {"setInteriorFlag", gobj_set_interior_flag},
    {"getInteriorFlag", gobj_get_interior_flag},
    {"setMaterial", gobj_set_material},
    {"getMaterial", gobj_get_material},
    {"reverseNormal", gobj_reverse_normal},
    {"setNormal", gobj_set_normal},
    {"getNormal", gobj_get_normal},
    {"xDR_Write", sp_xdr_write},
    {"free", sp_free},
};
// Adding or removing a method means changing this number too.
static_assert(std::size(sp_sels) == 36);

// Item offsets count from the start of the whole record, so the position of the spl part is added
// to each field's offset within it.
constexpr int kPart = static_cast<int>(offsetof(SplPatchRec, spl));
#define SP_ITEM(f)                                                                                 \
  {                                                                                                \
#f, kPart + static_cast < int>(offsetof(SplPatchPart, f))                                      \
  }
// SP_ITEM makes the item name from the field name, so renaming a field also renames the item seen
// by lookups.
const OdcInstItem sp_items[] = {
    SP_ITEM(u),          SP_ITEM(v),         SP_ITEM(num_segs_u),        SP_ITEM(num_segs_v),
    SP_ITEM(extnd_u),    SP_ITEM(extnd_v),   SP_ITEM(interior),          SP_ITEM(material),
    SP_ITEM(normal_dir), SP_ITEM(num_coord), SP_ITEM(coord_list),        SP_ITEM(num_u),
    SP_ITEM(num_v),      SP_ITEM(centroid),  SP_ITEM(added_to_oct_tree), SP_ITEM(num_pts),
    SP_ITEM(extra_pts),
};
#undef SP_ITEM

const OdcSelEntry sp_factory_sels[] = {{"new", sp_new}, {"xDR_Read", sp_xdr_read}};

} // namespace

ODC_DEFINE_CLASS(SplPatch,
                 "SplPatch",
                 GeoObject,
                 sizeof(SplPatchRec),
                 sp_sels,
                 std::size(sp_sels),
                 sp_items,
                 std::size(sp_items),
                 sp_factory_sels,
                 std::size(sp_factory_sels));

int
SplIntersectRec(double sp,
                double fp,
                OdcObject curve,
                const SplPatchRec *spl,
                GeoCoord *coord,
                float *par_val,
                double tol)
{
  double par = 0.0;
  // A result of 1 is a crossing, -1 a lost surface and anything else a quiet failure; only -1
  // prints a message.
  const int found = gobj_patch_bisect(curve, chord_test, spl, sp, fp, tol, coord, &par);
  if (found == -1) {
    // The length reported is that of the chord first passed in, not of the last bracket tried.
    const GeoCoord start = gobj_curve_at(curve, static_cast<float>(sp));
    const GeoCoord finish = gobj_curve_at(curve, static_cast<float>(fp));
    utl_echo_printf("SplPatch:Intersect : Lost the surface (%e)\n",
                    static_cast<double>(GeoDist(&start, &finish)));
  }
  if (found != 1)
    return 0;
  *par_val = static_cast<float>(par);
  return 1;
}
