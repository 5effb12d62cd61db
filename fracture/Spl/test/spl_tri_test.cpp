/*
 * Checks the two evaluators of cubic triangular patches over ten packed control points. Exact
 * quadric nets give closed forms for the point, derivatives and normal, and a lifted net is
 * compared with central differences. The other tests cover corners, parameters outside the unit
 * range and a net without a normal. Where the written-back parameters or the normal flag matter,
 * the tests go through evl_tri; otherwise they use the shared eval_tri shorthand.
 */
#include "Spl/spl_defs.h"

#include "spl_test_util.h"

#include <gtest/gtest.h>

#include <cmath>

using spltest::eval_tri;
using spltest::Triangle;

namespace {

float (*triples(GeoPoint *p))[3]
{
  return reinterpret_cast<float(*)[3]>(p);
}

// A cubic (not only quadric) patch: the flat grid with lifted, shifted points.
Triangle
general_triangle()
{
  Triangle t = spltest::quadric_triangle({0, 0, 0, 0, 0, 0});
  const float lift[10] = {0.1f, -0.3f, 0.5f, 0.0f, 0.7f, 1.1f, -0.2f, 0.4f, -0.6f, 0.2f};
  for (int k = 0; k < 10; ++k) {
    // The x shift makes that coordinate nonlinear too, so its derivatives are worth comparing.
    t.pts[k].z = lift[k];
    t.pts[k].x += 0.05f * lift[k];
  }
  return t;
}

int
evl_tri(Triangle &t, int flag, float *u, float *v, GeoPoint *p, GeoPoint *n)
{
  // Passes u and v on as pointers, so the caller sees any snapping, which eval_tri hides behind
  // its by-value parameters. Flag 1 asks for the normal, 0 for the point only.
  return spl_evl_tri(&flag, u, v, triples(t.tri.coords), &p->x, &n->x);
}

} // namespace

TEST(SplTri, CornersAreTheCornerControlPoints)
{
  Triangle t = general_triangle();
  const struct {
    float u, v;
    // Index of the control point expected at (u, v): rows start at 0, 4, 7 and 9, so v runs along
    // the first row to point 3 and u leads to the single point of the last row.
    int point;
  } corners[] = {{0, 0, 0}, {0, 1, 3}, {1, 0, 9}};
  for (const auto &c : corners) {
    GeoPoint p;
    ASSERT_TRUE(eval_tri(t.tri, c.u, c.v, &p));
    // Exact, because at a corner one cubic weight is 1 and the others are 0.
    EXPECT_EQ(p.x, t.pts[c.point].x);
    EXPECT_EQ(p.y, t.pts[c.point].y);
    EXPECT_EQ(p.z, t.pts[c.point].z);
  }
}

TEST(SplTri, QuadricPatchIsReproducedWithDerivativesAndNormal)
{
  const spltest::Quadric q = {0.25f, -0.5f, 1.0f, 2.0f, -1.5f, 0.5f};
  Triangle t = spltest::quadric_triangle(q);
  for (float u : {0.0f, 0.1f, 0.35f, 0.6f, 1.0f})
    for (float v : {0.0f, 0.2f, 0.4f}) {
      // Keeps to the triangle, whose third side is u + v = 1; for u = 1 only v = 0 remains.
      if (u + v > 1)
        continue;
      GeoPoint s, du, dv, nrm, s2, n2;
      ASSERT_TRUE(eval_tri(t.tri, u, v, &s, &du, &dv, &nrm));
      SCOPED_TRACE(testing::Message() << "u " << u << " v " << v);
      EXPECT_NEAR(s.x, u, 1e-6f);
      EXPECT_NEAR(s.y, v, 1e-6f);
      EXPECT_NEAR(s.z, q.z(u, v), 1e-5f);
      EXPECT_NEAR(du.x, 1, 1e-5f);
      EXPECT_NEAR(du.z, q.zx(u, v), 1e-5f);
      EXPECT_NEAR(dv.y, 1, 1e-5f);
      EXPECT_NEAR(dv.z, q.zy(u, v), 1e-5f);
      GeoPoint expect = {-q.zx(u, v), -q.zy(u, v), 1};
      GeoVecNormalize(&expect, &expect);
      EXPECT_LT(spltest::dist(nrm, expect), 1e-5f);
      // Fresh copies for the evaluator that can write to its parameters.
      float uu = u, vv = v;
      ASSERT_EQ(evl_tri(t, 1, &uu, &vv, &s2, &n2), 1);
      EXPECT_LT(spltest::dist(s2, s), 1e-6f);
      EXPECT_LT(spltest::dist(n2, nrm), 1e-5f);
    }
}

