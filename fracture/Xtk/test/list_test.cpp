/*
 * Drives the list, list box and selector widgets with synthetic events and direct calls, then
 * checks the callbacks, scroll positions, check marks and pixels. Entries builds the string arrays
 * the widgets show, and listbox() and selector() create the widgets and pump events. The list box
 * callbacks append entry numbers to two vectors in the fixture. Button events carry explicit
 * times, so the click tests do not depend on how fast they run. Some tests read the widget's
 * internal record to find where its text lies.
 */
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>

#include <string>
#include <vector>

#include "Xtk/list.h"
#include "Xtk/list_int.h"
#include "Xtk/test/xtest_host.h"

namespace {

// NULL-terminated list of n entries "entry 0", "entry 1", ...
struct Entries {
  std::vector<std::string> text;
  // These point into text, so a copied Entries would still refer to the strings of the original.
  std::vector<char *> ptr;
  explicit Entries(int n)
  {
    for (int i = 0; i < n; ++i)
      text.push_back("entry " + std::to_string(i));
    // The pointers are taken only once text is complete: a growing vector moves its strings, and
    // short strings keep their characters inside the object, so earlier pointers would dangle.
    for (auto &t : text)
      ptr.push_back(t.data());
    ptr.push_back(nullptr);
  }
  char **list()
  {
    return ptr.data();
  }
};

class List : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(xth::open(500, 400));
  }
  void TearDown() override
  {
    xth::close();
  }

  Widget listbox(Entries &e, int shown, std::vector<Arg> extra = {})
  {
    std::vector<Arg> a(4);
    XtSetArg(a[0], "vyxList", e.list());
    XtSetArg(a[1], "vyxNumShown", shown);
    XtSetArg(a[2], XtNx, 20);
    XtSetArg(a[3], XtNy, 20);
    a.insert(a.end(), extra.begin(), extra.end());
    Widget w =
        XtCreateManagedWidget("box", vyxListboxWidgetClass, toplevel, a.data(), Cardinal(a.size()));
    // Both callbacks share one function; the client pointer decides which vector receives the
    // entry number.
    XtAddCallback(w, XtNcallback, record, &calls);
    XtAddCallback(w, "ptrCallback", record, &ptr_calls);
    xth::pump();
    return w;
  }

  static void record(Widget, XtPointer client, XtPointer call)
  {
    // The call data is the entry number itself, not an address, so -1 comes through the cast as
    // -1.
    static_cast<std::vector<long> *>(client)->push_back(reinterpret_cast<long>(call));
  }

  // y inside visible row r of a list box in the default font and margins.
  int row_y(Widget w, int r)
  {
    XFontStruct *f = XLoadQueryFont(xth::display(), "*helvetica-medium-r-*-100*");
    int item = f->max_bounds.ascent + 2 * f->max_bounds.descent;
    XFreeFont(xth::display(), f);
    (void)w;
    // r counts from the first visible row, not the first entry. With ascent 10 and descent 2 a row
    // is 14 pixels high, and row 1 gives 7 + 14 + 7 = 28, the middle of that row.
    return 2 + 5 + r * item + item / 2;
  }

  std::vector<long> calls, ptr_calls;
};

