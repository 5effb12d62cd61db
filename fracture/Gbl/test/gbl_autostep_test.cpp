// One automatic propagation step against cracks that answer from a script: the stop rule, the
// factors computed once per front, the per-front result files and the growth of every front.
#include "Gbl/gbl_autoprop.h"
#include "Gbl/gbl_autorun.h"
#include "Gbl/gbl_autosdv.h"

#include "Gbl/gbl_int.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/gbl_vldrio.h"
#include "Gbl/test/gbl_crk_record.h"
#include "Red/red_adj.h"
#include "Red/test/red_build.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_echo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

int
count(const std::string &text, const std::string &what)
{
  int n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1))
    n++;
  return n;
}

class GblAutoStep : public testing::Test {
protected:
  void SetUp() override
  {
    static bool started = false;
    if (!started) {
      gbl_vldrinit();
      started = true;
    }
    gbl_vldrreset();
    gbl_auto_reset();
    rec_clear();
    batch_run = 1;
    cube = red_build_cube(GEO_MODEL, [](const char *) {});
    int bem = 0;
    gbl_vldrcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&bem), 0);
    gbl_vldrcurr(SET_AIT_VALID, 0, 0);
    gbl_vldrcurr(CLR_CHANGES_MADE, 0, 0);
    std::vector<float> ext{0.05f};
    std::vector<int> elems{10};
    DgbAutoProp p{};
    p.num_steps = 3;
    p.cur_step = 1;
    p.num_geom_pts = 4;
    p.power = 1;
    p.n_max_values = 1;
    p.max_ext_values = ext.data();
    p.n_elem_values = 1;
    p.num_elems = elems.data();
    p.save_info = 1;
    ASSERT_EQ(gbl_auto_SetCrkGrowth(&p), 1);
    gbl_auto_state()->cur_step = 1;
  }
  void TearDown() override
  {
    rec_clear();
    gbl_auto_reset();
    batch_run = 0;
  }
  // A front on edge i from vertex a to b that grows onto edge g from c to d.
  RecFront front(int i, int a, int b, int g, int c, int d)
  {
    RecFront f;
    f.edge = cube.e[size_t(i)];
    f.first = cube.v[size_t(a)];
    f.last = cube.v[size_t(b)];
    f.ki.assign(5, 1.0f);
    f.pts.assign(5, GeoPoint{1, 2, 3});
    f.grow_edge = cube.e[size_t(g)];
    f.grow_first = cube.v[size_t(c)];
    f.grow_last = cube.v[size_t(d)];
    return f;
  }
  RedFixture cube;
};

TEST_F(GblAutoStep, InfoNamesCarryTheStepWithTwoDigitsBelowTen)
{
  EXPECT_EQ(gbl_auto_InfoName("plate_STEP_10", 10, 0), "plate_STEP_10_STEP_10_lc_01_DCor");
  EXPECT_EQ(gbl_auto_InfoName("plate_STEP_3", 3, 0), "plate_STEP_3_STEP_03_lc_01_DCor");
  EXPECT_EQ(gbl_auto_InfoName("d/plate_STEP_3", 3, 1), "d/plate_STEP_3_STEP_03_lc_01_MInt");
}

TEST_F(GblAutoStep, NothingToGrowStopsTheStep)
{
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_auto_PropagateAllCrks("plate_STEP_1", 0), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("maximum extension for all cracks is 0\n"), std::string::npos) << out;
  EXPECT_NE(out.find("minimum extension for all cracks is 1e+30\n"), std::string::npos) << out;
  EXPECT_NE(out.find("No crack growth; analysis stopped"), std::string::npos) << out;
  // Without settings nothing is asked of any crack.
  gbl_auto_reset();
  RecCrack a;
  a.fronts = {front(0, 0, 1, 4, 5, 4)};
  const OdcObject crk = rec_crack_new(a);
  EXPECT_EQ(gbl_auto_PropagateAllCrks("plate_STEP_1", 0), 0);
  EXPECT_EQ(rec_selectors(crk), "");
}

