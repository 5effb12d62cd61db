// Integrals of the displacement-equation kernels over quarter-point elements with the field
// point at each of their nodes: the triangle fan of the on-element rule against an adaptive
// reference computed here from the kernels' closed forms.
#include "element/ce_fan.h"
#include "element/ce_kernels.h"
#include "element/ce_quadrature.h"

#include "kernel_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Gauss-Legendre rule of order n on [0, 1], to double precision (Newton on P_n).
struct Rule01 {
  std::vector<double> x, w;
};

Rule01
legendre01(int n)
{
  Rule01 r;
  for (int i = 0; i < n; i++) {
    double z = std::cos(M_PI * (i + 0.75) / (n + 0.5)), dp = 1.0;
    for (int it = 0; it < 100; it++) {
      double p0 = 1.0, p1 = z;
      for (int k = 2; k <= n; k++) {
        const double p2 = ((2.0 * k - 1.0) * z * p1 - (k - 1.0) * p0) / k;
        p0 = p1;
        p1 = p2;
      }
      dp = n * (z * p1 - p0) / (z * z - 1.0);
      const double dz = p1 / dp;
      z -= dz;
      if (std::fabs(dz) < 1e-16)
        break;
    }
    r.x.push_back(0.5 * (1.0 - z));
    r.w.push_back(1.0 / ((1.0 - z * z) * dp * dp));
  }
  return r;
}

using Vector = std::vector<double>;
using Integrand = std::function<void(double, Vector &)>;

void
add_scaled(Vector &to, const Vector &v, double f)
{
  for (size_t i = 0; i < to.size(); i++)
    to[i] += f * v[i];
}

// Integral over [0, 1] of an integrand whose features sit at any distance from the end 0 (and
// with both_ends from 1 too): in the logarithm of the distance from the end, on panels of unit
// length from e^-depth, each by Gauss-Legendre; the rest below e^-depth is dropped.
Vector
integrate01(const Integrand &f, size_t size, bool both_ends, int depth)
{
  static const Rule01 rule = legendre01(6);
  const double half = both_ends ? 0.5 : 1.0;
  Vector sum(size, 0.0), v(size);
  for (int side = 0; side < (both_ends ? 2 : 1); side++)
    for (int k = 0; k < depth; k++)
      for (size_t i = 0; i < rule.x.size(); i++) {
        // Distance from the end: half e^(sigma), sigma in [-(k + 1), -k].
        const double sigma = -(k + 1) + rule.x[i], d = half * std::exp(sigma);
        f(side == 0 ? d : 1.0 - d, v);
        add_scaled(sum, v, d * rule.w[i]);
      }
  return sum;
}

// U (with N) and P (with N - N(apex)) at y for the field point x, 9 values per node each, i
// fastest, into out at node * 9 and nodes * 9 + node * 9.
void
kernel_products(const double x[3], const double y[3], const double n[3], const double *shape,
                const double *shape0, int nodes, double weight, double *out)
{
  const double mu = lame_mu(), nu = kNu;
  double r[3], len = 0.0;
  for (int a = 0; a < 3; a++) {
    r[a] = y[a] - x[a];
    len += r[a] * r[a];
  }
  len = std::sqrt(len);
  // Closer to the field point than the rounding of the coordinates resolves: the bounded
  // integrand over so small a part of the element adds nothing.
  if (len < 1e-9 * ce_current()->size)
    return;
  double rh[3], drdn = 0.0;
  for (int a = 0; a < 3; a++) {
    rh[a] = r[a] / len;
    drdn += rh[a] * n[a];
  }
  const double cu = 1.0 / (16.0 * M_PI * mu * (1.0 - nu)), cp = -1.0 / (8.0 * M_PI * (1.0 - nu));
  for (int j = 0; j < 3; j++)
    for (int i = 0; i < 3; i++) {
      const double d = i == j ? 1.0 : 0.0, rr = rh[i] * rh[j];
      const double u = cu * ((3.0 - 4.0 * nu) * d + rr) / len;
      const double p = cp *
                       (drdn * ((1.0 - 2.0 * nu) * d + 3.0 * rr) +
                        (1.0 - 2.0 * nu) * (n[i] * rh[j] - n[j] * rh[i])) /
                       (len * len);
      for (int k = 0; k < nodes; k++) {
        out[9 * k + i + 3 * j] += weight * u * shape[k];
        out[9 * nodes + 9 * k + i + 3 * j] += weight * p * (shape[k] - shape0[k]);
      }
    }
}

