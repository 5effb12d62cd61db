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
#include "Red/test/red_shell_fixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using ait_stags_test::lines_of;
using ait_stags_test::with;

Face *
add_polygon(std::vector<float> corners)
{
  RedBlockFace bf{PLAN_FACE, std::move(corners), {}, 0, 0};
  Face *f = nullptr;
  EXPECT_EQ(red_block_add(bf, &f), 1);
  return f;
}

// The node at (x, y, 0) on layer 0, or 0.
aitNode
node_at(float x, float y, float z = 0)
{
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

class AitStags : public Ait {
protected:
  void plate(int n)
  {
    faces_.clear();
    ASSERT_EQ(red_shell_plate_build(n, &faces_, nullptr), 1);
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
  ASSERT_EQ(AitGetAdhEffArea(node_at(1, 1), &area), 1);
  EXPECT_FLOAT_EQ(area, 1.0f);
  ASSERT_EQ(AitGetAdhEffArea(node_at(0, 0), &area), 1);
  EXPECT_FLOAT_EQ(area, 0.25f);
  EXPECT_EQ(AitGetAdhEffArea(0, &area), 8);

  gbl_vldrreset();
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
  EXPECT_EQ(count, 1 + 2);
  nt[r].rivet_opt = 1;
  AitGetNumLeastSquare(&count);
  EXPECT_EQ(count, 2);
  nt[q].rivet_opt = 3;
  AitGetNumSpringElements(&count);
  EXPECT_EQ(count, 2);

  std::vector<aitNode> buf(static_cast<size_t>(AitGetNumRivetPatternNds(c)));
  int n = 0;
  ASSERT_EQ(AitGetRivetPatternNds(c, buf.data(), &n), 1);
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
  EXPECT_EQ(st, 5);
  EXPECT_EQ(AitGetSpdProps(sheet, &nv, stress, strain), 1);
  EXPECT_EQ(nv, 3);
  EXPECT_EQ(stress[2], 30.0f);
  // A sheet claiming more points than it holds gives what it holds.
  sh.num_vals = 400;
  ASSERT_EQ(gas_SetSpdSheets(&sh, sheet), gasTrue);
  EXPECT_EQ(AitGetSpdProps(sheet, &nv, stress, strain), 1);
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
  T r{};
  r.cs_num = -1;
  if constexpr (requires { r.mrp_num; })
    r.mrp_num = -1;
  for (gasBoolean &f : r.force)
    f = gasTrue;
  return r;
}

Vertex *
geo_vertex_of(aitNode nd)
{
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
    c.give(faces_[0]);
    testing::internal::CaptureStdout();
    const std::vector<std::string> got = lines_of(with([](FILE *fp) { ait_writeSTAGSLoads(fp, 1, 0); }));
    const std::string out = testing::internal::GetCapturedStdout();
    if (c.report)
      EXPECT_NE(out.find(c.report), std::string::npos) << out;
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

} // namespace
