// Import of finite-element results into the assembled FE model: the FE results file reader,
// the results mesh over the FE elements with its crack-face lists, and the node responses of
// the analysis interface.

#include "Gbl/gbl_fem_results.h"

#include "Ait/ait.h"
#include "Elc/mrp.h"
#include "Err/err_pckg.h"
#include "Gas/gas_mrp.h"
#include "Gbl/gbl_fem_int.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/gbl_vldrio.h"
#include "Pos/pos_sup.h"
#include "Sas/sas_fraccode.h"
#include "Uik/uik_global.h"
#include "Utl/utl_echo.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace gbl_fem_detail;

/// The results mesh of the last import; owned here.
elcHandle *fem_dsp_mrp = nullptr;

namespace {

// fgets stores at most 255 characters plus the terminator, so a line of 254 characters and its
// newline fits in one read.
constexpr int kLineRoom = 256; // lines of at most 254 characters, the newline and the end

// Reads one line; a longer line is read to its end and marked too long.
bool
next_line(FILE *fd, std::string *line, bool *too_long)
{
  line->clear();
  *too_long = false;
  char buf[kLineRoom];
  bool any = false;
  // A line of 300 characters takes two reads, both appended, so the next call starts on a new line
  // rather than in the tail of this one.
  while (std::fgets(buf, sizeof buf, fd)) {
    any = true;
    line->append(buf);
    if (!line->empty() && line->back() == '\n')
      break;
  }
  if (!any)
    return false;
  // Line ends are removed before the length is tested, so a carriage return does not count towards
  // the 254 characters.
  while (!line->empty() && (line->back() == '\n' || line->back() == '\r'))
    line->pop_back();
  *too_long = line->size() > 254;
  return true;
}

// Parses an int then n numbers from s; every one must be there and be finite in form.
bool
parse_numbers(const char *s, long *node, int n, float *v)
{
  char *end = nullptr;
  errno = 0;
  const long nd = std::strtol(s, &end, 10);
  // The id must end at white space or at the end of the text: "12.5" stops at the point and is
  // refused instead of being read as node 12.
  if (end == s || errno == ERANGE || (*end && !std::isspace(static_cast<unsigned char>(*end))))
    return false;
  s = end;
  for (int k = 0; k < n; ++k) {
    errno = 0;
    const double d = std::strtod(s, &end);
    // A missing number fails the line, but v may already be partly filled, so callers use v and
    // node only on true. Text after the last number is ignored.
    if (end == s)
      return false;
    v[k] = static_cast<float>(d);
    s = end;
  }
  *node = nd;
  return true;
}

bool
tagged_kind(char c)
{
  return c == 'S' || c == 'T' || c == 'D';
}

} // namespace

// Fills one row per global node: slots 0 to 2 from D lines, 3 from T lines, 4 to 9 from S lines.
// In missing, entry 0 takes the node number and entries 1, 2 and 3 are set for D, T and S. Both
// arrays need num_global_nodes rows. Lines without a tag are read as a node number and three
// values for slots 0 to 2.
int
gbl_fem_read_results(FILE *fd, FEMResults *data, FEMMissing *missing)
{
  if (!fd || !data || !missing)
    return 0;
  const long count = gbl_fem.num_global_nodes;
  std::string line;
  bool too_long = false;
  int skipped = 0;
  bool plain = false;
  long tagged_lines = 0;
  // Tagged form up to its first line of another kind.
  while (next_line(fd, &line, &too_long)) {
    // An empty line also ends the tagged form. After the switch, later tagged lines no longer
    // parse as numbers and are counted as skipped.
    if (line.empty() || !tagged_kind(line[0])) {
      plain = true;
      break;
    }
    ++tagged_lines;
    const char kind = line[0];
    const int want = kind == 'D' ? 3 : kind == 'T' ? 1 : 6;
    // The first word (the kind) is skipped.
    const char *p = line.c_str();
    // For "D 12 0.1 0.2 0.3" this leaves p at the blank before 12, and strtol passes over that
    // blank.
    while (*p && !std::isspace(static_cast<unsigned char>(*p)))
      ++p;
    long node = -1;
    float v[6] = {};
    if (too_long || !parse_numbers(p, &node, want, v)) {
      ++skipped;
      continue;
    }
    // An unknown node costs just its own line here, whereas in the plain form below it ends the
    // read.
    if (node < 0 || node >= count) {
      if (kind != 'D')
        utl_echo_printf("node id in .dsp file is beyond range for model\n");
      continue;
    }
    float *row = data[node];
    int *miss = missing[node];
    miss[0] = static_cast<int>(node);
    if (kind == 'D') {
      row[0] = v[0], row[1] = v[1], row[2] = v[2];
      miss[1] = 1;
    } else if (kind == 'T') {
      row[3] = v[0];
      miss[2] = 1;
    } else {
      for (int k = 0; k < 6; ++k)
        row[4 + k] = v[k];
      miss[3] = 1;
    }
  }
  if (plain) {
    // From the first line again; the tagged lines before the switch were taken already.
    std::rewind(fd);
    // The line that caused the switch has been consumed but not stored. With two tagged lines
    // before it, two lines are passed over and the third is read again as data. This needs a
    // stream that can be rewound.
    for (long k = 0; k < tagged_lines && next_line(fd, &line, &too_long); ++k) {
    }
    while (next_line(fd, &line, &too_long)) {
      long node = -1;
      float v[3] = {};
      if (too_long || !parse_numbers(line.c_str(), &node, 3, v)) {
        ++skipped;
        continue;
      }
      if (node < 0 || node >= count) {
        utl_echo_printf("gbl_fem_read_results: node %ld is outside the model of %ld nodes\n", node,
                        count);
        // Rows stored so far stay in data; gbl_input_fem_results discards both arrays on this
        // result.
        return 0;
      }
      data[node][0] = v[0], data[node][1] = v[1], data[node][2] = v[2];
      missing[node][0] = static_cast<int>(node);
      missing[node][1] = 1;
    }
  }
  if (skipped > 0)
    utl_echo_printf("gbl_fem_read_results: %d line(s) that are no results line skipped\n", skipped);
  return 1;
}

