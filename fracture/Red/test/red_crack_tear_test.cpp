// Cracks torn from face collections: the four-use rule and the use lists of every level, the
// normals of collected faces, and nucleation and growth of a crack in the box split by an
// interior square.

#include "Red/red_crk.h"

#include "Gas/test/test_crack.h"
#include "Gbl/gbl_fys.h"
#include "Red/red_adj.h"
#include "Red/red_delmanif.h"
#include "Red/red_locate.h"
#include "Red/red_nmanif.h"
#include "Red/red_orient.h"
#include "Red/red_tearhier.h"
#include "Red/test/red_crack_fixture.h"
#include "Red/test/red_edit_util.h"
#include "Red/test/red_hedit_util.h"
#include "Red/test/red_hier_fixture.h"
#include "Red/test/red_region_fixture.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_sgquery.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace red_hedit_test;

int
outside_uses(Edge *e)
{
  int n = 0;
  Edgeuse *first = e->eeu_ptr, *x = first;
  bool to_mate = true;
  for (int k = 0; x && k < 64; k++) {
    n += x->upptr == LOOPUSE && x->up.eulu_ptr->lufu_ptr->orientation == OUTSIDE;
    x = to_mate ? x->eueu_mate_ptr : x->eueu_radial_ptr;
    to_mate = !to_mate;
    if (x == first)
      break;
  }
  return n;
}

Face *
face_of(const Edgeuse *eu)
{
  return eu->up.eulu_ptr->lufu_ptr->fuf_ptr;
}

using Collection = RedFaceCollection;

// Edges of the cells P (y 0.2 .. 0.5) and Q (0.5 .. 0.8) between z = 0.25 and 0.75.
constexpr float kShared[6] = {1, 0.5f, 0.25f, 1, 0.5f, 0.75f};
constexpr float kPBottom[6] = {1, 0.2f, 0.25f, 1, 0.5f, 0.25f};

class RedCrackTear : public RedEdit {
protected:
  // The two-region box; with cells, its interior square cut into cells.
  void box(bool cells)
  {
    ASSERT_EQ(red_two_region_build(&sq_, nullptr, nullptr), 1);
    if (cells) {
      ASSERT_EQ(red_midsquare_cells(sq_, &p_, &q_), 1);
      ASSERT_NE(p_, nullptr);
      ASSERT_NE(q_, nullptr);
    }
    red_edit_hier_check("box");
    crk_ = test_crack_new(gasThreeDCrack, nullptr);
  }
  // The model written to a model file (binary, then ASCII) and read back gives the same five
  // levels and the same topology.
  void expect_round_trip()
  {
    char tmpl[] = "/tmp/red_crktear_XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    const std::string path = dir + "/m" + std::to_string(getpid());
    gbl_fys_set_date("Thu Jan  1 00:00:00 2026");
    const std::string snap = red_hier_snapshot(), topo = red_topology_text();
    for (int ascii : {0, 1}) {
      SCOPED_TRACE(ascii);
      ASSERT_EQ(gbl_write_fys(path.c_str(), "crack", ascii), 1);
      reset();
      test_crack_register_reader();
      int vers[2] = {0, 0};
      ASSERT_EQ(gbl_read_fys(path.c_str(), vers, ascii), 1);
      red_edit_hier_check("read");
      EXPECT_EQ(red_text_diff(snap, red_hier_snapshot()), "");
      EXPECT_EQ(red_text_diff(topo, red_topology_text()), "");
    }
    gbl_fys_set_date(nullptr);
    for (const std::string &p : {path, path + ".bck"})
      unlink(p.c_str());
    rmdir(dir.c_str());
  }
  Face *sq_ = nullptr, *p_ = nullptr, *q_ = nullptr;
  OdcObject crk_ = 0;
  RedMessageLog log_;
};

// ---- Four-use rule and use lists ----

TEST_F(RedCrackTear, FourUseRuleFlagsByOutsideUses)
{
  box(true);
  Face *nf = nullptr;
  Loop *nl = nullptr;
  Shell *ns = nullptr;
  Region *nr = nullptr;
  ASSERT_EQ(red_tear_gf(p_, &nf, &nl, &ns, &nr), 1);
  ASSERT_EQ(red_tear_gf(q_, &nf, &nl, &ns, &nr), 1);
  red_setmodel(GEO_MODEL);
  Edge *mid = edge_at(GEO, kShared), *bottom = edge_at(GEO, kPBottom);
  ASSERT_NE(mid, nullptr);
  ASSERT_NE(bottom, nullptr);
  // Interior faces have no outside use of their own: each torn pair brings two.
  EXPECT_EQ(outside_uses(bottom), 2);
  EXPECT_EQ(outside_uses(mid), 4);
  {
    Edge *edges[2] = {bottom, mid};
    TearFlag flags[2] = {TORN, TORN};
    EXPECT_EQ(red_GetNumOutFUs(edges, flags, 2), 1);
    EXPECT_EQ(flags[0], NOTEAR);
    EXPECT_EQ(flags[1], TEAR);
  }
  // A second tear of one cell puts a fifth outside use on the shared edge: the call stops
  // there, the flags before it written and those after it not.
  ASSERT_EQ(red_tear_gf(p_, &nf, &nl, &ns, &nr), 1);
  red_setmodel(GEO_MODEL);
  EXPECT_EQ(outside_uses(bottom), 3);
  EXPECT_EQ(outside_uses(mid), 5);
  Edge *edges[3] = {bottom, mid, bottom};
  TearFlag flags[3] = {TORN, TORN, TORN};
  EXPECT_EQ(red_GetNumOutFUs(edges, flags, 3), 0);
  EXPECT_EQ(flags[0], NOTEAR);
  EXPECT_EQ(flags[1], TORN);
  EXPECT_EQ(flags[2], TORN);
}

