// Responses derived from stored values: the texts of response codes, principal stresses and
// their directions, the largest shear, strain energy density, von Mises stress and the
// displacement sum.
#include "Pos/pos_sup.h"

#include "Pos/pos_int.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

struct RespText {
  posResp code;
  const char *short_text;
  const char *long_text;
};

// ALL_RESP has no text of its own: it reads as an unknown code.
constexpr RespText kTexts[] = {
    {NO_RESP, "NO_RESP", "No response code given"},
    {DISPL_X, "DISPL_X", "Displacement in the X-direction"},
    {DISPL_Y, "DISPL_Y", "Displacement in the Y-direction"},
    {DISPL_Z, "DISPL_Z", "Displacement in the Z-direction"},
    {ROT_X, "ROT_X", "Rotation in the X-direction"},
    {ROT_Y, "ROT_Y", "Rotation in the Y-direction"},
    {ROT_Z, "ROT_Z", "Rotation in the Z-direction"},
    {TRACT_X, "TRACT_X", "Surface traction in the X-direction"},
    {TRACT_Y, "TRACT_Y", "Surface traction in the Y-direction"},
    {TRACT_Z, "TRACT_Z", "Surface traction in the Z-direction"},
    {FORCE_X, "FORCE_X", "Force in the X-direction"},
    {FORCE_Y, "FORCE_Y", "Force in the Y-direction"},
    {FORCE_Z, "FORCE_Z", "Force in the Z-direction"},
    {MOMENT_X, "MOMENT_X", "Moment in the X-direction"},
    {MOMENT_Y, "MOMENT_Y", "Moment in the Y-direction"},
    {MOMENT_Z, "MOMENT_Z", "Moment in the Z-direction"},
    {SIGMA_XX, "SIGMA_XX", "Stress Sigma_XX"},
    {SIGMA_YY, "SIGMA_YY", "Stress Sigma_YY"},
    {SIGMA_ZZ, "SIGMA_ZZ", "Stress Sigma_ZZ"},
    {SIGMA_XY, "SIGMA_XY", "Stress Sigma_XY"},
    {SIGMA_XZ, "SIGMA_XZ", "Stress Sigma_XZ"},
    {SIGMA_YZ, "SIGMA_YZ", "Stress Sigma_YZ"},
    {SIGMA_1, "SIGMA_1", "Maximum Principal Stress"},
    {SIGMA_2, "SIGMA_2", "Intermediate Principal Stress"},
    {SIGMA_3, "SIGMA_3", "Minimum Principal Stress"},
    {TRACT_NORM, "TRACT_NORM", "Component of surface traction normal to surface"},
    {TRACT_SHEAR_PARL, "TRACT_SHEAR_PARL", "Component of surface traction parallel with line"},
    {TRACT_SHEAR_PERP, "TRACT_SHEAR_PERP", "Component of surface traction perpendicular to line"},
    {STR_ENGY_DNSTY, "STR_ENGY_DNSTY", "Strain Energy Density"},
    {TAU_MAX, "TAU_MAX", "Maximum Shear Stress"},
    {VON_MISES, "vonMises", "von Mises Stress"},
    {RES_NUU, "RES_NUU", "Stress resultant Nuu"},
    {RES_NVV, "RES_NVV", "Stress resultant Nvv"},
    {RES_NUV, "RES_NUV", "Stress resultant Nuv"},
    {RES_MUU, "RES_MUU", "Stress resultant Muu"},
    {RES_MVV, "RES_MVV", "Stress resultant Mvv"},
    {RES_MUV, "RES_MUV", "Stress resultant Muv"},
    {RES_QU, "RES_QU", "Stress resultant Qu"},
    {RES_QV, "RES_QV", "Stress resultant Qv"},
    {EFF_SR, "EFF_SR", "Effective Stress"},
    {SIGMA_UU_TOP, "SIGMA_UU_TOP", "Stress Sigma_UU on Top Fiber"},
    {SIGMA_UU_BTM, "SIGMA_UU_BTM", "Stress Sigma_UU on Bottom Fiber"},
    {SIGMA_VV_TOP, "SIGMA_VV_TOP", "Stress Sigma_VV on Top Fiber"},
    {SIGMA_VV_BTM, "SIGMA_VV_BTM", "Stress Sigma_VV on Bottom Fiber"},
    {EPSILON_XX, "EPSILON_XX", "Strain Epsilon_XX"},
    {EPSILON_YY, "EPSILON_YY", "Strain Epsilon_YY"},
    {EPSILON_ZZ, "EPSILON_ZZ", "Strain Epsilon_ZZ"},
    {EPSILON_XY, "EPSILON_XY", "Strain Epsilon_XY"},
    {EPSILON_XZ, "EPSILON_XZ", "Strain Epsilon_XZ"},
    {EPSILON_YZ, "EPSILON_YZ", "Strain Epsilon_YZ"},
    {EPSILON_1, "EPSILON_1", "Maximum Principal Strain"},
    {EPSILON_2, "EPSILON_2", "Intermediate Principal Strain"},
    {EPSILON_3, "EPSILON_3", "Minimum Principal Strain"},
    {COD, "COD", "Normal displacement on crack surface"},
    {CSD, "CSD", "Sliding displacement on crack surface"},
    {CTD, "CTD", "Tearing displacement on crack surface"},
    {X_COORD, "X_COORD", "X coordinate"},
    {Y_COORD, "Y_COORD", "Y coordinate"},
    {Z_COORD, "Z_COORD", "Z coordinate"},
    {USUM, "USUM", "Sum of Displacement"},
    {TEMPERATURE, "TEMP", "Temperature"},
};

