// Writes the quadrature tables of the element module (gen/ce_rule_tables.cpp):
//   - Gauss-Legendre rules on [-1, 1] of the orders the solver uses, to full double precision;
//   - Gauss rules for the nearly singular weights x^p / r^q on [0, 1], r = sqrt(rho^2 + x^2),
//     at the 200 tabulated values of rho.
//
// Method, all in long double:
//   Gauss-Legendre: Newton iteration on the three-term recurrence of the Legendre polynomials,
//   weights 2 / ((1 - x^2) P_n'(x)^2).
//   Fitted rules: the discretised Stieltjes procedure (W. Gautschi, "Orthogonal Polynomials:
//   Computation and Approximation", 2004, sec. 2.2). The weight is discretised by composite
//   40-point Gauss-Legendre rules on panels [0, rho], [rho, 2 rho], [2 rho, 4 rho], ... up to 1,
//   which resolve the peak near x ~ rho (the weight's poles at x = +-i rho stay a panel length
//   away from every panel); the recurrence coefficients of the orthogonal polynomials give the
//   Jacobi matrix, whose eigenvalues (by Sturm-sequence bisection) are the abscissae and whose
//   weights follow from the Christoffel numbers 1 / sum_k q_k(x_j)^2 of the orthonormal q_k.
//
// Usage: rule_table_gen <output file>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using real = long double;

constexpr int rows = 200;
constexpr int panel_points = 40;

struct GaussRule {
  std::vector<real> x, w;
};

GaussRule
gauss_legendre(int n)
{
  GaussRule g;
  g.x.resize(n);
  g.w.resize(n);
  const real pi = 3.14159265358979323846264338327950288L;
  for (int i = 0; i < n; ++i) {
    // Ascending order: start from the i-th root counted from -1.
    real x = -std::cos(pi * (i + 0.75L) / (n + 0.5L));
    real dp = 0;
    for (int it = 0; it < 100; ++it) {
      real p0 = 1, p1 = x;
      for (int k = 2; k <= n; ++k) {
        const real p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
        p0 = p1;
        p1 = p2;
      }
      real pn = n == 1 ? x : p1;
      real pm = n == 1 ? 1 : p0;
      dp = n * (x * pn - pm) / (x * x - 1);
      const real dx = pn / dp;
      x -= dx;
      if (std::fabs(dx) <= 1e-21L)
        break;
    }
    // Re-evaluate the derivative at the converged root for the weight.
    real p0 = 1, p1 = x;
    for (int k = 2; k <= n; ++k) {
      const real p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
      p0 = p1;
      p1 = p2;
    }
    const real pn = n == 1 ? x : p1;
    const real pm = n == 1 ? 1 : p0;
    dp = n * (x * pn - pm) / (x * x - 1);
    g.x[i] = x;
    g.w[i] = 2 / ((1 - x * x) * dp * dp);
  }
  return g;
}

struct WeightSet {
  const char *ident;
  const char *name;
  int xpow, rpow, max_order;
};

const WeightSet sets[] = {
    {"divr", "1/r", 0, 1, 4},     {"divr5", "1/r^5", 0, 5, 4},     {"sdivr2", "x/r^2", 1, 2, 4},
    {"sdivr3", "x/r^3", 1, 3, 4}, {"s2divr3", "x^2/r^3", 2, 3, 4}, {"sdivr4", "x/r^4", 1, 4, 4},
    {"sdivr5", "x/r^5", 1, 5, 4}, {"sdivr6", "x/r^6", 1, 6, 4},    {"sdivr7", "x/r^7", 1, 7, 5},
};

struct FittedRow {
  real moment;
  real x[15], a[15];
};

// Eigenvalues of the symmetric tridiagonal matrix (diag alpha, squared off-diagonal beta2)
// by bisection on the Sturm sequence; all lie in (0, 1) because the measure lives on [0, 1].
int
count_below(const real *alpha, const real *beta2, int n, real lambda)
{
  int count = 0;
  real q = 1;
  for (int i = 0; i < n; ++i) {
    q = alpha[i] - lambda - (i > 0 ? beta2[i] / q : 0);
    if (q == 0)
      q = -1e-4000L;
    if (q < 0)
      ++count;
  }
  return count;
}

real
eigenvalue(const real *alpha, const real *beta2, int n, int index)
{
  real lo = 0, hi = 1;
  for (int it = 0; it < 400; ++it) {
    const real mid = (lo + hi) / 2;
    if (mid == lo || mid == hi)
      break;
    if (count_below(alpha, beta2, n, mid) > index)
      hi = mid;
    else
      lo = mid;
  }
  return (lo + hi) / 2;
}

