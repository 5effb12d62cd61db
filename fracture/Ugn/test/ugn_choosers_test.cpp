// Collector buttons and list windows at their edge distances, and the modal choosers answered
// from inside their loops: positions, cancel, too long names and the grab that keeps every other
// press away.
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>

#include <X11/CoreP.h>
#include <X11/StringDefs.h>

#include <string>
#include <vector>

#include "Ugn/ugn_choosers.h"
#include "Uik/uik_global.h"
#include "Xtk/scrollbox.h"
#include "Xtk/test/xtest_host.h"

namespace {

// Size of the test window; the expected positions below are computed from its right and bottom
// edges.
constexpr int W = 1200, H = 900;

int presses = 0;
void
pressed(void *data)
{
  // With client data the count grows by the integer it points to, otherwise by one, so a test can
  // tell whether the data pointer reached the callback.
  presses += data ? *static_cast<int *>(data) : 1;
}

std::vector<std::string> messages;
void
record(MsgCode, const char *text)
{
  messages.emplace_back(text);
}

// Redirects the program's messages into a list and restores the global record afterwards. The
// counters are file globals, so SetUp clears them for each test.
class UgnChoosers : public ::testing::Test {
protected:
  void SetUp() override
  {
    saved_ = uikglobal;
    uikglobal.gbl_message = record;
    messages.clear();
    presses = 0;
    ASSERT_TRUE(xth::open(W, H));
  }
  void TearDown() override
  {
    xth::close();
    uikglobal = saved_;
  }
  UikGlobalStuff saved_;
};

Widget
child(const char *name)
{
  return XtNameToWidget(toplevel, name);
}

/// Reports to the scroll box inside the box's frame as a press of Accept or Cancel would.
void
report(const char *box, int position, const char *item)
{
  const std::string path = std::string("frame.") + box;
  Widget scroll = XtNameToWidget(toplevel, path.c_str());
  if (!scroll) {
    ADD_FAILURE() << "no " << path;
    return;
  }
  // Position -1 with a null item stands for Cancel; otherwise the position and the item text are
  // what the chooser receives.
  VyxScrollboxCallbackRec rec{position, const_cast<char *>(item), 0, 0, 0};
  XtCallCallbacks(scroll, XtNcallback, &rec);
}

TEST_F(UgnChoosers, ButtonsAndListsStandAtTheirEdgeDistances)
{
  int two = 2;
  void *button = nullptr;
  char label[] = "Pick";
  // Negative coordinates count from the right and bottom edges: -550 and -150 in a 1200 by 900
  // window give x = 650 and y = 750.
  SetupButton(-550, -150, label, pressed, &button, &two);
  void *finish = nullptr, *all = nullptr, *none = nullptr, *list = nullptr;
  SetupFinish(pressed, nullptr, &finish);
  SetupSelectAll(pressed, nullptr, &all);
  SetupUnSelect(pressed, nullptr, &none);
  char a[] = "one", b[] = "two", title[] = "Collected:";
  char *items[] = {a, b, nullptr};
  Widget lw = SetupList(925, 350, title, items, &list);
  xth::pump();

  Widget bw = static_cast<ButtonStuff *>(button)->box;
  EXPECT_EQ(bw->core.x, W - 550);
  EXPECT_EQ(bw->core.y, H - 150);
  // The three fixed buttons share x = 1200 - 354 = 846 and stand at y = 800, 854 and 827.
  struct Fixed {
    const char *name;
    int from_bottom;
  } fixed[] = {{"commandFinish", 100}, {"commandSelectAll", 46}, {"commandUnSelect", 73}};
  for (const Fixed &f : fixed) {
    Widget w = child(f.name);
    ASSERT_NE(w, nullptr) << f.name;
    EXPECT_EQ(w->core.x, W - 354) << f.name;
    EXPECT_EQ(w->core.y, H - f.from_bottom) << f.name;
  }
  ASSERT_NE(lw, nullptr);
  EXPECT_EQ(lw->core.x, 925);
  EXPECT_EQ(lw->core.y, 350);
  char c[] = "three";
  char *more[] = {a, b, c, nullptr};
  // Replacing two items by three must leave the list where it was, even if its size changes.
  ModifyList(more, &list);
  xth::pump();
  EXPECT_EQ(lw->core.x, 925);
  EXPECT_EQ(lw->core.y, 350);
  EXPECT_EQ(xth::get_strings(lw, "vyxList").size(), 3u);

  xth::click(bw, 5, 5);
  xth::pump();
  // One click adds 2, the value behind the client data, not 1.
  EXPECT_EQ(presses, 2);

  CancelButton(&button);
  CancelFinish(&finish);
  CancelSelectAll(&all);
  CancelUnSelect(&none);
  CancelList(&list);
  xth::pump();
  EXPECT_EQ(button, nullptr);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(child("commandFinish"), nullptr);
  EXPECT_EQ(child("list"), nullptr);
}

TEST_F(UgnChoosers, ScrolledListAnswersThePositionOrMinusOne)
{
  char a[] = "a", b[] = "b", c[] = "c";
  char *options[] = {a, b, c, nullptr};
  // The answer has to be scheduled before the call, because the chooser returns only after it has
  // been answered from inside its own loop.
  xth::at(100, [] { report("listscroll", 2, "c"); });
  EXPECT_EQ(BlockingScrollList(options), 2);
  EXPECT_EQ(child("frame"), nullptr) << "the box stays after the answer";
  xth::at(100, [] { report("listscroll", -1, nullptr); });
  EXPECT_EQ(BlockingScrollList(options), -1);
}

TEST_F(UgnChoosers, FileBoxesAnswerTheNameOrNullAndRefuseTooLongNames)
{
  xth::at(100, [] { report("filescroll", 0, "part.fys"); });
  const char *name = BlockingFileBox(".fys");
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name, "part.fys");

