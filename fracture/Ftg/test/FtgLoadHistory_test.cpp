/*
 * Drives the load spectrum code through its text form, its cycle counts and expansions, its
 * endless iterator and its save to disk. Spectra are built in memory by make, turned into text by
 * written and read back by read_text, so many checks compare one form with another. Ids in the
 * schedules start at 1 while the lists are indexed from 0, so id 1 is element 0. Whoever holds a
 * spectrum must release it with FtgFreeSpectrum, and several tests compare get_alloc_cnt before
 * and after to show that nothing is left over.
 */
#include "Ftg/FtgLoadHistory.h"

#include "Ftg/ftg_int.h"
#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// One event to build: mins and maxs run in parallel, one pair per cycle. The cycle count is taken
// from mins alone, so maxs must be at least as long.
struct Ev {
  std::vector<float> mins, maxs;
  std::string name;
};
// One block to build: sched holds pairs of event id and repeat count. The block's place in the
// vector fixes its id, element 0 being block 1.
struct Blk {
  std::vector<FtgEventSchedule> sched;
  std::string name;
};

// A spectrum made through the program allocator, as the reader makes them.
FtgSpectrum
make(const std::vector<FtgBlockSchedule> &sched,
     const std::vector<Blk> &blocks,
     const std::vector<Ev> &events)
{
  auto *s = static_cast<FtgSpectrum>(utl_calloc(1, sizeof(FtgSpectrumRec)));
  s->schedule_size = int(sched.size());
  // The spare zeroed entry puts an id of 0 behind the last one, the value that ends a schedule,
  // and keeps the request above zero bytes for an empty schedule.
  s->block_schedule =
      static_cast<FtgBlockSchedule *>(utl_calloc(sched.size() + 1, sizeof(FtgBlockSchedule)));
  for (size_t i = 0; i < sched.size(); i++)
    s->block_schedule[i] = sched[i];
  s->num_blocks = int(blocks.size());
  s->block_list = static_cast<FtgBlockList *>(utl_calloc(blocks.size(), sizeof(FtgBlockList)));
  for (size_t i = 0; i < blocks.size(); i++) {
    FtgBlock &b = s->block_list[i];
    b.schedule_size = int(blocks[i].sched.size());
    b.event_schedule = static_cast<FtgEventSchedule *>(
        utl_calloc(blocks[i].sched.size() + 1, sizeof(FtgEventSchedule)));
    for (size_t j = 0; j < blocks[i].sched.size(); j++)
      b.event_schedule[j] = blocks[i].sched[j];
    // snprintf cuts an overlong name to the field and still terminates it.
    std::snprintf(b.name, sizeof b.name, "%s", blocks[i].name.c_str());
  }
  s->num_events = int(events.size());
  s->event_list = static_cast<FtgEvent *>(utl_calloc(events.size(), sizeof(FtgEvent)));
  for (size_t i = 0; i < events.size(); i++) {
    FtgEvent &e = s->event_list[i];
    e.num_cycles = int(events[i].mins.size());
    // The spare element keeps the request above zero bytes for an event without cycles.
    e.min_values = static_cast<float *>(utl_calloc(events[i].mins.size() + 1, sizeof(float)));
    e.max_values = static_cast<float *>(utl_calloc(events[i].mins.size() + 1, sizeof(float)));
    for (size_t c = 0; c < events[i].mins.size(); c++) {
      e.min_values[c] = events[i].mins[c];
      e.max_values[c] = events[i].maxs[c];
    }
    std::snprintf(e.name, sizeof e.name, "%s", events[i].name.c_str());
  }
  return s;
}

