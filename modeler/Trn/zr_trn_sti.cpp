// STI GEOM3D mesh files to the connectivity file: the bricks and wedges of the materials the
// user keeps, each written in the node order its orientation asks for.
#include "Trn/zr_trn.h"
#include "Trn/zr_trn_int.h"
#include "Trn/zr_trn_shell.h"

#include "Trn/Trn_Vect.h"

#include "Utl/utl_mm.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace zr_trn;

namespace zr_trn::sti {

// 1 when ((P(a) - P(base)) x (P(b) - P(base))) . (P(c) - P(base)) > 0, else 2.
int
flavour(const Conn3d &e, const Coords *coords, int base, int a, int b, int c)
{
  // The corner positions index e.nodes and the node numbers found there index coords, with no
  // range test here. Trn_StiToConn checks the nodes of its bricks and wedges before it asks for an
  // orientation.
  double u[3], v[3], w[3], x[3], dot = 0;
  const double *p0 = coords[e.nodes[base]].coord;
  for (int k = 0; k < 3; ++k) {
    u[k] = coords[e.nodes[a]].coord[k] - p0[k];
    v[k] = coords[e.nodes[b]].coord[k] - p0[k];
    w[k] = coords[e.nodes[c]].coord[k] - p0[k];
  }
  VectCross(u, v, x);
  VectDot(x, w, &dot);
  // With base (0,0,0), a (1,0,0), b (0,1,0) and c (0,0,1) the cross product is (0,0,1) and the dot
  // product 1, so the result is 1; c at (0,0,-1) gives 2. A flat element has a dot product of 0
  // and also gives 2.
  return dot > 0 ? 1 : 2;
}

/// The orientation of the 8-node element elem (corners 0 1 3 4): 1 or 2.
int
Find8NodeFlavor(int elem, const Conn3d *conn, const Coords *coords)
{
  return flavour(conn[elem], coords, 0, 1, 3, 4);
}
/// The orientation of the 6-node element elem (corners 2 1 0 5): 1 or 2.
int
Find6NodeFlavor(int elem, const Conn3d *conn, const Coords *coords)
{
  return flavour(conn[elem], coords, 2, 1, 0, 5);
}

} // namespace zr_trn::sti

namespace {

// One chooser serves the whole process; while it is null, Trn_StiToConn refuses to convert.
struct State {
  TrnStiMatChooser chooser = nullptr;
};
State sti_state;

// Counts a file may declare: more is taken for a damaged file.
constexpr int kMaxCount = 1 << 24;

// Returns false when the file ends before n lines were read; n of 0 or less reads nothing and
// succeeds.
bool
skip_lines(FILE *f, long n)
{
  std::string line;
  for (long i = 0; i < n; ++i)
    if (!read_line(f, line))
      return false;
  return true;
}

} // namespace

void
Trn_SetStiMatChooser(TrnStiMatChooser chooser)
{
  sti_state.chooser = chooser;
}

