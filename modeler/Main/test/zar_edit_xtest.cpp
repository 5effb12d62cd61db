// The sweep and modify commands on a virtual display, picked in their menus' widgets, with their
// own dialogs answered by input scheduled inside the dialogs' loops: a box swept from one face,
// a merged curve and curves split into equal pieces, a merged patch and merged nodes, and the
// other options of both menus, each drawn and kept as a screenshot.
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
{}

ODC_DECLARE_CLASS(Point);
ODC_DECLARE_CLASS(Line);
ODC_DECLARE_CLASS(SplCrv);
ODC_DECLARE_CLASS(PlnPatch);
ODC_DECLARE_CLASS(SplPatch);

namespace {

using namespace dgbt;

OdcReturnVal
send(OdcObject t, OdcMsg m, OdcArg a1 = 0, OdcArg a2 = 0, OdcArg a3 = 0)
{
  // Fills the arguments a message does not use with zeros, as OdcSendMsg takes a fixed number of
  // them.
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
    // Recorded as a failure and left at once, since this often runs from scheduled input and the
    // null box must not be used below.
    ADD_FAILURE() << "no message box";
    return;
  }
  // The children are read straight from the widget's composite part, which is why the private Xt
  // headers are included.
  auto *bc = reinterpret_cast<CompositeWidget>(box);
  for (Cardinal i = 0; i < bc->composite.num_children; ++i) {
    // Xt leaves the variable alone for a child without this resource, so the null set here marks a
    // child that is no labelled button.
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
  // A menu that is already a root is used as it is, so a test can pick from the same menu several
  // times.
  int n = 0;
  ClsterFrame *const *roots = uik_test_roots(&n);
  bool open = false;
  for (int i = 0; i < n; ++i)
    open = open || roots[i]->cluster == menu;
  if (!open) {
    // An ASSERT here ends pick and not the test that called it; the test's own checks then show
    // what was not done.
    ASSERT_EQ(UikInterpClster(menu, nullptr, nullptr), 1);
  }
  xth::pump();
  // Stays -1 when no option has the label, which the check after the loop reports by name.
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
    // Several menus can be up and their widgets share the name "menu", so the right one is found
    // by its first string, the menu's title.
    XtVaGetValues(w, "vyxMenuStrings", &strings, nullptr);
    if (strings && strings[0] && std::string(strings[0]) == menu->print_name)
      widget = w;
  }
  ASSERT_NE(widget, nullptr) << menu->print_name;
  XtVyxMenuData data{short(option), short(popup)};
  // The callbacks run inside this call, and with them the command and the loop of its dialog.
  // Input for a dialog must therefore be scheduled before pick is called.
  XtCallCallbacks(widget, XtNcallback, &data);
  xth::pump();
}

// Runs the commands against real windows. SetUp opens the display first and TearDown closes it
// last, with the window manager, models and menus living in between; the selection and cut buffer
// are parked and restored around each test.
class ZarEditX : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(xth::open(1300, 1000, {"*TdGraphics.background: black"}));
    // Guards against a dialog that never gets its answer, whose loop would otherwise keep the test
    // waiting.
    xth::watchdog(90);
    gbl_win_mgr = OdcSendFactoryMsg(WinMgrClass, "new", 0, 0, 0, 0, 0);
    MakeSelectDgb(ZarDisplayCallback, nullptr, ZarWireframeCallback, nullptr);
    ShowSelectDgb();
    saved_select_ = select_info;
    saved_cut_ = cut_info;
    select_info = ZarSelectInit();
    cut_info = ZarCutInit();
    zar_models_reset();
    // These commands remember the values last accepted in their dialogs. Resetting them lets each
    // test rely on the first offers, such as a vector of 0 0 0 or 3 segments.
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
    // Menus go first, while the models and the selection their options work on still exist.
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
    // Freed after the windows and before the display is closed, since widgets cannot be taken down
    // without their connection.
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
    // Two points make a line and any other number a spline, so the class of the result depends on
    // the length of pts.
    const OdcObject c =
        pts.size() == 2 ? OdcSendFactoryMsg(LineClass, "new", P(&pts[0]), P(&pts[1]), P(name), 0, 0)
                        : OdcSendFactoryMsg(SplCrvClass, "new", OdcArg(pts.size()), P(pts.data()),
                                            P(name), 0, 0);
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
    // The array ends at a null entry and is released below; the objects in it stay with the model.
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
    // Null if the window has no widget or the widget has no child of that name.
    auto w = reinterpret_cast<Widget>(send(mod_tbl[0].window, "getWidget"));
    return w ? XtNameToWidget(w, "tdg") : nullptr;
  }
  /// Lit pixels of the model's drawing area, after a fit of the view; kept as a screenshot.
  static int shot(const char *name)
  {
    ZarShowAll();
    ZarSelectDisplay(select_info);
    // Gives the drawing time to arrive, as the capture takes whatever is on the screen at that
    // moment.
    xth::pump_for(200);
    const xth::Capture c = xth::capture(area());
    xth::screenshot(c, name);
    // The corner pixel stands for the background, so the count means something as long as the
    // fitted view draws nothing there.
    const uint32_t bg = c.at(0, 0);
    int lit = 0;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        lit += c.at(x, y) != bg;
    return lit;
  }

  static GeoCoord where(OdcObject pt)
  {
    GeoCoord p{0, 0, 0};
    send(pt, "location", P(&p));
    return p;
  }
  static GeoCoord at(OdcObject curve, float u)
  {
    GeoCoord p{0, 0, 0};
    send(curve, "evaluate", P(&u), P(&p));
    return p;
  }
  static void expect_near(GeoCoord a, GeoCoord b, float tol)
  {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
  }
  OdcObject surface(OdcObject patch)
  {
    send(g, "addSurface", patch);
    return patch;
  }

  OdcObject g = 0;
  SelectInfo saved_select_ = nullptr;
  CutInfo saved_cut_ = nullptr;
};