// Reference: the fan triangles of the apex in parameter space, each in (s, t) with
// uv = apex + s (P0 + t (P1 - P0) - apex), integrated in s within t, both graded towards the
// ends where the quarter-point map puts the integrand's features (next to the apex in s,
// along the apex's own edges in t).
Vector
reference(const double apex[2])
{
  const CeCurrent &ce = *ce_current();
  const int nodes = ce.nodes, edges = (ce.type == 1 || ce.type == 3) ? 3 : 4;
  double corners[8][2];
  ce_query_uv_nodes(corners);
  double x[3];
  ce_uv_to_xyz(apex, x);
  double shape0[CE_MAX_NODES], du[CE_MAX_NODES], dv[CE_MAX_NODES];
  ce_uv_to_ni(apex, shape0, du, dv);
  const size_t size = 18 * size_t(nodes);
  Vector total(size, 0.0);
  for (int e = 1; e <= edges; e++) {
    int on = 0;
    ce_uv_on_edge(&e, apex, &on);
    if (on)
      continue;
    // Each half of the edge on its own: the features of a mid-side apex sit in the direction
    // of the facing edge's middle.
    for (int part = 0; part < 2; part++) {
    const double *c0 = corners[e - 1], *c1 = corners[e % edges];
    const double mid[2] = {0.5 * (c0[0] + c1[0]), 0.5 * (c0[1] + c1[1])};
    const double *p0 = part == 0 ? c0 : mid, *p1 = part == 0 ? mid : c1;
    const double c = std::fabs((p0[0] - apex[0]) * (p1[1] - p0[1]) -
                               (p0[1] - apex[1]) * (p1[0] - p0[0]));
    const Integrand over_t = [&](double t, Vector &out) {
      const double q[2] = {p0[0] + t * (p1[0] - p0[0]) - apex[0],
                           p0[1] + t * (p1[1] - p0[1]) - apex[1]};
      const Integrand over_s = [&](double s, Vector &v) {
        std::fill(v.begin(), v.end(), 0.0);
        const double uv[2] = {apex[0] + s * q[0], apex[1] + s * q[1]};
        double y[3], n[3], jac, shape[CE_MAX_NODES], su[CE_MAX_NODES], sv[CE_MAX_NODES];
        ce_uv_to_xyz_ni(uv, y, n, &jac, shape, su, sv);
        kernel_products(x, y, n, shape, shape0, nodes, s * c * jac, v.data());
      };
      out = integrate01(over_s, size, false, 24);
    };
    add_scaled(total, integrate01(over_t, size, true, 22), 1.0);
    }
  }
  return total;
}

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
      cases.push_back({name, 4,
                       {{0, 0, 0},
                        {w, 0, 0},
                        {w, l, 0},
                        {0, l, 0},
                        {0.25 * w, 0, 0},
                        {w, 0.5 * l, 0},
                        {0.25 * w, l, 0},
                        {0, 0.5 * l, 0}}});
      std::snprintf(name, sizeof name, "T6 w=%g l=%g", w, l);
      cases.push_back({name, 3,
                       {{w, -0.5 * l, 0},
                        {w, 0.5 * l, 0},
                        {0, 0, 0},
                        {w, 0, 0},
                        {0.25 * w, 0.125 * l, 0},
                        {0.25 * w, -0.125 * l, 0}}});
    }
  // The ring just outside a penny front of radius 1: 12 sectors per quarter, width 0.03.
  const double a = 1.0, w = 0.03, dt = M_PI / 24; // 12 sectors per quarter
  auto at = [](double r, double t) { return std::vector<double>{r * std::cos(t), r * std::sin(t), 0}; };
  cases.push_back({"Q8 penny ring", 4,
                   {at(a, 0), at(a + w, 0), at(a + w, dt), at(a, dt), at(a + 0.25 * w, 0),
                    at(a + w, 0.5 * dt), at(a + 0.25 * w, dt), at(a, 0.5 * dt)}});
  // The same ring curved out of its plane (a cylinder about the front's tangent).
  auto bent = [&](double r, double t) {
    const double s = r - a, phi = s / (1.0 + w);
    return std::vector<double>{(a + (1.0 + w) * std::sin(phi)) * std::cos(t),
                               (a + (1.0 + w) * std::sin(phi)) * std::sin(t),
                               (1.0 + w) * (1.0 - std::cos(phi))};
  };
  cases.push_back({"Q8 bent ring", 4,
                   {bent(a, 0), bent(a + w, 0), bent(a + w, dt), bent(a, dt),
                    bent(a + 0.25 * w, 0), bent(a + w, 0.5 * dt), bent(a + 0.25 * w, dt),
                    bent(a, 0.5 * dt)}});
  return cases;
}

class CeQuarterPoint : public ::testing::Test {
protected:
  void SetUp() override { kernel_setup(3.0); }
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
