// The modeler's model window on a virtual display: segment keys, point markers, the select,
// pick and menu callbacks, and the close grip's question.
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>

#include <X11/CompositeP.h>
#include <X11/StringDefs.h>
#include <X11/keysym.h>

#include <cmath>
#include <string>
#include <vector>

#include "Col/zr_winmgr.h"
#include "Wobj/zr_pickbox.h"

#include "Wobj/zr_tdgwin.h"
#include "Xtk/command.h"
#include "Xtk/tdgraphics.h"
#include "Xtk/test/xtest_host.h"

// The test program defines the global window manager itself; SetUp fills it for each test and
// TearDown sets it back to 0.
OdcObject gbl_win_mgr = 0;

namespace {

OdcReturnVal
send(OdcObject t, OdcMsg m, OdcArg a1 = 0, OdcArg a2 = 0, OdcArg a3 = 0, OdcArg a4 = 0)
{
  return OdcSendMsg(t, m, a1, a2, a3, a4, 0, 0);
}

// One record receives what the callbacks report, through the data pointer given at registration.
// SetUp clears it, and a shift of -1 shows that no pick has arrived.
struct Calls {
  int selects = 0, destroys = 0, picks = 0;
  std::vector<int> menu;
  TdgPickVector line{};
  int shift = -1;
} calls;

void
on_select(void *data)
{
  static_cast<Calls *>(data)->selects++;
}
void
on_destroy(void *data)
{
  static_cast<Calls *>(data)->destroys++;
}
void
on_pick(void *data, TdgPickVector *line, int shift, int)
{
  auto *c = static_cast<Calls *>(data);
  c->picks++;
  // The pick line is copied so that the test does not depend on the pointer after the callback
  // returns.
  c->line = *line;
  c->shift = shift;
}
// The box callback is registered without data and writes to these globals. SetUp does not clear
// them, so a test that uses them must do it.
PickBoxRec got_box{};
int box_shift = -1, boxes = 0;
void
on_box(void *, PickBoxRec *box, int shift, int)
{
  got_box = *box;
  box_shift = shift;
  ++boxes;
}

void
on_menu(void *data, int option)
{
  static_cast<Calls *>(data)->menu.push_back(option);
}

// Messages carry plain OdcArg values, so a callback has to travel as a pointer turned into one.
OdcArg
fn(auto f)
{
  return OdcPtrToArg(reinterpret_cast<void *>(f));
}

class ModelWindow : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(xth::open(900, 900));
    calls = Calls{};
    // The manager must exist before the window is made and added to it. The events are pumped
    // last, so that the window has settled when the test body starts.
    gbl_win_mgr = OdcSendFactoryMsg(WinMgrClass, "new", 0, 0, 0, 0, 0);
    win = OdcSendFactoryMsg(LocTdgWindowClass, "new", OdcPtrToArg(toplevel), OdcPtrToArg("model a"),
                            0, 0, 0);
    send(gbl_win_mgr, "addWindow", static_cast<OdcArg>(win), 1234, 0);
    widget = reinterpret_cast<Widget>(send(win, "getWidget"));
    xth::pump();
  }
  void TearDown() override
  {
    // The window goes before its manager, and the display is closed last, in the reverse order of
    // SetUp.
    send(win, "free");
    send(gbl_win_mgr, "free");
    gbl_win_mgr = 0;
    xth::close();
  }
  // The context is asked for at each use because it becomes null once the window is closed.
  TdgCtxPtr context()
  {
    return reinterpret_cast<TdgCtxPtr>(send(win, "getCtx"));
  }
  OdcObject win = 0;
  Widget widget = nullptr;
};

TEST_F(ModelWindow, SegmentKeysAreHandedOutAndAFreedOneComesBack)
{
  ASSERT_NE(widget, nullptr);
  ASSERT_NE(context(), nullptr);
  // A key of -1 asks for a new segment; any other key names an existing one.
  const long a = long(send(win, "openSeg", -1));
  send(win, "closeSeg");
  const long b = long(send(win, "openSeg", -1));
  send(win, "closeSeg");
  EXPECT_NE(a, b);
  EXPECT_GE(a, 0);
  // Reopening a key keeps it; keys that are no slot are ignored.
  EXPECT_EQ(long(send(win, "openSeg", a)), a);
  send(win, "closeSeg");
  // One key below the range and one that was never handed out. Nothing is expected of the calls
  // themselves; the reuse of slot a below shows that the slots are still in order.
  for (long bad : {-5L, 99L}) {
    send(win, "onSeg", bad);
    send(win, "offSeg", bad);
    send(win, "freeSeg", bad);
  }
  send(win, "freeSeg", a);
  const long c = long(send(win, "openSeg", -1));
  send(win, "closeSeg");
  EXPECT_EQ(c, a) << "the freed slot is reused";
  float size = 0;
  send(win, "characteristicSize", OdcPtrToArg(&size));
  EXPECT_FLOAT_EQ(size, TdgInqCharacteristicSize(context()) / 100.0f);
}

