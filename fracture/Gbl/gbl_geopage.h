#ifndef GBL_GEOPAGE_H
#define GBL_GEOPAGE_H

// The geometry page and its geometric information page: their hooks, and the commands that add,
// split, join and delete geometry-level vertices, edges and faces, delete a crack by one of its
// front edges and answer queries of coordinates, distances and angles. Every edit is carried
// down to the lower levels by the hierarchical editor; the commands keep the dangling flags,
// the groups and the display in step.

#include "Col/col_pick.h"
#include "Gbl/gbl_collect.h"
#include "Gbl/gbl_meshparams.h"
#include "Red/red_collect.h"
#include "Red/red_pnts.h"

/// The active page code of the geometry page.
constexpr int kGblGeoPage = 2;

// ---- Page hooks (shared by the geometry and the geometric information page) ----

/// With a model: the geometry level shown and made the page's level and surface type.
void gbl_bldup_geopage(void);
/// Homogeneity report of the geometry and subdomain levels (flags set or cleared, the report
/// raised); 1, or 0 when a report was raised.
int gbl_trdwn_geopage(void);
/// 1 with a model that is not being opened.
int gbl_avail_geopage(void);
/// Before every command of the pages: the geometry level shown and the page's levels current.
void gbl_bldup_geocmd(void);

// ---- Vertices ----

/// A vertex on the point's face, within the face's tolerance.
int gbl_add_gvf(Map_pnt *point);
/// A vertex at every entry but the first (which chose the face).
int gbl_add_ngvf(gblPtCollection *pts);
/// A vertex at each point in space: in a region, on a face, splitting an edge, or the one there.
int gbl_add_gvr(gblTdPtCollection *pts);
/// Splits the picked edge at the point.
int gbl_add_gve(EdgPnt *edge_pt);
/// Splits at the edge point's ratio (refused below 0.03 and above 0.97) and hands back the new
/// edge and vertex.
int GblSptGe(EdgPnt *edge_pt, Edge **edge, Vertex **vt);
/// Joins the edge of edge_pt again where a split vertex cut it.
int gbl_unspt_ge(EdgPnt *edge_pt);
/// Removes the vertex between its two edges (a split vertex by joining its edge again).
int gbl_del_gve(VtxPnt *vt_pnt);
/// Deletes the vertices in order until one is refused; each deleted one leaves every group.
int gbl_del_gv(gblVtCollection *vts);
/// Splits the edge at the points of a points file asked for in the file box.
int gbl_add_ngve(EdgPnt *edge_pt);

// ---- Edges ----

/// The edge across the common face of the line's two points.
int gbl_add_ge(Map_pnt *coords);
/// The same, handing back the new edge and the face it split off.
int GblAddGe(Map_pnt *coords, Edge **geo_edge, Face **geo_face);
/// A straight or curved edge through the points, in one region (see GblCreateNewEdge).
int gbl_create_ge(CreateEdgeDsc *edgeDSC);
int gbl_create_bsplge(CreateEdgeDsc *edgeDSC);
/// Edges along the polyline of the points through the regions it crosses, ends outside the
/// solid dropped.
int gbl_create_gefr(CreateEdgeDsc *edgeDSC);
/// Deletes edges between two faces of one surface; each deleted one leaves every group.
int gbl_del_ge(gblEdgeCollection *edges);
/// Deletes wire edges in regions; each deleted one leaves every group.
int gbl_del_ger(gblEdgeCollection *edges);

// ---- Faces and cracks ----

/// An interface face from its vertex circuit.
int gbl_add_gf(IntrFcBdyDsc *facedata);
/// An interior / exterior face from a chain of edges.
int gbl_create_gf(CreateFaceDsc *faceDSC);
int gbl_create_gf_ext(CreateFaceDsc *faceDSC);
/// Deletes interface faces with the edges left between two faces of one surface.
int gbl_del_gf(gblFaceCollection *faces);
/// Deletes faces (once per surface, crack faces skipped) until one is refused.
int gbl_del_gfr(gblFaceCollection *faces);
/// Merges the two faces on either side of the edge.
int gbl_mrg_gf(EdgPnt *edge_pt);
/// Deletes the crack whose front or open boundary the edge is.
int gbl_del_crk(EdgPnt *edge_pt);

// ---- Geometric information (a message box of lines) ----

int gbl_geo_info_vt_coord(VtxPnt *vt);
int gbl_geo_info_vt_dist(VtxPnt *vt0, VtxPnt *vt1);
int gbl_geo_info_surfpt_coord(Map_pnt *pt);
int gbl_geo_info_surfpt_dist(Map_pnt *pt0, Map_pnt *pt1);
/// The angle at the vertex the two edges share; nothing for edges that do not meet.
int gbl_geo_info_edges_angle(EdgPnt *e0, EdgPnt *e1);

// ---- Services no option binds ----

/// Shows the coordinate system of the point's face at its parametric centre until Finish.
int gbl_norm_gf(Map_pnt *coords);
/// Tears a vertex along edges, an edge along faces, a face.
int gbl_tear_gv(VtxPnt *vt_pnt, gblEdgeCollection *edge_col);
int gbl_tear_ge(EdgPnt *edge_pnt, gblFaceCollection *face_col);
int gbl_tear_gf(Face *face);
/// Reverses faces / edges.
int gbl_rev_face(gblFaceCollection *face_col);
int gbl_rev_edge(gblEdgeCollection *edge_col);
/// Recomputes the bounding box of every geometry region.
void gbl_geo_reg_bndbox(void);

#endif
