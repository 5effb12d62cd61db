// The material and near-front field library: orthotropic compliance and stiffness in any
// orientation, the symmetry planes of a front frame, the complex roots of the anisotropic
// equations, and the displacement and stress fields per unit stress intensity factor.
#include "CrkObj/crk_aniso.h"

#include "Utl/utl_echo.h"

#include <cassert>
#include <cmath>

namespace {

// The value of pi that the fracture parameters use throughout.
constexpr double kPi = 3.14159265359;

// Size limit of the work array in zroots. The largest degree asked for in this code is 6, by
// ComputeMus.
constexpr int kMaxDegree = 16;

void
clear6(double m[6][6])
{
  for (int i = 0; i < 6; i++)
    for (int j = 0; j < 6; j++)
      m[i][j] = 0.0;
}

// Engineering-strain transformation: strain' = T strain for the frame whose axes are the rows
// of a. With factor_on_rows the factor 2 of the mixed terms stands in rows 3-5 (strains, used
// for compliances); otherwise in columns 3-5 (stresses, used for stiffnesses).
void
voigt_transform(const double a[3][3], bool factor_on_rows, double T[6][6])
{
  // Exactly one of the two factors is 2. The shear components stand in the order 01, 12, 20 at
  // indices 3, 4 and 5, and the matrices passed through here must use the same order.
  const double fr = factor_on_rows ? 2.0 : 1.0;
  const double fc = factor_on_rows ? 1.0 : 2.0;
  for (int i = 0; i < 3; i++) {
    for (int j = 0; j < 3; j++)
      T[i][j] = a[i][j] * a[i][j];
    T[i][3] = fc * a[i][0] * a[i][1];
    T[i][4] = fc * a[i][1] * a[i][2];
    T[i][5] = fc * a[i][2] * a[i][0];
  }
  for (int j = 0; j < 3; j++) {
    T[3][j] = fr * a[0][j] * a[1][j];
    T[4][j] = fr * a[1][j] * a[2][j];
    T[5][j] = fr * a[2][j] * a[0][j];
  }
  // The shear block is the same for strains and stresses, since the factor on the rows and the one
  // on the columns cancel there.
  T[3][3] = a[0][0] * a[1][1] + a[0][1] * a[1][0];
  T[3][4] = a[0][1] * a[1][2] + a[0][2] * a[1][1];
  T[3][5] = a[0][2] * a[1][0] + a[0][0] * a[1][2];
  T[4][3] = a[1][0] * a[2][1] + a[1][1] * a[2][0];
  T[4][4] = a[1][1] * a[2][2] + a[1][2] * a[2][1];
  T[4][5] = a[1][2] * a[2][0] + a[1][0] * a[2][2];
  T[5][3] = a[2][0] * a[0][1] + a[2][1] * a[0][0];
  T[5][4] = a[2][1] * a[0][2] + a[2][2] * a[0][1];
  T[5][5] = a[2][2] * a[0][0] + a[2][0] * a[0][2];
}

// out = T m T^T
void
congruence(const double T[6][6], const double m[6][6], double out[6][6])
{
  // The product T m is finished in this buffer before out is written, so out may be the same array
  // as m.
  double tm[6][6];
  for (int i = 0; i < 6; i++)
    for (int j = 0; j < 6; j++) {
      double s = 0.0;
      for (int k = 0; k < 6; k++)
        s += T[i][k] * m[k][j];
      tm[i][j] = s;
    }
  for (int i = 0; i < 6; i++)
    for (int j = 0; j < 6; j++) {
      double s = 0.0;
      for (int k = 0; k < 6; k++)
        s += tm[i][k] * T[j][k];
      out[i][j] = s;
    }
}

// Only a zero modulus or shear modulus makes the matrices undefined; a zero Poisson's ratio
// is an ordinary material.
int
check_constants(const double E[3], const double G[3])
{
  if (E[0] == 0.0 || E[1] == 0.0 || E[2] == 0.0) {
    utl_echo_printf("'E1', 'E2', and 'E3' must be defined for orthotropic properties\n");
    return 0;
  }
  if (G[0] == 0.0 || G[1] == 0.0 || G[2] == 0.0) {
    utl_echo_printf("'G12', 'G23', and 'G31' must be defined for orthotropic properties\n");
    return 0;
  }
  return 1;
}

// Real polynomial (ascending coefficients) evaluated at a complex point by Horner's scheme.
fcomplex
poly_at(const double *c, int degree, fcomplex z)
{
  // Starts at the highest coefficient and works down. For the coefficients 1, 2, 3 at z = 2 it
  // goes 3, then 2 + 6 = 8, then 1 + 16 = 17.
  fcomplex v = Complex(c[degree], 0.0);
  for (int k = degree - 1; k >= 0; k--)
    v = RCadd(c[k], Cmul(v, z));
  return v;
}

// Lekhnitskii polynomials of the plane-strain compliance, ascending coefficients.
void
lekhnitskii(const double Sp[6][6], double l2[3], double l3[4], double l4[5])
{
  // The in-plane shear has index 3 here and the two out-of-plane shears have 4 and 5, whereas
  // Lekhnitskii's formulas number the in-plane shear last. Indices taken from a textbook must be
  // mapped before they are compared with these lines.
  l2[0] = Sp[4][4];
  l2[1] = -2.0 * Sp[4][5];
  l2[2] = Sp[5][5];
  l3[0] = -Sp[1][4];
  l3[1] = Sp[1][5] + Sp[4][3];
  l3[2] = -(Sp[0][4] + Sp[5][3]);
  l3[3] = Sp[0][5];
  l4[0] = Sp[1][1];
  l4[1] = -2.0 * Sp[1][3];
  l4[2] = 2.0 * Sp[0][1] + Sp[3][3];
  l4[3] = -2.0 * Sp[0][3];
  l4[4] = Sp[0][0];
}

} // namespace