constexpr float kLowerMid[6] = {1, 0.5f, 0, 1, 0.5f, 0.25f};
constexpr float kQBottom[6] = {1, 0.5f, 0.25f, 1, 0.8f, 0.25f};

TEST_F(RedCrackTear, VertexIsListedWhereASecondTornEdgeMeetsIt)
{
  box(true);
  Edge *mid = edge_at(GEO, kShared), *pb = edge_at(GEO, kPBottom), *qb = edge_at(GEO, kQBottom);
  Edge *lower = edge_at(GEO, kLowerMid);
  Vertex *v = vertex_at(GEO, 1, 0.5f, 0.25f);
  ASSERT_TRUE(mid && pb && qb && lower && v);
  struct Case {
    const char *what;
    std::vector<TearEdge> edges;
    bool listed_before, front_beside;
    int n_after;
    TearFlag flag;
  };
  const std::vector<Case> cases = {
      {"one torn edge", {{mid, TORN}}, false, false, 0, NOTEAR},
      {"two torn edges", {{mid, TORN}, {pb, TORN}}, false, false, 1, TEAR},
      {"an untorn list edge", {{mid, TORN}, {pb, TORN}, {qb, NOTEAR}}, false, false, 1, NOTEAR},
      {"already listed", {{mid, TORN}, {pb, TORN}}, true, false, 1, TORN},
      {"a front edge beside", {{mid, TORN}, {pb, TORN}}, false, true, 1, NOTEAR},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    if (c.front_beside)
      sas_SetDCedge(lower, eFrntBdry);
    std::vector<TearEdge> t = c.edges;
    TearVertex tv[4] = {{v, TORN}, {nullptr, NOTEAR}, {nullptr, NOTEAR}, {nullptr, NOTEAR}};
    int n = c.listed_before ? 1 : 0;
    red_GetVertexToTear(v, t.data(), static_cast<int>(t.size()), 0, tv, &n);
    EXPECT_EQ(n, c.n_after);
    if (n == 1) {
      EXPECT_EQ(tv[0].vertex, v);
      EXPECT_EQ(tv[0].flag, c.flag);
    }
  }
}

TEST_F(RedCrackTear, FreeShellEdgeGivesItsUseAndItsMate)
{
  RedFixture fx = red_build_square(GEO_MODEL, [](const char *) {});
  ASSERT_EQ(fx.f.size(), 1u);
  Edge *e = fx.e[0];
  Edgeuse *eu[4] = {};
  int n = -1;
  ASSERT_EQ(red_GetEdgeUses_Shell(GEO, e, 1, fx.f.data(), fx.f[0], eu, &n), 1);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(eu[0], e->eeu_ptr);
  EXPECT_EQ(eu[1], e->eeu_ptr->eueu_mate_ptr);
}

TEST_F(RedCrackTear, ShellChainEdgeListsTheUsesAndEdgesOfOneSide)
{
  // Two squares of a plate side by side, the shared edge the crack chain.
  Face *f1 = nullptr, *f2 = nullptr;
  ASSERT_EQ(red_block_add(RedBlockFace{PLAN_FACE, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, {}}, &f1),
            1);
  ASSERT_EQ(red_block_add(RedBlockFace{PLAN_FACE, {1, 0, 0, 2, 0, 0, 2, 1, 0, 1, 1, 0}, {}}, &f2),
            1);
  red_setmodel(GEO_MODEL);
  const float shared[6] = {1, 0, 0, 1, 1, 0};
  Edge *e = edge_at(GEO, shared);
  ASSERT_NE(e, nullptr);
  Face *faces[2] = {f2, f1};
  int cap = 0;
  red_g_neue(e, &cap);
  std::vector<Edgeuse *> L[5];
  for (auto &l : L)
    l.assign(static_cast<size_t>(cap), nullptr);
  Face *fs = nullptr;
  int n = -1;
  ASSERT_EQ(red_GetHierEdgeUses_Shell(e, 2, faces, &fs, &n, L[0].data(), L[1].data(), L[2].data(),
                                      L[3].data(), L[4].data()),
            1);
  // From one side of the start face round to its other side: the other face's use.
  ASSERT_EQ(n, 1);
  EXPECT_TRUE(fs == f1 || fs == f2);
  EXPECT_EQ(face_of(L[GEO][0]), fs == f1 ? f2 : f1);
  for (int lv = SDM; lv <= MSH; lv++)
    EXPECT_EQ(face_of(L[lv][0]), rh_child(lv - 1, FACE, face_of(L[lv - 1][0]))) << lv;
  // At an end of the chain: the chain edge first, then the edge beside it in the face of its
  // first use; no further face is reached.
  red_setmodel(GEO_MODEL);
  Vertex *v = vertex_at(GEO, 1, 0, 0);
  std::vector<Edge *> out(8, nullptr);
  int ne = -1;
  ASSERT_EQ(red_GetEdgesForVertex_Shell(v, 1, &e, &ne, out.data()), 1);
  ASSERT_EQ(ne, 2);
  EXPECT_EQ(out[0], e);
  const float along0[6] = {0, 0, 0, 1, 0, 0}, along1[6] = {1, 0, 0, 2, 0, 0};
  EXPECT_TRUE(out[1] == edge_at(GEO, along0) || out[1] == edge_at(GEO, along1));
  Vertex *far = vertex_at(GEO, 0, 1, 0);
  EXPECT_EQ(red_GetEdgesForVertex_Shell(far, 1, &e, &ne, out.data()), 0);
  int nv = 0;
  red_g_nvuv(v, &nv);
  std::vector<Vertexuse *> V[5];
  for (auto &l : V)
    l.assign(static_cast<size_t>(nv), nullptr);
  ASSERT_EQ(red_GetHierVertexUses_Shell(v, 1, &e, &nv, V[0].data(), V[1].data(), V[2].data(),
                                        V[3].data(), V[4].data()),
            1);
  EXPECT_GT(nv, 0);
  for (int k = 0; k < nv; k++) {
    Edge *on = V[GEO][static_cast<size_t>(k)]->up.vueu_ptr->eue_ptr;
    EXPECT_TRUE(on == out[0] || on == out[1]) << k;
  }
}

