// Tear and glue: the torn entities, the crack-pair fixtures, glue undoing tear, and the
// refusals of both, which leave the topology section untouched.

#include "Gbl/gbl_vldrcurr.h"
#include "Geo/geo_defs.h"
#include "Red/red_adj.h"
#include "Red/red_adj_int.h"
#include "Red/red_euler.h"
#include "Red/red_glue.h"
#include "Red/red_kill.h"
#include "Red/red_tear.h"
#include "Red/test/red_build.h"
#include "Red/test/red_crack_fixture.h"
#include "Red/test/red_edit_util.h"
#include "Sas/sas_defs.h"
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
  // Kept because gluing must bring back the shell's entry pointer itself, not just the same
  // members in its ring of face uses.
  Faceuse *s0_entry = s0->dwn.sfu_ptr;
  Face *nf = nullptr;
  Loop *nl = nullptr;
  Shell *ns = nullptr;
  Region *nr = nullptr;
  ASSERT_EQ(red_tear_face(f, &nf, &nl, &ns, &nr), 1);
  check("tear face");
  EXPECT_EQ(shell_fus(ns), 2) << "the new shell holds exactly the two facing uses";
  // The tear moves f's first use into the new shell and leaves its mate behind. The copy's first
  // use is the other one there, which makes up the two counted above.
  EXPECT_EQ(f->ffu_ptr->fus_ptr, ns);
  EXPECT_EQ(f->ffu_ptr->orientation, OUTSIDE);
  EXPECT_EQ(f->ffu_ptr->fufu_mate_ptr->orientation, INSIDE);
  EXPECT_EQ(nf->ffu_ptr->fus_ptr, ns);
  int n = 0;
  red_g_neul(nl, &n);
  EXPECT_EQ(n, 4);
  // A face tear copies the face but not its boundary, so the square's four edges now carry both f
  // and nf.
  for (Edge *e : fx.e) {
    red_g_nfe(e, &n);
    EXPECT_EQ(n, 2);
  }
  int flag = 0;
  ASSERT_EQ(red_glue_face(f, nf, &flag), 1);
  check("glue face");
  // The flag tells which argument went: 2 for the second, here nf. The lone vertex test below
  // reaches the other value, 1, when the first argument goes.
  EXPECT_EQ(flag, 2);
  EXPECT_EQ(red_kind_counts(), counts);
  // The glued face's use comes back to its place in its old ring.
  EXPECT_EQ(s0->dwn.sfu_ptr, s0_entry);
  EXPECT_EQ(red_text_diff(before, red_topology_text()), "");
}

TEST_F(RedTearGlue, TheCrackPairSharesNothingAndCarriesItsCodes)
{
  RedCrackPair cp = red_build_crack_pair(GEO_MODEL, true, check);
  // Two squares that share nothing: 2 faces, 4 + 4 edges and 4 + 4 vertices.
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
  // With the boundary torn as well, an edge of the main face borders that face alone. Straight
  // after a bare face tear it would still have two faces.
  for (Edge *e : cp.main_e) {
    int k = 0;
    red_g_nfe(e, &k);
    EXPECT_EQ(k, 1);
  }
}

TEST_F(RedTearGlue, GluingTheCrackPairBackGivesTheSquare)
{
  // The plain square serves as the reference. Its counts and text are taken first, then the model
  // is reset so that the pair starts afresh and the two texts can be compared.
  red_build_square(GEO_MODEL, check);
  const auto counts = red_kind_counts();
  const std::string square_text = red_topology_text();
  reset();
  RedCrackPair cp = red_build_crack_pair(GEO_MODEL, false, check);
  // The order is vertices, edges, face. An edge glue is refused while the two edges do not share
  // their ends, so the corners have to be joined before any seam.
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
    // While one seam is still open, the space between the faces connects to the free region
    // through it. Seams 0 to 2 therefore report no new region, and seam 3 does.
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
  // Every descriptor the tears made is gone again and the rest link as in the square.
  EXPECT_EQ(red_text_diff(square_text, red_topology_text()), "");
}

