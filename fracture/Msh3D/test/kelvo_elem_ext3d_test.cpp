// Element extraction from a residual cavity: closed fronts are cut down into positive
// tetrahedra that tile them; success is reported only with an empty front.

#include "Msh3D/kelvo_elem_ext3d.h"
#include "kelvo_mesh_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace kelvo_fixture;

Surface
tet_surface()
{
  Surface s;
  s.nodes = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  s.faces = boundary_of({{0, 1, 2, 3}});
  return s;
}

// The name becomes the test's suffix, so it has to be unique and alphanumeric. With must_close set
// the cut has to succeed; for the other fronts either result passes, as long as it agrees with the
// front left over.
struct Front {
  const char *name;
  Surface (*make)();
  bool must_close;
};

const Front kFronts[] = {
    {"tetrahedron", tet_surface, true},
    {"octahedron", octahedron_surface, true},
    {"cube", [] { return cube_surface(1); }, false},
    {"icosphere", [] { return icosphere_surface(1); }, false},
};

class Msh3DDecomPolyFront : public ::testing::TestWithParam<Front> {};

TEST_P(Msh3DDecomPolyFront, CutsTheFrontIntoPositiveTetsAndReportsSuccessOnlyWhenEmpty)
{
  const Front &fr = GetParam();
  Surface s = fr.make();
  start_mesh_run(s.nodes, {}, s.faces, 0, 0);
  Msh3DRunState &run = msh3d_run_state();
  run.tol_factor = 1e-6;
  int nn = static_cast<int>(s.nodes.size());
  Elems el;
  int ok = Msh3DDecomPoly(&nn, &el.count, &el.data, 0);
  std::vector<T4> tets = el.live();
  // Holds both ways: a result of 1 with faces left fails, and so does an emptied front reported as
  // anything else.
  EXPECT_EQ(ok == 1, run.bdry_stack == nullptr);
  if (fr.must_close) {
    EXPECT_EQ(ok, 1);
  }
  // Counted for a failed cut too, since the tetrahedra already made must be positive. The negated
  // test also counts a NaN volume.
  int non_positive = 0;
  for (const T4 &t : tets)
    non_positive += !(vol6(coord(t[0]), coord(t[1]), coord(t[2]), coord(t[3])) > 0);
  EXPECT_EQ(non_positive, 0);
  // A cut that stopped early fills only part of the volume, so tiling is checked on success alone.
  if (ok) {
    expect_tiles(tets, s.faces);
  }
  release_run();
}

INSTANTIATE_TEST_SUITE_P(Fronts,
                         Msh3DDecomPolyFront,
                         ::testing::ValuesIn(kFronts),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Msh3DElemExt3D, SegmentTouchingAFacePlaneAtOneEndIsClear)
{
  // Node 3 lies inside the triangle (0.2 + 0.2 < 1) and node 4 straight above it, so the segment
  // meets the plane only at its lower end.
  start_mesh_run({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.2, 0.2, 0}, {0.2, 0.2, 1}}, {}, {{0, 1, 2}},
                 0, 0);
  msh3d_run_state().tol_factor = 1e-6;
  Msh3DBdryFace f = msh3d_run_state().bdry_stack;
  EXPECT_EQ(CheckCase2(f, msh3d_run_state().node_list, 3, 4), 1);
  release_run();
}

} // namespace
