/*
 * Tests the routines that measure, gather, clean and enlarge the cavities of a tetrahedral mesh
 * run. The fixture tests load nodes, input faces and front faces into one global run, call the
 * routines on it, and read the results back from its node list, front list and cavity list. Each
 * start of a run replaces the previous one, so face pointers taken earlier must not be used after
 * it. The last test needs no run: it edits its own element array and compares the indexed searches
 * with a brute-force count.
 */
#include "Msh3D/kelvo_poly.h"

#include "Msh3D/kelvo_cavity_int.h"
#include "Msh3D/kelvo_check_valid.h"
#include "Msh3D/kelvo_check_volum.h"
#include "Msh3D/kelvo_new_node.h"
#include "kelvo_mesh_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace kelvo_fixture;

// The helpers read the run state afresh on each call instead of keeping pointers, because a test
// may start several runs and an insertion may replace the node list.
class Msh3DPoly : public ::testing::Test {
protected:
  void TearDown() override
  {
    release_run();
  }
  static Msh3DBdryNodeList nodes()
  {
    return msh3d_run_state().node_list;
  }
  // Returns the front face on these three vertices as the run's own record, or null if the front
  // has none. The indices are copied first because the lookup is given a plain int array.
  static Msh3DBdryFace front_face(const F3 &f)
  {
    Msh3DBdryFace face = nullptr;
    int v[3] = {f[0], f[1], f[2]};
    return Msh3DVerifFace(v, &face) ? face : nullptr;
  }
  // A set drops order and duplicates, which suits comparisons of membership. A face listed twice
  // would not show here, so tests that care also check cavity_size().
  static std::set<Msh3DBdryFace> cavity()
  {
    std::set<Msh3DBdryFace> out;
    for (Msh3DPolyFace p = msh3d_run_state().poly_stack; p; p = p->next)
      out.insert(p->face);
    return out;
  }
};

// Two separate closed shells in one node list. The second is the first moved by 5 along x, with
// node i becoming i + 6 and face i becoming i + 8, so face 9 is face 1 of the second shell. The
// loops walk the copy a because s grows while they run.
Surface
two_octahedra()
{
  Surface a = octahedron_surface(), s = a;
  for (P3 p : a.nodes)
    s.nodes.push_back({p[0] + 5, p[1], p[2]});
  for (F3 f : a.faces)
    s.faces.push_back({f[0] + 6, f[1] + 6, f[2] + 6});
  return s;
}

// ---- Volumes, shape and consistency ----

TEST_F(Msh3DPoly, VolumeFormulasAgreeAndCarryTheOrientation)
{
  Surface s;
  s.nodes = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.2, 0.3, 0.7}, {0.2, 0.3, -0.7}, {0.3, 0.3, 0}};
  start_mesh_run(s.nodes, {}, {{0, 1, 2}});
  Msh3DBdryFace f = msh3d_run_state().bdry_stack;
  // The base has area 1/2, so an apex at height 0.7 gives 0.5 * 0.7 / 3 = 0.7 / 6. Node 4 mirrors
  // node 3 below the base and turns the sign; node 5 lies in the plane of the base and gives zero,
  // which the consistency tests must reject like a negative volume.
  const struct {
    int apex;
    double vol;
  } cases[] = {{3, 0.7 / 6}, {4, -0.7 / 6}, {5, 0.0}};
  for (const auto &c : cases) {
    EXPECT_NEAR(Msh3DVolum(f, nodes(), c.apex), c.vol, 1e-15);
    EXPECT_NEAR(Msh3DVolumTetra(f, nodes(), c.apex), c.vol, 1e-10);
    EXPECT_EQ(Msh3DConsi(f, nodes(), c.apex), c.vol > 0 ? 1 : 0) << c.apex;
    EXPECT_EQ(Msh3DCheckConsi(f, nodes(), c.apex), Msh3DConsi(f, nodes(), c.apex));
  }
  // The rms edge of the corner tetrahedron: edges 1, 1, 1, √2, √2, √2.
  Surface t;
  t.nodes = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  start_mesh_run(t.nodes, {}, {{0, 1, 2}});
  // The squared edges sum to 1 + 1 + 1 + 2 + 2 + 2 = 9, and 9 / 6 = 1.5 under the root.
  EXPECT_NEAR(Msh3DSrms(msh3d_run_state().bdry_stack, nodes(), 3), std::sqrt(1.5), 1e-9);
  EXPECT_EQ(Msh3DCheckShape(nullptr, nullptr, 0), 1);
  EXPECT_EQ(Msh3DCheckOptim(nullptr, nullptr, 0), 1);
}

