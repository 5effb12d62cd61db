/*
 * Tests the k-d tree over axis-aligned boxes: when it splits, which boxes a point query returns,
 * and what deleting by id leaves. Small hand-made sets pin down the shape of the tree, and random
 * boxes are compared with a linear search that uses the helper in. Point queries go through
 * query_ids, which sorts the ids so that results compare whatever order the tree returns them in.
 * The tests hand each root to kdtree_free and the arrays of found boxes to utl_free.
 */
#include "Utl/kdtree.h"

#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

KDTreeData
box(int id, float x0, float y0, float z0, float x1, float y1, float z1)
{
  return {id, {x0, y0, z0}, {x1, y1, z1}};
}

std::vector<int>
ids_of(int n, const KDTreeData *b)
{
  std::vector<int> ids;
  for (int i = 0; i < n; i++)
    ids.push_back(b[i].id);
  return ids;
}

std::vector<int>
query_ids(KDTreeEntry *root, GeoPoint p, float tol)
{
  // The odd starting values show that the query sets both outputs, even for a null root: with no
  // hits the count must be 0 and the pointer null.
  int n = -1;
  KDTreeData *found = reinterpret_cast<KDTreeData *>(1);
  kdtree_point_query(root, p, &tol, &n, &found);
  std::vector<int> ids = ids_of(n, found);
  if (n == 0)
    EXPECT_EQ(found, nullptr);
  else
    utl_free(found);
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Closed on every face, so a point lying on a box's surface counts as inside.
bool
in(const GeoPoint &p, const KDTreeData &b)
{
  return p.x >= b.min.x && p.x <= b.max.x && p.y >= b.min.y && p.y <= b.max.y && p.z >= b.min.z &&
         p.z <= b.max.z;
}

} // namespace

TEST(KdTree, SmallSetIsOneLeafWithItsBounds)
{
  KDTreeData b[3] = {box(1, 0, 0, 0, 1, 1, 1), box(2, 2, -1, 0, 3, 0, 4), box(3, 5, 5, 5, 6, 6, 6)};
  KDTreeEntry *root;
  kdtree_create(3, b, 4, &root);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->num_pnts, 3);
  EXPECT_EQ(root->lchild, nullptr);
  EXPECT_EQ(root->rchild, nullptr);
  EXPECT_FLOAT_EQ(root->leaf_bnd[0].y, -1);
  EXPECT_FLOAT_EQ(root->leaf_bnd[1].x, 6);
  EXPECT_FLOAT_EQ(root->leaf_bnd[1].z, 6);
  GeoPoint bnd[2];
  kdtree_last_bounds(bnd);
  EXPECT_FLOAT_EQ(bnd[0].y, -1);
  kdtree_free(root);
}

// All twelve boxes span x from 0 to 1, so no x value parts them; the leaf keeps all 12 although
// kdtree_create is given 4.
TEST(KdTree, BoxesOverlappingAlongXStayInOneLeaf)
{
  std::vector<KDTreeData> b;
  for (int i = 0; i < 12; i++)
    b.push_back(box(i, 0, float(i), 0, 1, float(i) + 0.5f, 1));
  KDTreeEntry *root;
  kdtree_create(int(b.size()), b.data(), 4, &root);
  EXPECT_EQ(root->num_pnts, 12);
  EXPECT_EQ(root->lchild, nullptr);
  kdtree_free(root);
}

TEST(KdTree, SeparableBoxesSplitIntoSmallLeavesAndReturnAllKeepsEveryBox)
{
  // Box i covers x from i to i + 0.5, which leaves a gap before the next box where the set can be
  // parted.
  std::vector<KDTreeData> b;
  for (int i = 0; i < 40; i++)
    b.push_back(box(i, float(i), float(i % 5), 0, float(i) + 0.5f, float(i % 5) + 0.5f, 1));
  KDTreeEntry *root;
  kdtree_create(int(b.size()), b.data(), 4, &root);
  ASSERT_NE(root->lchild, nullptr);
  EXPECT_EQ(root->num_pnts, 0);
  int n;
  KDTreeData *all;
  kdtree_return_all(root, &n, &all);
  std::vector<int> ids = ids_of(n, all);
  utl_free(all);
  std::sort(ids.begin(), ids.end());
  ASSERT_EQ(ids.size(), 40u);
  for (int i = 0; i < 40; i++)
    EXPECT_EQ(ids[i], i);
  kdtree_free(root);
}

