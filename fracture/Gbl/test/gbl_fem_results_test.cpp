// Import of finite-element results: the FE results file grammar, the results mesh reproducing a
// linear field at interior points, the node responses of the analysis interface and the refresh
// of a further load case.

#include "Gbl/gbl_fem_results.h"

#include "Ait/ait.h"
#include "Elc/elc_defs.h"
#include "Elc/mrp.h"
#include "Gbl/gbl_fem.h"
#include "Gbl/gbl_meshparams.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Geo/geo_defs.h"
#include "Msh/msh_addvol.h"
#include "Msh/msh_auto.h"
#include "Red/red_subdiv.h"
#include "Red/test/red_edit_util.h"
#include "Red/test/red_region_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// The fixture brackets each test with process-wide state: setup starts the element code and
// tightens the geometry tolerance, and teardown puts both the assembled model and the tolerance
// back in the reverse order, ending with the base class.
class GblFemResults : public RedEdit {
protected:
  void SetUp() override
  {
    RedEdit::SetUp();
    elc_Init();
    // The tolerance is global, so the old value has to be read before the next line overwrites it;
    // TearDown hands it back to later tests.
    GeoGetTolerance(&saved_tol_);
    GeoSetTolerance(1e-10f);
  }
  void TearDown() override
  {
    gbl_fem_done();
    GeoSetTolerance(saved_tol_);
    RedEdit::TearDown();
  }
  float saved_tol_ = 0;
};

// Returns an open temporary file holding the text, positioned at its start. The caller owns it and
// must fclose it, which also removes it from disk.
FILE *
text_file(const std::string &text)
{
  FILE *fp = std::tmpfile();
  std::fputs(text.c_str(), fp);
  // Writing leaves the position at the end of the file; without the rewind a reader would find
  // nothing.
  std::rewind(fp);
  return fp;
}

// The box [0, 2] x [0, 1] x [0, 1] in two halves, volume-meshed with tetrahedra.
void
tet_box(void)
{
  // The steps build on one another: empty model, geometry, subdivisions, surface mesh, then the
  // volume mesh. The function returns void because the ASSERT macros need that.
  RedEdit::reset();
  gblResetMeshParams();
  Face *square = nullptr;
  ASSERT_EQ(red_two_region_build(&square, nullptr, nullptr), 1);
  float one = 1.0f;
  red_sdv_all(2, &one, 1);
  int kind = 3, opt = 1;
  // Return conventions differ here: the build above reports success as 1, while both meshing calls
  // are expected to give 0, the second being a count of failures.
  ASSERT_EQ(msh_automatic(&kind, &opt, 0), 0);
  float tol = 1e-6f;
  testing::internal::CaptureStdout();
  const int failures = msh3d_automatic(&tol);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(failures, 0);
}

struct Linear {
  double a[3][3];
  double b[3];
  // Displacement component k is row k of the matrix times the point, plus the offset. With the
  // coefficients of the test below, component 0 at (1, 1, 1) is 1e-4 + 1e-3 + 2e-4 - 3e-4 = 1e-3.
  double at(int k, double x, double y, double z) const
  {
    return b[k] + a[k][0] * x + a[k][1] * y + a[k][2] * z;
  }
};

