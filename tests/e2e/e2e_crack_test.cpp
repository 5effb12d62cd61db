// The whole road on cracked blocks, from the geometry file to the saved grown model through our
// own direct solver: a penny-shaped crack against K_I = 2 sigma sqrt(a / pi), a semicircular
// surface crack against the Newman-Raju equation, one growth step of max_da on each, and the
// grown model checked on all five levels and read back.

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
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSigma = 100, kA = 1, kDa = 0.1;

struct Point {
  double x, y, z;
};

// One front of the run's summary: its points with K_I, K_II, K_III and the kink angle, and the
// vertices of the front after growth.
struct Front {
  std::vector<Point> pts;
  std::vector<double> ki, kii, kiii, kink, r;
  std::vector<Point> grown;
  std::vector<Point> fitted;
};

std::vector<Front>
fronts_of(const std::string &out)
{
  std::vector<Front> fronts;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    int c = 0, f = 0;
    size_t n = 0;
    if (std::sscanf(line.c_str(), "crack %d front %d: %zu points", &c, &f, &n) == 3) {
      Front fr;
      std::getline(in, line); // the column heads
      for (size_t i = 0; i < n && std::getline(in, line); i++) {
        int k = 0;
        Point p{};
        double ki = 0, kii = 0, kiii = 0, kink = 0, r = 0;
        std::sscanf(line.c_str(), "%d %lf %lf %lf %lf %lf %lf %lf %lf", &k, &p.x, &p.y, &p.z, &ki,
                    &kii, &kiii, &kink, &r);
        fr.pts.push_back(p);
        fr.ki.push_back(ki);
        fr.kii.push_back(kii);
        fr.kiii.push_back(kiii);
        fr.kink.push_back(kink);
        fr.r.push_back(r);
      }
      fronts.push_back(fr);
    } else if (std::sscanf(line.c_str(), "crack %d front %d after growth: %zu vertices", &c, &f,
                           &n) == 3 &&
               !fronts.empty()) {
      for (size_t i = 0; i < n && std::getline(in, line); i++) {
        int k = 0;
        Point p{};
        std::sscanf(line.c_str(), "%d %lf %lf %lf", &k, &p.x, &p.y, &p.z);
        fronts.back().grown.push_back(p);
      }
    } else if (std::sscanf(line.c_str(), "crack %d front %d fitted: %zu points", &c, &f, &n) == 3 &&
               !fronts.empty()) {
      for (size_t i = 0; i < n && std::getline(in, line); i++) {
        int k = 0;
        Point p{};
        std::sscanf(line.c_str(), "%d %lf %lf %lf", &k, &p.x, &p.y, &p.z);
        fronts.back().fitted.push_back(p);
      }
    }
  }
  return fronts;
}

// Distance from p to the polyline.
double
distance_to(const Point &p, const std::vector<Point> &line)
{
  double best = 1e30;
  for (size_t i = 0; i + 1 < line.size(); i++) {
    const Point a = line[i], b = line[i + 1];
    const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    const double len2 = dx * dx + dy * dy + dz * dz;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy + (p.z - a.z) * dz) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y, ez = a.z + t * dz - p.z;
    best = std::min(best, std::sqrt(ex * ex + ey * ey + ez * ez));
  }
  return best;
}

// The point of the largest K_I.
size_t
top_point(const Front &f)
{
  size_t top = 0;
  for (size_t i = 0; i < f.ki.size(); i++)
    if (f.ki[i] > f.ki[top])
      top = i;
  return top;
}

struct Counts {
  std::vector<size_t> levels;
  int cracks = 0, fronts = 0;
};

Counts
counts_now()
{
  Counts c;
  for (int l = GEO_MODEL; l <= MSH_MODEL; l++) {
    const auto level = static_cast<M_sub_type>(l);
    c.levels.push_back(red_hier_regions(level).size());
    c.levels.push_back(red_hier_faces(level).size());
    c.levels.push_back(red_hier_edges(level).size());
    c.levels.push_back(red_hier_vertices(level).size());
  }
  gas_GetNumCRKs(&c.cracks);
  for (int s = 1; s <= c.cracks; s++) {
    OdcObject crk = 0;
    if (gas_GetCRK(gas_CrknumOfSlot(s), &crk) == gasTrue)
      c.fronts += static_cast<int>(OdcSendMsg(crk, "getNumFronts", 0, 0, 0, 0, 0, 0));
  }
  return c;
}

class E2eCrack : public HostRun {
protected:
  // The run of a job copied with its geometry into the test's directory, timed; the grown
  // model checked by the kernel and read back with the same counts and fronts.
  std::vector<Front>
  run_and_check(const std::string &job, const std::string &geometry, const std::string &src_dir)
  {
    host_write(at(job + ".job"), red_file_bytes(src_dir + "/" + job + ".job"));
    host_write(at(geometry), red_file_bytes(src_dir + "/" + geometry));
    const auto t0 = std::chrono::steady_clock::now();
    const HostRunResult r = run(job + ".job");
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%s: %.1f s\n", job.c_str(), s);
    EXPECT_EQ(r.status, HostExitOk) << r.err;
    EXPECT_EQ(r.err, "");
    std::printf("%s", r.out.c_str());
    EXPECT_EQ(red_check_report(), "");
    EXPECT_EQ(red_hier_report(), "");
    const Counts before = counts_now();
    EXPECT_EQ(before.cracks, 1);
    EXPECT_GE(before.fronts, 1);
    gbl_vldrreset();
    int vers[2] = {0, 0};
    EXPECT_EQ(gbl_read_fys(at(job + "_STEP_2.fys").c_str(), vers, 0), 1);
    const Counts after = counts_now();
    EXPECT_EQ(after.levels, before.levels);
    EXPECT_EQ(after.cracks, before.cracks);
    EXPECT_EQ(after.fronts, before.fronts);
    return fronts_of(r.out);
  }
};

