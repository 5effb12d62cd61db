// The history commands against a crack that answers a scripted history: the curves handed to
// the plot, the mode-II check and its signed comparison, the batch curve, what the fatigue tool
// is handed, the reset, and the deletion of a front region.

#include "Gbl/gbl_crkhist.h"
#include "Gbl/gbl_crkncl.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/test/gbl_crk_record.h"
#include "Host/host_pending.h"
#include "Red/test/red_build.h"
#include "Red/test/red_query_fixture.h"
#include "Sas/sas_fraccode.h"
#include "Uik/uik_global.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

std::vector<std::string> said;

void
record(MsgCode, const char *text)
{
  said.push_back(text ? text : "");
}

// One history step: n points along x at height y0, K_I, K_II and K_III given per point.
struct Step {
  float area;
  std::vector<GeoPoint> pts;
  std::vector<float> ki, kii, kiii;
};

Step
step(float area, int n, float y0, float ki, float kii = 0, float kiii = 0)
{
  Step s{area, {}, {}, {}, {}};
  for (int i = 0; i < n; i++) {
    s.pts.push_back(GeoPoint{float(i), y0, 0});
    s.ki.push_back(ki);
    s.kii.push_back(kii);
    s.kiii.push_back(kiii);
  }
  return s;
}

class GblCrkHist : public testing::Test {
protected:
  void SetUp() override
  {
    static bool started = false;
    if (!started) {
      gbl_vldrinit();
      started = true;
    }
    gbl_vldrreset();
    rec_clear();
    cube = red_build_cube(GEO_MODEL, [](const char *) {});
    red_q_plane_all(cube); // plane faces and straight edges, for the picks
    red_getcurrmodel(&model);
    said.clear();
    saved_hook = uikglobal.gbl_message;
    uikglobal.gbl_message = record;
    host_dialog = HostDialogRecord{};
    sas_SetDCedge(cube.e[0], eFrntBdry);
  }
  void TearDown() override
  {
    uikglobal.gbl_message = saved_hook;
    host_dialog = HostDialogRecord{};
    gbl_clear_sif_hist();
    rec_clear();
  }
  // A crack whose one front is edge 0, with the steps as its history.
  OdcObject crack(std::vector<Step> &steps)
  {
    RecCrack c;
    RecFront f;
    f.edge = cube.e[0];
    f.first = cube.v[0];
    f.last = cube.v[1];
    c.fronts = {f};
    for (Step &s : steps)
      c.history.push_back(FatigData{s.area, 1, int(s.pts.size()), s.pts.data(), s.ki.data(),
                                    s.kii.data(), s.kiii.data()});
    crk = rec_crack_new(c);
    sas_SetCrkGeoEdge(cube.e[0], crk);
    return crk;
  }
  CrkObjEdgeDsc dsc()
  {
    return CrkObjEdgeDsc{long(crk), cube.e[0], cube.v[0]};
  }

  RedFixture cube;
  Model *model = nullptr;
  OdcObject crk = 0;
  UikGblMessage saved_hook = nullptr;
};

TEST_F(GblCrkHist, MaximumKAgainstAreaPlotsTheStepsWithAK)
{
  std::vector<Step> steps = {step(4, 3, 0, 2), step(9, 3, 0, 0), step(16, 3, 0, 5)};
  steps[0].ki[1] = 3; // the largest of the step
  crack(steps);
  CrkObjEdgeDsc d = dsc();
  ASSERT_EQ(gbl_sif_hist_maxKvsArea(&d), 1);
  // The step without a K leaves no point.
  const GblSifHistState &h = gbl_sif_hist_state();
  ASSERT_EQ(h.sif_hist_avail, 1);
  ASSERT_EQ(h.sif_hist.n_pts, 2);
  EXPECT_FLOAT_EQ(h.sif_hist.x_a[0], 2);
  EXPECT_FLOAT_EQ(h.sif_hist.x_a[1], 4);
  EXPECT_EQ(host_dialog.plots, 1);
  EXPECT_EQ(host_dialog.plot_points, 2);
  EXPECT_FLOAT_EQ(host_dialog.plot_y[0][0], 3);
  EXPECT_FLOAT_EQ(host_dialog.plot_y[0][1], 5);
  EXPECT_STREQ(host_dialog.plot_title, "SIF History");
  EXPECT_STREQ(host_dialog.plot_subtitle, "Maximum KI versus Crack Area");

  // The fatigue tool gets the curve as it stands.
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_fatig_life(), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "fatigue tool not available\n");
  EXPECT_EQ(host_dialog.ftg_calls, 1);
  EXPECT_EQ(host_dialog.ftg_avail, 1);
  ASSERT_EQ(host_dialog.ftg_hist, &h.sif_hist);
  EXPECT_EQ(host_dialog.ftg_hist->n_pts, 2);

  // A step count of 0, a non-front edge: refused, nothing plotted.
  rec_crack(crk).history.clear();
  EXPECT_EQ(gbl_sif_hist_maxKvsArea(&d), 0);
  d.frt_edge = cube.e[1];
  EXPECT_EQ(gbl_sif_hist_maxKvsArea(&d), 0);
  EXPECT_EQ(host_dialog.plots, 1);
}