// The use of e in the first loop use of f's first face use.
Edgeuse *
use_on_first_side(Edge *e, Face *f)
{
  // Walks the loop's ring clockwise from its entry use and stops on coming back to it. The loop
  // must be made of edges, not a single vertex, and the result is null when e is not on it.
  Loopuse *lu = f->ffu_ptr->fulu_ptr;
  Edgeuse *w = lu->dwn.lueu_ptr, *x = w;
  do {
    if (x->eue_ptr == e)
      return x;
    x = x->fwd.lueu_cw;
  } while (x != w);
  return nullptr;
}

// Whether the edge's uses agree on its direction: every SAME use leaves one end and every
// OPPOSITE use the other.
bool
uses_agree(Edge *e)
{
  // The vertex each kind of use starts from, null until the first use of that kind is met. Later
  // uses of the same kind must start from the same vertex.
  Vertex *same_tail = nullptr, *opp_tail = nullptr;
  Edgeuse *x = e->eeu_ptr;
  bool to_mate = true;
  int guard = 0;
  do {
    Vertex *t = x->euvu_ptr->vuv_ptr;
    // A reference, so the assignment below records the tail under the label this use carries.
    Vertex *&want = x->orientation == SAME ? same_tail : opp_tail;
    if (want && want != t)
      return false;
    want = t;
    // Taking the mate and the radial pointer in turn visits the uses around the edge. With two
    // faces that is first use, its mate, the radial use on the other face, that one's mate, and
    // back to the first. The guard ends the walk after 64 uses if the ring never closes.
    x = to_mate ? x->eueu_mate_ptr : x->eueu_radial_ptr;
    to_mate = !to_mate;
  } while (x != e->eeu_ptr && ++guard < 64);
  // Opposite uses have to start from opposite ends. An edge with the same vertex at both ends
  // would fail here once both labels have been seen.
  return same_tail != opp_tail;
}

TEST_F(RedTearGlue, GluingEdgesTurnsTheSecondEdgesUsesOnlyWhenTheirOrientationsMatch)
{
  // The crack pair as torn (the first uses on each seam run opposite ways with opposite
  // labels), and with every use of the copy's edges relabelled, as when the copies' direction
  // was reversed (the same run, the same labels).
  for (bool relabel : {false, true}) {
    SCOPED_TRACE(relabel ? "copies relabelled" : "as torn");
    reset();
    RedCrackPair cp = red_build_crack_pair(GEO_MODEL, false, check);
    if (relabel)
      for (Edge *e : cp.other_e) {
        // An edge of the copy borders one face, so its ring is one use and its mate, and turning
        // these two relabels the whole edge.
        Edgeuse *x = e->eeu_ptr;
        for (Edgeuse *u : {x, x->eueu_mate_ptr})
          u->orientation = u->orientation == SAME ? OPPOSITE : SAME;
      }
    for (size_t i = 0; i < cp.main_v.size(); i++)
      ASSERT_EQ(red_glue_vertex(cp.main_v[i], cp.other_v[i], nullptr), 1);
    for (size_t i = 0; i < cp.main_e.size(); i++) {
      // Both uses have to be found before the glue, since afterwards the second edge is gone and
      // its uses belong to the main edge.
      Edgeuse *start = use_on_first_side(cp.main_e[i], cp.main_f);
      Edgeuse *el0 = use_on_first_side(cp.other_e[i], cp.other_f);
      ASSERT_TRUE(start && el0);
      EXPECT_EQ(start->orientation == el0->orientation, relabel);
      // Labels and tail are copied out because the glue changes the use in place: el0 survives and
      // is moved to the main edge.
      const Orient o0 = el0->orientation, o1 = el0->eueu_mate_ptr->orientation;
      Vertex *t0 = el0->euvu_ptr->vuv_ptr;
      Region *nr = nullptr;
      ASSERT_EQ(red_glue_edge(cp.main_e[i], cp.other_e[i], cp.main_f, cp.other_f, &nr, nullptr), 1);
      check("glue edge");
      EXPECT_EQ(el0->eue_ptr, cp.main_e[i]);
      // In the relabelled run the two first uses carry the same label. If both are SAME, el0 must
      // come out OPPOSITE and its mate SAME. As torn the labels differ already and must stay as
      // they are.
      EXPECT_EQ(el0->orientation == o0, !relabel) << "turned over exactly when they matched";
      EXPECT_EQ(el0->eueu_mate_ptr->orientation == o1, !relabel);
      EXPECT_EQ(el0->euvu_ptr->vuv_ptr, t0) << "the loops fix which way each use runs";
      EXPECT_TRUE(uses_agree(cp.main_e[i]));
      int n = 0;
      red_g_nfe(cp.main_e[i], &n);
      EXPECT_EQ(n, 2);
      EXPECT_EQ(nr != nullptr, i + 1 == cp.main_e.size());
    }
    ASSERT_EQ(red_glue_face(cp.main_f, cp.other_f, nullptr), 1);
    check("glue face");
  }
}