fcomplex
Complex(double re, double im)
{
  fcomplex c;
  c.r = re;
  c.i = im;
  return c;
}

fcomplex
Cadd(fcomplex a, fcomplex b)
{
  return Complex(a.r + b.r, a.i + b.i);
}

fcomplex
Csub(fcomplex a, fcomplex b)
{
  return Complex(a.r - b.r, a.i - b.i);
}

fcomplex
Cmul(fcomplex a, fcomplex b)
{
  return Complex(a.r * b.r - a.i * b.i, a.i * b.r + a.r * b.i);
}

fcomplex
Cdiv(fcomplex a, fcomplex b)
{
  double r, den;
  // Divides through by the larger part of b, so the sum of its squares, which could overflow, is
  // never formed. For (1 + 2i) / (3 + 4i) the second form applies: r = 0.75, den = 6.25, result
  // 0.44 + 0.08i. A zero divisor yields NaN in both parts.
  if (std::fabs(b.r) >= std::fabs(b.i)) {
    r = b.i / b.r;
    den = b.r + r * b.i;
    return Complex((a.r + r * a.i) / den, (a.i - r * a.r) / den);
  }
  r = b.r / b.i;
  den = b.i + r * b.r;
  return Complex((a.r * r + a.i) / den, (a.i * r - a.r) / den);
}

fcomplex
Conjg(fcomplex z)
{
  return Complex(z.r, -z.i);
}

double
Cabs(fcomplex z)
{
  const double x = std::fabs(z.r);
  const double y = std::fabs(z.i);
  if (x == 0.0)
    return y;
  if (y == 0.0)
    return x;
  // Factors out the larger part so that no large square is formed, unlike CMag, which squares
  // directly. For 3 + 4i this is 4 times sqrt(1 + 0.5625), that is 5.
  if (x > y) {
    const double t = y / x;
    return x * std::sqrt(1.0 + t * t);
  }
  const double t = x / y;
  return y * std::sqrt(1.0 + t * t);
}

fcomplex
Csqrt(fcomplex z)
{
  if (z.r == 0.0 && z.i == 0.0)
    return Complex(0.0, 0.0);
  const double x = std::fabs(z.r);
  const double y = std::fabs(z.i);
  double w;
  // Here w is the larger part of the root, computed with the larger part of z factored out against
  // overflow.
  if (x >= y) {
    const double t = y / x;
    w = std::sqrt(x) * std::sqrt(0.5 * (1.0 + std::sqrt(1.0 + t * t)));
  } else {
    const double t = x / y;
    w = std::sqrt(y) * std::sqrt(0.5 * (t + std::sqrt(1.0 + t * t)));
  }
  if (z.r >= 0.0)
    return Complex(w, z.i / (2.0 * w));
  // For a negative real part w becomes the imaginary part and takes the sign of z.i, which keeps
  // the real part of the result from being negative. Thus -4 + 0i gives 2i. ComputeBs depends on
  // this choice of branch.
  const double v = (z.i >= 0.0) ? w : -w;
  return Complex(z.i / (2.0 * v), v);
}

fcomplex
RCmul(double x, fcomplex a)
{
  return Complex(x * a.r, x * a.i);
}

fcomplex
RCadd(double x, fcomplex a)
{
  return Complex(x + a.r, a.i);
}

fcomplex
RCsub(double x, fcomplex a)
{
  return Complex(x - a.r, a.i);
}

double
CMag(fcomplex z)
{
  return std::sqrt(z.r * z.r + z.i * z.i);
}

void
FindTransformationMatrix(const double angles[3], double a[3][3])
{
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      a[i][j] = (i == j) ? 1.0 : 0.0;
  // Returns the exact identity when there is no rotation, untouched by rounding.
  if (angles[0] == 0.0 && angles[1] == 0.0 && angles[2] == 0.0)
    return;
  // The angles are in degrees and ordered z, x, y. The matrix is the product Rz Rx Ry, so the
  // order of the three matters. For 90, 0, 0 the first row is 0, -1, 0 and the second 1, 0, 0, up
  // to rounding.
  const double az = angles[0] * kPi / 180.0;
  const double ax = angles[1] * kPi / 180.0;
  const double ay = angles[2] * kPi / 180.0;
  const double cz = std::cos(az), sz = std::sin(az);
  const double cx = std::cos(ax), sx = std::sin(ax);
  const double cy = std::cos(ay), sy = std::sin(ay);
  a[0][0] = cz * cy - sz * sx * sy;
  a[0][1] = -sz * cx;
  a[0][2] = cz * sy + sz * sx * cy;
  a[1][0] = sz * cy + cz * sx * sy;
  a[1][1] = cz * cx;
  a[1][2] = sz * sy - cz * sx * cy;
  a[2][0] = -cx * sy;
  a[2][1] = sx;
  a[2][2] = cx * cy;
}

