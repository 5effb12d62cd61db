// The geometry-level vertex service and the edges through a region, on the unit cube of all five
// levels: points classified near a vertex, near an edge, on a face and inside, and wire edges
// built from point lists.

#include "Gbl/gbl_geo.h"
#include "Gbl/gbl_geoadd.h"

#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/test/gbl_chk_fixture.h"
#include "Host/host_display.h"
#include "Red/red_adj.h"
#include "Red/red_inq.h"
#include "Red/test/red_hier_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_geomdesc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

class GblGeoVertex : public GblModel {
protected:
  void SetUp() override
  {
    GblModel::SetUp();
    host_display = HostDisplayRecord{};
  }
  static Map_pnt point(float x, float y, float z)
  {
    Map_pnt m{};
    m.f_type = GEO;
    m.x = x;
    m.y = y;
    m.z = z;
    m.c_tol = 1e-3f;
    return m;
  }
  void counts(int out[5])
  {
    for (int lv = GEO; lv <= MSH; lv++)
      out[lv] = count(static_cast<Hchy_level>(lv), VERTEX);
  }
  // Edge through the points, from GblCreateNewEdge (or the B-spline form).
  Edge *through(std::vector<Map_pnt> pts, bool bspl = false)
  {
    CreateEdgeDsc d{RegData{nullptr, GEO}, static_cast<int>(pts.size()), pts.data()};
    float tol = 1e-3f;
    Edge *e = nullptr;
    const int ok = bspl ? GblCreateNewBsplEdge(&d, &tol, &e) : GblCreateNewEdge(&d, &tol, &e);
    return ok == 1 ? e : nullptr;
  }
  static Geo_type geotype(Edge *e)
  {
    return static_cast<Geo_type>(reinterpret_cast<intptr_t>(
        sas_edge(GET_E_GEOTYPE, reinterpret_cast<Sas_arg>(e->a_ptr), 0, 0, 0)));
  }
};

TEST_F(GblGeoVertex, PointsBecomeVerticesByWhatTheyLieNear)
{
  build_box();
  struct Case {
    float x, y, z;
    const char *told; ///< the message of the case ("" for none)
    int added;        ///< vertices more on every level
    float vx, vy, vz; ///< where the vertex used stands
    int dangling;     ///< the geometry's dangling-edge flag afterwards
  };
  const Case cases[] = {
      {0.0004f, 0.0003f, 0, "Vertex already exists. ", 0, 0, 0, 0, 0},
      {0.5f, 0.0004f, 0, "Splitting edge to add vertex. ", 1, 0.5f, 0, 0, 0},
      // A lone vertex in a face leaves the faces without closed outlines.
      {0.3f, 0.6f, 0, "", 1, 0.3f, 0.6f, 0, 1},
      {0.5f, 0.5f, 0.5f, "", 1, 0.5f, 0.5f, 0.5f, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.x + 10 * c.y + 100 * c.z);
    clear_messages();
    int before[5], after[5];
    counts(before);
    Map_pnt p = point(c.x, c.y, c.z);
    float tol = 1e-3f;
    Vertex *v = nullptr;
    ASSERT_EQ(gbl_add_vertex(&p, &tol, 0, &v), 1) << messages();
    check("vertex");
    EXPECT_EQ(red_hier_report(), "");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v, geo_vertex_at(c.vx, c.vy, c.vz));
    if (*c.told) {
      EXPECT_TRUE(said(c.told)) << messages();
    }
    counts(after);
    for (int lv = GEO; lv <= MSH; lv++)
      EXPECT_EQ(after[lv], before[lv] + c.added) << lv;
    // The geometry's state follows the edit.
    EXPECT_EQ(gbl_vldrcurr(TST_GEO_DNGEDGES, 0, 0), c.dangling);
  }
  // Status 5 and 6 move the point onto the vertex used.
  Map_pnt near = point(0.0004f, 1, 0.0003f);
  float tol = 1e-3f;
  Vertex *v = nullptr;
  ASSERT_EQ(gbl_add_vertex(&near, &tol, 0, &v), 1);
  EXPECT_EQ(near.x, 0.0f);
  EXPECT_EQ(near.z, 0.0f);
}

TEST_F(GblGeoVertex, EdgesThroughTheRegionAreStraightForTwoPointsAndCurvedForMore)
{
  build_box();
  int before[5];
  for (int lv = GEO; lv <= MSH; lv++)
    before[lv] = count(static_cast<Hchy_level>(lv), EDGE);
  Edge *line = through({point(0.2f, 0.5f, 0.5f), point(0.8f, 0.5f, 0.5f)});
  ASSERT_NE(line, nullptr) << messages();
  check("straight wire edge");
  EXPECT_EQ(red_hier_report(), "");
  EXPECT_EQ(geotype(line), LINE_EDGE);
  std::vector<Map_pnt> five;
  for (int i = 0; i < 5; i++)
    five.push_back(point(0.5f, 0.1f + 0.2f * i, 0.3f + 0.05f * i * (4 - i)));
  Edge *curve = through(five);
  ASSERT_NE(curve, nullptr) << messages();
  check("curved wire edge");
  EXPECT_EQ(geotype(curve), BSPL_EDGE);
  // The B-spline form makes the same edge from the same input.
  std::vector<Map_pnt> shifted = five;
  for (Map_pnt &m : shifted)
    m.x = 0.6f;
  Edge *same = through(shifted, true);
  ASSERT_NE(same, nullptr) << messages();
  EXPECT_EQ(geotype(same), BSPL_EDGE);
  EXPECT_EQ(red_hier_report(), "");
  for (int lv = GEO; lv <= MSH; lv++)
    EXPECT_EQ(count(static_cast<Hchy_level>(lv), EDGE), before[lv] + 3) << lv;
}

TEST_F(GblGeoVertex, RefusedEdgesLeaveTheModelAlone)
{
  build_two_boxes();
  const std::string before = red_topology_text();
  EXPECT_EQ(through({point(0.5f, 0.5f, 0.25f), point(0.5f, 0.5f, 0.2505f)}), nullptr);
  EXPECT_TRUE(said("End points too close together - no edge added")) << messages();
  EXPECT_EQ(through({point(0.5f, 0.5f, 0.25f), point(0.5f, 0.5f, 0.75f)}), nullptr);
  EXPECT_TRUE(said("Points in more than one region")) << messages();
  EXPECT_EQ(red_text_diff(before, red_topology_text()), "");
}

} // namespace

// An end point on a vertex with a crack mate ends the edge on the mate. A real mate stands
// where its vertex stands; here the opposite corner plays the mate, so the test sees which of
// the two the edge takes.
TEST_F(GblGeoVertex, AnEndOnAMatedVertexEndsOnItsMate)
{
  build_box();
  Vertex *corner = geo_vertex_at(0, 0, 0), *mate = geo_vertex_at(1, 1, 1);
  ASSERT_NE(corner, nullptr);
  ASSERT_NE(mate, nullptr);
  sas_SetMateVt(corner, mate);
  Edge *e = through({point(0, 0, 0), point(0.5f, 0.5f, 0.4f)});
  sas_RemoveMateVt(corner);
  ASSERT_NE(e, nullptr) << messages();
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(e, &a, &b);
  EXPECT_TRUE(a == mate || b == mate);
  EXPECT_FALSE(a == corner || b == corner);
  check("edge from the mate");
  EXPECT_EQ(red_hier_report(), "");
}
