#include "Utl/qtree.h"

#include "Utl/utl_echo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Geometry of a cell of a tree over the unit square, found by walking up to the root.
struct Box {
  float x, y, size;
  int level;
};

Box
box_of(qtCell cell)
{
  std::vector<qtFlag> path;
  for (qtCell c = cell; c->parent; c = c->parent) {
    qtFlag via = 0;
    qtParent(c, &via);
    path.push_back(via);
  }
  Box b{0.0f, 0.0f, 1.0f, 0};
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    b.size *= 0.5f;
    if (*it == qtNEflag || *it == qtSEflag)
      b.x += b.size;
    if (*it == qtNWflag || *it == qtNEflag)
      b.y += b.size;
    b.level++;
  }
  return b;
}

void
collect(qtCell cell, std::vector<qtCell> *all, std::vector<qtCell> *leaves)
{
  all->push_back(cell);
  if (qtLeaf(cell)) {
    leaves->push_back(cell);
    return;
  }
  collect(cell->NW, all, leaves);
  collect(cell->NE, all, leaves);
  collect(cell->SW, all, leaves);
  collect(cell->SE, all, leaves);
}

// Independent oracle of an edge neighbour: the cell that holds a point just across the
// middle of the given side, descending from the root by geometry and stopping at a leaf or
// at the cell's own level. Null when that point lies outside the unit square.
qtCell
geometric_nbr(qtCell root, qtCell cell, qtDirec dir, int *nbr_level)
{
  const Box b = box_of(cell);
  float px = b.x + 0.5f * b.size, py = b.y + 0.5f * b.size;
  const float step = 0.75f * b.size;
  if (dir == Ndirec)
    py += step;
  else if (dir == Sdirec)
    py -= step;
  else if (dir == Edirec)
    px += step;
  else
    px -= step;
  if (px < 0.0f || px >= 1.0f || py < 0.0f || py >= 1.0f)
    return nullptr;
  qtCell c = root;
  Box cb{0.0f, 0.0f, 1.0f, 0};
  while (!qtLeaf(c) && cb.level < b.level) {
    cb.size *= 0.5f;
    const bool east = px >= cb.x + cb.size, north = py >= cb.y + cb.size;
    if (east)
      cb.x += cb.size;
    if (north)
      cb.y += cb.size;
    c = north ? (east ? c->NE : c->NW) : (east ? c->SE : c->SW);
    cb.level++;
  }
  *nbr_level = cb.level;
  return c;
}

// Leaves whose edge neighbour on some side is a leaf coarser by more than max_diff levels.
int
unbalanced_leaves(qtCell root, int max_diff)
{
  std::vector<qtCell> all, leaves;
  collect(root, &all, &leaves);
  int bad = 0;
  for (qtCell leaf : leaves) {
    const int level = box_of(leaf).level;
    for (qtDirec d : {Ndirec, Sdirec, Edirec, Wdirec}) {
      int nl = 0;
      qtCell n = geometric_nbr(root, leaf, d, &nl);
      if (n && qtLeaf(n) && level - nl > max_diff) {
        bad++;
        break;
      }
    }
  }
  return bad;
}

// A tree over the unit square with random leaves divided, down to max_level.
qtCell
random_tree(std::mt19937 *rng, int divisions, int max_level)
{
  qtCell root = qtMakeRoot();
  for (int k = 0; k < divisions; ++k) {
    std::vector<qtCell> all, leaves;
    collect(root, &all, &leaves);
    std::uniform_int_distribution<size_t> pick(0, leaves.size() - 1);
    qtCell leaf = leaves[pick(*rng)];
    if (box_of(leaf).level < max_level)
      qtDivide(leaf);
  }
  return root;
}

// Divided cells of a tree, each named by its path of quadrants from the root ("" the root).
std::string
path_name(qtCell cell)
{
  std::string name;
  for (qtCell c = cell; c->parent; c = c->parent) {
    qtFlag via = 0;
    qtParent(c, &via);
    const char *q = via == qtNWflag ? "NW" : via == qtNEflag ? "NE" : via == qtSWflag ? "SW" : "SE";
    name = name.empty() ? q : std::string(q) + "." + name;
  }
  return name.empty() ? "root" : name;
}

