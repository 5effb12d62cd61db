/*
 * Checks line, plane and closest-point searches on patches, triangles and curves, and also the
 * side curves, least squares planes and bounding boxes taken from their nets. The shapes are
 * chosen so that the answer is known in closed form: quadrics whose parameters equal x and y, a
 * cylinder, a sphere and the cubic (t, t², t³). A search returns a point together with its
 * parameters, and many tests evaluate the line, plane or surface again at those parameters to show
 * that the two agree. Failing calls are checked by their return value and, in places, by output
 * that must stay as it was.
 */
#include "Spl/spl_defs.h"

#include "spl_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using spltest::Curve;
using spltest::dist;
using spltest::Patch;
using spltest::Triangle;

namespace {

constexpr float pi_f = 3.14159265f;

// Shows an array of points as rows of three floats without copying, so writes through the result
// land in the points. This needs GeoPoint to be exactly three packed floats.
float (*triples(GeoPoint *p))[3]
{
  return reinterpret_cast<float(*)[3]>(p);
}

// np and mp are the last indices of the given grid, which is stored with the u index running
// fastest. The net has two more points in each direction: np = 12 and mp = 4 turn 13 · 5 = 65
// points into 15 · 7 = 105 control points, with 17 and 9 knots.
Patch
patch_through(int np, int mp, std::vector<GeoPoint> pts)
{
  Patch p;
  // All three buffers need their full size before the call, which receives bare pointers and no
  // lengths.
  p.u.resize(np + 5);
  p.v.resize(mp + 5);
  p.pts.resize((np + 3) * (mp + 3));
  spl_get_qua_net(&np, &mp, triples(pts.data()), p.u.data(), p.v.data(), triples(p.pts.data()));
  p.qua.bound_cond = FREE_END_NET;
  // From here n and m are last indices of the control net, so the knot counts np + 5 and mp + 5
  // equal n + 3 and m + 3.
  p.qua.n = np + 2;
  p.qua.m = mp + 2;
  p.qua.step_size_u = 1;
  p.qua.step_size_v = 1;
  p.bind();
  return p;
}

// Half a cylinder of radius 2 about the y axis (z ≥ 0), through points 15 degrees apart.
Patch
half_cylinder()
{
  const int np = 12, mp = 4;
  std::vector<GeoPoint> pts;
  for (int j = 0; j <= mp; ++j)
    for (int i = 0; i <= np; ++i) {
      // The angle runs from 0 to π, so x goes from 2 down to −2 while u grows.
      float th = pi_f * static_cast<float>(i) / np;
      pts.push_back(GeoPoint{2 * std::cos(th), 0.5f * static_cast<float>(j), 2 * std::sin(th)});
    }
  return patch_through(np, mp, pts);
}

// A cap of the sphere of radius 2 about the origin, ±50 degrees around the +z direction.
Patch
sphere_cap()
{
  const int np = 10, mp = 10;
  std::vector<GeoPoint> pts;
  for (int j = 0; j <= mp; ++j)
    for (int i = 0; i <= np; ++i) {
      // Both angles are 0 at i = j = 5, which puts the middle grid point at (0, 0, 2).
      float lon = (-50 + 10 * static_cast<float>(i)) * pi_f / 180;
      float lat = (-50 + 10 * static_cast<float>(j)) * pi_f / 180;
      pts.push_back(GeoPoint{2 * std::cos(lat) * std::sin(lon), 2 * std::sin(lat),
                             2 * std::cos(lat) * std::cos(lon)});
    }
  return patch_through(np, mp, pts);
}

// Turns a returned line parameter back into a point, so that it can be compared with the returned
// hit.
GeoPoint
along(const GeoLine &l, float t)
{
  GeoPoint p;
  GeoEvalLine(&t, &l, &p);
  return p;
}

} // namespace

