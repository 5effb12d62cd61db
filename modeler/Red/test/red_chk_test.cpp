// The modeler's consistency checks: whole-model tests, locators by coordinates, edge chains,
// region of picked edges, corners of a new patch and patch kinds, each on a small fixture
// that shows the fault it must catch.

#include "Red/red_chk.h"
#include "Red/red_adj.h"
#include "Red/red_euler.h"
#include "Red/red_sup.h"
#include "Red/red_wing.h"
#include "Red/test/red_build.h"
#include "Red/test/red_plane_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_init.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class RedChk : public RedPlaneTest {};

const RedStepCheck kCheck = [](const char *step) { red_plane_check(step); };

std::vector<Edge *>
pick(const RedFixture &c, const std::vector<int> &idx)
{
  std::vector<Edge *> e;
  for (int i : idx)
    e.push_back(c.e[static_cast<size_t>(i)]);
  return e;
}

std::vector<EdgeData>
data_of(const std::vector<Edge *> &edges)
{
  std::vector<EdgeData> d;
  for (Edge *e : edges)
    d.push_back(EdgeData{e, GEO});
  return d;
}

// A lone square face: both of its sides lie in the free region.
RedFixture
square()
{
  RedFixture fx = red_build_model(GEO_MODEL);
  red_build_vertices(fx, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, kCheck);
  red_build_edges(fx, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}, kCheck);
  red_build_face(fx, {0, 1, 2, 3}, kCheck);
  return fx;
}

} // namespace

TEST_F(RedChk, WholeModelChecks)
{
  EXPECT_EQ(red_chk_face_regions(), 1) << "no current model";
  EXPECT_EQ(red_chk_closemodel(), 0);
  EXPECT_TRUE(reported("EMPTY_MODEL"));
  {
    RedFixture c = red_build_cube(GEO_MODEL, kCheck);
    EXPECT_EQ(red_chk_closemodel(), 1);
    EXPECT_EQ(red_chk_homogregions(), 1);
    EXPECT_EQ(red_chk_homogfaces(), 1);
    EXPECT_EQ(red_chk_nonmanifold(), 1);
    EXPECT_EQ(red_chk_geointfc(), 0);
    EXPECT_EQ(red_chk_face_regions(), 0);
    int n = 0;
    Region *only = nullptr;
    red_chk_num_regions(&n, &only);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(only, c.regions[0]);
    int type = -1;
    red_chk_bemface(c.f[0], &type);
    EXPECT_EQ(type, 2);
    sas_init();
  }
  {
    RedFixture t = red_build_tetrahedron(GEO_MODEL, kCheck);
    int type = -1;
    red_chk_bemface(t.f[0], &type);
    EXPECT_EQ(type, 1);
    sas_init();
  }
  {
    RedFixture s = red_build_split_cube(GEO_MODEL, kCheck);
    EXPECT_EQ(red_chk_geointfc(), 1) << "the middle face lies between two bounded regions";
    EXPECT_EQ(red_chk_closemodel(), 1);
    sas_init();
  }
  {
    RedFixture q = square();
    EXPECT_EQ(red_chk_face_regions(), 1) << "the lone face has the free region on both sides";
    EXPECT_EQ(red_chk_homogregions(), 0);
    EXPECT_EQ(red_chk_closemodel(), 0);
    EXPECT_EQ(red_chk_nonmanifold(), 0);
    sas_init();
  }
  // A pentagon is no boundary element.
  RedFixture p = red_build_model(GEO_MODEL);
  red_build_vertices(p, {0, 0, 0, 2, 0, 0, 3, 1, 0, 1, 2, 0, -1, 1, 0}, kCheck);
  red_build_edges(p, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}}, kCheck);
  ASSERT_EQ(red_build_face(p, {0, 1, 2, 3, 4}, kCheck), 1);
  int type = -1;
  red_chk_bemface(p.f[0], &type);
  EXPECT_EQ(type, 0);
}

