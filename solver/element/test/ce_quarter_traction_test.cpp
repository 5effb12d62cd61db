// The traction kernels with the field point on quarter-point elements: a strip beside a straight
// front carries the opening sqrt(x / w) exactly whether it is one 8-node quadrilateral, two of
// them, or two 6-node triangles split along either diagonal, so the traction of the S kernel at
// a point of the strip must not depend on the mesh.
#include "element/ce_dispatch.h"
#include "element/ce_geometry.h"
#include "vec/tul_vec.h"

#include "kernel_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr double w = 0.03, l = 0.09;

struct Piece {
  int type;
  Points xyz;
};

using Mesh = std::vector<Piece>;

// t_z at x from the S kernel of every piece, with the opening at the nodes and no traction.
double
traction(const Mesh &mesh, const double x[3])
{
  double total = 0.0;
  const double approach[3] = {0.0, 0.0, 1.0}, n[3] = {0.0, 0.0, 1.0};
  for (const Piece &p : mesh) {
    EXPECT_EQ(make_element(p.type, p.xyz), 1);
    std::vector<double> d(27 * 8), s(27 * 8);
    captured([&] { ce_sijks(x, approach, d.data(), s.data()); });
    for (int k = 0; k < ce_current()->nodes; k++) {
      double t[9];
      m3_sijkxj(s.data() + 27 * k, n, t);
      total += t[8] * std::sqrt(p.xyz[k][0] / w);
    }
  }
  return total;
}

// The strip between y0 and y1 as one quadrilateral, the front along x = 0.
Piece
strip(double y0, double y1)
{
  const double ym = 0.5 * (y0 + y1);
  return {4,
          {{0, y0, 0},
           {w, y0, 0},
           {w, y1, 0},
           {0, y1, 0},
           {0.25 * w, y0, 0},
           {w, ym, 0},
           {0.25 * w, y1, 0},
           {0, ym, 0}}};
}

// A triangle of corners a, b, c whose mid-side nodes sit at the quarter point next to the front
// on the sides leaving it and in the middle elsewhere.
Piece
triangle(std::array<double, 2> a, std::array<double, 2> b, std::array<double, 2> c)
{
  auto mid = [](std::array<double, 2> p, std::array<double, 2> q) {
    if (p[0] == 0.0 && q[0] != 0.0)
      return std::vector<double>{p[0] + 0.25 * (q[0] - p[0]), p[1] + 0.25 * (q[1] - p[1]), 0};
    if (q[0] == 0.0 && p[0] != 0.0)
      return std::vector<double>{q[0] + 0.25 * (p[0] - q[0]), q[1] + 0.25 * (p[1] - q[1]), 0};
    return std::vector<double>{0.5 * (p[0] + q[0]), 0.5 * (p[1] + q[1]), 0};
  };
  return {3, {{a[0], a[1], 0}, {b[0], b[1], 0}, {c[0], c[1], 0}, mid(a, b), mid(b, c), mid(c, a)}};
}

// Points inside the strip (fractions of w and l), among them points where the search for the
// point on a triangle once settled on its front side (a saddle of the distance) and the
// element's own share of the tent was then integrated as if the point lay off it: 58 % off at
// (0.2, 0.8) on the one split, five times the value at (0.2, 0.1) on the other; also the
// offset collocation points of the first split's nodes.
TEST(CeQuarterTraction, StripGivesOneTractionWhateverItsMesh)
{
  kernel_setup(3.0);
  const Mesh one = {strip(0.0, l)};
  const Mesh two = {strip(0.0, 0.4 * l), strip(0.4 * l, l)};
  const Mesh split = {triangle({0, 0}, {w, l}, {0, l}), triangle({0, 0}, {w, 0}, {w, l})};
  const Mesh other = {triangle({0, 0}, {w, 0}, {0, l}), triangle({0, l}, {w, 0}, {w, l})};
  std::vector<std::array<double, 2>> where = {{0.2, 0.8}, {0.5, 0.7}, {0.3, 0.55},
                                              {0.7, 0.3}, {0.2, 0.1}, {0.6, 0.9}};
  std::vector<bool> on_all(where.size(), true);
  for (const Piece &t : split) {
    ASSERT_EQ(make_element(t.type, t.xyz), 1);
    double uvn[8][2];
    ce_query_uv_nodes(uvn);
    const double f = static_cast<double>(0.577f), third = static_cast<double>(1.0f / 3.0f);
    for (int k = 0; k < 6; k++) {
      const double uv[2] = {f * uvn[k][0] + (1 - f) * third, f * uvn[k][1] + (1 - f) * third};
      double x[3];
      ce_uv_to_xyz(uv, x);
      where.push_back({x[0] / w, x[1] / l});
      on_all.push_back(false);
    }
  }
  for (size_t i = 0; i < where.size(); i++) {
    const double x[3] = {where[i][0] * w, where[i][1] * l, 0.0};
    const double reference = traction(one, x);
    EXPECT_NEAR(traction(split, x), reference, 1e-2 * std::fabs(reference))
        << "split at " << where[i][0] << " " << where[i][1];
    if (!on_all[i])
      continue;
    EXPECT_NEAR(traction(two, x), reference, 2e-3 * std::fabs(reference))
        << "two at " << where[i][0] << " " << where[i][1];
    EXPECT_NEAR(traction(other, x), reference, 2e-3 * std::fabs(reference))
        << "other at " << where[i][0] << " " << where[i][1];
  }
}

} // namespace
