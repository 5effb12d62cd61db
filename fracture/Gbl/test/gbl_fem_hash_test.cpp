// The count-to-index map against std::map under random inserts and lookups, across growth.

#include "Gbl/gbl_fem_hash.h"

#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

TEST(GblFemHash, AnswersAsAMapAndReleasesEverything)
{
  const unsigned before = get_alloc_cnt();
  HashGlobalCntTable t = NewHashGlobalCntTable();
  std::map<int, int> ref;
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> key(0, 20000);
  for (int i = 0; i < 30000; ++i) {
    const int k = key(rng);
    if (i % 3 == 0) {
      const auto it = ref.find(k);
      ASSERT_EQ(HashGlobalCntRetrieve(t, k), it == ref.end() ? -1 : it->second);
    } else {
      const int want = ref.emplace(k, i).first->second; // the first index stays
      ASSERT_EQ(HashGlobalCntInsert(t, k, i), want);
    }
  }
  for (const auto &[k, v] : ref)
    EXPECT_EQ(HashGlobalCntRetrieve(t, k), v);
  EXPECT_EQ(HashGlobalCntRetrieve(t, -3), -1);
  EXPECT_EQ(HashGlobalCntInsert(t, -3, 1), -1);
  EXPECT_EQ(HashGlobalCntRetrieve(nullptr, 1), -1);
  HashGlobalCntFree(t);
  HashGlobalCntFree(nullptr);
  EXPECT_EQ(get_alloc_cnt(), before);
}

} // namespace
