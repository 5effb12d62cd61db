// Gauss, triangle, tensor-product and right-triangle rules against exact integrals.
#include "element/ce_quadrature.h"

#include "base/tul_error.h"
#include "element/fitted_rules.h"
#include "element/itab.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Checks one-dimensional, triangle, square and right-triangle integration rules by summing weights
// times function values and comparing the sums with closed-form integrals. Most tests run up to
// the highest degree a rule must reach, and some also show that it fails beyond it. The
// right-triangle tests first store height and sides with pqt_set_triangle where the builder
// depends on them, and tests that look up rule tables call itab_define themselves, so none relies
// on another having run. Capture sends the library's messages to a temporary file for its
// lifetime, so that expected errors can be read back instead of printed.
class Capture {
public:
  Capture() : file_(std::tmpfile())
  {
    tul_set_output(file_);
  }
  ~Capture()
  {
    // The library must let go of the stream before it is closed, or a later message would be
    // written to a closed file.
    tul_set_output(nullptr);
    std::fclose(file_);
  }
  std::string text()
  {
    // Pending output has to reach the file before the position moves back to the start for
    // reading.
    std::fflush(file_);
    std::string s;
    std::rewind(file_);
    char buf[512];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, file_)) > 0)
      s.append(buf, n);
    return s;
  }

private:
  std::FILE *file_;
};

// The orders that gauss is expected to accept. The list has gaps: 7, 9 and 49 are used below as
// orders that must be refused.
const int gauss_orders[] = {1, 2, 3, 4, 5, 6, 8, 10, 12, 24, 48};

/// Legendre polynomial P_n(x) by its recurrence.
double
legendre(int n, double x)
{
  double p0 = 1, p1 = x;
  if (n == 0)
    return 1;
  // For n = 1 the loop does not run and x is returned. For n = 2 and x = 0.5 the single step gives
  // (3 * 0.5 * 0.5 - 1 * 1) / 2 = -0.125.
  for (int k = 2; k <= n; ++k) {
    const double p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
    p0 = p1;
    p1 = p2;
  }
  return p1;
}

TEST(CeQuadrature, GaussRulesAreExactToDegree2nMinus1AndNoFurther)
{
  for (int n : gauss_orders) {
    SCOPED_TRACE(n);
    double x[PQT_MAX_1D], w[PQT_MAX_1D];
    ASSERT_EQ(gauss(&n, x, w), 1);
    // The nodes must come in ascending order and be distinct; the strict comparison also rejects a
    // repeated node.
    for (int i = 1; i < n; ++i)
      EXPECT_LT(x[i - 1], x[i]);
    for (int m = 0; m <= 2 * n - 1; ++m) {
      // The powers and the sum are taken in long double, so that rounding in the test itself stays
      // well below the tolerance of 2e-15, even with 48 terms.
      long double s = 0;
      for (int i = 0; i < n; ++i)
        s += w[i] * std::pow((long double)x[i], m);
      // Odd powers cancel over [-1, 1]. For n = 3 the highest even power tested is x^4, with the
      // integral 2 / 5.
      const double want = m % 2 ? 0.0 : 2.0 / (m + 1);
      EXPECT_NEAR((double)s, want, 2e-15) << "x^" << m;
    }
    // P_n^2 has degree 2n and vanishes at every node, while its integral is 2 / (2n + 1).
    double s = 0;
    // Gauss weights are positive, so the squared terms cannot cancel each other: a sum this small
    // means that each node lies on a root of P_n.
    for (int i = 0; i < n; ++i)
      s += w[i] * legendre(n, x[i]) * legendre(n, x[i]);
    EXPECT_LT(s, 1e-20);
  }
}

