// The modeler's selection panel, collection list and modal dialogs on a virtual display, the
// modal ones driven by input scheduled inside their loops.
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>

#include <X11/CompositeP.h>
#include <X11/StringDefs.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Dgb/test/dgb_drive.h"
#include "Dgb/zr_dgb.h"
#include "Utl/utl_mm.h"
#include "Xtk/button.h"
#include "Xtk/dialog.h"
#include "Xtk/spreadsheet.h"
#include "Xtk/test/xtest_host.h"

// The file box of the points sheet's "Import": no file is chosen in these tests.
char *
BlockingFileBox(const char *)
{
  return nullptr;
}

namespace {

using namespace dgbt;

// A modal dialog runs its own event loop, so a test whose scheduled press never arrives would
// hang; the watchdog set here bounds that.
class ZrDgb : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(xth::open(1000, 900));
    xth::watchdog(30);
  }
  void TearDown() override
  {
    // The list handle is a static of the panel code and outlives a test, so the list is cancelled
    // while the display is still open.
    RemoveCollectorList();
    xth::clear_watchdog();
    xth::close();
  }
};

// Xt callbacks are plain functions and these ignore their data, so the counts live at file level
// and the test resets them before it makes the panel.
int display_calls = 0, wire_calls = 0;
void
on_display(Widget, XtPointer, XtPointer)
{
  ++display_calls;
}
void
on_wire(Widget, XtPointer, XtPointer)
{
  ++wire_calls;
}

TEST_F(ZrDgb, SelectionPanelMasksAndDisplayBits)
{
  display_calls = wire_calls = 0;
  Widget frame = MakeSelectDgb(on_display, nullptr, on_wire, nullptr);
  ASSERT_NE(frame, nullptr);
  // The second call passes null callbacks and still gets the first frame; the callbacks of the
  // first call stay in place, as the clicks below show.
  EXPECT_EQ(MakeSelectDgb(nullptr, nullptr, nullptr, nullptr), frame) << "made once";
  ShowSelectDgb();
  xth::pump();
  Widget dialog = XtNameToWidget(frame, "select");
  ASSERT_NE(dialog, nullptr);
  // The box itself numbers Groups as 8; SelectDgbValue moves that bit to 16, so 7 + 16 gives 23.
  EXPECT_EQ(SelectDgbValue(), 23) << "all four kinds: 1 + 2 + 4 + 16";
  EXPECT_EQ(DisplayDgbValue(), 31);
  EXPECT_EQ(WireframeDgbValue(), 0);
  EXPECT_EQ(PickDgbValue(), 0);
  // Item numbers are positions in the panel's item table: 1 is the SELECT box, 3 the DISPLAY box,
  // 4 the wireframe/solid box.
  Widget select = VyxDialogGetItemWidget(dialog, 1);
  for (int i = 0; i < 3; ++i) // Points, Curves, Surfaces off
    VyxTogBoxChange(select, i, 0);
  EXPECT_EQ(SelectDgbValue(), 16) << "only Groups";
  VyxTogBoxChange(select, 3, 0);
  VyxTogBoxChange(select, 1, 1);
  EXPECT_EQ(SelectDgbValue(), 2);

  // 22 is 2 + 4 + 16, that is Curves, Surfaces and Groups, hence the three selected buttons
  // expected below.
  SetDisplayDgbValue(22);
  EXPECT_EQ(DisplayDgbValue(), 22);
  Widget display = VyxDialogGetItemWidget(dialog, 3);
  // The buttons are reached through the composite part of the widget record, which is why the
  // private Xt headers are included at the top.
  auto *box = reinterpret_cast<CompositeWidget>(display);
  std::vector<std::string> on;
  for (Cardinal i = 0; i < box->composite.num_children; ++i)
    if (VyxToggleIsSelected(box->composite.children[i]))
      on.emplace_back(XtName(box->composite.children[i]));
  EXPECT_EQ(VyxTogBoxSelected(display), 22);
  EXPECT_EQ(on.size(), 3u);

  // A click on the DISPLAY box and on the wireframe box reach their callbacks.
  xth::click(box->composite.children[0], 3, 3);
  // Child 1 of this box is "Solid", so the click has to turn the value from 0 to 1.
  auto *solid = reinterpret_cast<CompositeWidget>(VyxDialogGetItemWidget(dialog, 4));
  xth::click(solid->composite.children[1], 3, 3);
  EXPECT_GE(display_calls, 1);
  EXPECT_GE(wire_calls, 1);
  EXPECT_EQ(WireframeDgbValue(), 1);
  xth::screenshot(xth::capture(frame), "zar_selection_panel");
  HideSelectDgb();
  // Hiding unmanages the frame but does not destroy it, so the pointer can still be asked here.
  EXPECT_FALSE(XtIsManaged(frame));
}

