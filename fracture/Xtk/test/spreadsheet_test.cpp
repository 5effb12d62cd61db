/*
 * Exercises the spreadsheet widget through its functions, resources, keys and scrollbars, and
 * checks that cells, labels and view stay consistent. The fixture creates the sheet and collects
 * every cell move it reports as a (row, column) pair, while its helpers look up cells, the focus
 * and the first shown row in the widget tree. Rows and columns count from 1 throughout, whereas
 * child indices count from 0. Much of the checking is about when the grid grows and when a move
 * wraps around instead.
 */
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>

#include <X11/CompositeP.h>
#include <X11/StringDefs.h>
#include <X11/keysym.h>

#include <string>
#include <utility>
#include <vector>

#include "Xtk/fbox.h"
#include "Xtk/field.h"
#include "Xtk/form.h"
#include "Xtk/scroll_int.h"
#include "Xtk/spreadsheet.h"
#include "Xtk/test/xtest_host.h"

namespace {

class SpreadSheet : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(xth::open(900, 700));
  }
  void TearDown() override
  {
    xth::close();
  }
  Widget make(int rows,
              int cols,
              int rows_shown,
              int cols_shown,
              bool editable,
              bool infinite,
              int field_size = 6)
  {
    Widget w = XtVaCreateWidget("sheet", vyxSpreadSheetWidgetClass, toplevel, "vyxRows", rows,
                                "vyxCols", cols, "vyxRowsShown", rows_shown, "vyxColsShown",
                                cols_shown, "vyxEditable", editable, "vyxInfiniteRows", infinite,
                                "vyxFieldSize", field_size, nullptr);
    // Registered before the sheet is managed, so no report is missed. The fixture itself is the
    // client data, and all sheets of one test add to the same reports.
    XtAddCallback(
        w, "vyxMoveCell",
        [](Widget, XtPointer c, XtPointer d) {
          auto *m = static_cast<VyxSpreadShtMoveCell>(d);
          static_cast<SpreadSheet *>(c)->reports.emplace_back(m->row, m->col);
        },
        this);
    XtManageChild(w);
    xth::pump();
    return w;
  }
  static Widget data_form(Widget w)
  {
    return XtNameToWidget(w, "dataBox.dataForm");
  }
  // Searches the form's children by their position resources, where X is the column and Y the row.
  // Gives null if no child is at that place.
  static Widget cell(Widget w, int row, int col)
  {
    CompositeWidget f = reinterpret_cast<CompositeWidget>(data_form(w));
    for (Cardinal i = 0; i < f->composite.num_children; ++i) {
      Widget c = f->composite.children[i];
      if (xth::get_int(c, "vyxFormX") == col && xth::get_int(c, "vyxFormY") == row)
        return c;
    }
    return nullptr;
  }
  // Returns the row first, then the column, although the form names them Y and X. {0, 0} means
  // that no cell has the focus, which cannot be mistaken for a cell.
  static std::pair<int, int> focused(Widget w)
  {
    CompositeWidget f = reinterpret_cast<CompositeWidget>(data_form(w));
    for (Cardinal i = 0; i < f->composite.num_children; ++i) {
      Widget c = f->composite.children[i];
      if (VyxFieldHasFocus(c))
        return {xth::get_int(c, "vyxFormY"), xth::get_int(c, "vyxFormX")};
    }
    return {0, 0};
  }
  // Asks the data box by default. With "rowLabelBox" the same question shows whether the labels
  // scrolled along with the data.
  static int first_row(Widget w, const char *box = "dataBox")
  {
    int row = 0, col = 0;
    VyxFBoxPosition(XtNameToWidget(w, box), &row, &col);
    return row;
  }
  static void press(KeySym k)
  {
    xth::key(k, true);
    xth::key(k, false);
  }
  std::vector<std::pair<int, int>> reports;
};

