// The contour of the T-stress commands on a meshed fan of four quadrilaterals around a tip at
// the origin, numbered by the analysis interface with displacements of a linear field: the ring
// in element order is assigned node by node, the ring in the other order is refused.

#include "Gbl/gbl_crktstress.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/test/gbl_crk_record.h"
#include "Pos/test/pos_ait_fixture.h"
#include "Red/red_adj.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Displacement component c at a point: c + x + 2 y + 3 z.
float
field(const Elc3DVect &p, int code, int)
{
  return float(code) + p.x + 2 * p.y + 3 * p.z;
}

Vertex *
vertex_at(M_sub_type level, float x, float y)
{
  red_setmodel(level);
  Vertex *found = nullptr;
  gbl_each_vertex([&](Vertex *v) {
    const GeoPoint p = gbl_vertex_xyz(v);
    if (std::abs(p.x - x) < 1e-5f && std::abs(p.y - y) < 1e-5f && std::abs(p.z) < 1e-5f)
      found = v;
    return !found;
  });
  return found;
}

Face *
mesh_face_of(int elem)
{
  red_setmodel(MSH_MODEL);
  Face *found = nullptr;
  gbl_each_face([&](Face *f) {
    const long k = long(reinterpret_cast<intptr_t>(
        sas_msh_face(GET_BEMELEM_NUM, reinterpret_cast<Sas_arg>(f->a_ptr), 0, 0, 0)));
    if (k == elem)
      found = f;
    return !found;
  });
  return found;
}

class GblCrkTStress : public testing::Test {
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
    // Quadrants 1 (x < 0, y < 0), 2, 3 and 4, counterclockwise round the origin.
    pos_fixture_faces({{-1, -1, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0},
                       {0, -1, 0, 1, -1, 0, 1, 0, 0, 0, 0, 0},
                       {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0},
                       {-1, 0, 0, 0, 0, 0, 0, 1, 0, -1, 1, 0}});
    pos_fixture_fill(0, field);
    const float c[4][2] = {{-.5f, -.5f}, {.5f, -.5f}, {.5f, .5f}, {-.5f, .5f}};
    for (int i = 0; i < 4; i++) {
      quad[i] = mesh_face_of(pos_fixture_elem(c[i][0], c[i][1], 0, 0));
      ASSERT_NE(quad[i], nullptr) << i;
    }
    // The crack: the geometry edge from (-1, 0) to the tip at the origin.
    tip = vertex_at(GEO_MODEL, 0, 0);
    Vertex *mouth = vertex_at(GEO_MODEL, -1, 0);
    ASSERT_NE(tip, nullptr);
    ASSERT_NE(mouth, nullptr);
    red_setmodel(GEO_MODEL);
    int n = 0;
    red_g_nev(tip, &n);
    std::vector<Edge *> edges(static_cast<size_t>(n), nullptr);
    red_g_evlist(tip, edges.data(), n);
    for (Edge *e : edges) {
      Vertex *a = nullptr, *b = nullptr;
      red_g_ve(e, &a, &b);
      if (a == mouth || b == mouth)
        crack_edge = e;
    }
    ASSERT_NE(crack_edge, nullptr);
    RecCrack script;
    crk = rec_crack_new(script);
    sas_SetDCedge(crack_edge, eSurf);
    sas_SetCrkGeoEdge(crack_edge, crk);
    sas_SetDCvt(tip, vMixedBdry);
    sas_SetDCvt(mouth, vOpenBdry);
    msh_tip = vertex_at(MSH_MODEL, 0, 0);
    ASSERT_NE(msh_tip, nullptr);
  }
  void TearDown() override
  {
    rec_clear();
    gbl_vldrreset();
  }
  Face *quad[4] = {};
  Vertex *tip = nullptr, *msh_tip = nullptr;
  Edge *crack_edge = nullptr;
  OdcObject crk = 0;
};

