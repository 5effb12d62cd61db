// The records shell cracks write into the STAGS coupler model, and the coupler files of plates
// with shell cracks against golden files.

#include "CrkObj/crk_shell.h"
#include "CrkObj/test/crk_penny_model.h"
#include "CrkObj/test/crk_shell_fixture.h"

#include "Ait/ait.h"
#include "Ait/test/ait_stags_files.h"
#include "Dgb/dgb_stags_rec.h"
#include "Gas/gas_gp.h"
#include "Gbl/gbl_stags.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Host/host_stags_dialog.h"
#include "Red/red_chk.h"
#include "Red/red_subdiv.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using ait_stags_test::default_run;
using ait_stags_test::exists;
using ait_stags_test::lines_of;
using ait_stags_test::masked;
using ait_stags_test::open_fds;
using ait_stags_test::slurp;
using ait_stags_test::with;
using crk_shell_test::CrkShell;
using crk_test::ptr;
using crk_test::send;
using namespace red_hedit_test;

class CrkShellStags : public CrkShell {
protected:
  void SetUp() override
  {
    CrkShell::SetUp();
    char tmpl[] = "/tmp/crk_stags_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    ASSERT_NE(getcwd(home_, sizeof home_), nullptr);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
  }
  void TearDown() override
  {
    EXPECT_EQ(chdir(home_), 0);
    const std::string rm[] = {"new.cplr", "pts", "cplr.fys", "cplr.fys.bck", "rqst.cplr"};
    for (const std::string &ext : rm)
      std::remove((dir_ + "/plate." + ext).c_str());
    rmdir(dir_.c_str());
    CrkShell::TearDown();
  }
  /// The tables and the element maps of a STAGS object named "plate".
  static OdcObject tables()
  {
    gbl_vldrcurr(SET_SHELL_TOPOLOGY, 0, 0);
    const OdcObject ao = OdcSendFactoryMsg(AnalSTAGSClass, "new", OdcPtrToArg("plate"), 0, 0, 0, 0);
    EXPECT_EQ(AitSTAGInitialize(aitGET), 1);
    return ao;
  }
  /// The node pairs of the crack's walk from end 0 as the point list holds them.
  static std::vector<CrkPt> pairs(OdcObject c)
  {
    ShellCrkPart *p = ShellCrkData(c);
    red_setmodel(GEO_MODEL);
    Vertex *start = ChildVt(MSH, p->end_vt[0]);
    FillPtLST(c, start);
    std::vector<CrkPt> out;
    for (int k = 1; k <= lstSIZE(p->ptLST); k++) {
      lstPtr d = nullptr;
      lstRETRIEVE(p->ptLST, lstNUM(p->ptLST, k), &d);
      out.push_back(*reinterpret_cast<CrkPt *>(d));
    }
    red_setmodel(GEO_MODEL);
    return out;
  }
  static std::string g6(int open, int main, int mate)
  {
    char b[96];
    std::snprintf(b, sizeof b, "%d 1 %d %d 1 0 1 %d %d 1 0 $(G-6) ", open, mate, mate, main, main);
    return b;
  }
  std::string dir_;
  char home_[4096] = {};
};

