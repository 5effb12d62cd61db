/*
 * Supplies the meshes of the shell tests and an independent answer to check them against. A
 * TestMesh comes from trn_hex_block, from a deck through trn_read_inp, or from a literal in a
 * test; TrnFem then copies it into the structure the converter takes. Elements, facets and
 * components name nodes by zero-based position in xyz throughout, and deck numbers are translated
 * on reading. trn_count_unshared_faces works from the TestMesh alone, so it shares no code with
 * the converter.
 */
#include "trn_fem_fixture.h"

#include "Utl/utl_mm.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <zlib.h>

// Works on its own copy of the facets, because the solver structure keeps raw pointers into it.
// The element after the last in each allocation keeps the size above zero for an empty mesh.
TrnFem::TrnFem(const TestMesh &m) : ids_(m.facets)
{
  d_.num_node = static_cast<int>(m.xyz.size());
  d_.node_info = static_cast<NodeInfo *>(utl_calloc(m.xyz.size() + 1, sizeof(NodeInfo)));
  // The stored node number is the position plus 1, while element node lists keep the zero-based
  // position.
  for (size_t i = 0; i < m.xyz.size(); i++)
    d_.node_info[i] = NodeInfo{static_cast<int>(i) + 1, 1, m.xyz[i][0], m.xyz[i][1], m.xyz[i][2]};
  d_.num_elem = static_cast<int>(m.elems.size());
  d_.elem_info = static_cast<ElemInfo *>(utl_calloc(m.elems.size() + 1, sizeof(ElemInfo)));
  for (size_t e = 0; e < m.elems.size(); e++) {
    ElemInfo &ei = d_.elem_info[e];
    ei.type = m.elems[e].type;
    ei.ncnt = static_cast<int>(m.elems[e].n.size());
    ei.num = static_cast<int>(e) + 1;
    for (int k = 0; k < ei.ncnt && k < 20; k++)
      ei.n[k] = m.elems[e].n[k];
  }
  d_.num_cm = static_cast<int>(m.cm.size());
  d_.cm_id = static_cast<int *>(utl_calloc(m.cm.size() + 1, sizeof(int)));
  std::copy(m.cm.begin(), m.cm.end(), d_.cm_id);
  for (auto &grid : ids_) {
    std::vector<int *> rows;
    for (auto &row : grid)
      rows.push_back(row.data());
    rows_.push_back(rows);
  }
  // A second loop, because rows_ must be complete before pointers into it are taken. n and m are
  // spans, one less than rows and columns: a 3 by 2 grid gives n = 2, m = 1. A facet needs at
  // least one row.
  for (size_t l = 0; l < ids_.size(); l++) {
    FacetInfo f{};
    f.n = static_cast<int>(ids_[l].size()) - 1;
    f.m = static_cast<int>(ids_[l][0].size()) - 1;
    f.node_ids = rows_[l].data();
    facets_.push_back(f);
  }
  d_.num_facet = static_cast<int>(facets_.size());
  // Taken after the last push_back, which could have moved the array.
  d_.facet = facets_.empty() ? nullptr : facets_.data();
}

// Frees what came from utl_calloc; the facet data belongs to the vectors and goes with them.
TrnFem::~TrnFem()
{
  utl_free(d_.node_info);
  utl_free(d_.elem_info);
  utl_free(d_.cm_id);
}

int
trn_hex_node(int nx, int ny, int i, int j, int k)
{
  // i runs fastest, then j, then k. For nx = 2, ny = 1, node (1, 1, 0) is 1 + 3 * 1 = 4 and node
  // (0, 0, 1) is 3 * 2 = 6.
  return i + (nx + 1) * (j + (ny + 1) * k);
}

TestMesh
trn_hex_block(int nx, int ny, int nz)
{
  TestMesh m;
  // The nesting must match trn_hex_node, since the position in xyz is the node's id.
  for (int k = 0; k <= nz; k++)
    for (int j = 0; j <= ny; j++)
      for (int i = 0; i <= nx; i++)
        m.xyz.push_back({double(i), double(j), double(k)});
  auto at = [&](int i, int j, int k) { return trn_hex_node(nx, ny, i, j, k); };
  for (int k = 0; k < nz; k++)
    for (int j = 0; j < ny; j++)
      for (int i = 0; i < nx; i++)
        m.elems.push_back(
            {8,
             {at(i, j, k), at(i + 1, j, k), at(i + 1, j + 1, k), at(i, j + 1, k), at(i, j, k + 1),
              at(i + 1, j, k + 1), at(i + 1, j + 1, k + 1), at(i, j + 1, k + 1)}});
  return m;
}

