// Reference integrals of the displacement-equation kernels over the current element for the
// element tests: the closed forms of U and P summed on a fan of triangles about the field
// point's projection, graded in the logarithm of the distance from the ends.
#pragma once

#include "element/ce_geometry.h"
#include "element/ce_singular.h"
#include "model/ce_element.h"

#include "kernel_fixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// Gauss-Legendre rule of order n on [0, 1], to double precision (Newton on P_n).
struct Rule01 {
  std::vector<double> x, w;
};

[[maybe_unused]] Rule01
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

[[maybe_unused]] void
add_scaled(Vector &to, const Vector &v, double f)
{
  for (size_t i = 0; i < to.size(); i++)
    to[i] += f * v[i];
}

// Integral over [0, 1] of an integrand whose features sit at any distance from the end 0 (and
// with both_ends from 1 too): in the logarithm of the distance from the end, on panels of unit
// length from e^-depth, each by Gauss-Legendre; the rest below e^-depth is dropped.
[[maybe_unused]] Vector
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

// U (with shape_u) and P (with N - N(apex)) at y for the field point x, 9 values per node
// each, i fastest, into out at node * 9 and nodes * 9 + node * 9.
[[maybe_unused]] void
kernel_products(const double x[3],
                const double y[3],
                const double n[3],
                const double *shape_u,
                const double *shape,
                const double *shape0,
                int nodes,
                double weight,
                double *out)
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
        out[9 * k + i + 3 * j] += weight * u * shape_u[k];
        out[9 * nodes + 9 * k + i + 3 * j] += weight * p * (shape[k] - shape0[k]);
      }
    }
}

// Reference: the fan triangles of the apex in parameter space, each in (s, t) with
// uv = apex + s (P0 + t (P1 - P0) - apex), integrated in s within t, both graded towards the
// ends where the quarter-point map puts the integrand's features (next to the apex in s,
// along the apex's own edges in t). The field point is the apex's point, or x_off (whose
// projection the apex then is); U takes the element's traction shapes where they are active.
[[maybe_unused]] Vector
reference(const double apex[2], const double *x_off = nullptr)
{
  const CeCurrent &ce = *ce_current();
  const int nodes = ce.nodes, edges = (ce.type == 1 || ce.type == 3) ? 3 : 4;
  const CeTractionShapes &traction = ce_geometry()->traction;
  double corners[8][2];
  ce_query_uv_nodes(corners);
  double x[3];
  ce_uv_to_xyz(apex, x);
  if (x_off)
    for (int a = 0; a < 3; a++)
      x[a] = x_off[a];
  double shape0[CE_MAX_NODES], du[CE_MAX_NODES], dv[CE_MAX_NODES];
  ce_uv_to_ni(apex, shape0, du, dv);
  // Off the element P has no regularisation (and no tent).
  if (x_off)
    std::fill(shape0, shape0 + CE_MAX_NODES, 0.0);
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
      const double c =
          std::fabs((p0[0] - apex[0]) * (p1[1] - p0[1]) - (p0[1] - apex[1]) * (p1[0] - p0[0]));
      const Integrand over_t = [&](double t, Vector &out) {
        const double q[2] = {p0[0] + t * (p1[0] - p0[0]) - apex[0],
                             p0[1] + t * (p1[1] - p0[1]) - apex[1]};
        const Integrand over_s = [&](double s, Vector &v) {
          std::fill(v.begin(), v.end(), 0.0);
          const double uv[2] = {apex[0] + s * q[0], apex[1] + s * q[1]};
          double y[3], n[3], jac, shape[CE_MAX_NODES], su[CE_MAX_NODES], sv[CE_MAX_NODES];
          ce_uv_to_xyz_ni(uv, y, n, &jac, shape, su, sv);
          double shape_u[CE_MAX_NODES];
          if (traction.active)
            ce_traction_shapes(traction, nodes, 1, CE_MAX_NODES, shape, shape_u);
          else
            std::copy(shape, shape + CE_MAX_NODES, shape_u);
          kernel_products(x, y, n, shape_u, shape, shape0, nodes, s * c * jac, v.data());
        };
        out = integrate01(over_s, size, x_off != nullptr, 24);
      };
      add_scaled(total, integrate01(over_t, size, true, 22), 1.0);
    }
  }
  return total;
}

} // namespace