TEST(SplIntsct, LineMeetsAParabolicCylinderAtTheAnalyticPoint)
{
  // z = x² over x in [−1, 1], y in [0, 1.5].
  const spltest::Quadric q = {0, 0, 0, 1, 0, 0};
  // The net indices run to 6 and 5, which leaves 4 and 3 spans of 0.5 and gives the ranges −1 to 1
  // and 0 to 1.5.
  Patch p = spltest::quadric_patch(q, 6, 5, -1.0f, 0.5f, 0.0f, 0.5f);
  // Both tangent cases lie on z = 0.25 + 0.05x. Setting this equal to x² gives x = (0.05 ± r) / 2,
  // about −0.476 and 0.526.
  const float r = std::sqrt(0.0025f + 1.0f);
  // Each line is a start point and a direction, which need not have unit length. The slanted one
  // reaches (0.5, 0.9, 0.25) at t = 2, and 0.25 = 0.5² puts it on the surface.
  const struct {
    const char *what;
    GeoLine line;
    float x, y;
  } cases[] = {
      {"down the middle", {{0, 0.75f, 5}, {0, 0, -1}}, 0, 0.75f},
      {"down off centre", {{0.6f, 0.2f, 3}, {0, 0, -2}}, 0.6f, 0.2f},
      {"up from below", {{-0.8f, 1.4f, -1}, {0, 0, 0.5f}}, -0.8f, 1.4f},
      {"slanted", {{0.3f, 0.5f, 2.25f}, {0.1f, 0.2f, -1}}, 0.5f, 0.9f},
      // In the tangent plane at the middle: the start is the corner its direction points
      // away from, which selects the nearer of the two crossings.
      {"tangent, forwards", {{0, 0.7f, 0.25f}, {1, 0, 0.05f}}, (0.05f - r) / 2, 0.7f},
      {"tangent, backwards", {{0, 0.7f, 0.25f}, {-1, 0, -0.05f}}, (0.05f + r) / 2, 0.7f},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    GeoLine line = c.line;
    GeoPoint pt;
    GeoPointPar t;
    GeoSurfPar par;
    ASSERT_EQ(spl_intsct_line_qua(&line, &p.qua, &pt, &t, &par), 1);
    EXPECT_NEAR(pt.x, c.x, 2e-4f);
    EXPECT_NEAR(pt.y, c.y, 2e-4f);
    EXPECT_NEAR(pt.z, c.x * c.x, 2e-4f);
    // The knots are spaced like x and y, so the patch parameters are the coordinates themselves.
    EXPECT_NEAR(par.u, pt.x, 1e-4f);
    EXPECT_NEAR(par.v, pt.y, 1e-4f);
    EXPECT_LT(dist(along(line, t), pt), 1e-3f);
  }
  // A line past the patch's edge finds nothing.
  GeoLine miss = {{1.5f, 0.5f, 5}, {0, 0, -1}};
  GeoPoint pt;
  GeoPointPar t;
  GeoSurfPar par;
  // x = 1.5 is 0.5 past the edge at x = 1. The search has to report failure here, not an edge
  // point.
  EXPECT_EQ(spl_intsct_line_qua(&miss, &p.qua, &pt, &t, &par), 0);
}

TEST(SplIntsct, LineMeetsACylinderThroughPoints)
{
  Patch p = half_cylinder();
  // A y of 0 means that no value is given. The third line meets the cylinder where 2t² = 4, so at
  // t = √2 with y = 1.5 + 0.1·√2, about 1.64.
  const struct {
    GeoLine line;
    float y;
  } cases[] = {
      {{{1, 1, 5}, {0, 0, -1}}, 1},
      {{{-0.5f, 0.4f, 0}, {0, 0, 1}}, 0.4f},
      {{{0, 1.5f, 0}, {1, 0.1f, 1}}, 0}, // the y of the hit follows from its parameter
  };
  for (const auto &c : cases) {
    GeoLine line = c.line;
    GeoPoint pt;
    GeoPointPar t;
    GeoSurfPar par;
    ASSERT_EQ(spl_intsct_line_qua(&line, &p.qua, &pt, &t, &par), 1);
    // The cubic surface goes through points of the circle and only approximates it in between, so
    // the radius gets a wider tolerance.
    EXPECT_NEAR(std::sqrt(pt.x * pt.x + pt.z * pt.z), 2.0f, 2e-3f);
    EXPECT_LT(dist(along(line, t), pt), 2e-3f);
    GeoPoint s;
    ASSERT_TRUE(spltest::eval_qua(p.qua, par.u, par.v, &s));
    EXPECT_LT(dist(s, pt), 1e-3f);
    if (c.y != 0) {
      EXPECT_NEAR(pt.y, c.y, 1e-3f);
    }
  }
}

