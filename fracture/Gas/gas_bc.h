#ifndef GAS_BC_H
#define GAS_BC_H

// Boundary conditions in four tables by the kind of entity they hold for (the model as a
// whole, faces, edges, vertices), each entry a name plus its own slot table of records (one
// per shell layer; the model kind has exactly one), and the table of boundary-condition sets
// (load cases). Key -1 stands for no condition: the getters then give the default record, a
// fixed name and one layer. Messages of these tables go to standard output, one line each.

#include "Gas/gas_defs.h"
#include "Utl/tbl.h"

/// Body load of the model.
struct gasModelBCs {
  int model_bc; ///< 0 none, 1 rotation, 2 linear acceleration
  float rotation[3];
  float acceleration[3];
  int bc_setid; ///< set key
  int mrp_num;  ///< result-mesh key supplying the values, or -1
};

/// One layer of a face condition.
struct gasFaceBCs {
  int local;           ///< 0 global, 1 the entity's own local frame, 2 coordinate system cs_num
  int bc_setid;        ///< set key
  int cs_num;          ///< coordinate-system key, or -1
  gasBoolean force[6]; ///< per component: gasTrue a load (traction, moment), else a motion
  float unif_val[6];   ///< uniform value of each component
  int mrp_num;         ///< result-mesh key supplying non-uniform values, or -1
};

/// One layer of an edge condition: the fields of a face layer.
struct gasEdgeBCs {
  int local;
  int bc_setid;
  int cs_num;
  gasBoolean force[6];
  float unif_val[6];
  int mrp_num;
};

/// One layer of a vertex condition: a face layer without mrp_num.
struct gasVtBCs {
  int local;
  int bc_setid;
  int cs_num;
  gasBoolean force[6];
  float unif_val[6];
};

struct gasModelBCsTB {
  gasString32 fname;
  tblHandle layerTB; ///< one gasModelBCs under key 0, owned by the entry
};

struct gasFaceBCsTB {
  gasString32 fname;
  int num_layers;
  tblHandle layerTB; ///< layer i under key i, owned by the entry
};

struct gasEdgeBCsTB {
  gasString32 fname;
  int num_layers;
  tblHandle layerTB;
};

struct gasVtBCsTB {
  gasString32 fname;
  int num_layers;
  tblHandle layerTB;
};

struct gasBCSet {
  gasString32 name;
};

/// Empties the four condition tables, releasing every layer table.
void gas_InitBCs(void);

/// Mark the model changed; add an entry named name with new layers (model: one record) and
/// store its key.
void gas_NewModelBCs(const char *name, int *key);
void gas_NewFaceBCs(const char *name, int num_layers, int *key);
void gas_NewEdgeBCs(const char *name, int num_layers, int *key);
void gas_NewVertBCs(const char *name, int num_layers, int *key);

/// Mark the model changed; add an entry "no name given" of one layer, a copy of rec.
void gas_AddModelBCs(gasModelBCs *rec, int *key);
void gas_AddFaceBCs(gasFaceBCs *rec, int *key);
void gas_AddEdgeBCs(gasEdgeBCs *rec, int *key);
void gas_AddVertBCs(gasVtBCs *rec, int *key);

/// Mark the model changed; release the entry's layers and remove it. A key not in use gives
/// the slot table's message and gasFalse.
gasBoolean gas_FreeModelBCs(int key);
gasBoolean gas_FreeFaceBCs(int key);
gasBoolean gas_FreeEdgeBCs(int key);
gasBoolean gas_FreeVertBCs(int key);

/// Rename the entry (no change mark); gasFalse with the slot table's message for a key not in
/// use.
gasBoolean gas_SetModelBCName(int key, const char *name);
gasBoolean gas_SetFaceBCName(int key, const char *name);
gasBoolean gas_SetEdgeBCName(int key, const char *name);
gasBoolean gas_SetVertBCName(int key, const char *name);

/// Change only the stored layer count (the layer table stays); as the renaming.
gasBoolean gas_SetFaceBCNumLayers(int key, int num_layers);
gasBoolean gas_SetEdgeBCNumLayers(int key, int num_layers);
gasBoolean gas_SetVertBCNumLayers(int key, int num_layers);

/// Mark the model changed and overwrite layer `layer` (model: its only record, whatever
/// layer says). A key or layer not in the tables gives the slot table's message, changes
/// nothing and returns gasFalse.
gasBoolean gas_SetModelBCs(int key, int layer, gasModelBCs *rec);
gasBoolean gas_SetFaceBCs(int key, int layer, gasFaceBCs *rec);
gasBoolean gas_SetEdgeBCs(int key, int layer, gasEdgeBCs *rec);
gasBoolean gas_SetVtBCs(int key, int layer, gasVtBCs *rec);

