// Edge and face services of the geometry page on the unit cube: edges across faces from surface
// points (splitting the edges they lie on), a face from a chain of those edges that cuts the
// cube in two on every level, and the refusals.

#include "Gbl/gbl_geoadd.h"

#include "Gbl/gbl_map.h"
#include "Gbl/test/gbl_chk_fixture.h"
#include "Host/host_display.h"
#include "Red/red_adj.h"
#include "Red/test/red_check.h"
#include "Red/test/red_hier_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class GblGeoAdd : public GblModel {
protected:
  void SetUp() override
  {
    GblModel::SetUp();
    host_display = HostDisplayRecord{};
  }
  // The point of the face nearest to (x, y, z), with the face's parameters.
  Map_pnt on(Face *f, float x, float y, float z)
  {
    float tol = 1e-3f;
    GeoPoint p{x, y, z};
    Map_pnt m{};
    EXPECT_EQ(gbl_i_clstpt_face(GEO, &tol, f, &p, &m, 0), 1) << x << " " << y << " " << z;
    m.c_tol = 1e-3f;
    m.vt = nullptr;
    return m;
  }
  // The edge across the side face whose centre is c, between the two points at height z on
  // its vertical edges.
  Edge *across(GeoPoint c, GeoPoint a, GeoPoint b)
  {
    Face *f = geo_face_at(c.x, c.y, c.z);
    Map_pnt pts[2] = {on(f, a.x, a.y, a.z), on(f, b.x, b.y, b.z)};
    Edge *e = nullptr;
    EXPECT_EQ(GblAddNewEdge(pts, &e), 1);
    return e;
  }
};

} // namespace

TEST_F(GblGeoAdd, EdgesAcrossTheSidesAndAFaceThroughThemCutTheCubeOnEveryLevel)
{
  build_box();
  int faces[5], regions[5], edges[5];
  for (int lv = GEO; lv <= MSH; lv++) {
    faces[lv] = count(static_cast<Hchy_level>(lv), FACE);
    edges[lv] = count(static_cast<Hchy_level>(lv), EDGE);
    regions[lv] = count(static_cast<Hchy_level>(lv), REGION);
  }
  // A ring at z = 0.5: the first edge splits two vertical edges, the others reuse one vertex
  // each and split one more edge, the last reuses both.
  const float h = 0.5f;
  std::vector<Edge *> ring = {
      across({0.5f, 0, h}, {0, 0, h}, {1, 0, h}), across({1, 0.5f, h}, {1, 0, h}, {1, 1, h}),
      across({0.5f, 1, h}, {1, 1, h}, {0, 1, h}), across({0, 0.5f, h}, {0, 1, h}, {0, 0, h})};
  for (Edge *e : ring)
    ASSERT_NE(e, nullptr);
  check("ring");
  EXPECT_EQ(red_hier_report(), "");
  for (int lv = GEO; lv <= MSH; lv++) {
    // Four vertical edges split and four new edges across the sides, which split four faces.
    EXPECT_EQ(count(static_cast<Hchy_level>(lv), EDGE), edges[lv] + 8) << lv;
    EXPECT_EQ(count(static_cast<Hchy_level>(lv), FACE), faces[lv] + 4) << lv;
  }
  // The edges themselves refresh nothing (the caller does it); the four splits on the way
  // each refresh the geometry level.
  EXPECT_EQ(host_display.dspobj_builds, 4);
  EXPECT_EQ(host_display.dspobj_updates, 0);

  std::vector<EdgeData> chain;
  for (Edge *e : ring)
    chain.push_back({e, GEO});
  Vertex *start = geo_vertex_at(0, 0, h);
  ASSERT_NE(start, nullptr);
  std::vector<VtData> corners = {{geo_vertex_at(0, 0, h), GEO},
                                 {geo_vertex_at(1, 0, h), GEO},
                                 {geo_vertex_at(1, 1, h), GEO},
                                 {geo_vertex_at(0, 1, h), GEO}};
  CreateFaceDsc dsc{};
  dsc.reg = RegData{nullptr, GEO}; // the region holding the new face
  dsc.n_edges = 4;
  dsc.edges = chain.data();
  dsc.v_begin = start;
  dsc.n_corners = 4;
  dsc.corners = corners.data();
  dsc.face_type = 0;
  Face *cut = nullptr;
  ASSERT_EQ(GblCreateNewFace(&dsc, &cut, 0), 1) << messages();
  ASSERT_NE(cut, nullptr);
  check("cut");
  EXPECT_EQ(red_hier_report(), "");
  for (int lv = GEO; lv <= MSH; lv++) {
    EXPECT_EQ(count(static_cast<Hchy_level>(lv), FACE), faces[lv] + 5) << lv;
    EXPECT_EQ(count(static_cast<Hchy_level>(lv), REGION), regions[lv] + 1) << lv;
  }
  // The face change refreshes the geometry level's display once.
  EXPECT_EQ(host_display.dspobj_builds, 5);
}

TEST_F(GblGeoAdd, AChainThatDoesNotCloseAndAnUnknownTypeAreRefused)
{
  build_box();
  const float h = 0.5f;
  Edge *a = across({0.5f, 0, h}, {0, 0, h}, {1, 0, h});
  Edge *b = across({0, 0.5f, h}, {0, 1, h}, {0, 0, h});
  ASSERT_TRUE(a && b);
  const std::string before = red_topology_text(), levels = red_hier_snapshot();
  // b does not continue a from its far end.
  std::vector<EdgeData> chain = {{a, GEO}, {b, GEO}, {a, GEO}};
  std::vector<VtData> corners = {{geo_vertex_at(0, 0, h), GEO}};
  CreateFaceDsc dsc{};
  dsc.reg = RegData{nullptr, GEO};
  dsc.n_edges = 3;
  dsc.edges = chain.data();
  dsc.v_begin = geo_vertex_at(0, 0, h);
  dsc.n_corners = 1;
  dsc.corners = corners.data();
  dsc.face_type = 0;
  clear_messages();
  Face *f = nullptr;
  EXPECT_EQ(GblCreateNewFace(&dsc, &f, 0), 0);
  EXPECT_TRUE(said("Vertex list not consistent")) << messages();
  EXPECT_TRUE(said("Failed creating new face")) << messages();
  EXPECT_EQ(f, nullptr);
  dsc.face_type = 3;
  EXPECT_EQ(GblCreateNewFace(&dsc, &f, 0), 0);
  IntrFcBdyDsc bad{};
  bad.geo_type = 4;
  EXPECT_EQ(GblAddNewFace(&bad, &f, 0), 0);
  EXPECT_EQ(red_text_diff(before, red_topology_text()), "");
  EXPECT_EQ(red_hier_snapshot(), levels);
}
