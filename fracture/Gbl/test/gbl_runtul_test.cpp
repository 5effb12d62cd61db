// The solver run and the import of its results: the argument vectors and deck names, children
// that cannot run, the interactive run collected without blocking, the readers' cases on small
// hand-written files, and a cube under uniform tension solved by the direct solver and read back.

#include "Gbl/gbl_runtul.h"
#include "Gbl/test/gbl_tul_fixture.h"

#include "Ait/ait.h"
#include "Gas/gas_mp.h"
#include "Gbl/gbl_tulio.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/gbl_vldrio.h"
#include "Host/host_dialogs.h"
#include "Pos/pos.h"
#include "Utl/test/echo_capture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <thread>

namespace {

std::string
joined(const std::vector<std::string> &words)
{
  std::string s;
  for (const std::string &w : words)
    s += (s.empty() ? "" : " ") + w;
  return s;
}

TEST(GblRunTul, OptionsGiveTheArgumentVector)
{
  struct Case {
    int solv, core, quad, flex, conform, stress_out;
    std::string words;
  };
  const std::vector<Case> cases = {
      {1, 0, 0, 0, 0, 1, "tul_gauss -file m.tul"},
      {1, 0, 0, 1, 0, 1, "tul_gauss flex quad -file m.tul"},
      {1, 0, 1, 0, 0, 1, "tul_gauss quad -file m.tul"},
      {1, 1, 0, 0, 1, 0, "tul_ooc_qr nc nostress -file m.tul"},
      {0, 0, 0, 0, 0, 1, "tul_inc_iter -CGS -file m.tul"},
      {0, 1, 1, 1, 1, 0, "tul_ooc_iter -CGS flex quad nc nostress -file m.tul"},
  };
  for (const Case &c : cases) {
    char file[] = "m.tul";
    DgbRunTUL run{file, c.solv, c.core, c.quad, c.flex, c.conform, c.stress_out};
    std::vector<std::string> argv;
    ASSERT_EQ(gbl_tul_argv(&run, "m.tul", &argv), 1);
    EXPECT_EQ(joined(argv), c.words);
  }
}

TEST(GblRunTul, DeckNames)
{
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"model", "model.tul"},
      {"model.tul", "model.tul"},
      {"run.b.tul", "run.b.tul"},
      {"x.tul.old", "x.tul"},
      {"./m", "./m.tul"},
      {"../x/m.tul", "../x/m.tul"},
      {"a..b", "a.b.tul"},
      {"dir.tul/m", "dir.tul/m.tul"},
      {"dir/", ""},
  };
  for (const auto &[file, deck] : cases)
    EXPECT_EQ(gbl_tul_deck_name(file.c_str()), deck) << file;
}

using GblRun = GblTul;

