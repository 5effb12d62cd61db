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

// ---- Crack-front curves ----
// Arcs of n intervals (8, 16, 24 or 32 by the swept angle, a quarter each) from the first end
// point exactly to the second; the point list is allocated here (utl_free). On a degenerate
// input the calls answer 0 and leave the output records untouched.

/// The angle of pt1 about pt0 in the (u, v) plane, in [0, 2 pi); 0 for equal points.
float angu(const GeoSurfPar *pt0, const GeoSurfPar *pt1);
/// The circular arc from p0 to p1 whose height over the chord middle is midpt's distance
/// from the chord, on midpt's side. 0 when the ends or midpt and the chord are within
/// 5 x toler.
int
red_gen_circrkfrnt(GeoPoint *p0, GeoPoint *p1, GeoPoint *midpt, float toler, Intrp_pts *frntpts);
/// The elliptical arc about center from p0 to p1, semi-axes |p1 - center| and |p0 - center|
/// (the plane from normal when the three points are on one line). 0 when two points are within
/// toler, or for collinear points with a null normal.
int red_gen_elpscrkfrnt(GeoPoint *p0,
                        GeoPoint *p1,
                        GeoPoint *center,
                        GeoPoint *normal,
                        float toler,
                        Intrp_pts *frntpts);
/// The n_patchs inner lines (each of max(3, N / n_patchs rounded) intervals, allocated here)
/// of a crack whose outer front has N intervals: the outer front pulled towards center, from
/// intp0's radius to intp1's, patch 0 at the intp1 end. 0 when an inner point would not lie
/// inside the outer front.
int red_gen_intbziefrntlines(int n_patchs,
                             GeoPoint *center,
                             GeoPoint *intp0,
                             GeoPoint *intp1,
                             Intrp_pts *extfrntpts,
                             Intrp_pts *intfrntpts);

#endif
