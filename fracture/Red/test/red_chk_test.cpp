// Model consistency checks on fixture models built to pass and to fail each one.

#include "Red/red_chk.h"

#include "Gbl/gbl_vldrcurr.h"
#include "Red/red_adj.h"
#include "Red/red_euler.h"
#include "Red/red_euler_face.h"
#include "Red/red_pnts.h"
#include "Red/test/red_build.h"
#include "Red/test/red_check.h"
#include "Red/test/red_crack_fixture.h"
#include "Red/test/red_levels_fixture.h"
#include "Red/test/red_test_util.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_init.h"
#include "Uik/uik_global.h"

#include <string>
#include <vector>

namespace {

Sas_arg
a(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

void
check(const char *step)
{
  EXPECT_EQ(red_check_report(), "") << "after " << step;
}

// Everything that reaches the user through the message hook.
std::vector<std::pair<MsgCode, std::string>> g_messages;

void
record(MsgCode code, const char *text)
{
  g_messages.emplace_back(code, text);
}

bool
reported(const char *mnemonic)
{
  for (auto &m : g_messages)
    if (m.second.find(std::string("RED-I-") + mnemonic) != std::string::npos)
      return true;
  return false;
}

class RedChk : public RedTest {
protected:
  void SetUp() override
  {
    RedTest::SetUp();
    sas_init();
    saved_ = uikglobal.gbl_message;
    uikglobal.gbl_message = record;
    g_messages.clear();
  }
  void TearDown() override
  {
    uikglobal.gbl_message = saved_;
    gbl_vldrcurr(CLR_SHELL_TOPOLOGY, 0, 0);
    RedTest::TearDown();
  }
  UikGblMessage saved_ = nullptr;
};

// ---- Closure and homogeneity ----

TEST_F(RedChk, ModelWithOnlyTheFreeRegionIsNotClosed)
{
  red_build_model(GEO_MODEL);
  EXPECT_EQ(red_chk_closemodel(), 0);
  EXPECT_TRUE(g_messages.empty());
  EXPECT_EQ(red_chk_closeregion(), 0);
  EXPECT_TRUE(reported("EMPTY_MODEL")); // no face
  // Nothing to find: the homogeneity checks pass, the manifold check and interfaces do not.
  EXPECT_EQ(red_chk_homogfaces(GEO_MODEL), 1);
  EXPECT_EQ(red_chk_homogregions(GEO_MODEL), 1);
  EXPECT_EQ(red_chk_nonmanifold(GEO_MODEL), 0);
  EXPECT_EQ(red_chk_geointfc(), 0);
}

TEST_F(RedChk, WithoutAnyModelTheChecksAnswerAsEmpty)
{
  EXPECT_EQ(red_chk_closemodel(), 0);
  EXPECT_TRUE(reported("EMPTY_MODEL"));
  EXPECT_EQ(red_chk_homogfaces(GEO_MODEL), 1);
  EXPECT_EQ(red_chk_homogregions(SDM_MODEL), 1);
  EXPECT_EQ(red_chk_nonmanifold(GEO_MODEL), 0);
  EXPECT_EQ(red_chk_geointfc(), 0);
  EXPECT_EQ(red_chk_sdmintfc(), 0);
}

TEST_F(RedChk, ClosedCubePassesEveryCheck)
{
  red_build_cube(GEO_MODEL, check);
  EXPECT_EQ(red_chk_closemodel(), 1);
  EXPECT_EQ(red_chk_closeregion(), 1);
  EXPECT_EQ(red_chk_homogfaces(GEO_MODEL), 1);
  EXPECT_EQ(red_chk_homogregions(GEO_MODEL), 1);
  EXPECT_EQ(red_chk_nonmanifold(GEO_MODEL), 1);
  EXPECT_EQ(red_chk_geointfc(), 0); // every face has the free region on one side
  EXPECT_TRUE(g_messages.empty());
}

TEST_F(RedChk, SplitCubeHasAnInterfaceFace)
{
  red_build_split_cube(GEO_MODEL, check);
  EXPECT_EQ(red_chk_geointfc(), 1);
  EXPECT_EQ(red_chk_closemodel(), 1);
}

TEST_F(RedChk, DanglingFaceWireEdgeAndLoneVertexMakeRegionsInhomogeneous)
{
  // A lamina: one region on both sides of the face.
  red_build_square(GEO_MODEL, check);
  EXPECT_EQ(red_chk_closeregion(), 0);
  EXPECT_EQ(red_chk_homogregions(GEO_MODEL), 0);
  EXPECT_EQ(red_chk_nonmanifold(GEO_MODEL), 0);
  EXPECT_EQ(red_chk_homogfaces(GEO_MODEL), 1);
}

TEST_F(RedChk, WireEdgeOrLoneVertexBesideACube)
{
  for (int lone : {0, 1}) {
    red_mm_delete();
    RedFixture c = red_build_cube(GEO_MODEL, check);
    EXPECT_EQ(red_chk_homogregions(GEO_MODEL), 1);
    Shell *s = nullptr;
    Vertex *v = nullptr;
    ASSERT_EQ(red_m_sv(c.outside, &s, &v), 1);
    if (!lone) {
      Edge *e = nullptr;
      Vertex *w = nullptr;
      ASSERT_EQ(red_m_ev(v, c.outside, &e, &w), 1);
    }
    check("extra");
    EXPECT_EQ(red_chk_homogregions(GEO_MODEL), 0) << (lone ? "lone vertex" : "wire edge");
    EXPECT_EQ(red_chk_nonmanifold(GEO_MODEL), 0);
    EXPECT_EQ(red_chk_closemodel(), 0);
    EXPECT_EQ(red_chk_closeregion(), 1);
  }
}

TEST_F(RedChk, VertexLoopFailsFaceHomogeneityExceptAtSubregions)
{
  for (M_sub_type level : {GEO_MODEL, SDM_MODEL, SRG_MODEL, SDV_MODEL, MSH_MODEL}) {
    red_mm_delete();
    RedFixture c = red_build_cube(level, check);
    Vertex *v = nullptr;
    Loop *l = nullptr;
    ASSERT_EQ(red_m_vl(c.f[0], &v, &l), 1);
    check("vertex loop");
    EXPECT_EQ(red_chk_homogfaces(level), level == SRG_MODEL ? 1 : 0) << level;
    EXPECT_EQ(red_chk_nonmanifold(level), 0) << level;
    EXPECT_EQ(red_chk_homogregions(level), 1) << level;
  }
}

TEST_F(RedChk, SlitFailsFaceHomogeneity)
{
  RedFixture c = red_build_cube(GEO_MODEL, check);
  Edge *e = nullptr;
  Vertex *v = nullptr;
  const int made = red_mm_ev(c.v[0], c.e[0], CW, c.f[0], UNSPECIFIED, &e, &v) ||
                   red_mm_ev(c.v[0], c.e[0], CCW, c.f[0], UNSPECIFIED, &e, &v);
  ASSERT_EQ(made, 1);
  check("dangling edge");
  EXPECT_EQ(red_chk_homogfaces(GEO_MODEL), 0);
  EXPECT_EQ(red_chk_homogfaces(SRG_MODEL), 1); // no model of that level
  EXPECT_EQ(red_chk_nonmanifold(GEO_MODEL), 0);
}

TEST_F(RedChk, SubdomainFaceInsideAGeometryRegion)
{
  RedFixture geo = red_build_cube(GEO_MODEL, check);
  RedFixture sdm = red_build_cube(SDM_MODEL, check);
  EXPECT_EQ(red_chk_sdmintfc(), 0);
  sas_sdm_face(SET_D_UPPTR, a(sdm.f[3]->a_ptr), REGION, a(geo.regions[0]), 0);
  EXPECT_EQ(red_chk_sdmintfc(), 1);
  Model *m = nullptr;
  red_getcurrmodel(&m);
  EXPECT_EQ(m, sdm.m);
}

// ---- Regions ----

TEST_F(RedChk, CrackRegionsAreNotCounted)
{
  RedFixture c = red_build_split_cube(GEO_MODEL, check);
  int n = -1;
  Region *only = nullptr;
  EXPECT_EQ(red_chk_num_regions(&n, &only), 1);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(only, c.regions[1]);
  EXPECT_EQ(red_chk_reg_is_crk(c.regions[1]), 0);

  // The upper block's first shell starts with an OUTSIDE use of a crack face.
  Faceuse *fu = c.regions[1]->rs_ptr->dwn.sfu_ptr;
  fu->orientation = OUTSIDE;
  EXPECT_EQ(red_chk_reg_is_crk(c.regions[1]), 0); // not on a crack yet
  sas_face(SET_FRAC_CODE, a(fu->fuf_ptr->a_ptr), 0x1001, 0, 0);
  EXPECT_EQ(red_chk_reg_is_crk(c.regions[1]), 1);
  fu->orientation = INSIDE;
  EXPECT_EQ(red_chk_reg_is_crk(c.regions[1]), 0);
  fu->orientation = OUTSIDE;
  sas_face(SET_FRAC_CODE, a(fu->fuf_ptr->a_ptr), 0x0001, 0, 0); // symmetric: no crack region
  EXPECT_EQ(red_chk_reg_is_crk(c.regions[1]), 0);
  sas_face(SET_FRAC_CODE, a(fu->fuf_ptr->a_ptr), 0x0101, 0, 0);
  EXPECT_EQ(red_chk_num_regions(&n, &only), 1);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(only, c.regions[0]);

  EXPECT_EQ(red_chk_reg_is_crkfrt(c.regions[0]), 0);
  sas_geo_region(SET_TMPL, a(c.regions[0]->a_ptr), 1, 0, 0);
  EXPECT_EQ(red_chk_reg_is_crkfrt(c.regions[0]), 1);
}

TEST_F(RedChk, NewMeshFaceGoesToTheRegionWithoutElements)
{
  RedFixture sdv = red_build_split_cube(SDV_MODEL, check);
  RedFixture msh = red_build_split_cube(MSH_MODEL, check);
  Face *mid = msh.f[10];
  Region *r1 = nullptr, *r2 = nullptr;
  red_g_rf(mid, &r1, &r2);
  sas_msh_region(SET_M_V_PTR, a(r1->a_ptr), a(sdv.regions[0]), 0, 0);
  sas_msh_region(SET_M_V_PTR, a(r2->a_ptr), a(sdv.regions[1]), 0, 0);
  Region *r = nullptr;
  // Neither typed: the one inside the SDV region named.
  EXPECT_EQ(red_chk_newfr(mid, sdv.regions[1], &r), 1);
  EXPECT_EQ(r, r2);
  EXPECT_EQ(red_chk_newfr(mid, sdv.outside, &r), 0);
  EXPECT_EQ(r, nullptr);
  // One typed: the other.
  sas_msh_region(SET_M_R_TYPE, a(r2->a_ptr), T4, 0, 0);
  EXPECT_EQ(red_chk_newfr(mid, sdv.regions[1], &r), 1);
  EXPECT_EQ(r, r1);
  // Both typed: none.
  sas_msh_region(SET_M_R_TYPE, a(r1->a_ptr), T4, 0, 0);
  EXPECT_EQ(red_chk_newfr(mid, sdv.regions[1], &r), 0);
  EXPECT_EQ(r, nullptr);
}

// ---- Element type of a mesh face ----

TEST_F(RedChk, MeshFaceElementTypeFollowsItsCorners)
{
  RedFixture t = red_build_tetrahedron(MSH_MODEL, check);
  RedFixture c = red_build_cube(MSH_MODEL, check);
  // A pentagon lamina.
  RedFixture p = red_build_model(MSH_MODEL);
  red_build_vertices(p, {0, 0, 0, 2, 0, 0, 3, 1, 0, 1, 2, 0, -1, 1, 0}, check);
  red_build_edges(p, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}}, check);
  ASSERT_EQ(red_build_face(p, {0, 1, 2, 3, 4}, check), 1);