// The bundled penny (the internal penny crack: a circular front, 24 quarter-point elements
// along it, the first row behind it 0.05 a wide) against 2 sigma sqrt(a / pi) itself at every
// front point, the opening read 0.05 a behind the front without any correction.
// Growth follows the power law of the job: point i moves max_da (K_I,i / K_I,max)^2.
TEST_F(E2eCrack, PennyCrackMatchesTheClosedFormAndGrowsByThePowerLaw)
{
  use_real_solver();
  const std::vector<Front> fronts = run_and_check("penny", "penny.dat", E2E_EXAMPLES_DIR);
  ASSERT_EQ(fronts.size(), 1u);
  const Front &f = fronts[0];
  ASSERT_GE(f.pts.size(), 25u);
  const double exact = 2 * kSigma * std::sqrt(kA / kPi);
  double worst = 0, worst_ii = 0, worst_iii = 0;
  // The points lie on the front curve: each quarter arc is the free-end spline through 33
  // points of the circle (through nine it fell up to 1.9e-3 a inside it next to the arc's ends,
  // and K_I there was up to 0.4 % below K_I elsewhere).
  for (size_t i = 0; i < f.pts.size(); i++) {
    ASSERT_GT(f.r[i], 0) << "point " << i;
    EXPECT_NEAR(std::hypot(f.pts[i].x, f.pts[i].y), kA, 2e-4 * kA) << "point " << i;
    worst = std::max(worst, std::fabs(f.ki[i] - exact) / exact);
    worst_ii = std::max(worst_ii, std::fabs(f.kii[i]) / exact);
    worst_iii = std::max(worst_iii, std::fabs(f.kiii[i]) / exact);
    EXPECT_NEAR(f.ki[i], exact, 0.02 * exact) << "point " << i << " r " << f.r[i];
    EXPECT_LT(std::fabs(f.kii[i]), 0.02 * exact) << "point " << i;
    EXPECT_LT(std::fabs(f.kiii[i]), 0.02 * exact) << "point " << i;
    EXPECT_LT(std::fabs(f.kink[i]), 2.0) << "point " << i;
  }
  std::printf("penny: worst error against 2 sigma sqrt(a/pi) over %zu points: K_I %.2f%%, "
              "K_II %.2f%%, K_III %.2f%%\n",
              f.pts.size(), 100 * worst, 100 * worst_ii, 100 * worst_iii);
  // The figures the README publishes for this example.
  constexpr double kPublishedKi = 0.002, kPublishedShear = 0.002, kPublishedFit = 0.042;
  EXPECT_LT(worst, kPublishedKi);
  EXPECT_LT(worst_ii, kPublishedShear);
  EXPECT_LT(worst_iii, kPublishedShear);
  // The grown front: in the crack plane, up to the kink that the residual K_II gives (below
  // two degrees, da tan(kink) off the plane); each vertex where the power law puts the point of
  // the same angle, so that the point of the largest K_I moves by max_da.
  ASSERT_GE(f.grown.size(), 3u);
  const size_t top = top_point(f);
  for (const Point &p : f.grown) {
    EXPECT_NEAR(p.z, 0, 0.05 * kDa);
    const double at = std::atan2(p.y, p.x);
    size_t near = 0;
    for (size_t i = 1; i < f.pts.size(); i++)
      if (std::fabs(std::remainder(std::atan2(f.pts[i].y, f.pts[i].x) - at, 2 * kPi)) <
          std::fabs(std::remainder(std::atan2(f.pts[near].y, f.pts[near].x) - at, 2 * kPi)))
        near = i;
    const double ratio = f.ki[near] / f.ki[top];
    EXPECT_NEAR(std::hypot(p.x, p.y),
                std::hypot(f.pts[near].x, f.pts[near].y) + kDa * ratio * ratio, 0.05 * kDa)
        << "vertex at " << p.x << " " << p.y;
  }
  // Every fitted point of the new front: in the crack plane, at radius a + da within 5 % of
  // da. The closed front is fitted with one cubic per quarter arc over chord length, which
  // even through points exactly on the circle falls 3.6e-3 (a + da) inside it halfway
  // between two vertices: 4 % of da here, leaving 1 % for the spread of K_I.
  ASSERT_EQ(f.fitted.size(), f.pts.size());
  double worst_fit = 0;
  for (const Point &p : f.fitted) {
    EXPECT_NEAR(p.z, 0, 0.05 * kDa) << "fitted point at " << p.x << " " << p.y;
    EXPECT_NEAR(std::hypot(p.x, p.y), kA + kDa, 0.05 * kDa)
        << "fitted point at " << p.x << " " << p.y;
    worst_fit = std::max(worst_fit, std::fabs(std::hypot(p.x, p.y) - kA - kDa));
  }
  std::printf("penny: fitted new front within %.2f%% of da of radius a + da\n",
              100 * worst_fit / kDa);
  EXPECT_LT(worst_fit, kPublishedFit * kDa);
}

// K_I along the front away from the free surface, through the whole run, the grown model
// checked and read back.
TEST_F(E2eCrack, SurfaceCrackMatchesNewmanRaju)
{
  use_real_solver();
  const std::vector<Front> fronts = run_and_check("surface", "surface.dat", E2E_TESTS_DIR);
  ASSERT_EQ(fronts.size(), 1u);
  const Front &f = fronts[0];
  double worst = 0;
  int checked = 0;
  for (size_t i = 0; i < f.pts.size(); i++) {
    const double phi = std::atan2(f.pts[i].y / kA, f.pts[i].x / kA);
    const double deg = phi * 180 / kPi;
    if (deg < 10 || deg > 170)
      continue;
    const double want = newman_raju(kSigma, kA, kA, 5, 5, phi <= kPi / 2 ? phi : kPi - phi);
    worst = std::max(worst, std::fabs(f.ki[i] - want) / want);
    EXPECT_NEAR(f.ki[i], want, 0.05 * want) << "point " << i << " at " << deg << " degrees";
    checked++;
  }
  EXPECT_GE(checked, 20);
  std::printf("surface: worst K_I error %.2f%% over %d points\n", 100 * worst, checked);
  // The open front grows into one edge between its two new tips on the free surface, along
  // the fitted points of the new front; the point of the largest K_I moves by max_da.
  ASSERT_EQ(f.grown.size(), 2u);
  for (const Point &p : f.grown)
    EXPECT_NEAR(p.y, 0, 1e-4) << "tip at " << p.x << " " << p.z;
  ASSERT_EQ(f.fitted.size(), f.pts.size());
  const size_t top = top_point(f);
  EXPECT_NEAR(distance_to(f.pts[top], f.fitted), kDa, 0.05 * kDa);
  const Point &p = f.pts[top], &q = f.fitted[top];
  EXPECT_NEAR(
      std::sqrt((q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y) + (q.z - p.z) * (q.z - p.z)),
      kDa, 0.05 * kDa);
}

