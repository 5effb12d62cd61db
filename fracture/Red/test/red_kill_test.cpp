// Kill face, edge and vertex, and the edge squeeze: each inverts the make step it undoes, keeps
// the kernel consistent, and every refusal leaves the topology section byte for byte as it was.

#include "Red/red_kill.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Red/red_adj.h"
#include "Red/red_euler.h"
#include "Red/red_euler_face.h"
#include "Red/test/red_build.h"
#include "Red/test/red_crack_fixture.h"
#include "Red/test/red_edit_util.h"

#include <functional>

namespace {

// Adds nothing to RedEdit; the separate type only gives these tests a suite name of their own,
// while check and reset come from the base.
class RedKill : public RedEdit {};

int
nfe(Edge *e)
{
  int n = 0;
  red_g_nfe(e, &n);
  return n;
}

// Counts the regions by walking the mr_next ring once round. The list is circular and has no null
// end, so the walk stops on coming back to mr_ptr. The model must hold at least one region,
// because the body runs before the test; the free region counts too, so one closed solid gives 2.
int
regions(Model *m)
{
  int n = 0;
  Region *r = m->mr_ptr;
  do {
    n++;
    r = r->mr_next;
  } while (r != m->mr_ptr);
  return n;
}

// A tetrahedron with three faces; the fourth is made and killed by the tests.
RedFixture
open_tetrahedron()
{
  // Faces are given as indices into the edge list. The edges run 0: 0-1, 1: 1-2, 2: 2-0, 3: 0-3,
  // 4: 1-3, 5: 2-3, so {0, 4, 3} is the triangle 0-1-3. The side left open is 1-2-3, on edges 1, 5
  // and 4.
  RedFixture fx = red_build_model(GEO_MODEL);
  red_build_vertices(fx, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, RedEdit::check);
  red_build_edges(fx, {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}}, RedEdit::check);
  red_build_face(fx, {0, 1, 2}, RedEdit::check);
  red_build_face(fx, {0, 4, 3}, RedEdit::check);
  red_build_face(fx, {2, 3, 5}, RedEdit::check);
  return fx;
}

TEST_F(RedKill, KillingTheClosingFaceUndoesItsMake)
{
  RedFixture fx = open_tetrahedron();
  const std::string before = red_topology_text();
  const auto counts = red_kind_counts();
  ASSERT_EQ(red_build_face(fx, {1, 5, 4}, check), 1);
  // The fixture lists the closed region only, while regions() also counts the free one, hence 1
  // here and 2 on the next line.
  ASSERT_EQ(fx.regions.size(), 1u);
  EXPECT_EQ(regions(fx.m), 2);
  ASSERT_EQ(red_k_f(fx.f.back(), UNSPECIFIED), 1);
  check("kill face");
  EXPECT_EQ(regions(fx.m), 1) << "the region the face closed goes with it";
  // The same descriptors are in use again; the rings the face's make rebuilt (the shell's face
  // uses, the vertices' use entries) keep their new order, so the section is not compared.
  EXPECT_EQ(red_kind_counts(), counts);
  (void)before;
}

TEST_F(RedKill, KillingEveryFaceEdgeAndVertexEmptiesTheCube)
{
  RedFixture fx = red_build_cube(GEO_MODEL, check);
  // The order matters: the edges must lose their faces before they can be killed as wires, and the
  // vertices must lose their edges before they can be killed as lone points. The check after each
  // kill pins a broken ring to the step that broke it.
  for (Face *f : fx.f) {
    ASSERT_EQ(red_k_f(f, UNSPECIFIED), 1);
    check("kill face");
  }
  EXPECT_EQ(regions(fx.m), 1);
  for (Edge *e : fx.e)
    EXPECT_EQ(nfe(e), 0) << "every edge is a wire edge now";
  for (Edge *e : fx.e) {
    ASSERT_EQ(red_k_e(e, nullptr, nullptr, nullptr, nullptr), 1);
    check("kill edge");
  }
  for (Vertex *v : fx.v) {
    ASSERT_EQ(red_k_v(v, nullptr), 1);
    check("kill vertex");
  }
  // Killing the last vertex takes its shell along, so what is left is what an empty model holds:
  // the model record and its free region.
  const auto n = red_kind_counts();
  EXPECT_EQ(n[MODEL], 1);
  EXPECT_EQ(n[REGION], 1);
  for (Desc_type k : {SHELL, FACE, LOOP, EDGE, VERTEX, FACEUSE, LOOPUSE, EDGEUSE, VERTEXUSE})
    EXPECT_EQ(n[k], 0) << "kind " << k;
}