/// Width of the bounding box of the colour in the window's drawing area.
int
drawn_width(Widget w, uint32_t rgb)
{
  xth::pump();
  XRectangle box{};
  Widget area = XtNameToWidget(w, "tdg");
  if (!area || xth::count(xth::capture(area), rgb, &box) == 0)
    return 0;
  return box.width;
}

TEST_F(ModelWindow, PointMarkersScaleWithTheFactor)
{
  TdgVertex centre{0, 0, 0};
  float half = 1.0f, angle = 30.0f;
  // A fixed view makes the two widths comparable, with the point factor as the one thing that
  // changes.
  send(win, "resetView", OdcPtrToArg(&centre), OdcPtrToArg(&half), OdcPtrToArg(&angle));
  float r = 1, g = 0, b = 1;
  send(win, "setVectorColor", OdcPtrToArg(&r), OdcPtrToArg(&g), OdcPtrToArg(&b));
  float back[3] = {};
  send(win, "getVectorColor", OdcPtrToArg(&back[0]), OdcPtrToArg(&back[1]), OdcPtrToArg(&back[2]));
  // Red 1, green 0 and blue 1 add up to exactly 2 in floating point. The same colour is searched
  // for below as 0xff00ff.
  EXPECT_EQ(back[0] + back[1] + back[2], 2.0f);
  int widths[2] = {};
  const int factors[2] = {60, 120};
  // The segment is opened once just to obtain a key; both rounds then draw under that same key.
  const long seg = long(send(win, "openSeg", -1));
  send(win, "closeSeg");
  for (int i = 0; i < 2; ++i) {
    send(win, "openSeg", seg);
    send(win, "setPointFactor", factors[i]);
    send(win, "addPoints", 1, OdcPtrToArg(&centre));
    send(win, "closeSeg");
    send(win, "onSeg", seg);
    send(win, "forceUpdate");
    widths[i] = drawn_width(widget, 0xff00ff);
    if (i == 1)
      xth::screenshot(xth::capture(widget), "zar_window_marker");
  }
  // A marker of a few pixels would make the ratio meaningless through rounding, and a width of 0
  // would divide by zero.
  ASSERT_GT(widths[0], 5);
  // Edge factor x size / 400: twice the factor, twice the cube (its near face a little more).
  const double ratio = double(widths[1]) / widths[0];
  EXPECT_GT(ratio, 1.85) << widths[0] << " " << widths[1];
  EXPECT_LT(ratio, 2.3) << widths[0] << " " << widths[1];
}

TEST_F(ModelWindow, SelectBeforeRegistrationCallsAtOnceAndPicksReachTheirCallback)
{
  // The selection that happened while the window was set up is still pending, so the first
  // registration delivers it at once. That uses it up, and the second registration stays silent.
  send(win, "addSelectCallback", fn(on_select), OdcPtrToArg(&calls));
  EXPECT_EQ(calls.selects, 1) << "the window was selected when it was realised";
  send(win, "addSelectCallback", fn(on_select), OdcPtrToArg(&calls));
  EXPECT_EQ(calls.selects, 1) << "only a pending selection calls at registration";
  Widget area = XtNameToWidget(widget, "tdg");
  ASSERT_NE(area, nullptr);
  xth::click(area, 40, 40); // no pick callback yet: nothing happens
  EXPECT_EQ(calls.picks, 0);
  send(win, "addPickCallback", fn(on_pick), OdcPtrToArg(&calls));
  xth::click(area, 40, 40);
  EXPECT_EQ(calls.picks, 1);
  EXPECT_EQ(calls.shift, 0);
  const TdgPickVector &l = calls.line;
  // The sum of the absolute differences is positive unless both ends coincide, so the pick line
  // must have a length.
  EXPECT_GT(std::fabs(l.p1.z - l.p0.z) + std::fabs(l.p1.x - l.p0.x) + std::fabs(l.p1.y - l.p0.y),
            0.0f);
  EXPECT_GE(calls.selects, 2) << "a press in the window selects it";
}