TEST_F(RedChk, VerticesAndEdgesByPosition)
{
  RedFixture c = red_build_cube(GEO_MODEL, kCheck);
  // Tolerance 0: only the exact position matches.
  GeoPoint pts[2] = {{1, 0, 0}, {1.0001f, 0, 0}};
  Vertex *vs[2] = {nullptr, nullptr};
  int found[2] = {-1, -1};
  red_chk_verts(0.0f, 2, pts, vs, found);
  EXPECT_EQ(found[0], 1);
  EXPECT_EQ(vs[0], c.v[1]);
  EXPECT_EQ(found[1], 0);
  EXPECT_EQ(vs[1], nullptr);
  // Two points inside one vertex's box both get it and its exact position.
  GeoPoint near[2] = {{0.99f, 1.01f, 0.0f}, {1.02f, 0.98f, 0.01f}};
  red_chk_verts(0.05f, 2, near, vs, found);
  EXPECT_EQ(vs[0], c.v[2]);
  EXPECT_EQ(vs[1], c.v[2]);
  EXPECT_EQ(near[1].x, 1.0f);
  EXPECT_EQ(near[1].z, 0.0f);

  Edge *e = nullptr;
  Face *f = nullptr;
  int hit = -1;
  red_chk_ev(c.v[0], c.v[1], &e, &hit, &f);
  EXPECT_EQ(hit, 1);
  EXPECT_EQ(e, c.e[0]);
  EXPECT_NE(f, nullptr);
  red_chk_ev(c.v[0], c.v[6], &e, &hit, &f);
  EXPECT_EQ(hit, 0);
  EXPECT_EQ(e, nullptr);

  // The face on four corners, and none on a diagonal quadrilateral.
  GeoPoint bottom[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  Face *face = nullptr;
  EXPECT_EQ(red_chk_face_exists(1e-4f, 4, bottom, &face), 1);
  EXPECT_EQ(face, c.f[0]);
  GeoPoint skew[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 0}};
  EXPECT_EQ(red_chk_face_exists(1e-4f, 4, skew, &face), 0);
  EXPECT_EQ(face, nullptr);

  // The region box of the cube's region; no crack side in this kernel.
  float box[6] = {9, 9, 9, 9, 9, 9};
  red_plane_all(c);
  red_chk_bndbox(c.regions[0], box);
  const float want[6] = {0, 1, 0, 1, 0, 1};
  for (int k = 0; k < 6; k++)
    EXPECT_NEAR(box[k], want[k], 1e-6f) << k;
  // Normals over the faces at a corner and along an edge: unit, along the diagonals.
  GeoPoint n{0, 0, 0};
  ASSERT_EQ(red_chk_vnormal(c.v[0], &n), 1);
  EXPECT_NEAR(GeoVecLen(&n), 1.0f, 1e-5f);
  EXPECT_NEAR(std::fabs(n.x), 1.0f / std::sqrt(3.0f), 1e-5f);
  EXPECT_NEAR(std::fabs(n.y), std::fabs(n.z), 1e-5f);
  ASSERT_EQ(red_chk_enormal(c.e[0], 0.5f, &n), 1);
  EXPECT_NEAR(n.x, 0.0f, 1e-5f) << "edge 0 runs along x";
  EXPECT_NEAR(std::fabs(n.y), std::fabs(n.z), 1e-5f);
  Vertexuse *vu = nullptr;
  EXPECT_EQ(red_chk_vuonface(c.v[0], c.f[0], &vu), 1);
  EXPECT_EQ(vu->vuv_ptr, c.v[0]);
  EXPECT_EQ(red_chk_vuonface(c.v[6], c.f[0], &vu), 0);
  EXPECT_EQ(red_chk_cmncrkface(c.v[0], c.v[1], &face), 0);

  // A map point near a corner's (u, v) on the bottom's plane finds that corner.
  Map_pnt at{};
  red_GetUVCoords_VonF(c.v[2], c.f[0], &at);
  at.face = c.f[0];
  at.u += 0.001f;
  at.mu_tol = at.mv_tol = 0.01f;
  Vertex *mv = nullptr;
  int mfound = 0;
  red_chk_mapverts(1, &at, &mv, &mfound);
  EXPECT_EQ(mfound, 1);
  EXPECT_EQ(mv, c.v[2]);
  EXPECT_EQ(at.x, 1.0f);
  at.u += 0.1f;
  red_chk_mapverts(1, &at, &mv, &mfound);
  EXPECT_EQ(mfound, 0);
  EXPECT_EQ(mv, nullptr);

  // The face holding a map point, and the edge whose band holds one beside it.
  Map_pnt inner{}, corner{}, edge_pt{};
  red_GetUVCoords_VonF(c.v[0], c.f[0], &corner);
  Map_pnt opposite{};
  red_GetUVCoords_VonF(c.v[2], c.f[0], &opposite);
  inner.face = edge_pt.face = c.f[0];
  inner.u = 0.5f * (corner.u + opposite.u);
  inner.v = 0.5f * (corner.v + opposite.v);
  inner.mu_tol = inner.mv_tol = 1e-3f;
  Face *in_face = nullptr;
  EXPECT_EQ(red_chk_face(&inner, &in_face), 1);
  EXPECT_EQ(in_face, c.f[0]);
  Map_pnt v1{};
  red_GetUVCoords_VonF(c.v[1], c.f[0], &v1);
  edge_pt.u = 0.5f * (corner.u + v1.u) + 1e-4f * (opposite.u - corner.u);
  edge_pt.v = 0.5f * (corner.v + v1.v) + 1e-4f * (opposite.v - corner.v);
  edge_pt.mu_tol = edge_pt.mv_tol = 1e-2f;
  Edge *near_e = nullptr;
  Face *near_f = nullptr;
  int on_edge = 0;
  red_chk_ef(&edge_pt, &near_e, &on_edge, &near_f);
  EXPECT_EQ(on_edge, 1);
  EXPECT_EQ(near_e, c.e[0]);
  EXPECT_EQ(near_f, c.f[0]);
  EXPECT_NEAR(edge_pt.y, 0.0f, 1e-5f) << "moved onto the edge and evaluated there";

  // The model's size from its stored box.
  float centre[3] = {9, 9, 9}, half = 9;
  const float mbox[6] = {0, 2, 0, 1, 0, 4};
  sas_geo_model(SET_GMODEL_BOX, reinterpret_cast<Sas_arg>(c.m->a_ptr),
                reinterpret_cast<Sas_arg>(mbox), 0, 0);
  red_chk_modelsize(centre, &half);
  EXPECT_EQ(centre[0], 1.0f);
  EXPECT_EQ(centre[2], 2.0f);
  EXPECT_EQ(half, 2.0f);

  GeoPoint p{0.5f, 0.5f, 2.0f};
  Vertex *v = c.v[0];
  Face *top = c.f[5];
  EXPECT_EQ(red_chk_vmshcrkside(&p, &v), 0);
  EXPECT_EQ(red_chk_fmshcrkside(&p, &top), 0);
  EXPECT_EQ(v, c.v[0]);
  EXPECT_EQ(red_chk_vcrkside(&v, c.f[0], &at), 1) << "without cracks: the vertex is on the face";
  EXPECT_EQ(v, c.v[0]);
  Vertex *far_v = c.v[6];
  EXPECT_EQ(red_chk_vcrkside(&far_v, c.f[0], &at), 0);

  red_plane_check("locators");
}

