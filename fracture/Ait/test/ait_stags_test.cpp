// Joints between shell layers, the boundary-condition and load records of the STAGS deck, and
// the coupler files of models without shell cracks.
#include "Ait/ait.h"
#include "Ait/ait_int.h"

#include "Ait/test/ait_fixture.h"
#include "Ait/test/ait_stags_files.h"

#include "Dgb/dgb_stags_rec.h"
#include "Gas/gas_bc.h"
#include "Gas/gas_gp.h"
#include "Gas/gas_mp.h"
#include "Gas/gas_spring.h"
#include "Gbl/gbl_stags.h"
#include "Red/test/red_shell_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using ait_stags_test::lines_of;
using ait_stags_test::with;

Face *
add_polygon(std::vector<float> corners)
{
  // corners is a flat list with three floats to a corner, so nine floats make a triangle.
  RedBlockFace bf{PLAN_FACE, std::move(corners), {}, 0, 0};
  Face *f = nullptr;
  EXPECT_EQ(red_block_add(bf, &f), 1);
  return f;
}

// The node at (x, y, 0) on layer 0, or 0.
aitNode
node_at(float x, float y, float z = 0)
{
  // Walks the nodes from 1 and returns the first one within 1e-5 in each coordinate. Numbers start
  // at 1, which leaves 0 free for no match. A layer away from z = 0 is found only when its z is
  // passed.
  int nn = 0;
  AitGetNumNodes(&nn);
  for (aitNode nd = 1; nd <= nn; nd++) {
    Ait3DVect p{};
    AitGetDiscreteCoord(nd, &p);
    if (std::fabs(p.x - x) < 1e-5f && std::fabs(p.y - y) < 1e-5f && std::fabs(p.z - z) < 1e-5f)
      return nd;
  }
  return 0;
}

// Builds plates and hands out the live node table. Tests write rivet fields through that pointer
// and the query functions then answer from the changed records, so the tables must be built before
// the fields are set.
class AitStags : public Ait {
protected:
  void plate(int n)
  {
    plate(n, n);
  }
  /// The plate of nx by ny unit quads.
  void plate(int nx, int ny)
  {
    faces_.clear();
    ASSERT_EQ(red_shell_plate_build(nx, ny, &faces_, nullptr), 1);
    gbl_vldrcurr(SET_SHELL_TOPOLOGY, 0, 0);
  }
  static aitNodeMapping *table()
  {
    long count = 0;
    return AitNodeTable(&count);
  }
  std::vector<Face *> faces_;
};

// ---- Joints

TEST_F(AitStags, AdhesiveAreaCountsQuarterQuadsAndNearThirdTriangles)
{
  plate(2);
  for (Face *f : faces_)
    give_layers(f, {{0.0f, 2}});
  rebuild(0);
  float area = 0;
  // Four unit quads meet at (1, 1) and each gives a quarter of its area, so 4 * 0.25 = 1; the
  // corner node has one quad and gets 0.25.
  ASSERT_EQ(AitGetAdhEffArea(node_at(1, 1), &area), 1);
  EXPECT_FLOAT_EQ(area, 1.0f);
  ASSERT_EQ(AitGetAdhEffArea(node_at(0, 0), &area), 1);
  EXPECT_FLOAT_EQ(area, 0.25f);
  EXPECT_EQ(AitGetAdhEffArea(0, &area), 8);

  gbl_vldrreset();
  // Legs of sqrt(2) give each right triangle an area of 1. Three of them meet at the origin and
  // fill three quarters of the turn round it.
  const float a = std::sqrt(2.0f);
  std::vector<Face *> tris = {add_polygon({0, 0, 0, a, 0, 0, 0, a, 0}),
                              add_polygon({0, 0, 0, 0, a, 0, -a, 0, 0}),
                              add_polygon({0, 0, 0, -a, 0, 0, 0, -a, 0})};
  for (Face *f : tris)
    give_layers(f, {{0.0f, 2}});
  gbl_vldrcurr(SET_SHELL_TOPOLOGY, 0, 0);
  rebuild(0);
  float one = 0;
  ASSERT_EQ(AitTriElemArea(1, &one), 1);
  EXPECT_NEAR(one, 1.0f, 1e-5f);
  ASSERT_EQ(AitGetAdhEffArea(node_at(0, 0), &area), 1);
  // A triangle gives 0.33 of its area, not an exact third: 3 * 0.33 = 0.99. The tolerance of 1e-5
  // tells this apart from 1.
  EXPECT_NEAR(area, 0.99f, 1e-5f);
}

