// Model checks on the fixture models: point classification, faces of a mapped point, vertices
// in a region, points in one region, chains of edges, common faces and the preparation of
// interface faces.

#include "Gbl/gbl_chk.h"

#include "Gbl/gbl_map.h"
#include "Gbl/test/gbl_chk_fixture.h"
#include "Red/red_adj.h"
#include "Red/red_incl.h"
#include "Red/test/red_build.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_geomdesc.h"
#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

class GblChk : public GblModel {
protected:
  // Ignores the return code: for a point outside the solid the call returns 0 but still hands back
  // the free region. Null therefore means that no region was delivered.
  Region *region_at(float x, float y, float z)
  {
    GeoPoint p{x, y, z};
    Region *r = nullptr;
    gbl_chk_region(GEO, &p, &r);
    return r;
  }
  Fgeomdesc_attr *desc(Face *f)
  {
    return reinterpret_cast<Fgeomdesc_attr *>(
        sas_face(GET_F_GEOMDESC, reinterpret_cast<Sas_arg>(f->a_ptr), 0, 0, 0));
  }
  // The map point of a model point on the face's surface, its parameter tolerances tol.
  Map_pnt on_surface(Face *f, GeoPoint p, float tol)
  {
    Fgeomdesc_attr *d = desc(f);
    Map_pnt m{};
    m.c_tol = tol;
    m.x = p.x;
    m.y = p.y;
    m.z = p.z;
    // Supplies u and v for the point. The coordinates are set again afterwards, so the result
    // pairs these parameters with exactly the position passed in, whatever the call did to x, y
    // and z.
    d->geo_func->proxmty_func(d, &m);
    m.x = p.x;
    m.y = p.y;
    m.z = p.z;
    m.mu_tol = m.mv_tol = tol;
    m.face = f;
    return m;
  }
  // Lone vertices of a fresh geometry-level model at the points.
  std::vector<Vertex *> vertices(const std::vector<float> &xyz)
  {
    RedFixture fx = red_build_model(GEO_MODEL);
    red_build_vertices(fx, xyz, check);
    return fx.v;
  }
};

// A boundary of existing vertices with a straight polyline on every stretch.
struct Boundary {
  // The descriptor d points into these vectors, so they must not be resized after construction.
  // Copying a Boundary would leave the copy's d pointing at the storage of its source.
  std::vector<Vertex *> v;
  std::vector<Edge *> e;
  std::vector<int> found_vert, found_edge;
  std::vector<VtxPnt> corners;
  std::vector<std::vector<float>> lines;
  std::vector<Intrp_pts> edpts;
  IntrFcBdyDsc d{};

  // Starts with every vertex marked as found and every edge as missing. The entries of corner_at
  // are indices into verts, so a boundary point can be left out of the corners.
  Boundary(const std::vector<Vertex *> &verts, const std::vector<int> &corner_at)
      : v(verts), e(verts.size(), nullptr), found_vert(verts.size(), 1), found_edge(verts.size(), 0)
  {
    const size_t n = v.size();
    for (size_t i = 0; i < n; i++) {
      GeoPoint a{0, 0, 0}, b{0, 0, 0};
      sas_vertex(GET_XYZ, reinterpret_cast<Sas_arg>(v[i]->a_ptr), reinterpret_cast<Sas_arg>(&a), 0,
                 0);
      // The modulo closes the boundary: with four vertices the last stretch runs from vertex 3
      // back to vertex 0.
      sas_vertex(GET_XYZ, reinterpret_cast<Sas_arg>(v[(i + 1) % n]->a_ptr),
                 reinterpret_cast<Sas_arg>(&b), 0, 0);
      lines.push_back({a.x, a.y, a.z, b.x, b.y, b.z});
    }
    // Each entry borrows its six floats, the two ends of one stretch, from lines.
    for (size_t i = 0; i < n; i++)
      edpts.push_back(Intrp_pts{1, 0, lines[i].data()});
    for (int at : corner_at) {
      GeoPoint p{0, 0, 0};
      sas_vertex(GET_XYZ, reinterpret_cast<Sas_arg>(v[static_cast<size_t>(at)]->a_ptr),
                 reinterpret_cast<Sas_arg>(&p), 0, 0);
      corners.push_back(VtxPnt{v[static_cast<size_t>(at)], GEO, p.x, p.y, p.z});
    }
    d.f_type = GEO;
    d.n_verts = d.n_found_v = static_cast<int>(n);
    d.n_corners = static_cast<int>(corners.size());
    d.v_list = v.data();
    d.e_list = e.data();
    d.found_vert = found_vert.data();
    d.found_edge = found_edge.data();
    d.v_corners = corners.data();
    d.edpts_list = edpts.data();
  }
};

} // namespace

