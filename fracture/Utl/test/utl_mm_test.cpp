/*
 * Tests the arena allocator from two sides. Tests that need an exact layout, a replaced system
 * allocator or a fatal error run in child processes, where a scenario function reports on standard
 * error and the parent compares that text and the exit status. The remaining tests share the
 * allocator of the test process, so they compare against values taken at their start and not
 * against absolute ones. Expected numbers follow from the block rules: a request grows by 16
 * bytes, is rounded up to a multiple of eight and is at least 32, an arena loses 16 bytes of its
 * own, and blocks are cut from the upper end of a free block.
 */
#include "Utl/utl_mm.h"

#include "Utl/utl_echo.h"
#include "Utl/utl_mm_int.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using testing::ExitedWithCode;
using testing::HasSubstr;

namespace {

using Byte = unsigned char;

// A snapshot of the free blocks in ring order. The count sizes the buffer that utl_mm_ring_list
// fills, so no allocator call may come between the two.
std::vector<UtlMmFree>
ring()
{
  std::vector<UtlMmFree> blocks(static_cast<size_t>(utl_mm_ring_count()));
  utl_mm_ring_list(blocks.data());
  return blocks;
}

// Size of the free block whose user address is given, or -1 when no such block is free.
long
free_size_at(const void *address)
{
  for (const UtlMmFree &b : ring())
    if (b.address == address)
      return b.size;
  return -1;
}

// Gives sizes only, since addresses change from run to run. An allocator without free blocks
// yields just "ring".
std::string
ring_text()
{
  std::string s = "ring";
  for (const UtlMmFree &b : ring()) {
    s += ' ';
    s += std::to_string(b.size);
  }
  return s + "\n";
}

std::string
read_all(FILE *f)
{
  std::string s;
  rewind(f);
  int c;
  while ((c = fgetc(f)) != EOF)
    s.push_back(static_cast<char>(c));
  return s;
}

// Child processes of these tests start from a fresh allocator: the threadsafe style runs the
// test again in a newly started program instead of forking the one that has allocated already.
// The child points the echo file at standard error so that the parent sees the messages.
class UtlMmDeathTest : public testing::Test {
protected:
  void SetUp() override
  {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
};

// Ends a scenario. A finding of utl_mm_check is appended to the report, so a damaged arena breaks
// the exact comparison in the parent even though the status is 0.
[[noreturn]] void
finish_child(const std::string &report)
{
  const char *bad = utl_mm_check();
  fprintf(stderr, "%s%s", report.c_str(), bad ? bad : "");
  fflush(stderr);
  std::exit(0);
}

constexpr const char *kFirstArenaLine = " Initializing first block in utl_mm, size =20 MB\n";
constexpr const char *kRefusedLines =
    "Cannot allocate more memory.\nQuit other processes and/or increase datasize limit.\n";

void
first_allocations()
{
  echo_file = stderr;
  struct {
    size_t request;
    unsigned block;
  } const cases[] = {{0, 32}, {1, 32}, {8, 32}, {16, 32}, {17, 40}, {100, 120}, {104, 120}};
  std::string report;
  Byte *above = nullptr;
  // Each block must lie directly below the one before, so its address is the previous one minus
  // its own size. Only deviations are reported. For 17 bytes the block is 17 + 16 = 33, rounded up
  // to 40; for 1 byte it is raised to 32.
  for (const auto &c : cases) {
    Byte *p = static_cast<Byte *>(utl_malloc(c.request));
    const unsigned size = utl_mm_block_size(p);
    if (size != c.block || (above && p != above - size) || reinterpret_cast<uintptr_t>(p) % 8 != 0)
      report += std::string("request ") + std::to_string(c.request) + ": block " +
                std::to_string(size) + "\n";
    above = p;
  }
  finish_child(report + ring_text());
}

void
large_request()
{
  echo_file = stderr;
  // The block takes 30000016 bytes, more than the first arena has, so an arena of 31000000 is
  // added. Less its own 16 bytes, that leaves 999968 free.
  void *big = utl_malloc(30000000);
  std::string report = ring_text();
  // The rest of the new arena, handed out whole: the arena's lowest block.
  void *low = utl_malloc(999968 - 16 - 40);
  report +=
      std::to_string(utl_mm_block_size(big)) + " " + std::to_string(utl_mm_block_size(low)) + "\n";
  // Both blocks of the second arena merge back into 30999984 bytes, while the first arena's
  // 19999984 stay separate.
  utl_free(big);
  utl_free(low);
  finish_child(report + ring_text());
}

} // namespace

TEST_F(UtlMmDeathTest, FirstAllocationsAreCarvedFromTheTopOfTheFirstArena)
{
  // EXPECT_EXIT matches what the child writes to standard error. The remainder is 20000000 - 16 -
  // 408 = 19999576.
  EXPECT_EXIT(first_allocations(), ExitedWithCode(0),
              testing::Eq(std::string(kFirstArenaLine) + "ring " +
                          std::to_string(20000000 - 16 - (4 * 32 + 40 + 2 * 120)) + "\n"));
}

TEST_F(UtlMmDeathTest, RequestBeyondEveryFreeBlockGetsFurtherArenaThatNeverMerges)
{
  EXPECT_EXIT(large_request(), ExitedWithCode(0),
              testing::Eq(std::string(kFirstArenaLine) +
                          " New block initialized, size =31 MB; Total memory =51 MB\n"
                          "ring 999968 19999984\n"
                          "30000016 999968\n"
                          "ring 30999984 19999984\n"));
}

namespace {

// Arenas handed out back to back, so that the end of one lies right below the next.
alignas(16) Byte g_bump_pool[53 * 1000000];
size_t g_bump_used = 0;

void *
bump_alloc(size_t size)
{
  // Running out is reported as null, as a system allocator would do.
  if (g_bump_used + size > sizeof g_bump_pool)
    return nullptr;
  void *p = g_bump_pool + g_bump_used;
  // Rounding up to 16 keeps the next arena aligned like the pool itself.
  g_bump_used += (size + 15) & ~size_t{15};
  return p;
}

void
adjacent_arenas()
{
  // Must come before the first allocation, so that the first arena already comes from the pool.
  utl_mm_set_system_alloc(bump_alloc);
  print_echo = 0;
  // First arena: its top block, then everything below it in use.
  Byte *top1 = static_cast<Byte *>(utl_malloc(1000));
  // The block needs 19998968 bytes, exactly what is left below top1, so the first arena has no
  // free block and the next request must open a second one.
  utl_malloc(20000000 - 16 - 1016 - 16);
  // Second arena, laid right above the first: its lowest block and the rest.
  Byte *rest2 = static_cast<Byte *>(utl_malloc(25000000));
  // Needs 999928 bytes of the 999968 left. The 40 spare bytes are too few to split off, so the
  // whole rest is handed out.
  Byte *low2 = static_cast<Byte *>(utl_malloc(999968 - 16 - 40));
  std::string report = ring_text();
  // top1 ends the first arena and low2 starts the second, so they are 1016 bytes plus the arena's
  // own few apart. Without this check the test could pass on arenas that never touched.
  report += (low2 > top1 && low2 - top1 < 1100) ? "adjacent\n" : "apart\n";
  utl_free(top1);
  utl_free(low2);
  report += std::to_string(free_size_at(top1)) + " " + std::to_string(free_size_at(low2)) + "\n";
  // rest2 does merge with low2, which is in the same arena, while the 1016 bytes of top1 remain a
  // block of their own.
  utl_free(rest2);
  finish_child(report + ring_text());
}

// A 200-byte hole at the search start, then a request.
void
request_from_hole(size_t request)
{
  print_echo = 0;
  Byte *hole = static_cast<Byte *>(utl_malloc(184));
  // A block in use below the hole keeps it from merging with the large free rest of the arena.
  utl_malloc(8);
  utl_free(hole);
  Byte *p = static_cast<Byte *>(utl_malloc(request));
  // The request was served from elsewhere. finish_child does not return, so the report below is
  // reached only for an address in the hole.
  if (p < hole || p >= hole + 200)
    finish_child("none\n");
  finish_child(std::to_string(p - hole) + " " + std::to_string(utl_mm_block_size(p)) + " " +
               std::to_string(free_size_at(hole)) + "\n");
}

// Three neighbours between blocks in use, released in the given order.
void
free_three(const int *order)
{
  print_echo = 0;
  // This block and the one after the three fence them in. Without the lower one the freed blocks
  // would join the free rest of the arena and their count and size could not be told apart.
  utl_malloc(8);
  Byte *blocks[3];
  // Allocation runs downwards, so filling the array from the back makes blocks[0] the lowest
  // address, where the merged block must start.
  blocks[2] = static_cast<Byte *>(utl_malloc(100));
  blocks[1] = static_cast<Byte *>(utl_malloc(100));
  blocks[0] = static_cast<Byte *>(utl_malloc(100));
  utl_malloc(8);
  const int before = utl_mm_ring_count();
  for (int i = 0; i < 3; ++i)
    utl_free(blocks[order[i]]);
  finish_child(std::to_string(utl_mm_ring_count() - before) + " " +
               std::to_string(free_size_at(blocks[0])) + "\n");
}

} // namespace

TEST_F(UtlMmDeathTest, AdjacentArenasAreNeverMerged)
{
  // The first line is an empty ring: both arenas are fully in use before anything is freed.
  EXPECT_EXIT(adjacent_arenas(), ExitedWithCode(0),
              testing::Eq(std::string("ring\nadjacent\n1016 999968\nring 25999984 1016\n")));
}

TEST_F(UtlMmDeathTest, HoleIsSplitFromTotalPlus48AndHandedOutWholeBelow)
{
  // A 200-byte hole: requests whose block needs total bytes.
  struct Case {
    size_t request;
    unsigned total;
    const char *expected; // offset of the address in the hole, block size, hole still free
  } const cases[] = {
      {136, 152, "48 152 48\n"}, // hole = total + 48: split, upper end handed out
      {144, 160, "0 200 -1\n"},  // hole = total + 40: whole
      {184, 200, "0 200 -1\n"},  // exact fit
      {0, 32, "168 32 168\n"},   // zero bytes: a 32-byte block
      {185, 208, "none\n"},      // too large for the hole
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.request);
    EXPECT_EXIT(request_from_hole(c.request), ExitedWithCode(0),
                testing::Eq(std::string(c.expected)));
  }
}

