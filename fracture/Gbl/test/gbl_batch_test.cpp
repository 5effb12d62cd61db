// The pieces of the batch modes that stand alone: the model-name rule with its step suffix,
// the material file, the facet file and the scaling of load-case forces to their totals.
#include "Gbl/gbl_auto_loadcase.h"
#include "Gbl/gbl_batch_int.h"
#include "Gbl/gbl_fem_loadcase.h"
#include "Gbl/gbl_int.h"
#include "Host/host_dialogs.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class GblBatchFiles : public testing::Test {
protected:
  void SetUp() override
  {
    dir_ =
        fs::temp_directory_path() /
        ("gbl_batch_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
         "_" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override
  {
    fs::remove_all(dir_);
  }
  std::string write(const std::string &name, const std::string &text)
  {
    const std::string p = (dir_ / name).string();
    std::ofstream(p) << text;
    return p;
  }
  fs::path dir_;
};

TEST(GblBatchNames, SplitAtTheFirstExtensionAndAddTheStep)
{
  struct Case {
    const char *name;
    int step;
    const char *base;
    const char *kind;
  };
  const Case cases[] = {
      {"plate.fys", 1, "plate", "fys"},
      {"plate.afys", 4, "plate_STEP_4", "afys"},
      {"plate_STEP_4.fys", 4, "plate_STEP_4", "fys"},
      {"dir.v2/plate.afys.bak", 0, "dir.v2/plate", "afys"}, // stops at the first extension
      {"plate", 3, "plate_STEP_3", "plate"},                // no extension: the last part
      {"my_STEP_x.fys", 2, "my_STEP_x", "fys"},             // a later word "STEP" counts
      {"STEP_a.fys", 2, "STEP_a_STEP_2", "fys"},            // the first word does not
  };
  for (const Case &c : cases) {
    const GblModelName n = gbl_batch_split_name(c.name, {"fys", "afys"});
    EXPECT_EQ(gbl_batch_step_base(n.base, c.step), c.base) << c.name;
    EXPECT_EQ(n.kind, c.kind) << c.name;
  }
  // The results names of -sifs: R.l.tulout splits into R.l and tulout.
  const GblModelName r = gbl_batch_split_name("M.l.tulout", {"fil", "dsp", "ffr", "tulout"});
  EXPECT_EQ(r.base, "M.l");
  EXPECT_EQ(r.kind, "tulout");
}

TEST_F(GblBatchFiles, MaterialFile)
{
  GblMaterialRecord m;
  // First values taken, other records skipped with their values, a record without count ends.
  FILE *fp = std::fopen(write("m.txt", "MAT 1 steel ISOLE\nTEMP 2 20 100\nEX 1 2.1e5\n"
                                       "ALPX 3 1 2 3\nNUXY 1 0.3\nDENS 1 7.8e-9\nEND\n")
                            .c_str(),
                        "r");
  ASSERT_TRUE(fp);
  EXPECT_EQ(gbl_parse_material(fp, &m), 1);
  std::fclose(fp);
  EXPECT_EQ(m.name, "steel");
  EXPECT_FLOAT_EQ(m.temperature, 20);
  EXPECT_FLOAT_EQ(m.modulus, 2.1e5f);
  EXPECT_FLOAT_EQ(m.poisson, 0.3f);
  EXPECT_FLOAT_EQ(m.density, 7.8e-9f);
  // Refused: another type, a word for a value, a count out of bounds.
  for (const char *text : {"MAT 1 steel ORTHO\nEX 1 2\n", "MAT 1 steel ISOLE\nEX 1 two\n",
                           "MAT 1 steel ISOLE\nEX -1\n", "MAT x steel ISOLE\n"}) {
    fp = std::fopen(write("bad.txt", text).c_str(), "r");
    ASSERT_TRUE(fp);
    testing::internal::CaptureStdout();
    EXPECT_EQ(gbl_parse_material(fp, &m), 0) << text;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(out.empty()) << text;
    std::fclose(fp);
  }
}

TEST_F(GblBatchFiles, FacetFile)
{
  std::vector<FacetInfo> facets;
  // m (row length - 1) comes before n (rows - 1).
  const std::string ok =
      write("f.txt", "FACETS 2\nF1 2\n2 1\n1 2 3\n4 5 6\nF2 2\n1 1\n7 8\n9 10\n");
  ASSERT_EQ(gbl_fem_ReadFacets(ok.c_str(), &facets), 1);
  ASSERT_EQ(facets.size(), 2u);
  EXPECT_EQ(facets[0].m, 2);
  EXPECT_EQ(facets[0].n, 1);
  EXPECT_EQ(facets[0].node_ids[0][2], 3);
  EXPECT_EQ(facets[0].node_ids[1][0], 4);
  EXPECT_EQ(facets[1].node_ids[1][1], 10);
  gbl_fem_free_facets(&facets);
  // An unknown surface type refuses the whole file, naming the type and the facet; so do a
  // short grid and a negative count.
  struct Bad {
    const char *text;
    const char *says;
  };
  const Bad bad[] = {{"FACETS 2\nF1 2\n1 1\n1 2\n3 4\nF2 3\n1 1\n", "facet 2 has surface type 3"},
                     {"FACETS 1\nF1 2\n1 1\n1 2 3\n", "facet 1 node 4 is no node number"},
                     {"FACETS -1\n", "no facet count"},
                     {"FACETS 1\nF1 2\n0 1\n", "facet 1 has no grid size"}};
  for (const Bad &b : bad) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(gbl_fem_ReadFacets(write("b.txt", b.text).c_str(), &facets), 0) << b.text;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(b.says), std::string::npos) << out;
    EXPECT_TRUE(facets.empty());
  }
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_fem_ReadFacets((dir_ / "none.txt").c_str(), &facets), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Could not open the selected file"),
            std::string::npos);
  EXPECT_EQ(gbl_fem_ReadFacets(nullptr, &facets), 1);
  EXPECT_TRUE(facets.empty());
}

