// The model table's commands and window callbacks on a virtual display: a model read through
// the file box, picks and rubber bands with Shift and Control on drawn objects, paste into
// another window, and screenshots of a highlighted selection, a pasted copy and an arc.
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>

#include <X11/CompositeP.h>
#include <X11/StringDefs.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "Col/zr_winmgr.h"
#include "Dgb/zr_dgb.h"
#include "Geo/geo_pick.h"
#include "Main/zar_models.h"
#include "Main/zar_select.h"
#include "Main/zar_windows.h"
#include "Men/zr_men.h"
#include "Utl/utl_mm.h"
#include "Xtk/scrollbox.h"
#include "Xtk/test/xtest_host.h"

// What the program's own globals file defines.
Widget dial_widget = nullptr;
TdgCtxPtr ctx = nullptr;
OdcObject gbl_win_mgr = 0;
void
ResetModView(struct _VyxTdgView *)
{}

ODC_DECLARE_CLASS(Point);

namespace {

OdcReturnVal
send(OdcObject t, OdcMsg m, OdcArg a1 = 0, OdcArg a2 = 0, OdcArg a3 = 0)
{
  return OdcSendMsg(t, m, a1, a2, a3, 0, 0, 0);
}

/// Chooses the name in the file box that is up.
void
choose_file(const std::string &name)
{
  Widget scroll = XtNameToWidget(toplevel, "frame.filescroll");
  if (!scroll) {
    ADD_FAILURE() << "no file box";
    return;
  }
  // Index 0 with a name is a choice. The record borrows the characters of name, which must stay
  // alive until the callbacks return.
  VyxScrollboxCallbackRec rec{0, const_cast<char *>(name.c_str()), 0, 0, 0};
  XtCallCallbacks(scroll, XtNcallback, &rec);
}

struct Pixel2 {
  int x, y;
};

// Drives model windows with simulated mouse and keyboard input. Besides the display, window
// manager and fresh selection and cut globals, it puts up the collector list and connects it to
// the selection, so that tests can read the counts a user would see.
class ZarWindows : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(xth::open(1300, 1000, {"*TdGraphics.background: black"}));
    xth::watchdog(90);
    gbl_win_mgr = OdcSendFactoryMsg(WinMgrClass, "new", 0, 0, 0, 0, 0);
    MakeSelectDgb(ZarDisplayCallback, nullptr, ZarWireframeCallback, nullptr);
    ShowSelectDgb();
    BuildCollectorList(0, 0, 0, 0);
    DisplayCollectorList();
    saved_select_ = select_info;
    saved_cut_ = cut_info;
    select_info = ZarSelectInit();
    cut_info = ZarCutInit();
    // Connected only after the list has been built, so the selection has something to update from
    // its first change on.
    zar_select_show_counts = UpdateCollectorList;
    zar_models_reset();
    xth::pump();
  }
  void TearDown() override
  {
    // Disconnected before the list is removed, because clearing or freeing below must not report
    // counts to a list that is gone.
    zar_select_show_counts = nullptr;
    RemoveCollectorList();
    // A closed model keeps its table entry with removed set and no geometry, so each part is
    // checked before it is freed. The table is reset only afterwards.
    for (int i = 0; i < num_mods; ++i) {
      if (!mod_tbl[i].removed && mod_tbl[i].geom)
        send(mod_tbl[i].geom, "free");
      if (mod_tbl[i].window)
        send(mod_tbl[i].window, "free");
    }
    zar_models_reset();
    ZarCutClear(cut_info);
    utl_free(select_info->selected);
    utl_free(select_info);
    utl_free(cut_info->cut);
    utl_free(cut_info);
    select_info = saved_select_;
    cut_info = saved_cut_;
    send(gbl_win_mgr, "free");
    gbl_win_mgr = 0;
    for (const std::string &f : files_)
      std::remove(f.c_str());
    xth::clear_watchdog();
    xth::close();
  }
  std::string write(const std::string &tail, const std::string &text)
  {
    // The process id keeps runs that happen at the same time apart, and the name is registered for
    // deletion before the file is made.
    files_.push_back("/tmp/zr_xt_" + std::to_string(getpid()) + "_" + tail);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and can be read as soon as the function returns.
    std::ofstream(files_.back()) << text;
    return files_.back();
  }
  /// Raises the model's window, so that input meant for it reaches it.
  static void raise(int index)
  {
    send(mod_tbl[index].window, "raiseWindow");
    xth::pump_for(100);
  }
  static Widget area(int index)
  {
    auto w = reinterpret_cast<Widget>(send(mod_tbl[index].window, "getWidget"));
    return w ? XtNameToWidget(w, "tdg") : nullptr;
  }
  /// The lit pixels of the model's drawing area, split at the middle row into upper and lower.
  static std::vector<Pixel2> lit(int index, bool upper)
  {
    xth::pump();
    const xth::Capture c = xth::capture(area(index));
    // The corner pixel is taken as the background, so every pixel of another colour counts as lit.
    // Nothing may be drawn in that corner.
    const uint32_t bg = c.at(0, 0);
    std::vector<Pixel2> all;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        if (c.at(x, y) != bg)
          all.push_back({x, y});
    std::vector<Pixel2> out;
    for (const Pixel2 &p : all)
      if ((p.y < c.height / 2) == upper)
        out.push_back(p);
    return out;
  }
  /// A lit pixel near the middle of the upper or lower object.
  static Pixel2 on(int index, bool upper)
  {
    raise(index);
    std::vector<Pixel2> px = lit(index, upper);
    EXPECT_FALSE(px.empty());
    if (px.empty())
      return {0, 0};
    // Sorting by x and taking the middle entry gives a pixel well inside a horizontal line and not
    // at one of its ends. With lit pixels at x = 10 to 14, index 5 / 2 = 2 gives x = 12.
    std::sort(px.begin(), px.end(), [](const Pixel2 &a, const Pixel2 &b) { return a.x < b.x; });
    return px[px.size() / 2];
  }
  static void click(int index, Pixel2 p, KeySym modifier = 0)
  {
    // Raising comes first, since another window on top would receive the click.
    raise(index);
    if (modifier)
      xth::key(modifier, true);
    xth::click(area(index), p.x, p.y);
    if (modifier)
      xth::key(modifier, false);
    xth::pump();
  }
  // Drags a rectangle with button 1. The pointer is in place before the button goes down, so the
  // band starts at from, and the stop halfway gives it motion to follow. Shift goes down before
  // the press and up after the release, so it is held for the whole drag.
  static void band(int index, Pixel2 from, Pixel2 to, bool shift)
  {
    raise(index);
    Widget a = area(index);
    xth::move_to(a, from.x, from.y);
    if (shift)
      xth::key(XK_Shift_L, true);
    xth::press(1);
    xth::move_to(a, (from.x + to.x) / 2, (from.y + to.y) / 2);
    xth::move_to(a, to.x, to.y);
    xth::release(1);
    if (shift)
      xth::key(XK_Shift_L, false);
    xth::pump();
  }
  static std::string first_name()
  {
    // An empty selection and an object without a name both give an empty string.
    if (select_info->num_selected == 0)
      return "";
    auto n = reinterpret_cast<const char *>(send(select_info->selected[0], "name"));
    return n ? n : "";
  }
  static std::string collection(int line)
  {
    return zr_collector_lines()[line];
  }
  static void shot(int index, const char *name)
  {
    xth::pump_for(200);
    xth::screenshot(xth::capture(area(index)), name);
  }

  SelectInfo saved_select_ = nullptr;
  CutInfo saved_cut_ = nullptr;
  std::vector<std::string> files_;
};

