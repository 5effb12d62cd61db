/*
 * Enters elastic constants region by region and checks what is derived from them: the elasticity
 * tensor, the kernel coefficients, the printed listing and the one-dimensional integration table.
 * The setters write to state shared by the whole process; cd_region_properties derives the
 * constants and makes its region the current one, which cd_domain() then shows, while cd_region()
 * looks at a single region's record. Density, expansion, gravity and rotation are entered before
 * the properties so that the install picks them up. Rejected input is judged by the growth of the
 * error count and the captured text.
 */
#include "model/cd_domain.h"

#include "tul_capture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const double pi = 4.0 * std::atan(1.0);

class CdDomain : public testing::Test {
protected:
  // Runs before each test, so that region records and the current region left by an earlier test
  // do not carry over.
  void SetUp() override
  {
    cd_init_properties();
    cd_define_1d_integration(4);
  }
};

TEST_F(CdDomain, HandValuesForUnitShearModulus)
{
  // E = 2.5 and nu = 0.25 give G = 2.5 / (2 * 1.25) = 1 and lambda = 2.5 * 0.25 / (1.25 * 0.5) =
  // 1, so the expected values are simple fractions of pi.
  captured([] {
    cd_region_rho(1, 7.5);
    cd_region_properties(1, 2.5, 0.25);
  });
  // The leading :: is needed: inside a test the plain name means the fixture class, not the
  // model's struct.
  const ::CdDomain *d = cd_domain();
  EXPECT_EQ(d->region, 1);
  EXPECT_DOUBLE_EQ(d->G, 1.0);
  EXPECT_DOUBLE_EQ(d->rho, 7.5);
  // lambda + 2 mu = 3 on the diagonal, lambda = 1 between two normal directions, mu = 1 for shear.
  EXPECT_DOUBLE_EQ(d->C[0][0][0][0], 3.0);
  EXPECT_DOUBLE_EQ(d->C[0][0][1][1], 1.0);
  EXPECT_DOUBLE_EQ(d->C[0][1][0][1], 1.0);
  EXPECT_DOUBLE_EQ(d->C[0][1][1][0], 1.0);
  EXPECT_DOUBLE_EQ(d->C[0][0][0][1], 0.0);
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      for (int k = 0; k < 3; k++)
        for (int l = 0; l < 3; l++) {
          // Exact equality, not merely to rounding. Swapping the pairs and swapping the first two
          // indices together also imply the symmetry in the last two.
          EXPECT_EQ(d->C[i][j][k][l], d->C[k][l][i][j]);
          EXPECT_EQ(d->C[i][j][k][l], d->C[j][i][k][l]);
        }
  // mu = 1, lambda = 1: h = 24 pi, l = 1 / (12 pi), m = 1 / (2 pi).
  EXPECT_DOUBLE_EQ(d->kernel[0], 1.0 / (12.0 * pi));
  EXPECT_DOUBLE_EQ(d->kernel[1], 1.0 / (2.0 * pi));
  EXPECT_DOUBLE_EQ(d->kernel[2], 4.0 / (24.0 * pi));
  EXPECT_DOUBLE_EQ(d->kernel[8], 1.0);
  EXPECT_DOUBLE_EQ(d->kernel[11], 0.0);
  // With 1 - nu = 0.75, 16 pi G (1 - nu) = 12 pi and 8 pi (1 - nu) = 6 pi.
  EXPECT_DOUBLE_EQ(d->u_coef, 1.0 / (12.0 * pi));
  EXPECT_DOUBLE_EQ(d->p_coef, -1.0 / (6.0 * pi));
  EXPECT_DOUBLE_EQ(d->s_coef, 1.0 / (3.0 * pi));
  EXPECT_DOUBLE_EQ(d->gik_coef, 1.0 / (8.0 * pi));
}

TEST_F(CdDomain, PropertyListing)
{
  const double omega[3] = {0.0, 0.0, 2.0};
  std::string text = captured([&] {
    cd_define_gravity(9.81);
    cd_define_omega(omega);
    cd_region_rho(3, 7.5);
    cd_region_properties(3, 2.5, 0.25);
  });
  // The whole text is compared, so the setters called before the install must print nothing.
  // Matrix rows run over ij and columns over kl, the second index fastest: row 2 is the pair 12,
  // with its ones in columns 2 (12) and 4 (21).
  EXPECT_EQ(text, "  Material data for region 3\n"
                  " ELASTICITY CONSTANTS \n"
                  "    nu   0.25\n"
                  "    E    2.5\n"
                  "    G    1\n"
                  "    Uik  0.02652582385\n"
                  "    Pik  -0.0530516477\n"
                  "    Dijk 0.0530516477\n"
                  "    Sijk 0.1061032954\n"
                  "    Gik  0.03978873577\n"
                  "    alpha 0\n"
                  "    g    9.81\n"
                  "    rho  7.5\n"
                  "    omega 0 0 2\n"
                  " LAPLACE CONSTANTS \n"
                  "    G        0.07957747155\n"
                  "    H        0.07957747155\n"
                  "    DEL G    0.07957747155\n"
                  "    H        0.07957747155\n"
                  " Constitutive matrix E(ij)(kl)\n"
                  "  3.0000  0.0000  0.0000  0.0000  1.0000  0.0000  0.0000  0.0000  1.0000\n"
                  "  0.0000  1.0000  0.0000  1.0000  0.0000  0.0000  0.0000  0.0000  0.0000\n"
                  "  0.0000  0.0000  1.0000  0.0000  0.0000  0.0000  1.0000  0.0000  0.0000\n"
                  "  0.0000  1.0000  0.0000  1.0000  0.0000  0.0000  0.0000  0.0000  0.0000\n"
                  "  1.0000  0.0000  0.0000  0.0000  3.0000  0.0000  0.0000  0.0000  1.0000\n"
                  "  0.0000  0.0000  0.0000  0.0000  0.0000  1.0000  0.0000  1.0000  0.0000\n"
                  "  0.0000  0.0000  1.0000  0.0000  0.0000  0.0000  1.0000  0.0000  0.0000\n"
                  "  0.0000  0.0000  0.0000  0.0000  0.0000  1.0000  0.0000  1.0000  0.0000\n"
                  "  1.0000  0.0000  0.0000  0.0000  1.0000  0.0000  0.0000  0.0000  3.0000\n");
}

