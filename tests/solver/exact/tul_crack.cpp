// Cracked bodies against their closed forms: writes a crack deck (tul_crack_decks.h), runs a
// solver on it and compares the crack opening and the stress intensity factor.
//
//   tul_crack run <solver> <problem> <linear|quad> <tolerance %>[:<K tolerance %>] [solver
//   words...] tul_crack agree <solver> <reference> <problem> <linear|quad> [solver words...]
//   tul_crack compare <solver> <problem> [solver words...]
//
// problem: penny_sym, penny_pair, through (optionally with ":noise" for coordinates perturbed
// by a relative 1e-15, or for a quadratic penny ":tri<k>" for the crack face's front ring in
// 6-node triangles listed from place k of their cycle, with ":chord" after it their front side
// straight, or for a quadratic penny ":poly<m>" for its front a polygon of m chords per quarter
// meshed in the sectors, a multiple of m; the pennies with "/<n>" for n sectors per quarter in
// place of 6, and with "+<h>" the first row of the walls (symmetry planes and cylinder) h high in
// one element). "run" requires the half opening at every crack-face node with r <= 0.9 within the
// tolerance of the closed form (Sneddon's for the penny crack, Griffith's for the through crack),
// relative to the local value; on quadratic penny decks (quarter points at the front) it reports
// K_I from the front elements, and with a K tolerance requires every front edge's K_I within it of
// 2 sigma sqrt(a / pi). "agree" solves with the reference program first and requires the solver's
// displacements to match it to 1e-6 of the largest (the digits of the solution file); with ":noise"
// the reference solves the deck without the noise, with ":tri<k>" the triangles listed from place
// 0. "compare" solves the 8-node deck twice, as it is and with every element collapsed to its
// corners, and requires the largest opening error of the 8-node solution at the corner face nodes
// (r <= 0.9 a) to be at most half that of the collapsed one at the same nodes.
//
// K_I from a quarter-point element's face: with v_b the face displacement at the quarter point
// and v_c at the far corner of the radial edge of length L (the front corner has none),
// v(rho) = (4 v_b - v_c) sqrt(rho / L) near the front, and plane strain gives
// v = 4 (1 - nu^2) K sqrt(rho / (2 pi)) / E, so K = E sqrt(2 pi / L) (4 v_b - v_c) /
// (4 (1 - nu^2)).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tul_crack_decks.h"
#include "tul_files.h"