// The lines lie at y = 0 and y = 3 with the same x range, so they appear in the lower and upper
// half of the window, where on() can find each by itself.
const char *const kTwoLines = "define line low = { { 0 0 0 } { 4 0 0 } }\n"
                              "define line high = { { 0 3 0 } { 4 3 0 } }\n";

TEST_F(ZarWindows, PicksShiftTogglesAndEmptySpaceClears)
{
  const std::string name = write("two.mod", kTwoLines);
  xth::at(150, [&] { choose_file(name); });
  ASSERT_EQ(ZarReadModel(), 1);
  ASSERT_EQ(num_mods, 1);
  EXPECT_EQ(DisplayDgbValue(), 22) << "a read model shows curves, surfaces and groups";
  // Both pixels are looked up before the first pick and then reused, so highlighting cannot shift
  // what the later clicks aim at.
  const Pixel2 high = on(0, true), low = on(0, false);

  click(0, high);
  ASSERT_EQ(select_info->num_selected, 1);
  EXPECT_EQ(first_name(), "high");
  EXPECT_EQ(ZarSelectGetModel(select_info), 0);
  EXPECT_EQ(collection(1), "Curves: 1");
  shot(0, "zar_pick_highlight");
  click(0, low, XK_Shift_L);
  EXPECT_EQ(select_info->num_selected, 2);
  EXPECT_EQ(collection(1), "Curves: 2");
  click(0, low, XK_Shift_L);
  EXPECT_EQ(select_info->num_selected, 1) << "a second Shift pick takes it out again";
  EXPECT_EQ(first_name(), "high");
  // Near the corner that lit() takes as background, so no object is under the pointer.
  click(0, {3, 3});
  EXPECT_EQ(select_info->num_selected, 0) << "a pick on empty space empties the selection";
  EXPECT_EQ(collection(1), "Curves: 0");
  // Shift and Control together pick nothing; Control alone picks by the centroid marker.
  click(0, low);
  // Control is held around a click that adds Shift itself, so both keys are down during the pick.
  // The plain click before it left only "low" selected, and that has to remain.
  xth::key(XK_Control_L, true);
  click(0, high, XK_Shift_L);
  xth::key(XK_Control_L, false);
  EXPECT_EQ(first_name(), "low");
  EXPECT_EQ(select_info->num_selected, 1);
}

