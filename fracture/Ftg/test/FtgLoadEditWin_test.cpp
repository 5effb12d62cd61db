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
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"
#include "Xtk/scrollbox.h"
#include "Xtk/spreadsheet.h"
#include "Xtk/test/xtest_host.h"
#include "Xtk/xyplot.h"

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
               [] {
                 type_in(5, 1, 1, {"1", "4"});
               },
               [] { press("Dismiss"); }, [&] { said = answer("Cancel"); },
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
  r = run({[] {
             type_in(5, 1, 1, {"0", "5"});
           },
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
                 [] {
                   type_in(5, 1, 1, {"0", "1"});
                 },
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
                 [] { press("Dismiss"); }, [] { answer("Discard"); }}),
            0);
  EXPECT_EQ(cycles_of(mine), (std::vector<Cycle>{{0, 1}}));
  FtgSpectrum copy = FtgCopySpectrum(mine);
  EXPECT_EQ(cycles_of(copy), cycles_of(mine));
  FtgFreeSpectrum(copy);
  FtgFreeSpectrum(mine);
}

// Block 1 plays event 1 once; block 2 plays event 2 twice, then event 1. Event 1 is the cycle
// (0, 1), event 2 the cycles (0.25, 2) and (0.5, 3).
FtgSpectrum
two_blocks()
{
  auto *s = static_cast<FtgSpectrum>(utl_calloc(1, sizeof(FtgSpectrumRec)));
  s->schedule_size = 2;
  s->block_schedule = static_cast<FtgBlockSchedule *>(utl_calloc(2, sizeof(FtgBlockSchedule)));
  s->block_schedule[0] = {1, 1};
  s->block_schedule[1] = {2, 1};
  s->num_blocks = 2;
  s->block_list = static_cast<FtgBlockList *>(utl_calloc(2, sizeof(FtgBlockList)));
  const std::vector<std::vector<FtgEventSchedule>> scheds = {{{1, 1}}, {{2, 2}, {1, 1}}};
  for (size_t b = 0; b < 2; b++) {
    FtgBlock &blk = s->block_list[b];
    blk.schedule_size = int(scheds[b].size());
    blk.event_schedule =
        static_cast<FtgEventSchedule *>(utl_calloc(scheds[b].size(), sizeof(FtgEventSchedule)));
    for (size_t j = 0; j < scheds[b].size(); j++)
      blk.event_schedule[j] = scheds[b][j];
  }
  const std::vector<std::vector<Cycle>> events = {{{0, 1}}, {{0.25f, 2}, {0.5f, 3}}};
  s->num_events = 2;
  s->event_list = static_cast<FtgEvent *>(utl_calloc(2, sizeof(FtgEvent)));
  for (size_t e = 0; e < 2; e++) {
    FtgEvent &ev = s->event_list[e];
    ev.num_cycles = int(events[e].size());
    ev.min_values = static_cast<float *>(utl_calloc(events[e].size(), sizeof(float)));
    ev.max_values = static_cast<float *>(utl_calloc(events[e].size(), sizeof(float)));
    for (size_t c = 0; c < events[e].size(); c++) {
      ev.min_values[c] = events[e][c].min;
      ev.max_values[c] = events[e][c].max;
    }
  }
  return s;
}

void
write_spectrum(const std::string &file, FtgSpectrum s)
{
  FILE *fp = fopen(file.c_str(), "w");
  ASSERT_NE(fp, nullptr);
  EXPECT_EQ(FtgWriteSpectrum(fp, s), 1);
  fclose(fp);
}

// The plot's points as the plot writes them: "x y" lines.
std::string
plotted(Widget plot)
{
  char *text = nullptr;
  size_t size = 0;
  FILE *fp = open_memstream(&text, &size);
  VyxXYDumpData(plot, fp);
  fclose(fp);
  std::string out = text ? text : "";
  free(text);
  return out;
}

// The points of a view of the cycles in play order: (k, min), (k + 0.5, max), then
// (n, 0) after the last.
std::string
points_of(const std::vector<Cycle> &cycles)
{
  std::string out;
  char line[64];
  for (size_t k = 0; k < cycles.size(); k++) {
    snprintf(line, sizeof line, "%g %g\n%g %g\n", double(k), double(cycles[k].min), k + 0.5,
             double(cycles[k].max));
    out += line;
  }
  snprintf(line, sizeof line, "%g 0\n", double(cycles.size()));
  return out + line;
}

