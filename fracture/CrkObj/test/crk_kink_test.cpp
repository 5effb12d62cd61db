/*
 * Checks the angle at which a loaded crack kinks, by the maximum hoop stress and by the largest
 * ratio of hoop stress to directional toughness. Closed-form angles and the local hoop function
 * supply expected values. The elastic constants go through material, which derives what the
 * detected symmetry calls for, and ratio_angle hands the result to the module in a fixed crack
 * frame. Kink angles come back in degrees, while FindMinimum and hoop work in radians.
 */
#include "CrkObj/crk_kink.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
// The value of pi the module converts angles with.
constexpr double kModulePi = 3.14159265359;

// The classical isotropic hoop stress times sqrt(2 pi r), written independently of the module.
double
hoop(double KI, double KII, double theta)
{
  // With KI = KII = 1 and sin theta = -0.8, c squared is 0.8, so the result is 0.894 * (0.8 + 1.2)
  // = 1.789.
  const double c = std::cos(theta / 2.0);
  return c * (KI * c * c - 1.5 * KII * std::sin(theta));
}

// sym tells which complex arrays hold results: all four for CRK_SYM_GENERAL, only mu for
// CRK_SYM_PLANE_Z, none otherwise.
struct Material {
  int sym;
  double S[6][6];
  double Sp[6][6];
  fcomplex mu[3], lamb[3], p[3][3], N_inv[3][3];
};

Material
material(const double E[3], const double nu[3], const double G[3], const double angles[3])
{
  // Value initialisation keeps the arrays that the branches below skip at zero, since ratio_angle
  // passes them on regardless.
  Material m{};
  double a[3][3];
  FindTransformationMatrix(angles, a);
  EXPECT_EQ(OrthotropicComplianceMatrix(E, nu, G, a, m.S), 1);
  ComputePlaneStrainCompliance(m.S, m.Sp);
  m.sym = DetermineSymmetryPlanes(m.S);
  if (m.sym == CRK_SYM_PLANE_Z) {
    EXPECT_EQ(ComputeMusSymZ(m.Sp, m.mu), 1);
  } else if (m.sym == CRK_SYM_GENERAL) {
    EXPECT_EQ(ComputeMus(m.Sp, m.mu), 1);
    // The order matters: the lambdas need mu, and p and N_inv need both.
    ComputeLambdas(m.mu, m.Sp, m.lamb);
    ComputePMtx(m.mu, m.lamb, m.Sp, m.p);
    ComputeNInverse(m.mu, m.lamb, m.N_inv);
  }
  return m;
}

Material
isotropic()
{
  const double E[3] = {1000.0, 1000.0, 1000.0}, nu[3] = {0.25, 0.25, 0.25};
  // Isotropy ties the shear modulus to the others: 1000 / (2 * (1 + 0.25)) = 400.
  const double G[3] = {400.0, 400.0, 400.0};
  const double zero[3] = {0.0, 0.0, 0.0};
  return material(E, nu, G, zero);
}

double
ratio_angle(const Material &m, const double K[3], const double Kc[6])
{
  // At zero kink the crack grows along vx, in the plane whose normal is vy.
  const double vx[3] = {1.0, 0.0, 0.0}, vy[3] = {0.0, 1.0, 0.0};
  return MaxRatioAngle(m.sym, m.Sp, m.mu, m.lamb, m.p, m.N_inv, K, Kc, vx, vy);
}

} // namespace

