/*
 * Checks a hash table that files integer sets under caller-chosen keys, where a set's bucket comes
 * from the sum of its members. The fixed cases pin return values, bucket numbers and the in-place
 * sorting of the caller's array. The random cases run long seeded operation streams, first against
 * a multimap model and then on two tables of possibly different size. A search hands back the
 * bucket number that a later deletion needs, so the two calls are used as a pair.
 */
#include "Trn/Trn_Hash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <vector>

namespace {

// Owns one table for a test body. The destructor also runs when a failed ASSERT returns early, so
// the table is freed on that path too.
struct Table {
  TrnHashTable t = TrnNewHashTable();
  ~Table()
  {
    TrnHashFree(t);
  }
};

// Builds the array layout the table takes, with the member count first and then the members:
// ka({3, 1, 2}) gives 3, 3, 1, 2.
std::vector<int>
ka(std::initializer_list<int> nodes)
{
  std::vector<int> a{static_cast<int>(nodes.size())};
  a.insert(a.end(), nodes);
  return a;
}

TEST(TrnHash, DuplicatesOfOneSetUnderTwoKeys)
{
  Table h;
  auto a = ka({3, 1, 2}), b = ka({2, 3, 1});
  EXPECT_EQ(TrnHashInsert(h.t, 5, a.data()), 1);
  EXPECT_EQ(TrnHashInsert(h.t, 9, b.data()), 2);
  EXPECT_EQ(a, ka({1, 2, 3}));
  int indx = -2;
  // A record under the query's own key is skipped, so 5 finds 9 and 9 finds 5. Key 7 matches
  // neither record and gets the one inserted last, 9.
  struct Case {
    int key, expect;
  } cases[] = {{5, 9}, {9, 5}, {7, 9}};
  for (const Case &c : cases) {
    auto q = ka({2, 1, 3});
    EXPECT_EQ(TrnHashDuplicate(h.t, c.key, q.data(), &indx), c.expect) << c.key;
    EXPECT_EQ(indx, 6);
    EXPECT_EQ(q, ka({1, 2, 3})) << "the query comes back sorted";
  }
  TrnHashDelete(h.t, 9, indx);
  // With 9 gone, only the record of key 5 holds this set, and a record is no duplicate of itself.
  auto q = ka({3, 2, 1});
  EXPECT_EQ(TrnHashDuplicate(h.t, 5, q.data(), &indx), -1);
  EXPECT_EQ(h.t->cur_num, 2) << "deletion does not lower the count";
  TrnHashDelete(h.t, 42, indx); // no such key: nothing happens
  ASSERT_NE(TrnHashRetrieve(h.t, 5, q.data()), nullptr);
}

TEST(TrnHash, SameSumIsNoDuplicate)
{
  Table h;
  // 1+4 and 2+3 both land in bucket 5; {1, 2, 3} and {1, 2, 3, 0} both land in bucket 6, since the
  // zero adds nothing to the sum. Only comparing counts and members tells them apart.
  auto a = ka({1, 4}), b = ka({2, 3}), c = ka({1, 2, 3}), d = ka({1, 2, 3, 0});
  TrnHashInsert(h.t, 1, a.data());
  TrnHashInsert(h.t, 2, b.data());
  TrnHashInsert(h.t, 3, c.data());
  TrnHashInsert(h.t, 4, d.data());
  int indx = -1;
  auto q = ka({4, 1});
  EXPECT_EQ(TrnHashDuplicate(h.t, 1, q.data(), &indx), -1);
  EXPECT_EQ(indx, 5);
  q = ka({3, 2});
  EXPECT_EQ(TrnHashDuplicate(h.t, 2, q.data(), &indx), -1);
  q = ka({3, 2, 1});
  EXPECT_EQ(TrnHashDuplicate(h.t, 3, q.data(), &indx), -1);
  EXPECT_EQ(indx, 6);
  q = ka({0, 3, 2, 1});
  EXPECT_EQ(TrnHashDuplicate(h.t, 4, q.data(), &indx), -1);
  q = ka({7});
  EXPECT_EQ(TrnHashDuplicate(h.t, 4, q.data(), &indx), -1) << "empty bucket";
  EXPECT_EQ(q, ka({7}));
}

TEST(TrnHash, InsertCountsRetrieveAndEqual)
{
  Table h;
  auto a = ka({10, 20}), b = ka({5}), c = ka({4, 3, 2, 1});
  EXPECT_EQ(TrnHashInsert(h.t, 0, a.data()), 1);
  EXPECT_EQ(TrnHashInsert(h.t, 1, b.data()), 2);
  EXPECT_EQ(TrnHashInsert(h.t, 2, c.data()), 3);
  auto again = ka({20, 10});
  EXPECT_EQ(TrnHashInsert(h.t, 0, again.data()), 3) << "same key and set: not inserted";
  EXPECT_EQ(TrnHashInsert(h.t, 7, again.data()), 4) << "same set, new key";
  EXPECT_EQ(c, ka({1, 2, 3, 4}));

  TrnHashData d = TrnHashRetrieve(h.t, 1, b.data());
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->key, 1);
  EXPECT_EQ(d->key_array[1], 5);
  // Retrieval needs both key and set to match; the set {5} is stored, but under key 1.
  EXPECT_EQ(TrnHashRetrieve(h.t, 3, b.data()), nullptr);