TEST(SplIntsct, ClosestPointOnASphereCapIsTheRadialProjection)
{
  Patch p = sphere_cap();
  // Two targets lie outside the sphere and two inside, so the foot is approached from both sides.
  const GeoPoint targets[] = {{0, 0, 5}, {1, 0.5f, 3}, {-0.4f, -0.6f, 1.2f}, {0.15f, 0.1f, 1.6f}};
  for (const GeoPoint &target : targets) {
    GeoPoint given = target, clst;
    GeoSurfPar par;
    ASSERT_EQ(spl_clst_pt_qua(&p.qua, &given, &clst, &par), 1);
    GeoPoint expect;
    const float radius = 2.0f;
    // Scaling the target to length 2 gives the projection. (−0.4, −0.6, 1.2) has length 1.4 and
    // goes to about (−0.571, −0.857, 1.714), which is still on the cap.
    GeoVecNormalize(&target, &expect);
    GeoProdScalVec(&expect, &radius, &expect);
    EXPECT_LT(dist(clst, expect), 2e-3f) << target.x << " " << target.y << " " << target.z;
    GeoPoint s;
    ASSERT_TRUE(spltest::eval_qua(p.qua, par.u, par.v, &s));
    EXPECT_LT(dist(s, clst), 1e-4f);
  }
}

TEST(SplIntsct, ClosestPointOnAQuadricPatch)
{
  // Off the normal of the paraboloid z = (x² + y²)/2 by less than its radius of curvature.
  const spltest::Quadric bowl = {0, 0, 0, 0.5f, 0, 0.5f};
  Patch p = spltest::quadric_patch(bowl, 6, 6, -1.0f, 0.5f, -1.0f, 0.5f);
  for (auto [u0, v0] : {std::pair{0.3f, -0.4f}, std::pair{-0.7f, 0.55f}, std::pair{0.0f, 0.0f}}) {
    GeoPoint s, nrm;
    ASSERT_TRUE(spltest::eval_qua(p.qua, u0, v0, &s, nullptr, nullptr, &nrm));
    // The radius of curvature is smallest at the bottom of the bowl, where it is 1. A shift of 0.3
    // along the normal therefore keeps the starting point as the closest one.
    GeoPoint target = {s.x + 0.3f * nrm.x, s.y + 0.3f * nrm.y, s.z + 0.3f * nrm.z}, clst;
    GeoSurfPar par;
    ASSERT_EQ(spl_clst_pt_qua(&p.qua, &target, &clst, &par), 1);
    EXPECT_NEAR(par.u, u0, 2e-4f);
    EXPECT_NEAR(par.v, v0, 2e-4f);
    EXPECT_LT(dist(clst, s), 2e-4f);
  }
  // Beyond an edge the closest point lies exactly on it, whatever the distance.
  Patch flat = spltest::quadric_patch({0, 0, 0, 0, 0, 0}, 6, 5, -1.0f, 0.5f, 0.0f, 0.5f);
  // The flat patch is the rectangle −1 ≤ x ≤ 1, 0 ≤ y ≤ 1.5 at z = 0, so each foot is the target
  // with x and y clamped. (4, −3, 1) is outside in both directions and ends at the corner (1, 0,
  // 0).
  const struct {
    GeoPoint target, foot;
  } beyond[] = {
      {{3, 0.6f, 1}, {1, 0.6f, 0}},     {{1.2f, 0.6f, 0.5f}, {1, 0.6f, 0}},
      {{1.01f, 0.3f, 2}, {1, 0.3f, 0}}, {{-2, 1.4f, -1}, {-1, 1.4f, 0}},
      {{0.3f, 5, 2}, {0.3f, 1.5f, 0}},  {{4, -3, 1}, {1, 0, 0}},
  };
  for (const auto &b : beyond) {
    GeoPoint target = b.target, clst;
    GeoSurfPar par;
    ASSERT_EQ(spl_clst_pt_qua(&flat.qua, &target, &clst, &par), 1)
        << b.target.x << " " << b.target.y;
    EXPECT_LT(dist(clst, b.foot), 1e-4f) << b.target.x << " " << b.target.y;
    if (b.foot.x == 1) {
      EXPECT_NEAR(par.u, flat.u[6], 1e-4f);
    }
  }
  // From far off the iteration is pulled onto the edge and stays there: u-max exactly.
  GeoPoint far = {3, 0.6f, 1}, clst;
  GeoSurfPar par;
  ASSERT_EQ(spl_clst_pt_qua(&flat.qua, &far, &clst, &par), 1);
  // u[6] is u[n], the end of the range. Here the parameter must equal that knot exactly, while the
  // table above allows 1e-4.
  EXPECT_EQ(par.u, flat.u[6]);
}

