// Decks of cracked bodies with closed-form crack openings, for the program checks and the
// benchmarks: a penny-shaped crack of radius 1 at the centre plane of a large cylinder under
// remote tension, and a through crack of length 2 in a wide plate in plane strain.
//
// penny_sym: the eighth of the body above the crack plane (z >= 0, x >= 0, y >= 0); the crack
//   plane is a symmetry plane outside the crack. penny_pair: the quarter on the two vertical
//   symmetry planes, z from -H to H, with the crack faces as coincident face pairs (front nodes
//   shared) and the bottom held by a symmetry condition. through: the quarter of a plate
//   (x >= 0, y >= 0) one element thick in z with both z faces symmetry planes.
//
// Polar patches carry their nodes at exact zeros on the symmetry planes; noise > 0 moves every
// coordinate by a relative amount of that size (a deterministic pattern), as rounding in a
// generator would.
#pragma once

#include "tul_decks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr double crack_stress = 10.0;
constexpr double crack_radius = 1.0;

struct CrackDeck {
  Mesh mesh;
  std::string problem;
  bool quadratic = false;
  // Node pairs for the opening: the face node (upper) and its partner below (0 for a symmetry
  // plane), with the distance from the crack's centre (penny) or centre line (through).
  struct FaceNode {
    int upper, lower;
    double r;
  };
  std::vector<FaceNode> face;
  // Radial edges of the front elements on the upper face: front corner, the middle node and
  // the far corner, and the edge's length.
  struct FrontEdge {
    int front, quarter, corner;
    double length;
  };
  std::vector<FrontEdge> front;
};

// Nodes keyed by rounded coordinates and a side tag (coincident crack faces get their own).
struct NodeTable {
  Mesh *mesh;
  std::map<std::tuple<long, long, long, int>, int> index;
  /// True for a point on the crack front: the mid-side node of an edge leaving the front sits
  /// at its quarter point, where the solver keeps it (quarter-point elements).
  bool (*front)(Vec x) = nullptr;
  int node(Vec x, int side)
  {
    auto key = std::make_tuple(std::lround(x.x * 1e8), std::lround(x.y * 1e8),
                               std::lround(x.z * 1e8), side);
    auto it = index.find(key);
    if (it != index.end())
      return it->second;
    mesh->nodes.push_back(x);
    const int id = static_cast<int>(mesh->nodes.size());
    index[key] = id;
    return id;
  }
};

enum class Bc { symmetry, traction };

struct FaceSpec {
  Bc bc;
  Vec traction;
};

// One element from its corners (3 or 4) and the mid-side points (edge k from corner k to
// k + 1), turned so that its normal points along outward; side tags per point.
void
add_face(NodeTable &nodes,
         bool quadratic,
         std::vector<Vec> c,
         std::vector<Vec> m,
         std::vector<int> side_c,
         std::vector<int> side_m,
         Vec outward,
         FaceSpec spec,
         std::vector<int> *ids = nullptr)
{
  const size_t n = c.size();
  Vec normal{0, 0, 0};
  for (size_t k = 0; k < n; k++)
    normal = normal + cross(c[k], c[(k + 1) % n]);
  if (dot(normal, outward) < 0.0) {
    // Corners 0, n-1, ..., 1; edge k of the turned element is edge n-1-k reversed.
    std::vector<Vec> c2{c[0]}, m2;
    std::vector<int> s2{side_c[0]}, sm2;
    for (size_t k = n - 1; k >= 1; k--) {
      c2.push_back(c[k]);
      s2.push_back(side_c[k]);
    }
    for (size_t k = 0; k < n; k++) {
      m2.push_back(m[(2 * n - 1 - k) % n]);
      sm2.push_back(side_m[(2 * n - 1 - k) % n]);
    }
    c = c2;
    m = m2;
    side_c = s2;
    side_m = sm2;
  }
  if (quadratic && nodes.front)
    for (size_t k = 0; k < n; k++) {
      const Vec &p0 = c[k], &p1 = c[(k + 1) % n];
      if (nodes.front(p0) && !nodes.front(p1))
        m[k] = p0 + 0.25 * (p1 - p0);
      else if (nodes.front(p1) && !nodes.front(p0))
        m[k] = p1 + 0.25 * (p0 - p1);
    }
  Element e{};
  std::vector<Vec> pts = c;
  std::vector<int> sides = side_c;
  if (quadratic) {
    pts.insert(pts.end(), m.begin(), m.end());
    sides.insert(sides.end(), side_m.begin(), side_m.end());
  }
  for (size_t k = 0; k < pts.size(); k++) {
    e.nodes.push_back(nodes.node(pts[k], sides[k]));
    if (spec.bc == Bc::symmetry) {
      e.codes[k][0] = 8;
      e.codes[k][1] = e.codes[k][2] = 4;
    } else {
      e.codes[k][0] = e.codes[k][1] = e.codes[k][2] = 4;
      e.values[k][0] = spec.traction.x;
      e.values[k][1] = spec.traction.y;
      e.values[k][2] = spec.traction.z;
    }
  }
  if (ids)
    *ids = e.nodes;
  nodes.mesh->elements.push_back(e);
}

