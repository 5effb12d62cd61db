// Geometry-level services: edge lengths, the edge split with its refusal near the ends, its
// crack-front refresh and display refresh, and the state update after an edit.

#include "Gbl/gbl_geo.h"

#include "Gas/gas_crk.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/test/gbl_chk_fixture.h"
#include "Host/host_display.h"
#include "Odcp/odc_object.h"
#include "Red/red_addmanif.h"
#include "Red/red_adj.h"
#include "Red/red_euler.h"
#include "Red/test/red_check.h"
#include "Red/test/red_hier_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

// Exercises gbl_geo_edge_length, gbl_spt_ge and gbl_geo_state_update on small box models,
// comparing counts, snapshots and flags around each call. FrontCrack is a tiny runtime class whose
// fillFrontLists method bumps the counter fills; the crack-front test hangs an instance on an edge
// and reads that counter after each split. The fixture zeroes host_display for each test, so the
// display counts belong to that test alone. Its along helper turns an edge and a ratio into the
// EdgPnt a split takes.
ODC_DECLARE_CLASS(FrontCrack);

namespace {

// A crack class that records the front-list rebuilds it is asked for.
struct FrontCrackRec {
  OdcCorePart core;
};

// Shared by every FrontCrack object and not reset by SetUp, so a test must zero it before
// counting.
int fills = 0;

OdcReturnVal
front_fill(ODC_METHOD_PARAMS)
{
  fills++;
  return 1;
}

// Takes the object off the crack list before the superclass frees it; in the other order
// gas_RemoveCRK would be handed an object already freed.
OdcReturnVal
front_free(ODC_METHOD_PARAMS)
{
  gas_RemoveCRK(self);
  OdcSendSuper(self, &FrontCrackClassRec, "free", 0, 0, 0, 0, 0);
  return 0;
}

// Here self is the factory, so the super call names the factory record, not the class record that
// front_free uses.
OdcReturnVal
front_new(ODC_METHOD_PARAMS)
{
  OdcObject obj = OdcSendSuper(self, &FrontCrackFactoryRec, "new", 0, 0, 0, 0, 0);
  gas_AddCRK(gasThreeDCrack, obj);
  return obj;
}

const OdcSelEntry front_sels[] = {{"fillFrontLists", front_fill}, {"free", front_free}};
const OdcSelEntry front_factory_sels[] = {{"new", front_new}};

} // namespace

// Must stand at global scope, where the class was declared, so the unnamed namespace is closed
// above and reopened below.
ODC_DEFINE_CLASS(FrontCrack,
                 "FrontCrack",
                 OdcObject,
                 sizeof(FrontCrackRec),
                 front_sels,
                 std::size(front_sels),
                 nullptr,
                 0,
                 front_factory_sels,
                 std::size(front_factory_sels));

namespace {

class GblGeo : public GblModel {
protected:
  void SetUp() override
  {
    GblModel::SetUp();
    host_display = HostDisplayRecord{};
  }
  // The point at ratio t of a straight GEO edge.
  EdgPnt along(Edge *e, float t)
  {
    Vertex *v1 = nullptr, *v2 = nullptr;
    // t runs from v1 to v2 in the order given here, so which end a ratio such as 0.4 lies nearer
    // depends on the edge's direction.
    red_g_ve(e, &v1, &v2);
    GeoPoint p{0, 0, 0}, q{0, 0, 0};
    sas_vertex(GET_XYZ, reinterpret_cast<Sas_arg>(v1->a_ptr), reinterpret_cast<Sas_arg>(&p), 0, 0);
    sas_vertex(GET_XYZ, reinterpret_cast<Sas_arg>(v2->a_ptr), reinterpret_cast<Sas_arg>(&q), 0, 0);
    return EdgPnt{e, GEO, p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), p.z + t * (q.z - p.z), t};
  }
  int test(Gbl_message msg)
  {
    return gbl_vldrcurr(msg, 0, 0);
  }
};

} // namespace

TEST_F(GblGeo, EdgeLengthsComeFromTheGeometryOnEveryLevel)
{
  build_l_block();
  struct Case {
    GeoPoint mid;
    float len;
  } cases[] = {
      {{1, 0, 0}, 2}, {{0, 1, 0}, 2}, {{2, 0.5f, 1}, 1}, {{1, 1, 0.5f}, 1}, {{1.5f, 1, 1}, 1}};
  for (const Case &c : cases) {
    // No length is negative, so a call that returns 1 without writing len still fails the check.
    float len = -1;
    ASSERT_EQ(gbl_geo_edge_length(geo_edge_at(c.mid.x, c.mid.y, c.mid.z), &len), 1);
    EXPECT_NEAR(len, c.len, 1e-5);
  }
  Edge *geo = geo_edge_at(1, 0, 0);
  // Subdivision and mesh edges are straight by construction and carry no geometry.
  for (int lv = GEO; lv < SRG; lv++) {
    Edge *below = reinterpret_cast<Edge *>(
        red_lvl_child(static_cast<Hchy_level>(lv), EDGE, reinterpret_cast<char *>(geo)));
    ASSERT_NE(below, nullptr) << lv;
    float len = -1;
    ASSERT_EQ(gbl_geo_edge_length(below, &len), 1) << lv;
    EXPECT_NEAR(len, 2.0f, 1e-5) << lv;
    // The child becomes the next parent, so each pass goes one level further down.
    geo = below;
  }
}

