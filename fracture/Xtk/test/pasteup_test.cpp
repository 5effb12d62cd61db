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

// Pixels per millimetre across and down, as the server reports its screen.
double
px_per_mm_x()
{
  Screen *s = XtScreen(toplevel);
  return double(WidthOfScreen(s)) / double(WidthMMOfScreen(s));
}

double
px_per_mm_y()
{
  Screen *s = XtScreen(toplevel);
  return double(HeightOfScreen(s)) / double(HeightMMOfScreen(s));
}

// Where the page puts a length in millimetres (with the margin added) in pixels.
int
px_x(double mm, int margin = 0)
{
  return int(float(mm) * float(px_per_mm_x()) + float(margin));
}

int
px_y(double mm, int margin = 0)
{
  return int(float(mm) * float(px_per_mm_y()) + float(margin));
}

float xs[] = {0, 1, 2, 3, 4}, ys[] = {0, 1, 4, 9, 16}, ys2[] = {16, 9, 4, 1, 0};

class Pasteup : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(xth::open(1280, 1600));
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
  // A page in the top left corner of the screen, portrait (2) or landscape (1).
  static Widget page(int orientation = 2)
  {
    return XtVaCreateManagedWidget("page", vyxPasteupWidgetClass, toplevel, "vyxOrientation",
                                   orientation, XtNx, 0, XtNy, 0, nullptr);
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
  // The sheet is 164 x 228 mm at the screen's own scale, whatever its resolution.
  Widget p = page();
  Widget label = child(p, vyxLabelWidgetClass, "label", 10, 20, 30, 10, 0);
  xth::pump();
  const int m = margin(p);
  EXPECT_EQ(int(p->core.width), px_x(164, 2 * m));
  EXPECT_EQ(int(p->core.height), px_y(228, 2 * m));
  // A child at (10, 20) mm of 30 x 10 mm: one pixel inside its cell, its far ends without the
  // margin.
  EXPECT_EQ(label->core.x, px_x(10, m) + 1);
  EXPECT_EQ(label->core.y, px_y(20, m) + 1);
  EXPECT_EQ(int(label->core.width), px_x(40) - px_x(10, m));
  EXPECT_EQ(int(label->core.height), px_y(30) - px_y(20, m));

  // The buttons: at (1, 221) and (21, 221) mm on a portrait page; a landscape page swaps the
  // sides of its sheet and keeps its buttons 7 mm above the bottom of the sheet, on the page.
  const struct {
    int orientation, width_mm, height_mm, button_mm;
  } cases[] = {{2, 164, 228, 221}, {1, 228, 164, 157}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.orientation);
    Widget pg = c.orientation == 2 ? p : page(c.orientation);
    xth::pump();
    const int mg = margin(pg);
    EXPECT_EQ(int(pg->core.width), px_x(c.width_mm, 2 * mg));
    EXPECT_EQ(int(pg->core.height), px_y(c.height_mm, 2 * mg));
    Widget hard = XtNameToWidget(pg, "hardcopyButton");
    Widget dismiss = XtNameToWidget(pg, "dismissButton");
    ASSERT_NE(hard, nullptr);
    ASSERT_NE(dismiss, nullptr);
    EXPECT_EQ(hard->core.x, px_x(1, mg) + 1);
    EXPECT_EQ(dismiss->core.x, px_x(21, mg) + 1);
    for (Widget b : {hard, dismiss}) {
      EXPECT_EQ(b->core.y, px_y(c.button_mm, mg) + 1);
      EXPECT_LE(b->core.y + int(b->core.height), int(pg->core.height));
    }
  }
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

  // A landscape sheet is turned a quarter onto the portrait paper; its children and its border
  // keep the sheet's own coordinates, the long side across.
  Widget land = page(1);
  child(land, vyxLabelWidgetClass, "far", 200, 100, 20, 20, 15);
  xth::pump();
  const std::string lps = postscript(land, "land.ps");
  EXPECT_EQ(lps.rfind("%!PS-Adobe-1.0\n72 72 translate\n90 rotate\n1 -1 scale\n"
                      "gsave\n566 283 translate\n",
                      0),
            0u)
      << lps.substr(0, 200);
  EXPECT_NE(lps.find("grestore\n566 283 moveto\n623 283 lineto\nstroke\n"
                     "566 340 moveto\n623 340 lineto\nstroke\n"
                     "566 283 moveto\n566 340 lineto\nstroke\n"
                     "623 283 moveto\n623 340 lineto\nstroke\n"),
            std::string::npos);
  const std::string land_end = "0 0 moveto\n0 464 lineto\n646 464 lineto\n646 0 lineto\n"
                               "0 0 lineto\nstroke\nshowpage\n";
  ASSERT_GE(lps.size(), land_end.size());
  EXPECT_EQ(lps.substr(lps.size() - land_end.size()), land_end);
}