TEST_F(RedCrackTear, UseListsOfEveryLevelAreImagesOfTheGeometryList)
{
  box(true);
  Region *newr[2] = {};
  Face *faces[2] = {p_, q_};
  for (int i = 0; i < 2; i++) {
    Face *nf = nullptr;
    Loop *nl = nullptr;
    Shell *ns = nullptr;
    ASSERT_EQ(red_tear_gf(faces[i], &nf, &nl, &ns, &newr[i]), 1);
  }
  Collection c({p_, q_});
  red_setmodel(GEO_MODEL);
  Edge *e = edge_at(GEO, kShared);
  int cap = 0;
  red_g_neue(e, &cap);
  std::vector<Edgeuse *> L[5];
  for (auto &l : L)
    l.assign(static_cast<size_t>(cap), nullptr);
  Face *fs = nullptr;
  Region *r1 = nullptr, *r2 = nullptr;
  int n = -1;
  ASSERT_EQ(red_GetHierEdgeUses(&c.col, newr, &fs, &r1, &r2, e, &n, L[0].data(), L[1].data(),
                                L[2].data(), L[3].data(), L[4].data()),
            1);
  ASSERT_TRUE(fs == p_ || fs == q_);
  EXPECT_EQ(r1, newr[fs == p_ ? 0 : 1]);
  EXPECT_EQ(r2, newr[fs == p_ ? 1 : 0]);
  // The other sides of the two pairs, one use each, on every level.
  ASSERT_EQ(n, 2);
  for (int lv = GEO; lv <= MSH; lv++) {
    SCOPED_TRACE(lv);
    for (int k = 0; k < n; k++) {
      Edgeuse *x = L[lv][static_cast<size_t>(k)];
      ASSERT_NE(x, nullptr);
      if (lv == GEO) {
        EXPECT_EQ(x->eue_ptr, e);
        EXPECT_EQ(sas_GetDSface(face_of(x)), sNot); // not yet coded, and not P or Q
        EXPECT_TRUE(face_of(x) != p_ && face_of(x) != q_);
        continue;
      }
      Edgeuse *g = L[lv - 1][static_cast<size_t>(k)];
      EXPECT_EQ(face_of(x), rh_child(lv - 1, FACE, face_of(g)));
      EXPECT_EQ(x->eue_ptr, rh_child(lv - 1, EDGE, g->eue_ptr));
    }
  }
  // The lists tear the edge on every level, and the vertex uses at its end that follow the new
  // copy are images of each other too.
  Edge *ne = nullptr;
  int rkill = -1;
  ASSERT_EQ(red_tear_ge(e, fs, r1, r2, n, L[0].data(), L[1].data(), L[2].data(), L[3].data(),
                        L[4].data(), &ne, &rkill),
            1);
  red_SetGeoEdgeCrkNum(e, ne, crk_);
  red_edit_hier_check("edge torn");
  red_setmodel(GEO_MODEL);
  Vertex *v = vertex_at(GEO, 1, 0.5f, 0.25f);
  int vcap = 0;
  red_g_nvuv(v, &vcap);
  std::vector<Vertexuse *> V[5];
  for (auto &l : V)
    l.assign(static_cast<size_t>(vcap), nullptr);
  TearEdge t[1] = {{e, TORN}};
  int nv = vcap;
  ASSERT_EQ(red_GetHierVertexUses(t, 1, v, &nv, V[0].data(), V[1].data(), V[2].data(), V[3].data(),
                                  V[4].data()),
            1);
  EXPECT_GT(nv, 0);
  for (int lv = SDM; lv <= MSH; lv++)
    for (int k = 0; k < nv; k++) {
      Vertexuse *x = V[lv][static_cast<size_t>(k)], *g = V[lv - 1][static_cast<size_t>(k)];
      ASSERT_TRUE(x && g) << lv;
      EXPECT_EQ(x->vuv_ptr, rh_child(lv - 1, VERTEX, g->vuv_ptr)) << lv;
      EXPECT_EQ(x->up.vueu_ptr->eue_ptr, rh_child(lv - 1, EDGE, g->up.vueu_ptr->eue_ptr)) << lv;
    }
  // The uses that follow the copy lie on the copy and on the edges beside it across the
  // other-side faces, never on the torn edge itself.
  for (int k = 0; k < nv; k++)
    EXPECT_NE(V[GEO][static_cast<size_t>(k)]->up.vueu_ptr->eue_ptr, e);
}

