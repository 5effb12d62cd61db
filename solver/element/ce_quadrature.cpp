// Gauss-Legendre, triangle, tensor-product and right-triangle rules.
#include "element/ce_quadrature.h"

#include "base/tul_error.h"
#include "base/tul_threads.h"
#include "element/ce_rules_int.h"
#include "element/fitted_rules.h"
#include "element/itab.h"

#include <cmath>
#include <complex>
#include <cstdio>

namespace {

// The graded rule of the quarter-point elements: panels per direction and the ratio of
// consecutive panel lengths (the first panel 4^-5, about 1e-3, of the ray or the base).
constexpr int GRADED_PANELS = 6;
constexpr double GRADED_RATIO = 4.0;

// The estimated sinh rule: -ln of the target relative error per direction, and the fewest
// points it takes.
constexpr double SINH_ERROR_EXPONENT = 40.0;
constexpr int SINH_MIN_ORDER = 4;
// Singularities at least this far off the interval (relative to its length) take plain Gauss
// points.
constexpr double SINH_SCALE_LIMIT = 1.0;

struct TriangleState {
  double d, a, b;
};

struct QuadratureState {
  TriangleState tri;
};

constinit thread_local QuadratureState g_quad = {};
TUL_THREAD_STATE(g_quad);

const CeGaussTable *
find_gauss(int n)
{
  for (const CeGaussTable &t : ce_gauss_tables)
    if (t.order == n)
      return &t;
  return nullptr;
}

// ---- triangle rules --------------------------------------------------------------------------

struct TriPoint {
  double l1, l2, l3, w;
};

// Degree 5, 7 points (J. Radon 1948, as tabulated by G. Strang and G. Fix, "An Analysis of
// the Finite Element Method", 1973): a1 = (6 - sqrt 15) / 21, b1 = (9 + 2 sqrt 15) / 21,
// w1 = (155 - sqrt 15) / 1200, a2 = (6 + sqrt 15) / 21, b2 = (9 - 2 sqrt 15) / 21,
// w2 = (155 + sqrt 15) / 1200; values to double precision.
constexpr double ra1 = 0.10128650732345633880, rb1 = 0.79742698535308732240;
constexpr double rw1 = 0.12593918054482715260;
constexpr double ra2 = 0.47014206410511508977, rb2 = 0.059715871789769820459;
constexpr double rw2 = 0.13239415278850618074;
constexpr TriPoint radon7[] = {
    {1.0 / 3, 1.0 / 3, 1.0 / 3, 0.225},
    {rb1, ra1, ra1, rw1},
    {ra1, rb1, ra1, rw1},
    {ra1, ra1, rb1, rw1},
    {rb2, ra2, ra2, rw2},
    {ra2, rb2, ra2, rw2},
    {ra2, ra2, rb2, rw2},
};

// Degree 6, 12 points (D. A. Dunavant, "High degree efficient symmetrical Gaussian quadrature
// rules for the triangle", IJNME 21, 1985); the published values refined to double precision
// by Newton's method on the moment equations.
constexpr double da = 0.24928674517091042129, dfa = 0.50142650965817915742;
constexpr double dwa = 0.11678627572637936603;
constexpr double db = 0.063089014491502228340, dfb = 0.87382197101699554332;
constexpr double dwb = 0.050844906370206816921;
constexpr double dc1 = 0.053145049844816947353, dc2 = 0.31035245103378440542;
constexpr double dc3 = 0.63650249912139864723;
constexpr double dwc = 0.082851075618373575194;
constexpr TriPoint dunavant12[] = {
    {dfa, da, da, dwa},   {da, dfa, da, dwa},   {da, da, dfa, dwa},   {dfb, db, db, dwb},
    {db, dfb, db, dwb},   {db, db, dfb, dwb},   {dc1, dc2, dc3, dwc}, {dc1, dc3, dc2, dwc},
    {dc2, dc1, dc3, dwc}, {dc2, dc3, dc1, dwc}, {dc3, dc1, dc2, dwc}, {dc3, dc2, dc1, dwc},
};

constexpr TriPoint centroid1[] = {{1.0 / 3, 1.0 / 3, 1.0 / 3, 1.0}};
constexpr TriPoint midpoints3[] = {
    {0.5, 0.5, 0.0, 1.0 / 3}, {0.0, 0.5, 0.5, 1.0 / 3}, {0.5, 0.0, 0.5, 1.0 / 3}};
constexpr TriPoint vertices7[] = {{1.0 / 3, 1.0 / 3, 1.0 / 3, 0.45},
                                  {0.5, 0.5, 0.0, 2.0 / 15},
                                  {0.0, 0.5, 0.5, 2.0 / 15},
                                  {0.5, 0.0, 0.5, 2.0 / 15},
                                  {1.0, 0.0, 0.0, 0.05},
                                  {0.0, 1.0, 0.0, 0.05},
                                  {0.0, 0.0, 1.0, 0.05}};
constexpr TriPoint negative4[] = {{1.0 / 3, 1.0 / 3, 1.0 / 3, -0.5625},
                                  {0.6, 0.2, 0.2, 25.0 / 48},
                                  {0.2, 0.6, 0.2, 25.0 / 48},
                                  {0.2, 0.2, 0.6, 25.0 / 48}};

template <int N>
void
copy_rule(const TriPoint (&rule)[N], double *points, double *weights, int *count)
{
  for (int i = 0; i < N; ++i) {
    points[3 * i] = rule[i].l1;
    points[3 * i + 1] = rule[i].l2;
    points[3 * i + 2] = rule[i].l3;
    weights[i] = rule[i].w;
  }
  *count = N;
}

// ---- right-triangle rules --------------------------------------------------------------------

int
fail(int *count)
{
  *count = 0;
  return 0;
}

/// Inner rule of a product rule along one ray at ratio rho: from a rule table, or the fitted
/// x / r^7 rule of the given order.
int
inner_rule(bool from_table, int which, double rho, double *x, double *w, int *count)
{
  int flag;
  if (from_table)
    return getpgq_tab(&which, &rho, &flag, x, w, count);
  return getpgq_sdivr7(&which, &rho, &flag, x, w, count);
}

/// Below this outer ratio the outer points are spread evenly in the angle at the apex.
constexpr double OUTER_GRADING_RATIO = 0.1;

/// Product rule: outer rule along the base at sqrt(d^2 + A^2) / B, then along each ray to an
/// outer point c_i the inner rule at d / sqrt(A^2 + B^2 c_i^2).
int
pqt_product_rule(
    int outer_table, bool inner_from_table, int inner, double *weights, double *points, int *count)
{
  const TriangleState &t = g_quad.tri;
  double c[PQT_MAX_1D], cw[PQT_MAX_1D], r[PQT_MAX_1D], rw[PQT_MAX_1D];
  int nout, flag;
  double rho0 = std::sqrt(t.d * t.d + t.a * t.a) / t.b;
  if (!getpgq_tab(&outer_table, &rho0, &flag, c, cw, &nout))
    return fail(count);
  // After the integration along the rays the integrand along the base has a peak of width
  // rho0 at the foot, which no Gauss rule on the base resolves once rho0 is small (a field
  // point close to a long flat triangle, as next to the front side of a quarter-point
  // element). Taken in the angle at the apex the peak is smooth: the angular rule of the same
  // order replaces the table's.
  if (rho0 < OUTER_GRADING_RATIO && !get_triangle_polar(&nout, &rho0, c, cw, &nout))
    return fail(count);
  int n = 0;
  for (int i = 0; i < nout; ++i) {
    const double rho = t.d / std::sqrt(t.a * t.a + t.b * t.b * c[i] * c[i]);
    int nin;
    if (!inner_rule(inner_from_table, inner, rho, r, rw, &nin))
      return fail(count);
    for (int j = 0; j < nin; ++j) {
      points[2 * n] = r[j];
      points[2 * n + 1] = c[i];
      weights[n] = cw[i] * rw[j];
      ++n;
    }
  }
  *count = n;
  return 1;
}

// Gauss-Legendre rules of every order 1..PQT_MAX_1D on [0, 1], to double precision: Newton's
// method on the three-term recurrence of the Legendre polynomials. Computed once.
struct UnitGaussRules {
  double x[PQT_MAX_1D + 1][PQT_MAX_1D];
  double w[PQT_MAX_1D + 1][PQT_MAX_1D];
};

// P_n(z) and its derivative, |z| < 1, n >= 1.
void
legendre(int n, double z, double *p, double *dp)
{
  double p0 = 1.0, p1 = z;
  for (int k = 2; k <= n; ++k) {
    const double p2 = ((2 * k - 1) * z * p1 - (k - 1) * p0) / k;
    p0 = p1;
    p1 = p2;
  }
  *p = p1;
  *dp = n * (z * p1 - p0) / (z * z - 1.0);
}

UnitGaussRules
make_unit_gauss_rules()
{
  UnitGaussRules r{};
  const double pi = 3.14159265358979323846;
  for (int n = 1; n <= PQT_MAX_1D; ++n) {
    for (int i = 0; i < (n + 1) / 2; ++i) {
      // The i-th largest root, from its asymptotic estimate.
      double z = std::cos(pi * (i + 0.75) / (n + 0.5)), p = 0.0, dp = 1.0;
      for (int it = 0; it < 100; ++it) {
        legendre(n, z, &p, &dp);
        const double step = p / dp;
        z -= step;
        if (std::fabs(step) < 1e-16)
          break;
      }
      legendre(n, z, &p, &dp);
      const double w = 1.0 / ((1.0 - z * z) * dp * dp);
      r.x[n][n - 1 - i] = (1.0 + z) / 2.0;
      r.x[n][i] = (1.0 - z) / 2.0;
      r.w[n][n - 1 - i] = r.w[n][i] = w;
    }
  }
  return r;
}

const UnitGaussRules &
unit_gauss_rules()
{
  static const UnitGaussRules rules = make_unit_gauss_rules();
  return rules;
}

// The sinh substitution of [0, 1] for a function whose near singularity lies at the complex
// points +-i s (s > 0) off the end 0: x = s sinh(T u), T = asinh(1 / s), n Gauss points in u.
// x and w (w the weight of dx) of n points.
void
sinh_points(int n, double s, double *x, double *w)
{
  const UnitGaussRules &g = unit_gauss_rules();
  const double t = std::asinh(1.0 / s);
  for (int i = 0; i < n; ++i) {
    const double e = std::exp(t * g.x[n][i]);
    x[i] = s * 0.5 * (e - 1.0 / e);
    w[i] = s * 0.5 * (e + 1.0 / e) * t * g.w[n][i];
  }
}

// Gauss points on [0, 1] as they are: x and w of n points.
void
unit_points(int n, double *x, double *w)
{
  const UnitGaussRules &g = unit_gauss_rules();
  for (int i = 0; i < n; ++i) {
    x[i] = g.x[n][i];
    w[i] = g.w[n][i];
  }
}

// Points along one direction of the estimated rule, for a near singularity at +-i s off the end
// 0 of [0, 1]: from s = 1 on, plain Gauss points, which integrate the element's polynomial
// parts (shape functions, the map) exactly and converge as fast there; closer, the sinh
// substitution. Writes n.
void
estimated_points(double s, double *x, double *w, int *n)
{
  if (s >= SINH_SCALE_LIMIT) {
    // An n-point rule errs by about rho^(-2 n), rho the sum of the semi-axes of the ellipse
    // with foci at the ends of [0, 1] through the singularity.
    const std::complex<double> z(-1.0, 2.0 * s), root = std::sqrt(z * z - 1.0);
    const double rho = std::fmax(std::abs(z + root), std::abs(z - root));
    const int order = static_cast<int>(std::ceil(SINH_ERROR_EXPONENT / (2.0 * std::log(rho))));
    *n = order < SINH_MIN_ORDER ? SINH_MIN_ORDER : (order > PQT_MAX_1D ? PQT_MAX_1D : order);
    unit_points(*n, x, w);
    return;
  }
  *n = pqt_sinh_order(std::asinh(1.0 / s));
  sinh_points(*n, s, x, w);
}

// The sinh rule with the given point counts, or (estimated) those of estimated_points.
int
sinh_rule(int order1, int order2, bool estimated, double *weights, double *points, int *count)
{
  const TriangleState &t = g_quad.tri;
  if (!(t.d > 0.0) || !(t.b > 0.0))
    return fail(count);
  if (!estimated && (order1 < 1 || order1 > PQT_MAX_1D || order2 < 1 || order2 > PQT_MAX_1D))
    return fail(count);
  const double h = std::sqrt(t.d * t.d + t.a * t.a);
  double c[PQT_MAX_1D], cw[PQT_MAX_1D], r[PQT_MAX_1D], rw[PQT_MAX_1D];
  int nout = order2;
  if (estimated)
    estimated_points(h / t.b, c, cw, &nout);
  else
    sinh_points(nout, h / t.b, c, cw);
  int n = 0;
  for (int i = 0; i < nout; ++i) {
    const double reach = std::sqrt(t.a * t.a + t.b * t.b * c[i] * c[i]);
    int nin = order1;
    if (estimated)
      estimated_points(t.d / reach, r, rw, &nin);
    else
      sinh_points(nin, t.d / reach, r, rw);
    for (int j = 0; j < nin; ++j, ++n) {
      points[2 * n] = r[j];
      points[2 * n + 1] = c[i];
      weights[n] = cw[i] * r[j] * rw[j];
    }
  }
  // Where the plain rule of the caller's orders takes fewer points (a triangle far from the
  // point for its size, where that rule is already as fine as it needs), it is kept.
  if (estimated && order1 > 0 && order2 > 0 && n > order1 * order2)
    return pqt_conv_rule(&order1, &order2, weights, points, count);
  *count = n;
  return 1;
}

} // namespace

