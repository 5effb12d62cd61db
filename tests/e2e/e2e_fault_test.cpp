// fr_run as a program under faults from outside: killed during the solve, given a job that is
// no regular file, a standard output that cannot be written, a value with a NUL byte, a first
// row behind the front wider than the crack, a face whose boundary touches itself, a crack
// whose mouth lies inside a face. Each run is a child started with its argument vector in a
// fresh directory; the solver is the real one or a stand-in that takes its time.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string
read_file(const std::string &path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void
write_file(const std::string &path, const std::string &text)
{
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// A process that has ended, whether or not its parent has collected it yet.
bool
gone(pid_t pid)
{
  if (kill(pid, 0) != 0)
    return errno == ESRCH;
  const std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
  const size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() &&
         (stat[close + 2] == 'Z' || stat[close + 2] == 'X');
}

// The resident memory of a running process in megabytes, 0 when it cannot be read.
long
resident_mb(pid_t pid)
{
  std::istringstream status(read_file("/proc/" + std::to_string(pid) + "/status"));
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0)
      return std::atol(line.c_str() + 6) / 1024;
  return 0;
}

struct FrRun {
  pid_t pid = -1;
  int status = -1;
  std::string out, err;
};

class E2eFault : public testing::Test {
protected:
  void SetUp() override
  {
    const testing::TestInfo *t = testing::UnitTest::GetInstance()->current_test_info();
    dir_ = testing::TempDir() + "e2e_fault_" + std::to_string(getpid()) + "_" + t->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_ + "/bin");
    path_ =
        std::string(HOST_TUL_SOLVER_DIR) + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
  }
  void TearDown() override
  {
    if (!HasFailure())
      fs::remove_all(dir_);
  }
  std::string at(const std::string &name) const
  {
    return dir_ + "/" + name;
  }
  // The tension block of the examples beside the job, with extra lines at the job's end.
  void copy_example(const std::string &stem, const std::string &extra = "")
  {
    write_file(at(stem + ".job"),
               read_file(std::string(E2E_EXAMPLES_DIR) + "/" + stem + ".job") + extra);
    fs::copy_file(std::string(E2E_EXAMPLES_DIR) + "/" + stem + ".dat", at(stem + ".dat"),
                  fs::copy_options::overwrite_existing);
  }
  // A stand-in for tul_gauss first on the search path: it writes its id, takes its time, then
  // leaves a file as the real solver would rename its results.
  void use_slow_solver()
  {
    const std::string script = at("bin/tul_gauss");
    write_file(script, "#!/bin/sh\necho $$ > '" + at("solver.pid") + "'\nsleep 3\necho done > '" +
                           at("renamed") + "'\n");
    chmod(script.c_str(), 0755);
    path_ = dir_ + "/bin:" + path_;
  }
  // Starts fr_run on the word in the test's directory; standard output to out (a path).
  FrRun start(const std::string &word, const std::string &out = "")
  {
    FrRun r;
    const std::string out_path = out.empty() ? at("stdout") : out;
    const std::string err_path = at("stderr");
    r.pid = fork();
    if (r.pid == 0) {
      if (chdir(dir_.c_str()) != 0)
        _exit(120);
      setenv("PATH", path_.c_str(), 1);
      const int o = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int e = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0)
        _exit(121);
      const char *argv[] = {FR_RUN_PROGRAM, word.c_str(), nullptr};
      execv(argv[0], const_cast<char **>(argv));
      _exit(122);
    }
    return r;
  }
  // Waits for the run at most the time given, and (when given) while its resident memory stays
  // within the megabytes given; a run still going then, or grown past them, is killed and fails.
  void finish(FrRun &r, std::chrono::seconds limit = 120s, long max_mb = 0)
  {
    const auto end = std::chrono::steady_clock::now() + limit;
    int st = 0;
    while (waitpid(r.pid, &st, WNOHANG) == 0) {
      const long mb = max_mb > 0 ? resident_mb(r.pid) : 0;
      if (std::chrono::steady_clock::now() > end || mb > max_mb) {
        kill(r.pid, SIGKILL);
        waitpid(r.pid, &st, 0);
        if (mb > max_mb)
          ADD_FAILURE() << "fr_run grew to " << mb << " MB, past " << max_mb << " MB";
        else
          ADD_FAILURE() << "fr_run did not end within " << limit.count() << " s";
        break;
      }
      std::this_thread::sleep_for(20ms);
    }
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    r.out = read_file(at("stdout"));
    r.err = read_file(at("stderr"));
  }
  FrRun run(const std::string &word, std::chrono::seconds limit = 120s)
  {
    FrRun r = start(word);
    finish(r, limit);
    return r;
  }

