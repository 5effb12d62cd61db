// The boundary-condition tables of the model, faces, edges and vertices, with their layers, and
// the table of boundary-condition sets.
#include "Gas/gas_bc.h"

#include "Gas/gas_int.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

// Layers are value records: their memory image is the layer entry of the model file.
static_assert(sizeof(gasModelBCs) == 36 && offsetof(gasModelBCs, bc_setid) == 28);
// The sum behind the numbers: three ints (12 bytes) and six 4-byte force flags (24) put unif_val
// at 36, and its six floats (24) put mrp_num at 60, for a size of 64. A field added or moved
// changes the file format, and these asserts then stop the build.
static_assert(sizeof(gasFaceBCs) == 64 && offsetof(gasFaceBCs, unif_val) == 36 &&
              offsetof(gasFaceBCs, mrp_num) == 60);
// The vertex record ends where a face record has mrp_num, hence 60 bytes rather than 64.
static_assert(sizeof(gasEdgeBCs) == sizeof(gasFaceBCs) && sizeof(gasVtBCs) == 60);

namespace {

// The two flags tell the init functions whether an earlier call left tables to release; the
// condition tables and the set table are reset independently.
struct BcState {
  tblHandle model, face, edge, vert, set;
  bool initialised, set_initialised;
};

constinit BcState bc{nullptr, nullptr, nullptr, nullptr, nullptr, false, false};

// The record given for key -1 and to every new layer: traction free, default set.
template <class L>
L
new_layer(void)
{
  // Value-initialisation zeroes unif_val. Together with force set to gasTrue below, each component
  // becomes a load of size zero, which is what makes the layer traction free rather than fixed.
  L layer{};
  layer.local = 0;
  layer.bc_setid = 0;
  layer.cs_num = -1;
  for (gasBoolean &f : layer.force)
    f = gasTrue;
  // Vertex layers have no mrp_num, so the assignment is compiled only for the kinds that do.
  if constexpr (requires { layer.mrp_num; })
    layer.mrp_num = -1;
  return layer;
}

gasModelBCs
new_model_bc(void)
{
  gasModelBCs m{};
  m.mrp_num = -1;
  return m;
}

// What differs by kind: the table, the layer record, the name for key -1.
template <class E, class L> struct Kind {
  // Points at the handle inside bc, not at the table, so a Kind stays valid when gas_InitBCs frees
  // a table and stores a new handle.
  tblHandle *table;
  const char *none_name;
};

const Kind<gasModelBCsTB, gasModelBCs> model_kind{&bc.model, "no model boundary condition"};
const Kind<gasFaceBCsTB, gasFaceBCs> face_kind{&bc.face, "no face boundary condition"};
const Kind<gasEdgeBCsTB, gasEdgeBCs> edge_kind{&bc.edge, "no edge boundary condition"};
const Kind<gasVtBCsTB, gasVtBCs> vert_kind{&bc.vert, "no vertex boundary condition"};

// True for entry types with a num_layers field. The model entry has none, since it holds a single
// record.
template <class E> constexpr bool layered = requires(E e)
{
  e.num_layers;
};

// Builds the entry on the stack with its own layer table, then stores it in the kind's table. The
// stored entry takes over the layerTB handle, so the local one must not be freed here. With
// num_layers 3, the same layer is added three times, under keys 0, 1 and 2.
template <class E, class L>
int
add_entry(const Kind<E, L> &k, const char *name, int num_layers, const L &layer)
{
  gas_mark_changed();
  E entry{};
  gas_copy_name(entry.fname, name);
  if constexpr (layered<E>)
    entry.num_layers = num_layers;
  // The growth step is kept at 1 or more, so an entry created with 0 layers still gets a table, an
  // empty one.
  tblINIT(&entry.layerTB, sizeof(L), std::max(num_layers, 1));
  for (int i = 0; i < num_layers; i++)
    gas_tb_add(entry.layerTB, layer);
  return gas_tb_add(*k.table, entry);
}

// The layer table has to go first: its handle is kept in the entry, and would be lost with it.
template <class E, class L>
gasBoolean
free_entry(const Kind<E, L> &k, int key)
{
  gas_mark_changed();
  E *entry = gas_tb_at<E>(*k.table, key);
  if (entry && entry->layerTB)
    tblFREE(&entry->layerTB);
  tblDELETE(*k.table, key); // reports a key not in use
  // By now entry is only a flag for whether the key was in use; its slot has been given up and
  // must not be read.
  return entry ? gasTrue : gasFalse;
}

// Returns the stored entry itself, so writes through the pointer change the table. A bad key is
// reported by tblGET, which is why callers just return their failure value.
template <class E, class L>
E *
entry_of(const Kind<E, L> &k, int key)
{
  tblPtr data;
  if (!tblGET(*k.table, key, &data))
    return nullptr;
  return reinterpret_cast<E *>(data);
}

// Writes into the stored entry. gas_copy_name cuts a long name to fit the field and turns a null
// one into an empty name.
template <class E, class L>
gasBoolean
set_name(const Kind<E, L> &k, int key, const char *name)
{
  E *e = entry_of(k, key);
  if (!e)
    return gasFalse;
  gas_copy_name(e->fname, name);
  return gasTrue;
}

// Works only for kinds with num_layers. No layer is made or dropped: an entry created with 2
// layers and set to 5 reports 5, yet layers 2 to 4 still cannot be read or set.
template <class E, class L>
gasBoolean
set_num_layers(const Kind<E, L> &k, int key, int num_layers)
{
  E *e = entry_of(k, key);
  if (!e)
    return gasFalse;
  e->num_layers = num_layers;
  return gasTrue;
}

// Replaces an existing layer and never appends one. The change mark comes before the look-up, so a
// failed call leaves the model marked too. Key -1 has no special meaning here, unlike in
// get_layer.
template <class E, class L>
gasBoolean
set_layer(const Kind<E, L> &k, int key, int layer, const L *rec)
{
  gas_mark_changed();
  E *e = entry_of(k, key);
  if (!e)
    return gasFalse;
  return gas_tb_replace(e->layerTB, *rec, layer) ? gasTrue : gasFalse;
}

template <class E, class L>
gasBoolean
get_layer(const Kind<E, L> &k, int key, int layer, L *rec, const L &none)
{
  // No entry is stored for -1, so the answer comes from none, whatever layer is asked for.
  if (key == -1) {
    *rec = none;
    return gasTrue;
  }
  E *e = entry_of(k, key);
  // A count raised by the Set...NumLayers calls may exceed the layers the table holds: the
  // layer table answers for itself.
  if (!e || !gas_tb_get(e->layerTB, layer, rec, sizeof(L)))
    return gasFalse;
  return gasTrue;
}

// The result is either a literal or the name field inside the table, so the caller must not free
// it, and a later rename shows through it.
template <class E, class L>
const char *
get_name(const Kind<E, L> &k, int key)
{
  if (key == -1)
    return k.none_name;
  E *e = entry_of(k, key);
  return e ? e->fname : "";
}

template <class E, class L>
int
get_num_layers(const Kind<E, L> &k, int key)
{
  // One layer agrees with get_layer, so a loop over the layers of key -1 runs once and gets the
  // default record.
  if (key == -1)
    return 1;
  E *e = entry_of(k, key);
  return e ? e->num_layers : 0;
}

// Slots count the entries in use from 1 and drift from the keys once something is deleted: with
// keys 0, 2 and 5 in use, slot 2 gives key 2 and slot 3 gives key 5.
template <class E, class L>
gasBoolean
by_slot(const Kind<E, L> &k, int slot, int *key)
{
  *key = gas_tb_key_at<E>(*k.table, slot - 1, [](const E &) { return true; });
  return *key >= 0 ? gasTrue : gasFalse;
}

// A name too long for the field matches nothing, not even the entry that was stored under its
// shortened form.
template <class E, class L>
bool
has_name(const Kind<E, L> &k, const char *name)
{
  return gas_tb_find<E>(*k.table, [name](const E &e) { return gas_name_equals(e.fname, name); }) >=
         0;
}

template <class E>
void
release_all(tblHandle *table)
{
  // The layer handles live in the entries, so this walk must finish before the table itself is
  // freed. Returning true keeps the walk going.
  gas_tb_each<E>(*table, [](int, E &e) {
    if (e.layerTB)
      tblFREE(&e.layerTB);
    return true;
  });
  tblFREE(table);
}

gasBoolean
first(tblHandle tb, int *key)
{
  *key = gas_tb_first(tb);
  return *key >= 0 ? gasTrue : gasFalse;
}

gasBoolean
next(tblHandle tb, int *key)
{
  return gas_tb_next(tb, key) ? gasTrue : gasFalse;
}

} // namespace