/// Key -1: the default record. Otherwise a copy of layer `layer` (model: its only record); a
/// key or layer not in the tables gives the slot table's message, gasFalse and *rec unchanged.
gasBoolean gas_GetModelBCs(int key, int layer, gasModelBCs *rec);
gasBoolean gas_GetFaceBCs(int key, int layer, gasFaceBCs *rec);
gasBoolean gas_GetEdgeBCs(int key, int layer, gasEdgeBCs *rec);
gasBoolean gas_GetVtBCs(int key, int layer, gasVtBCs *rec);

/// Key -1: "no model boundary condition" (face, edge, vertex alike). Otherwise the name
/// inside the table; "" with the slot table's message for a key not in use.
const char *gas_GetModelBCName(int key);
const char *gas_GetFaceBCName(int key);
const char *gas_GetEdgeBCName(int key);
const char *gas_GetVertBCName(int key);

/// Key -1: 1; otherwise the stored count (0 with the slot table's message for a key not in
/// use).
int gas_GetFaceBCNumLayers(int key);
int gas_GetEdgeBCNumLayers(int key);
int gas_GetVertBCNumLayers(int key);

/// Number of entries, stored and returned.
int gas_GetNumModelBCs(int *num);
int gas_GetNumFaceBCs(int *num);
int gas_GetNumEdgeBCs(int *num);
int gas_GetNumVertBCs(int *num);

/// Lowest key into *key (-1 and gasFalse when empty); next key above *key (gasFalse and *key
/// unchanged when none).
gasBoolean gas_GetFirstModelBC(int *key);
gasBoolean gas_GetNextModelBC(int *key);
gasBoolean gas_GetFirstFaceBC(int *key);
gasBoolean gas_GetNextFaceBC(int *key);
gasBoolean gas_GetFirstEdgeBC(int *key);
gasBoolean gas_GetNextEdgeBC(int *key);
gasBoolean gas_GetFirstVertBC(int *key);
gasBoolean gas_GetNextVertBC(int *key);

/// Key of the slot-th entry (from 1) and gasTrue; -1 and gasFalse for a slot out of range.
gasBoolean gas_GetBcnumModelBCs(int slot, int *key);
gasBoolean gas_GetBcnumFaceBCs(int slot, int *key);
gasBoolean gas_GetBcnumEdgeBCs(int slot, int *key);
gasBoolean gas_GetBcnumVertBCs(int slot, int *key);

/// gasTrue when a condition of the kind has the name: entity 0 vertex, 1 edge, 2 face, 3
/// model; any other entity gives gasTrue.
gasBoolean gas_ReferenceBCName(const char *name, int entity);
/// gasTrue when -1e-6 < *value < 1e-6.
gasBoolean gas_ZeroVal(float *value);

/// Empties the set table and adds "default BC set", key 0.
void gas_InitBCSet(void);
/// Marks the model changed; adds a copy of set and stores its key.
void gas_AddBCSet(gasBCSet *set, int *key);
/// Marks the model changed; removes the set of key, except key 0 ("Cannot delete defaut BC
/// set" is printed instead). A key not in use gives the slot table's message and gasFalse.
gasBoolean gas_DeleteBCSet(int key);
/// Overwrites the set of key (no change mark); gasFalse with the slot table's message for a
/// key not in use.
gasBoolean gas_SetBCSet(gasBCSet *set, int key);
/// A copy of the set of key; gasFalse with the slot table's message for a key not in use.
gasBoolean gas_GetBCSet(int key, gasBCSet *set);
gasBoolean gas_GetFirstBCSet(int *key);
gasBoolean gas_GetNextBCSet(int *key);
int gas_GetNumBCSet(int *num);
/// Lowest key, or -1 for an empty table.
int gas_ValidBCSetNum(void);
gasBoolean gas_ReferenceBCSetName(const char *name);
/// Key of the first set of that name; "gas_GetBCSetFromName: invalid name " printed and
/// gasFalse (key unchanged) when none has it.
gasBoolean gas_GetBCSetFromName(const char *name, int *key);
/// Key of the slot-th set (from 1); the lowest key and gasFalse for a slot out of range.
gasBoolean gas_GetBCSetnumBCSet(int slot, int *key);
/// Copies the name of the slot-th set (out of range: the first set's) into name; gasFalse
/// only when there is no set at all.
gasBoolean gas_GetBCSetName(int slot, char *name);

#endif
