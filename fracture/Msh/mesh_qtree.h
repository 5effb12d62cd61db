#ifndef MESH_QTREE_H
#define MESH_QTREE_H

// Interior points for the planar mesher from a quadtree refined near the boundary: cells at a
// boundary edge no larger than its length times a factor, no interior cell larger than the
// largest boundary cell, neighbours balanced; one point per leaf (centre) or its corners, kept
// when inside the region and far enough from its boundary. The region test is the
// triangulator's, so mgmInit must have been called with the same boundary first.

#include "Msh/msh_defs.h"

/// Records the boundary (list of mshEdge) and the vertex table; with user_auto, copies the
/// entries from key verts_intpts_offset on (the user's interior points) to keep clear of them.
void mqtInit(lstHandle bdry_edges, tblHandle verts, mshBoolean user_auto, int verts_intpts_offset);
/// Appends the accepted points to the vertex table (kind 0, no vertex) and counts them in
/// *num_int_pts_generated. 0, with nothing appended and the tree released, when a boundary edge
/// is shorter than 0.000001 or the refinement factor is not positive; else 1.
int mqtInteriorPts(const float *refinement_factor,
                   const float *bdry_factor,
                   int num_lev_diff,
                   int quad_corners,
                   mshBoolean disp_flag,
                   int *num_int_pts_generated,
                   mshBoolean disp_qtree_build);
/// The distance the points keep from the user's fixed interior points (kind MSH_PT_FIXED_BDRY)
/// in the calls that follow; 0, the default, only from their place.
void mqtSetFixedClearance(float distance);

#endif