// The order of the table matters. The lambdas capture by reference, so the closed loop case fills
// vb and ve, and the two corners case later passes on those values.
TEST_F(GblChk, ChainChecksRefuseWithTheirMessages)
{
  build_box();
  // b0 to b3 run round the bottom, neighbours sharing a vertex. t0 lies straight above b0 and
  // shares no vertex with it, which makes apart a broken chain.
  Edge *b0 = geo_edge_at(0.5f, 0, 0), *b1 = geo_edge_at(1, 0.5f, 0), *b2 = geo_edge_at(0.5f, 1, 0),
       *b3 = geo_edge_at(0, 0.5f, 0), *t0 = geo_edge_at(0.5f, 0, 1);
  EdgeData loop[4] = {{b0, GEO}, {b1, GEO}, {b2, GEO}, {b3, GEO}};
  EdgeData apart[2] = {{b0, GEO}, {t0, GEO}};
  Vertex *vb = nullptr, *ve = nullptr;
  Region *r = nullptr;
  VtData corners[4] = {};
  int nc = 0, type = 2;
  struct Case {
    const char *what;
    std::function<int()> call;
    int result;
    const char *message;
  } cases[] = {
      {"no edges for a face", [&] { return gbl_chk_face_edges(loop, 0, &vb, &ve); }, 0,
       "No edges in list"},
      {"broken chain", [&] { return gbl_chk_face_edges(apart, 2, &vb, &ve); }, 0,
       "Chain of edges does not form a face"},
      {"closed loop", [&] { return gbl_chk_face_edges(loop, 4, &vb, &ve); }, 1, nullptr},
      {"no edges for a region", [&] { return gbl_chk_reg_edges(loop, 0, &r); }, 0,
       "No edges in list"},
      {"the given region",
       [&] {
         r = region_at(0.5f, 0.5f, 0.5f);
         return gbl_chk_reg_edges(loop, 4, &r);
       },
       1, nullptr},
      {"two corners", [&] { return gbl_chk_corners(2, loop, corners, &nc, vb, ve); }, 0,
       "Less than three edges in list"},
      {"two patch edges", [&] { return gbl_chk_patch(2, loop, 4, &type); }, 0,
       "Less than three edges in list"},
      {"four corners as a triangle", [&] { return gbl_chk_patch(4, loop, 4, &type); }, 0,
       "Invalid patch"},
  };
  for (const Case &c : cases) {
    // Emptied for each case so that an expected message cannot come from an earlier one. A null
    // message in the table demands silence.
    clear_messages();
    EXPECT_EQ(c.call(), c.result) << c.what;
    if (c.message)
      EXPECT_TRUE(said(c.message)) << c.what << "\n" << messages();
    else
      EXPECT_EQ(messages(), "") << c.what;
  }
  // The bottom edges border the free region as well, so r has to survive the call as the region
  // that was passed in.
  EXPECT_EQ(r, region_at(0.5f, 0.5f, 0.5f));
}

TEST_F(GblChk, PointsAreClassifiedByWhatLiesNearest)
{
  build_box();
  float tol = 0.01f;
  Face *top = geo_face_at(0.5f, 0.5f, 1);
  Region *inner = region_at(0.5f, 0.5f, 0.5f);
  ASSERT_NE(inner, nullptr);
  // Within the tolerance a vertex goes before an edge and an edge before a face, even when the
  // latter is nearer. The second point lies exactly on an edge but 0.004 from a vertex, and the
  // vertex is expected. The third is 0.003 from the top face and 0.005 from the edge (sides 0.004
  // and 0.003), and the edge is expected.
  struct Case {
    GeoPoint p;
    int code;
    GeoPoint moved;
  } cases[] = {
      {{1.004f, 0.997f, 1.002f}, VERTEX, {1, 1, 1}},
      {{0.004f, 0.0f, 0.0f}, VERTEX, {0, 0, 0}}, // near a vertex and its edges
      {{0.5f, 0.004f, 1.003f}, EDGE, {0.5f, 0, 1}},
      {{0.5f, 0.4f, 1.004f}, FACE, {0.5f, 0.4f, 1}},
      {{0.5f, 0.5f, 0.5f}, REGION, {0.5f, 0.5f, 0.5f}},
  };
  for (const Case &c : cases) {
    Map_pnt m{};
    m.x = c.p.x;
    m.y = c.p.y;
    m.z = c.p.z;
    // The address of this local marks an output as untouched. The test compares the marker
    // pointers and does not follow them, which shows exactly which of the four outputs was
    // written.
    int junk = 0;
    Vertex *v = reinterpret_cast<Vertex *>(&junk);
    Edge *e = reinterpret_cast<Edge *>(&junk);
    Face *f = reinterpret_cast<Face *>(&junk);
    Region *r = reinterpret_cast<Region *>(&junk);
    ASSERT_EQ(gbl_chk_point(GEO, &tol, &m, &v, &e, &f, &r), c.code) << c.p.x << c.p.y << c.p.z;
    EXPECT_NEAR(m.x, c.moved.x, 1e-5);
    EXPECT_NEAR(m.y, c.moved.y, 1e-5);
    EXPECT_NEAR(m.z, c.moved.z, 1e-5);
    // Only the output of the code is written.
    EXPECT_EQ(v == reinterpret_cast<Vertex *>(&junk), c.code != VERTEX);
    EXPECT_EQ(e == reinterpret_cast<Edge *>(&junk), c.code != EDGE);
    EXPECT_EQ(f == reinterpret_cast<Face *>(&junk), c.code != FACE);
    EXPECT_EQ(r == reinterpret_cast<Region *>(&junk), c.code != REGION);
    if (c.code == VERTEX) {
      EXPECT_EQ(v, geo_vertex_at(c.moved.x, c.moved.y, c.moved.z));
    }
    if (c.code == EDGE) {
      EXPECT_EQ(e, geo_edge_at(0.5f, 0, 1));
    }
    if (c.code == FACE) {
      EXPECT_EQ(f, top);
      EXPECT_EQ(m.face, top);
    }
    if (c.code == REGION) {
      EXPECT_EQ(r, inner);
    }
    // The same points as map points on the top face.
    if (c.p.z > 0.99f) {
      // Takes the corrected position, so the point lies on the top plane itself and not 0.002 to
      // 0.004 above it.
      Map_pnt mp = on_surface(top, c.moved, tol);
      EXPECT_EQ(gbl_chk_mapcoords(GEO, &mp), c.code == VERTEX ? VERTEX : c.code);
    }
  }
  // Outside the solid the free region answers, with code 1.
  GeoPoint out{3, 3, 3};
  Region *r = nullptr;
  EXPECT_EQ(gbl_chk_region(GEO, &out, &r), 0);
  EXPECT_EQ(r, reinterpret_cast<Region *>(red_g_b(FIRST, REGION)));
  float center[3] = {}, half = 0;
  // half is half the side of the cube, (1 - 0) / 2 = 0.5.
  ASSERT_EQ(gbl_chk_modelsize(center, &half), 1);
  EXPECT_NEAR(center[0], 0.5f, 1e-5);
  EXPECT_NEAR(half, 0.5f, 1e-5);
}

