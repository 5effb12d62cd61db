// Result meshes and the result-mesh dialog's record: the conversions both ways, with the
// record's limits enforced, and the ASCII result-mesh files of the dialog's Import and Export.
#include "Gbl/gbl_sim.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Dgb/dgb_Message.h"
#include "Elc/mrp.h"
#include "Utl/utl_mm.h"

namespace {

template <class T>
T *
new_array(int n)
{
  // A count of zero or less gives null, which is why the loops run on counts and FreeDgbMRP skips
  // null arrays. The conversions rely on the memory being zeroed: fields and values they do not
  // set must read as 0 or null.
  return n > 0 ? static_cast<T *>(utl_calloc(size_t(n), sizeof(T))) : nullptr;
}

// Why the mesh does not fit the record, or null when it does.
const char *
too_wide(const elcHandle *m, char *text, size_t room)
{
  // These limits are the sizes of the record's fixed arrays, which MapGasToDgbMRP fills without
  // further checks. A count equal to the limit still fits.
  if (m->num_fvs_per_node > DGB_MRP_MAX_VALUES) {
    std::snprintf(text, room, "%d values per node; at most %d can be edited", m->num_fvs_per_node,
                  DGB_MRP_MAX_VALUES);
    return text;
  }
  if (m->num_fvs_per_elem > DGB_MRP_MAX_VALUES) {
    std::snprintf(text, room, "%d values per element node; at most %d can be edited",
                  m->num_fvs_per_elem, DGB_MRP_MAX_VALUES);
    return text;
  }
  // Without elem_info the element test is skipped, which is harmless because MapGasToDgbMRP then
  // takes the element count as 0.
  for (int i = 0; m->elem_info && i < m->num_elems; i++) {
    const int n = m->elem_info[i].num_nodes;
    if (n > DGB_MRP_MAX_ELEM_NODES) {
      std::snprintf(text, room, "elements of %d nodes; at most %d nodes can be edited", n,
                    DGB_MRP_MAX_ELEM_NODES);
      return text;
    }
  }
  return nullptr;
}

// The record's counts are those of its arrays and within its limits.
bool
record_sound(const dgbMRP *r)
{
  // MapDgbToGasMRP copies by these counts, so a larger one would read past the record's rows.
  if (r->num_nodes < 0 || r->num_elems < 0 || r->num_node_values < 0 ||
      r->num_node_values > DGB_MRP_MAX_VALUES || r->num_elem_values < 0 ||
      r->num_elem_values > DGB_MRP_MAX_VALUES)
    return false;
  // A null array is accepted with a count of 0. Missing value arrays are not refused here;
  // MapDgbToGasMRP treats them as no values.
  if ((r->num_nodes > 0 && !r->nodes) || (r->num_elems > 0 && !r->elems))
    return false;
  for (int i = 0; i < r->num_elems; i++)
    if (r->elems[i].num_nodes < 0 || r->elems[i].num_nodes > DGB_MRP_MAX_ELEM_NODES)
      return false;
  return true;
}

// The name an Import gives the record it fills.
char imported_name[33];

} // namespace