// A file's lines with lines replaced (by their first word, or the whole line) and lines added.
std::string
edited(const std::string &path,
       const std::vector<std::pair<std::string, std::string>> &replace,
       const std::string &more)
{
  std::istringstream in(red_file_bytes(path));
  std::string out, line;
  while (std::getline(in, line)) {
    for (const auto &[key, with] : replace)
      if (line.rfind(key + " ", 0) == 0 || line == key)
        line = with;
    if (!line.empty())
      out += line + "\n";
  }
  return out + more;
}

// The bundled penny's job with lines replaced (by their keyword) and lines added.
std::string
penny_job(const std::vector<std::pair<std::string, std::string>> &replace, const std::string &more)
{
  return edited(std::string(E2E_EXAMPLES_DIR) + "/penny.job", replace, more);
}

// A cracked model with linear elements runs with a warning; a growth step that fails (no point
// of K_I above the K1c law's threshold) prints every front's K table, writes the front's .info
// file and ends with the growth status, saving nothing; the inputs are only read.
TEST_F(E2eCrack, WarningsAndFailedGrowth)
{
  use_real_solver();
  const std::string warning = "fr_run: warning: linear elements on a cracked model";
  struct Case {
    const char *what;
    std::string job;
    int status;
    std::string err_end;
    bool saved;
  } cases[] = {
      {"linear elements", penny_job({{"order", "order linear"}}, ""), HostExitOk, "", true},
      {"failed growth step",
       penny_job({{"order", "order linear"}, {"max_da", "extension k1c 0.1 1 10 0"}}, ""),
       HostExitGrowth, "fr_run: No crack growth; analysis stopped\n", false},
  };
  const std::string geometry = red_file_bytes(std::string(E2E_EXAMPLES_DIR) + "/penny.dat");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir());
    std::filesystem::create_directories(dir());
    use_real_solver();
    host_write(at("penny.job"), c.job);
    host_write(at("penny.dat"), geometry);
    const auto t0 = std::chrono::steady_clock::now();
    const HostRunResult r = run("penny.job");
    std::printf("%s: %.1f s\n", c.what,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.err.rfind(warning, 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), c.err_end.empty() ? 1 : 2) << r.err;
    if (!c.err_end.empty()) {
      ASSERT_GE(r.err.size(), c.err_end.size());
      EXPECT_EQ(r.err.substr(r.err.size() - c.err_end.size()), c.err_end);
    }
    const std::vector<Front> fronts = fronts_of(r.out);
    ASSERT_EQ(fronts.size(), 1u) << r.out;
    EXPECT_EQ(fronts[0].pts.size(), 25u);
    EXPECT_NE(r.out.find("crack 0 front 0: K_I against 112.838 over 24 points: worst error "),
              std::string::npos)
        << r.out;
    EXPECT_TRUE(host_exists(at("penny_STEP_1_STEP_01_lc_01_DCor_crk_0_frt_0.info")));
    EXPECT_EQ(host_exists(at("penny_STEP_2.fys")), c.saved);
    EXPECT_EQ(red_file_bytes(at("penny.job")), c.job);
    EXPECT_EQ(red_file_bytes(at("penny.dat")), geometry);
  }
}

// A penny under remote shear tau (tau_xz on the four faces that carry it) with the job's
// Poisson's ratio: K_II = 4 tau sqrt(a / pi) cos(theta) / (2 - nu) and
// K_III = -4 tau (1 - nu) sqrt(a / pi) sin(theta) / (2 - nu), theta from the x axis. The
// K-effective law grows it one step: every point moves max_da (K_eff / K_eff,max)^2 from its
// place along the kinked direction, K_eff^2 = K_I^2 + K_II^2 + K_III^2.
TEST_F(E2eCrack, ShearPennyMatchesTheClosedFormsAndGrowsByKeff)
{
  use_real_solver();
  const double nu = 0.25, tau = 100;
  const std::string job =
      penny_job({{"material", ""},
                 {"bc face 0 0 -5", "bc face 0 0 -5 t=-100 t=0 t=0"},
                 {"bc face 0 0 5", "bc face 0 0 5 t=100 t=0 t=0"},
                 {"max_da", "extension keff 0.1 2 1 1 0"},
                 {"exponent", ""},
                 {"min_ext", ""},
                 {"ki_exact", ""}},
                "material 30e6 0.25\nbc face -5 0 0 t=0 t=0 t=-100\nbc face 5 0 0 t=0 t=0 t=100\n");
  host_write(at("shear.job"), job);
  host_write(at("penny.dat"), red_file_bytes(std::string(E2E_EXAMPLES_DIR) + "/penny.dat"));
  const auto t0 = std::chrono::steady_clock::now();
  const HostRunResult r = run("shear.job");
  std::printf("shear: %.1f s\n",
              std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  ASSERT_EQ(r.status, HostExitOk) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("crack fronts, material E 3e+07 nu 0.25\n"), std::string::npos) << r.out;
  const std::vector<Front> fronts = fronts_of(r.out);
  ASSERT_EQ(fronts.size(), 1u);
  const Front &f = fronts[0];
  const double k = 4 * tau * std::sqrt(kA / kPi) / (2 - nu);
  // The signs of K_II and K_III follow the crack's normal, which the front's frame may take as
  // -z: one sign for both, from the data.
  double along = 0;
  for (size_t i = 0; i < f.pts.size(); i++)
    along += f.kii[i] * std::cos(std::atan2(f.pts[i].y, f.pts[i].x));
  const double sign = along < 0 ? -1 : 1;
  double worst_ii = 0, worst_iii = 0, worst_i = 0, top = 0;
  for (size_t i = 0; i < f.pts.size(); i++) {
    const double th = std::atan2(f.pts[i].y, f.pts[i].x);
    worst_i = std::max(worst_i, std::fabs(f.ki[i]) / k);
    worst_ii = std::max(worst_ii, std::fabs(sign * f.kii[i] - k * std::cos(th)) / k);
    worst_iii = std::max(worst_iii, std::fabs(sign * f.kiii[i] + k * (1 - nu) * std::sin(th)) / k);
    top = std::max(top, f.ki[i] * f.ki[i] + f.kii[i] * f.kii[i] + f.kiii[i] * f.kiii[i]);
  }
  std::printf("shear: worst error against the closed forms over %zu points, in parts of "
              "4 tau sqrt(a/pi)/(2 - nu): K_I %.2f%%, K_II %.2f%%, K_III %.2f%%\n",
              f.pts.size(), 100 * worst_i, 100 * worst_ii, 100 * worst_iii);
  EXPECT_LT(worst_i, 0.02);
  EXPECT_LT(worst_ii, 0.02);
  EXPECT_LT(worst_iii, 0.02);
  // Each fitted point of the new front lies max_da K_eff^2 / K_eff,max^2 from its front point
  // where the kink is steady. Where K_II changes sign (pure mode III, theta = +-90 degrees)
  // the maximum-stress kink jumps from -70 to +70 degrees through a few degrees at that one
  // point, and the smooth closed fit of the new front passes up to 0.15 max_da off those
  // points and two neighbours on each side: they are left out.
  ASSERT_EQ(f.fitted.size(), f.pts.size());
  double worst_da = 0;
  const size_t n = f.pts.size();
  for (size_t i = 0; i < n; i++) {
    // The closed front's last point is its first again.
    bool steady = true;
    for (int o = -2; o <= 2; o++)
      steady =
          steady && std::fabs(f.kink[size_t((int(i) + o + 2 * int(n - 1)) % int(n - 1))]) >= 60;
    if (!steady)
      continue;
    const double keff2 = f.ki[i] * f.ki[i] + f.kii[i] * f.kii[i] + f.kiii[i] * f.kiii[i];
    const Point &p = f.pts[i], &q = f.fitted[i];
    const double d = std::sqrt((q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y) +
                               (q.z - p.z) * (q.z - p.z));
    worst_da = std::max(worst_da, std::fabs(d - kDa * keff2 / top));
    EXPECT_NEAR(d, kDa * keff2 / top, 0.1 * kDa) << "point " << i;
  }
  std::printf("shear: grown front within %.2f%% of max_da of its place\n", 100 * worst_da / kDa);
}

