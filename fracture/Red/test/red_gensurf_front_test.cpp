// Crack-front curves: circular and elliptical arcs and the inner lines of a crack's patches,
// checked against the circle and the ellipse they lie on.

#include "Red/red_gensurf.h"

#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr float kDeg = 3.14159265f / 180;

GeoPoint
point(const Intrp_pts &p, int k)
{
  return GeoPoint{p.points[3 * k], p.points[3 * k + 1], p.points[3 * k + 2]};
}

float
dist(GeoPoint a, GeoPoint b)
{
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

bool
same(GeoPoint a, GeoPoint b)
{
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

// A record the calls must leave alone when they refuse.
struct Untouched {
  float marker[3] = {7, 7, 7};
  Intrp_pts rec{-7, -9, marker};
  bool kept() const
  {
    return rec.n == -7 && rec.m == -9 && rec.points == marker;
  }
};

TEST(RedCrackFront, AngleOfAPointAboutAnother)
{
  const GeoSurfPar o{1, 1};
  struct Case {
    GeoSurfPar p;
    float angle;
  };
  for (const Case &c :
       {Case{{1, 1}, 0}, Case{{2, 1}, 0}, Case{{1, 2}, 90 * kDeg}, Case{{0, 1}, 180 * kDeg},
        Case{{1, 0}, 270 * kDeg}, Case{{2, 0}, 315 * kDeg}})
    EXPECT_NEAR(angu(&o, &c.p), c.angle, 1e-6) << c.p.u << " " << c.p.v;
}

TEST(RedCrackFront, CircularArcIntervalsFollowTheSweptAngle)
{
  // Arcs of the unit circle about the origin in the plane z = 2, running clockwise from the
  // first end over the top (0, 1) to the second.
  struct Case {
    float sweep_deg;
    int n;
  };
  for (const Case c :
       {Case{60, 8}, Case{120, 16}, Case{180, 16}, Case{200, 24}, Case{270, 24}, Case{300, 32}}) {
    SCOPED_TRACE(c.sweep_deg);
    const float h = c.sweep_deg / 2 * kDeg;
    GeoPoint p0{-std::sin(h), std::cos(h), 2}, p1{std::sin(h), std::cos(h), 2}, top{0, 1, 2};
    if (c.sweep_deg == 180) {
      p0 = GeoPoint{-1, 0, 2};
      p1 = GeoPoint{1, 0, 2};
    } else if (c.sweep_deg == 270) {
      p0 = GeoPoint{-std::sqrt(0.5f), -std::sqrt(0.5f), 2};
      p1 = GeoPoint{std::sqrt(0.5f), -std::sqrt(0.5f), 2};
    }
    Intrp_pts arc{0, 0, nullptr};
    ASSERT_EQ(red_gen_circrkfrnt(&p0, &p1, &top, 1e-4f, &arc), 1);
    EXPECT_EQ(arc.n, c.n);
    EXPECT_TRUE(same(point(arc, 0), p0));
    EXPECT_TRUE(same(point(arc, arc.n), p1));
    const GeoPoint centre{0, 0, 2};
    float prev_x = -2;
    for (int k = 0; k <= arc.n; k++) {
      const GeoPoint p = point(arc, k);
      EXPECT_NEAR(dist(p, centre), 1, 1e-5) << k;
      EXPECT_NEAR(p.z, 2, 1e-6) << k;
      // Clockwise over the top: x grows while the points are above the centre.
      if (p.y > 0) {
        EXPECT_GT(p.x, prev_x) << k;
        prev_x = p.x;
      }
    }
    utl_free(arc.points);
  }
}

TEST(RedCrackFront, DegenerateArcsAreRefusedUntouched)
{
  const float tol = 0.01f;
  struct Case {
    const char *what;
    GeoPoint p0, p1, mid;
  };
  for (const Case &c : {Case{"ends within 5 x toler", {0, 0, 0}, {0.04f, 0, 0}, {0.02f, 1, 0}},
                        Case{"mid point near the chord", {0, 0, 0}, {1, 0, 0}, {0.5f, 0.04f, 0}},
                        Case{"mid point on the chord", {0, 0, 0}, {1, 0, 0}, {0.3f, 0, 0}}}) {
    SCOPED_TRACE(c.what);
    Untouched u;
    GeoPoint p0 = c.p0, p1 = c.p1, mid = c.mid;
    EXPECT_EQ(red_gen_circrkfrnt(&p0, &p1, &mid, tol, &u.rec), 0);
    EXPECT_TRUE(u.kept());
  }
  // Just beyond the limits the arc is made.
  GeoPoint p0{0, 0, 0}, p1{1, 0, 0}, mid{0.5f, 0.06f, 0};
  Intrp_pts arc{0, 0, nullptr};
  EXPECT_EQ(red_gen_circrkfrnt(&p0, &p1, &mid, tol, &arc), 1);
  utl_free(arc.points);
}

TEST(RedCrackFront, PerpendicularRadiiGiveAQuarterEllipse)
{
  const GeoPoint c{1, 2, 3};
  const float r1 = 2, r0 = 0.5f;
  GeoPoint centre = c, p1{c.x + r1, c.y, c.z}, p0{c.x, c.y, c.z + r0}, normal{0, 0, 0};
  Intrp_pts arc{0, 0, nullptr};
  ASSERT_EQ(red_gen_elpscrkfrnt(&p0, &p1, &centre, &normal, 1e-4f, &arc), 1);
  // Exactly 90 degrees: the lower class of 8, four times over.
  EXPECT_EQ(arc.n, 32);
  EXPECT_TRUE(same(point(arc, 0), p0));
  EXPECT_TRUE(same(point(arc, arc.n), p1));
  for (int k = 0; k <= arc.n; k++) {
    const GeoPoint p = point(arc, k);
    const float u = (p.x - c.x) / r1, w = (p.z - c.z) / r0;
    EXPECT_NEAR(u * u + w * w, 1, 1e-5) << k;
    EXPECT_NEAR(p.y, c.y, 1e-6) << k;
    EXPECT_GE(u, -1e-6) << k;
    EXPECT_GE(w, -1e-6) << k;
  }
  utl_free(arc.points);

  // Ends opposite each other: the plane from the normal, half a circle of 64 intervals
  // (180 degrees, the lower class of 16, four times over: the free-end spline through the
  // class's 16 falls inside the circle next to the ends); without a normal there
  // is no plane.
  GeoPoint q0{c.x - r1, c.y, c.z}, up{0, 0, 3};
  ASSERT_EQ(red_gen_elpscrkfrnt(&q0, &p1, &centre, &up, 1e-4f, &arc), 1);
  EXPECT_EQ(arc.n, 64);
  for (int k = 0; k <= arc.n; k++)
    EXPECT_NEAR(dist(point(arc, k), c), r1, 1e-5) << k;
  utl_free(arc.points);
  Untouched u;
  EXPECT_EQ(red_gen_elpscrkfrnt(&q0, &p1, &centre, &normal, 1e-4f, &u.rec), 0);
  EXPECT_TRUE(u.kept());
  // End points closer to the centre or to each other than toler.
  GeoPoint near_c{c.x + 1e-5f, c.y, c.z};
  EXPECT_EQ(red_gen_elpscrkfrnt(&near_c, &p1, &centre, &up, 1e-4f, &u.rec), 0);
  EXPECT_EQ(red_gen_elpscrkfrnt(&p1, &p1, &centre, &up, 1e-4f, &u.rec), 0);
  EXPECT_TRUE(u.kept());
}

// An outer front of n intervals on the unit circle about the origin, from (0, 1) down to (1, 0).
std::vector<float>
quarter_circle(int n)
{
  std::vector<float> pts;
  for (int k = 0; k <= n; k++) {
    const float a = (90 - 90.0f * static_cast<float>(k) / static_cast<float>(n)) * kDeg;
    pts.insert(pts.end(), {std::cos(a), std::sin(a), 0});
  }
  return pts;
}

TEST(RedCrackFront, InnerLinesSplitTheCrackIntoPatches)
{
  struct Case {
    int n_outer, n_patches, per_line;
  };
  for (const Case c : {Case{16, 4, 4}, Case{4, 4, 3}, Case{16, 3, 5}}) {
    SCOPED_TRACE(c.n_outer);
    std::vector<float> outer = quarter_circle(c.n_outer);
    Intrp_pts ext{c.n_outer, 0, outer.data()};
    GeoPoint centre{0, 0, 0}, i0{0, 0.5f, 0}, i1{0.5f, 0, 0};
    std::vector<Intrp_pts> lines(static_cast<size_t>(c.n_patches), Intrp_pts{0, 0, nullptr});
    ASSERT_EQ(red_gen_intbziefrntlines(c.n_patches, &centre, &i0, &i1, &ext, lines.data()), 1);
    for (int p = 0; p < c.n_patches; p++) {
      const Intrp_pts &l = lines[static_cast<size_t>(p)];
      EXPECT_EQ(l.n, c.per_line) << p;
      // Every inner point lies at half the outer radius; the spline through them stays close.
      for (int k = 0; k <= l.n; k++)
        EXPECT_NEAR(dist(point(l, k), centre), 0.5f, 0.02f) << p << " " << k;
    }
    // Patch 0 ends at intp1, the last patch starts at intp0; neighbours meet.
    EXPECT_LT(dist(point(lines[0], lines[0].n), i1), 1e-5f);
    const Intrp_pts &last = lines.back();
    EXPECT_LT(dist(point(last, 0), i0), 1e-5f);
    for (int p = 1; p < c.n_patches; p++)
      EXPECT_LT(dist(point(lines[static_cast<size_t>(p)], lines[static_cast<size_t>(p)].n),
                     point(lines[static_cast<size_t>(p - 1)], 0)),
                1e-5f)
          << p;
    for (Intrp_pts &l : lines)
      utl_free(l.points);
  }
}

TEST(RedCrackFront, InnerRadiusNotInsideTheOuterFrontFails)
{
  // An outer front of two intervals whose inner point lies at distance 2 from the centre.
  std::vector<float> outer = {0, 3, 0, 0, 0, 2, 3, 0, 0};
  Intrp_pts ext{2, 0, outer.data()};
  GeoPoint centre{0, 0, 0};
  for (float r : {2.0f, 2.5f}) {
    SCOPED_TRACE(r);
    GeoPoint i0{0, r, 0}, i1{r, 0, 0};
    Untouched u[2];
    Intrp_pts lines[2] = {u[0].rec, u[1].rec};
    EXPECT_EQ(red_gen_intbziefrntlines(2, &centre, &i0, &i1, &ext, lines), 0);
    for (int p = 0; p < 2; p++) {
      EXPECT_EQ(lines[p].n, -7);
      EXPECT_EQ(lines[p].points, u[p].marker);
    }
  }
  GeoPoint i0{0, 1.9f, 0}, i1{1.9f, 0, 0};
  Intrp_pts lines[2] = {};
  EXPECT_EQ(red_gen_intbziefrntlines(2, &centre, &i0, &i1, &ext, lines), 1);
  EXPECT_EQ(lines[0].n, 3);
  for (Intrp_pts &l : lines)
    utl_free(l.points);
}

} // namespace
