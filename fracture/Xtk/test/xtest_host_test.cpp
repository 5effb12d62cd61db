#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Xtk/test/xtest_host.h"

namespace {

// The watchdog ends a test that hangs outside any event loop, names it, and does so within the
// limit it was given.
TEST(TestHost, WatchdogEndsAHungTestAndNamesIt)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EXIT(
      {
        xth::watchdog(1);
        for (;;)
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
      },
      ::testing::ExitedWithCode(1),
      "FAILED  \\] TestHost\\.WatchdogEndsAHungTestAndNamesIt: watchdog: a nested event loop did "
      "not end");
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, std::chrono::milliseconds(900)) << "not before its limit";
  EXPECT_LT(took, std::chrono::seconds(20));
}

} // namespace
