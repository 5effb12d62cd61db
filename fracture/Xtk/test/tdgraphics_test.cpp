/*
 * Drives a realized 3D drawing widget with simulated pointer and key input and checks what it
 * reports and shows. The fixture opens the X host; make() then creates the widget, hangs recording
 * handlers on its callback lists and sets a fixed camera, so that expected picks can be worked out
 * by hand. The handlers append to file-wide vectors, which SetUp empties because they outlive a
 * test. Some tests carry pick points back through the camera matrix to pixels, others compare
 * captured window images.
 */
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>
#include <X11/keysym.h>

#include <cmath>
#include <string>
#include <vector>

#include "Xtk/tdgraphics.h"
#include "Xtk/test/xtest_host.h"

namespace {

constexpr int W = 200, H = 200;

struct Picks {
  std::vector<TdgPickVector> lines;
  std::vector<std::string> tags;
};
Picks picks;

void
collect(TdgPickVector *pick, char *data)
{
  picks.lines.push_back(*pick);
  // A null tag is stored as an empty string, since std::string cannot be built from a null
  // pointer; lines and tags so keep the same length.
  picks.tags.push_back(data ? data : "");
}

std::vector<VyxPickDataRec> pick_reports;
std::vector<VyxDragBoxDataRec> box_reports, drag3, drag2;
int btn3_presses = 0, armed_calls = 0;

void
on_pick(Widget, XtPointer, XtPointer call)
{
  pick_reports.push_back(*static_cast<VyxPickData>(call));
}
void
on_box(Widget, XtPointer, XtPointer call)
{
  box_reports.push_back(*static_cast<VyxDragBoxData>(call));
}
void
on_drag(Widget, XtPointer client, XtPointer call)
{
  // The client data is the vector to fill, so one handler serves both drag callbacks: make()
  // passes &drag3 for button 3 and &drag2 for button 2.
  static_cast<std::vector<VyxDragBoxDataRec> *>(client)->push_back(
      *static_cast<VyxDragBoxData>(call));
}
void
on_btn3(Widget, XtPointer, XtPointer call)
{
  // The call data is the X event itself. Counting presses alone keeps a release that arrives here
  // from raising the number.
  if (static_cast<XEvent *>(call)->type == ButtonPress)
    ++btn3_presses;
}
void
on_armed(Widget, XtPointer, XtPointer)
{
  ++armed_calls;
}

// Clip coordinates of a world point under the context's camera.
void
to_clip(TdgCtxPtr c, const TdgVertex &p, double *x, double *y, double *z)
{
  float m[4][4];
  TdgInqCameraMatrix(c, m);
  // Points are row vectors: the translation stands in the fourth row of the matrix, and the fourth
  // column gives the divisor for perspective.
  double X = p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0];
  double Y = p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1];
  double Z = p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2];
  double Wc = p.x * m[0][3] + p.y * m[1][3] + p.z * m[2][3] + m[3][3];
  *x = X / Wc;
  *y = Y / Wc;
  *z = Z / Wc;
}

class TdGraphics : public ::testing::Test {
protected:
  void SetUp() override
  {
    picks = {};
    pick_reports.clear();
    box_reports.clear();
    drag3.clear();
    drag2.clear();
    btn3_presses = armed_calls = 0;
    ASSERT_TRUE(xth::open(400, 300));
  }
  void TearDown() override
  {
    xth::close();
  }
  void make(bool pick_box = false, int width = W, int height = H)
  {
    area = XtVaCreateManagedWidget("tdg", tdGraphicsWidgetClass, toplevel, XtNwidth, width,
                                   XtNheight, height, "vyxPickBox", pick_box, nullptr);
    XtAddCallback(area, "pickCallback", on_pick, nullptr);
    XtAddCallback(area, "pickBoxCallback", on_box, nullptr);
    XtAddCallback(area, "btn3DragCallback", on_drag, &drag3);
    XtAddCallback(area, "btn2DragCallback", on_drag, &drag2);
    XtAddCallback(area, "btn3Callback", on_btn3, nullptr);
    // The events must be handled before the context is fetched, because the widget has none until
    // it is realized.
    xth::pump();
    c = reinterpret_cast<TdgCtxPtr>(XtGetTdGraphicsCtx(tg()));
    ASSERT_NE(c, nullptr);
    // The library's own start camera: eye at z = 2, planes at distances 1 and 3.
    TdgCameraAtts a{};
    a.cam = {0, 0, 2};
    a.ref = {0, 0, 0};
    a.up = {0, 1, 0};
    a.front = 1;
    a.back = 3;
    a.fov = 35;
    TdgFlags f = 0x5F;
    TdgCamera(c, &a, &f);
  }
  TdGraphicsWidget tg()
  {
    return reinterpret_cast<TdGraphicsWidget>(area);
  }
  void square(float h, TdgColor colour)
  {
    // A square of half-side h around the origin in the plane z = 0, with its corners
    // counter-clockwise as seen from the camera on +z.
    TdgVertex v[4] = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}};
    int n = 4;
    TdgPolygonAtts a{};
    a.poly_color = colour;
    TdgFlags f = 1u << 1;
    TdgPolygon(c, &n, v, &a, &f);
    TdgUpdateDisplay(c);
    xth::pump();
  }
  Widget area = nullptr;
  TdgCtxPtr c = nullptr;
};