// Gives the address of the handle, so a holder sees the new table after gas_InitBCs; a copied
// handle would be stale. The same goes for the four functions below.
tblHandle *
gas_table_modelbc(void)
{
  return &bc.model;
}

tblHandle *
gas_table_facebc(void)
{
  return &bc.face;
}

tblHandle *
gas_table_edgebc(void)
{
  return &bc.edge;
}

tblHandle *
gas_table_vertbc(void)
{
  return &bc.vert;
}

tblHandle *
gas_table_bcset(void)
{
  return &bc.set;
}

// Must run before the first condition is added, as it creates the tables. On the first call there
// is nothing to release; later calls free the layers, then the tables. All earlier keys are void
// afterwards.
void
gas_InitBCs(void)
{
  if (bc.initialised) {
    release_all<gasModelBCsTB>(&bc.model);
    release_all<gasFaceBCsTB>(&bc.face);
    release_all<gasEdgeBCsTB>(&bc.edge);
    release_all<gasVtBCsTB>(&bc.vert);
  } else {
    bc.initialised = true;
  }
  tblINIT(&bc.model, sizeof(gasModelBCsTB), gas_growth_bc);
  tblINIT(&bc.face, sizeof(gasFaceBCsTB), gas_growth_bc);
  tblINIT(&bc.edge, sizeof(gasEdgeBCsTB), gas_growth_bc);
  tblINIT(&bc.vert, sizeof(gasVtBCsTB), gas_growth_bc);
}