// Against brute force: a box is found exactly when it holds the point within tol and the
// point lies in the bounds of every node on the way to a leaf holding the box; with the point
// inside the box itself that is always so, which the test checks for tol 0.
TEST(KdTree, PointQueryMatchesBruteForceOnRandomBoxes)
{
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(0, 100), size(0.1f, 8);
  std::vector<KDTreeData> boxes;
  for (int i = 0; i < 500; i++) {
    float x = pos(rng), y = pos(rng), z = pos(rng);
    boxes.push_back(box(i, x, y, z, x + size(rng), y + size(rng), z + size(rng)));
  }
  // The tree gets its own array, so that boxes stays in id order for boxes[id] below.
  std::vector<KDTreeData> copy = boxes;
  KDTreeEntry *root;
  kdtree_create(int(copy.size()), copy.data(), 4, &root);
  for (int q = 0; q < 300; q++) {
    GeoPoint p{pos(rng), pos(rng), pos(rng)};
    std::vector<int> expect;
    for (const KDTreeData &b : boxes)
      if (in(p, b))
        expect.push_back(b.id);
    std::vector<int> got = query_ids(root, p, 0);
    // Repeats are dropped: the comparison is about which boxes are found, not how often.
    got.erase(std::unique(got.begin(), got.end()), got.end());
    ASSERT_EQ(got, expect) << "query " << q;
  }
  // With a tolerance, every box found holds the point within it, and all boxes that hold the
  // point itself are found.
  for (int q = 0; q < 300; q++) {
    GeoPoint p{pos(rng), pos(rng), pos(rng)};
    const float tol = 0.5f;
    std::vector<int> got = query_ids(root, p, tol);
    for (int id : got) {
      const KDTreeData &b = boxes[id];
      EXPECT_TRUE(b.min.x - tol <= p.x && p.x <= b.max.x + tol && b.min.y - tol <= p.y &&
                  p.y <= b.max.y + tol && b.min.z - tol <= p.z && p.z <= b.max.z + tol);
    }
    for (const KDTreeData &b : boxes) {
      if (in(p, b)) {
        EXPECT_TRUE(std::binary_search(got.begin(), got.end(), b.id));
      }
    }
  }
  kdtree_free(root);
}

TEST(KdTree, ToleranceReachesOnlyInsideVisitedNodes)
{
  std::vector<KDTreeData> b;
  // The boxes cover x 0 to 1, 2 to 3 and so on. The query at 1.1 is 0.1 past box 0 and 0.9 before
  // box 1, so tolerance 0.2 can reach box 0 alone.
  for (int i = 0; i < 10; i++)
    b.push_back(box(i, float(2 * i), 0, 0, float(2 * i) + 1, 1, 1));
  KDTreeEntry *root;
  kdtree_create(int(b.size()), b.data(), 4, &root);
  // Just beside box 0, inside the tree's bounds: found within tol 0.2, not without.
  EXPECT_EQ(query_ids(root, GeoPoint{1.1f, 0.5f, 0.5f}, 0.2f), std::vector<int>{0});
  EXPECT_TRUE(query_ids(root, GeoPoint{1.1f, 0.5f, 0.5f}, 0).empty());
  // Outside the root's bounds: no child is visited, whatever the tolerance.
  EXPECT_TRUE(query_ids(root, GeoPoint{-0.1f, 0.5f, 0.5f}, 1.0f).empty());
  EXPECT_TRUE(query_ids(nullptr, GeoPoint{0, 0, 0}, 1.0f).empty());
  kdtree_free(root);
}

TEST(KdTree, DeleteRemovesEveryBoxOfTheIdFromItsNode)
{
  KDTreeData b[3] = {box(1, 0, 0, 0, 1, 1, 1), box(2, 0.5f, 0, 0, 2, 1, 1),
                     box(1, 0.2f, 0.2f, 0.2f, 0.8f, 0.8f, 0.8f)};
  KDTreeEntry *root;
  kdtree_create(3, b, 4, &root);
  // The box passed matches the first entry exactly but the third only by id, and both must go. The
  // point 0.5, 0.5, 0.5 lies in all three boxes, so a leftover would show in the query.
  kdtree_del_entry(root, box(1, 0, 0, 0, 1, 1, 1));
  EXPECT_EQ(root->num_pnts, 1);
  EXPECT_EQ(query_ids(root, GeoPoint{0.5f, 0.5f, 0.5f}, 0), std::vector<int>{2});
  kdtree_free(root);
}
