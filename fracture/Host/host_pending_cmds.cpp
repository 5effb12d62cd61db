// Commands, menus, collectors and entry points that the interactive program names and no
// library defines yet. A pending function says "<name>: not available yet" through the message
// hook and answers 0 (a pending availability predicate answers 0 silently); a pending collector
// says the same and gives up, so its command quits; a pending menu holds only its title and
// "return". Each name goes when its real one lands.
#include "Host/host_pending_cmds.h"

// The topology kernel comes in with the tables: the X headers first, their region renamed.
#include "Gsw/gsw_tdg.h"

#include <cstdio>
#include <string>

#include "Col/col_interp.h"
#include "Gsw/gsw_host.h"
#include "Men/men_cmds.h"
#include "Men/men_pages.h"
#include "Ugn/ugn_hooks.h"
#include "Uik/uik_global.h"

const char *const host_pending_names[] = {
    "gbl_add_de",
    "gbl_add_dfe",
    "gbl_add_dfv",
    "gbl_add_dv",
    "gbl_add_ndv",
    "gbl_add_nsv",
    "gbl_add_se",
    "gbl_add_sv",
    "gbl_avail_sdmpage",
    "gbl_avail_srgpage",
    "gbl_bldup_sdmcmd",
    "gbl_bldup_sdmpage",
    "gbl_bldup_srgcmd",
    "gbl_bldup_srgpage",
    "gbl_closecrk_bef_estsh_STAGS",
    "gbl_crack_bef_estsh_STAGS",
    "gbl_del_de",
    "gbl_del_df",
    "gbl_del_dv",
    "gbl_del_se",
    "gbl_del_sv",
    "gbl_establish_STAGS",
    "gbl_free_bef_estsh_STAGS",
    "gbl_map_STAGS",
    "gbl_master_bef_estsh_STAGS",
    "gbl_msh_hilite_quality",
    "gbl_msh_hilite_unFaces",
    "gbl_pos_ElemNode",
    "gbl_pos_SurfPoint",
    "gbl_scrk_bef_estsh_STAGS",
    "gbl_shellcrk",
    "gbl_spt_de",
    "gbl_spt_se",
    "gbl_trdwn_sdmpage",
    "gbl_trdwn_srgpage",
    "gbl_unspt_de",
    "gbl_unspt_se",
    "gbl_write_nodes",
    nullptr,
};

namespace {

int
not_yet(const char *name)
{
  const std::string text = std::string(name) + ": not available yet";
  if (uikglobal.gbl_message)
    uikglobal.gbl_message(Info, text.c_str());
  return 0;
}

} // namespace

// The subdomain, subregion, mesh clearing, highlight, mesh construction and volume pages.
#define PENDING_VOID(name, ...)                                                                \
  void name(__VA_ARGS__) { not_yet(#name); }

PENDING_VOID(gbl_add_dv, Map_pnt *)
PENDING_VOID(gbl_add_ndv, gblPtCollection *)
PENDING_VOID(gbl_add_de, Map_pnt *)
PENDING_VOID(gbl_add_dfv, IntrFcBdyDsc *)
PENDING_VOID(gbl_add_dfe, CreateFaceDsc *)
PENDING_VOID(gbl_spt_de, EdgPnt *)
PENDING_VOID(gbl_unspt_de, EdgPnt *)
PENDING_VOID(gbl_del_dv, gblVtCollection *)
PENDING_VOID(gbl_del_de, gblEdgeCollection *)
PENDING_VOID(gbl_del_df, Map_pnt *)
PENDING_VOID(gbl_add_sv, Map_pnt *)
PENDING_VOID(gbl_add_nsv, gblPtCollection *)
PENDING_VOID(gbl_del_sv, VtxPnt *)
PENDING_VOID(gbl_add_se, Map_pnt *)
PENDING_VOID(gbl_del_se, gblEdgeCollection *)
PENDING_VOID(gbl_spt_se, EdgPnt *)
PENDING_VOID(gbl_unspt_se, EdgPnt *)
PENDING_VOID(gbl_msh_hilite_unFaces)
PENDING_VOID(gbl_msh_hilite_quality)
PENDING_VOID(gbl_bldup_sdmpage)
PENDING_VOID(gbl_bldup_sdmcmd)
PENDING_VOID(gbl_bldup_srgpage)
PENDING_VOID(gbl_bldup_srgcmd)

int
gbl_trdwn_sdmpage(void)
{
  return 1;
}

int
gbl_trdwn_srgpage(void)
{
  return 1;
}

int
gbl_avail_sdmpage(void)
{
  return 0;
}

int
gbl_avail_srgpage(void)
{
  return 0;
}

// The analysis, STAGS, result-mesh and results pages.
#define PENDING_INT(name, ...)                                                                 \
  int name(__VA_ARGS__) { return not_yet(#name); }

PENDING_INT(gbl_establish_STAGS, void)
PENDING_INT(gbl_map_STAGS, void)
PENDING_INT(gbl_write_nodes, void)
PENDING_INT(gbl_free_bef_estsh_STAGS, gblVtCollection *, gblFaceCollection *)
PENDING_INT(gbl_master_bef_estsh_STAGS, gblVtCollection *, gblFaceCollection *)
PENDING_INT(gbl_crack_bef_estsh_STAGS, gblVtCollection *, gblFaceCollection *)
PENDING_INT(gbl_scrk_bef_estsh_STAGS, gblVtCollection *)
PENDING_INT(gbl_closecrk_bef_estsh_STAGS, gblVtCollection *)
PENDING_INT(gbl_pos_SurfPoint, Map_pnt *)
PENDING_INT(gbl_pos_ElemNode, gblMshFaceVertex *)
PENDING_INT(gbl_shellcrk, VtxPnt *)