private:
  std::string dir_, path_;
};

// Killed during the solve, with a signal it can pass on and with one it cannot: the solver ends
// with it, and nothing is renamed after the kill.
TEST_F(E2eFault, KilledDuringSolveLeavesNoSolver)
{
  for (int sig : {SIGTERM, SIGKILL, SIGINT}) {
    SCOPED_TRACE(strsignal(sig));
    copy_example("tension_block");
    use_slow_solver();
    fs::remove(at("solver.pid"));
    fs::remove(at("renamed"));
    FrRun r = start("tension_block.job");
    const auto end = std::chrono::steady_clock::now() + 120s;
    while (read_file(at("solver.pid")).empty() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(20ms);
    const pid_t solver = std::atoi(read_file(at("solver.pid")).c_str());
    ASSERT_GT(solver, 0) << "the solver never started";
    kill(r.pid, sig);
    finish(r, 30s);
    if (sig == SIGKILL)
      EXPECT_EQ(r.status, 128 + SIGKILL);
    else {
      EXPECT_EQ(r.status, 9) << r.err;
      EXPECT_NE(r.err.find("stopped by signal"), std::string::npos) << r.err;
    }
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (!gone(solver) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(gone(solver)) << "the solver " << solver << " outlived fr_run";
    // Past the stand-in's own time: a solver left running would have renamed by now.
    std::this_thread::sleep_for(3500ms);
    EXPECT_FALSE(fs::exists(at("renamed")));
    if (!gone(solver))
      kill(solver, SIGKILL);
  }
}

// A job that is no regular file ends with the job status at once, neither filling memory nor
// waiting for a writer.
TEST_F(E2eFault, JobNotRegularFileRefusedAtOnce)
{
  ASSERT_EQ(mkfifo(at("fifo.job").c_str(), 0644), 0);
  for (auto [job, why] :
       {std::pair{"/dev/zero", "is not a regular file"},
        std::pair{"fifo.job", "is not a regular file"}, std::pair{".", "is a directory"}}) {
    SCOPED_TRACE(job);
    FrRun r = run(job, 10s);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(std::string(job) + " refused: " + job + " " + why), std::string::npos)
        << r.err;
  }
  // Longer than any job file.
  write_file(at("long.job"), std::string(2 << 20, '#'));
  FrRun r = run("long.job", 10s);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("longer than 1048576 bytes"), std::string::npos) << r.err;
}

// The summary is the run's answer: a standard output that cannot take it fails the run.
TEST_F(E2eFault, SummaryThatCannotBeWrittenFailsTheRun)
{
  copy_example("tension_block");
  FrRun r = start("tension_block.job", "/dev/full");
  finish(r);
  EXPECT_EQ(r.status, 14) << r.err;
  EXPECT_NE(r.err.find("the summary could not be written"), std::string::npos) << r.err;
}

// Values that would be read as something they are not are refused before any work.
TEST_F(E2eFault, BadValuesRefused)
{
  struct Case {
    std::string extra;
    int status;
    const char *message;
  } cases[] = {
      {std::string("max_da 0.1\0junk\n", 16), 2, "a NUL byte in the line"},
      {std::string("ki_exact 1\0\n", 12), 2, "a NUL byte in the line"},
  };
  for (const Case &c : cases) {
    copy_example("tension_block", c.extra);
    FrRun r = run("tension_block.job");
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(at("tension_block_STEP_1.tul")));
  }
}

// Geometry that cannot make a solid is refused at the geometry stage, saying why: a tolerance
// that is no number or negative, faces that leave edges open (the bottom left out), a file
// longer than the machine could hold.
TEST_F(E2eFault, GeometryThatClosesNoSolidRefused)
{
  const std::string block = read_file(std::string(E2E_EXAMPLES_DIR) + "/tension_block.dat");
  const size_t first_line = block.find('\n') + 1, front = block.find("front 1\n");
  ASSERT_NE(front, std::string::npos);
  struct Case {
    std::string geometry;
    const char *message;
  } cases[] = {
      {"nan\n" + block.substr(first_line), "geometry file tension_block.dat refused"},
      {"-0.0001\n" + block.substr(first_line), "geometry file tension_block.dat refused"},
      {block.substr(0, first_line) + block.substr(front),
       "the faces do not close a solid; open edges ("},
      {"", "bytes, more than this machine's memory"},
  };
  for (const Case &c : cases) {
    copy_example("tension_block");
    write_file(at("tension_block.dat"), c.geometry);
    // A sparse file longer than the machine's memory.
    if (c.geometry.empty()) {
      ASSERT_EQ(truncate(at("tension_block.dat").c_str(),
                         off_t(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE) + 1),
                0);
    }
    FrRun r = run("tension_block.job");
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(at("tension_block_STEP_1.tul")));
  }
}

