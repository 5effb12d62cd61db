// Rule selection by the ratio distance / element size, and the entries' position codes.
#include "element/ce_dispatch.h"

#include "kernel_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

struct Rule {
  int table, code, order1, order2;
};

Rule
last_rule()
{
  Rule r{};
  ce_last_rule(&r.table, &r.code, &r.order1, &r.order2);
  return r;
}

class CeDispatch : public ::testing::Test {
protected:
  void SetUp() override
  {
    kernel_setup(2.0);
    ASSERT_TRUE(make_element(2, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}));
  }
  Rule up(const double x[3], int *position = nullptr)
  {
    const double approach[3] = {0, 0, 1};
    const int tent = 1, include = 1, mode = 0, second = 0;
    double u[36], p[36];
    int pos = 0;
    captured([&] { pos = ce_piks_with_tent(x, approach, &tent, &include, &mode, &second, u, p); });
    if (position)
      *position = pos;
    return last_rule();
  }
  Rule ds(const double x[3], int *position = nullptr)
  {
    const double approach[3] = {0, 0, 1};
    double d[108], s[108];
    int pos = 0;
    captured([&] { pos = ce_sijks(x, approach, d, s); });
    if (position)
      *position = pos;
    return last_rule();
  }
};

TEST_F(CeDispatch, RuleFollowsTheTableByDistanceRatio)
{
  struct Case {
    double height; // above the square's centre; the element size is 1
    Rule up, ds;
  };
  const Case cases[] = {
      {5.0, {12, 1, 6, 6}, {11, 1, 4, 0}},      {2.0, {12, 1, 6, 6}, {11, 1, 6, 0}},
      {1.5, {12, 1, 8, 8}, {11, 1, 8, 0}},      {0.7, {12, 2, 8, 8}, {11, 10, 14, 2}},
      {0.3, {12, 2, 12, 12}, {11, 10, 14, 2}},  {0.2, {12, 2, 24, 24}, {11, 10, 14, 2}},
      {0.1, {12, -2, 48, 48}, {11, 10, 14, 2}},
  };
  for (const Case &c : cases) {
    const double x[3] = {0.5, 0.5, c.height};
    int position = -1;
    const Rule u = up(x, &position);
    EXPECT_EQ(position, 2) << c.height;
    EXPECT_EQ(u.table, c.up.table) << c.height;
    EXPECT_EQ(u.code, c.up.code) << c.height;
    EXPECT_EQ(u.order1, c.up.order1) << c.height;
    EXPECT_EQ(u.order2, c.up.order2) << c.height;
    const Rule d = ds(x);
    EXPECT_EQ(d.table, c.ds.table) << c.height;
    EXPECT_EQ(d.code, c.ds.code) << c.height;
    EXPECT_EQ(d.order1, c.ds.order1) << c.height;
    EXPECT_EQ(d.order2, c.ds.order2) << c.height;
  }
  EXPECT_EQ(ce_geometry()->far.count, 64); // the far set follows the last far rule (order 8)
}

TEST_F(CeDispatch, PointOnTheElementUsesTheOnTablesAndTheTents)
{
  for (const double *x : {(const double[3]){0, 0, 0}, (const double[3]){0.4, 0.7, 0}}) {
    int position = -1;
    const Rule u = up(x, &position);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(u.table, 4);
    EXPECT_EQ(u.code, 12);
    EXPECT_EQ(u.order1, 6);
    EXPECT_EQ(u.order2, 7);
  }
  const double inside[3] = {0.4, 0.7, 0};
  int position = -1;
  const Rule d = ds(inside, &position);
  EXPECT_EQ(position, 0);
  EXPECT_EQ(d.table, 3);
  EXPECT_EQ(d.code, 2);
  EXPECT_EQ(d.order1, 8);
  // The tents left the element current.
  EXPECT_EQ(ce_current()->type, 2);
  EXPECT_EQ(ce_current()->xyz[2][1], 1.0);
}