TEST(GblBatchForces, ScaledPerComponentUnlessInEquilibrium)
{
  const std::vector<NodalForce> base = {{0, {1, 2, 1e-9f}}, {1, {3, -2, -1e-9f}}};
  // Applied sums 4, 0 (equilibrium) and noise; the case's totals 8, 0 and noise.
  std::vector<NodalForce> f = base;
  const double case_sum[3] = {8, 0, 1e-12};
  const double applied[3] = {4, 0, 2e-13};
  gbl_fem_scale_forces(case_sum, applied, &f);
  EXPECT_FLOAT_EQ(f[0].force[0], 2);
  EXPECT_FLOAT_EQ(f[1].force[0], 6);
  // The self-equilibrated components keep their consistent forces.
  EXPECT_FLOAT_EQ(f[0].force[1], 2);
  EXPECT_FLOAT_EQ(f[1].force[1], -2);
  EXPECT_FLOAT_EQ(f[0].force[2], 1e-9f);
  // Equal sums: nothing changes.
  f = base;
  const double same[3] = {4, 0, 0};
  gbl_fem_scale_forces(same, same, &f);
  EXPECT_FLOAT_EQ(f[1].force[0], 3);
}

// Cancelling the file box of the ANSYS import leaves the model in memory alone; a chosen file
// that cannot be opened resets it and says so.
TEST_F(GblBatchFiles, ConvertAnsysCancelledKeepsTheModel)
{
  host_prompt_preset(nullptr);
  const unsigned resets = gbl_vldrreset_count();
  EXPECT_EQ(gbl_fem_ConvertANSYS(), 0);
  EXPECT_EQ(gbl_vldrreset_count(), resets);
  EXPECT_EQ(gbl_fem_ConvertABAQUS(), 0);
  EXPECT_EQ(gbl_vldrreset_count(), resets);
  const std::string none = (dir_ / "none.cdb").string();
  host_prompt_preset(none.c_str());
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_fem_ConvertANSYS(), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Could not open the selected file (" +
                                                        none + ")"),
            std::string::npos);
  EXPECT_EQ(gbl_vldrreset_count(), resets + 1);
  host_prompt_preset(nullptr);
}

TEST(GblLoadCase, InfoNamesAndResidualProfile)
{
  EXPECT_EQ(gbl_auto_LoadCaseInfoName("b", 3, 8, 0), "b_STEP_03_lc_009_DCor");
  EXPECT_EQ(gbl_auto_LoadCaseInfoName("b", 3, 9, 0), "b_STEP_03_lc_010_DCor");
  EXPECT_EQ(gbl_auto_LoadCaseInfoName("b", 3, 99, 1), "b_STEP_03_lc_100_MInt");
  EXPECT_EQ(gbl_auto_LoadCaseInfoName("b", 12, 0, 1), "b_STEP_12_lc_001_MInt");
  // The profile 0, 1, 2 against 100, 50, 0; the residual stress on the faces is its negation.
  const float depth[] = {0, 1, 2}, stress[] = {100, 50, 0};
  EXPECT_FLOAT_EQ(-gbl_residual_profile_stress(3, depth, stress, 0.5), -75);
  EXPECT_FLOAT_EQ(-gbl_residual_profile_stress(3, depth, stress, 0), -100);
  EXPECT_FLOAT_EQ(gbl_residual_profile_stress(3, depth, stress, 2), 0);
  EXPECT_FLOAT_EQ(gbl_residual_profile_stress(3, depth, stress, 1e32), 0);
  EXPECT_FLOAT_EQ(gbl_residual_profile_stress(3, depth, stress, 1.5), 25);
  EXPECT_FLOAT_EQ(gbl_residual_profile_stress(0, depth, stress, 0.5), 0);
}

} // namespace