TEST_F(RedKill, KillingAWallOfTheCubeKeepsTheRegionOfTheNamedSide)
{
  RedFixture fx = red_build_cube(GEO_MODEL, check);
  Region *inside = fx.regions[0];
  Face *f = fx.f[2];
  // Name the side that faces the free region: its region survives.
  f->ffu_ptr->orientation = f->ffu_ptr->fus_ptr->sr_ptr == fx.outside ? SAME : OPPOSITE;
  // The mate gets the other value so that exactly one of the two uses is SAME. Setting both would
  // otherwise depend on which side the build happened to orient, and SAME could name the inside.
  f->ffu_ptr->fufu_mate_ptr->orientation = f->ffu_ptr->orientation == SAME ? OPPOSITE : SAME;
  ASSERT_EQ(red_k_f(f, SAME), 1);
  check("kill wall");
  EXPECT_EQ(regions(fx.m), 1);
  EXPECT_EQ(fx.m->mr_ptr, fx.outside);
  (void)inside;
  // Each of the two shells held six uses, one per wall. The kill joins the shells and drops the
  // wall's own two uses: 12 - 2 = 10.
  int nfus = 0;
  red_g_nfus(fx.outside->rs_ptr, &nfus);
  EXPECT_EQ(nfus, 10) << "both sides of the five walls left, in the surviving shell";
}

TEST_F(RedKill, KillingTheSeamJoinsTwoFaces)
{
  RedFixture fx = red_build_cube(GEO_MODEL, check);
  // Naming fx.f[1] picks which of the two faces lives on, so the count below can be read from it.
  // Two squares that lose their common edge keep 4 + 4 - 2 = 6 edges.
  ASSERT_EQ(red_k_e(fx.e[0], nullptr, fx.f[1], nullptr, nullptr), 1);
  check("kill seam");
  EXPECT_EQ(red_kind_counts()[FACE], 5);
  int n = 0;
  red_g_nef(fx.f[1], &n);
  EXPECT_EQ(n, 6) << "the front and bottom walls are one face of six edges";
}

TEST_F(RedKill, KillingAWireEdgeSplitsItsShellAtTheGivenEnd)
{
  RedFixture fx = red_build_model(GEO_MODEL);
  red_build_vertices(fx, {0, 0, 0, 1, 0, 0}, check);
  const std::string before = red_topology_text();
  red_build_edges(fx, {{0, 1}}, check);
  Loop *l = nullptr;
  Shell *s = nullptr;
  // Passing fx.v[0] chooses which end's component is reported as the new shell. No face is
  // involved, so the loop result stays null.
  ASSERT_EQ(red_k_e(fx.e[0], fx.v[0], nullptr, &l, &s), 1);
  check("kill wire");
  EXPECT_EQ(l, nullptr);
  ASSERT_NE(s, nullptr);
  // downptr tells which member of dwn is in use, so the kind is compared before svu_ptr is read.
  EXPECT_EQ(s->downptr, VERTEXUSE);
  EXPECT_EQ(s->dwn.svu_ptr->vuv_ptr, fx.v[0]) << "the given end's component is the new shell";
  EXPECT_EQ(red_kind_counts()[SHELL], 2);
  (void)before;
}

TEST_F(RedKill, MakeEdgeVertexAndSqueezeInvert)
{
  RedFixture fx = red_build_model(GEO_MODEL);
  red_build_vertices(fx, {0, 0, 0}, check);
  const std::string before = red_topology_text();
  Edge *e = nullptr;
  Vertex *v = nullptr;
  // The make grows a new edge and vertex out of fx.v[0]. Squeezing that edge with fx.v[0] as the
  // one to keep removes both, and here the full topology text can be compared, not just the
  // counts.
  ASSERT_EQ(red_m_ev(fx.v[0], fx.outside, &e, &v), 1);
  Vertex *surv = nullptr;
  ASSERT_EQ(red_esqueeze(e, fx.v[0], &surv), 1);
  check("squeeze");
  EXPECT_EQ(surv, fx.v[0]);
  EXPECT_EQ(red_text_diff(before, red_topology_text()), "");
}

TEST_F(RedKill, SqueezingAWireEdgeMovesTheFarUsesToTheSurvivor)
{
  RedFixture fx = red_build_model(GEO_MODEL);
  red_build_vertices(fx, {0, 0, 0, 1, 0, 0, 2, 0, 0}, check);
  red_build_edges(fx, {{0, 1}, {1, 2}}, check);
  Vertex *surv = nullptr;
  // With no vertex named, the kernel picks the survivor. The test therefore works from surv and
  // never assumes which end was kept.
  ASSERT_EQ(red_esqueeze(fx.e[0], nullptr, &surv), 1);
  check("squeeze");
  int n = 0;
  // Only the edge 1-2 is left on the survivor, hence one use; three vertices less the squeezed one
  // make 2.
  red_g_nvuv(surv, &n);
  EXPECT_EQ(n, 1);
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(fx.e[1], &a, &b);
  EXPECT_TRUE(a == surv || b == surv) << "the second edge now starts at the survivor";
  EXPECT_EQ(red_kind_counts()[VERTEX], 2);
}