TEST_F(GblChk, APointBesideTheLoopIsFoundByTheSecondPass)
{
  build_l_block();
  Face *bottom = geo_face_at(0.9f, 0.9f, 0);
  // In the notch of the L, 0.003 from the re-entrant vertex in x and y: inside the face's
  // parameter box, outside its loop, within the parameter band of its boundary.
  Map_pnt m = on_surface(bottom, {1.003f, 1.003f, 0}, 0.01f);
  // Shows that the plain inclusion test rejects the point, so the success below has to come from
  // the band along the boundary.
  ASSERT_EQ(red_i_finclsn(&m, bottom), 0);
  Face *f = nullptr;
  ASSERT_EQ(gbl_chk_mapface(GEO, &m, desc(bottom), &f), 1);
  EXPECT_EQ(f, bottom);
  // Re-evaluated on the boundary.
  EXPECT_NEAR(m.z, 0.0f, 1e-5);
  // The boundary lines x = 1 and y = 1 are both 0.003 away, so the point may have been moved onto
  // either of them.
  EXPECT_TRUE(std::fabs(m.x - 1.0f) < 1e-4 || std::fabs(m.y - 1.0f) < 1e-4) << m.x << " " << m.y;
  // Out of the band it is on no face.
  Map_pnt far = on_surface(bottom, {1.5f, 1.5f, 0}, 0.01f);
  // This point is 0.5 from the nearest boundary, fifty times the tolerance. f still holds bottom
  // from the call above, so the null expected next proves that a miss resets it.
  EXPECT_EQ(gbl_chk_mapface(GEO, &far, desc(bottom), &f), 0);
  EXPECT_EQ(f, nullptr);
}

TEST_F(GblChk, AllFacesOfOneSurfaceAtTheirCommonEdgeAreListedOnce)
{
  build_two_boxes();
  Face *lower = geo_face_at(0.5f, 0, 0.25f), *upper = geo_face_at(0.5f, 0, 0.75f);
  // Afterwards both faces lie on one surface, so a single (u, v) can belong to both. Their
  // parameters are then recomputed, since the old values of upper belonged to its former surface.
  sas_face(CPY_F_GEOTYPE, reinterpret_cast<Sas_arg>(upper->a_ptr),
           reinterpret_cast<Sas_arg>(lower->a_ptr), 0, 0);
  set_uv_from_surface(lower);
  set_uv_from_surface(upper);
  Map_pnt m = on_surface(lower, {0.5f, 0, 0.5f}, 0.01f);
  Face *list[4] = {};
  // n goes in as the room in list and comes out as the number of faces found: 4 becomes 2.
  int n = 4;
  ASSERT_EQ(gbl_chk_allmapfaces(GEO, &m, desc(lower), &n, list), 1);
  ASSERT_EQ(n, 2);
  EXPECT_NE(list[0], list[1]);
  EXPECT_TRUE((list[0] == lower && list[1] == upper) || (list[0] == upper && list[1] == lower));
  // With room for one of the two faces the call fails, and n stays at the one that fits.
  n = 1;
  EXPECT_EQ(gbl_chk_allmapfaces(GEO, &m, desc(lower), &n, list), 0);
  EXPECT_EQ(n, 1);
}

