// Shape functions of every element type: partition of unity, nodal interpolation, derivatives
// against finite differences, and the strided layouts of the vectorised forms.
#include "element/ce_shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Eval = void (*)(const int *, const double *, const int *, const int *, double *);
using Deval = void (*)(const int *, const double *, const int *, const int *, double *, double *);
using DDeval =
    void (*)(const int *, const double *, const int *, const int *, double *, double *, double *);

// One row per shape-function form, pairing its evaluators with the parameter positions of its
// nodes. Row order matters: the last test reaches rows as cases[type - 1] for element types 1 to
// 4, and other checks use fixed indices, such as cases[5] for t6c, so new rows belong at the end.
struct ShapeCase {
  // The third character selects the collapsed-form checks: 'c' in "t3c", the terminating zero in
  // "t3". A name therefore needs at least two characters.
  const char *name;
  int nodes;
  bool triangle; // parameters sampled on the triangle, else on the square
  Eval eval;
  Deval deval;
  DDeval ddeval; // null: no second derivatives
  // Entry j is where shape function j must be 1 and the others 0, so the order has to follow the
  // evaluator's node numbering.
  std::vector<std::vector<double>> node_uv;
};

// The collapsed forms put triangle node 1 on the whole side s = -1; the corners (-1, -1) and
// (-1, 1) of that side are both node 1.
const ShapeCase cases[] = {
    {"t3", 3, true, eval_t3, deval_t3, ddeval_t3, {{1, 0}, {0, 1}, {0, 0}}},
    {"q4", 4, false, eval_q4, deval_q4, ddeval_q4, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}},
    {"t6",
     6,
     true,
     eval_t6,
     deval_t6,
     ddeval_t6,
     {{1, 0}, {0, 1}, {0, 0}, {0.5, 0.5}, {0, 0.5}, {0.5, 0}}},
    {"q8",
     8,
     false,
     eval_q8,
     deval_q8,
     ddeval_q8,
     {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {0, -1}, {1, 0}, {0, 1}, {-1, 0}}},
    {"t3c", 3, false, eval_t3c, deval_t3c, nullptr, {{-1, 0}, {1, -1}, {1, 1}}},
    {"t6c",
     6,
     false,
     eval_t6c,
     deval_t6c,
     nullptr,
     {{-1, 0}, {1, -1}, {1, 1}, {0, -1}, {1, 0}, {0, 1}}},
};

// Deterministic sample points inside the domain (and a few on its boundary).
std::vector<double>
sample_points(bool triangle)
{
  // Pairs are stored flat as u, v, u, v, which is why callers step through the result by two.
  std::vector<double> uv;
  const double f[] = {0.0, 0.13, 0.31, 0.5, 0.77, 1.0};
  for (double a : f)
    for (double b : f) {
      if (triangle) {
        // The sloping side is kept: 0.5 + 0.5 passes, while 0.31 + 0.77 = 1.08 is dropped.
        if (a + b <= 1.0) {
          uv.push_back(a);
          uv.push_back(b);
        }
      } else {
        // Maps [0, 1] onto [-1, 1], with the second parameter running downwards: a = 0.13, b =
        // 0.31 gives (-0.74, 0.38).
        uv.push_back(2 * a - 1);
        uv.push_back(1 - 2 * b);
      }
    }
  return uv;
}

// Evaluates a single point through the vectorised interface. The result has eight entries, enough
// for the largest element, so callers read just the first c.nodes.
std::vector<double>
values(const ShapeCase &c, double u, double v)
{
  const int one = 1, two = 2, ld = 8;
  const double uv[2] = {u, v};
  std::vector<double> n(8);
  c.eval(&one, uv, &two, &ld, n.data());
  return n;
}

// First derivatives at a single point. Both outputs are resized and zeroed here, so empty vectors
// may be passed in.
void
derivatives(
    const ShapeCase &c, double u, double v, std::vector<double> &nu, std::vector<double> &nv)
{
  const int one = 1, two = 2, ld = 8;
  const double uv[2] = {u, v};
  nu.assign(8, 0);
  nv.assign(8, 0);
  c.deval(&one, uv, &two, &ld, nu.data(), nv.data());
}

