#include "Msh3D/kelvo_point_tree.h"
#include "Msh3D/kelvo_range_tree.h"
#include "Msh3D/kelvo_tree_int.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

// Both trees are checked against brute force over a plain model of their entries, and their
// structure (split order after a build, subtree boxes, balance) through the exposed root.

namespace {

struct P3 {
  double x[3];
};

// Coordinate arrays as the trees take them (vectors of C arrays cannot be copied).
using Coords = std::unique_ptr<double[][3]>;

Coords
coords(size_t n)
{
  return Coords(new double[n ? n : 1][3]());
}

// ---- Structure walks, the same for both node types ----

template <class Node>
int
node_count(const Node *n)
{
  return n ? 1 + node_count(n->llink) + node_count(n->rlink) : 0;
}

template <class Node>
int
depth_of(const Node *n)
{
  return n ? 1 + std::max(depth_of(n->llink), depth_of(n->rlink)) : 0;
}

const double *
key_of(const PointNode *n)
{
  return n->pt;
}
const double *
key_of(const RangeNode *n)
{
  return n->mid;
}
void
entry_box(const PointNode *n, const double **lo, const double **hi)
{
  *lo = *hi = n->pt;
}
void
entry_box(const RangeNode *n, const double **lo, const double **hi)
{
  *lo = n->min;
  *hi = n->max;
}

template <class Node>
void
collect(const Node *n, std::vector<const Node *> *out)
{
  if (!n)
    return;
  out->push_back(n);
  collect(n->llink, out);
  collect(n->rlink, out);
}

// Every subtree box holds the boxes of the subtree's active entries; returns false at the first
// node where it does not.
template <class Node>
bool
boxes_cover(const Node *n)
{
  if (!n)
    return true;
  std::vector<const Node *> sub;
  collect(n, &sub);
  for (const Node *e : sub) {
    if (!e->active)
      continue;
    const double *lo, *hi;
    entry_box(e, &lo, &hi);
    for (int k = 0; k < 3; k++) {
      if (lo[k] < n->gmin[k] || hi[k] > n->gmax[k])
        return false;
    }
  }
  return boxes_cover(n->llink) && boxes_cover(n->rlink);
}

// After a build: keys left of a node are not above its key, keys right of it not below.
template <class Node>
bool
split_order_holds(const Node *n, int depth)
{
  if (!n)
    return true;
  int k = depth % 3;
  std::vector<const Node *> left, right;
  collect(n->llink, &left);
  collect(n->rlink, &right);
  for (const Node *e : left)
    if (key_of(e)[k] > key_of(n)[k])
      return false;
  for (const Node *e : right)
    if (key_of(e)[k] < key_of(n)[k])
      return false;
  return split_order_holds(n->llink, depth + 1) && split_order_holds(n->rlink, depth + 1);
}

// ---- The brute-force model ----

struct Entry {
  int id;
  double lo[3], hi[3]; // a point has lo == hi
  bool active;
};

bool
meets(const Entry &e, const double imin[3], const double imax[3])
{
  for (int k = 0; k < 3; k++) {
    if (!(imin[k] <= e.hi[k] && e.lo[k] <= imax[k]))
      return false;
  }
  return true;
}

std::vector<int>
brute(const std::vector<Entry> &model, const double imin[3], const double imax[3])
{
  std::vector<int> ids;
  for (const Entry &e : model)
    if (e.active && meets(e, imin, imax))
      ids.push_back(e.id);
  std::sort(ids.begin(), ids.end());
  return ids;
}

// The active entries meeting the box in the tree's own preorder: the order a query must keep.
template <class Node>
std::vector<int>
preorder_hits(const Node *root, const double imin[3], const double imax[3])
{
  std::vector<const Node *> all;
  collect(root, &all);
  std::vector<int> ids;
  for (const Node *n : all) {
    const double *lo, *hi;
    entry_box(n, &lo, &hi);
    bool hit = n->active;
    for (int k = 0; k < 3 && hit; k++)
      hit = imin[k] <= hi[k] && lo[k] <= imax[k];
    if (hit)
      ids.push_back(n->c_data);
  }
  return ids;
}

// The answer of one of the trees' queries, its array handed back.
std::vector<int>
answer(int *(*query)(const double *, const double *, int *),
       void (*clean)(void),
       const double imin[3],
       const double imax[3])
{
  int size = -1;
  int *res = query(imin, imax, &size);
  EXPECT_NE(res, nullptr);
  std::vector<int> ids(res, res + size);
  clean();
  return ids;
}

std::vector<int>
point_query(const double imin[3], const double imax[3])
{
  return answer(QueryPointTree, QueryCleanPointTree, imin, imax);
}

std::vector<int>
range_query(const double imin[3], const double imax[3])
{
  return answer(QueryRangeTree, QueryCleanRangeTree, imin, imax);
}

std::vector<int>
sorted(std::vector<int> v)
{
  std::sort(v.begin(), v.end());
  return v;
}

class PointTree : public ::testing::Test {
protected:
  void TearDown() override
  {
    QueryCleanPointTree();
    CleanPointTree();
  }
};

class RangeTree : public ::testing::Test {
protected:
  void TearDown() override
  {
    QueryCleanRangeTree();
    CleanRangeTree();
  }
};

void
build_points(const std::vector<P3> &pts, const std::vector<int> &ids)
{
  Coords c = coords(pts.size());
  for (size_t i = 0; i < pts.size(); i++)
    for (int k = 0; k < 3; k++)
      c[i][k] = pts[i].x[k];
  InitPointTree(static_cast<int>(pts.size()), c.get(), ids.data());
}

// ---- The median selection ----

// The selection as first written: copy the keys, then per pass count the keys below and at the
// three-point average and filter the side holding the target. Which of several equal keys it
// picks decides the layout of both trees, and through the point tree the order in which the
// mesher meets its candidates, so any faster selection must pick the same entry.
int
reference_median(const std::vector<double> &keys)
{
  int n = static_cast<int>(keys.size());
  if (n == 1)
    return 0;
  std::vector<std::pair<double, int>> list;
  for (int i = 0; i < n; i++)
    list.push_back({keys[i], i});
  int count = n, below = 0, target = n / 2;
  while (count > 2) {
    double v = (list[0].first + list[count / 2].first + list[count - 1].first) / 3.0;
    int less = 0, equal = 0;
    for (int i = 0; i < count; i++) {
      less += list[i].first < v;
      equal += list[i].first == v;
    }
    if (less + equal == 0 || less == count || equal == count)
      return list[0].second;
    int kept = 0;
    if (below + less > target) {
      for (int i = 0; i < count; i++)
        if (list[i].first < v)
          list[kept++] = list[i];
    } else if (below + less + equal > target) {
      for (int i = 0; i < count; i++)
        if (list[i].first == v)
          list[kept++] = list[i];
      below += less;
    } else {
      for (int i = 0; i < count; i++)
        if (list[i].first > v)
          list[kept++] = list[i];
      below += less + equal;
    }
    count = kept;
  }
  if (count == 1)
    return list[0].second;
  auto first = list[0], second = list[1];
  if (first.first > second.first)
    std::swap(first, second);
  return below + 2 > target + 1 ? first.second : second.second;
}

TEST(TreeMedian, PicksTheSameEntryAsTheFirstSelection)
{
  std::mt19937 rng(5);
  for (int trial = 0; trial < 600; trial++) {
    int n = 1 + static_cast<int>(rng() % (trial < 300 ? 12 : 3000));
    int kind = trial % 4;
    std::vector<double> keys(n);
    for (int i = 0; i < n; i++) {
      if (kind == 0) // few distinct values: long runs of equal keys
        keys[i] = static_cast<double>(rng() % 4) * 0.1;
      else if (kind == 1)
        keys[i] = std::uniform_real_distribution<double>(-1, 1)(rng);
      else if (kind == 2) // sorted with repeats
        keys[i] = static_cast<double>(i / 3);
      else // descending, with a block of equal keys
        keys[i] = i > n / 3 && i < n / 2 ? 0.0 : static_cast<double>(n - i);
    }
    int got = kelvo_tree::median(n, [&](int i) { return keys[i]; });
    ASSERT_EQ(got, reference_median(keys)) << "trial " << trial << " n " << n;
  }
}

// ---- Point tree ----

TEST_F(PointTree, SingleEntryIsALeafWithItsPointAsBox)
{
  PointCoord p[1] = {{1, 2, 3}};
  int id[1] = {42};
  InitPointTree(1, p, id);
  const PointNode *root = PointTreeRoot();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->llink, nullptr);
  EXPECT_EQ(root->rlink, nullptr);
  EXPECT_EQ(root->c_data, 42);
  for (int k = 0; k < 3; k++) {
    EXPECT_EQ(root->gmin[k], p[0][k]);
    EXPECT_EQ(root->gmax[k], p[0][k]);
  }
}

