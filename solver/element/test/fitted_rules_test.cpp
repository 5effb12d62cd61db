// Fitted near-singular rules: each rule against the exact moments of its weight function over
// the whole range of rho, the interpolation, and the clamping at both ends of the tables.
#include "element/fitted_rules.h"

#include "base/tul_error.h"
#include "element/ce_rules_int.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using real = long double;

// ---- oracle: J(k, s) = int_0^1 x^k (rho^2 + x^2)^(-s) dx ---------------------------------------
// With x = rho sinh(u) the integrand becomes rho^(k + 1 - 2s) sinh^k(u) cosh^(1 - 2s)(u) on
// [0, asinh(1 / rho)], an entire function, integrated by composite 20-point Gauss-Legendre on
// panels of length at most 1/2 in long double.

struct Legendre20 {
  real x[20], w[20];
  Legendre20()
  {
    const int n = 20;
    for (int i = 0; i < n; ++i) {
      real x0 = std::cos(3.14159265358979323846264338327950288L * (i + 0.75L) / (n + 0.5L));
      real dp = 1;
      for (int it = 0; it < 60; ++it) {
        real p0 = 1, p1 = x0;
        for (int k = 2; k <= n; ++k) {
          const real p2 = ((2 * k - 1) * x0 * p1 - (k - 1) * p0) / k;
          p0 = p1;
          p1 = p2;
        }
        dp = n * (x0 * p1 - p0) / (x0 * x0 - 1);
        const real step = p1 / dp;
        x0 -= step;
        if (std::fabs(step) < 1e-22L)
          break;
      }
      x[i] = x0;
      w[i] = 2 / ((1 - x0 * x0) * dp * dp);
    }
  }
};

const Legendre20 &
legendre20()
{
  static const Legendre20 g;
  return g;
}

/// J(k, s) for k = 0..kmax at one rho.
std::vector<real>
moments(real rho, real s, int kmax)
{
  const Legendre20 &g = legendre20();
  const real top = std::asinh(1 / rho);
  const int panels = (int)std::ceil(top / 0.5L);
  std::vector<real> sum(kmax + 1, 0);
  for (int p = 0; p < panels; ++p) {
    const real a = top * p / panels, b = top * (p + 1) / panels;
    for (int i = 0; i < 20; ++i) {
      const real u = (a + b) / 2 + (b - a) / 2 * g.x[i];
      const real sh = std::sinh(u);
      real term = (b - a) / 2 * g.w[i] * std::pow(std::cosh(u), 1 - 2 * s);
      for (int k = 0; k <= kmax; ++k) {
        sum[k] += term;
        term *= sh;
      }
    }
  }
  for (int k = 0; k <= kmax; ++k)
    sum[k] *= std::pow(rho, k + 1 - 2 * s);
  return sum;
}

TEST(FittedRules, OracleMatchesClosedForms)
{
  for (double rho : {1e-5, 0.01, 0.3, 1.0, 7.0, 600.0}) {
    const std::vector<real> m1 = moments(rho, 0.5L, 1);
    const std::vector<real> m5 = moments(rho, 2.5L, 1);
    const double r2 = rho * rho;
    EXPECT_NEAR((double)(m1[0] / std::asinh(1.0L / rho)), 1.0, 1e-15) << rho;
    const real g5 = (1 / ((real)rho * rho * rho) - std::pow(1 + (real)r2, -1.5L)) / 3;
    if (rho < 100) {
      EXPECT_NEAR((double)(m5[1] / g5), 1.0, 1e-14) << rho;
    }
    const double f5 = (3 * r2 + 2) / (3 * r2 * r2 * std::pow(1 + r2, 1.5));
    EXPECT_NEAR((double)(m5[0] / f5), 1.0, 1e-14) << rho;
  }
}

// ---- the generators --------------------------------------------------------------------------

using Generator = int (*)(const int *, const double *, int *, double *, double *, int *);

struct RuleCase {
  const char *name;
  Generator gen;
  int xfactor; ///< 1 when the rule integrates x F(x), 0 when it integrates F(x)
  int rpow;    ///< F(x) = x^m / r^rpow
  int max_order;
  bool radau; ///< keeps x = 0: exact to degree 2n - 2 instead of 2n - 1
  int table;  ///< the table set it interpolates
};

