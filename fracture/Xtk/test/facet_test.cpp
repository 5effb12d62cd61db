/*
 * Draws shaded borders on an X display and reads the pixels back to check them. The drawing tests
 * paint into a black pixmap or a widget, capture it and compare points with the foregrounds of the
 * border's own GCs, so the expected colours follow the border rather than fixed numbers. The shade
 * test pins those colours to exact values. A border or pixmap belongs to the test that made it,
 * which releases it before the fixture closes the display.
 */
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>

#include "Xtk/command.h"
#include "Xtk/facet.h"
#include "Xtk/rem.h"
#include "Xtk/test/xtest_host.h"

namespace {

class Facet : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(xth::open(400, 300));
  }
  void TearDown() override
  {
    xth::close();
  }

  Widget make(int x, int y, int w, int h, Widget parent = nullptr)
  {
    Widget f = XtVaCreateManagedWidget("facet", facetWidgetClass, parent ? parent : toplevel, XtNx,
                                       x, XtNy, y, XtNwidth, w, XtNheight, h, nullptr);
    xth::pump();
    return f;
  }

  // Returns RGB rather than the pixel value, so that the result can be compared directly with a
  // point of a capture.
  uint32_t fg(GC gc)
  {
    XGCValues v;
    XGetGCValues(xth::display(), gc, GCForeground, &v);
    return xth::rgb_of(v.foreground);
  }

  Pixmap pixmap(int w, int h)
  {
    Display *dpy = xth::display();
    Pixmap p = XCreatePixmap(dpy, XtWindow(toplevel), unsigned(w), unsigned(h),
                             unsigned(DefaultDepth(dpy, DefaultScreen(dpy))));
    XGCValues v;
    v.foreground = BlackPixel(dpy, DefaultScreen(dpy));
    GC gc = XCreateGC(dpy, p, GCForeground, &v);
    // A new pixmap has undefined contents. The black fill gives untouched points the value 0 that
    // the tests expect outside a shape.
    XFillRectangle(dpy, p, gc, 0, 0, unsigned(w), unsigned(h));
    XFreeGC(dpy, gc);
    return p;
  }
};

// The rectangle covers x 5 to 34 and y 5 to 24. With a bevel 2 wide the samples hit both of its
// pixels on every side: rows 5 and 6, rows 23 and 24, columns 5 and 6, columns 33 and 34. Row 7 is
// the first row of the fill.
TEST_F(Facet, ReliefPutsShadesOnTheSidesAndFlatDrawsNoBevel)
{
  Widget f = make(10, 10, 20, 20);
  Vyx3DBorder b = VyxGet3DBorder(f, f->core.background_pixel, 15);
  const uint32_t light = fg(b->light_GC), dark = fg(b->dark_GC), bg = fg(b->background_GC),
                 sunken = fg(b->sunken_GC);
  ASSERT_NE(light, dark);
  ASSERT_NE(bg, sunken);
  // Relief 0 is raised; 1 swaps the light and dark sides and takes the sunken fill. 2 and 7 are
  // neither, and then the edge has the background colour.
  struct Case {
    int relief;
    uint32_t top_left, bottom_right, fill;
  } cases[] = {{0, light, dark, bg}, {1, dark, light, sunken}, {2, bg, bg, bg}, {7, bg, bg, bg}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.relief);
    Pixmap p = pixmap(40, 30);
    VyxFill3DRectangle(xth::display(), p, b, 5, 5, 30, 20, 2, c.relief);
    xth::Capture cap = xth::capture(p, 40, 30);
    EXPECT_EQ(cap.at(20, 5), c.top_left);
    EXPECT_EQ(cap.at(20, 6), c.top_left);
    EXPECT_EQ(cap.at(5, 15), c.top_left);
    EXPECT_EQ(cap.at(6, 15), c.top_left);
    EXPECT_EQ(cap.at(20, 23), c.bottom_right);
    EXPECT_EQ(cap.at(20, 24), c.bottom_right);
    EXPECT_EQ(cap.at(33, 15), c.bottom_right);
    EXPECT_EQ(cap.at(34, 15), c.bottom_right);
    EXPECT_EQ(cap.at(20, 15), c.fill);
    EXPECT_EQ(cap.at(20, 7), c.fill);
    // Nothing outside the rectangle.
    EXPECT_EQ(cap.at(4, 4), 0u);
    EXPECT_EQ(cap.at(35, 25), 0u);
    XFreePixmap(xth::display(), p);
  }
  VyxFree3DBorder(f, b);
}

