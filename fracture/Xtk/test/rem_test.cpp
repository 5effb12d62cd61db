/*
 * Opens a manager window on a live X display, adds children with constraints or type flags, and
 * compares their geometry, recorded messages or stacking order with worked numbers. The Rem
 * fixture owns the session, so open() has to run before child() or recording() can use toplevel as
 * a parent. Both helpers pump events before they return, so a managed child's place can be read at
 * once. The resize drags schedule their pointer steps ahead of the press that starts them.
 */
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>

#include <map>
#include <vector>

#include "Xtk/command.h"
#include "Xtk/facet.h"
#include "Xtk/rem.h"
#include "Xtk/rem_int.h"
#include "Xtk/test/xtest_host.h"

namespace {

struct Constraint {
  const char *name;
  long value;
};

// Passes place, size and constraints in one argument list, so the constraints are set before
// managing asks for a placement. x and y are the child's own wish and hold on an axis that no
// constraint decides. With manage false the widget is created but stays out of the layout.
Widget
child(const char *name,
      int x,
      int y,
      int w,
      int h,
      std::vector<Constraint> cons = {},
      bool manage = true)
{
  std::vector<Arg> args(4 + cons.size());
  XtSetArg(args[0], XtNx, x);
  XtSetArg(args[1], XtNy, y);
  XtSetArg(args[2], XtNwidth, w);
  XtSetArg(args[3], XtNheight, h);
  for (size_t i = 0; i < cons.size(); ++i)
    XtSetArg(args[4 + i], cons[i].name, cons[i].value);
  Widget c = XtCreateWidget(name, facetWidgetClass, toplevel, args.data(), Cardinal(args.size()));
  if (manage)
    XtManageChild(c);
  xth::pump();
  return c;
}

class Rem : public ::testing::Test {
protected:
  void open(Dimension w, Dimension h, const std::vector<std::string> &res = {})
  {
    ASSERT_TRUE(xth::open(w, h, res));
  }
  void TearDown() override
  {
    xth::close();
  }
};

TEST_F(Rem, ConstraintsPlaceChildrenAndFollowTheEdgesOnResize)
{
  open(400, 300);
  // The Ref edge belongs to the manager, the Side edge to the child, and the distance lies between
  // them. For a 40 x 20 child, right to right 10 gives 400 - 40 - 10 = 350, left to right 50 gives
  // 50 - 40 = 10, right to left 30 gives 400 - 30 = 370, and bottom to bottom 5 gives 300 - 20 - 5
  // = 275. Left to right 10 would give -30 and is raised to 0.
  struct Case {
    const char *what;
    std::vector<Constraint> cons;
    int x, y;   // in the 400 x 300 manager
    int x2, y2; // after it grew to 500 x 350
  } cases[] = {
      {"right right 10",
       {{"horizRef", RemRight}, {"horizSide", RemRight}, {"horizDist", 10}},
       350,
       7,
       450,
       7},
      {"left left 15",
       {{"horizRef", RemLeft}, {"horizSide", RemLeft}, {"horizDist", 15}},
       15,
       7,
       15,
       7},
      {"left right 50",
       {{"horizRef", RemLeft}, {"horizSide", RemRight}, {"horizDist", 50}},
       10,
       7,
       10,
       7},
      {"right left 30",
       {{"horizRef", RemRight}, {"horizSide", RemLeft}, {"horizDist", 30}},
       370,
       7,
       470,
       7},
      {"negative becomes 0", {{"horizSide", RemRight}, {"horizDist", 10}}, 0, 7, 0, 7},
      {"bottom bottom 5",
       {{"vertRef", RemBottom}, {"vertSide", RemBottom}, {"vertDist", 5}},
       3,
       275,
       3,
       325},
      {"top edge 3 taken as left", {{"horizRef", RemTop}, {"horizDist", 20}}, 20, 7, 20, 7},
      {"app values where the user's are 0",
       {{"horizDist", 0},
        {"appHorizRef", RemRight},
        {"appHorizSide", RemRight},
        {"appHorizDist", 10}},
       350,
       7,
       450,
       7},
      {"user's value before the app value",
       {{"horizDist", 25}, {"appHorizRef", RemRight}, {"appHorizDist", 10}},
       375,
       7,
       475,
       7},
      {"no distance keeps its own place",
       {{"horizSide", RemRight}, {"vertSide", RemBottom}},
       3,
       7,
       3,
       7},
  };
  std::vector<Widget> made;
  for (const Case &c : cases)
    made.push_back(child("c", 3, 7, 40, 20, c.cons));
  for (size_t i = 0; i < made.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(made[i]->core.x, cases[i].x);
    EXPECT_EQ(made[i]->core.y, cases[i].y);
  }
  // Children tied to the right or bottom edge move by the growth of 100 and 50, so 350 becomes 450
  // and 275 becomes 325; the others stay.
  XtResizeWidget(toplevel, 500, 350, 0);
  xth::pump();
  for (size_t i = 0; i < made.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(made[i]->core.x, cases[i].x2);
    EXPECT_EQ(made[i]->core.y, cases[i].y2);
  }
  // New constraints through set_values place the child again.
  XtVaSetValues(made[1], "horizDist", 60, nullptr);
  xth::pump();
  EXPECT_EQ(made[1]->core.x, 60);
}

TEST_F(Rem, EdgeWordsConvertInAnyCaseAndOtherWordsWarn)
{
  // The widget names in these entries give the children below their constraints, so child() is
  // called without any. For up this means 400 - 40 - 10 = 350 across and, with its top edge 100
  // from the bottom, 300 - 100 = 200 down.
  open(400, 300,
       {"*up.horizRef: RemRight", "*up.horizSide: remRIGHT", "*up.horizDist: 10",
        "*up.vertRef: REMBOTTOM", "*up.vertSide: RemTop", "*up.vertDist: 100",
        "*odd.horizRef: middle", "*odd.horizDist: 20", "*flagged.type: 12"});
  Widget up = child("up", 0, 0, 40, 20);
  EXPECT_EQ(up->core.x, 350);
  EXPECT_EQ(up->core.y, 200);
  // Catching is on just around this child, so the one warning belongs to the word middle. The
  // reference then stays at the left edge and the distance of 20 still applies.
  xth::catch_warnings(true);
  Widget odd = child("odd", 0, 0, 40, 20);
  xth::catch_warnings(false);
  std::vector<std::string> w = xth::take_warnings();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_NE(w[0].find("middle"), std::string::npos);
  EXPECT_EQ(odd->core.x, 20);
  // The type flags read from a resource file are the whole value.
  Widget flagged = child("flagged", 0, 0, 40, 20);
  EXPECT_EQ(xtk_rem_constraints(flagged)->type_flg, 12u);
  EXPECT_EQ(flagged->core.x, 10);
  EXPECT_EQ(flagged->core.y, 250);
}

TEST_F(Rem, MenusPackFirstFitAndReuseFreedColumns)
{
  open(400, 300);
  std::vector<Constraint> pack = {{"type", RemTypePack}};
  Widget a = child("a", 0, 0, 100, 30, pack);
  Widget b = child("b", 0, 0, 120, 30, pack);
  Widget c = child("c", 0, 0, 80, 30, pack);
  // The first column starts at 10 and gaps are 10 wide: 10 + 100 + 10 = 120 for b, then 120 + 120
  // + 10 = 250 for c.
  EXPECT_EQ(a->core.x, 10);
  EXPECT_EQ(b->core.x, 120);
  EXPECT_EQ(c->core.x, 250);
  for (Widget w : {a, b, c})
    EXPECT_EQ(w->core.y, 10);
  XtDestroyWidget(b);
  xth::pump();
  Widget d = child("d", 0, 0, 100, 30, pack);
  EXPECT_EQ(d->core.x, 120);
  EXPECT_EQ(d->core.y, 10);
  // Too wide for what is left of the first row: a new row below it.
  Widget e = child("e", 0, 0, 300, 30, pack);
  // The first row is free from 250 + 80 + 10 = 340 on, too little for a width of 300. The next row
  // starts at 10 + 30 + 10 = 50.
  EXPECT_EQ(e->core.x, 10);
  EXPECT_EQ(e->core.y, 50);
  // A row that would reach past the bottom starts again at the top.
  Widget f = child("f", 0, 0, 300, 250, pack);
  // A third row would start at 50 + 30 + 10 = 90, and 90 + 250 = 340 exceeds the height of 300.
  // Overlapping the earlier children is accepted here.
  EXPECT_EQ(f->core.x, 10);
  EXPECT_EQ(f->core.y, 10);
}

TEST_F(Rem, WindowsCascadeAndRestartWhenRoomRunsOut)
{
  open(400, 600);
  std::vector<Constraint> cascade = {{"type", RemTypeCascade}};
  for (int i = 0; i < 6; ++i) {
    Widget w = child("win", 0, 0, 50, 50, cascade);
    EXPECT_EQ(w->core.x, 10 + 20 * i);
    EXPECT_EQ(w->core.y, 250 + 20 * i);
  }
  // The sixth window stands at 110, 350; the seventh returns to the first place instead of going
  // on to 130, 370.
  Widget w = child("win", 0, 0, 50, 50, cascade);
  EXPECT_EQ(w->core.x, 10);
  EXPECT_EQ(w->core.y, 250);
}

// First data byte of the messages a widget received, in order of arrival. The map outlives a test
// and widget addresses can come up again, so a test clears it before recording.
std::map<Widget, std::vector<int>> messages;

// Keeps just client messages of format 8 without a message type. In the tests below a child gets 2
// when it becomes selected and 1 when it loses the selection.
void
record(Widget w, XtPointer, XEvent *e, Boolean *)
{
  if (e->type == ClientMessage && e->xclient.format == 8 && e->xclient.message_type == None)
    messages[w].push_back(e->xclient.data.b[0]);
}

Widget
recording(const char *name, unsigned long type)
{
  Widget w = XtVaCreateWidget(name, facetWidgetClass, toplevel, XtNwidth, 30, XtNheight, 30, "type",
                              type, nullptr);
  // Client messages have no mask bit, so True asks for nonmaskable events. The handler goes on
  // before managing, which already sends the first message.
  XtAddEventHandler(w, NoEventMask, True, record, nullptr);
  XtManageChild(w);
  xth::pump();
  return w;
}

TEST_F(Rem, SelectionMessagesGoToSelectableChildren)
{
  open(400, 300);
  messages.clear();
  Widget a = recording("a", RemTypeSelectable);
  EXPECT_EQ(messages[a], std::vector<int>({2}));
  Widget b = recording("b", RemTypeSelectable | RemTypeCascade);
  EXPECT_EQ(messages[a], std::vector<int>({2, 1}));
  EXPECT_EQ(messages[b], std::vector<int>({2}));
  Widget plain = recording("plain", 0);
  // A child without the selectable flag is refused with 0 and the selection stays put. Grabbing
  // for b, which already holds it, succeeds but sends no second message.
  EXPECT_EQ(VyxRemGrabSelect(plain), 0);
  EXPECT_EQ(VyxRemGrabSelect(b), 1);
  xth::pump();
  EXPECT_EQ(messages[b], std::vector<int>({2}));
  EXPECT_EQ(VyxRemGrabSelect(a), 1);
  xth::pump();
  EXPECT_EQ(messages[a], std::vector<int>({2, 1, 2}));
  EXPECT_EQ(messages[b], std::vector<int>({2, 1}));
  Widget c = recording("c", RemTypeSelectable);
  xth::pump();
  EXPECT_EQ(messages[c], std::vector<int>({2}));
  // Deleting the selected child selects the last viewable selectable one: b, since c is gone
  // from view first.
  XtUnmapWidget(c);
  XtDestroyWidget(a);
  xth::pump();
  XtDestroyWidget(c);
  xth::pump();
  EXPECT_EQ(messages[b], std::vector<int>({2, 1, 2}));
  EXPECT_TRUE(messages[plain].empty());
  EXPECT_EQ(GetActiveContext(toplevel), nullptr);
  EXPECT_EQ(GetActiveContext(nullptr), nullptr);
}

// Hands an event on to the parent by dispatching a copy that carries the parent's window. The
// original stays unchanged for the dispatch still under way. Coordinates are not converted, so x
// and y remain relative to the child.
void
pass_to_parent(Widget w, XEvent *e, String *, Cardinal *)
{
  XEvent copy = *e;
  copy.xany.window = XtWindow(XtParent(w));
  XtDispatchEvent(&copy);
}

TEST_F(Rem, ButtonFiveDragResizesWithATenPixelMinimum)
{
  open(400, 300);
  static XtActionsRec actions[] = {{(char *)"passToParent", pass_to_parent}};
  XtAppAddActions(xth::app(), actions, 1);
  // The drag moves the right and top edges while left and bottom stay. From 100 x 80 at 50, 50, a
  // drag of 60, -20 gives width 160, y 30 and height 100. A drag of -200, 100 would make both
  // sizes negative, so they stop at 10 and y becomes the fixed bottom edge less 10: 130 - 10 =
  // 120.
  struct Case {
    int dx, dy;
    int x, y, w, h;
  } cases[] = {
      {60, -20, 50, 30, 160, 100},
      {-200, 100, 50, 120, 10, 10},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.dx);
    Widget w = child("grown", 50, 50, 100, 80);
    static XtTranslations t = XtParseTranslationTable("<Btn5Down>: passToParent()");
    XtOverrideTranslations(w, t);
    xth::move_to(w, 40, 40);
    xth::watchdog(5);
    // The motion and the button 1 click that ends the drag must be scheduled before button 5 goes
    // down, because the resize runs while that press is handled.
    xth::at(100, [&] { xth::move_to(w, 40 + c.dx, 40 + c.dy); });
    xth::at(250, [] { xth::press(1); });
    xth::at(300, [] { xth::release(1); });
    xth::press(5);
    xth::release(5);
    xth::clear_watchdog();
    EXPECT_EQ(w->core.x, c.x);
    EXPECT_EQ(w->core.y, c.y);
    EXPECT_EQ(w->core.width, c.w);
    EXPECT_EQ(w->core.height, c.h);
    XtDestroyWidget(w);
    xth::pump();
  }
}

