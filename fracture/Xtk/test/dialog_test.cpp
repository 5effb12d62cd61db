/*
 * Runs a table-driven dialog under simulated mouse and key input and checks how values move
 * between its item widgets and a caller's record, how its buttons end the blocking loop, and when
 * its children are rebuilt. The items table ties a row to a widget class, a byte offset in Rec and
 * a default, and VyxDialogSetValues and VyxDialogGetValues work through those offsets. Input for a
 * blocking dialog is queued with xth::at before VyxDialogBlocking is called, because that call
 * returns only once a button has ended the loop. make() leaves the enclosing frame in frame_.
 */
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>

#include <X11/CompositeP.h>
#include <X11/StringDefs.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Xtk/button.h"
#include "Xtk/dialog.h"
#include "Xtk/field.h"
#include "Xtk/field_int.h"
#include "Xtk/label.h"
#include "Xtk/scrollbox.h"
#include "Xtk/test/xtest_host.h"

namespace {

// A text field class derived from the plain one: the dialog must not take it for a text item.
VyxFieldClassRec derived_field_class = {
    {
        /* superclass */ reinterpret_cast<WidgetClass>(&vyxFieldClassRec),
        /* class_name */ (char *)"DerivedField",
        /* widget_size */ sizeof(VyxFieldRec),
        /* class_initialize */ nullptr,
        /* class_part_initialize */ nullptr,
        /* class_inited */ False,
        /* initialize */ nullptr,
        /* initialize_hook */ nullptr,
        /* realize */ XtInheritRealize,
        /* actions */ nullptr,
        /* num_actions */ 0,
        /* resources */ nullptr,
        /* num_resources */ 0,
        /* xrm_class */ NULLQUARK,
        /* compress_motion */ False,
        /* compress_exposure */ True,
        /* compress_enterleave */ True,
        /* visible_interest */ False,
        /* destroy */ nullptr,
        /* resize */ nullptr,
        /* expose */ XtInheritExpose,
        /* set_values */ nullptr,
        /* set_values_hook */ nullptr,
        /* set_values_almost */ XtInheritSetValuesAlmost,
        /* get_values_hook */ nullptr,
        /* accept_focus */ XtInheritAcceptFocus,
        /* version */ XtVersion,
        /* callback_private */ nullptr,
        /* tm_table */ XtInheritTranslations,
        /* query_geometry */ XtInheritQueryGeometry,
        /* display_accelerator */ XtInheritDisplayAccelerator,
        /* extension */ nullptr,
    },
    {0}};
// Item rows hold the address of a class pointer, not the class itself, so the derived class needs
// a variable of its own like the library's classes have.
WidgetClass derived_field = reinterpret_cast<WidgetClass>(&derived_field_class);

// Record of the nested dialog; its offsets count from the start of Inner, not of Rec.
struct Inner {
  float f;
};

// Caller's record, addressed by offsetof from the item rows. nested points to a separate Inner
// instead of containing it, and untouched belongs to the derived field's row, so any write to it
// shows up.
struct Rec {
  int tog;
  char *text;
  int num;
  float f;
  int sel;
  char *nested;
  char *untouched;
};

// Rows take the address of a default, so each value needs an object of the type its record field
// has. For text that is the address of a char * variable, one level more than the string itself.
int def_tog = 1;
char def_text_buf[] = "dflt";
char *def_text = def_text_buf;
int def_int = 7;
float def_float = 0.5f;
int def_sel = 1;
float def_inner = 4.5f;

const char *choices[] = {"a", "b", "c", nullptr};
const char *entries[] = {"p", "q", "r", "s", nullptr};

// The last number in an item row is the length of its argument array and has to be changed along
// with it: 3 here, 1 for field_args, 2 for scroll_args.
Arg tog_args[] = {{"vyxList", (XtArgVal)choices}, {"vyxToggleType", 0}, {"vyxOrientation", 1}};
Arg field_args[] = {{"vyxEditable", 1}};
Arg scroll_args[] = {{"vyxList", (XtArgVal)entries}, {"vyxNumShown", 3}};

VyxDialogItem inner_items[] = {
    {1, 1, 1, 1, "inner", &vyxFloatFieldWidgetClass, offsetof(Inner, f), (char *)&def_inner,
     field_args, 1},
};
Arg nested_args[] = {{"vyxDialogItems", (XtArgVal)inner_items},
                     {"vyxDialogNumItems", 1},
                     // A table with no rows: no button row, and the table is never read.
                     {"vyxButtonItems", (XtArgVal)-1},
                     {"vyxButtonNumItems", 0}};

// The position in this table is the index for VyxDialogGetItemWidget, from tog at 0 to label at 7.
// Tests that pass a count of 2 use only tog and text, so a row put in front of these changes what
// they check.
VyxDialogItem items[] = {
    {1, 1, 2, 1, "tog", &vyxTogBoxWidgetClass, offsetof(Rec, tog), (char *)&def_tog, tog_args, 3},
    {1, 2, 1, 1, "text", &vyxFieldWidgetClass, offsetof(Rec, text), (char *)&def_text, field_args,
     1},
    {2, 2, 1, 1, "num", &vyxIntFieldWidgetClass, offsetof(Rec, num), (char *)&def_int, field_args,
     1},
    {1, 3, 1, 1, "flt", &vyxFloatFieldWidgetClass, offsetof(Rec, f), (char *)&def_float, field_args,
     1},
    {1, 4, 2, 3, "scroll", &vyxScrollboxWidgetClass, offsetof(Rec, sel), (char *)&def_sel,
     scroll_args, 2},
    {1, 7, 2, 1, "nested", &vyxDialogWidgetClass, offsetof(Rec, nested), nullptr, nested_args, 4},
    {2, 3, 1, 1, "derived", &derived_field, offsetof(Rec, untouched), (char *)&def_text, field_args,
     1},
    // A label at offset 0: value operations must skip it.
    {1, 8, 2, 1, "label", &vyxLabelWidgetClass, 0, (char *)&def_tog, nullptr, 0},
};
constexpr int num_items = sizeof items / sizeof items[0];

class Dialog : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(xth::open(700, 600));
  }
  void TearDown() override
  {
    xth::close();
  }
  /// A dialog "DB" in a frame under toplevel, shown.
  Widget make(VyxDialogItem *table,
              int n,
              VyxButtonItem *buttons = nullptr,
              int nb = 0,
              bool with_buttons = false)
  {
    // The frame is managed only after the dialog is inside it, so it is first shown with its
    // contents. with_buttons separates a null button table that is passed on purpose from button
    // resources that are not mentioned at all.
    frame_ = XtVaCreateWidget("", vyxFrameWidgetClass, toplevel, XtNx, 20, XtNy, 20, nullptr);
    Widget d;
    if (with_buttons)
      d = XtVaCreateManagedWidget("DB", vyxDialogWidgetClass, frame_, "vyxDialogItems", table,
                                  "vyxDialogNumItems", n, "vyxButtonItems", buttons,
                                  "vyxButtonNumItems", nb, "vyxSpace", 1, "vyxMargin", 10, nullptr);
    else
      d = XtVaCreateManagedWidget("DB", vyxDialogWidgetClass, frame_, "vyxDialogItems", table,
                                  "vyxDialogNumItems", n, "vyxSpace", 1, "vyxMargin", 10, nullptr);
    XtManageChild(frame_);
    xth::pump();
    return d;
  }
  /// Replaces a field's text as a user does: a double click selects all, typing replaces it.
  static void retype(Widget field, const char *text)
  {
    // Both clicks must fall within the multi-click time, and a click in the same field shortly
    // before would upset the count.
    xth::click(field, 3, 3);
    xth::click(field, 3, 3);
    xth::type(text);
  }
  static std::vector<std::string> button_names(Widget d)
  {
    std::vector<std::string> names;
    CompositeWidget c = reinterpret_cast<CompositeWidget>(d);
    // Child 0 is the form with the items, so the buttons start at 1, in table order. A dialog with
    // only its form gives an empty list.
    for (Cardinal i = 1; i < c->composite.num_children; ++i)
      names.push_back(XtName(c->composite.children[i]));
    return names;
  }
  // Frame of the dialog made last. A second make() overwrites it, and the earlier frame is then
  // reached only through XtParent.
  Widget frame_ = nullptr;
};