TEST_F(PointTree, SplitShapesOfSmallLists)
{
  // Seven equal keys: three, the node and three.
  std::vector<P3> seven(7, P3{{2, 0, 0}});
  for (int i = 0; i < 7; i++)
    seven[i].x[1] = i; // equal on the split axis x, distinct below
  build_points(seven, {0, 1, 2, 3, 4, 5, 6});
  EXPECT_EQ(node_count(PointTreeRoot()->llink), 3);
  EXPECT_EQ(node_count(PointTreeRoot()->rlink), 3);

  // Two different keys: the larger at the node, the smaller as its left child.
  build_points({P3{{5, 0, 0}}, P3{{1, 0, 0}}}, {10, 11});
  const PointNode *root = PointTreeRoot();
  EXPECT_EQ(root->c_data, 10);
  ASSERT_NE(root->llink, nullptr);
  EXPECT_EQ(root->llink->c_data, 11);
  EXPECT_EQ(root->rlink, nullptr);
  build_points({P3{{1, 0, 0}}, P3{{5, 0, 0}}}, {11, 10});
  EXPECT_EQ(PointTreeRoot()->c_data, 10);
  EXPECT_EQ(PointTreeRoot()->llink->c_data, 11);
}

// Builds over sets with long runs of equal keys (points on axis-parallel planes) keep the split
// order, cover their entries and stay shallow; the caller's arrays are not changed.
TEST_F(PointTree, BuildKeepsOrderBoxesAndBalance)
{
  std::mt19937 rng(11);
  for (int trial = 0; trial < 40; trial++) {
    int n = 1 + static_cast<int>(rng() % 1500);
    int grid = 1 + static_cast<int>(rng() % 6); // few distinct values: many equal keys
    std::uniform_int_distribution<int> g(0, grid);
    std::uniform_real_distribution<double> u(-1, 1);
    Coords pts = coords(n), copy = coords(n);
    std::vector<int> ids(n);
    for (int i = 0; i < n; i++) {
      for (int k = 0; k < 3; k++)
        copy[i][k] = pts[i][k] = trial % 2 ? g(rng) : u(rng);
      ids[i] = i;
    }
    std::vector<int> ids_copy = ids;
    InitPointTree(n, pts.get(), ids.data());
    for (int i = 0; i < n; i++) {
      for (int k = 0; k < 3; k++)
        ASSERT_EQ(pts[i][k], copy[i][k]);
      ASSERT_EQ(ids[i], ids_copy[i]);
    }
    const PointNode *root = PointTreeRoot();
    ASSERT_EQ(node_count(root), n);
    ASSERT_TRUE(split_order_holds(root, 0)) << "trial " << trial;
    ASSERT_TRUE(boxes_cover(root)) << "trial " << trial;
    if (trial % 2 == 0) // distinct keys: close to balanced
      EXPECT_LE(depth_of(root), std::ceil(std::log2(n + 1.0)) + 2) << n;
    else // equal keys are spread over both sides, which keeps the tree shallow as well
      EXPECT_LE(depth_of(root), 3 * std::ceil(std::log2(n + 1.0)) + 3) << n;
  }
}

// Random builds, inserts, removals (also of unknown ids) and duplicate ids against brute
// force. A duplicate id at the same point either changes nothing (the reached node or a child
// already holds it) or makes a second entry; the node count tells which, and the model follows.
TEST_F(PointTree, AgreesWithBruteForceUnderRandomOperations)
{
  std::mt19937 rng(2024);
  std::uniform_int_distribution<int> g(0, 12);
  std::uniform_int_distribution<int> op(0, 99);
  auto rnd_point = [&] {
    Entry e{};
    for (int k = 0; k < 3; k++)
      e.lo[k] = e.hi[k] = g(rng) * 0.5;
    return e;
  };
  for (int round = 0; round < 4; round++) {
    std::vector<Entry> model;
    int next_id = 0;
    int n0 = 1 + static_cast<int>(rng() % 400);
    Coords pts = coords(n0);
    std::vector<int> ids(n0);
    for (int i = 0; i < n0; i++) {
      Entry e = rnd_point();
      e.id = next_id++;
      e.active = true;
      model.push_back(e);
      for (int k = 0; k < 3; k++)
        pts[i][k] = e.lo[k];
      ids[i] = e.id;
    }
    InitPointTree(n0, pts.get(), ids.data());
    std::vector<bool> duplicated(100000, false), removed(100000, false);
    int dup_created = 0, dup_ignored = 0;
    for (int step = 0; step < 1500; step++) {
      int o = op(rng);
      if (o < 35) { // a new entry
        Entry e = rnd_point();
        e.id = next_id++;
        e.active = true;
        model.push_back(e);
        AddToPointTree(e.lo, e.id);
      } else if (o < 55) { // remove a live entry with a single copy, or one of two copies once
        std::vector<size_t> live;
        for (size_t i = 0; i < model.size(); i++)
          if (model[i].active && !removed[model[i].id])
            live.push_back(i);
        if (live.empty())
          continue;
        Entry &e = model[live[rng() % live.size()]];
        RemoveFromPointTree(e.lo, e.id);
        e.active = false;
        removed[e.id] = true;
      } else if (o < 60) { // an id that was never given
        Entry e = rnd_point();
        RemoveFromPointTree(e.lo, 900000 + step);
      } else if (o < 70) { // a duplicate id at the same point
        std::vector<size_t> live;
        for (size_t i = 0; i < model.size(); i++)
          if (model[i].active && !removed[model[i].id] && !duplicated[model[i].id])
            live.push_back(i);
        if (live.empty())
          continue;
        Entry copy = model[live[rng() % live.size()]];
        int before = node_count(PointTreeRoot());
        AddToPointTree(copy.lo, copy.id);
        int after = node_count(PointTreeRoot());
        ASSERT_TRUE(after == before || after == before + 1);
        if (after == before + 1) {
          model.push_back(copy);
          dup_created++;
        } else {
          dup_ignored++;
        }
        duplicated[copy.id] = true;
      } else { // a query
        double imin[3], imax[3];
        for (int k = 0; k < 3; k++) {
          double a = g(rng) * 0.5, b = g(rng) * 0.5;
          imin[k] = std::min(a, b);
          imax[k] = std::max(a, b);
        }
        std::vector<int> got = point_query(imin, imax);
        ASSERT_EQ(sorted(got), brute(model, imin, imax)) << "round " << round << " step " << step;
        ASSERT_EQ(got, preorder_hits(PointTreeRoot(), imin, imax));
      }
    }
    ASSERT_TRUE(boxes_cover(PointTreeRoot()));
    double all_lo[3] = {-1, -1, -1}, all_hi[3] = {7, 7, 7};
    EXPECT_EQ(sorted(point_query(all_lo, all_hi)), brute(model, all_lo, all_hi));
    EXPECT_GT(dup_created + dup_ignored, 20);
  }
}