int
OrthotropicComplianceMatrix(
    const double E[3], const double nu[3], const double G[3], const double a[3][3], double S[6][6])
{
  if (!check_constants(E, G))
    return 0;
  double Sm[6][6];
  clear6(Sm);
  Sm[0][0] = 1.0 / E[0];
  Sm[1][1] = 1.0 / E[1];
  Sm[2][2] = 1.0 / E[2];
  // The ratios come in the order 12, 23, 13, each paired with the modulus of its first index, so
  // nu[2] belongs to entry 02 and nu[1] to entry 12. Writing both halves together keeps the matrix
  // symmetric.
  Sm[0][1] = Sm[1][0] = -nu[0] / E[0];
  Sm[0][2] = Sm[2][0] = -nu[2] / E[0];
  Sm[1][2] = Sm[2][1] = -nu[1] / E[1];
  Sm[3][3] = 1.0 / G[0];
  Sm[4][4] = 1.0 / G[1];
  Sm[5][5] = 1.0 / G[2];
  // Up to this point the matrix is in the material's own axes; the rows of a turn it into the
  // requested frame.
  RotateOrthoComplianceMatrix(a, Sm, S);
  return 1;
}

int
OrthotropicStiffnessMatrix(
    const double E[3], const double nu[3], const double G[3], const double a[3][3], double C[6][6])
{
  if (!check_constants(E, G))
    return 0;
  const double E1 = E[0], E2 = E[1], E3 = E[2];
  const double nu12 = nu[0], nu23 = nu[1], nu13 = nu[2];
  // The reversed ratios follow from the symmetry of the compliance, nu21 / E2 = nu12 / E1. With E1
  // = 100, E2 = 50 and nu12 = 0.3, nu21 is 0.15.
  const double nu21 = nu12 * E2 / E1;
  const double nu31 = nu13 * E3 / E1;
  const double nu32 = nu23 * E3 / E2;
  // Determinant of the normal block of the compliance, whose inverse is written out below. It
  // falls to 0 at the incompressible limit: equal moduli with all ratios 0.5 give 1 - 0.75 - 0.25
  // = 0, so the constants must stay short of that.
  const double delta =
      (1.0 - nu12 * nu21 - nu23 * nu32 - nu13 * nu31 - 2.0 * nu12 * nu23 * nu31) / (E1 * E2 * E3);
  double Cm[6][6];
  clear6(Cm);
  Cm[0][0] = (1.0 - nu23 * nu32) / (E2 * E3 * delta);
  Cm[1][1] = (1.0 - nu13 * nu31) / (E1 * E3 * delta);
  Cm[2][2] = (1.0 - nu12 * nu21) / (E1 * E2 * delta);
  Cm[0][1] = Cm[1][0] = (nu12 + nu32 * nu13) / (E1 * E3 * delta);
  Cm[0][2] = Cm[2][0] = (nu13 + nu12 * nu23) / (E1 * E2 * delta);
  Cm[1][2] = Cm[2][1] = (nu23 + nu21 * nu13) / (E1 * E2 * delta);
  Cm[3][3] = G[0];
  Cm[4][4] = G[1];
  Cm[5][5] = G[2];
  RotateOrthoStiffnessMatrix(a, Cm, C);
  return 1;
}

void
RotateOrthoComplianceMatrix(const double a[3][3], const double S[6][6], double Sr[6][6])
{
  double T[6][6];
  voigt_transform(a, true, T);
  congruence(T, S, Sr);
}

void
RotateOrthoStiffnessMatrix(const double a[3][3], const double C[6][6], double Cr[6][6])
{
  double T[6][6];
  voigt_transform(a, false, T);
  congruence(T, C, Cr);
}

void
ComputePlaneStrainCompliance(const double S[6][6], double Sp[6][6])
{
  // Eliminates the normal stress along the front by requiring zero strain there, which empties row
  // and column 2. With a unit modulus and ratio 0.3, entry 00 becomes 1 - 0.09 = 0.91. S[2][2]
  // must not be 0, and Sp must be a separate array, because column 2 of S is read throughout.
  for (int i = 0; i < 6; i++)
    for (int j = 0; j < 6; j++)
      Sp[i][j] = S[i][j] - S[i][2] * S[j][2] / S[2][2];
}

int
DetermineSymmetryPlanes(const double S[6][6])
{
  // The tolerance scales with the first compliance, so the outcome does not depend on the units of
  // the moduli.
  const double tol = 1e-05 * S[0][0];
  // Coupling between a normal strain and an out-of-plane shear, index 4 or 5, breaks the symmetry
  // about the plane normal to the front. One such term is enough for the general formulas.
  if (std::fabs(S[0][4]) > tol || std::fabs(S[0][5]) > tol || std::fabs(S[1][4]) > tol ||
      std::fabs(S[1][5]) > tol || std::fabs(S[2][4]) > tol || std::fabs(S[2][5]) > tol)
    return CRK_SYM_GENERAL;
  // What is left to exclude is coupling that is compatible with that plane but not with isotropy,
  // such as between the two out-of-plane shears.
  if (!(std::fabs(S[4][5]) < tol) || !(std::fabs(S[0][3]) < tol) || !(std::fabs(S[0][4]) < tol) ||
      !(std::fabs(S[0][5]) < tol) || !(std::fabs(S[1][3]) < tol) || !(std::fabs(S[1][4]) < tol) ||
      !(std::fabs(S[1][5]) < tol) || !(std::fabs(S[2][3]) < tol) || !(std::fabs(S[2][4]) < tol) ||
      !(std::fabs(S[2][5]) < tol))
    return CRK_SYM_PLANE_Z;
  // The shear modulus an isotropic body would have, E / (2 (1 + nu)). With S00 = 0.01 and S01 =
  // -0.003 it is 100 / 2.6, about 38.5, so each shear compliance has to be 0.026.
  const double G = (1.0 / S[0][0]) / (2.0 * (1.0 - S[0][1] / S[0][0]));
  const bool shear_iso = std::fabs(S[3][3] - S[4][4]) < tol && std::fabs(S[4][4] - S[5][5]) < tol &&
                         std::fabs(S[3][3] - 1.0 / G) < tol;
  // A matrix with an empty z row has no through-thickness terms to compare, so isotropy is decided
  // by the in-plane terms and the shears alone.
  if (std::fabs(S[2][2]) < tol && std::fabs(S[0][2]) < tol && std::fabs(S[1][2]) < tol)
    return (std::fabs(S[0][0] - S[1][1]) < tol && shear_iso) ? CRK_SYM_ISOTROPIC : CRK_SYM_PLANE_Z;
  const bool normal_iso = std::fabs(S[0][0] - S[1][1]) < tol &&
                          std::fabs(S[1][1] - S[2][2]) < tol &&
                          std::fabs(S[0][1] - S[0][2]) < tol && std::fabs(S[0][2] - S[1][2]) < tol;
  return (normal_iso && shear_iso) ? CRK_SYM_ISOTROPIC : CRK_SYM_PLANE_Z;
}