// Two bevels of 2 need 4 rows and the rectangle has 3, so it is filled flat. The 30 pixels are its
// full 10 x 3 area.
TEST_F(Facet, RectangleTooSmallForItsBevelIsOnlyFilled)
{
  Widget f = make(10, 10, 20, 20);
  Vyx3DBorder b = VyxGet3DBorder(f, f->core.background_pixel, 15);
  Pixmap p = pixmap(20, 10);
  VyxFill3DRectangle(xth::display(), p, b, 2, 2, 10, 3, 2, 0);
  xth::Capture cap = xth::capture(p, 20, 10);
  XRectangle box;
  EXPECT_EQ(xth::count(cap, fg(b->background_GC), &box), 30);
  EXPECT_EQ(box.x, 2);
  EXPECT_EQ(box.y, 2);
  EXPECT_EQ(box.width, 10);
  EXPECT_EQ(box.height, 3);
  EXPECT_EQ(xth::count(cap, fg(b->light_GC)), 0);
  EXPECT_EQ(xth::count(cap, fg(b->dark_GC)), 0);
  XFreePixmap(xth::display(), p);
  VyxFree3DBorder(f, b);
}

// The expected values fit scaling on 16-bit components: 65535 * 0.925 gives 60619, whose high byte
// is 0xEC, whereas 255 * 0.925 would truncate to 0xEB.
TEST_F(Facet, ShadesOfFullAndDarkComponents)
{
  Widget f = make(10, 10, 20, 20);
  Display *dpy = xth::display();
  struct Case {
    const char *colour;
    uint32_t light, dark, sunken;
  } cases[] = {
      // 15 %: light capped at the maximum, dark 85 %, sunken 92.5 %, truncated.
      {"#ffffff", 0xFFFFFF, 0xD9D9D9, 0xECECEC},
      {"#262626", 0x2B2B2B, 0x202020, 0x232323},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.colour);
    XColor xc;
    ASSERT_TRUE(XParseColor(dpy, f->core.colormap, c.colour, &xc));
    ASSERT_TRUE(XAllocColor(dpy, f->core.colormap, &xc));
    Vyx3DBorder b = VyxGet3DBorder(f, xc.pixel, 15);
    EXPECT_EQ(fg(b->light_GC), c.light);
    EXPECT_EQ(fg(b->dark_GC), c.dark);
    EXPECT_EQ(fg(b->sunken_GC), c.sunken);
    VyxFree3DBorder(f, b);
  }
}

// The second list is the same outline with neighbouring duplicates and a last point equal to the
// first. An edge of zero length has no direction to set a bevel along, so it must drop out without
// changing a pixel.
TEST_F(Facet, PolygonIgnoresRepeatedPoints)
{
  Widget f = make(10, 10, 20, 20);
  Vyx3DBorder b = VyxGet3DBorder(f, f->core.background_pixel, 15);
  XPoint plain[] = {{10, 10}, {70, 12}, {60, 50}, {35, 30}, {12, 55}};
  XPoint repeated[] = {{10, 10}, {70, 12}, {70, 12}, {60, 50}, {35, 30},
                       {35, 30}, {35, 30}, {12, 55}, {10, 10}};
  for (int relief : {0, 1}) {
    SCOPED_TRACE(relief);
    Pixmap p1 = pixmap(80, 70), p2 = pixmap(80, 70);
    VyxFill3DPolygon(xth::display(), p1, b, plain, 5, 3, relief);
    VyxFill3DPolygon(xth::display(), p2, b, repeated, 9, 3, relief);
    xth::Capture c1 = xth::capture(p1, 80, 70), c2 = xth::capture(p2, 80, 70);
    EXPECT_TRUE(c1 == c2);
    // The bevel is there, in both shades.
    EXPECT_GT(xth::count(c1, fg(b->light_GC)), 40);
    EXPECT_GT(xth::count(c1, fg(b->dark_GC)), 40);
    XFreePixmap(xth::display(), p1);
    XFreePixmap(xth::display(), p2);
  }
  VyxFree3DBorder(f, b);
}