// ---- Nucleation and growth ----

// The edges of the face's first loop.
std::vector<Edge *>
rim(Face *f)
{
  int n = 0;
  red_g_nef(f, &n);
  std::vector<Edge *> el(static_cast<size_t>(n), nullptr);
  red_g_eflist(f, el.data(), n);
  return el;
}

// Every level's image of a GEO edge has the code.
void
expect_code_down(Edge *e, int code)
{
  for (int lv = GEO; lv <= MSH && e; lv++) {
    rh_level(lv);
    EXPECT_EQ(code_of(e), code) << lv;
    e = lv < MSH ? rh_child(lv, EDGE, e) : nullptr;
  }
}

TEST_F(RedCrackTear, OneEmbeddedFaceBecomesACrackWithAClosedFront)
{
  box(true);
  const size_t nv = red_hier_vertices(GEO_MODEL).size(), ne = red_hier_edges(GEO_MODEL).size();
  Collection c({p_});
  ASSERT_EQ(red_ncl_crack(crk_, &c.col), 1);
  red_edit_hier_check("nucleated");
  EXPECT_EQ(red_hier_edges(GEO_MODEL).size(), ne);
  EXPECT_EQ(red_hier_vertices(GEO_MODEL).size(), nv);
  red_setmodel(GEO_MODEL);
  Face *copy = sas_GetMateFace(p_);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(sas_GetMateFace(copy), p_);
  EXPECT_EQ(sas_GetDSface(p_), sMain);
  EXPECT_EQ(sas_GetDSface(copy), sOther);
  const std::vector<Edge *> edges = rim(p_);
  ASSERT_EQ(edges.size(), 4u);
  for (Edge *e : edges) {
    red_setmodel(GEO_MODEL);
    EXPECT_TRUE(sas_EdgeIsPartOfCrkObj(e, crk_));
    EXPECT_EQ(sas_GetMateEdge(e), nullptr);
    expect_code_down(e, 3);
  }
  red_setmodel(GEO_MODEL);
  int n = -1, closed = -1;
  Edge **chain = nullptr;
  Vertex *vb = nullptr, *ve = nullptr;
  ASSERT_EQ(red_get_crkfront(edges[2], &n, &chain, &vb, &ve, &closed), 1);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(vb, ve);
  EXPECT_EQ(chain[0], edges[2]);
  utl_free(chain);
  int count = -1;
  EXPECT_EQ(red_NumCrackEdges(crk_, &count), 1);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(red_NumCrackTips(crk_, &count), 1);
  EXPECT_EQ(count, 0);
}

class RedCrackTwoCells : public RedCrackTear {
protected:
  void nucleated()
  {
    box(true);
    nv_ = red_hier_vertices(GEO_MODEL).size();
    Collection c({p_, q_});
    ASSERT_EQ(red_ncl_crack(crk_, &c.col), 1);
    red_edit_hier_check("nucleated");
  }
  // The torn shared edge pair and the six front edges around the two cells.
  void expect_cracked()
  {
    red_setmodel(GEO_MODEL);
    EXPECT_EQ(red_hier_vertices(GEO_MODEL).size(), nv_);
    // Free region, the two halves and one crack region: the edge tear joined the two.
    EXPECT_EQ(red_hier_regions(GEO_MODEL).size(), 4u);
    Edge *mid = edge_at(GEO, kShared);
    ASSERT_NE(mid, nullptr);
    Edge *mate = sas_GetMateEdge(mid);
    ASSERT_NE(mate, nullptr);
    EXPECT_EQ(sas_GetMateEdge(mate), mid);
    EXPECT_EQ(sas_GetDCedge(mid), eSurf);
    EXPECT_EQ(sas_GetDCedge(mate), eSurf);
    EXPECT_NE(sas_GetDSedge(mid), sas_GetDSedge(mate));
    int fronts = 0;
    for (Face *f : {p_, q_})
      for (Edge *e : rim(f))
        if (e != mid && e != mate) {
          fronts++;
          expect_code_down(e, 3);
        }
    EXPECT_EQ(fronts, 6);
    red_setmodel(GEO_MODEL);
    int n = -1, closed = -1;
    Edge **chain = nullptr;
    Vertex *vb = nullptr, *ve = nullptr;
    ASSERT_EQ(red_get_crkfront(edge_at(GEO, kPBottom), &n, &chain, &vb, &ve, &closed), 1);
    EXPECT_EQ(n, 6);
    EXPECT_EQ(closed, 1);
    utl_free(chain);
    int count = -1;
    EXPECT_EQ(red_NumCrackEdges(crk_, &count), 1);
    EXPECT_EQ(count, 1);
  }
  size_t nv_ = 0;
};

TEST_F(RedCrackTwoCells, SharedEdgeIsTornIntoASurfacePair)
{
  nucleated();
  expect_cracked();
}

