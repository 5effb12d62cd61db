// The analysis pages: hooks and availability, and the result-mesh commands that move the
// analysis model's initial values in and out of ".mrp" files, map them onto the current mesh
// and write per-layer edge result meshes along picked vertices.
#include "Gbl/gbl_analpage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "Ait/ait.h"
#include "Gas/gas_mrp.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/gbl_vldrio.h"
#include "Gsw/gsw_GenDisp.h"
#include "Red/red_defs.h"
#include "Sas/sas_defs.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

namespace {

// The mesh-level drawing is the pages' displayable object.
constexpr DspObj kMeshObject = 4;
// Most values a point query of a result mesh gives.
constexpr int kMaxQueryValues = 15;
// Values per node of an edge file.
constexpr int kEdgeValues = 6;

// The hierarchy level and the surface type receive the same value, which keeps the two in step
// whenever a page is set.
void
set_page(Hchy_level level, int page)
{
  gbl_vldrcurr(SET_HCHY_LEVEL, level, 0);
  gbl_vldrcurr(SET_SURFTYPE, level, 0);
  gbl_vldrcurr(SET_ACTIVE_PAGE, page, 0);
}

// An empty database leaves both the display and the current page as they were.
void
build_up(Hchy_level level, int page)
{
  if (gbl_vldrcurr(TST_EMPTY_DATABASE, 0, 0) == 1)
    return;
  gsw_UpdateDisplayableObject(kMeshObject);
  set_page(level, page);
}

// The drawing is refreshed even when the page is already active; only the page settings are
// skipped then. Unlike build_up, this does not test for an empty database.
void
command_entry(Hchy_level level, int page)
{
  gsw_UpdateDisplayableObject(kMeshObject);
  if (gbl_vldrcurr(GET_ACTIVE_PAGE, 0, 0) == page)
    return;
  set_page(level, page);
}

// Allocates at least one element, so a count of zero still gives a real block. The blocks come
// from utl_calloc because mrpFreeRep releases the meshes built from them.
template <class T>
T *
zeroed(size_t n)
{
  return static_cast<T *>(utl_calloc(std::max<size_t>(n, 1), sizeof(T)));
}

// The squared distance orders points as the distance does and saves the square root.
float
dist2(const Elc3DVect &a, const Elc3DVect &b)
{
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}

// The values of a hashed mesh's node nearest to p: its node values, then the element-node
// values of that node in the first element that holds it (zeros when none does).
void
nearest_values(const elcHandle *m,
               const std::vector<std::pair<int, int>> &first_use,
               const Elc3DVect &p,
               float *vals)
{
  // Negative counts are treated as none. The caller has to provide room for fvn + fve floats in
  // vals, node values first.
  const int fvn = std::max(0, m->num_fvs_per_node), fve = std::max(0, m->num_fvs_per_elem);
  std::fill(vals, vals + fvn + fve, 0.0f);
  int best = -1;
  float best_d = std::numeric_limits<float>::max();
  for (int i = 0; i < m->num_nodes; i++) {
    const float d = dist2(m->node_info[i].coords, p);
    // The strict comparison keeps the first node when several are equally near.
    if (d < best_d) {
      best_d = d;
      best = i;
    }
  }
  // With no nodes to compare, the zeros filled in above are the answer.
  if (best < 0)
    return;
  if (m->node_resp && m->node_resp[best].resp_value)
    std::copy_n(m->node_resp[best].resp_value, fvn, vals);
  // e is -1 for a node that no element uses, and the element part then stays zero.
  const auto [e, k] = first_use[static_cast<size_t>(best)];
  if (fve > 0 && e >= 0 && m->elem_resp && m->elem_resp[e].resp_value &&
      k < m->elem_resp[e].num_nodes && m->elem_resp[e].resp_value[k])
    std::copy_n(m->elem_resp[e].resp_value[k], fve, vals + fvn);
}

void
report(const std::string &text)
{
  gbl_info(text.c_str());
  utl_echo_printf("%s\n", text.c_str());
}

} // namespace

