// The "Line" class: a named straight segment, its evaluation, length and tangent, sweeps, hit
// test, display, duplication and script line.
#include "Gobj/Point.h"

#include "Gobj/SplCrv.h"
#include "Gobj/gobj_int.h"
#include "Gobj/zar_xdr.h"

#include "Odcp/odc_object.h"
#include "Utl/utl_mm.h"

#include <cmath>
#include <cstddef>
#include <iterator>

namespace {

// Unchecked cast from handle to record: every method here relies on being sent to a line. The
// reference is to the live record, so writing through it changes the line itself.
LineRec &
rec_of(OdcObject obj)
{
  return *static_cast<LineRec *>(OdcObjectInstance(obj));
}

GeoCoord
at(const LineRec &r, float u)
{
  const GeoCoord &p0 = r.gobj.coords[0], &p1 = r.gobj.coords[1];
  return {p0.x + u * (p1.x - p0.x), p0.y + u * (p1.y - p0.y), p0.z + u * (p1.z - p0.z)};
}

// The stored centroid is kept at the midpoint whenever the end points change, so that the
// octree and centroid picking find a moved line where it is.
void
recentre(LineRec &r)
{
  r.line.centroid = at(r, 0.5f);
}

// Shared by "new" and "xDR_Read". Both points are read through their pointers, so neither may be
// null; the name is handed on as it came. Answers 0 when the inherited "new" does.
OdcObject
make(OdcObject factory, const GeoCoord *p0, const GeoCoord *p1, const char *name)
{
  // The inherited "new" takes a count and one array, while the two ends may lie anywhere in
  // memory, so they are first put side by side.
  const GeoCoord ends[2] = {*p0, *p1};
  const OdcObject obj =
      OdcSendSuper(factory, &LineFactoryRec, "new", 2, OdcPtrToArg(ends), OdcPtrToArg(name), 0, 0);
  if (obj) {
    recentre(rec_of(obj));
    rec_of(obj).line.added_to_oct_tree = 0;
  }
  return obj;
}

OdcReturnVal
ln_new(ODC_METHOD_PARAMS)
{
  return make(self, gobj_arg<const GeoCoord>(a1), gobj_arg<const GeoCoord>(a2),
              gobj_arg<const char>(a3));
}

// A record with fewer than two coordinates makes no line.
OdcReturnVal
ln_xdr_read(ODC_METHOD_PARAMS)
{
  const auto *ct = gobj_arg<const ZarCurveClass>(a1);
  if (ct->num_coord < 2 || !ct->coords)
    return 0;
  const OdcObject obj = make(self, &ct->coords[0], &ct->coords[1], ct->name);
  // A centroid at the origin counts as not given, and the midpoint set by make stays. A record
  // with ends (0,0,0) and (2,0,0) and centroid (0,0,0) therefore yields (1,0,0); any other stored
  // centroid replaces the midpoint, even when it lies off the line.
  if (obj && !gobj_is_origin(ct->centroid))
    rec_of(obj).line.centroid = ct->centroid;
  return obj;
}

// Replaces both end points in place; the handle, the name and the octree flag stay as they were.
OdcReturnVal
ln_re_new(ODC_METHOD_PARAMS)
{
  LineRec &r = rec_of(self);
  r.gobj.coords[0] = *gobj_arg<const GeoCoord>(a1);
  r.gobj.coords[1] = *gobj_arg<const GeoCoord>(a2);
  recentre(r);
  return self;
}

OdcReturnVal
ln_evaluate(ODC_METHOD_PARAMS)
{
  *gobj_arg<GeoCoord>(a2) = at(rec_of(self), *gobj_arg<const float>(a1));
  return self;
}

OdcReturnVal
ln_length(ODC_METHOD_PARAMS)
{
  const LineRec &r = rec_of(self);
  *gobj_arg<float>(a1) = GeoDist(&r.gobj.coords[0], &r.gobj.coords[1]);
  return self;
}

OdcReturnVal
ln_tangent(ODC_METHOD_PARAMS)
{
  const LineRec &r = rec_of(self);
  GeoCoord d;
  GeoDiffVec(&r.gobj.coords[1], &r.gobj.coords[0], &d);
  const float len = GeoVecLen(&d);
  *gobj_arg<GeoCoord>(a2) = {d.x / len, d.y / len, d.z / len};
  return self;
}

OdcReturnVal
ln_get_reference(ODC_METHOD_PARAMS)
{
  *gobj_arg<GeoCoord>(a1) = rec_of(self).gobj.coords[0];
  return self;
}

OdcReturnVal
ln_get_num_segments(ODC_METHOD_PARAMS)
{
  return 1;
}

// Through a spline of the two end points; a sweep that makes nothing answers the line, not
// the spline freed here.
OdcReturnVal
ln_sweep_along_curve(ODC_METHOD_PARAMS)
{
  const LineRec &r = rec_of(self);
  const auto spline = static_cast<OdcObject>(OdcSendFactoryMsg(
      SplCrvClass, "new", 2, OdcPtrToArg(r.gobj.coords), OdcPtrToArg("sweep_line"), 0, 0));
  if (!spline)
    return self;
  // The spline has to live until the sweep has returned. Its handle is compared again after
  // "free", but only as a value, never followed.
  const OdcReturnVal made = OdcSendMsg(spline, "sweepAlongCurve", a1, a2, a3, a4, 0, 0);
  OdcSendMsg(spline, "free", 0, 0, 0, 0, 0, 0);
  return made == spline ? self : made;
}

OdcReturnVal
ln_report(ODC_METHOD_PARAMS)
{
  const LineRec &r = rec_of(self);
  std::puts("LINE");
  for (int k = 0; k < 2; ++k)
    gobj_put_point(stdout, "%16.9g %16.9g %16.9g\n", r.gobj.coords[k]);
  return self;
}

// The parameter is written by GeoClstPtLine straight to the caller's float; the closest point
// itself is dropped.
OdcReturnVal
ln_get_par_at_point(ODC_METHOD_PARAMS)
{
  const LineRec &r = rec_of(self);
  GeoLine line;
  GeoGenLine(&r.gobj.coords[0], &r.gobj.coords[1], &line);
  GeoCoord foot;
  GeoClstPtLine(&line, gobj_arg<const GeoCoord>(a1), &foot, gobj_arg<float>(a2));
  return 1;
}

OdcReturnVal
ln_display(ODC_METHOD_PARAMS)
{
  OdcSendMsg(static_cast<OdcObject>(a1), "addVectors", 1, 2, OdcPtrToArg(rec_of(self).gobj.coords),
             0, 0, 0);
  return self;
}

OdcReturnVal
ln_duplicate(ODC_METHOD_PARAMS)
{
  const OdcObject copy = OdcSendSuper(self, &LineClassRec, "duplicate", a1, 0, 0, 0, 0);
  if (copy) {
    // Copied, not recomputed, so that a centroid taken from a record survives duplication. The
    // octree flag is not carried over: the copy has yet to be registered itself.
    rec_of(copy).line.centroid = rec_of(self).line.centroid;
    rec_of(copy).line.added_to_oct_tree = 0;
  }
  return copy;
}

OdcReturnVal
ln_script(ODC_METHOD_PARAMS)
{
  FILE *fd = gobj_arg<FILE>(a1);
  const LineRec &r = rec_of(self);
  std::fprintf(fd, "define line %s = {", gobj_name_or_empty(r.gobj));
  gobj_put_point(fd, "{ %16.9g %16.9g %16.9g } ", r.gobj.coords[0]);
  gobj_put_point(fd, "{ %16.9g %16.9g %16.9g }}", r.gobj.coords[1]);
  // The inherited part goes out before the newline, so whatever it writes stays on the line's own
  // script line.
  OdcSendSuper(self, &LineClassRec, "script", a1, 0, 0, 0, 0);
  std::fputs("\n", fd);
  return self;
}

OdcReturnVal
ln_hit_test(ODC_METHOD_PARAMS)
{
  const LineRec &r = rec_of(self);
  return static_cast<OdcReturnVal>(gobj_hit_segment(
      gobj_arg<const GeoPickRec>(a1), r.gobj.coords[0], r.gobj.coords[1], gobj_arg<float>(a2)));
}

OdcReturnVal
ln_hit_centroid(ODC_METHOD_PARAMS)
{
  return static_cast<OdcReturnVal>(gobj_hit_point(
      gobj_arg<const GeoPickRec>(a1), rec_of(self).line.centroid, 3.0f, gobj_arg<float>(a2)));
}

// With a2 nonzero the centroid alone decides. Otherwise both ends must be inside, which for a
// convex box means the whole segment is; a line that passes through the box with an end outside is
// not hit.
OdcReturnVal
ln_hit_box(ODC_METHOD_PARAMS)
{
  const LineRec &r = rec_of(self);
  const auto *eqns = gobj_arg<const float[4]>(a1);
  if (a2 != 0)
    return gobj_in_box(eqns, r.line.centroid) ? 1 : 0;
  return gobj_in_box(eqns, r.gobj.coords[0]) && gobj_in_box(eqns, r.gobj.coords[1]) ? 1 : 0;
}

// Answers 1 and writes the crossing point only when the ends lie strictly on opposite sides. For
// the plane z = 1 (c = 1, d = -1) and a line from z = 0 to z = 4, s0 = -1 and s1 = 3, so t = 1/4
// and the point has z = 1.
OdcReturnVal
ln_intersect_plane(ODC_METHOD_PARAMS)
{
  const LineRec &r = rec_of(self);
  const auto *pl = gobj_arg<const GeoPlanEqn>(a1);
  const GeoCoord &p0 = r.gobj.coords[0], &p1 = r.gobj.coords[1];
  const double a = pl->a, b = pl->b, c = pl->c, d = pl->d;
  const double s0 = a * p0.x + b * p0.y + c * p0.z + d;
  const double s1 = a * p1.x + b * p1.y + c * p1.z + d;
  // An end exactly on the plane makes the product 0 and counts as no crossing, as does a line
  // lying in the plane. The negated test also turns away NaN.
  if (!(s0 * s1 < 0.0))
    return 0;
  // The divisor is s1 - s0 worked out without d; the signs differ here, so it is not a division by
  // zero.
  const double t = -s0 / (a * (p1.x - p0.x) + b * (p1.y - p0.y) + c * (p1.z - p0.z));
  *gobj_arg<GeoCoord>(a2) = at(r, static_cast<float>(t));
  return 1;
}

// The parameter is the distance from the first end divided by the length: 1 unit along a line of
// length 4 gives 0.25. A distance has no sign, so the point is expected on the line, on the second
// end's side of the first. A line of zero length answers 0 and leaves the caller's value alone.
OdcReturnVal
ln_find_parameter(ODC_METHOD_PARAMS)
{
  const LineRec &r = rec_of(self);
  const float len = GeoDist(&r.gobj.coords[0], &r.gobj.coords[1]);
  if (len == 0.0f)
    return 0;
  const float d = GeoDist(gobj_arg<const GeoCoord>(a1), &r.gobj.coords[0]);
  *gobj_arg<float>(a2) = d == 0.0f ? 0.0f : d / len;
  return 1;
}

// Evaluation is linear in u, so equal parameter steps already give equal lengths and the arguments
// are left untouched.
OdcReturnVal
ln_uniform_param(ODC_METHOD_PARAMS)
{
  return self;
}

// Compares axis by axis, so the tolerance spans a cube, not a sphere: with tol 0.01 an offset of
// 0.009 on all three axes passes, though the distance is about 0.0156.
bool
near_all(const GeoCoord &p, const GeoCoord &q, float tol)
{
  return std::fabs(p.x - q.x) <= tol && std::fabs(p.y - q.y) <= tol && std::fabs(p.z - q.z) <= tol;
}

// Snaps at most one end to the given point. The first end is tried first and wins when both are
// within tolerance.
OdcReturnVal
ln_fine_tune_geometry(ODC_METHOD_PARAMS)
{
  LineRec &r = rec_of(self);
  const GeoCoord coord = *gobj_arg<const GeoCoord>(a1);
  // The small addition lets a caller's tolerance of 0 still match coordinates that differ by
  // rounding.
  const float toler = *gobj_arg<const float>(a2) + 1e-6f;
  if (near_all(r.gobj.coords[0], coord, toler))
    r.gobj.coords[0] = coord;
  else if (near_all(r.gobj.coords[1], coord, toler))
    r.gobj.coords[1] = coord;
  recentre(r);
  return self;
}

// The inherited method must run first, because the midpoint is taken from the end points it has
// moved. The same order holds for "rotateAxis" and "mirror".
OdcReturnVal
ln_translate(ODC_METHOD_PARAMS)
{
  OdcSendSuper(self, &LineClassRec, "translate", a1, 0, 0, 0, 0);
  recentre(rec_of(self));
  return self;
}

OdcReturnVal
ln_rotate_axis(ODC_METHOD_PARAMS)
{
  OdcSendSuper(self, &LineClassRec, "rotateAxis", a1, a2, 0, 0, 0);
  recentre(rec_of(self));
  return self;
}

OdcReturnVal
ln_mirror(ODC_METHOD_PARAMS)
{
  OdcSendSuper(self, &LineClassRec, "mirror", a1, a2, a3, 0, 0);
  recentre(rec_of(self));
  return self;
}

OdcReturnVal
ln_xdr_write(ODC_METHOD_PARAMS)
{
  auto *ct = gobj_arg<ZarCurveClass>(a1);
  const LineRec &r = rec_of(self);
  gobj_copy_record_name(ct->name, r.gobj.name);
  ct->curve_type = 0;
  ct->num_coord = 2;
  // The record gets an array of its own, so later changes to the line do not reach it.
  ct->coords = static_cast<GeoCoord *>(utl_calloc(2, sizeof(GeoCoord)));
  ct->coords[0] = r.gobj.coords[0];
  ct->coords[1] = r.gobj.coords[1];
  ct->group = static_cast<int>(a2);
  ct->centroid = r.line.centroid;
  return self;
}

// A line gives back its name, coordinates and table slot like every other item.
OdcReturnVal
ln_free(ODC_METHOD_PARAMS)
{
  return OdcSendSuper(self, &LineClassRec, "free", 0, 0, 0, 0, 0);
}

// An entry here takes the place of an inherited method of the same name, so a method that still
// needs the inherited work has to call OdcSendSuper itself.
const OdcSelEntry ln_sels[] = {
    {"reNew", ln_re_new},
    {"getCentroid", gobj_get_centroid},
    {"isInOctTree", gobj_is_in_oct_tree},
    {"setInOctTree", gobj_set_in_oct_tree},
    {"clearInOctTree", gobj_clear_in_oct_tree},
    {"evaluate", ln_evaluate},
    {"length", ln_length},
    {"tangent", ln_tangent},
    {"getReference", ln_get_reference},
    {"getNumSegments", ln_get_num_segments},
    {"sweepAlongCurve", ln_sweep_along_curve},
    {"report", ln_report},
    {"getParAtPoint", ln_get_par_at_point},
    {"display", ln_display},
    {"duplicate", ln_duplicate},
    {"script", ln_script},
    {"hitTest", ln_hit_test},
    {"hitCentroid", ln_hit_centroid},
    {"hitBox", ln_hit_box},
    {"intersectPlane", ln_intersect_plane},
    {"findParameter", ln_find_parameter},
    {"uniformParam", ln_uniform_param},
    {"fineTuneGeometry", ln_fine_tune_geometry},
    {"xDR_Write", ln_xdr_write},
    {"free", ln_free},
    {"translate", ln_translate},
    {"rotateAxis", ln_rotate_axis},
    {"mirror", ln_mirror},
};

// Item offsets count from the start of the whole LineRec, so the offset of the line part is added
// to each field's offset within it.
constexpr int kPart = static_cast<int>(offsetof(LineRec, line));
const OdcInstItem ln_items[] = {
    {"centroid", kPart + static_cast<int>(offsetof(LinePart, centroid))},
    {"added_to_oct_tree", kPart + static_cast<int>(offsetof(LinePart, added_to_oct_tree))},
};

const OdcSelEntry ln_factory_sels[] = {{"new", ln_new}, {"xDR_Read", ln_xdr_read}};

} // namespace

ODC_DEFINE_CLASS(Line,
                 "Line",
                 GeoObject,
                 sizeof(LineRec),
                 ln_sels,
                 std::size(ln_sels),
                 ln_items,
                 std::size(ln_items),
                 ln_factory_sels,
                 std::size(ln_factory_sels));
