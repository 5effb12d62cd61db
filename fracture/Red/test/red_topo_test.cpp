// Topology built with the make operators: fixtures checked after every step, adjacency counts
// and lists, incidence predicates, enclosure and the shell floods.

#include "Err/err_vldr.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Red/red_adj.h"
#include "Red/red_euler.h"
#include "Red/red_inq.h"
#include "Red/red_shell.h"
#include "Red/test/red_build.h"
#include "Red/test/red_check.h"
#include "Red/test/red_test_util.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Resets the global state on both sides of a test, so no test sees another's topology. The static
// check has the signature the builders take as a step callback, which lets a broken structure be
// reported with the step that caused it.
class RedTopo : public testing::Test {
protected:
  void SetUp() override
  {
    // SetUp runs for each test, but the static flag lets err_vldr run only once per process.
    static bool registered = false;
    if (!registered) {
      err_vldr();
      registered = true;
    }
    gbl_vldrreset();
  }
  void TearDown() override
  {
    gbl_vldrreset();
  }
  static void check(const char *step)
  {
    EXPECT_EQ(red_check_report(), "") << "after " << step;
  }
};

// Adapts the queries that return a count through a pointer. Starting from -1 keeps a query that
// writes nothing from passing as a count of zero.
int
count(void (*f)(Edge *, int *), Edge *e)
{
  int n = -1;
  f(e, &n);
  return n;
}

TEST_F(RedTopo, TetrahedronClosesARegionAndCountsMatch)
{
  RedFixture fx = red_build_tetrahedron(GEO_MODEL, check);
  ASSERT_EQ(fx.f.size(), 4u);
  ASSERT_EQ(fx.regions.size(), 1u) << "only the last face closes the volume";
  for (Edge *e : fx.e) {
    // Two faces meet at each edge and each face uses the edge once per side, hence 2 faces but 4
    // edge uses.
    EXPECT_EQ(count(red_g_nfe, e), 2);
    EXPECT_EQ(count(red_g_neue, e), 4);
    EXPECT_EQ(red_g_nfe_unique(e), 2);
    EXPECT_EQ(red_i_manife(e, nullptr, nullptr), 1);
    int nre = 0;
    red_g_nre(e, &nre);
    EXPECT_EQ(nre, 2);
  }
  for (Vertex *v : fx.v) {
    int n = 0;
    red_g_nev(v, &n);
    EXPECT_EQ(n, 3);
    red_g_nfv(v, &n);
    EXPECT_EQ(n, 3);
    // The two regions are the enclosed one and the free region around it.
    red_g_nrv_new(v, &n);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(red_i_manifvert(v), 1);
  }
  for (Face *f : fx.f) {
    int n = 0;
    red_g_nef(f, &n);
    EXPECT_EQ(n, 3);
    red_g_nvf(f, &n);
    EXPECT_EQ(n, 3);
    Region *r1 = nullptr, *r2 = nullptr;
    red_g_rf(f, &r1, &r2);
    EXPECT_NE(r1, r2) << "every face separates the inside from the free region";
    EXPECT_EQ(red_i_homogface(f, nullptr), 1);
  }
  // The closed shell holds every face once from each side.
  Shell *s1 = nullptr, *s2 = nullptr;
  // One face use from each of the four faces bounds a shell here, so counting uses and counting
  // distinct faces both give 4.
  red_g_sf(fx.f[0], &s1, &s2);
  int nfus = 0, nfs = 0;
  red_g_nfus(s1, &nfus);
  red_g_nfs(s1, &nfs);
  EXPECT_EQ(nfus, 4);
  EXPECT_EQ(nfs, 4);
  EXPECT_EQ(red_i_sameshell(fx.v[0], fx.v[3], s1), 1);
  check("queries");
}