// The points run left, bottom, right, top. The samples lie on or just inside the middle of the
// four edges: (17, 18) is on the upper left one, where x + y = 35, and (42, 41) is 2 short of the
// lower right one, where x + y = 85.
TEST_F(Facet, DiamondIsLightAboveAndDarkBelowWhenRaised)
{
  Widget f = make(10, 10, 20, 20);
  Vyx3DBorder b = VyxGet3DBorder(f, f->core.background_pixel, 15);
  Pixmap p = pixmap(60, 60);
  XPoint d[] = {{5, 30}, {30, 55}, {55, 30}, {30, 5}};
  VyxFill3DDiamond(xth::display(), p, b, d, 3, 0);
  xth::Capture c = xth::capture(p, 60, 60);
  EXPECT_EQ(c.at(17, 18), fg(b->light_GC));
  EXPECT_EQ(c.at(42, 18), fg(b->light_GC));
  EXPECT_EQ(c.at(17, 41), fg(b->dark_GC));
  EXPECT_EQ(c.at(42, 41), fg(b->dark_GC));
  EXPECT_EQ(c.at(30, 30), fg(b->background_GC));
  XFreePixmap(xth::display(), p);
  VyxFree3DBorder(f, b);
}

// In a 50 x 30 widget the bevel starts at row 1 and column 1 and ends at row 30 - 2 = 28 and
// column 50 - 2 = 48.
TEST_F(Facet, WidgetShowsARaisedBevelInsideABackgroundOutline)
{
  Widget f = make(20, 20, 50, 30);
  xth::Capture c = xth::capture(f);
  Vyx3DBorder b = VyxGet3DBorder(f, f->core.background_pixel, 15);
  uint32_t bg = fg(b->background_GC);
  EXPECT_EQ(c.at(25, 0), bg);
  EXPECT_EQ(c.at(25, 1), fg(b->light_GC));
  EXPECT_EQ(c.at(1, 15), fg(b->light_GC));
  EXPECT_EQ(c.at(25, 28), fg(b->dark_GC));
  EXPECT_EQ(c.at(48, 15), fg(b->dark_GC));
  EXPECT_EQ(c.at(25, 15), bg);
  EXPECT_EQ(bg, 0x262626u);
  VyxFree3DBorder(f, b);
}

TEST_F(Facet, NewSizeFollowsTheParentsAnswer)
{
  // The layout manager grants every request; a menu refuses its children's requests.
  Widget menu =
      XtVaCreateManagedWidget("menu", vyxMenuWidgetClass, toplevel, XtNx, 200, XtNy, 10, nullptr);
  xth::pump();
  struct Case {
    Widget parent;
    Dimension expected;
  } cases[] = {{toplevel, 60}, {menu, 20}};
  for (const Case &c : cases) {
    Widget f = make(100, 100, 20, 20, c.parent);
    // When the parent refuses the request, Xt puts the old width back into the record, which is
    // why it still reads 20 under the menu.
    XtVaSetValues(f, XtNwidth, 60, nullptr);
    xth::pump();
    EXPECT_EQ(f->core.width, c.expected);
    XtDestroyWidget(f);
  }
}

} // namespace
