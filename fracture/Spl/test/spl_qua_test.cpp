/*
 * Checks the two evaluators of rectangular patches: one returns a point and an optional normal,
 * the other adds both derivatives. Results are compared with closed forms where the net is built
 * to reproduce a known surface, and with central differences where it is not, under each of the
 * three end conditions used here. The remaining tests pin down the edge behaviour: parameters
 * outside the domain, parameters on an end of a multiple-end net, and a net without a normal.
 * These call the evaluators directly, since the parameters are passed by pointer and may be
 * changed.
 */
#include "Spl/spl_defs.h"

#include "spl_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using spltest::eval_qua;
using spltest::Patch;

namespace {

float (*triples(GeoPoint *p))[3]
{
  return reinterpret_cast<float(*)[3]>(p);
}

// A curved net on integer or given knots: n+1 × m+1 points, u fastest.
Patch
curved_patch(Spl_bdy_cond bc, int n, int m, std::vector<float> u, std::vector<float> v)
{
  // The caller must supply knots to suit the end condition: n + 3 and m + 3 for FREE_END_NET, n +
  // 1 and m + 1 for the other two.
  Patch p;
  p.qua.bound_cond = bc;
  p.qua.n = n;
  p.qua.m = m;
  p.u = std::move(u);
  p.v = std::move(v);
  for (int j = 0; j <= m; ++j)
    for (int i = 0; i <= n; ++i) {
      float fi = static_cast<float>(i), fj = static_cast<float>(j);
      p.pts.push_back(GeoPoint{fi + 0.3f * std::sin(fj), fj + 0.2f * std::cos(1.3f * fi),
                               std::sin(0.9f * fi) * std::cos(0.6f * fj) + 0.1f * fi * fj});
    }
  // Only now have the vectors stopped growing; an earlier bind could leave pointers to storage
  // that push_back has since replaced.
  p.bind();
  return p;
}

std::vector<float>
iota_knots(int count)
{
  std::vector<float> k;
  for (int i = 0; i < count; ++i)
    k.push_back(static_cast<float>(i));
  return k;
}

void
domain(const Spl_qua &q, float *ulo, float *uhi, float *vlo, float *vhi)
{
  // A free-end net has two leading knots before its domain, while the others start at knot 0. With
  // n = 6 and knots 0, 0.5, 1, 2, 2.5, 4, 5, 5.5, 7 the free-end range is u[2] = 1 to u[6] = 5.
  bool f = q.bound_cond == FREE_END_NET;
  *ulo = f ? q.u[2] : q.u[0];
  *vlo = f ? q.v[2] : q.v[0];
  *uhi = q.u[q.n];
  *vhi = q.v[q.m];
}

} // namespace

TEST(SplQua, QuadricPatchIsReproducedWithItsDerivatives)
{
  const spltest::Quadric q = {0.5f, 0.25f, -0.5f, 1.0f, 0.75f, -0.5f};
  // Seven and six are last indices. The domain is u from −1 to −1 + 0.5·5 = 1.5 and v from 0.5 to
  // 0.5 + 0.25·4 = 1.5.
  Patch p = spltest::quadric_patch(q, 7, 6, -1.0f, 0.5f, 0.5f, 0.25f);
  float ulo, uhi, vlo, vhi;
  domain(p.qua, &ulo, &uhi, &vlo, &vhi);
  for (int a = 0; a <= 8; ++a)
    for (int b = 0; b <= 8; ++b) {
      // Nine evenly spaced samples include both ends of the range; a = 4 gives u = −1 + 2.5·4/8 =
      // 0.25.
      float u = ulo + (uhi - ulo) * static_cast<float>(a) / 8;
      float v = vlo + (vhi - vlo) * static_cast<float>(b) / 8;
      GeoPoint s, du, dv, nrm;
      ASSERT_TRUE(eval_qua(p.qua, u, v, &s, &du, &dv, &nrm));
      SCOPED_TRACE(testing::Message() << "u " << u << " v " << v);
      EXPECT_NEAR(s.x, u, 1e-5f);
      EXPECT_NEAR(s.y, v, 1e-5f);
      EXPECT_NEAR(s.z, q.z(u, v), 1e-5f);
      EXPECT_NEAR(du.x, 1, 1e-4f);
      EXPECT_NEAR(du.y, 0, 1e-4f);
      EXPECT_NEAR(du.z, q.zx(u, v), 1e-4f);
      EXPECT_NEAR(dv.x, 0, 1e-4f);
      EXPECT_NEAR(dv.y, 1, 1e-4f);
      EXPECT_NEAR(dv.z, q.zy(u, v), 1e-4f);
      // For a surface (u, v, z) the cross product (1, 0, zx) × (0, 1, zy) is (−zx, −zy, 1), which
      // also fixes the expected sign of the normal.
      GeoPoint expect = {-q.zx(u, v), -q.zy(u, v), 1};
      GeoVecNormalize(&expect, &expect);
      EXPECT_LT(spltest::dist(nrm, expect), 1e-4f);
    }
}

