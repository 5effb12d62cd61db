// Program check of the flexibility modes: writes the cube under tension with flexibility sets,
// runs a solver in the mode, checks the markers of the flexibility file (or of the solution
// and stress files in flexload mode) line by line, and requires every flexibility solution to
// equal the superposition of two direct solves by the reference program: the deck with the
// set's unit load added to its members' prescribed tractions, minus the deck without it.
//
//   tul_flex <solver> <reference> <flex|compflex|flexload>
//
// flex: a named kind-1 set on the loaded end face and a "cd_flex_set" on a free face.
// compflex: a component set (kind 2, three amplitudes) on the end face, its name longer than
// the 20 characters kept. flexload: a load set with values varying over the end face and a
// component set on a free face (flexload solves its first amplitude only), with gravity on,
// so that a unit response that picked up the body load would differ from the superposition.
// The face x = 0 has a prescribed displacement, which the unit responses must not carry.
// Exit status 0 when the layout and every solution agree.
#include "tul_decks.h"
#include "tul_files.h"

#include <string>
#include <vector>

namespace {

struct Member {
  int node, element; // 1-based
  double value;      // load value of a load member
};

struct FlexSet {
  const char *record;
  std::string name; // as written in the deck
  int kind;         // 1 or 2
  bool load;
  std::vector<Member> members;
};

struct Solution {
  int set;  // 1-based
  int axis; // 1..3
};

constexpr int divisions = 2;
constexpr double gravity = 2.0, density = 0.5;

// Elements of the cube's patches come in face order (x = 0, x = L, y = 0, y = L, z = 0, z = L),
// m x m each.
std::vector<Member>
face_members(const Mesh &mesh, int face, double (*value)(Vec x))
{
  std::vector<Member> members;
  const int per_face = divisions * divisions;
  for (int e = face * per_face; e < (face + 1) * per_face; e++)
    for (int id : mesh.elements[e].nodes)
      members.push_back({id, e + 1, value ? value(mesh.nodes[id - 1]) : 0.0});
  return members;
}

// The symmetry face x = 0 moved by a prescribed displacement: the base case then has nonzero
// prescribed values, which belong to it alone and not to the unit loads.
Mesh
shifted_cube(void)
{
  Mesh mesh = cube_mesh(divisions, false);
  for (int e = 0; e < divisions * divisions; e++)
    for (size_t k = 0; k < mesh.elements[e].nodes.size(); k++) {
      mesh.elements[e].codes[k][0] = 3;
      mesh.elements[e].values[k][0] = 1e-3;
    }
  return mesh;
}

double
end_load(Vec x)
{
  return 1.0 + 0.5 * x.y + 0.25 * x.z;
}

std::vector<FlexSet>
sets_of_mode(const Mesh &mesh, const std::string &mode)
{
  if (mode == "flex")
    return {{"cd_named_flex_set", "endface", 1, false, face_members(mesh, 1, nullptr)},
            {"cd_flex_set", "noname", 1, false, face_members(mesh, 3, nullptr)}};
  if (mode == "compflex")
    return {{"cd_named_component_flex_set", "end_face_components_of_the_cube", 2, false,
             face_members(mesh, 1, nullptr)}};
  return {{"cd_load_flex_set", "endload", 1, true, face_members(mesh, 1, end_load)},
          {"cd_named_component_flex_set", "topcomp", 2, false, face_members(mesh, 3, nullptr)}};
}

std::string
padded_name(const std::string &name)
{
  std::string n = name.substr(0, 20);
  n.resize(20, ' ');
  return n;
}

// The deck of the mesh, the body load of the mode, and the sets.
bool
write_flex_deck(const Mesh &mesh,
                const char *path,
                bool body_load,
                const std::vector<FlexSet> &sets)
{
  if (!write_deck(mesh, path))
    return false;
  FILE *f = fopen(path, "a");
  if (!f)
    return false;
  if (body_load)
    fprintf(f, "cd_region_rho\n1 %.17g\ncd_define_gravity\n%.17g\n", density, gravity);
  for (const FlexSet &s : sets) {
    fprintf(f, "%s\n", s.record);
    if (strcmp(s.record, "cd_flex_set") != 0)
      fprintf(f, "%s\n", s.name.c_str());
    for (const Member &m : s.members) {
      if (s.load)
        fprintf(f, "%d %d %.17g\n", m.node, m.element, m.value);
      else
        fprintf(f, "%d %d\n", m.node, m.element);
    }
    // A load member line holds a value, and so does the line that ends the list.
    fprintf(f, s.load ? "0 0 0\n" : "0 0\n");
  }
  return fclose(f) == 0;
}

Vec
element_normal(const Mesh &mesh, const Element &e)
{
  const Vec &a = mesh.nodes[e.nodes[0] - 1], &b = mesh.nodes[e.nodes[1] - 1],
            &c = mesh.nodes[e.nodes[2] - 1], &d = mesh.nodes[e.nodes[3] - 1];
  return unit(cross(c - a, d - b));
}

// The mesh with the unit load of the set's amplitude added to the prescribed tractions of its
// members: -f n for kind 1 (f = 1 for an ordinary member, -value for a load member), and for
// kind 2 the unit component along the axis, signed against the normal's component.
Mesh
loaded_mesh(const Mesh &base, const FlexSet &set, int axis)
{
  Mesh mesh = base;
  for (const Member &m : set.members) {
    Element &e = mesh.elements[m.element - 1];
    int k = 0;
    while (e.nodes[k] != m.node)
      k++;
    const Vec n = element_normal(base, e);
    const double f = set.load ? -m.value : 1.0;
    const double nf[3] = {n.x * f, n.y * f, n.z * f};
    for (int a = 0; a < 3; a++) {
      if (e.codes[k][a] != 4 && e.codes[k][a] != 5)
        continue;
      if (set.kind == 1)
        e.values[k][a] -= nf[a];
      else if (a == axis - 1)
        e.values[k][a] -= nf[a] >= 0.0 ? 1.0 : -1.0;
    }
  }
  return mesh;
}

struct Reader {
  const std::vector<std::string> &lines;
  size_t at = 0;
  std::string failure;

