/*
 * Lays out children on a form's grid and checks the resulting sizes, then moves the keyboard focus
 * between cells and checks where it lands. Tests create the form unmanaged, add the children and
 * manage the form last, so that the layout is worked out with its children present. Sizes are
 * compared with the widths the children ask for, because these depend on the server's font. The
 * focus tests share a fixture with a fixed grid that has gaps and a label, and the last test
 * builds a full window for a screenshot.
 */
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>
#include <X11/keysym.h>

#include <string>
#include <vector>

#include "Xtk/button.h"
#include "Xtk/diagram.h"
#include "Xtk/field.h"
#include "Xtk/field_int.h"
#include "Xtk/form.h"
#include "Xtk/form_int.h"
#include "Xtk/label.h"
#include "Xtk/test/xtest_host.h"

namespace {

class Form : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(xth::open(700, 500));
  }
  void TearDown() override
  {
    xth::close();
  }

  // Left unmanaged on purpose: the caller adds the children first and then calls XtManageChild().
  Widget form(std::vector<Arg> args = {})
  {
    return XtCreateWidget("form", vyxFormWidgetClass, toplevel, args.data(), Cardinal(args.size()));
  }

  /// A field at (col, row) spanning w cells; editable fields take the focus, others refuse it.
  static Widget field(Widget f,
                      const char *name,
                      int col,
                      int row,
                      bool editable,
                      int w = 1,
                      int init_size = 4,
                      int margin = 5)
  {
    return XtVaCreateManagedWidget(name, vyxFieldWidgetClass, f, "vyxFormX", col, "vyxFormY", row,
                                   "vyxFormWidth", w, "vyxEditable", editable, "vyxInitialSize",
                                   init_size, "vyxMargin", margin, "vyxText", name, nullptr);
  }

  // An empty request lets the widget state the size it would like, which may differ from the width
  // the form has given it.
  static int preferred_width(Widget w)
  {
    XtWidgetGeometry ask{}, answer{};
    XtQueryGeometry(w, &ask, &answer);
    return answer.width;
  }
};

// Width of "0" in the field's font. The checks against literal pixel numbers run just where this
// is 6, since another font gives other sizes.
int
zero_width(Widget f)
{
  XFontStruct *font = reinterpret_cast<VyxFieldRec *>(f)->field.font;
  return XTextWidth(font, "0", 1);
}

// A column is as wide as the widest child needs. With 86 and 100 the cells are 100 wide and the
// form is 2 * 100 + 5 + 2 * 5 = 215.
TEST_F(Form, CellsFitTheWidestChild)
{
  Widget f = form();
  // Editable widths: "0" width x digits + 2 margins + 2 facets: 6 x 12 + 14 and 6 x 14 + 16.
  Widget a = field(f, "a", 1, 1, true, 1, 12, 5);
  Widget b = field(f, "b", 2, 1, true, 1, 14, 6);
  XtManageChild(f);
  xth::pump();
  int wa = preferred_width(a), wb = preferred_width(b);
  if (zero_width(a) == 6) {
    EXPECT_EQ(wa, 86);
    EXPECT_EQ(wb, 100);
  }
  int cw, ch, rows, cols, margin, space;
  VyxFormGetSizeInfo(f, &cw, &ch, &rows, &cols, &margin, &space);
  EXPECT_EQ(cw, std::max(wa, wb));
  EXPECT_EQ(f->core.width, 2 * cw + space + 2 * margin);
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(cols, 2);
  EXPECT_EQ(b->core.x, cw + space + margin);
  EXPECT_EQ(a->core.width, cw);
  if (zero_width(a) == 6) {
    EXPECT_EQ(f->core.width, 215);
  }
}

