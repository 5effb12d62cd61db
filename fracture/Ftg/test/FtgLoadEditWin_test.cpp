// The load-spectrum editor under the virtual display: cells typed and saved at once, the saved
// file read back, the choices on dismissal, and a spectrum handed out that stays the caller's
// whatever the editor does afterwards.
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>

#include <X11/CompositeP.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Dgb/test/dgb_drive.h"
#include "Ftg/FtgLoadHistory.h"
#include "Ftg/FtgTool.h"
#include "Xtk/spreadsheet.h"
#include "Xtk/test/xtest_host.h"

namespace {

using namespace dgbt;

void
steps_in(const std::function<void()> &trigger, const std::vector<std::function<void()>> &steps)
{
  int ran = 0;
  for (size_t i = 0; i < steps.size(); i++)
    xth::at(400 * int(i + 1), [&, i] {
      steps[i]();
      ran++;
    });
  trigger();
  xth::pump();
  xth::pump_for(100);
  EXPECT_EQ(ran, int(steps.size())) << "a step found no window to act on";
}

// The field of a sheet's data cell (row, col from 1).
Widget
cell(Widget sheet, int row, int col)
{
  Widget form = XtNameToWidget(sheet, "dataBox.dataForm");
  if (!form)
    return nullptr;
  CompositeWidget f = reinterpret_cast<CompositeWidget>(form);
  for (Cardinal i = 0; i < f->composite.num_children; ++i) {
    Widget c = f->composite.children[i];
    if (xth::get_int(c, "vyxFormX") == col && xth::get_int(c, "vyxFormY") == row)
      return c;
  }
  return nullptr;
}

// Types the texts into the cells of the sheet that is item i of the editor, from (row, col)
// on along the rows: the sheet reports each cell entered, as a click in it does, and the text
// is set in the cell as typing does. The last cell is left as it is, still entered.
void
type_in(int i, int row, int col, const std::vector<const char *> &texts)
{
  Widget sheet = item(i);
  ASSERT_NE(sheet, nullptr);
  for (const char *t : texts) {
    static VyxSpreadShtMoveCellRec rec;
    rec = {row, col, sheet};
    XtCallCallbacks(sheet, "vyxMoveCell", &rec);
    VyxSpreadSheetSetText(sheet, row, col, t);
    xth::pump();
    if (++col > 2)
      col = 1, row++;
  }
}

// The shown message box answered with the button of that label; its lines.
std::vector<std::string>
answer(const char *label)
{
  Widget b = XtNameToWidget(toplevel, "message");
  if (!b) {
    ADD_FAILURE() << "no message";
    return {};
  }
  std::vector<std::string> lines = xth::get_strings(b, "vyxText");
  CompositeWidget c = reinterpret_cast<CompositeWidget>(b);
  for (Cardinal i = 0; i < c->composite.num_children; i++)
    if (label_of(c->composite.children[i]) == label) {
      xth::click(c->composite.children[i], 5, 5);
      return lines;
    }
  ADD_FAILURE() << "no button " << label;
  return lines;
}

void
expect_editor_open()
{
  Widget d = shown_dialog();
  ASSERT_NE(d, nullptr);
  EXPECT_STREQ(XtName(d), "ftgDefSpectrum");
}

struct Cycle {
  float min, max;
};

// The cycles of a spectrum in play order, one pass.
std::vector<Cycle>
cycles_of(FtgSpectrum s)
{
  std::vector<Cycle> out;
  const int n = FtgSpectCountCycles(s);
  if (n <= 0)
    return out;
  std::vector<float> x(size_t(2 * n)), y(size_t(2 * n));
  FtgSpectrumCycles(s, x.data(), y.data());
  for (int k = 0; k < n; k++)
    out.push_back({y[size_t(2 * k)], y[size_t(2 * k + 1)]});
  return out;
}

bool
operator==(const Cycle &a, const Cycle &b)
{
  return a.min == b.min && a.max == b.max;
}

const std::vector<std::string> kSaveQuestion = {"Do you wish to save and retain the",
                                                "the current load spectrum information"};
const std::vector<std::string> kNoCycles = {"There are no load cycles defined in this",
                                            "spectrum.  Do you wish to continue?"};

class FtgLoadEditWin : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(xth::open(1300, 1000));
    xth::watchdog(120);
    xth::move_to(toplevel, 650, 500);
    snprintf(dir_, sizeof dir_, "/tmp/ftg_load_edit_%d_XXXXXX", int(getpid()));
    ASSERT_NE(mkdtemp(dir_), nullptr);
  }
  void TearDown() override
  {
    xth::file_answer = nullptr;
    // The editor keeps its spectrum between openings: leave it empty for the next test.
    steps_in([this] { result_ = FtgBlockingDefSpectrum(&got_, name_); },
             {[] { press("Clear All"); }, [] { press("Dismiss"); }, [] { answer("Discard"); }});
    xth::close();
    for (const std::string &f : made_)
      unlink(f.c_str());
    rmdir(dir_);
  }
  std::string path(const char *name)
  {
    std::string p = std::string(dir_) + "/" + name;
    made_.push_back(p);
    return p;
  }
  // Opens the editor, runs the steps, and takes what it hands out.
  int run(const std::vector<std::function<void()>> &steps, FtgSpectrum *out = nullptr)
  {
    got_ = nullptr;
    name_[0] = '\0';
    steps_in([this] { result_ = FtgBlockingDefSpectrum(&got_, name_); }, steps);
    if (out)
      *out = got_;
    else
      FtgFreeSpectrum(got_);
    got_ = nullptr;
    return result_;
  }
  char dir_[64];
  char name_[80];
  int result_ = -1;
  FtgSpectrum got_ = nullptr;
  std::vector<std::string> made_;
};