TEST_F(TdGraphics, ContextOnlyAfterRealize)
{
  // Created but not managed, so it stays unrealized: asking for the context gives null and a
  // message, while the default size of 100 by 100 is already set.
  Widget w = XtVaCreateWidget("tdg", tdGraphicsWidgetClass, toplevel, nullptr);
  testing::internal::CaptureStdout();
  EXPECT_EQ(XtGetTdGraphicsCtx(reinterpret_cast<TdGraphicsWidget>(w)), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "The TDG context is not set up until the widget is realized\n");
  EXPECT_EQ(w->core.width, 100);
  EXPECT_EQ(w->core.height, 100);
  XtDestroyWidget(w);
}

TEST_F(TdGraphics, ShowsItsPictureAfterRealizeAndExpose)
{
  make();
  square(0.3f, {1, 1, 1});
  xth::Capture shown = xth::capture(area);
  uint32_t mid = shown.at(W / 2, H / 2);
  EXPECT_NE(mid, 0x000000u);
  // At distance 2 half the window height spans 2 * tan(17.5 degrees) = 0.63, so a half-side of 0.3
  // reaches about 48 of 100 pixels from the centre and leaves the corner black.
  EXPECT_EQ(shown.at(2, 2), 0x000000u);
  // Zero width and height clear the whole window. With False no Expose event follows and the
  // picture stays gone; the later call with True raises one, and the widget must redraw the same
  // image.
  XClearArea(XtDisplay(area), XtWindow(area), 0, 0, 0, 0, False);
  EXPECT_EQ(xth::capture(area).at(W / 2, H / 2), 0x000000u);
  XClearArea(XtDisplay(area), XtWindow(area), 0, 0, 0, 0, True);
  xth::pump();
  EXPECT_EQ(xth::capture(area), shown);
}

TEST_F(TdGraphics, ArmedPressAtTheCentreGivesTheViewAxis)
{
  make();
  char tag[] = "first";
  TdgGetAsyncPick(c, collect, tag);
  EXPECT_TRUE(XtTdGraphicsIsArmed(tg()));
  xth::click(area, W / 2, H / 2);
  ASSERT_EQ(picks.lines.size(), 1u);
  const TdgPickVector &p = picks.lines[0];
  // Pixel (100, 100) of 200 lies on the view axis. The eye is at z = 2, so the front point is at 2
  // - 1 = 1 and the back point at 2 - 3 = -1.
  EXPECT_NEAR(p.p0.x, 0, 1e-5);
  EXPECT_NEAR(p.p0.y, 0, 1e-5);
  EXPECT_NEAR(p.p0.z, 1, 1e-5);
  EXPECT_NEAR(p.p1.x, 0, 1e-5);
  EXPECT_NEAR(p.p1.y, 0, 1e-5);
  EXPECT_NEAR(p.p1.z, -1, 1e-4);
  // Seven pixels of the 200-pixel height on the planes at distances 1 and 3.
  double per_pixel = 2 * std::tan(17.5 * M_PI / 180) / H;
  // The tolerance is about 0.0221 on the front plane and three times that, 0.0662, on the back
  // plane, as a pixel covers three times the length there.
  EXPECT_NEAR(p.t0, 7 * per_pixel, 1e-5);
  EXPECT_NEAR(p.t1, 21 * per_pixel, 1e-4);
  EXPECT_FALSE(XtTdGraphicsIsArmed(tg()));
  // Serving the pick also empties the callback list, so the next arming starts without the old
  // entry.
  EXPECT_EQ(XtHasCallbacks(area, XtNcallback), XtCallbackHasNone);
  // Not armed any more: the next press serves nothing.
  xth::click(area, 10, 10);
  EXPECT_EQ(picks.lines.size(), 1u);
}

