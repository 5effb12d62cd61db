#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>

#include <cstddef>
#include <vector>

#include "Xtk/command.h"
#include "Xtk/command_int.h"
#include "Xtk/dialog.h"
#include "Xtk/field.h"
#include "Xtk/label.h"
#include "Xtk/test/xtest_host.h"
#include "Xtk/vyxtdg.h"

namespace {

char s_file[] = "File", s_edit[] = "Edit", s_mesh[] = "Mesh";
char *three[] = {s_file, s_edit, s_mesh, nullptr};
char p_a[] = "points", p_b[] = "curves", p_c[] = "faces";
char *subs[] = {p_a, p_b, p_c, nullptr};

struct Rec {
  char *text;
  float value;
};
char first_text[] = "first";
char *def_text = first_text;
float def_value = 1.5f;
VyxDialogItem items[] = {
    {1, 1, 1, 1, "text", &vyxFieldWidgetClass, offsetof(Rec, text),
     reinterpret_cast<char *>(&def_text), nullptr, 0},
    {1, 2, 1, 1, "value", &vyxFloatFieldWidgetClass, offsetof(Rec, value),
     reinterpret_cast<char *>(&def_value), nullptr, 0},
};
VyxButtonItem buttons[] = {{"Accept", nullptr, nullptr}, {"Cancel", nullptr, nullptr}};

class Teardown : public ::testing::Test {
protected:
  void TearDown() override
  {
    xth::close();
  }
  /// What a program shows at once: a menu bar whose buttons have popup sub-options (one of them
  /// shown once), two graphics windows with their own menus, and a dialog with text fields.
  void build()
  {
    ASSERT_TRUE(xth::open(1000, 800));
    char **popups[] = {subs, subs, nullptr};
    Boolean checks[] = {1, 0, 0};
    Widget m = XtVaCreateManagedWidget("menu", vyxMenuWidgetClass, toplevel, "vyxMenuStrings",
                                       three, "vyxMenuButPopups", popups, "vyxMenuButPopChks",
                                       checks, XtNx, 10, XtNy, 10, nullptr);
    xth::pump();
    Widget edit = XtNameToWidget(m, "Edit");
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(reinterpret_cast<CommandRec *>(edit)->command.popup_widget, nullptr);
    xth::move_to(edit, 5, 5);
    xth::press(1);
    xth::release(1);
    xth::click(toplevel, 900, 700);
    for (int i = 0; i < 2; ++i)
      XtVaCreateManagedWidget(i ? "second" : "first", vyxTdgWidgetClass, toplevel, "type", 12, XtNx,
                              20 + 420 * i, XtNy, 60, XtNwidth, 400, XtNheight, 400, "vyxLabel",
                              "Modeling Window", nullptr);
    Widget frame =
        XtVaCreateWidget("", vyxFrameWidgetClass, toplevel, XtNx, 300, XtNy, 480, nullptr);
    XtVaCreateManagedWidget("DB", vyxDialogWidgetClass, frame, "vyxDialogItems", items,
                            "vyxDialogNumItems", 2, "vyxButtonItems", buttons, "vyxButtonNumItems",
                            2, "vyxSpace", 1, "vyxMargin", 10, nullptr);
    XtManageChild(frame);
    xth::pump();
  }
};

// The popup lists of menu buttons are children of the layout manager: destroying the shell may
// free them before their buttons, which must then leave them alone. A second tree on a new
// connection gets fresh resources and works as the first did.
TEST_F(Teardown, ShellWithMenusWindowsAndDialogsGoesCleanAndASecondTreeWorks)
{
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    build();
    if (HasFatalFailure())
      return;
    EXPECT_TRUE(xth::screenshot(xth::capture(toplevel), round ? "teardown_second" : "teardown"));
    xth::close();
  }
  // A popup list destroyed on its own leaves its button working, and the button then goes alone.
  build();
  Widget edit = XtNameToWidget(XtNameToWidget(toplevel, "menu"), "Edit");
  ASSERT_NE(edit, nullptr);
  XtDestroyWidget(reinterpret_cast<CommandRec *>(edit)->command.popup_widget);
  xth::pump();
  EXPECT_EQ(reinterpret_cast<CommandRec *>(edit)->command.popup_widget, nullptr);
  xth::click(edit, 5, 5);
  XtDestroyWidget(XtNameToWidget(toplevel, "menu"));
  xth::pump();
}

} // namespace
