#ifndef DGB_TEST_DGB_PROMPTS_H
#define DGB_TEST_DGB_PROMPTS_H

// The file prompts of the dialog tests: both answer the name a test scripts (empty: cancel)
// and count what they were asked, so that a test can check that a button asked nothing.
#include <gtest/gtest.h>

#include <string>

namespace dgbp {

extern std::string answer;
extern int asked;

/// A virtual display with toplevel and a watchdog; the prompts cancel until a test scripts a
/// name.
class PromptTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
};

/// The whole content of a file ("" when it cannot be read).
std::string slurp(const std::string &name);

} // namespace dgbp

#endif