TEST_F(Form, SpanDividesNeedAndOffGridChildWidens)
{
  Widget f = form();
  Widget s = field(f, "span", 1, 1, true, 3, 14, 6);
  Widget off = XtVaCreateManagedWidget("off", vyxFieldWidgetClass, f, "x", 300, "y", 10, "width",
                                       50, "height", 20, nullptr);
  XtManageChild(f);
  xth::pump();
  // The two spaces inside the span serve the child too, so they come off before dividing, and the
  // + 2 rounds up: (100 - 10 + 2) / 3 = 30. Rounding down could leave the child too narrow.
  int need = (preferred_width(s) - 2 * 5 + 2) / 3;
  int cw, ch, rows, cols, margin, space;
  VyxFormGetSizeInfo(f, &cw, &ch, &rows, &cols, &margin, &space);
  EXPECT_EQ(cw, need);
  if (zero_width(s) == 6) {
    EXPECT_EQ(cw, 30);
  }
  EXPECT_EQ(s->core.width, 3 * cw + 2 * space);
  // The off-grid child ends at 300 + 50 = 350, and the form has to reach at least 10 pixels past
  // it.
  EXPECT_GE(f->core.width, 360);
  EXPECT_EQ(off->core.x, 300);
  EXPECT_EQ(off->core.width, 50);
}

TEST_F(Form, UsedSizeAndTexts)
{
  Widget f = form();
  field(f, "a", 1, 1, true);
  field(f, "b", 2, 1, false);
  XtManageChild(f);
  int used = 0;
  // Three cells share 100 pixels less two spaces of 5, which makes 30 each. With a count of 0
  // there is nothing to divide, and the size comes back unchanged.
  VyxFormUsedSize(f, 100, 3, &used);
  EXPECT_EQ(used, 3 * 30 + 2 * 5);
  VyxFormUsedSize(f, 101, 0, &used);
  EXPECT_EQ(used, 101);
  // Row comes before column here, unlike in field() above: this is "b", in column 2 of row 1.
  VyxFormSetText(f, 1, 2, "hello");
  EXPECT_STREQ(VyxFormGetText(f, 1, 2), "hello");
  EXPECT_EQ(VyxFormGetText(f, 3, 3), nullptr);
  EXPECT_EQ(VyxFormCallSelectedCallback(f), 0);
}

TEST_F(Form, ResizeStretchesCellsAndCellSizeResizesForm)
{
  Widget f = form();
  Widget a = field(f, "a", 1, 1, true);
  Widget b = field(f, "b", 2, 2, true);
  XtManageChild(f);
  xth::pump();
  // The size is built from cells of 80 x 30 plus margins and a space, so the form must arrive at
  // exactly those cells. Setting the cell size later works the other way round and shrinks the
  // form to 115 x 65.
  XtResizeWidget(f, 2 * 5 + 2 * 80 + 5, 2 * 5 + 2 * 30 + 5, 0);
  EXPECT_EQ(a->core.width, 80);
  EXPECT_EQ(b->core.x, 5 + 80 + 5);
  EXPECT_EQ(b->core.y, 5 + 30 + 5);
  EXPECT_EQ(b->core.height, 30);
  XtVaSetValues(f, "vyxCellWidth", 50, "vyxCellHeight", 25, nullptr);
  xth::pump();
  EXPECT_EQ(a->core.width, 50);
  EXPECT_EQ(f->core.width, 2 * 5 + 2 * 50 + 5);
  EXPECT_EQ(f->core.height, 2 * 5 + 2 * 25 + 5);
}

// Grid (row, col): a(1,1) b(1,2) -; n(2,1) - c(2,3); d(3,1) e(3,2) -, where the label n refuses
// the focus.
class FormMoves : public Form {
protected:
  Widget f = nullptr;
  std::vector<Widget> cells;

  void build()
  {
    f = form();
    cells = {field(f, "a", 1, 1, true), field(f, "b", 2, 1, true), field(f, "c", 3, 2, true),
             field(f, "d", 1, 3, true), field(f, "e", 2, 3, true)};
    XtVaCreateManagedWidget("n", vyxLabelWidgetClass, f, "vyxFormX", 1, "vyxFormY", 2, nullptr);
    XtManageChild(f);
    xth::pump();
  }

  Widget named(char c)
  {
    return XtNameToWidget(f, std::string(1, c).c_str());
  }

  // Joins the names of the fields that have the focus, so that a comparison with one letter also
  // fails when two fields hold it or none does.
  std::string focused()
  {
    std::string s;
    for (Widget w : cells)
      if (VyxFieldHasFocus(w))
        s += XtName(w);
    return s;
  }
};

