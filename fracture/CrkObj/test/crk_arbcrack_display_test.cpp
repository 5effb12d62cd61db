// GoogleTest comes before the X headers, whose macros clash with its names.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "CrkObj/crk_arbcrack.h"
#include "CrkObj/crk_lib_tmpl.h"
#include "CrkObj/test/crk_arbcrack_model.h"

#include "Xtk/diagram.h"
#include "Xtk/dialog.h"
#include "Xtk/spreadsheet.h"
#include "Xtk/test/xtest_host.h"

namespace {

constexpr int kFrontTable = 24, kEdgeTable = 26;

class CrkArbDialog : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(xth::open(1000, 900));
    ASSERT_EQ(crk_lib_DispFlawLib(), 1);
    xth::pump();
    dialog = XtNameToWidget(toplevel, "*arbcrack");
    ASSERT_NE(dialog, nullptr);
  }
  void TearDown() override
  {
    for (ArbCrack a : {arbQrtrEllipse, arbHalfEllipse})
      if (a->points)
        a->arb_crack_free_points(a);
    crk_lib_ClearFlaw();
    crk_lib_DiscardFlaw();
    xth::close();
  }
  Widget item(int n)
  {
    return VyxDialogGetItemWidget(dialog, n);
  }
  int rows(int table)
  {
    int r = 0, c = 0;
    VyxSpreadSheetGetSize(item(table), &r, &c);
    return r;
  }
  double cell(int table, int row, int col)
  {
    const char *t = VyxSpreadSheetGetText(item(table), row, col);
    return t && *t ? std::atof(t) : NAN;
  }
  // Shows the placement (and the axes when given), then presses Calculate.
  void calculate(ArbCrackDataRec place, int num_pts, float a = 0, float b = 0)
  {
    ArbQrtrRec shown = *reinterpret_cast<ArbQrtrRec *>(arbQrtrEllipse->dialog_data);
    shown.num_pts = num_pts;
    if (a > 0) {
      shown.a = a;
      shown.b = b;
    }
    VyxDialogSetValues(item(0), reinterpret_cast<char *>(&shown));
    VyxDialogSetValues(dialog, reinterpret_cast<char *>(&place));
    ArbCalculateCallback(nullptr, &arb_data, nullptr);
    xth::pump();
  }
  bool shown()
  {
    return XtIsManaged(XtParent(dialog));
  }
  Widget dialog = nullptr;
};

TEST_F(CrkArbDialog, OpensWithTheQuarterEllipseAndNoRotationOrTranslation)
{
  EXPECT_EQ(arb_data.cur_arb, arbQrtrEllipse);
  EXPECT_TRUE(shown());
  Widget pic = VyxDialogGetItemWidget(item(0), 0);
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(XtClass(pic), vyxDiagramWidgetClass);
  EXPECT_EQ(xth::get_int(pic, "vyxNumVectors"), arbQrtrEllipse->num_vectors);
  std::vector<char> params(64);
  ArbCrackDataRec place{};
  std::memset(&place, 0x5a, sizeof place);
  place.crack_params = params.data();
  VyxDialogGetValues(dialog, reinterpret_cast<char *>(&place));
  EXPECT_EQ(place.rotation_about[0], 2);
  EXPECT_EQ(place.rotation_about[1], 1);
  EXPECT_EQ(place.rotation_about[2], 0);
  for (int k = 0; k < 3; k++) {
    EXPECT_EQ(place.rotation_amount[k], 0.0f);
    EXPECT_EQ(place.translations[k], 0.0f);
  }
  EXPECT_STREQ(VyxSpreadSheetGetColLabel(item(kFrontTable), 2), "Y");
  EXPECT_EQ(rows(kFrontTable), 12);
  EXPECT_EQ(rows(kEdgeTable), 4);
}