TEST_F(GblGeo, SplitsNearAnEndAreRefusedAndChangeNothing)
{
  build_box();
  Edge *e = geo_edge_at(0.5f, 0, 0);
  // Taken once before the loop, so both refusals are compared with the untouched model.
  const std::string before = red_topology_text(), levels = red_hier_snapshot();
  for (float t : {0.0009f, 0.9991f}) {
    // Without this the second ratio could pass on the message left by the first.
    clear_messages();
    EdgPnt ep = along(e, t);
    EXPECT_EQ(gbl_spt_ge(&ep), 0) << t;
    EXPECT_TRUE(said("SPLIT_PT_CLS_V")) << t << "\n" << messages();
    EXPECT_EQ(red_text_diff(before, red_topology_text()), "") << t;
    EXPECT_EQ(red_hier_snapshot(), levels) << t;
  }
  EXPECT_EQ(host_display.dspobj_builds + host_display.dspobj_updates, 0);
}

TEST_F(GblGeo, AMidEdgeSplitReachesAllFiveLevels)
{
  build_box();
  int edges[5], verts[5];
  for (int lv = GEO; lv <= MSH; lv++) {
    edges[lv] = count(static_cast<Hchy_level>(lv), EDGE);
    verts[lv] = count(static_cast<Hchy_level>(lv), VERTEX);
  }
  EdgPnt ep = along(geo_edge_at(0.5f, 0, 0), 0.5f);
  ASSERT_EQ(gbl_spt_ge(&ep), 1);
  check("split");
  EXPECT_EQ(red_hier_report(), "");
  for (int lv = GEO; lv <= MSH; lv++) {
    EXPECT_EQ(count(static_cast<Hchy_level>(lv), EDGE), edges[lv] + 1) << lv;
    EXPECT_EQ(count(static_cast<Hchy_level>(lv), VERTEX), verts[lv] + 1) << lv;
  }
  EXPECT_NE(geo_vertex_at(0.5f, 0, 0), nullptr);
  // The geometry level's object is rebuilt, or only updated while the default segment is open.
  EXPECT_EQ(host_display.dspobj_builds, 1);
  EXPECT_EQ(host_display.last_dspobj, 0);
  host_display.defseg_open = 1;
  // The first split left a piece from x = 0.5 to 1, so it is looked up at its middle, 0.75, and
  // halved there.
  EdgPnt again = along(geo_edge_at(0.75f, 0, 0), 0.5f);
  ASSERT_EQ(gbl_spt_ge(&again), 1);
  check("second split");
  EXPECT_EQ(host_display.dspobj_builds, 1);
  EXPECT_EQ(host_display.dspobj_updates, 1);
}

TEST_F(GblGeo, SplittingACrackFrontEdgeRebuildsTheFrontLists)
{
  build_box();
  Edge *front = geo_edge_at(0.5f, 0, 0), *plain = geo_edge_at(0.5f, 1, 0);
  const OdcObject crk = OdcSendFactoryMsg(FrontCrackClass, "new", 0, 0, 0, 0, 0);
  sas_SetDCedge(front, eFrntBdry);
  sas_SetCrkGeoEdge(front, crk);
  fills = 0;
  EdgPnt ep = along(front, 0.4f);
  ASSERT_EQ(gbl_spt_ge(&ep), 1);
  EXPECT_EQ(fills, 1);
  EdgPnt other{plain, GEO, 0.5f, 1, 0, 0.5f};
  ASSERT_EQ(gbl_spt_ge(&other), 1);
  // The plain edge has neither front mark nor crack link, so the count stays at 1.
  EXPECT_EQ(fills, 1);
  check("front split");
  OdcSendMsg(crk, "free", 0, 0, 0, 0, 0, 0);
}

TEST_F(GblGeo, TheStateUpdateFollowsTheHomogeneityOfTheGeometry)
{
  // An open box: faces with free space on both sides, but no slit.
  gbl_vldrcurr(SET_SHELL_TOPOLOGY, 0, 0);
  // Corners run counter-clockwise seen from outside: in the first quad (0,1,0) x (1,0,0) =
  // (0,0,-1), pointing down out of the bottom. The last quad is the top, held back to leave the
  // box open.
  const GblQuad box[6] = {
      {0, 0, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0}, {0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1},
      {0, 0, 0, 0, 0, 1, 0, 1, 1, 0, 1, 0}, {1, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1},
      {0, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0}, {0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1}};
  for (int i = 0; i < 5; i++)
    ASSERT_EQ(add_face(box[i]), 1);
  gbl_geo_state_update();
  EXPECT_EQ(test(TST_GEO_DNGEDGES), 0);
  EXPECT_EQ(test(TST_SHELL_TOPOLOGY), 1); // not a closed solid yet
  gbl_vldrcurr(CLR_SHELL_TOPOLOGY, 0, 0);
  EXPECT_EQ(test(TST_GEO_DNGFACES), 1);
  // Set again so that the update after the sixth face has to clear it itself.
  gbl_vldrcurr(SET_SHELL_TOPOLOGY, 0, 0);

  ASSERT_EQ(add_face(box[5]), 1);
  gbl_geo_state_update();
  EXPECT_EQ(test(TST_GEO_DNGEDGES), 0);
  EXPECT_EQ(test(TST_GEO_DNGFACES), 0);
  EXPECT_EQ(test(TST_SHELL_TOPOLOGY), 0);

  // A vertex loop on a geometry face is a dangling edge.
  red_setmodel(GEO_MODEL);
  Vertex *v = nullptr;
  Loop *l = nullptr;
  ASSERT_EQ(red_m_vl(faces[0], &v, &l), 1);
  check("vertex loop");
  // The loop was made by a direct kernel call, so the flags are brought up to date here before
  // they are read.
  gbl_geo_state_update();
  EXPECT_EQ(test(TST_GEO_DNGEDGES), 1);
  EXPECT_EQ(test(TST_GEO_DNGFACES), 0);
}
