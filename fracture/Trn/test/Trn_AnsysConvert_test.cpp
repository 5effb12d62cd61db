#include "Trn/Trn.h"
#include "Trn/Trn_AnsysIo.h"
#include "trn_test_util.h"

#include <gtest/gtest.h>

TEST(TrnAnsysConvert, Placeholder)
{
  SUCCEED();
}