TEST_F(PointTree, DuplicateIdRuleAndInactiveEntries)
{
  std::vector<P3> line;
  std::vector<int> ids;
  for (int i = 0; i < 15; i++) {
    line.push_back(P3{{double(i), 0, 0}});
    ids.push_back(100 + i);
  }
  build_points(line, ids);
  const PointNode *root = PointTreeRoot();
  int count = node_count(root);
  int root_id = root->c_data;

  // Present at the first node visited, or at one of its children: nothing changes.
  const double far[3] = {50, 50, 50};
  AddToPointTree(far, root_id);
  AddToPointTree(far, root->llink->c_data);
  AddToPointTree(far, root->rlink->c_data);
  EXPECT_EQ(node_count(PointTreeRoot()), count);
  const double fmin[3] = {49, 49, 49}, fmax[3] = {51, 51, 51};
  EXPECT_TRUE(point_query(fmin, fmax).empty());

  // An entry deep in the left subtree is never looked at on the way to x = 14.5, which goes
  // right at the root: giving its id there makes a second entry.
  int deep = root->llink->llink->c_data;
  const double right[3] = {14.5, 0, 0};
  AddToPointTree(right, deep);
  EXPECT_EQ(node_count(PointTreeRoot()), count + 1);
  const double rmin[3] = {14.2, -1, -1}, rmax[3] = {14.8, 1, 1};
  EXPECT_EQ(point_query(rmin, rmax), std::vector<int>{deep});
  const double amin[3] = {-1, -1, -1}, amax[3] = {20, 1, 1};
  std::vector<int> all = point_query(amin, amax);
  EXPECT_EQ(std::count(all.begin(), all.end(), deep), 2);

  // A removed entry is never returned, but its node stays in place and still splits.
  int other = root->rlink->llink->c_data;
  RemoveFromPointTree(line[other - 100].x, other);
  RemoveFromPointTree(line[root_id - 100].x, root_id);
  EXPECT_EQ(PointTreeRoot(), root);
  EXPECT_EQ(PointTreeRoot()->c_data, root_id);
  EXPECT_EQ(node_count(PointTreeRoot()), count + 1);
  all = point_query(amin, amax);
  EXPECT_EQ(std::count(all.begin(), all.end(), other), 0);
  EXPECT_EQ(std::count(all.begin(), all.end(), root_id), 0);
  EXPECT_EQ(all.size(), 14u); // 15 + 1 entries, two removed
  EXPECT_TRUE(boxes_cover(PointTreeRoot()));

  // Re-adding the removed root id finds the inactive entry first: it stays removed.
  AddToPointTree(line[root_id - 100].x, root_id);
  all = point_query(amin, amax);
  EXPECT_EQ(std::count(all.begin(), all.end(), root_id), 0);
}

TEST_F(PointTree, EmptyQueryStillHandsOutAnArray)
{
  PointCoord p[2] = {{0, 0, 0}, {1, 1, 1}};
  int id[2] = {1, 2};
  InitPointTree(2, p, id);
  const double lo[3] = {5, 5, 5}, hi[3] = {6, 6, 6};
  int size = -1;
  int *res = QueryPointTree(lo, hi, &size);
  EXPECT_NE(res, nullptr);
  EXPECT_EQ(size, 0);
  QueryCleanPointTree();
  QueryCleanPointTree(); // nothing left to release

  // Closed boxes: an entry on the boundary counts.
  const double on_lo[3] = {1, 1, 1}, on_hi[3] = {2, 2, 2};
  EXPECT_EQ(point_query(on_lo, on_hi), std::vector<int>{2});

  // Results grow past their first 5000 ids.
  Coords many = coords(12000);
  std::vector<int> ids(12000);
  for (int i = 0; i < 12000; i++) {
    many[i][0] = i % 100;
    many[i][1] = i / 100;
    many[i][2] = 0;
    ids[i] = i;
  }
  InitPointTree(12000, many.get(), ids.data());
  const double big_lo[3] = {-1, -1, -1}, big_hi[3] = {200, 200, 1};
  EXPECT_EQ(point_query(big_lo, big_hi).size(), 12000u);

  CleanPointTree();
  CleanPointTree();
  EXPECT_EQ(PointTreeRoot(), nullptr);
  EXPECT_EQ(point_query(big_lo, big_hi).size(), 0u);
}

TEST_F(PointTree, PointsThatAreNotFiniteAreLeftOut)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  PointCoord p[5] = {{0, 0, 0}, {nan, 1, 1}, {2, 2, 2}, {3, inf, 3}, {4, 4, 4}};
  int id[5] = {0, 1, 2, 3, 4};
  InitPointTree(5, p, id);
  EXPECT_EQ(node_count(PointTreeRoot()), 3);
  const double bad[3] = {nan, 0, 0};
  AddToPointTree(bad, 9);
  EXPECT_EQ(node_count(PointTreeRoot()), 3);
  const double lo[3] = {-inf, -inf, -inf}, hi[3] = {inf, inf, inf};
  EXPECT_EQ(sorted(point_query(lo, hi)), (std::vector<int>{0, 2, 4}));
}

TEST_F(PointTree, PrintListsNodesInTreeOrder)
{
  build_points({P3{{5, 0, 0}}, P3{{1, 2, 3}}}, {10, 11});
  RemoveFromPointTree(P3{{1, 2, 3}}.x, 11);
  testing::internal::CaptureStdout();
  PrintPointTree();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "10 : 5 0 0\n    11 : inactive\n");
}

// ---- Range tree ----

Entry
box_entry(double x, double y, double z, double sx, double sy, double sz)
{
  Entry e{};
  e.lo[0] = x;
  e.lo[1] = y;
  e.lo[2] = z;
  e.hi[0] = x + sx;
  e.hi[1] = y + sy;
  e.hi[2] = z + sz;
  e.active = true;
  return e;
}

void
build_boxes(const std::vector<Entry> &model)
{
  Coords lo = coords(model.size()), hi = coords(model.size());
  std::vector<int> ids;
  for (const Entry &e : model) {
    if (!e.active)
      continue;
    for (int k = 0; k < 3; k++) {
      lo[ids.size()][k] = e.lo[k];
      hi[ids.size()][k] = e.hi[k];
    }
    ids.push_back(e.id);
  }
  InitRangeTree(static_cast<int>(ids.size()), lo.get(), hi.get(), ids.data());
}

TEST_F(RangeTree, SingleEntryIsALeafWithItsBox)
{
  Entry e = box_entry(1, 2, 3, 1, 0.5, 2);
  e.id = 7;
  build_boxes({e});
  const RangeNode *root = RangeTreeRoot();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->llink, nullptr);
  EXPECT_EQ(root->rlink, nullptr);
  for (int k = 0; k < 3; k++) {
    EXPECT_EQ(root->gmin[k], e.lo[k]);
    EXPECT_EQ(root->gmax[k], e.hi[k]);
    EXPECT_EQ(root->mid[k], (e.lo[k] + e.hi[k]) * 0.5);
  }
}

TEST_F(RangeTree, BuildSplitsByMidpoint)
{
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> g(0, 5);
  std::vector<Entry> model;
  for (int i = 0; i < 900; i++) {
    Entry e = box_entry(g(rng), g(rng), g(rng), g(rng) * 0.5, g(rng) * 0.5, 0);
    e.id = i;
    model.push_back(e);
  }
  build_boxes(model);
  ASSERT_EQ(node_count(RangeTreeRoot()), 900);
  EXPECT_TRUE(split_order_holds(RangeTreeRoot(), 0));
  EXPECT_TRUE(boxes_cover(RangeTreeRoot()));
}

// A simulation of the midpoint search, used only to pick an entry that an insertion left where
// that search cannot reach it.
bool
cheap_reaches(const RangeNode *n, const double mid[3], int id, int depth)
{
  if (!n)
    return false;
  if (n->c_data == id)
    return true;
  int k = depth % 3;
  return (n->mid[k] >= mid[k] && cheap_reaches(n->llink, mid, id, depth + 1)) ||
         (mid[k] >= n->mid[k] && cheap_reaches(n->rlink, mid, id, depth + 1));
}