TEST_F(GblChk, VerticesInARegionFallBackOnTheirMateAndBranchRing)
{
  build_two_boxes();
  Region *low = region_at(0.5f, 0.5f, 0.25f), *up = region_at(0.5f, 0.5f, 0.75f);
  ASSERT_NE(low, up);
  Vertex *w = geo_vertex_at(0, 0, 1), *v = geo_vertex_at(0, 0, 0);
  Vertex *x = geo_vertex_at(1, 0, 1), *y = geo_vertex_at(1, 1, 1), *z = geo_vertex_at(1, 0, 0);
  sas_SetMateVt(w, v);
  sas_SetMateVt(v, w);
  // x and y lie on the upper box and z on the lower one, so a search from x for the lower region
  // has to pass over y and settle on z.
  Vertex *ring[3] = {x, y, z};
  sas_VtSetBranchMates(3, ring);
  // A vertex already in the region is kept. In the last row the vertex has neither a mate nor a
  // branch ring, so the call fails and leaves the given vertex in place.
  struct Case {
    Vertex *given;
    Region *r;
    int result;
    Vertex *after;
  } cases[] = {{w, up, 1, w},
               {w, low, 1, v},
               {x, low, 1, z},
               {y, up, 1, y},
               {geo_vertex_at(0, 1, 1), low, 0, geo_vertex_at(0, 1, 1)}};
  for (const Case &c : cases) {
    VtxPnt p{c.given, GEO, 0, 0, 0};
    EXPECT_EQ(gbl_chk_vr(c.r, &p), c.result);
    EXPECT_EQ(p.vertex, c.after);
  }
}

TEST_F(GblChk, PointsInOneRegionCountTheRegionsTheyFallIn)
{
  build_two_boxes();
  Region *low = region_at(0.5f, 0.5f, 0.25f), *up = region_at(0.5f, 0.5f, 0.75f);
  float tol = 0.01f;
  // A point on the interface borders both regions, and the other point settles which one is meant.
  // A null reg skips the check of each point, as the last pair has no common region.
  struct Case {
    const char *what;
    std::vector<GeoPoint> pts;
    int n_reg;
    Region *reg;
  } cases[] = {
      {"interface, then upper", {{0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.8f}}, 1, up},
      {"interface, then lower", {{0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.2f}}, 1, low},
      {"both lower", {{0.3f, 0.3f, 0.2f}, {0.6f, 0.6f, 0.3f}}, 1, low},
      {"three lower", {{0.3f, 0.3f, 0.2f}, {0.5f, 0.5f, 0.25f}, {0.6f, 0.6f, 0.3f}}, 1, low},
      {"either side of the interface", {{0.5f, 0.5f, 0.2f}, {0.5f, 0.5f, 0.8f}}, 2, nullptr},
  };
  for (const Case &c : cases) {
    std::vector<GeoPoint> pts = c.pts;
    std::vector<Reg_pnt> reg(pts.size());
    int n = -1;
    // Two regions are not an error: the call still returns 1, and the answer is in n, which starts
    // at -1 to show that it was written.
    ASSERT_EQ(gbl_chk_PtsInSameReg(GEO, static_cast<int>(pts.size()), pts.data(), &tol, reg.data(),
                                   &n, 0),
              1)
        << c.what;
    EXPECT_EQ(n, c.n_reg) << c.what;
    if (c.reg) {
      for (const Reg_pnt &r : reg)
        EXPECT_EQ(r.reg, c.reg) << c.what;
    }
  }
  // A first point on the interface is mapped onto it.
  GeoPoint pts[2] = {{0.5f, 0.5f, 0.503f}, {0.5f, 0.5f, 0.8f}};
  Reg_pnt reg[2];
  int n = 0;
  // The first point is 0.003 above the interface, within the tolerance of 0.01, and drops to z =
  // 0.5. The second is 0.3 away and keeps a null face.
  ASSERT_EQ(gbl_chk_PtsInSameReg(GEO, 2, pts, &tol, reg, &n, 0), 1);
  EXPECT_EQ(reg[0].pt.face, faces[10]);
  EXPECT_NEAR(reg[0].pt.z, 0.5f, 1e-5);
  EXPECT_EQ(reg[1].pt.face, nullptr);
  EXPECT_FLOAT_EQ(reg[1].pt.c_tol, tol);
}

TEST_F(GblChk, RegionListsStopWhenTheyDoNotFit)
{
  build_three_boxes();
  int n = 0;
  Region *only = nullptr;
  ASSERT_EQ(gbl_chk_NumReg(&n, &only), 1);
  EXPECT_EQ(n, 3);
  Region *regs[3] = {};
  // With room for two of the three regions the call fills both slots and then returns 0. The third
  // slot has to stay null, which shows that nothing was written past the stated size.
  EXPECT_EQ(gbl_chk_GetReg(2, regs), 0);
  EXPECT_NE(regs[0], nullptr);
  EXPECT_NE(regs[1], nullptr);
  EXPECT_EQ(regs[2], nullptr);
  ASSERT_EQ(gbl_chk_GetReg(3, regs), 1);
  // The region handed out by gbl_chk_NumReg is the last one in the order of gbl_chk_GetReg.
  EXPECT_EQ(regs[2], only);
  RegData rd{};
  ASSERT_EQ(gbl_chk_RegID(regs[1]->cnt, &rd), 1);
  EXPECT_EQ(rd.region, regs[1]);
  EXPECT_EQ(rd.r_type, GEO);
  EXPECT_EQ(gbl_chk_RegID(9999, &rd), 0);
}