TEST_F(Rem, GripResizesItsParentWindow)
{
  open(400, 300);
  Widget win = XtVaCreateManagedWidget("win", vyxCompWidgetClass, toplevel, XtNx, 40, XtNy, 60,
                                       XtNwidth, 120, XtNheight, 90, nullptr);
  // The grip sits in the lower right corner, yet the drag moves the window's right and top edges:
  // 30 to the right makes the width 150, and 20 up makes y 40 and the height 110, with the bottom
  // still at 150.
  Widget grip = XtVaCreateManagedWidget("grip", facetWidgetClass, win, XtNx, 110, XtNy, 80,
                                        XtNwidth, 10, XtNheight, 10, nullptr);
  static XtTranslations t = XtParseTranslationTable("<Btn1Down>:\tgripResize()");
  XtOverrideTranslations(grip, t);
  xth::pump();
  xth::move_to(grip, 5, 5);
  xth::watchdog(5);
  xth::at(100, [&] { xth::move_to(grip, 5 + 30, 5 - 20); });
  xth::at(250, [] { xth::release(1); });
  xth::press(1);
  xth::clear_watchdog();
  EXPECT_EQ(win->core.x, 40);
  EXPECT_EQ(win->core.y, 40);
  EXPECT_EQ(win->core.width, 150);
  EXPECT_EQ(win->core.height, 110);
}