const RuleCase rule_cases[] = {
    {"getpg0q_divr", getpg0q_divr, 0, 1, 4, false, CE_FIT_DIVR},
    {"getpgq_divr5", getpgq_divr5, 0, 5, 4, false, CE_FIT_DIVR5},
    {"getpgq_sdivrrr", getpgq_sdivrrr, 1, 3, 4, false, CE_FIT_SDIVR3},
    {"getpgq_sdivr5", getpgq_sdivr5, 1, 5, 4, false, CE_FIT_SDIVR5},
    {"getpgq_sdivr7", getpgq_sdivr7, 1, 7, 5, false, CE_FIT_SDIVR7},
    {"getpg0q_divr5", getpg0q_divr5, 0, 5, 5, true, CE_FIT_SDIVR5},
    {"getpg0q_sdivrrr", getpg0q_sdivrrr, 1, 3, 5, true, CE_FIT_S2DIVR3},
    {"getpg0qdivrr", getpg0qdivrr, 0, 2, 5, true, CE_FIT_SDIVR2},
    {"getpg0qdivrrrr", getpg0qdivrrrr, 0, 4, 5, true, CE_FIT_SDIVR4},
    {"getpg0qdivrrrrrr", getpg0qdivrrrrrr, 0, 6, 5, true, CE_FIT_SDIVR6},
};

int
degree_of(const RuleCase &c, int n)
{
  return c.radau ? 2 * n - 2 : 2 * n - 1;
}

/// Errors of the rule over the monomials F = x^m / r^rpow, m up to one above its degree.
struct RuleErrors {
  double exact; ///< largest relative error over the degrees the rule claims
  double mass;  ///< the same errors divided by the weight's zeroth moment instead
  double next;  ///< relative error of the first degree above the claim
};

RuleErrors
rule_errors(const RuleCase &c, int n, double rho, const std::vector<real> &oracle)
{
  double x[5], w[5];
  int flag = -9, count = -1;
  EXPECT_EQ(c.gen(&n, &rho, &flag, x, w, &count), 1) << c.name;
  EXPECT_EQ(count, n) << c.name;
  const int deg = degree_of(c, n);
  const double p = std::max(rho, ce_fitted_rho[0]);
  RuleErrors e{0, 0, 0};
  for (int m = 0; m <= deg + 1; ++m) {
    real sum = 0;
    for (int j = 0; j < count; ++j) {
      const real r = std::sqrt((real)p * p + (real)x[j] * x[j]);
      sum += w[j] * std::pow((real)x[j], m) / std::pow(r, c.rpow);
    }
    const real want = oracle[m + c.xfactor];
    const double rel = (double)std::fabs(sum / want - 1);
    if (m <= deg) {
      e.exact = std::max(e.exact, rel);
      e.mass = std::max(e.mass, (double)std::fabs((sum - want) / oracle[c.xfactor]));
    } else {
      e.next = rel;
    }
  }
  return e;
}

// Accuracy over the range of rho. The tables hold double-precision Gauss rules, so at a
// tabulated rho every moment is exact to rounding. Between rows the abscissae and normalised
// weights are interpolated in ln rho (4 points; 2 in the first and last interval), which costs
// about 1e-6 of the weight's mass on any monomial (x^m <= 1 on the ray): near single
// precision. Relative to a high moment itself the error is larger (up to about 1e-3, and 2e-2
// in the end intervals), because the weights of the points far from the peak of the weight
// scale like a power of rho and are interpolated as plain values.
constexpr double tol_row = 1e-12;
constexpr double tol_mass_cubic = 3e-6;
constexpr double tol_mass_linear = 1e-5;
constexpr double tol_rel_cubic = 1e-3;
constexpr double tol_rel_linear = 3e-2;
constexpr double claim_tight = 1e-9;

TEST(FittedRules, EveryRuleIntegratesItsMomentsAcrossTheRangeOfRho)
{
  for (const RuleCase &c : rule_cases) {
    const real s = c.rpow / 2.0L;
    double worst_row = 0, mass_cubic = 0, mass_linear = 0, rel_cubic = 0, rel_linear = 0;
    for (int k = 0; k < CE_FITTED_ROWS; ++k) {
      // At the row, and half-way (in ln rho) to the next one.
      for (int half = 0; half < 2 && !(half == 1 && k == CE_FITTED_ROWS - 1); ++half) {
        const double rho =
            half ? std::sqrt(ce_fitted_rho[k] * ce_fitted_rho[k + 1]) : ce_fitted_rho[k];
        const std::vector<real> oracle = moments(rho, s, 2 * c.max_order + 2);
        for (int n = 1; n <= c.max_order; ++n) {
          const RuleErrors e = rule_errors(c, n, rho, oracle);
          SCOPED_TRACE(testing::Message() << c.name << " n " << n << " rho " << rho);
          if (!half) {
            worst_row = std::max(worst_row, e.exact);
            // The degree claim is tight: the next monomial is not integrated.
            EXPECT_GT(e.next, claim_tight);
          } else if (k == 0 || k == CE_FITTED_ROWS - 2) {
            mass_linear = std::max(mass_linear, e.mass);
            rel_linear = std::max(rel_linear, e.exact);
          } else {
            mass_cubic = std::max(mass_cubic, e.mass);
            rel_cubic = std::max(rel_cubic, e.exact);
          }
        }
      }
    }
    EXPECT_LT(worst_row, tol_row) << c.name;
    EXPECT_LT(mass_cubic, tol_mass_cubic) << c.name;
    EXPECT_LT(mass_linear, tol_mass_linear) << c.name;
    EXPECT_LT(rel_cubic, tol_rel_cubic) << c.name;
    EXPECT_LT(rel_linear, tol_rel_linear) << c.name;
  }
}

