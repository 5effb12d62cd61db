/*
 * Thin wrappers that let a test drive the kernel through plain C++ types. The cube has to be built
 * before the crack queries, report or snapshot mean anything, since they all read global program
 * state.
 */
#include "CrkObj/test/crk_arbcrack_model.h"

#include "CrkObj/crk_threed.h"
#include "Gas/gas_crk.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Odcp/odc_object.h"
#include "Red/test/red_check.h"
#include "Red/test/red_hier_fixture.h"

bool
crk_arb_model_cube(void)
{
  gbl_vldrreset();
  crk_SetClasses();
  return red_block_build(RedBlock::Cube, nullptr, nullptr) == 1;
}

int
crk_arb_model_cracks(void)
{
  int n = 0;
  gas_GetNumCRKs(&n);
  return n;
}

int
crk_arb_model_fronts(const char *name)
{
  OdcObject crk = 0;
  // Both a zero return and a null handle count as not found, so the message below goes only to a
  // real object.
  if (!gas_GetCRKFromName(name, &crk) || !crk)
    return -1;
  return static_cast<int>(OdcSendMsg(crk, "getNumFronts", 0, 0, 0, 0, 0, 0));
}

std::string
crk_arb_model_report(void)
{
  return red_check_report() + red_hier_report();
}

std::string
crk_arb_model_snapshot(void)
{
  return red_hier_snapshot();
}

void
crk_arb_model_reset(void)
{
  gbl_vldrreset();
}