TEST(SplIntsct, LineAndClosestPointOnATriangularPatch)
{
  const spltest::Quadric q = {0, 0, 0, 1, 0.5f, 1};
  Triangle t = spltest::quadric_triangle(q);
  // u = 0 marks the slanted line, whose parameters are not listed; its hit is checked through the
  // surface equation and the line parameter alone.
  const struct {
    GeoLine line;
    float u, v;
  } hits[] = {
      {{{0.25f, 0.25f, 5}, {0, 0, -1}}, 0.25f, 0.25f},
      {{{0.1f, 0.6f, -2}, {0, 0, 0.5f}}, 0.1f, 0.6f},
      {{{0.5f, 0.2f, 3}, {-0.1f, 0.05f, -1}}, 0, 0}, // checked through its own parameters
  };
  for (const auto &h : hits) {
    GeoLine line = h.line;
    GeoPoint pt;
    GeoPointPar tl;
    GeoSurfPar par;
    ASSERT_EQ(spl_intsct_line_tri(&line, &t.tri, &pt, &tl, &par), 1);
    if (h.u != 0) {
      EXPECT_NEAR(par.u, h.u, 1e-4f);
      EXPECT_NEAR(par.v, h.v, 1e-4f);
    }
    // Uses only the returned point, so it holds for the slanted line too.
    EXPECT_NEAR(pt.z, q.z(pt.x, pt.y), 1e-4f);
    EXPECT_LT(dist(along(line, tl), pt), 1e-3f);
  }
  // Far beyond the edge w = 0 the line misses the triangle; a near miss is taken as a hit on
  // that edge, where the step halving of the triangle rule ends within 0.0005.
  GeoLine miss = {{1.5f, 1.5f, 5}, {0, 0, -1}};
  GeoPoint pt;
  GeoPointPar tl;
  GeoSurfPar par;
  // Here u + v would be 3, far outside the triangle, where u + v is at most 1.
  EXPECT_EQ(spl_intsct_line_tri(&miss, &t.tri, &pt, &tl, &par), 0);
  GeoLine near_miss = {{0.6f, 0.6f, 5}, {0, 0, -1}};
  // At (0.6, 0.6) the sum is 1.2, so w = −0.2, and the search still returns 1. The point it gives
  // is on the edge, at least 0.2/√2 ≈ 0.14 from the line: a result of 1 does not prove that the
  // line passes through the point.
  ASSERT_EQ(spl_intsct_line_tri(&near_miss, &t.tri, &pt, &tl, &par), 1);
  EXPECT_NEAR(par.u + par.v, 1.0f, 1e-3f);

  // Beyond the edges u = 0 and w = 0 the search ends on them. (Its step along an edge is the
  // oblique one of the full system, so the foot is near, not at, the edge's closest point.)
  const GeoPoint outside[] = {{-0.5f, 0.4f, 0.16f}, {0.8f, 0.8f, 0.5f}};
  for (int k = 0; k < 2; ++k) {
    GeoPoint target = outside[k], clst;
    ASSERT_EQ(spl_clst_pt_tri(&t.tri, &target, &clst, &par), 1);
    if (k == 0) {
      // The edge u = 0 must be met exactly, whereas w = 0 below is only reached within 1e-3.
      EXPECT_EQ(par.u, 0.0f);
      EXPECT_NEAR(par.v, 0.4f, 0.1f);
    } else {
      EXPECT_NEAR(par.u + par.v, 1.0f, 1e-3f);
      // Surface and target are symmetric in x and y, so the closest point on this edge is its
      // middle.
      EXPECT_NEAR(par.u, 0.5f, 0.1f);
    }
    GeoPoint s;
    ASSERT_TRUE(spltest::eval_tri(t.tri, par.u, par.v, &s));
    EXPECT_LT(dist(s, clst), 1e-3f);
  }
  for (auto [u0, v0] : {std::pair{0.2f, 0.3f}, std::pair{0.6f, 0.1f}}) {
    GeoPoint s, nrm, du, dv;
    ASSERT_TRUE(spltest::eval_tri(t.tri, u0, v0, &s, &du, &dv, &nrm));
    // The second derivatives 2, 0.5, 2 bound the curvature by 2.5, so the radius is at least 0.4
    // and a shift of 0.1 leaves the foot where it was.
    GeoPoint target = {s.x + 0.1f * nrm.x, s.y + 0.1f * nrm.y, s.z + 0.1f * nrm.z}, clst;
    ASSERT_EQ(spl_clst_pt_tri(&t.tri, &target, &clst, &par), 1);
    EXPECT_NEAR(par.u, u0, 2e-4f);
    EXPECT_NEAR(par.v, v0, 2e-4f);
    EXPECT_LT(dist(clst, s), 2e-4f);
  }
}

