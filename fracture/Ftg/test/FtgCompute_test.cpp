#include "Ftg/FtgIntegrate.h"
#include "Ftg/FtgLife.h"

#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Paris life of a centre crack in a wide plate from a0 to a under the range dS.
double
centre_life(double C, double m, double dS, double a0, double a)
{
  const double e = 1 - m / 2;
  return (std::pow(a, e) - std::pow(a0, e)) / (e * C * std::pow(dS * std::sqrt(kPi), m));
}

// A spectrum of one event of `cycles` equal cycles (min, max).
FtgSpectrum
one_event(float mn, float mx, int cycles = 1)
{
  std::string t = "1 1 1\n1 1\n1 b\n1 1\n" + std::to_string(cycles) + " e\n";
  for (int c = 0; c < cycles; c++)
    t += std::to_string(mn) + " " + std::to_string(mx) + "\n";
  FILE *fp = fmemopen(t.data(), t.size(), "r");
  FtgSpectrum s = nullptr;
  EXPECT_EQ(FtgReadSpectrum(fp, &s), 1);
  std::fclose(fp);
  return s;
}

// The tool's record set up as the window leaves it after its first opening, with the centre
// crack history K = S sqrt(pi a), S = 100 MPa, a from 1 to 10 mm (in m), 50 points.
class FtgCompute : public ::testing::Test {
protected:
  void SetUp() override
  {
    FtgLifeReset(d);
    FtgLifeDefaults(d);
    std::vector<float> a, K;
    for (int i = 0; i < 50; i++) {
      a.push_back(float(0.001 + 0.009 * i / 49));
      K.push_back(float(100 * std::sqrt(kPi * a.back())));
    }
    ASSERT_EQ(FtgLifeTakeModelHistory(d, 50, a.data(), K.data()), 1);
    d->hist_data = 1;
    d->units = FTG_MPA_M;
  }
  void TearDown() override
  {
    FtgLifeReset(d);
  }
  void paris(float C, float n, float ys = 0)
  {
    d->paris_data = static_cast<FtgParisData>(utl_calloc(1, sizeof(FtgParisDataRec)));
    d->paris_data->C = C;
    d->paris_data->n = n;
    d->paris_data->ys = ys;
    d->growth_model = FTG_GROWTH_PARIS;
  }
  void constant_amplitude(float R)
  {
    d->const_R = R;
    d->loads_model = 1;
  }
  void spectrum(FtgSpectrum s)
  {
    d->spect_data = static_cast<FtgSpectLdData>(utl_calloc(1, sizeof(FtgSpectLdDataRec)));
    d->spect_data->spectrum = s;
    d->loads_model = 2;
  }
  // An FNK material in MPa and mm whose threshold at R = 0 is DK_0 and which reduces to the
  // Paris law C (1 - A0)^n with p = q = 0 and a toughness beyond the history.
  void fnk(double DK_0)
  {
    d->fnk_data = static_cast<FtgFNKMatProps>(utl_calloc(1, sizeof(FtgFNKPropsRec)));
    FtgFNKMatProps m = d->fnk_data;
    m->uts = 586.1, m->ys = 524.0, m->K_Ie = 1e6, m->K_Ic = 1e6, m->A_k = 1, m->B_k = 1;
    m->C = 1e-11, m->n = 3, m->p = 0, m->q = 0, m->DK_0 = DK_0, m->R_cl = 0.7;
    m->alpha = 1.9, m->S_ratio = 0.3;
    std::snprintf(m->name, sizeof m->name, "test alloy");
    d->growth_model = FTG_GROWTH_FNK;
  }
  std::vector<std::string> lines(const FtgLifeOutcome &o)
  {
    return std::vector<std::string>(o.lines, o.lines + o.num_lines);
  }
  FtgData d = ftg_global_data();
};

TEST_F(FtgCompute, ValidDataNeedsHistoryLawAndLoads)
{
  EXPECT_EQ(FtgValidData(nullptr), 0);
  paris(1e-11f, 3);
  constant_amplitude(0);
  EXPECT_EQ(FtgValidData(d), 1);
  struct Case {
    int FtgDataRec::*field;
  } cases[] = {{&FtgDataRec::hist_data}, {&FtgDataRec::growth_model}, {&FtgDataRec::loads_model}};
  for (const Case &c : cases) {
    const int kept = d->*c.field;
    d->*c.field = 0;
    EXPECT_EQ(FtgValidData(d), 0);
    FtgLifeOutcome o;
    FtgLifeCompute(d, &o);
    EXPECT_EQ(o.plot, 0);
    EXPECT_EQ(o.num_lines, 0);
    EXPECT_EQ(FtgLifeAvail(), 0) << "nothing is computed from an incomplete setting";
    d->*c.field = kept;
  }
}

