// ANSYS archive files (.cdb) to the connectivity file: the node and element blocks of release
// 5.4 and later and the single records of the earlier layout, degenerate bricks recognised by
// their repeated nodes and every solid written in the orientation of its node coordinates.
#include "Trn/zr_trn_ansys.h"
#include "Trn/zr_trn.h"
#include "Trn/zr_trn_int.h"

#include "Trn/Trn_Vect.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zr_trn::ansys {

// Reads ANSYS archive files into a mesh of nodes, solids and surface elements and writes it as
// connectivity text. Trn_AnsysToConn looks for a known release line or a block record and picks
// the later or the earlier reader. The later one needs the element type records ahead of the
// elements, because each element finds its type number through its set when it is read; recognise
// then turns repeated nodes into simpler shapes. Both readers end in write_conn, which checks the
// corner nodes, orients the elements and hands over the text at once.
constexpr int ansys_3d_types[] = {45, 87, 90, 92, 95, 185, 186, 187};
// Elements of these types become triangles or quadrilaterals, written only when the file yields no
// solid. A type in neither table is read past and its number remembered for the messages.
constexpr int ansys_2d_types[] = {2,  25, 35, 42, 53, 55, 56, 63,  67,  74, 75,
                                  76, 78, 82, 83, 84, 88, 93, 152, 154, 200};

namespace {

template <size_t N>
bool
in(const int (&table)[N], int t)
{
  return std::find(std::begin(table), std::end(table), t) != std::end(table);
}
bool
brick8_family(int t)
{
  return t == 45 || t == 185;
}
bool
brick20_family(int t)
{
  return t == 95 || t == 90 || t == 186;
}
bool
tet10_family(int t)
{
  return t == 92 || t == 87 || t == 187;
}

// 1 when ((P1 - P0) x (Pp - P0)) . (Pq - P0) > 0, else 2 (also for a missing node).
int
flavour(const ElemInfo &e, const NodeTable &nodes, int p, int q)
{
  // Nodes 0 and 1 are shared by all shapes; p completes the base plane and q lies off it. With P0
  // at the origin and P1, Pp, Pq one unit along x, y and z, the cross product is (0,0,1) and the
  // dot product 1, which gives 1. A flat element has product 0 and gives 2.
  const int pos[4] = {0, 1, p, q};
  double x[4][3];
  for (int k = 0; k < 4; ++k) {
    const auto it = nodes.find(e.n[pos[k]]);
    if (it == nodes.end())
      return 2;
    x[k][0] = it->second.x, x[k][1] = it->second.y, x[k][2] = it->second.z;
  }
  double a[3], b[3], c[3], axb[3], dot = 0;
  for (int k = 0; k < 3; ++k) {
    a[k] = x[1][k] - x[0][k];
    b[k] = x[2][k] - x[0][k];
    c[k] = x[3][k] - x[0][k];
  }
  VectCross(a, b, axb);
  VectDot(axb, c, &dot);
  return dot > 0 ? 1 : 2;
}

} // namespace

/// Orientation tests of element elem of the table: 1 or 2.
int
Find8NodeFlavor(int elem, const ElemInfo *elem_info, const NodeTable &node_info)
{
  // Nodes 1, 3 and 4 are the neighbours of corner 0 along the three edges of the brick.
  return flavour(elem_info[elem], node_info, 3, 4);
}
int
Find6NodeFlavor(int elem, const ElemInfo *elem_info, const NodeTable &node_info)
{
  // Node 4 lies on the opposite triangle, so it tells on which side of the base 0, 1, 2 that
  // triangle is.
  return flavour(elem_info[elem], node_info, 2, 4);
}
int
Find4NodeFlavor(int elem, const ElemInfo *elem_info, const NodeTable &node_info)
{
  return flavour(elem_info[elem], node_info, 2, 3);
}
int
Find5NodeFlavor(int elem, const ElemInfo *elem_info, const NodeTable &node_info)
{
  // Three of the four base nodes span the plane and node 4 is the apex.
  return flavour(elem_info[elem], node_info, 2, 4);
}

