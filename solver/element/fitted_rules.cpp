// Fitted rules for nearly singular one-dimensional integrals, interpolated from the tables of
// gen/ce_rule_tables.cpp.
//
// A table row holds, for one rho, the n-point Gauss rule of the weight x^p / r^q on [0, 1]
// (abscissae x_j and weights normalised by the weight's zeroth moment M). For an integrand
// F = g / r^k the rule gives sum M a_j g(x_j) = sum (r_j^k M a_j) F(x_j), hence the final
// weights r_j^k M a_j. The rules that keep x = 0 integrate F = g / r^k with the Gauss-Radau
// construction g(x) = g(0) + x h(x): the x / r^k rule of one point less integrates the h part,
// and the point x = 0 carries the rest of the zeroth moment.
#include "element/fitted_rules.h"

#include "base/tul_error.h"
#include "base/tul_threads.h"
#include "element/ce_rules_int.h"

#include <cmath>
#include <cstdio>

namespace {

struct InterpState {
  double weights[4];
  int rows[4];
  int used;
};

struct FittedState {
  InterpState interp;
};

constinit thread_local FittedState g_fit = {};
TUL_THREAD_STATE(g_fit);

// ---- exact moments, written in forms that do not cancel at large rho ---------------------------

/// int_0^1 x / r^q dx for q != 2: (rho^(2-q) - (1 + rho^2)^((2-q)/2)) / (q - 2).
double
first_moment(int q, double rho)
{
  if (q == 2)
    return 0.5 * std::log1p(1.0 / (rho * rho));
  const double e = 0.5 * (2 - q);
  return std::pow(rho, 2.0 - q) * -std::expm1(e * std::log1p(1.0 / (rho * rho))) / (q - 2);
}

double
moment_divr(double rho)
{
  return std::asinh(1.0 / rho);
}

double
moment_divr2(double rho)
{
  return std::atan2(1.0, rho) / rho;
}

double
moment_divr4(double rho)
{
  const double r2 = rho * rho;
  return 1.0 / (2 * r2 * (1 + r2)) + std::atan2(1.0, rho) / (2 * r2 * rho);
}

double
moment_divr5(double rho)
{
  const double r2 = rho * rho;
  return (3 * r2 + 2) / (3 * r2 * r2 * std::pow(1 + r2, 1.5));
}

double
moment_divr6(double rho)
{
  const double r2 = rho * rho;
  return 1.0 / (4 * r2 * (1 + r2) * (1 + r2)) + 3.0 / (4 * r2) * moment_divr4(rho);
}

/// int_0^1 x^2 / r^3 dx = asinh(1/rho) - 1/sqrt(1 + rho^2); by its binomial series beyond
/// rho = 4, where the closed form cancels.
double
moment_s2divr3(double rho)
{
  if (rho <= 4)
    return std::asinh(1.0 / rho) - 1.0 / std::sqrt(1 + rho * rho);
  const double t = 1.0 / (rho * rho);
  double coef = 1, tp = 1, sum = 0;
  for (int m = 0; m < 40; ++m) {
    sum += coef * tp / (2 * m + 3);
    coef *= (-1.5 - m) / (m + 1);
    tp *= t;
  }
  return sum / (rho * rho * rho);
}

// ---- rule assembly ---------------------------------------------------------------------------

double
clamp_rho(double rho, double *lnrho)
{
  if (!(rho > ce_fitted_rho[0])) {
    *lnrho = ce_fitted_lnrho[0];
    return ce_fitted_rho[0];
  }
  *lnrho = std::log(rho);
  return rho;
}

int
fail(int *count)
{
  *count = 0;
  return 0;
}

/// The table's own n-point rule, scaled by r^k and the moment.
int
direct_rule(int set,
            int k,
            double moment,
            double rho,
            double lnrho,
            int order,
            int *flag,
            double *x,
            double *w,
            int *count)
{
  double a[5];
  int status;
  if (!pggetpts(&lnrho, &set, &order, x, a, &status))
    return fail(count);
  for (int j = 0; j < order; ++j) {
    const double r = std::sqrt(rho * rho + x[j] * x[j]);
    w[j] = std::pow(r, k) * moment * a[j];
  }
  *flag = status;
  *count = order;
  return 1;
}

/// Gauss-Radau rule for the weight w(x) keeping x = 0: the table of x w(x), one point less.
/// zeroth = int w, first = int x w.
int
radau_rule(int set,
           int k,
           double zeroth,
           double first,
           double rho,
           double lnrho,
           int order,
           int *flag,
           double *x,
           double *w,
           int *count)
{
  double a[5];
  int status = 0;
  const int fitted = order - 1;
  double rest = zeroth;
  if (fitted > 0) {
    if (!pggetpts(&lnrho, &set, &fitted, x, a, &status))
      return fail(count);
    for (int j = 0; j < fitted; ++j) {
      const double g = first * a[j] / x[j];
      const double r = std::sqrt(rho * rho + x[j] * x[j]);
      w[j] = std::pow(r, k) * g;
      rest -= g;
    }
  } else {
    const int mode = 3, rows = CE_FITTED_ROWS, equal = 1;
    (void)compute_weights(&lnrho, ce_fitted_lnrho, &rows, &equal, &mode, &status);
  }
  x[fitted] = 0.0;
  w[fitted] = std::pow(rho, k) * rest;
  *flag = status;
  *count = order;
  return 1;
}

bool
order_ok(int order, int high, const char *routine)
{
  return int_range_ok(order, 1, high, "order", routine) != 0;
}

} // namespace

