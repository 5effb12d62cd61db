// Make operators inside a face and the edge split: the shapes they leave, their inverses, and
// the refusals (a wrong wing edge included), which leave the topology section untouched.

#include "Red/red_euler_face.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Red/red_adj.h"
#include "Red/red_euler.h"
#include "Red/red_kill.h"
#include "Red/test/red_build.h"
#include "Red/test/red_crack_fixture.h"
#include "Red/test/red_edit_util.h"

#include <functional>

namespace {

class RedEulerFace : public RedEdit {};

// Counts edge uses rather than edges, and only in the face's first loop. A spike is walked out and
// back, so it counts twice: a square with one spike gives 4 + 2 = 6.
int
loop_size(Face *f)
{
  Loop *l = nullptr;
  red_g_lf(f, FIRST, &l);
  int n = 0;
  red_g_neul(l, &n);
  return n;
}

int
loops(Face *f)
{
  int n = 0;
  red_g_nlf(f, &n);
  return n;
}

TEST_F(RedEulerFace, ADiagonalSplitsTheSquareIntoTwoTriangles)
{
  RedFixture fx = red_build_square(GEO_MODEL, check);
  const std::string before = red_topology_text();
  Edge *ne = nullptr;
  Face *nf = nullptr;
  Loop *nl = nullptr;
  // Each end is given as a vertex, a wing edge at that vertex and a direction, which together pick
  // the place in the loop where the new edge attaches. The four old uses plus one use of the
  // diagonal in each part give two loops of 3.
  ASSERT_EQ(red_mm_e(fx.v[0], fx.e[0], CW, fx.v[2], fx.e[2], CW, fx.f[0], SAME, &ne, &nf, &nl), 1);
  check("diagonal");
  ASSERT_NE(nf, nullptr);
  EXPECT_EQ(loop_size(fx.f[0]), 3);
  EXPECT_EQ(loop_size(nf), 3);
  int n = 0;
  red_g_neue(ne, &n);
  // Two faces meet at the diagonal and each has two sides, which makes four uses.
  EXPECT_EQ(n, 4);
  // a and b lie on one face side.
  EXPECT_EQ(ne->eeu_ptr->eueu_radial_ptr->eueu_radial_ptr, ne->eeu_ptr);
  // The comparison goes one link above the face use, so the radial partners may lie in different
  // face uses, as they do across a diagonal.
  EXPECT_EQ(ne->eeu_ptr->up.eulu_ptr->lufu_ptr->fus_ptr,
            ne->eeu_ptr->eueu_radial_ptr->up.eulu_ptr->lufu_ptr->fus_ptr);
  // The faces merge again. fx.f[0] is read below, so it has to be the survivor; nf must not be
  // used after this call.
  ASSERT_EQ(red_k_e(ne, nullptr, fx.f[0], nullptr, nullptr), 1);
  check("kill diagonal");
  EXPECT_EQ(red_kind_counts()[FACE], 1);
  EXPECT_EQ(loop_size(fx.f[0]), 4);
  (void)before;
}

TEST_F(RedEulerFace, ADanglingEdgeAndTheKillOfItsTipInvert)
{
  RedFixture fx = red_build_square(GEO_MODEL, check);
  const std::string before = red_topology_text();
  const auto counts = red_kind_counts();
  Edge *ne = nullptr;
  Vertex *nv = nullptr;
  Vertexuse *entry = fx.v[1]->vvu_ptr;
  ASSERT_EQ(red_mm_ev(fx.v[1], fx.e[1], CW, fx.f[0], SAME, &ne, &nv), 1);
  check("dangling edge");
  EXPECT_EQ(loop_size(fx.f[0]), 6);
  // Killing the tip has to take the spike and its uses along with the vertex, since the counts are
  // compared for every kind.
  ASSERT_EQ(red_k_v(nv, nullptr), 1);
  check("kill tip");
  EXPECT_EQ(red_kind_counts(), counts);
  // Linking the base's new uses moved its entry to the start of a run; the kill does not put
  // it back. Apart from that entry the section is as it was.
  fx.v[1]->vvu_ptr = entry;
  EXPECT_EQ(red_text_diff(before, red_topology_text()), "");
}

TEST_F(RedEulerFace, TheSecondEdgeOnTheSameWingLiesBetweenTheFirstAndTheWing)
{
  RedFixture fx = red_build_square(GEO_MODEL, check);
  Edge *e1 = nullptr, *e2 = nullptr;
  Vertex *v1 = nullptr, *v2 = nullptr;
  ASSERT_EQ(red_mm_ev(fx.v[0], fx.e[0], CW, fx.f[0], SAME, &e1, &v1), 1);
  // Same vertex, wing and direction as the call before, so only the order of the calls decides
  // which spike ends up next to the wing.
  ASSERT_EQ(red_mm_ev(fx.v[0], fx.e[0], CW, fx.f[0], SAME, &e2, &v2), 1);
  check("two spikes");
  Loopuse *lu = fx.f[0]->ffu_ptr->fulu_ptr;
  Edgeuse *t = red_wing_eu(fx.v[0], fx.e[0], CW, lu);
  ASSERT_NE(t, nullptr);
  // A spike fills two neighbouring uses of the loop. Stepping counterclockwise from the wing
  // therefore meets e2 twice, once for each way along it, and e1 only at the third step.
  EXPECT_EQ(t->bck.lueu_ccw->eue_ptr, e2) << "the second spike returns right before the wing";
  EXPECT_EQ(t->bck.lueu_ccw->bck.lueu_ccw->eue_ptr, e2);
  EXPECT_EQ(t->bck.lueu_ccw->bck.lueu_ccw->bck.lueu_ccw->eue_ptr, e1);
}

TEST_F(RedEulerFace, AnEdgeFromAVertexLoopMakesAnEdgeLoop)
{
  RedFixture fx = red_build_square(GEO_MODEL, check);
  Vertex *v = nullptr;
  Loop *l = nullptr;
  ASSERT_EQ(red_m_vl(fx.f[0], &v, &l), 1);
  Edge *ne = nullptr;
  Vertex *nv = nullptr;
  // A lone vertex in its own loop has no edge to serve as wing, hence nullptr with UNSP. The same
  // arguments are refused for a vertex that already has edges on the face.
  ASSERT_EQ(red_mm_ev(v, nullptr, UNSP, fx.f[0], SAME, &ne, &nv), 1);
  check("edge from vertex loop");
  EXPECT_EQ(loops(fx.f[0]), 2);
  int n = 0;
  // l is still valid here: the edge grows inside the vertex's own loop, which now holds one use
  // out and one back, so the face keeps two loops.
  red_g_neul(l, &n);
  EXPECT_EQ(n, 2);
  red_g_nvuv(nv, &n);
  EXPECT_EQ(n, 2);
}

TEST_F(RedEulerFace, JoiningAVertexLoopRemovesItsLoopAndTheKillSplitsItBack)
{
  RedFixture fx = red_build_square(GEO_MODEL, check);
  Vertex *v = nullptr;
  Loop *l = nullptr;
  ASSERT_EQ(red_m_vl(fx.f[0], &v, &l), 1);
  // Taken after the vertex loop is made and before the join, so it is the state the later kill
  // must bring back.
  const auto counts = red_kind_counts();
  Edge *ne = nullptr;
  // Non-null markers that are never dereferenced. They show that the operator itself writes
  // nullptr when no face or loop is made, instead of leaving the outputs alone.
  Face *nf = reinterpret_cast<Face *>(1);
  Loop *nl = reinterpret_cast<Loop *>(1);
  ASSERT_EQ(red_mm_e(fx.v[0], fx.e[0], CW, v, nullptr, UNSP, fx.f[0], SAME, &ne, &nf, &nl), 1);
  check("join vertex loop");
  EXPECT_EQ(nf, nullptr);
  EXPECT_EQ(nl, nullptr);
  EXPECT_EQ(loops(fx.f[0]), 1);
  EXPECT_EQ(red_kind_counts()[LOOP], counts[LOOP] - 1);
  Loop *split = nullptr;
  // No faces merge here, so only the loop output is asked for: it receives the loop that splits
  // off when the bridge goes.
  ASSERT_EQ(red_k_e(ne, nullptr, nullptr, &split, nullptr), 1);
  check("kill bridge");
  EXPECT_NE(split, nullptr);
  EXPECT_EQ(red_kind_counts(), counts);
}

TEST_F(RedEulerFace, AChainOfOneIsTheEdgeItself)
{
  std::string direct, chain;
  for (int pass = 0; pass < 2; pass++) {
    // Both passes must start from the same fresh state, because the section records the ids issued
    // so far and a second model built on top of the first would differ in them.
    reset();
    RedFixture fx = red_build_square(GEO_MODEL, check);
    Edge *ne[1] = {};
    Face *nf = nullptr;
    Loop *nl = nullptr;
    // A chain of one edge has no inner vertex, so the chain call can take nullptr for its vertex
    // array.
    if (pass == 0)
      ASSERT_EQ(
          red_mm_e(fx.v[0], fx.e[0], CW, fx.v[2], fx.e[2], CW, fx.f[0], SAME, &ne[0], &nf, &nl), 1);
    else
      ASSERT_EQ(red_mm_me(fx.v[0], fx.e[0], CW, fx.v[2], fx.e[2], CW, fx.f[0], SAME, 1, ne, nullptr,
                          &nf, &nl),
                1);
    (pass == 0 ? direct : chain) = red_topology_text();
  }
  EXPECT_EQ(direct, chain);
}

TEST_F(RedEulerFace, AChainOfThreeEdgesSplitsTheFace)
{
  RedFixture fx = red_build_square(GEO_MODEL, check);
  // The caller supplies the arrays: a chain of n edges has n - 1 inner vertices, here 3 and 2.
  Edge *ne[3] = {};
  Vertex *nv[2] = {};
  Face *nf = nullptr;
  Loop *nl = nullptr;
  ASSERT_EQ(
      red_mm_me(fx.v[0], fx.e[0], CW, fx.v[2], fx.e[2], CW, fx.f[0], SAME, 3, ne, nv, &nf, &nl), 1);
  check("chain");
  ASSERT_NE(nf, nullptr);
  // Each of the three new edges borders both faces, adding 3 × 2 = 6 uses to the square's 4. The
  // sum holds whichever face gets which side.
  EXPECT_EQ(loop_size(fx.f[0]) + loop_size(nf), 4 + 6);
  const auto n = red_kind_counts();
  EXPECT_EQ(n[VERTEX], 6);
  EXPECT_EQ(n[EDGE], 7);
}

TEST_F(RedEulerFace, SplittingAWireEdgePutsTheNewEdgeAtItsTail)
{
  RedFixture fx = red_build_model(GEO_MODEL);
  red_build_vertices(fx, {0, 0, 0, 1, 0, 0}, check);
  red_build_edges(fx, {{0, 1}}, check);
  const std::string before = red_topology_text();
  Edge *ne = nullptr;
  Vertex *nv = nullptr;
  // Read before the split, which may relink the uses of the edge; afterwards the same path could
  // lead to another vertex.
  Vertex *tail = fx.e[0]->eeu_ptr->euvu_ptr->vuv_ptr;
  ASSERT_EQ(red_esplit(fx.e[0], nullptr, &ne, &nv), 1);
  check("split wire");
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(ne, &a, &b);
  // The test does not rely on the order in which red_g_ve reports the two ends, so either is
  // accepted.
  EXPECT_TRUE((a == tail && b == nv) || (a == nv && b == tail));
  red_g_ve(fx.e[0], &a, &b);
  EXPECT_TRUE(a == nv || b == nv);
  // A wire edge belongs to no loop, so its use hangs directly from the shell and up is read as
  // eus_ptr. For an edge of a face it is read as eulu_ptr.
  Shell *s = fx.e[0]->eeu_ptr->up.eus_ptr;
  EXPECT_EQ(s->dwn_seu_ptr->eue_ptr, ne) << "the new wire uses head the ring";
  EXPECT_EQ(s->dwn_seu_ptr->fwd.seu_next->eue_ptr, ne);
  Vertex *surv = nullptr;
  ASSERT_EQ(red_esqueeze(ne, tail, &surv), 1);
  check("squeeze back");
  EXPECT_EQ(red_kind_counts()[EDGE], 1);
  EXPECT_EQ(red_kind_counts()[VERTEX], 2);
  (void)before;
}

TEST_F(RedEulerFace, SplittingAnEdgeOfThreeFacesMakesSixUsesAtTheNewVertex)
{
  RedFixture fx = red_build_model(GEO_MODEL);
  red_build_vertices(fx, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, -1, 0}, check);
  // Edge 0 is the common side of three triangles whose third corners are vertices 2, 3 and 4.
  red_build_edges(fx, {{0, 1}, {1, 2}, {2, 0}, {1, 3}, {3, 0}, {1, 4}, {4, 0}}, check);
  red_build_face(fx, {0, 1, 2}, check);
  red_build_face(fx, {0, 3, 4}, check);
  red_build_face(fx, {0, 5, 6}, check);
  const auto counts = red_kind_counts();
  Edge *ne = nullptr;
  Vertex *nv = nullptr;
  ASSERT_EQ(red_esplit(fx.e[0], nullptr, &ne, &nv), 1);
  check("split fan edge");
  const auto n = red_kind_counts();
  // Three faces with two sides each need six uses of the new edge, and each of those brings one
  // vertex use.
  EXPECT_EQ(n[EDGEUSE] - counts[EDGEUSE], 6);
  EXPECT_EQ(n[VERTEXUSE] - counts[VERTEXUSE], 6);
  int k = 0;
  red_g_nvuv(nv, &k);
  EXPECT_EQ(k, 6);
  red_g_nfe(ne, &k);
  EXPECT_EQ(k, 3);
  Vertex *surv = nullptr;
  ASSERT_EQ(red_esqueeze(ne, nullptr, &surv), 1);
  check("squeeze fan edge");
  EXPECT_EQ(red_kind_counts(), counts);
}

