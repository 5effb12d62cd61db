/*
 * Tests the scroll box as a file chooser, a list chooser and a message list. The file box calls
 * and the blocking wait return only when the user has answered, so the tests queue their clicks
 * with xth::at first, and these run inside the wait. A watchdog is set around the blocking calls.
 * Clicks on list rows depend on row heights that the fixture measures from the font, and the file
 * tests work in a temporary directory with known entries.
 */
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>

#include <X11/CompositeP.h>
#include <X11/StringDefs.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Utl/utl_echo.h"
#include "Xtk/field.h"
#include "Xtk/scrollbox.h"
#include "Xtk/test/xtest_host.h"

namespace {

// Returns the first child, in the order of the children array, whose class is wc or derived from
// it, or null if there is none. The cast is unchecked, so w has to be a composite widget.
Widget
child_of_class(Widget w, WidgetClass wc)
{
  CompositeWidget c = reinterpret_cast<CompositeWidget>(w);
  for (Cardinal i = 0; i < c->composite.num_children; ++i)
    if (XtIsSubclass(c->composite.children[i], wc))
      return c->composite.children[i];
  return nullptr;
}

class Scrollbox : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(xth::open(700, 600));
    XFontStruct *f = XLoadQueryFont(xth::display(), "*helvetica-medium-r-*-100*");
    ASSERT_NE(f, nullptr);
    descent_ = f->max_bounds.descent;
    // A row is the font's ascent plus twice its descent high. This has to agree with the list
    // box's own layout, or the clicks and the colour counts would hit other rows.
    item_ = f->max_bounds.ascent + 2 * descent_;
    XFreeFont(xth::display(), f);
  }
  void TearDown() override
  {
    xth::close();
  }
  /// A y inside row j of a list box with facets of 2 and a margin of 5.
  int row_y(int j) const
  {
    // 7 is the facet of 2 plus the margin of 5. With an ascent of 12 and a descent of 3 a row is
    // 18 high, and row 1 gives 7 + 18 + 9 - 1 = 33, inside its span from 25 to 43.
    return 7 + j * item_ + item_ / 2 - descent_ / 2;
  }
  int item_ = 0, descent_ = 0;
};

/// The scroll box's working directory: a fresh directory with a few files.
class FileBox : public Scrollbox {
protected:
  void SetUp() override
  {
    Scrollbox::SetUp();
    ASSERT_NE(getcwd(old_cwd_, sizeof old_cwd_), nullptr);
    snprintf(dir_, sizeof dir_, "/tmp/xtk_files_%d_XXXXXX", int(getpid()));
    ASSERT_NE(mkdtemp(dir_), nullptr);
    // The file boxes list the working directory, so the process moves there. The files below are
    // created by relative name.
    ASSERT_EQ(chdir(dir_), 0);
    for (const char *n : {"beta.ps", "alpha.ps", "gamma.cam", "notes.txt"}) {
      FILE *f = fopen(n, "w");
      ASSERT_NE(f, nullptr);
      fclose(f);
      // A name is noted only once its file exists, so the teardown removes just what was made.
      made_.push_back(n);
    }
  }
  // The files go first, while their relative names still resolve. Then the process leaves the
  // directory, since rmdir needs it empty, and the base class closes the display last.
  void TearDown() override
  {
    for (auto &n : made_)
      unlink(n.c_str());
    EXPECT_EQ(chdir(old_cwd_), 0);
    rmdir(dir_);
    Scrollbox::TearDown();
  }
  static Widget modal_box()
  {
    // The lookup is repeated at each use because every file box call creates its own box. It gives
    // null when none is open.
    return XtNameToWidget(toplevel, "frame.filescroll");
  }
  char old_cwd_[4096];
  char dir_[64];
  std::vector<std::string> made_;
};

