/*
 * Gives a test its own copy of the editor's global state and the means to drive a command without
 * a display. SetUp parks the current selection and cut buffer, installs new ones, empties the
 * model table and opens one model, whose geometry the builders then fill. A test chooses items
 * with select, runs a command on those globals and reads the outcome back through counts, items
 * and selected. TearDown frees the state while the globals still point at it, and then puts the
 * parked pointers back.
 */
#ifndef ZR_MAIN_TEST_ZAR_COMMAND_FIXTURE_H
#define ZR_MAIN_TEST_ZAR_COMMAND_FIXTURE_H

// A fresh model table, selection, cut buffer and window manager for each test of the editing
// commands without a display, with small builders of model items and views of the result.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Col/zr_winmgr.h"
#include "Host/test/zr_window_fake.h"
#include "Main/test/model_fixture.h"
#include "Main/test/zar_headless_host.h"
#include "Main/zar_models.h"
#include "Main/zar_select.h"
#include "Uik/uik_global.h"

int ZarNewModel(void);

class ZarEdit : public ::testing::Test {
protected:
  void SetUp() override
  {
    zrt::reset();
    saved_select_ = select_info;
    saved_cut_ = cut_info;
    select_info = ZarSelectInit();
    cut_info = ZarCutInit();
    zar_models_reset();
    // Made before ZarNewModel and freed after the windows in TearDown, so a manager exists for as
    // long as the model's window does.
    gbl_win_mgr = OdcSendFactoryMsg(WinMgrClass, "new", 0, 0, 0, 0, 0);
    EXPECT_EQ(ZarNewModel(), 1);
    msg(mod_tbl[0].window, "grabFocus");
    // Borrowed from the table: TearDown frees it through mod_tbl, so a test must not free it.
    g = mod_tbl[0].geom;
    select_info->select_model = 0;
  }
  void TearDown() override
  {
    for (int i = 0; i < num_mods; ++i) {
      // The removed flag guards just the geometry; a window still held by the entry is freed
      // either way.
      if (!mod_tbl[i].removed && mod_tbl[i].geom)
        msg(mod_tbl[i].geom, "free");
      if (mod_tbl[i].window)
        msg(mod_tbl[i].window, "free");
    }
    zar_models_reset();
    // The buffer is emptied before its array and the struct go; cut_info must still point at the
    // test's own buffer here.
    ZarCutClear(cut_info);
    utl_free(select_info->selected);
    utl_free(select_info);
    utl_free(cut_info->cut);
    utl_free(cut_info);
    select_info = saved_select_;
    cut_info = saved_cut_;
    msg(gbl_win_mgr, "free");
    gbl_win_mgr = 0;
  }

  OdcObject point(GeoCoord p, const char *name)
  {
    const OdcObject pt = OdcSendFactoryMsg(PointClass, "new", P(&p), P(name), 0, 0, 0);
    msg(g, "addPoint", pt);
    return pt;
  }
  OdcObject line(GeoCoord a, GeoCoord b, const char *name)
  {
    const OdcObject ln = OdcSendFactoryMsg(LineClass, "new", P(&a), P(&b), P(name), 0, 0);
    msg(g, "addCurve", ln);
    return ln;
  }
  OdcObject spline(std::vector<GeoCoord> pts, const char *name)
  {
    const OdcObject c =
        OdcSendFactoryMsg(SplCrvClass, "new", int(pts.size()), P(pts.data()), P(name), 0, 0);
    msg(g, "addCurve", c);
    return c;
  }
  OdcObject surface(OdcObject patch)
  {
    msg(g, "addSurface", patch);
    return patch;
  }
  // Replaces the selection in the order given; an empty list clears it.
  static void select(std::initializer_list<OdcObject> objects)
  {
    ZarSelectClear(select_info);
    for (OdcObject o : objects)
      ZarSelectAdd(select_info, o);
  }
  int count(const char *selector) const
  {
    // No real count is -1, so a selector that writes nothing shows up in the comparison.
    int n = -1;
    msg(g, selector, P(&n));
    return n;
  }
  /// Points, curves and surfaces directly in the model.
  std::vector<int> counts() const
  {
    return {count("numberOfPoints"), count("numberOfCurves"), count("numberOfSurfaces")};
  }
  static std::string name_of(OdcObject o)
  {
    auto *n = reinterpret_cast<const char *>(msg(o, "name"));
    return n ? n : "";
  }
  static std::vector<OdcObject> selected()
  {
    return std::vector<OdcObject>(select_info->selected,
                                  select_info->selected + select_info->num_selected);
  }
  static std::vector<int> selected_kinds()
  {
    std::vector<int> out;
    for (OdcObject o : selected())
      out.push_back(ZarClassify(o));
    return out;
  }
  /// The items of the model of one kind, in the model's order.
  std::vector<OdcObject> items(int kind) const
  {
    std::vector<OdcObject> out;
    // The array ends at a null entry and is freed here, its objects are not; a null list gives no
    // items.
    auto *list = reinterpret_cast<OdcObject *>(msg(g, "itemList"));
    for (OdcObject *p = list; p && *p; ++p)
      if (ZarClassify(*p) == kind)
        out.push_back(*p);
    utl_free(list);
    return out;
  }
  static GeoCoord at(OdcObject curve, float u)
  {
    GeoCoord p{0, 0, 0};
    msg(curve, "evaluate", P(&u), P(&p));
    return p;
  }
  static GeoCoord where(OdcObject pt)
  {
    GeoCoord p{0, 0, 0};
    msg(pt, "location", P(&p));
    return p;
  }
  static void expect_near(GeoCoord a, GeoCoord b, float tol, const std::string &what = "")
  {
    // A difference equal to tol still passes, so a tol of 0 asks for exactly equal coordinates.
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
  }

  OdcObject g = 0;
  SelectInfo saved_select_ = nullptr;
  CutInfo saved_cut_ = nullptr;
};

#endif