// Clearing the pointer makes gbl_fem_mrp_exists report no mesh and lets a second call do nothing.
void
gbl_fem_dsp_mrp_done(void)
{
  if (fem_dsp_mrp)
    mrpFreeRep(fem_dsp_mrp);
  fem_dsp_mrp = nullptr;
}

namespace {

// Appends the crack-face entries of every element; false at an element outside the eight solid
// types.
bool
crack_elements(elcHandle *m)
{
  const GblFemModel &g = gbl_fem;
  // The number of entries is known only after all faces are tested, so they are gathered here and
  // then copied into arrays of exact size held by the mesh.
  std::vector<int> elems, flags;
  for (int e = 0; e < g.num_elems; ++e) {
    const mshEl3d &el = g.elem_table[e];
    const int nfaces = gbl_fem_num_faces(el.elm_type);
    if (nfaces == 0)
      return false;
    for (int f = 0; f < nfaces; ++f) {
      int corner[4];
      const int nc = gbl_fem_face_corners(el.elm_type, f, corner);
      int vts[4];
      // A face can match a mesh-level face only if all its corners lie on mesh vertices; the first
      // corner that does not ends the test.
      bool all = nc > 0;
      for (int c = 0; c < nc && all; ++c) {
        const int node = el.vec_nodes[corner[c]];
        vts[c] = node >= 0 && node < g.num_global_nodes ? node_vertex_id(g.global_nodes[node]) : -1;
        all = vts[c] >= 0;
      }
      if (!all)
        continue;
      auto *face = reinterpret_cast<Face *>(HashFaceVtsRetrieve(g.face_vts_hash, nc, vts));
      if (!face)
        continue;
      const DSentity side = sas_GetDSface(face);
      if (side != sMain && side != sOther)
        continue;
      // One entry per face, not per element: if element 7 has a face on each side, it appears
      // twice, with flags 3 and 4.
      elems.push_back(e);
      flags.push_back(side == sMain ? 3 : 4);
    }
  }
  const int n = static_cast<int>(elems.size());
  m->num_crk_elems = n;
  m->crk_elems = fem_alloc<int>(n);
  m->crk_elem_flags = fem_alloc<int>(n);
  for (int k = 0; k < n; ++k)
    m->crk_elems[k] = elems[k], m->crk_elem_flags[k] = flags[k];
  return true;
}

// Copies the global nodes and elements into a new mesh with zero responses left for
// gbl_fem_dsp_mrp to fill. elements_valid must have passed first, because node numbers index
// global_nodes below without a test. The caller owns the result; null means an element type has no
// known faces.
elcHandle *
build_results_mesh(void)
{
  const GblFemModel &g = gbl_fem;
  auto *m = static_cast<elcHandle *>(utl_calloc(1, sizeof(elcHandle)));
  m->tol = 0;
  m->num_nodes = g.num_global_nodes;
  m->node_info = fem_alloc<elcNodeInfo>(m->num_nodes);
  m->node_resp = fem_alloc<elcNodeResp>(m->num_nodes);
  // The same 4 sizes resp_value and node_resp_code, and the loop in gbl_fem_dsp_mrp writes as many
  // values; these have to change together.
  m->num_fvs_per_node = 4;
  for (int i = 0; i < m->num_nodes; ++i) {
    const gblElemNodes &n = g.global_nodes[i];
    m->node_info[i].node_num = n.node_index;
    m->node_info[i].coords = {n.coord.x, n.coord.y, n.coord.z};
    m->node_resp[i].node_num = n.node_index;
    m->node_resp[i].real_resp = 1;
    m->node_resp[i].resp_value = fem_alloc<float>(4);
  }
  m->num_elems = g.num_elems;
  m->elem_info = fem_alloc<elcElemInfo>(m->num_elems);
  for (int e = 0; e < g.num_elems; ++e) {
    const mshEl3d &el = g.elem_table[e];
    elcElemInfo &info = m->elem_info[e];
    // Element numbers start at 1, while crk_elems holds positions that start at 0.
    info.elem_num = e + 1;
    info.elem_type = static_cast<Mesh_type>(el.elm_type);
    info.num_nodes = el.num_nodes;
    info.mat_num = 0;
    info.connectivity = fem_alloc<int>(el.num_nodes);
    for (int k = 0; k < el.num_nodes; ++k) {
      const int nd = el.vec_nodes[k];
      info.connectivity[k] = nd;
      const mshPt3d &p = g.global_nodes[nd].coord;
      // The first node starts the bounding box and the others widen it: x values 1, 4, 2 end with
      // min 1 and max 4.
      if (k == 0) {
        info.max = info.min = {p.x, p.y, p.z};
        continue;
      }
      info.max = {std::max(info.max.x, p.x), std::max(info.max.y, p.y), std::max(info.max.z, p.z)};
      info.min = {std::min(info.min.x, p.x), std::min(info.min.y, p.y), std::min(info.min.z, p.z)};
    }
  }
  m->num_fvs_per_elem = 0;
  m->extrapolate = 0;
  m->hash_created = 0;
  if (!crack_elements(m)) {
    mrpFreeRep(m);
    return nullptr;
  }
  // Called once nodes, connectivity and element boxes are filled in.
  gas_KDTreeMRP(m);
  m->node_resp_code = fem_alloc<int>(4);
  // One code per response slot, in order: 1, 2 and 3 go with result slots 0 to 2, and 200 with
  // slot 3.
  static constexpr int codes[4] = {1, 2, 3, 200};
  std::memcpy(m->node_resp_code, codes, sizeof codes);
  return m;
}

// Checks node counts and node numbers of all elements before build_results_mesh uses them as array
// indexes.
bool
elements_valid(void)
{
  const GblFemModel &g = gbl_fem;
  for (int e = 0; e < g.num_elems; ++e) {
    const mshEl3d &el = g.elem_table[e];
    if (el.num_nodes < 1 || el.num_nodes > MSH_MAX_ELEM_NODES)
      return false;
    for (int k = 0; k < el.num_nodes; ++k)
      if (el.vec_nodes[k] < 0 || el.vec_nodes[k] >= g.num_global_nodes)
        return false;
  }
  return true;
}

} // namespace

