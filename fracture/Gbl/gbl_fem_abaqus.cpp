// ABAQUS solid decks from the neutral FE file (every count, number and face read is checked),
// the ABAQUS run as a child started with an argument vector, and the import of its solid
// results through the FE results file.

#include "Gbl/gbl_fem_abaqus.h"

#include "Ait/ait.h"
#include "Gbl/gbl_fem.h"
#include "Gbl/gbl_fem_results.h"
#include "Gbl/gbl_fem_write.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/gbl_vldrio.h"
#include "Sas/sas_parent.h"
#include "Trn/Trn.h"
#include "Uik/uik_global.h"
#include "Utl/lst.h"
#include "Utl/utl_echo.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

constexpr int kMaxCount = 50000000; // a count beyond this is a damaged file
constexpr int kNumKinds = 12;

// Nodes of an element of each kind of the neutral file.
constexpr int kind_nodes[kNumKinds] = {4, 10, 20, 15, 13, 12, 16, 8, 6, 5, 6, 8};

// The deck's element of each solid kind: its type name and the neutral node of each deck
// position.
struct AbqKind {
  const char *type;
  int n;
  // Corners come before mid-side nodes, so one face table serves the linear and the quadratic
  // kinds of a shape.
  int order[20];
  int shape; // 0 tetrahedron, 1 hexahedron, 2 wedge
};
// Indexed by kind code; a null type marks a kind with no solid element in the deck. Pyramids are
// written as collapsed bricks: the 5-node order 3 2 1 0 4 4 4 4 repeats the apex, node 4, at all
// four top corners, and the 13-node kind also repeats it at the mid-side positions that shrink to
// the apex.
constexpr AbqKind abq_kinds[kNumKinds] = {
    {"C3D4", 4, {0, 1, 3, 2}, 0},
    {"C3D10", 10, {0, 1, 3, 2, 4, 8, 9, 6, 5, 7}, 0},
    {"C3D20", 20, {1, 5, 4, 0, 3, 7, 6, 2, 17, 10, 16, 8, 19, 11, 18, 9, 13, 15, 14, 12}, 1},
    {"C3D15", 15, {0, 2, 1, 3, 5, 4, 8, 7, 6, 11, 10, 9, 12, 14, 13}, 2},
    {"C3D20", 20, {3, 2, 1, 0, 4, 4, 4, 4, 7, 6, 5, 8, 4, 4, 4, 4, 12, 11, 10, 9}, 1},
    {nullptr, 0, {}, -1},
    {nullptr, 0, {}, -1},
    {"C3D8", 8, {1, 5, 4, 0, 3, 7, 6, 2}, 1},
    {"C3D6", 6, {0, 2, 1, 3, 5, 4}, 2},
    {"C3D8", 8, {3, 2, 1, 0, 4, 4, 4, 4}, 1},
    {nullptr, 0, {}, -1},
    {nullptr, 0, {}, -1},
};
// Element groups of the deck, in this order.
constexpr int kind_order[] = {0, 1, 2, 3, 4, 7, 8, 9};

// Face corners (deck positions) of the deck's element shapes.
struct AbqFaces {
  int nfaces;
  int corners[6][4];
};
// The row order is the ABAQUS face numbering, since abaqus_face_of returns the row plus one;
// moving a row would put loads on another face. A -1 ends a triangular face.
constexpr AbqFaces abq_faces[3] = {
    {4, {{0, 1, 2, -1}, {0, 1, 3, -1}, {1, 2, 3, -1}, {0, 2, 3, -1}}},
    {6, {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}}},
    {5, {{0, 1, 2, -1}, {3, 4, 5, -1}, {0, 1, 4, 3}, {1, 2, 5, 4}, {2, 0, 3, 5}}},
};

// One line of a material's temperature table: its key, its value and the temperature.
struct TempRow {
  std::string key;
  float value, temp;
};

// Contents of one neutral file, with nodes and elements indexed by their numbers from 0. The four
// mat vectors run in parallel, as do groups and group_ids, so an entry has to be added to all of
// its set together.
struct Model {
  std::vector<ElemNode> nodes;
  std::vector<Elem> elems;
  std::vector<Material> mats;
  std::vector<std::string> mat_kinds;
  std::vector<std::string> mat_names;
  std::vector<std::vector<TempRow>> mat_temps; // every temperature line of each material
  std::vector<DispBC> disp;
  std::vector<ForceBC> forces;
  std::vector<PressBC> press;
  std::vector<CoordSys> cs;
  std::vector<Group> groups;
  std::vector<std::vector<int>> group_ids;
  std::vector<float> temps;
  void clear()
  {
    *this = Model{};
  }
};
// Shared by the reader, abaqus_write_file and the two face-load writers, which take no model
// argument and so print whatever was read last. It stays filled after a successful conversion.
Model model;

struct Reader {
  FILE *fp;
  // Held by reference for the messages, so the string must outlive the reader.
  const std::string &name;
  int line_no = 0;
  std::string line;
  // Long lines arrive in pieces of at most 257 characters and are joined up to the newline, so
  // each counts as one line. A last line without a newline is still returned; only a read that
  // yields nothing reports the end.
  bool next()
  {
    line.clear();
    char buf[258];
    bool any = false;
    while (std::fgets(buf, sizeof buf, fp)) {
      any = true;
      line += buf;
      if (line.back() == '\n')
        break;
    }
    if (!any)
      return false;
    ++line_no;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
      line.pop_back();
    return true;
  }
  // A data line (empty lines skipped); false at the end or a section line.
  bool data(const char *what)
  {
    while (next()) {
      if (line.find_first_not_of(" \t") == std::string::npos)
        continue;
      // A line opening with # belongs to the next section, so this one holds fewer entries than
      // announced.
      if (line[0] == '#')
        return fail("%s: section ends early", what);
      return true;
    }
    return fail("%s: file ends early", what);
  }
  // The result is false in every case, so a caller can report and give up in one statement.
  bool fail(const char *fmt, ...) __attribute__((format(printf, 2, 3)))
  {
    char msg[300];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(msg, sizeof msg, fmt, ap);
    va_end(ap);
    utl_echo_printf("abaqus_convert_fem_inp: %s.fem line %d: %s\n", name.c_str(), line_no, msg);
    return false;
  }
};

// Reads the label and count that open the #DBC, #FBC and #TBF sections. The label is not compared
// with anything, but a negative or huge count is refused before a loop relies on it.
bool
count_line(Reader &r, const char *what, int *n)
{
  char label[64];
  if (!r.data(what) || std::sscanf(r.line.c_str(), "%63s %d", label, n) != 2 || *n < 0 ||
      *n > kMaxCount)
    return r.fail("%s: bad count line", what);
  return true;
}

// The position in elem_types is the kind code that also indexes kind_nodes and abq_kinds, so the
// three tables must keep the same order. An unknown name gives -1.
int
kind_of(const char *name)
{
  for (int k = 0; k < kNumKinds; ++k)
    if (!std::strcmp(name, elem_types[k]))
      return k;
  return -1;
}