TEST_F(RedChk, TwoEdgesJoiningOneVertexPairReportTheFirstMet)
{
  RedFixture fx = red_build_model(GEO_MODEL);
  red_build_vertices(fx, {0, 0, 0, 1, 0, 0}, kCheck);
  red_build_edges(fx, {{0, 1}, {0, 1}}, kCheck);
  Edge *e = nullptr;
  Face *f = reinterpret_cast<Face *>(&fx);
  int hit = 0;
  red_chk_ev(fx.v[0], fx.v[1], &e, &hit, &f);
  EXPECT_EQ(hit, 1);
  ASSERT_EQ(fx.v[0]->vvu_ptr->upptr, EDGEUSE);
  EXPECT_EQ(e, fx.v[0]->vvu_ptr->up.vueu_ptr->eue_ptr) << "the edge of the first use";
  EXPECT_EQ(f, nullptr) << "a wire edge has no face";
}

TEST_F(RedChk, ChainsLoopsAndBrokenLists)
{
  RedFixture c = red_build_cube(GEO_MODEL, kCheck);
  struct Case {
    const char *what;
    std::vector<int> edges;
    int status;
    const char *message;
  };
  // Bottom 0-3, top 4-7, verticals 8-11 (8 at vertex 0, 9 at 1).
  const Case cases[] = {
      {"triangle-free loop", {0, 1, 2, 3}, -1, nullptr},
      {"path out of order", {4, 0, 9}, 1, nullptr},
      {"three edges at vertex 0", {0, 3, 8}, 0, "CROSS_EDGE_CHAIN"},
      {"two disjoint loops", {0, 1, 2, 3, 4, 5, 6, 7}, 0, "CROSS_EDGE_CHAIN"},
      {"a path and a loop", {0, 1, 2, 3, 5}, 0, "DISCONT_CRKE_CHAIN"},
      {"gap", {0, 2}, 0, "DISCONT_CRKE_CHAIN"},
  };
  for (const Case &k : cases) {
    clear_reports();
    std::vector<Edge *> list = pick(c, k.edges);
    const std::vector<Edge *> before = list;
    Vertex *vb = nullptr, *ve = nullptr;
    const int status = red_chk_continchain(static_cast<int>(list.size()), list.data(), &vb, &ve);
    EXPECT_EQ(status, k.status) << k.what;
    if (k.message) {
      EXPECT_TRUE(reported(k.message)) << k.what;
    }
    if (status == 0) {
      EXPECT_EQ(list, before) << k.what << ": the list is left unchanged";
      continue;
    }
    Vertex *at = vb;
    for (Edge *e : list) {
      Vertex *p = nullptr, *q = nullptr;
      red_g_ve(e, &p, &q);
      ASSERT_TRUE(p == at || q == at) << k.what;
      at = p == at ? q : p;
    }
    EXPECT_EQ(at, ve) << k.what;
    if (status == -1) {
      Vertex *p = nullptr, *q = nullptr;
      red_g_ve(before[0], &p, &q);
      EXPECT_EQ(vb, p) << k.what << ": a loop begins at its first edge's first vertex";
    }
  }
  // A triangle closes too (the tetrahedron's base).
  sas_init();
  RedFixture t = red_build_tetrahedron(GEO_MODEL, kCheck);
  int ne = 0;
  red_g_nef(t.f[0], &ne);
  std::vector<Edge *> tri(static_cast<size_t>(ne));
  red_g_eflist(t.f[0], tri.data(), ne);
  Vertex *vb = nullptr, *ve = nullptr;
  EXPECT_EQ(red_chk_continchain(3, tri.data(), &vb, &ve), -1);
  EXPECT_EQ(vb, ve);
}

