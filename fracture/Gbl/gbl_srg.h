#ifndef GBL_SRG_H
#define GBL_SRG_H

// Subregion-level edge services, callable without a display: a subregion edge added across a
// face, split at any point of it, merged back and removed, each carried down to the subdivision
// and mesh levels.

#include "Red/red_defs.h"
#include "Red/red_pnts.h"

/// Sets the subregion level's dangling-edge flag when its faces do not form closed outlines,
/// else clears it; 1 when they do. The current level is kept.
int gbl_srg_state_update(void);
/// A subregion edge between the two points (their face first): the new edge and face handed
/// back; 1, or 0 with the model unchanged.
int GblAddSe(Map_pnt *coords, Edge **srg_edge, Face **srg_face);
/// Splits the subregion edge at the point, however near an end (a point outside the edge is
/// refused); 1 or 0. No redraw.
int GblSptSe(EdgPnt *edge_pt);
/// Removes the subregion edge; 1 or 0.
int GblDelSe(Edge *edge);
/// Merges the split subregion edge back; 1 or 0. No redraw.
int GblUnsptSe(EdgPnt *edge_pt);

#endif
