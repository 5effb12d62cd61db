// Kink directions of a growing crack front by five criteria: maximum circumferential stress
// (Erdogan and Sih), maximum energy release rate of the kinked crack (the kink factors of
// Hussain, Pu and Underwood), minimum strain energy density (Sih) and Tian's criterion, plus
// the planar direction.

#include "CrkObj/crk_grow.h"
#include "CrkObj/crk_matprops.h"
#include "Err/err_pckg.h"

#include <cmath>

namespace {

// Turns the stress intensity factors at each front point into a kink angle in degrees and a
// direction built from e1 and e2. GetCrkDirection loops over the points and picks the criterion.
// The two energy criteria refine the closed-form angle of Crk_MaxCircStress with Optimize, while
// Tian's criterion brackets a root of Tian_Operator and closes in on it in radians. Points refused
// for a negative KI are flagged first and get their angle after the loop, when both neighbours are
// known.
constexpr float kEps = 1e-6f;
// Marks a point whose angle is still open; exact float comparison works because the same constant
// is stored and tested.
constexpr float kNegFlag = 999.999f;
constexpr double kDegToRad = 0.017453292519943295;
constexpr float kPureShear = 70.52878f;

// Nothing is normalised here, so the result has unit length only when e1 and e2 are orthonormal.
GeoPoint
direction(const LocBasis &b, float theta)
{
  const float c = static_cast<float>(std::cos(theta * kDegToRad));
  const float s = static_cast<float>(std::sin(theta * kDegToRad));
  return {c * b.e1.x + s * b.e2.x, c * b.e1.y + s * b.e2.y, c * b.e1.z + s * b.e2.z};
}

bool
material(OdcObject crack, Edge *edge, GeoPoint pt, float *E, float *nu)
{
  int type = 0;
  float e[3], v[3], g[3], k[3], a[3], t = 0;
  if (!Crk_MatProps(crack, edge, pt, &type, e, v, g, k, a, &t))
    return false;
  *E = e[0];
  *nu = v[0];
  return true;
}

// The searches of the energy criteria start from the closed-form angle.
int
search(float sign,
       CrkObjective objective,
       float ki,
       float kii,
       float kiii,
       float E,
       float nu,
       float *theta,
       float *extreme)
{
  float start = 0;
  // Only a negative KI gives -1. The 0 returned for it is unambiguous, since Optimize counts at
  // least one iteration; theta stays unwritten.
  if (Crk_MaxCircStress(ki, kii, &start) != 1) {
    *extreme = 0;
    return 0;
  }
  float step = 2.0f;
  *theta = start;
  return Optimize(sign, objective, ki, kii, kiii, E, nu, theta, &step, extreme);
}

} // namespace

int
Crk_MaxCircStress(float ki, float kii, float *theta)
{
  if (std::fabs(ki) <= kEps && std::fabs(kii) <= kEps) {
    err_direct_error(ERR_INFORMATION, "CRK", "NULL_KI_KII",
                     "crk_growth: null values of KI and KII were found\n",
                     "determination of growth direction skipped.", nullptr, ERR_NO_PARAM);
    *theta = 0;
    return 1;
  }
  // Tested before the negative-KI check, so a KI just below zero but within the tolerance still
  // counts as pure shear. KII cannot be small as well at this point, so its sign picks the side.
  if (std::fabs(ki) <= kEps) {
    if (kii <= -kEps)
      *theta = kPureShear;
    else
      *theta = -kPureShear;
    return 1;
  }
  if (ki < -kEps) {
    err_direct_error(ERR_INFORMATION, "CRK", "NEGATIVE_KI",
                     "crk_growth: a negative value of KI was found\n",
                     "determination of growth direction skipped.", nullptr, ERR_NO_PARAM);
    *theta = 0;
    return -1;
  }
  if (std::fabs(kii) <= kEps) {
    *theta = 0;
    return 1;
  }
  // With ki = kii = 1, r = 1, c = (3 + 3) / 10 = 0.6 and s = 0.8; the positive KII flips s, so
  // theta is about -53.13 degrees.
  const float r = kii / ki;
  const float c = (3 * r * r + std::sqrt(8 * r * r + 1)) / (9 * r * r + 1);
  float s = std::sqrt(1 - c * c);
  if (kii > 0)
    s = -s;
  *theta = static_cast<float>(std::atan2(s, c) * 180.0 / 3.141592653589793);
  return 1;
}