TEST_F(GblAutoStep, EveryFrontOfEveryCrackGrowsOnceWithItsFactorsComputedOnce)
{
  RecCrack a, b;
  a.fronts = {front(0, 0, 1, 4, 5, 4), front(2, 2, 3, 6, 7, 6)};
  b.type = 2;
  b.fronts = {front(1, 1, 2, 5, 6, 5)};
  // A point whose K_I is 0 grows by the minimum extension; the fronts still grow.
  b.fronts[0].ki[2] = 0.0f;
  const OdcObject ca = rec_crack_new(a), cb = rec_crack_new(b);
  RecCrack shell;
  shell.type = 0;
  const OdcObject cs = rec_crack_new(shell);
  testing::internal::CaptureStdout();
  EXPECT_NE(gbl_auto_PropagateAllCrks("plate_STEP_1", 0), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("minimum extension for all cracks is 0\n"), std::string::npos) << out;
  for (OdcObject crk : {ca, cb}) {
    const std::string s = rec_selectors(crk);
    const int fronts = crk == ca ? 2 : 1;
    EXPECT_EQ(count(s, "getSifsAuto "), fronts) << s;
    EXPECT_EQ(count(s, "getExtDirAuto "), fronts) << s;
    EXPECT_EQ(count(s, "setExtFrtPtsAuto "), fronts) << s;
    EXPECT_EQ(count(s, "fileInfo "), fronts) << s;
    EXPECT_EQ(count(s, "growCrack "), fronts) << s;
    EXPECT_EQ(count(s, "saveSIFHistory "), 1) << s;
    // The factors and extensions of all fronts come before the first growth.
    EXPECT_LT(s.rfind("setExtFrtPtsAuto"), s.find("growCrack")) << s;
  }
  EXPECT_EQ(rec_selectors(cs), "typeOf ");
  // The result files are named after the step, each with its front number.
  using Info = std::vector<std::pair<std::string, int>>;
  const std::string name = "plate_STEP_1_STEP_01_lc_01_DCor";
  EXPECT_EQ(rec_crack(ca).info, (Info{{name, 0}, {name, 1}}));
  EXPECT_EQ(rec_crack(cb).info, (Info{{name, 0}}));
  // Both fronts of the first crack moved onto their new edges.
  const auto &fa = rec_crack(ca).fronts;
  EXPECT_TRUE((fa[0].edge == cube.e[4] && fa[1].edge == cube.e[6]) ||
              (fa[0].edge == cube.e[6] && fa[1].edge == cube.e[4]));
  // The extension of the step is the table's entry for step 1, scaled to the global maximum.
  for (float x : rec_crack(cb).fronts[0].ext_values)
    EXPECT_LE(x, 0.05f + 1e-6f);
}

TEST_F(GblAutoStep, AFrontThatCannotGrowFailsTheStep)
{
  RecCrack a;
  a.fronts = {front(0, 0, 1, 4, 5, 4)};
  a.answers["growCrack"] = 0;
  rec_crack_new(a);
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_auto_PropagateAllCrks("plate_STEP_1", 0), 0);
  testing::internal::GetCapturedStdout();
  // A refused extension stops the step before anything grows.
  rec_clear();
  RecCrack b;
  b.fronts = {front(2, 2, 3, 6, 7, 6), front(0, 0, 1, 4, 5, 4)};
  b.answers["getExtDirAuto"] = 0;
  const OdcObject cb = rec_crack_new(b);
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_auto_PropagateAllCrks("plate_STEP_1", 0), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(count(rec_selectors(cb), "growCrack"), 0);
}

} // namespace

namespace {

TEST(GblAutoRun, BaseNameCutsBeforeTheStepWordAndKeepsTheDirectory)
{
  const std::pair<const char *, const char *> cases[] = {
      {"plate_STEP_4", "plate"},
      {"my_part", "my_part"},
      {"a__b_STEP_2_x", "a_b"},
      {"./plate", "./plate"},
      {"../x/plate_STEP_9", "../x/plate"},
      {"d_STEP_1/plate", "d_STEP_1/plate"},
      {"STEP_3", ""},
  };
  for (const auto &[name, base] : cases)
    EXPECT_EQ(gbl_auto_BaseName(name), base) << name;
}

TEST_F(GblAutoStep, LoopRefusesWithoutSettingsOrWithNamesTooLong)
{
  gbl_auto_reset();
  EXPECT_EQ(gbl_auto_RunTUL(), 0);
  EXPECT_EQ(gbl_auto_state()->failed_stage, GblAutoStageSettings);
  // Settings, but a model name whose step files would pass the solver's limit: nothing is run.
  std::vector<float> ext{0.05f};
  std::vector<int> elems{10};
  DgbAutoProp p{};
  p.num_steps = 12;
  p.cur_step = 1;
  p.n_max_values = 1;
  p.max_ext_values = ext.data();
  p.n_elem_values = 1;
  p.num_elems = elems.data();
  ASSERT_EQ(gbl_auto_SetCrkGrowth(&p), 1);
  gbl_auto_state()->TUL_selected = 1;
  const std::string name = testing::TempDir() + std::string(70, 'x');
  gbl_set_cur_file_name(name.c_str());
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_auto_RunTUL(), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(gbl_auto_state()->failed_stage, GblAutoStageName);
  EXPECT_NE(out.find("too long for the step files"), std::string::npos) << out;
  EXPECT_FALSE(std::ifstream(std::string(gbl_get_cur_file_name()) + "_STEP_1.fys").good());
}

} // namespace

