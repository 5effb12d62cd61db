/*
 * Tests the elastic constants, characteristic roots and crack-tip fields of anisotropic materials
 * against answers worked out another way: tensor rotation, finite differences, a contour integral
 * and closed forms. Material constants and three angles in degrees become a 6 by 6 compliance,
 * which is reduced to plane strain, classified by symmetry and, unless isotropic, solved for its
 * complex roots. The helpers keep that state in one struct and pick the field routine by the
 * symmetry case, so the same checks run over isotropic, in-plane symmetric and general frames.
 * Matrix indices run xx, yy, zz, xy, yz, xz throughout.
 */
#include "CrkObj/crk_aniso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The shear moduli go with the axis pairs 12, 23, 31 in that order. An isotropic set must satisfy
// G = E / (2 (1 + nu)), which is why kIso divides 210000 by 2.6 for nu = 0.3; any other value
// would make it orthotropic.
struct Constants {
  double E[3];
  double nu[3];
  double G[3];
};

// Isotropic steel given as orthotropic constants.
constexpr Constants kIso = {{210000.0, 210000.0, 210000.0},
                            {0.3, 0.3, 0.3},
                            {210000.0 / 2.6, 210000.0 / 2.6, 210000.0 / 2.6}};
// A fibre composite and a milder orthotropic material.
constexpr Constants kComposite = {
    {150000.0, 10000.0, 12000.0}, {0.3, 0.45, 0.25}, {5000.0, 3500.0, 4500.0}};
constexpr Constants kMild = {
    {80000.0, 120000.0, 60000.0}, {0.2, 0.35, 0.28}, {30000.0, 25000.0, 20000.0}};

// Returns void because the ASSERT macros can only be used in void functions. A failed assertion
// leaves this helper alone: the caller carries on, with S holding whatever it held before.
void
compliance(const Constants &m, const double angles[3], double S[6][6])
{
  double a[3][3];
  FindTransformationMatrix(angles, a);
  ASSERT_EQ(OrthotropicComplianceMatrix(m.E, m.nu, m.G, a, S), 1);
}

// Takes the same angles as the compliance helper, so the two results belong to one frame and must
// be inverses of each other.
void
stiffness(const Constants &m, const double angles[3], double C[6][6])
{
  double a[3][3];
  FindTransformationMatrix(angles, a);
  ASSERT_EQ(OrthotropicStiffnessMatrix(m.E, m.nu, m.G, a, C), 1);
}

// Gives the size of the largest entry, so that tolerances can be relative: compliances are around
// 1e-5 here and stiffnesses around 1e5, and no absolute bound would suit both.
double
max_abs(const double m[6][6])
{
  double v = 0.0;
  for (int i = 0; i < 6; i++)
    for (int j = 0; j < 6; j++)
      v = std::fmax(v, std::fabs(m[i][j]));
  return v;
}

// Checks the product A B only, which is enough because a one-sided inverse of a square matrix is
// also the other-sided one. The product has no units, so an absolute tolerance fits any material.
void
expect_identity(const double A[6][6], const double B[6][6], double tol)
{
  for (int i = 0; i < 6; i++)
    for (int j = 0; j < 6; j++) {
      double s = 0.0;
      for (int k = 0; k < 6; k++)
        s += A[i][k] * B[k][j];
      EXPECT_NEAR(s, i == j ? 1.0 : 0.0, tol) << "entry " << i << "," << j;
    }
}

// Voigt index of a tensor index pair, and the factor between the engineering matrix entry and
// the compliance tensor entry.
int
voigt(int i, int j)
{
  // Symmetric by construction: (0,2) and (2,0) both give 5, the xz entry.
  static constexpr int tbl[3][3] = {{0, 3, 5}, {3, 1, 4}, {5, 4, 2}};
  return tbl[i][j];
}

// Rotates a compliance (or stiffness) as a fourth-order tensor: an oracle independent of the
// engineering-strain transformation matrices.
void
rotate_by_tensor(const double a[3][3], const double M[6][6], bool is_compliance, double out[6][6])
{
  // Engineering shear strain is twice the tensor strain, so a compliance entry carries a factor 2
  // for each shear index. S[3][3] is four times its tensor component (0.5 * 0.5 = 0.25), S[0][3]
  // twice, S[0][1] once. Stiffness entries need no factor.
  auto f = [is_compliance](int I) { return (is_compliance && I >= 3) ? 0.5 : 1.0; };
  double t[3][3][3][3];
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      for (int k = 0; k < 3; k++)
        for (int l = 0; l < 3; l++) {
          const int I = voigt(i, j), J = voigt(k, l);
          t[i][j][k][l] = M[I][J] * f(I) * f(J);
        }
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      for (int k = 0; k < 3; k++)
        for (int l = 0; l < 3; l++) {
          // Each of the four tensor indices is turned by one factor of a, with the new axis as row
          // and the old axis as column. This is the same convention the tested rotation routines
          // must follow to agree.
          double s = 0.0;
          for (int p = 0; p < 3; p++)
            for (int q = 0; q < 3; q++)
              for (int r = 0; r < 3; r++)
                for (int u = 0; u < 3; u++)
                  s += a[i][p] * a[j][q] * a[k][r] * a[l][u] * t[p][q][r][u];
          const int I = voigt(i, j), J = voigt(k, l);
          // Dividing by the factors returns to engineering form. A shear entry is written more
          // than once, for instance by (0,1) and (1,0), with values that agree up to rounding
          // because the tensor is symmetric in each pair.
          out[I][J] = s / (f(I) * f(J));
        }
}

