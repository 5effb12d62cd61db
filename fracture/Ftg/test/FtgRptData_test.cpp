// The report's content without its page: the kinds offered, the legend's date and the points
// of the K and load panels.
#include "Ftg/FtgRptData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Ftg/FtgLoadHistory.h"
#include "Utl/utl_mm.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

class FtgRptData : public ::testing::Test {
protected:
  // The record is the one ftg_global_data() hands out, shared by the tests of the process, so it
  // is reset and given its defaults before each test. Without that, kinds offered by one test's
  // settings would show up in the next.
  void SetUp() override
  {
    FtgLifeReset(d);
    FtgLifeDefaults(d);
  }
  void TearDown() override
  {
    FtgLifeReset(d);
  }
  std::vector<std::string> offered()
  {
    int k[FTG_RPT_KINDS];
    const int n = ftg_rpt_offered(d, k);
    std::vector<std::string> names;
    for (int i = 0; i < n; i++)
      names.emplace_back(ftg_rpt_name(k[i]));
    return names;
  }
  void centre_crack()
  {
    // Fifty lengths from 0.001 to 0.010 with K = 100 * sqrt(pi * a), about 5.6 at the first. K is
    // computed from the length already rounded to float, so the two arrays agree exactly.
    std::vector<float> a, K;
    for (int i = 0; i < 50; i++) {
      a.push_back(float(0.001 + 0.009 * i / 49));
      K.push_back(float(100 * std::sqrt(kPi * a.back())));
    }
    // A failed ASSERT here leaves this helper alone; the calling test goes on and fails at its own
    // checks.
    ASSERT_EQ(FtgLifeTakeModelHistory(d, 50, a.data(), K.data()), 1);
    d->hist_data = 1;
    d->units = 3;
  }
  FtgData d = ftg_global_data();
};

TEST_F(FtgRptData, KindsOfferedFollowTheSettingsAndTheLifeResult)
{
  EXPECT_TRUE(offered().empty());
  centre_crack();
  EXPECT_EQ(offered(), (std::vector<std::string>{"input delta K vs. length",
                                                 "transfered delta K vs. length"}));
  d->paris_data = static_cast<FtgParisData>(utl_calloc(1, sizeof(FtgParisDataRec)));
  d->paris_data->C = 1e-11f;
  d->paris_data->n = 3;
  d->growth_model = 2;
  d->const_R = 0;
  d->loads_model = 1;
  EXPECT_EQ(offered().size(), 5u);
  EXPECT_EQ(offered().back(), "transfered load history");
  FtgLifeOutcome out;
  // Paris law, constant amplitude and history are now complete, so a life can be computed. The
  // result itself is what adds the sixth kind; the settings alone gave five.
  FtgLifeCompute(d, &out);
  ASSERT_EQ(out.plot, 1);
  EXPECT_EQ(offered().size(), 6u);
  EXPECT_EQ(offered().back(), "predicted fatigue life");
  EXPECT_EQ(ftg_rpt_param(1), 1);
  EXPECT_EQ(ftg_rpt_param(4), 1);
}

TEST_F(FtgRptData, LegendDate)
{
  std::tm day = {};
  // tm_mon counts from 0 and tm_year from 1900, so month 2 is March and December below is 11.
  day.tm_mday = 5, day.tm_mon = 2, day.tm_year = 2024 - 1900;
  char out[40];
  ftg_rpt_date("", &day, out, sizeof out);
  EXPECT_STREQ(out, "5-MAR-2024");
  ftg_rpt_date(nullptr, &day, out, sizeof out);
  EXPECT_STREQ(out, "5-MAR-2024");
  day.tm_mday = 31, day.tm_mon = 11;
  ftg_rpt_date("", &day, out, sizeof out);
  EXPECT_STREQ(out, "31-DEC-2024");
  ftg_rpt_date("1 April", &day, out, sizeof out);
  EXPECT_STREQ(out, "1 April");
}