float
Crk_SifToGTheta(float theta, float ki, float kii, float kiii, float E, float nu)
{
  const double t = theta * kDegToRad;
  const double c = std::cos(t), s = std::sin(t);
  // At theta 0 this factor is 1, so k1 = ki and k2 = kii. The base of the power is positive only
  // between -180 and 180 degrees.
  const double g =
      (4 / (3 + c * c)) * std::pow((1 - t / 3.141592654) / (1 + t / 3.141592654), t / 6.283185308);
  const double k1 = g * (ki * c - 1.5 * kii * s);
  const double k2 = g * (kii * c + 0.5 * ki * s);
  return static_cast<float>((k1 * k1 + k2 * k2 + (1 + nu) * kiii * kiii) / E);
}

float
Crk_SifToSedTheta(float theta, float ki, float kii, float kiii, float E, float nu)
{
  const double t = theta * kDegToRad;
  const double c = std::cos(t), s = std::sin(t);
  if (std::fabs(c) < 1e-6)
    return 0;
  const double mu = E / (2 * (1 + nu));
  const double kappa = 3 - 4 * nu;
  const double a11 = (1 + c) * (kappa - c) / (16 * mu);
  const double a12 = (2 * c - kappa + 1) * s / (16 * mu);
  const double a22 = ((kappa + 1) * (1 - c) + (1 + c) * (3 * c - 1)) / (16 * mu);
  const double a33 = 1 / (4 * mu);
  return static_cast<float>(
      (a11 * ki * ki + 2 * a12 * ki * kii + a22 * kii * kii + a33 * kiii * kiii) / 3.141592654);
}

int
Optimize(float sign,
         CrkObjective objective,
         float ki,
         float kii,
         float kiii,
         float E,
         float nu,
         float *theta,
         float *step,
         float *extreme)
{
  auto f = [&](float x) { return sign * objective(x, ki, kii, kiii, E, nu); };
  float h = *step;
  float x1 = *theta - h, x2 = *theta, x3 = *theta + h;
  float f1 = f(x1), f2 = f(x2), f3 = f(x3);
  int k = 0;
  bool go = true;
  while (go) {
    // Values rise from x1 to x3, so all three samples move one step left; two known values are
    // reused and one new evaluation is enough. The next branch mirrors this.
    if (f2 > f1 && f3 > f2) {
      x1 -= h;
      x2 -= h;
      x3 -= h;
      f3 = f2;
      f2 = f1;
      f1 = f(x1);
    } else if (f1 > f2 && f2 > f3) {
      x1 += h;
      x2 += h;
      x3 += h;
      f1 = f2;
      f2 = f3;
      f3 = f(x3);
    } else if (f1 > f2 && f3 > f1) {
      // The middle is lowest and the left end is below the right, so the left half is kept. Points
      // 0, 2, 4 become 0, 1, 2, which preserves the equal spacing h that the shifting branches
      // rely on.
      x3 = x2;
      f3 = f2;
      h /= 2;
      x2 = x1 + h;
      f2 = f(x2);
    } else if (f3 > f2 && f1 > f3) {
      x1 = x2;
      f1 = f2;
      h /= 2;
      x2 = x1 + h;
      f2 = f(x2);
    }
    k++;
    // Equal end values stop the search; with pure KI both objectives are even in theta, so a start
    // at 0 ends there. The angle limits are tested after the move, so an outer sample can lie
    // slightly beyond 90 degrees.
    go = h > 1e-6f && k <= 499 && x1 >= -90 && x3 <= 90 && std::fabs(f2) > 1e-6f &&
         std::fabs((f3 - f1) / f2) > 1e-12f;
  }
  *theta = x2;
  *step = h;
  *extreme = sign * f2;
  return k;
}