std::string
text_of(Widget field)
{
  // A std::string must not be built from a null pointer, so no text reads as an empty one.
  const char *t = VyxFieldGetText(field);
  return t ? t : "";
}

TEST_F(Dialog, ValuesRoundTripThroughTheRecordByExactClass)
{
  Widget d = make(items, num_items);
  Widget tog = VyxDialogGetItemWidget(d, 0), text = VyxDialogGetItemWidget(d, 1);
  Widget num = VyxDialogGetItemWidget(d, 2), flt = VyxDialogGetItemWidget(d, 3);
  Widget scroll = VyxDialogGetItemWidget(d, 4), nested = VyxDialogGetItemWidget(d, 5);
  ASSERT_TRUE(tog && text && num && flt && scroll && nested);
  // An index past the end or below zero gives null.
  EXPECT_EQ(VyxDialogGetItemWidget(d, num_items), nullptr);
  EXPECT_EQ(VyxDialogGetItemWidget(d, -1), nullptr);

  // Table defaults.
  EXPECT_EQ(VyxTogBoxSelected(tog), 1);
  EXPECT_EQ(text_of(text), "dflt");
  EXPECT_EQ(text_of(num), "7");
  EXPECT_EQ(text_of(flt), "0.5");
  int sel = -1;
  char *s = nullptr;
  VyxScrollBoxGetSelected(scroll, &sel, &s);
  EXPECT_EQ(sel, 1);
  // The row has "dflt" as its default, but the class is matched exactly, so the derived field
  // stays empty.
  EXPECT_EQ(text_of(VyxDialogGetItemWidget(d, 6)), "");

  // A nested dialog given a button table of no rows has only its form.
  EXPECT_EQ(reinterpret_cast<CompositeWidget>(nested)->composite.num_children, 1u);

  char hello[] = "hello";
  // nested is null here. The inner field still reads 4.5 further down, so a null record leaves the
  // nested dialog as it was.
  Rec in = {2, hello, -3, 2.5f, 3, nullptr, nullptr};
  VyxDialogSetValues(d, reinterpret_cast<char *>(&in));
  EXPECT_EQ(VyxTogBoxSelected(tog), 2);
  EXPECT_EQ(text_of(text), "hello");
  EXPECT_EQ(text_of(num), "-3");
  EXPECT_EQ(text_of(flt), "2.5");
  VyxScrollBoxGetSelected(scroll, &sel, &s);
  EXPECT_EQ(sel, 3);
  in.text = nullptr;
  VyxDialogSetValues(d, reinterpret_cast<char *>(&in));
  EXPECT_EQ(text_of(text), "hello") << "a NULL string leaves the field as it was";

  Inner inner = {0.0f};
  char sentinel[] = "untouched";
  // The numbers start at values other than the expected ones, so a field that was not written
  // fails its check. nested needs a real Inner, because reading descends into the nested dialog.
  Rec out = {0, nullptr, 0, 0.0f, 0, reinterpret_cast<char *>(&inner), sentinel};
  VyxDialogGetValues(d, reinterpret_cast<char *>(&out));
  // The label row also has offset 0, the place of tog, so this fails if the label is not skipped.
  EXPECT_EQ(out.tog, 2);
  ASSERT_NE(out.text, nullptr);
  EXPECT_STREQ(out.text, "hello");
  EXPECT_EQ(out.num, -3);
  EXPECT_FLOAT_EQ(out.f, 2.5f);
  EXPECT_EQ(out.sel, 3);
  EXPECT_FLOAT_EQ(inner.f, 4.5f) << "nested dialogs are read recursively";
  EXPECT_EQ(out.untouched, sentinel) << "a derived field class has no exchange";

  // The string handed back is the dialog's copy: the field's buffer may move and change.
  EXPECT_NE(out.text, VyxFieldGetText(text));
  VyxFieldSetText(text, "a much longer text that makes the field grow its buffer");
  EXPECT_STREQ(out.text, "hello");
  XtDestroyWidget(frame_);
  xth::pump();
  EXPECT_STREQ(out.text, "hello") << "the copy outlives the dialog";
}

