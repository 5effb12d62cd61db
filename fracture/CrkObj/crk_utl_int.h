#ifndef CRK_UTL_INT_H
#define CRK_UTL_INT_H

// Shared by the files of the crack utilities only: the pieces of the crack opening that its two
// roads have in common.

#include "CrkObj/crk_basis.h"
#include "Red/red_defs.h"

struct elcElemInfo;

/// Whether the face lies on the symmetry side of its crack.
bool crk_on_symmetry_side(Face *f);
/// The opening of a symmetry-plane face from its own displacement (e2 out of the solid).
void crk_symmetric_opening(const LocBasis *b, const GeoPoint &d_main, LocPoint *cd);
/// The jump d_mate - d_main in the frame b.
void
crk_pair_opening(const LocBasis *b, const GeoPoint &d_main, const GeoPoint &d_mate, LocPoint *cd);

/// The displacement at pt interpolated in element idx of the analysis model, when its closest
/// point lies within tol of pt; 1 or 0.
int crk_ait_elem_displacement(elcElemInfo *elem, int idx, GeoPoint pt, float tol, GeoPoint *d);

#endif
