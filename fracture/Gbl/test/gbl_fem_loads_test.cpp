// Load-case forces and fixed nodes on the assembled quadratic box of two hexahedral halves
// ([0, 2] x [0, 1] x [0, 1], every edge cut in two): a traction result mesh over the face
// x = 0 turned into consistent nodal forces, a self-equilibrated traction kept as it is, and
// the constraint result mesh with its tolerance.

#include "Gbl/gbl_fem_loadcase.h"

#include "Elc/elc_defs.h"
#include "Gbl/gbl_fem.h"
#include "Gbl/gbl_meshparams.h"
#include "Msh/msh_addvol.h"
#include "Msh/msh_auto.h"
#include "Red/red_subdiv.h"
#include "Red/test/red_edit_util.h"
#include "Red/test/red_region_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class GblFemLoads : public RedEdit {
protected:
  void SetUp() override
  {
    RedEdit::SetUp();
    elc_Init();
    GeoGetTolerance(&saved_tol_);
    GeoSetTolerance(1e-10f);
    reset();
    gblResetMeshParams();
    Face *sq = nullptr;
    ASSERT_EQ(red_two_region_build(&sq, nullptr, nullptr), 1);
    float one = 1.0f;
    red_sdv_all(2, &one, 1);
    gblSetMeshParams(0, 1.0f, 0.5f, 1, 0);
    int kind = 4, opt = 1;
    ASSERT_EQ(msh_automatic(&kind, &opt, 0), 0);
    float tol = 1e-6f;
    testing::internal::CaptureStdout();
    const int failures = msh3d_automatic(&tol);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(failures, 0);
    ASSERT_EQ(gbl_fem_initialize(1, 0), 1);
    dir_ = fs::temp_directory_path() / ("gbl_fem_loads_" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override
  {
    gbl_fem_done();
    fs::remove_all(dir_);
    GeoSetTolerance(saved_tol_);
    RedEdit::TearDown();
  }
  /// A result mesh of one quadrilateral on the face x = 0 (its corners at y, z = lo and hi),
  /// with the three values of code `code` at its corners given by value(y).
  void write_quad(const std::string &name, int code, double lo, double hi, double (*value)(double))
  {
    std::ostringstream s;
    s << "%+ Creator: test [tol=0.000000]\n1 4 3 0 0 0\n1 1 3 4 1 2 3 4\n";
    const double yz[4][2] = {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}};
    for (int k = 0; k < 4; k++)
      s << k + 1 << " 0 " << yz[k][0] << " " << yz[k][1] << "\n";
    s << code << " " << code + 1 << " " << code + 2 << "\n";
    for (int k = 0; k < 4; k++)
      s << k + 1 << " 1 " << value(yz[k][0]) << " 0 0\n";
    std::ofstream((dir_ / name).string()) << s.str();
  }
  /// A result mesh of 4 by 4 quadrilaterals on the plane x = x0 over the unit square (nodes
  /// every 0.25, the quadratic nodes of the FE face), tolerance 0.001, displacements 0.
  void write_grid(const std::string &name, double x0)
  {
    std::ostringstream s;
    s << "%+ Creator: test [tol=0.001000]\n16 25 3 0 0 0\n";
    for (int j = 0; j < 4; j++)
      for (int i = 0; i < 4; i++) {
        const int n = j * 5 + i + 1;
        s << j * 4 + i + 1 << " 1 3 4 " << n << " " << n + 1 << " " << n + 6 << " " << n + 5
          << "\n";
      }
    for (int j = 0; j < 5; j++)
      for (int i = 0; i < 5; i++)
        s << j * 5 + i + 1 << " " << x0 << " " << 0.25 * i << " " << 0.25 * j << "\n";
    s << "1 2 3\n";
    for (int k = 1; k <= 25; k++)
      s << k << " 1 0 0 0\n";
    std::ofstream((dir_ / name).string()) << s.str();
  }
  std::string stem() const
  {
    return (dir_ / "job_vdx").string();
  }
  float saved_tol_ = 0;
  fs::path dir_;
};

double
uniform(double)
{
  return 5.0;
}

double
bending(double y)
{
  return 5.0 * (2 * y - 1);
}