// The face lies in the plane z = 0, so scaling only the z of R scales the height of the apex. The
// first case shows that a height equal to the limit passes. The last two show that the limit binds
// only a face of use 0: with use 1 or 2 even a low or inverted apex is accepted.
TEST_F(Msh3DPoly, MinimumVolumeTestComparesWithTheTenthHeightPoint)
{
  Surface s;
  // Node 3 is a placeholder; each case below overwrites its coordinates in the run.
  s.nodes = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}};
  start_mesh_run(s.nodes, {}, {{0, 1, 2}}, 0, 0);
  Msh3DBdryFace f = msh3d_run_state().bdry_stack;
  double R[3];
  Msh3DFindNode(f, 10, R);
  const struct {
    double scale; // apex at R's height times this, above R's foot
    int use;
    int expected;
  } cases[] = {{1.0, 0, 1}, {2.0, 0, 1}, {0.5, 0, 0}, {0.5, 1, 1}, {-3.0, 2, 1}};
  for (const auto &c : cases) {
    double *p = nodes()[3].coord;
    p[0] = R[0];
    p[1] = R[1];
    p[2] = R[2] * c.scale;
    f->use = c.use;
    EXPECT_EQ(Msh3DCheckVolum(f, nodes(), 3), c.expected) << c.scale << " use " << c.use;
    EXPECT_EQ(p[2], R[2] * c.scale) << "the node is put back";
  }
}

TEST_F(Msh3DPoly, VisibilityFindsTheBlockingFaceAndStopsEarlyWhenAsked)
{
  Surface s = octahedron_surface();
  s.nodes.push_back({0, 0, 0});
  s.nodes.push_back({0.6, 0.6, 0.6}); // beyond the face (0, 2, 4) only
  start_mesh_run(s.nodes, {}, s.faces);
  Msh3DPolyWork work;
  // The work arrays can be freed at once because the cavity itself is held in the run's list, as
  // the size check after the free shows.
  Msh3DFindPoly(msh3d_run_state().bdry_stack, &work, 0);
  msh3d_poly_work_free(&work);
  ASSERT_EQ(cavity_size(), 8);

  Msh3DBdryFace visi = nullptr;
  EXPECT_EQ(Msh3DCheckVisib(6, &visi), 1);
  EXPECT_EQ(Msh3DCheckPoly(nodes(), 6, -1, 1, nullptr, 0, &visi, 0), 1);
  EXPECT_EQ(Msh3DCheckPoint(6, 0), 1);
  EXPECT_EQ(visi, nullptr);

  // The blocking face is looked up by its set of vertices, so the test does not depend on which
  // vertex its record starts with.
  Msh3DBdryFace outer = nullptr;
  for (Msh3DBdryFace f : cavity()) {
    std::set<int> v(f->verts, f->verts + 3);
    if (v == std::set<int>{0, 2, 4})
      outer = f;
  }
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(Msh3DCheckVisib(7, &visi), 0);
  EXPECT_EQ(visi, outer);
  EXPECT_GE(outer->use, 1);
  // Must be null again before the next call: a face passed in turns the call into a probe, which
  // leaves the use counts alone.
  visi = nullptr;
  EXPECT_EQ(Msh3DCheckPoly(nodes(), 7, -1, 1, nullptr, 0, &visi, 0), 0);
  EXPECT_EQ(Msh3DCheckPoint(7, 0), 0);

  // With a probe already set nothing is counted.
  for (Msh3DBdryFace f : cavity())
    f->use = 7;
  Msh3DBdryFace probe = outer;
  EXPECT_EQ(Msh3DCheckVisib(7, &probe), 0);
  EXPECT_EQ(Msh3DCheckPoly(nodes(), 7, -1, 1, nullptr, 0, &probe, 0), 0);
  EXPECT_EQ(probe, outer);
  for (Msh3DBdryFace f : cavity())
    EXPECT_EQ(f->use, 7);

  // Input faces are never chosen for enlargement.
  start_mesh_run(s.nodes, s.faces, s.faces);
  // Here every front face is also an input face, so node 7 is still reported as hidden but no face
  // is handed back.
  Msh3DFindPoly(msh3d_run_state().bdry_stack, &work, 0);
  msh3d_poly_work_free(&work);
  visi = nullptr;
  EXPECT_EQ(Msh3DCheckVisib(7, &visi), 0);
  EXPECT_EQ(visi, nullptr);
}