std::vector<std::string>
divided_cells(qtCell root)
{
  std::vector<qtCell> all, leaves;
  collect(root, &all, &leaves);
  std::vector<std::string> out;
  for (qtCell c : all)
    if (!qtLeaf(c))
      out.push_back(path_name(c));
  return out;
}

TEST(Qtree, DivideMakesFourLeafChildrenAndKeepsAnExistingSubtree)
{
  qtCell root = qtMakeRoot();
  EXPECT_EQ(qtLeaf(root), 1);
  qtFlag via = 77;
  EXPECT_EQ(qtParent(root, &via), nullptr);
  EXPECT_EQ(via, 77u);

  qtDivide(root);
  EXPECT_EQ(qtLeaf(root), 0);
  const qtCell kids[4] = {root->NW, root->NE, root->SW, root->SE};
  const qtFlag flags[4] = {qtNWflag, qtNEflag, qtSWflag, qtSEflag};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(qtLeaf(kids[k]), 1);
    EXPECT_EQ(qtParent(kids[k], &via), root);
    EXPECT_EQ(via, flags[k]);
  }
  qtDivide(root->NE);
  qtCell ne_nw = root->NE->NW;
  qtDivide(root); // already divided: the subtree stays
  EXPECT_EQ(root->NE->NW, ne_nw);
  qtFreeSelf(root);
}

TEST(Qtree, MirrorAcrossBothAxes)
{
  struct Case {
    qtAxis axis;
    qtFlag quadrant;
    qtDirec expected;
  };
  const Case cases[] = {
      {EW_AXIS, qtNWflag, SWdirec}, {EW_AXIS, qtNEflag, SEdirec}, {EW_AXIS, qtSWflag, NWdirec},
      {EW_AXIS, qtSEflag, NEdirec}, {NS_AXIS, qtNWflag, NEdirec}, {NS_AXIS, qtNEflag, NWdirec},
      {NS_AXIS, qtSWflag, SEdirec}, {NS_AXIS, qtSEflag, SWdirec},
  };
  for (const Case &c : cases)
    EXPECT_EQ(qtMirror(c.axis, c.quadrant), c.expected) << c.axis << " " << c.quadrant;
}

TEST(Qtree, RootAndItsChildrenHaveNeighboursOnlyAmongSiblings)
{
  qtCell root = qtMakeRoot();
  int level = -5;
  for (qtDirec d : {Ndirec, Sdirec, Edirec, Wdirec})
    EXPECT_EQ(qtFindNbr(root, root, 0, d, &level), nullptr);
  EXPECT_EQ(level, -5);

  qtDivide(root);
  struct Case {
    qtCell cell;
    qtDirec dir;
    qtCell expected;
  };
  const Case cases[] = {
      {root->NW, Ndirec, nullptr},  {root->NW, Wdirec, nullptr},  {root->NW, Edirec, root->NE},
      {root->NW, Sdirec, root->SW}, {root->NE, Ndirec, nullptr},  {root->NE, Edirec, nullptr},
      {root->NE, Wdirec, root->NW}, {root->NE, Sdirec, root->SE}, {root->SW, Sdirec, nullptr},
      {root->SW, Wdirec, nullptr},  {root->SW, Ndirec, root->NW}, {root->SW, Edirec, root->SE},
      {root->SE, Sdirec, nullptr},  {root->SE, Edirec, nullptr},  {root->SE, Ndirec, root->NE},
      {root->SE, Wdirec, root->SW},
  };
  for (const Case &c : cases) {
    level = -5;
    EXPECT_EQ(qtFindNbr(root, c.cell, 1, c.dir, &level), c.expected) << path_name(c.cell) << c.dir;
    EXPECT_EQ(level, c.expected ? 1 : -5);
  }
  EXPECT_EQ(qtFindNbr(root, root->NW, 1, NWdirec, &level), nullptr);
  qtFreeSelf(root);
}