// A corner of the block moved out of the plane of its three faces: by less than the planar
// tolerance the faces are still meshed (in triangles where quadrilaterals fail) and the block
// solves; by more, the geometry is refused before anything is meshed.
TEST_F(E2eFault, CornerOutOfItsFacesPlanesMeshedOrRefused)
{
  const struct {
    const char *z;
    int status;
    const char *said;
  } cases[] = {{"1.001", 0, "SRG faces meshed with triangles where quadrilaterals were asked"},
               {"1.05", 3, "geometry file tension_block.dat refused"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.z);
    for (const fs::directory_entry &e : fs::directory_iterator(at(".")))
      if (e.path().filename() != "bin")
        fs::remove_all(e.path());
    copy_example("tension_block");
    std::string block = read_file(at("tension_block.dat"));
    size_t moved = 0;
    for (size_t at_corner = block.find("\n2 1 1\n"); at_corner != std::string::npos;
         at_corner = block.find("\n2 1 1\n", at_corner + 1), ++moved)
      block.replace(at_corner + 5, 1, c.z);
    ASSERT_EQ(moved, 3u) << "the corner is on three faces";
    write_file(at("tension_block.dat"), block);
    FrRun r = run("tension_block.job");
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE((r.out + r.err).find(c.said), std::string::npos) << r.out << r.err;
    EXPECT_EQ(fs::exists(at("tension_block_STEP_1.tul")), c.status == 0);
  }
}