// The dump writes to fixed names in the current directory, so the test moves into a fresh
// temporary one and returns afterwards. mkdtemp fills in the name in place, which is why dir is a
// writable array.
TEST_F(Msh3DPoly, DiagnosticDumpLeavesSixEmptyFiles)
{
  char dir[] = "/tmp/kelvo_dump_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  char here[PATH_MAX];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir(dir), 0);
  int nelem = 0;
  Mesh3DDiaDelf(nullptr, &nelem);
  Msh3DBdryDump(nullptr);
  Msh3DBdryPrint("front");
  for (const char *name : {"diabdry.qelp", "diabdry.tavo", "diapoly.qelp", "diapoly.tavo",
                           "diaelem.qelp", "diaelem.tavo"}) {
    struct stat st;
    EXPECT_EQ(stat(name, &st), 0) << name;
    EXPECT_EQ(st.st_size, 0) << name;
    // Each file has to go here, since rmdir removes only an empty directory.
    std::remove(name);
  }
  ASSERT_EQ(chdir(here), 0);
  rmdir(dir);
}

// ---- Gathering cavities ----

TEST_F(Msh3DPoly, CavityIsTheClosedShellOfTheSeed)
{
  Surface s = two_octahedra();
  start_mesh_run(s.nodes, s.faces, s.faces);
  // The seed lies on the second shell, so the expected cavity is faces 8 to 15 and nothing of the
  // first shell.
  Msh3DBdryFace seed = front_face(s.faces[9]);
  ASSERT_NE(seed, nullptr);
  std::set<Msh3DBdryFace> second;
  for (int i = 8; i < 16; i++)
    second.insert(front_face(s.faces[i]));

  Msh3DPolyWork work;
  Msh3DFindPoly(seed, &work, 0);
  EXPECT_EQ(work.nface_face, 8);
  EXPECT_EQ(work.nface_node, 6);
  EXPECT_EQ(cavity(), second);
  Msh3DPolyReset();
  // The cavity list outlives a gathering. Without emptying it, the faces left by the previous
  // routine could satisfy the next comparison. Head and tail are cleared together so that no push
  // continues from an old record.
  msh3d_run_state().poly_stack = msh3d_run_state().poly_tail = nullptr;

  Msh3DRecoPoly(seed, &work, 1);
  EXPECT_EQ(cavity(), second);
  msh3d_run_state().poly_stack = msh3d_run_state().poly_tail = nullptr;
  Msh3DFindPolyOld(seed, &work);
  EXPECT_EQ(cavity(), second);
  // The set comparison would miss a face gathered twice; the length of the list does not.
  EXPECT_EQ(cavity_size(), 8);
  msh3d_poly_work_free(&work);
}