TEST_F(UtlMmDeathTest, FreeingThreeNeighboursInAnyOrderLeavesOneBlock)
{
  // All six orders, so that each block is at some point freed with no, one or two free neighbours.
  // The result is one more free block of 3 * 120 = 360 bytes.
  const int orders[][3] = {{1, 0, 2}, {0, 1, 2}, {0, 2, 1}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  for (const auto &order : orders) {
    SCOPED_TRACE(testing::Message() << order[0] << order[1] << order[2]);
    EXPECT_EXIT(free_three(order), ExitedWithCode(0), testing::Eq(std::string("1 360\n")));
  }
}

namespace {

void
run_with_echo_on_stderr(void (*run)())
{
  echo_file = stderr;
  run();
  // Reached only if run returns. The status 0 then fails the parent's check, because a process
  // that should have ended with an error did not.
  std::exit(0);
}

void *
refuse_all(size_t)
{
  return nullptr;
}

void *
refuse_after_first(size_t size)
{
  // The count lasts for the life of the process, so this relies on each case running in a child of
  // its own.
  static int calls = 0;
  return calls++ == 0 ? std::aligned_alloc(16, size) : nullptr;
}

} // namespace

TEST_F(UtlMmDeathTest, RefusedMemoryEndsTheProcessWithFailureStatus)
{
  struct Case {
    const char *name;
    void (*run)();
    std::string expected;
  } const cases[] = {
      {"first arena refused",
       [] {
         utl_mm_set_system_alloc(refuse_all);
         utl_malloc(1);
       },
       "Cannot allocate initial default memory.\n"},
      {"further arena refused",
       [] {
         utl_mm_set_system_alloc(refuse_after_first);
         utl_malloc(1);
         utl_malloc(30000000);
       },
       std::string(kFirstArenaLine) + kRefusedLines},
      {"block beyond the size field", [] { utl_malloc(size_t{5000000000}); }, kRefusedLines},
      {"calloc product overflows", [] { utl_calloc(SIZE_MAX / 2 + 1, 2); }, kRefusedLines},
      {"calloc product too large", [] { utl_calloc(3, 2000000000); }, kRefusedLines},
      {"realloc beyond the size field", [] { utl_realloc(utl_malloc(8), size_t{1} << 32); },
       std::string(kFirstArenaLine) + kRefusedLines},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(run_with_echo_on_stderr(c.run), ExitedWithCode(1), testing::Eq(c.expected));
  }
}

TEST_F(UtlMmDeathTest, IllegalOrSecondReleaseEndsTheProcess)
{
  struct Case {
    const char *name;
    void (*run)();
  } const cases[] = {
      {"second release, lower neighbour in use",
       [] {
         utl_malloc(8);
         void *p = utl_malloc(40);
         utl_malloc(8);
         utl_free(p);
         utl_free(p);
       }},
      {"second release after merging into the block below",
       [] {
         utl_malloc(8);
         void *p = utl_malloc(40);
         void *below = utl_malloc(40);
         utl_malloc(8);
         utl_free(below);
         utl_free(p);
         utl_free(p);
       }},
      {"address inside a block", [] { utl_free(static_cast<Byte *>(utl_malloc(64)) + 16); }},
      {"misaligned address", [] { utl_free(static_cast<Byte *>(utl_malloc(64)) + 1); }},
      {"realloc of a released block",
       [] {
         void *p = utl_malloc(40);
         utl_malloc(8);
         utl_free(p);
         utl_realloc(p, 400);
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Only a part is matched, because the line about the first arena comes before it.
    EXPECT_DEATH(run_with_echo_on_stderr(c.run), HasSubstr("attempt to free an illegal block \n"));
  }
}

TEST_F(UtlMmDeathTest, AddressSanitizerSeesOverrunsAndUseAfterRelease)
{
#if !defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "built without AddressSanitizer";
#endif
  // Sizes ending inside an 8-byte granule and on its edge; the byte below the room is a head.
  for (size_t size : {size_t{0}, size_t{7}, size_t{8}, size_t{100}}) {
    SCOPED_TRACE(size);
    // volatile keeps the compiler from dropping accesses whose results are not used.
    volatile Byte *p = static_cast<Byte *>(utl_malloc(size));
    // The last requested byte must stay writable, so the limit is exact and not merely somewhere
    // near the end.
    if (size > 0)
      p[size - 1] = 1;
    EXPECT_DEATH(p[size] = 1, "AddressSanitizer");
    if (size == 100) {
      EXPECT_DEATH((void)p[-1], "AddressSanitizer");
    }
  }
  volatile Byte *kept = static_cast<Byte *>(utl_malloc(100));
  // Shrinking keeps the block in place, yet the bytes past the new size must become off limits.
  kept = static_cast<Byte *>(utl_realloc(const_cast<Byte *>(kept), 50));
  EXPECT_DEATH(kept[50] = 1, "AddressSanitizer");
  volatile Byte *gone = static_cast<Byte *>(utl_malloc(100));
  utl_malloc(8);
  utl_free(const_cast<Byte *>(gone));
  EXPECT_DEATH((void)gone[40], "AddressSanitizer");
}

TEST(UtlMm, NullReleaseIsReportedAndChangesNothing)
{
  // Allocating before echo_file is redirected keeps the message about the first arena out of the
  // file, should this be the first test to allocate.
  void *p = utl_calloc(2, 10);
  FILE *f = tmpfile();
  ASSERT_NE(f, nullptr);
  echo_file = f;
  const unsigned count = get_alloc_cnt();
  const std::string before = ring_text();
  utl_free(nullptr);
  echo_file = nullptr;
  EXPECT_EQ(read_all(f), "Attempted to free null address, no freeing done.\n");
  fclose(f);
  EXPECT_EQ(get_alloc_cnt(), count);
  EXPECT_EQ(ring_text(), before);
  utl_free(p);
}

// utl_calloc adds one and utl_free subtracts one, but utl_malloc adds nothing, so the count is not
// the number of live blocks: freeing c, which came from utl_malloc, leaves it one below the start.
TEST(UtlMm, AllocationCountFollowsCallocAndFree)
{
  const unsigned start = get_alloc_cnt();
  void *a = utl_calloc(4, 8);
  void *b = utl_calloc(0, 8);
  void *c = utl_malloc(16);
  EXPECT_EQ(get_alloc_cnt(), start + 2);
  utl_free(a);
  utl_free(b);
  EXPECT_EQ(get_alloc_cnt(), start);
  utl_free(c);
  EXPECT_EQ(get_alloc_cnt(), start - 1);
}

TEST(UtlMm, ReallocKeepsTheAddressWhileTheBlockHasRoom)
{
  Byte *p = static_cast<Byte *>(utl_malloc(104));
  for (int i = 0; i < 104; ++i)
    p[i] = static_cast<Byte>(i + 1);
  // Shrinking and growing back within the 104 bytes of room must neither move the block nor touch
  // the bytes past 50.
  EXPECT_EQ(utl_realloc(p, 50), p);
  EXPECT_EQ(utl_realloc(p, 104), p);
  for (int i = 0; i < 104; ++i)
    ASSERT_EQ(p[i], i + 1) << i;

  // The whole old room moves; beyond it the new block reads zero.
  const int room = static_cast<int>(utl_mm_block_size(p)) - 16;
  Byte *q = static_cast<Byte *>(utl_realloc(p, 200));
  ASSERT_NE(q, p);
  for (int i = 0; i < 104; ++i)
    ASSERT_EQ(q[i], i + 1) << i;
  // Bytes between 104 and room are left unchecked, since they come from the old block and were
  // never written here.
  for (int i = room; i < 200; ++i)
    ASSERT_EQ(q[i], 0) << i;
  EXPECT_EQ(utl_mm_check(), nullptr);
  utl_free(q);

  Byte *fresh = static_cast<Byte *>(utl_realloc(nullptr, 24));
  for (int i = 0; i < 24; ++i)
    ASSERT_EQ(fresh[i], 0);
  utl_free(fresh);
}

TEST(UtlMm, MoveCopiesWholeWords)
{
  // Sizes are in bytes and only whole words move: 11 bytes give 2 words, 3 bytes give none, and a
  // negative size counts as zero.
  for (int size : {-8, 0, 3, 4, 11, 16}) {
    SCOPED_TRACE(size);
    const uint32_t from[4] = {1, 2, 3, 4};
    uint32_t to[4] = {0, 0, 0, 0};
    const int words = size > 0 ? size / 4 : 0;
    EXPECT_EQ(utl_move(from, to, size), words);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(to[i], i < words ? from[i] : 0u);
  }
}

namespace {

// Depends on both block and position, so bytes from another block or a shifted copy are noticed.
// The i >> 8 term breaks the repeat that i * 7 alone would have every 256 bytes.
Byte
pattern(uint32_t id, size_t i)
{
  return static_cast<Byte>(id * 131u + i * 7u + (i >> 8));
}

struct Live {
  Byte *p;
  size_t size;
  uint32_t id;
};

} // namespace

// Random allocations, releases and reallocations: every fresh block reads zero, every live
// block keeps its pattern, and the frames of every arena stay consistent.
TEST(UtlMm, RandomRunKeepsEveryLiveBlockIntact)
{
  std::mt19937 rng(20240611);
  std::vector<Live> live;
  uint32_t next_id = 1;
  // Mostly small sizes below 260, some below 3000, and 5 in 1000 between 4096 and 204095. Size 0
  // can occur too.
  auto draw_size = [&rng]() -> size_t {
    const uint32_t r = rng() % 1000;
    if (r < 5)
      return 4096 + rng() % 200000;
    if (r < 50)
      return rng() % 3000;
    return rng() % 260;
  };
  auto fill = [](const Live &b, size_t from) {
    for (size_t i = from; i < b.size; ++i)
      b.p[i] = pattern(b.id, i);
  };
  auto intact = [](const Live &b, size_t upto) {
    for (size_t i = 0; i < upto; ++i)
      if (b.p[i] != pattern(b.id, i))
        return false;
    return true;
  };

  for (int step = 0; step < 30000; ++step) {
    const uint32_t op = rng() % 10;
    // Operations 0 to 4 allocate, 5 to 7 release, 8 and 9 reallocate. With 2000 live blocks an
    // allocation turns into a release, which bounds memory use, and with none the step always
    // allocates.
    if (live.empty() || (op < 5 && live.size() < 2000)) {
      const size_t size = draw_size();
      void *p = op == 0   ? utl_realloc(nullptr, size)
                : op == 1 ? utl_calloc(1, size)
                          : utl_malloc(size);
      const Live b{static_cast<Byte *>(p), size, next_id++};
      for (size_t i = 0; i < size; ++i)
        ASSERT_EQ(b.p[i], 0) << "fresh block not cleared at " << i;
      live.push_back(b);
      fill(live.back(), 0);
    } else if (op < 8) {
      const size_t k = rng() % live.size();
      ASSERT_TRUE(intact(live[k], live[k].size)) << "block " << live[k].id;
      utl_free(live[k].p);
      // The last block fills the gap, so removal is cheap; the order of live has no meaning.
      live[k] = live.back();
      live.pop_back();
    } else {
      Live &b = live[rng() % live.size()];
      const size_t size = draw_size();
      b.p = static_cast<Byte *>(utl_realloc(b.p, size));
      // Only the shorter of the old and new sizes must have survived. b.size is updated after that
      // check, and fill then writes the pattern into the part that was added.
      const size_t kept = std::min(size, b.size);
      ASSERT_TRUE(intact(b, kept)) << "block " << b.id << " after realloc";
      b.size = size;
      fill(b, kept);
    }
    // Walking every arena and block is costly, so it is done only now and then. It also catches
    // damage to blocks that no operation has touched since.
    if (step % 2000 == 0) {
      ASSERT_EQ(utl_mm_check(), nullptr) << "step " << step;
      for (const Live &b : live)
        ASSERT_TRUE(intact(b, b.size)) << "block " << b.id << " at step " << step;
    }
  }
  for (const Live &b : live) {
    ASSERT_TRUE(intact(b, b.size)) << "block " << b.id;
    utl_free(b.p);
  }
  EXPECT_EQ(utl_mm_check(), nullptr);
}
