#include "Msh3D/kelvo_bdry_oct3d.h"

#include "Msh3D/kelvo_advn_frt3d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using P3 = std::array<double, 3>;
using F3 = std::array<int, 3>;

class Msh3DOct : public ::testing::Test {
protected:
  void SetUp() override
  {
    Msh3DOctFreeAll();
    msh3d_run_state().ref_factor = 0.4;
  }
  void TearDown() override
  {
    Msh3DOctFreeAll();
  }

  int build(const std::vector<P3> &nodes, const std::vector<F3> &faces)
  {
    np.clear();
    fp.clear();
    for (const P3 &p : nodes)
      np.push_back(p.data());
    for (const F3 &f : faces)
      fp.push_back(f.data());
    int gen = 7;
    double *gen_nodes = nullptr;
    int rc = Msh3DInternalNodes(static_cast<int>(nodes.size()), static_cast<int>(faces.size()),
                                np.data(), fp.data(), &gen, &gen_nodes);
    EXPECT_EQ(gen, 7); // the interior-node arguments are not touched
    EXPECT_EQ(gen_nodes, nullptr);
    return rc;
  }

  static double size_at(const P3 &p, int *level = nullptr, P3 *centre = nullptr)
  {
    double c[3] = {0, 0, 0};
    int l = -1;
    double s = Msh3DOptimalNodes(p.data(), c, &l);
    if (level)
      *level = l;
    if (centre)
      *centre = {c[0], c[1], c[2]};
    return s;
  }

  std::vector<const double *> np;
  std::vector<const int *> fp;
};

// An empty octant as a box and the level of its side (cube side / 2^level).
struct Leaf {
  double lo[3], hi[3];
  int level;
};

void
collect_leaves(
    Msh3DOctTree t, const double lo[3], const double hi[3], int level, std::vector<Leaf> &out)
{
  for (int k = 0; k < 8; k++) {
    Leaf leaf;
    for (int a = 0; a < 3; a++) {
      double mid = (lo[a] + hi[a]) / 2;
      leaf.lo[a] = (k >> a) & 1 ? mid : lo[a];
      leaf.hi[a] = (k >> a) & 1 ? hi[a] : mid;
    }
    leaf.level = level + 1;
    if (t->child[k])
      collect_leaves(t->child[k], leaf.lo, leaf.hi, level + 1, out);
    else
      out.push_back(leaf);
  }
}

// Largest level difference between an empty octant and the empty octant found just across one
// of its faces (probed at 0.3 of its side, so that no probe lies on a mid-plane).
int
worst_imbalance(const Msh3DOctState &s)
{
  std::vector<Leaf> leaves;
  collect_leaves(s.root, s.gmin, s.gmax, 0, leaves);
  int worst = 0;
  for (const Leaf &leaf : leaves)
    for (int d = 0; d < 6; d++) {
      int axis = d % 3;
      double side = leaf.hi[0] - leaf.lo[0];
      double p[3], c[3];
      for (int a = 0; a < 3; a++)
        p[a] = (leaf.lo[a] + leaf.hi[a]) / 2;
      p[axis] = d < 3 ? leaf.hi[axis] + 0.3 * side : leaf.lo[axis] - 0.3 * side;
      if (p[axis] < s.gmin[axis] || p[axis] > s.gmax[axis])
        continue;
      int level = 0;
      Msh3DOptimalNodes(p, c, &level);
      worst = std::max(worst, std::abs(level - leaf.level));
    }
  return worst;
}

int
count_cells(Msh3DOctTree t)
{
  int n = 1;
  for (Msh3DOctTree c : t->child)
    if (c)
      n += count_cells(c);
  return n;
}

int
count_blocks()
{
  int n = 0;
  for (Msh3DOctTree b = msh3d_oct_state().oct_block_ptr; b; b = b[0].child[0])
    n++;
  return n;
}

// A tetrahedron spanning the unit cube: every face is larger than side² × 0.4.
const std::vector<P3> kBigNodes = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
const std::vector<F3> kBigFaces = {{0, 1, 4}, {1, 2, 4}, {2, 0, 4}};

TEST_F(Msh3DOct, LargeFacesKeepOneRootAndHalfTheCube)
{
  ASSERT_EQ(build(kBigNodes, kBigFaces), 1);
  const Msh3DOctState &s = msh3d_oct_state();
  ASSERT_NE(s.root, nullptr);
  for (Msh3DOctTree c : s.root->child)
    EXPECT_EQ(c, nullptr);
  for (P3 p : {P3{0.1, 0.1, 0.1}, P3{0.9, 0.2, 0.7}, P3{0.5, 0.5, 0.5}}) {
    int level = 0;
    P3 centre;
    EXPECT_EQ(size_at(p, &level, &centre), 0.5);
    EXPECT_EQ(level, 1);
    for (int a = 0; a < 3; a++)
      EXPECT_EQ(centre[a], p[a] > 0.5 ? 0.75 : 0.25);
  }
}