int
Crk_MaxGTheta(float ki, float kii, float kiii, float E, float nu, float *theta, float *gmax)
{
  return search(-1, Crk_SifToGTheta, ki, kii, kiii, E, nu, theta, gmax);
}

int
Crk_MinSedTheta(float ki, float kii, float kiii, float E, float nu, float *theta, float *smin)
{
  return search(1, Crk_SifToSedTheta, ki, kii, kiii, E, nu, theta, smin);
}

double
Tian_Operator(double nu, double KI, double KII, double KIII, double x)
{
  const double C = std::cos(x / 2), S = std::sin(x / 2), q = C * C, n = 2 * nu;
  const double A = KI * C * (q - n) - KII * S * (3 * q - n);
  const double B = KI * S * (3 * q - n) + KII * q * (9 * q - 6 - n);
  return -(KI * S * (3 * q + n) + KII * C * (9 * q - 6 + n)) -
         std::sqrt(A + 4 * KIII * KIII * q) * (A * B + 4 * KIII * KIII * C * S);
}

int
Tian_FindBracket(
    double nu, double KI, double KII, double KIII, double *x1, double *x2, double *f1, double *f2)
{
  const bool down = KII < 0;
  // A negative KII kinks towards positive angles, so the walk starts on that side and its bracket
  // comes out with x1 above x2. b starts one step behind a: the first pass brings it back to about
  // a, and the scan proper begins with the second.
  double a = down ? 1.56 : -1.56;
  double b = down ? 1.57 : -1.57;
  const double step = down ? -0.01 : 0.01;
  double fa = Tian_Operator(nu, KI, KII, KIII, a);
  // A bounded walk: 315 steps cross the whole window.
  for (int i = 0; i < 400 && (down ? b > -1.57 : b < 1.57); i++) {
    b += step;
    const double fb = Tian_Operator(nu, KI, KII, KIII, b);
    if (fa * fb <= 0) {
      *x1 = a;
      *x2 = b;
      *f1 = fa;
      *f2 = fb;
      return 1;
    }
    a = b;
    fa = fb;
  }
  return 0;
}

// Brent's method (inverse quadratic interpolation safeguarded by bisection), after R. P. Brent,
// Algorithms for Minimization without Derivatives, 1973.
double
Tian_FindRoot(
    double nu, double KI, double KII, double KIII, double x1, double x2, double f1, double f2)
{
  if (x1 > x2) {
    std::swap(x1, x2);
    std::swap(f1, f2);
  }
  const double tol = 0.001 * (x2 - x1);
  // b is the current estimate, a the previous one and c the other end of the bracket; d is the
  // latest step and e the one before it. c starts equal to b so that the sign test of the first
  // pass resets it to a.
  double a = x1, b = x2, c = x2, fa = f1, fb = f2, fc = f2, d = 0, e = 0;
  for (int iter = 0; iter < 20; iter++) {
    if ((fb > 0 && fc > 0) || (fb < 0 && fc < 0)) {
      c = a;
      fc = fa;
      e = d = b - a;
    }
    if (std::fabs(fc) < std::fabs(fb)) {
      a = b;
      b = c;
      c = a;
      fa = fb;
      fb = fc;
      fc = fa;
    }
    // For a bracket 0.01 wide tol is 1e-5, so b is accepted once half the remaining width is about
    // 5e-6 radians.
    const double tol1 = 2e-8 * std::fabs(b) + 0.5 * tol;
    const double xm = 0.5 * (c - b);
    if (std::fabs(xm) <= tol1 || fb == 0)
      return b;
    if (std::fabs(e) >= tol1 && std::fabs(fa) > std::fabs(fb)) {
      const double s = fb / fa;
      double p, q;
      if (a == c) {
        p = 2 * xm * s;
        q = 1 - s;
      } else {
        const double qq = fa / fc, r = fb / fc;
        p = s * (2 * xm * qq * (qq - r) - (b - a) * (r - 1));
        q = (qq - 1) * (r - 1) * (s - 1);
      }
      if (p > 0)
        q = -q;
      p = std::fabs(p);
      const double min1 = 3 * xm * q - std::fabs(tol1 * q), min2 = std::fabs(e * q);
      // The interpolated step is taken only if it covers less than three quarters of the way from
      // b to c and is under half of e; otherwise the bracket is bisected.
      if (2 * p < (min1 < min2 ? min1 : min2)) {
        e = d;
        d = p / q;
      } else {
        d = xm;
        e = d;
      }
    } else {
      d = xm;
      e = d;
    }
    a = b;
    fa = fb;
    b += std::fabs(d) > tol1 ? d : (xm >= 0 ? tol1 : -tol1);
    fb = Tian_Operator(nu, KI, KII, KIII, b);
  }
  return 1e26;
}

