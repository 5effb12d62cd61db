// What the modeler's object classes share: octree flags and centroids, record names, hit tests,
// mirrors and rotations of coordinate sets, normals and materials, and the patch helpers.
#include "Gobj/gobj_int.h"

#include "Gobj/PolyCrv.h"
#include "Gobj/SplCrv.h"
#include "Gobj/zar_xdr.h"

#include "Odcp/odc_object.h"
#include "Utl/utl_echo.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Sends "&name" to get the address of that instance item and reads it as T. The result is
// dereferenced at once by the methods below, so the object's class must have an item of that name
// and T must be its real type.
template <typename T>
T *
item(OdcObject self, const char *ref)
{
  return reinterpret_cast<T *>(OdcSendMsg(self, ref, 0, 0, 0, 0, 0, 0));
}

} // namespace

OdcReturnVal
gobj_is_in_oct_tree(ODC_METHOD_PARAMS)
{
  return static_cast<OdcReturnVal>(*item<int>(self, "&added_to_oct_tree"));
}

OdcReturnVal
gobj_set_in_oct_tree(ODC_METHOD_PARAMS)
{
  *item<int>(self, "&added_to_oct_tree") = 1;
  return self;
}

OdcReturnVal
gobj_clear_in_oct_tree(ODC_METHOD_PARAMS)
{
  *item<int>(self, "&added_to_oct_tree") = 0;
  return self;
}

OdcReturnVal
gobj_get_centroid(ODC_METHOD_PARAMS)
{
  *gobj_arg<GeoCoord>(a1) = *item<GeoCoord>(self, "&centroid");
  return self;
}

void
gobj_copy_record_name(char *field, const char *name)
{
  const size_t n = name ? std::strlen(name) : 0;
  // A name of 90 characters gives 79 copied bytes and the terminator in field[79], the last byte
  // of the field. Bytes after the terminator keep their old contents.
  const size_t k = n > size_t(kZarNameMax) ? size_t(kZarNameMax) : n;
  if (k)
    std::memcpy(field, name, k);
  field[k] = '\0';
}

void
gobj_put_record_name(FILE *fd, const char *name)
{
  // The precision limits how much is read from name; no padding or line end is added.
  std::fprintf(fd, "%.*s", kZarNameMax, name ? name : "");
}

int
gobj_hit_point(const GeoPickRec *pick, const GeoCoord &pt, float factor, float *coord)
{
  GeoCoord foot;
  GeoPointPar t = 0.0f;
  GeoClstPtLine(&pick->vector, &pt, &foot, &t);
  // The pick tolerance runs linearly along the line, from tol[0] at t = 0 to tol[1] at t = 1. With
  // 0.1 and 0.3, t = 0.5 gives 0.2, and a factor of 5 then accepts points up to 1.0 away.
  const float tol = pick->tol[0] + (pick->tol[1] - pick->tol[0]) * t;
  if (factor * tol >= GeoDist(&pt, &foot)) {
    *coord = t;
    return 1;
  }
  return 0;
}

int
gobj_hit_segment(const GeoPickRec *pick, const GeoCoord &p0, const GeoCoord &p1, float *coord)
{
  GeoLine seg, perp;
  GeoGenLine(&p0, &p1, &seg);
  GeoPointPar ts = 0.0f, tv = 0.0f, tp = 0.0f;
  // Without a valid common perpendicular there is no nearest approach to measure, so this counts
  // as a miss.
  if (GeoPerpLine(&seg, &pick->vector, &perp, &ts, &tv, &tp) != GeoValid)
    return 0;
  // tp is a parameter along the perpendicular, so it becomes a distance only when multiplied by
  // the length of the direction.
  const float dist = std::fabs(tp) * GeoVecLen(&perp.e);
  // The nearest approach must fall on the segment itself, both ends included; the pick-line
  // parameter tv has no such limit here.
  if (dist <= (1.0f - tv) * pick->tol[0] + tv * pick->tol[1] && ts >= 0.0f && ts <= 1.0f) {
    *coord = tv;
    return 1;
  }
  return 0;
}