TEST_F(SpreadSheet, SettingTextGrowsTheSheetAndReadingOutsideGivesNull)
{
  Widget w = make(10, 2, 4, 2, true, false);
  // Row 12 is beyond the 10 rows, so two rows are appended, and each gets its number as a label.
  VyxSpreadSheetSetText(w, 12, 1, "3.5");
  int rows = 0, cols = 0;
  VyxSpreadSheetGetSize(w, &rows, &cols);
  EXPECT_EQ(rows, 12);
  EXPECT_EQ(cols, 2);
  EXPECT_STREQ(VyxSpreadSheetGetText(w, 12, 1), "3.5");
  Widget labels = XtNameToWidget(w, "rowLabelBox.rowForm");
  EXPECT_STREQ(VyxFormGetText(labels, 11, 1), "11");
  EXPECT_STREQ(VyxFormGetText(labels, 12, 1), "12");
  // A missing column or a NULL text changes no cell, but the rows are appended all the same.
  VyxSpreadSheetSetText(w, 13, 3, "x");
  VyxSpreadSheetSetText(w, 14, 1, nullptr);
  VyxSpreadSheetGetSize(w, &rows, &cols);
  EXPECT_EQ(rows, 14);
  // With 14 rows and 2 columns, these are the places just before the first and just after the last
  // row and column.
  const int outside[][2] = {{0, 1}, {15, 1}, {1, 0}, {1, 3}};
  for (auto &o : outside)
    EXPECT_EQ(VyxSpreadSheetGetText(w, o[0], o[1]), nullptr) << o[0] << "," << o[1];
  EXPECT_STREQ(VyxSpreadSheetGetColLabel(w, 2), "B");
  VyxSpreadSheetSetColLabel(w, 2, "Stress");
  EXPECT_STREQ(VyxSpreadSheetGetColLabel(w, 2), "Stress");
  // Column 2 is child 1 of the label form.
  EXPECT_EQ(VyxSpreadSheetGetColWidget(w, 2),
            xth::nth_child(XtNameToWidget(w, "colLabelBox.colForm"), 1));
  EXPECT_EQ(VyxSpreadSheetGetColWidget(w, 3), nullptr);
  VyxSpreadSheetClear(w);
  // Clearing empties the texts but keeps all 14 rows.
  EXPECT_STREQ(VyxSpreadSheetGetText(w, 12, 1), "");
  VyxSpreadSheetGetSize(w, &rows, &cols);
  EXPECT_EQ(rows, 14);
}

TEST_F(SpreadSheet, KeyMovesWrapAroundTheGridAndScrollTheView)
{
  // 3 rows and 2 columns, 2 rows shown.
  Widget w = make(3, 2, 2, 2, true, false);
  // The expected first rows below are right only if the sheet really shows two rows.
  ASSERT_EQ(xth::get_int(w, "vyxRowsShown"), 2);
  Time t = CurrentTime;
  ASSERT_TRUE(XtCallAcceptFocus(cell(w, 1, 1), &t));
  xth::pump();
  // Each step gives the key, the cell it has to lead to and the first shown row afterwards. The
  // steps build on each other, starting from cell (1, 1). Down or Return in the last row goes to
  // the top of the next column, so (3, 1) leads to (1, 2) and (3, 2) to (1, 1). Up in the first
  // row goes to the bottom of the previous column. Left from (1, 1) leads to (3, 2), and Tab there
  // leads back.
  const struct {
    KeySym key;
    int row, col, first;
  } steps[] = {
      {XK_Down, 2, 1, 1},  {XK_Down, 3, 1, 2},   {XK_Return, 1, 2, 1}, {XK_Down, 2, 2, 1},
      {XK_Down, 3, 2, 2},  {XK_Return, 1, 1, 1}, {XK_Left, 3, 2, 2},   {XK_Tab, 1, 1, 1},
      {XK_Up, 3, 2, 2},    {XK_Up, 2, 2, 2},     {XK_Up, 1, 2, 1},     {XK_Up, 3, 1, 2},
      {XK_Right, 3, 2, 2},
  };
  for (auto &s : steps) {
    press(s.key);
    EXPECT_EQ(focused(w), std::make_pair(s.row, s.col)) << XKeysymToString(s.key);
    // The view moves only as far as needed: going up from row 3 to row 2 keeps row 2 on top, since
    // both are in view.
    EXPECT_EQ(first_row(w), s.first) << XKeysymToString(s.key) << " to " << s.row << "," << s.col;
    EXPECT_EQ(first_row(w, "rowLabelBox"), s.first);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), std::make_pair(s.row, s.col));
  }
  int rows, cols;
  VyxSpreadSheetGetSize(w, &rows, &cols);
  // A sheet without infinite rows wraps instead of growing.
  EXPECT_EQ(rows, 3);
}

