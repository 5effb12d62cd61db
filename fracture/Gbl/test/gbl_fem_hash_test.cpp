// The count-to-index map against std::map under random inserts and lookups, across growth.

#include "Gbl/gbl_fem_hash.h"

#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <set>
#include <vector>

namespace {

// Runs the hash tables next to standard containers that act as the reference: a call goes to the
// table, the expected answer is worked out from the container, and the two are compared at once,
// so a failure stops at the first diverging call. The random tests use fixed seeds and so repeat
// their sequence on a rerun. The allocation count is read before the first table exists and
// compared after the last free, so a block that a table keeps shows up as a difference.
TEST(GblFemHash, AnswersAsAMapAndReleasesEverything)
{
  const unsigned before = get_alloc_cnt();
  HashGlobalCntTable t = NewHashGlobalCntTable();
  std::map<int, int> ref;
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> key(0, 20000);
  for (int i = 0; i < 30000; ++i) {
    const int k = key(rng);
    // One step in three is a look-up, starting with step 0 on the still empty table. The keys span
    // 20001 values for 20000 inserts, so both hits and misses occur, as do repeated keys.
    if (i % 3 == 0) {
      const auto it = ref.find(k);
      ASSERT_EQ(HashGlobalCntRetrieve(t, k), it == ref.end() ? -1 : it->second);
    } else {
      // emplace leaves an existing entry alone and returns it. A key inserted at i = 4 and again
      // at i = 10 must answer 4 both times.
      const int want = ref.emplace(k, i).first->second; // the first index stays
      ASSERT_EQ(HashGlobalCntInsert(t, k, i), want);
    }
  }
  for (const auto &[k, v] : ref)
    EXPECT_EQ(HashGlobalCntRetrieve(t, k), v);
  EXPECT_EQ(HashGlobalCntRetrieve(t, -3), -1);
  // A negative key is refused: the answer is -1, the same as for a miss, and not the offered index
  // 1.
  EXPECT_EQ(HashGlobalCntInsert(t, -3, 1), -1);
  EXPECT_EQ(HashGlobalCntRetrieve(nullptr, 1), -1);
  HashGlobalCntFree(t);
  HashGlobalCntFree(nullptr);
  EXPECT_EQ(get_alloc_cnt(), before);
}

} // namespace

