// I-DEAS universal files to the connectivity file: the nodes of dataset 2411 and the solid
// elements of dataset 2412, every other dataset skipped.
#include "Trn/zr_trn.h"
#include "Trn/zr_trn_int.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

using namespace zr_trn;

namespace {

// Solid element types: their node count and the places of their corners in the node list.
struct SolidType {
  int type;
  // The count an element record must announce to be accepted as this type.
  int nodes;
  int corners;
  // Indices into the record's node list; entries from corners onwards are filler and must not be
  // read.
  int pos[8];
};
// In the 15-node wedge the corners stand at 0, 2, 4 and 9, 11, 13; the other nine places, 1, 3, 5,
// 6, 7, 8, 10, 12 and 14, are mid-side nodes.
constexpr SolidType kSolids[] = {
    {111, 4, 4, {0, 1, 2, 3}},                  // linear tetrahedron
    {118, 10, 4, {0, 2, 4, 9}},                 // parabolic tetrahedron
    {112, 6, 6, {0, 1, 2, 3, 4, 5}},            // linear wedge
    {113, 15, 6, {0, 2, 4, 9, 11, 13}},         // parabolic wedge
    {115, 8, 8, {0, 1, 2, 3, 4, 5, 6, 7}},      // linear brick
    {116, 20, 8, {0, 2, 4, 6, 12, 14, 16, 18}}, // parabolic brick
};

// Returns null for a type that is not in the table, which the caller takes as an element to leave
// out.
const SolidType *
solid_of(int type)
{
  for (const SolidType &s : kSolids)
    if (s.type == type)
      return &s;
  return nullptr;
}

// Rods, beams and pipes (descriptors 11 to 32) carry a second record (orientation node and
// end releases) before their nodes.
bool
is_beam(int type)
{
  return type >= 11 && type <= 32;
}

// Most nodes an element record may announce; more is taken for a damaged file.
constexpr int kMaxElemNodes = 4096;

// The -1 must be alone on its line, blanks aside: "-1 5" is data.
bool
is_delimiter(const std::string &line)
{
  Scanner s(line);
  int v = 0;
  return s.next_int(v) && v == -1 && s.at_end();
}

// Corner node labels in the record's own order; the first corners entries of n are set from the
// file.
struct Elem {
  int corners;
  int n[8];
};

// Where a quadratic element's mid-side node is a corner of another element, the mesh is not
// conforming once reduced to corners: its shell would have holes.
bool
conforming(const std::map<int, Elem> &elems, const std::map<int, int> &midside_of)
{
  for (const auto &[label, e] : elems)
    for (int k = 0; k < e.corners; ++k) {
      const auto it = midside_of.find(e.n[k]);
      if (it != midside_of.end()) {
        say("universal file: node %d is a mid-side node of element %d and a corner of element "
            "%d; linear and quadratic elements do not meet node to node\n",
            e.n[k], it->second, label);
        return false;
      }
    }
  return true;
}

} // namespace