TEST_F(RedCrackTwoCells, NucleatedModelRoundTripsThroughTheModelFile)
{
  nucleated();
  expect_round_trip();
}

TEST_F(RedCrackTear, FifthOutsideUseStopsAfterTheFaceTears)
{
  box(true);
  ASSERT_EQ(red_tr_gf(p_), 1);
  Collection c({p_, q_});
  EXPECT_EQ(red_ncl_crack(crk_, &c.col), 0);
  red_edit_hier_check("refused");
  red_setmodel(GEO_MODEL);
  // Both faces torn and tagged, no edge torn and no front coded.
  EXPECT_NE(sas_GetMateFace(p_), nullptr);
  EXPECT_NE(sas_GetMateFace(q_), nullptr);
  for (Face *f : {p_, q_})
    for (Edge *e : rim(f)) {
      EXPECT_EQ(sas_GetMateEdge(e), nullptr);
      EXPECT_EQ(sas_GetDCedge(e), eNot);
    }
}

TEST_F(RedCrackTear, EmptyCollectionStillCodesAndSubdividesTheCrack)
{
  box(true);
  Collection one({p_});
  ASSERT_EQ(red_ncl_crack(crk_, &one.col), 1);
  red_setmodel(GEO_MODEL);
  Edge *front = edge_at(GEO, kPBottom);
  Edge *sdm = rh_child(GEO, EDGE, front);
  Edge *srg = rh_child(SDM, EDGE, sdm);
  red_setmodel(SRG_MODEL);
  const int segs = nseg(srg);
  float ratio = 1;
  ASSERT_EQ(red_sdv_ve(srg, segs + 3, &ratio, 0), 1);
  red_setmodel(SDM_MODEL);
  sas_edge(SET_FRAC_CODE, a(sdm->a_ptr), 0, 0, 0);
  const size_t nf = red_hier_faces(GEO_MODEL).size();
  Collection none({});
  ASSERT_EQ(red_ncl_crack(crk_, &none.col), 1);
  red_edit_hier_check("empty collection");
  EXPECT_EQ(red_hier_faces(GEO_MODEL).size(), nf);
  red_setmodel(SDM_MODEL);
  EXPECT_EQ(code_of(sdm), 3);
  red_setmodel(SRG_MODEL);
  EXPECT_EQ(nseg(srg), segs);
}

TEST_F(RedCrackTwoCells, GrowthClearsTheCracksRefinementWhateverTheBranchCode)
{
  std::string grown[2];
  for (int branch : {0, 1}) {
    SCOPED_TRACE(branch);
    reset();
    box(true);
    Collection first({p_});
    ASSERT_EQ(red_ncl_crack(crk_, &first.col), 1);
    // A subdomain edge across the main face, which the growth removes first.
    red_setmodel(SDM_MODEL);
    Face *sdm_p = rh_child(GEO, FACE, p_);
    Map_pnt d[2] = {red_face_point(sdm_p, 1, 0.3f, 0.25f, 1e-3f),
                    red_face_point(sdm_p, 1, 0.3f, 0.75f, 1e-3f)};
    Edge *se = nullptr;
    Face *sf = nullptr;
    ASSERT_EQ(red_a_de(d, &se, &sf), 1);
    EXPECT_GT(edges_inside(GEO, p_), 0);
    Collection more({q_});
    ASSERT_EQ(red_prop_crack(crk_, &more.col, branch), 1);
    red_edit_hier_check("grown");
    EXPECT_EQ(edges_inside(GEO, p_), 0);
    nv_ = red_hier_vertices(GEO_MODEL).size();
    expect_cracked();
    grown[branch] = red_hier_snapshot();
  }
  EXPECT_EQ(red_text_diff(grown[0], grown[1]), "");
}

// ---- Normals of collected faces ----

Face *
plane_face(std::vector<float> corners)
{
  Face *f = nullptr;
  EXPECT_EQ(red_block_add(RedBlockFace{PLAN_FACE, std::move(corners), {}}, &f), 1);
  return f;
}

// The unit normal of a GEO face at the point.
GeoPoint
normal_at(Face *f, GeoPoint p)
{
  red_setmodel(GEO_MODEL);
  sgCoordSys sys{};
  EXPECT_TRUE(sgUnitTriadAtPt(f, &p, &sys));
  return sys.n3;
}

TEST_F(RedCrackTear, FaceTurningByMoreThanTheThresholdIsReversed)
{
  const float deg = 3.14159265f / 180;
  struct Case {
    float hinge;
    bool reversed;
  };
  for (const Case c : {Case{80 * deg, false}, Case{100 * deg, true}, Case{1.57f, false}}) {
    SCOPED_TRACE(c.hinge);
    reset();
    // Two unit squares hinged at x = 1, the second turned up by the angle.
    const float cx = 1 + std::cos(c.hinge), sz = std::sin(c.hinge);
    Face *f1 = plane_face({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0});
    Face *f2 = plane_face({1, 0, 0, cx, 0, sz, cx, 1, sz, 1, 1, 0});
    ASSERT_TRUE(f1 && f2);
    red_setmodel(GEO_MODEL);
    Face *adj = nullptr;
    Edge *common = nullptr;
    ASSERT_EQ(red_GetAdjCrkFace(f2, 1, &f1, &adj, &common), 1);
    EXPECT_EQ(adj, f1);
    float before = -1;
    ASSERT_EQ(red_AngleBtwnFaceNormals(common, f1, f2, &before), 1);
    EXPECT_NEAR(before, c.hinge, 1e-4);
    Collection col({f1, f2});
    EXPECT_EQ(red_ChkFaceNormals(&col.col), 1);
    red_edit_hier_check("normals");
    float after = -1;
    ASSERT_EQ(red_AngleBtwnFaceNormals(common, f1, f2, &after), 1);
    EXPECT_NEAR(after, c.reversed ? 3.14159265f - c.hinge : c.hinge, 1e-4);
  }
}

