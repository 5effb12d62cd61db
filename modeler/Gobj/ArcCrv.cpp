// The "ArcCrv" class: circular arcs (to 180 degrees, beyond, closed) sampled as splines, with
// their report, duplication, moves, mirror and script line.
#include "Gobj/SplCrv.h"

#include "Gobj/gobj_int.h"

#include "Odcp/odc_object.h"
#include "Utl/utl_mm.h"

#include <cmath>
#include <cstddef>
#include <iterator>

// Samples the arc by turning first about the centre, in the plane of the three points. Gives
// num_seg + 1 points that the caller releases with utl_free, or null with num_seg 0 when the
// points fix no plane.
GeoCoord *
arc_coords(
    const GeoCoord *first, const GeoCoord *last, const GeoCoord *center, int arc, int *num_seg)
{
  *num_seg = 0;
  GeoCoord a, b, n;
  GeoDiffVec(first, center, &a);
  GeoDiffVec(last, center, &b);
  const float len = GeoVecLen(&a);
  // Written as a negation so that a NaN length is refused as well as zero.
  if (!(len > 0.0f))
    return nullptr;
  const float tol = 0.001f * len;
  GeoCrossProd(&a, &b, &n);
  // If first, centre and last lie on one line the cross product vanishes and there is no axis to
  // turn about. A half circle therefore cannot be given by its two ends; arc_new_180 takes a
  // further point for it.
  if (GeoNullVec(&n, &tol) || GeoVecLen(&b) == 0.0f)
    return nullptr;
  GeoCoord axis, an, bn;
  GeoVecNormalize(&n, &axis);
  GeoVecNormalize(&a, &an);
  GeoVecNormalize(&b, &bn);
  float cosang = GeoDotProd(&an, &bn);
  // Rounding can push the dot product of two unit vectors just past 1, where acos would give NaN.
  cosang = cosang > 1.0f ? 1.0f : cosang < -1.0f ? -1.0f : cosang;
  double angle = std::acos(static_cast<double>(cosang));
  switch (arc) {
  case kArcBig:
    // The long way round: for 90 degrees between the points it turns 270 about the reversed axis,
    // which still arrives at last.
    angle = 6.283185307179586 - angle;
    axis = {-axis.x, -axis.y, -axis.z};
    break;
  case kArcClosed:
    // In a full turn last serves just to fix the plane and the direction.
    angle = 6.2831855;
    break;
  case kArcHalf:
    angle = 3.1415927;
    break;
  default:
    break;
  }
  // About 0.2 radians per segment, rounded down: a quarter circle gives 7.85, so 7 segments, a
  // half circle 15 and a full one 31. The minimum of 2 keeps at least one sample between the ends.
  int ns = static_cast<int>(std::fabs(angle / 0.2));
  if (ns < 2)
    ns = 2;
  auto *pts = static_cast<GeoCoord *>(utl_calloc(size_t(ns) + 1, sizeof(GeoCoord)));
  pts[0] = *first;
  // Turning from first each time, not from the previous sample, keeps rounding errors from adding
  // up.
  for (int i = 1; i < ns; ++i)
    RotateAboutAxis(first, center, &axis, static_cast<float>(angle * i / ns), &pts[i]);
  pts[ns] = arc == kArcClosed || arc == kArcHalf ? *first : *last;
  *num_seg = ns;
  return pts;
}

