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
    "InitMenu",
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

UikCommandRec init_title = {{Command},    0,       nullptr,
                            SetupIntrpts, CancelIntrpts, "VELDRIX Main Menu Driver Command",
                            nullptr,      nullptr};
UikOptionRec init_title_opt = {&init_title, nullptr, "VELDRIX MAIN MENU", nullptr, nullptr};
UikOptionRec init_return_opt = {&Return, nullptr, "return", nullptr, nullptr};
UikOptionRec *const init_opts[] = {&init_title_opt, &init_return_opt};

} // namespace

// Leaving the first menu ends the program, as its real tear-down does.
UikClusterRec InitMenu = {{Cluster},   2,       nullptr, uik_hook<trdwn_initpage>, MenuRealize,
                          MenuDestroy, nullptr, nullptr, "Initial Menu",           nullptr,
                          init_opts};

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
