// Renumbering: bandwidth and profile of small graphs, the orderings on a randomly numbered grid,
// Sloan's profile reduction, and the analysis tables after a node or element reordering.
#include "Ait/ait_reorder.h"

#include "Ait/ait_int.h"
#include "Ait/test/ait_fixture.h"
#include "Red/test/red_shell_fixture.h"
#include "Utl/utl_mm.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

// Deleter that returns the array through utl_free, the release call used here for the arrays the
// orderings return. unique_ptr skips it for null, so an ordering that gives null needs no special
// case.
struct Freer {
  void operator()(int *p) const
  {
    utl_free(p);
  }
};
using Order = std::unique_ptr<int, Freer>;

// The two measures of a numbering. A row runs from the lowest number linked to an item up to the
// item's own number, both counted; bandwidth is the longest row and profile the sum of the rows.
struct BP {
  int bandwidth, profile;
};
BP
bp()
{
  BP r{-1, -1};
  RedComputeBP(&r.bandwidth, &r.profile);
  return r;
}

// Vertices 0..nvtx-1 numbered i + 1; a chain through the listed vertices.
void
chain(int nvtx, const std::vector<int> &along)
{
  // Replaces whatever graph the previous call built, so callers need not end one before starting
  // the next. A failed ASSERT here leaves chain only, and the calling test runs on. Vertices not
  // listed in along stay without edges.
  ASSERT_EQ(RedInitGraph(nvtx), 1);
  for (size_t i = 0; i + 1 < along.size(); i++) {
    const int e[2] = {along[i], along[i + 1]};
    EXPECT_EQ(RedAddElement(2, e), 2);
  }
}

bool
is_perm(const int *r, int n, int base)
{
  // Sorts a copy, so the ordering itself keeps its places. With n entries, a repeated or
  // out-of-range number must push some place off its expected value: {0, 0, 2} with base 0 fails
  // at i = 1, where 0 stands instead of 1.
  std::vector<int> v(r, r + n);
  std::sort(v.begin(), v.end());
  for (int i = 0; i < n; i++)
    if (v[static_cast<size_t>(i)] != i + base)
      return false;
  return true;
}

// Each works on the graph built last and returns the new number of each vertex, counted from 0. It
// also renumbers that graph, so bp() afterwards measures the result, and the graph has to be built
// again before the next ordering. Entries pair by index with kNames.
int *(*const kOrderings[])(void) = {RedCM, RedRCM, RedGPS, RedRGPS, RedNGPS};
const char *const kNames[] = {"CM", "RCM", "GPS", "RGPS", "NGPS"};

TEST(AitReorder, ChainBandwidthProfileAndCuthillMcKee)
{
  // Numbers 1, 3, 5, 2, 4 along the chain: vertices 0, 2, 4, 1, 3.
  chain(5, {0, 2, 4, 1, 3});
  // In these numbers the edges are 1-3, 3-5, 5-2 and 2-4. Rows 1 to 5 then have lengths 1, 1, 3, 3
  // and 4: the longest is 4 and the sum 12.
  BP b = bp();
  EXPECT_EQ(b.bandwidth, 4);
  EXPECT_EQ(b.profile, 12);
  Order cm(RedCM());
  ASSERT_TRUE(cm);
  b = bp();
  // Numbered along the chain, the first row has length 1 and the other four reach back one place,
  // so the profile is 1 + 4 * 2 = 9, written as 5 diagonals plus 4 links.
  EXPECT_EQ(b.bandwidth, 2);
  EXPECT_EQ(b.profile, 5 + 4);
  // The numbers run along the chain from one end.
  const int along[5] = {0, 2, 4, 1, 3};
  // The ordering may start from either end, so the first pair fixes the sign and the remaining
  // pairs must repeat it.
  const int step = cm.get()[along[1]] - cm.get()[along[0]];
  EXPECT_EQ(std::abs(step), 1);
  for (int i = 1; i < 5; i++)
    EXPECT_EQ(cm.get()[along[i]] - cm.get()[along[i - 1]], step);
  EXPECT_TRUE(is_perm(cm.get(), 5, 0));
  for (size_t a = 0; a < std::size(kOrderings); a++) {
    SCOPED_TRACE(kNames[a]);
    chain(5, {0, 2, 4, 1, 3});
    Order r(kOrderings[a]());
    ASSERT_TRUE(r);
    EXPECT_TRUE(is_perm(r.get(), 5, 0));
    EXPECT_EQ(bp().bandwidth, 2);
  }
  RedEndGraph();
  EXPECT_EQ(RedCM(), nullptr);
  EXPECT_EQ(bp().profile, 0);
}

