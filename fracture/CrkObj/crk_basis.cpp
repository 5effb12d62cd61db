#include "CrkObj/crk_basis.h"

namespace {

float
dot(const GeoPoint &a, const GeoPoint &b)
{
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

} // namespace

void
Crk_RotToLocBasis(const LocBasis *loc_basis, const GeoPoint *in_vec, GeoPoint *out_vec)
{
  out_vec->x = dot(loc_basis->e1, *in_vec);
  out_vec->y = dot(loc_basis->e2, *in_vec);
  out_vec->z = dot(loc_basis->e3, *in_vec);
}
