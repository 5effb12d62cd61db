// The "Plane" class: the unbounded plane through three points, its evaluation, normal, hit test,
// intersection with curves, display and script line.
#include "Gobj/PolyCrv.h"

#include "Gobj/gobj_int.h"

#include "Odcp/odc_object.h"
#include "Utl/utl_echo.h"

#include <cmath>
#include <cstddef>
#include <iterator>

namespace {

// Keeps a plane as a point and two perpendicular unit directions, built once from three points.
// The creation stores this frame twice: in the item's coordinates, which evaluation, normal,
// reversal, display and the parametric form use, and as a plane record, which the hit test and the
// curve intersection use. The intersection replaces the curve by chords and narrows them by
// bisection, asking the curve only for points.
PlaneRec &
rec_of(OdcObject obj)
{
  return *static_cast<PlaneRec *>(OdcObjectInstance(obj));
}

OdcArg
P(const void *p)
{
  return OdcPtrToArg(p);
}

GeoCoord
scaled(const GeoCoord &v, float s)
{
  return {v.x * s, v.y * s, v.z * s};
}

// The parameter may lie outside 0..1, as pl_intersect also tries the curve's extensions.
GeoCoord
curve_at(OdcObject curve, float u)
{
  GeoCoord p{};
  OdcSendMsg(curve, "evaluate", P(&u), P(&p), 0, 0, 0, 0);
  return p;
}

// The chord start -> finish against the plane: GeoValid with the crossing and its chord
// parameter, else the outputs stay.
GeoStatus
cut_chord(
    const GeoPlane &plane, const GeoCoord &start, const GeoCoord &finish, GeoCoord *cut, float *t)
{
  GeoLine chord;
  GeoGenLine(&start, &finish, &chord);
  GeoSurfPar par{};
  return GeoIntscLinePlane(&chord, &plane, cut, t, &par);
}

// Coincident points (an edge within 0.001 of the longer one) and collinear ones (the edges'
// sine below 0.001) span no plane.
OdcReturnVal
pl_new(ODC_METHOD_PARAMS)
{
  const GeoCoord &p1 = *gobj_arg<const GeoCoord>(a1), &p2 = *gobj_arg<const GeoCoord>(a2),
                 &p3 = *gobj_arg<const GeoCoord>(a3);
  GeoCoord e1, e2, n;
  GeoDiffVec(&p2, &p1, &e1);
  GeoDiffVec(&p3, &p1, &e2);
  const float l1 = GeoVecLen(&e1), l2 = GeoVecLen(&e2);
  // The limit follows the longer edge: with edges of 10 and 0.005 it is 0.01, so the short edge
  // counts as a coincident point.
  const float tol = 0.001f * (l1 > l2 ? l1 : l2);
  GeoCrossProd(&e1, &e2, &n);
  // The cross product's length is l1 * l2 times the sine of the angle between the edges, which
  // makes the last test independent of scale. Written as negated comparisons, the tests also
  // refuse NaN, and they come before the divisions by l1 and l2.
  if (!(l1 > tol) || !(l2 > tol) || !(GeoVecLen(&n) > 0.001f * l1 * l2))
    return 0;
  const GeoCoord b = scaled(e1, 1.0f / l1), w = scaled(e2, 1.0f / l2);
  GeoCoord bw, c;
  // The double product leaves the part of w that is perpendicular to b. Example: the points (0, 0,
  // 0), (2, 0, 0) and (1, 1, 0) give b (1, 0, 0) and, once scaled to length 1, c (0, 1, 0).
  GeoCrossProd(&b, &w, &bw);
  GeoCrossProd(&bw, &b, &c);
  c = scaled(c, 1.0f / GeoVecLen(&c));
  const GeoCoord abc[3] = {p1, b, c};
  const OdcObject obj = OdcSendSuper(self, &PlaneFactoryRec, "new", 3, P(abc), a4, 0, 0);
  if (obj)
    rec_of(obj).pln.plane = {p1, b, c};
  return obj;
}

// Both directions have length 1 as created, so u and v are distances from the first point along
// them.
OdcReturnVal
pl_evaluate(ODC_METHOD_PARAMS)
{
  const GeoCoord *g = rec_of(self).gobj.coords;
  const float u = *gobj_arg<const float>(a1), v = *gobj_arg<const float>(a2);
  *gobj_arg<GeoCoord>(a3) = {g[0].x + u * g[1].x + v * g[2].x, g[0].y + u * g[1].y + v * g[2].y,
                             g[0].z + u * g[1].z + v * g[2].z};
  return self;
}

// The product of two perpendicular unit vectors needs no scaling. Its sign follows the order in
// which the three points were given.
OdcReturnVal
pl_normal(ODC_METHOD_PARAMS)
{
  const GeoCoord *g = rec_of(self).gobj.coords;
  GeoCrossProd(&g[1], &g[2], gobj_arg<GeoCoord>(a1));
  return self;
}

// Turning one direction round flips the normal and leaves the point in place. The surface point at
// (u, v) becomes the one formerly at (u, -v).
OdcReturnVal
pl_reverse(ODC_METHOD_PARAMS)
{
  GeoCoord &c = rec_of(self).gobj.coords[2];
  c = scaled(c, -1.0f);
  return self;
}

OdcReturnVal
pl_hit_test(ODC_METHOD_PARAMS)
{
  const auto *pick = gobj_arg<const GeoPickRec>(a1);
  GeoCoord pt;
  float t = 0.0f;
  GeoSurfPar par{};
  // The output parameter is written on a hit only; after 0 the caller's value is unchanged.
  if (GeoIntscLinePlane(&pick->vector, &rec_of(self).pln.plane, &pt, &t, &par) != GeoValid)
    return 0;
  *gobj_arg<float>(a2) = t;
  return 1;
}

// Chords of the curve over 0..1, then over the extensions -0.5..0 and 1..1.5; the first that
// crosses the plane is bisected until the curve comes within a five-thousandth of the first
// chord's length of the chord's crossing.
OdcReturnVal
pl_intersect(ODC_METHOD_PARAMS)
{
  const auto curve = static_cast<OdcObject>(a1);
  const GeoPlane &plane = rec_of(self).pln.plane;
  // Each row holds the start, the end and the middle of a range. The curve proper comes first, so
  // an extension counts only when the chord over 0..1 has no crossing.
  constexpr float kRanges[3][3] = {{0.0f, 1.0f, 0.5f}, {-0.5f, 0.0f, -0.25f}, {1.0f, 1.5f, 1.25f}};
  float sp = 0.0f, fp = 0.0f, mp = 0.0f, t = 0.0f;
  GeoCoord start{}, finish{}, cut{};
  float tol = 0.0f;
  bool hit = false;
  for (int r = 0; r < 3 && !hit; ++r) {
    sp = kRanges[r][0];
    fp = kRanges[r][1];
    mp = kRanges[r][2];
    start = curve_at(curve, sp);
    finish = curve_at(curve, fp);
    // The tolerance comes from the chord over 0..1 and also serves the extensions: a chord of
    // length 10 gives 0.002.
    if (r == 0)
      tol = GeoDist(&finish, &start) / 5000.0f;
    hit = cut_chord(plane, start, finish, &cut, &t) == GeoValid && t >= 0.0f && t <= 1.0f;
  }
  if (!hit) {
    utl_echo_printf("Plane:Intersect : No intersection. \n");
    return 0;
  }
  // Each pass halves the interval, so the width test ends the walk after some 20 passes.
  for (;;) {
    const GeoCoord p = curve_at(curve, mp);
    if (GeoDist(&p, &cut) < tol) {
      *gobj_arg<GeoCoord>(a2) = p;
      *gobj_arg<float>(a3) = mp;
      return 1;
    }
    // The crossing's place on the chord decides which half to keep. With 0..1 and t = 0.3 the end
    // moves to 0.5 and the next middle is 0.25.
    if (t <= 0.5f) {
      fp = mp;
      finish = p;
    } else {
      sp = mp;
      start = p;
    }
    mp = 0.5f * (sp + fp);
    // When the narrower chord has no crossing, cut and t keep their last values and the next pass
    // works with those.
    cut_chord(plane, start, finish, &cut, &t);
    if (fp - sp < 0.00001f)
      return 0;
  }
}

OdcReturnVal
pl_display(ODC_METHOD_PARAMS)
{
  const auto win = static_cast<OdcObject>(a1);
  const GeoCoord *g = rec_of(self).gobj.coords;
  float size = 0.0f;
  OdcSendMsg(win, "characteristicSize", P(&size), 0, 0, 0, 0, 0);
  // The unbounded plane is drawn as a square centred on its first point, with corners 100
  // characteristic sizes away: a size of 0.5 puts them at a distance of 50.
  const float s = 100.0f * size;
  const GeoCoord sb = scaled(g[1], s), sc = scaled(g[2], s);
  GeoCoord corners[4];
  // The corners go round as +b, +c, -b, -c; in another order the outline could cross itself.
  GeoSumVec(&g[0], &sb, &corners[0]);
  GeoSumVec(&g[0], &sc, &corners[1]);
  GeoDiffVec(&g[0], &sb, &corners[2]);
  GeoDiffVec(&g[0], &sc, &corners[3]);
  OdcSendMsg(win, "addPolygon", 4, P(corners), 0, 0, 0, 0);
  return self;
}

OdcReturnVal
pl_script(ODC_METHOD_PARAMS)
{
  return self;
}

OdcReturnVal
pl_parametric_form(ODC_METHOD_PARAMS)
{
  const GeoCoord *g = rec_of(self).gobj.coords;
  *gobj_arg<GeoPlane>(a1) = {g[0], g[1], g[2]};
  return self;
}

const OdcSelEntry pl_sels[] = {
    {"evaluate", pl_evaluate},   {"normal", pl_normal},
    {"reverse", pl_reverse},     {"hitTest", pl_hit_test},
    {"intersect", pl_intersect}, {"display", pl_display},
    {"script", pl_script},       {"parametricForm", pl_parametric_form},
};
static_assert(std::size(pl_sels) == 8);

const OdcInstItem pl_items[] = {
    {"plane", static_cast<int>(offsetof(PlaneRec, pln) + offsetof(PlanePart, plane))},
};

const OdcSelEntry pl_factory_sels[] = {{"new", pl_new}};

} // namespace

ODC_DEFINE_CLASS(Plane,
                 "Plane",
                 GeoObject,
                 sizeof(PlaneRec),
                 pl_sels,
                 std::size(pl_sels),
                 pl_items,
                 std::size(pl_items),
                 pl_factory_sels,
                 std::size(pl_factory_sels));