TEST_F(FtgCompute, ConstantAmplitudeParisFollowsTheCentreCrackClosedForm)
{
  paris(1e-11f, 3);
  constant_amplitude(0);
  FtgLifeOutcome o;
  FtgLifeCompute(d, &o);
  ASSERT_EQ(o.plot, 1);
  EXPECT_EQ(o.result, FTG_LIFE_DONE);
  EXPECT_EQ(o.num_lines, 0);
  EXPECT_EQ(FtgLifeAvail(), 1);
  int n;
  float *N, *a;
  FtgGetLifeData(&n, &N, &a);
  ASSERT_EQ(n, 100);
  EXPECT_FLOAT_EQ(a[0], 0.001f) << "the integration starts at the first history point";
  EXPECT_NEAR(N[n - 1], 776634, 0.005 * 776634);
  for (int k = 1; k < n; k++)
    EXPECT_NEAR(N[k], centre_life(1e-11, 3, 100, 0.001, a[k]), 0.005 * 776634) << k;

  // A given initial size starts there; R scales the range.
  d->flaw_flag = 1;
  d->init_flaw_size = 0.004f;
  constant_amplitude(0.5f);
  FtgLifeCompute(d, &o);
  ASSERT_EQ(o.plot, 1);
  FtgGetLifeData(&n, &N, &a);
  EXPECT_FLOAT_EQ(a[0], 0.004f);
  const double life = centre_life(1e-11, 3, 50, 0.004, 0.01);
  EXPECT_NEAR(N[n - 1], centre_life(1e-11, 3, 50, 0.004, a[n - 1]), 0.005 * life);
}

TEST_F(FtgCompute, ConstantAmplitudeFnkReducesToParisAndStopsBelowThreshold)
{
  // The same crack in MPa and mm: K in MPa sqrt(mm).
  for (int i = 0; i < d->file_data->num_pts; i++) {
    d->file_data->a[i] *= 1000;
    d->file_data->K[i] = 100 * std::sqrt(kPi * d->file_data->a[i]);
  }
  d->units = FTG_MPA_MM;
  fnk(0);
  constant_amplitude(0);
  FtgLifeOutcome o;
  FtgLifeCompute(d, &o);
  ASSERT_EQ(o.plot, 1) << (o.num_lines ? o.lines[0] : "");
  int n;
  float *N, *a;
  FtgGetLifeData(&n, &N, &a);
  // Crack opening A0 of alpha 1.9, S_ratio 0.3; the law is then Paris with C (1 - A0)^n.
  const double A0 =
      (0.825 - 0.34 * 1.9 + 0.05 * 1.9 * 1.9) * std::pow(std::cos(0.3 * kPi / 2), 1 / 1.9);
  const double C_eff = 1e-11 * std::pow(1 - A0, 3);
  const double life = centre_life(C_eff, 3, 100, 1, 10);
  EXPECT_NEAR(N[n - 1], centre_life(C_eff, 3, 100, 1, a[n - 1]), 0.005 * life);
  const std::vector<float> kept(N, N + n);

  // A threshold above the range at the initial length: the three lines, the curve kept.
  d->fnk_data->DK_0 = 1000;
  FtgLifeCompute(d, &o);
  EXPECT_EQ(o.plot, 0);
  EXPECT_EQ(lines(o),
            (std::vector<std::string>{"The stress intensity factor range is less than the",
                                      "threshold value for a crack of this initial length.",
                                      "This crack will not grow under fatigue loading."}));
  int n2;
  FtgGetLifeData(&n2, &N, &a);
  EXPECT_EQ(std::vector<float>(N, N + n2), kept);
  EXPECT_EQ(FtgLifeAvail(), 1);
}

