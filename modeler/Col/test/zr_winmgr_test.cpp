// The window manager over windows that record what they are sent and share one focus, as the
// view-control panel is bound to one window at a time.
#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "Col/zr_winmgr.h"

// The header declares this variable and leaves its definition to the program, so the test program
// defines it. It stays 0 here, as the tests talk to the fixture's own manager.
OdcObject gbl_win_mgr = 0;

namespace {

// No fields beyond the core: focus and message log live in the variables below, shared by all fake
// windows.
struct FakeWinRec {
  OdcCorePart core;
};

// Holds one handle, so at most one fake window answers "hasFocus" with 1; 0 means none does.
OdcObject focused = 0;
std::vector<std::string> sent; // "<selector> <window>"

std::string
tag(OdcMsg msg, OdcObject w)
{
  return std::string(msg) + " " + std::to_string(w);
}

OdcReturnVal
fw_has_focus(ODC_METHOD_PARAMS)
{
  return self == focused ? 1 : 0;
}

// Serves three selectors and tells them apart by msg. Arguments are not logged, so the tests check
// which window got which message and in what order.
OdcReturnVal
fw_record(ODC_METHOD_PARAMS)
{
  sent.push_back(tag(msg, self));
  // Moving the focus here lets the manager's next "hasFocus" search find the window it has just
  // told to grab it.
  if (std::string(msg) == "grabFocus")
    focused = self;
  return self;
}

const OdcSelEntry fw_sels[] = {{"hasFocus", fw_has_focus},
                               {"grabFocus", fw_record},
                               {"asyncPick", fw_record},
                               {"disarmAsyncPick", fw_record}};

} // namespace

ODC_DECLARE_CLASS(FakeWin);
ODC_DEFINE_CLASS(FakeWin,
                 "FakeWin",
                 OdcObject,
                 sizeof(FakeWinRec),
                 fw_sels,
                 std::size(fw_sels),
                 nullptr,
                 0,
                 nullptr,
                 0);

namespace {

OdcReturnVal
send(OdcObject t, OdcMsg m, OdcArg a1 = 0, OdcArg a2 = 0, OdcArg a3 = 0)
{
  return OdcSendMsg(t, m, a1, a2, a3, 0, 0, 0);
}

class WinMgrTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    // File-level state outlives a single test, so it is reset before each one.
    focused = 0;
    sent.clear();
    mgr = OdcSendFactoryMsg(WinMgrClass, "new", 0, 0, 0, 0, 0);
    for (auto &w : win)
      w = OdcSendFactoryMsg(FakeWinClass, "new", 0, 0, 0, 0, 0);
  }
  void TearDown() override
  {
    // The manager frees its list but not the listed windows, so the fixture frees those itself.
    send(mgr, "free");
    for (auto w : win)
      send(w, "free");
  }
  long data()
  {
    // The cast back to a signed type lets the "no focus entry" answer compare equal to -1.
    return static_cast<long>(send(mgr, "getFocusData"));
  }
  OdcObject mgr = 0;
  OdcObject win[4] = {};
  const OdcObject geom[4] = {101, 102, 103, 104};
};

TEST_F(WinMgrTest, NoWindowOrNoFocusGivesNothing)
{
  EXPECT_EQ(data(), -1);
  EXPECT_EQ(send(mgr, "getFocusWindow"), 0u);
  EXPECT_EQ(send(mgr, "getFocusGeom"), 0u);
  send(mgr, "addWindow", win[0], geom[0], 7);
  EXPECT_EQ(data(), -1) << "a listed window without the focus is no focus entry";
  focused = win[0];
  EXPECT_EQ(data(), 7);
  EXPECT_EQ(send(mgr, "getFocusWindow"), win[0]);
  EXPECT_EQ(send(mgr, "getFocusGeom"), OdcReturnVal(geom[0]));
}

TEST_F(WinMgrTest, ClosingTheFocusWindowHandsTheFocusToTheFirstRemaining)
{
  for (int i = 0; i < 3; ++i)
    send(mgr, "addWindow", win[i], geom[i], i);
  focused = win[1];
  send(mgr, "removeWindow", win[1]);
  // Slot 0 still holds win[0], so it is the first remaining entry and the only one sent a message.
  EXPECT_EQ(sent, std::vector<std::string>{tag("grabFocus", win[0])});
  EXPECT_EQ(send(mgr, "getFocusWindow"), win[0]);
  EXPECT_EQ(data(), 0);
  // The last one gone: nothing to bind, no focus entry.
  send(mgr, "removeWindow", win[0]);
  // By now win[2] has grabbed the focus. Removing it empties the list, so nobody is sent
  // "grabFocus" and focused keeps naming win[2] until the reset below.
  send(mgr, "removeWindow", win[2]);
  focused = 0;
  EXPECT_EQ(data(), -1);
  // A window that is not listed changes nothing.
  send(mgr, "removeWindow", win[3]);
  EXPECT_EQ(data(), -1);
}

TEST_F(WinMgrTest, FreedSlotIsReusedAndTheWalkKeepsSlotOrder)
{
  for (int i = 0; i < 3; ++i)
    send(mgr, "addWindow", win[i], geom[i], i);
  send(mgr, "removeWindow", win[0]); // grabs win[1]
  sent.clear();
  send(mgr, "addWindow", win[3], geom[3], 3); // into slot 0
  send(mgr, "asyncPickForAll", 0x55, 0x66);
  // win[3] was added last but sits in slot 0, hence the order 3, 1, 2.
  EXPECT_EQ(sent, (std::vector<std::string>{tag("asyncPick", win[3]), tag("asyncPick", win[1]),
                                            tag("asyncPick", win[2])}));
  // Two windows claim the focus: the first in slot order wins.
  focused = win[2];
  EXPECT_EQ(data(), 2);
  sent.clear();
  send(mgr, "disarmAsyncPickForAllButOne", win[1]);
  // The window left out is the one passed as argument, not the focus holder: win[2] has the focus
  // and is still disarmed.
  EXPECT_EQ(sent, (std::vector<std::string>{tag("disarmAsyncPick", win[3]),
                                            tag("disarmAsyncPick", win[2])}));
}

TEST_F(WinMgrTest, HighlightSettings)
{
  int factor = 0;
  send(mgr, "getVtHighlightFactor", OdcPtrToArg(&factor));
  EXPECT_EQ(factor, 2);
  for (const char *sel :
       {"getVtHighlightColor", "getCurveHighlightColor", "getSurfaceHighlightColor"}) {
    // Starting at -1 makes a component that was not written show up.
    float c[3] = {-1, -1, -1};
    send(mgr, sel, OdcPtrToArg(c));
    EXPECT_FLOAT_EQ(c[0], 0.0f) << sel;
    EXPECT_FLOAT_EQ(c[1], 0.8f) << sel;
    EXPECT_FLOAT_EQ(c[2], 0.0f) << sel;
  }
}

} // namespace