TEST_F(RedTopo, CubeIsClosedManifoldWithQuadLoops)
{
  RedFixture fx = red_build_cube(GEO_MODEL, check);
  ASSERT_EQ(fx.f.size(), 6u);
  ASSERT_EQ(fx.regions.size(), 1u);
  for (Face *f : fx.f) {
    Loop *l = nullptr;
    red_g_lf(f, FIRST, &l);
    int n = 0;
    red_g_nel(l, &n);
    EXPECT_EQ(n, 4);
    red_g_nvl(l, &n);
    EXPECT_EQ(n, 4);
    red_g_nlf(f, &n);
    EXPECT_EQ(n, 1);
    // Round trip: the edges listed for a face must lead the lookup back to that same face, not
    // just to some face.
    std::vector<Edge *> edges(4);
    red_g_eflist(f, edges.data(), 4);
    Face *found = nullptr;
    EXPECT_EQ(red_i_face_exists(4, edges.data(), &found), 1);
    EXPECT_EQ(found, f);
  }
  for (Vertex *v : fx.v) {
    int n = 0;
    red_g_nev(v, &n);
    EXPECT_EQ(n, 3);
    std::vector<Edge *> edges(3);
    red_g_evlist(v, edges.data(), 3);
    // The set drops repeats, so a size of 3 shows that the list holds three distinct edges.
    EXPECT_EQ(std::set<Edge *>(edges.begin(), edges.end()).size(), 3u);
    Edge *e0 = nullptr, *e1 = nullptr;
    EXPECT_EQ(red_i_homogvert(v, &e0, &e1), 0);
  }
  // Position of each corner in the bottom loop.
  Loop *l = nullptr;
  red_g_lf(fx.f[0], FIRST, &l);
  int pos = -1;
  // Vertex 5 is not in this loop: the call returns 0 and leaves pos at 4, one past the valid
  // positions 0 to 3.
  EXPECT_EQ(red_get_vposl(fx.v[5], l, &pos), 0);
  EXPECT_EQ(pos, 4);
  // Moving the loop's start to vertex 2 makes its position 0, which the next query confirms.
  EXPECT_EQ(red_setfirst_vl(fx.v[2], l), 1);
  EXPECT_EQ(red_get_vposl(fx.v[2], l, &pos), 1);
  EXPECT_EQ(pos, 0);
  check("loop start");
}

