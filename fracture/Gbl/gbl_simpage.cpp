// The page hooks shared by the attribute menus: build-up, tear-down, command build-up and the
// availability of their commands.
#include "Gbl/gbl_sim.h"

#include "Gbl/gbl_vldrcurr.h"
#include "Gsw/gsw_GenDisp.h"
#include "Red/red_defs.h"

namespace {

void
page_settings(void)
{
  gbl_vldrcurr(SET_HCHY_LEVEL, GEO, 0);
  gbl_vldrcurr(SET_SURFTYPE, GEO, 0);
  gbl_vldrcurr(SET_ACTIVE_PAGE, kGblSimPage, 0);
}

} // namespace

void
gbl_bldup_simpage(void)
{
  // With an empty database neither the display nor the page settings are touched, so the
  // simulation page does not become the active one.
  if (gbl_vldrcurr(TST_EMPTY_DATABASE, 0, 0))
    return;
  gsw_UpdateDisplayableObject(0);
  page_settings();
}

int
gbl_trdwn_simpage(void)
{
  OffFaceBCs(nullptr);
  OffEdgeBCs(nullptr);
  OffVertexBCs(nullptr);
  OffOneEmrp(nullptr);
  OffHilightingMP(nullptr);
  OffHilightingGP(nullptr);
  OffCSDisplay(nullptr);
  OffAllFcs(nullptr);
  OffAllEcs(nullptr);
  OffOneFcs(nullptr);
  OffOneEcs(nullptr);
  OffOneTcs(nullptr);
  return 1;
}

int
gbl_avail_simpage(void)
{
  // One state answering 1 is enough to disable the commands. The dangling-edge state of the
  // subregion level is the one gbl_srg_state_update sets and clears.
  static const Gbl_message refusing[] = {TST_EMPTY_DATABASE, TST_OPEN_MODEL,   TST_GEO_DNGFACES,
                                         TST_SDM_DNGFACES,   TST_GEO_DNGEDGES, TST_SDM_DNGEDGES,
                                         TST_SRG_DNGEDGES};
  for (Gbl_message m : refusing)
    if (gbl_vldrcurr(m, 0, 0) == 1)
      return 0;
  return 1;
}

void
gbl_bldup_simcmd(void)
{
  gsw_UpdateDisplayableObject(0);
  // If the page is already active its level and surface type are left alone; a command started
  // from another page sets all three.
  if (gbl_vldrcurr(GET_ACTIVE_PAGE, 0, 0) != kGblSimPage)
    page_settings();
}