bool
gobj_in_box(const float eqns[6][4], const GeoCoord &p)
{
  // The plane normals point out of the box. For the plane (1, 0, 0, -10) a point at x = 12 gives 2
  // and is outside, while x = 10 gives 0 and still counts as inside.
  for (int i = 0; i < 6; ++i)
    if (eqns[i][0] * p.x + eqns[i][1] * p.y + eqns[i][2] * p.z + eqns[i][3] > 0.0f)
      return false;
  return true;
}

void
gobj_mirror_value(float *c, float value, int *on_plane)
{
  // The step is twice the distance to the plane: c = 3 mirrored in 5 has delta 4 and lands on 7.
  // The flag is only ever cleared here, so the caller must set it to 1 before the first
  // coordinate.
  const float delta = 2.0f * (value - *c);
  if (delta != 0.0f)
    *on_plane = 0;
  *c = *c + delta;
}

float *
gobj_axis_coord(GeoCoord *p, int axis)
{
  // Every axis other than 0 and 1 selects z, so a caller has to check the range first, as
  // gobj_mirror_sets does.
  return axis == 0 ? &p->x : axis == 1 ? &p->y : &p->z;
}

void
gobj_rotate_sets(OdcObject line, float angle, std::initializer_list<std::span<GeoCoord>> sets)
{
  GeoCoord dir, ref;
  // The axis is read once, before any point moves, and each point is then turned in place.
  gobj_line_axis(line, &dir, &ref);
  for (std::span<GeoCoord> set : sets)
    for (GeoCoord &p : set)
      RotateAboutAxis(&p, &ref, &dir, angle, &p);
}

void
gobj_mirror_sets(int axis,
                 float value,
                 int *on_plane,
                 std::initializer_list<std::span<GeoCoord>> sets)
{
  *on_plane = 1;
  // A bad axis returns with *on_plane at 1, the same answer as for points that all lie in the
  // plane.
  if (axis < 0 || axis > 2)
    return;
  for (std::span<GeoCoord> set : sets)
    for (GeoCoord &p : set)
      gobj_mirror_value(gobj_axis_coord(&p, axis), value, on_plane);
}

void
gobj_line_axis(OdcObject line, GeoCoord *dir, GeoCoord *ref)
{
  // The direction is the tangent at parameter 0. Both results are zeroed first, so they hold
  // defined values even if the line leaves one unwritten.
  float u = 0.0f;
  *dir = GeoCoord{0.0f, 0.0f, 0.0f};
  *ref = GeoCoord{0.0f, 0.0f, 0.0f};
  OdcSendMsg(line, "tangent", OdcPtrToArg(&u), OdcPtrToArg(dir), 0, 0, 0, 0);
  OdcSendMsg(line, "getReference", OdcPtrToArg(ref), 0, 0, 0, 0, 0);
}

void
gobj_put_point(FILE *fd, const char *format, const GeoCoord &p)
{
  // The format has to consume exactly three doubles.
  std::fprintf(fd, format, static_cast<double>(p.x), static_cast<double>(p.y),
               static_cast<double>(p.z));
}

OdcReturnVal
gobj_set_interior_flag(ODC_METHOD_PARAMS)
{
  *item<int>(self, "&interior") = static_cast<int>(a1);
  return self;
}

OdcReturnVal
gobj_get_interior_flag(ODC_METHOD_PARAMS)
{
  return static_cast<OdcReturnVal>(*item<int>(self, "&interior"));
}

OdcReturnVal
gobj_set_material(ODC_METHOD_PARAMS)
{
  *item<int>(self, "&material") = static_cast<int>(a1);
  return self;
}

OdcReturnVal
gobj_get_material(ODC_METHOD_PARAMS)
{
  return static_cast<OdcReturnVal>(*item<int>(self, "&material"));
}

OdcReturnVal
gobj_reverse_normal(ODC_METHOD_PARAMS)
{
  int &d = *item<int>(self, "&normal_dir");
  // Any value other than 2 turns into 2, so repeated calls starting from 0 give 2, 1, 2 and so on.
  d = d == 2 ? 1 : 2;
  return self;
}

OdcReturnVal
gobj_set_normal(ODC_METHOD_PARAMS)
{
  *item<int>(self, "&normal_dir") = static_cast<int>(a1);
  return self;
}

OdcReturnVal
gobj_get_normal(ODC_METHOD_PARAMS)
{
  return static_cast<OdcReturnVal>(*item<int>(self, "&normal_dir"));
}

