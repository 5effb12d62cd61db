// The batch modes of the fracture program as a program: each run a child started with its
// argument vector in a fresh directory, with HOME there, no display and the build's solver or a
// recording stand-in first on the search path; every run repeated with a display name that
// names no server gives the same files, output and status (the long runs are registered twice
// instead, the second time with such a name). The penny crack of the examples, meshed and solved
// once by the headless run, is the model; the models a run writes are read back and checked in
// the test's own process.

#include "Gbl/gbl_fys.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Geo/geo_defs.h"
#include "Host/host_batch.h"
#include "Red/red_defs.h"
#include "Red/test/red_check.h"
#include "Red/test/red_hier_fixture.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_echo.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string
slurp(const fs::path &p)
{
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void
spit(const fs::path &p, const std::string &text)
{
  std::ofstream(p, std::ios::binary) << text;
}

struct Result {
  int status = -1;
  std::string out;
};

/// Runs program with args in dir, standard output and error into one text; env holds the
/// variables set (PATH, HOME, DISPLAY when given; DISPLAY is otherwise removed).
Result
run_in(const fs::path &dir,
       const std::string &program,
       const std::vector<std::string> &args,
       const std::map<std::string, std::string> &env)
{
  const fs::path log = dir / ".run.log";
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0)
      _exit(120);
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
      _exit(121);
    dup2(fd, 1);
    dup2(fd, 2);
    unsetenv("DISPLAY");
    for (const auto &[k, v] : env)
      setenv(k.c_str(), v.c_str(), 1);
    std::vector<char *> v;
    v.push_back(const_cast<char *>(program.c_str()));
    for (const std::string &a : args)
      v.push_back(const_cast<char *>(a.c_str()));
    v.push_back(nullptr);
    execv(program.c_str(), v.data());
    _exit(127);
  }
  Result r;
  int st = 0;
  waitpid(pid, &st, 0);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  // The allocator's start-up line is the runtime's, not the mode's.
  std::istringstream in(slurp(log));
  for (std::string l; std::getline(in, l);)
    if (l.rfind(" Initializing first block in utl_mm", 0) != 0)
      r.out += l + "\n";
  fs::remove(log);
  return r;
}

/// Every regular file of dir with its bytes.
std::map<std::string, std::string>
files_of(const fs::path &dir)
{
  std::map<std::string, std::string> out;
  for (const auto &e : fs::directory_iterator(dir))
    if (e.is_regular_file())
      out[e.path().filename().string()] = slurp(e.path());
  return out;
}

const std::string kTulParams = "TUL_Parameters\nSolver: 1\nIn_Memory: 0\nLinear_Elements: 1\n"
                               "Flex_Sets: 0\nConforming_Integration: 0\nStress_Output: 0\n";

/// A crack-growth control file starting at cur and stopping before num, with a minimum
/// extension (under a zero solution every front point grows by it alone).
std::string
growth_params(int cur, int num, const std::string &num_word = "")
{
  std::ostringstream s;
  s << "Crack_Growth_Model_Parameters\nCurrent_Step: " << cur
    << "\nNumber_of_Steps: " << (num_word.empty() ? std::to_string(num) : num_word)
    << "\nSIF_Option: 0\nNumber_of_Points: 24\nPlot_Ks: 0\nPlot_Smooth_Ks: 0\n"
       "Direction_Option: 0\nExponent: 2\nExtension_Option: 0\nNumber_of_Extension_Values: 1\n"
       "Extension_Values: 0.1\nExtension_Slope: 0\nPolynomial_Type: 0\nPolynomial_Order: 0\n"
       "Save_Info: 0\nElement_Option: 0\nNumber_of_Element_Values: 1\nElement_Values: 24\n"
       "Element_Slope: 0\nMesh_Transition_Factor: 1\nMinimum_Extension: 0.05\n"
       "Volume_Mesh_Method: 0\nSurface_Mesh_Size: 0\nRetain_Front_Edge_Division: 0\n"
       "Surface_Mesh_Transition: 1.25\nSurface_Mesh_Boundary_Factor: 0.8\n"
       "Volume_Mesh_Transition: 0.4\nEnd_Sifs_Option: 1\n";
  return s.str();
}

/// What a model file written by a run holds, read back in this process: whether it was read,
/// the kernel's consistency reports of its entities and of the links between its levels, and
/// the nearest and farthest distance from the z axis of its crack-front mesh vertices.
struct ModelRead {
  bool read = false;
  std::string check, links;
  int front_vertices = 0;
  double r_min = 0, r_max = 0;
};

ModelRead
read_model(const fs::path &file)
{
  static bool started = false;
  batch_run = 1;
  host_batch_install();
  if (!started) {
    gbl_vldrinit();
    started = true;
  } else {
    gbl_vldrreset();
  }
  ModelRead m;
  int vers[2] = {0, 0};
  testing::internal::CaptureStdout();
  m.read = gbl_read_fys(file.c_str(), vers, 0) == 1;
  testing::internal::GetCapturedStdout();
  if (!m.read)
    return m;
  m.check = red_check_report();
  m.links = red_hier_report();
  red_setmodel(MSH_MODEL);
  m.r_min = 1e30;
  for (Vertex *v : red_hier_vertices(MSH_MODEL)) {
    const DCvt c = sas_GetDCvt(v);
    if (c != vFrntBdry && c != vMixedBdry)
      continue;
    GeoPoint p{0, 0, 0};
    sas_vertex(GET_XYZ, red_hier_arg(v->a_ptr), red_hier_arg(&p), 0, 0);
    const double r = std::hypot(double(p.x), double(p.y));
    m.r_min = std::min(m.r_min, r);
    m.r_max = std::max(m.r_max, r);
    m.front_vertices++;
  }
  red_setmodel(GEO_MODEL);
  return m;
}

class VeldrixBatch : public testing::Test {
protected:
  /// The penny meshed and solved once for the whole suite: penny_STEP_1.fys and its solution.
  static void SetUpTestSuite()
  {
    penny_dir_ = fs::temp_directory_path() / ("veldrix_batch_penny_" + std::to_string(getpid()));
    fs::remove_all(penny_dir_);
    fs::create_directories(penny_dir_);
    std::string job = slurp(fs::path(VELDRIX_EXAMPLES) / "penny.job");
    spit(penny_dir_ / "penny.job", job + "steps 1\n");
    fs::copy_file(fs::path(VELDRIX_EXAMPLES) / "penny.dat", penny_dir_ / "penny.dat");
    const Result r = run_in(penny_dir_, FR_RUN_PROGRAM, {"penny.job"},
                            {{"PATH", solver_path()}, {"HOME", penny_dir_.string()}});
    penny_ok_ = r.status == 0 && fs::exists(penny_dir_ / "penny_STEP_1.fys") &&
                fs::exists(penny_dir_ / "penny_STEP_1.q.tulout");
    if (!penny_ok_)
      std::fprintf(stderr, "the penny could not be solved:\n%s\n", r.out.c_str());
  }
  static void TearDownTestSuite()
  {
    fs::remove_all(penny_dir_);
  }

