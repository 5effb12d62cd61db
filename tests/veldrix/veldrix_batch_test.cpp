// The batch modes of the fracture program as a program: each run a child started with its
// argument vector in a fresh directory, with HOME there, no display and the build's solver or a
// recording stand-in first on the search path; every run repeated with a display name that
// names no server gives the same files, output and status. The penny crack of the examples,
// meshed and solved once by the headless run, is the model.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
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

// One failing invocation per status of the table that -TUL reaches, each with its message,
// the inputs unchanged and nothing of a later stage written.
TEST_F(VeldrixBatch, TulFailures)
{
  copy_penny("m");
  use_recorder();
  spit(at("g.txt"), growth_params(1, 3));
  spit(at("g0.txt"), growth_params(1, 0));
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
    if (c.status != 6) {
      EXPECT_FALSE(fs::exists(at("m_STEP_1.tul"))) << c.what;
    }
  }
  // The solver ended at step 2: step 1 was done, nothing of step 3 exists.
  EXPECT_TRUE(fs::exists(at("m_STEP_2.fys")));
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

} // namespace
