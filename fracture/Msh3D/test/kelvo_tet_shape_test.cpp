// Shape measure, shape pass, 2-3 face and 3-2 edge swaps, and smoothing, on small hand-built
// configurations in the run's node table.

#include "Msh3D/kelvo_tet_shape.h"
#include "Msh3D/kelvo_smooth.h"
#include "kelvo_mesh_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace kelvo_fixture;

const double kS3 = std::sqrt(3.0);

// Puts nodes into a fresh run's node table.
void
set_nodes(const std::vector<P3> &nodes)
{
  release_run();
  Msh3DRunState &run = msh3d_run_state();
  int n = static_cast<int>(nodes.size());
  run.node_list = static_cast<Msh3DBdryNodeRec *>(utl_malloc(sizeof(Msh3DBdryNodeRec) * n));
  run.node_alloc = n;
  for (int i = 0; i < n; i++)
    for (int k = 0; k < 3; k++)
      run.node_list[i].coord[k] = nodes[i][k];
}

double
shape_of(const P3 &a, const P3 &b, const P3 &c, const P3 &d, double *vol = nullptr)
{
  double v = 0, s = -9;
  EXPECT_EQ(Msh3DTetShapeMeasure(a.data(), b.data(), c.data(), d.data(), &v, &s), 1);
  if (vol)
    *vol = v;
  return s;
}

TEST(Msh3DTetShape, MeasuresRegularFlippedCornerAndDegenerate)
{
  P3 a{0, 0, 0}, b{1, 0, 0}, c{0.5, kS3 / 2, 0}, d{0.5, kS3 / 6, std::sqrt(2.0 / 3.0)};
  double vol = 0;
  EXPECT_NEAR(shape_of(a, b, c, d, &vol), 1.0, 1e-8);
  EXPECT_NEAR(vol, 1.0 / (6 * std::sqrt(2.0)), 1e-12);
  EXPECT_NEAR(shape_of(b, a, c, d, &vol), -1.0, 1e-8);
  EXPECT_LT(vol, 0);
  EXPECT_NEAR(shape_of({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}), 0.8165, 1e-3);
  // Flat: |det| below 1e-12 × |P1 − P0| is degenerate and leaves the outputs alone.
  double v = 7, s = 7;
  P3 flat{0.5, 0.5, 1e-14};
  EXPECT_EQ(Msh3DTetShapeMeasure(a.data(), b.data(), c.data(), flat.data(), &v, &s), 0);
  EXPECT_EQ(v, 7);
  EXPECT_EQ(s, 7);
}

TEST(Msh3DTetShape, PassGivesDegenerateTetsZeroAndSkipsDeletedOnes)
{
  set_nodes({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.5, 0.5, 0}});
  std::vector<int> el = {0, 1, 2, 3, 0, 1, 2, 4, -1, -1, -1, -1};
  std::vector<double> shape = {0.77, 0.77, 0.77};
  EXPECT_EQ(Msh3DTetShape(3, el.data(), shape.data(), 0), 1);
  EXPECT_NEAR(shape[0], 0.8165, 1e-3);
  EXPECT_EQ(shape[1], 0.0); // degenerate: the worst shape, never a stale value
  EXPECT_EQ(shape[2], 0.77);
  release_run();
}

// Two tetrahedra on the shared face (a0, a1, a2) with apexes p above and q below the centre.
struct Pair {
  std::vector<P3> nodes;
  std::vector<int> elems;
};

Pair
pair_config(double h)
{
  Pair c;
  c.nodes = {{0, 0, 0}, {1, 0, 0}, {0.5, kS3 / 2, 0}, {0.5, kS3 / 6, h}, {0.5, kS3 / 6, -h}};
  c.elems = {0, 1, 2, 3, 0, 2, 1, 4};
  return c;
}

double
total_volume(const int *el, int n)
{
  double v = 0;
  for (int e = 0; e < n; e++) {
    const int *t = el + 4 * e;
    if (t[0] >= 0)
      v += vol6(coord(t[0]), coord(t[1]), coord(t[2]), coord(t[3]));
  }
  return v;
}