// ---- interpolation ---------------------------------------------------------------------------

int
compute_weights(const double *value,
                const double *table,
                const int *rows,
                const int *equally_spaced,
                const int *mode,
                int *status)
{
  InterpState &s = g_fit.interp;
  s.used = 0;
  const int n = *rows;
  if ((*mode != 1 && *mode != 3) || n < 1) {
    std::fprintf(tul_output(), " INTERP ERROR \n");
    *status = -2;
    return 0;
  }
  const double z = *value;
  if (!(z > table[0])) {
    s.used = 1;
    s.rows[0] = 0;
    s.weights[0] = 1.0;
    *status = 1;
    return 1;
  }
  if (z >= table[n - 1]) {
    s.used = 1;
    s.rows[0] = n - 1;
    s.weights[0] = 1.0;
    *status = 2;
    return 1;
  }
  int i;
  if (*equally_spaced) {
    const double h = (table[n - 1] - table[0]) / (n - 1);
    i = (int)std::floor((z - table[0]) / h);
    if (i < 0)
      i = 0;
    if (i > n - 2)
      i = n - 2;
    // The division can land one interval off next to a row; settle on the true interval.
    while (i > 0 && z < table[i])
      --i;
    while (i < n - 2 && z >= table[i + 1])
      ++i;
  } else {
    int lo = 0, hi = n - 1;
    while (hi - lo > 1) {
      const int mid = (lo + hi) / 2;
      if (z >= table[mid])
        lo = mid;
      else
        hi = mid;
    }
    i = lo;
  }
  if (*mode == 3 && i >= 1 && i <= n - 3) {
    s.used = 4;
    for (int k = 0; k < 4; ++k) {
      const int rk = i - 1 + k;
      double l = 1.0;
      for (int m = 0; m < 4; ++m)
        if (m != k)
          l *= (z - table[i - 1 + m]) / (table[rk] - table[i - 1 + m]);
      s.rows[k] = rk;
      s.weights[k] = l;
    }
  } else {
    s.used = 2;
    const double span = table[i + 1] - table[i];
    s.rows[0] = i;
    s.rows[1] = i + 1;
    s.weights[0] = (table[i + 1] - z) / span;
    s.weights[1] = (z - table[i]) / span;
  }
  *status = 0;
  return 1;
}

void
apply_weights(const double *column, double *value)
{
  const InterpState &s = g_fit.interp;
  double v = 0.0;
  for (int k = 0; k < s.used; ++k)
    v += s.weights[k] * column[s.rows[k]];
  *value = v;
}

void
apply_weight_to_arrays(const double *columns, const int *ncols, const int *ld, double *values)
{
  for (int c = 0; c < *ncols; ++c)
    apply_weights(columns + (long)c * *ld, values + c);
}

void
ntrpget(double *weights, int *rows, int *used)
{
  const InterpState &s = g_fit.interp;
  for (int k = 0; k < 4; ++k) {
    weights[k] = k < s.used ? s.weights[k] : 0.0;
    rows[k] = k < s.used ? s.rows[k] : 0;
  }
  *used = s.used;
}

int
pggetpts(const double *lnrho, const int *set, const int *order, double *x, double *a, int *status)
{
  if (*set < 0 || *set >= CE_FITTED_SET_COUNT)
    return 0;
  const CeFittedSet &fs = ce_fitted_sets[*set];
  if (*order < 1 || *order > fs.max_order)
    return 0;
  const int rows = CE_FITTED_ROWS, equal = 1, mode = 3;
  if (!compute_weights(lnrho, ce_fitted_lnrho, &rows, &equal, &mode, status))
    return 0;
  const int col0 = *order * (*order - 1) / 2;
  apply_weight_to_arrays(fs.x[col0], order, &rows, x);
  apply_weight_to_arrays(fs.a[col0], order, &rows, a);
  return 1;
}

