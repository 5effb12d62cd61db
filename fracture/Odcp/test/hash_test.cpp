#include "Odcp/hash.h"

#include "Odcp/odc_object.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The table cannot be reset: the numbering from 1 is checked in a fresh process.
TEST(ScodeTable, CodesStartAtOneAndAreStable)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe"); // a child that starts afresh
  EXPECT_EXIT(
      {
        const Scode first = StringToScode("alpha");
        const Scode second = StringToScode("beta");
        const bool ok = first == 1 && second == 2 && StringToScode("alpha") == 1 &&
                        FetchScode("beta") == 2 && UniqueScode() == 3 &&
                        ScodeToString(3) == nullptr && ScodeToString(4) == nullptr &&
                        std::strcmp(ScodeToString(1), "alpha") == 0;
        std::exit(ok ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(ScodeTable, SeparateFromTheSelectorTable)
{
  const Scode a = StringToScode("scode-only-text");
  EXPECT_NE(a, 0u);
  EXPECT_EQ(OdcFetchScode("scode-only-text"), 0u);
  EXPECT_EQ(FetchScode("never-interned-text"), 0u);
  EXPECT_EQ(FetchScode(nullptr), 0u);
  EXPECT_EQ(StringToScode(nullptr), 0u);
}

TEST(ScodeTable, NullCodeAndCodesBeyondTheTable)
{
  EXPECT_STREQ(ScodeToString(0), "NULL");
  const Scode last = StringToScode("last-one");
  EXPECT_EQ(ScodeToString(last + 1), nullptr);
  EXPECT_EQ(ScodeToString(0xffffffffu), nullptr);
}

TEST(ScodeTable, ManyStringsLongStringsAndCollidingSignatures)
{
  // "ab" and "b@" share a signature: 97 * 27 + 98 == 98 * 27 + 71.
  const Scode ab = StringToScode("ab");
  const Scode bx = StringToScode("b\x47");
  EXPECT_NE(ab, bx);
  EXPECT_EQ(FetchScode("ab"), ab);
  EXPECT_EQ(FetchScode("b\x47"), bx);

  // More codes than one growth step of the code array, and a text longer than a block.
  Scode codes[1300];
  for (int i = 0; i < 1300; ++i)
    codes[i] = StringToScode(("s" + std::to_string(i)).c_str());
  const std::string big(9000, 'q');
  const Scode big_code = StringToScode(big.c_str());
  for (int i = 0; i < 1300; ++i)
    ASSERT_STREQ(ScodeToString(codes[i]), ("s" + std::to_string(i)).c_str());
  EXPECT_EQ(std::string(ScodeToString(big_code)), big);
  const Scode empty = StringToScode("");
  EXPECT_NE(empty, 0u);
  EXPECT_EQ(FetchScode(""), empty);
}

} // namespace