// An element takes two lines, a header and its node numbers. The numbers are checked against the
// nodes already loaded, so #ND has to come before #EL.
bool
read_elements(Reader &r, int n)
{
  const int nn = int(model.nodes.size());
  for (int i = 0; i < n; ++i) {
    int id = 0, mat = 0, cnt = 0;
    char type[64];
    if (!r.data("#EL") || std::sscanf(r.line.c_str(), "%d %63s %d %d", &id, type, &mat, &cnt) != 4)
      return r.fail("element header expected");
    const int kind = kind_of(type);
    // Face loads and groups refer to elements by position, so the numbers must run 0, 1, 2 and on
    // without a gap.
    if (id != i || kind < 0 || cnt != kind_nodes[kind])
      return r.fail("element %d: number, kind %s or node count %d not valid", id, type, cnt);
    if (!r.data("#EL"))
      return false;
    Elem e{};
    e.id = id, e.elem_type = kind, e.mat_num = mat, e.num_nodes = cnt;
    const std::string &l = r.line;
    for (int k = 0; k < cnt; ++k) {
      // Node numbers stand in fields of ten columns and are cut by position, so numbers that fill
      // their fields and touch are still told apart: node 3 starts at offset 30. A line that is
      // too short gives an empty field, which the strtol check then refuses.
      const std::string field = size_t(10 * k) < l.size() ? l.substr(size_t(10 * k), 10) : "";
      char *end = nullptr;
      const long v = std::strtol(field.c_str(), &end, 10);
      if (end == field.c_str() || v < 0 || v >= nn)
        return r.fail("element %d: node %d is not a node of the model", id, k);
      e.nodes[k] = int(v);
    }
    model.elems.push_back(e);
  }
  return true;
}

// A property given at a temperature is kept twice: as label and value entries in the material, and
// as a row of mat_temps from which the deck's temperature tables are built.
bool
read_materials(Reader &r, int n)
{
  for (int i = 0; i < n; ++i) {
    int id = 0, nprop = 0;
    char kind[64], name[128] = "";
    // The name is optional, so three fields are enough and name then stays empty.
    if (!r.data("#MP") ||
        std::sscanf(r.line.c_str(), "%d %63s %d %127s", &id, kind, &nprop, name) < 3)
      return r.fail("material header expected");
    if (nprop < 0 || nprop > 30 * 20)
      return r.fail("material %d: property count %d", id, nprop);
    Material m{};
    m.id = id;
    m.nprop = 0;
    std::vector<TempRow> temps;
    for (int k = 0; k < nprop; ++k) {
      char key[64];
      float v = 0, t = 0;
      if (!r.data("#MP"))
        return false;
      const int got = std::sscanf(r.line.c_str(), "%63s %g %g", key, &v, &t);
      if (got < 2)
        return r.fail("material %d: property line expected", id);
      // Stored before the limit of 30 entries is applied, so a long temperature table reaches the
      // deck whole although the material record itself stops at 30.
      if (got == 3)
        temps.push_back({key, v, t});
      // Temperature forms carry the temperature as a further field: kept as a property of
      // its own after the value.
      if (m.nprop >= 30)
        continue;
      std::snprintf(m.prop_label[m.nprop], 40, "%.39s", key);
      m.props[m.nprop++] = v;
      if (got == 3 && std::strstr(key, "_temp") && m.nprop < 30) {
        std::snprintf(m.prop_label[m.nprop], 40, "TEMP");
        m.props[m.nprop++] = t;
      }
    }
    model.mats.push_back(m);
    model.mat_temps.push_back(temps);
    model.mat_kinds.push_back(kind);
    model.mat_names.push_back(name);
  }
  return true;
}

// Reads the n face loads of one block: ptype 0 is a pressure with one value, ptype 1 a traction
// with three components. The elements must be loaded before, both for the range check and for the
// kind copied into each load.
bool
read_pbc_block(Reader &r, int ptype, int n)
{
  const int ne = int(model.elems.size());
  for (int i = 0; i < n; ++i) {
    int el = 0, face = 0;
    float v[3] = {};
    const int want = ptype == 0 ? 3 : 5;
    if (!r.data("#PBC") ||
        std::sscanf(r.line.c_str(), "%d %d %g %g %g", &el, &face, &v[0], &v[1], &v[2]) < want)
      return r.fail("load line expected");
    if (el < 0 || el >= ne)
      return r.fail("load on element %d outside the model", el);
    PressBC p{};
    p.element = el;
    p.element_type = model.elems[size_t(el)].elem_type;
    p.ptype = ptype;
    p.type_id = face;
    for (int c = 0; c < 6; ++c)
      p.comp[c] = -1;
    if (ptype == 0) {
      p.comp[0] = 3;
      // The sign is turned because a positive ABAQUS pressure pushes into the face: a value of 2
      // in the file is stored, and later written, as -2.
      p.press[0][0] = -v[0];
    } else {
      for (int c = 0; c < 3; ++c)
        p.comp[c] = 3, p.press[0][c] = v[c];
    }
    model.press.push_back(p);
  }
  return true;
}

