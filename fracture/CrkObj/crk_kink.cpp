// The kink angle of a growing crack by the maximum hoop stress and by the ratio of the effective
// stress intensity to the directional toughness, and the scan that finds the ratio's minimum.
#include "CrkObj/crk_kink.h"

#include <cmath>

namespace {

// Finds the angle at which a crack kinks, in two ways. MaxHoopStressAngle solves the isotropic
// case in closed form. MaxRatioAngle samples hoop stress over effective toughness through
// ratio_at, which joins ComputeHoopStress and ComputeKcEff, and hands an interior peak to
// FindMinimum, which minimises the negated ratio. An effective toughness of 0 makes ratio_at fail,
// and that failure travels up until MaxRatioAngle answers 0. Angles are radians inside and become
// degrees in the two results.
constexpr double kPi = 3.14159265359;
constexpr double kScanLimit = 1.570796326795; // the scan runs over [-pi/2, pi/2]
constexpr double kScanStep = 0.1256637061436; // pi / 25

// Everything the ratio objective needs besides the angle.
struct RatioState {
  int sym;
  const double (*S)[6];
  const fcomplex *mu;
  const fcomplex *lamb;
  const fcomplex (*p)[3];
  const fcomplex (*N_inv)[3];
  const double *K;
  const double *Kc;
  const double *vx;
  const double *vy;
};

// Hoop stress at unit distance and the effective toughness of the plane the kinked crack
// would open; false when that toughness is 0.
bool
ratio_at(const RatioState &st, double theta, double *ratio)
{
  const double sig =
      ComputeHoopStress(1.0, theta, st.sym, st.S, st.mu, st.lamb, st.p, st.N_inv, st.K);
  const double c = std::cos(theta), s = std::sin(theta);
  double dx[3], dy[3];
  for (int i = 0; i < 3; i++) {
    // Turns the frame by theta: dx is the growth direction and dy the normal of the new plane. At
    // 90 degrees dx is vy and dy is -vx.
    dx[i] = st.vx[i] * c + st.vy[i] * s;
    dy[i] = -st.vx[i] * s + st.vy[i] * c;
  }
  const double kc = ComputeKcEff(dx, dy, st.Kc);
  if (kc == 0.0)
    return false;
  *ratio = sig / kc;
  return true;
}

double
sign_of(double magnitude, double sense)
{
  return sense >= 0.0 ? std::fabs(magnitude) : -std::fabs(magnitude);
}

} // namespace

double
MaxHoopStressAngle(double K_I, double K_II)
{
  constexpr double tol = 1e-06;
  // Limit of the formula below for large a: c tends to 3 a a / (9 a a) = 1/3.
  constexpr double pure_mode_two = 70.52877936550466; // acos(1/3) in degrees
  if (std::fabs(K_I) <= tol && std::fabs(K_II) <= tol)
    return 0.0;
  if (std::fabs(K_I) <= tol)
    return (K_II <= -tol) ? pure_mode_two : -pure_mode_two;
  if (K_I < -tol || std::fabs(K_II) <= tol)
    return 0.0;
  // With K_I = K_II, a is 1, c is (3 + 3) / 10 = 0.6 and s is 0.8; a positive K_II flips s, giving
  // about -53.13 degrees.
  const double a = K_II / K_I;
  const double c = (3.0 * a * a + std::sqrt(1.0 + 8.0 * a * a)) / (1.0 + 9.0 * a * a);
  // c can round to a hair above 1 for a tiny ratio.
  double s = std::sqrt(std::fmax(0.0, 1.0 - c * c));
  if (K_II > 0.0)
    s = -s;
  return std::atan2(s, c) * 180.0 / kPi;
}

double
ComputeHoopStress(double r,
                  double theta,
                  int sym,
                  const double /*S*/[6][6],
                  const fcomplex mu[3],
                  const fcomplex lamb[3],
                  const fcomplex p[3][3],
                  const fcomplex N_inv[3][3],
                  const double K[3])
{
  double sig[5][3];
  if (sym == CRK_SYM_ISOTROPIC) {
    AssembleIsotropicStressMtx(r, theta, sig);
  } else {
    fcomplex b[3];
    ComputeBs(mu, theta, b);
    if (sym == CRK_SYM_PLANE_Z)
      AssembleSymZStressMtx(r, b, mu, sig);
    else
      AssembleGeneralStressMtx(r, b, mu, lamb, p, N_inv, sig);
  }
  double sx = 0.0, sy = 0.0, sxy = 0.0;
  for (int mode = 0; mode < 3; mode++) {
    sx += sig[0][mode] * K[mode];
    sy += sig[1][mode] * K[mode];
    sxy += sig[2][mode] * K[mode];
  }
  const double s = std::sin(theta), c = std::cos(theta);
  // Normal stress across the ray at theta: sy straight ahead, sx at 90 degrees.
  return sx * s * s + sy * c * c - 2.0 * sxy * s * c;
}

double
ComputeKcEff(const double dx[3], const double dy[3], const double Kc[6])
{
  // dx and dy must be orthogonal unit vectors. A denominator vanishes when dx lies along that
  // axis; dy then has no component there and the tolerance skips the term. For dx = (1,0,0) and dy
  // = (0,1,0) only the second term counts and gives Kc[2].
  constexpr double tol = 1e-12;
  double kc = 0.0;
  if (std::fabs(dy[0]) >= tol)
    kc += dy[0] * dy[0] * (Kc[0] * dx[1] * dx[1] + Kc[1] * dx[2] * dx[2]) / (1.0 - dx[0] * dx[0]);
  if (std::fabs(dy[1]) >= tol)
    kc += dy[1] * dy[1] * (Kc[3] * dx[2] * dx[2] + Kc[2] * dx[0] * dx[0]) / (1.0 - dx[1] * dx[1]);
  if (std::fabs(dy[2]) >= tol)
    kc += dy[2] * dy[2] * (Kc[4] * dx[0] * dx[0] + Kc[5] * dx[1] * dx[1]) / (1.0 - dx[2] * dx[2]);
  return kc;
}