TEST_F(GblCrkTStress, RingInElementOrderIsAssignedAndTheOtherOrderRefused)
{
  // One way round the fan follows the elements' own orientation, the other goes against it.
  const std::vector<int> orders[2] = {{0, 1, 2, 3}, {0, 3, 2, 1}};
  int assigned = -1;
  for (int k = 0; k < 2; k++) {
    std::vector<FaceData> data;
    for (int i : orders[k])
      data.push_back(FaceData{quad[i], MSH});
    std::vector<El_ContourData> el(4, El_ContourData{});
    ContourData cd{4, data.data(), el.data()};
    if (!gbl_assign_contour(tip, cd))
      continue;
    EXPECT_EQ(assigned, -1) << "both orders assigned";
    assigned = k;
    for (int e = 0; e < 4; e++) {
      SCOPED_TRACE(e);
      ASSERT_EQ(el[size_t(e)].num_nodes, 4);
      // Every element starts at the tip node; its displacements are the field's: the
      // component's code there, and x + 2 y more at the far corner.
      EXPECT_NEAR(el[size_t(e)].coord[0].x, 0, 1e-6);
      EXPECT_NEAR(el[size_t(e)].coord[0].y, 0, 1e-6);
      const GeoPoint p = el[size_t(e)].coord[2];
      EXPECT_NEAR(std::abs(p.x) + std::abs(p.y), 2, 1e-5);
      EXPECT_NEAR(el[size_t(e)].disp[2].x - el[size_t(e)].disp[0].x, p.x + 2 * p.y, 1e-5);
      EXPECT_NEAR(el[size_t(e)].disp[2].z - el[size_t(e)].disp[0].z, p.x + 2 * p.y, 1e-5);
      const float last[4] = {1, 0, 0, 1}, inner[4] = {1, 0, 0, 0};
      for (int i = 0; i < 4; i++)
        EXPECT_EQ(el[size_t(e)].q[i], e == 3 ? last[i] : inner[i]);
    }
  }
  ASSERT_NE(assigned, -1) << "neither order assigned";

  // The commands: the wrong order is refused with its message, the right one reaches the crack.
  VtxPnt pick{msh_tip, MSH, 0, 0, 0};
  for (int k = 0; k < 2; k++) {
    std::vector<FaceData> data;
    for (int i : orders[k])
      data.push_back(FaceData{quad[i], MSH});
    gblFaceCollection col{4, data.data()};
    rec_log().clear();
    testing::internal::CaptureStdout();
    const int r = gbl_crk_t_contour(&pick, &col);
    const std::string out = testing::internal::GetCapturedStdout();
    if (k == assigned) {
      EXPECT_EQ(r, 1) << out;
      EXPECT_EQ(rec_selectors(crk), "computeTint_PF computeTint_BR ");
    } else {
      EXPECT_EQ(r, 0);
      EXPECT_EQ(out, "Cannot assign data for contour integral in gbl_crk_t_contour.\n");
      EXPECT_EQ(rec_selectors(crk), "");
    }
  }
  // A vertex that is no tip.
  VtxPnt plain{vertex_at(MSH_MODEL, 1, 1), MSH, 0, 0, 0};
  std::vector<FaceData> data(1, FaceData{quad[0], MSH});
  gblFaceCollection one{1, data.data()};
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_crk_t_contour_gn(&plain, &one), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "The vertex chosen is not a crack tip.\n");
}

