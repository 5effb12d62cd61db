#include "Msh3D/kelvo_check_valid.h"

#include "Msh3D/kelvo_new_node.h"
#include "kelvo_front_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace kelvo_fixture;

// Every front here starts with F = (0, 0, 0), (1, 0, 0), (0, 1, 0), nodes 0 to 2, normal +z.
const std::vector<P3> kBase = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};

class Msh3DValid : public ::testing::Test {
protected:
  void TearDown() override
  {
    release_run();
    msh3d_run_state().kelvo_version = 1;
  }

  // Nodes kBase + extra; faces F then more (indices into that list). Returns F, off the front.
  Msh3DBdryFace front(const std::vector<P3> &extra, const std::vector<F3> &more, int version = 1)
  {
    Surface s;
    s.nodes = kBase;
    s.nodes.insert(s.nodes.end(), extra.begin(), extra.end());
    s.faces = {{0, 1, 2}};
    s.faces.insert(s.faces.end(), more.begin(), more.end());
    start_run(s, 0.0, version);
    count = static_cast<int>(s.nodes.size());
    for (Msh3DBdryFace f = msh3d_run_state().bdry_stack; f; f = f->next)
      if (f->verts[0] == 0 && f->verts[1] == 1 && f->verts[2] == 2)
        return Msh3DBdryPopCorre(f);
    return nullptr;
  }
  static Msh3DBdryNodeList nodes()
  {
    return msh3d_run_state().node_list;
  }
  int count = 0;
};

TEST_F(Msh3DValid, CheckValidFollowsTheFrontAroundTheNewTet)
{
  struct Case {
    const char *name;
    std::vector<P3> extra; // node 3 is the candidate
    std::vector<F3> more;
    int debug;
    int expected;
  };
  const P3 N{0.3, 0.3, 0.8};
  const Case cases[] = {
      {"alone", {N}, {}, -1, 1},
      {"a face slicing through the tet",
       {N, {-1, -1, 0.4}, {3, -1, 0.4}, {-1, 3, 0.4}},
       {{4, 5, 6}},
       -1,
       0},
      {"the neighbour across an edge", {N, {0.5, -1, 0.3}}, {{1, 0, 4}}, -1, 1},
      {"a face sharing one corner", {N, {2, 0, 0}, {1.5, 0.5, -0.5}}, {{1, 4, 5}}, -1, 1},
      // A face just beside the apex, clear of the tet: refused only by the clearance test.
      {"close beside the apex, clearance on",
       {N, {0.31, 0.2, 0.795}, {0.31, 0.4, 0.795}, {0.31, 0.3, 0.9}},
       {{4, 5, 6}},
       1,
       0},
      {"close beside the apex, clearance off",
       {N, {0.31, 0.2, 0.795}, {0.31, 0.4, 0.795}, {0.31, 0.3, 0.9}},
       {{4, 5, 6}},
       -1,
       1},
      {"apex nearly on an edge of F", {{0.5, 0, 1e-9}}, {}, -1, 0},
  };
  for (const Case &c : cases) {
    Msh3DBdryFace F = front(c.extra, c.more);
    ASSERT_NE(F, nullptr);
    EXPECT_EQ(Msh3DCheckValid(F, nodes(), 3, -1, c.debug, 0, nullptr, 0), c.expected) << c.name;
    Msh3DBdryFree(F);
  }
}

TEST_F(Msh3DValid, DeletedAndStaleRangeEntriesAreSkipped)
{
  Msh3DBdryFace F =
      front({{0.3, 0.3, 0.8}, {-1, -1, 0.4}, {3, -1, 0.4}, {-1, 3, 0.4}}, {{4, 5, 6}});
  Msh3DRunState &run = msh3d_run_state();
  ASSERT_EQ(Msh3DCheckValid(F, nodes(), 3, -1, -1, 0, nullptr, 0), 0);
  for (int id = 0; id < run.adtreeindx; id++)
    if (run.adtreehash[id] != F)
      run.adtreehash[id] = nullptr; // the slicing face was deleted
  EXPECT_EQ(Msh3DCheckValid(F, nodes(), 3, -1, -1, 0, nullptr, 0), 1);
  Msh3DBdryFree(F);
}