// The material state of one front frame, built the way the interaction integral builds it.
struct FrontMaterial {
  // Decides which of the members below are filled: the isotropic case sets only S and Sp, the
  // in-plane symmetric case adds mu, and the general case sets all of them. Members of the other
  // cases stay uninitialized and must not be read.
  int sym;
  double S[6][6];
  double Sp[6][6];
  fcomplex mu[3];
  fcomplex lamb[3];
  fcomplex p[3][3];
  fcomplex N_inv[3][3];
};

void
front_material(const Constants &m, const double angles[3], FrontMaterial *fm)
{
  // The full compliance is what gets classified, while the roots are taken from the plane-strain
  // one, so both are kept.
  compliance(m, angles, fm->S);
  ComputePlaneStrainCompliance(fm->S, fm->Sp);
  fm->sym = DetermineSymmetryPlanes(fm->S);
  if (fm->sym == CRK_SYM_PLANE_Z) {
    ASSERT_EQ(ComputeMusSymZ(fm->Sp, fm->mu), 1);
  } else if (fm->sym == CRK_SYM_GENERAL) {
    // The order matters here: the lambdas need the roots, the p matrix needs both, and so does the
    // inverse of N.
    ASSERT_EQ(ComputeMus(fm->Sp, fm->mu), 1);
    ComputeLambdas(fm->mu, fm->Sp, fm->lamb);
    ComputePMtx(fm->mu, fm->lamb, fm->Sp, fm->p);
    ComputeNInverse(fm->mu, fm->lamb, fm->N_inv);
  }
}

void
disp_matrix(const FrontMaterial &fm, double r, double theta, double D[3][3])
{
  fcomplex b[3];
  switch (fm.sym) {
  case CRK_SYM_ISOTROPIC:
    AssembleIsotropicDispMtx(r, theta, fm.S, D);
    break;
  case CRK_SYM_PLANE_Z:
    ComputeBs(fm.mu, theta, b);
    AssembleSymZDispMtx(r, b, fm.mu, fm.Sp, D);
    break;
  default:
    ComputeBs(fm.mu, theta, b);
    AssembleGeneralDispMtx(r, b, fm.p, fm.N_inv, D);
    break;
  }
}

// Fills s[mode][component] with all six stress components, including zz, which plane strain leaves
// non-zero.
void
stresses(const FrontMaterial &fm, double r, double theta, double s[3][6])
{
  AuxiliaryStress(r, theta, fm.sym, fm.S, fm.mu, fm.lamb, fm.p, fm.N_inv, s);
}

// Cartesian gradient g[k][l] = d u_l / d x_k of mode `mode` at (r, theta) by central
// differences in polar coordinates (never across the crack faces).
void
disp_gradient(const FrontMaterial &fm, double r, double theta, int mode, double g[2][3])
{
  // The radial step scales with r, and the angular one is already relative. Steps of 1e-5 give a
  // truncation error near 1e-10 and a rounding error near 1e-11, far below the 1e-6 tolerances
  // that rest on these gradients.
  const double hr = 1e-5 * r, ht = 1e-5;
  double Dp[3][3], Dm[3][3], Tp[3][3], Tm[3][3];
  disp_matrix(fm, r + hr, theta, Dp);
  disp_matrix(fm, r - hr, theta, Dm);
  disp_matrix(fm, r, theta + ht, Tp);
  disp_matrix(fm, r, theta - ht, Tm);
  const double c = std::cos(theta), s = std::sin(theta);
  for (int l = 0; l < 3; l++) {
    const double ur = (Dp[l][mode] - Dm[l][mode]) / (2.0 * hr);
    const double ut = (Tp[l][mode] - Tm[l][mode]) / (2.0 * ht);
    // Chain rule from polar to Cartesian derivatives. There is no third row because the fields do
    // not vary along the front, so d/dz is zero.
    g[0][l] = c * ur - s / r * ut;
    g[1][l] = s * ur + c / r * ut;
  }
}

// Gauss-Legendre nodes and weights on (-1, 1) by Newton's iteration on P_n.
void
gauss_legendre(int n, double *x, double *w)
{
  for (int i = 0; i < n; i++) {
    // Standard starting guess for root i, close enough for Newton to settle on that root and not
    // on a neighbour. For n = 1 it is cos(pi / 2), already the root 0. The nodes come out in
    // descending order.
    double z = std::cos(kPi * (i + 0.75) / (n + 0.5));
    double dp = 0.0;
    for (int it = 0; it < 100; it++) {
      double p0 = 1.0, p1 = z;
      for (int k = 2; k <= n; k++) {
        // Three-term Legendre recurrence: after the loop p1 holds P_n(z) and p0 holds P_(n-1)(z),
        // the two values the derivative formula below needs.
        const double p2 = ((2.0 * k - 1.0) * z * p1 - (k - 1.0) * p0) / k;
        p0 = p1;
        p1 = p2;
      }
      dp = n * (z * p1 - p0) / (z * z - 1.0);
      const double dz = p1 / dp;
      z -= dz;
      if (std::fabs(dz) < 1e-15)
        break;
    }
    x[i] = z;
    // Uses the derivative from the last Newton pass, taken one step before z settled; that step is
    // below 1e-15 once the loop has converged.
    w[i] = 2.0 / ((1.0 - z * z) * dp * dp);
  }
}