// Flag 0 discards the old mesh and builds a new one. Another flag keeps the existing mesh and
// overwrites its responses, building one only if there is none.
int
gbl_fem_dsp_mrp(FEMResults *results, int flag)
{
  const GblFemModel &g = gbl_fem;
  if (g.num_global_nodes < 1 || g.num_elems < 1 || !results)
    return 0;
  if (flag == 0)
    gbl_fem_dsp_mrp_done();
  if (!fem_dsp_mrp) {
    if (!elements_valid())
      return 0;
    fem_dsp_mrp = build_results_mesh();
    if (!fem_dsp_mrp)
      return 0;
  }
  elcHandle *m = fem_dsp_mrp;
  // A kept mesh may have been built for a different number of nodes, so the smaller count limits
  // both arrays.
  const int n = std::min(m->num_nodes, g.num_global_nodes);
  for (int i = 0; i < n; ++i) {
    elcNodeResp &r = m->node_resp[i];
    r.node_num = g.global_nodes[i].node_index;
    r.real_resp = 1;
    for (int k = 0; k < 4; ++k)
      r.resp_value[k] = results[i][k];
  }
  return 1;
}

// Flag 0 initializes the analysis interface and builds the map from its nodes to global nodes.
// Other flags reuse the map of an earlier call and only send new responses, so a call with flag 0
// has to come first.
int
gbl_fem_ait(FEMResults *results, int flag)
{
  GblFemModel &g = gbl_fem;
  if (!results)
    return 0;
  if (flag == 0) {
    AitSetGblAnalParams(0, 1);
    gbl_vldrcurr(CLR_AIT_VALID, 0, 0);
    if (AitInitialize(aitSET) != 1) {
      err_direct_error(ERR_INFORMATION, "AIT.H", "AIT_NOSUCCESS", "A call to the AIT mechanism \n",
                       "was unsuccessful.", nullptr, ERR_NO_PARAM);
      return 0;
    }
    fem_free(g.fem_ait_node_map);
    g.fem_ait_node_map = nullptr;
    g.fem_node_cnt = 0;
    const int room = g.num_global_nodes > 0 ? g.num_global_nodes : g.num_shell_nodes;
    g.fem_ait_node_map = fem_alloc<MshAitNodeMap>(room);
    int n = 0;
    AitGetNumNodes(&n);
    // Interface nodes are counted from 1. Those without a vertex, or whose vertex has no global
    // node in the table from gbl_fem_define_nodes, are left out and receive no response.
    for (int i = 1; i <= n && g.fem_node_cnt < room; ++i) {
      aitNode num = 0;
      if (AitGetNodeNum(i, &num) != 1)
        continue;
      Vertex *vt = AitGetVertex(i);
      const int id = vt ? HashGlobalCntRetrieve(g.node_cnt_hash, vt->cnt) : -1;
      if (id < 0 || id >= g.num_global_nodes)
        continue;
      g.fem_ait_node_map[g.fem_node_cnt++] = {id, vt, static_cast<int>(num)};
    }
  }
  static constexpr int slots[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  for (int i = 0; i < g.fem_node_cnt; ++i) {
    const MshAitNodeMap &e = g.fem_ait_node_map[i];
    const float *r = results[e.node_id];
    // The row is read through a const pointer, so the six values are copied into a local array for
    // pos_PrincipalStress.
    float str[6] = {r[4], r[5], r[6], r[7], r[8], r[9]};
    float prin[3] = {};
    pos_PrincipalStress(str, prin);
    // Slots 3 to 5 are sent as zero, 6 to 11 carry row entries 4 to 9, 12 to 14 the principal
    // values in reverse order, and 15 row entry 3.
    const float values[16] = {r[0], r[1], r[2], 0,    0,       0,       r[4],    r[5],
                              r[6], r[7], r[8], r[9], prin[2], prin[1], prin[0], r[3]};
    AitDefineNodeResponse(e.ait_num, 16, slots, values);
  }
  return 1;
}

// Reads a results file into temporary rows, then hands them to the results mesh and the analysis
// interface. lc_flag 0 makes both start afresh; another value updates what is there. The return
// value after a successful read is that of gbl_fem_ait. The caller keeps fd and closes it.
int
gbl_input_fem_results(const char *fname, FILE *fd, int lc_flag, int shell_flag)
{
  if (!fd)
    return 0;
  // The model is rebuilt if it has changed or was never set up. This must precede reading
  // num_global_nodes, which sizes the rows below.
  if (gbl_vldrcurr(TST_CHANGES_MADE, 0, 0) == 1 || gbl_fem_initialized != 1) {
    if (gbl_fem_initialize(1, shell_flag) != 1)
      return 0;
  }
  const int n = gbl_fem.num_global_nodes;
  FEMResults *data = fem_alloc<FEMResults>(n > 0 ? n : 1);
  FEMMissing *missing = fem_alloc<FEMMissing>(n > 0 ? n : 1);
  // Node numbers start at 0, so -1 marks a node for which no line was read.
  for (int i = 0; i < n; ++i)
    missing[i][0] = -1;
  if (gbl_fem_read_results(fd, data, missing) != 1) {
    fem_free(data);
    fem_free(missing);
    return 0;
  }
  gbl_fem_dsp_mrp(data, lc_flag);
  const int result = gbl_fem_ait(data, lc_flag);
  if (fname)
    gbl_vldrcurr(SET_ANAL_FILENAME, reinterpret_cast<intptr_t>(fname), 0);
  // The results mesh has its own copy of the four values per node, so the rows are not needed any
  // longer.
  fem_free(data);
  fem_free(missing);
  return result;
}

namespace {

// Passes lc_flag 0, so each file opened here replaces the results mesh and node map of the one
// before. The file is closed whether or not the import worked.
int
input_fem(int shell_flag)
{
  FILE *fp = nullptr;
  char fname[GBL_FILE_NAME_ROOM] = {};
  if (gbl_getopen_userfile("ffr", &fp, fname, 1) != 1 || !fp)
    return 0;
  const int ok = gbl_input_fem_results(fname, fp, 0, shell_flag);
  gbl_close_userfile(fp);
  return ok;
}

} // namespace

// With flag 0, gbl_fem_define_nodes fails on a region that has no volume mesh.
int
gbl_input_fem(void)
{
  return input_fem(0);
}

// With flag 1, gbl_fem_define_nodes reports such a region and goes on with the next.
int
gbl_input_fem_shell(void)
{
  return input_fem(1);
}