TEST(CeQuadrature, UnsupportedGaussOrdersAreCountedErrors)
{
  // Capture has to exist before the first refused request, since each of them writes a message.
  Capture cap;
  int before, after;
  get_error_count(&before);
  for (int n : {7, 0, -3, 9, 49}) {
    double x[64], w[64];
    // Marker values show that a refused request leaves the first entries of the caller's arrays as
    // they were.
    x[0] = w[0] = 123.0;
    EXPECT_EQ(gauss(&n, x, w), 0) << n;
    EXPECT_EQ(x[0], 123.0);
    EXPECT_EQ(w[0], 123.0);
  }
  get_error_count(&after);
  EXPECT_EQ(after - before, 5);
  // The 36 characters reach exactly to the 7, so only the message for the first refused order is
  // compared.
  EXPECT_EQ(cap.text().substr(0, 36), " ERROR:  Unsupported Gauss Request 7");
}

double
factorial(int n)
{
  double f = 1;
  for (int i = 2; i <= n; ++i)
    f *= i;
  return f;
}

/// Largest error over the monomials L1^i L2^j L3^k of total degree exactly deg (mean values
/// over the triangle: 2 i! j! k! / (i + j + k + 2)!).
double
triangle_error(const double *p, const double *w, int count, int deg)
{
  double worst = 0;
  for (int i = 0; i <= deg; ++i)
    for (int j = 0; i + j <= deg; ++j) {
      const int k = deg - i - j;
      double s = 0;
      // Points are stored as three area coordinates in a row. At a vertex a coordinate is 0, and
      // the sum relies on std::pow(0, 0) being 1 for an absent factor.
      for (int q = 0; q < count; ++q)
        s += w[q] * std::pow(p[3 * q], i) * std::pow(p[3 * q + 1], j) * std::pow(p[3 * q + 2], k);
      const double want = 2 * factorial(i) * factorial(j) * factorial(k) / factorial(deg + 2);
      worst = std::max(worst, std::fabs(s - want) / want);
    }
  return worst;
}

TEST(CeQuadrature, TriangleRulesAreExactToTheirDegree)
{
  // The rule number is a code, not a point count: 3 and 4 both give seven points but reach degrees
  // 3 and 5, while 5, 0 and 12 all give twelve points of degree 6. The arrays below are sized for
  // those twelve.
  struct Case {
    int rule, count, degree;
  } cases[] = {{1, 1, 1}, {2, 3, 2},  {3, 7, 3},  {4, 7, 5},
               {6, 4, 3}, {5, 12, 6}, {0, 12, 6}, {12, 12, 6}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.rule);
    double p[3 * 12], w[12];
    int count = 0;
    triangular_gauss_points(&c.rule, p, w, &count);
    ASSERT_EQ(count, c.count);
    for (int q = 0; q < count; ++q)
      EXPECT_NEAR(p[3 * q] + p[3 * q + 1] + p[3 * q + 2], 1.0, 1e-15);
    for (int d = 0; d <= c.degree; ++d)
      EXPECT_LT(triangle_error(p, w, count, d), 1e-14) << "degree " << d;
    // The lower bound makes the listed degree the true limit: at least one monomial of the next
    // degree must be visibly wrong.
    EXPECT_GT(triangle_error(p, w, count, c.degree + 1), 1e-4);
  }
}

TEST(CeQuadrature, SevenPointRuleHasTheVerticesAndFourPointRuleANegativeCentroid)
{
  double p[36], w[12];
  int count;
  const int three = 3, six = 6;
  triangular_gauss_points(&three, p, w, &count);
  int vertices = 0;
  // A coordinate of exactly 1.0 identifies a vertex, so the stored coordinates must be exact
  // there. The three vertices together carry 0.15 of the total weight.
  for (int q = 0; q < count; ++q)
    if (std::max({p[3 * q], p[3 * q + 1], p[3 * q + 2]}) == 1.0) {
      ++vertices;
      EXPECT_EQ(w[q], 0.05);
    }
  EXPECT_EQ(vertices, 3);
  triangular_gauss_points(&six, p, w, &count);
  ASSERT_EQ(count, 4);
  // The centroid comes first in this rule. As the weights sum to 1, its -0.5625 leaves 1.5625 for
  // the other three points.
  EXPECT_EQ(w[0], -0.5625);
  EXPECT_NEAR(p[0], 1.0 / 3, 1e-16);
}

