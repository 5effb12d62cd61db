/*
 * Checks how a diagram widget maps user coordinates to pixels, places text around an anchor point,
 * and takes part in a form's focus and double-click handling. The fixture opens the display, and
 * diagram() builds a widget from a scale and an optional string list, then pumps events so that it
 * is drawn. Scale and strings are handed over by pointer from the test's locals, and one test
 * edits a string in place between redraws, so they must stay alive as long as the widget.
 */
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>
#include <X11/keysym.h>

#include <vector>

#include "Xtk/diagram.h"
#include "Xtk/field.h"
#include "Xtk/form.h"
#include "Xtk/test/xtest_host.h"

namespace {

class Diagram : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(xth::open(600, 500));
  }
  void TearDown() override
  {
    xth::close();
  }

  // Settings for the parent, such as vyxFormX, come in through extra.
  static Widget diagram(Widget parent,
                        int w,
                        int h,
                        VyxScaleRec *scale,
                        VyxStringList strings = nullptr,
                        int nstrings = 0,
                        std::vector<Arg> extra = {})
  {
    std::vector<Arg> a(4);
    XtSetArg(a[0], XtNwidth, w);
    XtSetArg(a[1], XtNheight, h);
    XtSetArg(a[2], "vyxScale", scale);
    XtSetArg(a[3], "vyxStringList", strings);
    a.emplace_back();
    XtSetArg(a.back(), "vyxNumStrings", nstrings);
    a.insert(a.end(), extra.begin(), extra.end());
    Widget d = XtCreateManagedWidget("diagram", vyxDiagramWidgetClass, parent, a.data(),
                                     Cardinal(a.size()));
    xth::pump();
    return d;
  }
};

TEST_F(Diagram, FitsTheBoxWithEqualScales)
{
  // The box is x from, x to, y from, y to. In 200 x 100 with 2 pixels kept free, 196 x 96 remain;
  // the smaller gives 96 pixels per unit on both axes. The drawing is centred, so x starts at 100
  // - 48 = 52, and y grows upwards from 98.
  struct Case {
    int w, h;
    VyxScaleRec box;
    float ux, uy;
    int px, py;
  } cases[] = {
      {200, 100, {0, 1, 0, 1}, 0, 0, 52, 98},        {200, 100, {0, 1, 0, 1}, 1, 1, 148, 2},
      {200, 100, {0, 1, 0, 1}, 0.5f, 0.5f, 100, 50}, {100, 200, {1, 2, 0, 1}, 1, 1, 2, 52},
      {100, 200, {1, 2, 0, 1}, 2, 0, 98, 148},       {100, 200, {1, 2, 0, 1}, 1, 0, 2, 148},
  };
  for (Case &c : cases) {
    Widget d = diagram(toplevel, c.w, c.h, &c.box);
    int px, py;
    VyxDiagramMap(d, c.ux, c.uy, &px, &py);
    EXPECT_EQ(px, c.px) << c.w << "x" << c.h << " (" << c.ux << ", " << c.uy << ")";
    EXPECT_EQ(py, c.py) << c.w << "x" << c.h << " (" << c.ux << ", " << c.uy << ")";
    XtDestroyWidget(d);
  }
}

TEST_F(Diagram, TextAnchorsPlaceTheText)
{
  VyxScaleRec box = {0, 1, 0, 1};
  char text[] = "Wg";
  VyxString s = {0.5f, 0.5f, text, 0};
  Widget d = diagram(toplevel, 200, 200, &box, &s, 1);
  XFontStruct *font = nullptr;
  XtVaGetValues(d, "vyxFont", &font, nullptr);
  ASSERT_NE(font, nullptr);
  int w = XTextWidth(font, text, 2), a = font->max_bounds.ascent - 1;
  Pixel ink;
  XtVaGetValues(d, "vyxWritingColor", &ink, nullptr);
  uint32_t rgb = xth::rgb_of(ink);

  // Ink box for code 0. The other codes are compared with it, so the gap between the text origin
  // and its first inked pixel cancels out.
  XRectangle ref{};
  for (int code : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}) {
    s.location = code;
    // Width and height 0 clear the whole window, and True sends an Expose, so the changed location
    // is drawn without a set-values call.
    XClearArea(xth::display(), XtWindow(d), 0, 0, 0, 0, True);
    xth::pump();
    XRectangle box_px{};
    ASSERT_GT(xth::count(xth::capture(d), rgb, &box_px), 0) << code;
    if (code == 0)
      ref = box_px;
    int k = code > 8 ? 0 : code;
    // The quotient by 3 picks the horizontal shift and the remainder the vertical one. Code 5
    // gives 1 and 2: half the width to the left and a pixels down. Code 9 is out of range and acts
    // as 0.
    int dx = k / 3 == 1 ? -(w / 2) : k / 3 == 2 ? -w : 0;
    int dy = k % 3 == 1 ? a / 2 : k % 3 == 2 ? a : 0;
    EXPECT_EQ(box_px.x - ref.x, dx) << "code " << code;
    EXPECT_EQ(box_px.y - ref.y, dy) << "code " << code;
    EXPECT_EQ(box_px.width, ref.width) << "code " << code;
  }
}

void
count_call(Widget, XtPointer client, XtPointer call)
{
  // The call data is a number carried in the pointer itself and must not be dereferenced.
  static_cast<std::vector<long> *>(client)->push_back(long(reinterpret_cast<intptr_t>(call)));
}

TEST_F(Diagram, TakesPartInFormFocusAndReportsDoubleClick)
{
  VyxScaleRec box = {0, 1, 0, 1};
  Widget form = XtVaCreateWidget("form", vyxFormWidgetClass, toplevel, nullptr);
  Arg at[2];
  XtSetArg(at[0], "vyxFormX", 1);
  XtSetArg(at[1], "vyxFormY", 1);
  Widget d = diagram(form, 60, 40, &box, nullptr, 0, {at[0], at[1]});
  Widget f = XtVaCreateManagedWidget("field", vyxFieldWidgetClass, form, "vyxFormX", 2, "vyxFormY",
                                     1, "vyxEditable", True, nullptr);
  XtManageChild(form);
  xth::pump();
  XtSetMultiClickTime(xth::display(), 200);
  std::vector<long> calls;
  XtAddCallback(d, XtNcallback, count_call, &calls);

  // The events carry their own times, so the result does not depend on how fast the test runs. The
  // presses are 80 ms apart, inside the 200 ms limit, and together make one call with the value 1.
  const Time t0 = 9000000;
  for (Time t : {t0, t0 + 80}) {
    xth::send_button(d, ButtonPress, 1, 10, 10, t);
    xth::send_button(d, ButtonRelease, 1, 10, 10, t + 20);
  }
  xth::pump();
  EXPECT_EQ(calls, std::vector<long>({1}));
  EXPECT_TRUE(VyxDiagramHasFocus(d));

  xth::key(XK_Tab, true);
  xth::key(XK_Tab, false);
  xth::pump();
  EXPECT_TRUE(VyxFieldHasFocus(f));
  EXPECT_FALSE(VyxDiagramHasFocus(d));
  // Left from the field comes back to the diagram.
  xth::key(XK_Left, true);
  xth::key(XK_Left, false);
  xth::pump();
  EXPECT_TRUE(VyxDiagramHasFocus(d));
}

} // namespace