TEST_F(RedTearGlue, GluingAnEdgeWhoseFirstUsesRunTheSameWayIsRefused)
{
  // The copy read from its far side: its first use on the seam runs the way the main face's
  // does, so the two cannot become radial partners.
  RedCrackPair cp = red_build_crack_pair(GEO_MODEL, false, check);
  // Makes the mate the copy's first side. The loop's own first use has to follow, because a loop's
  // llu_ptr is expected to be the loop use of its face's first use.
  Faceuse *m = cp.other_f->ffu_ptr->fufu_mate_ptr;
  cp.other_f->ffu_ptr = m;
  m->fulu_ptr->lul_ptr->llu_ptr = m->fulu_ptr;
  // The corners are glued first so that the refusal comes from the direction of the uses and not
  // from ends that are not shared.
  for (size_t i = 0; i < cp.main_v.size(); i++)
    ASSERT_EQ(red_glue_vertex(cp.main_v[i], cp.other_v[i], nullptr), 1);
  check("first side moved, vertices glued");
  const std::string before = red_topology_text();
  EXPECT_EQ(red_glue_edge(cp.main_e[0], cp.other_e[0], cp.main_f, cp.other_f, nullptr, nullptr), 0);
  EXPECT_EQ(red_text_diff(before, red_topology_text()), "");
}

TEST_F(RedTearGlue, TearingALoneVertexAndGluingItBack)
{
  RedFixture fx = red_build_model(GEO_MODEL);
  // Three vertices in a row with an edge between the last two, which leaves v[0] alone in a shell
  // of its own.
  red_build_vertices(fx, {0, 0, 0, 1, 0, 0, 2, 0, 0}, check);
  red_build_edges(fx, {{1, 2}}, check);
  const std::string before = red_topology_text();
  Vertex *nv = nullptr;
  // A lone vertex has no uses to share out, so the list is null with a count of 0.
  ASSERT_EQ(red_tear_vertex(fx.v[0], nullptr, 0, &nv), 1);
  check("tear lone vertex");
  // One shell for the vertex, one for its copy and one for the wire edge.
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
  // The lone vertex's shell went with it, and the wire's shell is left.
  EXPECT_EQ(red_kind_counts()[SHELL], 1);
}

TEST_F(RedTearGlue, TearingAVertexLoopPutsTheCopyFirst)
{
  RedFixture fx = red_build_square(GEO_MODEL, check);
  Vertex *v = nullptr;
  Loop *l = nullptr;
  // Adds a loop that is a single vertex to the face, beside its loop of four edges.
  ASSERT_EQ(red_m_vl(fx.f[0], &v, &l), 1);
  const auto counts = red_kind_counts();
  Vertex *nv = nullptr;
  ASSERT_EQ(red_tear_vertex(v, nullptr, 0, &nv), 1);
  check("tear vertex loop");
  // The face use's entry in its ring of loops must now be the copy's loop. It is read through
  // luvu_ptr because that loop holds a vertex instead of edges.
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
  // A value the call would not give, to show that tearing a wire edge leaves rkill unwritten.
  int rkill = 7;
  ASSERT_EQ(red_tear_edge(fx.e[0], nullptr, nullptr, nullptr, nullptr, 0, &ne, &rkill), 1);
  check("tear wire");
  EXPECT_EQ(rkill, 7);
  Vertex *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
  red_g_ve(fx.e[0], &a, &b);
  red_g_ve(ne, &c, &d);
  // Compared as sets, since the copy may list its ends in either order.
  EXPECT_EQ(std::set<Vertex *>({a, b}), std::set<Vertex *>({c, d}));
}

