/*
 * Works a numeric keypad by typing and by clicking its keys, and checks the text in its display
 * and the values it reports. A callback appends every reported number to a global list, which the
 * fixture clears before each test because it outlives the widgets. Editing changes the display
 * alone; Return or the ENT key sends the value.
 */
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>

#include <X11/CompositeP.h>
#include <X11/StringDefs.h>
#include <X11/keysym.h>

#include <string>
#include <vector>

#include "Xtk/field.h"
#include "Xtk/key.h"
#include "Xtk/test/xtest_host.h"

namespace {

std::vector<float> reports;

extern "C" void
record(Widget, XtPointer, XtPointer call)
{
  reports.push_back(*static_cast<float *>(call));
}

/// A key by its label; the labels hold blanks, which name lookups do not take.
Widget
key_named(Widget keypad, const char *label)
{
  CompositeWidget c = reinterpret_cast<CompositeWidget>(keypad);
  for (Cardinal i = 0; i < c->composite.num_children; ++i)
    if (std::string(XtName(c->composite.children[i])) == label)
      return c->composite.children[i];
  // This records a failure without stopping the test, so a valid widget is still returned for the
  // click that follows.
  ADD_FAILURE() << "no key " << label;
  return keypad;
}

class Keypad : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(xth::open(500, 400));
    reports.clear();
    key_ = XtVaCreateManagedWidget("key", vyxKeyWidgetClass, toplevel, XtNx, 20, XtNy, 20, nullptr);
    XtAddCallback(key_, XtNcallback, record, nullptr);
    xth::pump();
    // Relies on the display being the keypad's first child.
    display_ = xth::nth_child(key_, 0);
  }
  void TearDown() override
  {
    xth::close();
  }
  /// Keyboard input with the keypad holding the focus and the pointer outside it.
  void focus()
  {
    Time t = CurrentTime;
    ASSERT_TRUE(XtCallAcceptFocus(key_, &t));
    xth::move_to(toplevel, 480, 380);
  }
  std::string shown() const
  {
    // A missing text counts as empty, since a std::string cannot be built from null.
    const char *t = VyxFieldGetText(display_);
    return t ? t : "";
  }
  Widget key_ = nullptr, display_ = nullptr;
};

TEST_F(Keypad, TypedExponentIsReportedOnReturn)
{
  focus();
  xth::type("1e5");
  EXPECT_EQ(shown(), "1E5");
  xth::key(XK_Return, true);
  xth::key(XK_Return, false);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_FLOAT_EQ(reports[0], 100000.0f);
  xth::screenshot(xth::capture(key_), "keypad");
}

TEST_F(Keypad, OtherLettersAndASecondPointAreRefused)
{
  focus();
  // The q, the second point and the x are dropped one by one, and the characters around them stay.
  xth::type("1.2q.x");
  EXPECT_EQ(shown(), "1.2");
  xth::key(XK_BackSpace, true);
  xth::key(XK_BackSpace, false);
  EXPECT_EQ(shown(), "1.");
  EXPECT_TRUE(reports.empty());
}

TEST_F(Keypad, KeysEditTheDisplayAndEnterReports)
{
  EXPECT_EQ(xth::get_int(key_, "vyxSpace"), 1);
  EXPECT_EQ(reinterpret_cast<CompositeWidget>(key_)->composite.num_children, 17u);
  // The 7 is taken back by "<--" and the minus is refused, which leaves 4.5E2, or 450. After a
  // clear, a leading minus is accepted.
  for (const char *k : {" 4 ", " . ", " 5 ", " 7 ", "<--", " - ", " E ", " 2 "})
    xth::click(key_named(key_, k), 3, 3);
  EXPECT_EQ(shown(), "4.5E2") << "a minus inside the mantissa is refused";
  xth::click(key_named(key_, "ENT"), 3, 3);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_FLOAT_EQ(reports[0], 450.0f);
  xth::click(key_named(key_, "CLR"), 3, 3);
  EXPECT_EQ(shown(), "");
  xth::click(key_named(key_, " - "), 3, 3);
  xth::click(key_named(key_, " 3 "), 3, 3);
  EXPECT_EQ(shown(), "-3");
  VyxKeyClear(key_);
  EXPECT_EQ(shown(), "");
}

} // namespace
