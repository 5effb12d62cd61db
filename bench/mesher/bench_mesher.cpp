// Tetrahedra per second of the volume step and element quality of our tetrahedral mesher, side
// by side with the tetgen and gmsh programs when they are installed, on the same closed
// surfaces: a sphere, a cube, an L prism and a comb, each at three sizes.
//
// Every program is timed on its volume step alone: ours by the wall clock of the mesher call
// (the whole call is the volume step), tetgen by the phase times it prints (everything but its
// file output), gmsh by the wall times it prints for its 3D meshing and its optimisation. The
// external programs run as child processes started with an argument vector, one at a time and
// single-threaded: tetgen with -pY (boundary-preserving, no quality bound) and -pYq1.414
// (radius-edge bound 1.414), gmsh with its Delaunay and its HXT volume algorithms (-nt 1).
// Every result is measured by one checker of the benchmark's own: orientation, volume against
// the enclosed volume, boundary faces equal to the input, no face in more than two tetrahedra,
// dihedral angles, the radius ratio 3 r_in / r_circ (1 for the regular tetrahedron) and the
// counts of tetrahedra with a dihedral angle below 5 or above 170 degrees. Each figure is the
// median of the repetitions, with the spread (max - min) / median beside it, and for ours a
// breakdown of the phases of the median run. The programs take turns on each surface, one run
// of each a round (see measure).
//
// Usage: bench_mesher [quick] [ours] [reps=N] [shape=NAME] [sizes=A,B,..] [digests] [scale=N]
//   quick:   small and middle sizes only     ours: skip the external programs
//   reps=N:  repetitions per program (3; more for short runs, see measure)
//   shape=NAME: sphere, cube, lprism or comb only
//   sizes=:  the resolutions to run instead of each shape's own three
//   gmshreps=N: repetitions of the gmsh runs (reps)   gmshmax=TETS: no gmsh above that many of ours
//   digests: instead, our meshes of the end-to-end test surfaces at the given scale (1), each
//            with a digest of its node coordinates (bit patterns) and tetrahedra, so that two
//            builds can be compared for identical output.

#include "Msh3D/kelvo_gene_msh3d.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"
#include "bench_tools.h"
#include "kelvo_surfaces.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace kelvo_surfaces;
using T4 = std::array<int, 4>;

struct Mesh {
  std::vector<P3> nodes;
  std::vector<T4> tets;
};

double
now()
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double
norm(const P3 &a)
{
  return std::sqrt(dot(a, a));
}

// ---- The surfaces ----

