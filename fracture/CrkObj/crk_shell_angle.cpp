// The kink angle of a shell-crack tip by the maximum tangential stress, with the T-stress taken
// at a critical distance ahead of the tip and a toughness that differs between the material's
// first direction (the global x axis) and its second.

#include "CrkObj/crk_shell.h"

#include "Utl/utl_echo.h"

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTol = 1e-4;
constexpr double kProbe = 1e-6;
constexpr int kMaxPasses = 1000;

double
s_term(double theta, double phi, double beta, double n)
{
  return (2.0 / n) * beta * std::sin(2.0 * (theta + phi)) /
         (1.0 + beta * std::cos(2.0 * (theta + phi)));
}

// The bracket of the criterion's denominator, without the factor 2/n.
double
g_term(double theta, double phi, double beta)
{
  return 2.0 * std::cos(phi) - std::sin(phi) * beta * std::sin(2.0 * (theta + phi)) /
                                   (1.0 + beta * std::cos(2.0 * (theta + phi)));
}

} // namespace

double
Eval_TB(double rho, double theta, double phi, double beta, double n)
{
  const double s = s_term(theta, phi, beta, n);
  const double num = (3.0 * std::cos(phi) - 1.0) * rho + std::sin(phi) -
                     2.0 * s * (rho * std::sin(phi) - (1.0 + std::cos(phi)) / 3.0);
  const double den = (2.0 * std::cos(phi) - s * std::sin(phi)) * std::sin(phi / 2.0);
  return num / den;
}

OdcReturnVal
ShellFindInclinedAngle(ODC_METHOD_PARAMS)
{
  auto *theta = static_cast<double *>(OdcArgToPtr(a2));
  if (!theta)
    return 0;
  sgCoordSys sys{};
  OdcSendMsg(self, "tipCoordSys", a1, OdcPtrToArg(&sys), 0, 0, 0, 0);
  const GeoPoint pivot{0, 0, 0}, x_axis{1, 0, 0};
  *theta = GeoAngPtAboutPt(&pivot, &x_axis, &sys.n1);
  return 1;
}

OdcReturnVal
ShellSigMaxAngle(ODC_METHOD_PARAMS)
{
  const auto *rec = static_cast<const DgbShellCrkProp *>(OdcArgToPtr(a1));
  auto *angle = static_cast<float *>(OdcArgToPtr(a2));
  if (!rec || !angle)
    return 0;
  const double K1 = rec->sif_KI, K2 = rec->sif_KII;
  if (K1 < 0.0)
    return 0;
  // A vanishing K1 leaves the ratios undefined.
  if (K1 == 0.0)
    return 0;
  double r = 1.0, n = 1.0;
  if (rec->KIc1 <= 0.0f || rec->KIc2 <= 0.0f) {
    utl_echo_printf("Fracture Orthotropy <= 0.0, assuming KIc_ratio = 1 \n");
  } else {
    r = static_cast<double>(rec->KIc2) / rec->KIc1;
    n = rec->nexp;
  }
  // A zero exponent would divide by zero below: the isotropic exponent instead.
  if (n == 0.0)
    n = 1.0;
  double theta = 0.0;
  OdcSendMsg(self, "findInclinedAngle", OdcPtrToArg(rec->v_tip), OdcPtrToArg(&theta), 0, 0, 0, 0);
  utl_echo_printf("Material Angle: %g  degrees \n", theta * 180.0 / kPi);

  const double Tbar = (8.0 / 3.0) * (rec->T / K1) * std::sqrt(2.0 * kPi * rec->rc);
  const double rho = K2 / K1;
  const double rn = std::pow(r, n);
  const double beta = (rn - 1.0) / (rn + 1.0);
  const double den0 = 1.0 + beta * std::cos(2.0 * theta);
  const double S0 = den0 == 0.0 ? -1000000.0 : (2.0 / n) * beta * std::sin(2.0 * theta) / den0;
  const double rho_c = -(2.0 / 3.0) * S0;
  const double B =
      1.0 + (4.0 / 3.0) * (S0 * S0 + (4.0 / n) * beta * (beta + std::cos(2.0 * theta)));
  auto E = [&](double phi) { return Eval_TB(rho, theta, phi, beta, n); };
  auto done = [&](double phi) {
    *angle = static_cast<float>(phi * 180.0 / kPi);
    return 1;
  };

  if (B >= Tbar && rho == rho_c)
    return done(0.0);
  const double phi_s = 2.0 * (rho - rho_c) / ((Tbar - 1.0) + 2.0 * S0 * rho);
  if (B > Tbar && std::fabs(E(phi_s) - Tbar) < kTol)
    return done(phi_s);
  const double sigma = rho > rho_c ? -1.0 : 1.0;
  if (E(sigma * kProbe) > Tbar)
    return done(0.0);

  // The bound of the search: where the denominator's bracket vanishes.
  double phi_prev = sigma * 5.0 * kPi / 6.0, phi_cur = sigma * kPi / 6.0, phi_max = 0.0;
  bool found = false;
  for (int i = 0; i < kMaxPasses; i++) {
    const double gc = g_term(theta, phi_cur, beta);
    if (std::fabs(gc) < kTol) {
      phi_max = phi_cur;
      found = true;
      break;
    }
    const double gp = g_term(theta, phi_prev, beta);
    const double next = phi_cur - kProbe - gc * (phi_cur - phi_prev) / (gc - gp);
    phi_prev = phi_cur;
    phi_cur = next;
  }
  if (!found)
    return 0;

  // March towards zero; the last sign change (nearest to zero) brackets the root.
  double phi = phi_max, f = 0.0, prev = phi_max;
  double pa = 0.0, pb = 0.0, pe = 0.0;
  bool bracket = false, ended = false;
  for (int i = 0; i < kMaxPasses; i++) {
    const double f_prev = f;
    f = E(phi) - Tbar;
    if (f_prev / f < 0.0) {
      pa = prev;
      pb = phi;
      pe = prev - f_prev * (prev - phi) / (f_prev - f);
      bracket = true;
    }
    if (std::fabs(phi) < 5e-7) {
      ended = true;
      break;
    }
    prev = phi;
    phi = std::fabs(phi) < 0.051 ? phi / 4.0 : phi - 0.05 * sigma;
  }
  // Without a sign change there is no root between the bound and zero.
  if (!ended || !bracket)
    return 0;

  // Regula falsi in the bracket.
  double fe = E(pe) - Tbar, fa = E(pa) - Tbar, fb = E(pb) - Tbar;
  for (int i = 0; i < kMaxPasses; i++) {
    if (std::fabs(fe) < kTol)
      return done(pe);
    double next;
    if (fe / fa < 0.0) {
      pb = pe;
      fb = fe;
      next = pe - fe * (pa - pe) / (fa - fe);
    } else {
      pa = pe;
      fa = fe;
      next = pe - fe * (pb - pe) / (fb - fe);
    }
    pe = next;
    fe = E(pe) - Tbar;
  }
  if (std::fabs(fe) < kTol)
    return done(pe);
  return 0;
}
