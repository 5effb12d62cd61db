/*
 * Drives the fatigue tool's window on a test X display with clicks and typing, and compares what
 * the widgets show with the shared settings record and the computed life. Work that opens a modal
 * window blocks its caller, so the steps inside it are put on timers first and run from the
 * window's own event loop. The fixture resets the record, opens the display and moves into a fresh
 * temporary directory, which the file boxes then list. The tests go from single dialogs to
 * complete life computations, report pages and the printed PostScript, checked against closed
 * forms and rendered pixels.
 */
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>

#include <X11/CompositeP.h>
#include <X11/StringDefs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Dgb/test/dgb_drive.h"
#include "Ftg/FtgHistory.h"
#include "Ftg/FtgMdb.h"
#include "Ftg/FtgPredict.h"
#include "Ftg/FtgReports.h"
#include "Ftg/FtgTool.h"
#include "Ftg/ftg_ui_int.h"
#include "Utl/utl_mm.h"
#include "Xtk/dialog.h"
#include "Xtk/field.h"
#include "Xtk/label.h"
#include "Xtk/pasteup.h"
#include "Xtk/scrollbox.h"
#include "Xtk/test/xtest_host.h"
#include "Xtk/xyplot.h"

// The crack page's history record (its module is not linked here).
struct SIFHist {
  // The length of both arrays. The tests point them into vectors that CentreCrack owns, so the
  // crack object has to outlive the use of this record.
  int n_pts;
  float *x_a;
  float *y_K;
};

