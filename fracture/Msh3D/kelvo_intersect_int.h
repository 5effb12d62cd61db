#ifndef KELVO_INTERSECT_INT_H
#define KELVO_INTERSECT_INT_H

// What the predicate tests reach of kelvo_intersect.cpp beyond its public functions: the plain
// exact stage of GeoOrientSign, which its faster stages must agree with sign for sign. Never
// included from another module.

namespace msh3d {

/// The sign GeoOrientSign gives for p[0..3], from the exact sum of the 24 products of three
/// coordinates of the 4 × 4 determinant | p_i 1 | alone, with no filter; exact wherever those
/// products neither overflow nor underflow.
int orient_exact(const double *const p[4]);

} // namespace msh3d

#endif