// The bounding box of what ghostscript draws of a file: false when it does not run clean.
bool
drawn_box(const char *file, int box[4])
{
  if (xth::ghostscript(file) != 0) {
    ADD_FAILURE() << xth::slurp(std::string(file) + ".gs.log");
    return false;
  }
  if (xth::run({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bbox", file},
               "bbox.txt") != 0)
    return false;
  std::istringstream in(xth::slurp("bbox.txt"));
  std::string line;
  while (std::getline(in, line))
    if (sscanf(line.c_str(), "%%%%BoundingBox: %d %d %d %d", &box[0], &box[1], &box[2], &box[3]) ==
        4)
      return true;
  return false;
}

TEST_F(Pasteup, PageRendersInGhostscriptWithinItsSheet)
{
  if (xth::run({"gs", "--version"}, "gs.version") != 0)
    GTEST_SKIP() << "ghostscript is not installed";
  // The report page: two plot panels and a caption on the portrait sheet. Its border runs from
  // (72, 720) across 464 points and down 646 points of the letter page.
  Widget p = page();
  child(p, vyxXYWidgetClass, "upper", 0, 0, 164, 100, 15);
  child(p, vyxXYWidgetClass, "lower", 0, 105, 164, 100, 15, ys2);
  child(p, vyxLabelWidgetClass, "caption", 0, 207, 164, 10, 0);
  xth::pump();
  EXPECT_TRUE(xth::screenshot(xth::capture(p), "pasteup_report_page"));
  postscript(p, "portrait.ps");
  XtDestroyWidget(p);
  // A landscape sheet: two plots side by side and a caption. The sheet is turned onto the
  // paper, so its far right lies on the paper too, in the same border.
  p = page(1);
  child(p, vyxXYWidgetClass, "left", 5, 5, 105, 100, 15);
  child(p, vyxXYWidgetClass, "right", 115, 5, 105, 100, 15, ys2);
  child(p, vyxLabelWidgetClass, "caption", 5, 110, 100, 10, 0);
  xth::pump();
  EXPECT_TRUE(xth::screenshot(xth::capture(p), "pasteup_two_plots"));
  postscript(p, "landscape.ps");

  // What is drawn covers the border (its line one point wide) and lies on the letter paper; the
  // landscape plots stay inside their border, the portrait plots' tick values stand a little left
  // of theirs.
  const struct {
    const char *file;
    int border[4], within[4];
  } cases[] = {{"portrait.ps", {72, 74, 72 + 464, 720}, {0, 0, 612, 792}},
               {"landscape.ps", {72, 72, 72 + 464, 72 + 646}, {71, 71, 72 + 465, 72 + 647}}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.file);
    int box[4] = {-1, -1, -1, -1};
    ASSERT_TRUE(drawn_box(c.file, box));
    EXPECT_LE(box[0], c.border[0] + 1);
    EXPECT_LE(box[1], c.border[1] + 1);
    EXPECT_GE(box[2], c.border[2] - 1);
    EXPECT_GE(box[3], c.border[3] - 1);
    EXPECT_GE(box[0], c.within[0]);
    EXPECT_GE(box[1], c.within[1]);
    EXPECT_LE(box[2], c.within[2]);
    EXPECT_LE(box[3], c.within[3]);
  }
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
  // Both orientations, the buttons pressed on the screen.
  for (int orientation : {2, 1}) {
    SCOPED_TRACE(orientation);
    Widget p = page(orientation);
    child(p, vyxLabelWidgetClass, "label", 0, 0, 50, 10, 1);
    xth::pump();
    static std::string typed;
    typed = orientation == 2 ? "portrait" : "landscape";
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
    xth::click(XtNameToWidget(p, "hardcopyButton"), 5, 5);
    xth::pump();
    xth::clear_watchdog();
    const std::string ps = xth::slurp(typed + ".ps");
    EXPECT_EQ(ps.rfind("%!PS-Adobe-1.0\n", 0), 0u);
    EXPECT_NE(ps.find("showpage\n"), std::string::npos);

    bool gone = false;
    XtAddCallback(
        p, XtNdestroyCallback,
        [](Widget, XtPointer flag, XtPointer) { *static_cast<bool *>(flag) = true; }, &gone);
    xth::click(XtNameToWidget(p, "dismissButton"), 5, 5);
    xth::pump();
    EXPECT_TRUE(gone);
  }
}

} // namespace
