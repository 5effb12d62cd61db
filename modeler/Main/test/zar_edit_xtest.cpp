// The sweep and modify commands on a virtual display, picked in their menus' widgets, with their
// own dialogs answered by input scheduled inside the dialogs' loops: a box swept from one face,
// a merged curve and curves split into equal pieces, a merged patch and merged nodes, each drawn
// and kept as a screenshot.
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>

#include <X11/CompositeP.h>
#include <X11/StringDefs.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Col/zr_winmgr.h"
#include "Dgb/test/dgb_drive.h"
#include "Dgb/zr_dgb.h"
#include "Geo/geo_pick.h"
#include "Main/zar_curve_edit.h"
#include "Main/zar_models.h"
#include "Main/zar_select.h"
#include "Main/zar_surf_edit.h"
#include "Main/zar_sweep.h"
#include "Main/zar_windows.h"
#include "Men/zr_men.h"
#include "Uik/uik_interp.h"
#include "Utl/utl_mm.h"
#include "Xtk/command.h"
#include "Xtk/test/xtest_host.h"

// What the program's own globals file defines.
Widget dial_widget = nullptr;
TdgCtxPtr ctx = nullptr;
OdcObject gbl_win_mgr = 0;
void
ResetModView(struct _VyxTdgView *)
{
}

ODC_DECLARE_CLASS(Point);
ODC_DECLARE_CLASS(Line);
ODC_DECLARE_CLASS(SplCrv);

