// Current entries of the material, group-property and spring pages, reset to the first keys of
// their simulation tables.
#include "Gbl/gbl_sim_tables.h"

#include "Gas/gas_gp.h"
#include "Gas/gas_mp.h"
#include "Gas/gas_spring.h"

constinit GblSimTables gbl_sim_cur{-1, -1, -1, -1};

int
gbl_sim_SetCurrTablesMP(void)
{
  gbl_sim_cur.cur_matnum = gas_ValidMPNum();
  return gbl_sim_cur.cur_matnum;
}

int
gbl_sim_SetCurrTablesGP(void)
{
  gbl_sim_cur.cur_gpnum = gas_ValidGPNum();
  return gbl_sim_cur.cur_gpnum;
}

int
gbl_sim_SetCurrTablesAU(void)
{
  gbl_sim_cur.cur_spring_num = gas_ValidSpringNum();
  gbl_sim_cur.cur_spdsheet_num = gas_ValidSpdSheetNum();
  return gbl_sim_cur.cur_spdsheet_num;
}
