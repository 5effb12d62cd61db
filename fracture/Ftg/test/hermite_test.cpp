/*
 * Builds crack-length histories (a, K) in memory, hands them to the Hermite curve and the
 * arc-length spline, and checks the results against closed forms or hand-computed values. The
 * curve tests go through one helper that sets the process's tangent rule, initialises a curve and
 * puts the rule back, then query it in both directions. The spline tests wrap a history in a
 * record that points into it, and compare an allocation counter before and after to show that
 * everything was released.
 */
#include "Ftg/hermite.h"

#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Lets unique_ptr release the record through HermiteFree, also when a failed ASSERT leaves the
// test early.
struct CurveFree {
  void operator()(HermiteDataRec *h) const
  {
    HermiteFree(h);
  }
};
using Curve = std::unique_ptr<HermiteDataRec, CurveFree>;

// Parallel arrays: K[i] belongs to a[i], and the helpers pass only the size of a, so both must
// have equal length. The origin is not stored; the curve and spline supply it themselves.
struct History {
  std::vector<double> a, K;
};

Curve
curve(const History &h, int rule = HERMITE_MONOTONE)
{
  // HermiteSetTangents returns the previous rule. It is restored before the curve is used, so a
  // test asking for chords neither affects later tests nor looks up under that setting.
  const int old = HermiteSetTangents(rule);
  Curve c(HermiteInit(int(h.a.size()), h.a.data(), h.K.data()));
  HermiteSetTangents(old);
  return c;
}

// K = 100 sqrt(pi a) at 50 points spaced evenly from 1 to 10.
History
sqrt_history()
{
  History h;
  for (int i = 0; i < 50; i++) {
    const double a = 1 + 9.0 * i / 49;
    h.a.push_back(a);
    h.K.push_back(100 * std::sqrt(kPi * a));
  }
  return h;
}

double
find_y(HermiteData c, double x)
{
  // The value -7 cannot be mistaken for a real K here. EXPECT records a failure but carries on, so
  // the caller still gets a number.
  double y = -7;
  EXPECT_EQ(HermiteFindY(c, x, &y), 0) << x;
  return y;
}

TEST(Hermite, LookupsAlongTheHistory)
{
  const History hs[] = {sqrt_history(), {{1, 2, 3}, {1, 10, 20}}, {{2.5}, {4.0}}};
  for (int rule : {HERMITE_MONOTONE, HERMITE_CHORDS}) {
    for (const History &h : hs) {
      SCOPED_TRACE(testing::Message() << "rule " << rule << ", " << h.a.size() << " points");
      Curve c = curve(h, rule);
      ASSERT_TRUE(c);
      // One segment per point, not one fewer, because the first segment runs from the origin to
      // the first point.
      EXPECT_EQ(c->num_segs, int(h.a.size()));
      EXPECT_EQ(HermitePlot(c.get()), c->num_segs);
      EXPECT_EQ(find_y(c.get(), 0), 0.0);
      // Every history point is reproduced, in either direction of the lookups.
      for (size_t i = 0; i < h.a.size(); i++)
        EXPECT_NEAR(find_y(c.get(), h.a[i]), h.K[i], 1e-9 * h.K[i]);
      // The decrement sits in the condition because size_t cannot go below zero.
      for (size_t i = h.a.size(); i-- > 0;)
        EXPECT_NEAR(find_y(c.get(), h.a[i]), h.K[i], 1e-9 * h.K[i]);
      double y = -7;
      // Just outside either end the lookup must fail rather than extrapolate, and must leave y
      // untouched.
      EXPECT_EQ(HermiteFindY(c.get(), h.a.back() * (1 + 1e-9), &y), -1);
      EXPECT_EQ(HermiteFindY(c.get(), -1e-12, &y), -1);
      EXPECT_EQ(y, -7.0);
      // Looking K up again gives the crack length back.
      double x = -7;
      const size_t mid = h.a.size() / 2;
      ASSERT_EQ(HermiteFindX(c.get(), h.K[mid], &x), 0);
      EXPECT_NEAR(x, h.a[mid], 1e-9 * h.a[mid]);
      EXPECT_EQ(HermiteFindX(c.get(), h.K.back() * 1.01, &x), -1);
    }
  }
  EXPECT_EQ(HermiteInit(0, nullptr, nullptr), nullptr);
}

TEST(Hermite, OnePointRisesLikeTheRootOfA)
{
  Curve c = curve({{4.0}, {10.0}});
  // With one point the curve is expected to be K = 10 sqrt(a / 4), so a = 1 gives 5.
  for (double a : {0.01, 0.5, 1.0, 3.0})
    EXPECT_NEAR(find_y(c.get(), a), 10 * std::sqrt(a / 4), 1e-9) << a;
}

