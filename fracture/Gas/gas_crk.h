#ifndef GAS_CRK_H
#define GAS_CRK_H

// The crack table: every crack object of the model under a small key, its tag, with its
// crack type. Crack classes register an object when they make it and remove it when they
// free it; the table does not own the objects, but its reset sends "free" to each.

#include "Gas/gas_defs.h"
#include "Odcp/odc_defs.h"

/// Crack entry.
struct gasCrk {
  OdcObject obj;
  gasCrkType type;
};

/// Sends "free" to every registered object (from the second call on) and empties the table.
void gas_InitCRK(void);
/// Registers obj with its type (the tag is had from gas_GetCRKtag).
void gas_AddCRK(gasCrkType type, OdcObject obj);
/// Removes the entry of obj; an object not in the table gives the slot table's message for
/// key -1.
void gas_RemoveCRK(OdcObject obj);
/// The object of tag and gasTrue; gasFalse, silently and *obj unchanged, for a tag not in use.
gasBoolean gas_GetCRK(gasTag tag, OdcObject *obj);
/// The tag of the entry holding obj, or -1.
gasTag gas_GetCRKtag(OdcObject obj);
/// The first object (tag order) whose "nameOf" answer equals name; gasFalse and *obj unchanged
/// when none does.
gasBoolean gas_GetCRKFromName(const char *name, OdcObject *obj);
/// Number of cracks, stored and returned.
int gas_GetNumCRKs(int *num);
/// Lowest tag, or -1 for an empty table.
gasTag gas_GetFirst(void);
/// Next tag above *tag into *tag; gasFalse and *tag unchanged when there is none.
gasBoolean gas_GetNext(gasTag *tag);
/// Tag of the slot-th crack (from 1); for a slot out of range the lowest tag (-1 when empty).
gasTag gas_CrknumOfSlot(int slot);
/// A name, root by type ("ThreeDCrack_" ...) and the lowest number from 0, that no crack
/// answers to "nameOf". The text lives in a buffer that the next call overwrites.
const char *gas_UniqueCRKName(gasCrkType type);

#endif
