#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "Xtk/button.h"
#include "Xtk/field.h"
#include "Xtk/label.h"
#include "Xtk/pasteup_int.h"
#include "Xtk/scrollbox.h"
#include "Xtk/test/xtest_host.h"
#include "Xtk/xyplot.h"

namespace {

// The server runs at exactly 5 pixels per millimetre across; down, its 1024 pixels are given
// as 205 millimetres.
constexpr int kPxPerMm = 5;

int
down(Widget w, float mm, int extra = 0)
{
  Screen *s = XtScreen(w);
  return int(mm * (float(HeightOfScreen(s)) / float(HeightMMOfScreen(s))) + float(extra));
}

float xs[] = {0, 1, 2, 3, 4}, ys[] = {0, 1, 4, 9, 16}, ys2[] = {16, 9, 4, 1, 0};

class Pasteup : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(xth::open(1280, 1024));
    ASSERT_NE(getcwd(old_cwd_, sizeof old_cwd_), nullptr);
    snprintf(dir_, sizeof dir_, "/tmp/pasteup_%d_XXXXXX", int(getpid()));
    ASSERT_NE(mkdtemp(dir_), nullptr);
    ASSERT_EQ(chdir(dir_), 0);
  }
  void TearDown() override
  {
    xth::close();
    EXPECT_EQ(chdir(old_cwd_), 0);
    xth::run({"rm", "-rf", dir_}, "/dev/null");
  }
  static Widget page(Widget parent = toplevel)
  {
    return XtVaCreateManagedWidget("page", vyxPasteupWidgetClass, parent, nullptr);
  }
  static Widget child(Widget parent,
                      WidgetClass wc,
                      const char *name,
                      int x,
                      int y,
                      int w,
                      int h,
                      int outline,
                      const float *yv = ys)
  {
    Widget c =
        XtVaCreateManagedWidget(name, wc, parent, "vyxFormX", x, "vyxFormY", y, "vyxFormWidth", w,
                                "vyxFormHeight", h, "vyxPasteupOutline", outline, nullptr);
    if (wc == vyxXYWidgetClass)
      XtVaSetValues(c, "vyxXYNumPoints", 5, "vyxXValues", xs, "vyxYValues", yv, "vyxTitle", name,
                    "vyxNewPlotData", True, nullptr);
    return c;
  }
  static std::string postscript(Widget w, const char *file = "page.ps")
  {
    FILE *f = fopen(file, "w");
    EXPECT_NE(f, nullptr);
    VyxPasteupPostscript(w, f);
    fclose(f);
    return xth::slurp(file);
  }
  char old_cwd_[4096];
  char dir_[64];
};

int
margin(Widget w)
{
  return xth::get_int(w, "vyxMargin");
}

TEST_F(Pasteup, PageTakesTheSheetAtTheScreensScaleAndPlacesChildren)
{
  Widget p = page();
  Widget label = child(p, vyxLabelWidgetClass, "label", 10, 20, 30, 10, 0);
  xth::pump();
  const int m = margin(p);
  EXPECT_EQ(int(p->core.width), 164 * kPxPerMm + 2 * m);
  ASSERT_EQ(WidthMMOfScreen(XtScreen(p)), 256);
  EXPECT_EQ(int(p->core.height), down(p, 228, 2 * m));
  // A child at (10, 20) mm of 30 x 10 mm: one pixel inside its cell, its far ends without the
  // margin.
  EXPECT_EQ(label->core.x, 10 * kPxPerMm + m + 1);
  EXPECT_EQ(label->core.y, down(p, 20, m) + 1);
  EXPECT_EQ(int(label->core.width), 40 * kPxPerMm - (10 * kPxPerMm + m));
  EXPECT_EQ(int(label->core.height), down(p, 30) - down(p, 20, m));
  Widget hard = XtNameToWidget(p, "hardcopyButton");
  ASSERT_NE(hard, nullptr);
  EXPECT_NE(XtNameToWidget(p, "dismissButton"), nullptr);
  EXPECT_EQ(hard->core.y, down(p, 221, m) + 1);

  // A landscape page swaps the sides.
  Widget land = XtVaCreateManagedWidget("land", vyxPasteupWidgetClass, toplevel, "vyxOrientation",
                                        1, nullptr);
  EXPECT_EQ(int(land->core.width), 228 * kPxPerMm + 2 * margin(land));
  EXPECT_EQ(int(land->core.height), down(land, 164, 2 * margin(land)));
}