// The position is the first visible entry and stays between 0 and entries - shown, or at 0 when
// all entries fit. A page moves by shown - 1, so one row remains in view: with 5 shown, 0 goes to
// 4 and 10 goes back to 6, while 12 would reach 16 and stops at 20 - 5 = 15.
TEST_F(List, ScrollAndPageArithmetic)
{
  enum Op { Up, Down, PgUp, PgDown, Set };
  struct Case {
    int entries, shown, start;
    Op op;
    int arg, expected;
  } cases[] = {
      {3, 10, 0, Down, 0, 0},     {3, 10, 0, PgDown, 0, 0}, {3, 10, 0, Up, 0, 0},
      {3, 10, 0, PgUp, 0, 0},     {20, 5, 0, PgDown, 0, 4}, {20, 5, 12, PgDown, 0, 15},
      {20, 5, 15, PgDown, 0, 15}, {20, 5, 14, Down, 0, 15}, {20, 5, 15, Down, 0, 15},
      {20, 5, 3, PgUp, 0, 0},     {20, 5, 4, PgUp, 0, 0},   {20, 5, 10, PgUp, 0, 6},
      {20, 5, 0, Up, 0, 0},       {20, 5, 7, Up, 0, 6},     {20, 5, 0, Set, 100, 15},
      {20, 5, 9, Set, -3, 0},     {3, 10, 0, Set, 2, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.entries << " " << c.shown << " " << c.start << " op " << int(c.op));
    Entries e(c.entries);
    Widget w = listbox(e, c.shown);
    VyxListboxSetPosition(w, c.start);
    // No case expects -99, so a call that leaves pos unset fails the test.
    int pos = -99;
    switch (c.op) {
    case Up:
      VyxListboxScrollUp(w, &pos);
      break;
    case Down:
      VyxListboxScrollDown(w, &pos);
      break;
    case PgUp:
      VyxListboxPageUp(w, &pos);
      break;
    case PgDown:
      VyxListboxPageDown(w, &pos);
      break;
    case Set:
      VyxListboxSetPosition(w, c.arg);
      VyxListboxPosition(w, &pos);
      break;
    }
    EXPECT_EQ(pos, c.expected);
    int num = 0;
    VyxListboxNumShown(w, &num);
    // The row count must stay as requested even when the list is shorter, as with 3 entries in 10
    // rows.
    EXPECT_EQ(num, c.shown);
    XtDestroyWidget(w);
  }
}

TEST_F(List, StartPastTheEndShowsTheLastPage)
{
  Entries e(20);
  Widget past = listbox(e, 5, {{"vyxListPosition", 18}});
  Widget last = listbox(e, 5, {{"vyxListPosition", 15}});
  Widget first = listbox(e, 5);
  // listbox() puts every box at the same place, so two of them are moved apart before their pixels
  // are compared.
  XtMoveWidget(last, 200, 20);
  XtMoveWidget(first, 20, 200);
  xth::pump();
  EXPECT_TRUE(xth::capture(past) == xth::capture(last));
  // This shows that the capture does depend on the position, which gives the equality above its
  // meaning.
  EXPECT_FALSE(xth::capture(past) == xth::capture(first));
}

TEST_F(List, ClickBelowTheLastEntrySelectsNothing)
{
  Entries e(3);
  Widget w = listbox(e, 10);
  // Times are in milliseconds. The ten seconds between this click and the next keep the two from
  // pairing up as a double click.
  xth::send_button(w, ButtonPress, 1, 30, row_y(w, 1), 10000);
  xth::send_button(w, ButtonRelease, 1, 30, row_y(w, 1), 10020);
  EXPECT_EQ(ptr_calls, std::vector<long>({1}));
  // Below the last entry: -1, then a double click there calls nothing.
  xth::send_button(w, ButtonPress, 1, 30, row_y(w, 5), 20000);
  xth::send_button(w, ButtonRelease, 1, 30, row_y(w, 5), 20020);
  xth::send_button(w, ButtonPress, 1, 30, row_y(w, 5), 20100);
  xth::send_button(w, ButtonRelease, 1, 30, row_y(w, 5), 20120);
  // The second press below the entries comes 100 ms after the first and counts as part of a double
  // click, so it adds no second -1.
  EXPECT_EQ(ptr_calls, std::vector<long>({1, -1}));
  EXPECT_TRUE(calls.empty());
  int sel = 99;
  VyxListboxGetSelected(w, &sel);
  // The first click was on entry 1, so -1 shows that a click below the entries also clears the
  // selection.
  EXPECT_EQ(sel, -1);
}