TEST_F(AitStags, RivetCountsPatternsAndTheReferenceNode)
{
  plate(2);
  rebuild(0);
  aitNodeMapping *nt = table();
  const aitNode c = node_at(1, 1), r = node_at(2, 1), q = node_at(1, 2);
  // c's partner r is a rivet node (one element); r's partner q is not (two elements).
  nt[c].rivet_opt = 2, nt[c].rivet_node = static_cast<int>(r);
  nt[r].rivet_opt = 2, nt[r].rivet_node = static_cast<int>(q);
  nt[q].rivet_opt = 1;
  int count = 0;
  AitGetNumLeastSquare(&count);
  // c counts 1 because its partner r is itself at option 2; r counts 2 because its partner q is
  // not.
  EXPECT_EQ(count, 1 + 2);
  nt[r].rivet_opt = 1;
  AitGetNumLeastSquare(&count);
  // r at option 1 drops out, and c now has a partner that is no rivet node, so c alone gives 2.
  EXPECT_EQ(count, 2);
  nt[q].rivet_opt = 3;
  AitGetNumSpringElements(&count);
  EXPECT_EQ(count, 2);

  std::vector<aitNode> buf(static_cast<size_t>(AitGetNumRivetPatternNds(c)));
  int n = 0;
  ASSERT_EQ(AitGetRivetPatternNds(c, buf.data(), &n), 1);
  // One node for each of the four quads about c, the corner opposite c. A diagonal corner is 1
  // away in both x and y, so the sum below is 2; a neighbour along a side would give 1.
  EXPECT_EQ(n, 4);
  for (int i = 0; i < n; i++) {
    Ait3DVect p{};
    AitGetDiscreteCoord(buf[static_cast<size_t>(i)], &p);
    EXPECT_FLOAT_EQ(std::fabs(p.x - 1) + std::fabs(p.y - 1), 2.0f); // the diagonal corners
  }
  ASSERT_EQ(AitGetRivetPatternLeastSQNds(c, buf.data(), &n), 1);
  EXPECT_EQ(n, 8); // every other node of the plate once
  ASSERT_EQ(AitGetRivetPatternNds(node_at(0, 0), buf.data(), &n), 1);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(AitGetRivetPatternNds(0, buf.data(), &n), 8);
  int total = 0;
  AitGetTotalRivetPatternNds(&total); // c only: r is a rivet node no more, but c's partner
  // c lies in four quads and brings 4; its partner r on the side of the plate lies in two and
  // brings 2.
  EXPECT_EQ(total, 4 + 2);

  // A joint along z: the neighbour along +x in the elements about the node orients it.
  gbl_vldrreset();
  plate(2);
  for (Face *f : faces_)
    give_layers(f, {{0.0f, 0}, {0.5f, 1}});
  rebuild(0);
  const aitNode low = node_at(1, 1);
  ASSERT_NE(low, 0);
  ASSERT_EQ(AitGetNumNodesAboutNd(low), 2);
  // Counts on the upper layer's node having the number right after the lower one. The checks below
  // confirm it by equal x and y and a different z before the pair is used.
  const aitNode high = low + 1;
  Ait3DVect pl{}, ph{};
  AitGetDiscreteCoord(low, &pl);
  AitGetDiscreteCoord(high, &ph);
  ASSERT_EQ(pl.x, ph.x);
  ASSERT_EQ(pl.y, ph.y);
  ASSERT_NE(pl.z, ph.z);
  aitNode ref = 0;
  ASSERT_EQ(AitGetRefNodeNum(low, high, &ref), 1);
  EXPECT_EQ(ref, node_at(2, 1));
}

TEST_F(AitStags, SpringRecordsAndSheets)
{
  gasSpdSheet sh{};
  sh.num_vals = 3;
  for (int i = 0; i < 3; i++)
    sh.stress[i] = 10.0f * (i + 1), sh.strain[i] = 0.1f * (i + 1);
  int sheet = -1;
  gas_AddSpdSheets(&sh, &sheet);
  gasSpring sp{};
  sp.elem_type = 1;
  sp.rg_scale = 7.0f;
  for (int c = 0; c < 6; c++)
    sp.spring_type[c] = c % 5, sp.sheet_table[c] = sheet;
  int key = -1;
  gas_AddSprings(&sp, &key);
  int type = -1, tables[6] = {}, st = 0, nv = 0;
  float scale = 0, stress[gasMaxSheetPoints], strain[gasMaxSheetPoints];
  EXPECT_EQ(AitGetSpringElemType(key, &type), 1);
  EXPECT_EQ(type, 1);
  EXPECT_EQ(AitGetRGScale(key, &scale), 1);
  EXPECT_EQ(scale, 7.0f);
  EXPECT_EQ(AitGetSpringSpdNum(key, tables), 1);
  EXPECT_EQ(tables[5], sheet);
  EXPECT_EQ(AitGetSpringType(key, 4, &st), 1);
  // Component 4 was stored with type 4 % 5 = 4 and the query gives 5: the type it reports is one
  // above the stored one.
  EXPECT_EQ(st, 5);
  EXPECT_EQ(AitGetSpdProps(sheet, &nv, stress, strain), 1);
  EXPECT_EQ(nv, 3);
  EXPECT_EQ(stress[2], 30.0f);
  // A sheet claiming more points than it holds gives what it holds.
  sh.num_vals = 400;
  ASSERT_EQ(gas_SetSpdSheets(&sh, sheet), gasTrue);
  EXPECT_EQ(AitGetSpdProps(sheet, &nv, stress, strain), 1);
  // The stored count is 400 and the query cuts it to the array length. stress and strain have
  // gasMaxSheetPoints places, so an uncut count would run past their end.
  EXPECT_EQ(nv, gasMaxSheetPoints);
  sp.elem_type = 2;
  ASSERT_EQ(gas_SetSprings(&sp, key), gasTrue);
  EXPECT_EQ(AitGetSpringElemType(key, &type), 0);
}

// ---- Boundary-condition and load records

void
give_vertex(Vertex *geo, gasVtBCs r)
{
  int key = -1;
  gas_AddVertBCs(&r, &key);
  ASSERT_NE(sas_geo_vertex(ADD_BC, a(geo->a_ptr), key, 0, 0), nullptr);
}