int
pqt_sinh_order(double length)
{
  // In the substituted coordinate the singularity lies pi / 2 off an interval of this length:
  // an n-point Gauss rule then errs by about exp(-2 n asinh(pi / length)).
  const double rate = std::asinh(3.14159265358979323846 / std::fmax(length, 1e-3));
  const int n = static_cast<int>(std::ceil(SINH_ERROR_EXPONENT / (2.0 * rate)));
  return n < SINH_MIN_ORDER ? SINH_MIN_ORDER : (n > PQT_MAX_1D ? PQT_MAX_1D : n);
}

int
pqt_sinh_rule(const int *order1, const int *order2, double *weights, double *points, int *count)
{
  return sinh_rule(*order1, *order2, false, weights, points, count);
}

int
pqt_sinh_estimated_rule(
    const int *order1, const int *order2, double *weights, double *points, int *count)
{
  return sinh_rule(*order1, *order2, true, weights, points, count);
}

int
gauss(const int *n, double *x, double *w)
{
  const CeGaussTable *t = find_gauss(*n);
  if (!t) {
    mark_error_i(" Unsupported Gauss Request ", *n);
    return 0;
  }
  for (int i = 0; i < t->order; ++i) {
    x[i] = t->x[i];
    w[i] = t->w[i];
  }
  return 1;
}

