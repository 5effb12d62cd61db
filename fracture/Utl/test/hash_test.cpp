/*
 * Checks that a HashTable numbers distinct non-negative integers from 0 in order of insertion,
 * gives a repeat its first number, and answers -1 for negative or absent ones.
 */
#include "Utl/hash.h"

#include <gtest/gtest.h>

TEST(Hash, DenseNumbersInOrderOfFirstInsertion)
{
  HashTable t = NewHashTable();
  // 1000 and 500 share chain 0.
  EXPECT_EQ(HashInsert(t, 1000), 0);
  EXPECT_EQ(HashInsert(t, 500), 1);
  EXPECT_EQ(HashInsert(t, 1000), 0);
  EXPECT_EQ(HashInsert(t, 7), 2);
  EXPECT_EQ(HashRetrieve(t, 500), 1);
  EXPECT_EQ(HashRetrieve(t, 1000), 0);
  EXPECT_EQ(HashRetrieve(t, 1500), -1);
  EXPECT_EQ(t->cur_num, 3);
  HashFree(t);
}

TEST(Hash, ManyNumbersKeepTheirIndices)
{
  HashTable t = NewHashTable();
  // 100003 is prime and exceeds 5000, so the products leave 5000 different remainders and each
  // insertion must return i.
  for (int i = 0; i < 5000; i++)
    ASSERT_EQ(HashInsert(t, (i * 7919) % 100003), i);
  for (int i = 0; i < 5000; i++)
    ASSERT_EQ(HashRetrieve(t, (i * 7919) % 100003), i);
  HashFree(t);
}

TEST(Hash, NegativeNumbersAreRefused)
{
  HashTable t = NewHashTable();
  EXPECT_EQ(HashInsert(t, -3), -1);
  EXPECT_EQ(HashRetrieve(t, -3), -1);
  EXPECT_EQ(HashInsert(t, 3), 0);
  HashFree(t);
  HashFree(nullptr);
}
