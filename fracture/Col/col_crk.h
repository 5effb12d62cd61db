#ifndef COL_CRK_H
#define COL_CRK_H

// The collectors of cracks: a crack front (with or without its tip) picked for the crack
// commands, the mouth chain and front of a new part-through, penny or surface-loop crack, and
// the edges (with the faces of one side) of a shell crack.

#include "Col/col_crkedge.h"
#include "Col/col_pick.h"
#include "Gbl/gbl_collect.h"

/// A crack front by one pick on a front edge (no pick when the model has exactly one front);
/// a front and its tip by a pick on a front edge and one on its end vertex. Both hand over a
/// CrkObjEdgeDsc.
extern ColObj HitCrkEdge, HitCrkEdgeVt;
/// A new surface crack: its mouth chain and front, handed over as a CrkNclDsc.
extern ColObj NclPartThruCrk, NclPnySurfCrk, NclSurfLoopCrk;
/// The edges of a shell crack and, where an edge has three or more faces, the faces of one
/// side, handed over as a ShellCrkDsc.
extern ColObj NclShellCrk;

/// The point of the normal line (from norm_line[0] to norm_line[1]) nearest to the pick line,
/// when the two pass within the pick tolerance there and the point lies on the normal line: 1,
/// else 0.
int IntscPickNormal(const TdgVertex norm_line[2], const TdgPickVector *pick, GeoPoint *point);

#endif