namespace {

// Displacement of every node from the solution file (the averaged value of its last use).
bool
node_displacements(const CrackDeck &d, const std::string &path, std::vector<Vec> &u)
{
  std::vector<std::string> lines;
  if (!read_lines(path, lines))
    return false;
  u.assign(d.mesh.nodes.size() + 1, Vec{NAN, NAN, NAN});
  size_t i = 0;
  while (i < lines.size()) {
    char key[4] = {};
    int e = 0, n = 0;
    if (sscanf(lines[i].c_str(), " %3s%d%d", key, &e, &n) != 3 || e < 1 ||
        static_cast<size_t>(e) > d.mesh.elements.size() || i + n >= lines.size())
      return false;
    for (int k = 0; k < n; k++) {
      Vec v{0, 0, 0};
      sscanf(lines[i + 1 + k].c_str(), "%lf %lf %lf", &v.x, &v.y, &v.z);
      const auto &nodes = d.mesh.elements[e - 1].nodes;
      if (std::string(key) == "UES" && k < static_cast<int>(nodes.size()))
        u[nodes[k]] = v;
    }
    i += 1 + n;
  }
  return true;
}

double
face_v(const CrackDeck &d, const std::vector<Vec> &u, const CrackDeck::FaceNode &f)
{
  auto comp = [&](int node) { return d.problem == "through" ? u[node].y : u[node].z; };
  return f.lower ? 0.5 * (comp(f.upper) - comp(f.lower)) : comp(f.upper);
}

double
exact_v(const CrackDeck &d, double r)
{
  const double a = crack_radius, s = crack_stress;
  const double c = 1.0 - poisson * poisson;
  const double root = std::sqrt(std::fmax(0.0, a * a - r * r));
  if (d.problem == "through")
    return 2.0 * c * s * root / young;
  return 4.0 * c * s * root / (M_PI * young);
}

CrackDeck
make_deck(std::string problem, bool quad, int sectors)
{
  const bool noisy = problem.size() > 6 && problem.substr(problem.size() - 6) == ":noise";
  if (noisy)
    problem = problem.substr(0, problem.size() - 6);
  // "penny_sym:tri1": the front ring of the crack face in 6-node triangles listed from place 1;
  // "penny_sym:tri1:chord": with the front side of each triangle straight.
  const size_t chord = problem.find(":chord");
  const bool straight_front = chord != std::string::npos;
  if (straight_front)
    problem.erase(chord, 6);
  int tri_start = -1;
  const size_t tri = problem.find(":tri");
  if (tri != std::string::npos) {
    tri_start = atoi(problem.c_str() + tri + 4) % 3;
    problem = problem.substr(0, tri);
  }
  // "penny_sym/12:poly6": the front a polygon of 6 chords per quarter, in 8-node elements.
  int chords = 0;
  const size_t poly = problem.find(":poly");
  if (poly != std::string::npos) {
    chords = atoi(problem.c_str() + poly + 5);
    problem = problem.substr(0, poly);
  }
  // "penny_sym+0.9": the walls' first row 0.9 high.
  double rise = 0.0;
  const size_t plus = problem.find('+');
  if (plus != std::string::npos) {
    rise = atof(problem.c_str() + plus + 1);
    problem = problem.substr(0, plus);
    if (!(rise > 0.0 && rise < 2.6)) {
      fprintf(stderr,
              "tul_crack: the walls' first row must rise by more than 0 and less than 2.6\n");
      exit(2);
    }
  }
  // "penny_sym/12": the penny with 12 sectors per quarter in place of the default.
  const size_t slash = problem.find('/');
  if (slash != std::string::npos) {
    sectors = std::max(1, atoi(problem.c_str() + slash + 1));
    problem = problem.substr(0, slash);
  }
  if (poly != std::string::npos && (tri_start >= 0 || !(chords > 0) || sectors % chords != 0)) {
    fprintf(stderr, "tul_crack: a polygon front takes no triangles and a count of chords that "
                    "divides the sectors\n");
    exit(2);
  }
  CrackDeck d = problem == "through" ? through_deck(quad)
                                     : penny_deck(problem == "penny_pair", quad, sectors, rise);
  if (noisy)
    add_noise(d.mesh, 1e-15);
  if (tri_start >= 0 && quad)
    split_front_ring(d, tri_start, straight_front);
  if (chords > 0 && quad)
    polygon_front(d, chords);
  return d;
}

int
solve(const CrackDeck &d,
      const char *solver,
      const std::vector<std::string> &extra,
      std::vector<Vec> &u,
      bool quiet)
{
  const std::string deck = d.problem + ".tul";
  if (!write_deck(d.mesh, deck.c_str()))
    return 1;
  std::vector<std::string> words = {solver};
  bool named_order = false;
  for (const std::string &w : extra)
    named_order |= w == "quad" || w == "quad_front" || w == "linear";
  if (d.quadratic && !named_order)
    words.push_back("quad");
  words.insert(words.end(), extra.begin(), extra.end());
  words.insert(words.end(), {"-file", deck});
  const int status = run_program(words, quiet);
  if (status != 0) {
    fprintf(stderr, "tul_crack: %s ended with status %d\n", solver, status);
    return 1;
  }
  bool linear_names = true;
  for (const std::string &w : words)
    linear_names &= w != "quad" && w != "quad_front";
  const std::string out = d.problem + (linear_names ? ".l.tulout" : ".q.tulout");
  if (!node_displacements(d, out, u)) {
    fprintf(stderr, "tul_crack: cannot read %s\n", out.c_str());
    return 1;
  }
  return 0;
}

int
run(const char *solver,
    const std::string &problem,
    bool quad,
    double tolerance,
    double k_tolerance,
    const std::vector<std::string> &extra)
{
  const CrackDeck d = make_deck(problem, quad, 6);
  std::vector<Vec> u;
  if (solve(d, solver, extra, u, false))
    return 1;
  double worst = 0.0, worst_r = 0.0;
  int count = 0;
  std::map<long, double> by_radius;
  for (const auto &f : d.face) {
    // Nodes of a collapsed run's linear elements are not in its solution file.
    if (f.r > 0.9 * crack_radius + 1e-9 || !f.upper || std::isnan(face_v(d, u, f)))
      continue;
    const double v = face_v(d, u, f), e = exact_v(d, f.r);
    const double err = std::fabs(v - e) / e;
    double &w = by_radius[std::lround(f.r * 1000)];
    w = std::fmax(w, err);
    if (err > worst) {
      worst = err;
      worst_r = f.r;
    }
    count++;
  }
  for (const auto &[r, err] : by_radius)
    printf("%s: r = %.3f largest relative error of the half opening %.3e\n", d.problem.c_str(),
           r / 1000.0, err);
  printf("%s: half opening at %d face nodes with r <= 0.9 a, largest relative error %.3e "
         "(r = %.3f)\n",
         d.problem.c_str(), count, worst, worst_r);
  bool quarter_points = k_tolerance > 0.0;
  for (const std::string &w : extra)
    quarter_points |= w == "quad_front";
  double k_worst = 0.0;
  if (quarter_points && !d.front.empty()) {
    const double k_exact = 2.0 * crack_stress * std::sqrt(crack_radius / M_PI);
    const double c = 1.0 - poisson * poisson;
    for (const auto &f : d.front) {
      const double vb = u[f.quarter].z, vc = u[f.corner].z;
      double vbl = 0.0, vcl = 0.0;
      // The pair model's lower face: the partners of the upper nodes.
      for (const auto &g : d.face) {
        if (g.upper == f.quarter)
          vbl = g.lower ? u[g.lower].z : 0.0;
        if (g.upper == f.corner)
          vcl = g.lower ? u[g.lower].z : 0.0;
      }
      const bool pair = d.problem == "penny_pair";
      const double b = pair ? 0.5 * (vb - vbl) : vb, cc = pair ? 0.5 * (vc - vcl) : vc;
      const double k = young * std::sqrt(2.0 * M_PI / f.length) * (4.0 * b - cc) / (4.0 * c);
      // A front node missing from the solution counts as a failure, never as agreement.
      const double err = std::fabs(k - k_exact) / k_exact;
      k_worst = std::isnan(err) || err > k_worst ? (std::isnan(err) ? INFINITY : err) : k_worst;
      printf("%s: K_I %.5g (exact %.5g) from v_b %.5g v_c %.5g (exact %.5g %.5g)\n",
             d.problem.c_str(), k, k_exact, b, cc, exact_v(d, crack_radius - 0.25 * f.length),
             exact_v(d, crack_radius - f.length));
    }
    printf("%s: K_I largest relative error %.3e over %zu front edges\n", d.problem.c_str(), k_worst,
           d.front.size());
  }
  if (k_tolerance > 0.0 && (d.front.empty() || !(k_worst <= k_tolerance / 100.0)))
    return 1;
  return count > 0 && worst <= tolerance / 100.0 ? 0 : 1;
}

int
agree(const char *solver,
      const char *reference,
      const std::string &problem,
      bool quad,
      const std::vector<std::string> &extra)
{
  // A deck with noise is compared with the same deck without it, one of triangles listed from
  // another place with the same triangles listed from their first.
  std::string clean = problem.substr(0, problem.find(':'));
  if (problem.find(":tri") != std::string::npos)
    clean += ":tri0";
  if (problem.find(":chord") != std::string::npos)
    clean += ":chord";
  const CrackDeck d = make_deck(problem, quad, 6), dr = make_deck(clean, quad, 6);
  std::vector<std::string> order;
  for (const std::string &w : extra)
    if (w == "quad" || w == "quad_front" || w == "linear")
      order.push_back(w);
  std::vector<Vec> ur, us;
  if (solve(dr, reference, order, ur, true) || solve(d, solver, extra, us, false))
    return 1;
  double largest = 0.0, diff = 0.0;
  for (size_t i = 1; i < ur.size(); i++) {
    largest = std::fmax(largest, norm(ur[i]));
    diff = std::fmax(diff, norm(us[i] - ur[i]));
  }
  printf("agree: largest displacement difference from %s %.3e of %.3e\n", reference, diff, largest);
  return diff <= 1e-6 * largest ? 0 : 1;
}

// Largest relative error of the half opening over the face nodes with r <= 0.9 a at which
// `at` has a value (the corner nodes, for a collapsed solution); count gets their number.
double
opening_error(const CrackDeck &d, const std::vector<Vec> &u, const std::vector<Vec> &at, int *count)
{
  double worst = 0.0;
  *count = 0;
  for (const auto &f : d.face) {
    if (f.r > 0.9 * crack_radius + 1e-9 || !f.upper || std::isnan(face_v(d, at, f)))
      continue;
    const double e = exact_v(d, f.r), err = std::fabs(face_v(d, u, f) - e) / e;
    // A node without a value in u is a failure, never agreement.
    worst = std::isnan(err) ? INFINITY : std::fmax(worst, err);
    ++*count;
  }
  return worst;
}

int
compare(const char *solver, const std::string &problem, const std::vector<std::string> &extra)
{
  const CrackDeck d = make_deck(problem, true, 6);
  std::vector<std::string> linear = extra;
  linear.push_back("linear");
  std::vector<Vec> uq, ul;
  if (solve(d, solver, linear, ul, true) || solve(d, solver, extra, uq, false))
    return 1;
  int nq = 0, nl = 0;
  const double eq = opening_error(d, uq, ul, &nq), el = opening_error(d, ul, ul, &nl);
  printf("compare: half opening at %d corner face nodes with r <= 0.9 a, largest relative "
         "error %.3e with 8-node elements, %.3e with 4-node elements\n",
         nq, eq, el);
  return nq > 0 && nq == nl && eq <= 0.5 * el ? 0 : 1;
}

int
usage()
{
  fprintf(stderr, "usage: tul_crack run <solver> <problem> <linear|quad> "
                  "<tolerance %%>[:<K tolerance %%>] [words...]\n"
                  "       tul_crack agree <solver> <reference> <problem> <linear|quad> "
                  "[words...]\n"
                  "       tul_crack compare <solver> <problem> [words...]\n");
  return 2;
}

} // namespace

int
main(int argc, char **argv)
{
  if (argc < 2)
    return usage();
  const std::string mode = argv[1];
  if (mode == "run" && argc >= 6) {
    const char *colon = strchr(argv[5], ':');
    return run(argv[2], argv[3], std::string(argv[4]) == "quad", atof(argv[5]),
               colon ? atof(colon + 1) : 0.0, std::vector<std::string>(argv + 6, argv + argc));
  }
  if (mode == "agree" && argc >= 6)
    return agree(argv[2], argv[3], argv[4], std::string(argv[5]) == "quad",
                 std::vector<std::string>(argv + 6, argv + argc));
  if (mode == "compare" && argc >= 4)
    return compare(argv[2], argv[3], std::vector<std::string>(argv + 4, argv + argc));
  return usage();
}
