/*
 * Checks the advancing-front bookkeeping, the heap and the solid angle against results worked out
 * by hand or by an independent method. The front tests build a small closed surface with
 * start_run, take a base face off the front, join it to an apex and then check the front list, the
 * node flags and the range tree together. These all live in one global run state, so each fixture
 * clears it and no test may rely on what another left. The heap tests use a global heap state in
 * the same way and end by deleting it.
 */
#include "Msh3D/kelvo_front_update.h"

#include "kelvo_front_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <queue>
#include <random>
#include <vector>

namespace {

using namespace kelvo_fixture;

class Msh3DFrontUpdate : public ::testing::Test {
protected:
  void TearDown() override
  {
    // elems stays null in a test that never calls Msh3DAddElem, such as the cavity one.
    if (elems)
      utl_free(elems);
    release_run();
  }

  // The front face with exactly these three nodes, taken off the front.
  static Msh3DBdryFace take(int a, int b, int c)
  {
    // Comparing sets makes the match independent of the winding and of which node comes first,
    // both of which orient_inward may have changed.
    for (Msh3DBdryFace f = msh3d_run_state().bdry_stack; f; f = f->next) {
      std::set<int> v(f->verts, f->verts + 3);
      if (v == std::set<int>{a, b, c})
        return Msh3DBdryPopCorre(f);
    }
    ADD_FAILURE() << "no front face " << a << " " << b << " " << c;
    return nullptr;
  }

  // Forms the tetrahedron (face, apex) the way the main loop does and checks the front.
  void close(Msh3DBdryFace face, int apex, int node_count)
  {
    // Coordinates and volumes are read before the front is updated, since the last check compares
    // the front's volume after the step with the one before it.
    P3 a = coord(face->verts[0]), b = coord(face->verts[1]), c = coord(face->verts[2]);
    // The base face is already off the front: add its share of the enclosed volume back.
    double before = front_vol6() + vol6(a, b, c, {0, 0, 0});
    double tet = vol6(a, b, c, coord(apex));
    // A positive value means the apex lies on the side the base face is oriented to, which is the
    // unmeshed side.
    EXPECT_GT(tet, 0.0);
    Msh3DAddElem(&num_elems, &elems, face, apex);
    Msh3DAddFaces(face, msh3d_run_state().node_list, apex, &num_elems);
    expect_front_consistent(node_count);
    EXPECT_NEAR(front_vol6(), before - tet, 1e-12);
  }

  static int front_size()
  {
    int n = 0;
    for (Msh3DBdryFace f = msh3d_run_state().bdry_stack; f; f = f->next)
      n++;
    return n;
  }

  static std::set<int> range_ids()
  {
    // The box is far larger than any surface here, so the query returns every live id. The ids are
    // copied before QueryCleanRangeTree is called.
    double lo[3] = {-1e9, -1e9, -1e9}, hi[3] = {1e9, 1e9, 1e9};
    int hits = 0;
    int *ids = QueryRangeTree(lo, hi, &hits);
    std::set<int> out(ids, ids + hits);
    QueryCleanRangeTree();
    return out;
  }

  int num_elems = 0;
  int *elems = nullptr;
};

Surface
tetra_surface()
{
  Surface s;
  s.nodes = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  s.faces = {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}};
  orient_inward(s, {0.25, 0.25, 0.25});
  return s;
}

Surface
bipyramid_surface()
{
  Surface s;
  // Nodes 0, 1 and 2 form the waist at z = 0. The triangle between them is not an input face, so
  // it can only reach the front as a side of a new tetrahedron.
  s.nodes = {{1, 0, 0}, {-0.5, 0.8, 0}, {-0.5, -0.8, 0}, {0, 0, 1}, {0, 0, -1}};
  s.faces = {{0, 1, 3}, {1, 2, 3}, {2, 0, 3}, {0, 1, 4}, {1, 2, 4}, {2, 0, 4}};
  orient_inward(s, {0, 0, 0});
  return s;
}

TEST_F(Msh3DFrontUpdate, ATetClosingAllThreeSidesEmptiesTheFrontAndTheTrees)
{
  start_run(tetra_surface(), 0.0);
  expect_front_consistent(4);
  Msh3DBdryFace base = take(0, 1, 2);
  // Read before the step, because afterwards the face no longer has a slot to look up.
  int stale = base->adtreeindx;
  close(base, 3, 4);
  EXPECT_EQ(front_size(), 0);
  EXPECT_EQ(num_elems, 1);
  for (int i = 0; i < 4; i++)
    EXPECT_EQ(msh3d_run_state().node_list[i].active_flag, 0);
  // The base face is retired: no query returns it, the stale-tree count still sees it until a
  // rebuild, and its slot names nothing any more.
  EXPECT_EQ(range_ids(), std::set<int>{});
  double lo[3] = {-1e9, -1e9, -1e9}, hi[3] = {1e9, 1e9, 1e9};
  EXPECT_EQ(CountRetiredInRangeTree(lo, hi), 1);
  EXPECT_EQ(msh3d_run_state().adtreehash[stale], nullptr);
}