Vec
polar(double r, double theta, double z)
{
  // Exact zeros on the planes theta = 0 and pi / 2.
  const double half_pi = 2.0 * std::atan(1.0);
  const double c = theta == 0.0 ? 1.0 : (theta == half_pi ? 0.0 : std::cos(theta));
  const double s = theta == 0.0 ? 0.0 : (theta == half_pi ? 1.0 : std::sin(theta));
  return {r * c, r * s, z};
}

// The penny decks. Radii of the rings: inside the crack, then out to the cylinder.
[[maybe_unused]] CrackDeck
penny_deck(bool pair, bool quadratic, int sectors, double rise = 0.0)
{
  CrackDeck d;
  d.problem = pair ? "penny_pair" : "penny_sym";
  d.quadratic = quadratic;
  NodeTable nodes{&d.mesh, {}};
  nodes.front = [](Vec x) {
    return std::fabs(x.z) < 1e-9 && std::fabs(std::hypot(x.x, x.y) - crack_radius) < 1e-9;
  };
  const double a = crack_radius;
  const std::vector<double> radii = {0.0,  0.5, 0.8, 0.92, 0.97, 1.0, 1.03,
                                     1.08, 1.2, 1.5, 2.2,  3.4,  5.0};
  // rise > 0: the walls' first row rises to that height in one element (then 2.6 and 5), so
  // that the wall elements at the front are rise / 0.03 times as tall as the front rings are
  // wide.
  const std::vector<double> zs = rise > 0.0 ? std::vector<double>{0.0, rise, 2.6, 5.0}
                                            : std::vector<double>{0.0, 0.3, 0.7, 1.4, 2.6, 5.0};
  const double R = radii.back(), H = zs.back();
  const double half_pi = 2.0 * std::atan(1.0);
  std::vector<double> th(sectors + 1);
  for (int j = 0; j <= sectors; j++)
    th[j] = j == sectors ? half_pi : half_pi * j / sectors;
  const FaceSpec sym{Bc::symmetry, {}}, free_face{Bc::traction, {0, 0, 0}},
      top{Bc::traction, {0, 0, crack_stress}};
  auto crack_side = [&](double r, double z, int half) {
    // Points of the crack's inside on the plane z = 0 belong to one face.
    return (pair && z == 0.0 && r < a - 1e-9) ? half : 0;
  };
  // Horizontal polar grid at height z with outward normal (0, 0, sz); face spec by ring.
  auto disk = [&](double z, double sz, int half, auto spec_of_ring, bool crack_only) {
    for (size_t i = 0; i + 1 < radii.size(); i++) {
      const double r0 = radii[i], r1 = radii[i + 1], rm = 0.5 * (r0 + r1);
      if (crack_only && r1 > a + 1e-9)
        break;
      const FaceSpec spec = spec_of_ring(r1);
      for (int j = 0; j < sectors; j++) {
        const double t0 = th[j], t1 = th[j + 1], tm = 0.5 * (t0 + t1);
        auto s = [&](double r) { return crack_side(r, z, half); };
        std::vector<int> ids;
        if (r0 == 0.0) {
          add_face(nodes, quadratic, {polar(0, 0, z), polar(r1, t0, z), polar(r1, t1, z)},
                   {polar(rm, t0, z), polar(r1, tm, z), polar(rm, t1, z)}, {s(0), s(r1), s(r1)},
                   {s(rm), s(r1), s(rm)}, {0, 0, sz}, spec, &ids);
        } else {
          add_face(nodes, quadratic,
                   {polar(r0, t0, z), polar(r1, t0, z), polar(r1, t1, z), polar(r0, t1, z)},
                   {polar(rm, t0, z), polar(r1, tm, z), polar(rm, t1, z), polar(r0, tm, z)},
                   {s(r0), s(r1), s(r1), s(r0)}, {s(rm), s(r1), s(rm), s(r0)}, {0, 0, sz}, spec,
                   &ids);
        }
      }
    }
  };
  auto crack_or_ligament = [&](double r1) { return r1 <= a + 1e-9 ? free_face : sym; };
  auto always = [](FaceSpec f) { return [f](double) { return f; }; };
  if (pair) {
    disk(0.0, -1.0, 1, always(free_face), true); // upper face: body above, normal down
    disk(0.0, 1.0, -1, always(free_face), true); // lower face
    disk(-H, -1.0, 0, always(sym), false);       // bottom held along z
  } else {
    disk(0.0, -1.0, 0, crack_or_ligament, false);
  }
  disk(H, 1.0, 0, always(top), false);
  // Cylinder side and the two vertical symmetry planes, over the z levels (mirrored below for
  // the pair model).
  std::vector<double> levels = zs;
  if (pair) {
    levels.clear();
    for (size_t k = zs.size() - 1; k >= 1; k--)
      levels.push_back(-zs[k]);
    levels.insert(levels.end(), zs.begin(), zs.end());
  }
  for (size_t k = 0; k + 1 < levels.size(); k++) {
    const double z0 = levels[k], z1 = levels[k + 1], zm = 0.5 * (z0 + z1);
    const int half = z0 >= 0.0 ? 1 : -1;
    for (int j = 0; j < sectors; j++) {
      const double t0 = th[j], t1 = th[j + 1], tm = 0.5 * (t0 + t1);
      const Vec out = polar(1.0, tm, 0.0);
      add_face(nodes, quadratic,
               {polar(R, t0, z0), polar(R, t1, z0), polar(R, t1, z1), polar(R, t0, z1)},
               {polar(R, tm, z0), polar(R, t1, zm), polar(R, tm, z1), polar(R, t0, zm)},
               {0, 0, 0, 0}, {0, 0, 0, 0}, out, free_face);
    }
    for (int plane = 0; plane < 2; plane++) {
      const double t = plane == 0 ? 0.0 : half_pi;
      const Vec out = plane == 0 ? Vec{0, -1, 0} : Vec{-1, 0, 0};
      for (size_t i = 0; i + 1 < radii.size(); i++) {
        const double r0 = radii[i], r1 = radii[i + 1], rm = 0.5 * (r0 + r1);
        auto s = [&](double r, double z) { return crack_side(r, z, half); };
        add_face(nodes, quadratic,
                 {polar(r0, t, z0), polar(r1, t, z0), polar(r1, t, z1), polar(r0, t, z1)},
                 {polar(rm, t, z0), polar(r1, t, zm), polar(rm, t, z1), polar(r0, t, zm)},
                 {s(r0, z0), s(r1, z0), s(r1, z1), s(r0, z1)},
                 {s(rm, z0), s(r1, zm), s(rm, z1), s(r0, zm)}, out, sym);
      }
    }
  }
  // Face nodes and the front edges, from the node table.
  auto find = [&](Vec x, int side) {
    auto key = std::make_tuple(std::lround(x.x * 1e8), std::lround(x.y * 1e8),
                               std::lround(x.z * 1e8), side);
    auto it = nodes.index.find(key);
    return it == nodes.index.end() ? 0 : it->second;
  };
  const int up = pair ? 1 : 0;
  std::vector<double> rs;
  for (size_t i = 0; i < radii.size() && radii[i] < a - 1e-9; i++) {
    rs.push_back(radii[i]);
    if (quadratic)
      rs.push_back(std::fabs(radii[i + 1] - a) < 1e-9 ? a - 0.25 * (a - radii[i])
                                                      : 0.5 * (radii[i] + radii[i + 1]));
  }
  for (double r : rs)
    for (int j = 0; j <= sectors; j++) {
      if (r == 0.0 && j > 0)
        break;
      const Vec x = polar(r, th[j], 0.0);
      d.face.push_back({find(x, up), pair ? find(x, -1) : 0, r});
    }
  if (quadratic) {
    size_t inner = 0; // the ring just inside the front
    while (inner + 1 < radii.size() && radii[inner + 1] < a - 1e-9)
      inner++;
    const double r0 = radii[inner], rm = a - 0.25 * (a - r0);
    for (int j = 0; j <= sectors; j++)
      d.front.push_back({find(polar(a, th[j], 0.0), 0), find(polar(rm, th[j], 0.0), up),
                         find(polar(r0, th[j], 0.0), up), a - r0});
  }
  return d;
}

