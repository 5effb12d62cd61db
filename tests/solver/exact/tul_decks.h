// Decks of the reference problems with closed-form solutions: a cube under uniform tension with
// symmetry on three faces, an octant of a thick-walled sphere under internal pressure, and the
// same octant made of two shells of different materials bonded at a sphere between them,
// meshed with 4-node or 8-node elements. Shared by the program checks and the benchmarks; each
// program includes it once.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <utility>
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

// The two shells: the inner one (region 1, the material above) out to interface_radius, the
// outer one (region 2) stiffer, of outer_young and outer_poisson.
constexpr double interface_radius = 1.5;
constexpr double outer_young = 2500.0;
constexpr double outer_poisson = 0.25;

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

// u_r = A r + B / r^2 in each shell of the two-shell sphere: A and B of the inner shell, then of
// the outer one, from the pressure at the inner surface, the free outer surface and the
// continuity of u_r and of sigma_rr at the interface.
struct ShellCoefficients {
  double a[2], b[2];
};

[[maybe_unused]] ShellCoefficients
two_shell_coefficients()
{
  // sigma_rr = 3 K A - 4 mu B / r^3 and sigma_tt = 3 K A + 2 mu B / r^3 in each shell.
  const double E[2] = {young, outer_young}, nu[2] = {poisson, outer_poisson};
  double k3[2], mu4[2];
  for (int s = 0; s < 2; s++) {
    k3[s] = E[s] / (1.0 - 2.0 * nu[s]);
    mu4[s] = 2.0 * E[s] / (1.0 + nu[s]);
  }
  const double ra = inner_radius, rc = interface_radius, rb = outer_radius;
  // Unknowns A1, B1, A2, B2.
  double m[4][5] = {
      {k3[0], -mu4[0] / (ra * ra * ra), 0.0, 0.0, -pressure},
      {0.0, 0.0, k3[1], -mu4[1] / (rb * rb * rb), 0.0},
      {rc, 1.0 / (rc * rc), -rc, -1.0 / (rc * rc), 0.0},
      {k3[0], -mu4[0] / (rc * rc * rc), -k3[1], mu4[1] / (rc * rc * rc), 0.0},
  };
  for (int c = 0; c < 4; c++) {
    int pivot = c;
    for (int r = c + 1; r < 4; r++)
      if (std::fabs(m[r][c]) > std::fabs(m[pivot][c]))
        pivot = r;
    for (int k = 0; k < 5; k++)
      std::swap(m[c][k], m[pivot][k]);
    for (int r = 0; r < 4; r++) {
      if (r == c)
        continue;
      const double f = m[r][c] / m[c][c];
      for (int k = c; k < 5; k++)
        m[r][k] -= f * m[c][k];
    }
  }
  return {{m[0][4] / m[0][0], m[2][4] / m[2][2]}, {m[1][4] / m[1][1], m[3][4] / m[3][3]}};
}

// The two-shell sphere's field at x, in the inner shell when inner is true (the interface
// belongs to either: u and the radial stress are continuous there, the hoop stress is not).
[[maybe_unused]] Exact
two_shell_exact(Vec x, bool inner)
{
  const ShellCoefficients k = two_shell_coefficients();
  const int s = inner ? 0 : 1;
  const double E = inner ? young : outer_young, nu = inner ? poisson : outer_poisson;
  const double mu2 = E / (1.0 + nu), k3 = E / (1.0 - 2.0 * nu);
  const double r = norm(x), r3 = r * r * r;
  const double ur = k.a[s] * r + k.b[s] / (r * r);
  const double srr = k3 * k.a[s] - 2.0 * mu2 * k.b[s] / r3;
  const double stt = k3 * k.a[s] + mu2 * k.b[s] / r3;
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
  std::vector<int> nodes; // corners counter-clockwise seen from side B, then mid-side nodes
  int codes[8][3];
  double values[8][3];
  // The regions on sides A and B; 0 is the exterior. An element between two regions carries no
  // boundary conditions.
  int side_a = 1, side_b = 0;
};