// Interaction integral of the unit fields of modes a and b on a circle around the front,
// M_ab = contour of (W_ab n_x - t^a . u^b_,x - t^b . u^a_,x): an oracle for the K-to-M
// matrices built only from the fields themselves.
void
contour_interaction(const FrontMaterial &fm, double L[3][3])
{
  constexpr int n = 200;
  double x[n], w[n];
  gauss_legendre(n, x, w);
  // The integral does not depend on the path, so the radius is a free choice.
  const double r = 0.5;
  for (int a = 0; a < 3; a++)
    for (int b = 0; b < 3; b++)
      L[a][b] = 0.0;
  for (int q = 0; q < n; q++) {
    // Maps (-1, 1) to (-pi, pi). Gauss nodes never reach the ends: with 200 points the outermost
    // lies about 2.3e-4 rad from a crack face, more than the 1e-5 step of the angular difference,
    // so no difference straddles the cut.
    const double theta = kPi * x[q];
    const double ds = kPi * w[q] * r;
    const double nx = std::cos(theta), ny = std::sin(theta);
    double sig[3][6], grad[3][2][3];
    stresses(fm, r, theta, sig);
    for (int m = 0; m < 3; m++)
      disp_gradient(fm, r, theta, m, grad[m]);
    for (int a = 0; a < 3; a++)
      for (int b = 0; b < 3; b++) {
        const double *sa = sig[a], *sb = sig[b];
        // strain of field b (plane strain: no zz strain)
        const double eb[6] = {grad[b][0][0], grad[b][1][1], 0.0, grad[b][1][0] + grad[b][0][1],
                              grad[b][1][2], grad[b][0][2]};
        // The shear strains are engineering ones, so a plain sum over six entries is the full
        // double contraction. Stress a with strain b suffices, since reciprocity makes stress b
        // with strain a the same.
        double wab = 0.0;
        for (int i = 0; i < 6; i++)
          wab += sa[i] * eb[i];
        // Traction is stress times the outward normal (nx, ny, 0) of the circle, so the zz stress
        // takes no part.
        const double ta[3] = {sa[0] * nx + sa[3] * ny, sa[3] * nx + sa[1] * ny,
                              sa[5] * nx + sa[4] * ny};
        const double tb[3] = {sb[0] * nx + sb[3] * ny, sb[3] * nx + sb[1] * ny,
                              sb[5] * nx + sb[4] * ny};
        double tu = 0.0;
        for (int i = 0; i < 3; i++)
          tu += ta[i] * grad[b][0][i] + tb[i] * grad[a][0][i];
        L[a][b] += (wab * nx - tu) * ds;
      }
  }
}

// Material frames used by the field tests: each a (constants, angles) pair and its case.
struct FieldCase {
  // The name is only printed on failure. The sym member is the classification the case must get,
  // and one test asserts it before checking the fields.
  const char *name;
  const Constants *m;
  double angles[3];
  int sym;
};

// The angles turn about z, x and y in that order. A turn about z keeps z normal to a symmetry
// plane, while 30 degrees about x tilts that plane and forces the general formulation.
const FieldCase kFieldCases[] = {
    {"isotropic", &kIso, {0.0, 0.0, 0.0}, CRK_SYM_ISOTROPIC},
    {"composite aligned", &kComposite, {0.0, 0.0, 0.0}, CRK_SYM_PLANE_Z},
    {"composite about z", &kComposite, {35.0, 0.0, 0.0}, CRK_SYM_PLANE_Z},
    {"mild about z", &kMild, {-60.0, 0.0, 0.0}, CRK_SYM_PLANE_Z},
    {"composite about x", &kComposite, {0.0, 30.0, 0.0}, CRK_SYM_GENERAL},
    {"composite general", &kComposite, {35.0, -20.0, 60.0}, CRK_SYM_GENERAL},
    {"mild general", &kMild, {10.0, 50.0, -25.0}, CRK_SYM_GENERAL},
};

} // namespace

TEST(CrkAniso, ComplexArithmeticCornerCases)
{
  struct Case {
    fcomplex z, root;
  };
  // The expected root is the one with a non-negative real part, and on the negative real axis the
  // one with a positive imaginary part. The sign of a zero imaginary part must not matter: both
  // forms of -4 give 2i, whereas std::sqrt gives -2i for the negative zero.
  const Case cases[] = {
      {{-4.0, 0.0}, {0.0, 2.0}}, {{-4.0, -0.0}, {0.0, 2.0}}, {{0.0, 0.0}, {0.0, 0.0}},
      {{3.0, 4.0}, {2.0, 1.0}},  {{-3.0, 4.0}, {1.0, 2.0}},  {{-3.0, -4.0}, {1.0, -2.0}},
      {{4.0, 0.0}, {2.0, 0.0}},  {{0.0, -2.0}, {1.0, -1.0}},
  };
  for (const Case &c : cases) {
    const fcomplex s = Csqrt(c.z);
    EXPECT_NEAR(s.r, c.root.r, 1e-15) << c.z.r << "," << c.z.i;
    EXPECT_NEAR(s.i, c.root.i, 1e-15) << c.z.r << "," << c.z.i;
  }
  // Both branches of the scaled division, and the modulus on and off the axes.
  const fcomplex q1 = Cdiv(Complex(1.0, 2.0), Complex(3.0, -1.0)); // |re| >= |im|
  // (1 + 2i)(3 + i) / 10 = (1 + 7i) / 10.
  EXPECT_NEAR(q1.r, 0.1, 1e-15);
  EXPECT_NEAR(q1.i, 0.7, 1e-15);
  const fcomplex q2 = Cdiv(Complex(1.0, 2.0), Complex(1.0, 3.0)); // |re| < |im|
  EXPECT_NEAR(q2.r, 0.7, 1e-15);
  EXPECT_NEAR(q2.i, -0.1, 1e-15);
  EXPECT_EQ(Cabs(Complex(0.0, -5.0)), 5.0);
  EXPECT_EQ(Cabs(Complex(-5.0, 0.0)), 5.0);
  EXPECT_NEAR(Cabs(Complex(3.0, -4.0)), 5.0, 1e-15);
  EXPECT_NEAR(Cabs(Complex(-4.0, 3.0)), 5.0, 1e-15);
  const fcomplex d = RCsub(1.0, Complex(3.0, 2.0));
  EXPECT_EQ(d.r, -2.0);
  EXPECT_EQ(d.i, 2.0);
}

