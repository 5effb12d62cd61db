// The transformation matrix between two frames given by their axes, and its rotation angles.
#include "Gbl/gbl_transrot.h"

#include <algorithm>
#include <cmath>

namespace {

// Builds the matrix of dot products between two frames' axes and reads three rotation angles back
// from such a matrix.
constexpr double kPi = 3.141592653589793;

double
asin_clamped(double v)
{
  return std::asin(std::clamp(v, -1.0, 1.0));
}

} // namespace

void
MakeTransMatrix(const float base[3][3], const float new_frame[3][3], float trans[3][3])
{
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 3; c++)
      trans[r][c] = base[r][0] * new_frame[c][0] + base[r][1] * new_frame[c][1] +
                    base[r][2] * new_frame[c][2];
}

void
TransformRotationAngles(const float trans[3][3], float *alpha, float *beta, float *gamma)
{
  const double t02 = trans[0][2];
  // Off the poles the cosine of beta is positive, so the signs of trans[2][2] and trans[0][0] pick
  // the quadrant: an arcsine of 0.5236 becomes 2.618 when the sign is negative.
  if (std::fabs(t02) < 1.0) {
    const double b = asin_clamped(t02);
    const double cb = std::cos(b);
    double a = asin_clamped(-trans[1][2] / cb);
    if (trans[2][2] < 0)
      a = kPi - a;
    double g = asin_clamped(-trans[0][1] / cb);
    if (trans[0][0] < 0)
      g = kPi - g;
    *alpha = static_cast<float>(a);
    *beta = static_cast<float>(b);
    *gamma = static_cast<float>(g);
    return;
  }
  *beta = t02 > 0 ? 1.5707964f : -1.5707964f;
  // At beta = ±90 degrees only a combination of alpha and gamma is determined, so gamma is fixed
  // at 0 and alpha carries the whole turn.
  double a = asin_clamped(trans[2][1]);
  if (trans[1][1] < 0)
    a = kPi - a;
  *alpha = static_cast<float>(a);
  *gamma = 0.0f;
}
