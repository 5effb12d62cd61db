// Extension laws and the growth selectors of one front with prescribed stress intensity
// factors: the laws against hand-computed values, the dropping of small extensions, the
// automatic two-pass scaling, the closed-front rule and the flags every write sets.

#include "CrkObj/crk_grow.h"
#include "CrkObj/test/crk_grow_fixture.h"
#include "CrkObj/test/crk_send.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Host/host_crk_dialogs.h"
#include "Uik/uik_global.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using crk_test::ptr;

std::vector<std::string> messages;

void
record(MsgCode, const char *text)
{
  messages.push_back(text ? text : "");
}

bool
said(const char *text)
{
  for (const std::string &m : messages)
    if (m == text)
      return true;
  return false;
}

class CrkGrowExt : public CrkGrowFixture {
protected:
  void SetUp() override
  {
    CrkGrowFixture::SetUp();
    saved_ = uikglobal.gbl_message;
    uikglobal.gbl_message = record;
    messages.clear();
    host_crk_dialogs_accept(1);
  }
  void TearDown() override
  {
    uikglobal.gbl_message = saved_;
    host_crk_dialog_presets(nullptr);
    host_crk_dialogs_accept(1);
    CrkGrowFixture::TearDown();
  }
  // A front of five points with the given factors and a stale fit, so that every write must
  // clear it.
  FrontData front(Lamina &l, const std::vector<float> &ki, const std::vector<float> &kii = {})
  {
    FrontData f = front_data(l, 4);
    EXPECT_EQ(f.n, 5);
    set_sifs(f, ki, kii);
    f.r->fit_avail = CrkTrue;
    return f;
  }
  static void expect_written(const FrontData &f)
  {
    EXPECT_TRUE(f.r->ext_avail);
    EXPECT_FALSE(f.r->fit_avail);
  }
  static void expect_untouched(const FrontData &f)
  {
    EXPECT_FALSE(f.r->ext_avail);
    EXPECT_TRUE(f.r->fit_avail);
  }
  UikGblMessage saved_ = nullptr;
};

