/*
 * Drives the crack dialogs with queued input and checks what they show, what they write to their
 * records and which callbacks they run. The two new-front functions are defined here as recorders,
 * so the curve-fit buttons can be tested without computing a front. Most dialogs change their
 * record only on Accept, but Recalculate Angle, Calculate and Save read the fields in at once, and
 * a later Cancel does not undo that. Queued actions go before the blocking call that they act
 * upon.
 */
#include <gtest/gtest.h>

#include "Gsw/gsw_tdg.h"

#define Region XRegion
#include <X11/IntrinsicP.h>
#undef Region

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Dgb/dgb_crk.h"
#include "Dgb/dgb_services.h"
#include "Dgb/test/dgb_drive.h"
#include "Utl/utl_mm.h"
#include "Vsp/dial.h"
#include "Xtk/button.h"
#include "Xtk/dialog.h"
#include "Xtk/field.h"
#include "Xtk/label.h"
#include "Xtk/spreadsheet.h"
#include "Xtk/tdgraphics.h"
#include "Xtk/test/xtest_host.h"
#include "Xtk/view.h"

// The crack page's new-front services, recorded with the options they were handed.
namespace {
// Holds copies of the options, so each entry keeps the plain values of its own call even when the
// dialog edits the record afterwards.
std::vector<DgbPoly> fitted, saved;
} // namespace

// Has to stand outside the unnamed namespace: external linkage is what lets the dialog code call
// this definition.
void
gbl_prg_crk_front_helper(DgbPoly *options)
{
  fitted.push_back(*options);
}

int
gbl_save_crk_front_helper(DgbPoly *options)
{
  saved.push_back(*options);
  return 1;
}

using namespace dgbt;