int
ComputeMus(const double Sp[6][6], fcomplex mu[3])
{
  double l2[3], l3[4], l4[5];
  lekhnitskii(Sp, l2, l3, l4);
  // Coefficients of l4 l2 - l3 l3, the sixth-degree characteristic equation. The index is the
  // power of mu, so products are collected at i + j.
  double c[7] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  for (int i = 0; i <= 4; i++)
    for (int j = 0; j <= 2; j++)
      c[i + j] += l4[i] * l2[j];
  for (int i = 0; i <= 3; i++)
    for (int j = 0; j <= 3; j++)
      c[i + j] -= l3[i] * l3[j];
  fcomplex a[7], roots[7];
  for (int k = 0; k <= 6; k++)
    a[k] = Complex(c[k], 0.0);
  zroots(a, 6, roots, 0);
  fcomplex upper[6];
  int n = 0;
  // With real coefficients the complex roots come in conjugate pairs, and the fields are built on
  // the member of each pair with positive imaginary part. zroots fills its array from index 1. A
  // real root is not counted, which makes n differ from 3 and the function return 0 with mu
  // untouched.
  for (int j = 1; j <= 6; j++)
    if (roots[j].i > 0.0)
      upper[n++] = roots[j];
  if (n != 3) {
    utl_echo_printf("ComputeMus: the material gives %d roots with positive imaginary part, "
                    "not 3\n",
                    n);
    return 0;
  }
  // zroots sorts by ascending real part, so mu[0] receives the root with the largest real part.
  mu[0] = upper[2];
  mu[1] = upper[1];
  mu[2] = upper[0];
  return 1;
}

// With the front plane a symmetry plane the cubic l3 vanishes and the sixth-degree equation splits
// into l4 = 0 for in-plane loading and l2 = 0 for anti-plane loading. Solving them apart also
// tells which root belongs to which, so mu[2] is always the anti-plane one.
int
ComputeMusSymZ(const double Sp[6][6], fcomplex mu[3])
{
  double l2[3], l3[4], l4[5];
  lekhnitskii(Sp, l2, l3, l4);
  fcomplex a[5], roots[5];
  for (int k = 0; k <= 4; k++)
    a[k] = Complex(l4[k], 0.0);
  zroots(a, 4, roots, 0);
  fcomplex in_plane[4];
  int n = 0;
  for (int j = 1; j <= 4; j++)
    if (roots[j].i > 0.0)
      in_plane[n++] = roots[j];

  // Dividing the quadratic by this determinant only scales it and leaves the roots as they are.
  const double det = Sp[4][4] * Sp[5][5] - Sp[4][5] * Sp[4][5];
  fcomplex q[3], qroots[3];
  for (int k = 0; k <= 2; k++)
    q[k] = Complex(l2[k] / det, 0.0);
  zroots(q, 2, qroots, 0);
  int anti = 0;
  for (int j = 1; j <= 2; j++)
    if (qroots[j].i > 0.0)
      anti = j;

  if (n != 2 || anti == 0) {
    utl_echo_printf("ComputeMusSymZ: the material gives %d in-plane and %d anti-plane roots "
                    "with positive imaginary part, not 2 and 1\n",
                    n, anti ? 1 : 0);
    return 0;
  }
  // The same order as in ComputeMus: the in-plane root with the larger real part comes first.
  mu[0] = in_plane[1];
  mu[1] = in_plane[0];
  mu[2] = qroots[anti];
  return 1;
}

void
ComputeLambdas(const fcomplex mu[3], const double Sp[6][6], fcomplex lamb[3])
{
  double l2[3], l3[4], l4[5];
  lekhnitskii(Sp, l2, l3, l4);
  // Ratio -l3 / l2 at each root. It needs l2 to be nonzero there, so it is meant for the roots of
  // ComputeMus: the mu[2] of ComputeMusSymZ is itself a root of l2.
  for (int k = 0; k < 3; k++)
    lamb[k] = RCmul(-1.0, Cdiv(poly_at(l3, 3, mu[k]), poly_at(l2, 2, mu[k])));
}