TEST_F(RedEulerFace, SplittingACubeEdgeKeepsBothFaces)
{
  RedFixture fx = red_build_cube(GEO_MODEL, check);
  Edge *ne = nullptr;
  Vertex *nv = nullptr;
  // With a vertex given, the split is made towards that end, so it has to be an end of the edge.
  ASSERT_EQ(red_esplit(fx.e[5], fx.v[5], &ne, &nv), 1);
  check("split cube edge");
  int k = 0;
  red_g_nfe(ne, &k);
  EXPECT_EQ(k, 2);
  red_g_nef(fx.f[5], &k);
  // The face had four edges, and the split side now counts as two.
  EXPECT_EQ(k, 5);
}

// One call that must return 0. The fixture is passed in when the call runs because each case
// rebuilds the model; a pointer stored while the table is built would not survive the reset.
struct Refusal {
  const char *name;
  std::function<int(RedFixture &)> call;
};

TEST_F(RedEulerFace, RefusalsLeaveTheTopologyUntouched)
{
  const Refusal cases[] = {
      {"mm_ev vertex not on the face",
       [](RedFixture &fx) {
         // Vertex 4 is an end of the separate wire, so it exists but is not on the face.
         return red_mm_ev(fx.v[4], fx.e[0], CW, fx.f[0], UNSPECIFIED, nullptr, nullptr);
       }},
      {"mm_ev wing edge not on the face",
       [](RedFixture &fx) {
         return red_mm_ev(fx.v[0], fx.e[4], CW, fx.f[0], UNSPECIFIED, nullptr, nullptr);
       }},
      {"mm_ev wing edge not at the vertex",
       [](RedFixture &fx) {
         // Edge 1 does lie on the face, unlike edge 4 in the case above, but it does not end at
         // vertex 0.
         return red_mm_ev(fx.v[0], fx.e[1], CW, fx.f[0], UNSPECIFIED, nullptr, nullptr);
       }},
      {"mm_ev no wing at all",
       [](RedFixture &fx) {
         return red_mm_ev(fx.v[0], nullptr, UNSP, fx.f[0], UNSPECIFIED, nullptr, nullptr);
       }},
      {"mm_e vertex not on the face",
       [](RedFixture &fx) {
         return red_mm_e(fx.v[0], fx.e[0], CW, fx.v[4], nullptr, UNSP, fx.f[0], UNSPECIFIED,
                         nullptr, nullptr, nullptr);
       }},
      {"mm_e wing edge not on the face",
       [](RedFixture &fx) {
         return red_mm_e(fx.v[0], fx.e[0], CW, fx.v[2], fx.e[4], CW, fx.f[0], UNSPECIFIED, nullptr,
                         nullptr, nullptr);
       }},
      {"mm_e second wing not at its vertex",
       [](RedFixture &fx) {
         // The first end is valid, so the refusal has to come from checking the second one, before
         // anything is linked.
         return red_mm_e(fx.v[0], fx.e[0], CW, fx.v[2], fx.e[0], CW, fx.f[0], UNSPECIFIED, nullptr,
                         nullptr, nullptr);
       }},
      {"mm_me wing at the far end not at its vertex",
       [](RedFixture &fx) {
         Edge *ne[3] = {};
         Vertex *nv[2] = {};
         return red_mm_me(fx.v[0], fx.e[0], CW, fx.v[2], fx.e[0], CW, fx.f[0], UNSPECIFIED, 3, ne,
                          nv, nullptr, nullptr);
       }},
      {"esplit vertex not an end",
       [](RedFixture &fx) { return red_esplit(fx.e[0], fx.v[2], nullptr, nullptr); }},
  };
  for (const Refusal &c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    // The square, with a wire edge standing apart (vertices 4, 5; edge 4).
    RedFixture fx = red_build_square(GEO_MODEL, check);
    red_build_vertices(fx, {5, 5, 5, 6, 5, 5}, check);
    red_build_edges(fx, {{4, 5}}, check);
    const std::string before = red_topology_text();
    EXPECT_EQ(c.call(fx), 0);
    // Comparing the text also catches relinked pointers, which would leave the descriptor counts
    // unchanged.
    EXPECT_EQ(red_text_diff(before, red_topology_text()), "");
    check(c.name);
  }
}

} // namespace
