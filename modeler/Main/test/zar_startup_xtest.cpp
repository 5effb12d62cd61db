// The whole start-up of the modeler in this process on a virtual display: the root menus and
// their availability after scripted selections, the windows of two scripts with the Test
// pulldown of "testMenu", and the commands of the start-up on them.
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>

#include <X11/CompositeP.h>
#include <X11/StringDefs.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "Col/zr_winmgr.h"
#include "Main/zar_models.h"
#include "Main/zar_select.h"
#include "Main/zar_startup.h"
#include "Men/zr_men.h"
#include "Uik/uik_interp.h"
#include "Xtk/button.h"
#include "Xtk/command.h"
#include "Xtk/xtk_host.h"

// What the program's own globals file defines (this test links the echo globals of the
// tests instead).
Widget dial_widget = nullptr;
TdgCtxPtr ctx = nullptr;
OdcObject gbl_win_mgr = 0;
int reset_view_calls = 0;
void
ResetModView(struct _VyxTdgView *)
{
  ++reset_view_calls;
}

namespace {

void
pump(XtAppContext app, int rounds = 50)
{
  for (int i = 0; i < rounds; ++i) {
    XSync(XtDisplay(toplevel), False);
    while (XtAppPending(app))
      XtAppProcessEvent(app, XtIMAll);
    usleep(10000);
  }
}

ClsterFrame *
root(const char *title)
{
  int n = 0;
  ClsterFrame *const *roots = uik_test_roots(&n);
  for (int i = 0; i < n; ++i)
    if (std::string(roots[i]->cluster->print_name) == title)
      return roots[i];
  return nullptr;
}

/// The availability the interpreter last gave the option of that label, -1 when none.
int
avail(const char *title, const char *label)
{
  ClsterFrame *f = root(title);
  if (!f)
    return -1;
  for (unsigned i = 0; i < f->cluster->num_opts; ++i)
    if (std::string(f->cluster->opts[i]->print_name) == label)
      return f->avail_data[i];
  return -1;
}

Widget
child_named(Widget w, const char *name, WidgetClass cls)
{
  auto *c = reinterpret_cast<CompositeWidget>(w);
  for (Cardinal i = 0; i < c->composite.num_children; ++i)
    if (std::string(XtName(c->composite.children[i])) == name &&
        XtIsSubclass(c->composite.children[i], cls))
      return c->composite.children[i];
  return nullptr;
}

/// The labels of the buttons of the message box under toplevel; presses the one named press.
std::vector<std::string> box_labels;
const char *to_press = nullptr;
void
answer_box(XtPointer, XtIntervalId *)
{
  box_labels.clear();
  Widget box = XtNameToWidget(toplevel, "message");
  if (!box)
    return;
  auto *c = reinterpret_cast<CompositeWidget>(box);
  Widget chosen = nullptr;
  for (Cardinal i = 0; i < c->composite.num_children; ++i) {
    char *label = nullptr;
    XtVaGetValues(c->composite.children[i], "vyxLabel", &label, nullptr);
    if (!label)
      continue;
    box_labels.emplace_back(label);
    if (to_press && box_labels.back() == to_press)
      chosen = c->composite.children[i];
  }
  static VyxButtonCallbackRec where{0.5f, 0.5f};
  if (!chosen)
    return;
  XtCallCallbacks(chosen, XtNcallback, &where);
  // The box's loop waits for the next event before it looks at the answer: an exposure.
  XClearArea(XtDisplay(box), XtWindow(box), 0, 0, 1, 1, True);
  XFlush(XtDisplay(box));
}

TEST(ZarStartUp, MenusWindowsAndAvailabilityOfAWholeStartUp)
{
  alarm(60); // a modal loop that never ends fails the test instead of hanging it
  char tmpl[] = "/tmp/zar_inproc_XXXXXX";
  const std::string home = mkdtemp(tmpl);
  std::ofstream(home + "/Zar") << "*testMenu: True\n";
  for (const char *name : {"a.mod", "b.mod"})
    std::ofstream(home + "/" + name) << "define point p = { 0 0 0 }\ndefine point q = { 1 1 0 }\n"
                                        "define line l = { p q }\n";
  setenv("HOME", home.c_str(), 1);
  const std::string a = home + "/a.mod", b = home + "/b.mod";
  std::vector<std::string> words{"zar", "-f", a, "-f", b};
  std::vector<char *> argv;
  for (auto &w : words)
    argv.push_back(w.data());
  argv.push_back(nullptr);
  XtAppContext app = zar_startup(int(words.size()), argv.data());
  ASSERT_NE(app, nullptr);
  pump(app);

  int n = 0;
  uik_test_roots(&n);
  EXPECT_EQ(n, 7);
  EXPECT_EQ(app_resources.has_test_menu, 1);

  // Two models in command-line order, the second current, each window with the Test pulldown.
  ASSERT_EQ(num_mods, 2);
  EXPECT_EQ(focus_model, 1);
  for (int i = 0; i < 2; ++i) {
    auto w = reinterpret_cast<Widget>(OdcSendMsg(mod_tbl[i].window, "getWidget", 0, 0, 0, 0, 0, 0));
    ASSERT_NE(w, nullptr);
    EXPECT_NE(child_named(w, "Test", vyxMenuWidgetClass), nullptr) << "window " << i;
  }
  EXPECT_EQ(avail("ZAR Main Menu", "Write ZAR Model File ..."), 1);
  EXPECT_EQ(avail("ZAR Main Menu", "end"), 1);
  EXPECT_EQ(avail("Edit Options", "Cut"), 0);

  // Two points and a curve selected: the interpreter's next check updates the menus.
  select_info->num_point = 2;
  select_info->num_curve = 1;
  select_info->num_selected = 3;
  select_info->select_model = focus_model;
  UikAvailCheck();
  EXPECT_EQ(avail("Info Menu", "Cartesian Distance"), 1);
  EXPECT_EQ(avail("Modify Menu", "Congruent Edges At Point"), 0);
  EXPECT_EQ(avail("Sweep Menu", "Sweep/Extrude"), 1);
  EXPECT_EQ(avail("Edit Options", "Cut"), 1);
  select_info->select_model = 0;
  UikAvailCheck();
  EXPECT_EQ(avail("Sweep Menu", "Sweep/Extrude"), 0) << "the selection is not in the current model";

  // The commands of the start-up on the focus window's model.
  EXPECT_EQ(ZarRefresh(), 1);
  EXPECT_EQ(ZarCommandInterp(), 1);
  TestHandler(nullptr, 0);
  TestHandler(nullptr, 1);
  TestHandler(nullptr, 7);
  auto w = reinterpret_cast<Widget>(
      OdcSendMsg(mod_tbl[focus_model].window, "getWidget", 0, 0, 0, 0, 0, 0));
  int has_contour = 0;
  XtVaGetValues(w, "vyxHasContour", &has_contour, nullptr);
  EXPECT_EQ(has_contour, 1);
  pump(app, 10);

  // "end" with an unsaved model asks; "Cancel" keeps the program running.
  mod_tbl[0].dirty = 1;
  to_press = "Cancel";
  XtAppAddTimeOut(app, 300, answer_box, nullptr);
  EXPECT_EQ(ZarExit(), 0);
  EXPECT_EQ(box_labels, (std::vector<std::string>{"End", "Cancel"}));
  mod_tbl[0].dirty = 0;
  *select_info = {};
  for (const char *name : {"/Zar", "/a.mod", "/b.mod"})
    std::remove((home + name).c_str());
  rmdir(home.c_str());
  alarm(0);
}

} // namespace