// Block 1 (event 1 three times, 2 cycles) twice, then block 2 (event 2 once, 5 cycles).
FtgSpectrum
seventeen()
{
  // The count is 2 * 3 * 2 + 5 = 17 cycles. No two cycles of the events share a minimum or a
  // maximum, so one played out of order shows in the comparisons.
  return make({{1, 2}, {2, 1}}, {{{{1, 3}}, "climb"}, {{{2, 1}}, "cruise"}},
              {{{0.0f, 0.1f}, {1.0f, 1.1f}, "gust"},
               {{0.2f, 0.3f, 0.4f, 0.5f, 0.6f}, {2.0f, 2.1f, 2.2f, 2.3f, 2.4f}, "manoeuvre"}});
}

// Gives the text of a spectrum by writing it to a temporary file and reading that back; the
// spectrum stays the caller's.
std::string
written(FtgSpectrum s)
{
  FILE *fp = std::tmpfile();
  EXPECT_EQ(FtgWriteSpectrum(fp, s), 1);
  // A stream open for both needs repositioning between writing and reading, and the text starts at
  // the front.
  std::rewind(fp);
  std::string text;
  // Kept as an int so that EOF stays distinct from every byte value.
  int ch;
  while ((ch = std::getc(fp)) != EOF)
    text.push_back(char(ch));
  std::fclose(fp);
  return text;
}

// Outcome of one read: the return value, the pointer as the reader left it, and what it printed.
// The caller owns spect, which after a refused read is still the old spectrum.
struct ReadResult {
  int ok;
  FtgSpectrum spect;
  std::string out;
};

// Reads a spectrum from text, handing the reader old as the one to replace. After a successful
// read old has been freed and only the result's spect may be used; after a failed one both are the
// same pointer.
ReadResult
read_text(const std::string &text, FtgSpectrum old = nullptr)
{
  FILE *fp = std::tmpfile();
  std::fputs(text.c_str(), fp);
  std::rewind(fp);
  ReadResult r{0, old, ""};
  // Only the read itself is captured, because the reader reports its errors on standard output.
  testing::internal::CaptureStdout();
  r.ok = FtgReadSpectrum(fp, &r.spect);
  r.out = testing::internal::GetCapturedStdout();
  std::fclose(fp);
  return r;
}

class FtgSpectrumTest : public testing::Test {
protected:
  // The allocator announces its first arena on standard output: wake it before any capture.
  void SetUp() override
  {
    utl_free(utl_malloc(8));
  }
};

// The exact text expected of the writer, with cycle values at six decimals. It also serves as
// input to the reader.
const char *const kSmallFile = "# (#_blocks, #_events, schedule_size)\n"
                               "1 1 1\n"
                               "\n"
                               "# block schedule: (block_id, repeat_count)\n"
                               "1 4\n"
                               "\n"
                               "# block descriptions: (event_schedule_size, block name)\n"
                               "1 taxi\n"
                               "\n"
                               "# event schedules: (event_id, repeat_count)\n"
                               "# event schedule for block [1]\n"
                               "1 2\n"
                               "\n"
                               "# deterministic event descriptions: (num_cycles, name)\n"
                               "2 bump\n"
                               "\n"
                               "# cycle values for det event [1] (min, max)\n"
                               "-0.250000 1.000000\n"
                               "0.000000 0.500000\n";

