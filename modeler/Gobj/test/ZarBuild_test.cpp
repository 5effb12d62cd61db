#include "Gobj/BzaPatch.h"
#include "Gobj/PolyCrv.h"
#include "Gobj/QuadPath.h"
#include "Gobj/SplPatch.h"
#include "Gobj/ZarObject.h"

#include "Utl/utl_mm.h"

#include "model_ops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793;

const GeoCoord kSq[4] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};

OdcObject
by_corners(OdcObject m, int n, const GeoCoord *corners, const char *name, OdcObject *dup)
{
  return static_cast<OdcObject>(send(m, "addPatchByCorners", n, P(corners), P(name), P(dup)));
}

TEST(ZarBuild, PatchByCornersTakesExistingSidesAndMakesTheMissingOnes)
{
  const OdcObject m = new_model();
  // Two sides exist (one of them running backwards); the other two are made.
  send(m, "addCurve", new_line(kSq[0], kSq[1], "bottom"));
  send(m, "addCurve", new_line(kSq[3], kSq[2], "top"));
  // The name comes in the buffer that naming the new lines overwrites.
  const char *name = reinterpret_cast<const char *>(send(m, "uniqueSurfaceName"));
  OdcObject dup = 0;
  const OdcObject patch = by_corners(m, 4, kSq, name, &dup);
  ASSERT_NE(patch, 0u);
  EXPECT_EQ(name_text(patch), "Surface_0");
  EXPECT_EQ(dup, 0u);
  std::vector<std::string> names;
  for (OdcObject c : items_of_kind(m, GeoTypeCurve))
    names.push_back(name_text(c));
  EXPECT_EQ(names, (std::vector<std::string>{"bottom", "top", "Curve_0", "Curve_1"}));
  EXPECT_EQ(items_of_kind(m, GeoTypeSurface), std::vector<OdcObject>{patch});
  EXPECT_TRUE(send(patch, "isKindOf", P(SplPatchClass)));
  for (int i = 0; i < 4; ++i) {
    const float u = float(i == 2 || i == 3), v = float(i == 1 || i == 2);
    // Grid column 0 runs along side 0 (corner 0 to corner 1).
    expect_at(eval_patch(patch, u, v), kSq[i], 1e-5f, std::to_string(i));
  }
  // All four sides exist now: a second patch over them makes no line, and is the duplicate.
  const OdcObject again = by_corners(m, 4, kSq, "again", &dup);
  EXPECT_EQ(again, 0u);
  EXPECT_EQ(dup, patch);
  EXPECT_EQ(count_of(m, GeoTypeCurve), 4);
  EXPECT_EQ(count_of(m, GeoTypeSurface), 1);
  // Three corners give a triangle; a count other than 3 or 4 makes nothing.
  const GeoCoord tri[3] = {{0, 0, 0}, {2, 0, 0}, {0, 0, 3}};
  const OdcObject t = by_corners(m, 3, tri, "tri", nullptr);
  ASSERT_NE(t, 0u);
  EXPECT_TRUE(send(t, "isKindOf", P(BzaPatchClass)));
  EXPECT_EQ(count_of(m, GeoTypeCurve), 6);
  EXPECT_EQ(by_corners(m, 5, kSq, "five", &dup), 0u);
  EXPECT_EQ(count_of(m, GeoTypeSurface), 2);
  send(m, "free");
}

TEST(ZarBuild, PatchByCurvesTakesLoopsOfThreeOrFour)
{
  const OdcObject m = new_model();
  OdcObject sides[4] = {new_line(kSq[0], kSq[1]), new_line(kSq[1], kSq[2]),
                        new_line(kSq[3], kSq[2]), new_line(kSq[0], kSq[3])};
  for (OdcObject s : sides)
    send(m, "addCurve", s);
  OdcObject dup = 0;
  EXPECT_EQ(send(m, "addPatchByCurves", 5, P(sides), P("five"), P(&dup)), 0u);
  // Out of loop order: the third curve does not meet the second.
  OdcObject mixed[4] = {sides[0], sides[1], sides[3], sides[2]};
  stdout_of([&] { EXPECT_EQ(send(m, "addPatchByCurves", 4, P(mixed), P("mixed"), P(&dup)), 0u); });
  const auto patch =
      static_cast<OdcObject>(send(m, "addPatchByCurves", 4, P(sides), P("q"), P(&dup)));
  ASSERT_NE(patch, 0u);
  EXPECT_EQ(name_text(patch), "q");
  EXPECT_EQ(send(m, "addPatchByCurves", 4, P(sides), P("q2"), P(&dup)), 0u);
  EXPECT_EQ(dup, patch);
  // The same loop as patch data of four single-curve sides.
  int orient[4] = {1, 1, 0, 0};
  PatchData data{4, sides, orient, {1, 1, 1, 1}, 0, nullptr, 4, nullptr};
  dup = 0;
  EXPECT_EQ(send(m, "addPatchByCurvesAndCorners", P(&data), P("d"), P(&dup)), 0u);
  EXPECT_EQ(dup, patch);
  data.ncorner = 2;
  EXPECT_EQ(send(m, "addPatchByCurvesAndCorners", P(&data), P("d"), P(&dup)), 0u);
  EXPECT_EQ(count_of(m, GeoTypeSurface), 1);
  send(m, "free");
}