// The through crack: x in [0, W] with the crack on x < 1 of the plane y = 0, y in [0, W],
// one element of thickness t in z.
[[maybe_unused]] CrackDeck
through_deck(bool quadratic)
{
  CrackDeck d;
  d.problem = "through";
  d.quadratic = quadratic;
  NodeTable nodes{&d.mesh, {}};
  nodes.front = [](Vec x) { return std::fabs(x.y) < 1e-9 && std::fabs(x.x - crack_radius) < 1e-9; };
  const double a = crack_radius, t = 0.5;
  // The plate reaches 20 a from the crack's centre line and plane: at 10 a its finite size
  // showed as an error of 1.3 % in the opening all along the crack.
  const std::vector<double> xs = {0.0, 0.4, 0.7, 0.9, 1.0,  1.1,  1.35, 1.8,
                                  2.6, 3.6, 5.0, 7.0, 10.0, 14.0, 20.0};
  const std::vector<double> ys = {0.0, 0.3, 0.7, 1.4, 2.6, 4.5, 7.0, 10.0, 14.0, 20.0};
  const double W = xs.back(), H = ys.back();
  const FaceSpec sym{Bc::symmetry, {}}, free_face{Bc::traction, {0, 0, 0}},
      top{Bc::traction, {0, crack_stress, 0}};
  auto quad = [&](Vec p0, Vec p1, Vec p2, Vec p3, Vec out, FaceSpec spec) {
    add_face(nodes, quadratic, {p0, p1, p2, p3},
             {0.5 * 1.0 * (p0 + p1), 0.5 * 1.0 * (p1 + p2), 0.5 * 1.0 * (p2 + p3),
              0.5 * 1.0 * (p3 + p0)},
             {0, 0, 0, 0}, {0, 0, 0, 0}, out, spec);
  };
  for (size_t i = 0; i + 1 < xs.size(); i++) {
    const double x0 = xs[i], x1 = xs[i + 1];
    // y = 0: the crack (free) and the ligament (symmetry).
    quad({x0, 0, 0}, {x1, 0, 0}, {x1, 0, t}, {x0, 0, t}, {0, -1, 0},
         x1 <= a + 1e-9 ? free_face : sym);
    quad({x0, H, 0}, {x1, H, 0}, {x1, H, t}, {x0, H, t}, {0, 1, 0}, top);
    for (size_t k = 0; k + 1 < ys.size(); k++) {
      const double y0 = ys[k], y1 = ys[k + 1];
      quad({x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, {0, 0, -1}, sym);
      quad({x0, y0, t}, {x1, y0, t}, {x1, y1, t}, {x0, y1, t}, {0, 0, 1}, sym);
    }
  }
  for (size_t k = 0; k + 1 < ys.size(); k++) {
    const double y0 = ys[k], y1 = ys[k + 1];
    quad({0, y0, 0}, {0, y1, 0}, {0, y1, t}, {0, y0, t}, {-1, 0, 0}, sym);
    quad({W, y0, 0}, {W, y1, 0}, {W, y1, t}, {W, y0, t}, {1, 0, 0}, free_face);
  }
  auto find = [&](Vec x) {
    auto key =
        std::make_tuple(std::lround(x.x * 1e8), std::lround(x.y * 1e8), std::lround(x.z * 1e8), 0);
    auto it = nodes.index.find(key);
    return it == nodes.index.end() ? 0 : it->second;
  };
  for (size_t i = 0; i < xs.size() && xs[i] < a - 1e-9; i++)
    for (double x : {xs[i], 0.5 * (xs[i] + xs[i + 1])}) {
      if (x != xs[i] && !quadratic)
        continue;
      for (double z : {0.0, t})
        d.face.push_back({find({x, 0, z}), 0, x});
    }
  return d;
}

// The crack face's ring of 8-node elements along the front split into two 6-node triangles
// each, every triangle's nodes listed from storage place `start` (0, 1 or 2) of its cycle:
// one triangle stands on the front side with quarter points on its two sides leaving it, the
// other has one corner on the front. The diagonal runs from the front corner at the smaller
// angle to the inner corner at the larger, and its mid-side node, the only new node, sits at
// its quarter point next to the front; so every start gives the same nodes and numbering. The
// inner side's mid-side node moves onto the side's chord; with `straight_front` so does the front
// side's (the front then runs on chords between the ring's front corners).
[[maybe_unused]] void
split_front_ring(CrackDeck &d, int start, bool straight_front = false)
{
  Mesh &mesh = d.mesh;
  auto at = [&](int node) { return mesh.nodes[node - 1]; };
  auto on_front = [&](int node) {
    const Vec x = at(node);
    return std::fabs(x.z) < 1e-9 && std::fabs(std::hypot(x.x, x.y) - crack_radius) < 1e-9;
  };
  auto angle = [&](int node) { return std::atan2(at(node).y, at(node).x); };
  std::vector<Element> out;
  for (const Element &e : mesh.elements) {
    int front = 0, plane = 0;
    for (size_t k = 0; k < e.nodes.size(); k++) {
      plane += std::fabs(at(e.nodes[k]).z) < 1e-9 && e.codes[k][0] == 4;
      front += k < 4 && on_front(e.nodes[k]);
    }
    if (e.nodes.size() != 8 || plane != 8 || front != 2) {
      out.push_back(e);
      continue;
    }
    // The corners as front f1, f2 and inner i1, i2, each pair by increasing angle.
    std::vector<int> f, in;
    for (int k = 0; k < 4; k++)
      (on_front(e.nodes[k]) ? f : in).push_back(k);
    auto by_angle = [&](int a, int b) { return angle(e.nodes[a]) < angle(e.nodes[b]); };
    std::sort(f.begin(), f.end(), by_angle);
    std::sort(in.begin(), in.end(), by_angle);
    const Vec xf = at(e.nodes[f[0]]), xi = at(e.nodes[in[1]]);
    // A node of its own: on coincident crack faces the two faces' diagonals meet in space.
    mesh.nodes.push_back(xf + 0.25 * (xi - xf));
    const int diagonal = static_cast<int>(mesh.nodes.size());
    // The mid-side node and place of the edge between corner places a and b (-1: the diagonal).
    auto mid = [&](int a, int b) {
      for (int k = 0; k < 4; k++)
        if ((a == k && b == (k + 1) % 4) || (b == k && a == (k + 1) % 4))
          return 4 + k;
      return -1;
    };
    // The inner side becomes straight: on its arc the mid-side node stands off the chord by
    // more than the corner triangle is wide across the diagonal, which would fold that
    // triangle's map over itself (its neighbour inside shares the straight side).
    const int inner = e.nodes[mid(in[0], in[1])];
    mesh.nodes[inner - 1] = 0.5 * (at(e.nodes[in[0]]) + at(e.nodes[in[1]]));
    for (auto &g : d.face)
      if (g.upper == inner)
        g.r = std::hypot(at(inner).x, at(inner).y);
    if (straight_front) {
      const int side = e.nodes[mid(f[0], f[1])];
      mesh.nodes[side - 1] = 0.5 * (at(e.nodes[f[0]]) + at(e.nodes[f[1]]));
      for (auto &g : d.face)
        if (g.upper == side)
          g.r = std::hypot(at(side).x, at(side).y);
    }
    // Keep the element's turning sense: f1 followed by f2 in its cycle or the other way.
    const bool forward = (f[0] + 1) % 4 == f[1];
    const std::vector<std::array<int, 3>> tris =
        forward ? std::vector<std::array<int, 3>>{{f[0], f[1], in[1]}, {f[0], in[1], in[0]}}
                : std::vector<std::array<int, 3>>{{f[1], f[0], in[1]}, {in[1], f[0], in[0]}};
    for (const auto &t : tris) {
      Element tri{};
      for (int j = 0; j < 6; j++) {
        const int a = t[(j + start) % 3], b = t[(j + start + 1) % 3];
        const int place = j < 3 ? a : mid(a, b);
        tri.nodes.push_back(place < 0 ? diagonal : e.nodes[place]);
        for (int c = 0; c < 3; c++) {
          tri.codes[j][c] = e.codes[place < 0 ? 0 : place][c];
          tri.values[j][c] = e.values[place < 0 ? 0 : place][c];
        }
      }
      out.push_back(tri);
    }
  }
  mesh.elements = out;
}

// The front made a polygon of `chords` chords per quarter between points of the circle (the
// sectors a multiple of them): the points of the crack plane near the front move along their
// radius onto lines parallel to the chord of their sector, shifted as far from it as they were
// from the circle (taper to no move at 0.8 a and 1.2 a), and the sides along those lines get
// their mid-side nodes at their middle.
[[maybe_unused]] void
polygon_front(CrackDeck &d, int chords)
{
  Mesh &mesh = d.mesh;
  const double a = crack_radius, half_pi = 2.0 * std::atan(1.0);
  const double beta = half_pi / chords / 2.0;
  auto move = [&](Vec x) {
    const double r = std::hypot(x.x, x.y);
    if (std::fabs(x.z) > 1e-9 || r < 0.8 * a || r > 1.2 * a)
      return x;
    const double t = std::atan2(x.y, x.x);
    const double centre = (std::floor(t / (2.0 * beta)) + 0.5) * 2.0 * beta;
    const double line = (a * std::cos(beta) + (r - a)) / std::cos(t - centre);
    const double w = r < 0.97 * a ? (r - 0.8 * a) / (0.17 * a)
                                  : (r > 1.03 * a ? (1.2 * a - r) / (0.17 * a) : 1.0);
    const double r2 = r + w * (line - r);
    return Vec{x.x * r2 / r, x.y * r2 / r, x.z};
  };
  const std::vector<Vec> before = mesh.nodes;
  for (Vec &x : mesh.nodes)
    x = move(x);
  for (const Element &e : mesh.elements) {
    const size_t n = e.nodes.size();
    if (n != 6 && n != 8)
      continue;
    const size_t c = n / 2;
    for (size_t k = 0; k < c; k++) {
      const Vec p0 = before[e.nodes[k] - 1], p1 = before[e.nodes[(k + 1) % c] - 1];
      const double r0 = std::hypot(p0.x, p0.y), r1 = std::hypot(p1.x, p1.y);
      if (std::fabs(p0.z) < 1e-9 && std::fabs(p1.z) < 1e-9 && std::fabs(r0 - r1) < 1e-9 &&
          r0 > 0.97 * a - 1e-9 && r0 < 1.03 * a + 1e-9)
        mesh.nodes[e.nodes[c + k] - 1] =
            0.5 * (mesh.nodes[e.nodes[k] - 1] + mesh.nodes[e.nodes[(k + 1) % c] - 1]);
    }
  }
  auto at = [&](int node) { return mesh.nodes[node - 1]; };
  for (auto &g : d.face)
    g.r = std::hypot(at(g.upper).x, at(g.upper).y);
  for (auto &f : d.front) {
    const Vec x = at(f.corner) - at(f.front);
    f.length = std::sqrt(dot(x, x));
  }
}

// Relative noise of size eps on every coordinate, in a fixed pattern.
[[maybe_unused]] void
add_noise(Mesh &mesh, double eps)
{
  unsigned state = 12345u;
  auto next = [&]() {
    state = state * 1103515245u + 12345u;
    return ((state >> 8) & 0xffff) / 32768.0 - 1.0;
  };
  double largest = 0.0;
  for (const Vec &x : mesh.nodes)
    largest =
        std::fmax(largest, std::fmax(std::fabs(x.x), std::fmax(std::fabs(x.y), std::fabs(x.z))));
  for (Vec &x : mesh.nodes) {
    x.x += eps * largest * next();
    x.y += eps * largest * next();
    x.z += eps * largest * next();
  }
}

} // namespace
