/*
 * Tests the octree by sending it messages and by reading its cells through the part record. A Tree
 * sets the cube with "setSize", divides it with "refine" and then places Spot objects with
 * "addZarObj". It keeps the handles, so that a test can compare answers with them and the
 * destructor can free them. The num passed along is how many objects a leaf takes before it
 * divides; the tests pick it small to force a division and large to prevent one.
 */
#include "Gobj/OctTree.h"

#include "send.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <random>
#include <vector>

namespace {

struct SpotRec {
  OdcCorePart core;
  GeoCoord at;
};

OdcReturnVal
spot_centroid(ODC_METHOD_PARAMS)
{
  *static_cast<GeoCoord *>(OdcArgToPtr(a1)) = static_cast<SpotRec *>(OdcObjectInstance(self))->at;
  return self;
}

const OdcSelEntry spot_sels[] = {{"getCentroid", spot_centroid}};

} // namespace

// An item that has nothing but a centroid.
ODC_DECLARE_CLASS(Spot);
ODC_DEFINE_CLASS(Spot,
                 "Spot",
                 OdcObject,
                 sizeof(SpotRec),
                 spot_sels,
                 std::size(spot_sels),
                 nullptr,
                 0,
                 nullptr,
                 0);

namespace {

OdcObject
spot(GeoCoord at)
{
  const OdcObject o = OdcSendFactoryMsg(SpotClass, "new", 0, 0, 0, 0, 0);
  // The factory message carries no position, so it is written here. Tree::add hands the same
  // position to "addZarObj", and the search over all objects reads it back from this record, so
  // the two must agree.
  static_cast<SpotRec *>(OdcObjectInstance(o))->at = at;
  return o;
}

// An octree over the cube lo..hi refined to a level, with the objects placed.
struct Tree {
  OdcObject tree = OdcSendFactoryMsg(OctTreeClass, "new", 0, 0, 0, 0, 0);
  std::vector<OdcObject> objs;