TEST(CrkAniso, RootsOfUnitCircleComeOutInOrder)
{
  // z^2 + 1: i is found first from 0 (the tie goes to g + sq) and lands in roots[2]; the sort
  // by real part keeps the order of equal real parts.
  const fcomplex a[3] = {{1.0, 0.0}, {0.0, 0.0}, {1.0, 0.0}};
  fcomplex roots[3];
  // Coefficients go in from the constant term up, and the roots come back in entries 1 to the
  // degree, so the array needs one more place than there are roots.
  zroots(a, 2, roots, 0);
  EXPECT_EQ(roots[1].r, 0.0);
  EXPECT_EQ(roots[1].i, -1.0);
  EXPECT_EQ(roots[2].r, 0.0);
  EXPECT_EQ(roots[2].i, 1.0);
}

TEST(CrkAniso, RootsOfKnownPolynomialSortedByRealPart)
{
  // (z - 2)(z + 3)(z - 0.5)(z^2 - 2z + 5): roots -3, 0.5, 1 - 2i, 1 + 2i, 2 in some order of
  // the pair.
  double c[6] = {1.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  // Multiplies the polynomial in c by c0 + c1 z + c2 z^2. The product is built in a separate array
  // because each c[i] is read three times. Starting from 1, the first two calls give -2 + z and
  // then -6 + z + z^2. The four factors reach degree 5 exactly, so the bound on i + j drops
  // nothing but zeros.
  auto mul = [&c](double c0, double c1, double c2) {
    double out[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    for (int i = 0; i < 6; i++)
      for (int j = 0; j < 3 && i + j < 6; j++)
        out[i + j] += c[i] * (j == 0 ? c0 : j == 1 ? c1 : c2);
    for (int i = 0; i < 6; i++)
      c[i] = out[i];
  };
  mul(-2.0, 1.0, 0.0);
  mul(3.0, 1.0, 0.0);
  mul(-0.5, 1.0, 0.0);
  mul(5.0, -2.0, 1.0);
  fcomplex a[6];
  for (int k = 0; k < 6; k++)
    a[k] = Complex(c[k], 0.0);
  // Runs with and without polishing, and both must meet the same tolerances.
  for (int polish = 0; polish <= 1; polish++) {
    fcomplex roots[6];
    zroots(a, 5, roots, polish);
    EXPECT_NEAR(roots[1].r, -3.0, 1e-9);
    EXPECT_NEAR(roots[2].r, 0.5, 1e-9);
    EXPECT_NEAR(roots[3].r, 1.0, 1e-9);
    EXPECT_NEAR(roots[4].r, 1.0, 1e-9);
    // The conjugates share their real part, so the sort does not fix which comes first. The test
    // checks the size of one and that the two cancel.
    EXPECT_NEAR(std::fabs(roots[3].i), 2.0, 1e-9);
    EXPECT_NEAR(roots[3].i + roots[4].i, 0.0, 1e-9);
    EXPECT_NEAR(roots[5].r, 2.0, 1e-9);
    for (int k : {1, 2, 5})
      EXPECT_EQ(roots[k].i, 0.0) << "real roots get an exact zero imaginary part";
  }
}

TEST(CrkAniso, TransformationMatrixOfAngles)
{
  double a[3][3];
  const double zero[3] = {0.0, 0.0, 0.0};
  FindTransformationMatrix(zero, a);
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      EXPECT_EQ(a[i][j], i == j ? 1.0 : 0.0);

  const double quarter[3] = {90.0, 0.0, 0.0};
  FindTransformationMatrix(quarter, a);
  const double expect[3][3] = {{0.0, -1.0, 0.0}, {1.0, 0.0, 0.0}, {0.0, 0.0, 1.0}};
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      EXPECT_NEAR(a[i][j], expect[i][j], 1e-11);

  // The product of three rotations: orthogonal with determinant 1, and R_x alone puts
  // (0, sin, cos) in its last row.
  const double any[3] = {35.0, -20.0, 60.0};
  FindTransformationMatrix(any, a);
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) {
      double s = 0.0;
      for (int k = 0; k < 3; k++)
        s += a[i][k] * a[j][k];
      // Orthogonality can be held to 1e-14 although the entries above are only held to 1e-11: a
      // slightly different angle still gives an exact rotation.
      EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-14);
    }
  const double about_x[3] = {0.0, 30.0, 0.0};
  FindTransformationMatrix(about_x, a);
  EXPECT_NEAR(a[2][1], 0.5, 1e-11);
  EXPECT_NEAR(a[2][2], std::sqrt(0.75), 1e-11);
  EXPECT_NEAR(a[1][2], -0.5, 1e-11);
}