void
gas_NewModelBCs(const char *name, int *key)
{
  *key = add_entry(model_kind, name, 1, new_model_bc());
}

void
gas_NewFaceBCs(const char *name, int num_layers, int *key)
{
  *key = add_entry(face_kind, name, num_layers, new_layer<gasFaceBCs>());
}

void
gas_NewEdgeBCs(const char *name, int num_layers, int *key)
{
  *key = add_entry(edge_kind, name, num_layers, new_layer<gasEdgeBCs>());
}

void
gas_NewVertBCs(const char *name, int num_layers, int *key)
{
  *key = add_entry(vert_kind, name, num_layers, new_layer<gasVtBCs>());
}

void
gas_AddModelBCs(gasModelBCs *rec, int *key)
{
  *key = add_entry(model_kind, "no name given", 1, *rec);
}

void
gas_AddFaceBCs(gasFaceBCs *rec, int *key)
{
  *key = add_entry(face_kind, "no name given", 1, *rec);
}

void
gas_AddEdgeBCs(gasEdgeBCs *rec, int *key)
{
  *key = add_entry(edge_kind, "no name given", 1, *rec);
}

void
gas_AddVertBCs(gasVtBCs *rec, int *key)
{
  *key = add_entry(vert_kind, "no name given", 1, *rec);
}

gasBoolean
gas_FreeModelBCs(int key)
{
  return free_entry(model_kind, key);
}

gasBoolean
gas_FreeFaceBCs(int key)
{
  return free_entry(face_kind, key);
}

gasBoolean
gas_FreeEdgeBCs(int key)
{
  return free_entry(edge_kind, key);
}

gasBoolean
gas_FreeVertBCs(int key)
{
  return free_entry(vert_kind, key);
}

gasBoolean
gas_SetModelBCName(int key, const char *name)
{
  return set_name(model_kind, key, name);
}

gasBoolean
gas_SetFaceBCName(int key, const char *name)
{
  return set_name(face_kind, key, name);
}

gasBoolean
gas_SetEdgeBCName(int key, const char *name)
{
  return set_name(edge_kind, key, name);
}

gasBoolean
gas_SetVertBCName(int key, const char *name)
{
  return set_name(vert_kind, key, name);
}

gasBoolean
gas_SetFaceBCNumLayers(int key, int num_layers)
{
  return set_num_layers(face_kind, key, num_layers);
}

gasBoolean
gas_SetEdgeBCNumLayers(int key, int num_layers)
{
  return set_num_layers(edge_kind, key, num_layers);
}

gasBoolean
gas_SetVertBCNumLayers(int key, int num_layers)
{
  return set_num_layers(vert_kind, key, num_layers);
}