TEST_F(ZrDgb, CollectionListLines)
{
  // The lines must be filled before they are displayed, since DisplayCollectorList shows whatever
  // the buffers hold.
  BuildCollectorList(0, 0, 0, 0);
  DisplayCollectorList();
  xth::pump();
  char **l = zr_collector_lines();
  std::vector<std::string> lines;
  for (int i = 0; l[i]; ++i)
    lines.emplace_back(l[i]);
  EXPECT_EQ(lines, (std::vector<std::string>{"Points: 0", "Curves: 0", "Patches: 0", "Groups: 0"}));
  UpdateCollectorList(2, 1, 0, 123456789);
  EXPECT_STREQ(zr_collector_lines()[0], "Points: 2");
  EXPECT_STREQ(zr_collector_lines()[3], "Groups: 123456789");
  xth::pump();
}

// Compares fields as numbers, so "0" and "0.0" are the same; text without a number also reads as
// 0.
float
number(Widget field)
{
  return std::strtof(text_of(field).c_str(), nullptr);
}

TEST_F(ZrDgb, MirrorOpensWithZerosAndTakesTheChosenAxisField)
{
  DgbMirror m{0, 0.0f};
  std::vector<float> shown;
  // The action is queued before the blocking call and runs inside that call's loop. It captures
  // locals by reference, which works because the test function is still waiting there.
  xth::at(300, [&] {
    for (int i : {2, 3, 4})
      shown.push_back(number(item(i)));
    shoot("zar_mirror");
    retype(item(2), "4");
    retype(item(3), "7.5");
    // Button 1 of the axis box is "y = ", so the 7.5 of item 3 must come back and the 4 typed for
    // x must be dropped.
    tick(1, 1);
  });
  xth::at(900, [] { press("Accept"); });
  ASSERT_EQ(DgbBlockingMirrorPlane(&m), 1);
  EXPECT_EQ(shown, (std::vector<float>{0, 0, 0}));
  EXPECT_EQ(m.axis, 1);
  EXPECT_FLOAT_EQ(m.value, 7.5f);
  shown.clear();
  xth::at(300, [&] {
    for (int i : {2, 3, 4})
      shown.push_back(number(item(i)));
    // A value typed before "Cancel" must not reach the record, which still holds axis 1 and 7.5 at
    // the end.
    retype(item(4), "3");
  });
  xth::at(800, [] { press("Cancel"); });
  EXPECT_EQ(DgbBlockingMirrorPlane(&m), 0);
  EXPECT_EQ(shown, (std::vector<float>{0, 0, 0})) << "the previous value is not shown again";
  EXPECT_EQ(m.axis, 1);
  EXPECT_FLOAT_EQ(m.value, 7.5f);
}

TEST_F(ZrDgb, MaterialListKeepsTheFilledRowsInRowOrder)
{
  // The start values -1 and null are ones that an accepted run would replace, so an untouched
  // output can be told from a written one.
  int count = -1;
  int *list = nullptr;
  xth::at(300, [] {
    // Cells are addressed by row and column from 1. The filled rows 2, 5 and 6 leave gaps, to show
    // that blank rows are skipped and do not become zeros.
    Widget sheet = item(1);
    VyxSpreadSheetSetText(sheet, 2, 1, "12");
    VyxSpreadSheetSetText(sheet, 5, 1, "3");
    VyxSpreadSheetSetText(sheet, 6, 1, "40");
    shoot("zar_sti_materials");
  });
  xth::at(800, [] { press("Accept"); });
  ASSERT_EQ(DgbBlockingSTIMatList(&count, &list), 1);
  ASSERT_EQ(count, 3);
  // The numbers are copied out at once, because the next use of the dialog frees the list.
  EXPECT_EQ(std::vector<int>(list, list + 3), (std::vector<int>{12, 3, 40}));
  // The next use starts from an empty sheet; Cancel leaves count and list alone.
  std::string first;
  xth::at(300, [&] {
    // An empty cell may give a null text, from which a std::string must not be built.
    first = VyxSpreadSheetGetText(item(1), 2, 1) ? VyxSpreadSheetGetText(item(1), 2, 1) : "";
    press("Cancel");
  });
  int count2 = -1;
  int *list2 = nullptr;
  EXPECT_EQ(DgbBlockingSTIMatList(&count2, &list2), 0);
  EXPECT_EQ(first, "");
  EXPECT_EQ(count2, -1);
  EXPECT_EQ(list2, nullptr);
}

