// The result-mesh table: meshes whose response values supply non-uniform boundary-condition
// values, each under its file name, hashed and boxed for look-ups.
#include "Gas/gas_mrp.h"

#include "Gas/gas_int.h"
#include "Utl/hash.h"
#include "Utl/kdtree.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cmath>

namespace {

// Stores result meshes by key and file name, and prepares them for spatial and node look-ups.
// gas_HashMRP swaps a raw mesh for a checked deep copy in which elements refer to nodes by array
// index instead of node number, with a bounding box per element. gas_KDTreeMRP then builds its
// search tree from those boxes, so it has to run after hashing. gas_UnHashMRP turns the indices
// back into node numbers, and gas_mrp_reindex restores the indices through the mesh's hash.
struct MrpState {
  tblHandle table;
  bool initialised;
};

constinit MrpState mrp{nullptr, false};

// Callers pass counts of 0 or more, because the cast to size_t would turn a negative one into a
// huge size.
template <class T>
T *
new_array(long n)
{
  return static_cast<T *>(utl_calloc(static_cast<size_t>(n), sizeof(T)));
}

// Stores the mesh pointer itself, not a copy, and cuts the name to 31 characters.
gasMRPTB
entry_of(const char *name, elcHandle *mesh)
{
  gasMRPTB e{};
  e.mrp = mesh;
  gas_copy_name(e.fname, name);
  return e;
}

// The box must already hold one point of the element. Started from zeros it would take in the
// origin, even for an element far away from it.
void
grow_box(elcElemInfo &e, const Elc3DVect &p)
{
  e.max.x = std::max(e.max.x, p.x);
  e.max.y = std::max(e.max.y, p.y);
  e.max.z = std::max(e.max.z, p.z);
  e.min.x = std::min(e.min.x, p.x);
  e.min.y = std::min(e.min.y, p.y);
  e.min.z = std::min(e.min.z, p.z);
}

} // namespace

tblHandle *
gas_table_mrp(void)
{
  return &mrp.table;
}

void
gas_InitMRP(void)
{
  if (mrp.initialised) {
    // Meshes are released without a search for other holders, unlike material records, so a mesh
    // must be stored under one key only.
    gas_tb_each<gasMRPTB>(mrp.table, [](int, gasMRPTB &e) {
      mrpFreeRep(e.mrp);
      return true;
    });
    tblFREE(&mrp.table);
  } else {
    mrp.initialised = true;
  }
  tblINIT(&mrp.table, sizeof(gasMRPTB), gas_growth_mrp);
}

void
gas_AddMRP(const char *fname, elcHandle *mesh, int *key)
{
  *key = gas_tb_add(mrp.table, entry_of(fname, mesh));
}

gasBoolean
gas_SetMRP(const char *name, elcHandle *mesh, int key)
{
  // Tested here so that an unknown key fails silently; gas_tb_replace would print the slot table's
  // message.
  if (!gas_tb_at<gasMRPTB>(mrp.table, key))
    return gasFalse;
  // Swaps the pointer and name only. The mesh held before is not released here, unlike in
  // gas_DeleteMRP.
  gas_tb_replace(mrp.table, entry_of(name, mesh), key);
  return gasTrue;
}

void
gas_DeleteMRP(int key)
{
  gasMRPTB *e = gas_tb_at<gasMRPTB>(mrp.table, key);
  if (!e)
    return;
  // The mesh goes before the slot, since e points into the table and is not to be read after the
  // deletion.
  mrpFreeRep(e->mrp);
  tblDELETE(mrp.table, key);
}

gasBoolean
gas_GetMRP(int key, elcHandle **mesh)
{
  gasMRPTB *e = gas_tb_at<gasMRPTB>(mrp.table, key);
  if (!e)
    return gasFalse;
  *mesh = e->mrp;
  return gasTrue;
}

// Hands out the name inside the table, so the text lasts only as long as the entry stays in place
// and unchanged.
gasBoolean
gas_GetMRPfname(int key, char **fname)
{
  gasMRPTB *e = gas_tb_at<gasMRPTB>(mrp.table, key);
  if (!e)
    return gasFalse;
  *fname = e->fname;
  return gasTrue;
}

gasBoolean
gas_ReferenceMRPName(const char *name, int *key)
{
  // Stored names are cut to 31 characters and compared whole, so a longer name finds nothing.
  const int found = gas_tb_find<gasMRPTB>(
      mrp.table, [name](const gasMRPTB &e) { return gas_name_equals(e.fname, name); });
  if (found < 0)
    return gasFalse;
  *key = found;
  return gasTrue;
}

int
gas_GetNumMRP(int *num)
{
  return *num = gas_tb_count(mrp.table);
}

gasBoolean
gas_GetFirstMRP(int *key)
{
  *key = gas_tb_first(mrp.table);
  return *key >= 0 ? gasTrue : gasFalse;
}