  Tree(float lo, float hi, int level, int num)
  {
    const float box[6] = {lo, lo, lo, hi, hi, hi};
    send(tree, "setSize", P(box));
    send(tree, "refine", level, num);
  }
  ~Tree()
  {
    // The tree goes first, while the handles it holds still name live objects. The objects,
    // removed ones included, are then freed from objs.
    send(tree, "free");
    for (OdcObject o : objs)
      send(o, "free");
  }
  OdcObject add(GeoCoord at, int kind, int num)
  {
    const OdcObject o = spot(at);
    objs.push_back(o);
    send(tree, "addZarObj", o, P(&at), kind, num);
    return o;
  }
  OctTreePart &part()
  {
    return static_cast<OctTreeRec *>(OdcObjectInstance(tree))->oct;
  }
  ZarOctTree cell(GeoCoord at, float *s = nullptr)
  {
    float edge = 0;
    auto c = reinterpret_cast<ZarOctTree>(send(tree, "findCell", P(&at), P(&edge)));
    if (s)
      *s = edge;
    return c;
  }
};

// The cube takes the smallest and largest numbers of the box, 0 and 20, each moved out by 0.02, so
// its edge is 20.04 and its centre is 10 on each axis. A box that touches a face does not count as
// inside.
TEST(OctTree, SizeIsOnePaddedCube)
{
  const OdcObject t = OdcSendFactoryMsg(OctTreeClass, "new", 0, 0, 0, 0, 0);
  EXPECT_EQ(send(t, "maxLevel"), 3u);
  const float box[6] = {0, 0, 0, 10, 20, 5};
  send(t, "setSize", P(box));
  const OctTreePart &p = static_cast<OctTreeRec *>(OdcObjectInstance(t))->oct;
  EXPECT_FLOAT_EQ(p.bnd_min, -0.02f);
  EXPECT_FLOAT_EQ(p.bnd_max, 20.02f);
  EXPECT_FLOAT_EQ(p.root_cell_size, 20.04f);
  EXPECT_EQ(p.origin.x, 10.0f);
  EXPECT_EQ(p.origin.y, 10.0f);
  EXPECT_EQ(p.origin.z, 10.0f);
  EXPECT_FLOAT_EQ(p.root->size, 20.04f);
  EXPECT_EQ(send(t, "checkBndBox", P(box)), 1u);
  const float touching_max[6] = {0, 0, 0, 10, p.bnd_max, 5};
  const float touching_min[6] = {0, p.bnd_min, 0, 10, 20, 5};
  EXPECT_EQ(send(t, "checkBndBox", P(touching_max)), 0u);
  EXPECT_EQ(send(t, "checkBndBox", P(touching_min)), 0u);
  send(t, "free");
}

// A low side adds 4 for x, 2 for y and 1 for z to the child number. In the cube -4..4 the point
// (3, 1, 1) is high on each axis, so child 0; there, against the middle 2, it is low in y and z,
// so child 3. Level 3 means root, children and grandchildren, which makes a leaf edge 8 / 4 = 2
// plus padding.
TEST(OctTree, RefinedCellsAndWherePointsGo)
{
  Tree t(-4, 4, 3, 10);
  ZarOctTree root = t.part().root;
  ASSERT_NE(root->child[0], nullptr);
  ASSERT_NE(root->child[0]->child[7], nullptr);
  EXPECT_EQ(root->child[0]->child[7]->child[0], nullptr);
  EXPECT_EQ(root->child[0]->child[7]->parent, root->child[0]);
  float s = 0;
  EXPECT_EQ(t.cell({1, 1, 1}, &s), root->child[0]->child[7]);
  EXPECT_NEAR(s, 2.0f, 0.01f);
  EXPECT_FLOAT_EQ(root->child[0]->child[7]->size, s);
  EXPECT_EQ(t.cell({3, 1, 1}), root->child[0]->child[3]);
  EXPECT_EQ(t.cell({-3, -3, -3}), root->child[7]->child[7]);
  // Outside the cube a point goes to the leaf on its side of every comparison.
  EXPECT_EQ(t.cell({100, 100, -100}), root->child[1]->child[1]);

  Tree one(-4, 4, 1, 10);
  EXPECT_EQ(one.part().root->child[0], nullptr);
  Tree two(-4, 4, 2, 10);
  EXPECT_EQ(t.part().root->child[5]->child[2]->child[0], nullptr);
  EXPECT_EQ(two.part().root->child[5]->child[0], nullptr);
}

// The distance answered is squared: 0.25 apart gives 0.0625. With level 2 the points at x = -1 and
// x = 1 lie in different leaves, so there is no pair and the answer is 0, 0 and 1e30.
TEST(OctTree, NearestPointsPairsOnlyPointsOfOneLeaf)
{
  {
    Tree t(-2, 2, 1, 10);
    t.add({-1, 0, 0}, 1, 10);
    const OdcObject a = t.add({0.5f, 0.5f, 0}, 1, 10);
    const OdcObject b = t.add({0.5f, 0.75f, 0}, 1, 10);
    t.add({0.5f, 0.6f, 0}, 2, 10); // curves are not paired
    t.add({0.5f, 0.61f, 0}, 2, 10);
    OdcObject pair[2] = {9, 9};
    float d = 0;
    send(t.tree, "nearestPoints", P(pair), P(&d));
    EXPECT_EQ(pair[0], a);
    EXPECT_EQ(pair[1], b);
    EXPECT_FLOAT_EQ(d, 0.0625f);
  }
  {
    Tree t(-2, 2, 2, 10);
    t.add({-1, 0, 0}, 1, 10);
    t.add({1, 0, 0}, 1, 10);
    OdcObject pair[2] = {9, 9};
    float d = 0;
    send(t.tree, "nearestPoints", P(pair), P(&d));
    EXPECT_EQ(pair[0], 0u);
    EXPECT_EQ(pair[1], 0u);
    EXPECT_EQ(d, 1e30f);
  }
}

TEST(OctTree, AFullLeafDividesAndItsObjectsMoveDown)
{
  Tree t(-2, 2, 1, 3);
  const GeoCoord at[4] = {{1, 1, 1}, {-1, 1, 1}, {1, -1, 1}, {-1, -1, -1}};
  for (int i = 0; i < 3; ++i)
    t.add(at[i], 1, 3);
  ZarOctTree root = t.part().root;
  EXPECT_EQ(root->num_objs, 3);
  EXPECT_EQ(root->child[0], nullptr);
  // The fourth object is placed by hand to see what the message answers: the root, which was the
  // full leaf, although the object ends up in child 7. It still goes into objs, for its index and
  // its release.
  const OdcObject last = spot(at[3]);
  t.objs.push_back(last);
  EXPECT_EQ(reinterpret_cast<ZarOctTree>(send(t.tree, "addZarObj", last, P(&at[3]), 1, 3)), root);
  ASSERT_NE(root->child[0], nullptr);
  EXPECT_EQ(root->num_objs, 0);
  EXPECT_EQ(root->child[0]->num_objs, 1);
  EXPECT_EQ(root->child[7]->num_objs, 1);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(send(t.tree, "locatePoint", P(&at[i])), t.objs[i]);
}

TEST(OctTree, LookupsAgreeWithASearchOfAllObjects)
{
  std::mt19937 rng(12345);
  std::uniform_real_distribution<float> u(-50.0f, 50.0f);
  constexpr int kCount = 2000;
  // A small num makes the leaves divide many times.
  Tree t(-50, 50, 3, 12);
  for (int i = 0; i < kCount; ++i)
    t.add({u(rng), u(rng), u(rng)}, i % 3 == 0 ? 2 : 1, 12);
  auto brute = [&](const GeoCoord &q, int kind) -> OdcObject {
    for (size_t i = 0; i < t.objs.size(); ++i) {
      const GeoCoord &c = static_cast<SpotRec *>(OdcObjectInstance(t.objs[i]))->at;
      if ((i % 3 == 0 ? 2 : 1) == kind && c.x == q.x && c.y == q.y && c.z == q.z)
        return t.objs[i];
    }
    return 0;
  };
  for (int i = 0; i < kCount; ++i) {
    GeoCoord q = static_cast<SpotRec *>(OdcObjectInstance(t.objs[i]))->at;
    // Of every four queries one is a neighbouring float, one a random point and two are exact
    // centroids, so both hits and misses are tried. Both kinds are asked for, and the kind that is
    // not there must answer 0.
    if (i % 4 == 1)
      q.y = std::nextafter(q.y, 100.0f); // one bit off: nothing there
    if (i % 4 == 2)
      q = {u(rng), u(rng), u(rng)};
    ASSERT_EQ(send(t.tree, "locatePoint", P(&q)), brute(q, 1)) << i;
    ASSERT_EQ(send(t.tree, "findCurve", P(&q)), brute(q, 2)) << i;
  }
}

TEST(OctTree, RemovedEntriesAreMarkedAndNeverAnswered)
{
  Tree t(-2, 2, 1, 3);
  const OdcObject a = t.add({1, 1, 1}, 1, 3);
  const OdcObject b = t.add({1, 1, 1.25f}, 1, 3);
  t.add({-1, -1, -1}, 1, 3);
  send(t.tree, "removeZarObj", a);
  ZarOctTree root = t.part().root;
  EXPECT_EQ(root->num_objs, 3);
  // Removal sets the type to -1 and leaves the slot counted, so num_objs stays 3 and the next add
  // still finds the leaf full and divides it. Only b is then carried down into child 0.
  EXPECT_EQ(root->objs_type[0], -1);
  const GeoCoord at_a{1, 1, 1};
  EXPECT_EQ(send(t.tree, "locatePoint", P(&at_a)), 0u);
  OdcObject pair[2];
  float d;
  send(t.tree, "nearestPoints", P(pair), P(&d));
  EXPECT_NE(pair[0], a);
  EXPECT_NE(pair[1], a);
  // A division afterwards does not bring the removed entry back.
  t.add({-1, 1, -1}, 1, 3);
  ASSERT_NE(root->child[0], nullptr);
  EXPECT_EQ(send(t.tree, "locatePoint", P(&at_a)), 0u);
  EXPECT_EQ(root->child[0]->num_objs, 1);
  const GeoCoord at_b{1, 1, 1.25f};
  EXPECT_EQ(send(t.tree, "locatePoint", P(&at_b)), b);
}

TEST(OctTree, EmptiedTreesAndCoincidentCentroids)
{
  Tree t(-2, 2, 3, 4);
  t.add({1, 1, 1}, 1, 4);
  send(t.tree, "removeAllCells");
  ZarOctTree root = t.part().root;
  EXPECT_EQ(root->child[0], nullptr);
  EXPECT_EQ(root->num_objs, 0);
  EXPECT_EQ(root->objs, nullptr);
  // Placing without "refine", and more objects at one centroid than a leaf holds: the root
  // makes room, and division stops at a bounded depth.
  const float box[6] = {-2, -2, -2, 2, 2, 2};
  send(t.tree, "setSize", P(box));
  for (int i = 0; i < 10; ++i)
    t.add({0.5f, 0.5f, 0.5f}, 1, 2);
  const GeoCoord at{0.5f, 0.5f, 0.5f};
  // objs[0] dates from before the cells were removed, so objs[1] is the first of the ten placed at
  // this point. Dividing cannot part them, so one leaf ends up with 10 although num is 2.
  EXPECT_EQ(send(t.tree, "locatePoint", P(&at)), t.objs[1]);
  EXPECT_EQ(t.cell(at)->num_objs, 10);
}

} // namespace
