#include "Ftg/FtgPredict.h"

#include "Ftg/FtgMdb.h"
#include "Ftg/ftg_int.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// 7075-T651 plate, L-T (material code M7HB11AB1), US table: ksi, ksi sqrt(in), in.
FtgFNKPropsRec
us_row()
{
  FtgFNKPropsRec m{};
  m.uts = 85, m.ys = 76, m.K_Ie = 38, m.K_Ic = 28, m.A_k = 1, m.B_k = 1;
  m.C = 2.33e-8, m.n = 2.885, m.p = 0.5, m.q = 1.0, m.DK_0 = 2.0, m.R_cl = 0.7;
  m.alpha = 1.9, m.S_ratio = 0.3;
  return m;
}

// The same material in the metric table: MPa, MPa sqrt(mm), mm.
FtgFNKPropsRec
metric_row()
{
  FtgFNKPropsRec m{};
  m.uts = 586.1, m.ys = 524.0, m.K_Ie = 1320.4, m.K_Ic = 972.9, m.A_k = 1, m.B_k = 1;
  m.C = 0.212e-10, m.n = 2.885, m.p = 0.5, m.q = 1.0, m.DK_0 = 69.5, m.R_cl = 0.7;
  m.alpha = 1.9, m.S_ratio = 0.3;
  return m;
}

double
rate(
    FtgFNKPropsRec m, double DK, double R, int prob, double t = 0.25, int units = 0, double a = 1.0)
{
  double r = -1;
  EXPECT_EQ(FtgFNKGrowthRate(DK, a, R, t, units, prob, &m, &r), 1);
  return r;
}

void
expect_digits(double v, double ref, double rel, const std::string &what)
{
  EXPECT_NEAR(v, ref, rel * std::fabs(ref)) << what;
}

TEST(FtgPredict, PointValuesOfTheUsRow)
{
  FtgFNKPropsRec m = us_row();
  double A[4];
  ftg_closure_coefs(&m, A);
  expect_digits(A[0], 0.338314, 2e-6, "A0");
  expect_digits(A[1], 0.08403, 1e-6, "A1");
  expect_digits(A[2], 0.816997, 2e-6, "A2");
  expect_digits(A[3], -0.239341, 2e-6, "A3");
  expect_digits(ftg_closure(&m, 0), 0.338314, 2e-6, "f(0)");
  expect_digits(ftg_closure(&m, 0.5), 0.554661, 2e-6, "f(0.5)");
  expect_digits(ftg_closure(&m, -1), 0.254284, 2e-6, "f(-1)");

  const struct {
    double R, th;
  } thresholds[] = {{0, 1.996012}, {0.5, 1.178315}, {0.8, 0.740709}};
  for (const auto &c : thresholds) {
    double th = 0;
    ASSERT_EQ(ThresholdDK(1.0, c.R, 0, &m, &th), 1);
    expect_digits(th, c.th, 1e-6, "threshold at R " + std::to_string(c.R));
  }
  const struct {
    double t, Kc;
  } tough[] = {{0.1, 53.6710}, {0.25, 44.2717}, {1.0, 28.0047}};
  for (const auto &c : tough) {
    double Kc = 0;
    ASSERT_EQ(CritToughness(c.t, 0, 1, &m, &Kc), 1);
    expect_digits(Kc, c.Kc, 3e-6, "K_c at t " + std::to_string(c.t));
    ASSERT_EQ(CritToughness(c.t, 0, 0, &m, &Kc), 1);
    EXPECT_EQ(Kc, 28.0);
  }

  const struct {
    double R, DK, r0, r1;
  } table[] = {
      {0, 3, 1.09132e-7, 1.04522e-7},    {0, 5, 6.93839e-7, 6.42503e-7},
      {0, 10, 7.55918e-6, 6.27740e-6},   {0, 20, 1.33243e-4, 6.94390e-5},
      {0.5, 3, 3.93737e-7, 3.57865e-7},  {0.5, 5, 2.35699e-6, 1.95732e-6},
      {0.5, 10, 4.20866e-5, 2.19332e-5}, {0.5, 20, 0, 9.50852e-4},
  };
  for (const auto &c : table) {
    const std::string at = " at R " + std::to_string(c.R) + ", DK " + std::to_string(c.DK);
    testing::internal::CaptureStdout();
    const double r0 = rate(m, c.DK, c.R, 0);
    // (1 - R) K_c < DK <= K_c: no growth, and no message either.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << at;
    if (c.r0 == 0)
      EXPECT_EQ(r0, 0.0) << at;
    else
      expect_digits(r0, c.r0, 1e-5, "plane strain" + at);
    expect_digits(rate(m, c.DK, c.R, 1), c.r1, 1e-5, "thickness toughness" + at);
  }
}

