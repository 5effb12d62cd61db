#ifndef ELC_SUP_H
#define ELC_SUP_H

// Closest points of a query point on the elements of a result mesh: the point_in_element
// operations of the line, surface and solid classes.

#include "Elc/elc_defs.h"

/// Closest point of element elem_offset of elc to query and its natural coordinates; the
/// result is the location class 0 to 4 (0 outside, 1 inside, 2 near the boundary, 3 projected
/// onto the nearest face, 4 on a node). The outputs are written only for a non-zero class.
int ClosestPointOnEdge(
    elcHandle *elc, int elem_offset, GeoPoint query, GeoPoint *clst, NatCoord *natclst);
int ClosestPointOnElement(
    elcHandle *elc, int elem_offset, GeoPoint query, GeoPoint *clst, NatCoord *natclst);
int ClosestPointInElement(
    elcHandle *elc, int elem_offset, GeoPoint query, GeoPoint *clst, NatCoord *natclst);

#endif