namespace {

std::vector<std::string>
fields(const std::string &line)
{
  std::vector<std::string> out;
  std::stringstream ss(line);
  std::string f;
  // Blank fields are dropped, so a trailing comma adds no entry.
  while (std::getline(ss, f, ','))
    if (f.find_first_not_of(" \t\r") != std::string::npos)
      out.push_back(f);
  return out;
}

std::string
upper(std::string s)
{
  for (char &c : s)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Deck element nodes (1-based corners first, then mid-sides) into the record's layout, where
// quadratic elements go corner, mid-side, corner around the base, then the rising edges, then
// the top.
bool
convert(const std::string &kind, const std::vector<int> &d, TestElem *e)
{
  if (kind == "C3D8" && d.size() == 8) {
    *e = {8, d};
    return true;
  }
  if ((kind == "C3D20" || kind == "C3D20R") && d.size() == 20) {
    // order[p] is the deck position that fills place p. Place 1 takes deck node 8, the mid-side
    // between corners 0 and 1, and places 12, 14, 16 and 18 take the top corners 4 to 7.
    const int order[20] = {0, 8, 1, 9, 2, 10, 3, 11, 16, 17, 18, 19, 4, 12, 5, 13, 6, 14, 7, 15};
    e->type = 20;
    e->n.clear();
    for (int p : order)
      e->n.push_back(d[p]);
    return true;
  }
  if (kind == "C3D10" && d.size() == 10) {
    // Base corners land at 0, 2 and 4 and the apex, deck node 3, at 9.
    const int order[10] = {0, 4, 1, 5, 2, 6, 7, 8, 9, 3};
    e->type = 10;
    e->n.clear();
    for (int p : order)
      e->n.push_back(d[p]);
    return true;
  }
  return false;
}

} // namespace

// Elements are kept raw until the whole deck is read, so they may name nodes defined further down.
// *ok stays false on an unopened file, a bad node line, an unknown node number or an element kind
// that convert does not take.
TestMesh
trn_read_inp(const std::string &path, bool *ok)
{
  TestMesh m;
  *ok = false;
  gzFile gz = gzopen(path.c_str(), "rb");
  if (!gz)
    return m;
  std::map<int, int> index;
  std::vector<std::pair<std::string, std::vector<int>>> raw;
  enum { NONE, NODES, ELEMS } block = NONE;
  std::string kind, pending;
  char buf[1024];
  bool good = true;
  while (good && gzgets(gz, buf, sizeof buf)) {
    std::string line(buf);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
      line.pop_back();
    // Must come before the test for a single '*', or a comment inside a block would end it.
    if (line.rfind("**", 0) == 0)
      continue;
    if (!line.empty() && line[0] == '*') {
      const std::string u = upper(line);
      block = NONE;
      // The excluded keywords also begin with *NODE but are output requests, not coordinates.
      if (u.rfind("*NODE", 0) == 0 && u.rfind("*NODE PRINT", 0) != 0 &&
          u.rfind("*NODE FILE", 0) != 0 && u.rfind("*NODE OUTPUT", 0) != 0)
        block = NODES;
      else if (u.rfind("*ELEMENT", 0) == 0) {
        block = ELEMS;
        // Works on the upper-case line: "*Element, type=C3D8, elset=A" gives C3D8, cut at the
        // comma.
        const size_t t = u.find("TYPE=");
        kind = t == std::string::npos ? "" : u.substr(t + 5);
        kind = kind.substr(0, kind.find_first_of(" ,"));
      }
      continue;
    }
    if (block == NODES) {
      const auto f = fields(line);
      // Coordinates left off are 0.
      if (f.size() < 2 || f.size() > 4) {
        good = false;
        break;
      }
      index[std::atoi(f[0].c_str())] = static_cast<int>(m.xyz.size());
      std::array<double, 3> p = {0, 0, 0};
      for (size_t k = 1; k < f.size(); k++)
        p[k - 1] = std::atof(f[k].c_str());
      m.xyz.push_back(p);
    } else if (block == ELEMS) {
      // Lines are joined until one does not end in a comma; that comma then separates the last
      // node of one line from the first of the next.
      pending += line;
      const size_t last = line.find_last_not_of(" \t");
      if (last != std::string::npos && line[last] == ',')
        continue; // the element goes on on the next line
      const auto f = fields(pending);
      pending.clear();
      std::vector<int> nodes;
      // Starts at 1 because field 0 is the element's own number, which is not kept.
      for (size_t k = 1; k < f.size(); k++)
        nodes.push_back(std::atoi(f[k].c_str()));
      raw.emplace_back(kind, nodes);
    }
  }
  gzclose(gz);
  for (auto &[k, deck] : raw) {
    std::vector<int> d;
    for (int id : deck) {
      auto it = index.find(id);
      if (it == index.end())
        return m;
      d.push_back(it->second);
    }
    TestElem e{};
    if (!convert(k, d, &e))
      return m;
    m.elems.push_back(e);
  }
  *ok = good && !m.elems.empty();
  return m;
}

// Counts the corner faces that belong to exactly one element. Two hexahedra side by side have 12
// faces, one of them common, so 10 are counted.
int
trn_count_unshared_faces(const TestMesh &m)
{
  // Corner faces by corner position of each kind: tetrahedron 0 1 2 3 with apex 3; pyramid
  // base 0 1 2 3, apex 4; wedge 0 1 2 and 3 4 5; hexahedron 0 1 2 3 and 4 5 6 7.
  static const std::vector<std::vector<int>> tet = {{0, 1, 2}, {0, 1, 3}, {1, 2, 3}, {0, 2, 3}};
  static const std::vector<std::vector<int>> pyr = {
      {0, 1, 2, 3}, {0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {0, 3, 4}};
  static const std::vector<std::vector<int>> wedge = {
      {0, 1, 2}, {3, 4, 5}, {0, 1, 3, 4}, {1, 2, 4, 5}, {0, 2, 3, 5}};
  static const std::vector<std::vector<int>> hex = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 4, 5},
                                                    {1, 2, 5, 6}, {2, 3, 6, 7}, {0, 3, 4, 7}};
  std::map<std::vector<int>, int> count;
  for (const TestElem &e : m.elems) {
    std::vector<int> c;
    const std::vector<std::vector<int>> *faces = nullptr;
    auto pick = [&](std::initializer_list<int> pos) {
      for (int p : pos)
        c.push_back(e.n[p]);
    };
    // Quadratic kinds pick their corners from between the mid-sides, so they can use the linear
    // face tables. Other types, such as shells, add no faces.
    switch (e.type) {
    case 4:
      pick({0, 1, 2, 3});
      faces = &tet;
      break;
    case 10:
      pick({0, 2, 4, 9});
      faces = &tet;
      break;
    case 5:
      pick({0, 1, 2, 3, 4});
      faces = &pyr;
      break;
    case 6:
      pick({0, 1, 2, 3, 4, 5});
      faces = &wedge;
      break;
    case 15:
      pick({0, 2, 4, 9, 11, 13});
      faces = &wedge;
      break;
    case 13:
      pick({0, 2, 4, 6, 12});
      faces = &pyr;
      break;
    case 8:
      pick({0, 1, 2, 3, 4, 5, 6, 7});
      faces = &hex;
      break;
    case 20:
      pick({0, 2, 4, 6, 12, 14, 16, 18});
      faces = &hex;
      break;
    default:
      continue;
    }
    for (const auto &f : *faces) {
      std::vector<int> s;
      for (int p : f)
        s.push_back(c[p]);
      // Sorting makes the key independent of the order in which an element lists the face. A
      // quadrilateral and the two triangles covering it still have different keys, so all three
      // count as unshared.
      std::sort(s.begin(), s.end());
      count[s]++;
    }
  }
  int once = 0;
  for (const auto &[s, n] : count)
    once += n == 1;
  return once;
}
