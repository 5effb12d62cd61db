#ifndef RED_EDGEFUNC_H
#define RED_EDGEFUNC_H

// Geometry operations of edges: the bodies of the two edge operation tables (straight edges and
// cubic B-spline edges) and the parametric tests of an edge use on its face that the kernel's
// point-in-face and near-boundary tests use. The edge ratio of a point runs from 0 at the
// edge's first vertex to 1 at its second (for a B-spline edge: the normalised curve parameter).
// Point lists made here are taken from the program allocator and belong to the caller.

#include "Geo/geo_defs.h"
#include "Red/red_pnts.h"
#include "Sas/sas_config.h"

// Calling forms of the nine edge slots, in table order.
typedef int (*Red_e_hit_func)(Edge_attrib *e_att,
                              const GeoLine *viewline,
                              const float *toler,
                              float *viewline_val,
                              GeoPoint *clst_pt,
                              float *ratio);
typedef int (*Red_e_proxmty_func)(
    float *tol, Edge_attrib *e_att, GeoPoint *pt, float *prox_ratio, GeoPoint *tang_dir);
typedef int (*Red_e_split_func)(Edge_attrib *e_att,
                                float ratio_u,
                                Intrp_pts *org_pts,
                                Intrp_pts *new_pts);
typedef int (*Red_e_squeeze_func)(Edge_attrib *e_rem_att, Edge_attrib *e_del_att, Intrp_pts *pts);
typedef int (*Red_e_intsctplan_func)(Edge_attrib *e_att,
                                     const GeoPlane *plane,
                                     GeoPoint *pt,
                                     float *intsct_ratio);
typedef int (*Red_e_minsubdv_func)(Edge_attrib *e_att, int *n_seg);
typedef int (*Red_e_subdvd_func)(
    Edge_attrib *e_att, int n_seg, int tquad, float ratio, GeoPoint *coords);
typedef float (*Red_e_len_func)(Edge_attrib *e_att);
typedef int (*Red_e_reverse_func)(Egeomdesc_attr *edesc);

/// Pick test against a view line; toler[0] and toler[1] are the allowed distances at view-line
/// parameters 0 and 1. 1 with the picked point, its edge ratio (within red_pick_window
/// beyond either end, not clamped) and the view-line parameter of the closest approach; 0 (outputs
/// untouched) else.
int red_hittestline(Edge_attrib *e_att,
                    const GeoLine *viewline,
                    const float *toler,
                    float *viewline_val,
                    GeoPoint *clst_pt,
                    float *ratio);
int red_hittestsple(Edge_attrib *e_att,
                    const GeoLine *viewline,
                    const float *toler,
                    float *viewline_val,
                    GeoPoint *clst_pt,
                    float *ratio);

/// 1 when pt lies within *tol of the edge (ratio 0..1): pt moves onto the edge, with its edge
/// ratio and the unit tangent; 0 otherwise (always for a straight edge of zero length).
int
red_i_lineprox(float *tol, Edge_attrib *e_att, GeoPoint *pt, float *prox_ratio, GeoPoint *tang_dir);
int
red_i_spleprox(float *tol, Edge_attrib *e_att, GeoPoint *pt, float *prox_ratio, GeoPoint *tang_dir);

/// Point lists of the two pieces of the edge cut at ratio_u: new_pts from the first vertex to
/// the cut, org_pts from the cut to the second vertex. Always 1.
int red_splitline(Edge_attrib *e_att, float ratio_u, Intrp_pts *org_pts, Intrp_pts *new_pts);
int red_splitsple(Edge_attrib *e_att, float ratio_u, Intrp_pts *org_pts, Intrp_pts *new_pts);

/// Point list of the one edge replacing the removed edge followed by the remaining one. The
/// straight form answers 0 (pts untouched) unless the removed edge ends where the remaining
/// edge starts; the spline form never refuses.
int red_squeezeline(Edge_attrib *e_rem_att, Edge_attrib *e_del_att, Intrp_pts *pts);
int red_squeezesple(Edge_attrib *e_rem_att, Edge_attrib *e_del_att, Intrp_pts *pts);

/// 1 with the crossing point and its edge ratio when the edge crosses the plane a + u·b + v·c.
int
red_intsctplanline(Edge_attrib *e_att, const GeoPlane *plane, GeoPoint *pt, float *intsct_ratio);
int
red_intsctplansple(Edge_attrib *e_att, const GeoPlane *plane, GeoPoint *pt, float *intsct_ratio);

/// Smallest segment count for the subdivision level; 1 when the edge counts as straight.
int red_lineminsubdv(Edge_attrib *e_att, int *n_seg);
int red_spleminsubdv(Edge_attrib *e_att, int *n_seg);

/// Interior points of n_seg segments graded so that first/last segment = ratio; with tquad the
/// mid-side points too (coords holds 2·n_seg − 1 points, else n_seg − 1). 0 before reading
/// anything for n_seg < 1 with tquad or n_seg <= 1 without.
int red_subdvdline(Edge_attrib *e_att, int n_seg, int tquad, float ratio, GeoPoint *coords);
int red_subdvdsple(Edge_attrib *e_att, int n_seg, int tquad, float ratio, GeoPoint *coords);

/// Length of the edge (a spline: over its sampled polyline).
float red_linelen(Edge_attrib *e_att);
float red_splelen(Edge_attrib *e_att);

/// Reverses the direction of the edge geometry in place; 1.
int red_reverseline(Egeomdesc_attr *edesc);
int red_reversesple(Egeomdesc_attr *edesc);

/// 1 when the map point lies within mu_tol, mv_tol of the (u, v) segment of the edge use (its
/// own vertex use to its mate's); its u, v then move onto the segment. 0, point unchanged.
int red_eu_proxmty(Edgeuse *eu, Map_pnt *coords);
/// 1 when the ray from the map point's (u, v) towards decreasing u crosses the edge use's (u, v)
/// segment (v range half-open, level segments never); the parity over a loop is inside/outside.
int red_eu_intrct(Edgeuse *eu, Map_pnt *coords);

/// Order of an edge geometry: 1 straight, the net size for a B-spline; 0 (order untouched) for
/// any other type.
int red_edgefunc_get_order(Egeomdesc_attr *edesc, Geo_type e_type, int *order);

#endif