TEST(CeShape, PartitionOfUnityAndNodalInterpolation)
{
  for (const ShapeCase &c : cases) {
    const std::vector<double> uv = sample_points(c.triangle);
    for (size_t p = 0; p < uv.size(); p += 2) {
      const std::vector<double> n = values(c, uv[p], uv[p + 1]);
      double sum = 0;
      for (int k = 0; k < c.nodes; k++)
        sum += n[k];
      EXPECT_NEAR(sum, 1.0, 1e-14) << c.name << " at " << uv[p] << "," << uv[p + 1];
    }
    for (int j = 0; j < c.nodes; j++) {
      const std::vector<double> n = values(c, c.node_uv[j][0], c.node_uv[j][1]);
      for (int k = 0; k < c.nodes; k++)
        EXPECT_NEAR(n[k], k == j ? 1.0 : 0.0, 1e-14) << c.name << " node " << j + 1;
    }
  }
  // Both corners of the collapsed side belong to triangle node 1.
  for (const ShapeCase &c : cases) {
    if (c.name[2] != 'c')
      continue;
    // The node table holds just the middle of the side, (-1, 0), so the loop above does not reach
    // these corners.
    for (double t : {-1.0, 1.0})
      EXPECT_NEAR(values(c, -1.0, t)[0], 1.0, 1e-14) << c.name;
  }
}

TEST(CeShape, DerivativesAgreeWithFiniteDifferences)
{
  // Central differences with this step carry a rounding error near 1e-16 / 1e-6 = 1e-10, well
  // inside the 1e-8 tolerance. Samples on the boundary are evaluated h outside the domain, so the
  // shape functions must continue smoothly there rather than clamp their parameters.
  const double h = 1e-6;
  for (const ShapeCase &c : cases) {
    const std::vector<double> uv = sample_points(c.triangle);
    for (size_t p = 0; p < uv.size(); p += 2) {
      const double u = uv[p], v = uv[p + 1];
      std::vector<double> nu, nv;
      derivatives(c, u, v, nu, nv);
      const std::vector<double> up = values(c, u + h, v), um = values(c, u - h, v);
      const std::vector<double> vp = values(c, u, v + h), vm = values(c, u, v - h);
      for (int k = 0; k < c.nodes; k++) {
        EXPECT_NEAR(nu[k], (up[k] - um[k]) / (2 * h), 1e-8) << c.name << " node " << k + 1;
        EXPECT_NEAR(nv[k], (vp[k] - vm[k]) / (2 * h), 1e-8) << c.name << " node " << k + 1;
      }
      if (!c.ddeval)
        continue;
      const int one = 1, two = 2, ld = 8;
      const double at[2] = {u, v};
      double nuu[8], nvv[8], nuv[8];
      c.ddeval(&one, at, &two, &ld, nuu, nvv, nuv);
      // The first letter tells the shifted parameter (a for u, b for v), the second the derivative
      // taken, the third the sign of the shift. Differencing the first derivatives, already
      // checked above, divides by h once; second differences of the values would divide by h
      // squared and drown in rounding.
      std::vector<double> aup, avp, aum, avm, bup, bvp, bum, bvm;
      derivatives(c, u + h, v, aup, avp);
      derivatives(c, u - h, v, aum, avm);
      derivatives(c, u, v + h, bup, bvp);
      derivatives(c, u, v - h, bum, bvm);
      for (int k = 0; k < c.nodes; k++) {
        EXPECT_NEAR(nuu[k], (aup[k] - aum[k]) / (2 * h), 1e-7) << c.name << " uu " << k + 1;
        EXPECT_NEAR(nvv[k], (bvp[k] - bvm[k]) / (2 * h), 1e-7) << c.name << " vv " << k + 1;
        // The mixed derivative is checked in both orders: the u derivative differenced along v,
        // then the v derivative differenced along u.
        EXPECT_NEAR(nuv[k], (bup[k] - bum[k]) / (2 * h), 1e-7) << c.name << " uv " << k + 1;
        EXPECT_NEAR(nuv[k], (avp[k] - avm[k]) / (2 * h), 1e-7) << c.name << " vu " << k + 1;
      }
    }
  }
}

