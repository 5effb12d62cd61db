#ifndef MSH_THROUGH_CRACK_FIXTURE_H
#define MSH_THROUGH_CRACK_FIXTURE_H

// A five-level block cut by a through crack: the half plane y = 0.5, 0 <= x <= 0.5 of the
// unit cell [0, 1]^3, nucleated from an interior face, so that its mouth (the cell's side
// x = 0 and the slits in its top and bottom) is torn on every level and its front is the
// straight edge x = y = 0.5 from the bottom to the top. The cell's region is bounded by both
// crack flanks; the top and the bottom are each one face around its slit.

#include "Geo/geo_defs.h"
#include "Odcp/odc_defs.h"
#include "Red/red_defs.h"

#include <vector>

struct MshThroughCrack {
  OdcObject crk = 0;
  Region *cell = nullptr;                 ///< the SDM region of the cracked unit cell
  Face *top = nullptr, *bottom = nullptr; ///< its SDM faces at z = 1 and z = 0
  Edge *front = nullptr;                  ///< the SDM front edge
};

/// Builds the unit cube, or with two_regions the box [0, 2] x [0, 1] x [0, 1] split at x = 1
/// into two regions (the right one uncracked), on the current kernel, nucleates the crack in
/// the unit cell at the origin and gives every SRG edge n segments, the edges along z nz; the
/// crack codes are carried down to the mesh vertices. 1 on success.
int msh_through_crack_build(bool two_regions, int n, int nz, MshThroughCrack *out);
/// The positions of the vertices of a face of the current level, in red_g_vflist order.
std::vector<GeoPoint> msh_face_corners(Face *f);

#endif