TEST_F(FtgLoadEditWin, TypedCyclesSavedAtOnceReadBackEqual)
{
  const std::string base = path("two");
  path("two.fsf");
  FtgSpectrum s = nullptr;
  const int r = run({[] { press("Clear All"); },
                     [] {
                       expect_editor_open();
                       EXPECT_EQ(text_of(item(10)), "Untitled");
                       EXPECT_EQ(label_of(item(2)), "Event Schedule: Block [-]");
                       EXPECT_EQ(label_of(item(4)), "Cycles: Event [-]");
                       type_in(5, 1, 1, {"1", "2", "-0.5", "3"});
                     },
                     [&] {
                       // Still in the last cell: the save takes its value all the same.
                       xth::file_answer = base.c_str();
                       press("Save Spectrum");
                     },
                     [&] {
                       EXPECT_EQ(text_of(item(10)), base + ".fsf");
                       EXPECT_EQ(label_of(item(2)), "Event Schedule: Block [1]");
                       EXPECT_EQ(text_of(cell(item(1), 1, 1)), "1");
                       EXPECT_EQ(text_of(cell(item(3), 1, 1)), "1");
                       EXPECT_EQ(xth::get_int(item(8), "vyxXYNumPoints"), 5);
                       shoot("ftg_spectrum_editor");
                       press("Dismiss"); // saved: no question
                     }},
                    &s);
  EXPECT_EQ(r, 1);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(std::string(name_), base + ".fsf");
  const std::vector<Cycle> typed = {{1, 2}, {-0.5f, 3}};
  EXPECT_EQ(cycles_of(s), typed);
  EXPECT_EQ(s->num_blocks, 1);
  EXPECT_EQ(s->num_events, 1);

  FILE *fp = fopen((base + ".fsf").c_str(), "r");
  ASSERT_NE(fp, nullptr);
  FtgSpectrum back = nullptr;
  ASSERT_EQ(FtgReadSpectrum(fp, &back), 1);
  fclose(fp);
  EXPECT_EQ(cycles_of(back), typed);
  ASSERT_EQ(back->schedule_size, s->schedule_size);
  EXPECT_EQ(back->block_schedule[0].block_id, 1);
  EXPECT_EQ(back->block_schedule[0].repeat_count, 1);
  EXPECT_EQ(back->block_list[0].event_schedule[0].event_id, 1);
  EXPECT_EQ(back->block_list[0].event_schedule[0].repeat_count, 1);
  FtgFreeSpectrum(back);
  FtgFreeSpectrum(s);
}

