#ifndef GAS_SPRING_H
#define GAS_SPRING_H

// The spring and stress-strain sheet tables. Both hold their data in the entries themselves;
// a spring's components refer to sheets by key, and so does the hardening curve of an
// elastic-plastic material.

#include "Gas/gas_defs.h"

/// Rigid link or generalized spring joining shell layers.
struct gasSpring {
  gasString32 name;
  int elem_type;      ///< 0 rigid link, 1 generalized spring
  float rg_scale;     ///< element scale factor of a rigid link
  int spring_type[6]; ///< per component (x, y, z translation, x, y, z rotation): 0 "elastic i",
                      ///< 1 "elastic all", 2 "elastic none", 3 "plastic i", 4 "plastic all"
  int sheet_table[6]; ///< per component, the stress-strain sheet key of its curve
};

/// Most points of a stress-strain sheet.
inline constexpr int gasMaxSheetPoints = 12;

/// Tabulated curve of up to gasMaxSheetPoints points.
struct gasSpdSheet {
  gasString32 name;
  int num_vals; ///< points in use
  float stress[gasMaxSheetPoints];
  float strain[gasMaxSheetPoints];
};

/// Empties the table and adds "spring_1" (rigid link, scale 1000000.0), which gets key 0.
void gas_InitSprings(void);
/// Marks the model changed; adds a copy of entry and stores its key.
void gas_AddSprings(gasSpring *entry, int *key);
/// Marks the model changed; overwrites the entry of key (a key not in use gives the slot
/// table's message, changes nothing and returns gasFalse).
gasBoolean gas_SetSprings(gasSpring *entry, int key);
/// Marks the model changed; removes the entry of key (a key not in use gives the slot table's
/// message and gasFalse).
gasBoolean gas_DeleteSprings(int key);
/// A copy of the entry of key; gasFalse with the slot table's message for a key not in use.
gasBoolean gas_GetSprings(int key, gasSpring *entry);
/// Key of the first entry of that name; when none prints "gas_GetSpringFromName: invalid name "
/// as a line and returns gasFalse, *key unchanged.
gasBoolean gas_GetSpringFromName(const char *name, int *key);
/// Lowest key into *key; -1 and gasFalse for an empty table.
gasBoolean gas_GetFirstSpring(int *key);
/// Next key above *key into *key; gasFalse and *key unchanged when there is none.
gasBoolean gas_GetNextSpring(int *key);
/// Number of entries, stored and returned.
int gas_GetNumSprings(int *num);
/// Lowest key, or -1 for an empty table.
int gas_ValidSpringNum(void);
/// gasTrue when an entry has exactly this name.
gasBoolean gas_ReferenceSpringName(const char *name);
/// Key of the slot-th entry (from 1) and gasTrue; the lowest key (-1 when empty) and gasFalse
/// for a slot out of range.
gasBoolean gas_GetSpringnumSprings(int slot, int *key);

/// Empties the table and adds "data_1" without points, which gets key 0.
void gas_InitSpdSheets(void);
/// Marks the model changed; adds a copy of entry and stores its key.
void gas_AddSpdSheets(gasSpdSheet *entry, int *key);
/// As gas_SetSprings.
gasBoolean gas_SetSpdSheets(gasSpdSheet *entry, int key);
/// As gas_DeleteSprings.
gasBoolean gas_DeleteSpdSheets(int key);
/// As gas_GetSprings.
gasBoolean gas_GetSpdSheets(int key, gasSpdSheet *entry);
/// As gas_GetSpringFromName, printing "gas_GetSpdSheetFromName: invalid name ".
gasBoolean gas_GetSpdSheetFromName(const char *name, int *key);
gasBoolean gas_GetFirstSpdSheet(int *key);
gasBoolean gas_GetNextSpdSheet(int *key);
int gas_GetNumSpdSheets(int *num);
int gas_ValidSpdSheetNum(void);
gasBoolean gas_ReferenceSpdSheetName(const char *name);
gasBoolean gas_GetSpdSheetnumSpdSheets(int slot, int *key);

#endif