namespace {

using namespace dgbt;

constexpr double kPi = 3.14159265358979323846;

// The record is shared by the whole process: what a test writes here is what the open window works
// on, and it outlasts the test unless the fixture resets it.
FtgData
D()
{
  return ftg_global_data();
}

// The window's items come in threes, one triple per setting: row k has its caption at 3k, its
// "Configure" button at 3k + 1 and its text field at 3k + 2. Row 3, the growth model, therefore
// has items 9, 10 and 11.
Widget
tool_item(int i)
{
  return VyxDialogGetItemWidget(static_cast<Widget>(D()->db), i);
}

std::string
field(int k)
{
  return text_of(tool_item(3 * k + 2));
}

// Finds the button by its widget name among the dialog's direct children, since the bottom buttons
// are not reached through item numbers. An unknown name, or a window not yet made, records a
// failure and gives null.
Widget
tool_button(const char *label)
{
  CompositeWidget d = reinterpret_cast<CompositeWidget>(D()->db);
  for (Cardinal i = 0; d && i < d->composite.num_children; ++i)
    if (!std::strcmp(XtName(d->composite.children[i]), label))
      return d->composite.children[i];
  ADD_FAILURE() << "no tool button " << label;
  return nullptr;
}

// Opens the choice dialog of row k: 0 units, 1 history, 2 its transfer, 3 growth, 4 retardation, 5
// loads, 6 their transfer, 7 initial flaw, 8 thickness. Events are pumped before returning so that
// the dialog is up for the caller's next lookup.
void
configure(int k)
{
  xth::click(tool_item(3 * k + 1), 5, 5);
  xth::pump();
}

// The item of the shown dialog with that label.
Widget
labelled(const char *label)
{
  Widget d = shown_dialog();
  // The loop ends at the first index without an item, so it needs no count. When two items carry
  // the same label the first one is taken.
  for (int i = 0; Widget w = VyxDialogGetItemWidget(d, i); i++)
    if (label_of(w) == label)
      return w;
  ADD_FAILURE() << "no item " << label;
  return nullptr;
}

// The child of a top-level box (a message box) with that label.
Widget
labelled_child(const char *box, const char *label)
{
  Widget b = XtNameToWidget(toplevel, box);
  if (!b) {
    ADD_FAILURE() << "no " << box;
    return nullptr;
  }
  CompositeWidget c = reinterpret_cast<CompositeWidget>(b);
  for (Cardinal i = 0; i < c->composite.num_children; i++)
    if (label_of(c->composite.children[i]) == label)
      return c->composite.children[i];
  ADD_FAILURE() << "no button " << label;
  return nullptr;
}

// Counts upwards until the dialog has no item at the index, which relies on item numbers having no
// gaps.
int
num_items(Widget dialog)
{
  int n = 0;
  while (VyxDialogGetItemWidget(dialog, n))
    n++;
  return n;
}

// Runs trigger, whose work opens a modal window, with the steps run inside it 400 ms apart.
void
modal(const std::function<void()> &trigger, const std::vector<std::function<void()>> &steps)
{
  // The counter and the steps are captured by reference by timers that fire while trigger() is
  // still blocked. Three steps run at 400, 800 and 1200 ms, each in whatever window is open by
  // then. A missing step leaves the count short; a failed ASSERT inside a step does not, since it
  // leaves only that step.
  int ran = 0;
  for (size_t i = 0; i < steps.size(); i++)
    xth::at(400 * int(i + 1), [&, i] {
      steps[i]();
      ran++;
    });
  // The timers have to be set before this call, because it does not return until the last step has
  // closed the modal window.
  trigger();
  xth::pump();
  xth::pump_for(100);
  EXPECT_EQ(ran, int(steps.size())) << "a step found no window to act on";
}

// Replaces a field's text as a user does. Until the toolkit has seen a click in a dialog the
// keys reach the field under the pointer, afterwards the field clicked: so a dialog's fields
// are all typed in one step.
void
enter(Widget field, const char *text)
{
  retype(field, text);
}

void
choose(const char *label)
{
  Widget w = labelled(label);
  if (w)
    xth::click(w, 5, 5);
}

// The acknowledgement box shown now: its lines, acknowledged.
std::vector<std::string>
acknowledge()
{
  Widget b = XtNameToWidget(toplevel, "acknowledge");
  if (!b)
    return {};
  // The lines are read before the click, because the click takes the box down. With no box shown
  // the result is empty, which callers compare as "nothing was said".
  std::vector<std::string> lines = xth::get_strings(b, "vyxText");
  xth::click(xth::nth_child(b, 0), 5, 5);
  return lines;
}

// The frame of a shown plot dialog of that name.
Widget
plot_dialog(const char *name)
{
  // A dialog of another name gives null, so a caller can use this both to assert that the right
  // plot is up and to ask whether one came up at all.
  Widget d = shown_dialog();
  return d && !std::strcmp(XtName(d), name) ? d : nullptr;
}

// Centre crack in a wide plate, K = S sqrt(pi a), S = 100 MPa, a from 1 to 10 mm (in m).
struct CentreCrack {
  // The storage behind h. The default lengths are in metres; a scale of 1000 would give the same
  // crack in millimetres.
  std::vector<float> a, K;
  SIFHist h{};
  explicit CentreCrack(double scale = 1)
  {
    for (int i = 0; i < 50; i++) {
      a.push_back(float(scale * (0.001 + 0.009 * i / 49)));
      K.push_back(float(100 * std::sqrt(kPi * a.back())));
    }
    // Taken after the vectors are filled, because push_back may move their storage and leave
    // earlier pointers dangling.
    h = SIFHist{50, a.data(), K.data()};
  }
};

// Integrates da / (C * (dS * sqrt(pi * a))^m) from a0 to a, the life of a centre crack under the
// Paris law. For C = 1e-11, m = 3, dS = 100, from 0.001 to 0.01: e = -0.5, the powers are 10 and
// 31.62, and -21.62 / -2.784e-5 gives 776634 cycles. The exponent m = 2 is excluded, since e is
// then 0 and the formula divides by it.
double
centre_life(double C, double m, double dS, double a0, double a)
{
  const double e = 1 - m / 2;
  return (std::pow(a, e) - std::pow(a0, e)) / (e * C * std::pow(dS * std::sqrt(kPi), m));
}

class FtgTool : public ::testing::Test {
protected:
  void SetUp() override
  {
    // Comes before the display is opened, so that the window is built on a cleared record and not
    // on what an earlier test left.
    FtgLifeReset(D());
    ASSERT_TRUE(xth::open(1100, 950));
    xth::watchdog(90);
    xth::move_to(toplevel, 600, 500);
    snprintf(dir_, sizeof dir_, "/tmp/ftg_tool_%d_XXXXXX", int(getpid()));
    ASSERT_NE(mkdtemp(dir_), nullptr);
    ASSERT_NE(getcwd(old_cwd_, sizeof old_cwd_), nullptr);
    // The tests rely on the working directory: the file boxes are expected to list the files
    // written here, and a bare file name typed for the hardcopy lands here too.
    ASSERT_EQ(chdir(dir_), 0);
  }
  void TearDown() override
  {
    // The answer is a plain pointer into a string local to the test, which is already gone by now,
    // so it is cleared before the window is closed.
    xth::file_answer = nullptr;
    xth::close();
    FtgLifeReset(D());
    // The directory is left before it is removed. The files are unlinked next because rmdir takes
    // only an empty directory; one missing from made_ would leave it behind.
    EXPECT_EQ(chdir(old_cwd_), 0);
    for (const std::string &f : made_)
      unlink(f.c_str());
    rmdir(dir_);
  }
  std::string write(const char *name, const std::string &text)
  {
    std::string path = std::string(dir_) + "/" + name;
    FILE *f = fopen(path.c_str(), "w");
    EXPECT_NE(f, nullptr);
    if (f) {
      fputs(text.c_str(), f);
      fclose(f);
    }
    // Noted for TearDown even when the file could not be opened; unlinking a path that does not
    // exist does no harm.
    made_.push_back(path);
    return path;
  }
  // A y inside row j of the file box's list.
  int row_y(int j)
  {
    XFontStruct *f = XLoadQueryFont(xth::display(), "*helvetica-medium-r-*-100*");
    EXPECT_NE(f, nullptr);
    if (!f)
      return 0;
    // A row is as high as the font's ascent plus twice its descent, and the first starts 7 pixels
    // down. With ascent 10 and descent 3 a row is 16 high, so row 0 gives 7 + 8 - 1 = 14 and row 2
    // gives 46. The font has to be the one the list draws with, or clicks for the later rows drift
    // onto neighbours.
    const int descent = f->max_bounds.descent, item = f->max_bounds.ascent + 2 * descent;
    XFreeFont(xth::display(), f);
    return 7 + j * item + item / 2 - descent / 2;
  }
  // Chooses "Read From File" and picks the first file of the box; then does `then` in the
  // history plot.
  void read_history(const std::function<void()> &then)
  {
    // Three steps follow: pick row 0 of the file box, accept it, and run the caller's step in the
    // plot that comes up. The caller's step has to close that plot, or modal() stays blocked. The
    // wanted history file must be the first one listed.
    configure(1);
    modal([] { choose("Read From File"); },
          {[&] {
             Widget box = XtNameToWidget(toplevel, "frame.filescroll");
             ASSERT_NE(box, nullptr);
             xth::click(XtNameToWidget(box, "listbox"), 20, row_y(0));
           },
           [] { xth::click(XtNameToWidget(toplevel, "frame.filescroll.Accept"), 5, 5); }, then});
  }
  // Holds the mkdtemp template, whose trailing X characters are replaced in place by the name of
  // the directory made.
  char dir_[64];
  char old_cwd_[4096];
  // Full paths of the files to unlink at the end. Tests add the ones that the tool itself writes,
  // not just those from write().
  std::vector<std::string> made_;
};

TEST_F(FtgTool, FirstOpeningShowsTheDefaultsAndCancelOnlyHides)
{
  FtgLife(0, nullptr);
  xth::pump();
  ASSERT_NE(D()->db, nullptr);
  EXPECT_EQ(num_items(static_cast<Widget>(D()->db)), 27);
  const char *labels[9] = {"Units:",
                           "SIF History:",
                           "SIF Transfer Function:",
                           "Fatigue Growth Model:",
                           "Retardation Model:",
                           "Loads Model:",
                           "Loads Transfer Function:",
                           "Initial Flaw Size:",
                           "Thickness:"};
  const char *texts[9] = {
      "ksi - in",       "none specified", "effective K = 1 * K + 0", "none specified",
      "no retardation", "none specified", "effective S = 1 * S + 0", "from history data",
      "thickness: 1"};
  for (int k = 0; k < 9; k++) {
    EXPECT_EQ(label_of(tool_item(3 * k)), labels[k]);
    EXPECT_EQ(label_of(tool_item(3 * k + 1)), "Configure");
    EXPECT_EQ(field(k), texts[k]);
    // Form rows step by two: the first setting sits at 2 and the ninth at 18.
    EXPECT_EQ(xth::get_int(tool_item(3 * k + 2), "vyxFormY"), 2 * k + 2);
  }
  EXPECT_FALSE(XtIsSensitive(tool_button("Fatigue Life")));
  EXPECT_TRUE(XtIsSensitive(tool_button("Reports")));
  xth::screenshot(xth::capture(static_cast<Widget>(D()->frame)), "ftg_tool_window");

  xth::click(tool_button("Cancel"), 5, 5);
  xth::pump();
  EXPECT_FALSE(XtIsManaged(static_cast<Widget>(D()->frame)));
  // A value that differs from the default of 1, written behind the window's back: if the second
  // opening applied the defaults again, the check below would read 1.
  D()->thickness = 2;
  FtgLife(0, nullptr);
  xth::pump();
  EXPECT_TRUE(XtIsManaged(static_cast<Widget>(D()->frame)));
  EXPECT_EQ(D()->thickness, 2) << "a second opening keeps the settings";

  // With nothing configured a report has no panel to offer: it says so.
  std::vector<std::string> said;
  // Item 2 is the chooser button of the report's first panel. With no kind to offer, pressing it
  // brings a message in place of the chooser, so the second step acknowledges that and the third
  // closes the report dialog.
  modal(
      [] { xth::click(tool_button("Reports"), 5, 5); },
      {[] { xth::click(item(2), 5, 5); }, [&] { said = acknowledge(); }, [] { press("Cancel"); }});
  EXPECT_EQ(said, std::vector<std::string>{"There in no information available to create a report"});
}

TEST_F(FtgTool, CentreCrackLifeSetThroughTheDialogsMatchesTheClosedForm)
{
  CentreCrack crack;
  // The first argument 1 goes with a model history, while the calls with 0 pass none. The history
  // is handed over here but still has to be chosen as the source in row 1.
  FtgLife(1, &crack.h);
  xth::pump();
  configure(1);
  modal([] { choose("Use Current Model Data"); }, {[] {
          ASSERT_NE(plot_dialog("ftgHistPlot"), nullptr);
          EXPECT_EQ(xth::get_int(item(0), "vyxXYNumPoints"), 50);
          shoot("ftg_history_plot");
          press("Use Data");
        }});
  EXPECT_EQ(field(1), "Current Model Data");
  configure(0);
  choose("MPa - m");
  xth::pump();
  EXPECT_EQ(field(0), "MPa - m");
  EXPECT_EQ(D()->units, 3);
  // A history and units are not enough: the growth law and the loading are still missing, and the
  // button comes alive only after both are set below.
  EXPECT_FALSE(XtIsSensitive(tool_button("Fatigue Life")));

  configure(3);
  // Both numbers are typed in one step and accepted in the next, because the keyboard focus of the
  // dialog changes with its first click. Each label is followed by its field, so C is item 2 and n
  // item 4.
  modal([] { choose("Paris"); }, {[] {
                                    enter(item(2), "1e-11");
                                    enter(item(4), "3");
                                  },
                                  [] { press("Accept"); }});
  EXPECT_EQ(field(3), "Paris: C = 1e-11, n = 3 : ");
  configure(5);
  modal([] { choose("Constant Amplitude"); },
        {[] { enter(item(2), "0"); }, [] { press("Accept"); }});
  EXPECT_EQ(field(5), "Constant Amplitude: R=0");
  ASSERT_TRUE(XtIsSensitive(tool_button("Fatigue Life")));

  const std::string out = std::string(dir_) + "/life.txt";
  made_.push_back(out);
  // Stands in for the name a user would give when "File" is pressed. It points into out, which
  // lives until the end of the test.
  xth::file_answer = out.c_str();
  int shown_points = -1;
  modal([] { xth::click(tool_button("Fatigue Life"), 5, 5); },
        {[&] {
           ASSERT_NE(plot_dialog("ftgXYPlot"), nullptr);
           shown_points = xth::get_int(item(0), "vyxXYNumPoints");
           shoot("ftg_life_plot");
           press("File");
         },
         [] { press("Dismiss"); }});
  EXPECT_EQ(FtgLifeAvail(), 1);
  int n;
  float *N, *a;
  // The three results are the number of points, the cycles and the crack lengths. The count has to
  // equal what the plot was given.
  FtgGetLifeData(&n, &N, &a);
  EXPECT_EQ(shown_points, n);

  // The file holds the plotted points, one "%g\t%g" line each.
  FILE *f = fopen(out.c_str(), "r");
  ASSERT_NE(f, nullptr);
  std::vector<std::pair<double, double>> pts;
  char line[128];
  while (fgets(line, sizeof line, f)) {
    double x, y;
    char tail[8];
    // The third conversion catches anything left after the two numbers: a clean line gives 2, one
    // with a third word gives 3.
    ASSERT_EQ(sscanf(line, "%lf\t%lf%1s", &x, &y, tail), 2) << line;
    // White space in a sscanf format matches any white space, so the tab itself needs its own
    // check.
    ASSERT_NE(strchr(line, '\t'), nullptr);
    pts.emplace_back(x, y);
  }
  fclose(f);
  ASSERT_EQ(int(pts.size()), n);
  // The last point is the life to 0.01 m, the value that centre_life gives for these constants.
  // Half a percent, about 3883 cycles, is allowed for the numerical integration.
  EXPECT_NEAR(pts.back().first, 776634, 0.005 * 776634);
  // Starts at 1 because at the initial length the closed form is 0, and a tolerance relative to it
  // would be 0 as well.
  for (size_t k = 1; k < pts.size(); k++)
    EXPECT_NEAR(pts[k].first, centre_life(1e-11, 3, 100, 0.001, pts[k].second),
                0.005 * centre_life(1e-11, 3, 100, 0.001, pts[k].second))
        << "point " << k;
}

// What pressing "Fatigue Life" shows: the acknowledged lines and whether a life plot came up.
struct Shown {
  // The lines of all boxes acknowledged during the one press, joined in the order they appeared.
  std::vector<std::string> said;
  bool plot = false;
};

// Presses the button without knowing whether a plot or a message will follow. Four looks, 400 ms
// apart, close whatever is up and note it, so a message followed by a second window is handled as
// well. This is why modal() is not used: it needs the steps to be known beforehand.
Shown
press_fatigue_life()
{
  Shown s;
  auto look = [&s] {
    if (XtNameToWidget(toplevel, "acknowledge")) {
      for (const std::string &l : acknowledge())
        s.said.push_back(l);
    } else if (plot_dialog("ftgXYPlot")) {
      s.plot = true;
      press("Dismiss");
    }
  };
  int step = 0;
  // Each look sets the timer for the next one. It refers to the locals of this function by
  // reference, so it must not be pending when the function returns.
  std::function<void()> again = [&] {
    look();
    if (++step < 4)
      xth::at(400, again);
  };
  xth::at(400, again);
  xth::click(tool_button("Fatigue Life"), 5, 5);
  xth::pump();
  // When nothing modal opens, the click returns at once and looks are still due; waiting for the
  // fourth keeps the timers from outliving s and step.
  while (step < 4)
    xth::pump_for(100);
  return s;
}

TEST_F(FtgTool, EveryLoadingAndLawThroughTheWindow)
{
  // A spectrum of one cycle from 0 to 1, named in a history file's header.
  const std::string fsf = write("one.fsf", "1 1 1\n1 1\n1 b\n1 1\n1 e\n0 1\n");
  // The header between the percent lines carries settings: the units, and the spectrum file whose
  // reading sets the loads model to 2. The points below are in millimetres, as the units say.
  std::string hst = "%\nunits: mpa_mm\nspectrum: " + fsf + "\n%%\n";
  for (int i = 0; i < 50; i++) {
    const double a = 1 + 9.0 * i / 49;
    char pair[64];
    // Nine significant digits are enough to carry a float through text unchanged.
    snprintf(pair, sizeof pair, "%.9g %.9g\n\n", a, 100 * std::sqrt(kPi * a));
    hst += pair;
  }
  const std::string path = write("centre.hst", hst);
  const std::string none = "No life integration exists for this growth law and loading.";
  // Expected where DK_0 is 1000, which lies above the whole history: K runs from 177 at 1 mm to
  // 560 at 10 mm.
  const std::vector<std::string> below = {"The stress intensity factor range is less than the",
                                          "threshold value for a crack of this initial length.",
                                          "This crack will not grow under fatigue loading."};
  const std::vector<std::string> no_ys = {"A non-zero yield stress must be specified before",
                                          "the Willenborg retardation model can be used."};
  // One row per combination of loading, law and retardation. The ys value goes to the Paris
  // record, DK_0 to the FNK record and C to both, so a row can spoil one input without a new
  // record. The lines in said have to match exactly, and are empty where a plot is expected.
  struct Case {
    const char *what;
    int loads, law, retard;
    float ys, DK_0, C;
    bool plot;
    std::vector<std::string> said;
  } cases[] = {
      {"constant FNK", 1, FTG_GROWTH_FNK, 0, 0, 0, 1e-11f, true, {}},
      {"constant Paris", 1, FTG_GROWTH_PARIS, 0, 0, 0, 1e-11f, true, {}},
      {"constant Sinh", 1, FTG_GROWTH_SINH, 0, 0, 0, 1e-11f, true, {}},
      {"constant lookup", 1, FTG_GROWTH_LOOKUP, 0, 0, 0, 1e-11f, false, {none}},
      {"constant FNK below threshold", 1, FTG_GROWTH_FNK, 0, 0, 1000, 1e-11f, false, below},
      {"spectrum FNK", 2, FTG_GROWTH_FNK, 0, 0, 0, 1e-11f, true, {}},
      {"spectrum FNK below threshold", 2, FTG_GROWTH_FNK, 0, 0, 1000, 1e-11f, false, below},
      {"spectrum FNK refused",
       2,
       FTG_GROWTH_FNK,
       0,
       0,
       0,
       -1,
       false,
       {"FtgSpectrumFNKLife: growth constants C = -1, n = 3 unusable (unknown material?)"}},
      {"spectrum Paris", 2, FTG_GROWTH_PARIS, 0, 0, 0, 1e-11f, true, {}},
      {"spectrum Paris Willenborg", 2, FTG_GROWTH_PARIS, 1, 500, 0, 1e-11f, true, {}},
      {"spectrum Paris Willenborg without ys", 2, FTG_GROWTH_PARIS, 1, 0, 0, 1e-11f, false, no_ys},
      {"spectrum Sinh", 2, FTG_GROWTH_SINH, 0, 0, 0, 1e-11f, false, {none}},
      {"spectrum lookup", 2, FTG_GROWTH_LOOKUP, 0, 0, 0, 1e-11f, false, {none}},
  };
  FtgLife(0, nullptr);
  xth::pump();
  FtgData d = D();
  FILE *fp = fopen(path.c_str(), "r");
  ASSERT_NE(fp, nullptr);
  // The file is read directly, without the window's dialogs, so the source code hist_data has to
  // be set by hand below.
  ASSERT_EQ(FtgReadHistory(fp, d), 1);
  fclose(fp);
  ASSERT_EQ(d->loads_model, 2);
  // Kept to show after the loop that no computation replaced or copied away the spectrum held by
  // the record.
  FtgSpectrum spectrum = d->spect_data->spectrum;
  d->hist_data = 2;
  // The law records are made up front for every case of the table. They come zeroed, so fields not
  // set here, such as the material names, are empty.
  d->paris_data = static_cast<FtgParisData>(utl_calloc(1, sizeof(FtgParisDataRec)));
  d->paris_data->n = 3;
  d->sinh_data = static_cast<FtgSinhData>(utl_calloc(1, sizeof(FtgSinhDataRec)));
  d->sinh_data->A = 0.5f, d->sinh_data->B = 2, d->sinh_data->C = -1.2f, d->sinh_data->D = -7.5f;
  d->lookup_data = static_cast<FtgLookUpData>(utl_calloc(1, sizeof(FtgLookUpDataRec)));
  d->fnk_data = static_cast<FtgFNKMatProps>(utl_calloc(1, sizeof(FtgFNKPropsRec)));
  FtgFNKMatProps m = d->fnk_data;
  // K_Ic is set far above the history's largest K of 560, so that the final fracture limit does
  // not end the growth early.
  m->ys = 524, m->K_Ic = 1e6, m->n = 3, m->R_cl = 0.7, m->alpha = 1.9, m->S_ratio = 0.3;
  // The cases share one record and run in order. The first one computes a life, so the later cases
  // that are refused have a real result to leave untouched.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    d->loads_model = c.loads;
    d->growth_model = c.law;
    d->retard_model = c.retard;
    d->paris_data->ys = c.ys;
    d->paris_data->C = c.C;
    m->C = c.C;
    m->DK_0 = c.DK_0;
    // The settings were written straight into the record, so the button has to be told to look at
    // them again; a click on an insensitive button would do nothing.
    ftg_update_compute_button(d);
    int n0;
    float *N, *a;
    FtgGetLifeData(&n0, &N, &a);
    // A copy, because N is fetched again after the press and the comparison needs the values from
    // before it.
    const std::vector<float> before(N, N + n0);
    const int avail = FtgLifeAvail();
    const Shown s = press_fatigue_life();
    EXPECT_EQ(s.plot, c.plot);
    EXPECT_EQ(s.said, c.said);
    int n;
    FtgGetLifeData(&n, &N, &a);
    if (c.plot) {
      EXPECT_EQ(FtgLifeAvail(), 1);
    } else {
      EXPECT_EQ(FtgLifeAvail(), avail) << "a life not computed leaves the last one";
      EXPECT_EQ(std::vector<float>(N, N + n), before);
    }
  }
  // The same pointer, not just an equal spectrum: the thirteen runs above worked on it without
  // putting another in its place.
  EXPECT_EQ(d->spect_data->spectrum, spectrum);