TEST_F(FtgSpectrumTest, WriterFormatAndRoundTrip)
{
  // Memory holds minima and maxima in separate arrays, the file holds pairs: {-0.25, 0} and {1,
  // 0.5} become the lines -0.25 1 and 0 0.5.
  FtgSpectrum small = make({{1, 4}}, {{{{1, 2}}, "taxi"}}, {{{-0.25f, 0}, {1, 0.5f}, "bump"}});
  EXPECT_EQ(written(small), kSmallFile);
  FtgFreeSpectrum(small);

  // Two blocks, their schedules and three events, one of them unscheduled.
  FtgSpectrum s =
      make({{2, 3}, {1, 1}, {2, 2}}, {{{{1, 2}, {3, 1}}, "ground_air"}, {{{2, 5}}, "flight"}},
           {{{0.125f}, {1.5f}, "landing"},
            {{0.1f, 0.2f}, {0.9f, 0.95f}, "gusts"},
            {{-1.0f, 0.0f, 0.25f}, {0.5f, 2.0f, 3.75f}, ""}});
  // Taken while s is alive, so the later match shows that both spectra read from text were
  // released and s was not.
  const unsigned base = get_alloc_cnt();
  const std::string first = written(s);
  ReadResult r = read_text(first);
  ASSERT_EQ(r.ok, 1) << r.out;
  EXPECT_EQ(r.out, "");
  // Comparing texts covers every written field at once: values printed at six decimals must print
  // the same after being read.
  EXPECT_EQ(written(r.spect), first);
  EXPECT_EQ(r.spect->total_blocks, 0);
  EXPECT_STREQ(r.spect->block_list[1].name, "flight");
  EXPECT_STREQ(r.spect->event_list[2].name, "");
  EXPECT_EQ(r.spect->event_list[2].max_values[2], 3.75f);
  // Reading again replaces (and frees) the spectrum it is given.
  ReadResult again = read_text(kSmallFile, r.spect);
  ASSERT_EQ(again.ok, 1);
  EXPECT_EQ(again.spect->schedule_size, 1);
  // Only the second spectrum is freed here, since the second read has already released the first.
  FtgFreeSpectrum(again.spect);
  EXPECT_EQ(get_alloc_cnt(), base);
  FtgFreeSpectrum(s);
}

TEST_F(FtgSpectrumTest, ReaderSkipsCommentsAndCutsNames)
{
  const std::string name(60, 'n');
  // Without comments and blank lines this is: counts 1 1 1, block schedule 1 1, the block with its
  // long name, event schedule 1 1, an event of one cycle with no name, and its cycle 0.5 0.75.
  ReadResult r =
      read_text("#c\n\n1 1 1\n# x\n\n1 1\n1 " + name + " trailing\n\n1 1\n" + "1\n#\n0.5 0.75\n");
  ASSERT_EQ(r.ok, 1) << r.out;
  // The name is cut to 39 characters, and the word after it is dropped.
  EXPECT_EQ(std::string(r.spect->block_list[0].name), name.substr(0, 39));
  EXPECT_STREQ(r.spect->event_list[0].name, "");
  EXPECT_EQ(r.spect->event_list[0].min_values[0], 0.5f);
  EXPECT_EQ(r.spect->event_list[0].max_values[0], 0.75f);
  FtgFreeSpectrum(r.spect);
}