TEST_F(FtgRptData, KPanelAppliesTheTransfer)
{
  double x[50], y[50];
  EXPECT_EQ(ftg_rpt_k_points(d, 0, x, y), 0) << "no history yet";
  centre_crack();
  d->hist_trans_data->factor = 2;
  d->hist_trans_data->offset = 0.5f;
  ASSERT_EQ(ftg_rpt_k_points(d, 0, x, y), 50);
  // The second call overwrites y, so the untransferred value is kept first. Point 10 has K of
  // about 9.44 and must become 2 * 9.44 + 0.5, about 19.38.
  const double raw = y[10];
  EXPECT_EQ(x[10], d->file_data->a[10]);
  EXPECT_EQ(raw, d->file_data->K[10]);
  ASSERT_EQ(ftg_rpt_k_points(d, 1, x, y), 50);
  EXPECT_DOUBLE_EQ(y[10], 2 * raw + 0.5);
}

TEST_F(FtgRptData, LoadPanelDrawsTheLoadingUsed)
{
  float x[101], y[101];
  char title[80], line[80];
  d->loads_model = 1;
  d->const_R = 0.2f;
  ASSERT_EQ(ftg_rpt_load_points(d, 0, x, y, title, line), 101);
  EXPECT_STREQ(title, "Constant Amplitude Cyclic Loading");
  EXPECT_EQ(x[100], 2.0f);
  // Two cycles between R and 1: mean 0.6 at 0, 25, 50; the peaks near 12.5 and 37.5.
  const double R = double(0.2f), amp = (1 - R) / 2, mean = (1 + R) / 2;
  // The 101 points cover two cycles, so index i stands at the phase 0.04 * pi * i: 25, 50 and 100
  // fall on whole multiples of pi, where the sine is 0.
  for (int i : {0, 25, 50, 100})
    EXPECT_NEAR(y[i], mean, 1e-6) << i;
  // Index 12 is at 0.48 pi and index 38 at 1.52 pi, just beside a peak and a trough. With R = 0.2
  // the first is 0.6 + 0.4 * 0.998 = 0.9992.
  EXPECT_NEAR(y[12], mean + amp * std::sin(0.48 * kPi), 1e-6);
  EXPECT_NEAR(y[38], mean - amp * std::sin(0.48 * kPi), 1e-6);
  for (float v : y) {
    EXPECT_LE(v, 1.0f + 1e-6f);
    EXPECT_GE(v, float(R) - 1e-6f);
  }
  d->trans_data->factor = 3;
  d->trans_data->offset = 1;
  ASSERT_EQ(ftg_rpt_load_points(d, 1, x, y, title, line), 101);
  // The transfer is applied to the unit load, which then scales the whole curve. That gives 4 *
  // 0.9992 = 3.9968; transferring the point itself would give 3.9976, which the tolerance tells
  // apart.
  EXPECT_NEAR(y[12], 4 * (mean + amp * std::sin(0.48 * kPi)), 1e-5) << "S = 3 * 1 + 1";
  EXPECT_STREQ(title, "Constant Amplitude Loading, Load Transfer Function Applied");

  // Spectrum loading: the spectrum's own cycles, at most 101 points.
  std::string t = "1 1 1\n1 1\n1 b\n1 1\n80 e\n";
  // Cycle c runs from c to c + 10, so a drawn value tells which cycle it came from.
  for (int c = 0; c < 80; c++)
    t += std::to_string(c) + " " + std::to_string(c + 10) + "\n";
  FILE *fp = fmemopen(t.data(), t.size(), "r");
  FtgSpectrum s = nullptr;
  ASSERT_EQ(FtgReadSpectrum(fp, &s), 1);
  std::fclose(fp);
  d->spect_data = static_cast<FtgSpectLdData>(utl_calloc(1, sizeof(FtgSpectLdDataRec)));
  d->spect_data->spectrum = s;
  std::snprintf(d->spect_data->name, sizeof d->spect_data->name, "flights.fsf");
  d->loads_model = 2;
  ASSERT_EQ(ftg_rpt_load_points(d, 0, x, y, title, line), 101);
  EXPECT_STREQ(title, "Spectrum Loading");
  EXPECT_STREQ(line, "flights.fsf, first 101 points");
  EXPECT_EQ(x[0], 0.0f);
  EXPECT_EQ(y[0], 0.0f);
  EXPECT_EQ(x[1], 0.5f);
  EXPECT_EQ(y[1], 10.0f);
  // Two points per cycle, half a cycle apart: the 80 cycles have 160 points and the limit of 101
  // ends at the start of cycle 50, whose first load is 50.
  EXPECT_EQ(x[100], 50.0f);
  EXPECT_EQ(y[100], 50.0f);
}

} // namespace