TEST(CrkKink, MaxHoopStressAngleTable)
{
  // Pure K_II leaves 3 cos t = 1, so this is acos(1/3), in degrees by the module's pi to satisfy
  // the exact comparison.
  const double mode2 = 70.52877936550466;
  const double equal = std::atan2(-0.8, 0.6) * 180.0 / kModulePi;
  struct Case {
    double KI, KII, angle;
  };
  // A negative K_I gives 0 even beside K_II = 1. A factor of 1e-07 counts as zero: next to K_II =
  // 1 it gives the pure K_II angle, and two such factors give 0.
  const Case cases[] = {
      {1.0, 0.0, 0.0},     {0.0, 1.0, -mode2}, {0.0, -1.0, mode2},   {1.0, 1.0, equal},
      {1.0, -1.0, -equal}, {-1.0, 1.0, 0.0},   {1e-07, 1e-07, 0.0},  {1e-07, 1.0, -mode2},
      {5.0, 1e-07, 0.0},   {-3.0, 0.0, 0.0},   {1e-07, -2.0, mode2},
  };
  for (const Case &c : cases)
    EXPECT_DOUBLE_EQ(MaxHoopStressAngle(c.KI, c.KII), c.angle) << c.KI << ", " << c.KII;
  EXPECT_NEAR(MaxHoopStressAngle(1.0, 1.0), -53.13, 0.005);
}

TEST(CrkKink, MaxHoopStressAngleMaximisesTheHoopStress)
{
  for (double ratio : {-20.0, -3.0, -1.0, -0.3, -0.01, 0.02, 0.5, 1.7, 8.0, 100.0}) {
    const double KI = 2.0, KII = ratio * KI;
    const double t = MaxHoopStressAngle(KI, KII) * kModulePi / 180.0;
    // Stationary: K_I sin t + K_II (3 cos t - 1) = 0, and a maximum among its neighbours.
    EXPECT_NEAR(KI * std::sin(t) + KII * (3.0 * std::cos(t) - 1.0), 0.0, 1e-9 * std::fabs(KII))
        << ratio;
    // The stationary condition also holds at a minimum, so neighbours 0.001 radian away on both
    // sides must be lower.
    EXPECT_GT(hoop(KI, KII, t), hoop(KI, KII, t + 1e-3)) << ratio;
    EXPECT_GT(hoop(KI, KII, t), hoop(KI, KII, t - 1e-3)) << ratio;
    EXPECT_LT(t * KII, 0.0) << "the crack turns away from the sense of K_II";
  }
}