TEST_F(List, DoubleClicksInsideAndOutsideTheMultiClickTime)
{
  Entries e(6);
  Widget w = listbox(e, 5);
  // With 200 ms for the toolkit and 299 ms for the list box, the three cases fall inside both
  // limits (150), between them (250) and outside both (400).
  XtSetMultiClickTime(xth::display(), 200);
  struct Case {
    const char *what;
    // second_press is an offset from t0, not an absolute time. The t0 values lie far apart, so no
    // case pairs with the one before it.
    Time t0, second_press;
    size_t callbacks;
  } cases[] = {
      // Within the toolkit's multi-click time the second press belongs to the double-click
      // sequence, whose last release reports once.
      {"within both", 100000, 150, 1},
      // 250 ms apart: only the second press reports.
      {"within 299 only", 200000, 250, 1},
      // Farther apart: two single clicks.
      {"single clicks", 300000, 400, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    calls.clear();
    ptr_calls.clear();
    int y = row_y(w, 2);
    xth::send_button(w, ButtonPress, 1, 30, y, c.t0);
    xth::send_button(w, ButtonRelease, 1, 30, y, c.t0 + 20);
    xth::send_button(w, ButtonPress, 1, 30, y, c.t0 + c.second_press);
    xth::send_button(w, ButtonRelease, 1, 30, y, c.t0 + c.second_press + 20);
    // The vector arguments are a count and then a value: that many reports of entry 2, or none at
    // all.
    EXPECT_EQ(calls, std::vector<long>(c.callbacks, 2));
    // In a double click only the first press reaches ptrCallback; two single clicks reach it
    // twice.
    EXPECT_EQ(ptr_calls, std::vector<long>(c.callbacks ? 1 : 2, 2));
  }
  // A button-2 release is a double click too.
  calls.clear();
  xth::send_button(w, ButtonRelease, 2, 30, row_y(w, 4), 500000);
  EXPECT_EQ(calls, std::vector<long>({4}));
}

TEST_F(List, PointerFrameFollowsTheRowUnderThePointer)
{
  Entries e(4);
  Widget w = listbox(e, 4);
  XFontStruct *f = XLoadQueryFont(xth::display(), "*helvetica-medium-r-*-100*");
  const int ts = f->max_bounds.descent, item = f->max_bounds.ascent + 2 * ts;
  XFreeFont(xth::display(), f);
  // The top line of the frame lies half a descent above its row. The test probes one pixel of that
  // line, at the middle of the box.
  auto frame_top = [&](int r) { return 2 + 5 - ts / 2 + r * item; };
  xth::move_to(w, 40, row_y(w, 1));
  // The first move only enters the window. X sends a motion event for a move that starts and ends
  // inside it, hence the second move by one pixel.
  xth::move_to(w, 41, row_y(w, 1));
  xth::Capture c = xth::capture(w);
  EXPECT_EQ(c.at(w->core.width / 2, frame_top(1)), 0xFF7200u);
  EXPECT_NE(c.at(w->core.width / 2, frame_top(3)), 0xFF7200u);
  xth::move_to(w, 41, row_y(w, 3));
  c = xth::capture(w);
  EXPECT_NE(c.at(w->core.width / 2, frame_top(1)), 0xFF7200u);
  EXPECT_EQ(c.at(w->core.width / 2, frame_top(3)), 0xFF7200u);
  // Outside the box: leaving it has to erase the frame.
  xth::move_to(toplevel, 300, 300);
  EXPECT_NE(xth::capture(w).at(w->core.width / 2, frame_top(3)), 0xFF7200u);
}

TEST_F(List, InactiveBoxReportsNothing)
{
  Entries e(4);
  Widget w = listbox(e, 4, {{"vyxActiveSelect", False}});
  // In an active box this press would reach ptrCallback and the button-2 release XtNcallback, so
  // both paths are tried.
  xth::send_button(w, ButtonPress, 1, 30, row_y(w, 1), 700000);
  xth::send_button(w, ButtonRelease, 2, 30, row_y(w, 1), 700020);
  EXPECT_TRUE(ptr_calls.empty());
  EXPECT_TRUE(calls.empty());
}

TEST_F(List, WritingColourChangeShows)
{
  Entries e(3);
  Widget w = listbox(e, 3);
  EXPECT_GT(xth::count(xth::capture(w), 0xFF7200), 20);
  // Xt converts the string to a pixel value; the size 8 counts the seven characters and the
  // terminating null.
  XtVaSetValues(w, XtVaTypedArg, "vyxWritingColor", XtRString, "#00ff00", 8, nullptr);
  xth::pump();
  xth::Capture c = xth::capture(w);
  // No pixel of the old colour may remain, so the change has to repaint the whole box.
  EXPECT_EQ(xth::count(c, 0xFF7200), 0);
  EXPECT_GT(xth::count(c, 0x00FF00), 20);
}

Widget
selector(Entries &e, const char *head, std::vector<Arg> extra = {})
{
  std::vector<Arg> a(3);
  XtSetArg(a[0], "vyxList", e.list());
  XtSetArg(a[1], XtNx, 40);
  XtSetArg(a[2], XtNy, 30);
  // The heading resource is passed only when there is one, so nullptr creates a selector that was
  // never given a heading.
  if (head) {
    a.emplace_back();
    XtSetArg(a.back(), "vyxListHead", head);
  }
  a.insert(a.end(), extra.begin(), extra.end());
  Widget w =
      XtCreateManagedWidget("sel", vyxSelectorWidgetClass, toplevel, a.data(), Cardinal(a.size()));
  xth::pump();
  return w;
}

int
baseline(Widget w, int i)
{
  // The cast is unchecked: w must be a list widget or derived from one, and i the index of an
  // existing entry. Callers subtract a few pixels from the baseline to land inside the letters.
  return reinterpret_cast<ListRec *>(w)->list.list_string_y[i];
}

TEST_F(List, BlockingSelectorReturnsTheEntryReleasedOn)
{
  Entries e(4);
  Widget w = selector(e, "Pick one");
  const int head_y = reinterpret_cast<ListRec *>(w)->list.list_head_y - 3;
  xth::watchdog(5);
  bool head_clicked = false;
  // The blocking call below handles events until an entry is chosen, so both clicks are scheduled
  // before it. The first one hits the heading and must not end the call; the second, on entry 2,
  // does.
  xth::at(100, [&] {
    xth::click(w, 20, head_y);
    head_clicked = true;
  });
  xth::at(300, [&] { xth::click(w, 20, baseline(w, 2) - 3); });
  int chosen = XtBlockingSelector(w);
  xth::clear_watchdog();
  EXPECT_TRUE(head_clicked);
  EXPECT_EQ(chosen, 2);
  xth::pump();
  testing::internal::CaptureStdout();
  EXPECT_EQ(XtBlockingSelector(nullptr), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "XtBlockingDB : must specify a non-NULL widget");
}

TEST_F(List, CheckMarksReadBackAndShow)
{
  Entries e(3);
  char marks[3] = {0, 1, 0};
  Widget w = selector(e, nullptr, {{"vyxCheckList", reinterpret_cast<XtArgVal>(marks)}});
  marks[1] = 0; // the list keeps its own copy
  struct Case {
    int item;
    // Items -1 and 3 lie outside the list and read as 0, like an entry without a mark.
    int expected;
  } reads[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 0}, {3, 0}};
  for (const Case &c : reads)
    EXPECT_EQ(VyxListGetChk(w, c.item), c.expected) << c.item;
  // A positive mark is kept as given, so 5 reads back as 5, while -4 leaves entry 0 reading 0.
  // Item 7 lies past the last entry.
  VyxListSetChk(w, 2, 5);
  VyxListSetChk(w, 0, -4);
  VyxListSetChk(w, 7, 1);
  EXPECT_EQ(VyxListGetChk(w, 2), 5);
  EXPECT_EQ(VyxListGetChk(w, 0), 0);
  // Zero width and height extend the area to the window's edges, and True asks for expose events,
  // which make the list draw itself with the new marks.
  XClearArea(xth::display(), XtWindow(w), 0, 0, 0, 0, True);
  xth::pump();
  // Marks sit left of the text, 12 pixels wide, in the writing colour.
  xth::Capture c = xth::capture(w);
  ListPart &l = reinterpret_cast<ListRec *>(w)->list;
  // The mark column ends text_space pixels before the text and is 12 pixels wide.
  int mx = l.list_string_x - (l.text_space + 12);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    int n = xth::count(c, 0xFF7200, nullptr, mx, baseline(w, i) - 10, 12, 12);
    if (i == 0)
      EXPECT_EQ(n, 0);
    else
      EXPECT_GT(n, 10);
  }
  Entries plain(2);
  Widget nomarks = selector(plain, nullptr);
  // This selector was created without vyxCheckList, so setting a mark has no effect.
  VyxListSetChk(nomarks, 0, 1);
  EXPECT_EQ(VyxListGetChk(nomarks, 0), 0);
}

