#ifndef RED_GENOPS_H
#define RED_GENOPS_H

// Edits of the current level model only: faces and loops from polygons of points, single
// vertices, edges between two points of a face, wire edges, face sectors and face clean-up,
// edge split, merge and deletion, and the (u, v) of the vertex uses these edits make. None
// switches the level. Each answers 1 on success and 0 on failure; refusals are information
// reports of facility "RED". Entities on the main or other side of a crack go to the crack
// forms (Red/red_crk.h).

#include "Geo/geo_defs.h"
#include "Red/red_defs.h"
#include "Red/red_pnts.h"

/// A growable list of faces: `f` holds `cap` entries, from the program allocator (or null
/// with `cap` 0). The filler grows it with utl_realloc; the owner frees `f` with utl_free.
typedef struct _red_face_list {
  Face **f;
  int cap;
} Red_face_list;

// ---- Faces and loops ----

/// External face of region r on num_verts map points (corner i to i + 1 is side i): matched
/// corners and sides are reused (flags 1 in found_verts, found_edges), the rest made. A face
/// that closes a volume gives the new region and shell in *newr, *news (else null); *constsh
/// gets the outer shell the face joined (null when no side existed).
int red_a_genextf(int num_verts,
                  Map_pnt *coords,
                  Region *r,
                  Edge **edges,
                  int *found_edges,
                  Vertex **verts,
                  int *found_verts,
                  Face **newf,
                  Region **newr,
                  Shell **constsh,
                  Shell **news);
/// As red_a_genextf with given vertices and edges (entries may be null), the construction
/// normal for the wing-face searches, and loc 0 for a face inside r (SAME), 1 for one on its
/// boundary (OUTSIDE).
int red_a_genf(int num_verts,
               Map_pnt *coords,
               Region *r,
               float *normal,
               Edge **edges,
               int *found_edges,
               Vertex **verts,
               int *found_verts,
               Face **newf,
               Region **newr,
               Shell **constsh,
               Shell **news,
               int loc,
               Edge **e_list,
               Vertex **v_list);
/// Face of a volume-mesh element in r from coordinate triples; an existing face answers 1
/// with *newf and *newr null.
int red_a_genelemf(float tol,
                   GeoPoint *cntrd,
                   int num_verts,
                   GeoPoint *coords,
                   Region *r,
                   Edge **edges,
                   int *found_edges,
                   Vertex **verts,
                   int *found_verts,
                   Face **newf,
                   Region **newr);
/// A closed loop of map points inside one face: the faces worked in before each closing
/// edge are appended to constf (grown as needed), their number in *num_constf; *newf is the
/// face the loop encloses. bdry_vts: in, known vertices per corner (or null entries); out,
/// the loop's vertices. A failure takes back everything the call made.
int red_a_genloop(int num_verts,
                  Map_pnt *coords,
                  Vertex **bdry_vts,
                  Edge **edges,
                  int *found_edges,
                  Vertex **verts,
                  int *found_verts,
                  Red_face_list *constf,
                  int *num_constf,
                  Face **newf);

// ---- Single vertices ----

/// A vertex in a new loop of f at the point, with the point's (u, v).
int red_add_vf(Map_pnt *point, Vertex **v, Face *f);
/// A vertex in a new shell of r at the point, with (0, 0).
int red_add_vr(Map_pnt *point, Vertex **v, Region *r);
/// Kills v (red_k_v).
int red_del_v(Vertex *v);

// ---- Edges in a face, wire edges, sectors, clean-up ----

/// An edge between the two points of one face (see the refusals NO_AMNFE_SELFLOOP,
/// NOT_AMNFE_SAMEFACE, EXIST_AMNFE_EDGE, TOO_AMNFE_CLOSEEDGE, all before anything is made).
/// *edge_dir SAME when made from point 0, OPPOSITE from point 1; *newf the face cut off or
/// null; *const_face the face worked in.
int red_a_manife(Map_pnt *coords,
                 Edge **newe,
                 Orient *edge_dir,
                 int *found_verts,
                 Vertex **verts,
                 Face **const_face,
                 Face **newf);
/// A wire edge in r from *v0 (at pts[0]) to *v1 (at pts[n_pts - 1]); found[i] says whether
/// the vertex exists. level is not read.
int red_a_nmanif_e(Hchy_level level,
                   Region *r,
                   int *found,
                   int n_pts,
                   GeoPoint *pts,
                   Vertex **v0,
                   Vertex **v1,
                   Edge **newe);
/// Removes the wire edge e; the kill's answer.
int red_del_nm_e(Edge *e);
/// Gives the faces between e1 and e2 around their common vertex, from f1 on side
/// surf_side, one new vertex of their own (*newv, at (0, 0, 0)).
int red_tv_manifsector(Edge *e1, Edge *e2, Face *f1, Orient surf_side, Face *f_surv, Vertex **newv);
/// Removes loop vertices and dangling edges from f and renews its parameter box.
int red_homogface(Face *f);

/// 1 with *ratio_uv the position of the point along e (0 at v_tail, or at the start of its
/// first use), measured on a use on a face with the point's geometry; 0 for a wire edge or
/// when no use lies on such a face.
int red_chk_ratiouv(Edge *e, Vertex *v_tail, Map_pnt *coords, float *ratio_uv);

// ---- Edge split, merge and deletion ----

/// Splits e at a new vertex: *newe runs from v to *newv at v_coord, ratio_uv along e from v.
int red_genesplit(Edge *e, Vertex *v, float *v_coord, float ratio_uv, Edge **newe, Vertex **newv);
int
red_nm_genesplit(Edge *e, Vertex *v, float *v_coord, float ratio_uv, Edge **newe, Vertex **newv);
/// red_genesplit as if e had no crack code; the code stays on e only.
int
red_genesplitNoCrk(Edge *e, Vertex *v, float *v_coord, float ratio_uv, Edge **newe, Vertex **newv);
/// Deletes a one-loop face; flag 0 also kills the edges and vertices left without a face.
int red_d_genf(Face *f, int flag);
/// Deletes e; f_surv survives a join; *f_deleted 1 when a face went, 0 for a new loop.
int red_d_genev(Edge *e, Face *f_surv, int *f_deleted);
/// Deletes v; *surv_face the face that survives.
int red_d_genv(Vertex *v, Face **surv_face);
/// Merges e_del into its neighbour across its end other than v_surv, which must have two
/// edges.
int red_genemerge(Edge *e_del, Vertex *v_surv);
int red_nm_genemerge(Edge *e_del, Vertex *v_surv);

// ---- (u, v) of new vertex uses ----

/// The uses at both ends of an edge just made inside a face (end 0: where its first use
/// starts); a new end (found 0) takes its point's (u, v), an existing one its neighbour's.
void
red_set_eparcoords(Edge *e, int found_vert0, Map_pnt *coords0, int found_vert1, Map_pnt *coords1);
/// The two end uses of a new wire edge: (0, 0) and (n, 0).
void red_set_nm_eparcoords(Edge *e, int n);
/// Every corner of f's loop in the order of its face use of orientation f_orient from
/// v_first: one record per corner from coords, shared by the corner's two uses.
int red_set_fparcoords(Face *f, Orient f_orient, Vertex *v_first, int n_verts, Map_pnt *coords);
/// (0, 0) for a vertex alone in a shell; 0 otherwise.
int red_set_shvt_parcoords(Vertex *v);
/// par for a vertex alone in a loop; 0 otherwise.
int red_set_lpvt_parcoords(Vertex *v, GeoSurfPar par);

#endif
