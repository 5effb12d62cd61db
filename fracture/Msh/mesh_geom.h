#ifndef MESH_GEOM_H
#define MESH_GEOM_H

// Boundary-contraction triangulation of a planar region: the front starts as the region
// boundary; its first edge gets the vertex to its left that sees it under the largest angle,
// the element goes into a mesh adjacency store, and the front moves inwards until it is empty.
// Optionally quadrilaterals are formed from the best adjacent triangle. One region at a time.

#include "Geo/geo_defs.h"
#include "Msh/msh_defs.h"

/// Records the vertex table of mshVtTBEntry and the region boundary (list of mshEdge, region on
/// the left), both owned by the caller; vtTB_entries boundary vertices come first in the table.
void mgmInit(tblHandle vert_table,
             lstHandle bdry,
             int vtTB_entries,
             float quad_cut,
             float poly_cut,
             mshBoolean mapfunc_flag,
             mshIntFunc func,
             mshBoolean disp_alg);
/// Records the interior point count; in the three-dimensional angle mode maps every vertex.
mshBoolean mgmInitAfterIntPts(int number_int_pts);
/// Records the interior point count and takes the 3D points of the vertices from xyz_coords.
mshBoolean mgmInitWithIntPts(int number_int_pts, const mshPt3d *xyz_coords, int num_xyz);
/// Meshes the region into the store (cleared first); a second, robust run when the first
/// fails. mshFalse with a message, and an empty store, when both fail.
mshBoolean mgmTriangulation(mdbMesh mesh, mshBoolean make_quads);
/// Points the triangulator at another vertex table with the same keys.
void mgmResetVtTB(tblHandle vert_table);
/// Frees the front, the interior-key list and the 3D points; safe to call twice.
void mgmFree(void);
/// 1 + the largest |corner angle - pi/2| / (pi/2) of the loop; 2.0 above ten vertices.
float mgmPolygonShapeMeasure(const tblKey *vts, int num_vts);
/// mshTrue when the measure is at most the polygon cutoff.
mshBoolean mgmPolygonAcceptable(float shape_meas);
/// mshTrue when the point is inside the region boundary; *dist_to_bdry the distance to it.
mshBoolean mgmInRegion(const g2dPt *pt, float *dist_to_bdry);
/// The same test as mgmInRegion with its distance compared: mshTrue when the point is inside
/// and no boundary edge is nearer than min_dist. Looks at the edges near the point only (the
/// boundary is indexed at the first call after mgmInit).
mshBoolean mgmInRegionClear(const g2dPt *pt, float min_dist);
/// Sum of the squared distances from the point to the edge's two ends.
void mgmLegLength2(const mshPt *pt, const mshEdge *edge, float *len_squared);
/// 1 when the two segments cross with both parameters strictly inside, else 0.
int mgmCrossAlternate(const g2dSeg *seg0, const g2dSeg *seg1);
/// mshTrue for the key of an interior point.
mshBoolean mgmIsInternalVt(int vt_key);
/// Writes the triangulator's two-line failure report by the echo rule; returns mshFalse.
mshBoolean mgmError(const char *routine, const char *text);

#endif