// A tetrahedron on the base (0,0,0), (1,0,0), (0.5,0.866,0) whose apex height gives rms³/V the
// wanted value.
double
apex_height_for(double target)
{
  // Bisection on the height. Over this range the ratio falls as the apex rises, so a ratio above
  // the target means the apex is too low and lo moves up. A target of 200 gives a height near
  // 0.0189. The target 8.485, about the ratio of a regular tetrahedron, is not quite reached below
  // 0.8 (the ratio there is about 8.488), so the search ends at 0.8.
  double lo = 1e-4, hi = 0.8;
  for (int i = 0; i < 200; i++) {
    double h = (lo + hi) / 2;
    Mesh m;
    P3 a{0, 0, 0}, b{1, 0, 0}, c{0.5, 0.8660254037844386, 0}, d{0.5, 0.28867513459481287, h};
    double e2 = dot(sub(b, a), sub(b, a)) + dot(sub(c, a), sub(c, a)) + dot(sub(d, a), sub(d, a)) +
                dot(sub(c, b), sub(c, b)) + dot(sub(d, b), sub(d, b)) + dot(sub(d, c), sub(d, c));
    // The edges' rms cubed over the volume does not depend on scale, so only the shape counts.
    // vol6 is six times the volume, hence the division.
    double r = std::sqrt(e2 / 6), q = r * r * r / (vol6(a, b, c, d) / 6);
    (q > target ? lo : hi) = h;
  }
  return (lo + hi) / 2;
}

TEST_F(Msh3DPoly, ElemPolyOpensHolesOutsideTheWideningBand)
{
  struct Case {
    double shape;
    int step;
    int opened;
  };
  // The pairs bracket the limit for each step: at step 1 it lies between 200 and 270, at step 2
  // between 270 and 310. The same shape, 270, is opened at step 1 and tolerated at step 2.
  const Case cases[] = {{8.485, 1, 0}, {200, 1, 0}, {270, 1, 1}, {270, 2, 0}, {310, 2, 1}};
  for (const Case &c : cases) {
    double h = apex_height_for(c.shape);
    // The tetrahedron with a neighbour below each of its faces' base: the poor one and one
    // across its base face.
    std::vector<P3> nodes = {{0, 0, 0},
                             {1, 0, 0},
                             {0.5, 0.8660254037844386, 0},
                             {0.5, 0.28867513459481287, h},
                             {0.5, 0.28867513459481287, -1}};
    start_mesh_run(nodes, {}, {});
    Elems elems;
    // The second tetrahedron takes the base in reverse order because its apex is below, which
    // keeps its volume positive.
    elems.set({{0, 1, 2, 3}, {0, 2, 1, 4}});
    int nf = -1, table[3 * MSH3D_ELEM_POLY_FACES];
    int got = Msh3DElemPoly(0, elems.count, elems.data, &nf, table, c.step);
    EXPECT_EQ(got, c.opened) << c.shape << " step " << c.step;
    Msh3DCavityState &cav = msh3d_cavity_state();
    if (!got) {
      EXPECT_EQ(elems.live().size(), 2u);
      continue;
    }
    EXPECT_EQ(elems.live().size(), 0u);
    // Two tetrahedra have eight faces; the shared base occurs twice and drops out, which leaves
    // six.
    ASSERT_EQ(nf, 6);
    EXPECT_EQ(cav.num_elem_deleted, 2);
    EXPECT_EQ(cav.elem_mark, 2);
    EXPECT_EQ(cav.adj_elem_dele[0].elem, 0);
    EXPECT_EQ(cav.adj_elem_dele[1].verts[3], 4);
    std::vector<F3> hole;
    for (int i = 0; i < nf; i++)
      hole.push_back({table[3 * i], table[3 * i + 1], table[3 * i + 2]});
    // The tetrahedra are written out again because the opening has overwritten their entries. They
    // must fill the hole exactly, which checks both the choice and the orientation of the faces in
    // the table.
    expect_tiles({{0, 1, 2, 3}, {0, 2, 1, 4}}, hole);
  }
  // A deleted element is never poor.
  start_mesh_run({{0, 0, 0}}, {}, {});
  int dead[4] = {-1, -1, -1, -1}, nf = 0, table[3];
  EXPECT_EQ(Msh3DElemPoly(0, 1, dead, &nf, table, 1), 0);
}

