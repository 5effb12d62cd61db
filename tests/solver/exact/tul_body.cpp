// Body loads against their closed forms: writes the deck, runs a solver on it and compares the
// nodal stresses (and displacements) with the exact fields.
//
//   tul_body run <solver> <problem> <linear|quad> <tolerance %> [solver words...]
//
// bar: a prism 1 x 1 x 2 under gravity (rho g = 10 along -z) with Poisson's ratio 0, held
//   along z at its foot and pulled by the weight at its head: sigma_zz = rho g z, the rest 0.
// disk: a quarter slice of a solid cylinder of radius 1 spinning about its axis (rho omega^2 =
//   100) between two symmetry planes (plane strain): the classic radial and hoop stresses at
//   the radii 0.25, 0.5 and 0.75.
// heat_free: a unit cube heated by 10 with alpha 1e-3 on three symmetry planes, free elsewhere:
//   no stress and u = alpha dT x. heat_held: the same cube held on all faces: sigma =
//   -E alpha dT / (1 - 2 nu) on the diagonal.
// Errors are relative to the field's scale (the largest exact stress, or alpha dT for the
// displacement of the free cube).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tul_crack_decks.h"
#include "tul_files.h"

namespace {

struct Body {
  Mesh mesh;
  std::string problem;
  bool quadratic;
  double nu = poisson;
};

constexpr double weight = 10.0; // rho g
constexpr double spin = 100.0;  // rho omega^2
constexpr double alpha = 1e-3, heat = 10.0;

Vec
radial_out(Vec x)
{
  return unit(Vec{x.x, x.y, 0.0});
}

// The prism or cube from six patches; spec per face: x = 0, x = X, y = 0, y = Y, z = 0, z = Z.
Mesh
box(double X, double Y, double Z, int m, bool quad, const FaceSpec spec[6])
{
  Mesh mesh;
  NodeTable nodes{&mesh, {}};
  auto patch = [&](Vec o, Vec du, Vec dv, int nu_, int nv_, Vec out, FaceSpec s) {
    for (int i = 0; i < nu_; i++)
      for (int j = 0; j < nv_; j++) {
        auto at = [&](double a, double b) { return o + (a / nu_) * du + (b / nv_) * dv; };
        add_face(nodes, quad, {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)},
                 {at(i + 0.5, j), at(i + 1, j + 0.5), at(i + 0.5, j + 1), at(i, j + 0.5)},
                 {0, 0, 0, 0}, {0, 0, 0, 0}, out, s);
      }
  };
  const int mz = static_cast<int>(std::lround(m * Z / X));
  const Vec o{0, 0, 0}, ex{X, 0, 0}, ey{0, Y, 0}, ez{0, 0, Z};
  patch(o, ey, ez, m, mz, {-1, 0, 0}, spec[0]);
  patch(ex, ey, ez, m, mz, {1, 0, 0}, spec[1]);
  patch(o, ex, ez, m, mz, {0, -1, 0}, spec[2]);
  patch(ey, ex, ez, m, mz, {0, 1, 0}, spec[3]);
  patch(o, ex, ey, m, m, {0, 0, -1}, spec[4]);
  patch(ez, ex, ey, m, m, {0, 0, 1}, spec[5]);
  return mesh;
}

Mesh
disk(bool quad)
{
  Mesh mesh;
  NodeTable nodes{&mesh, {}};
  const std::vector<double> radii = {0.0, 0.25, 0.5, 0.75, 1.0};
  const std::vector<double> zs = {0.0, 0.25};
  const int sectors = 4;
  const double half_pi = 2.0 * std::atan(1.0);
  std::vector<double> th(sectors + 1);
  for (int j = 0; j <= sectors; j++)
    th[j] = j == sectors ? half_pi : half_pi * j / sectors;
  const FaceSpec sym{Bc::symmetry, {}}, free_face{Bc::traction, {0, 0, 0}};
  for (double z : zs) {
    const double sz = z == 0.0 ? -1.0 : 1.0;
    for (size_t i = 0; i + 1 < radii.size(); i++) {
      const double r0 = radii[i], r1 = radii[i + 1], rm = 0.5 * (r0 + r1);
      for (int j = 0; j < sectors; j++) {
        const double t0 = th[j], t1 = th[j + 1], tm = 0.5 * (t0 + t1);
        if (r0 == 0.0)
          add_face(nodes, quad, {polar(0, 0, z), polar(r1, t0, z), polar(r1, t1, z)},
                   {polar(rm, t0, z), polar(r1, tm, z), polar(rm, t1, z)}, {0, 0, 0}, {0, 0, 0},
                   {0, 0, sz}, sym);
        else
          add_face(nodes, quad,
                   {polar(r0, t0, z), polar(r1, t0, z), polar(r1, t1, z), polar(r0, t1, z)},
                   {polar(rm, t0, z), polar(r1, tm, z), polar(rm, t1, z), polar(r0, tm, z)},
                   {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, sz}, sym);
      }
    }
  }
  const double z0 = zs[0], z1 = zs[1], zm = 0.5 * (z0 + z1), R = radii.back();
  for (int j = 0; j < sectors; j++) {
    const double t0 = th[j], t1 = th[j + 1], tm = 0.5 * (t0 + t1);
    add_face(nodes, quad, {polar(R, t0, z0), polar(R, t1, z0), polar(R, t1, z1), polar(R, t0, z1)},
             {polar(R, tm, z0), polar(R, t1, zm), polar(R, tm, z1), polar(R, t0, zm)}, {0, 0, 0, 0},
             {0, 0, 0, 0}, radial_out(polar(1, tm, 0)), free_face);
  }
  for (int plane = 0; plane < 2; plane++) {
    const double t = plane == 0 ? 0.0 : half_pi;
    const Vec out = plane == 0 ? Vec{0, -1, 0} : Vec{-1, 0, 0};
    for (size_t i = 0; i + 1 < radii.size(); i++) {
      const double r0 = radii[i], r1 = radii[i + 1], rm = 0.5 * (r0 + r1);
      add_face(nodes, quad,
               {polar(r0, t, z0), polar(r1, t, z0), polar(r1, t, z1), polar(r0, t, z1)},
               {polar(rm, t, z0), polar(r1, t, zm), polar(rm, t, z1), polar(r0, t, zm)},
               {0, 0, 0, 0}, {0, 0, 0, 0}, out, sym);
    }
  }
  return mesh;
}

