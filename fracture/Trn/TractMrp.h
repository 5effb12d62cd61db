#ifndef TRACTMRP_H
#define TRACTMRP_H

// The steps of the traction result meshes (trn_load_case_mrp, Trn.h): the boundary of a volume
// mesh as a surface mesh, its copy, and the area of the boundary around each node.

#include "Elc/mrp.h"

/// A new surface mesh over the boundary faces of the volume mesh (T3 and Q4 elements numbered
/// from 0, every node kept, three zero tractions per node); null when an element names a node
/// the mesh does not hold. Freed with mrpFreeRep.
elcHandle *VolumeToSurfMrp(elcHandle *mrep);
/// A new deep copy without search hash or k-d tree; freed with mrpFreeRep.
elcHandle *CopySurfMrp(elcHandle *mrep);
/// Adds to trib_area[i] (one entry per node) the share of each 3- or 4-node element holding
/// node i: a third of a triangle's area, a quarter of a quadrilateral's.
void ComputeTribArea(elcHandle *surf_mrp, double *trib_area);
/// The area of the bilinear quadrilateral through four corners, by a 2 x 2 point rule.
double QuadArea(double coords[4][3]);
double TriArea(double coords[3][3]);

#endif
