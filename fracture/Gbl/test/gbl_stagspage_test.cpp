// The STAGS page's commands on the shell plate with real shell cracks: the coupler selections,
// the coupler model and its names, the node-list file against a golden file, the solution read
// from a response file and the crack-closure factors at a picked tip.

#include "Gbl/gbl_stagspage.h"

#include "CrkObj/crk_shell.h"
#include "CrkObj/test/crk_penny_model.h"
#include "CrkObj/test/crk_shell_fixture.h"

#include "Ait/ait.h"
#include "Ait/test/ait_stags_files.h"
#include "Gas/gas_gp.h"
#include "Gas/gas_mp.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/gbl_vldrio.h"
#include "Host/host_dialogs.h"
#include "Host/host_stags_dialog.h"
#include "Red/red_subdiv.h"
#include "Sas/sas_defs.h"
#include "Utl/utl_echo.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using ait_stags_test::exists;
using ait_stags_test::slurp;
using crk_shell_test::CrkShell;
using crk_test::ptr;
using crk_test::send;
using namespace red_hedit_test;

class GblStagsPage : public CrkShell {
protected:
  void SetUp() override
  {
    CrkShell::SetUp();
    char tmpl[] = "/tmp/gbl_stags_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    ASSERT_NE(getcwd(home_, sizeof home_), nullptr);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    saved_name_ = gbl_get_cur_file_name();
    gbl_stags_selections_clear();
    host_run_stags_preset(nullptr);
    host_run_stags_accepts(1);
    host_prompt_preset(nullptr);
    host_selector_preset(nullptr);
  }
  void TearDown() override
  {
    host_run_stags_accepts(1);
    host_prompt_preset(nullptr);
    host_selector_preset(nullptr);
    gbl_stags_selections_clear();
    gbl_set_cur_file_name(saved_name_.c_str());
    EXPECT_EQ(chdir(home_), 0);
    for (const std::string &f : files_)
      std::remove((dir_ + "/" + f).c_str());
    rmdir(dir_.c_str());
    CrkShell::TearDown();
  }
  // A scratch file of the test's directory, removed at the end.
  std::string scratch(const std::string &name)
  {
    files_.push_back(name);
    return name;
  }
  static std::string coupler_stem()
  {
    const auto *p =
        reinterpret_cast<AnalysisPart *>(OdcSendMsg(AitAO(), "&fs_model[80]", 0, 0, 0, 0, 0, 0));
    return p ? p->fs_model : "";
  }
  // A plate of 4 with the two-tip crack (1, 2) - (3, 2), one layer of thickness kT of a material
  // of modulus kE, and analysis tables of the analysis type with response storage.
  OdcObject cracked(int anal_type)
  {
    plate(4);
    const OdcObject a = two_tip();
    int gp = 0;
    gas_NewGPs("plate_gp", 1, &gp);
    gasLP lp{};
    EXPECT_TRUE(gas_GetGPs(gp, 0, &lp));
    lp.thickness = kT;
    EXPECT_TRUE(gas_SetGPs(gp, 0, &lp));
    gasMatProps mat{};
    EXPECT_TRUE(gas_GetMPs(lp.mp_num, &mat));
    if (mat.mp_handle) {
      mat.mp_handle->E11 = kE;
      mat.mp_handle->v12 = 0.3f;
    }
    for (Face *f : faces_of(GEO))
      sas_geo_face(SET_GPNUM, reinterpret_cast<Sas_arg>(f->a_ptr), gp, 0, 0);
    gbl_vldrcurr(SET_SHELL_TOPOLOGY, 0, 0);
    AitSetGblAnalParams(0, anal_type);
    gbl_vldrcurr(CLR_AIT_VALID, 0, 0);
    EXPECT_EQ(AitInitialize(aitSET), 1);
    return a;
  }
  static constexpr float kE = 200.0f, kT = 0.1f;
  std::string dir_, saved_name_;
  char home_[4096] = {};
  std::vector<std::string> files_;
};

struct Groups {
  std::vector<Vertex *> vts;
  std::vector<Face *> faces;
};