int
MapGasToDgbMRP(const gasMRPTB *entry, dgbMRP *rec)
{
  const elcHandle *m = entry ? entry->mrp : nullptr;
  if (!m || !rec)
    return 0;
  char why[96];
  // The width is tested before the record is written, so a refusal leaves rec exactly as the
  // caller passed it.
  if (too_wide(m, why, sizeof why)) {
    char text[160];
    // The name is cut at 32 characters, so the longest text is 1 + 32 + 6 + 95 = 134 characters
    // and fits the buffer of 160.
    std::snprintf(text, sizeof text, "<%.32s> has %s", entry->fname, why);
    const char *lines[] = {text, "MRP not edited", nullptr};
    DgbBlockingMessage(lines, nullptr);
    return 0;
  }
  // A count is taken over only when its array exists, so the loops below never index a null array,
  // whatever the mesh claims.
  const int nn = m->node_info ? m->num_nodes : 0, ne = m->elem_info ? m->num_elems : 0;
  // Values are of use only with their codes; if either array is missing, the record gets no node
  // values at all.
  const int fvn = m->node_resp && m->node_resp_code ? m->num_fvs_per_node : 0;
  const int fve = m->elem_resp && m->elem_resp_code ? m->num_fvs_per_elem : 0;
  rec->created = 1;
  rec->num_nodes = nn;
  rec->num_elems = ne;
  rec->num_node_values = fvn;
  rec->num_elem_values = fve;
  rec->num_crk_elems = m->num_crk_elems;
  rec->extrapolate = m->extrapolate;
  rec->nodes = new_array<NodePoint>(nn);
  for (int i = 0; i < nn; i++) {
    const elcNodeInfo &n = m->node_info[i];
    rec->nodes[i] = {n.node_num, n.coords.x, n.coords.y, n.coords.z};
  }
  rec->elems = new_array<ElemData>(ne);
  for (int i = 0; i < ne; i++) {
    const elcElemInfo &e = m->elem_info[i];
    ElemData &o = rec->elems[i];
    o.id = e.elem_num;
    o.type = e.elem_type;
    o.mat = e.mat_num;
    // An element without connectivity is shown with 0 nodes, which also keeps the copy loop from
    // reading through null.
    o.num_nodes = e.connectivity ? e.num_nodes : 0;
    for (int k = 0; k < o.num_nodes; k++)
      o.conn[k] = e.connectivity[k];
  }
  rec->node_resp_codes = new_array<int>(fvn);
  rec->node_values = new_array<NodeValues>(fvn > 0 ? nn : 0);
  for (int k = 0; k < fvn; k++)
    rec->node_resp_codes[k] = m->node_resp_code[k];
  for (int i = 0; i < nn && fvn > 0; i++) {
    const elcNodeResp &r = m->node_resp[i];
    rec->node_values[i].node_id = r.node_num;
    rec->node_values[i].real_resp = r.real_resp;
    // A node whose value array is null keeps its row of zeros.
    for (int k = 0; k < fvn && r.resp_value; k++)
      rec->node_values[i].resp_value[k] = r.resp_value[k];
  }
  rec->elem_resp_codes = new_array<int>(fve);
  rec->elem_values = new_array<ElemValues>(fve > 0 ? ne : 0);
  for (int k = 0; k < fve; k++)
    rec->elem_resp_codes[k] = m->elem_resp_code[k];
  for (int i = 0; i < ne && fve > 0; i++) {
    const elcElemResp &r = m->elem_resp[i];
    rec->elem_values[i].elem_id = r.elem_num;
    rec->elem_values[i].real_resp = r.real_resp;
    // The response may count other nodes than its element, so the smaller count wins: 8 response
    // rows on an element of 4 nodes copy 4. This also keeps j inside the record, since too_wide
    // checked only the elements' counts.
    const int rows = r.resp_value ? std::min(r.num_nodes, rec->elems[i].num_nodes) : 0;
    for (int j = 0; j < rows; j++)
      for (int k = 0; k < fve && r.resp_value[j]; k++)
        rec->elem_values[i].resp_value[j][k] = r.resp_value[j][k];
  }
  return 1;
}

elcHandle *
MapDgbToGasMRP(const dgbMRP *r, gasMRPTB *entry)
{
  // The check comes before any allocation and before the name is written, so a refusal leaves
  // nothing to free and the entry untouched.
  if (!r || !record_sound(r))
    return nullptr;
  // The entry is optional: gbl_sim_MRPwrite passes null because it needs only the mesh.
  if (entry)
    std::snprintf(entry->fname, sizeof entry->fname, "%s", r->name ? r->name : "");
  auto *m = new_array<elcHandle>(1);
  const int nn = r->num_nodes, ne = r->num_elems;
  const int fvn = r->node_values && r->node_resp_codes ? r->num_node_values : 0;
  const int fve = r->elem_values && r->elem_resp_codes ? r->num_elem_values : 0;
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
    // Each element gets an array of its own, so the mesh shares no memory with the record and
    // outlives it.
    o.connectivity = new_array<int>(e.num_nodes);
    for (int k = 0; k < e.num_nodes; k++)
      o.connectivity[k] = e.conn[k];
  }
  if (fvn > 0 && nn > 0) {
    m->num_fvs_per_node = fvn;
    m->node_resp_code = new_array<int>(fvn);
    std::memcpy(m->node_resp_code, r->node_resp_codes, sizeof(int) * size_t(fvn));
    m->node_resp = new_array<elcNodeResp>(nn);
    for (int i = 0; i < nn; i++) {
      elcNodeResp &o = m->node_resp[i];
      o.node_num = r->node_values[i].node_id;
      o.real_resp = r->node_values[i].real_resp;
      o.resp_value = new_array<float>(fvn);
      std::memcpy(o.resp_value, r->node_values[i].resp_value, sizeof(float) * size_t(fvn));
    }
  }
  if (fve > 0 && ne > 0) {
    m->num_fvs_per_elem = fve;
    m->elem_resp_code = new_array<int>(fve);
    std::memcpy(m->elem_resp_code, r->elem_resp_codes, sizeof(int) * size_t(fve));
    m->elem_resp = new_array<elcElemResp>(ne);
    for (int i = 0; i < ne; i++) {
      elcElemResp &o = m->elem_resp[i];
      // The rows follow the element's node count, the one record_sound has checked, so the
      // response always matches the connectivity.
      const int n = r->elems[i].num_nodes;
      o.elem_num = r->elem_values[i].elem_id;
      o.real_resp = r->elem_values[i].real_resp;
      o.num_nodes = n;
      o.resp_value = new_array<float *>(n);
      for (int j = 0; j < n; j++) {
        o.resp_value[j] = new_array<float>(fve);
        std::memcpy(o.resp_value[j], r->elem_values[i].resp_value[j], sizeof(float) * size_t(fve));
      }
    }
  }
  // The record carries the number of crack elements but not their arrays, so the mesh starts with
  // none. keep_crack_elements moves the arrays over from the old mesh after an edit.
  m->num_crk_elems = 0;
  m->extrapolate = r->extrapolate;
  return m;
}

