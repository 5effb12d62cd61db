// Result-mesh commands of the boundary-condition menu: adding, editing and deleting the meshes
// of the result-mesh table through the result-mesh dialog, and the chooser of the
// boundary-condition dialogs.
#include "Gbl/gbl_sim.h"
#include "Gbl/gbl_sim_int.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "Elc/mrp.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Utl/utl_mm.h"

namespace {

// Holds a table key, not a list position; adding a mesh, or picking one to edit or delete, moves
// it, and -1 stands until something sets it.
int cur_mrp_num = -1;

const char *
mrp_name(int key)
{
  char *name = nullptr;
  return gas_GetMRPfname(key, &name) && name ? name : "";
}

int
mrp_key_at(int pos)
{
  int n = 0, key = -1;
  // Positions count from 1, so the 0 that MRPList gives for no pick ends as -1 here.
  if (pos < 1 || pos > gas_GetNumMRP(&n) || !gas_GetMRPnumMRP(pos, &key))
    return -1;
  return key;
}

// The name of the first condition whose record names the mesh: the model entries, then every
// layer of the face entries, then of the edge entries; null when none does.
const char *
mrp_user(int mrp)
{
  int key = -1;
  // The model entries are read at index 0 only, while faces and edges are searched layer by layer.
  // The search stops at the first match, so a mesh used by several conditions is reported under
  // one name.
  for (bool more = gas_GetFirstModelBC(&key); more; more = gas_GetNextModelBC(&key)) {
    gasModelBCs r{};
    if (gas_GetModelBCs(key, 0, &r) && r.mrp_num == mrp)
      return gas_GetModelBCName(key);
  }
  for (bool more = gas_GetFirstFaceBC(&key); more; more = gas_GetNextFaceBC(&key))
    for (int l = 0, n = gas_GetFaceBCNumLayers(key); l < n; l++) {
      gasFaceBCs r{};
      if (gas_GetFaceBCs(key, l, &r) && r.mrp_num == mrp)
        return gas_GetFaceBCName(key);
    }
  for (bool more = gas_GetFirstEdgeBC(&key); more; more = gas_GetNextEdgeBC(&key))
    for (int l = 0, n = gas_GetEdgeBCNumLayers(key); l < n; l++) {
      gasEdgeBCs r{};
      if (gas_GetEdgeBCs(key, l, &r) && r.mrp_num == mrp)
        return gas_GetEdgeBCName(key);
    }
  return nullptr;
}

// The crack elements of the old mesh go on with a new one of the same elements.
void
keep_crack_elements(elcHandle *old_mesh, elcHandle *fresh)
{
  // Only the element counts are compared: a mesh edited from 10 elements to 9 gets no crack
  // elements, and one that still has 10 takes them over.
  if (!old_mesh || !fresh || old_mesh->num_crk_elems <= 0 ||
      old_mesh->num_elems != fresh->num_elems)
    return;
  fresh->num_crk_elems = old_mesh->num_crk_elems;
  fresh->crk_elems = old_mesh->crk_elems;
  fresh->crk_elem_flags = old_mesh->crk_elem_flags;
  // The two arrays change owner here. Left set, these pointers would still lead to arrays the new
  // mesh now uses when gbl_sim_MRPEditEntry frees the old mesh.
  old_mesh->crk_elems = nullptr;
  old_mesh->crk_elem_flags = nullptr;
  old_mesh->num_crk_elems = 0;
}

} // namespace

void
GetMRPList(char ***list, int *count)
{
  std::vector<int> keys;
  int key = -1;
  for (bool more = gas_GetFirstMRP(&key); more; more = gas_GetNextMRP(&key))
    keys.push_back(key);
  gbl_sim_name_list(keys, mrp_name, list, count);
}

int
MRPList(char *name)
{
  char **list = nullptr;
  int count = 0;
  GetMRPList(&list, &count);
  const int pick = BlockingScrollList(list);
  // The scroll list answers with an index from 0, turned here into a position from 1: with 5
  // names, pick 2 gives 3, while -1 or 5 gives 0, meaning no choice.
  const int pos = pick >= 0 && pick < count ? pick + 1 : 0;
  // The name must be copied before the list is freed. A caller that passes a buffer has to provide
  // at least 32 bytes.
  if (pos && name)
    std::snprintf(name, 32, "%s", list[pick]);
  gbl_sim_free_list(list);
  return pos;
}

int
gbl_sim_MRPSelectEntry(int *item)
{
  const int pos = MRPList(nullptr);
  if (item)
    *item = pos;
  return pos;
}

int
gbl_sim_SetCurrMRP(void)
{
  cur_mrp_num = gas_ValidMRPNum();
  return cur_mrp_num;
}

