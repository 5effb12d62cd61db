/*
 * Drives live scrollbar, paged box and scrolled form widgets with simulated pointer and key input,
 * then checks what they report, how they scroll and where they place their children. Each test
 * opens a fresh display through the fixture and closes it again at the end. Scrollbar reports
 * reach a Recorder on the test's stack, which stamps them with their time. The paged box tests
 * call the box directly, while the scrolled form tests check that bars, box and form stay in step
 * whether a click or a focus move causes the scrolling.
 */
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>

#include <X11/CompositeP.h>
#include <X11/StringDefs.h>
#include <X11/keysym.h>

#include <chrono>
#include <string>
#include <vector>

#include "Xtk/fbox.h"
#include "Xtk/field.h"
#include "Xtk/form.h"
#include "Xtk/scrollbar.h"
#include "Xtk/test/xtest_host.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Report {
  int region, position;
  double ms; // since the first report
};

struct Recorder {
  std::vector<Report> calls;
  Clock::time_point t0;
  // Xt calls this with the Recorder passed as client data. The first report sets t0 and so gets 0
  // ms; clearing calls restarts the clock, because the empty list is the sign for it.
  static void cb(Widget, XtPointer client, XtPointer call)
  {
    auto *r = static_cast<Recorder *>(client);
    auto *d = static_cast<VyxScrollbarCallbackRec *>(call);
    auto now = Clock::now();
    if (r->calls.empty())
      r->t0 = now;
    r->calls.push_back({d->mouse_region, d->scroll_position,
                        std::chrono::duration<double, std::milli>(now - r->t0).count()});
  }
};

class Scrollbar : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(xth::open(600, 500));
  }
  void TearDown() override
  {
    xth::close();
  }
  /// A vertical bar 16 x 100: arrows of 12, a track of 70 from 15 to 85.
  Widget bar(Recorder &rec, int size, int position)
  {
    Widget w = XtVaCreateManagedWidget("scrollbar", vyxScrollbarWidgetClass, toplevel,
                                       "vyxSizePrcnt", size, "vyxPositionPrcnt", position, nullptr);
    // The widget keeps the address of rec, so rec has to outlive every event that is still
    // dispatched to the bar.
    XtAddCallback(w, XtNcallback, Recorder::cb, &rec);
    xth::pump();
    return w;
  }
  // The button stays down while events are pumped for ms milliseconds, which lets the repeat timer
  // run. The release comes afterwards, so the held time decides the number of reports.
  void hold(Widget w, int x, int y, int ms)
  {
    xth::move_to(w, x, y);
    xth::press(1);
    xth::pump_for(ms);
    xth::release(1);
  }
};

TEST_F(Scrollbar, HeldArrowRepeatsAfterTheFirstIntervalThenEveryInterval)
{
  Recorder rec;
  Widget w = bar(rec, 40, 0);
  // y 95 lies below the track's end at 85, in the lower arrow, which reports region 5.
  hold(w, 8, 95, 550);
  xth::pump_for(250);
  // Reports at 0, 200, 300, 400 and 500 ms; none after the release.
  ASSERT_GE(rec.calls.size(), 4u);
  // Five reports are expected; one more or less is allowed for timing. The lower bound above also
  // has to hold before calls[1] is read.
  ASSERT_LE(rec.calls.size(), 6u);
  for (auto &c : rec.calls)
    EXPECT_EQ(c.region, 5);
  // A loaded machine may fire late, never early.
  EXPECT_GE(rec.calls[1].ms, 190);
  // The first gap is nominally 200 ms and the later ones 100 ms, so the two are checked against
  // different ranges.
  EXPECT_LT(rec.calls[1].ms, 350);
  for (size_t i = 2; i < rec.calls.size(); ++i) {
    EXPECT_GE(rec.calls[i].ms - rec.calls[i - 1].ms, 90);
    EXPECT_LT(rec.calls[i].ms - rec.calls[i - 1].ms, 250);
  }
}