TEST(Qtree, NeighbourIsNeverFinerThanTheCell)
{
  qtCell root = qtMakeRoot();
  qtDivide(root);
  qtDivide(root->NE);
  int level = -1;
  EXPECT_EQ(qtFindNbr(root, root->NW, 1, Edirec, &level), root->NE);
  EXPECT_EQ(level, 1);
  // And from the finer side the coarser cell is found at its own level.
  EXPECT_EQ(qtFindNbr(root, root->NE->SW, 2, Wdirec, &level), root->NW);
  EXPECT_EQ(level, 1);
  EXPECT_EQ(qtFindNbr(root, root->NE->SW, 2, Sdirec, &level), root->SE);
  EXPECT_EQ(level, 1);
  EXPECT_EQ(qtFindNbr(root, root->NE->SW, 2, Edirec, &level), root->NE->SE);
  EXPECT_EQ(level, 2);
  qtFreeSelf(root);
}

TEST(Qtree, NeighboursMatchTheGeometryOnRandomTrees)
{
  std::mt19937 rng(11);
  for (int t = 0; t < 20; ++t) {
    qtCell root = random_tree(&rng, 60, 7);
    std::vector<qtCell> all, leaves;
    collect(root, &all, &leaves);
    for (qtCell c : all) {
      const int level = box_of(c).level;
      for (qtDirec d : {Ndirec, Sdirec, Edirec, Wdirec}) {
        int got_level = -1, want_level = -1;
        qtCell want = geometric_nbr(root, c, d, &want_level);
        ASSERT_EQ(qtFindNbr(root, c, level, d, &got_level), want) << path_name(c) << " " << d;
        if (want) {
          ASSERT_EQ(got_level, want_level);
        }
      }
    }
    qtFreeSelf(root);
  }
}

TEST(Qtree, FindCellSendsDividingLinesEastAndNorth)
{
  qtCell root = qtMakeRoot();
  qtDivide(root);
  qtDivide(root->SE);
  struct Case {
    g2dPt pt;
    qtCell expected;
    g2dPt corner;
    float size;
  };
  // Root square: corner (2, 4), edge 8.
  const Case cases[] = {
      {{6.0f, 5.0f}, root->SE->SW, {6.0f, 4.0f}, 2.0f}, // on the vertical centre line
      {{3.0f, 8.0f}, root->NW, {2.0f, 8.0f}, 4.0f},     // on the horizontal centre line
      {{6.0f, 8.0f}, root->NE, {6.0f, 8.0f}, 4.0f},     // the centre itself
      {{8.0f, 6.0f}, root->SE->NE, {8.0f, 6.0f}, 2.0f}, // centre of the SE child
      {{2.0f, 4.0f}, root->SW, {2.0f, 4.0f}, 4.0f},     // the root's corner
      {{-50.0f, 1e6f}, root->NW, {2.0f, 8.0f}, 4.0f},   // outside: a boundary leaf
      {{99.0f, -3.0f}, root->SE->SE, {8.0f, 4.0f}, 2.0f},
  };
  for (const Case &c : cases) {
    g2dPt origin{2.0f, 4.0f};
    float size = 8.0f;
    EXPECT_EQ(qtFindCell(&c.pt, root, &origin, &size), c.expected) << c.pt.x << "," << c.pt.y;
    EXPECT_EQ(origin.x, c.corner.x);
    EXPECT_EQ(origin.y, c.corner.y);
    EXPECT_EQ(size, c.size);
  }
  // A leaf given as cell is its own answer.
  g2dPt origin{2.0f, 4.0f};
  float size = 8.0f;
  const g2dPt pt{7.0f, 7.0f};
  EXPECT_EQ(qtFindCell(&pt, root->NW, &origin, &size), root->NW);
  EXPECT_EQ(size, 8.0f);
  qtFreeSelf(root);
}