TEST_F(Msh3DOct, RootCubeWidensTheShorterAxesAndBreaksTiesInAxisOrder)
{
  struct Case {
    P3 lo, hi;
    P3 gmin, gmax;
  };
  const Case cases[] = {
      {{0, 0, 0}, {4, 2, 1}, {0, -1, -1.5}, {4, 3, 2.5}}, // x largest
      {{0, 0, 0}, {1, 4, 2}, {-1.5, 0, -1}, {2.5, 4, 3}}, // y largest
      {{0, 0, 0}, {1, 2, 4}, {-1.5, -1, 0}, {2.5, 3, 4}}, // z largest
      {{0, 0, 0}, {2, 2, 2}, {0, 0, 0}, {2, 2, 2}},       // all equal: x
      {{0, 0, 0}, {1, 3, 3}, {-1, 0, 0}, {2, 3, 3}},      // y and z tie: y keeps its limits
      {{-1, 5, 0}, {3, 6, 4}, {-1, 3.5, 0}, {3, 7.5, 4}}, // x and z tie: x
  };
  for (const Case &c : cases) {
    ASSERT_EQ(build({c.lo, c.hi}, {}), 1);
    const Msh3DOctState &s = msh3d_oct_state();
    for (int a = 0; a < 3; a++) {
      EXPECT_EQ(s.gmin[a], c.gmin[a]);
      EXPECT_EQ(s.gmax[a], c.gmax[a]);
      EXPECT_EQ(s.bmin[a], c.lo[a]);
      EXPECT_EQ(s.bmax[a], c.hi[a]);
    }
  }
}

TEST_F(Msh3DOct, CentroidOnMidPlanesRefinesUpperAndLowerOctant)
{
  // Cube [0, 2]^3; a face of area 0.32 refines the root (side 2) and the cells of side 1, not
  // those of side 0.5. Its centroid lies on the mid-plane x = 1, or on x = 1 and y = 1.
  struct Case {
    std::vector<P3> face;
    std::vector<int> children;
  };
  const Case cases[] = {
      {{{1, 0, 0}, {1, 0.8, 0}, {1, 0, 0.8}}, {0, 1}},
      {{{0.75, 0.75, 0.25}, {1.25, 0.75, 0.25}, {1.0, 1.5, 0.25}}, {0, 3}},
      {{{0.2, 0.1, 0.1}, {1.0, 0.1, 0.1}, {0.2, 0.9, 0.1}}, {0}},
  };
  for (const Case &c : cases) {
    std::vector<P3> nodes = {{0, 0, 0}, {2, 2, 2}};
    nodes.insert(nodes.end(), c.face.begin(), c.face.end());
    ASSERT_EQ(build(nodes, {{2, 3, 4}}), 1);
    const Msh3DOctState &s = msh3d_oct_state();
    for (int k = 0; k < 8; k++) {
      bool want = std::find(c.children.begin(), c.children.end(), k) != c.children.end();
      EXPECT_EQ(s.root->child[k] != nullptr, want) << "octant " << k;
      if (s.root->child[k]) {
        EXPECT_EQ(s.root->child[k]->parent, s.root);
        for (Msh3DOctTree g : s.root->child[k]->child)
          EXPECT_EQ(g, nullptr);
      }
    }
  }
}

TEST_F(Msh3DOct, QueryOnMidPlaneGoesLowAndOutsidePointsBySide)
{
  ASSERT_EQ(build(kBigNodes, kBigFaces), 1);
  P3 centre;
  int level = 0;
  EXPECT_EQ(size_at({0.5, 0.5, 0.5}, &level, &centre), 0.5);
  EXPECT_EQ(centre, (P3{0.25, 0.25, 0.25}));
  size_at({0.5, 0.75, 0.5}, &level, &centre);
  EXPECT_EQ(centre, (P3{0.25, 0.75, 0.25}));
  size_at({-3.0, 7.0, 0.6}, &level, &centre);
  EXPECT_EQ(centre, (P3{0.25, 0.75, 0.75}));
}

TEST_F(Msh3DOct, NoTreeGivesZeroAndLeavesTheOutputs)
{
  double c[3] = {9, 9, 9};
  int level = 42;
  double p[3] = {0, 0, 0};
  EXPECT_EQ(Msh3DOptimalNodes(p, c, &level), 0.0);
  EXPECT_EQ(c[0], 9.0);
  EXPECT_EQ(level, 42);
}