TEST_F(Rem, RaisingASelectableChildThroughTheToolkitSelectsIt)
{
  open(400, 300);
  messages.clear();
  Widget a = recording("a", RemTypeSelectable);
  Widget b = recording("b", RemTypeSelectable);
  XtWidgetGeometry g;
  g.request_mode = CWStackMode;
  g.stack_mode = Above;
  EXPECT_EQ(XtMakeGeometryRequest(a, &g, nullptr), XtGeometryYes);
  xth::pump();
  EXPECT_EQ(messages[a], std::vector<int>({2, 1, 2}));
  EXPECT_EQ(messages[b], std::vector<int>({2, 1}));
}

TEST_F(Rem, ButtonThreeMovesAChildButNeverOutOfTheManager)
{
  open(400, 300);
  // For a 100 x 80 child the farthest place is 400 - 100 = 300 and 300 - 80 = 220, and the nearest
  // is 0, 0. The first case stays within that and moves by the full drag.
  struct Case {
    int dx, dy;
    int x, y;
  } cases[] = {{30, 40, 80, 90}, {600, 600, 300, 220}, {-600, -600, 0, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.dx);
    Widget w = child("moved", 50, 50, 100, 80);
    xth::move_to(w, 10, 10);
    xth::press(3);
    xth::move_to(w, 10 + c.dx / 2, 10 + c.dy / 2);
    xth::move_to(w, 10 + c.dx, 10 + c.dy);
    xth::release(3);
    EXPECT_EQ(w->core.x, c.x);
    EXPECT_EQ(w->core.y, c.y);
    XtDestroyWidget(w);
    xth::pump();
  }
}

