/*
 * Tests the blocking message boxes: which button number they return, how large they are and where
 * they appear relative to the pointer. Each test places the pointer and schedules a function for
 * 300 ms later, then makes the blocking call. That call handles events while it waits, so the
 * function runs inside it, inspects the box and clicks a button to end it. Results leave through
 * captured locals, since the box is gone once the call returns.
 */
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>

#include <X11/CompositeP.h>
#include <X11/StringDefs.h>

#include <string>

#include "Xtk/message.h"
#include "Xtk/test/xtest_host.h"

namespace {

class Message : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(xth::open(700, 600));
  }
  void TearDown() override
  {
    xth::close();
  }
  static Widget box(const char *name)
  {
    return XtNameToWidget(toplevel, name);
  }
  static Widget button(Widget box, Cardinal i)
  {
    return xth::nth_child(box, i);
  }
  static Cardinal num_buttons(Widget box)
  {
    // The text lines are not child widgets, so the number of children is the number of buttons.
    // The count is read straight from the composite record, which is why CompositeP.h is included.
    return reinterpret_cast<CompositeWidget>(box)->composite.num_children;
  }
};

std::string
label_of(Widget b)
{
  char *label = nullptr;
  XtVaGetValues(b, "vyxLabel", &label, nullptr);
  return label ? label : "";
}

TEST_F(Message, WithoutLabelsOneAcknowledgeButtonReturnsZero)
{
  const char *text[] = {"Something happened.", "", "Third line", nullptr};
  // The box comes up at the pointer: keep that inside the manager's window.
  xth::move_to(toplevel, 350, 300);
  xth::watchdog(10);
  Cardinal n = 0;
  std::string label;
  xth::at(300, [&] {
    Widget b = box("acknowledge");
    // A failed assertion only leaves this function: the button is then never clicked, and the
    // blocking call would wait on if there were no watchdog.
    ASSERT_NE(b, nullptr);
    n = num_buttons(b);
    label = label_of(button(b, 0));
    // Three line heights, the empty one included, over margins of 20 and facets of 2.
    XFontStruct *f = XLoadQueryFont(xth::display(), "*helvetica-medium-r-*-100*");
    ASSERT_NE(f, nullptr);
    int line = f->max_bounds.ascent + f->max_bounds.descent;
    XFreeFont(xth::display(), f);
    EXPECT_EQ(b->core.height, 3 * 20 + 2 * 2 + button(b, 0)->core.height + 3 * line);
    xth::click(button(b, 0), 5, 5);
  });
  EXPECT_EQ(VyxBlockingAcknowledge(text, toplevel), 0);
  EXPECT_EQ(n, 1u);
  EXPECT_EQ(label, "Acknowledge");
  EXPECT_EQ(box("acknowledge"), nullptr) << "the box goes when the call returns";
  xth::clear_watchdog();
}

TEST_F(Message, ThirdOfThreeButtonsReturnsTwoAndTheBoxHoldsThemAll)
{
  const char *text[] = {"x", nullptr};
  const char *labels[] = {"Yes", "No", "Maybe later", nullptr};
  xth::move_to(toplevel, 2, 2);
  xth::watchdog(10);
  int x = -1, y = -1, width = 0, widest = 0;
  xth::at(300, [&] {
    Widget b = box("message");
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(num_buttons(b), 3u);
    x = b->core.x;
    y = b->core.y;
    width = b->core.width;
    for (Cardinal i = 0; i < 3; ++i)
      widest = std::max(widest, int(button(b, i)->core.width));
    xth::screenshot(xth::capture(b), "message_three_buttons");
    xth::click(button(b, 2), 5, 5);
  });
  // Buttons are numbered from 0 in the order of the labels, so the third returns 2.
  EXPECT_EQ(VyxBlockingMessage(text, labels, toplevel), 2);
  // Pointer near the corner: the box is clamped there, never placed at negative coordinates.
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  // Narrow text: three widest buttons side by side, plus margin 20 and facet 2 on both sides.
  EXPECT_EQ(width, 3 * widest + 2 * (20 + 2));
  xth::clear_watchdog();
}

TEST_F(Message, BoxIsPlacedSoThatThePointerFallsOnTheButtonRow)
{
  const char *text[] = {"line one", "line two", nullptr};
  const char *labels[] = {"A", "B", nullptr};
  xth::move_to(toplevel, 400, 400);
  xth::watchdog(10);
  // Stays at -1 unless the scheduled function runs past its assertion, so the check at the end
  // proves that the placement was really examined.
  int result_under_pointer = -1;
  xth::at(300, [&] {
    Widget b = box("message");
    ASSERT_NE(b, nullptr);
    // The box is centred on the pointer from left to right.
    EXPECT_EQ(b->core.x, 400 - b->core.width / 2);
    Widget first = button(b, 0);
    // A button's y is relative to the box, so the y of the box is added to compare it with the
    // pointer's position in toplevel.
    int row_top = b->core.y + first->core.y, row_bottom = row_top + first->core.height;
    EXPECT_LE(row_top, 400);
    EXPECT_GE(row_bottom, 400);
    result_under_pointer = 1;
    xth::click(button(b, 1), 3, 3);
  });
  EXPECT_EQ(VyxBlockingMessage(text, labels, toplevel), 1);
  EXPECT_EQ(result_under_pointer, 1);
  xth::clear_watchdog();
}

} // namespace