template <class T>
T
loads_only()
{
  // Starts from a record in which each component is a force of 0. A test then sets a value to make
  // a load, or clears a force flag to turn that component into a prescribed motion.
  T r{};
  r.cs_num = -1;
  // Set just where T has such a member. The requires test is settled at compile time, so a record
  // type without it still compiles.
  if constexpr (requires { r.mrp_num; })
    r.mrp_num = -1;
  for (gasBoolean &f : r.force)
    f = gasTrue;
  return r;
}

Vertex *
geo_vertex_of(aitNode nd)
{
  // Conditions go on the geometry, so the node's mesh vertex is traced to its parent. When that
  // parent is not a geometry vertex, as for a mesh vertex inside an edge, the result is null.
  const sasTopEntity p = ait_parent_of_vertex(AitGetVertex(nd));
  return p.type == VERTEX ? p.top.v : nullptr;
}

Edge *
geo_edge_of(aitNode a0, aitNode a1)
{
  const sasTopEntity p = ait_parent_of_edge(MshEdge(a0, a1));
  return p.type == EDGE ? p.top.e : nullptr;
}

// "{n00}" and "{n10}" stand for the node numbers at (0, 0) and (1, 0), "{edge}" for the
// position of the edge between them in element 1.
std::string
fill_in(std::string line)
{
  // Walks the sides of element 1 from corner k to the next, with % closing the last side back to
  // corner 0. The side may run either way. Its place counts from 1, and 0 is left when no side
  // matches: if (0, 0) and (1, 0) are the first two corners, edge is 1.
  const std::vector<int> c = conn(1);
  int edge = 0;
  for (size_t k = 0; k < c.size(); k++) {
    const aitNode p = c[k], q = c[(k + 1) % c.size()];
    if ((p == node_at(0, 0) && q == node_at(1, 0)) || (p == node_at(1, 0) && q == node_at(0, 0)))
      edge = static_cast<int>(k) + 1;
  }
  char buf[16];
  for (auto [key, value] : {std::pair{std::string("{n00}"), static_cast<int>(node_at(0, 0))},
                            std::pair{std::string("{n10}"), static_cast<int>(node_at(1, 0))},
                            std::pair{std::string("{edge}"), edge}}) {
    std::snprintf(buf, sizeof buf, "%4d", value);
    for (size_t at = line.find(key); at != std::string::npos; at = line.find(key))
      line.replace(at, key.size(), buf);
  }
  return line;
}

