#ifndef RED_ADDGEO_H
#define RED_ADDGEO_H

// The add operators of the modeler's single-level kernel: the model with its outer region,
// vertices on faces and in regions, edges between two map points of a face, exterior and
// interior faces with their geometry from a corner list and net, wire edges through points,
// and the face geometry split by an edge, rebuilt from the boundary or set from given data.
// None raises an error report of its own; refusals are 0 (two say so on standard output).

#include "Red/red_defs.h"
#include "Red/red_pnts.h"
#include "Sas/sas_config.h"

/// Makes the model (which becomes current) and its outer region, with their records.
void red_a_mr(void);
/// A vertex at the map point on the face `where` (kind FACE: projected onto the face, with its
/// parameters) or in the region `where` (kind REGION). Other kinds print "Can only add vertices
/// to faces or regions." and answer 0. level is not read.
int red_a_gv(Desc_type kind, Hchy_level level, Map_pnt *point, Vertex **v, char *where);
/// An edge between the two map points coords[0], coords[1] of one face, splitting a boundary
/// edge first where a point lies on one; 0 for points on different faces or coincident in the
/// parameter plane.
int red_a_ge(Map_pnt *coords, Edge **newe);
/// red_a_ge for every line whose found flag is 0, into e_list; 0 at the first failure.
int red_a_mge(int n_edges, MapLine *lines, int *found_edges, Edge **e_list);
/// An exterior face of kind type (PLAN_FACE, BSPL_FACE, BZIE_FACE) through the corners vts
/// with the net pts, reusing the vertices within tol and the edges between them; last not 0
/// lets the face close off a new region (its box and the old region's are stored). *f gets the
/// face, edges[0 .. n - 1] its boundary edges (edge i from corner i to corner i + 1).
int red_a_gextf(
    float tol, Geo_type type, Tplgy_pts *vts, Intrp_pts *pts, Face **f, Edge **edges, int last);
/// An interior face in region r (null: the region of its construction point), beside existing
/// faces by the sector its normal falls in; as red_a_gextf otherwise.
int red_a_gintf(
    float tol, Geo_type type, Tplgy_pts *vts, Intrp_pts *pts, Region *r, Face **f, Edge **edges);
/// A wire edge in r through the n_pts map points (two: a line, more: a B-spline re-parameterised
/// by arc length); found[0], found[1] say whether *v0 (first point) and *v1 (last) exist. Fewer
/// than two points print "Insufficient points defined to create edge." and answer 0.
int red_a_nm_ge(Hchy_level level,
                Region *r,
                int *found,
                int n_pts,
                Map_pnt *pts,
                Vertex **v0,
                Vertex **v1,
                Edge **newe);

/// Splits the common face of two vertices by a new edge of geometry e_type, edge_pts, then
/// rebuilds both faces' geometry from their boundaries; 0 without a common face, when the edge
/// cannot be made or does not part the face.
int red_spt_gfdesc(
    Vertex *v0, Vertex *v1, Geo_type e_type, Intrp_pts *edge_pts, int maxsegs, int minsegs);
/// The geometry of a homogeneous one-loop face rebuilt from its boundary edges (corners in loop
/// order, or null for every vertex a corner).
int red_reset_gfdesc(Face *f, Vertex **corners, int minsegs, int maxsegs);
/// The geometry of a homogeneous one-loop face set from the corner list and net, the (u, v) of
/// its vertex uses from v_first on.
int red_set_gfdesc(Face *f, Vertex *v_first, Geo_type type, Tplgy_pts *vts, Intrp_pts *pts);

#endif