double
min_shape(const int *el, int n)
{
  double m = 2;
  for (int e = 0; e < n; e++) {
    const int *t = el + 4 * e;
    if (t[0] >= 0)
      m = std::fmin(m, shape_of(coord(t[0]), coord(t[1]), coord(t[2]), coord(t[3])));
  }
  return m;
}

// Element and shape arrays of the run's kind.
struct Arrays {
  int *el = nullptr;
  double *shape = nullptr;
  int n = 0;
  explicit Arrays(const std::vector<int> &e)
  {
    n = static_cast<int>(e.size() / 4);
    el = static_cast<int *>(utl_malloc(sizeof(int) * e.size()));
    for (size_t i = 0; i < e.size(); i++)
      el[i] = e[i];
    msh3d_run_state().num_elem_alloced = n;
    shape = static_cast<double *>(utl_calloc(n, sizeof(double)));
    Msh3DTetShape(n, el, shape, 0);
  }
  ~Arrays()
  {
    utl_free(el);
    utl_free(shape);
  }
};

TEST(Msh3DTetFaceSwap, TurnsAFlatPairIntoThreeKeepingVolumeAndRaisingTheWorstShape)
{
  Pair c = pair_config(0.1);
  set_nodes(c.nodes);
  Arrays a(c.elems);
  double before = total_volume(a.el, a.n), worst = min_shape(a.el, a.n);
  ASSERT_LE(worst, 0.4);
  TavoHashFaceTable none = TavoNewHashFaceTable();
  EXPECT_EQ(Msh3DTetFaceSwap(msh3d_run_state().node_list, none, &a.n, &a.el, &a.shape), 1);
  ASSERT_EQ(a.n, 3);
  EXPECT_NEAR(total_volume(a.el, a.n), before, 1e-12);
  EXPECT_GE(min_shape(a.el, a.n), worst);
  for (int e = 0; e < 3; e++) {
    const int *t = a.el + 4 * e;
    EXPECT_GT(vol6(coord(t[0]), coord(t[1]), coord(t[2]), coord(t[3])), 0);
    EXPECT_NEAR(a.shape[e], shape_of(coord(t[0]), coord(t[1]), coord(t[2]), coord(t[3])), 1e-12);
  }
  // The new tetrahedra share the edge (p, q) and are tiled by their own faces.
  std::vector<T4> tets;
  for (int e = 0; e < 3; e++)
    tets.push_back({a.el[4 * e], a.el[4 * e + 1], a.el[4 * e + 2], a.el[4 * e + 3]});
  expect_tiles(tets, boundary_of({{0, 1, 2, 3}, {0, 2, 1, 4}}));
  TavoHashFaceFree(none);
  release_run();
}

TEST(Msh3DTetFaceSwap, SwapsAPairUpToTheShapeLimitOnly)
{
  // Worst shapes 0.374 and 0.430 on either side of the limit 0.4: a pass that sorted out pairs
  // before their check by a bound of its own shows here.
  for (double h : {0.15, 0.175}) {
    Pair c = pair_config(h);
    set_nodes(c.nodes);
    Arrays a(c.elems);
    const bool below = min_shape(a.el, a.n) <= 0.4;
    ASSERT_EQ(below, h < 0.16);
    TavoHashFaceTable none = TavoNewHashFaceTable();
    EXPECT_EQ(Msh3DTetFaceSwap(msh3d_run_state().node_list, none, &a.n, &a.el, &a.shape),
              below ? 1 : 0)
        << "h " << h;
    TavoHashFaceFree(none);
  }
  release_run();
}

TEST(Msh3DTetFaceSwap, LeavesInputFacesAndGoodPairsAlone)
{
  const int face[3] = {2, 0, 1};
  for (double h : {0.1, 0.8}) {
    Pair c = pair_config(h);
    set_nodes(c.nodes);
    Arrays a(c.elems);
    TavoHashFaceTable bdry = TavoNewHashFaceTable();
    if (h < 0.5)
      TavoHashFaceInsert(bdry, 0, face); // the shared face is an input face
    EXPECT_EQ(Msh3DTetFaceSwap(msh3d_run_state().node_list, bdry, &a.n, &a.el, &a.shape), 0);
    EXPECT_EQ(a.n, 2);
    EXPECT_EQ(std::vector<int>(a.el, a.el + 8), c.elems);
    TavoHashFaceFree(bdry);
  }
  release_run();
}