// ---- The pages

void
gbl_bldup_analpage(void)
{
  build_up(SRG, kGblAnalPage);
}

void
gbl_bldup_analpage_msh(void)
{
  build_up(MSH, kGblAnalSTAGSInpPage);
}

int
gbl_trdwn_analpage(void)
{
  return 1;
}

// Any one of the five tests answering 1 makes the page unavailable.
int
gbl_avail_analpage(void)
{
  return gbl_vldrcurr(TST_EMPTY_DATABASE, 0, 0) != 1 && gbl_vldrcurr(TST_OPEN_MODEL, 0, 0) != 1 &&
                 gbl_vldrcurr(TST_GEO_DNGEDGES, 0, 0) != 1 &&
                 gbl_vldrcurr(TST_SDM_DNGEDGES, 0, 0) != 1 &&
                 gbl_vldrcurr(TST_SRG_DNGEDGES, 0, 0) != 1
             ? 1
             : 0;
}

void
gbl_bldup_analcmd(void)
{
  command_entry(SRG, kGblAnalPage);
}

void
gbl_bldup_stags_analcmd(void)
{
  command_entry(MSH, kGblAnalSTAGSInpPage);
}

// ---- The initial values in and out of files

int
gbl_anal_WriteMRP(void)
{
  elcHandle *mesh = nullptr;
  // The mesh remains the analysis model's own object, so no path below frees it.
  if (!AitGetInitialValues(&mesh) || !mesh) {
    report("gbl_anal_WriteMRP: the analysis model holds no initial values");
    return 0;
  }
  FILE *fp = nullptr;
  char fname[GBL_FILE_NAME_ROOM] = {};
  if (gbl_getopen_outputfile("mrp", &fp, fname, 1) != 1 || !fp)
    return 0;
  // A hashed mesh is written in node numbers and turned back in place.
  const bool hashed = mesh->hash_created != 0;
  // hash_created stays 1 through gas_UnHashMRP, so the flag cannot tell which numbering
  // connectivity is in. The reindexing below therefore runs before the result of the write is
  // tested; otherwise a failed write would leave node numbers where queries expect indices.
  if (hashed)
    gas_UnHashMRP(&mesh);
  const int ok = mrpWrite(fp, 1, mesh);
  if (hashed)
    gas_mrp_reindex(mesh);
  gbl_close_userfile(fp);
  if (ok != 1) {
    // Removes the incomplete file, which has been closed by now.
    std::remove(fname);
    report(std::string("gbl_anal_WriteMRP: ") + fname + " could not be written");
    return 0;
  }
  return 1;
}

int
gbl_anal_ReadMRP(void)
{
  FILE *fp = nullptr;
  char fname[GBL_FILE_NAME_ROOM] = {};
  // Without an open file the command ends quietly and the initial values stay as they are.
  if (gbl_getopen_userfile("mrp", &fp, fname, 1) != 1 || !fp)
    return 0;
  elcHandle *mesh = nullptr;
  const int ok = mrpRead(fp, 1, &mesh);
  gbl_close_userfile(fp);
  // A mesh whose elements name nodes it lacks cannot be queried: refused as a bad file.
  elcHandle *check = ok == 1 ? gas_HashedCopyMRP(mesh) : nullptr;
  if (!check) {
    // Reached both when reading failed and when the mesh read could not be hashed.
    mrpFreeRep(mesh);
    report(std::string("gbl_anal_ReadMRP: ") + fname +
           " is no result mesh; the initial values are unchanged");
    return 0;
  }
  // The hashed copy served as a test only. The mesh as read, still in node numbers, becomes the
  // initial values and is not freed here.
  mrpFreeRep(check);
  AitSetInitialValues(mesh);
  return 1;
}

// ---- The initial values mapped onto the mesh