TEST_F(Msh3DOct, SizeIsTheCubeOverTwoToTheLevelAndFollowsTheFaceArea)
{
  // One small face at a time in the unit cube: the empty octant holding its centroid has a
  // side h with h² × f < area ≤ 4 h² × f, and every size is the cube side over 2^level.
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> pos(0.05, 0.75), scale(0.001, 0.2);
  for (int trial = 0; trial < 40; trial++) {
    P3 c{pos(rng), pos(rng), pos(rng)};
    double e = scale(rng);
    std::vector<P3> nodes = {
        {0, 0, 0}, {1, 1, 1}, c, {c[0] + e, c[1], c[2]}, {c[0], c[1] + e, c[2]}};
    ASSERT_EQ(build(nodes, {{2, 3, 4}}), 1);
    double area = e * e / 2;
    P3 centroid{c[0] + e / 3, c[1] + e / 3, c[2]};
    int level = 0;
    double h = size_at(centroid, &level);
    EXPECT_EQ(h, std::ldexp(1.0, -level));
    EXPECT_LT(h * h * 0.4, area);
    EXPECT_LE(area, 4 * h * h * 0.4);
    P3 probe{pos(rng), pos(rng), pos(rng)};
    double size = size_at(probe, &level);
    EXPECT_EQ(size, std::ldexp(1.0, -level));
  }
}

TEST_F(Msh3DOct, BalancingLeavesNoEmptyOctantNextToOneTwoLevelsFiner)
{
  // Tiny faces in a large cube: without balancing the refined paths sit beside big empty
  // octants; after the pass neighbouring empty octants differ by one level at most.
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> pos(0.0, 1.0);
  for (int trial = 0; trial < 6; trial++) {
    std::vector<P3> nodes = {{0, 0, 0}, {1, 1, 1}};
    std::vector<F3> faces;
    double e = trial % 2 ? 1e-3 : 1e-6;
    for (int f = 0; f <= trial; f++) {
      P3 c{pos(rng), pos(rng), pos(rng)};
      int b = static_cast<int>(nodes.size());
      nodes.push_back(c);
      nodes.push_back({c[0] + e, c[1], c[2]});
      nodes.push_back({c[0], c[1], c[2] + e});
      faces.push_back({b, b + 1, b + 2});
    }
    ASSERT_EQ(build(nodes, faces), 1);
    EXPECT_LE(worst_imbalance(msh3d_oct_state()), 1) << "trial " << trial;

    // The same tree without the balancing pass is unbalanced, so the check has teeth.
    Msh3DOctFreeAll();
    Msh3DOctState &s = msh3d_oct_state();
    for (const F3 &f : faces) {
      const P3 &a = nodes[f[0]], &b = nodes[f[1]], &c = nodes[f[2]];
      double centroid[3];
      for (int k = 0; k < 3; k++)
        centroid[k] = (a[k] + b[k] + c[k]) / 3;
      s.root = Msh3DBdryOct(s.root, nullptr, 0, s.gmin, s.gmax, e * e / 2, centroid, 0.4);
    }
    EXPECT_GT(worst_imbalance(s), 1);
  }
}

TEST_F(Msh3DOct, QueriesAfterABuildAnswerAsTheCellDescentAndFollowLaterEdits)
{
  // Faces of many sizes on a grid of mid-planes, so that queries meet deep and shallow cells
  // and points exactly on the splits; the answers must be the cell descent's to the bit.
  std::mt19937 rng(23);
  std::uniform_real_distribution<double> pos(0.0, 1.0), scale(1e-4, 0.1);
  std::vector<P3> nodes = {{0, 0, 0}, {1, 1, 1}};
  std::vector<F3> faces;
  for (int f = 0; f < 60; f++) {
    P3 c{pos(rng), pos(rng), pos(rng)};
    double e = scale(rng);
    int b = static_cast<int>(nodes.size());
    nodes.push_back(c);
    nodes.push_back({c[0] + e, c[1], c[2]});
    nodes.push_back({c[0], c[1] + e, c[2]});
    faces.push_back({b, b + 1, b + 2});
  }
  ASSERT_EQ(build(nodes, faces), 1);
  Msh3DOctState &s = msh3d_oct_state();
  ASSERT_GT(count_cells(s.root), 400);
  auto same_as_descent = [&](const P3 &p) {
    double c0[3] = {0, 0, 0}, c1[3] = {0, 0, 0};
    int l0 = -1, l1 = -2;
    double want = Msh3DOctSize(s.root, s.gmin, s.gmax, 1, p.data(), c0, &l0);
    double got = Msh3DOptimalNodes(p.data(), c1, &l1);
    return want == got && l0 == l1 && c0[0] == c1[0] && c0[1] == c1[1] && c0[2] == c1[2];
  };
  std::uniform_int_distribution<int> eighths(-1, 9);
  for (int i = 0; i < 4000; i++) {
    P3 p{pos(rng), pos(rng), pos(rng)};
    if (i % 4 == 0) // on the mid-planes of the upper levels, and outside the cube
      p = {eighths(rng) / 8.0, eighths(rng) / 8.0, eighths(rng) / 8.0};
    ASSERT_TRUE(same_as_descent(p)) << p[0] << " " << p[1] << " " << p[2];
  }

  // A face added to the built tree is seen by the next query.
  P3 far{0.93, 0.07, 0.51};
  int before = 0, after = 0;
  size_at(far, &before);
  s.root = Msh3DBdryOct(s.root, nullptr, 0, s.gmin, s.gmax, 1e-8, far.data(), 0.4);
  size_at(far, &after);
  EXPECT_GT(after, before);
  EXPECT_TRUE(same_as_descent(far));
}

