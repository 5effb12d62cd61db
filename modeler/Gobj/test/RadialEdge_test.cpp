/*
 * Loads small models of flat and spline patches into a radial-edge database and tests what comes
 * out: topology counts, open and non-manifold edge searches, key features, loops of chains and
 * patch replacement. The usual path is a model, a new radial-edge object, build, then messages
 * whose results are read through the red_all_* helpers, the found list or the object's record.
 * Those helpers take no object: they read one shared database, which a new radial-edge object
 * empties, so a test must finish with one object's data before it makes the next. The tests with
 * hand-made chains skip feature extraction and call the loop search directly.
 */
#include "Gobj/RadialEdge.h"
#include "Gobj/gobj_red_int.h"

#include "Gobj/SplPatch.h"
#include "Red/red_adj.h"
#include "Utl/test/echo_capture.h"
#include "Utl/utl_mm.h"

#include "items.h"
#include "red_model_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The reference points into the object's own record, so it must not be used once the object has
// been sent "free".
RadialEdgePart &
part(OdcObject red)
{
  return static_cast<RadialEdgeRec *>(OdcObjectInstance(red))->red;
}

OdcObject
new_red()
{
  return OdcSendFactoryMsg(RadialEdgeClass, "new", 0, 0, 0, 0, 0);
}

// The database of the model's patches, as the command builds it.
int
build(OdcObject model, OdcObject red)
{
  // The octree is prepared and filled before the patches are added, and the found list is cleared
  // so that results of an earlier search do not mix with the new build. The message goes to the
  // model here, with the object as argument; the object itself also answers addSurfaceToRED, with
  // a tolerance, a count and an array of patches.
  send(model, "octTreeBndBox");
  send(model, "insertInOctTree");
  send(red, "clearObjectList");
  return static_cast<int>(send(model, "addSurfaceToRED", red));
}

std::vector<OdcObject>
found()
{
  int n = 0;
  OdcObject *list = red_found_list(&n);
  // The handles are copied, so the vector keeps its contents when a later search or
  // clearObjectList changes the list.
  return std::vector<OdcObject>(list, list + n);
}

int
faces_around(Edge *e)
{
  int n = 0;
  red_g_nfe(e, &n);
  return n;
}

struct Fresh : testing::Test {
  void TearDown() override
  {
    // The hook is global. TearDown also runs after a failed ASSERT, so a hook set by one test
    // cannot answer the angle question in the next.
    red_angle_hook = nullptr;
  }
};

// The expected counts satisfy Euler's rule for a closed solid, vertices - edges + faces = 2: 8 -
// 12 + 6, 9 - 13 + 6 and 12 - 18 + 8. A new case should be checked against it too.
TEST_F(Fresh, ClosedSolidsBuildWithEveryEdgeBetweenTwoFaces)
{
  struct Case {
    const char *what;
    OdcObject (*make)();
    size_t faces, edges, vertices;
  } cases[] = {
      {"cube", [] { return red_fx_box(0, 1, 0, 1, 0, 1); }, 6, 12, 8},
      // Planar polygons of five and six vertices keep every vertex.
      {"pentagon top", red_fx_pentagon_box, 6, 13, 9},
      {"hexagonal prism", red_fx_hex_prism, 8, 18, 12},
  };
  for (const Case &c : cases) {
    const OdcObject m = c.make();
    const OdcObject red = new_red();
    EXPECT_EQ(build(m, red), 1) << c.what;
    EXPECT_EQ(red_all_faces().size(), c.faces) << c.what;
    EXPECT_EQ(red_all_edges().size(), c.edges) << c.what;
    EXPECT_EQ(red_all_vertices().size(), c.vertices) << c.what;
    for (Edge *e : red_all_edges())
      EXPECT_EQ(faces_around(e), 2) << c.what;
    EXPECT_EQ(send(red, "closedRegion"), 1u) << c.what;
    EXPECT_EQ(send(red, "searchForOpenEdges", m), 0u) << c.what;
    EXPECT_EQ(send(red, "searchForNonManifEdges", m), 0u) << c.what;
    EXPECT_EQ(send(red, "searchForNonManifFaces", m), 0u) << c.what;
    // Both start values are markers. With nothing found the call returns 0 and sets the count to
    // 0, but leaves the array pointer as it was; the pointer is compared and never dereferenced.
    int n = 7;
    OdcObject *array = reinterpret_cast<OdcObject *>(0x1);
    EXPECT_EQ(send(red, "getObjectsToRemove", P(&n), P(&array)), 0u);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(array, reinterpret_cast<OdcObject *>(0x1));
    send(red, "free");
    send(m, "free");
  }
}

