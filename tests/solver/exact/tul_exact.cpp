// Reference problems with closed-form solutions for the solver programs: writes their decks,
// runs a solver on them and compares the solution and nodal stress files with the exact
// fields.
//
//   tul_exact gen   <problem> <order> <divisions> <deck.tul>
//   tul_exact check <problem> <deck.tul> <solution file> <stress file> [verbose]
//   tul_exact run   <solver> <problem> <order> <divisions> [solver words...]
//   tul_exact rundump <solver> <problem> <order> <divisions> [solver words...]
//   tul_exact coarse <solver> <problem> <order> <divisions> [solver words...]
//   tul_exact agree <solver> <reference> <problem> <order> <divisions> [solver words...]
//
// problem: cube (uniform tension, symmetry on three faces), sphere (octant of a thick-walled
// sphere under internal pressure) or shells (the same octant as two bonded shells of different
// materials: every node of the sphere between them has unknowns on both sides); order: linear
// (4-node) or quad (8-node elements). "run" writes <problem>.tul in the working directory, starts
// the solver with the words, "-file" and the deck (adding "quad" for quadratic decks), and checks
// its files ("coarse" allows 10 % for meshes of one or two divisions). "rundump" then runs the
// solver once more in its dump mode on the solution file just written and requires the same
// nodal stresses (to the seven digits of the solution file). "agree" solves the deck with the
// reference program first and then requires the solver's displacements, tractions and nodal
// stresses to match it to the digits of the files (and, on the cube, the exact fields). Exit
// status 0 when every value is within the problem's tolerance.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>
#include <vector>

#include "tul_decks.h"
#include "tul_files.h"

