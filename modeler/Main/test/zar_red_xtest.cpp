// The radial-edge commands on a virtual display: the three outcomes of building the database
// with their message boxes, and screenshots of a closed solid with its key features
// highlighted, the window of extracted features and a replaced patch.
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>

#include <X11/CompositeP.h>

#include <string>
#include <vector>

#include "Col/zr_winmgr.h"
#include "Dgb/test/dgb_drive.h"
#include "Dgb/zr_dgb.h"
#include "Gobj/test/red_model_fixture.h"
#include "Main/zar_models.h"
#include "Main/zar_red.h"
#include "Main/zar_select.h"
#include "Main/zar_windows.h"
#include "Men/zr_men.h"
#include "Utl/utl_mm.h"
#include "Xtk/test/xtest_host.h"

// What the program's own globals file defines.
Widget dial_widget = nullptr;
TdgCtxPtr ctx = nullptr;
OdcObject gbl_win_mgr = 0;
// Does nothing, so a call from the linked program code leaves the view as it is.
void
ResetModView(struct _VyxTdgView *)
{}

ODC_DECLARE_CLASS(Point);

namespace {

// Shortens message sends to at most three arguments; the remaining places are filled with zeros.
OdcReturnVal
send(OdcObject t, OdcMsg m, OdcArg a1 = 0, OdcArg a2 = 0, OdcArg a3 = 0)
{
  return OdcSendMsg(t, m, a1, a2, a3, 0, 0, 0);
}

// Acknowledges the message box that comes up within the blocking call, counting it.
int g_boxes = 0;
// Must be called before the command that puts up the box, because that command does not return
// until the box is answered. The click is queued and runs from the event loop inside the blocking
// call. If the box is not found, the assertion leaves only the queued function, and g_boxes stays
// as it was.
void
acknowledge_next()
{
  xth::at(300, [] {
    Widget box = XtNameToWidget(toplevel, "acknowledge");
    ASSERT_NE(box, nullptr);
    ++g_boxes;
    xth::click(xth::nth_child(box, 0), 4, 4);
  });
}

// Gives each test a display of its own, the selection dialog and fresh global state. The windows
// here are real, so events have to be pumped before anything is clicked or captured.
class ZarRedWindows : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(xth::open(1300, 1000, {"*TdGraphics.background: black"}));
    // Bounds a test that hangs, for instance in a message box that nobody acknowledges.
    xth::watchdog(90);
    gbl_win_mgr = OdcSendFactoryMsg(WinMgrClass, "new", 0, 0, 0, 0, 0);
    // The dialog is made with its display and wireframe callbacks before it is shown.
    MakeSelectDgb(ZarDisplayCallback, nullptr, ZarWireframeCallback, nullptr);
    ShowSelectDgb();
    saved_select_ = select_info;
    saved_cut_ = cut_info;
    select_info = ZarSelectInit();
    cut_info = ZarCutInit();
    zar_models_reset();
    g_boxes = 0;
    xth::pump();
  }
  void TearDown() override
  {
    // Freed in the order database, models, windows, window manager; the display is closed last
    // because the windows need it until then.
    if (radial_edge)
      send(radial_edge, "free");
    radial_edge = 0;
    closed_region = 1;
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
  /// A new window whose model the filler makes, shown whole and current.
  template <class Fill> static int model_window(Fill fill)
  {
    EXPECT_EQ(ZarNewModel(), 1);
    const int index = num_mods - 1;
    // Filled before the view is set, so that ZarShowAll has the geometry to fit.
    fill(mod_tbl[index].geom);
    send(mod_tbl[index].window, "grabFocus");
    // ZarShowAll takes no model argument, so the new model has to be the current one before the
    // call.
    focus_model = index;
    ZarShowAll();
    xth::pump_for(100);
    return index;
  }
  // Finds the drawing area inside a model's window, or null when the window has no widget or the
  // widget has no child of that name.
  static Widget area(int index)
  {
    auto w = reinterpret_cast<Widget>(send(mod_tbl[index].window, "getWidget"));
    return w ? XtNameToWidget(w, "tdg") : nullptr;
  }
  // Raises the window and lets it redraw before the capture, since another model's window may be
  // lying over it. Only the drawing area is captured, without the frame.
  static void shot(int index, const char *name)
  {
    send(mod_tbl[index].window, "raiseWindow");
    xth::pump_for(200);
    xth::screenshot(xth::capture(area(index)), name);
  }
  // The octree messages come before the search, and the tolerance is passed by address.
  static OdcObject point_at(int index, GeoCoord at)
  {
    float tol = 1e-5f;
    send(mod_tbl[index].geom, "octTreeBndBox");
    send(mod_tbl[index].geom, "insertInOctTree");
    return static_cast<OdcObject>(send(mod_tbl[index].geom, "locatePoint", P(&at), P(&tol)));
  }
  static OdcArg P(const void *p)
  {
    return OdcPtrToArg(p);
  }

  SelectInfo saved_select_ = nullptr;
  CutInfo saved_cut_ = nullptr;
};

