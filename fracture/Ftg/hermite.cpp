// K against crack length for the life integrators: the cubic Hermite curve (monotone or chord
// tangents) with its evaluation and look-ups by length or K, and the cubic spline over arc
// length.
#include "Ftg/hermite.h"

#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

struct HermiteState {
  int tangents; // HermiteTangents of the next HermiteInit
};
HermiteState hermite_state = {HERMITE_MONOTONE};

void
segment(HermiteCoef &c, double p0, double p1, double t0, double t1)
{
  c.a0 = p0;
  c.a1 = t0;
  c.a2 = 3 * (p1 - p0) - 2 * t0 - t1;
  c.a3 = 2 * (p0 - p1) + t0 + t1;
}

double
eval(const HermiteCoef &c, double t)
{
  return ((c.a3 * t + c.a2) * t + c.a1) * t + c.a0;
}

double
deriv(const HermiteCoef &c, double t)
{
  return (3 * c.a3 * t + 2 * c.a2) * t + c.a1;
}

void
chord_tangents(HermiteDataRec &h)
{
  const int n = h.num_segs;
  std::vector<double> tx(size_t(n) + 1), ty(size_t(n) + 1);
  tx[0] = 0;
  ty[0] = 2 * h.y[1];
  for (int j = 1; j < n; j++) {
    tx[size_t(j)] = (h.x[j + 1] - h.x[j - 1]) / 2;
    ty[size_t(j)] = (h.y[j + 1] - h.y[j - 1]) / 2;
  }
  tx[size_t(n)] = h.x[n] - h.x[n - 1];
  ty[size_t(n)] = h.y[n] - h.y[n - 1];
  for (int j = 0; j < n; j++) {
    segment(h.x_coefs[j], h.x[j], h.x[j + 1], tx[size_t(j)], tx[size_t(j) + 1]);
    segment(h.y_coefs[j], h.y[j], h.y[j + 1], ty[size_t(j)], ty[size_t(j) + 1]);
  }
}

double
sign(double v)
{
  return v > 0 ? 1 : v < 0 ? -1 : 0;
}

// Shape-preserving slopes at the history points (Fritsch and Carlson, "Monotone piecewise
// cubic interpolation", SIAM J. Numer. Anal. 17, 1980; the weighted harmonic mean inside and
// the three-point end formula of Fritsch and Butland). Only the history's own chords enter:
// the long chord from the origin would distort the slope at the first point.
std::vector<double>
monotone_slopes(const double *x, const double *y, int n)
{
  std::vector<double> m(static_cast<size_t>(n));
  if (n == 1) {
    m[0] = y[0] / (2 * x[0]); // the sqrt(a) rise of the segment from the origin
    return m;
  }
  std::vector<double> h(size_t(n) - 1), d(size_t(n) - 1);
  for (int k = 0; k + 1 < n; k++) {
    h[size_t(k)] = x[k + 1] - x[k];
    d[size_t(k)] = (y[k + 1] - y[k]) / h[size_t(k)];
  }
  if (n == 2) {
    m[0] = m[1] = d[0];
    return m;
  }
  for (int k = 1; k + 1 < n; k++) {
    const double d0 = d[size_t(k) - 1], d1 = d[size_t(k)];
    if (d0 * d1 <= 0) {
      m[size_t(k)] = 0;
      continue;
    }
    const double w1 = 2 * h[size_t(k)] + h[size_t(k) - 1];
    const double w2 = h[size_t(k)] + 2 * h[size_t(k) - 1];
    m[size_t(k)] = (w1 + w2) / (w1 / d0 + w2 / d1);
  }
  auto end_slope = [](double h0, double h1, double d0, double d1) {
    double s = ((2 * h0 + h1) * d0 - h0 * d1) / (h0 + h1);
    if (sign(s) != sign(d0))
      s = 0;
    else if (sign(d0) != sign(d1) && std::fabs(s) > 3 * std::fabs(d0))
      s = 3 * d0;
    return s;
  };
  m[0] = end_slope(h[0], h[1], d[0], d[1]);
  m[size_t(n) - 1] =
      end_slope(h[size_t(n) - 2], h[size_t(n) - 3], d[size_t(n) - 2], d[size_t(n) - 3]);
  return m;
}

