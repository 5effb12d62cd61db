#ifndef MESH_CHECK_H
#define MESH_CHECK_H

// Test helpers: planar regions given as loops of corner points, subdivided at a spacing, and
// one checker that knows nothing of how a mesh was made.

#include "Msh/msh_defs.h"

#include <string>
#include <vector>

namespace meshtest {

struct P {
  double u, v;
};

/// A region: loops of corners (outer counter-clockwise, holes clockwise, a slit as a there and
/// back walk), isolated points and given interior points.
struct Region {
  std::string name;
  std::vector<std::vector<P>> loops;
  std::vector<P> isolated;
  std::vector<P> interior;
};

/// The subdivided region: boundary points per loop, with every segment split into an even
/// number of pieces no longer than h.
struct Boundary {
  std::vector<P> pts;                     ///< all boundary points, loop after loop
  std::vector<std::pair<int, int>> edges; ///< directed, region on the left
  std::vector<int> prev, next;            ///< neighbours of each point in its loop
  double area = 0.0;                      ///< signed sum over the loops
};

Boundary subdivide(const Region &r, double h);

/// A mesh as plain arrays: node coordinates and element loops of node indices.
struct Mesh {
  std::vector<P> nodes;
  std::vector<std::vector<int>> elems;
};

Mesh from_output(const mshMesh &m);

/// Empty when the mesh is a valid mesh of the region: every element counter-clockwise, simple
/// and of positive area, areas summing to the region's to rel_tol, every boundary edge used
/// by exactly one element in its direction and every other edge by two in opposite directions,
/// boundary and isolated points kept at their places (indices: boundary points first, then the
/// isolated points), every element corner at a boundary point inside the region's wedge there,
/// and no element edge crossing a boundary edge. Otherwise the first fault found.
std::string
check(const Region &r, const Boundary &b, const Mesh &m, double rel_tol, int max_nodes_per_elem);

std::vector<Region> regions();

} // namespace meshtest

#endif
