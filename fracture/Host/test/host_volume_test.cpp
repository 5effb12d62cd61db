// The cracked models of the run volume-meshed: each model read and surface-meshed as the run
// meshes it (the stand-in solver fails, so the run stops after writing its deck), then every
// region filled automatically; each stored mesh passes the volume checker (Jacobians, volume,
// boundary faces equal to the surface mesh, crack flanks apart) and no tetrahedron has a
// dihedral angle below 5 degrees.

#include "Host/host_run.h"
#include "Host/test/host_run_fixture.h"
#include "Msh/msh_addvol.h"
#include "Msh/test/msh_vol_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

std::string
point(double x, double y, double z)
{
  char line[96];
  std::snprintf(line, sizeof line, "%.7f %.7f %.7f\n", x, y, z);
  return line;
}

// The internal penny of radius 1 (kind 10: its centre and four rim points) about the centre c,
// its plane turned by tilt degrees about the x axis.
std::string
penny(double cx, double cy, double cz, double tilt)
{
  const double t = tilt * kPi / 180, ct = std::cos(t), st = std::sin(t);
  std::string s = "penny 10\n" + point(cx, cy, cz);
  for (int k = 0; k < 4; k++) {
    const double x = std::cos(k * kPi / 2), y = std::sin(k * kPi / 2);
    s += point(cx + x, cy + y * ct, cz + y * st);
  }
  return s;
}

// A planar record of kind 1 with its corners.
std::string
planar(const char *name, const std::vector<std::array<double, 3>> &corners)
{
  std::string s = std::string(name) + " 1\n" + std::to_string(corners.size()) + "\n";
  for (const auto &c : corners)
    s += point(c[0], c[1], c[2]);
  return s;
}

// The block [-5, 5]^3 whose faces y = -5 and x = -5 are given in halves meeting along z = 0,
// so that a crack in the plane z = 0 has its mouth on model edges: front holds the mouth's
// ends on y = -5 (their x, rising), left those on x = -5 (their y, rising). Corners clockwise
// seen from outside.
std::string
split_box(const std::vector<double> &front, const std::vector<double> &left)
{
  using C = std::vector<std::array<double, 3>>;
  const double a = -5, b = 5;
  C front_lo = {{a, a, 0}}, front_hi = {{a, a, b}, {b, a, b}, {b, a, 0}};
  for (double x : front)
    front_lo.push_back({x, a, 0});
  for (auto x = front.rbegin(); x != front.rend(); ++x)
    front_hi.push_back({*x, a, 0});
  front_lo.insert(front_lo.end(), {{b, a, 0}, {b, a, a}, {a, a, a}});
  front_hi.push_back({a, a, 0});
  C left_lo = {{a, b, a}, {a, b, 0}}, left_hi = {{a, b, 0}, {a, b, b}, {a, a, b}, {a, a, 0}};
  for (auto y = left.rbegin(); y != left.rend(); ++y)
    left_lo.push_back({a, *y, 0});
  for (double y : left)
    left_hi.push_back({a, y, 0});
  left_lo.insert(left_lo.end(), {{a, a, 0}, {a, a, a}});
  std::string s = "0.0001\n";
  s += planar("bottom", {{b, a, a}, {b, b, a}, {a, b, a}, {a, a, a}});
  s += planar("top", {{a, b, b}, {b, b, b}, {b, a, b}, {a, a, b}});
  s += planar("back", {{b, b, a}, {b, b, b}, {a, b, b}, {a, b, 0}, {a, b, a}});
  s += planar("right", {{b, a, b}, {b, b, b}, {b, b, a}, {b, a, a}, {b, a, 0}});
  s += planar("front_lo", front_lo);
  s += planar("front_hi", front_hi);
  s += planar("left_lo", left_lo);
  s += planar("left_hi", left_hi);
  return s;
}

// A polygon crack of kind 7 in the plane z = 0: the arc of radius 1 about (x0, y0) from the
// angle a0 to a1 degrees in n sides, its ends on the model's faces; a quarter arc about a
// corner of the block closes through that corner.
std::string
arc_crack(double x0, double y0, double a0, double a1, int n)
{
  const bool corner = a1 - a0 < 180;
  std::string s = "surface 7\n" + std::to_string(n + 1 + corner) + "\n";
  for (int k = 0; k <= n; k++) {
    const double t = (a0 + (a1 - a0) * k / n) * kPi / 180;
    s += point(x0 + std::cos(t), y0 + std::sin(t), 0);
  }
  return corner ? s + point(x0, y0, 0) : s;
}

struct Case {
  const char *what;
  std::string geometry; ///< the geometry file without its end record
  const char *element;  ///< "tri" or "quad"
  const char *sizes;    ///< the job's size lines
};

