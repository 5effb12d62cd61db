// The Newman-Raju equation for K_I along a semi-elliptical surface crack under remote tension,
// shared by the program tests of the surface crack.
#ifndef E2E_NEWMAN_RAJU_H
#define E2E_NEWMAN_RAJU_H

#include <cmath>

/// Newman and Raju (1981): K_I of a semi-elliptical surface crack of depth a and half-length c
/// in a plate of thickness t and half-width b under the remote tension sigma, for a / c <= 1;
/// phi is the parametric angle from the free surface (0 to pi / 2).
inline double
newman_raju(double sigma, double a, double c, double t, double b, double phi)
{
  constexpr double kPi = 3.14159265358979323846;
  const double ac = a / c, at = a / t;
  const double q = 1 + 1.464 * std::pow(ac, 1.65);
  const double m1 = 1.13 - 0.09 * ac, m2 = -0.54 + 0.89 / (0.2 + ac),
               m3 = 0.5 - 1 / (0.65 + ac) + 14 * std::pow(1 - ac, 24);
  const double g = 1 + (0.1 + 0.35 * at * at) * std::pow(1 - std::sin(phi), 2);
  const double fphi =
      std::pow(ac * ac * std::cos(phi) * std::cos(phi) + std::sin(phi) * std::sin(phi), 0.25);
  const double fw = std::sqrt(1 / std::cos(kPi * c / (2 * b) * std::sqrt(at)));
  return sigma * std::sqrt(kPi * a / q) * (m1 + m2 * at * at + m3 * std::pow(at, 4)) * g * fphi *
         fw;
}

#endif