elcHandle *
gbl_anal_map_mesh(const elcHandle *initial, int *outside)
{
  *outside = 0;
  // aitElc counts its nodes and elements from 1, while the mesh built below counts from 0, hence
  // the k - 1 and e - 1 further down.
  if (!initial || !aitElc || aitElc->num_nodes < 1 || !aitElc->node_info)
    return nullptr;
  const int fvn = std::max(0, initial->num_fvs_per_node);
  const int fve = std::max(0, initial->num_fvs_per_elem);
  // The limit is on the sum, since node and element values share one query buffer: 6 and 9 pass, 6
  // and 10 are refused.
  if (fvn + fve > kMaxQueryValues) {
    report("gbl_anal_MapMRP: the initial values hold more than 15 values per point");
    return nullptr;
  }
  // The fallback of 0.01 serves the queries alone. The new mesh keeps the tolerance of the initial
  // one, even when that is 0.
  const float tol = initial->tol > 0 ? initial->tol : 0.01f;
  // Queries need indices in connectivity. A hashed mesh is used directly and src stays null; a raw
  // one is hashed in a copy, so the caller's mesh keeps its node numbers.
  elcHandle *src = initial->hash_created ? nullptr : gas_HashedCopyMRP(initial);
  const elcHandle *from = initial->hash_created ? initial : src;
  if (!from) {
    report("gbl_anal_MapMRP: the initial values name nodes they lack");
    return nullptr;
  }
  // The tree is built into the mesh itself. For an already hashed initial mesh it therefore
  // remains there, and a later call finds it ready.
  if (!from->kdtree_created)
    gas_KDTreeMRP(const_cast<elcHandle *>(from));
  // The first element node at each node of the initial mesh, for the values of points outside.
  std::vector<std::pair<int, int>> first_use(static_cast<size_t>(std::max(from->num_nodes, 0)),
                                             {-1, 0});
  // Running backwards lets the lowest element have the last word: a node used by elements 5 and 2
  // is first recorded for 5 and then overwritten with 2. Indices outside the node range are passed
  // over.
  for (int e = from->num_elems - 1; from->elem_info && e >= 0; e--) {
    const elcElemInfo &el = from->elem_info[e];
    for (int k = 0; el.connectivity && k < el.num_nodes; k++)
      if (el.connectivity[k] >= 0 && el.connectivity[k] < from->num_nodes)
        first_use[static_cast<size_t>(el.connectivity[k])] = {e, k};
  }

  const int nn = aitElc->num_nodes;
  // Without an element table the result has nodes only.
  const int ne = aitElc->elem_info ? std::max(aitElc->num_elems, 0) : 0;
  elcHandle *m = zeroed<elcHandle>(1);
  m->tol = initial->tol;
  m->num_nodes = nn;
  m->num_elems = ne;
  m->num_fvs_per_node = fvn;
  m->num_fvs_per_elem = fve;
  m->extrapolate = initial->extrapolate;
  // The crack elements of the initial mesh are elements of that mesh: none are carried over.
  m->num_crk_elems = 0;
  m->node_info = zeroed<elcNodeInfo>(static_cast<size_t>(nn));
  m->node_resp = zeroed<elcNodeResp>(static_cast<size_t>(nn));
  m->elem_info = zeroed<elcElemInfo>(static_cast<size_t>(ne));
  m->elem_resp = zeroed<elcElemResp>(static_cast<size_t>(ne));
  if (fvn > 0) {
    m->node_resp_code = zeroed<int>(static_cast<size_t>(fvn));
    // When the initial mesh has no codes the copy length is 0 and the new codes stay zero.
    std::copy_n(initial->node_resp_code, initial->node_resp_code ? fvn : 0, m->node_resp_code);
  }
  if (fve > 0) {
    m->elem_resp_code = zeroed<int>(static_cast<size_t>(fve));
    std::copy_n(initial->elem_resp_code, initial->elem_resp_code ? fve : 0, m->elem_resp_code);
  }

  // Each analysis node queried once; its element nodes take the element part of its answer.
  std::vector<std::vector<float>> answer(static_cast<size_t>(nn) + 1);
  for (int k = 1; k <= nn; k++) {
    const elcNodeInfo &nd = aitElc->node_info[k];
    elcNodeInfo &out = m->node_info[k - 1];
    out = nd;
    // Slot 0 is unused, so the 1-based numbers in connectivity can index the answers directly.
    std::vector<float> &vals = answer[static_cast<size_t>(k)];
    vals.assign(kMaxQueryValues + 1, 0.0f);
    // mrpQuery receives the address of the tolerance, so each node starts from a fresh copy.
    float t = tol;
    const GeoPoint pt{nd.coords.x, nd.coords.y, nd.coords.z};
    // A point that no element contains is still given values, those of the nearest node, and is
    // counted for the caller's message.
    if (!mrpQuery(const_cast<elcHandle *>(from), pt, &t, vals.data(), 0, 1)) {
      nearest_values(from, first_use, nd.coords, vals.data());
      ++*outside;
    }
    elcNodeResp &r = m->node_resp[k - 1];
    r.node_num = nd.node_num;
    r.real_resp = 1;
    if (fvn > 0) {
      r.resp_value = zeroed<float>(static_cast<size_t>(fvn));
      std::copy_n(vals.data(), fvn, r.resp_value);
    }
  }
  for (int e = 1; e <= ne; e++) {
    const elcElemInfo &el = aitElc->elem_info[e];
    elcElemInfo &out = m->elem_info[e - 1];
    // This also copies the pointer to the analysis table's connectivity. It is replaced by a new
    // array just below; if it were not, freeing the mapped mesh would release memory that belongs
    // to the analysis table.
    out = el;
    const int n = el.connectivity ? std::max(el.num_nodes, 0) : 0;
    out.num_nodes = n;
    out.connectivity = zeroed<int>(static_cast<size_t>(n));
    std::copy_n(el.connectivity, n, out.connectivity);
    elcElemResp &r = m->elem_resp[e - 1];
    r.elem_num = el.elem_num;
    r.real_resp = 1;
    // Such an element keeps a null resp_value and a node count of 0 in its response.
    if (fve <= 0 || n <= 0)
      continue;
    r.num_nodes = n;
    r.resp_value = zeroed<float *>(static_cast<size_t>(n));
    for (int j = 0; j < n; j++) {
      r.resp_value[j] = zeroed<float>(static_cast<size_t>(fve));
      const int at = el.connectivity[j];
      // The answer holds node values first, so the element part begins at fvn. With 6 node values
      // and 3 element values, entries 6 to 8 are copied. A number outside 1 to nn leaves zeros.
      if (at >= 1 && at <= nn)
        std::copy_n(answer[static_cast<size_t>(at)].data() + fvn, fve, r.resp_value[j]);
    }
  }
  // The queries above read from this copy, so it is released only after they are done.
  mrpFreeRep(src);
  return m;
}