TEST_F(Dialog, TypedFloatIsStoredAndDefaultButtonsReturnAfterTheCallbackList)
{
  Widget d = make(items, num_items);
  EXPECT_EQ(button_names(d), (std::vector<std::string>{"Accept", "Cancel"}));
  // Static, so that the callback lambda can use it without a capture and still convert to a plain
  // function pointer. It outlives the test body, hence the clear.
  static std::vector<int> called;
  called.clear();
  XtAddCallback(
      d, XtNcallback,
      [](Widget, XtPointer, XtPointer call) { called.push_back(int(intptr_t(call))); }, nullptr);
  Widget flt = VyxDialogGetItemWidget(d, 3);
  xth::watchdog(10);
  // Both steps run from inside the blocking loop, the typing before the click. They capture locals
  // by reference, which holds because this function is still waiting in VyxDialogBlocking at that
  // time.
  xth::at(200, [&] { retype(flt, "1e3"); });
  xth::at(500, [&] { xth::click(XtNameToWidget(d, "Accept"), 5, 5); });
  EXPECT_EQ(VyxDialogBlocking(d), 1);
  // The callback list gets the same number that the blocking call returns: 1 for Accept, 0 for
  // Cancel.
  EXPECT_EQ(called, std::vector<int>{1});
  Inner inner;
  Rec out = {};
  out.nested = reinterpret_cast<char *>(&inner);
  // The values are read after the loop has ended; the dialog and its fields still exist then.
  VyxDialogGetValues(d, reinterpret_cast<char *>(&out));
  EXPECT_FLOAT_EQ(out.f, 1000.0f);

  xth::at(200, [&] { xth::click(XtNameToWidget(d, "Cancel"), 5, 5); });
  EXPECT_EQ(VyxDialogBlocking(d), 0);
  EXPECT_EQ(called, (std::vector<int>{1, 0}));
  xth::clear_watchdog();
}