// Datasets may come in any order and more than once, since elements are matched with nodes after
// the whole file was read. The output goes to fdo in one piece at the end, so a rejected file
// writes nothing.
int
Trn_UnivToConn(FILE *fdi, FILE *fdo)
{
  std::map<int, std::array<double, 3>> nodes;
  std::map<int, Elem> elems;
  std::map<int, int> left_out;   // element types that are no solids, with their counts
  std::map<int, int> midside_of; // mid-side nodes of quadratic elements, with an element
  std::string line;
  for (;;) {
    // A dataset begins after a delimiter line with its number.
    bool found = false;
    // Lines between two datasets are passed over until a delimiter turns up. Reaching the end of
    // the file here is the normal way out of the outer loop.
    while (read_line(fdi, line))
      if (is_delimiter(line)) {
        found = true;
        break;
      }
    if (!found)
      break;
    if (!read_line(fdi, line))
      break;
    int code = 0;
    {
      Scanner s(line);
      if (!s.next_int(code)) {
        say("universal file: no dataset number after a delimiter\n");
        return 0;
      }
    }
    say("Found code : %d\n", code);
    // The branches below must consume the closing delimiter themselves. If it were left unread,
    // the search above would take it for an opening one and read the next line as a dataset
    // number. Still false after a branch, it means a truncated file.
    bool closed = false;
    if (code == 2411) {
      while (read_line(fdi, line)) {
        Scanner s(line);
        int label = 0, a = 0, b = 0, c = 0;
        if (!s.next_int(label)) {
          say("universal file: unreadable node record in dataset 2411\n");
          return 0;
        }
        // This test must come before the other fields are read, because the delimiter line has
        // none.
        if (label == -1) {
          closed = true;
          break;
        }
        std::array<double, 3> x{};
        std::string coords;
        // A node takes two lines: its label with three whole numbers that are checked but not
        // used, then the coordinates.
        if (!s.next_int(a) || !s.next_int(b) || !s.next_int(c) || !read_line(fdi, coords)) {
          say("universal file: node %d has no coordinate record\n", label);
          return 0;
        }
        Scanner xs(coords);
        if (!xs.next_double(x[0]) || !xs.next_double(x[1]) || !xs.next_double(x[2])) {
          say("universal file: unreadable coordinates of node %d\n", label);
          return 0;
        }
        // A label given again replaces the earlier coordinates, whereas a repeated solid element
        // label is an error.
        nodes[label] = x;
      }
    } else if (code == 2412) {
      bool first = true;
      while (read_line(fdi, line)) {
        Scanner s(line);
        int label = 0, type = 0, phys = 0, mat = 0, colour = 0, count = 0;
        if (!s.next_int(label)) {
          say("universal file: unreadable element record in dataset 2412\n");
          return 0;
        }
        if (label == -1) {
          closed = true;
          break;
        }
        if (!s.next_int(type) || !s.next_int(phys) || !s.next_int(mat) || !s.next_int(colour) ||
            !s.next_int(count) || count < 1 || count > kMaxElemNodes) {
          say("universal file: unreadable record of element %d\n", label);
          return 0;
        }
        if (first)
          say("Element %d\n", label);
        first = false;
        // The second record of a beam is read and dropped; otherwise its numbers would be taken
        // for the element's nodes.
        if (is_beam(type) && !read_line(fdi, line)) {
          say("universal file ends inside element %d\n", label);
          return 0;
        }
        std::vector<int> n;
        while (static_cast<int>(n.size()) < count) {
          if (!read_line(fdi, line)) {
            say("universal file ends inside element %d\n", label);
            return 0;
          }
          Scanner ns(line);
          // A line holds at most eight nodes, so 20 nodes are read as 8, 8 and 4.
          const int on_line = std::min(8, count - static_cast<int>(n.size()));
          for (int k = 0; k < on_line; ++k) {
            int v = 0;
            if (!ns.next_int(v)) {
              say("universal file: element %d lacks node %zu of %d\n", label, n.size() + 1, count);
              return 0;
            }
            n.push_back(v);
          }
        }
        const SolidType *st = solid_of(type);
        // The node lines were already consumed, so the next record starts in the right place after
        // the continue. A listed type with an unexpected node count is left out as well. The
        // message appears at the first element of a type.
        if (!st || st->nodes != count) {
          if (!left_out[type]++)
            say("Found element type %d\n", type);
          continue;
        }
        Elem e{st->corners, {}};
        // For the parabolic tetrahedron this picks places 0, 2, 4 and 9 of the ten nodes.
        for (int k = 0; k < st->corners; ++k)
          e.n[k] = n[static_cast<size_t>(st->pos[k])];
        // Whatever place is not a corner is a mid-side node. emplace keeps the first element that
        // named the node, and that one appears in the message of conforming.
        if (st->nodes > st->corners)
          for (size_t k = 0; k < n.size(); ++k)
            if (std::find(st->pos, st->pos + st->corners, static_cast<int>(k)) ==
                st->pos + st->corners)
              midside_of.emplace(n[k], label);
        if (elems.count(label)) {
          say("universal file: element label %d given twice\n", label);
          return 0;
        }
        elems[label] = e;
      }
    } else {
      while (read_line(fdi, line))
        if (is_delimiter(line)) {
          closed = true;
          break;
        }
    }
    if (!closed) {
      say("universal file ends inside dataset %d\n", code);
      return 0;
    }
  }

  if (elems.empty()) {
    say("universal file: no solid element of types 111, 112, 113, 115, 116 or 118\n");
    return 0;
  }
  // Both tests wait until here because an element dataset may precede the node dataset.
  for (const auto &[label, e] : elems)
    for (int k = 0; k < e.corners; ++k)
      if (!nodes.count(e.n[k]) || e.n[k] < 0) {
        say("universal file: element %d uses node %d, which dataset 2411 does not give\n", label,
            e.n[k]);
        return 0;
      }
  if (!conforming(elems, midside_of))
    return 0;
  // The map is sorted, so its last key is the largest label and its first key shows whether a
  // negative one exists.
  const int max_label = nodes.empty() ? 0 : std::max(0, nodes.rbegin()->first);
  if (!nodes.empty() && nodes.begin()->first < 0) {
    say("universal file: negative node label %d\n", nodes.begin()->first);
    return 0;
  }
  say("Number of nodes is : %d\n", static_cast<int>(nodes.size()));
  std::string out;
  appendf(out, "%d %d %d\n", static_cast<int>(elems.size()), static_cast<int>(nodes.size()),
          max_label);
  // Bricks and wedges have both end faces reversed by a fixed rule, 0 1 2 3 becoming 0 3 2 1,
  // without the coordinate test that Trn_StiToConn makes. Tetrahedra keep their order.
  for (const auto &[label, e] : elems) {
    const int *c = e.n;
    if (e.corners == 8)
      appendf(out, "%d %d %d %d %d %d %d %d %d %d\n", label, 8, c[0], c[3], c[2], c[1], c[4], c[7],
              c[6], c[5]);
    else if (e.corners == 6)
      appendf(out, "%d %d %d %d %d %d %d %d\n", label, 6, c[0], c[2], c[1], c[3], c[5], c[4]);
    else
      appendf(out, "%d %d %d %d %d %d\n", label, 4, c[0], c[1], c[2], c[3]);
  }
  // Mid-side nodes are written too, although the reduced elements no longer use them; the header
  // counts them as well.
  for (const auto &[label, x] : nodes)
    appendf(out, "%d %.17g %.17g %.17g\n", label, x[0], x[1], x[2]);
  appendf(out, "-1\n");
  return put_text(fdo, out, "Trn_UnivToConn");
}