TEST_F(RedTearGlue, TearingAnEdgeOfATornFaceJoinsTheRegions)
{
  RedCrackPair cp = red_build_torn_face(GEO_MODEL, check);
  // The region the face tear opened between f and its copy. Tearing one boundary edge joins it to
  // the outside, so one of the two has to go.
  Region *between = cp.fx.regions.back();
  Edge *ne = nullptr;
  int rkill = 0;
  ASSERT_EQ(
      red_tear_edge(cp.main_e[0], cp.other_f, between, cp.fx.outside, nullptr, 0, &ne, &rkill), 1);
  check("tear edge");
  EXPECT_EQ(rkill, 1) << "r1 went: r2 is the free region";
  EXPECT_EQ(red_kind_counts()[REGION], 1);
  // The two faces that met at this edge are parted, so the edge and its copy keep one face each.
  int n = 0;
  red_g_nfe(ne, &n);
  EXPECT_EQ(n, 1);
  red_g_nfe(cp.main_e[0], &n);
  EXPECT_EQ(n, 1);
}

// One call that must return 0. prep shapes the model before the reference text is taken, so what
// it adds is part of the state the call has to leave alone.
struct Refusal {
  const char *name;
  std::function<void(RedCrackPair &)> prep;
  std::function<int(RedCrackPair &)> call;
};

void
nothing(RedCrackPair &)
{}

void
hole_in_copy(RedCrackPair &cp)
{
  // A vertex loop gives the copy a second loop, and both the face tear and the face glue take a
  // face with one loop.
  Vertex *v = nullptr;
  Loop *l = nullptr;
  red_m_vl(cp.other_f, &v, &l);
}

