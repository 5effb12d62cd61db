// Result files, boundary rows, traction sectors and surface stresses on small hand-made models.
#include "model/cd_results.h"

#include "element/ce_geometry.h"
#include "mesh_fixture.h"
#include "model/cd_bc.h"
#include "model/cd_domain.h"
#include "model/cd_mesh.h"
#include "model/cd_nodal.h"
#include "model/ce_element.h"
#include "tul_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

std::string
slurp(const std::string &path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string
temp_path(const char *name)
{
  // Tests run in processes of their own, possibly side by side: the process id keeps their
  // files apart.
  return std::string(::testing::TempDir()) + std::to_string(getpid()) + "_" + name;
}

// A stream's whole text.
template <typename F>
std::string
written(F body)
{
  FILE *f = tmpfile();
  body(f);
  fflush(f);
  rewind(f);
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0)
    text.append(buf, n);
  fclose(f);
  return text;
}

// Uniaxial stress s11 = 0.0025 in a region with E = 2.5, nu = 0.25 (mu = lambda = 1).
constexpr double s11 = 0.0025;
void
field_u(const double x[3], double u[3])
{
  u[0] = 0.001 * x[0];
  u[1] = -0.00025 * x[1];
  u[2] = -0.00025 * x[2];
}

// Two elements with a gap in the numbering: a triangle in z = 0 and a quadrilateral in x = 1,
// carrying the displacements and tractions of the uniaxial field.
void
two_element_model()
{
  captured([] {
    cd_clear_domain(1);
    cd_init_properties();
    cd_region_properties(1, 2.5, 0.25);
    add_node(1, 0, 0, 0);
    add_node(2, 1, 0, 0);
    add_node(3, 0, 1, 0);
    add_node(4, 1, 1, 0);
    add_node(5, 1, 1, 1);
    add_node(6, 1, 0, 1);
    add_element(3, {1, 3, 2});
    add_element(7, {2, 4, 5, 6});
    int errors;
    cd_finish_domain(&errors);
  });
  CdModel *m = cd_model();
  for (int e : {3, 7}) {
    ASSERT_EQ(cd_choose_element(e), 1);
    for (int k = 0; k < m->node_counts[e]; k++) {
      double u[3];
      field_u(m->xyz[m->nodes[e][k]], u);
      cd_define_displacement(e, k + 1, u);
      double uv[2], x[3], n[3], jac;
      const int position = k + 1;
      ce_uv_of_node(&position, uv);
      ce_uv_to_cartesian(uv, x, n, &jac);
      const double t[3] = {s11 * n[0], 0.0, 0.0};
      cd_define_traction(e, k + 1, t);
    }
  }
  // A component below 1e-15 is written (and kept) as zero.
  m->u[7][0][2] = 1e-16;
}

TEST(CdFormat, FortranExponentFields)
{
  struct Case {
    double value;
    int digits;
    const char *text;
  } cases[] = {
      {1.0, 7, " 0.1000000E+01"},       {-0.00025, 7, "-0.2500000E-03"},
      {0.0, 7, " 0.0000000E+00"},       {9.99999996, 7, " 0.1000000E+02"},
      {123456.75, 7, " 0.1234568E+06"}, {1e-100, 7, " 0.1000000E-99"},
      {1e-101, 7, " 0.1000000-100"},    {2.0, 6, "  0.200000E+01"},
      {-1e30, 6, " -0.100000E+31"},
  };
  for (const Case &c : cases) {
    char out[32];
    cd_format_e(c.value, 14, c.digits, out);
    EXPECT_STREQ(out, c.text) << c.value;
  }
}

TEST(CdResults, VectorLines)
{
  double v[3] = {1.0, 1e-16, 0.0};
  EXPECT_EQ(written([&](FILE *f) { v3_write(f, v); }),
            "   0.1000000E+01  0.0000000E+00  0.0000000E+00\n");
  EXPECT_EQ(v[1], 0.0);
  double z[3] = {0.0, 0.0, 0.0};
  EXPECT_EQ(written([&](FILE *f) { v3_write(f, z); }), " 0 0 0\n");
}

