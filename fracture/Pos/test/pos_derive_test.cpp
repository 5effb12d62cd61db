/*
 * Checks the tensor and stress routines declared by the included header against answers obtained
 * by other means. Eigenvalues are compared with a separate iterative solver, both on random
 * tensors and on tensors built by rotating a known diagonal, so that repeated roots occur on
 * purpose. The cubic solver, the stress and energy formulas and the eigenvectors are checked
 * against values worked out by hand. All tensors use the order xx, yy, zz, xy, xz, yz, which the
 * helpers and the tested calls must share.
 */
#include "Pos/pos_sup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// Cyclic Jacobi rotations on the full matrix: an eigensolver independent of the cubic.
void
jacobi_eigen(const double *t, double *ev)
{
  double m[3][3] = {{t[0], t[3], t[4]}, {t[3], t[1], t[5]}, {t[4], t[5], t[2]}};
  for (int sweep = 0; sweep < 50; sweep++)
    for (int p = 0; p < 2; p++)
      for (int q = p + 1; q < 3; q++) {
        // An entry already zero needs no rotation, and dividing by it below would fail. A diagonal
        // input therefore passes through unchanged and is only sorted.
        if (m[p][q] == 0.0)
          continue;
        const double theta = (m[q][q] - m[p][p]) / (2.0 * m[p][q]);
        // The smaller root of the tangent equation, so the angle stays within 45 degrees. For
        // diagonal 2, 2 and off-diagonal 1, theta is 0, tt is 1, and the diagonal becomes 1 and 3.
        const double tt =
            (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
        const double c = 1.0 / std::sqrt(tt * tt + 1), s = tt * c;
        for (int k = 0; k < 3; k++) { // columns
          // Both old entries are read before either is overwritten; the row pass then works on the
          // result of the column pass.
          const double mkp = m[k][p], mkq = m[k][q];
          m[k][p] = c * mkp - s * mkq;
          m[k][q] = s * mkp + c * mkq;
        }
        for (int k = 0; k < 3; k++) { // rows
          const double mpk = m[p][k], mqk = m[q][k];
          m[p][k] = c * mpk - s * mqk;
          m[q][k] = s * mpk + c * mqk;
        }
      }
  ev[0] = m[0][0];
  ev[1] = m[1][1];
  ev[2] = m[2][2];
  std::sort(ev, ev + 3);
}

// R diag(d) R^T for the rotation about the unit axis n by angle phi, in tensor order.
void
rotated_tensor(const double *d, double phi, const double *n, double *t)
{
  const double c = std::cos(phi), s = std::sin(phi), C = 1 - c;
  const double r[3][3] = {
      {c + n[0] * n[0] * C, n[0] * n[1] * C - n[2] * s, n[0] * n[2] * C + n[1] * s},
      {n[1] * n[0] * C + n[2] * s, c + n[1] * n[1] * C, n[1] * n[2] * C - n[0] * s},
      {n[2] * n[0] * C - n[1] * s, n[2] * n[1] * C + n[0] * s, c + n[2] * n[2] * C}};
  double m[3][3];
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) {
      m[i][j] = 0;
      // The columns of r are the eigenvectors, so d[k] belongs to column k.
      for (int k = 0; k < 3; k++)
        m[i][j] += r[i][k] * d[k] * r[j][k];
    }
  t[0] = m[0][0];
  t[1] = m[1][1];
  t[2] = m[2][2];
  t[3] = m[0][1];
  t[4] = m[0][2];
  t[5] = m[1][2];
}

double
norm6(const double *t)
{
  // Shears count twice because each appears twice in the full matrix. Pure shear 10 gives
  // sqrt(200), matching eigenvalues -10, 0, 10.
  return std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2] +
                   2 * (t[3] * t[3] + t[4] * t[4] + t[5] * t[5]));
}

void
expect_eigenvalues(const double *t, const char *what)
{
  double e[3], ref[3];
  PosEigenValues(t, e);
  jacobi_eigen(t, ref);
  // The floor keeps the tolerance above zero for the zero tensor.
  const double scale = std::max(norm6(t), 1e-300);
  for (int i = 0; i < 3; i++) {
    // A failure here leaves only this helper; the calling test goes on to its next tensor.
    ASSERT_TRUE(std::isfinite(e[i])) << what;
    EXPECT_NEAR(e[i], ref[i], 1e-6 * scale) << what << " root " << i;
  }
  EXPECT_LE(e[0], e[1]) << what;
  EXPECT_LE(e[1], e[2]) << what;
}

} // namespace

TEST(PosDerive, EigenvaluesAgreeWithJacobiOverMagnitudesAndRepeatedRoots)
{
  // The fixed seed repeats the same tensors on every run.
  std::mt19937 gen(4711);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  const double mags[] = {1e-3, 1e-1, 1.0, 10.0, 1e2, 1e3};
  for (double mag : mags) {
    for (int k = 0; k < 200; k++) {
      double t[6];
      for (double &v : t)
        v = mag * u(gen);
      expect_eigenvalues(t, "random");
    }
    double axis[3] = {u(gen), u(gen), u(gen)};
    // rotated_tensor needs a unit axis; otherwise its matrix is no rotation and the intended
    // double roots are lost.
    const double l = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    for (double &v : axis)
      v /= l;
    const double phi = 0.7 + u(gen);
    // Hydrostatic, equal-biaxial, rotated uniaxial, a double root below and above the single
    // one, and the zero tensor.
    const double diags[][3] = {{mag, mag, mag},   {mag, mag, 0},           {0, 0, mag},
                               {-mag, -mag, mag}, {mag, 3 * mag, 3 * mag}, {0, 0, 0}};
    for (const auto &d : diags) {
      double t[6];
      rotated_tensor(d, phi, axis, t);
      expect_eigenvalues(t, "rotated diagonal");
      const double plain[6] = {d[0], d[1], d[2], 0, 0, 0};
      expect_eigenvalues(plain, "diagonal");
    }
  }
}

