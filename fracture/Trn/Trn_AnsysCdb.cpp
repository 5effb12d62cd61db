// ANSYS input deck from the neutral FE file: the file is read into a deck model, which lives
// until the next conversion, and the deck is written from it.
#include "Gbl/gbl_fem_deck.h"
#include "Trn/Trn_AnsysIo.h"
#include "Trn/trn_int.h"
#include "Utl/utl_echo.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

// ---------------------------------------------------------------------------------------------
// Element-identity table: a set of (element number, kind) pairs, bucket = number mod 200.

static int
elem_bucket(int elid)
{
  const int b = elid % 200;
  return b < 0 ? b + 200 : b;
}

HashElemTable
NewHashElemTable(void)
{
  return static_cast<HashElemTable>(calloc(1, sizeof(HashElemTableRec)));
}

int
HashElemRetrieve(HashElemTable tab, int elid, int type)
{
  for (HashElem *e = tab->table[elem_bucket(elid)]; e; e = e->next)
    if (e->elid == elid && e->type == type)
      return tab->cur_num;
  return -1;
}

int
HashElemInsert(HashElemTable tab, int elid, int type)
{
  if (HashElemRetrieve(tab, elid, type) >= 0)
    return tab->cur_num;
  HashElem *e = static_cast<HashElem *>(malloc(sizeof(HashElem)));
  if (!e)
    return -1;
  const int b = elem_bucket(elid);
  e->elid = elid;
  e->type = type;
  e->next = tab->table[b];
  tab->table[b] = e;
  return ++tab->cur_num;
}

void
HashElemFree(HashElemTable tab)
{
  if (!tab)
    return;
  for (HashElem *&head : tab->table) {
    while (head) {
      HashElem *next = head->next;
      free(head);
      head = next;
    }
  }
  free(tab);
}

