// Geometric queries on geometry-level edges and faces: parameters, points, tangents, local
// systems with the opposite flag and rotation angle, closest parameters and the averaged
// normal at a crack vertex.

#include "Sas/sas_sgquery.h"
#include "Red/red_adj.h"
#include "Red/test/red_crack_fixture.h"
#include "Red/test/red_query_fixture.h"
#include "Sas/sas_defs.h"

#include <cmath>

namespace {

// Handler arguments are integer-sized, so a pointer has to pass through this cast, whether it is a
// record, a point set or the address of the rotation angle.
Sas_arg
a(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

// Follows three untyped pointers without a check, so f needs an attribute record and a geometry
// record whose data is a GeoPoly. set_frame calls it only after red_q_plane_face has run.
GeoPoly *
poly_of(Face *f)
{
  return reinterpret_cast<GeoPoly *>(reinterpret_cast<Face_attrib *>(f->a_ptr)->geo_ptr->data);
}

// Gives the plane of f the frame (origin, u, v, n) with (u, v) = the projections on u and v.
void
set_frame(Face *f, GeoPoint o, GeoPoint u, GeoPoint v, GeoPoint n)
{
  // The dot products are plane coordinates only while u and v are orthonormal, as they are in
  // every call here. With the wall frame below, the point (1, 0, 1) gets the parameters (1, 1).
  red_q_plane_face(f, [o, u, v](const GeoPoint &p) {
    const GeoPoint d{p.x - o.x, p.y - o.y, p.z - o.z};
    return GeoSurfPar{GeoDotProd(&d, &u), GeoDotProd(&d, &v)};
  });
  // The stored frame must be the one used for the parameters above, or points computed from it
  // would not match them.
  GeoPoly *poly = poly_of(f);
  poly->a = o;
  poly->u = u;
  poly->v = v;
  poly->n = n;
}

// Evaluates p three times, so pass a plain variable. A failed component does not stop the test.
#define EXPECT_VEC(p, X, Y, Z)                                                                     \
  do {                                                                                             \
    EXPECT_NEAR((p).x, X, 1e-5);                                                                   \
    EXPECT_NEAR((p).y, Y, 1e-5);                                                                   \
    EXPECT_NEAR((p).z, Z, 1e-5);                                                                   \
  } while (0)

class SasSgQuery : public RedQueryTest {};

TEST_F(SasSgQuery, LineEdgeParametersPointsAndTangents)
{
  RedFixture fx = red_build_model(GEO_MODEL);
  red_build_vertices(fx, {0, 0, 0, 2, 0, 0}, check);
  red_build_edges(fx, {{0, 1}}, check);
  Edge *e = fx.e[0];
  Intrp_pts none{1, 0, nullptr};
  // Requests go to the attribute record in a_ptr, while the queries below take the edge itself.
  sas_edge(SET_E_GEOTYPE, a(e->a_ptr), LINE_EDGE, a(&none), 0);
  GeoPoint p0, p1;
  segLineEndPts(e, &p0, &p1);
  // Everything below runs from the edge's first vertex; orient the expectations by it.
  const float sx = p0.x == 0 ? 1.0f : -1.0f;
  // The start values of -1 lie outside the expected 0 to 1, so an output that is never written
  // fails the checks.
  float lo = -1, hi = -1;
  segEdgeParBox(e, &lo, &hi);
  EXPECT_EQ(lo, 0.0f);
  EXPECT_EQ(hi, 1.0f);
  GeoPointPar t = -1;
  segParCenter(e, &t);
  EXPECT_FLOAT_EQ(t, 0.5f);
  float ratio = 0.25f;
  EXPECT_FLOAT_EQ(segRatioToPar(e, &ratio), 0.25f);
  GeoPointPar q = 0.25f;
  GeoPoint pt;
  // A quarter of the length 2 is 0.5 from the start: x = 0.5 when the edge starts at x = 0, and
  // 1.5 when it starts at x = 2.
  segPtAtPar(e, &q, &pt);
  EXPECT_VEC(pt, sx > 0 ? 0.5f : 1.5f, 0, 0);
  GeoPoint tan;
  segUnitTanAtPar(e, &q, &tan);
  EXPECT_VEC(tan, sx, 0, 0);
  EXPECT_FLOAT_EQ(segLength(e), 2.0f);
  // The distances 0.15 and 0.3 bracket the search tolerance on this edge. Both points lie over its
  // middle, so the ratio 0.5 holds for either direction.
  GeoPoint near{1, 0.15f, 0}, far{1, 0.3f, 0};
  EXPECT_EQ(segRatioAtPt(e, &near, &ratio), sgTrue);
  EXPECT_NEAR(ratio, 0.5f, 1e-5);
  EXPECT_FLOAT_EQ(near.y, 0.15f) << "the caller's point is not moved";
  EXPECT_EQ(segRatioAtPt(e, &far, &ratio), sgFalse);
  // The foot of this point is x = 1.5, which is 1.5 / 2 = 0.75 from x = 0 or 0.25 from x = 2.
  GeoPoint at{1.5f, 0.1f, 0};
  EXPECT_EQ(segClstParToPt(e, &at, &t), sgTrue);
  EXPECT_NEAR(t, sx > 0 ? 0.75f : 0.25f, 1e-5);
  EXPECT_EQ(segUnitTanAtPt(e, &at, &tan), sgTrue);
  EXPECT_VEC(tan, sx, 0, 0);
  Vertex *start = nullptr, *v1 = nullptr, *v2 = nullptr;
  red_g_ve(e, &v1, &v2);
  segStartVt(e, &start);
  EXPECT_EQ(start, v1);
  EXPECT_EQ(segOpposite(e), sgFalse);
  // Setting the flag moves the start from v1 to v2, although the edge's vertices stay as they are.
  sas_geo_edge(SET_OPPOSITE, a(e->a_ptr), 1, 0, 0);
  EXPECT_EQ(segOpposite(e), sgTrue);
  segStartVt(e, &start);
  EXPECT_EQ(start, v2);
  // A wire edge has no local system.
  sgCoordSys sys{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
  // sys starts with all ones, so the zeros show that the call clears it and does not just return.
  segLocalSys(e, &q, &sys);
  EXPECT_VEC(sys.n1, 0, 0, 0);
  EXPECT_VEC(sys.n2, 0, 0, 0);
  EXPECT_VEC(sys.n3, 0, 0, 0);
}

TEST_F(SasSgQuery, FaceLocalSystemFollowsOppositeAndRotation)
{
  RedFixture fx = red_build_square(GEO_MODEL, check);
  Face *f = fx.f[0];
  set_frame(f, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  GeoSurfPar c{-1, -1};
  sgParCenter(f, &c);
  EXPECT_FLOAT_EQ(c.u, 0.5f);
  EXPECT_FLOAT_EQ(c.v, 0.5f);
  GeoPoint pt;
  sgPtAtPar(f, &c, &pt);
  EXPECT_VEC(pt, 0.5f, 0.5f, 0);
  // The expected value equals the diagonal of the unit square.
  EXPECT_NEAR(sgLength(f), std::sqrt(2.0f), 1e-5);
  sgCoordSys sys;
  sgLocalSys(f, &c, &sys);
  EXPECT_VEC(sys.n1, 1, 0, 0);
  EXPECT_VEC(sys.n2, 0, 1, 0);
  EXPECT_VEC(sys.n3, 0, 0, 1);
  sas_geo_face(SET_OPPOSITE, a(f->a_ptr), 1, 0, 0);
  const float angle = 90.0f;
  // The angle goes by address, unlike the opposite flag, which is the argument itself.
  sas_geo_face(SET_ROTANG, a(f->a_ptr), a(&angle), 0, 0);
  EXPECT_EQ(sgOpposite(f), sgTrue);
  sgLocalSys(f, &c, &sys);
  // Turning (1, 0, 0) by 90 degrees about the reversed normal (0, 0, -1) gives n1 = (0, -1, 0); n2
  // = n3 × n1 = (-1, 0, 0) keeps the system right-handed.
  EXPECT_VEC(sys.n3, 0, 0, -1);
  EXPECT_VEC(sys.n1, 0, -1, 0);
  EXPECT_VEC(sys.n2, -1, 0, 0);
  // The triad at a point ignores both flags.
  GeoPoint off{0.3f, 0.6f, 0.04f};
  ASSERT_EQ(sgUnitTriadAtPt(f, &off, &sys), sgTrue);
  EXPECT_VEC(sys.n3, 0, 0, 1);
  EXPECT_VEC(sys.n1, 1, 0, 0);
  EXPECT_VEC(sys.n2, 0, 1, 0);
  GeoSurfPar par;
  float tol = 0.1f;
  // This search takes its tolerance from the caller: the height 0.04 is within 0.1, and the result
  // is the foot (0.3, 0.6).
  ASSERT_EQ(sgClstParToPt(f, &off, &par, &tol), sgTrue);
  EXPECT_NEAR(par.u, 0.3f, 1e-5);
  EXPECT_NEAR(par.v, 0.6f, 1e-5);
  // The local system of an edge of the face: the face's normal there and the edge tangent.
  Edge *e = fx.e[0];
  GeoPointPar t = 0.5f;
  segLocalSys(e, &t, &sys);
  // The face is still flagged opposite, hence the reversed normal. The edge may run either way, so
  // n1 and n2 are compared by magnitude.
  EXPECT_VEC(sys.n3, 0, 0, -1);
  EXPECT_NEAR(std::fabs(sys.n1.x), 1.0f, 1e-5);
  EXPECT_NEAR(sys.n2.x, 0.0f, 1e-5);
  EXPECT_NEAR(std::fabs(sys.n2.y), 1.0f, 1e-5);
}

TEST_F(SasSgQuery, TriadAtAPointSearchesWithinAShareOfTheShortestEdge)
{
  RedFixture fx = red_build_model(GEO_MODEL);
  red_build_vertices(fx, {0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, 0}, check);
  red_build_edges(fx, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}, check);
  ASSERT_EQ(red_build_face(fx, {0, 1, 2, 3}, check), 1);
  Face *f = fx.f[0];
  set_frame(f, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  sgCoordSys sys;
  // The heights bracket 0.1, which is a twentieth of the edge length 2.
  GeoPoint within{1, 1, 0.09f}, beyond{1, 1, 0.11f};
  EXPECT_EQ(sgUnitTriadAtPt(f, &within, &sys), sgTrue);
  EXPECT_EQ(sgUnitTriadAtPt(f, &beyond, &sys), sgFalse);
}

TEST_F(SasSgQuery, AveragedNormalOverMainSideCrackFaces)
{
  // Two faces on the edge (0,0,0)-(1,0,0): one in z = 0, one in y = 0.
  RedFixture fx = red_build_model(GEO_MODEL);
  red_build_vertices(fx, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1}, check);
  // Edge 0 is used by both faces below, so vertex 0 touches both, while vertex 3 touches only the
  // first.
  red_build_edges(fx, {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {1, 4}, {4, 5}, {5, 0}}, check);
  ASSERT_EQ(red_build_face(fx, {0, 1, 2, 3}, check), 1);
  ASSERT_EQ(red_build_face(fx, {0, 4, 5, 6}, check), 1);
  Face *flat = fx.f[0], *wall = fx.f[1];
  set_frame(flat, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  // The average expected below depends on this normal: with (0, -1, 0) it would be (0, -0.5, 0.5).
  set_frame(wall, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});
  GeoPoint n{7, 7, 7};
  EXPECT_EQ(sasAvgNormAtVt(fx.v[0], &n), 0) << "no crack face around it";
  EXPECT_VEC(n, 7, 7, 7);
  sas_face(SET_FRAC_CODE, a(flat->a_ptr), 0x0101, 0, 0);
  sas_face(SET_FRAC_CODE, a(wall->a_ptr), 0x0101, 0, 0);
  EXPECT_EQ(sasAvgNormAtVt(fx.v[0], &n), 2);
  // The result is the plain mean of (0, 0, 1) and (0, 1, 0), not scaled back to unit length.
  EXPECT_VEC(n, 0, 0.5f, 0.5f);
  EXPECT_EQ(sasAvgNormAtVt(fx.v[3], &n), 1);
  EXPECT_VEC(n, 0, 0, 1);
}

} // namespace