  // The spectrum read in the editor becomes the tool's own: what the editor clears and
  // discards afterwards leaves the tool computing on it.
  configure(5);
  // Four steps inside the spectrum editor: open the file box, take the first file listed, accept
  // it and leave the editor. The star in the lookup finds the box at any depth below the top-level
  // window.
  modal([] { choose("Spectrum Loading"); },
        {[] { press("Read Spectrum"); },
         [&] {
           Widget box = XtNameToWidget(toplevel, "*filescroll");
           ASSERT_NE(box, nullptr);
           xth::click(XtNameToWidget(box, "listbox"), 20, row_y(0));
         },
         [] { xth::click(XtNameToWidget(toplevel, "*filescroll.Accept"), 5, 5); },
         [] { press("Dismiss"); }});
  ASSERT_EQ(d->loads_model, 2);
  EXPECT_EQ(FtgSpectCountCycles(d->spect_data->spectrum), 1);
  // A different pointer shows that the record took over the spectrum read in the editor and
  // dropped the one from the history file.
  EXPECT_NE(d->spect_data->spectrum, spectrum);
  configure(5);
  // Leaving the editor after a clear brings up a question, which "Discard" answers. The record
  // must still have its own cycle afterwards.
  modal([] { choose("Spectrum Loading"); },
        {[] { press("Clear All"); }, [] { press("Dismiss"); },
         [] { xth::click(labelled_child("message", "Discard"), 5, 5); }});
  EXPECT_EQ(d->loads_model, 2);
  // The table ended with the lookup law, which has no integration for a spectrum, so a computable
  // law is set before the last press.
  d->growth_model = FTG_GROWTH_PARIS;
  d->retard_model = 0;
  d->paris_data->C = 1e-11f;
  ftg_update_compute_button(d);
  EXPECT_TRUE(press_fatigue_life().plot);
  EXPECT_EQ(FtgSpectCountCycles(d->spect_data->spectrum), 1);
}