TEST_F(Pasteup, PostscriptOfChildrenPanelsAndOutlines)
{
  Widget p = page();
  child(p, vyxXYWidgetClass, "plot", 0, 100, 164, 100, 15);
  Widget panel = child(p, vyxPasteupWidgetClass, "panel", 0, 0, 164, 100, 0);
  child(panel, vyxLabelWidgetClass, "note", 10, 10, 50, 10, 0);
  Widget extra = child(p, vyxButtonWidgetClass, "extra", 100, 210, 20, 10, 2);
  xth::pump();
  // A panel has no buttons of its own and is placed by its parent in millimetres.
  EXPECT_EQ(XtNameToWidget(panel, "hardcopyButton"), nullptr);
  EXPECT_EQ(panel->core.x, margin(p) + 1);
  const std::string ps = postscript(p);
  EXPECT_EQ(ps.rfind("%!PS-Adobe-1.0\n72 720 translate\n1 -1 scale\ngsave\n0 283 translate\n", 0),
            0u)
      << ps.substr(0, 200);
  const std::string strokes = "grestore\n"
                              "0 283 moveto\n464 283 lineto\nstroke\n"
                              "0 566 moveto\n464 566 lineto\nstroke\n"
                              "0 283 moveto\n0 566 lineto\nstroke\n"
                              "464 283 moveto\n464 566 lineto\nstroke\n"
                              "gsave\n0 0 translate\ngsave\n28 28 translate\n";
  EXPECT_NE(ps.find(strokes), std::string::npos);
  // The button child writes nothing of its own, its bottom edge is there; the page ends with
  // its portrait border.
  EXPECT_EQ(ps.find("283 595 translate"), std::string::npos);
  EXPECT_NE(ps.find("grestore\n283 623 moveto\n340 623 lineto\nstroke\n"), std::string::npos);
  const std::string end = "0 0 moveto\n0 646 lineto\n464 646 lineto\n464 0 lineto\n0 0 lineto\n"
                          "stroke\nshowpage\n";
  ASSERT_GE(ps.size(), end.size());
  EXPECT_EQ(ps.substr(ps.size() - end.size()), end);
  // A panel alone writes only its children.
  const std::string alone = postscript(panel, "panel.ps");
  EXPECT_EQ(alone.rfind("gsave\n28 28 translate\n", 0), 0u);
  EXPECT_EQ(alone.find("showpage"), std::string::npos);
  (void)extra;
}