TEST_F(GblChk, CrackRegionsAreNotCounted)
{
  build_cracked_box();
  red_setmodel(GEO_MODEL);
  EXPECT_EQ(count(GEO, REGION), 4); // the free region, two boxes, the crack between its sheets
  Region *regs[2] = {};
  // Room for two is enough although the level holds four regions, because the free region and the
  // crack are skipped.
  ASSERT_EQ(gbl_chk_GetReg(2, regs), 1);
  EXPECT_NE(regs[0], regs[1]);
  for (Region *r : regs)
    EXPECT_TRUE(r == region_at(0.5f, 0.5f, 0.25f) || r == region_at(0.5f, 0.5f, 0.75f));
}

TEST_F(GblChk, CommonFacesOfTwoVertices)
{
  build_box();
  Vertex *a = geo_vertex_at(0, 0, 0), *b = geo_vertex_at(1, 0, 0), *far = geo_vertex_at(1, 1, 1);
  MapLine line{};
  // This tolerance is an input: the call turns it into the parameter tolerances of both points of
  // the line.
  line.pt0.c_tol = 0.01f;
  ASSERT_EQ(gbl_chk_cmnface(a, b, &line), 1);
  ASSERT_NE(line.pt0.face, nullptr);
  EXPECT_EQ(line.pt0.face, line.pt1.face);
  EXPECT_FLOAT_EQ(line.pt1.x, 1.0f);
  EXPECT_FLOAT_EQ(line.pt0.mu_tol, 0.01f); // a plane: one parameter unit per model unit
  EXPECT_FLOAT_EQ(line.pt1.mv_tol, 0.01f);
  // The points' parameters are those of the vertices on the face.
  EXPECT_TRUE(red_i_finclsn(&line.pt0, line.pt0.face) ||
              std::fabs(line.pt0.u - line.pt1.u) + std::fabs(line.pt0.v - line.pt1.v) > 0.9f);

  // Starting at -1 shows that both flags are really written; the failing call further down has to
  // set them to 0.
  int face_found = -1, edge_found = -1;
  Edge *e = nullptr;
  ASSERT_EQ(gbl_chk_cmnfaceedge(a, b, &face_found, &line, &edge_found, &e), 1);
  EXPECT_EQ(face_found, 1);
  EXPECT_EQ(edge_found, 1);
  EXPECT_EQ(e, geo_edge_at(0.5f, 0, 0));
  // (0, 0, 0) and (1, 1, 1) are opposite corners of the cube and share no face.
  EXPECT_EQ(gbl_chk_cmnfaceedge(a, far, &face_found, &line, &edge_found, &e), 0);
  EXPECT_EQ(face_found, 0);
  EXPECT_EQ(edge_found, 0);
  EXPECT_EQ(gbl_chk_cmnface(a, far, &line), 0);

  // The tolerance 0.02 differs from the 0.01 used above, so the value checked in pt0 must have
  // come from pt1.
  Map_pnt pt1 = on_surface(geo_face_at(0.5f, 0.5f, 0), {0.5f, 0.5f, 0}, 0.02f), pt0{};
  ASSERT_EQ(gbl_chk_cmnfacevpt(geo_vertex_at(0, 1, 0), &pt1, &pt0), 1);
  EXPECT_EQ(pt0.face, pt1.face);
  EXPECT_FLOAT_EQ(pt0.y, 1.0f);
  EXPECT_FLOAT_EQ(pt0.c_tol, 0.02f);
  EXPECT_FLOAT_EQ(pt1.mu_tol, 0.02f);
  EXPECT_EQ(gbl_chk_cmnfacevpt(geo_vertex_at(0, 0, 1), &pt1, &pt0), 0);
}