TEST(PosDerive, CubicRootsWithoutBracketStayFinite)
{
  // (x - 2)^3 + 1e-9: the extrema coincide and neither value is within the tolerance.
  const double p[3] = {-6.0, 12.0, -8.0 + 1e-9};
  double x[3];
  // Coefficients run from x^2 down to the constant, with a leading 1. The only real root has x - 2
  // = -1e-3, and all three slots must hold it.
  EXPECT_EQ(PosCubPolRoots(p, x, 1e-15), 1);
  for (double r : x)
    EXPECT_NEAR(r, 2.0 - 1e-3, 1e-9);
  // Three distinct roots 1, 2, 3.
  const double q[3] = {-6.0, 11.0, -6.0};
  EXPECT_EQ(PosCubPolRoots(q, x, 1e-12), 1);
  EXPECT_NEAR(x[0], 1.0, 1e-9);
  EXPECT_NEAR(x[1], 2.0, 1e-9);
  EXPECT_NEAR(x[2], 3.0, 1e-9);
}

TEST(PosDerive, ClosedFormsOfUniaxialShearAndDisplacement)
{
  const float uni[6] = {100, 0, 0, 0, 0, 0};
  float p[3], tau, vm;
  pos_PrincipalStress(uni, p);
  EXPECT_FLOAT_EQ(p[0], 0);
  EXPECT_FLOAT_EQ(p[1], 0);
  EXPECT_FLOAT_EQ(p[2], 100);
  // Takes the principal stresses, not the tensor, so it must follow pos_PrincipalStress: (100 - 0)
  // / 2 = 50.
  pos_TauMax(p, &tau);
  EXPECT_FLOAT_EQ(tau, 50);
  pos_vonMisesStress(uni, &vm);
  EXPECT_FLOAT_EQ(vm, 100);

  // Pure shear: von Mises sqrt(3) tau, principal -tau, 0, tau; energy tau^2 (1 + nu) / E.
  const float shear[6] = {0, 0, 0, 10, 0, 0};
  const float e_mod = 1000, nu = 0.25f;
  float sed;
  pos_StrainEnergyDensity(shear, &e_mod, &nu, &sed);
  // 10^2 * 1.25 / 1000 = 0.125.
  EXPECT_FLOAT_EQ(sed, 0.125f);
  pos_vonMisesStress(shear, &vm);
  EXPECT_NEAR(vm, 10 * std::sqrt(3.0), 1e-4);
  pos_PrincipalStress(shear, p);
  EXPECT_NEAR(p[0], -10, 1e-5);
  EXPECT_NEAR(p[1], 0, 1e-5);
  EXPECT_NEAR(p[2], 10, 1e-5);

  // Uniaxial energy s^2 / 2E; hydrostatic energy 3 s^2 (1 - 2 nu) / 2E and no von Mises.
  pos_StrainEnergyDensity(uni, &e_mod, &nu, &sed);
  EXPECT_FLOAT_EQ(sed, 5.0f);
  const float hyd[6] = {-4, -4, -4, 0, 0, 0};
  pos_StrainEnergyDensity(hyd, &e_mod, &nu, &sed);
  EXPECT_FLOAT_EQ(sed, 3 * 16 * 0.5f / 2000);
  pos_vonMisesStress(hyd, &vm);
  EXPECT_FLOAT_EQ(vm, 0);

  const float d[3] = {3, -4, 12};
  float usum;
  pos_DispSum(d, &usum);
  EXPECT_FLOAT_EQ(usum, 13);
}

TEST(PosDerive, EigenvectorsSatisfyTheirCheckForEachMultiplicity)
{
  const double axis[3] = {0.48, 0.6, 0.64};
  struct Case {
    double d[3];
    int ndevec;
  } cases[] = {{{1, 2, 3}, 3}, {{5, 5, -1}, 1}, {{-2, 7, 7}, 1}, {{4, 4, 4}, 0}};
  for (const Case &c : cases) {
    double t[6], w[3];
    float e0[3], e1[3], e2[3];
    // Starts at a count that no case expects, so an unwritten result shows.
    int nd = -1;
    rotated_tensor(c.d, 0.9, axis, t);
    ASSERT_EQ(PosEigenVectors(t, w, e0, e1, e2, &nd), 1);
    EXPECT_EQ(nd, c.ndevec);
    EXPECT_EQ(PosChkEigenSoln(t, w, e0, e1, e2, nd), 1);
    if (nd == 3) {
      // Right-handed orthonormal frame.
      EXPECT_NEAR(e0[0] * e1[0] + e0[1] * e1[1] + e0[2] * e1[2], 0, 1e-5);
      EXPECT_NEAR(e0[1] * e1[2] - e0[2] * e1[1], e2[0], 1e-5);
    }
    if (nd == 1) {
      // w[0] is the single eigenvalue.
      const double single = c.d[0] == c.d[1] ? c.d[2] : c.d[0];
      EXPECT_NEAR(w[0], single, 1e-9);
    }
  }
  const float bad[3] = {1, 0, 0};
  const double t[6] = {1, 2, 3, 0, 0, 0}, w[3] = {1, 2, 3};
  // The vector (1, 0, 0) fits eigenvalue 1 but not 2 or 3, so the check must reject the set.
  EXPECT_EQ(PosChkEigenSoln(t, w, bad, bad, bad, 3), 0);
}
