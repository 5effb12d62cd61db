// The propagation loop with ANSYS: the command file and command line as written, and whole
// steps on a volume-meshed box against the ANSYS stand-in answering zero displacements, with
// the growth and the remeshers scripted: the files a step keeps and deletes, the remesh ladder
// through "tmp.fys", a failing ANSYS and a job name that would add commands.

#include "Gbl/gbl_autofem.h"

#include "Err/err_vldr.h"
#include "Gas/gas_msh.h"
#include "Gbl/gbl_autoprop.h"
#include "Gbl/gbl_fem.h"
#include "Gbl/gbl_lumex_loop.h"
#include "Gbl/gbl_meshparams.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/gbl_vldrio.h"
#include "Geo/geo_defs.h"
#include "Msh/msh_addvol.h"
#include "Msh/msh_auto.h"
#include "Red/red_subdiv.h"
#include "Red/test/red_edit_util.h"
#include "Red/test/red_region_fixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string
slurp(const std::string &name)
{
  std::ifstream in(name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string>
lines_of(const std::string &text)
{
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);)
    out.push_back(l);
  return out;
}

std::string
acf_text(const char *model, int solver)
{
  FILE *fp = std::tmpfile();
  EXPECT_EQ(gbl_auto_WriteAcf(fp, "plate_STEP_1", model, solver), 1);
  std::rewind(fp);
  std::string out;
  for (int c; (c = std::fgetc(fp)) != EOF;)
    out += char(c);
  std::fclose(fp);
  return out;
}

TEST(GblAutoFemFiles, CommandFileForModelsAndSolvers)
{
  const std::string golden = slurp(std::string(GBL_AUTOFEM_GOLDEN_DIR) + "/plate_STEP_1.acf");
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(acf_text("plate.db", 0), golden);
  const std::vector<std::string> g = lines_of(golden);
  ASSERT_EQ(g.size(), 40u);
  // The model line (the sixth) by the model's last word; the solver line (the 27th).
  struct Case {
    const char *model;
    int solver;
    const char *model_line; // null: no line
    const char *solver_line;
  };
  const Case cases[] = {
      {"plate.db", 1, "resum,plate.db", "eqslv,SPARSE,1.0e-8"},
      {"part.a.cdb", 2, "/INPUT,part.a.cdb", "eqslv,FRONT"},
      {"plate", 3, nullptr, nullptr},
      {"", 0, nullptr, "eqslv,PCG,1.0e-8"},
  };
  for (const Case &c : cases) {
    std::vector<std::string> want = g;
    if (c.solver_line)
      want[26] = c.solver_line;
    else
      want.erase(want.begin() + 26);
    if (c.model_line)
      want[5] = c.model_line;
    else
      want.erase(want.begin() + 5);
    EXPECT_EQ(lines_of(acf_text(c.model, c.solver)), want) << c.model << " " << c.solver;
  }
}

TEST(GblAutoFemFiles, CommandLineAndWords)
{
  DgbRunFEM fem{};
  fem.executable = const_cast<char *>("ansys81");
  fem.license = const_cast<char *>("prf");
  EXPECT_EQ(gbl_auto_AnsysArgv(&fem, "plate_STEP_1"),
            (std::vector<std::string>{"ansys81", "-b", "-p", "prf", "-i", "plate_STEP_1.acf", "-o",
                                      "plate_STEP_1.out"}));
  fem.memory = 512;
  fem.db_mem = 256;
  EXPECT_EQ(gbl_auto_AnsysArgv(&fem, "p_STEP_2"),
            (std::vector<std::string>{"ansys81", "-b", "-p", "prf", "-m", "512", "-db", "256", "-i",
                                      "p_STEP_2.acf", "-o", "p_STEP_2.out"}));
  for (const char *ok : {"plate", "part.a.cdb", "run-2/plate_1", ""})
    EXPECT_EQ(gbl_auto_AnsysWordOk(ok), 1) << ok;
  for (const char *bad : {"pl$ate", "a,b", "/abs/plate", "a b", "x;/SYS"})
    EXPECT_EQ(gbl_auto_AnsysWordOk(bad), 0) << bad;
}

