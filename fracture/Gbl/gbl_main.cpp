// The main page's hooks: its build-up, the availability of its editing pages and the topology
// checks run when it is closed.
#include "Gbl/gbl_main.h"

#include "Err/err_pckg.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_vldrcurr.h"

namespace {

bool
model_loaded()
{
  return gbl_vldrcurr(TST_EMPTY_DATABASE, 0, 0) != 1;
}

} // namespace

void
gbl_bldup_mainpage(void)
{
  if (gbl_vldrcurr(GET_ACTIVE_PAGE, 0, 0) == kGblMainPage)
    return;
  if (model_loaded())
    gbl_vldrcurr(SET_ACTIVE_PAGE, kGblMainPage, 0);
}

int
gbl_avail_mainpage(void)
{
  return model_loaded() ? 1 : 0;
}

int
gbl_trdwn_mainpage(void)
{
  if (!model_loaded())
    return 1;
  bool failed = false;

  struct FaceCheck {
    Hchy_level level;
    Gbl_message set, clr;
  };
  static const FaceCheck faces[] = {{GEO, SET_GEO_DNGEDGES, CLR_GEO_DNGEDGES},
                                    {SDM, SET_SDM_DNGEDGES, CLR_SDM_DNGEDGES},
                                    {SRG, SET_SRG_DNGEDGES, CLR_SRG_DNGEDGES}};
  for (const FaceCheck &c : faces) {
    if (!gbl_chk_homogfaces(c.level)) {
      gbl_vldrcurr(c.set, 0, 0);
      err_assert_error(ERR_INFORMATION, "NOT_HOMOGFACES", nullptr, ERR_NO_PARAM);
      failed = true;
      break;
    }
    gbl_vldrcurr(c.clr, 0, 0);
  }

  static const FaceCheck regions[] = {{GEO, SET_GEO_DNGFACES, CLR_GEO_DNGFACES},
                                      {SDM, SET_SDM_DNGFACES, CLR_SDM_DNGFACES}};
  for (const FaceCheck &c : regions) {
    if (!gbl_chk_homogregions(c.level)) {
      gbl_vldrcurr(c.set, 0, 0);
      // A shell model has dangling faces by its nature: the flag is kept without a report.
      if (gbl_vldrcurr(TST_SHELL_TOPOLOGY, 0, 0) != 1) {
        err_assert_error(ERR_INFORMATION, "NOT_HOMOGREGNS", nullptr, ERR_NO_PARAM);
        failed = true;
      }
      break;
    }
    gbl_vldrcurr(c.clr, 0, 0);
  }
  return failed ? 0 : 1;
}

int
gbl_avail_visualize(void)
{
  return gbl_vldrcurr(TST_ANALRESULTS_AVAIL, 0, 0) == 1 ? 1 : 0;
}