TEST(CeQuadrature, TensorProductIsExactPerDirectionAndHonoursTheStride)
{
  for (int n : {1, 2, 3, 5, 8}) {
    const int stride = 3;
    // With a stride of 3 the rule may fill only the first two slots of each point; the third keeps
    // -7 and is checked afterwards.
    std::vector<double> pts(stride * n * n, -7.0), w(n * n);
    ASSERT_EQ(gauss_quadri(&n, pts.data(), w.data(), &stride), 1);
    double gx[PQT_MAX_1D], gw[PQT_MAX_1D];
    gauss(&n, gx, gw);
    // i outer, j inner.
    if (n > 1) {
      // Point 1 is (gx[0], gx[1]): the second coordinate changes first. A single-point rule has no
      // point 1, hence the condition.
      EXPECT_EQ(pts[stride * 1 + 0], gx[0]);
      EXPECT_EQ(pts[stride * 1 + 1], gx[1]);
    }
    for (int p = 0; p < n * n; ++p)
      EXPECT_EQ(pts[stride * p + 2], -7.0);
    for (int a = 0; a <= 2 * n - 1; ++a)
      for (int b = 0; b <= 2 * n - 1; ++b) {
        double s = 0;
        for (int p = 0; p < n * n; ++p)
          s += w[p] * std::pow(pts[stride * p], a) * std::pow(pts[stride * p + 1], b);
        // The integral over the square is the product of the two one-dimensional ones: for a = 2
        // and b = 0 it is 2/3 * 2 = 4/3.
        const double want = (a % 2 ? 0 : 2.0 / (a + 1)) * (b % 2 ? 0 : 2.0 / (b + 1));
        EXPECT_NEAR(s, want, 1e-14) << n << " " << a << " " << b;
      }
  }
  Capture cap;
  const int seven = 7, two = 2;
  double pts[200], w[100];
  EXPECT_EQ(gauss_quadri(&seven, pts, w, &two), 0);
}

TEST(CeQuadrature, UnitIntervalRules)
{
  for (int n : gauss_orders) {
    double x[PQT_MAX_1D], w[PQT_MAX_1D];
    int count;
    ASSERT_EQ(getpg0q_unit(&n, x, w, &count), 1);
    ASSERT_EQ(count, n);
    for (int m = 0; m <= 2 * n - 1; ++m) {
      double s = 0;
      for (int i = 0; i < n; ++i)
        s += w[i] * std::pow(x[i], m);
      EXPECT_NEAR(s, 1.0 / (m + 1), 1e-15) << n << " x^" << m;
    }
    ASSERT_EQ(getpg0q_u(&n, x, w, &count), 1);
    // These weights contain the factor x, so the sum for x^m approximates the integral of x^(m+1),
    // which is 1 / (m + 2). The factor uses up one degree, and the loop therefore ends at 2n - 2
    // instead of 2n - 1.
    for (int m = 0; m <= 2 * n - 2; ++m) {
      double s = 0;
      for (int i = 0; i < n; ++i)
        s += w[i] * std::pow(x[i], m);
      EXPECT_NEAR(s, 1.0 / (m + 2), 1e-15) << n << " x x^" << m;
    }
  }
}

TEST(CeQuadrature, AngularRuleIntegratesTheInverseSquareExactly)
{
  for (double a : {0.05, 0.3, 1.0, 4.0})
    for (int n : {1, 4, 8}) {
      double x[PQT_MAX_1D], w[PQT_MAX_1D];
      int count;
      ASSERT_EQ(get_triangle_polar(&n, &a, x, w, &count), 1);
      double s = 0, len = 0;
      for (int i = 0; i < count; ++i) {
        EXPECT_GT(x[i], 0.0);
        EXPECT_LT(x[i], 1.0);
        s += w[i] / (a * a + x[i] * x[i]);
        len += w[i];
      }
      // The integral of 1 / (a^2 + x^2) over [0, 1] is atan(1 / a) / a. With x = a tan(t) the
      // integrand becomes constant in t, which is why even one point must give it exactly.
      EXPECT_NEAR(s * a / std::atan(1 / a), 1.0, 1e-14) << a << " " << n;
      // A constant is not integrated exactly by this rule, so the plain length is checked only for
      // eight points and ratios that are not small.
      if (n == 8 && a >= 0.3) {
        EXPECT_NEAR(len, 1.0, 1e-4) << a;
      }
    }
}