// Five curves on four sides: a spline patch with the junction marked; four on three: a
// triangle.
TEST(ZarBuild, PatchByCurvesAndCornersBlendsSidesOfSeveralCurves)
{
  const OdcObject m = new_model();
  const GeoCoord mid{1, 0, 0};
  OdcObject five[5] = {new_line(kSq[0], mid), new_line(mid, kSq[1]), new_line(kSq[1], kSq[2]),
                       new_line(kSq[2], kSq[3]), new_line(kSq[3], kSq[0])};
  for (OdcObject c : five)
    send(m, "addCurve", c);
  int orient[5] = {1, 1, 1, 1, 1};
  PatchData quad{5, five, orient, {2, 1, 1, 1}, 0, nullptr, 4, nullptr};
  OdcObject dup = 0;
  OdcObject patch = 0;
  stdout_of([&] {
    patch =
        static_cast<OdcObject>(send(m, "addPatchByCurvesAndCorners", P(&quad), P("q"), P(&dup)));
  });
  ASSERT_NE(patch, 0u);
  int n = 0;
  int *pairs = nullptr;
  send(patch, "returnExtraPoints", P(&n), P(&pairs));
  ASSERT_EQ(n, 1);
  // Side 0 has 1 + 1 + 2 = 4 divisions, shared 2 + 2.
  EXPECT_EQ(pairs[0], 0);
  EXPECT_EQ(pairs[1], 2);
  const GeoCoord apex{1, 1, 3};
  OdcObject four[4] = {new_line(kSq[0], mid), new_line(mid, kSq[1]), new_line(kSq[1], apex),
                       new_line(apex, kSq[0])};
  int orient4[4] = {1, 1, 1, 1};
  PatchData tri{4, four, orient4, {2, 1, 1, 0}, 0, nullptr, 3, nullptr};
  const auto t =
      static_cast<OdcObject>(send(m, "addPatchByCurvesAndCorners", P(&tri), P("t"), P(&dup)));
  ASSERT_NE(t, 0u);
  EXPECT_TRUE(send(t, "isKindOf", P(BzaPatchClass)));
  for (OdcObject c : four)
    send(c, "free");
  send(m, "free");
}

TEST(ZarBuild, PlanarPolygonGoesThroughTheDuplicateTail)
{
  const OdcObject m = new_model();
  OdcObject dup = 0;
  const auto p = static_cast<OdcObject>(send(m, "addPlanarPolygon", 4, P(kSq), P("pln"), P(&dup)));
  ASSERT_NE(p, 0u);
  EXPECT_TRUE(send(p, "isKindOf", P(PlnPatchClass)));
  EXPECT_EQ(send(m, "addPlanarPolygon", 4, P(kSq), P("pln2"), P(&dup)), 0u);
  EXPECT_EQ(dup, p);
  EXPECT_EQ(count_of(m, GeoTypeSurface), 1);
  send(m, "free");
}

// The points that "createCurve" adds, and what it printed.
struct Ellipse {
  int ok;
  std::vector<GeoCoord> pts;
  std::string said;
};

Ellipse
ellipse(int num, float a, float b, float c, int type = 0)
{
  const OdcObject m = new_model();
  EllipseData data{num, a, b, c};
  Ellipse e{};
  int count = -1;
  OdcObject *list = nullptr;
  e.said =
      stdout_of([&] { e.ok = int(send(m, "createCurve", type, P(&data), P(&count), P(&list))); });
  EXPECT_EQ(count, int(e.ok ? count_of(m, GeoTypePoint) : 0));
  for (int i = 0; i < count; ++i)
    e.pts.push_back(gobj_location(list[i]));
  if (list)
    utl_free(list);
  send(m, "free");
  return e;
}