TEST_F(GblChk, CornersOfAnEdgeOnItsFaces)
{
  build_box();
  Edge *e = geo_edge_at(0.5f, 0, 0);
  Vertex *c = geo_vertex_at(0, 0, 0);
  MapLine line{};
  line.pt0.c_tol = 0.01f;
  ASSERT_EQ(gbl_chk_cornermappt(e, c, &line), 1);
  // The edge borders two faces, the bottom and y = 0, and the line holds the same corner once on
  // each of them.
  EXPECT_NE(line.pt0.face, line.pt1.face);
  EXPECT_EQ(line.pt0.vt, c);
  EXPECT_EQ(line.pt1.vt, c);
  EXPECT_FLOAT_EQ(line.pt1.c_tol, 0.01f);
  EXPECT_EQ(gbl_chk_cornermappt(e, geo_vertex_at(1, 1, 1), &line), 0);

  // (1, 1, 0) shares the bottom with the edge; (1, 1, 1) shares no face with it.
  ASSERT_EQ(gbl_chk_cornervert(e, c, geo_vertex_at(1, 1, 0), &line), 1);
  EXPECT_EQ(line.pt0.face, geo_face_at(0.5f, 0.5f, 0));
  EXPECT_EQ(line.pt1.vt, geo_vertex_at(1, 1, 0));
  EXPECT_EQ(gbl_chk_cornervert(e, c, geo_vertex_at(1, 1, 1), &line), 0);

  // An open chain gives its ends, a broken one nothing.
  Edge *chain[2] = {e, geo_edge_at(1, 0.5f, 0)}, *apart[2] = {e, geo_edge_at(0.5f, 1, 1)};
  Vertex *vb = nullptr, *ve = nullptr;
  // The two edges meet at (1, 0, 0), which leaves (0, 0, 0) and (1, 1, 0) as the ends. Which of
  // them comes first is left open.
  ASSERT_EQ(gbl_chk_shcrk_edges(2, chain, &vb, &ve), 1);
  EXPECT_TRUE((vb == c && ve == geo_vertex_at(1, 1, 0)) ||
              (ve == c && vb == geo_vertex_at(1, 1, 0)));
  EXPECT_EQ(gbl_chk_shcrk_edges(2, apart, &vb, &ve), 0);
}

TEST_F(GblChk, SubdivisionRequestsMeetTheEdgesLeastCount)
{
  build_box();
  // A straight edge takes any positive count; a request without an edge is refused.
  SbdvData req{reinterpret_cast<char *>(geo_edge_at(0.5f, 0, 0)), 0, 0, 0.1f, 1, {1, 1}};
  EXPECT_EQ(gbl_chk_eminsdv(&req), 1);
  req.n_seg = 0;
  EXPECT_EQ(gbl_chk_eminsdv(&req), 0);
  // The count goes back to a positive value along with this, so the refusal can come only from the
  // null edge.
  req.edge = nullptr;
  req.n_seg = 4;
  EXPECT_EQ(gbl_chk_eminsdv(&req), 0);
  EXPECT_EQ(gbl_chk_eminsdv(nullptr), 0);
}

TEST_F(GblChk, MouthChainsOpenAndClosed)
{
  build_box();
  Edge *open[2] = {geo_edge_at(1, 0.5f, 0), geo_edge_at(0.5f, 0, 0)};
  Vertex *inner[4] = {};
  CrkNclDsc d{};
  d.n_crke = 2;
  d.e_list = open;
  d.v_list = inner;
  ASSERT_EQ(gbl_chk_crkedge(&d), 1);
  // Two edges meet in one inner vertex, which the call writes to the caller's array through
  // v_list.
  EXPECT_EQ(inner[0], geo_vertex_at(1, 0, 0));
  // The set makes the comparison independent of the direction in which the chain is run.
  const std::set<std::vector<float>> ends = {{d.v_begin.x, d.v_begin.y, d.v_begin.z},
                                             {d.v_end.x, d.v_end.y, d.v_end.z}};
  EXPECT_EQ(ends, (std::set<std::vector<float>>{{0, 0, 0}, {1, 1, 0}}));
  EXPECT_TRUE(d.v_begin.vertex == geo_vertex_at(0, 0, 0) ||
              d.v_end.vertex == geo_vertex_at(0, 0, 0));
  Vertex *vb = nullptr, *ve = nullptr;
  EXPECT_EQ(gbl_chk_edgelist(open, 2, inner, &vb, &ve), 1);
  EXPECT_EQ(gbl_chk_edgelist(open, 0, inner, &vb, &ve), 0);

  // The bottom's four edges close: refused as a mouth, accepted as a loop.
  Edge *loop[4] = {geo_edge_at(0.5f, 0, 0), geo_edge_at(1, 0.5f, 0), geo_edge_at(0.5f, 1, 0),
                   geo_edge_at(0, 0.5f, 0)};
  d.n_crke = 4;
  d.e_list = loop;
  EXPECT_EQ(gbl_chk_crkedge(&d), 0);
  int state = 0;
  // state starts at 0, so the 2 expected next was written by this call for the closed ring.
  ASSERT_EQ(gbl_chk_crkedgeloop(&d, &state), 1);
  EXPECT_EQ(state, 2);
  d.n_crke = 0;
  EXPECT_EQ(gbl_chk_crkedge(&d), 0);
  EXPECT_EQ(gbl_chk_crkedgeloop(&d, &state), 0);
}