TEST(CeQuadrature, TableRulesDispatchOnTheirCode)
{
  itab_define();
  // A null gen stands for the plain Gauss rule on [0, 1] of the given order. Table 2 shows the
  // choice by ratio: 24 points at 0.01, 12 at 0.3 and 6 at 7.0.
  struct Case {
    int table;
    double ratio;
    int count;
    int (*gen)(const int *, const double *, int *, double *, double *, int *);
    int order;
  } cases[] = {
      {7, 0.02, 4, getpg0q_divr5, 4},   {8, 0.3, 4, getpgq_sdivr5, 4},
      {14, 0.001, 5, getpgq_sdivr7, 5}, {14, 3.0, 5, getpgq_sdivr7, 5},
      {6, 0.2, 5, nullptr, 5},          {9, 0.2, 4, nullptr, 4},
      {2, 0.3, 12, nullptr, 12},        {2, 7.0, 6, nullptr, 6},
      {2, 0.01, 24, nullptr, 24},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "table " << c.table << " ratio " << c.ratio);
    double x[PQT_MAX_1D], w[PQT_MAX_1D], rx[PQT_MAX_1D], rw[PQT_MAX_1D];
    // The flag starts at -5 so that a lookup which fails to set it is noticed; plain rules must
    // report 0, fitted ones the flag of their generator.
    int flag = -5, count = 0, rflag = 0, rcount = 0;
    ASSERT_EQ(getpgq_tab(&c.table, &c.ratio, &flag, x, w, &count), 1);
    ASSERT_EQ(count, c.count);
    if (c.gen)
      ASSERT_EQ(c.gen(&c.order, &c.ratio, &rflag, rx, rw, &rcount), 1);
    else
      ASSERT_EQ(getpg0q_unit(&c.order, rx, rw, &rcount), 1);
    ASSERT_EQ(rcount, count);
    EXPECT_EQ(flag, c.gen ? rflag : 0);
    for (int i = 0; i < count; ++i) {
      // Exact equality is intended: the lookup must hand over the generator's numbers unchanged.
      EXPECT_EQ(x[i], rx[i]);
      EXPECT_EQ(w[i], rw[i]);
    }
  }
  // Code -1: the angular rule at the ratio.
  int t = 19;
  const double neg = -1;
  const int code = -1, order = 8, zero = 0;
  itab_add_rule(&t, &neg, &code, &order, &zero);
  double x[PQT_MAX_1D], w[PQT_MAX_1D], rx[PQT_MAX_1D], rw[PQT_MAX_1D], ratio = 0.4;
  int flag, count, rcount;
  ASSERT_EQ(getpgq_tab(&t, &ratio, &flag, x, w, &count), 1);
  ASSERT_EQ(get_triangle_polar(&order, &ratio, rx, rw, &rcount), 1);
  ASSERT_EQ(count, 8);
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(x[i], rx[i]);
    EXPECT_EQ(w[i], rw[i]);
  }
  // A table without a rule gives nothing.
  Capture cap;
  int empty = 24;
  EXPECT_EQ(getpgq_tab(&empty, &ratio, &flag, x, w, &count), 0);
  // The count still holds 8 from the lookup before, so 0 shows that a failed lookup resets it.
  EXPECT_EQ(count, 0);
}

// ---- right-triangle rules ---------------------------------------------------------------------

/// sum of w xi^p eta^q over a right-triangle rule; exact value int_0^1 int_0^1 xi xi^p eta^q.
double
moment2(const double *pts, const double *w, int count, int p, int q)
{
  double s = 0;
  for (int k = 0; k < count; ++k)
    s += w[k] * std::pow(pts[2 * k], p) * std::pow(pts[2 * k + 1], q);
  return s;
}