TEST_F(Pasteup, PageRendersInGhostscriptWithinItsSheet)
{
  // A landscape sheet fits the screen whole: two plots side by side and a caption.
  Widget p = XtVaCreateManagedWidget("page", vyxPasteupWidgetClass, toplevel, "vyxOrientation", 1,
                                     XtNx, 0, XtNy, 0, nullptr);
  child(p, vyxXYWidgetClass, "left", 5, 5, 105, 100, 15);
  child(p, vyxXYWidgetClass, "right", 115, 5, 105, 100, 15, ys2);
  child(p, vyxLabelWidgetClass, "caption", 5, 110, 100, 10, 0);
  xth::pump();
  EXPECT_EQ(int(p->core.width), 228 * kPxPerMm + 2 * margin(p));
  EXPECT_TRUE(xth::screenshot(xth::capture(p), "pasteup_two_plots"));
  XtDestroyWidget(p);
  // The report page: two plot panels and a caption on the portrait sheet.
  p = page();
  child(p, vyxXYWidgetClass, "upper", 0, 0, 164, 100, 15);
  child(p, vyxXYWidgetClass, "lower", 0, 105, 164, 100, 15, ys2);
  child(p, vyxLabelWidgetClass, "caption", 0, 207, 164, 10, 0);
  xth::pump();
  postscript(p);
  const int gs = xth::ghostscript("page.ps");
  if (gs == -2)
    GTEST_SKIP() << "ghostscript is not installed";
  ASSERT_EQ(gs, 0) << xth::slurp("page.ps.gs.log");
  ASSERT_EQ(xth::run({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bbox", "page.ps"},
                     "bbox.txt"),
            0);
  std::istringstream in(xth::slurp("bbox.txt"));
  std::string line;
  int x0 = -1, y0 = -1, x1 = -1, y1 = -1;
  while (std::getline(in, line))
    if (sscanf(line.c_str(), "%%%%BoundingBox: %d %d %d %d", &x0, &y0, &x1, &y1) == 4)
      break;
  // The border runs from (72, 720) across 464 points and down 646 points; everything drawn lies
  // on the letter page.
  EXPECT_GE(x0, 0);
  EXPECT_GE(y0, 0);
  EXPECT_LE(x0, 72);
  EXPECT_LE(y0, 74);
  EXPECT_GE(x1, 72 + 464);
  EXPECT_GE(y1, 720);
  EXPECT_LE(x1, 612);
  EXPECT_LE(y1, 792);
}

TEST_F(Pasteup, HardcopyNamesKeepTheWholeName)
{
  const std::string long_name(120, 'r');
  const struct {
    std::string typed, file;
  } cases[] = {{"report", "report.ps"},
               {"report.ps", "report.ps"},
               {"report.txt", "report.txt.ps"},
               {"ps", "ps.ps"},
               {long_name, long_name + ".ps"}};
  for (const auto &c : cases)
    EXPECT_EQ(xtk_pasteup_file_name(c.typed.c_str()), c.file);
}

TEST_F(Pasteup, HardcopyButtonWritesThePageAndDismissDestroysIt)
{
  Widget p = page();
  child(p, vyxLabelWidgetClass, "label", 0, 0, 50, 10, 1);
  xth::pump();
  static const std::string typed = "report";
  xth::watchdog(20);
  xth::at(300, [] {
    Widget box = XtNameToWidget(toplevel, "frame.filescroll");
    ASSERT_NE(box, nullptr);
    CompositeWidget c = reinterpret_cast<CompositeWidget>(box);
    for (Cardinal i = 0; i < c->composite.num_children; ++i)
      if (XtIsSubclass(c->composite.children[i], vyxFieldWidgetClass))
        VyxFieldSetText(c->composite.children[i], typed.c_str());
    xth::click(XtNameToWidget(box, "Accept"), 5, 5);
  });
  // The buttons of a portrait page lie below the screen: their callbacks are called directly.
  VyxButtonCallbackRec at_middle{0.5f, 0.5f};
  XtCallCallbacks(XtNameToWidget(p, "hardcopyButton"), XtNcallback, &at_middle);
  xth::pump();
  xth::clear_watchdog();
  const std::string ps = xth::slurp(typed + ".ps");
  EXPECT_EQ(ps.rfind("%!PS-Adobe-1.0\n", 0), 0u);
  EXPECT_NE(ps.find("showpage\n"), std::string::npos);

  bool gone = false;
  XtAddCallback(
      p, XtNdestroyCallback,
      [](Widget, XtPointer flag, XtPointer) { *static_cast<bool *>(flag) = true; }, &gone);
  XtCallCallbacks(XtNameToWidget(p, "dismissButton"), XtNcallback, &at_middle);
  xth::pump();
  EXPECT_TRUE(gone);
}

} // namespace
