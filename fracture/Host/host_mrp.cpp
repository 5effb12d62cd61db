// The result-mesh file services of the program state, until its result-mesh table exists: the
// dialog record converted to and from the element library's result mesh, written and read by
// its ASCII writer and reader.
#include "Dgb/dgb_MRP.h"

#include <cstring>

#include "Elc/mrp.h"
#include "Utl/utl_mm.h"

namespace {

// The name the reader gives a record it fills, as the result-mesh table keeps it.
struct HostMrpState {
  // Holds 32 characters and the terminating null, matching the "%.32s" that fills it.
  char name[33];
};
// One buffer serves every record read: each successful read overwrites it, so the name pointers of
// records filled earlier then show the newest name.
HostMrpState hm = {};

// A count of zero or less gives a null pointer, so callers can pass an empty count straight in and
// need only keep their loops from running.
template <class T>
T *
new_array(int n)
{
  return n > 0 ? static_cast<T *>(utl_calloc(size_t(n), sizeof(T))) : nullptr;
}

// Builds a separate deep copy of the dialog record, sharing no array with it; the caller releases
// it with mrpFreeRep.
elcHandle *
to_mesh(const dgbMRP *r)
{
  auto *m = new_array<elcHandle>(1);
  // A missing array counts as zero entries whatever the record's own count says, so the loops
  // below never index a null pointer.
  const int nn = r->nodes ? r->num_nodes : 0, ne = r->elems ? r->num_elems : 0;
  const int fvn = r->num_node_values, fve = r->num_elem_values;
  m->num_nodes = nn;
  m->node_info = new_array<elcNodeInfo>(nn);
  for (int i = 0; i < nn; i++)
    m->node_info[i] = {r->nodes[i].id, {r->nodes[i].x, r->nodes[i].y, r->nodes[i].z}};
  m->num_elems = ne;
  m->elem_info = new_array<elcElemInfo>(ne);
  for (int i = 0; i < ne; i++) {
    const ElemData &e = r->elems[i];
    elcElemInfo &o = m->elem_info[i];
    o.elem_num = e.id;
    o.elem_type = static_cast<Mesh_type>(e.type);
    o.mat_num = e.mat;
    o.num_nodes = e.num_nodes;
    o.connectivity = new_array<int>(e.num_nodes);
    for (int k = 0; k < e.num_nodes; k++)
      o.connectivity[k] = e.conn[k];
  }
  // Node results go in only when columns, nodes, values and codes are all there; otherwise the
  // mesh is written as geometry alone.
  if (fvn > 0 && nn > 0 && r->node_values && r->node_resp_codes) {
    m->num_fvs_per_node = fvn;
    m->node_resp_code = new_array<int>(fvn);
    memcpy(m->node_resp_code, r->node_resp_codes, sizeof(int) * size_t(fvn));
    m->node_resp = new_array<elcNodeResp>(nn);
    for (int i = 0; i < nn; i++) {
      elcNodeResp &o = m->node_resp[i];
      o.node_num = r->node_values[i].node_id;
      o.real_resp = r->node_values[i].real_resp;
      o.resp_value = new_array<float>(fvn);
      memcpy(o.resp_value, r->node_values[i].resp_value, sizeof(float) * size_t(fvn));
    }
  }
  if (fve > 0 && ne > 0 && r->elem_values && r->elem_resp_codes) {
    m->num_fvs_per_elem = fve;
    m->elem_resp_code = new_array<int>(fve);
    memcpy(m->elem_resp_code, r->elem_resp_codes, sizeof(int) * size_t(fve));
    m->elem_resp = new_array<elcElemResp>(ne);
    for (int i = 0; i < ne; i++) {
      elcElemResp &o = m->elem_resp[i];
      // The row count comes from the element, not from its values, so elem_values[i] must describe
      // the same element as elems[i].
      const int n = r->elems[i].num_nodes;
      o.elem_num = r->elem_values[i].elem_id;
      o.real_resp = r->elem_values[i].real_resp;
      o.num_nodes = n;
      o.resp_value = new_array<float *>(n);
      for (int j = 0; j < n; j++) {
        o.resp_value[j] = new_array<float>(fve);
        memcpy(o.resp_value[j], r->elem_values[i].resp_value[j], sizeof(float) * size_t(fve));
      }
    }
  }
  m->extrapolate = r->extrapolate;
  return m;
}

// The mesh read must fit the dialog's record: at most 20 nodes an element and 25 columns.
bool
fits(const elcHandle *m)
{
  if (m->num_nodes <= 0 || m->num_elems <= 0 || !m->node_info || !m->elem_info ||
      m->num_fvs_per_node > DGB_MRP_MAX_VALUES || m->num_fvs_per_elem > DGB_MRP_MAX_VALUES)
    return false;
  for (int i = 0; i < m->num_elems; i++) {
    const elcElemInfo &e = m->elem_info[i];
    // The record holds connectivity in fixed arrays, so one element with 21 nodes refuses the
    // whole mesh rather than being cut short.
    if (e.num_nodes < 0 || e.num_nodes > DGB_MRP_MAX_ELEM_NODES ||
        (e.num_nodes > 0 && !e.connectivity))
      return false;
    if (m->num_fvs_per_elem > 0 && m->elem_resp) {
      const elcElemResp &v = m->elem_resp[i];
      // The reader loops over the response's own node count when it fills the record, so equality
      // with the element's checked count is what bounds that loop.
      if (v.num_nodes != e.num_nodes || (v.num_nodes > 0 && !v.resp_value))
        return false;
    }
  }
  return true;
}

} // namespace

