// The triangle fan: it must cover the element exactly once for every apex position, and the
// regularised shape arrays must remove the value (and the linear part) at the apex.
#include "element/ce_fan.h"
#include "base/tul_threads.h"
#include "element/ce_quadrature.h"

#include "kernel_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Integrand "1": out_a[k] += sum of w first(k), out_b[k] += sum of w second(k). Also records
// the chunk sizes it was called with.
std::vector<int> g_chunks;

void
unit_integrand(const double *,
               const int *count,
               const int *nodes,
               const int *ld,
               const double *,
               const double *,
               const double *weights,
               const double *second,
               const double *first,
               double *out1,
               double *out2)
{
  g_chunks.push_back(*count);
  for (int p = 0; p < *count; p++)
    for (int k = 0; k < *nodes; k++) {
      out1[k] += weights[p] * first[k + p * *ld];
      out2[k] += weights[p] * second[k + p * *ld];
    }
}

// Area of the current element by a 48 by 48 Gauss rule over its own parameter domain (for a
// triangle through u = a, v = (1 - a) b). The far set of a 6-node triangle lives on a collapsed
// 8-node square, whose surface differs from the triangle's once its edges are curved.
double
reference_area()
{
  const int n = 48;
  double x[48], w[48];
  gauss(&n, x, w);
  const bool tri = ce_current()->type == 1 || ce_current()->type == 3;
  double a = 0.0;
  for (int i = 0; i < n; i++)
    for (int j = 0; j < n; j++) {
      double uv[2], factor;
      if (tri) {
        const double s = (x[i] + 1) / 2, t = (x[j] + 1) / 2;
        uv[0] = s;
        uv[1] = (1 - s) * t;
        factor = (1 - s) / 4;
      } else {
        uv[0] = x[i];
        uv[1] = x[j];
        factor = 1.0;
      }
      double xyz[3], normal[3], jac;
      ce_uv_to_cartesian(uv, xyz, normal, &jac);
      a += w[i] * w[j] * factor * jac;
    }
  return a;
}

struct FanResult {
  double area = 0.0;
  std::vector<double> per_node, second;
};

FanResult
fan(const double x[3],
    const double apex[2],
    double distance,
    int code,
    int o1,
    int o2,
    int mode = 0)
{
  const int values = 1;
  std::vector<double> a(CE_MAX_NODES, 7.0), b(CE_MAX_NODES, 7.0);
  g_chunks.clear();
  captured([&] {
    integrate_in_triangles(x, apex, &distance, &code, &o1, &o2, a.data(), b.data(), unit_integrand,
                           &values, &mode);
  });
  FanResult r;
  const int n = ce_current()->nodes;
  for (int k = 0; k < n; k++) {
    r.area += a[k];
    r.per_node.push_back(a[k]);
    r.second.push_back(b[k]);
  }
  return r;
}

struct ElementCase {
  const char *name;
  int type;
  Points xyz;
};

// Flat and curved elements; the quadratic ones have bulging mid-side nodes.
std::vector<ElementCase>
elements()
{
  return {
      {"T3", 1, {{0, 0, 0}, {2, 0.2, 0}, {0.3, 1.5, 0.4}}},
      {"Q4", 2, {{0, 0, 0}, {2, 0, 0.1}, {2.2, 1.5, 0.3}, {-0.1, 1.2, 0}}},
      {"T6",
       3,
       {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {1.0, 0.1, 0.2}, {1.1, 1.1, 0.3}, {-0.1, 1.0, 0.2}}},
      {"Q8",
       4,
       {{0, 0, 0},
        {2, 0, 0},
        {2, 2, 0},
        {0, 2, 0},
        {1, -0.1, 0.2},
        {2.1, 1, 0.1},
        {1, 2.1, 0.3},
        {-0.1, 1, 0.2}}},
  };
}

class CeFan : public ::testing::Test {
protected:
  void SetUp() override
  {
    kernel_setup(3.0);
  }
};