// Random builds, inserts, removals, unknown ids and duplicate ids against brute force. The range
// tree has no duplicate check: an id given again always makes a second entry; copies share the
// box, so a removal of such an id (made once) takes one copy away.
TEST_F(RangeTree, AgreesWithBruteForceUnderRandomOperations)
{
  std::mt19937 rng(99);
  std::uniform_int_distribution<int> g(0, 10), s(0, 3), op(0, 99);
  auto rnd_box = [&] {
    return box_entry(g(rng) * 0.5, g(rng) * 0.5, g(rng) * 0.5, s(rng) * 0.5, s(rng) * 0.5,
                     s(rng) * 0.5);
  };
  for (int round = 0; round < 4; round++) {
    std::vector<Entry> model;
    int next_id = 0;
    int n0 = 1 + static_cast<int>(rng() % 300);
    for (int i = 0; i < n0; i++) {
      Entry e = rnd_box();
      e.id = next_id++;
      model.push_back(e);
    }
    build_boxes(model);
    std::vector<bool> touched(100000, false); // removed or duplicated
    std::vector<Entry> retired;
    for (int step = 0; step < 1500; step++) {
      int o = op(rng);
      if (o < 35) {
        Entry e = rnd_box();
        e.id = next_id++;
        model.push_back(e);
        AddToRangeTree(e.lo, e.hi, e.id);
      } else if (o < 55) {
        std::vector<size_t> live;
        for (size_t i = 0; i < model.size(); i++)
          if (model[i].active && !touched[model[i].id])
            live.push_back(i);
        if (live.empty())
          continue;
        size_t pick = live[rng() % live.size()];
        Entry &e = model[pick];
        if (rng() % 2) {
          RetireFromRangeTree(e.lo, e.hi, e.id);
          retired.push_back(e);
        } else {
          RemoveFromRangeTree(e.lo, e.hi, e.id);
        }
        e.active = false;
        touched[e.id] = true;
      } else if (o < 60) {
        Entry e = rnd_box();
        RemoveFromRangeTree(e.lo, e.hi, 900000 + step);
        RetireFromRangeTree(e.lo, e.hi, 900000 + step); // unknown: not counted
        if (!retired.empty()) {
          const Entry &r = retired[rng() % retired.size()];
          RetireFromRangeTree(r.lo, r.hi, r.id); // already inactive: not counted again
        }
      } else if (o < 67) {
        std::vector<size_t> live;
        for (size_t i = 0; i < model.size(); i++)
          if (model[i].active && !touched[model[i].id])
            live.push_back(i);
        if (live.empty())
          continue;
        Entry copy = model[live[rng() % live.size()]];
        int before = node_count(RangeTreeRoot());
        AddToRangeTree(copy.lo, copy.hi, copy.id);
        ASSERT_EQ(node_count(RangeTreeRoot()), before + 1);
        model.push_back(copy);
        if (rng() % 2) { // take one of the two copies away again
          RemoveFromRangeTree(copy.lo, copy.hi, copy.id);
          model.back().active = false;
        }
        touched[copy.id] = true;
      } else if (o < 69) { // forgetting the retired boxes counts as a build from the live ones
        ForgetRetiredInRangeTree();
        retired.clear();
      } else {
        double imin[3], imax[3];
        for (int k = 0; k < 3; k++) {
          double a = g(rng) * 0.5, b = g(rng) * 0.5;
          imin[k] = std::min(a, b);
          imax[k] = std::max(a, b);
        }
        std::vector<int> got = range_query(imin, imax);
        ASSERT_EQ(sorted(got), brute(model, imin, imax)) << "round " << round << " step " << step;
        ASSERT_EQ(sorted(got), sorted(preorder_hits(RangeTreeRoot(), imin, imax)));
        int meet = 0;
        for (const Entry &r : retired)
          meet += meets(r, imin, imax);
        ASSERT_EQ(CountRetiredInRangeTree(imin, imax), meet);
      }
    }
    ASSERT_TRUE(boxes_cover(RangeTreeRoot()));
    double lo[3] = {-1, -1, -1}, hi[3] = {9, 9, 9};
    EXPECT_EQ(sorted(range_query(lo, hi)), brute(model, lo, hi));
    EXPECT_EQ(CountRetiredInRangeTree(lo, hi), static_cast<int>(retired.size()));
    build_boxes(model); // a new build forgets the retired entries
    EXPECT_EQ(CountRetiredInRangeTree(lo, hi), 0);
  }
}

// Insertions through the interface move entries only within a node and its leaf children, so
// the midpoint search finds them; the state the full search exists for (an entry across its
// splitter) is therefore made by hand here: two leaves on either side of the root exchange
// their entries, and every subtree box is widened to the root's box, which keeps the boxes
// valid (they may be larger than needed).
TEST_F(RangeTree, EntryOnTheWrongSideIsRemovedByTheFullSearch)
{
  std::vector<Entry> model;
  for (int i = 0; i < 15; i++) {
    Entry e = box_entry(2.0 * i, 0, 0, 1, 1, 1);
    e.id = i;
    model.push_back(e);
  }
  build_boxes(model);
  auto *root = const_cast<RangeNode *>(RangeTreeRoot());
  std::vector<const RangeNode *> all;
  collect<RangeNode>(root, &all);
  for (const RangeNode *n : all) {
    auto *m = const_cast<RangeNode *>(n);
    for (int k = 0; k < 3; k++) {
      m->gmin[k] = root->gmin[k];
      m->gmax[k] = root->gmax[k];
    }
  }
  RangeNode *l = root->llink, *r = root->rlink;
  while (l->llink)
    l = l->llink;
  while (r->rlink)
    r = r->rlink;
  RangeNode t = *l;
  for (RangeNode *dst : {l, r}) {
    const RangeNode &src = dst == l ? *r : t;
    for (int k = 0; k < 3; k++) {
      dst->min[k] = src.min[k];
      dst->max[k] = src.max[k];
      dst->mid[k] = src.mid[k];
    }
    dst->c_data = src.c_data;
  }
  int victim = r->c_data; // the smallest box, now at the far right
  const Entry &v = model[victim];
  double mid[3];
  for (int k = 0; k < 3; k++)
    mid[k] = (v.lo[k] + v.hi[k]) * 0.5;
  ASSERT_FALSE(cheap_reaches(root, mid, victim, 0));

  RemoveFromRangeTree(v.lo, v.hi, victim);
  model[victim].active = false;
  const double lo[3] = {-1, -1, -1}, hi[3] = {40, 2, 2};
  EXPECT_EQ(sorted(range_query(lo, hi)), brute(model, lo, hi));
  EXPECT_TRUE(boxes_cover(RangeTreeRoot()));
  // The entry that went the other way is still found by the midpoint search's fallback too.
  int other = l->c_data;
  RemoveFromRangeTree(model[other].lo, model[other].hi, other);
  model[other].active = false;
  EXPECT_EQ(sorted(range_query(lo, hi)), brute(model, lo, hi));
}

TEST_F(RangeTree, ClosedBoxTestAndEmptyResults)
{
  Entry a = box_entry(0, 0, 0, 1, 1, 1), b = box_entry(3, 0, 0, 1, 1, 1);
  a.id = 1;
  b.id = 2;
  build_boxes({a, b});
  const double touch_lo[3] = {1, 1, 1}, touch_hi[3] = {3, 3, 3}; // touches both boxes
  EXPECT_EQ(sorted(range_query(touch_lo, touch_hi)), (std::vector<int>{1, 2}));
  const double gap_lo[3] = {1.5, 0, 0}, gap_hi[3] = {2.5, 1, 1};
  int size = -1;
  int *res = QueryRangeTree(gap_lo, gap_hi, &size);
  EXPECT_NE(res, nullptr);
  EXPECT_EQ(size, 0);
  QueryCleanRangeTree();
  RemoveFromRangeTree(a.lo, a.hi, 555); // unknown: nothing changes
  EXPECT_EQ(sorted(range_query(touch_lo, touch_hi)), (std::vector<int>{1, 2}));

  // Results grow past their first 5000 ids.
  std::vector<Entry> many;
  for (int i = 0; i < 7000; i++) {
    Entry e = box_entry(i % 70, i / 70, 0, 0.5, 0.5, 0.5);
    e.id = i;
    many.push_back(e);
  }
  build_boxes(many);
  const double all_lo[3] = {-1, -1, -1}, all_hi[3] = {100, 100, 1};
  EXPECT_EQ(range_query(all_lo, all_hi).size(), 7000u);
  CleanRangeTree();
  CleanRangeTree();
  EXPECT_EQ(RangeTreeRoot(), nullptr);
}

