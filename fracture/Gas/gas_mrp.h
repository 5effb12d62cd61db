#ifndef GAS_MRP_H
#define GAS_MRP_H

// The result-mesh table: meshes with response values that supply non-uniform
// boundary-condition values, each under its file name, kept hashed (node numbers renumbered
// densely, connectivity as node indices, element boxes set) and, on demand, with a kd-tree of
// the element boxes. The table owns its meshes. None of its operations marks the model
// changed.

#include "Elc/mrp.h"
#include "Gas/gas_defs.h"

struct gasMRPTB {
  elcHandle *mrp;
  gasString32 fname;
};

/// Empties the table, releasing every mesh (mrpFreeRep).
void gas_InitMRP(void);
/// Adds {mesh, the first 31 characters of fname}, stores the key.
void gas_AddMRP(const char *fname, elcHandle *mesh, int *key);
/// Replaces the entry of key by {mesh, name}; gasFalse, silently, for a key not in use. The
/// mesh the entry held is not released.
gasBoolean gas_SetMRP(const char *name, elcHandle *mesh, int key);
/// Releases the mesh of key and removes the entry; a key not in use does nothing.
void gas_DeleteMRP(int key);
/// The table's mesh of key; gasFalse, silently, for a key not in use.
gasBoolean gas_GetMRP(int key, elcHandle **mesh);
/// A pointer to the entry's name inside the table; gasFalse for a key not in use.
gasBoolean gas_GetMRPfname(int key, char **fname);
/// gasTrue and the key of the first entry of that name.
gasBoolean gas_ReferenceMRPName(const char *name, int *key);
int gas_GetNumMRP(int *num);
gasBoolean gas_GetFirstMRP(int *key);
gasBoolean gas_GetNextMRP(int *key);
int gas_ValidMRPNum(void);
/// Key of the slot-th entry (from 1); the lowest key and gasFalse for a slot out of range.
gasBoolean gas_GetMRPnumMRP(int slot, int *key);

/// Replaces a raw mesh by a new hashed one (the old record is released): nodes renumbered in
/// order of first appearance, connectivity turned into node indices, element boxes set; a
/// tolerance of 0 becomes 0.1 times the smallest element-box diagonal, any other is kept.
/// gasFalse, with the mesh unchanged, when an element names a node that the mesh lacks.
gasBoolean gas_HashMRP(elcHandle **mesh);
/// The same hashed record made anew from a raw mesh that is left as it was; null when an
/// element names a node that the mesh lacks or a node number is negative.
elcHandle *gas_HashedCopyMRP(const elcHandle *raw);
/// Turns the connectivity of a hashed mesh back into node numbers (the hash stays, and so does
/// hash_created); gasFalse for a raw mesh.
gasBoolean gas_UnHashMRP(elcHandle **mesh);
/// Turns the node numbers of a hashed mesh's connectivity (gas_UnHashMRP) back into indices
/// through its hash, in place: the record and its tree stay what they were.
void gas_mrp_reindex(elcHandle *mesh);
/// Builds the kd-tree of the element boxes (element numbers as ids, 4 boxes a leaf), replacing
/// one built before.
void gas_KDTreeMRP(elcHandle *mesh);

#endif
