// Traction shapes of elements whose traction is singular along a crack-front side: which
// elements take them, what fields they carry, and the U integrals with them on and next to
// the element against the adaptive reference.
#include "element/ce_singular.h"
#include "element/ce_dispatch.h"
#include "element/ce_fan.h"
#include "element/ce_geometry.h"

#include "kernel_fixture.h"
#include "quarter_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct FrontCase {
  std::string name;
  int type;
  Points xyz;
  bool active;           // the element takes the traction shapes
  std::vector<double> s; // s at the nodes where active
  double on, off;        // tolerances of the U and P integrals on and next to the element
};

// Elements with the front along x = 0 (width w across it, length l along it).
std::vector<FrontCase>
front_cases()
{
  const double w = 0.03, l = 0.26, a = 1.0, dt = M_PI / 12;
  auto at = [](double r, double t) {
    return std::vector<double>{r * std::cos(t), r * std::sin(t), 0};
  };
  return {
      // Front side 4 - 1 (nodes 4, 1, 8), quarter points on the sides that leave it.
      {"Q8 front side",
       4,
       {{0, 0, 0},
        {w, 0, 0},
        {w, l, 0},
        {0, l, 0},
        {0.25 * w, 0, 0},
        {w, 0.5 * l, 0},
        {0.25 * w, l, 0},
        {0, 0.5 * l, 0}},
       true,
       {0, 1, 1, 0, 0.5, 1, 0.5, 0},
       1e-3,
       1e-2},
      // The ring ahead of a penny front of radius 1.
      {"Q8 penny ligament",
       4,
       {at(a, 0), at(a + w, 0), at(a + w, dt), at(a, dt), at(a + 0.25 * w, 0), at(a + w, 0.5 * dt),
        at(a + 0.25 * w, dt), at(a, 0.5 * dt)},
       true,
       {0, 1, 1, 0, 0.5, 1, 0.5, 0},
       6e-3,
       1e-2},
      // Front side 1 - 2, apex 3 (the corner at the origin in parameters), quarter points on
      // the sides 2 - 3 and 3 - 1.
      {"T6 front side",
       3,
       {{0, 0, 0},
        {0, l, 0},
        {w, 0.5 * l, 0},
        {0, 0.5 * l, 0},
        {0.25 * w, 0.875 * l, 0},
        {0.25 * w, 0.125 * l, 0}},
       true,
       {0, 0, 1, 0, 0.5, 0.5},
       6e-3,
       1.5e-2},
      // One front corner (the sym planes' elements at a front point): the traction stays.
      {"T6 front corner",
       3,
       {{w, -0.5 * l, 0},
        {w, 0.5 * l, 0},
        {0, 0, 0},
        {w, 0, 0},
        {0.25 * w, 0.125 * l, 0},
        {0.25 * w, -0.125 * l, 0}},
       false,
       {},
       0,
       0},
      {"Q8 front corner",
       4,
       {{0, 0, 0},
        {w, 0, 0},
        {w, l, 0},
        {0, l, 0},
        {0.25 * w, 0, 0},
        {w, 0.5 * l, 0},
        {0.5 * w, l, 0},
        {0, 0.25 * l, 0}},
       false,
       {},
       0,
       0},
      // One quarter point only.
      {"Q8 one quarter edge",
       4,
       {{0, 0, 0},
        {w, 0, 0},
        {w, l, 0},
        {0, l, 0},
        {0.25 * w, 0, 0},
        {w, 0.5 * l, 0},
        {0.5 * w, l, 0},
        {0, 0.5 * l, 0}},
       false,
       {},
       0,
       0},
  };
}