// The icosahedron's faces each split into m × m triangles, the nodes projected on the unit
// sphere, normals inwards: any resolution, not only powers of two.
Surface
geodesic_sphere(int m)
{
  const double t = (1.0 + std::sqrt(5.0)) / 2.0;
  const P3 ico[12] = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                      {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
  const int tri[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                          {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                          {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                          {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
  Surface s;
  // Nodes are shared through their exact lattice position on the icosahedron: (corner, corner,
  // corner) weights in units of 1/m, with the corners in ascending order.
  std::map<std::array<int, 6>, int> ids;
  auto node = [&](const int c[3], int i, int j) {
    // weights: corner 0 gets m - i, corner 1 gets i - j, corner 2 gets j
    std::array<std::pair<int, int>, 3> w = {{{c[0], m - i}, {c[1], i - j}, {c[2], j}}};
    for (auto &cw : w)
      if (cw.second == 0)
        cw.first = -1; // a corner without weight does not tell the node apart
    std::sort(w.begin(), w.end());
    std::array<int, 6> key{};
    for (int k = 0; k < 3; k++) {
      key[2 * k] = w[k].first;
      key[2 * k + 1] = w[k].second;
    }
    auto it = ids.find(key);
    if (it != ids.end())
      return it->second;
    P3 p{0, 0, 0};
    for (const auto &[corner, weight] : w)
      for (int k = 0; k < 3 && corner >= 0; k++)
        p[k] += ico[corner][k] * weight / static_cast<double>(m);
    double l = norm(p);
    s.nodes.push_back({p[0] / l, p[1] / l, p[2] / l});
    int id = static_cast<int>(s.nodes.size()) - 1;
    ids[key] = id;
    return id;
  };
  for (const auto &f : tri)
    for (int i = 0; i < m; i++)
      for (int j = 0; j <= i; j++) {
        int a = node(f, i, j), b = node(f, i + 1, j), c = node(f, i + 1, j + 1);
        s.faces.push_back({a, b, c});
        if (j < i)
          s.faces.push_back({a, c, node(f, i, j + 1)});
      }
  for (F3 &f : s.faces)
    if (vol6(s.nodes[f[0]], s.nodes[f[1]], s.nodes[f[2]], {0, 0, 0}) < 0)
      std::swap(f[1], f[2]);
  return s;
}

// A comb of four teeth on a spine, cells of size 1/c: teeth one unit wide, two units long,
// one unit apart.
Surface
comb_surface(int c)
{
  return voxel_surface(uniform(0, 7, 7 * c), uniform(0, 3, 3 * c), uniform(0, 1, c),
                       [c](int i, int j, int) { return j < c || (i / c) % 2 == 0; });
}

// ---- The checker ----

struct Quality {
  size_t tets = 0;
  int inverted = 0;     // against the majority orientation
  bool flipped = false; // the majority orientation is the other one
  double volume = 0;
  long bnd_missing = 0, bnd_extra = 0; // input faces not on the mesh boundary, and the reverse
  long overfull = 0;                   // faces in more than two tetrahedra
  long below5 = 0, above170 = 0;       // tetrahedra with a dihedral angle out of those bounds
  std::vector<double> shape, ratio, dihedral_min, dihedral_max;
};

// Inverse Frobenius condition number of the map from the regular tetrahedron to (a, b, c, d),
// with the regular tetrahedron's edge matrix inverted here in full precision.
double
shape_measure(const P3 &a, const P3 &b, const P3 &c, const P3 &d)
{
  const double s3 = std::sqrt(3.0), s6 = std::sqrt(6.0);
  // W = columns (1,0,0), (1/2, √3/2, 0), (1/2, √3/6, √(2/3)); its inverse, upper triangular.
  const double Wi[3][3] = {{1, -1 / s3, -1 / s6}, {0, 2 / s3, -1 / s6}, {0, 0, 3 / s6}};
  P3 e[3] = {sub(b, a), sub(c, a), sub(d, a)};
  double S[3][3];
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      S[i][j] = e[0][i] * Wi[0][j] + e[1][i] * Wi[1][j] + e[2][i] * Wi[2][j];
  double det = S[0][0] * (S[1][1] * S[2][2] - S[1][2] * S[2][1]) -
               S[0][1] * (S[1][0] * S[2][2] - S[1][2] * S[2][0]) +
               S[0][2] * (S[1][0] * S[2][1] - S[1][1] * S[2][0]);
  if (det == 0)
    return 0;
  double f = 0, fi = 0;
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) {
      f += S[i][j] * S[i][j];
      int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
      double inv = (S[r0][c0] * S[r1][c1] - S[r0][c1] * S[r1][c0]) / det;
      fi += inv * inv;
    }
  return (det > 0 ? 3.0 : -3.0) / std::sqrt(f * fi);
}

// Three times the inradius over the circumradius: 1 for the regular tetrahedron. The
// circumcentre of a, b, c, d lies at a + num / (12 V) with num = |u|² (v × w) + |v|² (w × u) +
// |w|² (u × v), and v6 = 6 V, so the circumradius is |num| / (2 v6).
double
radius_ratio(const P3 &a, const P3 &b, const P3 &c, const P3 &d)
{
  P3 u = sub(b, a), v = sub(c, a), w = sub(d, a);
  double v6 = std::fabs(dot(cross(u, v), w));
  if (v6 == 0)
    return 0;
  double area =
      norm(cross(u, v)) + norm(cross(u, w)) + norm(cross(v, w)) + norm(cross(sub(c, b), sub(d, b)));
  area /= 2;
  double r_in = (v6 / 2) / area; // 3V / A
  P3 num{0, 0, 0};
  P3 vw = cross(v, w), wu = cross(w, u), uv = cross(u, v);
  for (int k = 0; k < 3; k++)
    num[k] = dot(u, u) * vw[k] + dot(v, v) * wu[k] + dot(w, w) * uv[k];
  double r_circ = norm(num) / (2 * v6);
  return 3 * r_in / r_circ;
}

// Interior dihedral angles in degrees at the six edges.
void
dihedrals(const P3 p[4], double *lo, double *hi)
{
  const int edges[6][4] = {{0, 1, 2, 3}, {0, 2, 1, 3}, {0, 3, 1, 2},
                           {1, 2, 0, 3}, {1, 3, 0, 2}, {2, 3, 0, 1}};
  *lo = 180;
  *hi = 0;
  for (const auto &e : edges) {
    P3 axis = sub(p[e[1]], p[e[0]]);
    double l2 = dot(axis, axis);
    auto perp = [&](const P3 &q) {
      P3 r = sub(q, p[e[0]]);
      double t = dot(r, axis) / l2;
      return P3{r[0] - t * axis[0], r[1] - t * axis[1], r[2] - t * axis[2]};
    };
    P3 x = perp(p[e[2]]), y = perp(p[e[3]]);
    double c = dot(x, y) / (norm(x) * norm(y));
    double ang = std::acos(std::max(-1.0, std::min(1.0, c))) * 180 / 3.14159265358979323846;
    *lo = std::min(*lo, ang);
    *hi = std::max(*hi, ang);
  }
}

// Faces are told by the positions of their corners, rounded to a grid far finer than any edge:
// the programs number nodes their own way, and some write coordinates with a digit less than
// they were given.
using Key = std::array<long long, 3>;
using Tri = std::array<Key, 3>;

struct Grid {
  double step;
  Key key(const P3 &p) const
  {
    return {std::llround(p[0] / step), std::llround(p[1] / step), std::llround(p[2] / step)};
  }
  Tri tri(const P3 &a, const P3 &b, const P3 &c) const
  {
    Tri t{key(a), key(b), key(c)};
    std::sort(t.begin(), t.end());
    return t;
  }
};

Grid
grid_of(const Surface &s)
{
  double extent = 0;
  for (const P3 &p : s.nodes)
    for (int k = 0; k < 3; k++)
      extent = std::max(extent, std::fabs(p[k]));
  return {1e-9 * (extent > 0 ? extent : 1)};
}

Quality
check(const Mesh &m, const Surface &input)
{
  Quality q;
  q.tets = m.tets.size();
  int positive = 0;
  for (const T4 &t : m.tets)
    positive += vol6(m.nodes[t[0]], m.nodes[t[1]], m.nodes[t[2]], m.nodes[t[3]]) > 0;
  // External tools may list their tetrahedra in the other orientation: the majority decides.
  q.flipped = positive * 2 < static_cast<int>(m.tets.size());
  const Grid grid = grid_of(input);
  std::map<Tri, int> faces;
  for (const T4 &t0 : m.tets) {
    T4 t = t0;
    if (q.flipped)
      std::swap(t[1], t[2]);
    P3 p[4] = {m.nodes[t[0]], m.nodes[t[1]], m.nodes[t[2]], m.nodes[t[3]]};
    double v = vol6(p[0], p[1], p[2], p[3]);
    q.inverted += !(v > 0);
    q.volume += v / 6;
    q.shape.push_back(shape_measure(p[0], p[1], p[2], p[3]));
    q.ratio.push_back(radius_ratio(p[0], p[1], p[2], p[3]));
    double lo, hi;
    dihedrals(p, &lo, &hi);
    q.dihedral_min.push_back(lo);
    q.dihedral_max.push_back(hi);
    q.below5 += lo < 5;
    q.above170 += hi > 170;
    const int fv[4][3] = {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}};
    for (const auto &f : fv)
      faces[grid.tri(p[f[0]], p[f[1]], p[f[2]])]++;
  }
  std::map<Tri, int> boundary;
  for (const F3 &f : input.faces)
    boundary[grid.tri(input.nodes[f[0]], input.nodes[f[1]], input.nodes[f[2]])]++;
  for (const auto &[tri, count] : faces) {
    q.overfull += count > 2;
    if (count == 1 && !boundary.count(tri))
      q.bnd_extra++;
  }
  for (const auto &[tri, count] : boundary) {
    auto it = faces.find(tri);
    if (it == faces.end() || it->second != 1)
      q.bnd_missing++;
  }
  std::sort(q.shape.begin(), q.shape.end());
  std::sort(q.ratio.begin(), q.ratio.end());
  std::sort(q.dihedral_min.begin(), q.dihedral_min.end());
  std::sort(q.dihedral_max.begin(), q.dihedral_max.end());
  return q;
}

double
pct(const std::vector<double> &v, double p)
{
  if (v.empty())
    return NAN;
  size_t i = static_cast<size_t>(p / 100.0 * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

// ---- Our mesher ----

bool
run_ours(const Surface &s, Mesh *out, double *seconds)
{
  std::vector<P3> nodes = s.nodes;
  std::vector<F3> faces = s.faces;
  std::vector<double *> np;
  std::vector<int *> fp;
  for (P3 &p : nodes)
    np.push_back(p.data());
  for (F3 &f : faces)
    fp.push_back(f.data());
  int ngen = 0, nel = 0;
  double *gen = nullptr;
  int *tgen = nullptr, *el = nullptr;
  int saved = print_echo;
  print_echo = 0;
  double t0 = now();
  int ok = Msh3DGeneration(1, 1, 0.4, 1e-6, 0, static_cast<int>(nodes.size()),
                           static_cast<int>(faces.size()), np.data(), nullptr, fp.data(), &ngen,
                           &gen, &tgen, &nel, &el);
  *seconds = now() - t0;
  print_echo = saved;
  if (ok) {
    out->nodes = s.nodes;
    for (int i = 0; i < ngen; i++)
      out->nodes.push_back({gen[3 * i], gen[3 * i + 1], gen[3 * i + 2]});
    for (int e = 0; e < nel; e++)
      out->tets.push_back({el[4 * e], el[4 * e + 1], el[4 * e + 2], el[4 * e + 3]});
  }
  if (el)
    utl_free(el);
  if (ok && gen)
    utl_free(gen);
  if (tgen)
    utl_free(tgen);
  return ok == 1;
}

unsigned long long
digest(const Mesh &m)
{
  return mesh_digest(m.nodes, m.tets);
}

// ---- External tools ----

using bench_tools::find_tool;
using bench_tools::spawn;

// The surface with coincident nodes merged and faces that then coincide given once: the
// external tools take a crack as one inner facet rather than two coincident ones.
Surface
merged(const Surface &s)
{
  Surface m;
  std::map<P3, int> at;
  std::vector<int> id(s.nodes.size());
  for (size_t i = 0; i < s.nodes.size(); i++) {
    auto it = at.find(s.nodes[i]);
    if (it == at.end()) {
      id[i] = static_cast<int>(m.nodes.size());
      at[s.nodes[i]] = id[i];
      m.nodes.push_back(s.nodes[i]);
    } else {
      id[i] = it->second;
    }
  }
  std::map<F3, int> seen;
  for (const F3 &f : s.faces) {
    F3 g{id[f[0]], id[f[1]], id[f[2]]};
    F3 k = g;
    std::sort(k.begin(), k.end());
    if (seen[k]++ == 0)
      m.faces.push_back(g);
  }
  return m;
}

bool
read_tetgen(const std::string &stem, Mesh *out)
{
  std::ifstream nf(stem + ".1.node"), ef(stem + ".1.ele");
  int n = 0, dim = 0, na = 0, nb = 0;
  if (!(nf >> n >> dim >> na >> nb) || dim != 3 || n <= 0)
    return false;
  out->nodes.resize(n);
  for (int i = 0; i < n; i++) {
    int idx;
    double skip;
    if (!(nf >> idx >> out->nodes[i][0] >> out->nodes[i][1] >> out->nodes[i][2]))
      return false;
    for (int k = 0; k < na + nb; k++)
      nf >> skip;
  }
  int ne = 0, per = 0, ea = 0;
  if (!(ef >> ne >> per >> ea) || per != 4)
    return false;
  for (int e = 0; e < ne; e++) {
    int idx;
    T4 t;
    double skip;
    if (!(ef >> idx >> t[0] >> t[1] >> t[2] >> t[3]))
      return false;
    for (int k = 0; k < ea; k++)
      ef >> skip;
    for (int v : t)
      if (v < 0 || v >= n)
        return false;
    out->tets.push_back(t);
  }
  return true;
}

// A point strictly inside a closed shell's hole: for the bench's shells (spheres), the centre of
// the shell's bounding box.
P3
box_centre(const Surface &s, const std::vector<int> &faces)
{
  P3 lo{1e300, 1e300, 1e300}, hi{-1e300, -1e300, -1e300};
  for (int f : faces)
    for (int v : s.faces[f])
      for (int k = 0; k < 3; k++) {
        lo[k] = std::min(lo[k], s.nodes[v][k]);
        hi[k] = std::max(hi[k], s.nodes[v][k]);
      }
  return {(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2};
}

// Connected shells of the surface (faces sharing nodes), largest first, with the signed
// volume each encloses (negative: a hole, its normals pointing away from its inside).
struct Shell {
  std::vector<int> faces;
  double vol6 = 0;
  bool open = false; // an edge with one face: an inner sheet such as a crack, not a wall
};

std::vector<Shell>
shells_of(const Surface &s)
{
  std::vector<int> parent(s.nodes.size());
  for (size_t i = 0; i < parent.size(); i++)
    parent[i] = static_cast<int>(i);
  auto find = [&](int x) {
    while (parent[x] != x)
      x = parent[x] = parent[parent[x]];
    return x;
  };
  for (const F3 &f : s.faces) {
    parent[find(f[1])] = find(f[0]);
    parent[find(f[2])] = find(f[0]);
  }
  std::map<int, Shell> by_root;
  for (int i = 0; i < static_cast<int>(s.faces.size()); i++) {
    const F3 &f = s.faces[i];
    Shell &sh = by_root[find(f[0])];
    sh.faces.push_back(i);
    sh.vol6 += vol6(s.nodes[f[0]], s.nodes[f[1]], s.nodes[f[2]], {0, 0, 0});
  }
  std::vector<Shell> out;
  for (auto &[r, sh] : by_root) {
    std::map<std::pair<int, int>, int> edges;
    for (int fi : sh.faces)
      for (int k = 0; k < 3; k++) {
        int a = s.faces[fi][k], b = s.faces[fi][(k + 1) % 3];
        edges[{std::min(a, b), std::max(a, b)}]++;
      }
    for (const auto &e : edges)
      sh.open = sh.open || e.second == 1;
    out.push_back(sh);
  }
  std::sort(out.begin(), out.end(),
            [](const Shell &a, const Shell &b) { return std::fabs(a.vol6) > std::fabs(b.vol6); });
  return out;
}

// A shell that encloses a volume of the other sign than the outer one is a hole; one that
// encloses nothing (an inner facet such as a crack) is not.
bool
is_hole(const Shell &sh, const std::vector<Shell> &shells)
{
  return !sh.open && sh.vol6 < -1e-9 * std::fabs(shells.front().vol6);
}

bool
is_sheet(const Shell &sh, const std::vector<Shell> &shells)
{
  return sh.open || std::fabs(sh.vol6) <= 1e-9 * std::fabs(shells.front().vol6);
}

// Sum of the figures that follow each of the given markers in a log (every occurrence); -1
// when none is found.
double
sum_after(const std::string &log, const std::vector<std::string> &markers)
{
  std::ifstream f(log);
  std::string line;
  double sum = 0;
  bool any = false;
  while (std::getline(f, line))
    for (const std::string &m : markers) {
      size_t at = line.find(m);
      if (at == std::string::npos)
        continue;
      sum += std::atof(line.c_str() + at + m.size());
      any = true;
    }
  return any ? sum : -1;
}

bool
run_tetgen(const std::string &tool,
           const std::string &dir,
           const std::string &name,
           const Surface &s0,
           bool quality,
           Mesh *out,
           double *seconds)
{
  Surface s = merged(s0);
  std::string stem = dir + "/" + name + (quality ? "_q" : "_p");
  {
    std::ofstream f(stem + ".smesh");
    f.precision(17);
    f << s.nodes.size() << " 3 0 0\n";
    for (size_t i = 0; i < s.nodes.size(); i++)
      f << i << " " << s.nodes[i][0] << " " << s.nodes[i][1] << " " << s.nodes[i][2] << "\n";
    f << s.faces.size() << " 0\n";
    for (const F3 &t : s.faces)
      f << "3 " << t[0] << " " << t[1] << " " << t[2] << "\n";
    std::vector<P3> holes;
    std::vector<Shell> shells = shells_of(s);
    for (const Shell &sh : shells)
      if (is_hole(sh, shells))
        holes.push_back(box_centre(s, sh.faces));
    f << holes.size() << "\n";
    for (size_t i = 0; i < holes.size(); i++)
      f << i << " " << holes[i][0] << " " << holes[i][1] << " " << holes[i][2] << "\n";
    f << "0\n";
  }
  std::string log = stem + ".log";
  std::vector<std::string> args = {tool, quality ? "-pYq1.414" : "-pY", stem + ".smesh"};
  int rc = spawn(tool, args, log);
  // Its phase times, less the output it writes.
  *seconds = sum_after(
      log, {"Delaunay seconds:", "Surface mesh seconds:", "Boundary recovery seconds:",
            "Exterior tets removal seconds:", "Steiner suppression seconds:",
            "Delaunay recovery seconds:", "Refinement seconds:", "Optimization seconds:"});
  return rc == 0 && *seconds >= 0 && read_tetgen(stem, out);
}

bool
read_msh2(const std::string &path, Mesh *out)
{
  std::ifstream f(path);
  std::string line;
  std::map<long, int> index;
  while (std::getline(f, line)) {
    if (line == "$Nodes") {
      long n = 0;
      f >> n;
      for (long i = 0; i < n; i++) {
        long id;
        P3 p;
        if (!(f >> id >> p[0] >> p[1] >> p[2]))
          return false;
        index[id] = static_cast<int>(out->nodes.size());
        out->nodes.push_back(p);
      }
    } else if (line == "$Elements") {
      long n = 0;
      f >> n;
      std::getline(f, line);
      for (long i = 0; i < n; i++) {
        std::getline(f, line);
        std::istringstream in(line);
        long id, type, ntags, skip;
        in >> id >> type >> ntags;
        for (long k = 0; k < ntags; k++)
          in >> skip;
        if (type != 4)
          continue;
        T4 t;
        for (int &v : t) {
          long nid;
          in >> nid;
          auto it = index.find(nid);
          if (it == index.end())
            return false;
          v = it->second;
        }
        out->tets.push_back(t);
      }
    }
  }
  return !out->tets.empty();
}

bool
run_gmsh(const std::string &tool,
         const std::string &dir,
         const std::string &name,
         const Surface &s0,
         bool hxt,
         Mesh *out,
         double *seconds)
{
  Surface s = merged(s0);
  std::vector<Shell> shells = shells_of(s);
  std::string geo = dir + "/" + name + ".geo";
  {
    std::ofstream g(geo);
    for (size_t k = 0; k < shells.size(); k++) {
      std::string stl = dir + "/" + name + "_" + std::to_string(k) + ".stl";
      std::ofstream f(stl);
      f.precision(17);
      f << "solid s\n";
      for (int fi : shells[k].faces) {
        const F3 &t = s.faces[fi];
        P3 n = cross(sub(s.nodes[t[1]], s.nodes[t[0]]), sub(s.nodes[t[2]], s.nodes[t[0]]));
        f << "facet normal " << n[0] << " " << n[1] << " " << n[2] << "\n outer loop\n";
        for (int v : t)
          f << "  vertex " << s.nodes[v][0] << " " << s.nodes[v][1] << " " << s.nodes[v][2] << "\n";
        f << " endloop\nendfacet\n";
      }
      f << "endsolid s\n";
      g << "Merge \"" << stl << "\";\n";
    }
    // Shells that enclose a volume bound it; an inner sheet (a crack) is embedded in it.
    std::vector<size_t> loops, sheets;
    for (size_t k = 0; k < shells.size(); k++)
      (is_sheet(shells[k], shells) ? sheets : loops).push_back(k + 1);
    for (size_t k : loops)
      g << "Surface Loop(" << k << ") = {" << k << "};\n";
    g << "Volume(1) = {";
    for (size_t i = 0; i < loops.size(); i++)
      g << (i ? ", " : "") << loops[i];
    g << "};\n";
    for (size_t k : sheets)
      g << "Surface{" << k << "} In Volume{1};\n";
  }
  std::string msh = dir + "/" + name + ".msh", log = dir + "/" + name + "_gmsh.log";
  std::vector<std::string> args = {
      tool, geo, "-3", "-nt", "1", "-algo", hxt ? "hxt" : "del3d", "-format", "msh22", "-o", msh};
  int rc = spawn(tool, args, log);
  // Its wall times of the 3D meshing and of the optimisation that follows.
  *seconds = sum_after(log, {"Done meshing 3D (Wall ", "Done optimizing mesh (Wall "});
  return rc == 0 && *seconds >= 0 && read_msh2(msh, out);
}

// ---- Runs, medians and the tables ----

struct Figures {
  bool ok = false;
  std::vector<double> seconds; // one per repetition
  Quality q;                   // of the last repetition (every repetition gives the same mesh)
  Msh3DPhaseTimes phases;      // ours: of the median run
  unsigned long long digest = 0;
  double rate() const;
  double spread() const;
};

double
median(std::vector<double> v)
{
  std::sort(v.begin(), v.end());
  return v.empty() ? NAN : v[v.size() / 2];
}

double
Figures::rate() const
{
  return ok ? static_cast<double>(q.tets) / median(seconds) : NAN;
}

double
Figures::spread() const
{
  if (seconds.empty())
    return NAN;
  auto [lo, hi] = std::minmax_element(seconds.begin(), seconds.end());
  return (*hi - *lo) / median(seconds);
}

using Runner = std::function<bool(Mesh *, double *)>;

// Short runs are repeated beyond reps until they have taken kShortTotal seconds together (at
// most kShortMaxRuns runs): a run of a tenth of a second is timed at one moment of the machine,
// and the median of a few of them still follows that moment.
constexpr double kShortTotal = 2.0;
constexpr int kShortMaxRuns = 25;

// One program's runs on one surface.
struct Program {
  Program(const char *label, Runner r, int n) : name(label), run(std::move(r)), reps(n) {}
  const char *name; // in the tables
  Runner run;
  int reps;
  Figures f;
  std::vector<Msh3DPhaseTimes> phases;
  Mesh last;
  double total = 0;
  bool failed = false;
  bool wants(int r) const
  {
    return !failed && (r < reps || (total < kShortTotal && r < kShortMaxRuns));
  }
};

// Times the programs on the same input in turns, one run of each program a round, so that a
// machine that speeds up or slows down during the measurement does so for all of them alike
// instead of favouring the program timed at its faster moment.
void
measure(std::vector<Program> &programs, const Surface &input)
{
  for (int r = 0;; r++) {
    bool any = false;
    for (Program &p : programs) {
      if (!p.wants(r))
        continue;
      any = true;
      Mesh m;
      double sec = 0;
      if (!p.run(&m, &sec)) {
        p.failed = true;
        continue;
      }
      p.f.seconds.push_back(sec);
      p.total += sec;
      p.phases.push_back(Msh3DLastPhaseTimes());
      p.last = std::move(m);
    }
    if (!any)
      break;
  }
  for (Program &p : programs) {
    Figures &f = p.f;
    f.ok = !p.failed;
    if (!f.ok)
      continue;
    f.q = check(p.last, input);
    f.digest = digest(p.last);
    p.last = Mesh();
    // The phases of the run whose time is the median.
    std::vector<size_t> order(f.seconds.size());
    for (size_t i = 0; i < order.size(); i++)
      order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return f.seconds[a] < f.seconds[b]; });
    f.phases = p.phases[order[order.size() / 2]];
  }
}

void
print_header()
{
  std::printf("%-7s %-13s %8s %8s %9s %6s | %4s %8s %5s %4s | %6s %6s %6s | %6s %6s %5s %5s | "
              "%6s %6s\n",
              "size", "program", "tets", "seconds", "tets/s", "spread", "inv", "vol.err", "bnd",
              "ovf", "rrmin", "rr1%", "rr50%", "dhmin", "dhmax", "<5", ">170", "shpmin", "shp1%");
}

void
print_row(const char *size, const char *tool, const Figures &f, double expected)
{
  if (!f.ok) {
    std::printf("%-7s %-13s failed\n", size, tool);
    return;
  }
  const Quality &q = f.q;
  double err = std::fabs(q.volume - expected) / expected;
  const char *bnd = q.bnd_missing == 0 && q.bnd_extra == 0 ? "ok" : "DIFF";
  std::printf("%-7s %-13s %8zu %8.3f %9.0f %5.0f%% | %4d %8.1e %5s %4ld | %6.3f %6.3f %6.3f | "
              "%6.2f %6.2f %5ld %5ld | %6.3f %6.3f\n",
              size, tool, q.tets, median(f.seconds), f.rate(), 100 * f.spread(), q.inverted, err,
              bnd, q.overfull, pct(q.ratio, 0), pct(q.ratio, 1), pct(q.ratio, 50),
              pct(q.dihedral_min, 0), pct(q.dihedral_max, 100), q.below5, q.above170,
              pct(q.shape, 0), pct(q.shape, 1));
  if (bnd[0] == 'D')
    std::printf("%-7s %-13s boundary: %ld input faces missing, %ld faces not in the input\n", "",
                tool, q.bnd_missing, q.bnd_extra);
}

void
print_phases(const Msh3DPhaseTimes &p, unsigned long long mesh_digest)
{
  std::printf("        ours phases (s): set-up %.3f, octree %.3f, main loop %.3f (tree rebuilds "
              "%.3f, back-tracking %.3f), smoothing and reshaping %.3f, swaps %.3f, sliver "
              "removal %.3f, extraction %.3f; mesh digest %016llx\n",
              p.setup, p.octree, p.main_loop, p.rebuilds, p.backtrack, p.smooth_reshape, p.swaps,
              p.slivers, p.extraction, mesh_digest);
}

double
load_average()
{
  std::ifstream f("/proc/loadavg");
  double l = NAN;
  f >> l;
  return l;
}

// The meshes of the end-to-end test surfaces and their digests.
int
digests(int scale)
{
  struct Case {
    const char *name;
    Surface s;
  };
  std::vector<Case> cases = {
      {"cube", box_surface(1, 1, 1, 10 * scale, 10 * scale, 10 * scale)},
      {"icosphere", icosphere(3 + (scale > 1))},
      {"torus", torus_surface(1.0, 0.4, 48 * scale, 16 * scale)},
      {"lshape", l_shape_surface(6 * scale)},
      {"plate", box_surface(1, 1, 0.01, 40 * scale, 40 * scale, 1)},
      {"hollow_sphere", hollow_sphere_surface(3 + (scale > 1))},
      {"graded_patch", graded_patch_box(6 * scale, 0.3, 0.0004 / scale)},
      {"crack", cracked_box_surface(8 * scale, 0.2)},
  };
  for (const Case &c : cases) {
    Mesh m;
    double sec = 0;
    if (run_ours(c.s, &m, &sec))
      std::printf("%-14s %8zu tets %8zu nodes %8.3f s  digest %016llx\n", c.name, m.tets.size(),
                  m.nodes.size(), sec, digest(m));
    else
      std::printf("%-14s failed\n", c.name);
    std::fflush(stdout);
  }
  return 0;
}

} // namespace

int
main(int argc, char **argv)
{
  bool quick = false, ours_only = false, digest_mode = false;
  int reps = 3, scale = 1, gmsh_reps = -1;
  size_t gmsh_max = 0; // our tetrahedra above which gmsh is not run (0: always run)
  std::string only;
  std::vector<int> custom; // sizes given on the command line, for every shape
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    if (a == "quick")
      quick = true;
    else if (a == "ours")
      ours_only = true;
    else if (a == "digests")
      digest_mode = true;
    else if (a.rfind("reps=", 0) == 0)
      reps = std::max(1, std::atoi(a.c_str() + 5));
    else if (a.rfind("gmshreps=", 0) == 0)
      gmsh_reps = std::max(1, std::atoi(a.c_str() + 9));
    else if (a.rfind("gmshmax=", 0) == 0)
      gmsh_max = static_cast<size_t>(std::atoll(a.c_str() + 8));
    else if (a.rfind("scale=", 0) == 0)
      scale = std::max(1, std::atoi(a.c_str() + 6));
    else if (a.rfind("shape=", 0) == 0)
      only = a.substr(6);
    else if (a.rfind("sizes=", 0) == 0) {
      std::stringstream in(a.substr(6));
      for (std::string v; std::getline(in, v, ',');)
        custom.push_back(std::atoi(v.c_str()));
    } else {
      std::fprintf(stderr, "usage: bench_mesher [quick] [ours] [reps=N] [shape=NAME] "
                           "[sizes=A,B,..] [gmshreps=N] [gmshmax=TETS] [digests] [scale=N]\n");
      return 2;
    }
  }
  if (digest_mode)
    return digests(scale);

  // Sizes from about 5,000 of our tetrahedra to over a million (the sphere 1.8 million, the cube
  // 1.1, the L prism 2.1, the comb 2.8). The sizing octree's cells halve in steps, so the count
  // does not grow smoothly with the resolution of the surface: the L prism at 54 to 64 and the
  // comb at 32 to 40 stay near 0.7 million, and the next steps up jump past 2 million. The cube
  // comes to 1.1 million both at 84 and at 130, where its surface has 2.4 times the triangles
  // and the mesh grades down to a much finer boundary (5 tetrahedra a boundary triangle,
  // against 13 at 36 and 84); our mesher makes those boundary layers more slowly than the bulk
  // of a volume. 84 keeps the proportions of the smaller sizes.
  struct Shape {
    const char *name;
    std::function<Surface(int)> make;
    std::vector<int> sizes;
  };
  std::vector<Shape> shapes = {
      {"sphere", geodesic_sphere, {8, 30, 90}},
      {"cube", [](int n) { return box_surface(1, 1, 1, n, n, n); }, {10, 36, 84}},
      {"lprism", l_shape_surface, {6, 18, 72}},
      {"comb", comb_surface, {3, 12, 48}},
  };
  std::string tetgen = ours_only ? "" : find_tool("tetgen");
  std::string gmsh = ours_only ? "" : find_tool("gmsh");
  char tmpl[] = "/tmp/bench_mesher_XXXXXX";
  const char *dir = mkdtemp(tmpl);
  if (!dir) {
    std::perror("mkdtemp");
    return 1;
  }
  std::printf("external tools: tetgen %s, gmsh %s; work files in %s (removed at the end)\n",
              tetgen.empty() ? (ours_only ? "not run" : "not installed (skipped)") : tetgen.c_str(),
              gmsh.empty() ? (ours_only ? "not run" : "not installed (skipped)") : gmsh.c_str(),
              dir);
  std::printf("timed: the volume step alone, median of %d (runs shorter than %.0f s together are "
              "repeated until they take that long, at most %d runs), the programs in turns, one "
              "run of each a round; spread = (max - min) / median\n",
              reps, kShortTotal, kShortMaxRuns);
  std::printf("radius ratio rr = 3 r_in / r_circ, 1 for the regular tetrahedron (earlier versions "
              "of this benchmark printed half of it); dh: dihedral angles in degrees; <5, >170: "
              "tetrahedra with a dihedral out of those bounds; bnd: boundary faces equal to the "
              "input; ovf: faces in more than two tetrahedra\n");

  struct Summary {
    std::string shape;
    std::vector<double> ours, tetgen_q;
    std::vector<size_t> tets;
  };
  std::vector<Summary> summary;
  for (const Shape &sh : shapes) {
    if (!only.empty() && only != sh.name)
      continue;
    Summary sum{sh.name, {}, {}, {}};
    std::vector<int> sizes = custom.empty() ? sh.sizes : custom;
    if (quick && custom.empty())
      sizes.pop_back();
    std::printf("\n# %s\n", sh.name);
    print_header();
    for (int size : sizes) {
      Surface s = sh.make(size);
      const double expected = enclosed_vol6(s) / 6;
      std::string label = std::to_string(size), stem = std::string(sh.name) + "_" + label;
      std::printf("# %s %s: %zu boundary triangles, load average %.1f\n", sh.name, label.c_str(),
                  s.faces.size(), load_average());
      // Ours and tetgen -pY and -pYq1.414 in turns; then gmsh's Delaunay and HXT in turns,
      // where the size of our mesh allows.
      std::vector<Program> programs;
      programs.emplace_back(
          "ours", [&](Mesh *m, double *t) { return run_ours(s, m, t); }, reps);
      if (!tetgen.empty())
        for (bool q : {false, true})
          programs.emplace_back(
              q ? "tetgen-pYq1.4" : "tetgen-pY",
              [&, q](Mesh *m, double *sec) { return run_tetgen(tetgen, dir, stem, s, q, m, sec); },
              reps);
      measure(programs, s);
      const Figures &ours = programs[0].f;
      print_row(label.c_str(), programs[0].name, ours, expected);
      if (ours.ok)
        print_phases(ours.phases, ours.digest);
      sum.ours.push_back(ours.rate());
      sum.tets.push_back(ours.ok ? ours.q.tets : 0);
      for (size_t i = 1; i < programs.size(); i++)
        print_row(label.c_str(), programs[i].name, programs[i].f, expected);
      // tetgen -pYq1.414 is the last of them, when tetgen runs.
      sum.tetgen_q.push_back(programs.size() > 1 ? programs.back().f.rate() : NAN);
      std::fflush(stdout);
      if (!gmsh.empty() && gmsh_max > 0 && ours.ok && ours.q.tets > gmsh_max) {
        std::printf("%-7s %-13s not run (our mesh has more than %zu tetrahedra)\n", label.c_str(),
                    "gmsh", gmsh_max);
      } else if (!gmsh.empty()) {
        std::vector<Program> gmsh_runs;
        for (bool hxt : {false, true})
          gmsh_runs.emplace_back(
              hxt ? "gmsh-hxt" : "gmsh-delaunay",
              [&, hxt](Mesh *m, double *sec) { return run_gmsh(gmsh, dir, stem, s, hxt, m, sec); },
              gmsh_reps > 0 ? gmsh_reps : reps);
        measure(gmsh_runs, s);
        for (const Program &g : gmsh_runs)
          print_row(label.c_str(), g.name, g.f, expected);
      }
      std::fflush(stdout);
    }
    summary.push_back(sum);
  }

  std::printf("\n# our rate by size (tets/s), its variation (max - min) / max, and the ratio to "
              "tetgen -pYq1.414\n");
  for (const Summary &s : summary) {
    std::printf("%-7s", s.shape.c_str());
    double lo = 1e300, hi = 0;
    for (size_t i = 0; i < s.ours.size(); i++) {
      std::printf("  %zu tets: %.0f", s.tets[i], s.ours[i]);
      if (!std::isnan(s.tetgen_q[i]))
        std::printf(" (x%.2f)", s.ours[i] / s.tetgen_q[i]);
      lo = std::min(lo, s.ours[i]);
      hi = std::max(hi, s.ours[i]);
    }
    std::printf("  variation %.0f%%\n", 100 * (hi - lo) / hi);
  }
  // The external programs' surfaces and meshes run to gigabytes at the largest sizes.
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return 0;
}