TEST_F(Msh3DOct, DegenerateFacesAreRefusedAndTheDepthIsBounded)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<P3> nodes = {{0, 0, 0},       {1, 1, 1},       {0.3, 0.3, 0.3}, {0.3, 0.3, 0.3},
                           {0.6, 0.3, 0.3}, {nan, 0.5, 0.5}, {0.5, 0.5, 0.6}};
  // A face of no area, one with a coordinate that is not a number, one with a bad index.
  EXPECT_EQ(build(nodes, {{2, 3, 4}, {5, 4, 6}, {2, 4, 99}}), 0);
  const Msh3DOctState &s = msh3d_oct_state();
  EXPECT_EQ(s.refused_faces, 3);
  ASSERT_NE(s.root, nullptr);
  EXPECT_EQ(count_cells(s.root), 1);
  EXPECT_EQ(s.gmax[0], 1.0); // the node that is not finite stays out of the box

  // A face far smaller than anything the levels can resolve refines down to the bound only.
  std::vector<P3> tiny = {
      {0, 0, 0}, {1, 1, 1}, {1e-75, 1e-75, 1e-75}, {2e-75, 1e-75, 1e-75}, {1e-75, 2e-75, 1e-75}};
  ASSERT_EQ(build(tiny, {{2, 3, 4}}), 1);
  int level = 0;
  double h = size_at({1e-75, 1e-75, 1e-75}, &level);
  EXPECT_EQ(level, MSH3D_OCT_MAX_LEVEL + 1);
  EXPECT_EQ(h, std::ldexp(1.0, -level));
}

TEST_F(Msh3DOct, ANewBuildReleasesTheCellsOfThePreviousOne)
{
  std::vector<P3> nodes = {
      {0, 0, 0}, {1, 1, 1}, {0.2, 0.2, 0.2}, {0.2001, 0.2, 0.2}, {0.2, 0.2001, 0.2}};
  ASSERT_EQ(build(nodes, {{2, 3, 4}}), 1);
  int blocks = count_blocks();
  int cells = count_cells(msh3d_oct_state().root);
  ASSERT_GT(cells, MSH3D_OCT_BLOCK); // more than one block in use
  for (int run = 0; run < 5; run++)
    ASSERT_EQ(build(nodes, {{2, 3, 4}}), 1);
  EXPECT_EQ(count_blocks(), blocks);
  EXPECT_EQ(count_cells(msh3d_oct_state().root), cells);
  Msh3DOctFreeAll();
  EXPECT_EQ(msh3d_oct_state().root, nullptr);
  EXPECT_EQ(count_blocks(), 0);
}

TEST_F(Msh3DOct, PoolHandsOutClearedCellsFromBlocksOfNinetyNine)
{
  std::vector<Msh3DOctTree> cells;
  for (int i = 0; i < MSH3D_OCT_BLOCK - 1; i++)
    cells.push_back(Msh3DOctAlloc());
  EXPECT_EQ(count_blocks(), 1);
  cells[5]->flags = 3;
  cells[5]->child[2] = cells[6];
  Msh3DOctFree(cells[5]);
  Msh3DOctTree again = Msh3DOctAlloc();
  EXPECT_EQ(again, cells[5]);
  EXPECT_EQ(again->flags, 0);
  for (Msh3DOctTree c : again->child)
    EXPECT_EQ(c, nullptr);
  Msh3DOctAlloc();
  EXPECT_EQ(count_blocks(), 2);
}

} // namespace
