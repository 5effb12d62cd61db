/*
 * Builds closed test surfaces, loads one into the mesher's global run state and checks that state
 * after the front has changed. A surface maker returns plain nodes and triangles; start_run turns
 * them into the node table, the front, the adjacency lists and the trees, which the checks then
 * read back. A face's range id ties these together: it is the face's slot in adtreehash and its
 * key in the range tree. Since the state is global, one run exists at a time, and start_run
 * releases the previous one before it builds.
 */
#ifndef KELVO_FRONT_FIXTURE_H
#define KELVO_FRONT_FIXTURE_H

// Test helpers: closed boundaries with inward normals, the set-up of a mesher run on them (node
// table, front, range ids, adjacency, both trees), the consistency checks of the front after an
// update, and the release of everything a run holds.

#include "Msh3D/kelvo_advn_frt3d.h"
#include "Msh3D/kelvo_bdry_oct3d.h"
#include "Msh3D/kelvo_front_update.h"
#include "Msh3D/kelvo_point_tree.h"
#include "Msh3D/kelvo_poly.h"
#include "Msh3D/kelvo_range_tree.h"
#include "Utl/utl_mm.h"
#include "kelvo_surfaces.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace kelvo_fixture {

using kelvo_surfaces::cross;
using kelvo_surfaces::dot;
using kelvo_surfaces::F3;
using kelvo_surfaces::P3;
using kelvo_surfaces::sub;
using kelvo_surfaces::Surface;
using kelvo_surfaces::vol6;

// Reads the run's node table, so it works only once a run is set up. The result is a copy and
// stays valid if the table changes.
inline P3
coord(int i)
{
  const double *c = msh3d_run_state().node_list[i].coord;
  return {c[0], c[1], c[2]};
}

/// Turns every face of a star-shaped surface (around centre) so that its normal points inward.
inline void
orient_inward(Surface &s, const P3 &centre)
{
  // Swapping two vertices reverses the normal. The sign is a reliable guide only if centre lies on
  // the inner side of every face; a face in one plane with centre gives 0 and is left as it is.
  for (F3 &f : s.faces)
    if (vol6(s.nodes[f[0]], s.nodes[f[1]], s.nodes[f[2]], centre) < 0.0)
      std::swap(f[1], f[2]);
}

/// The unit cube's surface, each side an n × n grid of squares split into two triangles.
inline Surface
cube_surface(int n)
{
  Surface s;
  // Nodes are keyed by integer grid position, so sides meeting at an edge or corner share them and
  // the surface closes. For n = 2 that makes 26 nodes and 48 faces.
  std::map<std::array<int, 3>, int> ids;
  auto node = [&](int i, int j, int k) {
    std::array<int, 3> key{i, j, k};
    auto it = ids.find(key);
    if (it != ids.end())
      return it->second;
    int id = static_cast<int>(s.nodes.size());
    s.nodes.push_back({double(i) / n, double(j) / n, double(k) / n});
    ids[key] = id;
    return id;
  };
  // The step of n makes side take just the values 0 and n, the two opposite sides. n must be at
  // least 1, or this loop would not advance.
  for (int axis = 0; axis < 3; axis++)
    for (int side = 0; side <= n; side += n)
      for (int u = 0; u < n; u++)
        for (int v = 0; v < n; v++) {
          int q[4];
          // The corners go round the square, so triangles 0, 1, 2 and 0, 2, 3 share the diagonal
          // from 0 to 2. Their winding differs between opposite sides until orient_inward settles
          // it.
          int du[4] = {0, 1, 1, 0}, dv[4] = {0, 0, 1, 1};
          for (int c = 0; c < 4; c++) {
            int ijk[3];
            ijk[axis] = side;
            ijk[(axis + 1) % 3] = u + du[c];
            ijk[(axis + 2) % 3] = v + dv[c];
            q[c] = node(ijk[0], ijk[1], ijk[2]);
          }
          s.faces.push_back({q[0], q[1], q[2]});
          s.faces.push_back({q[0], q[2], q[3]});
        }
  orient_inward(s, {0.5, 0.5, 0.5});
  return s;
}

