#ifndef RED_SPLIT_GEO_H
#define RED_SPLIT_GEO_H

// The modeler's edge split at a point and the squeeze that merges a run of split pieces back
// into one edge, on the one level of its kernel.

#include "Red/red_defs.h"
#include "Red/red_pnts.h"

/// Splits the edge of p at its ratio: the edge keeps the part its geometry's split gives
/// first, *newe (from the tail of the edge's first use to the new vertex) the second; the new
/// vertex is marked as the split vertex of the two. 0 with CANNOT_SPLIT_E, nothing changed,
/// when the geometry refuses.
int red_spt_ge(EdgPnt *p, Edge **newe);
/// Merges the run of edges joined at split vertices of two edges that e belongs to into one
/// edge with the merged geometry; 1 also when there is nothing to merge.
int red_sqz_ge(Edge *e);

#endif