double
angle_of(const GeoCoord &p, float a, float b)
{
  return std::atan2(double(p.y) / a, double(p.x) / b);
}

TEST(ZarBuild, EllipsePointsComeInQuarterTurns)
{
  // 24 points over the whole turn: 4 quarters of 6, each from its start to its end angle.
  const Ellipse full = ellipse(24, 2, 1, 360);
  ASSERT_EQ(full.ok, 1);
  ASSERT_EQ(full.pts.size(), 24u);
  const float step = float(2 * kPi / 4 / 10000) * 2.1f;
  const GeoCoord quarter_ends[4] = {{0, 2, 0}, {-1, 0, 0}, {0, -2, 0}, {1, 0, 0}};
  expect_at(full.pts[0], {1, 0, 0}, 1e-6f);
  for (int q = 0; q < 4; ++q) {
    expect_at(full.pts[size_t(6 * q + 5)], quarter_ends[q], step, "end of quarter");
    if (q < 3)
      expect_at(full.pts[size_t(6 * q + 6)], quarter_ends[q], 1e-6f, "start of the next");
  }
  double last = -1.0;
  for (size_t i = 0; i < full.pts.size(); ++i) {
    const GeoCoord &p = full.pts[i];
    EXPECT_EQ(p.z, 0.0f);
    EXPECT_NEAR(double(p.x) * p.x + double(p.y) * p.y / 4.0, 1.0, 1e-5);
    double t = angle_of(p, 2, 1);
    t = t < -1e-3 || i + 1 == full.pts.size() ? t + 2 * kPi : t;
    EXPECT_GE(t, last - 1e-6) << i; // counter-clockwise seen from +z
    last = t;
  }

  // One segment of 5 points at equal arc lengths from (b, 0, 0) to (0, a, 0).
  const Ellipse q = ellipse(5, 3, 1, 90);
  ASSERT_EQ(q.pts.size(), 5u);
  expect_at(q.pts[0], {1, 0, 0}, 1e-6f);
  expect_at(q.pts[4], {0, 3, 0}, 1e-4f);
  auto arc = [](double t0, double t1) {
    double s = 0.0;
    for (int i = 0; i < 20000; ++i) {
      const double u0 = t0 + (t1 - t0) * i / 20000, u1 = t0 + (t1 - t0) * (i + 1) / 20000;
      s += std::hypot(std::cos(u1) - std::cos(u0), 3 * (std::sin(u1) - std::sin(u0)));
    }
    return s;
  };
  const double total = arc(0, kPi / 2);
  for (int i = 1; i < 5; ++i)
    EXPECT_NEAR(arc(angle_of(q.pts[size_t(i - 1)], 3, 1), angle_of(q.pts[size_t(i)], 3, 1)),
                total / 4, 1e-3);

  // 150 degrees: 14 points on the first quarter, 10 on the last 60 degrees.
  const Ellipse part = ellipse(24, 1, 1, 150);
  ASSERT_EQ(part.pts.size(), 24u);
  expect_at(part.pts[13], {0, 1, 0}, 1e-3f);
  expect_at(part.pts[14], {0, 1, 0}, 1e-6f);
  expect_at(part.pts[23], {float(std::cos(150 * kPi / 180)), 0.5f, 0}, 1e-3f);
}

TEST(ZarBuild, EllipseDataOutsideItsRangeIsRefused)
{
  const struct {
    int num;
    float c;
    int type;
    const char *said;
  } cases[] = {
      {24, 400, 0, "Angle must be between 0 and 360 degrees.\n"},
      {24, -1, 0, "Angle must be between 0 and 360 degrees.\n"},
      {-1, 90, 0, "Number of points must be greater than 0.\n"},
      {24, 90, 1, ""},
  };
  for (const auto &c : cases) {
    const Ellipse e = ellipse(c.num, 1, 1, c.c, c.type);
    EXPECT_EQ(e.ok, 0) << c.c;
    EXPECT_TRUE(e.pts.empty());
    EXPECT_EQ(e.said, c.said);
  }
  // No points, or an empty arc, are no error.
  EXPECT_EQ(ellipse(0, 1, 1, 90).ok, 1);
  const Ellipse flat = ellipse(3, 1, 1, 0);
  ASSERT_EQ(flat.pts.size(), 3u);
  expect_at(flat.pts[2], {1, 0, 0}, 1e-6f);
}