float
gobj_corner_tolerance(const GeoCoord *c, int n)
{
  // Starting at 1 caps the result at 0.02. A shortest side of 0.5 gives 0.01, and two coinciding
  // consecutive corners give 0.
  float tol = 1.0f;
  for (int i = 0; i < n; ++i) {
    // The remainder closes the loop, so the side from the last corner back to the first is
    // measured too.
    const float d = GeoDist(&c[i], &c[(i + 1) % n]);
    if (d < tol)
      tol = d;
  }
  return 0.02f * tol;
}

GeoCoord
gobj_curve_at(OdcObject curve, float u)
{
  // The answer to the message is not examined, so a curve that writes nothing yields the origin.
  GeoCoord p{0.0f, 0.0f, 0.0f};
  OdcSendMsg(curve, "evaluate", OdcPtrToArg(&u), OdcPtrToArg(&p), 0, 0, 0, 0);
  return p;
}

GeoCoord *
gobj_new_points(size_t n)
{
  return static_cast<GeoCoord *>(utl_calloc(n, sizeof(GeoCoord)));
}

void
gobj_store_extra(int **extra, int *num, int n, const int *src, int width)
{
  // The old list is released before src is copied, so src must not point into it.
  if (*num > 0 && *extra)
    utl_free(*extra);
  *extra = nullptr;
  *num = 0;
  // *num counts entries, not ints: n = 3 with a width of 2 copies 6 ints and stores 3.
  if (n <= 0 || !src)
    return;
  *extra = gobj_copy_array(src, size_t(n) * size_t(width));
  *num = n;
}

OdcReturnVal
gobj_return_extra_points(ODC_METHOD_PARAMS)
{
  *gobj_arg<int>(a1) = *item<int>(self, "&num_pts");
  *gobj_arg<int *>(a2) = *item<int *>(self, "&extra_pts");
  return self;
}

OdcReturnVal
gobj_patch_hit_centroid(ODC_METHOD_PARAMS)
{
  return static_cast<OdcReturnVal>(gobj_hit_point(gobj_arg<const GeoPickRec>(a1),
                                                  *item<GeoCoord>(self, "&centroid"), 5.0f,
                                                  gobj_arg<float>(a2)));
}

int
gobj_patch_in_box(
    const float eqns[6][4], int pick_type, const GeoCoord &centroid, const GeoCoord *corners, int n)
{
  if (pick_type != 0)
    return gobj_in_box(eqns, centroid) ? 1 : 0;
  // One corner outside rejects the patch; a count of 0 passes.
  for (int i = 0; i < n; ++i)
    if (!gobj_in_box(eqns, corners[i]))
      return 0;
  return 1;
}

void
gobj_translate_sets(const GeoCoord *trans, std::initializer_list<std::span<GeoCoord>> sets)
{
  // The points change in place, so trans must not refer to one of them: it would change halfway
  // and shift the rest by a different amount.
  for (std::span<GeoCoord> set : sets)
    for (GeoCoord &p : set)
      GeoSumVec(&p, trans, &p);
}

void
gobj_fill_patch_record(ZarPatchClass *st,
                       const GeoObjectPart &g,
                       int patch_type,
                       const GeoCoord *pts,
                       int n,
                       int grp,
                       const int flags[3],
                       const GeoCoord &centroid,
                       const int *extra,
                       int num_extra)
{
  gobj_copy_record_name(st->name, g.name);
  st->patch_type = patch_type;
  st->num_coord = n;
  // The record gets arrays of its own, so later changes to the patch do not reach it.
  st->coords = gobj_copy_array(pts, size_t(n));
  st->num_u = st->num_v = 0;
  st->group = grp;
  // The order in flags is fixed: material, interior flag, normal direction.
  st->material = flags[0];
  st->interior = flags[1];
  st->normal_dir = flags[2];
  st->centroid = centroid;
  // This count is in single ints, unlike the one in gobj_store_extra, which counts entries of
  // width ints.
  st->num_extra = num_extra;
  st->extra_pts = num_extra > 0 ? gobj_copy_array(extra, size_t(num_extra)) : nullptr;
}