// The unnamed layer argument is ignored; the single record is always under key 0.
gasBoolean
gas_SetModelBCs(int key, int, gasModelBCs *rec)
{
  return set_layer(model_kind, key, 0, rec);
}

gasBoolean
gas_SetFaceBCs(int key, int layer, gasFaceBCs *rec)
{
  return set_layer(face_kind, key, layer, rec);
}

gasBoolean
gas_SetEdgeBCs(int key, int layer, gasEdgeBCs *rec)
{
  return set_layer(edge_kind, key, layer, rec);
}

gasBoolean
gas_SetVtBCs(int key, int layer, gasVtBCs *rec)
{
  return set_layer(vert_kind, key, layer, rec);
}

gasBoolean
gas_GetModelBCs(int key, int, gasModelBCs *rec)
{
  return get_layer(model_kind, key, 0, rec, new_model_bc());
}

gasBoolean
gas_GetFaceBCs(int key, int layer, gasFaceBCs *rec)
{
  return get_layer(face_kind, key, layer, rec, new_layer<gasFaceBCs>());
}

gasBoolean
gas_GetEdgeBCs(int key, int layer, gasEdgeBCs *rec)
{
  return get_layer(edge_kind, key, layer, rec, new_layer<gasEdgeBCs>());
}

gasBoolean
gas_GetVtBCs(int key, int layer, gasVtBCs *rec)
{
  return get_layer(vert_kind, key, layer, rec, new_layer<gasVtBCs>());
}

const char *
gas_GetModelBCName(int key)
{
  return get_name(model_kind, key);
}

const char *
gas_GetFaceBCName(int key)
{
  return get_name(face_kind, key);
}

const char *
gas_GetEdgeBCName(int key)
{
  return get_name(edge_kind, key);
}

const char *
gas_GetVertBCName(int key)
{
  return get_name(vert_kind, key);
}

int
gas_GetFaceBCNumLayers(int key)
{
  return get_num_layers(face_kind, key);
}

int
gas_GetEdgeBCNumLayers(int key)
{
  return get_num_layers(edge_kind, key);
}

int
gas_GetVertBCNumLayers(int key)
{
  return get_num_layers(vert_kind, key);
}

// Gives 0 before gas_InitBCs has run, because gas_tb_count accepts a null handle.
int
gas_GetNumModelBCs(int *num)
{
  return *num = gas_tb_count(bc.model);
}

int
gas_GetNumFaceBCs(int *num)
{
  return *num = gas_tb_count(bc.face);
}

int
gas_GetNumEdgeBCs(int *num)
{
  return *num = gas_tb_count(bc.edge);
}

int
gas_GetNumVertBCs(int *num)
{
  return *num = gas_tb_count(bc.vert);
}

gasBoolean
gas_GetFirstModelBC(int *key)
{
  return first(bc.model, key);
}

gasBoolean
gas_GetNextModelBC(int *key)
{
  return next(bc.model, key);
}

gasBoolean
gas_GetFirstFaceBC(int *key)
{
  return first(bc.face, key);
}

gasBoolean
gas_GetNextFaceBC(int *key)
{
  return next(bc.face, key);
}

gasBoolean
gas_GetFirstEdgeBC(int *key)
{
  return first(bc.edge, key);
}

gasBoolean
gas_GetNextEdgeBC(int *key)
{
  return next(bc.edge, key);
}

gasBoolean
gas_GetFirstVertBC(int *key)
{
  return first(bc.vert, key);
}

gasBoolean
gas_GetNextVertBC(int *key)
{
  return next(bc.vert, key);
}

gasBoolean
gas_GetBcnumModelBCs(int slot, int *key)
{
  return by_slot(model_kind, slot, key);
}

gasBoolean
gas_GetBcnumFaceBCs(int slot, int *key)
{
  return by_slot(face_kind, slot, key);
}

gasBoolean
gas_GetBcnumEdgeBCs(int slot, int *key)
{
  return by_slot(edge_kind, slot, key);
}

gasBoolean
gas_GetBcnumVertBCs(int slot, int *key)
{
  return by_slot(vert_kind, slot, key);
}

