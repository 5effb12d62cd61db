#ifndef CRK_TIP_FIELD_H
#define CRK_TIP_FIELD_H

#include <cmath>

namespace crk_tip_field {

constexpr double kPi = 3.14159265358979323846;

// The near-tip field of a straight crack along the negative x axis in closed form, written here
// independently of the code under test: Williams' first terms for modes I and II, the
// anti-plane term for mode III, a uniform T-stress and a rigid motion.
struct TipField {
  double KI = 0, KII = 0, KIII = 0, T = 0;
  double E = 200.0, nu = 0.3;
  bool plane_stress = false;
  double shift_x = 0, shift_y = 0, spin = 0; // rigid motion in the plane
  double scale = 1.0;

  double mu() const
  {
    return E / (2.0 * (1.0 + nu));
  }
  double kappa() const
  {
    return plane_stress ? (3.0 - nu) / (1.0 + nu) : 3.0 - 4.0 * nu;
  }
  double Eprime() const
  {
    return plane_stress ? E : E / (1.0 - nu * nu);
  }

  void at(double r, double theta, double out[3]) const
  {
    const double x = r * std::cos(theta), y = r * std::sin(theta);
    const double f = std::sqrt(r / (2.0 * kPi)) / (2.0 * mu());
    const double ch = std::cos(theta / 2), sh = std::sin(theta / 2), k = kappa();
    out[0] = f * (KI * ch * (k - 1 + 2 * sh * sh) + KII * sh * (k + 1 + 2 * ch * ch));
    out[1] = f * (KI * sh * (k + 1 - 2 * ch * ch) - KII * ch * (k - 1 - 2 * sh * sh));
    out[2] = 4.0 * f * KIII * sh;
    // Uniform sigma_xx = T: plane stress strains T / E and -nu T / E, plane strain
    // (1 - nu^2) T / E and -nu (1 + nu) T / E.
    const double exx = plane_stress ? T / E : (1 - nu * nu) * T / E;
    const double eyy = plane_stress ? -nu * T / E : -nu * (1 + nu) * T / E;
    out[0] += exx * x + shift_x - spin * y;
    out[1] += eyy * y + shift_y + spin * x;
    for (int a = 0; a < 3; a++)
      out[a] *= scale;
  }
};

} // namespace crk_tip_field

#endif