int
gbl_anal_MapMRP(void)
{
  // gbl_anal_map_mesh reads aitElc, so the analysis tables have to be built before it is called.
  if (AitInitialize(aitGET) != 1) {
    report("gbl_anal_MapMRP: the analysis tables could not be built");
    return 0;
  }
  elcHandle *initial = nullptr;
  if (!AitGetInitialValues(&initial) || !initial) {
    report("gbl_anal_MapMRP: the analysis model holds no initial values");
    return 0;
  }
  int outside = 0;
  // A null result ends the command here. The mapping has reported its own reason for too many
  // values or for missing nodes.
  elcHandle *mapped = gbl_anal_map_mesh(initial, &outside);
  if (!mapped)
    return 0;
  FILE *fp = nullptr;
  char fname[GBL_FILE_NAME_ROOM] = {};
  int ok = 0;
  // If no file is opened, ok stays 0 and the mapped mesh is still freed below.
  if (gbl_getopen_outputfile("mrp", &fp, fname, 1) == 1 && fp) {
    ok = mrpWrite(fp, 1, mapped);
    gbl_close_userfile(fp);
    if (ok != 1) {
      std::remove(fname);
      report(std::string("gbl_anal_MapMRP: ") + fname + " could not be written");
    }
  }
  // Falling back to the nearest node is not an error. It is mentioned once the file is complete,
  // and the command still returns 1.
  if (ok == 1 && outside > 0)
    report("gbl_anal_MapMRP: " + std::to_string(outside) + " of " +
           std::to_string(mapped->num_nodes) +
           " nodes lie outside the initial mesh and took the values of its nearest node");
  mrpFreeRep(mapped);
  return ok == 1 ? 1 : 0;
}

