/*
 * Checks that a list box in colour mode paints each row in its entry's colour, and that destroyed
 * boxes release their colormap cells. coloured() creates a box from the name and colour arrays
 * shared by both tests. The last check, which allocates cells itself, runs only where the visual
 * is PseudoColor.
 */
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>

#include "Xtk/list.h"
#include "Xtk/test/xtest_host.h"

// Colour mode of the list box, on an 8-bit server (writable cells) and a TrueColor one.
namespace {

class ListboxColour : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(xth::open(400, 300));
  }
  void TearDown() override
  {
    xth::close();
  }
};

// Writable arrays, because the list is passed as char pointers, to which C++ does not convert
// string literals.
char red[] = "red", green[] = "green", blue[] = "blue";
char *names[] = {red, green, blue, nullptr};
// Red, green and blue from 0 to 255 for each entry in turn, so entry 1 is 0, 255, 0.
int colours[] = {255, 0, 0, 0, 255, 0, 0, 0, 255};

Widget
coloured(int x)
{
  Widget w = XtVaCreateManagedWidget("colours", vyxListboxWidgetClass, toplevel, "vyxList", names,
                                     "vyxNumShown", 3, "vyxColorSelector", True, "vyxColorList",
                                     colours, XtNx, x, XtNy, 20, nullptr);
  xth::pump();
  return w;
}

TEST_F(ListboxColour, EachRowShowsTheColourOfItsEntry)
{
  Widget w = coloured(20);
  xth::Capture c = xth::capture(w);
  xth::screenshot(c,
                  DefaultDepth(xth::display(), 0) == 8 ? "listbox_colours_8" : "listbox_colours");
  const uint32_t want[] = {0xFF0000, 0x00FF00, 0x0000FF};
  XRectangle box[3];
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_GT(xth::count(c, want[i], &box[i]), 100);
    EXPECT_EQ(box[i].x, 2);
  }
  EXPECT_LT(box[0].y, box[1].y);
  EXPECT_LT(box[1].y, box[2].y);
}

TEST_F(ListboxColour, DestroyedBoxesGiveTheirCellsBack)
{
  Display *dpy = xth::display();
  Colormap cmap = DefaultColormap(dpy, DefaultScreen(dpy));
  for (int i = 0; i < 40; ++i) {
    Widget w = coloured(20);
    XtDestroyWidget(w);
    xth::pump();
  }
  // Forty boxes of three cells each would have used up most of an 8-bit colormap.
  Widget last = coloured(20);
  EXPECT_GT(xth::count(xth::capture(last), 0x00FF00), 100);
  if (DefaultVisual(dpy, DefaultScreen(dpy))->c_class == PseudoColor) {
    Pixel cells[150];
    // The request is granted whole or not at all. Had the forty boxes kept 120 of 256 cells, at
    // most 136 would be free and 150 would fail.
    EXPECT_TRUE(XAllocColorCells(dpy, cmap, False, nullptr, 0, cells, 150));
  }
}

} // namespace