TEST_F(RedTopo, WiresAndLaminaCounts)
{
  RedFixture fx = red_build_model(GEO_MODEL);
  red_build_vertices(fx, {0, 0, 0, 1, 0, 0, 0, 1, 0}, check);
  red_build_edges(fx, {{0, 1}, {1, 2}, {2, 0}}, check);
  Edge *w = fx.e[0];
  // A wire edge has no face but still has its two mated uses, so the face count and the use count
  // are checked apart.
  EXPECT_EQ(count(red_g_nfe, w), 0);
  EXPECT_EQ(count(red_g_neue, w), 2);
  EXPECT_EQ(red_g_nfe_unique(w), 0);
  EXPECT_EQ(count(red_g_nradial_eue, w), 1) << "the radial walk stops at the wire's end";
  int n = -1;
  red_g_nfv(fx.v[0], &n);
  EXPECT_EQ(n, 0);
  red_g_nsv(fx.v[0], &n);
  EXPECT_EQ(n, 1);
  // This pointer is kept across the face building below, and the later checks expect the new face
  // to land in this same shell.
  Shell *s = fx.outside->rs_ptr;
  EXPECT_EQ(red_i_sameshell(fx.v[0], fx.v[2], s), 1);
  int neus = 0;
  red_g_neus(s, &neus);
  // Three wire edges with two uses each give 6.
  EXPECT_EQ(neus, 6);

  ASSERT_EQ(red_build_face(fx, {0, 1, 2}, check), 1);
  EXPECT_TRUE(fx.regions.empty()) << "a triangle closes no volume";
  EXPECT_EQ(s->dwn_seu_ptr, nullptr) << "the wire ring gave up all six uses";
  EXPECT_EQ(s->dwn.sfu_ptr, fx.f[0]->ffu_ptr->fufu_mate_ptr) << "fu2 is the face-use entry";
  // One face now has the edge on both of its sides. The use count therefore stays at 2 while the
  // face count goes from 0 to 1.
  EXPECT_EQ(count(red_g_nfe, w), 1);
  EXPECT_EQ(count(red_g_neue, w), 2);
  EXPECT_EQ(red_g_nfe_unique(w), 1);
  Loop *l = nullptr;
  red_g_lf(fx.f[0], FIRST, &l);
  red_g_nel(l, &n);
  EXPECT_EQ(n, 3);
  // Three slots are passed with a limit of 2, so the last slot shows whether the list writes past
  // its limit.
  std::vector<Edge *> two(3, nullptr);
  red_g_eflist(fx.f[0], two.data(), 2);
  EXPECT_EQ(two[2], nullptr) << "a list form stores no more than asked";
  EXPECT_EQ(red_i_v2bdry(fx.v[0], nullptr, nullptr), 1);

  // A vertex loop on the lamina: the second loop of the face.
  Vertex *lone = nullptr;
  Loop *vl = nullptr;
  ASSERT_EQ(red_m_vl(fx.f[0], &lone, &vl), 1);
  check("vertex loop");
  Loop *first = nullptr;
  red_g_lf(fx.f[0], FIRST, &first);
  EXPECT_EQ(first, l);
  red_g_nlf(fx.f[0], &n);
  EXPECT_EQ(n, 2);
  // A non-null marker that is only compared, never dereferenced. It proves that the query itself
  // stores null for a loop without edges.
  Edge *none = reinterpret_cast<Edge *>(1);
  red_g_el(vl, FIRST, &none);
  EXPECT_EQ(none, nullptr);
  red_g_nel(vl, &n);
  EXPECT_EQ(n, 0);
  red_g_nvl(vl, &n);
  EXPECT_EQ(n, 1);
  Vertex *vv = nullptr;
  // The lone vertex loop makes the answer 0, and the vertex responsible comes back through vv.
  EXPECT_EQ(red_i_homogface(fx.f[0], &vv), 0);
  EXPECT_EQ(vv, lone);
}

TEST_F(RedTopo, MakeOperatorsRefuseUsesOutsideTheRegion)
{
  RedFixture fx = red_build_model(GEO_MODEL);
  red_build_vertices(fx, {0, 0, 0}, check);
  Region *other = nullptr;
  Shell *s = nullptr;
  Face *f = nullptr;
  Loop *l = nullptr;
  ASSERT_EQ(red_m_rsfl(fx.v[0], fx.outside, &other, &s, &f, &l), 1);
  check("sphere at vertex");
  EXPECT_EQ(f->ffu_ptr->orientation, INSIDE);
  EXPECT_EQ(f->ffu_ptr->fufu_mate_ptr->orientation, OUTSIDE);
  Vertex *v2 = nullptr;
  Edge *e = nullptr;
  Region *nowhere = nullptr;
  Shell *s0 = nullptr;
  red_m_sv(fx.outside, &s0, &v2);
  ASSERT_NE(v2, nullptr);
  // A vertex of the free region has no use in a region of its own.
  Region *lone_r = nullptr;
  red_m_mr(nullptr, &lone_r);
  // v2 is both the start vertex and the output argument, so a refusal that overwrote it would
  // change what the next two calls receive.
  EXPECT_EQ(red_m_ev(v2, lone_r, &e, &v2), 0);
  EXPECT_EQ(red_m_e(fx.v[0], v2, lone_r, &e), 0);
  EXPECT_EQ(red_m_rsfl(v2, lone_r, &nowhere, &s, &f, &l), 0);
  check("refusals");
}