TEST(CrkAniso, StiffnessInvertsComplianceInEveryOrientation)
{
  const Constants *mats[] = {&kIso, &kComposite, &kMild};
  const double angles[][3] = {
      {0.0, 0.0, 0.0}, {30.0, 0.0, 0.0}, {0.0, 40.0, 0.0}, {0.0, 0.0, 25.0}, {35.0, -20.0, 60.0}};
  for (const Constants *m : mats)
    for (const auto &ang : angles) {
      double S[6][6], C[6][6];
      compliance(*m, ang, S);
      stiffness(*m, ang, C);
      expect_identity(C, S, 1e-12);
    }
}

TEST(CrkAniso, RotationsAgreeWithTensorRotation)
{
  const double material[3] = {0.0, 0.0, 0.0};
  const double frame[3] = {-50.0, 25.0, 70.0};
  double S[6][6], C[6][6], a[3][3];
  compliance(kComposite, material, S);
  stiffness(kComposite, material, C);
  FindTransformationMatrix(frame, a);

  double Sr[6][6], Cr[6][6], St[6][6], Ct[6][6];
  RotateOrthoComplianceMatrix(a, S, Sr);
  RotateOrthoStiffnessMatrix(a, C, Cr);
  rotate_by_tensor(a, S, true, St);
  rotate_by_tensor(a, C, false, Ct);
  for (int i = 0; i < 6; i++)
    for (int j = 0; j < 6; j++) {
      // The tolerance scales with the largest entry of the unrotated matrix, so entries that
      // should be zero are judged on the same scale as the others.
      EXPECT_NEAR(Sr[i][j], St[i][j], 1e-12 * max_abs(S)) << i << "," << j;
      EXPECT_NEAR(Cr[i][j], Ct[i][j], 1e-12 * max_abs(C)) << i << "," << j;
    }
  // The rotated pair stays inverse, and rotating back by the transpose restores the original.
  expect_identity(Cr, Sr, 1e-12);
  double at[3][3], Sb[6][6];
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      at[i][j] = a[j][i];
  RotateOrthoComplianceMatrix(at, Sr, Sb);
  for (int i = 0; i < 6; i++)
    for (int j = 0; j < 6; j++)
      EXPECT_NEAR(Sb[i][j], S[i][j], 1e-12 * max_abs(S));
}