// Points closer than the merge distance are refused and freed (no leak under the sanitizer).
TEST(ZarBuild, EllipsePointsCloserThanTheMergeDistanceAreDropped)
{
  const OdcObject m = new_model();
  double tol = 0.01;
  send(m, "setAddTol", P(&tol));
  EllipseData data{24, 1, 1, 360};
  int count = 0;
  OdcObject *list = nullptr;
  stdout_of([&] { EXPECT_EQ(send(m, "createCurve", 0, P(&data), P(&count), P(&list)), 1u); });
  // The three repeated quarter ends and the closing point go.
  EXPECT_EQ(count, 20);
  EXPECT_EQ(count_of(m, GeoTypePoint), 20);
  utl_free(list);
  send(m, "free");
}

TEST(ZarBuild, CuttingPlaneAddsPointsWhereItCrossesLines)
{
  const OdcObject m = new_model();
  send(m, "addCurve", new_line({0, 0, -1}, {0, 0, 1}, "through"));
  send(m, "addCurve", new_line({1, 0, 0}, {1, 0, 1}, "ending"));
  send(m, "addCurve", new_curve({{2, 0, -1}, {2.5f, 0, 0}, {2, 0, 1}}, "spline"));
  send(m, "addCurve", new_line({3, 0, -2}, {3, 1, 2}, "slanted"));
  double a = 0, b = 0, c = 2, d = 0;
  send(m, "addPlaneCoef", P(&a), P(&b), P(&c), P(&d));
  EXPECT_EQ(gobj_model(m).zar.has_plane, 1);
  EXPECT_EQ(gobj_model(m).zar.plane.c, 2.0f);
  const std::string said = stdout_of([&] { send(m, "doCuttingPlane"); });
  EXPECT_EQ(said, "Adding Point : " + g16("0") + " " + g16("0") + " " + g16("0") + "\n" +
                      "Adding Point : " + g16("3") + " " + g16("0.5") + " " + g16("0") + "\n");
  ASSERT_EQ(count_of(m, GeoTypePoint), 2);
  expect_at(gobj_location(items_of_kind(m, GeoTypePoint)[0]), {0, 0, 0}, 0);
  // With a merge distance, cutting again refuses the same points (and frees them).
  double tol = 0.1;
  send(m, "setAddTol", P(&tol));
  stdout_of([&] { send(m, "doCuttingPlane"); });
  EXPECT_EQ(count_of(m, GeoTypePoint), 2);

  // The plane through three points is normalised; through a line and a point likewise.
  GeoCoord p0{0, 0, 5}, p1{1, 0, 5}, p2{0, 1, 5};
  send(m, "addPlanePoints", P(&p0), P(&p1), P(&p2));
  const GeoPlanEqn &pl = gobj_model(m).zar.plane;
  EXPECT_NEAR(pl.c, 1.0f, 1e-6f);
  EXPECT_NEAR(pl.d, -5.0f, 1e-5f);
  const OdcObject line = new_line({0, 0, 0}, {1, 0, 0});
  const OdcObject pt = new_point({0, 0, 4});
  send(m, "addPlaneLinePoint", line, pt);
  EXPECT_NEAR(std::fabs(pl.b), 1.0f, 1e-6f);
  EXPECT_NEAR(pl.d, 0.0f, 1e-6f);
  send(m, "deletePlane");
  EXPECT_EQ(gobj_model(m).zar.has_plane, 0);

  // An attached plane object is the model's: deleting or replacing it frees it.
  const OdcObject first = new_point({0, 0, 0}, "plane one");
  const OdcObject second = new_point({0, 0, 0}, "plane two");
  send(m, "addCuttingPlane", first);
  send(m, "addCuttingPlane", second);
  EXPECT_EQ(OdcObjectInstance(first), nullptr);
  send(m, "deleteCuttingPlane");
  EXPECT_EQ(OdcObjectInstance(second), nullptr);
  EXPECT_EQ(gobj_model(m).zar.cutting_plane, 0u);
  send(m, "deleteCuttingPlane");
  send(line, "free");
  send(pt, "free");
  send(m, "free");
}

} // namespace
