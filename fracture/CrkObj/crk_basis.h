#ifndef CRK_BASIS_H
#define CRK_BASIS_H

// Local crack-front frames and the local displacement triple, with the rotations between the
// global frame and a local one and the null and flip repairs of the frames along a front.

#include "Geo/geo_defs.h"

/// A local frame: at a crack front e1 lies in the crack plane normal to the front, e2 is the
/// crack-surface normal and e3 the front tangent.
struct LocBasis {
  GeoPoint e1, e2, e3;
};

/// A displacement in a local frame: u along e1 (sliding normal to the front), v along e2 (the
/// opening), w along e3 (sliding along the front).
struct LocPoint {
  float u, v, w;
};

/// e1 = D normalised, e3 = T normalised, e2 = e3 x e1; e2 and e3 are negated together when e2
/// points away from the reference normal R. 1.
int Crk_LocBasis(const GeoPoint *dir, const GeoPoint *ref, const GeoPoint *tang, LocBasis *basis);
/// out_vec = (e1 . in_vec, e2 . in_vec, e3 . in_vec); the two vectors must be distinct.
void Crk_RotToLocBasis(const LocBasis *loc_basis, const GeoPoint *in_vec, GeoPoint *out_vec);
/// out_vec = in.x e1 + in.y e2 + in.z e3 + origin (a null origin counts as zero); the two
/// vectors must be distinct.
void Crk_RotToGlobalBasis(const LocBasis *loc_basis,
                          const GeoPoint *loc_origin,
                          const GeoPoint *in_vec,
                          GeoPoint *out_vec);
/// c = (a + b) / 2; c may be a or b.
void CrkUtlAverage2Vecs(const GeoPoint *a, const GeoPoint *b, GeoPoint *c);

/// Null repair of the n_pts tangents of a front: a null tangent (every component below 0.01
/// in size) becomes the mean of the nearest non-null ones on either side. pt_list is not read.
/// 0 when a tangent stays null.
int Crk_ChkNullTang(int n_pts, const GeoPoint *pt_list, GeoPoint *tang_list);
/// Null repair of the e2 normals of the n_pts frames of a front (by the outermost non-null
/// normals on either side), then the flip repair of neighbours that point apart. 0 when a
/// normal stays null; a front of fewer than three points gets no flip repair.
int Crk_ChkNullNormal(int n_pts, const GeoPoint *pt_list, LocBasis *triad);

#endif