// Walks the section headings in file order and stops at the first bad line. Lines before #CNT and
// unknown headings are passed over. Sections that refer to nodes or elements are checked against
// those already loaded, so #ND and #EL must come ahead of them.
bool
read_model(Reader &r)
{
  model.clear();
  bool counted = false;
  int nn = 0, ne = 0, nm = 0, nc = 0;
  while (r.next()) {
    // A reference, not a copy: after the next read it shows the new line, which is how the #CNT
    // branch parses the counts through it.
    const std::string &l = r.line;
    if (l.rfind("#CNT", 0) == 0) {
      if (!r.data("#CNT") || std::sscanf(l.c_str(), "%d %d %d %d", &nn, &ne, &nm, &nc) != 4 ||
          nn < 0 || ne < 0 || nm < 0 || nc < 0 || nn > kMaxCount || ne > kMaxCount || nm > 10000 ||
          nc > 10000)
        return r.fail("bad counts line");
      counted = true;
      continue;
    }
    if (!counted)
      continue;
    if (l.rfind("#CS", 0) == 0) {
      for (int i = 0; i < nc; ++i) {
        CoordSys c{};
        int num = 0;
        char type[32];
        if (!r.data("#CS") || std::sscanf(r.line.c_str(), "%d %31s", &num, type) != 2)
          return r.fail("coordinate system expected");
        c.cs_num = num;
        // Any word other than these two counts as type 0.
        c.cs_type = !std::strcmp(type, "Cylindrical") ? 1 : !std::strcmp(type, "Spherical") ? 2 : 0;
        if (!r.data("#CS") ||
            std::sscanf(r.line.c_str(), "%g %g %g", &c.origin[0], &c.origin[1], &c.origin[2]) !=
                3 ||
            !r.data("#CS") ||
            std::sscanf(r.line.c_str(), "%g %g %g", &c.alpha, &c.beta, &c.gamma) != 3)
          return r.fail("coordinate system %d: numbers expected", num);
        model.cs.push_back(c);
      }
    } else if (l.rfind("#ND", 0) == 0) {
      for (int i = 0; i < nn; ++i) {
        ElemNode n{};
        // The number must equal the position, because elements and conditions use it as an index
        // into model.nodes.
        if (!r.data("#ND") ||
            std::sscanf(r.line.c_str(), "%d %g %g %g", &n.id, &n.coord[0], &n.coord[1],
                        &n.coord[2]) != 4 ||
            n.id != i)
          return r.fail("node %d expected", i);
        model.nodes.push_back(n);
      }
    } else if (l.rfind("#EL", 0) == 0) {
      if (!read_elements(r, ne))
        return false;
    } else if (l.rfind("#MP", 0) == 0) {
      if (!read_materials(r, nm))
        return false;
    } else if (l.rfind("#DBC", 0) == 0) {
      int n = 0;
      if (!count_line(r, "#DBC", &n))
        return false;
      for (int i = 0; i < n; ++i) {
        DispBC d{};
        float v[6] = {};
        if (!r.data("#DBC"))
          return false;
        // An x, y or z condition needs one value; n needs three, the components of the local
        // normal along which the node is held. The last three fields count only when all eight are
        // there, otherwise fvec is 0.
        const int got = std::sscanf(r.line.c_str(), "%d %c %g %g %g %g %g %g", &d.node, &d.comp,
                                    &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
        if (got < 3 || d.node < 0 || d.node >= int(model.nodes.size()) ||
            !std::strchr("xyzn", d.comp) || (d.comp == 'n' && got < 5))
          return r.fail("displacement condition not valid");
        for (int k = 0; k < 3; ++k)
          d.disp[k] = v[k], d.fvec[k] = got == 8 ? v[3 + k] : 0;
        model.disp.push_back(d);
      }
    } else if (l.rfind("#FBC", 0) == 0) {
      int n = 0;
      if (!count_line(r, "#FBC", &n))
        return false;
      for (int i = 0; i < n; ++i) {
        ForceBC f{};
        if (!r.data("#FBC"))
          return false;
        const int got = std::sscanf(r.line.c_str(), "%d %c %g %g %g", &f.node, &f.comp, &f.force[0],
                                    &f.force[1], &f.force[2]);
        if (got < 3 || f.node < 0 || f.node >= int(model.nodes.size()) ||
            !std::strchr("xyzn", f.comp) || (f.comp == 'n' && got < 5))
          return r.fail("nodal force not valid");
        model.forces.push_back(f);
      }
    } else if (l.rfind("#PBC", 0) == 0) {
      // A "CP" block, a "CT" block, or both.
      for (int block = 0; block < 2; ++block) {
        // The second block is optional, so its first line has to be tried. When that is no CP or
        // CT line, position and line count are put back and the outer loop sees the line as the
        // next heading; without this the section it opens would be lost.
        const long pos = std::ftell(r.fp);
        const int line_no = r.line_no;
        char label[8];
        int n = 0;
        // Uses next and not data, because a section line is allowed here and must not be reported
        // as an early end.
        if (!r.next())
          break;
        if (std::sscanf(r.line.c_str(), "%7s %d", label, &n) != 2 ||
            (std::strcmp(label, "CP") && std::strcmp(label, "CT"))) {
          if (block == 0)
            return r.fail("\"CP\" or \"CT\" expected");
          std::fseek(r.fp, pos, SEEK_SET);
          r.line_no = line_no;
          break;
        }
        if (n < 0 || n > kMaxCount)
          return r.fail("bad load count");
        if (!read_pbc_block(r, std::strcmp(label, "CP") ? 1 : 0, n))
          return false;
      }
    } else if (l.rfind("#TBF", 0) == 0) {
      int n = 0;
      if (!count_line(r, "#TBF", &n))
        return false;
      // Nodes that the section does not list keep temperature 0.
      model.temps.assign(model.nodes.size(), 0.0f);
      for (int i = 0; i < n; ++i) {
        int node = 0;
        float t = 0;
        if (!r.data("#TBF") || std::sscanf(r.line.c_str(), "%d %g", &node, &t) != 2 || node < 0 ||
            node >= int(model.nodes.size()))
          return r.fail("nodal temperature not valid");
        model.temps[size_t(node)] = t;
      }
    } else if (l.rfind("#GRP", 0) == 0) {
      Group g{};
      char kind[32], name[64];
      if (!r.data("#GRP") || std::sscanf(r.line.c_str(), "%31s %63s %d", kind, name, &g.cnt) != 3 ||
          g.cnt < 0 || g.cnt > kMaxCount)
        return r.fail("group header expected");
      std::snprintf(g.name, sizeof g.name, "%.31s", name);
      // Any word other than node makes an element group, whose members are then checked against
      // the elements.
      g.type = std::strcmp(kind, "node") ? 1 : 0;
      const int limit = g.type == 0 ? int(model.nodes.size()) : int(model.elems.size());
      std::vector<int> ids;
      // Members stand eight to a line in ten-column fields: a group of 10 takes two lines, with 8
      // and 2 numbers. A group of 0 reads no line.
      while (int(ids.size()) < g.cnt) {
        if (!r.data("#GRP"))
          return false;
        for (size_t k = 0; k < 8 && int(ids.size()) < g.cnt && 10 * k < r.line.size(); ++k) {
          const std::string field = r.line.substr(10 * k, 10);
          char *end = nullptr;
          const long v = std::strtol(field.c_str(), &end, 10);
          if (end == field.c_str() || v < 0 || v >= limit)
            return r.fail("group %s: member not in the model", g.name);
          ids.push_back(int(v));
        }
      }
      model.groups.push_back(g);
      model.group_ids.push_back(ids);
    } else if (l.rfind("#END", 0) == 0) {
      break;
    }
  }
  if (!counted)
    return r.fail("no \"#CNT\" section");
  // Catches a section that never came or came twice, since either leaves a size other than the one
  // announced in #CNT.
  if (int(model.nodes.size()) != nn || int(model.elems.size()) != ne ||
      int(model.mats.size()) != nm || int(model.cs.size()) != nc)
    return r.fail("the sections do not hold the counts announced (%d %d %d %d)", nn, ne, nm, nc);
  return true;
}

// Returns null and leaves *v alone when no entry has the label, so a caller can preset a default.
// The first of several equal labels wins.
const Material *
find_prop_mat(const Material &m, const char *key, float *v)
{
  for (int k = 0; k < m.nprop; ++k)
    if (!std::strcmp(m.prop_label[k], key)) {
      *v = m.props[k];
      return &m;
    }
  return nullptr;
}

// Remembers the first failed write and prints nothing after it, so the writers need not test each
// call and can look at ok once at the end.
struct Out {
  FILE *fp;
  bool ok = true;
  void put(const char *fmt, ...) __attribute__((format(printf, 2, 3)))
  {
    if (!ok)
      return;
    va_list ap;
    va_start(ap, fmt);
    if (std::vfprintf(fp, fmt, ap) < 0)
      ok = false;
    va_end(ap);
  }
};

// The range is tested before the table is read, so a kind of -1 is simply not solid.
bool
solid_kind(int kind)
{
  return kind >= 0 && kind < kNumKinds && abq_kinds[kind].type;
}

bool
isotropic(size_t i)
{
  return model.mat_kinds[i] == "LEI" || model.mat_kinds[i] == "EPI";
}

// Materials of these kinds are accepted but get no block in the deck. One that is neither
// isotropic nor cohesive makes abaqus_write_file refuse the model.
bool
cohesive(size_t i)
{
  return model.mat_kinds[i] == "CCZM_TH" || model.mat_kinds[i] == "SFCZM";
}

} // namespace