  Mesh_f_type type = B8;
  red_chk_bemface(t.f[0], &type);
  EXPECT_EQ(type, T3);
  red_chk_bemface(c.f[0], &type);
  EXPECT_EQ(type, Q4);
  red_chk_bemface(p.f[0], &type);
  EXPECT_EQ(type, NO_ELEMENT);
  gbl_vldrcurr(SET_SHELL_TOPOLOGY, 0, 0);
  red_chk_bemface(p.f[0], &type);
  EXPECT_EQ(type, QT5);
  red_chk_bemface(c.f[0], &type);
  EXPECT_EQ(type, Q4);
  // A second loop: no element.
  Vertex *v = nullptr;
  Loop *l = nullptr;
  ASSERT_EQ(red_m_vl(c.f[1], &v, &l), 1);
  red_chk_bemface(c.f[1], &type);
  EXPECT_EQ(type, NO_ELEMENT);
}

// ---- Orientation repair ----

TEST_F(RedChk, RegionFromTheFreeRegionIsReorientedAndTheUserWarned)
{
  RedLevels t = red_build_levels(red_build_cube, check);
  RedFixture &geo = t.lv[GEO];
  // The free region's uses as a face creation leaves them.
  Faceuse *fu0 = geo.outside->rs_ptr->dwn.sfu_ptr, *fu = fu0;
  std::vector<Faceuse *> uses;
  do {
    fu->orientation = uses.size() % 2 ? OPPOSITE : SAME;
    fu->fufu_mate_ptr->orientation = fu->orientation == SAME ? OPPOSITE : SAME;
    uses.push_back(fu);
    fu = fu->sfu_next;
  } while (fu != fu0);
  Face *added = geo.f[5];
  for (int l = SDM; l <= MSH; l++) {
    Faceuse *u = t.lv[l].f[5]->ffu_ptr;
    u->orientation = u->fufu_mate_ptr->orientation = UNSPECIFIED;
  }

  // Neither region is the free region: nothing at all.
  red_chk_faceorient(geo.regions[0], geo.regions[0], added);
  EXPECT_TRUE(g_messages.empty());
  EXPECT_EQ(uses[0]->orientation, SAME);

  red_chk_faceorient(geo.outside, geo.regions[0], added);
  ASSERT_EQ(g_messages.size(), 3u);
  const char *lines[3] = {"A new region was created from the FREE region with.\n",
                          "the addition of this face.  Please check that the surface\n",
                          "normals of any added faces point outwards from the model.\n"};
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(g_messages[static_cast<size_t>(i)].first, Caution);
    EXPECT_EQ(g_messages[static_cast<size_t>(i)].second, lines[i]);
  }
  for (size_t i = 0; i < uses.size(); i++) {
    // SAME uses turned out, their mates in; OPPOSITE ones are left.
    EXPECT_EQ(uses[i]->orientation, i % 2 ? OPPOSITE : OUTSIDE) << i;
    EXPECT_EQ(uses[i]->fufu_mate_ptr->orientation, i % 2 ? SAME : INSIDE) << i;
  }
  for (int l = SDM; l <= MSH; l++) {
    Faceuse *u = t.lv[l].f[5]->ffu_ptr;
    EXPECT_EQ(u->orientation, OUTSIDE) << l;
    EXPECT_EQ(u->fufu_mate_ptr->orientation, INSIDE) << l;
  }
  EXPECT_EQ(red_check_report(), "");
}