TEST(AitReorder, IsolatedVertexAddsItsDiagonalAndSeveralPiecesAreAllNumbered)
{
  // Vertex 3 belongs to no edge. The chain of three gives 1 + 2 + 2 = 5 and the lone vertex adds a
  // row of length 1, making 6.
  chain(4, {0, 1, 2});
  const BP with = bp();
  chain(3, {0, 1, 2});
  const BP without = bp();
  EXPECT_EQ(with.profile, without.profile + 1);
  ASSERT_EQ(RedInitGraph(1), 1);
  EXPECT_EQ(bp().bandwidth, 1);
  EXPECT_EQ(bp().profile, 1);
  // Two chains and an isolated vertex, numbered across: each ordering numbers every vertex.
  for (size_t a = 0; a < std::size(kOrderings); a++) {
    SCOPED_TRACE(kNames[a]);
    ASSERT_EQ(RedInitGraph(7), 1);
    // The pieces are 0-4-2, 1-5-3 and vertex 6. Numbers that run through one piece after another
    // give seven diagonals and four links, hence 7 + 4, and bandwidth 2; an ordering that mixed
    // the pieces would miss these figures.
    const int e1[2] = {0, 4}, e2[2] = {4, 2}, e3[2] = {1, 5}, e4[2] = {5, 3};
    for (const int *e : {e1, e2, e3, e4})
      RedAddElement(2, e);
    Order r(kOrderings[a]());
    ASSERT_TRUE(r);
    EXPECT_TRUE(is_perm(r.get(), 7, 0));
    EXPECT_EQ(bp().bandwidth, 2);
    EXPECT_EQ(bp().profile, 7 + 4);
  }
  RedEndGraph();
}

// The 21 x 21 nodes of a 20 x 20 quad mesh, grid node p numbered perm[p].
struct Grid {
  static constexpr int kN = 21;
  std::vector<int> perm;
  std::vector<std::vector<int>> quads;
  Grid()
  {
    perm.resize(kN * kN);
    std::iota(perm.begin(), perm.end(), 0);
    // The fixed seed repeats the same numbering from run to run, so a failure can be reproduced.
    // Without the shuffle the grid would already be numbered row by row, with bandwidth 23.
    std::mt19937 rng(20261217);
    std::shuffle(perm.begin(), perm.end(), rng);
    for (int j = 0; j + 1 < kN; j++)
      for (int i = 0; i + 1 < kN; i++) {
        const int p = i + kN * j;
        quads.push_back({perm[p], perm[p + 1], perm[p + 1 + kN], perm[p + kN]});
      }
  }
  void graph() const
  {
    RedInitGraph(kN * kN);
    for (const auto &q : quads)
      RedAddElement(4, q.data());
  }
  // Sloan rows: neighbours of each item (1-based) through the quads.
  void rows(std::vector<std::vector<int>> *r) const
  {
    r->assign(kN * kN + 1, {});
    for (int i = 1; i <= kN * kN; i++)
      (*r)[static_cast<size_t>(i)].push_back(i);
    for (const auto &q : quads)
      for (int a : q)
        for (int b : q) {
          // a and b are 0-based vertices, hence the + 1 on both. Two quads that share an edge meet
          // the same pair twice, so the search keeps a neighbour from being entered again; it
          // starts past the item's own entry.
          auto &row = (*r)[static_cast<size_t>(a) + 1];
          if (a != b && std::find(row.begin() + 1, row.end(), b + 1) == row.end())
            row.push_back(b + 1);
        }
  }
};