int
gbl_sim_CurrMRP(void)
{
  return cur_mrp_num;
}

void
gbl_sim_MRPAddEntry(void)
{
  int n = 0;
  gas_GetNumMRP(&n);
  char proposed[DGB_MRP_NAME_LEN + 1];
  std::snprintf(proposed, sizeof proposed, "MRP_%d.mrp", n);
  dgbMRP rec{};
  // The record only borrows this local buffer; FreeDgbMRP leaves the name alone.
  rec.name = proposed;
  if (!DgbBlockingMRP(&rec)) {
    FreeDgbMRP(&rec);
    return;
  }
  gasMRPTB entry{};
  // The conversion copies every array, so the record can be freed at once. A null result for an
  // unsound record is caught further down, together with a failed hash.
  elcHandle *mesh = MapDgbToGasMRP(&rec, &entry);
  FreeDgbMRP(&rec);
  int key = -1;
  if (gas_ReferenceMRPName(entry.fname, &key)) {
    mrpFreeRep(mesh);
    char text[96];
    std::snprintf(text, sizeof text, "<%s> exists; MRP not created ", entry.fname);
    gbl_sim_message(text, nullptr);
    return;
  }
  if (!mesh || !gas_HashMRP(&mesh)) {
    mrpFreeRep(mesh);
    gbl_mrpError("gbl_sim_MRPAddEntry", "an element names a node the mesh lacks");
    return;
  }
  gas_AddMRP(entry.fname, mesh, &key);
  cur_mrp_num = key;
  gbl_vldrcurr(SET_CHANGES_MADE, 0, 0);
}

void
gbl_sim_MRPEditEntry(void)
{
  char chosen[32] = "";
  const int pos = MRPList(chosen);
  const int key = pos >= 1 ? mrp_key_at(pos) : -1;
  if (key < 0)
    return;
  cur_mrp_num = key;
  gasMRPTB entry{};
  if (!gas_GetMRP(key, &entry.mrp) || !entry.mrp)
    return;
  std::snprintf(entry.fname, sizeof entry.fname, "%s", chosen);
  dgbMRP rec{};
  // A mesh wider than the record is refused before the table entry is touched.
  if (!gas_UnHashMRP(&entry.mrp) || !MapGasToDgbMRP(&entry, &rec)) {
    // A refused edit hashes the mesh again and stores it under its old name, so the entry returns
    // to the form the table keeps.
    gas_HashMRP(&entry.mrp);
    gas_SetMRP(entry.fname, entry.mrp, key);
    FreeDgbMRP(&rec);
    return;
  }
  // The dialog gets its own copy of the name, so entry.fname still holds the old one if the edit
  // is cancelled or refused.
  char name[DGB_MRP_NAME_LEN + 1];
  std::snprintf(name, sizeof name, "%s", entry.fname);
  rec.name = name;
  elcHandle *mesh = entry.mrp;
  if (DgbBlockingMRP(&rec)) {
    gasMRPTB edited{};
    if (elcHandle *fresh = MapDgbToGasMRP(&rec, &edited); fresh && gas_HashMRP(&fresh)) {
      // This has to run before the old mesh is freed, because the crack arrays are taken from it.
      keep_crack_elements(mesh, fresh);
      mrpFreeRep(mesh);
      mesh = fresh;
      std::snprintf(entry.fname, sizeof entry.fname, "%s", edited.fname);
      gbl_vldrcurr(SET_CHANGES_MADE, 0, 0);
    } else {
      mrpFreeRep(fresh);
      gbl_mrpError("gbl_sim_MRPAlterEntry", "an element names a node the mesh lacks");
    }
  }
  // An unchanged pointer means the dialog was cancelled or the edit refused, and the original is
  // still unhashed. A replacement was already hashed in the condition above and must not be hashed
  // twice.
  if (mesh == entry.mrp)
    gas_HashMRP(&mesh);
  if (!gas_SetMRP(entry.fname, mesh, key))
    gbl_mrpError("gbl_sim_MRPAlterEntry", "cannot alter MRP data");
  FreeDgbMRP(&rec);
}

void
gbl_sim_MRPDeleteEntry(void)
{
  const int pos = MRPList(nullptr);
  const int key = pos >= 1 ? mrp_key_at(pos) : -1;
  if (key < 0)
    return;
  cur_mrp_num = key;
  // A mesh that a condition still names is kept, since deleting it would leave that condition with
  // a key to nothing.
  if (const char *user = mrp_user(key)) {
    char text[96];
    std::snprintf(text, sizeof text, "MRP used in <%s>", user);
    gbl_sim_message(text, "cannot delete selected entry");
    return;
  }
  gas_DeleteMRP(key);
  gbl_vldrcurr(SET_CHANGES_MADE, 0, 0);
}