// ---- Edge chains ----

// Edges of the cube by index.
std::vector<Edge *>
pick(const RedFixture &c, const std::vector<int> &idx)
{
  std::vector<Edge *> e;
  for (int i : idx)
    e.push_back(c.e[static_cast<size_t>(i)]);
  return e;
}

TEST_F(RedChk, ChainCheckTellsChainsLoopsAndBrokenLists)
{
  RedFixture c = red_build_cube(GEO_MODEL, check);
  struct Case {
    const char *what;
    std::vector<int> edges;
    int status;
    const char *message; // raised, or null
  };
  const Case cases[] = {
      {"bottom loop", {0, 1, 2, 3}, -1, nullptr},
      {"bottom loop shuffled", {2, 0, 3, 1}, -1, nullptr},
      {"three in a row", {0, 9, 4}, 1, nullptr},
      {"row given out of order", {4, 0, 9}, 1, nullptr},
      {"single edge", {5}, 1, nullptr},
      {"three edges at vertex 0", {0, 3, 8}, 0, "CROSS_CRKE_CHAIN"},
      {"disjoint", {0, 6}, 0, "DISCONT_CRKE_CHAIN"},
      {"gap in a row", {0, 2}, 0, "DISCONT_CRKE_CHAIN"},
  };
  for (const Case &k : cases) {
    g_messages.clear();
    std::vector<Edge *> list = pick(c, k.edges);
    const std::vector<Edge *> before = list;
    Vertex *vb = nullptr, *ve = nullptr;
    const int status = red_chk_continchain(static_cast<int>(list.size()), list.data(), &vb, &ve);
    EXPECT_EQ(status, k.status) << k.what;
    if (k.message)
      EXPECT_TRUE(reported(k.message)) << k.what;
    else
      EXPECT_TRUE(g_messages.empty()) << k.what;
    if (status == 0) {
      EXPECT_EQ(list, before) << k.what;
      continue;
    }
    // The list now runs along the chain from v_begin to v_end.
    if (status == -1)
      EXPECT_EQ(vb, ve) << k.what;
    else
      EXPECT_NE(vb, ve) << k.what;
    Vertex *at = vb;
    for (Edge *e : list) {
      Vertex *p = nullptr, *q = nullptr;
      red_g_ve(e, &p, &q);
      ASSERT_TRUE(p == at || q == at) << k.what;
      at = p == at ? q : p;
    }
    EXPECT_EQ(at, ve) << k.what;
  }
  // A path and a separate loop have n + 1 vertices too, but are no chain.
  std::vector<Edge *> list = pick(c, {0, 1, 2, 3, 5});
  Vertex *vb = nullptr, *ve = nullptr;
  EXPECT_EQ(red_chk_continchain(5, list.data(), &vb, &ve), 0);
}