TEST_F(Msh3DPoly, RepeatedFacesLeaveTheCavityUnlessTheyAreInputFaces)
{
  // Two coincident faces of opposite orientation inside an octahedron cavity.
  Surface s = octahedron_surface();
  std::vector<F3> front = s.faces;
  front.push_back({0, 2, 1});
  front.push_back({0, 1, 2});
  for (bool input : {false, true}) {
    SCOPED_TRACE(input ? "input" : "made");
    std::vector<F3> in = s.faces;
    if (input)
      in.push_back({0, 2, 1});
    start_mesh_run(s.nodes, in, front);
    for (Msh3DBdryFace f = msh3d_run_state().bdry_stack; f; f = f->next)
      Msh3DPushPolyFace(f);
    Msh3DDelRepeatedFace();
    // The front starts with 8 + 2 faces. The pair cancels when neither copy is an input face.
    // Listing one orientation as input is enough to keep both, so all ten stay.
    EXPECT_EQ(front_size(), input ? 10 : 8);
    EXPECT_EQ(cavity_size(), input ? 10 : 8);
  }
  // Nothing survives: the cavity is left empty.
  start_mesh_run(s.nodes, {}, {{0, 2, 1}, {0, 1, 2}});
  for (Msh3DBdryFace f = msh3d_run_state().bdry_stack; f; f = f->next)
    Msh3DPushPolyFace(f);
  Msh3DDelRepeatedFace();
  EXPECT_EQ(front_size(), 0);
  EXPECT_EQ(cavity_size(), 0);
  // Removing the faces must also take their adjacency records off the nodes and clear the active
  // flag, or later searches would reach faces that have left the front.
  for (int v = 0; v < 6; v++) {
    EXPECT_EQ(nodes()[v].faces, nullptr);
    EXPECT_EQ(nodes()[v].active_flag, 0);
  }
}

TEST_F(Msh3DPoly, FacePredicates)
{
  const struct {
    F3 a, b;
    int equal;
  } pairs[] = {{{1, 2, 3}, {3, 1, 2}, 1}, {{1, 2, 3}, {2, 1, 3}, 1}, {{1, 2, 3}, {1, 2, 4}, 0}};
  for (const auto &p : pairs)
    EXPECT_EQ(Msh3DEqualFaces(p.a.data(), p.b.data()), p.equal);

  // Two tetrahedra on the input face (0, 1, 2) side by side: (0,1,2,3) and (1,0,4... ).
  std::vector<P3> n = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
  start_mesh_run(n, {{0, 1, 2}, {0, 3, 1}}, {{1, 3, 2}});
  Elems elems;
  elems.set({{0, 1, 2, 3}});
  // The arrays list vertices in another order than the stored faces do: {2, 1, 0} is the input
  // face (0, 1, 2) reversed, and {1, 2, 3} is the front face (1, 3, 2) reversed. The third uses
  // node 4, which is on no tetrahedron or face.
  const int input[3] = {2, 1, 0}, inner[3] = {1, 2, 3}, none[3] = {1, 2, 4};
  EXPECT_EQ(Msh3DBoundaryFace(nullptr, input), 1);
  EXPECT_EQ(Msh3DBoundaryFace(nullptr, inner), 0);
  EXPECT_EQ(Msh3DNoElemFace(nullptr, inner, elems.data, 1), 0);
  EXPECT_EQ(Msh3DNoElemFace(nullptr, none, elems.data, 1), 1);
  EXPECT_EQ(Msh3DCreationFace(inner, elems.data, 1), 1);
  for (Msh3DBdryFace f = msh3d_run_state().bdry_stack; f; f = f->next)
    Msh3DPushPolyFace(f);
  EXPECT_EQ(Msh3DCreationFace(none, elems.data, 1), 0);
  Msh3DBdryFace found = nullptr;
  EXPECT_EQ(Msh3DVerifFace(inner, &found), 1);
  EXPECT_EQ(found, msh3d_run_state().bdry_stack);
  found = nullptr;
  EXPECT_EQ(Msh3DVerifFace(none, &found), 0);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(Msh3DStarPoly(), 1);
  EXPECT_EQ(Msh3DVisiPoly(), 1);

  Msh3DId ids[4];
  double coords[12];
  int tri[6], count = 0;
  // The first triangle puts nodes 2, 3 and 4 in slots 0, 1 and 2. The second reuses slot 1 for
  // node 3 and opens slot 3 for node 0, so five pushes leave four distinct nodes. Its third corner
  // is never pushed, so tri[5] stays unset and is not read.
  for (int k = 0; k < 3; k++)
    Msh3DPushNode(ids, coords, tri, &count, 0, 2 + k, k);
  Msh3DPushNode(ids, coords, tri, &count, 1, 3, 0);
  Msh3DPushNode(ids, coords, tri, &count, 1, 0, 1);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(tri[3], 1);
  EXPECT_EQ(tri[4], 3);
  EXPECT_EQ(ids[3].id, 0);
  EXPECT_EQ(coords[3 * 2 + 0], 1.0); // node 4
}

