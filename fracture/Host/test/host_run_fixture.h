#ifndef HOST_RUN_FIXTURE_H
#define HOST_RUN_FIXTURE_H

// Test support of whole runs: a fresh directory per test, geometry files of boxes, the search
// path set to the real direct solver, to a stand-in that records its words, or to nothing, and
// a run of a job file with its exit status and what it printed.

#include <gtest/gtest.h>

#include <string>

/// The planar records (kind 1) of the box [x0, x1] x [y0, y1] x [z0, z1], outward, with the
/// first line and without the end record.
std::string host_box_records(float x0, float x1, float y0, float y1, float z0, float z1);
/// Writes text to the path (files are read back with red_file_bytes).
void host_write(const std::string &path, const std::string &text);
bool host_exists(const std::string &path);

/// What one run printed.
struct HostRunResult {
  int status;
  std::string out, err;
};

class HostRun : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  /// The test's directory (emptied first) and a path in it.
  std::string dir() const
  {
    return dir_;
  }
  std::string at(const std::string &name) const
  {
    return dir_ + "/" + name;
  }
  /// The search path: the real solver first; the stand-in (recording into dir/args, ending with
  /// status); or no directory holding a solver.
  void use_real_solver();
  void use_stand_in(int status);
  void use_no_solver();
  /// Runs the job file dir/name, the test's directory current.
  HostRunResult run(const std::string &name);

private:
  std::string dir_, old_path_, old_cwd_;
};

#endif