  bool expect(const std::string &text)
  {
    if (at < lines.size() && lines[at] == text) {
      at++;
      return true;
    }
    if (failure.empty())
      failure = "line " + std::to_string(at + 1) + ": expected [" + text + "], found [" +
                (at < lines.size() ? lines[at] : std::string("end of file")) + "]";
    return false;
  }
  // The records up to the line text (not included): [begin, end).
  bool until(const std::string &text, size_t *begin, size_t *end)
  {
    *begin = at;
    while (at < lines.size() && lines[at] != text)
      at++;
    *end = at;
    return expect(text);
  }
};

std::string
format5(int v)
{
  char buf[16];
  snprintf(buf, sizeof buf, "%5d", v);
  return buf;
}

struct Section {
  SolutionValues solution;
  std::vector<double> stresses; // flexload only
};

// Layout of the flexibility file; sections[0] is the base solution.
bool
read_flex_file(const std::string &path,
               const std::vector<FlexSet> &sets,
               const std::vector<Solution> &order,
               std::vector<Section> &sections)
{
  std::vector<std::string> lines;
  if (!read_lines(path, lines)) {
    fprintf(stderr, "tul_flex: cannot read %s\n", path.c_str());
    return false;
  }
  Reader r{lines, 0, {}};
  size_t b, e;
  sections.assign(1, {});
  bool ok = r.expect("BEGIN BASE_SOLUTION") && r.until("END BASE_SOLUTION", &b, &e) &&
            parse_solution(lines, b, e, sections[0].solution) && r.expect("BEGIN FLEX_MATRIX");
  for (const Solution &s : order) {
    if (!ok)
      break;
    const FlexSet &set = sets[s.set - 1];
    ok = r.expect("BEGIN FLEX_SOLUTION ") &&
         r.expect(set.kind == 1 ? "cd_named_flex_set" : "cd_named_component_flex_set") &&
         r.expect(std::string(20, ' ') + padded_name(set.name)) &&
         (set.kind == 1 || r.expect(format5(s.axis)));
    for (const Member &m : set.members)
      ok = ok && r.expect("  " + format5(m.node) + format5(m.element));
    sections.push_back({});
    ok = ok && r.expect("  " + format5(0) + format5(0)) && r.until("END FLEX_SOLUTION", &b, &e) &&
         parse_solution(lines, b, e, sections.back().solution);
  }
  ok = ok && r.expect("END FLEX_MATRIX");
  if (ok && r.at != lines.size())
    r.failure = "lines after END FLEX_MATRIX";
  if (!ok || !r.failure.empty()) {
    fprintf(stderr, "tul_flex: %s: %s\n", path.c_str(),
            r.failure.empty() ? "unreadable records" : r.failure.c_str());
    return false;
  }
  printf("flex: %s holds the base solution and %zu flexibility solutions\n", path.c_str(),
         order.size());
  return true;
}

// Layout of the solution and stress files of flexload mode: the base, then one solution per set
// between numbered markers.
bool
read_flexload_files(const std::string &stem, int set_count, std::vector<Section> &sections)
{
  std::vector<std::string> sol, con;
  if (!read_lines(stem + ".tulout", sol) || !read_lines(stem + ".con", con)) {
    fprintf(stderr, "tul_flex: cannot read %s.tulout or %s.con\n", stem.c_str(), stem.c_str());
    return false;
  }
  Reader rs{sol, 0, {}}, rc{con, 0, {}};
  size_t b, e;
  sections.assign(1, {});
  bool ok = rs.expect("BEGIN BASE_SOLUTION") && rs.until("END BASE_SOLUTION", &b, &e) &&
            parse_solution(sol, b, e, sections[0].solution);
  ok = ok && rc.until("BEGIN FLEX_SOLUTION " + format5(1), &b, &e) &&
       parse_stresses(con, b, e, sections[0].stresses);
  for (int s = 1; s <= set_count && ok; s++) {
    sections.push_back({});
    const std::string begin = "BEGIN FLEX_SOLUTION " + format5(s);
    const std::string end = "END FLEX_SOLUTION" + format5(s);
    if (s > 1)
      ok = rc.expect(begin);
    ok = ok && rs.expect(begin) && rs.until(end, &b, &e) &&
         parse_solution(sol, b, e, sections.back().solution) && rc.until(end, &b, &e) &&
         parse_stresses(con, b, e, sections.back().stresses);
  }
  if (ok && (rs.at != sol.size() || rc.at != con.size()))
    rs.failure = "lines after the last set";
  if (!ok || !rs.failure.empty() || !rc.failure.empty()) {
    fprintf(stderr, "tul_flex: %s: %s%s\n", stem.c_str(), rs.failure.c_str(), rc.failure.c_str());
    return false;
  }
  printf("flex: %s.tulout and %s.con hold the base solution and %d flexibility solutions\n",
         stem.c_str(), stem.c_str(), set_count);
  return true;
}

// A direct solve of the deck by the reference program: its solution and stresses.
bool
direct_solve(const char *reference, const Mesh &mesh, bool body_load, Section &out)
{
  if (!write_flex_deck(mesh, "direct.tul", body_load, {}))
    return false;
  const int status = run_program({reference, "-file", "direct.tul"}, true);
  std::vector<std::string> sol, con;
  if (status != 0 || !read_lines("direct.l.tulout", sol) || !read_lines("direct.l.con", con) ||
      !parse_solution(sol, 0, sol.size(), out.solution) ||
      !parse_stresses(con, 0, con.size(), out.stresses)) {
    fprintf(stderr, "tul_flex: the direct solve by %s ended with status %d\n", reference, status);
    return false;
  }
  return true;
}

// Eight digits in the solution file and six in the stress file; the superposition subtracts two
// solutions of the base's size, whose rounding the tolerances allow for.
bool
compare(const char *what, const Section &got, const Section &want, bool stresses)
{
  const double du = relative_difference(got.solution.u, want.solution.u);
  const double dt = relative_difference(got.solution.t, want.solution.t);
  const double ds = stresses ? relative_difference(got.stresses, want.stresses) : 0.0;
  printf("flex: %s: largest differences relative to the largest values: displacements %.3e, "
         "tractions %.3e",
         what, du, dt);
  if (stresses)
    printf(", nodal stresses %.3e", ds);
  printf("\n");
  return du <= 1e-5 && dt <= 1e-5 && ds <= 1e-4;
}

} // namespace