TEST(CdResults, TwoElementFilesMatchGoldenAndTheField)
{
  two_element_model();
  const std::string sol = temp_path("two.tulout"), con = temp_path("two.con");
  std::string out = captured([&] {
    EXPECT_EQ(cd_dump_solution_wrapper(sol.c_str(), static_cast<int>(sol.size())), 1);
    EXPECT_EQ(cd_dump_nodal_stress_wrapper(con.c_str(), static_cast<int>(con.size())), 1);
  });
  EXPECT_EQ(slurp(sol), slurp(TUL_MODEL_GOLDEN "/two_elements.tulout"));
  EXPECT_EQ(slurp(con), slurp(TUL_MODEL_GOLDEN "/two_elements.con"));

  // The stresses in the file are those of the field at every node.
  int count;
  double points[8][3], sigma[8][9];
  for (int e : {3, 7}) {
    ASSERT_EQ(cd_nodal_stress(e, cd_stress_region(e), &count, points, sigma), 1);
    for (int k = 0; k < count; k++)
      for (int i = 0; i < 9; i++)
        EXPECT_NEAR(sigma[k][i], i == 0 ? s11 : 0.0, 1e-15) << e << " " << k << " " << i;
  }

  // Read back into a cleared model and written again: the same bytes.
  cd_zero_all_displacements();
  cd_zero_all_tractions();
  ASSERT_EQ(read_dts(sol.c_str()), 1);
  const std::string again = temp_path("again.tulout");
  captured([&] { cd_dump_solution_wrapper(again.c_str(), static_cast<int>(again.size())); });
  EXPECT_EQ(slurp(again), slurp(sol));
  remove(sol.c_str());
  remove(con.c_str());
  remove(again.c_str());
}