Body
make_body(const std::string &problem, bool quad)
{
  Body b{{}, problem, quad};
  const FaceSpec sym{Bc::symmetry, {}}, free_face{Bc::traction, {0, 0, 0}};
  if (problem == "bar") {
    b.nu = 0.0;
    const FaceSpec head{Bc::traction, {0, 0, weight * 2.0}};
    const FaceSpec spec[6] = {sym, free_face, sym, free_face, sym, head};
    b.mesh = box(1, 1, 2, 2, quad, spec);
  } else if (problem == "disk") {
    b.mesh = disk(quad);
  } else if (problem == "heat_free") {
    const FaceSpec spec[6] = {sym, free_face, sym, free_face, sym, free_face};
    b.mesh = box(1, 1, 1, 2, quad, spec);
  } else {
    const FaceSpec spec[6] = {sym, sym, sym, sym, sym, sym};
    b.mesh = box(1, 1, 1, 2, quad, spec);
  }
  return b;
}

bool
write_body(const Body &b, const char *path)
{
  if (!write_deck(b.mesh, path))
    return false;
  std::vector<std::string> lines;
  if (!read_lines(path, lines))
    return false;
  FILE *f = fopen(path, "w");
  if (!f)
    return false;
  for (size_t i = 0; i < lines.size(); i++) {
    const std::string &l = lines[i];
    if (l == "cd_finish_domain" && b.problem.rfind("heat", 0) == 0)
      fprintf(f, "cd_fix_phi\n%.17g\n", heat);
    if (i > 0 && lines[i - 1] == "cd_region_properties") {
      fprintf(f, "1 %.17g %.17g\n", young, b.nu);
      if (b.problem == "bar")
        fprintf(f, "cd_region_rho\n1 1\ncd_define_gravity\n%.17g\n", weight);
      if (b.problem == "disk")
        fprintf(f, "cd_region_rho\n1 1\ncd_define_omega\n0 0 %.17g\n", std::sqrt(spin));
      if (b.problem.rfind("heat", 0) == 0)
        fprintf(f, "cd_region_alpha\n1 %.17g\n", alpha);
      continue;
    }
    fprintf(f, "%s\n", l.c_str());
  }
  return fclose(f) == 0;
}

// Exact stress (9 values) and displacement at x.
void
exact(const Body &b, Vec x, double s[9], Vec &u, bool &has_u)
{
  for (int i = 0; i < 9; i++)
    s[i] = 0.0;
  u = {0, 0, 0};
  has_u = false;
  const double nu = b.nu;
  if (b.problem == "bar") {
    s[8] = weight * x.z;
  } else if (b.problem == "disk") {
    const double r2 = x.x * x.x + x.y * x.y, r = std::sqrt(r2);
    const double sr = (3.0 - 2.0 * nu) / (8.0 * (1.0 - nu)) * spin * (1.0 - r2);
    const double st = spin / (8.0 * (1.0 - nu)) * ((3.0 - 2.0 * nu) - (1.0 + 2.0 * nu) * r2);
    const double c = r > 0 ? x.x / r : 1.0, sn = r > 0 ? x.y / r : 0.0;
    s[0] = sr * c * c + st * sn * sn;
    s[4] = sr * sn * sn + st * c * c;
    s[1] = s[3] = (sr - st) * c * sn;
    s[8] = nu * (sr + st);
  } else if (b.problem == "heat_free") {
    u = (alpha * heat) * x;
    has_u = true;
  } else {
    const double p = -young * alpha * heat / (1.0 - 2.0 * nu);
    s[0] = s[4] = s[8] = p;
  }
}

