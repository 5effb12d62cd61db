#ifndef RED_PLANE_FIXTURE_H
#define RED_PLANE_FIXTURE_H

// The modeler's kernel tests on planar fixtures (Red/test/red_plane_geom.h): a fresh database
// around every test, the information reports of the error package recorded, and the kernel's
// invariants checked with every face-use id positive.

#include "Geo/geo_defs.h"
#include "Red/red_defs.h"
#include "Red/test/red_build.h"
#include "Red/test/red_plane_geom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/// A fresh database around every test, and the information reports of each test.
class RedPlaneTest : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  /// True when an information report with this mnemonic was raised since SetUp.
  static bool reported(const char *mnemonic);
  /// True when a warning report with this mnemonic was raised since SetUp.
  static bool warned(const char *mnemonic);
  static void clear_reports();
};

/// Fails the current test with the checker's findings and any negative face-use id.
void red_plane_check(const char *step);

/// Standard output written while f runs.
template <class F>
std::string
red_plane_stdout(F f)
{
  testing::internal::CaptureStdout();
  f();
  return testing::internal::GetCapturedStdout();
}

#endif