TEST(CeQuadrature, PlainRightTriangleRule)
{
  std::vector<double> pts(2 * PQT_MAX_POINTS), w(PQT_MAX_POINTS);
  struct Case {
    int o1, o2;
  } cases[] = {{6, 8}, {6, 6}, {1, 1}, {8, 8}, {12, 12}, {24, 24}, {48, 48}, {4, 10}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.o1 << " x " << c.o2);
    int count = 0;
    ASSERT_EQ(pqt_conv_rule(&c.o1, &c.o2, w.data(), pts.data(), &count), 1);
    ASSERT_EQ(count, c.o1 * c.o2);
    // A constant over the unit right triangle: 1/2.
    EXPECT_NEAR(moment2(pts.data(), w.data(), count, 0, 0), 0.5, 1e-15);
    // The weight's own factor xi costs one degree in xi but none in eta, so the two limits differ.
    // The cap at 12 just bounds the work for high orders.
    for (int p = 0; p + 1 <= 2 * c.o1 - 1; ++p)
      for (int q = 0; q <= 2 * c.o2 - 1 && q < 12; ++q)
        EXPECT_NEAR(moment2(pts.data(), w.data(), count, p, q), 1.0 / ((p + 2) * (q + 1)), 1e-14)
            << p << " " << q;
    // xi outer.
    if (c.o2 > 1) {
      // The first two points share xi and differ in eta. With one eta point per xi this could not
      // be seen.
      EXPECT_EQ(pts[0], pts[2]);
      EXPECT_NE(pts[1], pts[3]);
    }
  }
  Capture cap;
  const int bad = 7, ok = 6;
  int count = 5;
  EXPECT_EQ(pqt_conv_rule(&ok, &bad, w.data(), pts.data(), &count), 0);
  EXPECT_EQ(count, 0);
}

TEST(CeQuadrature, RuleByRatioReportsItsChoice)
{
  itab_define();
  const double d = 0, a = 0.3, b = 1.0;
  // The triangle is stored in the rule builder and read by the calls that follow. Here A / B =
  // 0.3, the ratio that appears in the message, and the orders 8 and 8 there match the 64 points.
  pqt_set_triangle(&d, &a, &b);
  std::vector<double> pts(2 * PQT_MAX_POINTS), w(PQT_MAX_POINTS);
  int count;
  const int table = 5, unused = 0;
  Capture cap;
  ASSERT_EQ(pqt_AdivB_rule(&table, &unused, w.data(), pts.data(), &count), 1);
  EXPECT_EQ(cap.text(), " AdivB rule 0.300000 5 tab 0 8 8 \n");
  EXPECT_EQ(count, 64);
  EXPECT_NEAR(moment2(pts.data(), w.data(), count, 0, 0), 0.5, 1e-15);
}

TEST(CeQuadrature, IndependentRulesAreExactForTheirGaussOrders)
{
  itab_define();
  const double d = 0, a = 0.7, b = 1.3;
  pqt_set_triangle(&d, &a, &b);
  std::vector<double> pts(2 * PQT_MAX_POINTS), w(PQT_MAX_POINTS);
  int count;
  const int xi_table = 6, eta_table = 9; // Gauss 5 and Gauss 4 on [0, 1]
  ASSERT_EQ(pqt_AdivB_simple_utab_vtab(&xi_table, &eta_table, w.data(), pts.data(), &count), 1);
  ASSERT_EQ(count, 20);
  // Five points in xi reach degree 9 including the factor xi, and four in eta reach degree 7.
  for (int p = 0; p + 1 <= 9; ++p)
    for (int q = 0; q <= 7; ++q)
      EXPECT_NEAR(moment2(pts.data(), w.data(), count, p, q), 1.0 / ((p + 2) * (q + 1)), 1e-14);
}

