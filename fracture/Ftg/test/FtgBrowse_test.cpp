// The material browser under the virtual display: the first opening, the walk down to a
// material and back, a user-defined material, the abbreviation list, an unknown code, and the
// growth-rate plot with its point file.
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>

#include <X11/CompositeP.h>
#include <X11/StringDefs.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Dgb/test/dgb_drive.h"
#include "Ftg/FtgMdb.h"
#include "Ftg/FtgPredict.h"
#include "Ftg/FtgStrList.h"
#include "Ftg/FtgTool.h"
#include "Xtk/dialog.h"
#include "Xtk/scrollbox.h"
#include "Xtk/test/xtest_host.h"

namespace {

using namespace dgbt;

// Registers every step before running the trigger, because the trigger is a call that returns only
// when the browser ends; the steps have to fire while it is still waiting. Step i is due at 400 *
// (i + 1), so three steps fall at 400, 800 and 1200, in the order of the vector. The count is
// compared after the trigger returns, so a browser that ends too early shows up as steps that did
// not run.
void
steps_in(const std::function<void()> &trigger, const std::vector<std::function<void()>> &steps)
{
  int ran = 0;
  for (size_t i = 0; i < steps.size(); i++)
    xth::at(400 * int(i + 1), [&, i] {
      // A failing ASSERT_ inside a step returns from that step's lambda only, so the step still
      // counts as run and the later ones still follow.
      steps[i]();
      ran++;
    });
  trigger();
  xth::pump();
  xth::pump_for(100);
  EXPECT_EQ(ran, int(steps.size())) << "a step found no window to act on";
}

// Probes the indices from 0 until the dialog has no widget for one, so the count relies on items
// being numbered without gaps.
int
num_items(Widget dialog)
{
  int n = 0;
  while (VyxDialogGetItemWidget(dialog, n))
    n++;
  return n;
}

// Copies the strings, so a list taken before a pick stays comparable after the browser has moved
// to another level. An absent list gives an empty vector.
std::vector<std::string>
current_list()
{
  std::vector<std::string> out;
  for (char **l = StrGetList(); l && *l; l++)
    out.emplace_back(*l);
  return out;
}

// The option list reports entry p, as a click on it does.
void
pick(int p)
{
  Widget scroll = item(0);
  std::vector<std::string> list = current_list();
  ASSERT_LT(size_t(p), list.size());
  // Static, so the characters behind the pointer in the record outlive this call; the next pick
  // overwrites them.
  static std::string text;
  text = list[size_t(p)];
  VyxScrollboxCallbackRec rec = {p, text.data(), 0, 0, 0};
  // Runs the callbacks directly, without a pointer event, so the entry need not be scrolled into
  // view.
  XtCallCallbacks(scroll, XtNcallback, &rec);
  xth::pump();
}

void
pick_text(const char *text)
{
  std::vector<std::string> list = current_list();
  // Entry 0 is skipped because it is no material choice: it stands for "user defined" at the top
  // level and for the way back below it. The match is exact, leading blanks included.
  for (size_t i = 1; i < list.size(); i++)
    if (list[i] == text) {
      pick(int(i));
      return;
    }
  ADD_FAILURE() << "no entry " << text;
}

// Texts of the 14 constant fields, items 19 to 32. Index k here is item 19 + k: C, for example, is
// element 6 and item 25.
std::vector<std::string>
constants()
{
  std::vector<std::string> v;
  for (int k = 19; k < 33; k++)
    v.push_back(text_of(item(k)));
  return v;
}

// The message box shown now: its lines, answered with the button of that label.
std::vector<std::string>
answer(const char *name, const char *label)
{
  Widget b = XtNameToWidget(toplevel, name);
  if (!b) {
    ADD_FAILURE() << "no " << name;
    return {};
  }
  // The lines are read before the click, since answering may take the box down; for the same
  // reason the child loop is left right after it.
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

class FtgBrowse : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(xth::open(1100, 950));
    xth::watchdog(90);
    xth::move_to(toplevel, 600, 500);
  }
  void TearDown() override
  {
    // The tests point this at a path string local to their body, which is gone by now, so it is
    // cleared before the display closes.
    xth::file_answer = nullptr;
    xth::close();
  }
};