TEST(CrkAniso, ZeroModulusIsRefusedButZeroPoissonRatioIsValid)
{
  const double a[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  struct Case {
    Constants m;
    const char *message;
  };
  const Case refused[] = {
      {{{0.0, 1.0, 1.0}, {0.3, 0.3, 0.3}, {1.0, 1.0, 1.0}},
       "'E1', 'E2', and 'E3' must be defined for orthotropic properties\n"},
      {{{1.0, 1.0, 0.0}, {0.3, 0.3, 0.3}, {1.0, 1.0, 1.0}},
       "'E1', 'E2', and 'E3' must be defined for orthotropic properties\n"},
      {{{1.0, 1.0, 1.0}, {0.3, 0.3, 0.3}, {1.0, 0.0, 1.0}},
       "'G12', 'G23', and 'G31' must be defined for orthotropic properties\n"},
  };
  for (const Case &c : refused) {
    double S[6][6], C[6][6];
    // Fills both outputs with a marker value, so that the checks below can tell that a refused
    // call did not write its result.
    for (int i = 0; i < 6; i++)
      for (int j = 0; j < 6; j++)
        S[i][j] = C[i][j] = 7.0;
    testing::internal::CaptureStdout();
    EXPECT_EQ(OrthotropicComplianceMatrix(c.m.E, c.m.nu, c.m.G, a, S), 0);
    EXPECT_EQ(OrthotropicStiffnessMatrix(c.m.E, c.m.nu, c.m.G, a, C), 0);
    // Each of the two calls prints the message once, hence the doubled text.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(c.message) + c.message);
    EXPECT_EQ(S[0][0], 7.0);
    EXPECT_EQ(C[5][5], 7.0);
  }

  // nu = 0: uncoupled normal strains, and a stiffness that is still the inverse.
  const Constants cork = {{2.0, 2.0, 2.0}, {0.0, 0.0, 0.0}, {1.0, 1.0, 1.0}};
  double S[6][6], C[6][6];
  testing::internal::CaptureStdout();
  ASSERT_EQ(OrthotropicComplianceMatrix(cork.E, cork.nu, cork.G, a, S), 1);
  ASSERT_EQ(OrthotropicStiffnessMatrix(cork.E, cork.nu, cork.G, a, C), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(S[0][1], 0.0);
  EXPECT_EQ(C[0][0], 2.0);
  EXPECT_EQ(C[0][1], 0.0);
  expect_identity(C, S, 1e-15);
  // With nu = 0 the isotropic relation asks for G = E / 2, and 2 / 2 = 1 is the value given, so
  // this material counts as isotropic.
  EXPECT_EQ(DetermineSymmetryPlanes(S), CRK_SYM_ISOTROPIC);
}

TEST(CrkAniso, SymmetryCaseTable)
{
  // 212100 is 1.01 times 210000: a one percent difference in a single modulus must already leave
  // the isotropic case.
  const Constants near_iso = {{210000.0, 212100.0, 210000.0},
                              {0.3, 0.3, 0.3},
                              {210000.0 / 2.6, 210000.0 / 2.6, 210000.0 / 2.6}};
  const Constants cork = {{2.0, 2.0, 2.0}, {0.0, 0.0, 0.0}, {1.0, 1.0, 1.0}};
  struct Case {
    const char *name;
    const Constants *m;
    double angles[3];
    int sym;
  };
  // The half turn about x only reverses y and z. An orthotropic material looks the same
  // afterwards, so it falls back to the in-plane symmetric case although the angle is not zero.
  const Case cases[] = {
      {"isotropic aligned", &kIso, {0.0, 0.0, 0.0}, CRK_SYM_ISOTROPIC},
      {"isotropic turned", &kIso, {35.0, -20.0, 60.0}, CRK_SYM_ISOTROPIC},
      {"isotropic nu = 0 turned", &cork, {12.0, 80.0, -33.0}, CRK_SYM_ISOTROPIC},
      {"one modulus 1% off", &near_iso, {0.0, 0.0, 0.0}, CRK_SYM_PLANE_Z},
      {"orthotropic aligned", &kComposite, {0.0, 0.0, 0.0}, CRK_SYM_PLANE_Z},
      {"orthotropic about z", &kComposite, {30.0, 0.0, 0.0}, CRK_SYM_PLANE_Z},
      {"orthotropic about x", &kComposite, {0.0, 40.0, 0.0}, CRK_SYM_GENERAL},
      {"orthotropic about y", &kMild, {0.0, 0.0, 25.0}, CRK_SYM_GENERAL},
      {"orthotropic general", &kMild, {35.0, -20.0, 60.0}, CRK_SYM_GENERAL},
      {"orthotropic half turn about x", &kComposite, {0.0, 180.0, 0.0}, CRK_SYM_PLANE_Z},
  };
  for (const Case &c : cases) {
    double S[6][6], Sp[6][6];
    compliance(*c.m, c.angles, S);
    EXPECT_EQ(DetermineSymmetryPlanes(S), c.sym) << c.name;
    // The plane-strain reduction keeps the case; its zz row and column vanish.
    ComputePlaneStrainCompliance(S, Sp);
    EXPECT_EQ(DetermineSymmetryPlanes(Sp), c.sym) << c.name << " (plane strain)";
    for (int i = 0; i < 6; i++)
      EXPECT_NEAR(Sp[2][i], 0.0, 1e-15 * max_abs(S));
  }
}

TEST(CrkAniso, RootsOfAlignedOrthotropicMaterialAreImaginary)
{
  // Aligned axes: mu^2 solves Sp00 m^2 + (2 Sp01 + Sp33) m + Sp11 = 0, and the anti-plane root
  // is i sqrt(Sp44 / Sp55). Without polishing, the root finder stops at a residual of single
  // precision, so the roots are good to about 1e-7.
  const double zero[3] = {0.0, 0.0, 0.0};
  for (const Constants *m : {&kComposite, &kMild}) {
    double S[6][6], Sp[6][6];
    compliance(*m, zero, S);
    ComputePlaneStrainCompliance(S, Sp);
    const double A = Sp[0][0], B = 2.0 * Sp[0][1] + Sp[3][3], C = Sp[1][1];
    const double disc = std::sqrt(B * B - 4.0 * A * C);
    // Both solutions for m = mu^2 are negative, (-B + disc) / (2A) and (-B - disc) / (2A), so mu
    // is i times the square root of their size.
    const double beta_a = std::sqrt((B + disc) / (2.0 * A));
    const double beta_b = std::sqrt((B - disc) / (2.0 * A));
    const double beta3 = std::sqrt(Sp[4][4] / Sp[5][5]);

    fcomplex mu[3];
    ASSERT_EQ(ComputeMusSymZ(Sp, mu), 1);
    // Which in-plane root comes first is not part of the contract, so the larger and the smaller
    // are compared separately. The anti-plane root does have a fixed place, the last.
    const double in_plane[2] = {mu[0].i, mu[1].i};
    const double tol = 2e-7 * std::fmax(beta_a, beta_b);
    EXPECT_NEAR(std::fmax(in_plane[0], in_plane[1]), std::fmax(beta_a, beta_b), tol);
    EXPECT_NEAR(std::fmin(in_plane[0], in_plane[1]), std::fmin(beta_a, beta_b), tol);
    EXPECT_NEAR(mu[2].i, beta3, tol);
    for (int k = 0; k < 3; k++)
      EXPECT_NEAR(mu[k].r, 0.0, tol);

    // The sextic of the general case holds the same three roots.
    fcomplex mus[3];
    ASSERT_EQ(ComputeMus(Sp, mus), 1);
    // The sextic returns in-plane and anti-plane roots in no promised order, so both lists are
    // sorted before they are compared.
    double found[3] = {mus[0].i, mus[1].i, mus[2].i};
    double want[3] = {beta_a, beta_b, beta3};
    std::sort(found, found + 3);
    std::sort(want, want + 3);
    for (int k = 0; k < 3; k++)
      EXPECT_NEAR(found[k], want[k], tol);
  }
}

TEST(CrkAniso, FieldsAreUnitFactorsAtTheFront)
{
  // Ahead of the front, (syy, sxy, syz) of mode j is the unit vector j over sqrt(2 pi r), and
  // a mode-I field opens the crack.
  for (const FieldCase &fc : kFieldCases) {
    FrontMaterial fm;
    front_material(*fc.m, fc.angles, &fm);
    ASSERT_EQ(fm.sym, fc.sym) << fc.name;
    const double r = 0.37;
    double s[3][6];
    stresses(fm, r, 0.0, s);
    // The tolerances below are relative to this value, about 0.656 at r = 0.37.
    const double g = 1.0 / std::sqrt(2.0 * kPi * r);
    for (int mode = 0; mode < 3; mode++) {
      EXPECT_NEAR(s[mode][1], mode == 0 ? g : 0.0, 1e-9 * g) << fc.name << " mode " << mode;
      EXPECT_NEAR(s[mode][3], mode == 1 ? g : 0.0, 1e-9 * g) << fc.name << " mode " << mode;
      EXPECT_NEAR(s[mode][4], mode == 2 ? g : 0.0, 1e-9 * g) << fc.name << " mode " << mode;
    }
    double Dup[3][3], Dlo[3][3];
    // The angles stop 1e-6 short of the faces to stay on their own side of the cut, where the
    // displacement jumps. Upper minus lower is then the crack opening, sliding or tearing.
    disp_matrix(fm, r, kPi - 1e-6, Dup);
    disp_matrix(fm, r, -kPi + 1e-6, Dlo);
    EXPECT_GT(Dup[1][0] - Dlo[1][0], 0.0) << fc.name;
    EXPECT_GT(Dup[0][1] - Dlo[0][1], 0.0) << fc.name << ": mode II slides +y face forward";
    EXPECT_GT(Dup[2][2] - Dlo[2][2], 0.0) << fc.name << ": mode III tears +y face along z";
  }
}

TEST(CrkAniso, FieldsSolveTheElasticityEquations)
{
  // Independent of the closed forms: the strains of the displacement field equal S times the
  // stress field (with no zz strain), the stresses are in equilibrium, and the crack faces
  // carry no traction.
  const double radii[] = {0.2, 1.3};
  const double angles[] = {-2.9, -1.7, -0.4, 0.3, 1.1, 2.2, 3.0};
  for (const FieldCase &fc : kFieldCases) {
    FrontMaterial fm;
    front_material(*fc.m, fc.angles, &fm);
    for (double r : radii)
      for (double theta : angles) {
        double s[3][6];
        stresses(fm, r, theta, s);
        for (int mode = 0; mode < 3; mode++) {
          double g[2][3];
          disp_gradient(fm, r, theta, mode, g);
          const double eps[6] = {g[0][0], g[1][1], 0.0, g[1][0] + g[0][1], g[1][2], g[0][2]};
          double scale = 0.0;
          for (double e : eps)
            scale = std::fmax(scale, std::fabs(e));
          // Uses the full compliance, not the plane-strain one. Row 2 therefore also checks that
          // the zz stress is just what is needed to cancel the zz strain.
          for (int i = 0; i < 6; i++) {
            double se = 0.0;
            for (int j = 0; j < 6; j++)
              se += fm.S[i][j] * s[mode][j];
            EXPECT_NEAR(eps[i], se, 1e-6 * scale)
                << fc.name << " r " << r << " theta " << theta << " mode " << mode << " i " << i;
          }

          // Equilibrium by central differences of the stresses in polar coordinates.
          const double hr = 1e-5 * r, ht = 1e-5;
          double sp[3][6], sm[3][6], tp[3][6], tm[3][6];
          stresses(fm, r + hr, theta, sp);
          stresses(fm, r - hr, theta, sm);
          stresses(fm, r, theta + ht, tp);
          stresses(fm, r, theta - ht, tm);
          auto dx = [&](int i) {
            const double dr = (sp[mode][i] - sm[mode][i]) / (2 * hr);
            const double dt = (tp[mode][i] - tm[mode][i]) / (2 * ht);
            return std::cos(theta) * dr - std::sin(theta) / r * dt;
          };
          auto dy = [&](int i) {
            const double dr = (sp[mode][i] - sm[mode][i]) / (2 * hr);
            const double dt = (tp[mode][i] - tm[mode][i]) / (2 * ht);
            return std::sin(theta) * dr + std::cos(theta) / r * dt;
          };
          // Stresses go as 1 / sqrt(r), so their derivatives go as r to the power -3/2, and the
          // residual is measured on that scale.
          const double sscale = 1.0 / (std::sqrt(2 * kPi * r) * r);
          EXPECT_NEAR(dx(0) + dy(3), 0.0, 1e-5 * sscale) << fc.name;
          EXPECT_NEAR(dx(3) + dy(1), 0.0, 1e-5 * sscale) << fc.name;
          EXPECT_NEAR(dx(5) + dy(4), 0.0, 1e-5 * sscale) << fc.name;
        }
      }
    // The face normal is y, so the traction components are yy, xy and yz. The xx, zz and xz
    // stresses may stay non-zero there and are not checked.
    for (double face : {kPi - 1e-9, -kPi + 1e-9}) {
      double s[3][6];
      stresses(fm, 0.8, face, s);
      for (int mode = 0; mode < 3; mode++)
        for (int i : {1, 3, 4})
          EXPECT_NEAR(s[mode][i], 0.0, 1e-6) << fc.name << " face traction " << i;
    }
  }
}

TEST(CrkAniso, KToMMatricesMatchTheContourIntegralOfTheFields)
{
  for (const FieldCase &fc : kFieldCases) {
    FrontMaterial fm;
    front_material(*fc.m, fc.angles, &fm);
    double L[3][3], Lc[3][3];
    if (fm.sym == CRK_SYM_ISOTROPIC) {
      // The isotropic constants are read back from the compliance, where S[0][0] = 1 / E and
      // S[0][1] = -nu / E.
      const double E = 1.0 / fm.S[0][0], nu = -fm.S[0][1] * E;
      for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
          L[i][j] = 0.0;
      // Twice the plane-strain energy release rate of a unit factor, because the interaction of a
      // field with itself counts both cross terms. For kIso this is 2 * 0.91 / 210000, about
      // 8.67e-6, and the mode III entry is 1 / G, about 1.24e-5.
      L[0][0] = L[1][1] = 2.0 * (1.0 - nu * nu) / E;
      L[2][2] = 2.0 * (1.0 + nu) / E;
    } else if (fm.sym == CRK_SYM_PLANE_Z)
      AssembleSymZMKMtx(fm.mu, fm.Sp, L);
    else
      AssembleGeneralMKMtx(fm.p, fm.N_inv, L);
    contour_interaction(fm, Lc);
    double scale = 0.0;
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++)
        scale = std::fmax(scale, std::fabs(Lc[i][j]));
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++)
        EXPECT_NEAR(L[i][j], Lc[i][j], 1e-6 * scale) << fc.name << " L" << i << j;
  }
}

