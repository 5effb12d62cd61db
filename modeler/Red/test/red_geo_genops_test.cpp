// The modeler's general operations: faces reusing existing edges and their refusals, edges
// across a face with their refusals and directions, edge split and its (u, v), failed wire
// splits, face kills, the choice of interface surface and the B-spline and Bezier interface
// builders.

#include "Red/red_addgeo.h"
#include "Red/red_adj.h"
#include "Red/red_adj_int.h"
#include "Red/red_chk.h"
#include "Red/red_genops.h"
#include "Red/red_genops_geo.h"
#include "Red/red_gensurf.h"
#include "Red/red_inq.h"
#include "Red/red_locate.h"
#include "Red/red_sup.h"
#include "Red/test/red_geo_fixture.h"
#include "Red/test/red_plane_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_sgquery.h"
#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class RedGeoGenops : public RedPlaneTest {};

Sas_arg
a(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

Fgeomdesc_attr *
fdesc(Face *f)
{
  return reinterpret_cast<Fgeomdesc_attr *>(sas_face(GET_F_GEOMDESC, a(f->a_ptr), 0, 0, 0));
}

// A map point at (x, y, z) projected onto f, with tolerance tol in space and on the surface.
Map_pnt
on_face(Face *f, float x, float y, float z, float tol = 1e-4f)
{
  Map_pnt m{};
  m.face = f;
  m.f_type = GEO;
  m.c_tol = tol;
  m.x = x;
  m.y = y;
  m.z = z;
  Fgeomdesc_attr *d = fdesc(f);
  float ratio[2] = {1, 1};
  d->maptol_func(d, ratio);
  m.mu_tol = ratio[0] * tol;
  m.mv_tol = ratio[1] * tol;
  d->proxmty_func(d, &m);
  return m;
}

// A map point given only by position (for the face makers).
Map_pnt
at(float x, float y, float z)
{
  Map_pnt m{};
  m.f_type = GEO;
  m.c_tol = 1e-4f;
  m.x = x;
  m.y = y;
  m.z = z;
  return m;
}

GeoSurfPar
uv(Vertexuse *vu)
{
  GeoSurfPar p{0, 0};
  sas_vertexuse(GET_UV, a(vu->a_ptr), a(&p), 0, 0);
  return p;
}

// The first two faces of the unit cube (they share the edge (1,0,0)-(0,0,0)).
void
two_cube_faces(Face **f0, Face **f1)
{
  const std::vector<GeoFace> box = geo_box(0, 1, 0, 1, 0, 1);
  ASSERT_EQ(geo_add(box[0], f0, nullptr, 0), 1);
  ASSERT_EQ(geo_add(box[1], f1, nullptr, 0), 1);
}

struct ExtFace {
  std::vector<Edge *> e;
  std::vector<int> fe;
  std::vector<Vertex *> v;
  std::vector<int> fv;
  Face *f = nullptr;
  Region *nr = nullptr;
  Shell *constsh = nullptr, *ns = nullptr;
};

int
genextf(std::vector<Map_pnt> pts, ExtFace *x)
{
  const std::size_t n = pts.size();
  x->e.assign(n, nullptr);
  x->fe.assign(n, 0);
  x->v.assign(n, nullptr);
  x->fv.assign(n, 0);
  return red_a_genextf(static_cast<int>(n), pts.data(), geo_regions()[0], x->e.data(), x->fe.data(),
                       x->v.data(), x->fv.data(), &x->f, &x->nr, &x->constsh, &x->ns, 0);
}

// The vertex at (x, y, z), null when there is none.
Vertex *
vertex_at(float x, float y, float z)
{
  for (Vertex *v : geo_vertices()) {
    const GeoPoint p = geo_xyz(v);
    if (std::fabs(p.x - x) < 1e-5f && std::fabs(p.y - y) < 1e-5f && std::fabs(p.z - z) < 1e-5f)
      return v;
  }
  return nullptr;
}

Edge *
edge_between(Vertex *v0, Vertex *v1)
{
  Edge *e = nullptr;
  int found = 0;
  Face *f = nullptr;
  red_chk_ev(v0, v1, &e, &found, &f);
  return found ? e : nullptr;
}

TEST_F(RedGeoGenops, ExteriorFaceReusesOneFacedEdgeAndRefusesWireAndTwoFacedEdges)
{
  const std::vector<GeoFace> box = geo_box(0, 1, 0, 1, 0, 1);
  Face *f0 = nullptr;
  ASSERT_EQ(geo_add(box[0], &f0, nullptr, 0), 1);
  // The face y = 0 through the bottom's edge (1,0,0)-(0,0,0).
  ExtFace x;
  ASSERT_EQ(genextf({at(0, 0, 1), at(1, 0, 1), at(1, 0, 0), at(0, 0, 0)}, &x), 1);
  red_plane_check("face on an existing edge");
  EXPECT_EQ(x.fe, (std::vector<int>{0, 0, 1, 0}));
  EXPECT_EQ(x.fv, (std::vector<int>{0, 0, 1, 1}));
  EXPECT_EQ(geo_count_edges(), 7);
  EXPECT_EQ(geo_count_vertices(), 6);
  Shell *s1 = nullptr, *s2 = nullptr;
  red_g_sf(f0, &s1, &s2);
  EXPECT_EQ(x.constsh, s2);
  // The new face lies beside the bottom on the outside of the shell both faces form.
  Faceuse *fu = x.f->ffu_ptr;
  EXPECT_TRUE(fu->orientation == OUTSIDE || fu->fufu_mate_ptr->orientation == OUTSIDE);

  // The edge (1,0,0)-(0,0,0) now bounds two faces.
  ExtFace y;
  clear_reports();
  EXPECT_EQ(genextf({at(0, -1, 0), at(0, 0, 0), at(1, 0, 0), at(1, -1, 0)}, &y), 0);
  EXPECT_TRUE(reported("BAD_AGEF_DATA"));

  // A wire edge between two corners.
  Map_pnt w[2] = {at(5, 5, 5), at(6, 5, 5)};
  int found[2] = {0, 0};
  Vertex *v0 = nullptr, *v1 = nullptr;
  Edge *we = nullptr;
  ASSERT_EQ(red_a_nm_ge(GEO, geo_regions()[0], found, 2, w, &v0, &v1, &we), 1);
  clear_reports();
  EXPECT_EQ(genextf({at(5, 5, 5), at(6, 5, 5), at(6, 6, 5), at(5, 6, 5)}, &y), 0);
  EXPECT_TRUE(reported("WIRE_AGEF_EDGE"));
  red_plane_check("refusals");
}

TEST_F(RedGeoGenops, EdgeAcrossAFaceRefusesASelfLoopAtTheToleranceAndKeepsItsDirection)
{
  Face *f0 = nullptr, *f1 = nullptr;
  two_cube_faces(&f0, &f1);
  // Two points whose (u, v) differ by exactly the tolerances.
  Map_pnt p[2] = {on_face(f0, 0.5f, 0.5f, 0, 0.25f), on_face(f0, 0.5f, 0.5f, 0, 0.25f)};
  p[1].u = p[0].u + p[1].mu_tol;
  p[1].v = p[0].v + p[1].mv_tol;
  Edge *e = nullptr;
  Orient dir = UNSPECIFIED;
  int found[2] = {0, 0};
  Vertex *v[2] = {nullptr, nullptr};
  Face *cf = nullptr, *nf = nullptr;
  clear_reports();
  EXPECT_EQ(red_a_manife(p, &e, &dir, found, v, &cf, &nf), 0);
  EXPECT_TRUE(reported("NO_AMNFE_SELFLOOP"));
  EXPECT_EQ(geo_count_edges(), 7);

  // From the corner (0,0,0) to an inner point: SAME; from an inner point to the corner
  // (1,1,0): OPPOSITE, the edge made from the corner.
  struct Case {
    std::vector<float> from, to;
    Orient dir;
    int corner_end;
  };
  const std::vector<Case> cases = {{{0, 0, 0}, {0.3f, 0.6f, 0}, SAME, 0},
                                   {{0.6f, 0.3f, 0}, {1, 1, 0}, OPPOSITE, 1}};
  for (const Case &c : cases) {
    Map_pnt q[2] = {on_face(f0, c.from[0], c.from[1], c.from[2]),
                    on_face(f0, c.to[0], c.to[1], c.to[2])};
    int fv[2] = {0, 0};
    Vertex *vs[2] = {nullptr, nullptr};
    ASSERT_EQ(red_a_manife(q, &e, &dir, fv, vs, &cf, &nf), 1);
    red_plane_check("edge into the face");
    EXPECT_EQ(dir, c.dir);
    EXPECT_EQ(fv[c.corner_end], 1);
    EXPECT_EQ(fv[1 - c.corner_end], 0);
    EXPECT_EQ(cf, f0);
    EXPECT_EQ(nf, nullptr);
    EXPECT_EQ(red_eu_tail(e->eeu_ptr), vs[c.corner_end]);
  }
}

TEST_F(RedGeoGenops, SplitInsideOneSurfaceSharesTheInterpolatedParameters)
{
  Face *f0 = nullptr, *f1 = nullptr;
  two_cube_faces(&f0, &f1);
  // An edge across the bottom from (0,1,0) to (1,0,0) cuts it in two faces on one plane.
  Map_pnt q[2] = {on_face(f0, 0, 1, 0), on_face(f0, 1, 0, 0)};
  Edge *e = nullptr;
  ASSERT_EQ(red_a_ge(q, &e), 1);
  Face *fa = nullptr, *fb = nullptr;
  ASSERT_EQ(red_i_manife(e, &fa, &fb), 1);
  ASSERT_EQ(fdesc(fa), fdesc(fb));
  Vertex *from = red_eu_tail(e->eeu_ptr);
  Vertex *to = red_eu_tail(e->eeu_ptr->eueu_mate_ptr);
  Vertexuse *u_from = nullptr, *u_to = nullptr;
  red_chk_vuonface(from, fa, &u_from);
  red_chk_vuonface(to, fa, &u_to);
  const GeoSurfPar pa = uv(u_from), pb = uv(u_to);
  const GeoPoint xa = geo_xyz(from), xb = geo_xyz(to);
  float pt[3] = {0.75f * xa.x + 0.25f * xb.x, 0.75f * xa.y + 0.25f * xb.y, 0};
  Edge *ne = nullptr;
  Vertex *nv = nullptr;
  ASSERT_EQ(red_genesplit(e, from, pt, 0.25f, &ne, &nv), 1);
  red_plane_check("split");
  // Every use of the new vertex carries one shared record a quarter of the way along.
  Vertexuse *first = nv->vvu_ptr, *vu = first;
  int uses = 0;
  do {
    EXPECT_EQ(vu->a_ptr, first->a_ptr);
    const GeoSurfPar p = uv(vu);
    EXPECT_NEAR(p.u, 0.75f * pa.u + 0.25f * pb.u, 1e-6f);
    EXPECT_NEAR(p.v, 0.75f * pa.v + 0.25f * pb.v, 1e-6f);
    uses++;
    vu = vu->vu_next;
  } while (vu && vu != first);
  EXPECT_EQ(uses, 4);
}

TEST_F(RedGeoGenops, FailedWireSplitSaysSoTwice)
{
  Map_pnt w[2] = {at(0, 0, 0), at(1, 0, 0)};
  int found[2] = {0, 0};
  Vertex *v0 = nullptr, *v1 = nullptr, *lone = nullptr;
  Edge *we = nullptr;
  red_a_mr();
  ASSERT_EQ(red_a_nm_ge(GEO, geo_regions()[0], found, 2, w, &v0, &v1, &we), 1);
  Map_pnt p = at(3, 3, 3);
  ASSERT_EQ(red_a_gv(REGION, GEO, &p, &lone, reinterpret_cast<char *>(geo_regions()[0])), 1);
  float pt[3] = {0.5f, 0, 0};
  Edge *ne = nullptr;
  Vertex *nv = nullptr;
  const std::string out =
      red_plane_stdout([&] { EXPECT_EQ(red_genesplit(we, lone, pt, 0.5f, &ne, &nv), 0); });
  EXPECT_NE(out.find("red_nm_genesplit:  Could not split edge.\n"), std::string::npos) << out;
  EXPECT_NE(out.find("red_genesplit: Failed splitting wireframe edge.\n"), std::string::npos);
  EXPECT_EQ(geo_count_edges(), 1);
  red_plane_check("failed split");
}

TEST_F(RedGeoGenops, FaceKillKeepsOrRemovesTheEdgesItLeavesAlone)
{
  for (int flag : {0, 1}) {
    SCOPED_TRACE(flag);
    SetUp();
    Face *f0 = nullptr, *f1 = nullptr;
    two_cube_faces(&f0, &f1);
    ASSERT_EQ(red_d_genf(f1, flag), 1);
    red_plane_check("face kill");
    EXPECT_EQ(geo_count_faces(), 1);
    // Flag 1 keeps the three edges only the killed face used, as wire edges; flag 0 removes
    // them with their two lone vertices; the shared edge stays either way.
    EXPECT_EQ(geo_count_edges(), flag ? 7 : 4);
    EXPECT_EQ(geo_count_vertices(), flag ? 6 : 4);
    TearDown();
  }
}

TEST_F(RedGeoGenops, LoopInsideAFaceCutsItsFaceOffOrFindsTheFaceThere)
{
  Face *f0 = nullptr, *f1 = nullptr;
  two_cube_faces(&f0, &f1);
  std::vector<Edge *> e(4);
  std::vector<Vertex *> v(4);
  std::vector<int> fe(4), fv(4);
  Face *last = nullptr, *nf = nullptr;
  // Two points make no loop.
  std::vector<Map_pnt> two = {on_face(f0, 0.2f, 0.2f, 0), on_face(f0, 0.8f, 0.2f, 0)};
  clear_reports();
  EXPECT_EQ(red_a_genloop(2, two.data(), e.data(), fe.data(), v.data(), fv.data(), &last, &nf), 0);
  EXPECT_TRUE(warned("LESS_AGL_3_EDGES"));
  // A square of new points inside the bottom: a hole loop closed into a face of its own.
  std::vector<Map_pnt> sq = {on_face(f0, 0.2f, 0.2f, 0), on_face(f0, 0.8f, 0.2f, 0),
                             on_face(f0, 0.8f, 0.8f, 0), on_face(f0, 0.2f, 0.8f, 0)};
  ASSERT_EQ(red_a_genloop(4, sq.data(), e.data(), fe.data(), v.data(), fv.data(), &last, &nf), 1);
  red_plane_check("loop in a face");
  EXPECT_EQ(last, f0);
  EXPECT_NE(nf, f0);
  EXPECT_EQ(geo_count_faces(), 3);
  EXPECT_EQ(geo_count_edges(), 11);
  // The caller gives the new face its geometry, the bottom's plane.
  sas_face(CPY_F_GEOTYPE, a(nf->a_ptr), a(f0->a_ptr), 0, 0);
  sas_face(MAKE_GEO_FACE, a(nf->a_ptr), 0, 0, 0);
  // The same loop again is there already: nothing is made.
  std::vector<Map_pnt> again = {on_face(nf, 0.2f, 0.2f, 0), on_face(nf, 0.8f, 0.2f, 0),
                                on_face(nf, 0.8f, 0.8f, 0), on_face(nf, 0.2f, 0.8f, 0)};
  Face *last2 = nullptr, *nf2 = nullptr;
  ASSERT_EQ(red_a_genloop(4, again.data(), e.data(), fe.data(), v.data(), fv.data(), &last2, &nf2),
            1);
  EXPECT_EQ(fe, (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(geo_count_edges(), 11);
  EXPECT_EQ(last2, nf2);
}

// A boundary of new edges for the interface builders: positions, each side's point list.
struct Bdry {
  std::vector<GeoPoint> corner;           // one per position
  std::vector<std::vector<float>> points; // side i's points, from position i to i + 1
  std::vector<Intrp_pts> lists;
  std::vector<Vertex *> v;
  std::vector<Edge *> e;
  std::vector<int> fv, fe;

  void add_side(GeoPoint from, GeoPoint to, int segs, GeoPoint bulge = {0, 0, 0})
  {
    corner.push_back(from);
    std::vector<float> p;
    for (int k = 0; k <= segs; k++) {
      const float t = static_cast<float>(k) / segs, b = 4 * t * (1 - t);
      p.insert(p.end(), {from.x + t * (to.x - from.x) + b * bulge.x,
                         from.y + t * (to.y - from.y) + b * bulge.y,
                         from.z + t * (to.z - from.z) + b * bulge.z});
    }
    points.push_back(p);
  }
  void finish()
  {
    const std::size_t n = corner.size();
    lists.clear();
    for (std::vector<float> &p : points)
      lists.push_back(Intrp_pts{static_cast<int>(p.size() / 3) - 1, 0, p.data()});
    v.assign(n, nullptr);
    e.assign(n, nullptr);
    fv.assign(n, 0);
    fe.assign(n, 0);
  }
  int n() const
  {
    return static_cast<int>(corner.size());
  }
};

TEST_F(RedGeoGenops, InterfaceTypeByPlanarityAndBulge)
{
  struct Case {
    const char *name;
    float bulge;
    bool triangle, lifted;
    int corners;
    Geo_type type;
  };
  const std::vector<Case> cases = {{"flat square", 0, false, false, 4, PLAN_FACE},
                                   {"bulge 5% in the plane", 0.05f, false, false, 4, PLAN_FACE},
                                   {"bulge 6% in the plane", 0.06f, false, false, 4, BSPL_FACE},
                                   {"flat triangle", 0, true, false, 3, PLAN_FACE},
                                   {"non-planar triangle", 0.2f, true, true, 3, BZIE_FACE}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Bdry b;
    const GeoPoint p0{0, 0, 0}, p1{1, 0, 0}, p2{1, 1, 0}, p3{0, 1, 0};
    if (c.triangle) {
      b.add_side(p0, p1, 2, c.lifted ? GeoPoint{0, 0, c.bulge} : GeoPoint{0, 0, 0});
      b.add_side(p1, p2, 2);
      b.add_side(p2, p0, 2);
    } else {
      b.add_side(p0, p1, 2, GeoPoint{0, -c.bulge, 0});
      b.add_side(p1, p2, 2);
      b.add_side(p2, p3, 2);
      b.add_side(p3, p0, 2);
    }
    b.finish();
    int nc = 0;
    Geo_type type = FREE_GEOT;
    ASSERT_EQ(red_get_intrfacetype(b.n(), b.corner.data(), b.e.data(), b.fe.data(), b.lists.data(),
                                   &nc, &type),
              1);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(nc, c.corners);
  }
}

// Net points on the segment from p to q (inclusive).
int
net_points_on(const Intrp_pts &net, GeoPoint p, GeoPoint q)
{
  int count = 0;
  const int np = (net.n + 1) * (net.m + 1);
  for (int k = 0; k < np; k++) {
    const GeoPoint x{net.points[3 * k], net.points[3 * k + 1], net.points[3 * k + 2]};
    const float len = std::hypot(q.x - p.x, q.y - p.y);
    const float t = ((x.x - p.x) * (q.x - p.x) + (x.y - p.y) * (q.y - p.y)) / (len * len);
    const float off = std::fabs((x.x - p.x) * (q.y - p.y) - (x.y - p.y) * (q.x - p.x)) / len;
    if (off < 1e-4f && t > -1e-4f && t < 1 + 1e-4f && std::fabs(x.z) < 1e-5f)
      count++;
  }
  return count;
}

TEST_F(RedGeoGenops, BsplineInterfaceCountsRoundToNearestAndBalanceOnTheLongestEdge)
{
  // The plain 2 x 1 rectangle: m 8 along the long sides, n 4 along the short ones.
  {
    Bdry b;
    b.add_side({0, 0, 0}, {2, 0, 0}, 2);
    b.add_side({2, 0, 0}, {2, 1, 0}, 2);
    b.add_side({2, 1, 0}, {0, 1, 0}, 2);
    b.add_side({0, 1, 0}, {0, 0, 0}, 2);
    b.finish();
    int corner[4] = {0, 1, 2, 3};
    Tplgy_pts vts{0, nullptr};
    Intrp_pts net{0, 0, nullptr};
    ASSERT_EQ(red_gen_bsplintrface(b.n(), b.v.data(), b.e.data(), b.fv.data(), b.fe.data(), corner,
                                   b.lists.data(), 2, 8, &vts, &net),
              1);
    EXPECT_EQ(net.m, 8);
    EXPECT_EQ(net.n, 4);
    EXPECT_EQ(vts.n_verts, 4);
    utl_free(vts.points);
    utl_free(net.points);
  }
  // Side 0 of five edges of 0.4 (2 segments each: 10), side 1 of 0.6175 and 0.3825 (4 x 0.6175
  // = 2.47 rounds to 2 with 0.5, to 3 with 0.55), side 2 of 1.2 and 0.8 (5 + 3 = 8: the whole
  // difference of 2 goes to the 1.2 edge, 7 and 3), side 3 one edge.
  Bdry b;
  for (int k = 0; k < 5; k++)
    b.add_side({0.4f * k, 0, 0}, {0.4f * (k + 1), 0, 0}, 2);
  b.add_side({2, 0, 0}, {2, 0.6175f, 0}, 2);
  b.add_side({2, 0.6175f, 0}, {2, 1, 0}, 2);
  b.add_side({2, 1, 0}, {0.8f, 1, 0}, 2);
  b.add_side({0.8f, 1, 0}, {0, 1, 0}, 2);
  b.add_side({0, 1, 0}, {0, 0, 0}, 2);
  b.finish();
  int corner[4] = {0, 5, 7, 9};
  Tplgy_pts vts{0, nullptr};
  Intrp_pts net{0, 0, nullptr};
  ASSERT_EQ(red_gen_bsplintrface(b.n(), b.v.data(), b.e.data(), b.fv.data(), b.fe.data(), corner,
                                 b.lists.data(), 2, 8, &vts, &net),
            1);
  EXPECT_EQ(net.m, 10);
  EXPECT_EQ(net.n, 4);
  EXPECT_EQ(net_points_on(net, {2, 1, 0}, {0.8f, 1, 0}), 8);
  EXPECT_EQ(net_points_on(net, {0.8f, 1, 0}, {0, 1, 0}), 4);
  EXPECT_EQ(net_points_on(net, {2, 0, 0}, {2, 1, 0}), 5);
  utl_free(vts.points);
  utl_free(net.points);
}

TEST_F(RedGeoGenops, BezierSideOfTwoEdgesIsRefused)
{
  // Corners at positions 0, 1 and 3: the side from corner 1 to corner 2 has two edges.
  Bdry b;
  b.add_side({0, 0, 0}, {1, 0, 0}, 2);
  b.add_side({1, 0, 0}, {0.5f, 0.5f, 0.2f}, 2);
  b.add_side({0.5f, 0.5f, 0.2f}, {0, 1, 0}, 2);
  b.add_side({0, 1, 0}, {0, 0, 0}, 2);
  b.finish();
  // Vertices stand for the positions so that the corners can be named.
  Face *f0 = nullptr, *f1 = nullptr;
  two_cube_faces(&f0, &f1);
  std::vector<Vertex *> all = geo_vertices();
  b.v = {all[0], all[1], all[2], all[3]};
  Vertex *corners[3] = {all[0], all[1], all[3]};
  Tplgy_pts vts{0, nullptr};
  Intrp_pts net{0, 0, nullptr};
  const std::string out = red_plane_stdout([&] {
    EXPECT_EQ(red_gen_bzieintrface(b.v.data(), 4, b.e.data(), 4, b.fv.data(), b.fe.data(), 3,
                                   corners, b.lists.data(), &vts, &net),
              0);
  });
  EXPECT_EQ(out, "Bezier faces are defined by one or three edges per side.\n");
  EXPECT_EQ(vts.points, nullptr);
  EXPECT_EQ(net.points, nullptr);
}

TEST_F(RedGeoGenops, CircuitFindsTheEdgesBetweenFoundNeighbours)
{
  ASSERT_TRUE(geo_build(geo_box(0, 1, 0, 1, 0, 1), nullptr));
  Vertex *v000 = vertex_at(0, 0, 0), *v100 = vertex_at(1, 0, 0), *v110 = vertex_at(1, 1, 0),
         *v010 = vertex_at(0, 1, 0), *v111 = vertex_at(1, 1, 1);
  struct Case {
    const char *what;
    std::vector<Vertex *> v; // null: a position without a vertex
    std::vector<Edge *> edges;
    int count;
  };
  const std::vector<Case> cases = {
      {"bottom square",
       {v000, v100, v110, v010},
       {edge_between(v000, v100), edge_between(v100, v110), edge_between(v110, v010),
        edge_between(v010, v000)},
       4},
      {"a new corner breaks two sides",
       {v000, v100, v110, nullptr, v010},
       {edge_between(v000, v100), edge_between(v100, v110), nullptr, nullptr,
        edge_between(v010, v000)},
       3},
      {"diagonals have no edge",
       {v000, v100, v111},
       {edge_between(v000, v100), nullptr, nullptr},
       1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const int n = static_cast<int>(c.v.size());
    std::vector<Vertex *> vl = c.v;
    std::vector<int> fv(c.v.size()), fe(c.v.size(), 0);
    for (std::size_t i = 0; i < c.v.size(); i++)
      fv[i] = c.v[i] != nullptr;
    std::vector<Edge *> el(c.v.size(), nullptr);
    int count = -1;
    ASSERT_EQ(red_get_ecircuit(n, &count, vl.data(), el.data(), fv.data(), fe.data()), 1);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(el, c.edges);
    for (std::size_t i = 0; i < c.v.size(); i++)
      EXPECT_EQ(fe[i], c.edges[i] != nullptr) << i;
    EXPECT_EQ(vl, c.v) << "no vertex stands for a crack copy";
  }

  // A vertex on the main side of a crack stands for two coincident copies: the circuit takes the
  // copy on the side of the ring's centroid, by the mean normal of the crack faces at the vertex
  // (here the bottom), and looks for the edges of that copy. The copy is a lone vertex in the
  // free region. The ring is the front face, whose centroid lies off the bottom's plane.
  Map_pnt lone_at = at(0, 0, 0);
  Vertex *lone = nullptr;
  ASSERT_EQ(red_a_gv(REGION, GEO, &lone_at, &lone, reinterpret_cast<char *>(geo_regions()[0])), 1);
  ASSERT_NE(lone, v000);
  Face *bottom = nullptr;
  ASSERT_EQ(red_chk_cmnface(v110, v000, &bottom), 1);
  sas_face(SET_FRAC_CODE, a(bottom->a_ptr), 0x0101, 0, 0);
  GeoPoint n{0, 0, 0};
  ASSERT_GE(sasAvgNormAtVt(v000, &n), 1);
  EXPECT_NEAR(std::fabs(n.z), 1.0f, 1e-6f);
  const bool other_side = n.z > 0; // the centroid (0.5, 0, 0.5) lies above the bottom
  Vertex *v101 = vertex_at(1, 0, 1), *v001 = vertex_at(0, 0, 1);
  sas_vertex(SET_FRAC_CODE, a(v000->a_ptr), 0x0101, 0, 0);
  sas_vertex(SET_FRAC_CODE, a(lone->a_ptr), 0x1001, 0, 0);
  for (bool with_mate : {true, false}) {
    SCOPED_TRACE(with_mate ? "with its copy" : "copy missing");
    sas_vertex(SET_CRK_MATE, a(v000->a_ptr), a(with_mate ? lone : nullptr), 0, 0);
    Vertex *vl[4] = {v000, v100, v101, v001};
    Edge *el[4] = {};
    int fv[4] = {1, 1, 1, 1}, fe[4] = {};
    int count = -1;
    const int st = red_get_ecircuit(4, &count, vl, el, fv, fe);
    if (!with_mate && other_side) {
      // The copy the centroid asks for does not exist: refused rather than a null vertex.
      EXPECT_EQ(st, 0);
      continue;
    }
    ASSERT_EQ(st, 1);
    EXPECT_EQ(vl[0], other_side ? lone : v000);
    EXPECT_EQ(count, other_side ? 2 : 4);
    EXPECT_EQ(fe[0], other_side ? 0 : 1);
    EXPECT_EQ(fe[3], other_side ? 0 : 1);
  }
  sas_vertex(SET_CRK_MATE, a(v000->a_ptr), 0, 0, 0);
  sas_vertex(SET_FRAC_CODE, a(v000->a_ptr), 0, 0, 0);
  sas_vertex(SET_FRAC_CODE, a(lone->a_ptr), 0, 0, 0);
  sas_face(SET_FRAC_CODE, a(bottom->a_ptr), 0, 0, 0);
  red_plane_check("circuit");
}

TEST_F(RedGeoGenops, SectorAroundACubeCornerMovesOntoANewVertex)
{
  // At the corner (0, 0, 0), from the bottom edge along y to the bottom edge along x: on the
  // bottom's side the sector is the two upright faces, the bottom survives. Every face at the
  // corner then runs through the new vertex, and the corner is left alone in a loop of the
  // bottom.
  ASSERT_TRUE(geo_build(geo_box(0, 1, 0, 1, 0, 1), nullptr));
  Vertex *c = vertex_at(0, 0, 0);
  Edge *e1 = edge_between(c, vertex_at(0, 1, 0)), *e2 = edge_between(c, vertex_at(1, 0, 0));
  ASSERT_TRUE(e1 && e2);
  Face *bottom = nullptr;
  ASSERT_EQ(red_chk_cmnface(vertex_at(1, 1, 0), c, &bottom), 1);
  const int nf = geo_count_faces(), ne = geo_count_edges(), nv0 = geo_count_vertices();
  Vertex *nv = nullptr;
  ASSERT_EQ(red_tv_manifsector(e1, e2, bottom, bottom->ffu_ptr->orientation, bottom, &nv), 1);
  red_plane_check("sector");
  ASSERT_NE(nv, nullptr);
  EXPECT_NE(nv, c);
  EXPECT_EQ(geo_count_faces(), nf);
  EXPECT_EQ(geo_count_edges(), ne);
  EXPECT_EQ(geo_count_vertices(), nv0 + 1);
  int n_nv = 0, n_c = 0, f_nv = 0;
  red_g_nev(nv, &n_nv);
  red_g_nev(c, &n_c);
  red_g_nfv(nv, &f_nv);
  EXPECT_EQ(n_nv, 3);
  EXPECT_EQ(f_nv, 3);
  EXPECT_EQ(n_c, 0);
  ASSERT_EQ(c->vvu_ptr->upptr, LOOPUSE);
  EXPECT_EQ(c->vvu_ptr->up.vulu_ptr->lufu_ptr->fuf_ptr, bottom);
  for (Edge *e : {e1, e2, edge_between(nv, vertex_at(0, 0, 1))}) {
    ASSERT_NE(e, nullptr);
    Vertex *a0 = nullptr, *a1 = nullptr;
    red_g_ve(e, &a0, &a1);
    EXPECT_TRUE(a0 == nv || a1 == nv);
  }
  // Edges the wrong way round or without a common corner find no sector: nothing changes.
  EXPECT_EQ(red_tv_manifsector(e1, edge_between(vertex_at(1, 1, 0), vertex_at(1, 0, 0)), bottom,
                               bottom->ffu_ptr->orientation, bottom, &nv),
            0);
  red_plane_check("no sector");
}

} // namespace
