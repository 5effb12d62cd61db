#ifndef GBL_CNSTRMSHPAGE_H
#define GBL_CNSTRMSHPAGE_H

// The mesh construction page (mesh edges added and deleted, mesh points deleted and moved,
// element types and node coordinates shown) and the clearing of surface meshes from the
// surface meshing page.

#include "Gbl/gbl_collect.h"
#include "Red/red_pnts.h"

/// The active page code of the mesh construction page.
constexpr int kGblCstrMshSurfPage = 7;

/// Build-up: with a model, shows the mesh level and makes the page, the mesh level and the
/// subregion surface type current.
void gbl_bldup_cstrmshsurfpage(void);
/// Tear-down: 1.
int gbl_trdwn_cstrmshsurfpage(void);
/// 1 with a model that is not being opened and no dangling-entity flag set, else 0.
int gbl_avail_cstrmshsurfpage(void);
/// Before every command of the page: the mesh level shown, the page's levels current.
void gbl_bldup_cstrmshcmd(void);

/// Edits of the mesh level; each redraws the mesh level only when the edit was made (1),
/// else leaves the display as it was (0). `line` holds the two end points of the new edge.
int gbl_add_me(Map_pnt *line);
int gbl_del_me(EdgPnt *pt);
int gbl_del_mv(Map_pnt *pt);
int gbl_move_mv(Map_pnt *from, Map_pnt *to);
/// Attaches the boundary-element type of the mesh face under the point and reports it; the
/// type attached, or 0 when there is no mesh face there.
int gbl_dsp_bemelmtype(Map_pnt *pt);
/// "vertex (<id>):  x y  z" on standard output.
void gbl_dsp_nodecoord(VtxPnt *vt);
/// "face (<id>)" / "vertex (<id>)" on standard output.
void gbl_dsp_topofacecnt(Face *f);
void gbl_dsp_topovertcnt(VtxPnt *vt);

/// The surface meshes of the collected faces, and the volume meshes beside them, cleared; 1.
int gbl_msh_deleteFaces(gblFaceCollection *faces);
/// Every surface and volume mesh cleared after " Clear All Mesh Faces ?"; 0 on Cancel.
int gbl_msh_delete_allFaces(void);

#endif
