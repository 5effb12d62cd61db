#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "Xtk/test/xtest_host.h"
#include "Xtk/xyplot.h"

namespace {

constexpr uint32_t kInk = 0xFF7200, kBack = 0x262626;
// The colour of the second curve of a plot (the first is drawn in the writing colour).
constexpr uint32_t kSecond = 0x3FA9F5;

class XYPlot : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(xth::open(700, 600));
    base_ = "/tmp/xy_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
  }
  void TearDown() override
  {
    xth::close();
  }
  Widget plot(std::vector<Arg> args, int width = 400, int height = 300)
  {
    args.push_back({XtNwidth, width});
    args.push_back({XtNheight, height});
    Widget p = XtCreateManagedWidget("plot", vyxXYWidgetClass, toplevel, args.data(),
                                     Cardinal(args.size()));
    xth::pump();
    return p;
  }
  std::string dump(Widget p)
  {
    std::string name = base_ + ".xy";
    FILE *f = fopen(name.c_str(), "w");
    VyxXYDumpData(p, f);
    fclose(f);
    std::string s = xth::slurp(name);
    remove(name.c_str());
    return s;
  }
  std::string base_;
};

// Two curves of 3 and 4 points: y = 1, 2, 1 and 1, 2, 1, 2 at x = 0..2 and 3..6.
float two_x[] = {0, 1, 2, 3, 4, 5, 6};
float two_y[] = {1, 2, 1, 1, 2, 1, 2};
int two_counts[] = {3, 4};

TEST_F(XYPlot, CurvesAreSeparatePolylines)
{
  Widget p = plot({{"vyxXYNumPoints", 7},
                   {"vyxXValues", reinterpret_cast<XtArgVal>(two_x)},
                   {"vyxYValues", reinterpret_cast<XtArgVal>(two_y)},
                   {"vyxNumCurves", 2},
                   {"vyxCurvePts", reinterpret_cast<XtArgVal>(two_counts)}});
  xth::Capture c = xth::capture(p);
  auto ink_between = [&](int i, int j, uint32_t ink_rgb) {
    int x0, y0, x1, y1;
    VyxXYMap(p, two_x[i], two_y[i], &x0, &y0);
    VyxXYMap(p, two_x[j], two_y[j], &x1, &y1);
    // Pixels along the inner three fifths of the line between the two points.
    int ink = 0, n = 0;
    for (double t = 0.2; t <= 0.8; t += 0.02, ++n) {
      int x = int(x0 + t * (x1 - x0) + 0.5), y = int(y0 + t * (y1 - y0) + 0.5);
      ink += c.at(x, y) == ink_rgb;
    }
    return double(ink) / n;
  };
  // 2 + 3 segments drawn, each curve in its own colour; the last point of the first curve is not
  // joined to the next.
  for (auto [i, j] : {std::pair{0, 1}, {1, 2}})
    EXPECT_GT(ink_between(i, j, kInk), 0.9) << i << "-" << j;
  for (auto [i, j] : {std::pair{3, 4}, {4, 5}, {5, 6}}) {
    EXPECT_GT(ink_between(i, j, kSecond), 0.9) << i << "-" << j;
    EXPECT_EQ(ink_between(i, j, kInk), 0.0) << i << "-" << j;
  }
  EXPECT_EQ(ink_between(2, 3, kInk), 0.0);
  EXPECT_EQ(ink_between(2, 3, kSecond), 0.0);
  EXPECT_EQ(dump(p), "0 1\n1 2\n2 1\n3 1\n4 2\n5 1\n6 2\n");
}