TEST_F(Rem, ButtonTwoRaisesAChild)
{
  open(400, 300);
  Widget low = child("low", 50, 50, 100, 80);
  Widget high = child("high", 80, 80, 100, 80);
  // XQueryTree lists children from bottom to top, so the last one is on top. The list belongs to
  // the caller and has to be freed.
  auto top = [&] {
    Window root, parent, *kids;
    unsigned n;
    XQueryTree(xth::display(), XtWindow(toplevel), &root, &parent, &kids, &n);
    Window w = n ? kids[n - 1] : None;
    XFree(kids);
    return w;
  };
  EXPECT_EQ(top(), XtWindow(high));
  xth::click(low, 5, 5, 2);
  EXPECT_EQ(top(), XtWindow(low));
}

int notice_calls;
char *notice_data;

void
notice_confirmed(char *data)
{
  ++notice_calls;
  notice_data = data;
}

TEST_F(Rem, NoticeShowsItsMessageAndRunsItsFunctionWhenPressed)
{
  open(600, 400);
  notice_calls = 0;
  char data[] = "queued";
  // The anchor puts the pointer at a known 205, 155 in the manager, from which the notice's place
  // follows.
  Widget c = child("anchor", 200, 150, 40, 20);
  xth::move_to(c, 5, 5);
  XtRealEstPopup(toplevel, "Model saved", notice_confirmed, data);
  xth::pump();
  Widget notice = XtNameToWidget(toplevel, "RealEstPopupWidget");
  ASSERT_NE(notice, nullptr);
  char *label = nullptr;
  XtVaGetValues(notice, "vyxLabel", &label, nullptr);
  EXPECT_STREQ(label, "Model saved");
  XWindowAttributes a;
  XGetWindowAttributes(xth::display(), XtWindow(notice), &a);
  EXPECT_EQ(a.map_state, IsViewable);
  // Placed 20 pixels right of and below the pointer.
  EXPECT_EQ(notice->core.x, 225);
  EXPECT_EQ(notice->core.y, 175);
  xth::screenshot(xth::capture(toplevel), "layout_manager_notice");
  xth::click(notice, 5, 5);
  EXPECT_EQ(notice_calls, 1);
  EXPECT_EQ(notice_data, data);
  XGetWindowAttributes(xth::display(), XtWindow(notice), &a);
  EXPECT_EQ(a.map_state, IsUnmapped);
  // A second notice reuses the button with the new message.
  XtRealEstPopup(toplevel, "Run started", nullptr, nullptr);
  xth::pump();
  EXPECT_EQ(XtNameToWidget(toplevel, "RealEstPopupWidget"), notice);
  XtVaGetValues(notice, "vyxLabel", &label, nullptr);
  EXPECT_STREQ(label, "Run started");
  xth::click(notice, 5, 5);
  // The second notice has no function, so pressing it must not run the one given with the first.
  EXPECT_EQ(notice_calls, 1);
}