int
gobj_overlay_count(float du, float dv)
{
  // Spans of 2.3 and -4.1 round up to 3 and 5, so 5 is taken and doubled to 10. A count of 19
  // becomes 38 while 20 stays 20, and two zero spans end as 1.
  int n = static_cast<int>(std::fmax(std::ceil(std::fabs(du)), std::ceil(std::fabs(dv))));
  if (n < 20)
    n *= 2;
  return n <= 0 ? 1 : n;
}

void
gobj_grow_box(const GeoCoord &p, GeoCoord *max, GeoCoord *min)
{
  // fmax and fmin return the other operand when one is NaN, so a NaN coordinate leaves the box as
  // it was. The box needs starting values from the caller.
  max->x = std::fmax(max->x, p.x);
  max->y = std::fmax(max->y, p.y);
  max->z = std::fmax(max->z, p.z);
  min->x = std::fmin(min->x, p.x);
  min->y = std::fmin(min->y, p.y);
  min->z = std::fmin(min->z, p.z);
}

namespace {

// Halving a bracket of 0.05 this often reaches the float resolution of the parameter, after
// which a bisection would only repeat itself.
constexpr int kMaxBisections = 60;

} // namespace

int
gobj_patch_bisect(OdcObject curve,
                  GobjChordTest test,
                  const void *patch,
                  double sp,
                  double fp,
                  double tol,
                  GeoCoord *coord,
                  double *par)
{
  // sp may be larger than fp, as in the backward sweep of gobj_patch_intersect; halving works the
  // same in both directions.
  for (int depth = 0; depth < kMaxBisections; ++depth) {
    const double mp = 0.5 * (sp + fp);
    // The bracket is kept in double, but the curve is evaluated at float parameters, which sets
    // the limit on how fine it can get.
    const GeoCoord start = gobj_curve_at(curve, static_cast<float>(sp));
    const GeoCoord finish = gobj_curve_at(curve, static_cast<float>(fp));
    const GeoCoord mid = gobj_curve_at(curve, static_cast<float>(mp));
    GeoCoord hit;
    // The half next to sp is tried first, so if both halves cross, the crossing nearer to sp is
    // followed.
    if (test(patch, start, mid, &hit)) {
      // The accepted result is the point on the curve, not the patch's hit point, so *coord and
      // *par belong together.
      if (GeoDist(&mid, &hit) < tol) {
        *coord = mid;
        *par = mp;
        return 1;
      }
      fp = mp;
    } else if (test(patch, mid, finish, &hit)) {
      if (GeoDist(&mid, &hit) < tol) {
        *coord = mid;
        *par = mp;
        return 1;
      }
      sp = mp;
    } else {
      // The whole chord crossed, yet neither shorter chord does, which can happen because chords
      // only approximate the curve. A GobjRefine built on this must turn -1 into 0, since
      // gobj_patch_intersect takes any non-zero answer as a crossing.
      return -1;
    }
  }
  return 0;
}

int
gobj_patch_intersect(OdcObject curve,
                     GobjChordTest test,
                     GobjRefine refine,
                     const void *patch,
                     const char *cls,
                     GeoCoord *coord,
                     float *par,
                     int ignore_flg,
                     const GeoCoord *ignore)
{
  constexpr float kStep = 0.05f;
  // The curve's own range 0 to 1 comes first, so a crossing there is found before one on the
  // extensions at either end.
  static constexpr struct {
    float s, f, dir, limit;
  } sweeps[] = {
      {0.0f, 0.05f, 1.0f, 1.04f}, {0.0f, -0.05f, -1.0f, -1.04f}, {1.0f, 1.05f, 1.0f, 2.04f}};
  for (const auto &sw : sweeps) {
    float s = sw.s, f = sw.f;
    // s and f gather rounding error with each added step. A limit of 1.04 still admits a last f
    // slightly above 1.0 and stops before 1.05, which makes 20 chords; the other two limits work
    // alike.
    for (; sw.dir > 0 ? f <= sw.limit : f >= sw.limit; s += sw.dir * kStep, f += sw.dir * kStep) {
      const GeoCoord start = gobj_curve_at(curve, s), finish = gobj_curve_at(curve, f);
      GeoCoord hit;
      if (!test(patch, start, finish, &hit))
        continue;
      const double tol = static_cast<double>(GeoDist(&start, &finish)) / 1000.0;
      GeoCoord at;
      float at_par = 0.0f;
      if (!refine(s, f, curve, patch, &at, &at_par, tol))
        continue;
      // The comparison is exact, so ignore must hold the very floats an earlier call returned.
      // After a match the sweep moves on to the next chord and does not search the rest of this
      // one.
      if (ignore_flg && ignore && at.x == ignore->x && at.y == ignore->y && at.z == ignore->z)
        continue;
      *coord = at;
      *par = at_par;
      return 1;
    }
  }
  utl_echo_printf("%s:Intersect : no intersection \n", cls);
  return 0;
}

