// Accuracy of the near-field integration off the element: the rule the dispatch takes against
// the product rule of the start-up table, both measured on a converged reference, for flat,
// curved, stretched, collapsed and quarter-point elements at near-field distances.
#include "element/ce_dispatch.h"
#include "element/ce_fan.h"
#include "element/ce_quadrature.h"

#include "kernel_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

struct Shape {
  std::string name;
  int type;
  Points xyz;
};

// The 8-node square of side 1 scaled by sx along x and sy along y, its nodes then wrapped
// onto a cylinder of radius rc about the y axis (rc 0: flat).
Points
q8_patch(double sx, double sy, double rc)
{
  Points p = with_midsides({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  for (std::vector<double> &q : p) {
    const double x = sx * (q[0] - 0.5);
    q[0] = rc > 0.0 ? rc * std::sin(x / rc) : x;
    q[1] = sy * q[1];
    q[2] = rc > 0.0 ? rc * std::cos(x / rc) - rc : 0.0;
  }
  return p;
}

std::vector<Shape>
shapes()
{
  std::vector<Shape> s;
  s.push_back({"flat Q8", 4, q8_patch(1.0, 1.0, 0.0)});
  s.push_back({"curved Q8", 4, q8_patch(1.0, 1.0, 1.2)});
  s.push_back({"stretched Q8 8:1", 4, q8_patch(8.0, 1.0, 0.0)});
  s.push_back({"stretched Q8 curved across 1:6", 4, q8_patch(0.25, 1.5, 0.5)});
  s.push_back({"stretched Q8 curved along 8:1", 4, q8_patch(2.0, 0.25, 3.0)});
  s.push_back({"flat Q4", 2, {{0, 0, 0}, {1, 0, 0}, {1.2, 0.9, 0}, {0, 1, 0}}});
  s.push_back({"T6", 3, with_midsides({{0, 0, 0}, {1, 0, 0}, {0.3, 0.8, 0}})});
  // An octant of the unit sphere in one element: far more curved than a mesh would have it.
  Points octant = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const double m = 1.0 / std::sqrt(2.0);
  octant.insert(octant.end(), {{m, m, 0}, {0, m, m}, {m, 0, m}});
  s.push_back({"octant T6", 3, octant});
  // Two corners of the quadrilateral merged, and the mid-side node between them with them.
  s.push_back({"collapsed Q8",
               4,
               {{0, 0, 0},
                {1, 0, 0},
                {0.5, 1, 0},
                {0.5, 1, 0},
                {0.5, 0, 0},
                {0.75, 0.5, 0},
                {0.5, 1, 0},
                {0.25, 0.5, 0}}});
  // A crack-front element: the mid-side nodes of the sides leaving the front at the quarter
  // point.
  const double w = 0.1, l = 0.4;
  s.push_back({"quarter-point Q8",
               4,
               {{0, 0, 0},
                {w, 0, 0},
                {w, l, 0},
                {0, l, 0},
                {0.25 * w, 0, 0},
                {w, 0.5 * l, 0},
                {0.25 * w, l, 0},
                {0, 0.5 * l, 0}}});
  return s;
}

using Kernels = std::vector<double>;

// The kernel pair of the near integrand over the fan about the projection of x, by code and
// orders: two outputs of 9 values a node one after the other.
Kernels
fan_integrals(const double x[3], int code, int order1, int order2, CeAccumulate integrand)
{
  double point[3], uv[2], distance = 0.0;
  int position = 3, edge = 0;
  ce_project_to_bounded_element(x, point, uv, &distance, &position, &edge);
  const int nodes = ce_current()->nodes, values = 9, plain = CE_REG_NONE;
  Kernels out(size_t(2 * 9 * nodes), 0.0);
  captured([&] {
    integrate_in_triangles(x, uv, &distance, &code, &order1, &order2, out.data(),
                           out.data() + 9 * nodes, integrand, &values, &plain);
  });
  return out;
}

// Largest difference from the reference in each half, relative to that half's largest value.
double
relative_error(const Kernels &v, const Kernels &ref)
{
  const size_t half = ref.size() / 2;
  double worst = 0.0;
  for (size_t part = 0; part < 2; ++part) {
    double scale = 0.0, err = 0.0;
    for (size_t i = part * half; i < (part + 1) * half; ++i) {
      scale = std::max(scale, std::fabs(ref[i]));
      err = std::max(err, std::fabs(v[i] - ref[i]));
    }
    worst = std::max(worst, err / scale);
  }
  return worst;
}

struct Pair {
  const char *name;
  CeAccumulate integrand;
  int (*entry)(const double *,
               const double *,
               const int *,
               const int *,
               const int *,
               const int *,
               double *,
               double *);
};

const Pair pairs[] = {
    {"U/P", accumulate_uik_and_pik, ce_piks_with_tent},
    {"M/V", accumulate_mik_and_vik, ce_viks_with_tent},
};

// The integrals the dispatch computes for x (off the element: no tent).
Kernels
dispatched(const Pair &pair, const double x[3], int *position)
{
  const int nodes = ce_current()->nodes, tent = 1, include = 1, mode = 0, second = 0;
  const double approach[3] = {0, 0, 1};
  Kernels out(size_t(2 * 9 * nodes), 0.0);
  captured([&] {
    *position = pair.entry(x, approach, &tent, &include, &mode, &second, out.data(),
                           out.data() + 9 * nodes);
  });
  return out;
}

// Field points over and beside the element at the distance ratios of the table's near bands,
// each as (surface point, offset along the normal).
std::vector<std::vector<double>>
field_points()
{
  std::vector<std::vector<double>> points;
  const CeCurrent &ce = *ce_current();
  const int corners = ce.nodes == 6 || ce.nodes == 3 ? 3 : 4;
  double centre[2] = {0, 0};
  for (int k = 1; k <= corners; ++k) {
    double uv[2];
    ce_uv_of_node(&k, uv);
    centre[0] += uv[0] / corners;
    centre[1] += uv[1] / corners;
  }
  double first[2], second[2];
  int one = 1, two = 2;
  ce_uv_of_node(&one, first);
  ce_uv_of_node(&two, second);
  const double mid[2] = {(first[0] + second[0]) / 2, (first[1] + second[1]) / 2};
  // Inside, near the middle of the first edge, near its first corner, and just past the edge.
  const double at[][2] = {{0.0, 0.0}, {0.9, 0.0}, {0.3, 0.95}, {1.05, 0.0}};
  const double size = ce_geometry()->largest_edge;
  for (const auto &a : at) {
    double uv[2];
    for (int c = 0; c < 2; ++c)
      uv[c] = centre[c] + a[0] * (mid[c] - centre[c]) + a[1] * (first[c] - mid[c]) * a[0];
    double xyz[3], normal[3], jac = 0.0;
    if (a[0] > 1.0) {
      // Past the edge: the edge's middle moved outward in the plane of the element.
      double inner[3];
      double back[2] = {mid[0], mid[1]};
      ce_uv_to_cartesian(back, xyz, normal, &jac);
      ce_uv_to_cartesian(centre, inner, normal, &jac);
      ce_uv_to_cartesian(back, xyz, normal, &jac);
      for (int c = 0; c < 3; ++c)
        xyz[c] += 0.05 * (xyz[c] - inner[c]);
    } else {
      ce_uv_to_cartesian(uv, xyz, normal, &jac);
    }
    for (double ratio : {0.9, 0.4, 0.2, 0.1, 0.03, 0.004})
      points.push_back({xyz[0] + ratio * size * normal[0], xyz[1] + ratio * size * normal[1],
                        xyz[2] + ratio * size * normal[2]});
  }
  return points;
}

} // namespace

TEST(CeNearField, NoLessAccurateThanTheTableRulesOnEveryShape)
{
  kernel_setup(10.0);
  // Relative error granted beyond the table rule's: far below what the results are held to.
  const double slack = 1e-11;
  int compared = 0, sinh_cases = 0;
  double worst = 0.0, worst_table = 0.0;
  for (const Shape &shape : shapes()) {
    ASSERT_EQ(make_element(shape.type, shape.xyz), 1) << shape.name;
    for (const std::vector<double> &x : field_points()) {
      for (const Pair &pair : pairs) {
        int position = -1;
        const Kernels now = dispatched(pair, x.data(), &position);
        ASSERT_NE(position, 0) << shape.name;
        ASSERT_NE(position, 3) << shape.name;
        double point[3], uv[2], distance = 0.0;
        int projected = 3, edge = 0;
        ce_project_to_bounded_element(x.data(), point, uv, &distance, &projected, &edge);
        const double ratio = distance / ce_geometry()->largest_edge;
        const int table = 12;
        int code = 0, order1 = 0, order2 = 0;
        ASSERT_EQ(itab_lookup(&table, &ratio, &code, &order1, &order2), 1);
        if (code == 1)
          continue; // the far set: not the near field
        const Kernels table_rule = fan_integrals(x.data(), code, order1, order2, pair.integrand);
        const Kernels ref = fan_integrals(x.data(), CE_FAN_SINH, 48, 48, pair.integrand);
        const Kernels coarser = fan_integrals(x.data(), CE_FAN_SINH, 40, 40, pair.integrand);
        const double e_now = relative_error(now, ref), e_table = relative_error(table_rule, ref);
        const std::string what = shape.name + " " + pair.name + " ratio " + std::to_string(ratio) +
                                 " at " + std::to_string(x[0]) + "," + std::to_string(x[1]) + "," +
                                 std::to_string(x[2]);
        // The reference has converged, and agrees with the table's rule where that rule is
        // fine enough to tell.
        EXPECT_LT(relative_error(coarser, ref), 1e-13) << what;
        if (ratio > 0.05) {
          EXPECT_LT(e_table, 1e-6) << what;
        }
        EXPECT_LE(e_now, e_table + slack) << what << ": " << e_now << " vs " << e_table;
        if (ce_geometry()->quarter_edges > 0) {
          EXPECT_EQ(now, table_rule) << what; // the table's rule kept
        } else {
          ++sinh_cases;
          // Below the table's last threshold its single-triangle rule takes more points than
          // the estimated one does for any triangle.
          if (ratio < 0.125) {
            worst = std::max(worst, e_now);
            worst_table = std::max(worst_table, e_table);
          }
        }
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 300);
  EXPECT_GT(sinh_cases, 250);
  // There below the 1e-10 the kernels are held to, where the table's rule misses it by far.
  EXPECT_LT(worst, 1e-10);
  std::printf("near-field cases %d; below ratio 1/8 the largest relative error of the estimated "
              "rule %.3g, of the table's rule %.3g\n",
              compared, worst, worst_table);
}

TEST(CeNearField, SinhRuleIntegratesTheNearlySingularMomentsOfAFlatTriangle)
{
  // Over the right triangle of height A and base B in the plane z = 0 seen from (0, 0, d):
  // the integral of 1 is A B / 2 whatever d; that of d / r^3 (the solid angle) is
  // atan(B / A) - atan(B d / (A sqrt(A^2 + B^2 + d^2))) in closed form.
  struct Case {
    double a, b, d;
  };
  const Case cases[] = {{1.0, 1.0, 0.5},   {1.0, 1.0, 1e-3}, {0.05, 1.0, 0.01},
                        {1.0, 0.02, 0.01}, {0.3, 2.0, 1e-5}, {2.0, 0.5, 3.0}};
  for (const Case &c : cases) {
    pqt_set_triangle(&c.d, &c.a, &c.b);
    std::vector<double> w(PQT_MAX_POINTS), p(2 * PQT_MAX_POINTS);
    int n = 0;
    const int most = PQT_MAX_1D;
    ASSERT_EQ(pqt_sinh_estimated_rule(&most, &most, w.data(), p.data(), &n), 1);
    ASSERT_GT(n, 0);
    ASSERT_LE(n, PQT_MAX_POINTS);
    double area = 0.0, angle = 0.0;
    for (int k = 0; k < n; ++k) {
      // (xi, eta) -> apex + xi (A e_y + eta B e_x); the map's Jacobian A B beside the
      // rule's xi.
      const double x = p[2 * k] * p[2 * k + 1] * c.b, y = p[2 * k] * c.a;
      const double r = std::sqrt(x * x + y * y + c.d * c.d);
      area += w[k] * c.a * c.b;
      angle += w[k] * c.a * c.b * c.d / (r * r * r);
    }
    const double exact =
        std::atan(c.b / c.a) -
        std::atan(c.b * c.d / (c.a * std::sqrt(c.a * c.a + c.b * c.b + c.d * c.d)));
    EXPECT_NEAR(area, c.a * c.b / 2, 1e-14 * c.a * c.b) << c.a << " " << c.b << " " << c.d;
    EXPECT_NEAR(angle, exact, 1e-12 * exact) << c.a << " " << c.b << " " << c.d;
  }
  // No rule without a distance or a base.
  const double zero = 0.0, one = 1.0;
  std::vector<double> w(PQT_MAX_POINTS), p(2 * PQT_MAX_POINTS);
  int n = 7;
  const int order = 8;
  pqt_set_triangle(&zero, &one, &one);
  EXPECT_EQ(pqt_sinh_rule(&order, &order, w.data(), p.data(), &n), 0);
  EXPECT_EQ(n, 0);
  pqt_set_triangle(&one, &one, &zero);
  EXPECT_EQ(pqt_sinh_rule(&order, &order, w.data(), p.data(), &n), 0);
}