TEST(Qtree, EnforceSizeDividesToTheFirstSizeNotAboveTheGivenOne)
{
  struct Case {
    float given;
    size_t leaves;
  };
  const Case cases[] = {
      {1.0f, 1},   // equal to the root: nothing
      {5.0f, 1},   // larger
      {0.5f, 4},   // exactly one level
      {0.3f, 16},  // two levels (0.25)
      {0.25f, 16}, // exactly two levels
      {0.0f, 1},   // not positive: nothing
      {-1.0f, 1},
  };
  for (const Case &c : cases) {
    qtCell root = qtMakeRoot();
    const float root_size = 1.0f;
    qtEnforceSmallerThanGivenSize(root, &root_size, &c.given);
    std::vector<qtCell> all, leaves;
    collect(root, &all, &leaves);
    EXPECT_EQ(leaves.size(), c.leaves) << c.given;
    for (qtCell leaf : leaves) {
      EXPECT_LE(box_of(leaf).size, c.given > 0.0f && c.given < 1.0f ? c.given : 1.0f);
    }
    qtFreeSelf(root);
  }
  // An already finer part of the tree is left as it is; coarse leaves are divided.
  qtCell root = qtMakeRoot();
  qtDivide(root);
  qtDivide(root->NW);
  qtDivide(root->NW->NW);
  const float root_size = 1.0f, given = 0.25f;
  qtEnforceSmallerThanGivenSize(root, &root_size, &given);
  std::vector<qtCell> all, leaves;
  collect(root, &all, &leaves);
  EXPECT_EQ(leaves.size(), 19u);
  qtFreeSelf(root);
}

TEST(Qtree, BalancingDividesOnlyTheCoarseNeighbours)
{
  qtCell root = qtMakeRoot();
  qtDivide(root);
  qtDivide(root->SW);
  qtDivide(root->SW->NE);
  qtRefineToGivenLevelDiff(root, root, 0, 1);
  EXPECT_EQ(divided_cells(root), (std::vector<std::string>{"root", "NW", "SW", "SW.NE", "SE"}));
  EXPECT_EQ(unbalanced_leaves(root, 1), 0);
  qtFreeSelf(root);

  // With max_diff 2 the same tree is already balanced.
  root = qtMakeRoot();
  qtDivide(root);
  qtDivide(root->SW);
  qtDivide(root->SW->NE);
  qtRefineToGivenLevelDiff(root, root, 0, 2);
  EXPECT_EQ(divided_cells(root), (std::vector<std::string>{"root", "SW", "SW.NE"}));
  qtFreeSelf(root);
}

TEST(Qtree, BalancingDividesAMuchCoarserNeighbourAsOftenAsNeeded)
{
  // The leaves at the bottom of NW.SW.SW.SW (level 5) touch the root's SW child (level 1):
  // one division of SW is not enough, and no later leaf touches the same cells.
  qtCell root = qtMakeRoot();
  qtDivide(root);
  qtDivide(root->NW);
  qtDivide(root->NW->SW);
  qtDivide(root->NW->SW->SW);
  qtDivide(root->NW->SW->SW->SW);
  qtRefineToGivenLevelDiff(root, root, 0, 1);
  EXPECT_EQ(unbalanced_leaves(root, 1), 0);
  qtFreeSelf(root);
}

TEST(Qtree, BalancingLeavesNoCoarseNeighbourOnRandomTrees)
{
  std::mt19937 rng(5);
  for (int max_diff : {0, 1, 2}) {
    for (int t = 0; t < 10; ++t) {
      qtCell root = random_tree(&rng, 30, 6);
      qtRefineToGivenLevelDiff(root, root, 0, max_diff);
      EXPECT_EQ(unbalanced_leaves(root, max_diff), 0) << "max_diff " << max_diff << " tree " << t;
      qtFreeSelf(root);
    }
  }
}

TEST(Qtree, ErrorReportsAndEndsWithStatusOne)
{
  const std::string file = ::testing::TempDir() + "qtree_error.txt";
  std::remove(file.c_str());
  EXPECT_EXIT(
      {
        echo_file = std::fopen(file.c_str(), "w");
        print_echo = 1;
        qtError("cell out of range");
      },
      ::testing::ExitedWithCode(1), "");
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "\nERROR: cell out of range\n   (program exiting with error status)");
  std::remove(file.c_str());
}

} // namespace