namespace {

// Numbers of a line read as a stream: integers and reals that may run together where a sign
// starts the next one ("1.5E+00-2.0E+00").
struct Stream {
  // Must stay declared before p, which is initialised from it; copying is deleted because a copy's
  // p would still point into the other object's text.
  std::string text; // a copy: callers may pass temporaries
  const char *p;
  // A start position past the end is cut back to the end, so a short line reads as empty.
  explicit Stream(std::string s, size_t from = 0)
      : text(std::move(s)), p(text.c_str() + std::min(from, text.size()))
  {}
  Stream(const Stream &) = delete;
  Stream &operator=(const Stream &) = delete;
  bool boundary(const char *e) const
  {
    // A number has to end here or be rejected: "12-7" yields 12 and then -7, while "1.5" is no
    // integer because strtol stops at the point.
    return *e == '\0' || *e == ' ' || *e == '\t' || *e == '-' || *e == '+' || *e == '\r';
  }
  bool next_int(int &v)
  {
    char *e = nullptr;
    errno = 0;
    const long x = std::strtol(p, &e, 10);
    // On failure neither v nor p changes, so the caller keeps its default and the same text can be
    // tried again. The range test matters where long is wider than int; ERANGE covers the case
    // where it is not.
    if (e == p || errno == ERANGE || x < -2147483647L || x > 2147483647L || !boundary(e))
      return false;
    v = static_cast<int>(x);
    p = e;
    return true;
  }
  bool next_double(double &v)
  {
    char *e = nullptr;
    const double x = std::strtod(p, &e);
    // The isfinite test turns away overflowing values as well as the words "inf" and "nan", which
    // strtod accepts.
    if (e == p || !std::isfinite(x) || !boundary(e))
      return false;
    v = x;
    p = e;
    return true;
  }
};

std::string
commas_blank(std::string s)
{
  // Blanks replace commas one for one, so the fixed column positions used by the callers still
  // hold.
  std::replace(s.begin(), s.end(), ',', ' ');
  return s;
}

bool
starts(const std::string &s, const char *prefix)
{
  return s.rfind(prefix, 0) == 0;
}

void
store_node(Mesh &m, int num, const double *x)
{
  // Negative numbers are dropped; a number seen again replaces the earlier coordinates, so the
  // node count stays one per number.
  if (num < 0)
    return;
  m.nodes[num] = NodeInfo{num, x[0], x[1], x[2]};
}

// Chains A to D on an element of solid type t whose record gave count nodes; reads its
// continuation lines through more(). The kind ends in e.type: >= 0 kept, -1 dropped.
template <class More>
bool
recognise(ElemInfo &e, int t, int count, More more)
{
  // Chain A.
  int extra = 0;
  // The type is the node count of the shape, and extra is how many nodes lie beyond the first
  // eight: 12 for a 20-node brick, 7 for 15 nodes. Type 0 means the shape must come from repeated
  // nodes, as for a brick20 family record of 17 nodes with extra 9.
  if (brick8_family(t) && count == 8)
    e.type = 8;
  else if (brick20_family(t) && count == 20)
    e.type = 20, extra = 12;
  else if (brick8_family(t) && count == 6)
    e.type = 6;
  else if (brick20_family(t) && count == 15)
    e.type = 15, extra = 7;
  else if (brick8_family(t) && count == 4)
    e.type = 4;
  else if (tet10_family(t) && (count == 10 || count == 9))
    e.type = 10, extra = 2;
  else if (brick20_family(t) && count == 10)
    e.type = 10, extra = 2;
  else if (brick8_family(t) && count == 5)
    e.type = 5;
  else if (brick20_family(t) && count == 13)
    e.type = 13, extra = 5;
  else if (brick20_family(t) && count > 8)
    e.type = 0, extra = std::min(count - 8, 12);
  else
    e.type = -1;
  // The continuation has to be read before the checks below, which look at nodes 8 to 19 as well.
  if (extra > 0 && !more(e, extra))
    return false;
  if (e.type < 0)
    return true;
  // Check B.
  for (int k = 0; k < std::min(count, 20); ++k)
    if (e.n[k] == 0) {
      e.type = 0;
      say("collapsed element %d\n", e.num);
      break;
    }
  int *n = e.n;
  // All four upper corners in one point mean an apex: a tetrahedron if the base is also collapsed,
  // otherwise a pyramid.
  const bool top = n[4] == n[5] && n[5] == n[6] && n[6] == n[7];
  // The nodes as read, so that the moves below do not depend on the order of their assignments.
  const int o[20] = {n[0],  n[1],  n[2],  n[3],  n[4],  n[5],  n[6],  n[7],  n[8],  n[9],
                     n[10], n[11], n[12], n[13], n[14], n[15], n[16], n[17], n[18], n[19]};
  if (e.type == 0) {
    // Chain C.
    if (brick20_family(t) && n[2] == n[3] && top) {
      e.type = 4;
      n[3] = o[4];
    } else if (brick20_family(t) && top) {
      e.type = 5;
    } else if (brick20_family(t) && n[2] == n[3] && n[6] == n[7]) {
      e.type = 6;
      // Closes the gap left by the doubled base node: 1 2 3 3 5 6 7 7 becomes 1 2 3 5 6 7.
      n[3] = o[4], n[4] = o[5], n[5] = o[6];
    } else if (brick20_family(t)) {
      // No repeated pattern: the element is kept as a linear brick, whose zero mid-side nodes are
      // not looked at again. A zero corner is still looked up by write_conn.
      e.type = 8;
    } else if (tet10_family(t)) {
      e.type = 4;
    }
    return true;
  }
  // Chain D.
  if (count == 8 && n[2] == n[3] && top) {
    e.type = 4;
    n[3] = o[4];
  } else if (count <= 9 && e.type == 10) {
    e.type = 4;
  } else if (count >= 10 && n[2] == n[3] && top && n[18] == n[19]) {
    e.type = 10;
    // After the apex come the mid-edge nodes of the base, 8, 9 and 11, and of the three rising
    // edges, 16 to 18. Node 10 sits on the base edge that has shrunk to a point.
    const int from[7] = {4, 8, 9, 11, 16, 17, 18};
    for (int k = 0; k < 7; ++k)
      n[3 + k] = o[from[k]];
  } else if (count == 8 && n[2] != n[3] && top) {
    e.type = 5;
  } else if (count >= 13 && n[2] != n[3] && top) {
    e.type = 13;
    // The apex is already in place at position 4, so only the four base and four rising mid-edge
    // nodes move up behind it.
    const int from[8] = {8, 9, 10, 11, 16, 17, 18, 19};
    for (int k = 0; k < 8; ++k)
      n[5 + k] = o[from[k]];
  } else if (count == 8 && n[2] == n[3] && n[6] == n[7]) {
    e.type = 6;
    n[3] = o[4], n[4] = o[5], n[5] = o[6];
  } else if (count >= 15 && n[2] == n[3] && n[6] == n[7]) {
    e.type = 15;
    // Leaves out 7 and 19, which repeat their neighbours, and 10 and 14, which lie on the two
    // collapsed edges.
    const int from[12] = {4, 5, 6, 8, 9, 11, 12, 13, 15, 16, 17, 18};
    for (int k = 0; k < 12; ++k)
      n[3 + k] = o[from[k]];
  }
  return true;
}

// Writes the solids (or, without solids, the surface elements) and the nodes; 0 with a
// message when an element cannot be written or uses a node without coordinates. The earlier
// layout writes tetrahedra as read and a header of three values.
int
write_conn(FILE *fdo, Mesh &m, bool earlier)
{
  // Both lists are checked even though only one is written, so a surface element with an unknown
  // node also stops a file of solids.
  for (const auto &list : {&m.solids, &m.surfaces})
    for (const ElemInfo &e : *list) {
      // Types 1 and 2 are the triangle and quadrilateral of the surface list; the solid types are
      // node counts, of which only the corners are written and need coordinates.
      const int corners = e.type == 1    ? 3
                          : e.type == 2  ? 4
                          : e.type == 20 ? 8
                          : e.type == 15 ? 6
                          : e.type == 10 ? 4
                          : e.type == 13 ? 5
                                         : e.type;
      for (int k = 0; k < corners && k < 20; ++k)
        if (!m.nodes.count(e.n[k])) {
          say("ANSYS file: element %d uses node %d, which has no node record\n", e.num, e.n[k]);
          return 0;
        }
    }
  // The map is ordered by node number, so its last key is the highest.
  const int max_node = m.nodes.empty() ? 0 : m.nodes.rbegin()->first;
  const int nn = static_cast<int>(m.nodes.size());
  std::string out;
  if (!m.solids.empty() && nn > 0) {
    if (earlier)
      appendf(out, "%d %d %d\n", static_cast<int>(m.solids.size()), nn, max_node);
    else
      appendf(out, "%d %d %d %d\n", static_cast<int>(m.solids.size()), nn, max_node, 3);
    int bricks = 0, wedges = 0, tets = 0, pyramids = 0;
    for (size_t i = 0; i < m.solids.size(); ++i) {
      ElemInfo &e = m.solids[i];
      const int *n = e.n;
      const int at = static_cast<int>(i);
      switch (e.type) {
      case 8:
      case 20:
        e.flavor = Find8NodeFlavor(at, m.solids.data(), m.nodes);
        // Flavour 1 is reversed and flavour 2 written as read, so all bricks come out with the
        // same sense: with flavour 1, nodes 1 to 8 become 1 4 3 2 5 8 7 6.
        if (e.flavor == 1)
          appendf(out, "%d %d %d %d %d %d %d %d %d %d\n", e.num, 8, n[0], n[3], n[2], n[1], n[4],
                  n[7], n[6], n[5]);
        else
          appendf(out, "%d %d %d %d %d %d %d %d %d %d\n", e.num, 8, n[0], n[1], n[2], n[3], n[4],
                  n[5], n[6], n[7]);
        ++bricks;
        break;
      case 6:
      case 15:
        e.flavor = Find6NodeFlavor(at, m.solids.data(), m.nodes);
        if (e.flavor == 1)
          appendf(out, "%d %d %d %d %d %d %d %d\n", e.num, 6, n[0], n[2], n[1], n[3], n[5], n[4]);
        else
          appendf(out, "%d %d %d %d %d %d %d %d\n", e.num, 6, n[0], n[1], n[2], n[3], n[4], n[5]);
        ++wedges;
        break;
      case 4:
      case 10:
        e.flavor = earlier ? 1 : Find4NodeFlavor(at, m.solids.data(), m.nodes);
        // Opposite to the bricks: here flavour 1 stays as read and flavour 2 has nodes 1 and 2
        // exchanged.
        if (e.flavor == 1)
          appendf(out, "%d %d %d %d %d %d\n", e.num, 4, n[0], n[1], n[2], n[3]);
        else
          appendf(out, "%d %d %d %d %d %d\n", e.num, 4, n[0], n[2], n[1], n[3]);
        ++tets;
        break;
      case 5:
      case 13:
        e.flavor = Find5NodeFlavor(at, m.solids.data(), m.nodes);
        if (e.flavor == 1)
          appendf(out, "%d %d %d %d %d %d %d\n", e.num, 5, n[0], n[3], n[2], n[1], n[4]);
        else
          appendf(out, "%d %d %d %d %d %d %d\n", e.num, 5, n[0], n[1], n[2], n[3], n[4]);
        ++pyramids;
        break;
      default:
        // Returning here leaves fdo untouched, because the text is handed over only after all
        // elements and nodes are in it.
        say("ERROR: element %d of type (%d)\n", e.num, e.type);
        return 0;
      }
    }
    say("%d bricks, %d wedges, %d tetrahedra, %d pyramids\n", bricks, wedges, tets, pyramids);
  } else if (!m.surfaces.empty() && nn > 0) {
    appendf(out, "%d %d %d %d\n", static_cast<int>(m.surfaces.size()), nn, max_node, 2);
    int tris = 0, quads = 0;
    for (const ElemInfo &e : m.surfaces) {
      const int *n = e.n;
      if (e.type == 1) {
        // Surface elements are always reversed, with no orientation test: 1 2 3 becomes 1 3 2.
        appendf(out, "%d %d %d %d %d\n", e.num, 3, n[0], n[2], n[1]);
        ++tris;
      } else {
        appendf(out, "%d %d %d %d %d %d\n", e.num, 4, n[0], n[3], n[2], n[1]);
        ++quads;
      }
    }
    say("%d triangles, %d quadrilaterals\n", tris, quads);
  } else {
    std::string types;
    for (int t : m.not_translated)
      types += (types.empty() ? " (element types " : ", ") + std::to_string(t);
    say("ANSYS file: no solid or surface element to translate%s%s\n", types.c_str(),
        types.empty() ? "" : ")");
    return 0;
  }
  for (const auto &[num, nd] : m.nodes)
    appendf(out, "%d %.17g %.17g %.17g\n", num, nd.x, nd.y, nd.z);
  return put_text(fdo, out, "Trn_AnsysToConn");
}

// The field count of an EBLOCK header and the integers of a record line.
bool
ints_of(const std::string &line, std::vector<int> &v)
{
  v.clear();
  Stream s(line);
  for (int x; s.next_int(x);)
    v.push_back(x);
  while (*s.p == ' ' || *s.p == '\t' || *s.p == '\r')
    ++s.p;
  // A blank line gives true with an empty v, while anything left that is not an integer gives
  // false; callers treat the two differently.
  return *s.p == '\0';
}

// One EBLOCK record (its first line in v): the element, or a refusal.
bool
eblock_record(FILE *fdi, const std::vector<int> &v, int fields, Mesh &m)
{
  const int head = fields == 18 ? 10 : 11; // values before the node numbers
  if (static_cast<int>(v.size()) < head) {
    say("ANSYS file: EBLOCK record of %zu values, fewer than its %d-field layout needs\n", v.size(),
        fields);
    return false;
  }
  // Zeroed, so node positions the record does not give read as 0.
  ElemInfo e{};
  e.mat = v[0];
  const int set = v[1];
  const int count = v[8];
  // The 18-field layout carries the element number as its fourth value, the 19-field one as its
  // eleventh, right before the nodes.
  e.num = fields == 18 ? v[3] : v[10];
  if (count < 1 || count > 20) {
    say("ANSYS file: element %d has %d nodes\n", e.num, count);
    return false;
  }
  // A full 19-field line of 19 values leaves 19 - 11 = 8 nodes here; the rest of a quadratic
  // element comes through more().
  const int on_first = static_cast<int>(v.size()) - head;
  for (int k = 0; k < std::min(on_first, 8); ++k)
    e.n[k] = v[static_cast<size_t>(head + k)];
  const auto it = m.elem_type.find(set);
  if (it == m.elem_type.end()) {
    say("ANSYS file: element %d names element type set %d, which no ET record declares\n", e.num,
        set);
    return false;
  }
  const int t = it->second;
  auto more = [&](ElemInfo &el, int extra) {
    std::string line;
    std::vector<int> w;
    // The remaining nodes must all be on one line. Callers ask for at most 12, which keeps 8 + k
    // inside the 20 node positions.
    if (!read_line(fdi, line) || !ints_of(commas_blank(line), w) ||
        static_cast<int>(w.size()) < extra) {
      say("ANSYS file: element %d lacks its continuation line\n", el.num);
      return false;
    }
    for (int k = 0; k < extra; ++k)
      el.n[8 + k] = w[static_cast<size_t>(k)];
    return true;
  };
  if (in(ansys_3d_types, t)) {
    if (on_first < std::min(count, 8)) {
      say("ANSYS file: element %d gives %d of its first %d nodes\n", e.num, on_first,
          std::min(count, 8));
      return false;
    }
    if (!recognise(e, t, count, more))
      return false;
    if (e.type == 0) {
      say("ANSYS file: element %d of type %d has a node 0 and no shape of repeated nodes\n", e.num,
          t);
      return false;
    }
    if (e.type > 0)
      m.solids.push_back(e);
    return true;
  }
  // Surface and untranslated elements must consume their continuation line too, or the EBLOCK loop
  // would take it for the next record.
  if (count > 8 && !more(e, std::min(count - 8, 12)))
    return false;
  if (in(ansys_2d_types, t)) {
    // A triangle is a quadrilateral with its third node repeated, so 1 2 3 3 gives type 1.
    e.type = e.n[2] == e.n[3] ? 1 : 2;
    m.surfaces.push_back(e);
    return true;
  }
  // The insert succeeds only the first time, so each type is reported once.
  if (m.not_translated.insert(t).second)
    say("zar does not translate element type (%d): \n", t);
  return true;
}

// A single element record of the later layout: "EN,R5.x,ATTR" with its node line
// "EN,R5.x,NODE" and the continuation lines of a quadratic element (nodes from position 14).
// Records of other release tags are skipped.
bool
attr_record(FILE *fdi, const std::string &line, Mesh &m)
{
  const std::string tag = line.substr(3, 4);
  // This is how many integers stand between the type set and the element number, one more with
  // each release tag. The substr above relies on the caller having checked for at least 12
  // characters.
  const int ignored = tag == "R5.3" ? 1 : tag == "R5.4" ? 2 : tag == "R5.5" ? 3 : 0;
  if (!ignored)
    return true;
  Stream s(line, 13);
  ElemInfo e{};
  int count = 0, set = 0, skip = 0;
  bool ok = s.next_int(count) && s.next_int(e.mat) && s.next_int(set);
  for (int k = 0; ok && k < ignored; ++k)
    ok = s.next_int(skip);
  if (!ok || !s.next_int(e.num)) {
    say("ANSYS file: unreadable element attribute record\n");
    return false;
  }
  const auto it = m.elem_type.find(set);
  if (it == m.elem_type.end()) {
    say("ANSYS file: element %d names element type set %d, which no ET record declares\n", e.num,
        set);
    return false;
  }
  // The node lines of a skipped element need no reading here: the main loop passes over them
  // because they are not ATTR records.
  if (!in(ansys_3d_types, it->second))
    return true;
  std::string l;
  if (!read_line(fdi, l)) {
    say("ANSYS file ends inside element %d\n", e.num);
    return false;
  }
  l = commas_blank(l);
  if (l.size() >= 12 && l.compare(8, 4, "NODE") == 0) {
    Stream ns(l, 14);
    for (int k = 0; k < 8; ++k)
      if (!ns.next_int(e.n[k])) {
        say("ANSYS file: element %d gives fewer than eight nodes\n", e.num);
        return false;
      }
  }
  auto more = [&](ElemInfo &el, int extra) {
    // Unlike the EBLOCK reader this one goes on over several lines, at most eight nodes from each,
    // so 12 nodes take 8 and then 4.
    for (int got = 0; got < extra;) {
      std::string c;
      if (!read_line(fdi, c)) {
        say("ANSYS file: element %d lacks its continuation line\n", el.num);
        return false;
      }
      Stream cs(commas_blank(c), 14);
      int v = 0;
      const int before = got;
      while (got < extra && got - before < 8 && cs.next_int(v))
        el.n[8 + got++] = v;
      // A line without a single node is refused; otherwise the loop would go on eating the records
      // that follow.
      if (got == before) {
        say("ANSYS file: element %d has an unreadable continuation line\n", el.num);
        return false;
      }
    }
    return true;
  };
  if (!recognise(e, it->second, count, more))
    return false;
  if (e.type == 0) {
    say("ANSYS file: element %d of type %d has a node 0 and no shape of repeated nodes\n", e.num,
        it->second);
    return false;
  }
  if (e.type > 0)
    m.solids.push_back(e);
  return true;
}

// Release 5.4 and later: ET and ETBLOCK records, NBLOCK, single node records, EBLOCK.
int
translate_54(FILE *fdi, FILE *fdo, Mesh &m)
{
  std::string raw;
  int fields = 19;
  while (read_line(fdi, raw)) {
    const std::string line = commas_blank(raw);
    if (starts(line, "ETBLOCK")) {
      std::string fmt;
      if (!read_line(fdi, fmt))
        break;
      std::string l;
      while (read_line(fdi, l)) {
        std::vector<int> v;
        // A blank line or one with anything but integers closes the block just as -1 does, and is
        // consumed with it.
        if (!ints_of(commas_blank(l), v) || v.empty() || v[0] == -1)
          break;
        if (v.size() >= 2)
          m.elem_type[v[0]] = v[1];
      }
    } else if (starts(line, "ET ")) {
      Scanner s(line, false, 2);
      int set = 0, type = 0;
      if (s.next_int(set) && s.next_int(type))
        m.elem_type[set] = type;
    } else if (starts(line, "NBLOCK")) {
      std::string fmt, l;
      if (!read_line(fdi, fmt))
        break;
      while (read_line(fdi, l)) {
        // The block ends either at a record starting with N or at a node number of -1.
        if (starts(l, "N"))
          break;
        Stream s(l);
        int num = 0, a = 0, b = 0;
        double x[3] = {0, 0, 0};
        if (!s.next_int(num)) {
          if (Stream(l).next_int(num) || l.find_first_not_of(" \t\r") == std::string::npos)
            continue;
          say("ANSYS file: unreadable NBLOCK line \"%s\"\n", l.c_str());
          return 0;
        }
        if (num == -1)
          break;
        // Two integers stand between the node number and the coordinates and are read only to get
        // past them.
        if (!s.next_int(a) || !s.next_int(b)) {
          say("ANSYS file: unreadable NBLOCK line of node %d\n", num);
          return 0;
        }
        // Trailing coordinates may be missing and then keep their 0, so "7 0 0 2.5" puts node 7 at
        // (2.5, 0, 0).
        for (int k = 0; k < 3 && s.next_double(x[k]); ++k) {
        }
        store_node(m, num, x);
      }
    } else if (starts(line, "N R5.2") || starts(line, "N R5.3")) {
      Stream s(line, 11);
      int num = 0, skip = 0;
      double x[3] = {0, 0, 0};
      if (!s.next_int(num) || num < 0)
        continue;
      const int ignored = starts(line, "N R5.2") ? 1 : 2;
      bool ok = true;
      for (int k = 0; k < ignored && ok; ++k)
        ok = s.next_int(skip);
      for (int k = 0; ok && k < 3 && s.next_double(x[k]); ++k) {
      }
      if (ok)
        store_node(m, num, x);
    } else if (starts(line, "EBLOCK")) {
      Scanner s(line, false, 6);
      int f = 0;
      // Only these two layouts are known to eblock_record, which takes its value positions from
      // this count.
      if (s.next_int(f) && (f == 18 || f == 19)) {
        fields = f;
      } else {
        say("ANSYS file: EBLOCK of %d fields is not supported\n", f);
        return 0;
      }
      std::string fmt, l;
      if (!read_line(fdi, fmt))
        break;
      while (read_line(fdi, l)) {
        std::vector<int> v;
        if (!ints_of(commas_blank(l), v)) {
          say("ANSYS file: unreadable EBLOCK record \"%s\"\n", l.c_str());
          return 0;
        }
        if (v.empty())
          continue;
        if (v[0] == -1)
          break;
        // eblock_record reads continuation lines from the same file, so this loop sees just the
        // first line of each record.
        if (!eblock_record(fdi, v, fields, m))
          return 0;
      }
    } else if (starts(line, "EN R5") && line.size() >= 12 && line.compare(8, 4, "ATTR") == 0) {
      if (!attr_record(fdi, line, m))
        return 0;
    }
  }
  return write_conn(fdo, m, false);
}

// The earlier layout of single N and EN records.
int
translate_earlier(FILE *fdi, FILE *fdo)
{
  Mesh m;
  std::string raw;
  ElemInfo cur{};
  // Set by an attribute record and cleared once its node record has been used, so cur cannot be
  // stored twice.
  bool have_attr = false;
  while (read_line(fdi, raw)) {
    const std::string line = commas_blank(raw);
    // Gives '\0' past the end, so the column tests below work on short lines.
    auto at = [&](size_t i) { return i < line.size() ? line[i] : '\0'; };
    if (starts(line, "N ")) {
      double x[3] = {0, 0, 0};
      int num = 0, skip = 0;
      if (at(7) == 'L' && at(8) == 'O') {
        // These release tags belong to the later layout, whose columns this reader does not
        // follow, so the file is refused.
        if (at(3) == '5' && (at(5) == '3' || at(5) == '4' || at(5) == '5')) {
          say("Incorrect version number or node format\n");
          return 0;
        }
        Stream s(line, 11);
        const int ignored = at(3) == '5' && at(5) == '2' ? 1 : 2;
        if (!s.next_int(num))
          continue;
        bool ok = true;
        for (int k = 0; k < ignored && ok; ++k)
          ok = s.next_int(skip);
        for (int k = 0; ok && k < 3 && s.next_double(x[k]); ++k) {
        }
      } else {
        Stream s(line, 2);
        if (!s.next_int(num))
          continue;
        for (int k = 0; k < 3 && s.next_double(x[k]); ++k) {
        }
      }
      store_node(m, num, x);
    } else if (starts(line, "EN ")) {
      if (at(4) == '5' && (at(6) == '3' || at(6) == '4' || at(6) == '5')) {
        say("Incorrect version number or element format\n");
        return 0;
      }
      if (at(8) == 'A' && at(9) == 'T') {
        Stream s(line, 14);
        int count = 0, skip = 0;
        cur = ElemInfo{};
        if (!s.next_int(count) || !s.next_int(skip) || !s.next_int(skip) || !s.next_int(skip) ||
            !s.next_int(cur.num)) {
          say("ANSYS file: unreadable element attribute record\n");
          return 0;
        }
        if (count != 8 && count != 20 && count != 6 && count != 15 && count != 4 && count != 10) {
          // An unknown node count is no failure: reading stops and the elements gathered so far
          // are still written.
          say("ANSYS file: element %d of %d nodes ends the reading\n", cur.num, count);
          break;
        }
        cur.type = count;
        have_attr = true;
      } else if (at(8) == 'N' && at(9) == 'O') {
        if (!have_attr) {
          say("ANSYS file: element node record without its attribute record\n");
          return 0;
        }
        Stream s(line, 14);
        for (int k = 0; k < 8; ++k)
          if (!s.next_int(cur.n[k])) {
            say("ANSYS file: element %d gives fewer than eight nodes\n", cur.num);
            return 0;
          }
        std::string skip;
        // The twelve extra nodes of a 20-node brick fill two lines, those of 15- and 10-node
        // elements one. They are skipped because only corners are written.
        const int lines = cur.type == 20 ? 2 : (cur.type == 15 || cur.type == 10) ? 1 : 0;
        for (int k = 0; k < lines; ++k)
          if (!read_line(fdi, skip)) {
            say("ANSYS file ends inside element %d\n", cur.num);
            return 0;
          }
        cur.type = cur.type == 20 ? 8 : cur.type == 15 ? 6 : cur.type == 10 ? 4 : cur.type;
        int *n = cur.n;
        // The test n[4] != n[5] keeps a collapsed tetrahedron out of the wedge branch. The shift
        // works in place because each value is read before it is overwritten.
        if (n[2] == n[3] && n[4] != n[5] && n[6] == n[7]) {
          cur.type = 6;
          n[3] = n[4], n[4] = n[5], n[5] = n[6];
        } else if (n[2] == n[3] && n[4] == n[5] && n[5] == n[6] && n[6] == n[7]) {
          cur.type = 4;
          n[3] = n[4];
        }
        m.solids.push_back(cur);
        have_attr = false;
      } else {
        Stream s(line, 3);
        std::vector<int> v;
        // The shape follows from how many values there are, number included: 5 is a tetrahedron, 7
        // a wedge, 9 a brick or collapsed wedge. Records of other lengths are skipped.
        for (int x; v.size() < 9 && s.next_int(x);)
          v.push_back(x);
        ElemInfo e{};
        e.num = v.empty() ? 0 : v[0];
        for (size_t k = 1; k < v.size(); ++k)
          e.n[k - 1] = v[k];
        if (v.size() == 5) {
          e.type = 4;
        } else if (v.size() == 7) {
          e.type = 6;
        } else if (v.size() == 9) {
          int *n = e.n;
          if (n[2] == n[3] && n[6] == n[7]) {
            e.type = 6;
            n[3] = n[4], n[4] = n[5], n[5] = n[6];
          } else {
            e.type = 8;
          }
        } else {
          continue;
        }
        m.solids.push_back(e);
      }
    }
  }
  return write_conn(fdo, m, true);
}

} // namespace

} // namespace zr_trn::ansys

