/*
 * Checks a contour legend widget: its preferred size, the order and place of its colour bands, its
 * number texts, and its own copy of the level data. The fixture loads a font and keeps its line
 * height, from which the tests compute the sizes they expect. legend() creates a widget from the
 * shared default arrays, or from a test's own, and pumps events so that it can be measured at
 * once.
 */
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>

#include <string>
#include <vector>

#include "Xtk/levels.h"
#include "Xtk/test/xtest_host.h"

namespace {

// Ten band colours, lowest band first, and level values on every boundary.
Pixel ten_colors[] = {0x0000ff, 0x0055ff, 0x00aaff, 0x00ffaa, 0x00ff00,
                      0x88ff00, 0xffff00, 0xffaa00, 0xff5500, 0xff0000};
float eleven_values[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

class Levels : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(xth::open(500, 500));
    // No test sets a font on the legend, so the expected sizes hold only while its default font is
    // this one.
    XFontStruct *f = XLoadQueryFont(xth::display(), "*helvetica-medium-r-*-100*");
    ASSERT_NE(f, nullptr);
    th_ = f->max_bounds.ascent + f->max_bounds.descent;
    descent_ = f->max_bounds.descent;
    font_ = f;
  }
  void TearDown() override
  {
    XFreeFont(xth::display(), font_);
    xth::close();
  }
  // With one value more than levels, the values also stand on the two outer edges; with one fewer,
  // they stand only between the bands.
  Widget legend(int levels, int values, float *v = eleven_values, Pixel *c = ten_colors)
  {
    Widget w = XtVaCreateManagedWidget("contour", vyxLevelsWidgetClass, toplevel, "vyxLevelColors",
                                       c, "vyxLevelValues", v, "vyxNumLevels", levels,
                                       "vyxNumValues", values, nullptr);
    xth::pump();
    return w;
  }
  int width_of(const char *s)
  {
    return XTextWidth(font_, s, int(strlen(s)));
  }
  int th_ = 0, descent_ = 0;
  XFontStruct *font_ = nullptr;
};

TEST_F(Levels, PreferredHeightCountsTextRows)
{
  Widget a = legend(10, 11);
  Widget b = legend(10, 9);
  // One text row for each level and each value: 10 + 11 = 21 here and 10 + 9 = 19 below, plus 7
  // pixels at the top and bottom.
  EXPECT_EQ(a->core.height, 2 * (5 + 2) + 21 * th_);
  EXPECT_EQ(b->core.height, 2 * (5 + 2) + 19 * th_);
  XtWidgetGeometry ask{}, answer{};
  ask.request_mode = CWWidth | CWHeight;
  ask.width = a->core.width;
  ask.height = a->core.height;
  EXPECT_EQ(XtQueryGeometry(a, &ask, &answer), XtGeometryYes);
  int n = 0;
  float *values = nullptr;
  Pixel *colors = nullptr;
  XtDPGetLevelInfo(a, &n, &values, &colors);
  EXPECT_EQ(n, 10);
  ASSERT_NE(values, nullptr);
  // A different address shows that the widget holds a copy, and the entry at index 10 that all
  // eleven values were taken.
  EXPECT_NE(values, eleven_values);
  EXPECT_EQ(values[10], 10.0f);
  EXPECT_EQ(xth::rgb_of(colors[9]), 0xff0000u);
}