namespace {

class DgbCrk : public ::testing::Test {
protected:
  // The recorders are globals that outlive a test, so they are emptied before each one.
  void SetUp() override
  {
    fitted.clear();
    saved.clear();
    ASSERT_TRUE(xth::open(1000, 900));
    xth::watchdog(30);
  }
  // The spy and dial_widget are globals too. Closing the display ends the life of the widget, so
  // the pointer is cleared to keep the next test from using it.
  void TearDown() override
  {
    dial_set_spy(nullptr);
    xth::close();
    dial_widget = nullptr;
  }
};

int
selected(int i)
{
  return VyxTogBoxSelected(item(i));
}

TEST_F(DgbCrk, StressIntensityOptionsShowAndTakeTheRecord)
{
  DgbCrkOpt o = {0, 12, 1, 0, 0, 0, 0};
  int plot = -1, save = -1;
  std::string points;
  xth::at(300, [&] {
    plot = selected(4);
    save = selected(7);
    points = text_of(item(3));
    // The two ticks account for the two members that differ in the expected record, 0 to 1 and 0
    // to 2. The other five, including the 12 shown in the text field, must come back as they were.
    tick(9, 2);
    tick(6, 0);
  });
  xth::at(800, [] { press("Accept"); });
  ASSERT_EQ(DgbBlockingCrkSIFOpt(&o), 1);
  EXPECT_EQ(plot, 1);
  EXPECT_EQ(save, 0);
  EXPECT_EQ(points, "12");
  const DgbCrkOpt want = {0, 12, 1, 0, 1, 0, 2};
  EXPECT_EQ(memcmp(&o, &want, sizeof o), 0);
}

/// One kept dialog over its record: how to open it, the bytes of the record, a field typed
/// into and what that gives in the record.
struct Case {
  const char *name;
  std::function<int()> open;
  void *record;
  size_t size;
  int field;
  // Null marks a case with no text to type; choice 4 of the toggle box at field is ticked instead.
  const char *typed;
  // Checks the edited member together with a neighbour that has to keep its value.
  std::function<bool()> took;
};

TEST_F(DgbCrk, EveryDialogTakesATypedValueOnAcceptOnly)
{
  DgbCrkModel model = {1, 2};
  DgbCrkExtK1c k1c = {1, 1, 1, 0.25f};
  DgbCrkExtPOW pw = {1, 1, 0.25f};
  DgbCrkExtKEff keff = {1, 1, 1, 1, 0.25f};
  DgbCrkJIntOpt jint = {2, 24, 0.01f, 1, 1};
  DgbCrkMIntOpt mint = {2, 1, 1};
  const std::vector<Case> cases = {
      {"model", [&] { return DgbBlockingCrkModel(&model); }, &model, sizeof model, 2, nullptr,
       [&] { return model.dir_model == 4 && model.ext_model == 2; }},
      {"K1c", [&] { return DgbBlockingCrkExtK1c(&k1c); }, &k1c, sizeof k1c, 7, "0.5",
       [&] { return k1c.mul_c == 0.5f && k1c.min_ext == 0.25f; }},
      {"power", [&] { return DgbBlockingCrkExtPOW(&pw); }, &pw, sizeof pw, 3, "0.02",
       [&] { return pw.max_da == 0.02f && pw.min_ext == 0.25f; }},
      {"K effective", [&] { return DgbBlockingCrkExtKEff(&keff); }, &keff, sizeof keff, 11, "4",
       [&] { return keff.F3 == 4.0f && keff.F2 == 1.0f; }},
      {"J-integral", [&] { return DgbBlockingCrkJIntOpt(&jint); }, &jint, sizeof jint, 5, "0.2",
       [&] { return jint.radius == 0.2f && jint.loc_opt == 2; }},
      {"M-integral", [&] { return DgbBlockingCrkMIntOpt(&mint); }, &mint, sizeof mint, 2, "3",
       [&] { return mint.num_rings == 3 && mint.end_opt == 1; }},
  };
  for (const Case &c : cases) {
    // Cancel runs first, so the Accept pass starts from an untouched record and a changed value
    // can only come from Accept.
    std::vector<unsigned char> before(static_cast<unsigned char *>(c.record),
                                      static_cast<unsigned char *>(c.record) + c.size);
    // Captures the case by reference, which is fine because both queued runs happen inside the
    // open calls of this iteration.
    auto edit = [&] {
      if (c.typed)
        retype(item(c.field), c.typed);
      else
        tick(c.field, 4);
    };
    xth::at(300, edit);
    xth::at(800, [] { press("Cancel"); });
    EXPECT_EQ(c.open(), 0) << c.name;
    EXPECT_EQ(memcmp(before.data(), c.record, c.size), 0) << c.name;
    xth::at(300, edit);
    xth::at(800, [] { press("Accept"); });
    EXPECT_EQ(c.open(), 1) << c.name;
    EXPECT_TRUE(c.took()) << c.name;
  }
}

int recalculations = 0;

// The kink angle of the maximum hoop stress criterion for mixed mode I/II.
int
hoop_angle(dgbShellCrkProp *p)
{
  ++recalculations;
  // KII must not be zero. With KI = 0 and KII = 5 the ratio is 0, the arctangent of -0.7071 is
  // -35.26 degrees, and doubling gives -70.53.
  const double r = p->sif_KI / p->sif_KII;
  p->prop_angle = float(2.0 * std::atan((r - std::sqrt(r * r + 8.0)) / 4.0) * 180.0 / M_PI);
  return 1;
}

TEST_F(DgbCrk, RecalculateAngleShowsTheUpdateAndKeepsTheDialogOpen)
{
  char tip[] = "v12";
  dgbShellCrkProp p = {};
  p.v_tip = tip;
  p.sif_KI = 10.0f;
  p.sif_KII = 10.0f;
  p.nexp = 2.0f;
  p.crack_inc = 1.0f;
  std::string angle, title;
  recalculations = 0;
  xth::at(300, [] {
    // The record starts with 10 and 10, for which hoop_angle would give -53.13 degrees. Getting
    // -70.53 therefore proves that the typed values were read in before the callback ran.
    retype(item(2), "0");
    retype(item(4), "5"); // pure mode II: the angle is -70.5 degrees
    press("Recalculate Angle");
  });
  xth::at(1200, [&] {
    angle = text_of(item(20));
    title = XtName(item(0));
    shoot("dgb_shellcrk");
    press("Cancel");
  });
  // The result is 0 because the dialog ended with Cancel, although the record keeps what the
  // recalculation stored.
  EXPECT_EQ(DgbBlockingShellCrk(&p, hoop_angle), 0);
  EXPECT_EQ(recalculations, 1);
  EXPECT_EQ(title, "SHELL CRACK PROPOGATION COMMANDS");
  // The angle is parsed back from displayed text, so it gets a wider tolerance than the stored
  // float below.
  EXPECT_NEAR(std::stof(angle), -70.5288f, 1e-3f);
  EXPECT_NEAR(p.prop_angle, -70.5288f, 1e-4f) << "the record took the recalculated values";
  EXPECT_EQ(p.sif_KI, 0.0f);
  EXPECT_EQ(p.sif_KII, 5.0f);
  // Compares addresses: the record must still point at the caller's own buffer.
  EXPECT_EQ(p.v_tip, tip);
}

void
fill(Widget sheet, int row, const char *a, const char *b)
{
  VyxSpreadSheetSetText(sheet, row, 1, a);
  VyxSpreadSheetSetText(sheet, row, 2, b);
}

TEST_F(DgbCrk, UserDefinedPiecesMustSumToTheFrontPoints)
{
  DgbPoly p = {0, 3, {24, 0, nullptr, nullptr}, 1, 0};
  std::string count_shown, table_title;
  // Ticking choice 2 brings up the table as a second dialog. The callback at 900 works in that
  // table, and the one at 1500 in the outer dialog after the table was accepted.
  xth::at(300, [] { tick(1, 2); });
  xth::at(900, [&] {
    table_title = XtName(item(0));
    count_shown = label_of(item(2));
    fill(item(3), 1, "10", "3");
    fill(item(3), 2, "7", ""); // half a row
    fill(item(3), 3, "14", "2");
    shoot("dgb_user_poly");
    press("Accept");
  });
  int use_fit_shown = -1;
  xth::at(1500, [&] {
    use_fit_shown = selected(4);
    shoot("dgb_poly");
    press("Accept");
  });
  ASSERT_EQ(DgbBlockingPoly(&p), 1);
  EXPECT_EQ(use_fit_shown, 1);
  EXPECT_EQ(table_title, "USER DEFINED PIECEWISE POLYNOMIAL");
  EXPECT_EQ(count_shown, "24");
  EXPECT_EQ(p.poly_type, 2);
  // The half-filled row is dropped and the remaining rows close up, so the pieces are 10 and 14
  // points, which sum to the required 24.
  ASSERT_EQ(p.user_poly.num_pieces, 2);
  EXPECT_EQ(p.user_poly.num_pts[0], 10);
  EXPECT_EQ(p.user_poly.order[0], 3);
  EXPECT_EQ(p.user_poly.num_pts[1], 14);
  EXPECT_EQ(p.user_poly.order[1], 2);

  // The stored pieces still sum to 24, so with 25 points Accept is refused: the call returns 0 and
  // the reason goes to standard output, which has to be captured before the dialog opens.
  p.user_poly.num_points = 25;
  xth::at(300, [] { press("Accept"); });
  testing::internal::CaptureStdout();
  EXPECT_EQ(DgbBlockingPoly(&p), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Number of user defined points (24) is inconsistent with\n"
            " number of crack front subdivisions (25) \n");

  // "single" sets the kind without touching the pieces.
  xth::at(300, [] { tick(1, 0); });
  xth::at(800, [] { press("Accept"); });
  // Succeeds although num_points is still 25, so the mismatch does not matter for this kind.
  ASSERT_EQ(DgbBlockingPoly(&p), 1);
  EXPECT_EQ(p.poly_type, 0);
  EXPECT_EQ(p.user_poly.num_pieces, 2);
  // The piece arrays filled in by the dialog are released by the caller.
  utl_free(p.user_poly.num_pts);
  utl_free(p.user_poly.order);
}

int pressed_outside = 0;

void
count_press(Widget, XtPointer, XtPointer)
{
  ++pressed_outside;
}

std::vector<VspUpdateType> zooms;

void
spy(VspUpdateType code, double)
{
  // Records only the code; the amount is ignored.
  zooms.push_back(code);
}

TEST_F(DgbCrk, CurveFitButtonsWorkWhileTheDialogStaysOpen)
{
  // A modelling window bound to the view dial, and a button that holds a grab of its own, as a
  // collector of the crack page would.
  dial_widget = XtVaCreateManagedWidget("viewSpec", vyxViewWidgetClass, toplevel, XtNx, 500, XtNy,
                                        10, nullptr);
  Widget area = XtVaCreateManagedWidget("tdg", tdGraphicsWidgetClass, toplevel, XtNx, 10, XtNy, 500,
                                        XtNwidth, 200, XtNheight, 200, nullptr);
  Widget outside = XtVaCreateManagedWidget("outside", vyxButtonWidgetClass, toplevel, XtNx, 300,
                                           XtNy, 600, "vyxLabel", "outside", nullptr);
  XtAddCallback(outside, XtNcallback, count_press, nullptr);
  xth::pump();
  zooms.clear();
  dial_set_spy(spy);
  pressed_outside = 0;
  // Puts the button in Xt's modal cascade without exclusivity. A later exclusive grab would cut it
  // off, so its click gets through only if the dialog's grab is not exclusive.
  XtAddGrab(outside, False, False);
  // Both start zeroed, so a member the inquiry leaves alone cannot make the two differ.
  TdgCameraAtts before = {}, after = {};
  tdg_inq_camera(
      reinterpret_cast<TdgCtxPtr>(XtGetTdGraphicsCtx(reinterpret_cast<TdGraphicsWidget>(area))),
      &before);

  DgbPoly p = {1, 3, {24, 0, nullptr, nullptr}, 1, 1};
  std::string title;
  xth::at(300, [] {
    retype(item(3), "5");
    press("Calculate");
  });
  xth::at(900, [] {
    // Changed between Calculate and Save, so the recorded calls must hold 1 and then 0. That shows
    // each button reading the fields afresh.
    tick(5, 0);
    press("Save");
  });
  xth::at(1500, [] { press("Zoom Out"); });
  xth::at(2000, [&] {
    xth::click(outside, 5, 5);
    title = XtName(item(0));
  });
  xth::at(2500, [] { press("Cancel"); });
  EXPECT_EQ(DgbBlockingPoly(&p), 0);
  // Taken off the cascade before TearDown closes the display.
  XtRemoveGrab(outside);
  EXPECT_EQ(title, "FIT CURVE TO NEW CRACK FRONT") << "still open after the three buttons";
  ASSERT_EQ(fitted.size(), 1u);
  EXPECT_EQ(fitted[0].fixed_order, 5);
  EXPECT_EQ(fitted[0].edge_division, 1);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].edge_division, 0);
  EXPECT_EQ(zooms.size(), 1u);
  tdg_inq_camera(
      reinterpret_cast<TdgCtxPtr>(XtGetTdGraphicsCtx(reinterpret_cast<TdGraphicsWidget>(area))),
      &after);
  EXPECT_NE(memcmp(&before, &after, sizeof before), 0) << "the modelling window zoomed";
  EXPECT_EQ(pressed_outside, 1) << "the fit's grab is not exclusive";
  // Cancel keeps what Calculate and Save read in.
  EXPECT_EQ(p.fixed_order, 5);
  EXPECT_EQ(p.edge_division, 0);
}

} // namespace