// Bandwidth and profile of a 1-based numbering over Sloan rows.
BP
bp_of(const std::vector<std::vector<int>> &rows, const std::vector<int> &num)
{
  BP r{0, 0};
  for (size_t i = 1; i < rows.size(); i++) {
    // Starting from the item's own number makes a row without a lower neighbour count 1, its
    // diagonal. Entry 0 of num is not used.
    int low = num[i];
    for (size_t j = 1; j < rows[i].size(); j++)
      low = std::min(low, num[static_cast<size_t>(rows[i][j])]);
    r.bandwidth = std::max(r.bandwidth, num[i] - low + 1);
    r.profile += num[i] - low + 1;
  }
  return r;
}

TEST(AitReorder, EveryOrderingNarrowsARandomlyNumberedGrid)
{
  const Grid grid;
  grid.graph();
  const BP random = bp();
  int best_profile = random.profile;
  std::printf("random numbering: bandwidth %d profile %d\n", random.bandwidth, random.profile);
  for (size_t a = 0; a < std::size(kOrderings); a++) {
    grid.graph();
    Order r(kOrderings[a]());
    ASSERT_TRUE(r);
    EXPECT_TRUE(is_perm(r.get(), Grid::kN * Grid::kN, 0));
    const BP b = bp();
    std::printf("%-5s bandwidth %d profile %d\n", kNames[a], b.bandwidth, b.profile);
    // Multiplying the left side avoids the rounding of an integer division. The bound is within
    // reach: row-by-row numbers give bandwidth 23, while a random numbering of 441 nodes can come
    // near 441.
    EXPECT_LT(b.bandwidth * 10, random.bandwidth) << kNames[a];
    EXPECT_LT(b.profile, random.profile) << kNames[a];
    best_profile = std::min(best_profile, b.profile);
  }
  RedEndGraph();

  std::vector<std::vector<int>> rows;
  grid.rows(&rows);
  std::vector<const int *> ptrs(rows.size(), nullptr);
  std::vector<int> cols(rows.size(), 0), renum(rows.size(), 0), ident(rows.size());
  for (size_t i = 1; i < rows.size(); i++) {
    // The pointers refer to the storage of rows, which must not grow or move until profmin has
    // returned. The count leaves out the item itself, so an inner grid node has 9 entries and a
    // count of 8.
    ptrs[i] = rows[i].data();
    cols[i] = static_cast<int>(rows[i].size()) - 1;
  }
  std::iota(ident.begin(), ident.end(), 0);
  ASSERT_EQ(profmin(Grid::kN * Grid::kN, cols.data(), ptrs.data(), renum.data()), 1);
  EXPECT_TRUE(is_perm(renum.data() + 1, Grid::kN * Grid::kN, 1));
  const BP before = bp_of(rows, ident), after = bp_of(rows, renum);
  std::printf("Sloan bandwidth %d profile %d (from %d, %d)\n", after.bandwidth, after.profile,
              before.bandwidth, before.profile);
  // A profile ordering: the least profile of all, a narrower band than the random one.
  EXPECT_LT(after.bandwidth * 5, before.bandwidth);
  EXPECT_LT(after.profile * 5, before.profile);
  // best_profile covers the random numbering and the five graph orderings. The figures can be
  // compared because the graph joins the nodes of a quad to one another, as grid.rows does.
  EXPECT_LT(after.profile, best_profile);
}

TEST(AitReorder, SloanKeepsTheNumberingItCannotImproveAndRefusesBadRows)
{
  // A chain numbered along itself: profile 2n - 1 is the least there is.
  constexpr int n = 6;
  std::vector<std::vector<int>> rows(n + 1);
  for (int i = 1; i <= n; i++) {
    rows[i].push_back(i);
    if (i > 1)
      rows[i].push_back(i - 1);
    if (i < n)
      rows[i].push_back(i + 1);
  }
  std::vector<const int *> ptrs(n + 1, nullptr);
  std::vector<int> cols(n + 1, 0), renum(n + 1, -1);
  for (int i = 1; i <= n; i++) {
    ptrs[i] = rows[i].data();
    cols[i] = static_cast<int>(rows[i].size()) - 1;
  }
  // Row 1 has length 1 and rows 2 to 6 have length 2, so the profile is 11. The reversed chain
  // gives 11 as well, so an equal profile is not enough here: the identity itself is expected
  // back.
  ASSERT_EQ(profmin(n, cols.data(), ptrs.data(), renum.data()), 1);
  for (int i = 1; i <= n; i++)
    EXPECT_EQ(renum[i], i);
  // A neighbour out of range or the item itself.
  rows[3][1] = n + 1;
  ptrs[3] = rows[3].data();
  EXPECT_EQ(profmin(n, cols.data(), ptrs.data(), renum.data()), 0);
  rows[3][1] = 3;
  EXPECT_EQ(profmin(n, cols.data(), ptrs.data(), renum.data()), 0);
  EXPECT_EQ(profmin(-1, cols.data(), ptrs.data(), renum.data()), 0);
}