void
triangular_gauss_points(const int *rule, double *points, double *weights, int *count)
{
  switch (*rule) {
  case 1:
    copy_rule(centroid1, points, weights, count);
    break;
  case 2:
    copy_rule(midpoints3, points, weights, count);
    break;
  case 3:
    copy_rule(vertices7, points, weights, count);
    break;
  case 4:
    copy_rule(radon7, points, weights, count);
    break;
  case 6:
    copy_rule(negative4, points, weights, count);
    break;
  default:
    copy_rule(dunavant12, points, weights, count);
    break;
  }
}

void
gauss_quadri_01(const int *n,
                const double *x,
                const double *w,
                double *points,
                double *weights,
                const int *stride)
{
  int p = 0;
  for (int i = 0; i < *n; ++i)
    for (int j = 0; j < *n; ++j, ++p) {
      points[(long)p * *stride] = x[i];
      points[(long)p * *stride + 1] = x[j];
      weights[p] = w[i] * w[j];
    }
}

int
gauss_quadri(const int *n, double *points, double *weights, const int *stride)
{
  double x[PQT_MAX_1D], w[PQT_MAX_1D];
  if (!gauss(n, x, w))
    return 0;
  gauss_quadri_01(n, x, w, points, weights, stride);
  return 1;
}

int
getpg0q_unit(const int *n, double *x, double *w, int *count)
{
  if (!gauss(n, x, w))
    return fail(count);
  for (int i = 0; i < *n; ++i) {
    x[i] = (x[i] + 1.0) / 2.0;
    w[i] /= 2.0;
  }
  *count = *n;
  return 1;
}