TEST_F(RedChk, FaceEdgesAndRegionOfEdges)
{
  RedFixture s = red_build_split_cube(GEO_MODEL, kCheck);
  // The split cube's rings: bottom 0-3, middle 4-7, top 8-11; the bottom face f[0] bounds the
  // lower region.
  ASSERT_EQ(s.regions.size(), 2u);
  Region *r1 = nullptr, *r2 = nullptr;
  red_g_rf(s.f[0], &r1, &r2);
  Region *lower = r1 == s.outside ? r2 : r1;
  Region *upper = lower == s.regions[0] ? s.regions[1] : s.regions[0];
  Vertex *vb = nullptr, *ve = nullptr;
  std::vector<EdgeData> open = data_of({s.e[0], s.e[1], s.e[2]});
  const std::vector<EdgeData> before = open;
  EXPECT_EQ(red_plane_stdout([&] { EXPECT_EQ(red_chk_face_edges(3, open.data(), &vb, &ve), 0); }),
            " Edges do not form a closed loop. \n");
  for (size_t i = 0; i < open.size(); i++)
    EXPECT_EQ(open[i].edge, before[i].edge);
  std::vector<EdgeData> loop = data_of({s.e[2], s.e[0], s.e[3], s.e[1]});
  EXPECT_EQ(red_plane_stdout([&] { EXPECT_EQ(red_chk_face_edges(4, loop.data(), &vb, &ve), 1); }),
            "");

  // No region given and no wire edge, in a model of two bounded regions.
  Region *r = nullptr;
  std::vector<EdgeData> bottom = data_of({s.e[0], s.e[1]});
  EXPECT_EQ(red_plane_stdout([&] { EXPECT_EQ(red_chk_reg_edges(2, bottom.data(), &r), 0); }),
            "Multiple regions in the model and no wireframe\n"
            "edges specified; please Specify a Region.\n");
  // A given region that one edge does not touch.
  r = upper;
  EXPECT_EQ(red_plane_stdout([&] { EXPECT_EQ(red_chk_reg_edges(2, bottom.data(), &r), 0); }),
            " Edge not found in specified region. \n");
  // A wire edge of the lower region first, then an edge of the top face only.
  red_build_vertices(s, {0.2f, 0.2f, 0.2f, 0.4f, 0.2f, 0.2f}, kCheck);
  red_build_edges(s, {{12, 13}}, kCheck);
  Edge *wire = s.e.back();
  red_smove(wire->eeu_ptr->up.eus_ptr, lower);
  red_plane_check("the wire edge moved into the lower region");
  r = nullptr;
  std::vector<EdgeData> mixed = data_of({wire, s.e[8]});
  EXPECT_EQ(red_plane_stdout([&] { EXPECT_EQ(red_chk_reg_edges(2, mixed.data(), &r), 0); }),
            " Edge not found in same region as other wire-frame edge. \n");
  std::vector<EdgeData> in_lower = data_of({wire, s.e[0]});
  EXPECT_EQ(red_chk_reg_edges(2, in_lower.data(), &r), 1);
  EXPECT_EQ(r, lower);
}