TEST_F(Levels, BandsFromTheTopWithValuesOnTheBoundaries)
{
  Widget w = legend(10, 11);
  XtResizeWidget(w, w->core.width, 300, 0);
  xth::pump();
  xth::Capture c = xth::capture(w);
  // Half a text line is left free above the first band and below the last, so that the outer
  // values can be centred on the edges. The bands share what remains.
  int H = 300 - 14 - th_, band = H / 10;
  int y0 = 7 + th_ / 2;
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(c.at(10, y0 + i * band + band / 2), ten_colors[9 - i]) << "band " << i;
  // The top value "10.00" sits centred on the top edge of the first band.
  XRectangle box;
  // Right of the 7 pixel edge, the 20 pixel band and the 5 pixel gap, so only the texts are
  // counted.
  int bx = 7 + 20 + 5;
  ASSERT_GT(xth::count(c, 0xFF7200, &box, bx, 0, c.width - bx, y0 + band / 2), 5);
  EXPECT_NEAR(box.y + box.height / 2.0, y0, 3.0);
  xth::screenshot(c, "levels_legend");
}

TEST_F(Levels, WrongValueCountIsWarnedAndDrawnOnInnerBoundaries)
{
  // Catching starts before the legend is created, because the warning is raised while it is being
  // set up.
  xth::catch_warnings(true);
  Widget w = legend(10, 10);
  std::vector<std::string> warned = xth::take_warnings();
  xth::catch_warnings(false);
  ASSERT_EQ(warned.size(), 1u);
  EXPECT_NE(warned[0].find("VyxLevelsWidget: num_values should be 1 more or less than num_levels"),
            std::string::npos);
  // Ten values for ten levels fit neither layout, so the last value is dropped and the legend is
  // laid out with 9, in 19 rows.
  EXPECT_EQ(xth::get_int(w, "vyxNumValues"), 9);
  EXPECT_EQ(w->core.height, 2 * (5 + 2) + 19 * th_);
}

TEST_F(Levels, ValueTextsAndTheNarrowestBand)
{
  // The texts carry three significant digits and a leading blank, which counts towards the width;
  // the wider text of the two decides.
  float big[] = {0.5f, 12345.6f}, small[] = {0.5f, 0.5f};
  Pixel one[] = {0x00ff00};
  Widget a = legend(1, 2, big, one);
  Widget b = legend(1, 2, small, one);
  int frame = 2 * (2 + 5) + 5 + 20;
  EXPECT_EQ(a->core.width, frame + width_of(" 1.23e+04"));
  EXPECT_EQ(b->core.width, frame + width_of(" 0.500"));
  XtDestroyWidget(b);
  XtVaSetValues(a, XtNx, 10, XtNy, 10, nullptr);
  // Narrower than its texts: the band keeps 5 pixels.
  XtResizeWidget(a, 20, a->core.height, 0);
  xth::pump();
  xth::Capture c = xth::capture(a);
  int mid = a->core.height / 2;
  // The band covers x from 7 to 11: the first probe is its last column, the second the first
  // column beyond it.
  EXPECT_EQ(c.at(7 + 4, mid), 0x00ff00u);
  EXPECT_NE(c.at(7 + 5, mid), 0x00ff00u);
}

TEST_F(Levels, NewDataAreTakenWhole)
{
  Widget w = legend(10, 11);
  Pixel three[] = {0x111111, 0x222222, 0x333333};
  float four[] = {-1, 0, 1, 2};
  // Arrays and counts go in one call, so the widget never sees a new count with an old array.
  XtVaSetValues(w, "vyxLevelColors", three, "vyxLevelValues", four, "vyxNumLevels", 3,
                "vyxNumValues", 4, nullptr);
  xth::pump();
  int n = 0;
  float *values = nullptr;
  Pixel *colors = nullptr;
  XtDPGetLevelInfo(w, &n, &values, &colors);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(values[0], -1.0f);
  EXPECT_EQ(values[3], 2.0f);
  EXPECT_EQ(xth::rgb_of(colors[2]), 0x333333u);
  // A change that gives no arrays keeps the legend's own.
  XtVaSetValues(w, "vyxMargin", 6, nullptr);
  xth::pump();
  XtDPGetLevelInfo(w, &n, &values, &colors);
  EXPECT_EQ(values[1], 0.0f);
  EXPECT_EQ(xth::rgb_of(colors[0]), 0x111111u);
}

} // namespace
