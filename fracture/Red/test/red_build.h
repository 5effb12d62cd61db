#ifndef RED_BUILD_H
#define RED_BUILD_H

// Fixture models built with the make operators, for the tests of every module that needs
// topology. Each builder works on a freshly reset kernel and gives every new model, region,
// face, edge and vertex a geometry-level record; check() runs after every step (a test passes
// a callback that checks the kernel's invariants).

#include "Red/red_defs.h"

#include <functional>
#include <vector>

struct RedFixture {
  Model *m = nullptr;
  Region *outside = nullptr;             ///< the free region
  std::vector<Region *> regions;          ///< regions made by closing faces
  std::vector<Vertex *> v;
  std::vector<Edge *> e;
  std::vector<Face *> f;
};

using RedStepCheck = std::function<void(const char *step)>;

/// A model of the level (MAKE_x_MODEL) with its free region, current.
RedFixture red_build_model(M_sub_type level);
/// Vertices at the points (x, y, z triples), edges between vertex index pairs (wire edges),
/// then faces over edge index lists in loop order.
void red_build_vertices(RedFixture &fx, const std::vector<float> &xyz, const RedStepCheck &check);
void red_build_edges(RedFixture &fx, const std::vector<std::pair<int, int>> &pairs,
                     const RedStepCheck &check);
/// A face on the edges (indices into fx.e) in loop order; each edge already used by a face is
/// placed next to the first face on it. Returns 1 on success.
int red_build_face(RedFixture &fx, const std::vector<int> &edges, const RedStepCheck &check);

RedFixture red_build_tetrahedron(M_sub_type level, const RedStepCheck &check);
RedFixture red_build_cube(M_sub_type level, const RedStepCheck &check);

#endif
