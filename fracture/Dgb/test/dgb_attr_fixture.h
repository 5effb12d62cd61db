#ifndef DGB_TEST_DGB_ATTR_FIXTURE_H
#define DGB_TEST_DGB_ATTR_FIXTURE_H

// Test host of the attribute dialogs: a recording system chooser and scrolled list behind the
// program state's real choosers, and a file box that answers a preset name.
#include <gtest/gtest.h>

#include "Dgb/test/dgb_drive.h"

#include <deque>
#include <string>
#include <vector>

namespace dgbt {

/// What the recording services answer and what they were asked.
struct Services {
  std::deque<int> scroll;                         ///< 0-based picks of the scrolled list, -1 cancel
  int scroll_calls = 0;                           ///< scrolled lists shown
  std::vector<std::vector<std::string>> scrolled; ///< their entries
  std::string file;                               ///< what the file box answers; empty: cancel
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
