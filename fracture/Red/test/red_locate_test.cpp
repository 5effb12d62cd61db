// Point location on a plane-faced cube: the classification table, snapping, ties, crack copies,
// boxes, normals and the incidence inquiries.

#include "Red/red_locate.h"
#include "Red/red_adj.h"
#include "Red/test/red_crack_fixture.h"
#include "Red/test/red_query_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_geomdesc.h"

#include <cmath>

namespace {

class RedLocate : public RedQueryTest {
protected:
  // The base class resets the global state first, so the cube must be built after that call and
  // not before it. Each test gets its own cube, which it may therefore change freely.
  void SetUp() override
  {
    RedQueryTest::SetUp();
    fx = red_build_cube(GEO_MODEL, check);
    red_q_plane_all(fx);
    red_set_regbndbox(GEO);
  }
  // The plane parameters of a point on a face.
  static GeoSurfPar uv_on(Face *f, GeoPoint p)
  {
    // The casts are unchecked: they hold only for a face that already has a plane descriptor,
    // which red_q_plane_all has given every face of the cube.
    const GeoPoly *poly =
        reinterpret_cast<const GeoPoly *>(reinterpret_cast<Face_attrib *>(f->a_ptr)->geo_ptr->data);
    GeoPoint clst;
    GeoSurfPar par;
    GeoClstPtNormPlane(poly, &p, &clst, &par);
    return par;
  }
  // The u and v come from the point's projection on the plane, while x, y and z are stored as
  // given, because red_q_map leaves them zero.
  static Map_pnt map_at(Face *f, GeoPoint p, float tol)
  {
    const GeoSurfPar uv = uv_on(f, p);
    Map_pnt m = red_q_map(f, uv.u, uv.v, tol);
    m.x = p.x;
    m.y = p.y;
    m.z = p.z;
    return m;
  }
  RedFixture fx;
};

TEST_F(RedLocate, PointClassificationTable)
{
  Face *bottom = fx.f[0];
  // Two tolerances are at work: 0.25 for the vertex search and 0.05 in the map point. (1.25, 1, 1)
  // is off its corner by exactly 0.25, so the limit itself still counts. (0.5, 0.02, 0) is too far
  // from any corner but only 0.02 from the edge y = 0, and (0.4, 0.6, 0) is 0.4 from the nearest
  // edge.
  struct Case {
    const char *name;
    GeoPoint p;
    bool on_face;
    int found;
    GeoPoint snapped;
  } cases[] = {
      {"vertex at tol on one axis", {1.25f, 1, 1}, false, VERTEX, {1, 1, 1}},
      {"edge band", {0.5f, 0.02f, 0}, true, EDGE, {0.5f, 0, 0}},
      {"face", {0.4f, 0.6f, 0}, true, FACE, {0.4f, 0.6f, 0}},
      {"region", {0.5f, 0.5f, 0.5f}, false, REGION, {0.5f, 0.5f, 0.5f}},
      {"nothing", {5, 5, 5}, false, 0, {5, 5, 5}},
  };
  for (const Case &c : cases) {
    Map_pnt m = c.on_face ? map_at(bottom, c.p, 0.05f) : red_q_map(nullptr, 0, 0, 0.05f);
    // Needed for the cases without a face, whose map point still has zero coordinates.
    m.x = c.p.x;
    m.y = c.p.y;
    m.z = c.p.z;
    Vertex *v = nullptr;
    Edge *e = nullptr;
    Face *f = nullptr;
    Region *r = nullptr;
    // Starting at -1 tells a result of 0 that was really written from one that was never set.
    int found = -1;
    const int tol_ok = red_chk_point(0.25f, &m, &v, &e, &f, &r, &found);
    EXPECT_EQ(found, c.found) << c.name;
    EXPECT_EQ(tol_ok, c.found != 0 ? 1 : 0) << c.name;
    EXPECT_NEAR(m.x, c.snapped.x, 1e-5) << c.name;
    EXPECT_NEAR(m.y, c.snapped.y, 1e-5) << c.name;
    EXPECT_NEAR(m.z, c.snapped.z, 1e-5) << c.name;
    if (c.found == VERTEX) {
      EXPECT_NE(v, nullptr);
    } else if (c.found == EDGE) {
      EXPECT_EQ(e, fx.e[0]) << "the bottom edge along y = 0";
      EXPECT_EQ(f, bottom);
    } else if (c.found == FACE) {
      EXPECT_EQ(f, bottom);
    } else if (c.found == REGION) {
      EXPECT_EQ(r, fx.regions[0]);
    } else {
      EXPECT_EQ(r, fx.outside) << "the free region, with result 0";
    }
  }
}

TEST_F(RedLocate, VertexSearchTiesAndZeroTolerance)
{
  Model *m = nullptr;
  red_getcurrmodel(&m);
  // Every vertex lies within 1 of the point: the first of the vertex ring wins.
  GeoPoint pts[2] = {{0.1f, 0.1f, 0.1f}, {1, 0, 0}};
  Vertex *verts[2] = {};
  int found[2] = {};
  // The tolerance applies to each axis alone: (0.1, 0.1, 0.1) differs from any corner by 0.1 or
  // 0.9 per axis, although the far corner is about 1.56 away in a straight line. For (1, 0, 0) the
  // differences are 0 or 1, again within the limit.
  red_chk_verts(1.0f, 2, pts, verts, found);
  EXPECT_EQ(verts[0], m->mv_ptr);
  EXPECT_EQ(verts[1], m->mv_ptr) << "one vertex may match several points";
  // Zero tolerance: only the exact position.
  GeoPoint exact[2] = {{1, 0, 0}, {1, 0, 1e-4f}};
  // The verts array still holds the hits of the search before, so the null expected in its second
  // slot shows that a miss clears the slot.
  red_chk_verts(0.0f, 2, exact, verts, found);
  EXPECT_EQ(found[0], 1);
  EXPECT_EQ(verts[0], fx.v[1]);
  EXPECT_EQ(found[1], 0);
  EXPECT_EQ(verts[1], nullptr);
  EXPECT_FLOAT_EQ(exact[1].z, 1e-4f) << "unfound points keep their coordinates";
}

TEST_F(RedLocate, MapVertexTakesTheNearestUseInTheBand)
{
  Face *bottom = fx.f[0];
  // The corner (1, 1, 0) is 0.1 and 0.05 away; the next one, (1, 0, 0), is already 0.95 off in y.
  Map_pnt m = map_at(bottom, {0.9f, 0.95f, 0}, 0.3f);
  Vertex *v = nullptr;
  int found = 0;
  red_chk_mapverts(1, &m, &v, &found);
  ASSERT_EQ(found, 1);
  EXPECT_EQ(v, fx.v[2]);
  EXPECT_NEAR(m.x, 1.0f, 1e-6);
  EXPECT_NEAR(m.y, 1.0f, 1e-6);
  // Snapping has to move both forms of the point together, so u and v are compared with the
  // corner's own projection.
  const GeoSurfPar uv = uv_on(bottom, {1, 1, 0});
  EXPECT_NEAR(m.u, uv.u, 1e-6);
  EXPECT_NEAR(m.v, uv.v, 1e-6);
}

TEST_F(RedLocate, FaceSearchFallsBackToANearbyEdge)
{
  Face *bottom = fx.f[0];
  // Slightly outside the face in the parameter plane, but within the band of its edge x = 1.
  const GeoSurfPar in = uv_on(bottom, {0.5f, 0.5f, 0}), edge = uv_on(bottom, {1, 0.5f, 0});
  // Centre to edge is 0.5 long, so dividing the parameter difference by 0.5 gives the change per
  // unit length. Times 0.04 this lands at x = 1.04, inside the band of 0.05. The coordinates stay
  // zero here, so the position expected below can only come from u and v.
  Map_pnt m = red_q_map(bottom, edge.u + 0.04f * (edge.u - in.u) / 0.5f,
                        edge.v + 0.04f * (edge.v - in.v) / 0.5f, 0.05f);
  Face *f = nullptr;
  ASSERT_EQ(red_chk_face(&m, &f), 1);
  EXPECT_EQ(f, bottom);
  EXPECT_NEAR(m.x, 1.0f, 1e-5) << "moved onto the edge and evaluated there";
  EXPECT_NEAR(m.y, 0.5f, 1e-5);
  EXPECT_NEAR(m.z, 0.0f, 1e-5);
  // Five more half-widths beyond the edge is x = 1 + 5 * 0.5 = 3.5, far outside the band.
  Map_pnt far =
      red_q_map(bottom, edge.u + 5 * (edge.u - in.u), edge.v + 5 * (edge.v - in.v), 0.05f);
  EXPECT_EQ(red_chk_face(&far, &f), 0);
  EXPECT_EQ(f, nullptr);
}

TEST_F(RedLocate, BoxesOfRegionsAndModel)
{
  float b[6];
  red_chk_bndbox(fx.regions[0], b);
  // The bounds are low and high in turn for each axis.
  const float unit[6] = {0, 1, 0, 1, 0, 1};
  for (int k = 0; k < 6; k++)
    EXPECT_FLOAT_EQ(b[k], unit[k]);
  float c[3], half = -1;
  red_chk_modelbndbox(c, &half);
  EXPECT_FLOAT_EQ(half, 0.5f);
  for (float x : c)
    EXPECT_FLOAT_EQ(x, 0.5f);
  float c2[3], half2 = -1;
  red_chk_modelsize(c2, &half2);
  EXPECT_FLOAT_EQ(half2, 0.5f);
  EXPECT_FLOAT_EQ(c2[2], 0.5f);
  float pb[4], fb[4];
  red_chk_parbndbox(fx.f[2], pb);
  // This is the box that red_q_set_uv stored from the parameters of the vertex uses.
  sas_face(GET_FACE_BOX, reinterpret_cast<Sas_arg>(fx.f[2]->a_ptr), reinterpret_cast<Sas_arg>(fb),
           0, 0);
  for (int k = 0; k < 4; k++)
    EXPECT_FLOAT_EQ(pb[k], fb[k]);
  float inside[3] = {0.2f, 0.3f, 0.4f};
  EXPECT_EQ(red_chk_cur_region(inside, fx.regions[0]), 1);
  EXPECT_EQ(red_chk_cur_region(inside, nullptr), 0);
  Region *r = nullptr;
  EXPECT_EQ(red_chk_region(inside, &r), 1);
  EXPECT_EQ(r, fx.regions[0]);
}

TEST_F(RedLocate, NormalsAtVerticesEdgesAndFaces)
{
  // Three perpendicular unit normals meet at a cube corner, so each component of their unit mean
  // is 1/sqrt(3), about 0.577; two meet at an edge, giving 1/sqrt(2), about 0.707. The absolute
  // values leave the side open.
  const float s3 = 1.0f / std::sqrt(3.0f), s2 = 1.0f / std::sqrt(2.0f);
  GeoPoint n{9, 9, 9};
  ASSERT_EQ(red_chk_vnormal(fx.v[0], &n), 1);
  EXPECT_NEAR(std::fabs(n.x), s3, 1e-5);
  EXPECT_NEAR(std::fabs(n.y), s3, 1e-5);
  EXPECT_NEAR(std::fabs(n.z), s3, 1e-5);
  ASSERT_EQ(red_chk_enormal(fx.e[0], 0.5f, &n), 1); // bottom and front
  EXPECT_NEAR(std::fabs(n.x), 0.0f, 1e-5);
  EXPECT_NEAR(std::fabs(n.y), s2, 1e-5);
  EXPECT_NEAR(std::fabs(n.z), s2, 1e-5);
  GeoPoint pts[2];
  ASSERT_EQ(red_i_face_normal(fx.f[0], pts), 1);
  EXPECT_NEAR(pts[0].x, 0.5f, 1e-5);
  EXPECT_NEAR(pts[0].y, 0.5f, 1e-5);
  // The second point is the tip of the normal, drawn about 0.707 long from the face centre and not
  // as a unit vector.
  EXPECT_NEAR(std::fabs(pts[1].z - pts[0].z), 0.5f * std::sqrt(2.0f), 1e-5);
}

TEST_F(RedLocate, IncidenceInquiries)
{
  Face *bottom = fx.f[0], *f = nullptr;
  Vertexuse *vu = nullptr;
  ASSERT_EQ(red_chk_vuonface(fx.v[0], bottom, &vu), 1);
  EXPECT_EQ(vu->vuv_ptr, fx.v[0]);
  // Corners 0 and 6 are diagonally opposite and share no face. The pointer still holds the hit
  // from above, so the null checks that a miss clears it.
  EXPECT_EQ(red_chk_vuonface(fx.v[6], bottom, &vu), 0);
  EXPECT_EQ(vu, nullptr);
  Edgeuse *eu = nullptr;
  ASSERT_EQ(red_chk_euonface(fx.e[0], fx.f[1], &eu), 1);
  // The edge also has uses on the bottom face, so the way up through loop use and face use proves
  // that the right one was returned.
  EXPECT_EQ(eu->up.eulu_ptr->lufu_ptr->fuf_ptr, fx.f[1]);
  EXPECT_EQ(red_chk_euonface(fx.e[6], bottom, &eu), 0);
  ASSERT_EQ(red_chk_cmnface(fx.v[0], fx.v[2], &f), 1);
  EXPECT_EQ(f, bottom);
  EXPECT_EQ(red_chk_cmnface(fx.v[0], fx.v[6], &f), 0);
  ASSERT_EQ(red_chk_ecmnface(fx.e[0], fx.e[2], &f), 1);
  EXPECT_EQ(f, bottom);
  EXPECT_EQ(red_chk_ecmnface(fx.e[0], fx.e[6], &f), 0);
  Edge *e = nullptr;
  int n = -1;
  red_chk_ev(fx.v[0], fx.v[1], &e, &n, &f);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(e, fx.e[0]);
  EXPECT_NE(f, nullptr);
  red_chk_ev(fx.v[0], fx.v[6], &e, &n, &f);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(e, nullptr);
  EXPECT_EQ(red_chk_deldesc(reinterpret_cast<Gendesc *>(bottom)), 0);
  // A freed descriptor carries its id negated, so a negative id is enough to stand for a deleted
  // one.
  Gendesc freed{-3};
  EXPECT_EQ(red_chk_deldesc(&freed), 1);
}

// No model is built in the set-up, since one test needs a crack pair at the GEO level and the
// other a cube at the mesh level.
class RedLocateCrack : public RedQueryTest {};

TEST_F(RedLocateCrack, OtherSideCopiesStandForTheirMates)
{
  RedCrackPair cp = red_build_crack_pair(GEO_MODEL, true, check);
  red_q_plane_face(cp.main_f);
  red_q_plane_face(cp.other_f);
  // A point at a pair of coincident copies finds the main-side copy.
  GeoPoint p = red_q_xyz(cp.main_v[1]);
  Vertex *v = nullptr;
  int found = 0;
  red_chk_verts(0.01f, 1, &p, &v, &found);
  EXPECT_EQ(v, cp.main_v[1]);
  Face *f = nullptr;
  EXPECT_EQ(red_chk_cmncrkface(cp.main_v[0], cp.main_v[2], &f), 1);
  EXPECT_EQ(f, cp.main_f);
  // The same corners on the other side do share a face, but only the main side's face counts as an
  // answer.
  EXPECT_EQ(red_chk_cmncrkface(cp.other_v[0], cp.other_v[2], &f), 0);
  // The other side's vertex has only other-side faces: no normal.
  GeoPoint n;
  EXPECT_EQ(red_chk_vnormal(cp.other_v[0], &n), 0);
  EXPECT_EQ(red_chk_vnormal(cp.main_v[0], &n), 1);
}

TEST_F(RedLocateCrack, FaceOnGivenCornersAtTheMeshLevel)
{
  // The cube gets no planes here, so the face has to be found from its corner positions alone.
  RedFixture fx = red_build_cube(MSH_MODEL, check);
  GeoPoint corners[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  Face *f = nullptr;
  ASSERT_EQ(red_chk_face_exists(0.01f, 4, corners, &f), 1);
  EXPECT_EQ(f, fx.f[0]);
  // Three corners match and the fourth lies on no vertex; a partial match must not return the
  // face.
  GeoPoint stray[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0.5f, 2, 0}};
  EXPECT_EQ(red_chk_face_exists(0.01f, 4, stray, &f), 0);
  EXPECT_EQ(f, nullptr);
}

} // namespace