TEST_F(RedTopo, LinkVuKeepsRunsTogether)
{
  // Uses [A1 A2 B1] at one vertex with entry A1; a new use of A goes after A2 and the entry
  // becomes B1.
  RedFixture fx = red_build_model(GEO_MODEL);
  red_build_vertices(fx, {0, 0, 0, 1, 0, 0, 0, 1, 0}, check);
  Vertex *v = fx.v[0];
  Edge *a = nullptr, *b = nullptr;
  red_m_e(v, v, fx.outside, &a); // self-loop: two uses of a at v
  red_m_e(v, fx.v[1], fx.outside, &b);
  check("edges");
  // The ring may be entered at either edge, so two orders are accepted; a, b, a would mean that
  // the uses of a were split.
  std::vector<Edge *> order;
  Vertexuse *vu = nullptr;
  int n = 0;
  red_g_nvuv(v, &n);
  // The self-loop puts both its uses at v, while b has only one there and its other at vertex 1: 2
  // + 1 = 3.
  ASSERT_EQ(n, 3);
  red_g_vuv(v, FIRST, &vu);
  for (int i = 0; i < n; i++, red_g_vuv(v, NEXT, &vu))
    order.push_back(vu->up.vueu_ptr->eue_ptr);
  // Every run of one edge's uses stands together in the ring.
  EXPECT_TRUE((order == std::vector<Edge *>{a, a, b}) || (order == std::vector<Edge *>{b, a, a}));
  int ne = 0;
  red_g_nev(v, &ne);
  // Edges are counted once each, so the self-loop adds 1 here although it added 2 uses above.
  EXPECT_EQ(ne, 2);
}

TEST_F(RedTopo, ChangingEdgeDirectionTwiceIsIdentity)
{
  RedFixture fx = red_build_cube(GEO_MODEL, check);
  Edge *e = fx.e[0];
  // Comparing the ends alone would not show whether the edge returned to the same reference use,
  // so the pointer is kept as well.
  Edgeuse *ref = e->eeu_ptr;
  Vertex *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
  red_g_ve(e, &a, &b);
  red_chg_edgedir(e);
  red_g_ve(e, &c, &d);
  EXPECT_EQ(a, d);
  EXPECT_EQ(b, c);
  red_chg_edgedir(e);
  EXPECT_EQ(e->eeu_ptr, ref);
  check("direction");
}

TEST_F(RedTopo, ChainChecksOnTheCube)
{
  RedFixture fx = red_build_cube(GEO_MODEL, check);
  // Bottom edges 0:01, 1:12 form a manifold chain from vertex 0 to vertex 2.
  Edge *chain[] = {fx.e[0], fx.e[1]};
  // A chain of two edges has one vertex between its ends, so one slot is enough.
  Vertex *inner[1] = {nullptr};
  Shell *sa = nullptr, *sb = nullptr;
  EXPECT_EQ(red_i_manifechain(2, chain, fx.v[0], fx.v[2], inner, UNSPECIFIED, &sa, &sb), 1);
  EXPECT_EQ(inner[0], fx.v[1]);
  // The edges are the ones accepted above, but vertex 3 is not an end of the first edge, so the
  // chain cannot start there.
  EXPECT_EQ(red_i_manifechain(2, chain, fx.v[3], fx.v[2], inner, UNSPECIFIED, &sa, &sb), 0);
  // Leaving out edge 1:12 breaks the link at vertex 1.
  Edge *broken[] = {fx.e[0], fx.e[2]};
  EXPECT_EQ(red_i_manifechain(2, broken, fx.v[0], fx.v[3], inner, UNSPECIFIED, &sa, &sb), 0);
  Edge *next = nullptr;
  Vertex *vn = nullptr;
  EXPECT_EQ(red_i_echain(fx.e[0], fx.v[1], &next, &vn), 0) << "three edges meet at a corner";
}