TEST(FittedRules, PointsLieInsideTheRayAndWeightsArePositive)
{
  for (const RuleCase &c : rule_cases)
    for (double rho : {1e-7, 1.7e-5, 3e-3, 0.4, 1.0, 33.0, 512.0, 1e4})
      for (int n = 1; n <= c.max_order; ++n) {
        double x[5], w[5];
        int flag, count;
        ASSERT_EQ(c.gen(&n, &rho, &flag, x, w, &count), 1);
        for (int j = 0; j < count; ++j) {
          EXPECT_GE(x[j], 0.0) << c.name << " " << n << " " << rho;
          EXPECT_LT(x[j], 1.0) << c.name << " " << n << " " << rho;
          EXPECT_GT(w[j], 0.0) << c.name << " " << n << " " << rho;
        }
        if (c.radau) {
          EXPECT_EQ(x[count - 1], 0.0) << c.name;
        }
      }
}

TEST(FittedRules, RhoBelowTheTablesIsTheFirstRow)
{
  for (const RuleCase &c : rule_cases)
    for (int n = 1; n <= c.max_order; ++n) {
      double x0[5], w0[5], x1[5], w1[5];
      int f0, f1, c0, c1;
      const double tiny = 1e-9, first = ce_fitted_rho[0];
      ASSERT_EQ(c.gen(&n, &tiny, &f0, x0, w0, &c0), 1);
      ASSERT_EQ(c.gen(&n, &first, &f1, x1, w1, &c1), 1);
      EXPECT_EQ(f0, 1);
      EXPECT_EQ(f1, 1);
      ASSERT_EQ(c0, c1);
      for (int j = 0; j < c0; ++j) {
        EXPECT_EQ(x0[j], x1[j]) << c.name;
        EXPECT_EQ(w0[j], w1[j]) << c.name;
      }
    }
}

TEST(FittedRules, RhoAboveTheTablesKeepsTheLastRowsPointsAndScalesByTheTrueRho)
{
  const double big = 5000.0;
  for (const RuleCase &c : rule_cases)
    for (int n = 1; n <= c.max_order; ++n) {
      double x[5], w[5];
      int flag, count;
      ASSERT_EQ(c.gen(&n, &big, &flag, x, w, &count), 1);
      EXPECT_EQ(flag, 2);
      const int fitted = c.radau ? n - 1 : n;
      const int col0 = fitted * (fitted - 1) / 2;
      for (int j = 0; j < fitted; ++j)
        EXPECT_EQ(x[j], ce_fitted_sets[c.table].x[col0 + j][CE_FITTED_ROWS - 1]) << c.name;
      // The zeroth moment holds for any points: the weights carry the true rho's moment.
      const std::vector<real> oracle = moments(big, c.rpow / 2.0L, 1);
      real sum = 0;
      for (int j = 0; j < count; ++j)
        sum += w[j] / std::pow(std::sqrt((real)big * big + (real)x[j] * x[j]), c.rpow);
      EXPECT_NEAR((double)(sum / oracle[c.xfactor]), 1.0, 1e-12) << c.name << " n " << n;
    }
}

TEST(FittedRules, OrderOutsideItsRangeIsACountedError)
{
  std::FILE *out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  tul_set_output(out);
  int before, after;
  get_error_count(&before);
  struct Bad {
    Generator gen;
    int order;
  } bad[] = {{getpgq_sdivr7, 6},
             {getpgq_sdivr7, 0},
             {getpgq_sdivr5, 5},
             {getpg0q_divr5, 6},
             {getpg0q_divr, -1}};
  for (const Bad &b : bad) {
    double x[8], w[8], rho = 0.1;
    int flag, count = 7;
    EXPECT_EQ(b.gen(&b.order, &rho, &flag, x, w, &count), 0);
    EXPECT_EQ(count, 0);
  }
  get_error_count(&after);
  tul_set_output(nullptr);
  EXPECT_EQ(after - before, 5);
  std::rewind(out);
  char line[200];
  ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
  EXPECT_STREQ(line, " ***** ERROR:                order =     6 in        getpgq_sdivr7\n");
  std::fclose(out);
}

