// The program started in the test's own process with "-noecho": echoing off, the first menu
// open as the only root with its ten labels on a realised menu, the main menu's pages greyed
// until a model is loaded, and every menu reachable from the first one opened and closed again.
#include <gtest/gtest.h>

// The topology kernel comes in with the tables: the X headers first, their region renamed.
#include "Gsw/gsw_tdg.h"
#define Region XRegion
#include <X11/IntrinsicP.h>
// The dialog's button row is found among its children.
#include <X11/CompositeP.h>
#undef Region

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Gbl/gbl_fys.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/gbl_vldrio.h"

#include "Gbl/gbl_chk.h"
#include "Uik/uik_global.h"
#include "Xtk/button.h"
#include "Xtk/label.h"
#include "Xtk/scrollbox.h"
#include "Xtk/xtk_host.h"

#include "Main/main_startup.h"
#include "Men/men_pages.h"
#include "Ugn/ugn_hooks.h"
#include "Uik/uik_interp.h"
#include "Utl/utl_echo.h"

namespace {

XtAppContext
started()
{
  // The toolkit starts once per process.
  static XtAppContext app = [] {
    static char a0[] = "veldrix", a1[] = "-noecho";
    static char *v[] = {a0, a1, nullptr};
    return veldrix_startup(2, v);
  }();
  return app;
}

void
pump(XtAppContext app)
{
  while (XtAppPending(app))
    XtAppProcessEvent(app, XtIMAll);
}

ClsterFrame *
root()
{
  int n = 0;
  ClsterFrame *const *roots = uik_test_roots(&n);
  return n == 1 ? roots[0] : nullptr;
}

std::vector<std::string>
labels(const ClsterFrame *f)
{
  std::vector<std::string> out;
  for (unsigned i = 0; i < f->cluster->num_opts; i++)
    out.push_back(f->cluster->opt_strings[i]);
  return out;
}

/// Opens option k of the frame (a menu), every menu below it in turn, and closes it again by its
/// "return"; the names of the menus opened go into *opened in the order they opened.
void
walk(XtAppContext app, ClsterFrame *frame, unsigned k, std::vector<std::string> *opened)
{
  UikClsterAction(k, frame, 0);
  pump(app);
  ASSERT_NE(frame->slots[k], nullptr);
  auto *page = static_cast<ClsterFrame *>(frame->slots[k]);
  opened->push_back(page->cluster->print_name);
  const unsigned last = page->cluster->num_opts - 1;
  EXPECT_STREQ(page->cluster->opt_strings[last], "return");
  for (unsigned i = 1; i < last; i++)
    if (page->cluster->opts[i]->binding->type == Cluster)
      walk(app, page, i, opened);
  UikClsterAction(last, page, 0);
  pump(app);
  EXPECT_EQ(frame->slots[k], nullptr);
}

TEST(VeldrixMenus, FirstMenuShowsItsLabelsAndEveryMenuOpensAndCloses)
{
  XtAppContext app = started();
  pump(app);
  EXPECT_EQ(print_echo, 0);
  ClsterFrame *init = root();
  ASSERT_NE(init, nullptr);
  EXPECT_EQ(init->cluster, &InitMenu);
  const std::vector<std::string> want = {"VELDRIX MAIN MENU",
                                         "Read Geometry File",
                                         "Read VELDRIX File",
                                         "Read VELDRIX Ascii File",
                                         "Write VELDRIX File",
                                         "Write VELDRIX ASCII File",
                                         "Develop Model",
                                         "Read/Write Analysis Files",
                                         "Visualize/Analyze Results",
                                         "end"};
  EXPECT_EQ(labels(init), want);
  auto *realized = static_cast<MenuRealizeRec *>(init->realize_data);
  ASSERT_NE(realized, nullptr);
  ASSERT_NE(realized->menu, nullptr);
  EXPECT_TRUE(XtIsRealized(realized->menu));
  EXPECT_TRUE(XtIsManaged(realized->menu));

  // The main menu's pages wait for a model.
  UikClsterAction(6, init, 0);
  pump(app);
  ASSERT_NE(init->slots[6], nullptr);
  auto *main_menu = static_cast<ClsterFrame *>(init->slots[6]);
  ASSERT_EQ(main_menu->cluster, &MainMenu);
  for (unsigned i = 1; i <= 8; i++)
    EXPECT_EQ(main_menu->avail_data[i], 0) << i;
  gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
  UikAvailCheck();
  for (unsigned i = 1; i <= 8; i++)
    EXPECT_EQ(main_menu->avail_data[i], 1) << i;
  int subpages = 0;

  // Every page of the main menu and every sub-page of a page opens and closes by its "return".
  for (unsigned i = 1; i <= 8; i++) {
    SCOPED_TRACE(main_menu->cluster->opt_strings[i]);
    UikClsterAction(i, main_menu, 0);
    pump(app);
    ASSERT_NE(main_menu->slots[i], nullptr);
    auto *page = static_cast<ClsterFrame *>(main_menu->slots[i]);
    const unsigned last = page->cluster->num_opts - 1;
    EXPECT_STREQ(page->cluster->opt_strings[last], "return");
    for (unsigned k = 1; k < last; k++) {
      if (page->cluster->opts[k]->binding->type != Cluster)
        continue;
      SCOPED_TRACE(page->cluster->opt_strings[k]);
      UikClsterAction(k, page, 0);
      pump(app);
      ASSERT_NE(page->slots[k], nullptr);
      auto *sub = static_cast<ClsterFrame *>(page->slots[k]);
      EXPECT_STREQ(sub->cluster->opt_strings[sub->cluster->num_opts - 1], "return");
      // The crack definition page's own pages.
      for (unsigned j = 1; j + 1 < sub->cluster->num_opts; j++) {
        if (sub->cluster->opts[j]->binding->type != Cluster)
          continue;
        SCOPED_TRACE(sub->cluster->opt_strings[j]);
        UikClsterAction(j, sub, 0);
        pump(app);
        ASSERT_NE(sub->slots[j], nullptr);
        auto *inner = static_cast<ClsterFrame *>(sub->slots[j]);
        UikClsterAction(inner->cluster->num_opts - 1, inner, 0);
        pump(app);
        EXPECT_EQ(sub->slots[j], nullptr);
        subpages++;
      }
      UikClsterAction(sub->cluster->num_opts - 1, sub, 0);
      pump(app);
      EXPECT_EQ(page->slots[k], nullptr);
      subpages++;
    }
    UikClsterAction(last, page, 0);
    pump(app);
    EXPECT_EQ(main_menu->slots[i], nullptr);
  }
  EXPECT_EQ(subpages, 16) << "the crack definition page with its shell and three-D crack pages, "
                             "the geometric information page, the mapped-mesh and "
                             "mesh-construction pages, and the ten pages below the attribute "
                             "page";
  UikClsterAction(9, main_menu, 0);
  pump(app);
  EXPECT_EQ(init->slots[6], nullptr);

  // The analysis and results branches of the first menu: every sub-menu below them opens and
  // closes again by its "return".
  std::vector<std::string> opened;
  for (unsigned i : {7u, 8u}) {
    SCOPED_TRACE(init->cluster->opt_strings[i]);
    walk(app, init, i, &opened);
    EXPECT_EQ(init->slots[i], nullptr);
  }
  const std::vector<std::string> pages = {"Analysis Page Menu",
                                          "STAGS Menu",
                                          "TUL Menu",
                                          "TUL Auto Propagation Menu",
                                          "3D FEM Menu",
                                          "3D FEM Menu",
                                          "FEM Auto Propagation Menu",
                                          "Convert FE Model Menu",
                                          "MRP Menu",
                                          "Visualization Menu",
                                          "3D Fracture Analysis Menu",
                                          "Shell Crack Menu",
                                          "Shell SIF Analysis",
                                          "T-STRESS Menu"};
  EXPECT_EQ(opened, pages);
  EXPECT_EQ(root(), init);
  gbl_vldrcurr(SET_EMPTY_DATABASE, 0, 0);
}

/// Answers the next file box with the name, from inside its modal loop.
void
answer_file_box(XtPointer name, XtIntervalId *)
{
  Widget scroll = XtNameToWidget(toplevel, "frame.filescroll");
  if (!scroll) {
    ADD_FAILURE() << "no file box";
    return;
  }
  VyxScrollboxCallbackRec rec{0, static_cast<char *>(name), 0, 0, 0};
  XtCallCallbacks(scroll, XtNcallback, &rec);
}

std::string
window_label()
{
  char *label = nullptr;
  XtVaGetValues(mod_wind, "vyxLabel", &label, nullptr);
  return label ? label : "";
}

std::string
slurp(const char *path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A block read from a geometry file through the first menu's file box, written as a model
// file and read back through the boxes again.
TEST(VeldrixMenus, GeometryAndModelFilesThroughTheFileBoxes)
{
  XtAppContext app = started();
  pump(app);
  ClsterFrame *init = root();
  ASSERT_NE(init, nullptr);
  char tmpl[] = "/tmp/veldrix_files_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(tmpl), 0);
  {
    std::ofstream dat("box.dat");
    dat << "0.0001\n";
    const float c[6][12] = {
        {0, 0, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0}, {0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1},
        {0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1}, {0, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0},
        {0, 0, 0, 0, 0, 1, 0, 1, 1, 0, 1, 0}, {1, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1}};
    for (int f = 0; f < 6; f++) {
      dat << "f" << f << " 1\n4\n";
      for (int k = 0; k < 4; k++)
        dat << c[f][3 * k] << " " << c[f][3 * k + 1] << " " << c[f][3 * k + 2] << "\n";
    }
    dat << "END -1\n";
  }
  gbl_fys_set_date("Tue Dec 29 06:00:00 2026");

  static char geom[] = "box.dat", out[] = "m1", in[] = "m1.fys";
  XtAppAddTimeOut(app, 100, answer_file_box, geom);
  UikClsterAction(1, init, 0);
  pump(app);
  EXPECT_EQ(gbl_vldrcurr(TST_EMPTY_DATABASE, 0, 0), 0);
  EXPECT_EQ(gbl_vldrcurr(TST_SHELL_TOPOLOGY, 0, 0), 0);
  EXPECT_EQ(window_label(), "box");

  XtAppAddTimeOut(app, 100, answer_file_box, out);
  UikClsterAction(4, init, 0);
  pump(app);
  EXPECT_EQ(window_label(), "m1");
  EXPECT_EQ(gbl_vldrcurr(TST_CHANGES_MADE, 0, 0), 0);
  const std::string written = slurp("m1.fys");
  EXPECT_GT(written.size(), 512u);

  XtAppAddTimeOut(app, 100, answer_file_box, in);
  UikClsterAction(2, init, 0);
  pump(app);
  EXPECT_EQ(gbl_vldrcurr(TST_EMPTY_DATABASE, 0, 0), 0);
  EXPECT_EQ(gbl_chk_closemodel(), 1);
  EXPECT_EQ(slurp("m1.fys"), written);

  gbl_fys_set_date(nullptr);
  gbl_vldrreset();
  EXPECT_EQ(chdir(cwd), 0);
  std::error_code ec;
  std::filesystem::remove_all(tmpl, ec);
}

/// Presses the button of that name on the topmost dialog shown, from inside its modal loop.
void
press_on_dialog(XtPointer name, XtIntervalId *)
{
  CompositeWidget top = reinterpret_cast<CompositeWidget>(toplevel);
  for (Cardinal i = top->composite.num_children; i-- > 0;) {
    Widget f = top->composite.children[i];
    if (!XtIsManaged(f) || !XtIsSubclass(f, vyxFrameWidgetClass) || f->core.being_destroyed)
      continue;
    CompositeWidget frame = reinterpret_cast<CompositeWidget>(f);
    if (frame->composite.num_children == 0)
      break;
    CompositeWidget d = reinterpret_cast<CompositeWidget>(frame->composite.children[0]);
    for (Cardinal k = 0; k < d->composite.num_children; k++) {
      if (std::string(XtName(d->composite.children[k])) == static_cast<const char *>(name)) {
        VyxButtonCallbackRec rec{0.5f, 0.5f};
        XtCallCallbacks(d->composite.children[k], XtNcallback, &rec);
        // The modal loop looks at its answer after the next event: one is sent.
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.display = XtDisplay(toplevel);
        e.xclient.window = XtWindow(toplevel);
        e.xclient.format = 8;
        XSendEvent(XtDisplay(toplevel), XtWindow(toplevel), False, NoEventMask, &e);
        XFlush(XtDisplay(toplevel));
        return;
      }
    }
    break;
  }
  ADD_FAILURE() << "no dialog with a button " << static_cast<const char *>(name);
}

std::vector<std::string> said;
void
record_message(MsgCode, const char *text)
{
  said.emplace_back(text);
}

// Options of the analysis and results pages run their own commands, none a pending one: the
// coupler command's run dialog is cancelled, and cancelling the solver deck's popup writes
// nothing.
TEST(VeldrixMenus, AnalysisAndResultsCommandsRunTheirOwn)
{
  XtAppContext app = started();
  gbl_vldrreset();
  const UikGlobalStuff saved = uikglobal;
  said.clear();
  uikglobal.gbl_message = record_message;
  // The coupler command is real: its run dialog comes up, and Cancel ends it.
  static char cancel[] = "Cancel";
  XtAppAddTimeOut(app, 300, press_on_dialog, cancel);
  testing::internal::CaptureStdout();
  UikInterpCmd(static_cast<UikCommand>(STAGSMenu.opts[1]->binding), nullptr, nullptr, 0);
  pump(app);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Failed to write the stags-coupler model."),
            std::string::npos);
  UikInterpCmd(static_cast<UikCommand>(PosMenu.opts[6]->binding), nullptr, nullptr, 0);
  pump(app);
  UikInterpCmd(static_cast<UikCommand>(TULMenu.opts[1]->binding), nullptr, nullptr, 2);
  pump(app);
  uikglobal = saved;
  auto has = [](const std::string &t) {
    return std::find(said.begin(), said.end(), t) != said.end();
  };
  EXPECT_FALSE(has("gbl_establish_STAGS: not available yet"));
  // The fracture initiation command is real: without results it does nothing and says nothing.
  EXPECT_FALSE(has("gbl_pos_crk_init: not available yet"));
  EXPECT_EQ(XtNameToWidget(toplevel, "frame.filescroll"), nullptr) << "no file box for cancel";
}

/// The value reported by the keypad that is up; false when none is.
bool
enter_on_keypad(XtAppContext app, float value)
{
  pump(app);
  Widget k = XtNameToWidget(toplevel, "*keypad");
  if (!k)
    return false;
  XtCallCallbacks(k, XtNcallback, &value);
  pump(app);
  return true;
}

TEST(VeldrixMenus, KeypadValuesReachTheSubdivisionOptionsThroughTheTable)
{
  XtAppContext app = started();
  gbl_vldrreset();
  // "Set Number of Subdivisions": 3.7 on the keypad gives 3 segments.
  auto *number = static_cast<UikCommand>(SdvMenu.opts[2]->binding);
  ASSERT_STREQ(SdvMenu.opts[2]->print_name, "Set Number of Subdivisions");
  UikInterpCmd(number, nullptr, nullptr, 0);
  ASSERT_TRUE(enter_on_keypad(app, 3.7f));
  EXPECT_EQ(gbl_vldrcurr(GET_NUM_SEGS, 0, 0), 3);
  EXPECT_EQ(XtNameToWidget(toplevel, "*keypad"), nullptr) << "the keypad is gone";

  // "set n:m ratio": the two keypads give the first and the last size, in that order.
  ASSERT_EQ(SdvMenu.opts[4]->binding->type, BindList);
  auto *ratio = static_cast<UikCommand>(
      static_cast<UikBindListRec *>(SdvMenu.opts[4]->binding)->bind_list[0]);
  UikInterpCmd(ratio, nullptr, nullptr, 0);
  ASSERT_TRUE(enter_on_keypad(app, 2.0f));
  ASSERT_TRUE(enter_on_keypad(app, 7.5f));
  int sizes[2] = {0, 0};
  gbl_vldrcurr(GET_SEG_SIZES, reinterpret_cast<intptr_t>(sizes), 0);
  EXPECT_EQ(sizes[0], 2);
  EXPECT_EQ(sizes[1], 7);
  gbl_vldrreset();
}

} // namespace