// Turns a neutral face number into the ABAQUS one, 1 to 6, or 0 when none fits. Each deck face is
// translated into neutral nodes through order and compared as a set, so it does not matter at
// which corner a face starts. A set runs in ascending order, so the corners in want must be
// ascending too.
int
abaqus_face_of(int kind, int face)
{
  if (!solid_kind(kind))
    return 0;
  int want[4];
  const int nw = gbl_fem_kind_face_corners(kind, face, want);
  if (nw == 0)
    return 0;
  const AbqKind &k = abq_kinds[kind];
  const AbqFaces &f = abq_faces[k.shape];
  for (int g = 0; g < f.nfaces; ++g) {
    // The set also folds the repeated apex of a collapsed pyramid: deck corners 0, 1, 5, 4 of kind
    // 9 are nodes 3, 2, 4, 4, and {2, 3, 4} is a triangular side. The top face shrinks to {4} and
    // cannot match a face of three or four corners.
    std::set<int> s;
    for (int c = 0; c < 4 && f.corners[g][c] >= 0; ++c)
      s.insert(k.order[f.corners[g][c]]);
    if (int(s.size()) == nw && std::equal(s.begin(), s.end(), want))
      return g + 1;
  }
  return 0;
}

// Gives the 1-based position in mats, not the material's own number: with ids 7 and 3 in that
// order, an element of material 3 yields 2. The first match wins and 0 means none. The PID and MAT
// names in the deck are built from this position.
int
abaqus_get_elem_mat(const Elem &elem, int num_mats, const Material *mats)
{
  for (int i = 0; i < num_mats && mats; ++i)
    if (mats[i].id == elem.mat_num)
      return i + 1;
  return 0;
}

// Prints the heading only when there is a pressure to follow it. A face without an ABAQUS number
// ends the writing with 0 and leaves the earlier lines in the file, so the caller has to reject
// the whole deck.
int
abaqus_surface_pressure(FILE *fp)
{
  Out o{fp};
  bool any = false;
  for (const PressBC &p : model.press) {
    if (p.ptype != 0)
      continue;
    const int face = abaqus_face_of(p.element_type, p.type_id);
    if (face == 0) {
      utl_echo_printf("abaqus_write_pressure: unhandled element type\n");
      return 0;
    }
    if (!any)
      o.put("*DLOAD\n");
    any = true;
    o.put("%d, P%d, %f\n", p.element + 1, face, double(p.press[0][0]));
  }
  return o.ok;
}

int
abaqus_surface_traction(FILE *fp)
{
  Out o{fp};
  bool any = false;
  for (const PressBC &p : model.press) {
    if (p.ptype != 1)
      continue;
    const int face = abaqus_face_of(p.element_type, p.type_id);
    if (face == 0) {
      utl_echo_printf("abaqus_write_pressure: unhandled element type\n");
      return 0;
    }
    const double x = p.press[0][0], y = p.press[0][1], z = p.press[0][2];
    // ABAQUS takes a magnitude and a direction, so the vector is split: (3, 4, 0) becomes 5 with
    // direction 0.6, 0.8, 0. A zero vector has no direction and is skipped before the division.
    const double len = std::sqrt(x * x + y * y + z * z);
    if (len == 0)
      continue;
    if (!any)
      o.put("*DLOAD\n");
    any = true;
    o.put("%d, TRVEC%d, %f, %f, %f, %f\n", p.element + 1, face, len, x / len, y / len, z / len);
  }
  return o.ok;
}