TEST_F(Scrollbar, TrackAndSliderPressesRepeatWithThePosition)
{
  Recorder rec;
  Widget w = bar(rec, 40, 50);
  // Slider at 36..64: below it is the track after the slider, on it the slider itself.
  hold(w, 8, 75, 350);
  // The press reports once and the first repeat follows after about 200 ms, so 350 ms give at
  // least two reports.
  ASSERT_GE(rec.calls.size(), 2u);
  for (auto &c : rec.calls) {
    EXPECT_EQ(c.region, 4);
    // The bar only reports the press: its own position stays 50, and moving the slider is left to
    // the callback's owner.
    EXPECT_EQ(c.position, 50);
  }
  rec.calls.clear();
  // y 50 is the middle of the slider. Holding it still repeats region 3 with an unchanged
  // position.
  hold(w, 8, 50, 350);
  ASSERT_GE(rec.calls.size(), 2u);
  for (auto &c : rec.calls) {
    EXPECT_EQ(c.region, 3);
    EXPECT_EQ(c.position, 50);
  }
}

TEST_F(Scrollbar, DraggingMovesBySteppedPercentsAndAFullSliderStays)
{
  Recorder rec;
  Widget w = bar(rec, 40, 0);
  // Free track 70 - 28 = 42 pixels: 21 pixels are 50 percent.
  xth::move_to(w, 8, 20);
  xth::press(1);
  // The pointer goes from 20 to 41, which is 21 of the 42 free pixels, so the position becomes 21
  // * 100 / 42 = 50. The press at 20 is inside the slider, which covers 15 to 43 at position 0.
  xth::move_to(w, 8, 41);
  xth::release(1);
  ASSERT_FALSE(rec.calls.empty());
  EXPECT_EQ(rec.calls.back().region, 3);
  EXPECT_EQ(rec.calls.back().position, 50);
  EXPECT_EQ(xth::get_int(w, "vyxPositionPrcnt"), 50);

  Recorder full;
  // A size of 100 percent fills the track, leaving 70 - 70 = 0 free pixels. There is no distance
  // to turn into a percentage, so the position has to stay 0 wherever the pointer goes.
  Widget f = bar(full, 100, 0);
  xth::Capture before = xth::capture(f);
  xth::move_to(f, 8, 50);
  xth::press(1);
  xth::move_to(f, 8, 80);
  xth::move_to(f, 8, 90);
  xth::release(1);
  ASSERT_FALSE(full.calls.empty());
  for (auto &c : full.calls)
    EXPECT_EQ(c.position, 0);
  EXPECT_EQ(xth::get_int(f, "vyxPositionPrcnt"), 0);
  // Comparing the pictures shows that the drag left no trace on the screen, not just that the
  // resource kept its value.
  EXPECT_EQ(xth::capture(f), before);
}

TEST_F(Scrollbar, OrientationIsFixedAfterCreation)
{
  Recorder rec;
  Widget w = bar(rec, 40, 0);
  testing::internal::CaptureStdout();
  // The bar was created with orientation 2. The attempt to set 1 prints the message on standard
  // output and leaves the old value in place.
  XtVaSetValues(w, "vyxOrientation", 1, nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "VyxScrollbar: Do not know how to change orientation!\n");
  EXPECT_EQ(xth::get_int(w, "vyxOrientation"), 2);
}

TEST_F(Scrollbar, DestroyedWhileHeldLeavesNoTimer)
{
  Recorder rec;
  Widget w = bar(rec, 40, 0);
  xth::move_to(w, 8, 95);
  xth::press(1);
  // The press itself reports at once, before any timer has run.
  ASSERT_EQ(rec.calls.size(), 1u);
  XtDestroyWidget(w);
  // 400 ms exceed the first repeat interval of 200 ms, so a timer that survived the widget would
  // fire in this time.
  xth::pump_for(400);
  xth::release(1);
  // The repeat would have reported into a freed widget (the sanitizers catch that).
  EXPECT_EQ(rec.calls.size(), 1u);
}

// ---- paged box and scrolled form

/// A form of rows x cols editable fields named "r<row>c<col>" under parent.
Widget
grid(Widget parent, int rows, int cols)
{
  Widget f = XtVaCreateManagedWidget("form", vyxFormWidgetClass, parent, nullptr);
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c) {
      std::string name = "r" + std::to_string(r) + "c" + std::to_string(c);
      // Columns go to vyxFormX and rows to vyxFormY, both counted from 1. Each field's text equals
      // its name, so a cell can be found with XtNameToWidget, for example "r4c1".
      XtVaCreateManagedWidget(name.c_str(), vyxFieldWidgetClass, f, "vyxFormX", c, "vyxFormY", r,
                              "vyxEditable", True, "vyxInitialSize", 4, "vyxText", name.c_str(),
                              nullptr);
    }
  return f;
}

