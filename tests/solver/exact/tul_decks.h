// Decks of the reference problems with closed-form solutions: a cube under uniform tension with
// symmetry on three faces, and an octant of a thick-walled sphere under internal pressure,
// meshed with 4-node or 8-node elements. Shared by the program checks and the benchmarks; each
// program includes it once.
#pragma once

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct Vec {
  double x, y, z;
};
Vec
operator+(Vec a, Vec b)
{
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec
operator-(Vec a, Vec b)
{
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec
operator*(double s, Vec a)
{
  return {s * a.x, s * a.y, s * a.z};
}
double
dot(Vec a, Vec b)
{
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec
cross(Vec a, Vec b)
{
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double
norm(Vec a)
{
  return std::sqrt(dot(a, a));
}
Vec
unit(Vec a)
{
  return (1.0 / norm(a)) * a;
}

// ---- the problems ----------------------------------------------------------------------------

constexpr double young = 1000.0;
constexpr double poisson = 0.3;
constexpr double cube_side = 2.0;
constexpr double cube_stress = 10.0;
constexpr double inner_radius = 1.0;
constexpr double outer_radius = 2.0;
constexpr double pressure = 10.0;

struct Exact {
  Vec u;
  double sigma[3][3];
};

[[maybe_unused]] Exact
cube_exact(Vec x)
{
  Exact e{};
  e.u = {cube_stress * x.x / young, -poisson * cube_stress * x.y / young,
         -poisson * cube_stress * x.z / young};
  e.sigma[0][0] = cube_stress;
  return e;
}

// Lame's solution of the thick-walled sphere.
[[maybe_unused]] Exact
sphere_exact(Vec x)
{
  const double a3 = std::pow(inner_radius, 3), b3 = std::pow(outer_radius, 3);
  const double r = norm(x);
  const double ur = pressure * a3 / (young * (b3 - a3)) *
                    ((1.0 - 2.0 * poisson) * r + (1.0 + poisson) * b3 / (2.0 * r * r));
  const double srr = pressure * a3 / (b3 - a3) * (1.0 - b3 / (r * r * r));
  const double stt = pressure * a3 / (b3 - a3) * (1.0 + b3 / (2.0 * r * r * r));
  Exact e{};
  const Vec n = unit(x);
  e.u = ur * n;
  const double nn[3] = {n.x, n.y, n.z};
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      e.sigma[i][j] = stt * (i == j ? 1.0 : 0.0) + (srr - stt) * nn[i] * nn[j];
  return e;
}

// ---- mesh --------------------------------------------------------------------------------------

struct Element {
  std::vector<int> nodes; // corners counter-clockwise seen from outside, then mid-side nodes
  int codes[8][3];
  double values[8][3];
};

struct Mesh {
  std::vector<Vec> nodes; // node k + 1 at index k
  std::map<std::tuple<long, long, long>, int> index;
  std::vector<Element> elements;

  int node(Vec x)
  {
    auto key =
        std::make_tuple(std::lround(x.x * 1e8), std::lround(x.y * 1e8), std::lround(x.z * 1e8));
    auto it = index.find(key);
    if (it != index.end())
      return it->second;
    nodes.push_back(x);
    int id = static_cast<int>(nodes.size());
    index[key] = id;
    return id;
  }
};

// Boundary condition of a node on a face: symmetry, or a prescribed traction.
struct FaceBc {
  bool symmetry;
  Vec (*traction)(Vec x);
};

Vec
zero_traction(Vec)
{
  return {0.0, 0.0, 0.0};
}
Vec
cube_end_traction(Vec)
{
  return {cube_stress, 0.0, 0.0};
}
// Internal pressure: t = -p n with n the outward normal of the solid, -r/|r| there.
Vec
inner_traction(Vec x)
{
  return pressure * unit(x);
}

// One quadrilateral patch, grid[i][j] for i, j in 0..2m (every second line for linear
// elements), meshed with m x m elements whose normals point along outward(x).
void
mesh_patch(Mesh &mesh,
           const std::vector<std::vector<Vec>> &grid,
           int m,
           bool quadratic,
           const FaceBc &bc,
           Vec (*outward)(Vec x))
{
  for (int i = 0; i < m; i++)
    for (int j = 0; j < m; j++) {
      const int i0 = 2 * i, j0 = 2 * j;
      Vec c[4] = {grid[i0][j0], grid[i0 + 2][j0], grid[i0 + 2][j0 + 2], grid[i0][j0 + 2]};
      Vec mid[4] = {grid[i0 + 1][j0], grid[i0 + 2][j0 + 1], grid[i0 + 1][j0 + 2], grid[i0][j0 + 1]};
      const Vec centre = 0.25 * 1.0 * (c[0] + c[1] + c[2] + c[3]);
      const Vec normal = cross(c[2] - c[0], c[3] - c[1]);
      if (dot(normal, outward(centre)) < 0.0) {
        std::swap(c[1], c[3]);
        // Edges 1-2, 2-3, 3-4, 4-1 become 1-4, 4-3, 3-2, 2-1.
        Vec m0 = mid[3], m1 = mid[2], m2 = mid[1], m3 = mid[0];
        mid[0] = m0;
        mid[1] = m1;
        mid[2] = m2;
        mid[3] = m3;
      }
      Element e{};
      std::vector<Vec> points(c, c + 4);
      if (quadratic)
        points.insert(points.end(), mid, mid + 4);
      for (size_t k = 0; k < points.size(); k++) {
        e.nodes.push_back(mesh.node(points[k]));
        if (bc.symmetry) {
          e.codes[k][0] = 8;
          e.codes[k][1] = e.codes[k][2] = 4;
        } else {
          const Vec t = bc.traction(points[k]);
          e.codes[k][0] = e.codes[k][1] = e.codes[k][2] = 4;
          e.values[k][0] = t.x;
          e.values[k][1] = t.y;
          e.values[k][2] = t.z;
        }
      }
      mesh.elements.push_back(e);
    }
}

std::vector<std::vector<Vec>>
bilinear_grid(Vec p00, Vec p10, Vec p11, Vec p01, int m)
{
  const int n = 2 * m;
  std::vector<std::vector<Vec>> g(n + 1, std::vector<Vec>(n + 1));
  for (int i = 0; i <= n; i++)
    for (int j = 0; j <= n; j++) {
      const double s = static_cast<double>(i) / n, t = static_cast<double>(j) / n;
      g[i][j] = (1 - s) * (1 - t) * p00 + s * (1 - t) * p10 + s * t * p11 + (1 - s) * t * p01;
    }
  return g;
}

Vec
out_minus_x(Vec)
{
  return {-1, 0, 0};
}
Vec
out_plus_x(Vec)
{
  return {1, 0, 0};
}
Vec
out_minus_y(Vec)
{
  return {0, -1, 0};
}
Vec
out_plus_y(Vec)
{
  return {0, 1, 0};
}
Vec
out_minus_z(Vec)
{
  return {0, 0, -1};
}
Vec
out_plus_z(Vec)
{
  return {0, 0, 1};
}
Vec
out_radial(Vec x)
{
  return unit(x);
}
Vec
out_inward(Vec x)
{
  return -1.0 * unit(x);
}

[[maybe_unused]] Mesh
cube_mesh(int m, bool quadratic)
{
  Mesh mesh;
  const double L = cube_side;
  const FaceBc sym{true, nullptr}, free_face{false, zero_traction}, end{false, cube_end_traction};
  const Vec o{0, 0, 0}, X{L, 0, 0}, Y{0, L, 0}, Z{0, 0, L};
  mesh_patch(mesh, bilinear_grid(o, Y, Y + Z, Z, m), m, quadratic, sym, out_minus_x);
  mesh_patch(mesh, bilinear_grid(X, X + Y, X + Y + Z, X + Z, m), m, quadratic, end, out_plus_x);
  mesh_patch(mesh, bilinear_grid(o, X, X + Z, Z, m), m, quadratic, sym, out_minus_y);
  mesh_patch(mesh, bilinear_grid(Y, X + Y, X + Y + Z, Y + Z, m), m, quadratic, free_face,
             out_plus_y);
  mesh_patch(mesh, bilinear_grid(o, X, X + Y, Y, m), m, quadratic, sym, out_minus_z);
  mesh_patch(mesh, bilinear_grid(Z, X + Z, X + Y + Z, Y + Z, m), m, quadratic, free_face,
             out_plus_z);
  return mesh;
}

// The octant of the unit sphere as three patches around the centre direction, each a bilinear
// grid projected onto the sphere; the arcs on the coordinate planes come out of the same grids.
void
sphere_patches(int m, std::vector<std::vector<std::vector<Vec>>> &patches)
{
  const Vec ex{1, 0, 0}, ey{0, 1, 0}, ez{0, 0, 1};
  const Vec c = unit({1, 1, 1}), mxy = unit({1, 1, 0}), myz = unit({0, 1, 1}),
            mzx = unit({1, 0, 1});
  const Vec corners[3][4] = {{ex, mxy, c, mzx}, {ey, myz, c, mxy}, {ez, mzx, c, myz}};
  for (const auto &q : corners) {
    auto g = bilinear_grid(q[0], q[1], q[2], q[3], m);
    for (auto &row : g)
      for (auto &p : row)
        p = unit(p);
    patches.push_back(g);
  }
}

[[maybe_unused]] Mesh
sphere_mesh(int m, bool quadratic)
{
  Mesh mesh;
  std::vector<std::vector<std::vector<Vec>>> patches;
  sphere_patches(m, patches);
  const FaceBc sym{true, nullptr}, outer{false, zero_traction}, inner{false, inner_traction};
  for (const auto &g : patches) {
    auto gi = g, go = g;
    for (auto &row : gi)
      for (auto &p : row)
        p = inner_radius * p;
    for (auto &row : go)
      for (auto &p : row)
        p = outer_radius * p;
    mesh_patch(mesh, gi, m, quadratic, inner, out_inward);
    mesh_patch(mesh, go, m, quadratic, outer, out_radial);
  }
  // Each coordinate plane holds the arc along two patch edges: directions at every half step.
  // Patch p has corners (e_p, mid, centre, mid'); its edge j = 0 runs from e_p to the mid of
  // the next axis, its edge i = 0 from e_p to the mid of the previous axis.
  const int n = 2 * m;
  struct Plane {
    int first, second; // patches whose edges make the arc
    Vec (*outward)(Vec);
  };
  // Plane z = 0: arc from x to y: patch 0 edge j = 0 (x -> mxy), then patch 1 edge i = 0
  // reversed (mxy -> y). Plane x = 0: patch 1 edge j = 0 (y -> myz), patch 2 edge i = 0
  // reversed. Plane y = 0: patch 2 edge j = 0 (z -> mzx), patch 0 edge i = 0 reversed.
  const Plane planes[3] = {{0, 1, out_minus_z}, {1, 2, out_minus_x}, {2, 0, out_minus_y}};
  const int radial = m;
  for (const Plane &pl : planes) {
    std::vector<Vec> arc;
    for (int i = 0; i <= n; i++)
      arc.push_back(patches[pl.first][i][0]);
    for (int j = n - 1; j >= 0; j--)
      arc.push_back(patches[pl.second][0][j]);
    // grid[i][j]: radius step i (0..2 radial), direction j (0..2 (2m))
    const int nr = 2 * radial;
    std::vector<std::vector<Vec>> grid(nr + 1, std::vector<Vec>(arc.size()));
    for (int i = 0; i <= nr; i++) {
      const double r = inner_radius + (outer_radius - inner_radius) * i / nr;
      for (size_t j = 0; j < arc.size(); j++)
        grid[i][j] = r * arc[j];
    }
    // The planar mesh has radial x (2m) elements: mesh it as a rectangle of patches.
    const int along = static_cast<int>(arc.size() - 1) / 2;
    for (int i = 0; i < radial; i++)
      for (int j = 0; j < along; j++) {
        std::vector<std::vector<Vec>> cell(3, std::vector<Vec>(3));
        for (int a = 0; a < 3; a++)
          for (int b = 0; b < 3; b++)
            cell[a][b] = grid[2 * i + a][2 * j + b];
        mesh_patch(mesh, cell, 1, quadratic, sym, pl.outward);
      }
  }
  return mesh;
}

[[maybe_unused]] Mesh
make_mesh(const std::string &problem, bool quadratic, int m)
{
  return problem == "cube" ? cube_mesh(m, quadratic) : sphere_mesh(m, quadratic);
}

[[maybe_unused]] bool
write_deck(const Mesh &mesh, const char *path)
{
  FILE *f = fopen(path, "w");
  if (!f) {
    fprintf(stderr, "tul_exact: cannot create %s: %s\n", path, strerror(errno));
    return false;
  }
  fprintf(f, "cd_clear_domain\n1\n");
  fprintf(f, "cd_region_properties\n1 %.17g %.17g\n", young, poisson);
  for (size_t k = 0; k < mesh.nodes.size(); k++) {
    const Vec &x = mesh.nodes[k];
    fprintf(f, "cd_define_node\n%zu %.17g %.17g %.17g\n", k + 1, x.x, x.y, x.z);
  }
  for (size_t e = 0; e < mesh.elements.size(); e++) {
    const Element &el = mesh.elements[e];
    fprintf(f, "cd_define_element\n%zu %zu", e + 1, el.nodes.size());
    for (int id : el.nodes)
      fprintf(f, " %d", id);
    fprintf(f, "\ncd_element_regions\n%zu 1 0\n", e + 1);
    for (size_t k = 0; k < el.nodes.size(); k++)
      for (int a = 0; a < 3; a++)
        fprintf(f, "cd_simple_bc\n%zu %zu %d %d %.17g\n", e + 1, k + 1, a + 1, el.codes[k][a],
                el.values[k][a]);
  }
  fprintf(f, "cd_finish_domain\n");
  return fclose(f) == 0;
}

} // namespace
