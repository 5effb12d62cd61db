// Integrals of the displacement-equation kernels over quarter-point elements with the field
// point at each of their nodes: the triangle fan of the on-element rule against an adaptive
// reference computed here from the kernels' closed forms.
#include "element/ce_fan.h"
#include "element/ce_kernels.h"
#include "element/ce_quadrature.h"

#include "kernel_fixture.h"
#include "quarter_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The on-element rule of the displacement equation (table 4) over the fan.
Vector
fan(const double apex[2])
{
  const CeCurrent &ce = *ce_current();
  double x[3];
  ce_uv_to_xyz(apex, x);
  const double zero = 0.0;
  const int values = 9, mode = CE_REG_VALUE, table = 4;
  int code = 0, o1 = 0, o2 = 0;
  const double ratio = 0.0;
  itab_lookup(&table, &ratio, &code, &o1, &o2);
  Vector u(9 * size_t(ce.nodes), 0.0), p(9 * size_t(ce.nodes), 0.0);
  captured([&] {
    integrate_in_triangles(x, apex, &zero, &code, &o1, &o2, u.data(), p.data(),
                           accumulate_uik_and_pik, &values, &mode);
  });
  u.insert(u.end(), p.begin(), p.end());
  return u;
}

struct QuarterCase {
  std::string name;
  int type;
  Points xyz;
};

// Quarter-point elements with the front along x = 0: 8-node quadrilaterals of width w
// across the front and length l along it (the mid-side nodes of the sides leaving the front
// at the quarter point), flat or on a cylinder of radius 1 + w, and 6-node triangles with a
// corner on the front and quarter points on its two sides.
std::vector<QuarterCase>
quarter_cases()
{
  std::vector<QuarterCase> cases;
  const double sizes[][2] = {{0.03, 1.0}, {0.03, 3.0}, {0.03, 9.0}, {1.0, 3.0}};
  for (const auto &[w, aspect] : sizes) {
    const double l = aspect * w;
    char name[64];
    std::snprintf(name, sizeof name, "Q8 w=%g l=%g", w, l);
    cases.push_back({name,
                     4,
                     {{0, 0, 0},
                      {w, 0, 0},
                      {w, l, 0},
                      {0, l, 0},
                      {0.25 * w, 0, 0},
                      {w, 0.5 * l, 0},
                      {0.25 * w, l, 0},
                      {0, 0.5 * l, 0}}});
    std::snprintf(name, sizeof name, "T6 w=%g l=%g", w, l);
    cases.push_back({name,
                     3,
                     {{w, -0.5 * l, 0},
                      {w, 0.5 * l, 0},
                      {0, 0, 0},
                      {w, 0, 0},
                      {0.25 * w, 0.125 * l, 0},
                      {0.25 * w, -0.125 * l, 0}}});
  }
  // The ring just outside a penny front of radius 1: 12 sectors per quarter, width 0.03.
  const double a = 1.0, w = 0.03, dt = M_PI / 24; // 12 sectors per quarter
  auto at = [](double r, double t) {
    return std::vector<double>{r * std::cos(t), r * std::sin(t), 0};
  };
  cases.push_back({"Q8 penny ring",
                   4,
                   {at(a, 0), at(a + w, 0), at(a + w, dt), at(a, dt), at(a + 0.25 * w, 0),
                    at(a + w, 0.5 * dt), at(a + 0.25 * w, dt), at(a, 0.5 * dt)}});
  // The same ring curved out of its plane (a cylinder about the front's tangent).
  auto bent = [&](double r, double t) {
    const double s = r - a, phi = s / (1.0 + w);
    return std::vector<double>{(a + (1.0 + w) * std::sin(phi)) * std::cos(t),
                               (a + (1.0 + w) * std::sin(phi)) * std::sin(t),
                               (1.0 + w) * (1.0 - std::cos(phi))};
  };
  cases.push_back({"Q8 bent ring",
                   4,
                   {bent(a, 0), bent(a + w, 0), bent(a + w, dt), bent(a, dt), bent(a + 0.25 * w, 0),
                    bent(a + w, 0.5 * dt), bent(a + 0.25 * w, dt), bent(a, 0.5 * dt)}});
  return cases;
}

class CeQuarterPoint : public ::testing::Test {
protected:
  void SetUp() override
  {
    kernel_setup(3.0);
  }
};

// Every node of every element: the fan's U and P integrals within 1e-3 of the largest value of
// each kernel's integrals (up to 0.6 before the grading: P at the front corners of the
// slender quadrilaterals, where the table's rule misses the squeeze of the map).
TEST_F(CeQuarterPoint, FanMatchesAdaptiveReferenceAtEveryNode)
{
  double worst_case = 0.0;
  for (const QuarterCase &c : quarter_cases()) {
    ASSERT_EQ(make_element(c.type, c.xyz), 1) << c.name;
    ASSERT_GT(ce_geometry()->quarter_edges, 0) << c.name;
    const int nodes = ce_current()->nodes;
    double uv[8][2];
    ce_query_uv_nodes(uv);
    for (int k = 0; k < nodes; k++) {
      const Vector got = fan(uv[k]);

      const Vector ref = reference(uv[k]);
      // Per kernel: the largest error against the kernel's largest value over the nodes.
      double worst = 0.0;
      const size_t block = 9 * size_t(nodes);
      for (size_t half = 0; half < 2; half++) {
        double scale = 0.0, err = 0.0;
        for (size_t i = half * block; i < (half + 1) * block; i++) {
          scale = std::fmax(scale, std::fabs(ref[i]));
          err = std::fmax(err, std::fabs(got[i] - ref[i]));
        }
        const double rel = err / scale;
        worst = std::isnan(rel) || rel > worst ? rel : worst;
      }
      worst_case = std::isnan(worst) || worst > worst_case ? worst : worst_case;
      EXPECT_LT(worst, 1e-3) << c.name << " node " << k + 1;
    }
  }
  std::printf("largest relative error over all cases %.3e\n", worst_case);
}

} // namespace