struct Mesh {
  Mesh()
  {
    materials.emplace_back(young, poisson);
  }
  // Young's modulus and Poisson's ratio of regions 1, 2, ...
  std::vector<std::pair<double, double>> materials;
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

// Boundary condition of a node on a face: symmetry, or a prescribed traction; the regions on
// the face's two sides (side B the one its normal points to).
struct FaceBc {
  bool symmetry;
  Vec (*traction)(Vec x);
  int side_a = 1, side_b = 0;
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
      e.side_a = bc.side_a;
      e.side_b = bc.side_b;
      std::vector<Vec> points(c, c + 4);
      if (quadratic)
        points.insert(points.end(), mid, mid + 4);
      for (size_t k = 0; k < points.size(); k++) {
        e.nodes.push_back(mesh.node(points[k]));
        if (bc.side_b != 0) {
          // Between two regions: displacements and tractions both unknown.
        } else if (bc.symmetry) {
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

// The octant of the thick sphere, in one shell or in two (the inner one region 1 out to
// interface_radius, the outer one region 2, bonded by elements between the two regions). m
// divisions along each patch edge on the spheres; the symmetry planes take m elements through
// the thickness (m / 2 each shell, at least 1, with two shells).
[[maybe_unused]] Mesh
shell_mesh(int m, bool quadratic, bool two_shells)
{
  Mesh mesh;
  if (two_shells)
    mesh.materials.push_back({outer_young, outer_poisson});
  std::vector<std::vector<std::vector<Vec>>> patches;
  sphere_patches(m, patches);
  const int outer_region = two_shells ? 2 : 1;
  const FaceBc outer{false, zero_traction, outer_region, 0}, inner{false, inner_traction};
  const FaceBc bond{false, nullptr, 1, 2};
  auto scaled = [](std::vector<std::vector<Vec>> g, double r) {
    for (auto &row : g)
      for (auto &p : row)
        p = r * p;
    return g;
  };
  for (const auto &g : patches) {
    mesh_patch(mesh, scaled(g, inner_radius), m, quadratic, inner, out_inward);
    if (two_shells)
      mesh_patch(mesh, scaled(g, interface_radius), m, quadratic, bond, out_radial);
    mesh_patch(mesh, scaled(g, outer_radius), m, quadratic, outer, out_radial);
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
  // The radial element layers of each shell: (inner radius, outer radius, count, region).
  struct Layer {
    double from, to;
    int count, region;
  };
  std::vector<Layer> layers;
  if (two_shells) {
    const int half = std::max(1, m / 2);
    layers = {{inner_radius, interface_radius, half, 1}, {interface_radius, outer_radius, half, 2}};
  } else {
    layers = {{inner_radius, outer_radius, m, 1}};
  }
  for (const Plane &pl : planes) {
    std::vector<Vec> arc;
    for (int i = 0; i <= n; i++)
      arc.push_back(patches[pl.first][i][0]);
    for (int j = n - 1; j >= 0; j--)
      arc.push_back(patches[pl.second][0][j]);
    for (const Layer &layer : layers) {
      const FaceBc sym{true, nullptr, layer.region, 0};
      // grid[i][j]: radius step i (0..2 count), direction j (0..2 (2m))
      const int nr = 2 * layer.count;
      std::vector<std::vector<Vec>> grid(nr + 1, std::vector<Vec>(arc.size()));
      for (int i = 0; i <= nr; i++) {
        const double r = layer.from + (layer.to - layer.from) * i / nr;
        for (size_t j = 0; j < arc.size(); j++)
          grid[i][j] = r * arc[j];
      }
      // The planar mesh has count x (2m) elements: mesh it as a rectangle of patches.
      const int along = static_cast<int>(arc.size() - 1) / 2;
      for (int i = 0; i < layer.count; i++)
        for (int j = 0; j < along; j++) {
          std::vector<std::vector<Vec>> cell(3, std::vector<Vec>(3));
          for (int a = 0; a < 3; a++)
            for (int b = 0; b < 3; b++)
              cell[a][b] = grid[2 * i + a][2 * j + b];
          mesh_patch(mesh, cell, 1, quadratic, sym, pl.outward);
        }
    }
  }
  return mesh;
}

[[maybe_unused]] Mesh
sphere_mesh(int m, bool quadratic)
{
  return shell_mesh(m, quadratic, false);
}

[[maybe_unused]] Mesh
make_mesh(const std::string &problem, bool quadratic, int m)
{
  if (problem == "cube")
    return cube_mesh(m, quadratic);
  return shell_mesh(m, quadratic, problem == "shells");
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
  for (size_t r = 0; r < mesh.materials.size(); r++)
    fprintf(f, "cd_region_properties\n%zu %.17g %.17g\n", r + 1, mesh.materials[r].first,
            mesh.materials[r].second);
  for (size_t k = 0; k < mesh.nodes.size(); k++) {
    const Vec &x = mesh.nodes[k];
    fprintf(f, "cd_define_node\n%zu %.17g %.17g %.17g\n", k + 1, x.x, x.y, x.z);
  }
  for (size_t e = 0; e < mesh.elements.size(); e++) {
    const Element &el = mesh.elements[e];
    fprintf(f, "cd_define_element\n%zu %zu", e + 1, el.nodes.size());
    for (int id : el.nodes)
      fprintf(f, " %d", id);
    fprintf(f, "\ncd_element_regions\n%zu %d %d\n", e + 1, el.side_a, el.side_b);
    if (el.side_a != 0 && el.side_b != 0)
      continue;
    for (size_t k = 0; k < el.nodes.size(); k++)
      for (int a = 0; a < 3; a++)
        fprintf(f, "cd_simple_bc\n%zu %zu %d %d %.17g\n", e + 1, k + 1, a + 1, el.codes[k][a],
                el.values[k][a]);
  }
  fprintf(f, "cd_finish_domain\n");
  return fclose(f) == 0;
}

} // namespace