TEST(SplIntsct, PlaneMeetsACurveAtTheAnalyticParameter)
{
  Curve c = spltest::cubic_curve(7, -1.0f, 0.5f); // (t, t², t³), t in [−1, 1.5]
  // A plane is a point and two directions. On the curve the first one reads t + t² + t³ = 3, whose
  // only real root is 1; the third reads t³ = −0.125, so t = −0.5.
  const struct {
    const char *what;
    GeoPlane plane;
    float t;
  } cases[] = {
      {"x + y + z = 3", {{3, 0, 0}, {-1, 1, 0}, {-1, 0, 1}}, 1.0f},
      {"x = 0.3", {{0.3f, 0, 0}, {0, 1, 0}, {0, 0, 2}}, 0.3f},
      {"z = -0.125", {{5, 5, -0.125f}, {1, 0, 0}, {0, -1, 0}}, -0.5f},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.what);
    GeoPlane plane = k.plane;
    GeoPoint pt;
    GeoPointPar tc;
    GeoSurfPar par;
    ASSERT_EQ(spl_intsct_plan_crv(&plane, &c.crv, &pt, &tc, &par), 1);
    EXPECT_NEAR(tc, k.t, 1e-4f);
    EXPECT_LT(dist(pt, GeoPoint{k.t, k.t * k.t, k.t * k.t * k.t}), 2e-4f);
    // The plane parameters must lead back to the hit. The plane x = 0.3 has a direction of length
    // 2, so parameters measured as plain distances would fail here.
    GeoPoint on;
    GeoEvalPlane(&par, &plane, &on);
    EXPECT_LT(dist(on, pt), 1e-3f);
  }
  // The plane x = 5 is out of reach, as x = t ends at 1.5.
  GeoPlane away = {{5, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  GeoPoint pt;
  GeoPointPar tc;
  GeoSurfPar par;
  EXPECT_EQ(spl_intsct_plan_crv(&away, &c.crv, &pt, &tc, &par), 0);
}

TEST(SplIntsct, ClosestPointOnACurve)
{
  Curve c = spltest::cubic_curve(7, -1.0f, 0.5f);
  // Off the curve at t = 0.5 along a normal (1, −1, 0)/√2 of its tangent (1, 1, 0.75).
  GeoPoint target = {0.5f + 0.05f, 0.25f - 0.05f, 0.125f}, clst, tang;
  // The target is (0.55, 0.2, 0.125). Its offset 0.05·(1, −1, 0) has dot product 0 with the
  // tangent (1, 1, 0.75), so t = 0.5 is the foot.
  GeoPointPar t;
  ASSERT_EQ(spl_clst_pt_crv(&c.crv, &target, &clst, &t, &tang), 1);
  EXPECT_NEAR(t, 0.5f, 2e-4f);
  EXPECT_LT(dist(clst, GeoPoint{0.5f, 0.25f, 0.125f}), 2e-4f);
  GeoPoint tangent = {1, 1, 0.75f};
  // The returned tangent is compared at unit length, not with the speed of the curve.
  GeoVecNormalize(&tangent, &tangent);
  EXPECT_LT(dist(tang, tangent), 1e-3f);

  // Beyond an end the closest point is the end itself.
  const struct {
    // The ends are (1.5, 2.25, 3.375) and (−1, 1, −1). Each end has one far target and one just
    // past it.
    GeoPoint target;
    float t;
  } beyond[] = {{{4, 3, 5}, 1.5f},
                {{1.6f, 2.3f, 3.5f}, 1.5f},
                {{-3, 1, -2}, -1.0f},
                {{-1.05f, 1.1f, -1.2f}, -1.0f}};
  for (const auto &b : beyond) {
    GeoPoint target = b.target;
    ASSERT_EQ(spl_clst_pt_crv(&c.crv, &target, &clst, &t, &tang), 1) << b.target.x;
    // Exact equality: the search has to stop on the end of the range itself, not near it.
    EXPECT_EQ(t, b.t);
  }

  // A closed curve is refused at once.
  Curve loop;
  loop.crv.bound_cond = MULTIPLE_END_NET;
  loop.crv.n = 3;
  loop.knots = {0, 0, 3, 3};
  // The first and last points coincide, and this is what makes the curve closed.
  loop.pts = {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}, {0, 0, 0}};
  loop.bind();
  GeoPoint near = {1, 1, 0};
  clst = {-7, -7, -7};
  EXPECT_EQ(spl_clst_pt_crv(&loop.crv, &near, &clst, &t, &tang), 0);
}