// Share of the pixels along the inner part of the segment between two plotted points that are
// of the plot's ink.
double
ink_between(Widget plot, const xth::Capture &c, float xa, float ya, float xb, float yb)
{
  constexpr uint32_t kInk = 0xFF7200;
  int x0, y0, x1, y1;
  VyxXYMap(plot, xa, ya, &x0, &y0);
  VyxXYMap(plot, xb, yb, &x1, &y1);
  int ink = 0, n = 0;
  for (double t = 0.2; t <= 0.8; t += 0.05, ++n) {
    const int x = int(x0 + t * (x1 - x0) + 0.5), y = int(y0 + t * (y1 - y0) + 0.5);
    // A pixel or one of its neighbours: the line is one pixel wide.
    bool hit = false;
    for (int dx = -1; dx <= 1 && !hit; dx++)
      for (int dy = -1; dy <= 1 && !hit; dy++)
        hit = x + dx >= 0 && y + dy >= 0 && x + dx < c.width && y + dy < c.height &&
              c.at(x + dx, y + dy) == kInk;
    ink += hit;
  }
  return double(ink) / n;
}

// Picks the entry of the shown input file box and accepts it.
void
pick_file(const char *name)
{
  Widget box = XtNameToWidget(toplevel, "frame.filescroll");
  ASSERT_NE(box, nullptr) << "no file box";
  const std::vector<std::string> list = xth::get_strings(box, "vyxList");
  int at = -1;
  for (size_t i = 0; i < list.size(); i++)
    if (list[i] == name)
      at = int(i);
  ASSERT_GE(at, 0) << name << " is not listed";
  VyxScrollBoxSetSelected(box, at);
  xth::click(XtNameToWidget(box, "Accept"), 5, 5);
}

// The acknowledgement box shown now: its lines, acknowledged.
std::vector<std::string>
acknowledge()
{
  Widget b = XtNameToWidget(toplevel, "acknowledge");
  if (!b) {
    ADD_FAILURE() << "no acknowledgement";
    return {};
  }
  std::vector<std::string> lines = xth::get_strings(b, "vyxText");
  xth::click(xth::nth_child(b, 0), 5, 5);
  return lines;
}

// Working directory of a test: the file box lists it.
class InDirectory {
public:
  explicit InDirectory(const char *dir)
  {
    EXPECT_NE(getcwd(old_, sizeof old_), nullptr);
    EXPECT_EQ(chdir(dir), 0);
  }
  ~InDirectory()
  {
    EXPECT_EQ(chdir(old_), 0);
  }

private:
  char old_[4096];
};

TEST_F(FtgLoadEditWin, PlotViewsFollowTheChosenBlockAndEvent)
{
  InDirectory here(dir_);
  FtgSpectrum s = two_blocks();
  write_spectrum(path("views.fsf"), s);
  FtgFreeSpectrum(s);
  const Cycle e1{0, 1}, e2a{0.25f, 2}, e2b{0.5f, 3};
  const std::string whole = points_of({e1, e2a, e2b, e2a, e2b, e1});
  const std::string block1 = points_of({e1}), block2 = points_of({e2a, e2b, e2a, e2b, e1});
  const std::string event1 = points_of({e1}), event2 = points_of({e2a, e2b});
  struct Seen {
    std::string points, event_title, cycle_title;
  };
  std::vector<Seen> seen;
  auto look = [&] { seen.push_back({plotted(item(8)), label_of(item(2)), label_of(item(4))}); };
  const int r = run({[] { press("Read Spectrum"); }, [] { pick_file("views.fsf"); },
                     [&] {
                       EXPECT_EQ(text_of(item(10)), "views.fsf");
                       look(); // the whole spectrum
                       tick(7, 1);
                     },
                     [&] {
                       look(); // block 1, the first scheduled
                       xth::click(cell(item(1), 2, 1), 5, 5);
                     },
                     [&] {
                       look(); // block 2
                       tick(7, 2);
                     },
                     [&] {
                       look(); // event 2, the first of block 2
                       EXPECT_EQ(text_of(cell(item(5), 2, 2)), "3");
                       xth::click(cell(item(3), 2, 1), 5, 5);
                     },
                     [&] {
                       look(); // event 1, the second of block 2
                       tick(7, 0);
                     },
                     [&] {
                       look(); // the whole spectrum again
                       tick(7, 1);
                     },
                     [&] {
                       // Block 2 is still selected; its curve is drawn where its points map.
                       Widget plot = item(8);
                       const xth::Capture c = xth::capture(plot);
                       xth::screenshot(c, "ftg_spectrum_block_view");
                       for (float k : {0.0f, 1.0f, 2.0f, 3.0f})
                         EXPECT_GT(ink_between(plot, c, k, k == 0 || k == 2 ? 0.25f : 0.5f,
                                               k + 0.5f, k == 0 || k == 2 ? 2.0f : 3.0f),
                                   0.9)
                             << "rise of cycle " << k;
                       EXPECT_GT(ink_between(plot, c, 4, 0, 4.5f, 1), 0.9) << "event 1";
                       // Nothing drawn above the curve's first rise, clear of the axis ticks.
                       int x0, y0, x1, y1;
                       VyxXYMap(plot, 0.15f, 3.4f, &x0, &y0);
                       VyxXYMap(plot, 0.4f, 2.4f, &x1, &y1);
                       EXPECT_GT(x1 - x0, 5);
                       EXPECT_GT(y1 - y0, 5);
                       EXPECT_EQ(xth::count(c, 0xFF7200, nullptr, x0, y0, x1 - x0, y1 - y0), 0);
                       press("Dismiss"); // moved about, edited nothing: no question
                     }});
  EXPECT_EQ(r, 1);
  EXPECT_EQ(std::string(name_), "views.fsf");
  const std::vector<std::string> titles2 = {"Event Schedule: Block [2]", "Cycles: Event [2]"};
  ASSERT_EQ(seen.size(), 6u);
  const std::vector<std::string> want = {whole, block1, block2, event2, event1, whole};
  for (size_t i = 0; i < seen.size(); i++)
    EXPECT_EQ(seen[i].points, want[i]) << "view " << i;
  EXPECT_EQ(seen[0].event_title, "Event Schedule: Block [1]");
  EXPECT_EQ(seen[0].cycle_title, "Cycles: Event [1]");
  EXPECT_EQ(seen[2].event_title, titles2[0]);
  EXPECT_EQ(seen[2].cycle_title, titles2[1]);
  EXPECT_EQ(seen[4].cycle_title, "Cycles: Event [1]");
}

