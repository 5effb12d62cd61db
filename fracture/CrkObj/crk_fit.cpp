// Curve fitting through crack-front points: least-squares polynomial and cubic Hermite space
// curves, their evaluation, linear fits, fit sums and the three-point running average.
#include "CrkObj/crk_fit.h"

#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <cmath>

namespace {

// Cubic Hermite basis at s in [0, 1]: h00, h10, h01, h11.
void
hermite_basis(double s, double h[4])
{
  // The order is start value, start tangent, end value, end tangent, which is also the order of
  // the unknowns. At s = 0 the weights are 1, 0, 0, 0 and at s = 0.5 they are 0.5, 0.125, 0.5,
  // -0.125.
  const double s2 = s * s, s3 = s2 * s;
  h[0] = 1.0 - 3.0 * s2 + 2.0 * s3;
  h[1] = s - 2.0 * s2 + s3;
  h[2] = 3.0 * s2 - 2.0 * s3;
  h[3] = s3 - s2;
}

// Local parameter of a chord length on an interval; a zero-length interval keeps every point
// at its start rather than dividing by zero.
double
local_param(double c, double len)
{
  // The result is not clamped: a chord length beyond len gives a parameter above 1 and extends the
  // cubic.
  return len > 0.0 ? c / len : 0.0;
}

double
chord(const HermSegment &seg, int j)
{
  // The coordinates are widened before subtracting so that close points keep their digits. j must
  // be at least 1.
  const double dx = double(seg.x[j]) - seg.x[j - 1];
  const double dy = double(seg.y[j]) - seg.y[j - 1];
  const double dz = double(seg.z[j]) - seg.z[j - 1];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The tangent unknowns are derivatives along the chord length, not along an interval's own
// parameter: a node shared by intervals of different lengths then has one geometric tangent,
// and the closed curve's first and last tangents are the same vector.
void
chord_basis(double s, double len, double h[4])
{
  // Only the tangent weights are scaled: for len 4 and s = 0.5, h[1] goes from 0.125 to 0.5.
  hermite_basis(s, h);
  h[1] *= len;
  h[3] *= len;
}

void
hermite_point(const HermPoly *hp, int i, double s, GeoPoint *out)
{
  double h[4];
  chord_basis(s, hp->len[i], h);
  const double *c[3] = {hp->x_coef, hp->y_coef, hp->z_coef};
  double v[3];
  // Each node owns two unknowns, its value at 2i and its tangent at 2i + 1. Interval 0 uses 0 to 3
  // and interval 1 uses 2 to 5; the shared pair makes position and tangent continuous across the
  // node.
  for (int a = 0; a < 3; a++)
    v[a] = h[0] * c[a][2 * i] + h[1] * c[a][2 * i + 1] + h[2] * c[a][2 * i + 2] +
           h[3] * c[a][2 * i + 3];
  out->x = float(v[0]);
  out->y = float(v[1]);
  out->z = float(v[2]);
}

double
sq_dist(const GeoPoint &a, const GeoPoint &b)
{
  const double dx = double(a.x) - b.x, dy = double(a.y) - b.y, dz = double(a.z) - b.z;
  return dx * dx + dy * dy + dz * dz;
}

// Least-squares line through n points in double; false when all abscissae are equal.
bool
line_fit(const double *x, const double *y, int n, double *intercept, double *slope)
{
  // Working from the means keeps the sums small when the abscissae are far from zero. For x = 0,
  // 1, 2 and y = 1, 3, 5, sxx is 2 and sxy is 4, giving slope 2 and intercept 1. n must be
  // positive.
  double mx = 0.0, my = 0.0;
  for (int i = 0; i < n; i++) {
    mx += x[i];
    my += y[i];
  }
  mx /= n;
  my /= n;
  double sxx = 0.0, sxy = 0.0;
  for (int i = 0; i < n; i++) {
    sxx += (x[i] - mx) * (x[i] - mx);
    sxy += (x[i] - mx) * (y[i] - my);
  }
  if (sxx == 0.0)
    return false;
  *slope = sxy / sxx;
  *intercept = my - *slope * mx;
  return true;
}

// The three-point line's value at x0; the mean when the abscissae coincide.
double
line_value_at(const double x[3], const double y[3], double x0)
{
  double a, b;
  if (!line_fit(x, y, 3, &a, &b))
    return (y[0] + y[1] + y[2]) / 3.0;
  return a + b * x0;
}

} // namespace

int
FitPolyToCoords(int order, int n, const GeoPoint *points, GeoPoint *coefs)
{
  if (order < 0)
    return 0;
  const int m = order + 1;
  // One block holds the three coefficient rows: for order 3, x is at 0 to 3, y at 4 to 7 and z at
  // 8 to 11. coefs is written only when the fit succeeds.
  auto *c = static_cast<double *>(utl_calloc(size_t(3 * m), sizeof(double)));
  const int ok = DeterminePolyCoefs(order, n, points, c, c + m, c + 2 * m);
  if (ok)
    for (int i = 0; i < m; i++)
      coefs[i] = {float(c[i]), float(c[m + i]), float(c[2 * m + i])};
  utl_free(c);
  return ok;
}

int
EvaluatePoly(int order, const GeoPoint *coefs, const float *u, GeoPoint *out)
{
  // Horner's rule in double.
  double x = 0.0, y = 0.0, z = 0.0;
  const double t = *u;
  // coefs[0] is the constant term, so the loop starts at the highest power. Coefficients 1, 2, 3
  // at u = 2 run 3, 8, 17.
  for (int i = order; i >= 0; i--) {
    x = x * t + coefs[i].x;
    y = y * t + coefs[i].y;
    z = z * t + coefs[i].z;
  }
  *out = {float(x), float(y), float(z)};
  return 1;
}

int
EvaluatePolyAll(int n, int order, const GeoPoint *coefs, GeoPoint *out)
{
  for (int k = 0; k < n; k++) {
    // The parameters are evenly spaced from 0 to 1, for n = 5 in steps of 0.25. A single point
    // takes 0, which avoids dividing by zero.
    const float u = n > 1 ? float(double(k) / double(n - 1)) : 0.0f;
    EvaluatePoly(order, coefs, &u, &out[k]);
  }
  return 1;
}

// Adds each point's share of the least-squares normal equations, h times h transposed on the left
// and h times the coordinate on the right. Everything is accumulated, so the matrix and right-hand
// sides must be zero on entry.
int
HermPolyCoefs(
    const HermSegment *segs, const HermPoly *hp, Matrix mtx, double *rx, double *ry, double *rz)
{
  double **a = mtx->data;
  for (int i = 0; i < hp->n_intv; i++) {
    const HermSegment &seg = segs[i];
    // Chord length restarts at each segment, since the local parameter is measured from the
    // segment's own start.
    double c = 0.0;
    for (int j = 0; j < seg.n_pts; j++) {
      if (j > 0)
        c += chord(seg, j);
      double h[4];
      chord_basis(local_param(c, seg.len), seg.len, h);
      for (int p = 0; p < 4; p++) {
        // The 4 by 4 block of interval i starts at row 2i and overlaps the next one by two rows,
        // where the shared node gathers points from both sides.
        for (int q = 0; q < 4; q++)
          a[2 * i + p][2 * i + q] += h[p] * h[q];
        rx[2 * i + p] += h[p] * seg.x[j];
        ry[2 * i + p] += h[p] * seg.y[j];
        rz[2 * i + p] += h[p] * seg.z[j];
      }
    }
  }
  return 1;
}

int
DetermineHermPolyCoefs(int n_intv, const HermSegment *segs, HermPoly *hp, int closed)
{
  // The pointers are cleared first, so a refused call leaves null arrays and not stale ones.
  hp->n_intv = n_intv;
  hp->x_coef = hp->y_coef = hp->z_coef = nullptr;
  hp->len = nullptr;
  if (n_intv < 1)
    return 0;
  // Three intervals have four nodes and so 8 unknowns; a closed curve adds two multipliers for 10.
  // The coefficient arrays are sized by neq because the solver's result includes the multipliers,
  // which evaluation never reads.
  const int n_nodes = 2 * n_intv + 2;
  const int neq = closed ? n_nodes + 2 : n_nodes;
  hp->x_coef = static_cast<double *>(utl_calloc(size_t(neq), sizeof(double)));
  hp->y_coef = static_cast<double *>(utl_calloc(size_t(neq), sizeof(double)));
  hp->z_coef = static_cast<double *>(utl_calloc(size_t(neq), sizeof(double)));
  hp->len = static_cast<float *>(utl_calloc(size_t(n_intv), sizeof(float)));
  // The lengths are copied so that the curve can later be evaluated at a parameter without the
  // segments.
  for (int i = 0; i < n_intv; i++)
    hp->len[i] = segs[i].len;

  Matrix mtx = MatrixAlloc(neq, neq);
  auto *rhs = static_cast<double *>(utl_calloc(size_t(3 * neq), sizeof(double)));
  auto *pivot = static_cast<int *>(utl_calloc(size_t(neq), sizeof(int)));
  HermPolyCoefs(segs, hp, mtx, rhs, rhs + neq, rhs + 2 * neq);
  if (closed) {
    // Lagrange multipliers tie the last node's position and tangent to node 0's.
    const int last = 2 * n_intv, lp = n_nodes, lt = n_nodes + 1;
    double **a = mtx->data;
    a[0][lp] = -1.0;
    a[last][lp] = 1.0;
    a[1][lt] = -1.0;
    a[last + 1][lt] = 1.0;
    // With a zero right-hand side this row reads last value minus first value = 0. The entries in
    // column lp mirror it and keep the system symmetric; lt does the same for the tangents.
    a[lp][0] = -1.0;
    a[lp][last] = 1.0;
    a[lt][1] = -1.0;
    a[lt][last + 1] = 1.0;
  }
  // One factorisation serves the x, y and z solves. On failure the coefficient arrays stay
  // allocated and zero, and only the work arrays are released here.
  const int ok = MatrixFactor(mtx, pivot);
  if (!ok) {
    utl_echo_printf("HermPoly : singular matrix\n");
  } else {
    MatrixSolve(mtx, pivot, rhs, hp->x_coef);
    MatrixSolve(mtx, pivot, rhs + neq, hp->y_coef);
    MatrixSolve(mtx, pivot, rhs + 2 * neq, hp->z_coef);
  }
  utl_free(pivot);
  utl_free(rhs);
  MatrixFree(mtx);
  return ok;
}

int
EvaluateHermPoly(int n_intv, const HermSegment *segs, const HermPoly *hp, GeoPoint *out)
{
  int k = 0;
  for (int i = 0; i < n_intv; i++) {
    const HermSegment &seg = segs[i];
    double c = 0.0;
    for (int j = 0; j < seg.n_pts; j++) {
      if (j > 0)
        c += chord(seg, j);
      // Two segments of 4 and 5 points therefore give 8 output points, and out needs room for that
      // many.
      if (j == 0 && i > 0)
        continue; // the previous segment's end point stands for it
      hermite_point(hp, i, local_param(c, hp->len[i]), &out[k++]);
    }
  }
  return 1;
}

// c is a chord length from the interval's start, not a fraction of it. An interval out of range
// returns 0 and leaves out untouched.
int
EvaluateHermPolyAtPar(int interval, const HermPoly *hp, const float *c, GeoPoint *out)
{
  if (interval < 0 || interval >= hp->n_intv)
    return 0;
  hermite_point(hp, interval, local_param(*c, hp->len[interval]), out);
  return 1;
}

int
EvaluateCrvFit(int n, const GeoPoint *actual, const GeoPoint *fitted, float *out)
{
  // The result is the sum of squared distances, neither averaged nor rooted, so it grows with the
  // number of points.
  double sum = 0.0;
  for (int i = 0; i < n; i++)
    sum += sq_dist(actual[i], fitted[i]);
  *out = float(sum);
  return 1;
}

int
EvaluateEndFit(int n, const GeoPoint *actual, const GeoPoint *fitted, float *out)
{
  *out =
      n < 1 ? 0.0f : float(sq_dist(actual[n - 1], fitted[n - 1]) + sq_dist(actual[0], fitted[0]));
  return 1;
}

int
Linear3PtRunAvg(int n, const float *csi, float *eta)
{
  // Five points give three smoothed interior values, as many as each end line needs. Shorter input
  // is left unchanged and still returns 1.
  if (n < 5) {
    utl_echo_printf("Not enough points available for smoothing ! \n");
    return 1;
  }
  // The smoothed values are kept apart so that every window reads the original eta and not a
  // neighbour's new value.
  auto *fresh = static_cast<double *>(utl_calloc(size_t(n), sizeof(double)));
  for (int i = 0; i + 2 < n; i++) {
    const double x[3] = {csi[i], csi[i + 1], csi[i + 2]};
    const double y[3] = {eta[i], eta[i + 1], eta[i + 2]};
    // Fills entries 1 to n - 2. At even spacing the line's middle value is the plain mean: 0, 3, 0
    // gives 1.
    fresh[i + 1] = line_value_at(x, y, csi[i + 1]);
  }
  {
    // The ends have no window of their own and are extended from the three nearest smoothed
    // values, so this must follow the loop.
    const double x[3] = {csi[1], csi[2], csi[3]};
    const double y[3] = {fresh[1], fresh[2], fresh[3]};
    fresh[0] = line_value_at(x, y, csi[0]);
  }
  {
    const double x[3] = {csi[n - 4], csi[n - 3], csi[n - 2]};
    const double y[3] = {fresh[n - 4], fresh[n - 3], fresh[n - 2]};
    fresh[n - 1] = line_value_at(x, y, csi[n - 1]);
  }
  for (int i = 0; i < n; i++)
    eta[i] = float(fresh[i]);
  utl_free(fresh);
  return 1;
}

int
LinearFit(const float *x, const float *y, int n, float *intercept, float *slope)
{
  if (n < 2) {
    utl_echo_printf("Not enough points for linear fit ! \n");
    return 0;
  }
  auto *xd = static_cast<double *>(utl_calloc(size_t(2 * n), sizeof(double)));
  // yd points into xd's block, so the single utl_free below releases both.
  double *yd = xd + n;
  for (int i = 0; i < n; i++) {
    xd[i] = x[i];
    yd[i] = y[i];
  }
  double a, b;
  const bool ok = line_fit(xd, yd, n, &a, &b);
  utl_free(xd);
  // Equal abscissae have no slope; intercept and slope are then left unwritten.
  if (!ok)
    return 0;
  *intercept = float(a);
  *slope = float(b);
  return 1;
}

float
R_Squared(int n, const float *actual, const float *fitted)
{
  double mean = 0.0;
  for (int i = 0; i < n; i++)
    mean += actual[i];
  if (n > 0)
    mean /= n;
  double ss_tot = 0.0, ss_res = 0.0;
  for (int i = 0; i < n; i++) {
    ss_tot += (actual[i] - mean) * (actual[i] - mean);
    ss_res += (double(actual[i]) - fitted[i]) * (double(actual[i]) - fitted[i]);
  }
  // Constant data has no spread to explain and would divide by zero, so an exact fit scores 1 and
  // any other 0. Otherwise actual 1, 2, 3 against fitted 1, 2, 4 gives 1 - 1/2 = 0.5, and a fit
  // worse than the mean goes negative.
  if (ss_tot == 0.0)
    return ss_res == 0.0 ? 1.0f : 0.0f;
  return float(1.0 - ss_res / ss_tot);
}
