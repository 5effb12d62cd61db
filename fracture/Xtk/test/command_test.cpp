/*
 * Drives a menu of command buttons, and command buttons on their own, on a live X display with
 * synthetic pointer input, and checks the reports they send, their geometry and their pixels. The
 * fixture's menu() creates the menu under toplevel and hooks on_choice to two callback lists; it
 * appends the button and sub-option indexes to chosen or before. Both vectors are globals, so
 * SetUp empties them and the tests compare whole sequences, order included. Each test must call
 * xth::open before it creates a widget. State without a public getter is read by casting widgets
 * to CommandRec or ListRec.
 */
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>

#include <vector>

#include "Xtk/command.h"
#include "Xtk/command_int.h"
#include "Xtk/list_int.h"
#include "Xtk/rem.h"
#include "Xtk/test/xtest_host.h"

namespace {

// Both indexes count from 0: {1, 2} is the third sub-option of the second button. A button without
// a popup also reports sub 0, so sub alone does not tell the two cases apart. The defaulted
// comparison lets EXPECT_EQ compare whole vectors.
struct Report {
  int button, sub;
  bool operator==(const Report &) const = default;
};

// chosen is filled from XtNcallback, before from vyxMenuBeforePopup.
std::vector<Report> chosen, before;

// One handler serves both callback lists, since the client pointer names the vector to append to.
// The indexes are copied out, so no test holds on to the call data after the callback returns.
void
on_choice(Widget, XtPointer client, XtPointer call)
{
  auto *d = static_cast<XtVyxMenuData *>(call);
  static_cast<std::vector<Report> *>(client)->push_back({d->men_but, d->pop_but});
}

// Writable arrays, because the lists are char ** and string literals are const in C++. The null
// entry ends each list; no count is passed with it.
char s_file[] = "File", s_edit[] = "Edit", s_mesh[] = "Mesh";
char *three[] = {s_file, s_edit, s_mesh, nullptr};
char p_a[] = "points", p_b[] = "curves", p_c[] = "faces";
char *subs[] = {p_a, p_b, p_c, nullptr};

class Menu : public ::testing::Test {
protected:
  void SetUp() override
  {
    chosen.clear();
    before.clear();
  }
  void TearDown() override
  {
    xth::close();
  }

  Widget menu(std::vector<Arg> args)
  {
    // XtSetArg is a macro that evaluates its first argument twice, so the slot is added in a
    // statement of its own; an emplace_back inside the macro would add two.
    args.emplace_back();
    XtSetArg(args.back(), XtNx, 30);
    args.emplace_back();
    XtSetArg(args.back(), XtNy, 30);
    Widget m = XtCreateManagedWidget("menu", vyxMenuWidgetClass, toplevel, args.data(),
                                     Cardinal(args.size()));
    XtAddCallback(m, XtNcallback, on_choice, &chosen);
    XtAddCallback(m, "vyxMenuBeforePopup", on_choice, &before);
    xth::pump();
    return m;
  }

