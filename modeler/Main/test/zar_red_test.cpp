// The radial-edge commands without a display: model windows that draw nothing, scripted
// dialogs, models of patches with their points and lines.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Col/zr_winmgr.h"
#include "Gobj/test/red_model_fixture.h"
#include "Main/test/model_fixture.h"
#include "Main/test/zar_headless_host.h"
#include "Main/zar_models.h"
#include "Main/zar_red.h"
#include "Main/zar_select.h"
#include "Uik/uik_global.h"

// Runs the radial-edge commands on small models built in memory and checks return values, message
// boxes, the selection and the item counts. A test makes a model current, fills it and calls
// ZarCreateRED, which leaves a database in radial_edge only for a closed solid; extraction and
// replacement are then run against that database. The selection, the cut buffer, the model table
// and the window manager are globals, so the fixture puts in fresh ones before a test and frees
// them afterwards.
int ZarNewModel(void);
int ZarCut(void);
int ZarCreateRED(void);
int ZarREDKeyPoints(void);
int ZarREDExtractFeatures(void);
int ZarREDAvail(void);
int ZarREDReplace(void);

namespace {

// Takes the place of the global message hook for the length of a test, so text sent through it
// goes nowhere.
void
ignore(MsgCode, const char *)
{}

class ZarRed : public ::testing::Test {
protected:
  void SetUp() override
  {
    zrt::reset();
    // The hook and both info pointers are kept before they are overwritten, because TearDown must
    // hand the same ones back.
    saved_hook_ = uikglobal.gbl_message;
    uikglobal.gbl_message = ignore;
    saved_select_ = select_info;
    saved_cut_ = cut_info;
    select_info = ZarSelectInit();
    cut_info = ZarCutInit();
    zar_models_reset();
    gbl_win_mgr = OdcSendFactoryMsg(WinMgrClass, "new", 0, 0, 0, 0, 0);
  }
  void TearDown() override
  {
    // The database goes first, while the models it was built from still exist.
    if (radial_edge)
      msg(radial_edge, "free");
    radial_edge = 0;
    // Building from an open box leaves this at 0, so it is set back to 1 or the next test would
    // start from the wrong state.
    closed_region = 1;
    for (int i = 0; i < num_mods; ++i) {
      // A removed record keeps its place in the table, but its geometry is not freed here; its
      // window is tested on its own.
      if (!mod_tbl[i].removed && mod_tbl[i].geom)
        msg(mod_tbl[i].geom, "free");
      if (mod_tbl[i].window)
        msg(mod_tbl[i].window, "free");
    }
    // The table is reset only after the loop, which still needs its records and num_mods.
    zar_models_reset();
    // The cut buffer is emptied before its array and then the record itself are freed.
    ZarCutClear(cut_info);
    utl_free(select_info->selected);
    utl_free(select_info);
    utl_free(cut_info->cut);
    utl_free(cut_info);
    select_info = saved_select_;
    cut_info = saved_cut_;
    msg(gbl_win_mgr, "free");
    gbl_win_mgr = 0;
    uikglobal.gbl_message = saved_hook_;
  }
  // Relies on ZarNewModel putting its record last in the table, and returns that index. The focus
  // is also set by hand, so the commands that follow act on this model whatever grabFocus does.
  static int new_model_in_focus()
  {
    EXPECT_EQ(ZarNewModel(), 1);
    msg(mod_tbl[num_mods - 1].window, "grabFocus");
    focus_model = num_mods - 1;
    return num_mods - 1;
  }
  static OdcObject geom(int index)
  {
    return mod_tbl[index].geom;
  }
  // Returns points, curves and surfaces in that order, so that one comparison covers all three.
  static std::vector<int> counts(int index)
  {
    int np = 0, nc = 0, ns = 0;
    red_fx_counts(geom(index), &np, &nc, &ns);
    return {np, nc, ns};
  }