// Prints the shared model as nodes, elements, materials and equations, then the load step. It can
// return 0 part way, leaving an incomplete file that write_abaqusSOLIDinp removes. The file is
// left open for the caller.
int
abaqus_write_file(FILE *fp)
{
  Out o{fp};
  const int nmat = int(model.mats.size());
  // Tested ahead of the first output, so an unsupported material leaves the file empty.
  for (int i = 0; i < nmat; ++i)
    if (!isotropic(size_t(i)) && !cohesive(size_t(i))) {
      utl_echo_printf("abaqus_write_file: material %d of kind %s is not written (only isotropic "
                      "materials are)\n",
                      model.mats[size_t(i)].id, model.mat_kinds[size_t(i)].c_str());
      return 0;
    }
  o.put("*HEADING\nVELDRIX Model\n** VELDRIX Version 2.0 Generated Input File\n");
  // Elements without a deck form are only counted and reported. The others are numbered by
  // position plus one, so the deck may have gaps in its numbers while the face loads still name
  // the right element.
  int written = 0;
  for (const Elem &e : model.elems)
    written += solid_kind(e.elem_type) ? 1 : 0;
  const int unjoined = int(model.elems.size()) - written;
  if (unjoined > 0)
    utl_echo_printf(
        "abaqus_write_file: the deck leaves out %d cohesive element(s), so the faces on "
        "either side of their surfaces are not joined\n",
        unjoined);
  o.put("** NUMBER OF NODES: %d\n** NUMBER OF ELEMENTS: %d\n", int(model.nodes.size()), written);
  o.put("** NODE DEFINITION\n*NODE\n");
  for (size_t i = 0; i < model.nodes.size(); ++i)
    o.put("%d,%12.6f,%12.6f,%12.6f\n", int(i) + 1, double(model.nodes[i].coord[0]),
          double(model.nodes[i].coord[1]), double(model.nodes[i].coord[2]));
  o.put("** END NODE DEFINITION\n** ELEMENT DEFINITION\n");
  // Indexed by the 1-based material position. A material that no element uses still gets its
  // *MATERIAL block but no section, which would name an element set that does not exist.
  std::vector<int> used(size_t(nmat) + 1, 0);
  // Runs over the elements once per kind, so that equal types stand together. kind_order has to
  // list each kind that solid_kind accepts, or its elements would be counted as written and then
  // left out.
  for (int kind : kind_order)
    for (size_t i = 0; i < model.elems.size(); ++i) {
      const Elem &e = model.elems[i];
      if (e.elem_type != kind)
        continue;
      const int mat = abaqus_get_elem_mat(e, nmat, model.mats.data());
      if (mat == 0 || !isotropic(size_t(mat - 1))) {
        utl_echo_printf("abaqus_write_file: element %d has no isotropic material\n", e.id);
        return 0;
      }
      used[size_t(mat)] = 1;
      const AbqKind &k = abq_kinds[kind];
      // The heading is repeated for each element; ABAQUS adds to a set that is named again, so
      // PID3 gathers all elements of the third material.
      o.put("*ELEMENT, TYPE=%s, ELSET=PID%d\n", k.type, mat);
      // At most 16 items on a line: the element number and 15 nodes, then the rest.
      o.put("%d", int(i) + 1);
      for (int p = 0; p < k.n; ++p) {
        o.put(",");
        if (p == 15)
          o.put("\n");
        o.put("%d", e.nodes[k.order[p]] + 1);
      }
      o.put("\n");
    }
  o.put("** END ELEMENT DEFINITION\n");
  for (int i = 1; i <= nmat; ++i) {
    const Material &m = model.mats[size_t(i - 1)];
    if (!isotropic(size_t(i - 1)))
      continue;
    if (used[size_t(i)])
      o.put("*SOLID SECTION, ELSET=PID%d, MATERIAL=MAT%d\n", i, i);
    o.put("*MATERIAL, NAME=MAT%d\n*ELASTIC, TYPE=ISO\n", i);
    float ex = 0, nu = 0, dens = 0;
    // Plain constants win over a temperature table when both EX and NUXY are there. Without DENS
    // the density stays at its preset 0.
    if (find_prop_mat(m, "EX", &ex) && find_prop_mat(m, "NUXY", &nu)) {
      o.put(" %g, %g\n", double(ex), double(nu));
      find_prop_mat(m, "DENS", &dens);
      o.put("*DENSITY\n %g\n", double(dens));
      continue;
    }
    // A temperature table: one row per temperature, each opened by its modulus, the ratio and
    // the density of that temperature following.
    struct Row {
      float t, e, nu, dens;
      bool has_nu;
    };
    std::vector<Row> rows;
    // EX_temp opens a row and later lines fill the latest one, so the order in the file matters.
    // The row's temperature is that of the modulus line. EX_temp 200 20, NUXY_temp 0.3 20, EX_temp
    // 180 100, NUXY_temp 0.3 100 give the rows 200, 0.3, 20 and 180, 0.3, 100.
    for (const TempRow &r : model.mat_temps[size_t(i - 1)]) {
      if (r.key == "EX_temp")
        rows.push_back({r.temp, r.value, 0, 0, false});
      else if (!rows.empty() && r.key == "NUXY_temp")
        rows.back().nu = r.value, rows.back().has_nu = true;
      else if (!rows.empty() && r.key == "DENS_temp")
        rows.back().dens = r.value;
    }
    // A row without a ratio is refused instead of being written with 0, whereas a row without a
    // density gets 0.
    if (rows.empty() ||
        std::any_of(rows.begin(), rows.end(), [](const Row &r) { return !r.has_nu; })) {
      utl_echo_printf("abaqus_write_file: material %d has no elastic constants\n", m.id);
      return 0;
    }
    for (const Row &r : rows)
      o.put(" %g, %g, %g\n", double(r.e), double(r.nu), double(r.t));
    o.put("*DENSITY\n");
    for (const Row &r : rows)
      o.put(" %g, %g\n", double(r.dens), double(r.t));
  }
  // Local normal constraints: n . u = 0, each on a degree of freedom not yet taken at the node.
  std::vector<std::set<int>> taken(model.nodes.size());
  bool eq_head = false;
  for (const DispBC &d : model.disp) {
    if (d.comp != 'n')
      continue;
    // ABAQUS eliminates the first term of an equation, so its coefficient should be far from zero;
    // the largest component not yet used at this node is chosen. A normal (0.6, 0, 0.8) at node
    // index 4 picks z and gives two terms: 5, 3, 0.8, 5, 1, 0.6.
    int best = -1;
    for (int c = 0; c < 3; ++c)
      if (!taken[size_t(d.node)].count(c) &&
          (best < 0 || std::fabs(d.disp[c]) > std::fabs(d.disp[best])))
        best = c;
    const double len = std::sqrt(double(d.disp[0]) * d.disp[0] + double(d.disp[1]) * d.disp[1] +
                                 double(d.disp[2]) * d.disp[2]);
    // Reported and skipped without failing the deck: no component is left, the normal is zero, or
    // what is left is under a millionth of its length and would be a useless pivot.
    if (best < 0 || len == 0 || std::fabs(d.disp[best]) < 1e-6 * len) {
      utl_echo_printf("abaqus_write_file: the normal constraint of node %d is not written\n",
                      d.node);
      continue;
    }
    taken[size_t(d.node)].insert(best);
    if (!eq_head)
      o.put("*EQUATION\n");
    eq_head = true;
    int terms = 0;
    // This count must agree with the terms printed next, so both loops use the same test: the
    // leading component and every other one that is not zero.
    for (int c = 0; c < 3; ++c)
      terms += (c == best || d.disp[c] != 0) ? 1 : 0;
    o.put("%d\n", terms);
    o.put("%d, %d, %g", d.node + 1, best + 1, double(d.disp[best]));
    for (int c = 0; c < 3; ++c)
      if (c != best && d.disp[c] != 0)
        o.put(", %d, %d, %g", d.node + 1, c + 1, double(d.disp[c]));
    o.put("\n");
  }
  // Equations are model data and have to stand before *STEP, while prescribed displacements and
  // loads belong inside it.
  o.put("*STEP\n**VELDRIX load case 1\n*STATIC\n1.0, 1.0\n*BOUNDARY,TYPE=displacement\n");
  for (const DispBC &d : model.disp)
    if (d.comp != 'n') {
      // The letters are consecutive characters, so x, y and z become 1, 2 and 3.
      const int dof = d.comp - 'x' + 1;
      o.put("%d,%d,%d, %g\n", d.node + 1, dof, dof, double(d.disp[0]));
    }
  bool cload = false;
  for (const ForceBC &f : model.forces) {
    if (!cload)
      o.put("*CLOAD\n");
    cload = true;
    // A force of component n is written as its global components, leaving out zeros; for x, y or z
    // the value is in force[0] alone.
    if (f.comp == 'n') {
      for (int c = 0; c < 3; ++c)
        if (f.force[c] != 0)
          o.put("%d, %d, %g\n", f.node + 1, c + 1, double(f.force[c]));
    } else {
      o.put("%d, %d, %g\n", f.node + 1, f.comp - 'x' + 1, double(f.force[0]));
    }
  }
  // The two load writers print through an Out of their own, so a write error there shows only in
  // their results.
  if (!o.ok || !abaqus_surface_pressure(fp) || !abaqus_surface_traction(fp))
    return 0;
  o.put("*FILE FORMAT, ASCII\n*NODE FILE, FREQUENCY=1\nU\n*RESTART,WRITE, FREQUENCY=1\n"
        "*NODE PRINT, FREQUENCY=1\n*END STEP\n**END OF INPUT\n");
  // Flushing brings out errors in buffered output, such as a full disk, before success is
  // reported.
  return o.ok && std::fflush(fp) == 0 && !std::ferror(fp);
}

// Loads the .fem file of this base name and prints it to fp_inp, which the caller still has to
// close. A failed read empties the model, so no half-read data stays behind.
int
abaqus_convert_fem_inp(FILE *fp_inp, const std::string &base)
{
  if (!fp_inp)
    return 0;
  const std::string fem = base + ".fem";
  FILE *fp = std::fopen(fem.c_str(), "r");
  if (!fp) {
    utl_echo_printf("abaqus_convert_fem_inp: cannot open %s\n", fem.c_str());
    return 0;
  }
  Reader r{fp, base, 0, {}};
  const bool read = read_model(r);
  std::fclose(fp);
  if (!read) {
    model.clear();
    return 0;
  }
  return abaqus_write_file(fp_inp);
}