// One button callback: the widget, the client data of its table row and the row's index.
struct Pressed {
  Widget button;
  char *client;
  int index;
};
std::vector<Pressed> pressed;
char client_a[] = "A", client_c[] = "C";

// C linkage, as Xt is a C library and calls these through its callback pointers.
extern "C" void
record_press(Widget b, XtPointer client, XtPointer call)
{
  pressed.push_back({b, static_cast<char *>(client), int(intptr_t(call))});
}

extern "C" void
end_with_minus_one(Widget b, XtPointer client, XtPointer call)
{
  record_press(b, client, call);
  // Buttons are direct children of the dialog, so the parent is the widget whose loop has to end.
  VyxDialogBlockingReturn(XtParent(b), -1);
}

extern "C" void
end_with_index(Widget b, XtPointer client, XtPointer call)
{
  record_press(b, client, call);
  // Passes the row index on as the result, so "six" in row 2 makes the blocking call return 2.
  VyxDialogBlockingReturn(XtParent(b), int(intptr_t(call)));
}

TEST_F(Dialog, EachDialogShownTakesTheKeysAndGivesTheFocusBack)
{
  Display *dpy = xth::display();
  // A field of another dialog has the focus; the dialog shown next takes the keys for the field
  // under the pointer and gives the focus back to that field when it ends.
  Widget other = make(items, num_items);
  Widget other_text = VyxDialogGetItemWidget(other, 1);
  xth::click(other_text, 3, 3);
  xth::pump_for(400); // the next click in a field is a single one again
  Window before = None, now = None;
  int revert = 0;
  XGetInputFocus(dpy, &before, &revert);
  ASSERT_EQ(before, XtWindow(other_text));
  // frame_ still names the first dialog's frame here. It is moved down before the next make(), so
  // that the second dialog at 20, 20 does not cover it.
  XtVaSetValues(frame_, XtNx, 20, XtNy, 300, nullptr);
  Widget d = make(items, num_items);
  Widget flt = VyxDialogGetItemWidget(d, 3);
  xth::watchdog(10);
  xth::at(200, [&] { retype(flt, "2.5"); });
  xth::at(500, [&] { xth::click(XtNameToWidget(d, "Accept"), 5, 5); });
  EXPECT_EQ(VyxDialogBlocking(d), 1);
  Inner inner;
  Rec out = {};
  out.nested = reinterpret_cast<char *>(&inner);
  VyxDialogGetValues(d, reinterpret_cast<char *>(&out));
  EXPECT_FLOAT_EQ(out.f, 2.5f);
  XGetInputFocus(dpy, &now, &revert);
  EXPECT_EQ(now, XtWindow(other_text));

  // The focus left with no window (as a connection's windows leave it when they go): the keys
  // still reach the next dialog, and the pointer gets the focus back afterwards.
  XtDestroyWidget(XtParent(other));
  // With the focus at None the server discards key events, so the typing below works only if the
  // dialog takes the focus itself.
  XSetInputFocus(dpy, None, RevertToNone, CurrentTime);
  xth::pump();
  xth::at(200, [&] { retype(flt, "7.25"); });
  xth::at(500, [&] { xth::click(XtNameToWidget(d, "Accept"), 5, 5); });
  EXPECT_EQ(VyxDialogBlocking(d), 1);
  VyxDialogGetValues(d, reinterpret_cast<char *>(&out));
  EXPECT_FLOAT_EQ(out.f, 7.25f);
  XGetInputFocus(dpy, &now, &revert);
  EXPECT_EQ(now, Window(PointerRoot));
  xth::clear_watchdog();
}

