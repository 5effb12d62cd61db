// Planar unstructured meshing of the unit square minus a disk of radius 0.2 at boundary
// spacings h = 0.013, 0.005 and 0.00155 (some 7,000, 113,000 and 1,830,000 triangles, or
// 13,000, 56,000 and 910,000 quadrilaterals: the quadtree's cells halve in steps, so the
// counts come in factors of about four), with triangles and with quadrilaterals: elements per
// second and two quality measures (minimum corner angle, and the polygon shape measure
// 1 + max |angle - 90°| / 90° of the triangulator), side by side with gmsh's Delaunay and
// Frontal-Delaunay meshers (with recombination for quadrilaterals) on the same boundary
// points. Every run is repeated three times; the table gives the fastest time and the spread.
// A second table gives the growth of each mesher's time from one size to the next: the
// exponent log(t2/t1) / log(n2/n1), that of n log n over the same sizes, and the time per
// n log n against the smaller size's.
//
//   bench_planar_mesher [ours] [h ...]   ("ours": skip the external program; h: other spacings)

#include "Msh/mesh_surface.h"
#include "bench_tools.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct P {
  double u, v;
};

struct Mesh {
  std::vector<P> nodes;
  std::vector<std::vector<int>> elems;
};

double
now()
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Outer square counter-clockwise, then the disk clockwise; an even count on each loop.
void
boundary(double h, std::vector<P> *pts, std::vector<std::pair<int, int>> *edges)
{
  const int per_side = static_cast<int>(std::lround(1.0 / h));
  const P corner[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int s = 0; s < 4; ++s)
    for (int k = 0; k < per_side; ++k) {
      const P a = corner[s], b = corner[(s + 1) % 4];
      const double t = static_cast<double>(k) / per_side;
      pts->push_back({a.u + t * (b.u - a.u), a.v + t * (b.v - a.v)});
    }
  const int outer = static_cast<int>(pts->size());
  int ring = static_cast<int>(std::lround(2 * M_PI * 0.2 / h));
  ring += ring % 2;
  for (int k = 0; k < ring; ++k) {
    const double a = -2 * M_PI * k / ring;
    pts->push_back({0.5 + 0.2 * std::cos(a), 0.5 + 0.2 * std::sin(a)});
  }
  for (int k = 0; k < outer; ++k)
    edges->emplace_back(k, (k + 1) % outer);
  for (int k = 0; k < ring; ++k)
    edges->emplace_back(outer + k, outer + (k + 1) % ring);
}

bool
run_ours(double h, bool quads, Mesh *out, double *seconds)
{
  std::vector<P> pts;
  std::vector<std::pair<int, int>> edges;
  boundary(h, &pts, &edges);
  // The program's defaults: triangles 1.25 / 0.75 with cutoffs 1.5 / 2.0; quadrilaterals
  // 1.0 / 0.7 with 1.5 / 1.8.
  const mshQtreeParams q = {quads ? 1.0f : 1.25f, quads ? 0.7f : 0.75f, 0};
  const mshMergeParams m = {1.5f, quads ? 1.8f : 2.0f};
  const mshDisplayParams d = {mshFalse, mshFalse, mshFalse};
  const double t0 = now();
  msh_Init(quads ? ALL_QUADS : ALL_TRIS, &q, &m, &d, mshFalse, nullptr);
  for (const P &p : pts) {
    const mshPt mp = {static_cast<float>(p.u), static_cast<float>(p.v), nullptr, 1};
    msh_AddBdryPt(&mp);
  }
  for (auto [a, b] : edges)
    msh_AddEdge(a, b, mshTrue);
  mshMesh mesh = {};
  const bool ok = msh_CreateMesh(&mesh);
  *seconds = now() - t0;
  if (ok) {
    out->nodes.clear();
    out->elems.clear();
    for (int i = 0; i < mesh.num_nodes; ++i)
      out->nodes.push_back({mesh.nodal_coord[i].u, mesh.nodal_coord[i].v});
    for (int e = 0; e < mesh.num_elems; ++e)
      out->elems.emplace_back(mesh.elemconn[e].nodenum,
                              mesh.elemconn[e].nodenum + mesh.elemconn[e].num_nodes);
  }
  msh_Free(&mesh);
  return ok;
}

using bench_tools::find_tool;
using bench_tools::spawn;

bool
read_msh2(const std::string &file, Mesh *out)
{
  std::ifstream f(file);
  std::string line;
  out->nodes.clear();
  out->elems.clear();
  std::vector<int> index;
  while (std::getline(f, line)) {
    if (line == "$Nodes") {
      int n;
      f >> n;
      for (int i = 0; i < n; ++i) {
        int id;
        double x, y, z;
        f >> id >> x >> y >> z;
        if (id >= static_cast<int>(index.size()))
          index.resize(id + 1, -1);
        index[id] = static_cast<int>(out->nodes.size());
        out->nodes.push_back({x, y});
      }
    } else if (line == "$Elements") {
      int n;
      f >> n;
      for (int i = 0; i < n; ++i) {
        int id, type, ntags;
        f >> id >> type >> ntags;
        for (int t = 0; t < ntags; ++t) {
          int tag;
          f >> tag;
        }
        const int nn = type == 1 ? 2 : type == 2 ? 3 : type == 3 ? 4 : type == 15 ? 1 : -1;
        if (nn < 0)
          return false;
        std::vector<int> e(nn);
        for (int &k : e) {
          f >> k;
          k = index[k];
        }
        if (nn >= 3)
          out->elems.push_back(e);
      }
    }
  }
  return !out->elems.empty();
}