// Crack length linear in t on every history segment, K cubic with the monotone slopes. The
// segment from the origin runs a = a_0 t^2, K = K_0 t: it starts vertically and rises like
// sqrt(a), as K does near the mouth of a crack, and is exact for K ~ sqrt(a).
bool
monotone_tangents(HermiteDataRec &h, const double *x, const double *y, int n)
{
  if (!(x[0] > 0))
    return false;
  for (int k = 0; k + 1 < n; k++)
    if (!(x[k + 1] > x[k]))
      return false;
  const std::vector<double> m = monotone_slopes(x, y, n);
  segment(h.x_coefs[0], 0, x[0], 0, 2 * x[0]);
  segment(h.y_coefs[0], 0, y[0], y[0], y[0]);
  for (int k = 0; k + 1 < n; k++) {
    const double hk = x[k + 1] - x[k];
    segment(h.x_coefs[k + 1], x[k], x[k + 1], hk, hk);
    segment(h.y_coefs[k + 1], y[k], y[k + 1], hk * m[size_t(k)], hk * m[size_t(k) + 1]);
  }
  return true;
}

// Root of P(t) = target on [lo, hi], where P(lo) and P(hi) lie on either side of it: Newton
// steps kept inside a shrinking bracket, bisection where a step leaves it.
double
solve(const HermiteCoef &c, double target, double lo, double hi, double t)
{
  double glo = eval(c, lo) - target;
  if (glo == 0)
    return lo;
  if (eval(c, hi) - target == 0)
    return hi;
  t = std::clamp(t, lo, hi);
  for (int it = 0; it < 200; it++) {
    const double g = eval(c, t) - target;
    if (g == 0)
      return t;
    if (sign(g) == sign(glo)) {
      lo = t;
      glo = g;
    } else {
      hi = t;
    }
    const double dp = deriv(c, t);
    double tn = dp != 0 ? t - g / dp : 0.5 * (lo + hi);
    if (!(tn > lo && tn < hi))
      tn = 0.5 * (lo + hi);
    if (std::fabs(tn - t) <= 1e-15 || hi - lo <= 1e-15)
      return tn;
    t = tn;
  }
  return t;
}

bool
between(double v, double p, double q)
{
  return (p <= v && v <= q) || (q <= v && v <= p);
}

} // namespace

int
HermiteSetTangents(int rule)
{
  const int old = hermite_state.tangents;
  hermite_state.tangents = rule == HERMITE_CHORDS ? HERMITE_CHORDS : HERMITE_MONOTONE;
  return old;
}

HermiteData
HermiteInit(int num_pts, const double *x, const double *y)
{
  if (num_pts < 1 || !x || !y)
    return nullptr;
  auto *h = static_cast<HermiteData>(std::calloc(1, sizeof(HermiteDataRec)));
  if (!h)
    return nullptr;
  const size_t n = size_t(num_pts);
  h->x = static_cast<double *>(std::calloc(n + 1, sizeof(double)));
  h->y = static_cast<double *>(std::calloc(n + 1, sizeof(double)));
  h->x_coefs = static_cast<HermiteCoef *>(std::calloc(n, sizeof(HermiteCoef)));
  h->y_coefs = static_cast<HermiteCoef *>(std::calloc(n, sizeof(HermiteCoef)));
  if (!h->x || !h->y || !h->x_coefs || !h->y_coefs) {
    HermiteFree(h);
    return nullptr;
  }
  h->num_segs = num_pts;
  h->extrap_to_zero = 1;
  for (size_t i = 0; i < n; i++) {
    h->x[i + 1] = x[i];
    h->y[i + 1] = y[i];
  }
  if (hermite_state.tangents == HERMITE_CHORDS || !monotone_tangents(*h, x, y, num_pts))
    chord_tangents(*h);
  return h;
}

void
HermiteEvaluate(const HermiteCoef *coef, double t, double *value)
{
  if (coef && value)
    *value = eval(*coef, t);
}

void
HermiteDerivEvaluate(const HermiteCoef *coef, double t, double *value)
{
  if (coef && value)
    *value = deriv(*coef, t);
}

int
HermiteFindY(HermiteData h, double x, double *y)
{
  if (!h || !y || !(x >= h->x[0]) || x > h->x[h->num_segs])
    return -1;
  int j = h->cur_seg_x;
  if (j < 0 || j >= h->num_segs || x < h->x[j])
    j = 0;
  while (j < h->num_segs && !(h->x[j] <= x && x <= h->x[j + 1]))
    j++;
  if (j >= h->num_segs)
    return -1;
  h->cur_seg_x = j;
  const double len = h->x[j + 1] - h->x[j];
  const double t0 = len != 0 ? (x - h->x[j]) / len : 0.0;
  const double t = solve(h->x_coefs[j], x, 0, 1, t0);
  *y = eval(h->y_coefs[j], t);
  return 0;
}