TEST_F(TdGraphics, PickLinesProjectBackToThePointer)
{
  make(false, 300, 200);
  struct Case {
    int x, y;
  } cases[] = {{0, 0}, {299, 0}, {0, 199}, {217, 53}};
  for (const Case &k : cases) {
    SCOPED_TRACE(k.x);
    TdgGetAsyncPick(c, collect, nullptr);
    xth::click(area, k.x, k.y);
    ASSERT_FALSE(picks.lines.empty());
    const TdgPickVector p = picks.lines.back();
    // In this space y runs from -1 to 1 and x from -1.5 to 1.5, the aspect ratio. Pixel (217, 53)
    // gives x = (434/300 - 1) * 1.5 = 0.67 and y = 1 - 106/200 = 0.47.
    double a = 300.0 / 200.0, x, y, z;
    to_clip(c, p.p0, &x, &y, &z);
    EXPECT_NEAR(x, (2.0 * k.x / 300 - 1) * a, 1e-4);
    EXPECT_NEAR(y, 1 - 2.0 * k.y / 200, 1e-4);
    // The front plane maps to z = 1 and the back plane to z = -1; the far end is given a wider
    // margin.
    EXPECT_NEAR(z, 1, 1e-4);
    to_clip(c, p.p1, &x, &y, &z);
    EXPECT_NEAR(x, (2.0 * k.x / 300 - 1) * a, 1e-3);
    EXPECT_NEAR(z, -1, 1e-3);
  }
}

TEST_F(TdGraphics, SecondArmingKeepsTheFirstPick)
{
  make();
  char first[] = "first", second[] = "second";
  TdgGetAsyncPick(c, collect, first);
  testing::internal::CaptureStdout();
  // The second arming is refused with a message, and the click below still delivers the first tag.
  TdgGetAsyncPick(c, collect, second);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "XtTdGraphicsArm : widget already armed\n");
  xth::click(area, 20, 30);
  ASSERT_EQ(picks.tags.size(), 1u);
  EXPECT_EQ(picks.tags[0], "first");
  // Disarming a widget that is not armed does nothing; disarming an armed one drops the pick.
  TdgDisarmAsyncPick(c);
  TdgGetAsyncPick(c, collect, second);
  TdgDisarmAsyncPick(c);
  EXPECT_FALSE(XtTdGraphicsIsArmed(tg()));
  xth::click(area, 20, 30);
  EXPECT_EQ(picks.tags.size(), 1u);
}

TEST_F(TdGraphics, BoxModeNeverServesAnArmedPick)
{
  make(true);
  // This handler sits on the list that arming uses, so armed_calls would rise if the press served
  // the arming.
  XtAddCallback(area, XtNcallback, on_armed, nullptr);
  ASSERT_EQ(XtTdGraphicsArm(tg(), nullptr), 1);
  xth::click(area, 50, 50);
  EXPECT_EQ(armed_calls, 0);
  EXPECT_TRUE(XtTdGraphicsIsArmed(tg()));
  // The release was a click: a pick report instead.
  ASSERT_EQ(pick_reports.size(), 1u);
  EXPECT_EQ(pick_reports[0].x, 50);
  EXPECT_EQ(pick_reports[0].tol, 7);
}

TEST_F(TdGraphics, SmallDragIsAClickLargerOneABox)
{
  make(true);
  xth::move_to(area, 50, 50);
  xth::press(1);
  // Two pixels each way still count as a click, and the report carries the release position, not
  // that of the press.
  xth::move_to(area, 52, 52);
  xth::release(1);
  ASSERT_EQ(pick_reports.size(), 1u);
  EXPECT_EQ(pick_reports[0].x, 52);
  EXPECT_EQ(pick_reports[0].y, 52);
  EXPECT_TRUE(box_reports.empty());

  xth::move_to(area, 90, 80);
  xth::press(1);
  xth::move_to(area, 60, 100);
  xth::move_to(area, 50, 120);
  xth::release(1);
  ASSERT_EQ(box_reports.size(), 1u);
  const VyxDragBoxDataRec &b = box_reports[0];
  // The drag runs from (90, 80) to (50, 120). The corners are sorted: lower left takes the smaller
  // x and the larger y, since y grows downwards, and both sizes come out positive.
  EXPECT_EQ(b.drag_ll_x, 50);
  EXPECT_EQ(b.drag_ll_y, 120);
  EXPECT_EQ(b.drag_ur_x, 90);
  EXPECT_EQ(b.drag_ur_y, 80);
  EXPECT_EQ(b.drag_width, 40);
  EXPECT_EQ(b.drag_height, 40);
  EXPECT_EQ(pick_reports.size(), 1u);
  // The rubber band is erased again.
  EXPECT_EQ(xth::count(xth::capture(area), 0x000000), W * H);
}

