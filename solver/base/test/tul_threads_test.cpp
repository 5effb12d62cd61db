#include "base/tul_threads.h"

#include "base/tul_error.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Scratch {
  int value;
  double table[4];
};

constinit thread_local Scratch g_scratch = {};
TUL_THREAD_STATE(g_scratch);

// Each worker starts from the starting thread's state, changes only its own copy, and keeps
// what it prints and counts for the starting thread.
TEST(TulThreads, WorkersStartFromTheCallersStateAndHoldTheirMessagesBack)
{
  g_scratch = {7, {1.0, 2.0, 3.0, 4.0}};
  int errors_before = 0;
  get_error_count(&errors_before);
  constexpr int workers = 3;
  std::vector<int> seen(workers, -1);
  std::vector<double> last(workers, 0.0);
  std::vector<std::string> text(workers);
  std::vector<int> errors(workers, -1);
  std::vector<int> inside(workers, 0);
  bool meanwhile_ran = false;
  tul_run_workers(
      workers,
      [&](int w) {
        seen[size_t(w)] = g_scratch.value;
        last[size_t(w)] = g_scratch.table[3];
        g_scratch.value = 100 + w;
        inside[size_t(w)] = tul_in_worker();
        fprintf(tul_output(), " worker %d\n", w);
        mark_error_i("worker", w);
        mark_error();
        tul_take_worker_output(&text[size_t(w)], &errors[size_t(w)]);
      },
      [&] { meanwhile_ran = true; });
  EXPECT_TRUE(meanwhile_ran);
  for (int w = 0; w < workers; w++) {
    EXPECT_EQ(seen[size_t(w)], 7);
    EXPECT_EQ(last[size_t(w)], 4.0);
    EXPECT_EQ(inside[size_t(w)], 1);
    EXPECT_EQ(text[size_t(w)],
              " worker " + std::to_string(w) + "\n ERROR: worker " + std::to_string(w) + "\n");
    EXPECT_EQ(errors[size_t(w)], 2);
  }
  EXPECT_EQ(g_scratch.value, 7);
  int errors_after = 0;
  get_error_count(&errors_after);
  EXPECT_EQ(errors_after, errors_before);
  EXPECT_EQ(tul_in_worker(), 0);
  std::string none = "x";
  int count = -1;
  tul_take_worker_output(&none, &count);
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(count, 0);
}

// What a worker keeps outside its registered state, and the count of run ends it reports.
thread_local int t_runs = 0;
std::atomic<int> g_ends{0};
[[maybe_unused]] const bool g_end_hook = (tul_register_worker_end([] { g_ends++; }), true);

// Kept workers start every run from the caller's state again (unless the run takes none),
// report the end of each run, and keep their other thread storage until they are stopped; a run
// started from a worker runs too.
TEST(TulThreads, KeptWorkersStartEachRunAfreshAndReportItsEnd)
{
  tul_stop_workers();
  g_scratch = {7, {}};
  std::vector<int> seen(5, -1), runs(5, -1), nested(5, 0);
  auto body = [&](int w) {
    seen[size_t(w)] = g_scratch.value;
    g_scratch.value = 50 + w;
    runs[size_t(w)] = ++t_runs;
  };
  const int ends = g_ends;
  tul_run_workers(3, body, [] {});
  tul_run_workers(5, body, [] {});
  EXPECT_EQ(g_ends - ends, 8);
  EXPECT_EQ(seen, std::vector<int>(5, 7));
  EXPECT_EQ(runs, (std::vector<int>{2, 2, 2, 1, 1}));
  // Without the copy a kept worker goes on from its own state.
  int own = -1;
  tul_run_threads(
      1, [&](int) { own = g_scratch.value; }, [] {});
  EXPECT_EQ(own, 50);
  tul_stop_workers();
  tul_run_workers(
      2,
      [&](int w) {
        runs[size_t(w)] = ++t_runs;
        tul_run_workers(
            3, [&nested, w](int v) { nested[size_t(v)] += w + 1; }, [] {});
      },
      [] {});
  EXPECT_EQ(runs[0], 1);
  EXPECT_EQ(runs[1], 1);
  EXPECT_EQ(nested, (std::vector<int>{3, 3, 3, 0, 0}));
  EXPECT_EQ(g_scratch.value, 7);
}

} // namespace