// ---- Edge result meshes

namespace {

// Node numbers run from 1 to the table's count, so 0 can stand for no node. A missing node table
// makes each number invalid.
bool
valid_node(long nd)
{
  long count = 0;
  return AitNodeTable(&count) && nd >= 1 && nd <= count;
}

// The node of the layer at an analysis node, 0 when it has none there.
long
layer_node(long nd, int layer)
{
  if (!valid_node(nd))
    return 0;
  // The child number is checked as well before it is used, since it goes on to index coordinates
  // and responses.
  aitNode child = 0;
  return AitGetChildNodeOnLayer(nd, layer, &child) == 1 && valid_node(child) ? child : 0;
}

// Appends formatted text of any length by formatting twice, first to measure and then to write.
// For "%d" with 42 the length is 2, the buffer holds 3 characters with the terminator, and the
// result is cut back to 2.
template <class... A>
void
put(std::string &out, const char *fmt, A... args)
{
  const int n = std::snprintf(nullptr, 0, fmt, args...);
  if (n <= 0)
    return;
  std::string s(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(s.data(), s.size(), fmt, args...);
  s.resize(static_cast<size_t>(n));
  out += s;
}

} // namespace

// Builds the whole file in memory: header, counts, elements, coordinates, response codes and
// values. An empty string tells the caller that there is nothing to write for this layer. A node
// picked twice is listed twice, because each pick is handled by itself.
std::string
gbl_anal_edge_text(const std::vector<long> &nodes, int layer)
{
  std::vector<long> on;
  for (long nd : nodes)
    if (long c = layer_node(nd, layer))
      on.push_back(c);
  if (on.empty())
    return {};
  float *codes_vals = nullptr;
  int *codes = nullptr;
  // Node 1 supplies the response codes for the whole file. Six of them and six values per node are
  // read below, so a shorter response is turned down here.
  if (AitGetNodeResponse(1, &codes_vals, &codes) != 1 || !codes ||
      AitGetLengthNodeFvals() < kEdgeValues)
    return {};
  // Elements join consecutive picks that both have the layer and keep the pair's number.
  std::vector<std::array<long, 3>> elems;
  // For picks A, B, C, D with B missing on the layer, pairs 1 and 2 drop out and the one element
  // left has number 3. Writing q + 1 < size also copes with an empty list, where size - 1 would
  // wrap around.
  for (size_t q = 0; q + 1 < nodes.size(); q++) {
    const long a = layer_node(nodes[q], layer), b = layer_node(nodes[q + 1], layer);
    if (a && b)
      elems.push_back({static_cast<long>(q) + 1, a, b});
  }
  std::string out;
  // The doubled percent sign prints as one, giving the "%+" that opens the file. Layers are
  // counted from 0 in the code and from 1 in the text.
  put(out, "%%+ Edge Data From MRPIO (v2): layer %d \n", layer + 1);
  put(out, "%d  %d  %d  0  0  0\n\n", static_cast<int>(elems.size()), static_cast<int>(on.size()),
      kEdgeValues);
  for (const auto &[num, a, b] : elems) {
    put(out, "%d  0  %d  2 \n", static_cast<int>(num), 1);
    put(out, "%d  %d \n", static_cast<int>(a), static_cast<int>(b));
  }
  out += "\n";
  for (long c : on) {
    Ait3DVect p{};
    AitGetDiscreteCoord(c, &p);
    put(out, "%d  %e  %e  %e \n", static_cast<int>(c), static_cast<double>(p.x),
        static_cast<double>(p.y), static_cast<double>(p.z));
  }
  out += "\n";
  put(out, "%d  %d  %d  %d  %d  %d\n", codes[0], codes[1], codes[2], codes[3], codes[4], codes[5]);
  for (long c : on) {
    float *v = nullptr;
    int *cd = nullptr;
    float zero[kEdgeValues] = {};
    // A node without a response gets a line of zeros, which keeps the number of value lines equal
    // to the node count in the header.
    if (AitGetNodeResponse(c, &v, &cd) != 1 || !v)
      v = zero;
    put(out, "%d  1  %e  %e  %e  %e  %e  %e \n", static_cast<int>(c), static_cast<double>(v[0]),
        static_cast<double>(v[1]), static_cast<double>(v[2]), static_cast<double>(v[3]),
        static_cast<double>(v[4]), static_cast<double>(v[5]));
  }
  return out;
}

// Writes one file per layer. The picks are all checked before the first file is opened, so a
// vertex without an analysis node stops the command with nothing written. A layer that fails later
// is skipped, and files already written stay.
int
gbl_anal_WriteEdgeMRP(gblVtCollection *vts)
{
  if (AitInitialize(aitGET) != 1) {
    report("gbl_anal_WriteEdgeMRP: the analysis tables could not be built");
    return 0;
  }
  if (!vts || vts->num_vts < 1 || !vts->vt_data)
    return 0;
  std::vector<long> nodes;
  int layers = 1;
  for (int i = 0; i < vts->num_vts; i++) {
    // The node number comes back in the form of a pointer and is converted to an integer. A
    // missing vertex counts as 0, which valid_node rejects.
    Vertex *v = vts->vt_data[i].vt;
    const long nd = v ? static_cast<long>(reinterpret_cast<intptr_t>(sas_msh_vertex(
                            GET_NODE_NUM, reinterpret_cast<Sas_arg>(v->a_ptr), 0, 0, 0)))
                      : 0;
    if (!valid_node(nd)) {
      report("gbl_anal_WriteEdgeMRP: a picked vertex has no analysis node");
      return 0;
    }
    nodes.push_back(nd);
    // The largest layer count decides how many files are attempted. Picks with fewer layers are
    // left out of the files for the higher ones.
    layers = std::max(layers, AitGetNdNumLayers(nd));
  }
  int written = 0;
  for (int l = 0; l < layers; l++) {
    const std::string text = gbl_anal_edge_text(nodes, l);
    if (text.empty()) {
      report("gbl_anal_WriteEdgeMRP: no node responses on layer " + std::to_string(l + 1));
      continue;
    }
    // The layer number is part of the extension, for example "ly#2.mrp" for l = 1, so the layers
    // go to separate files.
    const std::string extn = "ly#" + std::to_string(l + 1) + ".mrp";
    FILE *fp = nullptr;
    char fname[GBL_FILE_NAME_ROOM] = {};
    if (gbl_getopen_outputfile(extn.c_str(), &fp, fname, 1) != 1 || !fp)
      continue;
    // Flushing before the close brings out errors that buffering would hide, such as a full disk,
    // while the file can still be removed and reported.
    const bool ok = std::fputs(text.c_str(), fp) >= 0 && std::fflush(fp) == 0 && !std::ferror(fp);
    gbl_close_userfile(fp);
    if (!ok) {
      std::remove(fname);
      report(std::string("gbl_anal_WriteEdgeMRP: ") + fname + " could not be written");
      continue;
    }
    ++written;
  }
  // One skipped or failed layer is enough for a result of 0, even though the other files exist.
  return written == layers ? 1 : 0;
}
