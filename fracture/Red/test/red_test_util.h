#ifndef RED_TEST_UTIL_H
#define RED_TEST_UTIL_H

// Helpers of the kernel tests: a fresh kernel before each test, models of a given level, and
// what a call printed.

#include "Red/red_defs.h"

#include <gtest/gtest.h>

#include <string>

/// A model made by red_make with its attribute at the level (GEN_MODEL: none set); the model
/// becomes current.
Model *red_test_model(M_sub_type level);

/// What f printed on standard output.
template <class F>
std::string
stdout_of(F f)
{
  testing::internal::CaptureStdout();
  f();
  return testing::internal::GetCapturedStdout();
}

class RedTest : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
};

#endif