namespace {

// ---- reading a deck and the result files ----------------------------------------------------

struct Deck {
  std::vector<Vec> nodes;
  std::vector<std::vector<int>> elements;
};

bool
read_deck(const char *path, Deck &deck)
{
  FILE *f = fopen(path, "r");
  if (!f)
    return false;
  char line[1024];
  while (fgets(line, sizeof line, f)) {
    if (strncmp(line, "cd_define_node", 14) == 0 && fgets(line, sizeof line, f)) {
      int id;
      Vec x;
      if (sscanf(line, "%d %lf %lf %lf", &id, &x.x, &x.y, &x.z) == 4 && id >= 1) {
        if (deck.nodes.size() < static_cast<size_t>(id))
          deck.nodes.resize(id);
        deck.nodes[id - 1] = x;
      }
    } else if (strncmp(line, "cd_define_element", 17) == 0 && fgets(line, sizeof line, f)) {
      int id, n, v[8] = {};
      if (sscanf(line, "%d %d %d %d %d %d %d %d %d %d", &id, &n, v, v + 1, v + 2, v + 3, v + 4,
                 v + 5, v + 6, v + 7) >= 2 &&
          id >= 1 && n >= 1 && n <= 8) {
        if (deck.elements.size() < static_cast<size_t>(id))
          deck.elements.resize(id);
        deck.elements[id - 1].assign(v, v + n);
      }
    }
  }
  fclose(f);
  return true;
}

struct NodeResult {
  int element;
  Vec x;
  Vec u;
  double sigma[3][3];
};

// Displacements from the solution file, by element node; positions beyond the element's nodes
// in the deck (a collapsed run) are ignored.
bool
read_solution(const char *path, const Deck &deck, std::vector<NodeResult> &out)
{
  FILE *f = fopen(path, "r");
  if (!f)
    return false;
  char line[256];
  while (fgets(line, sizeof line, f)) {
    char key[4] = {};
    int e = 0, n = 0;
    if (sscanf(line, " %3s%d%d", key, &e, &n) != 3)
      break;
    for (int k = 0; k < n; k++) {
      Vec v{};
      if (!fgets(line, sizeof line, f) || sscanf(line, "%lf %lf %lf", &v.x, &v.y, &v.z) != 3) {
        fclose(f);
        return false;
      }
      if (strcmp(key, "UES") == 0 && e >= 1 && static_cast<size_t>(e) <= deck.elements.size() &&
          k < static_cast<int>(deck.elements[e - 1].size())) {
        NodeResult r{};
        r.x = deck.nodes[deck.elements[e - 1][k] - 1];
        r.u = v;
        out.push_back(r);
      }
    }
  }
  fclose(f);
  return true;
}

bool
read_stresses(const char *path, std::vector<NodeResult> &out)
{
  FILE *f = fopen(path, "r");
  if (!f)
    return false;
  int count, dummy[6];
  if (fscanf(f, "%d %d %d %d %d %d %d", &count, dummy, dummy + 1, dummy + 2, dummy + 3, dummy + 4,
             dummy + 5) != 7) {
    fclose(f);
    return false;
  }
  for (int i = 0; i < count; i++) {
    int e, n;
    if (fscanf(f, "%d %d", &e, &n) != 2) {
      fclose(f);
      return false;
    }
    for (int k = 0; k < n; k++) {
      NodeResult r{};
      r.element = e;
      double s[6];
      if (fscanf(f, "%lf %lf %lf %lf %lf %lf %lf %lf %lf", &r.x.x, &r.x.y, &r.x.z, s, s + 1, s + 2,
                 s + 3, s + 4, s + 5) != 9) {
        fclose(f);
        return false;
      }
      r.sigma[0][0] = s[0];
      r.sigma[1][1] = s[1];
      r.sigma[2][2] = s[2];
      r.sigma[0][1] = r.sigma[1][0] = s[3];
      r.sigma[0][2] = r.sigma[2][0] = s[4];
      r.sigma[1][2] = r.sigma[2][1] = s[5];
      out.push_back(r);
    }
  }
  fclose(f);
  return true;
}

// ---- comparison ------------------------------------------------------------------------------

int
check(const std::string &problem,
      const char *deck_path,
      const char *solution,
      const char *stresses,
      bool verbose,
      double tolerance = 0.01)
{
  Deck deck;
  std::vector<NodeResult> u, s;
  if (!read_deck(deck_path, deck) || !read_solution(solution, deck, u) ||
      !read_stresses(stresses, s) || u.empty() || s.empty()) {
    fprintf(stderr, "tul_exact: cannot read %s, %s or %s\n", deck_path, solution, stresses);
    return 1;
  }
  const bool cube = problem == "cube";
  int failures = 0;
  if (cube) {
    // Every displacement exact to 1e-5 relative; the uniform stress at every node to 1e-5 plus
    // the rounding of the stress file's six-digit fields.
    const double u_scale = cube_stress * cube_side / young;
    double du = 0.0, ds = 0.0;
    for (const NodeResult &r : u)
      du = std::fmax(du, norm(r.u - cube_exact(r.x).u) / u_scale);
    for (const NodeResult &r : s) {
      const Exact e = cube_exact(r.x);
      for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
          ds = std::fmax(ds, std::fabs(r.sigma[i][j] - e.sigma[i][j]) / cube_stress);
    }
    printf("cube: %zu displacements, largest relative error %.3e; %zu nodal stresses, largest "
           "relative error %.3e\n",
           u.size(), du, s.size(), ds);
    failures += du > 1e-5;
    failures += ds > 2e-5;
    return failures ? 1 : 0;
  }
  // Sphere: radial displacement and hoop stress on the inner surface within 1 %; two shells:
  // the radial displacement of the sphere between them as well.
  const bool shells = problem == "shells";
  auto exact = [&](Vec x) { return shells ? two_shell_exact(x, true) : sphere_exact(x); };
  const double ur_exact = norm(exact({inner_radius, 0, 0}).u);
  const Exact at_a = exact({inner_radius, 0, 0});
  const double hoop_exact = at_a.sigma[1][1];
  double ur_err = 0.0, hoop_err = 0.0, ur_sum = 0.0, hoop_sum = 0.0;
  int nu = 0, ns = 0;
  for (const NodeResult &r : u) {
    if (std::fabs(norm(r.x) - inner_radius) > 1e-6)
      continue;
    const double ur = dot(r.u, unit(r.x));
    ur_err = std::fmax(ur_err, std::fabs(ur - ur_exact) / ur_exact);
    ur_sum += ur;
    nu++;
  }
  // The hoop stress of the inner surface's own elements (those with every node on it), in both
  // tangential directions; the symmetry-plane elements meeting the surface there show their own
  // plane's stresses.
  std::map<int, bool> on_inner;
  for (const NodeResult &r : s) {
    const bool inner = std::fabs(norm(r.x) - inner_radius) <= 1e-5;
    auto it = on_inner.find(r.element);
    on_inner[r.element] = (it == on_inner.end() ? true : it->second) && inner;
  }
  for (const NodeResult &r : s) {
    if (!on_inner[r.element])
      continue;
    const Vec n = unit(r.x);
    const Vec axis = std::fabs(n.x) < 0.5 ? Vec{1, 0, 0} : Vec{0, 1, 0};
    const Vec t1 = unit(cross(n, axis));
    const Vec t2 = cross(n, t1);
    for (Vec t : {t1, t2}) {
      const double tt[3] = {t.x, t.y, t.z};
      double hoop = 0.0;
      for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
          hoop += tt[i] * r.sigma[i][j] * tt[j];
      hoop_err = std::fmax(hoop_err, std::fabs(hoop - hoop_exact) / hoop_exact);
      hoop_sum += hoop;
      ns++;
    }
  }
  const char *name = problem.c_str();
  printf("%s: inner radial displacement mean %.7g (exact %.7g), largest relative error "
         "%.3e over %d nodes\n",
         name, nu ? ur_sum / nu : 0.0, ur_exact, ur_err, nu);
  printf("%s: inner hoop stress mean %.7g (exact %.7g), largest relative error %.3e over "
         "%d values\n",
         name, ns ? hoop_sum / ns : 0.0, hoop_exact, hoop_err, ns);
  (void)verbose;
  int failed = nu == 0 || ns == 0 || ur_err > tolerance || hoop_err > tolerance;
  if (shells) {
    // Every element's displacement at a node on the interface, from either shell.
    const double uc_exact = norm(two_shell_exact({interface_radius, 0, 0}, true).u);
    double uc_err = 0.0, uc_sum = 0.0;
    int nc = 0;
    for (const NodeResult &r : u) {
      if (std::fabs(norm(r.x) - interface_radius) > 1e-6)
        continue;
      const double ur = dot(r.u, unit(r.x));
      uc_err = std::fmax(uc_err, std::fabs(ur - uc_exact) / uc_exact);
      uc_sum += ur;
      nc++;
    }
    printf("%s: interface radial displacement mean %.7g (exact %.7g), largest relative error "
           "%.3e over %d nodes\n",
           name, nc ? uc_sum / nc : 0.0, uc_exact, uc_err, nc);
    failed |= nc == 0 || uc_err > tolerance;
  }
  return failed ? 1 : 0;
}

// The solver against the reference program on one deck. An iterative solve stops at a residual
// of 1e-12 relative to the system's scale, far below the eight digits of the solution file
// and the six of the stress file, which the tolerances allow for.
int
agree(const char *solver,
      const char *reference,
      const std::string &problem,
      bool quad,
      int m,
      const std::vector<std::string> &extra)
{
  const std::string deck = problem + ".tul";
  if (!write_deck(make_mesh(problem, quad, m), deck.c_str()))
    return 1;
  const std::string stem = problem + (quad ? ".q" : ".l");
  std::vector<std::string> words = {reference};
  if (quad)
    words.push_back("quad");
  words.insert(words.end(), {"-file", deck});
  int status = run_program(words, true);
  if (status != 0 || rename((stem + ".tulout").c_str(), "reference.tulout") != 0 ||
      rename((stem + ".con").c_str(), "reference.con") != 0) {
    fprintf(stderr, "tul_exact: the reference %s ended with status %d\n", reference, status);
    return 1;
  }
  words = {solver};
  if (quad)
    words.push_back("quad");
  words.insert(words.end(), extra.begin(), extra.end());
  words.insert(words.end(), {"-file", deck});
  status = run_program(words, false);
  if (status != 0) {
    fprintf(stderr, "tul_exact: %s ended with status %d\n", solver, status);
    return 1;
  }
  std::vector<std::string> a, b, c, d;
  SolutionValues su, sr;
  std::vector<double> stress, stress_ref;
  if (!read_lines(stem + ".tulout", a) || !read_lines("reference.tulout", b) ||
      !read_lines(stem + ".con", c) || !read_lines("reference.con", d) ||
      !parse_solution(a, 0, a.size(), su) || !parse_solution(b, 0, b.size(), sr) ||
      !parse_stresses(c, 0, c.size(), stress) || !parse_stresses(d, 0, d.size(), stress_ref)) {
    fprintf(stderr, "tul_exact: cannot read the result files\n");
    return 1;
  }
  const double du = relative_difference(su.u, sr.u), dt = relative_difference(su.t, sr.t),
               ds = relative_difference(stress, stress_ref);
  printf("agree: largest differences from %s relative to the largest values: displacements "
         "%.3e, tractions %.3e, nodal stresses %.3e\n",
         reference, du, dt, ds);
  int failed = du > 2e-6 || dt > 2e-6 || ds > 2e-5;
  if (problem == "cube")
    failed |=
        check(problem, deck.c_str(), (stem + ".tulout").c_str(), (stem + ".con").c_str(), false);
  return failed ? 1 : 0;
}

int
usage()
{
  fprintf(stderr, "usage: tul_exact gen <cube|sphere|shells> <linear|quad> <divisions> <deck.tul>\n"
                  "       tul_exact check <cube|sphere|shells> <deck.tul> <solution> <stresses>\n"
                  "       tul_exact run <solver> <cube|sphere|shells> <linear|quad> <divisions> "
                  "[words...]\n"
                  "       tul_exact agree <solver> <reference> <cube|sphere|shells> <linear|quad> "
                  "<divisions> [words...]\n");
  return 2;
}

bool
valid_problem(const std::string &p)
{
  return p == "cube" || p == "sphere" || p == "shells";
}

} // namespace