// The grammar on a model of five nodes (only the count is read).
TEST_F(GblFemResults, ResultsFileGrammar)
{
  // Lines with an id outside the model are checked at the nearest valid node, 0 or 4, which must
  // stay untouched.
  struct Case {
    const char *what;
    const char *text;
    int ok;
    int node;            ///< the node checked
    float want[10];      ///< its values afterwards
    int took[3];         ///< displacement, temperature, stress taken for it
    const char *printed; ///< a text standard output must hold, or null
  } cases[] = {
      {"twelve values on a D line: the first three",
       "D 1 1.5e-05 2 3 4 5 6 7 8 9 10 11 12\n",
       1,
       1,
       {1.5e-05f, 2, 3},
       {1, 0, 0},
       nullptr},
      {"temperature and stress",
       "T  2 350\nS  2 1 2 3 4 5 6\n",
       1,
       2,
       {0, 0, 0, 350, 1, 2, 3, 4, 5, 6},
       {0, 1, 1},
       nullptr},
      {"T at the node count",
       "T  5 350\n",
       1,
       4,
       {},
       {0, 0, 0},
       "node id in .dsp file is beyond range for model"},
      {"S at the node count",
       "S  5 1 2 3 4 5 6\n",
       1,
       4,
       {},
       {0, 0, 0},
       "node id in .dsp file is beyond range for model"},
      {"a negative node",
       "D -1 1 2 3\nT -1 4\n",
       1,
       0,
       {},
       {0, 0, 0},
       "node id in .dsp file is beyond range for model"},
      {"D beyond the model, silently", "D 7 1 2 3\n", 1, 4, {}, {0, 0, 0}, nullptr},
      {"an empty file", "", 1, 3, {}, {0, 0, 0}, nullptr},
      {"the plain form", "3 0.5 0.25 -1\n", 1, 3, {0.5f, 0.25f, -1}, {1, 0, 0}, nullptr},
      {"plain form beyond the model fails",
       "0 1 1 1\n5 1 1 1\n",
       0,
       0,
       {1, 1, 1},
       {1, 0, 0},
       nullptr},
      {"the second D line wins", "D 2 1 1 1\nD 2 7 8 9\n", 1, 2, {7, 8, 9}, {1, 0, 0}, nullptr},
      {"a trailing blank line and a line of neither form",
       "D 1 1 2 3\nD 1\n\n",
       1,
       1,
       {1, 2, 3},
       {1, 0, 0},
       "2 line(s) that are no results line skipped"},
      {"a short D line never stores another line's values",
       "D 1 4 5 6\nD 2 9\n",
       1,
       2,
       {},
       {0, 0, 0},
       "skipped"},
  };
  // Valid ids are therefore 0 to 4, matching the two arrays of five below, and 5 is the first id
  // out of range.
  gbl_fem.num_global_nodes = 5;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    FEMResults data[5] = {};
    FEMMissing missing[5];
    // Slot 0 starts at -1 and the three "taken" flags at 0, so a flag found set afterwards was set
    // by the reader.
    for (auto &m : missing)
      m[0] = -1, m[1] = m[2] = m[3] = 0;
    FILE *fp = text_file(c.text);
    testing::internal::CaptureStdout();
    const int ok = gbl_fem_read_results(fp, data, missing);
    const std::string out = testing::internal::GetCapturedStdout();
    std::fclose(fp);
    EXPECT_EQ(ok, c.ok);
    // All ten slots are compared: displacement in 0 to 2, temperature in 3, stress in 4 to 9.
    // Values a case leaves out of its list must still be zero.
    for (int k = 0; k < 10; ++k)
      EXPECT_FLOAT_EQ(data[c.node][k], c.want[k]) << k;
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(missing[c.node][k + 1], c.took[k]) << k;
    // A case without a required text also proves that no range message appeared, which is how the
    // silently dropped D line is told apart from the T and S lines.
    if (c.printed)
      EXPECT_NE(out.find(c.printed), std::string::npos) << out;
    else
      EXPECT_EQ(out.find("beyond range"), std::string::npos) << out;
  }
  // Drops the made-up node count so that neither TearDown nor a later test sees it.
  gbl_fem = GblFemModel{};
}