TEST_F(RedTearGlue, RefusalsLeaveTheTopologyUntouched)
{
  const Refusal cases[] = {
      {"tear_vertex, one use", nothing,
       [](RedCrackPair &cp) {
         // The last vertex in the list is the wire's far end, added by the loop below. Giving away
         // its single use would leave the old vertex with none.
         Vertexuse *vu = cp.fx.v.back()->vvu_ptr;
         return red_tear_vertex(cp.fx.v.back(), &vu, 1, nullptr);
       }},
      {"tear_vertex, every use listed", nothing,
       [](RedCrackPair &cp) {
         // Collects the vertex's whole ring of uses, so nothing would remain for the old vertex.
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
         // The same call succeeds in the test above. Here the wire edge gives the region between
         // the faces a second shell, and a region with two shells cannot be merged away.
         return red_tear_edge(cp.main_e[0], cp.other_f, cp.fx.regions.back(), cp.fx.outside,
                              nullptr, 0, nullptr, nullptr);
       }},
      {"tear_face, two loops", hole_in_copy,
       [](RedCrackPair &cp) {
         return red_tear_face(cp.other_f, nullptr, nullptr, nullptr, nullptr);
       }},
      {"glue_vertex, no common region", nothing,
       [](RedCrackPair &cp) {
         // The new vertex lies in the outside region and the wire's end between the faces. This
         // case adds to the model itself, so it compares against its own text and then kills the
         // vertex, which lets the caller's comparison hold too.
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
         // Two different sides of a square have at most one vertex in common.
         return red_glue_edge(cp.main_e[0], cp.main_e[1], cp.main_f, cp.other_f, nullptr, nullptr);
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
    // Appended last so that the cases can reach it as cp.fx.v.back().
    cp.fx.v.push_back(w);
    c.prep(cp);
    const std::string before = red_topology_text();
    EXPECT_EQ(c.call(cp), 0);
    EXPECT_EQ(red_text_diff(before, red_topology_text()), "");
    check(c.name);
  }
}

// ---- Tearing a chain of edges ----

// A lamina of 3 x 3 unit squares in the free region, every face use on the +z side SAME.
// Vertex (i, j) is v[4j + i]; edge h(i, j) from (i, j) to (i + 1, j) is e[3j + i], edge
// v(i, j) from (i, j) to (i, j + 1) is e[12 + 4j + i].
struct Grid {
  RedFixture fx;
  Vertex *at(int i, int j) const
  {
    return fx.v[static_cast<size_t>(4 * j + i)];
  }
  // i runs from 0 to 2 and j from 0 to 3: h(1, 2) is e[7], from v[9] to v[10].
  Edge *h(int i, int j) const
  {
    return fx.e[static_cast<size_t>(3 * j + i)];
  }
  // The edges along y come after the 12 along x, which are 4 rows of 3. Here i runs from 0 to 3
  // and j from 0 to 2: v(2, 1) is e[12 + 4 + 2] = e[18].
  Edge *v(int i, int j) const
  {
    return fx.e[static_cast<size_t>(12 + 4 * j + i)];
  }
};

Grid
grid()
{
  Grid g;
  g.fx = red_build_model(GEO_MODEL);
  std::vector<float> xyz;
  for (int j = 0; j < 4; j++)
    for (int i = 0; i < 4; i++)
      xyz.insert(xyz.end(), {float(i), float(j), 0.0f});
  red_build_vertices(g.fx, xyz, RedEdit::check);
  std::vector<std::pair<int, int>> pairs;
  // The pairs must be pushed in this order, rows first and then columns, because Grid finds edges
  // by their position in the list.
  for (int j = 0; j < 4; j++)
    for (int i = 0; i < 3; i++)
      pairs.push_back({4 * j + i, 4 * j + i + 1});
  for (int j = 0; j < 3; j++)
    for (int i = 0; i < 4; i++)
      pairs.push_back({4 * j + i, 4 * (j + 1) + i});
  red_build_edges(g.fx, pairs, RedEdit::check);
  for (int j = 0; j < 3; j++)
    for (int i = 0; i < 3; i++) {
      // Counter-clockwise seen from +z; at an edge that has a face already the new face goes
      // beside that face's SAME side, so the whole lamina is oriented alike.
      Edge *el[4] = {g.h(i, j), g.v(i + 1, j), g.h(i, j + 1), g.v(i, j)};
      Face *fl[4] = {};
      Orient fo[4] = {UNSPECIFIED, UNSPECIFIED, UNSPECIFIED, UNSPECIFIED};
      Orient eo[4] = {UNSPECIFIED, UNSPECIFIED, UNSPECIFIED, UNSPECIFIED};
      for (int k = 0; k < 4; k++) {
        // fl[k] stays null on an edge without a face. For square (1, 0) just the left edge, shared
        // with square (0, 0), has one, so fo[3] becomes SAME and the rest stay UNSPECIFIED.
        red_g_fefirst(el[k], nullptr, &fl[k]);
        if (fl[k])
          fo[k] = SAME;
      }
      Face *f = nullptr;
      Loop *l = nullptr;
      Region *r = nullptr;
      Shell *s = nullptr;
      // EXPECT and not ASSERT, since ASSERT can be used only in functions that return void.
      EXPECT_EQ(red_m_f(4, el, fl, fo, eo, SAME, &f, &l, &r, &s), 1);
      g.fx.f.push_back(f);
      RedEdit::check("grid face");
    }
  return g;
}

int
uses_in(Loopuse *lu)
{
  int n = 0;
  red_g_neulu(lu, &n);
  return n;
}

int
vertex_uses(Vertex *v)
{
  int n = 0;
  red_g_nvuv(v, &n);
  return n;
}

// Tears the chain and checks what every chain tear gives: one new edge per edge, one new
// vertex per inner vertex, one face whose loop runs 2k uses on each side, the chain and its
// copies still two-face edges, and the inner vertices' uses shared between them and their
// copies with the new face's two corners added.
void
expect_chain_tear(std::vector<Edge *> chain, Vertex *vb, Vertex *ve, Orient o, Shell *s_first)
{
  // Uses of each inner vertex before the tear, needed for the sum at the end. The inner vertex
  // between two edges is the end of the later one that the earlier one has too.
  std::vector<int> inner_before;
  for (size_t i = 1; i < chain.size(); i++) {
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(chain[i], &a, &b);
    Vertex *c = nullptr, *d = nullptr;
    red_g_ve(chain[i - 1], &c, &d);
    inner_before.push_back(vertex_uses(a == c || a == d ? a : b));
  }
  const int k = static_cast<int>(chain.size());
  const auto before = red_kind_counts();
  // k entries although a chain has k - 1 inner vertices, so the arrays are not empty for a chain
  // of one edge.
  std::vector<Edge *> ne(chain.size(), nullptr);
  std::vector<Vertex *> inner(chain.size(), nullptr), copies(chain.size(), nullptr);
  Face *nf = nullptr;
  Loop *nl = nullptr;
  ASSERT_EQ(red_temfl(k, chain.data(), vb, ve, ne.data(), inner.data(), copies.data(), o, &nf, &nl),
            1);
  RedEdit::check("temfl");
  auto after = red_kind_counts();
  EXPECT_EQ(after[EDGE] - before[EDGE], k);
  EXPECT_EQ(after[VERTEX] - before[VERTEX], k - 1);
  EXPECT_EQ(after[FACE] - before[FACE], 1);
  EXPECT_EQ(after[LOOP] - before[LOOP], 1);
  // The new face is bounded by 2k edges and has two sides, which makes 4k uses. A chain of 3 adds
  // 3 edges, 2 vertices, 1 face and 12 uses of each kind.
  EXPECT_EQ(after[EDGEUSE] - before[EDGEUSE], 4 * k);
  EXPECT_EQ(after[VERTEXUSE] - before[VERTEXUSE], 4 * k);
  ASSERT_NE(nf, nullptr);
  Faceuse *fu = nf->ffu_ptr;
  EXPECT_EQ(nl->llu_ptr, fu->fulu_ptr);
  EXPECT_EQ(fu->orientation, o);
  // The caller names the shell that the new face's first side must lie in.
  EXPECT_EQ(fu->fus_ptr, s_first);
  EXPECT_EQ(uses_in(fu->fulu_ptr), 2 * k);
  EXPECT_EQ(uses_in(fu->fufu_mate_ptr->fulu_ptr), 2 * k);
  int n = 0;
  red_g_nef(nf, &n);
  EXPECT_EQ(n, 2 * k) << "the chain and its copies bound the new face";
  for (int i = 0; i < k; i++) {
    const size_t at = static_cast<size_t>(i);
    EXPECT_NE(ne[at], chain[at]);
    for (Edge *e : {chain[at], ne[at]}) {
      red_g_nfe(e, &n);
      EXPECT_EQ(n, 2);
    }
    Vertex *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
    red_g_ve(chain[at], &a, &b);
    red_g_ve(ne[at], &c, &d);
    // The copy has the same ends where the chain ends, the copied vertices inside.
    Vertex *start = i == 0 ? vb : copies[at - 1];
    // For k = 3 the copies run vb to copies[0], copies[0] to copies[1], and copies[1] to ve.
    Vertex *end = i == k - 1 ? ve : copies[at];
    EXPECT_EQ(std::set<Vertex *>({c, d}), std::set<Vertex *>({start, end}));
  }
  for (int i = 0; i + 1 < k; i++) {
    const size_t at = static_cast<size_t>(i);
    EXPECT_NE(copies[at], inner[at]);
    EXPECT_GT(vertex_uses(copies[at]), 0);
    EXPECT_GT(vertex_uses(inner[at]), 0);
    // The new face has a corner at the vertex and one at its copy, each with a use on both sides:
    // 2 x 2 = 4. The chain's two ends gain 2 each, so k = 3 gives 2 x 4 + 2 x 2 = 12, the total
    // checked above.
    EXPECT_EQ(vertex_uses(inner[at]) + vertex_uses(copies[at]), inner_before[at] + 4);
  }
}

class RedTemfl : public RedEdit {};

TEST_F(RedTemfl, ChainsOfOneTwoAndThreeEdgesAcrossALamina)
{
  for (int k = 1; k <= 3; k++) {
    SCOPED_TRACE(k);
    reset();
    Grid g = grid();
    // The lamina has the free region on both sides, so its one shell is where either side of the
    // new face must go.
    Shell *s = g.fx.outside->rs_ptr;
    // Up the column x = 1 from the bottom border: (1,0) (1,1) (1,2) (1,3); for one edge the
    // chain is the edge between the two inner vertices.
    std::vector<Edge *> chain;
    Vertex *vb = nullptr, *ve = nullptr;
    if (k == 1) {
      chain = {g.v(1, 1)};
      vb = g.at(1, 1);
      ve = g.at(1, 2);
    } else {
      // For two edges the chain ends inside the lamina at (1, 2). For three it runs from border to
      // border. The inner vertices (1, 1) and (1, 2) are off the border in both cases, as the tear
      // requires.
      for (int j = 0; j < k; j++)
        chain.push_back(g.v(1, j));
      vb = g.at(1, 0);
      ve = g.at(1, k);
    }
    expect_chain_tear(chain, vb, ve, SAME, s);
  }
}

TEST_F(RedTemfl, TheNewFaceTakesTheOrientationAskedForOnThatSide)
{
  for (Orient o : {SAME, OPPOSITE}) {
    SCOPED_TRACE(o);
    reset();
    Grid g = grid();
    Edge *chain[2] = {g.v(1, 0), g.v(1, 1)};
    Face *nf = nullptr;
    Loop *nl = nullptr;
    ASSERT_EQ(red_temfl(2, chain, g.at(1, 0), g.at(1, 2), nullptr, nullptr, nullptr, o, &nf, &nl),
              1);
    check("temfl");
    // Around the torn edge, the new face's first side lies next to the faces' side of the
    // same orientation.
    Edgeuse *k1 = nf->ffu_ptr->fulu_ptr->dwn.lueu_ptr;
    // Steps from the new face's first side across the edge to the neighbouring face use.
    EXPECT_EQ(red_eu_fu(k1->eueu_radial_ptr)->orientation, o);
    EXPECT_EQ(nf->ffu_ptr->fufu_mate_ptr->orientation, o == SAME ? OPPOSITE : SAME);
  }
}

TEST_F(RedTemfl, AChainOnTheCubeSeparatesTheInsideFromTheOutside)
{
  for (int k = 1; k <= 3; k++) {
    SCOPED_TRACE(k);
    reset();
    RedFixture fx = red_build_cube(GEO_MODEL, check);
    // Along the bottom: v0 -> v1 -> v2 -> v3 over e0, e1, e2.
    std::vector<Edge *> chain(fx.e.begin(), fx.e.begin() + k);
    // No side is asked for here, so the new face must go to the side of the first edge's entry
    // use, and its first use keeps UNSPECIFIED as its orientation.
    Shell *s_entry = red_eu_fu(fx.e[0]->eeu_ptr)->fus_ptr;
    expect_chain_tear(chain, fx.v[0], fx.v[static_cast<size_t>(k)], UNSPECIFIED, s_entry);
    EXPECT_EQ(red_kind_counts()[REGION], 2) << "the new face separates nothing";
  }
}

TEST_F(RedTemfl, TheNewFaceCanBeOpenedIntoACrack)
{
  Grid g = grid();
  // The whole column, border to border. The chain tear makes a face along it, and tearing that
  // face then opens a region between two faces.
  Edge *chain[3] = {g.v(1, 0), g.v(1, 1), g.v(1, 2)};
  Face *nf = nullptr;
  Loop *nl = nullptr;
  ASSERT_EQ(red_temfl(3, chain, g.at(1, 0), g.at(1, 3), nullptr, nullptr, nullptr, SAME, &nf, &nl),
            1);
  check("temfl");
  Face *copy = nullptr;
  Loop *l = nullptr;
  Shell *s = nullptr;
  Region *r = nullptr;
  ASSERT_EQ(red_tear_face(nf, &copy, &l, &s, &r), 1);
  check("tear the new face");
  int n = 0;
  red_g_nfus(s, &n);
  EXPECT_EQ(n, 2);
}

TEST_F(RedTemfl, RefusalsLeaveTheTopologyUntouched)
{
  struct Case {
    const char *name;
    std::function<int(Grid &)> call;
  };
  const Case cases[] = {
      {"first edge on the border (one face)",
       [](Grid &g) {
         Edge *c[1] = {g.h(0, 0)};
         return red_temfl(1, c, g.at(0, 0), g.at(1, 0), nullptr, nullptr, nullptr, SAME, nullptr,
                          nullptr);
       }},
      {"inner vertex on the border",
       [](Grid &g) {
         // The edges meet at (1, 3) on the top border, and the second one runs along that border.
         Edge *c[2] = {g.v(1, 2), g.h(1, 3)};
         return red_temfl(2, c, g.at(1, 2), g.at(2, 3), nullptr, nullptr, nullptr, SAME, nullptr,
                          nullptr);
       }},
      {"begin vertex not an end",
       [](Grid &g) {
         // The edge runs from (1, 1) to (1, 2), so (2, 2) is not on it.
         Edge *c[1] = {g.v(1, 1)};
         return red_temfl(1, c, g.at(2, 2), g.at(1, 2), nullptr, nullptr, nullptr, SAME, nullptr,
                          nullptr);
       }},
      {"end vertex is where the chain started",
       [](Grid &g) {
         // A chain that begins at (1, 1) arrives at (1, 2), not back at its start.
         Edge *c[1] = {g.v(1, 1)};
         return red_temfl(1, c, g.at(1, 1), g.at(1, 1), nullptr, nullptr, nullptr, SAME, nullptr,
                          nullptr);
       }},
      {"chain with a gap",
       [](Grid &g) {
         // The first edge ends at (1, 1) and the second begins at (1, 2).
         Edge *c[2] = {g.v(1, 0), g.h(1, 2)};
         return red_temfl(2, c, g.at(1, 0), g.at(2, 2), nullptr, nullptr, nullptr, SAME, nullptr,
                          nullptr);
       }},
      {"chain that comes back along its own edge",
       [](Grid &g) {
         // Going up to (1, 2) and back does end at (1, 1), so the end vertices fit and the
         // repeated edge is what has to be refused.
         Edge *c[3] = {g.v(1, 0), g.v(1, 1), g.v(1, 1)};
         return red_temfl(3, c, g.at(1, 0), g.at(1, 1), nullptr, nullptr, nullptr, SAME, nullptr,
                          nullptr);
       }},
      {"closed chain around a square",
       [](Grid &g) {
         // (1, 1) to (2, 1), (2, 2), (1, 2) and back: the edges connect, but begin and end are the
         // same vertex.
         Edge *c[4] = {g.h(1, 1), g.v(2, 1), g.h(1, 2), g.v(1, 1)};
         return red_temfl(4, c, g.at(1, 1), g.at(1, 1), nullptr, nullptr, nullptr, SAME, nullptr,
                          nullptr);
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    // A new grid for each case, so a call that did change something could not affect the cases
    // after it.
    Grid g = grid();
    const std::string before = red_topology_text();
    EXPECT_EQ(c.call(g), 0);
    EXPECT_EQ(red_text_diff(before, red_topology_text()), "");
    check(c.name);
  }
}

} // namespace