TEST_F(RedCrackTear, FacesJoinOnlyAcrossCommonEdges)
{
  // A strip of three unit squares bent by 100 degrees between the first and the second; the
  // third continues the second.
  const float c = std::cos(100 * 3.14159265f / 180), sn = std::sin(100 * 3.14159265f / 180);
  const float x[4] = {0, 1, 1 + c, 1 + 2 * c}, z[4] = {0, 0, sn, 2 * sn};
  auto square = [&](int k) {
    return plane_face({x[k], 0, z[k], x[k + 1], 0, z[k + 1], x[k + 1], 1, z[k + 1], x[k], 1, z[k]});
  };
  auto dot = [](GeoPoint p, GeoPoint q) { return p.x * q.x + p.y * q.y + p.z * q.z; };
  Face *f1 = square(0), *f3 = square(2);
  ASSERT_TRUE(f1 && f3);
  const GeoPoint mid3{(x[2] + x[3]) / 2, 0.5f, (z[2] + z[3]) / 2};
  const GeoPoint n3 = normal_at(f3, mid3);
  {
    Collection apart({f1, f3});
    EXPECT_EQ(red_ChkFaceNormals(&apart.col), 0);
    EXPECT_NEAR(dot(normal_at(f3, mid3), n3), 1, 1e-5);
  }
  // With the bend between them the second is reversed against the first, and the third,
  // attached through the second, with it.
  Face *f2 = square(1);
  ASSERT_NE(f2, nullptr);
  Collection bridged({f1, f3, f2});
  EXPECT_EQ(red_ChkFaceNormals(&bridged.col), 1);
  red_edit_hier_check("bridged");
  EXPECT_NEAR(dot(normal_at(f3, mid3), n3), -1, 1e-5);
  // Each shared edge once, the first loops in collection order.
  int n = -1;
  EXPECT_EQ(red_GetNumEdgesOnFaces(&bridged.col, &n), 1);
  EXPECT_EQ(n, 10);
  std::vector<Edge *> edges(10, nullptr);
  EXPECT_EQ(red_GetAllEdgesOnFaces(&bridged.col, 9, edges.data()), 0);
  EXPECT_EQ(red_GetAllEdgesOnFaces(&bridged.col, 10, edges.data()), 1);
  for (size_t i = 0; i < edges.size(); i++)
    for (size_t j = 0; j < i; j++)
      EXPECT_NE(edges[i], edges[j]);
  const std::vector<Edge *> first = rim(f1);
  for (size_t k = 0; k < first.size(); k++)
    EXPECT_EQ(edges[k], first[k]);
}

TEST_F(RedCrackTwoCells, FaceTouchingTheSetThroughItsMateIsReplacedByIt)
{
  nucleated();
  red_setmodel(GEO_MODEL);
  Face *q_other = sas_GetMateFace(q_);
  ASSERT_NE(q_other, nullptr);
  Face *adj = nullptr;
  Edge *common = nullptr;
  EXPECT_EQ(red_GetAdjCrkFace(q_other, 1, &p_, &adj, &common), 0);
  Face *cands[2] = {nullptr, q_other};
  Face *rev = nullptr;
  EXPECT_EQ(red_CompareFaceNormals(1, &p_, 2, cands, &rev), 1);
  EXPECT_EQ(rev, q_);
  EXPECT_EQ(cands[1], q_);
  // The crack's own main faces: the other crack's faces join through them, or are left.
  int n = -1;
  EXPECT_EQ(red_NumCrackFaces(crk_, &n), 1);
  EXPECT_EQ(n, 2);
  Face *list[2] = {};
  EXPECT_EQ(red_GetCrackFaces(crk_, 1, list), 0);
  EXPECT_EQ(red_GetCrackFaces(crk_, 2, list), 1);
  EXPECT_TRUE((list[0] == p_ && list[1] == q_) || (list[0] == q_ && list[1] == p_));
  const OdcObject other = test_crack_new(gasThreeDCrack, nullptr);
  EXPECT_EQ(red_CrackCrackNormals(other, crk_), 1);
  Collection grow({q_other});
  EXPECT_EQ(red_CrackFaceNormals(crk_, &grow.col), 1);
}