namespace {

// ---------------------------------------------------------------------------------------------
// Element kinds of the neutral file and how the deck writes them.

constexpr int kNumKinds = 12;
constexpr const char *el_types[kNumKinds] = {"Tet1I",     "Tet2I",     "Brick2I",    "Wedge2I",
                                             "Pyramid2I", "SurfTri2I", "SurfQuad2I", "Brick1I",
                                             "Wedge1I",   "Pyramid1I", "SurfTri1I",  "SurfQuad1I"};

constexpr int f2a_tet1[] = {0, 1, 3, 3, 2, 2, 2, 2};
constexpr int f2a_tet2[] = {0, 1, 3, 2, 4, 8, 9, 6, 5, 7};
constexpr int f2a_brick2[] = {1, 5, 4, 0, 3, 7, 6, 2, 17, 10, 16, 8, 19, 11, 18, 9, 13, 15, 14, 12};
constexpr int f2a_wedge2[] = {0, 2, 1, 1, 3, 5, 4, 4, 8, 7, 1, 6, 11, 10, 4, 9, 12, 14, 13, 13};
constexpr int f2a_pyramid2[] = {3, 2, 1, 0, 4, 4, 4, 4, 7, 6, 5, 8, 4, 4, 4, 4, 12, 11, 10, 9};
constexpr int f2a_surftri2[] = {0, 2, 4, 4, 1, 3, 4, 5};
constexpr int f2a_surfquad2[] = {0, 2, 4, 6, 1, 3, 5, 7};
constexpr int f2a_brick1[] = {1, 5, 4, 0, 3, 7, 6, 2};
constexpr int f2a_wedge1[] = {0, 2, 1, 1, 3, 5, 4, 4};
constexpr int f2a_pyramid1[] = {3, 2, 1, 0, 4, 4, 4, 4};
constexpr int f2a_surftri1[] = {0, 1, 2, 2};
constexpr int f2a_surfquad1[] = {0, 1, 2, 3};

struct KindInfo {
  int et;         // deck element type number
  int nwritten;   // nodes written
  const int *f2a; // deck node j + 1 is neutral node f2a[j]
  int nfaces;     // faces of the neutral file (0: any face number, written as face 1)
  int faces[6];   // deck face number of each neutral face
};

constexpr KindInfo kinds[kNumKinds] = {
    {1, 8, f2a_tet1, 4, {2, 3, 5, 1}},
    {3, 10, f2a_tet2, 4, {2, 3, 4, 1}},
    {2, 20, f2a_brick2, 6, {5, 3, 1, 6, 4, 2}},
    {2, 20, f2a_wedge2, 5, {5, 2, 3, 1, 6}},
    {2, 20, f2a_pyramid2, 5, {1, 4, 3, 2, 5}},
    {5, 8, f2a_surftri2, 0, {1}},
    {5, 8, f2a_surfquad2, 0, {1}},
    {1, 8, f2a_brick1, 6, {5, 3, 1, 6, 4, 2}},
    {1, 8, f2a_wedge1, 5, {5, 2, 3, 1, 6}},
    {1, 8, f2a_pyramid1, 5, {1, 4, 3, 2, 5}},
    {4, 4, f2a_surftri1, 0, {1}},
    {4, 4, f2a_surfquad1, 0, {1}},
};

// Corner positions (deck node order, from 0) of the faces of the deck's element types:
// hexahedral forms (types 1 and 2), the tetrahedron (type 3) and the shells (types 4 and 5).
constexpr int hex_faces[6][4] = {{1, 0, 3, 2}, {0, 1, 5, 4}, {1, 2, 6, 5},
                                 {2, 3, 7, 6}, {3, 0, 4, 7}, {4, 5, 6, 7}};
constexpr int tet_faces[4][4] = {{1, 0, 2, 2}, {0, 1, 3, 3}, {1, 2, 3, 3}, {2, 0, 3, 3}};
constexpr int shell_face[4] = {0, 1, 2, 3};

// Nodes a kind's map reads: the node count an element of that kind needs at least.
constexpr int
nodes_needed(const KindInfo &k)
{
  int m = 0;
  for (int j = 0; j < k.nwritten; ++j)
    m = k.f2a[j] + 1 > m ? k.f2a[j] + 1 : m;
  return m;
}

constexpr int kNumMpLabels = 27;
constexpr const char *MPLabels[kNumMpLabels] = {
    "EX",   "EY",   "EZ",   "ALPX", "ALPY", "ALPZ",  "NUXY", "NUYZ",  "NUXZ",
    "PRXY", "PRYZ", "PRXZ", "GXY",  "GYZ",  "GXZ",   "DAMP", "MU",    "DENS",
    "C",    "ENTH", "KXX",  "KYY",  "KZZ",  "QRATE", "VISC", "TREFT", "K1C"};

// ---------------------------------------------------------------------------------------------
// The deck model (C allocator), kept until the next conversion.

struct DeckModel {
  CoordSys *coord_sys;
  int num_coords, cap_coords;
  ElemNode *nodes;
  int num_nodes, cap_nodes;
  Elem *elements;
  int num_elems, cap_elems;
  Material *materials;
  int num_mats, cap_mats;
  DispBC *kin_bcs;
  int num_disp_bcs, cap_disp_bcs;
  ForceBC *force_bcs;
  int num_force_bcs, cap_force_bcs;
  PressBC *press_bcs;
  int num_press_bcs, cap_press_bcs;
  BodyForceBC bf_bcs;
  int num_bf_bcs, cap_bf;
  int bf_len; // entries of bf_bcs.data that nodes may use
  Group *groups;
  int num_groups, cap_groups;
};

DeckModel deck = {};

// The temperature lines of each material of the deck model (value and temperature), in file
// order, beside the constant properties the material record holds.
struct TempLine {
  std::string label;
  float value, temp;
};
std::vector<std::vector<TempLine>> mat_temps;

void
release_deck()
{
  for (int i = 0; i < deck.num_mats; ++i)
    free(deck.materials[i].name);
  for (int i = 0; i < deck.num_groups; ++i)
    free(deck.groups[i].id);
  free(deck.coord_sys);
  free(deck.nodes);
  free(deck.elements);
  free(deck.materials);
  free(deck.kin_bcs);
  free(deck.force_bcs);
  free(deck.press_bcs);
  free(deck.bf_bcs.data);
  free(deck.groups);
  deck = DeckModel{};
  mat_temps.clear();
}

// Room for need entries in arr (zero-filled growth); false when memory runs out.
template <class T>
bool
reserve(T *&arr, int &cap, int64_t need)
{
  if (need <= cap)
    return true;
  if (need > INT32_MAX / 2)
    return false;
  int64_t ncap = cap > 0 ? cap : 16;
  while (ncap < need)
    ncap *= 2;
  T *p = static_cast<T *>(realloc(arr, static_cast<size_t>(ncap) * sizeof(T)));
  if (!p)
    return false;
  std::memset(static_cast<void *>(p + cap), 0, static_cast<size_t>(ncap - cap) * sizeof(T));
  arr = p;
  cap = static_cast<int>(ncap);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Reading a neutral file.

int64_t
pair_key(int a, int b)
{
  return (static_cast<int64_t>(a) << 32) ^ static_cast<uint32_t>(b);
}

struct FemReader {
  FILE *fp = nullptr;
  int line_no = 0;
  char buf[TRN_LINE_MAX + 1] = {};
  bool pushed = false;
  const char *section = "";

  // Counts of the file's "#CNT" line.
  int cnt_nodes = 0, cnt_elems = 0, cnt_mats = 0, cnt_cs = 0;
  int e0 = 0; // elements held before this file

  std::unordered_set<int> node_ids, mat_ids, cs_ids;
  std::unordered_set<int64_t> disp_keys, force_keys, press_keys;
  HashElemTable elem_ids = nullptr;

  bool fail(const char *what)
  {
    utl_echo_printf("error in neutral FE file, line %d (%s): %s\n", line_no, section, what);
    return false;
  }

  // Next line; false at the end of the file. A line over the limit fails the file.
  bool next(bool *bad)
  {
    *bad = false;
    if (pushed) {
      pushed = false;
      return true;
    }
    int too_long = 0;
    if (!trn_read_line(fp, buf, &too_long))
      return false;
    ++line_no;
    if (too_long) {
      *bad = !fail("line longer than 255 characters");
      return false;
    }
    return true;
  }

  // Next line of a section body; a new section or the end of the file before it fails.
  bool body()
  {
    bool bad = false;
    if (!next(&bad))
      return bad ? false : fail("file ends inside the section");
    if (buf[0] == '#')
      return fail("section ends before its records");
    return true;
  }
};

bool
parse_int_field(const char *s, int len, int *out)
{
  char tmp[16];
  std::memcpy(tmp, s, static_cast<size_t>(len));
  tmp[len] = '\0';
  char *end = nullptr;
  const long v = std::strtol(tmp, &end, 10);
  if (end == tmp)
    return false;
  while (*end == ' ' || *end == '\t')
    ++end;
  if (*end != '\0' || v < INT32_MIN || v > INT32_MAX)
    return false;
  *out = static_cast<int>(v);
  return true;
}

// Integers of 10-character fields from the start of line; *got of them, at most want.
bool
parse_fields10(const char *line, int want, int *ids, int *got)
{
  const int len = static_cast<int>(std::strlen(line));
  *got = 0;
  for (int pos = 0; pos < len && *got < want; pos += 10) {
    const int w = len - pos < 10 ? len - pos : 10;
    if (!parse_int_field(line + pos, w, &ids[*got]))
      return false;
    ++*got;
  }
  return true;
}

bool
read_counts(FemReader &r)
{
  if (!r.body())
    return false;
  int c[4];
  if (std::sscanf(r.buf, "%d %d %d %d", &c[0], &c[1], &c[2], &c[3]) != 4)
    return r.fail("counts line must hold four numbers");
  if (c[0] < 0 || c[1] < 0 || c[2] < 0 || c[3] < 0)
    return r.fail("negative count");
  r.cnt_nodes = c[0];
  r.cnt_elems = c[1];
  r.cnt_mats = c[2];
  r.cnt_cs = c[3];
  // Nodal temperatures are kept one per node of the model.
  const int64_t want = static_cast<int64_t>(deck.num_nodes) + c[0] + 1;
  if (want > INT32_MAX / 2 || !reserve(deck.bf_bcs.data, deck.cap_bf, want))
    return r.fail("out of memory");
  if (want > deck.bf_len)
    deck.bf_len = static_cast<int>(want);
  return true;
}

bool
read_coordsys(FemReader &r)
{
  for (int i = 0; i < r.cnt_cs; ++i) {
    if (!r.body())
      return false;
    int num = 0;
    char kind[TRN_LINE_MAX + 1];
    if (std::sscanf(r.buf, "%d %255s", &num, kind) != 2)
      return r.fail("coordinate system line must hold a number and a kind");
    int type = -1;
    if (!std::strcmp(kind, "Cartesian"))
      type = 0;
    else if (!std::strcmp(kind, "Cylindrical"))
      type = 1;
    else if (!std::strcmp(kind, "Spherical"))
      type = 2;
    else
      return r.fail("unknown coordinate system kind");
    float v[6];
    for (int k = 0; k < 2; ++k) {
      if (!r.body())
        return false;
      if (std::sscanf(r.buf, "%g %g %g", &v[3 * k], &v[3 * k + 1], &v[3 * k + 2]) != 3)
        return r.fail("coordinate system line must hold three numbers");
    }
    if (!r.cs_ids.insert(num).second)
      continue;
    if (!reserve(deck.coord_sys, deck.cap_coords, deck.num_coords + 1))
      return r.fail("out of memory");
    CoordSys &cs = deck.coord_sys[deck.num_coords++];
    cs.cs_num = num;
    cs.cs_type = type;
    std::memcpy(cs.origin, v, sizeof(cs.origin));
    cs.alpha = v[3];
    cs.beta = v[4];
    cs.gamma = v[5];
    cs.entity_type = -1;
  }
  return true;
}

bool
read_nodes(FemReader &r)
{
  for (int i = 0; i < r.cnt_nodes; ++i) {
    if (!r.body())
      return false;
    int id = 0;
    float x, y, z;
    if (std::sscanf(r.buf, "%d %g %g %g", &id, &x, &y, &z) != 4)
      return r.fail("node line must hold a number and three coordinates");
    if (!r.node_ids.insert(id).second)
      continue;
    // The deck numbers nodes by position while elements and conditions name them by number:
    // the two agree only for nodes numbered 0, 1, 2, ... in order.
    if (id != deck.num_nodes)
      return r.fail("node numbers must run 0, 1, 2, ... in order");
    if (!reserve(deck.nodes, deck.cap_nodes, deck.num_nodes + 1))
      return r.fail("out of memory");
    ElemNode &n = deck.nodes[deck.num_nodes++];
    n.id = id;
    n.coord[0] = x;
    n.coord[1] = y;
    n.coord[2] = z;
  }
  return true;
}

bool
read_elements(FemReader &r)
{
  int kind = -1;
  for (int i = 0; i < r.cnt_elems; ++i) {
    if (!r.body())
      return false;
    int num = 0, set = 0, count = 0;
    char name[TRN_LINE_MAX + 1];
    if (std::sscanf(r.buf, "%d %255s %d %d", &num, name, &set, &count) != 4)
      return r.fail("element line must hold number, kind, set and node count");
    for (int k = 0; k < kNumKinds; ++k)
      if (!std::strcmp(name, el_types[k]))
        kind = k;
    // An unknown kind name keeps the kind of the element before; the first has none.
    if (kind < 0)
      return r.fail("unknown element kind");
    if (count < nodes_needed(kinds[kind]) || count > 20)
      return r.fail("node count does not fit the element kind");
    if (!r.body())
      return false;
    num += r.e0;
    if (HashElemRetrieve(r.elem_ids, num, kind) >= 0)
      continue;
    if (HashElemInsert(r.elem_ids, num, kind) < 0)
      return r.fail("out of memory");
    Elem e{};
    int got = 0;
    if (!parse_fields10(r.buf, count, e.nodes, &got))
      return r.fail("node field is not a number");
    if (got != count)
      return r.fail("node line holds fewer nodes than the element");
    for (int k = 0; k < count; ++k)
      if (e.nodes[k] < 0)
        return r.fail("negative node number");
    if (!reserve(deck.elements, deck.cap_elems, deck.num_elems + 1))
      return r.fail("out of memory");
    e.id = num;
    e.elem_type = kind;
    e.mat_num = set;
    e.num_nodes = count;
    deck.elements[deck.num_elems++] = e;
  }
  return true;
}

bool
read_materials(FemReader &r)
{
  for (int i = 0; i < r.cnt_mats; ++i) {
    if (!r.body())
      return false;
    int id = 0, nprop = 0;
    char kind[TRN_LINE_MAX + 1], name[TRN_LINE_MAX + 1] = "";
    if (std::sscanf(r.buf, "%d %255s %d %255s", &id, kind, &nprop, name) < 3)
      return r.fail("material line must hold number, kind, property count and name");
    // Constant properties fill the record (30 at most); a temperature table has a value and a
    // temperature on each line, at most nine lines for each of twenty temperatures.
    if (nprop < 0 || nprop > 9 * 20)
      return r.fail("a material holds 0 to 180 property lines");
    Material m{};
    std::vector<TempLine> temps;
    for (int k = 0; k < nprop; ++k) {
      if (!r.body())
        return false;
      char label[TRN_LINE_MAX + 1];
      float value = 0, temp = 0;
      const int got = std::sscanf(r.buf, "%255s %g %g", label, &value, &temp);
      if (got < 2)
        return r.fail("property line must hold a label and a value");
      if (std::strlen(label) > 39)
        return r.fail("property label longer than 39 characters");
      if (got == 3) {
        temps.push_back({label, value, temp});
        continue;
      }
      if (m.nprop >= 30)
        return r.fail("a material holds 0 to 30 constant properties");
      m.props[m.nprop] = value;
      std::strcpy(m.prop_label[m.nprop++], label);
    }
    if (!r.mat_ids.insert(id).second)
      continue;
    if (!reserve(deck.materials, deck.cap_mats, deck.num_mats + 1) || !(m.name = strdup(name)))
      return r.fail("out of memory");
    m.id = id;
    mat_temps.resize(size_t(deck.num_mats));
    mat_temps.push_back(std::move(temps));
    deck.materials[deck.num_mats++] = m;
  }
  return true;
}

bool
axis_letter(char c)
{
  return c == 'x' || c == 'y' || c == 'z' || c == 'n';
}

bool
read_label_count(FemReader &r, char *label, int *count)
{
  if (!r.body())
    return false;
  if (std::sscanf(r.buf, "%255s %d", label, count) != 2)
    return r.fail("section must start with a label and a count");
  if (*count < 0)
    return r.fail("negative count");
  return true;
}

// A "#DBC" or "#FBC" section: a label and a count, then per record a node, an axis letter and
// up to nmax numbers (three or more for 'n'); a repeated (node, axis) is dropped.
template <class Store>
bool
read_axis_records(
    FemReader &r, int nmax, std::unordered_set<int64_t> &keys, const char *what, Store store)
{
  char label[TRN_LINE_MAX + 1];
  int count = 0;
  if (!read_label_count(r, label, &count))
    return false;
  for (int i = 0; i < count; ++i) {
    if (!r.body())
      return false;
    int node = 0;
    char comp = 0;
    float v[6] = {};
    const int got = std::sscanf(r.buf, "%d %c %g %g %g %g %g %g", &node, &comp, &v[0], &v[1], &v[2],
                                &v[3], &v[4], &v[5]);
    const int nums = got - 2 < nmax ? got - 2 : nmax;
    if (got < 3 || !axis_letter(comp) || (comp == 'n' && got < 5))
      return r.fail(what);
    if (node < 0)
      return r.fail("negative node number");
    if (keys.insert(pair_key(node, comp)).second && !store(node, comp, v, nums))
      return r.fail("out of memory");
  }
  return true;
}

bool
read_disp(FemReader &r)
{
  return read_axis_records(r, 6, r.disp_keys,
                           "constraint must be node, axis x, y, z or n, and its numbers",
                           [](int node, char comp, const float *v, int nums) {
                             DispBC d{};
                             d.node = node;
                             d.comp = comp;
                             if (comp == 'n') {
                               std::memcpy(d.disp, v, sizeof(d.disp));
                               if (nums == 6)
                                 std::memcpy(d.fvec, v + 3, sizeof(d.fvec));
                             } else {
                               d.disp[0] = v[0];
                             }
                             if (!reserve(deck.kin_bcs, deck.cap_disp_bcs, deck.num_disp_bcs + 1))
                               return false;
                             deck.kin_bcs[deck.num_disp_bcs++] = d;
                             return true;
                           });
}

bool
read_force(FemReader &r)
{
  return read_axis_records(
      r, 3, r.force_keys, "force must be node, axis x, y, z or n, and its numbers",
      [](int node, char comp, const float *v, int) {
        ForceBC f{};
        f.node = node;
        f.comp = comp;
        if (comp == 'n')
          std::memcpy(f.force, v, sizeof(f.force));
        else
          f.force[0] = v[0];
        if (!reserve(deck.force_bcs, deck.cap_force_bcs, deck.num_force_bcs + 1))
          return false;
        deck.force_bcs[deck.num_force_bcs++] = f;
        return true;
      });
}

// One "CP" or "CT" block of a "#PBC" section, after its label line.
bool
read_press_block(FemReader &r, int ptype, int count)
{
  for (int i = 0; i < count; ++i) {
    if (!r.body())
      return false;
    int el = 0, face = 0;
    float v[3] = {};
    const int want = ptype == 0 ? 3 : 5;
    if (std::sscanf(r.buf, "%d %d %g %g %g", &el, &face, &v[0], &v[1], &v[2]) < want)
      return r.fail(ptype == 0 ? "pressure must be element, face and value"
                               : "traction must be element, face and three components");
    if (el < 0 || el > INT32_MAX - r.e0 || el + r.e0 >= deck.num_elems)
      return r.fail("pressure on an element the model does not hold");
    el += r.e0;
    const int kind = deck.elements[el].elem_type;
    const int nfaces = kinds[kind].nfaces;
    if (face < 0 || (nfaces > 0 && face >= nfaces))
      return r.fail("face number out of range for the element kind");
    // An element keeps one load per face; surface kinds have the one face.
    if (!r.press_keys.insert(pair_key(el, nfaces > 0 ? face : 0)).second)
      continue;
    PressBC p{};
    p.element = el;
    p.element_type = kind;
    p.type_id = face;
    p.ptype = ptype;
    for (int k = 0; k < want - 2; ++k) {
      p.comp[k] = 3;
      p.press[0][k] = v[k];
    }
    if (!reserve(deck.press_bcs, deck.cap_press_bcs, deck.num_press_bcs + 1))
      return r.fail("out of memory");
    deck.press_bcs[deck.num_press_bcs++] = p;
  }
  return true;
}

// A "#PBC" section holds a "CP" block, a "CT" block or one of each.
bool
read_press(FemReader &r)
{
  char label[TRN_LINE_MAX + 1];
  int count = 0;
  if (!read_label_count(r, label, &count))
    return false;
  for (;;) {
    int ptype = -1;
    if (!std::strncmp(label, "CP", 2))
      ptype = 0;
    else if (!std::strncmp(label, "CT", 2))
      ptype = 1;
    else
      return r.fail("pressure block label must be CP or CT");
    if (!read_press_block(r, ptype, count))
      return false;
    bool bad = false;
    if (!r.next(&bad))
      return !bad;
    if (std::sscanf(r.buf, "%255s %d", label, &count) != 2 ||
        (std::strncmp(label, "CP", 2) && std::strncmp(label, "CT", 2))) {
      r.pushed = true; // not a further block: the main loop looks at the line
      return true;
    }
    if (count < 0)
      return r.fail("negative count");
  }
}

bool
read_temp(FemReader &r)
{
  char label[TRN_LINE_MAX + 1];
  int count = 0;
  if (!read_label_count(r, label, &count))
    return false;
  for (int i = 0; i < count; ++i) {
    if (!r.body())
      return false;
    int node = 0;
    float t = 0;
    if (std::sscanf(r.buf, "%d %g", &node, &t) != 2)
      return r.fail("temperature must be node and value");
    if (node < 0 || node >= deck.bf_len)
      return r.fail("temperature on a node beyond the node count");
    deck.bf_bcs.type = 0;
    deck.bf_bcs.data[node] = t;
    ++deck.num_bf_bcs;
  }
  return true;
}

bool
read_group(FemReader &r)
{
  if (!r.body())
    return false;
  char kind[TRN_LINE_MAX + 1], name[TRN_LINE_MAX + 1];
  int count = 0;
  if (std::sscanf(r.buf, "%255s %255s %d", kind, name, &count) != 3)
    return r.fail("group line must hold kind, name and count");
  if (count < 0)
    return r.fail("negative count");
  if (std::strlen(name) > 31)
    return r.fail("group name longer than 31 characters");
  const int type = std::strcmp(kind, "node") ? 1 : 0;
  std::vector<int> ids;
  while (static_cast<int>(ids.size()) < count) {
    if (!r.body())
      return false;
    int line_ids[26];
    int got = 0;
    if (!parse_fields10(
            r.buf,
            count - static_cast<int>(ids.size()) < 26 ? count - static_cast<int>(ids.size()) : 26,
            line_ids, &got))
      return r.fail("group id is not a number");
    for (int k = 0; k < got; ++k) {
      if (line_ids[k] < 0 || (type == 1 && line_ids[k] > INT32_MAX - r.e0))
        return r.fail("group id out of range");
      ids.push_back(type == 1 ? line_ids[k] + r.e0 : line_ids[k]);
    }
  }
  for (int g = 0; g < deck.num_groups; ++g)
    if (deck.groups[g].type == type && !std::strcmp(deck.groups[g].name, name))
      return true;
  if (!reserve(deck.groups, deck.cap_groups, deck.num_groups + 1))
    return r.fail("out of memory");
  Group &g = deck.groups[deck.num_groups];
  g = Group{};
  std::strcpy(g.name, name);
  g.type = type;
  g.cnt = count;
  if (count > 0) {
    g.id = static_cast<int *>(malloc(sizeof(int) * static_cast<size_t>(count)));
    if (!g.id)
      return r.fail("out of memory");
    std::memcpy(g.id, ids.data(), sizeof(int) * static_cast<size_t>(count));
  }
  ++deck.num_groups;
  return true;
}

bool
read_fem(FILE *fp)
{
  FemReader r;
  r.fp = fp;
  r.e0 = deck.num_elems;
  for (int i = 0; i < deck.num_nodes; ++i)
    r.node_ids.insert(deck.nodes[i].id);
  for (int i = 0; i < deck.num_mats; ++i)
    r.mat_ids.insert(deck.materials[i].id);
  for (int i = 0; i < deck.num_coords; ++i)
    r.cs_ids.insert(deck.coord_sys[i].cs_num);
  for (int i = 0; i < deck.num_disp_bcs; ++i)
    r.disp_keys.insert(pair_key(deck.kin_bcs[i].node, deck.kin_bcs[i].comp));
  for (int i = 0; i < deck.num_force_bcs; ++i)
    r.force_keys.insert(pair_key(deck.force_bcs[i].node, deck.force_bcs[i].comp));
  for (int i = 0; i < deck.num_press_bcs; ++i) {
    const PressBC &p = deck.press_bcs[i];
    r.press_keys.insert(pair_key(p.element, kinds[p.element_type].nfaces > 0 ? p.type_id : 0));
  }
  r.elem_ids = NewHashElemTable();
  if (!r.elem_ids)
    return r.fail("out of memory");

  struct Section {
    const char *key;
    bool (*read)(FemReader &);
  };
  static constexpr Section sections[] = {
      {"#CNT", read_counts},   {"#CS", read_coordsys}, {"#ND", read_nodes},  {"#EL", read_elements},
      {"#MP", read_materials}, {"#DBC", read_disp},    {"#FBC", read_force}, {"#PBC", read_press},
      {"#TBF", read_temp},     {"#GRP", read_group}};
  bool counted = false;
  bool ended = false;
  bool ok = true;
  bool bad = false;
  while (ok && r.next(&bad)) {
    // The end line closes the file: what follows it is not read. A section still missing
    // records when it comes fails in that section's reader.
    if (counted && !std::strncmp(r.buf, "#END", 4)) {
      ended = true;
      break;
    }
    for (const Section &s : sections) {
      if (std::strncmp(r.buf, s.key, std::strlen(s.key)))
        continue;
      if (!counted && s.read != read_counts)
        break; // lines before the counts are not read
      counted = true;
      r.section = s.key;
      ok = s.read(r);
      r.section = "";
      break;
    }
  }
  HashElemFree(r.elem_ids);
  if (bad)
    return false;
  if (ok && !counted)
    return r.fail("no #CNT section");
  if (ok && !ended)
    return r.fail("file ends without its #END line: it is cut short");
  return ok;
}

// ---------------------------------------------------------------------------------------------
// Writing the deck.

int
ansys_mat_number(const char *name, int *num)
{
  if (!name || std::strncmp(name, "ansys_mat_", 10))
    return 0;
  *num = std::atoi(name + 10);
  return 1;
}

// Every node an element, condition or group names must be in the model.
bool
check_references(const char *fname)
{
  const auto bad = [fname](const char *what, int id) {
    utl_echo_printf("ansys_write_file: %s: %s %d is not in the model\n", fname, what, id);
    return false;
  };
  for (int i = 0; i < deck.num_elems; ++i)
    for (int k = 0; k < deck.elements[i].num_nodes; ++k)
      if (deck.elements[i].nodes[k] >= deck.num_nodes)
        return bad("node", deck.elements[i].nodes[k]);
  std::vector<int> per_node(static_cast<size_t>(deck.num_nodes), 0);
  for (int i = 0; i < deck.num_disp_bcs; ++i) {
    const int node = deck.kin_bcs[i].node;
    if (node >= deck.num_nodes)
      return bad("constrained node", node);
    // The merged entry of a node holds up to three records.
    if (++per_node[static_cast<size_t>(node)] > 3) {
      utl_echo_printf("ansys_write_file: %s: more than three constraints on node %d\n", fname,
                      node);
      return false;
    }
  }
  for (int i = 0; i < deck.num_force_bcs; ++i)
    if (deck.force_bcs[i].node >= deck.num_nodes)
      return bad("loaded node", deck.force_bcs[i].node);
  for (int g = 0; g < deck.num_groups; ++g) {
    const Group &grp = deck.groups[g];
    const int limit = grp.type == 0 ? deck.num_nodes : deck.num_elems;
    for (int k = 0; k < grp.cnt; ++k)
      if (grp.id[k] >= limit)
        return bad(grp.type == 0 ? "group node" : "group element", grp.id[k]);
  }
  return true;
}

void
write_disp(FILE *fp)
{
  // Records of one node are merged, in record order, into one entry of up to three.
  struct Entry {
    int node;
    int n;
    char letters[3];
    float rows[3][3];
    int next_row;
  };
  std::vector<Entry> entries;
  std::vector<int> entry_of(static_cast<size_t>(deck.num_nodes), -1);
  for (int i = 0; i < deck.num_disp_bcs; ++i) {
    const DispBC &d = deck.kin_bcs[i];
    int &slot = entry_of[static_cast<size_t>(d.node)];
    if (slot < 0) {
      slot = static_cast<int>(entries.size());
      Entry e{};
      e.node = d.node;
      e.n = 1;
      e.letters[0] = d.comp;
      if (d.comp == 'n') {
        std::memcpy(e.rows[0], d.disp, sizeof(e.rows[0]));
        std::memcpy(e.rows[1], d.fvec, sizeof(e.rows[1]));
        e.next_row = 2;
      } else {
        e.rows[0][0] = d.disp[0];
        e.next_row = 1;
      }
      entries.push_back(e);
      continue;
    }
    Entry &e = entries[static_cast<size_t>(slot)];
    e.letters[e.n++] = d.comp;
    if (d.comp != 'n' && e.next_row < 3)
      e.rows[e.next_row++][0] = d.disp[0];
  }
  for (const Entry &e : entries) {
    const int nn = e.node + 1;
    bool has_n = false;
    for (int k = 0; k < e.n; ++k)
      has_n = has_n || e.letters[k] == 'n';
    if (e.n == 1 && !has_n) {
      fprintf(fp, "D,%8d,U%c,%16.6g, 0.0\n", nn, e.letters[0] - 'a' + 'A', e.rows[0][0]);
    } else if (e.n == 1) {
      if (e.rows[0][0] != 0 || e.rows[0][1] != 0 || e.rows[0][2] != 0)
        fprintf(fp, "NANG,%8d,%16.6g,%16.6g,%16.6g\n", nn, e.rows[0][0], e.rows[0][1],
                e.rows[0][2]);
      fprintf(fp, "D,%8d,UX, 0.0, 0.0\n", nn);
    } else if (has_n) {
      fprintf(fp, "NANG,%8d,%16.6g,%16.6g,%16.6g,", nn, e.rows[0][0], e.rows[0][1], e.rows[0][2]);
      fprintf(fp, "%16.6g,%16.6g,%16.6g\n", e.rows[1][0], e.rows[1][1], e.rows[1][2]);
      fprintf(fp, "D,%8d,UX, 0.0, 0.0\n", nn);
      fprintf(fp, "D,%8d,UY, 0.0, 0.0\n", nn);
      if (e.n == 3)
        fprintf(fp, "D,%8d,UZ, 0.0, 0.0\n", nn);
    } else {
      for (int k = 0; k < e.n; ++k) {
        // Each record's value heads its own row.
        fprintf(fp, "D,%8d,U%c,%16.6g, 0.0\n", nn, e.letters[k] - 'a' + 'A', e.rows[k][0]);
      }
    }
  }
}

void
write_forces(FILE *fp)
{
  for (int i = 0; i < deck.num_force_bcs; ++i) {
    const ForceBC &f = deck.force_bcs[i];
    const int nn = f.node + 1;
    switch (f.comp) {
    case 'x':
      fprintf(fp, "F,%8d,FX,%16.6g, 0.0\n", nn, f.force[0]);
      break;
    case 'y':
      fprintf(fp, "F,%8d,FY,%16.6g, 0.0\n", nn, f.force[0]);
      break;
    case 'z':
      fprintf(fp, "F,%8d,FZ,%16.6g, 0.0\n", nn, f.force[0]);
      break;
    case 'n':
      fprintf(fp, "F,%8d,FX,%16.6g, 0.0\n", nn, f.force[0]);
      fprintf(fp, "F,%8d,FY,%16.6g, 0.0\n", nn, f.force[1]);
      fprintf(fp, "F,%8d,FZ,%16.6g, 0.0\n", nn, f.force[2]);
      break;
    default:
      break;
    }
  }
}

struct FaceGeom {
  int nodes[4];
  int ncorner;
  double normal[3]; // unit outward normal
  double area;
};

// Corners, outward normal and area of the deck face that a pressure record loads. The face is
// taken from the deck's own element, so the normal is that of the face the SFE card loads;
// solids point it away from the element's centre, shells follow the right-hand rule.
bool
face_geometry(const Elem &e, int deck_face, FaceGeom *g)
{
  const KindInfo &k = kinds[e.elem_type];
  const int *corners = nullptr;
  int ncorners_elem = 0;
  if (k.et == 1 || k.et == 2) {
    corners = hex_faces[deck_face - 1];
    ncorners_elem = 8;
  } else if (k.et == 3) {
    corners = tet_faces[deck_face - 1];
    ncorners_elem = 4;
  } else {
    corners = shell_face;
  }
  g->ncorner = 0;
  for (int c = 0; c < 4; ++c) {
    const int node = e.nodes[k.f2a[corners[c]]];
    bool seen = false;
    for (int j = 0; j < g->ncorner; ++j)
      seen = seen || g->nodes[j] == node;
    if (!seen)
      g->nodes[g->ncorner++] = node;
  }
  if (g->ncorner < 3)
    return false;
  const auto p = [](int node, int a) { return static_cast<double>(deck.nodes[node].coord[a]); };
  double u[3], v[3];
  for (int a = 0; a < 3; ++a) {
    if (g->ncorner == 3) {
      u[a] = p(g->nodes[1], a) - p(g->nodes[0], a);
      v[a] = p(g->nodes[2], a) - p(g->nodes[0], a);
    } else {
      u[a] = p(g->nodes[2], a) - p(g->nodes[0], a);
      v[a] = p(g->nodes[3], a) - p(g->nodes[1], a);
    }
  }
  double av[3] = {0.5 * (u[1] * v[2] - u[2] * v[1]), 0.5 * (u[2] * v[0] - u[0] * v[2]),
                  0.5 * (u[0] * v[1] - u[1] * v[0])};
  g->area = std::sqrt(av[0] * av[0] + av[1] * av[1] + av[2] * av[2]);
  if (!(g->area > 0))
    return false;
  if (ncorners_elem > 0) {
    // Distinct corners of the element and of the face give the two centres.
    int distinct[8];
    int nd = 0;
    for (int c = 0; c < ncorners_elem; ++c) {
      const int node = e.nodes[k.f2a[c]];
      bool seen = false;
      for (int j = 0; j < nd; ++j)
        seen = seen || distinct[j] == node;
      if (!seen)
        distinct[nd++] = node;
    }
    double dot = 0;
    for (int a = 0; a < 3; ++a) {
      double ce = 0, cf = 0;
      for (int j = 0; j < nd; ++j)
        ce += p(distinct[j], a);
      for (int j = 0; j < g->ncorner; ++j)
        cf += p(g->nodes[j], a);
      dot += av[a] * (cf / g->ncorner - ce / nd);
    }
    if (dot < 0)
      for (double &x : av)
        x = -x;
  }
  for (int a = 0; a < 3; ++a)
    g->normal[a] = av[a] / g->area;
  return true;
}

// The deck node (from 0) midway between two corners of the quadratic element types: the
// 20-node hexahedral form (type 2), the 10-node tetrahedron (type 3) and the 8-node shell
// (type 5); -1 when the corners share no edge.
int
mid_node(int et, int a, int b)
{
  struct Mid {
    int a, b, m;
  };
  static constexpr Mid hex[] = {{0, 1, 8},  {1, 2, 9},  {2, 3, 10}, {3, 0, 11},
                                {4, 5, 12}, {5, 6, 13}, {6, 7, 14}, {7, 4, 15},
                                {0, 4, 16}, {1, 5, 17}, {2, 6, 18}, {3, 7, 19}};
  static constexpr Mid tet[] = {{0, 1, 4}, {1, 2, 5}, {2, 0, 6}, {0, 3, 7}, {1, 3, 8}, {2, 3, 9}};
  static constexpr Mid shell[] = {{0, 1, 4}, {1, 2, 5}, {2, 3, 6}, {3, 0, 7}};
  const Mid *t = et == 2 ? hex : et == 3 ? tet : shell;
  const int n = et == 2 ? 12 : et == 3 ? 6 : 4;
  for (int i = 0; i < n; ++i)
    if ((t[i].a == a && t[i].b == b) || (t[i].a == b && t[i].b == a))
      return t[i].m;
  return -1;
}

// The shares of a uniform traction of unit size over a face of a quadratic element, node by
// node: the integrals of the face's shape functions over the face (a corner of a six-node
// triangle takes none, those of an eight-node quadrilateral take negative shares, the mid-side
// nodes the rest), by Gauss points on the face's own geometry. A face of the hexahedral form
// with two corners on one node is the collapsed quadrilateral that element interpolates with;
// its shares fall to the nodes it is made of. Linear faces take equal corner shares, which are
// their own. False when a face has no area at a Gauss point.
bool
face_shares(const Elem &e,
            int deck_face,
            const FaceGeom &g,
            std::vector<std::pair<int, double>> *out)
{
  const KindInfo &k = kinds[e.elem_type];
  out->clear();
  if (k.et != 2 && k.et != 3 && k.et != 5) {
    for (int j = 0; j < g.ncorner; ++j)
      out->push_back({g.nodes[j], g.area / g.ncorner});
    return true;
  }
  const int *corners = k.et == 2   ? hex_faces[deck_face - 1]
                       : k.et == 3 ? tet_faces[deck_face - 1]
                                   : shell_face;
  const auto node = [&](int deck_node) { return e.nodes[k.f2a[deck_node]]; };
  const auto x = [](int n, int a) { return static_cast<double>(deck.nodes[n].coord[a]); };
  int nn = 0, nodes[8];
  std::vector<std::array<double, 3>> pts; // parent point and weight
  std::vector<double> N(8), dxi(8), deta(8);
  const bool tri = k.et == 3;
  if (tri) {
    // The six-node triangle: corners, then the mid-side nodes of the sides 01, 12, 20.
    for (int c = 0; c < 3; ++c)
      nodes[c] = node(corners[c]);
    for (int c = 0; c < 3; ++c) {
      const int m = mid_node(k.et, corners[c], corners[(c + 1) % 3]);
      if (m < 0)
        return false;
      nodes[3 + c] = node(m);
    }
    nn = 6;
    // Seven points, exact to degree five, over the triangle of area 1/2.
    const double a1 = 0.0597158717, b1 = 0.4701420641, w1 = 0.1323941527;
    const double a2 = 0.7974269853, b2 = 0.1012865073, w2 = 0.1259391805;
    pts = {{1.0 / 3, 1.0 / 3, 0.225},
           {a1, b1, w1},
           {b1, a1, w1},
           {b1, b1, w1},
           {a2, b2, w2},
           {b2, a2, w2},
           {b2, b2, w2}};
    for (auto &p : pts)
      p[2] *= 0.5;
  } else {
    // The eight-node quadrilateral: corners, then the mid-side nodes of the sides 01, 12, 23, 30.
    for (int c = 0; c < 4; ++c)
      nodes[c] = node(corners[c]);
    for (int c = 0; c < 4; ++c) {
      const int a = corners[c], b = corners[(c + 1) % 4];
      if (a == b) {
        nodes[4 + c] = node(a);
        continue;
      }
      const int m = mid_node(k.et, a, b);
      if (m < 0)
        return false;
      nodes[4 + c] = node(m);
    }
    nn = 8;
    const double r = std::sqrt(0.6), w[3] = {5.0 / 9, 8.0 / 9, 5.0 / 9}, q[3] = {-r, 0, r};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        pts.push_back({q[i], q[j], w[i] * w[j]});
  }
  std::vector<double> share(static_cast<size_t>(nn), 0.0);
  for (const auto &p : pts) {
    const double u = p[0], v = p[1];
    if (tri) {
      const double L[3] = {1 - u - v, u, v};
      const double dLu[3] = {-1, 1, 0}, dLv[3] = {-1, 0, 1};
      for (int c = 0; c < 3; ++c) {
        N[c] = L[c] * (2 * L[c] - 1);
        dxi[c] = (4 * L[c] - 1) * dLu[c];
        deta[c] = (4 * L[c] - 1) * dLv[c];
        const int d = (c + 1) % 3;
        N[3 + c] = 4 * L[c] * L[d];
        dxi[3 + c] = 4 * (dLu[c] * L[d] + L[c] * dLu[d]);
        deta[3 + c] = 4 * (dLv[c] * L[d] + L[c] * dLv[d]);
      }
    } else {
      static constexpr double cu[4] = {-1, 1, 1, -1}, cv[4] = {-1, -1, 1, 1};
      for (int c = 0; c < 4; ++c) {
        const double a = 1 + u * cu[c], b = 1 + v * cv[c], s = u * cu[c] + v * cv[c] - 1;
        N[c] = 0.25 * a * b * s;
        dxi[c] = 0.25 * cu[c] * b * (s + a);
        deta[c] = 0.25 * cv[c] * a * (s + b);
      }
      N[4] = 0.5 * (1 - u * u) * (1 - v), dxi[4] = -u * (1 - v), deta[4] = -0.5 * (1 - u * u);
      N[5] = 0.5 * (1 + u) * (1 - v * v), dxi[5] = 0.5 * (1 - v * v), deta[5] = -v * (1 + u);
      N[6] = 0.5 * (1 - u * u) * (1 + v), dxi[6] = -u * (1 + v), deta[6] = 0.5 * (1 - u * u);
      N[7] = 0.5 * (1 - u) * (1 - v * v), dxi[7] = -0.5 * (1 - v * v), deta[7] = -v * (1 - u);
    }
    double tu[3] = {0, 0, 0}, tv[3] = {0, 0, 0};
    for (int i = 0; i < nn; ++i)
      for (int a = 0; a < 3; ++a) {
        tu[a] += dxi[size_t(i)] * x(nodes[i], a);
        tv[a] += deta[size_t(i)] * x(nodes[i], a);
      }
    const double c[3] = {tu[1] * tv[2] - tu[2] * tv[1], tu[2] * tv[0] - tu[0] * tv[2],
                         tu[0] * tv[1] - tu[1] * tv[0]};
    const double jac = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    if (!(jac > 0))
      return false;
    for (int i = 0; i < nn; ++i)
      share[size_t(i)] += N[size_t(i)] * jac * p[2];
  }
  for (int i = 0; i < nn; ++i) {
    bool merged = false;
    for (auto &o : *out)
      if (o.first == nodes[i]) {
        o.second += share[size_t(i)];
        merged = true;
      }
    if (!merged)
      out->push_back({nodes[i], share[size_t(i)]});
  }
  return true;
}

void
write_sfe(FILE *fp, int element, int face, double value)
{
  fprintf(fp, "SFE,%d,%d,PRES,1,R5.0\n", element + 1, face);
  fprintf(fp, "%12.6f,%12.6f,%12.6f,%12.6f\n", -value, -value, -value, -value);
}

bool
write_pressures(FILE *fp, const char *fname)
{
  if (deck.num_press_bcs <= 0)
    return true;
  // Tangential parts of tractions, summed per node, become nodal forces added to the rest.
  std::vector<double> tang;
  std::vector<std::pair<int, double>> shares;
  for (int i = 0; i < deck.num_press_bcs; ++i) {
    const PressBC &pr = deck.press_bcs[i];
    int face = 0;
    if (pr.element_type >= 0 && pr.element_type < kNumKinds) {
      const KindInfo &k = kinds[pr.element_type];
      face = k.nfaces > 0 ? k.faces[pr.type_id] : 1;
    } else {
      utl_echo_printf("ansys_write_pressure_SFE: unhandled element type\n");
    }
    if (pr.ptype == 0 || face == 0) {
      int comp = -1;
      for (int k = 0; k < 3; ++k)
        if (pr.comp[k] == 3 && pr.press[0][k] != 0)
          comp = k;
      if (comp >= 0)
        write_sfe(fp, pr.element, face, pr.press[0][comp]);
      continue;
    }
    FaceGeom g{};
    if (!face_geometry(deck.elements[pr.element], face, &g)) {
      utl_echo_printf("ansys_write_file: %s: face %d of element %d has no area\n", fname,
                      pr.type_id, pr.element);
      return false;
    }
    const double t[3] = {pr.press[0][0], pr.press[0][1], pr.press[0][2]};
    const double tmag = std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
    const double tn = t[0] * g.normal[0] + t[1] * g.normal[1] + t[2] * g.normal[2];
    // Parts below the rounding of the file's single-precision values count as zero.
    const double eps = 1e-6 * tmag;
    if (std::fabs(tn) > eps)
      write_sfe(fp, pr.element, face, tn);
    double tt[3];
    for (int a = 0; a < 3; ++a)
      tt[a] = t[a] - tn * g.normal[a];
    if (std::sqrt(tt[0] * tt[0] + tt[1] * tt[1] + tt[2] * tt[2]) <= eps)
      continue;
    if (tang.empty())
      tang.assign(3 * static_cast<size_t>(deck.num_nodes), 0.0);
    // The nodal forces of the uniform tangential traction, consistent with the face's own
    // interpolation: a quadratic face loaded at its corners alone would bend the elements
    // under it.
    if (!face_shares(deck.elements[pr.element], face, g, &shares)) {
      utl_echo_printf("ansys_write_file: %s: face %d of element %d has no area\n", fname,
                      pr.type_id, pr.element);
      return false;
    }
    for (const auto &sh : shares)
      for (int a = 0; a < 3; ++a)
        tang[3 * static_cast<size_t>(sh.first) + a] += tt[a] * sh.second;
  }
  if (!tang.empty()) {
    static constexpr const char *labels[3] = {"FX", "FY", "FZ"};
    fprintf(fp, "FCUM,ADD\n");
    for (int n = 0; n < deck.num_nodes; ++n)
      for (int a = 0; a < 3; ++a)
        if (tang[3 * static_cast<size_t>(n) + a] != 0)
          fprintf(fp, "F,%8d,%s,%16.6g, 0.0\n", n + 1, labels[a],
                  tang[3 * static_cast<size_t>(n) + a]);
    fprintf(fp, "FCUM,REPL\n");
  }
  return true;
}

} // namespace

int
ansys_convert_fem_cdb(FILE *fp)
{
  return read_fem(fp) ? 1 : 0;
}

// A material's temperature table as the deck's temperature table and property data: the
// temperatures of its modulus lines, then each property of the deck's labels that every
// temperature gives, six values to a card.
static void
write_temp_table(FILE *fp, size_t m, int num)
{
  if (m >= mat_temps.size() || mat_temps[m].empty())
    return;
  std::vector<float> temps;
  std::vector<std::vector<std::pair<std::string, float>>> rows;
  for (const TempLine &t : mat_temps[m]) {
    std::string label = t.label;
    const size_t suffix = label.rfind("_temp");
    if (suffix != std::string::npos && suffix + 5 == label.size())
      label.erase(suffix);
    if (label == "EX") {
      temps.push_back(t.temp);
      rows.emplace_back();
    }
    if (!rows.empty())
      rows.back().push_back({label, t.value});
  }
  if (temps.empty())
    return;
  auto cards = [&](const char *head, const std::vector<float> &v) {
    for (size_t at = 0; at < v.size(); at += 6) {
      fprintf(fp, "%s,%d", head, int(at) + 1);
      for (size_t k = at; k < v.size() && k < at + 6; ++k)
        fprintf(fp, ",%g", v[k]);
      fprintf(fp, "\n");
    }
  };
  fprintf(fp, "MPTEMP\n");
  cards("MPTEMP", temps);
  for (const char *l : MPLabels) {
    std::vector<float> values;
    for (const auto &row : rows)
      for (const auto &[label, value] : row)
        if (label == l) {
          values.push_back(value);
          break;
        }
    if (values.size() != rows.size())
      continue;
    const std::string head = std::string("MPDATA,") + l + "," + std::to_string(num);
    cards(head.c_str(), values);
  }
}

int
ansys_write_file(FILE *fp, const char *fname, int out_mat, int out_cs)
{
  if (!fname)
    fname = "";
  if (!check_references(fname))
    return 0;
  const int mat_off = out_mat >= 0 ? out_mat + deck.num_mats : 0;
  const int cs_off = out_cs >= 0 ? out_cs + deck.num_coords : 0;

  fprintf(fp, "/COM,File generated by translating VELDRIX data\n");
  fprintf(fp, "/PREP7\n");
  if (deck.num_nodes > 0)
    fprintf(fp, "NUMOFF,NODE,%d\n", deck.num_nodes);
  if (deck.num_elems > 0)
    fprintf(fp, "NUMOFF,ELEM,%d\n", deck.num_elems);
  if (mat_off > 0)
    fprintf(fp, "NUMOFF,MAT,%d\n", mat_off);
  if (cs_off > 0)
    fprintf(fp, "NUMOFF,CSYS,%d\n", 0);
  fprintf(fp, "NUMOFF,TYPE,%d\n", 5);
  static constexpr int et_table[5][2] = {{1, 45}, {2, 95}, {3, 92}, {4, 63}, {5, 93}};
  for (const auto &et : et_table)
    fprintf(fp, "ET,  %d, %d\n", et[0], et[1]);

  if (out_cs >= 0) {
    for (int i = 0; i < deck.num_coords; ++i) {
      const CoordSys &cs = deck.coord_sys[i];
      int num = cs_off + cs.cs_num;
      if (num < 10)
        num += 11;
      fprintf(fp, "LOCAL, %d, %d, %12.6f, %12.6f, %12.6f, %12.6f, %12.6f, %12.6f\n", num,
              cs.cs_type, cs.origin[0], cs.origin[1], cs.origin[2], cs.alpha, cs.beta, cs.gamma);
    }
    fprintf(fp, "CSYS,0\n");
  }

  // The declared field is e16.9: the exponent form keeps every coordinate within it.
  fprintf(fp, "NBLOCK,6,SOLID\n");
  fprintf(fp, "(3i8,6e16.9)\n");
  for (int i = 0; i < deck.num_nodes; ++i)
    fprintf(fp, "%8d%8d%8d%16.9e%16.9e%16.9e\n", i + 1, 0, 0, deck.nodes[i].coord[0],
            deck.nodes[i].coord[1], deck.nodes[i].coord[2]);
  fprintf(fp, "N,R5.3,LOC,     -1,\n");

  int named_mat = 0;
  bool have_named = false;
  for (int m = 0; m < deck.num_mats && !have_named; ++m)
    have_named = ansys_mat_number(deck.materials[m].name, &named_mat);
  fprintf(fp, "EBLOCK,19,SOLID\n");
  fprintf(fp, "(19i7)\n");
  int unjoined = 0;
  for (int i = 0; i < deck.num_elems; ++i) {
    const Elem &e = deck.elements[i];
    const KindInfo &k = kinds[e.elem_type];
    // A surface kind with both faces' nodes is a cohesive element, which the deck has no
    // element for: writing its first nodes as a shell would join the faces crosswise.
    if (k.et >= 4 && e.num_nodes > nodes_needed(k)) {
      ++unjoined;
      continue;
    }
    int mat = 1;
    if (deck.num_mats > 0)
      mat = have_named ? named_mat : e.mat_num + 1;
    mat += mat_off;
    fprintf(fp, "%7d%7d%7d%7d%7d%7d%7d%7d%7d%7d%7d", mat, k.et, 1, 1, 0, 0, 0, 0, k.nwritten, 0,
            i + 1);
    for (int j = 0; j < k.nwritten; ++j) {
      if (j == 8)
        fprintf(fp, "\n");
      fprintf(fp, "%7d", e.nodes[k.f2a[j]] + 1);
    }
    fprintf(fp, "\n");
  }
  fprintf(fp, "-1\n");
  if (unjoined > 0)
    utl_echo_printf("ansys_write_file: the deck leaves out %d cohesive element(s), so the faces on "
                    "either side of their surfaces are not joined\n",
                    unjoined);

  if (out_mat >= 0) {
    for (int m = 0; m < deck.num_mats; ++m) {
      const Material &mt = deck.materials[m];
      int num = mt.id + 1;
      ansys_mat_number(mt.name, &num);
      num += mat_off;
      for (int p = 0; p < mt.nprop; ++p) {
        const char *label = mt.prop_label[p];
        if (!std::strcmp(label, "REFT") || !std::strcmp(label, "Ref_temp")) {
          fprintf(fp, "MP, %s, %d, %g\n", "TREF", num, mt.props[p]);
          continue;
        }
        for (const char *l : MPLabels)
          if (!std::strcmp(label, l))
            fprintf(fp, "MP, %s, %d, %g\n", label, num, mt.props[p]);
      }
      write_temp_table(fp, size_t(m), num);
    }
  }

  write_disp(fp);
  write_forces(fp);
  if (!write_pressures(fp, fname))
    return 0;

  if (deck.num_bf_bcs > 0 && deck.bf_bcs.type == 0)
    for (int i = 0; i < deck.num_nodes; ++i)
      fprintf(fp, "BF, %d, TEMP, %g\n", i + 1, i < deck.bf_len ? deck.bf_bcs.data[i] : 0.0f);

  for (int g = 0; g < deck.num_groups; ++g) {
    const Group &grp = deck.groups[g];
    fprintf(fp, grp.type == 0 ? "CMBLOCK, %s,NODE, %d\n" : "CMBLOCK, %s,ELEMENT, %d\n", grp.name,
            grp.cnt);
    fprintf(fp, "(8i10)\n");
    for (int k = 0; k < grp.cnt; ++k) {
      fprintf(fp, "%10d", grp.id[k] + 1);
      if (k % 8 == 7)
        fprintf(fp, "\n");
    }
    fprintf(fp, "\n");
  }
  return ferror(fp) ? 0 : 1;
}

int
ans_convert_fem_cdb(int fem_flag,
                    const char *fem_fname,
                    int sfem_flag,
                    const char *sfem_fname,
                    int cdb_flag,
                    const char *cdb_fname,
                    int out_mat,
                    int out_cs)
{
  release_deck();
  const struct {
    int flag;
    const char *name;
  } inputs[2] = {{fem_flag, fem_fname}, {sfem_flag, sfem_fname}};
  for (const auto &in : inputs) {
    if (in.flag != 1)
      continue;
    FILE *fp = in.name ? fopen(in.name, "r") : nullptr;
    if (!fp) {
      utl_echo_printf("error reading file %s\n", in.name ? in.name : "");
      return 0;
    }
    const int ok = ansys_convert_fem_cdb(fp);
    fclose(fp);
    if (!ok) {
      utl_echo_printf("error reading file %s\n", in.name);
      return 0;
    }
  }
  if (cdb_flag != 1)
    return 1;
  TrnOutFile out;
  if (!trn_out_open(cdb_fname, &out)) {
    utl_echo_printf("cannot create deck %s\n", cdb_fname ? cdb_fname : "");
    return 0;
  }
  if (!ansys_write_file(out.fp, cdb_fname, out_mat, out_cs)) {
    trn_out_abort(&out);
    return 0;
  }
  if (!trn_out_commit(&out)) {
    utl_echo_printf("cannot write deck %s\n", cdb_fname);
    return 0;
  }
  return 1;
}