TEST_F(CrkShellStags, CrackRecordsOfBothKindsOfCrack)
{
  struct Case {
    const char *name;
    bool from_edge;
    int ctoa;
    int n;          ///< node pairs
    int close_pair; ///< position of the pair in the closed list, or -1
  };
  const Case cases[] = {{"two tips", false, 0, 1, -1},
                        {"two tips, CTOA on, pair closed", false, 1, 1, 0},
                        {"free edge to tip", true, 0, 2, -1}};
  for (const Case &cs : cases) {
    SCOPED_TRACE(cs.name);
    plate(4);
    const OdcObject c = cs.from_edge ? from_edge() : two_tip();
    tables();
    const std::vector<CrkPt> pts = pairs(c);
    ASSERT_EQ(pts.size(), 3u);
    DgbRunSTAGS run = default_run();
    run.CTOA_criterion = cs.ctoa;
    run.ctoa_angle = 5.5f;
    run.ctoa_distance = 0.25f;
    STAGSInpData sel{};
    std::vector<VtData> closed;
    red_setmodel(MSH_MODEL);
    if (cs.close_pair >= 0) {
      for (Vertex *v : verts_of(MSH))
        if (sas_GetMateVt(v) && xyz(v).x == 2.0f && xyz(v).y == 2.0f)
          closed.push_back(VtData{v, MSH});
      ASSERT_FALSE(closed.empty());
      closed.resize(1);
      sel.close = 1;
      sel.num_close_vts = 1;
      sel.vt_close_data = closed.data();
    }
    int layer = 1;
    const std::string text = with([&](FILE *fp) {
      OdcSendMsg(c, "writeSTAGSDesc", ptr(fp), 7, ptr(&run), ptr(&sel), ptr(&layer), 0);
    });
    std::vector<std::string> want;
    char g5[96];
    if (cs.ctoa)
      std::snprintf(g5, sizeof g5, "7 %d 0 1 5.500000 0.250000 $(G-5) ", cs.n);
    else
      std::snprintf(g5, sizeof g5, "7 %d 0 0 6.0 0 $(G-5) ", cs.n);
    want.push_back(g5);
    for (const CrkPt &pt : pts)
      if (pt.main_nd != pt.mate_nd)
        want.push_back(g6(cs.close_pair >= 0 ? 0 : 1, pt.main_nd, pt.mate_nd));
    EXPECT_EQ(lines_of(text), want);

    // The coupler block: name, side, count, ends, properties, then the points twice.
    const std::vector<std::string> blk =
        lines_of(with([&](FILE *fp) { send(c, "writeCplrDesc", ptr(fp)); }));
    ASSERT_GT(blk.size(), 6u + 9u);
    EXPECT_EQ(blk[0], reinterpret_cast<const char *>(OdcSendMsg(c, "nameOf", 0, 0, 0, 0, 0, 0)));
    EXPECT_EQ(blk[2], "3");
    EXPECT_EQ(blk[3], cs.from_edge ? "-1" : "0");
    EXPECT_EQ(blk[4], "0");
    for (size_t k = 0; k < pts.size(); k++)
      EXPECT_EQ(blk[6 + 3 * k],
                std::to_string(pts[k].main_nd) + " " + std::to_string(pts[k].mate_nd));
    EXPECT_EQ(blk[6 + 9], std::to_string(pts[0].main_nd));
    AitSTAGDone();
  }
}

// The elements along a side walk: the sectors of the main side at the tips, and about the
// pair's node of the side asked for; each STAGS number once, added to what the list holds.
TEST_F(CrkShellStags, ElementsOnTheCrackFollowTheSideOfTheWalk)
{
  plate(4);
  const OdcObject c = two_tip();
  tables();
  // The centre of each element by its STAGS number.
  std::map<int, GeoPoint> centre;
  int ne = 0;
  AitGetNumElements(&ne);
  for (aitElem e = 1; e <= ne; e++) {
    int s = 0, count = 0, nodes[20] = {};
    OdcSendMsg(AitAO(), "mapStagElNum", e, ptr(&s), 0, 0, 0, 0);
    ASSERT_EQ(AitGetConnectivity(e, &count, nodes), 1);
    GeoPoint m{0, 0, 0};
    for (int k = 0; k < count; k++) {
      Ait3DVect p{};
      AitGetCoord(nodes[k], &p);
      m.x += p.x / count;
      m.y += p.y / count;
    }
    centre[s] = m;
  }
  red_setmodel(MSH_MODEL);
  std::vector<BdryEntry> w;
  FillBdryLST(ChildVt(MSH, ShellCrkData(c)->end_vt[0]), &w);
  ASSERT_EQ(w.size(), 3u);
  const DSentity walked = sas_GetDSedge(w[0].e) == sOther ? sOther : sMain;
  const DSentity other = walked == sMain ? sOther : sMain;
  // The centres of the listed elements, as strings of "x,y" sorted.
  auto centres = [&](const std::vector<int> &list) {
    std::vector<std::string> out;
    for (int s : list) {
      EXPECT_EQ(centre.count(s), 1u) << s;
      out.push_back(std::to_string(centre[s].x).substr(0, 3) + "," +
                    std::to_string(centre[s].y).substr(0, 3));
    }
    std::sort(out.begin(), out.end());
    return out;
  };
  std::vector<int> list;
  int count = -1;
  ASSERT_EQ(GetNumElemsOnCrack(w, walked, &list, &count), 1);
  EXPECT_EQ(count, static_cast<int>(list.size()));
  const std::vector<std::string> main_side = centres(list);
  std::vector<int> swapped = {list.front()};
  ASSERT_EQ(GetNumElemsOnCrack(w, other, &swapped, &count), 1);
  EXPECT_EQ(count, static_cast<int>(swapped.size()));
  EXPECT_EQ(swapped.front(), list.front());
  const std::vector<std::string> other_side = centres(swapped);
  // The sectors of both tips and the pair's elements lie on the walked side, above the crack.
  EXPECT_EQ(main_side, (std::vector<std::string>{"0.5,2.5", "1.5,2.5", "2.5,2.5", "3.5,2.5"}));
  // From the other side the pair brings the elements below it; the tips keep their sectors.
  EXPECT_EQ(other_side, (std::vector<std::string>{"0.5,2.5", "1.5,1.5", "1.5,2.5", "2.5,1.5",
                                                  "2.5,2.5", "3.5,2.5"}));
  EXPECT_EQ(GetNumElemsOnCrack(w, walked, nullptr, &count), 0);
  AitSTAGDone();
}