// Brent's method: golden-section search with parabolic interpolation (R. P. Brent,
// "Algorithms for Minimization without Derivatives", 1973).
int
FindMinimum(double ax,
            double bx,
            double cx,
            double tol,
            int sym,
            const double S[6][6],
            const fcomplex mu[3],
            const fcomplex lamb[3],
            const fcomplex p[3][3],
            const fcomplex N_inv[3][3],
            const double K[3],
            const double Kc[6],
            const double vx[3],
            const double vy[3],
            double *x_out,
            double *fx_out)
{
  constexpr int kMaxIter = 20;
  constexpr double kCGold = 0.381966;
  constexpr double kZeps = 1e-10;
  const RatioState st = {sym, S, mu, lamb, p, N_inv, K, Kc, vx, vy};
  auto f = [&st](double theta, double *value) {
    double ratio;
    if (!ratio_at(st, theta, &ratio))
      return false;
    *value = -ratio;
    return true;
  };

  double a = (ax < cx) ? ax : cx;
  double b = (ax > cx) ? ax : cx;
  double x = bx, w = bx, v = bx;
  // e is the step before last; 0 makes the first pass a golden section step, as no parabola can be
  // laid through three equal points.
  double e = 0.0, d = 0.0;
  double fx;
  if (!f(x, &fx))
    return 0;
  double fw = fx, fv = fx;
  for (int iter = 0; iter < kMaxIter; iter++) {
    const double xm = 0.5 * (a + b);
    // kZeps keeps the tolerance above 0 when the minimum sits at theta 0.
    const double tol1 = tol * std::fabs(x) + kZeps;
    const double tol2 = 2.0 * tol1;
    if (std::fabs(x - xm) <= tol2 - 0.5 * (b - a))
      break;
    bool golden = true;
    if (std::fabs(e) > tol1) {
      // Parabola through x, w and v; its vertex lies at x + pp / q, with q made positive so that
      // the tests below need no sign cases.
      const double r = (x - w) * (fx - fv);
      double q = (x - v) * (fx - fw);
      double pp = (x - v) * q - (x - w) * r;
      q = 2.0 * (q - r);
      if (q > 0.0)
        pp = -pp;
      q = std::fabs(q);
      const double etemp = e;
      e = d;
      // The parabolic step is taken when it is shorter than half the step before last and lands
      // inside (a, b); with q = 0 the first test sends it to golden section.
      if (!(std::fabs(pp) >= std::fabs(0.5 * q * etemp) || pp <= q * (a - x) ||
            pp >= q * (b - x))) {
        golden = false;
        d = pp / q;
        const double u = x + d;
        if (u - a < tol2 || b - u < tol2)
          d = sign_of(tol1, xm - x);
      }
    }
    if (golden) {
      e = (x >= xm) ? a - x : b - x;
      d = kCGold * e;
    }
    // A trial closer than tol1 to x would compare values that differ by little more than rounding.
    const double u = (std::fabs(d) >= tol1) ? x + d : x + sign_of(tol1, d);
    double fu;
    if (!f(u, &fu))
      return 0;
    if (fu <= fx) {
      if (u >= x)
        a = x;
      else
        b = x;
      v = w;
      w = x;
      x = u;
      fv = fw;
      fw = fx;
      fx = fu;
    } else {
      if (u < x)
        a = u;
      else
        b = u;
      if (fu <= fw || w == x) {
        v = w;
        w = u;
        fv = fw;
        fw = fu;
      } else if (fu <= fv || v == x || v == w) {
        v = u;
        fv = fu;
      }
    }
  }
  *x_out = x;
  *fx_out = fx;
  // Also reached when the iterations run out: x is then the best point so far.
  return 1;
}

double
MaxRatioAngle(int sym,
              const double S[6][6],
              const fcomplex mu[3],
              const fcomplex lamb[3],
              const fcomplex p[3][3],
              const fcomplex N_inv[3][3],
              const double K[3],
              const double Kc[6],
              const double vx[3],
              const double vy[3])
{
  const RatioState st = {sym, S, mu, lamb, p, N_inv, K, Kc, vx, vy};
  const double first = -kScanLimit;
  double best = first, best_ratio = 0.0, last = first;
  bool have_best = false;
  for (double theta = first; theta <= kScanLimit; theta += kScanStep) {
    double ratio;
    if (!ratio_at(st, theta, &ratio))
      return 0.0;
    if (!have_best || ratio > best_ratio) {
      best = theta;
      best_ratio = ratio;
      have_best = true;
    }
    // Rounding in the running sum can make the last step miss kScanLimit, so the end test below
    // uses the angle really reached.
    last = theta;
  }
  double theta = best;
  // A maximum at either end of the scan is kept as it is: refining there would search
  // outside the range of kink angles.
  if (best != first && best != last) {
    double fx;
    // The neighbours on the scan bracket the peak; on failure the coarse angle is dropped too and
    // the answer is 0.
    if (!FindMinimum(best - kScanStep, best, best + kScanStep, kScanStep * 0.001, sym, S, mu, lamb,
                     p, N_inv, K, Kc, vx, vy, &theta, &fx))
      return 0.0;
  }
  return theta * 180.0 / kPi;
}
