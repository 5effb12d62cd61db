/*
 * Checks buttons, toggles, toggle boxes and the two-part switch by driving them with simulated
 * pointer input on a test display. A typical test creates widgets under toplevel, pumps pending
 * events, moves or clicks the pointer and pumps again before it looks at the result. Results come
 * from two sources: callbacks that append to the global vectors, and captured pixels that are
 * compared or counted. The vectors outlive a single test, so they have to be cleared before use.
 */
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>

#include <X11/CompositeP.h>
#include <X11/StringDefs.h>

#include <vector>

#include "Xtk/button.h"
#include "Xtk/command.h"
#include "Xtk/test/xtest_host.h"

namespace {

class Buttons : public ::testing::Test {
protected:
  void SetUp() override
  {
    // A fatal failure in SetUp makes googletest skip the test body, so no test runs without a
    // display.
    ASSERT_TRUE(xth::open(600, 500));
  }
  void TearDown() override
  {
    xth::close();
  }
};

std::vector<VyxButtonCallbackRec> presses;
std::vector<long> reports;

void
on_press(Widget, XtPointer, XtPointer call)
{
  // Stores a copy of the record, so the values can be checked after the callback has returned.
  presses.push_back(*static_cast<VyxButtonCallbackRec *>(call));
}

void
on_report(Widget, XtPointer, XtPointer call)
{
  // Here the call data is the number itself carried in the pointer, not an address to read from.
  reports.push_back(long(reinterpret_cast<intptr_t>(call)));
}

// Reaches into the composite's child array, which the tests use in the order of the box's items.
// The index is not checked and must be below the number of children.
Widget
child(Widget w, int i)
{
  return reinterpret_cast<CompositeWidget>(w)->composite.children[i];
}

// Colour of label text; counting its pixels shows whether a label was drawn.
uint32_t
ink()
{
  return 0xff7200;
}

TEST_F(Buttons, ReleaseInsideReportsPositionAndDragOutCallsNothing)
{
  presses.clear();
  Widget b = XtVaCreateManagedWidget("Apply", vyxButtonWidgetClass, toplevel, "x", 40, "y", 40,
                                     "width", 101, "height", 41, nullptr);
  XtAddCallback(b, XtNcallback, on_press, nullptr);
  xth::pump();
  xth::Capture raised = xth::capture(b);
  EXPECT_GT(xth::count(raised, ink()), 0) << "a button without vyxLabel shows its name";

  xth::move_to(b, 50, 20);
  xth::press(1);
  xth::pump();
  // The pressed button must look different from the raised one. Dragging to x = 200 leaves the 101
  // pixel wide button, and the release there must call nothing and bring the raised picture back.
  EXPECT_NE(xth::capture(b), raised);
  xth::move_to(b, 200, 20);
  xth::release(1);
  xth::pump();
  EXPECT_TRUE(presses.empty());
  EXPECT_EQ(xth::capture(b), raised);

  xth::click(b, 50, 20);
  xth::pump();
  ASSERT_EQ(presses.size(), 1u);
  // The tolerance is one pixel of the size: 50 / 101 is about 0.495 and 20 / 41 about 0.488, both
  // within it.
  EXPECT_NEAR(presses[0].x_norm, 0.5, 1.0 / 101);
  EXPECT_NEAR(presses[0].y_norm, 0.5, 1.0 / 41);
}

TEST_F(Buttons, InsensitiveLabelFollowsTheStipple)
{
  Widget on = XtVaCreateManagedWidget("b", vyxButtonWidgetClass, toplevel, "x", 10, "y", 10,
                                      "vyxLabel", "WWWW", nullptr);
  Widget off = XtVaCreateManagedWidget("b", vyxButtonWidgetClass, toplevel, "x", 10, "y", 60,
                                       "vyxLabel", "WWWW", nullptr);
  Widget empty = XtVaCreateManagedWidget("b", vyxButtonWidgetClass, toplevel, "x", 10, "y", 110,
                                         "vyxLabel", "", nullptr);
  XtSetSensitive(off, False);
  xth::pump();
  // Splits the ink pixels by whether x + y is even or odd. The sensitive button must have both
  // kinds, which proves that the letters themselves cover both; the missing odd pixels in the
  // other button can then come only from the stipple.
  auto parity_counts = [](const xth::Capture &c, int origin_x, int origin_y, int *even, int *odd) {
    *even = *odd = 0;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        if (c.at(x, y) == ink())
          ++(((x + origin_x + y + origin_y) % 2 == 0) ? *even : *odd);
  };
  int even, odd;
  parity_counts(xth::capture(on), 0, 0, &even, &odd);
  EXPECT_GT(even, 0);
  EXPECT_GT(odd, 0);
  parity_counts(xth::capture(off), 0, 0, &even, &odd);
  EXPECT_GT(even, 0);
  EXPECT_EQ(odd, 0) << "insensitive ink only on the checkerboard's set bits";
  // An empty label draws no text at all, unlike an unset one, which falls back to the widget's
  // name.
  EXPECT_EQ(xth::count(xth::capture(empty), ink()), 0);
}

// Creates a toggle box and starts a fresh list of reports. It appends the terminating null to the
// caller's vector, so a vector must not be passed twice. As the tests use them, type 0 is a radio
// box and 1 a check box, while orientation 2 is vertical and 1 horizontal.
Widget
box(const char *name, int type, int orientation, std::vector<char *> *items, int selected = 0)
{
  items->push_back(nullptr);
  Widget b =
      XtVaCreateManagedWidget(name, vyxTogBoxWidgetClass, toplevel, "x", 300, "y", 20, "vyxList",
                              items->data(), "vyxToggleType", type, "vyxOrientation", orientation,
                              "vyxSelected", selected, "vyxFacetWidth", 2, "vyxSpace", 3, nullptr);
  reports.clear();
  XtAddCallback(b, XtNcallback, on_report, nullptr);
  xth::pump();
  return b;
}

// Writable arrays, because the list takes char pointers and C++ does not convert string literals
// to those.
char s_one[] = "one", s_two[] = "two", s_three[] = "three";

TEST_F(Buttons, RadioBoxKeepsOneToggleSet)
{
  std::vector<char *> items = {s_one, s_two, s_three};
  Widget b = box("radio", 0, 2, &items);
  EXPECT_EQ(VyxTogBoxSelected(b), 0);
  // Toggle 0 is already set, so this click changes nothing, yet it is still reported.
  xth::click(child(b, 0), 3, 3);
  xth::pump();
  EXPECT_TRUE(VyxToggleIsSelected(child(b, 0))) << "pressing the set toggle keeps it set";
  EXPECT_EQ(reports, std::vector<long>({0}));
  xth::click(child(b, 2), 3, 3);
  xth::pump();
  EXPECT_EQ(VyxTogBoxSelected(b), 2);
  EXPECT_FALSE(VyxToggleIsSelected(child(b, 0)));
  EXPECT_EQ(reports, std::vector<long>({0, 2}));

  VyxTogBoxSet(b, 1);
  EXPECT_EQ(VyxTogBoxSelected(b), 1);
  EXPECT_FALSE(VyxToggleIsSelected(child(b, 2)));
  // Switching off the set toggle passes the setting to another one: 0 on and off again ends with 1
  // set, and switching 1 off then gives 0.
  VyxTogBoxChange(b, 0, 1);
  VyxTogBoxChange(b, 0, 0);
  EXPECT_EQ(VyxTogBoxSelected(b), 1);
  EXPECT_TRUE(VyxToggleIsSelected(child(b, 1)));
  EXPECT_FALSE(VyxToggleIsSelected(child(b, 0)));
  VyxTogBoxChange(b, 1, 0);
  EXPECT_EQ(VyxTogBoxSelected(b), 0);
  VyxTogBoxChange(b, 7, 1);
  EXPECT_EQ(VyxTogBoxSelected(b), 0) << "an item outside the box is ignored";
  EXPECT_EQ(reports.size(), 2u) << "the functions report nothing";
}

TEST_F(Buttons, SingleRadioToggleStaysSet)
{
  std::vector<char *> items = {s_one};
  Widget b = box("single", 0, 2, &items);
  // With no other toggle to take over, switching off the set one has no effect.
  VyxTogBoxChange(b, 0, 0);
  EXPECT_EQ(VyxTogBoxSelected(b), 0);
  EXPECT_TRUE(VyxToggleIsSelected(child(b, 0)));
}

TEST_F(Buttons, CheckBoxMask)
{
  std::vector<char *> items = {s_one, s_two, s_three};
  Widget b = box("check", 1, 2, &items);
  EXPECT_EQ(VyxTogBoxSelected(b), 0);
  xth::click(child(b, 0), 3, 3);
  xth::click(child(b, 2), 3, 3);
  xth::pump();
  // A check box returns a bit mask, so items 0 and 2 give 1 + 4 = 5, while the reports still carry
  // the plain item index.
  EXPECT_EQ(VyxTogBoxSelected(b), 5);
  EXPECT_EQ(reports, std::vector<long>({0, 2}));
  // The value is a mask here too: 2 sets item 1 alone, and adding item 0 makes 3.
  VyxTogBoxSet(b, 2);
  EXPECT_EQ(VyxTogBoxSelected(b), 2);
  VyxTogBoxChange(b, 0, 1);
  EXPECT_EQ(VyxTogBoxSelected(b), 3);
}

TEST_F(Buttons, BoxLayouts)
{
  std::vector<char *> v = {s_one, s_two, s_three}, h = {s_one, s_two, s_three};
  Widget vb = box("v", 1, 2, &v);
  Widget hb = box("h", 1, 1, &h);
  // The facet width and spacing repeat what box() sets; the margin of 5 is the value the layout is
  // expected to use.
  int fw = 2, m = 5, sp = 3;
  // Natural sizes.
  int widest = 0, sum_h = 0, sum_w = 0, tallest = 0;
  for (int i = 0; i < 3; ++i) {
    XtWidgetGeometry g{};
    // Asks for the preferred width, which need not equal the width the box has given the toggle.
    XtQueryGeometry(child(vb, i), nullptr, &g);
    widest = std::max(widest, int(g.width));
    sum_h += child(vb, i)->core.height;
    sum_w += child(hb, i)->core.width;
    tallest = std::max(tallest, int(child(hb, i)->core.height));
  }
  // Three toggles have two gaps between them. With a widest toggle of 40 the box is 2 * (2 + 5) +
  // 40 = 54 wide.
  EXPECT_EQ(vb->core.width, 2 * (fw + m) + widest);
  EXPECT_EQ(vb->core.height, 2 * (fw + m) + sum_h + 2 * sp);
  EXPECT_EQ(child(vb, 1)->core.y, fw + m + child(vb, 0)->core.height + sp);
  EXPECT_EQ(hb->core.width, 3 * (fw + m) + sum_w + 2 * sp);
  EXPECT_EQ(hb->core.height, 2 * (fw + m) + tallest);

  struct Case {
    Widget b;
    int width, height;
    int x0, y0, gap; // first child's place and the gap to the next
    bool along_x;
  };
  // The cases resize the same two boxes one after another, so each also checks that nothing is
  // left over from the size before. In the second, 4 spare pixels make four gaps of 1. In the wide
  // horizontal one, (400 - 4) / 4 = 99 is the gap and 2 + 99 = 101 the first x. In the last, even
  // gaps would be (18 - 4) / 4 = 3, less than the margin, so the margin stays and two gaps of 2
  // remain.
  std::vector<Case> cases = {
      // Room to spare: top margin, the rest spread over the gaps.
      {vb, 200, 200, 100 - widest / 2, fw + m, (200 - 2 * (fw + m) - sum_h) / 2, false},
      // Only the facets fit: gaps around every toggle.
      {vb, 200, sum_h + 2 * fw + 4, 100 - widest / 2, fw + 1, 1, false},
      // Narrower than the widest toggle: x = facet + 1.
      {vb, widest - 4, 200, fw + 1, fw + m, (200 - 2 * (fw + m) - sum_h) / 2, false},
      // Horizontal, wide: spread evenly.
      {hb, sum_w + 400, 100, fw + (sum_w + 400 - sum_w - 2 * fw) / 4, 50 - tallest / 2,
       (sum_w + 400 - sum_w - 2 * fw) / 4, true},
      // Horizontal, the gap under the margin: margin first.
      {hb, sum_w + 2 * (fw + m) + 4, 100, fw + m, 50 - tallest / 2, 2, true},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case &c = cases[i];
    XtResizeWidget(c.b, Dimension(c.width), Dimension(c.height), 0);
    Widget a = child(c.b, 0), n = child(c.b, 1);
    EXPECT_EQ(a->core.x, c.x0) << "case " << i;
    EXPECT_EQ(a->core.y, c.y0) << "case " << i;
    if (c.along_x)
      EXPECT_EQ(n->core.x - (a->core.x + a->core.width), c.gap) << "case " << i;
    else
      EXPECT_EQ(n->core.y - (a->core.y + a->core.height), c.gap) << "case " << i;
    // In the narrow box the toggles shrink to what is left between the facets and one pixel on
    // each side.
    if (i == 2) {
      EXPECT_EQ(a->core.width, c.width - 2 * (fw + 1));
    }
  }
  // Squeezed: every toggle gets an equal share of the inner height.
  XtResizeWidget(vb, 200, Dimension(sum_h), 0);
  // Margins and gaps are gone now: with sum_h = 60 the inner height is 56 and each toggle gets 56
  // / 3 = 18.
  EXPECT_EQ(child(vb, 0)->core.y, fw);
  EXPECT_EQ(child(vb, 1)->core.height, (sum_h - 2 * fw) / 3);
}

TEST_F(Buttons, ToggleWithoutPixmapIsACheckSquareWithThinFacets)
{
  Widget t = XtVaCreateManagedWidget("pix", vyxToggleWidgetClass, toplevel, "x", 10, "y", 200,
                                     "vyxToggleType", 2, "vyxFacetWidth", 5, nullptr);
  Widget plain = XtVaCreateManagedWidget("pix", vyxToggleWidgetClass, toplevel, "x", 10, "y", 240,
                                         "vyxFacetWidth", 2, nullptr);
  xth::pump();
  int type = -1, fw = -1;
  XtVaGetValues(t, "vyxToggleType", &type, "vyxFacetWidth", &fw, nullptr);
  // Type 2 without a pixmap must fall back to type 1, and the facet width of 5 must come back as
  // 2.
  EXPECT_EQ(type, 1);
  EXPECT_EQ(fw, 2) << "fonts of 13 pixels or less keep facets at 2";
  // Both widgets have the same name and thus the same label, so equal pictures show that the
  // fallback looks just like an ordinary toggle.
  EXPECT_EQ(xth::capture(t), xth::capture(plain));
  reports.clear();
  XtAddCallback(t, XtNcallback, on_report, nullptr);
  xth::click(t, 3, 3);
  xth::click(t, 3, 3);
  xth::pump();
  // A lone toggle reports its new state, on and then off, not an item index.
  EXPECT_EQ(reports, std::vector<long>({1, 0}));
}

TEST_F(Buttons, BoolSwitchesOnlyOnTheOtherHalf)
{
  reports.clear();
  Widget b =
      XtVaCreateManagedWidget("bool", vyxBoolWidgetClass, toplevel, "x", 20, "y", 300, nullptr);
  XtAddCallback(b, XtNcallback, on_report, nullptr);
  xth::pump();
  Widget first = XtNameToWidget(b, "first"), second = XtNameToWidget(b, "second");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(second->core.x, Position(first->core.width));
  EXPECT_EQ(b->core.width, first->core.width + second->core.width);
  // The first half is the one set at the start, so clicking it must not report.
  xth::click(first, 4, 4);
  xth::pump();
  EXPECT_TRUE(reports.empty());
  xth::click(second, 4, 4);
  xth::pump();
  EXPECT_EQ(reports, std::vector<long>({1}));
  int set = -1;
  XtVaGetValues(b, "vyxBoolSet", &set, nullptr);
  EXPECT_EQ(set, 1);
}

TEST_F(Buttons, BoolFillsTheCellItIsGiven)
{
  // Natural size, then a wider and taller cell (as a dialog gives it), then a narrower one.
  Widget b =
      XtVaCreateManagedWidget("bool", vyxBoolWidgetClass, toplevel, "x", 20, "y", 300,
                              "vyxBoolFirstLabel", "Yes", "vyxBoolSecondLabel", "No", nullptr);
  xth::pump();
  Widget first = XtNameToWidget(b, "first"), second = XtNameToWidget(b, "second");
  ASSERT_TRUE(first && second);
  // Taken before any resizing, since the loop changes both widths.
  const int natural_first = first->core.width, natural_second = second->core.width;
  const uint32_t own = xth::rgb_of(b->core.background_pixel);
  // Begins at the natural size, grows to 240 by 40 and then shrinks to 60 by 22 on the same
  // widget. At each size the halves must add up to the full width and keep their proportion to
  // within one pixel of rounding.
  for (auto [w, h] : {std::pair{natural_first + natural_second, int(first->core.height)},
                      std::pair{240, 40}, std::pair{60, 22}}) {
    SCOPED_TRACE(w);
    XtResizeWidget(b, Dimension(w), Dimension(h), 0);
    xth::pump();
    EXPECT_EQ(first->core.x, 0);
    EXPECT_EQ(second->core.x, Position(first->core.width));
    EXPECT_EQ(int(first->core.width + second->core.width), w);
    EXPECT_EQ(int(first->core.height), h);
    EXPECT_EQ(int(second->core.height), h);
    // The halves keep the proportion of their labels' widths.
    EXPECT_NEAR(double(first->core.width) / w,
                double(natural_first) / (natural_first + natural_second), 1.0 / w);
    // None of the switch's own background shows: the halves paint the whole cell.
    xth::Capture c = xth::capture(b);
    EXPECT_EQ(xth::count(c, own), 0);
    if (w == 240) {
      EXPECT_TRUE(xth::screenshot(c, "bool_filled_cell"));
    }
  }
}

} // namespace