// The three tetrahedra around the edge (p, q) of the pair configuration.
std::vector<int>
ring_elems()
{
  return {1, 0, 3, 4, 0, 2, 3, 4, 2, 1, 3, 4};
}

TEST(Msh3DTetEdgeSwap, TurnsAThreeRingIntoTwo)
{
  Pair c = pair_config(1.1);
  set_nodes(c.nodes);
  Arrays a(ring_elems());
  ASSERT_GT(total_volume(a.el, 3), 0);
  double before = total_volume(a.el, a.n), worst = min_shape(a.el, a.n);
  ASSERT_LE(worst, 0.5);
  TavoHashEdgeTable none = TavoNewHashEdgeTable();
  EXPECT_EQ(Msh3DTetEdgeSwap(msh3d_run_state().node_list, none, &a.n, &a.el, &a.shape), 1);
  EXPECT_EQ(a.n, 3);
  std::vector<T4> live;
  for (int e = 0; e < 3; e++)
    if (a.el[4 * e] >= 0)
      live.push_back({a.el[4 * e], a.el[4 * e + 1], a.el[4 * e + 2], a.el[4 * e + 3]});
    else
      for (int k = 0; k < 4; k++)
        EXPECT_EQ(a.el[4 * e + k], -1);
  ASSERT_EQ(live.size(), 2u);
  EXPECT_NEAR(total_volume(a.el, a.n), before, 1e-12);
  EXPECT_GE(min_shape(a.el, a.n), worst);
  expect_tiles(live, boundary_of({{0, 1, 2, 3}, {0, 2, 1, 4}}));
  TavoHashEdgeFree(none);
  release_run();
}

TEST(Msh3DTetEdgeSwap, LeavesInputEdgesAlone)
{
  Pair c = pair_config(1.1);
  set_nodes(c.nodes);
  Arrays a(ring_elems());
  TavoHashEdgeTable bdry = TavoNewHashEdgeTable();
  const int edge[2] = {4, 3};
  TavoHashEdgeInsert(bdry, 0, edge);
  EXPECT_EQ(Msh3DTetEdgeSwap(msh3d_run_state().node_list, bdry, &a.n, &a.el, &a.shape), 0);
  EXPECT_EQ(std::vector<int>(a.el, a.el + 12), ring_elems());
  TavoHashEdgeFree(bdry);
  release_run();
}

// A block of 5 × 5 × 5 cubes with its inner nodes pushed far off their places and its tetrahedra
// in a scattered order, so that many swaps compete for the same tetrahedra in an order of their
// own; with the rows that share a face or an edge in unusual numbers: a tetrahedron given twice,
// one with a repeated node, and deleted ones. The tables hold every second boundary face and
// every third boundary edge of the block.
struct SwapBlock {
  std::vector<P3> nodes;
  std::vector<int> elems;
  TavoHashFaceTable faces = nullptr;
  TavoHashEdgeTable edges = nullptr;
  ~SwapBlock()
  {
    TavoHashFaceFree(faces);
    TavoHashEdgeFree(edges);
  }
};

void
make_swap_block(SwapBlock *s)
{
  const int n = 5;
  Block b = kuhn_block(n, n, n);
  s->nodes = b.mesh.nodes;
  for (int k = 1; k < n; k++)
    for (int j = 1; j < n; j++)
      for (int i = 1; i < n; i++) {
        const int v = b.node(i, j, k);
        for (int c = 0; c < 3; c++)
          s->nodes[v][c] += 0.5 * std::sin(2.1 * v + 1.3 * c);
      }
  const int ne = static_cast<int>(b.mesh.tets.size());
  for (int e = 0; e < ne; e++) {
    const T4 &t = b.mesh.tets[static_cast<size_t>((e * 337) % ne)];
    s->elems.insert(s->elems.end(), t.begin(), t.end());
    if (e % 97 == 5)
      s->elems.insert(s->elems.end(), {-1, -1, -1, -1});
  }
  const T4 &twice = b.mesh.tets[300];
  s->elems.insert(s->elems.end(), twice.begin(), twice.end());
  s->elems.insert(s->elems.end(),
                  {b.node(2, 2, 2), b.node(2, 2, 2), b.node(3, 2, 2), b.node(2, 3, 2)});
  s->faces = TavoNewHashFaceTable();
  s->edges = TavoNewHashEdgeTable();
  int key = 0;
  for (const F3 &f : boundary_of(b.mesh.tets)) {
    if (key % 2 == 0)
      TavoHashFaceInsert(s->faces, key, f.data());
    for (int k = 0; k < 3; k++) {
      const int edge[2] = {f[k], f[(k + 1) % 3]};
      if ((key + k) % 3 == 0)
        TavoHashEdgeInsert(s->edges, key, edge);
    }
    key++;
  }
}

