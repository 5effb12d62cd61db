// Meshes a set of closed surfaces with our tetrahedral mesher and, when they are installed, with
// the tetgen and gmsh programs (each started as a child process with an argument vector, one at
// a time, its surface file written beforehand), then measures every result with one checker of
// its own: tetrahedra per second (wall clock of the mesher call, or of the child process with its
// file input and output), and the minimum and percentiles of the shape measure (inverse
// condition number relative to the regular tetrahedron), the radius ratio (3 r_in / r_circ) and
// the dihedral angles. Usage: bench_mesher [scale] [ours] (scale 1 default, 2 doubles the surface
// resolution; "ours" skips the external tools). After each of our meshes a digest of its node
// coordinates (bit patterns) and tetrahedra is printed, so that two builds can be compared for
// identical output.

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
#include <fstream>
#include <map>
#include <sstream>
#include <string>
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

// ---- The checker ----

struct Quality {
  size_t tets = 0;
  int inverted = 0; // against the majority orientation
  double volume = 0;
  std::vector<double> shape, ratio, dihedral_min, dihedral_max;
};

double
norm(const P3 &a)
{
  return std::sqrt(dot(a, a));
}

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

double
radius_ratio(const P3 &a, const P3 &b, const P3 &c, const P3 &d)
{
  P3 u = sub(b, a), v = sub(c, a), w = sub(d, a);
  double v6 = std::fabs(dot(cross(u, v), w));
  if (v6 == 0)
    return 0;
  double area = norm(cross(u, v)) + norm(cross(u, w)) + norm(cross(v, w)) +
                norm(cross(sub(c, b), sub(d, b)));
  area /= 2;
  double r_in = (v6 / 2) / area; // 3V / A
  P3 num{0, 0, 0};
  P3 vw = cross(v, w), wu = cross(w, u), uv = cross(u, v);
  for (int k = 0; k < 3; k++)
    num[k] = dot(u, u) * vw[k] + dot(v, v) * wu[k] + dot(w, w) * uv[k];
  double r_circ = norm(num) / v6;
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

Quality
check(const Mesh &m)
{
  Quality q;
  q.tets = m.tets.size();
  int positive = 0;
  for (const T4 &t : m.tets)
    positive += vol6(m.nodes[t[0]], m.nodes[t[1]], m.nodes[t[2]], m.nodes[t[3]]) > 0;
  // External tools may list their tetrahedra in the other orientation: the majority decides.
  bool flip = positive * 2 < static_cast<int>(m.tets.size());
  for (const T4 &t0 : m.tets) {
    T4 t = t0;
    if (flip)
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

// FNV-1a over the bit patterns of the node coordinates and the tetrahedron node lists.
unsigned long long
digest(const Mesh &m)
{
  unsigned long long h = 1469598103934665603ull;
  auto add = [&h](const void *p, size_t n) {
    const unsigned char *b = static_cast<const unsigned char *>(p);
    for (size_t i = 0; i < n; i++) {
      h ^= b[i];
      h *= 1099511628211ull;
    }
  };
  for (const P3 &p : m.nodes)
    add(p.data(), sizeof(double) * 3);
  for (const T4 &t : m.tets)
    add(t.data(), sizeof(int) * 4);
  return h;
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
  std::sort(out.begin(), out.end(), [](const Shell &a, const Shell &b) {
    return std::fabs(a.vol6) > std::fabs(b.vol6);
  });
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

bool
run_tetgen(const std::string &tool, const std::string &dir, const std::string &name,
           const Surface &s0, bool quality, Mesh *out, double *seconds)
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
  std::vector<std::string> args = {tool, quality ? "-pYqQ" : "-pYQ", stem + ".smesh"};
  double t0 = now();
  int rc = spawn(tool, args, stem + ".log");
  *seconds = now() - t0;
  return rc == 0 && read_tetgen(stem, out);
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
run_gmsh(const std::string &tool, const std::string &dir, const std::string &name,
         const Surface &s0, Mesh *out, double *seconds)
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
  std::string msh = dir + "/" + name + ".msh";
  std::vector<std::string> args = {tool, geo, "-3", "-nt", "1", "-format", "msh22", "-o", msh};
  double t0 = now();
  int rc = spawn(tool, args, dir + "/" + name + "_gmsh.log");
  *seconds = now() - t0;
  return rc == 0 && read_msh2(msh, out);
}

void
print_row(const char *surface, const char *tool, const Quality &q, double seconds, double expected)
{
  double err = std::fabs(q.volume - expected) / expected;
  std::printf("%-14s %-12s %8zu %8.3f %10.0f %4d %8.1e | %6.3f %6.3f %6.3f %6.3f | %6.3f %6.3f "
              "%6.3f | %6.2f %6.2f %6.2f\n",
              surface, tool, q.tets, seconds, q.tets / seconds, q.inverted, err, pct(q.shape, 0),
              pct(q.shape, 1), pct(q.shape, 5), pct(q.shape, 50), pct(q.ratio, 0), pct(q.ratio, 1),
              pct(q.ratio, 50), pct(q.dihedral_min, 0), pct(q.dihedral_min, 1),
              pct(q.dihedral_max, 100));
}

} // namespace

int
main(int argc, char **argv)
{
  int scale = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
  const bool ours_only = argc > 2 && std::strcmp(argv[2], "ours") == 0;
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
  std::string tetgen = ours_only ? "" : find_tool("tetgen");
  std::string gmsh = ours_only ? "" : find_tool("gmsh");
  char tmpl[] = "/tmp/bench_mesher_XXXXXX";
  const char *dir = mkdtemp(tmpl);
  if (!dir) {
    std::perror("mkdtemp");
    return 1;
  }
  std::printf("external tools: tetgen %s, gmsh %s; work files in %s\n",
              tetgen.empty() ? (ours_only ? "not run" : "not installed (skipped)") : tetgen.c_str(),
              gmsh.empty() ? (ours_only ? "not run" : "not installed (skipped)") : gmsh.c_str(), dir);
  std::printf("%-14s %-12s %8s %8s %10s %4s %8s | %6s %6s %6s %6s | %6s %6s %6s | %6s %6s %6s\n",
              "surface", "tool", "tets", "seconds", "tets/s", "inv", "vol.err", "shpmin", "shp1%",
              "shp5%", "shp50%", "rrmin", "rr1%", "rr50%", "dhmin", "dh1%", "dhmax");
  for (const Case &c : cases) {
    const double expected = enclosed_vol6(c.s) / 6;
    std::printf("# %s: %zu boundary triangles\n", c.name, c.s.faces.size());
    Mesh m;
    double sec = 0;
    if (run_ours(c.s, &m, &sec)) {
      print_row(c.name, "ours", check(m), sec, expected);
      std::printf("# %s: our mesh digest %016llx (%zu nodes)\n", c.name, digest(m),
                  m.nodes.size());
    } else
      std::printf("%-14s %-12s failed (%.3f s)\n", c.name, "ours", sec);
    if (!tetgen.empty())
      for (bool q : {false, true}) {
        Mesh t;
        const char *label = q ? "tetgen-pYq" : "tetgen-pY";
        if (run_tetgen(tetgen, dir, c.name, c.s, q, &t, &sec))
          print_row(c.name, label, check(t), sec, expected);
        else
          std::printf("%-14s %-12s failed (%.3f s)\n", c.name, label, sec);
      }
    if (!gmsh.empty()) {
      Mesh g;
      if (run_gmsh(gmsh, dir, c.name, c.s, &g, &sec))
        print_row(c.name, "gmsh", check(g), sec, expected);
      else
        std::printf("%-14s %-12s failed (%.3f s)\n", c.name, "gmsh", sec);
    }
    std::fflush(stdout);
  }
  return 0;
}