TEST_F(RedChk, BrokenCrackChainsAreRefusedSilently)
{
  RedCrackPair cp = red_build_crack_pair(GEO_MODEL, true, check);
  // One edge of each side: disjoint, but crack edges.
  std::vector<Edge *> list = {cp.main_e[0], cp.other_e[2]};
  Vertex *vb = nullptr, *ve = nullptr;
  EXPECT_EQ(red_chk_continchain(2, list.data(), &vb, &ve), 0);
  EXPECT_TRUE(g_messages.empty());

  // Mixed sides of one loop close on the mates.
  std::vector<EdgeData> ed = {
      {cp.main_e[0], GEO}, {cp.other_e[1], GEO}, {cp.main_e[2], GEO}, {cp.main_e[3], GEO}};
  EXPECT_EQ(red_chk_face_edges(4, ed.data(), &vb, &ve), 1);
  EXPECT_EQ(vb, ve);
  for (size_t i = 0; i < 4; i++)
    EXPECT_EQ(sas_GetDSedge(ed[i].edge), sOther) << i; // every edge replaced by its mate
}

TEST_F(RedChk, FaceEdgesKeepTheGivenDirection)
{
  RedFixture c = red_build_cube(GEO_MODEL, check);
  Vertex *vb = nullptr, *ve = nullptr;
  // The bottom loop listed forwards, and backwards from its second edge.
  struct Case {
    std::vector<int> given;
  };
  for (const Case &k : {Case{{0, 1, 2, 3}}, Case{{1, 0, 3, 2}}, Case{{3, 2, 1, 0}}}) {
    std::vector<EdgeData> ed;
    for (int i : k.given)
      ed.push_back({c.e[static_cast<size_t>(i)], GEO});
    ASSERT_EQ(red_chk_face_edges(4, ed.data(), &vb, &ve), 1);
    // The given loop, as a cycle in the given direction.
    std::vector<Edge *> got;
    for (EdgeData &d : ed)
      got.push_back(d.edge);
    std::vector<Edge *> want = pick(c, k.given);
    bool same = false;
    for (size_t s = 0; s < 4 && !same; s++) {
      same = true;
      for (size_t i = 0; i < 4; i++)
        same = same && got[i] == want[(i + s) % 4];
    }
    EXPECT_TRUE(same) << k.given[0] << k.given[1];
  }
  // An open chain closes no face and leaves the list.
  std::vector<EdgeData> open = {{c.e[0], GEO}, {c.e[1], GEO}, {c.e[2], GEO}};
  EXPECT_EQ(red_chk_face_edges(3, open.data(), &vb, &ve), 0);
  EXPECT_EQ(open[0].edge, c.e[0]);
}