void
ComputePMtx(const fcomplex mu[3], const fcomplex lamb[3], const double Sp[6][6], fcomplex p[3][3])
{
  for (int k = 0; k < 3; k++) {
    const fcomplex m = mu[k];
    const fcomplex l = lamb[k];
    const fcomplex m2 = Cmul(m, m);
    // A root with positive imaginary part cannot be 0, so this division is defined for the roots
    // the two solvers return.
    const fcomplex inv = Cdiv(Complex(1.0, 0.0), m);
    // p0 = Sp00 mu^2 - Sp03 mu + Sp01 + lambda (Sp05 mu - Sp04)
    fcomplex p0 = RCadd(Sp[0][1], Csub(RCmul(Sp[0][0], m2), RCmul(Sp[0][3], m)));
    p0 = Cadd(p0, Cmul(l, RCadd(-Sp[0][4], RCmul(Sp[0][5], m))));
    // p1 = Sp01 mu - Sp13 + Sp11 / mu + lambda (Sp15 - Sp14 / mu)
    fcomplex p1 = RCadd(-Sp[1][3], Cadd(RCmul(Sp[0][1], m), RCmul(Sp[1][1], inv)));
    p1 = Cadd(p1, Cmul(l, RCadd(Sp[1][5], RCmul(-Sp[1][4], inv))));
    // p2 = Sp04 mu - Sp43 + Sp14 / mu + lambda (Sp45 - Sp44 / mu)
    fcomplex p2 = RCadd(-Sp[4][3], Cadd(RCmul(Sp[0][4], m), RCmul(Sp[1][4], inv)));
    p2 = Cadd(p2, Cmul(l, RCadd(Sp[4][5], RCmul(-Sp[4][4], inv))));
    // Rows are displacement components and columns are roots, the layout that
    // AssembleGeneralDispMtx and AssembleGeneralMKMtx sum over.
    p[0][k] = p0;
    p[1][k] = p1;
    p[2][k] = p2;
  }
}

void
ComputeNInverse(const fcomplex mu[3], const fcomplex lamb[3], fcomplex N_inv[3][3])
{
  fcomplex N[3][3];
  // Each root fills one column with 1, -mu and -lambda. Two roots with equal mu and lambda give
  // equal columns and no inverse, which is why isotropic bodies have formulas of their own.
  for (int k = 0; k < 3; k++) {
    N[0][k] = Complex(1.0, 0.0);
    N[1][k] = RCmul(-1.0, mu[k]);
    N[2][k] = RCmul(-1.0, lamb[k]);
  }
  CInvert3x3(N, N_inv);
}

void
CInvert3x3(const fcomplex m[3][3], fcomplex inverse[3][3])
{
  fcomplex cof[3][3];
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) {
      // For entry 01 the cyclic columns are 2 and 0, giving m12 m20 - m10 m22, which is already
      // the negative of the minor.
      const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      // Cyclic indices give the signed cofactor directly.
      cof[i][j] = Csub(Cmul(m[i1][j1], m[i2][j2]), Cmul(m[i1][j2], m[i2][j1]));
    }
  fcomplex det = Complex(0.0, 0.0);
  for (int j = 0; j < 3; j++)
    det = Cadd(det, Cmul(m[0][j], cof[0][j]));
  // The transposed cofactors over the determinant. A singular matrix gives a zero determinant and
  // no usable result. Input is no longer read here, so inverse may be the same array as m.
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      inverse[i][j] = Cdiv(cof[j][i], det);
}

void
ComputeBs(const fcomplex mu[3], double theta, fcomplex b[3])
{
  double s = std::sin(theta);
  double c = std::cos(theta);
  // Rounding must not choose the branch of the root. kPi lies slightly above pi, so its sine is
  // about -2e-13; left in, it would make the imaginary part negative at theta = kPi and Csqrt
  // would return -i instead of i on that crack face.
  if (std::fabs(s) < 1e-10)
    s = 0.0;
  if (std::fabs(c) < 1e-10)
    c = 0.0;
  for (int k = 0; k < 3; k++)
    b[k] = Csqrt(Complex(c + mu[k].r * s, mu[k].i * s));
}