// The groups of the selection record, in the order of the five commands.
std::vector<Groups>
groups_of(const STAGSInpData &d)
{
  auto vts = [](const VtData *v, int n) {
    std::vector<Vertex *> out;
    for (int i = 0; i < n; i++) {
      EXPECT_EQ(v[i].v_type, static_cast<Hchy_level>(0));
      out.push_back(v[i].vt);
    }
    return out;
  };
  auto faces = [](const FaceData *f, int n) {
    std::vector<Face *> out;
    for (int i = 0; i < n; i++) {
      EXPECT_EQ(f[i].f_type, static_cast<Hchy_level>(0));
      out.push_back(f[i].face);
    }
    return out;
  };
  return {{vts(d.vt_free_data, d.num_free_vts), faces(d.free_face_data, d.num_free_faces)},
          {vts(d.vt_master_data, d.num_master_vts), faces(d.slave_face_data, d.num_slave_faces)},
          {vts(d.vt_crack_data, d.num_crack_vts), faces(d.face_crack_data, d.num_faces_oneside)},
          {vts(d.vt_scrk_data, d.num_scrk_vts), {}},
          {vts(d.vt_close_data, d.num_close_vts), {}}};
}

std::vector<int>
flags_of(const STAGSInpData &d)
{
  return {d.free, d.master_slave, d.crack, d.symcrack, d.close};
}

// Each command fills its own group in pick order, levels dropped; running one again replaces
// that group alone, and the flag of a group stays on.
TEST_F(GblStagsPage, SelectionRunTwiceReplacesOnlyItsOwnGroup)
{
  plate(2);
  red_setmodel(MSH_MODEL);
  const std::vector<Vertex *> v = verts_of(MSH);
  const std::vector<Face *> f = faces_of(MSH);
  red_setmodel(GEO_MODEL);
  ASSERT_GE(v.size(), 6u);
  ASSERT_GE(f.size(), 3u);
  auto vts_of = [](std::vector<VtData> &store, std::vector<Vertex *> picked) {
    store.clear();
    for (Vertex *x : picked)
      store.push_back(VtData{x, MSH});
    return gblVtCollection{static_cast<int>(store.size()), store.data()};
  };
  auto faces_of_ = [](std::vector<FaceData> &store, std::vector<Face *> picked) {
    store.clear();
    for (Face *x : picked)
      store.push_back(FaceData{x, MSH});
    return gblFaceCollection{static_cast<int>(store.size()), store.data()};
  };
  using Run = int (*)(gblVtCollection *, gblFaceCollection *);
  const Run with_faces[] = {gbl_free_bef_estsh_STAGS, gbl_master_bef_estsh_STAGS,
                            gbl_crack_bef_estsh_STAGS};
  using RunV = int (*)(gblVtCollection *);
  const RunV vts_only[] = {gbl_scrk_bef_estsh_STAGS, gbl_closecrk_bef_estsh_STAGS};
  EXPECT_EQ(flags_of(*gbl_stags_selections()), (std::vector<int>{0, 0, 0, 0, 0}));
  // Group g gets vertices g and g + 1 (reversed for odd g) and, where it has faces, face g.
  std::vector<Groups> want(5);
  for (size_t g = 0; g < 5; g++) {
    std::vector<VtData> vs;
    std::vector<FaceData> fs;
    want[g].vts =
        g % 2 ? std::vector<Vertex *>{v[g + 1], v[g]} : std::vector<Vertex *>{v[g], v[g + 1]};
    gblVtCollection vc = vts_of(vs, want[g].vts);
    if (g < 3) {
      want[g].faces = {f[g]};
      gblFaceCollection fc = faces_of_(fs, want[g].faces);
      EXPECT_EQ(with_faces[g](&vc, &fc), 1);
    } else {
      EXPECT_EQ(vts_only[g - 3](&vc), 1);
    }
  }
  EXPECT_EQ(flags_of(*gbl_stags_selections()), (std::vector<int>{1, 1, 1, 1, 1}));
  auto same = [](const std::vector<Groups> &a, const std::vector<Groups> &b) {
    for (size_t g = 0; g < 5; g++) {
      EXPECT_EQ(a[g].vts, b[g].vts) << g;
      EXPECT_EQ(a[g].faces, b[g].faces) << g;
    }
  };
  same(groups_of(*gbl_stags_selections()), want);
  // Again: the first group with other picks, then the fourth with none.
  {
    std::vector<VtData> vs;
    std::vector<FaceData> fs;
    want[0] = {{v[5]}, {f[2], f[1]}};
    gblVtCollection vc = vts_of(vs, want[0].vts);
    gblFaceCollection fc = faces_of_(fs, want[0].faces);
    EXPECT_EQ(gbl_free_bef_estsh_STAGS(&vc, &fc), 1);
    // The collector's arrays are its own: the record keeps copies.
    vs.assign(vs.size(), VtData{nullptr, MSH});
    fs.assign(fs.size(), FaceData{nullptr, MSH});
  }
  gblVtCollection none{0, nullptr};
  EXPECT_EQ(gbl_scrk_bef_estsh_STAGS(&none), 1);
  want[3] = {};
  same(groups_of(*gbl_stags_selections()), want);
  EXPECT_EQ(flags_of(*gbl_stags_selections()), (std::vector<int>{1, 1, 1, 1, 1}));
}

