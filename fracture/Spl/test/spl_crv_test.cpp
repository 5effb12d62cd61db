/*
 * Checks the curve evaluators against values worked out independently: central differences,
 * straight lines, the cubic (t, t², t³) and Bernstein weights. make_curve fills a curve's own knot
 * and point vectors and binds them to the Spl_crv that the evaluators read. From there the tests
 * go through eval_crv or, where the raw return value, the written-back parameter or the message
 * matters, call the spl_ functions directly. The end condition decides how many knots a curve
 * carries and where its range starts, so the tests take the lower end from range_lo and the upper
 * end from u[n].
 */
#include "Spl/spl_defs.h"

#include "spl_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using spltest::Curve;
using spltest::eval_crv;

namespace {

// The number of knots must match the end condition: for n + 1 points the free end curves here pass
// n + 3 knots, the other two kinds n + 1.
Curve
make_curve(Spl_bdy_cond bc, std::vector<float> knots, std::vector<GeoPoint> pts)
{
  Curve c;
  c.crv.bound_cond = bc;
  // n is the index of the last control point, not the count: seven points give n = 6.
  c.crv.n = static_cast<int>(pts.size()) - 1;
  c.knots = std::move(knots);
  c.pts = std::move(pts);
  // Binding comes last, once both vectors hold their final contents.
  c.bind();
  return c;
}

const std::vector<GeoPoint> wavy = {{0, 0, 0},  {1, 2, -1}, {2, -1, 0.5f}, {3, 3, 2},
                                    {4, 0, -2}, {5, 1, 1},  {6, -2, 0}};

// A free end curve has two knots ahead of its range. For the knots 0, 0.5, 1.5, 2, 3.5, 4, 5, 6.5,
// 7 and n = 6 the range is u[2] = 1.5 to u[6] = 5.
float
range_lo(const Spl_crv &c)
{
  return c.bound_cond == FREE_END_NET ? c.u[2] : c.u[0];
}

// Reads the first four points only. The weights sum to 1; at s = 0.5 they are 1/8, 3/8, 3/8, 1/8.
GeoPoint
bezier(const std::vector<GeoPoint> &p, float s)
{
  float w[4] = {(1 - s) * (1 - s) * (1 - s), 3 * s * (1 - s) * (1 - s), 3 * s * s * (1 - s),
                s * s * s};
  GeoPoint r = {0, 0, 0};
  for (int i = 0; i < 4; ++i) {
    r.x += w[i] * p[i].x;
    r.y += w[i] * p[i].y;
    r.z += w[i] * p[i].z;
  }
  return r;
}

} // namespace

// Central differences of the point and of the first derivative, inside every span.
TEST(SplCrv, DerivativesAgreeWithFiniteDifferencesUnderAllEndConditions)
{
  std::vector<Curve> curves;
  curves.push_back(make_curve(FREE_END_NET, {0, 0.5f, 1.5f, 2, 3.5f, 4, 5, 6.5f, 7}, wavy));
  curves.push_back(make_curve(PSEUDO_END_NET, {0, 1, 2, 3, 4, 5, 6}, wavy));
  curves.push_back(make_curve(MULTIPLE_END_NET, {0, 1, 2, 3, 4, 5, 6}, wavy));
  curves.push_back(make_curve(MULTIPLE_END_NET, {0, 0, 3, 3},
                              {{0, 0, 0}, {1, 2, -1}, {2, -1, 0.5f}, {3, 3, 2}}));
  const float h = 1e-3f;
  for (Curve &c : curves) {
    float lo = range_lo(c.crv), hi = c.crv.u[c.crv.n];
    // On the range 0 to 6 these fractions give 0.42, 1.38, 2.46, 3.48, 4.62 and 5.58, one in each
    // span. None is within h of a knot, so both sides of a difference lie on the same cubic piece.
    for (float f : {0.07f, 0.23f, 0.41f, 0.58f, 0.77f, 0.93f}) {
      float t = lo + f * (hi - lo);
      GeoPoint p, d1, d2, pm, pp, d1m, d1p;
      ASSERT_TRUE(eval_crv(c.crv, t, &p, &d1, &d2));
      ASSERT_TRUE(eval_crv(c.crv, t - h, &pm, &d1m));
      ASSERT_TRUE(eval_crv(c.crv, t + h, &pp, &d1p));
      SCOPED_TRACE(testing::Message() << "end condition " << c.crv.bound_cond << " t " << t);
      // Dividing by 2h = 0.002 magnifies float rounding 500 times, hence the wide tolerances.
      EXPECT_NEAR(d1.x, (pp.x - pm.x) / (2 * h), 2e-2f);
      EXPECT_NEAR(d1.y, (pp.y - pm.y) / (2 * h), 2e-2f);
      EXPECT_NEAR(d1.z, (pp.z - pm.z) / (2 * h), 2e-2f);
      EXPECT_NEAR(d2.x, (d1p.x - d1m.x) / (2 * h), 5e-2f);
      EXPECT_NEAR(d2.y, (d1p.y - d1m.y) / (2 * h), 5e-2f);
      EXPECT_NEAR(d2.z, (d1p.z - d1m.z) / (2 * h), 5e-2f);
    }
  }
}