namespace {

using namespace dgbt;

OdcReturnVal
send(OdcObject t, OdcMsg m, OdcArg a1 = 0, OdcArg a2 = 0, OdcArg a3 = 0)
{
  return OdcSendMsg(t, m, a1, a2, a3, 0, 0, 0);
}

OdcArg
P(const void *p)
{
  return OdcPtrToArg(p);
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

/// Picks the option of that label, and the popup entry, in the menu's own widget as a click on
/// it does; the option must be available. The menu is opened as a root first.
void
pick(UikCluster menu, const char *label, int popup = 0)
{
  int n = 0;
  ClsterFrame *const *roots = uik_test_roots(&n);
  bool open = false;
  for (int i = 0; i < n; ++i)
    open = open || roots[i]->cluster == menu;
  if (!open) {
    ASSERT_EQ(UikInterpClster(menu, nullptr, nullptr), 1);
  }
  xth::pump();
  int option = -1;
  for (unsigned i = 0; i < menu->num_opts; ++i)
    if (std::string(menu->opts[i]->print_name) == label)
      option = int(i);
  ASSERT_GE(option, 0) << label;
  ASSERT_NE(menu->opts[option]->avail, nullptr);
  ASSERT_EQ(menu->opts[option]->avail(label), 1) << label << " is not available";
  Widget widget = nullptr;
  auto *top = reinterpret_cast<CompositeWidget>(toplevel);
  for (Cardinal i = 0; i < top->composite.num_children; ++i) {
    char **strings = nullptr;
    Widget w = top->composite.children[i];
    if (std::string(XtName(w)) != "menu")
      continue;
    XtVaGetValues(w, "vyxMenuStrings", &strings, nullptr);
    if (strings && strings[0] && std::string(strings[0]) == menu->print_name)
      widget = w;
  }
  ASSERT_NE(widget, nullptr) << menu->print_name;
  XtVyxMenuData data{short(option), short(popup)};
  XtCallCallbacks(widget, XtNcallback, &data);
  xth::pump();
}

class ZarEditX : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(xth::open(1300, 1000, {"*TdGraphics.background: black"}));
    xth::watchdog(90);
    gbl_win_mgr = OdcSendFactoryMsg(WinMgrClass, "new", 0, 0, 0, 0, 0);
    MakeSelectDgb(ZarDisplayCallback, nullptr, ZarWireframeCallback, nullptr);
    ShowSelectDgb();
    saved_select_ = select_info;
    saved_cut_ = cut_info;
    select_info = ZarSelectInit();
    cut_info = ZarCutInit();
    zar_models_reset();
    zar_sweep_reset();
    zar_curve_edit_reset();
    zar_surf_edit_reset();
    xth::pump();
    ASSERT_EQ(ZarNewModel(), 1);
    send(mod_tbl[0].window, "grabFocus");
    select_info->select_model = 0;
    g = mod_tbl[0].geom;
  }
  void TearDown() override
  {
    uik_test_close_roots();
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
    xth::clear_watchdog();
    xth::close();
  }
  OdcObject point(GeoCoord p, const std::string &name)
  {
    const OdcObject pt = OdcSendFactoryMsg(PointClass, "new", P(&p), P(name.c_str()), 0, 0, 0);
    send(g, "addPoint", pt);
    return pt;
  }
  OdcObject curve(std::vector<GeoCoord> pts, const char *name)
  {
    const OdcObject c =
        pts.size() == 2
            ? OdcSendFactoryMsg(LineClass, "new", P(&pts[0]), P(&pts[1]), P(name), 0, 0)
            : OdcSendFactoryMsg(SplCrvClass, "new", OdcArg(pts.size()), P(pts.data()), P(name),
                                0, 0);
    send(g, "addCurve", c);
    return c;
  }
  int count(const char *selector) const
  {
    int n = -1;
    send(g, selector, P(&n));
    return n;
  }
  std::vector<int> counts() const
  {
    return {count("numberOfPoints"), count("numberOfCurves"), count("numberOfSurfaces")};
  }
  std::vector<OdcObject> items(int kind) const
  {
    std::vector<OdcObject> out;
    auto *list = reinterpret_cast<OdcObject *>(send(g, "itemList"));
    for (OdcObject *p = list; p && *p; ++p)
      if (ZarClassify(*p) == kind)
        out.push_back(*p);
    utl_free(list);
    return out;
  }
  static void select(const std::vector<OdcObject> &objects)
  {
    ZarSelectClear(select_info);
    for (OdcObject o : objects)
      ZarSelectAdd(select_info, o);
  }
  static Widget area()
  {
    auto w = reinterpret_cast<Widget>(send(mod_tbl[0].window, "getWidget"));
    return w ? XtNameToWidget(w, "tdg") : nullptr;
  }
  /// Lit pixels of the model's drawing area, after a fit of the view; kept as a screenshot.
  static int shot(const char *name)
  {
    ZarShowAll();
    ZarSelectDisplay(select_info);
    xth::pump_for(200);
    const xth::Capture c = xth::capture(area());
    xth::screenshot(c, name);
    const uint32_t bg = c.at(0, 0);
    int lit = 0;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        lit += c.at(x, y) != bg;
    return lit;
  }

  OdcObject g = 0;
  SelectInfo saved_select_ = nullptr;
  CutInfo saved_cut_ = nullptr;
};

TEST_F(ZarEditX, ABoxSweptFromOneFaceThroughTheVectorDialog)
{
  const GeoCoord square[4] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
  std::vector<OdcObject> corners;
  for (int i = 0; i < 4; ++i)
    corners.push_back(point(square[i], "P" + std::to_string(i)));
  select(corners);
  ASSERT_EQ(ZarDefinePatchByCorners(), 1);
  std::vector<OdcObject> face;
  for (int kind : {3, 2, 1})
    for (OdcObject o : items(kind))
      face.push_back(o);
  select(face);
  std::string shown;
  xth::at(300, [&] {
    shown = text_of(item(2)) + " " + text_of(item(4)) + " " + text_of(item(6));
    retype(item(6), "1");
  });
  xth::at(900, [] { press("Accept"); });
  pick(&SweepMenu, "Sweep/Extrude", 0);
  EXPECT_EQ(shown, "0 0 0");
  EXPECT_EQ(counts(), (std::vector<int>{8, 12, 6}));
  EXPECT_EQ(select_info->num_selected, 9); // the copies
  // The translate dialog offers the sweep's vector; cancelled, nothing moves.
  xth::at(300, [&] {
    shown = text_of(item(2)) + " " + text_of(item(4)) + " " + text_of(item(6));
    press("Cancel");
  });
  pick(&SweepMenu, "Translate/Move", 0);
  EXPECT_EQ(shown, "0 0 1");
  EXPECT_GT(shot("zar_swept_box"), 0);
}