TEST(SplQua, DerivativesAgreeWithFiniteDifferencesUnderAllEndConditions)
{
  std::vector<Patch> patches;
  // Uneven knots, repeated in neither direction, so the general knot spacing is exercised as well.
  patches.push_back(curved_patch(FREE_END_NET, 6, 5, {0, 0.5f, 1, 2, 2.5f, 4, 5, 5.5f, 7},
                                 {-1, 0, 0.5f, 1.5f, 2, 3, 3.5f, 4}));
  patches.push_back(curved_patch(PSEUDO_END_NET, 5, 4, iota_knots(6), iota_knots(5)));
  patches.push_back(curved_patch(MULTIPLE_END_NET, 5, 4, iota_knots(6), iota_knots(5)));
  // The difference quotient divides by 2h = 0.002, which turns a rounding error of 1e-6 into 5e-4.
  // This is why the derivative tolerance is much wider than the one for the normal.
  const float h = 1e-3f;
  for (Patch &p : patches) {
    float ulo, uhi, vlo, vhi;
    domain(p.qua, &ulo, &uhi, &vlo, &vhi);
    // The fractions stay far enough from the ends that u ± h and v ± h remain inside the domain.
    // Snapping at an end would shorten the step and spoil the quotient.
    for (float fu : {0.03f, 0.31f, 0.52f, 0.97f})
      for (float fv : {0.04f, 0.45f, 0.71f, 0.96f}) {
        float u = ulo + fu * (uhi - ulo), v = vlo + fv * (vhi - vlo);
        GeoPoint s, du, dv, nrm, a, b, c, d;
        ASSERT_TRUE(eval_qua(p.qua, u, v, &s, &du, &dv, &nrm));
        ASSERT_TRUE(eval_qua(p.qua, u - h, v, &a));
        ASSERT_TRUE(eval_qua(p.qua, u + h, v, &b));
        ASSERT_TRUE(eval_qua(p.qua, u, v - h, &c));
        ASSERT_TRUE(eval_qua(p.qua, u, v + h, &d));
        SCOPED_TRACE(testing::Message()
                     << "end condition " << p.qua.bound_cond << " u " << u << " v " << v);
        EXPECT_NEAR(du.x, (b.x - a.x) / (2 * h), 2e-2f);
        EXPECT_NEAR(du.y, (b.y - a.y) / (2 * h), 2e-2f);
        EXPECT_NEAR(du.z, (b.z - a.z) / (2 * h), 2e-2f);
        EXPECT_NEAR(dv.x, (d.x - c.x) / (2 * h), 2e-2f);
        EXPECT_NEAR(dv.y, (d.y - c.y) / (2 * h), 2e-2f);
        EXPECT_NEAR(dv.z, (d.z - c.z) / (2 * h), 2e-2f);
        GeoPoint cr;
        GeoCrossProd(&du, &dv, &cr);
        GeoVecNormalize(&cr, &cr);
        EXPECT_LT(spltest::dist(nrm, cr), 1e-5f);

        // The point-and-normal evaluator agrees with the Jacobian one.
        int flag = 1;
        // Copies, because the evaluator may overwrite its parameters and the second call below
        // needs the same input. The comparisons are exact: both evaluators must arrive at
        // identical floats.
        float uu = u, vv = v, val[3], n2[3];
        ASSERT_EQ(spl_evl_qua(&p.qua.bound_cond, &flag, &uu, &vv, p.qua.u, p.qua.v,
                              triples(p.qua.coords), &p.qua.n, &p.qua.m, val, n2),
                  1);
        EXPECT_EQ(val[0], s.x);
        EXPECT_EQ(val[2], s.z);
        EXPECT_EQ(n2[1], nrm.y);
        // With flag 0 no normal is asked for, and the point must come out the same.
        flag = 0;
        ASSERT_EQ(spl_evl_qua(&p.qua.bound_cond, &flag, &uu, &vv, p.qua.u, p.qua.v,
                              triples(p.qua.coords), &p.qua.n, &p.qua.m, val, n2),
                  1);
        EXPECT_EQ(val[1], s.y);
      }
  }
}