TEST_F(FormMoves, KeysMoveFocusWithWraps)
{
  build();
  // Right and Tab go along the rows, Down and Return along the columns; Left and Up go backwards.
  // Empty cells and the label are passed over, and the ends wrap. From b, Right passes (1,3), n
  // and (2,2) and reaches c. From e, Down leaves column 2, finds (1,3) empty and reaches c.
  struct Case {
    char from;
    KeySym key;
    char to;
  } cases[] = {
      {'a', XK_Right, 'b'}, {'b', XK_Right, 'c'}, {'c', XK_Right, 'd'},  {'e', XK_Right, 'a'},
      {'a', XK_Tab, 'b'},   {'e', XK_Tab, 'a'},   {'a', XK_Down, 'd'},   {'d', XK_Down, 'b'},
      {'e', XK_Down, 'c'},  {'c', XK_Down, 'a'},  {'c', XK_Return, 'a'}, {'a', XK_Return, 'd'},
      {'a', XK_Left, 'e'},  {'c', XK_Left, 'b'},  {'b', XK_Left, 'a'},   {'a', XK_Up, 'c'},
      {'d', XK_Up, 'a'},    {'b', XK_Up, 'd'},
  };
  for (const Case &k : cases) {
    Time t = CurrentTime;
    ASSERT_TRUE(XtCallAcceptFocus(named(k.from), &t));
    xth::pump();
    xth::key(k.key, true);
    xth::key(k.key, false);
    xth::pump();
    EXPECT_EQ(focused(), std::string(1, k.to))
        << k.from << " " << XKeysymToString(k.key) << " should reach " << k.to;
    auto *to = reinterpret_cast<VyxFieldRec *>(named(k.to));
    // A field reached by key has its whole text selected, so typing replaces it.
    EXPECT_EQ(to->field.select_start, 0);
    EXPECT_EQ(to->field.select_end, to->field.tlen);
    EXPECT_EQ(reinterpret_cast<VyxFormRec *>(f)->form.focus_w, named(k.to));
  }
}

// The click leaves no selection. Tab then finds that "n" refuses the focus and comes round to "a"
// again, which must take it anew and select its one character.
TEST_F(Form, LoneFieldTakesFocusBackWithTextSelected)
{
  Widget f = form();
  Widget a = field(f, "a", 1, 1, true);
  field(f, "n", 2, 1, false);
  XtManageChild(f);
  xth::pump();
  xth::click(a, 2, 2);
  EXPECT_EQ(reinterpret_cast<VyxFieldRec *>(a)->field.select_end, -1);
  xth::key(XK_Tab, true);
  xth::key(XK_Tab, false);
  xth::pump();
  EXPECT_TRUE(VyxFieldHasFocus(a));
  EXPECT_EQ(reinterpret_cast<VyxFieldRec *>(a)->field.select_end, 1);
}

// Copies the record, because the pointer is good only during the callback while the test looks at
// the moves afterwards.
void
record_move(Widget, XtPointer client, XtPointer call)
{
  static_cast<std::vector<VyxFormMoveCellDataRec> *>(client)->push_back(
      *static_cast<VyxFormMoveCellDataRec *>(call));
}

// With a callback installed the form reports the move and leaves the focus where it is. That is
// why all four keys report row 2, column 3. The directions are 1 up, 2 down, 3 left and 4 right,
// and Return counts as down.
TEST_F(FormMoves, MoveCellCallbackTakesOverTheMove)
{
  build();
  std::vector<VyxFormMoveCellDataRec> moves;
  XtAddCallback(f, "vyxMoveCell", record_move, &moves);
  Time t = CurrentTime;
  ASSERT_TRUE(XtCallAcceptFocus(named('c'), &t));
  xth::pump();
  for (KeySym k : {XK_Right, XK_Up, XK_Return, XK_Left}) {
    xth::key(k, true);
    xth::key(k, false);
  }
  xth::pump();
  EXPECT_EQ(focused(), "c");
  ASSERT_EQ(moves.size(), 4u);
  const int dirs[] = {4, 1, 2, 3};
  for (size_t i = 0; i < moves.size(); ++i) {
    EXPECT_EQ(moves[i].w, named('c'));
    EXPECT_EQ(moves[i].row, 2);
    EXPECT_EQ(moves[i].col, 3);
    EXPECT_EQ(moves[i].direction, dirs[i]);
  }
}

} // namespace