TEST(SplIntsct, StraightnessWithinAnOffsetOfTheChord)
{
  float offset = 0.03f;
  // One span is straight whatever its shape.
  Curve one;
  one.crv.bound_cond = FREE_END_NET;
  one.crv.n = 3;
  // With n = 3 the free end range is u[2] = 0 to u[3] = 1, a single span, so the control points at
  // y = ±5 do not matter.
  one.knots = {-2, -1, 0, 1, 2, 3};
  one.pts = {{0, 0, 0}, {1, 5, 0}, {2, -5, 0}, {3, 0, 0}};
  one.bind();
  EXPECT_EQ(spl_i_strght_crv(&one.crv, &offset), 1);

  Curve cubic = spltest::cubic_curve(7, -1.0f, 0.5f);
  EXPECT_EQ(spl_i_strght_crv(&cubic.crv, &offset), 0);
  float loose = -10.0f; // the offset's magnitude counts
  EXPECT_EQ(spl_i_strght_crv(&cubic.crv, &loose), 1);

  Curve line;
  line.crv.bound_cond = PSEUDO_END_NET;
  line.crv.n = 4;
  line.knots = {0, 1, 2, 3, 4};
  // The middle point is 0.02 off in z, which is about 0.016 from the chord and within the offset
  // of 0.03.
  line.pts = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2.02f}, {3, 3, 3}, {4, 4, 4}};
  line.bind();
  EXPECT_EQ(spl_i_strght_crv(&line.crv, &offset), 1);

  Curve closed;
  closed.crv.bound_cond = MULTIPLE_END_NET;
  closed.crv.n = 3;
  closed.knots = {0, 0, 3, 3};
  // Both ends are the origin, so there is no chord to measure from, and the answer is 0.
  closed.pts = {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}, {0, 0, 0}};
  closed.bind();
  EXPECT_EQ(spl_i_strght_crv(&closed.crv, &offset), 0);
}