TEST(Hermite, SqrtHistoryStaysCloseAndMonotone)
{
  const History h = sqrt_history();
  Curve c = curve(h);
  double worst = 0;
  double prev = -1;
  size_t next = 0;
  for (int i = 1; i <= 10000; i++) {
    // Steps run from 0.001 to exactly 10, the last history point, so each lookup stays in range.
    const double a = 10.0 * i / 10000;
    const double K = find_y(c.get(), a);
    worst = std::max(worst, std::fabs(K / (100 * std::sqrt(kPi * a)) - 1));
    EXPECT_GE(K, prev) << a;
    prev = K;
    // Moves next to the first history point at or beyond a. K may not exceed the K of that point,
    // which catches an overshoot that the comparison with prev alone would miss.
    while (next < h.a.size() && h.a[next] < a)
      next++;
    if (next < h.a.size()) {
      EXPECT_LE(K, h.K[next] * (1 + 1e-12)) << a;
    }
  }
  EXPECT_LT(worst, 0.002);

  // The averaged chords overshoot beside the first history point, where the long chord from
  // the origin weighs on the tangent: 3.4 % at 1.10, 3.6 % at 1.12, above the next point.
  Curve chords = curve(h, HERMITE_CHORDS);
  EXPECT_NEAR(find_y(chords.get(), 1.10) / (100 * std::sqrt(kPi * 1.10)) - 1, 0.0336, 0.0005);
  double over = 0, top = 0;
  for (int i = 0; i <= 1000; i++) {
    // Scans only between the first two points, a = 1 to about 1.184, where the overshoot lies.
    const double a = h.a[0] + (h.a[1] - h.a[0]) * i / 1000;
    const double K = find_y(chords.get(), a);
    over = std::max(over, K / (100 * std::sqrt(kPi * a)) - 1);
    top = std::max(top, K);
  }
  EXPECT_NEAR(over, 0.0359, 0.0005);
  EXPECT_GT(top, h.K[1] * 1.01);
}

TEST(Hermite, FindXTakesTheFirstSegmentThatReachesTheValue)
{
  // The chord tangents make the segment from the origin wave below K = 1; it never reaches
  // 15, so the answer lies between the points at 2 and 3 under either rule.
  const History h{{1, 2, 3}, {1, 10, 20}};
  for (int rule : {HERMITE_MONOTONE, HERMITE_CHORDS}) {
    Curve c = curve(h, rule);
    double x = 0;
    ASSERT_EQ(HermiteFindX(c.get(), 15, &x), 0) << rule;
    EXPECT_GT(x, 2.0) << rule;
    EXPECT_LT(x, 3.0) << rule;
    EXPECT_NEAR(find_y(c.get(), x), 15, 1e-9) << rule;
  }
  // Monotone data: K up, crack length up.
  for (const History &m : {sqrt_history(), h}) {
    Curve c = curve(m);
    // Starting below zero lets the first answer, for K = 0, be a crack length of 0.
    double prev = -1;
    for (int i = 0; i <= 400; i++) {
      const double y = m.K.back() * i / 400;
      double x = -1;
      ASSERT_EQ(HermiteFindX(c.get(), y, &x), 0) << y;
      EXPECT_GE(x, prev) << y;
      prev = x;
    }
  }
  // Through a peak the smallest crack length comes first.
  Curve peak = curve({{1, 2, 3}, {5, 9, 4}});
  double x = 0;
  ASSERT_EQ(HermiteFindX(peak.get(), 6, &x), 0);
  EXPECT_GT(x, 1.0);
  EXPECT_LT(x, 2.0);
  EXPECT_EQ(peak->cur_seg_y, 1);
}

TEST(Hermite, EvaluateCubicAndDerivative)
{
  // Coefficients are in ascending powers: 1 + 2x + 3x^2 + 4x^3. At 0.5 the value is 3.25 and the
  // derivative 2 + 6x + 12x^2 is 8.
  const HermiteCoef c{1, 2, 3, 4};
  double v, d;
  HermiteEvaluate(&c, 0.5, &v);
  HermiteDerivEvaluate(&c, 0.5, &d);
  EXPECT_DOUBLE_EQ(v, 1 + 1 + 0.75 + 0.5);
  EXPECT_DOUBLE_EQ(d, 2 + 3 + 3);
}

// ---- arc-length spline --------------------------------------------------------------------

FtgKvsADataRec
kvsa(History &h)
{
  // The record borrows the vectors' storage, so the History must outlive it and not be resized
  // meanwhile. The braces zero any field not set below.
  FtgKvsADataRec r{};
  r.num_pts = int(h.a.size());
  r.a = h.a.data();
  r.K = h.K.data();
  return r;
}