TEST_F(ZarEditX, ACurveMergedAndSplitInEqualSegmentsThroughTheCountDialog)
{
  const OdcObject a = curve({{0, 0, 0}, {1, 0.5f, 0}, {2, 0, 0}}, "a");
  const OdcObject b = curve({{3, 0, 0}, {2, 0, 0}}, "b");
  const OdcObject c = curve({{3, 0, 0}, {4, -0.5f, 0}, {5, 0, 0}}, "c");
  select({b, c, a});
  pick(&ModifyMenu, "Merge Curves");
  ASSERT_EQ(counts(), (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(int(send(items(2)[0], "getNumSegments")), 21);
  EXPECT_GT(shot("zar_merged_curve"), 0);
  select(items(2));
  std::string shown;
  xth::at(300, [&] {
    shown = text_of(item(2));
    retype(item(2), "4");
  });
  xth::at(900, [] { press("Accept"); });
  pick(&ModifyMenu, "Split Curve", 1);
  EXPECT_EQ(shown, "3");
  EXPECT_EQ(counts(), (std::vector<int>{3, 4, 0}));
  // A count of 0 typed in is refused with the message and the model stays.
  select(items(2));
  xth::at(300, [] {
    retype(item(2), "0");
    press("Accept");
  });
  bool told = false;
  xth::at(900, [&] {
    told = XtNameToWidget(toplevel, "message") != nullptr;
    answer_box("OK");
  });
  EXPECT_EQ(ZarSplitCrvInSegments(), 0);
  EXPECT_TRUE(told);
  EXPECT_EQ(counts(), (std::vector<int>{3, 4, 0}));
}

TEST_F(ZarEditX, PatchesMergedAndNodesMergedThroughTheToleranceDialog)
{
  std::vector<OdcObject> p;
  for (int i = 0; i < 6; ++i)
    p.push_back(point({float(i % 3), float(i / 3), 0}, "g" + std::to_string(i)));
  for (const auto &corners : {std::vector<OdcObject>{p[0], p[1], p[4], p[3]},
                              std::vector<OdcObject>{p[1], p[2], p[5], p[4]}}) {
    select(corners);
    ASSERT_EQ(ZarDefinePatchByCorners(), 1);
  }
  select(items(3));
  pick(&ModifyMenu, "Merge Surfaces");
  EXPECT_EQ(count("numberOfSurfaces"), 3);
  ASSERT_EQ(select_info->num_selected, 1);
  EXPECT_GT(shot("zar_merged_patch"), 0);
  // A point 0.25 from a corner: found, then merged with the tolerance offered.
  point({0, 0.25f, 0}, "near");
  xth::at(300, [] { answer_box("OK"); });
  ASSERT_EQ(ZarNearestNodes(), 1);
  std::string offered, text;
  xth::at(300, [&] {
    text = text_of(item(1));
    offered = text_of(item(2));
  });
  xth::at(800, [] { press("Accept"); });
  xth::at(1300, [] { answer_box("OK"); });
  ASSERT_EQ(ZarDeleteDuplicateNodes(), 1);
  EXPECT_EQ(text, "tolerance for nodal equivalence");
  EXPECT_NEAR(std::strtod(offered.c_str(), nullptr), 0.251, 1e-6);
  EXPECT_EQ(count("numberOfPoints"), 6);
}

} // namespace
