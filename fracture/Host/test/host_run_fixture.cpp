/*
 * Gives each test a private directory and a chosen search path, and runs job files there in the
 * test's own process. SetUp saves PATH and the current directory, and TearDown puts them back,
 * since both belong to the whole process. The use_ methods build PATH from the saved value, so a
 * later call replaces an earlier choice. One of them must come before a run that depends on which
 * solver is found.
 */
#include "Host/test/host_run_fixture.h"

#include "Host/host_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string
planar(int k, const std::vector<float> &c)
{
  std::ostringstream s;
  s << "f" << k << " 1\n4\n";
  // Twelve values give the four corner lines that the fixed count above promises; the i + 2 test
  // also keeps an empty list from wrapping round.
  for (size_t i = 0; i + 2 < c.size(); i += 3)
    s << c[i] << " " << c[i + 1] << " " << c[i + 2] << "\n";
  return s.str();
}

} // namespace

std::string
host_box_records(float a, float b, float c, float d, float e, float g)
{
  // Bottom, y = c, x = a, x = b, y = d, top; corners clockwise seen from outside, as the
  // kernel closes a solid.
  const std::vector<std::vector<float>> faces = {
      {b, c, e, b, d, e, a, d, e, a, c, e}, {a, c, g, b, c, g, b, c, e, a, c, e},
      {a, d, e, a, d, g, a, c, g, a, c, e}, {b, c, g, b, d, g, b, d, e, b, c, e},
      {b, d, e, b, d, g, a, d, g, a, d, e}, {a, d, g, b, d, g, b, c, g, a, c, g}};
  std::string text = "0.0001\n";
  // The position in the table becomes the face's name: x = b is entry 3, hence "f3" in the
  // messages the tests expect.
  for (size_t k = 0; k < faces.size(); k++)
    text += planar(int(k), faces[k]);
  return text;
}

void
host_write(const std::string &path, const std::string &text)
{
  std::ofstream out(path, std::ios::binary);
  out << text;
}

bool
host_exists(const std::string &path)
{
  struct stat st {};
  // lstat does not follow links, so a dangling symbolic link counts as existing.
  return lstat(path.c_str(), &st) == 0;
}

void
HostRun::SetUp()
{
  const testing::TestInfo *t = testing::UnitTest::GetInstance()->current_test_info();
  // A parameterised test's name holds a '/': the directory stays one level, so that removing it
  // leaves nothing behind.
  std::string name = t->name();
  std::replace(name.begin(), name.end(), '/', '_');
  dir_ = testing::TempDir() + "host_run_" + std::to_string(getpid()) + "_" + name;
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_ + "/bin");
  const char *p = std::getenv("PATH");
  old_path_ = p ? p : "";
  char cwd[PATH_MAX];
  old_cwd_ = getcwd(cwd, sizeof cwd) ? cwd : ".";
}

void
HostRun::TearDown()
{
  setenv("PATH", old_path_.c_str(), 1);
  unsetenv("HOST_TUL_RECORD");
  unsetenv("HOST_TUL_STATUS");
  if (chdir(old_cwd_.c_str()) != 0)
    ADD_FAILURE() << "cannot go back to " << old_cwd_;
  // A failed test keeps its directory for inspection.
  if (!HasFailure())
    std::filesystem::remove_all(dir_);
}

void
HostRun::use_real_solver()
{
  setenv("PATH", (std::string(HOST_TUL_SOLVER_DIR) + ":" + old_path_).c_str(), 1);
}

void
HostRun::use_stand_in(int status)
{
  const std::string bin = dir_ + "/bin/tul_gauss";
  // create_symlink throws if the name is taken, and a test may call this once per loop pass.
  std::filesystem::remove(bin);
  std::filesystem::create_symlink(HOST_TUL_RECORDER, bin);
  setenv("PATH", (dir_ + "/bin:" + std::string(HOST_TUL_SOLVER_DIR) + ":" + old_path_).c_str(), 1);
  setenv("HOST_TUL_RECORD", (dir_ + "/args").c_str(), 1);
  setenv("HOST_TUL_STATUS", std::to_string(status).c_str(), 1);
}

void
HostRun::use_no_solver()
{
  // SetUp leaves bin empty, but a link from use_stand_in would still be found here.
  setenv("PATH", (dir_ + "/bin").c_str(), 1);
}

HostRunResult
HostRun::run(const std::string &name)
{
  HostRunResult r{};
  if (chdir(dir_.c_str()) != 0) {
    ADD_FAILURE() << "cannot enter " << dir_;
    return r;
  }
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  r.status = host_run_file(name.c_str(), nullptr);
  r.err = testing::internal::GetCapturedStderr();
  r.out = testing::internal::GetCapturedStdout();
  if (chdir(old_cwd_.c_str()) != 0)
    ADD_FAILURE() << "cannot go back to " << old_cwd_;
  return r;
}
