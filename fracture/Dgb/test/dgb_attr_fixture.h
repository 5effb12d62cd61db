#ifndef DGB_TEST_DGB_ATTR_FIXTURE_H
#define DGB_TEST_DGB_ATTR_FIXTURE_H

// Test host of the attribute dialogs: recording selectors, condition lists and show functions,
// a file box that answers a preset name.
#include <gtest/gtest.h>

#include "Dgb/test/dgb_drive.h"

#include <string>
#include <vector>

namespace dgbt {

/// What the recording services answer and what they were asked.
struct Services {
  int set_answer = 0, cs_answer = 0, mrp_answer = 0; ///< positions the selectors choose
  int set_calls = 0, cs_calls = 0, mrp_calls = 0;
  std::vector<std::string> lists[4]; ///< model, face, edge, vertex condition names
  std::vector<int> shown[4];         ///< the n of each gbl_sim_BCShow* call, per kind
  std::string file;                  ///< what the file box answers; empty: cancel
};
extern Services services;

/// A virtual display with toplevel, the services reset and a watchdog.
class DialogTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
};

} // namespace dgbt

#endif