TEST_F(FtgLoadEditWin, FileFailuresAreShownAndChangeNothing)
{
  InDirectory here(dir_);
  FtgSpectrum s = two_blocks();
  write_spectrum(path("views.fsf"), s);
  write_spectrum(path("gone.fsf"), s);
  FtgFreeSpectrum(s);
  // A file the reader refuses: no event has cycles.
  FILE *bad = fopen(path("bad.fsf").c_str(), "w");
  ASSERT_NE(bad, nullptr);
  fputs("1 1 1\n1 1\n1 b\n1 1\n0 e\n", bad);
  fclose(bad);
  FILE *echo = tmpfile(), *old_echo = echo_file;
  ASSERT_NE(echo, nullptr);
  echo_file = echo;
  const std::string block1 = points_of({Cycle{0, 1}});
  std::vector<std::string> read_said, save_said;
  std::string after_bad, after_read, after_save, after_reread;
  const int r =
      run({[] { press("Read Spectrum"); }, [] { pick_file("views.fsf"); }, [] { tick(7, 1); },
           [] { press("Read Spectrum"); }, [] { pick_file("bad.fsf"); },
           [&] {
             expect_editor_open();
             after_bad = text_of(item(10)) + "|" + plotted(item(8));
             press("Read Spectrum");
           },
           [&] {
             // Gone between the listing and the choice.
             unlink(path("gone.fsf").c_str());
             pick_file("gone.fsf");
           },
           [&] { read_said = acknowledge(); },
           [&] {
             expect_editor_open();
             after_read = text_of(item(10)) + "|" + plotted(item(8));
             xth::file_answer = "no/such/dir/kept";
             press("Save Spectrum");
           },
           [&] { save_said = acknowledge(); },
           [&] {
             expect_editor_open();
             xth::file_answer = nullptr;
             after_save = text_of(item(10)) + "|" + plotted(item(8));
             // Read again in the block view: the plot is of the first block, as the toggle says.
             press("Read Spectrum");
           },
           [] { pick_file("views.fsf"); },
           [&] {
             after_reread = plotted(item(8));
             press("Dismiss");
           }});
  echo_file = old_echo;
  rewind(echo);
  std::string echoed;
  for (int ch; (ch = fgetc(echo)) != EOF;)
    echoed.push_back(char(ch));
  fclose(echo);
  EXPECT_EQ(r, 1);
  EXPECT_NE(echoed.find("Error reading Spectrum (bad.fsf)\n"), std::string::npos) << echoed;
  EXPECT_EQ(after_bad, "views.fsf|" + block1) << "a refused file keeps the spectrum";
  EXPECT_EQ(read_said, std::vector<std::string>{"Could not open file (gone.fsf)\n"});
  EXPECT_EQ(save_said, std::vector<std::string>{"Could not open file (no/such/dir/kept.fsf)\n"});
  EXPECT_EQ(after_read, "views.fsf|" + block1) << "a failed read keeps the spectrum";
  EXPECT_EQ(after_save, "views.fsf|" + block1) << "a failed save keeps the name";
  EXPECT_EQ(after_reread, block1);
}

} // namespace
