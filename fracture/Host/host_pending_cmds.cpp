// Commands, menus and entry points that the interactive program names and no library defines
// yet. A pending function says "<name>: not available yet" through the message hook and answers
// 0; a pending menu holds only its title and "return"; a pending batch mode prints its keyword
// and its argument vector and answers failure. Each name goes when its real one lands.
#include "Host/host_pending_cmds.h"

// The topology kernel comes in with the tables: the X headers first, their region renamed.
#include "Gsw/gsw_tdg.h"

#include <cstdio>
#include <string>

#include "Gbl/gbl_vldr_batch.h"
#include "Gsw/gsw_host.h"
#include "Men/men_pages.h"
#include "Ugn/ugn_hooks.h"
#include "Uik/uik_global.h"

const char *const host_pending_names[] = {
    "AnalMenu",
    "GeoMenu",
    "Msh3dMenu",
    "MshMenu",
    "PosMenu",
    "SdmMenu",
    "SdvMenu",
    "SimMenu",
    "SrgMenu",
    "gbl_vldr_batch_FEM",
    "gbl_vldr_batch_LUMEX",
    "gbl_vldr_batch_TUL",
    "gbl_vldr_batch_compute_sifs",
    "gbl_vldr_batch_read_write",
    "gbl_sdv_ansys_bias",
    "gbl_sdv_center_bias",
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

int
batch_pending(const char *keyword, int argc, char **argv)
{
  std::printf("%s", keyword);
  for (int i = 0; i < argc; i++)
    std::printf(" %s", argv[i] ? argv[i] : "(null)");
  std::printf("\n");
  std::fflush(stdout);
  return 0;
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
PENDING_MENU(SdmMenu, "Region Subdivision Menu")
PENDING_MENU(SrgMenu, "Face Subdivision Menu (Subregion Level)")
PENDING_MENU(SdvMenu, "Subdivie Edges Menu")
PENDING_MENU(MshMenu, "Surface Mesh Level Menu")
PENDING_MENU(Msh3dMenu, "Volume Mesh Menu")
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
PENDING_CLUSTER(SdmMenu)
PENDING_CLUSTER(SrgMenu)
PENDING_CLUSTER(SdvMenu)
PENDING_CLUSTER(MshMenu)
PENDING_CLUSTER(Msh3dMenu)
PENDING_CLUSTER(AnalMenu)
PENDING_CLUSTER(PosMenu)

int
gbl_vldr_batch_TUL(int argc, char **argv)
{
  return batch_pending("-TUL", argc, argv);
}

int
gbl_vldr_batch_FEM(int argc, char **argv)
{
  return batch_pending("-FEM", argc, argv);
}

int
gbl_vldr_batch_LUMEX(int argc, char **argv)
{
  return batch_pending("-lumex", argc, argv);
}

int
gbl_vldr_batch_read_write(int argc, char **argv)
{
  return batch_pending("-in", argc, argv);
}

int
gbl_vldr_batch_compute_sifs(int argc, char **argv)
{
  return batch_pending("-sifs", argc, argv);
}

int
gbl_sdv_center_bias(Edge *, int, float, float *, GeoSurfPar *, GeoSurfPar *, GeoPoint *)
{
  return not_yet("gbl_sdv_center_bias");
}

int
gbl_sdv_ansys_bias(Edge *, int, float, float *, GeoSurfPar *, GeoSurfPar *, GeoPoint *)
{
  return not_yet("gbl_sdv_ansys_bias");
}
