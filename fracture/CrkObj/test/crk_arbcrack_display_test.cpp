// GoogleTest comes before the X headers, whose macros clash with its names.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CrkObj/crk_arbcrack.h"
#include "CrkObj/crk_lib_tmpl.h"
#include "CrkObj/test/crk_arbcrack_model.h"

#include "Utl/utl_echo.h"
#include "Xtk/button.h"
#include "Xtk/diagram.h"
#include "Xtk/dialog.h"
#include "Xtk/field.h"
#include "Xtk/scrollbox.h"
#include "Xtk/spreadsheet.h"
#include "Xtk/test/xtest_host.h"

#include <X11/IntrinsicP.h>

#include <X11/CompositeP.h>
#include <X11/keysym.h>

namespace {

constexpr int kFrontTable = 24, kEdgeTable = 26;

Widget
child_of_class(Widget w, WidgetClass wc)
{
  if (!w)
    return nullptr;
  CompositeWidget c = reinterpret_cast<CompositeWidget>(w);
  for (Cardinal i = 0; i < c->composite.num_children; ++i)
    if (XtIsSubclass(c->composite.children[i], wc))
      return c->composite.children[i];
  return nullptr;
}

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
  // The dialog's button of that label.
  Widget button(const char *label)
  {
    CompositeWidget c = reinterpret_cast<CompositeWidget>(dialog);
    for (Cardinal i = 0; i < c->composite.num_children; ++i)
      if (XtIsSubclass(c->composite.children[i], vyxButtonWidgetClass) &&
          std::strcmp(XtName(c->composite.children[i]), label) == 0)
        return c->composite.children[i];
    return nullptr;
  }
  // Presses Write File, and in its popup picks the format (0 "Front Only", 1 "All Data"), types
  // the name over the file box's own and presses the box's Accept. Answers the lines printed by
  // the echo rule meanwhile; *closed tells whether the popup was gone afterwards.
  std::string write_file(int format, const std::string &name, bool *closed)
  {
    FILE *echo = std::tmpfile();
    EXPECT_NE(echo, nullptr);
    FILE *saved = echo_file;
    const int saved_print = print_echo;
    echo_file = echo;
    print_echo = 1;
    bool seen = false;
    xth::watchdog(20);
    xth::at(300, [&] {
      Widget form = XtNameToWidget(toplevel, "*file");
      Widget box = form ? XtNameToWidget(form, "filescroll") : nullptr;
      Widget toggles = child_of_class(form, vyxTogBoxWidgetClass);
      Widget field = child_of_class(box, vyxFieldWidgetClass);
      ASSERT_NE(toggles, nullptr);
      ASSERT_NE(field, nullptr);
      seen = true;
      xth::click(xth::nth_child(toggles, Cardinal(format)), 5, 5);
      // A click past the text puts the cursor at its end.
      xth::click(field, field->core.width - 6, field->core.height / 2);
      for (size_t k = std::strlen(VyxFieldGetText(field)); k > 0; k--) {
        xth::key(XK_BackSpace, true);
        xth::key(XK_BackSpace, false);
      }
      xth::type(name.c_str());
    });
    xth::at(900, [&] {
      Widget box = XtNameToWidget(toplevel, "*file.filescroll");
      ASSERT_NE(box, nullptr);
      xth::click(XtNameToWidget(box, "Accept"), 5, 5);
    });
    xth::click(button("Write File"), 5, 5);
    xth::pump();
    xth::clear_watchdog();
    *closed = seen && XtNameToWidget(toplevel, "*file") == nullptr;
    echo_file = saved;
    print_echo = saved_print;
    std::string text;
    if (echo) {
      std::rewind(echo);
      char buf[512];
      size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, echo)) > 0)
        text.append(buf, n);
      std::fclose(echo);
    }
    return text;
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

// The Write File popup writes the placed template in the format picked, under the name typed
// into its file box: the files of the flaw writer's own goldens for the same template.
TEST_F(CrkArbDialog, WriteFileWritesTheFormatPickedUnderTheNameTyped)
{
  char dir[] = "/tmp/crk_arbdlg_XXXXXX", old[4096];
  ASSERT_NE(mkdtemp(dir), nullptr);
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(chdir(dir), 0);
  // The goldens' template: a 1 by 2 quarter ellipse of 6 points, turned a quarter about z and
  // moved by (0.5, 0, -1).
  calculate({nullptr, {2, 1, 0}, {90, 0, 0}, {0.5f, 0, -1}, nullptr}, 6, 1, 2);
  ASSERT_NE(arbQrtrEllipse->points, nullptr);
  bool closed = false;
  EXPECT_EQ(write_file(1, "arb.all.txt", &closed), "");
  EXPECT_TRUE(closed);
  EXPECT_EQ(xth::slurp("arb.all.txt"), xth::slurp(CRK_GOLDEN_DIR "/arb_qrtr.txt"));
  EXPECT_FALSE(xth::slurp("arb.all.txt").empty());
  EXPECT_EQ(write_file(0, "arbfront", &closed), "");
  EXPECT_TRUE(closed);
  EXPECT_EQ(xth::slurp("arbfront.frt"), xth::slurp(CRK_GOLDEN_DIR "/arb_qrtr.frt"));
  EXPECT_FALSE(xth::slurp("arbfront.frt").empty());
  // The name field holds 39 characters, ".frt" included: 35 typed fit, 36 are refused.
  const std::string n35(35, 'f'), n36(36, 'g');
  EXPECT_EQ(write_file(0, n35, &closed), "");
  EXPECT_EQ(xth::slurp(n35 + ".frt"), xth::slurp(CRK_GOLDEN_DIR "/arb_qrtr.frt"));
  EXPECT_EQ(write_file(0, n36, &closed),
            "File name too long (" + n36 + ".frt): at most 39 characters.\n");
  EXPECT_TRUE(closed);
  EXPECT_NE(access((n36 + ".frt").c_str(), F_OK), 0);
  // The dialog stays as it was, still showing.
  EXPECT_TRUE(shown());
  for (const std::string &f :
       {std::string("arb.all.txt"), std::string("arbfront.frt"), n35 + ".frt"})
    std::remove(f.c_str());
  EXPECT_EQ(chdir(old), 0);
  EXPECT_EQ(rmdir(dir), 0);
}

} // namespace