gasBoolean
gas_GetNextMRP(int *key)
{
  return gas_tb_next(mrp.table, key) ? gasTrue : gasFalse;
}

int
gas_ValidMRPNum(void)
{
  return gas_tb_first(mrp.table);
}

gasBoolean
gas_GetMRPnumMRP(int slot, int *key)
{
  // Slots count from 1 in key order. With keys 0 and 2 in use, slot 2 gives key 2, while slot 3
  // gives key 0 and gasFalse.
  const int found =
      gas_tb_key_at<gasMRPTB>(mrp.table, slot - 1, [](const gasMRPTB &) { return true; });
  *key = found >= 0 ? found : gas_tb_first(mrp.table);
  return found >= 0 ? gasTrue : gasFalse;
}

// Builds a separate mesh and leaves the old one untouched. The result is null for a null mesh, a
// negative node number or an element that names an unknown node.
elcHandle *
gas_HashedCopyMRP(const elcHandle *old)
{
  if (!old)
    return nullptr;
  // A missing array counts as no entries whatever its stored count says, which lets the loops
  // below index without further null tests.
  const int nn = std::max(0, old->node_info ? old->num_nodes : 0);
  const int ne = std::max(0, old->elem_info ? old->num_elems : 0);
  const int fvn = std::max(0, old->num_fvs_per_node);
  const int fve = std::max(0, old->num_fvs_per_elem);

  // Node numbers are chain indices of the hash: a negative one has no place.
  for (int i = 0; i < nn; i++)
    if (old->node_info[i].node_num < 0)
      return nullptr;
  // All checks are done before the copy is allocated, so the failure path has only the hash to
  // release.
  HashTable hash = NewHashTable();
  for (int i = 0; i < nn; i++)
    HashInsert(hash, old->node_info[i].node_num);
  // Every element node must be a node of the mesh: its index addresses the node arrays.
  for (int e = 0; e < ne; e++) {
    const elcElemInfo &el = old->elem_info[e];
    for (int k = 0; el.connectivity && k < el.num_nodes; k++)
      if (HashRetrieve(hash, el.connectivity[k]) < 0) {
        HashFree(hash);
        return nullptr;
      }
  }

  elcHandle *m = new_array<elcHandle>(1);
  // From here the new mesh holds the hash, and no later step gives up.
  m->hash = hash;
  m->hash_created = 1;
  m->num_elems = ne;
  m->num_nodes = nn;
  m->num_fvs_per_node = old->num_fvs_per_node;
  m->num_fvs_per_elem = old->num_fvs_per_elem;
  m->extrapolate = old->extrapolate;
  m->num_crk_elems = old->num_crk_elems;
  if (nn > 0) {
    m->node_info = new_array<elcNodeInfo>(nn);
    m->node_resp = new_array<elcNodeResp>(nn);
  }
  if (ne > 0) {
    m->elem_info = new_array<elcElemInfo>(ne);
    m->elem_resp = new_array<elcElemResp>(ne);
  }
  if (fvn > 0) {
    m->node_resp_code = new_array<int>(fvn);
    for (int k = 0; k < fvn; k++)
      m->node_resp_code[k] = old->node_resp_code ? old->node_resp_code[k] : 0;
    // Each node gets its value array even when the source node has none, so readers find zeros
    // instead of a null pointer.
    for (int i = 0; i < nn; i++)
      m->node_resp[i].resp_value = new_array<float>(fvn);
  }

  for (int i = 0; i < nn; i++) {
    // A node is placed at the index the hash gives its number, not at its source position.
    // Connectivity is translated through the same hash, so both agree.
    const int at = HashRetrieve(hash, old->node_info[i].node_num);
    m->node_info[at] = old->node_info[i];
    if (fvn > 0 && old->node_resp) {
      const elcNodeResp &r = old->node_resp[i];
      m->node_resp[at].node_num = r.node_num;
      m->node_resp[at].real_resp = r.real_resp;
      for (int k = 0; r.resp_value && k < fvn; k++)
        m->node_resp[at].resp_value[k] = r.resp_value[k];
    }
  }

  // Becomes the shortest box diagonal of the elements, and a mesh without a tolerance gets a tenth
  // of it. If the smallest box measures 3 by 4 by 0, the diagonal is 5 and the tolerance 0.5.
  float smallest = 1e30f;
  for (int e = 0; e < ne; e++) {
    const elcElemInfo &src = old->elem_info[e];
    elcElemInfo &dst = m->elem_info[e];
    // Without connectivity the copy keeps a node count of 0, so loops over its nodes do nothing.
    const int n = src.connectivity ? src.num_nodes : 0;
    if (n > 0) {
      dst.elem_num = src.elem_num;
      dst.elem_type = src.elem_type;
      dst.mat_num = src.mat_num;
      dst.num_nodes = n;
      dst.connectivity = new_array<int>(n);
      for (int k = 0; k < n; k++)
        dst.connectivity[k] = HashRetrieve(hash, src.connectivity[k]);
      // Both corners start at the first node, and the loop then widens the box. Nodes at (0,0,0)
      // and (2,1,0) give exactly these two as min and max.
      dst.max = dst.min = m->node_info[dst.connectivity[0]].coords;
      for (int k = 1; k < n; k++)
        grow_box(dst, m->node_info[dst.connectivity[k]].coords);
    }
    const float dx = dst.max.x - dst.min.x, dy = dst.max.y - dst.min.y, dz = dst.max.z - dst.min.z;
    smallest = std::min(smallest, std::sqrt(dx * dx + dy * dy + dz * dz));
  }
  // A tolerance that the mesh carries is kept: saving and reading a model must not change it.
  m->tol = old->tol == 0 ? 0.1f * smallest : old->tol;

  if (ne > 0 && fve > 0) {
    m->elem_resp_code = new_array<int>(fve);
    for (int k = 0; k < fve; k++)
      m->elem_resp_code[k] = old->elem_resp_code ? old->elem_resp_code[k] : 0;
    for (int e = 0; old->elem_resp && e < ne; e++) {
      const elcElemResp &src = old->elem_resp[e];
      elcElemResp &dst = m->elem_resp[e];
      dst.elem_num = src.elem_num;
      const int n = src.resp_value ? src.num_nodes : 0;
      if (n <= 0)
        continue;
      dst.num_nodes = n;
      dst.resp_value = new_array<float *>(n);
      for (int j = 0; j < n; j++) {
        // The row is allocated even when the source row is null, so that every row of a copied
        // element can be read.
        dst.resp_value[j] = new_array<float>(fve);
        for (int k = 0; src.resp_value[j] && k < fve; k++)
          dst.resp_value[j][k] = src.resp_value[j][k];
      }
    }
  }

  // Both arrays are needed; if either is missing the count drops to 0, so it never promises
  // elements that have no data.
  if (m->num_crk_elems > 0 && old->crk_elems && old->crk_elem_flags) {
    m->crk_elems = new_array<int>(m->num_crk_elems);
    m->crk_elem_flags = new_array<int>(m->num_crk_elems);
    std::copy_n(old->crk_elems, m->num_crk_elems, m->crk_elems);
    std::copy_n(old->crk_elem_flags, m->num_crk_elems, m->crk_elem_flags);
  } else {
    m->num_crk_elems = 0;
  }

  return m;
}