TEST_F(RedTopo, ElRefusesWrongLists)
{
  RedFixture fx = red_build_model(GEO_MODEL);
  red_build_vertices(fx, {0, 0, 0, 1, 0, 0, 0, 1, 0, 5, 5, 5}, check);
  red_build_edges(fx, {{0, 1}, {1, 2}, {2, 0}, {2, 3}}, check);
  Edge *tri[] = {fx.e[0], fx.e[1], fx.e[2]};
  Face *fl[] = {nullptr, nullptr, nullptr};
  Orient fo[] = {UNSPECIFIED, UNSPECIFIED, UNSPECIFIED};
  Orient eo[] = {UNSPECIFIED, UNSPECIFIED, UNSPECIFIED};
  Vertex *vf = nullptr;
  Shell *s = nullptr;
  EXPECT_EQ(red_i_el(3, tri, fl, fo, eo, &vf, &s), 1);
  EXPECT_EQ(vf, fx.v[0]);
  // Edge 0 ends at vertex 1 but edge 3 joins vertices 2 and 3, so the list does not close into a
  // loop.
  Edge *open[] = {fx.e[0], fx.e[3], fx.e[2]};
  EXPECT_EQ(red_i_el(3, open, fl, fo, eo, &vf, &s), 0);
  // The edge list is the triangle accepted above; INSIDE in the first slot is what gets it
  // refused.
  Orient inside[] = {INSIDE, UNSPECIFIED, UNSPECIFIED};
  EXPECT_EQ(red_i_el(3, tri, fl, fo, inside, &vf, &s), 0);
  check("refusals change nothing");
}

TEST_F(RedTopo, LargeShellFloodsWithoutDeepRecursion)
{
  // A long strip of quads: the floods reach every use with their own stack.
  RedFixture fx = red_build_model(GEO_MODEL);
  // 1500 quads need 1501 columns of two vertices. Column i holds vertex 2i at y = 0 and vertex 2i
  // + 1 at y = 1.
  const int n = 1500;
  std::vector<float> xyz;
  for (int i = 0; i <= n; i++)
    for (float y : {0.0f, 1.0f})
      xyz.insert(xyz.end(), {float(i), y, 0.0f});
  // Skips the report after each of the thousands of steps; red_check_report runs once at the end
  // instead.
  auto nocheck = [](const char *) {};
  red_build_vertices(fx, xyz, nocheck);
  std::vector<std::pair<int, int>> pairs;
  for (int i = 0; i <= n; i++)
    pairs.push_back({2 * i, 2 * i + 1}); // rungs: edge 3i
  for (int i = 0; i < n; i++) {
    pairs.push_back({2 * i, 2 * i + 2});
    pairs.push_back({2 * i + 1, 2 * i + 3});
  }
  red_build_edges(fx, pairs, nocheck);
  for (int i = 0; i < n; i++) {
    // Rungs fill edge indices 0 to n, and the long edges follow in pairs. For i = 0 the low edge
    // is 1501 and the high one 1502, so the quad is {1501, 1, 1502, 0}, which runs through
    // vertices 0, 2, 3, 1.
    const int rung0 = i, rung1 = i + 1, low = n + 1 + 2 * i, high = n + 2 + 2 * i;
    ASSERT_EQ(red_build_face(fx, {low, rung1, high, rung0}, nocheck), 1) << i;
  }
  Shell *s = fx.outside->rs_ptr;
  int nfus = 0;
  red_g_nfus(s, &nfus);
  // The open strip encloses nothing, so both sides of each quad lie in the one shell: 2 * 1500 =
  // 3000 face uses.
  EXPECT_EQ(nfus, 2 * n);
  EXPECT_EQ(red_i_sameshell(fx.v[0], fx.v.back(), s), 1);
  // With s given for both shells, the flood must succeed and leave the count at 3000.
  EXPECT_EQ(red_fill_shell_eufu(fx.v[0], s, s), 1);
  red_g_nfus(s, &nfus);
  EXPECT_EQ(nfus, 2 * n);
  EXPECT_EQ(red_check_report(), "");
}

} // namespace