TEST_F(List, NewEntriesResizeTheListAndKeepTheirMarks)
{
  Entries e(2);
  char marks[2] = {1, 0};
  Widget w = selector(e, "Head", {{"vyxCheckList", reinterpret_cast<XtArgVal>(marks)}});
  const Dimension h2 = w->core.height, w2 = w->core.width;
  Entries more(5);
  more.text[4] = "a much longer entry than the others";
  // Assigning a longer string can move its characters, so the pointer is taken again before the
  // list is handed over.
  more.ptr[4] = more.text[4].data();
  XtVaSetValues(w, "vyxList", more.list(), nullptr);
  xth::pump();
  XFontStruct *f = reinterpret_cast<ListRec *>(w)->facet.vyx_font;
  const int pitch = f->max_bounds.ascent + f->max_bounds.descent + 1;
  // Going from 2 to 5 entries adds three rows; the heading and margins stay the same.
  EXPECT_EQ(w->core.height, h2 + 3 * pitch);
  EXPECT_GT(w->core.width, w2);
  EXPECT_EQ(VyxListGetChk(w, 0), 1);
  EXPECT_EQ(VyxListGetChk(w, 4), 0);
  // Entry 4 did not exist when the marks were given, so this works only if the mark storage grew
  // with the list.
  VyxListSetChk(w, 4, 1);
  EXPECT_EQ(VyxListGetChk(w, 4), 1);
  xth::pump();
}