  // Bucket 30 holds key 7 at its head, then key 0.
  auto q = ka({20, 10});
  EXPECT_EQ(TrnHashEqual(h.t, 30, 7, q.data()), 1);
  EXPECT_EQ(TrnHashEqual(h.t, 30, 0, q.data()), 0) << "only the head record is compared";
  q = ka({20, 11});
  EXPECT_EQ(TrnHashEqual(h.t, 30, 7, q.data()), 0);
  q = ka({30});
  EXPECT_EQ(TrnHashEqual(h.t, 30, 7, q.data()), 0) << "count differs";
  // Bucket 31 is empty, which is answered with -1 to keep it distinct from 0 for a differing
  // record.
  EXPECT_EQ(TrnHashEqual(h.t, 31, 7, q.data()), -1);
}

// The table against a model of sorted sets, each with the keys stored under it in insertion
// order; deletion removes the newest record of the key in the bucket.
TEST(TrnHash, RandomOperationsAgreeWithAMultimap)
{
  Table h;
  std::mt19937 rng(85);
  struct Entry {
    int key;
    long seq;
  };
  using Model = std::multimap<std::vector<int>, Entry>;
  Model model;
  // Deletion names a bucket and a key but no set, so it may remove a different set than the one
  // drawn. This index finds that record; multimap iterators stay valid while other entries come
  // and go.
  std::map<std::pair<int, int>, std::vector<Model::iterator>> by_bucket_key;
  long seq = 0;
  int inserted = 0;
  std::vector<std::vector<int>> pool;
  auto bucket = [](const std::vector<int> &s) {
    long sum = 0;
    for (int v : s)
      sum += v;
    return static_cast<int>(sum % TRN_HASH_SIZE);
  };
  // Half the draws repeat an earlier set, without which equal sets under different keys would be
  // rare. Members may repeat within a set.
  auto random_set = [&]() {
    if (!pool.empty() && rng() % 2 == 0)
      return pool[rng() % pool.size()];
    const int n = 1 + static_cast<int>(rng() % 4);
    std::vector<int> s;
    for (int i = 0; i < n; i++)
      s.push_back(static_cast<int>(rng() % 3000));
    pool.push_back(s);
    return s;
  };
  for (int op = 0; op < 100000; op++) {
    std::vector<int> s = random_set();
    std::vector<int> sorted = s;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> a{static_cast<int>(s.size())};
    a.insert(a.end(), s.begin(), s.end());
    const int key = static_cast<int>(rng() % 2000);
    // Of ten values, 0 to 4 insert, 5 to 7 search and 8 to 9 delete, so the table grows over the
    // run.
    const unsigned what = rng() % 10;
    bool sorts = true; // an empty bucket leaves a query as it was
    if (what < 5) {
      auto [lo, hi] = model.equal_range(sorted);
      const bool held = std::any_of(lo, hi, [&](const auto &e) { return e.second.key == key; });
      sorts = !held; // a record already held leaves the query as it was
      if (!held) {
        by_bucket_key[{bucket(sorted), key}].push_back(model.insert({sorted, Entry{key, seq++}}));
        inserted++;
      }
      ASSERT_EQ(TrnHashInsert(h.t, key, a.data()), inserted);
    } else if (what < 8) {
      int expect = -1;
      long best = -1;
      auto [lo, hi] = model.equal_range(sorted);
      // Sequence numbers are unique, so the newest record under another key is the single right
      // answer.
      for (auto it = lo; it != hi; ++it)
        if (it->second.key != key && it->second.seq > best) {
          best = it->second.seq;
          expect = it->second.key;
        }
      int indx = -1;
      // One record in the bucket is enough for the query to be sorted, even if nothing matches.
      sorts = h.t->table[bucket(sorted)] != nullptr;
      ASSERT_EQ(TrnHashDuplicate(h.t, key, a.data(), &indx), expect) << op;
      ASSERT_EQ(indx, bucket(sorted));
    } else {
      const int b = bucket(sorted);
      auto found = by_bucket_key.find({b, key});
      if (found != by_bucket_key.end() && !found->second.empty()) {
        // Insertion order within the list is seq order: the newest is last.
        model.erase(found->second.back());
        found->second.pop_back();
      }
      TrnHashDelete(h.t, key, b);
    }
    if (what < 8) {
      std::vector<int> expect{static_cast<int>(s.size())};
      expect.insert(expect.end(), sorts ? sorted.begin() : s.begin(),
                    sorts ? sorted.end() : s.end());
      ASSERT_EQ(a, expect) << "key array sorted in place";
    }
  }
  // The chains are walked because cur_num counts insertions and is not lowered by deletion.
  long left = 0;
  for (int b = 0; b < h.t->size; b++)
    for (TrnHashData d = h.t->table[b]; d; d = d->next)
      left++;
  EXPECT_EQ(left, static_cast<long>(model.size()));
}

} // namespace

