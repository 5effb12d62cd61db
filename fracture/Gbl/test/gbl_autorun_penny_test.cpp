// The propagation loop on the bundled penny with a stand-in solver that answers every deck with
// a zero solution: the cracks then grow by the minimum extension alone, so the loop's own
// bookkeeping is seen without a solve. The steps a start and a stop step run, the names of the
// step files, the words handed to the solver, a solver failing at a later step and a
// termination signal that comes while the solver runs.

#include "Gbl/gbl_autoprop.h"
#include "Gbl/gbl_autorun.h"
#include "Gbl/gbl_fys.h"
#include "Gbl/gbl_vldrio.h"
#include "Host/host_job.h"
#include "Host/host_run.h"
#include "Host/test/host_run_fixture.h"
#include "Red/test/red_hier_fixture.h"
#include "Utl/utl_echo.h"

#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string>
lines_of(const std::string &path)
{
  std::ifstream in(path);
  std::vector<std::string> out;
  std::string line;
  while (std::getline(in, line))
    out.push_back(line);
  return out;
}

volatile sig_atomic_t terms_taken = 0;

extern "C" void
take_term(int)
{
  terms_taken = terms_taken + 1;
}

// Test names are short: the step files' names, the test's directory included, have a limit.
class GblAutoRunPenny : public HostRun {
protected:
  void SetUp() override
  {
    HostRun::SetUp();
    const std::string bin = at("bin/tul_gauss");
    std::filesystem::create_symlink(GBL_TUL_ZERO, bin);
    std::filesystem::create_symlink(GBL_TUL_ZERO, at("bin/tul_ooc_iter"));
    setenv("PATH", (dir() + "/bin:" + std::getenv("PATH")).c_str(), 1);
    setenv("GBL_TUL_RECORD", at("words").c_str(), 1);
    HostJob job;
    ASSERT_TRUE(read_job(".", &job));
    // The headless run meshes the penny, sets the loop up from the job and runs its one step.
    testing::internal::CaptureStdout();
    const int status = host_run_job(&job, nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(status, HostExitOk) << out;
    ASSERT_TRUE(host_exists(at("penny_STEP_2.fys")));
    std::filesystem::remove(at("words"));
  }
  void TearDown() override
  {
    unsetenv("GBL_TUL_RECORD");
    unsetenv("GBL_TUL_FAIL_STEP");
    unsetenv("GBL_TUL_SIGNAL_STEP");
    gbl_auto_reset();
    HostRun::TearDown();
  }
  // The penny's job of one step, with a minimum extension (under a zero solution every front
  // point grows by it), written with the penny's geometry into the test's subdirectory sub.
  bool read_job(const std::string &sub, HostJob *job)
  {
    std::filesystem::create_directories(at(sub));
    std::istringstream in(red_file_bytes(std::string(GBL_EXAMPLES_DIR) + "/penny.job"));
    std::string text, line;
    while (std::getline(in, line))
      if (line.rfind("ki_exact", 0) != 0 && line.rfind("min_ext", 0) != 0)
        text += line + "\n";
    host_write(at(sub + "/penny.job"), text + "min_ext 0.05\nsteps 1\n");
    host_write(at(sub + "/penny.dat"),
               red_file_bytes(std::string(GBL_EXAMPLES_DIR) + "/penny.dat"));
    std::string error;
    const bool read = host_job_read(at(sub + "/penny.job").c_str(), job, &error) == 1;
    EXPECT_TRUE(read) << error;
    return read;
  }
  // The model in memory is the stored one: written again, its body (after the header, which
  // holds the dates) is the file's.
  void expect_model_of(const std::string &fys)
  {
    const std::string now = at("memory.fys");
    ASSERT_EQ(gbl_write_fys(now.c_str(), "", 0), 1);
    const std::string a = red_file_bytes(now), b = red_file_bytes(fys);
    ASSERT_GT(a.size(), 512u);
    ASSERT_GT(b.size(), 512u);
    EXPECT_TRUE(a.compare(512, std::string::npos, b, 512) == 0) << "memory is not " << fys;
    std::filesystem::remove(now);
  }
  // The loop from the model name, start step and stop step, what it printed in *out.
  int run_loop(const std::string &name, int cur, int num, std::string *out)
  {
    // The settings as the page sets them: the per-step tables follow the step count.
    DgbAutoProp p = gbl_auto_state()->auto_prop;
    p.cur_step = cur;
    p.num_steps = num;
    if (gbl_auto_SetCrkGrowth(&p) != 1) {
      ADD_FAILURE() << "settings refused";
      return -1;
    }
    gbl_set_cur_file_name(name.c_str());
    std::filesystem::remove(at("words"));
    testing::internal::CaptureStdout();
    const int r = gbl_auto_RunTUL();
    *out = testing::internal::GetCapturedStdout();
    return r;
  }
};

TEST_F(GblAutoRunPenny, StartAndStopSteps)
{
  struct Case {
    const char *name; // the current model name, in its own directory
    int cur, num;
    std::vector<int> steps; // the steps whose decks the solver gets
    const char *base;
  };
  // The first step always runs; a start at or past the stop step runs that step alone. A
  // name that already carries a step number keeps one step number in the file names.
  const Case cases[] = {
      {"a/penny", 1, 1, {1}, "a/penny"},
      {"b/penny", 1, 3, {1, 2}, "b/penny"},
      {"c/penny", 5, 3, {5}, "c/penny"},
      {"d/plate_STEP_4", 4, 4, {4}, "d/plate"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = at(c.name);
    std::filesystem::create_directories(std::filesystem::path(name).parent_path());
    std::string out;
    ASSERT_EQ(run_loop(name, c.cur, c.num, &out), 1) << out;
    const std::string base = at(c.base);
    std::vector<std::string> want;
    for (int k : c.steps)
      // The penny is quadratic.
      want.push_back("tul_gauss quad -file " + base + "_STEP_" + std::to_string(k) + ".tul ");
    EXPECT_EQ(lines_of(at("words")), want);
    // The argument vector is printed before the solver starts.
    EXPECT_NE(out.find(want.front() + "\n"), std::string::npos) << out;
    const int final_step = c.steps.back() + 1;
    const std::string final_name = base + "_STEP_" + std::to_string(final_step);
    EXPECT_NE(out.find("Completed " + std::to_string(c.steps.size()) + " step(s) of propagation."),
              std::string::npos)
        << out;
    EXPECT_EQ(gbl_auto_state()->auto_prop.cur_step, final_step);
    EXPECT_EQ(std::string(gbl_get_cur_file_name()), final_name);
    for (int k : c.steps)
      EXPECT_TRUE(host_exists(base + "_STEP_" + std::to_string(k) + ".fys")) << k;
    EXPECT_TRUE(host_exists(final_name + ".fys"));
    EXPECT_FALSE(host_exists(final_name + ".tul"));
    EXPECT_FALSE(host_exists(base + "_STEP_" + std::to_string(final_step + 1) + ".fys"));
    EXPECT_FALSE(host_exists(base + "_STEP_4_STEP_4.fys"));
  }
}

TEST_F(GblAutoRunPenny, SolverWords)
{
  GblAutoState *s = gbl_auto_state();
  s->auto_TUL.solv = 0;
  s->auto_TUL.core = 1;
  s->auto_TUL.flex = 1;
  s->auto_TUL.quad = 0;
  s->auto_TUL.conform = 0;
  s->auto_TUL.stress_out = 0;
  std::filesystem::create_directories(at("e"));
  std::string out;
  ASSERT_EQ(run_loop(at("e/plate"), 1, 1, &out), 1) << out;
  const std::string want =
      "tul_ooc_iter -CGS flex quad nostress -file " + at("e/plate") + "_STEP_1.tul ";
  EXPECT_EQ(lines_of(at("words")), std::vector<std::string>{want});
  EXPECT_NE(out.find(want + "\n"), std::string::npos) << out;
}

TEST_F(GblAutoRunPenny, SolverFailingLater)
{
  setenv("GBL_TUL_FAIL_STEP", "2", 1);
  std::filesystem::create_directories(at("f"));
  const std::string base = at("f/penny");
  std::string out;
  EXPECT_EQ(run_loop(base, 1, 3, &out), 0);
  EXPECT_NE(out.find("Solver failed at step 2 with status 1"), std::string::npos) << out;
  EXPECT_NE(out.find("The model is that of " + base + "_STEP_2.fys\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("Completed"), std::string::npos) << out;
  GblAutoState *s = gbl_auto_state();
  EXPECT_EQ(s->failed_stage, GblAutoStageSolverStatus);
  EXPECT_EQ(s->solver_status, 1);
  // The failed run leaves the start step where it was; the loop's step is the failed one.
  EXPECT_EQ(s->auto_prop.cur_step, 1);
  EXPECT_EQ(s->cur_step, 2);
  EXPECT_EQ(lines_of(at("words")).size(), 2u);
  EXPECT_TRUE(host_exists(base + "_STEP_1.q.tulout"));
  EXPECT_TRUE(host_exists(base + "_STEP_2.tul"));
  EXPECT_FALSE(host_exists(base + "_STEP_2.q.tulout"));
  EXPECT_FALSE(host_exists(base + "_STEP_3.fys"));
  // The halted step leaves the model of its start.
  expect_model_of(base + "_STEP_2.fys");
}

// A termination signal that comes while the solver of step 2 runs is passed on to the solver:
// the loop then starts no other solve, says so, leaves the model of the step's start, and the
// program, outside a batch mode, gets the signal back once the loop has stopped (the test's
// handler takes it where the program would end). A batch mode ends with its own status.
TEST_F(GblAutoRunPenny, SignalWhileSolving)
{
  struct sigaction take {
  }, old{};
  take.sa_handler = take_term;
  sigemptyset(&take.sa_mask);
  ASSERT_EQ(sigaction(SIGTERM, &take, &old), 0);
  const int batch = batch_run;
  setenv("GBL_TUL_SIGNAL_STEP", "2", 1);
  for (int interactive : {1, 0}) {
    SCOPED_TRACE(interactive);
    batch_run = interactive ? 0 : 1;
    terms_taken = 0;
    const std::string base = at(interactive ? "g/penny" : "h/penny");
    std::filesystem::create_directories(std::filesystem::path(base).parent_path());
    std::string out;
    EXPECT_EQ(run_loop(base, 1, 3, &out), 0);
    EXPECT_NE(out.find("Propagation stopped at step 2 by signal 15, passed on to the solver"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("Completed"), std::string::npos) << out;
    EXPECT_EQ(lines_of(at("words")).size(), 2u) << "a solve started after the signal";
    EXPECT_FALSE(host_exists(base + "_STEP_3.fys"));
    EXPECT_EQ(gbl_auto_state()->failed_stage, GblAutoStageSolverStatus);
    EXPECT_EQ(gbl_auto_state()->auto_prop.cur_step, 1);
    EXPECT_EQ(terms_taken, interactive ? 1 : 0);
    expect_model_of(base + "_STEP_2.fys");
  }
  batch_run = batch;
  sigaction(SIGTERM, &old, nullptr);
}

// The headless run of a job: the signal ends it with the solver's status and says why.
TEST_F(GblAutoRunPenny, SignalEndsTheJob)
{
  struct sigaction take {
  }, old{};
  take.sa_handler = take_term;
  sigemptyset(&take.sa_mask);
  ASSERT_EQ(sigaction(SIGTERM, &take, &old), 0);
  terms_taken = 0;
  setenv("GBL_TUL_SIGNAL_STEP", "1", 1);
  HostJob job;
  ASSERT_TRUE(read_job("j", &job));
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int status = host_run_job(&job, nullptr);
  const std::string err = testing::internal::GetCapturedStderr();
  const std::string out = testing::internal::GetCapturedStdout();
  sigaction(SIGTERM, &old, nullptr);
  EXPECT_EQ(status, HostExitSolverStatus) << out << err;
  EXPECT_NE(err.find("step 1: solver status: stopped by signal 15; tul_gauss was stopped with it"),
            std::string::npos)
      << err;
  EXPECT_EQ(terms_taken, 0);
  EXPECT_FALSE(host_exists(at("j/penny_STEP_2.fys")));
}

} // namespace