  Widget button(Widget m, const char *name)
  {
    // Buttons and the title are children named after their strings, so the label is also the
    // lookup key. The result is null when no such child exists, which the rebuild test relies on.
    return XtNameToWidget(m, name);
  }
};

TEST_F(Menu, WithoutStringsShowsDefaultMenu)
{
  ASSERT_TRUE(xth::open(300, 200));
  Widget m = menu({});
  ASSERT_EQ(reinterpret_cast<CompositeWidget>(m)->composite.num_children, 1u);
  Widget b = button(m, "Default Menu");
  ASSERT_NE(b, nullptr);
  EXPECT_STREQ(reinterpret_cast<CommandRec *>(b)->command.label, "Default Menu");
  // The menu is exactly as large as its one button, with no border of its own.
  EXPECT_EQ(m->core.width, b->core.width);
  EXPECT_EQ(m->core.height, b->core.height);
  xth::click(b, 5, 5);
  EXPECT_EQ(chosen, std::vector<Report>({{0, 0}}));
}

TEST_F(Menu, InsensitiveButtonIsGreyedAndNeverCalls)
{
  ASSERT_TRUE(xth::open(300, 200));
  // One entry for each string, in the same order: Edit, at index 1, is switched off.
  Boolean selectable[] = {1, 0, 1};
  Widget m = menu({{"vyxMenuStrings", reinterpret_cast<XtArgVal>(three)},
                   {"vyxMenuSelectable", reinterpret_cast<XtArgVal>(selectable)}});
  Widget edit = button(m, "Edit");
  EXPECT_FALSE(XtIsSensitive(edit));
  // Counts of label pixels: the greyed colour must be there and the normal one wholly absent,
  // while the sensitive File shows the normal one. The bound of 10 leaves room for different
  // fonts.
  EXPECT_GT(xth::count(xth::capture(edit), 0x007F7F), 10);
  EXPECT_EQ(xth::count(xth::capture(edit), 0xFF7200), 0);
  EXPECT_GT(xth::count(xth::capture(button(m, "File")), 0xFF7200), 10);
  // The click on Edit must leave no trace, so the reports are just Mesh and then File, in click
  // order.
  xth::click(edit, 5, 5);
  xth::click(button(m, "Mesh"), 5, 5);
  xth::click(button(m, "File"), 5, 5);
  EXPECT_EQ(chosen, std::vector<Report>({{2, 0}, {0, 0}}));
  // A later selectable table is applied, then forgotten.
  Boolean all[] = {1, 1, 0};
  // The edit pointer is used again after this call, so the check also relies on the buttons being
  // kept when only their sensitivity changes.
  XtVaSetValues(m, "vyxMenuSelectable", all, nullptr);
  xth::pump();
  EXPECT_TRUE(XtIsSensitive(edit));
  EXPECT_FALSE(XtIsSensitive(button(m, "Mesh")));
}

TEST_F(Menu, PopupSubOptionsAndCheckMarks)
{
  ASSERT_TRUE(xth::open(400, 300));
  // One list for each button; null means a plain button. Only Edit gets sub-options here.
  char **popups[] = {nullptr, subs, nullptr};
  Boolean checks[] = {0, 1, 0};
  Widget m = menu({{"vyxMenuStrings", reinterpret_cast<XtArgVal>(three)},
                   {"vyxMenuButPopups", reinterpret_cast<XtArgVal>(popups)},
                   {"vyxMenuButPopChks", reinterpret_cast<XtArgVal>(checks)}});
  Widget edit = button(m, "Edit");
  Widget sel = reinterpret_cast<CommandRec *>(edit)->command.popup_widget;
  ASSERT_NE(sel, nullptr);
  // The list hangs off toplevel and not off the menu, so it cannot be found by name below the
  // menu.
  EXPECT_EQ(XtParent(sel), toplevel);

  // Arguments are menu, button, sub-option and state. Setting returns 1 when the mark was stored
  // and 0 when the button has no popup (0) or does not exist (9). Marks are separate: setting
  // option 2 leaves option 0 clear.
  EXPECT_EQ(XtVyxMenuSetPopupChk(m, 1, 2, 1), 1);
  EXPECT_EQ(XtVyxMenuGetPopupChk(m, 1, 2), 1);
  EXPECT_EQ(XtVyxMenuGetPopupChk(m, 1, 0), 0);
  EXPECT_EQ(XtVyxMenuSetPopupChk(m, 0, 1, 1), 0);
  EXPECT_EQ(XtVyxMenuGetPopupChk(m, 0, 1), 0);
  EXPECT_EQ(XtVyxMenuSetPopupChk(m, 9, 1, 1), 0);

  // A press shows the list at the pointer; the release over the button is not a choice.
  xth::move_to(edit, 10, 5);
  xth::press(1);
  xth::release(1);
  EXPECT_EQ(before, std::vector<Report>({{1, 0}}));
  EXPECT_TRUE(chosen.empty());
  XWindowAttributes a;
  // The server is asked because map_state is IsViewable only when the window and all its ancestors
  // are mapped.
  XGetWindowAttributes(xth::display(), XtWindow(sel), &a);
  ASSERT_EQ(a.map_state, IsViewable);
  Position ex, ey, sx, sy;
  // The two widgets have different parents, so both points are turned into root coordinates before
  // the offset of 20 pixels each way is checked.
  XtTranslateCoords(edit, 10, 5, &ex, &ey);
  XtTranslateCoords(sel, 0, 0, &sx, &sy);
  EXPECT_EQ(sx, ex + 20);
  EXPECT_EQ(sy, ey + 20);
  xth::move_to(sel, 20, reinterpret_cast<ListRec *>(sel)->list.list_string_y[1] - 3);
  xth::screenshot(xth::capture(toplevel), "menu_popup");
  // The check mark of sub-option 2 shows.
  ListPart &l = reinterpret_cast<ListRec *>(sel)->list;
  // The 12 by 12 box spans the columns from list_string_x - 13 to list_string_x - 2, so it ends
  // left of the text and no letter is counted as part of the mark.
  EXPECT_GT(xth::count(xth::capture(sel), 0xFF7200, nullptr, l.list_string_x - 13,
                       l.list_string_y[2] - 10, 12, 12),
            10);
  xth::click(sel, 20, l.list_string_y[2] - 3);
  EXPECT_EQ(chosen, std::vector<Report>({{1, 2}}));
  XGetWindowAttributes(xth::display(), XtWindow(sel), &a);
  EXPECT_EQ(a.map_state, IsUnmapped);
  EXPECT_FALSE(reinterpret_cast<CommandRec *>(edit)->command.set);
  // Buttons without a popup of a menu with popups: a plain press reports {i, 0}.
  xth::click(button(m, "Mesh"), 5, 5);
  EXPECT_EQ(chosen, std::vector<Report>({{1, 2}, {2, 0}}));
  // The before list also gets an entry for Mesh, although that button has nothing to pop up.
  EXPECT_EQ(before, std::vector<Report>({{1, 0}, {2, 0}}));
}

TEST_F(Menu, ReleaseOffTheButtonStillCalls)
{
  ASSERT_TRUE(xth::open(300, 200));
  Widget m = menu({{"vyxMenuStrings", reinterpret_cast<XtArgVal>(three)}});
  Widget file = button(m, "File");
  xth::move_to(file, 5, 5);
  xth::press(1);
  // The X server grabs the pointer while a button is held, so the release is still reported to the
  // client although it happens outside File.
  xth::move_to(file, 150, 120);
  xth::release(1);
  EXPECT_EQ(chosen, std::vector<Report>({{0, 0}}));
  EXPECT_FALSE(reinterpret_cast<CommandRec *>(file)->command.set);
}

TEST_F(Menu, RowAndColumnLayouts)
{
  ASSERT_TRUE(xth::open(400, 300));
  struct Case {
    bool horizontal, faceted;
    // Pixels between neighbours: in the unfaceted row a button at x 0 and 40 wide puts the next
    // one at 45, in the faceted row at 40.
    int gap;
  } cases[] = {{true, true, 0}, {true, false, 5}, {false, true, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.horizontal << c.faceted);
    Widget m = menu({{"vyxMenuStrings", reinterpret_cast<XtArgVal>(three)},
                     {"vyxMenuHorizLayout", c.horizontal},
                     {"vyxMenuFaceted", c.faceted}});
    int x[3], y[3], h[3], w[3];
    // The results come as x, y, height, width; height before width is easy to swap.
    for (int i = 0; i < 3; ++i)
      XtVyxMenuGetButtonGeometry(m, i, &x[i], &y[i], &h[i], &w[i]);
    for (int i = 1; i < 3; ++i) {
      if (c.horizontal) {
        EXPECT_EQ(x[i], x[i - 1] + w[i - 1] + c.gap);
        EXPECT_EQ(y[i], 0);
        EXPECT_EQ(h[i], h[0]);
      } else {
        EXPECT_EQ(y[i], y[i - 1] + h[i - 1]);
        EXPECT_EQ(x[i], 0);
        EXPECT_EQ(w[i], w[0]);
      }
    }
    // The menu ends where its last button ends along the layout and is one button deep across it.
    EXPECT_EQ(m->core.width, c.horizontal ? x[2] + w[2] : w[0]);
    EXPECT_EQ(m->core.height, c.horizontal ? h[0] : y[2] + h[2]);
    if (!c.faceted) {
      EXPECT_EQ(reinterpret_cast<CommandRec *>(button(m, "File"))->facet.facet_width, 0);
    }
    // Each round removes its menu, so the next one does not lie under an older one at the same
    // position.
    XtDestroyWidget(m);
    xth::pump();
  }
}

TEST_F(Menu, NewStringsRebuildTheButtonsUnderTheTitle)
{
  ASSERT_TRUE(xth::open(400, 300));
  char title[] = "Model";
  Widget m = menu({{"vyxMenuStrings", reinterpret_cast<XtArgVal>(three)},
                   {"vyxTitleString", reinterpret_cast<XtArgVal>(title)}});
  Widget t = button(m, "Model");
  ASSERT_NE(t, nullptr);
  int x, y, h, w;
  XtVyxMenuGetButtonGeometry(m, 0, &x, &y, &h, &w);
  EXPECT_EQ(y, t->core.height);
  char one[] = "Quit";
  char *strings[] = {one, nullptr};
  // Only the strings are given. The title must survive as the same widget, while the old buttons
  // go and the indexes start again at 0.
  XtVaSetValues(m, "vyxMenuStrings", strings, nullptr);
  xth::pump();
  EXPECT_EQ(button(m, "File"), nullptr);
  Widget quit = button(m, "Quit");
  ASSERT_NE(quit, nullptr);
  EXPECT_EQ(button(m, "Model"), t);
  EXPECT_EQ(quit->core.y, t->core.height);
  xth::click(quit, 5, 5);
  EXPECT_EQ(chosen, std::vector<Report>({{0, 0}}));
}

TEST_F(Menu, JustifyWordsPlaceTheLabel)
{
  // The words are set through the resource database by widget name, so they pass through string
  // conversion. Case does not matter, and an unknown word such as "middle" ends up centred.
  ASSERT_TRUE(xth::open(400, 300,
                        {"*leftb.vyxJustify: LEFT", "*rightb.vyxJustify: right",
                         "*centreb.vyxJustify: Center", "*oddb.vyxJustify: middle"}));
  auto make = [](const char *name, int width) {
    Widget b = XtVaCreateManagedWidget(name, vyxCommandWidgetClass, toplevel, "vyxLabel", "Go",
                                       XtNwidth, width, nullptr);
    xth::pump();
    return reinterpret_cast<CommandRec *>(b);
  };
  CommandRec *left = make("leftb", 200), *right = make("rightb", 200),
             *centre = make("centreb", 200), *odd = make("oddb", 200);
  // All four buttons carry the label "Go", so one width serves for every check. With a width of
  // 16, right starts at 3 + 194 - 16 - 1 = 180 and centre at 3 + 178 / 2 = 92.
  const int label_w = left->command.label_width;
  // Interior from 3 to 197 with facet width 2; a text space of 1.
  EXPECT_EQ(left->command.label_x, 3 + 1);
  EXPECT_EQ(right->command.label_x, 3 + 194 - label_w - 1);
  EXPECT_EQ(centre->command.label_x, 3 + (194 - label_w) / 2);
  EXPECT_EQ(odd->command.label_x, centre->command.label_x);
  // A label wider than the interior never starts left of 0.
  Widget narrow = XtVaCreateManagedWidget("narrow", vyxCommandWidgetClass, toplevel, "vyxLabel",
                                          "A rather long label", XtNwidth, 20, nullptr);
  EXPECT_EQ(reinterpret_cast<CommandRec *>(narrow)->command.label_x, 0);
}

TEST_F(Menu, NewLabelIsMeasuredAndAZeroWidthFitsIt)
{
  ASSERT_TRUE(xth::open(300, 200));
  Widget b =
      XtVaCreateManagedWidget("b", vyxCommandWidgetClass, toplevel, "vyxLabel", "Go", nullptr);
  xth::pump();
  CommandRec *r = reinterpret_cast<CommandRec *>(b);
  // Kept in a local, because the next label overwrites label_width in the record.
  const int go = r->command.label_width;
  // Created with a zero size: the label plus text space and facets on both sides.
  EXPECT_EQ(b->core.width, go + 2 * (1 + 2 + 1));
  // Width 0 asks for a fit to the label set in the same call. A label 60 wide gives 62 here, where
  // creation would have given 68.
  XtVaSetValues(b, "vyxLabel", "Go further", XtNwidth, 0, nullptr);
  xth::pump();
  EXPECT_GT(r->command.label_width, go);
  EXPECT_STREQ(r->command.label, "Go further");
  // Set later: no allowance for the facets.
  EXPECT_EQ(b->core.width, r->command.label_width + 2 * 1);
  // The first null is the label value and the second ends the argument list. Without a label the
  // button shows its widget name.
  XtVaSetValues(b, "vyxLabel", nullptr, nullptr);
  EXPECT_STREQ(r->command.label, "b");
}

TEST_F(Menu, ButtonThatStaysSetUntilUnset)
{
  ASSERT_TRUE(xth::open(300, 200));
  // With 0 here the button stays set after its callback has run, until XtVyxCommandUnset is
  // called.
  Widget b = XtVaCreateManagedWidget("toggle", vyxCommandWidgetClass, toplevel, "vyxUnsetOnNotify",
                                     0, nullptr);
  int calls = 0;
  // A lambda without captures converts to a plain callback pointer, so the counter travels as
  // client data.
  XtAddCallback(
      b, XtNcallback, [](Widget, XtPointer n, XtPointer) { ++*static_cast<int *>(n); }, &calls);
  xth::pump();
  xth::click(b, 4, 4);
  EXPECT_EQ(calls, 1);
  CommandRec *r = reinterpret_cast<CommandRec *>(b);
  EXPECT_TRUE(r->command.set);
  // The set look: sunken, the label in the highlight colour.
  EXPECT_GT(xth::count(xth::capture(b), 0xBF2600), 5);
  XtVyxCommandUnset(b);
  xth::pump();
  EXPECT_FALSE(r->command.set);
  EXPECT_EQ(xth::count(xth::capture(b), 0xBF2600), 0);
  EXPECT_STREQ(r->command.label, "toggle");
  // A button without a popup refuses the mark and reads it as 0.
  EXPECT_EQ(XtVyxCommandSetPopupChk(b, 0, 1), 0);
  EXPECT_EQ(XtVyxCommandGetPopupChk(b, 0), 0);
}

} // namespace