namespace {

// The faces of the cube by the crack categories of their edges, their corners and the chains
// of edges between the corners.
TEST_F(GblAutoStep, FacesAreClassedByTheirFrontAndMouthEdges)
{
  const RedFixture srg = red_build_cube(SRG_MODEL, [](const char *) {});
  Face *f = srg.f[0];
  int n = 0;
  red_g_nef(f, &n);
  std::vector<Edge *> edges(static_cast<size_t>(n));
  red_g_eflist(f, edges.data(), n);
  ASSERT_EQ(n, 4);
  struct Case {
    DCedge first, second;
    FaceClass want;
  };
  const Case cases[] = {
      {eNot, eNot, 2},           {eFrntBdry, eNot, 4}, {eOpenBdry, eNot, 0},
      {eFrntBdry, eOpenBdry, 4}, {eSurf, eNot, 2},
  };
  for (const Case &c : cases) {
    sas_SetDCedge(edges[0], c.first);
    sas_SetDCedge(edges[1], c.second);
    FaceClass got = -1;
    EXPECT_EQ(gbl_auto_ClassifyFace(f, &got), 1);
    EXPECT_EQ(got, c.want) << c.first << " " << c.second;
  }
  sas_SetDCedge(edges[0], eNot);
  sas_SetDCedge(edges[1], eNot);
  Face *order[] = {srg.f[0], srg.f[1], srg.f[2], srg.f[3]};
  FaceClass classes[] = {2, 0, 4, 5};
  ASSERT_EQ(gbl_auto_OrderFaceByClass(order, classes, 4), 1);
  EXPECT_EQ(std::vector<FaceClass>(classes, classes + 4), (std::vector<FaceClass>{4, 5, 2, 0}));
  EXPECT_EQ(order[0], srg.f[2]);
  EXPECT_EQ(order[3], srg.f[1]);

  // A four-sided face: its vertices are its corners, one edge between each two of them.
  Vertex *corners[4] = {};
  int nc = 0;
  ASSERT_EQ(gbl_auto_GetCornerVerts(f, corners, &nc), 1);
  ASSERT_EQ(nc, 4);
  std::vector<std::vector<Edge *>> store(4, std::vector<Edge *>(4));
  EdgeSegment segs[4];
  for (int k = 0; k < 4; k++)
    segs[k] = EdgeSegment{0, store[size_t(k)].data()};
  ASSERT_EQ(gbl_auto_EdgeSegments(corners, 4, edges.data(), 4, segs), 1);
  std::vector<Edge *> walked;
  for (const EdgeSegment &s : segs) {
    EXPECT_EQ(s.num_edges, 1);
    walked.push_back(s.edges[0]);
  }
  std::sort(walked.begin(), walked.end());
  std::sort(edges.begin(), edges.end());
  EXPECT_EQ(walked, edges);
}

} // namespace

namespace {

Sas_arg
arg(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

int
conditions(Face *f)
{
  return int(reinterpret_cast<intptr_t>(sas_geo_face(GET_NUMBC, arg(f->a_ptr), 0, 0, 0)));
}

int
condition(Face *f, int i)
{
  return int(reinterpret_cast<intptr_t>(sas_geo_face(GET_BC, arg(f->a_ptr), i, 0, 0)));
}

// After growth every main-side face of a crack carries the first condition of the first of its
// faces that has one: once, and only on that crack's faces.
TEST_F(GblAutoStep, CrackFacesTakeTheFirstConditionOfTheirCrack)
{
  RecCrack solid, bare, shell;
  shell.type = 0;
  const OdcObject a = rec_crack_new(solid), b = rec_crack_new(bare), s = rec_crack_new(shell);
  auto own = [](Face *f, OdcObject crk, DSentity side) {
    sas_SetCrkGeoFace(f, crk);
    sas_SetDCface(f, fSurf);
    sas_SetDSface(f, side);
  };
  red_setmodel(GEO_MODEL);
  Face **f = cube.f.data();
  // Crack a: faces 0 to 2 on the main side, face 3 on its other side.
  for (int i = 0; i < 3; i++)
    own(f[i], a, sMain);
  own(f[3], a, sOther);
  // One face of a carries conditions 7 and 9, another already holds 7.
  for (int bc : {7, 9})
    ASSERT_NE(sas_geo_face(ADD_BC, arg(f[1]->a_ptr), bc, 0, 0), nullptr);
  ASSERT_NE(sas_geo_face(ADD_BC, arg(f[2]->a_ptr), 7, 0, 0), nullptr);
  // Crack b has no condition on its face; the shell crack's face is not a solid crack's.
  own(f[4], b, sMain);
  own(f[5], s, sMain);
  ASSERT_NE(sas_geo_face(ADD_BC, arg(f[5]->a_ptr), 3, 0, 0), nullptr);

  EXPECT_EQ(gbl_auto_ApplyBCs(), 1);
  struct Want {
    int face;
    std::vector<int> bcs;
  };
  const Want want[] = {{0, {7}}, {1, {7, 9}}, {2, {7}}, {3, {}}, {4, {}}, {5, {3}}};
  for (const Want &w : want) {
    std::vector<int> got;
    for (int i = 0; i < conditions(f[w.face]); i++)
      got.push_back(condition(f[w.face], i));
    EXPECT_EQ(got, w.bcs) << "face " << w.face;
  }
  // A second pass after the next step adds nothing.
  EXPECT_EQ(gbl_auto_ApplyBCs(), 1);
  EXPECT_EQ(conditions(f[0]), 1);
  EXPECT_EQ(conditions(f[2]), 1);
}

} // namespace