int
run(const char *solver,
    const std::string &problem,
    bool quad,
    double tolerance,
    const std::vector<std::string> &extra)
{
  const Body b = make_body(problem, quad);
  const std::string deck = problem + ".tul";
  if (!write_body(b, deck.c_str()))
    return 1;
  std::vector<std::string> words = {solver};
  if (quad)
    words.push_back("quad");
  words.insert(words.end(), extra.begin(), extra.end());
  words.insert(words.end(), {"-file", deck});
  const int status = run_program(words, false);
  if (status != 0) {
    fprintf(stderr, "tul_body: %s ended with status %d\n", solver, status);
    return 1;
  }
  const std::string stem = problem + (quad ? ".q" : ".l");
  // Nodal stresses: per element, node coordinates and six components.
  FILE *f = fopen((stem + ".con").c_str(), "r");
  if (!f)
    return 1;
  int count, dummy[6];
  if (fscanf(f, "%d %d %d %d %d %d %d", &count, dummy, dummy + 1, dummy + 2, dummy + 3, dummy + 4,
             dummy + 5) != 7) {
    fclose(f);
    return 1;
  }
  double scale = 0.0;
  std::vector<std::pair<Vec, std::array<double, 9>>> values;
  for (int i = 0; i < count; i++) {
    int e, n;
    if (fscanf(f, "%d %d", &e, &n) != 2)
      break;
    for (int k = 0; k < n; k++) {
      Vec x;
      double v[6];
      if (fscanf(f, "%lf %lf %lf %lf %lf %lf %lf %lf %lf", &x.x, &x.y, &x.z, v, v + 1, v + 2, v + 3,
                 v + 4, v + 5) != 9)
        break;
      values.push_back({x, {v[0], v[3], v[4], v[3], v[1], v[5], v[4], v[5], v[2]}});
      double s[9];
      Vec u;
      bool has_u;
      exact(b, x, s, u, has_u);
      for (double c : s)
        scale = std::fmax(scale, std::fabs(c));
    }
  }
  fclose(f);
  if (scale == 0.0)
    scale = young * alpha * heat; // the free cube: stresses against E alpha dT
  double worst = 0.0;
  const bool disk_radii = problem == "disk";
  int checked = 0;
  for (const auto &[x, v] : values) {
    const double r = std::sqrt(x.x * x.x + x.y * x.y);
    // The disk: the radii 0.25, 0.5 and 0.75 of the grid; elsewhere every node.
    if (disk_radii && std::fabs(r - 0.25) > 1e-6 && std::fabs(r - 0.5) > 1e-6 &&
        std::fabs(r - 0.75) > 1e-6)
      continue;
    double s[9];
    Vec u;
    bool has_u;
    exact(b, x, s, u, has_u);
    for (int i = 0; i < 9; i++)
      worst = std::fmax(worst, std::fabs(v[i] - s[i]) / scale);
    checked++;
  }
  printf("%s: %d nodal stresses, largest error %.3e of the stress scale %.5g\n", problem.c_str(),
         checked, worst, scale);
  int failed = checked == 0 || worst > tolerance / 100.0;
  if (problem == "heat_free") {
    std::vector<std::string> lines;
    SolutionValues sol;
    if (!read_lines(stem + ".tulout", lines) || !parse_solution(lines, 0, lines.size(), sol))
      return 1;
    // Displacements in file order against the deck's nodes.
    double du = 0.0;
    size_t k = 0;
    for (const Element &e : b.mesh.elements)
      for (size_t j = 0; j < (quad ? e.nodes.size() : 4) && 3 * k + 2 < sol.u.size(); j++, k++) {
        const Vec x = b.mesh.nodes[e.nodes[j] - 1];
        const Vec ue = (alpha * heat) * x;
        du = std::fmax(du, norm(Vec{sol.u[3 * k], sol.u[3 * k + 1], sol.u[3 * k + 2]} - ue) /
                               (alpha * heat));
      }
    printf("%s: displacements, largest error %.3e of alpha dT\n", problem.c_str(), du);
    failed |= du > tolerance / 100.0;
  }
  return failed;
}

} // namespace

int
main(int argc, char **argv)
{
  if (argc < 6 || std::string(argv[1]) != "run") {
    fprintf(stderr, "usage: tul_body run <solver> <bar|disk|heat_free|heat_held> <linear|quad> "
                    "<tolerance %%> [words...]\n");
    return 2;
  }
  return run(argv[2], argv[3], std::string(argv[4]) == "quad", atof(argv[5]),
             std::vector<std::string>(argv + 6, argv + argc));
}
