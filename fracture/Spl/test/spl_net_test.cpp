/*
 * Fits spline nets through known points and checks the fit by evaluating the result. The helpers
 * size the knot and control point storage, let the fitting routine fill it, then set the end
 * condition and index bounds and bind the record, which has to happen before evaluation. Curves
 * and patches must return their data points at whole-number parameters, a triangle at thirds. The
 * last two tests cover the maps that fill a net from its boundary points alone.
 */
#include "Spl/spl_defs.h"

#include "spl_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using spltest::Curve;
using spltest::Patch;
using spltest::Triangle;

namespace {

// The cast copies nothing, so what a net routine writes lands in the points themselves. It relies
// on GeoPoint being three packed floats.
float (*triples(GeoPoint *p))[3]
{
  return reinterpret_cast<float(*)[3]>(p);
}

GeoPoint
wavy(float i)
{
  // The second derivative is not zero at i = 0 (y gives −0.64, z gives 1), so a vanishing one on
  // the fitted curve comes from the end condition, not from the data.
  return {i + 0.2f * std::sin(2 * i), std::cos(0.8f * i), 0.5f * i * i - std::sin(i)};
}

GeoPoint
grid_point(int i, int j)
{
  float fi = static_cast<float>(i), fj = static_cast<float>(j);
  return {fi + 0.1f * std::sin(fj), fj + 0.2f * std::cos(fi),
          std::sin(0.7f * fi) * std::cos(0.5f * fj) + 0.05f * fi * fj};
}

Curve
curve_through(std::vector<GeoPoint> pts)
{
  // np counts segments, one less than the points. The net gets one extra control point beyond each
  // end: 5 data points give np = 4, 7 control points and 9 knots.
  int np = static_cast<int>(pts.size()) - 1;
  Curve c;
  c.knots.resize(np + 5);
  c.pts.resize(np + 3);
  spl_get_crv_net(&np, triples(pts.data()), c.knots.data(), triples(c.pts.data()));
  c.crv.bound_cond = FREE_END_NET;
  // n is the index of the last control point, not their count. bind follows the last resize
  // because the record keeps raw pointers into the vectors.
  c.crv.n = np + 2;
  c.bind();
  return c;
}

Patch
patch_through(int np, int mp, std::vector<GeoPoint> pts)
{
  Patch p;
  p.u.resize(np + 5);
  p.v.resize(mp + 5);
  // The data has (np + 1) × (mp + 1) points with u running fastest, and the net adds a ring around
  // them. A 2 × 5 grid has 18 points and a net of 5 × 8 = 40.
  p.pts.resize((np + 3) * (mp + 3));
  spl_get_qua_net(&np, &mp, triples(pts.data()), p.u.data(), p.v.data(), triples(p.pts.data()));
  p.qua.bound_cond = FREE_END_NET;
  p.qua.n = np + 2;
  p.qua.m = mp + 2;
  p.bind();
  return p;
}

void
expect_near_pt(const GeoPoint &a, const GeoPoint &b, float tol)
{
  EXPECT_LT(spltest::dist(a, b), tol) << "(" << a.x << "," << a.y << "," << a.z << ") vs (" << b.x
                                      << "," << b.y << "," << b.z << ")";
}

} // namespace

TEST(SplNet, CurvePassesThroughItsPointsWithNaturalEnds)
{
  for (int np : {1, 2, 3, 4, 9}) {
    SCOPED_TRACE(np);
    std::vector<GeoPoint> pts;
    for (int i = 0; i <= np; ++i)
      pts.push_back(wavy(static_cast<float>(i)));
    Curve c = curve_through(pts);
    // Knots run from −2 to np + 2 in steps of one, so data point i lies at parameter i. Small
    // whole numbers are exact in float, hence the exact comparison.
    for (int i = 0; i <= np + 4; ++i)
      EXPECT_EQ(c.knots[i], static_cast<float>(i - 2));
    for (int i = 0; i <= np; ++i) {
      GeoPoint p;
      ASSERT_TRUE(spltest::eval_crv(c.crv, static_cast<float>(i), &p));
      expect_near_pt(p, pts[i], 1e-5f);
    }
    for (float t : {0.0f, static_cast<float>(np)}) {
      GeoPoint p, d1, d2;
      ASSERT_TRUE(spltest::eval_crv(c.crv, t, &p, &d1, &d2));
      EXPECT_LT(GeoVecLen(&d2), 1e-4f) << "t " << t;
    }
  }
}