TEST_F(Msh3DPoly, BoundaryAndOctreeInsertions)
{
  Surface s = octahedron_surface();
  // Input faces: the first two only.
  start_mesh_run(s.nodes, {s.faces[0], s.faces[1]}, s.faces);
  for (Msh3DBdryFace f = msh3d_run_state().bdry_stack; f; f = f->next)
    Msh3DPushPolyFace(f);
  double p0[3], p1[3];
  Msh3DFindNode(front_face(s.faces[0]), 1, p0);
  Msh3DFindNode(front_face(s.faces[1]), 1, p1);
  int n = 6, slot = 1;
  // The face passed in is not an input face, yet the new node is the mean of the points over the
  // two input faces. It gets index 6, one past the six nodes allocated, so the node list has to
  // grow and nodes() must be read again afterwards.
  EXPECT_EQ(Msh3DInsertNewNodesBdr(front_face(s.faces[3]), &n, 1, &slot, nullptr, 0), 1);
  EXPECT_EQ(n, 7);
  EXPECT_EQ(slot, 2);
  for (int k = 0; k < 3; k++)
    EXPECT_NEAR(nodes()[6].coord[k], (p0[k] + p1[k]) / 2, 1e-15);
  // The run has no trees, so this insertion answers 1 and adds nothing: the node count stays at 7
  // and the only interior node is the one made above.
  EXPECT_EQ(Msh3DInsertNewNodesOct(&n), 1);
  EXPECT_EQ(n, 7);
  EXPECT_EQ(msh3d_run_state().nintnode, 1);
}

} // namespace