TEST_F(GblCrkHist, ModeTwoCheckWarnsOnASignedIncreaseAndDropsTheCurve)
{
  struct Case {
    float k2_first, k2_last;
    bool warns;
  };
  const Case cases[] = {{-0.5f, -0.4f, true}, {-0.4f, -0.5f, false}, {0.3f, 0.3f, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.k2_first);
    rec_clear();
    host_dialog = HostDialogRecord{};
    std::vector<Step> steps = {step(1, 4, 0, 1, c.k2_first), step(2, 4, 0, 1, c.k2_last)};
    crack(steps);
    CrkObjEdgeDsc d = dsc();
    ASSERT_EQ(gbl_sif_hist_maxKvsArea(&d), 1);
    ASSERT_EQ(gbl_sif_hist_state().sif_hist_avail, 1);
    testing::internal::CaptureStdout();
    ASSERT_EQ(gbl_sif_hist_SIF_error(&d), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Step 0: K_1_avg=1.000000"), std::string::npos) << out;
    EXPECT_NE(out.find("Step 1: "), std::string::npos) << out;
    EXPECT_EQ(out.find("average mode II sif increasing from previous step\n"
                       "Please re-examine amount of crack advance!\n") != std::string::npos,
              c.warns)
        << out;
    EXPECT_EQ(host_dialog.messages, c.warns ? 1 : 0);
    if (c.warns) {
      EXPECT_STREQ(host_dialog.first_line, "average mode II sif increasing from previous step");
    }
    // The fatigue tool gets no curve after the check.
    EXPECT_EQ(gbl_sif_hist_state().sif_hist_avail, 0);
    testing::internal::CaptureStdout();
    gbl_fatig_life();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(host_dialog.ftg_avail, 0);
  }
}

TEST_F(GblCrkHist, StepMeansTakeThePointsOfEveryFront)
{
  // Two fronts of 25 points each in one step: K_I 1 on the first, 3 on the second.
  Step s = step(1, 50, 0, 1, 0);
  for (int i = 25; i < 50; i++)
    s.ki[size_t(i)] = 3;
  std::vector<Step> steps = {s};
  crack(steps);
  rec_crack(crk).history[0].n_frt = 2;
  CrkObjEdgeDsc d = dsc();
  testing::internal::CaptureStdout();
  ASSERT_EQ(gbl_sif_hist_SIF_error(&d), 1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "Step 0: K_1_avg=2.000000  K_2_avg=0.000000  K_3_avg=0.000000\n");
}

TEST_F(GblCrkHist, BatchCurveIsMidFrontKAgainstTheStepToStepDistance)
{
  // Middle points (index n / 2) at y 0, 3 and 7; the empty step leaves no gap.
  std::vector<Step> steps = {step(1, 5, 0, 1), step(2, 0, 0, 0), step(3, 4, 3, 2),
                             step(4, 3, 7, 4)};
  steps[2].ki[2] = 2.5f;
  crack(steps);
  CrkObjEdgeDsc d = dsc();
  int n = -1;
  float *ki = nullptr, *da = nullptr;
  ASSERT_EQ(gbl_sif_hist_auto(&d, &n, &ki, &da), 1);
  ASSERT_EQ(n, 3);
  EXPECT_FLOAT_EQ(ki[0], 1);
  EXPECT_FLOAT_EQ(ki[1], 2.5f);
  EXPECT_FLOAT_EQ(ki[2], 4);
  // Not a running sum: each distance from the previous middle point.
  EXPECT_FLOAT_EQ(da[0], 0);
  EXPECT_NEAR(da[1], std::hypot(0.0, 3.0), 1e-6);
  EXPECT_NEAR(da[2], std::hypot(1.0, 4.0), 1e-6);
  // Without the available flag: the fatigue tool does not get it; a reset leaves nothing.
  EXPECT_EQ(gbl_sif_hist_state().sif_hist_avail, 0);
  EXPECT_EQ(gbl_sif_hist_state().sif_hist.n_pts, 0);
  // No history: 0 and no values.
  rec_crack(crk).history.clear();
  EXPECT_EQ(gbl_sif_hist_auto(&d, &n, &ki, &da), 0);
  EXPECT_EQ(n, 0);
  rec_crack(crk).history.push_back(FatigData{1, 1, 5, steps[0].pts.data(), steps[0].ki.data(),
                                             steps[0].kii.data(), steps[0].kiii.data()});
  ASSERT_EQ(gbl_sif_hist_auto(&d, &n, &ki, &da), 1);
  // The program reset frees the batch curve too.
  gbl_vldrreset();
  EXPECT_EQ(gbl_sif_hist_state().sif_hist.x_a, nullptr);
  EXPECT_EQ(gbl_sif_hist_state().sif_hist.y_K, nullptr);
}

TEST_F(GblCrkHist, ResetAfterAPlotLeavesNoCurve)
{
  std::vector<Step> steps = {step(4, 3, 0, 2)};
  crack(steps);
  CrkObjEdgeDsc d = dsc();
  ASSERT_EQ(gbl_sif_hist_maxKvsArea(&d), 1);
  ASSERT_EQ(gbl_sif_hist_state().sif_hist.n_pts, 1);
  gbl_vldrreset();
  const GblSifHistState &h = gbl_sif_hist_state();
  EXPECT_EQ(h.sif_hist.n_pts, 0);
  EXPECT_EQ(h.sif_hist_avail, 0);
  EXPECT_EQ(h.sif_hist.x_a, nullptr);
}

// The user path: the plane through the two screen lines x = 1.5 cuts each step's front; the
// advance is measured between the cut points that were found.
TEST_F(GblCrkHist, UserPathFollowsTheCutPointsOfTheSteps)
{
  // Fronts along x from 0 to 3 at y 0, 1 (no K), 2, and one at y 3 that ends before x 1.5.
  std::vector<Step> steps = {step(1, 4, 0, 2), step(1, 4, 1, 0), step(1, 4, 2, 4),
                             step(1, 2, 3, 6)};
  crack(steps);
  // The front edge is picked by a line through its middle; the path from y -1 to y 4 at x 1.5.
  Pick_pnt picks[3] = {};
  picks[0] = Pick_pnt{GeoPoint{0.5f, -5, -3}, GeoPoint{0.5f, 5, 3}, 0.05f, 0.05f};
  picks[1] = Pick_pnt{GeoPoint{1.5f, -1, -10}, GeoPoint{1.5f, -1, 10}, 0.05f, 0.05f};
  picks[2] = Pick_pnt{GeoPoint{1.5f, 4, -10}, GeoPoint{1.5f, 4, 10}, 0.05f, 0.05f};
  ASSERT_EQ(gbl_sif_hist_userPath(picks), 1);
  const GblSifHistState &h = gbl_sif_hist_state();
  ASSERT_EQ(h.sif_hist.n_pts, 2);
  EXPECT_FLOAT_EQ(h.sif_hist.y_K[0], 2);
  EXPECT_FLOAT_EQ(h.sif_hist.y_K[1], 4);
  EXPECT_FLOAT_EQ(h.sif_hist.x_a[0], 0); // no crack face under the start of the path
  EXPECT_NEAR(h.sif_hist.x_a[1], 2, 1e-5);
  EXPECT_STREQ(host_dialog.plot_subtitle, "KI versus Crack Advance");
  // A front pick that meets no edge: refused with its message.
  picks[0] = Pick_pnt{GeoPoint{5, 5, -5}, GeoPoint{5, 5, 5}, 0.05f, 0.05f};
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_sif_hist_userPath(picks), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Failed to find crack front edge\n"),
            std::string::npos);
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said.back(), "Failed to find crack front edge");
}

TEST_F(GblCrkHist, FrontRegionIsDeletedOnlyAtAFrontEdge)
{
  std::vector<Step> none;
  crack(none);
  CrkObjEdgeDsc d{long(crk), cube.e[1], nullptr};
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_del_crkfrtreg(&d), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "gbl_crkncl_del_subvol: edge is not a crack front\n");
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said.back(), "Edge is not a crack front");
  EXPECT_EQ(rec_selectors(crk).find("delSubVolume"), std::string::npos);
  d.frt_edge = cube.e[0];
  EXPECT_EQ(gbl_del_crkfrtreg(&d), 1);
  EXPECT_NE(rec_selectors(crk).find("delSubVolume"), std::string::npos);
  Model *now = nullptr;
  red_getcurrmodel(&now);
  EXPECT_EQ(now, model);
}

} // namespace
