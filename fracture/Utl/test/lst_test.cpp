#include "Utl/lst.h"

#include "Utl/utl_mm.h"
#include "Utl/utl_mm_int.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

namespace {

lstPtr
as_data(int *v)
{
  return reinterpret_cast<lstPtr>(v);
}

// Value of the entry a position designates, or -1 at the end position.
int
at(lstHandle list, lstPos pos)
{
  lstPtr data;
  lstRETRIEVE(list, pos, &data);
  if (!data)
    return -1;
  int v;
  std::memcpy(&v, data, sizeof v);
  return v;
}

// Entries by the usual walk; also checks that the walk ends at lstEND after lstSIZE steps.
std::vector<int>
contents(lstHandle list)
{
  std::vector<int> out;
  lstPos p = lstFIRST(list);
  while (p != lstEND(list)) {
    out.push_back(at(list, p));
    p = lstNEXT(list, p);
    if (out.size() > static_cast<size_t>(lstSIZE(list)))
      break;
  }
  EXPECT_EQ(out.size(), static_cast<size_t>(lstSIZE(list)));
  EXPECT_EQ(lstNEXT(list, lstEND(list)), nullptr);
  return out;
}

lstHandle
make_list(std::vector<int> values, lstPool pool = nullptr)
{
  lstHandle list;
  if (pool)
    lstINIT_IN(&list, sizeof(int), pool);
  else
    lstINIT(&list, sizeof(int));
  for (int &v : values)
    lstINSERT(list, as_data(&v), lstEND(list));
  return list;
}

lstBoolean
same_int(lstPtr a, lstPtr b)
{
  return std::memcmp(a, b, sizeof(int)) == 0 ? lstTrue : lstFalse;
}

// The free memory of the allocator as a sorted set of blocks: after everything taken since is
// given back, immediate coalescing makes it the same set again.
std::vector<std::pair<const void *, unsigned>>
free_memory()
{
  std::vector<UtlMmFree> ring(static_cast<size_t>(utl_mm_ring_count()));
  utl_mm_ring_list(ring.data());
  std::vector<std::pair<const void *, unsigned>> out;
  for (const UtlMmFree &b : ring)
    out.emplace_back(b.address, b.size);
  std::sort(out.begin(), out.end());
  return out;
}

} // namespace

TEST(Lst, EmptyListHasOnlyTheFirstPosition)
{
  lstHandle list = make_list({});
  const lstPos first = lstFIRST(list);
  EXPECT_EQ(first, lstEND(list));
  EXPECT_EQ(at(list, first), -1);
  EXPECT_EQ(lstNUM(list, 1), lstEND(list));
  EXPECT_EQ(lstSLOT(list, first), 0);
  EXPECT_EQ(lstPREVIOUS(list, first), lstEND(list));
  EXPECT_EQ(lstCIRC_NEXT(list, first), first);
  lstDELETE(list, first);
  EXPECT_EQ(lstSIZE(list), 0);
  lstFREE(&list);
}