void
FreeDgbMRP(dgbMRP *r)
{
  if (!r)
    return;
  void *arrays[] = {r->nodes,       r->elems,           r->node_resp_codes,
                    r->node_values, r->elem_resp_codes, r->elem_values};
  for (void *a : arrays)
    if (a)
      utl_free(a);
  // With null pointers a second call on the same record frees nothing, and with the counts at 0
  // the emptied record still passes record_sound. The name is not freed, as it points to a buffer
  // owned elsewhere.
  r->nodes = nullptr;
  r->elems = nullptr;
  r->node_resp_codes = nullptr;
  r->node_values = nullptr;
  r->elem_resp_codes = nullptr;
  r->elem_values = nullptr;
  r->num_nodes = r->num_elems = r->num_node_values = r->num_elem_values = 0;
}

int
gbl_mrpError(const char *failing_routine, const char *warning_msg)
{
  std::printf("\nError occurred in gbl sim mrp-package, routine: %s().\n", failing_routine);
  std::printf("\tFailing message: %s.\n", warning_msg);
  std::fflush(stdout);
  return 0;
}

int
gbl_sim_MRPwrite(FILE *fp, char *, dgbMRP *rec)
{
  if (!fp || !rec)
    return 0;
  // The record is turned into a temporary mesh so that the file is written by the same mrpWrite
  // that takes table meshes; the mesh is freed whether or not the write succeeds.
  elcHandle *m = MapDgbToGasMRP(rec, nullptr);
  if (!m)
    return 0;
  const int ok = mrpWrite(fp, 1, m);
  mrpFreeRep(m);
  return ok;
}

void
gbl_sim_MRPread(FILE *fp, char *fname, dgbMRP *rec)
{
  if (!rec)
    return;
  elcHandle *m = nullptr;
  gasMRPTB entry{};
  std::snprintf(entry.fname, sizeof entry.fname, "%s", fname ? fname : "");
  // The mesh is looked into only after mrpRead has succeeded. A file with nodes but no elements,
  // or the reverse, counts as a failed import.
  if (!fp || !mrpRead(fp, 1, &m) || m->num_nodes <= 0 || m->num_elems <= 0) {
    mrpFreeRep(m);
    // There is no return value, so created = 0 is how the caller learns of the failure; the
    // record's other fields stay as they were.
    rec->created = 0;
    return;
  }
  entry.mrp = m;
  // The conversion fills a local record, so a mesh that is too wide leaves the caller's arrays and
  // counts alone.
  dgbMRP read{};
  if (!MapGasToDgbMRP(&entry, &read)) {
    mrpFreeRep(m);
    rec->created = 0;
    return;
  }
  mrpFreeRep(m);
  // The name must outlive this function because the record only points to it. There is one buffer,
  // so the next import overwrites the name of the last.
  std::snprintf(imported_name, sizeof imported_name, "%.32s", fname ? fname : "");
  read.name = imported_name;
  *rec = read;
}