class HostVolume : public HostRun {
protected:
  // Each model meshed by the run and filled: one region meshed, the checker clean, the crack
  // inside the region and no tetrahedron with a dihedral angle below 5 degrees.
  void fill_all(const std::vector<Case> &cases)
  {
    use_stand_in(1);
    for (const Case &c : cases) {
      SCOPED_TRACE(c.what);
      host_write(at("model.dat"), c.geometry + "END -1\n");
      host_write(at("model.job"), std::string("geometry model.dat\nelement ") + c.element +
                                      "\norder quadratic\n" + c.sizes +
                                      "bc face 0 0 -5 t=0 t=0 t=-100\n"
                                      "bc face 0 0 5 t=0 t=0 t=100\n"
                                      "bc vertex -5 5 -5 u=0 u=0 u=0\n"
                                      "bc vertex 5 5 -5 t=0 u=0 u=0\n"
                                      "bc vertex 5 -5 5 t=0 t=0 u=0\n");
      const HostRunResult r = run("model.job");
      ASSERT_EQ(r.status, HostExitSolverStatus) << r.err;
      float tol = 1e-6f;
      testing::internal::CaptureStdout();
      const int failures = msh3d_automatic(&tol);
      const std::string echo = testing::internal::GetCapturedStdout();
      EXPECT_EQ(failures, 0) << echo;
      int meshed = 0;
      for (Region *reg : mshvol::inner_regions()) {
        if (!mshvol::stored_mesh(reg))
          continue;
        ++meshed;
        const mshvol::VolumeReport v = mshvol::check_volume(reg);
        EXPECT_EQ(v.fault(), "");
        EXPECT_GT(v.flank_faces, 0) << "the crack lies inside the region";
        EXPECT_GT(v.tets, 0);
        v.print(c.what);
        const auto least = std::min_element(v.tet_dihedral.begin(), v.tet_dihedral.end());
        const long slivers = std::count_if(v.tet_dihedral.begin(), v.tet_dihedral.end(),
                                           [](double d) { return d < 5; });
        EXPECT_EQ(slivers, 0) << "least dihedral " << (least == v.tet_dihedral.end() ? 0 : *least)
                              << " degrees";
      }
      EXPECT_EQ(meshed, 1);
    }
  }
};

const char *const kPennySizes = "mesh_size 2.5\ncrack_mesh_size 0.3\nfront_size 0.05\n";
const char *const kCrackSizes = "mesh_size 2.5\ncrack_mesh_size 0.3\n";

// Pennies inclined and off the centre, a semicircular surface crack and a quarter-circular
// corner crack, each meshed with triangles and with quadrilaterals (pyramids over them).
TEST_F(HostVolume, CrackedModelsAreFilledWithTetrahedraFreeOfSlivers)
{
  const std::string box = host_box_records(-5, 5, -5, 5, -5, 5);
  const std::string surface = split_box({-1, 1}, {}) + arc_crack(0, -5, 0, 180, 16);
  const std::string corner = split_box({-4}, {-4}) + arc_crack(-5, -5, 0, 90, 8);
  fill_all({
      {"penny inclined 30 degrees off the centre, triangles", box + penny(1.5, -1, 0.5, 30), "tri",
       kPennySizes},
      {"penny inclined 30 degrees off the centre, quadrilaterals", box + penny(1.5, -1, 0.5, 30),
       "quad", kPennySizes},
      {"penny inclined 60 degrees near a corner, triangles", box + penny(3, 3, 3, 60), "tri",
       kPennySizes},
      {"surface crack, triangles", surface, "tri", kCrackSizes},
      // The boundary ahead of the mouth is graded from the mouth's segment; a quadrilateral of
      // the face y = -5 beside a triangle of that face has its pyramid started low, and the
      // tetrahedron on the triangle and the pyramid's side kept a dihedral of 3.3 degrees until
      // the apex rose where it stood on a sliver.
      {"surface crack, quadrilaterals", surface, "quad", kCrackSizes},
      {"corner crack, triangles", corner, "tri", kCrackSizes},
      {"corner crack, quadrilaterals", corner, "quad", kCrackSizes},
  });
}

// Pennies with a first row of a fiftieth of the radius behind the front, some 25,000 to
// 50,000 tetrahedra each: a long test (HOST_VOLUME_LONG set; ctest -L long).
TEST_F(HostVolume, ThinFirstRowsAreFilledWithTetrahedraFreeOfSlivers)
{
  if (!std::getenv("HOST_VOLUME_LONG"))
    GTEST_SKIP() << "a long test: set HOST_VOLUME_LONG";
  const std::string axis = host_box_records(-5, 5, -5, 5, -5, 5) + penny(0, 0, 0, 0);
  fill_all({
      {"axis penny, triangles, crack 0.15, front 0.02", axis, "tri",
       "mesh_size 2.5\ncrack_mesh_size 0.15\nfront_size 0.02\n"},
      {"axis penny, triangles, mesh 2, crack 0.2, front 0.02", axis, "tri",
       "mesh_size 2\ncrack_mesh_size 0.2\nfront_size 0.02\n"},
      {"axis penny, triangles, crack 0.1, front 0.02", axis, "tri",
       "mesh_size 2.5\ncrack_mesh_size 0.1\nfront_size 0.02\n"},
      {"axis penny, quadrilaterals, crack 0.15, front 0.02", axis, "quad",
       "mesh_size 2.5\ncrack_mesh_size 0.15\nfront_size 0.02\n"},
  });
}

} // namespace