namespace {

// The chosen name less its last four characters (".inp", ".fil").
std::string
less_four(const char *name)
{
  const std::string s(name);
  // Names of four characters or fewer give an empty string, which run_abaqus_cmd refuses as a job.
  // What the four characters are is not checked.
  return s.size() > 4 ? s.substr(0, s.size() - 4) : std::string();
}

} // namespace

// The deck is converted from the neutral file with the same base name, so gbl_output_fem runs
// first and both files must be given matching names. A quad_flag of 2 returns 1 without doing
// anything.
int
write_abaqusSOLIDinp(int quad_flag)
{
  if (quad_flag == 2)
    return 1;
  if (gbl_output_fem() != 1)
    return 0;
  if (gbl_vldrcurr(TST_EMPTY_DATABASE, 0, 0))
    return 0;
  FILE *fp = nullptr;
  char fname[GBL_FILE_NAME_ROOM] = {};
  if (gbl_getopen_outputfile("inp", &fp, fname, 1) != 1 || !fp)
    return 0;
  const std::string base = less_four(fname);
  int ok = abaqus_convert_fem_inp(fp, base);
  // A failed close can mean lost output and so counts as a failure. It stands first in the
  // expression so that the file is closed even when ok is already 0.
  ok = (std::fclose(fp) == 0) && ok;
  if (!ok)
    std::remove(fname);
  return ok;
}

// Starts the run and waits for its end. Only a normal exit with status 0 gives 1, so a run ended
// by a signal counts as failed.
int
run_abaqus_cmd(const std::string &job)
{
  if (job.empty() || job.size() > 79) {
    utl_echo_printf("run_abaqus: the job name must hold 1 to 79 characters: %s\n", job.c_str());
    return 0;
  }
  std::string a0 = "abaqus.bat", a1 = "interactive", a2 = "job=" + job, a3 = "-analysis";
  // Each entry is handed over as one argument, so a blank in the job name does not split it. The
  // array points into the strings above, which must live until the spawn returns.
  char *argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "abaqus.bat", nullptr, nullptr, argv, environ) != 0) {
    utl_echo_printf("Failed trying to execute ABAQUS\n");
    return 0;
  }
  int status = 0;
  // A signal can interrupt the wait, in which case it is taken up again; any other error gives up.
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) {
      utl_echo_printf("Failed trying to execute ABAQUS\n");
      return 0;
    }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 1 : 0;
}

int
run_abaqus(int quad_flag)
{
  if (quad_flag == 2)
    return 1;
  if (gbl_vldrcurr(TST_EMPTY_DATABASE, 0, 0))
    return 0;
  FILE *fp = nullptr;
  char fname[GBL_FILE_NAME_ROOM] = {};
  // The file is opened only to obtain its name and is closed before the run starts.
  if (gbl_getopen_userfile("inp", &fp, fname, 1) != 1 || !fp)
    return 0;
  gbl_close_userfile(fp);
  return run_abaqus_cmd(less_four(fname));
}

// Converts the results file into a .ffr file of the same base name and imports that. The FE model
// is assembled first because the converter is given its node count.
int
read_abaqusSOLIDfil(int quad_flag)
{
  if (quad_flag == 2)
    return 1;
  if (gbl_vldrcurr(TST_EMPTY_DATABASE, 0, 0))
    return 0;
  if (gbl_fem_initialize(1, 0) != 1)
    return 0;
  const int n = gbl_fem_num_nodes();
  FILE *fp = nullptr;
  char fname[GBL_FILE_NAME_ROOM] = {};
  if (gbl_getopen_userfile("fil", &fp, fname, 1) != 1 || !fp)
    return 0;
  const std::string ffr = less_four(fname) + ".ffr";
  // The reader closes the results file itself.
  if (abaqus_convert_fil(fp, fname, ffr.c_str(), n) != 1)
    return 0;
  FILE *rp = std::fopen(ffr.c_str(), "r");
  if (!rp) {
    utl_echo_printf("Could not open the selected file (%s)\n", ffr.c_str());
    return 0;
  }
  const int ok = gbl_input_fem_results(ffr.c_str(), rp, 0, 0);
  std::fclose(rp);
  return ok;
}

// ---- Shell decks from the analysis view, and their results ----

namespace {

struct ShellSection {
  float thickness, eccent;
  aitMat mat;
  int layer;
};

// One element edge that carries a condition. top_edge is the id of the model edge it lies on, or
// 0, and names the deck surface; edge_num_on_elem is the ABAQUS edge number, or 0 for none. For
// each of six components force_flag tells whether bc_val is a load or a prescribed displacement.
struct EdgeBCs {
  long elem_num;
  int coord_sys;
  long top_edge;
  int edge_num_on_elem;
  aitNode nodes[2];
  int force_flag[6];
  float bc_val[6];
};

// The shell edge number of the edge at 1-based list position pos.
int
shell_edge_number(AitCoreTopologyType topo, int quad_flag, int pos)
{
  // A linear element lists one edge per side, a quadratic one two halves per side: triangle
  // positions 1 to 6 give 1, 1, 2, 2, 3, 3.
  if (!quad_flag)
    return pos;
  if (topo == aitTRIANGLE)
    return (pos + 1) / 2;
  // The deck starts a quadratic quadrilateral at its second corner, so the side listed first
  // becomes the last: positions 1 and 2 give 4, 3 and 4 give 1, and 7 and 8 give 3. This table
  // must change together with the s8r5 order.
  static constexpr int quad_edges[4] = {4, 1, 2, 3};
  const int k = (pos - 1) / 2;
  return k >= 0 && k < 4 ? quad_edges[k] : 0;
}

} // namespace