TEST_F(Fresh, AnOpenBoxListsTheFourCurvesAroundTheHoleOnce)
{
  // The last argument leaves out the top face. Its four sides then have one face each, which makes
  // them open edges but not non-manifold ones.
  const OdcObject m = red_fx_box(0, 2, 0, 1, 0, 1, 1);
  const OdcObject red = new_red();
  EXPECT_EQ(build(m, red), 1);
  EXPECT_EQ(send(red, "closedRegion"), 0u);
  EXPECT_EQ(send(red, "searchForOpenEdges", m), 4u);
  EXPECT_EQ(send(red, "searchForNonManifEdges", m), 0u);
  // A second search finds the same curves: the list keeps each once.
  EXPECT_EQ(send(red, "searchForOpenEdges", m), 4u);
  const std::vector<OdcObject> list = found();
  ASSERT_EQ(list.size(), 4u);
  for (OdcObject c : list) {
    // Each listed curve lies in the plane of the missing top, z = 1.
    EXPECT_NEAR(eval(c, 0.0f).z, 1.0f, 1e-6f);
    EXPECT_NEAR(eval(c, 1.0f).z, 1.0f, 1e-6f);
  }
  int n = 0;
  OdcObject *array = nullptr;
  EXPECT_EQ(send(red, "getObjectsToRemove", P(&n), P(&array)), 1u);
  EXPECT_EQ(n, 4);
  // Clearing empties the found list itself; the database and the model's curves are not what is
  // counted here.
  send(red, "clearObjectList");
  EXPECT_EQ(RED_FoundCount(), 0);
  send(red, "free");
  send(m, "free");
}

TEST_F(Fresh, NothingToAddChangesNothingAndANewObjectStartsEmpty)
{
  const OdcObject m = red_fx_box(0, 1, 0, 1, 0, 1);
  const OdcObject red = new_red();
  float tol = 0.001f;
  // A count of 0 with a null array is accepted: the call returns 1 and the database stays empty.
  EXPECT_EQ(send(red, "addSurfaceToRED", P(&tol), 0, 0, 0), 1u);
  EXPECT_EQ(red_i_emptydb(), 1);
  EXPECT_EQ(build(m, red), 1);
  EXPECT_EQ(red_all_faces().size(), 6u);
  // Another object empties the database of the first.
  const OdcObject second = new_red();
  EXPECT_EQ(red_i_emptydb(), 1);
  EXPECT_EQ(part(second).num_kvalloc, 500);
  EXPECT_EQ(part(second).extracted, 0);
  send(second, "free");
  send(red, "free");
  send(m, "free");
}

