#include "Msh3D/kelvo_corre_poly.h"

#include "Msh3D/kelvo_check_volum.h"
#include "kelvo_mesh_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#ifndef MSH3D_TEST_DATA
#define MSH3D_TEST_DATA "."
#endif

namespace {

using namespace kelvo_fixture;

class Msh3DCorre : public ::testing::Test {
protected:
  void TearDown() override
  {
    release_run();
  }
  int nodes_now() const
  {
    Msh3DRunState &run = msh3d_run_state();
    return run.nbdrynode + run.nintnode;
  }
};

// The twisted triangular prism whose side quadrilaterals are split along their reflex
// diagonals: no tetrahedralisation of its own six vertices exists.
Surface
schonhardt_prism()
{
  Surface s;
  const double pi = 3.141592653589793, twist = pi / 6;
  for (int i = 0; i < 3; i++)
    s.nodes.push_back({std::cos(2 * pi * i / 3), std::sin(2 * pi * i / 3), 0});
  for (int i = 0; i < 3; i++)
    s.nodes.push_back({std::cos(2 * pi * i / 3 + twist), std::sin(2 * pi * i / 3 + twist), 1});
  s.faces = {{0, 1, 2}, {3, 4, 5}};
  const P3 centre{0, 0, 0.5};
  auto inward = [&](F3 f) {
    if (vol6(s.nodes[f[0]], s.nodes[f[1]], s.nodes[f[2]], centre) < 0)
      std::swap(f[1], f[2]);
    return f;
  };
  for (int i = 0; i < 3; i++) {
    int a0 = i, a1 = (i + 1) % 3, b0 = 3 + i, b1 = 3 + (i + 1) % 3;
    // Of the two diagonals take the one along which the surface folds inwards.
    F3 t1 = inward({a0, a1, b1}), t2 = inward({a0, b1, b0});
    if (vol6(s.nodes[t1[0]], s.nodes[t1[1]], s.nodes[t1[2]], s.nodes[b0]) > 0) {
      t1 = inward({a0, a1, b0});
      t2 = inward({a1, b1, b0});
    }
    s.faces.push_back(t1);
    s.faces.push_back(t2);
  }
  for (F3 &f : s.faces)
    f = inward(f);
  return s;
}

// The cubes of a U lying in the layer z = 1 of a block: a bar along x at y = 1 and two prongs
// of the given length at x = 1 and x = 3.
std::vector<int>
u_cubes(const Block &b, int prong)
{
  std::vector<int> ids;
  auto take = [&](int x, int y) {
    for (int t : b.cube(x, y, 1))
      ids.push_back(t);
  };
  for (int x = 1; x <= 3; x++)
    take(x, 1);
  for (int y = 2; y < 2 + prong; y++) {
    take(1, y);
    take(3, y);
  }
  return ids;
}

struct Pocket {
  Block block;
  std::vector<T4> around; // the tetrahedra left around the pocket
  std::vector<F3> outer;  // the block's boundary
  std::vector<F3> hole;   // the pocket's boundary, normals into the pocket
};

Pocket
u_pocket(int prong)
{
  Pocket p{kuhn_block(5, 3 + prong, 3), {}, {}, {}};
  std::vector<int> ids = u_cubes(p.block, prong);
  std::set<int> cut(ids.begin(), ids.end());
  std::vector<T4> removed;
  for (int i = 0; i < static_cast<int>(p.block.mesh.tets.size()); i++)
    (cut.count(i) ? removed : p.around).push_back(p.block.mesh.tets[i]);
  p.outer = boundary_of(p.block.mesh.tets);
  p.hole = boundary_of(removed);
  return p;
}

TEST_F(Msh3DCorre, SchonhardtPrismClosesAroundOneSteinerNode)
{
  Surface s = schonhardt_prism();
  // Every side diagonal folds inwards, so the prism is not convex.
  for (int i = 2; i < 8; i += 2) {
    const F3 &f = s.faces[i], &g = s.faces[i + 1];
    int far = -1;
    for (int v : g)
      if (v != f[0] && v != f[1] && v != f[2])
        far = v;
    ASSERT_LT(vol6(s.nodes[f[0]], s.nodes[f[1]], s.nodes[f[2]], s.nodes[far]), 0);
  }
  start_mesh_run(s.nodes, s.faces, s.faces, 2, 0);
  int n = nodes_now();
  Elems elems;
  ASSERT_EQ(Msh3DCorrePoly(&n, &elems.count, &elems.data, 1, 1, 0, 1), 1);
  EXPECT_EQ(front_size(), 0);
  EXPECT_EQ(cavity_size(), 0);
  EXPECT_EQ(n, 7);
  EXPECT_EQ(n, nodes_now());
  EXPECT_EQ(elems.count, 8);
  expect_tiles(elems.live(), s.faces);
  for (int v = 0; v < n; v++)
    EXPECT_EQ(msh3d_run_state().node_list[v].faces, nullptr);
}

// A U-shaped pocket has no point that sees all of it: back-tracking deletes elements around it
// until one node does.
TEST_F(Msh3DCorre, NonConvexPocketIsEnlargedUntilOneNodeSeesIt)
{
  Pocket p = u_pocket(1);
  start_mesh_run(p.block.mesh.nodes, p.outer, p.hole);
  Elems elems;
  elems.set(p.around);
  int n = nodes_now();
  ASSERT_EQ(Msh3DCorrePoly(&n, &elems.count, &elems.data, 1, 1, 0, 1), 1);
  EXPECT_EQ(front_size(), 0);
  std::vector<T4> live = elems.live();
  EXPECT_LT(live.size(), elems.count) << "no element was deleted";
  expect_tiles(live, p.outer);
}

// A residual front the advancing front leaves (saved by the driver test) closes on its own;
// the driver test closes its fronts with the elements behind them.
TEST_F(Msh3DCorre, ClosesAResidualFrontOfTheDriver)
{
  for (const char *name : {"cube4"}) {
    SCOPED_TRACE(name);
    Surface s;
    ASSERT_TRUE(read_front(std::string(MSH3D_TEST_DATA) + "/" + name + "_residual.txt", s));
    ASSERT_FALSE(s.faces.empty());
    start_mesh_run(s.nodes, s.faces, s.faces, 2, 1);
    int n = nodes_now();
    Elems elems;
    ASSERT_EQ(Msh3DCorrePoly(&n, &elems.count, &elems.data, 1, 1, 0, 1), 1);
    EXPECT_EQ(front_size(), 0);
    expect_tiles(elems.live(), s.faces);
  }
}

// A closed surface with no point that sees all of it and no element to delete behind it: the
// face that blocks the trial nodes is one of the cavity's own input faces, and the cavity
// gathered about it is the one tried, so the back-tracking fails at its first enlargement
// instead of searching the same cavity again up to the limit of enlargements.
TEST_F(Msh3DCorre, ACavityWithNothingToDeleteFailsAtOnce)
{
  Block b = kuhn_block(5, 4, 3);
  std::vector<T4> u;
  for (int t : u_cubes(b, 1))
    u.push_back(b.mesh.tets[t]);
  std::vector<F3> surface = boundary_of(u);
  start_mesh_run(b.mesh.nodes, surface, surface, 2, 0);
  int n = nodes_now();
  Elems elems;
  EXPECT_EQ(Msh3DCorrePoly(&n, &elems.count, &elems.data, 1, 1, 0, 1), 0);
  EXPECT_EQ(msh3d_cavity_state().corre, 1);
  EXPECT_EQ(n, nodes_now()) << "trial nodes are given back";
  EXPECT_EQ(n, static_cast<int>(b.mesh.nodes.size()));
  EXPECT_EQ(front_size(), static_cast<int>(surface.size()));
  EXPECT_EQ(elems.count, 0);
}

// An octahedron made of five tetrahedra, the middle one a sliver between the edges (a, b) and
// (c, d) that pass each other at a height h apart.
Mesh
planted_sliver(double h)
{
  Mesh m;
  m.nodes = {{1, 0, 0}, {-1, 0, 0}, {0, 1, h}, {0, -1, h}, {0, 0, 1}, {0, 0, -1}};
  const int a = 0, b = 1, c = 2, d = 3, top = 4, bottom = 5;
  m.tets = {{a, b, c, d}, {c, d, a, top}, {c, d, b, top}, {a, b, c, bottom}, {a, b, d, bottom}};
  for (T4 &t : m.tets)
    if (vol6(m.nodes[t[0]], m.nodes[t[1]], m.nodes[t[2]], m.nodes[t[3]]) < 0)
      std::swap(t[1], t[2]);
  return m;
}

double
shape_of(const T4 &t)
{
  Msh3DBdryFaceRec f{};
  for (int k = 0; k < 3; k++)
    f.verts[k] = t[k];
  Msh3DBdryNodeList nodes = msh3d_run_state().node_list;
  double r = Msh3DSrms(&f, nodes, t[3]);
  return r * r * r / Msh3DVolum(&f, nodes, t[3]);
}

TEST_F(Msh3DCorre, PlantedSliverIsReshaped)
{
  Mesh m = planted_sliver(0.02);
  std::vector<F3> outer = boundary_of(m.tets);
  ASSERT_EQ(outer.size(), 8u);
  start_mesh_run(m.nodes, outer, {});
  Elems elems;
  elems.set(m.tets);
  expect_tiles(elems.live(), outer);
  ASSERT_GT(shape_of(m.tets[0]), 8.5 * 30);

  int n = nodes_now(), shape = -1, step = 0;
  ASSERT_EQ(Msh3DShapePoly(&n, &elems.count, &elems.data, &shape, &step, 0, 0), 1);
  EXPECT_EQ(step, 1);
  EXPECT_EQ(shape, 1);
  EXPECT_EQ(front_size(), 0);
  std::vector<T4> live = elems.live();
  expect_tiles(live, outer);
  for (const T4 &t : live) {
    EXPECT_LT(shape_of(t), 8.5 * 30);
    EXPECT_FALSE(t == m.tets[0]);
  }

  // Nothing is left to reshape; a pass at step 4 returns at once.
  ASSERT_EQ(Msh3DShapePoly(&n, &elems.count, &elems.data, &shape, &step, 0, 0), 1);
  EXPECT_EQ(shape, 0);
  step = 4;
  int before = elems.count;
  ASSERT_EQ(Msh3DShapePoly(&n, &elems.count, &elems.data, &shape, &step, 0, 0), 1);
  EXPECT_EQ(step, 5);
  EXPECT_EQ(shape, 0);
  EXPECT_EQ(elems.count, before);
}

// A later step takes a tetrahedron the step before found well shaped as well shaped again only
// while its nodes stay where they were: one flattened between the steps is reshaped.
TEST_F(Msh3DCorre, TetFlattenedBetweenStepsIsReshaped)
{
  // Two separate copies of the planted pair of pyramids: the first with its sliver, the second
  // well shaped until its middle edge is lowered after the first step.
  Mesh m = planted_sliver(0.02), good = planted_sliver(0.5);
  const int off = static_cast<int>(m.nodes.size());
  for (P3 p : good.nodes) {
    p[0] += 10;
    m.nodes.push_back(p);
  }
  for (T4 t : good.tets) {
    for (int &v : t)
      v += off;
    m.tets.push_back(t);
  }
  std::vector<F3> outer = boundary_of(m.tets);
  start_mesh_run(m.nodes, outer, {});
  Elems elems;
  elems.set(m.tets);
  // The second copy's a, b, c, d.
  const T4 second{good.tets[0][0] + off, good.tets[0][1] + off, good.tets[0][2] + off,
                  good.tets[0][3] + off};
  ASSERT_LT(shape_of(second), 8.5 * 30);

  int n = nodes_now(), shape = -1, step = 0;
  ASSERT_EQ(Msh3DShapePoly(&n, &elems.count, &elems.data, &shape, &step, 0, 0), 1);
  ASSERT_EQ(shape, 1);
  std::vector<T4> live = elems.live();
  ASSERT_NE(std::find(live.begin(), live.end(), second), live.end());

  // c and d of the second copy, as low as those of the first.
  for (int v : {off + 2, off + 3})
    msh3d_run_state().node_list[v].coord[2] = 0.02;
  ASSERT_GT(shape_of(second), 8.5 * 35);
  ASSERT_EQ(Msh3DShapePoly(&n, &elems.count, &elems.data, &shape, &step, 0, 0), 1);
  EXPECT_EQ(step, 2);
  EXPECT_EQ(shape, 1);
  live = elems.live();
  EXPECT_EQ(std::find(live.begin(), live.end(), second), live.end());
}

// A hole opened in reshaping mode that needs more deletions than reshaping allows is given up:
// the mesh is exactly the one before the hole was opened, with no overlap and no gap.
TEST_F(Msh3DCorre, AbandonedReshapingRestoresTheMesh)
{
  Pocket p = u_pocket(5);
  start_mesh_run(p.block.mesh.nodes, p.outer, {});
  Elems elems;
  elems.set(p.block.mesh.tets);
  const std::vector<T4> original = elems.live();

  // Open the hole as the reshaping pass does: its elements deleted and recorded, its boundary
  // pushed as a fresh front with adjacency.
  Msh3DCavityState &cav = msh3d_cavity_state();
  cav.elem_mark = elems.count;
  std::vector<int> ids = u_cubes(p.block, 5);
  for (int id : ids) {
    msh3d_cavity_record(id, elems.data + 4 * id);
    for (int k = 0; k < 4; k++)
      elems.data[4 * id + k] = -1;
  }
  Msh3DRunState &run = msh3d_run_state();
  run.push_version = 0;
  for (const F3 &f : p.hole) {
    Msh3DBdryFace face = Msh3DPushBdryFace(run.node_list, f[0], f[1], f[2], 0, 0);
    for (int v : f) {
      Msh3DAdjFace adj = Msh3DAdjFaceAlloc();
      adj->face = face;
      adj->next = run.node_list[v].faces;
      run.node_list[v].faces = adj;
      run.node_list[v].active_flag = 1;
    }
  }
  run.push_version = 1;

  int n = nodes_now();
  ASSERT_EQ(Msh3DCorrePoly(&n, &elems.count, &elems.data, 0, 1, 1, 0), 1);
  // Each enlargement deleted one element; the twentieth was one too many.
  EXPECT_EQ(msh3d_cavity_state().corre, MSH3D_RESHAPE_DELETE_LIMIT + 1);
  EXPECT_EQ(msh3d_cavity_state().num_elem_deleted, 0);
  EXPECT_EQ(elems.count, static_cast<int>(original.size()));
  EXPECT_EQ(front_size(), 0);
  EXPECT_EQ(cavity_size(), 0);
  EXPECT_EQ(msh3d_cavity_state().adj_elem_dele, nullptr);
  std::vector<T4> live = elems.live();
  EXPECT_EQ(std::set<T4>(live.begin(), live.end()), std::set<T4>(original.begin(), original.end()));
  EXPECT_EQ(live.size(), original.size());
  expect_tiles(live, p.outer);
  for (int v = 0; v < n; v++)
    EXPECT_EQ(run.node_list[v].faces, nullptr);
}

} // namespace