// The collapsed forms map the square onto the triangle by u = (1 - s)/2, v = (1 + s)(1 - t)/4:
// interpolating the triangle parameters of their nodes must reproduce that map exactly.
TEST(CeShape, CollapsedTrianglesMapTheSquareOntoTheTriangle)
{
  // Triangle parameters in t6 node order. The three-node form uses just the first three rows, the
  // corners.
  const double tri_uv[6][2] = {{1, 0}, {0, 1}, {0, 0}, {0.5, 0.5}, {0, 0.5}, {0.5, 0}};
  for (const ShapeCase &c : cases) {
    if (c.name[2] != 'c')
      continue;
    const std::vector<double> st = sample_points(false);
    for (size_t p = 0; p < st.size(); p += 2) {
      const double s = st[p], t = st[p + 1];
      const std::vector<double> n = values(c, s, t);
      double u = 0, v = 0;
      for (int k = 0; k < c.nodes; k++) {
        u += n[k] * tri_uv[k][0];
        v += n[k] * tri_uv[k][1];
      }
      // For example, s = 0.3 and t = -0.6 must give u = 0.35 and v = 0.25 * 1.3 * 1.6 = 0.52.
      EXPECT_NEAR(u, 0.5 * (1 - s), 1e-14) << c.name;
      EXPECT_NEAR(v, 0.25 * (1 + s) * (1 - t), 1e-14) << c.name;
    }
  }
  // The single-point collapsed form is the vectorised one.
  const double st[2] = {0.3, -0.6};
  double n[6], ns[6], nt[6];
  shape_6_qua_coll(st, n, ns, nt);
  const std::vector<double> ref = values(cases[5], st[0], st[1]);
  std::vector<double> rs, rt;
  derivatives(cases[5], st[0], st[1], rs, rt);
  for (int k = 0; k < 6; k++) {
    EXPECT_DOUBLE_EQ(n[k], ref[k]);
    EXPECT_DOUBLE_EQ(ns[k], rs[k]);
    EXPECT_DOUBLE_EQ(nt[k], rt[k]);
  }
}

TEST(CeShape, StridesLeadingDimensionsAndDispatch)
{
  // Three points with a stride of 3 and columns of 10: the padding is never written.
  const double uv[9] = {0.1, 0.2, -7, 0.3, 0.5, -7, 0.25, 0.25, -7};
  // The -7 in every third slot of uv is filler that a correct stride skips; reading it as a
  // parameter would spoil the values compared below.
  const int count = 3, stride = 3, ld = 10;
  for (int type = 1; type <= 4; type++) {
    // Thirty entries hold three columns of ten. The 99.0 fill marks the slots that no call has
    // written.
    std::vector<double> n(30, 99.0), nu(30, 99.0), nv(30, 99.0);
    ASSERT_EQ(vec_eval_element(&type, &count, uv, &stride, &ld, n.data()), 1);
    ASSERT_EQ(vec_eval_element_tangents(&type, &count, uv, &stride, &ld, nu.data(), nv.data()), 1);
    const ShapeCase &c = cases[type - 1];
    for (int p = 0; p < count; p++) {
      const std::vector<double> ref = values(c, uv[3 * p], uv[3 * p + 1]);
      std::vector<double> ru, rv;
      derivatives(c, uv[3 * p], uv[3 * p + 1], ru, rv);
      for (int k = 0; k < ld; k++) {
        if (k < c.nodes) {
          // Node k of point p sits at k + ld * p: with ld = 10, the second point's first node is
          // entry 10, whatever the element's node count.
          EXPECT_DOUBLE_EQ(n[k + ld * p], ref[k]) << c.name;
          EXPECT_DOUBLE_EQ(nu[k + ld * p], ru[k]) << c.name;
          EXPECT_DOUBLE_EQ(nv[k + ld * p], rv[k]) << c.name;
        } else {
          EXPECT_EQ(n[k + ld * p], 99.0) << c.name;
        }
      }
    }
  }
  // The one-point forms agree with the vectorised ones.
  const double at[2] = {0.2, 0.3};
  // Sized for eight nodes and reused by the calls below, so each check must follow directly after
  // its own call, before the next one overwrites the arrays.
  double n[8], nu[8], nv[8];
  shape_8_qua(at, n, nu, nv);
  EXPECT_DOUBLE_EQ(n[5], values(cases[3], 0.2, 0.3)[5]);
  shape_6_qua(at, n, nu, nv);
  EXPECT_DOUBLE_EQ(n[4], values(cases[2], 0.2, 0.3)[4]);
  shape_4_lin(at, n, nu, nv);
  // Node 3 of the quadrilateral is (1 + u)(1 + v) / 4, whose v derivative at u = 0.2 is 1.2 / 4 =
  // 0.3.
  EXPECT_DOUBLE_EQ(nv[2], 0.25 * 1.2);
  shape_3_lin(at, n, nu, nv);
  // Node 3 of the linear triangle is 1 - u - v, here 1 - 0.2 - 0.3.
  EXPECT_DOUBLE_EQ(n[2], 0.5);
}

} // namespace