TEST(SplIntsct, SideCurvesCoincideWithThePatchEdges)
{
  std::vector<GeoPoint> grid;
  // Different sizes, n = 6 and m = 5, so that mixing up the two directions shows in the curve's n.
  const int np = 4, mp = 3;
  for (int j = 0; j <= mp; ++j)
    for (int i = 0; i <= np; ++i) {
      float fi = static_cast<float>(i), fj = static_cast<float>(j);
      grid.push_back(GeoPoint{fi, fj + 0.3f * std::sin(fi), std::cos(0.7f * fi + 0.4f * fj)});
    }
  Patch p = patch_through(np, mp, grid);
  // The two step sizes differ for the same reason: they tell which direction a side curve took its
  // step from.
  p.qua.step_size_u = 0.25f;
  p.qua.step_size_v = 0.5f;
  const float umin = p.u[2], umax = p.u[p.qua.n], vmin = p.v[2], vmax = p.v[p.qua.m];
  for (int side = 0; side < 4; ++side) {
    SCOPED_TRACE(side);
    // The caller supplies the buffers. They are sized for the longer direction, 9 knots and 7
    // points, so that they fit all four sides.
    std::vector<float> knots(std::max(p.qua.n, p.qua.m) + 3);
    std::vector<GeoPoint> pts(std::max(p.qua.n, p.qua.m) + 1);
    // Starts with another end condition, n and step size, so the checks below show that the call
    // sets them.
    Spl_crv crv = {PSEUDO_END_NET, 0, knots.data(), pts.data(), 0};
    spl_get_qua_bdy(&p.qua, side, &crv);
    EXPECT_EQ(crv.bound_cond, FREE_END_NET);
    EXPECT_EQ(crv.n, side % 2 == 0 ? p.qua.m : p.qua.n);
    EXPECT_EQ(crv.step_size, side % 2 == 0 ? 0.5f : 0.25f);
    float lo = crv.u[2], hi = crv.u[crv.n];
    // Sides 2 and 3 run against the patch direction. Their parameter is the distance from the
    // upper end, so it starts at 0.
    if (side >= 2) {
      EXPECT_EQ(lo, 0.0f);
    }
    for (float f : {0.0f, 0.2f, 0.5f, 0.85f, 1.0f}) {
      float s = lo + f * (hi - lo);
      GeoPoint on_side, on_patch;
      ASSERT_TRUE(spltest::eval_crv(crv, s, &on_side));
      // The sides go round the patch in one sense: v rises at umin, u rises at vmax, v falls at
      // umax, u falls at vmin. Each one starts where the previous one ended.
      float u = side == 0 ? umin : side == 1 ? s : side == 2 ? umax : umax - s;
      float v = side == 0 ? s : side == 1 ? vmax : side == 2 ? vmax - s : vmin;
      ASSERT_TRUE(spltest::eval_qua(p.qua, u, v, &on_patch));
      EXPECT_LT(dist(on_side, on_patch), 1e-5f) << "s " << s;
    }
  }
  // Side 2 of the v knots −2 .. m runs from v[m] − v[m+2] to v[m] − v[0].
  std::vector<float> knots(p.qua.m + 3);
  std::vector<GeoPoint> pts(p.qua.m + 1);
  Spl_crv crv = {FREE_END_NET, 0, knots.data(), pts.data(), 0};
  spl_get_qua_bdy(&p.qua, 2, &crv);
  // Reversal makes knot k equal to v[m] − v[m + 2 − k]. With m = 5 and v[k] = k − 2 this is 3 − (5
  // − k) = k − 2, the same sequence again.
  for (int k = 0; k <= p.qua.m + 2; ++k)
    EXPECT_EQ(knots[k], static_cast<float>(k - 2));

  // Sides are numbered 0 to 3; any content of the curve must survive the call with 4, shown here
  // by n.
  Spl_crv untouched = {MULTIPLE_END_NET, 77, knots.data(), pts.data(), 9};
  spl_get_qua_bdy(&p.qua, 4, &untouched);
  EXPECT_EQ(untouched.n, 77);
}

TEST(SplIntsct, TriangleSidesAreBezierCurvesOfItsEdges)
{
  Triangle t = spltest::quadric_triangle({0.5f, 1, -1, 1, 2, -0.5f});
  // Control points 0, 3 and 9 are the corners (u, v) = (0, 0), (0, 1) and (1, 0), and the sides go
  // through them in this order.
  const struct {
    int side;
    int first, last;
    float step;
  } sides[] = {{0, 0, 3, 1.0f}, {1, 3, 9, 1.0f / 3.0f}, {2, 9, 0, 1.0f / 3.0f}};
  for (const auto &sd : sides) {
    float knots[4];
    GeoPoint pts[4];
    Spl_crv crv = {FREE_END_NET, 0, knots, pts, 0};
    spl_get_tri_bdy(&t.tri, sd.side, &crv);
    EXPECT_EQ(crv.bound_cond, MULTIPLE_END_NET);
    EXPECT_EQ(crv.n, 3);
    // The knots 0, 0, 3, 3 make the range 0 to 3, so s / 3 is the fraction of the edge covered.
    EXPECT_EQ(knots[1], 0.0f);
    EXPECT_EQ(knots[2], 3.0f);
    EXPECT_FLOAT_EQ(crv.step_size, sd.step);
    EXPECT_EQ(pts[0].x, t.pts[sd.first].x);
    EXPECT_EQ(pts[3].y, t.pts[sd.last].y);
    for (float s : {0.0f, 0.6f, 1.5f, 2.2f, 3.0f}) {
      GeoPoint on_side, on_patch;
      ASSERT_TRUE(spltest::eval_crv(crv, s, &on_side));
      // On side 1, s = 0.6 gives u = 0.2 and v = 0.8; u + v stays 1 along that edge.
      float u = sd.side == 0 ? 0 : sd.side == 1 ? s / 3 : 1 - s / 3;
      float v = sd.side == 0 ? s / 3 : sd.side == 1 ? 1 - s / 3 : 0;
      ASSERT_TRUE(spltest::eval_tri(t.tri, u, v, &on_patch));
      EXPECT_LT(dist(on_side, on_patch), 1e-5f) << sd.side << " " << s;
    }
  }
}