TEST_F(Dialog, TableButtonsCallTheirRowsAndEndTheLoopThroughTheReturn)
{
  // "two" has no callback. A click on it must neither record anything nor end the loop, which is
  // why "one" is clicked after it.
  VyxButtonItem buttons[] = {{"one", end_with_minus_one, client_a},
                             {"two", nullptr, nullptr},
                             {"six", end_with_index, client_c}};
  pressed.clear();
  Widget d = make(items, 2, buttons, 3, true);
  EXPECT_EQ(button_names(d), (std::vector<std::string>{"one", "two", "six"}));
  // Buttons narrower than width / 7 stand at a, 3a, 5a with a = 300 / 7 = 42.
  XtResizeWidget(frame_, 304, frame_->core.height, 0);
  // In whole numbers 300 / 7 is 42, so the three buttons start at 42, 126 and 210, each with a gap
  // of its own width beside it.
  XtResizeWidget(d, 300, d->core.height, 0);
  for (int i = 0; i < 3; ++i) {
    // The + 1 steps over the form at child 0.
    Widget b = reinterpret_cast<CompositeWidget>(d)->composite.children[i + 1];
    EXPECT_EQ(b->core.x, 42 * (2 * i + 1)) << i;
    EXPECT_EQ(b->core.width, 42) << i;
  }
  xth::pump();
  xth::watchdog(10);
  xth::at(200, [&] { xth::click(XtNameToWidget(d, "two"), 5, 5); });
  xth::at(400, [&] { xth::click(XtNameToWidget(d, "one"), 5, 5); });
  EXPECT_EQ(VyxDialogBlocking(d), 1) << "-1 is stored as 1";
  ASSERT_EQ(pressed.size(), 1u);
  EXPECT_EQ(pressed[0].button, XtNameToWidget(d, "one"));
  EXPECT_EQ(pressed[0].client, client_a);
  EXPECT_EQ(pressed[0].index, 0);

  // Insensitive buttons and items take no input.
  VyxDialogButtonSensitivity(d, 0, 0);
  VyxDialogButtonSensitivity(d, 3, 0); // outside the row: ignored
  VyxDialogItemSensitivity(d, 1, 0);
  // Index 9 is beyond the two items of this dialog and is ignored like the button index above.
  VyxDialogItemSensitivity(d, 9, 0);
  Widget text = VyxDialogGetItemWidget(d, 1);
  std::string before = text_of(text);
  xth::at(200, [&] {
    xth::click(XtNameToWidget(d, "one"), 5, 5);
    retype(text, "zz");
  });
  // If the insensitive "one" still reacted, the loop would have ended earlier with 1 instead of
  // the 2 that "six" gives.
  xth::at(500, [&] { xth::click(XtNameToWidget(d, "six"), 5, 5); });
  EXPECT_EQ(VyxDialogBlocking(d), 2);
  EXPECT_EQ(pressed.size(), 2u);
  EXPECT_EQ(pressed.back().client, client_c);
  EXPECT_EQ(text_of(text), before);
  xth::clear_watchdog();
}