TEST_F(SpreadSheet, InfiniteRowsGrowOnMovesAndLineDown)
{
  Widget w = make(3, 2, 2, 2, true, true);
  Time t = CurrentTime;
  ASSERT_TRUE(XtCallAcceptFocus(cell(w, 2, 1), &t));
  xth::pump();
  press(XK_Down);
  // Down reached row 3, the last one. Return would wrap in a finite sheet, but here it appends row
  // 4 and goes there in the same column, with rows 3 and 4 in view.
  press(XK_Return);
  int rows, cols;
  VyxSpreadSheetGetSize(w, &rows, &cols);
  EXPECT_EQ(rows, 4);
  EXPECT_EQ(focused(w), std::make_pair(4, 1));
  EXPECT_EQ(first_row(w), 3);
  // Tab in the last cell appends another row.
  press(XK_Tab);
  // The first Tab goes from (4, 1) to (4, 2). The second leaves the last cell, so row 5 is
  // appended and gets the focus in column 1.
  press(XK_Tab);
  VyxSpreadSheetGetSize(w, &rows, &cols);
  EXPECT_EQ(rows, 5);
  EXPECT_EQ(focused(w), std::make_pair(5, 1));
  EXPECT_EQ(first_row(w), 4);

  // Line down with the last row in view appends a row and shows it.
  Widget s = make(3, 1, 2, 1, true, true);
  Widget vert = xth::nth_child(s, 0);
  ASSERT_TRUE(XtIsManaged(vert));
  // The first click only scrolls, because row 3 existed but was hidden. The second finds it in
  // view, so row 4 is appended and rows 3 and 4 are shown.
  xth::click(vert, 8, vert->core.height - 4);
  EXPECT_EQ(first_row(s), 2);
  VyxSpreadSheetGetSize(s, &rows, &cols);
  EXPECT_EQ(rows, 3);
  xth::click(vert, 8, vert->core.height - 4);
  VyxSpreadSheetGetSize(s, &rows, &cols);
  EXPECT_EQ(rows, 4);
  EXPECT_EQ(first_row(s), 3);
  EXPECT_EQ(first_row(s, "rowLabelBox"), 3);
}

TEST_F(SpreadSheet, SliderDraggedToTheEndShowsTheLastPage)
{
  Widget w = make(10, 1, 3, 1, true, false);
  Widget vert = xth::nth_child(w, 0);
  ASSERT_TRUE(XtIsManaged(vert));
  EXPECT_EQ(xth::get_int(vert, "vyxSizePrcnt"), 30);
  int first, last;
  // Works out the slider's ends in pixels for 30 percent at position 0, so that the press below
  // hits its middle whatever height the bar got.
  xtk_scrollbar_slider(vert->core.height, 12, 2, 30, 0, &first, &last);
  xth::move_to(vert, 8, (first + last) / 2);
  xth::press(1);
  xth::move_to(vert, 8, last + 5);
  // The pointer goes well past the bar's end, and the position has to stop at 100.
  xth::move_to(vert, 8, vert->core.height + 200);
  xth::release(1);
  EXPECT_EQ(xth::get_int(vert, "vyxPositionPrcnt"), 100);
  // With 3 of 10 rows shown, the last page starts at 10 - 3 + 1 = 8.
  EXPECT_EQ(first_row(w), 8);
  EXPECT_EQ(first_row(w, "rowLabelBox"), 8);
  // A move to the row above the view scrolls it back into view.
  Time t = CurrentTime;
  ASSERT_TRUE(XtCallAcceptFocus(cell(w, 8, 1), &t));
  xth::pump();
  press(XK_Up);
  EXPECT_EQ(focused(w), std::make_pair(7, 1));
  EXPECT_EQ(first_row(w), 7);
  // 7 is also the number of first rows beyond the first, 10 - 3. The slider is at 600 / 7 = 85 in
  // whole numbers.
  EXPECT_EQ(xth::get_int(vert, "vyxPositionPrcnt"), (7 - 1) * 100 / 7);
}

