// The spectrum editor's update rules as a table of edits with the spectrum they leave, the
// cell-leaving rule, the cycle rows shown, the plot points and the saved file name.
#include "Ftg/FtgLoadEdit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "Utl/utl_mm.h"

namespace {

// One cell entry as the editor receives it, with row and col counted from 1. repeat_empty set to 1
// says the repeat cell beside an id is still blank, and the edit then fills in a repeat of 1.
struct Edit {
  int sheet, row, col;
  const char *text;
  int repeat_empty;
};

// Owns the spectrum behind ed and frees it on destruction, so an Editor must not be copied: both
// copies would free the same spectrum. It starts with no current block or event and not dirty.
struct Editor {
  FtgLoadEditRec ed{ftg_load_edit_new(), 0, 0, 0};
  ~Editor()
  {
    FtgFreeSpectrum(ed.spectrum);
  }
  // Sheet -1 selects the block whose id is the text, as entering its row does.
  void apply(const Edit &e)
  {
    // Only cur_block changes here; row, col and cur_event play no part.
    if (e.sheet < 0)
      ed.cur_block = std::atoi(e.text);
    else
      ftg_load_edit_apply(&ed, e.sheet, e.row, e.col, e.text, e.repeat_empty);
  }
};

TEST(FtgLoadEdit, EditsBuildTheSpectrum)
{
  struct Case {
    const char *what;
    std::vector<Edit> edits;
    std::function<void(const FtgLoadEditRec &)> check;
  } cases[] = {
      {"block id in row 1 of an empty editor",
       {{FTG_BLOCK_SHEET, 1, 1, "3", 1}},
       [](const FtgLoadEditRec &e) {
         ASSERT_EQ(e.spectrum->schedule_size, 1);
         EXPECT_EQ(e.spectrum->block_schedule[0].block_id, 3);
         EXPECT_EQ(e.spectrum->block_schedule[0].repeat_count, 1);
         // Ids count from 1 and the block list grows to reach the highest one: id 3 makes three
         // blocks, with block 3 at index 2 and its schedule still empty.
         EXPECT_EQ(e.spectrum->num_blocks, 3);
         EXPECT_EQ(e.spectrum->block_list[2].schedule_size, 0);
       }},
      {"row 4 of a two-entry schedule",
       {{FTG_BLOCK_SHEET, 1, 1, "1", 1},
        {FTG_BLOCK_SHEET, 2, 1, "1", 0},
        {FTG_BLOCK_SHEET, 2, 2, "2", 0},
        {-1, 0, 0, "1", 0},
        {FTG_CYCLE_SHEET, 1, 2, "5", 0},
        {FTG_BLOCK_SHEET, 4, 1, "1", 1}},
       [](const FtgLoadEditRec &e) {
         // Writing row 4 stretches the schedule from 2 entries to 4, and the skipped row 3 stays
         // at id 0 with repeat 0.
         ASSERT_EQ(e.spectrum->schedule_size, 4);
         EXPECT_EQ(e.spectrum->block_schedule[2].block_id, 0);
         EXPECT_EQ(e.spectrum->block_schedule[2].repeat_count, 0);
         EXPECT_EQ(e.spectrum->block_schedule[3].block_id, 1);
         EXPECT_EQ(e.spectrum->block_schedule[3].repeat_count, 1);
         // Entry 1 once, entry 2 twice; entry 3 ends the schedule.
         EXPECT_EQ(FtgSpectCountCycles(e.spectrum), 3);
       }},
      {"first cycle value of an empty editor",
       {{FTG_CYCLE_SHEET, 1, 2, "2.5", 0}},
       [](const FtgLoadEditRec &e) {
         // A cycle value needs an event in a block to belong to, so block 1 and event 1 are
         // created, scheduled once each and made current. The minimum, never typed, is 0.
         FtgSpectrum s = e.spectrum;
         ASSERT_EQ(s->schedule_size, 1);
         EXPECT_EQ(s->block_schedule[0].block_id, 1);
         EXPECT_EQ(s->block_schedule[0].repeat_count, 1);
         ASSERT_EQ(s->num_blocks, 1);
         ASSERT_EQ(s->block_list[0].schedule_size, 1);
         EXPECT_EQ(s->block_list[0].event_schedule[0].event_id, 1);
         EXPECT_EQ(s->block_list[0].event_schedule[0].repeat_count, 1);
         ASSERT_EQ(s->num_events, 1);
         ASSERT_EQ(s->event_list[0].num_cycles, 1);
         EXPECT_EQ(s->event_list[0].min_values[0], 0.0f);
         EXPECT_EQ(s->event_list[0].max_values[0], 2.5f);
         EXPECT_EQ(e.cur_block, 1);
         EXPECT_EQ(e.cur_event, 1);
       }},
      {"event id above the events and a later repeat",
       {{FTG_EVENT_SHEET, 1, 1, "2", 1}, {FTG_EVENT_SHEET, 1, 2, "7", 0}},
       [](const FtgLoadEditRec &e) {
         // Event id 2 brings events 1 and 2 into being; the second edit then replaces only the
         // repeat count.
         EXPECT_EQ(e.spectrum->num_events, 2);
         EXPECT_EQ(e.spectrum->block_list[0].event_schedule[0].event_id, 2);
         EXPECT_EQ(e.spectrum->block_list[0].event_schedule[0].repeat_count, 7);
       }},
      {"texts that are no number change nothing",
       {{FTG_BLOCK_SHEET, 1, 1, "x", 1}, {FTG_CYCLE_SHEET, 1, 1, "", 0}},
       [](const FtgLoadEditRec &e) {
         // Rejected text must not create the block or event that a valid number would have.
         EXPECT_EQ(e.spectrum->schedule_size, 0);
         EXPECT_EQ(e.spectrum->num_blocks, 0);
         EXPECT_EQ(e.spectrum->num_events, 0);
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Editor ed;
    for (const Edit &e : c.edits)
      ed.apply(e);
    // A failed ASSERT inside check returns from that lambda only, so the remaining cases still
    // run.
    c.check(ed.ed);
  }
}

TEST(FtgLoadEdit, LeavingACellAppliesOnlyAChange)
{
  Editor ed;
  // Null old text against "2" counts as a change: the edit is applied, dirty is set and 1 is
  // returned.
  EXPECT_EQ(ftg_load_edit_leave_cell(&ed.ed, FTG_BLOCK_SHEET, 1, 1, 1, nullptr, "2", 1), 1);
  EXPECT_EQ(ed.ed.dirty, 1);
  EXPECT_EQ(ed.ed.spectrum->num_blocks, 2);
  // Cleared by hand here and set by hand further down, to show that an unchanged cell neither sets
  // nor clears dirty.
  ed.ed.dirty = 0;
  EXPECT_EQ(ftg_load_edit_leave_cell(&ed.ed, FTG_BLOCK_SHEET, 1, 1, 0, "2", "2", 0), 0);
  EXPECT_EQ(ed.ed.dirty, 0) << "unchanged leaves dirty as it was";
  ed.ed.dirty = 1;
  // Null before and after is no change either.
  EXPECT_EQ(ftg_load_edit_leave_cell(&ed.ed, FTG_BLOCK_SHEET, 1, 2, 1, nullptr, nullptr, 0), 0);
  EXPECT_EQ(ed.ed.dirty, 1);
  EXPECT_EQ(ftg_load_edit_leave_cell(&ed.ed, FTG_BLOCK_SHEET, 1, 2, 0, "", "4", 0), 1);
  EXPECT_EQ(ed.ed.spectrum->block_schedule[0].repeat_count, 4);
}

TEST(FtgLoadEdit, RowsPlotAndFileName)
{
  // The rows shown stop at 99, however many cycles the event has.
  EXPECT_EQ(ftg_load_edit_cycle_rows(150), 99);
  EXPECT_EQ(ftg_load_edit_cycle_rows(12), 12);

  Editor ed;
  ed.apply({FTG_CYCLE_SHEET, 1, 1, "1", 0});
  ed.apply({FTG_CYCLE_SHEET, 1, 2, "2", 0});
  // The plot call allocates these arrays and records their size in alloc. They are reused for each
  // view and released by the test at the end.
  float *x = nullptr, *y = nullptr;
  int alloc = 0;
  for (int view = 0; view < 3; view++) {
    ASSERT_EQ(ftg_load_edit_plot(&ed.ed, view, &x, &y, &alloc), 3) << view;
    // Cycle k gives (k, min) and (k + 0.5, max), and a closing point (n, 0) follows, so one cycle
    // makes 3 points. With a single block, event and cycle, all views agree.
    const float want[3][2] = {{0, 1}, {0.5f, 2}, {1, 0}};
    for (int i = 0; i < 3; i++) {
      EXPECT_EQ(x[i], want[i][0]) << view << " " << i;
      EXPECT_EQ(y[i], want[i][1]) << view << " " << i;
    }
  }
  EXPECT_EQ(alloc, 3);
  Editor empty;
  // Without cycles there is not even a closing point.
  EXPECT_EQ(ftg_load_edit_plot(&empty.ed, 0, &x, &y, &alloc), 0);
  utl_free(x);
  utl_free(y);

  struct {
    // A name holding .fsf is kept, even with more text after it; an empty name becomes the bare
    // suffix.
    const char *in, *out;
  } names[] = {
      {"loads", "loads.fsf"}, {"loads.fsf", "loads.fsf"}, {"a.fsf.old", "a.fsf.old"}, {"", ".fsf"}};
  for (auto n : names) {
    char out[80];
    ftg_load_edit_file_name(n.in, out, sizeof out);
    EXPECT_STREQ(out, n.out) << n.in;
  }
}

} // namespace