TEST_F(FileBox, OutputBoxCopiesTheClickedEntryAndReturnsTheEditedName)
{
  xth::watchdog(10);
  std::string before, copied;
  std::vector<std::string> listed;
  xth::at(300, [&] {
    Widget box = modal_box();
    // A failing ASSERT inside the lambda leaves only the lambda, not the test.
    ASSERT_NE(box, nullptr);
    listed = xth::get_strings(box, "vyxList");
    before = VyxFieldGetText(child_of_class(box, vyxFieldWidgetClass));
    xth::screenshot(xth::capture(box), "file_box");
    // Rows count from 0, so this picks "beta.ps" from the sorted list. The next step runs 400 ms
    // later and finds the name copied into the field.
    xth::click(XtNameToWidget(box, "listbox"), 20, row_y(1));
  });
  xth::at(700, [&] {
    Widget field = child_of_class(modal_box(), vyxFieldWidgetClass);
    copied = VyxFieldGetText(field);
    // A click past the text puts the cursor at its end.
    xth::click(field, field->core.width - 6, field->core.height / 2);
    xth::type("x");
  });
  xth::at(1100, [&] {
    Widget accept = XtNameToWidget(modal_box(), "Accept");
    xth::click(accept, 5, 5);
  });
  // Blocks until the third step clicks Accept. The steps refer to local variables, so they have to
  // run before this test returns.
  char *name = VyxFileBoxOutput(toplevel, "ps", nullptr, 40, 40);
  xth::clear_watchdog();
  EXPECT_EQ(listed, (std::vector<std::string>{"alpha.ps", "beta.ps"}));
  // With a null name the field starts with "default".
  EXPECT_EQ(before, "default");
  EXPECT_EQ(copied, "beta.ps");
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name, "beta.psx");
  EXPECT_EQ(modal_box(), nullptr);
}

TEST_F(FileBox, NamesAreReturnedWholeAndCancelReturnsNothing)
{
  // 150 letters plus ".ps" make 153 characters, which have to come back uncut.
  std::string long_name(150, 'n');
  long_name += ".ps";
  xth::watchdog(10);
  xth::at(300, [&] { xth::click(XtNameToWidget(modal_box(), "Accept"), 5, 5); });
  char *name = VyxFileBoxOutput(toplevel, "ps", long_name.c_str(), 40, 40);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(std::string(name), long_name);

  xth::at(300, [&] { xth::click(XtNameToWidget(modal_box(), "Cancel"), 5, 5); });
  // Cancel gives null even though a name was supplied.
  EXPECT_EQ(VyxFileBoxOutput(toplevel, "ps", "kept", 40, 40), nullptr);
  xth::clear_watchdog();
}

TEST_F(FileBox, InputBoxReturnsTheSelectedEntry)
{
  xth::watchdog(10);
  std::vector<std::string> listed;
  xth::at(300, [&] {
    listed = xth::get_strings(modal_box(), "vyxList");
    xth::click(XtNameToWidget(modal_box(), "listbox"), 20, row_y(2));
  });
  xth::at(700, [&] { xth::click(XtNameToWidget(modal_box(), "Accept"), 5, 5); });
  // The filter may hold several endings separated by commas, written with or without a star.
  // "notes.txt" matches neither and is not listed.
  char *name = VyxFileBoxInput(toplevel, ".ps,*.cam", 60, 60);
  EXPECT_EQ(listed, (std::vector<std::string>{"alpha.ps", "beta.ps", "gamma.cam"}));
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name, "gamma.cam");

  // Accept without a selection and Cancel return nothing.
  xth::at(300, [&] { xth::click(XtNameToWidget(modal_box(), "Accept"), 5, 5); });
  EXPECT_EQ(VyxFileBoxInput(toplevel, "ps", 60, 60), nullptr);
  xth::at(300, [&] { xth::click(XtNameToWidget(modal_box(), "Cancel"), 5, 5); });
  EXPECT_EQ(VyxFileBoxInput(toplevel, "ps", 60, 60), nullptr);
  xth::clear_watchdog();
}

TEST_F(FileBox, UnreadableDirectoryIsReportedAndListsNothing)
{
  char path[64];
  snprintf(path, sizeof path, "/tmp/xtk_echo_%d.txt", int(getpid()));
  FILE *echo = fopen(path, "w+");
  ASSERT_NE(echo, nullptr);
  FILE *old_echo = echo_file;
  echo_file = echo;
  print_echo = 1;
  // The directory cannot be opened while no descriptor is free (privileges do not matter).
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
  rlimit low = old;
  // Only the soft limit is lowered. The hard limit stays, so the old value can be restored later,
  // and 64 keeps the loop below short.
  low.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  std::vector<int> fds;
  // Duplicates standard input until dup fails, which uses up every free descriptor. The display
  // connection and the echo file are already open and keep working.
  for (int fd; (fd = dup(0)) >= 0;)
    fds.push_back(fd);
  Widget box = VyxFileSelect(toplevel, nullptr, nullptr, "ps");
  for (int fd : fds)
    close(fd);
  setrlimit(RLIMIT_NOFILE, &old);
  // The global is put back before echo is closed, so it does not point to a closed stream.
  echo_file = old_echo;
  EXPECT_TRUE(xth::get_strings(box, "vyxList").empty());
  // A stream opened for both has to be repositioned between writing and reading.
  rewind(echo);
  char line[64] = {};
  ASSERT_NE(fgets(line, sizeof line, echo), nullptr);
  EXPECT_STREQ(line, "Access permission denied.\n");
  fclose(echo);
  unlink(path);
  // A new listing with descriptors free finds the files.
  VyxFileList(box, "cam");
  EXPECT_EQ(xth::get_strings(box, "vyxList"), std::vector<std::string>{"gamma.cam"});
}