// The three models stay open together at indices 0, 1 and 2. Each becomes current when it is made,
// so ZarCreateRED takes the newest one.
TEST_F(ZarRedWindows, TheThreeOutcomesOfBuildingTheDatabase)
{
  // Points and curves only.
  model_window([](OdcObject m) {
    const GeoCoord a{0, 0, 0}, b{1, 1, 1};
    send(m, "addPoint", OdcSendFactoryMsg(PointClass, "new", P(&a), P("p"), 0, 0, 0));
    send(m, "addPoint", OdcSendFactoryMsg(PointClass, "new", P(&b), P("q"), 0, 0, 0));
  });
  acknowledge_next();
  EXPECT_EQ(ZarCreateRED(), 1);
  EXPECT_EQ(g_boxes, 1);
  EXPECT_FALSE(ZarREDAvail());
  // An open box: its four open curves selected, no database.
  model_window([](OdcObject m) { red_fx_box_in(m, 0, 2, 0, 1, 0, 1, 1); });
  acknowledge_next();
  EXPECT_EQ(ZarCreateRED(), 1);
  // The counter runs on through the test: 1 after the model without surfaces, 2 after the open
  // box.
  EXPECT_EQ(g_boxes, 2);
  int np = 0, nc = 0, ns = 0, ng = 0;
  ZarSelectGetNumbers(select_info, &np, &nc, &ns, &ng);
  EXPECT_EQ(nc, 4);
  EXPECT_FALSE(ZarREDAvail());
  shot(1, "zar_red_open_edges");
  // A closed cube keeps its database: no message.
  model_window([](OdcObject m) { red_fx_box_in(m, 0, 2, 0, 1, 0, 1); });
  // Nothing is queued to acknowledge a box here. One that came up would hold the call until the
  // watchdog ended it.
  EXPECT_EQ(ZarCreateRED(), 1);
  EXPECT_EQ(g_boxes, 2);
  EXPECT_TRUE(ZarREDAvail());
}

TEST_F(ZarRedWindows, KeyFeaturesAndTheExtractedWindow)
{
  const int m = model_window([](OdcObject g) { red_fx_box_in(g, 0, 2, 0, 1, 0, 1, -1, true); });
  ASSERT_EQ(ZarCreateRED(), 1);
  ASSERT_TRUE(ZarREDAvail());
  // Queued first because ZarREDKeyPoints waits in a dialog until Accept is pressed.
  xth::at(300, [] { dgbt::press("Accept"); });
  EXPECT_EQ(ZarREDKeyPoints(), 1);
  int np = 0, nc = 0, ns = 0, ng = 0;
  ZarSelectGetNumbers(select_info, &np, &nc, &ns, &ng);
  EXPECT_EQ(np, 8);
  // This box carries 24 curves, two for each of the 12 edges, and all of them are selected. The
  // extracted model below has 12, one for each edge.
  EXPECT_EQ(nc, 24);
  shot(m, "zar_red_key_features");
  EXPECT_EQ(ZarREDExtractFeatures(), 1);
  ASSERT_EQ(num_mods, 2);
  // Extraction makes its new window's model the current one; the source keeps index 0.
  EXPECT_EQ(focus_model, 1);
  int counts[3] = {0, 0, 0};
  send(mod_tbl[1].geom, "numberOfPoints", P(&counts[0]));
  send(mod_tbl[1].geom, "numberOfCurves", P(&counts[1]));
  send(mod_tbl[1].geom, "numberOfSurfaces", P(&counts[2]));
  EXPECT_EQ(counts[0], 8);
  EXPECT_EQ(counts[1], 12);
  EXPECT_EQ(counts[2], 6);
  shot(1, "zar_red_extracted_features");
}

TEST_F(ZarRedWindows, FourCornersReplaceTheGridOnTop)
{
  const int m = model_window([](OdcObject g) { red_fx_grid_box_in(g); });
  ASSERT_EQ(ZarCreateRED(), 1);
  ASSERT_TRUE(ZarREDAvail());
  ZarSelectSetModel(select_info, m);
  // The corners lie on the top face, z = 1, and go round it in order.
  for (const GeoCoord &p :
       {GeoCoord{0, 0, 1}, GeoCoord{3, 0, 1}, GeoCoord{3, 3, 1}, GeoCoord{0, 3, 1}})
    ZarSelectAdd(select_info, point_at(m, p));
  EXPECT_EQ(ZarREDReplace(), 1);
  EXPECT_EQ(g_boxes, 0);
  int ns = 0;
  send(mod_tbl[m].geom, "numberOfSurfaces", P(&ns));
  // The grid box has 22 surfaces; nine on top go and one comes, which leaves 14.
  EXPECT_EQ(ns, 14);
  shot(m, "zar_red_replaced_patch");
}

} // namespace