TEST_F(RedChk, EdgesOnOneRegion)
{
  RedFixture c = red_build_split_cube(GEO_MODEL, check);
  // Middle face f[10] lies between the two blocks; its edges are 4-7 of the fixture.
  std::vector<EdgeData> mid;
  Edge *fe[4];
  red_g_eflist(c.f[10], fe, 4);
  for (Edge *e : fe)
    mid.push_back({e, GEO});
  Region *r = c.regions[0];
  EXPECT_EQ(red_chk_reg_edges(4, mid.data(), &r), 1);
  r = c.regions[1];
  EXPECT_EQ(red_chk_reg_edges(4, mid.data(), &r), 1);
  // Unknown region, no wire edge: the first edge's face must lie inside one region, which the
  // middle face does not.
  r = nullptr;
  EXPECT_EQ(red_chk_reg_edges(4, mid.data(), &r), 0);
  EXPECT_EQ(r, nullptr);

  // A wire edge inside the free region, beside edges of the outer surface.
  Shell *s = nullptr;
  Vertex *v = nullptr, *w = nullptr;
  Edge *wire = nullptr;
  ASSERT_EQ(red_m_sv(c.outside, &s, &v), 1);
  ASSERT_EQ(red_m_ev(v, c.outside, &wire, &w), 1);
  std::vector<EdgeData> with_wire = {{c.e[0], GEO}, {wire, GEO}};
  EXPECT_EQ(red_chk_reg_edges(2, with_wire.data(), &r), 1);
  EXPECT_EQ(r, c.outside);
  r = nullptr;
  // A wire edge inside the lower block.
  Shell *s2 = nullptr;
  Vertex *v2 = nullptr, *w2 = nullptr;
  Edge *inner = nullptr;
  ASSERT_EQ(red_m_sv(c.regions[0], &s2, &v2), 1);
  ASSERT_EQ(red_m_ev(v2, c.regions[0], &inner, &w2), 1);
  with_wire.push_back({inner, GEO});
  EXPECT_EQ(red_chk_reg_edges(3, with_wire.data(), &r), 0);
  EXPECT_EQ(r, nullptr);
}