TEST_F(CrkGrowExt, LawsOnGivenFactors)
{
  struct Case {
    const char *name;
    int model;
    std::vector<float> ki, kii, kiii;
    int ok;
    std::vector<float> want;
  };
  const DgbCrkExtPOW pow{2, 2, 0};
  const DgbCrkExtKEff keff{3, 1, 4, 0, 0};
  const HostCrkDialogPresets presets{nullptr, &pow, nullptr, &keff, nullptr};
  host_crk_dialog_presets(&presets);
  const Case cases[] = {
      {"power", 0, {1, 2, 4}, {0, 0, 0}, {0, 0, 0}, 1, {0.125f, 0.5f, 2}},
      {"power, one closing point", 0, {1, -2, 4}, {0, 0, 0}, {0, 0, 0}, 0, {}},
      {"power, one null point", 0, {1, 0, 4}, {0, 0, 0}, {0, 0, 0}, 0, {}},
      {"power, all tiny", 0, {1e-11f, 1e-11f, 1e-12f}, {0, 0, 0}, {0, 0, 0}, 0, {}},
      // Keff = sqrt(KI^2 + 4 KII^2): 1, 2 sqrt(2), 5 -> scaled to 3 at the largest.
      {"effective", 2, {1, 2, 3}, {0, 1, 2}, {9, 9, 9}, 1, {0.6f, 3 * std::sqrt(8.0f) / 5, 3}},
      {"effective, all tiny", 2, {1e-21f, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0, {}},
      {"unknown law", 7, {1, 2, 3}, {0, 0, 0}, {0, 0, 0}, 1, {-1, -1, -1}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> ki = c.ki, kii = c.kii, kiii = c.kiii, ext(3, -1.0f);
    ASSERT_EQ(GetCrkExtension(c.model, 0, 3, nullptr, nullptr, ki.data(), kii.data(), kiii.data(),
                              nullptr, ext.data()),
              c.ok);
    for (size_t i = 0; i < c.want.size(); i++)
      EXPECT_NEAR(ext[i], c.want[i], 1e-6) << i;
  }
  // Cancel changes nothing.
  host_crk_dialogs_accept(0);
  std::vector<float> ki{1, 2, 4}, z(3, 0.0f), ext(3, -1.0f);
  EXPECT_EQ(GetCrkExtension(0, 0, 3, nullptr, nullptr, ki.data(), z.data(), z.data(), nullptr,
                            ext.data()),
            0);
  EXPECT_EQ(ext, std::vector<float>(3, -1.0f));
}

TEST_F(CrkGrowExt, ToughnessLawGrowsAboveTheThresholdOnly)
{
  // The default material's toughness is 100; with c = 0.5 the threshold is 50.
  Lamina l = strip();
  FrontData f = front(l, {40, 50, 100, 200, 150});
  const DgbCrkExtK1c law{0.7f, 2, 0.5f, 0};
  const HostCrkDialogPresets presets{nullptr, nullptr, &law, nullptr, nullptr};
  host_crk_dialog_presets(&presets);
  std::vector<float> ext(5, -1.0f);
  ASSERT_EQ(GetCrkExtension(1, l.crk, f.n, f.pts, f.edges, f.r->ki, f.r->kii, f.r->kiii, f.triads,
                            ext.data()),
            1);
  const float want[] = {0, 0, 0.7f * (50.0f / 150) * (50.0f / 150), 0.7f,
                        0.7f * (100.0f / 150) * (100.0f / 150)};
  for (int i = 0; i < 5; i++)
    EXPECT_NEAR(ext[i], want[i], 1e-6) << i;
  // Without a crack face at the edges the toughness is unknown.
  EXPECT_EQ(GetCrkExtension(1, 0, f.n, f.pts, f.edges, f.r->ki, f.r->kii, f.r->kiii, f.triads,
                            ext.data()),
            0);
}

TEST_F(CrkGrowExt, InteractiveStepFormsTheNewPoints)
{
  Lamina l = strip();
  // Pure mode I with a common scale: ext = KI / max_sif * max_ext, then small extensions go.
  FrontData f = front(l, {1e-5f, 1, 1e-5f, 1e-5f, 1});
  const DgbCrkModel model{CrkSigmaMax, 0};
  const DgbCrkExtPOW pow{2, 1, 0};
  const HostCrkDialogPresets presets{&model, &pow, nullptr, nullptr, nullptr};
  host_crk_dialog_presets(&presets);
  float max_ext = 1, max_sif = 1;
  ASSERT_EQ(crk_send(l.crk, "getExtDir", ptr(l.e[0]), ptr(&max_ext), ptr(&max_sif)), 1);
  expect_written(f);
  // The interior point between two small ones is dropped; the small one next to a large one
  // stays.
  const float want[] = {0, 0, 0, 1e-5f, 1};
  for (int i = 0; i < 5; i++) {
    EXPECT_NEAR(f.r->ext[i], want[i], 1e-9) << i;
    EXPECT_NEAR(f.r->angle[i], 0, 1e-6);
    const GeoPoint &p = f.pts[i], &d = f.r->dir[i], &q = f.r->new_pts[i];
    EXPECT_NEAR(q.x, p.x + want[i] * d.x, 1e-6);
    EXPECT_NEAR(q.y, p.y + want[i] * d.y, 1e-6);
    EXPECT_NEAR(q.z, p.z + want[i] * d.z, 1e-6);
    // Straight ahead: away from the crack face, which lies at y > 0.
    EXPECT_NEAR(std::fabs(d.y), 1, 1e-6);
  }
  EXPECT_EQ(crk_send(l.crk, "extAvail", 0), 1);
  EXPECT_EQ(crk_send(l.crk, "fitAvail", 0), 0);

  // The law alone puts max_da on the largest factor.
  set_sifs(f, {1, 2, 4, 2, 1});
  f.r->ext_avail = CrkFalse;
  f.r->fit_avail = CrkTrue;
  max_ext = 0;
  ASSERT_EQ(crk_send(l.crk, "getExtDir", ptr(l.e[0]), ptr(&max_ext), ptr(&max_sif)), 1);
  expect_written(f);
  EXPECT_NEAR(f.r->ext[2], 2, 1e-6);
  EXPECT_NEAR(f.r->ext[0], 0.5f, 1e-6);

  // A closing point refuses the power law; nothing is marked.
  set_sifs(f, {1, 2, -4, 2, 1});
  f.r->ext_avail = CrkFalse;
  f.r->fit_avail = CrkTrue;
  EXPECT_EQ(crk_send(l.crk, "getExtDir", ptr(l.e[0]), ptr(&max_ext), ptr(&max_sif)), 0);
  EXPECT_TRUE(said("Propagation extension not calculated\n"));
  expect_untouched(f);
  // So does a Cancel of the model chooser.
  host_crk_dialogs_accept(0);
  EXPECT_EQ(crk_send(l.crk, "getExtDir", ptr(l.e[0]), ptr(&max_ext), ptr(&max_sif)), 0);
  expect_untouched(f);
}

TEST_F(CrkGrowExt, AutomaticStepScalesOverAllFronts)
{
  Lamina l = strip();
  FrontData f = front(l, {1, 2, -1, 4, 3});
  double mx = 0, mn = 0;
  GeoPoint out[5];
  EXPECT_EQ(crk_send(l.crk, "getNewFrtPts", ptr(l.e[0]), ptr(out)), 0);
  EXPECT_EQ(crk_send(l.crk, "getMaxMinExtension", ptr(l.e[0]), ptr(&mx), ptr(&mn)), 0);

  // A negative floor refuses the closing point.
  int dir_model = CrkSigmaMax;
  DgbCrkExtPOW law{2, 2, -1};
  EXPECT_EQ(crk_send(l.crk, "getExtDirAuto", ptr(l.e[0]), ptr(&dir_model), ptr(&law)), 0);
  expect_untouched(f);

  law.min_ext = 0.05f;
  ASSERT_EQ(crk_send(l.crk, "getExtDirAuto", ptr(l.e[0]), ptr(&dir_model), ptr(&law)), 1);
  expect_written(f);
  const float raw[] = {1, 4, 0.05f, 16, 9};
  for (int i = 0; i < 5; i++)
    EXPECT_FLOAT_EQ(f.r->ext[i], raw[i]) << i;
  // The closing point between two opening ones took their mean direction.
  EXPECT_NEAR(f.r->angle[2], 0, 1e-6);
  ASSERT_EQ(crk_send(l.crk, "getMaxMinExtension", ptr(l.e[0]), ptr(&mx), ptr(&mn)), 1);
  EXPECT_DOUBLE_EQ(mx, 16);
  EXPECT_DOUBLE_EQ(mn, 0.05f);

  // A second front elsewhere had 32: this one grows 2 * ext / 32, floored at min_ext.
  f.r->fit_avail = CrkTrue;
  const double global_max = 32;
  law.min_ext = 0.1f;
  ASSERT_EQ(crk_send(l.crk, "setExtFrtPtsAuto", ptr(l.e[0]), ptr(&law), ptr(&global_max)), 1);
  expect_written(f);
  const float want[] = {0.1f, 0.25f, 0.1f, 1, 9.0f / 16};
  for (int i = 0; i < 5; i++)
    EXPECT_FLOAT_EQ(f.r->ext[i], want[i]) << i;
  ASSERT_EQ(crk_send(l.crk, "getNewFrtPts", ptr(l.e[0]), ptr(out)), 1);
  for (int i = 0; i < 5; i++)
    EXPECT_NEAR(out[i].y, f.pts[i].y + want[i] * f.r->dir[i].y, 1e-6);

  // A front whose raw extensions are all below the smallest usable value is refused.
  for (int i = 0; i < 5; i++)
    f.r->ext[i] = 1e-21f;
  f.r->fit_avail = CrkTrue;
  EXPECT_EQ(crk_send(l.crk, "setExtFrtPtsAuto", ptr(l.e[0]), ptr(&law), ptr(&global_max)), 0);
  EXPECT_TRUE(said("Extension less than tolerance\n"));
  EXPECT_TRUE(f.r->fit_avail);
  // And without extensions there is nothing to scale.
  f.r->ext_avail = CrkFalse;
  EXPECT_EQ(crk_send(l.crk, "setExtFrtPtsAuto", ptr(l.e[0]), ptr(&law), ptr(&global_max)), 0);
}

TEST_F(CrkGrowExt, GivenExtensionsAndPointsOnAClosedFront)
{
  Lamina l = lamina_build(lamina_polygon(12, 2));
  ASSERT_EQ(crk_send(l.crk, "fillFrontLists"), 1);
  ThreeDCrkData(l.crk)->tolerance = 0.01f;
  int np = 0;
  std::vector<int> end_pos(13);
  ASSERT_EQ(crk_send(l.crk, "fillCrackFrontPoints", 0, ptr(&np), ptr(end_pos.data()), 0), 1);
  SifResp *r = &ThreeDCrkData(l.crk)->sif_resp[0];
  ASSERT_EQ(np, r->n_sdv + 1);
  for (int i = 0; i < np; i++)
    r->dir[i] = r->loc_triad[i].e1;

  std::vector<float> ext(static_cast<size_t>(np));
  for (int i = 0; i < np; i++)
    ext[static_cast<size_t>(i)] = 0.1f + 0.01f * static_cast<float>(i);
  r->fit_avail = CrkTrue;
  ASSERT_EQ(crk_send(l.crk, "setExtFrtPts", ptr(l.e[0]), ptr(ext.data())), 1);
  EXPECT_TRUE(r->ext_avail);
  EXPECT_FALSE(r->fit_avail);
  for (int i = 0; i < np; i++)
    EXPECT_EQ(r->ext[i], ext[static_cast<size_t>(i)]);
  const GeoPoint a = r->new_pts[0], b = r->new_pts[np - 1];
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(a.z, b.z);

  std::vector<GeoPoint> pts(static_cast<size_t>(np));
  for (int i = 0; i < np; i++)
    pts[static_cast<size_t>(i)] = {static_cast<float>(i), 1, 2};
  float one = 0.25f;
  r->fit_avail = CrkTrue;
  ASSERT_NE(crk_send(l.crk, "setNewFrtPts", ptr(l.e[0]), ptr(&one), ptr(pts.data())), 0);
  EXPECT_TRUE(r->ext_avail);
  EXPECT_FALSE(r->fit_avail);
  EXPECT_EQ(r->new_pts[0].x, static_cast<float>(np - 1));
  for (int i = 1; i < np; i++) {
    EXPECT_EQ(r->new_pts[i].x, static_cast<float>(i));
    EXPECT_EQ(r->ext[i], 0.25f);
  }
  // An edge on no front of the crack.
  EXPECT_EQ(crk_send(l.crk, "setNewFrtPts", ptr(nullptr), ptr(&one), ptr(pts.data())), 0);

  // The interactive and the automatic steps follow the same rule; the factors differ at the
  // two ends, so only the rule makes the points meet.
  for (int i = 0; i < np; i++) {
    r->ki[i] = 1 + 0.05f * static_cast<float>(i);
    r->kii[i] = r->kiii[i] = 0;
  }
  r->sif_avail = CrkTrue;
  const DgbCrkModel model{CrkSigmaMax, 0};
  const DgbCrkExtPOW pow{0.5f, 1, 0};
  const HostCrkDialogPresets presets{&model, &pow, nullptr, nullptr, nullptr};
  host_crk_dialog_presets(&presets);
  float max_ext = 0, max_sif = 0;
  ASSERT_EQ(crk_send(l.crk, "getExtDir", ptr(l.e[0]), ptr(&max_ext), ptr(&max_sif)), 1);
  ASSERT_NE(r->ext[0], r->ext[np - 1]);
  EXPECT_EQ(r->new_pts[0].x, r->new_pts[np - 1].x);
  EXPECT_EQ(r->new_pts[0].y, r->new_pts[np - 1].y);
  EXPECT_EQ(r->new_pts[0].z, r->new_pts[np - 1].z);
  int dir_model = CrkSigmaMax;
  DgbCrkExtPOW law{0.5f, 1, 0};
  ASSERT_EQ(crk_send(l.crk, "getExtDirAuto", ptr(l.e[0]), ptr(&dir_model), ptr(&law)), 1);
  const double global_max = r->ki[np - 1];
  ASSERT_EQ(crk_send(l.crk, "setExtFrtPtsAuto", ptr(l.e[0]), ptr(&law), ptr(&global_max)), 1);
  ASSERT_NE(r->ext[0], r->ext[np - 1]);
  EXPECT_EQ(r->new_pts[0].x, r->new_pts[np - 1].x);
  EXPECT_EQ(r->new_pts[0].y, r->new_pts[np - 1].y);
  EXPECT_EQ(r->new_pts[0].z, r->new_pts[np - 1].z);
}

// The law's record keeps the last accepted values through a program reset.
TEST_F(CrkGrowExt, LawRecordOutlivesTheProgramReset)
{
  const DgbCrkModel model{CrkSigmaMax, 0};
  const DgbCrkExtPOW pow{3, 1, 0};
  const HostCrkDialogPresets presets{&model, &pow, nullptr, nullptr, nullptr};
  host_crk_dialog_presets(&presets);
  float max_ext = 0, max_sif = 0;
  for (int run = 0; run < 2; run++) {
    SCOPED_TRACE(run);
    Lamina l = strip();
    FrontData f = front(l, {1, 2, 4, 2, 1});
    ASSERT_EQ(crk_send(l.crk, "getExtDir", ptr(l.e[0]), ptr(&max_ext), ptr(&max_sif)), 1);
    EXPECT_NEAR(f.r->ext[2], 3, 1e-6);
    // The second run's dialog shows the record as it was left.
    host_crk_dialog_presets(nullptr);
    gbl_vldrreset();
    crk_SetClasses();
    uikglobal.gbl_message = record;
  }
}

// A refused step forms no new points and marks nothing: the extensions stay unavailable and a
// fit made before stays valid.
TEST_F(CrkGrowExt, RefusedStepsMarkNothing)
{
  struct Case {
    const char *name;
    std::vector<float> ki;
    DgbCrkModel model;
    int accept;
    const char *selector;
    int dir_model;
    float min_ext;
    bool null_arg;
    const char *message;
  };
  const std::vector<float> opening{1, 2, 4, 2, 1}, closing{1, 2, -4, 2, 1};
  const Case cases[] = {
      {"interactive, energy criterion on a closing point",
       closing,
       {CrkGMax, 0},
       1,
       "getExtDir",
       0,
       0,
       false,
       "Propagation direction not calculated\n"},
      {"interactive, power law on a closing point",
       closing,
       {CrkSigmaMax, 0},
       1,
       "getExtDir",
       0,
       0,
       false,
       "Propagation extension not calculated\n"},
      {"interactive, cancelled", opening, {CrkSigmaMax, 0}, 0, "getExtDir", 0, 0, false, nullptr},
      {"interactive, edge of no front",
       opening,
       {CrkSigmaMax, 0},
       1,
       "getExtDir",
       0,
       0,
       true,
       nullptr},
      {"automatic, energy criterion on a closing point",
       closing,
       {},
       1,
       "getExtDirAuto",
       CrkSMin,
       0,
       false,
       "Propagation direction not calculated\n"},
      {"automatic, negative floor",
       closing,
       {},
       1,
       "getExtDirAuto",
       CrkSigmaMax,
       -1,
       false,
       nullptr},
      {"automatic, edge of no front",
       opening,
       {},
       1,
       "getExtDirAuto",
       CrkSigmaMax,
       0,
       true,
       nullptr},
      {"given extensions, none", opening, {}, 1, "setExtFrtPts", 0, 0, true, nullptr},
      {"given points, none", opening, {}, 1, "setNewFrtPts", 0, 0, true, nullptr},
  };
  const DgbCrkExtPOW pow{2, 1, 0};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    gbl_vldrreset();
    crk_SetClasses();
    uikglobal.gbl_message = record;
    messages.clear();
    Lamina l = strip();
    FrontData f = front(l, c.ki);
    f.r->ext_avail = CrkFalse;
    for (int i = 0; i < f.n; i++)
      f.r->new_pts[i] = {7, 7, 7};
    const HostCrkDialogPresets presets{&c.model, &pow, nullptr, nullptr, nullptr};
    host_crk_dialog_presets(&presets);
    host_crk_dialogs_accept(c.accept);
    float max_ext = 0, max_sif = 0, one = 0.5f;
    int dir_model = c.dir_model;
    DgbCrkExtPOW law{2, 1, c.min_ext};
    std::vector<float> ext(5, 0.5f);
    std::vector<GeoPoint> pts(5, GeoPoint{1, 1, 1});
    const std::string sel = c.selector;
    int ok = -1;
    if (sel == "getExtDir")
      ok = crk_send(l.crk, c.selector, ptr(c.null_arg ? nullptr : l.e[0]), ptr(&max_ext),
                    ptr(&max_sif));
    else if (sel == "getExtDirAuto")
      ok = crk_send(l.crk, c.selector, ptr(c.null_arg ? nullptr : l.e[0]), ptr(&dir_model),
                    ptr(&law));
    else if (sel == "setExtFrtPts")
      ok = crk_send(l.crk, c.selector, ptr(l.e[0]), ptr(nullptr));
    else if (sel == "setNewFrtPts")
      ok = crk_send(l.crk, c.selector, ptr(l.e[0]), ptr(&one), ptr(nullptr));
    host_crk_dialogs_accept(1);
    EXPECT_EQ(ok, 0);
    expect_untouched(f);
    for (int i = 0; i < f.n; i++)
      EXPECT_EQ(f.r->new_pts[i].x, 7.0f) << i;
    if (c.message)
      EXPECT_TRUE(said(c.message));
    else
      EXPECT_FALSE(said("Propagation direction not calculated\n") ||
                   said("Propagation extension not calculated\n"));
  }
}

// The directions alone, for a caller that grows the crack by its own rule: no angles kept, no
// extensions or new points, no flags.
TEST_F(CrkGrowExt, DirectionsAloneLeaveTheGrowthDataAsTheyWere)
{
  Lamina l = strip();
  FrontData f = front(l, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1});
  f.r->ext_avail = CrkFalse;
  for (int i = 0; i < f.n; i++) {
    f.r->angle[i] = 7;
    f.r->ext[i] = 3;
  }
  ASSERT_EQ(crk_send(l.crk, "getHyFracDir", ptr(l.e[0]), CrkSigmaMax), 1);
  const double t = -53.130102 * M_PI / 180;
  for (int i = 0; i < f.n; i++) {
    const LocBasis &b = f.triads[i];
    const GeoPoint &d = f.r->dir[i];
    EXPECT_NEAR(d.x, std::cos(t) * b.e1.x + std::sin(t) * b.e2.x, 1e-5) << i;
    EXPECT_NEAR(d.y, std::cos(t) * b.e1.y + std::sin(t) * b.e2.y, 1e-5) << i;
    EXPECT_NEAR(d.z, std::cos(t) * b.e1.z + std::sin(t) * b.e2.z, 1e-5) << i;
    EXPECT_EQ(f.r->angle[i], 7.0f) << i;
    EXPECT_EQ(f.r->ext[i], 3.0f) << i;
  }
  expect_untouched(f);

  // A refused direction is said on standard output.
  f.r->ki[2] = -1;
  testing::internal::CaptureStdout();
  EXPECT_EQ(crk_send(l.crk, "getHyFracDir", ptr(l.e[0]), CrkGMax), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find(
                "ThreeDCrk:GetDir -> propagation direction not calculated\n"),
            std::string::npos);
  // Without a material at the first point nothing is computed.
  Edge *first = f.r->edge_list[0];
  f.r->edge_list[0] = nullptr;
  f.r->dir[0] = {9, 9, 9};
  EXPECT_EQ(crk_send(l.crk, "getHyFracDir", ptr(l.e[0]), CrkSigmaMax), 0);
  EXPECT_EQ(f.r->dir[0].x, 9.0f);
  f.r->edge_list[0] = first;
  EXPECT_EQ(crk_send(l.crk, "getHyFracDir", ptr(nullptr), CrkSigmaMax), 0);
}

} // namespace