// The remeshers of the ladder answer from a script; a failing call drops the volume meshes, so
// that a retry can see whether the model was read back from "tmp.fys" before it.
struct Script {
  std::vector<int> fem_answers;
  std::vector<int> chops;
  std::vector<int> meshes_at_call;   ///< 1 when the model held its volume mesh at the call
  std::vector<float> factor_at_call; ///< the tetrahedral factor in force at the call
  std::vector<float> vol_at_call;    ///< the volume factor the loop handed
  int tul_calls = 0;
  int grows = 0;
};
Script script;

int
scripted_grow(const char *, int front_region)
{
  EXPECT_EQ(front_region, 1);
  script.grows++;
  // The interaction integral reports the time it took within the growth.
  const auto t0 = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  gbl_auto_fem_clock_add(
      GblAutoFemMIntegral,
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  return 1;
}

int
scripted_fem(int *chop, int, float *, float *, float *vol, int, int)
{
  script.factor_at_call.push_back(msh3d_get_factor());
  script.vol_at_call.push_back(*vol);
  mshMesh3dHandle m = nullptr;
  script.meshes_at_call.push_back(gas_GetMSH(0, &m) && m ? 1 : 0);
  script.chops.push_back(*chop);
  const size_t i = script.chops.size() - 1;
  const int answer = i < script.fem_answers.size() ? script.fem_answers[i] : 1;
  if (answer == -1)
    gas_InitMSH();
  return answer;
}

int
scripted_tul(int, int all_tris, float *, float *, int)
{
  EXPECT_EQ(all_tris, 1);
  script.tul_calls++;
  return 1;
}

class GblAutoFem : public testing::Test {
protected:
  void SetUp() override
  {
    dir_ =
        fs::temp_directory_path() / ("gbl_autofem_" + std::to_string(getpid()) + "_" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    old_cwd_ = fs::current_path();
    fs::current_path(dir_);
    setenv("FR_STANDIN_MODE", "zero", 1);
    static bool registered = false;
    if (!registered)
      err_vldr();
    registered = true;
    script = Script{};
    GblAutoFemStages *st = gbl_auto_fem_stages();
    st->grow = scripted_grow;
    st->remesh_fem = scripted_fem;
    st->remesh_tul = scripted_tul;
    build_box();
    gbl_set_cur_file_name("plate");
    GblAutoState *s = gbl_auto_state();
    s->model_selected = 1;
    s->auto_prop.cur_step = 1;
    s->auto_prop.num_steps = 2;
    DgbRunFEM fem{};
    const std::string exe = std::string(GBL_STANDIN_DIR) + "/ansys81";
    fem.executable = const_cast<char *>(exe.c_str());
    fem.license = const_cast<char *>("lic");
    fem.model = const_cast<char *>("");
    ASSERT_EQ(gbl_auto_SetFEM(&fem), 1);
  }
  void TearDown() override
  {
    gbl_auto_fem_stages_reset();
    gbl_auto_reset();
    gbl_fem_done();
    unsetenv("FR_STANDIN_MODE");
    fs::current_path(old_cwd_);
    if (!HasFailure())
      fs::remove_all(dir_);
  }

  // The box [0, 2] x [0, 1] x [0, 1] in two halves, volume-meshed with tetrahedra.
  static void build_box(void)
  {
    RedEdit::reset();
    gblResetMeshParams();
    Face *square = nullptr;
    ASSERT_EQ(red_two_region_build(&square, nullptr, nullptr), 1);
    float one = 1.0f;
    red_sdv_all(2, &one, 1);
    int kind = 3, opt = 1;
    float tol = 1e-6f, saved = 0;
    GeoGetTolerance(&saved);
    GeoSetTolerance(1e-10f);
    testing::internal::CaptureStdout();
    const int surfaces = msh_automatic(&kind, &opt, 0);
    const int failures = msh3d_automatic(&tol);
    testing::internal::GetCapturedStdout();
    GeoSetTolerance(saved);
    ASSERT_EQ(surfaces, 0);
    ASSERT_EQ(failures, 0);
  }

  static int run(std::string *out)
  {
    testing::internal::CaptureStdout();
    const int r = gbl_auto_RunFEM();
    *out = testing::internal::GetCapturedStdout();
    return r;
  }

  fs::path dir_, old_cwd_;
};

TEST_F(GblAutoFem, OneStepKeepsItsResultsAndDeletesScratchFiles)
{
  gbl_auto_state()->auto_prop.num_steps = 1;
  std::string out;
  ASSERT_EQ(run(&out), 1) << out;
  EXPECT_NE(out.find("/ansys81 -b -p lic -i plate_STEP_1.acf -o plate_STEP_1.out \n"),
            std::string::npos)
      << out;
  for (const char *kept : {"fys", "cdb", "dsp", "ffr"})
    EXPECT_TRUE(fs::exists(std::string("plate_STEP_1.") + kept)) << kept;
  for (const char *gone : {"acf", "fem", "out"})
    EXPECT_FALSE(fs::exists(std::string("plate_STEP_1.") + gone)) << gone;
  EXPECT_TRUE(fs::exists("tmp.fys"));
  EXPECT_TRUE(fs::exists("plate_STEP_2.fys"));
  EXPECT_EQ(script.grows, 1);
  EXPECT_EQ(script.chops, std::vector<int>{0});
  EXPECT_EQ(gbl_auto_state()->auto_prop.cur_step, 2);
  EXPECT_EQ(gbl_auto_state()->compute_MInt, 1);
  EXPECT_NE(out.find("Completed 2 step(s) of propagation."), std::string::npos) << out;
}

TEST_F(GblAutoFem, RemeshLadderReadsTheModelBackBeforeEachRetry)
{
  struct Case {
    std::vector<int> answers;
    std::vector<int> chops;
    int tul_calls;
    int mint;
  };
  const Case cases[] = {
      {{-1, 1, 1, 1}, {0, 2, 0}, 0, 1},      // the second try holds; the next step runs
      {{-1, -1, 1, 1}, {0, 2, -1, 0}, 1, 0}, // surfaces only, then displacement correlation
  };
  for (size_t k = 0; k < std::size(cases); k++) {
    const Case &c = cases[k];
    if (k > 0)
      SetUp();
    gbl_auto_state()->auto_prop.num_steps = 3;
    script.fem_answers = c.answers;
    // A factor in force other than the loop's: the loop's own must reach every call.
    float other = 0.4f;
    msh3d_set_factor(&other);
    std::string out;
    EXPECT_EQ(run(&out), 1) << out;
    EXPECT_EQ(script.chops, c.chops);
    ASSERT_EQ(script.factor_at_call.size(), script.chops.size());
    for (size_t i = 0; i < script.factor_at_call.size(); i++) {
      EXPECT_FLOAT_EQ(script.vol_at_call[i], 0.5f) << "call " << i;
      EXPECT_FLOAT_EQ(script.factor_at_call[i], script.vol_at_call[i]) << "call " << i;
    }
    EXPECT_EQ(script.tul_calls, c.tul_calls);
    EXPECT_EQ(gbl_auto_state()->compute_MInt, c.mint);
    // Every call found the volume mesh the previous one dropped: the model was read back.
    for (size_t i = 0; i < script.meshes_at_call.size(); i++)
      EXPECT_EQ(script.meshes_at_call[i], 1) << "call " << i;
    EXPECT_EQ(script.grows, 2);
    EXPECT_TRUE(fs::exists("plate_STEP_3.fys"));
    if (k + 1 < std::size(cases))
      TearDown();
  }
}

// Every step the loop begins keeps its clocks, a step that fails too; the time the interaction
// integral reports is taken out of the growth, never counted twice.
TEST_F(GblAutoFem, EveryStepKeepsItsClocks)
{
  struct Case {
    const char *mode;
    int result;
    std::vector<int> steps;
    bool grew;
  };
  const Case cases[] = {{"zero", 1, {1, 2}, true}, {"fail:2", 0, {1}, false}};
  for (size_t k = 0; k < std::size(cases); k++) {
    const Case &c = cases[k];
    SCOPED_TRACE(c.mode);
    if (k > 0)
      SetUp();
    setenv("FR_STANDIN_MODE", c.mode, 1);
    gbl_auto_state()->auto_prop.num_steps = 3;
    std::string out;
    EXPECT_EQ(run(&out), c.result) << out;
    const std::vector<GblAutoFemTimes> &t = gbl_auto_fem_times();
    ASSERT_EQ(t.size(), c.steps.size());
    for (size_t i = 0; i < t.size(); i++) {
      EXPECT_EQ(t[i].step, c.steps[i]);
      for (int clock = 0; clock < GblAutoFemClockCount; clock++)
        EXPECT_GE(t[i].seconds[clock], 0) << gbl_auto_fem_clock_name(GblAutoFemClock(clock));
      EXPECT_GT(t[i].seconds[GblAutoFemRun], 0);
      EXPECT_EQ(t[i].seconds[GblAutoFemMIntegral] >= 0.02, c.grew);
    }
    // Outside a loop nothing is counted.
    const double before = t.back().seconds[GblAutoFemMIntegral];
    gbl_auto_fem_clock_add(GblAutoFemMIntegral, 1.0);
    EXPECT_EQ(gbl_auto_fem_times().back().seconds[GblAutoFemMIntegral], before);
    if (k + 1 < std::size(cases))
      TearDown();
  }
}

// A model the assembly refuses (the box of halves without its subdomain and mesh levels)
// stops either loop before its deck is opened: the deck of an earlier run is left as it was.
TEST_F(GblAutoFem, RefusedAssemblyLeavesThePreviousDeck)
{
  const std::string previous = "previous deck\nwith its bytes kept\n";
  for (bool lumex : {false, true}) {
    SCOPED_TRACE(lumex ? "load cases" : "single analysis");
    if (lumex)
      SetUp();
    RedEdit::reset();
    Face *square = nullptr;
    ASSERT_EQ(red_two_region_build(&square, nullptr, nullptr), 1);
    GblAutoState *s = gbl_auto_state();
    s->auto_prop.num_steps = 2;
    s->auto_prop.tot_steps = 2;
    s->auto_prop.vol_mesh = 1;
    {
      std::ofstream f("plate_STEP_1.fem", std::ios::binary);
      f << previous;
    }
    std::string out;
    testing::internal::CaptureStdout();
    const int r = lumex ? gbl_auto_RunLumex(GblLumexJob{}) : gbl_auto_RunFEM();
    out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(r, 0) << out;
    EXPECT_NE(out.find("Failed to initialize FEM database"), std::string::npos) << out;
    std::ifstream f("plate_STEP_1.fem", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes, previous);
    EXPECT_FALSE(fs::exists("plate_STEP_1.acf"));
    if (!lumex)
      TearDown();
  }
}

TEST_F(GblAutoFem, FailingAnsysAndRefusedNames)
{
  setenv("FR_STANDIN_MODE", "fail:2", 1);
  std::string out;
  EXPECT_EQ(run(&out), 0);
  EXPECT_NE(out.find("ANSYS failed at step 1 with status 2"), std::string::npos) << out;
  EXPECT_EQ(script.grows, 0);
  EXPECT_FALSE(fs::exists("plate_STEP_2.fys"));
  EXPECT_FALSE(fs::exists("plate_STEP_1.dsp"));
  // A job name with the command separator: refused before any file is written.
  const size_t files = size_t(std::distance(fs::directory_iterator("."), fs::directory_iterator()));
  gbl_set_cur_file_name("pl$ate");
  EXPECT_EQ(run(&out), 0);
  EXPECT_NE(out.find("pl$ate"), std::string::npos) << out;
  EXPECT_EQ(size_t(std::distance(fs::directory_iterator("."), fs::directory_iterator())), files);
  gbl_set_cur_file_name("plate");
  DgbRunFEM fem = gbl_auto_state()->auto_FEM;
  fem.model = const_cast<char *>("x.db,/SYS");
  ASSERT_EQ(gbl_auto_SetFEM(&fem), 1);
  EXPECT_EQ(run(&out), 0);
  EXPECT_EQ(size_t(std::distance(fs::directory_iterator("."), fs::directory_iterator())), files);
}

} // namespace
