#ifndef GBL_SIM_TABLES_H
#define GBL_SIM_TABLES_H

// Current entries of the simulation pages, pointed at the first keys of their tables whenever
// the simulation tables are reset.

/// The current entries: keys of the active material (always a base material), geometric
/// property, spring and data table; -1 for none.
struct GblSimTables {
  int cur_matnum;
  int cur_gpnum;
  int cur_spring_num;
  int cur_spdsheet_num;
};
extern GblSimTables gbl_sim_cur;

/// Makes the first material key (-1 for an empty table) the current material; returns it.
int gbl_sim_SetCurrTablesMP(void);
/// Makes the first group-property key (-1 for an empty table) the current one; returns it.
int gbl_sim_SetCurrTablesGP(void);
/// Makes the first spring and stress-strain sheet keys (-1 for an empty table) the current
/// ones; returns the sheet's.
int gbl_sim_SetCurrTablesAU(void);

#endif