int
main(int argc, char **argv)
{
  if (argc < 2)
    return usage();
  const std::string mode = argv[1];
  if (mode == "gen" && argc == 6 && valid_problem(argv[2])) {
    const int m = atoi(argv[4]);
    if (m < 1)
      return usage();
    return write_deck(make_mesh(argv[2], std::string(argv[3]) == "quad", m), argv[5]) ? 0 : 1;
  }
  if (mode == "check" && argc >= 6 && valid_problem(argv[2]))
    return check(argv[2], argv[3], argv[4], argv[5], argc > 6);
  if (mode == "agree" && argc >= 7 && valid_problem(argv[4])) {
    const int m = atoi(argv[6]);
    if (m < 1)
      return usage();
    return agree(argv[2], argv[3], argv[4], std::string(argv[5]) == "quad", m,
                 std::vector<std::string>(argv + 7, argv + argc));
  }
  if ((mode == "run" || mode == "rundump" || mode == "coarse") && argc >= 6 &&
      valid_problem(argv[3])) {
    const std::string problem = argv[3];
    const bool quad = std::string(argv[4]) == "quad";
    const int m = atoi(argv[5]);
    if (m < 1)
      return usage();
    const std::string deck = problem + ".tul";
    if (!write_deck(make_mesh(problem, quad, m), deck.c_str()))
      return 1;
    std::vector<std::string> words = {argv[2]};
    if (quad)
      words.push_back("quad");
    for (int i = 6; i < argc; i++)
      words.push_back(argv[i]);
    words.push_back("-file");
    words.push_back(deck);
    const int status = run_program(words, false);
    if (status != 0) {
      fprintf(stderr, "tul_exact: %s ended with status %d\n", argv[2], status);
      return 1;
    }
    const std::string stem = problem + (quad ? ".q" : ".l");
    const std::string con = stem + ".con";
    // A coarse mesh solves with status 0; its errors are those of its few elements.
    const double tolerance = mode == "coarse" ? 0.1 : 0.01;
    int failed =
        check(problem, deck.c_str(), (stem + ".tulout").c_str(), con.c_str(), false, tolerance);
    if (mode != "rundump" || failed)
      return failed;
    std::vector<NodeResult> solved, dumped;
    if (!read_stresses(con.c_str(), solved) || rename(con.c_str(), "solved.con") != 0)
      return 1;
    words = {argv[2], quad ? "quad" : "linear", "dump", "-file", deck};
    if (!quad)
      std::swap(words[1], words[2]); // "dump linear": the linear names
    const int again = run_program(words, false);
    if (again != 0 || !read_stresses(con.c_str(), dumped) || dumped.size() != solved.size()) {
      fprintf(stderr, "tul_exact: the dump run ended with status %d\n", again);
      return 1;
    }
    double largest = 0.0, diff = 0.0;
    for (size_t i = 0; i < solved.size(); i++)
      for (int a = 0; a < 3; a++)
        for (int b = 0; b < 3; b++) {
          largest = std::fmax(largest, std::fabs(solved[i].sigma[a][b]));
          diff = std::fmax(diff, std::fabs(solved[i].sigma[a][b] - dumped[i].sigma[a][b]));
        }
    printf("dump: %zu nodal stresses, largest difference from the solve %.3e of %.3e\n",
           dumped.size(), diff, largest);
    return diff <= 1e-5 * largest ? 0 : 1;
  }
  return usage();
}
