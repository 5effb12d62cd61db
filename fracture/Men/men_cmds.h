#ifndef MEN_CMDS_H
#define MEN_CMDS_H

// The application functions that the subregion, mesh construction, mesh clearing,
// highlight and volume pages bind and that no page header declares yet, in the shapes their
// pages will define them; and the collector prototypes their commands gather with. Each
// declaration moves to its page's or module's header when that lands.

#include "Col/col_interp.h"
#include "Col/col_pick.h"
#include "Gbl/gbl_cnstrmshpage.h"
#include "Gbl/gbl_collect.h"
#include "Gbl/gbl_meshparams.h"
#include "Gbl/gbl_msh3dpage.h"
#include "Gbl/gbl_mshsurfpage.h"
#include "Gbl/gbl_pospage.h"
#include "Gbl/gbl_sdmpage.h"
#include "Gbl/gbl_srgpage.h"
#include "Gbl/gbl_stagspage.h"
#include "Red/red_collect.h"
#include "Red/red_pnts.h"



// Analysis page: result meshes and outside models.
int gbl_fem_ConvertANSYS(void);
int gbl_anal_WriteMRP(void);
int gbl_anal_ReadMRP(void);
int gbl_anal_MapMRP(void);
int gbl_anal_WriteEdgeMRP(gblVtCollection *vts);

/// Collectors of a picked crack front, without and with one of its tips, and of the crack
/// definition pages: part-through, penny and surface-loop surface cracks and shell cracks.
extern ColObj HitCrkEdge, HitCrkEdgeVt, NclPartThruCrk, NclPnySurfCrk, NclSurfLoopCrk,
    NclShellCrk;

/// Collectors of lines mapped onto faces, of faces bounded by picked vertices or edges, of
/// regions with eight corners, and of sweeps.
extern ColObj TdMapLine, IntrFcFromBdy, CreateFace, TdHit8VtsOnReg, SweptMesh;

#endif
