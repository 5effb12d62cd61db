#ifndef GAS_GP_H
#define GAS_GP_H

// The group-property table: the cross-section of a shell or plate region as a stack of
// layers. Each entry owns a slot table of its layers, layer i under key i.

#include "Gas/gas_defs.h"
#include "Utl/tbl.h"

/// One layer of a group property and its connection to the layer below.
struct gasLP {
  int geo_type; ///< 0 plane stress, 1 plane strain
  float thickness;
  float offset;       ///< eccentricity
  int mp_num;         ///< material key
  int conn_low_layer; ///< 0 shared nodes, 1 rivets, 2 rivets plus adhesive
  int low_rp_num;     ///< spring key of the rivet property
  int low_adh_num;    ///< spring key of the adhesive property (per unit area)
  float dist_paral;   ///< from the oriented parallel edge to the first rivet row
  float dist_perpen;  ///< from the oriented perpendicular edge to the first rivet row
  int num_rivet_rows;
  float space_row;
  int rivets_each_row;
  float space_column;
};

/// Group-property entry.
struct gasGPs {
  gasString32 name;
  int num_layers;
  tblHandle layerTB; ///< gasLP records, owned by the entry
};

/// Empties the table (releasing every layer table) and makes "geom_set_1" with one new layer
/// (gas_NewGPs), which gets key 0.
void gas_InitGPs(void);
/// Marks the model changed; adds an entry named name with num_layers new layers (thickness
/// 0.036, the first material and spring keys, shared nodes) and stores its key. The name is
/// not tested against the table.
void gas_NewGPs(const char *name, int num_layers, int *key);
/// Marks the model changed; releases the layer table of key and removes the entry. A key not
/// in use gives the slot table's message and gasFalse.
gasBoolean gas_FreeGPs(int key);
/// Renames the entry of key (no change mark); gasFalse with the slot table's message for a key
/// not in use.
gasBoolean gas_SetGPName(int key, const char *name);
/// Changes only the stored layer count of key (the layer table stays); as gas_SetGPName.
gasBoolean gas_SetGPNumLayers(int key, int num_layers);
/// Marks the model changed; overwrites layer `layer` of key. An invalid key or layer gives the
/// slot table's message, changes nothing and returns gasFalse.
gasBoolean gas_SetGPs(int key, int layer, gasLP *prop);
/// The name of key inside the table (valid until the entry goes or the table is reset or
/// read); "" with the slot table's message for a key not in use.
const char *gas_GetGPName(int key);
/// The stored layer count of key; 0 with the slot table's message for a key not in use.
int gas_GetGPNumLayers(int key);
/// A copy of layer `layer` of key; for key 0 the connection to the layer below reads as shared
/// nodes with the first spring key and no rivets. An invalid key or layer gives the slot
/// table's message, gasFalse and *prop unchanged.
gasBoolean gas_GetGPs(int key, int layer, gasLP *prop);
/// Lowest key into *key; -1 and gasFalse for an empty table.
gasBoolean gas_GetFirstGP(int *key);
/// Next key above *key into *key; gasFalse and *key unchanged when there is none.
gasBoolean gas_GetNextGP(int *key);
/// Number of entries, stored and returned.
int gas_GetNumGPs(int *num);
/// Lowest key, or -1 for an empty table.
int gas_ValidGPNum(void);
/// gasTrue when an entry has exactly this name.
gasBoolean gas_ReferenceGPName(const char *name);
/// Key of the slot-th entry (from 1) and gasTrue; the lowest key (-1 when empty) and gasFalse
/// for a slot out of range.
gasBoolean gas_GetGpnumGPs(int slot, int *key);
/// Position (from 1) of key in key order into *slot; 1 and gasFalse for a key not in use.
gasBoolean gas_GetSlotGPs(int key, int *slot);

#endif