TEST(Lst, PositionsDesignateTheEntryAfterThem)
{
  lstHandle list = make_list({10, 20, 30});
  const lstPos first = lstFIRST(list);
  const lstPos end = lstEND(list);
  struct Case {
    const char *name;
    lstPos pos;
    int value; // designated entry, -1 for none
    int slot;
  } const cases[] = {
      {"first", first, 10, 1},
      {"NUM 1", lstNUM(list, 1), 10, 1},
      {"NUM 2", lstNUM(list, 2), 20, 2},
      {"NUM 3", lstNUM(list, 3), 30, 3},
      {"NUM 0", lstNUM(list, 0), -1, 0},
      {"NUM 4", lstNUM(list, 4), -1, 0},
      {"NUM -1", lstNUM(list, -1), -1, 0},
      {"end", end, -1, 0},
      {"NEXT of first", lstNEXT(list, first), 20, 2},
      {"CIRC_NEXT of NUM 2", lstCIRC_NEXT(list, lstNUM(list, 2)), 30, 3},
      {"CIRC_NEXT of NUM 3 wraps", lstCIRC_NEXT(list, lstNUM(list, 3)), 10, 1},
      {"PREVIOUS of NUM 3", lstPREVIOUS(list, lstNUM(list, 3)), 20, 2},
      {"PREVIOUS of end", lstPREVIOUS(list, end), 30, 3},
      {"PREVIOUS of first", lstPREVIOUS(list, first), -1, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(at(list, c.pos), c.value);
    EXPECT_EQ(lstSLOT(list, c.pos), c.slot);
  }
  EXPECT_EQ(lstCIRC_NEXT(list, lstNUM(list, 3)), first);
  EXPECT_EQ(lstNEXT(list, lstNUM(list, 3)), end);

  lstEntry stranger = {nullptr, nullptr};
  EXPECT_EQ(lstSLOT(list, &stranger), 0);
  lstFREE(&list);
}

TEST(Lst, EditsAtPositionsMatchAVectorModel)
{
  struct Op {
    char kind; // 'I' insert value at the position of slot, 'D' delete at it
    int slot;  // 0 means the end position
    int value;
  };
  struct Case {
    const char *name;
    std::vector<Op> ops;
    std::vector<int> expected;
  } const cases[] = {
      {"appending keeps order", {{'I', 0, 1}, {'I', 0, 2}, {'I', 0, 3}}, {1, 2, 3}},
      {"insert at first prepends", {{'I', 0, 1}, {'I', 1, 2}, {'I', 1, 3}}, {3, 2, 1}},
      {"insert in the middle", {{'I', 0, 1}, {'I', 0, 3}, {'I', 2, 2}}, {1, 2, 3}},
      {"delete last, append again", {{'I', 0, 1}, {'I', 0, 2}, {'D', 2, 0}, {'I', 0, 4}}, {1, 4}},
      {"delete first", {{'I', 0, 1}, {'I', 0, 2}, {'D', 1, 0}}, {2}},
      {"delete only entry, append again", {{'I', 0, 1}, {'D', 1, 0}, {'I', 0, 5}}, {5}},
      {"delete at end does nothing", {{'I', 0, 1}, {'D', 0, 0}}, {1}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    lstHandle list = make_list({});
    for (const Op &op : c.ops) {
      const lstPos pos = op.slot == 0 ? lstEND(list) : lstNUM(list, op.slot);
      if (op.kind == 'I') {
        int v = op.value;
        lstINSERT(list, as_data(&v), pos);
        EXPECT_EQ(at(list, pos), op.value); // the position now designates the new entry
      } else {
        const bool was_last = pos != lstEND(list) && lstNEXT(list, pos) == lstEND(list);
        lstDELETE(list, pos);
        if (was_last) {
          EXPECT_EQ(lstEND(list), pos);
        }
      }
    }
    EXPECT_EQ(contents(list), c.expected);
    lstFREE(&list);
  }

  // A long random run against std::vector, with a list of the allocator's and one of a pool.
  for (const bool pooled : {false, true}) {
    SCOPED_TRACE(pooled ? "pooled" : "allocator");
    lstPool pool = nullptr;
    if (pooled)
      lstPoolINIT(&pool);
    std::mt19937 rng(7);
    lstHandle list = make_list({}, pool);
    std::vector<int> model;
    for (int step = 0; step < 3000; ++step) {
      const int slot = static_cast<int>(rng() % (model.size() + 1)) + 1; // size + 1: the end
      const lstPos pos = lstNUM(list, slot);
      if (rng() % 3 != 0 || model.empty()) {
        int v = step;
        lstINSERT(list, as_data(&v), pos);
        model.insert(model.begin() + (slot - 1), v);
      } else {
        lstDELETE(list, pos);
        if (slot <= static_cast<int>(model.size()))
          model.erase(model.begin() + (slot - 1));
      }
      ASSERT_EQ(lstSIZE(list), static_cast<int>(model.size()));
    }
    EXPECT_EQ(contents(list), model);
    lstCLEAR(list);
    EXPECT_EQ(lstFIRST(list), lstEND(list));
    EXPECT_TRUE(contents(list).empty());
    lstFREE(&list);
    lstPoolFREE(&pool);
  }
}

TEST(Lst, SearchAndUniqueInsertion)
{
  lstHandle list = make_list({1, 2, 3, 2});
  int two = 2, nine = 9, four = 4;
  lstPos found = nullptr;
  EXPECT_EQ(lstINLIST(list, as_data(&two), same_int, &found), lstTrue);
  EXPECT_EQ(found, lstNUM(list, 2));

  lstPos untouched = lstFIRST(list);
  EXPECT_EQ(lstINLIST(list, as_data(&nine), same_int, &untouched), lstFalse);
  EXPECT_EQ(untouched, lstFIRST(list));

  lstINSERT_UNIQUE(list, as_data(&two), lstEND(list), same_int);
  EXPECT_EQ(lstSIZE(list), 4);
  lstINSERT_UNIQUE(list, as_data(&four), lstEND(list), same_int);
  EXPECT_EQ(contents(list), (std::vector<int>{1, 2, 3, 2, 4}));
  lstFREE(&list);
}

TEST(Lst, EntriesAreCopiesOwnedByTheList)
{
  struct Rec {
    double x;
    int id;
    char tag[3];
  };
  lstHandle list;
  lstINIT(&list, sizeof(Rec));
  Rec r = {1.5, 7, {'a', 'b', 'c'}};
  lstINSERT(list, reinterpret_cast<lstPtr>(&r), lstEND(list));
  r.id = 8;
  lstINSERT(list, reinterpret_cast<lstPtr>(&r), lstEND(list));
  r.id = 0;

  lstPtr data;
  lstRETRIEVE(list, lstFIRST(list), &data);
  Rec got;
  std::memcpy(&got, data, sizeof got);
  EXPECT_EQ(got.id, 7);
  EXPECT_EQ(got.x, 1.5);
  EXPECT_EQ(std::memcmp(got.tag, "abc", 3), 0);

  got.id = 70; // changed in place through the retrieved pointer
  std::memcpy(data, &got, sizeof got);
  lstRETRIEVE(list, lstFIRST(list), &data);
  std::memcpy(&got, data, sizeof got);
  EXPECT_EQ(got.id, 70);
  lstRETRIEVE(list, lstNUM(list, 2), &data);
  std::memcpy(&got, data, sizeof got);
  EXPECT_EQ(got.id, 8);
  lstFREE(&list);
}

TEST(Lst, FreeGivesEverythingBack)
{
  lstHandle none = nullptr;
  lstFREE(&none);
  lstFREE(nullptr);

  utl_free(utl_malloc(1)); // the first arena exists before the snapshot
  const auto before = free_memory();
  lstHandle list = make_list({1, 2, 3, 4, 5, 6, 7, 8});
  lstHandle other = make_list({9});
  lstDELETE(list, lstNUM(list, 4));
  lstCLEAR(other);
  lstFREE(&other);
  lstFREE(&list);
  EXPECT_EQ(free_memory(), before);
}

// Lists of a pool: what one frees serves the next ones without more room; freeing the pool
// gives everything back, lists not freed included; entries beyond what a pool holds come from
// the allocator and go back to it.
TEST(Lst, PoolServesItsListsAndGivesEverythingBack)
{
  lstPool none = nullptr;
  lstPoolFREE(&none);
  lstPoolFREE(nullptr);

  utl_free(utl_malloc(1));
  const auto before = free_memory();
  lstPool pool;
  lstPoolINIT(&pool);
  std::vector<int> values(500);
  for (size_t i = 0; i < values.size(); ++i)
    values[i] = static_cast<int>(i);
  lstHandle a = make_list(values, pool), b = make_list({1, 2, 3}, pool);
  lstDELETE(b, lstNUM(b, 2));
  EXPECT_EQ(contents(b), (std::vector<int>{1, 3}));
  lstFREE(&a);
  const auto with_room = free_memory();
  for (int round = 0; round < 3; ++round) {
    lstHandle c = make_list(values, pool);
    EXPECT_EQ(contents(c), values);
    lstFREE(&c);
  }
  EXPECT_EQ(free_memory(), with_room); // the freed entries served again, nothing more taken

  struct Big {
    char bytes[300];
  };
  lstHandle big;
  lstINIT_IN(&big, sizeof(Big), pool);
  Big x = {};
  x.bytes[299] = 'z';
  lstINSERT(big, reinterpret_cast<lstPtr>(&x), lstEND(big));
  lstPtr data;
  lstRETRIEVE(big, lstFIRST(big), &data);
  EXPECT_EQ(data[299], 'z');
  lstFREE(&big);
  EXPECT_EQ(free_memory(), with_room);

  lstPoolFREE(&pool); // b goes with it
  EXPECT_EQ(pool, nullptr);
  EXPECT_EQ(free_memory(), before);
}

// A pool keeps what it has not handed out, or has taken back, out of reach of the program as
// the allocator does: a read of a deleted entry or past the last one handed out is caught.
TEST(LstDeathTest, AddressSanitizerSeesPoolEntriesAfterRelease)
{
#if !defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "built without AddressSanitizer";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  lstPool pool;
  lstPoolINIT(&pool);
  lstHandle list = make_list({1, 2, 3}, pool);
  lstPtr data;
  lstRETRIEVE(list, lstNUM(list, 2), &data);
  volatile char *gone = data;
  lstRETRIEVE(list, lstNUM(list, 3), &data);
  volatile char *last = data;
  lstDELETE(list, lstNUM(list, 2));
  EXPECT_DEATH((void)gone[0], "AddressSanitizer");
  EXPECT_DEATH((void)last[64], "AddressSanitizer");
  EXPECT_EQ(contents(list), (std::vector<int>{1, 3}));
  lstPoolFREE(&pool);
}
