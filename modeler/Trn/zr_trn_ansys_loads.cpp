// The loads of an ANSYS archive file as result-mesh files for the fracture program: nodal
// temperatures, prescribed displacements, nodal forces and element face pressures.
#include "Trn/zr_trn_ansys.h"
#include "Trn/zr_trn_int.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace zr_trn;
using namespace zr_trn::ansys;

namespace {

// Turns the load records of an archive into result-mesh files. write_loads reads the archive once,
// gathers values by node or by element face in local maps and lists, and writes only when the
// reading is done, one text per kind of load. Each text is built whole in memory and handed to
// save_mrp. mesh_blocks takes the row of every solid's kind from kRows for granted, so mesh_fits
// has to accept the mesh first. The face tables turn an element's face number into positions in
// its node array.
std::string
commas_blank(std::string s)
{
  std::replace(s.begin(), s.end(), ',', ' ');
  return s;
}

// Element type code, node count and the node orders of flavour 1 and of the other flavour.
struct BlockRow {
  int kind, code, count;
  int first[20], other[20];
};
// Flavour 1 takes the order in first: a brick with nodes 11 to 18 is written as 11 14 13 12 15 18
// 17 16, with any other flavour as 11 to 18 unchanged. Quadratic kinds walk a ring alternating
// corner and mid-side node, so kind 10 begins 0, 4, 1, 5, 2, 6. A row may use only positions 0 to
// count - 1, the ones that mesh_fits checks.
constexpr BlockRow kRows[] = {
    {4, 18, 4, {0, 1, 2, 3}, {0, 2, 1, 3}},
    {5, 15, 5, {0, 3, 2, 1, 4}, {0, 1, 2, 3, 4}},
    {6, 12, 6, {0, 2, 1, 3, 5, 4}, {0, 1, 2, 3, 4, 5}},
    {8, 9, 8, {0, 3, 2, 1, 4, 7, 6, 5}, {0, 1, 2, 3, 4, 5, 6, 7}},
    {10, 19, 10, {0, 4, 1, 5, 2, 6, 7, 8, 9, 3}, {0, 6, 2, 5, 1, 4, 7, 9, 8, 3}},
    {13,
     16,
     13,
     {0, 8, 3, 7, 2, 6, 1, 5, 9, 12, 11, 10, 4},
     {0, 5, 1, 6, 2, 7, 3, 8, 9, 10, 11, 12, 4}},
    {15,
     13,
     15,
     {0, 8, 2, 7, 1, 6, 12, 14, 13, 3, 11, 5, 10, 4, 9},
     {0, 6, 1, 7, 2, 8, 12, 13, 14, 3, 9, 4, 10, 5, 11}},
    {20,
     10,
     20,
     {0, 11, 3, 10, 2, 9, 1, 8, 16, 19, 18, 17, 4, 15, 7, 14, 6, 13, 5, 12},
     {0, 8, 1, 9, 2, 10, 3, 11, 16, 17, 18, 19, 4, 12, 5, 13, 6, 14, 7, 15}},
};

const BlockRow *
row_of(int kind)
{
  for (const BlockRow &r : kRows)
    if (r.kind == kind)
      return &r;
  return nullptr;
}

// ANSYS faces 1..6 of each element kind as positions in its node array (count 0: no face).
// The wedge and the pyramid are bricks with repeated nodes (I J K K M N O O, I J K L M M M M)
// kept as I J K M N O and I J K L M; a tetrahedron is I J K L, or the brick I J K K M M M M.
struct Face {
  int count;
  int pos[4];
};
constexpr Face kBrickFaces[6] = {{4, {1, 0, 3, 2}}, {4, {0, 1, 5, 4}}, {4, {1, 2, 6, 5}},
                                 {4, {2, 3, 7, 6}}, {4, {3, 0, 4, 7}}, {4, {4, 5, 6, 7}}};
// Face 4 of the brick lies between K and L, which coincide in a wedge, so it has count 0. Face 5,
// L I M P on the brick, becomes K I M O: nodes 11 to 16 give 13 11 14 16.
constexpr Face kWedgeFaces[6] = {{3, {1, 0, 2}},    {4, {0, 1, 4, 3}}, {4, {1, 2, 5, 4}},
                                 {0, {0, 0, 0, 0}}, {4, {2, 0, 3, 5}}, {3, {3, 4, 5}}};
constexpr Face kPyramidFaces[6] = {{4, {1, 0, 3, 2}}, {3, {0, 1, 4}}, {3, {1, 2, 4}},
                                   {3, {2, 3, 4}},    {3, {3, 0, 4}}, {0, {0, 0, 0, 0}}};
// Faces 4 and 5 are the same triangle, since a four-node tetrahedron counts it as face 4 and a
// collapsed brick as face 5.
constexpr Face kTetFaces[6] = {{3, {1, 0, 2}}, {3, {0, 1, 3}}, {3, {1, 2, 3}},
                               {3, {2, 0, 3}}, {3, {2, 0, 3}}, {0, {0, 0, 0, 0}}};

// Quadratic kinds share the table of their linear kind because the corners come first in the node
// array; mid-side nodes of solids get no pressure.
const Face *
faces_of(int kind)
{
  switch (kind) {
  case 4:
  case 10:
    return kTetFaces;
  case 5:
  case 13:
    return kPyramidFaces;
  case 6:
  case 15:
    return kWedgeFaces;
  case 8:
  case 20:
    return kBrickFaces;
  default:
    return nullptr;
  }
}

struct Sfe {
  int elem, face, num_node;
  int node[4];
  double pres[4];
};

} // namespace