TEST_F(XYPlot, LegendNamesEachCurveInItsColour)
{
  char a[] = "crack front A", b[] = "crack front B";
  char *names[] = {a, b, nullptr};
  Widget p = plot({{"vyxXYNumPoints", 7},
                   {"vyxXValues", reinterpret_cast<XtArgVal>(two_x)},
                   {"vyxYValues", reinterpret_cast<XtArgVal>(two_y)},
                   {"vyxNumCurves", 2},
                   {"vyxCurvePts", reinterpret_cast<XtArgVal>(two_counts)},
                   {"vyxTitle", reinterpret_cast<XtArgVal>("Two crack fronts")},
                   {"vyxCurveNames", reinterpret_cast<XtArgVal>(names)}});
  a[0] = b[0] = 'X'; // the plot keeps its own copies
  xth::pump();
  xth::Capture c = xth::capture(p);
  EXPECT_TRUE(xth::screenshot(c, "xyplot_legend"));
  // The legend sits in the top right corner of the frame, above the curves (y from 1 to 2 on an
  // axis from 0.5 to 2.5): a box with a sample line and a name per curve, each in its colour.
  int fx0, fy0, fx1, fy1;
  VyxXYMap(p, 0, 2.5f, &fx0, &fy0);
  VyxXYMap(p, 6, 2.0f, &fx1, &fy1);
  XRectangle box{};
  const int top_w = int(p->core.width) - fx0, top_h = fy1 - fy0;
  ASSERT_GT(top_h, 10);
  const int first = xth::count(c, kInk, nullptr, fx0 + 2, fy0 + 2, top_w - 4, top_h - 4);
  const int second = xth::count(c, kSecond, &box, fx0 + 2, fy0 + 2, top_w - 4, top_h - 4);
  EXPECT_GT(second, 2 * 24) << "the sample line and the name of the second curve";
  EXPECT_GT(first, 2 * 24 + second / 2) << "the box, the sample and the name of the first";
  // The second curve's row (its colour's bounding box) lies in the right half of the frame,
  // below the first row.
  EXPECT_GT(box.x, fx0 + (fx1 - fx0) / 2);
  EXPECT_GT(xth::count(c, kInk, nullptr, box.x, fy0 + 2, box.width, box.y - fy0 - 2), 24);
  // Without names there is no legend: only the frame and its ticks in the corner.
  XtVaSetValues(p, "vyxCurveNames", nullptr, nullptr);
  xth::pump();
  XClearArea(XtDisplay(p), XtWindow(p), 0, 0, 0, 0, True);
  xth::pump();
  xth::Capture bare = xth::capture(p);
  EXPECT_EQ(xth::count(bare, kSecond, nullptr, fx0 + 8, fy0 + 8, top_w - 16, top_h - 16), 0);
}

TEST_F(XYPlot, YLabelReadsUpward)
{
  float x[] = {0, 10}, y[] = {0, 10};
  XFontStruct *f = XLoadQueryFont(xth::display(), "*helvetica-medium-r-*-100*");
  ASSERT_NE(f, nullptr);
  int th = f->max_bounds.ascent + f->max_bounds.descent - 3;
  XFreeFont(xth::display(), f);
  // The label's ink in its column (x from the margin of 5 over the turned text height) within
  // the frame's rows, the lowest tick value reaching below them.
  auto label_ink = [&](const char *label, double *centre, double *frame_centre) {
    Widget p = plot({{"vyxXYNumPoints", 2},
                     {"vyxXValues", reinterpret_cast<XtArgVal>(x)},
                     {"vyxYValues", reinterpret_cast<XtArgVal>(y)},
                     {"vyxYLabel", reinterpret_cast<XtArgVal>(label)}});
    xth::Capture c = xth::capture(p);
    int fx, fy0, fy1;
    VyxXYMap(p, 0, 0, &fx, &fy0);
    VyxXYMap(p, 0, 16, &fx, &fy1);
    XRectangle box{};
    EXPECT_GT(xth::count(c, kInk, &box, 5, fy1, th, fy0 - fy1 - 12), 10);
    *centre = box.y + box.height / 2.0;
    *frame_centre = (fy0 + fy1) / 2.0;
    std::vector<std::string> rows;
    for (int r = box.y; r < box.y + box.height; ++r) {
      std::string row;
      for (int k = 5; k < 5 + th; ++k)
        row += c.at(k, r) == kInk ? '#' : '.';
      rows.push_back(row);
    }
    XtDestroyWidget(p);
    xth::pump();
    return rows;
  };
  double c1, f1, c2, f2;
  std::vector<std::string> w = label_ink("W", &c1, &f1);
  std::vector<std::string> wii = label_ink("Wii", &c2, &f2);
  ASSERT_GT(wii.size(), w.size());
  // The first letter makes the lowest rows of the longer label: it reads upward.
  EXPECT_TRUE(std::equal(w.begin(), w.end(), wii.end() - long(w.size())));
  EXPECT_FALSE(std::equal(w.begin(), w.end(), wii.begin()));
  // Centred on the frame.
  EXPECT_NEAR(c2, f2, 2.0);
}