// FNV-1a over the element array.
std::uint64_t
elem_digest(const int *el, int n)
{
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (int i = 0; i < 4 * n; i++) {
    h ^= static_cast<std::uint32_t>(el[i]);
    h *= 0x100000001b3ull;
  }
  return h;
}

// The crowded block in the node table, with its arrays and shapes.
struct CrowdedRun {
  SwapBlock s;
  std::unique_ptr<Arrays> a;
  CrowdedRun()
  {
    make_swap_block(&s);
    set_nodes(s.nodes);
    a = std::make_unique<Arrays>(s.elems);
  }
};

TEST(Msh3DTetSwaps, MakeThePinnedSwapsOfACrowdedBlock)
{
  // Which swaps stand depends on the order the candidates are taken in and on which
  // tetrahedron of a face or an edge comes first; the values were taken from the swaps as they
  // are, so a change of either shows here.
  CrowdedRun run;
  SwapBlock &s = run.s;
  Arrays &a = *run.a;
  Msh3DBdryNodeList nl = msh3d_run_state().node_list;
  EXPECT_EQ(Msh3DTetFaceSwap(nl, s.faces, &a.n, &a.el, &a.shape), 17);
  EXPECT_EQ(a.n, 777);
  EXPECT_EQ(elem_digest(a.el, a.n), 7552485376514135369u);
  EXPECT_EQ(Msh3DTetEdgeSwap(nl, s.edges, &a.n, &a.el, &a.shape), 14);
  EXPECT_EQ(elem_digest(a.el, a.n), 12720093883692183841u);
  release_run();
}

TEST(Msh3DTetSwaps, LeaveTheShapesAsAPassWouldWriteThem)
{
  // The quality phase takes no pass between and after the swaps: what they write must be the
  // pass's values to the last bit.
  CrowdedRun run;
  SwapBlock &s = run.s;
  Arrays &a = *run.a;
  Msh3DBdryNodeList nl = msh3d_run_state().node_list;
  auto expect_current = [&](const char *after) {
    std::vector<double> fresh(a.shape, a.shape + a.n);
    Msh3DTetShape(a.n, a.el, fresh.data(), 0);
    for (int e = 0; e < a.n; e++) {
      if (a.el[4 * e] < 0)
        continue;
      EXPECT_EQ(a.shape[e], fresh[static_cast<size_t>(e)]) << after << ", tetrahedron " << e;
    }
  };
  ASSERT_GT(Msh3DTetFaceSwap(nl, s.faces, &a.n, &a.el, &a.shape), 0);
  expect_current("face swaps");
  ASSERT_GT(Msh3DTetEdgeSwap(nl, s.edges, &a.n, &a.el, &a.shape), 0);
  expect_current("edge swaps");
  release_run();
}

// A block of 3 × 3 × 3 cubes in six tetrahedra each, renumbered so that its boundary nodes come
// first; the 8 interior nodes are pushed off their places.
struct Star {
  std::vector<P3> nodes;
  std::vector<int> elems;
  int boundary = 0;
};

Star
perturbed_block()
{
  Block b = kuhn_block(3, 3, 3);
  std::vector<int> order, index(b.mesh.nodes.size());
  for (int pass = 0; pass < 2; pass++)
    for (int k = 0; k <= 3; k++)
      for (int j = 0; j <= 3; j++)
        for (int i = 0; i <= 3; i++) {
          bool inner = i > 0 && i < 3 && j > 0 && j < 3 && k > 0 && k < 3;
          if (inner == (pass == 1))
            order.push_back(b.node(i, j, k));
        }
  Star s;
  for (size_t i = 0; i < order.size(); i++) {
    index[order[i]] = static_cast<int>(i);
    s.nodes.push_back(b.mesh.nodes[order[i]]);
  }
  s.boundary = 64 - 8;
  for (int i = s.boundary; i < 64; i++)
    for (int k = 0; k < 3; k++)
      s.nodes[i][k] += 0.18 * std::sin(1.7 * i + 2.3 * k);
  for (const T4 &t : b.mesh.tets)
    for (int v : t)
      s.elems.push_back(index[v]);
  return s;
}