TEST_F(Msh3DFrontUpdate, TwoTetsOnBothSidesOfANewFaceCloseIt)
{
  Surface s = bipyramid_surface();
  start_run(s, 0.0);
  Msh3DRunState &run = msh3d_run_state();
  Msh3DBdryFace top = take(0, 1, 3);
  top->use = 1;
  close(top, 2, 5);
  // Six faces less the base leave 5. Sides (1, 2, 3) and (2, 0, 3) were on the front and cancel,
  // and (0, 1, 2) is added: 5 - 2 + 1 = 4.
  ASSERT_EQ(front_size(), 4);
  // The new face (0, 1, 2) got the next range id, for which the table grew by 5000 slots.
  Msh3DBdryFace made = nullptr;
  for (Msh3DBdryFace f = run.bdry_stack; f; f = f->next)
    if (f->layer == 1)
      made = f;
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->use, 1);
  // The six input faces hold ids 0 to 5.
  EXPECT_EQ(made->adtreeindx, 6);
  EXPECT_EQ(run.adtreesize, 6 + 5000);
  EXPECT_EQ(made->rgn[0], -1);
  EXPECT_TRUE(range_ids().count(6));
  // Node 3 touched only the three upper faces, all gone by now.
  EXPECT_EQ(run.node_list[3].active_flag, 0);

  // All three sides now meet a front face, (0, 1, 2) being met from its other side, so 4 - 1 - 3 =
  // 0 faces remain.
  close(take(0, 1, 4), 2, 5);
  EXPECT_EQ(front_size(), 0);
  EXPECT_EQ(run.adtreehash[6], nullptr);
  EXPECT_FALSE(range_ids().count(6));
  double total = 0;
  for (int e = 0; e < num_elems; e++) {
    const int *t = elems + 4 * e;
    total += vol6(coord(t[0]), coord(t[1]), coord(t[2]), coord(t[3]));
  }
  EXPECT_NEAR(total, 6 * 2 * (1.2 * 1.0 / 3), 1e-12); // two cones of base 1.2 and height 1
}

TEST_F(Msh3DFrontUpdate, TheCavityVariantKeepsTheCavityListAndLeavesTheTrees)
{
  start_run(tetra_surface(), 0.0);
  Msh3DRunState &run = msh3d_run_state();
  for (Msh3DBdryFace f = run.bdry_stack; f; f = f->next)
    Msh3DPushPolyFace(f);
  // Unlike in close(), the base is still on the front here, and the call is expected to take it
  // off as well.
  Msh3DBdryFace base = run.bdry_stack;
  // The node numbers add up to 6, so subtracting the base's three leaves the fourth: base {0, 2,
  // 3} gives apex 1.
  int apex = 0 + 1 + 2 + 3 - base->verts[0] - base->verts[1] - base->verts[2];
  Msh3DAddPolyFaces(run.poly_stack, base, run.node_list, apex, &num_elems);
  EXPECT_EQ(run.bdry_stack, nullptr);
  EXPECT_EQ(run.poly_stack, nullptr);
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(run.node_list[i].faces, nullptr);
    EXPECT_EQ(run.node_list[i].active_flag, 0);
  }
  EXPECT_EQ(range_ids().size(), 4u); // no tree work inside a cavity
}

TEST_F(Msh3DFrontUpdate, TheElementArrayGrowsByFiveThousand)
{
  start_run(tetra_surface(), 0.0);
  Msh3DBdryFace f = msh3d_run_state().bdry_stack;
  // The apex number only tags each entry, so that the entries can be told apart after the array
  // has grown.
  for (int e = 0; e < 5000; e++)
    Msh3DAddElem(&num_elems, &elems, f, e);
  EXPECT_EQ(msh3d_run_state().num_elem_alloced, 5000);
  Msh3DAddElem(&num_elems, &elems, f, 5000);
  EXPECT_EQ(msh3d_run_state().num_elem_alloced, 10000);
  EXPECT_EQ(num_elems, 5001);
  // Samples the first, a middle and the last entry written before the growth, and the first one
  // after it.
  for (int e : {0, 2500, 4999, 5000}) {
    EXPECT_EQ(elems[4 * e], f->verts[0]);
    EXPECT_EQ(elems[4 * e + 2], f->verts[2]);
    EXPECT_EQ(elems[4 * e + 3], e);
  }
}

