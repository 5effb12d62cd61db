/*
 * Drives the view panel, the drag functions and the view-direction dialog on a live X display and
 * checks what reaches the view. Clicks are injected as X events, while drags are direct calls with
 * a filled-in record. A spy collects the code and amount of the updates the dial applies, and the
 * camera is read back from the window's context, so both the request and its effect can be
 * compared. The dial's step, the view settings and dial_widget are globals that outlive a test, so
 * the fixture sets them again around each one. The panel is made before a drawing area.
 */
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>
#include <X11/extensions/XTest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Vsp/dial.h"
#include "Xtk/button.h"
#include "Xtk/dialog.h"
#include "Xtk/test/xtest_host.h"
#include "Xtk/view.h"

namespace {

// Amounts are compared exactly. This works because the expected values survive the dial's float
// arithmetic: 200 * 0.1f rounds to 20 and 10 * 0.05f to 0.5.
struct Step {
  VspUpdateType code;
  double amount;
  bool operator==(const Step &) const = default;
};
// Global because the spy is a plain function pointer and carries no context of its own.
std::vector<Step> steps;

void
spy(VspUpdateType code, double amount)
{
  steps.push_back({code, amount});
}

long fake_now = 0;
long
fake_clock()
{
  return fake_now;
}

// The point is a row vector multiplied from the left, so the translation sits in row 3 of the
// matrix. v[3] is the homogeneous weight, and dividing by it gives the position after perspective.
void
to_clip(TdgCtxPtr c, TdgVertex p, double out[3])
{
  float m[4][4];
  TdgInqCameraMatrix(c, m);
  double v[4];
  for (int j = 0; j < 4; ++j)
    v[j] = p.x * m[0][j] + p.y * m[1][j] + p.z * m[2][j] + m[3][j];
  for (int j = 0; j < 3; ++j)
    out[j] = v[j] / v[3];
}

class Dial : public ::testing::Test {
protected:
  void SetUp() override
  {
    steps.clear();
    fake_now = 0;
    vsp_reset_settings();
    float step = 0.05f; // the panel's default step: a test may have set another
    DialSetMagFac(&step);
    dial_set_spy(spy);
    vyx_view_set_clock(fake_clock);
    ASSERT_TRUE(xth::open(700, 500));
  }
  void TearDown() override
  {
    // The display is closed while the spy and the clock are still in place. dial_widget is cleared
    // after that, so that the next test does not start with a pointer to a destroyed panel.
    xth::close();
    dial_widget = nullptr;
    dial_set_spy(nullptr);
    vyx_view_set_clock(nullptr);
  }
  Widget make_panel(char **labels = nullptr)
  {
    Arg a[3];
    Cardinal n = 0;
    XtSetArg(a[n], XtNx, 250);
    ++n;
    XtSetArg(a[n], XtNy, 10);
    ++n;
    if (labels) {
      XtSetArg(a[n], "viewLabels", labels);
      ++n;
    }
    panel = XtCreateManagedWidget("viewSpec", vyxViewWidgetClass, toplevel, a, n);
    // Has to be set before a drawing area is made, since DialSetup adds its callback and labels to
    // the panel it finds here.
    dial_widget = panel;
    xth::pump();
    return panel;
  }
  Widget make_area(VyxTdgView *view = nullptr, int y = 10)
  {
    Widget w = XtVaCreateManagedWidget("tdg", tdGraphicsWidgetClass, toplevel, XtNx, 10, XtNy, y,
                                       XtNwidth, 200, XtNheight, 200, "tdgView", view, nullptr);
    xth::pump();
    return w;
  }
  TdgCtxPtr ctx_of(Widget w)
  {
    return reinterpret_cast<TdgCtxPtr>(XtGetTdGraphicsCtx(reinterpret_cast<TdGraphicsWidget>(w)));
  }
  // A press and its release queued together: the panel's repeat loop sees the release at once.
  void quick_click(Widget w)
  {
    xth::move_to(w, 10, 10);
    Display *dpy = xth::display();
    XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
    XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
    xth::pump();
  }
  // Function n has its minus button at child 2n and its plus button at 2n + 1: child 12 is the
  // minus of function 6, child 9 the plus of function 4.
  Widget toggle(int index)
  {
    return xth::nth_child(panel, Cardinal(index));
  }
  Widget panel = nullptr;
};

TEST_F(Dial, PlusClickStepsTheCurrentWindowOnce)
{
  make_panel();
  Widget area = make_area();
  float step = 0.1f;
  DialSetMagFac(&step);
  TdgCameraAtts before, after;
  tdg_inq_camera(ctx_of(area), &before);
  quick_click(toggle(1)); // plus of function 0
  EXPECT_EQ(steps, (std::vector<Step>{{6, 20.0}}));
  tdg_inq_camera(ctx_of(area), &after);
  EXPECT_NE(before.cam.y, after.cam.y);
  quick_click(toggle(12)); // minus of function 6, the zoom
  EXPECT_EQ(steps.back(), (Step{20, -20.0}));
  char **labels = nullptr;
  XtVaGetValues(panel, "viewLabels", &labels, nullptr);
  ASSERT_NE(labels, nullptr);
  EXPECT_STREQ(labels[3], " Front ");
  EXPECT_STREQ(labels[6], "  Zoom  ");
}

// The timers are queued before the press because the panel's repeat loop runs inside it until the
// release arrives. The press gives one step, clock 150 a second and clock 300 a third; at 230 just
// 80 have passed since the last repeat, so nothing is added.
TEST_F(Dial, HeldButtonRepeatsByProcessorTime)
{
  make_panel();
  make_area();
  xth::watchdog(20);
  xth::move_to(toggle(9), 10, 10); // plus of function 4, H Trans
  xth::at(50, [] { fake_now = 150; });
  xth::at(100, [] { fake_now = 230; }); // less than the interval since the last repeat
  xth::at(150, [] { fake_now = 300; });
  xth::at(200, [] { XTestFakeButtonEvent(xth::display(), 1, False, CurrentTime); });
  xth::press(1);
  xth::clear_watchdog();
  float step = 0.05f;
  EXPECT_EQ(steps, (std::vector<Step>(3, Step{9, 200 * step})));
}

// Three clicks double both factors three times: 1 becomes 8 and 0.01 becomes 0.08. One click on
// "slower" then multiplies both by 0.707.
TEST_F(Dial, SpeedButtonsScaleBothFactors)
{
  make_panel();
  make_area();
  Widget faster = XtNameToWidget(panel, "faster"), slower = XtNameToWidget(panel, "slower");
  ASSERT_NE(faster, nullptr);
  for (int i = 0; i < 3; ++i)
    xth::click(faster, 5, 5);
  float rot, tran;
  VspGetRotMagFac(&rot);
  VspGetTranMagFac(&tran);
  EXPECT_FLOAT_EQ(rot, 8.0f);
  EXPECT_FLOAT_EQ(tran, 0.08f);
  xth::click(slower, 5, 5);
  VspGetRotMagFac(&rot);
  VspGetTranMagFac(&tran);
  EXPECT_FLOAT_EQ(rot, 8.0f * 0.707f);
  EXPECT_FLOAT_EQ(tran, 0.08f * 0.707f);
  xth::click(XtNameToWidget(panel, "reset"), 5, 5);
  EXPECT_EQ(xth::reset_mod_view_calls, 1);
  EXPECT_EQ(xth::reset_mod_view_last, nullptr);
}

TEST_F(Dial, MouseDragsMapToUpdates)
{
  make_panel();
  make_area();
  // The drag is 10 right and 10 up, so a sum of both directions gives 20 * 0.05 = 1.0. Code 6
  // takes y as it grows down the window and therefore gets -0.5. A cut-plane drag needs exactly
  // one modifier to step.
  struct Case {
    bool cut_planes;
    int shift, ctrl;
    std::vector<Step> want;
  } cases[] = {
      {false, 0, 0, {{9, 0.5}, {10, 0.5}}},
      {false, 1, 0, {{6, -0.5}, {7, 0.5}}},
      {false, 1, 1, {{8, 1.0}}},
      {false, 0, 1, {{20, 1.0}}},
      {true, 1, 0, {{18, -1.0}}},
      {true, 0, 1, {{19, -1.0}}},
      {true, 1, 1, {}},
      {true, 0, 0, {}},
  };
  for (const Case &k : cases) {
    steps.clear();
    // 10 pixels right of and 10 above the press point.
    VyxDragCallbackDataRec d = {100, 100, 110, 90, k.shift, k.ctrl};
    if (k.cut_planes)
      MouseCutPlaneControl(nullptr, nullptr, &d);
    else
      MouseViewControl(nullptr, nullptr, &d);
    EXPECT_EQ(steps, k.want) << k.cut_planes << k.shift << k.ctrl;
  }
}

TEST_F(Dial, CutPlaneDragWithBothModifiersStillRedraws)
{
  make_panel();
  Widget area = make_area();
  TdgCtxPtr c = ctx_of(area);
  TdgVertex v[4] = {{-0.3f, -0.3f, 0}, {0.3f, -0.3f, 0}, {0.3f, 0.3f, 0}, {-0.3f, 0.3f, 0}};
  int n = 4;
  TdgFlags f = 0;
  TdgPolygon(c, &n, v, nullptr, &f);
  TdgUpdateDisplay(c);
  xth::pump();
  xth::Capture shown = xth::capture(area);
  Display *dpy = XtDisplay(area);
  // Paints over the picture behind the dial's back. The check that the pixels differ is what makes
  // the final match proof of a redraw.
  XFillRectangle(dpy, XtWindow(area), DefaultGC(dpy, 0), 0, 0, 200, 200);
  xth::pump();
  ASSERT_NE(xth::capture(area), shown);
  TdgCameraAtts before, after;
  tdg_inq_camera(c, &before);
  VyxDragCallbackDataRec d = {100, 100, 130, 60, 1, 1};
  MouseCutPlaneControl(nullptr, nullptr, &d);
  xth::pump();
  tdg_inq_camera(c, &after);
  EXPECT_EQ(memcmp(&before, &after, sizeof before), 0);
  EXPECT_EQ(xth::capture(area), shown);
}

// Answers the view-direction dialog with a choice (or Cancel) from inside its loop.
void
answer_orient(int choice, int button)
{
  // Queued before DialDisplayOption is called, because that call blocks in the dialog's own loop.
  // The values are captured by copy since this function has returned when the timer fires. Item 1
  // is the toggle box; item 0 is the title.
  xth::at(100, [choice, button] {
    Widget dialog = XtNameToWidget(toplevel, "*VSP_OPT");
    ASSERT_NE(dialog, nullptr);
    VyxTogBoxChange(VyxDialogGetItemWidget(dialog, 1), choice, 1);
    VyxDialogBlockingReturn(dialog, button);
    // An event wakes the dialog's loop, which waits for the next one.
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = XtWindow(dialog);
    e.xclient.format = 32;
    XSendEvent(xth::display(), XtWindow(dialog), False, NoEventMask, &e);
    XFlush(xth::display());
  });
}

// "No change" with Accept and a real choice with Cancel must both leave the matrix bit for bit as
// it was. Accepting "-y_axis" keeps the distance d = 1 + 1 / tan(17.5 degrees), about 4.17, and
// puts the camera at y = -d. A point at y = -d + front, about -1.25, lies on the front plane and
// must come out at depth 1.
TEST_F(Dial, OrientPutsTheCameraOnTheChosenAxis)
{
  make_panel();
  Widget area = make_area();
  TdgCtxPtr c = ctx_of(area);
  float m0[4][4], m1[4][4];
  TdgInqCameraMatrix(c, m0);
  xth::watchdog(20);
  answer_orient(0, 1); // "no change"
  DialDisplayOption();
  answer_orient(5, 0); // "-y_axis", then Cancel
  DialDisplayOption();
  TdgInqCameraMatrix(c, m1);
  EXPECT_EQ(memcmp(m0, m1, sizeof m0), 0);

  answer_orient(5, 1); // "-y_axis", Accept
  DialDisplayOption();
  xth::clear_watchdog();
  TdgCameraAtts a;
  tdg_inq_camera(c, &a);
  double d = 1 + 1 / std::tan(17.5 * 0.017453293);
  EXPECT_NEAR(a.cam.x, 0, 1e-5);
  EXPECT_NEAR(a.cam.y, -d, 1e-5);
  EXPECT_NEAR(a.cam.z, 0, 1e-5);
  double p[3];
  to_clip(c, {0, 0, 0}, p);
  EXPECT_NEAR(p[0], 0, 1e-5);
  EXPECT_NEAR(p[1], 0, 1e-5);
  to_clip(c, {0, 0, 0.2f}, p); // up is +z
  EXPECT_NEAR(p[0], 0, 1e-5);
  EXPECT_GT(p[1], 0.1);
  to_clip(c, {0.2f, 0, 0}, p); // +x to the right
  EXPECT_GT(p[0], 0.1);
  to_clip(c, {0, float(-d + a.front), 0}, p);
  EXPECT_NEAR(p[2], 1, 1e-4);
}

// The click leaves the first window's camera in the dial's shared state, and choosing the second
// window has to replace it. That view has half space 2, so d is about 8.34: the camera belongs at
// x = 5 + 8.34 and front at d - 2.5. A stale camera would show as a reference near 0 instead of 5.
TEST_F(Dial, OrientStartsFromTheSelectedWindowsOwnView)
{
  make_panel();
  VyxTdgView far_view = {{5, 0, 0}, 2.0f, 35.0f};
  Widget a = make_area();
  Widget b = make_area(&far_view, 220);
  // The dial worked on the first window last.
  XtGrabDials(reinterpret_cast<TdGraphicsWidget>(a));
  float step = 0.1f;
  DialSetMagFac(&step);
  quick_click(toggle(9));
  XtGrabDials(reinterpret_cast<TdGraphicsWidget>(b));
  xth::watchdog(20);
  answer_orient(1, 1); // "+x_axis"
  DialDisplayOption();
  xth::clear_watchdog();
  TdgCameraAtts cam;
  tdg_inq_camera(ctx_of(b), &cam);
  double d = 2 + 2 / std::tan(17.5 * 0.017453293);
  EXPECT_NEAR(cam.ref.x, 5, 1e-5);
  EXPECT_NEAR(cam.cam.x, 5 + d, 1e-4);
  EXPECT_NEAR(cam.cam.y, 0, 1e-5);
  EXPECT_NEAR(cam.front, d - 2.5, 1e-4);
}

// No drawing area is made, since DialSetup would replace these labels. A label spans a pair of
// buttons, so each gets half its width less 2: a text of 200 pixels gives 98. The text must exceed
// 62, twice the normal 31, for a change to show, and the second panel proves that the widening
// stays with one widget.
TEST_F(Dial, WideLabelsWidenEveryButton)
{
  char long_label[] = "A label wider than two buttons";
  char *labels[9];
  for (int i = 0; i < 8; ++i)
    labels[i] = long_label;
  labels[8] = nullptr;
  make_panel(labels);
  XFontStruct *font = nullptr;
  XtVaGetValues(panel, "vyxFont", &font, nullptr);
  ASSERT_NE(font, nullptr);
  int max_w = XTextWidth(font, long_label, int(strlen(long_label)));
  ASSERT_GT(max_w, 62);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(toggle(i)->core.width, max_w / 2 - 2);
    EXPECT_EQ(toggle(i)->core.height, 31);
  }
  Widget plain = XtVaCreateWidget("viewSpec2", vyxViewWidgetClass, toplevel, nullptr);
  EXPECT_EQ(xth::nth_child(plain, 0)->core.width, 31);
  XtDestroyWidget(plain);
}

// With no current record the click, the zoom, the drag and the dialog must return before an update
// is applied. The panel keeps its callback throughout, so the single step after a new area is made
// also shows that it was not added twice.
TEST_F(Dial, NothingHappensAfterTheCurrentWindowIsGone)
{
  make_panel();
  Widget area = make_area();
  XtDestroyWidget(area);
  xth::pump();
  EXPECT_EQ(dial_current(), nullptr);
  quick_click(toggle(1));
  DialZoomOut();
  VyxDragCallbackDataRec d = {100, 100, 110, 90, 0, 0};
  MouseViewControl(nullptr, nullptr, &d);
  DialDisplayOption();
  EXPECT_TRUE(steps.empty());
  make_area();
  quick_click(toggle(1));
  EXPECT_EQ(steps.size(), 1u);
}

TEST_F(Dial, ScreenshotOfThePanel)
{
  make_panel();
  make_area();
  xth::pump();
  EXPECT_TRUE(xth::screenshot(xth::capture(panel), "view_panel"));
}

} // namespace