TEST_F(CrkShellStags, PartitionsTieTheOtherLayersOfAThreeLayerShell)
{
  plate(4);
  int gp = -1;
  gas_NewGPs("three", 3, &gp);
  for (int l = 0; l < 3; l++) {
    gasLP lp{};
    ASSERT_EQ(gas_GetGPs(gp, l, &lp), gasTrue);
    lp.offset = 0.5f * l;
    lp.conn_low_layer = l > 0 ? 1 : 0;
    ASSERT_EQ(gas_SetGPs(gp, l, &lp), gasTrue);
  }
  for (Face *f : faces_of(GEO))
    sas_geo_face(SET_GPNUM, reinterpret_cast<Sas_arg>(f->a_ptr), gp, 0, 0);
  const OdcObject c = two_tip();
  tables();
  const std::vector<CrkPt> pts = pairs(c);
  ASSERT_EQ(pts.size(), 3u);
  const CrkPt &pair = pts[1];
  ASSERT_EQ(AitGetNumNodesAboutNd(pair.main_nd), 3);
  int layer = 2, count = -5;
  const std::string part =
      with([&](FILE *fp) { send(c, "writeSTAGSPartDesc", ptr(fp), ptr(&layer)); });
  char l1[80], l3[80];
  std::snprintf(l1, sizeof l1, "1, %4d, 0, 0, 1, %4d, 0, 0 $ (G-2)", pair.mate_nd, pair.main_nd);
  std::snprintf(l3, sizeof l3, "1, %4d, 0, 0, 1, %4d, 0, 0 $ (G-2)", pair.mate_nd + 2,
                pair.main_nd + 2);
  EXPECT_EQ(lines_of(part), (std::vector<std::string>{l1, l3}));
  EXPECT_EQ(send(c, "getNumSTAGSPartDesc", ptr(nullptr), ptr(&count)), 1);
  EXPECT_EQ(count, 2);
  DgbRunSTAGS run = default_run();
  STAGSInpData sel{};
  const std::vector<std::string> desc = lines_of(with([&](FILE *fp) {
    OdcSendMsg(c, "writeSTAGSDesc", ptr(fp), 1, ptr(&run), ptr(&sel), ptr(&layer), 0);
  }));
  ASSERT_EQ(desc.size(), 2u);
  EXPECT_EQ(desc[1], g6(1, pair.main_nd + 1, pair.mate_nd + 1));
  AitSTAGDone();
}

// The coupler files of a plate with one two-tip crack, against the golden files (tag masked).
TEST_F(CrkShellStags, CouplerFilesOfACrackedPlate)
{
  struct Case {
    const char *golden;
    int solution;
  };
  for (const Case cs : {Case{"stags_linear", 0}, Case{"stags_nonlinear", 2}}) {
    SCOPED_TRACE(cs.golden);
    plate(4);
    two_tip();
    const OdcObject ao = tables();
    AitSTAGDone();
    DgbRunSTAGS run = default_run();
    run.solution = cs.solution;
    STAGSInpData sel{};
    const int fds = open_fds();
    testing::internal::CaptureStdout();
    const int r =
        static_cast<int>(OdcSendMsg(ao, "defineCplrModel", ptr(&run), ptr(&sel), 0, 0, 0, 0));
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(r, 1) << out;
    EXPECT_EQ(open_fds(), fds);
    const std::string gold = std::string(CRK_GOLDEN_DIR) + "/" + cs.golden;
    const std::string got = masked(slurp("plate.new.cplr")) + "----\n" + slurp("plate.pts") +
                            "----\n" + slurp("plate.rqst.cplr");
    if (std::getenv("FR_WRITE_GOLDEN")) {
      FILE *g = std::fopen((gold + ".cplr").c_str(), "w");
      std::fputs(got.c_str(), g);
      std::fclose(g);
    }
    EXPECT_EQ(got, slurp(gold + ".cplr"));
    EXPECT_TRUE(exists("plate.cplr.fys"));
    red_setmodel(GEO_MODEL);
  }
}