  xth::at(100, [] { report("filescroll", -1, nullptr); });
  EXPECT_EQ(BlockingFileBox(".fys"), nullptr);

  // The two sides of the limit: 79 characters are accepted, 80 are refused. The strings are
  // captured by reference and outlive the blocking calls that use them.
  const std::string longest(79, 'n'), too_long(80, 'n');
  xth::at(100, [&] { report("filescroll", 0, longest.c_str()); });
  name = BlockingFileBoxOutput(".fys", "m1");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(std::string(name), longest);

  bool still_up = false;
  // The refused name must not end the loop, so a second report is needed: it first notes whether
  // the box is still up, then cancels to let the call return.
  xth::at(100, [&] { report("filescroll", 0, too_long.c_str()); });
  xth::at(300, [&] {
    still_up = child("frame") != nullptr;
    report("filescroll", -1, nullptr);
  });
  EXPECT_EQ(BlockingFileBoxOutput(".fys", "m1"), nullptr);
  EXPECT_TRUE(still_up);
  // Exactly one message also shows that the accepted names and the cancel produced none.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "File name too long (at most 79 characters)");
}

TEST_F(UgnChoosers, NothingElseIsPressedWhileABoxIsUp)
{
  void *button = nullptr;
  char label[] = "Pick";
  SetupButton(100, 100, label, pressed, &button, nullptr);
  xth::pump();
  Widget bw = static_cast<ButtonStuff *>(button)->box;
  // The click falls while the box is up, and the later cancel ends the loop. Repeating the same
  // click afterwards proves that the button works and that only the box kept the first press away.
  xth::at(100, [&] { xth::click(bw, 5, 5); });
  xth::at(400, [] { report("filescroll", -1, nullptr); });
  EXPECT_EQ(BlockingFileBox(nullptr), nullptr);
  EXPECT_EQ(presses, 0);
  xth::click(bw, 5, 5);
  xth::pump();
  EXPECT_EQ(presses, 1);
  CancelButton(&button);
}

} // namespace
