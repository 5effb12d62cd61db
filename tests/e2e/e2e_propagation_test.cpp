// The automatic propagation loop of fr_run ("steps N") on the bundled penny crack through our
// own direct solver: K_I of every step against 2 sigma sqrt(a / pi) for the radius the step's
// front reached, the radius after each step against the power law, the front in the crack
// plane, the step files, a second run refused, and a solver failing at a later step; the
// semicircular surface crack over five steps against the Newman-Raju equation for the depth
// and length each step's front reached.

#include "Host/host_run.h"
#include "Host/test/host_run_fixture.h"
#include "e2e_newman_raju.h"

#include "Gas/gas_crk.h"

#include "Gbl/gbl_fys.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Odcp/odc_object.h"
#include "Red/test/red_check.h"
#include "Red/test/red_hier_fixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSigma = 100, kDa = 0.1, kPower = 2;

struct Point {
  double x, y, z, ki;
};

// The points of the first front of a step's K table.
std::vector<Point>
step_table(const std::string &path)
{
  std::ifstream in(path);
  std::vector<Point> out;
  std::string line;
  while (std::getline(in, line)) {
    int k = 0;
    Point p{};
    double kii = 0, kiii = 0, kink = 0;
    if (std::sscanf(line.c_str(), "%d %lf %lf %lf %lf %lf %lf %lf", &k, &p.x, &p.y, &p.z, &p.ki,
                    &kii, &kiii, &kink) == 8)
      out.push_back(p);
  }
  return out;
}

double
radius(const Point &p)
{
  return std::hypot(p.x, p.y);
}

// The mean radius of a closed front, its repeated last point counted once.
double
mean_radius(const std::vector<Point> &pts)
{
  double s = 0;
  const size_t n = pts.size() - 1;
  for (size_t i = 0; i < n; i++)
    s += radius(pts[i]);
  return s / double(n);
}

// The elements of a solver deck by the coordinates of their corners (quadratic quadrilaterals
// and triangles list their corners first).
using Corner = std::array<long, 3>;
struct DeckElement {
  std::vector<int> ids;
  std::vector<Corner> corners;
};

std::vector<DeckElement>
deck_elements(const std::string &path)
{
  std::ifstream in(path);
  std::map<int, Corner> nodes;
  std::vector<std::vector<int>> conn;
  std::string line;
  // Coordinates to a tenth of a micrometre, so that equal points compare equal.
  auto at = [](double v) { return std::lround(v * 1e7); };
  while (std::getline(in, line)) {
    if (line == "cd_define_node" && std::getline(in, line)) {
      std::istringstream f(line);
      int id = 0;
      double x = 0, y = 0, z = 0;
      f >> id >> x >> y >> z;
      nodes[id] = Corner{at(x), at(y), at(z)};
    } else if (line == "cd_define_element" && std::getline(in, line)) {
      std::istringstream f(line);
      int id = 0, kind = 0, n = 0;
      f >> id >> kind;
      std::vector<int> ns;
      while (f >> n)
        ns.push_back(n);
      ns.resize(ns.size() == 8 ? 4 : 3);
      conn.push_back(ns);
    }
  }
  std::vector<DeckElement> out;
  for (const std::vector<int> &ns : conn) {
    DeckElement e{ns, {}};
    for (int n : ns)
      if (nodes.count(n))
        e.corners.push_back(nodes[n]);
    out.push_back(e);
  }
  return out;
}

// The sides of the elements (pairs of corner nodes) used other than twice: none on a closed
// boundary whose element meshes meet node to node (the two faces of a crack have nodes of
// their own).
int
unmatched_element_sides(const std::vector<DeckElement> &elements)
{
  std::map<std::pair<int, int>, int> uses;
  for (const DeckElement &e : elements)
    for (size_t i = 0; i < e.ids.size(); i++) {
      int a = e.ids[i], b = e.ids[(i + 1) % e.ids.size()];
      if (b < a)
        std::swap(a, b);
      uses[{a, b}]++;
    }
  int odd = 0;
  for (const auto &u : uses)
    odd += u.second != 2 ? 1 : 0;
  return odd;
}