TEST_F(Msh3DValid, ClearanceOfTmp3AtItsThreshold)
{
  // G: A = (2, 0, 0), B = (0, 2, 0), C = (0, 0, 0), area 2, so tau = 0.901 × sqrt(8 / sqrt 3)
  // / 5; node 6 is the candidate.
  Msh3DBdryFace G = front({{2, 0, 0}, {0, 2, 0}, {0, 0, 0}, {0, 0, 0}}, {{3, 4, 5}});
  Msh3DBdryFace g = nullptr;
  for (Msh3DBdryFace f = msh3d_run_state().bdry_stack; f; f = f->next)
    if (f->verts[0] == 3)
      g = f;
  ASSERT_NE(g, nullptr);
  double tau = std::sqrt(4 * 2.0 / 1.7320508076) * 3.6055512755 / 4 / 5;
  struct Case {
    const char *name;
    double d; // the distance that decides, in units of tau
    P3 (*at)(double);
  };
  const Case cases[] = {
      {"above the inside", 1,
       [](double d) {
         return P3{0.5, 0.5, d};
       }},
      {"across CA (y = 0)", 1,
       [](double d) {
         return P3{1.0, -d, 0.01};
       }},
      {"across BC (x = 0)", 1,
       [](double d) {
         return P3{-d, 1.0, -0.01};
       }},
      {"across AB", 1,
       [](double d) {
         return P3{1 + d * 0.70710678118654752, 1 + d * 0.70710678118654752, 0.0};
       }},
      {"corner region of C", 1,
       [](double d) {
         return P3{-d * 0.70710678118654752, -d * 0.70710678118654752, 0.0};
       }},
      {"corner region of A", 1,
       [](double d) {
         return P3{2 + d * 0.9805806756909202, -d * 0.19611613513818404, 0.0};
       }},
      {"corner region of B", 1,
       [](double d) {
         return P3{-d * 0.6, 2 + d * 0.8, 0.0};
       }},
  };
  for (const Case &c : cases) {
    for (double f : {1 + 1e-6, 1 - 1e-6}) {
      P3 p = c.at(c.d * tau * f);
      for (int k = 0; k < 3; k++)
        nodes()[6].coord[k] = p[k];
      EXPECT_EQ(Msh3DTmp3(g, G, nodes(), 6, 1), f > 1 ? 1 : 0) << c.name << " at " << f;
      EXPECT_EQ(Msh3DTmp3(g, G, nodes(), 6, -1), 1) << c.name;
    }
  }
  for (P3 p : {P3{0.5, 0.5, 0.0}, P3{0.5, 0.5, -0.1}}) {
    for (int k = 0; k < 3; k++)
      nodes()[6].coord[k] = p[k];
    EXPECT_EQ(Msh3DTmp3(g, G, nodes(), 6, 1), 0);
  }
  Msh3DBdryFree(G);
}

TEST_F(Msh3DValid, Tmp4RefusesANeighbourNodeInsideTheTet)
{
  struct Case {
    const char *name;
    P3 v; // third vertex of the neighbour across edge 0 -> 1
    int expected;
  };
  const Case cases[] = {
      {"inside", {0.2, 0.2, 0.2}, 0},
      {"outside", {0.5, -0.5, 0.3}, 1},
      {"coincident with F's opposite corner", {0, 1, 0}, 1},
  };
  for (const Case &c : cases) {
    Msh3DBdryFace F = front({{0.3, 0.3, 0.8}, c.v}, {{1, 0, 4}});
    EXPECT_EQ(Msh3DTmp4(F, 3), c.expected) << c.name;
    Msh3DBdryFree(F);
  }
  // A neighbour whose third vertex is the candidate itself is passed over.
  Msh3DBdryFace F = front({{0.3, 0.3, 0.8}}, {{1, 0, 3}});
  EXPECT_EQ(Msh3DTmp4(F, 3), 1);
  Msh3DBdryFree(F);
}

