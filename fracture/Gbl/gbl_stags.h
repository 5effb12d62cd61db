#ifndef GBL_STAGS_H
#define GBL_STAGS_H

// The node list of the STAGS points file.

#include "Ait/ait.h"

#include <cstdio>

/// Writes the node count of the analysis tables (built in read mode when they are not current)
/// and one record per mesh vertex in the kernel's order (node number, crack flag, coordinates;
/// for a crack vertex also the shell normal, the side and the crack tangent) from the third
/// line of the points file on.
void gbl_write_nodes3(FILE *fp);

/// The side of the crack the node's first element lies on: its centroid (of at most eight
/// nodes) against the plane through the node spanned by the normal and the tangent; 1 above or
/// on the plane, 2 below.
int NodeOnLeftSide(aitNode node, const Ait3DVect *normal, const Ait3DVect *tangent);

#endif