namespace {

// A table sized to its records answers every insertion, search, retrieval and deletion as the
// table of TRN_HASH_SIZE buckets does, used as the shell extraction uses it: each record under
// a key of its own, each deletion in the bucket its own table names. (A search in an empty
// bucket leaves the query unsorted, and which buckets are empty differs.)
TEST(TrnHash, SizedTableAnswersAsTheFixedOne)
{
  // The expected sizes cover none, far fewer than the roughly 30000 insertions made, and more than
  // the 60000 operations could insert.
  for (const long expected : {0L, 1000L, 200000L}) {
    SCOPED_TRACE(expected);
    TrnHashTable fixed = TrnNewHashTable(), sized = TrnNewHashTableSized(expected);
    EXPECT_GE(sized->size, TRN_HASH_SIZE);
    std::mt19937 rng(115);
    std::vector<std::vector<int>> sets; // the set stored under key k, by k
    const auto random_set = [&] {
      if (!sets.empty() && rng() % 3 == 0)
        return sets[rng() % sets.size()];
      const int n = 1 + static_cast<int>(rng() % 4);
      std::vector<int> a{n};
      for (int i = 0; i < n; i++)
        a.push_back(static_cast<int>(rng() % 400));
      return a;
    };
    for (int op = 0; op < 60000; op++) {
      const unsigned what = sets.empty() ? 0 : rng() % 10;
      if (what < 5) {
        std::vector<int> a = random_set(), b = a;
        // A fresh key per record matters for deletion: with shared keys, one bucket could hold two
        // sets under the same key in one table but not in the other, and the two would drop
        // different records.
        const int key = static_cast<int>(sets.size());
        ASSERT_EQ(TrnHashInsert(sized, key, b.data()), TrnHashInsert(fixed, key, a.data()));
        ASSERT_EQ(a, b) << "key arrays sorted alike";
        sets.push_back(a);
        continue;
      }
      const int key = static_cast<int>(rng() % sets.size());
      // Entries of sets remain after their record is deleted, so retrievals and deletions also
      // meet keys that are no longer stored.
      std::vector<int> a = what < 7 ? random_set() : sets[static_cast<size_t>(key)], b = a;
      int ia = 0, ib = 0;
      // No record has key -1, so such a query excludes nothing and can find any stored copy.
      const int query = what < 6 ? -1 : key;
      ASSERT_EQ(TrnHashDuplicate(sized, query, b.data(), &ib),
                TrnHashDuplicate(fixed, query, a.data(), &ia));
      if (what == 7) {
        const TrnHashData ra = TrnHashRetrieve(fixed, key, a.data());
        const TrnHashData rb = TrnHashRetrieve(sized, key, b.data());
        ASSERT_EQ(ra == nullptr, rb == nullptr);
        if (ra) {
          // Five ints span the count and the largest set of four members.
          ASSERT_TRUE(std::equal(ra->key_array, ra->key_array + 5, rb->key_array));
        }
      } else if (what > 7) {
        // The same set can sit in different buckets of the two tables, so each deletion uses the
        // index its own search returned.
        TrnHashDelete(fixed, key, ia);
        TrnHashDelete(sized, key, ib);
      }
    }
    EXPECT_EQ(sized->cur_num, fixed->cur_num);
    TrnHashFree(fixed);
    TrnHashFree(sized);
  }
}

} // namespace