TEST_F(FtgLoadEditWin, DismissAsksOnlyWhatItMust)
{
  const std::string saved = path("kept.fsf");
  // Typed, then "Dismiss" while still in the cell: the edit counts and is offered for saving.
  std::vector<std::string> said;
  FtgSpectrum s = nullptr;
  int r = run({[] { press("Clear All"); },
               [] { type_in(5, 1, 1, {"1", "4"}); },
               [] { press("Dismiss"); },
               [&] { said = answer("Cancel"); },
               [] {
                 expect_editor_open();
                 press("Dismiss");
               },
               [&] {
                 xth::file_answer = saved.c_str();
                 answer("Save");
               }},
              &s);
  EXPECT_EQ(said, kSaveQuestion);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(cycles_of(s), (std::vector<Cycle>{{1, 4}}));
  FtgFreeSpectrum(s);
  EXPECT_EQ(access(saved.c_str(), R_OK), 0);
  xth::file_answer = nullptr;

  // Opened again: the same spectrum, unchanged, ends without a question.
  r = run({[] {
             EXPECT_EQ(text_of(cell(item(5), 1, 2)), "4");
             press("Dismiss");
           }},
          &s);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(cycles_of(s), (std::vector<Cycle>{{1, 4}}));
  FtgFreeSpectrum(s);

  // Changed, then discarded: nothing is handed out and the next opening starts empty.
  r = run({[] { type_in(5, 1, 1, {"0", "5"}); },
           [] { press("Dismiss"); }, [] { answer("Discard"); }});
  EXPECT_EQ(r, 0);

  // An empty "Untitled" spectrum: "Continue" asks for a file, and cancelling it keeps the
  // editor open.
  said.clear();
  r = run({[] {
             EXPECT_EQ(text_of(item(10)), "Untitled");
             EXPECT_EQ(text_of(cell(item(5), 1, 1)), "");
             press("Dismiss");
           },
           [&] { said = answer("Continue"); },
           [] {
             Widget cancel = XtNameToWidget(toplevel, "*filescroll.Cancel");
             ASSERT_NE(cancel, nullptr) << "no file box";
             xth::click(cancel, 5, 5);
           },
           [] {
             expect_editor_open();
             press("Dismiss");
           },
           [] { answer("Discard"); }});
  EXPECT_EQ(said, kNoCycles);
  EXPECT_EQ(r, 0);
}

TEST_F(FtgLoadEditWin, SpectrumHandedOutOutlivesWhatTheEditorDoesNext)
{
  FtgSpectrum mine = nullptr;
  const std::string one = path("one.fsf");
  ASSERT_EQ(run({[] { press("Clear All"); },
                 [] { type_in(5, 1, 1, {"0", "1"}); },
                 [] { press("Dismiss"); },
                 [&] {
                   xth::file_answer = one.c_str();
                   answer("Save");
                 }},
                &mine),
            1);
  xth::file_answer = nullptr;
  ASSERT_NE(mine, nullptr);
  // The editor frees its own copy each way; the handed-out one is untouched (the sanitizer
  // would report a use of freed memory below).
  EXPECT_EQ(run({[] { press("Read Spectrum"); },
                 [] {
                   Widget cancel = XtNameToWidget(toplevel, "*filescroll.Cancel");
                   ASSERT_NE(cancel, nullptr);
                   xth::click(cancel, 5, 5);
                 },
                 [] { press("Load TURBISTAN"); },
                 [] {
                   EXPECT_EQ(text_of(cell(item(5), 1, 2)), "1") << "left as it was";
                   press("Clear All");
                 },
                 [] { press("Dismiss"); },
                 [] { answer("Discard"); }}),
            0);
  EXPECT_EQ(cycles_of(mine), (std::vector<Cycle>{{0, 1}}));
  FtgSpectrum copy = FtgCopySpectrum(mine);
  EXPECT_EQ(cycles_of(copy), cycles_of(mine));
  FtgFreeSpectrum(copy);
  FtgFreeSpectrum(mine);
}

} // namespace