namespace {

char t_one[] = "plane", t_two[] = "shell", t_three[] = "solid";
char *kinds[] = {t_one, t_two, t_three, nullptr};
char c_one[] = "plot", c_two[] = "save";
char *checks[] = {c_one, c_two, nullptr};

TEST_F(Form, EveryWidgetInOneFormScreenshot)
{
  Widget frame = XtVaCreateWidget("frame", vyxFrameWidgetClass, toplevel, "x", 20, "y", 60,
                                  "vyxMargin", 3, nullptr);
  Widget f = XtVaCreateWidget("form", vyxFormWidgetClass, frame, nullptr);
  // Extra arguments are passed on as resource name and value pairs; the closing nullptr ends the
  // list for Xt.
  auto at = [&](const char *name, WidgetClass wc, int col, int row, int w, auto... more) {
    return XtVaCreateManagedWidget(name, wc, f, "vyxFormX", col, "vyxFormY", row, "vyxFormWidth", w,
                                   more..., nullptr);
  };
  at("Crack depth", vyxLabelWidgetClass, 1, 1, 1);
  Widget depth = at("depth", vyxFloatFieldWidgetClass, 2, 1, 1, "vyxEditable", True);
  at("Elements", vyxLabelWidgetClass, 1, 2, 1);
  Widget count = at("count", vyxIntFieldWidgetClass, 2, 2, 1, "vyxEditable", True);
  at("Name", vyxLabelWidgetClass, 1, 3, 1);
  at("name", vyxFieldWidgetClass, 2, 3, 1, "vyxEditable", True, "vyxText", "flaw (a)");
  at("kind", vyxTogBoxWidgetClass, 1, 4, 1, "vyxList", kinds, "vyxSelected", 1, "vyxFacetWidth", 2);
  at("options", vyxTogBoxWidgetClass, 2, 4, 1, "vyxList", checks, "vyxToggleType", 1,
     "vyxFacetWidth", 2);
  // The diagram is given pointers to these arrays. Static storage keeps them valid for as long as
  // the widget exists.
  static VyxScaleRec box = {0, 1, 0, 1};
  static VyxVector lines[] = {{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 0, 0}, {0, 0, 1, 1}};
  static char sa[] = "a", sc[] = "c";
  static VyxString texts[] = {{0.5f, 0.0f, sa, 5}, {1.0f, 0.5f, sc, 1}};
  at("sketch", vyxDiagramWidgetClass, 3, 1, 1, "vyxScale", &box, "vyxVectorList", lines,
     "vyxNumVectors", 5, "vyxStringList", texts, "vyxNumStrings", 2, "height", 3 * 20);
  at("Accept", vyxButtonWidgetClass, 3, 4, 1);
  at("state", vyxBoolWidgetClass, 3, 3, 1);
  // Managed from the inside out, so the frame is fitted round a form that already has its
  // children.
  XtManageChild(f);
  XtManageChild(frame);
  Widget title = XtVaCreateManagedWidget("title", vyxTitleWidgetClass, toplevel, "x", 0, "y", 0,
                                         "vyxTitle", "Fracture workbench", nullptr);
  xth::pump();
  float v = 0.25f;
  VyxFloatFieldSetValue(depth, &v);
  VyxIntFieldSetValue(count, 24);
  Time t = CurrentTime;
  XtCallAcceptFocus(depth, &t);
  xth::pump();
  EXPECT_GT(f->core.width, 0);
  // The frame adds its margin of 3 and a facet of 2 on both sides.
  EXPECT_EQ(frame->core.width, f->core.width + 2 * (3 + 2));
  (void)title;
  EXPECT_TRUE(xth::screenshot(xth::capture(toplevel), "xtk_form_widgets"));
}

} // namespace