/// int_0^1 int_0^1 xi / R^7 dxi deta on the right triangle of the rule builder, R the distance
/// of the field point (height d over the apex) from the point (xi, eta):
/// R^2 = d^2 + xi^2 (A^2 + B^2 eta^2). Reference by 1-D closed forms in xi and a composite
/// 48-point rule in eta on panels halving towards the foot (eta = 0).
double
ray_integral_reference(double d, double a, double b)
{
  const int n = 48;
  double gx[PQT_MAX_1D], gw[PQT_MAX_1D];
  gauss(&n, gx, gw);
  const int panels = 40;
  long double sum = 0;
  for (int p = 0; p < panels; ++p)
    for (int i = 0; i < n; ++i) {
      // Panel 0 is [0.5, 1], panel 1 is [0.25, 0.5], and the last one runs down to 0 so that no
      // gap remains at the foot. Its width of 2^-39 is far below A / B in the flattest case, about
      // 3e-6.
      const double hi = std::ldexp(1.0, -p), lo = p + 1 == panels ? 0.0 : hi / 2;
      const double eta = lo + (hi - lo) * (gx[i] + 1) / 2;
      const double l = std::sqrt(a * a + b * b * eta * eta);
      // The height d must be positive: at d = 0 the term rho^-5 below is infinite, as the integral
      // itself diverges.
      const double rho = d / l;
      // int_0^1 xi / (d^2 + xi^2 l^2)^(7/2) dxi = l^-7 (rho^-5 - (1 + rho^2)^(-5/2)) / 5
      const double inner =
          std::pow(l, -7) * (std::pow(rho, -5) - std::pow(1 + rho * rho, -2.5)) / 5;
      sum += gw[i] * (hi - lo) / 2 * inner;
    }
  return (double)sum;
}

TEST(CeQuadrature, ProductRulesIntegrateANearlySingularKernelOverTheTriangle)
{
  itab_define();
  std::vector<double> pts(2 * PQT_MAX_POINTS), w(PQT_MAX_POINTS);
  struct Case {
    double d, a, b;
  } cases[] = {{0.05, 0.4, 1.0},
               {0.01, 1.0, 0.5},
               {0.2, 0.3, 0.9},
               {0.002, 0.6, 0.6},
               // Flat triangles beside a close point (a point next to the front side of a
               // quarter-point element and its tent): the kernel peaks within a thousandth
               // of the base at the foot.
               {5e-4, 4e-5, 0.7},
               {1e-3, 0.02, 1.0},
               {0.01, 1e-6, 0.3}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "d " << c.d << " A " << c.a << " B " << c.b);
    // The triangle must be set before either rule is built, because both take d, A and B from the
    // stored state.
    pqt_set_triangle(&c.d, &c.a, &c.b);
    const double want = ray_integral_reference(c.d, c.a, c.b);
    // Code 10 as table 11 uses it (inner table 14, outer table 2), and code 8 with the
    // fitted x / r^7 rule of order 5 directly: the same rule.
    const int inner_table = 14, outer_table = 2, order = 5;
    int n10 = 0, n8 = 0;
    ASSERT_EQ(pqt_AdivB_utab_vtab(&inner_table, &outer_table, w.data(), pts.data(), &n10), 1);
    double got = 0;
    for (int k = 0; k < n10; ++k) {
      const double eta = pts[2 * k + 1], xi = pts[2 * k];
      const double r2 = c.d * c.d + xi * xi * (c.a * c.a + c.b * c.b * eta * eta);
      // The weights bring the factor xi, so only 1 / R^7 is evaluated here, as r2 to the power
      // 3.5.
      got += w[k] / std::pow(r2, 3.5);
    }
    EXPECT_NEAR(got / want, 1.0, 1e-5);
    std::vector<double> pts8(2 * PQT_MAX_POINTS), w8(PQT_MAX_POINTS);
    ASSERT_EQ(pqt_sdivr7_pqu_tabv(&order, &outer_table, w8.data(), pts8.data(), &n8), 1);
    ASSERT_EQ(n8, n10);
    for (int k = 0; k < n8; ++k) {
      EXPECT_EQ(w8[k], w[k]);
      EXPECT_EQ(pts8[2 * k], pts[2 * k]);
      EXPECT_EQ(pts8[2 * k + 1], pts[2 * k + 1]);
    }
  }
}