using namespace zr_trn;

int
Trn_AnsysToConn_5_4(FILE *fdi, FILE *fdo, const char *fname)
{
  // The caller may have read ahead, and the type records have to be seen from the start.
  std::rewind(fdi);
  ansys::Mesh m;
  int ok = ansys::translate_54(fdi, fdo, m);
  // The companion outputs need the filled mesh and a base name, so they follow only a successful
  // translation. Of these calls only write_loads changes the returned result.
  if (ok == 1 && fname && *fname) {
    ansys::write_materials(fdi, fname);
    ok = ansys::write_loads(fdi, fname, m);
    ansys::Trn_AnsysStress(fname, m);
    ansys::Trn_AnsysDisplacement(fname, m);
  }
  return ok;
}

std::string
ansys::base_name(const char *fcdb)
{
  std::string path = fcdb ? fcdb : "";
  std::string base;
  size_t start = 0;
  bool first = true;
  for (;;) {
    const size_t dot = path.find('.', start);
    const std::string piece = path.substr(start, dot == std::string::npos ? dot : dot - start);
    // A flag rather than an empty test on base, because a path such as "./run/part.cdb" has an
    // empty first piece; it gives "./run/part". A first piece "cdb" is kept, and the comparison is
    // case-sensitive.
    if (first)
      base = piece;
    else if (piece != "cdb")
      base += "." + piece;
    first = false;
    if (dot == std::string::npos)
      break;
    start = dot + 1;
  }
  return base;
}