TEST(AitReorder, ItemsWithManyNeighboursAreOrderedWhole)
{
  // A hub joined to 40 leaves, the hub numbered last: more neighbours than a fixed row of 29.
  constexpr int n = 41;
  std::vector<std::vector<int>> rows(n + 1);
  for (int i = 1; i < n; i++)
    rows[i] = {i, n};
  rows[n].push_back(n);
  for (int i = 1; i < n; i++)
    rows[n].push_back(i);
  std::vector<const int *> ptrs(n + 1, nullptr);
  std::vector<int> cols(n + 1, 0), renum(n + 1, 0);
  for (int i = 1; i <= n; i++) {
    ptrs[i] = rows[i].data();
    cols[i] = static_cast<int>(rows[i].size()) - 1;
  }
  ASSERT_EQ(profmin(n, cols.data(), ptrs.data(), renum.data()), 1);
  EXPECT_TRUE(is_perm(renum.data() + 1, n, 1));
  // Whatever the order, the profile does not grow.
  std::vector<int> ident(n + 1);
  std::iota(ident.begin(), ident.end(), 0);
  // In the given order the leaves count 1 each and the hub reaches back to item 1, which makes 40
  // + 41 = 81.
  EXPECT_LE(bp_of(rows, renum).profile, bp_of(rows, ident).profile);
  // One element of 41 nodes in the bandwidth graph: a complete graph.
  ASSERT_EQ(RedInitGraph(n), 1);
  std::vector<int> all(n);
  std::iota(all.begin(), all.end(), 0);
  EXPECT_EQ(RedAddElement(n, all.data()), n);
  EXPECT_EQ(bp().bandwidth, n);
  Order r(RedGPS());
  ASSERT_TRUE(r);
  EXPECT_TRUE(is_perm(r.get(), n, 0));
  RedEndGraph();
}

// ---- The analysis tables

std::vector<int>
read_reorder()
{
  // Reads up to the first thing that is not an integer. A file that cannot be opened also gives an
  // empty list, which the tests take as the sign that nothing was written.
  std::vector<int> out;
  std::ifstream in("reorder.dat");
  for (int v = 0; in >> v;)
    out.push_back(v);
  return out;
}

class AitReorderTables : public Ait {
protected:
  void SetUp() override
  {
    Ait::SetUp();
    scratch_.enter("ait_reorder");
  }
  void TearDown() override
  {
    // The name is relative, so the file has to go while the scratch directory is still the current
    // one.
    std::remove("reorder.dat");
    scratch_.leave();
    Ait::TearDown();
  }
  AitScratchDir scratch_;
};

// What the tables answer at one moment, copied out so that it outlasts a reordering. The mesh
// pointers serve as identities: a record that moved must still point at the same entity. Place 0
// is unused, which lets node and element numbers index directly.
struct Snapshot {
  std::vector<Ait3DVect> coords;                         ///< 1..N
  std::vector<std::vector<int>> conn;                    ///< 1..E
  std::vector<std::vector<int>> about;                   ///< 1..N, sorted
  std::vector<Face *> face;                              ///< 1..E
  std::vector<void *> top;                               ///< 1..N
  std::vector<float> resp;                               ///< 1..N, value 0 of each row
  std::vector<std::vector<std::pair<long, long>>> edges; ///< 1..N, edges about the node
  std::vector<Vertex *> vertex;                          ///< 1..N
  std::vector<Ait3DVect> normal;                         ///< 1..E
};