std::vector<std::string>
numbered(int n)
{
  std::vector<std::string> v;
  for (int i = 0; i < n; ++i)
    v.push_back("e" + std::to_string(i));
  return v;
}

// The result borrows the strings' buffers, so v has to outlive it and stay unchanged in size. The
// final null marks the end of the list, as no count is passed.
std::vector<char *>
pointers(std::vector<std::string> &v)
{
  std::vector<char *> p;
  for (auto &s : v)
    p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

TEST_F(Scrollbox, SelectionAndALongListAtTheTop)
{
  auto names = numbered(300);
  auto ptrs = pointers(names);
  Widget box = VyxListSelect(toplevel, nullptr, nullptr, ptrs.data());
  xth::pump();
  // 7 and the odd pointer are values that no empty selection gives, so the checks show that both
  // outputs are really overwritten.
  int item = 7;
  char *text = reinterpret_cast<char *>(1);
  VyxScrollBoxGetSelected(box, &item, &text);
  EXPECT_EQ(item, -1);
  EXPECT_EQ(text, nullptr);
  Widget bar = XtNameToWidget(box, "scrollbar");
  EXPECT_EQ(xth::get_int(bar, "vyxPositionPrcnt"), 0);
  EXPECT_EQ(xth::get_int(bar, "vyxSizePrcnt"), 3);
  EXPECT_EQ(xth::get_int(XtNameToWidget(box, "listbox"), "vyxListPosition"), 0);
  VyxScrollBoxSetSelected(box, 5);
  VyxScrollBoxGetSelected(box, &item, &text);
  EXPECT_EQ(item, 5);
  EXPECT_STREQ(text, "e5");
  // The box keeps its own copy of the entries.
  names[5] = "changed";
  VyxScrollBoxGetSelected(box, &item, &text);
  EXPECT_STREQ(text, "e5");
}

TEST_F(Scrollbox, BlockingWaitReturnsThePickedEntry)
{
  auto names = numbered(5);
  auto ptrs = pointers(names);
  Widget box = VyxListSelect(toplevel, nullptr, nullptr, ptrs.data());
  xth::pump();
  xth::watchdog(10);
  xth::at(200, [&] { xth::click(XtNameToWidget(box, "listbox"), 20, row_y(2)); });
  xth::at(600, [&] { xth::click(XtNameToWidget(box, "Accept"), 5, 5); });
  VyxScrollboxCallback r = VyxBlockingScrollbox(box);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->list_position, 2);
  EXPECT_STREQ(r->list_item, "e2");
  // The same box can be waited on again, and Cancel makes this second wait return null.
  xth::at(200, [&] { xth::click(XtNameToWidget(box, "Cancel"), 5, 5); });
  EXPECT_EQ(VyxBlockingScrollbox(box), nullptr);
  xth::clear_watchdog();
  // The box stays alive.
  EXPECT_FALSE(box->core.being_destroyed);
}

TEST_F(Scrollbox, MessageListShowsNewLinesInTheWritingColour)
{
  Widget box = VyxScrollboxMsg(toplevel, nullptr, nullptr);
  xth::pump();
  EXPECT_EQ(xth::get_strings(box, "vyxList"), std::vector<std::string>{"Begin using VELDRIX"});
  const char *lines[] = {"Begin using VELDRIX", "second line", "third line", nullptr};
  // A typed argument takes name, type, value and size; 8 is the seven characters of "#00ff00" plus
  // the terminating null. Xt converts the string to a colour.
  XtVaSetValues(box, "vyxList", lines, XtVaTypedArg, "vyxWritingColor", XtRString, "#00ff00", 8,
                nullptr);
  xth::pump();
  Widget lb = XtNameToWidget(box, "listbox");
  xth::Capture c = xth::capture(lb);
  xth::screenshot(c, "message_list");
  // The message list has no facets: rows start at the margin of 5.
  auto band = [&](int j) {
    // Counts the green pixels in a strip one row high across the whole width. Rows 0 to 2 hold the
    // three lines and row 3 is empty, so its count has to be 0.
    return xth::count(c, 0x00ff00, nullptr, 0, 5 + j * item_, c.width, item_);
  };
  EXPECT_GT(band(0), 0);
  EXPECT_GT(band(2), 0);
  EXPECT_EQ(xth::count(c, 0xff7200), 0);
  EXPECT_EQ(band(3), 0);
}

} // namespace
