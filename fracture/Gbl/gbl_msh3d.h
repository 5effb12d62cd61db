#ifndef GBL_MSH3D_H
#define GBL_MSH3D_H

// Volume meshing services of the program state, callable without a display: a subdomain region
// meshed by trilinear mapping (corners found or given), by a sweep or a crack-front sweep, by
// tetrahedra, or every region automatically; one region's or every volume mesh cleared. Every
// mesher call gets the tolerance of a millionth of the model's half size.

#include "Gbl/gbl_collect.h"
#include "Red/red_defs.h"
#include "Red/red_pnts.h"

/// A region picked with its eight corner vertices in pick order.
struct VtsReg {
  RegData reg;
  VtxPnt *vert;
};

/// A sweep: the source and target faces and the sweep-line edges, the region (may be null) and
/// the automatic flag.
struct SweptMeshDsc {
  int num_src;
  Face **src_face;
  int num_tgt;
  Face **tgt_face;
  int num_swp;
  Edge **swp_edge;
  Region *reg;
  int flag;
};

/// The tolerance the volume meshers get: the model's half size times 1e-6.
float gbl_msh3d_tolerance(void);
/// Trilinear map of the region with the corners found by the mesher / given; 1 or 0.
int gbl_msh3d_trimap(RegData *reg);
int gbl_msh3d_trimapcorn(VtsReg *reg);
/// General and crack-front sweep; 1 or 0.
int gbl_msh3d_sweep(SweptMeshDsc *dsc);
int gbl_msh3d_sweep_crkfrt(SweptMeshDsc *dsc);
/// Tetrahedra (with pyramids on quadrilateral faces) in the region.
void gbl_msh3d_arbmesh(RegData *reg);
/// Meshes every region left; 1 when none is left unmeshed.
int gbl_msh3d_automatic(void);
/// Clears the volume mesh of the subdomain region; 1 or 0.
int gbl_msh3d_delete(RegData *reg);
/// Clears every volume mesh after " Clear All Meshed Volumes ?".
void gbl_msh3d_autodelete(void);

#endif
