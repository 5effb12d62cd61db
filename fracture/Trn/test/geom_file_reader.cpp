/*
 * Reads a geometry file back into records and judges their faces as one surface. geom_read_file
 * takes the tolerance line and then record after record, while read_body picks the grammar by kind
 * and fills the points and, except for kind 10, the vertex loop. geom_region works from the kinds
 * and loops: it numbers vertices by exact coordinates, collects edges and derives closedness,
 * parts and orientation. A parse error ends reading with ok false and a message, and the records
 * before it stay in the result.
 */
#include "geom_file_reader.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <numeric>

namespace {

bool
read_point(FILE *fp, GeomPt *p)
{
  return fscanf(fp, "%f %f %f", &(*p)[0], &(*p)[1], &(*p)[2]) == 3;
}

bool
read_points(FILE *fp, int n, GeomRecord *r)
{
  // The upper bound keeps a garbled count from becoming a huge allocation.
  if (n < 0 || n > 1000000)
    return false;
  r->points.resize(static_cast<size_t>(n));
  for (GeomPt &p : r->points)
    if (!read_point(fp, &p))
      return false;
  return true;
}

// The border of a spline grid from (0, 0): along i = 0, along j = nv, along i = nu, along
// j = 0; corners always, other border points when listed.
void
spline_loop(GeomRecord *r)
{
  // Points are stored with i fastest: for nu = 2, point (1, 1) is at 3 * 1 + 1 = 4.
  auto at = [&](int i, int j) { return r->points[static_cast<size_t>((r->nu + 1) * j + i)]; };
  auto listed = [&](int i, int j) {
    for (auto [a, b] : r->pairs)
      if (a == i && b == j)
        return true;
    return false;
  };
  // Each side leaves out its last point, with which the next side starts, so a corner enters once.
  // A 2 by 1 grid gives 1 + 2 + 1 + 2 = 6 positions.
  std::vector<std::pair<int, int>> walk;
  for (int j = 0; j < r->nv; j++)
    walk.emplace_back(0, j);
  for (int i = 0; i < r->nu; i++)
    walk.emplace_back(i, r->nv);
  for (int j = r->nv; j > 0; j--)
    walk.emplace_back(r->nu, j);
  for (int i = r->nu; i > 0; i--)
    walk.emplace_back(i, 0);
  for (auto [i, j] : walk) {
    const bool corner = (i == 0 || i == r->nu) && (j == 0 || j == r->nv);
    if (corner || listed(i, j))
      r->loop.push_back(at(i, j));
  }
}

// Kinds 1, 4 and 7 share the planar body, 2, 5 and 8 the spline, 3, 6 and 9 the triangle. On
// failure the comma expression stores the message and returns false.
bool
read_body(FILE *fp, GeomRecord *r, std::string *err)
{
  const int base = (r->kind - 1) % 3;
  // Kind 10 would also give base 0, so it has to be taken out before the planar case.
  if (r->kind == 10) {
    if (!read_points(fp, 5, r))
      return *err = "penny body", false;
    return true;
  }
  if (base == 0) {
    int n = 0;
    if (fscanf(fp, "%d", &n) != 1 || n < 3 || !read_points(fp, n, r))
      return *err = "planar body of " + r->name, false;
    r->loop = r->points;
    return true;
  }
  if (base == 1) {
    int k = 0;
    if (fscanf(fp, "%d %d %d", &r->nu, &r->nv, &k) != 3 || r->nu < 1 || r->nv < 1 || k < 0 ||
        !read_points(fp, (r->nu + 1) * (r->nv + 1), r))
      return *err = "spline body of " + r->name, false;
    for (int p = 0; p < k; p++) {
      int i = 0, j = 0;
      if (fscanf(fp, "%d %d", &i, &j) != 2 || i < 0 || i > r->nu || j < 0 || j > r->nv)
        return *err = "spline pair of " + r->name, false;
      r->pairs.emplace_back(i, j);
    }
    spline_loop(r);
    return true;
  }
  int k = 0;
  if (fscanf(fp, "%d", &k) != 1 || k < 0 || !read_points(fp, 10, r))
    return *err = "triangle body of " + r->name, false;
  std::vector<int> listed;
  for (int p = 0; p < k; p++) {
    int v = 0;
    if (fscanf(fp, "%d", &v) != 1 || v < 0 || v > 9)
      return *err = "triangle point of " + r->name, false;
    listed.push_back(v);
  }
  auto is_listed = [&](int v) {
    for (int l : listed)
      if (l == v)
        return true;
    return false;
  };
  // The ten points lie in rows 0-3, 4-6, 7-8 and 9, so this order walks the border through corners
  // 0, 3 and 9; point 5 is inside. With nothing listed the loop is 0 3 9.
  for (int v : {0, 1, 2, 3, 6, 8, 9, 7, 4})
    if (v == 0 || v == 3 || v == 9 || is_listed(v))
      r->loop.push_back(r->points[static_cast<size_t>(v)]);
  return true;
}

} // namespace