TEST_F(ZrDgb, ValueDialogsShowTheRecordAndUpdateItOnlyOnAccept)
{
  int segments = 4;
  std::string shown;
  xth::at(300, [&] {
    shown = text_of(item(2));
    retype(item(2), "9");
  });
  xth::at(800, [] { press("Accept"); });
  ASSERT_EQ(DgbBlockingNumberSegments(&segments), 1);
  EXPECT_EQ(shown, "4");
  EXPECT_EQ(segments, 9);
  xth::at(300, [&] {
    shown = text_of(item(2));
    retype(item(2), "1");
    // Pressing from within the same action is enough: the loop ends after the field has been
    // retyped.
    press("Cancel");
  });
  EXPECT_EQ(DgbBlockingNumberSegments(&segments), 0);
  EXPECT_EQ(shown, "9") << "the value of the last Accept comes back";
  EXPECT_EQ(segments, 9);

  // A local array gives the name an address of its own, so the check on tol_name below compares
  // pointers and not just equal text.
  char name[] = "node tolerance";
  DgbTolerance tol{name, 0.25f};
  std::string label;
  xth::at(300, [&] {
    label = text_of(item(1));
    retype(item(2), "0.5");
    press("Accept");
  });
  ASSERT_EQ(DgbBlockingtolerance(&tol), 1);
  EXPECT_EQ(label, "node tolerance");
  EXPECT_EQ(tol.tol_name, name);
  EXPECT_FLOAT_EQ(tol.tol_value, 0.5f);

  // Item 5 is the axis box, whose button 3 is "arbitrary", and item 17, the last of the table, is
  // the z of point 2.
  DgbAxisRotate rot{10.0f, 0, {0, 0, 0}, {0, 0, 1}};
  xth::at(300, [] {
    retype(item(2), "45");
    tick(5, 3);
    retype(item(17), "2");
    shoot("zar_axis_rotate");
    press("Accept");
  });
  ASSERT_EQ(DgbBlockingAxisRotate(&rot), 1);
  EXPECT_FLOAT_EQ(rot.amount, 45.0f);
  EXPECT_EQ(rot.axis, 3);
  EXPECT_FLOAT_EQ(rot.pt2.z, 2.0f);

  // Item 12 is the z of the second point: six labels and the box come first, then three fields per
  // point, so 7 to 9 are coord0 and 10 to 12 coord1. Its value is 6.
  DgbEqualCenter ec{0, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  std::string centre;
  xth::at(300, [&] {
    centre = text_of(item(12));
    tick(6, 2);
    press("Accept");
  });
  ASSERT_EQ(DgbBlockingEqualCenter(&ec), 1);
  EXPECT_EQ(centre, "6");
  EXPECT_EQ(ec.point, 2);

  // The record's 12 differs from the table's default of 8, so seeing "12" proves that the record
  // was loaded.
  DgbEllipse e{12, 2.0f, 1.0f, 45.0f};
  int vectors = 0;
  xth::at(300, [&] {
    XtVaGetValues(item(0), "vyxNumVectors", &vectors, nullptr);
    shown = text_of(item(2));
    shoot("zar_ellipse");
    press("Cancel");
  });
  EXPECT_EQ(DgbBlockingEllipse(&e), 0);
  // Two axes, 13 arc pieces, one radius and 14 angle pieces make up the 30 vectors.
  EXPECT_EQ(vectors, 30);
  EXPECT_EQ(shown, "12");
  EXPECT_EQ(e.num_pts, 12);
}

TEST_F(ZrDgb, AddPointsReturnsTheTypedPointsOnAcceptAndLeavesThemOnCancel)
{
  // The array has to come from the utl allocator, since the dialog reallocates it on "Accept" and
  // the test gives it back with utl_free.
  int count = 1;
  auto *pts = static_cast<GeoPoint *>(utl_calloc(1, sizeof(GeoPoint)));
  pts[0] = {1, 2, 3};
  std::string title;
  int width = 0;
  xth::at(300, [&] {
    title = label_of(item(0));
    // Items 5, 6 and 7 are the x, y and z entry fields; the width of 16 comes from the look passed
    // in by DgbBlockingAddPoints.
    width = xth::get_int(item(5), "vyxInitialSize");
    retype(item(5), "4");
    retype(item(6), "5");
    retype(item(7), "6");
    // "Add" appends the typed point to the one passed in, so the count goes from 1 to 2 and the
    // old point keeps index 0.
    press("Add");
    shoot("zar_add_points");
  });
  xth::at(900, [] { press("Accept"); });
  ASSERT_EQ(DgbBlockingAddPoints(&count, &pts), 1);
  EXPECT_EQ(title, "Type in Point Coordinates and Select Accept");
  EXPECT_EQ(width, 16);
  ASSERT_EQ(count, 2);
  EXPECT_FLOAT_EQ(pts[0].x, 1);
  EXPECT_FLOAT_EQ(pts[1].x, 4);
  EXPECT_FLOAT_EQ(pts[1].z, 6);
  GeoPoint *before = pts;
  // "Clear" empties the dialog's points, not the caller's: after "Cancel" both the count and the
  // array address are as before.
  xth::at(300, [] { press("Clear"); });
  xth::at(600, [] { press("Cancel"); });
  EXPECT_EQ(DgbBlockingAddPoints(&count, &pts), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(pts, before);
  utl_free(pts);
}

} // namespace