// The surface elements of a deck: the corners of each (the first three or four of its nodes).
struct DeckElement {
  std::vector<Point> corners;
};

std::vector<DeckElement>
deck_elements(const std::string &deck)
{
  std::istringstream in(deck);
  std::vector<std::pair<int, Point>> nodes;
  std::vector<std::vector<int>> conn;
  std::string line;
  while (std::getline(in, line)) {
    if (line == "cd_define_node" && std::getline(in, line)) {
      std::istringstream f(line);
      int id = 0;
      Point p{};
      f >> id >> p.x >> p.y >> p.z;
      nodes.emplace_back(id, p);
    } else if (line == "cd_define_element" && std::getline(in, line)) {
      std::istringstream f(line);
      int id = 0, kind = 0, n = 0;
      f >> id >> kind;
      std::vector<int> ns;
      while (f >> n)
        ns.push_back(n);
      // Quadratic quadrilaterals (8 nodes) and triangles (6): the corners come first.
      ns.resize(ns.size() == 8 ? 4 : 3);
      conn.push_back(ns);
    }
  }
  std::sort(nodes.begin(), nodes.end(),
            [](const auto &a, const auto &b) { return a.first < b.first; });
  std::vector<DeckElement> out;
  for (const std::vector<int> &ns : conn) {
    DeckElement e;
    for (int n : ns) {
      const auto it = std::lower_bound(nodes.begin(), nodes.end(), n,
                                       [](const auto &a, int id) { return a.first < id; });
      if (it != nodes.end() && it->first == n)
        e.corners.push_back(it->second);
    }
    if (e.corners.size() == ns.size())
      out.push_back(e);
  }
  return out;
}

// The corner angles of a polygon, in degrees.
std::vector<double>
corner_angles(const std::vector<Point> &c)
{
  std::vector<double> out;
  const size_t n = c.size();
  for (size_t k = 0; k < n; k++) {
    const Point &a = c[(k + n - 1) % n], &b = c[k], &d = c[(k + 1) % n];
    const double ux = a.x - b.x, uy = a.y - b.y, uz = a.z - b.z;
    const double vx = d.x - b.x, vy = d.y - b.y, vz = d.z - b.z;
    const double cs = (ux * vx + uy * vy + uz * vz) /
                      std::sqrt((ux * ux + uy * uy + uz * uz) * (vx * vx + vy * vy + vz * vz));
    out.push_back(std::acos(std::clamp(cs, -1.0, 1.0)) * 180 / kPi);
  }
  return out;
}

// The geometry of a semi-elliptical surface crack (half-length c = 1 along x, depth a along y,
// a polygon of the given sides whose mouth lies on y = 0) in the block [-5, 5] x [0, t] x [-5, 5],
// laid out as surface.dat with the block's back at y = t.
std::string
surface_geometry(double a, double t, int sides)
{
  char buf[128];
  std::string out = "0.0001\n";
  const std::string T = [&] {
    std::snprintf(buf, sizeof buf, "%.9g", t);
    return std::string(buf);
  }();
  const std::vector<std::pair<const char *, std::vector<std::string>>> faces = {
      {"bottom", {"5 0 -5", "5 T -5", "-5 T -5", "-5 0 -5"}},
      {"front_lo", {"-5 0 0", "-1 0 0", "1 0 0", "5 0 0", "5 0 -5", "-5 0 -5"}},
      {"front_hi", {"-5 0 5", "5 0 5", "5 0 0", "1 0 0", "-1 0 0", "-5 0 0"}},
      {"left", {"-5 T -5", "-5 T 5", "-5 0 5", "-5 0 0", "-5 0 -5"}},
      {"right", {"5 0 5", "5 T 5", "5 T -5", "5 0 -5", "5 0 0"}},
      {"back", {"5 T -5", "5 T 5", "-5 T 5", "-5 T -5"}},
      {"top", {"-5 T 5", "5 T 5", "5 0 5", "-5 0 5"}}};
  for (const auto &[name, corners] : faces) {
    out += std::string(name) + " 1\n" + std::to_string(corners.size()) + "\n";
    for (std::string p : corners) {
      if (const size_t at = p.find('T'); at != std::string::npos)
        p.replace(at, 1, T);
      out += p + "\n";
    }
  }
  out += "surface 7\n" + std::to_string(sides + 1) + "\n";
  for (int i = 0; i <= sides; i++) {
    const double th = kPi * i / sides;
    if (i == 0 || i == sides)
      std::snprintf(buf, sizeof buf, "%d 0 0\n", i == 0 ? 1 : -1);
    else
      std::snprintf(buf, sizeof buf, "%.7g %.7g 0\n", std::cos(th), a * std::sin(th));
    out += buf;
  }
  return out + "END -1\n";
}