// Laguerre's method with deflation, after the classical formulation of the numerical
// literature (Press et al., "Numerical Recipes", first edition).
void
laguer(const fcomplex a[], int m, fcomplex *x, double eps, int polish)
{
  constexpr int kMaxIter = 100;
  constexpr double kRoundOff = 6e-08;
  double dxold = Cabs(*x);
  for (int iter = 1; iter <= kMaxIter; iter++) {
    // One pass of Horner's scheme yields three values: b is the polynomial at x, d its first
    // derivative and f half its second derivative, which explains the factor 2 in h. err
    // accumulates a bound on the rounding error of b.
    fcomplex b = a[m];
    double err = Cabs(b);
    fcomplex d = Complex(0.0, 0.0);
    fcomplex f = Complex(0.0, 0.0);
    const double abx = Cabs(*x);
    for (int j = m - 1; j >= 0; j--) {
      f = Cadd(Cmul(*x, f), d);
      d = Cadd(Cmul(*x, d), b);
      b = Cadd(Cmul(*x, b), a[j]);
      err = Cabs(b) + abx * err;
    }
    err *= kRoundOff;
    // A value below its own rounding error cannot be improved. The test also catches a start on an
    // exact root, before b is used as a divisor.
    if (Cabs(b) <= err)
      return;
    const fcomplex g = Cdiv(d, b);
    const fcomplex g2 = Cmul(g, g);
    const fcomplex h = Csub(g2, RCmul(2.0, Cdiv(f, b)));
    const fcomplex sq = Csqrt(RCmul(static_cast<double>(m - 1), Csub(RCmul(m, h), g2)));
    fcomplex gp = Cadd(g, sq);
    const fcomplex gm = Csub(g, sq);
    // Takes the larger denominator and so the shorter step, which also avoids cancellation between
    // g and sq.
    if (Cabs(gp) < Cabs(gm))
      gp = gm;
    // For x^2 + 1 started at 0: b = 1, d = 0, f = 1, so h = -2, sq = 2i and dx = 2 / 2i = -i. The
    // step lands on the root i at once.
    const fcomplex dx = Cdiv(Complex(m, 0.0), gp);
    const fcomplex x1 = Csub(*x, dx);
    if (x->r == x1.r && x->i == x1.i)
      return;
    *x = x1;
    const double cdx = Cabs(dx);
    // After six rounds a step that no longer shrinks means rounding has taken over, and the
    // present x is kept.
    if (iter > 6 && cdx >= dxold)
      return;
    dxold = cdx;
    // Only unpolished calls stop at the relative accuracy eps; polishing goes on until one of the
    // rounding tests ends it. After 100 rounds x is left at its last value without a message.
    if (!polish && cdx <= eps * Cabs(*x))
      return;
  }
}

// Finds the m roots of a polynomial given by m + 1 ascending coefficients, one at a time with
// laguer, dividing each out before the next search. Results stand in roots[1] to roots[m], so the
// array needs m + 1 places and index 0 stays unset.
void
zroots(const fcomplex a[], int m, fcomplex roots[], int polish)
{
  constexpr double kEps = 2e-06;
  assert(m >= 1 && m <= kMaxDegree);
  fcomplex ad[kMaxDegree + 1];
  for (int j = 0; j <= m; j++)
    ad[j] = a[j];
  for (int j = m; j >= 1; j--) {
    // Starting from 0 tends to find the roots of small size first, the favourable order for
    // dividing them out.
    fcomplex x = Complex(0.0, 0.0);
    laguer(ad, j, &x, kEps, 0);
    // An imaginary part below 4e-6 of the real part is taken as rounding and removed. The solvers
    // test for a part greater than 0, so without this a real root could pass as a complex one. A
    // purely imaginary root is kept.
    if (std::fabs(x.i) <= 2.0 * kEps * std::fabs(x.r))
      x.i = 0.0;
    roots[j] = x;
    // Synthetic division by the root just found. For x^2 - 3x + 2 and the root 1 the coefficients
    // 2, -3, 1 become -2, 1 in the lower places, which is x - 2; the remainder left in b is
    // dropped.
    fcomplex b = ad[j];
    for (int jj = j - 1; jj >= 0; jj--) {
      const fcomplex c = ad[jj];
      ad[jj] = b;
      b = Cadd(Cmul(x, b), c);
    }
  }
  // Polishing uses the full polynomial a, so errors collected by the repeated division do not stay
  // in the roots.
  if (polish)
    for (int j = 1; j <= m; j++)
      laguer(a, m, &roots[j], kEps, 1);
  // Insertion sort by ascending real part. Roots with equal real parts keep the order in which
  // they were found.
  for (int j = 2; j <= m; j++) {
    const fcomplex x = roots[j];
    int i = j - 1;
    for (; i >= 1; i--) {
      if (roots[i].r <= x.r)
        break;
      roots[i + 1] = roots[i];
    }
    roots[i + 1] = x;
  }
}

// Near-front fields per unit stress intensity factor: Williams' expansion for an isotropic
// body, the Sih-Paris-Irwin forms for a plane of symmetry normal to the front (G. C. Sih,
// P. C. Paris, G. R. Irwin, Int. J. Fract. Mech. 1, 1965), and Lekhnitskii's three-root
// formalism for general anisotropy.
void
AssembleIsotropicDispMtx(double r, double theta, const double S[6][6], double D[3][3])
{
  // Both constants are read back from the full compliance S; the two anisotropic versions take the
  // plane-strain matrix Sp instead.
  const double nu = -S[0][1] / S[0][0];
  const double G = 1.0 / S[3][3];
  const double f1 = std::sqrt(r / 6.28318530718) / G;
  const double f2 = std::sqrt(2.0 * r / kPi) / G;
  const double sh = std::sin(theta / 2.0);
  const double ch = std::cos(theta / 2.0);
  const double s2 = sh * sh;
  const double c2 = ch * ch;
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      D[i][j] = 0.0;
  // Rows are the displacement components, columns the three modes. On the upper face, theta = pi,
  // with ratio 0.3 the opening D[1][0] is 1.4 f1, and at -pi it is -1.4 f1, since sh changes sign.
  D[0][0] = f1 * ch * (1.0 - 2.0 * nu + s2);
  D[0][1] = f1 * sh * (2.0 - 2.0 * nu + c2);
  D[1][0] = f1 * sh * (2.0 - 2.0 * nu - c2);
  D[1][1] = f1 * ch * (2.0 * nu - 1.0 + s2);
  D[2][2] = f2 * sh;
}

