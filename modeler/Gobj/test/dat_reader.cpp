/*
 * Reads a geometry text into named faces with border loops, then checks that those faces bound one
 * closed region. dat_read takes the tolerance and version marker from the first line and passes
 * the rest, record by record, to the reader for its kind. These readers share one stream, so a
 * record must be consumed exactly or the next one is misread. Failures pass through fail, which
 * writes the reason to *why and yields the 0 handed back to the caller. dat_one_closed_region
 * relies on the border order and the tolerance that dat_read stored.
 */
#include "dat_reader.h"

#include <cmath>
#include <map>
#include <numeric>
#include <sstream>
#include <utility>

namespace {

bool
read_point(std::istringstream &in, GeoCoord *p)
{
  return static_cast<bool>(in >> p->x >> p->y >> p->z);
}

// Returning false lets a caller report and leave in one statement; in the functions that return
// int it becomes 0.
bool
fail(std::string *why, const std::string &text)
{
  *why = text;
  return false;
}

bool
read_planar(std::istringstream &in, DatFace *f, std::string *why)
{
  int n = 0;
  // The count is checked before it sizes the loop; fewer than 3 corners enclose no face.
  if (!(in >> n) || n < 3 || n > 1000)
    return fail(why, f->name + ": corner count");
  f->loop.resize(size_t(n));
  for (GeoCoord &p : f->loop)
    if (!read_point(in, &p))
      return fail(why, f->name + ": corner");
  return true;
}

// Border from grid point (0, 0): up i = 0, along j = nv, down i = nu, back along j = 0; the
// corners always, a border point between them when it is listed.
bool
read_spline(std::istringstream &in, DatFace *f, std::string *why)
{
  int nu = 0, nv = 0, k = 0;
  if (!(in >> nu >> nv >> k) || nu < 1 || nv < 1 || k < 0 || nu > 100 || nv > 100)
    return fail(why, f->name + ": spans");
  // Points are stored with i running fastest, so (i, j) sits at (nu + 1) * j + i. With nu = 2 and
  // nv = 1, point (2, 1) is number 5 of 0 to 5.
  std::vector<GeoCoord> grid(size_t((nu + 1) * (nv + 1)));
  for (GeoCoord &p : grid)
    if (!read_point(in, &p))
      return fail(why, f->name + ": grid point");
  std::vector<std::pair<int, int>> listed(static_cast<size_t>(k));
  for (auto &l : listed)
    if (!(in >> l.first >> l.second))
      return fail(why, f->name + ": border pair");
  // Each run stops one short of the next corner, so no point appears twice. For nu = 2, nv = 1 the
  // border is (0,0) (0,1) (1,1) (2,1) (2,0) (1,0).
  std::vector<std::pair<int, int>> border;
  for (int j = 0; j < nv; ++j)
    border.push_back({0, j});
  for (int i = 0; i < nu; ++i)
    border.push_back({i, nv});
  for (int j = nv; j > 0; --j)
    border.push_back({nu, j});
  for (int i = nu; i > 0; --i)
    border.push_back({i, 0});
  for (const auto &b : border) {
    const bool corner = (b.first == 0 || b.first == nu) && (b.second == 0 || b.second == nv);
    bool keep = corner;
    for (const auto &l : listed)
      keep = keep || l == b;
    if (keep)
      f->loop.push_back(grid[size_t((nu + 1) * b.second + b.first)]);
  }
  return true;
}

bool
read_bezier(std::istringstream &in, DatFace *f, std::string *why)
{
  int k = 0;
  if (!(in >> k) || k < 0 || k > 9)
    return fail(why, f->name + ": extra count");
  GeoCoord pts[10];
  for (GeoCoord &p : pts)
    if (!read_point(in, &p))
      return fail(why, f->name + ": point");
  std::vector<int> listed(static_cast<size_t>(k));
  for (int &n : listed)
    if (!(in >> n))
      return fail(why, f->name + ": border number");
  // The ten points form a triangle with rows 0-3, 4-6, 7-8 and 9. This walks its border; 5 lies
  // inside, and the corners 0, 3 and 9 are always kept. With only 6 listed the loop is 0, 3, 6, 9.
  for (int b : {0, 1, 2, 3, 6, 8, 9, 7, 4}) {
    bool keep = b == 0 || b == 3 || b == 9;
    for (int n : listed)
      keep = keep || n == b;
    if (keep)
      f->loop.push_back(pts[b]);
  }
  return true;
}

} // namespace