// The geometry of a quarter-circular corner crack of radius 1 in the block of surface.dat, in
// the plane z = 0 at the block's edge x = 5, y = 0: a polygon of 16 sides from (4, 0, 0) to
// (5, 1, 0), closed through the corner (5, 0, 0), whose two mouths lie on the faces y = 0 and
// x = 5, each given as two halves that meet along z = 0.
std::string
corner_geometry()
{
  const std::vector<std::pair<const char *, std::vector<const char *>>> faces = {
      {"bottom", {"5 0 -5", "5 5 -5", "-5 5 -5", "-5 0 -5"}},
      {"front_lo", {"-5 0 0", "4 0 0", "5 0 0", "5 0 -5", "-5 0 -5"}},
      {"front_hi", {"-5 0 5", "5 0 5", "5 0 0", "4 0 0", "-5 0 0"}},
      {"left", {"-5 5 -5", "-5 5 5", "-5 0 5", "-5 0 0", "-5 0 -5"}},
      {"right_hi", {"5 0 5", "5 5 5", "5 5 0", "5 1 0", "5 0 0"}},
      {"right_lo", {"5 5 0", "5 5 -5", "5 0 -5", "5 0 0", "5 1 0"}},
      {"back", {"5 5 -5", "5 5 0", "5 5 5", "-5 5 5", "-5 5 -5"}},
      {"top", {"-5 5 5", "5 5 5", "5 0 5", "-5 0 5"}}};
  std::string out = "0.0001\n";
  for (const auto &[name, corners] : faces) {
    out += std::string(name) + " 1\n" + std::to_string(corners.size()) + "\n";
    for (const char *p : corners)
      out += std::string(p) + "\n";
  }
  constexpr int kSides = 16;
  out += "corner 7\n" + std::to_string(kSides + 2) + "\n4 0 0\n";
  char buf[64];
  for (int i = 1; i < kSides; i++) {
    const double th = kPi / 2 * i / kSides;
    std::snprintf(buf, sizeof buf, "%.7g %.7g 0\n", 5 - std::cos(th), std::sin(th));
    out += buf;
  }
  return out + "5 1 0\n5 0 0\nEND -1\n";
}

// The job of surface.job on the block of thickness t: the tension on its two ends, the vertex
// that holds it at y = t, the mesh size line given and lines added.
std::string
surface_job(double t, const std::string &mesh_size, const std::string &more)
{
  char tb[2][64], vx[64];
  std::snprintf(tb[0], sizeof tb[0], "bc face 0 %.9g -5 t=0 t=0 t=-100", t / 2);
  std::snprintf(tb[1], sizeof tb[1], "bc face 0 %.9g 5 t=0 t=0 t=100", t / 2);
  std::snprintf(vx, sizeof vx, "bc vertex -5 %.9g -5 t=0 t=0 u=0", t);
  return edited(std::string(E2E_TESTS_DIR) + "/surface.job",
                {{"geometry", "geometry crack.dat"},
                 {"mesh_size", mesh_size},
                 {"bc face 0 2.5 -5", tb[0]},
                 {"bc face 0 2.5 5", tb[1]},
                 {"bc vertex -5 5 -5", vx}},
                more);
}

// The outer faces that hold a crack's mouth (y = 0; for the corner crack also x = 5): the
// mouth and the boundary ahead of each tip carry the half templates, the free mesh fills the
// rest. Every element of these faces, the templates' own included, keeps its corners between
// 15 and 165 degrees (cut at the mesh size, the boundary ahead of a tip had its first vertex up
// to eight mouth segments away, and the elements there had corners down to 1 to 4 and up to
// 176 to 178 degrees; beside a corner crack's corner, 13 and 160). Only the mesh is looked at:
// the deck is written and the solve left to a stand-in.
struct MouthCase {
  const char *name;
  double a, t; ///< a = 0: the corner crack
  const char *mesh_size;
};

std::ostream &
operator<<(std::ostream &os, const MouthCase &c)
{
  return os << c.name;
}

const MouthCase kMouthCases[] = {
    {"semicircle", 1, 5, "mesh_size 1.7"},      {"semicircle_coarse", 1, 5, "mesh_size 3"},
    {"ac_0_6", 0.6, 2.4, "mesh_size 1.7"},      {"ac_0_4", 0.4, 1.6, "mesh_size 1.7"},
    {"ac_0_4_fine", 0.4, 1.6, "mesh_size 0.8"}, {"corner", 0, 5, "mesh_size 1.7"},
    {"corner_fine", 0, 5, "mesh_size 0.8"},
};

class E2eMouth : public HostRun, public testing::WithParamInterface<MouthCase> {};

TEST_P(E2eMouth, FaceOfTheMouthHasNoSharpCorners)
{
  const MouthCase &k = GetParam();
  use_stand_in(9);
  host_write(at("crack.dat"), k.a > 0 ? surface_geometry(k.a, k.t, 32) : corner_geometry());
  host_write(at("crack.job"), surface_job(k.t, k.mesh_size, ""));
  const HostRunResult r = run("crack.job");
  ASSERT_EQ(r.status, HostExitSolverStatus) << r.err;
  double lo = 180, hi = 0;
  int on_face = 0;
  for (const DeckElement &e : deck_elements(red_file_bytes(at("crack_STEP_1.tul")))) {
    // The faces y = 0 and (the corner crack's other mouth) x = 5.
    if (!std::all_of(e.corners.begin(), e.corners.end(),
                     [](const Point &p) { return std::fabs(p.y) < 1e-6; }) &&
        !std::all_of(e.corners.begin(), e.corners.end(),
                     [](const Point &p) { return std::fabs(p.x - 5) < 1e-6; }))
      continue;
    on_face++;
    for (double d : corner_angles(e.corners)) {
      lo = std::min(lo, d);
      hi = std::max(hi, d);
    }
  }
  std::printf("%s: %d elements on the mouth's faces, corners from %.1f to %.1f degrees\n", k.name,
              on_face, lo, hi);
  EXPECT_GT(on_face, 16);
  EXPECT_GE(lo, 15.0);
  EXPECT_LE(hi, 165.0);
}