// Two browser sessions: one walks the four list levels to a material, up one level and down again,
// the other leaves without a choice.
TEST_F(FtgBrowse, EmptyCodeWalkDownToAMaterialAndBack)
{
  FtgFNKPropsRec rec = {};
  // No expected answer of the browser, so a step can tell from it that the blocking call has not
  // returned yet.
  int result = -1;
  steps_in([&] { result = FtgBlockingMatData(0, 0.25, &rec); },
           {[] {
              EXPECT_EQ(num_items(shown_dialog()), 33);
              EXPECT_EQ(current_list().at(0), " *** user defined *** ");
              for (const std::string &c : constants())
                EXPECT_EQ(c, "");
              EXPECT_FALSE(XtIsSensitive(button("Plot da/dN")));
              EXPECT_TRUE(XtIsSensitive(button("Use Data")));
              shoot("ftg_material_browser_first");
            },
            [] { press("Use Data"); },
            [] {
              EXPECT_EQ(answer("message", "Cancel"),
                        std::vector<std::string>{"No material has been selected!"});
            },
            [&] {
              EXPECT_EQ(result, -1) << "Cancel returns to browsing";
              pick_text(" 1000-9000 SERIES ALUMINUM");
              pick_text(" 7000 series");
              pick_text(" 7075-T651 Al");
              // Three levels down there is still no material; only the fourth pick fills the
              // constants and enables the plot.
              EXPECT_FALSE(XtIsSensitive(button("Plot da/dN")));
              pick_text("  Plt & sht; L-T; LA, DA");
              const std::vector<std::string> c = constants();
              EXPECT_EQ(c[3], "28");
              EXPECT_EQ(c[6], "2.33e-08");
              EXPECT_EQ(c[7], "2.885");
              EXPECT_EQ(c[10], "2");
              EXPECT_TRUE(XtIsSensitive(button("Plot da/dN")));
              EXPECT_EQ(text_of(item(3)), " 7075-T651 Al");
              EXPECT_EQ(text_of(item(4)), "  Plt & sht; L-T; LA, DA");
            },
            [] { shoot("ftg_material_browser"); },
            [] {
              pick(0); // back to level 3
              for (const std::string &v : constants())
                EXPECT_EQ(v, "");
              EXPECT_EQ(text_of(item(4)), "");
              EXPECT_FALSE(XtIsSensitive(button("Plot da/dN")));
              pick_text("  Plt & sht; L-T; LA, DA");
            },
            [] { press("Use Data"); }});
  EXPECT_EQ(result, 1);
  EXPECT_STREQ(rec.mat_code, "M7HB11AB1");
  EXPECT_EQ(rec.K_Ic, 28.0);
  // Exact comparison with the double literal: a table constant does not pass through float, unlike
  // the typed one in the user material test.
  EXPECT_EQ(rec.C, 2.33e-8);
  EXPECT_STREQ(rec.name, " 7075-T651 Al");

  // "Use Data" with nothing chosen, answered "Dismiss", ends the browser with 0.
  FtgFNKPropsRec none = {};
  steps_in([&] { result = FtgBlockingMatData(0, 0.25, &none); },
           {[] { press("Use Data"); }, [] { answer("message", "Dismiss"); }});
  EXPECT_EQ(result, 0);
}

TEST_F(FtgBrowse, UserDefinedAbbreviationsAndUnknownCode)
{
  FtgFNKPropsRec rec = {};
  std::snprintf(rec.mat_code, sizeof rec.mat_code, "UserDefine");
  rec.uts = 70, rec.C = 1e-9, rec.n = 3;
  int result = -1;
  steps_in([&] { result = FtgBlockingMatData(2, 1.0, &rec); },
           {[] {
              EXPECT_EQ(text_of(item(1)), "user defined material");
              EXPECT_EQ(text_of(item(2)), "user defined condition");
              EXPECT_EQ(text_of(item(19)), "70");
              EXPECT_EQ(text_of(item(25)), "1e-09");
              EXPECT_TRUE(XtIsSensitive(button("Plot da/dN")));
              press("Abbreviations");
            },
            [] {
              Widget abb = XtNameToWidget(toplevel, "*ftgAbbreviations");
              ASSERT_NE(abb, nullptr);
              // Counts the direct children of toplevel that hold the list, so a second frame for
              // it would be noticed.
              int frames = 0;
              CompositeWidget c = reinterpret_cast<CompositeWidget>(toplevel);
              for (Cardinal i = 0; i < c->composite.num_children; i++)
                if (XtNameToWidget(c->composite.children[i], "ftgAbbreviations"))
                  frames++;
              EXPECT_EQ(frames, 1);
              std::vector<std::string> list =
                  xth::get_strings(VyxDialogGetItemWidget(abb, 0), "vyxList");
              EXPECT_EQ(list.size(), 39u);
              if (!list.empty()) {
                EXPECT_EQ(list.front(), "A     - Annealed");
                EXPECT_EQ(list.back(), "VAR   - Vacuum Arc Remelted");
              }
            },
            [] { press("Dismiss"); }, // the list is the topmost frame
            [] { press("Use Data"); }});
  EXPECT_EQ(result, 1);
  EXPECT_EQ(rec.uts, 70);

  // A code the table does not hold: said, no constants and nothing to use.
  FtgFNKPropsRec unknown = {};
  std::snprintf(unknown.mat_code, sizeof unknown.mat_code, "M7HB11AB9");
  // A recognisable value that must survive the failed look-up; it is checked after the browser is
  // discarded.
  unknown.C = 5e-9;
  std::vector<std::string> said;
  steps_in([&] { result = FtgBlockingMatData(0, 1.0, &unknown); },
           {[&] { said = answer("acknowledge", "Acknowledge"); },
            [] {
              for (const std::string &v : constants())
                EXPECT_EQ(v, "");
              EXPECT_FALSE(XtIsSensitive(button("Plot da/dN")));
              // Differs from the empty code, where the button stays sensitive and pressing it
              // brings up a message.
              EXPECT_FALSE(XtIsSensitive(button("Use Data")));
              press("Discard");
            }});
  EXPECT_EQ(said, std::vector<std::string>{"Material M7HB11AB9 not found in the US table"});
  EXPECT_EQ(result, 0);
  EXPECT_EQ(unknown.C, 5e-9) << "no C = -1 handed on";
}