int
HermiteFindX(HermiteData h, double y, double *x)
{
  if (!h || !x || !std::isfinite(y))
    return -1;
  for (int j = 0; j < h->num_segs; j++) {
    const HermiteCoef &c = h->y_coefs[j];
    // The segment's turning points on (0, 1) split it into monotone pieces.
    double cuts[4] = {0, 0, 0, 1};
    int nc = 1;
    const double A = 3 * c.a3, B = 2 * c.a2, C = c.a1;
    double roots[2];
    int nr = 0;
    if (A != 0) {
      const double disc = B * B - 4 * A * C;
      if (disc >= 0) {
        const double s = std::sqrt(disc);
        roots[nr++] = (-B - s) / (2 * A);
        roots[nr++] = (-B + s) / (2 * A);
      }
    } else if (B != 0) {
      roots[nr++] = -C / B;
    }
    std::sort(roots, roots + nr);
    for (int r = 0; r < nr; r++)
      if (roots[r] > 0 && roots[r] < 1)
        cuts[nc++] = roots[r];
    cuts[nc++] = 1;
    for (int p = 0; p + 1 < nc; p++) {
      const double lo = cuts[p], hi = cuts[p + 1];
      const double ylo = eval(c, lo), yhi = eval(c, hi);
      if (!between(y, ylo, yhi))
        continue;
      const double t0 = yhi != ylo ? lo + (hi - lo) * (y - ylo) / (yhi - ylo) : lo;
      const double t = solve(c, y, lo, hi, t0);
      h->cur_seg_y = j;
      *x = eval(h->x_coefs[j], t);
      return 0;
    }
  }
  return -1;
}

void
HermiteFree(HermiteData h)
{
  if (!h)
    return;
  std::free(h->x);
  std::free(h->y);
  std::free(h->x_coefs);
  std::free(h->y_coefs);
  std::free(h);
}

int
HermitePlot(HermiteData h)
{
  if (!h)
    return 0;
  for (int j = 0; j < h->num_segs; j++)
    for (int i = 0; i < 20; i++) {
      double xv, yv;
      HermiteEvaluate(&h->x_coefs[j], 0.05 * i, &xv);
      HermiteEvaluate(&h->y_coefs[j], 0.05 * i, &yv);
      (void)xv;
      (void)yv;
    }
  return h->num_segs;
}

// ---- arc-length spline ----------------------------------------------------------------------

namespace {

struct SplineState {
  int extrap_to_zero; // start the spline at the origin
  double last_s;      // arc length of the last lookup
  double seg_start;   // arc length at the start of the cached segment
  int seg;            // the cached segment
};
SplineState spline_state = {1, 0.0, 0.0, 0};

double *
darray(size_t n)
{
  return static_cast<double *>(utl_calloc(n, sizeof(double)));
}

void
reset_search(void)
{
  spline_state.last_s = 0;
  spline_state.seg_start = 0;
  spline_state.seg = 0;
}

} // namespace