namespace {

using namespace kelvo_fixture;

// A U made of five cubes, every element of which counts as badly shaped (a band of width 0):
// the pass re-meshes or gives back hole after hole and the mesh stays whole.
TEST_F(Msh3DCorre, ReshapingEveryElementKeepsTheMeshWhole)
{
  Block b = kuhn_block(5, 3, 3);
  std::vector<T4> u;
  for (int t : u_cubes(b, 1))
    u.push_back(b.mesh.tets[t]);
  std::vector<F3> outer = boundary_of(u);
  start_mesh_run(b.mesh.nodes, outer, {});
  Elems elems;
  elems.set(u);
  int n = nodes_now(), shape = -1, step = -6;
  ASSERT_EQ(Msh3DShapePoly(&n, &elems.count, &elems.data, &shape, &step, 0, 0), 1);
  EXPECT_EQ(shape, 1);
  EXPECT_EQ(front_size(), 0);
  expect_tiles(elems.live(), outer);
}

// A hole that is the whole U: no point sees it and no face has an element behind it, so it
// cannot be enlarged; back-tracking reports that instead of looping.
TEST_F(Msh3DCorre, HoleThatCannotBeEnlargedIsReported)
{
  Block b = kuhn_block(5, 3, 3);
  std::vector<T4> u;
  for (int t : u_cubes(b, 1))
    u.push_back(b.mesh.tets[t]);
  std::vector<F3> outer = boundary_of(u);
  start_mesh_run(b.mesh.nodes, outer, outer, 0, 0);
  Elems elems;
  int n = nodes_now();
  EXPECT_EQ(Msh3DCorrePoly(&n, &elems.count, &elems.data, 0, 1, 1, 0), 0);
  EXPECT_EQ(msh3d_cavity_state().corre, 1);
  EXPECT_EQ(front_size(), static_cast<int>(outer.size()));
  EXPECT_EQ(n, nodes_now());
}

} // namespace
