#ifndef RED_CHK_H
#define RED_CHK_H

// Model consistency checks: whether a level model is closed, homogeneous and free of
// non-manifold features, which element a mesh face makes, whether a picked edge list forms one
// chain or a closed loop, which of its vertices are a patch's corners and whether the patch type
// fits. None changes the topology except red_chk_faceorient, which re-orients face uses. Checks
// given a level make it current and leave it so.

#include "Geo/geo_defs.h"
#include "Red/red_collect.h"
#include "Red/red_defs.h"
#include "Utl/utl_mesh_type.h"

// ---- Whole-model checks ----

/// 1 when the GEO model has a bounded region and its regions are homogeneous; without regions
/// the information EMPTY_MODEL and 0.
int red_chk_closemodel(void);
/// 0 at a slit (a manifold edge with one face on both sides) or, except at SRG_MODEL, at a
/// vertex-loop vertex; 1 otherwise and for an absent model or one without edges.
int red_chk_homogfaces(M_sub_type m_type);
/// 0 at a face with one region on both sides, a wire edge or a lone vertex; 1 otherwise and
/// for an absent model or one without faces.
int red_chk_homogregions(M_sub_type m_type);
/// 0 when a GEO face has one region on both sides; EMPTY_MODEL and 0 without model, regions
/// or faces.
int red_chk_closeregion(void);
/// 0 at any feature the two homogeneity checks find (vertex loops at every level) and for an
/// absent model or one without faces; else 1.
int red_chk_nonmanifold(M_sub_type m_type);
/// 1 when some GEO face has bounded regions on both sides (0 for an empty model).
int red_chk_geointfc(void);
/// 1 when some SDM face was made inside a GEO region (0 for an empty model).
int red_chk_sdmintfc(void);
/// The number of bounded regions of the current model that are not crack regions, and the
/// last of them (*only_reg untouched when there is none). Returns 1.
int red_chk_num_regions(int *n_reg, Region **only_reg);
/// 1 when a shell of the region starts with an OUTSIDE use of a main- or other-side crack face.
int red_chk_reg_is_crk(Region *r);
/// The crack-front template flag of a GEO region.
int red_chk_reg_is_crkfrt(Region *r);
/// The boundary-element type of a mesh face: T3, Q4, or QT5 (five corners, only for a
/// shell-topology model); NO_ELEMENT for anything else.
void red_chk_bemface(Face *f, Mesh_f_type *elem_type);
/// The MSH region beside exf that a new mesh face belongs to: the one without element type,
/// or, when both have none, the one inside r_sdv. 0 with *r null when there is no single one.
int red_chk_newfr(Face *exf, Region *r_sdv, Region **r);
/// After a region was made from the free region with `face`: warns the user through the
/// message hook and makes the free region's face uses, and those of face's lower-level
/// children, OUTSIDE (mates INSIDE). Nothing when neither region is the free region.
void red_chk_faceorient(Region *reg1, Region *reg2, Face *face);

// ---- Picked edge chains, corners and patches ----

/// 1 for one open chain (its two ends in *v_begin, *v_end), -1 for one closed loop
/// (*v_begin = *v_end), with e_list reordered along the chain; 0, list unchanged, otherwise
/// (CROSS_CRKE_CHAIN at a vertex of three list edges, DISCONT_CRKE_CHAIN for a broken chain
/// without crack edges).
int red_chk_continchain(int n, Edge **e_list, Vertex **v_begin, Vertex **v_end);
/// 1 when the edges (or their crack mates) close one loop; edge_data is then rewritten in loop
/// order, in the given direction.
int red_chk_face_edges(int n, EdgeData *edge_data, Vertex **v_begin, Vertex **v_end);
/// 1 when every edge touches one region: *region when given, else the one found (stored).
int red_chk_reg_edges(int n, EdgeData *edge_data, Region **region);
/// The corners of a patch whose edges are listed in chain order from v_begin: every chain
/// vertex for 3 or 4 edges, the given *n_corners (3 or 4) corners put in chain order, or else
/// the four sharpest chain vertices (*n_corners = 4). 0, vt_data untouched, for a list out of
/// chain order, a given corner off the chain, or too few vertices to choose four.
int red_chk_corners(
    int n, EdgeData *edge_data, VtData *vt_data, int *n_corners, Vertex *v_begin, Vertex *v_end);
/// The point of e one hundredth of its parameter range in from the end at vt. Returns 1.
int red_chk_GetClosePtCoords(Edge *e, Vertex *vt, GeoPoint *pt);
/// The index of the smallest absolute angle (the first of equals) and that value.
void GetSmallestAngle(const float *angles, int n, float *smallest, int *slot);
/// -1, 0 or 1 as *a is below, equal to or above *b.
int CompareSlots(const int *a, const int *b);
/// Whether the patch type fits the edges and corners; type -1 is chosen from the corner count
/// (3 corners: 2, 4 corners: 1). 0, type unchanged, when it does not fit.
int red_chk_patch(int n_edges, EdgeData *edge_data, int n_corners, int *face_type);

#endif