TEST(CrkKink, EffectiveToughnessAlongMaterialAxes)
{
  const double Kc[6] = {11.0, 13.0, 21.0, 23.0, 31.0, 32.0};
  const double e[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  struct Case {
    int normal, growth, entry;
  };
  // Toughness entries go by plane normal, then growth axis: normal 2 with growth 1 reads entry 2,
  // which is 21.
  const Case cases[] = {{0, 1, 0}, {0, 2, 1}, {1, 0, 2}, {1, 2, 3}, {2, 0, 4}, {2, 1, 5}};
  for (const Case &c : cases) {
    EXPECT_DOUBLE_EQ(ComputeKcEff(e[c.growth], e[c.normal], Kc), Kc[c.entry])
        << "plane " << c.normal + 1 << " growth " << c.growth + 1;
    // Reversing the growth direction must not change the toughness.
    const double back[3] = {-e[c.growth][0], -e[c.growth][1], -e[c.growth][2]};
    EXPECT_DOUBLE_EQ(ComputeKcEff(back, e[c.normal], Kc), Kc[c.entry]);
  }
  // Within the plane normal to axis 1 the toughness runs between K(1,2) and K(1,3).
  const double phi = 0.4;
  const double dx[3] = {0.0, std::cos(phi), std::sin(phi)};
  // The squared cosine and sine sum to one, giving 11 * 0.848 + 13 * 0.152 = 11.30.
  EXPECT_NEAR(ComputeKcEff(dx, e[0], Kc),
              Kc[0] * std::cos(phi) * std::cos(phi) + Kc[1] * std::sin(phi) * std::sin(phi), 1e-12);

  // Equal toughness everywhere: the same value for any orthonormal pair.
  const double same[6] = {7.0, 7.0, 7.0, 7.0, 7.0, 7.0};
  const double u[3] = {0.48, 0.6, 0.64};
  const double w[3] = {0.8, -0.36, -0.48}; // orthogonal to u, unit length
  EXPECT_NEAR(ComputeKcEff(u, w, same), 7.0, 1e-12);
  EXPECT_NEAR(ComputeKcEff(w, u, same), 7.0, 1e-12);
}

TEST(CrkKink, RatioCriterionWithEqualToughnessIsTheHoopStressCriterion)
{
  const Material iso = isotropic();
  ASSERT_EQ(iso.sym, CRK_SYM_ISOTROPIC);
  const double Kc[6] = {5.0, 5.0, 5.0, 5.0, 5.0, 5.0};
  for (double KII : {-3.0, -1.0, -0.25, 0.1, 0.6, 1.0, 2.5}) {
    // The third factor is nonzero, yet the expected angle depends on the first two alone.
    const double K[3] = {1.0, KII, 0.3};
    EXPECT_NEAR(ratio_angle(iso, K, Kc), MaxHoopStressAngle(1.0, KII), 0.02) << KII;
  }
  // A nearly isotropic material takes the anisotropic road to nearly the same angle.
  const double E[3] = {1000.0, 1002.0, 999.0}, nu[3] = {0.25, 0.25, 0.25};
  // Deviations of at most 0.2 percent are enough to leave the isotropic branch.
  const double G[3] = {400.0, 400.5, 399.5};
  const double zero[3] = {0.0, 0.0, 0.0};
  const Material near = material(E, nu, G, zero);
  ASSERT_EQ(near.sym, CRK_SYM_PLANE_Z);
  const double K[3] = {1.0, 1.0, 0.0};
  EXPECT_NEAR(ratio_angle(near, K, Kc), MaxHoopStressAngle(1.0, 1.0), 0.3);
}

TEST(CrkKink, RatioCriterionFollowsTheWeakPlane)
{
  // K_c(theta) = K(1,2) sin^2 + K(2,1) cos^2 for this frame: a weak plane normal to axis 1
  // draws the crack to -90 degrees, the first scanned angle, which is kept without refinement.
  const Material iso = isotropic();
  // At -90 degrees hoop gives 0.707 * (0.1 + 1.5) = 1.13 against a toughness of 0.01; at +90 it is
  // negative, so the sign of K_II picks the side.
  const double K[3] = {0.2, 1.0, 0.0};
  const double weak[6] = {0.01, 1.0, 1.0, 1.0, 1.0, 1.0};
  EXPECT_DOUBLE_EQ(ratio_angle(iso, K, weak), -1.570796326795 * 180.0 / kModulePi);

  // Zero toughness leaves no usable ratio, and the answer is exactly 0 although K_II alone would
  // turn the crack.
  const double none[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  const double KI[3] = {1.0, 0.5, 0.0};
  EXPECT_EQ(ratio_angle(iso, KI, none), 0.0);
}

TEST(CrkKink, BrentFindsTheMinimumInsideTheBracket)
{
  const Material iso = isotropic();
  const double K[3] = {1.0, 1.0, 0.0};
  const double Kc[6] = {1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
  const double vx[3] = {1.0, 0.0, 0.0}, vy[3] = {0.0, 1.0, 0.0};
  const double expect = std::atan2(-0.8, 0.6); // -53.13 degrees
  double x = 0.0, fx = 0.0;
  // The middle point must beat both ends: hoop is about 1.66, 1.77 and 1.61 at the three angles.
  ASSERT_EQ(FindMinimum(-1.3, -0.8, -0.5, 1e-6, iso.sym, iso.Sp, iso.mu, iso.lamb, iso.p, iso.N_inv,
                        K, Kc, vx, vy, &x, &fx),
            1);
  EXPECT_NEAR(x, expect, 1e-5);
  // The search minimises the negated ratio, so with unit toughness fx is -1.789 / 2.507 = -0.714.
  EXPECT_NEAR(fx, -hoop(1.0, 1.0, expect) / std::sqrt(2.0 * kModulePi), 1e-9);
}