TEST_F(FtgSpectrumTest, MalformedFilesAreRefused)
{
  // Two blocks and two events: block 1 plays event 1 once, block 2 plays event 2 three times.
  // Event 1 has the cycle 0 1, event 2 the cycles 0 2 and 0 3.
  const std::string good = "2 2 2\n1 1\n2 1\n1 a\n1 b\n1 1\n2 3\n1 e\n2 f\n0 1\n0 2\n0 3\n";
  // Bad inputs, from empty text to wrong counts, ids and repeats and files that end early. Taking
  // 4 characters off the good text removes its last line, "0 3", so event 2 lacks a cycle.
  const struct {
    const char *what;
    std::string text;
  } cases[] = {
      {"nothing", ""},
      {"only comments", "# a\n\n"},
      {"zero blocks", "0 2 2\n"},
      {"negative events", "2 -1 2\n"},
      {"negative schedule", "2 2 -3\n"},
      {"count beyond int", "2 2 99999999999\n"},
      {"block id above the blocks",
       "2 2 2\n1 1\n3 1\n1 a\n1 b\n1 1\n2 3\n1 e\n2 f\n0 1\n0 2\n0 3\n"},
      {"negative repeat", "2 2 2\n1 1\n2 -1\n1 a\n1 b\n1 1\n2 3\n1 e\n2 f\n0 1\n0 2\n0 3\n"},
      {"negative event schedule", "2 2 2\n1 1\n2 1\n-1 a\n1 b\n2 3\n1 e\n2 f\n0 1\n0 2\n0 3\n"},
      {"event id above the events",
       "2 2 2\n1 1\n2 1\n1 a\n1 b\n1 1\n3 3\n1 e\n2 f\n0 1\n0 2\n0 3\n"},
      {"event without cycles", "2 2 2\n1 1\n2 1\n1 a\n1 b\n1 1\n2 3\n1 e\n0 f\n0 1\n"},
      {"event with negative cycles", "2 2 2\n1 1\n2 1\n1 a\n1 b\n1 1\n2 3\n-4 e\n2 f\n"},
      {"huge cycle count, short file", "1 1 1\n1 1\n1 a\n1 1\n2000000000 e\n0 1\n"},
      {"cycles cut short", good.substr(0, good.size() - 4)},
      {"event schedules cut short", "2 2 2\n1 1\n2 1\n1 a\n1 b\n1 1\n"},
  };
  // The unbroken text must be accepted first, otherwise the refusals would prove nothing. Its
  // spectrum is then offered for replacement in every case.
  ReadResult ok = read_text(good);
  ASSERT_EQ(ok.ok, 1) << ok.out;
  FtgSpectrum kept = ok.spect;
  const unsigned base = get_alloc_cnt();
  for (const auto &c : cases) {
    // A refused read must leave the caller's pointer alone, print a message under the reader's
    // name, and free whatever it had built, so the allocation count returns to base.
    ReadResult r = read_text(c.text, kept);
    EXPECT_EQ(r.ok, 0) << c.what;
    EXPECT_EQ(r.spect, kept) << c.what;
    EXPECT_NE(r.out.find("FtgReadSpectrum: "), std::string::npos) << c.what << ": " << r.out;
    EXPECT_EQ(get_alloc_cnt(), base) << c.what;
  }
  // The old spectrum still works after all the refusals: 1 * 1 from block 1 and 3 * 2 from block 2
  // make 7.
  EXPECT_EQ(FtgSpectCountCycles(kept), 1 + 3 * 2);
  FtgFreeSpectrum(kept);
}