constexpr const char *kBadCode = "Bad response code given";

// One buffer for every call: callers copy the text when they keep it past the next call.
char resp_string[80];

} // namespace

// Searches by code, so the order of the table is free. A code without a row yields the bad-code
// text, and any text is cut at 79 characters by the buffer.
const char *
pos_RespString(posResp resp_code, posBoolean long_str)
{
  const char *text = kBadCode;
  for (const RespText &t : kTexts)
    if (t.code == resp_code) {
      text = long_str ? t.long_text : t.short_text;
      break;
    }
  snprintf(resp_string, sizeof resp_string, "%s", text);
  return resp_string;
}

// ---- Derived responses ----

namespace {

// Value of x^3 + p[0]x^2 + p[1]x + p[2]. With p = (-6, 11, -6), whose roots are 1, 2 and 3, x = 2
// gives ((2 - 6) * 2 + 11) * 2 - 6 = 0.
double
cubic_at(const double *p, double x)
{
  return ((x + p[0]) * x + p[1]) * x + p[2];
}

void
sort3(double *x)
{
  for (int pass = 0; pass < 2; pass++)
    for (int i = 0; i < 2; i++)
      if (x[i] > x[i + 1]) {
        const double t = x[i];
        x[i] = x[i + 1];
        x[i + 1] = t;
      }
}

// Square root of the sum of squares of all nine entries. The tensor is stored as xx, yy, zz, xy,
// xz, yz, and each off-diagonal one stands twice in the full matrix, hence the factor 2.
double
tensor_norm(const double *a)
{
  return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2] +
                   2.0 * (a[3] * a[3] + a[4] * a[4] + a[5] * a[5]));
}

// Row r of the full symmetric matrix of a, minus shift on the diagonal.
void
tensor_row(const double *a, double shift, int r, double *row)
{
  const double m[3][3] = {
      {a[0] - shift, a[3], a[4]}, {a[3], a[1] - shift, a[5]}, {a[4], a[5], a[2] - shift}};
  for (int j = 0; j < 3; j++)
    row[j] = m[r][j];
}

constexpr auto cross3 = pos_cross3;

double
len3(const double *v)
{
  return std::sqrt(pos_dot3(v, v));
}

// v must have a non-zero length, since that is the divisor.
void
store_unit(const double *v, float *out)
{
  const double l = len3(v);
  for (int j = 0; j < 3; j++)
    out[j] = static_cast<float>(v[j] / l);
}

// A cross product of two rows of A - w I (pairs tried 0-1, 1-2, 0-2) whose entries are not all
// within tol; 0 when every pair vanishes.
int
null_vector(const double *a, double w, double tol, double *v)
{
  static constexpr int kPairs[3][2] = {{0, 1}, {1, 2}, {0, 2}};
  for (const auto &pr : kPairs) {
    double r0[3], r1[3];
    tensor_row(a, w, pr[0], r0);
    tensor_row(a, w, pr[1], r1);
    cross3(r0, r1, v);
    if (std::fabs(v[0]) > tol || std::fabs(v[1]) > tol || std::fabs(v[2]) > tol)
      return 1;
  }
  return 0;
}

} // namespace

