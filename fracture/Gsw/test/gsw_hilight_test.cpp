/*
 * Checks the highlight functions by counting the vector vertices and polygons they leave in the
 * open segment and by reading the colour of the records. An edge adds one pair of vertices and a
 * point adds one marker cube, so a total tells exactly what was drawn. The model comes from the
 * small fixtures or from a built block, and the edge subdivision test also reads the host's
 * counters to see which bias routine was chosen.
 */
#include <gtest/gtest.h>

#include "Gsw/test/gsw_test_host.h"

#include "Gsw/gsw_Hilight.h"
#include "Gsw/gsw_Primtvs.h"
#include "Red/red_adj.h"
#include "Red/red_euler.h"
#include "Red/test/red_build.h"
#include "Red/test/red_crack_fixture.h"
#include "Red/test/red_hier_fixture.h"
#include "Sas/sas_geomdesc.h"

#include <vector>

using namespace gswt;

namespace {

// Vertices in one point marker: a cube's 12 edges, each stored as a separate pair.
constexpr int kMarker = 24;

using GswHilight = SegmentScene;

TEST_F(GswHilight, ListsSkipNullEntriesAndTakeTheirColours)
{
  RedFixture fx = red_build_square(GEO_MODEL, check);
  Vertex *vl[3] = {fx.v[0], nullptr, fx.v[2]};
  gsw_hilite_vts(3, vl);
  ASSERT_EQ(vectors_of(seg).size(), 1u);
  EXPECT_EQ(vector_vertices(seg), 2 * kMarker);
  EXPECT_EQ(vectors_of(seg)[0]->color_tdg.r, 1.0f); // points red
  EXPECT_EQ(vectors_of(seg)[0]->color_tdg.g, 0.0f);

  fresh();
  Edge *el[4] = {nullptr, fx.e[0], fx.e[1], nullptr};
  gsw_hilite_edges(4, el);
  // Two real edges of two vertices each; the null entries at both ends of the list add nothing.
  EXPECT_EQ(vector_vertices(seg), 4);
  EXPECT_EQ(vectors_of(seg)[0]->color_tdg.g, 1.0f); // edges green

  fresh();
  TdgVertex p[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  // A polyline of one point has no segment and leaves no record. Three points make two segments,
  // that is four vertices.
  gsw_HilightSegs(ctx, 1, p);
  EXPECT_TRUE(vectors_of(seg).empty());
  gsw_HilightSegs(ctx, 3, p);
  EXPECT_EQ(vector_vertices(seg), 4);
  fresh();
  gsw_HilightPts(ctx, 3, p);
  gsw_hilite_mypts(2, p);
  // The two point calls leave separate records, the second in its own colour, so the order of the
  // calls can be read from the list.
  ASSERT_EQ(vectors_of(seg).size(), 2u);
  EXPECT_EQ(vectors_of(seg)[0]->num_vert, 3 * kMarker);
  EXPECT_EQ(vectors_of(seg)[1]->color_tdg.b, 1.0f); // crack-vertex white
}

TEST_F(GswHilight, FaceBoundariesDrawEveryEdgeLoop)
{
  HoleFace h = make_hole_face(check);
  Face *outer = h.face, *inner = h.emptied;
  Vertex *lone = nullptr;
  Loop *lone_loop = nullptr;
  gsw_hilite_face(outer);
  ASSERT_EQ(vectors_of(seg).size(), 1u);
  // Four outer edges and four hole edges at two vertices each. The face also owns a loop of a
  // single vertex, which adds nothing to the count.
  EXPECT_EQ(vector_vertices(seg), 16);
  EXPECT_EQ(vectors_of(seg)[0]->color_tdg.b, 1.0f); // faces blue
  EXPECT_EQ(vectors_of(seg)[0]->color_tdg.r, 0.0f);

  // The emptied face given only a vertex loop draws nothing.
  ASSERT_EQ(red_m_vl(inner, &lone, &lone_loop), 1);
  fresh();
  gsw_hilite_face(inner);
  EXPECT_TRUE(vectors_of(seg).empty());

  fresh();
  // The null entry and the face without edges are passed over, so the total stays that of the
  // outer face alone.
  Face *list[3] = {outer, nullptr, inner};
  gsw_hilite_faces(3, list);
  EXPECT_EQ(vector_vertices(seg), 16);
  fresh();
  gsw_hilite_faceid(outer);
  EXPECT_EQ(vectors_of(seg)[0]->color_tdg.r, 1.0f); // mesh colour red
}

TEST_F(GswHilight, MeshTriangleIsThreeEdgesAndAClosedPolygon)
{
  RedFixture fx = red_build_tetrahedron(GEO_MODEL, check);
  gsw_hilite_msh_face(fx.f[0]);
  // Three edges give six vertices; the polygon has four points because it repeats its first corner
  // at the end.
  EXPECT_EQ(vector_vertices(seg), 6);
  const auto polys = polygons_of(seg);
  ASSERT_EQ(polys.size(), 1u);
  ASSERT_EQ(polys[0]->num_vert, 4);
  EXPECT_EQ(polys[0]->coords[3].x, polys[0]->coords[0].x);
  EXPECT_EQ(polys[0]->coords[3].y, polys[0]->coords[0].y);
  EXPECT_EQ(polys[0]->coords[3].z, polys[0]->coords[0].z);
  // The three distinct corners are the face's vertices.
  int found = 0;
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) {
      const GeoPoint q = xyz_of(fx.v[j]);
      found += polys[0]->coords[i].x == q.x && polys[0]->coords[i].y == q.y &&
               polys[0]->coords[i].z == q.z;
    }
  // The vertices are distinct, so a corner can match at most one of them, and 3 is reached only if
  // every corner is a vertex of the face.
  EXPECT_EQ(found, 3);
}

TEST_F(GswHilight, RegionEdgesOnALevelLeaveThatLevelCurrent)
{
  build_block(int(RedBlock::Cube));
  std::vector<Region *> sdm = red_hier_regions(SDM_MODEL);
  ASSERT_GE(sdm.size(), 2u);
  // A level other than the one asked for is made current first, so finding SDM_MODEL afterwards
  // shows that the call itself switched it.
  red_setmodel(GEO_MODEL);
  gsw_hilite_region(SDM, sdm[1]);
  Model *m = nullptr;
  red_getcurrmodel(&m);
  EXPECT_EQ(red_model_level(m), SDM_MODEL);
  // The cube's 12 edges at two vertices each.
  EXPECT_EQ(vector_vertices(seg), 24);
  EXPECT_EQ(vectors_of(seg)[0]->color_tdg.r, 1.0f); // regions white
  fresh();
  red_setmodel(SRG_MODEL);
  // A level value outside the hierarchy must leave the current model alone and draw nothing.
  gsw_hilite_region(Hchy_level(5), sdm[1]);
  red_getcurrmodel(&m);
  EXPECT_EQ(red_model_level(m), SRG_MODEL);
  EXPECT_TRUE(vectors_of(seg).empty());
}

// Columns choose between a segment length (sdv_opt 1) and a segment count (0), and between bias 0,
// 1 and 2, where 1 must reach the centre routine and 2 the ansys one. A division into n segments
// has n - 1 interior points.
TEST_F(GswHilight, EdgeSubdivisionMarksItsInteriorPoints)
{
  build_block(int(RedBlock::Cube));
  red_setmodel(GEO_MODEL);
  Edge *e = red_hier_edges(GEO_MODEL)[0];
  auto *desc =
      reinterpret_cast<Egeomdesc_attr *>(sas_edge(GET_E_GEOMDESC, red_hier_arg(e->a_ptr), 0, 0, 0));
  ASSERT_NE(desc, nullptr);
  // The segment lengths in the table are scaled by this, so the rounding worked out there holds
  // whatever edge comes first.
  const float len = desc->geo_func->len_func(reinterpret_cast<Edge_attrib *>(e->a_ptr));
  struct Case {
    int sdv_opt, bias, n_seg;
    float len_seg; // as a fraction of the edge's length
    int markers, center, ansys;
  } cases[] = {{1, 0, 0, 0.3f, 2, 0, 0}, // 1 / 0.3 + 0.5 = 3.83: three segments
               {1, 1, 0, 0.3f, 3, 1, 0}, // centre bias: an even number, four
               {0, 0, 1, 0, 0, 0, 0},    // one segment: the edge only
               {0, 2, 5, 0, 4, 0, 1},
               {0, 0, 4, 0, 3, 0, 0}};
  for (const Case &c : cases) {
    center_bias_calls = ansys_bias_calls = 0;
    SbdvData s = {reinterpret_cast<char *>(e), c.sdv_opt, c.bias, c.len_seg * len, c.n_seg, {1, 1}};
    fresh();
    gsw_hilite_esdv(&s);
    // The edge itself is one pair and each interior point a marker: four segments give 2 + 3 x 24
    // = 74.
    EXPECT_EQ(vector_vertices(seg), 2 + c.markers * kMarker) << c.n_seg << " " << c.bias;
    EXPECT_EQ(center_bias_calls, c.center);
    EXPECT_EQ(ansys_bias_calls, c.ansys);
    ASSERT_FALSE(vectors_of(seg).empty());
    EXPECT_EQ(vectors_of(seg)[0]->color_tdg.g, 1.0f); // all in the vector colour
  }
  // Uniform markers lie on the edge at its thirds.
  SbdvData s = {reinterpret_cast<char *>(e), 0, 0, 0, 3, {1, 1}};
  fresh();
  gsw_hilite_esdv(&s);
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(e, &a, &b);
  const GeoPoint pa = xyz_of(a), pb = xyz_of(b);
  const TdgXStructVect *v = vectors_of(seg)[0];
  // The edge's own pair comes first in the record, so the markers begin at vertices 2 and 26. Each
  // cube corner ends three edges, so it counts equally in the mean.
  for (int k = 0; k < 2; k++) {
    // A marker's cube is centred on its point: the mean of its 24 vertices.
    float cx = 0, cy = 0, cz = 0;
    for (int i = 0; i < kMarker; i++) {
      cx += v->coords[2 + k * kMarker + i].x / kMarker;
      cy += v->coords[2 + k * kMarker + i].y / kMarker;
      cz += v->coords[2 + k * kMarker + i].z / kMarker;
    }
    const float t = float(k + 1) / 3;
    EXPECT_NEAR(cx, pa.x + t * (pb.x - pa.x), 1e-5);
    EXPECT_NEAR(cy, pa.y + t * (pb.y - pa.y), 1e-5);
    EXPECT_NEAR(cz, pa.z + t * (pb.z - pa.z), 1e-5);
  }
}

} // namespace