TEST(SplTri, DerivativesAgreeWithFiniteDifferences)
{
  Triangle t = general_triangle();
  // The extreme samples stay inside when shifted: 0.05 − 0.001 is above zero and 0.55 + 0.4 +
  // 0.001 is below one.
  const float h = 1e-3f;
  for (float u : {0.1f, 0.3f, 0.55f})
    for (float v : {0.05f, 0.25f, 0.4f}) {
      GeoPoint s, du, dv, a, b, c, d;
      ASSERT_TRUE(eval_tri(t.tri, u, v, &s, &du, &dv));
      ASSERT_TRUE(eval_tri(t.tri, u - h, v, &a));
      ASSERT_TRUE(eval_tri(t.tri, u + h, v, &b));
      ASSERT_TRUE(eval_tri(t.tri, u, v - h, &c));
      ASSERT_TRUE(eval_tri(t.tri, u, v + h, &d));
      EXPECT_NEAR(du.z, (b.z - a.z) / (2 * h), 1e-2f);
      EXPECT_NEAR(du.x, (b.x - a.x) / (2 * h), 1e-2f);
      EXPECT_NEAR(dv.z, (d.z - c.z) / (2 * h), 1e-2f);
      EXPECT_NEAR(dv.x, (d.x - c.x) / (2 * h), 1e-2f);
    }
}

TEST(SplTri, FlatGridIsTheAffineMapWithNormalPlusZ)
{
  Triangle t = spltest::quadric_triangle({0, 0, 0, 0, 0, 0});
  // Scaling the control points scales the surface: du = (4, 0, 0) and dv = (0, 2, 0), whose cross
  // product (0, 0, 8) points along +z.
  for (GeoPoint &p : t.pts) {
    p.x *= 4; // corner 9 at (4, 0, 0), corner 3 at (0, 2, 0)
    p.y *= 2;
  }
  // The pair 0.9, 0.5 lies beyond the third side; the affine formula still holds there.
  for (float u : {0.0f, 0.2f, 0.5f, 0.9f})
    for (float v : {0.0f, 0.1f, 0.5f}) {
      GeoPoint s, nrm;
      float uu = u, vv = v;
      ASSERT_EQ(evl_tri(t, 1, &uu, &vv, &s, &nrm), 1);
      EXPECT_NEAR(s.x, 4 * u, 1e-5f);
      EXPECT_NEAR(s.y, 2 * v, 1e-5f);
      EXPECT_NEAR(nrm.z, 1, 1e-6f);
    }
}

TEST(SplTri, ParametersAreSnappedOntoTheUnitRangeOrRejected)
{
  // z = x + x² + xy + y². The expected heights are 0.25 at (0, 0.5), 2 at (1, 0) and 2.72 at (0.8,
  // 0.8).
  const spltest::Quadric q = {0, 1, 0, 1, 1, 1};
  Triangle t = spltest::quadric_triangle(q);
  // u and v are limited to 0 to 1 separately. Their sum is not, which is why (0.8, 0.8) passes
  // unchanged, while an extreme value is refused and left as it was.
  const struct {
    float u, v, u_after, v_after;
    int result;
  } cases[] = {
      {-3, 0.5f, 0, 0.5f, 1},
      {2, 0, 1, 0, 1},
      {0.8f, 0.8f, 0.8f, 0.8f, 1}, // beyond w = 0, on the polynomial's extension
      {0.2f, -200000.0f, 0.2f, -200000.0f, 0},
  };
  for (const auto &c : cases) {
    // A new capture for each case, so an earlier report cannot satisfy or spoil a later check.
    spltest::EchoCapture echo;
    float u = c.u, v = c.v;
    GeoPoint s = {-7, -7, -7}, nrm;
    EXPECT_EQ(evl_tri(t, 0, &u, &v, &s, &nrm), c.result);
    EXPECT_EQ(u, c.u_after);
    EXPECT_EQ(v, c.v_after);
    std::string out = echo.text();
    if (c.result) {
      // Uses u and v after the call, so the height belongs to the snapped position.
      EXPECT_NEAR(s.z, q.z(u, v), 1e-5f);
      EXPECT_EQ(out, "");
    } else {
      EXPECT_EQ(s.x, -7.0f);
      EXPECT_NE(out.find("SPL-I-BAD_EVLTRI_PARAM"), std::string::npos) << out;
      EXPECT_NE(out.find("spl_evl_tri : a bad evaluation parameter was encountered."),
                std::string::npos);
    }
  }
}

TEST(SplTri, CollinearNetHasANullNormal)
{
  Triangle t = spltest::quadric_triangle({0, 0, 0, 0, 0, 0});
  for (int k = 0; k < 10; ++k)
    t.pts[k] = GeoPoint{3, -1, static_cast<float>(k)};
  float u = 0.25f, v = 0.5f;
  GeoPoint s = {-7, -7, -7}, nrm, du, dv;
  spltest::EchoCapture echo;
  EXPECT_EQ(evl_tri(t, 1, &u, &v, &s, &nrm), 0);
  std::string out = echo.text();
  EXPECT_NE(out.find("SPL-I-NULL_EVLTRI_NORMAL"), std::string::npos) << out;
  EXPECT_NE(out.find("spl_evl_tri : a null normal to surface was computed."), std::string::npos);
  EXPECT_EQ(s.x, 3.0f); // the point is written all the same
  // The Jacobian evaluator fails on this net as well.
  EXPECT_FALSE(eval_tri(t.tri, u, v, &s, &du, &dv, &nrm));
  // Refilled so that the check below proves this call wrote the point. With flag 0 the missing
  // normal is no failure.
  s = {-7, -7, -7};
  EXPECT_EQ(evl_tri(t, 0, &u, &v, &s, &nrm), 1);
  EXPECT_EQ(s.y, -1.0f);
}