int
PosCubPolRoots(const double *p, double *x, double tol)
{
  // The extrema of the cubic bracket its middle root. Rounding can make the discriminants of
  // a repeated root slightly negative: they are taken as 0.
  const double c = std::sqrt(std::max(0.0, p[0] * p[0] - 3.0 * p[1]));
  // Zeros of the derivative, with e1 <= e2 because c is not negative. For p = (-6, 11, -6) they
  // are about 1.42 and 2.58, on either side of the root 2.
  const double e1 = (-p[0] - c) / 3.0;
  const double e2 = (c - p[0]) / 3.0;
  const double f1 = cubic_at(p, e1);
  const double f2 = cubic_at(p, e2);
  // An extremum on the axis is a double root, and the roots sum to -p[0], which gives the third.
  // With p = (-6, 9, -4), e1 = 1 and the third is -(2 - 6) = 4.
  if (std::fabs(f1) < tol) {
    x[0] = e1;
    x[1] = e1;
    x[2] = -(2.0 * e1 + p[0]);
    sort3(x);
    return 1;
  }
  if (std::fabs(f2) < tol) {
    x[0] = -(2.0 * e2 + p[0]);
    x[1] = e2;
    x[2] = e2;
    sort3(x);
    return 1;
  }
  if (c == 0.0 || f1 == f2) {
    // No bracket: the cubic is (x - e1)^3 + f1 about its inflection, a single real root that
    // a symmetric tensor can only show as a rounded triple root.
    const double r = e1 - std::cbrt(f1);
    x[0] = x[1] = x[2] = r;
    return 1;
  }
  // Newton starts where the chord between the two extrema crosses zero; the negated test below
  // also sends a NaN to the midpoint.
  double g = (f1 * e2 - e1 * f2) / (f1 - f2);
  if (!(g >= e1 && g <= e2))
    g = 0.5 * (e1 + e2);
  double fg = cubic_at(p, g);
  for (int it = 1; it < 500 && std::fabs(fg) > tol; it++) {
    const double d = (3.0 * g + 2.0 * p[0]) * g + p[1];
    if (d == 0.0)
      break;
    const double next = g - fg / d;
    if (!std::isfinite(next))
      break;
    g = next;
    fg = cubic_at(p, g);
  }
  // Dividing the cubic by (x - g) leaves x^2 + Ax + B. For roots 1, 2, 3 and g = 2, A = -4 and B =
  // 11 - 8 = 3, so disc is 2 and the outer roots are 1 and 3.
  const double A = g + p[0];
  const double B = p[1] + g * A;
  const double disc = std::sqrt(std::max(0.0, A * A - 4.0 * B));
  x[0] = (-A - disc) / 2.0;
  x[1] = g;
  x[2] = (disc - A) / 2.0;
  sort3(x);
  // The status covers the middle root alone; all three values are written either way.
  return std::fabs(fg) <= tol ? 1 : 0;
}

int
PosEigenValues(const double *a, double *e)
{
  const double norm = tensor_norm(a);
  if (norm == 0.0) {
    e[0] = e[1] = e[2] = 0.0;
    return 1;
  }
  // The cubic's rounding noise grows with the cube of the tensor's size.
  const double tol = 1e-14 * norm * norm * norm;
  // Coefficients of the characteristic cubic: minus the trace, the sum of the principal minors,
  // minus the determinant. A diagonal (1, 2, 3) gives (-6, 11, -6).
  const double p[3] = {-(a[0] + a[1] + a[2]),
                       a[0] * a[1] + a[1] * a[2] + a[2] * a[0] - a[3] * a[3] - a[4] * a[4] -
                           a[5] * a[5],
                       -(a[0] * a[1] * a[2] + 2.0 * a[3] * a[4] * a[5] - a[0] * a[5] * a[5] -
                         a[1] * a[4] * a[4] - a[2] * a[3] * a[3])};
  return PosCubPolRoots(p, e, tol);
}