TEST_F(RedChk, EdgesOnOneRegionThroughAFaceInsideIt)
{
  // A lamina square lies inside the free region on both sides.
  RedFixture sq = red_build_square(GEO_MODEL, check);
  std::vector<EdgeData> ed;
  for (Edge *e : sq.e)
    ed.push_back({e, GEO});
  Region *r = nullptr;
  EXPECT_EQ(red_chk_reg_edges(4, ed.data(), &r), 1);
  EXPECT_EQ(r, sq.outside);
}

// ---- Patch types ----

TEST_F(RedChk, PatchTypeFitsEdgesAndCorners)
{
  RedFixture t = red_build_tetrahedron(GEO_MODEL, check);
  for (Edge *e : t.e)
    sas_edge(SET_E_GEOTYPE, a(e->a_ptr), LINE_EDGE, a(nullptr), 0);
  std::vector<EdgeData> tri = {{t.e[0], GEO}, {t.e[1], GEO}, {t.e[2], GEO}};
  struct Case {
    int n_edges, n_corners, type_in, result, type_out;
  };
  const Case cases[] = {
      {3, 3, -1, 1, 2}, {5, 4, -1, 1, 1}, {4, 3, -1, 1, 2}, {5, 5, -1, 0, -1},
      {3, 3, 0, 1, 0},  {5, 4, 0, 0, 0},  {4, 4, 1, 1, 1},  {4, 3, 1, 0, 1},
      {3, 3, 2, 1, 2},  {3, 4, 2, 0, 2},  {6, 6, 7, 1, 7},
  };
  std::vector<EdgeData> many = tri;
  for (int i = 0; i < 3; i++)
    many.push_back(tri[static_cast<size_t>(i)]);
  for (const Case &k : cases) {
    int type = k.type_in;
    EXPECT_EQ(red_chk_patch(k.n_edges, many.data(), k.n_corners, &type), k.result)
        << k.n_edges << "/" << k.n_corners << "/" << k.type_in;
    EXPECT_EQ(type, k.type_out) << k.n_edges << "/" << k.n_corners << "/" << k.type_in;
  }
  // One curved edge makes a planar triangle fail.
  Vertex *p = nullptr, *q = nullptr;
  red_g_ve(t.e[1], &p, &q);
  const Vertex_attrib *ap = reinterpret_cast<Vertex_attrib *>(p->a_ptr);
  const Vertex_attrib *aq = reinterpret_cast<Vertex_attrib *>(q->a_ptr);
  float pts[9] = {ap->x_coord,
                  ap->y_coord,
                  ap->z_coord,
                  (ap->x_coord + aq->x_coord) / 2 + 0.1f,
                  (ap->y_coord + aq->y_coord) / 2,
                  (ap->z_coord + aq->z_coord) / 2 + 0.1f,
                  aq->x_coord,
                  aq->y_coord,
                  aq->z_coord};
  Intrp_pts ip{2, 0, pts};
  sas_edge(SET_E_GEOTYPE, a(t.e[1]->a_ptr), BSPL_EDGE, a(&ip), 0);
  int type = 0;
  EXPECT_EQ(red_chk_patch(3, tri.data(), 3, &type), 0);
}

