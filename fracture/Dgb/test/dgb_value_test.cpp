/*
 * Runs the small value dialogs one after another with scripted typing, ticking and clicking, and
 * checks what each hands back. The steps are queued with delays before the blocking call, because
 * that call does not return until a button or a pick ends the dialog. Results come back through
 * the caller's struct, and the return value tells Accept (1) from Cancel (0), or gives the button
 * number for messages. The fixture opens the display for each test and closes it afterwards.
 */
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>

#include <X11/CompositeP.h>
#include <X11/StringDefs.h>

#include <cstring>
#include <string>

#include "Dgb/dgb_Message.h"
#include "Dgb/dgb_value.h"
#include "Dgb/test/dgb_drive.h"
#include "Xtk/dialog.h"
#include "Xtk/field.h"
#include "Xtk/label.h"
#include "Xtk/test/xtest_host.h"

namespace {

class DgbValue : public ::testing::Test {
protected:
  void SetUp() override
  {
    // A fatal failure here makes gtest skip the test body, so no dialog is started without a
    // display.
    ASSERT_TRUE(xth::open(900, 800));
    xth::watchdog(20);
  }
  void TearDown() override
  {
    xth::close();
  }
};

using namespace dgbt;

TEST_F(DgbValue, FloatDialogShowsTheRecordAndKeepsItsTextsPastTheWidgets)
{
  char prompt[] = "crack growth factor";
  dgbFloatValue v = {2.5f, prompt};
  std::string shown, label;
  xth::at(300, [&] {
    shown = text_of(item(1));
    label = text_of(item(0));
    shoot("dgb_float");
    retype(item(1), "3");
  });
  xth::at(800, [] { press("Accept"); });
  ASSERT_EQ(DgbBlockingFloatValue(&v), 1);
  EXPECT_EQ(shown, "2.5");
  EXPECT_EQ(label, "crack growth factor");
  EXPECT_FLOAT_EQ(v.float_value, 3.0f);
  // The call has redirected float_name from the caller's array to other storage, so the checks
  // below read that storage and not the local prompt.
  ASSERT_NE(v.float_name, prompt) << "the prompt read back is the dialog's own copy";
  EXPECT_STREQ(v.float_name, "crack growth factor");

  // The text stays readable after every widget is gone; the dialog is made again afterwards.
  xth::close();
  EXPECT_STREQ(v.float_name, "crack growth factor");
  ASSERT_TRUE(xth::open(900, 800));
  // Closing and reopening repeats what SetUp did, so the watchdog is armed again as well.
  xth::watchdog(20);
  xth::at(300, [&] {
    shown = text_of(item(1));
    press("Cancel");
  });
  EXPECT_EQ(DgbBlockingFloatValue(&v), 0);
  EXPECT_EQ(shown, "3");
  EXPECT_STREQ(v.float_name, "crack growth factor");
}

TEST_F(DgbValue, CoordinatesCancelLeavesTheRecordAndTheNextCallShowsItAgain)
{
  DgbCoordinates c = {1.0f, 2.0f, 3.0f};
  xth::at(300, [] {
    // Items 2, 4 and 6 are the fields for x, y and z.
    retype(item(2), "9");
    retype(item(6), "-4");
    shoot("dgb_coordinates");
  });
  xth::at(900, [] { press("Cancel"); });
  EXPECT_EQ(DgbBlockingCoordinates(&c), 0);
  // Exact comparison works here because the values are untouched or, like 0.25 below, exactly
  // representable in binary.
  EXPECT_EQ(c.x, 1.0f);
  EXPECT_EQ(c.y, 2.0f);
  EXPECT_EQ(c.z, 3.0f);

  std::string x, z;
  xth::at(300, [&] {
    x = text_of(item(2));
    z = text_of(item(6));
    retype(item(4), "0.25");
  });
  xth::at(800, [] { press("Accept"); });
  EXPECT_EQ(DgbBlockingCoordinates(&c), 1);
  EXPECT_EQ(x, "1");
  EXPECT_EQ(z, "3");
  EXPECT_EQ(c.x, 1.0f);
  EXPECT_EQ(c.y, 0.25f);
  EXPECT_EQ(c.z, 3.0f);
}

TEST_F(DgbValue, ListDialogPicksByDoubleClickAndCancelKeepsThePick)
{
  XFontStruct *f = XLoadQueryFont(xth::display(), "*helvetica-medium-r-*-100*");
  ASSERT_NE(f, nullptr);
  // The font is loaded just to work out the height of a list row, so that the click position
  // follows the metrics of the installed font.
  int descent = f->max_bounds.descent, row = f->max_bounds.ascent + 2 * descent;
  XFreeFont(xth::display(), f);
  char title[] = "edge conditions";
  const char *entries[] = {"first", "second", "third", "fourth", nullptr};
  // The initial pick of 7 lies outside the four entries, so finding 2 afterwards proves that the
  // click stored it.
  dgbList l = {title, const_cast<char **>(entries), 7};
  std::string shown_title;
  xth::at(300, [&] {
    Widget label = item(0);
    char *t = nullptr;
    XtVaGetValues(label, "vyxText", &t, nullptr);
    shown_title = t ? t : "";
    Widget listbox = XtNameToWidget(item(1), "listbox");
    // Two full rows are skipped and the click lands near the middle of the third, which is index
    // 2. With ascent 11 and descent 3, row is 17 and y is 7 + 34 + 8 - 1 = 48.
    int y = 7 + 2 * row + row / 2 - descent / 2;
    // Two clicks at the same point make the double click, which ends the dialog with 1 although
    // Accept is not pressed.
    xth::click(listbox, 20, y);
    xth::click(listbox, 20, y);
  });
  EXPECT_EQ(DgbBlockingList(&l), 1);
  EXPECT_EQ(l.pick, 2);
  EXPECT_EQ(shown_title, "edge conditions");
  xth::pump();
  EXPECT_EQ(XtNameToWidget(toplevel, "*BCshow"), nullptr) << "made and destroyed per call";

  xth::at(300, [] { press("Cancel"); });
  EXPECT_EQ(DgbBlockingList(&l), 0);
  EXPECT_EQ(l.pick, 2);

  // A null entry list is accepted too, and Cancel keeps the pick of 5.
  dgbList empty = {title, nullptr, 5};
  xth::at(300, [] { press("Cancel"); });
  EXPECT_EQ(DgbBlockingList(&empty), 0);
  EXPECT_EQ(empty.pick, 5);
}

TEST_F(DgbValue, MessageReturnsThePressedButtonAndServesTheTitleBar)
{
  const char *lines[] = {"Save the model first?", nullptr};
  const char *labels[] = {"No", "Yes", nullptr};
  xth::at(300, [] {
    Widget box = XtNameToWidget(toplevel, "message");
    // ASSERT_NE returns from the lambda alone; it does not end the blocking call or the test body.
    ASSERT_NE(box, nullptr);
    // Child 1 is the "Yes" button, and its index is the value returned.
    xth::click(xth::nth_child(box, 1), 4, 4);
  });
  EXPECT_EQ(DgbBlockingMessage(lines, labels), 1);

  // Without labels the box is named "acknowledge" and has a single button, which returns 0.
  xth::at(300, [] {
    Widget box = XtNameToWidget(toplevel, "acknowledge");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(reinterpret_cast<CompositeWidget>(box)->composite.num_children, 1u);
    xth::click(xth::nth_child(box, 0), 4, 4);
  });
  EXPECT_EQ(DgbBlockingMessage(lines, nullptr), 0);

  // The logo of the title bar shows the program's information through the message dialog.
  VyxTitleSetMessageHook(DgbBlockingMessage);
  Widget title = XtVaCreateManagedWidget("title", vyxTitleWidgetClass, toplevel, XtNx, 400, XtNy,
                                         400, nullptr);
  xth::pump();
  bool shown = false;
  // Queued before the logo is clicked, since the click leads into the blocking message and the
  // step must run while that is open.
  xth::at(300, [&] {
    Widget box = XtNameToWidget(toplevel, "acknowledge");
    shown = box != nullptr;
    if (box)
      xth::click(xth::nth_child(box, 0), 4, 4);
  });
  xth::click(XtNameToWidget(title, "logo"), 19, 19);
  xth::pump();
  EXPECT_TRUE(shown);
  // The hook is not tied to one title widget, so it is cleared before the test ends.
  VyxTitleSetMessageHook(nullptr);
}

TEST_F(DgbValue, CrackFileDialogGivesTheTickedColumnsAsBits)
{
  char old_name[] = "old.crk";
  DgbCrkFile c = {old_name, 0};
  xth::at(300, [] {
    for (int n : {0, 4, 9})
      tick(3, n);
    retype(item(2), "front.dat");
  });
  xth::at(1000, [] { shoot("dgb_crack_file"); });
  xth::at(1200, [] { press("Accept"); });
  EXPECT_EQ(DgbBlockingCrkFile(&c), 1);
  // Column n sets bit n: columns 0, 4 and 9 give 1 + 16 + 512 = 529.
  EXPECT_EQ(c.save_data, 529);
  EXPECT_STREQ(c.file_name, "front.dat");
  // "front.dat" needs ten bytes and old_name has eight, so the new text must live in other
  // storage.
  EXPECT_STREQ(old_name, "old.crk") << "the caller's string is not written";
}

TEST_F(DgbValue, EndOfProgramDialogGivesSaveAndFormat)
{
  dgbEndVeldr e = {0, 0};
  xth::at(300, [] {
    tick(3, 1);
    tick(4, 1);
  });
  xth::at(700, [] { press("Accept"); });
  EXPECT_EQ(DgbBlockingEndVeldr(&e), 1);
  EXPECT_EQ(e.save_file, 1);
  EXPECT_EQ(e.ascii, 1);
  // Unlike the list dialog, this one still exists as a widget after the call.
  EXPECT_EQ(XtNameToWidget(toplevel, "*EndVeldr") != nullptr, true);
}

TEST_F(DgbValue, EdgeSubdivisionDialogShowsItsRowsWithTheBiasSketches)
{
  DgbSubDiv s = {1, 2.0f, 4, 1, 3, 1};
  int rows = 0;
  std::string sketches[3];
  xth::at(300, [&] {
    Widget d = shown_dialog();
    // Items are numbered without gaps, so the first null gives their count.
    while (VyxDialogGetItemWidget(d, rows))
      ++rows;
    int k = 0;
    for (int i : {3, 4, 12})
      sketches[k++] = XtName(item(i));
    shoot("dgb_edge_subdivision");
    tick(2, 0);
    retype(item(7), "6");
  });
  xth::at(900, [] { press("Accept"); });
  EXPECT_EQ(DgbBlockingSubDiv(&s), 1);
  EXPECT_EQ(rows, 15);
  EXPECT_EQ(sketches[0], "o----L1----o------o-----o-L2-o");
  EXPECT_EQ(sketches[1], "o------o----o--oL1o----o--L2--o");
  EXPECT_EQ(sketches[2], "o------o------o------o------o");
  EXPECT_EQ(s.sdv_opt, 0);
  EXPECT_EQ(s.n_sdv, 6);
  // The fields that were not touched must come back with the values they went in with.
  EXPECT_FLOAT_EQ(s.len_sdv, 2.0f);
  EXPECT_EQ(s.ratio_first, 1);
  EXPECT_EQ(s.ratio_last, 3);
  EXPECT_EQ(s.bias, 1);
}

TEST_F(DgbValue, IntegerNameCornerAndRangeDialogsReturnWhatWasTyped)
{
  char prompt[] = "points around the front";
  dgbIntValue iv = {8, prompt};
  xth::at(300, [] { retype(item(1), "12"); });
  xth::at(700, [] { press("Accept"); });
  EXPECT_EQ(DgbBlockingIntValue(&iv), 1);
  EXPECT_EQ(iv.int_value, 12);
  EXPECT_STREQ(iv.int_name, "points around the front");

  char name[] = "group1", ask[] = "group name";
  dgbName nm = {name, ask};
  xth::at(300, [] { retype(item(1), "bracket"); });
  xth::at(800, [] { press("Accept"); });
  EXPECT_EQ(DgbBlockingName(&nm), 1);
  EXPECT_STREQ(nm.name, "bracket");
  EXPECT_STREQ(nm.dialog_name, "group name");
  // "bracket" needs eight bytes and the array has seven, so nm.name is pointed elsewhere and the
  // array keeps its text.
  EXPECT_STREQ(name, "group1");

  dgbPatch p = {0, 4};
  xth::at(300, [] {
    tick(1, 2);
    retype(item(3), "3");
  });
  xth::at(800, [] { press("Accept"); });
  EXPECT_EQ(DgbBlockingPatch(&p), 1);
  EXPECT_EQ(p.face_type, 2);
  EXPECT_EQ(p.n_corners, 3);

  DgbScaleLimits lim = {0.0f, 1.0f};
  xth::at(300, [] {
    retype(item(2), "-1.5");
    retype(item(4), "2");
  });
  xth::at(900, [] { press("Accept"); });
  EXPECT_EQ(DgbBlockingScaleLimits(&lim), 1);
  EXPECT_FLOAT_EQ(lim.lower, -1.5f);
  EXPECT_FLOAT_EQ(lim.upper, 2.0f);
}

} // namespace