// Values whose exponent takes three digits are written without the "E" and read back as
// written, and the values after them keep their places (a value below 1e-15 is written as zero).
TEST(CdResults, ThreeDigitExponentsSurviveTheRoundTrip)
{
  two_element_model();
  CdModel *m = cd_model();
  double u[3] = {1e300, -1e-300, 2.5};
  cd_define_displacement(3, 1, u);
  double t[3] = {-0.8903662e299, 1e-15, 4.5e150};
  cd_define_traction(3, 2, t);
  const std::string sol = temp_path("big.tulout");
  captured(
      [&] { EXPECT_EQ(cd_dump_solution_wrapper(sol.c_str(), static_cast<int>(sol.size())), 1); });
  const std::string text = slurp(sol);
  EXPECT_NE(text.find("   0.1000000+301  0.0000000E+00  0.2500000E+01\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("  -0.8903662+299  0.1000000E-14  0.4500000+151\n"), std::string::npos)
      << text;
  cd_zero_all_displacements();
  cd_zero_all_tractions();
  ASSERT_EQ(read_dts(sol.c_str()), 1);
  EXPECT_EQ(m->u[3][0][0], 1e300);
  EXPECT_EQ(m->u[3][0][1], 0.0);
  EXPECT_EQ(m->u[3][0][2], 2.5);
  EXPECT_EQ(m->t[3][1][0], -0.8903662e299);
  EXPECT_EQ(m->t[3][1][1], 1e-15);
  EXPECT_EQ(m->t[3][1][2], 4.5e150);
  // The next node's values are the field's again.
  double want[3];
  field_u(m->xyz[m->nodes[3][1]], want);
  for (int i = 0; i < 3; i++)
    EXPECT_NEAR(m->u[3][1][i], want[i], 1e-12) << i;
  remove(sol.c_str());
}

TEST(CdResults, LargestElementNumberFillsItsColumns)
{
  captured([] {
    cd_clear_domain(1);
    add_node(1, 0, 0, 0);
    add_node(2, 1, 0, 0);
    add_node(3, 0, 1, 0);
    add_element(100000, {1, 2, 3});
    int errors;
    cd_finish_domain(&errors);
  });
  const std::string text = written([](FILE *f) { cd_dump_solution(f); });
  EXPECT_EQ(text.substr(0, 14), " UES100000  3\n");
}

TEST(CdResults, UnknownKeywordIsReportedAndSkipped)
{
  two_element_model();
  int before, after;
  get_error_count(&before);
  FILE *f = tmpfile();
  fputs(" XYZ     3  3\n 1 2 3\n 1 2 3\n 1 2 3\n PES     3  3\n 1 2 3\n 0 0 0\n 4 5 6\n", f);
  rewind(f);
  std::string out = captured([&] { EXPECT_EQ(cd_read_solution(f), 1); });
  fclose(f);
  get_error_count(&after);
  EXPECT_EQ(after, before + 1);
  EXPECT_NE(out.find("cd_read_solution keyword ??? 3"), std::string::npos) << out;
  EXPECT_EQ(cd_model()->t[3][2][2], 6.0);
  EXPECT_EQ(cd_model()->t[3][1][0], 0.0);
}

TEST(CdResults, TruncatedRecordFailsTheRead)
{
  two_element_model();
  FILE *f = tmpfile();
  fputs(" UES     3  3\n 1 2 3\n", f);
  rewind(f);
  captured([&] { EXPECT_EQ(cd_read_solution(f), 0); });
  fclose(f);
}

TEST(CdResults, FilesThatCannotBeCreatedOrWrittenFail)
{
  two_element_model();
  const char *missing = "/nonexistent-dir/x.tulout";
  std::string out = captured(
      [&] { EXPECT_EQ(cd_dump_solution_wrapper(missing, static_cast<int>(strlen(missing))), 0); });
  EXPECT_EQ(out, std::string(" Error opening output file ") + missing + "\n");
  out = captured([] { EXPECT_EQ(cd_dump_nodal_stress_wrapper("/dev/full", 9), 0); });
  EXPECT_EQ(out, " Error writing stress output file /dev/full\n");
}

// The two result files go together and replace their predecessors only when both are written:
// a stress file that cannot be written keeps the previous solution file too, and leaves no
// temporary behind. A file named through a symbolic link is replaced, the link kept.
TEST(CdResults, ResultFilesReplaceTheirPredecessorsTogetherOrNotAtAll)
{
  two_element_model();
  const std::string dir = temp_path("pair_results");
  const std::string sol = dir + "/m.tulout", con = dir + "/m.con";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  auto previous = [&] {
    std::ofstream(sol) << "previous solution\n";
    std::ofstream(con) << "previous stresses\n";
  };
  auto entries = [&] {
    int n = 0;
    for (const auto &e : std::filesystem::directory_iterator(dir))
      n += e.path().filename().string().find(".tmp") == std::string::npos ? 1 : 100;
    return n;
  };

  previous();
  const std::string missing = dir + "/no/such/m.con";
  std::string out = captured([&] { EXPECT_EQ(cd_dump_results(sol.c_str(), missing.c_str()), 0); });
  EXPECT_EQ(out, " Error opening stress output file " + missing + "\n");
  EXPECT_EQ(slurp(sol), "previous solution\n");
  EXPECT_EQ(entries(), 2);

  out = captured([&] { EXPECT_EQ(cd_dump_results(sol.c_str(), "/dev/full"), 0); });
  EXPECT_EQ(out, " Error writing stress output file /dev/full\n");
  EXPECT_EQ(slurp(sol), "previous solution\n");
  EXPECT_EQ(entries(), 2);

  // Complete: both replaced, through the link for the stress file.
  const std::string real = dir + "/real.con";
  std::filesystem::rename(con, real);
  std::filesystem::create_symlink(real, con);
  out = captured([&] { EXPECT_EQ(cd_dump_results(sol.c_str(), con.c_str()), 1); });
  EXPECT_EQ(out, "");
  EXPECT_EQ(slurp(sol), slurp(TUL_MODEL_GOLDEN "/two_elements.tulout"));
  EXPECT_EQ(slurp(real), slurp(TUL_MODEL_GOLDEN "/two_elements.con"));
  EXPECT_TRUE(std::filesystem::is_symlink(con));
  EXPECT_EQ(entries(), 3);
  std::filesystem::remove_all(dir);
}

// An error counted while the stress file is written (a stress that cannot be evaluated) fails
// that writer: no result set is left that the run would call good.
TEST(CdResults, AnErrorCountedWhileWritingFailsTheWriter)
{
  two_element_model();
  const std::string sol = temp_path("counted.tulout"), con = temp_path("counted.con");
  std::ofstream(sol) << "previous solution\n";
  std::ofstream(con) << "previous stresses\n";
  CdModel *m = cd_model();
  const int keep[2] = {m->regions[7][0], m->regions[7][1]};
  m->regions[7][0] = m->regions[7][1] = 0;
  const int before = error_count();
  std::string out = captured([&] { EXPECT_EQ(cd_dump_results(sol.c_str(), con.c_str()), 0); });
  EXPECT_GT(error_count(), before);
  EXPECT_NE(out.find(" Error writing stress output file " + con + "\n"), std::string::npos) << out;
  EXPECT_EQ(slurp(sol), "previous solution\n");
  EXPECT_EQ(slurp(con), "previous stresses\n");
  m->regions[7][0] = keep[0];
  m->regions[7][1] = keep[1];
  remove(sol.c_str());
  remove(con.c_str());
}

// A value that is not finite is no result: the first such unknown is named and counted.
TEST(CdResults, NonFiniteSolutionIsRefused)
{
  two_element_model();
  EXPECT_EQ(cd_check_finite_solution(), 1);
  CdModel *m = cd_model();
  const double keep = m->t[7][2][1];
  m->t[7][2][1] = std::nan("");
  m->u[7][3][0] = HUGE_VAL;
  const int before = error_count();
  std::string out = captured([] { EXPECT_EQ(cd_check_finite_solution(), 0); });
  EXPECT_EQ(error_count(), before + 1);
  EXPECT_EQ(out, " ERROR: non-finite traction 2 at position 3 of element 7 (node " +
                     std::to_string(m->nodes[7][2]) + ") in the solution\n");
  m->t[7][2][1] = keep;
  m->u[7][3][0] = 0.0;
}

// ---- boundary rows and traction sectors ----------------------------------------------------

TEST(CdBc, SameConditionNeedsEqualSignedValues)
{
  const double n[3] = {0, 0, 1}, n90[3] = {1, 0, 0};
  const int codes[3] = {4, 4, 4};
  const double up[3] = {0, 0, 5}, down[3] = {0, 0, -5};
  EXPECT_EQ(bc_same_bc(1, 1, n, codes, up, 2, 1, n, codes, up), 1);
  EXPECT_EQ(bc_same_bc(1, 1, n, codes, up, 2, 1, n, codes, down), 0);
  EXPECT_EQ(bc_same_bc(1, 1, n, codes, up, 2, 1, n90, codes, up), 0);
  const int other[3] = {4, 4, 3};
  EXPECT_EQ(bc_same_bc(1, 1, n, codes, up, 2, 1, n, other, up), 0);
}

TEST(CdBc, CoefficientsOfEachCode)
{
  two_element_model();
  cd_set_traction_scale(4.0);
  double a[9], b[9], c[3];
  const int mixed[3] = {3, 4, 5};
  const double values[3] = {1, 2, 3};
  bc_coefficients(3, 1, mixed, values, a, b, c);
  EXPECT_EQ(a[0], 1.0);
  EXPECT_EQ(b[4], 0.25);
  EXPECT_EQ(b[8], 0.25);
  EXPECT_EQ(a[4] + a[8] + b[0], 0.0);
  EXPECT_EQ(c[0] + c[1] + c[2], 6.0);

  // Symmetry on the face z = 0: normal displacement and both tangential tractions.
  cd_set_traction_scale(1.0);
  const int sym[3] = {8, 0, 0};
  bc_coefficients(3, 1, sym, values, a, b, c);
  EXPECT_NEAR(std::fabs(a[6]), 1.0, 1e-14); // row 1 of A is the normal (0, 0, +-1)
  EXPECT_NEAR(a[0] * a[0] + a[3] * a[3], 0.0, 1e-28);
  for (int row = 1; row < 3; row++)
    EXPECT_NEAR(b[row + 6], 0.0, 1e-14); // tangents have no z part
  EXPECT_EQ(c[0] + c[1] + c[2], 0.0);

  int before, after;
  get_error_count(&before);
  const int bad[3] = {2, 3, 3};
  std::string out = captured([&] { bc_coefficients(3, 1, bad, values, a, b, c); });
  get_error_count(&after);
  EXPECT_EQ(after, before + 1);
  EXPECT_NE(out.find(" Unknown bc 2"), std::string::npos) << out;
}

// The symmetry condition at a node where the element's tangent vanishes (a collapsed side)
// takes the normal of the surface next to the node, without warnings; a surface without any
// normal is an error. (The collapsed side itself draws the element-size warnings.)
TEST(CdBc, SymmetryFrameWhereTheTangentVanishes)
{
  captured([] {
    cd_clear_domain(1);
    cd_init_properties();
    cd_region_properties(1, 2.5, 0.25);
    // An 8-node element in the plane x = 1 whose side 1-2 (and its mid node) is one point.
    add_node(1, 1, 0, 0);
    add_node(3, 1, 2, 2);
    add_node(4, 1, 0, 2);
    add_node(6, 1, 1, 1);
    add_node(7, 1, 1, 2);
    add_node(8, 1, 0, 1);
    add_element(1, {1, 1, 3, 4, 1, 6, 7, 8});
    // Three collinear nodes.
    add_node(10, 5, 0, 0);
    add_node(11, 6, 0, 0);
    add_node(12, 7, 0, 0);
    add_element(2, {10, 11, 12});
    int errors;
    cd_finish_domain(&errors);
  });
  cd_set_traction_scale(1.0);
  const int sym[3] = {8, 0, 0};
  const double values[3] = {0, 0, 0};
  double a[9], b[9], c[3];
  const int before = error_count();
  for (int position : {1, 2, 5}) {
    const std::string out = captured([&] { bc_coefficients(1, position, sym, values, a, b, c); });
    EXPECT_EQ(out.find("Zero length normal"), std::string::npos) << position;
    EXPECT_NEAR(std::fabs(a[0]), 1.0, 1e-12) << position; // the normal (+-1, 0, 0)
    EXPECT_NEAR(a[3] * a[3] + a[6] * a[6], 0.0, 1e-20) << position;
    for (int row = 1; row < 3; row++)
      EXPECT_NEAR(b[row], 0.0, 1e-12) << position; // tangents in the plane
  }
  EXPECT_EQ(error_count(), before);
  const std::string out = captured([&] { bc_coefficients(2, 1, sym, values, a, b, c); });
  EXPECT_EQ(error_count(), before + 1);
  EXPECT_NE(out.find(" No local frame for the boundary condition at element 2"), std::string::npos)
      << out;
}

TEST(CdBc, TractionScaleOfTwoRegions)
{
  captured([] {
    cd_clear_domain(1);
    cd_init_properties();
    cd_region_properties(1, 1e5, 0.25);
    cd_region_properties(2, 3e5, 0.25);
    add_node(1, 0, 0, 0);
    add_node(2, 10, 0, 0);
    add_node(3, 0, 1, 0);
    add_element(1, {1, 2, 3});
    int errors;
    cd_finish_domain(&errors);
  });
  std::string out = captured([] { determine_traction_scale(); });
  EXPECT_EQ(out, " 10.04987562 150000\n");
  const double scale = std::sqrt(101.0) / 1.5e5;
  EXPECT_NEAR(cd_traction_scale(), scale, 1e-18);
  EXPECT_NEAR(cd_region(1)->E, 1e5 * scale, 1e-9);
  EXPECT_EQ(cd_properties_scaled(), 1);
  captured([] {
    unscale_properties();
    unscale_properties();
  });
  EXPECT_NEAR(cd_region(1)->E, 1e5, 1e-9);
  EXPECT_NEAR(cd_region(2)->E, 3e5, 1e-9);
}

// ---- nodal quantities -----------------------------------------------------------------------

TEST(CdNodal, UniformTractionOnAFlatElement)
{
  two_element_model();
  cd_zero_all_displacements();
  const double p = 3.0;
  ASSERT_EQ(cd_choose_element(3), 1);
  double uv[2] = {0.3, 0.3}, x[3], n[3], jac;
  ce_uv_to_cartesian(uv, x, n, &jac);
  const double t[3] = {p * n[0], p * n[1], p * n[2]};
  cd_define_uniform_traction(3, t);
  int count;
  double points[8][3], sigma[8][9];
  ASSERT_EQ(cd_nodal_stress(3, 1, &count, points, sigma), 1);
  ASSERT_EQ(count, 3);
  for (int k = 0; k < 3; k++) {
    EXPECT_NEAR(sigma[k][8], p, 1e-14);
    EXPECT_NEAR(sigma[k][0], p / 3.0, 1e-14); // lambda p / (lambda + 2 mu)
    EXPECT_NEAR(sigma[k][4], p / 3.0, 1e-14);
    EXPECT_NEAR(sigma[k][3] + sigma[k][6] + sigma[k][7], 0.0, 1e-14);
  }
}

TEST(CdNodal, AveragingOverTheUsesOfANode)
{
  captured([] {
    cd_clear_domain(1);
    add_node(1, 0, 0, 0);
    add_node(2, 1, 0, 0);
    add_node(3, 0, 1, 0);
    add_node(4, -1, 0, 0);
    add_node(5, 0, -1, 0);
    add_element(1, {1, 2, 3});
    add_element(2, {1, 3, 4});
    add_element(3, {1, 4, 5});
    add_element(4, {1, 5, 2});
    int errors;
    cd_finish_domain(&errors);
  });
  const double one[3] = {1, 0, 0}, two[3] = {2, 0, 0};
  cd_define_uniform_displacement(1, one);
  cd_define_uniform_displacement(2, one);
  cd_define_uniform_displacement(3, two);
  cd_define_uniform_displacement(4, two);
  std::string out = captured([] { cd_average_nodal_u(1); });
  EXPECT_EQ(out, " Max u adjustment      0.500000000     0.000000000     0.000000000\n");
  for (int e = 1; e <= 4; e++)
    EXPECT_EQ(cd_model()->u[e][0][0], 1.5);
  EXPECT_EQ(cd_model()->u[1][2][0], 1.0); // node 3: elements 1 and 2
}

// A linear displacement field and its traction on both elements give back, through the
// surface stress, the stress of the gradient itself; moving and mapping the model leaves the
// field consistent with the new coordinates.
TEST(CdNodal, LinearFieldReproducesItsStressAfterMapsOfTheModel)
{
  two_element_model();
  const double grad[9] = {1e-3, 2e-4, -1e-4, 3e-4, -5e-4, 2e-4, 1e-4, 0.0, 4e-4};
  const double x0[3] = {0.5, -0.25, 1.0}, shift[3] = {1.0, 2.0, 3.0};
  const double turn[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1}; // a quarter turn about z
  double sigma_exact[9];
  ASSERT_EQ(cd_choose_region(1), 1);
  cd_linear_stress_tensor(grad, sigma_exact);
  for (int step = 0; step < 3; step++) {
    if (step == 1)
      cd_translate(shift);
    if (step == 2)
      cd_linear_map(x0, 2.0, turn);
    cd_linear_displacement_field(x0, 1.0, grad);
    const CdModel *m = cd_model();
    for (int e : {3, 7}) {
      for (int k = 0; k < m->node_counts[e]; k++) {
        const double *x = m->xyz[m->nodes[e][k]];
        for (int a = 0; a < 3; a++) {
          const double expected = x0[a] + grad[a] * x[0] + grad[a + 3] * x[1] + grad[a + 6] * x[2];
          EXPECT_NEAR(m->u[e][k][a], expected, 1e-15);
        }
      }
      double c[3] = {0, 0, 0};
      for (int k = 0; k < m->node_counts[e]; k++)
        for (int a = 0; a < 3; a++)
          c[a] += m->xyz[m->nodes[e][k]][a] / m->node_counts[e];
      for (int a = 0; a < 3; a++)
        EXPECT_NEAR(m->centroid[e][a], c[a], 1e-14) << "step " << step;
      int count;
      double points[8][3], sigma[8][9];
      ASSERT_EQ(cd_nodal_stress(e, 1, &count, points, sigma), 1);
      for (int k = 0; k < count; k++)
        for (int i = 0; i < 9; i++)
          EXPECT_NEAR(sigma[k][i], sigma_exact[i], 1e-15) << "step " << step << " element " << e;
    }
  }
}

TEST(CdNodal, ValuesByElementNodeAndRunningExtrema)
{
  two_element_model();
  // Elements 3 (3 nodes) and 7 (4 nodes): 7 positions of six values.
  double values[42];
  for (int i = 0; i < 42; i++)
    values[i] = i;
  cd_define_disp_and_traction(values);
  const CdModel *m = cd_model();
  EXPECT_EQ(m->u[3][0][0], 0.0);
  EXPECT_EQ(m->t[3][0][2], 5.0);
  EXPECT_EQ(m->u[3][2][1], 13.0);
  EXPECT_EQ(m->u[7][0][0], 18.0);
  EXPECT_EQ(m->t[7][3][2], 41.0);

  double lo = 1e30, hi = -1e30;
  int ilo = 0, ihi = 0;
  const double seq[] = {3.0, -1.0, 7.0, -1.0, 7.0, 2.0};
  for (int i = 0; i < 6; i++)
    update_min_max(seq[i], i + 1, &lo, &ilo, &hi, &ihi);
  EXPECT_EQ(lo, -1.0);
  EXPECT_EQ(ilo, 2); // strict comparisons keep the first
  EXPECT_EQ(hi, 7.0);
  EXPECT_EQ(ihi, 3);
}

TEST(CdResults, PointDumpsLayout)
{
  const double points[2][3] = {{1.0, 0.0, -0.5}, {0.0, 2.0, 0.0}};
  const double sigma[2][9] = {{1, 4, 5, 4, 2, 6, 5, 6, 3}, {0, 0, 0, 0, 0, 0, 0, 0, 0}};
  const std::string text =
      written([&](FILE *f) { EXPECT_EQ(cd_dump_stresses(f, 2, points, sigma), 1); });
  EXPECT_EQ(text, "     1  0.100000E+01  0.000000E+00 -0.500000E+00  0.100000E+01  0.200000E+01"
                  "  0.300000E+01  0.400000E+01  0.500000E+01  0.600000E+01\n"
                  "     2  0.000000E+00  0.200000E+01  0.000000E+00  0.000000E+00  0.000000E+00"
                  "  0.000000E+00  0.000000E+00  0.000000E+00  0.000000E+00\n");
}

} // namespace