TEST(SplCrv, ReproducesLinesAndCubics)
{
  // Control points at their Greville abscissae reproduce the line O + t·A exactly.
  const GeoPoint o = {1, -2, 0.5f}, a = {0.5f, 1, -2};
  auto on_line = [&](float g) { return GeoPoint{o.x + g * a.x, o.y + g * a.y, o.z + g * a.z}; };
  std::vector<GeoPoint> free_pts, pseudo_pts;
  for (int i = 0; i <= 6; ++i) {
    // Knot k is k − 2 on the free curve, so the abscissa of point i is ((i − 2) + (i − 1) + i) / 3
    // = i − 1.
    free_pts.push_back(on_line(static_cast<float>(i - 1)));
    pseudo_pts.push_back(on_line(static_cast<float>(i)));
  }
  std::vector<Curve> lines;
  lines.push_back(make_curve(FREE_END_NET, {-2, -1, 0, 1, 2, 3, 4, 5, 6}, free_pts));
  lines.push_back(make_curve(PSEUDO_END_NET, {0, 1, 2, 3, 4, 5, 6}, pseudo_pts));
  for (Curve &c : lines)
    for (float t = range_lo(c.crv); t <= c.crv.u[c.crv.n]; t += 0.37f) {
      GeoPoint p, d1, d2;
      ASSERT_TRUE(eval_crv(c.crv, t, &p, &d1, &d2));
      GeoPoint expect = on_line(t);
      EXPECT_LT(spltest::dist(p, expect), 1e-5f) << "t " << t;
      EXPECT_LT(spltest::dist(d1, a), 1e-5f);
      EXPECT_LT(GeoVecLen(&d2), 1e-5f);
    }

  Curve cubic = spltest::cubic_curve(8, -1.0f, 0.5f);
  for (float t = -1.0f; t <= 2.0f; t += 0.11f) {
    GeoPoint p, d1, d2;
    ASSERT_TRUE(eval_crv(cubic.crv, t, &p, &d1, &d2));
    EXPECT_NEAR(p.x, t, 1e-5f);
    EXPECT_NEAR(p.y, t * t, 1e-5f);
    EXPECT_NEAR(p.z, t * t * t, 1e-5f);
    EXPECT_NEAR(d1.y, 2 * t, 1e-4f);
    EXPECT_NEAR(d1.z, 3 * t * t, 1e-4f);
    EXPECT_NEAR(d2.y, 2, 1e-4f);
    EXPECT_NEAR(d2.z, 6 * t, 1e-4f);
  }
}

// Knots 3 to 5 are the ones strictly inside the range u[2] to u[6]. The local span is u_loc[2] to
// u_loc[3]; for k = 3 it has to be [1.5, 2] and not [2, 3.5].
TEST(SplCrv, InteriorKnotBelongsToTheLeftSpanAndIsSmoothThere)
{
  Curve c = make_curve(FREE_END_NET, {0, 0.5f, 1.5f, 2, 3.5f, 4, 5, 6.5f, 7}, wavy);
  for (int k = 3; k <= 5; ++k) {
    float t = c.knots[k];
    float u_loc[6], x[4], y[4], z[4];
    ASSERT_EQ(spl_reduce_can_crv(&c.crv.bound_cond, &t, c.crv.u,
                                 reinterpret_cast<float(*)[3]>(c.crv.coords), &c.crv.n, u_loc, x, y,
                                 z),
              1);
    EXPECT_EQ(u_loc[3], c.knots[k]) << "span [u[k-1], u[k]]";
    EXPECT_EQ(u_loc[2], c.knots[k - 1]);
    GeoPoint p, d1, pl, d1l, pr, d1r;
    const float e = 1e-4f;
    ASSERT_TRUE(eval_crv(c.crv, t, &p, &d1));
    ASSERT_TRUE(eval_crv(c.crv, t - e, &pl, &d1l));
    ASSERT_TRUE(eval_crv(c.crv, t + e, &pr, &d1r));
    EXPECT_LT(spltest::dist(pl, p), 20 * e);
    EXPECT_LT(spltest::dist(pr, p), 20 * e);
    // A step of e may change the first derivative by at most 0.01, so a kink at the knot would
    // show up as a failure.
    EXPECT_LT(spltest::dist(d1l, d1), 100 * e);
    EXPECT_LT(spltest::dist(d1r, d1), 100 * e);
  }
}