TEST_F(FtgCompute, EachLoadingAndLawGoesToItsIntegratorOrSaysWhyNot)
{
  const std::string none = "No life integration exists for this growth law and loading.";
  struct Case {
    const char *what;
    int loads, law, retard;
    float ys;
    bool plot;
    std::vector<std::string> said;
  } cases[] = {
      {"constant Sinh", 1, FTG_GROWTH_SINH, 0, 0, true, {}},
      {"constant lookup", 1, FTG_GROWTH_LOOKUP, 0, 0, false, {none}},
      {"spectrum Paris", 2, FTG_GROWTH_PARIS, 0, 0, true, {}},
      {"spectrum Paris Willenborg", 2, FTG_GROWTH_PARIS, 1, 500, true, {}},
      {"spectrum Paris Willenborg without ys",
       2,
       FTG_GROWTH_PARIS,
       1,
       0,
       false,
       {"A non-zero yield stress must be specified before",
        "the Willenborg retardation model can be used."}},
      {"spectrum Sinh", 2, FTG_GROWTH_SINH, 0, 0, false, {none}},
      {"spectrum lookup", 2, FTG_GROWTH_LOOKUP, 0, 0, false, {none}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    paris(1e-11f, 3, c.ys);
    d->sinh_data = static_cast<FtgSinhData>(utl_calloc(1, sizeof(FtgSinhDataRec)));
    // log10 da/dN = 0.5 sinh(2 (log10 dK - 1.2)) - 7.5: a smooth S-shaped rate in m/cycle.
    d->sinh_data->A = 0.5f, d->sinh_data->B = 2, d->sinh_data->C = -1.2f, d->sinh_data->D = -7.5f;
    d->lookup_data = static_cast<FtgLookUpData>(utl_calloc(1, sizeof(FtgLookUpDataRec)));
    d->growth_model = c.law;
    d->retard_model = c.retard;
    if (c.loads == 1)
      constant_amplitude(0);
    else
      spectrum(one_event(0, 1));
    FtgLifeOutcome o;
    FtgLifeCompute(d, &o);
    EXPECT_EQ(o.plot, c.plot ? 1 : 0);
    EXPECT_EQ(lines(o), c.said);
    EXPECT_EQ(FtgLifeAvail(), c.plot ? 1 : 0);
    if (c.plot) {
      int n;
      float *N, *a;
      FtgGetLifeData(&n, &N, &a);
      ASSERT_GE(n, 2);
      for (int k = 1; k < n; k++)
        EXPECT_GT(a[k], a[k - 1]);
      EXPECT_GT(N[n - 1], 0);
    }
  }
}

TEST_F(FtgCompute, SpectrumLivesAreReportedAndTheirFailuresAreNot)
{
  // One cycle from 0 to S, repeated: the constant-amplitude life at R = 0.
  paris(1e-11f, 3);
  spectrum(one_event(0, 1));
  FtgLifeOutcome o;
  FtgLifeCompute(d, &o);
  ASSERT_EQ(o.plot, 1);
  EXPECT_EQ(FtgLifeAvail(), 1);
  int n;
  float *N, *a;
  FtgGetLifeData(&n, &N, &a);
  EXPECT_NEAR(N[n - 1], centre_life(1e-11, 3, 100, 0.001, a[n - 1]), 0.005 * 776634);
  const std::vector<float> kept(N, N + n);

  // FNK below its threshold under the spectrum: the three lines, no plot, the curve kept.
  for (int i = 0; i < d->file_data->num_pts; i++) {
    d->file_data->a[i] *= 1000;
    d->file_data->K[i] = 100 * std::sqrt(kPi * d->file_data->a[i]);
  }
  d->units = FTG_MPA_MM;
  fnk(1000);
  FtgLifeCompute(d, &o);
  EXPECT_EQ(o.plot, 0);
  ASSERT_EQ(o.num_lines, 3);
  EXPECT_STREQ(o.lines[2], "This crack will not grow under fatigue loading.");

  // A refused FNK computation says the integrator's reason.
  d->fnk_data->DK_0 = 0;
  d->fnk_data->C = -1;
  FtgLifeCompute(d, &o);
  EXPECT_EQ(o.plot, 0);
  ASSERT_EQ(o.num_lines, 1);
  EXPECT_NE(std::string(o.lines[0]).find("growth constants C = -1"), std::string::npos);
  FtgGetLifeData(&n, &N, &a);
  EXPECT_EQ(std::vector<float>(N, N + n), kept);
}

TEST_F(FtgCompute, ModelHistoryAfterAFileIsNamedAsSuch)
{
  d->hist_data = 2;
  std::snprintf(d->hist_print, sizeof d->hist_print, "History File: run.hst");
  std::snprintf(d->file_data->file, sizeof d->file_data->file, "run.hst");
  const float a[2] = {1, 2}, K[2] = {3, 4};
  ASSERT_EQ(FtgLifeTakeModelHistory(d, 2, a, K), 1);
  EXPECT_STREQ(d->hist_print, "model history");
  EXPECT_STREQ(d->file_data->file, "");
  EXPECT_EQ(d->file_data->num_pts, 2);
  EXPECT_EQ(d->file_data->K[1], 4);
  EXPECT_EQ(FtgLifeTakeModelHistory(d, 0, a, K), 0);
  EXPECT_EQ(d->file_data->num_pts, 2);
}

} // namespace
