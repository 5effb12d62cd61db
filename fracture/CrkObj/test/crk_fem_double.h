#ifndef CRK_FEM_DOUBLE_H
#define CRK_FEM_DOUBLE_H

// The finite-element result mesh of the tests: gbl_fem_get_mrp answers crk_test_mrp when a test
// has set one. The builder turns the mesh-level crack faces into a result mesh whose nodes carry
// a prescribed displacement field.

#include "Elc/mrp.h"
#include "Geo/geo_defs.h"

#include <functional>
#include <vector>

extern elcHandle *crk_test_mrp;

using CrkField = std::function<GeoPoint(GeoPoint)>;

/// Six-node triangles over the triangular mesh-level faces (mid-sides at the edge midpoints):
/// crack flag 3 with the main field, and, when other is set, coincident ones of flag 4 with the
/// other field; nodes carry ux, uy, uz and, with temperature set, a temperature (code 200).
/// Elements within hole_radius of a point of holes are left out, so that a query there finds no
/// element. Freed with mrpFreeRep.
elcHandle *crk_faces_result_mesh(const CrkField &main,
                                 const CrkField *other,
                                 const std::function<float(GeoPoint)> *temperature,
                                 const std::vector<GeoPoint> &holes = {},
                                 float hole_radius = 0.0f);
/// Replaces crk_test_mrp (the old one freed).
void crk_set_test_mrp(elcHandle *mrp);

#endif