// A square with one top side broken at a nearly straight vertex, its edges straight lines.
RedFixture
pentagon(void)
{
  RedFixture p = red_build_model(GEO_MODEL);
  red_build_vertices(p, {0, 0, 0, 2, 0, 0, 2, 2, 0, 1, 2.05f, 0, 0, 2, 0}, check);
  red_build_edges(p, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}}, check);
  EXPECT_EQ(red_build_face(p, {0, 1, 2, 3, 4}, check), 1);
  for (Edge *e : p.e) {
    Intrp_pts none{1, 0, nullptr};
    sas_edge(SET_E_GEOTYPE, a(e->a_ptr), LINE_EDGE, a(&none), 0);
  }
  return p;
}

TEST_F(RedChk, FiveEdgeLoopGetsTheFourSharpestCornersInChainOrder)
{
  RedFixture p = pentagon();
  // The loop given from edge 2, so that the chain starts at the nearly straight vertex's
  // neighbour.
  std::vector<EdgeData> ed;
  for (int i : {2, 3, 4, 0, 1})
    ed.push_back({p.e[static_cast<size_t>(i)], GEO});
  Vertex *vb = nullptr, *ve = nullptr;
  ASSERT_EQ(red_chk_face_edges(5, ed.data(), &vb, &ve), 1);
  std::vector<Vertex *> chain;
  Vertex *at = vb;
  for (EdgeData &d : ed) {
    chain.push_back(at);
    Vertex *x = nullptr, *y = nullptr;
    red_g_ve(d.edge, &x, &y);
    at = x == at ? y : x;
  }
  std::vector<Vertex *> expected;
  for (Vertex *v : chain)
    if (v != p.v[3])
      expected.push_back(v);

  VtData vt[5] = {};
  int n_corners = 0;
  ASSERT_EQ(red_chk_corners(5, ed.data(), vt, &n_corners, vb, ve), 1);
  EXPECT_EQ(n_corners, 4);
  for (size_t k = 0; k < 4; k++)
    EXPECT_EQ(vt[k].vt, expected[k]) << k;

  // Three corners given out of order come back in chain order.
  VtData given[3] = {{p.v[4], GEO}, {p.v[0], GEO}, {p.v[2], GEO}};
  n_corners = 3;
  ASSERT_EQ(red_chk_corners(5, ed.data(), given, &n_corners, vb, ve), 1);
  EXPECT_EQ(n_corners, 3);
  std::vector<Vertex *> want;
  for (Vertex *v : chain)
    if (v == p.v[4] || v == p.v[0] || v == p.v[2])
      want.push_back(v);
  for (size_t k = 0; k < 3; k++)
    EXPECT_EQ(given[k].vt, want[k]) << k;

  // A list out of chain order, or a corner off the chain: refused, corners untouched.
  std::vector<EdgeData> shuffled = {ed[1], ed[0], ed[2], ed[3], ed[4]};
  VtData keep[5] = {};
  n_corners = 0;
  EXPECT_EQ(red_chk_corners(5, shuffled.data(), keep, &n_corners, vb, ve), 0);
  EXPECT_EQ(keep[0].vt, nullptr);
  RedFixture other = red_build_tetrahedron(GEO_MODEL, check);
  VtData off[3] = {{p.v[0], GEO}, {other.v[0], GEO}, {p.v[2], GEO}};
  n_corners = 3;
  EXPECT_EQ(red_chk_corners(5, ed.data(), off, &n_corners, vb, ve), 0);
  EXPECT_EQ(off[1].vt, other.v[0]);
}