TEST_F(CeFan, FanCoversTheElementForEveryApexPosition)
{
  for (const ElementCase &c : elements()) {
    ASSERT_TRUE(make_element(c.type, c.xyz, 4)) << c.name;
    const double area = reference_area();
    const bool tri = c.type == 1 || c.type == 3;
    // Apexes: a corner, a mid-side point, inside, close to a corner (obtuse fan triangles),
    // close to an edge.
    const std::vector<std::vector<double>> apexes =
        tri ? std::vector<std::vector<double>>{{1, 0},     {0, 0},      {0.5, 0.5}, {0, 0.3},
                                               {0.2, 0.3}, {0.9, 0.05}, {0.02, 0.5}}
            : std::vector<std::vector<double>>{{-1, -1},   {1, 1},       {0, -1},     {1, 0.2},
                                               {0.1, 0.3}, {0.95, -0.9}, {-0.98, 0.1}};
    for (const auto &ap : apexes) {
      const double uv[2] = {ap[0], ap[1]};
      double x[3];
      ce_uv_to_xyz(uv, x);
      // On the element (distance 0) and off it (the field point lifted from the apex).
      for (double lift : {0.0, 0.3}) {
        const double xf[3] = {x[0], x[1], x[2] + lift};
        for (int code : {2, -2, 10, 12}) {
          const int o = code == 10 ? 14 : (code == 12 ? 6 : 24);
          const int o2 = code == 10 ? 2 : (code == 12 ? 7 : 24);
          const FanResult r = fan(xf, uv, lift, code, o, o2);
          // The tabulated rules (codes 10, 12) are fitted to the kernels' near-singular
          // weights, not to a constant: they only come close.
          const double tol = code >= 10 ? 1e-2 : (c.type <= 2 ? 1e-12 : 1e-7);
          EXPECT_NEAR(r.area, area, tol * area)
              << c.name << " apex " << uv[0] << "," << uv[1] << " code " << code;
        }
      }
    }
  }
}

TEST_F(CeFan, ApexOutsideTheElementOnItsEdgeLine)
{
  // A field point beyond an edge projects onto the edge: the apex lies on the boundary and the
  // fan still gives the whole area.
  ASSERT_TRUE(make_element(2, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}));
  const double x[3] = {1.7, 0.4, 0.2}, uv[2] = {1.0, -0.2};
  const FanResult r = fan(x, uv, 0.73, 2, 8, 8);
  EXPECT_NEAR(r.area, 1.0, 1e-13);
}

