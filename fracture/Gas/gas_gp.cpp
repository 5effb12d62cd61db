// The group-property table: shell and plate cross-sections as stacks of layers.
#include "Gas/gas_gp.h"

#include "Gas/gas_int.h"
#include "Gas/gas_mp.h"
#include "Gas/gas_spring.h"

#include <algorithm>
#include <cstddef>

// Layers are value records: their memory image is the layer entry of the model file.
static_assert(sizeof(gasLP) == 52 && offsetof(gasLP, mp_num) == 12 &&
              offsetof(gasLP, dist_paral) == 28 && offsetof(gasLP, space_column) == 48);

namespace {

// One file-wide slot table holds the entries, and each entry owns a second slot table of layers
// through layerTB. gas_InitGPs makes the outer table, so it has to run before the other calls.
// Whatever drops an entry must free layerTB first, since the outer table holds just the handle.
struct GpState {
  tblHandle table;
  bool initialised;
};

constinit GpState gp{nullptr, false};

gasLP
new_layer(void)
{
  gasLP layer{};
  layer.geo_type = 0;
  layer.thickness = 0.036f;
  // The keys are taken from the material and spring tables as they stand now, so those tables need
  // their entries before a layer is made.
  layer.mp_num = gas_ValidMPNum();
  layer.conn_low_layer = 0;
  layer.low_rp_num = gas_ValidSpringNum();
  layer.low_adh_num = gas_ValidSpringNum();
  return layer;
}

// The layer table of key, or null after the slot table's message.
tblHandle
layers_of(int key)
{
  tblPtr data;
  if (!tblGET(gp.table, key, &data))
    return nullptr;
  return reinterpret_cast<gasGPs *>(data)->layerTB;
}

} // namespace

tblHandle *
gas_table_gp(void)
{
  return &gp.table;
}

void
gas_InitGPs(void)
{
  if (gp.initialised) {
    // Layer tables go first, while their handles can still be read from the entries.
    gas_tb_each<gasGPs>(gp.table, [](int, gasGPs &e) {
      if (e.layerTB)
        tblFREE(&e.layerTB);
      return true;
    });
    tblFREE(&gp.table);
  } else {
    gp.initialised = true;
  }
  tblINIT(&gp.table, sizeof(gasGPs), gas_growth_gp);
  int key;
  gas_NewGPs("geom_set_1", 1, &key);
}

void
gas_NewGPs(const char *name, int num_layers, int *key)
{
  gas_mark_changed();
  gasGPs entry{};
  gas_copy_name(entry.name, name);
  entry.num_layers = num_layers;
  tblINIT(&entry.layerTB, sizeof(gasLP), std::max(num_layers, 1));
  gasLP layer = new_layer();
  // A fresh table hands out keys in order, so num_layers 3 gives equal layers under keys 0, 1 and
  // 2; a count of 0 leaves an empty table.
  for (int i = 0; i < num_layers; i++)
    gas_tb_add(entry.layerTB, layer);
  *key = gas_tb_add(gp.table, entry);
}

gasBoolean
gas_FreeGPs(int key)
{
  gas_mark_changed();
  // Looked up before the delete, so that the layer table can be freed and the result can tell
  // whether key was in use.
  gasGPs *entry = gas_tb_at<gasGPs>(gp.table, key);
  if (entry && entry->layerTB)
    tblFREE(&entry->layerTB);
  tblDELETE(gp.table, key); // reports a key not in use
  return entry ? gasTrue : gasFalse;
}

gasBoolean
gas_SetGPName(int key, const char *name)
{
  tblPtr data;
  if (!tblGET(gp.table, key, &data))
    return gasFalse;
  gas_copy_name(reinterpret_cast<gasGPs *>(data)->name, name);
  return gasTrue;
}

gasBoolean
gas_SetGPNumLayers(int key, int num_layers)
{
  tblPtr data;
  if (!tblGET(gp.table, key, &data))
    return gasFalse;
  reinterpret_cast<gasGPs *>(data)->num_layers = num_layers;
  return gasTrue;
}

gasBoolean
gas_SetGPs(int key, int layer, gasLP *prop)
{
  // The mark comes before the look-ups, so a refused key or layer marks the model too.
  gas_mark_changed();
  tblHandle layers = layers_of(key);
  if (!layers)
    return gasFalse;
  return gas_tb_replace(layers, *prop, layer) ? gasTrue : gasFalse;
}

const char *
gas_GetGPName(int key)
{
  tblPtr data;
  if (!tblGET(gp.table, key, &data))
    return "";
  return reinterpret_cast<gasGPs *>(data)->name;
}

int
gas_GetGPNumLayers(int key)
{
  tblPtr data;
  if (!tblGET(gp.table, key, &data))
    return 0;
  return reinterpret_cast<gasGPs *>(data)->num_layers;
}

gasBoolean
gas_GetGPs(int key, int layer, gasLP *prop)
{
  // The work is done on a local copy, so the overrides for key 0 do not reach the stored layer.
  tblHandle layers = layers_of(key);
  gasLP copy;
  if (!layers || !gas_tb_get(layers, layer, &copy, sizeof(copy)))
    return gasFalse;
  // The property that every new face gets is read as one with shared nodes, whatever its
  // stored connection.
  if (key == 0) {
    // Type, thickness, offset and material stay as stored. Passing this result back to gas_SetGPs
    // would store the overrides.
    copy.conn_low_layer = 0;
    copy.low_rp_num = gas_ValidSpringNum();
    copy.low_adh_num = gas_ValidSpringNum();
    copy.dist_paral = 0;
    copy.dist_perpen = 0;
    copy.num_rivet_rows = 0;
    copy.space_row = 0;
    copy.rivets_each_row = 0;
    copy.space_column = 0;
  }
  *prop = copy;
  return gasTrue;
}

gasBoolean
gas_GetFirstGP(int *key)
{
  *key = gas_tb_first(gp.table);
  return *key >= 0 ? gasTrue : gasFalse;
}

gasBoolean
gas_GetNextGP(int *key)
{
  return gas_tb_next(gp.table, key) ? gasTrue : gasFalse;
}

int
gas_GetNumGPs(int *num)
{
  *num = gas_tb_count(gp.table);
  return *num;
}

int
gas_ValidGPNum(void)
{
  return gas_tb_first(gp.table);
}

gasBoolean
gas_ReferenceGPName(const char *name)
{
  return gas_tb_find_name<gasGPs>(gp.table, name) >= 0 ? gasTrue : gasFalse;
}

gasBoolean
gas_GetGpnumGPs(int slot, int *key)
{
  // Positions count from 0 in gas_tb_key_at, hence slot - 1: with keys 0, 2 and 5, slot 2 gives
  // key 2 and slot 4 falls back to key 0.
  int found = gas_tb_key_at<gasGPs>(gp.table, slot - 1, [](const gasGPs &) { return true; });
  *key = found >= 0 ? found : gas_tb_first(gp.table);
  return found >= 0 ? gasTrue : gasFalse;
}

gasBoolean
gas_GetSlotGPs(int key, int *slot)
{
  int pos = 0;
  bool found = false;
  // The walk stops at the match: with keys 0, 2 and 5, key 5 gives position 3.
  gas_tb_each<gasGPs>(gp.table, [&](int k, gasGPs &) {
    pos++;
    found = k == key;
    return !found;
  });
  *slot = found ? pos : 1;
  return found ? gasTrue : gasFalse;
}
