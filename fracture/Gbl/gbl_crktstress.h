#ifndef GBL_CRKTSTRESS_H
#define GBL_CRKTSTRESS_H

// The T-stress of a shell crack tip from the analysis results: by the displacements of two
// node pairs beside the crack, or by a contour integral over a ring of quadrilateral elements.
// The shell crack computes and prints it; each command answers 1 on success, 0 otherwise.

#include "Ait/ait.h"
#include "CrkObj/crk_shell.h"
#include "Red/red_collect.h"
#include "Red/red_pnts.h"

/// tip: the picked tip mesh vertex; two: the two picked mesh vertices beside the crack.
int gbl_crk_t_disp(VtxPnt *tip, VtxPnt *two);
int gbl_crk_t_disp_gn(VtxPnt *tip, VtxPnt *two);
/// faces: the ring of mesh faces around the tip, in contour order.
int gbl_crk_t_contour(VtxPnt *tip, gblFaceCollection *faces);
int gbl_crk_t_contour_gn(VtxPnt *tip, gblFaceCollection *faces);

/// Fills the contour data of the collected faces around the geometry tip vertex: each
/// element's four nodes in contour order with coordinates, displacements and weights; 0 when
/// the ring is not a chain of adjacent quadrilaterals starting at a crack edge.
int gbl_assign_contour(Vertex *v_tip, ContourData contour_data);
/// The element's four nodes in element order from nd[0] on; 0 (nd unchanged) otherwise.
int gbl_contour_nd_order(aitElem elem, int *nd);
/// How the next element meets the current one (nodes nd in contour order): 2 across the edge
/// nd[3]-nd[2], 3 across nd[0]-nd[3], 0 when it does not.
int gbl_contour_edge_idx(aitElem elem, int *nd);

#endif