// Returns the writer's result, or 0 without writing when the file or record is null.
int
gbl_sim_MRPwrite(FILE *fp, char *, dgbMRP *mrp)
{
  if (!fp || !mrp)
    return 0;
  elcHandle *m = to_mesh(mrp);
  const int ok = mrpWrite(fp, 1, m);
  mrpFreeRep(m);
  return ok;
}

// Success is reported only through created: 1 with the record filled, or 0 with its other fields
// left as they were.
void
gbl_sim_MRPread(FILE *fp, char *name, dgbMRP *mrp)
{
  if (!mrp)
    return;
  elcHandle *m = nullptr;
  // The order matters: fits dereferences the mesh, so it runs only after a successful read, and
  // nothing is copied before it passes.
  if (!fp || !mrpRead(fp, 1, &m) || !fits(m)) {
    mrpFreeRep(m);
    mrp->created = 0;
    return;
  }
  const int nn = m->num_nodes, ne = m->num_elems;
  // Columns without a response array count as none: with 3 columns declared but node_resp null,
  // fvn is 0, the code and value pointers become null and the copy loops are skipped.
  const int fvn = m->node_resp ? m->num_fvs_per_node : 0;
  const int fve = m->elem_resp ? m->num_fvs_per_elem : 0;
  snprintf(hm.name, sizeof hm.name, "%.32s", name ? name : "");
  mrp->created = 1;
  mrp->name = hm.name;
  mrp->num_nodes = nn;
  mrp->num_elems = ne;
  mrp->num_node_values = fvn;
  mrp->num_elem_values = fve;
  mrp->num_crk_elems = m->num_crk_elems;
  mrp->extrapolate = m->extrapolate;
  mrp->nodes = new_array<NodePoint>(nn);
  for (int i = 0; i < nn; i++) {
    const elcNodeInfo &n = m->node_info[i];
    mrp->nodes[i] = {n.node_num, n.coords.x, n.coords.y, n.coords.z};
  }
  mrp->elems = new_array<ElemData>(ne);
  for (int i = 0; i < ne; i++) {
    const elcElemInfo &e = m->elem_info[i];
    ElemData &o = mrp->elems[i];
    o.id = e.elem_num;
    o.type = e.elem_type;
    o.mat = e.mat_num;
    o.num_nodes = e.num_nodes;
    for (int k = 0; k < e.num_nodes; k++)
      o.conn[k] = e.connectivity[k];
  }
  mrp->node_resp_codes = new_array<int>(fvn);
  mrp->node_values = fvn > 0 ? new_array<NodeValues>(nn) : nullptr;
  for (int k = 0; k < fvn; k++)
    mrp->node_resp_codes[k] = m->node_resp_code[k];
  for (int i = 0; i < nn && fvn > 0; i++) {
    const elcNodeResp &r = m->node_resp[i];
    mrp->node_values[i].node_id = r.node_num;
    mrp->node_values[i].real_resp = r.real_resp;
    // A node without values keeps its id and its entry in the array; only the copying is skipped.
    for (int k = 0; k < fvn && r.resp_value; k++)
      mrp->node_values[i].resp_value[k] = r.resp_value[k];
  }
  mrp->elem_resp_codes = new_array<int>(fve);
  mrp->elem_values = fve > 0 ? new_array<ElemValues>(ne) : nullptr;
  for (int k = 0; k < fve; k++)
    mrp->elem_resp_codes[k] = m->elem_resp_code[k];
  for (int i = 0; i < ne && fve > 0; i++) {
    const elcElemResp &r = m->elem_resp[i];
    mrp->elem_values[i].elem_id = r.elem_num;
    mrp->elem_values[i].real_resp = r.real_resp;
    for (int j = 0; j < r.num_nodes; j++)
      for (int k = 0; k < fve && r.resp_value[j]; k++)
        mrp->elem_values[i].resp_value[j][k] = r.resp_value[j][k];
  }
  // The record now has its own copies of everything it needs, so the library's mesh can go.
  mrpFreeRep(m);
}