// The displacement correlation hands the crack the coordinates and displacements of the two
// picked vertices and of their mates (the vertices themselves in this uncracked mesh), in the
// order A, mate of A, B, mate of B; the crack is the one of A's geometry vertex on the mouth.
TEST_F(GblCrkTStress, DisplacementCorrelationHandsTheFourNodesToTheCrack)
{
  VtxPnt pick{msh_tip, MSH, 0, 0, 0};
  Vertex *a = vertex_at(MSH_MODEL, -1, 0), *b = vertex_at(MSH_MODEL, -1, -1);
  ASSERT_TRUE(a && b);
  const GeoPoint at[4] = {{-1, 0, 0}, {-1, 0, 0}, {-1, -1, 0}, {-1, -1, 0}};
  for (const char *sel : {"computeTdsp", "computeTdspGN"}) {
    SCOPED_TRACE(sel);
    VtxPnt two[2] = {{a, MSH, 0, 0, 0}, {b, MSH, 0, 0, 0}};
    rec_log().clear();
    rec_crack(crk).tdsp.clear();
    const bool gn = std::string(sel) == "computeTdspGN";
    ASSERT_EQ(gn ? gbl_crk_t_disp_gn(&pick, two) : gbl_crk_t_disp(&pick, two), 1);
    EXPECT_EQ(rec_selectors(crk), std::string(sel) + " ");
    ASSERT_EQ(rec_log().size(), 1u);
    EXPECT_EQ(rec_log()[0].a[0], OdcPtrToArg(tip));
    const std::vector<DispCorrData> &d = rec_crack(crk).tdsp;
    ASSERT_EQ(d.size(), 4u);
    for (int i = 0; i < 4; i++) {
      SCOPED_TRACE(i);
      const GeoPoint &p = at[i];
      EXPECT_NEAR(d[size_t(i)].coord.x, p.x, 1e-6);
      EXPECT_NEAR(d[size_t(i)].coord.y, p.y, 1e-6);
      // The field with the displacement codes 1, 2 and 3.
      EXPECT_NEAR(d[size_t(i)].disp.x, 1 + p.x + 2 * p.y, 1e-5);
      EXPECT_NEAR(d[size_t(i)].disp.y, 2 + p.x + 2 * p.y, 1e-5);
      EXPECT_NEAR(d[size_t(i)].disp.z, 3 + p.x + 2 * p.y, 1e-5);
    }
  }
  // The crack's refusal is the command's; a first vertex on no crack reaches no crack.
  rec_crack(crk).answers["computeTdsp"] = 0;
  VtxPnt two[2] = {{a, MSH, 0, 0, 0}, {b, MSH, 0, 0, 0}};
  EXPECT_EQ(gbl_crk_t_disp(&pick, two), 0);
  rec_log().clear();
  VtxPnt off[2] = {{vertex_at(MSH_MODEL, 1, 1), MSH, 0, 0, 0}, {b, MSH, 0, 0, 0}};
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_crk_t_disp(&pick, off), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "The vertex chosen is not part of a crack.\n");
  EXPECT_EQ(rec_selectors(crk), "");
}

TEST_F(GblCrkTStress, NodeOrderAndSharedEdgeOfTwoElements)
{
  const int e1 = pos_fixture_elem(-.5f, -.5f, 0, 0), e2 = pos_fixture_elem(.5f, -.5f, 0, 0);
  const int e3 = pos_fixture_elem(.5f, .5f, 0, 0);
  const int origin = pos_fixture_node(0, 0, 0);
  int nd[4] = {origin, 0, 0, 0};
  ASSERT_EQ(gbl_contour_nd_order(e1, nd), 1);
  EXPECT_EQ(nd[0], origin);
  // A node of no element of e1: nothing ordered, nd unchanged.
  int other[4] = {pos_fixture_node(1, 1, 0), -7, -7, -7};
  EXPECT_EQ(gbl_contour_nd_order(e1, other), 0);
  EXPECT_EQ(other[1], -7);
  // e1 and e2 share an edge at the origin, e1 and e3 only the origin.
  const int across = gbl_contour_edge_idx(e2, nd);
  const int before = gbl_contour_edge_idx(pos_fixture_elem(-.5f, .5f, 0, 0), nd);
  EXPECT_TRUE((across == 3 && before == 0) || (across == 0 && before == 3)) << across << before;
  EXPECT_EQ(gbl_contour_edge_idx(e3, nd), 0);
}

} // namespace