TEST(SplNet, OneSegmentIsTheStraightSegmentWithReflectedEnds)
{
  std::vector<GeoPoint> pts = {{1, 2, 3}, {4, 0, -1}};
  Curve c = curve_through(pts);
  // The outer control points mirror the segment: 2·P0 − P1 = (2 − 4, 4 − 0, 6 + 1) = (−2, 4, 7)
  // and 2·P1 − P0 = (7, −2, −5).
  const GeoPoint expect[4] = {{-2, 4, 7}, {1, 2, 3}, {4, 0, -1}, {7, -2, -5}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(c.pts[i].x, expect[i].x);
    EXPECT_EQ(c.pts[i].y, expect[i].y);
    EXPECT_EQ(c.pts[i].z, expect[i].z);
  }
  GeoPoint mid;
  ASSERT_TRUE(spltest::eval_crv(c.crv, 0.25f, &mid));
  expect_near_pt(mid, GeoPoint{1.75f, 1.5f, 2}, 1e-6f);
}

TEST(SplNet, EvenCollinearPointsGiveAStraightCurve)
{
  std::vector<GeoPoint> pts = {{0, 0, 0}, {1, 2, -1}, {2, 4, -2}};
  Curve c = curve_through(pts);
  // A quarter is exact in binary, so the loop reaches the end t = 2 itself.
  for (float t = 0; t <= 2.0f; t += 0.25f) {
    GeoPoint p;
    ASSERT_TRUE(spltest::eval_crv(c.crv, t, &p));
    expect_near_pt(p, GeoPoint{t, 2 * t, -t}, 1e-5f);
  }
}

TEST(SplNet, PatchPassesThroughItsGrid)
{
  // Covers a single segment in one or both directions. The unequal sizes would expose swapped u
  // and v strides.
  const struct {
    int np, mp;
  } sizes[] = {{1, 1}, {1, 3}, {3, 1}, {2, 2}, {2, 5}, {4, 3}, {6, 4}};
  for (const auto &sz : sizes) {
    SCOPED_TRACE(testing::Message() << sz.np << " x " << sz.mp);
    std::vector<GeoPoint> pts;
    for (int j = 0; j <= sz.mp; ++j)
      for (int i = 0; i <= sz.np; ++i)
        pts.push_back(grid_point(i, j));
    Patch p = patch_through(sz.np, sz.mp, pts);
    for (int j = 0; j <= sz.mp; ++j)
      for (int i = 0; i <= sz.np; ++i) {
        GeoPoint s;
        ASSERT_TRUE(spltest::eval_qua(p.qua, static_cast<float>(i), static_cast<float>(j), &s));
        expect_near_pt(s, pts[(sz.np + 1) * j + i], 1e-4f);
      }
  }
}

TEST(SplNet, PlanarEvenGridGivesTheAffineNetRingIncluded)
{
  const int np = 3, mp = 2;
  const GeoPoint o = {1, 1, 2}, a = {2, 0, 0.5f}, b = {0, 1, -1};
  auto affine = [&](float i, float j) {
    return GeoPoint{o.x + i * a.x + j * b.x, o.y + i * a.y + j * b.y, o.z + i * a.z + j * b.z};
  };
  std::vector<GeoPoint> pts;
  for (int j = 0; j <= mp; ++j)
    for (int i = 0; i <= np; ++i)
      pts.push_back(affine(static_cast<float>(i), static_cast<float>(j)));
  Patch p = patch_through(np, mp, pts);
  // Control point (i, j) belongs to grid position (i − 1, j − 1), so the ring corner (0, 0) must
  // be o − a − b = (−1, 0, 2.5).
  for (int j = 0; j <= mp + 2; ++j)
    for (int i = 0; i <= np + 2; ++i)
      expect_near_pt(p.pts[(np + 3) * j + i],
                     affine(static_cast<float>(i - 1), static_cast<float>(j - 1)), 1e-5f);
}

TEST(SplNet, TwoByTwoGridIsTheBilinearPatch)
{
  std::vector<GeoPoint> pts = {{0, 0, 0}, {2, 0, 1}, {0, 1, 2}, {3, 2, -1}};
  Patch p = patch_through(1, 1, pts);
  for (float u : {0.0f, 0.3f, 0.5f, 1.0f})
    for (float v : {0.0f, 0.6f, 1.0f}) {
      GeoPoint s, e;
      ASSERT_TRUE(spltest::eval_qua(p.qua, u, v, &s));
      GeoPoint lo, hi;
      // Interpolates in u along the edges v = 0 and v = 1, then in v between them. At u = 0.5, v =
      // 0.6 that is 0.4·(1, 0, 0.5) + 0.6·(1.5, 1.5, 0.5) = (1.3, 0.9, 0.5).
      GeoVecLinComb(1 - u, &pts[0], u, &pts[1], &lo);
      GeoVecLinComb(1 - u, &pts[2], u, &pts[3], &hi);
      GeoVecLinComb(1 - v, &lo, v, &hi, &e);
      expect_near_pt(s, e, 1e-5f);
    }
}

