#ifndef GAS_CS_H
#define GAS_CS_H

// The coordinate-system table: user frames for orthotropic material constants and for
// boundary-condition values. Entries share their record with every copy taken of them.

#include "Gas/gas_defs.h"

/// Record of a coordinate system; the table owns the records its entries point to.
struct csHandle {
  int type; ///< 0 Cartesian, 1 cylindrical, 2 spherical
  float origin[3];
  float local[6]; ///< local x axis (0 to 2), then local z axis (3 to 5); y is z x x
  float rot[3];   ///< rotation angles in degrees
  int vec_rot;    ///< 0 the axes come from local, 1 from rot
};

/// Coordinate-system entry.
struct gasCoordSys {
  csHandle *cs_handle;
  gasString32 name;
};

/// Empties the table (releasing every record) and adds "default coord sys" with a zero record,
/// which gets key 0.
void gas_InitCS(void);
/// Fills entry for a new system: name "local coord sys" and a new zero record.
void gas_DefaultCS(gasCoordSys *entry);
/// Marks the model changed; adds a copy of entry and stores its key.
void gas_AddCS(gasCoordSys *entry, int *key);
/// Marks the model changed; removes the entry of key (its record stays: copies may use it).
/// A key not in use gives the slot table's message and gasFalse.
gasBoolean gas_DeleteCS(int key);
/// Overwrites the entry of key (no change mark); a key not in use gives the slot table's
/// message, changes nothing and returns gasFalse.
gasBoolean gas_SetCS(gasCoordSys *entry, int key);
/// A copy of the entry of key; gasFalse with the slot table's message for a key not in use.
gasBoolean gas_GetCS(int key, gasCoordSys *entry);
/// Lowest key into *key; -1 and gasFalse for an empty table.
gasBoolean gas_GetFirstCS(int *key);
/// Next key above *key into *key; gasFalse and *key unchanged when there is none.
gasBoolean gas_GetNextCS(int *key);
/// Number of entries, stored and returned.
int gas_GetNumCS(int *num);
/// Lowest key, or -1 for an empty table.
int gas_ValidCSNum(void);
/// gasTrue when an entry has exactly this name.
gasBoolean gas_ReferenceCSName(const char *name);
/// Key of the first entry (key order) of that name; gasFalse and *key unchanged when none.
gasBoolean gas_GetCSFromName(const char *name, int *key);
/// Key of the slot-th entry (from 1) and gasTrue; the lowest key (-1 when empty) and gasFalse
/// for a slot out of range.
gasBoolean gas_GetCSnumCS(int slot, int *key);
/// Copies the name of the slot-th entry (from 1) into name (room for a gasString32); gasFalse
/// and name unchanged for a slot out of range.
gasBoolean gas_GetCSName(int slot, char *name);
/// Copies the name of the entry of key into name; gasFalse with the slot table's message and
/// name unchanged for a key not in use.
gasBoolean gas_GetCSName_num(int key, char *name);

/// A new record with every field 0.
void csInit(csHandle **record);
/// Releases a record; null is ignored.
void csFree(csHandle *record);

#endif