class CeSingular : public ::testing::Test {
protected:
  void SetUp() override
  {
    kernel_setup(3.0);
  }
  void TearDown() override
  {
    ce_current()->traction_front = 0;
    make_element(2, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  }
  int make(const FrontCase &c, int requested)
  {
    ce_current()->traction_front = requested;
    return make_element(c.type, c.xyz);
  }
};

TEST_F(CeSingular, TakenOnlyForARequestedSideFacedByQuarterPoints)
{
  for (const FrontCase &c : front_cases()) {
    ASSERT_EQ(make(c, 0), 1) << c.name;
    EXPECT_EQ(ce_geometry()->traction.active, 0) << c.name << " not requested";
    ASSERT_EQ(make(c, 1), 1) << c.name;
    const CeTractionShapes &t = ce_geometry()->traction;
    ASSERT_EQ(t.active, c.active ? 1 : 0) << c.name;
    for (size_t k = 0; k < c.s.size(); k++)
      EXPECT_NEAR(t.s[k], c.s[k], 1e-15) << c.name << " node " << k + 1;
  }
}

// The shapes carry t = T / s + A + B s exactly (s = sqrt(rho / L) on these flat elements):
// with the nodal values the field gives (the coefficient T at the front nodes), interpolation
// at any point returns the field.
TEST_F(CeSingular, CarrySingularConstantAndLinearFields)
{
  for (const FrontCase &c : front_cases()) {
    if (!c.active || c.name.find("penny") != std::string::npos)
      continue;
    ASSERT_EQ(make(c, 1), 1) << c.name;
    const CeTractionShapes &t = ce_geometry()->traction;
    const int nodes = ce_current()->nodes;
    const double T = 2.5, A = -1.25, B = 0.75;
    std::vector<double> value(nodes);
    for (int k = 0; k < nodes; k++)
      value[k] = t.s[k] == 0.0 ? T : T / t.s[k] + A + B * t.s[k];
    const double points[][2] = {{0.1, 0.2}, {0.01, 0.3}, {0.3, 0.05}, {0.25, 0.25}};
    for (const auto &q : points) {
      double uv[2] = {q[0], q[1]};
      if (c.type == 4) {
        uv[0] = -1.0 + 2.0 * q[0] + 1e-3;
        uv[1] = -0.7 + 3.0 * q[1];
      }
      double n[CE_MAX_NODES] = {}, nu[CE_MAX_NODES], nv[CE_MAX_NODES], m[CE_MAX_NODES];
      ce_uv_to_ni(uv, n, nu, nv);
      ce_traction_shapes(t, nodes, 1, CE_MAX_NODES, n, m);
      double s = 0.0, field = 0.0;
      for (int k = 0; k < nodes; k++) {
        s += n[k] * t.s[k];
        field += m[k] * value[k];
      }
      ASSERT_GT(s, 0.0);
      EXPECT_NEAR(field, T / s + A + B * s, 1e-11 * (T / s)) << c.name;
    }
  }
}

// U and P with the traction shapes against the largest value of each kernel's integrals: on
// the element at four of its nodes (the fan of the on-element rule) and at points next to the front
// side off the element (behind the front in its plane and above it, where the dispatcher
// chooses the rule by distance). Measured: on the flat quadrilateral within 1e-3 at the
// nodes; on the penny's ring 5e-3, where its curved front leaves the map a term linear in s
// and the shapes 1 / sqrt(rho) in a strip of s below 0.01 that the rules do not grade
// towards; on the triangle 5e-3, as with its plain shapes; off the elements 0.6 %, 0.7 % and
// 0.9 % (the plain shapes there within 1e-3). With 1 / s in place of 1 / sqrt(rho / L) the
// ring's front nodes were 34 % off: the strip made the integrand 1 / s.
TEST_F(CeSingular, UIntegralsMatchAdaptiveReference)
{
  auto worst_of = [](const Vector &got, const Vector &ref, int nodes, int halves) {
    double worst = 0.0;
    const size_t block = 9 * size_t(nodes);
    for (int half = 0; half < halves; half++) {
      double scale = 0.0, err = 0.0;
      for (size_t i = half * block; i < (half + 1) * block; i++) {
        scale = std::fmax(scale, std::fabs(ref[i]));
        err = std::fmax(err, std::fabs(got[i] - ref[i]));
      }
      worst = std::isnan(err / scale) ? INFINITY : std::fmax(worst, err / scale);
    }
    return worst;
  };
  for (const FrontCase &c : front_cases()) {
    if (!c.active)
      continue;
    ASSERT_EQ(make(c, 1), 1) << c.name;
    const int nodes = ce_current()->nodes;
    double uv[8][2];
    ce_query_uv_nodes(uv);
    const double zero = 0.0;
    const int values = 9, mode = CE_REG_VALUE, table = 4;
    int code = 0, o1 = 0, o2 = 0;
    const double ratio = 0.0;
    itab_lookup(&table, &ratio, &code, &o1, &o2);
    // A front corner, the front side's middle, a quarter point and a far corner.
    const std::vector<int> at =
        c.type == 4 ? std::vector<int>{0, 7, 4, 1} : std::vector<int>{0, 3, 5, 2};
    for (int k : at) {
      double x[3];
      ce_uv_to_xyz(uv[k], x);
      Vector u(9 * size_t(nodes), 0.0), p(9 * size_t(nodes), 0.0);
      captured([&] {
        integrate_in_triangles(x, uv[k], &zero, &code, &o1, &o2, u.data(), p.data(),
                               accumulate_uik_and_pik, &values, &mode);
      });
      u.insert(u.end(), p.begin(), p.end());
      EXPECT_LT(worst_of(u, reference(uv[k]), nodes, 2), c.on) << c.name << " node " << k + 1;
    }
    // Off the element: a quarter and a tenth of the width behind the front's middle, and as
    // far above the quarter-point line.
    double mid_front[3], normal[3], jac, n[8], nu[8], nv[8];
    const double on_front[2] = {c.type == 4 ? -1.0 : 0.5, c.type == 4 ? 0.0 : 0.5};
    ce_uv_to_xyz_ni(on_front, mid_front, normal, &jac, n, nu, nv);
    double far_corner[3];
    ce_uv_to_xyz(uv[c.type == 4 ? 5 : 2], far_corner);
    double across[3], len = 0.0;
    for (int a = 0; a < 3; a++) {
      across[a] = far_corner[a] - mid_front[a];
      len += across[a] * across[a];
    }
    len = std::sqrt(len);
    for (double f : {0.25, 0.1}) {
      for (int above = 0; above < 2; above++) {
        double x[3];
        for (int a = 0; a < 3; a++)
          x[a] = mid_front[a] - f * across[a] * (above ? -0.25 : 1.0) +
                 (above ? f * len * normal[a] : 0.0);
        double point[3], puv[2], distance = 0.0;
        int position = 3, edge = 0;
        ce_project_to_bounded_element(x, point, puv, &distance, &position, &edge);
        Vector u(9 * size_t(nodes), 0.0), p(9 * size_t(nodes), 0.0);
        const int off = 0;
        const double approach[3] = {0, 0, 1};
        captured(
            [&] { ce_piks_with_tent(x, approach, &off, &off, &off, &off, u.data(), p.data()); });
        const Vector ref = reference(puv, x);
        EXPECT_LT(worst_of(u, ref, nodes, 1), c.off)
            << c.name << " off the element at " << f << (above ? " above" : " behind");
      }
    }
  }
}

} // namespace