// A uniform traction t over the unit square x = 0, cut into 2 by 2 faces, gives the forces t A.
TEST_F(GblFemLoads, UniformTractionSumsToItsResultant)
{
  write_quad("job_vdx_lc_7.mrp", 7, -0.01, 1.01, uniform);
  std::vector<LoadCaseData> cases = {{7, 0, nullptr}};
  std::vector<NodalForce> f;
  testing::internal::CaptureStdout();
  ASSERT_EQ(gbl_fem_apply_load_case(0, cases, &f, stem().c_str()), 1);
  const std::string out = testing::internal::GetCapturedStdout();
  // The lines name the case by its index.
  EXPECT_NE(out.find("load_case 0 force sum: 0.000000 0.000000 0.000000\n"), std::string::npos)
      << out;
  double sum[3] = {0, 0, 0};
  for (const NodalForce &n : f)
    for (int c = 0; c < 3; c++)
      sum[c] += n.force[c];
  EXPECT_NEAR(sum[0], 5.0, 1e-4);
  EXPECT_NEAR(sum[1], 0.0, 1e-6);
  // The nine corner nodes of the four faces carry forces; the centre one a quarter of the total.
  EXPECT_EQ(f.size(), 9u);
  double largest = 0;
  for (const NodalForce &n : f)
    largest = std::max(largest, double(n.force[0]));
  EXPECT_NEAR(largest, 1.25, 1e-4);
  // A missing file answers 0 silently.
  EXPECT_EQ(gbl_fem_apply_load_case(0, {{8, 0, nullptr}}, &f, stem().c_str()), 0);
}

// A traction in equilibrium (sum zero) keeps its consistent forces though the case's total is 0;
// a case total that differs from the applied sum scales the forces to it.
TEST_F(GblFemLoads, SelfEquilibratedForcesAreKept)
{
  write_quad("job_vdx_lc_1.mrp", 7, -0.01, 1.01, bending);
  std::vector<LoadCaseData> cases = {{1, 0, nullptr}};
  std::vector<NodalForce> f;
  testing::internal::CaptureStdout();
  ASSERT_EQ(gbl_fem_apply_load_case(0, cases, &f, stem().c_str()), 1);
  testing::internal::GetCapturedStdout();
  double sum = 0, moment = 0;
  for (const NodalForce &n : f) {
    sum += n.force[0];
    const gblElemNodes &node = gbl_fem.global_nodes[n.node_id];
    moment += n.force[0] * (node.coord.y - 0.5);
  }
  EXPECT_NEAR(sum, 0.0, 1e-4);
  // Its moment about y = 0.5 is that of the traction: 5 * 2 * (y - 1/2)^2 over the square.
  EXPECT_NEAR(moment, 10.0 / 12.0, 0.1);

  write_quad("job_vdx_lc_2.mrp", 7, -0.01, 1.01, uniform);
  NodeForceData total{-1, 1, {10, 0, 0}};
  cases = {{2, 1, &total}};
  testing::internal::CaptureStdout();
  ASSERT_EQ(gbl_fem_apply_load_case(0, cases, &f, stem().c_str()), 1);
  testing::internal::GetCapturedStdout();
  sum = 0;
  for (const NodalForce &n : f)
    sum += n.force[0];
  EXPECT_NEAR(sum, 10.0, 1e-3);
}

// The nodes under the constraint mesh within its tolerance, and none outside it.
TEST_F(GblFemLoads, ConstraintsWithinTheTolerance)
{
  write_grid("job_vdx_disp_bc.mrp", 0.0);
  std::vector<Constraint> c;
  ASSERT_EQ(gbl_fem_apply_constraints((dir_ / "job").c_str(), &c), 1);
  // The nodes of the four eight-node faces on x = 0: 5 by 5 less the four face centres.
  EXPECT_EQ(c.size(), 21u);
  for (const Constraint &k : c)
    EXPECT_NEAR(gbl_fem.global_nodes[k.node_id].coord.x, 0.0, 1e-6);
  // The same mesh moved off the face by ten times its tolerance holds nothing.
  write_grid("far_vdx_disp_bc.mrp", 0.01);
  ASSERT_EQ(gbl_fem_apply_constraints((dir_ / "far").c_str(), &c), 1);
  EXPECT_TRUE(c.empty());
  EXPECT_EQ(gbl_fem_apply_constraints((dir_ / "none").c_str(), &c), 0);
}

} // namespace