TEST_F(RedKill, SqueezingASpikeOntoItsTipKeepsTheTip)
{
  RedFixture fx = red_build_square(GEO_MODEL, check);
  Edge *ne = nullptr;
  Vertex *tip = nullptr;
  // The spike runs from corner 0 to a new tip inside the face. Keeping the tip is the harder
  // direction: the corner goes, and its two square edges must be moved over to the tip.
  ASSERT_EQ(red_mm_ev(fx.v[0], fx.e[0], CW, fx.f[0], SAME, &ne, &tip), 1);
  check("spike");
  Vertex *surv = nullptr;
  ASSERT_EQ(red_esqueeze(ne, tip, &surv), 1);
  check("squeeze spike");
  EXPECT_EQ(surv, tip);
  int n = 0;
  red_g_nev(tip, &n);
  EXPECT_EQ(n, 2) << "the tip took over the base corner";
  red_g_nvf(fx.f[0], &n);
  EXPECT_EQ(n, 4);
}

TEST_F(RedKill, KillingThePointOfASphereFaceRemovesItsRegion)
{
  RedFixture fx = red_build_model(GEO_MODEL);
  const std::string before = red_topology_text();
  const auto counts = red_kind_counts();
  Shell *s = nullptr;
  Vertex *v = nullptr;
  ASSERT_EQ(red_m_sv(fx.outside, &s, &v), 1);
  Region *nr = nullptr;
  Shell *ns = nullptr;
  Face *f = nullptr;
  Loop *l = nullptr;
  ASSERT_EQ(red_m_rsfl(v, fx.outside, &nr, &ns, &f, &l), 1);
  check("sphere");
  // Starts as the doomed face, so the null found afterwards must have been written by the call.
  Face *surv = f;
  ASSERT_EQ(red_k_v(v, &surv), 1);
  check("kill point");
  EXPECT_EQ(surv, nullptr);
  EXPECT_EQ(fx.m->mr_ptr, fx.outside) << "the region on the OUTSIDE side survives";
  EXPECT_EQ(red_kind_counts(), counts);
  EXPECT_EQ(red_text_diff(before, red_topology_text()), "");
}

TEST_F(RedKill, KillingAVertexLoopReportsItsFace)
{
  RedFixture fx = red_build_square(GEO_MODEL, check);
  const std::string before = red_topology_text();
  Vertex *v = nullptr;
  Loop *l = nullptr;
  ASSERT_EQ(red_m_vl(fx.f[0], &v, &l), 1);
  // Starts null, so finding the face afterwards shows that the call reported it.
  Face *surv = nullptr;
  ASSERT_EQ(red_k_v(v, &surv), 1);
  check("kill vertex loop");
  EXPECT_EQ(surv, fx.f[0]);
  EXPECT_EQ(red_text_diff(before, red_topology_text()), "");
}

TEST_F(RedKill, KillingACornerOfTheTetrahedronLeavesATriangle)
{
  RedFixture fx = red_build_tetrahedron(GEO_MODEL, check);
  // Corner 3 takes its three edges along: 4 - 1 = 3 vertices and 6 - 3 = 3 edges remain.
  ASSERT_EQ(red_k_v(fx.v[3], nullptr), 1);
  check("kill corner");
  const auto n = red_kind_counts();
  EXPECT_EQ(n[VERTEX], 3);
  EXPECT_EQ(n[EDGE], 3);
  // The three walls merge into one triangle over the base: two faces still enclose a region.
  EXPECT_EQ(n[FACE], 2);
  EXPECT_EQ(n[REGION], 2);
}

// ---- Refusals ----

struct Refusal {
  const char *name;
  std::function<RedFixture()> build;
  std::function<int(RedFixture &)> call;
};

// Three triangles on the edge 0-1.
RedFixture
fan3()
{
  // The triangles have their third corners at vertices 2, 3 and 4. Vertex 0 lies on all three as
  // well, so the same model serves both the edge and the vertex refusal.
  RedFixture fx = red_build_model(GEO_MODEL);
  red_build_vertices(fx, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, -1, 0}, RedEdit::check);
  red_build_edges(fx, {{0, 1}, {1, 2}, {2, 0}, {1, 3}, {3, 0}, {1, 4}, {4, 0}}, RedEdit::check);
  red_build_face(fx, {0, 1, 2}, RedEdit::check);
  red_build_face(fx, {0, 3, 4}, RedEdit::check);
  red_build_face(fx, {0, 5, 6}, RedEdit::check);
  return fx;
}

RedFixture
square()
{
  return red_build_square(GEO_MODEL, RedEdit::check);
}