int
Trn_AnsysToConn(FILE *fdi, FILE *fdo, const char *fcdb)
{
  const std::string base = ansys::base_name(fcdb);
  // Compared as prefixes of the first line, so blanks count; the last entry covers the two-digit
  // releases that begin with 1.
  static constexpr const char *kReleases[] = {
      "/COM,ANSYS RELEASE  0.0", "/COM,ANSYS RELEASE  5.4", "/COM,ANSYS RELEASE  5.5",
      "/COM,ANSYS RELEASE  5.6", "/COM,ANSYS RELEASE  5.7", "/COM,ANSYS RELEASE  6.",
      "/COM,ANSYS RELEASE  7.",  "/COM,ANSYS RELEASE  8.",  "/COM,ANSYS RELEASE  9.",
      "/COM,ANSYS RELEASE 10.",  "/COM,ANSYS RELEASE 1"};
  std::string first, line;
  auto is_block = [](const std::string &l) {
    return l.rfind("NBLOCK", 0) == 0 || l.rfind("EBLOCK", 0) == 0;
  };
  bool blocks = read_line(fdi, first) && is_block(first);
  for (const char *r : kReleases)
    blocks = blocks || first.rfind(r, 0) == 0;
  // A file holding node or element blocks is of the later layout whatever its first line says.
  while (!blocks && read_line(fdi, line))
    blocks = is_block(line);
  // The search has consumed lines up to the first block or the whole file, so the chosen reader
  // must start again from the top.
  std::rewind(fdi);
  if (blocks)
    return Trn_AnsysToConn_5_4(fdi, fdo, base.c_str());
  read_line(fdi, first); // the release line is not examined again
  return ansys::translate_earlier(fdi, fdo);
}
