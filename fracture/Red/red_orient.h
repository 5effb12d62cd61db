#ifndef RED_ORIENT_H
#define RED_ORIENT_H

// Orientation flips of single descriptors in the current model, and the five-level
// orientation, geometry reversal, copy and re-subdivision of geometry-level faces and edges.

#include "Geo/geo_defs.h"
#include "Red/red_collect.h"
#include "Red/red_defs.h"
#include "Red/red_flip.h"
#include "Red/red_pnts.h"
#include "Sas/sas_config.h"

// ---- Five levels (each level made current before the work on it) ----

/// red_reverse_eu / red_reverse_fu on the GEO entity and its child on every level below; the
/// MSH level is left current (the last level reached when a child is missing).
int red_reverse_eu_on_ge(Edge *edge);
int red_reverse_fu_on_gf(Face *face);
/// Position of vt and, from its first use in a loop of the face, its surface parameters
/// (left as they were when it has none there).
void red_GetUVCoords_VonF(Vertex *vt, Face *face, Map_pnt *map_line);
/// Re-subdivides the SRG edge under a GEO edge with its minimum subdivision, capped at the
/// program's number of segments; the current level is kept. 0 when there is no SRG edge or
/// geometry, or the subdivision fails.
int red_SubdivGeoEdge(Edge *edge);
/// red_SubdivGeoEdge on every GEO edge at v; 0 at the first failure.
int red_SubdivEdgesOnTip(Vertex *v);
/// A B-spline GEO edge whose curve runs against its entry use is rebuilt on its last face.
int red_rev_edge_geom(Edge *edge);
/// new_edge and its SDM and SRG children take edge's geometry, then are reversed when asked.
int red_CopyEdgeGeometry(Edge *edge, int reverse, Edge *new_edge);
/// Recomputes the surface parameters of the vertex uses of the face's first face use on the
/// surface fdesc (tolerance *tol). A pair the surface cannot give is kept as it was, and the
/// result is then 0; else 1.
int red_reset_uvcoords(Face *face, Fgeomdesc_attr *fdesc, float *tol);
/// red_reset_uvcoords on a GEO face and its children, with 0.01 of its shortest edge as the
/// tolerance; GEO is left current. 0 when a pair could not be found or the face has no surface.
int red_reset_hier_uvcoords(Face *face);
/// Reverses a GEO face's surface and orientation on all levels, or, for a crack pair sharing
/// the surface, the surface once and the parameters of both faces. 0, nothing changed, unless
/// the surface is shared by the five levels (or ten for a crack pair).
int red_rev_geoface(Face *ft);
/// red_rev_geoface on every collected face; 0 when any of them failed.
int red_rev_face(gblFaceCollection *face_col);
/// Reverses a GEO edge's curve after its refinement is undone, and re-subdivides it; 0 when a
/// step fails.
int red_rev_edge(Edge *edge);
/// Makes the free region's face uses OUTSIDE on every level (GEO faces seen OPPOSITE are
/// reversed first); MSH is left current.
int red_sup_SetOutsideFU(void);
/// Makes the level's free-region face uses that are SAME or OPPOSITE OUTSIDE (mates INSIDE).
int red_sup_HierSetOutsideFU(M_sub_type level);
/// The mean of the positions of the face's vertices.
void red_sup_face_centroid(Face *face, GeoPoint *centroid);
/// Replaces a GEO edge's curve by one through points spaced evenly along its arc length (5,
/// 3 or fewer points per requested point, at most 100).
int red_reparm_spl(Edge *e, int npts);

#endif
