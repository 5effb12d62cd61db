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
    "AnalMenu",
    "CreateFace",
    "GeoMenu",
    "IntrFcFromBdy",
    "PosMenu",
    "SimMenu",
    "TdHit8VtsOnReg",
    "gbl_add_de",
    "gbl_add_dfe",
    "gbl_add_dfv",
    "gbl_add_dv",
    "gbl_add_ndv",
    "gbl_add_nsv",
    "gbl_add_se",
    "gbl_add_sv",
    "gbl_avail_geopage",
    "gbl_avail_sdmpage",
    "gbl_avail_srgpage",
    "gbl_bldup_sdmcmd",
    "gbl_bldup_sdmpage",
    "gbl_bldup_srgcmd",
    "gbl_bldup_srgpage",
    "gbl_del_de",
    "gbl_del_df",
    "gbl_del_dv",
    "gbl_del_se",
    "gbl_del_sv",
    "gbl_msh_hilite_quality",
    "gbl_msh_hilite_unFaces",
    "gbl_spt_de",
    "gbl_spt_se",
    "gbl_trdwn_sdmpage",
    "gbl_trdwn_srgpage",
    "gbl_unspt_de",
    "gbl_unspt_se",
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

/// A collector that is not there yet: it says so and gives up, so its command quits.
void
pending_collector(ColContinFunc, ColClosure *, void **, Collector instance)
{
  not_yet(instance && instance->print_name ? instance->print_name : "collector");
  collector_status = -1;
}

constexpr ColObj
pending_prototype(const char *name)
{
  return {{Collectable}, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
          pending_collector, nullptr, nullptr, 0, nullptr, nullptr, nullptr, name, nullptr};
}

/// A menu that is not there yet: its title and "return".
struct PendingMenu {
  UikCommandRec title;
  UikOptionRec title_opt;
  UikOptionRec return_opt;
  UikOptionRec *opts[2];
};

#define PENDING_MENU(record, heading)                                                          \
  PendingMenu record##_pending = {                                                             \
      {{Command}, 0, nullptr, SetupIntrpts, CancelIntrpts, heading, nullptr, nullptr},         \
      {&record##_pending.title, nullptr, heading, nullptr, nullptr},                           \
      {&Return, nullptr, "return", nullptr, nullptr},                                          \
      {&record##_pending.title_opt, &record##_pending.return_opt}};

PENDING_MENU(GeoMenu, "MODIFY GEOMETRY")
PENDING_MENU(SimMenu, "Simulation Attributes Page Menu")
PENDING_MENU(AnalMenu, "Analysis Page Menu")
PENDING_MENU(PosMenu, "Visualization Menu")

} // namespace

#define PENDING_CLUSTER(record)                                                                \
  UikClusterRec record = {{Cluster},   2,       nullptr,                                       \
                          nullptr,     MenuRealize,                                            \
                          MenuDestroy, nullptr, nullptr,                                       \
                          record##_pending.title.print_name, nullptr,                          \
                          record##_pending.opts};

PENDING_CLUSTER(GeoMenu)
PENDING_CLUSTER(SimMenu)
PENDING_CLUSTER(AnalMenu)
PENDING_CLUSTER(PosMenu)

ColObj IntrFcFromBdy = pending_prototype("IntrFcFromBdy");
ColObj CreateFace = pending_prototype("CreateFace");
ColObj TdHit8VtsOnReg = pending_prototype("TdHit8VtsOnReg");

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
gbl_avail_geopage(void)
{
  return 0;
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