void
ansys::mesh_blocks(std::string &out, const Mesh &m)
{
  for (size_t i = 0; i < m.solids.size(); ++i) {
    const ElemInfo &e = m.solids[i];
    const BlockRow *r = row_of(e.type);
    // The element number written is the position in m.solids, not e.num.
    appendf(out, "%d %d %d %d", static_cast<int>(i) + 1, e.mat, r->code, r->count);
    for (int k = 0; k < r->count; ++k)
      appendf(out, " %d", e.n[e.flavor == 1 ? r->first[k] : r->other[k]]);
    out += "\n";
  }
  for (const auto &[num, nd] : m.nodes)
    appendf(out, "%d %16.9g %16.9g %16.9g\n", num, nd.x, nd.y, nd.z);
}

bool
ansys::save_mrp(const std::string &name, const std::string &text, const char *what)
{
  say("Saving %s to mrp file: %s\n", what, name.c_str());
  const std::string tmp = name + ".part";
  FILE *f = std::fopen(tmp.c_str(), "w");
  bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // Buffered text may be written out only at the close, so a failing close counts as a failed
  // write.
  if (f && std::fclose(f) != 0)
    ok = false;
  if (ok && std::rename(tmp.c_str(), name.c_str()) == 0)
    return true;
  std::remove(tmp.c_str());
  say("cannot write %s\n", name.c_str());
  return false;
}

// Looks at solids alone and stops at the first misfit. A mesh without solids passes, which lets
// write_loads go on to the pressures on surface elements.
bool
ansys::mesh_fits(const Mesh &m)
{
  for (const ElemInfo &e : m.solids) {
    const BlockRow *r = row_of(e.type);
    if (!r) {
      say("ERROR: element with type (%d)\n", e.type);
      return false;
    }
    for (int k = 0; k < r->count; ++k)
      if (!m.nodes.count(e.n[k])) {
        say("ANSYS file: element %d uses node %d, which has no node record\n", e.num, e.n[k]);
        return false;
      }
  }
  return true;
}