TEST(SplCrv, ParametersWithinTolerAreSnappedAndFartherOnesRejected)
{
  Curve c = make_curve(PSEUDO_END_NET, {0, 1, 2, 3, 4, 5, 6}, wavy);
  // The accepted cases go as far as 99999 outside the range 0 to 6 and the rejected ones start at
  // 200000, which brackets the snap band.
  const struct {
    float t, after;
    int result;
  } cases[] = {
      {-1000.0f, 0.0f, 1},
      {6.0f + 50000.0f, 6.0f, 1},
      {-99999.0f, 0.0f, 1},
      {-200000.0f, -200000.0f, 0},
      {6.0f + 200000.0f, 6.0f + 200000.0f, 0},
  };
  for (const auto &k : cases) {
    spltest::EchoCapture echo;
    // The evaluator writes the snapped value back through the pointer, so it gets a copy; after a
    // rejection the copy must be unchanged.
    float t = k.t;
    float val[3] = {-7, -7, -7};
    int r = spl_evl_crv(&c.crv.bound_cond, &t, c.crv.u, reinterpret_cast<float(*)[3]>(c.crv.coords),
                        &c.crv.n, val);
    EXPECT_EQ(r, k.result) << k.t;
    EXPECT_EQ(t, k.after);
    // Taken before eval_crv runs below, so the text belongs to the one call under test.
    std::string out = echo.text();
    if (k.result) {
      GeoPoint end;
      ASSERT_TRUE(eval_crv(c.crv, k.after, &end));
      EXPECT_EQ(val[0], end.x);
      EXPECT_EQ(out, "");
    } else {
      EXPECT_EQ(val[0], -7.0f);
      EXPECT_NE(out.find("SPL-I-BAD_EVLCRV_PARAM"), std::string::npos) << out;
      EXPECT_NE(out.find("spl_evl_crv : a bad evaluation parameter was encountered."),
                std::string::npos);
    }
  }
  // Not a number is no parameter of the range either.
  spltest::EchoCapture echo;
  // Ordered comparisons with a NaN are false, so a check that merely looks for t below or above
  // the range would let it through.
  float t = std::nanf("");
  float val[3], d1[3], d2[3];
  EXPECT_EQ(spl_evl_crv_der(&c.crv.bound_cond, &t, c.crv.u,
                            reinterpret_cast<float(*)[3]>(c.crv.coords), &c.crv.n, val, d1, d2),
            0);
  EXPECT_NE(echo.text().find("BAD_EVLCRV_PARAM"), std::string::npos);
}

TEST(SplCrv, TriangleSideCurveIsTheBezierCurveOfItsPoints)
{
  const std::vector<GeoPoint> p = {{0, 0, 0}, {1, 2, -1}, {2, -1, 0.5f}, {3, 3, 2}};
  Curve c = make_curve(MULTIPLE_END_NET, {0, 0, 3, 3}, p);
  for (float t : {0.01f, 0.5f, 1.0f, 1.7f, 2.5f, 3.0f}) {
    GeoPoint q;
    ASSERT_TRUE(eval_crv(c.crv, t, &q));
    EXPECT_LT(spltest::dist(q, bezier(p, t / 3)), 1e-5f) << t;
  }
  // At 0 the empty first span is used: the first point and a zero first derivative.
  GeoPoint q, d1;
  ASSERT_TRUE(eval_crv(c.crv, 0.0f, &q, &d1));
  EXPECT_EQ(q.x, 0.0f);
  EXPECT_EQ(q.y, 0.0f);
  EXPECT_EQ(q.z, 0.0f);
  // The Bezier tangent at this end is 3·(p1 − p0) / 3 = (1, 2, −1). The zero comes from the empty
  // span, not from the shape of the curve.
  EXPECT_EQ(d1.x, 0.0f);
  EXPECT_EQ(d1.y, 0.0f);
  EXPECT_EQ(d1.z, 0.0f);
}

TEST(SplCrv, EmptyKnotIntervalsContributeNothing)
{
  // Knot differences L3 − L0, L3 − L1 and L3 − L2 are 0: their blends and factors are 0.
  float u_loc[6] = {0, 0, 0, 0, 1, 1};
  float x[4] = {1, 2, 4, 8}, y[4] = {0, 0, 0, 0}, z[4] = {-1, -1, -1, -1};
  // The local span u_loc[2] to u_loc[3] is [0, 0], so 0.5 lies outside it, and the result must
  // still be the first point.
  for (float t : {0.0f, 0.5f}) {
    float val[3], d1[3], d2[3];
    spl_can_full_crv(&t, u_loc, x, y, z, val, d1, d2);
    EXPECT_EQ(val[0], 1.0f);
    EXPECT_EQ(d1[0], 0.0f);
    EXPECT_EQ(d2[0], 0.0f);
    EXPECT_EQ(val[2], -1.0f);
    float only[3];
    spl_can_crv(&t, u_loc, x, y, z, only);
    EXPECT_EQ(only[0], 1.0f);
  }
}
