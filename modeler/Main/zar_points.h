#ifndef ZR_MAIN_ZAR_POINTS_H
#define ZR_MAIN_ZAR_POINTS_H

// The chain of scattered points that the curve commands draw through, and exact equality of
// two points.
#include "Geo/geo_pick.h"

/// Orders the points into a chain: from the lower index of the farthest pair, each step to the
/// nearest unused point (the lowest index among equals), points that coincide exactly with the
/// chain's end dropped. The chain's length; *chain is a new array (utl_free) in chain order.
int SortCoords(int count, const GeoCoord *coords, GeoCoord **chain);
/// 1 when x, y and z are exactly equal.
int EqualPointCoords(GeoCoord a, GeoCoord b);

#endif
