// The information commands on a virtual display, their dialogs and message boxes answered by
// input scheduled inside their modal loops: the distance and angle messages, a curve sampled
// into a file through the segments dialog and the output file box, and into new points
// through the points dialog.
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>

#include <X11/CompositeP.h>
#include <X11/StringDefs.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "Col/zr_winmgr.h"
#include "Dgb/test/dgb_drive.h"
#include "Dgb/zr_dgb.h"
#include "Geo/geo_pick.h"
#include "Main/zar_info.h"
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
ODC_DECLARE_CLASS(Line);

namespace {

OdcReturnVal
send(OdcObject t, OdcMsg m, OdcArg a1 = 0)
{
  return OdcSendMsg(t, m, a1, 0, 0, 0, 0, 0);
}

/// The lines of the message box that is up; presses its button of that label.
std::vector<std::string>
answer_message(const char *label)
{
  Widget box = XtNameToWidget(toplevel, "message");
  if (!box) {
    ADD_FAILURE() << "no message box";
    return {};
  }
  // The lines are read before any button is pressed, since the press ends the box.
  const std::vector<std::string> lines = xth::get_strings(box, "vyxText");
  // The children are reached through the private composite record, which is why CompositeP.h is
  // included.
  auto *bc = reinterpret_cast<CompositeWidget>(box);
  for (Cardinal i = 0; i < bc->composite.num_children; ++i) {
    char *text = nullptr;
    XtVaGetValues(bc->composite.children[i], "vyxLabel", &text, nullptr);
    if (text && std::string(text) == label)
      xth::click(bc->composite.children[i], 3, 3);
  }
  return lines;
}

// Opens a display with one empty model at index 0, which the helpers and tests use throughout. The
// selection and cut globals are exchanged for fresh ones and restored at the end, and the files a
// test lists in files_ are deleted.
class ZarInfoX : public ::testing::Test {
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
    // Drops the segment count remembered from an earlier test, so the first dialog offers its
    // starting value again.
    zar_info_reset();
    ASSERT_EQ(ZarNewModel(), 1);
    send(mod_tbl[0].window, "grabFocus");
    // Objects are added to the selection directly and not picked in a window, so its model is set
    // by hand.
    select_info->select_model = 0;
    xth::pump();
  }
  void TearDown() override
  {
    zar_info_reset();
    // Geometry and windows are freed while the table still holds them, and before the window
    // manager goes.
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
  static OdcObject point(GeoCoord p, const char *name)
  {
    const OdcObject pt =
        OdcSendFactoryMsg(PointClass, "new", OdcPtrToArg(&p), OdcPtrToArg(name), 0, 0, 0);
    send(mod_tbl[0].geom, "addPoint", pt);
    return pt;
  }
  static void select(std::initializer_list<OdcObject> objects)
  {
    // Clearing first makes the list the whole selection, in the given order; the angle command
    // measures at its first object.
    ZarSelectClear(select_info);
    for (OdcObject o : objects)
      ZarSelectAdd(select_info, o);
  }
  static int points()
  {
    int n = 0;
    send(mod_tbl[0].geom, "numberOfPoints", OdcPtrToArg(&n));
    return n;
  }

  std::vector<std::string> files_;
  SelectInfo saved_select_ = nullptr;
  CutInfo saved_cut_ = nullptr;
};

TEST_F(ZarInfoX, DistanceAndAngleInMessageBoxes)
{
  const OdcObject o = point({0, 0, 0}, "o"), a = point({3, 4, 0}, "a");
  const OdcObject x = point({1, 0, 0}, "x"), y = point({0, 1, 0}, "y");
  select({o, a});
  std::vector<std::string> shown;
  // Scheduled before the command, which blocks in the message box until OK is pressed. Capturing
  // by reference works because shown stays in scope until the command has returned.
  xth::at(300, [&] { shown = answer_message("OK"); });
  EXPECT_EQ(ZarCartesianDistance(), 1);
  EXPECT_EQ(shown,
            (std::vector<std::string>{"Cartesian Distance is : " + std::string(15, ' ') + "5"}));
  // With x first the angle is measured there, between the directions to o and y, so 45 degrees is
  // expected and not the 90 at o.
  select({x, o, y});
  xth::at(300, [&] { shown = answer_message("OK"); });
  EXPECT_EQ(ZarAngleBtwnPts(), 1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NEAR(std::atof(shown[0].c_str() + std::string("Angle is : ").size()), 45.0, 1e-5)
      << shown[0];
}

TEST_F(ZarInfoX, ACurveSampledIntoAFileAndIntoPoints)
{
  GeoCoord ends[2] = {{0, 0, 0}, {2, 0, 0}};
  const OdcObject l = OdcSendFactoryMsg(LineClass, "new", OdcPtrToArg(&ends[0]),
                                        OdcPtrToArg(&ends[1]), OdcPtrToArg("l"), 0, 0);
  send(mod_tbl[0].geom, "addCurve", l);
  select({l});
  const std::string out = ::testing::TempDir() + "zr_eval_" + std::to_string(getpid()) + ".txt";
  // Registered before the file exists, so it is deleted even when a later check ends the test.
  files_.push_back(out);
  std::string offered;
  // Two answers are queued for one command: the segments dialog at 300 and the output file box at
  // 900. The later one must leave time for the first dialog to close and the file box to open. The
  // offered count is read before Accept, while the dialog is still up.
  xth::at(300, [&] {
    offered = dgbt::text_of(dgbt::item(2));
    dgbt::press("Accept");
  });
  xth::at(900, [&] {
    Widget scroll = XtNameToWidget(toplevel, "frame.filescroll");
    // A fatal check inside the lambda leaves only the lambda, so the command goes on waiting for
    // its box.
    ASSERT_NE(scroll, nullptr) << "no output file box";
    VyxScrollboxCallbackRec rec{0, const_cast<char *>(out.c_str()), 0, 0, 0};
    XtCallCallbacks(scroll, XtNcallback, &rec);
  });
  EXPECT_EQ(ZarEvaluateCrv(0), 1);
  EXPECT_EQ(offered, "2");
  char expected[256];
  // The offered 2 segments cut the line from x = 0 to x = 2 at 0, 1 and 2, one line of text for
  // each sample.
  std::snprintf(expected, sizeof expected,
                "%16.9g %16.9g %16.9g\n%16.9g %16.9g %16.9g\n%16.9g %16.9g %16.9g\n", 0.0, 0.0, 0.0,
                1.0, 0.0, 0.0, 2.0, 0.0, 0.0);
  EXPECT_EQ(xth::slurp(out), expected);

  // Into points, twice: the second acceptance adds nothing.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // Each round passes two dialogs, the segment count and then the list of points, and both are
    // accepted unchanged.
    xth::at(300, [] { dgbt::press("Accept"); });
    xth::at(900, [round] {
      if (round == 0)
        dgbt::shoot("zar_evaluate_points_dialog");
      dgbt::press("Accept");
    });
    EXPECT_EQ(ZarEvaluateCrv(1), 1);
    // Round 0 adds the samples at x = 0, 1 and 2. Round 1 offers the same positions, which are
    // already in the model, so the count stays at 3.
    EXPECT_EQ(points(), 3);
  }
}

} // namespace
