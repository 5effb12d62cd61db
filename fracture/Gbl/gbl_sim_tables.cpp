// Current entries of the material, group-property and spring pages, reset to the first keys of
// their simulation tables.
#include "Gbl/gbl_sim_tables.h"

#include "Gas/gas_gp.h"
#include "Gas/gas_mp.h"
#include "Gas/gas_spring.h"

namespace {

// The entries the material, group-property and spring pages work on.
struct SimCurrent {
  int cur_matnum;
  int cur_gpnum;
  int cur_spring_num;
  int cur_spdsheet_num;
};

constinit SimCurrent sim{-1, -1, -1, -1};

} // namespace

int
gbl_sim_SetCurrTablesMP(void)
{
  sim.cur_matnum = gas_ValidMPNum();
  return sim.cur_matnum;
}

int
gbl_sim_SetCurrTablesGP(void)
{
  sim.cur_gpnum = gas_ValidGPNum();
  return sim.cur_gpnum;
}

int
gbl_sim_SetCurrTablesAU(void)
{
  sim.cur_spring_num = gas_ValidSpringNum();
  sim.cur_spdsheet_num = gas_ValidSpdSheetNum();
  return sim.cur_spdsheet_num;
}