TEST_F(RedChk, PointNearAVertexLiesOneHundredthIn)
{
  RedFixture p = pentagon();
  GeoPoint pt{};
  // Edge 0 runs from (0,0,0) to (2,0,0).
  EXPECT_EQ(red_chk_GetClosePtCoords(p.e[0], p.v[0], &pt), 1);
  EXPECT_NEAR(pt.x, 0.02f, 1e-5f);
  EXPECT_EQ(red_chk_GetClosePtCoords(p.e[0], p.v[1], &pt), 1);
  EXPECT_NEAR(pt.x, 1.98f, 1e-5f);
  EXPECT_NEAR(pt.y, 0.0f, 1e-6f);
}

TEST_F(RedChk, SmallestAngleAndSlotOrder)
{
  const float angles[] = {2.0f, -0.5f, 0.5f, 3.0f};
  float smallest = 0;
  int slot = -1;
  GetSmallestAngle(angles, 4, &smallest, &slot);
  EXPECT_EQ(slot, 1); // the first of equal absolute values
  EXPECT_FLOAT_EQ(smallest, 0.5f);
  const int x = 3, y = 5;
  EXPECT_EQ(CompareSlots(&x, &y), -1);
  EXPECT_EQ(CompareSlots(&y, &x), 1);
  EXPECT_EQ(CompareSlots(&x, &x), 0);
}

} // namespace
