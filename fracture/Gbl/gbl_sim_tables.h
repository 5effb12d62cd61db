#ifndef GBL_SIM_TABLES_H
#define GBL_SIM_TABLES_H

// Current entries of the simulation pages, pointed at the first keys of their tables whenever
// the simulation tables are reset.

/// Makes the first material key (-1 for an empty table) the current material; returns it.
int gbl_sim_SetCurrTablesMP(void);
/// Makes the first group-property key (-1 for an empty table) the current one; returns it.
int gbl_sim_SetCurrTablesGP(void);
/// Makes the first spring and stress-strain sheet keys (-1 for an empty table) the current
/// ones; returns the sheet's.
int gbl_sim_SetCurrTablesAU(void);

#endif
