// ANSYS nodal stress and displacement listings beside an archive file, as result-mesh files on
// the translated mesh for the fracture program.
#include "Trn/zr_trn_ansys.h"
#include "Trn/zr_trn_int.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace zr_trn;
using namespace zr_trn::ansys;

namespace {

constexpr int kMaxValues = 6;
using Values = std::array<float, kMaxValues>;

// Mid-side positions of the quadratic kinds with the corner positions of their edge.
struct MidSide {
  int mid, a, b;
};
const std::vector<MidSide> &
mid_sides(int kind)
{
  static const std::vector<MidSide> none,
      t10 = {{4, 0, 1}, {5, 1, 2}, {6, 2, 0}, {7, 0, 3}, {8, 1, 3}, {9, 2, 3}},
      p13 = {{5, 0, 1}, {6, 1, 2},  {7, 2, 3},  {8, 3, 0},
             {9, 0, 4}, {10, 1, 4}, {11, 2, 4}, {12, 3, 4}},
      w15 = {{6, 0, 1},  {7, 1, 2},  {8, 2, 0},  {9, 3, 4}, {10, 4, 5},
             {11, 5, 3}, {12, 0, 3}, {13, 1, 4}, {14, 2, 5}},
      b20 = {{8, 0, 1},  {9, 1, 2},  {10, 2, 3}, {11, 3, 0}, {12, 4, 5}, {13, 5, 6},
             {14, 6, 7}, {15, 7, 4}, {16, 0, 4}, {17, 1, 5}, {18, 2, 6}, {19, 3, 7}};
  switch (kind) {
  case 10:
    return t10;
  case 13:
    return p13;
  case 15:
    return w15;
  case 20:
    return b20;
  default:
    return none;
  }
}

// A data line: a node number and count numbers as blank-separated words.
bool
data_line(const std::string &line, int count, int &node, Values &v)
{
  Scanner s(line);
  if (!s.next_int(node))
    return false;
  for (int k = 0; k < count; ++k) {
    double x = 0;
    if (!s.next_double(x))
      return false;
    v[static_cast<size_t>(k)] = static_cast<float>(x);
  }
  return true;
}

// The leading node number of a line, when it begins with one.
bool
leading_int(const std::string &line, int &node)
{
  Scanner s(line);
  return s.next_int(node);
}

// A blank before every minus that follows a digit, from position 2 on.
std::string
split_minus(const std::string &line)
{
  std::string out;
  for (size_t i = 0; i < line.size(); ++i) {
    if (i >= 2 && line[i] == '-' && std::isdigit(static_cast<unsigned char>(line[i - 1])))
      out += ' ';
    out += line[i];
  }
  return out;
}

struct Listing {
  std::map<int, Values> values; // node -> values given
  int missing = 0;
  int highest = -1;
};

bool
is_header(const std::string &line, bool stress)
{
  Scanner s(line);
  std::string w0, w1;
  if (!s.next_word(w0) || !s.next_word(w1))
    return false;
  if (stress)
    return w0.rfind("NODE", 0) == 0 && w1.rfind("SX", 0) == 0;
  return w0 == "NODE" && w1 == "UX";
}

Listing
read_listing(FILE *f, bool stress)
{
  const int count = stress ? 6 : 3;
  Listing l;
  std::string line;
  int c = 0, held = 0;
  auto store = [&](int node, const Values &v) {
    l.values[node] = v;
    l.highest = std::max(l.highest, node);
  };
  auto counter = [&](const std::string &ln) {
    ++c;
    int n = 0;
    if (leading_int(ln, n))
      held = n;
    if (held != c) {
      ++l.missing;
      c = held;
    }
  };
  bool more = read_line(f, line);
  while (more) {
    if (!is_header(line, stress)) {
      more = read_line(f, line);
      continue;
    }
    bool first = true;
    for (;;) {
      if (!read_line(f, line)) {
        more = false;
        break;
      }
      int node = 0;
      Values v{};
      if (!first)
        counter(line);
      if (data_line(line, count, node, v)) {
        store(node, v);
        if (first)
          held = node;
        first = false;
        continue;
      }
      // The line that ends the block: numbers that ran together are split once.
      if (data_line(split_minus(line), count, node, v))
        store(node, v);
      more = true;
      // The next lines are looked at only as headers; this one is not a header.
      if (!read_line(f, line))
        more = false;
      break;
    }
  }
  return l;
}

} // namespace