TEST(CrkAniso, NearlyIsotropicMaterialApproachesIsotropicFields)
{
  // Small enough to stay near the isotropic answer, yet large enough to be classified as
  // orthotropic. At d = 0 the in-plane equation becomes (mu^2 + 1)^2 = 0 with a double root i,
  // where the formulas for distinct roots break down.
  const double d = 1e-3;
  const double E = 210000.0, nu = 0.3, G = E / 2.6;
  const Constants m = {{E, E * (1 + d), E * (1 - d)},
                       {nu * (1 + d), nu, nu * (1 - d)},
                       {G * (1 - d), G * (1 + d), G}};
  const double zero[3] = {0.0, 0.0, 0.0};
  FrontMaterial fm;
  front_material(m, zero, &fm);
  ASSERT_EQ(fm.sym, CRK_SYM_PLANE_Z);
  double Siso[6][6];
  compliance(kIso, zero, Siso);

  const double r = 0.6;
  const double f = std::sqrt(r) / G;   // displacement scale
  const double g = 1.0 / std::sqrt(r); // stress scale
  for (double theta : {-3.0, -2.0, -0.7, 0.0, 0.9, 2.4, 3.1}) {
    double D[3][3], Diso[3][3];
    disp_matrix(fm, r, theta, D);
    AssembleIsotropicDispMtx(r, theta, Siso, Diso);
    // These assembly routines give five components by three modes, component first, unlike the
    // six-component array indexed by mode used in the tests above.
    double s[5][3], siso[5][3];
    fcomplex b[3];
    ComputeBs(fm.mu, theta, b);
    AssembleSymZStressMtx(r, b, fm.mu, s);
    AssembleIsotropicStressMtx(r, theta, siso);
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++)
        EXPECT_NEAR(D[i][j], Diso[i][j], 10 * d * f) << theta << " D" << i << j;
    for (int i = 0; i < 5; i++)
      for (int j = 0; j < 3; j++)
        EXPECT_NEAR(s[i][j], siso[i][j], 10 * d * g) << theta << " s" << i << j;
  }
  double L[3][3];
  AssembleSymZMKMtx(fm.mu, fm.Sp, L);
  const double lii = 2.0 * (1.0 - nu * nu) / E;
  EXPECT_NEAR(L[0][0], lii, 10 * d * lii);
  EXPECT_NEAR(L[1][1], lii, 10 * d * lii);
  EXPECT_NEAR(L[0][1], 0.0, 10 * d * lii);
  EXPECT_NEAR(L[2][2], 1.0 / G, 10 * d / G);
}

