#ifndef GBL_GEO_H
#define GBL_GEO_H

// Geometry-level services of the geometry page, callable without a display or a menu: the
// length of an edge, the split of a geometry edge and the state update that follows every
// geometry-level edit.

#include "Red/red_defs.h"
#include "Red/red_pnts.h"

/// *length the length of an edge of any level from its geometry; 0 (length untouched) for an
/// edge without geometry.
int gbl_geo_edge_length(Edge *edge, float *length);
/// A geometry vertex at the point: chk_flag 3 takes it on point->face unclassified, else the
/// point is classified within *tol and the vertex made in its region, on its face, by splitting
/// the edge it is near, or found where one exists (the point then moved onto it). 1 with
/// *new_vt, after the geometry state update and display refresh; 0 with a message.
int gbl_add_vertex(Map_pnt *point, float *tol, int chk_flag, Vertex **new_vt);
/// Splits the geometry edge of edge_pt at its point on all levels; a point nearer than a
/// thousandth of the edge's length to an end vertex is refused (SPLIT_PT_CLS_V, nothing
/// changed). A crack-front edge makes its crack object rebuild its front lists.
int gbl_spt_ge(EdgPnt *edge_pt);
/// Sets or clears the geometry level's dangling-edge and dangling-face flags from the
/// homogeneity checks, and clears the shell-topology flag once the model is a closed solid.
void gbl_geo_state_update(void);

/// 1, with SPLIT_PT_CLS_V raised, when the point of edge_pt (an edge of any level) lies nearer
/// than a thousandth of the edge's length to one of its end vertices; else 0.
int gbl_split_pt_near_end(EdgPnt *edge_pt);

/// The shortest straight distance between the two end vertices of an edge of the face (1e9
/// for a face without edges).
float gbl_face_shortest_span(Face *face);

/// How one level of the model makes a vertex: the level, its operation that adds a vertex on a
/// face or in a region, the split of its edges and the text shown when a point makes no vertex.
struct GblVertexLevel {
  Hchy_level level;
  int (*add)(Desc_type type, Hchy_level level, Map_pnt *point, Vertex **made, char *where);
  int (*split)(EdgPnt *edge_pt);
  const char *not_created;
};
/// The vertex of a point classified with status (6 near the vertex there, 5 near edge e, 3 on
/// face f, 1 inside region r, 0 nowhere) on the level of lv: found, made by splitting e, or added
/// to f or r; for 5 and 6 the point moves onto the vertex. 1 with *made, else 0 with a message.
/// The caller updates the state and the display.
int gbl_place_vertex(const GblVertexLevel &lv,
                     int status,
                     Map_pnt *point,
                     float *tol,
                     Edge *e,
                     Face *f,
                     Region *r,
                     Vertex **made);

#endif