Snapshot
snapshot()
{
  Snapshot s;
  int nn = 0, ne = 0;
  AitGetNumNodes(&nn);
  AitGetNumElements(&ne);
  s.coords.resize(static_cast<size_t>(nn) + 1);
  s.about.resize(static_cast<size_t>(nn) + 1);
  s.top.resize(static_cast<size_t>(nn) + 1);
  s.resp.resize(static_cast<size_t>(nn) + 1);
  s.edges.resize(static_cast<size_t>(nn) + 1);
  s.vertex.resize(static_cast<size_t>(nn) + 1);
  lstHandle list = nullptr, edges = nullptr;
  lstINIT(&list, sizeof(int));
  lstINIT(&edges, sizeof(aitEdge));
  for (aitNode k = 1; k <= nn; k++) {
    EXPECT_EQ(AitGetCoord(k, &s.coords[static_cast<size_t>(k)]), 1);
    EXPECT_EQ(AitGetElemsAboutNode(k, list), 1);
    for (lstPos p = lstFIRST(list); p != lstEND(list); p = lstNEXT(list, p)) {
      lstPtr d = nullptr;
      lstRETRIEVE(list, p, &d);
      s.about[static_cast<size_t>(k)].push_back(*reinterpret_cast<int *>(d));
    }
    std::sort(s.about[static_cast<size_t>(k)].begin(), s.about[static_cast<size_t>(k)].end());
    s.top[static_cast<size_t>(k)] = AitGetNodeParent(k) ? ait.nodes[k].top : nullptr;
    float *row = nullptr;
    int *codes = nullptr;
    if (AitGetNodeResponse(k, &row, &codes) == 1)
      s.resp[static_cast<size_t>(k)] = row[0];
    EXPECT_EQ(AitGetEdgesAboutNode(k, edges), 1);
    for (lstPos p = lstFIRST(edges); p != lstEND(edges); p = lstNEXT(edges, p)) {
      lstPtr d = nullptr;
      lstRETRIEVE(edges, p, &d);
      const aitEdge e = *reinterpret_cast<aitEdge *>(d);
      s.edges[static_cast<size_t>(k)].emplace_back(e.nd0, e.nd1);
    }
    s.vertex[static_cast<size_t>(k)] = AitGetVertex(k);
  }
  lstFREE(&list);
  lstFREE(&edges);
  s.conn.resize(static_cast<size_t>(ne) + 1);
  s.face.resize(static_cast<size_t>(ne) + 1);
  s.normal.resize(static_cast<size_t>(ne) + 1);
  for (aitElem e = 1; e <= ne; e++) {
    s.conn[static_cast<size_t>(e)] = conn(e);
    s.face[static_cast<size_t>(e)] = AitGetMSHFace(e);
    EXPECT_EQ(AitGetNormal(e, &s.normal[static_cast<size_t>(e)]), 1);
  }
  return s;
}

// Every record's number is its index, and the mesh entities carry the same numbers.
void
expect_numbered_in_place()
{
  int nn = 0, ne = 0;
  AitGetNumNodes(&nn);
  AitGetNumElements(&ne);
  for (int k = 1; k <= nn; k++) {
    EXPECT_EQ(aitElc->node_info[k].node_num, k);
    EXPECT_EQ(aitElc->node_resp[k].node_num, k);
    // The type says whether top is a vertex or an edge, and the casts rely on it. Edges occur with
    // quadratic tables, where mid-side nodes are numbered too.
    const aitNodeMapping &m = ait.nodes[k];
    EXPECT_EQ(m.type == VERTEX ? vnum(static_cast<Vertex *>(m.top))
                               : enodenum(static_cast<Edge *>(m.top)),
              k);
  }
  for (int e = 1; e <= ne; e++) {
    EXPECT_EQ(aitElc->elem_info[e].elem_num, e);
    EXPECT_EQ(aitCrkElem.elem_info[e].num, e);
    Face *f = static_cast<Face *>(ait.elems[e].top);
    EXPECT_EQ(n(sas_msh_face(GET_BEMELEM_NUM, a(f->a_ptr), 0, 0, 0)), e);
    // The stored connectivity is the queried one.
    const std::vector<int> c = conn(e);
    ASSERT_EQ(aitElc->elem_info[e].num_nodes, static_cast<int>(c.size()));
    for (size_t j = 0; j < c.size(); j++)
      EXPECT_EQ(aitElc->elem_info[e].connectivity[j], c[j]);
  }
}