// ---- interpolation ---------------------------------------------------------------------------

TEST(FittedRules, TabulatedLnRhoReturnsTheRowExactly)
{
  for (int set = 0; set < CE_FITTED_SET_COUNT; ++set)
    for (int k : {0, 1, 2, 57, 128, 197, 198, 199}) {
      const int n = ce_fitted_sets[set].max_order;
      double x[5], a[5];
      int status;
      ASSERT_EQ(pggetpts(&ce_fitted_lnrho[k], &set, &n, x, a, &status), 1);
      const int col0 = n * (n - 1) / 2;
      for (int j = 0; j < n; ++j) {
        EXPECT_EQ(x[j], ce_fitted_sets[set].x[col0 + j][k]) << set << " row " << k;
        EXPECT_EQ(a[j], ce_fitted_sets[set].a[col0 + j][k]) << set << " row " << k;
      }
    }
}

TEST(FittedRules, InterpolationWeightsByInterval)
{
  // Uniform table 0, 1, ..., 9; the same table handed over as unequally spaced must give the
  // same weights (bisection in place of the division).
  double t[10];
  for (int i = 0; i < 10; ++i)
    t[i] = i;
  const int rows = 10;
  struct Case {
    double z;
    int mode;
    int status;
    int used;
    int first_row;
  } cases[] = {
      {-3.0, 3, 1, 1, 0}, {0.0, 3, 1, 1, 0},  {9.0, 3, 2, 1, 9},  {12.0, 1, 2, 1, 9},
      {0.4, 3, 0, 2, 0},  {8.5, 3, 0, 2, 8},  {4.25, 3, 0, 4, 3}, {1.0, 3, 0, 4, 0},
      {4.25, 1, 0, 2, 4}, {7.99, 3, 0, 4, 6},
  };
  for (const Case &c : cases)
    for (int equal : {1, 0}) {
      SCOPED_TRACE(testing::Message() << "z " << c.z << " mode " << c.mode << " equal " << equal);
      int status = -7;
      ASSERT_EQ(compute_weights(&c.z, t, &rows, &equal, &c.mode, &status), 1);
      EXPECT_EQ(status, c.status);
      double w[4];
      int r[4], used;
      ntrpget(w, r, &used);
      EXPECT_EQ(used, c.used);
      EXPECT_EQ(r[0], c.first_row);
      // The weights reproduce polynomials of their degree in z.
      const int deg = used == 4 ? 3 : used - 1;
      for (int p = 0; p <= deg; ++p) {
        double col[10], v;
        for (int i = 0; i < 10; ++i)
          col[i] = std::pow(t[i], p);
        apply_weights(col, &v);
        const double want = c.status == 0 ? std::pow(c.z, p) : col[r[0]];
        EXPECT_NEAR(v, want, 1e-12) << "degree " << p;
      }
    }
}

TEST(FittedRules, UnknownInterpolationModeIsRefused)
{
  std::FILE *out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  tul_set_output(out);
  double t[4] = {0, 1, 2, 3}, z = 1.5;
  const int rows = 4, equal = 1, mode = 2;
  int status = 0;
  EXPECT_EQ(compute_weights(&z, t, &rows, &equal, &mode, &status), 0);
  tul_set_output(nullptr);
  EXPECT_EQ(status, -2);
  std::rewind(out);
  char line[100] = {};
  ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
  EXPECT_STREQ(line, " INTERP ERROR \n");
  std::fclose(out);
}

TEST(FittedRules, ArraysOfColumnsShareOneSetOfWeights)
{
  double t[6] = {0, 1, 2, 3, 4, 5}, z = 2.5;
  const int rows = 6, equal = 1, mode = 3, ncols = 2, ld = 6;
  int status;
  ASSERT_EQ(compute_weights(&z, t, &rows, &equal, &mode, &status), 1);
  const double cols[12] = {0, 1, 4, 9, 16, 25, 5, 5, 5, 5, 5, 5};
  double v[2];
  apply_weight_to_arrays(cols, &ncols, &ld, v);
  EXPECT_NEAR(v[0], 6.25, 1e-13);
  EXPECT_NEAR(v[1], 5.0, 1e-13);
}

} // namespace