TEST_F(Rem, PopupsStayInsideTheManager)
{
  open(400, 300);
  Position mx, my;
  XtTranslateCoords(toplevel, 0, 0, &mx, &my);
  // The popup goes 20 right of and below the given point and is then kept inside: 390 + 20 = 410
  // is cut to 400 - 60 = 340, and -100 + 20 = -80 is raised to 0.
  struct Case {
    int sx, sy; // screen position given, relative to the manager's origin
    int x, y;
  } cases[] = {{30, 40, 50, 60}, {390, 290, 340, 260}, {-100, -100, 0, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.sx);
    Widget p = VyxRemCreatePopupChild(toplevel, "pop", facetWidgetClass, nullptr, 0);
    ASSERT_NE(p, nullptr);
    XtVaSetValues(p, XtNwidth, 60, XtNheight, 40, nullptr);
    // The wish is written into core as a screen position, hence mx and my; after VyxRemPopup the
    // same fields hold the place within the manager.
    p->core.x = Position(mx + c.sx);
    p->core.y = Position(my + c.sy);
    VyxRemPopup(p, 1);
    xth::pump();
    EXPECT_EQ(p->core.x, c.x);
    EXPECT_EQ(p->core.y, c.y);
    VyxRemPopdown(p);
    VyxRemPopdown(p);
    xth::pump();
    XtDestroyWidget(p);
  }
  // No manager is found from the shell, so both calls fail. Their message goes to stdout, so
  // capturing has to start before them.
  testing::internal::CaptureStdout();
  EXPECT_EQ(VyxRemCreatePopupChild(xth::shell(), "none", facetWidgetClass, nullptr, 0), nullptr);
  EXPECT_EQ(XtVyxPopup(xth::shell(), XtGrabExclusive), 0);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Cannot find a Real Estate Manager"), std::string::npos);
}