// ---- generators ------------------------------------------------------------------------------

int
getpg0q_divr(const int *order, const double *rho, int *flag, double *x, double *w, int *count)
{
  if (!order_ok(*order, 4, "getpg0q_divr"))
    return fail(count);
  double z;
  const double p = clamp_rho(*rho, &z);
  return direct_rule(CE_FIT_DIVR, 1, moment_divr(p), p, z, *order, flag, x, w, count);
}

int
getpgq_divr5(const int *order, const double *rho, int *flag, double *x, double *w, int *count)
{
  if (!order_ok(*order, 4, "getpgq_divr5"))
    return fail(count);
  double z;
  const double p = clamp_rho(*rho, &z);
  return direct_rule(CE_FIT_DIVR5, 5, moment_divr5(p), p, z, *order, flag, x, w, count);
}

int
getpgq_sdivrrr(const int *order, const double *rho, int *flag, double *x, double *w, int *count)
{
  if (!order_ok(*order, 4, "getpgq_sdivrrr"))
    return fail(count);
  double z;
  const double p = clamp_rho(*rho, &z);
  return direct_rule(CE_FIT_SDIVR3, 3, first_moment(3, p), p, z, *order, flag, x, w, count);
}

int
getpgq_sdivr5(const int *order, const double *rho, int *flag, double *x, double *w, int *count)
{
  if (!order_ok(*order, 4, "getpgq_sdivr5"))
    return fail(count);
  double z;
  const double p = clamp_rho(*rho, &z);
  return direct_rule(CE_FIT_SDIVR5, 5, first_moment(5, p), p, z, *order, flag, x, w, count);
}

int
getpgq_sdivr7(const int *order, const double *rho, int *flag, double *x, double *w, int *count)
{
  if (!order_ok(*order, 5, "getpgq_sdivr7"))
    return fail(count);
  double z;
  const double p = clamp_rho(*rho, &z);
  return direct_rule(CE_FIT_SDIVR7, 7, first_moment(7, p), p, z, *order, flag, x, w, count);
}

int
getpg0q_divr5(const int *order, const double *rho, int *flag, double *x, double *w, int *count)
{
  if (!order_ok(*order, 5, "getpg0q_divr5"))
    return fail(count);
  double z;
  const double p = clamp_rho(*rho, &z);
  return radau_rule(CE_FIT_SDIVR5, 5, moment_divr5(p), first_moment(5, p), p, z, *order, flag, x, w,
                    count);
}

int
getpg0q_sdivrrr(const int *order, const double *rho, int *flag, double *x, double *w, int *count)
{
  if (!order_ok(*order, 5, "getpg0q_sdivrrr"))
    return fail(count);
  double z;
  const double p = clamp_rho(*rho, &z);
  return radau_rule(CE_FIT_S2DIVR3, 3, first_moment(3, p), moment_s2divr3(p), p, z, *order, flag, x,
                    w, count);
}

int
getpg0qdivrr(const int *order, const double *rho, int *flag, double *x, double *w, int *count)
{
  if (!order_ok(*order, 5, "getpg0qdivrr"))
    return fail(count);
  double z;
  const double p = clamp_rho(*rho, &z);
  return radau_rule(CE_FIT_SDIVR2, 2, moment_divr2(p), first_moment(2, p), p, z, *order, flag, x, w,
                    count);
}

int
getpg0qdivrrrr(const int *order, const double *rho, int *flag, double *x, double *w, int *count)
{
  if (!order_ok(*order, 5, "getpg0qdivrrrr"))
    return fail(count);
  double z;
  const double p = clamp_rho(*rho, &z);
  return radau_rule(CE_FIT_SDIVR4, 4, moment_divr4(p), first_moment(4, p), p, z, *order, flag, x, w,
                    count);
}

int
getpg0qdivrrrrrr(const int *order, const double *rho, int *flag, double *x, double *w, int *count)
{
  if (!order_ok(*order, 5, "getpg0qdivrrrrrr"))
    return fail(count);
  double z;
  const double p = clamp_rho(*rho, &z);
  return radau_rule(CE_FIT_SDIVR6, 6, moment_divr6(p), first_moment(6, p), p, z, *order, flag, x, w,
                    count);
}
