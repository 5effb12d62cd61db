#ifndef GBL_MSH3DPAGE_H
#define GBL_MSH3DPAGE_H

// The volume meshing page: its hooks and the highlights of unmeshed regions and of faces whose
// surface mesh is not all triangles. The meshing and clearing commands it binds are the
// services of gbl_msh3d.

/// The active page code of the volume meshing page.
constexpr int kGblMshVolPage = 12;

/// Build-up: with a model, shows the mesh level and makes the page, the subdomain level and
/// surface type current.
void gbl_bldup_msh3dpage(void);
/// Tear-down: removes both highlights; 1.
int gbl_trdwn_msh3dpage(void);
/// 1 with a model that is not being opened and no dangling-entity flag set, else 0. Only
/// answers: the pick level is set by the build-ups.
int gbl_avail_msh3dpage(void);
/// Before every command of the page: the mesh level shown, the page's levels current.
void gbl_bldup_msh3dcmd(void);

/// Highlights every subdomain region without a volume mesh (the outer region and crack regions
/// skipped) and echoes "<n> of <total> regions unmeshed"; answers the unmeshed count.
int gbl_msh_hilite_unRegions(void);
/// Removes the unmeshed-region highlight and its Finish button.
void OffHilighting(void *unused);
/// Highlights every mesh face whose element is not a triangle; answers their count.
int gbl_msh3d_nontri_faces(void);
/// Removes the non-triangle highlight and its Finish button.
void OffHilighting_nontri(void *unused);

#endif
