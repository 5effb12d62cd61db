#ifndef RED_HEDIT_H
#define RED_HEDIT_H

// Operations of the hierarchical model editor that the kernel's five-level reversal calls: the
// undoing of refinement below the geometry level and the subdivision of a subregion edge. Their
// bodies belong to the editor; the kernel only calls them.

#include "Red/red_defs.h"

/// Merges the chain of split GEO edges through *edge back into one edge on all levels, the
/// edge at the end reached by walking forward from *edge, and stores that survivor in *edge;
/// the status of its final subdivision, or 1 when there was nothing to merge.
int red_sqz_ge(Edge **edge);
/// Removes every refinement below a GEO edge; 1 on success.
int red_sqz_hge(Edge *edge);
/// Removes the SDM and lower refinement drawn on a GEO face, leaving one SDM face under it; 1,
/// or 0 when it cannot.
int red_d_sdmarea(Face *face);
/// Removes the SDM refinement of the GEO region next to the GEO face; 1, or 0 on failure.
int red_d_locsdmregion(Face *face, Region *region);
/// Subdivides an SRG edge into n_seg segments graded by *ratio and records the subdivision;
/// 1, or 0 (MIN_SDVE_SUBDIVSON) when the edge cannot be cut into that many.
int red_sdv_ve(Edge *edge, int n_seg, float *ratio, int minsubdv);

#endif