TEST(SplNet, TriangleThroughPointsAtThirdsRecoversItsControlPoints)
{
  Triangle orig = spltest::quadric_triangle({0, 0, 0, 0, 0, 0});
  const float lift[10] = {0.1f, -0.3f, 0.5f, 0.0f, 0.7f, 1.1f, -0.2f, 0.4f, -0.6f, 0.2f};
  for (int k = 0; k < 10; ++k) {
    // Uneven lifts, with y shifted along, turn the flat grid into a general cubic net.
    orig.pts[k].z = lift[k];
    orig.pts[k].y -= 0.1f * lift[k];
  }
  // Start of each row in the packed triangle; rows hold 4, 3, 2 and 1 points, so (1, 2) is at 4 +
  // 2 = 6.
  const int row[4] = {0, 4, 7, 9};
  GeoPoint samples[10], net[10];
  for (int i = 0; i <= 3; ++i)
    for (int j = 0; i + j <= 3; ++j)
      ASSERT_TRUE(spltest::eval_tri(orig.tri, static_cast<float>(i) / 3, static_cast<float>(j) / 3,
                                    &samples[row[i] + j]));
  spl_get_tri_net(triples(samples), triples(net));
  for (int k = 0; k < 10; ++k)
    expect_near_pt(net[k], orig.pts[k], 1e-5f);
  // The record borrows net, which must outlive it.
  Spl_tri built = {net, 1.0f / 3.0f};
  for (int i = 0; i <= 3; ++i)
    for (int j = 0; i + j <= 3; ++j) {
      GeoPoint s;
      ASSERT_TRUE(
          spltest::eval_tri(built, static_cast<float>(i) / 3, static_cast<float>(j) / 3, &s));
      expect_near_pt(s, samples[row[i] + j], 1e-5f);
    }
}

// The boundary in the order of the patch sides: up i = 0, along j = m, down i = n, back j = 0.
std::vector<GeoPoint>
boundary_of(int n, int m, GeoPoint (*f)(int, int))
{
  std::vector<GeoPoint> b;
  // Each side stops before its last corner, which the next side begins with, so no corner appears
  // twice: n = 4, m = 3 gives 3 + 4 + 3 + 4 = 14 points.
  for (int j = 0; j < m; ++j)
    b.push_back(f(0, j));
  for (int i = 0; i < n; ++i)
    b.push_back(f(i, m));
  for (int j = m; j >= 1; --j)
    b.push_back(f(n, j));
  for (int i = n; i >= 1; --i)
    b.push_back(f(i, 0));
  return b;
}

TEST(SplNet, BilinearMapFillsAGridFromItsBoundary)
{
  // A rectangle's boundary gives its evenly spaced inner points; the saddle z = x·y, being
  // bilinear itself, is reproduced too.
  GeoPoint (*rect)(int, int) = [](int i, int j) {
    return GeoPoint{0.5f * static_cast<float>(i), 2.0f * static_cast<float>(j), 3.0f};
  };
  GeoPoint (*saddle)(int, int) = [](int i, int j) {
    float x = static_cast<float>(i), y = static_cast<float>(j);
    return GeoPoint{x, y, x * y};
  };
  // Both maps are plain function pointers because two lambdas have distinct types and could not
  // share this list.
  for (auto f : {rect, saddle})
    for (auto [n, m] : {std::pair{4, 3}, std::pair{1, 5}, std::pair{2, 2}}) {
      std::vector<GeoPoint> bdry = boundary_of(n, m, f);
      std::vector<GeoPoint> net((n + 1) * (m + 1));
      spl_gen_bimap(&n, &m, triples(bdry.data()), triples(net.data()));
      for (int j = 0; j <= m; ++j)
        for (int i = 0; i <= n; ++i)
          expect_near_pt(net[(n + 1) * j + i], f(i, j), 1e-5f);
    }
}

TEST(SplNet, TriangleMapPlacesTheBoundaryAndFillsTheCentre)
{
  // Boundary of a flat triangle at its thirds: corner 0, two points, corner 3, two points,
  // corner 9, two points back towards corner 0.
  const int order[9] = {0, 1, 2, 3, 6, 8, 9, 7, 4};
  // The plane z = 1 + 2x − y. Point 5, at (1/3, 1/3, 4/3), is the one missing from order, so the
  // map has to compute it.
  Triangle flat = spltest::quadric_triangle({1, 2, -1, 0, 0, 0});
  GeoPoint bdry[9], net[10];
  for (int k = 0; k < 9; ++k)
    bdry[k] = flat.pts[order[k]];
  spl_gen_trimap(triples(bdry), triples(net));
  for (int k = 0; k < 10; ++k)
    expect_near_pt(net[k], flat.pts[k], 1e-6f);
}