gasBoolean
gas_HashMRP(elcHandle **mesh)
{
  // The old mesh is released only after the copy succeeds, so on gasFalse the caller still has it.
  // After success, other pointers to it are stale.
  elcHandle *m = gas_HashedCopyMRP(*mesh);
  if (!m)
    return gasFalse;
  mrpFreeRep(*mesh);
  *mesh = m;
  return gasTrue;
}

// Works in place and leaves the hash and its flag set. A second call before gas_mrp_reindex would
// take node numbers for indices.
gasBoolean
gas_UnHashMRP(elcHandle **mesh)
{
  elcHandle *m = *mesh;
  if (!m->hash_created)
    return gasFalse;
  for (int e = 0; m->elem_info && e < m->num_elems; e++) {
    elcElemInfo &el = m->elem_info[e];
    for (int k = 0; el.connectivity && k < el.num_nodes; k++)
      el.connectivity[k] = m->node_info[el.connectivity[k]].node_num;
  }
  return gasTrue;
}

// Expects connectivity to hold node numbers known to the mesh's hash, as gas_UnHashMRP leaves it.
// Boxes and node order are not touched.
void
gas_mrp_reindex(elcHandle *mesh)
{
  for (int e = 0; mesh->elem_info && e < mesh->num_elems; e++) {
    elcElemInfo &el = mesh->elem_info[e];
    for (int k = 0; el.connectivity && k < el.num_nodes; k++)
      el.connectivity[k] = HashRetrieve(mesh->hash, el.connectivity[k]);
  }
}

void
gas_KDTreeMRP(elcHandle *mesh)
{
  const int ne = mesh->elem_info ? std::max(0, mesh->num_elems) : 0;
  // A tree from an earlier call is released first, as its pointer is overwritten below.
  if (mesh->kdtree_created)
    kdtree_free(mesh->kdtree);
  KDTreeData *items = new_array<KDTreeData>(std::max(ne, 1));
  for (int e = 0; e < ne; e++) {
    const elcElemInfo &el = mesh->elem_info[e];
    if (el.num_nodes <= 0)
      continue;
    // The tree reports element numbers, not positions in elem_info.
    items[e].id = el.elem_num;
    items[e].min = {el.min.x, el.min.y, el.min.z};
    items[e].max = {el.max.x, el.max.y, el.max.z};
  }
  kdtree_create(ne, items, 4, &mesh->kdtree);
  mesh->kdtree_created = 1;
  utl_free(items);
}