TEST(HermiteSpline, PassesThroughItsNodes)
{
  History h = sqrt_history();
  FtgKvsADataRec r = kvsa(h);
  const unsigned base = get_alloc_cnt();
  double total = 0;
  SplineData sp = SplineInterpInit(&r, &total);
  ASSERT_NE(sp, nullptr);
  EXPECT_EQ(sp->num_segs, 50);
  EXPECT_EQ(sp->linear_flg, 0);
  double s = 0, K, a;
  ASSERT_EQ(SplineInterp(sp, 0, &r, &K, &a), 1);
  EXPECT_EQ(a, 0.0);
  EXPECT_EQ(K, 0.0);
  for (int j = 0; j < sp->num_segs; j++) {
    // The running sum of segment lengths is the arc length at node j, since segment j ends there.
    s += sp->seg_lengths[j];
    ASSERT_EQ(SplineInterp(sp, s, &r, &K, &a), 1);
    EXPECT_NEAR(a, h.a[size_t(j)], 1e-9);
    EXPECT_NEAR(K, h.K[size_t(j)], 1e-9);
  }
  EXPECT_NEAR(s, total, 1e-9);
  // A lookup behind the last one starts the segment search again.
  ASSERT_EQ(SplineInterp(sp, sp->seg_lengths[0], &r, &K, &a), 1);
  EXPECT_NEAR(a, 1.0, 1e-9);
  EXPECT_EQ(SplineInterp(sp, total * 1.001, &r, &K, &a), 0);
  SplineFree(sp);
  EXPECT_EQ(get_alloc_cnt(), base);

  // A sharp turn makes a polyline after the first segment.
  History turn{{1, 2, 1.5}, {1, 1, 3}};
  FtgKvsADataRec t = kvsa(turn);
  sp = SplineInterpInit(&t, &total);
  ASSERT_NE(sp, nullptr);
  EXPECT_EQ(sp->linear_flg, 1);
  // Halfway along the straight piece from (1, 1) to (2, 1) must be (1.5, 1).
  ASSERT_EQ(SplineInterp(sp, sp->seg_lengths[0] + 0.5 * sp->seg_lengths[1], &t, &K, &a), 1);
  EXPECT_NEAR(a, 1.5, 1e-12);
  EXPECT_NEAR(K, 1.0, 1e-12);
  SplineFree(sp);

  // Two identical points leave a segment of zero length, for which no spline can be built.
  History dup{{1, 1}, {2, 2}};
  FtgKvsADataRec d = kvsa(dup);
  testing::internal::CaptureStdout();
  EXPECT_EQ(SplineInterpInit(&d, &total), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "SplineInterpInit : Singular Spline system\n");
}

TEST(HermiteSpline, SearchesByCrackLengthAndByK)
{
  History h = sqrt_history();
  FtgKvsADataRec r = kvsa(h);
  const unsigned base = get_alloc_cnt();
  for (double target : {0.5, 1.0, 3.3, 9.9}) {
    double a = 0, K = 0, s = 0;
    const int it = FtgFindDK(target, &r, &a, &K, &s);
    ASSERT_GT(it, 0) << target;
    EXPECT_NEAR(a, target, 1e-6) << target;
    // At 0.5 the lookup falls between the origin and the first point, where the spline need not
    // follow the square root, so only a is checked there.
    if (target >= 1) {
      EXPECT_NEAR(K, 100 * std::sqrt(kPi * target), 0.01 * K) << target;
    }
  }
  for (double R : {0.0, 0.5}) {
    // The K that FtgFindA matches is the history's K divided by 1 - R. At a = 4 the history holds
    // about 354.5, so the targets are 354.5 for R = 0 and 709 for R = 0.5, and both must lead back
    // to a = 4.
    const double rK = 100 * std::sqrt(kPi * 4.0) / (1 - R);
    double a = 0, K = 0, s = 0;
    ASSERT_GT(FtgFindA(rK, &r, R, &a, &K, &s), 0) << R;
    EXPECT_NEAR(K, rK, 1e-6) << R;
    EXPECT_NEAR(a, 4.0, 0.01) << R;
  }
  double a = -7, K, s;
  // Both searches must return 0 and leave a alone: 11 lies past the last point at 10, and R = 1
  // makes 1 - R zero.
  EXPECT_EQ(FtgFindDK(11.0, &r, &a, &K, &s), 0);
  EXPECT_EQ(FtgFindA(1.0, &r, 1.0, &a, &K, &s), 0);
  EXPECT_EQ(a, -7.0);
  // The count covers the failed searches as well as the successful ones.
  EXPECT_EQ(get_alloc_cnt(), base);
}

} // namespace
