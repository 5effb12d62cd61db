#ifndef GAS_MP_H
#define GAS_MP_H

// The material table: one base entry per material plus any number of temperature records
// (entries of the same name with ref_mat 1, each holding the constants at its ref_temp).
// Keys are slot indices: they start at 0, survive other deletions, and the key removed last
// is handed out next. An entry shares its property record with every copy taken of it.

#include "Gas/gas_defs.h"

/// Property record of a material; the table owns the records its entries point to.
struct mpHandle {
  int mat_type; ///< 0 elastic isotropic, 1 elastic-plastic isotropic, 2 elastic orthotropic,
                ///< 3 elastic-plastic orthotropic
  float E11, E22, E33;
  float G12, G23, G31;
  float v12, v23, v13;
  float sigma_eff;
  int harden_num; ///< stress-strain sheet key of the hardening curve
  float kIc1, kIc2;
  float CTOAc1, CTOAc2;
  float CTOAc1_Init, CTOAc2_Init;
  float density;
  float alpha11, alpha22, alpha33;
  float therm_cond11, therm_cond22, therm_cond33;
  float spec_heat;
  float enthalpy;
  float ref_temp;
  int ref_mat; ///< 0 base material, 1 temperature record
  int cs_num;  ///< coordinate-system key of orthotropic constants
};

/// Material entry.
struct gasMatProps {
  mpHandle *mp_handle;
  gasString32 name;
};

/// Most temperature records of one material, the room of gas_GetMPs_Temp's array.
inline constexpr int gasMaxTempRecords = 20;

/// Empties the table (releasing every property record) and adds the base material "steel",
/// which gets key 0.
void gas_InitMPs(void);
/// Fills entry for a new material: name "mat_#" and a new property record (mpInit).
void gas_DefaultMP(gasMatProps *entry);

/// Lowest key into *key (temperature records included); -1 and gasFalse for an empty table.
gasBoolean gas_GetFirstMP(int *key);
/// Next key above *key into *key; gasFalse and *key unchanged when there is none.
gasBoolean gas_GetNextMP(int *key);
/// Lowest key, or -1 for an empty table.
int gas_ValidMPNum(void);
/// Number of base materials, stored and returned.
int gas_GetNumMPs(int *num);
/// Number of entries, temperature records included, stored and returned.
int gas_GetNumMPsTotal(int *num);
/// gasTrue when an entry (temperature records included) has exactly this name.
gasBoolean gas_ReferenceMPName(const char *name);
/// Key of the base material of that name; gasFalse and *key unchanged when there is none.
gasBoolean gas_GetMPFromName(const char *name, int *key);
/// A copy of the entry of key (sharing its record); gasFalse with the slot table's message for
/// a key not in use, *entry unchanged.
gasBoolean gas_GetMPs(int key, gasMatProps *entry);
/// Copies, in key order, the first gasMaxTempRecords entries named as base whose ref_mat is not
/// 0 into a new array of gasMaxTempRecords entries (*temp_data, released by the caller with
/// utl_free; entries beyond the count undefined). Stores and returns the count.
int gas_GetMPs_Temp(gasMatProps base, int *num_temp, gasMatProps **temp_data);
/// Marks the model changed; adds base (its key into *key), then the num_temp records of
/// temp_data in array order.
void gas_AddMPs(gasMatProps *base, int num_temp, gasMatProps *temp_data, int *key);
/// Marks the model changed; overwrites the base entry of key, removes every record of ref_mat 1
/// named as the given base (their property records stay) and adds the given records. A key not
/// in use gives the slot table's message, changes nothing and returns gasFalse.
gasBoolean gas_SetMPs(gasMatProps *base, int num_temp, gasMatProps *temp_data, int key);
/// Marks the model changed; removes the entry of key (its record stays: copies may use it),
/// then releases and removes every remaining entry of its name. A key not in use gives the slot
/// table's message and returns gasFalse.
gasBoolean gas_DeleteMPs(int key);
/// Key of the slot-th base material (from 1, key order) into *key; for a slot out of range the
/// lowest key (-1 when empty) and gasFalse.
gasBoolean gas_GetMatnumMPs(int slot, int *key);
/// Position (from 1) of key among the base materials into *slot; 1 and gasFalse when key is no
/// base material.
gasBoolean gas_GetSlotMPs(int key, int *slot);

/// A new property record with the values of a new material (E11 29e6, v12 0.32, ...).
void mpInit(mpHandle **record);
/// Releases a property record; null is ignored.
void mpFree(mpHandle *record);

#endif