// Every field of every node in walk order (node, left, right), with the walk's shape.
template <class Node, class Fields>
std::vector<double>
layout(const Node *n, Fields fields)
{
  std::vector<double> out;
  auto walk = [&](auto &self, const Node *m) -> void {
    if (!m) {
      out.push_back(-1);
      return;
    }
    out.push_back(m->c_data);
    out.push_back(m->active);
    for (int k = 0; k < 3; k++) {
      out.push_back(m->gmin[k]);
      out.push_back(m->gmax[k]);
    }
    fields(m, out);
    self(self, m->llink);
    self(self, m->rlink);
  };
  walk(walk, n);
  return out;
}

// The builds keep their node storage and lists from one tree to the next; a build over what a
// larger, edited tree left behind lays out the same nodes as a build from a clean state.
TEST_F(PointTree, RebuildOnKeptStorageMatchesAFreshBuild)
{
  std::mt19937 rng(17);
  std::uniform_int_distribution<int> g(0, 9);
  auto point_fields = [](const PointNode *m, std::vector<double> &out) {
    out.insert(out.end(), m->pt, m->pt + 3);
  };
  auto cloud = [&](int n, Coords *pts, std::vector<int> *ids) {
    *pts = coords(n);
    ids->resize(n);
    for (int i = 0; i < n; i++) {
      for (int k = 0; k < 3; k++)
        (*pts)[i][k] = g(rng) * 0.25;
      (*ids)[i] = 3 * i + 1;
    }
  };
  Coords big, small;
  std::vector<int> big_ids, small_ids;
  cloud(4000, &big, &big_ids);
  cloud(1700, &small, &small_ids);
  CleanPointTree();
  InitPointTree(1700, small.get(), small_ids.data());
  std::vector<double> fresh = layout(PointTreeRoot(), point_fields);

  InitPointTree(4000, big.get(), big_ids.data());
  for (int i = 0; i < 500; i++) {
    const double p[3] = {g(rng) * 0.3, g(rng) * 0.3, g(rng) * 0.3};
    AddToPointTree(p, 20000 + i);
    RemoveFromPointTree(big[i], big_ids[i]);
  }
  InitPointTree(1700, small.get(), small_ids.data());
  EXPECT_EQ(layout(PointTreeRoot(), point_fields), fresh);
}

// A build that follows an earlier one on kept storage: the set tree is brought to the new list
// entry by entry where it can be, and built anew where it cannot. Each kind of difference
// between the list and what the set tree holds (a datum at another point, one removed since and
// given again, data left out or new, data inserted since, a datum twice, a negative one) must
// give the answers of a fresh build: the ordered queries in its order, the unordered ones its
// entries, before and after a few more edits. So must a build after a period in which the
// ordered tree answered: data of the build given again at their point (the set tree goes on
// following the edits) or a removal at another point (it does not).
TEST_F(PointTree, FollowUpBuildsMatchAFreshBuild)
{
  enum Kind {
    kSame,
    kMoved,
    kRemovedGivenAgain,
    kDroppedAndNew,
    kInsertedSince,
    kTwice,
    kNegative,
    kGivenAgainBefore,
    kRemovedElsewhereBefore
  };
  const Kind kinds[] = {
      kSame,  kMoved,    kRemovedGivenAgain, kDroppedAndNew,         kInsertedSince,
      kTwice, kNegative, kGivenAgainBefore,  kRemovedElsewhereBefore};
  for (Kind kind : kinds) {
    std::mt19937 rng(300 + kind);
    std::uniform_int_distribution<int> g(0, 11);
    auto rnd = [&] {
      P3 p;
      for (int k = 0; k < 3; k++)
        p.x[k] = g(rng) * 0.5;
      return p;
    };
    // The first build, and the edits made before the second.
    std::vector<P3> seed_pts;
    std::vector<int> seed_ids;
    for (int i = 0; i < 400; i++) {
      seed_pts.push_back(rnd());
      seed_ids.push_back(2 * i);
    }
    std::map<int, P3> live;
    for (size_t i = 0; i < seed_ids.size(); i++)
      live[seed_ids[i]] = seed_pts[i];
    std::vector<std::pair<int, P3>> removed, inserted;
    for (int i = 0; i < 40; i++) {
      auto it = live.begin();
      std::advance(it, rng() % live.size());
      removed.push_back(*it);
      live.erase(it);
      const int id = 1001 + 2 * i;
      inserted.push_back({id, rnd()});
    }
    if (kind != kInsertedSince) // else the inserted data stay out of the list
      for (auto &e : inserted)
        live[e.first] = e.second;
    // The second build's list: the live set, changed as the kind says.
    std::vector<P3> pts;
    std::vector<int> ids;
    for (auto &[id, p] : live) {
      if (kind == kDroppedAndNew && rng() % 5 == 0)
        continue;
      ids.push_back(id);
      pts.push_back(p);
    }
    if (kind == kInsertedSince)
      for (auto &e : inserted) {
        ids.push_back(e.first);
        pts.push_back(e.second);
      }
    if (kind == kMoved)
      pts[pts.size() / 2] = rnd();
    if (kind == kRemovedGivenAgain) {
      ids.push_back(removed[3].first);
      pts.push_back(removed[3].second);
    }
    if (kind == kDroppedAndNew)
      for (int i = 0; i < 30; i++) {
        ids.push_back(3001 + 2 * i);
        pts.push_back(rnd());
      }
    if (kind == kTwice) {
      ids.push_back(ids[7]);
      pts.push_back(rnd());
    }
    if (kind == kNegative) {
      ids.push_back(-5);
      pts.push_back(rnd());
    }
    // The queries and edits after the second build, the same for both runs: boxes, insertions
    // of new data, removals at the point given, and a datum of the list given again.
    struct Op {
      int what; // 0 ordered query, 1 unordered query, 2 insertion, 3 removal
      P3 a, b;
      int id;
    };
    std::vector<Op> ops;
    for (int i = 0; i < 120; i++) {
      Op op{static_cast<int>(rng() % 4), rnd(), rnd(), 0};
      if (i < 20)
        op.what = i % 2; // queries first, on the build alone
      if (op.what == 2) {
        op.id = i == 20 ? ids[0] : 5001 + 2 * i;
        if (i == 20)
          op.a = pts[0];
      } else if (op.what == 3) {
        const size_t j = rng() % ids.size();
        op.id = ids[j];
        op.a = pts[j];
      }
      ops.push_back(op);
    }
    auto run = [&](bool follow_up) {
      CleanPointTree();
      if (follow_up) {
        build_points(seed_pts, seed_ids);
        if (kind == kGivenAgainBefore) // some of them become second entries
          for (int k = 0; k < 12; k++)
            AddToPointTree(seed_pts[k].x, seed_ids[k]);
        if (kind == kRemovedElsewhereBefore) {
          const P3 elsewhere{{-1, -1, -1}};
          RemoveFromPointTree(elsewhere.x, seed_ids[5]);
        }
        for (auto &e : removed)
          RemoveFromPointTree(e.second.x, e.first);
        for (auto &e : inserted)
          AddToPointTree(e.second.x, e.first);
      }
      build_points(pts, ids);
      if (!follow_up)
        PointTreeRoot(); // laid out at once: the reference
      std::vector<std::vector<int>> answers;
      for (const Op &op : ops) {
        if (op.what < 2) {
          double imin[3], imax[3];
          for (int k = 0; k < 3; k++) {
            imin[k] = std::min(op.a.x[k], op.b.x[k]);
            imax[k] = std::max(op.a.x[k], op.b.x[k]);
          }
          int size = -1;
          int *res = op.what == 0 || !follow_up ? QueryPointTree(imin, imax, &size)
                                                : QueryPointTreeSet(imin, imax, &size);
          std::vector<int> got(res, res + size);
          answers.push_back(op.what == 0 ? got : sorted(got));
          QueryCleanPointTree();
        } else if (op.what == 2) {
          AddToPointTree(op.a.x, op.id);
        } else {
          RemoveFromPointTree(op.a.x, op.id);
        }
      }
      return answers;
    };
    const std::vector<std::vector<int>> reference = run(false), answers = run(true);
    ASSERT_EQ(answers.size(), reference.size());
    for (size_t i = 0; i < answers.size(); i++)
      ASSERT_EQ(answers[i], reference[i]) << "kind " << kind << " query " << i;
  }
}