namespace {

ArcCrvRec &
rec_of(OdcObject obj)
{
  return *static_cast<ArcCrvRec *>(OdcObjectInstance(obj));
}

// The spline through the arc's samples; end, when given, replaces the last sample.
OdcObject
make(OdcObject factory,
     const GeoCoord *first,
     const GeoCoord *last,
     const GeoCoord *center,
     int kind,
     const GeoCoord *end,
     const char *name)
{
  int ns = 0;
  GeoCoord *pts = arc_coords(first, last, center, kind, &ns);
  if (!pts)
    return 0;
  // Used by the half circle, whose true end was not among the points that gave the plane.
  if (end)
    pts[ns] = *end;
  // The spline class builds the object from the ns + 1 samples; the arc fields are filled in
  // afterwards, and only if an object came back.
  const OdcObject obj = OdcSendSuper(factory, &ArcCrvFactoryRec, "new", ns + 1, OdcPtrToArg(pts),
                                     OdcPtrToArg(name), 0, 0);
  utl_free(pts);
  if (obj) {
    ArcCrvRec &r = rec_of(obj);
    r.arc.center = *center;
    // A half circle is marked as a big arc too; the script method tells the two apart by geometry.
    r.arc.big_arc = kind == kArcBig || kind == kArcHalf ? 1 : 0;
    r.arc.closed = kind == kArcClosed ? 1 : 0;
  }
  return obj;
}

OdcReturnVal
arc_new(ODC_METHOD_PARAMS)
{
  return make(self, gobj_arg<const GeoCoord>(a1), gobj_arg<const GeoCoord>(a2),
              gobj_arg<const GeoCoord>(a3), kArcShort, nullptr, gobj_arg<const char>(a4));
}

// Here a2 is the far end and a4 a point on the wanted side. With centre 0, start (1,0,0) and a4
// (0,1,0), the arc climbs through (0,1,0) and ends at a2, (-1,0,0).
OdcReturnVal
arc_new_180(ODC_METHOD_PARAMS)
{
  return make(self, gobj_arg<const GeoCoord>(a1), gobj_arg<const GeoCoord>(a4),
              gobj_arg<const GeoCoord>(a3), kArcHalf, gobj_arg<const GeoCoord>(a2),
              gobj_arg<const char>(a5));
}

OdcReturnVal
arc_new_big(ODC_METHOD_PARAMS)
{
  return make(self, gobj_arg<const GeoCoord>(a1), gobj_arg<const GeoCoord>(a2),
              gobj_arg<const GeoCoord>(a3), kArcBig, nullptr, gobj_arg<const char>(a4));
}

OdcReturnVal
arc_new_closed(ODC_METHOD_PARAMS)
{
  return make(self, gobj_arg<const GeoCoord>(a1), gobj_arg<const GeoCoord>(a2),
              gobj_arg<const GeoCoord>(a3), kArcClosed, nullptr, gobj_arg<const char>(a4));
}

OdcReturnVal
arc_report(ODC_METHOD_PARAMS)
{
  return OdcSendSuper(self, &ArcCrvClassRec, "report", 0, 0, 0, 0, 0);
}

OdcReturnVal
arc_duplicate(ODC_METHOD_PARAMS)
{
  const OdcObject copy = OdcSendSuper(self, &ArcCrvClassRec, "duplicate", a1, 0, 0, 0, 0);
  // The parent's duplicate is followed by copying the centre and both flags, which belong to this
  // class.
  if (copy)
    rec_of(copy).arc = rec_of(self).arc;
  return copy;
}

OdcReturnVal
arc_translate(ODC_METHOD_PARAMS)
{
  ArcCrvRec &r = rec_of(self);
  // The centre is kept apart from the spline's own data, so each move has to be applied to it as
  // well, or it would no longer fit the curve.
  GeoSumVec(&r.arc.center, gobj_arg<const GeoCoord>(a1), &r.arc.center);
  return OdcSendSuper(self, &ArcCrvClassRec, "translate", a1, 0, 0, 0, 0);
}

OdcReturnVal
arc_rotate_axis(ODC_METHOD_PARAMS)
{
  OdcSendSuper(self, &ArcCrvClassRec, "rotateAxis", a1, a2, 0, 0, 0);
  gobj_rotate_sets(static_cast<OdcObject>(a1), *gobj_arg<const float>(a2),
                   {{&rec_of(self).arc.center, 1}});
  return self;
}

// The centre does not count for on_plane.
OdcReturnVal
arc_mirror(ODC_METHOD_PARAMS)
{
  OdcSendSuper(self, &ArcCrvClassRec, "mirror", a1, a2, a3, 0, 0);
  int ignored = 1;
  gobj_mirror_sets(static_cast<int>(a1), *gobj_arg<const float>(a2), &ignored,
                   {{&rec_of(self).arc.center, 1}});
  return self;
}

// Writes the arc as start, second point and centre, plus a flag that tells which way to read them.
OdcReturnVal
arc_script(ODC_METHOD_PARAMS)
{
  FILE *fd = gobj_arg<FILE>(a1);
  ArcCrvRec &r = rec_of(self);
  std::fprintf(fd, "define arc %s = %d {\n", gobj_name_or_empty(r.gobj), r.crv.num_segs);
  // The end of a closed arc is its start and would give no plane, so the point a quarter of the
  // way round is written; halfway would lie in line with the centre.
  float u0 = 0.0f, u1 = r.arc.closed ? 0.25f : 1.0f;
  GeoCoord first, p;
  OdcSendMsg(self, "evaluate", OdcPtrToArg(&u0), OdcPtrToArg(&first), 0, 0, 0, 0);
  OdcSendMsg(self, "evaluate", OdcPtrToArg(&u1), OdcPtrToArg(&p), 0, 0, 0, 0);
  // A half circle ends opposite its start, which does not tell its side: it is written with
  // a point of its middle instead of its end.
  const GeoCoord &c = r.arc.center;
  // The sum of both radius vectors, which is near zero when the points are opposite: (1,0,0) and
  // (-1,0,0) about 0 give 0. The limit below is a thousandth of the radius.
  const GeoCoord off{first.x + p.x - 2 * c.x, first.y + p.y - 2 * c.y, first.z + p.z - 2 * c.z};
  GeoCoord radius_vec{first.x - c.x, first.y - c.y, first.z - c.z};
  const bool half =
      !r.arc.closed && r.arc.big_arc && GeoVecLen(&off) <= 1e-3f * GeoVecLen(&radius_vec);
  if (half) {
    // The sample nearest the middle: it lies on the circle, where the spline between samples
    // does not quite.
    float um = float(r.crv.num_segs / 2) / float(r.crv.num_segs > 0 ? r.crv.num_segs : 1);
    // With 15 segments um is 7/15, about 0.467. This overwrites p, so it has to come after the
    // test for a half circle, which needs the end point.
    OdcSendMsg(self, "evaluate", OdcPtrToArg(&um), OdcPtrToArg(&p), 0, 0, 0, 0);
  }
  // Nine significant digits are enough to read a float back unchanged.
  gobj_put_point(fd, "\t{ %16.9g %16.9g %16.9g } ", first);
  gobj_put_point(fd, "{ %16.9g %16.9g %16.9g } ", p);
  gobj_put_point(fd, "{ %16.9g %16.9g %16.9g }}", r.arc.center);
  // The order matters: a half circle has big_arc set as well, so it must be tested before the
  // plain big arc.
  if (r.arc.closed)
    std::fputs(" { closed 1 }", fd);
  else if (half)
    std::fputs(" { halfarc 1 }", fd);
  else if (r.arc.big_arc)
    std::fputs(" { bigarc 1 }", fd);
  std::fputs("\n\n", fd);
  return self;
}

const OdcSelEntry arc_sels[] = {
    {"report", arc_report},          {"duplicate", arc_duplicate}, {"translate", arc_translate},
    {"rotateAxis", arc_rotate_axis}, {"mirror", arc_mirror},       {"script", arc_script},
};
static_assert(std::size(arc_sels) == 6);

// Offsets of the items count from the start of the whole record, so the place of the arc part is
// added to that of the field within it.
constexpr int kPart = static_cast<int>(offsetof(ArcCrvRec, arc));
const OdcInstItem arc_items[] = {
    {"center", kPart + static_cast<int>(offsetof(ArcCrvPart, center))},
    {"big_arc", kPart + static_cast<int>(offsetof(ArcCrvPart, big_arc))},
    {"closed", kPart + static_cast<int>(offsetof(ArcCrvPart, closed))},
};

// The four ways to make an arc; they all end in make and differ in the kind and in which argument
// gives the plane.
const OdcSelEntry arc_factory_sels[] = {{"new", arc_new},
                                        {"new180Arc", arc_new_180},
                                        {"newBigArc", arc_new_big},
                                        {"newClosed", arc_new_closed}};

} // namespace

ODC_DEFINE_CLASS(ArcCrv,
                 "ArcCrv",
                 SplCrv,
                 sizeof(ArcCrvRec),
                 arc_sels,
                 std::size(arc_sels),
                 arc_items,
                 std::size(arc_items),
                 arc_factory_sels,
                 std::size(arc_factory_sels));