int
getpg0q_u(const int *n, double *x, double *w, int *count)
{
  if (!getpg0q_unit(n, x, w, count))
    return 0;
  for (int i = 0; i < *n; ++i)
    w[i] *= x[i];
  return 1;
}

int
get_triangle_polar(const int *n, const double *a, double *x, double *w, int *count)
{
  double gx[PQT_MAX_1D], gw[PQT_MAX_1D];
  if (!gauss(n, gx, gw))
    return fail(count);
  const double ratio = *a;
  const double theta_max = std::atan2(1.0, ratio);
  for (int i = 0; i < *n; ++i) {
    const double theta = (gx[i] + 1.0) * theta_max / 2.0;
    const double c = std::cos(theta);
    x[i] = ratio * std::tan(theta);
    w[i] = ratio * (theta_max / 2.0) * gw[i] / (c * c);
  }
  *count = *n;
  return 1;
}

int
getpgq_tab(const int *table, const double *ratio, int *flag, double *x, double *w, int *count)
{
  int code, order1, order2;
  if (!itab_lookup(table, ratio, &code, &order1, &order2))
    return fail(count);
  *flag = 0;
  switch (code) {
  case 5:
    return getpg0q_divr5(&order1, ratio, flag, x, w, count);
  case 15:
    return getpgq_sdivr5(&order1, ratio, flag, x, w, count);
  case 17:
    return getpgq_sdivr7(&order1, ratio, flag, x, w, count);
  case -1:
    return get_triangle_polar(&order1, ratio, x, w, count);
  default:
    return getpg0q_unit(&order1, x, w, count);
  }
}