// The crack-plane elements within the radius, each by its sorted corners, in sorted order.
std::vector<std::vector<Corner>>
crack_elements_within(const std::vector<DeckElement> &elements, double r)
{
  std::vector<std::vector<Corner>> out;
  for (const DeckElement &e : elements) {
    const bool inside =
        !e.corners.empty() && std::all_of(e.corners.begin(), e.corners.end(), [r](const Corner &c) {
          return c[2] == 0 && std::hypot(c[0] * 1e-7, c[1] * 1e-7) <= r + 1e-6;
        });
    if (!inside)
      continue;
    std::vector<Corner> c = e.corners;
    std::sort(c.begin(), c.end());
    out.push_back(c);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The rows of crack-plane elements crossed by the ray from r0 to r1 along the positive x axis:
// the distinct corner radii within 1e-3 of it (the grown front's nodes lie that close to the
// plane), less one.
int
crack_rows_on_x_axis(const std::vector<DeckElement> &elements, double r0, double r1)
{
  std::set<long> xs;
  for (const DeckElement &e : elements)
    for (const Corner &c : e.corners)
      if (std::labs(c[1]) <= 10000 && std::labs(c[2]) <= 10000 && c[0] * 1e-7 >= r0 - 1e-6 &&
          c[0] * 1e-7 <= r1 + 1e-6)
        xs.insert(c[0]);
  return xs.empty() ? 0 : int(xs.size()) - 1;
}

std::string
penny_job(int steps, const std::string &element = "quad")
{
  std::istringstream in(red_file_bytes(std::string(E2E_EXAMPLES_DIR) + "/penny.job"));
  std::string text, line;
  while (std::getline(in, line))
    if (line.rfind("element ", 0) == 0)
      text += "element " + element + "\n";
    else if (line.rfind("ki_exact", 0) != 0)
      text += line + "\n";
  return text + "steps " + std::to_string(steps) + "\n";
}

class E2eProp : public HostRun {
protected:
  void write_penny(int steps, const std::string &element = "quad")
  {
    host_write(at("penny.job"), penny_job(steps, element));
    host_write(at("penny.dat"), red_file_bytes(std::string(E2E_EXAMPLES_DIR) + "/penny.dat"));
  }
  std::string step(int n, const char *ext) const
  {
    return at("penny_STEP_" + std::to_string(n) + ext);
  }
};

// Three steps here; the long label runs five (E2E_PENNY_STEPS).
int
penny_steps()
{
  const char *v = std::getenv("E2E_PENNY_STEPS");
  const int n = v ? std::atoi(v) : 0;
  return n >= 1 && n <= 10 ? n : 3;
}

TEST_F(E2eProp, PennyGrowsAsACircleAtThePowerLawRate)
{
  const int steps = penny_steps();
  write_penny(steps);
  use_real_solver();
  const HostRunResult r = run("penny.job");
  ASSERT_EQ(r.status, HostExitOk) << r.err;
  EXPECT_NE(r.out.find("Completed " + std::to_string(steps) + " step(s) of propagation."),
            std::string::npos);
  for (int n = 1; n <= steps; n++)
    for (const char *ext : {".fys", ".tul", ".sifs.txt"})
      EXPECT_TRUE(host_exists(step(n, ext))) << n << ext;
  EXPECT_TRUE(host_exists(step(steps + 1, ".fys")));
  EXPECT_FALSE(host_exists(step(steps + 1, ".tul")));
  EXPECT_FALSE(host_exists(step(steps + 2, ".fys")));

  double predicted = 1.0;
  std::vector<double> radii;
  for (int n = 1; n <= steps; n++) {
    SCOPED_TRACE("step " + std::to_string(n));
    const std::vector<Point> pts = step_table(step(n, ".sifs.txt"));
    ASSERT_GE(pts.size(), 20u);
    const double a = mean_radius(pts);
    radii.push_back(a);
    // The front the step solved is where the power law put it.
    EXPECT_NEAR(a, predicted, 0.05 * kDa);
    const double exact = 2 * kSigma * std::sqrt(a / kPi);
    double kmax = 0, worst = 0;
    for (const Point &p : pts) {
      kmax = std::max(kmax, p.ki);
      worst = std::max(worst, std::fabs(p.ki - exact) / exact);
      // A circle in the crack plane.
      EXPECT_NEAR(radius(p), a, 0.01 * a);
      EXPECT_NEAR(p.z, 0.0, 1e-3);
    }
    EXPECT_LT(worst, 0.02) << "K_I against " << exact;
    std::printf("step %d: radius %.4f, worst K_I error %.2f%%\n", n, a, 100 * worst);
    double grow = 0;
    for (size_t i = 0; i + 1 < pts.size(); i++)
      grow += kDa * std::pow(pts[i].ki / kmax, kPower);
    predicted = a + grow / double(pts.size() - 1);
  }

  // Every step's elements meet node to node, the meshes the growth kept among the new ones;
  // the inner crack faces (within half the first radius), which no growth reaches, keep the
  // elements of the first step.
  const std::vector<std::vector<Corner>> inner =
      crack_elements_within(deck_elements(step(1, ".tul")), 0.5);
  EXPECT_FALSE(inner.empty());
  for (int n = 1; n <= steps; n++) {
    SCOPED_TRACE("deck of step " + std::to_string(n));
    const std::vector<DeckElement> elements = deck_elements(step(n, ".tul"));
    ASSERT_FALSE(elements.empty());
    EXPECT_EQ(unmatched_element_sides(elements), 0);
    EXPECT_TRUE(crack_elements_within(elements, 0.5) == inner);
    // The annulus from 0.5 to the front holds the rows a first meshing of the grown penny
    // would give it (graded from front_size 0.05 up to crack_mesh_size 0.3 with the mean of
    // the two sizes), and at most one more, the row the growth strip keeps beside the band;
    // the remesh does not fill the faces behind the band with rows as fine as the band's.
    const double a = radii[size_t(n - 1)];
    const int first = int(std::ceil(2 * (a - 0.5) / (0.05 + 0.3) - 1e-4));
    const int rows = crack_rows_on_x_axis(elements, 0.5, a + 0.01);
    EXPECT_GE(rows, first);
    EXPECT_LE(rows, first + 1) << "radius " << a;
  }

  // The model after the last step and every step's model pass the kernel's checks on all
  // five levels.
  EXPECT_EQ(red_check_report(), "");
  EXPECT_EQ(red_hier_report(), "");
  for (int n = 1; n <= steps + 1; n++) {
    SCOPED_TRACE("model of step " + std::to_string(n));
    gbl_vldrreset();
    int vers[2] = {0, 0};
    ASSERT_EQ(gbl_read_fys(step(n, ".fys").c_str(), vers, 0), 1);
    EXPECT_EQ(red_check_report(), "");
    EXPECT_EQ(red_hier_report(), "");
  }

  // A second run into the same directory is refused before any work and changes nothing.
  const std::string before = red_file_bytes(step(1, ".fys"));
  const auto listed = [&] {
    std::vector<std::string> names;
    for (const auto &e : std::filesystem::directory_iterator(dir()))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::string> files = listed();
  const HostRunResult again = run("penny.job");
  EXPECT_EQ(again.status, HostExitSave);
  EXPECT_NE(again.err.find("penny_STEP_1.fys exists"), std::string::npos) << again.err;
  EXPECT_EQ(listed(), files);
  EXPECT_EQ(red_file_bytes(step(1, ".fys")), before);
}

// With quadratic triangles every step's first row along the front, the grown fronts' bands
// too, is of quarter-point quadrilaterals (the bands were triangles, K_II and K_III up to 3 % of
// K_I at the third step, and no warning said so), and K_I follows the grown radius.
TEST_F(E2eProp, TrianglePennyKeepsQuadrilateralsAlongEveryGrownFront)
{
  constexpr int kSteps = 2;
  write_penny(kSteps, "tri");
  use_real_solver();
  const HostRunResult r = run("penny.job");
  ASSERT_EQ(r.status, HostExitOk) << r.err;
  EXPECT_EQ(r.err.find("quadratic triangles along its fronts"), std::string::npos) << r.err;
  for (int n = 1; n <= kSteps; n++) {
    SCOPED_TRACE("step " + std::to_string(n));
    const std::vector<Point> pts = step_table(step(n, ".sifs.txt"));
    ASSERT_EQ(pts.size(), 25u);
    const double a = mean_radius(pts);
    const double exact = 2 * kSigma * std::sqrt(a / kPi);
    double worst = 0;
    for (const Point &p : pts)
      worst = std::max(worst, std::fabs(p.ki - exact) / exact);
    std::printf("triangles, step %d: radius %.4f, worst K_I error %.2f%%\n", n, a, 100 * worst);
    // The bundled block [-5, 5]^3 raises K_I by about 0.7 %.
    EXPECT_LT(worst, 0.015) << "K_I against " << exact;
    // The elements with a side between two front nodes, 24 on each face of the crack.
    auto on_front = [&](const Corner &c) {
      return std::any_of(pts.begin(), pts.end(), [&](const Point &p) {
        return std::hypot(c[0] * 1e-7 - p.x, c[1] * 1e-7 - p.y, c[2] * 1e-7 - p.z) < 1e-4;
      });
    };
    const std::vector<DeckElement> elements = deck_elements(step(n, ".tul"));
    EXPECT_EQ(unmatched_element_sides(elements), 0);
    int quads = 0, triangles = 0;
    for (const DeckElement &e : elements) {
      const long on = std::count_if(e.corners.begin(), e.corners.end(), on_front);
      if (on >= 2)
        (e.corners.size() == 4 ? quads : triangles)++;
    }
    EXPECT_EQ(quads, 48);
    EXPECT_EQ(triangles, 0);
  }
}

TEST_F(E2eProp, SolverFailingAtALaterStepKeepsTheStepsBefore)
{
  write_penny(3);
  const std::string bin = at("bin/tul_gauss");
  std::filesystem::create_symlink(E2E_TUL_FAILAT, bin);
  setenv("PATH", (dir() + "/bin:" + std::getenv("PATH")).c_str(), 1);
  setenv("E2E_FAIL_STEP", "2", 1);
  setenv("E2E_REAL_SOLVER", (std::string(HOST_TUL_SOLVER_DIR) + "/tul_gauss").c_str(), 1);
  const HostRunResult r = run("penny.job");
  unsetenv("E2E_FAIL_STEP");
  unsetenv("E2E_REAL_SOLVER");
  EXPECT_EQ(r.status, HostExitSolverStatus);
  EXPECT_NE(r.err.find("fr_run: step 2: solver status: tul_gauss ended with status 1"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.out.find("Solver failed at step 2 with status 1"), std::string::npos);
  for (const char *ext : {".fys", ".tul", ".sifs.txt"})
    EXPECT_TRUE(host_exists(step(1, ext))) << ext;
  EXPECT_EQ(step_table(step(1, ".sifs.txt")).size(), 25u);
  // The step that failed wrote its model and deck and nothing after them.
  EXPECT_TRUE(host_exists(step(2, ".tul")));
  EXPECT_FALSE(host_exists(step(2, ".sifs.txt")));
  EXPECT_FALSE(host_exists(step(3, ".fys")));
  EXPECT_FALSE(host_exists(step(4, ".fys")));
}

TEST_F(E2eProp, SolverFailingAtTheFirstStepWritesNoLaterFile)
{
  write_penny(2);
  use_stand_in(1);
  const HostRunResult r = run("penny.job");
  EXPECT_EQ(r.status, HostExitSolverStatus);
  EXPECT_NE(r.err.find("fr_run: step 1: solver status:"), std::string::npos) << r.err;
  EXPECT_TRUE(host_exists(step(1, ".tul")));
  EXPECT_FALSE(host_exists(step(1, ".sifs.txt")));
  EXPECT_FALSE(host_exists(step(2, ".fys")));
  // The same solver without results: the import stage.
  std::filesystem::remove(step(1, ".fys"));
  std::filesystem::remove(step(1, ".tul"));
  use_stand_in(0);
  const HostRunResult i = run("penny.job");
  EXPECT_EQ(i.status, HostExitImport);
  EXPECT_NE(i.err.find("fr_run: step 1: import:"), std::string::npos) << i.err;
  EXPECT_FALSE(host_exists(step(2, ".fys")));
}

} // namespace

namespace {

// A job whose own name fits but whose final step model's name would pass the solver's limit
// is refused before the first step, with that cause.
TEST_F(E2eProp, JobNameTooLongForTheStepFilesIsRefused)
{
  use_real_solver();
  const std::string stem(76, 'p');
  host_write(at(stem + ".job"), penny_job(2));
  host_write(at("penny.dat"), red_file_bytes(std::string(E2E_EXAMPLES_DIR) + "/penny.dat"));
  const HostRunResult r = run(stem + ".job");
  EXPECT_EQ(r.status, HostExitJob);
  EXPECT_NE(r.err.find("too long for the step files"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(stem + "_STEP_3"), std::string::npos) << r.err;
  EXPECT_FALSE(host_exists(at(stem + "_STEP_1.fys")));
  EXPECT_FALSE(host_exists(at(stem + "_STEP_1.tul")));
}

} // namespace

namespace {

// The number of mesh edges along the fronts of the model's one crack.
int
front_elements()
{
  int n = 0;
  gas_GetNumCRKs(&n);
  OdcObject crk = 0;
  if (n != 1 || gas_GetCRK(gas_CrknumOfSlot(1), &crk) != gasTrue)
    return -1;
  OdcSendMsg(crk, "setNumCrkFrntElems", 0, 0, 0, 0, 0, 0);
  return static_cast<int>(OdcSendMsg(crk, "getNumCrkFrntElems", 0, 0, 0, 0, 0, 0));
}

// The semicircular surface crack of a = c = 1 in the block [-5, 5] x [0, 5] x [-5, 5] (its
// mouth on y = 0, its plane z = 0) grows five steps. Each step's front is measured from the
// points of its K table: the depth a is that of the deepest point, the half-length c half the
// distance between the two points on the free surface. K_I at every point of parametric angle
// 10 to 170 degrees is within 5 % of the Newman-Raju equation for that a and c; the deepest
// point grows at the power law's rate; every step's model passes the kernel's checks and keeps
// at least the front elements of the step before (the front's cut follows its length along
// the curve: measured by its chord, the grown front lost a third of its elements per step and
// K_I fell 8 % below the equation by the fifth step).
TEST_F(E2eProp, SurfaceCrackFollowsNewmanRajuOverFiveSteps)
{
  const std::string tests_dir = E2E_TESTS_DIR;
  constexpr int kSteps = 5;
  constexpr double kThickness = 5, kHalfWidth = 5;
  host_write(at("surface.job"),
             red_file_bytes(tests_dir + "/surface.job") + "steps " + std::to_string(kSteps) + "\n");
  host_write(at("surface.dat"), red_file_bytes(tests_dir + "/surface.dat"));
  use_real_solver();
  const HostRunResult r = run("surface.job");
  ASSERT_EQ(r.status, HostExitOk) << r.err;
  EXPECT_NE(r.out.find("Completed " + std::to_string(kSteps) + " step(s) of propagation."),
            std::string::npos);
  const auto step = [&](int n, const char *ext) {
    return at("surface_STEP_" + std::to_string(n) + ext);
  };
  double a_before = 0, predicted_da = 0;
  for (int n = 1; n <= kSteps; n++) {
    SCOPED_TRACE("step " + std::to_string(n));
    const std::vector<Point> pts = step_table(step(n, ".sifs.txt"));
    ASSERT_GE(pts.size(), 20u);
    const Point &s0 = pts.front(), &s1 = pts.back();
    EXPECT_NEAR(s0.y, 0.0, 1e-3);
    EXPECT_NEAR(s1.y, 0.0, 1e-3);
    const double c = std::fabs(s1.x - s0.x) / 2, x0 = (s0.x + s1.x) / 2;
    size_t deepest = 0;
    for (size_t i = 0; i < pts.size(); i++)
      if (pts[i].y > pts[deepest].y)
        deepest = i;
    const double a = pts[deepest].y;
    // The equation holds for a / c up to 1; the surface grows faster than the depth here.
    ASSERT_LE(a, c);
    if (n > 1) {
      EXPECT_NEAR(a - a_before, predicted_da, 0.1 * predicted_da);
    }
    double worst = 0, kmax = 0;
    int checked = 0;
    for (const Point &p : pts) {
      kmax = std::max(kmax, p.ki);
      // Near the plane: the small kinks of the residual K_II and K_III only.
      EXPECT_NEAR(p.z, 0.0, 0.02) << "point at " << p.x << " " << p.y;
      const double phi = std::atan2(p.y / a, (p.x - x0) / c);
      const double deg = phi * 180 / kPi;
      if (deg < 10 || deg > 170)
        continue;
      const double want =
          newman_raju(kSigma, a, c, kThickness, kHalfWidth, phi <= kPi / 2 ? phi : kPi - phi);
      worst = std::max(worst, std::fabs(p.ki - want) / want);
      EXPECT_NEAR(p.ki, want, 0.05 * want) << "at " << deg << " degrees";
      checked++;
    }
    EXPECT_GE(checked, 20);
    // The step's element meshes meet node to node.
    EXPECT_EQ(unmatched_element_sides(deck_elements(step(n, ".tul"))), 0);
    std::printf("step %d: a %.4f, c %.4f, worst K_I error %.2f%% over %d points\n", n, a, c,
                100 * worst, checked);
    a_before = a;
    predicted_da = kDa * std::pow(pts[deepest].ki / kmax, kPower);
  }

  // Every step's model and the final one pass the kernel's checks on all five levels.
  EXPECT_EQ(red_check_report(), "");
  EXPECT_EQ(red_hier_report(), "");
  int elements_before = 0;
  for (int n = 1; n <= kSteps + 1; n++) {
    SCOPED_TRACE("model of step " + std::to_string(n));
    gbl_vldrreset();
    int vers[2] = {0, 0};
    ASSERT_EQ(gbl_read_fys(step(n, ".fys").c_str(), vers, 0), 1);
    EXPECT_EQ(red_check_report(), "");
    EXPECT_EQ(red_hier_report(), "");
    const int elements = front_elements();
    EXPECT_GE(elements, elements_before);
    elements_before = elements;
  }
}

} // namespace
