/*
 * Creates the scroll box as a colour selector and checks the list it builds from a colour file: a
 * small one written here, the system's installed one, and one that does not exist. The selector
 * method creates the widget with or without an explicit file and pumps events, so the list is
 * ready when it returns.
 */
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Xtk/scrollbox.h"
#include "Xtk/test/xtest_host.h"

namespace {

class ColourSelector : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(xth::open(700, 600));
  }
  void TearDown() override
  {
    xth::close();
  }
  Widget selector(const char *file)
  {
    Widget w;
    // A null file must leave the vyxColorFile pair out of the argument list altogether, so that
    // the default from the resources applies. Passing null would set the resource instead.
    if (file)
      w = XtVaCreateManagedWidget("colors", vyxScrollboxWidgetClass, toplevel, "vyxColorSelector",
                                  True, "vyxHasButtons", True, "vyxColorFile", file, nullptr);
    else
      w = XtVaCreateManagedWidget("colors", vyxScrollboxWidgetClass, toplevel, "vyxColorSelector",
                                  True, "vyxHasButtons", True, nullptr);
    xth::pump();
    return w;
  }
};

TEST_F(ColourSelector, FixtureNamesAreCleanAndRepeatsSkipped)
{
  char path[64];
  // The process id keeps test programs running at the same time from using the same file.
  snprintf(path, sizeof path, "/tmp/xtk_colours_%d.txt", int(getpid()));
  FILE *f = fopen(path, "w");
  ASSERT_NE(f, nullptr);
  // The comment line is dropped, "red" and "Red" both become "Red" and are listed once, and "sky
  // blue " loses its trailing blank and gains a capital.
  fputs("! comment\n255   0   0\t\tred\n255   0   0\t\tRed\n  0 128 255\t\tsky blue \n", f);
  fclose(f);
  Widget box = selector(path);
  // The list was read while the box was created, so the file can go before the checks.
  unlink(path);
  EXPECT_EQ(xth::get_strings(box, "vyxList"), (std::vector<std::string>{"Red", "Sky blue"}));
  // Accept reports the selected entry with its colour.
  VyxScrollboxCallbackRec got{};
  XtAddCallback(
      box, XtNcallback,
      [](Widget, XtPointer c, XtPointer d) {
        *static_cast<VyxScrollboxCallbackRec *>(c) = *static_cast<VyxScrollboxCallbackRec *>(d);
      },
      &got);
  VyxScrollBoxSetSelected(box, 1);
  xth::click(XtNameToWidget(box, "Accept"), 5, 5);
  EXPECT_EQ(got.list_position, 1);
  EXPECT_STREQ(got.list_item, "Sky blue");
  EXPECT_EQ(got.r, 0);
  EXPECT_EQ(got.g, 128);
  EXPECT_EQ(got.b, 255);
}

TEST_F(ColourSelector, InstalledDatabaseRowsShowTheirColours)
{
  if (access("/usr/share/X11/rgb.txt", R_OK) != 0)
    GTEST_SKIP() << "no colour database installed";
  // The file comes from the fallback resources.
  Widget box = selector(nullptr);
  auto names = xth::get_strings(box, "vyxList");
  // This also guards the reads of names[0] and names[1] below.
  ASSERT_GT(names.size(), 100u);
  EXPECT_EQ(names[0], "Snow");
  EXPECT_EQ(names[1], "Ghost white");
  Widget lb = XtNameToWidget(box, "listbox");
  xth::Capture c = xth::capture(lb);
  // Displays of depth 8 get a picture name of their own, so their result does not replace the
  // other one.
  xth::screenshot(c,
                  DefaultDepth(xth::display(), 0) == 8 ? "colour_selector_8" : "colour_selector");
  // Each row's band is filled with its colour: snow, then ghost white.
  EXPECT_GT(xth::count(c, 0xfffafa), 50);
  EXPECT_GT(xth::count(c, 0xf8f8ff), 50);
}

TEST_F(ColourSelector, MissingDatabaseWarnsTwiceAndListsNothing)
{
  xth::catch_warnings(true);
  Widget box = selector("/nonexistent/rgb.txt");
  // Catching ends before the first assertion, because a failed ASSERT returns from the test and
  // would leave it switched on.
  xth::catch_warnings(false);
  auto w = xth::take_warnings();
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[0], "Cannot open file (/nonexistent/rgb.txt)");
  EXPECT_EQ(w[1], "set the vyxColorFile resource");
  EXPECT_TRUE(xth::get_strings(box, "vyxList").empty());
}

} // namespace