TEST_F(GblChk, CircularFrontLiesOnItsCircle)
{
  // A half circle of radius 1 about the origin from (1, 0, 0) to (-1, 0, 0) through (0, 1, 0).
  GeoPoint a{1, 0, 0}, b{-1, 0, 0}, mid{0, 1, 0};
  Intrp_pts pts{0, 0, nullptr};
  ASSERT_EQ(gbl_chk_circfrnpts(&a, &b, &mid, 0.1f, &pts), 1);
  // A single segment would consist of the two ends alone, and these lie on the circle anyway, so
  // the checks below would prove nothing.
  ASSERT_GT(pts.n, 1);
  // n counts segments, so the array holds n + 1 points of three floats each.
  for (int i = 0; i <= pts.n; i++) {
    const float *p = pts.points + 3 * i;
    EXPECT_NEAR(std::hypot(p[0], p[1]), 1.0f, 1e-4f) << i;
    // The ends alone would also allow the lower half of the circle. A y that is not negative, up
    // to rounding, shows that the arc runs on the side of mid.
    EXPECT_GE(p[1], -1e-5f) << i;
  }
  // The call allocates the points and the caller frees them. The failing call below leaves the
  // pointer null, so there is nothing to free.
  utl_free(pts.points);
  // Ends on one point: no arc.
  Intrp_pts none{0, 0, nullptr};
  EXPECT_EQ(gbl_chk_circfrnpts(&a, &a, &mid, 0.1f, &none), 0);
  EXPECT_EQ(none.points, nullptr);
}

