#ifndef GBL_MSHCOPY_H
#define GBL_MSHCOPY_H

// The copy of one face's surface mesh onto other faces: the source's edge subdivisions carried
// over to each target's edges and the target meshed the way the source's edge data allow.

#include "Gbl/gbl_meshparams.h"

/// The mapping that n_edges edges with these segment counts and ratios (in loop order) allow:
/// three edges 2 (all counts equal), 3 (two equal) or 5; four edges 1 (opposite counts and
/// opposite ratios equal) or 5; any other number of edges 5 (free meshing).
int gbl_msh_classify(int n_edges, const int *n_seg, const float *ratio);

/// Entry 0 picks the source face (a subregion face with a mesh), the further entries the target
/// faces. Each target takes the source's subdivisions on its edges (its own edges matched to the
/// source's by length, in loop order) and is meshed by the source's class (free meshing after
/// its mesh was deleted for class 5). A source without a mesh does nothing; 0 then, else the
/// number of targets meshed.
int gbl_msh_copy(gblPtCollection *pts);

#endif