TEST_F(FtgSpectrumTest, CountsAndExpansions)
{
  FtgSpectrum s = seventeen();
  EXPECT_EQ(FtgSpectCountCycles(s), 17);
  EXPECT_EQ(FtgBlockCountCycles(s, 1), 6);
  EXPECT_EQ(FtgBlockCountCycles(s, 2), 5);
  // Block 1 does not play event 2, yet the answer is the event's own 5 cycles: the block only has
  // to be a valid id. Ids outside 1 to 2 give 0.
  EXPECT_EQ(FtgEventCountCycles(s, 1, 2), 5);
  const struct {
    int block, event, cycles;
  } events[] = {{1, 1, 2}, {2, 1, 2}, {0, 1, 0}, {3, 1, 0}, {1, 0, 0}, {1, 3, 0}, {1, -1, 0}};
  for (const auto &c : events)
    EXPECT_EQ(FtgEventCountCycles(s, c.block, c.event), c.cycles) << c.block << " " << c.event;
  EXPECT_EQ(FtgBlockCountCycles(s, 0), 0);
  EXPECT_EQ(FtgBlockCountCycles(s, 3), 0);
  EXPECT_EQ(FtgSpectCountCycles(nullptr), 0);

  // Each cycle expands to two points, so 17 cycles need 34 elements. The filler of -1 occurs in no
  // result and would reveal a point left unwritten.
  std::vector<float> x(34, -1), load(34, -1);
  FtgSpectrumCycles(s, x.data(), load.data());
  std::vector<float> mins, maxs;
  // The expected order is spelled out by hand: two passes of block 1, three of event 1 in each,
  // two cycles in each of those, then the five cycles of event 2.
  for (int b = 0; b < 2; b++)
    for (int r = 0; r < 3; r++)
      for (int c = 0; c < 2; c++) {
        mins.push_back(s->event_list[0].min_values[c]);
        maxs.push_back(s->event_list[0].max_values[c]);
      }
  for (int c = 0; c < 5; c++) {
    mins.push_back(s->event_list[1].min_values[c]);
    maxs.push_back(s->event_list[1].max_values[c]);
  }
  // Cycle k puts its minimum at x = k and its maximum half a step later; cycle 16 ends at 16.5 in
  // element 33.
  for (int k = 0; k < 17; k++) {
    EXPECT_EQ(x[size_t(2 * k)], float(k));
    EXPECT_EQ(x[size_t(2 * k + 1)], float(k) + 0.5f);
    EXPECT_EQ(load[size_t(2 * k)], mins[size_t(k)]);
    EXPECT_EQ(load[size_t(2 * k + 1)], maxs[size_t(k)]);
  }
  // A block is expanded once, whatever its repeat count in the block schedule: 3 * 2 = 6 cycles,
  // 12 points, the last at 5.5.
  std::vector<float> bx(12, -1), bl(12, -1);
  FtgBlockCycles(s, 1, bx.data(), bl.data());
  EXPECT_EQ(bx[11], 5.5f);
  EXPECT_EQ(bl[11], 1.1f);
  std::vector<float> ex(10, -1), el(10, -1);
  FtgEventCycles(s, 2, 2, ex.data(), el.data());
  EXPECT_EQ(ex[9], 4.5f);
  EXPECT_EQ(el[9], 2.4f);
  // A block id of 0 is no block, so nothing may be written.
  float untouched[2] = {-1, -1};
  FtgEventCycles(s, 0, 2, untouched, untouched);
  EXPECT_EQ(untouched[0], -1.0f);

  // An id of 0 ends a schedule: what follows it is not played.
  s->block_schedule[1].block_id = 0;
  // Only the first entry is left: 2 * 3 * 2 = 12.
  EXPECT_EQ(FtgSpectCountCycles(s), 12);
  s->block_schedule[1].block_id = 2;
  // An ended event schedule empties its block only. The walk goes on to block 2 and its 5 cycles.
  s->block_list[0].event_schedule[0].event_id = 0;
  EXPECT_EQ(FtgBlockCountCycles(s, 1), 0);
  EXPECT_EQ(FtgSpectCountCycles(s), 5);
  // An id beyond the lists ends it as well, rather than reading past them.
  s->block_list[0].event_schedule[0].event_id = 7;
  EXPECT_EQ(FtgSpectCountCycles(s), 5);
  FtgFreeSpectrum(s);
}