TEST_F(Fresh, ASplinePatchEntersThroughItsCornersAndListedSidePoints)
{
  // nu = 2, nv = 4 with the extra point (0, 2) on the first side.
  std::vector<GeoCoord> grid;
  // The index i runs fastest, so the 15 points are stored as 5 rows of 3, matching the counts 3
  // and 5 given to the patch.
  for (int j = 0; j <= 4; j++)
    for (int i = 0; i <= 2; i++)
      grid.push_back(GeoCoord{static_cast<float>(i), static_cast<float>(j), 0});
  const OdcObject m = new_model();
  const OdcObject patch = OdcSendFactoryMsg(SplPatchClass, "new", 3, 5, P(grid.data()), P("s"), 0);
  ASSERT_NE(patch, 0u);
  // The pair is a side and a division on it: side 0 runs along i = 0, and its division 2 is the
  // grid point (0, 2, 0).
  int pair[2] = {0, 2};
  send(patch, "insertExtraPoints", 1, P(pair));
  send(m, "addSurface", patch);
  const OdcObject red = new_red();
  EXPECT_EQ(build(m, red), 1);
  const std::vector<Vertex *> vts = red_all_vertices();
  // Four corners and one listed side point make 5 vertices; the other 10 grid points do not enter
  // the database.
  ASSERT_EQ(vts.size(), 5u);
  const GeoCoord want[5] = {{0, 0, 0}, {0, 2, 0}, {0, 4, 0}, {2, 4, 0}, {2, 0, 0}};
  for (const GeoCoord &w : want) {
    // The order of the vertices is left open. Since the five wanted points are distinct and there
    // are exactly five vertices, a hit for each of them also rules out a stray vertex.
    bool hit = false;
    for (Vertex *v : vts) {
      const GeoPoint p = red_vt_xyz(v);
      hit = hit || (std::fabs(p.x - w.x) < 1e-5f && std::fabs(p.y - w.y) < 1e-5f);
    }
    EXPECT_TRUE(hit) << w.x << " " << w.y;
  }
  send(red, "free");
  send(m, "free");
}

