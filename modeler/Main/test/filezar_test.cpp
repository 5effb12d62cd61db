#include "Main/filezar.h"

#include "model_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ZarScript, EveryKindReadsBackToTheSameScript)
{
  const OdcObject m = every_kind_model();
  const std::string first = script_of(m);
  const OdcObject back = OdcSendFactoryMsg(ZarObjectClass, "new", 0, 0, 0, 0, 0);
  ASSERT_EQ(read_script(back, first), 1);
  EXPECT_EQ(script_of(back), first);
  expect_same_items(items_of(back), items_of(m), 1e-4f);
  msg(m, "free");
  msg(back, "free");
}

} // namespace