int
dat_read(const std::string &text, DatFile *out, std::string *why)
{
  const size_t eol = text.find('\n');
  if (eol == std::string::npos || eol > 254)
    return fail(why, "first line");
  std::istringstream first(text.substr(0, eol));
  std::string marker;
  if (!(first >> out->tol))
    return fail(why, "tolerance");
  // A missing marker makes the read fail, which simply means version3 is false.
  out->version3 = (first >> marker) && marker == "Version_3";
  std::istringstream in(text.substr(eol + 1));
  for (;;) {
    DatFace f;
    if (!(in >> f.name >> f.kind))
      return fail(why, "end of file before the end record");
    if (f.name.size() > 79)
      return fail(why, "name longer than 79 characters: " + f.name);
    // The end record carries a name too, since name and kind are read together. Text after it is
    // not looked at.
    if (f.kind == -1)
      return out->faces.empty() ? fail(why, "no record before the end") : true;
    int retain = 0;
    // The flag is read only to move the stream past it; its value is not kept.
    if (out->version3 && !(in >> retain))
      return fail(why, f.name + ": retain flag");
    bool ok = false;
    switch (f.kind) {
    case 1:
    case 4:
      ok = read_planar(in, &f, why);
      break;
    case 2:
    case 5:
      ok = read_spline(in, &f, why);
      break;
    case 3:
    case 6:
      ok = read_bezier(in, &f, why);
      break;
    default:
      return fail(why, f.name + ": kind " + std::to_string(f.kind));
    }
    // The reader has already filled *why.
    if (!ok)
      return 0;
    out->faces.push_back(std::move(f));
  }
}

int
dat_one_closed_region(const DatFile &file, std::string *why)
{
  bool interior_seen = false;
  for (const DatFace &f : file.faces) {
    const bool interior = f.kind >= 4;
    if (!interior && interior_seen)
      return fail(why, "exterior record after an interior one: " + f.name);
    interior_seen = interior_seen || interior;
  }
  if (file.faces.empty() || file.faces[0].kind >= 4)
    return fail(why, "no exterior face to open the region");
  // Vertices by position within the tolerance.
  std::vector<GeoCoord> verts;
  // Gives the index of the first stored point within the tolerance in every coordinate, or stores
  // p as a new one. Points are only appended, so indices stay valid.
  auto vertex = [&](const GeoCoord &p) {
    for (size_t i = 0; i < verts.size(); ++i)
      if (std::fabs(verts[i].x - p.x) <= file.tol && std::fabs(verts[i].y - p.y) <= file.tol &&
          std::fabs(verts[i].z - p.z) <= file.tol)
        return i;
    verts.push_back(p);
    return verts.size() - 1;
  };
  // Keyed by directed edge: a shared edge appears as (a, b) in one face and (b, a) in its
  // neighbour.
  std::map<std::pair<size_t, size_t>, std::vector<size_t>> uses;
  for (size_t fi = 0; fi < file.faces.size(); ++fi) {
    const auto &loop = file.faces[fi].loop;
    for (size_t i = 0; i < loop.size(); ++i)
      uses[{vertex(loop[i]), vertex(loop[(i + 1) % loop.size()])}].push_back(fi);
  }
  // Faces start as separate components, each its own parent; shared edges join them below.
  std::vector<size_t> comp(file.faces.size());
  std::iota(comp.begin(), comp.end(), size_t(0));
  auto root = [&](size_t a) {
    while (comp[a] != a)
      a = comp[a];
    return a;
  };
  for (const auto &[edge, faces] : uses) {
    // An open border has no reverse entry, and two faces running the same way give a list of 2;
    // both fail.
    const auto back = uses.find({edge.second, edge.first});
    if (faces.size() != 1 || back == uses.end() || back->second.size() != 1)
      return fail(why, "edge " + std::to_string(edge.first) + "-" + std::to_string(edge.second) +
                           " is not met once each way");
    comp[root(faces[0])] = root(back->second[0]);
  }
  // Two separate closed boxes pass the edge check above and are caught here.
  for (size_t fi = 0; fi < file.faces.size(); ++fi)
    if (root(fi) != root(0))
      return fail(why, "face " + file.faces[fi].name + " lies apart");
  return 1;
}