TEST_F(CdDomain, UndefinedRegionIsReportedAndKeepsTheCurrentOne)
{
  // Installs region 1 first, so that a failed choice has a current region to preserve.
  captured([] { cd_region_properties(1, 2.5, 0.25); });
  int before = error_count();
  // Starts at a value that is neither success nor failure, so the 0 below must come from the call.
  int ok = -1;
  std::string text = captured([&] { ok = cd_choose_region(5); });
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(text, " ***** ERROR:          region flag =     0 in     cd_choose_region. Positive "
                  "value expected.\n");
  EXPECT_EQ(cd_domain()->region, 1);
  EXPECT_EQ(error_count() - before, 1);

  // Region 5 is a valid number without properties; 41 is just past the last valid number, 40, and
  // gets the range message instead.
  text = captured([&] { ok = cd_choose_region(41); });
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(text, " ***** ERROR:               region =    41 in     cd_choose_region\n"
                  "              Valid region range is     1 to    40\n");
  EXPECT_EQ(cd_domain()->region, 1);
}

TEST_F(CdDomain, AlphaBeforePropertiesIsKeptForTheLaterInstall)
{
  // The early alpha counts as one error but is stored all the same, without marking the region as
  // defined.
  int before = error_count();
  captured([] { cd_region_alpha(2, 1.5e-5); });
  EXPECT_EQ(error_count() - before, 1);
  EXPECT_EQ(cd_region(2)->defined, 0);
  EXPECT_DOUBLE_EQ(cd_region(2)->alpha, 1.5e-5);

  captured([] {
    cd_region_rho(2, 2.0);
    cd_region_properties(2, 10.0, 0.3);
    cd_region_properties(2, 20.0, 0.2); // the later record wins
  });
  const ::CdDomain *d = cd_domain();
  EXPECT_EQ(d->region, 2);
  EXPECT_DOUBLE_EQ(d->E, 20.0);
  EXPECT_DOUBLE_EQ(d->nu, 0.2);
  EXPECT_DOUBLE_EQ(d->alpha, 1.5e-5);
  EXPECT_DOUBLE_EQ(d->rho, 2.0);
  // Still the single error from the early alpha: entering properties twice for one region is not
  // an error.
  EXPECT_EQ(error_count() - before, 1);
}

TEST_F(CdDomain, ConstantsOutsideTheElasticRangeAreRefused)
{
  // nu = 0.5 makes 1 - 2 nu zero and nu = -1 makes 1 + nu zero, both divisors in the elastic
  // constants; regions 0 and 41 lie just outside 1 to 40.
  const struct {
    int region;
    double E, nu;
  } bad[] = {{4, 1.0, 0.5},  {4, 1.0, -1.0}, {4, 0.0, 0.3},
             {4, -2.0, 0.3}, {0, 1.0, 0.3},  {41, 1.0, 0.3}};
  for (const auto &b : bad) {
    int before = error_count();
    std::string text = captured([&] { cd_region_properties(b.region, b.E, b.nu); });
    EXPECT_EQ(error_count() - before, 1) << b.region << " " << b.E << " " << b.nu;
    // A refusal must come before the listing is printed.
    EXPECT_EQ(text.find("Material data"), std::string::npos);
  }
  EXPECT_EQ(cd_region(4)->defined, 0);
}

TEST_F(CdDomain, IntegrationTable)
{
  // Replaces the 4 given in SetUp; the first entry of the first pair is expected to be 5 even
  // though 3 is asked for.
  cd_define_1d_integration(3);
  const int expected[CD_INTEGRATION_PAIRS][2] = {{5, 3}, {3, 3}, {3, 3}, {3, 3}, {3, 3}, {3, 3}};
  for (int k = 0; k < CD_INTEGRATION_PAIRS; k++) {
    EXPECT_EQ(cd_domain()->integration[k][0], expected[k][0]);
    EXPECT_EQ(cd_domain()->integration[k][1], expected[k][1]);
  }
  // Numbers outside 1 to 40 give a null pointer, so a caller must test the result before using it.
  EXPECT_EQ(cd_region(0), nullptr);
  EXPECT_EQ(cd_region(41), nullptr);
  EXPECT_DOUBLE_EQ(cd_constants()->two_pi, 2.0 * pi);
  EXPECT_EQ(cd_constants()->delta[1][1], 1.0);
  EXPECT_EQ(cd_constants()->delta[1][2], 0.0);
}

} // namespace