// The layout is laid out only when an ordered query or the root needs it, and the set tree
// answers the unordered queries. The same run of builds (new sets, the live set again),
// insertions, removals, data given again (also at once after a build, as the mesher does),
// removals at another point and a few ordered queries is made twice: once with the tree laid
// out at every build, as a reference, once deferred with unordered queries. Each query must
// give the same entries (as a multiset: a datum given again can be held twice), and every build
// period must end with the same layout.
TEST_F(PointTree, DeferredLayoutAndSetQueriesMatchAnImmediateBuild)
{
  auto point_fields = [](const PointNode *m, std::vector<double> &out) {
    out.insert(out.end(), m->pt, m->pt + 3);
  };
  // An answer of a query: in tree order when ordered, else sorted.
  struct Answer {
    bool ordered;
    std::vector<int> ids;
  };
  auto run = [&](bool immediate, std::vector<std::vector<double>> *layouts,
                 std::vector<Answer> *answers) {
    std::mt19937 rng(91);
    std::uniform_int_distribution<int> g(0, 15);
    std::map<int, P3> live;  // data given and not removed at their point
    std::map<int, P3> given; // every datum ever given, with its last point
    int next_id = 0;
    auto rnd = [&] {
      P3 p;
      for (int k = 0; k < 3; k++)
        p.x[k] = g(rng) * 0.5;
      return p;
    };
    auto pick = [&](const std::map<int, P3> &m) {
      auto it = m.begin();
      std::advance(it, rng() % m.size());
      return *it;
    };
    auto box_query = [&](bool ordered) {
      double imin[3], imax[3];
      for (int k = 0; k < 3; k++) {
        double a = g(rng) * 0.5, b = g(rng) * 0.5;
        imin[k] = std::min(a, b);
        imax[k] = std::max(a, b);
      }
      int size = -1;
      int *res = ordered ? QueryPointTree(imin, imax, &size) : QueryPointTreeSet(imin, imax, &size);
      std::vector<int> ids(res, res + size);
      answers->push_back(Answer{ordered, ordered ? ids : sorted(ids)});
      QueryCleanPointTree();
    };
    for (int period = 0; period < 16; period++) {
      std::vector<int> ids;
      std::vector<P3> pts;
      if (period % 3 == 2) { // the live set again, less some and with some never given
        for (auto it = live.begin(); it != live.end();) {
          if (rng() % 16 == 0) {
            it = live.erase(it);
            continue;
          }
          ids.push_back(it->first);
          pts.push_back(it->second);
          ++it;
        }
        for (int i = 0; i < 5; i++) {
          int id = 600 + next_id++;
          live[id] = given[id] = rnd();
          ids.push_back(id);
          pts.push_back(live[id]);
        }
      } else { // a new set; data are used again across periods, as node indices are
        live.clear();
        int n = 1 + static_cast<int>(rng() % 300);
        for (int i = 0; i < n; i++) {
          int id = static_cast<int>(rng() % 600);
          if (live.count(id))
            continue;
          live[id] = given[id] = rnd();
          ids.push_back(id);
          pts.push_back(live[id]);
        }
      }
      if (ids.empty())
        continue;
      build_points(pts, ids);
      if (immediate)
        PointTreeRoot();
      if (rng() % 2) { // a datum of the build given again at its point
        size_t i = rng() % ids.size();
        AddToPointTree(pts[i].x, ids[i]);
      }
      // The period before a follow-up set is short and plain, so that the set tree is brought
      // to that set entry by entry rather than built anew.
      const bool plain = period % 3 == 1;
      for (int step = 0; step < (plain ? 10 : 400); step++) {
        int o = static_cast<int>(rng() % 100);
        if (plain && o >= 50 && o < 56)
          o = 60;
        if (o < 30) {
          P3 p = rnd();
          int id = 600 + next_id++;
          AddToPointTree(p.x, id);
          live[id] = given[id] = p;
        } else if (o < 50) {
          if (live.empty())
            continue;
          auto [id, p] = pick(live);
          RemoveFromPointTree(p.x, id);
          live.erase(id);
        } else if (o < 53) {
          auto [id, p] = pick(given);
          AddToPointTree(p.x, id);
        } else if (o < 56) {
          auto [id, p] = pick(given);
          P3 q = rnd();
          RemoveFromPointTree(q.x, id);
        } else {
          // Ordered queries in the middle of the edits, before the tree is laid out.
          box_query(immediate || o % 3 == 0);
        }
      }
      layouts->push_back(layout(PointTreeRoot(), point_fields));
    }
  };
  std::vector<std::vector<double>> at_once, deferred;
  std::vector<Answer> reference, answers;
  run(true, &at_once, &reference);
  CleanPointTree();
  run(false, &deferred, &answers);
  ASSERT_EQ(answers.size(), reference.size());
  int ordered = 0;
  for (size_t i = 0; i < answers.size(); i++) {
    ordered += answers[i].ordered;
    ASSERT_EQ(answers[i].ids, answers[i].ordered ? reference[i].ids : sorted(reference[i].ids))
        << "query " << i;
  }
  EXPECT_GT(ordered, 100);
  ASSERT_EQ(at_once.size(), deferred.size());
  for (size_t i = 0; i < at_once.size(); i++)
    EXPECT_EQ(deferred[i], at_once[i]) << "period " << i;
}

TEST_F(RangeTree, RebuildOnKeptStorageMatchesAFreshBuild)
{
  std::mt19937 rng(19);
  std::uniform_int_distribution<int> g(0, 9);
  auto range_fields = [](const RangeNode *m, std::vector<double> &out) {
    out.insert(out.end(), m->min, m->min + 3);
    out.insert(out.end(), m->max, m->max + 3);
    out.insert(out.end(), m->mid, m->mid + 3);
  };
  auto boxes = [&](int n) {
    std::vector<Entry> v;
    for (int i = 0; i < n; i++) {
      Entry e = box_entry(g(rng), g(rng), g(rng), g(rng) * 0.5, g(rng) * 0.5, g(rng) * 0.5);
      e.id = 2 * i + 5;
      v.push_back(e);
    }
    return v;
  };
  std::vector<Entry> big = boxes(3000), small = boxes(1200);
  CleanRangeTree();
  build_boxes(small);
  std::vector<double> fresh = layout(RangeTreeRoot(), range_fields);

  // Removals past the compaction threshold make queries rebuild the tree in place.
  build_boxes(big);
  const double lo[3] = {-1, -1, -1}, hi[3] = {20, 20, 20};
  for (int i = 0; i < 2500; i++) {
    RemoveFromRangeTree(big[i].lo, big[i].hi, big[i].id);
    if (i % 100 == 0)
      range_query(lo, hi);
  }
  build_boxes(small);
  EXPECT_EQ(layout(RangeTreeRoot(), range_fields), fresh);
}