// The node list of the points file: one record per mesh vertex; a vertex on a crack that is
// no tip adds its shell normal, the side of its first element and the crack's tangent.
TEST_F(CrkShellStags, PointsFileFlagsCrackVerticesButNotTips)
{
  struct Rec {
    int flag;
    std::vector<std::string> extra;
  };
  // The records by the vertex coordinates "x,y", each holding the lines after its own.
  auto records = [](const std::vector<std::string> &l) {
    std::multimap<std::string, Rec> out;
    EXPECT_GE(l.size(), 1u);
    for (size_t k = 1; k < l.size();) {
      int nd = 0, flag = -1;
      float x = 0, y = 0, z = 0;
      EXPECT_EQ(std::sscanf(l[k].c_str(), "%d\t%d\t%f\t%f\t%f", &nd, &flag, &x, &y, &z), 5) << l[k];
      char key[32];
      std::snprintf(key, sizeof key, "%g,%g", x, y);
      Rec r{flag, {}};
      if (flag == 1 && k + 2 < l.size())
        r.extra = {l[k + 1], l[k + 2]};
      out.emplace(key, r);
      k += flag == 1 ? 3 : 1;
    }
    return out;
  };
  // A plate of 2 by 2 with every edge in two and every face in triangles, cracked from the free
  // edge at (0, 1) to the tip (1, 1): mesh vertices inside the crack edge and at its ends.
  plate(2);
  crack({0, 1, 1, 1}, {quad(0, 0)});
  float ratio = 1.0f;
  red_sdv_all(2, &ratio, 1);
  for (int j = 0; j < 2; j++)
    for (int i = 0; i < 2; i++)
      ASSERT_TRUE(crk_mesh_plane_face(quad(i, j), GeoPoint{i + 0.5f, j + 0.5f, 0}));
  check_all("meshed");
  tables();
  int nn = 0;
  AitGetNumNodes(&nn);
  const std::vector<std::string> l = lines_of(with([](FILE *fp) { gbl_write_nodes3(fp); }));
  ASSERT_FALSE(l.empty());
  EXPECT_EQ(l[0], std::to_string(nn));
  const std::multimap<std::string, Rec> r = records(l);
  red_setmodel(MSH_MODEL);
  EXPECT_EQ(r.size(), verts_of(MSH).size());
  // The tip: flag 0 and no more lines.
  ASSERT_EQ(r.count("1,1"), 1u);
  EXPECT_EQ(r.find("1,1")->second.flag, 0);
  // Inside the crack edge and at the free edge: both vertices of each pair flagged, with the
  // normal of the plate, the tangent along the crack and a side that puts their first elements
  // on the two sides of the crack.
  for (const char *at : {"0.5,1", "0,1"}) {
    SCOPED_TRACE(at);
    ASSERT_EQ(r.count(at), 2u);
    std::set<int> sides; ///< -1 below the crack, 1 above
    for (auto it = r.lower_bound(at); it != r.upper_bound(at); ++it) {
      ASSERT_EQ(it->second.flag, 1);
      ASSERT_EQ(it->second.extra.size(), 2u);
      float nx = 9, ny = 9, nz = 0, tx = 9, ty = 9, tz = 9;
      int side = 0;
      ASSERT_EQ(std::sscanf(it->second.extra[0].c_str(), "%f\t%f\t%f", &nx, &ny, &nz), 3);
      ASSERT_EQ(std::sscanf(it->second.extra[1].c_str(), "%d\t%f\t%f\t%f", &side, &tx, &ty, &tz),
                4);
      EXPECT_FLOAT_EQ(std::fabs(nz), 1.0f);
      EXPECT_FLOAT_EQ(std::fabs(tx), 1.0f);
      EXPECT_EQ(ty, 0.0f);
      // Side 1 when the first element lies along +(n x t) = (0, nz tx, 0).
      sides.insert((side == 1) == (nz * tx > 0) ? 1 : -1);
    }
    EXPECT_EQ(sides, (std::set<int>{-1, 1}));
  }
  // Off the crack: flag 0.
  ASSERT_EQ(r.count("0.5,0.5"), 1u);
  EXPECT_EQ(r.find("0.5,0.5")->second.flag, 0);
  AitSTAGDone();
}