TEST_F(SpreadSheet, LabelSizedColumnsAndRowHighlight)
{
  // A field size of -1 makes the data cells as wide as the column labels need, which the widths
  // below confirm.
  Widget w = make(2, 3, 2, 3, true, false, -1);
  Widget col_form = XtNameToWidget(w, "colLabelBox.colForm");
  int label_w = 0, space = 0;
  VyxFormMinWidth(col_form, &label_w, &space);
  int cw, ch, rows, cols, margin;
  VyxFormGetSizeInfo(data_form(w), &cw, &ch, &rows, &cols, &margin, &space);
  EXPECT_EQ(cw, label_w);
  // All 2 rows and 3 columns fit, so neither scrollbar is managed.
  EXPECT_FALSE(XtIsManaged(xth::nth_child(w, 0)));
  EXPECT_FALSE(XtIsManaged(xth::nth_child(w, 1)));

  Widget row_form = XtNameToWidget(w, "rowLabelBox.rowForm");
  // Lists the rows whose label has relief 1, in ascending order, over the five rows that exist
  // after the three additions.
  auto sunk = [&] {
    std::vector<int> v;
    for (int r = 1; r <= 5; ++r)
      for (Cardinal i = 0; i < reinterpret_cast<CompositeWidget>(row_form)->composite.num_children;
           ++i) {
        Widget l = xth::nth_child(row_form, i);
        if (xth::get_int(l, "vyxFormY") == r && xth::get_int(l, "vyxRelief") == 1)
          v.push_back(r);
      }
    return v;
  };
  VyxSpreadSheetAddRow(w);
  VyxSpreadSheetAddRow(w);
  VyxSpreadSheetAddRow(w);
  VyxSpreadSheetHighlightRow(w, 3);
  VyxSpreadSheetHighlightRow(w, 5);
  // Highlighting row 5 releases row 3, so at most one row is marked.
  EXPECT_EQ(sunk(), std::vector<int>{5});
  // Row 0 does not exist and serves to remove the mark, as the explicit call below does too.
  VyxSpreadSheetHighlightRow(w, 0);
  EXPECT_TRUE(sunk().empty());
  VyxSpreadSheetHighlightRow(w, 2);
  VyxSpreadSheetUnHighlightRow(w);
  EXPECT_TRUE(sunk().empty());
}

TEST_F(SpreadSheet, FocusIsReportedOnlyByEditableSheets)
{
  Widget w = make(3, 2, 3, 2, true, false);
  Widget c = cell(w, 2, 2);
  xth::click(c, 5, c->core.height / 2);
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back(), std::make_pair(2, 2));
  // The second sheet reports into the same vector, so the first sheet's entries have to go before
  // the check for none.
  reports.clear();
  Widget ro = make(3, 2, 3, 2, false, false);
  Widget rc = cell(ro, 2, 2);
  xth::click(rc, 5, rc->core.height / 2);
  EXPECT_TRUE(reports.empty());
  Time t = CurrentTime;
  // A sheet that is not editable also refuses the focus when asked directly.
  EXPECT_FALSE(XtCallAcceptFocus(ro, &t));
}

TEST_F(SpreadSheet, ResourcesOnlyGrowTheGrid)
{
  Widget w = make(3, 2, 3, 2, true, false);
  // Raising both counts adds three rows and a column, and the new column gets the next letter as
  // its label.
  XtVaSetValues(w, "vyxRows", 6, "vyxCols", 3, nullptr);
  xth::pump();
  int rows, cols;
  VyxSpreadSheetGetSize(w, &rows, &cols);
  EXPECT_EQ(rows, 6);
  EXPECT_EQ(cols, 3);
  EXPECT_STREQ(VyxSpreadSheetGetColLabel(w, 3), "C");
  VyxSpreadSheetSetText(w, 6, 3, "9");
  EXPECT_STREQ(VyxSpreadSheetGetText(w, 6, 3), "9");
  // The sheet kept its size: the new rows and column are behind scrollbars.
  EXPECT_TRUE(XtIsManaged(xth::nth_child(w, 0)));
  EXPECT_TRUE(XtIsManaged(xth::nth_child(w, 1)));
  // A count below the present one is ignored: the sheet stays at 6 rows.
  XtVaSetValues(w, "vyxRows", 2, nullptr);
  VyxSpreadSheetGetSize(w, &rows, &cols);
  EXPECT_EQ(rows, 6);
}

TEST_F(SpreadSheet, ScreenshotOfALargeSheet)
{
  Widget w = make(20, 6, 8, 4, true, false);
  for (int r = 1; r <= 20; ++r)
    VyxSpreadSheetSetText(w, r, 1, std::to_string(r * 10).c_str());
  xth::pump();
  // 8 of 20 rows and 4 of 6 columns are shown, so both scrollbars are needed.
  EXPECT_TRUE(XtIsManaged(xth::nth_child(w, 0)));
  EXPECT_TRUE(XtIsManaged(xth::nth_child(w, 1)));
  EXPECT_EQ(xth::get_int(w, "vyxRowsShown"), 8);
  EXPECT_EQ(xth::get_int(w, "vyxColsShown"), 4);
  EXPECT_TRUE(xth::screenshot(xth::capture(w), "spreadsheet_20x6"));
}

} // namespace
