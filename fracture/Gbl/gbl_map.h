#ifndef GBL_MAP_H
#define GBL_MAP_H

// Picking and closest-point mapping: turns a pick line, a pick box or a point in model space
// into a point on a face, a point on an edge or a vertex of one level of the model. Nothing
// here changes the model. Entities on the other side of a crack are never returned: a pick
// on a crack yields its main-side entity. Functions that test the level refuse one outside
// GEO..MSH with WRONG_MODEL; the edge and vertex searches leave their level current, the face
// searches the level of the face check, the box searches use the current level.

#include "Geo/geo_defs.h"
#include "Red/red_defs.h"
#include "Red/red_pnts.h"

/// A pick line from its front end p0 (near the viewer) to its back end p1, with the pick
/// tolerance in model units at each end (t0 at p0, t1 at p1); the graphics library's pick
/// vector has this layout. The tolerance at line parameter t is (1 - t) t0 + t t1.
typedef struct _pick_pnt {
  GeoPoint p0, p1;
  float t0, t1;
} Pick_pnt;

/// The frustum under a screen rectangle: front corners lower-left, lower-right, upper-right,
/// upper-left, then the same corners at the back.
typedef struct _pick_box {
  GeoPoint fll, flr, fur, ful;
  GeoPoint bll, blr, bur, bul;
} Pick_box;

// ---- Pick lines ----

/// Every face of the level that the line meets within 0.02 of the nearest hit; *map_pts a new
/// array (utl_free) of *num_pts points. 1 when something was hit, even when no face of the
/// level carries the point (count 0); 0 with NO_FACE_HIT, null array and count 0 otherwise.
int gbl_hit_face(Hchy_level level, Pick_pnt *pick_pt, Map_pnt **map_pts, int *num_pts);
/// Where the line meets the face in map_pt->face, between its ends only; 0 with FACE_NOT_HIT.
int gbl_i_hit_face(Hchy_level level, Pick_pnt *pick_pt, Map_pnt *map_pt);
/// The nearest geometry-level crack surface under the line, mapped onto its face; no message.
int gbl_hit_crk_face(Pick_pnt *pick_pt, Map_pnt *map_pt);
/// The nearest edge of the level under the line; 0 with NO_EDGE_HIT.
int gbl_hit_edge(Hchy_level level, Pick_pnt *pick_pt, EdgPnt *edge_pt);
/// The nearest vertex of the level within the tolerance cube of the line; 0 with NO_VERTEX_HIT.
int gbl_hit_vertex(Hchy_level level, Pick_pnt *pick_pt, VtxPnt *vert_pt);

// ---- Pick boxes ----

/// The faces (edges) of the current level wholly inside the box: a new array (utl_free) with
/// only face (edge) filled. 1 when at least one was found, else 0 with a null array.
int gbl_bound_face(Hchy_level level, Pick_box *pick_box, Map_pnt **map_pts, int *num_pts);
int gbl_bound_edge(Hchy_level level, Pick_box *pick_box, EdgPnt **edge_pts, int *num_pts);

// ---- Points in model space (flag non-zero reports a failure) ----

/// The face of the level within *tol of pt, with the point moved onto it; NOT_CLOSE_TO_FACE.
int gbl_clstpt_face(Hchy_level level, float *tol, GeoPoint *pt, Map_pnt *map_pt, int flag);
/// pt mapped onto the given face; NOT_CLOSE_TO_FACE.
int gbl_i_clstpt_face(
    Hchy_level level, float *tol, Face *face, GeoPoint *pt, Map_pnt *map_pt, int flag);
/// The first edge of the level within *tol of pt, the point moved onto it; NOT_CLOSE_TO_EDGE.
int gbl_clstpt_edge(Hchy_level level, float *tol, GeoPoint *pt, EdgPnt *edge_pt, int flag);
/// pt mapped onto the given edge; NOT_CLOSE_TO_EDGE.
int gbl_i_clstpt_edge(
    Hchy_level level, float *tol, Edge *edge, GeoPoint *pt, EdgPnt *edge_pt, int flag);
/// The edge whose nearest point is nearest to pt, each edge within a tenth of its length;
/// NOT_CLOSE_TO_EDGE.
int gbl_clstpt_any_edge(Hchy_level level, GeoPoint *pt, EdgPnt *edge_pt);
/// The vertex of the level within *tol of pt in each axis; NOT_CLOSE_TO_VERT.
int gbl_clstpt_vertex(Hchy_level level, float *tol, GeoPoint *pt, VtxPnt *vert_pt, int flag);
/// Every geometry-level face within *tol of pt into flist; *len is its capacity on entry and
/// the count on return. 0 when more faces match than fit.
int gbl_clstpt_allgeofaces(float *tol, GeoPoint *pt, Face **flist, int *len);
/// A geometry-level face within *tol of both points; 0 with *f_out null when there is none.
int gbl_search_single_geoface(float *tol, GeoPoint *pt0, GeoPoint *pt1, Face **f_out);

// ---- Points on a face ----

/// A point standing for the face as a whole, at its first boundary vertex. Always 1.
int gbl_mappt_face(Hchy_level level, Face *face, Map_pnt *map_pt);
/// The point of vertex vt on face; 0 when vt has no use on it.
int gbl_mapvt_face(Hchy_level level, Face *face, Vertex *vt, float *c_tol, Map_pnt *map_pt);
/// The points of the line on the face's surface between map_line[0] and map_line[1]: a new
/// array (utl_free) of *num_pts points; without geometry 1 point and a null array.
void gbl_map_line(Map_pnt *map_line, int *num_pts, GeoPoint **line_pts);

#endif
