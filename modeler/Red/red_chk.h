#ifndef RED_CHK_H
#define RED_CHK_H

// Consistency checks of the modeler's single-level kernel: whether the model is closed,
// homogeneous and free of non-manifold features, region boxes, vertices, edges and faces found
// from coordinates, and whether a picked edge list forms one chain or closed loop, which of its
// vertices are a new patch's corners and whether the patch kind fits. None changes the topology.

#include "Geo/geo_defs.h"
#include "Red/red_collect.h"
#include "Red/red_defs.h"
#include "Red/red_pnts.h"

// ---- Whole-model checks ----

/// 1 when the model has a region besides the first and its regions are homogeneous;
/// EMPTY_MODEL (information) and 0 for a model without region.
int red_chk_closemodel(void);
/// 0 at an edge with one face on both sides or a vertex-loop vertex; 1 otherwise, also for a
/// model without edges or no current model.
int red_chk_homogfaces(void);
/// 0 at a face with one region on both sides, a wire edge or a lone vertex; 1 otherwise, also
/// for a model without faces or no current model.
int red_chk_homogregions(void);
/// 1 for a proper solid: homogeneous regions and faces; 0 also for a model without faces.
int red_chk_nonmanifold(void);
/// 1 when some face lies between two regions neither of which is the first; 0 otherwise.
int red_chk_geointfc(void);
/// The number of regions other than the first, and the last of them (*only_reg untouched when
/// there is none). Returns 1.
int red_chk_num_regions(int *n_reg, Region **only_reg);
/// The number of faces whose two sides lie in one region; 1 without model or faces.
int red_chk_face_regions(void);
/// The box (x min, x max, y min, y max, z min, z max) of the region's faces from their
/// descriptors' box operation over every shell, or the position of a first shell's lone vertex.
/// bnd_box is untouched when the region has neither.
void red_chk_bndbox(Region *r, float *bnd_box);
/// The centre of the geometry model's stored box and half its largest extent; zeros without a
/// current geometry model.
void red_chk_modelsize(float *center, float *half_size);
/// *type 1 for a face of one loop of 3 edge uses, 2 for 4, else 0.
void red_chk_bemface(Face *f, int *type);

// ---- Vertices, edges and faces from coordinates ----

/// For each point the first vertex (other crack sides skipped) within tol on every axis; the
/// point then takes the vertex's position. Unfound points keep verts[i] null, found_verts[i] 0.
void red_chk_verts(float tol, int num_verts, GeoPoint *coords, Vertex **verts, int *found_verts);
/// For each map point the vertex of a use on a face of the point's surface whose (u, v) lies
/// within the point's tolerances (the nearest of a loop's), other crack sides standing for
/// their mates; the point takes its position and (u, v). Unfound points stay cleared.
void red_chk_mapverts(int num_verts, Map_pnt *coords, Vertex **verts, int *found_verts);
/// The first edge joining v0 and v1 in v0's use order (*found 1) with the face of its first use
/// (null for a wire edge); *found 0, *e and *f null without one.
void red_chk_ev(Vertex *v0, Vertex *v1, Edge **e, int *found, Face **f);
/// The face whose boundary runs through vertices at the points in order; 0, *f null, when there
/// is none.
int red_chk_face_exists(float tol, int num_pts, GeoPoint *pts, Face **f);
/// The boundary edge of a face on the map point's surface whose tolerance band holds the map
/// point (moved onto it and evaluated there), *found_edge 1; EMPTY_MODEL without edges.
void red_chk_ef(Map_pnt *coords, Edge **e, int *found_edge, Face **f);
/// The face on the map point's surface that contains it, or whose boundary it lies on; 0 with
/// NO_FACE_FOUND (EMPTY_MODEL without faces).
int red_chk_face(Map_pnt *coords, Face **f);
/// The bounded region whose stored box and point-in-region test hold the point (else the
/// first region and 0); EMPTY_MODEL without regions.
int red_chk_region(float *coords, Region **r);
/// 1 when the point lies inside r by its stored box and the point-in-region test.
int red_chk_cur_region(float *coords, Region *r);
/// The unit mean of the face normals at a vertex, or along an edge at a parameter ratio (other
/// crack sides skipped); 0 for a lone vertex, a wire edge or a sum of length 0.001 or less.
int red_chk_vnormal(Vertex *v, GeoPoint *normal);
int red_chk_enormal(Edge *e, float ratio_uv, GeoPoint *normal);
/// The use of v on f (*vu); 0 when it has none there or is a lone vertex.
int red_chk_vuonface(Vertex *v, Face *f, Vertexuse **vu);
/// A main-side crack face that both vertices lie on; 0 when there is none (always here).
int red_chk_cmncrkface(Vertex *v0, Vertex *v1, Face **f);
/// Replaces *v by its crack mate when the mate, and not *v, lies on f; 1 when one of them lies
/// on f (without cracks: whether v lies on f). The map point is not read.
int red_chk_vcrkside(Vertex **v, Face *f, Map_pnt *coords);
/// The crack-side copy of a vertex, or of a face, on the side of the surface where pt lies; 0
/// for an entity on neither crack side (always so in this kernel, which makes no cracks).
int red_chk_vmshcrkside(const GeoPoint *pt, Vertex **v);
int red_chk_fmshcrkside(const GeoPoint *pt, Face **f);

// ---- Picked edge chains, corners and patches ----

/// 1 for one open chain (*v_begin, *v_end its ends), -1 for one closed loop (both at the first
/// edge's first vertex), with e_list reordered along the chain; 0, list unchanged, otherwise
/// (CROSS_EDGE_CHAIN at a vertex of three list edges, DISCONT_CRKE_CHAIN for a broken chain).
int red_chk_continchain(int n, Edge **e_list, Vertex **v_begin, Vertex **v_end);
/// 1, edge_data rewritten in loop order, when the edges close one loop; 0, list unchanged, with
/// the reason on standard output otherwise.
int red_chk_face_edges(int n, EdgeData *edge_data, Vertex **v_begin, Vertex **v_end);
/// 1 when every edge lies in *region, or, without one given, in one region found from a wire
/// edge or the model's only bounded region (stored); 0 with the reason on standard output.
int red_chk_reg_edges(int n, EdgeData *edge_data, Region **region);
/// The point of e one hundredth of its parameter range in from the end at vt; 0 without a range.
int red_chk_GetClosePtCoords(Edge *e, Vertex *vt, GeoPoint *pt);
/// The corners of a closed chain of n edges from v_begin: every chain vertex for 3 or 4 edges,
/// the given corners (3 or 4) in chain order, or else the four sharpest chain vertices.
int red_chk_corners(int n, EdgeData *edge_data, VtData *vt_data, int *n_corners, Vertex *v_begin);
/// The index of the smallest absolute angle (the first of equals) and that value.
void GetSmallestAngle(const float *angles, int n, float *smallest, int *slot);
/// -1, 0 or 1 as *a is below, equal to or above *b.
int CompareSlots(const int *a, const int *b);
/// 1 when the patch kind (0 plane, 1 B-spline patch, 2 Bezier triangle; -1 chosen here) fits
/// the edges and corners; 0 with the reason on standard output.
int red_chk_patch(int n_edges, EdgeData *edge_data, int n_corners, int *face_type);

#endif