INSTANTIATE_TEST_SUITE_P(Surface,
                         E2eMouth,
                         testing::ValuesIn(kMouthCases),
                         [](const testing::TestParamInfo<MouthCase> &i) {
                           return std::string(i.param.name);
                         });

// A quadratic triangle standing on the front (the unstructured mesher splits an element with a
// nearly straight corner at a front vertex into two of them) goes into the deck with its front
// side first: the solver takes it soundly only so, and with the corners in another order the
// crack opening beside some of them came out up to a thousand times too large (the surface
// crack of aspect 0.4 below, K_I up to a hundred times the Newman-Raju equation). Only the mesh
// is looked at: the solve is left to a stand-in.
TEST_F(E2eCrack, SurfaceTrianglesOnTheFrontStartAtTheirFrontSide)
{
  use_stand_in(9);
  host_write(at("crack.dat"), surface_geometry(0.4, 1.6, 32));
  host_write(at("crack.job"),
             surface_job(1.6, "mesh_size 1.7", "crack_mesh_size 0.2\nfront_size 0.04\n"));
  const HostRunResult r = run("crack.job");
  ASSERT_EQ(r.status, HostExitSolverStatus) << r.err;
  std::istringstream in(red_file_bytes(at("crack_STEP_1.tul")));
  std::map<int, Point> nodes;
  std::vector<std::vector<int>> elements;
  std::string line;
  while (std::getline(in, line)) {
    if (line == "cd_define_node" && std::getline(in, line)) {
      std::istringstream f(line);
      int id = 0;
      Point p{};
      f >> id >> p.x >> p.y >> p.z;
      nodes[id] = p;
    } else if (line == "cd_define_element" && std::getline(in, line)) {
      std::istringstream f(line);
      int id = 0, kind = 0, n = 0;
      f >> id >> kind;
      std::vector<int> ns;
      while (f >> n)
        ns.push_back(n);
      elements.push_back(ns);
    }
  }
  // The crack's two faces lie on z = 0 above the mouth; a front node is one that elements of
  // both faces (of opposite orientations) hold.
  std::vector<std::pair<const std::vector<int> *, bool>> crack;
  std::map<int, int> faces_of_node;
  for (const std::vector<int> &e : elements) {
    const size_t corners = e.size() == 8 ? 4 : 3;
    bool on = true, above = false;
    for (size_t i = 0; i < corners; i++) {
      on = on && std::fabs(nodes[e[i]].z) < 1e-6;
      above = above || nodes[e[i]].y > 1e-6;
    }
    if (!on || !above)
      continue;
    const Point &a = nodes[e[0]], &b = nodes[e[1]], &c = nodes[e[2]];
    const bool up = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) > 0;
    crack.emplace_back(&e, up);
    for (size_t i = 0; i < corners; i++)
      faces_of_node[e[i]] |= up ? 1 : 2;
  }
  int standing = 0;
  for (const auto &[e, up] : crack) {
    if (e->size() != 6)
      continue;
    int front = 0;
    for (size_t i = 0; i < 3; i++)
      front += faces_of_node[(*e)[i]] == 3;
    if (front != 2)
      continue;
    standing++;
    EXPECT_EQ(faces_of_node[(*e)[0]], 3) << "element of nodes " << (*e)[0] << " " << (*e)[1];
    EXPECT_EQ(faces_of_node[(*e)[1]], 3) << "element of nodes " << (*e)[0] << " " << (*e)[1];
  }
  std::printf("%d quadratic triangles stand on the front\n", standing);
  EXPECT_GT(standing, 0);
}

// Semi-elliptical surface cracks of aspect a/c 0.6 and 0.4 at a/t = 0.25 (half-length c = 1,
// the block 10 c wide) under remote tension: K_I within 5 % of the Newman-Raju equation at the
// parametric angles 10 to 170 degrees, and one growth step by the power law of surface.job.
// The crack's face, a polygon whose loop is its front and its mouth, is meshed unstructured;
// front_size cuts its front, and the mesher lays a row of points behind it so that the first
// row, and the distance at which the opening is read, are about that deep (cut at the
// polygon's sides, the first row was a polygon side deep, pairs of triangles stood on the
// front, and K_I swung from 11 % below to 140 % above the equation between 20 and 45 degrees;
// with the front cut but no row, the opening of aspect 0.4 was read 0.016 to 0.083 behind the
// front and K_I came 5.5 % low at 17 degrees).
struct SurfaceCase {
  const char *name;
  double a, t;
  int sides;
  const char *sizes;
};

std::ostream &
operator<<(std::ostream &os, const SurfaceCase &c)
{
  return os << c.name;
}

const SurfaceCase kSurfaceCases[] = {
    {"ac_0_6", 0.6, 2.4, 32, "crack_mesh_size 0.2\nfront_size 0.04\n"},
    {"ac_0_4", 0.4, 1.6, 32, "crack_mesh_size 0.2\nfront_size 0.04\n"},
};

class E2eSurface : public HostRun, public testing::WithParamInterface<SurfaceCase> {};

