#ifndef RED_FACEFUNC_H
#define RED_FACEFUNC_H

// Geometry operations of faces: the bodies of the three face operation tables (planes, bicubic
// B-spline patches, cubic Bezier triangles; the display slot belongs to the display layer),
// and the construction parameters of new faces with the least-squares plane of a face.
// Point lists made here are taken from the program allocator and belong to the caller.

#include "Geo/geo_defs.h"
#include "Red/red_pnts.h"
#include "Sas/sas_config.h"

// Calling forms of the face slots after the display slot, in table order.
typedef int (*Red_f_maptol_func)(Fgeomdesc_attr *fdesc, float *ratio_tol);
typedef int (*Red_f_bndbox_func)(Face_attrib *f_att, float *bnd_box);
typedef int (*Red_f_intsctline_func)(Face_attrib *f_att, const GeoLine *line);
typedef int (*Red_f_eval_func)(Fgeomdesc_attr *fdesc,
                               Map_pnt *coords,
                               int norm_flag,
                               GeoPoint *normal);
typedef int (*Red_f_proxmty_func)(Fgeomdesc_attr *fdesc, Map_pnt *coords);
typedef int (*Red_f_hit_func)(Fgeomdesc_attr *fdesc,
                              const GeoLine *line,
                              float *par_line,
                              Map_pnt *coords);
typedef int (*Red_f_edgedesc_func)(Fgeomdesc_attr *fdesc,
                                   Map_pnt *coords,
                                   Geo_type *type,
                                   Intrp_pts *pts);
typedef int (*Red_f_facenorm_func)(Face_attrib *f_att, GeoPoint *normal);
typedef int (*Red_f_intsctplan_func)(Face_attrib *f_att, const GeoPlane *plane, Intrp_pts *pts);
typedef int (*Red_f_split_func)(Face_attrib *f_att,
                                Edge *e,
                                Tplgy_pts *vts0,
                                Intrp_pts *pts0,
                                Tplgy_pts *vts1,
                                Intrp_pts *pts1);
typedef int (*Red_f_squeeze_func)(Face_attrib *f0_att,
                                  Face_attrib *f1_att,
                                  Edge *e,
                                  Vertex **v_first,
                                  Tplgy_pts *vts,
                                  Intrp_pts *pts);
typedef int (*Red_f_reverse_func)(Fgeomdesc_attr *fdesc);

/// Parametric units per model unit in u and v near the parameter origin (a plane: 1 and 1).
/// 1; 0 when a patch cannot be evaluated there (ratio_tol then 1 and 1).
int red_planmaptol(Fgeomdesc_attr *fdesc, float *ratio_tol);
int red_bsplmaptol(Fgeomdesc_attr *fdesc, float *ratio_tol);
int red_bziemaptol(Fgeomdesc_attr *fdesc, float *ratio_tol);

/// Model box of the face: x min, x max, y min, y max, z min, z max. 1; 0 when nothing could be
/// sampled (box untouched).
int red_planbox(Face_attrib *f_att, float *bnd_box);
int red_bsplbox(Face_attrib *f_att, float *bnd_box);
int red_bziebox(Face_attrib *f_att, float *bnd_box);

/// 1 when the line meets the face at a line parameter <= 0, inside its parameter box and its
/// loops; else 0.
int red_intsctlineplan(Face_attrib *f_att, const GeoLine *line);
int red_intsctlinebspl(Face_attrib *f_att, const GeoLine *line);
int red_intsctlinebzie(Face_attrib *f_att, const GeoLine *line);

/// x, y, z of coords from its u, v; with norm_flag 1 also the unit normal. 0 when the patch
/// cannot be evaluated.
int red_evalplan(Fgeomdesc_attr *fdesc, Map_pnt *coords, int norm_flag, GeoPoint *normal);
int red_evalbspl(Fgeomdesc_attr *fdesc, Map_pnt *coords, int norm_flag, GeoPoint *normal);
int red_evalbzie(Fgeomdesc_attr *fdesc, Map_pnt *coords, int norm_flag, GeoPoint *normal);

/// 1 when the closest surface point lies within c_tol: x, y, z move there and u, v are set.
/// The Bezier form answers 2 within 1.5·c_tol, moving the point and growing c_tol by half.
/// u, v may be written on 0.
int red_i_planprox(Fgeomdesc_attr *fdesc, Map_pnt *coords);
int red_i_bsplprox(Fgeomdesc_attr *fdesc, Map_pnt *coords);
int red_i_bzieprox(Fgeomdesc_attr *fdesc, Map_pnt *coords);

/// 1 when the line meets the surface (a plane: inside its construction polygon), with the
/// point, its u, v and the line parameter; else 0.
int red_hittestplan(Fgeomdesc_attr *fdesc, const GeoLine *line, float *par_line, Map_pnt *coords);
int red_hittestbspl(Fgeomdesc_attr *fdesc, const GeoLine *line, float *par_line, Map_pnt *coords);
int red_hittestbzie(Fgeomdesc_attr *fdesc, const GeoLine *line, float *par_line, Map_pnt *coords);