// The set tree answers while the node tree waits: insertions packed into one corner split its
// leaves, and removals past the compaction threshold rebuild it. Every answer and retired count
// must match brute force, and the node tree laid out at the end from the kept edits must hold
// the same entries.
TEST_F(RangeTree, SetTreeAgreesWithBruteForceThroughSplitsAndCompactions)
{
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> u(0.0, 10.0), w(0.0, 0.4), c(0.0, 0.05);
  std::vector<Entry> model;
  int next = 0;
  auto fresh = [&](bool packed) {
    Entry e = packed ? box_entry(c(rng), c(rng), c(rng), 0.1 * c(rng), 0.1 * c(rng), 0.1 * c(rng))
                     : box_entry(u(rng), u(rng), u(rng), w(rng), w(rng), w(rng));
    e.id = next++;
    return e;
  };
  for (int i = 0; i < 400; i++)
    model.push_back(fresh(false));
  build_boxes(model);
  std::vector<Entry> retired;
  auto check = [&](const double imin[3], const double imax[3]) {
    int meet = 0;
    for (const Entry &r : retired)
      meet += meets(r, imin, imax);
    return sorted(range_query(imin, imax)) == brute(model, imin, imax) &&
           CountRetiredInRangeTree(imin, imax) == meet;
  };
  for (int step = 0; step < 3000; step++) {
    int o = static_cast<int>(rng() % 100);
    if (o < 40) {
      Entry e = fresh(o < 30);
      model.push_back(e);
      AddToRangeTree(e.lo, e.hi, e.id);
    } else if (o < 85) {
      std::vector<size_t> live;
      for (size_t i = 0; i < model.size(); i++)
        if (model[i].active)
          live.push_back(i);
      if (live.empty())
        continue;
      Entry &e = model[live[rng() % live.size()]];
      if (o < 55) {
        RetireFromRangeTree(e.lo, e.hi, e.id);
        retired.push_back(e);
      } else {
        RemoveFromRangeTree(e.lo, e.hi, e.id);
      }
      e.active = false;
    } else {
      double imin[3], imax[3];
      for (int k = 0; k < 3; k++) {
        double a = o < 93 ? c(rng) : u(rng), b = o < 93 ? c(rng) : u(rng);
        imin[k] = std::min(a, b);
        imax[k] = std::max(a, b);
      }
      ASSERT_TRUE(check(imin, imax)) << "step " << step;
    }
  }
  const double lo[3] = {-1, -1, -1}, hi[3] = {11, 11, 11};
  EXPECT_TRUE(check(lo, hi));
  const RangeNode *root = RangeTreeRoot();
  EXPECT_TRUE(boxes_cover(root));
  EXPECT_EQ(sorted(preorder_hits(root, lo, hi)), brute(model, lo, hi));
}

// The set tree keeps its node boxes in floats: coordinates between two floats and beyond their
// range must still be met exactly, a box touched at its very edge found and one a double away
// missed, both for boxes of the build and for boxes inserted later.
TEST_F(RangeTree, EdgesBetweenAndBeyondFloatsAreMetExactly)
{
  const double edges[] = {0.1, -0.3, 1.0 / 3.0, 1e-300, -1e-300, 1e300, -1e300, 123456.789};
  // Each point box many times over, so that it fills a leaf of its own with its own node box.
  constexpr int kCopies = 40;
  std::vector<Entry> model;
  int id = 0;
  for (double v : edges) {
    for (int c = 0; c < kCopies; c++) {
      Entry e = box_entry(v, v, v, 0, 0, 0);
      e.id = id++;
      model.push_back(e);
    }
  }
  for (int inserted = 0; inserted < 2; inserted++) {
    if (inserted == 0) {
      build_boxes(model);
    } else {
      Entry first = box_entry(5, 5, 5, 1, 1, 1);
      first.id = 100;
      build_boxes({first});
      for (const Entry &e : model)
        AddToRangeTree(e.lo, e.hi, e.id);
    }
    for (size_t i = 0; i < model.size(); i += kCopies) {
      double v = model[i].lo[0];
      const double at_lo[3] = {v, v, v}, at_hi[3] = {v, v, v};
      EXPECT_EQ(sorted(range_query(at_lo, at_hi)), brute(model, at_lo, at_hi)) << v;
      EXPECT_EQ(brute(model, at_lo, at_hi).size(), static_cast<size_t>(kCopies));
      double up = std::nextafter(v, HUGE_VAL), down = std::nextafter(v, -HUGE_VAL);
      const double above[3] = {up, up, up}, below[3] = {down, down, down};
      EXPECT_TRUE(range_query(above, above).empty()) << v;
      EXPECT_TRUE(range_query(below, below).empty()) << v;
    }
  }
}

// Boxes all at one place fill a leaf that no split can divide: it keeps growing, and every
// entry stays where removals find it.
TEST_F(RangeTree, BoxesAtOnePlaceStayFoundInAGrowingLeaf)
{
  std::vector<Entry> model;
  Entry far = box_entry(0, 0, 0, 1, 1, 1);
  far.id = 0;
  model.push_back(far);
  build_boxes(model);
  for (int i = 1; i <= 300; i++) {
    Entry e = box_entry(7, 7, 7, 0.1, 0.1, 0.1);
    e.id = i;
    model.push_back(e);
    AddToRangeTree(e.lo, e.hi, e.id);
  }
  const double lo[3] = {-1, -1, -1}, hi[3] = {9, 9, 9};
  for (int i = 1; i <= 300; i += 2) {
    RemoveFromRangeTree(model[i].lo, model[i].hi, model[i].id);
    model[i].active = false;
  }
  EXPECT_EQ(sorted(range_query(lo, hi)), brute(model, lo, hi));
  for (int i = 2; i <= 300; i += 2) {
    RemoveFromRangeTree(model[i].lo, model[i].hi, model[i].id);
    model[i].active = false;
  }
  EXPECT_EQ(range_query(lo, hi), std::vector<int>{0});
}

// The node tree laid out only when its root is asked for, from the build list and the edits
// kept since, is the very tree the same edits make when it is laid out from the start. The
// script ends with every kind of edit that hands the answers over to the node tree: a second
// copy of a datum, a datum given again after its removal, a removal with another box.
TEST_F(RangeTree, DeferredLayoutMatchesAnImmediateOne)
{
  struct Op {
    int kind; // 0 add, 1 remove, 2 retire, 3 query
    Entry e;
  };
  auto range_fields = [](const RangeNode *m, std::vector<double> &out) {
    out.insert(out.end(), m->min, m->min + 3);
    out.insert(out.end(), m->max, m->max + 3);
    out.insert(out.end(), m->mid, m->mid + 3);
  };
  // late: the edit of the script's last part, one kind a script: 0 a datum given again after
  // its removal and removed again, 1 a second copy of a datum, 2 a removal with a box away from
  // the datum's own.
  for (int late = 0; late < 3; late++) {
    std::mt19937 rng(23 + late);
    std::uniform_int_distribution<int> g(0, 12), s(0, 3);
    auto rnd_box = [&] {
      return box_entry(g(rng) * 0.5, g(rng) * 0.5, g(rng) * 0.5, s(rng) * 0.5, s(rng) * 0.5,
                       s(rng) * 0.5);
    };
    std::vector<Entry> initial;
    for (int i = 0; i < 300; i++) {
      initial.push_back(rnd_box());
      initial.back().id = i;
    }
    std::vector<Entry> live = initial, gone;
    std::vector<Op> script;
    int next = 300;
    for (int step = 0; step < 420; step++) {
      int o = static_cast<int>(rng() % 100);
      if (step >= 320 && o < 10 && !gone.empty() && !live.empty()) {
        if (late == 0) {
          Entry e = gone[rng() % gone.size()];
          script.push_back({0, e});
          script.push_back({1, e});
        } else if (late == 1) {
          script.push_back({0, live[rng() % live.size()]});
        } else {
          Entry e = live[rng() % live.size()];
          for (int k = 0; k < 3; k++) {
            e.lo[k] += 20;
            e.hi[k] += 20;
          }
          script.push_back({1, e});
        }
      } else if (o < 45) {
        Entry e = rnd_box();
        e.id = next++;
        live.push_back(e);
        script.push_back({0, e});
      } else if (o < 75 && !live.empty()) {
        size_t i = rng() % live.size();
        script.push_back({o < 60 ? 1 : 2, live[i]});
        gone.push_back(live[i]);
        live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        script.push_back({3, rnd_box()});
      }
    }
    auto run = [&](bool early, std::vector<std::vector<int>> *answers) {
      build_boxes(initial);
      if (early)
        RangeTreeRoot();
      for (const Op &op : script) {
        if (op.kind == 0) {
          AddToRangeTree(op.e.lo, op.e.hi, op.e.id);
        } else if (op.kind == 1) {
          RemoveFromRangeTree(op.e.lo, op.e.hi, op.e.id);
        } else if (op.kind == 2) {
          RetireFromRangeTree(op.e.lo, op.e.hi, op.e.id);
        } else {
          answers->push_back(sorted(range_query(op.e.lo, op.e.hi)));
          answers->back().push_back(CountRetiredInRangeTree(op.e.lo, op.e.hi));
        }
      }
      // Whatever the edits, the answers are the node tree's.
      const double lo[3] = {-1, -1, -1}, hi[3] = {9, 9, 9};
      EXPECT_EQ(sorted(range_query(lo, hi)), sorted(preorder_hits(RangeTreeRoot(), lo, hi)))
          << "late " << late << (early ? ", laid out from the start" : "");
      return layout(RangeTreeRoot(), range_fields);
    };
    std::vector<std::vector<int>> at_once, deferred;
    std::vector<double> immediate = run(true, &at_once);
    EXPECT_EQ(run(false, &deferred), immediate) << "late " << late;
    EXPECT_EQ(deferred, at_once) << "late " << late;
  }
}

} // namespace