TEST_F(ZarEditX, ABoxSweptFromOneFaceThroughTheVectorDialog)
{
  // The corners go round the square; a row by row order would make the outline cross itself.
  const GeoCoord square[4] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
  std::vector<OdcObject> corners;
  for (int i = 0; i < 4; ++i)
    corners.push_back(point(square[i], "P" + std::to_string(i)));
  select(corners);
  ASSERT_EQ(ZarDefinePatchByCorners(), 1);
  std::vector<OdcObject> face;
  // Selects the patch, its four edges and its four corners, nine items in all.
  for (int kind : {3, 2, 1})
    for (OdcObject o : items(kind))
      face.push_back(o);
  select(face);
  std::string shown;
  // Scheduled ahead of pick, which returns once the dialog is closed. The lambda may hold shown by
  // reference because it runs while this test waits in that call.
  xth::at(300, [&] {
    // Items 2, 4 and 6 are the x, y and z fields; they are read before the 1 is typed into z.
    shown = text_of(item(2)) + " " + text_of(item(4)) + " " + text_of(item(6));
    retype(item(6), "1");
  });
  xth::at(900, [] { press("Accept"); });
  pick(&SweepMenu, "Sweep/Extrude", 0);
  EXPECT_EQ(shown, "0 0 0");
  // A box: 4 + 4 corners, 4 edges below, 4 above and 4 upright, and the old face, its copy and 4
  // sides.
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
  // b runs from 3 back to 2, against the other two, and the selection below starts with it.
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
  // Four pieces have three points between them.
  EXPECT_EQ(counts(), (std::vector<int>{3, 4, 0}));
  // A count of 0 typed in is refused with the message and the model stays.
  select(items(2));
  xth::at(300, [] {
    retype(item(2), "0");
    press("Accept");
  });
  // Noted while the box is up; once the command has returned it can no longer be seen.
  bool told = false;
  xth::at(900, [&] {
    told = XtNameToWidget(toplevel, "message") != nullptr;
    answer_box("OK");
  });
  // Called directly and not through pick, which would not pass on the return value.
  EXPECT_EQ(ZarSplitCrvInSegments(), 0);
  EXPECT_TRUE(told);
  EXPECT_EQ(counts(), (std::vector<int>{3, 4, 0}));
}