FittedRow
fit_row(const WeightSet &set, real rho, const GaussRule &g)
{
  // Discretised measure.
  std::vector<real> t, mu;
  std::vector<real> edges = {0};
  real e = rho;
  while (e < 1) {
    edges.push_back(e);
    e *= 2;
  }
  edges.push_back(1);
  for (size_t p = 0; p + 1 < edges.size(); ++p) {
    const real a = edges[p], b = edges[p + 1];
    for (int i = 0; i < panel_points; ++i) {
      const real x = (a + b) / 2 + (b - a) / 2 * g.x[i];
      const real r2 = rho * rho + x * x;
      const real w = std::pow(x, (real)set.xpow) * std::pow(r2, -(real)set.rpow / 2);
      t.push_back(x);
      mu.push_back(w * (b - a) / 2 * g.w[i]);
    }
  }
  real m0 = 0;
  for (real v : mu)
    m0 += v;
  for (real &v : mu)
    v /= m0;

  // Stieltjes procedure for the monic recurrence p_{k+1} = (x - alpha_k) p_k - beta_k p_{k-1}.
  const int nmax = set.max_order;
  real alpha[16], beta2[16];
  std::vector<real> pm(t.size(), 0), pk(t.size(), 1), pn(t.size());
  real norm_prev = 1;
  for (int k = 0; k < nmax; ++k) {
    real norm = 0, xnorm = 0;
    for (size_t i = 0; i < t.size(); ++i) {
      norm += mu[i] * pk[i] * pk[i];
      xnorm += mu[i] * t[i] * pk[i] * pk[i];
    }
    alpha[k] = xnorm / norm;
    beta2[k] = k == 0 ? 1 : norm / norm_prev;
    for (size_t i = 0; i < t.size(); ++i)
      pn[i] = (t[i] - alpha[k]) * pk[i] - (k == 0 ? 0 : beta2[k] * pm[i]);
    pm.swap(pk);
    pk.swap(pn);
    norm_prev = norm;
  }

  FittedRow row{};
  row.moment = m0;
  for (int n = 1; n <= nmax; ++n) {
    const int col0 = n * (n - 1) / 2;
    for (int j = 0; j < n; ++j) {
      const real x = eigenvalue(alpha, beta2, n, j);
      // Christoffel number of the normalised measure.
      real q0 = 0, q1 = 1, sum = 1;
      for (int k = 0; k + 1 < n; ++k) {
        const real q2 = ((x - alpha[k]) * q1 - (k == 0 ? 0 : std::sqrt(beta2[k]) * q0)) /
                        std::sqrt(beta2[k + 1]);
        q0 = q1;
        q1 = q2;
        sum += q2 * q2;
      }
      row.x[col0 + j] = x;
      row.a[col0 + j] = 1 / sum;
    }
  }
  return row;
}

void
print_array(FILE *f, const real *v, int n, int indent)
{
  for (int i = 0; i < n; ++i) {
    if (i % 3 == 0)
      std::fprintf(f, "%*s", indent, "");
    std::fprintf(f, "%.17g,", (double)v[i]);
    std::fprintf(f, (i % 3 == 2 || i == n - 1) ? "\n" : " ");
  }
}

} // namespace

int
main(int argc, char **argv)
{
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
    return 2;
  }
  FILE *f = std::fopen(argv[1], "w");
  if (!f) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(f, "// Generated by gen/rule_table_gen.cpp (target tul_element_tables); do not "
                  "edit.\n#include \"element/ce_rules_int.h\"\n\n");

  const int orders[] = {1, 2, 3, 4, 5, 6, 8, 10, 12, 24, 48};
  for (int n : orders) {
    const GaussRule g = gauss_legendre(n);
    std::fprintf(f, "static const double gauss_x_%d[%d] = {\n", n, n);
    print_array(f, g.x.data(), n, 4);
    std::fprintf(f, "};\nstatic const double gauss_w_%d[%d] = {\n", n, n);
    print_array(f, g.w.data(), n, 4);
    std::fprintf(f, "};\n");
  }
  std::fprintf(f, "\nconst CeGaussTable ce_gauss_tables[CE_GAUSS_TABLE_COUNT] = {\n");
  for (int n : orders)
    std::fprintf(f, "    {%d, gauss_x_%d, gauss_w_%d},\n", n, n, n);
  std::fprintf(f, "};\n\n");

  real rho[rows], lnrho[rows];
  const real ln2 = 0.693147180559945309417232121458176568L;
  for (int k = 0; k < rows; ++k) {
    rho[k] = std::ldexp(std::exp2((real)((k - 127) % 8) / 8), (k - 127) / 8);
    lnrho[k] = ln2 * (k - 127) / 8;
  }
  std::fprintf(f, "const double ce_fitted_rho[CE_FITTED_ROWS] = {\n");
  print_array(f, rho, rows, 4);
  std::fprintf(f, "};\nconst double ce_fitted_lnrho[CE_FITTED_ROWS] = {\n");
  print_array(f, lnrho, rows, 4);
  std::fprintf(f, "};\n\n");

  const GaussRule g = gauss_legendre(panel_points);
  for (const WeightSet &set : sets) {
    std::vector<FittedRow> fit(rows);
    for (int k = 0; k < rows; ++k)
      fit[k] = fit_row(set, rho[k], g);
    const int cols = set.max_order * (set.max_order + 1) / 2;
    real col[rows];
    std::fprintf(f, "// %s\nstatic const double %s_moment[CE_FITTED_ROWS] = {\n", set.name,
                 set.ident);
    for (int k = 0; k < rows; ++k)
      col[k] = fit[k].moment;
    print_array(f, col, rows, 4);
    for (int which = 0; which < 2; ++which) {
      std::fprintf(f, "};\nstatic const double %s_%s[%d][CE_FITTED_ROWS] = {\n", set.ident,
                   which == 0 ? "x" : "a", cols);
      for (int c = 0; c < cols; ++c) {
        for (int k = 0; k < rows; ++k)
          col[k] = which == 0 ? fit[k].x[c] : fit[k].a[c];
        std::fprintf(f, "    {\n");
        print_array(f, col, rows, 8);
        std::fprintf(f, "    },\n");
      }
    }
    std::fprintf(f, "};\n\n");
  }
  std::fprintf(f, "const CeFittedSet ce_fitted_sets[CE_FITTED_SET_COUNT] = {\n");
  for (const WeightSet &set : sets)
    std::fprintf(f, "    {\"%s\", %d, %d, %d, %s_moment, %s_x, %s_a},\n", set.name, set.xpow,
                 set.rpow, set.max_order, set.ident, set.ident, set.ident);
  std::fprintf(f, "};\n");
  if (std::fclose(f) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