int
main(int argc, char **argv)
{
  if (argc != 4 || (strcmp(argv[3], "flex") != 0 && strcmp(argv[3], "compflex") != 0 &&
                    strcmp(argv[3], "flexload") != 0)) {
    fprintf(stderr, "usage: tul_flex <solver> <reference> <flex|compflex|flexload>\n");
    return 2;
  }
  const char *solver = argv[1], *reference = argv[2];
  const std::string mode = argv[3];
  const bool flexload = mode == "flexload";
  const Mesh mesh = shifted_cube();
  const std::vector<FlexSet> sets = sets_of_mode(mesh, mode);
  if (!write_flex_deck(mesh, "cube.tul", flexload, sets))
    return 1;
  const int status = run_program({solver, mode, "-file", "cube.tul"}, false);
  if (status != 0) {
    fprintf(stderr, "tul_flex: %s ended with status %d\n", solver, status);
    return 1;
  }

  // The solutions in file order: every amplitude of every set, or each set's first.
  std::vector<Solution> order;
  for (size_t s = 0; s < sets.size(); s++)
    for (int a = 1; a <= (sets[s].kind == 2 && !flexload ? 3 : 1); a++)
      order.push_back({static_cast<int>(s) + 1, a});
  std::vector<Section> sections;
  if (flexload ? !read_flexload_files("cube.q", static_cast<int>(sets.size()), sections)
               : !read_flex_file("cube.q.flex", sets, order, sections))
    return 1;

  Section base;
  if (!direct_solve(reference, mesh, flexload, base))
    return 1;
  bool ok = compare("base solution", sections[0], base, flexload);
  for (size_t i = 0; i < order.size(); i++) {
    Section loaded;
    if (!direct_solve(reference, loaded_mesh(mesh, sets[order[i].set - 1], order[i].axis), flexload,
                      loaded))
      return 1;
    Section unit;
    unit.solution.u = difference(loaded.solution.u, base.solution.u);
    unit.solution.t = difference(loaded.solution.t, base.solution.t);
    unit.stresses = difference(loaded.stresses, base.stresses);
    const std::string what =
        "set " + std::to_string(order[i].set) + " axis " + std::to_string(order[i].axis);
    ok = compare(what.c_str(), sections[i + 1], unit, flexload) && ok;
  }
  return ok ? 0 : 1;
}