// Builds the deck directly from the analysis view, with no neutral file between. The edge
// conditions are collected once and then used for the surfaces, the nodal displacements and the
// edge loads, so the collection must come before all three.
int
abaqus_write_shell_inp(FILE *fp_inp, int quad_flag)
{
  if (!fp_inp)
    return 0;
  Out o{fp_inp};
  // Each exit from here on goes through finish, which closes fp_inp even on failure, so the caller
  // must not close it again.
  auto finish = [&](int ok) {
    const int closed = std::fclose(fp_inp) == 0;
    return ok && o.ok && closed ? 1 : 0;
  };
  // The first line carries the element order for read_abaqusSHELLfil, which skips three characters
  // and reads the digit; changing this format breaks the import.
  o.put("** %d\n*HEADING\nVELDRIX Generated Abaqus .inp file\n", quad_flag);
  AitSetGblAnalParams(quad_flag, 4);
  if (AitInitialize(aitSET) != 1)
    return finish(0);
  int nn = 0, tri = 0, quad = 0;
  AitGetNumNodes(&nn);
  AitGetNumShellElements(&tri, &quad);
  const int ne = tri + quad;
  o.put("**Total number of nodes: %4d\n**Total number of elements: %4d\n", nn, ne);
  o.put("**Node List\n*NODE, NSET = ALL_NODES\n");
  for (int i = 1; i <= nn; ++i) {
    aitNode num = 0;
    Ait3DVect p{0, 0, 0};
    AitGetNodeNum(i, &num);
    AitGetDiscreteCoord(i, &p);
    o.put("%4ld, %f, %f, %f\n", num, double(p.x), double(p.y), double(p.z));
  }
  // Sections: distinct (thickness, eccentricity, material), in order of first use.
  std::vector<ShellSection> sections;
  std::vector<int> elem_section(size_t(ne) + 1, 0);
  for (int e = 1; e <= ne; ++e) {
    ShellSection s{0, 0, 0, AitElemLayer(e)};
    int conn = 0, geo = 0;
    AitGetGeomProps(e, &s.thickness, &s.eccent, &s.mat, &conn, &geo);
    size_t k = 0;
    // The values are compared exactly, so thicknesses that differ only in the last digit make two
    // sections.
    while (k < sections.size() && !(sections[k].thickness == s.thickness &&
                                    sections[k].eccent == s.eccent && sections[k].mat == s.mat))
      ++k;
    if (k == sections.size())
      sections.push_back(s);
    elem_section[size_t(e)] = int(k);
  }
  o.put("**Element List\n");
  for (int e = 1; e <= ne; ++e) {
    AitCoreTopologyType topo = aitTRIANGLE;
    AitGetCoreTopology(e, &topo);
    int count = 0, c[AIT_MAX_ELEM_NODES] = {};
    if (AitGetConnectivity(e, &count, c) != 1)
      return finish(0);
    const bool tri_el = topo == aitTRIANGLE;
    const char *type = tri_el ? (quad_flag ? "STRI65" : "S3") : (quad_flag ? "S8R5" : "S4");
    // Quadratic elements list corners and mid-side nodes in turn, while ABAQUS wants the corners
    // first: for STRI65 entries 0, 2, 4 are corners and 1, 3, 5 mid-sides.
    static constexpr int s3[] = {0, 1, 2}, stri65[] = {0, 2, 4, 1, 3, 5}, s4[] = {0, 1, 2, 3},
                         s8r5[] = {2, 4, 6, 0, 3, 5, 7, 1};
    const int *order = tri_el ? (quad_flag ? stri65 : s3) : (quad_flag ? s8r5 : s4);
    const int n = tri_el ? (quad_flag ? 6 : 3) : (quad_flag ? 8 : 4);
    o.put("*ELEMENT, TYPE=%s, ELSET=SHELL_SECTION_%d\n%4d", type, elem_section[size_t(e)], e);
    for (int k = 0; k < n; ++k)
      o.put(", %4d", c[order[k]]);
    o.put("\n");
  }
  o.put("**Define Shell Section\n");
  for (size_t s = 0; s < sections.size(); ++s) {
    const ShellSection &x = sections[s];
    // ABAQUS takes the offset as a fraction of the thickness: an eccentricity of 0.5 at thickness
    // 2 is written as 0.25. Mat_ here and MAT_ in the material blocks match because ABAQUS ignores
    // the case of labels.
    o.put("*SHELL SECTION, ELSET=SHELL_SECTION_%d, OFFSET=%f, MATERIAL=Mat_%d\n", int(s),
          x.thickness != 0 ? double(x.eccent / x.thickness) : 0.0, x.mat);
    o.put("%f, 5\n", double(x.thickness));
  }
  // Edge conditions.
  std::vector<EdgeBCs> edges;
  std::vector<long> distinct;
  lstHandle list = nullptr;
  lstINIT(&list, sizeof(aitEdge));
  for (int e = 1; e <= ne; ++e) {
    aitElem num = 0;
    if (AitGetElemNum(e, &num) != 1 || AitGetEdgesAboutElem(e, list) != 1)
      continue;
    AitCoreTopologyType topo = aitTRIANGLE;
    AitGetCoreTopology(e, &topo);
    int pos = 0;
    for (lstPos p = lstFIRST(list); p != lstEND(list); p = lstNEXT(list, p)) {
      // Counted ahead of any skip, because shell_edge_number needs the place in the full list,
      // edges without a condition included.
      ++pos;
      lstPtr data = nullptr;
      lstRETRIEVE(list, p, &data);
      const aitEdge &ed = *reinterpret_cast<aitEdge *>(data);
      aitBC bc{};
      if (AitGetElemEdgeBC(e, ed.nd0, ed.nd1, &bc) != 1)
        continue;
      EdgeBCs r{};
      r.elem_num = num;
      r.coord_sys = bc.local;
      Edge *me = MshEdge(ed.nd0, ed.nd1);
      sasTopEntity top{};
      // Preset to a type that is no edge, so top_edge becomes 0 when the two nodes have no mesh
      // edge.
      top.type = MODEL;
      if (me)
        sas_GetMshEdgeParentEntity(me, 0, &top);
      r.top_edge = top.type == EDGE && top.top.e ? long(top.top.e->cnt) : 0;
      r.edge_num_on_elem = shell_edge_number(topo, quad_flag, pos);
      r.nodes[0] = ed.nd0, r.nodes[1] = ed.nd1;
      for (int k = 0; k < 6; ++k)
        r.force_flag[k] = bc.force[k] ? 1 : 0, r.bc_val[k] = bc.bc_val[k];
      edges.push_back(r);
      if (std::find(distinct.begin(), distinct.end(), r.top_edge) == distinct.end())
        distinct.push_back(r.top_edge);
    }
  }
  lstFREE(&list);
  // Gathers the element edges of one model edge into a surface, so that a load can be given once
  // for all of them. The load loop below applies the same range test and so names only surfaces
  // defined here.
  for (long id : distinct) {
    bool head = false;
    for (const EdgeBCs &r : edges)
      if (r.top_edge == id && r.edge_num_on_elem >= 1 && r.edge_num_on_elem <= 4) {
        if (!head)
          o.put("*Surface, type=ELEMENT, name=Surf-%ld\n", id);
        head = true;
        o.put("%ld, E%d\n", r.elem_num, r.edge_num_on_elem);
      }
  }
  o.put("**Define Material\n");
  int nm = 0;
  AitGetNumMatPropEntries(&nm);
  for (int m = 1; m <= nm; ++m) {
    float young = 0, poisson = 0, density = 0;
    AitGetMatProps(m, &young, &poisson, &density);
    o.put("*MATERIAL, NAME=MAT_%d\n*ELASTIC, TYPE=ISOTROPIC\n%f, %f\n", m, double(young),
          double(poisson));
  }
  o.put("*STEP, PERTURBATION\n*STATIC\n**Define Boundary Conditions\n"
        "*BOUNDARY, TYPE = DISPLACEMENT\n");
  for (int i = 1; i <= nn; ++i) {
    aitNode num = 0;
    AitGetNodeNum(i, &num);
    aitBC bc{};
    // A point condition takes precedence: the continue at its end keeps edge conditions from being
    // written for the same node.
    if (AitGetPointBC(i, &bc) == 1) {
      int fix[7] = {};
      AitGetFixity(i, fix);
      // fix is indexed from 1, non_zero and bc_val from 0.
      for (int d = 1; d <= 6; ++d) {
        if (fix[d] && !bc.non_zero[d - 1])
          o.put("%4ld, %4d\n", num, d);
        else if (!fix[d] && bc.non_zero[d - 1])
          o.put("%4ld, %4d, %4d, %f\n", num, d, d, double(bc.bc_val[d - 1]));
      }
      continue;
    }
    for (const EdgeBCs &r : edges)
      if (r.nodes[0] == i)
        for (int d = 1; d <= 6; ++d)
          if (!r.force_flag[d - 1])
            o.put("%4ld, %4d, %4d, %f\n", num, d, d, double(r.bc_val[d - 1]));
  }
  // Loads: every non-zero component is written.
  o.put("**Define Loads\n*DSLOAD\n");
  for (long id : distinct)
    for (const EdgeBCs &r : edges) {
      if (r.top_edge != id || r.edge_num_on_elem < 1 || r.edge_num_on_elem > 4)
        continue;
      // Components that are prescribed displacements count as zero load here.
      double load[3];
      for (int k = 0; k < 3; ++k)
        load[k] = r.force_flag[k] ? r.bc_val[k] : 0.0;
      if (load[0] == 0 && load[1] == 0 && load[2] == 0)
        continue;
      // System 0 holds global components, written as the magnitude and then the vector: (3, 4, 0)
      // gives 5, 3, 4, 0. Otherwise each component has a load type of its own, and the normal one
      // changes sign.
      if (r.coord_sys == 0) {
        const double len = std::sqrt(load[0] * load[0] + load[1] * load[1] + load[2] * load[2]);
        o.put("Surf-%ld, EDLD, %f, %f, %f, %f\n", id, len, load[0], load[1], load[2]);
      } else {
        if (load[0] != 0)
          o.put("Surf-%ld, EDTRA, %f\n", id, load[0]);
        if (load[1] != 0)
          o.put("Surf-%ld, EDSHR, %f\n", id, load[1]);
        if (load[2] != 0)
          o.put("Surf-%ld, EDNOR, %f\n", id, -load[2]);
      }
      // The first loaded record stands for the whole surface; without the break the load would be
      // applied again for each further element edge.
      break;
    }
  o.put("*DLOAD\n");
  for (int e = 1; e <= ne; ++e) {
    int count = 0, c[AIT_MAX_ELEM_NODES] = {};
    if (AitGetConnectivity(e, &count, c) != 1 || count < 1)
      continue;
    aitBC bc{};
    // The condition is asked for at the element's first node only and written as one uniform load.
    if (AitGetSurfaceBC(e, c[0], &bc) != 1)
      continue;
    const double v[3] = {bc.bc_val[0], bc.bc_val[1], bc.bc_val[2]};
    if (bc.local == 0 && (v[0] != 0 || v[1] != 0 || v[2] != 0)) {
      const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
      o.put("%d, SPOS, TRVEC, %f, %f, %f, %f\n", e, len, v[0], v[1], v[2]);
    } else if (bc.local == 1) {
      if (v[0] != 0)
        o.put("%d, P, %f\n", e, v[0]);
      if (v[1] != 0)
        o.put("%d, TRSHR, %f\n", e, v[1]);
    }
  }
  o.put("*FILE FORMAT, ASCII\n*NODE FILE, FREQUENCY=1\nU\n*EL FILE, FREQUENCY=1\nNFORC, \n"
        "*RESTART,WRITE, FREQUENCY=1\n*NODE PRINT, FREQUENCY=1\n*EL PRINT, FREQUENCY=1\n"
        "*END STEP\n");
  return finish(1);
}