inline Surface
octahedron_surface()
{
  Surface s;
  s.nodes = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  // One node from each opposite pair gives the 2 × 2 × 2 = 8 faces, in mixed orientation until the
  // call below.
  for (int x : {0, 1})
    for (int y : {2, 3})
      for (int z : {4, 5})
        s.faces.push_back({x, y, z});
  orient_inward(s, {0, 0, 0});
  return s;
}

/// The icosahedron on the unit sphere, its faces split level times into four.
inline Surface
icosphere_surface(int level)
{
  const double t = (1.0 + std::sqrt(5.0)) / 2.0;
  Surface s;
  s.nodes = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
             {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
  s.faces = {{0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
             {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
             {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
  auto project = [](P3 p) {
    double l = std::sqrt(dot(p, p));
    return P3{p[0] / l, p[1] / l, p[2] / l};
  };
  for (P3 &p : s.nodes)
    p = project(p);
  for (int l = 0; l < level; l++) {
    // Midpoints are shared within one level: the sorted key gives both faces on an edge the same
    // node, whichever way each runs along it. Without this the split faces would not join up.
    std::map<std::pair<int, int>, int> mid;
    auto middle = [&](int a, int b) {
      std::pair<int, int> key{std::min(a, b), std::max(a, b)};
      auto it = mid.find(key);
      if (it != mid.end())
        return it->second;
      const P3 &p = s.nodes[a], &q = s.nodes[b];
      // The new point is computed in full before push_back can move the array, and p and q, which
      // refer into it, are not read afterwards.
      s.nodes.push_back(project({(p[0] + q[0]) / 2, (p[1] + q[1]) / 2, (p[2] + q[2]) / 2}));
      int id = static_cast<int>(s.nodes.size()) - 1;
      mid[key] = id;
      return id;
    };
    std::vector<F3> next;
    for (const F3 &f : s.faces) {
      // Three corner triangles and the middle one keep the parent's winding. Level 1 turns 12
      // nodes and 20 faces into 42 and 80.
      int a = middle(f[0], f[1]), b = middle(f[1], f[2]), c = middle(f[2], f[0]);
      next.push_back({f[0], a, c});
      next.push_back({f[1], b, a});
      next.push_back({f[2], c, b});
      next.push_back({a, b, c});
    }
    s.faces = next;
  }
  orient_inward(s, {0, 0, 0});
  return s;
}

/// Releases everything a run holds (heap, pools, node table, trees, octree).
inline void
release_run()
{
  Msh3DHeapDelete();
  Msh3DPolyFaceFreeAll();
  Msh3DFaceFreeAll();
  Msh3DTestFreeAll();
  Msh3DAdjFreeAll();
  Msh3DAdjIniFreeAll();
  Msh3DAdjElemFreeAll();
  Msh3DAdjNodeFreeAll();
  Msh3DRangeFreeAll();
  Msh3DPointFreeAll();
  Msh3DOctFreeAll();
  msh3d_cavity_release();
  // Reset by hand so that the next run counts its range ids from 0 and holds no face pointers from
  // this one.
  Msh3DRunState &run = msh3d_run_state();
  run.adtreeindx = 0;
  run.num_elem_alloced = 0;
  run.push_version = 0;
  run.startid = 0;
  run.nintnode = 0;
  run.bdry_last = run.bdry_use1 = run.bdry_use2 = nullptr;
}

/// Rebuilds the range tree from the faces on the front (and the face being closed, when given:
/// it is off the front but may return to it) and the point tree from active nodes.
inline void
rebuild_trees(int node_count, Msh3DBdryFace current = nullptr)
{
  Msh3DRunState &run = msh3d_run_state();
  std::vector<double> mins, maxs;
  std::vector<int> ids;
  auto add = [&](Msh3DBdryFace f) {
    mins.insert(mins.end(), f->min, f->min + 3);
    maxs.insert(maxs.end(), f->max, f->max + 3);
    // The tree stores the range id, not the position in this list, so that a query hit can be
    // looked up in adtreehash.
    ids.push_back(f->adtreeindx);
  };
  for (Msh3DBdryFace f = run.bdry_stack; f; f = f->next)
    add(f);
  if (current)
    add(current);
  // The boxes are packed three doubles to an entry, so entry i starts at 3i in both arrays and
  // matches ids[i].
  InitRangeTree(static_cast<int>(ids.size()), reinterpret_cast<const RangeCoord *>(mins.data()),
                reinterpret_cast<const RangeCoord *>(maxs.data()), ids.data());
  std::vector<double> pts;
  std::vector<int> pids;
  for (int i = 0; i < node_count; i++) {
    if (!run.node_list[i].active_flag)
      continue;
    const double *c = run.node_list[i].coord;
    pts.insert(pts.end(), c, c + 3);
    pids.push_back(i);
  }
  InitPointTree(static_cast<int>(pids.size()), reinterpret_cast<const PointCoord *>(pts.data()),
                pids.data());
}

/// The set-up of a run on s: node table, front pushed by area with range ids, adjacency lists
/// and input-face copies, both trees, tol_inters; the octree when ref_factor > 0.
inline void
start_run(const Surface &s, double ref_factor, int version = 1)
{
  release_run();
  Msh3DRunState &run = msh3d_run_state();
  run.kelvo_version = version;
  run.ref_factor = ref_factor;
  int nn = static_cast<int>(s.nodes.size()), nf = static_cast<int>(s.faces.size());
  // Pointer tables into s, in the form the octree call takes. A failed ASSERT_EQ returns from this
  // helper alone, before the node table exists; the calling test goes on unless it checks for a
  // fatal failure.
  if (ref_factor > 0.0) {
    std::vector<const double *> np;
    std::vector<const int *> fp;
    for (const P3 &p : s.nodes)
      np.push_back(p.data());
    for (const F3 &f : s.faces)
      fp.push_back(f.data());
    int none = 0;
    double *gen = nullptr;
    ASSERT_EQ(Msh3DInternalNodes(nn, nf, np.data(), fp.data(), &none, &gen), 1);
  }
  run.nbdrynode = nn;
  run.node_alloc = nn;
  run.node_list = static_cast<Msh3DBdryNodeRec *>(utl_malloc(sizeof(Msh3DBdryNodeRec) * nn));
  for (int i = 0; i < nn; i++) {
    run.node_list[i].real_id = i;
    for (int k = 0; k < 3; k++)
      run.node_list[i].coord[k] = s.nodes[i][k];
    run.node_list[i].active_flag = 1;
  }
  // The initial front is pushed with push_version 0 whatever version was asked for; the requested
  // one is set after the loop and applies to later pushes.
  run.push_version = 0;
  run.adtreesize = nf;
  run.adtreeindx = 0;
  run.adtreehash = static_cast<Msh3DBdryFace *>(utl_malloc(sizeof(Msh3DBdryFace) * nf));
  for (const F3 &f : s.faces) {
    Msh3DBdryFace face = Msh3DPushBdryFace(run.node_list, f[0], f[1], f[2], 0, 0);
    // The id is the slot number, so looking up a face's own id must give that face back. The nf
    // input faces fill the table exactly.
    face->adtreeindx = run.adtreeindx;
    run.adtreehash[run.adtreeindx++] = face;
  }
  run.push_version = version;
  double shortest = 10000000.0;
  for (Msh3DBdryFace f = run.bdry_stack; f; f = f->next)
    for (int k = 0; k < 3; k++) {
      int v = f->verts[k];
      Msh3DAdjFace adj = Msh3DAdjFaceAlloc();
      // Each face is listed at its three nodes, which is the count of 3 that
      // expect_front_consistent looks for.
      adj->face = f;
      adj->next = run.node_list[v].faces;
      run.node_list[v].faces = adj;
      // Holds values instead of a pointer to the face, so the record of the input face does not
      // depend on that face staying on the front.
      Msh3DAdjIniFace ini = Msh3DAdjIniFaceAlloc();
      for (int j = 0; j < 3; j++) {
        ini->verts[j] = f->verts[j];
        ini->r_x_s[j] = f->r_x_s[j];
      }
      ini->next = run.node_list[v].ifaces;
      run.node_list[v].ifaces = ini;
      P3 e = sub(coord(f->verts[(k + 1) % 3]), coord(v));
      shortest = std::fmin(shortest, std::sqrt(dot(e, e)));
    }
  // A thousandth of the shortest front edge: on the cube with n = 2 that edge is 0.5, so the
  // tolerance is 0.0005.
  run.tol_inters = 0.001 * shortest;
  // Comes last because it reads the finished front, its range ids and the active flags.
  rebuild_trees(nn);
}

/// Six times the volume the front encloses (its normals point inward).
inline double
front_vol6()
{
  // Sums signed tetrahedra from each face to the origin. On a closed front the parts outside it
  // cancel, so the origin may lie anywhere; the unit cube gives 6, an empty front 0.
  double v = 0.0;
  P3 o{0, 0, 0};
  for (Msh3DBdryFace f = msh3d_run_state().bdry_stack; f; f = f->next)
    v += vol6(coord(f->verts[0]), coord(f->verts[1]), coord(f->verts[2]), o);
  return v;
}

/// The front, the adjacency lists, the range-id table, both trees and the active flags agree.
inline void
expect_front_consistent(int node_count)
{
  Msh3DRunState &run = msh3d_run_state();
  std::set<Msh3DBdryFace> front;
  for (Msh3DBdryFace f = run.bdry_stack; f; f = f->next)
    front.insert(f);
  std::map<Msh3DBdryFace, int> seen;
  for (int i = 0; i < node_count; i++) {
    const Msh3DBdryNodeRec &n = run.node_list[i];
    for (Msh3DAdjFace a = n.faces; a; a = a->next) {
      // Fatal, because the lines below read through a->face, which may no longer be valid if it is
      // off the front.
      ASSERT_TRUE(front.count(a->face)) << "node " << i << " lists a face off the front";
      const int *v = a->face->verts;
      EXPECT_TRUE(v[0] == i || v[1] == i || v[2] == i);
      seen[a->face]++;
    }
    EXPECT_EQ(n.active_flag != 0, n.faces != nullptr) << "node " << i;
  }
  for (Msh3DBdryFace f : front) {
    EXPECT_EQ(seen[f], 3);
    // The id's range is checked fatally before it is used as an index.
    ASSERT_GE(f->adtreeindx, 0);
    ASSERT_LT(f->adtreeindx, run.adtreeindx);
    EXPECT_EQ(run.adtreehash[f->adtreeindx], f);
  }
  // An empty slot is allowed, as a face that has left the front may leave one behind; a filled
  // slot must name a front face.
  for (int id = 0; id < run.adtreeindx; id++) {
    if (run.adtreehash[id]) {
      EXPECT_TRUE(front.count(run.adtreehash[id])) << "slot " << id << " names a dead face";
    }
  }

  // A box wide enough to take in the whole tree, so both queries return everything stored.
  double lo[3] = {-1e30, -1e30, -1e30}, hi[3] = {1e30, 1e30, 1e30};
  int hits = 0;
  int *ids = QueryRangeTree(lo, hi, &hits);
  // The hits are copied into a set before the clean-up call, and ids is not read after it.
  std::set<int> live(ids, ids + hits);
  QueryCleanRangeTree();
  // The range tree may hold more than the front: an id whose slot is empty is tolerated, but a
  // missing front face is not.
  for (Msh3DBdryFace f : front)
    EXPECT_TRUE(live.count(f->adtreeindx)) << "front face missing from the range tree";
  for (int id : live)
    EXPECT_TRUE(run.adtreehash[id] == nullptr || front.count(run.adtreehash[id]));

  ids = QueryPointTree(lo, hi, &hits);
  std::set<int> pts(ids, ids + hits);
  QueryCleanPointTree();
  // Stricter than the range tree: the point tree must hold exactly the nodes that still have front
  // faces.
  for (int i = 0; i < node_count; i++)
    EXPECT_EQ(pts.count(i) == 1, run.node_list[i].faces != nullptr) << "point tree, node " << i;
}

} // namespace kelvo_fixture

#endif