TEST_F(GblRun, MissingDeckAndCancelledDialog)
{
  const std::string base = gbl_tul_path("nodeck");
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_runTUL(base.c_str()), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Could not open .tul file " + base + ".tul \nWrite the .tul file first \n");
  int type = 5;
  gbl_vldrcurr(GET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
  EXPECT_EQ(type, -1);
  EXPECT_EQ(std::string(host_run_dialog_last()->tul_file), base + ".tul");
  EXPECT_EQ(host_run_dialog_last()->solv, 1);
  EXPECT_EQ(host_run_dialog_last()->stress_out, 1);

  host_run_dialog_accepts(0);
  type = 0;
  gbl_vldrcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
  EXPECT_EQ(gbl_runTUL(base.c_str()), 0);
  gbl_vldrcurr(GET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
  EXPECT_EQ(type, 0);
  host_run_dialog_accepts(1);
  // An empty model runs nothing.
  EXPECT_EQ(gbl_run_tul(), 0);
}

TEST_F(GblRun, ProgramThatCannotRunFailsInTheChild)
{
  testing::internal::CaptureStderr();
  std::string out;
  const int status = gbl_tul_solver({"/nonexistent/tul_none", "-file", "m.tul"}, &out);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(out, "/nonexistent/tul_none -file m.tul \n");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(err.find("execvp in gbl_runtul: No such file or directory\n"), std::string::npos);
  EXPECT_NE(err.find("Failed trying to exec TUL from VELDRIX !\n"), std::string::npos);
}

// The unit cube split 2 by 2, pulled along x on x = 1 and held by rollers on x = 0, y = 0 and
// z = 0: u = (s x, -v s y, -v s z) / E and the stress is s along x everywhere.
constexpr float kPull = 1000.0f;

void
tension_cube()
{
  ASSERT_EQ(gbl_tul_read_geom(gbl_tul_split_cube_file(2)), 1);
  gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
  for (int axis = 0; axis < 3; axis++) {
    gasFaceBCs roller = gbl_tul_free_face();
    roller.force[axis] = gasFalse;
    for (Face *f : gbl_tul_faces_on(axis, 0))
      gbl_tul_give_face(f, roller);
  }
  gasFaceBCs pull = gbl_tul_free_face();
  pull.unif_val[0] = kPull;
  const std::vector<Face *> end = gbl_tul_faces_on(0, 1);
  ASSERT_EQ(end.size(), 4u);
  for (Face *f : end)
    gbl_tul_give_face(f, pull);
}

// The deck of the cube written through the menu command under the base name.
void
write_cube_deck(const std::string &base, int quad)
{
  host_prompt_preset(base.c_str());
  ASSERT_EQ(gbl_output_tul(quad), 1);
  host_prompt_preset(nullptr);
}

void
remove_outputs(const std::string &base)
{
  for (const char *ext : {".tul", ".l.tulout", ".l.con", ".q.tulout", ".q.con"})
    std::remove((base + ext).c_str());
}

TEST_F(GblRun, InteractiveRunIsCollectedWithoutBlocking)
{
  tension_cube();
  const std::string base = gbl_tul_path("run");
  write_cube_deck(base, 0);
  gbl_set_cur_file_name(base.c_str());
  // The solver directory first on the search path.
  gbl_tul_solver({"true"}, nullptr);
  testing::internal::CaptureStdout();
  ASSERT_EQ(gbl_run_tul(), 1);
  EXPECT_EQ(gbl_tul_pending(), 1);
  // A caller waiting for its own child gets that child's status, not the run's.
  testing::internal::CaptureStderr();
  int status = -1;
  EXPECT_EQ(gbl_tul_run_wait({"/nonexistent/tul_none"}, &status), 0);
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
  for (int k = 0; k < 6000 && gbl_tul_pending() > 0; k++) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    gbl_tul_reap();
  }
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(gbl_tul_pending(), 0);
  EXPECT_EQ(printed.rfind("tul_gauss -file " + base + ".tul \n", 0), 0u) << printed;
  EXPECT_NE(gbl_tul_read(base + ".l.tulout"), "");
  EXPECT_NE(gbl_tul_read(base + ".l.con"), "");
  remove_outputs(base);
  gbl_set_cur_file_name("vldr");
}

// A run from the solver page whose solver fails is not left behind, ended but uncollected,
// while the program waits for a child of its own (the propagation loop's solve): that wait
// collects it and says how it ended, by the echo rule and on the message line.
TEST_F(GblRun, FailedInteractiveRunIsCollectedAndReportedByTheNextWait)
{
  tension_cube();
  const std::string base = gbl_tul_path("halting");
  gbl_tul_write(base + ".tul", "deck\n");
  gbl_set_cur_file_name(base.c_str());
  // A solver that halts at once: false under the solver's name, first on the search path.
  const std::string bin = gbl_tul_path("halting_bin");
  std::filesystem::create_directories(bin);
  std::filesystem::create_symlink("/bin/false", bin + "/tul_gauss");
  const std::string old_path = getenv("PATH");
  setenv("PATH", (bin + ":" + old_path).c_str(), 1);
  // No other ended child of the test is about, so the first one seen below is the run's.
  siginfo_t before{};
  ASSERT_TRUE(waitid(P_ALL, 0, &before, WEXITED | WNOHANG | WNOWAIT) != 0 || before.si_pid == 0);
  testing::internal::CaptureStdout();
  ASSERT_EQ(gbl_run_tul(), 1);
  ASSERT_EQ(gbl_tul_pending(), 1);
  // The child has ended (seen without collecting it).
  siginfo_t ended{};
  for (int k = 0; k < 6000 && ended.si_pid == 0; k++) {
    ASSERT_EQ(waitid(P_ALL, 0, &ended, WEXITED | WNOHANG | WNOWAIT), 0);
    if (ended.si_pid == 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_NE(ended.si_pid, 0);
  int status = -1;
  EXPECT_EQ(gbl_tul_run_wait({"true"}, &status), 1);
  const std::string printed = testing::internal::GetCapturedStdout();
  setenv("PATH", old_path.c_str(), 1);
  EXPECT_EQ(gbl_tul_pending(), 0);
  siginfo_t left{};
  EXPECT_EQ(waitid(P_PID, ended.si_pid, &left, WEXITED | WNOHANG | WNOWAIT), -1)
      << "the ended run is still a child of the program";
  EXPECT_NE(printed.find("tul_gauss (process " + std::to_string(ended.si_pid) +
                         ") ended with status 1\n"),
            std::string::npos)
      << printed;
  std::filesystem::remove_all(bin);
  remove_outputs(base);
  gbl_set_cur_file_name("vldr");
}

// Solved by the direct solver through the search path and read back: every displacement,
// traction and stress in its slot, with the derived values of the uniform field.
TEST_F(GblRun, CubeUnderTensionSolvedAndReadBack)
{
  tension_cube();
  for (int quad : {0, 1}) {
    SCOPED_TRACE(quad);
    const std::string base = gbl_tul_path("cube");
    write_cube_deck(base, quad);
    char file[GBL_FILE_NAME_ROOM];
    snprintf(file, sizeof file, "%s.tul", base.c_str());
    DgbRunTUL run{file, 1, 0, quad, 0, 0, 1};
    std::vector<std::string> argv;
    gbl_tul_argv(&run, gbl_tul_deck_name(file).c_str(), &argv);
    std::string out;
    const int status = gbl_tul_solver(argv, &out);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    ASSERT_EQ(gbl_input_tul_withname(base.c_str()), 1);
    int type = -2;
    gbl_vldrcurr(GET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
    EXPECT_EQ(type, 0);
    char name[80] = {};
    gbl_vldrcurr(GET_ANAL_FILENAME, reinterpret_cast<intptr_t>(name), 0);
    EXPECT_EQ(std::string(name), (base + (quad ? ".q" : ".l") + ".tulout").substr(0, 79));

    gasMatProps steel{};
    ASSERT_TRUE(gas_GetMPs(0, &steel));
    const double young = steel.mp_handle->E11, poisson = steel.mp_handle->v12;
    const double s = kPull, umax = s / young;
    int nn = 0, ne = 0;
    AitGetNumNodes(&nn);
    AitGetNumElements(&ne);
    ASSERT_EQ(nn, quad ? 26 + 48 : 26);
    ASSERT_EQ(ne, 24);
    for (aitNode n = 1; n <= nn; n++) {
      Ait3DVect p{};
      AitGetCoord(n, &p);
      float *v = nullptr;
      int *codes = nullptr;
      ASSERT_EQ(AitGetNodeResponse(n, &v, &codes), 1);
      const double want[3] = {s * p.x / young, -poisson * s * p.y / young,
                              -poisson * s * p.z / young};
      for (int k = 0; k < 3; k++)
        EXPECT_NEAR(v[k], want[k], 1e-5 * umax) << "node " << n << " axis " << k;
    }
    // The stress s along x; its principal stresses s, 0, 0; von Mises s, the largest shear s / 2
    // and the energy density s^2 / 2E.
    const double tol = 1e-4 * s;
    for (aitElem e = 1; e <= ne; e++) {
      int cnt = 0, conn[AIT_MAX_ELEM_NODES];
      AitGetConnectivity(e, &cnt, conn);
      Ait3DVect nrm{};
      AitGetNormal(e, &nrm);
      for (int i = 0; i < cnt; i++) {
        float *v = nullptr;
        int *codes = nullptr;
        ASSERT_EQ(AitGetElemResponse(e, i, &v, &codes), 1);
        // The traction sigma n: s along x on the pulled face, the rollers' reaction -s on x = 0,
        // none elsewhere (the normals point out of the cube).
        EXPECT_NEAR(v[0], s * nrm.x, tol) << "element " << e;
        EXPECT_NEAR(v[1], 0, tol);
        EXPECT_NEAR(v[2], 0, tol);
        const double sigma[6] = {s, 0, 0, 0, 0, 0};
        for (int k = 0; k < 6; k++)
          EXPECT_NEAR(v[3 + k], sigma[k], tol) << "element " << e << " node " << i << " " << k;
        EXPECT_NEAR(v[9], s, tol);
        EXPECT_NEAR(v[10], 0, tol);
        EXPECT_NEAR(v[11], 0, tol);
        EXPECT_NEAR(v[12], s * s / (2 * young), 1e-3 * s * s / (2 * young));
        EXPECT_NEAR(v[13], s / 2, tol);
        EXPECT_NEAR(v[14], s, tol);
      }
    }
    remove_outputs(base);
  }
}

// A tetrahedron of four triangles, written as a geometry file.
std::string
tetra_file()
{
  return "0.0001\n" + gbl_tul_planar("b", 1, {0, 0, 0, 1, 0, 0, 0, 1, 0}) +
         gbl_tul_planar("y", 1, {0, 0, 0, 0, 0, 1, 1, 0, 0}) +
         gbl_tul_planar("x", 1, {0, 0, 0, 0, 1, 0, 0, 0, 1}) +
         gbl_tul_planar("s", 1, {1, 0, 0, 0, 0, 1, 0, 1, 0}) + "END -1\n";
}

// A solution record: keyword, element, count and the triples (k, 10 k, 100 k) for k = first...
std::string
record(const std::string &key, int elem, int count, int first)
{
  std::ostringstream s;
  s << " " << key << " " << elem << " " << count << "\n";
  for (int k = first; k < first + count; k++)
    s << " " << k << " " << 10 * k << " " << 100 * k << "\n";
  return s.str();
}

// The nodal stress file of the tetrahedron: per element and file node j the stresses
// (100 e + j, 1, 2, 3, 4, 5).
std::string
tetra_stresses(int elements, int count)
{
  std::ostringstream s;
  s << elements << "   2   2   9   1   2   3\n";
  for (int e = 1; e <= elements; e++) {
    s << e << " " << count << "\n";
    for (int j = 0; j < count; j++)
      s << " 0 0 0\n   " << 100 * e + j << " 1 2 3 4 5\n";
  }
  return s.str();
}

class GblImport : public GblTul {
protected:
  void SetUp() override
  {
    GblTul::SetUp();
    ASSERT_EQ(gbl_tul_read_geom(tetra_file()), 1);
    gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
    base_ = gbl_tul_path("imp");
  }
  void TearDown() override
  {
    remove_outputs(base_);
    GblTul::TearDown();
  }
  // Writes the solution (and, unless empty, stress) file under the order's extensions and
  // imports it.
  int import(const std::string &solution, const std::string &stresses, int quad = 0)
  {
    const std::string l = quad ? ".q" : ".l";
    gbl_tul_write(base_ + l + ".tulout", solution);
    std::remove((base_ + l + ".con").c_str());
    if (!stresses.empty())
      gbl_tul_write(base_ + l + ".con", stresses);
    return gbl_input_tul_withname(base_.c_str());
  }
  static std::vector<float> node_values(aitNode n, int count)
  {
    float *v = nullptr;
    int *codes = nullptr;
    EXPECT_EQ(AitGetNodeResponse(n, &v, &codes), 1);
    return v ? std::vector<float>(v, v + count) : std::vector<float>{};
  }
  static std::vector<float> elem_values(aitElem e, int i, int from, int count)
  {
    float *v = nullptr;
    int *codes = nullptr;
    EXPECT_EQ(AitGetElemResponse(e, i, &v, &codes), 1);
    return v ? std::vector<float>(v + from, v + from + count) : std::vector<float>{};
  }
  static int order()
  {
    return gbl_vldrcurr(GET_INTERP_ORDER, 0, 0);
  }
  std::string base_;
};

TEST_F(GblImport, QuitOnlyImportsZeroedLinearResponses)
{
  testecho::Capture echo;
  ASSERT_EQ(import("quit\n", ""), 1);
  EXPECT_EQ(order(), 0);
  EXPECT_EQ(node_values(1, 3), std::vector<float>(3, 0.0f));
  EXPECT_EQ(elem_values(1, 0, 0, 15), std::vector<float>(15, 0.0f));
  EXPECT_EQ(echo.text(), "gbl_input_tul: Stress-file not found.\n");
}

TEST_F(GblImport, LinearFileIsTakenBeforeQuadratic)
{
  gbl_tul_write(base_ + ".q.tulout", record("UES", 1, 6, 1) + "quit\n");
  testecho::Capture echo;
  ASSERT_EQ(import("quit\n", ""), 1);
  EXPECT_EQ(order(), 0);
}

TEST_F(GblImport, RecordsWithoutQuitEndAtTheEndOfTheFile)
{
  int cnt = 0, conn[AIT_MAX_ELEM_NODES];
  testecho::Capture echo;
  // The element number may follow the keyword directly, as the solver writes six-digit ones.
  ASSERT_EQ(import(" UES1 3\n 1 10 100\n 2 20 200\n 3 30 300\n" + record("PES", 1, 3, 7), ""), 1);
  AitGetConnectivity(1, &cnt, conn);
  ASSERT_EQ(cnt, 3);
  for (int i = 0; i < 3; i++) {
    const float k = static_cast<float>(i + 1);
    EXPECT_EQ(node_values(conn[i], 3), (std::vector<float>{k, 10 * k, 100 * k}));
    EXPECT_EQ(elem_values(1, i, 0, 3), (std::vector<float>{k + 6, 10 * (k + 6), 100 * (k + 6)}));
  }
}

// The solver writes a value whose exponent takes three digits without the "E": 1e-300 as
// "0.100000-299" in the stress file, 1e300 as "0.1000000+301" and -0.8903662e299 as
// "-0.8903662+299" in either file. A tiny value reads as zero and the values after it keep their
// places, in the solution and the stress file; a value too large for the stored results refuses
// the file, naming its line.
TEST_F(GblImport, ThreeDigitExponentsOfTheSolverAreRead)
{
  const std::string tiny = " UES     1  3\n"
                           "   0.1000000-299  0.2500000E+01  0.1000000E+01\n"
                           "   0.2000000E+01 -0.1000000-299  0.3000000E+01\n"
                           "   0.4000000E+01  0.5000000E+01  0.6000000E+01\n";
  std::string stress = tetra_stresses(4, 3);
  // The first stress value of element 1: 100 -> 1e-300.
  stress.replace(stress.find("   100 1"), 8, "    0.100000-299 1");
  {
    testecho::Capture echo;
    ASSERT_EQ(import(tiny + "quit\n", stress), 1);
    EXPECT_EQ(echo.text(), "");
  }
  int cnt = 0, conn[AIT_MAX_ELEM_NODES];
  AitGetConnectivity(1, &cnt, conn);
  ASSERT_EQ(cnt, 3);
  EXPECT_EQ(node_values(conn[0], 3), (std::vector<float>{0, 2.5f, 1}));
  EXPECT_EQ(node_values(conn[1], 3), (std::vector<float>{2, 0, 3}));
  EXPECT_EQ(node_values(conn[2], 3), (std::vector<float>{4, 5, 6}));
  EXPECT_EQ(elem_values(1, 0, 3, 6), (std::vector<float>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(elem_values(2, 0, 3, 1), std::vector<float>{200});
  remove_outputs(base_);
  for (const char *big : {"   0.1000000+301", "  -0.8903662+299"}) {
    SCOPED_TRACE(big);
    const std::string huge = " UES     1  3\n"
                             "   0.1000000E+01  0.2500000E+01  0.1000000E+01\n" +
                             std::string(big) +
                             "  0.2000000E+01  0.3000000E+01\n"
                             "   0.4000000E+01  0.5000000E+01  0.6000000E+01\n";
    testecho::Capture echo;
    EXPECT_EQ(import(huge + "quit\n", ""), 0);
    std::string word(big);
    word.erase(0, word.find_first_not_of(' '));
    EXPECT_NE(
        echo.text().find("gbl_readtul: line 3: " + word + " is beyond the range of the results\n"),
        std::string::npos)
        << echo.text();
    remove_outputs(base_);
  }
  testecho::Capture echo;
  EXPECT_EQ(import(" UES     1  3\n 1 2 3\n 4 5+x 6\n 7 8 9\nquit\n", ""), 0);
  EXPECT_NE(echo.text().find("gbl_readtul: line 3: \"5+x\" is not a number\n"), std::string::npos)
      << echo.text();
}

TEST_F(GblImport, QuadraticRecordsAndStressesFollowTheNodeOrders)
{
  std::string stress = tetra_stresses(4, 6);
  ASSERT_EQ(import(record("UES", 1, 6, 1) + record("PES", 1, 6, 1) + "quit\n", stress, 1), 1);
  EXPECT_EQ(order(), 1);
  int cnt = 0, conn[AIT_MAX_ELEM_NODES];
  AitGetConnectivity(1, &cnt, conn);
  ASSERT_EQ(cnt, 6);
  // The file lists corners first: interface node 1 (a mid-side node) is the fourth triple, node
  // 4 (the third corner) the third.
  EXPECT_EQ(node_values(conn[1], 3), (std::vector<float>{4, 40, 400}));
  EXPECT_EQ(node_values(conn[4], 3), (std::vector<float>{3, 30, 300}));
  EXPECT_EQ(elem_values(1, 1, 0, 3), (std::vector<float>{4, 40, 400}));
  // The stress file runs clockwise: its second node is the last interface node.
  EXPECT_EQ(elem_values(1, 5, 3, 6), (std::vector<float>{101, 1, 2, 3, 4, 5}));
  EXPECT_EQ(elem_values(1, 0, 3, 1), std::vector<float>{100});
  EXPECT_EQ(elem_values(2, 3, 3, 1), std::vector<float>{203});
  // Principal stresses largest first.
  const std::vector<float> p = elem_values(1, 0, 9, 3);
  EXPECT_GE(p[0], p[1]);
  EXPECT_GE(p[1], p[2]);
}

TEST_F(GblImport, RefusedFiles)
{
  struct Case {
    const char *what;
    std::string solution, stresses;
    int quad;
    std::string echoed, printed;
  };
  const std::string lin = record("UES", 1, 3, 1) + "quit\n";
  std::string short_stress = tetra_stresses(4, 3);
  short_stress.resize(short_stress.size() - 4);
  const std::vector<Case> cases = {
      {"mixed orders", record("UES", 1, 3, 1) + record("UES", 2, 6, 1), "", 1, "", ""},
      {"node count", record("UES", 1, 5, 1), "", 0, "number of nodes incorrect in .tulout file\n",
       ""},
      {"stresses of another model", lin, tetra_stresses(5, 3), 0,
       "gbl_readtulStress(): num_ait_elems != num_elems in con-file.\n", ""},
      {"stress node count", lin, tetra_stresses(4, 4), 0,
       "gbl_readtulStress(): ait_nnodes != nnodes in con-file.\n", ""},
      {"stress file cut short", lin, short_stress, 0, "",
       "ioFSCANF1 macro failed in gbl_readtulStress().\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    testecho::Capture echo;
    testing::internal::CaptureStdout();
    EXPECT_EQ(import(c.solution, c.stresses, c.quad), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
    EXPECT_EQ(echo.text(), c.echoed);
    remove_outputs(base_);
  }
}

TEST_F(GblImport, UnrecognisedWordIsReportedByScanAndReader)
{
  testecho::Capture echo;
  ASSERT_EQ(import(record("UES", 1, 3, 1) + "junk\n" + record("PES", 1, 3, 1) + "quit\n",
                   tetra_stresses(4, 3)),
            1);
  EXPECT_EQ(echo.text(), " Unrecognized TUL input junk \n Unrecognized TUL input junk \n");
}

TEST_F(GblImport, MenuCommandResetsTheAnalysisTypeOnFailure)
{
  const std::string name = base_ + ".l.tulout";
  gbl_tul_write(name, record("UES", 1, 5, 1));
  host_prompt_preset(name.c_str());
  testecho::Capture echo;
  EXPECT_EQ(gbl_input_tul(), 0);
  int type = 0;
  gbl_vldrcurr(GET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
  EXPECT_EQ(type, -1);
  gbl_tul_write(name, "quit\n");
  EXPECT_EQ(gbl_input_tul(), 1);
  gbl_vldrcurr(GET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
  EXPECT_EQ(type, 0);
  host_prompt_preset(nullptr);
  EXPECT_EQ(gbl_input_tul(), 0); // cancelled
}

} // namespace
