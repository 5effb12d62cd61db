#ifndef CRK_JINT_H
#define CRK_JINT_H

// Sample-point grids around the points of a crack front for the two-dimensional J-integral of
// the rosette routines (jint.h): the records the grid methods hand to their sender.

#include "CrkObj/crk_basis.h"
#include "Geo/geo_defs.h"

/// The grid of one front point: 27 points of the rosette (15 on a symmetry plane) in global
/// coordinates when built, in the point's frame after the J-integral was computed.
struct JPts {
  float radius; ///< radius of the outer ring
  GeoPoint pts[27];
  GeoPoint mpts[27]; ///< not used (stays zero)
  LocBasis triad;    ///< the front point's frame
  GeoPoint dsp[27];  ///< displacement at each point (frame coordinates)
};

/// Ring angles of the rosette, from the crack face behind the front (360) through the point
/// ahead (180) to the other face (0), and of the fifteen ring points of the solver evaluation.
inline constexpr float kJintRingAngles[9] = {360, 315, 270, 225, 180, 135, 90, 45, 0};
inline constexpr float kJintTulAngles[15] = {
    315, 270, 225, 180, 135, 90, 45, 337.5f, 292.5f, 247.5f, 202.5f, 157.5f, 112.5f, 67.5f, 22.5f};

/// Fills the 27-point rosette around p (outer radius R) in frame b: the point, the inner ring
/// at R/4, the outer ring at R and the eight chord midpoints of the outer ring.
void crk_jint_rosette(const GeoPoint &p, const LocBasis &b, float R, GeoPoint pts[27]);
/// The 15-point half rosette of a symmetry plane (rings at 360 to 180 degrees).
void crk_jint_half_rosette(const GeoPoint &p, const LocBasis &b, float R, GeoPoint pts[15]);
/// The point at radius r and angle theta (degrees) about p in the e1-e2 plane of b.
GeoPoint crk_jint_ring_point(const GeoPoint &p, const LocBasis &b, float r, float theta);

#endif