TEST_F(AitStags, BoundaryConditionRecords)
{
  struct Case {
    const char *name;
    void (*give)(Face *geo_face);
    std::vector<std::string> want;
    const char *report; ///< a text standard output must hold, or null
  };
  const Case cases[] = {
      {"point condition with a force and a motion wins over the edge condition",
       [](Face *) {
         // The node at (0, 0) has both conditions and is written from the point condition alone:
         // 2.5 as a force and -0.5 as a motion. The edge's motion of 3.0 shows up just at (1, 0).
         // In these records the second number is 1 for a force and -1 for a motion.
         gasVtBCs v = loads_only<gasVtBCs>();
         v.unif_val[0] = 2.5f;
         v.force[2] = gasFalse;
         v.unif_val[2] = -0.5f;
         give_vertex(geo_vertex_of(node_at(0, 0)), v);
         gasEdgeBCs e = loads_only<gasEdgeBCs>();
         e.force[1] = gasFalse;
         e.unif_val[1] = 3.0f;
         int key = -1;
         gas_AddEdgeBCs(&e, &key);
         sas_geo_edge(ADD_BC, a(geo_edge_of(node_at(0, 0), node_at(1, 0))->a_ptr), key, 0, 0);
       },
       {"2.500000000e+00, 1,     1, {n00},  0,  1  $ (U-3)",
        "-5.000000000e-01, -1,     3, {n00},  0,  0  $ (U-3)",
        "3.000000000e+00, -1,     2, {n10},  0,  0  $ (U-3)"},
       nullptr},
      {"edge of forces only gives edge loads of the element owning it",
       [](Face *) {
         // No component is a motion, so the edge is written once as a load on element 1 instead of
         // as records for its two nodes. The value 100 in component 1 comes out in direction 2, as
         // directions count from 1.
         gasEdgeBCs e = loads_only<gasEdgeBCs>();
         e.unif_val[1] = 100.0f;
         int key = -1;
         gas_AddEdgeBCs(&e, &key);
         sas_geo_edge(ADD_BC, a(geo_edge_of(node_at(0, 0), node_at(1, 0))->a_ptr), key, 0, 0);
       },
       {"1.000000000e+02, 2,     2, {edge},     1,     1  $ (U-3)"},
       nullptr},
      {"surface motion is reported and left out",
       [](Face *f) {
         gasFaceBCs r = loads_only<gasFaceBCs>();
         r.force[0] = gasFalse;
         r.unif_val[0] = 1.0f;
         int key = -1;
         gas_AddFaceBCs(&r, &key);
         sas_geo_face(ADD_BC, a(f->a_ptr), key, 0, 0);
       },
       {},
       "at least one component is specified nonzero displacement"},
      {"surface value of -5 at every node is written",
       [](Face *f) {
         gasFaceBCs r = loads_only<gasFaceBCs>();
         r.unif_val[0] = -5.0f;
         int key = -1;
         gas_AddFaceBCs(&r, &key);
         sas_geo_face(ADD_BC, a(f->a_ptr), key, 0, 0);
       },
       {"-5.000000000e+00, 5,  3, 0,    1, 1  $ (U-3)"},
       nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    gbl_vldrreset();
    plate(1);
    rebuild(0);
    OdcSendFactoryMsg(AnalSTAGSClass, "new", OdcPtrToArg("bc"), 0, 0, 0, 0);
    ASSERT_EQ(AitSTAGInitialize(aitGET), 1);
    // Comes after the tables are built, because the edge and point conditions find their place on
    // the geometry through node numbers.
    c.give(faces_[0]);
    testing::internal::CaptureStdout();
    const std::vector<std::string> got =
        lines_of(with([](FILE *fp) { ait_writeSTAGSLoads(fp, 1, 0); }));
    const std::string out = testing::internal::GetCapturedStdout();
    if (c.report) {
      EXPECT_NE(out.find(c.report), std::string::npos) << out;
    }
    std::vector<std::string> want;
    for (const std::string &l : c.want)
      want.push_back(fill_in(l));
    ASSERT_FALSE(got.empty());
    // The U-2 count is the number of U-3 lines.
    char u2[64];
    std::snprintf(u2, sizeof u2, "1 %4d, 0  $ (U-2)", static_cast<int>(want.size()));
    EXPECT_EQ(got[0], u2);
    std::vector<std::string> u3(got.begin() + 1, got.end());
    std::sort(u3.begin(), u3.end()); // nodes in number order
    std::sort(want.begin(), want.end());
    EXPECT_EQ(u3, want);
    AitSTAGDone();
  }
  int nz[6], f[6];
  float v[6];
  aitBC bad{};
  bad.num_comp = 3;
  testing::internal::CaptureStdout();
  EXPECT_EQ(ChkBCNonZero(&bad, 6), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("number of components in ait_bc"),
            std::string::npos);
  EXPECT_EQ(STAGSPointBC(0, nz, f, v), 0);
}

// ---- The coupler files of models without shell cracks

using ait_stags_test::default_run;
using ait_stags_test::exists;
using ait_stags_test::open_fds;
using ait_stags_test::slurp;

class AitCplr : public AitStags {
protected:
  void SetUp() override
  {
    AitStags::SetUp();
    fs_ = "ait_cplr_" + std::to_string(getpid());
  }
  void TearDown() override
  {
    for (const char *ext :
         {"new.cplr", "pts", "cplr.fys", "cplr.fys.bck", "rqst.cplr", "equiv.cplr"})
      std::remove(file(ext).c_str());
    AitStags::TearDown();
  }
  std::string file(const char *ext) const
  {
    return fs_ + "." + ext;
  }
  /// Sends defineCplrModel to a new STAGS object; its answer, with standard output in out_.
  int define(const DgbRunSTAGS &run, const STAGSInpData &sel)
  {
    const OdcObject ao =
        OdcSendFactoryMsg(AnalSTAGSClass, "new", OdcPtrToArg(fs_.c_str()), 0, 0, 0, 0);
    EXPECT_NE(ao, 0u);
    // Counted after the object exists, so that just the message is measured. open_fds holds a
    // descriptor itself while it counts, which adds the same to both figures.
    const int fds = open_fds();
    testing::internal::CaptureStdout();
    // run and sel travel as addresses, and sel points on to the caller's vertex arrays, so these
    // have to live until the message returns.
    const int r = static_cast<int>(
        OdcSendMsg(ao, "defineCplrModel", OdcPtrToArg(&run), OdcPtrToArg(&sel), 0, 0, 0, 0));
    out_ = testing::internal::GetCapturedStdout();
    EXPECT_EQ(open_fds(), fds) << "a stream was left open";
    return r;
  }
  std::vector<std::string> deck() const
  {
    return lines_of(slurp(file("new.cplr")));
  }
  static std::vector<std::string> with_tag(const std::vector<std::string> &l, const char *tag)
  {
    std::vector<std::string> out;
    for (const std::string &x : l)
      if (x.find(tag) != std::string::npos)
        out.push_back(x);
    return out;
  }
  /// Tables for interpolation order 0 and the STAGS analysis type, as the writer builds them.
  static void tables()
  {
    // Tests that change rivet fields or connectivity call this first and define afterwards; the
    // changes then appear in the deck. CLR_AIT_VALID comes before AitInitialize so that earlier
    // tables are not taken as current.
    AitSetGblAnalParams(0, 2);
    gbl_vldrcurr(CLR_AIT_VALID, 0, 0);
    ASSERT_EQ(AitInitialize(aitGET), 1);
  }
  std::string fs_, out_;
};

TEST_F(AitCplr, SolidModelIsRefusedAndNothingIsWritten)
{
  ASSERT_EQ(red_block_build(RedBlock::Cube, nullptr, nullptr), 1);
  EXPECT_EQ(define(default_run(), STAGSInpData{}), 0);
  EXPECT_NE(out_.find("Not a shell structure."), std::string::npos);
  // A solid model leaves no file at all behind, not even the request file, which the failures
  // tested further down still produce.
  for (const char *ext : {"new.cplr", "pts", "cplr.fys", "rqst.cplr"})
    EXPECT_FALSE(exists(file(ext))) << ext;
}

TEST_F(AitCplr, LinearAndNonLinearDecksOfAPlate)
{
  struct Case {
    int solution;
    std::vector<std::string> bin;
    const char *gnl;
  };
  // Solution 0 is the linear deck. Solutions 1 and 2 share the lines of the first part and differ
  // in the first flag of T-4A, 1 against 0. The C-1 numbers of both are the load factors 0.005,
  // 0.01 and 1.0 of default_run.
  const Case cases[] = {
      {0,
       {"0, 1, 1, 1, 0, 0, 0, -1  $ (B-1)", "1.0  $ (C-1)", "$ (D-x)", "0  $ (ET-1)"},
       "  1 0 0 0 1 $ (T-4A)"},
      {1,
       {"3, 1, 1, 0, 0, 0, 0, -1  $ (B-1)", "5.0000e-03 1.0000e-02 1.0000e+00 $ (C-1)",
        "0 0 40 -20 $ (D-1)", "0  $ (ET-1)"},
       "  1 0 0 0 1 $ (T-4A)"},
      {2,
       {"3, 1, 1, 0, 0, 0, 0, -1  $ (B-1)", "5.0000e-03 1.0000e-02 1.0000e+00 $ (C-1)",
        "0 0 40 -20 $ (D-1)", "0  $ (ET-1)"},
       "  0 0 0 0 1 $ (T-4A)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.solution);
    gbl_vldrreset();
    plate(2);
    DgbRunSTAGS run = default_run();
    run.solution = c.solution;
    ASSERT_EQ(define(run, STAGSInpData{}), 1) << out_;
    const std::vector<std::string> l = deck();
    ASSERT_GT(l.size(), 8u);
    EXPECT_EQ(l[0], "BinBEGIN");
    EXPECT_EQ(l[1], fs_ + ".bin : VELDRIX generated.");
    EXPECT_EQ(std::vector<std::string>(l.begin() + 2, l.begin() + 6), c.bin);
    EXPECT_EQ(l[6], "BinEND");
    EXPECT_EQ(l[7], "InpBEGIN");
    EXPECT_EQ(with_tag(l, "(B-2)"), std::vector<std::string>{"0, 1, 0, 0, 0, 0, 0, 0, 0  $ (B-2)"});
    const std::vector<std::string> t4 = with_tag(l, "(T-4A)");
    ASSERT_EQ(t4.size(), 4u);
    for (const std::string &x : t4)
      EXPECT_NE(x.find(c.gnl), std::string::npos) << x;
    EXPECT_EQ(with_tag(l, "(S-1)").size(), 9u);
    ASSERT_GE(l.size(), 4u);
    // The tag differs from run to run, so the expected text is built from the object's own answer
    // and compared with the line between InfoBEGIN and InfoEND.
    const long tag = static_cast<long>(OdcSendMsg(AitAO(), "fsTag", 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(std::vector<std::string>(l.end() - 4, l.end()),
              (std::vector<std::string>{"InfoBEGIN", std::to_string(tag), "InfoEND", "cpEND"}));
    EXPECT_NE(tag, 0);
    EXPECT_TRUE(exists(file("cplr.fys")));
    const std::vector<std::string> pts = lines_of(slurp(file("pts")));
    ASSERT_GE(pts.size(), 3u);
    EXPECT_EQ(pts[0], fs_);
    EXPECT_EQ(pts[1], fs_);
    EXPECT_EQ(pts[2], "9");
    // The node list: one record per vertex, none on a crack.
    ASSERT_EQ(pts.size(), 12u);
    std::vector<int> seen;
    // Two name lines and the count come first, then nine node records, which makes 12 lines. The
    // numbers are sorted so that each node is checked to occur once, in whatever order.
    for (size_t k = 3; k < pts.size(); k++) {
      int nd = 0, flag = -1;
      ASSERT_EQ(std::sscanf(pts[k].c_str(), "%d\t%d\t", &nd, &flag), 2) << pts[k];
      EXPECT_EQ(flag, 0);
      seen.push_back(nd);
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(slurp(file("rqst.cplr")), "%+CPLR\n" + fs_ + " " + fs_ + "\n0\n1\n-1\n");
    EXPECT_FALSE(exists(file("new.cplr.tmp")));
  }
}

// Triangles carry the same geometric non-linearity flag as the quadrilaterals.
TEST_F(AitCplr, TrianglesTakeTheNonLinearityOfTheSolution)
{
  for (auto [solution, gnl] : {std::pair{0, 1}, std::pair{1, 1}, std::pair{2, 0}}) {
    SCOPED_TRACE(solution);
    gbl_vldrreset();
    add_polygon({0, 0, 0, 1, 0, 0, 0, 1, 0});
    add_polygon({1, 0, 0, 1, 1, 0, 0, 1, 0});
    gbl_vldrcurr(SET_SHELL_TOPOLOGY, 0, 0);
    DgbRunSTAGS run = default_run();
    run.solution = solution;
    ASSERT_EQ(define(run, STAGSInpData{}), 1) << out_;
    const std::vector<std::string> t3 = with_tag(deck(), "(T-3A)");
    ASSERT_EQ(t3.size(), 2u);
    for (const std::string &x : t3)
      EXPECT_NE(x.find("  " + std::to_string(gnl) + " 0 1 $ (T-3A)"), std::string::npos) << x;
  }
}

TEST_F(AitCplr, SpecialCrackNodesFollowTheModelNodes)
{
  // A strip of four quads: ten nodes, the three new nodes of the special crack 11 to 13.
  plate(4, 1);
  tables();
  int nodes = 0;
  AitGetNumNodes(&nodes);
  // Four quads in a row have 5 * 2 corner nodes. The new node numbers expected below start at 11
  // because of this count.
  ASSERT_EQ(nodes, 10);
  std::vector<VtData> vts;
  for (Vertex *v : msh_vertices())
    if (vnum(v) >= 1 && vnum(v) <= 3)
      vts.push_back(VtData{v, MSH});
  ASSERT_EQ(vts.size(), 3u);
  // Of the three chosen vertices the middle one is closed, and its G-6 record starts with 0 while
  // the other two start with 1.
  VtData closed[1] = {vts[1]};
  STAGSInpData sel{};
  sel.crack = 1;
  sel.num_crack_vts = 3;
  sel.vt_crack_data = vts.data();
  sel.close = 1;
  sel.num_close_vts = 1;
  sel.vt_close_data = closed;
  DgbRunSTAGS run = default_run();
  run.global_contraint = 1;
  run.fix[2] = 1;
  ASSERT_EQ(define(run, sel), 1) << out_;
  const std::vector<std::string> l = deck();
  const std::vector<std::string> s1 = with_tag(l, "(S-1)");
  ASSERT_EQ(s1.size(), 13u);
  for (int k = 0; k < 3; k++) {
    // The new nodes come after the ten model nodes, so their records sit at places 10 to 12 and
    // carry the numbers 11 to 13.
    const std::string &x = s1[static_cast<size_t>(10 + k)];
    char head[8];
    std::snprintf(head, sizeof head, "%4d,", 11 + k);
    EXPECT_EQ(x.rfind(head, 0), 0u) << x;
    EXPECT_NE(x.find(", 110 111, 0  $ (S-1)"), std::string::npos) << x; // z fixed by the run
  }
  EXPECT_EQ(with_tag(l, "(G-5)"), std::vector<std::string>{"1 3 0 0 6.0 0 $(G-5) "});
  const std::vector<std::string> g6 = with_tag(l, "(G-6)");
  ASSERT_EQ(g6.size(), 3u);
  EXPECT_EQ(g6[0], "1 1 1 1 1 0 1 11 11 1 0 $(G-6) ");
  EXPECT_EQ(g6[1], "0 1 2 2 1 0 1 12 12 1 0 $(G-6) ");
  EXPECT_EQ(g6[2], "1 1 3 3 1 0 1 13 13 1 0 $(G-6) ");
  EXPECT_EQ(with_tag(l, "(B-2)"), std::vector<std::string>{"0, 1, 0, 0, 0, 0, 0, 0, 1  $ (B-2)"});
  EXPECT_NE(with_tag(l, "(H-1)")[0].find("  13,    0,"), std::string::npos);
}

TEST_F(AitCplr, FailuresStillWriteTheRequestFile)
{
  plate(1);
  tables();
  std::vector<VtData> vts;
  for (Vertex *v : msh_vertices())
    vts.push_back(VtData{v, MSH});
  STAGSInpData both{};
  both.crack = both.symcrack = 1;
  both.num_crack_vts = both.num_scrk_vts = 1;
  both.vt_crack_data = both.vt_scrk_data = vts.data();
  EXPECT_EQ(define(default_run(), both), 0);
  EXPECT_NE(out_.find("WARNING: Failed to define the stags-model.\nSpecial Crack cannot combined "
                      "with regular cracks."),
            std::string::npos);
  // The refusal comes once the first part is written, so the deck stops at InpBEGIN and the
  // cplr.fys file is not made, while the request file still is.
  EXPECT_EQ(deck().back(), "InpBEGIN");
  EXPECT_FALSE(exists(file("cplr.fys")));
  EXPECT_TRUE(exists(file("rqst.cplr")));

  // An equivalence file that cannot be made.
  STAGSInpData sym{};
  sym.symcrack = 1;
  sym.num_scrk_vts = 2;
  sym.vt_scrk_data = vts.data();
  // Left over from the refused run; if it stayed, the later check for the request file would pass
  // on the old one.
  std::remove(file("rqst.cplr").c_str());
  // A directory standing at the temporary name makes opening that name for writing fail. It has to
  // go again before the last run, which needs the name.
  ASSERT_EQ(mkdir(file("equiv.cplr.tmp").c_str(), 0700), 0);
  EXPECT_EQ(define(default_run(), sym), 0);
  rmdir(file("equiv.cplr.tmp").c_str());
  EXPECT_NE(out_.find("WARNING: Failed to write equivalent file for sym. crack."),
            std::string::npos);
  EXPECT_TRUE(exists(file("rqst.cplr")));
  EXPECT_EQ(with_tag(deck(), "(G-5)").size(), 0u);

  // Written, the equivalence file pairs each vertex's node with its new node.
  EXPECT_EQ(define(default_run(), sym), 1) << out_;
  const std::vector<std::string> eq = lines_of(slurp(file("equiv.cplr")));
  ASSERT_EQ(eq.size(), 3u);
  EXPECT_EQ(eq[0], "2");
  // The unit plate has 4 nodes, so the first new node is 5.
  EXPECT_EQ(eq[1], std::to_string(vnum(vts[0].vt)) + "  5 ");
  EXPECT_EQ(with_tag(deck(), "(G-6)")[0].rfind("3 1 ", 0), 0u);
}

TEST_F(AitCplr, MaterialsWallsAndRivetTables)
{
  plate(2);
  auto material = [](float young) {
    gasMatProps m{};
    gas_DefaultMP(&m);
    m.mp_handle->E11 = young;
    m.mp_handle->v12 = 0.3f;
    int key = -1;
    gas_AddMPs(&m, 0, nullptr, &key);
    return key;
  };
  const int m2 = material(2e5f);
  int gp1 = -1, gp2 = -1;
  gas_NewGPs("wall_a", 1, &gp1);
  gas_NewGPs("wall_b", 1, &gp2);
  gasLP lp{};
  ASSERT_EQ(gas_GetGPs(gp2, 0, &lp), gasTrue);
  lp.geo_type = 1; // plane strain
  lp.mp_num = m2;
  lp.thickness = 0.5f;
  ASSERT_EQ(gas_SetGPs(gp2, 0, &lp), gasTrue);
  for (size_t i = 0; i < faces_.size(); i++)
    sas_geo_face(SET_GPNUM, a(faces_[i]->a_ptr), i == 1 ? gp2 : gp1, 0, 0);
  // A rivet property: a generalized spring on six sheets, at two nodes joined to each other.
  gasSpdSheet sh{};
  sh.num_vals = 2;
  sh.stress[0] = 1, sh.stress[1] = 2, sh.strain[0] = 0.01f, sh.strain[1] = 0.02f;
  int sheet = -1;
  gas_AddSpdSheets(&sh, &sheet);
  gasSpring sp{};
  sp.elem_type = 1;
  for (int c = 0; c < 6; c++)
    sp.sheet_table[c] = sheet, sp.spring_type[c] = 1;
  int spring = -1;
  gas_AddSprings(&sp, &spring);
  int gpr = -1;
  gas_NewGPs("rivets", 1, &gpr);
  ASSERT_EQ(gas_GetGPs(gpr, 0, &lp), gasTrue);
  lp.conn_low_layer = 1;
  lp.rivets_each_row = 1;
  lp.low_rp_num = spring;
  ASSERT_EQ(gas_SetGPs(gpr, 0, &lp), gasTrue);
  tables();
  aitNodeMapping *nt = table();
  const aitNode p = node_at(1, 1), r = node_at(2, 1);
  // The two nodes name each other as partner, so each yields a spring: two T-1C records and the 2
  // in H-1.
  for (auto [x, y] : {std::pair{p, r}, std::pair{r, p}}) {
    nt[x].rivet_opt = 2;
    nt[x].rivet_node = static_cast<int>(y);
    nt[x].rivet_gp_num = gpr;
  }
  ASSERT_EQ(define(default_run(), STAGSInpData{}), 1) << out_;
  const std::vector<std::string> l = deck();
  int num_mats = 0;
  // The material count is asked for and not assumed, so materials already in the table do not
  // upset the figures. The deck has one material beyond that count, numbered last.
  gas_GetNumMPs(&num_mats);
  char b3[64];
  std::snprintf(b3, sizeof b3, "%3d, 0, %3d, 0, %5d  $ (B-3)", num_mats + 1, 2, 6);
  EXPECT_EQ(with_tag(l, "(B-3)"), std::vector<std::string>{b3});
  const std::vector<std::string> i1 = with_tag(l, "(I-1)");
  ASSERT_EQ(static_cast<int>(i1.size()), num_mats + 1);
  char last[32];
  std::snprintf(last, sizeof last, "%3d 0 0 0 0 1 $ (I-1)", num_mats + 1);
  EXPECT_EQ(i1.back(), last);
  EXPECT_EQ(with_tag(l, "(K-1)"),
            (std::vector<std::string>{"  1, 1, 1  $ (K-1)", "  2, 1, 1  $ (K-1)"}));
  const std::vector<std::string> k2 = with_tag(l, "(K-2)");
  ASSERT_EQ(k2.size(), 2u);
  // The plane-strain wall, 0.5 thick, refers to that extra last material and not to m2 itself. The
  // first three characters of last are its number.
  EXPECT_EQ(k2[1].rfind(std::string(last).substr(0, 3) + ", 5.000000000e-01", 0), 0u) << k2[1];
  // Walls by (group property, layer): the elements of faces 0, 2 and 3 share wall 1.
  int w1 = 0;
  for (const std::string &x : with_tag(l, "(T-4A)"))
    w1 += x.find(" 410,   1,") != std::string::npos ? 1 : 0;
  EXPECT_EQ(w1, 3);
  // The six components share one sheet, yet each gets a table of its own, numbered 1 to 6 in the
  // T-1C records; the two springs use the same six.
  EXPECT_EQ(with_tag(l, "(I-4A)").size(), 6u);
  const std::vector<std::string> t1c = with_tag(l, "(T-1C)");
  ASSERT_EQ(t1c.size(), 2u);
  for (const std::string &x : t1c)
    EXPECT_NE(x.find("130 /     1     2     3     4     5     6 2 2 2 2 2 2 $ (T-1C)"),
              std::string::npos)
        << x;
  EXPECT_NE(with_tag(l, "(H-1)")[0].find("   2,"), std::string::npos); // two springs
  // The whole deck, the model name masked.
  std::string got = ait_stags_test::masked(slurp(file("new.cplr")));
  // The model name holds the process number, so it is replaced before the comparison. The
  // replacement does not contain the name, so the search comes to an end.
  for (size_t at = got.find(fs_); at != std::string::npos; at = got.find(fs_))
    got.replace(at, fs_.size(), "plate");
  const std::string gold = AIT_GOLDEN_DIR "/stags_walls_rivets.cplr";
  // With FR_WRITE_GOLDEN set, the golden file is first rewritten from this run, and the comparison
  // below then reads back the same text. Without it, a golden file that cannot be read counts as
  // empty and the comparison fails.
  if (std::getenv("FR_WRITE_GOLDEN")) {
    FILE *g = std::fopen(gold.c_str(), "w");
    std::fputs(got.c_str(), g);
    std::fclose(g);
  }
  EXPECT_EQ(got, slurp(gold));
}

TEST_F(AitCplr, RivetPatternOfManyQuadsIsWrittenWhole)
{
  plate(5);
  tables();
  const aitNode c = node_at(2, 2), r = node_at(3, 2);
  // Every element made to hold c: its pattern has one node per element, more than 16.
  int ne = 0, quads = 0;
  AitGetNumElements(&ne);
  for (aitElem e = 1; e <= ne; e++) {
    elcElemInfo &ei = aitElc->elem_info[e];
    bool has = false;
    for (int i = 0; i < ei.num_nodes; i++)
      has = has || ei.connectivity[i] == c;
    // Corner 0 is opposite corner 2 in a quad, so putting c there makes corner 2 the pattern node.
    // Elements whose corner 2 is already r or c are left as they are. This changes the table, not
    // the mesh.
    if (!has && ei.connectivity[2] != r && ei.connectivity[2] != c)
      ei.connectivity[0] = static_cast<int>(c);
    for (int i = 0; i < ei.num_nodes; i++)
      quads += ei.connectivity[i] == c ? 1 : 0;
  }
  ASSERT_GT(quads, 16);
  aitNodeMapping *nt = table();
  nt[c].rivet_opt = 2, nt[c].rivet_node = static_cast<int>(r);
  nt[r].rivet_opt = 2, nt[r].rivet_node = static_cast<int>(c);
  std::vector<aitNode> buf(static_cast<size_t>(AitGetNumRivetPatternNds(c)));
  int n = 0;
  ASSERT_EQ(AitGetRivetPatternNds(c, buf.data(), &n), 1);
  EXPECT_EQ(n, quads);
  DgbRunSTAGS run = default_run();
  run.rivet_pattern = 1;
  define(run, STAGSInpData{});
  char head[16];
  // The T-1B lines counted here start with the number of c. r is a rivet node too, and the prefix
  // keeps lines that start with another node out of the count.
  std::snprintf(head, sizeof head, "%4d  ", static_cast<int>(c));
  int written = 0;
  for (const std::string &x : with_tag(deck(), "120 / 1.0e6 $ (T-1B)"))
    written += x.rfind(head, 0) == 0 ? 1 : 0;
  EXPECT_EQ(written, quads);
}

TEST_F(AitCplr, RequestFileListsTheElementEdgeLoads)
{
  for (int local : {0, 1}) {
    SCOPED_TRACE(local);
    gbl_vldrreset();
    plate(1);
    tables();
    gasEdgeBCs e = loads_only<gasEdgeBCs>();
    e.local = local;
    e.unif_val[1] = 100.0f;
    int key = -1;
    gas_AddEdgeBCs(&e, &key);
    Edge *g = geo_edge_of(node_at(0, 0), node_at(1, 0));
    ASSERT_NE(g, nullptr);
    sas_geo_edge(ADD_BC, a(g->a_ptr), key, 0, 0);
    // Comes back padded with blanks to width 4; std::stoi below skips them, as the request file
    // has the plain number.
    const std::string edge = fill_in("{edge}");
    const OdcObject ao =
        OdcSendFactoryMsg(AnalSTAGSClass, "new", OdcPtrToArg(fs_.c_str()), 0, 0, 0, 0);
    const int fds = open_fds();
    ASSERT_EQ(WriteRequestFile(ao, "defineCplrModel", 2), 1);
    EXPECT_EQ(open_fds(), fds);
    aitBC bc{};
    ASSERT_EQ(AitGetElemEdgeBC(1, node_at(0, 0), node_at(1, 0), &bc), 1);
    // The six values as the element sees the condition (turned into the edge's frame when local).
    std::string values;
    for (int c = 0; c < 6; c++) {
      char v[32];
      std::snprintf(v, sizeof v, "%10.9e\n", bc.force[c] ? bc.bc_val[c] : 0.0f);
      values += v;
    }
    // The line after the edge position is 0 for a local condition and 2 otherwise. The six values
    // and a 1 follow, and -1 closes the file, as it does in a request file without loads.
    const std::string want = "%+CPLR\n" + fs_ + " " + fs_ + "\n0\n2\n1\n" +
                             std::to_string(std::stoi(edge)) + "\n" + (local ? "0" : "2") +
                             "\n2\n" + values + "1\n-1\n";
    EXPECT_EQ(slurp(file("rqst.cplr")), want);
    if (!local) {
      EXPECT_EQ(lines_of(values)[1], "1.000000000e+02");
    }
  }
}

} // namespace
