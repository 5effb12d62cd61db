// Kink angles of the five direction criteria against their closed forms and known values, the
// bounds of the searches, and the per-front handling of closing (negative KI) points.

#include "CrkObj/crk_grow.h"
#include "CrkObj/crk_kink.h"
#include "CrkObj/test/crk_grow_fixture.h"
#include "Err/err_pckg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The information reports of the error package while a test lives.
std::vector<std::string> reports;

void
record_report(const char *report)
{
  reports.emplace_back(report ? report : "");
}

class ErrReports {
public:
  ErrReports()
  {
    reports.clear();
    err_user_action_routine(record_report);
    err_report_control(ERR_ADD_DEFAULTS | ERR_USER_ROUTINE, ERR_ADD_DEFAULTS, ERR_ADD_DEFAULTS);
  }
  ~ErrReports()
  {
    err_user_action_routine(nullptr);
    err_report_control(ERR_ADD_DEFAULTS, ERR_ADD_DEFAULTS, ERR_ADD_DEFAULTS);
  }
};

const char kNegativeKi[] = "crk_growth: a negative value of KI was found\n";
const char kNullKiKii[] = "crk_growth: null values of KI and KII were found\n";

// An information report of the crack facility with the mnemonic and both texts.
bool
is_report(const std::string &report, const std::string &mnemonic, const char *text1)
{
  return report.rfind("CRK-I-" + mnemonic + " ", 0) == 0 &&
         report.find(text1) != std::string::npos &&
         report.find("determination of growth direction skipped.") != std::string::npos;
}

// The searches stop once the objective falls below 1e-6 in absolute value, so the modulus is
// kept in proportion to the factors of the table.
constexpr float kE = 1000.0f, kNu = 0.3f;

// Angle of one point under a criterion with the test material.
float
angle_of(int model, float ki, float kii, float kiii)
{
  float theta = 0, extreme = 0;
  switch (model) {
  case CrkSigmaMax:
    Crk_MaxCircStress(ki, kii, &theta);
    break;
  case CrkGMax:
    EXPECT_GT(Crk_MaxGTheta(ki, kii, kiii, kE, kNu, &theta, &extreme), 0);
    break;
  case CrkSMin:
    EXPECT_GT(Crk_MinSedTheta(ki, kii, kiii, kE, kNu, &theta, &extreme), 0);
    break;
  case CrkTian:
    Crk_Tian(kNu, ki, kii, kiii, &theta);
    break;
  default:
    theta = 0;
  }
  return theta;
}

TEST(CrkGrowDir, AnglesOfTheCriteria)
{
  struct Case {
    float ki, kii, kiii;
    int model;
    double want, tol;
  };
  const Case cases[] = {
      // Pure mode I grows straight ahead.
      {1, 0, 0, CrkSigmaMax, 0, 1e-3},
      {1, 0, 0, CrkGMax, 0, 0.05},
      {1, 0, 0, CrkSMin, 0, 0.05},
      {5, 1e-7f, 2, CrkGMax, 0, 0.05},
      // Equal factors.
      {1, 1, 0, CrkSigmaMax, -53.130102, 1e-3},
      {1, 1, 0, CrkGMax, -57.33, 0.05},
      {1, 1, 0, CrkSMin, -51.91, 0.05},
      {1, -1, 0, CrkSigmaMax, 53.130102, 1e-3},
      {1, -1, 0, CrkGMax, 57.33, 0.05},
      {1, -1, 0, CrkSMin, 51.91, 0.05},
      // Pure mode II.
      {0, 1, 0, CrkSigmaMax, -70.52878, 1e-3},
      {0, 1, 0, CrkGMax, -75.23, 0.05},
      {0, 1, 0, CrkSMin, -82.34, 0.05},
      {0, -1, 0, CrkSigmaMax, 70.52878, 1e-3},
      {0, -1, 0, CrkGMax, 75.23, 0.05},
      {0, -1, 0, CrkSMin, 82.34, 0.05},
      // Both factors null: no report of a direction, straight ahead.
      {0, 0, 0, CrkSigmaMax, 0, 1e-3},
  };
  for (const Case &c : cases)
    EXPECT_NEAR(angle_of(c.model, c.ki, c.kii, c.kiii), c.want, c.tol)
        << c.ki << " " << c.kii << " model " << c.model;
}

TEST(CrkGrowDir, ClosedFormReportsNullAndNegativeFactors)
{
  ErrReports log;
  float theta = 5;
  EXPECT_EQ(Crk_MaxCircStress(0, 1e-7f, &theta), 1);
  EXPECT_EQ(theta, 0.0f);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(is_report(reports[0], "NULL_KI_KII", kNullKiKii));
  theta = 5;
  EXPECT_EQ(Crk_MaxCircStress(-1, 0.5f, &theta), -1);
  EXPECT_EQ(theta, 0.0f);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_TRUE(is_report(reports[1], "NEGATIVE_KI", kNegativeKi));
  // Small factors of either sign are not negative, nor is a pure shear point null.
  EXPECT_EQ(Crk_MaxCircStress(-1e-7f, 1, &theta), 1);
  EXPECT_EQ(theta, -70.52878f);
  EXPECT_EQ(reports.size(), 2u);
}