// Where the front touches itself along an edge of F, several front faces share that edge; one
// lying wholly inside the new tetrahedron crosses none of its faces, so only its third vertex
// can show it, whichever of the faces on the edge is met first.
TEST_F(Msh3DValid, Tmp4LooksAtEveryFaceOnAnEdgeWhereTheFrontTouchesItself)
{
  struct Case {
    const char *name;
    std::vector<F3> more; // node 4 lies outside the tetrahedron, nodes 5 and 6 inside, nodes 7
                          // and 8 at F's corners 0 and 1
    int expected;
  };
  const Case cases[] = {
      {"outside face met first", {{1, 0, 4}, {1, 0, 5}}, 0},
      {"inside face met first", {{1, 0, 5}, {1, 0, 4}}, 0},
      {"inside face running the edge as F does", {{1, 0, 4}, {0, 1, 5}}, 0},
      {"both outside", {{1, 0, 4}, {0, 1, 4}}, 1},
      {"inside face on the edge 1 -> 2", {{2, 1, 6}}, 0},
      {"inside face on the edge 2 -> 0", {{0, 2, 6}}, 0},
      {"third vertex at the corner opposite the edge 1 -> 2", {{2, 1, 7}}, 1},
      {"third vertex at the corner opposite the edge 2 -> 0", {{0, 2, 8}}, 1},
  };
  for (const Case &c : cases) {
    Msh3DBdryFace F = front({{0.3, 0.3, 0.8},
                             {0.5, -0.5, 0.3},
                             {0.2, 0.2, 0.2},
                             {0.3, 0.3, 0.05},
                             {0, 0, 0},
                             {1, 0, 0}},
                            c.more);
    EXPECT_EQ(Msh3DTmp4(F, 3), c.expected) << c.name;
    // The whole validity test refuses what the corner test refuses, on every edge of F.
    if (c.expected == 0) {
      EXPECT_EQ(Msh3DCheckValid(F, nodes(), 3, -1, -1, 0, nullptr, 0), 0) << c.name;
    }
    Msh3DBdryFree(F);
  }
}

// A front face G = (1, 0, g) on the edge 0 -> 1 of F, folded back over F at a small angle: the
// volume left to mesh at that edge is the thin wedge between F and G. An apex beyond G, lower
// than the intersection tolerance (0.001 here) above F, makes a sliver that overlaps the
// elements behind G, yet the crossing tests meet G only at shared corners or inside their
// tolerance slab; the exact side of the apex against G's plane settles it.
TEST_F(Msh3DValid, AnApexBeyondTheNextFrontFaceOnAnEdgeIsRefused)
{
  struct Case {
    const char *name;
    P3 apex; // node 3
    P3 g;    // node 4; node 5 = (0.2, -0.5, 0.1)
    std::vector<F3> more;
    int expected;
  };
  const Case cases[] = {
      {"beyond a face folded over F", {0.3, 0.3, 5e-4}, {0.5, 0.8, 1e-4}, {{1, 0, 4}}, 0},
      {"beyond a face on the edge 2 -> 0", {0.3, 0.3, 5e-4}, {0.8, 0.5, 1e-4}, {{0, 2, 4}}, 0},
      {"beyond a face running the edge as F does",
       {0.3, 0.3, 5e-4},
       {0.5, 0.8, 1e-4},
       {{0, 1, 4}},
       0},
      {"inside the thin wedge", {0.3, 0.3, 2e-5}, {0.5, 0.8, 1e-4}, {{1, 0, 4}}, 1},
      {"the face below F", {0.3, 0.3, 5e-4}, {0.5, 0.8, -1e-4}, {{1, 0, 4}}, 1},
      {"the apex closes the face", {0.3, 0.3, 5e-4}, {0.3, 0.3, 5e-4}, {{1, 0, 3}}, 1},
      {"the side face is on the front already", {0.3, 0.3, 0.8}, {0.5, 0.8, 1e-4}, {{0, 1, 3}}, 0},
      {"a face that only shares a corner", {0.3, 0.3, 5e-4}, {0.5, 0.8, 1e-4}, {{0, 5, 4}}, 1},
  };
  for (const Case &c : cases) {
    Msh3DBdryFace F = front({c.apex, c.g, {0.2, -0.5, 0.1}}, c.more);
    ASSERT_NE(F, nullptr);
    msh3d_run_state().tol_inters = 1e-3;
    EXPECT_EQ(Msh3DCheckWedge(F, nodes(), 3), c.expected) << c.name;
    Msh3DBdryFree(F);
  }
  // The whole validity test: the folded face alone, which every crossing test lets pass.
  Msh3DBdryFace F = front({{0.3, 0.3, 5e-4}, {0.5, 0.8, 1e-4}}, {{1, 0, 4}});
  msh3d_run_state().tol_inters = 1e-3;
  EXPECT_EQ(Msh3DCheckValid(F, nodes(), 3, -1, -1, 0, nullptr, 0), 0);
  Msh3DBdryFree(F);
}