// The face beside which a new face through an edge of the split cube falls, by the new face's
// normal, in each region; and the refusals of the search.
TEST_F(RedChk, WingFaceAroundAnEdgeByTheNewFacesNormal)
{
  RedFixture s = red_build_split_cube(GEO_MODEL, kCheck);
  red_plane_all(s);
  ASSERT_EQ(s.regions.size(), 2u);
  Region *r1 = nullptr, *r2 = nullptr;
  red_g_rf(s.f[0], &r1, &r2);
  Region *lower = r1 == s.outside ? r2 : r1;
  Region *upper = lower == s.regions[0] ? s.regions[1] : s.regions[0];
  // e[4] runs along x at y 0, z 0.5: the lower front f[1], the upper front f[5] and the middle
  // f[10] meet there. A new face into the lower region leans towards (0, 1, -1), one into the
  // upper region towards (0, 1, 1); whichever way its normal points, it lies beside one of the
  // two faces of its region's sector, on that face's use in the region.
  struct Case {
    const char *what;
    Region *r;
    float n[3];
    Face *beside[2];
  };
  const Case cases[] = {
      {"lower region", lower, {0, 1, 1}, {s.f[1], s.f[10]}},
      {"upper region", upper, {0, 1, -1}, {s.f[5], s.f[10]}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    for (float sign : {1.0f, -1.0f}) {
      float n[3] = {sign * c.n[0], sign * c.n[1], sign * c.n[2]};
      Face *f = nullptr;
      Orient side = UNSPECIFIED;
      Shell *sh = nullptr;
      ASSERT_EQ(red_chk_fwing(s.e[4], s.v[4], n, c.r, &f, &side, &sh), 1);
      ASSERT_TRUE(f == c.beside[0] || f == c.beside[1]);
      ASSERT_NE(sh, nullptr);
      EXPECT_EQ(sh->sr_ptr, c.r);
      Faceuse *in_region = f->ffu_ptr->fus_ptr == sh ? f->ffu_ptr : f->ffu_ptr->fufu_mate_ptr;
      EXPECT_EQ(in_region->fus_ptr, sh);
      EXPECT_EQ(in_region->orientation, side);
    }
  }
  // Refusals: a normal along the edge, an edge that does not reach the region.
  Face *f = nullptr;
  Orient side = UNSPECIFIED;
  Shell *sh = nullptr;
  float along[3] = {1, 0, 0}, n[3] = {0, 1, 1};
  clear_reports();
  EXPECT_EQ(red_chk_fwing(s.e[4], s.v[4], along, lower, &f, &side, &sh), 0);
  EXPECT_TRUE(reported("BAD_CHKFW_CONSTRNOR"));
  clear_reports();
  EXPECT_EQ(red_chk_fwing(s.e[0], s.v[0], n, upper, &f, &side, &sh), 0);
  EXPECT_TRUE(reported("NOT_CHKFW_SAMEREG"));
  // A wire edge answers its own shell, with no side, in its region only.
  Edge *wire = nullptr;
  Vertex *nv = nullptr;
  ASSERT_EQ(red_m_ev(s.v[0], s.outside, &wire, &nv), 1);
  ASSERT_EQ(red_chk_fwing(wire, s.v[0], n, s.outside, &f, &side, &sh), 1);
  EXPECT_EQ(side, UNSPECIFIED);
  EXPECT_EQ(sh, wire->eeu_ptr->up.eus_ptr);
  EXPECT_EQ(f, nullptr);
  clear_reports();
  EXPECT_EQ(red_chk_fwing(wire, s.v[0], n, lower, &f, &side, &sh), 0);
  EXPECT_TRUE(reported("NOT_CHKFW_SAMEREG"));
  red_plane_check("wing searches");
}

// The right face of an edge on a surface, and across to the edge's crack mate for an open crack
// boundary edge that has none of its own. The mate here is the bottom edge of the same face,
// which runs the same way with the face on its other side, as a crack's copy would.
TEST_F(RedChk, RightFaceOfAnEdgeOrOfItsCrackMate)
{
  RedFixture s = red_build_split_cube(GEO_MODEL, kCheck);
  red_plane_all(s);
  Face *front = s.f[1]; // edges e[0] (v0 v1), e[13], e[4] (v4 v5), e[12]
  const Orient o = front->ffu_ptr->orientation;
  auto ask = [&](Edge *e, Vertex *tail, Edge **e_out, Vertex **tail_out, Face **rf) {
    Loop *rl = nullptr;
    *e_out = e;
    *tail_out = tail;
    *rf = nullptr;
    return red_chk_ecrkside(e_out, front, o, tail_out, rf, &rl);
  };
  // Without a crack: seen from one end the face is on the right, from the other it is not.
  Edge *e = nullptr;
  Vertex *t = nullptr;
  Face *rf = nullptr;
  const int from4 = ask(s.e[4], s.v[4], &e, &t, &rf);
  EXPECT_EQ(rf, from4 ? front : nullptr);
  EXPECT_EQ(e, s.e[4]);
  const int from5 = ask(s.e[4], s.v[5], &e, &t, &rf);
  EXPECT_EQ(rf, from5 ? front : nullptr);
  ASSERT_EQ(from4 + from5, 1);
  Vertex *bare_tail = from4 ? s.v[5] : s.v[4];
  Vertex *mate_tail = from4 ? s.v[1] : s.v[0]; // the bottom vertex at the same x
  sas_edge(SET_CRK_MATE, reinterpret_cast<Sas_arg>(s.e[4]->a_ptr),
           reinterpret_cast<Sas_arg>(s.e[0]), 0, 0);
  sas_vertex(SET_CRK_MATE, reinterpret_cast<Sas_arg>(bare_tail->a_ptr),
             reinterpret_cast<Sas_arg>(mate_tail), 0, 0);
  struct Case {
    const char *what;
    int code;
    bool across;
  };
  const Case cases[] = {
      {"open crack boundary, main side", 0x0102, true},
      {"open crack boundary, other side", 0x1002, true},
      {"symmetric crack edge", 0x0002, false},
      {"crack edge that is not a boundary", 0x0101, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    sas_edge(SET_FRAC_CODE, reinterpret_cast<Sas_arg>(s.e[4]->a_ptr), c.code, 0, 0);
    const int st = ask(s.e[4], bare_tail, &e, &t, &rf);
    EXPECT_EQ(st, c.across ? 1 : 0);
    EXPECT_EQ(e, c.across ? s.e[0] : s.e[4]);
    EXPECT_EQ(t, c.across ? mate_tail : bare_tail);
    EXPECT_EQ(rf, c.across ? front : nullptr);
    // An edge that has its own right face keeps it.
    Vertex *own_tail = bare_tail == s.v[4] ? s.v[5] : s.v[4];
    EXPECT_EQ(ask(s.e[4], own_tail, &e, &t, &rf), 1);
    EXPECT_EQ(e, s.e[4]);
    EXPECT_EQ(rf, front);
  }
  sas_edge(SET_FRAC_CODE, reinterpret_cast<Sas_arg>(s.e[4]->a_ptr), 0, 0, 0);
  sas_edge(SET_CRK_MATE, reinterpret_cast<Sas_arg>(s.e[4]->a_ptr), 0, 0, 0);
  sas_vertex(SET_CRK_MATE, reinterpret_cast<Sas_arg>(bare_tail->a_ptr), 0, 0, 0);
  red_plane_check("right faces");
}

TEST_F(RedChk, CornersOfASixEdgeRectangleAndPatchKinds)
{
  // A 2 by 1 rectangle with an extra vertex in the middle of each long side.
  RedFixture fx = red_build_model(GEO_MODEL);
  red_build_vertices(fx, {0, 0, 0, 1, 0, 0, 2, 0, 0, 2, 1, 0, 1, 1, 0, 0, 1, 0}, kCheck);
  red_build_edges(fx, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 0}}, kCheck);
  for (Edge *e : fx.e)
    red_plane_line(e);
  std::vector<EdgeData> edges = data_of(fx.e);
  std::vector<VtData> corners(6, VtData{nullptr, GEO});
  int n_corners = 0;
  ASSERT_EQ(red_chk_corners(6, edges.data(), corners.data(), &n_corners, fx.v[0]), 1);
  EXPECT_EQ(n_corners, 4);
  const Vertex *want[4] = {fx.v[0], fx.v[2], fx.v[3], fx.v[5]};
  for (int k = 0; k < 4; k++)
    EXPECT_EQ(corners[static_cast<size_t>(k)].vt, want[k]) << k;
  // A chain out of order from the begin vertex.
  std::vector<EdgeData> shuffled = data_of({fx.e[1], fx.e[0]});
  EXPECT_EQ(red_plane_stdout([&] {
              EXPECT_EQ(red_chk_corners(2, shuffled.data(), corners.data(), &n_corners, fx.v[0]),
                        0);
            }),
            " Vertex list not consistent in red_chk_corners. \n");

  // The point a hundredth inside an edge from each end.
  GeoPoint p;
  ASSERT_EQ(red_chk_GetClosePtCoords(fx.e[0], fx.v[0], &p), 1);
  EXPECT_NEAR(p.x, 0.01f, 1e-5f);
  ASSERT_EQ(red_chk_GetClosePtCoords(fx.e[0], fx.v[1], &p), 1);
  EXPECT_NEAR(p.x, 0.99f, 1e-5f);

  // A B-spline edge for the plane refusal.
  float pts[9] = {0, 1, 0, 0.5f, 1.2f, 0, 1, 1, 0};
  Intrp_pts ip{2, 0, pts};
  sas_edge(SET_E_GEOTYPE, reinterpret_cast<Sas_arg>(fx.e[4]->a_ptr), BSPL_EDGE,
           reinterpret_cast<Sas_arg>(&ip), 0);
  std::vector<EdgeData> straight = data_of({fx.e[0], fx.e[1], fx.e[2], fx.e[3]});
  std::vector<EdgeData> curved = data_of({fx.e[0], fx.e[1], fx.e[4], fx.e[3]});
  struct Case {
    const char *what;
    std::vector<EdgeData> *edges;
    int n_edges, n_corners, kind, status, kind_after;
    const char *line;
  };
  Case cases[] = {
      {"plane of 4 straight edges", &straight, 4, 4, 0, 1, 0, ""},
      {"plane with a curved edge", &curved, 4, 4, 0, 0, 0,
       "Planes can only have straight line edges.\n"},
      {"plane of 6 edges", &edges, 6, 4, 0, 0, 0, "Planes can have 3 or 4 edges.\n"},
      {"chosen triangle", &straight, 3, 3, -1, 1, 2, ""},
      {"chosen patch", &edges, 6, 4, -1, 1, 1, ""},
      {"chosen from 3 corners of 6 edges", &edges, 6, 3, -1, 0, -1,
       "Invalid number of edges or corners defined.\n"},
      {"patch of 3 corners", &edges, 6, 3, 1, 0, 1,
       "B_spline patches must have 4 corners defined.\n"},
      {"triangle of 4 edges", &straight, 4, 3, 2, 0, 2,
       "Bezier patches must have 3 edges and corners defined.\n"},
  };
  for (Case &k : cases) {
    int kind = k.kind, status = -1;
    EXPECT_EQ(red_plane_stdout(
                  [&] { status = red_chk_patch(k.n_edges, k.edges->data(), k.n_corners, &kind); }),
              k.line)
        << k.what;
    EXPECT_EQ(status, k.status) << k.what;
    EXPECT_EQ(kind, k.kind_after) << k.what;
  }
}