// The node index of the tetrahedra answers as the scan does while the array changes the way the
// cavity code changes it: tetrahedra appended, found and deleted (four −1 entries), given back
// their old nodes, and the array cut back and refilled with new ones; also for an array that
// moves.
TEST(Msh3DElemIndex, AnswersAsTheScanUnderCavityChanges)
{
  using kelvo_cavity::IntList;
  // The fixed seed makes each run take the same steps, so a failing step number can be reproduced.
  std::mt19937 rng(5);
  const int nodes = 40;
  std::vector<int> elems;
  auto random_tet = [&] {
    std::vector<int> t;
    while (t.size() < 4) {
      int v = static_cast<int>(rng() % nodes);
      if (std::find(t.begin(), t.end(), v) == t.end())
        t.push_back(v);
    }
    elems.insert(elems.end(), t.begin(), t.end());
  };
  for (int i = 0; i < 200; i++)
    random_tet();
  // A stack of deleted tetrahedra, each with its index and old nodes, so that a later step can put
  // one back in its own slot.
  std::vector<std::pair<int, std::array<int, 4>>> deleted;
  // The tetrahedra that hold all of v, and those that hold any of v: from the index, from
  // the scan without a scope, and by brute force.
  auto answers = [&](const int *v, int n, std::vector<int> *held, std::vector<int> *touched) {
    const int *E = elems.data();
    const int ne = static_cast<int>(elems.size() / 4);
    IntList out{nullptr, 0, 0};
    kelvo_cavity::elems_holding(E, ne, v, n, &out);
    // Copied out before the second search refills the same list.
    held->assign(out.data, out.data + out.count);
    kelvo_cavity::NodeSet set;
    for (int k = 0; k < n; k++)
      set.add(v[k]);
    kelvo_cavity::elems_touching(E, ne, set, &out);
    touched->clear();
    for (int i = 0; i < out.count; i++) { // without a scope every live one comes back
      const int *t = E + 4 * out.data[i];
      if (set.has(t[0]) || set.has(t[1]) || set.has(t[2]) || set.has(t[3]))
        touched->push_back(out.data[i]);
    }
    out.release();
  };
  auto brute = [&](const int *v, int n, std::vector<int> *held, std::vector<int> *touched) {
    held->clear();
    touched->clear();
    for (int j = 0; j < static_cast<int>(elems.size() / 4); j++) {
      const int *t = elems.data() + 4 * j;
      if (t[0] < 0)
        continue;
      int in = 0;
      for (int k = 0; k < n; k++)
        in += std::count(t, t + 4, v[k]) > 0;
      // A node drawn twice in v is counted twice, so in still reaches n exactly when every entry
      // of v is on the tetrahedron.
      if (in == n)
        held->push_back(j);
      if (in > 0)
        touched->push_back(j);
    }
  };
  kelvo_cavity::ElemScope scope;
  for (int step = 0; step < 3000; step++) {
    // Picks the change: below 25 append, then delete, restore, cut and move the array, and from 60
    // on compare. A branch whose extra condition fails falls to the next one that fits: a 50 with
    // nothing deleted cuts the array if it has more than ten tetrahedra.
    int o = static_cast<int>(rng() % 100);
    const int ne = static_cast<int>(elems.size() / 4);
    if (o < 25) {
      random_tet();
    } else if (o < 45 && ne > 0) {
      // The cavity code deletes only tetrahedra its searches found: the index has seen them.
      std::vector<int> held, touched;
      int v0 = static_cast<int>(rng() % nodes);
      answers(&v0, 1, &held, &touched);
      int j = static_cast<int>(rng() % ne);
      int *t = elems.data() + 4 * j;
      if (t[0] >= 0) {
        deleted.push_back({j, {t[0], t[1], t[2], t[3]}});
        t[0] = t[1] = t[2] = t[3] = -1;
      }
    } else if (o < 55 && !deleted.empty()) {
      auto [j, old] = deleted.back();
      deleted.pop_back();
      // Only a slot that still exists and is still deleted gets its old nodes back.
      if (j < ne && elems[4 * j] < 0)
        std::copy(old.begin(), old.end(), elems.begin() + 4 * j);
    } else if (o < 58 && ne > 10) {
      int keep = ne - 1 - static_cast<int>(rng() % 10);
      elems.resize(4 * static_cast<size_t>(keep));
      // The index must be told of the cut. Tetrahedra appended later take the same numbers with
      // other nodes, and entries kept for the old ones would give wrong answers.
      kelvo_cavity::elems_cut(keep);
      // Records past the cut are dropped, or a restore could put old nodes into a slot that has
      // since been refilled and deleted again.
      std::erase_if(deleted, [&](const auto &d) { return d.first >= keep; });
    } else if (o < 60) {
      // Reserving more than the capacity forces a reallocation. Contents and numbers stay the same
      // and only the address changes, which the index must survive.
      elems.reserve(elems.capacity() + 4096); // the array moves
    } else {
      int v[3];
      const int n = 1 + static_cast<int>(rng() % 3);
      for (int k = 0; k < n; k++)
        v[k] = static_cast<int>(rng() % nodes);
      std::vector<int> held, touched, held_want, touched_want;
      brute(v, n, &held_want, &touched_want);
      answers(v, n, &held, &touched);
      // These are ordered comparisons: the brute-force lists rise by tetrahedron number, so the
      // index has to answer in that order too.
      ASSERT_EQ(held, held_want) << "step " << step;
      ASSERT_EQ(touched, touched_want) << "step " << step;
    }
  }
  kelvo_cavity::elem_scope_close(); // and the plain scan, with no scope open
  for (int v0 = 0; v0 < nodes; v0++) {
    // The offsets 1 and 7 give three distinct nodes even where they wrap: 39 goes with 0 and 6.
    // The inner loop uses the first one, two and three of them.
    const int v[3] = {v0, (v0 + 1) % nodes, (v0 + 7) % nodes};
    for (int n = 1; n <= 3; n++) {
      std::vector<int> held, touched, held_want, touched_want;
      brute(v, n, &held_want, &touched_want);
      answers(v, n, &held, &touched);
      ASSERT_EQ(held, held_want);
      ASSERT_EQ(touched, touched_want);
    }
  }
  kelvo_cavity::elem_scope_open(); // for the scope object's close
}