TEST_F(FtgTool, HistoryFromTheModelOrAFileIsShownToAcceptOrDiscard)
{
  // This header sets units, a Paris law and a constant amplitude loading, so one file brings
  // everything a life needs. The name at the end of the Paris line shows up in the law's text.
  std::string hst = "%\nunits: mpa_m\nparis: 1e-11 3 0 plate\nconstant_amp: 0\n%%\n";
  for (int i = 0; i < 20; i++) {
    const double a = 0.001 + 0.009 * i / 19;
    char pair[64];
    snprintf(pair, sizeof pair, "%.9g %.9g\n\n", a, 100 * std::sqrt(kPi * a));
    hst += pair;
  }
  // The one file in the directory, so that read_history(), which takes the first row, is certain
  // to find it.
  write("centre.hst", hst);
  FtgLife(0, nullptr);
  xth::pump();

  // Without model history the model choice cannot be taken; Cancel changes nothing.
  configure(1);
  EXPECT_FALSE(XtIsSensitive(labelled("Use Current Model Data")));
  EXPECT_TRUE(XtIsSensitive(labelled("Read From File")));
  press("Cancel");
  xth::pump();
  EXPECT_EQ(field(1), "none specified");

  // A freshly read file discarded: no history, while its header's settings stay.
  int points = -1;
  read_history([&] {
    ASSERT_NE(plot_dialog("ftgHistPlot"), nullptr);
    points = xth::get_int(item(0), "vyxXYNumPoints");
    press("Discard");
  });
  EXPECT_EQ(points, 20);
  EXPECT_EQ(field(1), "none specified");
  // The points are dropped with the discard, while the three settings below came from the header
  // and stay. The compute button is off because only the history is missing.
  EXPECT_EQ(D()->file_data, nullptr);
  EXPECT_EQ(field(0), "MPa - m");
  EXPECT_EQ(field(3), "Paris: C = 1e-11, n = 3 : plate");
  EXPECT_EQ(field(5), "Constant Amplitude: R=0");
  EXPECT_FALSE(XtIsSensitive(tool_button("Fatigue Life")));

  // Kept, the header alone makes a computable setting.
  read_history([] { press("Use Data"); });
  EXPECT_EQ(field(1), "History File: centre.hst");
  EXPECT_TRUE(XtIsSensitive(tool_button("Fatigue Life")));

  // The model history replaces the file's points and the field says so.
  CentreCrack crack;
  // Calling the tool again while it is open hands over a new history. Its text, "model history",
  // differs from "Current Model Data", which appears when the user picks the source in the dialog.
  FtgLife(1, &crack.h);
  xth::pump();
  EXPECT_EQ(field(1), "model history");
  EXPECT_EQ(D()->file_data->num_pts, 50);
  // An empty file name marks points that did not come from a file; the earlier name must not
  // linger beside the model's data.
  EXPECT_STREQ(D()->file_data->file, "");

  // Back to the file, then the model: the plot shows the model's own points.
  read_history([] { press("Use Data"); });
  EXPECT_EQ(D()->file_data->num_pts, 20);
  configure(1);
  EXPECT_TRUE(XtIsSensitive(labelled("Use Current Model Data")));
  // The record holds the file's 20 points at this moment, so a count of 50 shows that the model's
  // history was kept aside and brought back.
  modal([] { choose("Use Current Model Data"); }, {[&] {
          points = xth::get_int(item(0), "vyxXYNumPoints");
          press("Use Data");
        }});
  EXPECT_EQ(points, 50);
  EXPECT_EQ(field(1), "Current Model Data");

  // A model history discarded leaves none.
  configure(1);
  modal([] { choose("Use Current Model Data"); }, {[] { press("Discard"); }});
  EXPECT_EQ(field(1), "none specified");
  EXPECT_FALSE(XtIsSensitive(tool_button("Fatigue Life")));
}