TEST_F(XYPlot, LogAxesClampAndDumpTheStoredValue)
{
  float x[] = {-0.3f, 1, 10}, y[] = {1, 10, 100};
  Widget p = plot({{"vyxXYNumPoints", 3},
                   {"vyxXValues", reinterpret_cast<XtArgVal>(x)},
                   {"vyxYValues", reinterpret_cast<XtArgVal>(y)},
                   {"vyxLogX", True},
                   {"vyxLogY", True}});
  EXPECT_EQ(dump(p), "3e-37 1\n1 10\n10 100\n");
}

TEST_F(XYPlot, NewDataMayGiveOneArrayOrBoth)
{
  float x[] = {0, 1, 2}, y[] = {5, 6, 7};
  Widget p = plot({{"vyxXYNumPoints", 3},
                   {"vyxXValues", reinterpret_cast<XtArgVal>(x)},
                   {"vyxYValues", reinterpret_cast<XtArgVal>(y)}});
  std::vector<float> x2 = {10, 11, 12}, y2 = {20, 21, 22};
  XtVaSetValues(p, "vyxXValues", x2.data(), nullptr);
  x2.assign(3, -1);
  xth::pump();
  EXPECT_EQ(dump(p), "10 5\n11 6\n12 7\n");
  XtVaSetValues(p, "vyxYValues", y2.data(), nullptr);
  y2.assign(3, -1);
  xth::pump();
  EXPECT_EQ(dump(p), "10 20\n11 21\n12 22\n");
  // More points with one array: the kept copy grows with zeros.
  double xd[] = {1, 2, 3, 4}, yd[] = {4, 3, 2, 1};
  XtVaSetValues(p, "vyxXYNumPoints", 4, "vyxDoubles", True, "vyxXValues", xd, nullptr);
  xth::pump();
  EXPECT_EQ(dump(p), "1 20\n2 21\n3 22\n4 0\n");
  XtVaSetValues(p, "vyxXValues", xd + 0, "vyxYValues", yd, "vyxNewPlotData", True, nullptr);
  xth::pump();
  EXPECT_EQ(dump(p), "1 4\n2 3\n3 2\n4 1\n");
}

TEST_F(XYPlot, WithoutDataShowsFrameAndAxes)
{
  Widget p = plot({});
  xth::Capture c = xth::capture(p);
  int x0, y0, x1, y1;
  // No data: the flat rule gives -1..1 on both axes.
  VyxXYMap(p, -1, -1, &x0, &y0);
  VyxXYMap(p, 1, 1, &x1, &y1);
  EXPECT_EQ(c.at((x0 + x1) / 2, y1), kInk);
  EXPECT_EQ(c.at(x0, (y0 + y1) / 2), kInk);
  EXPECT_EQ(c.at((x0 + x1) / 2 + 3, (y0 + y1) / 2 + 3), kBack);
  EXPECT_EQ(dump(p), "");
}

