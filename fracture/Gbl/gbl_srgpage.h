#ifndef GBL_SRGPAGE_H
#define GBL_SRGPAGE_H

// The subregion page, on which the faces of the subdomains are cut into patches the surface
// mesher can map: its hooks, and the commands that add and delete subregion vertices and edges
// and split and join subregion edges. Every edit is carried down to the subdivision and mesh
// levels by the hierarchical editor; the commands keep the dangling-edge flag and the display
// in step.

#include "Gbl/gbl_collect.h"
#include "Gbl/gbl_meshparams.h"
#include "Red/red_collect.h"
#include "Red/red_pnts.h"

/// The active page code of the subregion page.
constexpr int kGblSrgPage = 4;

// ---- Page hooks ----

/// With a model: the subregion level shown and made the page's level and surface type.
void gbl_bldup_srgpage(void);
/// Sets the subregion dangling-edge flag, reporting NOT_HOMOGFACES, when its faces do not form
/// closed outlines (0), else clears it (1); 1 without a model.
int gbl_trdwn_srgpage(void);
/// 1 with a model that is not being opened and no dangling edge or face on the geometry and
/// subdomain levels.
int gbl_avail_srgpage(void);
/// Before every command of the page: the subregion level shown and the page's levels current.
void gbl_bldup_srgcmd(void);

// ---- Vertices ----

/// A subregion vertex at the point, classified within *tol: found where one is, made by
/// splitting the edge it is near, or added on its face or in its region; for a found or split
/// vertex the point moves onto it. 1 with *new_vt, after the dangling-edge update (reporting
/// NOT_HOMOGFACES when outlines are left open) and the display refresh; 0 with a message.
int gbl_add_srg_vertex(Map_pnt *point, float *tol, Vertex **new_vt);
/// A vertex at the point on its face, within a hundredth of the face's shortest edge span (or
/// the point's own tolerance when smaller).
int gbl_add_sv(Map_pnt *point);
/// A vertex at every entry but the first (which chose the face); 1 when one was added.
int gbl_add_nsv(gblPtCollection *pts);
/// Removes the picked subregion vertex, joining its edges on this level and below.
int gbl_del_sv(VtxPnt *vt_pnt);

// ---- Edges ----

/// The subregion edge across the common face of the line's two points.
int gbl_add_se(Map_pnt *coords);
/// Deletes the collected subregion edges still alive; a refused one does not stop the others.
/// 1 when all went.
int gbl_del_se(gblEdgeCollection *edges);
/// Splits the picked subregion edge at the point; a point nearer than a thousandth of the edge's
/// length to an end vertex is refused (SPLIT_PT_CLS_V).
int gbl_spt_se(EdgPnt *edge_pt);
/// Joins the subregion edge of edge_pt again where a split vertex cut it.
int gbl_unspt_se(EdgPnt *edge_pt);
/// Splits the subregion edge of edge_pt at the points of a file the user names, as
/// gbl_add_ngve does on the geometry level; 1 when any point split it.
int gbl_add_nsv_edge(EdgPnt *edge_pt);

#endif