TEST_F(CeDispatch, AdjacentRulesAgreeAcrossAThreshold)
{
  // Just above and below ratio 1 (far order 8 against the 8 by 8 fan), U and P agree.
  auto integrals = [&](double h) {
    const double x[3] = {0.3, 0.6, h}, approach[3] = {0, 0, 1};
    const int tent = 0, include = 0, mode = 0, second = 0;
    std::vector<double> r(72);
    captured([&] {
      ce_piks_with_tent(x, approach, &tent, &include, &mode, &second, r.data(), r.data() + 36);
    });
    return r;
  };
  const auto above = integrals(1.0 + 1e-9), below = integrals(1.0 - 1e-9);
  double norm = 0.0;
  for (double v : above)
    norm = std::fmax(norm, std::fabs(v));
  for (int i = 0; i < 72; i++)
    EXPECT_NEAR(above[i], below[i], 1e-5 * norm) << i;
}

// Curved quadratic elements: on both sides of the switch from the fan to the far set (ratio
// 1 of the distance to the element size), the integrals of U and P and of D and S agree to
// the rules' accuracy, so the far set integrates over the element's own curved surface.
TEST(CeDispatchCurved, FarAndNearAgreeAtTheSwitch)
{
  kernel_setup(2.0);
  const Points t6 = {{0, 0, 0},      {1, 0, 0},        {0, 1, 0},
                     {0.5, 0, 0.12}, {0.5, 0.5, 0.18}, {0, 0.5, 0.12}};
  const Points q8 = {{-1, -1, 0.3}, {1, -1, 0.3}, {1, 1, 0.3},  {-1, 1, 0.3},
                     {0, -1, 0.05}, {1, 0, 0.3},  {0, 1, 0.05}, {-1, 0, 0.3}};
  struct Case {
    int kind;
    const Points *xyz;
    double foot[3];
  };
  const Case cases[] = {{3, &t6, {0.3, 0.3, 0.0}}, {4, &q8, {0.2, -0.1, 0.0}}};
  for (const Case &c : cases) {
    ASSERT_TRUE(make_element(c.kind, *c.xyz));
    const double size = ce_geometry()->largest_edge;
    // Along the vertical through the foot point, the height where the projection's distance
    // equals the element size.
    auto distance_at = [&](double h) {
      const double x[3] = {c.foot[0], c.foot[1], h};
      double point[3], uv[2], d = 0.0;
      int position = 0, edge = 0;
      captured([&] { ce_project_to_bounded_element(x, point, uv, &d, &position, &edge); });
      return d;
    };
    double lo = 0.0, hi = 4.0 * size;
    for (int i = 0; i < 200 && hi - lo > 1e-13; i++) {
      const double mid = 0.5 * (lo + hi);
      (distance_at(mid) < size ? lo : hi) = mid;
    }
    auto integrals = [&](double h, std::vector<double> &up, std::vector<double> &ds, Rule &r) {
      const double x[3] = {c.foot[0], c.foot[1], h}, approach[3] = {0, 0, 1};
      const int off = 0;
      up.assign(144, 0.0);
      ds.assign(432, 0.0);
      captured([&] {
        ce_piks_with_tent(x, approach, &off, &off, &off, &off, up.data(), up.data() + 72);
        r = last_rule();
        ce_sijks(x, approach, ds.data(), ds.data() + 216);
      });
    };
    std::vector<double> up_far, ds_far, up_near, ds_near;
    Rule far{}, near{};
    integrals(hi + 1e-9, up_far, ds_far, far);
    integrals(lo - 1e-9, up_near, ds_near, near);
    EXPECT_EQ(far.code, 1) << c.kind;
    EXPECT_NE(near.code, 1) << c.kind;
    for (const auto &[a, b] : {std::pair{&up_far, &up_near}, std::pair{&ds_far, &ds_near}}) {
      double norm = 0.0;
      for (double v : *a)
        norm = std::fmax(norm, std::fabs(v));
      ASSERT_GT(norm, 0.0);
      for (size_t i = 0; i < a->size(); i++)
        EXPECT_NEAR((*a)[i], (*b)[i], 2e-4 * norm) << "kind " << c.kind << " entry " << i;
    }
  }
}

} // namespace