void
AssembleSymZDispMtx(
    double r, const fcomplex b[3], const fcomplex mu[3], const double Sp[6][6], double D[3][3])
{
  const double f = std::sqrt(2.0 * r / kPi);
  const fcomplex m1 = mu[0], m2 = mu[1], m3 = mu[2];
  fcomplex pk[2], qk[2];
  for (int k = 0; k < 2; k++) {
    const fcomplex m = mu[k];
    // pk and qk are the first two rows of ComputePMtx with lambda set to 0, as the symmetry about
    // the front plane allows.
    pk[k] = RCadd(Sp[0][1], Csub(RCmul(Sp[0][0], Cmul(m, m)), RCmul(Sp[0][3], m)));
    qk[k] = RCadd(-Sp[1][3], Cadd(RCmul(Sp[0][1], m), Cdiv(Complex(Sp[1][1], 0.0), m)));
  }
  // The two in-plane roots must differ. They coincide for an isotropic body, which has to go
  // through AssembleIsotropicDispMtx.
  const fcomplex den = Csub(m1, m2);
  const fcomplex p1b1 = Cmul(pk[0], b[0]), p2b2 = Cmul(pk[1], b[1]);
  const fcomplex q1b1 = Cmul(qk[0], b[0]), q2b2 = Cmul(qk[1], b[1]);
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      D[i][j] = 0.0;
  D[0][0] = f * Cdiv(Csub(Cmul(m1, p2b2), Cmul(m2, p1b1)), den).r;
  D[0][1] = f * Cdiv(Csub(p2b2, p1b1), den).r;
  D[1][0] = f * Cdiv(Csub(Cmul(m1, q2b2), Cmul(m2, q1b1)), den).r;
  D[1][1] = f * Cdiv(Csub(q2b2, q1b1), den).r;
  const double det = Sp[4][4] * Sp[5][5] - Sp[4][5] * Sp[4][5];
  // As m3 solves the quadratic l2, Sp55 m3 - Sp45 equals i sqrt(det). The quotient below therefore
  // amounts to sqrt(det) times the imaginary part of b[2].
  const fcomplex c45 = RCmul(1.0 / det, RCadd(-Sp[4][5], RCmul(Sp[5][5], m3)));
  D[2][2] = f * Cdiv(b[2], c45).r;
}

void
AssembleGeneralDispMtx(double r,
                       const fcomplex b[3],
                       const fcomplex p[3][3],
                       const fcomplex N_inv[3][3],
                       double D[3][3])
{
  const double f = std::sqrt(2.0 * r / kPi);
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) {
      // Sums the contributions of the three roots for component i under mode j. The physical
      // displacement is the real part.
      fcomplex s = Complex(0.0, 0.0);
      for (int k = 0; k < 3; k++)
        s = Cadd(s, Cmul(Cmul(p[i][k], N_inv[k][j]), b[k]));
      D[i][j] = f * s.r;
    }
}

void
AssembleIsotropicStressMtx(double r, double theta, double sig[5][3])
{
  // The stresses grow without limit towards the front, so r must be greater than 0.
  const double g = 1.0 / std::sqrt(2.0 * r * kPi);
  const double h = theta / 2.0;
  const double sh = std::sin(h), ch = std::cos(h);
  const double s3 = std::sin(3.0 * h), c3 = std::cos(3.0 * h);
  // The five rows are xx, yy, xy, yz and zx, the columns the three modes. Straight ahead, at theta
  // = 0, yy in mode 1, xy in mode 2 and yz in mode 3 each equal g, which defines a unit intensity
  // factor. The zz stress depends on the material and is added by AuxiliaryStress.
  sig[0][0] = g * ch * (1.0 - sh * s3);
  sig[0][1] = -g * sh * (2.0 + ch * c3);
  sig[0][2] = 0.0;
  sig[1][0] = g * ch * (1.0 + sh * s3);
  sig[1][1] = g * sh * ch * c3;
  sig[1][2] = 0.0;
  sig[2][0] = g * sh * ch * c3;
  sig[2][1] = g * ch * (1.0 - sh * s3);
  sig[2][2] = 0.0;
  sig[3][0] = 0.0;
  sig[3][1] = 0.0;
  sig[3][2] = g * ch;
  sig[4][0] = 0.0;
  sig[4][1] = 0.0;
  sig[4][2] = -g * sh;
}

void
AssembleSymZStressMtx(double r, const fcomplex b[3], const fcomplex mu[3], double sig[5][3])
{
  const double g = 1.0 / std::sqrt(2.0 * r * kPi);
  const fcomplex one = Complex(1.0, 0.0);
  const fcomplex m1 = mu[0], m2 = mu[1], m3 = mu[2];
  const fcomplex B = Cdiv(one, Csub(m1, m2));
  const fcomplex A = Cmul(Cmul(m1, m2), B);
  // b cannot be 0 for roots with positive imaginary part, since sine and cosine never vanish
  // together.
  const fcomplex ib1 = Cdiv(one, b[0]), ib2 = Cdiv(one, b[1]), ib3 = Cdiv(one, b[2]);
  sig[0][0] = g * Cmul(A, Csub(Cmul(m2, ib2), Cmul(m1, ib1))).r;
  sig[0][1] = g * Cmul(B, Csub(Cmul(Cmul(m2, m2), ib2), Cmul(Cmul(m1, m1), ib1))).r;
  sig[0][2] = 0.0;
  // At theta = 0 each b is 1, so the bracket is m1 - m2 and cancels B, leaving g as in the
  // isotropic case. The xx stress does not reduce this way: there it is g times the real part of
  // -m1 m2.
  sig[1][0] = g * Cmul(B, Csub(Cmul(m1, ib2), Cmul(m2, ib1))).r;
  sig[1][1] = g * Cmul(B, Csub(ib2, ib1)).r;
  sig[1][2] = 0.0;
  sig[2][0] = g * Cmul(A, Csub(ib1, ib2)).r;
  sig[2][1] = g * Cmul(B, Csub(Cmul(m1, ib1), Cmul(m2, ib2))).r;
  sig[2][2] = 0.0;
  sig[3][0] = 0.0;
  sig[3][1] = 0.0;
  sig[3][2] = g * ib3.r;
  sig[4][0] = 0.0;
  sig[4][1] = 0.0;
  sig[4][2] = -g * Cmul(m3, ib3).r;
}