bool
run_gmsh(const std::string &tool,
         const std::string &dir,
         double h,
         bool quads,
         int algorithm,
         Mesh *out,
         double *seconds,
         double *mesh_seconds)
{
  std::vector<P> pts;
  std::vector<std::pair<int, int>> edges;
  boundary(h, &pts, &edges);
  const std::string geo = dir + "/planar.geo", msh = dir + "/planar.msh", log = dir + "/gmsh.log";
  {
    std::ofstream g(geo);
    g.precision(17);
    for (size_t i = 0; i < pts.size(); ++i)
      g << "Point(" << i + 1 << ") = {" << pts[i].u << ", " << pts[i].v << ", 0, " << h << "};\n";
    for (size_t i = 0; i < edges.size(); ++i)
      g << "Line(" << i + 1 << ") = {" << edges[i].first + 1 << ", " << edges[i].second + 1
        << "};\n";
    const int outer = static_cast<int>(std::lround(1.0 / h)) * 4;
    g << "Curve Loop(1) = {";
    for (int i = 0; i < outer; ++i)
      g << (i ? ", " : "") << i + 1;
    g << "};\nCurve Loop(2) = {";
    for (size_t i = outer; i < edges.size(); ++i)
      g << (i > static_cast<size_t>(outer) ? ", " : "") << i + 1;
    g << "};\nPlane Surface(1) = {1, 2};\n";
    g << "Mesh.Algorithm = " << algorithm << ";\n";
    if (quads)
      g << "Recombine Surface{1};\nMesh.RecombineAll = 1;\n";
  }
  const std::vector<std::string> args = {tool,      geo,     "-2", "-nt", "1",
                                         "-format", "msh22", "-o", msh};
  const double t0 = now();
  const int rc = spawn(tool, args, log);
  *seconds = now() - t0;
  *mesh_seconds = *seconds;
  std::ifstream l(log);
  std::string line;
  while (std::getline(l, line)) {
    const auto at = line.find("Done meshing 2D (Wall ");
    if (at != std::string::npos)
      *mesh_seconds = std::atof(line.c_str() + at + 22);
  }
  return rc == 0 && read_msh2(msh, out);
}

// A digest of the mesh (node coordinates bit for bit, element loops in order), to tell a
// change of the mesh from a change of the time.
unsigned long long
digest(const Mesh &m)
{
  unsigned long long h = 1469598103934665603ULL;
  auto mix = [&h](unsigned long long x) {
    for (int i = 0; i < 8; ++i, x >>= 8)
      h = (h ^ (x & 0xff)) * 1099511628211ULL;
  };
  for (const P &p : m.nodes) {
    const float u = static_cast<float>(p.u), v = static_cast<float>(p.v);
    unsigned int bu, bv;
    std::memcpy(&bu, &u, 4);
    std::memcpy(&bv, &v, 4);
    mix(bu);
    mix(bv);
  }
  for (const auto &e : m.elems) {
    mix(e.size());
    for (int k : e)
      mix(static_cast<unsigned long long>(k));
  }
  return h;
}

struct Quality {
  std::vector<double> min_angle; // degrees, per element
  std::vector<double> shape;     // 1 + max |angle - 90| / 90
  size_t elems = 0, tris = 0, quads = 0;
  double area = 0;
};

Quality
quality(const Mesh &m)
{
  Quality q;
  for (const auto &e : m.elems) {
    const int n = static_cast<int>(e.size());
    double lo = 180, worst = 0, a2 = 0;
    for (int i = 0; i < n; ++i) {
      const P p = m.nodes[e[i]], nx = m.nodes[e[(i + 1) % n]], pv = m.nodes[e[(i + n - 1) % n]];
      const double ux = nx.u - p.u, uy = nx.v - p.v, vx = pv.u - p.u, vy = pv.v - p.v;
      double ang = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy) * 180 / M_PI;
      if (ang < 0)
        ang += 360;
      lo = std::min(lo, ang);
      worst = std::max(worst, std::fabs(ang - 90));
      a2 += p.u * nx.v - nx.u * p.v;
    }
    q.min_angle.push_back(lo);
    q.shape.push_back(1 + worst / 90);
    q.area += 0.5 * a2;
    ++q.elems;
    (n == 3 ? q.tris : q.quads)++;
  }
  std::sort(q.min_angle.begin(), q.min_angle.end());
  std::sort(q.shape.begin(), q.shape.end());
  return q;
}

double
pct(const std::vector<double> &v, double p)
{
  if (v.empty())
    return 0;
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(p / 100.0 * (v.size() - 1) + 0.5));
  return v[i];
}

