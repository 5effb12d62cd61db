#ifndef KELVO_SURFACES_H
#define KELVO_SURFACES_H

// Closed triangulated surfaces with normals into the volume, for the mesher's end-to-end tests
// (the benchmark builds the same ones): boxes, tori, a hollow sphere, voxel solids, a box with a
// refined patch and a box holding a crack with coincident faces. Plain C++ only: no test
// framework, no mesher state.

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace kelvo_surfaces {

using P3 = std::array<double, 3>;
using F3 = std::array<int, 3>;

struct Surface {
  std::vector<P3> nodes;
  std::vector<F3> faces;
};

inline P3
sub(const P3 &a, const P3 &b)
{
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
inline P3
cross(const P3 &a, const P3 &b)
{
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline double
dot(const P3 &a, const P3 &b)
{
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
inline double
vol6(const P3 &a, const P3 &b, const P3 &c, const P3 &d)
{
  return dot(cross(sub(b, a), sub(c, a)), sub(d, a));
}

/// FNV-1a over the bit patterns of a mesh's node coordinates and its tetrahedra's node lists:
/// two meshes with the same digest are, for all practical purposes, the same nodes and
/// tetrahedra in the same order.
inline unsigned long long
mesh_digest(const std::vector<P3> &nodes, const std::vector<std::array<int, 4>> &tets)
{
  unsigned long long h = 1469598103934665603ull;
  auto add = [&h](const void *p, size_t n) {
    const unsigned char *b = static_cast<const unsigned char *>(p);
    for (size_t i = 0; i < n; i++) {
      h ^= b[i];
      h *= 1099511628211ull;
    }
  };
  for (const P3 &p : nodes)
    add(p.data(), sizeof(double) * 3);
  for (const auto &t : tets)
    add(t.data(), sizeof(int) * 4);
  return h;
}

/// Six times the volume the surface encloses.
inline double
enclosed_vol6(const Surface &s)
{
  double v = 0;
  for (const F3 &f : s.faces)
    v += vol6(s.nodes[f[0]], s.nodes[f[1]], s.nodes[f[2]], {0, 0, 0});
  return v;
}

/// The surface of a box of unit cells over the given axis coordinates: cells with inside(i, j, k)
/// set are solid; every square between a solid and an empty cell (or the outside) becomes two
/// triangles whose normal points into the solid cell.
template <class Inside>
Surface
voxel_surface(const std::vector<double> &xs,
              const std::vector<double> &ys,
              const std::vector<double> &zs,
              Inside inside)
{
  const int nx = static_cast<int>(xs.size()) - 1, ny = static_cast<int>(ys.size()) - 1,
            nz = static_cast<int>(zs.size()) - 1;
  auto solid = [&](int i, int j, int k) {
    return i >= 0 && j >= 0 && k >= 0 && i < nx && j < ny && k < nz && inside(i, j, k);
  };
  Surface s;
  std::map<std::array<int, 3>, int> ids;
  auto node = [&](int i, int j, int k) {
    std::array<int, 3> key{i, j, k};
    auto it = ids.find(key);
    if (it != ids.end())
      return it->second;
    int id = static_cast<int>(s.nodes.size());
    s.nodes.push_back({xs[i], ys[j], zs[k]});
    ids[key] = id;
    return id;
  };
  for (int k = 0; k < nz; k++)
    for (int j = 0; j < ny; j++)
      for (int i = 0; i < nx; i++) {
        if (!solid(i, j, k))
          continue;
        for (int axis = 0; axis < 3; axis++)
          for (int side = 0; side < 2; side++) {
            int c[3] = {i, j, k};
            c[axis] += side ? 1 : -1;
            if (solid(c[0], c[1], c[2]))
              continue;
            int q[4];
            const int du[4] = {0, 1, 1, 0}, dv[4] = {0, 0, 1, 1};
            for (int m = 0; m < 4; m++) {
              int ijk[3] = {i, j, k};
              ijk[axis] += side;
              ijk[(axis + 1) % 3] += du[m];
              ijk[(axis + 2) % 3] += dv[m];
              q[m] = node(ijk[0], ijk[1], ijk[2]);
            }
            // Split along the diagonal from the corner nearest the origin, alternating by
            // parity so that neighbouring squares mirror each other.
            F3 t1, t2;
            if ((i + j + k) % 2 == 0) {
              t1 = {q[0], q[1], q[2]};
              t2 = {q[0], q[2], q[3]};
            } else {
              t1 = {q[0], q[1], q[3]};
              t2 = {q[1], q[2], q[3]};
            }
            P3 centre = {(xs[i] + xs[i + 1]) / 2, (ys[j] + ys[j + 1]) / 2, (zs[k] + zs[k + 1]) / 2};
            for (F3 t : {t1, t2}) {
              if (vol6(s.nodes[t[0]], s.nodes[t[1]], s.nodes[t[2]], centre) < 0)
                std::swap(t[1], t[2]);
              s.faces.push_back(t);
            }
          }
      }
  return s;
}

inline std::vector<double>
uniform(double lo, double hi, int n)
{
  std::vector<double> v;
  for (int i = 0; i <= n; i++)
    v.push_back(lo + (hi - lo) * i / n);
  return v;
}

/// A box lx × ly × lz with n_ cells along each axis.
inline Surface
box_surface(double lx, double ly, double lz, int nx, int ny, int nz)
{
  return voxel_surface(uniform(0, lx, nx), uniform(0, ly, ny), uniform(0, lz, nz),
                       [](int, int, int) { return true; });
}

/// An L-shaped prism: three of the four cells of a 2 × 2 × 1 block, each side split in cells.
inline Surface
l_shape_surface(int cells)
{
  return voxel_surface(uniform(0, 2, 2 * cells), uniform(0, 2, 2 * cells), uniform(0, 1, cells),
                       [cells](int i, int j, int) { return i < cells || j < cells; });
}

/// The icosahedron on a sphere of radius r around c, its faces split level times into four;
/// outward set: normals point away from c (the inner wall of a hollow body).
inline Surface
icosphere(int level, double r = 1.0, P3 c = {0, 0, 0}, bool outward = false)
{
  const double t = (1.0 + std::sqrt(5.0)) / 2.0;
  Surface s;
  s.nodes = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
             {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
  s.faces = {{0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
             {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
             {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
  auto project = [](P3 p) {
    double l = std::sqrt(dot(p, p));
    return P3{p[0] / l, p[1] / l, p[2] / l};
  };
  for (P3 &p : s.nodes)
    p = project(p);
  for (int l = 0; l < level; l++) {
    std::map<std::pair<int, int>, int> mid;
    auto middle = [&](int a, int b) {
      std::pair<int, int> key{std::min(a, b), std::max(a, b)};
      auto it = mid.find(key);
      if (it != mid.end())
        return it->second;
      const P3 &p = s.nodes[a], &q = s.nodes[b];
      s.nodes.push_back(project({(p[0] + q[0]) / 2, (p[1] + q[1]) / 2, (p[2] + q[2]) / 2}));
      int id = static_cast<int>(s.nodes.size()) - 1;
      mid[key] = id;
      return id;
    };
    std::vector<F3> next;
    for (const F3 &f : s.faces) {
      int a = middle(f[0], f[1]), b = middle(f[1], f[2]), c2 = middle(f[2], f[0]);
      next.push_back({f[0], a, c2});
      next.push_back({f[1], b, a});
      next.push_back({f[2], c2, b});
      next.push_back({a, b, c2});
    }
    s.faces = next;
  }
  for (F3 &f : s.faces) {
    bool in = vol6(s.nodes[f[0]], s.nodes[f[1]], s.nodes[f[2]], {0, 0, 0}) > 0;
    if (in == outward)
      std::swap(f[1], f[2]);
  }
  for (P3 &p : s.nodes)
    p = {c[0] + r * p[0], c[1] + r * p[1], c[2] + r * p[2]};
  return s;
}

/// Appends b's nodes and faces to a.
inline void
append(Surface &a, const Surface &b)
{
  int base = static_cast<int>(a.nodes.size());
  a.nodes.insert(a.nodes.end(), b.nodes.begin(), b.nodes.end());
  for (const F3 &f : b.faces)
    a.faces.push_back({f[0] + base, f[1] + base, f[2] + base});
}

/// A sphere of radius 1 with a concentric hole of radius 0.5.
inline Surface
hollow_sphere_surface(int level)
{
  Surface s = icosphere(level, 1.0);
  append(s, icosphere(level, 0.5, {0, 0, 0}, true));
  return s;
}

/// A torus of radii R and r, nu × nv quads split into triangles.
inline Surface
torus_surface(double R, double r, int nu, int nv)
{
  const double pi = 3.14159265358979323846;
  Surface s;
  for (int i = 0; i < nu; i++)
    for (int j = 0; j < nv; j++) {
      double u = 2 * pi * i / nu, v = 2 * pi * j / nv;
      s.nodes.push_back({(R + r * std::cos(v)) * std::cos(u), (R + r * std::cos(v)) * std::sin(u),
                         r * std::sin(v)});
    }
  auto id = [&](int i, int j) { return (i % nu) * nv + (j % nv); };
  for (int i = 0; i < nu; i++)
    for (int j = 0; j < nv; j++) {
      F3 t1{id(i, j), id(i + 1, j), id(i + 1, j + 1)}, t2{id(i, j), id(i + 1, j + 1), id(i, j + 1)};
      double u = 2 * pi * (i + 0.5) / nu;
      P3 axis{R * std::cos(u), R * std::sin(u), 0};
      for (F3 t : {t1, t2}) {
        if (vol6(s.nodes[t[0]], s.nodes[t[1]], s.nodes[t[2]], axis) < 0)
          std::swap(t[1], t[2]);
        s.faces.push_back(t);
      }
    }
  return s;
}

/// Splits edge (a, b) of a closed surface at its midpoint: both faces on it become two.
inline void
split_edge(Surface &s, int a, int b)
{
  const P3 &p = s.nodes[a], &q = s.nodes[b];
  int m = static_cast<int>(s.nodes.size());
  s.nodes.push_back({(p[0] + q[0]) / 2, (p[1] + q[1]) / 2, (p[2] + q[2]) / 2});
  std::vector<F3> out;
  for (const F3 &f : s.faces) {
    int k = -1;
    for (int e = 0; e < 3; e++)
      if ((f[e] == a && f[(e + 1) % 3] == b) || (f[e] == b && f[(e + 1) % 3] == a))
        k = e;
    if (k < 0) {
      out.push_back(f);
      continue;
    }
    int x = f[k], y = f[(k + 1) % 3], z = f[(k + 2) % 3];
    out.push_back({x, m, z});
    out.push_back({m, y, z});
  }
  s.faces = out;
}

/// A unit box whose top side carries a patch around (0.5, 0.5) refined by longest-edge
/// splitting until its faces are below max_area: a graded transition to the coarse rest.
inline Surface
graded_patch_box(int cells, double patch_radius, double max_area)
{
  Surface s = box_surface(1, 1, 1, cells, cells, cells);
  // Splitting the largest face first, each at its longest edge, keeps the angles bounded.
  for (int split = 0; split < 4000; split++) {
    int chosen = -1;
    double best = max_area;
    for (int i = 0; i < static_cast<int>(s.faces.size()); i++) {
      const F3 &f = s.faces[i];
      P3 c{0, 0, 0};
      for (int v : f)
        for (int k = 0; k < 3; k++)
          c[k] += s.nodes[v][k] / 3;
      if (c[2] < 1 - 1e-12 || std::hypot(c[0] - 0.5, c[1] - 0.5) > patch_radius)
        continue;
      P3 n = cross(sub(s.nodes[f[1]], s.nodes[f[0]]), sub(s.nodes[f[2]], s.nodes[f[0]]));
      double area = std::sqrt(dot(n, n)) / 2;
      if (area > best) {
        best = area;
        chosen = i;
      }
    }
    if (chosen < 0)
      break;
    const F3 f = s.faces[chosen];
    int e = 0;
    double longest = -1;
    for (int k = 0; k < 3; k++) {
      P3 d = sub(s.nodes[f[(k + 1) % 3]], s.nodes[f[k]]);
      if (dot(d, d) > longest) {
        longest = dot(d, d);
        e = k;
      }
    }
    split_edge(s, f[e], f[(e + 1) % 3]);
  }
  return s;
}

/// A unit box (cells per side) holding a square crack of half-width w at mid-height: the crack's
/// two sides are fans around a centre node that exists twice, once per side, at the same place;
/// the rim nodes are shared. Each side's normals point away from the crack into the volume.
inline Surface
cracked_box_surface(int cells, double w)
{
  Surface s = box_surface(1, 1, 1, cells, cells, cells);
  int base = static_cast<int>(s.nodes.size());
  const double h = 0.5;
  // Rim: the 8 nodes of a 3 × 3 grid around the centre, counter-clockwise seen from above.
  const double rim[8][2] = {{-w, -w}, {0, -w}, {w, -w}, {w, 0}, {w, w}, {0, w}, {-w, w}, {-w, 0}};
  for (const auto &r : rim)
    s.nodes.push_back({0.5 + r[0], 0.5 + r[1], h});
  int up = static_cast<int>(s.nodes.size());
  s.nodes.push_back({0.5, 0.5, h});
  int down = up + 1;
  s.nodes.push_back({0.5, 0.5, h});
  for (int i = 0; i < 8; i++) {
    int a = base + i, b = base + (i + 1) % 8;
    s.faces.push_back({up, a, b});   // counter-clockwise from above: normal up
    s.faces.push_back({down, b, a}); // normal down
  }
  return s;
}

} // namespace kelvo_surfaces

#endif