TEST(CrkGrowDir, ClosedFormAgreesWithTheInteractionIntegralKink)
{
  for (float r : {-4.0f, -1.0f, -0.3f, 0.05f, 0.5f, 1.0f, 2.0f, 10.0f}) {
    float theta = 0;
    ASSERT_EQ(Crk_MaxCircStress(1.0f, r, &theta), 1);
    EXPECT_NEAR(theta, MaxHoopStressAngle(1.0, r), 1e-3) << r;
  }
  float theta = 5;
  EXPECT_EQ(Crk_MaxCircStress(-1.0f, 0.5f, &theta), -1);
  EXPECT_EQ(theta, 0.0f);
}

TEST(CrkGrowDir, SearchesStayInTheWindowAndStop)
{
  // Objectives without an interior extreme drive the triple to the window's edge.
  auto rising = [](float t, float, float, float, float, float) { return t; };
  auto flat = [](float, float, float, float, float, float) { return 1.0f; };
  for (float sign : {-1.0f, 1.0f}) {
    float theta = 0, step = 2, extreme = 0;
    const int k = Optimize(sign, rising, 1, 0, 0, kE, kNu, &theta, &step, &extreme);
    EXPECT_LE(k, 500);
    // At most one step beyond the window, on the side the objective drives it to.
    EXPECT_EQ(step, 2.0f);
    // Maximising a rising objective ends at the right-hand edge, minimising at the left.
    EXPECT_NEAR(-sign * theta, 90, step);
  }
  // A triple that straddles a maximum while minimising never moves nor narrows: only the
  // iteration count stops it.
  auto cap = [](float t, float, float, float, float, float) {
    return 10 - (t - 0.5f) * (t - 0.5f);
  };
  float theta = 0, step = 2, extreme = 0;
  EXPECT_EQ(Optimize(1, cap, 1, 0, 0, kE, kNu, &theta, &step, &extreme), 500);
  EXPECT_EQ(theta, 0.0f);
  EXPECT_EQ(step, 2.0f);
  theta = 10;
  EXPECT_EQ(Optimize(1, flat, 1, 0, 0, kE, kNu, &theta, &step, &extreme), 1);
  EXPECT_EQ(theta, 10.0f);
  // The density objective vanishes where the kinked crack would run along the front normal.
  EXPECT_EQ(Crk_SifToSedTheta(90.0f, 1, 1, 1, kE, kNu), 0.0f);
  EXPECT_EQ(Crk_SifToSedTheta(-90.0f, 1, 1, 1, kE, kNu), 0.0f);
  // A closing point is refused by both searches.
  EXPECT_EQ(Crk_MaxGTheta(-1, 1, 0, kE, kNu, &theta, &extreme), 0);
  EXPECT_EQ(extreme, 0.0f);
  EXPECT_EQ(Crk_MinSedTheta(-1, 1, 0, kE, kNu, &theta, &extreme), 0);
}

TEST(CrkGrowDir, TianRootMakesTheOperatorVanish)
{
  struct Case {
    float ki, kii, kiii;
  };
  const Case cases[] = {{1, 0.5f, 0}, {1, 1, 0.3f}, {0.2f, 1, 0}, {1, 2, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.ki << " " << c.kii << " " << c.kiii);
    double x1 = 0, x2 = 0, f1 = 0, f2 = 0;
    ASSERT_EQ(Tian_FindBracket(kNu, c.ki, c.kii, c.kiii, &x1, &x2, &f1, &f2), 1);
    EXPECT_NEAR(std::fabs(x2 - x1), 0.01, 1e-9);
    EXPECT_LE(f1 * f2, 0);
    // The root by plain bisection far below the root finder's tolerance.
    double lo = std::min(x1, x2), hi = std::max(x1, x2);
    const double flo = Tian_Operator(kNu, c.ki, c.kii, c.kiii, lo);
    for (int i = 0; i < 200; i++) {
      const double mid = (lo + hi) / 2;
      const double fm = Tian_Operator(kNu, c.ki, c.kii, c.kiii, mid);
      ((fm > 0) == (flo > 0) ? lo : hi) = mid;
    }
    const double root = Tian_FindRoot(kNu, c.ki, c.kii, c.kiii, x1, x2, f1, f2);
    // Brent's tolerance is 0.001 of the 0.01 bracket.
    EXPECT_NEAR(root, lo, 1e-5);
    // The operator vanishes there as far as Brent's stop (half an interval of 5e-6 rad)
    // allows: at most its slope times that step.
    const double h = 1e-7;
    const double slope = (Tian_Operator(kNu, c.ki, c.kii, c.kiii, lo + h) -
                          Tian_Operator(kNu, c.ki, c.kii, c.kiii, lo - h)) /
                         (2 * h);
    EXPECT_LT(std::fabs(Tian_Operator(kNu, c.ki, c.kii, c.kiii, root)), std::fabs(slope) * 5e-6);
    float theta = 0;
    ASSERT_EQ(Crk_Tian(kNu, c.ki, c.kii, c.kiii, &theta), 1);
    EXPECT_NEAR(theta, root * 180 / 3.14159, 1e-4);
    // A shear factor turns the crack to the side opposite its sign.
    EXPECT_LT(theta, 0.0f);
  }
  // Pure mode I has its root at 0 (within the tolerance) and the sign turns with KII.
  float theta = 0, mirrored = 0;
  Crk_Tian(kNu, 1, 0, 0, &theta);
  EXPECT_NEAR(theta, 0, 1e-3);
  Crk_Tian(kNu, 1, 0.5f, 0, &theta);
  Crk_Tian(kNu, 1, -0.5f, 0, &mirrored);
  EXPECT_NEAR(theta, -mirrored, 1e-3);
}