SplineData
SplineInterpInit(FtgKvsAData hist, double *total_len)
{
  if (!hist || hist->num_pts < 1 || !hist->a || !hist->K || !total_len)
    return nullptr;
  reset_search();
  const int start0 = spline_state.extrap_to_zero;
  const int nseg = start0 ? hist->num_pts : hist->num_pts - 1;
  if (nseg < 1)
    return nullptr;
  const size_t nn = size_t(nseg) + 1;
  auto *sp = static_cast<SplineData>(utl_calloc(1, sizeof(SplineDataRec)));
  sp->num_segs = nseg;
  sp->extrap_to_zero = start0;
  sp->seg_lengths = darray(size_t(nseg));
  sp->a = darray(nn);
  sp->b = darray(nn);
  sp->c = darray(nn);
  sp->r1 = darray(nn);
  sp->r2 = darray(nn);
  sp->u = darray(nn);
  sp->v = darray(nn);
  sp->tmp = darray(nn);
  sp->ca = darray(nn);
  sp->K = darray(nn);
  for (int i = 0; i < hist->num_pts; i++) {
    sp->ca[i + start0] = hist->a[i];
    sp->K[i + start0] = hist->K[i];
  }
  const double *P0 = sp->ca, *P1 = sp->K;
  double total = 0;
  for (int j = 0; j < nseg; j++) {
    const double L = std::hypot(P0[j + 1] - P0[j], P1[j + 1] - P1[j]);
    if (!(L > 0) || !std::isfinite(L)) {
      utl_echo_printf("SplineInterpInit : Singular Spline system\n");
      SplineFree(sp);
      return nullptr;
    }
    sp->seg_lengths[j] = L;
    total += L;
  }
  const double *L = sp->seg_lengths;
  // Turns of more than 45 degrees between chords make the spline a polyline.
  for (int j = 1; j < nseg; j++) {
    const double dot =
        -((P0[j + 1] - P0[j]) * (P0[j] - P0[j - 1]) + (P1[j + 1] - P1[j]) * (P1[j] - P1[j - 1])) /
        (L[j] * L[j - 1]);
    if (std::acos(std::clamp(dot, -1.0, 1.0)) < 2.356194)
      sp->linear_flg = 1;
  }
  const int n = nseg;
  if (sp->linear_flg) {
    if (start0) {
      sp->u[0] = 0;
      sp->v[0] = 1;
      if (n > 1) {
        sp->u[1] = (P0[2] - P0[1]) / L[1];
        sp->v[1] = (P1[2] - P1[1]) / L[1];
      }
    }
  } else {
    // Tridiagonal system of the node tangents by arc length, one right-hand side per
    // coordinate: a sub-, b main and c super-diagonal.
    if (start0) {
      sp->b[0] = 1;
      sp->r1[0] = 0;
      sp->r2[0] = 1;
    } else {
      sp->b[0] = 1;
      sp->c[0] = 0.5;
      sp->r1[0] = 3 / (2 * L[0]) * (P0[1] - P0[0]);
      sp->r2[0] = 3 / (2 * L[0]) * (P1[1] - P1[0]);
    }
    for (int j = 1; j < n; j++) {
      sp->a[j] = L[j];
      sp->b[j] = 2 * (L[j - 1] + L[j]);
      sp->c[j] = L[j - 1];
      const double f = 3 / (L[j - 1] * L[j]);
      sp->r1[j] =
          f * (L[j - 1] * L[j - 1] * (P0[j + 1] - P0[j]) + L[j] * L[j] * (P0[j] - P0[j - 1]));
      sp->r2[j] =
          f * (L[j - 1] * L[j - 1] * (P1[j + 1] - P1[j]) + L[j] * L[j] * (P1[j] - P1[j - 1]));
    }
    sp->a[n] = 2;
    sp->b[n] = 4;
    sp->r1[n] = 6 / L[n - 1] * (P0[n] - P0[n - 1]);
    sp->r2[n] = 6 / L[n - 1] * (P1[n] - P1[n - 1]);
    // Forward elimination and back substitution (Thomas).
    double piv = sp->b[0];
    bool singular = piv == 0;
    if (!singular) {
      sp->u[0] = sp->r1[0] / piv;
      sp->v[0] = sp->r2[0] / piv;
    }
    for (int j = 1; j <= n && !singular; j++) {
      sp->tmp[j] = sp->c[j - 1] / piv;
      piv = sp->b[j] - sp->a[j] * sp->tmp[j];
      if (piv == 0) {
        singular = true;
        break;
      }
      sp->u[j] = (sp->r1[j] - sp->a[j] * sp->u[j - 1]) / piv;
      sp->v[j] = (sp->r2[j] - sp->a[j] * sp->v[j - 1]) / piv;
    }
    if (singular) {
      utl_echo_printf("SplineInterpInit : Singular Spline system\n");
      SplineFree(sp);
      return nullptr;
    }
    for (int j = n - 1; j >= 0; j--) {
      sp->u[j] -= sp->tmp[j + 1] * sp->u[j + 1];
      sp->v[j] -= sp->tmp[j + 1] * sp->v[j + 1];
    }
  }
  *total_len = total;
  return sp;
}