int
Crk_Tian(float nu, float ki, float kii, float kiii, float *theta)
{
  double x1 = 0, x2 = 0, f1 = 0, f2 = 0;
  // No sign change is not treated as a failure: the point grows straight along e1.
  if (!Tian_FindBracket(nu, ki, kii, kiii, &x1, &x2, &f1, &f2)) {
    *theta = 0;
    return 1;
  }
  const double root = Tian_FindRoot(nu, ki, kii, kiii, x1, x2, f1, f2);
  *theta = static_cast<float>(root * 180 / 3.14159);
  return 1;
}

int
GetCrkDirection(int dir_model,
                OdcObject crack,
                int n,
                GeoPoint *pts,
                Edge **edges,
                float *ki,
                float *kii,
                float *kiii,
                LocBasis *triads,
                GeoPoint *dir,
                float *theta)
{
  for (int i = 0; i < n; i++) {
    float E = 0, nu = 0, extreme = 0;
    switch (dir_model) {
    case CrkSigmaMax:
      if (Crk_MaxCircStress(ki[i], kii[i], &theta[i]) == 1)
        dir[i] = direction(triads[i], theta[i]);
      else
        theta[i] = kNegFlag;
      break;
    case CrkGMax:
    case CrkSMin:
    case CrkTian:
      if (!material(crack, edges[i], pts[i], &E, &nu))
        return 0;
      if (dir_model == CrkTian)
        Crk_Tian(nu, ki[i], kii[i], kiii[i], &theta[i]);
      else if (!(dir_model == CrkGMax ? Crk_MaxGTheta : Crk_MinSedTheta)(ki[i], kii[i], kiii[i], E,
                                                                         nu, &theta[i], &extreme))
        return 0;
      dir[i] = direction(triads[i], theta[i]);
      break;
    case CrkPlanar:
      theta[i] = 0;
      dir[i] = triads[i].e1;
      break;
    default:
      break;
    }
  }
  // A closing point between two opening ones takes their mean angle; the rest grow in plane.
  for (int i = 1; i < n - 1; i++)
    if (theta[i] == kNegFlag && theta[i - 1] != kNegFlag && theta[i + 1] != kNegFlag) {
      // Neighbours at 10 and 20 degrees give 15. Two flagged points in a row are both left to the
      // next loop, as are flagged end points.
      theta[i] = (theta[i - 1] + theta[i + 1]) / 2;
      dir[i] = direction(triads[i], theta[i]);
    }
  for (int i = 0; i < n; i++)
    if (theta[i] == kNegFlag) {
      theta[i] = 0;
      dir[i] = triads[i].e1;
    }
  return 1;
}