bool
same(const TdgVertex &a, const TdgVertex &b)
{
  // Exact comparison is intended: the expected corners come from TdgPickTransformBox with the same
  // pixel positions as the drag.
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

TEST_F(ModelWindow, ShiftRubberBandGivesTheEightCornersOfTheBox)
{
  boxes = 0;
  send(win, "addPickBoxCallback", fn(on_box), 0);
  Widget area = XtNameToWidget(widget, "tdg");
  ASSERT_NE(area, nullptr);
  xth::move_to(area, 40, 40);
  // Shift goes down before the button and comes up after it, so it is held for the whole drag. The
  // stop halfway gives the band a motion event before its final corner.
  xth::key(XK_Shift_L, true);
  xth::press(1);
  xth::move_to(area, 90, 70);
  xth::move_to(area, 140, 120);
  xth::release(1);
  xth::key(XK_Shift_L, false);
  xth::pump();
  ASSERT_EQ(boxes, 1);
  EXPECT_EQ(box_shift, 1);
  // The corners of the pick lines through the box's corners: near points in front, far ones
  // behind, lower-left, lower-right, upper-right, upper-left.
  TdgPickVector ll{}, lr{}, ur{}, ul{};
  // The drag ran from (40,40) to (140,120). Since y grows downwards in X, the lower edge is 120
  // and the upper one 40.
  TdgPickTransformBox(context(), 40, 120, 140, 40, &ll, &lr, &ur, &ul);
  EXPECT_TRUE(same(got_box.fll, ll.p0) && same(got_box.bll, ll.p1));
  EXPECT_TRUE(same(got_box.flr, lr.p0) && same(got_box.blr, lr.p1));
  EXPECT_TRUE(same(got_box.fur, ur.p0) && same(got_box.bur, ur.p1));
  EXPECT_TRUE(same(got_box.ful, ul.p0) && same(got_box.bul, ul.p1));
  // Without this, a box whose corners all coincide could pass the comparisons above.
  EXPECT_FALSE(same(got_box.fll, got_box.fur));
}

TEST_F(ModelWindow, OwnPulldownReportsTheChosenOption)
{
  // The texts and the null-terminated list are static, so the pointers given to the window stay
  // valid after the test returns.
  static char one[] = "Hidden Line", two[] = "Add Contours";
  static char *options[] = {one, two, nullptr};
  send(win, "addMenu", OdcPtrToArg("Test"), OdcPtrToArg(options), fn(on_menu), OdcPtrToArg(&calls));
  xth::pump();
  Widget menu = nullptr;
  auto *c = reinterpret_cast<CompositeWidget>(widget);
  // The name and the class must both match, so another child called "Test" would not be mistaken
  // for the menu.
  for (Cardinal i = 0; i < c->composite.num_children; ++i)
    if (std::string(XtName(c->composite.children[i])) == "Test" &&
        XtIsSubclass(c->composite.children[i], vyxMenuWidgetClass))
      menu = c->composite.children[i];
  ASSERT_NE(menu, nullptr);
  XtVyxMenuData d{1, 0};
  // The callback list is called directly instead of clicking through the menu; the 1 in the call
  // data is the option number that must reach on_menu.
  XtCallCallbacks(menu, XtNcallback, &d);
  EXPECT_EQ(calls.menu, std::vector<int>{1});
}

TEST_F(ModelWindow, CloseGripAsksAndOnlyOkClosesTheWindow)
{
  send(win, "addDestroyCallback", fn(on_destroy), OdcPtrToArg(&calls));
  Widget grip = XtNameToWidget(widget, "closeGrip");
  ASSERT_NE(grip, nullptr);
  xth::watchdog(20);
  // Cancel has to come first, because the window is gone after Ok.
  for (const char *answer : {"Cancel", "Ok"}) {
    std::string asked;
    // The answer is scheduled before the grip is clicked, since the question comes up as a result
    // of that click. The lambda then looks for the box and presses the button with the wanted
    // label.
    xth::at(400, [&] {
      Widget box = XtNameToWidget(toplevel, "message");
      ASSERT_NE(box, nullptr);
      auto *bc = reinterpret_cast<CompositeWidget>(box);
      for (Cardinal i = 0; i < bc->composite.num_children; ++i) {
        char *label = nullptr;
        XtVaGetValues(bc->composite.children[i], "vyxLabel", &label, nullptr);
        if (label && std::string(label) == answer) {
          asked = answer;
          xth::click(bc->composite.children[i], 3, 3);
        }
      }
    });
    xth::click(grip, 5, 5);
    xth::pump_for(200);
    // An empty string here means that no button with this label was found and clicked.
    EXPECT_EQ(asked, answer);
    if (std::string(answer) == "Cancel") {
      EXPECT_EQ(calls.destroys, 0);
      EXPECT_EQ(reinterpret_cast<Widget>(send(win, "getWidget")), widget);
      EXPECT_NE(context(), nullptr);
      // Still listed: the manager sends it the pick of all windows.
      send(gbl_win_mgr, "asyncPickForAll", 0, 0);
      // The pick armed through the manager is taken back so that it does not reach into the Ok
      // round.
      send(win, "disarmAsyncPick");
    } else {
      EXPECT_EQ(calls.destroys, 1);
      // The object outlives its widget: it still answers messages, now with 0, and TearDown frees
      // it as usual.
      EXPECT_EQ(send(win, "getWidget"), 0u);
      EXPECT_EQ(context(), nullptr);
    }
  }
  xth::clear_watchdog();
  EXPECT_EQ(std::string(kLocTdgKillQuestion), "Kill window? All data will be removed.");
}

} // namespace
