// Replays one deterministic sequence of allocations and releases through utl_malloc/utl_free,
// malloc/free and calloc/free, and prints the rates and their ratios.
//
// Workload: a working set of about 4000 blocks, mostly 8..256 bytes with one block in 200 of
// 4 KB..1 MB (log-uniform), released in random order. Each block is touched at both ends.
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

struct Event {
  int slot;    // index into the table of live blocks
  size_t size; // 0: release the block in slot
};

// The events are prepared ahead so that random draws and slot bookkeeping stay out of the timing
// and all allocators replay the same sequence. The fixed seed repeats it from run to run. The
// result may be longer than count, as the blocks still live are released at the end.
std::vector<Event>
make_events(int count, int working_set)
{
  std::mt19937_64 rng(1234567);
  std::vector<Event> events;
  std::vector<int> live;
  std::vector<int> free_slots;
  int slots = 0;
  events.reserve(static_cast<size_t>(count));
  while (static_cast<int>(events.size()) < count) {
    // For a working set of 4000: below 2000 live blocks it allocates, from 2000 to 3999 it tosses
    // a coin, and at 4000 it releases. With a set of at least 2, the release branch finds a live
    // block.
    const bool grow = static_cast<int>(live.size()) < working_set / 2 ||
                      (static_cast<int>(live.size()) < working_set && rng() % 2 == 0);
    if (grow) {
      size_t size;
      // The exponent runs from 0 to 0.9999: 0 gives 4096 bytes, 0.5 gives 65536, and the top stays
      // just under 1 MB.
      if (rng() % 200 == 0)
        size = static_cast<size_t>(4096.0 * std::pow(256.0, (rng() % 10000) / 10000.0));
      else
        size = 8 + rng() % 249;
      int slot;
      // Reusing released slots keeps the table no longer than the largest number of blocks live at
      // once.
      if (free_slots.empty()) {
        slot = slots++;
      } else {
        slot = free_slots.back();
        free_slots.pop_back();
      }
      live.push_back(slot);
      events.push_back({slot, size});
    } else {
      const size_t k = rng() % live.size();
      const int slot = live[k];
      // The last entry fills the gap, which removes in constant time; the order of live does not
      // matter.
      live[k] = live.back();
      live.pop_back();
      free_slots.push_back(slot);
      events.push_back({slot, 0});
    }
  }
  for (int slot : live)
    events.push_back({slot, 0});
  return events;
}

struct Allocator {
  const char *name;
  void *(*alloc)(size_t);
  void (*release)(void *);
};

// Gives calloc the one-argument form that Allocator::alloc requires.
void *
calloc_one(size_t size)
{
  return std::calloc(1, size);
}

// Seconds for one replay of the events.
double
replay(const Allocator &a, const std::vector<Event> &events, std::vector<unsigned char *> &table)
{
  // Each release adds the 1 stored in the block's first byte. Testing the sum after the clock has
  // stopped gives the reads a use, so they cannot be optimized away.
  unsigned sum = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (const Event &e : events) {
    if (e.size) {
      unsigned char *p = static_cast<unsigned char *>(a.alloc(e.size));
      p[0] = 1;
      p[e.size - 1] = 2;
      table[static_cast<size_t>(e.slot)] = p;
    } else {
      unsigned char *p = table[static_cast<size_t>(e.slot)];
      sum += p[0];
      a.release(p);
    }
  }
  const auto t1 = std::chrono::steady_clock::now();
  if (sum == 0)
    std::printf("(no blocks)\n");
  return std::chrono::duration<double>(t1 - t0).count();
}

} // namespace

int
main(int argc, char **argv)
{
  const int count = argc > 1 ? std::atoi(argv[1]) : 4000000;
  const int rounds = 5;
  const std::vector<Event> events = make_events(count, 4000);
  size_t slots = 0, large = 0;
  for (const Event &e : events) {
    // Slots count from 0, so the table needs the highest one plus 1.
    slots = std::max(slots, static_cast<size_t>(e.slot) + 1);
    large += e.size >= 4096;
  }
  std::vector<unsigned char *> table(slots);
  std::printf("%zu events (%zu large blocks), working set about 4000 blocks, best of %d\n",
              events.size(), large, rounds);

  const Allocator allocators[] = {
      {"utl_malloc/utl_free", utl_malloc, utl_free},
      {"malloc/free", std::malloc, std::free},
      {"calloc/free", calloc_one, std::free},
  };
  double best[3];
  for (int i = 0; i < 3; ++i) {
    // Starts above any real time so that the first round replaces it; the minimum is the round
    // least disturbed by other load.
    best[i] = 1e30;
    for (int r = 0; r < rounds; ++r)
      best[i] = std::min(best[i], replay(allocators[i], events, table));
  }
  for (int i = 0; i < 3; ++i)
    std::printf("%-22s %8.2f M events/s  (%.3f s)\n", allocators[i].name,
                events.size() / best[i] / 1e6, best[i]);
  std::printf("utl time / malloc time: %.2f\n", best[0] / best[1]);
  std::printf("utl time / calloc time: %.2f\n", best[0] / best[2]);
  return 0;
}
