#ifndef ELC_MIXED_MESH_H
#define ELC_MIXED_MESH_H

// A seeded mixed mesh for the location tests and the benchmark: a jittered grid of cells,
// each filled with one brick, two wedges, six pyramids about the cell centre or six
// tetrahedra (linear or quadratic), quadrilaterals and triangles on the bottom face and line
// elements along one bottom edge. Nodes sit on a quarter-step lattice and are shared by lattice
// position, so neighbouring elements share their nodes. The mesh is prepared: connectivity
// holds node indices, element boxes are set, element numbers are 1 + index.

#include "Elc/elc_defs.h"
#include "Elc/mrp.h"

#include <cstdint>
#include <vector>

namespace elc_test {

/// A small seeded generator (xorshift) shared by the location tests and the benchmark.
struct Rng {
  uint32_t s;
  uint32_t next()
  {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  /// Uniform in [0, 1].
  double uniform()
  {
    return (next() % 1000001) / 1000000.0;
  }
};

enum CellFill : int { FillBrick, FillWedges, FillPyramids, FillTets, NumFills };

struct MixedMeshOptions {
  int n = 8;         ///< cells per side
  uint32_t seed = 1; ///< chooses the fill, the order and the jitter of each cell
  double jitter = 0.06;
  bool quadratic_mix = true; ///< half the cells take the quadratic kinds
  bool shells = true;        ///< surface and line elements on the bottom
  int only_fill = -1;        ///< every cell filled the same way (a CellFill), -1: seeded mix
  bool only_linear = false;
};

/// Builds the mesh (released with mrpFreeRep); the node values are the coordinates (codes 100
/// to 102) with real_resp 1.
elcHandle *mixed_mesh(const MixedMeshOptions &opt);

} // namespace elc_test

#endif