GeoCoord
gobj_location(OdcObject point)
{
  // Zeroed first, so the result is defined even if the object writes nothing.
  GeoCoord p{0.0f, 0.0f, 0.0f};
  OdcSendMsg(point, "location", OdcPtrToArg(&p), 0, 0, 0, 0, 0);
  return p;
}

OdcClass
gobj_class(OdcObject obj)
{
  // The reply carries the class pointer as an integer, hence the conversion back through OdcArg.
  return static_cast<OdcClass>(
      OdcArgToPtr(static_cast<OdcArg>(OdcSendMsg(obj, "class", 0, 0, 0, 0, 0, 0))));
}

bool
gobj_within(const GeoCoord &a, const GeoCoord &b, float tol)
{
  // The test is a cube, not a sphere: with tol 1, an offset of 0.9 in all three coordinates passes
  // although the points are about 1.56 apart. A tolerance of 0 still accepts equal points.
  return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}

GobjPatchKey
gobj_patch_key(OdcObject patch)
{
  // Starts from zeros. If the tolerance stays 0, no candidate can match, as gobj_patch_matches
  // asks for a distance strictly below it.
  GobjPatchKey k{};
  k.cls = gobj_class(patch);
  float half = 0.5f;
  OdcSendMsg(patch, "evaluate", OdcPtrToArg(&half), OdcPtrToArg(&half), OdcPtrToArg(&k.centre), 0,
             0, 0);
  OdcSendMsg(patch, "corners", OdcPtrToArg(&k.n), OdcPtrToArg(k.corners), 0, 0, 0, 0);
  // Keeps the later loops inside the four slots of corners.
  if (k.n < 0 || k.n > 4)
    k.n = 0;
  OdcSendMsg(patch, "tolerance", OdcPtrToArg(&k.tol), 0, 0, 0, 0, 0);
  return k;
}

bool
gobj_patch_matches(const GobjPatchKey &key, OdcObject candidate)
{
  // The class is compared first, which spares patches of another kind the evaluation of their
  // geometry.
  if (gobj_class(candidate) != key.cls)
    return false;
  float half = 0.5f;
  GeoCoord centre{};
  OdcSendMsg(candidate, "evaluate", OdcPtrToArg(&half), OdcPtrToArg(&half), OdcPtrToArg(&centre), 0,
             0, 0);
  // Written as a negation so that a NaN distance also rejects the candidate.
  if (!(GeoDist(&centre, &key.centre) < key.tol))
    return false;
  int n = 0;
  GeoCoord corners[4];
  OdcSendMsg(candidate, "corners", OdcPtrToArg(&n), OdcPtrToArg(corners), 0, 0, 0, 0);
  // Equal counts also bound n to 0 through 4, as key.n was limited, before the candidate's corners
  // are read.
  if (n != key.n)
    return false;
  // Corner order does not matter: a patch with corners A, B, C, D matches one listed as C, D, A, B
  // or D, C, B, A.
  for (int i = 0; i < key.n; ++i) {
    bool near = false;
    for (int j = 0; j < n && !near; ++j)
      near = GeoDist(&key.corners[i], &corners[j]) < key.tol;
    if (!near)
      return false;
  }
  return true;
}

bool
gobj_curve_joins(OdcObject curve, const GeoCoord &p0, const GeoCoord &p1, float tol)
{
  // The start of the curve decides which point the finish must meet, so a curve running from p1 to
  // p0 joins them just as well. When the start is near both points, p0 is taken for it and the
  // other way round is not tried.
  const GeoCoord s = gobj_curve_at(curve, 0.0f);
  const GeoCoord *other;
  if (gobj_within(s, p0, tol))
    other = &p1;
  else if (gobj_within(s, p1, tol))
    other = &p0;
  else
    return false;
  return gobj_within(gobj_curve_at(curve, 1.0f), *other, tol);
}