  UikGblMessage saved_hook_ = nullptr;
  SelectInfo saved_select_ = nullptr;
  CutInfo saved_cut_ = nullptr;
};

TEST_F(ZarRed, PointsAndCurvesAloneGiveNoDatabase)
{
  const int m = new_model_in_focus();
  const GeoCoord a{0, 0, 0}, b{1, 0, 0};
  msg(geom(m), "addPoint", OdcSendFactoryMsg(PointClass, "new", P(&a), P("p"), 0, 0, 0));
  msg(geom(m), "addCurve", OdcSendFactoryMsg(LineClass, "new", P(&a), P(&b), P("l"), 0, 0));
  // The result is 1 even though no database is made; radial_edge and the message box tell the
  // outcomes apart.
  EXPECT_EQ(ZarCreateRED(), 1);
  ASSERT_EQ(zrt::message_boxes.size(), 1u);
  EXPECT_EQ(zrt::message_boxes[0],
            "There are no surfaces in the model. / A Radial Edge Database cannot be created.");
  EXPECT_EQ(radial_edge, 0u);
  EXPECT_FALSE(ZarREDAvail());
}

TEST_F(ZarRed, AnOpenBoxSelectsTheFourCurvesAroundTheHoleAndKeepsNoDatabase)
{
  const int m = new_model_in_focus();
  // The last argument makes the box open. A cube has 12 edges and a missing face has 4 around it,
  // hence the 4 open edges and 4 selected curves.
  red_fx_box_in(geom(m), 0, 1, 0, 1, 0, 1, 1);
  testing::internal::CaptureStdout();
  EXPECT_EQ(ZarCreateRED(), 1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("4 open edges\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("non-manifold"), std::string::npos) << out;
  ASSERT_EQ(zrt::message_boxes.size(), 1u);
  EXPECT_EQ(zrt::message_boxes[0], "The model does not form a closed solid. / Features cannot be "
                                   "extracted automatically.");
  int np = 0, nc = 0, ns = 0, ng = 0;
  ZarSelectGetNumbers(select_info, &np, &nc, &ns, &ng);
  EXPECT_EQ(nc, 4);
  EXPECT_EQ(np + ns + ng, 0);
  EXPECT_EQ(radial_edge, 0u);
  EXPECT_EQ(closed_region, 0);
  EXPECT_FALSE(ZarREDAvail());
  // Without a database the command returns 0 and puts up a second box, which is why back() is read
  // next.
  EXPECT_EQ(ZarREDKeyPoints(), 0);
  EXPECT_EQ(zrt::message_boxes.back(),
            "Radial edge database does not exist. / Create Radial_Edge Database first.");
}

TEST_F(ZarRed, AClosedCubeKeepsItsDatabaseAndTheFeatureCommands)
{
  const int m = new_model_in_focus();
  red_fx_box_in(geom(m), 0, 1, 0, 1, 0, 1);
  EXPECT_EQ(ZarCreateRED(), 1);
  EXPECT_TRUE(zrt::message_boxes.empty());
  EXPECT_NE(radial_edge, 0u);
  EXPECT_EQ(closed_region, 1);
  EXPECT_TRUE(ZarREDAvail());
  EXPECT_EQ(ZarREDKeyPoints(), 1);
  int np = 0, nc = 0, ns = 0, ng = 0;
  ZarSelectGetNumbers(select_info, &np, &nc, &ns, &ng);
  // The key features of a plain cube are its 8 corners and 12 edges.
  EXPECT_EQ(np, 8);
  EXPECT_EQ(nc, 12);
}

TEST_F(ZarRed, ExtractionOpensAnUntitledWindowOfCopiesLeavingSourceAndCutBuffer)
{
  const int m = new_model_in_focus();
  red_fx_box_in(geom(m), 0, 2, 0, 1, 0, 1);
  // Something the user cut earlier stays in the buffer.
  const GeoCoord far{9, 9, 9};
  const OdcObject kept = OdcSendFactoryMsg(PointClass, "new", P(&far), P("kept"), 0, 0, 0);
  msg(geom(m), "addPoint", kept);
  ZarSelectSetModel(select_info, m);
  ZarSelectAdd(select_info, kept);
  ZarCut();
  ASSERT_EQ(cut_info->num_cut, 1);
  // Counted after the cut, so the point that went into the buffer plays no part in the comparison
  // with the source model.
  const std::vector<int> before = counts(m);
  ASSERT_EQ(ZarCreateRED(), 1);
  ASSERT_NE(radial_edge, 0u);
  EXPECT_EQ(ZarREDExtractFeatures(), 1);
  ASSERT_EQ(num_mods, 2);
  EXPECT_EQ(focus_model, 1);
  EXPECT_EQ(counts(m), before);
  EXPECT_EQ(counts(1), (std::vector<int>{8, 12, 6}));
  EXPECT_EQ(cut_info->num_cut, 1);
  // Compares the handle itself: the buffer must still hold the very object that was cut, not a
  // copy or an extracted item.
  EXPECT_EQ(cut_info->cut[0], kept);
}

// Finds a model's point by its place. The octree messages go before locatePoint so that the search
// has the model's present points to look in; the tolerance is passed by address.
OdcObject
point_at(int index, GeoCoord at)
{
  OdcObject found = 0;
  float tol = 1e-5f;
  msg(mod_tbl[index].geom, "octTreeBndBox");
  msg(mod_tbl[index].geom, "insertInOctTree");
  found = static_cast<OdcObject>(msg(mod_tbl[index].geom, "locatePoint", P(&at), P(&tol)));
  return found;
}

TEST_F(ZarRed, FourCornersReplaceTheNinePatchesInsideThemByOne)
{
  const int m = new_model_in_focus();
  red_fx_grid_box_in(geom(m));
  EXPECT_EQ(counts(m), (std::vector<int>{28, 48, 22}));
  ASSERT_EQ(ZarCreateRED(), 1);
  ASSERT_NE(radial_edge, 0u);
  ZarSelectSetModel(select_info, m);
  // The picks run (0,0), (3,3), (3,0), (0,3), which crosses the square instead of going round it,
  // so the command has to order the corners itself.
  const GeoCoord picks[4] = {{0, 0, 1}, {3, 3, 1}, {3, 0, 1}, {0, 3, 1}};
  for (const GeoCoord &p : picks) {
    const OdcObject pt = point_at(m, p);
    ASSERT_NE(pt, 0u);
    ZarSelectAdd(select_info, pt);
  }
  EXPECT_EQ(ZarREDReplace(), 1);
  // The streamed text is evaluated only when the expectation fails, and then there is at least one
  // box to read.
  EXPECT_TRUE(zrt::message_boxes.empty()) << zrt::message_boxes[0];
  // The four inner points and twelve inner lines go; four side curves come.
  EXPECT_EQ(counts(m), (std::vector<int>{24, 40, 14}));
  EXPECT_EQ(select_info->num_selected, 0);
  // The new patch has its corners at the picked points.
  auto *array =
      static_cast<OdcObject *>(OdcArgToPtr(static_cast<OdcArg>(msg(geom(m), "itemList"))));
  // Counts the items whose four corners lie on the picks. The list ends with a zero handle and is
  // the caller's to free.
  int matching = 0;
  for (int i = 0; array && array[i]; ++i) {
    if (ZarClassify(array[i]) != 3)
      continue;
    int nc = 0;
    GeoCoord corners[4];
    msg(array[i], "corners", P(&nc), P(corners));
    int hits = 0;
    // Compares each corner with each pick. The sum of the three distances is formed before the
    // comparison, so a pair adds 1 when it is below 1e-5. The picks lie apart, so a corner can
    // match at most one, and 4 hits mean that all four corners lie on picks.
    for (int k = 0; k < nc; ++k)
      for (const GeoCoord &p : picks)
        hits += std::fabs(corners[k].x - p.x) + std::fabs(corners[k].y - p.y) +
                            std::fabs(corners[k].z - p.z) <
                        1e-5f
                    ? 1
                    : 0;
    matching += nc == 4 && hits == 4 ? 1 : 0;
  }
  EXPECT_EQ(matching, 1);
  utl_free(array);
}

TEST_F(ZarRed, AReplacementWhoseRemovalFailsLeavesTheModelAsItWas)
{
  const int m = new_model_in_focus();
  red_fx_grid_box_in(geom(m));
  ASSERT_EQ(ZarCreateRED(), 1);
  ASSERT_NE(radial_edge, 0u);
  ZarSelectSetModel(select_info, m);
  // The corners of one square: no face lies inside its sides but the square itself.
  for (const GeoCoord &p :
       {GeoCoord{1, 1, 1}, GeoCoord{2, 1, 1}, GeoCoord{2, 2, 1}, GeoCoord{1, 2, 1}})
    ZarSelectAdd(select_info, point_at(m, p));
  // Taken just before the command, so equal counts afterwards show that nothing was lost or added
  // by the failed attempt.
  const std::vector<int> before = counts(m);
  EXPECT_EQ(ZarREDReplace(), 0);
  ASSERT_EQ(zrt::message_boxes.size(), 1u);
  EXPECT_EQ(zrt::message_boxes[0], "A new surface patch could not be created to replace / the "
                                   "existing surface patches.  The existing surface");
  EXPECT_EQ(counts(m), before);
}

TEST_F(ZarRed, ReplacementNeedsThreeOrFourDistinctCorners)
{
  const int m = new_model_in_focus();
  red_fx_grid_box_in(geom(m));
  ASSERT_EQ(ZarCreateRED(), 1);
  ZarSelectSetModel(select_info, m);
  // The first two picks name the same place, so three additions give only two distinct corners,
  // one short of the least allowed.
  ZarSelectAdd(select_info, point_at(m, GeoCoord{0, 0, 1}));
  ZarSelectAdd(select_info, point_at(m, GeoCoord{0, 0, 1}));
  ZarSelectAdd(select_info, point_at(m, GeoCoord{3, 0, 1}));
  EXPECT_EQ(ZarREDReplace(), 0);
  ASSERT_EQ(zrt::message_boxes.size(), 1u);
  EXPECT_EQ(zrt::message_boxes[0], "This is not a valid selection for creating a surface patch. / "
                                   "To be valid, the selection must contain 3 or 4 unique");
}

} // namespace