TEST_F(CeFan, SingleTriangle48By48RunsInChunksOf1000)
{
  ASSERT_TRUE(make_element(1, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
  const double uv[2] = {0.3, 0.3}, x[3] = {0.3, 0.3, 0.05};
  const std::string text = [&] {
    std::string t;
    const FanResult r = fan(x, uv, 0.05, -2, 48, 48);
    EXPECT_NEAR(r.area, 0.5, 1e-13);
    return t;
  }();
  // Three edges of 2,304 points each.
  const std::vector<int> expected = {1000, 1000, 304, 1000, 1000, 304, 1000, 1000, 304};
  EXPECT_EQ(g_chunks, expected);
}

TEST_F(CeFan, RegularisedArraysVanishAtTheApexOrder)
{
  // Mode 1: the second array sums to 0 (the shapes' sum is 1). Mode 2 on a flat linear
  // element: the second array reproduces linear functions with zero, so its integral against
  // the nodes' coordinates vanishes; the first array sums to 0.
  ASSERT_TRUE(make_element(2, {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}}));
  const double uv[2] = {0.2, -0.4};
  double x[3];
  ce_uv_to_xyz(uv, x);
  const FanResult r1 = fan(x, uv, 0.0, 2, 12, 12, CE_REG_VALUE);
  double s = 0.0;
  for (double v : r1.second)
    s += v;
  EXPECT_NEAR(s, 0.0, 1e-13);
  const FanResult r2 = fan(x, uv, 0.0, 2, 12, 12, CE_REG_TAYLOR);
  const CeCurrent &ce = *ce_current();
  double sum_first = 0.0, lin[3] = {};
  for (int k = 0; k < 4; k++) {
    sum_first += r2.per_node[k];
    for (int a = 0; a < 3; a++)
      lin[a] += r2.second[k] * ce.xyz[k][a];
  }
  EXPECT_NEAR(sum_first, 0.0, 1e-13);
  for (double v : lin)
    EXPECT_NEAR(v, 0.0, 1e-13);
}

TEST_F(CeFan, IllegalModeIsACountedError)
{
  const double uv[2] = {0.5, 0.5};
  const double n[8] = {1, 0, 0, 0, 0, 0, 0, 0};
  double first[8] = {5}, second[8] = {5};
  const int mode = 4, nodes = 3, ld = 8, count = 1;
  const int before = error_count();
  const std::string text =
      captured([&] { regularize_shapes(uv, &mode, &nodes, &ld, &count, uv, n, first, second); });
  EXPECT_EQ(error_count(), before + 1);
  EXPECT_NE(text.find("regularize_shapes: Illegal regop"), std::string::npos);
  EXPECT_EQ(first[0], 5.0);
}

TEST_F(CeFan, UnknownCodeFallsBackToThePlainRule)
{
  ASSERT_TRUE(make_element(1, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
  const double uv[2] = {0.2, 0.2}, x[3] = {0.2, 0.2, 0.0};
  double a[8] = {}, b[8] = {};
  const int code = 7, o = 6, values = 1, mode = 0;
  const double d = 0.0;
  const std::string text = captured([&] {
    integrate_in_triangles(x, uv, &d, &code, &o, &o, a, b, unit_integrand, &values, &mode);
  });
  EXPECT_NE(text.find(" Unknown qtype 7 in integrate_in_triangles \n"), std::string::npos);
  EXPECT_NEAR(a[0] + a[1] + a[2], 0.5, 1e-14);
}

TEST_F(CeFan, StoredEdgesGiveTheBitsOfAFreshThread)
{
  // A thread keeps the fan edges of the current element for the next calls. The same calls one
  // after the other on this thread, and each on a fresh thread (which starts with nothing
  // stored), must give the same bits: field points lifted from one apex by different heights
  // meet the same edges again (the plain rule does not depend on the distance, the tabulated one
  // does, with as many points), the modes must not share their arrays, and an element with the
  // same number but one node moved must not reuse the edges of the first.
  const Points a = elements()[3].xyz;
  Points moved = a;
  moved[5][2] += 1e-3;
  struct Call {
    double uv[2], lift;
    int code, order1, order2, mode;
  };
  const std::vector<Call> calls = {
      {{1, 1}, 0.3, 2, 8, 8, CE_REG_NONE},     {{1, 1}, 0.5, 2, 8, 8, CE_REG_NONE},
      {{1, 1}, 0.5, 2, 8, 8, CE_REG_VALUE},    {{1, 1}, 0.0, 2, 8, 8, CE_REG_TAYLOR},
      {{1, 1}, 0.0, 2, 8, 8, CE_REG_VALUE},    {{0, -1}, 0.2, -2, 12, 12, CE_REG_NONE},
      {{0, -1}, 0.4, -2, 12, 12, CE_REG_NONE}, {{1, 1}, 0.0, 12, 6, 7, CE_REG_VALUE},
      {{1, 1}, 0.0, 12, 6, 7, CE_REG_VALUE},   {{1, 1}, 0.05, 10, 14, 2, CE_REG_NONE},
      {{1, 1}, 0.6, 10, 14, 2, CE_REG_NONE},
  };
  const int values = 9;
  auto run = [&](const Call &c, std::vector<double> &u, std::vector<double> &p) {
    double x[3];
    ce_uv_to_xyz(c.uv, x);
    x[2] += c.lift;
    u.assign(values * CE_MAX_NODES, 0.0);
    p.assign(values * CE_MAX_NODES, 0.0);
    integrate_in_triangles(x, c.uv, &c.lift, &c.code, &c.order1, &c.order2, u.data(), p.data(),
                           accumulate_uik_and_pik, &values, &c.mode);
  };
  for (const Points *element : std::vector<const Points *>{&a, &moved, &a}) {
    ASSERT_TRUE(make_element(4, *element));
    for (size_t i = 0; i < calls.size(); i++) {
      std::vector<double> u, p, fresh_u, fresh_p;
      run(calls[i], u, p);
      tul_stop_workers(); // a fresh worker, with empty caches
      tul_run_workers(
          1, [&](int) { run(calls[i], fresh_u, fresh_p); }, [] {});
      EXPECT_EQ(std::memcmp(u.data(), fresh_u.data(), u.size() * sizeof(double)), 0)
          << "call " << i;
      EXPECT_EQ(std::memcmp(p.data(), fresh_p.data(), p.size() * sizeof(double)), 0)
          << "call " << i;
    }
  }
}

} // namespace