TEST(SplIntsct, LeastSquaresPlanesFollowThePatchNormal)
{
  // The plane z = 1 + 0.5x − 0.25y as a patch net and as a triangle, and mirrored in x.
  const spltest::Quadric q = {1, 0.5f, -0.25f, 0, 0, 0};
  // Mirroring reverses the orientation of the surface. The normal direction goes from (−0.5, 0.25,
  // 1) to (−0.5, −0.25, −1), so a plane normal that always pointed up would fail the second pass.
  for (float mirror : {1.0f, -1.0f}) {
    Patch p = spltest::quadric_patch(q, 4, 5, 0.0f, 1.0f, 0.0f, 1.0f);
    Triangle t = spltest::quadric_triangle(q);
    for (GeoPoint &pt : p.pts)
      pt.x *= mirror;
    for (GeoPoint &pt : t.pts)
      pt.x *= mirror;
    GeoPoint s, nrm;
    ASSERT_TRUE(spltest::eval_qua(p.qua, 1.0f, 1.0f, &s, nullptr, nullptr, &nrm));
    GeoNormPlane plane;
    ASSERT_EQ(spl_get_qua_lstsqrplane(&p.qua.n, &p.qua.m, p.qua.coords, &plane), 1);
    EXPECT_LT(dist(plane.n, nrm), 1e-5f) << mirror;
    // Matching normals leave the plane free to shift along them; a surface point at distance 0
    // fixes its position.
    EXPECT_NEAR(GeoDistPtNormPlane(&plane, &s), 0.0f, 1e-5f);

    ASSERT_TRUE(spltest::eval_tri(t.tri, 0.2f, 0.2f, &s, nullptr, nullptr, &nrm));
    ASSERT_EQ(spl_get_tri_lstsqrplane(t.tri.coords, &plane), 1);
    EXPECT_LT(dist(plane.n, nrm), 1e-5f) << mirror;
  }
  // A net on one line has no plane.
  GeoPoint line[10];
  for (int k = 0; k < 10; ++k)
    line[k] = GeoPoint{static_cast<float>(k), static_cast<float>(k), 0};
  GeoNormPlane untouched = {};
  // A marker value: on failure the output plane must be left as it was.
  untouched.a.x = 42;
  EXPECT_EQ(spl_get_tri_lstsqrplane(line, &untouched), 0);
  EXPECT_EQ(untouched.a.x, 42.0f);
}

TEST(SplIntsct, NetBoxesContainThePatches)
{
  Patch p = spltest::quadric_patch({0, 0.5f, 0, 1, -0.5f, 0.25f}, 5, 4, -1.0f, 0.5f, 0.0f, 0.5f);
  float box[6];
  // The box is ordered as minimum and maximum of x, then y, then z.
  spl_get_qua_bndbox(&p.qua.n, &p.qua.m, p.qua.coords, box);
  EXPECT_EQ(box[0], p.pts[0].x);
  EXPECT_EQ(box[1], p.pts[p.qua.n].x);
  Triangle t = spltest::quadric_triangle({0, 0, 0, 1, 1, -1});
  float tbox[6];
  spl_get_tri_bndbox(t.tri.coords, tbox);
  EXPECT_EQ(tbox[0], 0.0f);
  EXPECT_EQ(tbox[1], 1.0f);
  // Spline and Bernstein weights are not negative and sum to 1, so surface points stay within the
  // extent of the control points. z is the coordinate tested.
  for (float f : {0.0f, 0.3f, 0.7f, 1.0f})
    for (float g : {0.0f, 0.5f, 1.0f}) {
      GeoPoint s;
      ASSERT_TRUE(spltest::eval_qua(p.qua, p.u[2] + f * (p.u[5] - p.u[2]),
                                    p.v[2] + g * (p.v[4] - p.v[2]), &s));
      EXPECT_GE(s.z, box[4]);
      EXPECT_LE(s.z, box[5]);
      // Maps the square onto the triangle: 1 − u − v = (1 − f)(1 − g) + fg is never negative. f =
      // 0.3 and g = 0.5 give u = 0.15 and v = 0.35.
      ASSERT_TRUE(spltest::eval_tri(t.tri, f * (1 - g), g * (1 - f), &s));
      EXPECT_GE(s.z, tbox[4]);
      EXPECT_LE(s.z, tbox[5]);
    }
}