TEST_F(Fresh, ProgressFollowsThePatchAtIndexOneThousand)
{
  const OdcObject m = new_model();
  std::vector<OdcObject> patches;
  // 1001 patches are the fewest that reach index 1000, where the progress line is printed.
  for (int k = 0; k < 1001; k++)
    patches.push_back(square(static_cast<float>(2 * k), 1));
  const OdcObject red = new_red();
  float tol = 0.001f;
  testing::internal::CaptureStdout();
  send(red, "addSurfaceToRED", P(&tol), 1001, P(patches.data()), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  // One line only: none after the patch at index 0.
  EXPECT_EQ(out, "1000 faces added to RadialEdge database\n");
  EXPECT_EQ(red_all_faces().size(), 1001u);
  send(red, "free");
  // These patches were handed straight to the radial-edge object and never added to the model, so
  // the test frees them itself.
  for (OdcObject p : patches)
    send(p, "free");
  send(m, "free");
}

// ---- Key features and loops ----

TEST_F(Fresh, ACubeHasEightKeyVerticesAndTwelveChainsAlsoWithSplitEdges)
{
  for (bool split : {false, true}) {
    const OdcObject m = red_fx_box(0, 1, 0, 1, 0, 1, -1, split);
    const OdcObject red = new_red();
    ASSERT_EQ(build(m, red), 1);
    // The capture must exist before the message is sent, because the text it collects is printed
    // during that call.
    testecho::Capture echo;
    send(red, "hilightKeyFeatures", m);
    const RadialEdgePart &r = part(red);
    EXPECT_EQ(r.extracted, 1);
    EXPECT_EQ(r.num_end_key, 8) << split;
    EXPECT_EQ(r.num_all, 12) << split;
    // Splitting puts one more vertex in the middle of each of the 12 edges: 8 + 12 = 20 key
    // vertices. Those middles join two halves of one chain and are not chain ends, so the end keys
    // stay at 8 and the chains at 12, now with 3 vertices each.
    EXPECT_EQ(r.num_key_vts, split ? 20 : 8);
    for (int k = 0; k < r.num_all; k++)
      EXPECT_EQ(r.all_bound_edges[k].num_vts, split ? 3 : 2);
    const std::string text = echo.text();
    EXPECT_NE(text.find("8 key geometry vertices were found.\n"), std::string::npos) << text;
    EXPECT_NE(text.find("12 bounding edges were found.\n"), std::string::npos) << text;
    send(red, "free");
    send(m, "free");
  }
}

TEST_F(Fresh, CancellingTheAngleLeavesNoFeatures)
{
  const OdcObject m = red_fx_box(0, 1, 0, 1, 0, 1);
  const OdcObject red = new_red();
  ASSERT_EQ(build(m, red), 1);
  // Returning 0 cancels. The 45 degrees written beforehand must then be ignored: the tolerance
  // still reads 0.1745 radians, which is 10 degrees, where 45 would give about 0.785.
  red_angle_hook = [](float *degrees) {
    *degrees = 45;
    return 0;
  };
  send(red, "hilightKeyFeatures", m);
  EXPECT_EQ(part(red).num_end_key, 0);
  EXPECT_EQ(part(red).num_key_vts, 0);
  EXPECT_EQ(part(red).num_all, 0);
  EXPECT_EQ(part(red).extracted, 0);
  EXPECT_NEAR(RED_AngleTolerance(), 0.17453292f, 1e-7f);
  send(red, "free");
  send(m, "free");
}

TEST_F(Fresh, TwelveCubeChainsGiveSixFourChainLoopsNoneTwice)
{
  const OdcObject m = red_fx_box(0, 1, 0, 1, 0, 1);
  const OdcObject red = new_red();
  ASSERT_EQ(build(m, red), 1);
  send(red, "hilightKeyFeatures", m);
  RadialEdgePart &r = part(red);
  ASSERT_EQ(r.num_all, 12);
  int n = 1;
  BoundLoop *loops = nullptr;
  ASSERT_EQ(RED_CreateLoops(r.num_all, r.all_bound_edges, &n, &loops), 1);
  ASSERT_EQ(n, 6);
  std::vector<std::vector<KeyEdge *>> seen;
  for (int k = 0; k < n; k++) {
    ASSERT_EQ(loops[k].num_edges, 4);
    std::vector<KeyEdge *> set(loops[k].loop_edges, loops[k].loop_edges + 4);
    // Sorting by address makes two loops with the same chains compare equal, whatever chain they
    // start from or direction they run in.
    std::sort(set.begin(), set.end());
    EXPECT_EQ(std::find(seen.begin(), seen.end(), set), seen.end());
    seen.push_back(set);
    // The four chains run around one face: they share one coordinate value.
    int common = 0;
    for (int axis = 0; axis < 3; axis++) {
      bool all = true;
      // A negative value means that no coordinate has been read yet. This works because the cube's
      // coordinates are 0 or 1; a box reaching below zero would need another marker.
      float value = -1;
      for (KeyEdge *c : set)
        for (int i = 0; i < c->num_vts; i++) {
          const GeoPoint p = red_vt_xyz(c->vts[i]);
          const float v = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
          if (value < 0)
            value = v;
          all = all && std::fabs(v - value) < 1e-6f;
        }
      common += all ? 1 : 0;
    }
    // Exactly one axis may be constant: x, y or z for the plane of the face. A loop that turned a
    // corner onto a second face would give 0.
    EXPECT_EQ(common, 1);
  }
  RED_FreeLoops(n, loops);
  send(red, "free");
  send(m, "free");
}

TEST_F(Fresh, ExtractionOnACubeGivesSixPatchesInTheGivenModel)
{
  const OdcObject m = red_fx_box(0, 1, 0, 1, 0, 1);
  const OdcObject red = new_red();
  ASSERT_EQ(build(m, red), 1);
  int np0 = 0, nc0 = 0, ns0 = 0;
  // The counts of the source model are taken before extraction, so that the comparison at the end
  // shows that the new curves and patches went to scratch alone.
  red_fx_counts(m, &np0, &nc0, &ns0);
  const OdcObject scratch = new_model();
  int count = 1;
  // The array starts with room for one handle while the count ends at 26, so the address of the
  // pointer is passed and the call can replace the array. It has to come from the utl allocator,
  // as utl_free releases whatever the pointer holds afterwards.
  auto *array = static_cast<OdcObject *>(utl_calloc(1, sizeof(OdcObject)));
  send(red, "extractFeatures", m, P(&count), P(&array), scratch);
  int np = 0, nc = 0, ns = 0;
  red_fx_counts(scratch, &np, &nc, &ns);
  EXPECT_EQ(nc, 12);
  EXPECT_EQ(ns, 6);
  // 8 points of the source, 12 new curves and 6 new patches.
  EXPECT_EQ(count, 26);
  red_fx_counts(m, &np, &nc, &ns);
  EXPECT_EQ(np, np0);
  EXPECT_EQ(nc, nc0);
  EXPECT_EQ(ns, ns0);
  utl_free(array);
  send(red, "free");
  send(scratch, "free");
  send(m, "free");
}

GeoPoint
at(Vertex *v)
{
  return red_vt_xyz(v);
}

// The z test ties this helper to models in the plane z = 0, as the grids here are.
bool
near(const GeoPoint &p, float x, float y)
{
  return std::fabs(p.x - x) < 1e-5f && std::fabs(p.y - y) < 1e-5f && std::fabs(p.z) < 1e-5f;
}

// ---- Loops of hand-made chains ----

Vertex *
vertex_at(float x, float y)
{
  // Compares x and y but not z, so it suits flat grids; on a solid it would return whichever of
  // several stacked vertices comes first.
  for (Vertex *v : red_all_vertices()) {
    const GeoPoint p = red_vt_xyz(v);
    if (std::fabs(p.x - x) < 1e-4f && std::fabs(p.y - y) < 1e-4f)
      return v;
  }
  return nullptr;
}

// Returns null when no edge joins the two vertices, so a chain with a gap shows up as a null entry
// in its edge list.
Edge *
edge_of(Vertex *a, Vertex *b)
{
  for (Edge *e : red_vt_edges(a))
    if (red_other_end(e, a) == b)
      return e;
  return nullptr;
}

// Chains through the listed (x, y) vertices of the current database, kept for one test.
struct Chains {
  // These vectors own the arrays that the KeyEdge records point into, so a Chains object must
  // outlive any use of its chains or of loops built from them.
  std::vector<std::vector<Vertex *>> vts;
  std::vector<std::vector<Edge *>> edges;
  std::vector<KeyEdge> list;
  void add(std::initializer_list<std::pair<float, float>> pts)
  {
    std::vector<Vertex *> v;
    for (const auto &p : pts)
      v.push_back(vertex_at(p.first, p.second));
    std::vector<Edge *> e;
    // Written as k + 1 < size rather than k < size - 1, because the unsigned size would wrap round
    // for an empty list. A chain of n vertices gets n - 1 edges.
    for (size_t k = 0; k + 1 < v.size(); k++)
      e.push_back(edge_of(v[k], v[k + 1]));
    vts.push_back(v);
    edges.push_back(e);
  }
  // Turns each given edge into a chain of its own with two vertices.
  void add_edges(const std::vector<Edge *> &all)
  {
    for (Edge *e : all) {
      Vertex *a = nullptr, *b = nullptr;
      red_edge_ends(e, &a, &b);
      vts.push_back({a, b});
      edges.push_back({e});
    }
  }
  // Call this after the last add, since list holds only the chains known at that moment. Calling
  // it again refills list, so a pointer from an earlier call must no longer be used.
  KeyEdge *make()
  {
    list.clear();
    for (size_t k = 0; k < vts.size(); k++)
      list.push_back(
          KeyEdge{0, static_cast<int>(vts[k].size()), vts[k].data(), edges[k].data(), 0, 0});
    return list.data();
  }
};

// Both ways back to the start use four chains, so their number cannot decide. Chains 0, 1, 2, 3
// have length 1 + 2 + 1 + 2 = 6 and chains 0, 4, 5, 6 have length 4. The longer way is listed
// first, so a search that kept its first closed loop would fail here.
TEST_F(Fresh, TheShorterOfTwoLoopsThroughAStartChainIsTaken)
{
  const OdcObject m = red_fx_grid(3);
  const OdcObject red = new_red();
  ASSERT_EQ(build(m, red), 1);
  Chains c;
  c.add({{0, 0}, {1, 0}});         // A, the start
  c.add({{1, 0}, {1, 1}, {1, 2}}); // a longer way round two squares first
  c.add({{1, 2}, {0, 2}});
  c.add({{0, 2}, {0, 1}, {0, 0}});
  c.add({{1, 0}, {1, 1}}); // then round one square
  c.add({{1, 1}, {0, 1}});
  c.add({{0, 1}, {0, 0}});
  KeyEdge *chains = c.make();
  // A coordinate pair that is not a side of the grid would leave a null edge; stopping here keeps
  // it out of the loop search.
  for (const auto &e : c.edges)
    for (Edge *x : e)
      ASSERT_NE(x, nullptr);
  int n = 1;
  BoundLoop *loops = nullptr;
  RED_CreateLoops(7, chains, &n, &loops);
  ASSERT_GE(n, 1);
  ASSERT_EQ(loops[0].num_edges, 4);
  std::vector<KeyEdge *> got(loops[0].loop_edges, loops[0].loop_edges + 4);
  std::sort(got.begin(), got.end());
  // All chains lie in one array, so address order is index order and the expected list is already
  // sorted.
  EXPECT_EQ(got, (std::vector<KeyEdge *>{&chains[0], &chains[4], &chains[5], &chains[6]}));
  EXPECT_NEAR(loops[0].loop_length, 4.0f, 1e-5f);
  RED_FreeLoops(n, loops);
  send(red, "free");
  send(m, "free");
}

// Taken in order, the four chains do return to (0, 0), but they pass (1, 0) twice. Closing at the
// start is therefore not enough: a loop may not touch one of its own vertices again.
TEST_F(Fresh, AChainBackToAVertexOfTheLoopIsRefusedEitherWay)
{
  const OdcObject m = red_fx_grid(1);
  const OdcObject red = new_red();
  ASSERT_EQ(build(m, red), 1);
  Chains c;
  c.add({{0, 0}, {1, 0}});
  c.add({{1, 0}, {1, 1}});
  c.add({{1, 1}, {1, 0}}); // back along the same side
  c.add({{1, 0}, {0, 0}});
  // Starting at 1 shows that the 0 expected below is written by the call.
  int n = 1;
  BoundLoop *loops = nullptr;
  KeyEdge *chains = c.make();
  RED_CreateLoops(4, chains, &n, &loops);
  EXPECT_EQ(n, 0);
  // make fills used with 0, so the -1 comes from the search and marks a chain that ended up in no
  // loop.
  for (int k = 0; k < 4; k++)
    EXPECT_EQ(chains[k].used, -1) << k;
  RED_FreeLoops(n, loops);
  send(red, "free");
  send(m, "free");
}

TEST_F(Fresh, ASearchOverADenseGraphStopsAtTheStepLimit)
{
  // Every side of a honeycomb is a chain: no three or four of them close around a face.
  const OdcObject m = red_fx_honeycomb(3, 4);
  const OdcObject red = new_red();
  ASSERT_EQ(build(m, red), 1);
  Chains c;
  c.add_edges(red_all_edges());
  ASSERT_GT(c.vts.size(), 30u);
  int n = 1;
  BoundLoop *loops = nullptr;
  KeyEdge *chains = c.make();
  RED_CreateLoops(static_cast<int>(c.vts.size()), chains, &n, &loops);
  EXPECT_EQ(n, 0);
  // The step count ends above the limit, which tells a search that was cut off from one that
  // simply ran out of chains.
  EXPECT_GT(RED_LastSearchSteps(), kRedLoopSteps);
  RED_FreeLoops(n, loops);
  send(red, "free");
  send(m, "free");
}

TEST_F(Fresh, AChainReachingAnEndKeyFoundLaterIsSplitThere)
{
  const OdcObject m = red_fx_t_junction();
  const OdcObject red = new_red();
  ASSERT_EQ(build(m, red), 1);
  ASSERT_EQ(send(red, "closedRegion"), 1u);
  send(red, "hilightKeyFeatures", m);
  const RadialEdgePart &r = part(red);
  // Ten corners and the middle of the bent edge, where the crease ends.
  EXPECT_EQ(r.num_end_key, 10);
  EXPECT_EQ(r.num_all, 15);
  Vertex *mid = nullptr;
  for (Vertex *v : red_all_vertices())
    if (std::fabs(red_vt_xyz(v).x - 1) + std::fabs(red_vt_xyz(v).y) +
            std::fabs(red_vt_xyz(v).z - 1) <
        1e-6f)
      mid = v;
  ASSERT_NE(mid, nullptr);
  EXPECT_NE(std::find(r.end_key, r.end_key + r.num_end_key, mid), r.end_key + r.num_end_key);
  int ending_there = 0;
  for (int k = 0; k < r.num_all; k++) {
    const KeyEdge &c = r.all_bound_edges[k];
    // Visits inner vertices only, leaving out both ends; a chain of two vertices has none.
    for (int i = 1; i + 1 < c.num_vts; i++)
      EXPECT_NE(c.vts[i], mid) << "chain " << k << " runs through the crease's end";
    ending_there += c.vts[0] == mid || c.vts[c.num_vts - 1] == mid ? 1 : 0;
  }
  // The two halves of the bent edge and the crease meet here. Without the split, the bent edge
  // would run through this vertex and only the crease would end at it.
  EXPECT_EQ(ending_there, 3);
  send(red, "free");
  send(m, "free");
}

// ---- Patch replacement ----

struct Sides {
  // All four sides start zeroed because the destructor hands all four to RED_FreeSides, even when
  // a call filled just one or failed.
  BoundEdge sides[4]{};
  BoundFace faces{};
  int n = 0;
  ~Sides()
  {
    RED_FreeSides(4, sides, &faces);
  }
};

// The vertices of a side's edges in order from the first point.
std::vector<GeoPoint>
side_path(const BoundEdge &side, const GeoCoord &from)
{
  // An edge may store its ends in either order, so the end that matches the last point is taken as
  // the start and the other is appended. A side of n edges gives n + 1 points, and from must be an
  // end of the first edge.
  std::vector<GeoPoint> out{from};
  for (int k = 0; k < side.n_edges; k++) {
    Vertex *a = nullptr, *b = nullptr;
    red_edge_ends(side.edges[k], &a, &b);
    // This reference is used up before push_back can move the vector's storage; it must not be
    // read after that call.
    const GeoPoint &last = out.back();
    out.push_back(near(at(a), last.x, last.y) ? at(b) : at(a));
  }
  return out;
}

TEST_F(Fresh, SidesOnAGridOfSquaresAreFoundOrMade)
{
  const OdcObject m = red_fx_grid(3);
  const OdcObject red = new_red();
  ASSERT_EQ(build(m, red), 1);
  // Four lines of three sides in each direction give 2 * 4 * 3 = 24 edges, with 16 vertices and 9
  // faces. The blocks below share this database, so their counts build on the changes made by the
  // blocks before.
  ASSERT_EQ(red_all_edges().size(), 24u);
  {
    // Joined by an existing inner edge: that edge, with the two squares beside it.
    Sides s;
    GeoCoord pts[2] = {{1, 1, 0}, {1, 2, 0}};
    ASSERT_EQ(send(red, "traversePatches", 2, P(pts), P(s.sides), P(&s.faces)), 1u);
    EXPECT_EQ(s.sides[0].n_edges, 1);
    EXPECT_EQ(s.faces.n_faces, 2);
    // Two points describe a single side, so the remaining entries stay empty.
    EXPECT_EQ(s.sides[1].n_edges, 0);
    EXPECT_EQ(red_all_edges().size(), 24u);
  }
  {
    // On one square but not joined: a new edge across it.
    Sides s;
    GeoCoord pts[2] = {{0, 0, 0}, {1, 1, 0}};
    ASSERT_EQ(send(red, "traversePatches", 2, P(pts), P(s.sides), P(&s.faces)), 1u);
    ASSERT_EQ(s.sides[0].n_edges, 1);
    EXPECT_EQ(red_all_edges().size(), 25u);
    // The diagonal cuts one square into two triangles, so 9 faces become 10.
    EXPECT_EQ(red_all_faces().size(), 10u);
  }
  {
    // Over three squares: the two crossed edges are split and one edge made per square.
    Sides s;
    // The line rises 1/3 per unit of x, so it crosses x = 1 at y = 4/3 and x = 2 at y = 5/3.
    // Splitting those two edges adds two vertices to the 16.
    GeoCoord pts[2] = {{0, 1, 0}, {3, 2, 0}};
    ASSERT_EQ(send(red, "traversePatches", 2, P(pts), P(s.sides), P(&s.faces)), 1u);
    ASSERT_EQ(s.sides[0].n_edges, 3);
    const std::vector<GeoPoint> path = side_path(s.sides[0], pts[0]);
    EXPECT_TRUE(near(path[1], 1, 1 + 1.0f / 3)) << path[1].x << " " << path[1].y;
    EXPECT_TRUE(near(path[2], 2, 1 + 2.0f / 3)) << path[2].x << " " << path[2].y;
    EXPECT_TRUE(near(path[3], 3, 2));
    EXPECT_EQ(red_all_vertices().size(), 18u);
  }
  {
    // A point on no vertex.
    Sides s;
    GeoCoord pts[2] = {{0.5f, 0.25f, 0}, {3, 3, 0}};
    EXPECT_EQ(send(red, "traversePatches", 2, P(pts), P(s.sides), P(&s.faces)), 0u);
    // On failure the face list stays null, so the caller has no faces to work on.
    EXPECT_EQ(s.faces.faces, nullptr);
  }
  send(red, "free");
  send(m, "free");
}

TEST_F(Fresh, RemovingTheFacesInsideFourCornersListsTheirObjectsOnly)
{
  const OdcObject m = red_fx_grid(3);
  const OdcObject red = new_red();
  ASSERT_EQ(build(m, red), 1);
  Sides s;
  GeoCoord pts[4] = {{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {0, 3, 0}};
  ASSERT_EQ(send(red, "traversePatches", 4, P(pts), P(s.sides), P(&s.faces)), 1u);
  // Side k runs from corner k to the next one, and side 3 wraps round to corner 0. The border
  // edges already exist, so the total stays at 24.
  for (int k = 0; k < 4; k++) {
    EXPECT_EQ(s.sides[k].n_edges, 3) << k;
    const std::vector<GeoPoint> path = side_path(s.sides[k], pts[k]);
    EXPECT_TRUE(near(path.back(), pts[(k + 1) % 4].x, pts[(k + 1) % 4].y)) << k;
  }
  EXPECT_EQ(red_all_edges().size(), 24u);
  ASSERT_EQ(send(red, "removePatches", m, P(&s.faces), 4, P(s.sides)), 1u);
  int n = 0;
  OdcObject *list = nullptr;
  ASSERT_EQ(send(red, "getObjectsToRemove", P(&n), P(&list)), 1u);
  int points = 0, curves = 0, patches = 0;
  for (int k = 0; k < n; k++) {
    GeoCoord c{};
    if (send(list[k], "isKindOf", P(PlnPatchClass))) {
      patches++;
    } else if (send(list[k], "isKindOf", P(PointClass))) {
      points++;
      send(list[k], "location", P(&c));
      EXPECT_TRUE(c.x > 0.5f && c.x < 2.5f && c.y > 0.5f && c.y < 2.5f);
    } else {
      curves++;
      const GeoCoord mid = eval(list[k], 0.5f);
      // An inner curve next to the border has its middle at 0.5 or 2.5 at the outermost, while a
      // border curve has a coordinate of 0 or 3 there and would fall outside these bounds.
      EXPECT_TRUE(mid.x > 0.25f && mid.x < 2.75f && mid.y > 0.25f && mid.y < 2.75f);
    }
  }
  EXPECT_EQ(patches, 9);
  // Of the 24 curves, 12 form the border and are kept, which leaves 12. Of the 16 points, 12 lie
  // on the border, which leaves 4.
  EXPECT_EQ(curves, 12);
  EXPECT_EQ(points, 4);
  send(red, "free");
  send(m, "free");
}

} // namespace