int
ansys::write_loads(FILE *fdi, const std::string &base, const Mesh &m)
{
  double uniform = 0, last_bf = 0;
  bool bf_cnt = false, dsp_cnt = false, force_cnt = false;
  std::map<int, double> bf;                 // node -> temperature from BF records
  std::map<int, std::array<double, 3>> dsp; // node -> values; flags below
  std::map<int, std::array<int, 3>> dsp_set;
  std::map<int, std::array<double, 3>> force;
  std::vector<Sfe> sfe;
  // These point into the vectors of m, which must stay unchanged during the call; of two elements
  // with one number, emplace keeps the first.
  std::map<int, const ElemInfo *> solid_of, surface_of;
  for (const ElemInfo &e : m.solids)
    solid_of.emplace(e.num, &e);
  for (const ElemInfo &e : m.surfaces)
    surface_of.emplace(e.num, &e);

  std::rewind(fdi);
  std::string raw;
  int line_no = 0;
  while (read_line(fdi, raw)) {
    ++line_no;
    // The comma in the prefix keeps BF from matching BFUNIF, and the keyword must stand in the
    // first column.
    const bool is_unif = raw.rfind("BFUNIF", 0) == 0, is_bf = raw.rfind("BF,", 0) == 0,
               is_d = raw.rfind("D,", 0) == 0, is_f = raw.rfind("F,", 0) == 0,
               is_sfe = raw.rfind("SFE,", 0) == 0;
    if (!is_unif && !is_bf && !is_d && !is_f && !is_sfe)
      continue;
    Scanner s(commas_blank(raw));
    std::string kw, label;
    int num = 0;
    double v = 0;
    s.next_word(kw);
    if (is_unif) {
      if (!s.next_word(label) || !s.next_double(v)) {
        say("ANSYS file line %d: BFUNIF record without a number, left out\n", line_no);
        continue;
      }
      if (label != "TEMP")
        say("%s not a temperature body force\n", label.c_str());
      uniform = v;
      // After BFUNIF,TEMP,20 a record BF,7,TEMP without a number gives node 7 the value 20.
      last_bf = v;
      bf_cnt = true;
      continue;
    }
    if (is_sfe) {
      // SFE, element, face, label, key; the pressures on the line after it.
      int e = 0, face = 0, key = 0;
      std::string lab, value_line;
      if (!s.next_int(e) || !s.next_int(face) || !s.next_word(lab) || !s.next_int(key)) {
        say("ANSYS file line %d: unreadable SFE record, left out\n", line_no);
        continue;
      }
      if (lab != "PRES")
        continue;
      if (!read_line(fdi, value_line)) {
        say("ANSYS file line %d: SFE record without its values\n", line_no);
        break;
      }
      ++line_no;
      // Tested only after the value line has been taken, so that line is not examined as a record
      // of its own.
      if (key != 1)
        continue;
      Scanner pv(commas_blank(value_line));
      double p[4] = {0, 0, 0, 0};
      int c = 0;
      while (c < 4 && pv.next_double(p[c]))
        ++c;
      if (c == 0) {
        say("ANSYS file line %d: SFE record of element %d without a pressure, left out\n", line_no,
            e);
        continue;
      }
      // A line with 100 and 120 gives 100 120 100 100; this also overwrites whatever a failed read
      // left behind.
      for (int k = c; k < 4; ++k) // values left out take the first one
        p[k] = p[0];
      Sfe rec{e, face, 0, {-1, -1, -1, -1}, {0, 0, 0, 0}};
      if (const auto it = solid_of.find(e); it != solid_of.end()) {
        const Face *table = faces_of(it->second->type);
        const Face *f = table && face >= 1 && face <= 6 ? &table[face - 1] : nullptr;
        if (!f || f->count == 0) {
          say("ANSYS file line %d: element %d has no face %d, its pressure is left out\n",
              line_no - 1, e, face);
          continue;
        }
        rec.num_node = f->count;
        for (int j = 0; j < f->count; ++j) {
          // Values follow the order of the face table: on face 1 of a brick the first pressure
          // belongs to J, position 1, not to I.
          rec.node[j] = it->second->n[f->pos[j]];
          rec.pres[j] = p[j];
        }
      } else if (const auto is = surface_of.find(e); is != surface_of.end()) {
        // The face number read is dropped for a surface element, and the sign turns: a value of 5
        // is stored as -5.
        rec.face = 1;
        rec.num_node = is->second->type == 1 ? 3 : 4;
        for (int j = 0; j < rec.num_node; ++j) {
          rec.node[j] = is->second->n[j];
          rec.pres[j] = -p[j];
        }
      } else {
        continue;
      }
      sfe.push_back(rec);
      continue;
    }
    if (!s.next_int(num) || !s.next_word(label)) {
      say("ANSYS file line %d: unreadable %s record, left out\n", line_no, kw.c_str());
      continue;
    }
    if (!s.next_double(v)) {
      if (is_bf && bf_cnt) // a BF record without a value repeats the one before
        v = last_bf;
      else {
        say("ANSYS file line %d: %s record without a number, left out\n", line_no, kw.c_str());
        continue;
      }
    }
    if (is_bf) {
      if (label != "TEMP")
        say("%s not a temperature body force\n", label.c_str());
      bf_cnt = true;
      last_bf = v;
      // last_bf is set before this test, so the value of a node outside the mesh can still be
      // repeated by the next record.
      if (m.nodes.count(num))
        bf[num] = v;
      continue;
    }
    // Three two-letter labels in one string: UY matches at offset 2 and gives axis 1, while an
    // unlisted label leaves axis at -1.
    const char *labels = is_d ? "UXUYUZ" : "FXFYFZ";
    int axis = -1;
    for (int k = 0; k < 3; ++k)
      if (label == std::string(labels + 2 * k, 2))
        axis = k;
    (is_d ? dsp_cnt : force_cnt) = true;
    if (axis < 0 || !m.nodes.count(num))
      continue;
    if (is_d) {
      // A new entry starts with zeros on all axes, and a later record for the same node and axis
      // replaces the earlier value.
      dsp[num][static_cast<size_t>(axis)] = v;
      dsp_set[num][static_cast<size_t>(axis)] = 1;
    } else {
      force[num][static_cast<size_t>(axis)] = v;
    }
  }

  if (!bf_cnt && !dsp_cnt && !force_cnt && sfe.empty())
    return 1;
  // The files hold every node of every element: a mesh that lacks some writes none of them.
  if (!mesh_fits(m)) {
    say("ANSYS file: no load file written\n");
    return 1;
  }
  const int cure = static_cast<int>(m.solids.size()), curn = static_cast<int>(m.nodes.size());
  const bool solids = cure > 0;
  if (!solids && (bf_cnt || dsp_cnt || force_cnt)) {
    say("ANSYS file: loads on a mesh without solid elements are not written\n");
    // The nodal files need the solids as their mesh; the pressure file brings its own faces and
    // may still follow.
    bf_cnt = dsp_cnt = force_cnt = false;
  }

  if (bf_cnt) {
    std::string out = "%+ nodal temperature body force\n";
    appendf(out, "%d %d %d %d %d %d\n", cure, curn, 1, 0, 0, 0);
    mesh_blocks(out, m);
    out += "200\n";
    for (const auto &[num, nd] : m.nodes) {
      const auto it = bf.find(num);
      // With BFUNIF 20 and BF 350 on node 7, node 7 gets 350 and the rest 20; without BFUNIF the
      // rest get 0.
      appendf(out, "%d  %d %16.9g\n", num, 1, it == bf.end() ? uniform : it->second);
    }
    if (!save_mrp(base + "_temp.mrp", out, "temperature"))
      return 0;
  }
  // Prescribed zeros alone, such as plain supports, make no displacement file: at least one value
  // must differ from 0.
  bool axis_counts = false;
  for (const auto &[num, set] : dsp_set)
    for (int k = 0; k < 3; ++k)
      axis_counts =
          axis_counts || (set[static_cast<size_t>(k)] && dsp[num][static_cast<size_t>(k)] != 0);
  if (dsp_cnt && axis_counts) {
    std::string out = "%+ nodal applied displacements\n";
    appendf(out, "%d %d %d %d %d %d\n", cure, curn, 3, 0, 0, 0);
    mesh_blocks(out, m);
    out += "1  2  3\n";
    for (const auto &[num, nd] : m.nodes) {
      const auto it = dsp.find(num);
      const std::array<double, 3> d = it == dsp.end() ? std::array<double, 3>{0, 0, 0} : it->second;
      appendf(out, "%d  %d %16.9g %16.9g %16.9g\n", num, 1, d[0], d[1], d[2]);
    }
    if (!save_mrp(base + "_disp.mrp", out, "displacement"))
      return 0;
  }
  if (force_cnt) {
    std::string out = "%+ nodal applied forcelacements\n";
    appendf(out, "%d %d %d %d %d %d\n", cure, curn, 3, 0, 0, 0);
    mesh_blocks(out, m);
    out += "10  11  12\n";
    for (const auto &[num, nd] : m.nodes) {
      const auto it = force.find(num);
      const std::array<double, 3> f =
          it == force.end() ? std::array<double, 3>{0, 0, 0} : it->second;
      appendf(out, "%d  %d %16.9g %16.9g %16.9g\n", num, 1, f[0], f[1], f[2]);
    }
    if (!save_mrp(base + "_force.mrp", out, "forcelacement"))
      return 0;
  }
  if (!sfe.empty()) {
    // Nodes are collected once each, in order of first use, because the header needs their count
    // before the node block is written.
    std::vector<int> nodes;
    for (const Sfe &r : sfe)
      for (int j = 0; j < r.num_node; ++j)
        if (std::find(nodes.begin(), nodes.end(), r.node[j]) == nodes.end())
          nodes.push_back(r.node[j]);
    std::string out = "%+ element surface pressure\n";
    appendf(out, "%d %d %d %d %d %d\n", static_cast<int>(sfe.size()),
            static_cast<int>(nodes.size()), 0, 1, 0, 0);
    for (size_t i = 0; i < sfe.size(); ++i) {
      const Sfe &r = sfe[i];
      appendf(out, "%d %d %d %d", static_cast<int>(i) + 1, 0, r.num_node == 3 ? 2 : 3, r.num_node);
      for (int j = 0; j < r.num_node; ++j)
        appendf(out, " %d", r.node[j]);
      out += "\n";
    }
    for (int num : nodes) {
      const auto it = m.nodes.find(num);
      // mesh_fits has checked solids only, so a surface element may name a node without a record;
      // load files saved above remain.
      if (it == m.nodes.end()) {
        say("ANSYS file: pressure face node %d has no node record; no pressure file written\n",
            num);
        return 1;
      }
      appendf(out, "%d %16.9g %16.9g %16.9g\n", num, it->second.x, it->second.y, it->second.z);
    }
    out += "7\n";
    // Same order and numbering as the element block, which ties each group of pressures to its
    // face.
    for (size_t i = 0; i < sfe.size(); ++i) {
      const Sfe &r = sfe[i];
      appendf(out, "%d  %d  %d\n", static_cast<int>(i) + 1, r.num_node, 1);
      for (int j = 0; j < r.num_node; ++j)
        appendf(out, "%16.9g ", r.pres[j]);
      out += "\n";
    }
    if (!save_mrp(base + "_sfe.mrp", out, "SFE pressure"))
      return 0;
  }
  return 1;
}
