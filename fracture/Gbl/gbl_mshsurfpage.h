#ifndef GBL_MSHSURFPAGE_H
#define GBL_MSHSURFPAGE_H

// The surface meshing page and its mapped-mesh sub-page: their hooks, the data box of the
// element type and diagonal option, and the command that edits the free-meshing parameters.

/// The active page code of the surface meshing page.
constexpr int kGblMshSurfPage = 6;

/// Build-up: with a model, shows the mesh level and makes the page, the subregion level and
/// surface type current; rebuilds the data box text and opens its window once.
void gbl_bldup_mshsurfpage(void);
/// The sub-page's build-up: the same settings, no data box.
void gbl_bldup_mappedmshsurfpage(void);
/// Tear-down: closes the data box; 1.
int gbl_trdwn_mshsurfpage(void);
/// The sub-page's tear-down: 1.
int gbl_trdwn_mappedmshsurfpage(void);
/// 1 with a model that is not being opened and no dangling-entity flag set, else 0.
int gbl_avail_mshsurfpage(void);
/// Before every command of the pages: the mesh level shown, the page's levels current.
void gbl_bldup_mshcmd(void);

/// Hooks of a mesh copy page (bound by no menu): with a model, the mesh level shown and the
/// surface meshing page's levels current; the tear-down answers 1.
void gbl_bldup_mshcopypage(void);
int gbl_trdwn_mshcopypage(void);

/// Rebuilds the five lines of the data box from the element type and the diagonal option; the
/// null-terminated list, owned by the page.
char **gbl_bldmsg_msh(void);

/// The free-meshing parameters in their dialog (defaults filled in first); 1 on Accept, which
/// stores the edited record, 0 on Cancel.
int gbl_msh_DgbSetParams(void);

/// Highlights the subregion faces whose mesh holds a face that is no element, until Finish; with
/// none, says "All faces are meshed!" and highlights nothing. 1.
int gbl_msh_hilite_unFaces(void);
/// Asks for the cutoff of the vertex tests (kept for later tests), prints the statistics of the
/// whole surface mesh and highlights every bad vertex with its faces until Finish; 0 when
/// cancelled or the cutoff is no positive number, else 1.
int gbl_msh_hilite_quality(void);
/// Switches the data display off, frees it and removes its Finish button.
void OffDataSegment(void);

#endif