TEST_F(TdGraphics, ControlDragPicksAtEveryMotion)
{
  make(true);
  xth::move_to(area, 30, 30);
  // Control goes down before the button and comes up after it, so the whole drag sees it held.
  xth::key(XK_Control_L, true);
  xth::press(1);
  for (int i = 1; i <= 5; ++i)
    xth::move_to(area, 30 + 10 * i, 30);
  xth::release(1);
  xth::key(XK_Control_L, false);
  ASSERT_EQ(pick_reports.size(), 6u); // five motions and the release
  for (int i = 0; i < 5; ++i) {
    // Report i stands at the pointer of motion i + 1: 40 for the first, 80 for the fifth. Although
    // the drag is 50 pixels long, no box is reported.
    EXPECT_EQ(pick_reports[size_t(i)].x, 40 + 10 * i);
    EXPECT_EQ(pick_reports[size_t(i)].ctrl_down, 1);
  }
  EXPECT_TRUE(box_reports.empty());
}

TEST_F(TdGraphics, BoxCornersInOrder)
{
  make();
  TdgPickVector ll, lr, ur, ul;
  // The arguments are the lower left and upper right pixels; the results go round the box from the
  // lower left. Corner (20, 150) must project to x = -0.8 and y = -0.5.
  TdgPickTransformBox(c, 20, 150, 170, 40, &ll, &lr, &ur, &ul);
  struct Case {
    const TdgPickVector *p;
    int x, y;
  } cases[] = {{&ll, 20, 150}, {&lr, 170, 150}, {&ur, 170, 40}, {&ul, 20, 40}};
  for (const Case &k : cases) {
    double x, y, z;
    to_clip(c, k.p->p0, &x, &y, &z);
    EXPECT_NEAR(x, 2.0 * k.x / W - 1, 1e-4);
    EXPECT_NEAR(y, 1 - 2.0 * k.y / H, 1e-4);
    // The tolerance on the front plane is the same at the corners as on the view axis.
    EXPECT_NEAR(k.p->t0, 7 * 2 * std::tan(17.5 * M_PI / 180) / H, 1e-4);
  }
}

TEST_F(TdGraphics, DragRecordsCarryTheWholeDisplacement)
{
  make();
  for (unsigned button : {3u, 2u}) {
    auto &rec = button == 3 ? drag3 : drag2;
    xth::move_to(area, 100, 100);
    xth::press(button);
    xth::move_to(area, 110, 90);
    xth::key(XK_Shift_L, true);
    xth::move_to(area, 125, 70);
    xth::key(XK_Shift_L, false);
    xth::release(button);
    // Two motions give two records and the release adds none. Both start at the press point (100,
    // 100), so each holds the full displacement and not the step since the last motion.
    ASSERT_EQ(rec.size(), 2u);
    for (const VyxDragBoxDataRec &r : rec) {
      EXPECT_EQ(r.drag_ll_x, 100);
      EXPECT_EQ(r.drag_ll_y, 100);
    }
    EXPECT_EQ(rec[0].drag_ur_x, 110);
    EXPECT_EQ(rec[0].drag_ur_y, 90);
    EXPECT_EQ(rec[0].shift_down, 0);
    EXPECT_EQ(rec[1].drag_ur_x, 125);
    EXPECT_EQ(rec[1].drag_ur_y, 70);
    EXPECT_EQ(rec[1].shift_down, 1);
  }
  EXPECT_EQ(btn3_presses, 1);
}

TEST_F(TdGraphics, ScreenshotOfAShadedModelAndARubberBand)
{
  make(true, 300, 240);
  // A cube seen from a corner: three faces lit differently.
  TdgCameraAtts a{};
  a.cam = {1.3f, 1.0f, 1.6f};
  TdgFlags f = 1;
  TdgCamera(c, &a, &f);
  const float h = 0.35f;
  TdgVertex v[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                    {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
  // Corner indices of the six faces, counter-clockwise as seen from outside the cube.
  int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                     {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
  for (auto &q : faces) {
    TdgVertex p[4] = {v[q[0]], v[q[1]], v[q[2]], v[q[3]]};
    int n = 4;
    TdgPolygonAtts pa{};
    pa.poly_color = {0.3f, 0.6f, 1.0f};
    TdgFlags pf = 1u << 1;
    TdgPolygon(c, &n, p, &pa, &pf);
  }
  TdgUpdateDisplay(c);
  xth::pump();
  xth::move_to(area, 40, 30);
  xth::press(1);
  xth::move_to(area, 200, 180);
  // Captured while the button is still down, because the release erases the band.
  xth::Capture band = xth::capture(area);
  EXPECT_TRUE(xth::screenshot(band, "tdgraphics_model_band"));
  xth::release(1);
  // The band shows while dragging and is gone after the release.
  EXPECT_NE(band, xth::capture(area));
  ASSERT_EQ(box_reports.size(), 1u);
}

} // namespace