TEST(GblStagsName, CouplerStemIsTheModelNameCutAtTheFirstDotOfItsLeaf)
{
  const struct {
    const char *model, *stem;
  } cases[] = {{"plate.v2", "plate"},        {"plate", "plate"},
               {"part.b3.c", "part"},        {"runs.1/plate.v2", "runs.1/plate"},
               {"/tmp/a.b/c", "/tmp/a.b/c"}, {"", ""}};
  for (const auto &c : cases)
    EXPECT_EQ(gbl_stags_coupler_name(c.model), c.stem) << c.model;
  EXPECT_EQ(gbl_stags_coupler_name(nullptr), "");
}

// The coupler files are named after the model without its extension; the current model name,
// which later default file names come from, is kept. A cancelled run dialog writes nothing.
TEST_F(GblStagsPage, CouplerModelOfPlateV2IsWrittenUnderPlate)
{
  plate(2);
  gbl_vldrcurr(SET_SHELL_TOPOLOGY, 0, 0);
  gbl_set_cur_file_name("plate.v2");
  for (const char *f :
       {"plate.new.cplr", "plate.pts", "plate.rqst.cplr", "plate.cplr.fys", "plate.cplr.fys.bck"})
    scratch(f);

  const OdcObject before = AitAO();
  host_run_stags_accepts(0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_establish_STAGS(), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to write the stags-coupler model.\n");
  EXPECT_EQ(AitAO(), before) << "no analysis object made";
  EXPECT_FALSE(exists("plate.new.cplr"));
  EXPECT_FALSE(exists("plate.pts"));

  host_run_stags_accepts(1);
  testing::internal::CaptureStdout();
  const int made = gbl_establish_STAGS();
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(made, 1) << out;
  EXPECT_NE(AitAO(), before);
  EXPECT_EQ(coupler_stem(), "plate");
  EXPECT_STREQ(gbl_get_cur_file_name(), "plate.v2");
  EXPECT_TRUE(exists("plate.new.cplr"));
  EXPECT_TRUE(exists("plate.rqst.cplr"));
  const std::vector<std::string> pts = ait_stags_test::lines_of(slurp("plate.pts"));
  ASSERT_GE(pts.size(), 3u);
  EXPECT_EQ(pts[0], "plate");
  EXPECT_EQ(pts[1], "plate");
  EXPECT_FALSE(exists("plate.v2.new.cplr"));
  EXPECT_EQ(host_run_stags_calls(), 2);
}

// Selected entities that have left the mesh since they were picked are not handed to the coupler
// writer, which would read them: they are left out, and the user is told.
TEST_F(GblStagsPage, EntitiesNoLongerInTheMeshAreLeftOut)
{
  plate(2);
  gbl_vldrcurr(SET_SHELL_TOPOLOGY, 0, 0);
  gbl_set_cur_file_name("plate");
  for (const char *f :
       {"plate.new.cplr", "plate.pts", "plate.rqst.cplr", "plate.cplr.fys", "plate.cplr.fys.bck"})
    scratch(f);
  red_setmodel(MSH_MODEL);
  Vertex *kept = verts_of(MSH)[0];
  red_setmodel(GEO_MODEL);
  // A geometry vertex is no mesh vertex.
  VtData picked[2] = {{kept, MSH}, {vertex(0, 0), MSH}};
  gblVtCollection vc{2, picked};
  ASSERT_EQ(gbl_closecrk_bef_estsh_STAGS(&vc), 1);
  testing::internal::CaptureStdout();
  const int made = gbl_establish_STAGS();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(made, 1) << out;
  EXPECT_NE(out.find("1 selected vertices and faces are no longer in the mesh and are left out."),
            std::string::npos)
      << out;
  const STAGSInpData *d = gbl_stags_selections();
  ASSERT_EQ(d->num_close_vts, 1);
  EXPECT_EQ(d->vt_close_data[0].vt, kept);
  EXPECT_EQ(d->close, 1);
}

// The node list of a flat shell with one crack from the free edge at (0, 1) to the tip (1, 1),
// each edge in two and every face in triangles: the tip has flag 0 and no more lines, the
// vertices inside the crack edge and on the free edge flag 1 with their normal, side and
// tangent lines.
TEST_F(GblStagsPage, PointsFileOfAFlatShellWithOneCrack)
{
  plate(2);
  crack({0, 1, 1, 1}, {quad(0, 0)});
  float ratio = 1.0f;
  red_sdv_all(2, &ratio, 1);
  for (int j = 0; j < 2; j++)
    for (int i = 0; i < 2; i++)
      ASSERT_TRUE(crk_mesh_plane_face(quad(i, j), GeoPoint{i + 0.5f, j + 0.5f, 0}));
  check_all("meshed");
  gbl_vldrcurr(SET_SHELL_TOPOLOGY, 0, 0);
  AitSetGblAnalParams(0, 2);
  gbl_vldrcurr(CLR_AIT_VALID, 0, 0);
  gbl_set_cur_file_name("plate");
  const std::string file = scratch("plate.pts");

  EXPECT_EQ(gbl_write_nodes(), 0) << "no file chosen";
  EXPECT_FALSE(exists(file));
  host_prompt_preset(file.c_str());
  ASSERT_EQ(gbl_write_nodes(), 1);
  const std::string text = slurp(file);
  const std::string golden = slurp(std::string(GBL_STAGS_GOLDEN_DIR) + "/gbl_stags_plate.pts");
  EXPECT_EQ(text, golden) << text;
}

// The solution read through the current STAGS object from a response file of displacements and
// tip factors: the displacements land in the node rows, the factors at their tips.
TEST_F(GblStagsPage, SolutionFromAResponseFile)
{
  const OdcObject a = cracked(2);
  const std::string name =
      static_cast<const char *>(OdcArgToPtr(OdcSendMsg(a, "nameOf", 0, 0, 0, 0, 0, 0)));
  ASSERT_NE(OdcSendFactoryMsg(AnalSTAGSClass, "new", OdcPtrToArg("plate"), 0, 0, 0, 0), 0u);
  ASSERT_EQ(AitSTAGInitialize(aitGET), 1);
  int nn = 0;
  AitGetNumNodes(&nn);
  AitSTAGDone();
  ASSERT_GT(nn, 0);
  OdcSendMsg(AitAO(), "setFsTag", 77, 0, 0, 0, 0, 0);
  std::string text = "77\nDspBEGIN lc1 " + std::to_string(nn) + "\n";
  for (int i = 1; i <= nn; i++) {
    text += std::to_string(i);
    for (int c = 1; c <= 6; c++)
      (text += ' ') += std::to_string(10 * i + c);
    text += "\n";
  }
  text += "SifBEGIN lc1 1\n" + name + " 2\n 1 1.5 -2 0.25 4\n 0 5 6 7 8\ncpEND\n";
  FILE *fp = std::fopen(scratch("plate.rsp.lc1.cplr").c_str(), "w");
  ASSERT_NE(fp, nullptr);
  std::fputs(text.c_str(), fp);
  std::fclose(fp);

  host_selector_preset("cancel");
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_map_STAGS(), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find(
                "Failed to map solution of STAGS analysis model into VELDRIX.\n"),
            std::string::npos);

  host_selector_preset("plate.rsp.lc1");
  testing::internal::CaptureStdout();
  const int read = gbl_map_STAGS();
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(read, 1) << out;
  int type = -1;
  gbl_vldrcurr(GET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
  EXPECT_EQ(type, 2);
  for (int i = 1; i <= nn; i++) {
    float *row = nullptr;
    int *codes = nullptr;
    ASSERT_EQ(AitGetNodeResponse(i, &row, &codes), 1);
    for (int c = 0; c < 6; c++)
      EXPECT_EQ(row[c], 10.0f * i + c + 1) << i << " " << c;
  }
  const float want[2][4] = {{5, 6, 7, 8}, {1.5f, -2, 0.25f, 4}};
  for (int end = 0; end < 2; end++) {
    float got[4] = {};
    ASSERT_EQ(send(a, "getSif", end, ptr(got)), 1);
    for (int i = 0; i < 4; i++)
      EXPECT_EQ(got[i], want[end][i]) << end << " " << i;
  }
}

// The crack-closure factors at a picked tip: an opening force and gap across the pair behind
// the tip give K_I of magnitude sqrt(G E) with G = F gap / (2 da t), stored with the crack; a
// vertex that is no tip is refused.
TEST_F(GblStagsPage, CrackClosureAtAPickedTip)
{
  const OdcObject a = cracked(3);
  ShellCrkPart *p = ShellCrkData(a);
  Vertex *tip = ChildVt(MSH, p->end_vt[1]);
  ASSERT_NE(tip, nullptr);
  FillPtLST(a, tip);
  const CrkPt *t = CSdataPtr(p, 1, 1), *pair = CSdataPtr(p, 1, 2);
  ASSERT_TRUE(t && pair && pair->main_nd != pair->mate_nd);
  int nn = 0;
  AitGetNumNodes(&nn);
  const int slots[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  const float zero[12] = {};
  for (int k = 1; k <= nn; k++)
    ASSERT_EQ(AitDefineNodeResponse(k, 12, slots, zero), 1);
  const float F = 3.0f, gap = 0.004f;
  float tip_row[12] = {}, main_row[12] = {}, mate_row[12] = {};
  tip_row[7] = F;
  main_row[1] = -0.5f * gap;
  mate_row[1] = 0.5f * gap;
  ASSERT_EQ(AitDefineNodeResponse(t->main_nd, 12, slots, tip_row), 1);
  ASSERT_EQ(AitDefineNodeResponse(pair->main_nd, 12, slots, main_row), 1);
  ASSERT_EQ(AitDefineNodeResponse(pair->mate_nd, 12, slots, mate_row), 1);

  red_setmodel(MSH_MODEL);
  Vertex *inner = nullptr;
  for (Vertex *v : verts_of(MSH))
    if (xyz(v).x == 0 && xyz(v).y == 0)
      inner = v;
  red_setmodel(GEO_MODEL);
  ASSERT_NE(inner, nullptr);
  const int saved_print = print_echo;
  print_echo = 1;
  VtxPnt off{inner, MSH, 0, 0, 0};
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_shellcrk(&off), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "The vertex chosen is not a crack tip.\n");

  VtxPnt picked{tip, MSH, 3, 2, 0};
  testing::internal::CaptureStdout();
  const int done = gbl_shellcrk(&picked);
  const std::string out = testing::internal::GetCapturedStdout();
  print_echo = saved_print;
  ASSERT_EQ(done, 1) << out;
  float K[4] = {};
  ASSERT_EQ(send(a, "getSif", 1, ptr(K)), 1);
  const float G = F * gap / (2.0f * 1.0f * kT);
  EXPECT_NEAR(std::fabs(K[0]), std::sqrt(G * kE), 1e-4f);
  EXPECT_EQ(K[1], 0.0f);
}

} // namespace