// A front face given as two squares that touch at one corner, (1, 0, 0.5): its boundary loop
// visits that vertex twice, the two coplanar squares beside it close the block. No mapped
// method takes such a face, so it reaches the unstructured mesher and its quadtree, with the
// retries coarser and finer; at every mesh size the run stays small and short, ends at the mesh
// stage naming the face, and writes no deck.
TEST_F(E2eFault, FaceTouchingItselfFailsAtTheMeshStageBounded)
{
  const std::string pinched =
      "0.0001\n"
      "bottom 1\n5\n2 0 0\n2 1 0\n0 1 0\n0 0 0\n1 0 0\n"
      "front_a 1\n4\n1 0 0.5\n2 0 0.5\n2 0 0\n1 0 0\n"
      "front_b 1\n4\n0 0 1\n1 0 1\n1 0 0.5\n0 0 0.5\n"
      "front 1\n8\n0 0 0.5\n1 0 0.5\n1 0 1\n2 0 1\n2 0 0.5\n1 0 0.5\n1 0 0\n0 0 0\n"
      "left 1\n5\n0 1 0\n0 1 1\n0 0 1\n0 0 0.5\n0 0 0\n"
      "right 1\n5\n2 0 1\n2 1 1\n2 1 0\n2 0 0\n2 0 0.5\n"
      "back 1\n4\n2 1 0\n2 1 1\n0 1 1\n0 1 0\n"
      "top 1\n5\n0 1 1\n2 1 1\n2 0 1\n1 0 1\n0 0 1\n"
      "END -1\n";
  // Two, four and eight segments along the unit edges.
  for (const char *size : {"0.5", "0.25", "0.125"}) {
    SCOPED_TRACE(size);
    copy_example("tension_block");
    std::string job = read_file(at("tension_block.job"));
    const size_t line = job.find("mesh_size 0.5\n");
    ASSERT_NE(line, std::string::npos);
    job.replace(line + 10, 3, size);
    write_file(at("tension_block.job"), job);
    write_file(at("tension_block.dat"), pinched);
    FrRun r = start("tension_block.job");
    finish(r, 120s, 1024);
    EXPECT_EQ(r.status, 4) << r.err;
    EXPECT_NE(r.err.find("fr_run: 1 faces could not be meshed: the face about (1, 0, 0.5)\n"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(at("tension_block_STEP_1.tul")));
  }
}

// Sizes the crack cannot take end the run at the mesh stage naming the size that failed: a
// first row behind the front wider than the crack (it leaves no rows to sample the opening), a
// crack size that asks for more segments than an edge can take.
TEST_F(E2eFault, CrackSizesThatCannotBeMeshedNamed)
{
  const struct {
    const char *extra, *message;
  } cases[] = {{"front_size 1.5\n", "front_size 1.5 is not smaller than half the crack's extent"},
               {"crack_mesh_size 1e-05\n", "could not be subdivided to crack_mesh_size 1e-05"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.extra);
    write_file(at("surface.job"), read_file(std::string(E2E_TESTS_DIR) + "/surface.job") + c.extra);
    fs::copy_file(std::string(E2E_TESTS_DIR) + "/surface.dat", at("surface.dat"),
                  fs::copy_options::overwrite_existing);
    FrRun r = run("surface.job");
    EXPECT_EQ(r.status, 4) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

// The surface crack's block with its side y = 0 given as one face: the crack's mouth, from
// (-1, 0, 0) to (1, 0, 0), then lies inside that face instead of on an edge of the model, and
// the crack is refused at the geometry stage naming it and its first point on the face, the
// inputs untouched and nothing meshed or solved.
TEST_F(E2eFault, CrackMouthInsideAFaceRefusedBeforeMeshing)
{
  std::string geometry = read_file(std::string(E2E_TESTS_DIR) + "/surface.dat");
  const size_t lo = geometry.find("front_lo 1\n"), left = geometry.find("left 1\n");
  ASSERT_NE(lo, std::string::npos);
  ASSERT_NE(left, std::string::npos);
  geometry.replace(lo, left - lo, "front 1\n6\n-5 0 5\n5 0 5\n5 0 0\n5 0 -5\n-5 0 -5\n-5 0 0\n");
  const std::string job = read_file(std::string(E2E_TESTS_DIR) + "/surface.job");
  write_file(at("surface.job"), job);
  write_file(at("surface.dat"), geometry);
  FrRun r = run("surface.job");
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_NE(r.err.find("fr_run: geometry file surface.dat refused: crack \"surface\": its point "
                       "(1, 0, 0) lies outside the solid or on one of its faces\n"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(read_file(at("surface.job")), job);
  EXPECT_EQ(read_file(at("surface.dat")), geometry);
  // Nothing beside the inputs but the run's captured output.
  std::vector<std::string> left_there;
  for (const fs::directory_entry &e : fs::directory_iterator(at(".")))
    left_there.push_back(e.path().filename().string());
  std::sort(left_there.begin(), left_there.end());
  EXPECT_EQ(left_there,
            (std::vector<std::string>{"bin", "stderr", "stdout", "surface.dat", "surface.job"}));
}

// Temporaries a killed run left beside its outputs go when the next run starts, with one line
// naming them; a file of another name, or one written since the run began, stays.
TEST_F(E2eFault, StaleTemporariesRemovedAtStart)
{
  copy_example("tension_block");
  const char *stale[] = {"tension_block_STEP_1.tul.tmp4242",
                         "tension_block_STEP_1.l.tulout.tmpAb12Cd",
                         "tension_block_STEP_2.fys.Xy12Zw", "tension_block_STEP_2.fys.bck.q9W8e7"};
  const char *kept[] = {"tension_block_STEP_1.keep", "tension_block_STEP_1.l.tulout.tmp",
                        "other_STEP_1.l.tulout.tmpAb12Cd", "tension_block_STEP_2.fys.toolong1",
                        "tension_block_STEP_2.fys.stress"};
  const struct timeval old[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
  for (const char *name : stale) {
    write_file(at(name), "partial");
    ASSERT_EQ(utimes(at(name).c_str(), old), 0);
  }
  for (const char *name : kept) {
    write_file(at(name), "other");
    ASSERT_EQ(utimes(at(name).c_str(), old), 0);
  }
  FrRun r = run("tension_block.job");
  EXPECT_EQ(r.status, 0) << r.err;
  for (const char *name : stale)
    EXPECT_FALSE(fs::exists(at(name))) << name;
  for (const char *name : kept)
    EXPECT_TRUE(fs::exists(at(name))) << name;
  EXPECT_NE(r.out.find("fr_run: removed stale temporary files of an earlier run: "
                       "tension_block_STEP_1.l.tulout.tmpAb12Cd tension_block_STEP_1.tul.tmp4242 "
                       "tension_block_STEP_2.fys.Xy12Zw tension_block_STEP_2.fys.bck.q9W8e7\n"),
            std::string::npos)
      << r.out;
}

} // namespace