/// Geometry of a new edge on the face from coords[0] to coords[1]: its type and point list
/// (allocated here, the caller frees pts->points). 1; 0 when the patch cannot be evaluated.
int red_planedgedesc(Fgeomdesc_attr *fdesc, Map_pnt *coords, Geo_type *type, Intrp_pts *pts);
int red_bspledgedesc(Fgeomdesc_attr *fdesc, Map_pnt *coords, Geo_type *type, Intrp_pts *pts);
int red_bzieedgedesc(Fgeomdesc_attr *fdesc, Map_pnt *coords, Geo_type *type, Intrp_pts *pts);

/// One unit normal of the face; 0 when it cannot be evaluated.
int red_planfacenorm(Face_attrib *f_att, GeoPoint *normal);
int red_bsplfacenorm(Face_attrib *f_att, GeoPoint *normal);
int red_bziefacenorm(Face_attrib *f_att, GeoPoint *normal);

/// Not provided for any face kind: read nothing and answer 0.
int red_intsctplanplan(Face_attrib *f_att, const GeoPlane *plane, Intrp_pts *pts);
int red_intsctplanbspl(Face_attrib *f_att, const GeoPlane *plane, Intrp_pts *pts);
int red_intsctplanbzie(Face_attrib *f_att, const GeoPlane *plane, Intrp_pts *pts);
int red_splitplan(Face_attrib *f_att,
                  Edge *e,
                  Tplgy_pts *vts0,
                  Intrp_pts *pts0,
                  Tplgy_pts *vts1,
                  Intrp_pts *pts1);
int red_splitbspl(Face_attrib *f_att,
                  Edge *e,
                  Tplgy_pts *vts0,
                  Intrp_pts *pts0,
                  Tplgy_pts *vts1,
                  Intrp_pts *pts1);
int red_splitbzie(Face_attrib *f_att,
                  Edge *e,
                  Tplgy_pts *vts0,
                  Intrp_pts *pts0,
                  Tplgy_pts *vts1,
                  Intrp_pts *pts1);

/// Construction data of the one face replacing two faces that meet at the manifold edge e:
/// corner list, grid and first corner vertex (lists allocated here for the caller). Only two
/// four-sided B-spline faces alone on their surfaces merge; every refusal answers 0 with both
/// lists empty. The plane and Bezier forms always answer 0.
int red_squeezeplan(Face_attrib *f0_att,
                    Face_attrib *f1_att,
                    Edge *e,
                    Vertex **v_first,
                    Tplgy_pts *vts,
                    Intrp_pts *pts);
int red_squeezebspl(Face_attrib *f0_att,
                    Face_attrib *f1_att,
                    Edge *e,
                    Vertex **v_first,
                    Tplgy_pts *vts,
                    Intrp_pts *pts);
int red_squeezebzie(Face_attrib *f0_att,
                    Face_attrib *f1_att,
                    Edge *e,
                    Vertex **v_first,
                    Tplgy_pts *vts,
                    Intrp_pts *pts);

/// Reverses the surface orientation in place; 1.
int red_reverseplan(Fgeomdesc_attr *fdesc);
int red_reversebspl(Fgeomdesc_attr *fdesc);
int red_reversebzie(Fgeomdesc_attr *fdesc);

// ---- Construction parameters of new faces ----

/// Checks the corner points against the face data and gives each its coordinates and u, v in
/// coords (one per corner, caller-allocated). 1, or 0 after an information report; the entries
/// written before a refusal stay.
int red_vtxparvalplan(Tplgy_pts *vts, Intrp_pts *pts, Map_pnt *coords);
int red_vtxparvalbspl(Tplgy_pts *vts, Intrp_pts *pts, Map_pnt *coords);
int red_vtxparvalbzie(Tplgy_pts *vts, Intrp_pts *pts, Map_pnt *coords);

/// A point of the new face, for finding the region it goes into.
void red_constrpntplan(Tplgy_pts *vts, Intrp_pts *pts, GeoPoint *cnstrpt);
void red_constrpntbspl(Tplgy_pts *vts, Intrp_pts *pts, GeoPoint *cnstrpt);
void red_constrpntbzie(Tplgy_pts *vts, Intrp_pts *pts, GeoPoint *cnstrpt);

/// Unit normal of the new face; 0 (normal zeroed) when degenerate.
int red_constrnormplan(Tplgy_pts *vts, Intrp_pts *pts, GeoPoint *normal);
int red_constrnormbspl(Tplgy_pts *vts, Intrp_pts *pts, GeoPoint *normal);
int red_constrnormbzie(Tplgy_pts *vts, Intrp_pts *pts, GeoPoint *normal);

/// Unit normal of an existing face from the vertices of its edge loops; 0 after
/// NULL_FACEFNC_NORMAL when degenerate.
int red_faceconstrnorm(Face *f, GeoPoint *normal);

/// Least-squares plane of a GEO face, oriented by the face's local frame; 0 for a face without
/// surface geometry or when the fit fails. The global tolerance is always restored.
int red_lst_sqr_plane(Face *face, GeoNormPlane *plane);

/// Order of the face geometry along the direction par0 to par1; 0 (order untouched) for an
/// unknown type.
int red_facefunc_get_order(
    Fgeomdesc_attr *fdesc, Geo_type f_type, GeoSurfPar *par0, GeoSurfPar *par1, int *order);

/// The knot steps of a B-spline patch: u[1] − u[0] and v[1] − v[0].
void GetStepSizeFromKnots(const float *u, const float *v, GeoSurfPar *step);

#endif