TEST_F(Rem, PopulatedManagerScreenshot)
{
  open(500, 400);
  static char s1[] = "File", s2[] = "Edit", s3[] = "Mesh";
  static char *strings[] = {s1, s2, s3, nullptr};
  XtVaCreateManagedWidget("menu", vyxMenuWidgetClass, toplevel, "vyxMenuStrings", strings, "type",
                          RemTypePack, nullptr);
  XtVaCreateManagedWidget("menu", vyxMenuWidgetClass, toplevel, "type", RemTypePack, nullptr);
  child("window", 0, 0, 200, 120, {{"type", RemTypeCascade | RemTypeSelectable}});
  child("window", 0, 0, 200, 120, {{"type", RemTypeCascade | RemTypeSelectable}});
  child("panel", 0, 0, 120, 60,
        {{"horizRef", RemRight}, {"horizSide", RemRight}, {"horizDist", 10}});
  xth::pump();
  xth::Capture c = xth::capture(toplevel);
  EXPECT_TRUE(xth::screenshot(c, "layout_manager"));
  // Lower bounds on two colours let a blank capture fail without tying the test to an exact
  // picture.
  EXPECT_GT(xth::count(c, 0x0A2700), 1000);
  EXPECT_GT(xth::count(c, 0x262626), 1000);
}

} // namespace