void
pqt_set_triangle(const double *d, const double *a, const double *b)
{
  g_quad.tri = TriangleState{*d, *a, *b};
}

int
pqt_conv_rule(const int *order1, const int *order2, double *weights, double *points, int *count)
{
  double x1[PQT_MAX_1D], w1[PQT_MAX_1D], x2[PQT_MAX_1D], w2[PQT_MAX_1D];
  if (!gauss(order1, x1, w1) || !gauss(order2, x2, w2))
    return fail(count);
  int n = 0;
  for (int i = 0; i < *order1; ++i) {
    const double xi = (x1[i] + 1.0) / 2.0;
    for (int j = 0; j < *order2; ++j, ++n) {
      points[2 * n] = xi;
      points[2 * n + 1] = (x2[j] + 1.0) / 2.0;
      weights[n] = xi * w1[i] * w2[j] / 4.0;
    }
  }
  *count = n;
  return 1;
}

int
pqt_conv_graded_rule(
    const int *order1, const int *order2, double *weights, double *points, int *count)
{
  const TriangleState &t = g_quad.tri;
  double x1[PQT_MAX_1D], w1[PQT_MAX_1D], x2[PQT_MAX_1D], w2[PQT_MAX_1D];
  if (!(t.b > 0.0) || !gauss(order1, x1, w1) || !gauss(order2, x2, w2))
    return fail(count);
  // Panels [0, e], [e, 4 e], [4 e, 16 e], ... up to 1 with e = A / B (or the smallest first
  // panel that keeps the rule within PQT_MAX_POINTS).
  const int most = PQT_MAX_POINTS / (*order1 * *order2);
  double edges[PQT_MAX_POINTS + 1];
  int panels = 1;
  edges[0] = 0.0;
  double e = std::fmax(t.a / t.b, std::pow(0.25, most - 1));
  while (e < 1.0 && panels < most) {
    edges[panels++] = e;
    e *= 4.0;
  }
  edges[panels] = 1.0;
  int n = 0;
  for (int i = 0; i < *order1; ++i) {
    const double xi = (x1[i] + 1.0) / 2.0;
    for (int p = 0; p < panels; ++p) {
      const double lo = edges[p], len = edges[p + 1] - lo;
      for (int j = 0; j < *order2; ++j, ++n) {
        points[2 * n] = xi;
        points[2 * n + 1] = lo + len * (x2[j] + 1.0) / 2.0;
        weights[n] = xi * w1[i] * len * w2[j] / 4.0;
      }
    }
  }
  *count = n;
  return 1;
}

