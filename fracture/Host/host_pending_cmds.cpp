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
    "gbl_anal_MapMRP",
    "gbl_anal_ReadMRP",
    "gbl_anal_WriteEdgeMRP",
    "gbl_anal_WriteMRP",
    "gbl_avail_analpage",
    "gbl_bldup_analcmd",
    "gbl_bldup_analpage",
    "gbl_bldup_analpage_msh",
    "gbl_bldup_stags_analcmd",
    "gbl_trdwn_analpage",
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

// The analysis, STAGS, result-mesh and results pages.
#define PENDING_VOID(name, ...)                                                                \
  void name(__VA_ARGS__) { not_yet(#name); }
#define PENDING_INT(name, ...)                                                                 \
  int name(__VA_ARGS__) { return not_yet(#name); }

PENDING_INT(gbl_anal_WriteMRP, void)
PENDING_INT(gbl_anal_ReadMRP, void)
PENDING_INT(gbl_anal_MapMRP, void)
PENDING_INT(gbl_anal_WriteEdgeMRP, gblVtCollection *)
PENDING_VOID(gbl_bldup_analpage)
PENDING_VOID(gbl_bldup_analpage_msh)
PENDING_VOID(gbl_bldup_analcmd)
PENDING_VOID(gbl_bldup_stags_analcmd)

int
gbl_trdwn_analpage(void)
{
  return 1;
}

int
gbl_avail_analpage(void)
{
  return 0;
}