TEST_F(Dialog, ButtonTablesGiveTheirRowsOrTheDefaultPair)
{
  VyxButtonItem one[] = {{"only", nullptr, nullptr}};
  struct Case {
    VyxButtonList table;
    int rows;
    std::vector<std::string> names;
  } cases[] = {
      {nullptr, 0, {"Accept", "Cancel"}},
      {nullptr, 5, {"Accept", "Cancel"}},
      {reinterpret_cast<VyxButtonList>(intptr_t(-1)), 0, {}},
      {one, 1, {"only"}},
  };
  for (const Case &c : cases) {
    Widget d = make(items, 2, c.table, c.rows, true);
    EXPECT_EQ(button_names(d), c.names) << c.rows;
    Widget form = reinterpret_cast<CompositeWidget>(d)->composite.children[0];
    // With no buttons the dialog is exactly as high as its form, so no empty strip is left for the
    // row.
    if (c.names.empty())
      EXPECT_EQ(d->core.height, form->core.height);
    else
      EXPECT_GT(d->core.height, form->core.height);
    // Runs for the dialog without buttons too, so the layout must cope with a row count of 0.
    XtResizeWidget(d, 250, d->core.height, 0);
    XtDestroyWidget(frame_);
    xth::pump();
  }
}

TEST_F(Dialog, NewItemTableRebuildsTheItemsAndOtherResourcesDoNot)
{
  Widget d = make(items, 2);
  Widget text = VyxDialogGetItemWidget(d, 1);
  VyxFieldSetText(text, "typed");
  // A change of margin only lays the dialog out again: the widget pointer and the typed text both
  // stay.
  XtVaSetValues(d, "vyxMargin", 8, nullptr);
  EXPECT_EQ(VyxDialogGetItemWidget(d, 1), text);
  EXPECT_EQ(text_of(text), "typed");

  // This is the same table pointer that make() passed, and the items are rebuilt all the same, so
  // a comparison of old and new pointers would not be enough. Widgets fetched earlier are stale
  // after this call; text is only compared below, not used.
  XtVaSetValues(d, "vyxDialogItems", items, nullptr);
  xth::pump();
  Widget rebuilt = VyxDialogGetItemWidget(d, 1);
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_NE(rebuilt, text);
  EXPECT_EQ(text_of(rebuilt), "dflt") << "typed text goes, defaults come back";

  // A shorter count alone rebuilds with the kept table.
  XtVaSetValues(d, "vyxDialogNumItems", 1, nullptr);
  xth::pump();
  EXPECT_NE(VyxDialogGetItemWidget(d, 0), nullptr);
  EXPECT_EQ(VyxDialogGetItemWidget(d, 1), nullptr);
  xth::screenshot(xth::capture(frame_), "dialog_rebuilt");
}

} // namespace