// *ndevec says how many vectors are defined: 3 for distinct eigenvalues, 1 when two agree within
// tol, 0 when all do. Undefined vectors stay zero.
int
PosEigenVectors(const double *a, double *w, float *e0f, float *e1f, float *e2f, int *ndevec)
{
  const double tol = 0.0005 * tensor_norm(a);
  PosEigenValues(a, w);
  for (int j = 0; j < 3; j++)
    e0f[j] = e1f[j] = e2f[j] = 0.0f;
  const bool eq01 = std::fabs(w[0] - w[1]) <= tol;
  const bool eq12 = std::fabs(w[1] - w[2]) <= tol;
  const bool eq02 = std::fabs(w[0] - w[2]) <= tol;
  if (eq01 && eq12) {
    *ndevec = 0;
    return 1;
  }
  if (eq01 || eq12 || eq02) {
    *ndevec = 1;
    // Moves the single value to w[0] and the equal pair behind it, so w is no longer ascending:
    // (1, 1, 4) becomes (4, 1, 1).
    if (eq01) {
      const double single = w[2];
      w[2] = w[1];
      w[0] = single;
    } else if (eq02) {
      const double single = w[1];
      w[1] = w[2];
      w[0] = single;
    } // eq12: w[0] is already the single one
    // With the repeated value subtracted, each non-zero row is a multiple of the single value's
    // eigenvector. Diagonal (4, 1, 1) less 1 leaves the row (3, 0, 0), hence direction (1, 0, 0).
    for (int r = 0; r < 3; r++) {
      double row[3];
      tensor_row(a, w[1], r, row);
      if (std::fabs(row[0]) > tol || std::fabs(row[1]) > tol || std::fabs(row[2]) > tol) {
        store_unit(row, e0f);
        return 1;
      }
    }
    std::printf("******************   bug   *********************\n");
    return 0;
  }
  *ndevec = 3;
  double v0[3], v1[3], v2[3];
  if (!null_vector(a, w[0], tol, v0) || !null_vector(a, w[1], tol, v1)) {
    std::printf("******************   bug   *********************\n");
    return 0;
  }
  store_unit(v0, e0f);
  store_unit(v1, e1f);
  const double u0[3] = {e0f[0], e0f[1], e0f[2]};
  const double u1[3] = {e1f[0], e1f[1], e1f[2]};
  // Eigenvectors of distinct values are perpendicular, so the third follows from the first two and
  // the triple is right-handed.
  cross3(u0, u1, v2);
  store_unit(v2, e2f);
  return 1;
}

// Tests each entry of (A - w I)v against the tolerance PosEigenVectors uses. w must be in the
// order that function left it. With ndevec 0 nothing is checked and the answer is 1.
int
PosChkEigenSoln(const double *a,
                const double *w,
                const float *e0f,
                const float *e1f,
                const float *e2f,
                int ndevec)
{
  const double tol = 0.0005 * tensor_norm(a);
  const float *vecs[3] = {e0f, e1f, e2f};
  const int count = ndevec == 1 ? 1 : ndevec == 3 ? 3 : 0;
  for (int k = 0; k < count; k++)
    for (int r = 0; r < 3; r++) {
      double row[3];
      tensor_row(a, w[k], r, row);
      const double res = row[0] * vecs[k][0] + row[1] * vecs[k][1] + row[2] * vecs[k][2];
      if (std::fabs(res) > tol)
        return 0;
    }
  return 1;
}

// prin_str comes out ascending, with the largest stress at index 2; pos_TauMax depends on that
// order.
void
pos_PrincipalStress(const float *str, float *prin_str)
{
  double a[6], e[3];
  for (int i = 0; i < 6; i++)
    a[i] = str[i];
  PosEigenValues(a, e);
  for (int i = 0; i < 3; i++)
    prin_str[i] = static_cast<float>(e[i]);
}

// Half the spread of the principal stresses: (-10, 0, 30) gives 20.
void
pos_TauMax(const float *prin_str, float *tau_max)
{
  *tau_max = (prin_str[2] - prin_str[0]) / 2.0f;
}

// Energy of a linear isotropic material: uniaxial stress 10 with modulus 100 gives 100 / 200 =
// 0.5. *e_mod is a divisor and must not be 0.
void
pos_StrainEnergyDensity(const float *str, const float *e_mod, const float *nu, float *sed)
{
  const double sx = str[0], sy = str[1], sz = str[2];
  const double v = *nu;
  const double shear = str[3] * double(str[3]) + str[4] * double(str[4]) + str[5] * double(str[5]);
  const double w = sx * (sx - v * (sy + sz)) + sy * (sy - v * (sz + sx)) +
                   sz * (sz - v * (sx + sy)) + (2.0 * v + 2.0) * shear;
  *sed = static_cast<float>(w / (2.0 * *e_mod));
}

void
pos_vonMisesStress(const float *str, float *von_mises)
{
  // Scaled so that a uniaxial stress s > 0 returns s: the differences s, 0 and -s give sqrt(2) *
  // s, times sqrt(1/2).
  const double dxy = double(str[0]) - str[1], dyz = double(str[1]) - str[2],
               dzx = double(str[2]) - str[0];
  const double shear = str[3] * double(str[3]) + str[4] * double(str[4]) + str[5] * double(str[5]);
  *von_mises = static_cast<float>(std::sqrt(dxy * dxy + dyz * dyz + dzx * dzx + 6.0 * shear) *
                                  0.7071067811865475);
}

// Length of the first three values: (3, 4, 0) gives 5. Callers point usum at a later slot of the
// same array, so the inputs are not overwritten.
void
pos_DispSum(const float *dsp, float *usum)
{
  *usum = static_cast<float>(
      std::sqrt(double(dsp[0]) * dsp[0] + double(dsp[1]) * dsp[1] + double(dsp[2]) * dsp[2]));
}