TEST(FtgPredict, IdentitiesOfTheLaw)
{
  const FtgFNKPropsRec us = us_row();
  FtgFNKPropsRec paris = us;
  paris.p = paris.q = 0;
  paris.K_Ic = 1e6;
  double A[4];
  ftg_closure_coefs(&us, A);
  for (double DK : {3.0, 7.0, 15.0}) {
    SCOPED_TRACE(DK);
    // Without the threshold and critical terms at R = 0: Paris with C (1 - A0)^n.
    expect_digits(rate(paris, DK, 0, 0), us.C * std::pow(1 - A[0], us.n) * std::pow(DK, us.n),
                  1e-12, "Paris form");
    // psi sqrt(in) at 1000 times the range is the same rate in in per cycle.
    expect_digits(rate(us, 1000 * DK, 0.3, 1, 0.25, 1), rate(us, DK, 0.3, 1, 0.25, 0), 1e-12,
                  "psi against ksi");
    // MPa sqrt(m), m and m per cycle against MPa sqrt(mm), mm and mm per cycle.
    const FtgFNKPropsRec mt = metric_row();
    const double mm = rate(mt, 34.7485 * DK, 0.3, 1, 6.35, 2, 25.4);
    const double m3 = rate(mt, 34.7485 * DK / 31.6228, 0.3, 1, 0.00635, 3, 0.0254);
    expect_digits(m3, mm / 1000, 1e-9, "m against mm");
    // The metric row is the US row converted: the same physical rate.
    expect_digits(mm / 25.4, rate(us, DK, 0.3, 1), 2e-3, "metric against US row");
  }

  // Above the cut-off ratio the threshold stays put.
  double th_cl, th;
  ThresholdDK(1.0, us.R_cl, 0, const_cast<FtgFNKPropsRec *>(&us), &th_cl);
  for (double R : {0.75, 0.9, 0.99}) {
    ThresholdDK(1.0, R, 0, const_cast<FtgFNKPropsRec *>(&us), &th);
    EXPECT_EQ(th, th_cl) << R;
  }

  // The rate vanishes at the threshold and grows without bound towards (1 - R) K_c.
  for (double R : {0.0, 0.5}) {
    SCOPED_TRACE(R);
    FtgFNKPropsRec m = us;
    ThresholdDK(1.0, R, 0, &m, &th);
    double Kc;
    CritToughness(0.25, 0, 1, &m, &Kc);
    const double top = (1 - R) * Kc;
    EXPECT_EQ(rate(m, th * 0.999, R, 1), 0.0);
    EXPECT_LT(rate(m, th * (1 + 1e-9), R, 1), 1e-3 * rate(m, th * 1.1, R, 1));
    EXPECT_GT(rate(m, top * (1 - 1e-9), R, 1), 1e3 * rate(m, top * 0.9, R, 1));
  }

  // Degenerate inputs give no growth; a range above K_c says so.
  FtgFNKPropsRec m = us;
  EXPECT_EQ(rate(m, 0, 0, 0), 0.0);
  EXPECT_EQ(rate(m, -2, 0, 0), 0.0);
  EXPECT_EQ(rate(m, 5, 1.0, 0), 0.0);
  FtgFNKPropsRec over = us;
  over.S_ratio = 1.2; // no crack-opening function
  EXPECT_EQ(rate(over, 5, 0, 0), 0.0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(rate(m, 30, 0, 0), 0.0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "delta K exceeds K_c - dadN not computed\n");
  double r = 7;
  EXPECT_EQ(FtgFNKGrowthRate(5, 1, 0, 1, 4, 0, &m, &r), 0); // unknown unit code
  EXPECT_EQ(FtgFNKGrowthRate(5, 1, 0, 1, 0, 0, nullptr, &r), 0);
  EXPECT_EQ(r, 7.0);
}

TEST(FtgPredict, ThicknessToughnessLimits)
{
  FtgFNKPropsRec m = us_row();
  double thin, thick;
  CritToughness(1e-4, 0, 1, &m, &thin);
  CritToughness(10.0, 0, 1, &m, &thick);
  EXPECT_NEAR(thin, m.K_Ic * (1 + m.B_k), 1e-5);
  EXPECT_NEAR(thick, m.K_Ic, 1e-9);
  // Unit code 3 takes the thickness in m and answers MPa sqrt(m).
  FtgFNKPropsRec mt = metric_row();
  double mm, m3;
  CritToughness(6.35, 2, 1, &mt, &mm);
  CritToughness(0.00635, 3, 1, &mt, &m3);
  EXPECT_NEAR(m3, mm * 0.0316228, 1e-9 * mm);
}

TEST(FtgPredict, ParisAndSinh)
{
  FtgParisDataRec p{};
  p.C = 1e-10f, p.n = 3;
  double r;
  ASSERT_EQ(FtgParisGrowthRate(10, &p, &r), 1);
  EXPECT_NEAR(r, double(1e-10f) * 1000, 1e-18);
  FtgParisGrowthRate(0, &p, &r);
  EXPECT_EQ(r, 0.0);
  FtgSinhDataRec s{};
  s.A = 0.5f, s.B = 2, s.C = -1, s.D = -6;
  ASSERT_EQ(FtgSinhGrowthRate(10, &s, &r), 1); // log10 10 + C = 0: 10^D
  EXPECT_NEAR(r, 1e-6, 1e-15);
  FtgSinhGrowthRate(100, &s, &r);
  EXPECT_NEAR(std::log10(r), 0.5 * std::sinh(2.0) - 6, 1e-6);
  EXPECT_EQ(FtgSinhGrowthRate(1, nullptr, &r), 0);
}

TEST(FtgPredict, WillenborgWorkedCases)
{
  const double ys = 50;
  double a_rec = 0, DK, R;
  // The first cycle never retards; an overload sets the zone.
  ASSERT_EQ(FtgWillenborg(30, 0, 1.0, ys, 0, &a_rec, &DK, &R), 1);
  EXPECT_NEAR(a_rec, 1.0190986, 1e-7);
  EXPECT_EQ(DK, 30.0);
  EXPECT_EQ(R, 0.0);
  const double zone = a_rec;
  // Half the overload is arrested: K_red = 50 * 0.6 - 15 = 15.
  ASSERT_EQ(FtgWillenborg(15, 0, 1.0, ys, 0, &a_rec, &DK, &R), 1);
  EXPECT_NEAR(DK, 0.0, 1e-12);
  EXPECT_EQ(R, 1.0);
  EXPECT_EQ(a_rec, zone);
  ASSERT_EQ(FtgWillenborg(20, 0, 1.0, ys, 0, &a_rec, &DK, &R), 1);
  EXPECT_NEAR(DK, 10.0, 1e-12);
  EXPECT_EQ(R, 0.0);
  // Beyond the zone the cycle is not retarded and opens a zone of its own.
  ASSERT_EQ(FtgWillenborg(15, 5, 1.02, ys, 0, &a_rec, &DK, &R), 1);
  EXPECT_EQ(DK, 10.0);
  EXPECT_DOUBLE_EQ(R, 1.0 / 3);
  EXPECT_GT(a_rec, zone);
  // Plane stress has the larger zone (c = 2).
  double a2 = 0;
  FtgWillenborg(30, 0, 1.0, ys, 1, &a2, &DK, &R);
  EXPECT_NEAR(a2 - 1, 3 * (zone - 1), 1e-12);
  EXPECT_EQ(FtgWillenborg(30, 0, 1.0, 0, 0, &a2, &DK, &R), 0);
}

TEST(FtgPredict, GrowthRateCurve)
{
  for (int units : {0, 2}) {
    FtgFNKPropsRec m = units == 0 ? us_row() : metric_row();
    const double t = units == 0 ? 0.25 : 6.35;
    for (double R : {0.0, m.R_cl}) {
      SCOPED_TRACE(testing::Message() << "units " << units << " R " << R);
      float x0, y0, x1, y1;
      ASSERT_EQ(FtgFNKLimits(&m, units, R, t, &x0, &y0, &x1, &y1), 1);
      float xs[101], ys[101];
      int n = 0;
      ASSERT_EQ(FtgFNKData(&m, units, R, t, y0, y1, xs, ys, &n), 1);
      ASSERT_EQ(n, 101);
      double th, Kc;
      ThresholdDK(1, R, units, &m, &th);
      CritToughness(t, units, 1, &m, &Kc);
      EXPECT_FLOAT_EQ(xs[0], float(th));
      EXPECT_FLOAT_EQ(xs[100], float((1 - R) * Kc));
      EXPECT_EQ(x0, xs[0]);
      EXPECT_EQ(x1, xs[100]);
      EXPECT_EQ(ys[0], y0);
      EXPECT_EQ(ys[100], y1);
      for (int i = 1; i < 100; i++) {
        EXPECT_GT(xs[i], xs[i - 1]);
        EXPECT_GT(ys[i], 0.0f);
      }
      // Powers of ten just below the start and above the end.
      EXPECT_NEAR(std::log10(y0), std::round(std::log10(y0)), 1e-5);
      EXPECT_NEAR(std::log10(y1), std::round(std::log10(y1)), 1e-5);
      EXPECT_LE(y0, ys[1]);
      EXPECT_GT(y0, ys[1] / 100);
      EXPECT_GE(y1, ys[99]);
      EXPECT_LT(y1, ys[99] * 100);
      EXPECT_NEAR(std::log10(xs[1]) - std::log10(xs[0]),
                  (std::log10(xs[100]) - std::log10(xs[0])) / 100, 1e-5);
    }
  }
  // A threshold above (1 - R) K_c leaves no curve.
  FtgFNKPropsRec m = us_row();
  m.DK_0 = 50;
  float x[101], y[101], a, b, c, d;
  int n = 0;
  EXPECT_EQ(FtgFNKData(&m, 0, 0, 0.25, 1e-9, 1e-3, x, y, &n), 0);
  EXPECT_EQ(FtgFNKLimits(&m, 0, 0, 0.25, &a, &b, &c, &d), 0);
  EXPECT_EQ(n, 0);
}

} // namespace