// Returns 1 on success and 0 after a problem. The output is collected in a string and written at
// the very end, so a file that proves unreadable halfway leaves fdo untouched.
int
Trn_StiToConn(FILE *fdi, FILE *fdo)
{
  std::string line;
  int blocks = 0, num_elems = 0, num_nodes = 0;
  if (!skip_lines(fdi, 2) || !read_line(fdi, line)) {
    say("STI file ends before its counts line\n");
    return 0;
  }
  {
    Scanner s(line);
    if (!s.next_int(blocks) || !s.next_int(num_elems) || !s.next_int(num_nodes) || blocks < 0 ||
        num_elems < 0 || num_nodes < 0 || blocks > kMaxCount || num_elems > kMaxCount ||
        num_nodes > kMaxCount) {
      say("STI file: unreadable counts of blocks, elements and nodes\n");
      return 0;
    }
  }
  if (!sti_state.chooser) {
    say("STI file: no material chooser to ask which materials to keep\n");
    return 0;
  }
  // The list belongs to this function once the chooser returns, also when it refuses, and is
  // released with utl_free; the chooser must allocate it to match.
  int count = 0;
  int *list = nullptr;
  if (!sti_state.chooser(&count, &list)) {
    if (list)
      utl_free(list);
    return 0;
  }
  // A negative count is taken as 0, which keeps the range valid. Numbers given twice collapse in
  // the set, and an empty choice keeps no element.
  std::set<int> keep(list, list + std::max(count, 0));
  if (list)
    utl_free(list);
  // A choice of just 0 stands for every material; 0 together with 5 keeps materials 0 and 5 and no
  // others.
  const bool all = keep.size() == 1 && *keep.begin() == 0;

  if (!skip_lines(fdi, 1)) {
    say("STI file ends before its blocks\n");
    return 0;
  }
  for (int b = 0; b < blocks; ++b) {
    int id = 0, k = 0;
    if (!read_line(fdi, line)) {
      say("STI file ends inside block %d\n", b + 1);
      return 0;
    }
    Scanner s(line);
    // A block is its header line and k + 1 further lines, so k = 3 skips four. The widening to
    // long comes before the addition, which keeps the largest int from overflowing.
    if (!s.next_int(id) || !s.next_int(k) || k < 0 || !skip_lines(fdi, static_cast<long>(k) + 1)) {
      say("STI file: block %d is cut short or unreadable\n", b + 1);
      return 0;
    }
  }
  if (!skip_lines(fdi, 1)) {
    say("STI file ends before its elements\n");
    return 0;
  }
  // The map puts the elements in ascending number order for the output; a kept line with a number
  // seen before replaces the earlier one.
  std::map<int, Conn3d> elems;
  for (int i = 0; i < num_elems; ++i) {
    if (!read_line(fdi, line)) {
      say("STI file ends after %d of %d element lines\n", i, num_elems);
      return 0;
    }
    if (line.size() >= 2 && line[0] == '#' && line[1] == 'n')
      break;
    Scanner s(line);
    int num = 0, mat = 0, u1 = 0, u2 = 0;
    Conn3d e{};
    if (!s.next_int(num) || !s.next_int(mat) || !s.next_int(u1) || !s.next_int(u2) ||
        !s.next_int(e.num_nodes)) {
      say("STI file: unreadable element line %d\n", i + 1);
      return 0;
    }
    if (num < 0 || num > num_elems) {
      say("STI file: element number %d outside 0..%d\n", num, num_elems);
      return 0;
    }
    // At most 8 nodes are read, whatever the line announces. An element of 20 nodes keeps its
    // num_nodes of 20 and is dropped further down, where just 6 and 8 pass.
    const int given = std::min(std::max(e.num_nodes, 0), 8);
    for (int k = 0; k < given; ++k)
      if (!s.next_int(e.nodes[k]) || e.nodes[k] < 0) {
        say("STI file: element %d lacks node %d of %d\n", num, k + 1, e.num_nodes);
        return 0;
      }
    // The material is tested after the line was parsed, so a damaged line of an unwanted material
    // still ends the conversion.
    if (all || keep.count(mat))
      elems[num] = e;
  }
  if (!skip_lines(fdi, 1)) {
    say("STI file ends before its nodes\n");
    return 0;
  }
  say("Reading Nodes : \n");
  std::map<int, std::array<double, 3>> nodes;
  int max_node = 0;
  for (int i = 0; i < num_nodes; ++i) {
    if (!read_line(fdi, line)) {
      say("STI file ends after %d of %d node lines\n", i, num_nodes);
      return 0;
    }
    Scanner s(line);
    int num = 0;
    std::array<double, 3> x{};
    // The upper bound on the node number matters because the coordinate table below is sized by
    // the largest number, not by the count of nodes.
    if (!s.next_int(num) || !s.next_double(x[0]) || !s.next_double(x[1]) || !s.next_double(x[2]) ||
        num < 0 || num > kMaxCount) {
      say("STI file: unreadable node line %d\n", i + 1);
      return 0;
    }
    nodes[num] = x;
    max_node = std::max(max_node, num);
  }
  // The table is dense: nodes 1, 2 and 7 give eight entries, of which 0 and 3 to 6 stay unused.
  std::vector<Coords> coords(static_cast<size_t>(max_node) + 1, Coords{});
  for (const auto &[n, x] : nodes) {
    coords[static_cast<size_t>(n)].used = 1;
    std::copy(x.begin(), x.end(), coords[static_cast<size_t>(n)].coord);
  }
  std::vector<std::pair<int, Conn3d>> kept;
  for (const auto &[num, e] : elems) {
    if (e.num_nodes != 6 && e.num_nodes != 8)
      continue;
    // The range test must come before the lookup of used. Passing both makes the node numbers
    // valid indices for the orientation step.
    for (int k = 0; k < e.num_nodes; ++k)
      if (e.nodes[k] > max_node || !coords[static_cast<size_t>(e.nodes[k])].used) {
        say("STI file: element %d uses node %d, which has no node line\n", num, e.nodes[k]);
        return 0;
      }
    kept.push_back({num, e});
  }
  if (kept.empty()) {
    say("STI file: no brick or wedge of the chosen materials\n");
    return 0;
  }
  std::string out;
  appendf(out, "%d %d %d\n", static_cast<int>(kept.size()), static_cast<int>(nodes.size()),
          max_node);
  for (const auto &[num, e] : kept) {
    const int *n = e.nodes;
    if (e.num_nodes == 6) {
      if (sti::Find6NodeFlavor(0, &e, coords.data()) == 1)
        appendf(out, "%d %d %d %d %d %d %d %d\n", num, 6, n[0], n[2], n[1], n[3], n[5], n[4]);
      else
        appendf(out, "%d %d %d %d %d %d %d %d\n", num, 6, n[0], n[1], n[2], n[3], n[4], n[5]);
    } else if (sti::Find8NodeFlavor(0, &e, coords.data()) == 1) {
      // Corner 0 stays first and the other three of its face are reversed, likewise 4 and 7 6 5 in
      // the opposite face, so the pairs 0-4, 1-5, 2-6 and 3-7 still match.
      appendf(out, "%d %d %d %d %d %d %d %d %d %d\n", num, 8, n[0], n[3], n[2], n[1], n[4], n[7],
              n[6], n[5]);
    } else {
      appendf(out, "%d %d %d %d %d %d %d %d %d %d\n", num, 8, n[0], n[1], n[2], n[3], n[4], n[5],
              n[6], n[7]);
    }
  }
  // Seventeen significant digits bring a double back unchanged when it is read again. Nodes that
  // no kept element uses are written too, in agreement with the count in the header.
  for (const auto &[n, x] : nodes)
    appendf(out, "%d %.17g %.17g %.17g\n", n, x[0], x[1], x[2]);
  return put_text(fdo, out, "Trn_StiToConn");
}
