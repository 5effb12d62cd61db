#ifndef RED_GENSURF_H
#define RED_GENSURF_H

// Surfaces generated from a boundary of vertices, edges and point lists: the boundary circuit,
// the choice of surface type, B-spline patches from four boundary curves, Bezier triangles,
// the corner of an edge chain, and the parameter step sizes and knot scaling of B-spline faces.
// A boundary of n positions: v_list[i] the vertex at position i (found_vert[i] 1 when it
// exists), e_list[i] the edge from position i to i+1 mod n (found_edge[i]), edgpts_list[i] the
// points of a side without an edge. Output lists are allocated here and belong to the caller;
// on failure they are freed and left empty.

#include "Geo/geo_defs.h"
#include "Red/red_pnts.h"
#include "Sas/sas_config.h"

/// Resolves crack-side copies of the ring's vertices and finds the existing edges between
/// neighbours (e_list, found_edge, *n_found_e). 0 when a crack-side copy cannot be resolved.
int red_get_ecircuit(
    int n_verts, int *n_found_e, Vertex **v_list, Edge **e_list, int *found_vert, int *found_edge);

/// Chooses the surface of a boundary: PLAN_FACE (n corners), BZIE_FACE (3) or BSPL_FACE (4).
/// 0 for fewer than three points or a degenerate polygon.
int red_get_intrfacetype(int n_verts,
                         GeoPoint *pts,
                         Edge **e_list,
                         int *found_edge,
                         Intrp_pts *edgpts_list,
                         int *n_corners,
                         Geo_type *geo_type);

/// B-spline patch of the boundary, cut into four curves at the positions corner_id[0..3]:
/// corner list vts and grid pts. 0 with BAD_INTRFC_VERT when an edge starts at no vertex.
int red_gen_bsplintrface(int n_verts,
                         Vertex **v_list,
                         Edge **e_list,
                         int *found_vert,
                         int *found_edge,
                         int *corner_id,
                         Intrp_pts *edgpts_list,
                         int minsegs,
                         int maxsegs,
                         Tplgy_pts *vts,
                         Intrp_pts *pts);

/// Bezier triangle of the boundary (ncv 3: the corners v_corners[0..2]; else positions 0, 1,
/// 2): corner list vts and the ten control points pts. 0 on failure.
int red_gen_bzieintrface(Vertex **v_list,
                         int nv,
                         Edge **e_list,
                         int ne,
                         int *found_vert,
                         int *found_edge,
                         int ncv,
                         Vertex **v_corners,
                         Intrp_pts *edgpts_list,
                         Tplgy_pts *vts,
                         Intrp_pts *pts);

/// Walks n_e edges from v_begin (*v_end the last vertex) and finds the one turn of more than
/// 30 degrees; its orientation against normal. 0 with DISCONT_EDGE_CHAIN or MORE_THAN_ONE_CORN.
int red_get_cornedgechain(int n_e,
                          Edge **e_list,
                          GeoPoint *normal,
                          Vertex *v_begin,
                          Vertex **v_end,
                          int *found_corn,
                          Vertex **corner,
                          Orient *orient);

/// Parameter step sizes of the patch of the (n+1)·(m+1) grid pts, in proportion to its extent.
void red_gen_bsplstepsize(Tplgy_pts *vts, Intrp_pts *pts, GeoSurfPar *stepsize);

/// The step sizes as above, written out, and the pts->n + 5 u knots and pts->m + 5 v knots
/// multiplied by them in place.
void red_gen_bsplknotscaling(Tplgy_pts *vts,
                             Intrp_pts *pts,
                             float *u_knots,
                             float *v_knots,
                             float *u_stepsize,
                             float *v_stepsize);

#endif