TEST_F(AitReorderTables, NodeReorderingMovesEveryRecordAndRenamesConnectivity)
{
  // The plate's quads added in a scrambled order, so that the vertices are numbered badly.
  std::vector<int> order(16);
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), std::mt19937(7));
  for (int q : order) {
    const float x0 = static_cast<float>(q % 4), y0 = static_cast<float>(q / 4);
    Face *f = nullptr;
    ASSERT_EQ(red_block_add(
                  RedBlockFace{
                      PLAN_FACE, {x0, y0, 0, x0 + 1, y0, 0, x0 + 1, y0 + 1, 0, x0, y0 + 1, 0}, {}},
                  &f),
              1);
  }
  // Linear and quadratic tables (mid-side nodes on the mesh edges).
  for (int order : {0, 1}) {
    SCOPED_TRACE(order);
    rebuild(order, aitSET);
    int nn = 0;
    AitGetNumNodes(&nn);
    ASSERT_EQ(nn, order == 0 ? 25 : 25 + 40);
    // Node k's first value is k.
    for (int k = 1; k <= nn; k++) {
      const int slot = 0;
      const float v = static_cast<float>(k);
      ASSERT_EQ(AitDefineNodeResponse(k, 1, &slot, &v), 1);
    }
    const Snapshot before = snapshot();
    ASSERT_EQ(AitReorderNodes(), 1);
    // Place k - 1 of the file holds the new number of old node k; the comparisons below go through
    // this map.
    const std::vector<int> nw = read_reorder();
    ASSERT_EQ(nw.size(), static_cast<size_t>(nn));
    ASSERT_TRUE(is_perm(nw.data(), nn, 1));
    // An identity map would let the comparisons below pass without a single record having moved.
    EXPECT_FALSE(std::is_sorted(nw.begin(), nw.end())) << "the plate's numbering is improvable";
    const Snapshot after = snapshot();
    for (int k = 1; k <= nn; k++) {
      const size_t o = static_cast<size_t>(k), m = static_cast<size_t>(nw[o - 1]);
      EXPECT_EQ(after.coords[m].x, before.coords[o].x);
      EXPECT_EQ(after.coords[m].y, before.coords[o].y);
      EXPECT_EQ(after.top[m], before.top[o]);
      EXPECT_EQ(after.resp[m], before.resp[o]);
      EXPECT_EQ(after.about[m], before.about[o]); // elements keep their numbers
      EXPECT_EQ(after.vertex[m], before.vertex[o]);
      std::vector<std::pair<long, long>> want;
      // The edges stay the same but their ends are renamed, each pair keeping its direction. Both
      // lists are sorted, since the order in which edges are listed about a node is not compared.
      for (auto [a0, a1] : before.edges[o])
        want.emplace_back(nw[static_cast<size_t>(a0) - 1], nw[static_cast<size_t>(a1) - 1]);
      std::sort(want.begin(), want.end());
      std::vector<std::pair<long, long>> got = after.edges[m];
      std::sort(got.begin(), got.end());
      EXPECT_EQ(got, want) << k;
    }
    for (size_t e = 1; e < before.conn.size(); e++) {
      std::vector<int> want;
      for (int c : before.conn[e])
        want.push_back(nw[static_cast<size_t>(c) - 1]);
      EXPECT_EQ(after.conn[e], want) << e;
      EXPECT_EQ(after.face[e], before.face[e]);
    }
    expect_numbered_in_place();
  }
}