// The entity number is the dimension of the thing the condition holds for, from 0 for a vertex to
// 3 for the whole model.
gasBoolean
gas_ReferenceBCName(const char *name, int entity)
{
  switch (entity) {
  case 0:
    return has_name(vert_kind, name) ? gasTrue : gasFalse;
  case 1:
    return has_name(edge_kind, name) ? gasTrue : gasFalse;
  case 2:
    return has_name(face_kind, name) ? gasTrue : gasFalse;
  case 3:
    return has_name(model_kind, name) ? gasTrue : gasFalse;
  default:
    return gasTrue;
  }
}

// Both bounds are exclusive: 5e-7 counts as zero, 1e-6f does not. A NaN fails both comparisons and
// gives gasFalse.
gasBoolean
gas_ZeroVal(float *value)
{
  return *value > -1e-6f && *value < 1e-6f ? gasTrue : gasFalse;
}

void
gas_InitBCSet(void)
{
  if (bc.set_initialised)
    tblFREE(&bc.set);
  else
    bc.set_initialised = true;
  tblINIT(&bc.set, sizeof(gasBCSet), gas_growth_bcset);
  gasBCSet set{};
  gas_copy_name(set.name, "default BC set");
  int key;
  gas_AddBCSet(&set, &key);
  // New layers and model records carry bc_setid 0, so the default set has to be the first entry of
  // the fresh table.
  if (key != 0)
    printf("gas_InitBCSet(): default BC set not equal to 0\n");
}

void
gas_AddBCSet(gasBCSet *set, int *key)
{
  gas_mark_changed();
  *key = gas_tb_add(bc.set, gas_named_copy(*set));
}

// The model is marked changed even when the deletion is refused. Conditions whose bc_setid holds
// the removed key are not visited.
gasBoolean
gas_DeleteBCSet(int key)
{
  gas_mark_changed();
  if (key == 0) {
    printf("Cannot delete defaut BC set\n");
    return gasFalse;
  }
  return tblDELETE(bc.set, key) ? gasTrue : gasFalse;
}

// Key 0 is accepted here: the default set can be overwritten, though not deleted.
gasBoolean
gas_SetBCSet(gasBCSet *set, int key)
{
  return gas_tb_replace(bc.set, gas_named_copy(*set), key) ? gasTrue : gasFalse;
}

gasBoolean
gas_GetBCSet(int key, gasBCSet *set)
{
  return gas_tb_get(bc.set, key, set, sizeof(gasBCSet)) ? gasTrue : gasFalse;
}

gasBoolean
gas_GetFirstBCSet(int *key)
{
  return first(bc.set, key);
}

gasBoolean
gas_GetNextBCSet(int *key)
{
  return next(bc.set, key);
}

int
gas_GetNumBCSet(int *num)
{
  return *num = gas_tb_count(bc.set);
}

int
gas_ValidBCSetNum(void)
{
  return gas_tb_first(bc.set);
}

gasBoolean
gas_ReferenceBCSetName(const char *name)
{
  return gas_tb_find_name<gasBCSet>(bc.set, name) >= 0 ? gasTrue : gasFalse;
}

gasBoolean
gas_GetBCSetFromName(const char *name, int *key)
{
  const int found = gas_tb_find_name<gasBCSet>(bc.set, name);
  if (found < 0) {
    printf("gas_GetBCSetFromName: invalid name \n");
    return gasFalse;
  }
  *key = found;
  return gasTrue;
}

// With sets under keys 0 and 3, slot 2 gives key 3, while slot 7 gives key 0 and gasFalse. On an
// empty table *key becomes -1.
gasBoolean
gas_GetBCSetnumBCSet(int slot, int *key)
{
  const int found =
      gas_tb_key_at<gasBCSet>(bc.set, slot - 1, [](const gasBCSet &) { return true; });
  *key = found >= 0 ? found : gas_tb_first(bc.set);
  return found >= 0 ? gasTrue : gasFalse;
}

gasBoolean
gas_GetBCSetName(int slot, char *name)
{
  int key;
  // The result is ignored on purpose, since key is written either way: an out-of-range slot falls
  // back to the first set, and only -1 makes the look-up below fail.
  gas_GetBCSetnumBCSet(slot, &key);
  const gasBCSet *set = gas_tb_at<gasBCSet>(bc.set, key);
  if (!set)
    return gasFalse;
  // Copies the whole field, not just the text, so name must have room for a full gasString32.
  std::memcpy(name, set->name, sizeof(gasString32));
  return gasTrue;
}
