#ifndef RED_REFINED_FIXTURE_H
#define RED_REFINED_FIXTURE_H

// Test support for edits below the geometry level: points on a face, a mapped mesh of
// quadrilaterals written element by element into a subdivision face (corners on a (u, v) grid of
// a plane face), and the refined block: the unit cube with subdomain and subregion edges drawn
// in its bottom face, every subregion edge subdivided, and meshes written into two faces.

#include "Red/red_defs.h"
#include "Red/red_pnts.h"

#include <string>
#include <vector>

/// A point on the GEO face at (x, y, z) (f_type GEO), with model tolerance tol and the face's
/// (u, v) and parametric tolerances.
Map_pnt red_face_point(Face *geo_face, float x, float y, float z, float tol);
/// Writes n x n quadrilaterals with red_a_mf into sdv_face, on the bilinear grid of the corners
/// c00, c10, c11, c01 (x, y, z each, clockwise seen from outside) of the plane GEO face geo_face;
/// 1 when every one was written.
int red_write_quads(Face *sdv_face, Face *geo_face, const float corners[4][3], int n);

/// The refined block. bottom and top are GEO faces (z = 0, z = 1); quarter the SDV face
/// [0, 0.5] x [0.5, 1] of the bottom meshed 2 x 2, top_sdv the SDV face of the top meshed 4 x 4.
struct RedRefined {
  std::vector<Face *> faces;
  Face *bottom = nullptr, *top = nullptr;
  Face *quarter = nullptr, *top_sdv = nullptr;
};
/// Builds the refined block, calling check after every step; 1 when every step succeeded.
int red_refined_build(RedRefined *out, void (*check)(const char *));
/// The SDV face of level lv under the GEO face at its (u, v) point (x, y, z), or null.
Face *red_level_face_at(int lv, Face *geo_face, float x, float y, float z);
/// Counts per level (faces, edges, vertices), vertex coordinates, level links and codes, free of
/// descriptor ids: equal for two models of the same shape, whatever was made and deleted between.
std::string red_hier_shape(void);

#endif