TEST_F(FtgTool, ChoiceDialogsSetCodesTextsAndTheComputeButton)
{
  CentreCrack crack;
  // The model hands over a history, but no source is chosen in row 1 throughout this test. That is
  // why the compute button is still off at the end although a law and a loading have been set.
  FtgLife(1, &crack.h);
  xth::pump();
  FtgData d = D();

  // The dialog opens 20 pixels up and left of the pointer.
  configure(3);
  Window root, child;
  int rx, ry, px, py;
  unsigned mask;
  // The last coordinates are relative to the top-level window, as is the position of the dialog's
  // frame, which is its child. The two can be compared directly, wherever the top-level window
  // sits on the screen.
  XQueryPointer(xth::display(), XtWindow(toplevel), &root, &child, &rx, &ry, &px, &py, &mask);
  Widget frame = XtParent(shown_dialog());
  EXPECT_EQ(frame->core.x, px - 20);
  EXPECT_EQ(frame->core.y, py - 20);
  // Paris cancelled keeps the previous law.
  modal([] { choose("Paris"); }, {[] { press("Cancel"); }});
  EXPECT_EQ(field(3), "none specified");
  EXPECT_EQ(d->growth_model, 0);
  // The dialog works on a record, so one is made before the user decides. A non-null record
  // therefore does not mean that the law was chosen; growth_model says that.
  ASSERT_NE(d->paris_data, nullptr) << "the record is made for the dialog";

  // The cases are a sequence, not independent rows: "Sinh cancelled" expects the Paris text of the
  // case before it, and "FNK browser discarded" expects the lookup choice to persist. Moving a row
  // means revising the expected texts after it.
  struct Case {
    const char *what;
    int row;
    const char *choice;
    // Left empty for choices that take effect at once; those must not go through modal(), as no
    // window opens to run steps in.
    std::vector<std::function<void()>> steps; ///< in the dialog the choice opens
    std::string text;
    // A pointer to the integer member that the row's choice sets, so that one loop can check the
    // growth, retardation, loads and flaw codes.
    int FtgDataRec::*code;
    int value;
  } cases[] = {
      {"Paris accepted",
       3,
       "Paris",
       {[] {
          enter(item(2), "2e-10");
          enter(item(8), "plate");
        },
        [] { press("Accept"); }},
       "Paris: C = 2e-10, n = 0 : plate",
       &FtgDataRec::growth_model,
       2},
      {"Sinh cancelled",
       3,
       "Sinh",
       {[] { press("Cancel"); }},
       "Paris: C = 2e-10, n = 0 : plate",
       &FtgDataRec::growth_model,
       2},
      {"lookup cancelled is still chosen",
       3,
       "Lookup Table",
       {[] { press("Cancel"); }},
       "Lookup Table: ... ",
       &FtgDataRec::growth_model,
       4},
      {"FNK browser discarded",
       3,
       "Forman-Newman-de Koning",
       {[] { press("Discard"); }},
       "Lookup Table: ... ",
       &FtgDataRec::growth_model,
       4},
      {"Willenborg", 4, "Willenborg", {}, "Willenborg", &FtgDataRec::retard_model, 1},
      {"no retardation", 4, "no retardation", {}, "no retardation", &FtgDataRec::retard_model, 0},
      {"constant amplitude cancelled",
       5,
       "Constant Amplitude",
       {[] { press("Cancel"); }},
       "none specified",
       &FtgDataRec::loads_model,
       0},
      {"spectrum editor discarded",
       5,
       "Spectrum Loading",
       {[] { press("Clear All"); }, [] { press("Dismiss"); },
        [] { xth::click(labelled_child("message", "Discard"), 5, 5); }},
       "none specified",
       &FtgDataRec::loads_model,
       0},
      {"constant amplitude",
       5,
       "Constant Amplitude",
       {[] { enter(item(2), "0.1"); }, [] { press("Accept"); }},
       "Constant Amplitude: R=0.1",
       &FtgDataRec::loads_model,
       1},
      {"initial size",
       7,
       "Specify Initial Size",
       {[] { enter(item(2), "0.002"); }, [] { press("Accept"); }},
       "Initial Flaw Size: 0.002",
       &FtgDataRec::flaw_flag,
       1},
      {"from history after a size",
       7,
       "From History Data",
       {},
       "from history data",
       &FtgDataRec::flaw_flag,
       0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    configure(c.row);
    if (c.steps.empty()) {
      choose(c.choice);
      xth::pump();
    } else {
      const char *choice = c.choice;
      modal([choice] { choose(choice); }, c.steps);
    }
    EXPECT_EQ(field(c.row), c.text);
    // Read together with the text, since the two can disagree: a cancelled dialog has to leave
    // both the code and the field as they were.
    EXPECT_EQ(d->*c.code, c.value);
    EXPECT_FALSE(XtIsManaged(ftg_button_data[1].conf_data->frame)) << "the choice dialog is hidden";
  }
  // Unlike the Paris dialog, which leaves its record behind, the material browser leaves none when
  // it is discarded.
  EXPECT_EQ(d->fnk_data, nullptr);
  EXPECT_FLOAT_EQ(d->init_flaw_size, 0.002f) << "the size is kept, unused";
  EXPECT_FLOAT_EQ(d->const_R, 0.1f);
  EXPECT_FALSE(XtIsSensitive(tool_button("Fatigue Life"))) << "no history source was chosen";

  // A choice dialog's Cancel changes nothing; changing units converts nothing.
  configure(0);
  press("Cancel");
  xth::pump();
  EXPECT_EQ(field(0), "ksi - in");
  configure(0);
  choose("MPa - mm");
  xth::pump();
  EXPECT_EQ(field(0), "MPa - mm");
  EXPECT_EQ(d->units, 2);
  // Switching from ksi - in to MPa - mm changes the label and the code alone: the constant, the
  // last crack length and the initial size keep their numbers.
  EXPECT_FLOAT_EQ(d->paris_data->C, 2e-10f);
  EXPECT_EQ(d->file_data->a[49], double(crack.a[49]));
  EXPECT_FLOAT_EQ(d->init_flaw_size, 0.002f);
}

TEST_F(FtgTool, ParameterDialogsStoreOnAcceptAndKeepEverythingOnCancel)
{
  FtgLife(0, nullptr);
  xth::pump();
  FtgData d = D();
  // The three law records have to exist before the loop, because each case copies them to compare
  // after Cancel. The material names give that comparison something to lose.
  d->paris_data = static_cast<FtgParisData>(utl_calloc(1, sizeof(FtgParisDataRec)));
  d->sinh_data = static_cast<FtgSinhData>(utl_calloc(1, sizeof(FtgSinhDataRec)));
  d->lookup_data = static_cast<FtgLookUpData>(utl_calloc(1, sizeof(FtgLookUpDataRec)));
  std::snprintf(d->paris_data->material, 40, "old paris");
  std::snprintf(d->sinh_data->material, 40, "old sinh");
  std::snprintf(d->lookup_data->material, 40, "mine");
  // Markers in entries that the lookup dialog does not show. It edits the first entry of each
  // table, so 7 and 8 must survive both Cancel and Accept.
  d->lookup_data->da_dN[1] = 7;
  d->lookup_data->dK[9] = 8;
  // Longer than the 40 characters of the name field, so 39 characters and the terminating zero
  // remain.
  const std::string long_name(45, 'x');

  // Describes one parameter dialog: its opener, its layout and what to type. The first entry of
  // typed also serves the layout check, as value_row is the form row of that field.
  struct Case {
    const char *what;
    // Runs the dialog to its end and returns 1 for Accept and 0 for Cancel.
    int (*open)(FtgData);
    int items;
    std::vector<std::pair<int, const char *>> labels;
    int value_row; ///< form row of the edited field
    // Pairs of item number and text. Items left out keep what they show: the Sinh case skips item
    // 13, the yield stress.
    std::vector<std::pair<int, std::string>> typed;
    std::function<void()> check; ///< the record after Accept
  } cases[] = {
      {"SIF transfer",
       FtgSIFTransDB,
       6,
       {{0, "SIF History Transfer Function:"},
        {1, "effective K = factor * K + offset"},
        {2, "Factor"},
        {4, "Offset"}},
       3,
       {{3, "2"}, {5, "0.5"}},
       [d] {
         // Values such as 2 and 0.5 are exact in binary and are compared for equality; a Paris
         // constant such as 3e-10 uses the float comparison.
         EXPECT_EQ(d->hist_trans_data->factor, 2);
         EXPECT_EQ(d->hist_trans_data->offset, 0.5f);
       }},
      {"Paris",
       FtgParisDB,
       9,
       {{0, "Paris Model Parameters:"},
        {1, "intercept, C"},
        {3, "slope, n"},
        {5, "yield stress (for retardation)"},
        {7, "material name"}},
       2,
       {{2, "3e-10"}, {4, "3.2"}, {6, "450"}, {8, long_name}},
       [d, long_name] {
         EXPECT_FLOAT_EQ(d->paris_data->C, 3e-10f);
         EXPECT_FLOAT_EQ(d->paris_data->n, 3.2f);
         EXPECT_EQ(d->paris_data->ys, 450);
         EXPECT_EQ(std::string(d->paris_data->material), long_name.substr(0, 39));
       }},
      {"Sinh",
       FtgSinhDB,
       16,
       {{0, "Sinh Model Parameters:"},
        {1, "log(da/dN) = A*sinh(B*(log(DK)+C))+D"},
        {2, "A"},
        {10, "Kc"},
        {12, "yield stress (for retardation)"},
        {14, "material name"}},
       3,
       {{3, "0.5"}, {5, "2"}, {7, "-1.2"}, {9, "-7.5"}, {11, "60"}, {15, "steel"}},
       [d] {
         EXPECT_EQ(d->sinh_data->A, 0.5f);
         EXPECT_EQ(d->sinh_data->B, 2);
         EXPECT_EQ(d->sinh_data->C, -1.2f);
         EXPECT_EQ(d->sinh_data->D, -7.5f);
         EXPECT_EQ(d->sinh_data->Kc, 60);
         EXPECT_STREQ(d->sinh_data->material, "steel");
       }},
      {"lookup",
       FtgLookUpDB,
       7,
       {{0, "LookUp Model Parameters:"}, {1, "num data points"}, {3, "da_dN"}, {5, "dK"}},
       2,
       {{2, "12"}, {4, "0.5"}, {6, "3"}},
       [d] {
         // The count is typed as 12, and with points present Accept also gives the table its
         // standard name in place of "mine".
         EXPECT_EQ(d->lookup_data->n_pts, 12) << "stored as typed, also above 10";
         EXPECT_EQ(d->lookup_data->da_dN[0], 0.5f);
         EXPECT_EQ(d->lookup_data->dK[0], 3);
         EXPECT_EQ(d->lookup_data->da_dN[1], 7);
         EXPECT_EQ(d->lookup_data->dK[9], 8);
         EXPECT_STREQ(d->lookup_data->material, "Lookup Table Data");
       }},
      {"constant amplitude",
       FtgConstAmpDB,
       3,
       {{0, "Constant Amplitude Loads:"}, {1, "load ratio, R"}},
       2,
       {{2, "-1"}},
       [d] { EXPECT_EQ(d->const_R, -1); }},
      {"load transfer",
       FtgLinTransDB,
       6,
       {{0, "Load Transfer Function:"},
        {1, "effective load = factor * load + offset"},
        {2, "Factor"},
        {4, "Offset"}},
       3,
       {{3, "1.5"}, {5, "-2"}},
       [d] {
         EXPECT_EQ(d->trans_data->factor, 1.5f);
         EXPECT_EQ(d->trans_data->offset, -2);
       }},
      {"initial flaw",
       FtgInitialFlawDB,
       3,
       {{0, "Initial Flaw Size:"}, {1, "Initial Size"}},
       2,
       {{2, "0.01"}},
       [d] { EXPECT_EQ(d->init_flaw_size, 0.01f); }},
      {"thickness",
       FtgThicknessDB,
       2,
       {{0, "Thickness"}},
       1,
       {{1, "0.25"}},
       [d] { EXPECT_EQ(d->thickness, 0.25f); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The dialogs open at the pointer and grow with what is typed: keep them on the screen.
    xth::move_to(toplevel, 60, 60);
    // Cancel after typing: the record, names included, as it was.
    const FtgDataRec rec = *d;
    // The main record holds pointers to these, so comparing it alone would show a replaced record
    // but miss a change made inside one. Each is copied by value for that reason.
    const FtgTransferDataRec kt = *d->hist_trans_data, lt = *d->trans_data;
    const FtgParisDataRec pr = *d->paris_data;
    const FtgSinhDataRec sr = *d->sinh_data;
    const FtgLookUpDataRec lr = *d->lookup_data;
    int result = -1;
    std::vector<std::string> shown;
    // All fields are typed within one step, as the focus rule of enter() asks. The same texts are
    // typed in both rounds, first to be cancelled and then to be accepted.
    auto type_all = [&c] {
      for (const auto &t : c.typed)
        enter(item(t.first), t.second.c_str());
    };
    modal([&] { result = c.open(d); },
          {[&] {
             Widget dlg = shown_dialog();
             EXPECT_EQ(num_items(dlg), c.items);
             for (const auto &l : c.labels)
               EXPECT_EQ(label_of(item(l.first)), l.second);
             EXPECT_EQ(xth::get_int(item(c.typed[0].first), "vyxFormY"), c.value_row);
             EXPECT_EQ(xth::get_int(item(c.typed[0].first), "vyxFormX"), 2);
             // The texts are noted before anything is typed: they are what the record holds, and
             // the second opening has to show the same ones.
             for (const auto &t : c.typed)
               shown.push_back(text_of(item(t.first)));
             type_all();
           },
           [] { press("Cancel"); }});
    EXPECT_EQ(result, 0);
    // Compared byte by byte, so that a field no check names would still be noticed if Cancel let
    // it change.
    EXPECT_EQ(std::memcmp(&rec, d, sizeof rec), 0);
    EXPECT_EQ(std::memcmp(&kt, d->hist_trans_data, sizeof kt), 0);
    EXPECT_EQ(std::memcmp(&lt, d->trans_data, sizeof lt), 0);
    EXPECT_EQ(std::memcmp(&pr, d->paris_data, sizeof pr), 0);
    EXPECT_EQ(std::memcmp(&sr, d->sinh_data, sizeof sr), 0);
    EXPECT_EQ(std::memcmp(&lr, d->lookup_data, sizeof lr), 0);

    // The next opening shows the record again; Accept stores what was typed.
    std::vector<std::string> again;
    modal([&] { result = c.open(d); }, {[&] {
                                          for (const auto &t : c.typed)
                                            again.push_back(text_of(item(t.first)));
                                          type_all();
                                        },
                                        [] { press("Accept"); }});
    // Fails if the dialog kept its typed texts after Cancel, even when the record itself was left
    // alone.
    EXPECT_EQ(again, shown);
    EXPECT_EQ(result, 1);
    // The cases add to one another: values accepted here stay in the record, and the next case
    // takes its copies with them in it.
    c.check();
  }
  // Checked again after the later dialogs have run, to show that none of them touched the
  // shortened Paris name.
  EXPECT_STREQ(d->paris_data->material, std::string(39, 'x').c_str());
  EXPECT_EQ(d->paris_data->mat_ptr, nullptr);

  // A value that does not read as a number keeps the old one; 0 points keep the name.
  std::snprintf(d->lookup_data->material, 40, "kept");
  // The single "-" is no number, so the 0.5 accepted earlier has to stay. The 0 is a number and is
  // stored, but then the name is not replaced by the standard one.
  modal([&] { FtgLookUpDB(d); }, {[] {
                                    enter(item(2), "0");
                                    enter(item(4), "-");
                                  },
                                  [] { press("Accept"); }});
  EXPECT_EQ(d->lookup_data->n_pts, 0);
  EXPECT_EQ(d->lookup_data->da_dN[0], 0.5f);
  EXPECT_STREQ(d->lookup_data->material, "kept");
}

// The report's kind chooser shown now (a scroll box in a frame of its own under toplevel).
Widget
report_chooser()
{
  CompositeWidget top = reinterpret_cast<CompositeWidget>(toplevel);
  // Searches from the last child backwards, because newly made children are added at the end and
  // the chooser is the latest frame. Hidden frames left from earlier dialogs are skipped.
  for (Cardinal i = top->composite.num_children; i-- > 0;) {
    Widget f = top->composite.children[i];
    if (!XtIsManaged(f) || !XtIsComposite(f))
      continue;
    CompositeWidget c = reinterpret_cast<CompositeWidget>(f);
    for (Cardinal k = 0; k < c->composite.num_children; k++)
      if (XtIsSubclass(c->composite.children[k], vyxScrollboxWidgetClass))
        return c->composite.children[k];
  }
  return nullptr;
}

// The chooser's entries; then the entry of that text is chosen (none: Cancel).
std::vector<std::string>
choose_report(const char *text)
{
  Widget box = report_chooser();
  if (!box) {
    ADD_FAILURE() << "no report chooser";
    return {};
  }
  std::vector<std::string> list = xth::get_strings(box, "vyxList");
  // Static because the callback record carries a pointer to its characters, which may still be
  // read after this function has returned to the chooser's loop.
  static std::string chosen;
  // An index of -1 with no text is the answer for Cancel. It stays so for a null text, and also
  // for a text that is not in the list, so a misspelt kind shows up as an unspecified panel.
  VyxScrollboxCallbackRec rec = {-1, nullptr, 0, 0, 0};
  for (size_t i = 0; text && i < list.size(); i++)
    if (list[i] == text) {
      chosen = list[i];
      rec = {int(i), chosen.data(), 0, 0, 0};
    }
  // The selection is reported through the box's callback, without a mouse click, so it does not
  // depend on where an entry is drawn or whether the list is scrolled.
  XtCallCallbacks(box, XtNcallback, &rec);
  // The chooser's loop looks at its flag after each event: one wakes it.
  XEvent wake{};
  wake.xclient.type = ClientMessage;
  wake.xclient.window = XtWindow(box);
  wake.xclient.format = 32;
  XSendEvent(XtDisplay(box), XtWindow(box), False, NoEventMask, &wake);
  XFlush(XtDisplay(box));
  return list;
}

// Children of a paste-up of that class.
int
children_of_class(Widget w, WidgetClass wc)
{
  CompositeWidget c = reinterpret_cast<CompositeWidget>(w);
  int n = 0;
  // Counts direct children only, and counts subclasses too; a widget nested deeper is not seen.
  for (Cardinal i = 0; i < c->composite.num_children; i++)
    n += XtIsSubclass(c->composite.children[i], wc) ? 1 : 0;
  return n;
}

// A report page made through the dialog with the kinds of both panels ("" leaves a panel
// unspecified); the dialog's two fields as they were before "Accept".
Widget
make_report(const char *first, const char *second, std::vector<std::string> *fields = nullptr)
{
  // The steps are built from the panels asked for: each named kind adds one step to open the
  // chooser and one to answer it. Two kinds give five steps with the final Accept, none gives
  // Accept alone.
  std::vector<std::function<void()>> steps;
  for (int p = 0; p < 2; p++) {
    const char *kind = p == 0 ? first : second;
    if (!*kind)
      continue;
    // In the report dialog the chooser buttons are items 2 and 5, and the fields showing the
    // choices are the items right after them, 3 and 6.
    steps.push_back([p] { xth::click(item(p == 0 ? 2 : 5), 5, 5); });
    steps.push_back([kind] { choose_report(kind); });
  }
  steps.push_back([fields] {
    // Read before Accept is pressed, because that closes the dialog and the fields with it.
    if (fields)
      *fields = {text_of(item(3)), text_of(item(6))};
    press("Accept");
  });
  modal([] { xth::click(tool_button("Reports"), 5, 5); }, steps);
  xth::pump();
  // The page is looked up by its fixed name. Callers destroy it before making another, or this
  // could return the old page.
  Widget page = XtNameToWidget(toplevel, "hc");
  EXPECT_NE(page, nullptr);
  return page;
}

TEST_F(FtgTool, ReportPagesShowTheChosenPanelsAndPrint)
{
  CentreCrack crack;
  FtgLife(1, &crack.h);
  xth::pump();
  configure(1);
  modal([] { choose("Use Current Model Data"); }, {[] { press("Use Data"); }});

  // Only a history: the chooser offers the two K kinds; a cancelled choice keeps the panel
  // unspecified.
  std::vector<std::string> offered, fields;
  // The null text makes choose_report() cancel but still return the entries, so the list can be
  // checked without choosing anything.
  modal([] { xth::click(tool_button("Reports"), 5, 5); },
        {[] { xth::click(item(2), 5, 5); }, [&] { offered = choose_report(nullptr); },
         [&] {
           fields = {text_of(item(3)), text_of(item(6))};
           press("Cancel");
         }});
  EXPECT_EQ(offered, (std::vector<std::string>{"input delta K vs. length",
                                               "transfered delta K vs. length"}));
  EXPECT_EQ(fields, (std::vector<std::string>{"(unspecified)", "(unspecified)"}));
  EXPECT_EQ(XtNameToWidget(toplevel, "hc"), nullptr) << "Cancel makes no page";

  // Both panels unspecified: the legend and information blocks only.
  Widget empty = make_report("", "");
  // Nothing was chosen, yet a page has to come up: both panels exist with the same width and hold
  // no plot, while the legend and information blocks are filled.
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(XtNameToWidget(empty, "panel1")->core.width,
            XtNameToWidget(empty, "panel2")->core.width);
  EXPECT_EQ(children_of_class(XtNameToWidget(empty, "panel1"), vyxXYWidgetClass) +
                children_of_class(XtNameToWidget(empty, "panel2"), vyxXYWidgetClass),
            0);
  EXPECT_EQ(children_of_class(XtNameToWidget(empty, "legend"), vyxLabelWidgetClass), 5);
  EXPECT_EQ(children_of_class(XtNameToWidget(empty, "info"), vyxLabelWidgetClass), 8);
  EXPECT_EQ(children_of_class(XtNameToWidget(empty, "info"), vyxFieldWidgetClass), 2);
  XtDestroyWidget(empty);
  xth::pump();

  // The same kind twice draws it twice; the transferred one shows factor * K + offset.
  D()->hist_trans_data->factor = 2;
  D()->hist_trans_data->offset = 5;
  // The same kind for both panels is allowed; each has its own plot with all 50 points.
  Widget twice =
      make_report("transfered delta K vs. length", "transfered delta K vs. length", &fields);
  ASSERT_NE(twice, nullptr);
  EXPECT_EQ(fields, (std::vector<std::string>{"transfered delta K vs. length",
                                              "transfered delta K vs. length"}));
  for (const char *name : {"panel1", "panel2"}) {
    Widget plot = XtNameToWidget(twice, (std::string(name) + ".plot").c_str());
    ASSERT_NE(plot, nullptr) << name;
    EXPECT_EQ(xth::get_int(plot, "vyxXYNumPoints"), 50);
  }
  XtDestroyWidget(twice);
  xth::pump();
  // Put back to the identity, so that the life computed next uses the history as it was read.
  D()->hist_trans_data->factor = 1;
  D()->hist_trans_data->offset = 0;

  // A life computed, then the page of the history and the life, printed with "Hardcopy".
  configure(0);
  choose("MPa - m");
  configure(3);
  modal([] { choose("Paris"); }, {[] {
                                    enter(item(2), "1e-11");
                                    enter(item(4), "3");
                                  },
                                  [] { press("Accept"); }});
  configure(5);
  modal([] { choose("Constant Amplitude"); },
        {[] { enter(item(2), "0"); }, [] { press("Accept"); }});
  ASSERT_TRUE(press_fatigue_life().plot);
  ASSERT_EQ(FtgLifeAvail(), 1);
  modal([] { xth::click(tool_button("Reports"), 5, 5); },
        {[] { xth::click(item(2), 5, 5); }, [&] { offered = choose_report(nullptr); },
         [] { press("Cancel"); }});
  // The four further kinds beyond the two K kinds appear now that a law, a loading and a computed
  // life are there.
  EXPECT_EQ(offered.size(), 6u) << "history, law, loading and a life offer every kind";
  Widget page = make_report("input delta K vs. length", "predicted fatigue life");
  ASSERT_NE(page, nullptr);
  xth::screenshot(xth::capture(page), "ftg_report_page");
  // Static, so that the timer's function can reach it without capturing anything. The typed name
  // has no extension; the file is expected as report.ps.
  static std::string typed;
  typed = "report";
  made_.push_back(std::string(dir_) + "/report.ps");
  // Set before the button's callback is called, since that call blocks in the file box until this
  // step has accepted a name.
  xth::at(300, [] {
    Widget box = XtNameToWidget(toplevel, "frame.filescroll");
    ASSERT_NE(box, nullptr);
    CompositeWidget c = reinterpret_cast<CompositeWidget>(box);
    for (Cardinal i = 0; i < c->composite.num_children; ++i)
      if (XtIsSubclass(c->composite.children[i], vyxFieldWidgetClass))
        VyxFieldSetText(c->composite.children[i], typed.c_str());
    xth::click(XtNameToWidget(box, "Accept"), 5, 5);
  });
  // The page is taller than the test's screen area: its button is pressed by its callback.
  XtCallCallbacks(XtNameToWidget(page, "hardcopyButton"), XtNcallback, nullptr);
  xth::pump();
  const std::string ps = std::string(dir_) + "/report.ps";
  // The operator showpage ends a PostScript page, so finding it shows that the output was written
  // through to its end; the renderer then has to accept the file.
  ASSERT_NE(xth::slurp(ps).find("showpage"), std::string::npos);
  ASSERT_EQ(xth::ghostscript(ps), 0) << xth::slurp(ps + ".gs.log");
  made_.push_back(ps + ".gs.log");

  // The drawing's bounding box lies on the letter page.
  const std::string bbox = std::string(dir_) + "/bbox.txt";
  made_.push_back(bbox);
  ASSERT_EQ(xth::run({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bbox", ps}, bbox),
            0);
  int x0 = -1, y0 = -1, x1 = -1, y1 = -1;
  const std::string box = xth::slurp(bbox);
  const size_t at = box.find("%%BoundingBox:");
  ASSERT_NE(at, std::string::npos) << box;
  // In the format two percent signs stand for one, so the four match the two that begin the
  // comment line.
  ASSERT_EQ(sscanf(box.c_str() + at, "%%%%BoundingBox: %d %d %d %d", &x0, &y0, &x1, &y1), 4);
  EXPECT_GE(x0, 0);
  EXPECT_GE(y0, 0);
  // A letter sheet is 612 by 792 points, with the origin at the lower left corner.
  EXPECT_LE(x1, 612);
  EXPECT_LE(y1, 792);
  EXPECT_GT(x1 - x0, 300) << "the page's drawing spans most of the sheet";

  // At 72 dpi the life curve's dark pixels lie inside the second panel, between its axes.
  const std::string ppm = std::string(dir_) + "/report.ppm";
  // Written to the artefact directory for people to look at. It is left out of made_ on purpose,
  // unlike the ppm, which is needed only for the pixel counts.
  const std::string png = std::string(FR_ARTEFACTS_DIR) + "/ftg_report_page_72dpi.png";
  made_.push_back(ppm);
  ASSERT_EQ(xth::run({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-r72", "-sDEVICE=ppmraw",
                      "-sOutputFile=" + ppm, ps},
                     "/dev/null"),
            0);
  ASSERT_EQ(xth::run({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-r72", "-sDEVICE=png16m",
                      "-sOutputFile=" + png, ps},
                     "/dev/null"),
            0);
  const std::string img = xth::slurp(ppm);
  // The header's four fields, past the comment lines the renderer writes.
  int fields_read[4] = {0, 0, 0, 0}, nf = 0;
  size_t pos = 0;
  while (nf < 4 && pos < img.size()) {
    if (img[pos] == '#') {
      pos = img.find('\n', pos);
      if (pos == std::string::npos)
        break;
    } else if (!std::isspace(static_cast<unsigned char>(img[pos]))) {
      size_t end = pos;
      while (end < img.size() && !std::isspace(static_cast<unsigned char>(img[end])))
        end++;
      const std::string word = img.substr(pos, end - pos);
      // The first word is the format mark, turned into 6 or -1; the others are width, height and
      // the largest sample value.
      fields_read[nf] = nf == 0 ? (word == "P6" ? 6 : -1) : std::atoi(word.c_str());
      nf++;
      // Leaves the position on the white space after the word, and the continue keeps it there.
      // After the fourth word that is the single separator before the pixels.
      pos = end;
      continue;
    }
    pos++;
  }
  ASSERT_EQ(nf, 4);
  ASSERT_EQ(fields_read[0], 6) << "a binary colour image";
  const int w = fields_read[1], h = fields_read[2];
  // Exactly one white space character separates the header from the pixels. For the header "P6",
  // "612 792", "255" on three lines, the last word ends at offset 14 and the pixels begin at 15.
  // Skipping more white space could swallow pixel bytes of the same value.
  const size_t data = pos + 1;
  ASSERT_GT(w, 0);
  ASSERT_GE(img.size(), data + size_t(3 * w * h));
  // Dark pixels in a box of the rendering (pixel rows run down from the paper's top edge).
  auto dark = [&](int left, int top_row, int right, int bottom_row) {
    int n = 0;
    // The box is clipped to the image, so coordinates beyond the sheet count nothing and read
    // nothing outside the buffer.
    for (int y = std::max(top_row, 0); y < bottom_row && y < h; y++)
      for (int x = std::max(left, 0); x < right && x < w; x++) {
        const unsigned char *p =
            reinterpret_cast<const unsigned char *>(img.data() + data + 3 * size_t(y * w + x));
        // A pixel is dark when all three of its samples are below half, which leaves out white
        // paper and light or strongly coloured ones.
        n += p[0] < 128 && p[1] < 128 && p[2] < 128 ? 1 : 0;
      }
    return n;
  };
  // The sheet is the drawing's box: 228 mm down, panel 1 in its first 100 mm, panel 2 in the
  // next 100. Inside each plot, away from axes and texts, only the curve is drawn.
  const int sheet_top = 792 - y1, sheet_h = y1 - y0, sheet_w = x1 - x0;
  auto inner = [&](int panel) {
    // Pixels per millimetre of the page. At 72 dpi a pixel is a point, so the bounding box can be
    // used directly; a box 684 points high gives 3.
    const double mm = sheet_h / 228.0;
    // With 3 pixels per millimetre, panel index 1 starts 300 rows below the top of the drawing,
    // and the box looked at spans rows 435 to 555 from there.
    const int panel_top = sheet_top + int(100 * mm * panel);
    return dark(x0 + int(0.3 * sheet_w), panel_top + int(45 * mm), x0 + int(0.6 * sheet_w),
                panel_top + int(85 * mm));
  };
  // The threshold of 20 pixels keeps a few stray dark dots from passing for a curve.
  EXPECT_GT(inner(0), 20) << "the K history is drawn in panel 1";
  EXPECT_GT(inner(1), 20) << "the life curve is drawn in panel 2";
  XtDestroyWidget(page);
  xth::pump();
}

// The texts of a report panel's labels, in order, and its plot (null when it has none).
struct PanelView {
  std::vector<std::string> lines;
  Widget plot = nullptr;
  // Counts children of all classes, so that 0 proves a panel empty even of widgets that are
  // neither label nor plot.
  int children = 0;
};

PanelView
view_of(Widget page, const char *panel)
{
  PanelView v;
  CompositeWidget c = reinterpret_cast<CompositeWidget>(XtNameToWidget(page, panel));
  if (!c) {
    ADD_FAILURE() << "no " << panel;
    return v;
  }
  // Set before the children are sorted, and left at 0 when the panel is missing, which also
  // records a failure.
  v.children = int(c->composite.num_children);
  for (Cardinal i = 0; i < c->composite.num_children; i++) {
    Widget w = c->composite.children[i];
    if (XtIsSubclass(w, vyxLabelWidgetClass))
      v.lines.push_back(label_of(w));
    else if (XtIsSubclass(w, vyxXYWidgetClass))
      v.plot = w;
  }
  return v;
}

std::string
points_of(Widget plot)
{
  char *text = nullptr;
  size_t size = 0;
  // The memory stream sets text and size for certain only once it is closed, so the text is read
  // after fclose and then freed here.
  FILE *fp = open_memstream(&text, &size);
  VyxXYDumpData(plot, fp);
  fclose(fp);
  std::string out = text ? text : "";
  free(text);
  return out;
}

std::string
string_of(Widget w, const char *resource)
{
  char *s = nullptr;
  XtVaGetValues(w, resource, &s, nullptr);
  // The text is copied, so the result stays valid after the page is destroyed. An unset resource
  // reads as an empty string.
  return s ? s : "";
}

// The growth-rate panel of each law, by unit code: its lines, its points, its axis texts and
// logarithmic axes. The FNK panel draws the material's two rate curves with the tool's units
// and thickness; the Sinh law leaves its panel empty.
TEST_F(FtgTool, GrowthRatePanelsShowTheLawOfTheTool)
{
  // The material database has to be initialised before a material is looked up in it; the check on
  // C below shows that the lookup found one.
  FtgMdbMatInit(0);
  FtgFNKPropsRec mat{};
  FtgMdbGetMatProps("M7HB11AB1", &mat);
  ASSERT_GT(mat.C, 0);
  // Sets the second load ratio, which the panel's third line prints as 0.70. The name and the
  // condition are set to fixed texts for its second line.
  mat.R_cl = 0.7;
  snprintf(mat.name, sizeof mat.name, "%s", "7075-T7351");
  snprintf(mat.con, sizeof mat.con, "%s", "plate; L-T");
  // Room for two curves of 101 points each, stored one after the other.
  float fx[202], fy[202];
  int counts[2] = {0, 0};
  // Called with unit code 0 and a thickness of 0.125, the same values the tool gets for the FNK
  // case, so that the panel's points can be expected to be these.
  const int n_fnk = ftg_dadn_curves(&mat, 0, 0.125f, fx, fy, counts);
  ASSERT_EQ(n_fnk, 202);
  std::string fnk_points;
  for (int i = 0; i < n_fnk; i++) {
    char line[64];
    // The same text form the plot's dump uses, so both sides can be compared as strings.
    snprintf(line, sizeof line, "%g %g\n", double(fx[i]), double(fy[i]));
    fnk_points += line;
  }
  const std::string paris = "da/dN = 2e-10 * (delta K)^3";
  struct Case {
    int model, units;
    std::vector<std::string> lines;
    std::string points, xlabel, ylabel;
  };
  // The Paris panel is a straight line on logarithmic axes, given by two points whose range
  // depends on the units. With C = 2e-10 and n = 3, unit code 0 runs from 1 to 100, giving 2e-10
  // and 2e-10 * 1e6 = 0.0002; code 1 starts at 1000, giving 2e-10 * 1e9 = 0.2.
  const Case cases[] = {
      {2,
       0,
       {"Paris Fatigue Crack Growth Model", paris},
       "1 2e-10\n100 0.0002\n",
       "Stress Intensity Factor Range (ksi*sqrt(in))",
       "Crack Growth Rate (in/cycle)"},
      {2,
       1,
       {"Paris Fatigue Crack Growth Model", paris},
       "1000 0.2\n100000 200000\n",
       "Stress Intensity Factor Range (psi*sqrt(in))",
       "Crack Growth Rate (in/cycle)"},
      {2,
       2,
       {"Paris Fatigue Crack Growth Model", paris},
       "100 0.0002\n10000 200\n",
       "Stress Intensity Factor Range (MPa*sqrt(mm))",
       "Crack Gowth Rate (mm/cycle)"},
      {2,
       3,
       {"Paris Fatigue Crack Growth Model", paris},
       "1 2e-10\n100 0.0002\n",
       "Stress Intensity Factor Range(MPa*sqrt(m))",
       "Crack Growth Rate (m/cycle)"},
      // The lookup law's stand-in curve from (0, 1): a logarithmic axis keeps 0 as its floor.
      {4,
       3,
       {"Table Lookup Fatigue Crack Growth Model", "!! identify material !!"},
       "3e-37 1\n1 1\n",
       "Stress Intensity Factor Range(MPa*sqrt(m))",
       "Crack Growth Rate (m/cycle)"},
      {1,
       0,
       {"Forman-Newman-deKoning Fatigue Crack Growth Model", "7075-T7351  plate; L-T",
        "Plotted for R = 0.0 and R = 0.70"},
       fnk_points,
       "Stress Intensity Factor Range (ksi*sqrt(in))",
       "Crack Growth Rate (in/cycle)"},
      {3, 0, {}, "", "", ""},
  };
  D()->paris_data = static_cast<FtgParisData>(utl_calloc(1, sizeof(FtgParisDataRec)));
  D()->paris_data->C = 2e-10f;
  D()->paris_data->n = 3;
  D()->fnk_data = static_cast<FtgFNKMatProps>(utl_calloc(1, sizeof(FtgFNKPropsRec)));
  *D()->fnk_data = mat;
  D()->thickness = 0.125f;
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "law " << c.model << ", units " << c.units);
    D()->growth_model = c.model;
    D()->units = c.units;
    // The report's choices are written directly, without its dialog. The kind -1 leaves the second
    // panel unspecified, which is checked further down.
    FtgRptsData *r = ftg_rpts_data();
    r->ftg_data = D();
    r->panel1_rpt = 2; // "da/dN vs. delta K"
    r->panel2_rpt = -1;
    Widget page = FtgCreateReport();
    ASSERT_NE(page, nullptr);
    xth::pump();
    const PanelView v = view_of(page, "panel1");
    EXPECT_EQ(v.lines, c.lines);
    // The Sinh case has no lines, points or axis texts to expect, and no plot to read them from.
    if (c.lines.empty()) {
      EXPECT_EQ(v.children, 0) << "an empty panel";
    } else {
      ASSERT_NE(v.plot, nullptr);
      EXPECT_EQ(points_of(v.plot), c.points);
      EXPECT_EQ(string_of(v.plot, "vyxXLabel"), c.xlabel);
      EXPECT_EQ(string_of(v.plot, "vyxYLabel"), c.ylabel);
      EXPECT_EQ(xth::get_int(v.plot, "vyxLogX"), 1);
      EXPECT_EQ(xth::get_int(v.plot, "vyxLogY"), 1);
      // The FNK law has one curve for each of its two load ratios; the other laws draw a single
      // one.
      EXPECT_EQ(xth::get_int(v.plot, "vyxNumCurves"), c.model == 1 ? 2 : 1);
      // The plot fills the panel below its text lines.
      EXPECT_EQ(xth::get_int(v.plot, "vyxFormY"), 2 + 5 * int(c.lines.size()));
    }
    if (c.model == 1)
      xth::screenshot(xth::capture(XtNameToWidget(page, "panel1")), "ftg_report_fnk_panel");
    EXPECT_EQ(view_of(page, "panel2").children, 0);
    XtDestroyWidget(page);
    xth::pump();
  }
  // The two FNK curves share their lower and upper limits.
  EXPECT_EQ(counts[0], 101);
  // The second curve starts at index 101, so the first pair compares the two first points and the
  // next line the two last ones.
  EXPECT_EQ(fy[0], fy[101]);
  EXPECT_EQ(fy[100], fy[201]);
}

} // namespace