int
ansys::convert_listing(const std::string &listing,
                       const std::string &result,
                       const Mesh &m,
                       bool stress,
                       bool count_missing)
{
  const char *kind = stress ? "stress" : "displacement";
  say("Opening %s for %s results\n", listing.c_str(), kind);
  FILE *f = std::fopen(listing.c_str(), "r");
  if (!f)
    return 0;
  const Listing l = read_listing(f, stress);
  std::fclose(f);
  const int max_node = m.nodes.empty() ? 0 : m.nodes.rbegin()->first;
  if (l.highest > max_node)
    say("Maximum node id's differ in .cdb and %s files\n", stress ? ".str" : ".dsp");
  if (stress && count_missing && l.missing != 0)
    say("Possibly (%d) missing stress values\n", l.missing);
  if (m.solids.empty() || !mesh_fits(m)) {
    say("%s: no solid mesh to carry the results, nothing written\n", listing.c_str());
    return 0;
  }
  // Mid-side nodes of quadratic elements, each with the corners of its edge (the last
  // element that has it counts).
  std::map<int, std::pair<int, int>> edge_of;
  if (stress)
    for (const ElemInfo &e : m.solids)
      for (const MidSide &s : mid_sides(e.type))
        edge_of[e.n[s.mid]] = {e.n[s.a], e.n[s.b]};

  std::string out = stress ? "%+ nodal stress results\n" : "%+ nodal displacement results\n";
  appendf(out, "%d %d %d %d %d %d\n", static_cast<int>(m.solids.size()),
          static_cast<int>(m.nodes.size()), stress ? 6 : 3, 0, 0, 0);
  mesh_blocks(out, m);
  out += stress ? "20  21  22  23  24  25\n" : "1  2  3\n";
  // One record for each node of the mesh, so that the records agree with the header; values
  // of nodes outside the mesh are dropped.
  for (const auto &[num, nd] : m.nodes) {
    Values v{};
    int real = 1;
    if (const auto it = l.values.find(num); it != l.values.end()) {
      v = it->second;
    } else if (const auto e = edge_of.find(num); e != edge_of.end() &&
                                                 l.values.count(e->second.first) &&
                                                 l.values.count(e->second.second)) {
      const Values &a = l.values.at(e->second.first), &b = l.values.at(e->second.second);
      for (size_t k = 0; k < v.size(); ++k)
        v[k] = (b[k] + a[k]) / 2;
    } else {
      real = stress ? 0 : 1;
    }
    if (stress) // SX SY SZ SXY, then SXZ before SYZ
      appendf(out, "%d  %d %16.9g %16.9g %16.9g %16.9g %16.9g %16.9g\n", num, real, v[0], v[1],
              v[2], v[3], v[5], v[4]);
    else
      appendf(out, "%d  %d %16.9g %16.9g %16.9g\n", num, real, v[0], v[1], v[2]);
  }
  return save_mrp(result, out, kind) ? 1 : 0;
}

int
ansys::Trn_AnsysStress(const char *fbase, const Mesh &m)
{
  return convert_listing(std::string(fbase) + ".str", std::string(fbase) + "_res_str.mrp", m, true,
                         true);
}

int
ansys::Trn_AnsysDisplacement(const char *fbase, const Mesh &m)
{
  return convert_listing(std::string(fbase) + ".dsp", std::string(fbase) + "_res_dsp.mrp", m, false,
                         true);
}