GeomFile
geom_read_file(const std::string &path)
{
  GeomFile g;
  FILE *fp = fopen(path.c_str(), "r");
  if (!fp) {
    g.error = "cannot open " + path;
    return g;
  }
  char line[256];
  if (!fgets(line, sizeof line, fp)) {
    fclose(fp);
    g.error = "empty file";
    return g;
  }
  char word[256] = "";
  const int items = sscanf(line, "%f %255s", &g.tol, word);
  if (items < 1) {
    fclose(fp);
    g.error = "no tolerance";
    return g;
  }
  g.version3 = items == 2 && std::strcmp(word, "Version_3") == 0;
  bool interior_seen = false;
  for (;;) {
    GeomRecord r;
    char name[80];
    if (fscanf(fp, "%79s %d", name, &r.kind) != 2) {
      g.error = "end of file before the end record";
      break;
    }
    r.name = name;
    // Tested before the retain flag is read, since the end record carries none. ok is set nowhere
    // else, so a file cut short stays rejected.
    if (r.kind == -1) {
      g.ok = !g.records.empty();
      if (!g.ok)
        g.error = "end record first";
      break;
    }
    if (r.kind < 1 || r.kind > 10) {
      g.error = "bad kind " + std::to_string(r.kind);
      break;
    }
    if (g.version3 && fscanf(fp, "%d", &r.retain) != 1) {
      g.error = "no retain flag";
      break;
    }
    if (r.kind >= 4 && r.kind <= 6)
      interior_seen = true;
    else if (r.kind <= 3 && interior_seen) {
      g.error = "exterior record after an interior one";
      break;
    }
    if (!read_body(fp, &r, &g.error))
      break;
    g.records.push_back(std::move(r));
  }
  fclose(fp);
  return g;
}

GeomRegion
geom_region(const GeomFile &file)
{
  GeomRegion reg;
  std::map<GeomPt, int> ids;
  std::map<std::pair<int, int>, std::vector<int>> edge_faces; // undirected
  std::map<std::pair<int, int>, int> directed;
  int f = 0;
  for (const GeomRecord &r : file.records) {
    if (r.kind > 6)
      continue;
    std::vector<int> loop;
    // For known coordinates emplace returns the existing entry, so the offered id takes effect for
    // new points alone.
    for (const GeomPt &p : r.loop)
      loop.push_back(ids.emplace(p, static_cast<int>(ids.size())).first->second);
    const size_t n = loop.size();
    for (size_t k = 0; k < n; k++) {
      const int a = loop[k], b = loop[(k + 1) % n];
      // Counted per collapsed edge, so one face can add more than one.
      if (a == b) {
        reg.degenerate_faces++;
        continue;
      }
      edge_faces[{std::min(a, b), std::max(a, b)}].push_back(f);
      directed[{a, b}]++;
    }
    f++;
  }
  reg.faces = f;
  reg.edges = static_cast<int>(edge_faces.size());
  std::vector<int> parent(static_cast<size_t>(f));
  std::iota(parent.begin(), parent.end(), 0);
  auto root = [&](int x) {
    while (parent[x] != x)
      x = parent[x] = parent[parent[x]];
    return x;
  };
  // Faces along an edge are joined into one set, and parts counts the sets left. Touching at a
  // single vertex does not join faces.
  for (const auto &[e, faces] : edge_faces) {
    if (faces.size() != 2)
      reg.bad_edges++;
    for (size_t k = 1; k < faces.size(); k++)
      parent[root(faces[k])] = root(faces[0]);
  }
  for (int i = 0; i < f; i++)
    if (root(i) == i)
      reg.parts++;
  reg.oriented = true;
  // Neighbours must run their common edge in opposite directions: in the unit cube, face 0 2 3 1
  // runs from 1 to 0 and face 4 0 1 5 from 0 to 1.
  for (const auto &[e, count] : directed) {
    auto back = directed.find({e.second, e.first});
    if (count != 1 || back == directed.end() || back->second != 1)
      reg.oriented = false;
  }
  return reg;
}