int
SplineInterp(SplineData sp, double s, FtgKvsAData hist, double *K, double *a)
{
  (void)hist; // the nodes are the spline's own copy
  if (!sp || !K || !a || !(s >= 0))
    return 0;
  if (s == 0) {
    *a = sp->ca[0];
    *K = sp->K[0];
    spline_state.last_s = 0;
    return 1;
  }
  if (s < spline_state.last_s || spline_state.seg >= sp->num_segs) {
    spline_state.seg = 0;
    spline_state.seg_start = 0;
  }
  int j = spline_state.seg;
  double start = spline_state.seg_start;
  while (j < sp->num_segs && s > start + sp->seg_lengths[j]) {
    start += sp->seg_lengths[j];
    j++;
  }
  if (j >= sp->num_segs)
    return 0;
  spline_state.seg = j;
  spline_state.seg_start = start;
  spline_state.last_s = s;
  const double L = sp->seg_lengths[j], sg = s - start;
  const double Dx = sp->ca[j + 1] - sp->ca[j], Dy = sp->K[j + 1] - sp->K[j];
  if (sp->linear_flg && !(j == 0 && sp->extrap_to_zero)) {
    *a = sp->ca[j] + Dx * sg / L;
    *K = sp->K[j] + Dy * sg / L;
    return 1;
  }
  auto cubic = [&](double P, double D, double m0, double m1) {
    return P + m0 * sg + (3 * D / (L * L) - 2 * m0 / L - m1 / L) * sg * sg +
           (-2 * D / (L * L * L) + m0 / (L * L) + m1 / (L * L)) * sg * sg * sg;
  };
  *a = cubic(sp->ca[j], Dx, sp->u[j], sp->u[j + 1]);
  *K = cubic(sp->K[j], Dy, sp->v[j], sp->v[j + 1]);
  return 1;
}

void
SplineFree(SplineData sp)
{
  if (!sp)
    return;
  double *arrays[] = {sp->seg_lengths, sp->a, sp->b,   sp->c,  sp->r1, sp->r2,
                      sp->u,           sp->v, sp->tmp, sp->ca, sp->K};
  for (double *p : arrays)
    if (p)
      utl_free(p);
  utl_free(sp);
}

namespace {

// value of the spline at arc length s: its crack length, or K / (1 - R).
struct Target {
  bool by_K;
  double R;
};

bool
value_at(
    SplineData sp, FtgKvsAData hist, double s, const Target &tg, double &val, double &a, double &K)
{
  if (!SplineInterp(sp, s, hist, &K, &a))
    return false;
  val = tg.by_K ? K / (1 - tg.R) : a;
  return true;
}

// March over the nodes to the one before the target, then secant steps on the arc length.
int
search(double target, FtgKvsAData hist, const Target &tg, double *ra, double *rK, double *rs)
{
  if (!ra || !rK || !rs)
    return 0;
  double total;
  SplineData sp = SplineInterpInit(hist, &total);
  if (!sp)
    return 0;
  const int first = sp->extrap_to_zero ? 1 : 0;
  auto node_val = [&](int j) { return tg.by_K ? sp->K[j] / (1 - tg.R) : sp->ca[j]; };
  const double step_cap = sp->seg_lengths[0]; // |P_1|: the chord to the first point
  double s = first ? step_cap : 0;
  int j = first;
  while (j < sp->num_segs && node_val(j) < target) {
    s += sp->seg_lengths[j];
    j++;
  }
  if (node_val(j) < target) { // beyond the last point
    SplineFree(sp);
    return 0;
  }
  if (j > 0) {
    s -= sp->seg_lengths[j - 1];
    j--;
  }
  double delta = s > 0 ? 0.005 * s : 0.005 * step_cap;
  int it = 0;
  double val, a = 0, K = 0;
  bool ok = value_at(sp, hist, s, tg, val, a, K);
  double f = target - val;
  while (ok && std::fabs(f) > 1e-6 && it <= 100) {
    it++;
    double v1, a1, K1;
    double sd = std::clamp(s + delta, 0.0, total);
    if (!value_at(sp, hist, sd, tg, v1, a1, K1))
      break;
    double f1 = target - v1;
    if (f1 == f) { // flat over the increment: look the other way
      delta = -delta;
      sd = std::clamp(s + delta, 0.0, total);
      if (!value_at(sp, hist, sd, tg, v1, a1, K1))
        break;
      f1 = target - v1;
      if (f1 == f)
        break;
    }
    double ds = -f * (sd - s) / (f1 - f);
    if (!tg.by_K)
      ds = std::clamp(ds, -step_cap, step_cap);
    s = std::clamp(s + ds, 0.0, total);
    ok = value_at(sp, hist, s, tg, val, a, K);
    f = target - val;
  }
  SplineFree(sp);
  if (!ok)
    return 0;
  *ra = a;
  *rK = tg.by_K ? K / (1 - tg.R) : K;
  *rs = s;
  if (it > 100)
    return -it;
  return it > 0 ? it : 1;
}

} // namespace

int
FtgFindDK(double ra, FtgKvsAData hist, double *a, double *K, double *s)
{
  return search(ra, hist, Target{false, 0.0}, a, K, s);
}

int
FtgFindA(double rK, FtgKvsAData hist, double R, double *a, double *K, double *s)
{
  if (!(R < 1))
    return 0;
  return search(rK, hist, Target{true, R}, a, K, s);
}