TEST_F(ZarWindows, RubberBandsAndAShiftBandInAnotherWindowReplaces)
{
  const std::string a = write("a.mod", kTwoLines), b = write("b.mod", kTwoLines);
  // ZarReadModelHelp returns the index of the new model, so the two files become models 0 and 1.
  ASSERT_EQ(ZarReadModelHelp(a.c_str(), 0), 0);
  ASSERT_EQ(ZarReadModelHelp(b.c_str(), 0), 1);
  xth::pump();
  // Taken only for the size of the drawing area; the bands stay two or three pixels inside its
  // edges so that press and release both land in it.
  const xth::Capture c = xth::capture(area(0));
  band(0, {2, 2}, {c.width - 3, c.height - 3}, false);
  EXPECT_EQ(select_info->num_selected, 2);
  EXPECT_EQ(ZarSelectGetModel(select_info), 0);
  shot(0, "zar_band_highlight");
  // The upper half holds only "high", which is already selected, so toggling takes it out and one
  // of the two remains.
  band(0, {2, 2}, {c.width - 3, c.height / 2}, true);
  EXPECT_EQ(select_info->num_selected, 1) << "Shift toggles what the band holds";
  band(1, {2, 2}, {c.width - 3, c.height - 3}, true);
  EXPECT_EQ(ZarSelectGetModel(select_info), 1);
  ASSERT_EQ(select_info->num_selected, 2) << "the selection of another model is replaced";

  // Copy there, paste into the first window: only the copies are selected, in that model.
  EXPECT_EQ(ZarCopy(), 1);
  // Paste goes to the model in focus, so the focus has to move from the second window to the
  // first.
  send(mod_tbl[0].window, "grabFocus");
  xth::pump();
  EXPECT_EQ(ZarPaste(), 1);
  EXPECT_EQ(ZarSelectGetModel(select_info), 0);
  EXPECT_EQ(select_info->num_selected, 2);
  int curves = 0;
  send(mod_tbl[0].geom, "numberOfCurves", OdcPtrToArg(&curves));
  // The first model's own two lines plus the two copies.
  EXPECT_EQ(curves, 4);
  shot(0, "zar_pasted_copy");
}