TEST(CrkAniso, BsOnTheCrackFaceAreImaginaryUnits)
{
  const fcomplex mu[3] = {{0.3, 1.7}, {-0.2, 0.6}, {0.0, 1.1}};
  fcomplex b[3];
  // The literal is about 2e-13 above pi, yet the results must equal i to within 1e-15 for three
  // unrelated values of mu. On the face the answer may therefore not depend on the material.
  ComputeBs(mu, 3.14159265359, b);
  for (int k = 0; k < 3; k++) {
    EXPECT_NEAR(b[k].r, 0.0, 1e-15);
    EXPECT_NEAR(b[k].i, 1.0, 1e-15);
  }
}

TEST(CrkAniso, CompliancesWithoutComplexRootsAreRefused)
{
  // Not positive definite: mu^4 - 3 mu^2 + 1 has four real roots.
  double Sp[6][6] = {};
  Sp[0][0] = Sp[1][1] = 1.0;
  Sp[0][1] = Sp[1][0] = -2.0;
  // The middle coefficient is 2 * (-2) + 1 = -3, so mu^2 is (3 + sqrt 5) / 2 or (3 - sqrt 5) / 2,
  // about 2.618 and 0.382. Both are positive, which leaves no complex pair in the plane.
  Sp[3][3] = 1.0;
  Sp[4][4] = Sp[5][5] = 1.0;
  fcomplex mu[3] = {{7.0, 7.0}, {7.0, 7.0}, {7.0, 7.0}};
  testing::internal::CaptureStdout();
  EXPECT_EQ(ComputeMusSymZ(Sp, mu), 0);
  EXPECT_EQ(ComputeMus(Sp, mu), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("ComputeMusSymZ"), std::string::npos);
  // The colon tells this message apart from the one of ComputeMusSymZ, whose name begins with the
  // same letters.
  EXPECT_NE(out.find("ComputeMus:"), std::string::npos);
  // The marker 7 + 7i must survive in all three entries, so a refusal leaves the caller's roots as
  // they were.
  for (const fcomplex &m : mu)
    EXPECT_EQ(m.r + m.i, 14.0);
}