TEST(Msh3DSmooth, MovesInnerNodesOnlyNeverInvertsNeverLowersTheWorstShape)
{
  Star s = perturbed_block();
  set_nodes(s.nodes);
  const int ne = static_cast<int>(s.elems.size() / 4);
  double worst = min_shape(s.elems.data(), ne);
  ASSERT_GT(worst, 0);
  EXPECT_EQ(Msh3DSmooth(64, s.boundary, ne, s.elems.data()), 1);
  for (int i = 0; i < s.boundary; i++)
    EXPECT_EQ(coord(i), s.nodes[i]) << "boundary node " << i << " moved";
  int moved = 0;
  for (int i = s.boundary; i < 64; i++)
    moved += coord(i) != s.nodes[i];
  EXPECT_GT(moved, 0);
  EXPECT_GE(min_shape(s.elems.data(), ne), worst);
  for (int e = 0; e < ne; e++) {
    const int *t = s.elems.data() + 4 * e;
    EXPECT_GT(vol6(coord(t[0]), coord(t[1]), coord(t[2]), coord(t[3])), 0);
  }
  release_run();
}

// Every node's list holds one record per live tetrahedron at it, newest first, with the
// tetrahedron's index and nodes.
void
expect_elem_lists(const std::vector<int> &el, int num_nodes)
{
  const Msh3DBdryNodeRec *nl = msh3d_run_state().node_list;
  for (int q = 0; q < num_nodes; q++) {
    std::vector<std::vector<int>> want, got;
    for (int e = static_cast<int>(el.size() / 4); e-- > 0;) {
      const int *t = el.data() + 4 * e;
      if (t[0] < 0)
        continue;
      for (int j = 0; j < 4; j++)
        if (t[j] == q)
          want.push_back({e, t[0], t[1], t[2], t[3]});
    }
    for (const Msh3DAdjElemRec *a = nl[q].elems; a; a = a->next)
      got.push_back({a->elem, a->verts[0], a->verts[1], a->verts[2], a->verts[3]});
    EXPECT_EQ(got, want) << "node " << q;
  }
}

TEST(Msh3DSmooth, RebuildsTheTetListsOfTheNodesOnEveryCall)
{
  // Repeated calls over a changing element array, as in the quality phase: tetrahedra deleted,
  // replaced, reordered and appended, and one with a repeated node, whose node lists it twice.
  Star s = perturbed_block();
  set_nodes(s.nodes);
  std::vector<int> el = s.elems;
  el.insert(el.end(), {0, 0, 1, 2});
  for (int call = 0; call < 3; call++) {
    const int ne = static_cast<int>(el.size() / 4);
    EXPECT_EQ(Msh3DSmooth(64, s.boundary, ne, el.data()), 1);
    expect_elem_lists(el, 64);
    if (call == 0) {
      el[4 * 3] = -1;
      el.insert(el.end(), s.elems.begin() + 12, s.elems.begin() + 16);
    } else {
      std::rotate(el.begin(), el.begin() + 40, el.end());
      el.resize(el.size() - 8);
    }
  }
  release_run();
}

TEST(Msh3DSmooth, KeepsANodeWhoseMoveWouldFlattenItsTetAndANodeWithoutTets)
{
  // Node 3 is the apex of a single tetrahedron: the mean of its neighbours lies on the base,
  // which would flatten the tetrahedron. Node 4 is in no tetrahedron.
  std::vector<P3> nodes = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.2, 0.2, 0.7}, {5, 5, 5}};
  set_nodes(nodes);
  std::vector<int> el = {0, 1, 2, 3};
  EXPECT_EQ(Msh3DSmooth(5, 3, 1, el.data()), 1);
  EXPECT_EQ(coord(3), nodes[3]);
  EXPECT_EQ(coord(4), nodes[4]);
  release_run();
}

} // namespace
