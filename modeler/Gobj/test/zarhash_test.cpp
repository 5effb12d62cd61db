/*
 * Checks the name table through its functions and its internals: the node chains per bucket and
 * the list of memory blocks. One test covers lookup, replacement and unusual names, the other how
 * blocks are added as names need room. A lookup answers 0 for an unknown name, so the stored
 * objects are all nonzero.
 */
#include "Gobj/zarhash.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The first bytes of each block hold the pointer to the next one, and null ends the list.
int
block_count(ZarHashTbl tbl)
{
  int n = 0;
  for (char *b = tbl->tableList; b; b = *reinterpret_cast<char **>(b))
    ++n;
  return n;
}

TEST(ZarHash, NamesMapToTheirLastObject)
{
  ZarHashTbl tbl = NewHashTbl();
  EXPECT_EQ(FetchObject(tbl, "Point_0"), 0);
  EXPECT_EQ(block_count(tbl), 0);
  HashObject(tbl, "Point_0", 5);
  HashObject(tbl, "Point_0", 9);
  EXPECT_EQ(FetchObject(tbl, "Point_0"), 9);
  // Adding a name again must replace its object in place; a second node would be hidden from
  // FetchObject, so the chains are counted.
  int nodes = 0;
  for (int b = 0; b < 1024; ++b)
    for (ZarNode n = tbl->nodeTable[b]; n; n = n->next)
      ++nodes;
  EXPECT_EQ(nodes, 1);

  // "ab" and "b@" share a signature; case matters; "" is a name like any other.
  HashObject(tbl, "ab", 1);
  HashObject(tbl, "b\x47", 2);
  HashObject(tbl, "AB", 3);
  HashObject(tbl, "", 4);
  EXPECT_EQ(FetchObject(tbl, "ab"), 1);
  EXPECT_EQ(FetchObject(tbl, "b\x47"), 2);
  EXPECT_EQ(FetchObject(tbl, "AB"), 3);
  EXPECT_EQ(FetchObject(tbl, ""), 4);
  EXPECT_EQ(tbl->nodeTable[0]->sig, 0);
  EXPECT_EQ(FetchObject(tbl, "a"), 0);

  // A null name is ignored on adding and not found on lookup.
  HashObject(tbl, nullptr, 7);
  EXPECT_EQ(FetchObject(tbl, nullptr), 0);
  EXPECT_EQ(block_count(tbl), 1);
  FreeHashTbl(tbl);
}

TEST(ZarHash, LongNamesGetABlockOfTheirOwn)
{
  ZarHashTbl tbl = NewHashTbl();
  HashObject(tbl, "small", 1);
  EXPECT_EQ(block_count(tbl), 1);
  const std::string big(9000, 'n');
  HashObject(tbl, big.c_str(), 2);
  EXPECT_EQ(block_count(tbl), 2);
  EXPECT_EQ(tbl->neverFreeTableSize, 0u); // the rounded 9008 bytes fill their block
  // The long name left no free bytes, so even this short one needs a third block.
  HashObject(tbl, "next", 3);
  EXPECT_EQ(block_count(tbl), 3);
  EXPECT_EQ(FetchObject(tbl, big.c_str()), 2);
  EXPECT_EQ(FetchObject(tbl, "small"), 1);
  EXPECT_EQ(FetchObject(tbl, "next"), 3);
  // Many names: every one stays findable across blocks.
  for (int i = 0; i < 3000; ++i)
    HashObject(tbl, ("Curve_" + std::to_string(i)).c_str(), i + 10);
  // Looked up only after all are added, so that later blocks cannot have disturbed earlier names
  // unnoticed.
  for (int i = 0; i < 3000; ++i)
    ASSERT_EQ(FetchObject(tbl, ("Curve_" + std::to_string(i)).c_str()), i + 10);
  FreeHashTbl(tbl); // LeakSanitizer checks that no block stays behind
}

} // namespace
