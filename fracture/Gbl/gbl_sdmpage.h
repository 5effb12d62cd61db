#ifndef GBL_SDMPAGE_H
#define GBL_SDMPAGE_H

// The subdomain page: its hooks, and the commands that cut the regions of the geometry into
// subdomains for meshing by adding vertices, edges and faces on the subdomain level, splitting
// and joining its edges again and deleting what was added. Every edit is carried down to the
// subregion and lower levels by the hierarchical editor and leaves the geometry level as it
// was; the commands keep the subdomain dangling flags and the display in step.

#include "Gbl/gbl_collect.h"
#include "Gbl/gbl_meshparams.h"
#include "Red/red_collect.h"
#include "Red/red_pnts.h"

/// The active page code of the subdomain page.
constexpr int kGblSdmPage = 3;

// ---- Page hooks ----

/// With a model: the subdomain level shown and made the page's level and surface type.
void gbl_bldup_sdmpage(void);
/// Homogeneity report of the subdomain (and, for faces, subregion) level: flags set or
/// cleared, the report raised (none for dangling faces of a shell model); 1, or 0 when a
/// report was raised. The normal display goes.
int gbl_trdwn_sdmpage(void);
/// 1 with a model that is not being opened and whose geometry level has neither dangling
/// edges nor dangling faces.
int gbl_avail_sdmpage(void);
/// Before every command of the page: the subdomain level shown and the page's levels current.
void gbl_bldup_sdmcmd(void);

// ---- Vertices ----

/// A subdomain vertex at the point of a face, classified within the face's tolerance.
int gbl_add_dv(Map_pnt *point);
/// A vertex at every entry but the first (which chose the face).
int gbl_add_ndv(gblPtCollection *pts);
/// A subdomain vertex at the point: chk_flag 0 classifies the point within *tol, another value
/// is taken as its classification; made on its face or in its region, by splitting the edge it
/// is near, or the one there (the point then moved onto it). 1 with *new_vt after the
/// dangling-face flag and the display are updated; 0 with a message.
int gbl_add_sdm_vertex(Map_pnt *point, float *tol, int chk_flag, Vertex **new_vt);
/// Deletes the vertices in order until one is refused; groups are not touched.
int gbl_del_dv(gblVtCollection *vts);
/// Splits the subdomain edge at the point (refused near an end, SPLIT_PT_CLS_V).
int gbl_spt_de(EdgPnt *edge_pt);
/// Joins the subdomain edge of edge_pt again where split vertices cut it.
int gbl_unspt_de(EdgPnt *edge_pt);

// ---- Edges ----

/// The subdomain edge across the common face of the line's two points (coords[0], coords[1]).
int gbl_add_de(Map_pnt *coords);
/// Deletes the subdomain edges still alive, going on after a refusal; groups are not touched.
int gbl_del_de(gblEdgeCollection *edges);

// ---- Faces ----

/// A subdomain face from its vertex circuit, cutting a region of the subdomain level.
int gbl_add_dfv(IntrFcBdyDsc *facedata);
/// The same from a chain of subdomain edges.
int gbl_add_dfe(CreateFaceDsc *faceDSC);
/// Deletes the subdomain face of the picked point, joining the subdomains on its sides.
int gbl_del_df(Map_pnt *point);
/// A subdomain face with the described boundary (loc 0 inside the solid, 1 on its outside):
/// missing edges between two vertices of one common face are made across it, existing edges
/// lose the refinement of their faces. 1 after the display and both dangling flags are
/// updated; 0 without a message.
int GblSdmAddNewFace(IntrFcBdyDsc *facedata, Face **face, int loc);
/// The same from a chain of subdomain edges starting at v_begin, with its corners; face_type
/// 0 plane, 1 B-spline, 2 Bezier.
int GblSdmCreateNewFace(CreateFaceDsc *faceDSC, Face **face, int loc);

// ---- Services no option binds ----

/// Shows the normal of the point's face in red until Finish.
int gbl_norm_df(Map_pnt *coords);
/// gbl_add_de handing back the new edge and the face it split off (no flag update).
int GblAddDe(Map_pnt *coords, Edge **sdm_edge, Face **sdm_face);
/// Splits the subdomain edge at the point however near an end; no redraw.
int GblSptDe(EdgPnt *edge_pt);
/// Joins the subdomain edge again; no redraw.
int GblUnsptDe(EdgPnt *edge_pt);
/// Splits the subdomain edge at the points of a points file asked for in the file box.
int gbl_add_ndv_edge(EdgPnt *edge_pt);
/// A subdomain edge through the edgeDSC->pts (in edgeDSC->reg.region, or the one subdomain all
/// the points lie in): across their common face for two points on one face, else a wire edge.
/// End points are attached within *tol to a vertex, an edge (split) or a face (a vertex
/// added). 1 with *edge; no display refresh or state update.
int GblSdmCreateNewEdge(CreateEdgeDsc *edgeDSC, float *tol, Edge **edge);
/// The subdomain edge between two vertices of one face: the one joining them, else a new edge
/// across the face with both ends mapped within *tol. 1 with *new_edge.
int gbl_sdm_EdgeOnFace(Vertex *v0, Vertex *v1, float *tol, Edge **new_edge);
/// The edge that joins the two vertices; 1 with *edge, 0 when none does.
int gbl_sdm_EdgeBtwnVtsOnFace(Vertex *v0, Vertex *v1, Edge **edge);

#endif