void
AssembleGeneralStressMtx(double r,
                         const fcomplex b[3],
                         const fcomplex mu[3],
                         const fcomplex lamb[3],
                         const fcomplex /*p*/[3][3],
                         const fcomplex N_inv[3][3],
                         double sig[5][3])
{
  const double g = 1.0 / std::sqrt(r * 6.28318530718);
  for (int j = 0; j < 3; j++) {
    fcomplex sum[5];
    for (int row = 0; row < 5; row++)
      sum[row] = Complex(0.0, 0.0);
    for (int k = 0; k < 3; k++) {
      // At theta = 0 the weights are the columns of N_inv. The rows 1, -mu and -lambda summed
      // below are those of N, so yy, xy and yz form the identity matrix times g.
      const fcomplex w = Cdiv(N_inv[k][j], b[k]);
      sum[0] = Cadd(sum[0], Cmul(Cmul(mu[k], mu[k]), w));
      sum[1] = Cadd(sum[1], w);
      sum[2] = Csub(sum[2], Cmul(mu[k], w));
      sum[3] = Csub(sum[3], Cmul(lamb[k], w));
      sum[4] = Cadd(sum[4], Cmul(Cmul(mu[k], lamb[k]), w));
    }
    for (int row = 0; row < 5; row++)
      sig[row][j] = g * sum[row].r;
  }
}

void
AuxiliaryStress(double r,
                double theta,
                int sym,
                const double S[6][6],
                const fcomplex mu[3],
                const fcomplex lamb[3],
                const fcomplex p[3][3],
                const fcomplex N_inv[3][3],
                double stress[3][6])
{
  double sig[5][3];
  // The isotropic branch reads neither mu nor the matrices after it, and the symmetric branch
  // reads only mu, so the caller needs to prepare just what its sym value requires.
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
  for (int mode = 0; mode < 3; mode++) {
    double *s = stress[mode];
    s[0] = sig[0][mode];
    s[1] = sig[1][mode];
    // Moves the five rows into the order xx, yy, zz, xy, yz, zx used by S.
    s[3] = sig[2][mode];
    s[4] = sig[3][mode];
    s[5] = sig[4][mode];
    // Set last, from the condition of zero strain along the front, because it needs the other
    // five. In an isotropic body it is nu times the sum of xx and yy: 0.6 g at theta = 0 in mode 1
    // with ratio 0.3.
    s[2] = -(S[2][0] * s[0] + S[2][1] * s[1] + S[2][3] * s[3] + S[2][4] * s[4] + S[2][5] * s[5]) /
           S[2][2];
  }
}

void
AssembleSymZMKMtx(const fcomplex mu[3], const double Sp[6][6], double L[3][3])
{
  const fcomplex m1 = mu[0], m2 = mu[1];
  const fcomplex m12 = Cmul(m1, m2);
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      L[i][j] = 0.0;
  // No difference of the roots is divided by here, so equal roots do no harm. With m1 = m2 = i the
  // entries are 2 Sp11 and 2 Sp00 on the diagonal, and the coupling term is 0 when Sp00 equals
  // Sp11.
  L[0][0] = -Sp[1][1] * Cdiv(Cadd(m1, m2), m12).i;
  L[0][1] = L[1][0] = 0.5 * Csub(RCmul(Sp[0][0], m12), Cdiv(Complex(Sp[1][1], 0.0), m12)).i;
  L[1][1] = Sp[0][0] * Cadd(m1, m2).i;
  L[2][2] = std::sqrt(Sp[4][4] * Sp[5][5] - Sp[4][5] * Sp[4][5]);
}

void
AssembleGeneralMKMtx(const fcomplex p[3][3], const fcomplex N_inv[3][3], double L[3][3])
{
  // The same product of p and N_inv that AssembleGeneralDispMtx forms, here without the factors b.
  fcomplex A[3][3];
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) {
      fcomplex s = Complex(0.0, 0.0);
      for (int k = 0; k < 3; k++)
        s = Cadd(s, Cmul(p[i][k], N_inv[k][j]));
      A[i][j] = s;
    }
  fcomplex t[3][3];
  // Mode 1 opens along axis 1 and mode 2 slides along axis 0, so rows 0 and 1 of A change places
  // when displacements are paired with modes.
  t[0][0] = A[1][0];
  t[1][1] = A[0][1];
  t[2][2] = A[2][2];
  t[0][1] = t[1][0] = Cadd(A[0][0], A[1][1]);
  t[0][2] = t[2][0] = Cadd(A[2][0], A[1][2]);
  t[1][2] = t[2][1] = Cadd(A[2][1], A[0][2]);
  // Off the diagonal t holds the sum of two matching entries, so the half takes their mean and L
  // comes out symmetric.
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      L[i][j] = (i == j) ? -t[i][j].i : -0.5 * t[i][j].i;
}