TEST_F(List, ListAndListBoxScreenshots)
{
  Entries e(12);
  Widget l = XtVaCreateManagedWidget("list", vyxListWidgetClass, toplevel, "vyxList", e.list(),
                                     "vyxListHead", "Entries", XtNx, 20, XtNy, 20, nullptr);
  Widget b = listbox(e, 6, {{"vyxSelected", 3}});
  XtMoveWidget(b, 200, 20);
  Widget d = XtVaCreateManagedWidget("default", vyxListWidgetClass, toplevel, XtNx, 350, XtNy, 20,
                                     nullptr);
  xth::pump();
  EXPECT_TRUE(xth::screenshot(xth::capture(l), "list"));
  xth::Capture cb = xth::capture(b);
  EXPECT_TRUE(xth::screenshot(cb, "listbox"));
  // The selected entry sits on a band of the writing colour.
  XRectangle band;
  ASSERT_GT(xth::count(cb, 0xFF7200, &band), 0);
  // The band runs across the whole box except for 2 pixels on each side.
  EXPECT_EQ(band.width, b->core.width - 4);
  // Without a list: "Default List", its width from the text.
  XFontStruct *f = XLoadQueryFont(xth::display(), "*helvetica-medium-r-*-100*");
  EXPECT_EQ(d->core.width, XTextWidth(f, "Default List", 12) + 2 + 2 * (1 + 2 + 1));
  XFreeFont(xth::display(), f);
}

} // namespace
