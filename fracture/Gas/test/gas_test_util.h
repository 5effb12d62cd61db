#ifndef GAS_TEST_UTIL_H
#define GAS_TEST_UTIL_H

// Helpers of the simulation-table tests.

#include "Gas/gas_init.h"
#include "Gbl/gbl_vldrcurr.h"

#include <gtest/gtest.h>

#include <string>

/// Whether f marked the model changed: the flag is cleared first and tested afterwards.
template <class F>
bool
changes_model(F f)
{
  gbl_vldrcurr(CLR_CHANGES_MADE, 0, 0);
  f();
  return gbl_vldrcurr(TST_CHANGES_MADE, 0, 0) == 1;
}

/// What f printed on standard output.
template <class F>
std::string
stdout_of(F f)
{
  testing::internal::CaptureStdout();
  f();
  return testing::internal::GetCapturedStdout();
}

/// Every test starts from freshly reset tables.
class GasTest : public testing::Test {
protected:
  void SetUp() override
  {
    gas_init();
  }
};

#endif