namespace {

// The rate plot's curves of a database material: R = 0 then R = R_cl, ends at the common
// powers-of-ten limits, inner points on the law.
TEST(FtgRatePlot, CurvesOfADatabaseMaterial)
{
  FtgMdbMatInit(0);
  FtgFNKPropsRec m = {};
  FtgMdbGetMatProps("M7HB11AB1", &m);
  ASSERT_STREQ(m.mat_code, "M7HB11AB1");
  for (double R_cl : {m.R_cl, 0.0}) {
    m.R_cl = R_cl;
    float x[250], y[250];
    int counts[2];
    ASSERT_EQ(ftg_dadn_curves(&m, 0, 0.25, x, y, counts), 202);
    EXPECT_EQ(counts[0], 101);
    EXPECT_EQ(counts[1], 101);
    const float lo = y[0], hi = y[100];
    for (float v : {lo, hi})
      EXPECT_NEAR(std::log10(double(v)), std::round(std::log10(double(v))), 1e-6);
    const double R[2] = {0.0, R_cl};
    for (int k = 0; k < 2; k++) {
      const float *cx = x + 101 * k, *cy = y + 101 * k;
      EXPECT_EQ(cy[0], lo);
      EXPECT_EQ(cy[100], hi);
      for (int i = 1; i < 100; i++) {
        // The range is stored as a float: the rate lies between those of its two float
        // neighbours, to 1e-6.
        double r0, r1;
        FtgFNKGrowthRate(double(std::nextafter(cx[i], 0.0f)), 1.0, R[k], 0.25, 0, 1, &m, &r0);
        FtgFNKGrowthRate(double(std::nextafter(cx[i], 1e30f)), 1.0, R[k], 0.25, 0, 1, &m, &r1);
        EXPECT_GE(double(cy[i]), r0 * (1 - 1e-6)) << k << " " << i;
        EXPECT_LE(double(cy[i]), r1 * (1 + 1e-6)) << k << " " << i;
        EXPECT_GT(cy[i], lo);
        EXPECT_LT(cy[i], hi);
      }
    }
    if (R_cl == 0.0) {
      for (int i = 0; i < 101; i++)
        EXPECT_TRUE(x[i] == x[101 + i] && y[i] == y[101 + i]) << i;
    }
  }
  EXPECT_EQ(ftg_dadn_curves(nullptr, 0, 0.25, nullptr, nullptr, nullptr), 0);
  EXPECT_STREQ(ftg_dadn_label(3, 0), "Stress Intensity Factor Range (MPa*sqrt(m))");
  EXPECT_STREQ(ftg_dadn_label(2, 1), "Crack Growth Rate (mm/cycle)");
}

} // namespace
