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
  Region *outside = nullptr;     ///< the free region
  std::vector<Region *> regions; ///< regions made by closing faces
  std::vector<Vertex *> v;
  std::vector<Edge *> e;
  std::vector<Face *> f;
};

using RedStepCheck = std::function<void(const char *step)>;

/// The face maker of the configuration under test, asked to test whether the new face closes
/// off a volume (each configuration's test library defines it, in red_build_cfg.cpp).
int red_build_m_f(int n,
                  Edge **e_list,
                  Face **f_list,
                  Orient *f_orients,
                  Orient *e_orients,
                  Face **newf,
                  Loop **newl,
                  Region **newr,
                  Shell **news);

/// A model of the level (MAKE_x_MODEL) with its free region, current.
RedFixture red_build_model(M_sub_type level);
/// Vertices at the points (x, y, z triples), edges between vertex index pairs (wire edges),
/// then faces over edge index lists in loop order.
void red_build_vertices(RedFixture &fx, const std::vector<float> &xyz, const RedStepCheck &check);
void red_build_edges(RedFixture &fx,
                     const std::vector<std::pair<int, int>> &pairs,
                     const RedStepCheck &check);
/// A face on the edges (indices into fx.e) in loop order; each edge already used by a face is
/// placed next to the first face on it. Returns 1 on success.
int red_build_face(RedFixture &fx, const std::vector<int> &edges, const RedStepCheck &check);

/// As red_build_face, but at every edge already used by faces the new face goes next to a use
/// that lies on the side of region `side`, on the face `beside` where it has one (null: any).
/// The loop runs in the given order or reversed, whichever has such a use at every edge.
int red_build_face_on(RedFixture &fx,
                      const std::vector<int> &edges,
                      Region *side,
                      Face *beside,
                      const RedStepCheck &check);

RedFixture red_build_tetrahedron(M_sub_type level, const RedStepCheck &check);
RedFixture red_build_cube(M_sub_type level, const RedStepCheck &check);
/// The unit cube cut at z = 0.5: ten outer faces (bottom, four lower and four upper sides, top;
/// regions[0] closed by the top), then the middle face f[10], which splits regions[0] into
/// regions[0] and regions[1]. Vertices 0-3 at z 0, 4-7 at z 0.5, 8-11 at z 1.
RedFixture red_build_split_cube(M_sub_type level, const RedStepCheck &check);
/// Two unit blocks sharing only the edge e[10] from (1,1,0) to (1,1,1): the cube of
/// red_build_cube (regions[0], faces 0-5) and a block over x 1..2, y 1..2 (regions[1], faces
/// 6-11, its two faces on the shared edge f[7] on y = 1 and f[8] on x = 1).
RedFixture red_build_edge_blocks(M_sub_type level, const RedStepCheck &check);

#endif