void
gobj_nearest_pair(std::span<const OdcObject> points, OdcObject pair[2], float *best)
{
  // Locations are read once up front, so the double loop sends no messages.
  std::vector<GeoCoord> at(points.size());
  for (size_t i = 0; i < points.size(); ++i)
    at[i] = gobj_location(points[i]);
  for (size_t i = 0; i < points.size(); ++i)
    for (size_t j = 0; j < points.size(); ++j) {
      if (i == j)
        continue;
      const float dx = at[i].x - at[j].x, dy = at[i].y - at[j].y, dz = at[i].z - at[j].z;
      const float d = dx * dx + dy * dy + dz * dz;
      // The strict test keeps the first of equal pairs, and with it the earlier entry in pair[0].
      // The caller must preset *best, since pair stays unwritten when nothing is below it.
      if (d < *best) {
        *best = d;
        pair[0] = points[i];
        pair[1] = points[j];
      }
    }
}

float
gobj_clamp_tolerance(float tol)
{
  // A tolerance of 0.0005 stays, 0.01 is cut to 0.001, and 0 is raised to 0.001.
  return tol > 0.001f || tol < 1e-5f ? 0.001f : tol;
}

// Returns a snapshot, so the table may change while a caller walks the list; a handle freed in the
// meantime remains in it.
std::vector<GroupItem>
gobj_entries(OdcObject container)
{
  std::vector<GroupItem> out;
  tblHandle t = nullptr;
  // Anything that is not a group is read as a GeomCompRec, so container must be one of the two.
  if (OdcSendMsg(container, "isKindOf", OdcPtrToArg(GroupClass), 0, 0, 0, 0, 0)) {
    t = static_cast<GroupRec *>(OdcObjectInstance(container))->grp.itemTBL;
    tblPtr data;
    tblKey key;
    for (tblBoolean more = tblFIRST(t, &data, &key); more; more = tblNEXT(t, &data, &key))
      out.push_back(*reinterpret_cast<GroupItem *>(data));
  } else {
    gobj_for_items(static_cast<GeomCompRec *>(OdcObjectInstance(container))->gcomp,
                   [&](const gcmItem &item, tblKey) {
                     out.push_back(GroupItem{item.obj_type, item.obj});
                     return true;
                   });
  }
  // Empty entries are dropped here, so callers can send messages to every entry; gobj_for_items
  // does not filter them.
  std::erase_if(out, [](const GroupItem &i) { return i.obj == 0; });
  return out;
}

int
gobj_find_point(std::span<const GroupItem> items, const GeoCoord &at, float tol, OdcObject *dup)
{
  for (const GroupItem &item : items) {
    if (item.obj_type != GeoTypePoint)
      continue;
    const GeoCoord p = gobj_location(item.obj);
    // The first match wins, not the nearest: with tol 0.1, an entry 0.09 away hides a later one
    // 0.01 away.
    if (GeoDist(&p, &at) < tol) {
      *dup = item.obj;
      return 1;
    }
  }
  return 0;
}

int
gobj_find_joining_curve(std::span<const GroupItem> items, OdcArg p0, OdcArg p1, OdcArg curve)
{
  const GeoCoord &a = *gobj_arg<const GeoCoord>(p0);
  const GeoCoord &b = *gobj_arg<const GeoCoord>(p1);
  // Points 10 apart give a tolerance of 0.01. For coinciding points it is 0, and then a curve
  // joins them only if both its ends equal that point exactly.
  const float tol = GeoDist(&a, &b) / 1000.0f;
  for (const GroupItem &item : items) {
    if (item.obj_type == GeoTypeGroup) {
      // Groups are asked at their place in slot order, so a curve in an early group is found
      // before a later curve of the container itself.
      if (gobj_send(item.obj, "joiningCurve", p0, p1, curve))
        return 1;
    } else if (item.obj_type == GeoTypeCurve && gobj_curve_joins(item.obj, a, b, tol)) {
      *gobj_arg<OdcObject>(curve) = item.obj;
      return 1;
    }
  }
  return 0;
}