// ---- Near queries ----

namespace {

// A coordinate as the near queries compare it: the nearest float, infinite beyond them.
double
as_float(double v)
{
  if (v > std::numeric_limits<float>::max())
    return HUGE_VAL;
  if (v < -std::numeric_limits<float>::max())
    return -HUGE_VAL;
  return static_cast<float>(v);
}

bool
meets_in_floats(const Entry &e, const double imin[3], const double imax[3])
{
  for (int k = 0; k < 3; k++)
    if (!(as_float(imin[k]) <= as_float(e.hi[k]) && as_float(e.lo[k]) <= as_float(imax[k])))
      return false;
  return true;
}

// What a near query may answer: every entry the box meets, and besides only entries whose box
// meets it once both are rounded to floats. Counts the extra entries in *extra.
::testing::AssertionResult
near_answer_holds(const std::vector<Entry> &model,
                  const std::vector<int> &near,
                  const double imin[3],
                  const double imax[3],
                  int *extra)
{
  std::map<int, const Entry *> by_id;
  for (const Entry &e : model)
    if (e.active)
      by_id[e.id] = &e;
  std::vector<int> got = sorted(near), exact;
  if (std::adjacent_find(got.begin(), got.end()) != got.end())
    return ::testing::AssertionFailure() << "an entry given twice";
  for (int id : got) {
    auto it = by_id.find(id);
    if (it == by_id.end())
      return ::testing::AssertionFailure() << "entry " << id << " is not held";
    if (meets(*it->second, imin, imax))
      exact.push_back(id);
    else if (meets_in_floats(*it->second, imin, imax))
      ++*extra;
    else
      return ::testing::AssertionFailure() << "entry " << id << " lies beyond the floats' reach";
  }
  if (exact != brute(model, imin, imax))
    return ::testing::AssertionFailure() << "an entry the box meets is missing";
  return ::testing::AssertionSuccess();
}

// A query box whose corners are drawn, coordinate by coordinate, from draw().
template <class Draw>
void
box_between(Draw draw, double imin[3], double imax[3])
{
  for (int k = 0; k < 3; k++) {
    double a = draw(), b = draw();
    imin[k] = std::min(a, b);
    imax[k] = std::max(a, b);
  }
}

// Coordinates around which doubles and floats part: between two floats, at the floats' range
// and beyond it, and a double either side of each.
std::vector<double>
float_edges()
{
  const double fmax = std::numeric_limits<float>::max();
  std::vector<double> out;
  for (double v : {1.0 / 3.0, -0.1, 1e-30, 1e-50, fmax, 1e39, -fmax, -1e300, 7.0}) {
    out.push_back(v);
    out.push_back(std::nextafter(v, HUGE_VAL));
    out.push_back(std::nextafter(v, -HUGE_VAL));
  }
  return out;
}

} // namespace

// Through a build, insertions (which split leaves), removals and retirements, a near query
// answers every entry the exact one does and nothing beyond what rounding to floats cannot
// tell apart; boxes and query edges a double away from one another show that the near answer
// does go beyond the exact one there, while the exact query still tells them apart.
TEST_F(RangeTree, NearQueriesHoldTheExactAnswerAndOnlyWhatFloatsCannotTell)
{
  std::mt19937 rng(11);
  const std::vector<double> edges = float_edges();
  auto edge = [&]() { return edges[rng() % edges.size()]; };
  std::vector<Entry> model;
  int next = 0;
  auto fresh = [&]() {
    double a[3], b[3];
    for (int k = 0; k < 3; k++) {
      a[k] = edge();
      b[k] = rng() % 3 == 0 ? a[k] : edge();
    }
    Entry e = box_entry(0, 0, 0, 0, 0, 0);
    for (int k = 0; k < 3; k++) {
      e.lo[k] = std::min(a[k], b[k]);
      e.hi[k] = std::max(a[k], b[k]);
    }
    e.id = next++;
    return e;
  };
  for (int i = 0; i < 200; i++)
    model.push_back(fresh());
  build_boxes(model);
  int extra = 0;
  for (int step = 0; step < 2000; step++) {
    int o = static_cast<int>(rng() % 10);
    if (o < 3) {
      model.push_back(fresh());
      AddToRangeTree(model.back().lo, model.back().hi, model.back().id);
    } else if (o < 5) {
      Entry &e = model[rng() % model.size()];
      if (!e.active)
        continue;
      if (o == 3)
        RemoveFromRangeTree(e.lo, e.hi, e.id);
      else
        RetireFromRangeTree(e.lo, e.hi, e.id);
      e.active = false;
    } else {
      double imin[3], imax[3];
      box_between(edge, imin, imax);
      ASSERT_TRUE(near_answer_holds(
          model, answer(QueryRangeTreeNear, QueryCleanRangeTree, imin, imax), imin, imax, &extra))
          << "step " << step;
      ASSERT_EQ(sorted(range_query(imin, imax)), brute(model, imin, imax)) << "step " << step;
    }
  }
  EXPECT_GT(extra, 0);
}

TEST_F(PointTree, NearQueriesHoldTheExactAnswerAndOnlyWhatFloatsCannotTell)
{
  std::mt19937 rng(12);
  const std::vector<double> edges = float_edges();
  auto edge = [&]() { return edges[rng() % edges.size()]; };
  std::vector<Entry> model;
  std::vector<P3> pts;
  std::vector<int> ids;
  auto fresh = [&]() {
    Entry e{};
    e.id = static_cast<int>(model.size());
    e.active = true;
    for (int k = 0; k < 3; k++)
      e.lo[k] = e.hi[k] = edge();
    model.push_back(e);
    return e;
  };
  for (int i = 0; i < 200; i++) {
    Entry e = fresh();
    pts.push_back({{e.lo[0], e.lo[1], e.lo[2]}});
    ids.push_back(e.id);
  }
  build_points(pts, ids);
  int extra = 0;
  for (int step = 0; step < 2000; step++) {
    int o = static_cast<int>(rng() % 10);
    if (o < 3) {
      Entry e = fresh();
      AddToPointTree(e.lo, e.id);
    } else if (o < 5) {
      Entry &e = model[rng() % model.size()];
      if (!e.active)
        continue;
      RemoveFromPointTree(e.lo, e.id);
      e.active = false;
    } else {
      double imin[3], imax[3];
      box_between(edge, imin, imax);
      ASSERT_TRUE(near_answer_holds(model,
                                    answer(QueryPointTreeSetNear, QueryCleanPointTree, imin, imax),
                                    imin, imax, &extra))
          << "step " << step;
      ASSERT_EQ(sorted(answer(QueryPointTreeSet, QueryCleanPointTree, imin, imax)),
                brute(model, imin, imax))
          << "step " << step;
    }
  }
  EXPECT_GT(extra, 0);
}