int
write_abaqusSHELLinp(int quad_flag)
{
  if (quad_flag == 2)
    return 1;
  if (gbl_vldrcurr(TST_EMPTY_DATABASE, 0, 0))
    return 0;
  FILE *fp = nullptr;
  char fname[GBL_FILE_NAME_ROOM] = {};
  if (gbl_getopen_outputfile("inp", &fp, fname, 1) != 1 || !fp)
    return 0;
  gbl_vldrcurr(CLR_AIT_VALID, 0, 0);
  // The writer has closed the file by now, on failure too, so only its removal is left to do.
  const int ok = abaqus_write_shell_inp(fp, quad_flag);
  if (!ok)
    std::remove(fname);
  return ok;
}

// Needs the deck next to the results file under the same base name, because the analysis view has
// to be set up with the element order the deck was written with.
int
read_abaqusSHELLfil(void)
{
  if (gbl_vldrcurr(TST_EMPTY_DATABASE, 0, 0))
    return 0;
  FILE *fp = nullptr;
  char fname[GBL_FILE_NAME_ROOM] = {};
  if (gbl_getopen_userfile("fil", &fp, fname, 1) != 1 || !fp)
    return 0;
  gbl_vldrcurr(CLR_AIT_VALID, 0, 0);
  const std::string base = less_four(fname);
  int order = 0;
  if (FILE *inp = std::fopen((base + ".inp").c_str(), "r")) {
    char a = 0, b = 0, c = 0;
    if (std::fscanf(inp, "%c%c%c%d", &a, &b, &c, &order) != 4 || order < 0 || order > 1)
      order = -1;
    std::fclose(inp);
  } else {
    order = -1;
  }
  if (order < 0) {
    // Until abaqus_convert_fil takes over the closing, each early return has to close fp itself.
    std::fclose(fp);
    utl_echo_printf("read_abaqusSHELLfil: %s.inp does not name the element order\n", base.c_str());
    return 0;
  }
  AitSetGblAnalParams(order, 4);
  int nn = 0;
  if (AitInitialize(aitSET) != 1 || !AitGetNumNodes(&nn)) {
    std::fclose(fp);
    return 0;
  }
  const std::string ffr = base + ".ffr";
  if (abaqus_convert_fil(fp, fname, ffr.c_str(), nn) != 1)
    return 0;
  FILE *rp = std::fopen(ffr.c_str(), "r");
  if (!rp) {
    utl_echo_printf("Could not open the selected file (%s)\n", ffr.c_str());
    return 0;
  }
  static constexpr int slots[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  char line[512];
  int ok = 1;
  while (std::fgets(line, sizeof line, rp)) {
    char tag = 0;
    int node = 0;
    float v[12] = {};
    // A result line holds a tag, a node and twelve values; lines that do not yield all 14 fields
    // are passed over.
    if (std::sscanf(line, "%c %d %f %f %f %f %f %f %f %f %f %f %f %f", &tag, &node, &v[0], &v[1],
                    &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10], &v[11]) != 14)
      continue;
    if (node < 0 || node >= nn)
      continue;
    AitDefineNodeRespCode();
    // Nodes count from 0 in the file and from 1 in the analysis view. A failure is remembered, but
    // the remaining nodes are still read.
    if (AitDefineNodeResponse(node + 1, 12, slots, v) != 1)
      ok = 0;
  }
  std::fclose(rp);
  if (ok && uikglobal.gbl_message)
    uikglobal.gbl_message(Info, "ABAQUS results file was read successfully.");
  return ok;
}