TEST_F(FtgSpectrumTest, IteratorRepeatsWithTheFirstCycleLast)
{
  const unsigned base = get_alloc_cnt();
  FtgSpectrum one = make({{1, 1}}, {{{{1, 1}}, "b"}}, {{{0, 1, 2}, {10, 11, 12}, "e"}});
  FtgSpectEvalHandle h = FtgSpectEvalInit(one);
  ASSERT_NE(h, nullptr);
  for (int pass = 0; pass < 2; pass++) {
    for (int k = 1; k <= 6; k++) {
      float mn = -1, mx = -1;
      // Filler values, so that each flag has to be written by the call, zeros included.
      FtgEvalFlags f{7, 7, 7};
      ASSERT_EQ(FtgSpectEvalNextCycle(h, &mn, &mx, &f), 1);
      // The first call gives the second cycle: k = 1, 2, 3 yield cycles 1, 2, 0. The first cycle
      // thus closes each pass, and the flags are raised on it.
      const int c = k % 3;
      EXPECT_EQ(mn, float(c)) << k;
      EXPECT_EQ(mx, float(10 + c)) << k;
      const int all = c == 0;
      EXPECT_EQ(f.new_spect, all) << k;
      EXPECT_EQ(f.new_block, all) << k;
      EXPECT_EQ(f.new_event, all) << k;
    }
    FtgSpectEvalReset(h);
  }
  // The iterator does not own the spectrum; each is released separately, the iterator first.
  FtgSpectEvalFree(h);
  FtgFreeSpectrum(one);
  EXPECT_EQ(get_alloc_cnt(), base);

  // Over the two-block spectrum: the plot order moved on by one, the spectrum ending once.
  FtgSpectrum s = seventeen();
  // The plain expansion serves as the reference: call k must match its cycle k % 17, so call 17
  // gives cycle 0 and ends the first pass.
  std::vector<float> x(34), load(34);
  FtgSpectrumCycles(s, x.data(), load.data());
  h = FtgSpectEvalInit(s);
  int blocks = 0, events = 0;
  for (int k = 1; k <= 34; k++) {
    float mn, mx;
    FtgEvalFlags f;
    ASSERT_EQ(FtgSpectEvalNextCycle(h, &mn, &mx, &f), 1);
    const size_t c = size_t(k % 17);
    EXPECT_EQ(mn, load[2 * c]) << k;
    EXPECT_EQ(mx, load[2 * c + 1]) << k;
    EXPECT_EQ(f.new_spect, k % 17 == 0) << k;
    // Summing the flags counts the starts over two passes, which works because a raised flag is 1.
    blocks += f.new_block;
    events += f.new_event;
  }
  EXPECT_EQ(blocks, 2 * 3); // block 1 twice, block 2 once per pass
  EXPECT_EQ(events, 2 * 7); // six event repetitions and one
  FtgSpectEvalFree(h);

  // Entries that the walk does not play are passed over at once, however often a block of
  // no cycles repeats; no cycle at all gives no iterator.
  for (int variant = 0; variant < 2; variant++) {
    if (variant == 0) {
      // Both variants silence block 1, first by a repeat count of 0, then by a huge repeat of a
      // block whose only event repeats 0 times. Either way only block 2's 5 cycles remain, and the
      // huge count must not be looped through.
      s->block_schedule[0].repeat_count = 0;
    } else {
      s->block_schedule[0].repeat_count = 1000000000;
      s->block_list[0].event_schedule[0].repeat_count = 0;
    }
    EXPECT_EQ(FtgSpectCountCycles(s), 5) << variant;
    h = FtgSpectEvalInit(s);
    ASSERT_NE(h, nullptr);
    for (int k = 1; k <= 10; k++) {
      float mn, mx;
      FtgEvalFlags f;
      ASSERT_EQ(FtgSpectEvalNextCycle(h, &mn, &mx, &f), 1);
      EXPECT_EQ(mn, s->event_list[1].min_values[k % 5]) << variant << " " << k;
      EXPECT_EQ(f.new_spect, k % 5 == 0) << variant << " " << k;
    }
    FtgSpectEvalFree(h);
  }
  // This iterator is made while block 2 still plays. Ending the schedule at the second entry then
  // leaves no cycle, since block 1 is still silent, and the next call must return 0 without
  // touching the values.
  h = FtgSpectEvalInit(s);
  s->block_schedule[1].block_id = 0;
  EXPECT_EQ(FtgSpectEvalInit(s), nullptr);
  float mn = -1, mx = -1;
  FtgEvalFlags f{};
  EXPECT_EQ(FtgSpectEvalNextCycle(h, &mn, &mx, &f), 0); // emptied under the iterator
  EXPECT_EQ(mn, -1.0f);
  FtgSpectEvalFree(h);
  FtgFreeSpectrum(s);
  EXPECT_EQ(FtgSpectEvalNextCycle(nullptr, &mn, &mx, &f), 0);
}

