#ifndef GBL_STAGSPAGE_H
#define GBL_STAGSPAGE_H

// The STAGS page's commands: the coupler selections of free double nodes, master-slave nodes,
// crack and symmetry-crack slave nodes and closed cracks; the coupler model written from them,
// the STAGS solution read back, the node-list file and the crack-closure factors of a shell
// crack tip.

#include "Ait/ait.h"
#include "Red/red_collect.h"
#include "Red/red_pnts.h"

#include <string>

/// Each replaces its own group of the coupler selections (vertices, and faces where given) by
/// the collected entities in pick order and turns the group on; 1.
int gbl_free_bef_estsh_STAGS(gblVtCollection *vts, gblFaceCollection *faces);
int gbl_master_bef_estsh_STAGS(gblVtCollection *vts, gblFaceCollection *faces);
int gbl_crack_bef_estsh_STAGS(gblVtCollection *vts, gblFaceCollection *faces);
int gbl_scrk_bef_estsh_STAGS(gblVtCollection *vts);
int gbl_closecrk_bef_estsh_STAGS(gblVtCollection *vts);

/// The coupler selections as the coupler-model writer reads them (kept across models; a
/// selection command replaces one group).
const STAGSInpData *gbl_stags_selections(void);
/// Empties every group and turns it off, as at program start.
void gbl_stags_selections_clear(void);

/// The stem of the coupler's file names for a model name: the name cut at the first "." of its
/// last path component.
std::string gbl_stags_coupler_name(const char *model_name);

/// Asks for the run options, makes a new STAGS analysis object named after the model name the
/// dialog gives back (see gbl_stags_coupler_name; the current model name itself is kept) and
/// has it write the coupler model from the selections, less the entities no longer in the mesh;
/// 1 when it did, else 0 with the reason on standard output.
int gbl_establish_STAGS(void);
/// Has the current analysis object read the STAGS solution; 1, or 0 with a message.
int gbl_map_STAGS(void);
/// Asks for a ".pts" file and writes the node list with the current model name on its first
/// two lines; 1 when the file was written, 0 when none was chosen.
int gbl_write_nodes(void);
/// The crack-closure factors of the shell crack at the picked mesh vertex, whose geometry
/// parent must be a crack tip; 1 when the crack computed them, else 0.
int gbl_shellcrk(VtxPnt *tip);

#endif
