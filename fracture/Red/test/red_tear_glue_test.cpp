// Tear and glue: the torn entities, the crack-pair fixtures, glue undoing tear, and the
// refusals of both, which leave the topology section untouched.

#include "Gbl/gbl_vldrcurr.h"
#include "Red/red_adj.h"
#include "Red/red_euler.h"
#include "Red/red_glue.h"
#include "Red/red_kill.h"
#include "Red/red_tear.h"
#include "Red/test/red_build.h"
#include "Red/test/red_crack_fixture.h"
#include "Red/test/red_edit_util.h"
#include "Sas/sas_fraccode.h"

#include <functional>
#include <set>

namespace {

class RedTearGlue : public RedEdit {};

int
shell_fus(Shell *s)
{
  int n = 0;
  red_g_nfus(s, &n);
  return n;
}

TEST_F(RedTearGlue, TearingAFaceMakesAZeroVolumeRegionAndGlueRemovesIt)
{
  RedFixture fx = red_build_square(GEO_MODEL, check);
  const std::string before = red_topology_text();
  const auto counts = red_kind_counts();
  Face *f = fx.f[0];
  Shell *s0 = f->ffu_ptr->fus_ptr;
  Faceuse *s0_entry = s0->dwn.sfu_ptr;
  Face *nf = nullptr;
  Loop *nl = nullptr;
  Shell *ns = nullptr;
  Region *nr = nullptr;
  ASSERT_EQ(red_tear_face(f, &nf, &nl, &ns, &nr), 1);
  check("tear face");
  EXPECT_EQ(shell_fus(ns), 2) << "the new shell holds exactly the two facing uses";
  EXPECT_EQ(f->ffu_ptr->fus_ptr, ns);
  EXPECT_EQ(f->ffu_ptr->orientation, OUTSIDE);
  EXPECT_EQ(f->ffu_ptr->fufu_mate_ptr->orientation, INSIDE);
  EXPECT_EQ(nf->ffu_ptr->fus_ptr, ns);
  int n = 0;
  red_g_neul(nl, &n);
  EXPECT_EQ(n, 4);
  for (Edge *e : fx.e) {
    red_g_nfe(e, &n);
    EXPECT_EQ(n, 2);
  }
  int flag = 0;
  ASSERT_EQ(red_glue_face(f, nf, &flag), 1);
  check("glue face");
  EXPECT_EQ(flag, 2);
  EXPECT_EQ(red_kind_counts(), counts);
  // The glued face's use comes back into its old ring as that ring's new entry; apart from
  // that entry the section is as it was.
  EXPECT_EQ(s0->dwn.sfu_ptr, f->ffu_ptr);
  s0->dwn.sfu_ptr = s0_entry;
  EXPECT_EQ(red_text_diff(before, red_topology_text()), "");
}

TEST_F(RedTearGlue, TheCrackPairSharesNothingAndCarriesItsCodes)
{
  RedCrackPair cp = red_build_crack_pair(GEO_MODEL, true, check);
  const auto n = red_kind_counts();
  EXPECT_EQ(n[FACE], 2);
  EXPECT_EQ(n[EDGE], 8);
  EXPECT_EQ(n[VERTEX], 8);
  EXPECT_EQ(n[REGION], 1) << "the region between the faces opened into the free region";
  ASSERT_EQ(cp.main_e.size(), 4u);
  ASSERT_EQ(cp.other_e.size(), 4u);
  std::set<Edge *> edges(cp.main_e.begin(), cp.main_e.end());
  for (Edge *e : cp.other_e)
    EXPECT_EQ(edges.count(e), 0u);
  std::set<Vertex *> verts(cp.main_v.begin(), cp.main_v.end());
  for (Vertex *v : cp.other_v)
    EXPECT_EQ(verts.count(v), 0u);
  EXPECT_EQ(sas_GetDSface(cp.main_f), sMain);
  EXPECT_EQ(sas_GetDSface(cp.other_f), sOther);
  EXPECT_EQ(sas_GetMateFace(cp.main_f), cp.other_f);
  EXPECT_EQ(sas_GetMateEdge(cp.main_e[0]), cp.other_e[0]);
  EXPECT_EQ(sas_GetMateVt(cp.main_v[0]), cp.other_v[0]);
  for (Edge *e : cp.main_e) {
    int k = 0;
    red_g_nfe(e, &k);
    EXPECT_EQ(k, 1);
  }
}

TEST_F(RedTearGlue, GluingTheCrackPairBackGivesTheSquare)
{
  red_build_square(GEO_MODEL, check);
  const auto counts = red_kind_counts();
  reset();
  RedCrackPair cp = red_build_crack_pair(GEO_MODEL, false, check);
  for (size_t i = 0; i < cp.main_v.size(); i++) {
    int flag = 0;
    ASSERT_EQ(red_glue_vertex(cp.main_v[i], cp.other_v[i], &flag), 1);
    EXPECT_EQ(flag, 2);
    check("glue vertex");
  }
  for (size_t i = 0; i < cp.main_e.size(); i++) {
    int flag = 0;
    Region *nr = nullptr;
    ASSERT_EQ(red_glue_edge(cp.main_e[i], cp.other_e[i], cp.main_f, cp.other_f, &nr, &flag), 1);
    EXPECT_EQ(flag, 2);
    if (i + 1 == cp.main_e.size())
      EXPECT_NE(nr, nullptr) << "the last seam closes the region between the faces";
    else
      EXPECT_EQ(nr, nullptr);
    check("glue edge");
  }
  int flag = 0;
  ASSERT_EQ(red_glue_face(cp.main_f, cp.other_f, &flag), 1);
  check("glue face");
  EXPECT_EQ(red_kind_counts(), counts);
}

TEST_F(RedTearGlue, TearingALoneVertexAndGluingItBack)
{
  RedFixture fx = red_build_model(GEO_MODEL);
  red_build_vertices(fx, {0, 0, 0, 1, 0, 0, 2, 0, 0}, check);
  red_build_edges(fx, {{1, 2}}, check);
  const std::string before = red_topology_text();
  Vertex *nv = nullptr;
  ASSERT_EQ(red_tear_vertex(fx.v[0], nullptr, 0, &nv), 1);
  check("tear lone vertex");
  EXPECT_EQ(red_kind_counts()[SHELL], 3);
  int flag = 0;
  ASSERT_EQ(red_glue_vertex(fx.v[0], nv, &flag), 1);
  check("glue lone vertex");
  EXPECT_EQ(flag, 2);
  EXPECT_EQ(red_text_diff(before, red_topology_text()), "");
  // A lone vertex glued onto a vertex with an edge goes, as the first argument too.
  ASSERT_EQ(red_glue_vertex(fx.v[0], fx.v[1], &flag), 1);
  check("glue lone onto edge end");
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(red_kind_counts()[SHELL], 1);
}

TEST_F(RedTearGlue, TearingAVertexLoopPutsTheCopyFirst)
{
  RedFixture fx = red_build_square(GEO_MODEL, check);
  Vertex *v = nullptr;
  Loop *l = nullptr;
  ASSERT_EQ(red_m_vl(fx.f[0], &v, &l), 1);
  const auto counts = red_kind_counts();
  Vertex *nv = nullptr;
  ASSERT_EQ(red_tear_vertex(v, nullptr, 0, &nv), 1);
  check("tear vertex loop");
  EXPECT_EQ(fx.f[0]->ffu_ptr->fulu_ptr->dwn.luvu_ptr->vuv_ptr, nv);
  int flag = 0;
  ASSERT_EQ(red_glue_vertex(v, nv, &flag), 1);
  check("glue vertex loops");
  EXPECT_EQ(flag, 2);
  EXPECT_EQ(red_kind_counts(), counts);
}

TEST_F(RedTearGlue, TearingAWireEdgeGivesAParallelEdge)
{
  RedFixture fx = red_build_model(GEO_MODEL);
  red_build_vertices(fx, {0, 0, 0, 1, 0, 0}, check);
  red_build_edges(fx, {{0, 1}}, check);
  Edge *ne = nullptr;
  int rkill = 7;
  ASSERT_EQ(red_tear_edge(fx.e[0], nullptr, nullptr, nullptr, nullptr, 0, &ne, &rkill), 1);
  check("tear wire");
  EXPECT_EQ(rkill, 7);
  Vertex *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
  red_g_ve(fx.e[0], &a, &b);
  red_g_ve(ne, &c, &d);
  EXPECT_EQ(std::set<Vertex *>({a, b}), std::set<Vertex *>({c, d}));
}

TEST_F(RedTearGlue, TearingAnEdgeOfATornFaceJoinsTheRegions)
{
  RedCrackPair cp = red_build_torn_face(GEO_MODEL, check);
  Region *between = cp.fx.regions.back();
  Edge *ne = nullptr;
  int rkill = 0;
  ASSERT_EQ(red_tear_edge(cp.main_e[0], cp.other_f, between, cp.fx.outside, nullptr, 0, &ne,
                          &rkill),
            1);
  check("tear edge");
  EXPECT_EQ(rkill, 1) << "r1 went: r2 is the free region";
  EXPECT_EQ(red_kind_counts()[REGION], 1);
  int n = 0;
  red_g_nfe(ne, &n);
  EXPECT_EQ(n, 1);
  red_g_nfe(cp.main_e[0], &n);
  EXPECT_EQ(n, 1);
}

struct Refusal {
  const char *name;
  std::function<void(RedCrackPair &)> prep;
  std::function<int(RedCrackPair &)> call;
};

void
nothing(RedCrackPair &)
{
}

void
hole_in_copy(RedCrackPair &cp)
{
  Vertex *v = nullptr;
  Loop *l = nullptr;
  red_m_vl(cp.other_f, &v, &l);
}

TEST_F(RedTearGlue, RefusalsLeaveTheTopologyUntouched)
{
  const Refusal cases[] = {
      {"tear_vertex, one use", nothing,
       [](RedCrackPair &cp) {
         Vertexuse *vu = cp.fx.v.back()->vvu_ptr;
         return red_tear_vertex(cp.fx.v.back(), &vu, 1, nullptr);
       }},
      {"tear_vertex, every use listed", nothing,
       [](RedCrackPair &cp) {
         Vertex *v = cp.main_v[0];
         std::vector<Vertexuse *> all;
         Vertexuse *x = v->vvu_ptr;
         do {
           all.push_back(x);
           x = x->vu_next;
         } while (x != v->vvu_ptr);
         return red_tear_vertex(v, all.data(), static_cast<int>(all.size()), nullptr);
       }},
      {"tear_edge, the region to go has two shells", nothing,
       [](RedCrackPair &cp) {
         return red_tear_edge(cp.main_e[0], cp.other_f, cp.fx.regions.back(), cp.fx.outside,
                              nullptr, 0, nullptr, nullptr);
       }},
      {"tear_face, two loops", hole_in_copy,
       [](RedCrackPair &cp) {
         return red_tear_face(cp.other_f, nullptr, nullptr, nullptr, nullptr);
       }},
      {"glue_vertex, no common region", nothing,
       [](RedCrackPair &cp) {
         Shell *s = nullptr;
         Vertex *v = nullptr;
         red_m_sv(cp.fx.outside, &s, &v);
         const std::string before = red_topology_text();
         const int r = red_glue_vertex(v, cp.fx.v.back(), nullptr);
         EXPECT_EQ(red_text_diff(before, red_topology_text()), "");
         red_k_v(v, nullptr);
         return r;
       }},
      {"glue_edge, ends not shared", nothing,
       [](RedCrackPair &cp) {
         return red_glue_edge(cp.main_e[0], cp.main_e[1], cp.main_f, cp.other_f, nullptr,
                              nullptr);
       }},
      {"glue_face, second face with two loops", hole_in_copy,
       [](RedCrackPair &cp) { return red_glue_face(cp.main_f, cp.other_f, nullptr); }},
  };
  for (const Refusal &c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    RedCrackPair cp = red_build_torn_face(GEO_MODEL, check);
    // A wire edge in the region between the faces, apart from the pair; its far end has a
    // single use.
    Shell *s = nullptr;
    Vertex *v = nullptr, *w = nullptr;
    Edge *e = nullptr;
    red_m_sv(cp.fx.regions.back(), &s, &v);
    red_m_ev(v, cp.fx.regions.back(), &e, &w);
    cp.fx.v.push_back(w);
    c.prep(cp);
    const std::string before = red_topology_text();
    EXPECT_EQ(c.call(cp), 0);
    EXPECT_EQ(red_text_diff(before, red_topology_text()), "");
    check(c.name);
  }
}

} // namespace
