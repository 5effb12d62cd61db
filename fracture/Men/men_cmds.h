#ifndef MEN_CMDS_H
#define MEN_CMDS_H

// The headers of the pages whose application functions the menu tables bind, and the
// collector prototypes their commands gather with.

#include "Col/col_interp.h"
#include "Col/col_pick.h"
#include "Gbl/gbl_analpage.h"
#include "Gbl/gbl_cnstrmshpage.h"
#include "Gbl/gbl_collect.h"
#include "Gbl/gbl_fem_loadcase.h"
#include "Gbl/gbl_meshparams.h"
#include "Gbl/gbl_msh3dpage.h"
#include "Gbl/gbl_mshsurfpage.h"
#include "Gbl/gbl_pospage.h"
#include "Gbl/gbl_sdmpage.h"
#include "Gbl/gbl_srgpage.h"
#include "Gbl/gbl_stagspage.h"
#include "Red/red_collect.h"
#include "Red/red_pnts.h"

/// Collectors of a picked crack front, without and with one of its tips, and of the crack
/// definition pages: part-through, penny and surface-loop surface cracks and shell cracks.
extern ColObj HitCrkEdge, HitCrkEdgeVt, NclPartThruCrk, NclPnySurfCrk, NclSurfLoopCrk, NclShellCrk;

/// Collectors of lines mapped onto faces, of faces bounded by picked vertices or edges, of
/// regions with eight corners, and of sweeps.
extern ColObj TdMapLine, IntrFcFromBdy, CreateFace, TdHit8VtsOnReg, SweptMesh;

#endif