TEST_F(CrkArbDialog, CalculateTurnsXIntoYAndTheTablesOnlyGrow)
{
  const ArbCrackDataRec quarter_turn{nullptr, {2, 1, 0}, {90, 0, 0}, {0, 0, 0}, nullptr};
  calculate(quarter_turn, 30);
  ArbCrackPointDesc d = arbQrtrEllipse->points;
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(rows(kFrontTable), 30);
  EXPECT_EQ(rows(kEdgeTable), std::max(4, d->num_ctrl_pts));
  // Every control point turned a quarter about z: (x, y, z) is listed as (-y, x, z).
  for (int i = 0; i < d->num_ctrl_pts; i++) {
    const ArbPoint &p = d->ctrl_pts[i].coords;
    const double tol = 1e-5 * (1 + std::fabs(p.x) + std::fabs(p.y));
    EXPECT_NEAR(cell(kEdgeTable, i + 1, 1), -p.y, tol) << i;
    EXPECT_NEAR(cell(kEdgeTable, i + 1, 2), p.x, tol) << i;
    EXPECT_NEAR(cell(kEdgeTable, i + 1, 3), p.z, tol) << i;
  }
  EXPECT_TRUE(std::isfinite(cell(kFrontTable, 30, 1)));

  calculate(quarter_turn, 10);
  EXPECT_EQ(rows(kFrontTable), 30);
  EXPECT_TRUE(std::isfinite(cell(kFrontTable, 10, 3)));
  EXPECT_TRUE(std::isnan(cell(kFrontTable, 11, 1)));
  EXPECT_TRUE(std::isnan(cell(kFrontTable, 30, 1)));
}

TEST_F(CrkArbDialog, AcceptNeedsATemplateAndCancelKeepsIt)
{
  // A shape chosen in the gallery has no template yet: Accept does nothing.
  SelectArbCallback(nullptr, arbHalfEllipse, nullptr);
  xth::pump();
  EXPECT_EQ(arb_data.cur_arb, arbHalfEllipse);
  ArbAcceptCallback(nullptr, &arb_data, nullptr);
  EXPECT_TRUE(shown());
  // Cancel hides the dialog and keeps the template of the last Calculate.
  SelectArbCallback(nullptr, arbQrtrEllipse, nullptr);
  calculate({nullptr, {2, 1, 0}, {0, 0, 0}, {0, 0, 0}, nullptr}, 12);
  ASSERT_NE(arbQrtrEllipse->points, nullptr);
  ArbCancelCallback(nullptr, &arb_data, nullptr);
  EXPECT_FALSE(shown());
  EXPECT_NE(arbQrtrEllipse->points, nullptr);
  // Shown again, Accept inserts the template and hides the dialog.
  crk_lib_DispFlawLib();
  EXPECT_TRUE(shown());
  ArbAcceptCallback(nullptr, &arb_data, nullptr);
  EXPECT_FALSE(shown());
}

TEST_F(CrkArbDialog, AcceptInsertsTheFlawIntoTheModelAndCancelChangesNothing)
{
  // A corner flaw on the edge x = y = 0 of the unit cube.
  ASSERT_TRUE(crk_arb_model_cube());
  const int before = crk_arb_model_cracks();
  calculate({nullptr, {2, 1, 0}, {0, 0, 0}, {0, 0, 0.5f}, nullptr}, 36, 0.3f, 0.2f);
  ASSERT_NE(arbQrtrEllipse->points, nullptr);
  const std::string snap = crk_arb_model_snapshot();
  ArbCancelCallback(nullptr, &arb_data, nullptr);
  EXPECT_FALSE(shown());
  EXPECT_EQ(crk_arb_model_cracks(), before);
  EXPECT_EQ(crk_arb_model_snapshot(), snap);

  crk_lib_DispFlawLib();
  ArbAcceptCallback(nullptr, &arb_data, nullptr);
  EXPECT_FALSE(shown());
  EXPECT_EQ(crk_arb_model_cracks(), before + 1);
  EXPECT_EQ(crk_arb_model_fronts("ThreeDCrack_0"), 1);
  EXPECT_EQ(crk_arb_model_report(), "");
  EXPECT_NE(crk_arb_model_snapshot(), snap);
  crk_arb_model_reset();
}

} // namespace
