#ifndef CRK_BASIS_H
#define CRK_BASIS_H

#include "Geo/geo_defs.h"

/// A local frame: at a crack front e1 lies in the crack plane normal to the front, e2 is the
/// crack-surface normal and e3 the front tangent.
struct LocBasis {
  GeoPoint e1, e2, e3;
};

/// out_vec = (e1 . in_vec, e2 . in_vec, e3 . in_vec); the two vectors must be distinct.
void Crk_RotToLocBasis(const LocBasis *loc_basis, const GeoPoint *in_vec, GeoPoint *out_vec);

#endif