// ---- Heap ----

TEST(Msh3DHeap, AgreesWithAPriorityQueueOnRandomKeys)
{
  std::mt19937 rng(3);
  for (int round = 0; round < 20; round++) {
    int cap = 1 + round * 37;
    Msh3DHeapInit(cap);
    std::priority_queue<double, std::vector<double>, std::greater<>> ref;
    std::uniform_int_distribution<int> key(0, round % 2 ? 5 : 1000000); // many ties or few
    for (int op = 0; op < 4 * cap; op++) {
      // Inserts about two times in three while there is room, and always when empty, so extraction
      // here never meets an empty heap.
      if (static_cast<int>(ref.size()) < cap && (ref.empty() || rng() % 3 != 0)) {
        // Multiples of one half are exact in a double, so keys can be compared for equality. Key 0
        // gives -7, which covers negative values.
        double v = key(rng) * 0.5 - 7;
        Msh3DHeapInsert(v, static_cast<int>(ref.size()));
        ref.push(v);
      } else {
        double v = 1e300;
        // Ids repeat as the size goes up and down, and ties may come out in any order, so only the
        // key is compared.
        ASSERT_GE(Msh3DHeapExtract(&v), 0);
        ASSERT_EQ(v, ref.top());
        ref.pop();
      }
    }
    while (!ref.empty()) {
      double v = 0;
      ASSERT_GE(Msh3DHeapExtract(&v), 0);
      ASSERT_EQ(v, ref.top());
      ref.pop();
    }
    // An empty heap must return -1 and leave the caller's value untouched.
    double v = 42;
    EXPECT_EQ(Msh3DHeapExtract(&v), -1);
    EXPECT_EQ(v, 42.0);
  }
  Msh3DHeapDelete();
  EXPECT_EQ(msh3d_heap_state().the_heap, nullptr);
}

TEST(Msh3DHeap, OneEntryComesBackAndTheArrayIsReused)
{
  Msh3DHeapInit(10);
  Msh3DHeap array = msh3d_heap_state().the_heap;
  Msh3DHeapInsert(2.5, 17);
  double v = 0;
  EXPECT_EQ(Msh3DHeapExtract(&v), 17);
  EXPECT_EQ(v, 2.5);
  EXPECT_EQ(Msh3DHeapExtract(&v), -1);
  // A smaller request keeps the array and its size of 10 but empties the heap; only 11 exceeds it.
  Msh3DHeapInit(4);
  EXPECT_EQ(msh3d_heap_state().the_heap, array);
  EXPECT_EQ(msh3d_heap_state().alloced_size, 10);
  EXPECT_EQ(msh3d_heap_state().heap_last, -1);
  Msh3DHeapInit(11);
  EXPECT_EQ(msh3d_heap_state().alloced_size, 11);
  // More entries than announced: the heap grows instead of overrunning.
  for (int i = 0; i < 30; i++)
    Msh3DHeapInsert(30 - i, i);
  // Keys run from 30 down to 1 as ids run from 0 to 29, so the smallest key, 1, comes out first
  // with id 29.
  for (int i = 0; i < 30; i++) {
    EXPECT_EQ(Msh3DHeapExtract(&v), 29 - i);
    EXPECT_EQ(v, i + 1.0);
  }
  Msh3DHeapDelete();
}

// ---- Solid angle ----

class Msh3DSolidAngle : public ::testing::Test {
protected:
  void SetUp() override
  {
    release_run();
  }
  void TearDown() override
  {
    // The nodes belong to this fixture's vector, so the global pointer is dropped before the
    // vector is destroyed.
    msh3d_run_state().node_list = nullptr;
    Msh3DFaceFreeAll();
  }
  // Nodes 0, 1, 2 make the face; node 3 is the candidate.
  Msh3DBdryFace face_of(const P3 &a, const P3 &b, const P3 &c)
  {
    nodes.assign(4, Msh3DBdryNodeRec{});
    for (int k = 0; k < 3; k++) {
      nodes[0].coord[k] = a[k];
      nodes[1].coord[k] = b[k];
      nodes[2].coord[k] = c[k];
    }
    msh3d_run_state().node_list = nodes.data();
    msh3d_run_state().push_version = 1;
    return Msh3DPushBdryFace(nodes.data(), 0, 1, 2, 0, 0);
  }
  double angle(Msh3DBdryFace f, const P3 &p)
  {
    for (int k = 0; k < 3; k++)
      nodes[3].coord[k] = p[k];
    return Msh3DHeapSolidAngle(f, nodes.data(), 0, 1, 2, 3);
  }
  std::vector<Msh3DBdryNodeRec> nodes;
};