TEST_F(GblChk, EdgesOnFacesAndAcrossAPlane)
{
  build_box();
  Face *top = geo_face_at(0.5f, 0.5f, 1), *bottom = geo_face_at(0.5f, 0.5f, 0);
  Edge *te = geo_edge_at(0.5f, 0, 1), *be = geo_edge_at(0.5f, 0, 0), *up = geo_edge_at(0, 0, 0.5f);
  Face *both[2] = {top, bottom};
  Edge *two[2] = {te, be}, *one[1] = {te};
  // te lies on the top and be on the bottom, so each face has an edge in the list. With te alone
  // the bottom has none and the answer is 0.
  EXPECT_EQ(gbl_chk_faces_on_edges(2, two, 2, both), 1);
  EXPECT_EQ(gbl_chk_faces_on_edges(1, one, 2, both), 0);

  // This is the plane x = 0.5, given by a point, two axes in the plane and the normal, (0, 1, 0) x
  // (0, 0, 1) = (1, 0, 0). up stays at x = 0 and does not meet it, while be crosses it halfway,
  // hence the ratio of 0.5.
  GeoNormPlane half{{0.5f, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
  Edge *list[2] = {up, be};
  EdgPnt ep{};
  ASSERT_EQ(gbl_chk_intsctplanelist(2, list, &half, &ep), 1);
  EXPECT_EQ(ep.edge, be);
  EXPECT_NEAR(ep.x, 0.5f, 1e-5);
  EXPECT_NEAR(ep.ratio, 0.5f, 1e-5);
  EXPECT_EQ(gbl_chk_intsctplanelist(1, list, &half, &ep), 0);

  GeoPoint p{0.5f, 0.3f, 0.1f};
  Edge *cands[2] = {te, be};
  // From p the edge be is sqrt(0.3^2 + 0.1^2), about 0.32, away and te is sqrt(0.3^2 + 0.9^2),
  // about 0.95.
  ASSERT_EQ(gbl_chk_clstptelist(2, cands, &p, &ep), 1);
  EXPECT_EQ(ep.edge, be);
  EXPECT_NEAR(ep.y, 0.0f, 1e-5);
}

TEST_F(GblChk, HomogeneityAndClosureOfABox)
{
  build_box();
  EXPECT_EQ(gbl_chk_closemodel(), 1);
  EXPECT_EQ(gbl_chk_closeregion(), 1);
  // Relies on the levels from GEO to MSH being consecutive values.
  for (int lv = GEO; lv <= MSH; lv++) {
    EXPECT_EQ(gbl_chk_homogfaces(static_cast<Hchy_level>(lv)), 1) << lv;
    EXPECT_EQ(gbl_chk_homogregions(static_cast<Hchy_level>(lv)), 1) << lv;
  }
  // The mesh face under a point of the bottom, and its element.
  float tol = 0.01f;
  GeoPoint p{0.4f, 0.6f, 0};
  Map_pnt m{};
  // Turns the plain point into a map point on the geometry level, which the mesh lookups below
  // start from.
  ASSERT_EQ(gbl_clstpt_face(GEO, &tol, &p, &m, 1), 1);
  Face *mf = nullptr;
  Mesh_f_type type = NO_ELEMENT;
  ASSERT_EQ(gbl_chk_bemelmtype(&m, &mf, &type), 1);
  EXPECT_NE(mf, nullptr);
  EXPECT_EQ(type, Q4);
  Face *ms = nullptr;
  // No mesh face is suggested here, and the search has to arrive at the same face as the element
  // lookup.
  ASSERT_EQ(gbl_chk_mshface(&m, nullptr, &ms), 1);
  EXPECT_EQ(ms, mf);
  Map_pnt off = m;
  off.u = off.v = 50.0f;
  // Here the face is given. Parameters of 50 lie far outside a face of side 1, so the call refuses
  // and says why.
  EXPECT_EQ(gbl_chk_mshface(&off, mf, &ms), 0);
  EXPECT_TRUE(said("point is not on given surface"));
}

TEST_F(GblChk, InterfaceTolerancesHaveAFloor)
{
  // A shortest side of 0.05 still gets 0.001 while one of 0.0008 gets 0.00001, so the change
  // happens somewhere between these two lengths.
  struct Case {
    const char *what;
    std::vector<float> xyz;
    float tol;
  } cases[] = {
      {"sides of 1", {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, 0.001f},
      {"a side of 0.0005", {0, 0, 0, 0.0005f, 0, 0, 0.0005f, 1, 0, 0, 1, 0}, 0.00001f},
      {"a side of 0.0008", {0, 0, 0, 0.0008f, 0, 0, 0.0008f, 1, 0, 0, 1, 0}, 0.00001f},
      {"a side of 0.05", {0, 0, 0, 0.05f, 0, 0, 0.05f, 1, 0, 0, 1, 0}, 0.001f},
  };
  for (const Case &c : cases) {
    Boundary b(vertices(c.xyz), {0, 1, 2, 3});
    float tol = -1;
    Tplgy_pts vts{};
    // The sevens are there to be overwritten: a zero count afterwards shows that the call cleared
    // it.
    Intrp_pts pts{7, 7, nullptr};
    ASSERT_EQ(gbl_chk_planintrface(&b.d, &tol, &vts, &pts), 1) << c.what;
    EXPECT_FLOAT_EQ(tol, c.tol) << c.what;
    // Stops the test before the loop reads twelve floats, three for each of four vertices, from a
    // shorter array.
    ASSERT_EQ(vts.n_verts, 4);
    for (size_t i = 0; i < 12; i++)
      EXPECT_FLOAT_EQ(vts.points[i], c.xyz[i]) << c.what;
    EXPECT_EQ(pts.n, 0);
    EXPECT_EQ(pts.points, nullptr);
    utl_free(vts.points);
  }
}

TEST_F(GblChk, BsplineInterfacesPlaceTheirFourCorners)
{
  // The smaller tolerance sets in at longer sides than for plane interfaces: 0.05 already gives
  // 0.00001 here, where the plane keeps 0.001.
  struct Case {
    const char *what;
    std::vector<float> xyz;
    float tol;
  } cases[] = {
      {"corners 2 apart", {0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, 0}, 0.001f},
      {"two corners 0.05 apart", {0, 0, 0, 0.05f, 0, 0, 0.05f, 2, 0, 0, 2, 0}, 0.00001f},
  };
  for (const Case &c : cases) {
    Boundary b(vertices(c.xyz), {0, 1, 2, 3});
    float tol = -1;
    Tplgy_pts vts{};
    Intrp_pts pts{};
    EXPECT_EQ(gbl_chk_bsplintrface(&b.d, &tol, &vts, &pts), 1) << c.what;
    EXPECT_FLOAT_EQ(tol, c.tol) << c.what;
    EXPECT_EQ(vts.n_verts, 4) << c.what;
    if (vts.points)
      utl_free(vts.points);
    if (pts.points)
      utl_free(pts.points);
  }
  // A new boundary point where an existing corner is expected.
  Boundary b(vertices({0, 0, 0, 1, 0, 0, 1, 0.5f, 0, 1, 1, 0, 0, 1, 0}), {0, 1, 3, 4});
  // Index 2 is the boundary point between corners 1 and 3 and is not a corner itself. The
  // descriptor points at these vectors, so both changes reach it without rebuilding the boundary.
  b.found_vert[2] = 0;
  b.v[2] = nullptr;
  clear_messages();
  float tol = -1;
  Tplgy_pts vts{};
  Intrp_pts pts{};
  EXPECT_EQ(gbl_chk_bsplintrface(&b.d, &tol, &vts, &pts), 0);
  EXPECT_TRUE(said("CHK_BAD_BSPL_DATA")) << messages();
  // tol still holds its starting value, so a refused call leaves the tolerance alone.
  EXPECT_FLOAT_EQ(tol, -1);
}

TEST_F(GblChk, BezierInterfacesTakeAHundredthOfTheShortestSide)
{
  // The tolerance is the shortest side times 0.01: a side of 1 gives 0.01. A side of 0.0002 would
  // give 0.000002, which is raised to the floor of 0.00001.
  struct Case {
    std::vector<float> xyz;
    float tol;
  } cases[] = {{{0, 0, 0, 1, 0, 0, 0, 1, 0}, 0.01f}, {{0, 0, 0, 0.0002f, 0, 0, 0, 1, 0}, 0.00001f}};
  for (const Case &c : cases) {
    Boundary b(vertices(c.xyz), {0, 1, 2});
    float tol = -1;
    Tplgy_pts vts{};
    Intrp_pts pts{};
    // The return value is not tested, just the tolerance. Either array may therefore be null or
    // filled afterwards, and each is freed if it is set.
    gbl_chk_bzieintrface(&b.d, &tol, &vts, &pts);
    EXPECT_FLOAT_EQ(tol, c.tol);
    if (vts.points)
      utl_free(vts.points);
    if (pts.points)
      utl_free(pts.points);
  }
}