int
gobj_find_end_points(
    std::span<const GroupItem> items, OdcArg curve, OdcArg start, OdcArg end, bool groups)
{
  const auto c = static_cast<OdcObject>(curve);
  const GeoCoord s = gobj_curve_at(c, 0.0f), e = gobj_curve_at(c, 1.0f);
  // Scaled to the distance between the ends, so a closed curve gets 0 and a point must equal the
  // end exactly.
  const float tol = GeoDist(&s, &e) / 1000.0f;
  bool has0 = false, has1 = false;
  for (const GroupItem &item : items) {
    if (item.obj_type == GeoTypeGroup && groups) {
      // A group has to find both ends itself: a single end found inside it sets neither has0 nor
      // has1 here.
      if (gobj_send(item.obj, "endPoints", curve, start, end))
        return 1;
    } else if (item.obj_type == GeoTypePoint) {
      const GeoCoord p = gobj_location(item.obj);
      // The two tests are independent, so one point can serve as both ends of a closed curve. Each
      // end keeps the first point that fits.
      if (!has0 && gobj_within(p, s, tol)) {
        *gobj_arg<OdcObject>(start) = item.obj;
        has0 = true;
      }
      if (!has1 && gobj_within(p, e, tol)) {
        *gobj_arg<OdcObject>(end) = item.obj;
        has1 = true;
      }
      if (has0 && has1)
        return 1;
    }
  }
  return 0;
}

void
gobj_register_in_oct_tree(std::span<const GroupItem> items, OdcObject tree, int num)
{
  for (const GroupItem &item : items) {
    if (item.obj_type == GeoTypeGroup) {
      // num is handed on unchanged, so the members of a group are added with the count of the
      // outer caller.
      gobj_send(item.obj, "insertInOctTree", static_cast<OdcArg>(tree), num);
    } else if ((item.obj_type == GeoTypePoint || item.obj_type == GeoTypeCurve) &&
               !gobj_send(item.obj, "isInOctTree")) {
      GeoCoord c{};
      gobj_send(item.obj, "getCentroid", OdcPtrToArg(&c));
      gobj_send(tree, "addZarObj", static_cast<OdcArg>(item.obj), OdcPtrToArg(&c), item.obj_type,
                num);
      gobj_send(item.obj, "setInOctTree");
    }
  }
}

void
gobj_widen_box(float box[6], const GeoCoord &p)
{
  const float c[3] = {p.x, p.y, p.z};
  for (int i = 0; i < 3; ++i) {
    box[i] = std::fmin(box[i], c[i]);
    box[3 + i] = std::fmax(box[3 + i], c[i]);
  }
}

void
gobj_write_item_record(Zar_ClassDesc *desc, int kind, OdcObject obj, int grp)
{
  switch (kind) {
  case GeoTypePoint:
    // The new slot is used at once, because the next append may move the whole array.
    gobj_send(obj, "xDR_Write", OdcPtrToArg(gobj_append_record(&desc->points, &desc->num_points)),
              grp);
    break;
  case GeoTypeCurve:
    // Tested before a slot is appended, so a skipped curve leaves no empty record and does not
    // raise num_curves.
    if (gobj_class(obj) == PolyCrvClass) {
      const auto *name = reinterpret_cast<const char *>(gobj_send(obj, "name"));
      utl_echo_printf("xDR_Write: polynomial curve %s has no record kind and is not written\n",
                      name ? name : "");
      break;
    }
    gobj_send(obj, "xDR_Write", OdcPtrToArg(gobj_append_record(&desc->curves, &desc->num_curves)),
              grp);
    break;
  case GeoTypeSurface:
    gobj_send(obj, "xDR_Write", OdcPtrToArg(gobj_append_record(&desc->patches, &desc->num_patches)),
              grp);
    break;
  default:
    break;
  }
}

char *
gobj_copy_string(const char *s)
{
  const size_t n = s ? std::strlen(s) : 0;
  // One byte is requested even for an empty name, so there is room for the terminator. The caller
  // owns the copy.
  auto *c = static_cast<char *>(utl_malloc(n + 1));
  if (n)
    std::memcpy(c, s, n);
  c[n] = '\0';
  return c;
}
