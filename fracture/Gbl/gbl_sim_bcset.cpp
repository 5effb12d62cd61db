// Boundary-condition sets (load cases): adding and deleting them, and the set chooser of the
// boundary-condition dialogs, which answers the chosen set's key.
#include "Gbl/gbl_sim.h"
#include "Gbl/gbl_sim_int.h"

#include <cstdio>
#include <vector>

#include "Gas/gas_bc.h"
#include "Gbl/gbl_vldrcurr.h"

// Keeps the table of boundary-condition sets usable from the dialogs: it lists the sets, lets the
// user pick, add, rename or delete one, and holds the current set's key. The list is built in
// table order and the chooser answers a position, which set_key_at turns into a key; position and
// key are different numbers and must not be mixed. Deletion first walks the model, face, edge and
// vertex entries through one shared template and is refused when an entry names the set.
int cur_bc_set_num = 0;

namespace {

const char *
set_name(int key)
{
  // The answered name lies in this static record, so it outlives the call but is overwritten by
  // the next one.
  static gasBCSet set;
  if (!gas_GetBCSet(key, &set))
    return "";
  return set.name;
}

// The name of the first entry with a layer in the set: model entries, then every layer of the
// face, edge and vertex entries, each table in key order; null when none uses it.
template <class R>
const char *
user_in(bool (*first)(int *),
        bool (*next)(int *),
        int (*layers)(int),
        bool (*get)(int, int, R *),
        const char *(*name)(int),
        int set)
{
  int key = -1;
  for (bool more = first(&key); more; more = next(&key)) {
    const int n = layers(key);
    for (int layer = 0; layer < n; layer++) {
      // A fresh record for each layer; a layer that cannot be read is skipped and never compared.
      R rec{};
      if (get(key, layer, &rec) && rec.bc_setid == set)
        return name(key);
    }
  }
  return nullptr;
}

// These small wrappers give the table calls the exact bool signatures user_in takes, since a
// function pointer does not convert its return type.
bool
first_model(int *k)
{
  return gas_GetFirstModelBC(k);
}
bool
next_model(int *k)
{
  return gas_GetNextModelBC(k);
}
// Model entries are walked as if they had a single layer, so user_in asks get_model for layer 0
// only.
int
one_layer(int)
{
  return 1;
}
bool
get_model(int k, int l, gasModelBCs *r)
{
  return gas_GetModelBCs(k, l, r);
}
bool
first_face(int *k)
{
  return gas_GetFirstFaceBC(k);
}
bool
next_face(int *k)
{
  return gas_GetNextFaceBC(k);
}
bool
get_face(int k, int l, gasFaceBCs *r)
{
  return gas_GetFaceBCs(k, l, r);
}
bool
first_edge(int *k)
{
  return gas_GetFirstEdgeBC(k);
}
bool
next_edge(int *k)
{
  return gas_GetNextEdgeBC(k);
}
bool
get_edge(int k, int l, gasEdgeBCs *r)
{
  return gas_GetEdgeBCs(k, l, r);
}
bool
first_vert(int *k)
{
  return gas_GetFirstVertBC(k);
}
bool
next_vert(int *k)
{
  return gas_GetNextVertBC(k);
}
bool
get_vert(int k, int l, gasVtBCs *r)
{
  return gas_GetVtBCs(k, l, r);
}

// Null means that no entry uses the set, which is what gbl_sim_delete_BCSet needs before it
// deletes.
const char *
set_user(int set)
{
  if (const char *n =
          user_in(first_model, next_model, one_layer, get_model, gas_GetModelBCName, set))
    return n;
  if (const char *n =
          user_in(first_face, next_face, gas_GetFaceBCNumLayers, get_face, gas_GetFaceBCName, set))
    return n;
  if (const char *n =
          user_in(first_edge, next_edge, gas_GetEdgeBCNumLayers, get_edge, gas_GetEdgeBCName, set))
    return n;
  return user_in(first_vert, next_vert, gas_GetVertBCNumLayers, get_vert, gas_GetVertBCName, set);
}

// The key of the set at the 1-based list position, -1 outside the table.
int
set_key_at(int pos)
{
  int n = 0;
  int key = -1;
  // The range is tested before the lookup, so a cancelled choice never reaches the table.
  if (pos < 1 || pos > gas_GetNumBCSet(&n) || !gas_GetBCSetnumBCSet(pos, &key))
    return -1;
  return key;
}

} // namespace

void
GetBCSetList(char ***list, int *count)
{
  std::vector<int> keys;
  int key = -1;
  for (bool more = gas_GetFirstBCSet(&key); more; more = gas_GetNextBCSet(&key))
    keys.push_back(key);
  gbl_sim_name_list(keys, set_name, list, count);
}

int
BCSetList(void)
{
  return gbl_sim_choose(GetBCSetList);
}

int
gbl_sim_select_BCSet(int *item)
{
  const int pos = BCSetList();
  // A cancelled choice gives -1, both as the answer and in *item.
  const int key = pos >= 1 ? set_key_at(pos) : -1;
  if (item)
    *item = key;
  return key;
}

void
gbl_sim_add_BCSet(void)
{
  int n = 0;
  gas_GetNumBCSet(&n);
  char proposed[32];
  // With three sets in the table the dialog proposes "BC set 3".
  std::snprintf(proposed, sizeof proposed, "BC set %d", n);
  dgbBCSet d{proposed};
  if (!DgbBlockingBCSet(&d))
    return;
  gasBCSet set{};
  // Cut to the record's size before the duplicate check, so the name checked is the name stored.
  std::snprintf(set.name, sizeof set.name, "%s", d.name ? d.name : "");
  if (gas_ReferenceBCSetName(set.name)) {
    char text[96];
    std::snprintf(text, sizeof text, "<%s> exists; BC set not created ", set.name);
    gbl_sim_message(text, nullptr);
    return;
  }
  int key = -1;
  gas_AddBCSet(&set, &key);
  // The key stays -1 unless the table hands one out, and then the current set is kept.
  if (key >= 0)
    cur_bc_set_num = key;
}

void
gbl_sim_delete_BCSet(void)
{
  const int pos = BCSetList();
  if (pos < 1)
    return;
  // The first position is the default set and is refused before its key is even looked up.
  if (pos == 1) {
    gbl_sim_message("Cannot delete default BC set", nullptr);
    return;
  }
  const int key = set_key_at(pos);
  if (key < 0)
    return;
  cur_bc_set_num = key;
  if (const char *user = set_user(key)) {
    char text[96];
    std::snprintf(text, sizeof text, "BC set used in <%s>", user);
    gbl_sim_message(text, "cannot delete selected entry");
    return;
  }
  gas_DeleteBCSet(key);
}

void
gbl_sim_BCSetAlterEntry(void)
{
  gasBCSet set{};
  if (!gas_GetBCSet(cur_bc_set_num, &set))
    return;
  // The dialog works on a copy, so cancelling leaves the stored name alone.
  char name[32];
  std::snprintf(name, sizeof name, "%s", set.name);
  dgbBCSet d{name};
  if (!DgbBlockingBCSet(&d))
    return;
  std::snprintf(set.name, sizeof set.name, "%s", d.name ? d.name : "");
  // The change is announced only once the table has accepted the record.
  if (gas_SetBCSet(&set, cur_bc_set_num))
    gbl_vldrcurr(SET_CHANGES_MADE, 0, 0);
}

int
gbl_sim_SetCurrBCSet(void)
{
  cur_bc_set_num = gas_ValidBCSetNum();
  return cur_bc_set_num;
}