TEST(SplQua, PseudoEndPlanarNetIsAffineEverywhere)
{
  const int n = 5, m = 4;
  const GeoPoint o = {1, 2, 3}, a = {1, 0.5f, 0}, b = {-0.25f, 1, 0.5f};
  Patch p;
  p.qua.bound_cond = PSEUDO_END_NET;
  p.qua.n = n;
  p.qua.m = m;
  // One knot per control point: here point (i, j) belongs to parameter (i, j), without the offset
  // of one that free-end nets have.
  p.u = iota_knots(n + 1);
  p.v = iota_knots(m + 1);
  for (int j = 0; j <= m; ++j)
    for (int i = 0; i <= n; ++i) {
      float fi = static_cast<float>(i), fj = static_cast<float>(j);
      p.pts.push_back(GeoPoint{o.x + fi * a.x + fj * b.x, o.y + fi * a.y + fj * b.y,
                               o.z + fi * a.z + fj * b.z});
    }
  p.bind();
  GeoPoint nexp;
  // a × b = (0.25, −0.5, 1.125) before normalizing; a plane has this one normal throughout.
  GeoCrossProd(&a, &b, &nexp);
  GeoVecNormalize(&nexp, &nexp);
  // Mixes knots, span interiors and both ends, since the end spans are where the end condition
  // acts.
  for (float u : {0.0f, 0.3f, 1.0f, 1.6f, 2.5f, 4.2f, 4.9f, 5.0f})
    for (float v : {0.0f, 0.4f, 1.5f, 3.3f, 3.8f, 4.0f}) {
      GeoPoint s, du, dv, nrm;
      ASSERT_TRUE(eval_qua(p.qua, u, v, &s, &du, &dv, &nrm));
      GeoPoint e = {o.x + u * a.x + v * b.x, o.y + u * a.y + v * b.y, o.z + u * a.z + v * b.z};
      EXPECT_LT(spltest::dist(s, e), 1e-5f) << u << " " << v;
      EXPECT_LT(spltest::dist(du, a), 1e-5f);
      EXPECT_LT(spltest::dist(dv, b), 1e-5f);
      EXPECT_LT(spltest::dist(nrm, nexp), 1e-5f);
    }
}

TEST(SplQua, ParametersOutsideTheDomainAreSnappedOrRejected)
{
  // The surface z = u² + v² on the domain 0 to 3 in both directions.
  Patch p = spltest::quadric_patch({0, 0, 0, 1, 0, 1}, 5, 5, 0.0f, 1.0f, 0.0f, 1.0f);
  float ulo = p.u[2], uhi = p.u[5], vlo = p.v[2], vhi = p.v[5];
  int flag = 1;
  {
    // The inner scope restores the echo stream before the second capture starts, so each one sees
    // only its own output.
    spltest::EchoCapture echo;
    // u = −10 becomes 0 and v = 13 becomes 3, giving z = 0 + 9 = 9. The new values are written
    // back and nothing is reported.
    float u = ulo - 10, v = vhi + 10, val[3], nrm[3];
    ASSERT_EQ(spl_evl_qua(&p.qua.bound_cond, &flag, &u, &v, p.qua.u, p.qua.v, triples(p.qua.coords),
                          &p.qua.n, &p.qua.m, val, nrm),
              1);
    EXPECT_EQ(u, ulo);
    EXPECT_EQ(v, vhi);
    EXPECT_NEAR(val[2], ulo * ulo + vhi * vhi, 1e-4f);
    EXPECT_EQ(echo.text(), "");
  }
  spltest::EchoCapture echo;
  // An overshoot this large is refused instead of snapped. The −7 marks show that neither the
  // point nor v is touched on that path.
  float u = uhi, v = vlo - 200000.0f, val[3] = {-7, -7, -7}, du[3], dv[3], nrm[3];
  EXPECT_EQ(spl_evl_qua_jac(&p.qua.bound_cond, &u, &v, p.qua.u, p.qua.v, triples(p.qua.coords),
                            &p.qua.n, &p.qua.m, val, du, dv, nrm),
            0);
  EXPECT_EQ(val[0], -7.0f);
  EXPECT_EQ(v, vlo - 200000.0f);
  std::string out = echo.text();
  // The Jacobian evaluator reports under the name spl_evl_qua too.
  EXPECT_NE(out.find("SPL-I-BAD_EVLQUA_PARAM"), std::string::npos) << out;
  EXPECT_NE(out.find("spl_evl_qua : a bad evaluation parameter was encountered."),
            std::string::npos);
}

