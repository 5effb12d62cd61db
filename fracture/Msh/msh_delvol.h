#ifndef MSH_DELVOL_H
#define MSH_DELVOL_H

// Deletion of the volume mesh of a subdomain region: its entry of the volume-mesh table, the
// region's finite-element domain number and the mesh flag of its subdivision counterpart.

#include "Red/red_defs.h"

/// Deletes the volume mesh of the SDM region: the table entry named by its domain number goes
/// (nothing for -1), the number becomes -1, and the SDV region under it is marked unmeshed.
/// Always 1.
int msh3d_delete(Region *r_sdm);
/// Deletes the volume meshes of every SDM region but the first (the outside region); leaves
/// the SDM level current.
void msh3d_autodelete(void);

#endif