// A linear displacement field written at every node of a quadratic tetrahedral model comes back
// at random interior points to rounding; the node responses carry the stress with its principal
// values in the slot order; a further load case replaces the values in the same structures.
TEST_F(GblFemResults, LinearFieldImportedAndQueried)
{
  tet_box();
  ASSERT_EQ(gbl_fem_initialize(1, 0), 1);
  const int n = gbl_fem.num_global_nodes;
  ASSERT_GT(n, 0);
  EXPECT_EQ(gbl_fem_mrp_exists(), 0);
  const Linear f{{{1e-3, 2e-4, -3e-4}, {5e-4, -1e-3, 1e-4}, {-2e-4, 3e-4, 2e-3}},
                 {1e-4, -2e-4, 3e-4}};
  // Writes the whole file for one load case: displacements of all nodes first, then a stress and a
  // temperature line per node. Scale 2 doubles everything, giving a first stress component of 200
  // and a temperature of 40.
  auto write = [&](double scale) {
    std::string text;
    char line[200];
    for (int i = 0; i < n; ++i) {
      const mshPt3d &p = gbl_fem.global_nodes[i].coord;
      std::snprintf(line, sizeof line, "D  %d %22.12g %22.12g %22.12g\n", i,
                    scale * f.at(0, p.x, p.y, p.z), scale * f.at(1, p.x, p.y, p.z),
                    scale * f.at(2, p.x, p.y, p.z));
      text += line;
    }
    for (int i = 0; i < n; ++i) {
      std::snprintf(line, sizeof line, "S  %d %g 0 0 0 0 0\nT  %d %g\n", i, 100 * scale, i,
                    20 * scale);
      text += line;
    }
    return text;
  };
  gbl_vldrcurr(CLR_CHANGES_MADE, 0, 0);
  FILE *fp = text_file(write(1.0));
  testing::internal::CaptureStdout();
  const int ok = gbl_input_fem_results("box.ffr", fp, 0, 0);
  testing::internal::GetCapturedStdout();
  std::fclose(fp);
  ASSERT_EQ(ok, 1);
  elcHandle *mrp = nullptr;
  ASSERT_EQ(gbl_fem_get_mrp(&mrp), 1);
  ASSERT_NE(mrp, nullptr);
  EXPECT_EQ(mrp->num_nodes, n);
  EXPECT_EQ(mrp->num_elems, gbl_fem.num_elems);
  EXPECT_EQ(mrp->num_crk_elems, 0);

  std::mt19937 rng(7);
  // The ranges stay 0.05 inside the box walls, so each point lies within the mesh; the second one
  // serves both y and z.
  std::uniform_real_distribution<float> ux(0.05f, 1.95f), uy(0.05f, 0.95f);
  auto check_points = [&](double scale) {
    for (int t = 0; t < 50; ++t) {
      const GeoPoint p{ux(rng), uy(rng), uy(rng)};
      // The query fills three displacements and then the temperature.
      float tol = 1e-4f, val[4] = {};
      ASSERT_EQ(mrpQuery(mrp, p, &tol, val, 0, 1), 1) << p.x << " " << p.y << " " << p.z;
      // The allowed error grows with the load: 5e-8 at scale 1 and 8e-8 at scale 2.
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(val[k], scale * f.at(k, p.x, p.y, p.z), 2e-8 + 1e-5 * scale * 3e-3) << k;
      EXPECT_NEAR(val[3], 20 * scale, 1e-4);
    }
  };
  check_points(1.0);

  int ait_nodes = 0;
  AitGetNumNodes(&ait_nodes);
  ASSERT_GT(ait_nodes, 0);
  ASSERT_GT(gbl_fem.fem_node_cnt, 0);
  auto check_node = [&](double scale) {
    const MshAitNodeMap &e = gbl_fem.fem_ait_node_map[0];
    float *values = nullptr;
    int *codes = nullptr;
    ASSERT_EQ(AitGetNodeResponse(e.ait_num, &values, &codes), 1);
    const mshPt3d &p = gbl_fem.global_nodes[e.node_id].coord;
    EXPECT_NEAR(values[0], scale * f.at(0, p.x, p.y, p.z), 1e-9);
    // Stress starts at slot 6. Only its first component is nonzero, a uniaxial state, so the
    // principal values are that component followed by two zeros.
    EXPECT_FLOAT_EQ(values[6], 100 * scale);
    EXPECT_FLOAT_EQ(values[12], 100 * scale); // SIGMA_1
    EXPECT_FLOAT_EQ(values[13], 0);
    EXPECT_FLOAT_EQ(values[14], 0);
    EXPECT_FLOAT_EQ(values[15], 20 * scale); // temperature
  };
  check_node(1.0);

  // A further load case: the same structures, new values.
  const int map_count = gbl_fem.fem_node_cnt;
  const MshAitNodeMap *map = gbl_fem.fem_ait_node_map;
  fp = text_file(write(2.0));
  testing::internal::CaptureStdout();
  ASSERT_EQ(gbl_input_fem_results("box_lc2.ffr", fp, 2, 0), 1);
  testing::internal::GetCapturedStdout();
  std::fclose(fp);
  elcHandle *again = nullptr;
  ASSERT_EQ(gbl_fem_get_mrp(&again), 1);
  // Equal pointers show that the import refilled the existing structures, so the handle used by
  // check_points remains valid for the new values.
  EXPECT_EQ(again, mrp);
  EXPECT_EQ(gbl_fem.fem_ait_node_map, map);
  EXPECT_EQ(gbl_fem.fem_node_cnt, map_count);
  check_points(2.0);
  check_node(2.0);

  // A new assembly discards the results mesh.
  gbl_fem_done();
  // The old handle must not be used from here on. TearDown calls the same cleanup again, so it has
  // to tolerate a repeated call.
  EXPECT_EQ(gbl_fem_mrp_exists(), 0);
}

// A plain-form file naming a node beyond the model changes nothing.
TEST_F(GblFemResults, RefusedFileChangesNothing)
{
  tet_box();
  ASSERT_EQ(gbl_fem_initialize(1, 0), 1);
  const int n = gbl_fem.num_global_nodes;
  // Ids run from 0 to n - 1, so n is the first invalid one. The valid line before it makes the
  // import fail after a node has already been read, yet no results mesh may exist.
  FILE *fp = text_file("0 1 1 1\n" + std::to_string(n) + " 1 1 1\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_input_fem_results("bad.ffr", fp, 0, 0), 0);
  testing::internal::GetCapturedStdout();
  std::fclose(fp);
  EXPECT_EQ(gbl_fem_mrp_exists(), 0);
}

} // namespace