// One mesher's fastest time at one size, for the growth table.
struct Timing {
  std::string kind, tool;
  double h;
  size_t elems;
  double seconds;
};
std::vector<Timing> timings;

void
row(double h, const char *kind, const char *tool, const Quality &q, const double t[3])
{
  timings.push_back({kind, tool, h, q.elems, std::min({t[0], t[1], t[2]})});
  const double best = std::min({t[0], t[1], t[2]}), worst = std::max({t[0], t[1], t[2]});
  std::printf("%8.5f %-5s %-18s %7zu %6zu %6zu %9.4f %9.4f %11.0f | %6.2f %6.2f %6.2f | %5.3f "
              "%5.3f %5.3f | %.6f\n",
              h, kind, tool, q.elems, q.tris, q.quads, best, worst - best, q.elems / best,
              pct(q.min_angle, 0), pct(q.min_angle, 1), pct(q.min_angle, 50), pct(q.shape, 50),
              pct(q.shape, 99), pct(q.shape, 100), q.area);
}

// Each mesher's successive sizes (in the order run): the exponent of its time, that of
// n log n, and the time per n log n relative to the smaller size (1: exactly n log n).
void
growth()
{
  std::printf("\ngrowth of the fastest time between successive sizes\n");
  std::printf("%-5s %-18s %9s %9s %9s %9s | %8s %8s %10s\n", "kind", "mesher", "n1", "n2", "t1 s",
              "t2 s", "exponent", "n log n", "t/(nlogn)");
  for (size_t i = 0; i < timings.size(); ++i)
    for (size_t j = i + 1; j < timings.size(); ++j) {
      const Timing &a = timings[i], &b = timings[j];
      if (a.kind != b.kind || a.tool != b.tool)
        continue;
      if (b.elems > a.elems && a.elems > 1 && a.seconds > 0 && b.seconds > 0) {
        const double n1 = static_cast<double>(a.elems), n2 = static_cast<double>(b.elems);
        const double e = std::log(b.seconds / a.seconds) / std::log(n2 / n1);
        const double enlogn = std::log(n2 * std::log(n2) / (n1 * std::log(n1))) / std::log(n2 / n1);
        const double per = (b.seconds / (n2 * std::log(n2))) / (a.seconds / (n1 * std::log(n1)));
        std::printf("%-5s %-18s %9zu %9zu %9.4f %9.4f | %8.3f %8.3f %10.3f\n", a.kind.c_str(),
                    a.tool.c_str(), a.elems, b.elems, a.seconds, b.seconds, e, enlogn, per);
      }
      break; // the next size of the same mesher only
    }
}

} // namespace

int
main(int argc, char **argv)
{
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const bool ours_only = argc > 1 && std::strcmp(argv[1], "ours") == 0;
  std::vector<double> spacings;
  for (int i = ours_only ? 2 : 1; i < argc; ++i)
    spacings.push_back(std::atof(argv[i]));
  if (spacings.empty())
    spacings = {0.013, 0.005, 0.00155};
  const std::string gmsh = ours_only ? "" : find_tool("gmsh");
  char tmpl[] = "/tmp/bench_planar_XXXXXX";
  const char *dir = mkdtemp(tmpl);
  std::printf("square minus a disk of radius 0.2, exact area %.6f; gmsh: %s\n", 1 - M_PI * 0.04,
              gmsh.empty() ? "not run" : gmsh.c_str());
  std::printf("%8s %-5s %-18s %7s %6s %6s %9s %9s %11s | %-20s | %-17s | %s\n", "h", "kind",
              "mesher", "elems", "tris", "quads", "best s", "spread", "elems/s",
              "min angle 0/1/50%", "shape 50/99/100%", "area");
  for (double h : spacings)
    for (bool quads : {false, true}) {
      const char *kind = quads ? "quad" : "tri";
      Mesh m;
      double t[3];
      bool ok = true;
      for (int r = 0; r < 3 && ok; ++r)
        ok = run_ours(h, quads, &m, &t[r]);
      if (ok) {
        row(h, kind, "ours", quality(m), t);
        std::printf("%8s %-5s %-18s (mesh digest %016llx)\n", "", "", "", digest(m));
      } else {
        std::printf("%8.5f %-5s %-18s failed\n", h, kind, "ours");
      }
      if (gmsh.empty() || !dir)
        continue;
      for (auto [alg, name] : {std::pair{5, "gmsh Delaunay"}, std::pair{6, "gmsh Frontal-Del."}}) {
        double wall[3], mesh_t[3];
        bool gok = true;
        for (int r = 0; r < 3 && gok; ++r)
          gok = run_gmsh(gmsh, dir, h, quads, alg, &m, &wall[r], &mesh_t[r]);
        if (gok) {
          row(h, kind, name, quality(m), mesh_t);
          std::printf("%8s %-5s %-18s (process wall %.3f s)\n", "", "", "",
                      std::min({wall[0], wall[1], wall[2]}));
        } else {
          std::printf("%8.5f %-5s %-18s failed\n", h, kind, name);
        }
      }
    }
  growth();
  // The external program's boundary and mesh files, one pair a spacing and a kind.
  if (dir) {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  return 0;
}