// Van Oosterom and Strackee's closed form of the solid angle of a triangle.
double
oosterom(const P3 &p0, const P3 &p1, const P3 &p2, const P3 &c)
{
  P3 a = sub(p0, c), b = sub(p1, c), d = sub(p2, c);
  double la = std::sqrt(dot(a, a)), lb = std::sqrt(dot(b, b)), ld = std::sqrt(dot(d, d));
  double num = std::fabs(dot(a, cross(b, d)));
  double den = la * lb * ld + dot(a, b) * ld + dot(a, d) * lb + dot(b, d) * la;
  // The denominator turns negative once the angle exceeds pi; atan2 still gives the right half
  // angle there, where a plain arctangent would not. The result is unsigned, so callers add the
  // sign for the side.
  return 2 * std::atan2(num, den);
}

TEST_F(Msh3DSolidAngle, MatchesTheAnalyticValues)
{
  // The regular tetrahedron: each face is seen from the opposite corner under acos(23/27).
  double s = std::sqrt(3.0);
  P3 a{1, 0, 0}, b{-0.5, s / 2, 0}, c{-0.5, -s / 2, 0};
  P3 apex{0, 0, std::sqrt(2.0)}; // the sides are sqrt(3)
  Msh3DBdryFace f = face_of(a, b, c);
  // The face normal points to +z, which makes angles positive above the face and negative below.
  ASSERT_GT(f->r_x_s[2], 0.0);
  EXPECT_NEAR(angle(f, apex), std::acos(23.0 / 27.0), 1e-12);
  EXPECT_NEAR(angle(f, {0, 0, -apex[2]}), -std::acos(23.0 / 27.0), 1e-12);

  std::mt19937 rng(9);
  // Heights start at 0.2 to stay clear of the zero band tested below, which for this triangle of
  // area 1.299 ends near 0.156.
  std::uniform_real_distribution<double> u(-2.0, 2.0), up(0.2, 3.0);
  for (int i = 0; i < 200; i++) {
    P3 p{u(rng), u(rng), up(rng)};
    double want = oosterom(a, b, c, p);
    EXPECT_NEAR(angle(f, p), want, 1e-10) << p[0] << " " << p[1] << " " << p[2];
    P3 q{p[0], p[1], -p[2]};
    EXPECT_NEAR(angle(f, q), -want, 1e-10);
    for (int k = 0; k < 3; k++)
      nodes[3].coord[k] = q[k];
    // The variant on node numbers takes no node table and reads the global one. It returns the
    // positive angle even for q, which lies below the face.
    msh3d_run_state().node_list = nodes.data();
    EXPECT_NEAR(Msh3DHeapSolidAngleTria(0, 1, 2, 3), want, 1e-10);
  }
}

TEST_F(Msh3DSolidAngle, NodesWithinATenthOfTheIdealHeightGetZero)
{
  Msh3DBdryFace f = face_of({0, 0, 0}, {2, 0, 0}, {0, 2, 0});
  // The square root is the side of the equilateral triangle of equal area. An area of 2 gives a
  // side of about 2.149, h of about 1.937 and a cut-off near 0.194.
  double h = std::sqrt(4 * f->area / 1.7320508076) * 3.6055512755 / 4;
  EXPECT_EQ(angle(f, {0.5, 0.5, 0.999 * h / 10}), 0.0);
  // This point is far outside the triangle, so the cut-off depends on the distance to the face's
  // plane, not to the face itself.
  EXPECT_EQ(angle(f, {5.0, 5.0, -0.999 * h / 10}), 0.0);
  EXPECT_GT(angle(f, {0.5, 0.5, 1.001 * h / 10}), 0.0);
  EXPECT_LT(angle(f, {0.5, 0.5, -1.001 * h / 10}), 0.0);
  // The variant on node numbers has no cut-off.
  for (int k = 0; k < 3; k++)
    nodes[3].coord[k] = P3{0.5, 0.5, -0.01}[k];
  EXPECT_GT(Msh3DHeapSolidAngleTria(0, 1, 2, 3), 0.0);
}

} // namespace