TEST_F(AitReorderTables, ElementReorderingMovesEveryRecordAndTheFacesFollow)
{
  std::vector<Face *> faces;
  ASSERT_EQ(red_shell_plate_build(4, &faces, nullptr), 1);
  rebuild(0, aitSET);
  const Snapshot before = snapshot();
  ASSERT_EQ(AitReorderElements(), 1);
  const std::vector<int> nw = read_reorder();
  ASSERT_EQ(nw.size(), 16u);
  ASSERT_TRUE(is_perm(nw.data(), 16, 1));
  const Snapshot after = snapshot();
  for (size_t e = 1; e < before.conn.size(); e++) {
    const size_t m = static_cast<size_t>(nw[e - 1]);
    // Nodes keep their numbers here, so the connectivity moves unchanged with its element, and it
    // is the element lists about the nodes that have to be renamed.
    EXPECT_EQ(after.conn[m], before.conn[e]);
    EXPECT_EQ(after.face[m], before.face[e]);
    EXPECT_EQ(after.normal[m].z, before.normal[e].z);
  }
  for (size_t k = 1; k < before.about.size(); k++) {
    std::vector<int> want;
    for (int e : before.about[k])
      want.push_back(nw[static_cast<size_t>(e) - 1]);
    std::sort(want.begin(), want.end());
    EXPECT_EQ(after.about[k], want) << k;
    EXPECT_EQ(after.coords[k].x, before.coords[k].x);
  }
  expect_numbered_in_place();
}

TEST_F(AitReorderTables, AStripNumberedAlongItselfWritesTheIdentity)
{
  // One row of quads: elements and nodes are already in an order of least profile.
  for (int i = 0; i < 5; i++) {
    Face *f = nullptr;
    const float x0 = static_cast<float>(i);
    ASSERT_EQ(
        red_block_add(RedBlockFace{PLAN_FACE, {x0, 0, 0, x0 + 1, 0, 0, x0 + 1, 1, 0, x0, 1, 0}, {}},
                      &f),
        1);
  }
  rebuild(0, aitSET);
  ASSERT_EQ(AitReorderElements(), 1);
  // The five elements form a chain, which the numbers 1 to 5 already order with the least profile,
  // 9. The file is still written and holds the map 1, 2, 3, 4, 5.
  std::vector<int> want(5);
  std::iota(want.begin(), want.end(), 1);
  EXPECT_EQ(read_reorder(), want);
  expect_numbered_in_place();
  // Layers of one face are numbered together: a layered shell is refused and nothing written.
  ait_Reset();
  // The strip's file would otherwise be read back below and hide that the refused calls wrote
  // nothing.
  std::remove("reorder.dat");
  give_layers(add_square(10, 10, 1), {{0.0f, 0}, {0.1f, 1}});
  rebuild(0, aitSET);
  testing::internal::CaptureStdout();
  EXPECT_EQ(AitReorderElements(), 0);
  EXPECT_EQ(AitReorderNodes(), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find(
                "Renumbering of layered shells is not supported."),
            std::string::npos);
  EXPECT_TRUE(read_reorder().empty());
  // Without tables nothing is written.
  ait_Reset();
  std::remove("reorder.dat");
  EXPECT_EQ(AitReorderNodes(), 0);
  EXPECT_EQ(AitReorderElements(), 0);
  EXPECT_TRUE(read_reorder().empty());
}

TEST_F(AitReorderTables, DriversReportAndNumberFromOne)
{
  std::vector<Face *> faces;
  ASSERT_EQ(red_shell_plate_build(3, &faces, nullptr), 1);
  rebuild(0);
  // The values 0 to 4 are in a row and 9 lies outside them; that one too must give a full
  // numbering.
  for (int alg : {0, 1, 2, 3, 4, 9}) {
    SCOPED_TRACE(alg);
    Order nodes(reorder_nodes(alg)), elems(reorder_elems(alg));
    ASSERT_TRUE(nodes && elems);
    // A 3 x 3 plate has 16 nodes and 9 elements. The drivers count from 1, where the graph
    // orderings in kOrderings count from 0.
    EXPECT_TRUE(is_perm(nodes.get(), 16, 1));
    EXPECT_TRUE(is_perm(elems.get(), 9, 1));
  }
  Order sn(reorder_nodes_Sloan()), se(reorder_elems_Sloan());
  ASSERT_TRUE(sn && se);
  EXPECT_TRUE(is_perm(sn.get(), 16, 1));
  EXPECT_TRUE(is_perm(se.get(), 9, 1));
  AitReorderShellElements();
}

} // namespace