TEST_F(FtgSpectrumTest, SaveReplacesTheFileWhole)
{
  // mkdtemp writes the final name over the X characters, so this must be a writable array.
  char dir[] = "/tmp/ftg_spectXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/s.fsf";
  // Existing content that a save must replace entirely.
  FILE *fp = std::fopen(path.c_str(), "w");
  std::fputs("old\n", fp);
  std::fclose(fp);
  FtgSpectrum s = seventeen();
  ASSERT_EQ(FtgSaveSpectrum(path.c_str(), s), 1);
  fp = std::fopen(path.c_str(), "r");
  ReadResult r{0, nullptr, ""};
  r.ok = FtgReadSpectrum(fp, &r.spect);
  std::fclose(fp);
  ASSERT_EQ(r.ok, 1);
  EXPECT_EQ(written(r.spect), written(s));
  FtgFreeSpectrum(r.spect);

  testing::internal::CaptureStdout();
  // A missing directory and a null spectrum are both refused with a message.
  EXPECT_EQ(FtgSaveSpectrum((std::string(dir) + "/no/such/dir.fsf").c_str(), s), 0);
  EXPECT_EQ(FtgSaveSpectrum(path.c_str(), nullptr), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout(), "");
  FtgFreeSpectrum(s);
  std::remove(path.c_str());
  // rmdir fails on a directory that is not empty, so with the saved file removed this covers the
  // failed save too.
  EXPECT_EQ(rmdir(dir), 0); // no temporary left behind
}

TEST_F(FtgSpectrumTest, FlightSpectra)
{
  testing::internal::CaptureStdout();
  FtgSpectrum t = nullptr;
  EXPECT_EQ(FtgTURBISTANSpectrum(&t), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "TURBISTAN data not available\n");
  EXPECT_EQ(t, nullptr);

  // Each flight is a run of minimum and maximum pairs in hundredths: 20, 80 becomes 0.2 and 0.8.
  // The cycle counts are numbers of pairs, so f1 has 4 bytes for 2 cycles.
  const unsigned char f1[] = {0, 100, 20, 80};
  const unsigned char f2[] = {50, 60};
  const unsigned char f3[] = {10, 90, 0, 0, 33, 67};
  const unsigned char *flights[] = {f1, f2, f3};
  const int cycles[] = {2, 1, 3};
  ASSERT_EQ(ftg_flight_spectrum(3, cycles, flights, &t), 1);
  EXPECT_EQ(t->num_blocks, 3);
  EXPECT_EQ(t->num_events, 3);
  EXPECT_EQ(t->schedule_size, 3);
  // Every flight becomes one event and one block of the same name; the block plays its event once
  // and the schedule plays the blocks in order.
  for (int i = 0; i < 3; i++) {
    const std::string name = "flight_" + std::to_string(i + 1);
    EXPECT_EQ(t->block_schedule[i].block_id, i + 1);
    EXPECT_EQ(t->block_schedule[i].repeat_count, 1);
    EXPECT_EQ(t->block_list[i].schedule_size, 1);
    EXPECT_EQ(t->block_list[i].event_schedule[0].event_id, i + 1);
    EXPECT_EQ(t->block_list[i].event_schedule[0].repeat_count, 1);
    EXPECT_EQ(t->block_list[i].name, name);
    EXPECT_EQ(t->event_list[i].name, name);
    EXPECT_EQ(t->event_list[i].num_cycles, cycles[i]);
    for (int c = 0; c < cycles[i]; c++) {
      EXPECT_FLOAT_EQ(t->event_list[i].min_values[c], flights[i][2 * c] / 100.0f);
      EXPECT_FLOAT_EQ(t->event_list[i].max_values[c], flights[i][2 * c + 1] / 100.0f);
    }
  }
  EXPECT_EQ(FtgSpectCountCycles(t), 6);
  FtgFreeSpectrum(t);
  // One flight without cycles refuses the whole set and leaves the pointer null.
  const int bad[] = {2, 0, 3};
  FtgSpectrum u = nullptr;
  EXPECT_EQ(ftg_flight_spectrum(3, bad, flights, &u), 0);
  EXPECT_EQ(u, nullptr);
}

} // namespace