RedFixture
square_with_hole()
{
  // The second loop is a single vertex, not a ring of edges. That vertex is appended after the
  // four corners.
  RedFixture fx = square();
  Vertex *v = nullptr;
  Loop *l = nullptr;
  red_m_vl(fx.f[0], &v, &l);
  fx.v.push_back(v);
  return fx;
}

RedFixture
square_with_spike()
{
  RedFixture fx = square();
  Edge *e = nullptr;
  Vertex *v = nullptr;
  // The spike sits at corner 2, away from corner 0, so the vertex case that uses this model is
  // refused for a dangling edge elsewhere on the face.
  red_mm_ev(fx.v[2], fx.e[2], CW, fx.f[0], SAME, &e, &v);
  fx.e.push_back(e);
  fx.v.push_back(v);
  return fx;
}

// A self-loop edge at one vertex with three one-edge faces on it.
RedFixture
self_loop_fan()
{
  // Both ends of the edge are vertex 0, so the index list {0} alone bounds a face.
  RedFixture fx = red_build_model(GEO_MODEL);
  red_build_vertices(fx, {0, 0, 0}, RedEdit::check);
  Edge *e = nullptr;
  red_m_e(fx.v[0], fx.v[0], fx.outside, &e);
  fx.e.push_back(e);
  for (int i = 0; i < 3; i++)
    EXPECT_EQ(red_build_face(fx, {0}, RedEdit::check), 1);
  return fx;
}

RedFixture
wire()
{
  RedFixture fx = red_build_model(GEO_MODEL);
  // Vertex 2 is left off the edge on purpose: it is a valid vertex of the model that is not an end
  // of edge 0.
  red_build_vertices(fx, {0, 0, 0, 1, 0, 0, 2, 0, 0}, RedEdit::check);
  red_build_edges(fx, {{0, 1}}, RedEdit::check);
  return fx;
}

TEST_F(RedKill, RefusalsLeaveTheTopologyUntouched)
{
  const Refusal cases[] = {
      {"k_f dangling edge", square_with_spike,
       [](RedFixture &fx) { return red_k_f(fx.f[0], UNSPECIFIED); }},
      {"k_e three faces", fan3,
       [](RedFixture &fx) { return red_k_e(fx.e[0], nullptr, nullptr, nullptr, nullptr); }},
      {"k_e wire, vertex not an end", wire,
       [](RedFixture &fx) { return red_k_e(fx.e[0], fx.v[2], nullptr, nullptr, nullptr); }},
      {"k_e lamina, vertex not an end", square,
       [](RedFixture &fx) { return red_k_e(fx.e[0], fx.v[2], nullptr, nullptr, nullptr); }},
      {"k_e surviving face not adjacent", [] { return red_build_cube(GEO_MODEL, RedEdit::check); },
       [](RedFixture &fx) { return red_k_e(fx.e[0], nullptr, fx.f[5], nullptr, nullptr); }},
      {"k_e lamina face with two loops", square_with_hole,
       [](RedFixture &fx) { return red_k_e(fx.e[0], nullptr, nullptr, nullptr, nullptr); }},
      {"k_e lamina face must survive", square,
       [](RedFixture &fx) { return red_k_e(fx.e[0], nullptr, fx.f[0], nullptr, nullptr); }},
      {"k_v three faces", fan3, [](RedFixture &fx) { return red_k_v(fx.v[0], nullptr); }},
      {"k_v lamina face with two loops", square_with_hole,
       [](RedFixture &fx) { return red_k_v(fx.v[0], nullptr); }},
      {"k_v lamina face with a dangling edge", square_with_spike,
       [](RedFixture &fx) { return red_k_v(fx.v[0], nullptr); }},
      {"esqueeze vertex not an end", wire,
       [](RedFixture &fx) { return red_esqueeze(fx.e[0], fx.v[2], nullptr); }},
      {"esqueeze self-loop with three faces", self_loop_fan,
       [](RedFixture &fx) {
         // Confirms that all three faces really sit on the edge, so the refusal is tested on the
         // intended model.
         EXPECT_EQ(nfe(fx.e[0]), 3);
         return red_esqueeze(fx.e[0], nullptr, nullptr);
       }},
      {"esqueeze on a face, vertex not an end", square,
       [](RedFixture &fx) { return red_esqueeze(fx.e[0], fx.v[2], nullptr); }},
  };
  for (const Refusal &c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts from an empty kernel; records left by the row before would otherwise show up
    // in this row's text.
    reset();
    RedFixture fx = c.build();
    const std::string before = red_topology_text();
    EXPECT_EQ(c.call(fx), 0);
    EXPECT_EQ(red_text_diff(before, red_topology_text()), "");
    // The text covers the topology section only, so the kernel's consistency is checked
    // separately, even after a refusal.
    check(c.name);
  }
}

} // namespace
