#ifndef GBL_CRKNCL_H
#define GBL_CRKNCL_H

// The crack definition pages: new cracks in the model (shell, three-dimensional, surface,
// symmetry-plane and library flaws), crack codes marked by hand, the deletion of a crack-front
// subvolume, and the two refreshes every crack edit runs afterwards. Each command answers 1 on
// success and 0 on a refusal or failure, and leaves the current model level as it found it.

#include "Col/col_crkedge.h"
#include "CrkObj/crk_shell.h"
#include "Gbl/gbl_collect.h"
#include "Odcp/odc_defs.h"
#include "Red/red_collect.h"
#include "Red/red_defs.h"
#include "Red/red_pnts.h"

/// The page of ActivePage that the crack definition pages are.
constexpr int kGblCrkNclPage = 11;

/// Build-up of the crack nucleation menu (nothing without a model), command entry of its four
/// menus, and their tear-down (the homogeneity refresh's answer).
void gbl_bldup_crknclpage(void);
void gbl_bldup_crknclcmd(void);
int gbl_trdwn_crknclpage(void);

/// Rebuilds the crack features and the shown levels, then the dangling-edge flag.
void UpdateCrackDisplay(void);
/// The dangling-edge and dangling-face flags of the geometry level: 1 when the level is
/// homogeneous (a shell's dangling faces allowed), 0 otherwise or without a model.
int gbl_update_homog_data(void);
/// The flaw library's refresh after an insertion of its own: both refreshes; the second's answer.
int gbl_ncl_update_display(void);

// ---- Shell cracks ----
int gbl_ncl_shellcrk(ShellCrkDsc *dsc);
int gbl_grow_shellcrk(ShellCrkDsc *dsc);
int gbl_grow_virgin_shellcrk(VtxPnt *vt);
int gbl_show_inc_shellcrk(VtxPnt *vt);
/// Extends the crack of the first collected edge, a crack-mouth edge, at its tip end.
int gbl_extend_shellcrk(gblEdgeCollection *edges);

// ---- Library flaws ----
/// Opens the flaw template dialog; its answer. In library fr_gbl_flawlib, over the widget set.
int gbl_ncl_lib_flaw(void);
int gbl_ncl_read_simple_flaw(void);
int gbl_ncl_read_flaw(void);
int gbl_ncl_show_flaw(void);
int gbl_ncl_add_flaw(void);

// ---- Three-dimensional cracks from collected faces ----
/// Picks one of five actions: a new crack, a branching new crack, a propagated front, a new
/// branch segment of a crack, or a refused merge of two cracks.
int gbl_ncl_3Dcrk(gblFaceCollection *faces);
int gbl_new_3Dcrk(gblFaceCollection *faces);
int gbl_prop_3Dcrk(OdcObject crk, gblFaceCollection *faces);
int gbl_prop_branch_crk(OdcObject crk, gblFaceCollection *faces);
int gbl_merge_3Dcrk(void);
/// A new crack whose faces meet three or more at an edge: one branch segment per branch edge
/// and face on it; 0 (and no crack) when a segment cannot start, 1 otherwise.
int gbl_new_branch_crk(gblFaceCollection *faces, int n_edges, Edge **edges);
/// Grows the segment *list (count *n) from face over the faces of the collection that are
/// reached without crossing a branch edge. The array is the caller's (utl_malloc/utl_realloc).
void gbl_GetAdjBranchFaces(
    Face *face, gblFaceCollection *faces, Edge **branch_edges, int n_branch, Face ***list, int *n);

// ---- Surface and symmetry-plane cracks ----
int gbl_ncl_partthrucrk(CrkNclDsc *dsc);
int gbl_ncl_pennysurfcrk(CrkNclDsc *dsc);
int gbl_ncl_surfloopcrk(CrkNclDsc *dsc);
int gbl_ncl_symmetrycrack(gblFaceCollection *faces,
                          gblEdgeCollection *crk_edges,
                          gblEdgeCollection *frt_edges);

// ---- Crack codes marked by hand: the category (or only the side) of each entity ----
int gbl_def_crkface(gblFaceCollection *faces);
int gbl_def_crknonface(gblFaceCollection *faces);
int gbl_def_crksurfedge(gblEdgeCollection *edges);
int gbl_def_crkfrntedge(gblEdgeCollection *edges);
int gbl_def_crkopenedge(gblEdgeCollection *edges);
int gbl_def_crkbrnchedge(gblEdgeCollection *edges);
int gbl_def_crknonedge(gblEdgeCollection *edges);
int gbl_def_crksurfvert(gblVtCollection *vts);
int gbl_def_crkfrntvert(gblVtCollection *vts);
int gbl_def_crkopenvert(gblVtCollection *vts);
int gbl_def_crktipvert(gblVtCollection *vts);
int gbl_def_crkbrnchvert(gblVtCollection *vts);
int gbl_def_crknonvert(gblVtCollection *vts);
int gbl_def_crkotherside(gblFaceCollection *faces, gblEdgeCollection *edges, gblVtCollection *vts);
int gbl_def_crknoside(gblFaceCollection *faces, gblEdgeCollection *edges, gblVtCollection *vts);
/// Merges the two main-side crack faces across a picked crack-surface edge.
int gbl_merge_crkfaces(EdgPnt *edge);

/// Deletes the crack-front subvolume of the picked front and refreshes the level flags.
int gbl_del_crkfrtreg(CrkObjEdgeDsc *dsc);

#endif