TEST_F(FtgBrowse, UserMaterialTypedExportedAndTaken)
{
  char dir[] = "/tmp/ftg_user_XXXXXX";
  // mkdtemp writes the final name into dir, which therefore has to be a writable array and not a
  // literal.
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/mine";
  FtgFNKPropsRec rec = {};
  int result = -1;
  steps_in([&] { result = FtgBlockingMatData(0, 0.25, &rec); },
           {[] { pick(0); },
            [] {
              ASSERT_STREQ(XtName(shown_dialog()), "DB");
              EXPECT_EQ(num_items(shown_dialog()), 29);
              EXPECT_EQ(text_of(item(14)), "0");
              retype(item(14), "1e-10");
            },
            [&] {
              // Set before the press, so that the path is already there when "Export" asks for a
              // file.
              xth::file_answer = path.c_str();
              press("Export");
            },
            [] { press("Accept"); },
            [] {
              EXPECT_EQ(text_of(item(1)), "user defined material");
              press("Use Data");
            }});
  EXPECT_EQ(result, 1);
  EXPECT_STREQ(rec.mat_code, "UserDefine");
  // 1e-10f widened to double is not the double 1e-10, so a comparison with the plain literal would
  // fail.
  EXPECT_EQ(rec.C, double(1e-10f)) << "a user material keeps float precision";
  FILE *f = std::fopen(path.c_str(), "r");
  ASSERT_NE(f, nullptr);
  char line[80];
  int n = 0;
  std::string seventh;
  while (std::fgets(line, sizeof line, f))
    if (++n == 7)
      seventh = line;
  std::fclose(f);
  unlink(path.c_str());
  rmdir(dir);
  EXPECT_EQ(n, 14);
  // C is on the seventh line, the same place it has among the 14 constant fields.
  EXPECT_EQ(seventh, "C: 1e-10\n");
}

TEST_F(FtgBrowse, RatePlotFileHoldsBothCurves)
{
  char dir[] = "/tmp/ftg_browse_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/rates.txt";
  FtgFNKPropsRec rec = {};
  std::snprintf(rec.mat_code, sizeof rec.mat_code, "M7HB11AB1");
  int result = -1;
  steps_in([&] { result = FtgBlockingMatData(0, 0.25, &rec); },
           {[] { press("Plot da/dN"); },
            [&] {
              ASSERT_STREQ(XtName(shown_dialog()), "ftgHistPlot");
              // Two curves of 101 points each, stored one after the other: 0 to 100 and 101 to
              // 201.
              EXPECT_EQ(xth::get_int(item(0), "vyxXYNumPoints"), 202);
              shoot("ftg_rate_plot");
              xth::file_answer = path.c_str();
              press("File");
            },
            [] { press("Dismiss"); }, [] { press("Discard"); }});
  EXPECT_EQ(result, 0);
  FILE *f = std::fopen(path.c_str(), "r");
  ASSERT_NE(f, nullptr);
  std::vector<std::pair<double, double>> pts;
  double x, y;
  while (std::fscanf(f, "%lg\t%lg\n", &x, &y) == 2)
    pts.emplace_back(x, y);
  std::fclose(f);
  unlink(path.c_str());
  rmdir(dir);
  ASSERT_EQ(pts.size(), 202u);
  FtgMdbMatInit(0);
  // Room for more than the 202 points the call is expected to give.
  float cx[250], cy[250];
  int counts[2];
  ASSERT_EQ(ftg_dadn_curves(&rec, 0, 0.25, cx, cy, counts), 202);
  for (size_t i = 0; i < 202; i++) {
    char t[64];
    // The computed values go through the same %g text as the file before the exact comparison,
    // since %g keeps six significant digits: 0.123456789 becomes 0.123457.
    std::snprintf(t, sizeof t, "%g\t%g", double(cx[i]), double(cy[i]));
    double ex, ey;
    std::sscanf(t, "%lg\t%lg", &ex, &ey);
    EXPECT_EQ(pts[i].first, ex) << i;
    EXPECT_EQ(pts[i].second, ey) << i;
  }
  EXPECT_EQ(pts[0].second, pts[101].second) << "common lower limit";
  EXPECT_EQ(pts[100].second, pts[201].second) << "common upper limit";
}

} // namespace