using PagedBox = Scrollbar;

TEST_F(PagedBox, PagesByOneLessThanShown)
{
  // The box is created unmanaged and managed only once the form is inside, so its first layout
  // already has the form to work with.
  Widget box = XtVaCreateWidget("box", vyxFBoxWidgetClass, toplevel, "vyxFBoxRows", 4,
                                "vyxFBoxCols", 1, nullptr);
  Widget f = grid(box, 10, 2);
  XtManageChild(box);
  xth::pump();
  int row = 0, col = 0;
  std::vector<int> seen;
  for (int i = 0; i < 3; ++i) {
    VyxFBoxPageDown(box, &row);
    seen.push_back(row);
  }
  for (int i = 0; i < 2; ++i) {
    VyxFBoxPageUp(box, &row);
    seen.push_back(row);
  }
  // With 4 of 10 rows shown a page is 3 rows: 1 to 4 to 7. The last possible first row is 10 - 4 +
  // 1 = 7, so the third page down stays there; paging up gives 4 and 1.
  EXPECT_EQ(seen, (std::vector<int>{4, 7, 7, 4, 1}));
  // The form is moved so that the first shown cell is at the box's origin.
  int cw, ch, rows, cols, margin, space;
  VyxFormGetSizeInfo(f, &cw, &ch, &rows, &cols, &margin, &space);
  // Row 3 on top hides two rows and column 2 hides one, hence the factors 2 and 1 in the offsets
  // below.
  VyxFBoxSetPosition(box, 3, 2);
  EXPECT_EQ(f->core.y, -margin - 2 * (ch + space));
  EXPECT_EQ(f->core.x, -margin - (cw + space));
  // One column shown: a page is one column.
  VyxFBoxPageLeft(box, &col);
  EXPECT_EQ(col, 1);
  VyxFBoxPageRight(box, &col);
  EXPECT_EQ(col, 2);
  // Column 2 is the last one, so a further page to the right changes nothing.
  VyxFBoxPageRight(box, &col);
  EXPECT_EQ(col, 2);
  // A count of 0 keeps the present value: the rows stay at 4 and only the columns change.
  VyxFBoxSetNumShown(box, 0, 3);
  VyxFBoxNumShown(box, &rows, &cols);
  EXPECT_EQ(rows, 4);
  EXPECT_EQ(cols, 3);
  // A form that fits does not scroll.
  VyxFBoxSetNumShown(box, 10, 0);
  VyxFBoxSetPosition(box, 1, 1);
  VyxFBoxScrollDown(box, &row);
  EXPECT_EQ(row, 1);
}

class ScrollForm : public Scrollbar {
protected:
  // The order matters: the form has to be created under the parent that the scroll form supplies,
  // then be named in vyxFormWidget, and only then is the whole managed. form_ refers to the form
  // of the latest call.
  Widget make(int rows, int cols, int rows_shown, int cols_shown, bool buttons = false)
  {
    Widget sf =
        XtVaCreateWidget("scrollForm", vyxScrollFormWidgetClass, toplevel, "vyxRowsShown",
                         rows_shown, "vyxColsShown", cols_shown, "vyxHasButtons", buttons, nullptr);
    form_ = grid(VyxScrollFormParent(sf), rows, cols);
    XtVaSetValues(sf, "vyxFormWidget", form_, nullptr);
    XtManageChild(sf);
    xth::pump();
    return sf;
  }
  Widget form_ = nullptr;
};