class CrkGrowDirFront : public CrkGrowFixture {};

TEST_F(CrkGrowDirFront, ClosingPointsUnderTheClosedForm)
{
  // Between two good points a closing point takes their mean angle; at an end or next to
  // another closing point it grows in plane.
  struct Case {
    std::vector<float> ki, kii;
    std::vector<double> want;
  };
  const double a = -53.130102, b = 53.130102;
  const Case cases[] = {
      {{1, -1, 1}, {1, 0, -1}, {a, (a + b) / 2, b}},
      {{1, 1, -1, 1, 1}, {1, 0, 0, 0, -1}, {a, 0, 0, 0, b}},
      {{-1, 1, 1}, {1, 1, 1}, {0, a, a}},
      {{1, 1, -1}, {1, 1, 1}, {a, a, 0}},
      {{1, -1, -1, 1}, {1, 1, 1, -1}, {a, 0, 0, b}},
  };
  for (const Case &c : cases) {
    const int n = static_cast<int>(c.ki.size());
    Points p = points(n);
    std::vector<float> ki = c.ki, kii = c.kii, kiii(n, 0.0f), theta(n, 0.0f);
    std::vector<GeoPoint> dir(n);
    ASSERT_EQ(GetCrkDirection(CrkSigmaMax, 0, n, p.pts.data(), p.edges.data(), ki.data(),
                              kii.data(), kiii.data(), p.triads.data(), dir.data(), theta.data()),
              1);
    for (int i = 0; i < n; i++) {
      EXPECT_NEAR(theta[i], c.want[i], 1e-3) << i;
      const double t = c.want[i] * M_PI / 180;
      // The test frames have e1 = x and e2 = z.
      EXPECT_NEAR(dir[i].x, std::cos(t), 1e-5) << i;
      EXPECT_NEAR(dir[i].z, std::sin(t), 1e-5) << i;
      EXPECT_NEAR(dir[i].y, 0, 1e-6) << i;
    }
  }
}

TEST_F(CrkGrowDirFront, EnergyCriteriaRefuseAFrontWithAClosingPoint)
{
  Lamina l = strip();
  FrontData f = front_data(l, 4);
  const int n = f.n;
  std::vector<float> ki(n, 1.0f), kii(n, 0.0f), kiii(n, 0.0f), theta(n, 7.0f);
  std::vector<GeoPoint> dir(n);
  for (int model : {CrkGMax, CrkSMin, CrkTian, CrkPlanar}) {
    EXPECT_EQ(GetCrkDirection(model, l.crk, n, f.pts, f.edges, ki.data(), kii.data(), kiii.data(),
                              f.triads, dir.data(), theta.data()),
              1)
        << model;
    for (int i = 0; i < n; i++) {
      EXPECT_NEAR(theta[i], 0, 0.05) << model;
      EXPECT_NEAR(dir[i].x, f.triads[i].e1.x, 1e-5) << model;
      EXPECT_NEAR(dir[i].y, f.triads[i].e1.y, 1e-5) << model;
      EXPECT_NEAR(dir[i].z, f.triads[i].e1.z, 1e-5) << model;
    }
  }
  ki[1] = -1;
  for (int model : {CrkGMax, CrkSMin}) {
    ErrReports log;
    theta.assign(n, 7.0f);
    EXPECT_EQ(GetCrkDirection(model, l.crk, n, f.pts, f.edges, ki.data(), kii.data(), kiii.data(),
                              f.triads, dir.data(), theta.data()),
              0)
        << model;
    EXPECT_NEAR(theta[0], 0, 0.05);
    EXPECT_EQ(theta[2], 7.0f) << "points after the refused one keep their values";
    // The closed form's report of the refused point, and none for the points not reached.
    ASSERT_EQ(reports.size(), 1u) << model;
    EXPECT_TRUE(is_report(reports[0], "NEGATIVE_KI", kNegativeKi)) << reports[0];
  }
  // Without a crack face at the edge the material is unknown.
  EXPECT_EQ(GetCrkDirection(CrkGMax, 0, n, f.pts, f.edges, ki.data(), kii.data(), kiii.data(),
                            f.triads, dir.data(), theta.data()),
            0);
}

} // namespace