TEST_F(XYPlot, PostscriptFragmentRendersAndEscapesTexts)
{
  float x[] = {0, 10}, y[] = {100, 200};
  Widget p = plot({{"vyxXYNumPoints", 2},
                   {"vyxXValues", reinterpret_cast<XtArgVal>(x)},
                   {"vyxYValues", reinterpret_cast<XtArgVal>(y)},
                   {"vyxTitle", reinterpret_cast<XtArgVal>("Growth (a) \\ b")},
                   {"vyxXLabel", reinterpret_cast<XtArgVal>("cycles")},
                   {"vyxYLabel", reinterpret_cast<XtArgVal>("length")}});
  std::string name = base_ + ".ps";
  FILE *f = fopen(name.c_str(), "w");
  fputs("%!PS-Adobe-1.0\n72 720 translate\n1 -1 scale\n0 0 translate\n", f);
  VyxXYPostscript(p, f, 1.0, 1.0);
  fputs("stroke\nshowpage\n", f);
  fclose(f);
  std::string ps = xth::slurp(name);
  int l, b, r, t;
  VyxXYMap(p, 0, 50, &l, &b);
  VyxXYMap(p, 16, 260, &r, &t);
  char frame[128];
  snprintf(frame, sizeof frame, "%d %d %d %d %d %d %d %d  box\n", l, t, l, b, r, b, r, t);
  std::vector<std::string> golden = {
      "/line { newpath moveto lineto stroke } def\n",
      "/box { newpath moveto lineto lineto lineto closepath stroke } def\n",
      frame,
      "(Growth \\(a\\) \\\\ b) stringwidth pop 2 div neg 0 rmoveto\n",
      "(Growth \\(a\\) \\\\ b) show\n",
      "-90 rotate\n(length) show\ngrestore\n",
      "(cycles) show\n",
      "(0.0000) show\n",
      "( 250.0) stringwidth pop neg 0 rmoveto\n",
  };
  for (const std::string &g : golden)
    EXPECT_NE(ps.find(g), std::string::npos) << g;
  EXPECT_NE(ps.find("findfont\n["), std::string::npos);
  int curve = 0;
  for (size_t at = ps.find("lineto\nstroke"); at != std::string::npos;
       at = ps.find("lineto\nstroke", at + 1))
    ++curve;
  EXPECT_EQ(curve, 1);
  int gs = xth::ghostscript(name);
  if (gs == -2)
    GTEST_SKIP() << "ghostscript is not installed";
  EXPECT_EQ(gs, 0) << xth::slurp(name + ".gs.log");
  remove(name.c_str());
  remove((name + ".gs.log").c_str());
}

TEST_F(XYPlot, ScreenshotOfTwoCurvesOnLogAxes)
{
  float x[] = {1, 10, 100, 1000, 1, 10, 100, 1000};
  float y[] = {1e-6f, 1e-5f, 2e-4f, 1e-3f, 2e-6f, 3e-5f, 1e-4f, 5e-3f};
  int counts[] = {4, 4};
  Widget p = plot({{"vyxXYNumPoints", 8},
                   {"vyxXValues", reinterpret_cast<XtArgVal>(x)},
                   {"vyxYValues", reinterpret_cast<XtArgVal>(y)},
                   {"vyxNumCurves", 2},
                   {"vyxCurvePts", reinterpret_cast<XtArgVal>(counts)},
                   {"vyxLogX", True},
                   {"vyxLogY", True},
                   {"vyxTitle", reinterpret_cast<XtArgVal>("Crack growth rate")},
                   {"vyxXLabel", reinterpret_cast<XtArgVal>("delta K")},
                   {"vyxYLabel", reinterpret_cast<XtArgVal>("da/dN")}},
                  512, 420);
  xth::Capture c = xth::capture(p);
  EXPECT_TRUE(xth::screenshot(c, "xyplot_two_curves_log"));
  // Decade ticks of 6 pixels at both edges; minor ticks of 3 at 2, 4, 6, 8 on the y axis of four
  // decades and at 2..9 on the x axis of three.
  int x10, ybottom, xl, ytop, x20, y2e;
  VyxXYMap(p, 10, 1e-6f, &x10, &ybottom);
  VyxXYMap(p, 1, 1e-2f, &xl, &ytop);
  VyxXYMap(p, 20, 2e-6f, &x20, &y2e);
  EXPECT_EQ(c.at(x10, ybottom - 5), kInk);
  EXPECT_EQ(c.at(x10, ytop + 5), kInk);
  EXPECT_EQ(c.at(x10, ybottom - 7), kBack);
  EXPECT_EQ(c.at(x20, ybottom - 2), kInk);
  EXPECT_EQ(c.at(x20, ybottom - 4), kBack);
  EXPECT_EQ(c.at(xl + 2, y2e), kInk);
}

} // namespace