// On the element, a flat right triangle's kernel peaks at the foot with the width A / B: the
// plain rule on panels growing from the foot integrates the peak, which Gauss points along
// the whole base miss, and still integrates smooth functions.
TEST(CeQuadrature, GradedPlainRuleResolvesTheFootOfAFlatTriangle)
{
  const double d = 0, b = 1.0;
  std::vector<double> pts(2 * PQT_MAX_POINTS), w(PQT_MAX_POINTS);
  const int order1 = 8, order2 = 8;
  for (double a : {0.5, 0.02, 1e-3}) {
    SCOPED_TRACE(testing::Message() << "A / B " << a);
    pqt_set_triangle(&d, &a, &b);
    int count = 0;
    ASSERT_EQ(pqt_conv_graded_rule(&order1, &order2, w.data(), pts.data(), &count), 1);
    // The rule is made of whole panels of 8 x 8 points, and their number may change with A / B.
    ASSERT_EQ(count % (order1 * order2), 0);
    // int int xi g(eta) = (1/2) int g: g = eta^15 and g = a / (a^2 + eta^2).
    double smooth = 0, peak = 0;
    for (int k = 0; k < count; ++k) {
      const double eta = pts[2 * k + 1];
      // Degree 15 is the highest that eight Gauss points integrate exactly, so this sum is right
      // only if the panels cover [0, 1] without gap or overlap.
      smooth += w[k] * std::pow(eta, 15);
      peak += w[k] * a / (a * a + eta * eta);
    }
    EXPECT_NEAR(smooth, 0.5 / 16, 1e-13);
    EXPECT_NEAR(peak / (0.5 * std::atan(1.0 / a)), 1.0, 1e-6);
    if (a < 0.01) {
      // This call overwrites the points, weights and count of the graded rule, whose sums are
      // finished by now. At A / B = 0.001 the exact value is about 0.785, and the plain rule must
      // miss it by more than 0.1.
      ASSERT_EQ(pqt_conv_rule(&order1, &order2, w.data(), pts.data(), &count), 1);
      double plain = 0;
      for (int k = 0; k < count; ++k)
        plain += w[k] * a / (a * a + pts[2 * k + 1] * pts[2 * k + 1]);
      EXPECT_GT(std::fabs(plain - 0.5 * std::atan(1.0 / a)), 0.1);
    }
  }
  const double zero_base = 0;
  // The sides are A = 1 and B = 0. A triangle without a base must be refused, and the count must
  // go from 1 to 0.
  pqt_set_triangle(&d, &b, &zero_base);
  int count = 1;
  EXPECT_EQ(pqt_conv_graded_rule(&order1, &order2, w.data(), pts.data(), &count), 0);
  EXPECT_EQ(count, 0);
}

TEST(CeQuadrature, ProductRuleOnTheElementUsesRatioZeroForEveryRay)
{
  itab_define();
  const double d = 0, a = 0.5, b = 0.8;
  pqt_set_triangle(&d, &a, &b);
  std::vector<double> pts(2 * PQT_MAX_POINTS), w(PQT_MAX_POINTS);
  const int order = 5, outer_table = 2;
  int count;
  ASSERT_EQ(pqt_sdivr7_pqu_tabv(&order, &outer_table, w.data(), pts.data(), &count), 1);
  double rx[5], rw[5];
  int flag, rcount;
  const double zero = 0;
  ASSERT_EQ(getpgq_sdivr7(&order, &zero, &flag, rx, rw, &rcount), 1);
  EXPECT_EQ(flag, 1);
  ASSERT_EQ(count % rcount, 0);
  for (int k = 0; k < count; ++k)
    EXPECT_EQ(pts[2 * k], rx[k % rcount]);
}

} // namespace
