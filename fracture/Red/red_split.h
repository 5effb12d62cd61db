#ifndef RED_SPLIT_H
#define RED_SPLIT_H

// Edges of the geometry, subdomain and subregion levels split at a point on that level and
// every level below, with the split vertex marked on its level; and the squeezes that merge a
// run of split pieces back into one edge, with the clearings that leave one edge per lower
// level under an edge. Each selects the levels it works on and does not restore the caller's.

#include "Red/red_defs.h"
#include "Red/red_hedit.h"
#include "Red/red_pnts.h"

/// Splits the GEO edge of edge_pt at its point and ratio on all five levels; *edge gets the new
/// edge (from the first vertex to the split point), *vsplit the split vertex. 0 with
/// CANNOT_SPLIT_E when the geometry refuses (nothing changed) or when a step fails.
int red_spt_ge(EdgPnt *edge_pt, Edge **edge, Vertex **vsplit);
/// The same for an SDM edge (SDM to MSH) and an SRG edge (SRG to MSH).
int red_spt_de(EdgPnt *edge_pt);
int red_spt_se(EdgPnt *edge_pt);
/// Squeezes the split vertices out of the run of pieces through the SDM or SRG edge, on its
/// level and below; 1 on success or when there is nothing to squeeze.
int red_sqz_de(Edge *e_sdm);
int red_sqz_se(Edge *e_srg);
/// Leaves one SRG (and one SDV and MSH) edge under the SDM edge; 1 on success.
int red_sqz_hde(Edge *e_sdm);

#endif