TEST_F(ScrollForm, ShowsOnlyTheScrollbarsItNeeds)
{
  Widget sf = make(5, 2, 2, 2);
  // The children come in a fixed order: vertical bar, horizontal bar, box.
  Widget vert = xth::nth_child(sf, 0), horiz = xth::nth_child(sf, 1), box = xth::nth_child(sf, 2);
  EXPECT_TRUE(XtIsManaged(vert));
  EXPECT_FALSE(XtIsManaged(horiz));
  // 2 of 5 rows are shown, so the slider takes 40 percent.
  EXPECT_EQ(xth::get_int(vert, "vyxSizePrcnt"), 40);
  EXPECT_EQ(xth::get_int(vert, "vyxPositionPrcnt"), 0);
  // The bar stands beside the box, as high as it.
  EXPECT_EQ(vert->core.x, 5 + box->core.width + 5);
  EXPECT_EQ(vert->core.height, box->core.height);
  xth::screenshot(xth::capture(sf), "scroll_form");
  // A point 4 pixels above the bar's end is in the lower arrow. Two clicks move the first row from
  // 1 to 3, which is (3 - 1) * 100 / (5 - 2) = 66 percent in whole numbers.
  for (int i = 0; i < 2; ++i)
    xth::click(vert, 8, vert->core.height - 4);
  int row = 0, col = 0;
  VyxFBoxPosition(box, &row, &col);
  EXPECT_EQ(row, 3);
  EXPECT_EQ(xth::get_int(vert, "vyxPositionPrcnt"), 66);

  Widget fits = make(2, 2, 3, 2);
  EXPECT_FALSE(XtIsManaged(xth::nth_child(fits, 0)));
  EXPECT_FALSE(XtIsManaged(xth::nth_child(fits, 1)));
}

TEST_F(ScrollForm, FocusMovesScrollTheViewAndItsSlider)
{
  Widget sf = make(5, 1, 2, 1);
  Widget vert = xth::nth_child(sf, 0), box = xth::nth_child(sf, 2);
  Time t = CurrentTime;
  ASSERT_TRUE(XtCallAcceptFocus(XtNameToWidget(form_, "r1c1"), &t));
  xth::pump();
  // Return moves down a cell; the third move leaves the two shown rows.
  for (int i = 0; i < 3; ++i) {
    xth::key(XK_Return, true);
    xth::key(XK_Return, false);
  }
  EXPECT_TRUE(VyxFieldHasFocus(XtNameToWidget(form_, "r4c1")));
  int row = 0, col = 0;
  VyxFBoxPosition(box, &row, &col);
  // Row 4 has the focus as the lower of the two shown rows, so row 3 is on top.
  EXPECT_EQ(row, 3);
  EXPECT_EQ(xth::get_int(vert, "vyxPositionPrcnt"), 66);
  // Showing a cell that is in view moves nothing and leaves the slider alone.
  VyxScrollbarSetPos(vert, 10);
  VyxFBoxShowWidget(box, 1, 4, 1, 1);
  VyxFBoxPosition(box, &row, &col);
  EXPECT_EQ(row, 3);
  EXPECT_EQ(xth::get_int(vert, "vyxPositionPrcnt"), 10);
}

TEST_F(ScrollForm, AcceptReportsWhetherAnItemWasSelected)
{
  Widget sf = make(3, 1, 2, 1, true);
  std::vector<long> got;
  XtAddCallback(
      sf, XtNcallback,
      [](Widget, XtPointer c, XtPointer d) {
        // The call data is the number itself cast to a pointer, so it is converted back and not
        // dereferenced.
        static_cast<std::vector<long> *>(c)->push_back(reinterpret_cast<long>(d));
      },
      &got);
  Widget accept = XtNameToWidget(sf, "Accept"), cancel = XtNameToWidget(sf, "Cancel");
  ASSERT_TRUE(accept && cancel);
  xth::click(accept, 5, 5);
  // Only now does the form have a focus widget, which turns Accept's report from 0 into 1. Cancel
  // reports 0 even though the widget is still set.
  VyxFormSetFocusWidget(form_, XtNameToWidget(form_, "r2c1"));
  xth::click(accept, 5, 5);
  xth::click(cancel, 5, 5);
  EXPECT_EQ(got, (std::vector<long>{0, 1, 0}));
}

TEST_F(ScrollForm, ManagedWithoutAFormSaysSoAndCarriesOn)
{
  // The buttons are managed children, so the box's layout runs when it is managed.
  Widget sf = XtVaCreateWidget("scrollForm", vyxScrollFormWidgetClass, toplevel, "vyxHasButtons",
                               True, nullptr);
  // Capturing has to start before the box is managed, because the message is printed during that
  // call or the pump after it.
  testing::internal::CaptureStdout();
  XtManageChild(sf);
  xth::pump();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Must set a form widget for scroll!! \n");
  // The program is still running and the box can get its form afterwards.
  Widget f = grid(VyxScrollFormParent(sf), 3, 1);
  XtVaSetValues(sf, "vyxFormWidget", f, nullptr);
  xth::pump();
  EXPECT_TRUE(XtIsManaged(xth::nth_child(sf, 2)));
}

} // namespace
