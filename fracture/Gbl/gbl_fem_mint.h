#ifndef GBL_FEM_MINT_H
#define GBL_FEM_MINT_H

// Stress intensity factors along a crack front from finite-element results by the interaction
// integral: the rings of eight quadratic wedges around every front edge and eight quadratic
// bricks around them are walked on the assembled FE model, the 197-node template of every
// front node is gathered from them and handed to MIntegral. The frame is fixed by the mesh:
// z runs along the front, x into the uncracked body and y = z x x, with the main crack side
// (radial face 0) on the -y side; the values come back in front order all the same.

#include "Odcp/odc_defs.h"
#include "Red/red_defs.h"

#include <array>
#include <functional>
#include <vector>

struct SifVec;

/// The factors at every node of front crk_frt of crk_obj, from its first tip vertex to the
/// second (a closed front starts along frt_edge, the front edge at the tip vertex, and repeats
/// its start node): 1 with *n_sif values in a new array
/// (utl_free), else 0 with the cause printed and *sif untouched. nrings 1 uses the wedges
/// only; end_opt 1 takes the neighbour values at the ends of an open front, 2 extrapolates
/// them, any other value keeps them.
int gbl_fem_compute_Mintegral(OdcObject crk_obj,
                              int crk_frt,
                              Edge *frt_edge,
                              int nrings,
                              int end_opt,
                              int *n_sif,
                              SifVec **sif);

/// One front as the driver takes it from the FE model: each front edge as FE nodes (first
/// corner, second corner, mid node) with the elements around it, in any order.
struct GblMintFront {
  std::vector<std::array<int, 3>> edges;
  std::vector<std::vector<int>> rings;
  int start_node = -1; ///< FE node the chain starts at; -1: the first edge as stored
  int first_edge = -1; ///< edge the chain starts with from start_node; -1: the first found
  int closed = 0;      ///< 1 for a closed front
  /// Whether the face with these FE nodes (cyclic list) of element elem lies on the main
  /// crack surface.
  std::function<bool(int elem, const int *nodes, int n)> main_face;
};

/// The front's factors over the assembled FE model and its results mesh, the material taken
/// from the FE model's mesh of the front wedges; results and failures as for
/// gbl_fem_compute_Mintegral.
int
gbl_fem_mint_front(const GblMintFront &front, int nrings, int end_opt, int *n_sif, SifVec **sif);

#endif