TEST_F(RedCrackTear, SurfaceCrackTearsItsMouthAndTheVerticesInsideIt)
{
  box(true);
  Face *pt = red_midsquare_cell(0.2f, 0.5f, 0.75f, 1),
       *qt = red_midsquare_cell(0.5f, 0.8f, 0.75f, 1);
  ASSERT_TRUE(pt && qt);
  const size_t nv = red_hier_vertices(GEO_MODEL).size();
  Collection c({p_, q_, pt, qt});
  ASSERT_EQ(red_ncl_crack(crk_, &c.col), 1);
  red_edit_hier_check("surface crack");
  red_setmodel(GEO_MODEL);
  // Torn: the vertex inside the crack and the one in its mouth; not the mouth's ends, where
  // the front meets the surface.
  EXPECT_EQ(red_hier_vertices(GEO_MODEL).size(), nv + 2);
  for (float z : {0.75f, 1.0f})
    EXPECT_NE(sas_GetMateVt(vertex_at(GEO, 1, 0.5f, z)), nullptr) << z;
  Vertex *end0 = vertex_at(GEO, 1, 0.2f, 1), *end1 = vertex_at(GEO, 1, 0.8f, 1);
  for (Vertex *v : {end0, end1}) {
    EXPECT_EQ(sas_GetMateVt(v), nullptr);
    EXPECT_TRUE(sas_VtIsTip(v));
  }
  const float mouth[6] = {1, 0.2f, 1, 1, 0.5f, 1};
  Edge *m = edge_at(GEO, mouth);
  ASSERT_NE(m, nullptr);
  EXPECT_NE(sas_GetMateEdge(m), nullptr);
  EXPECT_EQ(sas_GetDCedge(m), eOpenBdry);
  int n = -1, closed = -1;
  Edge **chain = nullptr;
  Vertex *vb = nullptr, *ve = nullptr;
  // The front is walked from tip to tip (the mouth edges of both sides meet at the tips).
  ASSERT_EQ(red_get_crkfront(edge_at(GEO, kPBottom), &n, &chain, &vb, &ve, &closed), 1);
  EXPECT_EQ(n, 6);
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE((vb == end0 && ve == end1) || (vb == end1 && ve == end0));
  utl_free(chain);
  int tips = -1;
  EXPECT_EQ(red_NumCrackTips(crk_, &tips), 1);
  EXPECT_EQ(tips, 2);
}

// A square on the level inside a region, with the given sides found (null: made by the call).
int
inner_square(M_sub_type level, std::vector<float> corners, Edge *found_side0, Face **f)
{
  Tplgy_pts vts{4, corners.data()};
  Intrp_pts pts{0, 0, nullptr};
  Edge *e[4] = {found_side0, nullptr, nullptr, nullptr};
  Vertex *v[4] = {};
  int fe[4] = {found_side0 != nullptr, 0, 0, 0}, fv[4] = {0, 0, 0, 0};
  if (found_side0) {
    red_g_ve(found_side0, &v[0], &v[1]);
    if (std::fabs(xyz(v[0]).x - corners[0]) > 1e-5f)
      std::swap(v[0], v[1]);
    fv[0] = fv[1] = 1;
  }
  return level == GEO_MODEL
             ? red_a_gintf(1e-4f, PLAN_FACE, &vts, &pts, nullptr, f, 0, fe, e, fv, v)
             : red_a_dintf(1e-4f, PLAN_FACE, &vts, &pts, nullptr, f, 0, fe, e, fv, v);
}

TEST_F(RedCrackTear, SubdomainCutsAlongTheFrontOfANucleatedCrackAreRemoved)
{
  box(false);
  // A baffle in the left half, every edge inside the region: nucleated, its rim is front.
  Face *baffle = nullptr;
  red_setmodel(GEO_MODEL);
  ASSERT_EQ(inner_square(GEO_MODEL,
                         {0.2f, 0.5f, 0.2f, 0.6f, 0.5f, 0.2f, 0.6f, 0.5f, 0.6f, 0.2f, 0.5f, 0.6f},
                         nullptr, &baffle),
            1);
  red_edit_hier_check("baffle");
  Collection c({baffle});
  ASSERT_EQ(red_ncl_crack(crk_, &c.col), 1);
  red_edit_hier_check("nucleated");
  red_setmodel(GEO_MODEL);
  const float bottom[6] = {0.2f, 0.5f, 0.2f, 0.6f, 0.5f, 0.2f};
  Edge *front = edge_at(GEO, bottom);
  ASSERT_NE(front, nullptr);
  ASSERT_EQ(sas_GetDCedge(front), eFrntBdry);
  // A subdomain cut hanging from the front's bottom edge.
  red_setmodel(SDM_MODEL);
  Edge *sdm_front = rh_child(GEO, EDGE, front);
  Face *cut = nullptr;
  ASSERT_EQ(inner_square(SDM_MODEL,
                         {0.2f, 0.5f, 0.2f, 0.6f, 0.5f, 0.2f, 0.6f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f},
                         sdm_front, &cut),
            1);
  red_edit_hier_check("cut");
  auto cuts = [] {
    int n = 0;
    for (Face *f : faces_of(SDM))
      n += rh_pkind(SDM, FACE, f) == REGION;
    return n;
  };
  EXPECT_EQ(cuts(), 1);
  EXPECT_EQ(red_d_regloccrk(front), 1);
  red_edit_hier_check("cuts removed");
  EXPECT_EQ(cuts(), 0);
}

// ---- A crack across the interface ----