TEST(SplQua, MultipleEndParameterOnAnEndMovesInward)
{
  Patch p = curved_patch(MULTIPLE_END_NET, 5, 4, iota_knots(6), iota_knots(5));
  // The last case sits on a corner, so both parameters have to move, each towards the interior by
  // 1.0e-5.
  const struct {
    float u, v, u_after, v_after;
  } cases[] = {
      {0.0f, 2.5f, 1.0e-5f, 2.5f},
      {5.0f, 2.5f, 5.0f - 1.0e-5f, 2.5f},
      {2.5f, 0.0f, 2.5f, 1.0e-5f},
      {0.0f, 4.0f, 1.0e-5f, 4.0f - 1.0e-5f},
  };
  for (const auto &c : cases) {
    float u = c.u, v = c.v, val[3], du[3], dv[3], nrm[3];
    ASSERT_EQ(spl_evl_qua_jac(&p.qua.bound_cond, &u, &v, p.qua.u, p.qua.v, triples(p.qua.coords),
                              &p.qua.n, &p.qua.m, val, du, dv, nrm),
              1);
    EXPECT_EQ(u, c.u_after);
    EXPECT_EQ(v, c.v_after);
    EXPECT_NEAR(std::sqrt(nrm[0] * nrm[0] + nrm[1] * nrm[1] + nrm[2] * nrm[2]), 1.0f, 1e-5f);
    // Only the cases moved in u are checked. Near that end du is tiny but must not be zero, or the
    // cross product would leave nothing to normalize.
    if (c.u != 2.5f) {
      float len = std::sqrt(du[0] * du[0] + du[1] * du[1] + du[2] * du[2]);
      EXPECT_GT(len, 0.0f);
      EXPECT_LT(len, 1e-3f);
    }
  }
}

TEST(SplQua, CollinearNetHasANullNormal)
{
  Patch p;
  p.qua.bound_cond = FREE_END_NET;
  p.qua.n = p.qua.m = 4;
  // Seven knots, n + 3 for n = 4, which puts the domain at 0 to 2.
  p.u = {-2, -1, 0, 1, 2, 3, 4};
  p.v = p.u;
  for (int j = 0; j <= 4; ++j)
    for (int i = 0; i <= 4; ++i) {
      // On a line along z, so that the derivatives' cross product vanishes exactly.
      p.pts.push_back(GeoPoint{1, -2, static_cast<float>(i + 2 * j)});
    }
  p.bind();
  float u = 1.3f, v = 0.6f, val[3] = {-7, -7, -7}, du[3], dv[3], nrm[3];
  spltest::EchoCapture echo;
  EXPECT_EQ(spl_evl_qua_jac(&p.qua.bound_cond, &u, &v, p.qua.u, p.qua.v, triples(p.qua.coords),
                            &p.qua.n, &p.qua.m, val, du, dv, nrm),
            0);
  std::string out = echo.text();
  EXPECT_NE(out.find("SPL-I-NULL_EVLQUA_NORMAL"), std::string::npos) << out;
  EXPECT_NE(out.find("spl_evl_qua : a null normal to surface was computed."), std::string::npos);
  // The free-end offset of one enters in both directions: (1.3 + 1) + 2·(0.6 + 1) = 5.5.
  float t = (u + 1) + 2 * (v + 1); // the point is written all the same
  EXPECT_NEAR(val[2], t, 1e-4f);
  EXPECT_EQ(nrm[0], 0.0f);
  EXPECT_EQ(nrm[1], 0.0f);
  EXPECT_EQ(nrm[2], 0.0f);
  int flag = 1;
  EXPECT_EQ(spl_evl_qua(&p.qua.bound_cond, &flag, &u, &v, p.qua.u, p.qua.v, triples(p.qua.coords),
                        &p.qua.n, &p.qua.m, val, nrm),
            0);
  // Without a request for the normal, the same degenerate net evaluates successfully.
  flag = 0;
  val[0] = -7;
  EXPECT_EQ(spl_evl_qua(&p.qua.bound_cond, &flag, &u, &v, p.qua.u, p.qua.v, triples(p.qua.coords),
                        &p.qua.n, &p.qua.m, val, nrm),
            1);
  EXPECT_NEAR(val[2], t, 1e-4f);
}