// The first sliver of a sphere of 162,000 faces: F was being closed a second time (use 1), its
// apex lies about one tolerance above F, and G, the front face across F's first edge, folds
// back over F below the apex. Every crossing test saw G apart from the new tetrahedron, which
// then gave the face (F's first edge, apex) a third element.
TEST_F(Msh3DValid, TheSliverOfALargeSphereIsRefused)
{
  Surface s;
  s.nodes = {{0.52950844240569117, -0.30469659463915832, -0.76176038148806058},
             {0.53796791749057216, -0.30068513473282105, -0.76749903180595525},
             {0.52864117604084293, -0.29673939900275814, -0.76547602543785664},
             {0.53432618150104383, -0.26956137928482982, -0.76162455990105438}, // the apex
             {0.51933591632327603, -0.29277936158149587, -0.76344252261172019}};
  s.faces = {{0, 1, 2}, {4, 1, 0}};
  start_run(s, 0.0, 1);
  Msh3DRunState &run = msh3d_run_state();
  run.tol_inters = 9.9991226061116633e-06;
  Msh3DBdryFace F = nullptr;
  for (Msh3DBdryFace f = run.bdry_stack; f; f = f->next)
    if (f->verts[0] == 0)
      F = f;
  ASSERT_NE(F, nullptr);
  Msh3DBdryPopCorre(F);
  F->use = 1;
  EXPECT_EQ(Msh3DCheckWedge(F, nodes(), 3), 0);
  EXPECT_EQ(Msh3DCheckValid(F, nodes(), 3, -1, -1, 0, nullptr, 0), 0);
  Msh3DBdryFree(F);
}

TEST_F(Msh3DValid, Tmp10AndTmp9AtTheirLimits)
{
  Msh3DBdryFace F = front({{0.5, 0, 2e-9}, {0.5, 0, 1e-9}}, {});
  EXPECT_EQ(Msh3DTmp10(F, nodes(), 3), 1); // area exactly 1e-9
  EXPECT_EQ(Msh3DTmp10(F, nodes(), 4), 0); // 5e-10
  EXPECT_EQ(Msh3DTmp9(F, nodes(), 3, 5), 0);
  EXPECT_EQ(Msh3DTmp9(F, nodes(), 3, 3), 1);
  EXPECT_EQ(Msh3DTmp9(F, nodes(), 4, 2), 1);
  F->use = 1;
  EXPECT_EQ(Msh3DTmp9(F, nodes(), 3, 5), 1);
  Msh3DBdryFree(F);

  // With version 0 the rule is part of the validity test; version 1 skips it.
  F = front({{0.3, 0.3, 0.8}}, {}, 0);
  EXPECT_EQ(Msh3DCheckValid(F, nodes(), 3, 4, -1, 0, nullptr, 0), 0);
  EXPECT_EQ(Msh3DCheckValid(F, nodes(), 3, 3, -1, 0, nullptr, 0), 1);
  Msh3DBdryFree(F);
  F = front({{0.3, 0.3, 0.8}}, {}, 1);
  EXPECT_EQ(Msh3DCheckValid(F, nodes(), 3, 4, -1, 0, nullptr, 0), 1);
  Msh3DBdryFree(F);
}