int
pqt_sdivr7_pqu_tabv(
    const int *order1, const int *order2, double *weights, double *points, int *count)
{
  return pqt_product_rule(*order2, false, *order1, weights, points, count);
}

int
pqt_AdivB_rule(const int *order1, const int *order2, double *weights, double *points, int *count)
{
  (void)order2;
  const TriangleState &t = g_quad.tri;
  double ratio = t.a / t.b;
  int code, o1, o2;
  if (!itab_lookup(order1, &ratio, &code, &o1, &o2))
    return fail(count);
  std::fprintf(tul_output(), " AdivB rule %lf %d tab %d %d %d \n", ratio, *order1, code, o1, o2);
  return pqt_conv_rule(&o1, &o2, weights, points, count);
}

int
pqt_AdivB_utab_vtab(
    const int *order1, const int *order2, double *weights, double *points, int *count)
{
  return pqt_product_rule(*order2, true, *order1, weights, points, count);
}

int
pqt_AdivB_simple_utab_vtab(
    const int *order1, const int *order2, double *weights, double *points, int *count)
{
  const TriangleState &t = g_quad.tri;
  double ratio = t.a / t.b;
  double xi[PQT_MAX_1D], wxi[PQT_MAX_1D], eta[PQT_MAX_1D], weta[PQT_MAX_1D];
  int nxi, neta, flag;
  if (!getpgq_tab(order1, &ratio, &flag, xi, wxi, &nxi) ||
      !getpgq_tab(order2, &ratio, &flag, eta, weta, &neta))
    return fail(count);
  int n = 0;
  for (int i = 0; i < nxi; ++i)
    for (int j = 0; j < neta; ++j, ++n) {
      points[2 * n] = xi[i];
      points[2 * n + 1] = eta[j];
      weights[n] = xi[i] * wxi[i] * weta[j];
    }
  *count = n;
  return 1;
}

// Cuts of [0, 1] into the panels [0, e], [e, q e], ... [.., 1], panels of them.
void
geometric_cuts(int panels, double q, double *cuts)
{
  cuts[panels] = 1.0;
  for (int p = panels - 1; p >= 1; --p)
    cuts[p] = cuts[p + 1] / q;
  cuts[0] = 0.0;
}

int
pqt_AdivB_simple_graded_rule(
    const int *order1, const int *order2, double *weights, double *points, int *count)
{
  const TriangleState &t = g_quad.tri;
  double ratio = t.a / t.b;
  double xi[PQT_MAX_1D], wxi[PQT_MAX_1D], eta[PQT_MAX_1D], weta[PQT_MAX_1D];
  int nxi, neta, flag;
  if (!getpgq_tab(order1, &ratio, &flag, xi, wxi, &nxi) ||
      !getpgq_tab(order2, &ratio, &flag, eta, weta, &neta) || nxi <= 0 || neta <= 0)
    return fail(count);
  // Along the base the table's point count, as Gauss points on each panel.
  if (!getpg0q_unit(&neta, eta, weta, &neta))
    return fail(count);
  int px = GRADED_PANELS, pe = GRADED_PANELS;
  while (px * pe * nxi * neta > PQT_MAX_POINTS && (px > 1 || pe > 1)) {
    if (px >= pe)
      --px;
    else
      --pe;
  }
  double xcut[GRADED_PANELS + 1], ecut[GRADED_PANELS + 1];
  geometric_cuts(px, GRADED_RATIO, xcut);
  geometric_cuts(pe, GRADED_RATIO, ecut);
  int n = 0;
  for (int p = 0; p < px; ++p) {
    const double lo = xcut[p], len = xcut[p + 1] - lo;
    for (int i = 0; i < nxi; ++i) {
      const double x = lo + len * xi[i], w = len * wxi[i];
      for (int r = 0; r < pe; ++r) {
        const double elo = ecut[r], elen = ecut[r + 1] - elo;
        for (int j = 0; j < neta; ++j, ++n) {
          points[2 * n] = x;
          points[2 * n + 1] = elo + elen * eta[j];
          weights[n] = x * w * elen * weta[j];
        }
      }
    }
  }
  *count = n;
  return 1;
}