TEST_F(ZarEditX, PatchesMergedAndNodesMergedThroughTheToleranceDialog)
{
  std::vector<OdcObject> p;
  // The whole-number division sets the row: g0 to g2 lie at y = 0 and g3 to g5 at y = 1, with x
  // running 0, 1, 2 in each.
  for (int i = 0; i < 6; ++i)
    p.push_back(point({float(i % 3), float(i / 3), 0}, "g" + std::to_string(i)));
  // The two outlines share the edge from p[1] to p[4], along which they can be merged.
  for (const auto &corners : {std::vector<OdcObject>{p[0], p[1], p[4], p[3]},
                              std::vector<OdcObject>{p[1], p[2], p[5], p[4]}}) {
    select(corners);
    ASSERT_EQ(ZarDefinePatchByCorners(), 1);
  }
  select(items(3));
  pick(&ModifyMenu, "Merge Surfaces");
  // The merged patch is added and the two it came from stay, so three are counted.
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
  // The times follow the dialogs: the fields are read, the tolerance is accepted, and then the box
  // that reports the result is answered.
  xth::at(800, [] { press("Accept"); });
  xth::at(1300, [] { answer_box("OK"); });
  ASSERT_EQ(ZarDeleteDuplicateNodes(), 1);
  EXPECT_EQ(text, "tolerance for nodal equivalence");
  // The offer lies a little above the distance just found, 0.25, so the pair falls within it.
  EXPECT_NEAR(std::strtod(offered.c_str(), nullptr), 0.251, 1e-6);
  // Six grid points and the near one were seven; the merge removes one.
  EXPECT_EQ(count("numberOfPoints"), 6);
}

TEST_F(ZarEditX, TheOtherSweepMenuOptionsWithTheirDialogs)
{
  // About the z axis by 90 degrees: a quarter circle to the turned copy.
  select({point({1, 0, 0}, "p")});
  xth::at(300, [] {
    retype(item(2), "90");
    tick(5, 2);
  });
  xth::at(900, [] { press("Accept"); });
  pick(&SweepMenu, "Sweep/Extrude", 1);
  // The point and its turned copy, with the arc between them.
  EXPECT_EQ(counts(), (std::vector<int>{2, 1, 0}));
  ASSERT_EQ(select_info->num_selected, 1);
  // A quarter turn about z takes (1, 0, 0) to (0, 1, 0); the sweep leaves this copy selected for
  // the next option.
  expect_near(where(select_info->selected[0]), {0, 1, 0}, 1e-5f);
  // Mirrored in x = 3.
  xth::at(300, [] {
    tick(1, 0);
    retype(item(2), "3");
  });
  xth::at(900, [] { press("Accept"); });
  pick(&SweepMenu, "Mirror about axis");
  EXPECT_EQ(counts(), (std::vector<int>{3, 1, 0}));
  // Mirroring x = 0 in x = 3 gives 2 * 3 - 0 = 6. The point count rises by one and no curve joins
  // the two.
  expect_near(where(select_info->selected[0]), {6, 1, 0}, 1e-5f);
  // The ellipse dialog offers 24 points on the unit circle.
  std::vector<std::string> offered;
  xth::at(300, [&] {
    for (int i : {2, 4, 6, 8})
      offered.push_back(text_of(item(i)));
  });
  xth::at(900, [] { press("Accept"); });
  pick(&SweepMenu, "Generate Curve", 0);
  // The number of points, two radii of 1 and a full turn of 360 degrees.
  EXPECT_EQ(offered, (std::vector<std::string>{"24", "1", "1", "360"}));
  EXPECT_EQ(count("numberOfPoints"), 3 + 24);
  // Boundary curves of a spline patch, and a line over a planar one between two points.
  std::vector<GeoCoord> grid;
  // The four points go row by row with x running fastest; they start at x = 10, clear of the
  // circle and the earlier points.
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i)
      grid.push_back({float(i) + 10, float(j), 0});
  const OdcObject spl =
      surface(OdcSendFactoryMsg(SplPatchClass, "new", 2, 2, P(grid.data()), P("s"), 0));
  select({spl});
  pick(&SweepMenu, "Bounding Curves of Face");
  // The arc of the first sweep is still there, and the patch adds its four sides.
  EXPECT_EQ(count("numberOfCurves"), 1 + 4);
  EXPECT_EQ(select_info->num_selected, 5);
  const GeoCoord sq[4] = {{20, 0, 0}, {22, 0, 0}, {22, 2, 0}, {20, 2, 0}};
  const OdcObject pln = surface(OdcSendFactoryMsg(PlnPatchClass, "new", 4, P(sq), P("f"), 0, 0));
  select({point({20.5f, 0.5f, 0}, "a"), pln, point({21.5f, 1.5f, 0}, "b")});
  pick(&SweepMenu, "Overlay Curve on Face");
  ASSERT_EQ(select_info->num_selected, 4);
  // The three picked items come first in the selection, so the new curve is the one at index 3.
  const OdcObject made = select_info->selected[3];
  EXPECT_NE(send(made, "isKindOf", P(LineClass)), 0u);
  expect_near(at(made, 1), {21.5f, 1.5f, 0}, 1e-6f);
  EXPECT_GT(shot("zar_sweep_menu"), 0);
}