std::string
slurp(const std::string &path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(ZarWindows, WrittenAndReadBackThroughTheFileBoxes)
{
  // A point, two curves and a point inside a group, so that the comparison below covers nesting as
  // well as single objects.
  const std::string name =
      write("trip.mod", "define point p = { 1 2 3 }\n" + std::string(kTwoLines) +
                            "group start g\ndefine point q = { 4 5 6 }\n"
                            "group end\n");
  xth::at(150, [&] { choose_file(name); });
  ASSERT_EQ(ZarReadModel(), 1);
  // A name without suffix gets ".mod"; a ".mod" name chosen for the XDR file gets ".zar".
  const std::string base = "/tmp/zr_xt_" + std::to_string(getpid()) + "_out";
  // Listed before anything is written, so the files are deleted even when one of the ASSERT lines
  // ends the test early.
  files_.insert(files_.end(), {base + ".mod", base + ".mod.zar", base + "2.mod", base + "2.zar"});
  xth::at(150, [&] { choose_file(base); });
  EXPECT_EQ(ZarWriteModel(), 1);
  xth::at(150, [&] { choose_file(base + ".mod"); });
  EXPECT_EQ(ZarWriteXdrModel(), 1);
  xth::at(150, [&] { choose_file(base + ".mod"); });
  ASSERT_EQ(ZarReadModel(), 1);
  // This is the name the binary write produced: the chosen name ended in .mod and .zar was added
  // to it.
  xth::at(150, [&] { choose_file(base + ".mod.zar"); });
  ASSERT_EQ(ZarReadXdrModel(), 1);
  ASSERT_EQ(num_mods, 3);
  EXPECT_EQ(slurp(base + ".mod").rfind("configure version 300\ndefine point p = {", 0), 0u);
  // The script of the script-read model and the binary file of the binary-read one are the
  // files they were read from.
  focus_model = 1;
  xth::at(150, [&] { choose_file(base + "2"); });
  EXPECT_EQ(ZarWriteModel(), 1);
  focus_model = 2;
  xth::at(150, [&] { choose_file(base + "2"); });
  EXPECT_EQ(ZarWriteXdrModel(), 1);
  EXPECT_EQ(slurp(base + "2.mod"), slurp(base + ".mod"));
  EXPECT_EQ(slurp(base + "2.zar"), slurp(base + ".mod.zar"));
  // A cancelled box writes nothing.
  xth::at(150, [&] {
    VyxScrollboxCallbackRec rec{-1, nullptr, 0, 0, 0};
    XtCallCallbacks(XtNameToWidget(toplevel, "frame.filescroll"), XtNcallback, &rec);
  });
  EXPECT_EQ(ZarWriteModel(), 0);
}

/// Presses the button of that label in the message box that is up.
void
answer_box(const char *label)
{
  Widget box = XtNameToWidget(toplevel, "message");
  if (!box) {
    ADD_FAILURE() << "no message box";
    return;
  }
  auto *bc = reinterpret_cast<CompositeWidget>(box);
  for (Cardinal i = 0; i < bc->composite.num_children; ++i) {
    char *text = nullptr;
    XtVaGetValues(bc->composite.children[i], "vyxLabel", &text, nullptr);
    if (text && std::string(text) == label)
      xth::click(bc->composite.children[i], 3, 3);
  }
}

TEST_F(ZarWindows, ClosingTheOnlyWindowLeavesNoModel)
{
  const std::string name = write("one.mod", kTwoLines);
  ASSERT_EQ(ZarReadModelHelp(name.c_str(), 0), 0);
  xth::pump();
  // An object is selected first, so that closing the window has a selection and a collector count
  // to empty.
  click(0, on(0, true));
  ASSERT_EQ(select_info->num_selected, 1);
  EXPECT_EQ(ZarModelAvail(), 1);
  auto w = reinterpret_cast<Widget>(send(mod_tbl[0].window, "getWidget"));
  Widget grip = XtNameToWidget(w, "closeGrip");
  ASSERT_NE(grip, nullptr);
  // Scheduled before the click on the grip, because the click brings up a box that waits for its
  // answer.
  xth::at(400, [] { answer_box("Ok"); });
  xth::click(grip, 5, 5);
  xth::pump_for(300);
  // The entry stays in the table and is only marked as removed, with its geometry set to 0. With
  // no other model left the focus becomes -1.
  EXPECT_EQ(mod_tbl[0].removed, 1);
  EXPECT_EQ(mod_tbl[0].geom, 0u);
  EXPECT_EQ(select_info->num_selected, 0);
  EXPECT_EQ(focus_model, -1);
  EXPECT_EQ(ZarModelAvail(), 0);
  EXPECT_EQ(collection(1), "Curves: 0");
}

TEST_F(ZarWindows, AnArcThroughThreeSelectedPoints)
{
  ASSERT_EQ(ZarNewModel(), 1);
  send(mod_tbl[0].window, "grabFocus");
  // The points are added to the selection directly and not picked, so the selection has to be told
  // its model.
  select_info->select_model = 0;
  const GeoCoord pts[3] = {{1, 0, 0}, {0, 0, 0}, {0, 1, 0}};
  for (int i = 0; i < 3; ++i) {
    GeoCoord p = pts[i];
    const std::string n = "p" + std::to_string(i);
    const OdcObject pt =
        OdcSendFactoryMsg(PointClass, "new", OdcPtrToArg(&p), OdcPtrToArg(n.c_str()), 0, 0, 0);
    send(mod_tbl[0].geom, "addPoint", pt);
    // ZarDefineArc works from the selection, which receives the points in the order of the array.
    ZarSelectAdd(select_info, pt);
  }
  EXPECT_EQ(ZarDefineArc(), 1);
  int curves = 0;
  send(mod_tbl[0].geom, "numberOfCurves", OdcPtrToArg(&curves));
  EXPECT_EQ(curves, 1);
  EXPECT_EQ(ZarShowAll(), 1);
  // The selection is drawn again after the view has been fitted, so the screenshot shows it too.
  ZarSelectDisplay(select_info);
  shot(0, "zar_arc");
  EXPECT_FALSE(lit(0, true).empty());
}

} // namespace