// The two-region box with a slit of two edges across the middle of the interface square,
// (1, 0.3, 0.5) - (1, 0.5, 0.5) - (1, 0.7, 0.5), and on each side of the square two quads in
// the plane z = 0.5 (x from 0.7 to 1 in the left half, 1 to 1.3 in the right) sharing an edge
// at y = 0.5 and each bounded at x = 1 by a slit edge: every slit edge has a crack face in
// each region and the interface square on both sides between them. With spokes_first each
// face's loop starts at its edge at y = 0.5 and the collection takes the lower faces first,
// so that both halves' crack regions are one before the upper slit edge is torn.
class RedCrackAcross : public RedCrackTear {
protected:
  void nucleated(bool spokes_first)
  {
    box(false);
    red_setmodel(GEO_MODEL);
    for (float y : {0.3f, 0.5f}) {
      Map_pnt ends[2] = {red_face_point(sq_, 1, y, 0.5f, 1e-3f),
                         red_face_point(sq_, 1, y + 0.2f, 0.5f, 1e-3f)};
      Edge *e = nullptr;
      Face *cut = nullptr;
      ASSERT_EQ(red_a_ge(ends, &e, &cut), 1);
      ASSERT_EQ(cut, nullptr); // a slit, not a split of the square
    }
    red_edit_hier_check("slit");
    std::vector<Face *> faces;
    for (float x : {0.7f, 1.3f})
      for (float y : {0.3f, 0.5f}) {
        Face *f = nullptr;
        std::vector<float> c = {1, y, 0.5f, x, y, 0.5f, x, y + 0.2f, 0.5f, 1, y + 0.2f, 0.5f};
        if (spokes_first && y < 0.5f)
          std::rotate(c.begin(), c.begin() + 6, c.end());
        ASSERT_EQ(red_plane_quad_add(GEO_MODEL, c, &f), 1);
        // Inside the half it lies in.
        float below[3] = {(1 + x) / 2, y + 0.1f, 0.25f};
        Region *half = nullptr, *r1 = nullptr, *r2 = nullptr;
        red_setmodel(GEO_MODEL);
        ASSERT_EQ(red_chk_region(below, &half), 1);
        red_g_rf(f, &r1, &r2);
        EXPECT_TRUE(r1 == half && r2 == half) << x;
        faces.push_back(f);
      }
    red_edit_hier_check("crack faces");
    red_setmodel(GEO_MODEL);
    regions_ = red_hier_regions(GEO_MODEL).size();
    vertices_ = red_hier_vertices(GEO_MODEL).size();
    if (spokes_first)
      std::swap(faces[1], faces[2]);
    Collection c(faces);
    ASSERT_EQ(red_ncl_crack(crk_, &c.col), 1);
    red_edit_hier_check("nucleated");
  }
  size_t regions_ = 0, vertices_ = 0;
};

TEST_F(RedCrackAcross, SlitInTheInterfaceOpensIntoAHoleBoundedByBothSidesOfTheCrack)
{
  for (bool spokes_first : {false, true}) {
    SCOPED_TRACE(spokes_first);
    reset();
    nucleated(spokes_first);
    red_setmodel(GEO_MODEL);
    // One crack region (the four face tears joined by the edge tears) and one new vertex: the
    // slit's middle; the slit's ends are on the front.
    EXPECT_EQ(red_hier_regions(GEO_MODEL).size(), regions_ + 1);
    EXPECT_EQ(red_hier_vertices(GEO_MODEL).size(), vertices_ + 1);
    Vertex *mid = vertex_at(GEO, 1, 0.5f, 0.5f);
    ASSERT_NE(mid, nullptr);
    EXPECT_NE(sas_GetMateVt(mid), nullptr);
    for (float y : {0.3f, 0.7f})
      EXPECT_EQ(sas_GetMateVt(vertex_at(GEO, 1, y, 0.5f)), nullptr) << y;
    // Each slit edge and its copy bound the hole of the square: its outer loop and an inner
    // loop of the four edges.
    std::vector<Edge *> slit;
    for (float y : {0.3f, 0.5f}) {
      const float at[6] = {1, y, 0.5f, 1, y + 0.2f, 0.5f};
      Edge *e = edge_at(GEO, at);
      ASSERT_NE(e, nullptr) << y;
      Edge *mate = sas_GetMateEdge(e);
      ASSERT_NE(mate, nullptr) << y;
      EXPECT_EQ(sas_GetDCedge(e), eSurf);
      EXPECT_NE(sas_GetDSedge(e), sas_GetDSedge(mate));
      slit.push_back(e);
      slit.push_back(mate);
    }
    EXPECT_EQ(sas_GetDSface(sq_), sNot);
    int loops = 0;
    red_g_nlf(sq_, &loops);
    ASSERT_EQ(loops, 2);
    int n = 0;
    red_g_nef(sq_, &n);
    std::vector<Edge *> rim_edges(static_cast<size_t>(n), nullptr);
    red_g_eflist(sq_, rim_edges.data(), n);
    for (Edge *e : slit) {
      int uses = 0;
      for (Edge *r : rim_edges)
        uses += r == e;
      EXPECT_EQ(uses, 1);
    }
    // The front runs once round the four faces.
    int nf = -1, closed = -1;
    Edge **chain = nullptr;
    Vertex *vb = nullptr, *ve = nullptr;
    const float left[6] = {0.7f, 0.3f, 0.5f, 0.7f, 0.5f, 0.5f};
    ASSERT_EQ(red_get_crkfront(edge_at(GEO, left), &nf, &chain, &vb, &ve, &closed), 1);
    EXPECT_EQ(nf, 8);
    EXPECT_EQ(closed, 1);
    utl_free(chain);
    expect_round_trip();
  }
}

} // namespace