TEST_F(Msh3DValid, TransitionAcceptsExactlyFiveTimesTheLargestFaceAtTheNode)
{
  // Apex (0, 0, 2): the new faces have areas 1, 1.5 and 1; the front face at the apex gets
  // its area set by hand. 5 × 0.3 rounds to exactly 1.5.
  static_assert(5 * 0.3 == 1.5);
  struct Case {
    const char *name;
    double adj_area; // < 0: the apex has no front face
    int use;
    int expected;
  };
  const Case cases[] = {
      {"exactly five times", 0.3, 0, 1},
      {"just above five times", std::nextafter(0.3, 0.0), 0, 0},
      {"no front face at the node", -1, 0, 0},
      {"no front face, use 1", -1, 1, 1},
      {"just above five times, use 2", std::nextafter(0.3, 0.0), 2, 1},
  };
  for (const Case &c : cases) {
    std::vector<F3> more;
    if (c.adj_area >= 0)
      more.push_back({3, 4, 5});
    Msh3DBdryFace F = front({{0, 0, 2}, {5, 5, 2}, {5, 6, 2}}, more);
    if (c.adj_area >= 0)
      nodes()[3].faces->face->area = c.adj_area;
    F->use = c.use;
    EXPECT_EQ(Msh3DCheckTrans(F, nodes(), 3, -1, -1, 0, nullptr, 0), c.expected) << c.name;
    Msh3DBdryFree(F);
  }

  Msh3DBdryFace F = front({{0, 0, 2}}, {});
  testing::internal::CaptureStdout();
  EXPECT_EQ(Msh3DCheckTrans(F, nodes(), 3, -1, -1, 1, nullptr, 0), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Transition problem:Face=0\t1\t2\tNode=3\nNode candidate on the original boundary");
  Msh3DBdryFree(F);
}

TEST_F(Msh3DValid, InboxIsTheClosedOctreeCube)
{
  Msh3DBdryFace F = front({{1, 0.5, 0}, {1 + 1e-12, 0.5, 0}, {0.5, NAN, 0.5}}, {});
  Msh3DOctState &oct = msh3d_oct_state();
  for (int k = 0; k < 3; k++) {
    oct.gmin[k] = 0;
    oct.gmax[k] = 1;
  }
  EXPECT_EQ(Msh3DCheckInbox(F, nodes(), 0), 1);
  EXPECT_EQ(Msh3DCheckInbox(F, nodes(), 3), 1);
  EXPECT_EQ(Msh3DCheckInbox(F, nodes(), 4), 0);
  EXPECT_EQ(Msh3DCheckInbox(F, nodes(), 5), 0);
  Msh3DBdryFree(F);
}

TEST_F(Msh3DValid, DetNodeTakesTheCoincidentNodeWhoseInputFacesSeeTheFace)
{
  // F's centre is (1/3, 1/3, 0); nodes 3 and 4 coincide at (0.3, 0.3, 0.5). An input face at a
  // node sees the centre when the centre lies strictly on its normal side.
  struct Case {
    const char *name;
    std::vector<double> n3, n4; // z of each input-face normal at node 3 / 4 (0: none)
    int expected;
  };
  const Case cases[] = {
      {"first sees", {-1}, {-1}, 3},
      {"only second sees", {-1, 1}, {-1}, 4},
      {"neither sees", {1}, {1}, -1},
      {"first has no input faces", {}, {1}, 3},
      {"centre on the plane of the second", {1}, {-1, 0}, -1},
  };
  for (const Case &c : cases) {
    Msh3DBdryFace F = front({{0.3, 0.3, 0.5}, {0.3, 0.3, 0.5}}, {});
    for (int node : {3, 4}) {
      for (double z : node == 3 ? c.n3 : c.n4) {
        Msh3DAdjIniFace ini = Msh3DAdjIniFaceAlloc();
        ini->verts[0] = node;
        ini->r_x_s[0] = z == 0 ? 1 : 0; // z 0: a vertical plane through the centre's x
        ini->r_x_s[2] = z;
        ini->next = nodes()[node].ifaces;
        nodes()[node].ifaces = ini;
      }
    }
    if (std::find(c.n4.begin(), c.n4.end(), 0.0) != c.n4.end())
      nodes()[4].coord[0] = 1.0 / 3.0;
    EXPECT_EQ(Msh3DDetNode(F, nodes(), 3, 4), c.expected) << c.name;
    Msh3DBdryFree(F);
  }
}

TEST_F(Msh3DValid, IdealPoints)
{
  // Equilateral triangle of side 2 in z = 0: FindNode goes 0.901 × 2 / debug up its normal.
  Surface s;
  double r3 = std::sqrt(3.0);
  s.nodes = {{0, 0, 0}, {2, 0, 0}, {1, r3, 0}, {0, 0, 4}, {2, 2, 4}};
  s.faces = {{0, 1, 2}};
  start_run(s, 0.0);
  Msh3DBdryFace F = msh3d_run_state().bdry_stack;
  double p[3];
  double side = std::sqrt(4 * F->area / 1.7320508076);
  EXPECT_NEAR(side, 2.0, 1e-9);
  for (int debug : {1, 2, 10}) {
    Msh3DFindNode(F, debug, p);
    EXPECT_DOUBLE_EQ(p[2], side * 3.6055512755 / 4 / debug);
    EXPECT_DOUBLE_EQ(p[0], 1.0);
  }
  // Without an octree the octree ideal point is the centre.
  Msh3DTreeNode(F, 1, p);
  EXPECT_EQ(p[2], 0.0);

  // With one: the size at the centre along the normal, divided by debug.
  msh3d_run_state().ref_factor = 0.4;
  std::vector<const double *> np;
  std::vector<const int *> fp;
  for (const P3 &q : s.nodes)
    np.push_back(q.data());
  fp.push_back(s.faces[0].data());
  int none = 0;
  double *gen = nullptr;
  ASSERT_EQ(Msh3DInternalNodes(5, 1, np.data(), fp.data(), &none, &gen), 1);
  double c[3];
  int level = 0;
  double size = Msh3DOptimalNodes(F->center, c, &level);
  ASSERT_GT(size, 0.0);
  Msh3DTreeNode(F, 2, p);
  EXPECT_DOUBLE_EQ(p[2], size / 2);

  // A face without a normal: no division by its length, the centre comes back.
  for (int k = 0; k < 3; k++)
    F->r_x_s[k] = 0;
  Msh3DTreeNode(F, 1, p);
  EXPECT_EQ(p[2], 0.0);
  EXPECT_FALSE(std::isnan(p[0]));
  Msh3DFindNode(F, 1, p);
  EXPECT_EQ(p[2], 0.0);
}

// ---- New nodes ----

TEST_F(Msh3DValid, ASecondAttemptRewritesTheSameSlotAndTheTableGrows)
{
  Msh3DBdryFace F = front({{5, 5, 5}}, {});
  Msh3DRunState &run = msh3d_run_state();
  run.int_offset = 100;
  ASSERT_EQ(run.node_alloc, 4);
  int n = count, slot = 1;
  EXPECT_EQ(Msh3DInsertNewNodesCen(F, &n, 1, &slot, nullptr), 1);
  EXPECT_EQ(n, 5);
  EXPECT_EQ(slot, 2);
  EXPECT_EQ(run.nintnode, 1);
  EXPECT_EQ(run.node_alloc, 1004);
  EXPECT_EQ(run.node_list[3].coord[0], 5.0); // old records moved along
  Msh3DBdryNodeRec &rec = run.node_list[4];
  EXPECT_EQ(rec.real_id, 104);
  EXPECT_EQ(rec.active_flag, 1);
  double z1 = rec.coord[2];
  EXPECT_GT(z1, 0.0);
  EXPECT_EQ(Msh3DInsertNewNodesCen(F, &n, 2, &slot, nullptr), 1);
  EXPECT_EQ(n, 5);
  EXPECT_EQ(run.nintnode, 1);
  EXPECT_DOUBLE_EQ(run.node_list[4].coord[2], z1 / 2);
  run.int_offset = 0;
  // Without an octree the bar point is the centre, which is not in front of the face.
  EXPECT_EQ(Msh3DInsertNewNodesBar(F, &n, 1, &slot, nullptr), 0);
  EXPECT_EQ(n, 5);
  Msh3DBdryFree(F);
}

TEST_F(Msh3DValid, AdjAveragesTheIdealPointsOfNeighboursInFront)
{
  struct Case {
    const char *name;
    std::vector<P3> extra;
    std::vector<F3> more;
    int averaged; // neighbours expected in the mean
  };
  const Case cases[] = {
      {"no neighbour", {}, {}, 0},
      {"neighbour in front", {{0.5, -0.5, 0.5}}, {{1, 0, 3}}, 1},
      {"neighbour behind", {{0.5, -0.5, -0.5}}, {{1, 0, 3}}, 0},
      {"two in front", {{0.5, -0.5, 0.5}, {-0.5, 0.5, 0.5}}, {{1, 0, 3}, {0, 2, 4}}, 2},
  };
  for (const Case &c : cases) {
    Msh3DBdryFace F = front(c.extra, c.more);
    double want[3], q[3];
    Msh3DFindNode(F, 2, want);
    int parts = 1;
    for (Msh3DBdryFace g = msh3d_run_state().bdry_stack; g; g = g->next) {
      if (c.averaged == 0)
        break;
      Msh3DFindNode(g, 2, q);
      for (int k = 0; k < 3; k++)
        want[k] += q[k];
      parts++;
    }
    ASSERT_EQ(parts, 1 + c.averaged) << c.name;
    int n = count, slot = 1;
    EXPECT_EQ(Msh3DInsertNewNodesAdj(F, &n, 2, &slot, nullptr, 0), 1) << c.name;
    for (int k = 0; k < 3; k++)
      EXPECT_NEAR(nodes()[n - 1].coord[k], want[k] / parts, 1e-12) << c.name;
    Msh3DBdryFree(F);
  }
}

TEST_F(Msh3DValid, PolAveragesOverTheCavityAndKerLooksAtTheFront)
{
  Msh3DBdryFace F = front({{0.5, -0.5, 0.5}}, {{1, 0, 3}});
  Msh3DRunState &run = msh3d_run_state();
  int nl = 0;
  EXPECT_EQ(Msh3DInsertNewNodesKer(&nl), 1);
  int n = count, slot = 1;
  // An empty cavity list: F's own ideal point.
  double want[3];
  Msh3DFindNode(F, 1, want);
  EXPECT_EQ(Msh3DInsertNewNodesPol(F, &n, 1, &slot, nullptr, 0), 1);
  EXPECT_DOUBLE_EQ(nodes()[n - 1].coord[2], want[2]);
  Msh3DBdryFace G = run.bdry_stack;
  Msh3DPushPolyFace(G);
  Msh3DFindNode(G, 3, want);
  EXPECT_EQ(Msh3DInsertNewNodesPol(F, &n, 3, &slot, nullptr, 0), 1);
  for (int k = 0; k < 3; k++)
    EXPECT_DOUBLE_EQ(nodes()[n - 1].coord[k], want[k]);
  EXPECT_EQ(Msh3DInsertNewNodesPol(F, &n, 0, &slot, nullptr, 0), 1);
  EXPECT_DOUBLE_EQ(nodes()[n - 1].coord[0], (1.0 + 0.0 + 0.5) / 3);
  EXPECT_EQ(n, count + 1);
  Msh3DPolyFaceFreeAll();
  Msh3DBdryDelete(G);
  EXPECT_EQ(Msh3DInsertNewNodesKer(&nl), 0);
  Msh3DBdryFree(F);
}

} // namespace