TEST_F(ZarEditX, TheOtherModifyMenuOptionsWithTheirDialogs)
{
  // Split at the point the dialog offers: the curve's middle.
  const OdcObject arch = curve({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, "arch");
  select({arch});
  std::string offered;
  xth::at(300, [&] { offered = text_of(item(2)) + " " + text_of(item(4)); });
  xth::at(900, [] { press("Accept"); });
  pick(&ModifyMenu, "Split Curve", 0);
  // Compares just the leading digit of x and leaves the rest of the printed number open.
  EXPECT_EQ(offered.substr(0, 1), "1");
  EXPECT_EQ(counts(), (std::vector<int>{1, 2, 0}));
  ASSERT_EQ(select_info->num_selected, 1);
  expect_near(where(select_info->selected[0]), {1, 1, 0}, 1e-3f);
  // Cut with the plane x = 0.5 typed as three points: the first piece is split.
  select(items(2));
  xth::at(300, [] {
    const char *rows[3][3] = {{"0.5", "0", "0"}, {"0.5", "1", "0"}, {"0.5", "0", "1"}};
    for (const auto &r : rows) {
      // The same three fields serve for each row, so a point has to be added before the next one
      // is typed. The three points share x = 0.5 and are not in line, so they fix the plane.
      retype(item(5), r[0]);
      retype(item(6), r[1]);
      retype(item(7), r[2]);
      press("Add");
    }
  });
  // Later than in the other dialogs, because nine fields and three presses of Add come before it.
  xth::at(1500, [] { press("Accept"); });
  pick(&ModifyMenu, "Cut Curve with Plane");
  // The pieces cover x from 0 to 1 and from 1 to 2, so the plane meets one of them: one more curve
  // and one more point.
  EXPECT_EQ(counts(), (std::vector<int>{2, 3, 0}));
  ASSERT_EQ(select_info->num_selected, 1);
  EXPECT_NEAR(where(select_info->selected[0]).x, 0.5f, 1e-3f);
  // Two curve ends pulled onto a point.
  const OdcObject hub = point({5, 5, 0}, "hub");
  // The start of c1 lies 0.01 from the hub and the end of c2 0.02, so both kinds of end are tried.
  const OdcObject c1 = curve({{5.01f, 5, 0}, {6, 5, 0}}, "c1");
  const OdcObject c2 = curve({{5, 6, 0}, {5, 5.02f, 0}}, "c2");
  select({c1, c2, hub});
  pick(&ModifyMenu, "Congruent Edges At Point");
  // A tolerance of 0, because the ends must take over the point's coordinates and not just come
  // close.
  expect_near(at(c1, 0), {5, 5, 0}, 0);
  expect_near(at(c2, 1), {5, 5, 0}, 0);
  // The nearest nodes: the message box, then both selected.
  xth::at(300, [] { answer_box("OK"); });
  pick(&ModifyMenu, "Check Duplicate Nodes", 0);
  EXPECT_EQ(select_info->num_selected, 2);
  // Patch flags and orientation.
  const GeoCoord sq[4] = {{0, 0, 3}, {1, 0, 3}, {1, 1, 3}, {0, 1, 3}};
  const OdcObject pln = surface(OdcSendFactoryMsg(PlnPatchClass, "new", 4, P(sq), P("f"), 0, 0));
  select({pln});
  pick(&ModifyMenu, "Set Interior/Exterior Patch", 0);
  // Entry 0 of the popup sets the flag and entry 1 clears it again; the patch stays selected from
  // one pick to the next.
  EXPECT_EQ(send(pln, "getInteriorFlag"), 1u);
  pick(&ModifyMenu, "Set Interior/Exterior Patch", 1);
  EXPECT_EQ(send(pln, "getInteriorFlag"), 0u);
  GeoCoord before{0, 0, 0}, after{0, 0, 0};
  // Read before the pick, since the command turns the same patch round in place.
  send(pln, "normal", P(&before));
  pick(&ModifyMenu, "Reverse Patch Geometry");
  send(pln, "normal", P(&after));
  expect_near(after, {-before.x, -before.y, -before.z}, 1e-6f);
  EXPECT_GT(shot("zar_modify_menu"), 0);
}

} // namespace