  static std::string solver_path()
  {
    return std::string(TUL_SOLVER_DIR) + ":" + std::getenv("PATH");
  }

  void SetUp() override
  {
    const auto *info = testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("vb_" + std::string(info->name()) + "_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "bin");
    path_ = solver_path();
  }
  void TearDown() override
  {
    if (!HasFailure())
      fs::remove_all(dir_);
  }

  /// Puts the recording stand-in solver first on the path as tul_gauss.
  void use_recorder()
  {
    fs::create_symlink(TUL_RECORDER, dir_ / "bin" / "tul_gauss");
    path_ = (dir_ / "bin").string() + ":" + path_;
  }

  /// The penny's model and its quadratic solution copied in as name.fys and name.q.tulout.
  void copy_penny(const std::string &name)
  {
    ASSERT_TRUE(penny_ok_);
    fs::copy_file(penny_dir_ / "penny_STEP_1.fys", dir_ / (name + ".fys"));
    fs::copy_file(penny_dir_ / "penny_STEP_1.q.tulout", dir_ / (name + ".q.tulout"));
  }

  /// Runs veldrix without a display, then in a copy of the directory as it was with a display
  /// name that names no server: both give the same status, output and files.
  Result veldrix(const std::vector<std::string> &args, std::map<std::string, std::string> env = {})
  {
    const fs::path twin = dir_.string() + "_twin";
    fs::remove_all(twin);
    fs::copy(dir_, twin, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    env["PATH"] = path_;
    env["HOME"] = dir_.string();
    std::vector<std::string> all = {"x"};
    all.insert(all.end(), args.begin(), args.end());
    Result r =
        run_in(dir_, VELDRIX_PROGRAM, std::vector<std::string>(all.begin() + 1, all.end()), env);
    std::string twin_path = path_;
    const std::string bin = (dir_ / "bin").string();
    if (twin_path.rfind(bin, 0) == 0)
      twin_path = (twin / "bin").string() + twin_path.substr(bin.size());
    env["PATH"] = twin_path;
    env["HOME"] = twin.string();
    env["DISPLAY"] = ":97531";
    if (env.count("GBL_TUL_RECORD"))
      env["GBL_TUL_RECORD"] = (twin / "words").string();
    Result t =
        run_in(twin, VELDRIX_PROGRAM, std::vector<std::string>(all.begin() + 1, all.end()), env);
    EXPECT_EQ(r.status, t.status);
    EXPECT_EQ(r.out, t.out);
    auto a = files_of(dir_), b = files_of(twin);
    a.erase("words");
    b.erase("words");
    std::vector<std::string> an, bn;
    for (const auto &[k, v] : a)
      an.push_back(k);
    for (const auto &[k, v] : b)
      bn.push_back(k);
    EXPECT_EQ(an, bn);
    fs::remove_all(twin);
    return r;
  }

  fs::path at(const std::string &name) const
  {
    return dir_ / name;
  }

  /// The environment of a run made once: the path and home, and the display name the test
  /// program was given in VB_DISPLAY_NAME (the long runs are registered a second time with one
  /// that names no server, instead of being repeated in a copy of their directory).
  std::map<std::string, std::string> env_once() const
  {
    std::map<std::string, std::string> env = {{"PATH", path_}, {"HOME", dir_.string()}};
    if (const char *d = std::getenv("VB_DISPLAY_NAME"))
      env["DISPLAY"] = d;
    return env;
  }

  static fs::path penny_dir_;
  static bool penny_ok_;
  fs::path dir_;
  std::string path_;
};

fs::path VeldrixBatch::penny_dir_;
bool VeldrixBatch::penny_ok_ = false;

const std::string kStatusTable =
    "Exit status: 0 done; 2 invalid keywords or options; 3 model file not read (or not a closed "
    "solid); 4 a control, parameter, material, facet, flaw or lumex input file refused; 5 model "
    "import or results translation failed; 6 the analysis program could not be started or ended "
    "with a non-zero status; 7 results not imported; 8 stress intensity factors not computed; 9 "
    "growth failed; 10 remesh failed; 11 a file not written.\n";

// The usage texts, each followed by the status table, with status 2.
TEST_F(VeldrixBatch, UsageTexts)
{
  struct Case {
    std::vector<std::string> args;
    std::string text;
  };
  const Case cases[] = {
      {{"-in", "a.afys"},
       "Invalid batch keywords:\nUse -in followed by the VELDRIX file name and then\n"
       "use -out followed by the VELDRIX file name.\n"},
      {{"-sifs"},
       "Invalid batch keywords:\nUse -sifs followed by the VELDRIX file name\nfollowed by "
       "-fem/-tul and the results file name.\nOptional: -npts 24\n"},
      {{"-TUL", "-f", "m.fys", "-c", "g.txt"},
       "Invalid batch keywords:\nUse -TUL followed by \n -file or -f  followed by the VELDRIX "
       "file name\n and -crack or -c  followed by the crack growth model file name\n and -tul  "
       "followed by the TUL parameters file name\n"},
      {{"-FEM", "-crack", "g.txt"},
       "Invalid batch keywords:\nUse -FEM followed by \n -fys or -dat or -cdb followed by the "
       "VELDRIX file name\n and -flaw  followed by the intitial flaw file name\n and -crack  "
       "followed by the crack propagation file name\n and -ansys  followed by the ANSYS "
       "controls file name\n and -mat  followed by the material properties file name\n"},
  };
  for (const Case &c : cases) {
    const Result r = veldrix(c.args);
    EXPECT_EQ(r.status, 2) << c.args[0];
    EXPECT_EQ(r.out, c.text + kStatusTable) << c.args[0];
  }
  const Result r = veldrix({"-in", "a.afys", "-out", "b"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "No file extension given!\n");
}

// ASCII to binary to ASCII gives the first file again, title kept, apart from the dates.
TEST_F(VeldrixBatch, ConvertsBothWaysKeepingTheTitle)
{
  copy_penny("m");
  ASSERT_EQ(veldrix({"-in", "m.fys", "-out", "a.afys"}).status, 0);
  // A title of its own, as a save from the program would have written it (the header's line
  // after its 32-character identification).
  std::string a = slurp(at("a.afys"));
  const std::string title = "penny block under tension";
  ASSERT_GT(a.size(), 512u);
  a.replace(33, title.size(), title);
  spit(at("a.afys"), a);
  Result r = veldrix({"-in", "a.afys", "-out", "b.fys"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "Reading VELDRIX file:  a.afys\nWriting VELDRIX file:  b.fys\n");
  r = veldrix({"-in", "b.fys", "-out", "c.afys"});
  EXPECT_EQ(r.status, 0) << r.out;
  const std::string c = slurp(at("c.afys"));
  ASSERT_EQ(a.size(), c.size());
  EXPECT_EQ(c.substr(33, title.size()), title);
  // The header's two dates differ; everything else is the same byte for byte.
  size_t diff = 0;
  for (size_t i = 0; i < a.size(); i++)
    diff += a[i] != c[i];
  EXPECT_LE(diff, 48u);
  EXPECT_EQ(a.substr(512), c.substr(512));
}

// The factors of the solved penny at 12 points per front, from the results named in each of
// their forms, against the closed form 2 sigma sqrt(a / pi).
TEST_F(VeldrixBatch, SifsOfThePenny)
{
  copy_penny("m");
  const double exact = 2 * 100 * std::sqrt(1 / M_PI);
  std::string first;
  for (const char *res : {"m.tulout", "m.q.tulout", "m.l.tulout"}) {
    fs::remove(at("m.SIFs"));
    const Result r = veldrix({"-sifs", "m.fys", "-tul", res, "-npts", "12"});
    ASSERT_EQ(r.status, 0) << res << "\n" << r.out;
    EXPECT_NE(r.out.find("Dump out the SIFs information to m.SIFs"), std::string::npos) << r.out;
    const std::string text = slurp(at("m.SIFs"));
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
      lines.push_back(l);
    ASSERT_EQ(lines.size(), 28u) << res;
    EXPECT_EQ(lines[0], "Normalized Position\tK_I\t\tK_II\t\tK_III\t\tXPos\t\tYPos\t\tZPos");
    EXPECT_EQ(lines[14], "Local Basis:");
    for (int i = 1; i <= 13; i++) {
      double pos = 0, k1 = 0;
      std::istringstream(lines[size_t(i)]) >> pos >> k1;
      EXPECT_NEAR(k1, exact, 0.02 * exact) << res << " point " << i;
    }
    if (first.empty())
      first = text;
    else
      EXPECT_EQ(text, first);
  }
}

// -sifs refusals: a model that is no closed solid, results of no kind, missing results.
TEST_F(VeldrixBatch, SifsRefusals)
{
  copy_penny("m");
  Result r = veldrix({"-sifs", "m.fys", "-tul", "none.tulout"});
  EXPECT_EQ(r.status, 7) << r.out;
  EXPECT_NE(r.out.find("Failed attempting to read tulout file"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(at("none.SIFs")));
  r = veldrix({"-sifs", "m.fys", "-tul", "m.res"});
  EXPECT_EQ(r.status, 2) << r.out;
  r = veldrix({"-sifs", "m.fys", "-tul", "m.tulout", "-npts", "x"});
  EXPECT_EQ(r.status, 2) << r.out;
  r = veldrix({"-sifs", "absent.fys", "-tul", "m.tulout"});
  EXPECT_EQ(r.status, 3) << r.out;
  spit(at("bad.fys"), "this is no model file\n");
  r = veldrix({"-sifs", "bad.fys", "-tul", "m.tulout"});
  EXPECT_EQ(r.status, 3) << r.out;
  EXPECT_FALSE(fs::exists(at("m.SIFs")));
}

// Two steps with the recording stand-in: the step files of the model and the deck, the words
// printed, the completion line.
TEST_F(VeldrixBatch, TulRunsTwoSteps)
{
  copy_penny("m");
  use_recorder();
  spit(at("g.txt"), growth_params(1, 3));
  spit(at("t.txt"), kTulParams);
  const Result r = veldrix({"-TUL", "-f", "m.fys", "-c", "g.txt", "-tul", "t.txt"},
                           {{"GBL_TUL_RECORD", at("words").string()}});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("Reading VELDRIX file:  m.fys\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("tul_gauss quad nostress -file m_STEP_1.tul \n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("tul_gauss quad nostress -file m_STEP_2.tul \n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\nCompleted 2 step(s) of propagation.\n"), std::string::npos) << r.out;
  for (int k = 1; k <= 3; k++)
    EXPECT_TRUE(fs::exists(at("m_STEP_" + std::to_string(k) + ".fys"))) << k;
  EXPECT_TRUE(fs::exists(at("m_STEP_1.tul")));
  EXPECT_TRUE(fs::exists(at("m_STEP_2.tul")));
  EXPECT_FALSE(fs::exists(at("m_STEP_3.tul")));
  EXPECT_FALSE(fs::exists(at("m_STEP_4.fys")));
}

// Two steps of the penny with the real solver: the factors of the second step's model from its
// own solution put the front at radius 1 + max_da, K_I at the closed form of that radius; the
// models after both steps pass the kernel's checks, their front mesh vertices at radius
// 1 + max_da and 1 + 2 max_da. Made once (a long run); registered again with a display name
// that names no server.
TEST_F(VeldrixBatch, TulGrowsThePenny)
{
  copy_penny("m");
  std::string g = growth_params(1, 3);
  g.replace(g.find("Minimum_Extension: 0.05"), 23, "Minimum_Extension: 0");
  spit(at("g.txt"), g);
  spit(at("t.txt"), kTulParams);
  Result r = run_in(dir_, VELDRIX_PROGRAM, {"-TUL", "-f", "m.fys", "-c", "g.txt", "-tul", "t.txt"},
                    env_once());
  ASSERT_EQ(r.status, 0) << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
  EXPECT_NE(r.out.find("\nCompleted 2 step(s) of propagation.\n"), std::string::npos);
  ASSERT_TRUE(fs::exists(at("m_STEP_3.fys")));
  r = run_in(dir_, VELDRIX_PROGRAM, {"-sifs", "m_STEP_2.fys", "-tul", "m_STEP_2.tulout"},
             env_once());
  ASSERT_EQ(r.status, 0) << r.out;
  std::istringstream in(slurp(at("m_STEP_2.SIFs")));
  std::string line;
  std::getline(in, line);
  const double exact = 2 * 100 * std::sqrt(1.1 / M_PI);
  int points = 0;
  while (std::getline(in, line) && line != "Local Basis:") {
    double pos = 0, k1 = 0, k2 = 0, k3 = 0, x = 0, y = 0, z = 0;
    std::istringstream(line) >> pos >> k1 >> k2 >> k3 >> x >> y >> z;
    EXPECT_NEAR(std::hypot(x, y), 1.1, 0.005) << line;
    EXPECT_NEAR(k1, exact, 0.03 * exact) << line;
    points++;
  }
  EXPECT_GT(points, 12);
  // Each step moves every front vertex out by max_da = 0.1, within 5 % of it.
  const struct {
    const char *file;
    double radius;
  } steps[] = {{"m_STEP_2.fys", 1.1}, {"m_STEP_3.fys", 1.2}};
  for (const auto &s : steps) {
    SCOPED_TRACE(s.file);
    const ModelRead m = read_model(at(s.file));
    ASSERT_TRUE(m.read);
    EXPECT_EQ(m.check, "");
    EXPECT_EQ(m.links, "");
    EXPECT_GE(m.front_vertices, 24);
    EXPECT_NEAR(m.r_min, s.radius, 0.005);
    EXPECT_NEAR(m.r_max, s.radius, 0.005);
  }
}

// One failing invocation per status of the table that -TUL reaches, each with its message,
// the inputs unchanged and nothing of a later stage written.
TEST_F(VeldrixBatch, TulFailures)
{
  copy_penny("m");
  use_recorder();
  spit(at("g.txt"), growth_params(1, 3));
  spit(at("g0.txt"), growth_params(1, 0));
  // Without a minimum extension nothing grows under the stand-in's zero solution.
  std::string still = growth_params(1, 3);
  still.replace(still.find("Minimum_Extension: 0.05"), 23, "Minimum_Extension: 0");
  spit(at("gs.txt"), still);
  spit(at("t.txt"), kTulParams);
  spit(at("tw.txt"), "TUL_Parameters\nSolver: one\nIn_Memory: 1\nLinear_Elements: 1\n"
                     "Flex_Sets: 0\nConforming_Integration: 0\nStress_Output: 0\n");
  spit(at("bad.fys"), std::string(600, 'x'));
  struct Case {
    const char *what;
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    int status;
    const char *message;
  };
  const std::vector<Case> cases = {
      {"missing option",
       {"-TUL", "-f", "m.fys", "-tul", "t.txt"},
       {},
       2,
       "Invalid batch keywords:"},
      {"missing model",
       {"-TUL", "-f", "none.fys", "-c", "g.txt", "-tul", "t.txt"},
       {},
       3,
       "Reading VELDRIX file:  none.fys"},
      {"damaged model",
       {"-TUL", "-f", "bad.fys", "-c", "g.txt", "-tul", "t.txt"},
       {},
       3,
       "Reading VELDRIX file:  bad.fys"},
      {"no steps",
       {"-TUL", "-f", "m.fys", "-c", "g0.txt", "-tul", "t.txt"},
       {},
       4,
       "Error reading crack growth parameters."},
      {"word for a number",
       {"-TUL", "-f", "m.fys", "-c", "g.txt", "-tul", "tw.txt"},
       {},
       4,
       "Error reading TUL parameters."},
      {"nothing grows",
       {"-TUL", "-f", "m.fys", "-c", "gs.txt", "-tul", "t.txt"},
       {},
       9,
       "No crack growth; analysis stopped"},
      {"solver fails at step 2",
       {"-TUL", "-f", "m.fys", "-c", "g.txt", "-tul", "t.txt"},
       {{"GBL_TUL_FAIL_STEP", "2"}},
       6,
       "Solver failed at step 2 with status 1"},
  };
  const std::string model = slurp(at("m.fys"));
  for (const Case &c : cases) {
    const Result r = veldrix(c.args, c.env);
    EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.what << "\n" << r.out;
    EXPECT_EQ(slurp(at("m.fys")), model) << c.what;
    EXPECT_FALSE(fs::exists(at("m_STEP_3.fys"))) << c.what;
    if (c.status == 9) {
      EXPECT_FALSE(fs::exists(at("m_STEP_2.fys"))) << c.what;
    } else if (c.status != 6) {
      EXPECT_FALSE(fs::exists(at("m_STEP_1.tul"))) << c.what;
    }
  }
  // The solver ended at step 2: step 1 was done, nothing of step 3 exists.
  EXPECT_TRUE(fs::exists(at("m_STEP_2.fys")));
  // The step's model cannot be written (its name is taken by a directory): status 11, and no
  // deck of the step.
  fs::remove(at("m_STEP_1.fys"));
  fs::remove(at("m_STEP_1.tul"));
  fs::create_directory(at("m_STEP_1.fys"));
  Result w = veldrix({"-TUL", "-f", "m.fys", "-c", "g.txt", "-tul", "t.txt"});
  EXPECT_EQ(w.status, 11) << w.out;
  EXPECT_FALSE(fs::exists(at("m_STEP_1.tul")));
  w = veldrix({"-in", "m.fys", "-out", "m_STEP_1.fys"});
  EXPECT_EQ(w.status, 11) << w.out;
  fs::remove(at("m_STEP_1.fys"));
  // No solver on the search path at all.
  path_ = "/nonexistent";
  fs::remove(at("m_STEP_1.tul"));
  const Result r = veldrix({"-TUL", "-f", "m.fys", "-c", "g.txt", "-tul", "t.txt"});
  EXPECT_EQ(r.status, 6) << r.out;
}

// -FEM without control files: a model with its material written back; an ANSYS model file
// imported with its side files; refused material and facet files leave the inputs as they were
// and write nothing of a later stage.
TEST_F(VeldrixBatch, FemImportsWithoutControls)
{
  if (!std::filesystem::exists(std::string(VELDRIX_DATA)))
    GTEST_SKIP() << "no files of other programs beside the checkout";
  copy_penny("m");
  spit(at("mat.txt"), "MAT 1 steel ISOLE\nTEMP 1 20\nEX 1 2.1e5\nNUXY 1 0.3\nDENS 1 7.8e-9\n");
  spit(at("ortho.txt"), "MAT 1 steel ORTHO\nEX 1 2.1e5\n");
  Result r = veldrix({"-FEM", "-fys", "m.fys", "-mat", "mat.txt"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("No crack growth model or ansys control given\n"), std::string::npos)
      << r.out;
  const std::string model = slurp(at("m.fys"));
  r = veldrix({"-FEM", "-fys", "m.fys", "-mat", "ortho.txt"});
  EXPECT_EQ(r.status, 4) << r.out;
  EXPECT_NE(r.out.find("Only ISOLE material supported now"), std::string::npos) << r.out;
  EXPECT_EQ(slurp(at("m.fys")), model);

  fs::copy_file(fs::path(VELDRIX_DATA) / "ansys-cdb" / "HexBeam.cdb", at("HexBeam.cdb"));
  spit(at("facet.txt"), "FACETS 1\nF1 3\n1 1\n1 2\n3 4\n");
  r = veldrix({"-FEM", "-cdb", "HexBeam.cdb", "-facet", "facet.txt"});
  EXPECT_EQ(r.status, 4) << r.out;
  EXPECT_NE(r.out.find("facet 1 has surface type 3"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(at("HexBeam_vdx.dat")));
  EXPECT_FALSE(fs::exists(at("HexBeam.fys")));
  r = veldrix({"-FEM", "-cdb", "HexBeam.cdb"});
  EXPECT_EQ(r.status, 0) << r.out;
  for (const char *f :
       {"HexBeam_vdx.dat", "HexBeam.cdb_mat_1", "HexBeam_vdx_force_bc.mrp", "HexBeam.fys"})
    EXPECT_TRUE(fs::exists(at(f))) << f;
  // A model that cannot be imported.
  spit(at("broken.cdb"), "/COM, nothing here\n");
  r = veldrix({"-FEM", "-cdb", "broken.cdb"});
  EXPECT_EQ(r.status, 5) << r.out;
  EXPECT_FALSE(fs::exists(at("broken.fys")));
}

// A block [0, 2] x [0, 2] x [0, 4] of 4 x 4 x 8 linear hexahedra as an ANSYS deck: held on
// z = 0 (3-2-1 in the plane), load cases of uniform tension sigma on z = 4 as nodal forces.
std::string
block_deck()
{
  const int nx = 4, ny = 4, nz = 8;
  auto id = [&](int i, int j, int k) { return 1 + i + (nx + 1) * (j + (ny + 1) * k); };
  std::ostringstream s;
  char buf[256];
  const int nn = (nx + 1) * (ny + 1) * (nz + 1), ne = nx * ny * nz;
  s << "/COM,block\n/PREP7\nET,        1,185\n";
  std::snprintf(buf, sizeof buf, "NBLOCK,6,SOLID,%10d,%10d\n(3i8,6e20.13)\n", nn, nn);
  s << buf;
  for (int k = 0; k <= nz; k++)
    for (int j = 0; j <= ny; j++)
      for (int i = 0; i <= nx; i++) {
        std::snprintf(buf, sizeof buf, "%8d%8d%8d%20.13E%20.13E%20.13E\n", id(i, j, k), 0, 0,
                      2.0 * i / nx, 2.0 * j / ny, 4.0 * k / nz);
        s << buf;
      }
  std::snprintf(buf, sizeof buf, "N,R5.3,LOC,       -1,\nEBLOCK,19,SOLID,%10d,%10d\n(19i8)\n", ne,
                ne);
  s << buf;
  int e = 0;
  for (int k = 0; k < nz; k++)
    for (int j = 0; j < ny; j++)
      for (int i = 0; i < nx; i++) {
        const int c[8] = {
            id(i, j, k),     id(i + 1, j, k),     id(i + 1, j + 1, k),     id(i, j + 1, k),
            id(i, j, k + 1), id(i + 1, j, k + 1), id(i + 1, j + 1, k + 1), id(i, j + 1, k + 1)};
        std::snprintf(buf, sizeof buf, "%8d%8d%8d%8d%8d%8d%8d%8d%8d%8d%8d", 1, 1, 1, 1, 0, 0, 0, 0,
                      8, 0, ++e);
        s << buf;
        for (int v : c) {
          std::snprintf(buf, sizeof buf, "%8d", v);
          s << buf;
        }
        s << "\n";
      }
  s << "      -1\nMPTEMP,R5.0, 1, 1,  0.00000000    ,\n"
       "MPDATA,R5.0, 1,EX  ,       1, 1, 200000.000    ,\n"
       "MPTEMP,R5.0, 1, 1,  0.00000000    ,\n"
       "MPDATA,R5.0, 1,NUXY,       1, 1, 0.300000000    ,\n";
  for (int j = 0; j <= ny; j++)
    for (int i = 0; i <= nx; i++) {
      const int n = id(i, j, 0);
      std::snprintf(buf, sizeof buf, "D,%8d,UZ  ,  0.00000000    ,  0.00000000\n", n);
      s << buf;
      if (j == 0 && (i == 0 || i == nx)) {
        std::snprintf(buf, sizeof buf, "D,%8d,UY  ,  0.00000000    ,  0.00000000\n", n);
        s << buf;
      }
      if (j == 0 && i == 0) {
        std::snprintf(buf, sizeof buf, "D,%8d,UX  ,  0.00000000    ,  0.00000000\n", n);
        s << buf;
      }
    }
  s << "FINISH\n";
  return s.str();
}

/// The lumex job on the block: a semicircular surface crack a = c = 0.5 on y = 0 in the plane
/// z = 2, load cases of tension 100 and 50, `steps` steps from step 1 of up to 0.1 each; the
/// crack-front subvolume's radius 0.05 is below a step, so the grown front gets its own.
std::string
block_job(int steps = 2)
{
  const int nx = 4, ny = 4, nz = 8;
  std::ostringstream s;
  s << ":DESCRIPTION\nblock in tension with a semicircular surface crack\n:FE_MODEL\n"
       "block.cdb\nblock.cdb\nJobname: JOB\n:LOAD_CASES\n2\n";
  for (const auto &[c, sigma] : {std::pair{1, 100.0}, std::pair{2, 50.0}}) {
    s << c << " " << (nx + 1) * (ny + 1) << "\n";
    for (int j = 0; j <= ny; j++)
      for (int i = 0; i <= nx; i++) {
        const double share = (i == 0 || i == nx ? 0.5 : 1) * (j == 0 || j == ny ? 0.5 : 1);
        s << 1 + i + (nx + 1) * (j + (ny + 1) * nz) << " 0 0 " << share * 0.25 * sigma << "\n";
      }
  }
  s << ":FRACTURE_DATA\nModel: paris\nCase_depth: 1\nDepths: 0\nParis_c: 1e-10\n"
       "Paris_n: 3\nSmax: 100\nFlow_stress: 400\n:INITIAL_CRACK\n1\nHalfEllipse\n0.5 0.5\n"
       "Translation:\n1.0 0.0 2.0\nFront_Region: 1\nFront_Radius: 0.05\n"
       ":CRACK_PROPAGATION_CONTROL\nCurrent_Step: 1\nNumber_of_Steps: "
    << steps
    << "\nCompute_MIntegral: 1\nNumber_of_Extension_Values: 1\nv 0.1\n:ANSYS_SETTING\n"
       "Executable: ansys81\nLicense: prf\nSolver: SPARSE\nElement_shape_check: 0\n"
       "Write_material: 1\nWrite_coordinate_system: 0\nAnsys_File_Option: 0\n"
       "Delete_files: 2\nesav\nfull\n:END\n";
  return s.str();
}

/// The mode-I factors of an info file's first block of values after `tag`.
std::vector<double>
info_values(const std::string &text, const std::string &tag)
{
  std::vector<double> out;
  std::istringstream in(text.substr(std::min(text.find(tag), text.size())));
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line) && line.rfind("-1", 0) != 0)
    if (!line.empty() && line[0] != '#')
      out.push_back(std::atof(line.c_str()));
  return out;
}

// A new job of two steps on the block against the ANSYS stand-in with CalculiX: the step files,
// the listings and info files of each load case, the history file with one block for the crack
// and a value per step, and the deepest point's K_I within 5 % of the Newman-Raju value; then a
// restart at step 2 that grows it again from its results on disk and analyses step 3.
TEST_F(VeldrixBatch, LumexNewJobAndRestart)
{
  spit(at("block.cdb"), block_deck());
  spit(at("run.inp"), block_job(2));
  path_ = std::string(STANDINS_DIR) + ":" + path_;
  const std::string deck = slurp(at("block.cdb")), input = slurp(at("run.inp"));
  const auto tail = [](const std::string &out) {
    return out.substr(out.size() > 4000 ? out.size() - 4000 : 0);
  };
  Result r = run_in(dir_, VELDRIX_PROGRAM, {"-lumex", "-job", "JOB", "run.inp"}, env_once());
  ASSERT_EQ(r.status, 0) << tail(r.out);
  EXPECT_EQ(slurp(at("block.cdb")), deck);
  EXPECT_EQ(slurp(at("run.inp")), input);
  std::vector<std::string> made = {"JOB.fys",          "JOB_vdx.dat",    "JOB_vdx_lc_1.mrp",
                                   "JOB_vdx_lc_2.mrp", "JOB_STEP_3.fys", "JOB.vdxout"};
  for (const char *step : {"1", "2"})
    for (const char *f : {"JOB_STEP_%s.fys", "JOB_STEP_%s.cdb", "JOB_STEP_%s_lc_1.dsp",
                          "JOB_STEP_%s_lc_2.dsp", "JOB_STEP_%s_lc_1.ffr", "JOB_STEP_%s_lc_2.ffr",
                          "JOB_STEP_0%s_lc_001_MInt_crk_0_frt_0.info",
                          "JOB_STEP_0%s_lc_002_MInt_crk_0_frt_0.info"}) {
      char name[128];
      std::snprintf(name, sizeof name, f, step);
      made.push_back(name);
    }
  for (const std::string &f : made)
    EXPECT_TRUE(fs::exists(at(f))) << f;
  // The scratch files listed for deletion are gone; the step past the last is not analysed.
  for (const char *f : {"JOB_STEP_1.esav", "JOB_STEP_2.full", "JOB_STEP_3.cdb"})
    EXPECT_FALSE(fs::exists(at(f))) << f;
  EXPECT_NE(r.out.find("Crack(s) successfully propagated.\n"), std::string::npos);
  EXPECT_NE(r.out.find("Completed step 1\n"), std::string::npos);
  EXPECT_NE(r.out.find("Completed step 2\n"), std::string::npos);
  EXPECT_NE(r.out.find("\nCompleted 2 step(s) of propagation.\n"), std::string::npos);
  const std::string history = slurp(at("JOB.vdxout"));
  size_t blocks = 0;
  for (size_t p = history.find("K1 vs delta_a"); p != std::string::npos;
       p = history.find("K1 vs delta_a", p + 1))
    blocks++;
  EXPECT_EQ(blocks, 1u) << history;
  // The deepest point of the front, the middle one, against the closed form (a/c 1, a/t 0.25,
  // 2c/b 0.5): 87.4 under the tension 100, half of it under 50.
  const std::vector<double> k1 =
      info_values(slurp(at("JOB_STEP_01_lc_001_MInt_crk_0_frt_0.info")), "-1 MISIF");
  const std::vector<double> k2 =
      info_values(slurp(at("JOB_STEP_01_lc_002_MInt_crk_0_frt_0.info")), "-1 MISIF");
  ASSERT_GE(k1.size(), 3u);
  ASSERT_EQ(k1.size(), k2.size());
  const double nr = 87.41;
  EXPECT_NEAR(k1[k1.size() / 2], nr, 0.05 * nr);
  EXPECT_NEAR(k2[k2.size() / 2], nr / 2, 0.05 * nr / 2);
  // The second step's crack is deeper: its mid-front factor is larger.
  const std::vector<double> k1_2 =
      info_values(slurp(at("JOB_STEP_02_lc_001_MInt_crk_0_frt_0.info")), "-1 MISIF");
  ASSERT_GE(k1_2.size(), 3u);
  EXPECT_GT(k1_2[k1_2.size() / 2], k1[k1.size() / 2]);

  // A restart at step 2: its model read from disk and its cracks grown again from the results
  // there, without running ANSYS for step 2; then step 3 is analysed.
  const std::string argv_file = slurp(at("JOB_STEP_2.argv"));
  fs::remove(at("JOB_STEP_3.fys"));
  r = run_in(dir_, VELDRIX_PROGRAM, {"-lumex", "-r", "2", "-job", "JOB", "run.inp"}, env_once());
  EXPECT_EQ(r.status, 0) << tail(r.out);
  EXPECT_NE(r.out.find("Crack(s) successfully propagated.\n"), std::string::npos);
  EXPECT_NE(r.out.find("Ready to analyse step 3\n"), std::string::npos) << tail(r.out);
  EXPECT_EQ(slurp(at("JOB_STEP_2.argv")), argv_file);
  for (const char *f : {"JOB_STEP_3.fys", "JOB_STEP_3.cdb", "JOB_STEP_3_lc_1.ffr",
                        "JOB_STEP_3_lc_2.ffr", "JOB_STEP_03_lc_001_MInt_crk_0_frt_0.info"})
    EXPECT_TRUE(fs::exists(at(f))) << f;
}

// The lumex mode's refusals, each with its message and status: a missing input file, a missing
// key, an input line the splitter refuses, no ANSYS on the search path.
TEST_F(VeldrixBatch, LumexRefusals)
{
  spit(at("block.cdb"), block_deck());
  std::string job = block_job();
  const std::string no_license =
      job.substr(0, job.find("License: prf\n")) + job.substr(job.find("License: prf\n") + 13);
  spit(at("nolicense.inp"), no_license);
  spit(at("braces.inp"), ":FRACTURE_DATA\nModel: m\nCase_depth: 1\nDepths: {0\n:END\n");
  spit(at("run.inp"), job);
  struct Case {
    std::vector<std::string> args;
    int status;
    const char *says;
  };
  const std::vector<Case> cases = {
      {{"-lumex", "-job", "JOB"}, 2, "Invalid batch keywords:"},
      {{"-lumex", "none.inp"}, 4, "Error opening file: none.inp"},
      {{"-lumex", "nolicense.inp"}, 4, ":ANSYS_SETTING - License: NOT GIVEN"},
      {{"-lumex", "braces.inp"}, 4, "Lumex input line 4 cannot be split into words"},
      {{"-lumex", "-r", "x", "run.inp"}, 2, "The restart step after -r"},
      {{"-lumex", "-r", "2", "run.inp"}, 3, "Error reading VELDRIX file:  JOB_STEP_2.fys"},
  };
  for (const Case &c : cases) {
    const Result r = veldrix(c.args);
    EXPECT_EQ(r.status, c.status) << c.args.back() << "\n" << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args.back() << "\n" << r.out;
    EXPECT_FALSE(fs::exists(at("JOB.fys")));
  }
}

/// A flaw description of a penny crack of radius r centred at (x, y, z) in the plane of that z:
/// its centre and four front points, four radial lines and four quarter arcs of 8 points each.
std::string
penny_flaw(double x, double y, double z, double r)
{
  const int q = 8;
  std::ostringstream s;
  s.precision(9);
  s << "crack_type\nFullEllipse\ncontrol_points\n5\n0 0\n" << x << " " << y << " " << z << "\n";
  for (int k = 0; k < 4; k++)
    s << k + 1 << " 0\n"
      << x + r * std::cos(k * M_PI / 2) << " " << y + r * std::sin(k * M_PI / 2) << " " << z
      << "\n";
  s << "control_edges\n8\n";
  for (int k = 0; k < 4; k++)
    s << k << " 0 " << k + 1 << "\n0 1\n0\n";
  for (int k = 0; k < 4; k++) {
    s << 4 + k << " " << k + 1 << " " << (k + 1) % 4 + 1 << "\n0 0\n" << q << "\n";
    for (int j = 1; j <= q; j++) {
      const double t = (k + double(j) / (q + 1)) * M_PI / 2;
      s << x + r * std::cos(t) << " " << y + r * std::sin(t) << " " << z << "\n";
    }
  }
  s << "plane_equation\n0 0 1 " << -z << "\nplane_centroid\n" << x << " " << y << " " << z << "\n";
  return s.str();
}

/// The ANSYS control file of the finite-element loop: the stand-in on the search path, no model
/// of the user's to merge (a name without a ".db" or ".cdb" part reads none).
const std::string kFemParams =
    "FEM_Parameters\nANSYS_executable: ansys81\nProduct_license: prf\nModel: none\nMemory: 0\n"
    "Database_memory: 0\nWrite_material: 1\nWrite_CS: 0\nSolver: 1\n";

/// The crack-growth control file of one finite-element step: each front point grows by up to
/// 0.3, the factors filed.
std::string
fem_growth_params()
{
  std::string g = growth_params(1, 1);
  g.replace(g.find("Extension_Values: 0.1"), 21, "Extension_Values: 0.3");
  g.replace(g.find("Minimum_Extension: 0.05"), 23, "Minimum_Extension: 0");
  g.replace(g.find("Save_Info: 0"), 12, "Save_Info: 1");
  return g;
}

/// The block [-5, 5]^3 of the penny example without its crack, with the example's conditions,
/// meshed and solved by the headless run and saved as name.fys.
void
uncracked_block(const fs::path &dir, const std::string &path, const std::string &name)
{
  std::string geometry = "0.0001\n";
  const char *faces[] = {
      "bottom 1\n4\n5 -5 -5\n5 5 -5\n-5 5 -5\n-5 -5 -5\n",
      "front 1\n4\n-5 -5 5\n5 -5 5\n5 -5 -5\n-5 -5 -5\n",
      "left 1\n4\n-5 5 -5\n-5 5 5\n-5 -5 5\n-5 -5 -5\n",
      "right 1\n4\n5 -5 5\n5 5 5\n5 5 -5\n5 -5 -5\n",
      "back 1\n4\n5 5 -5\n5 5 5\n-5 5 5\n-5 5 -5\n",
      "top 1\n4\n-5 5 5\n5 5 5\n5 -5 5\n-5 -5 5\n",
  };
  for (const char *f : faces)
    geometry += f;
  spit(dir / "block.dat", geometry + "END -1\n");
  spit(dir / "block.job", "geometry block.dat\nelement quad\norder linear\nmesh_size 2.5\n"
                          "bc face 0 0 -5 t=0 t=0 t=-100\nbc face 0 0 5 t=0 t=0 t=100\n"
                          "bc vertex -5 -5 -5 u=0 u=0 u=0\nbc vertex 5 -5 -5 t=0 u=0 u=0\n"
                          "bc vertex -5 5 -5 t=0 t=0 u=0\n");
  const Result r =
      run_in(dir, FR_RUN_PROGRAM, {"block.job"}, {{"PATH", path}, {"HOME", dir.string()}});
  ASSERT_EQ(r.status, 0) << r.out;
  fs::rename(dir / "block_STEP_2.fys", dir / (name + ".fys"));
  for (const auto &e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind("block", 0) == 0)
      fs::remove(e.path());
}

// -FEM with a flaw description and both control files, CalculiX behind the ANSYS stand-in: the
// penny goes into the uncracked block, is meshed with its crack-front subvolume and grows one
// step; the step's files are kept and its scratch files deleted, and K_I along the front by the
// M-integral is within 3 % of 2 sigma sqrt(a / pi). Then -sifs on the step's model from the
// results of ABAQUS and of ANSYS, and from results that hold no numbers.
TEST_F(VeldrixBatch, FemGrowsAFlaw)
{
  path_ = std::string(STANDINS_DIR) + ":" + path_;
  uncracked_block(dir_, path_, "M");
  spit(at("penny.flw"), penny_flaw(0, 0, 0, 1));
  spit(at("g.txt"), fem_growth_params());
  spit(at("a.txt"), kFemParams);
  const Result r =
      run_in(dir_, VELDRIX_PROGRAM,
             {"-FEM", "-fys", "M.fys", "-flaw", "penny.flw", "-crack", "g.txt", "-ansys", "a.txt"},
             env_once());
  ASSERT_EQ(r.status, 0) << r.out.substr(r.out.size() > 4000 ? r.out.size() - 4000 : 0);
  EXPECT_NE(r.out.find("ansys81 -b -p prf -i M_STEP_1.acf -o M_STEP_1.out \n"), std::string::npos);
  EXPECT_NE(r.out.find("\nCompleted 2 step(s) of propagation.\n"), std::string::npos);
  for (const char *f : {"M_STEP_1.fys", "M_STEP_1.cdb", "M_STEP_1.dsp", "M_STEP_1.ffr", "tmp.fys",
                        "M_STEP_2.fys", "M_STEP_1_STEP_01_lc_01_MInt_crk_0_frt_0.info"})
    EXPECT_TRUE(fs::exists(at(f))) << f;
  for (const char *f : {"M_STEP_1.acf", "M_STEP_1.fem", "M_STEP_1.out", "M_STEP_2.cdb"})
    EXPECT_FALSE(fs::exists(at(f))) << f;
  const std::vector<double> k1 =
      info_values(slurp(at("M_STEP_1_STEP_01_lc_01_MInt_crk_0_frt_0.info")), "-1 MISIF");
  ASSERT_GE(k1.size(), 13u);
  const double exact = 2 * 100 * std::sqrt(1 / M_PI);
  for (size_t i = 0; i < k1.size(); i++)
    EXPECT_NEAR(k1[i], exact, 0.03 * exact) << "point " << i;

  // The step's model solved again through abaqus.bat (the deck the ANSYS stand-in gave
  // CalculiX is an ABAQUS input deck): -sifs gives the same factors from its ".fil", from the
  // ".ffr" translated from it and from the ".ffr" of the ANSYS listing.
  fs::copy_file(at("M_STEP_1.fys"), at("R.fys"));
  fs::copy_file(at("M_STEP_1_ccx.inp"), at("R.inp"));
  const Result abq = run_in(dir_, std::string(STANDINS_DIR) + "/abaqus.bat",
                            {"interactive", "job=R", "-analysis"}, env_once());
  ASSERT_EQ(abq.status, 0) << abq.out;
  std::vector<std::string> tables;
  for (const char *res : {"R.fil", "R.ffr", "M_STEP_1.ffr"}) {
    const Result s =
        run_in(dir_, VELDRIX_PROGRAM, {"-sifs", "R.fys", "-fem", res, "-npts", "12"}, env_once());
    ASSERT_EQ(s.status, 0) << res << "\n" << s.out;
    const std::string name = std::string(res).substr(0, std::string(res).find('.')) + ".SIFs";
    tables.push_back(slurp(at(name)));
    fs::remove(at(name));
  }
  EXPECT_EQ(std::count(tables[0].begin(), tables[0].end(), '\n'), 28);
  EXPECT_EQ(tables[1], tables[0]);
  EXPECT_EQ(tables[2], tables[0]);

  // Results whose displacements are no numbers give no factors: status 8 after the message,
  // the model and the results as they were.
  std::istringstream ffr(slurp(at("M_STEP_1.ffr")));
  std::string nan_results;
  for (std::string l; std::getline(ffr, l);) {
    long node = 0;
    nan_results += l.rfind("D", 0) == 0 && std::sscanf(l.c_str() + 1, "%ld", &node) == 1
                       ? "D  " + std::to_string(node) + " nan nan nan\n"
                       : l + "\n";
  }
  spit(at("N.ffr"), nan_results);
  const std::string model = slurp(at("R.fys"));
  const Result s = run_in(dir_, VELDRIX_PROGRAM, {"-sifs", "R.fys", "-fem", "N.ffr"}, env_once());
  EXPECT_EQ(s.status, 8) << s.out;
  EXPECT_NE(s.out.find("The stress intensity factors of front 0 of crack 1 are not numbers"),
            std::string::npos)
      << s.out;
  EXPECT_EQ(slurp(at("N.ffr")), nan_results);
  EXPECT_EQ(slurp(at("R.fys")), model);
}

// -FEM with a flaw whose crack-front subvolume cannot be meshed (its front 0.1 below the top
// face): status 10 after the message, the model file written once with the flaw, before the
// remesh, and not over again (its backup is the model given), and no step of the loop run.
TEST_F(VeldrixBatch, FemRemeshFailureKeepsTheModel)
{
  path_ = std::string(STANDINS_DIR) + ":" + path_;
  uncracked_block(dir_, path_, "M");
  spit(at("penny.flw"), penny_flaw(0, 0, 4.9, 1));
  spit(at("g.txt"), fem_growth_params());
  spit(at("a.txt"), kFemParams);
  const std::string model = slurp(at("M.fys"));
  const Result r = veldrix(
      {"-FEM", "-fys", "M.fys", "-flaw", "penny.flw", "-crack", "g.txt", "-ansys", "a.txt"});
  EXPECT_EQ(r.status, 10) << r.out;
  EXPECT_NE(r.out.find("Failed to add subvolume and remesh.\n"), std::string::npos) << r.out;
  EXPECT_EQ(slurp(at("M.fys.bck")), model);
  EXPECT_NE(slurp(at("M.fys")), model);
  EXPECT_FALSE(fs::exists(at("M_STEP_1.fys")));
  EXPECT_FALSE(fs::exists(at("tmp.fys")));
  // What was written is a whole model.
  EXPECT_EQ(veldrix({"-in", "M.fys", "-out", "M.afys"}).status, 0);
}

// -FEM on an imported ANSYS model: the nodes its deck holds fixed stay fixed in the step's deck;
// the analysis program ending with status 1 ends the mode with status 6.
TEST_F(VeldrixBatch, FemKeepsTheImportedConstraints)
{
  path_ = std::string(STANDINS_DIR) + ":" + path_;
  spit(at("M.cdb"), block_deck());
  spit(at("penny.flw"), penny_flaw(1, 1, 2, 0.5));
  spit(at("g.txt"), fem_growth_params());
  spit(at("a.txt"), kFemParams);
  const Result r =
      veldrix({"-FEM", "-cdb", "M.cdb", "-flaw", "penny.flw", "-crack", "g.txt", "-ansys", "a.txt"},
              {{"FR_STANDIN_MODE", "fail:1"}});
  EXPECT_EQ(r.status, 6) << r.out.substr(r.out.size() > 4000 ? r.out.size() - 4000 : 0);
  EXPECT_NE(r.out.find("ANSYS failed at step 1 with status 1"), std::string::npos);
  EXPECT_EQ(slurp(at("M.cdb")), block_deck());
  EXPECT_FALSE(fs::exists(at("M_STEP_1.dsp")));
  EXPECT_FALSE(fs::exists(at("M_STEP_2.fys")));
  // The deck's fixed nodes: the node at each of the 25 places on z = 0 that the imported deck
  // holds, and nodes within the constraint mesh's tolerance of one (a tenth of its smallest
  // element's diagonal) only.
  std::istringstream in(slurp(at("M_STEP_1.cdb")));
  std::map<long, std::array<double, 3>> xyz;
  std::set<long> fixed;
  bool nodes = false;
  for (std::string l; std::getline(in, l);) {
    if (l.rfind("NBLOCK", 0) == 0) {
      nodes = true;
      std::getline(in, l);
      continue;
    }
    long id = 0;
    if (nodes && l.size() >= 72 && l.rfind("N,", 0) != 0 &&
        std::sscanf(l.c_str(), "%8ld", &id) == 1) {
      for (int c = 0; c < 3; c++)
        xyz[id][size_t(c)] = std::atof(l.substr(24 + 16 * size_t(c), 16).c_str());
      continue;
    }
    nodes = false;
    if (l.rfind("D,", 0) == 0)
      fixed.insert(std::atol(l.c_str() + 2));
  }
  ASSERT_FALSE(xyz.empty());
  const double tol = 0.1 * std::sqrt(3 * 0.5 * 0.5);
  auto distance = [](const std::array<double, 3> &p, double x, double y) {
    return std::sqrt((p[0] - x) * (p[0] - x) + (p[1] - y) * (p[1] - y) + p[2] * p[2]);
  };
  int held = 0;
  for (const auto &[id, p] : xyz)
    for (int i = 0; i <= 4; i++)
      for (int j = 0; j <= 4; j++)
        if (distance(p, 0.5 * i, 0.5 * j) < 1e-6) {
          held++;
          EXPECT_EQ(fixed.count(id), 1u) << id;
        }
  EXPECT_EQ(held, 25);
  for (long id : fixed) {
    ASSERT_EQ(xyz.count(id), 1u) << id;
    const auto &p = xyz[id];
    EXPECT_LE(distance(p, 0.5 * std::round(p[0] / 0.5), 0.5 * std::round(p[1] / 0.5)), tol) << id;
  }
}

} // namespace