TEST_P(E2eSurface, FollowsNewmanRajuAndGrows)
{
  const SurfaceCase &k = GetParam();
  const double c = 1, b = 5;
  use_real_solver();
  host_write(at("crack.dat"), surface_geometry(k.a, k.t, k.sides));
  host_write(at("crack.job"), surface_job(k.t, "mesh_size 1.7", k.sizes));
  const auto t0 = std::chrono::steady_clock::now();
  const HostRunResult r = run("crack.job");
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_EQ(r.status, HostExitOk) << r.err;
  const std::vector<Front> fronts = fronts_of(r.out);
  ASSERT_EQ(fronts.size(), 1u) << r.out << r.err;
  const Front &f = fronts[0];
  double worst = 0;
  int checked = 0;
  for (size_t i = 0; i < f.pts.size(); i++) {
    const double phi = std::atan2(f.pts[i].y / k.a, f.pts[i].x / c);
    const double deg = phi * 180 / kPi;
    if (deg < 10 || deg > 170)
      continue;
    const double want = newman_raju(kSigma, k.a, c, k.t, b, phi <= kPi / 2 ? phi : kPi - phi);
    worst = std::max(worst, std::fabs(f.ki[i] - want) / want);
    EXPECT_NEAR(f.ki[i], want, 0.05 * want) << "point " << i << " at " << deg << " degrees";
    checked++;
  }
  EXPECT_GE(checked, 20);
  EXPECT_EQ(r.err.find("stands far off its neighbours"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("is not honoured"), std::string::npos) << r.err;
  const size_t eq = r.out.find(" equations");
  const size_t from = eq == std::string::npos ? eq : r.out.rfind(' ', eq - 1);
  std::printf("%s: %s equations, K_I worst %.2f%% against Newman-Raju over %d points, %.1f s\n",
              k.name, eq == std::string::npos ? "?" : r.out.substr(from + 1, eq - from - 1).c_str(),
              100 * worst, checked, s);
  // The open front grows into a chain of edges along the fitted front between its two new tips
  // on the free surface (the strip between the old front and the new is cut into patches where
  // the old front turns sharply, at the ends of a slender crack, and the new front with it);
  // the point of the largest K_I moves by max_da.
  ASSERT_GE(f.grown.size(), 2u) << r.out;
  ASSERT_EQ(f.fitted.size(), f.pts.size());
  for (size_t i = 0; i < f.grown.size(); i++) {
    const Point &p = f.grown[i];
    if (i == 0 || i + 1 == f.grown.size())
      EXPECT_NEAR(p.y, 0, 1e-4) << "tip at " << p.x << " " << p.z;
    else
      EXPECT_GT(p.y, 1e-4) << "vertex " << i << " at " << p.x << " " << p.z;
    // A tip a hair off the mouth's edge between the two halves of the face is put on it.
    EXPECT_LT(distance_to(p, f.fitted), 0.05 * kDa)
        << "vertex " << i << " at " << p.x << " " << p.y << " " << p.z;
  }
  const size_t top = top_point(f);
  EXPECT_NEAR(distance_to(f.pts[top], f.fitted), kDa, 0.05 * kDa);
}

INSTANTIATE_TEST_SUITE_P(Shapes,
                         E2eSurface,
                         testing::ValuesIn(kSurfaceCases),
                         [](const testing::TestParamInfo<SurfaceCase> &i) {
                           return std::string(i.param.name);
                         });

// Irwin's embedded ellipse (semi-axes c along x, a along y, a <= c) under remote tension.
double
irwin(double a, double c, double phi)
{
  const double k2 = 1 - (a / c) * (a / c);
  double e = 0;
  const int n = 2000;
  for (int i = 0; i < n; i++)
    e += std::sqrt(1 - k2 * std::pow(std::sin((i + 0.5) * kPi / 2 / n), 2));
  e *= kPi / 2 / n;
  return kSigma * std::sqrt(kPi * a) / e *
         std::pow(std::sin(phi) * std::sin(phi) + (a / c) * (a / c) * std::cos(phi) * std::cos(phi),
                  0.25);
}

// The family of embedded cracks in the block [-10, 10]^3 of the ellipse fixture, twenty times
// the largest semi-axis c = 1 wide (its own effect on K_I below 0.1 %), under remote tension:
// the penny with quadrilaterals and triangles at two refinements (crack_mesh_size 0.4 and 0.2,
// front_size scaled from the bundled 0.3 and 0.05), and the ellipses of aspect a/c 2/3, 1/2 and
// 1/3 with front_size 0.0375 a, a the minor semi-axis. Each against Irwin's solution at every
// front point, within what the run reaches today (measured: penny quadrilaterals 1.40 % and
// 0.71 % low, triangles 0.64 % and 0.02 % low, ellipses 2:3, 1:2 and 1:3 1.24, 1.26 and 1.55 %
// low), the opening read front_size behind the front at every point (the first row of an
// elliptical front, mapped between the axes, once ran up to a fifth deeper or shallower, and
// the 1:3 ellipse was 3.74 % off; with the ellipse's rim a spline through a circle's count of
// points, which fell inside the ellipse at the ends of its major axis, 2:3 and 1:2 were 2.30
// and 2.28 % off). With triangles the first row behind the front is of quarter-point
// quadrilaterals, triangles behind it: in 6-node triangles standing on the front (no true
// quarter-point map between coincident faces on a curved front) the penny was 5.02 % and
// 6.80 % off, and the run warned of them; with the second row's diagonals turning with each
// face's map, the nodes where two mapped faces meet were corners of two or four triangles
// (three elsewhere) and K_I there 1.79 % and 0.88 % off. The triangles' figures lie below the
// correlation's own share (below): their opening behind the front is 0.8 to 1.1 % above the
// exact one, where the quadrilaterals' is 0.1 to 0.3 % above. The points between the
// front's nodes take their K from the two nodes (read between them, where the first row's inner
// side is a chord, K_I was up to 1.8 % lower: penny quadrilaterals 3.16 % and 1.97 % low,
// triangles 8.99 % and 8.11 %). What remains is mostly the correlation's own share at
// r = front_size, 1 - sqrt(1 - r / 2a) at the ends of the minor axis (on the penny everywhere):
// 1.7 % and 0.84 % on the penny, 0.94 % on every ellipse at r = 0.0375 a. At one front_size for
// all ellipses, 0.025, that share grew with c / a and the 1:3 ellipse was 3.14 % low and the
// 1:2 1.75 %. A circle's rim through a circle's count of points fell 1.9e-3 inside it next to
// the ends of each quarter arc, where the finer penny's mid-side nodes on the front stood, and
// K_I there was 1.31 % low against 0.70 % over the rest of the front. The coarser penny cannot
// come within 1 % by one opening read at r = 0.0667: the share alone is 1.7 %. On the 1:3
// ellipse the front's last segments at the ends of the major axis are kept as long as
// front_size (graded further, half of it, K_I there was 9.8 % below and 4.2 % above Irwin's).
// The front node at (-c, 0), where the edge between the two crack faces of the ellipse meets
// the front, once got no opening reading (its step onto the face came back onto the node) and
// took K from its neighbours: 1.40 % above Irwin's against 1.37 % below at (c, 0); read from
// the face beside that edge it is 0.55 % below (mean error of the 1:3 ellipse 1.26 % then,
// 1.22 %).
struct FamilyCase {
  const char *name;
  double a;
  const char *element;
  double crack_mesh_size, front_size;
  double worst_ki, worst_r; ///< bounds of |K_I error| and |r - front_size| / front_size
};

std::ostream &
operator<<(std::ostream &os, const FamilyCase &c)
{
  return os << c.name;
}

const FamilyCase kFamily[] = {
    {"penny_quad_coarse", 1, "quad", 0.4, 0.0667, 0.015, 0.01},
    {"penny_quad_fine", 1, "quad", 0.2, 0.0333, 0.008, 0.01},
    // The coarser mesh read at a twentieth of the radius: the correlation's share 1.26 %.
    {"penny_quad_coarse_front_20th", 1, "quad", 0.4, 0.05, 0.0085, 0.01},
    {"penny_tri_coarse", 1, "tri", 0.4, 0.0667, 0.0075, 0.01},
    {"penny_tri_fine", 1, "tri", 0.2, 0.0333, 0.0025, 0.01},
    {"ellipse_2to3", 2.0 / 3, "quad", 0.15, 0.025, 0.015, 0.01},
    {"ellipse_1to2", 0.5, "quad", 0.15, 0.01875, 0.015, 0.01},
    {"ellipse_1to3", 1.0 / 3, "quad", 0.15, 0.0125, 0.018, 0.01},
};

class E2eFamily : public HostRun, public testing::WithParamInterface<FamilyCase> {};

TEST_P(E2eFamily, FollowsIrwinWhereTheRunReachesIt)
{
  const FamilyCase &k = GetParam();
  const double c = 1;
  use_real_solver();
  char rim[2][64];
  std::snprintf(rim[0], sizeof rim[0], "0 %.9g 0", k.a);
  std::snprintf(rim[1], sizeof rim[1], "0 %.9g 0", -k.a);
  host_write(at("crack.dat"), edited(std::string(E2E_TESTS_DIR) + "/ellipse.dat",
                                     {{"0 0.5 0", rim[0]}, {"0 -0.5 0", rim[1]}}, ""));
  char sizes[3][64];
  std::snprintf(sizes[0], sizeof sizes[0], "element %s", k.element);
  std::snprintf(sizes[1], sizeof sizes[1], "crack_mesh_size %g", k.crack_mesh_size);
  std::snprintf(sizes[2], sizeof sizes[2], "front_size %g", k.front_size);
  const std::string job = edited(std::string(E2E_TESTS_DIR) + "/ellipse.job",
                                 {{"geometry", "geometry crack.dat"},
                                  {"element", sizes[0]},
                                  {"crack_mesh_size", sizes[1]},
                                  {"front_size", sizes[2]}},
                                 "");
  host_write(at("crack.job"), job);
  const auto t0 = std::chrono::steady_clock::now();
  const HostRunResult r = run("crack.job");
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_EQ(r.status, HostExitOk) << r.err;
  const std::vector<Front> fronts = fronts_of(r.out);
  ASSERT_EQ(fronts.size(), 1u) << r.out << r.err;
  const Front &f = fronts[0];
  ASSERT_EQ(f.pts.size(), 25u);
  // One growth step: the rim's four vertices on the axes (the first again at the end) move
  // outwards, off the crack's plane by no more than the kink at the nearest front point turns
  // them (the residual K_II of triangles standing on the front kinked them by up to seven degrees),
  // none farther than max_da; on an ellipse the vertex at an end of the minor axis, where K_I is
  // largest, by max_da (the grown tip at an end of the major axis, a fortieth of c ahead of the old
  // one, was once refused as leaving the solid).
  constexpr double kMaxDa = 0.05;
  ASSERT_EQ(f.grown.size(), 5u) << r.out;
  double top_step = 0;
  for (const Point &p : f.grown) {
    size_t near = 0;
    for (size_t i = 1; i < f.pts.size(); i++)
      if (std::hypot(f.pts[i].x - p.x, f.pts[i].y - p.y) <
          std::hypot(f.pts[near].x - p.x, f.pts[near].y - p.y))
        near = i;
    const double off = kMaxDa * std::fabs(std::sin(f.kink[near] * kPi / 180));
    EXPECT_NEAR(p.z, 0, off + 0.05 * kMaxDa)
        << "vertex at " << p.x << " " << p.y << ", kink " << f.kink[near];
    const bool minor = std::fabs(p.x) < std::fabs(p.y);
    const double step = minor ? std::fabs(p.y) - k.a : std::fabs(p.x) - c;
    EXPECT_GT(step, 0) << "vertex at " << p.x << " " << p.y;
    EXPECT_LT(step, 1.05 * kMaxDa) << "vertex at " << p.x << " " << p.y;
    if (minor)
      top_step = std::max(top_step, step);
  }
  if (k.a < c) {
    EXPECT_NEAR(top_step, kMaxDa, 0.05 * kMaxDa);
  }
  double worst = 0, worst_r = 0, sum = 0;
  // The closed front's last point is its first again.
  for (size_t i = 0; i + 1 < f.pts.size(); i++) {
    const double phi = std::atan2(f.pts[i].y / k.a, f.pts[i].x / c);
    const double want = irwin(k.a, c, phi);
    const double e = std::fabs(f.ki[i] - want) / want;
    worst = std::max(worst, e);
    sum += e;
    worst_r = std::max(worst_r, std::fabs(f.r[i] - k.front_size) / k.front_size);
    EXPECT_LT(e, k.worst_ki) << "point " << i << " at " << phi * 180 / kPi << " degrees";
  }
  EXPECT_LT(worst_r, k.worst_r);
  const size_t eq = r.out.find(" equations");
  const size_t from = r.out.rfind(' ', eq - 1);
  std::printf("%s: %s equations, K_I worst %.2f%% mean %.2f%% against Irwin, opening read "
              "within %.1f%% of front_size, %.1f s\n",
              k.name, eq == std::string::npos ? "?" : r.out.substr(from + 1, eq - from - 1).c_str(),
              100 * worst, 100 * sum / double(f.pts.size() - 1), 100 * worst_r, s);
  // The warnings: one line for a front whose opening is read more than a tenth of front_size
  // off it; none for triangles along the fronts, which the rows mapped along them keep clear.
  const bool far =
      r.err.find("fr_run: warning: crack 0 front 0: the opening is read ") != std::string::npos;
  EXPECT_EQ(far, worst_r > 0.1) << r.err;
  const bool tri = r.err.find("fr_run: warning: crack 0: quadratic triangles along its fronts") !=
                   std::string::npos;
  EXPECT_FALSE(tri) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Embedded,
                         E2eFamily,
                         testing::ValuesIn(kFamily),
                         [](const testing::TestParamInfo<FamilyCase> &i) {
                           return std::string(i.param.name);
                         });

} // namespace