TEST_F(CrkShellStags, SpecialCrackBesideTableCracksStopsTheDeck)
{
  plate(2);
  crack({0, 1, 1, 1, 2, 1}, {quad(0, 0), quad(1, 0)});
  const OdcObject ao = tables();
  AitSTAGDone();
  red_setmodel(MSH_MODEL);
  std::vector<VtData> vts;
  for (Vertex *v : verts_of(MSH))
    vts.push_back(VtData{v, MSH});
  STAGSInpData sel{};
  sel.crack = 1;
  sel.num_crack_vts = 1;
  sel.vt_crack_data = vts.data();
  DgbRunSTAGS run = default_run();
  const int fds = open_fds();
  testing::internal::CaptureStdout();
  EXPECT_EQ(OdcSendMsg(ao, "defineCplrModel", ptr(&run), ptr(&sel), 0, 0, 0, 0), 0u);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(open_fds(), fds);
  EXPECT_NE(out.find("WARNING: Failed to define the stags-model.\n"
                     "Special Crack cannot combined with regular cracks.\n"),
            std::string::npos);
  EXPECT_EQ(lines_of(slurp("plate.new.cplr")).back(), "InpBEGIN");
  EXPECT_TRUE(exists("plate.rqst.cplr"));
  red_setmodel(GEO_MODEL);
}

// Partition records of every part-through crack are counted in B-2, not the last crack's alone.
TEST_F(CrkShellStags, PartitionCountOfTwoCracksCoversBoth)
{
  plate(4);
  int gp = -1;
  gas_NewGPs("three", 3, &gp);
  for (int l = 0; l < 3; l++) {
    gasLP lp{};
    ASSERT_EQ(gas_GetGPs(gp, l, &lp), gasTrue);
    lp.offset = 0.5f * l;
    lp.conn_low_layer = l > 0 ? 1 : 0;
    ASSERT_EQ(gas_SetGPs(gp, l, &lp), gasTrue);
  }
  for (Face *f : faces_of(GEO))
    sas_geo_face(SET_GPNUM, reinterpret_cast<Sas_arg>(f->a_ptr), gp, 0, 0);
  two_tip();
  from_edge();
  const OdcObject ao = tables();
  AitSTAGDone();
  DgbRunSTAGS run = default_run();
  run.part_through = 1;
  run.part_through_layer = 2;
  STAGSInpData sel{};
  testing::internal::CaptureStdout();
  const int r =
      static_cast<int>(OdcSendMsg(ao, "defineCplrModel", ptr(&run), ptr(&sel), 0, 0, 0, 0));
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(r, 1) << out;
  int g2 = 0;
  std::string b2;
  for (const std::string &l : lines_of(slurp("plate.new.cplr"))) {
    g2 += l.find("$ (G-2)") != std::string::npos ? 1 : 0;
    if (l.find("$ (B-2)") != std::string::npos)
      b2 = l;
  }
  EXPECT_EQ(g2, 2 * (1 + 2)); // two other layers for each of the three node pairs
  EXPECT_EQ(b2, "0, 1, 0, 0, " + std::to_string(g2) + ", 0, 0, 0, 2  $ (B-2)");
  red_setmodel(GEO_MODEL);
}

TEST(HostStagsDialog, AcceptsThePresetKeepingTheFileNameOrCancels)
{
  char name[] = "model";
  DgbRunSTAGS run = default_run();
  run.file_name = name;
  EXPECT_EQ(DgbBlockingRunSTAGS(&run), 1);
  EXPECT_EQ(run.step_cut, 40);
  DgbRunSTAGS preset = default_run();
  preset.solution = 2;
  preset.file_name = nullptr;
  host_run_stags_preset(&preset);
  EXPECT_EQ(DgbBlockingRunSTAGS(&run), 1);
  EXPECT_EQ(run.solution, 2);
  EXPECT_EQ(run.file_name, name);
  host_run_stags_accepts(0);
  run.solution = 0;
  EXPECT_EQ(DgbBlockingRunSTAGS(&run), 0);
  EXPECT_EQ(run.solution, 0);
  EXPECT_EQ(DgbBlockingRunSTAGS(nullptr), 0);
  EXPECT_EQ(host_run_stags_calls(), 3);
  host_run_stags_accepts(1);
  host_run_stags_preset(nullptr);
}

} // namespace