namespace {

// Every family against an ordered map of its sorted key, under random inserts, look-ups and
// (pointer family) deletions, across several growths of the bucket arrays.
TEST(GblFemHash, EveryFamilyAnswersAsAnOrderedMap)
{
  const unsigned before = get_alloc_cnt();
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> small(0, 400), big(0, 1 << 20), op(0, 9);
  // Only a source of distinct pointer values: base + i differs for each step, and the tables'
  // answers are compared as pointers, never read through.
  char *base = reinterpret_cast<char *>(&rng);

  HashPtrTable pt = NewHashPtrTable();
  HashNodeTable nt = NewHashNodeTable();
  HashMidNodeTable mt = NewHashMidNodeTable();
  HashEdgeVtsTable et = NewHashEdgeVtsTable();
  HashFaceVtsTable ft = NewHashFaceVtsTable();
  HashFaceParentTable fp = NewHashFaceParentTable();
  std::map<int, std::pair<char *, int>> pref;
  // Counts successful inserts, not live entries, so it stays put on a deletion: insert, insert,
  // delete, insert gives the indices 0, 1, 2.
  int ptr_next = 0;
  std::map<std::pair<int, int>, int> nref;
  std::map<std::array<int, 3>, int> mref;
  std::map<std::pair<int, int>, char *> eref;
  std::map<std::vector<int>, char *> fref;
  std::map<int, int> fpref;

  for (int i = 0; i < 40000; ++i) {
    // Drawn once per step and shared by all families, so about three steps in ten are look-ups.
    // The pointer family draws again first, and one time in ten deletes instead.
    const bool look = op(rng) < 3;
    // pointer family, with deletions
    {
      const int k = small(rng);
      const auto it = pref.find(k);
      if (op(rng) == 0) {
        ASSERT_EQ(HashPtrDelete(pt, k), it != pref.end() ? 1 : 0);
        if (it != pref.end())
          pref.erase(it);
      } else if (look) {
        ASSERT_EQ(HashPtrRetrieve(pt, k), it == pref.end() ? nullptr : it->second.first);
      } else if (it != pref.end()) {
        // This family refuses a key it already holds and keeps the stored pointer, where the
        // others answer with the value stored first.
        ASSERT_EQ(HashPtrInsert(pt, k, base + i), -1);
      } else {
        ASSERT_EQ(HashPtrInsert(pt, k, base + i), ptr_next);
        pref[k] = {base + i, ptr_next++};
      }
    }
    // node family: (mesh, index), its value its insertion index
    {
      const int m = small(rng) % 7, n = big(rng) % 5000;
      const auto it = nref.find({m, n});
      if (look) {
        ASSERT_EQ(HashNodeRetrieve(nt, m, n), it == nref.end() ? -1 : it->second);
      } else {
        // Nothing is erased from nref, so its size before the emplace is the next free index: the
        // third distinct pair gets 2.
        const int want = it == nref.end() ? int(nref.size()) : it->second;
        ASSERT_EQ(HashNodeInsert(nt, m, n), want);
        nref.emplace(std::pair{m, n}, want);
      }
    }
    // mid-node family: unordered end pair within a mesh
    {
      const int m = small(rng) % 3, a = small(rng), b = small(rng);
      // Sorting only the ends makes (7, 3) and (3, 7) in mesh 1 the same key {1, 3, 7}, while the
      // same ends in mesh 2 stay separate. The table itself is handed a and b as drawn.
      const std::array<int, 3> key{m, std::min(a, b), std::max(a, b)};
      const auto it = mref.find(key);
      if (look) {
        ASSERT_EQ(HashMidNodeRetrieve(mt, m, a, b), it == mref.end() ? -1 : it->second);
      } else {
        const int want = it == mref.end() ? i : it->second;
        ASSERT_EQ(HashMidNodeInsert(mt, m, a, b, i), want);
        mref.emplace(key, want);
      }
    }
    // edge-vertex family, looked up with the pair swapped half the time
    {
      const int a = small(rng), b = small(rng);
      const auto it = eref.find({std::min(a, b), std::max(a, b)});
      if (look) {
        ASSERT_EQ(HashEdgeVtsRetrieve(et, b, a), it == eref.end() ? nullptr : it->second);
      } else {
        char *want = it == eref.end() ? base + i : it->second;
        ASSERT_EQ(HashEdgeVtsInsert(et, a, b, base + i), want);
        eref.emplace(std::pair{std::min(a, b), std::max(a, b)}, want);
      }
    }
    // face-vertex family: 3 or 4 ids in any order; the caller's array comes back sorted
    {
      const int nvt = 3 + op(rng) % 2;
      std::vector<int> v;
      // Twelve possible ids make whole faces recur often, and also give faces with a repeated id
      // such as {4, 4, 9}.
      for (int k = 0; k < nvt; ++k)
        v.push_back(small(rng) % 12);
      std::vector<int> sorted = v;
      std::sort(sorted.begin(), sorted.end());
      // The drawn ids are 0 to 11, so -7 marks the fourth slot as unused; a call with three ids
      // that sorted or wrote four would disturb it.
      int arr[4] = {v[0], v[1], v[2], nvt == 4 ? v[3] : -7};
      const auto it = fref.find(sorted);
      if (look) {
        ASSERT_EQ(HashFaceVtsRetrieve(ft, nvt, arr), it == fref.end() ? nullptr : it->second);
      } else {
        char *want = it == fref.end() ? base + i : it->second;
        ASSERT_EQ(HashFaceVtsInsert(ft, nvt, arr, base + i), want);
        fref.emplace(sorted, want);
      }
      // Checked after both branches, because a look-up must sort the caller's array too, even when
      // it misses.
      ASSERT_TRUE(std::equal(sorted.begin(), sorted.end(), arr));
      if (nvt == 3) {
        ASSERT_EQ(arr[3], -7);
      }
    }
    // face-parent family
    {
      const int k = big(rng) % 3000;
      const auto it = fpref.find(k);
      if (look) {
        ASSERT_EQ(HashFaceParentRetrieve(fp, k), it == fpref.end() ? -1 : it->second);
      } else {
        const int want = it == fpref.end() ? i : it->second;
        ASSERT_EQ(HashFaceParentInsert(fp, k, i), want);
        fpref.emplace(k, want);
      }
    }
  }
  // Re-reads the surviving entries once the tables have stopped changing, which finds one lost in
  // a late growth or deletion that no random look-up happened to hit.
  for (const auto &[k, v] : pref)
    EXPECT_EQ(HashPtrRetrieve(pt, k), v.first);
  for (const auto &[k, v] : nref)
    EXPECT_EQ(HashNodeRetrieve(nt, k.first, k.second), v);
  // The reference key is (smaller, larger), so passing second before first asks for each edge in
  // descending order.
  for (const auto &[k, v] : eref)
    EXPECT_EQ(HashEdgeVtsRetrieve(et, k.second, k.first), v);

  HashPtrFree(pt);
  HashNodeFree(nt);
  HashMidNodeFree(mt);
  HashEdgeVtsFree(et);
  HashFaceVtsFree(ft);
  HashFaceParentFree(fp);
  EXPECT_EQ(get_alloc_cnt(), before);
}

// Uses fixed keys for cases that random draws reach rarely or never, with each expected index
// following from the calls before it.
TEST(GblFemHash, EdgeCasesOfTheKeyedFamilies)
{
  const unsigned before = get_alloc_cnt();
  char x = 0, y = 0;
  // A deleted pointer key may come back with the next insertion index; cur_num never drops.
  HashPtrTable pt = NewHashPtrTable();
  EXPECT_EQ(HashPtrInsert(pt, 5, &x), 0);
  EXPECT_EQ(HashPtrInsert(pt, 5, &y), -1);
  EXPECT_EQ(HashPtrRetrieve(pt, 5), &x);
  EXPECT_EQ(HashPtrDelete(pt, 5), 1);
  EXPECT_EQ(HashPtrDelete(pt, 5), 0);
  EXPECT_EQ(HashPtrRetrieve(pt, 5), nullptr);
  // The answer is 1 and not 2, since the refused duplicate insert above used up no index.
  EXPECT_EQ(HashPtrInsert(pt, 5, &y), 1);
  // A set of 3 ids never matches an entry of 4 with the same first three, and back.
  HashFaceVtsTable ft = NewHashFaceVtsTable();
  // Sorted, four becomes 2, 4, 7, 9, whose first three ids equal three. The trailing 0 in three
  // only fills the array and is not part of the key.
  int four[4] = {9, 2, 7, 4}, three[4] = {2, 4, 7, 0};
  EXPECT_EQ(HashFaceVtsInsert(ft, 4, four, &x), &x);
  // Has to run before the three ids are inserted; afterwards a hit would be correct and prove
  // nothing.
  EXPECT_EQ(HashFaceVtsRetrieve(ft, 3, three), nullptr);
  EXPECT_EQ(HashFaceVtsInsert(ft, 3, three, &y), &y);
  int perm[4] = {7, 9, 4, 2};
  EXPECT_EQ(HashFaceVtsRetrieve(ft, 4, perm), &x);
  EXPECT_EQ(perm[0], 2);
  EXPECT_EQ(perm[3], 9);
  // Large mesh numbers and indices stay within the table.
  HashNodeTable nt = NewHashNodeTable();
  // Each value fits an int, but their sum, 4000000000, is beyond 2147483647, so a bucket computed
  // by plain int addition would overflow.
  EXPECT_EQ(HashNodeInsert(nt, 2000000000, 2000000000), 0);
  EXPECT_EQ(HashNodeRetrieve(nt, 2000000000, 2000000000), 0);
  EXPECT_EQ(HashNodeRetrieve(nt, 1, 1), -1);
  // Empty tables miss; null tables are harmless.
  HashMidNodeTable mt = NewHashMidNodeTable();
  EXPECT_EQ(HashMidNodeRetrieve(mt, 0, 1, 2), -1);
  HashEdgeVtsTable et = NewHashEdgeVtsTable();
  EXPECT_EQ(HashEdgeVtsRetrieve(et, 1, 2), nullptr);
  HashFaceParentTable fp = NewHashFaceParentTable();
  EXPECT_EQ(HashFaceParentRetrieve(fp, 3), -1);
  HashPtrFree(pt);
  HashFaceVtsFree(ft);
  HashNodeFree(nt);
  HashMidNodeFree(mt);
  HashEdgeVtsFree(et);
  HashFaceParentFree(fp);
  HashPtrFree(nullptr);
  HashNodeFree(nullptr);
  HashMidNodeFree(nullptr);
  HashEdgeVtsFree(nullptr);
  HashFaceVtsFree(nullptr);
  HashFaceParentFree(nullptr);
  HashIDFree(nullptr);
  EXPECT_EQ(HashPtrRetrieve(nullptr, 1), nullptr);
  EXPECT_EQ(get_alloc_cnt(), before);
}

// The id set walked with first/next visits every id once, across growths.
TEST(GblFemHash, IdSetWalkVisitsEveryIdOnce)
{
  const unsigned before = get_alloc_cnt();
  HashIDTable t = NewHashIDTable();
  // The walk's position lives with the caller: e and b are filled by HashIDFirst and handed on to
  // each HashIDNext.
  HashIDEntry *e = nullptr;
  int b = -1;
  EXPECT_EQ(HashIDFirst(t, &e, &b), 0);
  EXPECT_EQ(HashIDFirst(nullptr, &e, &b), 0);
  std::mt19937 rng(3);
  std::set<int> ref;
  for (int i = 0; i < 5000; ++i) {
    // The remainder is taken while the number is still unsigned, so ids run from 0 to 2999. With
    // 5000 inserts some must repeat, and a repeated insert also answers with the id.
    const int id = int(rng() % 3000);
    EXPECT_EQ(HashIDInsert(t, id), id);
    ref.insert(id);
  }
  // A multiset keeps repeats: an id visited twice appears twice and breaks the comparison, where a
  // plain set would hide it.
  std::multiset<int> seen;
  // A zero answer ends the walk, so e is read only after a call that reported an entry.
  for (int ok = HashIDFirst(t, &e, &b); ok; ok = HashIDNext(t, &e, &b))
    seen.insert(e->id);
  EXPECT_EQ(seen, std::multiset<int>(ref.begin(), ref.end()));
  HashIDFree(t);
  EXPECT_EQ(get_alloc_cnt(), before);
}

} // namespace
