// The result windows on a virtual display over a strip of known results: the contour window's
// band, responses, range, modes, attribute lists and results check; the line plot's Data menu
// and layer windows; the XY-plot window.
#include <gtest/gtest.h>

#include "Gsw/gsw_tdg.h"

#include "Ait/test/ait_fixture.h"
#include "Pos/test/pos_ait_fixture.h"

#include "Ctr/ctr.h"
#include "Dgb/test/dgb_drive.h"
#include "Gas/gas_mp.h"
#include "Gbl/gbl_map.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gsw/gsw_Deform.h"
#include "Gsw/gsw_Primtvs.h"
#include "Pos/pos_sup.h"
#include "Tdg/tdg_lists.h"
#include "Ugn/ugn_defcon.h"
#include "Ugn/ugn_lineplot.h"
#include "Uik/uik_global.h"
#include "Xtk/button.h"
#include "Xtk/command.h"
#include "Xtk/dialog.h"
#include "Xtk/test/xtest_host.h"
#include "Xtk/vyxtdg.h"
#include "Xtk/xyplot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The contour colours of the program's resources, blue to red.
const char *const kBandColours[CON_MAX_BANDS] = {
    "rgbi:0.000/0.000/1.000", "rgbi:0.000/0.333/1.000", "rgbi:0.000/0.667/1.000",
    "rgbi:0.000/1.000/1.000", "rgbi:0.000/0.800/0.333", "rgbi:0.333/0.800/0.000",
    "rgbi:1.000/1.000/0.000", "rgbi:1.000/0.667/0.000", "rgbi:1.000/0.333/0.000",
    "rgbi:1.000/0.000/0.000"};

// Each SIGMA_XX value of the strip is this number, so the range found from the data is 5 to 5 and
// one band is enough to draw it.
constexpr float kStress = 5.0f;

// The strip under a uniform stress along x, with small displacements along y.
float
uniform_field(const Elc3DVect &p, int code, int elem)
{
  // A nonzero elem selects the stress part of the field, where components other than SIGMA_XX are
  // zero.
  if (elem)
    return code == SIGMA_XX ? kStress : 0.0f;
  // DISPL_Y grows along the strip, from 0 at x = 0 to 0.1 at x = 10; the other displacements stay
  // zero.
  return code == DISPL_Y ? p.x / 100 : 0.0f;
}

// Filled by record(), which SetUp installs as the message function. SetUp also empties it, so a
// test finds only the messages of its own run.
std::vector<std::string> said;
void
record(MsgCode, const char *text)
{
  said.emplace_back(text);
}

/// Index of a name in a null-ended list, -1 when missing.
int
index_of(const char *const *names, const char *name)
{
  // The pointer is tested before the first element, so a null list gives -1 like a missing name.
  for (int i = 0; names && names[i]; i++)
    if (std::string(names[i]) == name)
      return i;
  return -1;
}

// Opens a virtual display, installs known colours and a recording message function, and offers
// helpers that call the window's handlers directly instead of clicking. A test calls strip()
// before it creates a window, because the window reads the analysis type, lists and results name
// at creation.
class UgnResults : public Ait {
protected:
  void SetUp() override
  {
    Ait::SetUp();
    elc_Init();
    // The last contour mode is shared by all windows of the process. Without this reset a test
    // that picks mode 0 would change the starting mode of 3 that other tests expect.
    ugn_ResetDefCon();
    ASSERT_TRUE(xth::open(900, 700));
    for (int k = 0; k < CON_MAX_BANDS; k++)
      ConSetColor(k, kBandColours[k]);
    gsw_SetDefaultColors();
    // The whole structure is kept so that TearDown can put back the message function along with
    // everything else in it.
    saved_ = uikglobal;
    said.clear();
    uikglobal.gbl_message = record;
  }
  void TearDown() override
  {
    uikglobal = saved_;
    xth::close();
    Ait::TearDown();
  }
  // Builds ten unit squares side by side from x = 0 to x = 10, fills them with uniform_field and
  // makes them the current results. Type 0 gives a contour window without the Attribute menu, type
  // 2 one with it.
  void strip(int type)
  {
    std::vector<std::vector<float>> squares;
    for (int i = 0; i < 10; i++) {
      const float x0 = float(i), x1 = float(i + 1);
      // Corners run counter-clockwise from the lower left: square 3 is (3,0), (4,0), (4,1), (3,1),
      // all at z = 0.
      squares.push_back({x0, 0, 0, x1, 0, 0, x1, 1, 0, x0, 1, 0});
    }
    faces_ = pos_fixture_faces(squares);
    pos_fixture_fill(type, uniform_field);
    gbl_vldrcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
    gbl_vldrcurr(SET_AIT_VALID, 0, 0);
    results("strip.l.tulout");
  }
  // Sets the current results name. Called again with another name after a window is open, it makes
  // that window out of date, since the window keeps the name it was created with.
  static void results(const char *name)
  {
    gbl_vldrcurr(SET_ANAL_FILENAME, reinterpret_cast<intptr_t>(const_cast<char *>(name)), 0);
  }
  // Looks down on the strip.
  static void look(Widget w)
  {
    xth::pump();
    TdgCameraAtts a{};
    // Camera and target share x = 5, y = 0.5, the centre of the strip, so the strip's middle line
    // falls on the middle row of the picture that probe_middle_row() reads.
    a.cam = {5, 0.5f, 20};
    a.ref = {5, 0.5f, 0};
    a.up = {0, 1, 0};
    a.front = 1;
    a.back = 30;
    a.fov = 45;
    TdgFlags f = 0x5F;
    TdgCamera(XtGetTdgCtx(w), &a, &f);
    xth::pump();
  }
  // Captures the graphics area from its pixmap, not from the window on screen, with the size and
  // colormap of the "tdg" child.
  static xth::Capture shot(Widget win)
  {
    TdgCtxPtr c = XtGetTdgCtx(win);
    Widget area = XtNameToWidget(win, "tdg");
    TdgXRequestTraversal(c);
    // XSync returns only after the server has handled the requests sent so far, so the pixmap is
    // read with the drawing finished.
    XSync(XtDisplay(area), False);
    Dimension w = 0, h = 0;
    Colormap cmap = 0;
    XtVaGetValues(area, XtNwidth, &w, XtNheight, &h, XtNcolormap, &cmap, nullptr);
    return xth::capture(tdg_pixmap(c), w, h, cmap);
  }
  static std::string label(Widget w)
  {
    char *l = nullptr;
    XtVaGetValues(w, "vyxLabel", &l, nullptr);
    return l ? l : "";
  }
  /// The pulldown menu of the window's menu bar of that name (its bar button has the name too).
  static Widget menu_of(Widget w, const char *name)
  {
    WidgetList kids = nullptr;
    Cardinal n = 0;
    XtVaGetValues(w, XtNchildren, &kids, XtNnumChildren, &n, nullptr);
    for (Cardinal i = 0; i < n; i++)
      if (XtIsSubclass(kids[i], vyxMenuWidgetClass) && std::string(XtName(kids[i])) == name)
        return kids[i];
    return nullptr;
  }
  // Calls a menu handler as if entry `entry` of the named menu, with submenu item `pop`, had been
  // picked. The real menu widget is passed because the handlers set check marks through it. The
  // call returns only when a dialog opened by the handler has been answered.
  static void choose(XtCallbackProc handler, widgetData *d, const char *menu, int entry, int pop)
  {
    XtVyxMenuData m{short(entry), short(pop)};
    handler(menu_of(d->dcw, menu), d, &m);
    xth::pump();
  }
  static void close_window(Widget w)
  {
    // Destroying the window runs FreeWidgetData, which frees the widgetData, so a test must not
    // read d after this call.
    VyxTdgDestroy(w);
    xth::pump();
  }
  UikGlobalStuff saved_{};
  // In strip order: faces_[0] covers x from 0 to 1 and faces_[9] covers x from 9 to 10.
  std::vector<Face *> faces_;
};

/// The band colour nearest to a pixel, by the direction of its colour (flat shading scales it).
int
nearest_band(uint32_t p)
{
  const double pr = (p >> 16) & 255, pg = (p >> 8) & 255, pb = p & 255;
  int best = -1;
  double best_d = 1e30;
  for (int k = 0; k < CON_MAX_BANDS; k++) {
    const uint32_t c = uint32_t(ConColorPixel(color_list[k]));
    const double cr = (c >> 16) & 255, cg = (c >> 8) & 255, cb = c & 255;
    // t is the scale that brings the band colour closest to the pixel, and d the squared distance
    // left over. For a pixel (0, 42, 127) and colours near (0, 85, 255) and (0, 0, 255), t is
    // about 0.5 for both, leaving about 0.1 for the first and 1764 for the second, so the darkened
    // pixel still counts as the first band.
    const double t = (pr * cr + pg * cg + pb * cb) / (cr * cr + cg * cg + cb * cb);
    const double d = std::pow(pr - t * cr, 2) + std::pow(pg - t * cg, 2) + std::pow(pb - t * cb, 2);
    // The strict comparison keeps the lower band on a tie. A black pixel has t = 0 and distance 0
    // for each band, and so returns 0.
    if (d < best_d) {
      best_d = d;
      best = k;
    }
  }
  return best;
}

/// Along the middle row of the strip: the runs of pixels of contour band 1 (at least three
/// pixels long), and the pixels that are neither background, band 1 nor the mesh lines.
struct RowProbe {
  // band_pixels counts each pixel of band 1, also those in runs too short for band_runs.
  int band_runs = 0, band_pixels = 0, strangers = 0;
};

RowProbe
probe_middle_row(const xth::Capture &cap)
{
  RowProbe r;
  const int y = cap.height / 2;
  // The pixel near the corner stands for the background, so the view must leave that corner free
  // of the mesh.
  const uint32_t bg = cap.at(1, 1);
  int run = 0;
  // The loop goes one step past the right edge with a background pixel, which closes a run that
  // reaches the last column.
  for (int x = 0; x <= cap.width; x++) {
    const uint32_t p = x < cap.width ? cap.at(x, y) : bg;
    const bool band = p != bg && nearest_band(p) == 1;
    if (band) {
      run++;
      r.band_pixels++;
      continue;
    }
    // A run counts only when it ends. Runs of one or two pixels, such as blended pixels beside a
    // mesh line, are left out.
    if (run >= 3)
      r.band_runs++;
    run = 0;
    // Mesh line pixels come out nearest to band 9 and are let through, so a contour in band 9
    // would not be reported as a stranger either.
    if (p != bg && nearest_band(p) != 9)
      r.strangers++;
  }
  return r;
}

TEST_F(UgnResults, ContourShowsOneBandForAUniformStressAndRespondsToItsMenu)
{
  strip(0);
  float mag = 1;
  widgetData *d = UgnCreateDefConWidget(&mag);
  ASSERT_NE(d, nullptr);
  look(d->dcw);
  EXPECT_EQ(label(d->dcw), std::string(ugn_TitleString("Contour", NO_RESP)));
  // Of the five deformation segments only 1 and 2 start switched on.
  EXPECT_FALSE(d->def_data.seg_on[0]);
  EXPECT_TRUE(d->def_data.seg_on[1]) << "undeformed boundary edges";
  EXPECT_TRUE(d->def_data.seg_on[2]) << "deformed edges";
  EXPECT_EQ(d->con_code, 3);
  EXPECT_EQ(d->con_data.resp_code, NO_RESP);
  // Empty sets mean no filter: every element is drawn although nothing is checked in the attribute
  // lists.
  for (int w = 0; w < UGN_SET_WORDS; w++)
    EXPECT_EQ(d->mask_mp_chk[w] | d->mask_gp_chk[w] | d->mask_ly_chk[w], 0);
  EXPECT_EQ(probe_middle_row(shot(d->dcw)).band_pixels, 0) << "no contours before a response";

  // SIGMA_XX: every square shows the one band of the uniform stress.
  const int sxx = index_of(d->resp_names, "SIGMA_XX");
  ASSERT_GE(sxx, 0);
  choose(ConHandler, d, "Contour", 0, sxx);
  EXPECT_EQ(d->con_data.resp_code, SIGMA_XX);
  EXPECT_TRUE(d->con_data.seg_on);
  EXPECT_EQ(label(d->dcw), std::string(ugn_TitleString("Contour", SIGMA_XX)));
  Widget contour_menu = menu_of(d->dcw, "Contour");
  EXPECT_EQ(XtVyxMenuGetPopupChk(contour_menu, 0, sxx), 1);
  // The last entry is NO_RESP, checked at opening. Its mark must have moved, since exactly one
  // response is checked at a time.
  EXPECT_EQ(XtVyxMenuGetPopupChk(contour_menu, 0, d->num_resp_chks - 1), 0);
  const xth::Capture cap = shot(d->dcw);
  const RowProbe banded = probe_middle_row(cap);
  // The mesh lines cut the row between squares, so ten squares in one band give ten separate runs.
  EXPECT_EQ(banded.band_runs, 10) << "with no filter every element is drawn, in the one band";
  EXPECT_GT(banded.band_pixels, 200);
  EXPECT_EQ(banded.strangers, 0) << "no other band inside the mesh";
  xth::screenshot(xth::capture(d->dcw), "ugn_defcon_uniform");

  // The checked entry again changes nothing.
  const conData before = d->con_data;
  // ConHandler returns early when the entry equals cur_chk, so neither the settings nor the
  // picture may differ.
  choose(ConHandler, d, "Contour", 0, sxx);
  EXPECT_EQ(std::memcmp(&before, &d->con_data, sizeof before), 0);
  EXPECT_TRUE(shot(d->dcw) == cap);

  // NO_RESP: the contours go and the title says so.
  choose(ConHandler, d, "Contour", 0, d->num_resp_chks - 1);
  EXPECT_EQ(d->con_data.resp_code, NO_RESP);
  EXPECT_FALSE(d->con_data.seg_on);
  EXPECT_EQ(label(d->dcw), std::string(ugn_TitleString("Contour", NO_RESP)));
  EXPECT_EQ(probe_middle_row(shot(d->dcw)).band_pixels, 0) << "no band left inside the mesh";
  xth::screenshot(xth::capture(d->dcw), "ugn_defcon_no_response");
  close_window(d->dcw);
}

TEST_F(UgnResults, OlderWindowIgnoresMagnificationResponseAndRange)
{
  strip(0);
  float mag = 1;
  widgetData *d = UgnCreateDefConWidget(&mag);
  ASSERT_NE(d, nullptr);
  // The window was created under "strip.l.tulout", so from here on its results check fails and the
  // handlers return before they act.
  results("other.l.tulout");
  const int sxx = index_of(d->resp_names, "SIGMA_XX");
  // None of these may open a dialog or draw: a dialog would wait here for an answer.
  choose(DefHandler, d, "Deformation", 0, 0);
  choose(ConHandler, d, "Contour", 0, sxx);
  choose(ConHandler, d, "Contour", 1, 0);
  EXPECT_EQ(d->con_data.resp_code, NO_RESP);
  // The check mark must stay on the last entry, NO_RESP, in step with the unchanged resp_code.
  EXPECT_EQ(d->cur_chk, d->num_resp_chks - 1);
  EXPECT_FALSE(d->con_data.use_range);
  EXPECT_FLOAT_EQ(d->def_data.magfac, 1);
  close_window(d->dcw);
}

TEST_F(UgnResults, RangeWithMinimumAboveMaximumIsPassedOnAsKeyed)
{
  strip(0);
  float mag = 1;
  widgetData *d = UgnCreateDefConWidget(&mag);
  ASSERT_NE(d, nullptr);
  choose(ConHandler, d, "Contour", 0, index_of(d->resp_names, "SIGMA_XX"));
  // The answers are scheduled before the menu call because that call blocks inside the dialog. The
  // fields are filled at 300, ahead of Accept at 900.
  xth::at(300, [] {
    dgbt::retype(dgbt::item(2), "8");
    dgbt::retype(dgbt::item(4), "2");
  });
  xth::at(900, [] { dgbt::press("Accept"); });
  choose(ConHandler, d, "Contour", 1, 0);
  EXPECT_TRUE(d->con_data.use_range);
  EXPECT_FLOAT_EQ(d->con_data.resp_range[0], 8);
  EXPECT_FLOAT_EQ(d->con_data.resp_range[1], 2);
  EXPECT_TRUE(d->con_data.seg_valid) << "drawn with the range";
  // "Clear range" drops it and draws again from the data.
  choose(ConHandler, d, "Contour", 2, 0);
  EXPECT_FALSE(d->con_data.use_range);
  // Drawing without a user range leaves the range of the data in resp_range, here 5 to 5, in place
  // of the 8 and 2 typed above.
  EXPECT_FLOAT_EQ(d->con_data.resp_range[0], kStress);
  EXPECT_FLOAT_EQ(d->con_data.resp_range[1], kStress);
  close_window(d->dcw);
}

TEST_F(UgnResults, NewMagnificationRedrawsTheDeformedShapeAndItsContours)
{
  strip(0);
  float mag = 1;
  widgetData *d = UgnCreateDefConWidget(&mag);
  ASSERT_NE(d, nullptr);
  // The window starts in mode 3, contours on the deformed shape, so they depend on the
  // magnification changed below.
  choose(ConHandler, d, "Contour", 0, index_of(d->resp_names, "SIGMA_XX"));
  ASSERT_TRUE(d->con_data.seg_valid);
  // As the magnification dialog blocks too, its answer is scheduled first.
  xth::at(300, [] { dgbt::retype(dgbt::item(1), "50"); });
  xth::at(900, [] { dgbt::press("Accept"); });
  choose(DefHandler, d, "Deformation", 0, 0);
  EXPECT_FLOAT_EQ(d->def_data.magfac, 50);
  EXPECT_TRUE(d->con_data.seg_valid) << "mode 3 draws the contours on the new shape";
  EXPECT_TRUE(d->con_data.seg_on);
  close_window(d->dcw);
}

TEST_F(UgnResults, ContourModeChosenInOneWindowStartsTheNext)
{
  strip(0);
  float mag = 1;
  widgetData *first = UgnCreateDefConWidget(&mag);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->con_code, 3);
  choose(ConHandler, first, "Contour", 3, 0);
  ASSERT_NE(first->con_dialog, nullptr);
  Widget modes = VyxDialogGetItemWidget(first->con_dialog, 0);
  EXPECT_EQ(VyxTogBoxSelected(modes), 3) << "preset with the window's mode";
  // Picks mode 0 in the radio box; nothing takes effect until the handler of the OK button reads
  // the box.
  VyxTogBoxChange(modes, 0, 1);
  // Stands for pressing OK. The handler does not use its widget argument, so null will do.
  ConDialogHandler(nullptr, first, nullptr);
  xth::pump();
  EXPECT_EQ(first->con_code, 0);
  EXPECT_EQ(ugn_LastConCode(), 0);
  // The new mode is picked up only at creation, so the second window has to be opened after the
  // first one's choice.
  widgetData *second = UgnCreateDefConWidget(&mag);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->con_code, 0);

  // The display control of the deformation turns segments on and off.
  choose(DefHandler, second, "Deformation", 1, 0);
  ASSERT_NE(second->def_dialog, nullptr);
  Widget segs = VyxDialogGetItemWidget(second->def_dialog, 0);
  // The check box reports one bit per segment: bits 1 and 2 are the two segments that are on at
  // opening.
  EXPECT_EQ(VyxTogBoxSelected(segs), 0b00110);
  // Bits 0 and 4 ask for segments 0 and 4. The handler must therefore switch 1 and 2 off, 0 and 4
  // on, and leave 3 off.
  VyxTogBoxSet(segs, 0b10001);
  DefDialogHandler(nullptr, second, nullptr);
  for (int i = 0; i < UGN_DEF_SEGS; i++)
    EXPECT_EQ(second->def_data.seg_on[i], i == 0 || i == 4) << i;
  close_window(first->dcw);
  close_window(second->dcw);
}

TEST_F(UgnResults, LayeredShellListsAttributesAndAllSelectsEveryEntry)
{
  // Type 2 is the one that gets the Attribute menu.
  strip(2);
  for (Face *f : faces_)
    pos_fixture_layers(f, {{0, 0, 0.1f}, {0, 1, 0.1f}, {0, 1, 0.1f}});
  // Three materials beside the base one.
  for (int k = 0; k < 3; k++) {
    gasMatProps m{};
    gas_DefaultMP(&m);
    int key = 0;
    gas_AddMPs(&m, 0, nullptr, &key);
  }
  float mag = 1;
  widgetData *d = UgnCreateDefConWidget(&mag);
  ASSERT_NE(d, nullptr);
  ASSERT_NE(menu_of(d->dcw, "Attribute"), nullptr);
  // Three added materials and the base one make 4 names, plus "cancel" at 0 and "all" at 5.
  EXPECT_EQ(d->num_mp_chks, 4 + 2);
  EXPECT_STREQ(d->mp_names[0], "cancel");
  EXPECT_STREQ(d->mp_names[5], "all");
  EXPECT_EQ(d->num_ly_chks, 3 + 2);
  EXPECT_STREQ(d->ly_names[1], "layer 1");
  EXPECT_STREQ(d->ly_names[3], "layer 3");

  choose(AttrHandler, d, "Attribute", 0, 0); // cancel
  choose(AttrHandler, d, "Attribute", 0, 9); // beyond the list
  for (int w = 0; w < UGN_SET_WORDS; w++)
    EXPECT_EQ(d->mask_mp_chk[w], 0);
  choose(AttrHandler, d, "Attribute", 0, 5); // all
  for (int k = 1; k <= 4; k++) {
    EXPECT_TRUE(d->mp_chks[k]) << k;
    EXPECT_EQ(gsw_SlotSelected(d->mask_mp_chk, k), 1) << k;
  }
  // Slot 5 is the place of "all", which is a command and must not enter the set as a material.
  EXPECT_EQ(gsw_SlotSelected(d->mask_mp_chk, 5), 0);
  // Another choice toggles one entry off again.
  choose(AttrHandler, d, "Attribute", 0, 2);
  EXPECT_EQ(gsw_SlotSelected(d->mask_mp_chk, 2), 0);
  EXPECT_EQ(gsw_SlotSelected(d->mask_mp_chk, 1), 1);
  // Layer 2 alone.
  choose(AttrHandler, d, "Attribute", 2, 2);
  // gsw_LayerSelected counts layers from 0, so menu entry "layer 2" is index 1, while
  // gsw_SlotSelected takes the menu's own numbers from 1.
  EXPECT_EQ(gsw_LayerSelected(d->mask_ly_chk, 1), 1);
  EXPECT_EQ(gsw_LayerSelected(d->mask_ly_chk, 0), 0);
  close_window(d->dcw);
}

TEST_F(UgnResults, SeventyMaterialsOfferTheSixtyFourTheSetsHoldAndSaySo)
{
  strip(2);
  // 69 added materials and the base one make 70, six more than a set can hold.
  for (int k = 0; k < 69; k++) {
    gasMatProps m{};
    gas_DefaultMP(&m);
    int key = 0;
    gas_AddMPs(&m, 0, nullptr, &key);
  }
  int n = 0;
  ASSERT_EQ(gas_GetNumMPs(&n), 70);
  float mag = 1;
  widgetData *d = UgnCreateDefConWidget(&mag);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->num_mp_chks, 64 + 2);
  EXPECT_STREQ(d->mp_names[65], "all");
  // The list holds "cancel" at 0, names at 1 to 64, "all" at 65 and the ending null at 66.
  EXPECT_EQ(d->mp_names[66], nullptr);
  EXPECT_NE(std::find(said.begin(), said.end(),
                      "Material Property: the first 64 of 70 entries can be chosen"),
            said.end());
  choose(AttrHandler, d, "Attribute", 0, 65);
  // Sixty-four entries must reach every word of the set, not just the first ones.
  for (int w = 0; w < UGN_SET_WORDS; w++)
    EXPECT_NE(d->mask_mp_chk[w], 0) << w;
  for (int k = 1; k <= 64; k++)
    EXPECT_EQ(gsw_SlotSelected(d->mask_mp_chk, k), 1) << k;
  close_window(d->dcw);
}

// ---- Line plots ----

class UgnLineWindows : public UgnResults {
protected:
  // Fills `ends` with the two end points and returns a collection that points into it. The caller
  // must keep `ends` alive and unresized for as long as the collection is used.
  gblPtCollection line(std::vector<Map_pnt> &ends)
  {
    ends.clear();
    for (float x : {0.5f, 9.5f}) {
      float tol = 1e-3f;
      GeoPoint p{x, 0.5f, 0};
      Map_pnt m{};
      EXPECT_EQ(gbl_i_clstpt_face(GEO, &tol, x < 5 ? faces_[0] : faces_[9], &p, &m, 0), 1);
      ends.push_back(m);
    }
    // Both ends on the first point's face: the line runs within the first square.
    float tol = 1e-3f;
    GeoPoint q{0.9f, 0.5f, 0};
    // Replaces the second end, found on faces_[9] by the loop, with a point on faces_[0], so the
    // line runs from x = 0.5 to x = 0.9.
    EXPECT_EQ(gbl_i_clstpt_face(GEO, &tol, faces_[0], &q, &ends[1], 0), 1);
    return gblPtCollection{int(ends.size()), ends.data()};
  }
  static std::string plot_title(Widget w)
  {
    char *t = nullptr;
    XtVaGetValues(XtNameToWidget(w, "xy_plot"), "vyxTitle", &t, nullptr);
    return t ? t : "";
  }
};

TEST_F(UgnLineWindows, NoResponseMovesTheCheckMarkAndLeavesThePlot)
{
  strip(0);
  std::vector<Map_pnt> ends;
  gblPtCollection lines = line(ends);
  widgetNData *d = UgnCreateNLinePlotWidget(&lines, 0);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->num_data, 100);
  EXPECT_EQ(label(d->lpw), std::string(ugn_TitleString("Surface N_Line Plot", DISPL_X)));
  const std::string first = std::string(pos_RespString(DISPL_X, posTrue)) + " along surface line";
  EXPECT_EQ(plot_title(d->lpw), first);
  Widget data_menu = menu_of(d->lpw, "Data");
  ASSERT_NE(data_menu, nullptr);
  EXPECT_EQ(XtVyxMenuGetPopupChk(data_menu, 0, 0), 1);

  const int none = index_of(d->resp_names, "NO_RESP");
  // Entry 0 is DISPL_X, the response plotted at opening, so NO_RESP must be found and must be
  // another entry for the mark to move.
  ASSERT_GT(none, 0);
  XtVyxMenuData m{0, short(none)};
  // LineHandler is called directly because choose() takes the widgetData of a contour window, not
  // a widgetNData.
  LineHandler(data_menu, d, &m);
  xth::pump();
  EXPECT_EQ(XtVyxMenuGetPopupChk(data_menu, 0, none), 1);
  EXPECT_EQ(XtVyxMenuGetPopupChk(data_menu, 0, 0), 0);
  EXPECT_EQ(d->code, NO_RESP);
  EXPECT_EQ(plot_title(d->lpw), first) << "the plot stays";

  const int sxx = index_of(d->resp_names, "SIGMA_XX");
  m.pop_but = short(sxx);
  LineHandler(data_menu, d, &m);
  xth::pump();
  EXPECT_EQ(plot_title(d->lpw),
            std::string(pos_RespString(SIGMA_XX, posTrue)) + " along surface line");
  EXPECT_EQ(label(d->lpw), std::string(ugn_TitleString("Surface N_Line Plot", SIGMA_XX)));
  xth::screenshot(xth::capture(d->lpw), "ugn_line_plot");

  // After another results file the menu does nothing.
  results("other.l.tulout");
  m.pop_but = 0;
  LineHandler(data_menu, d, &m);
  // cur_chk would be 0 if the handler had accepted the choice; it stays on SIGMA_XX because the
  // window is out of date.
  EXPECT_EQ(d->cur_chk, sxx);
  close_window(d->lpw);
}

TEST_F(UgnLineWindows, ThreeLayersGiveThreeWindowsTitledWithTheirLayers)
{
  strip(2);
  for (Face *f : faces_)
    pos_fixture_layers(f, {{0, 0, 0.1f}, {0, 1, 0.1f}, {0, 1, 0.1f}});
  std::vector<Map_pnt> ends;
  gblPtCollection lines = line(ends);
  std::vector<widgetNData *> windows;
  // All three windows stay open together, so the checks below also show that a later window does
  // not change the title of an earlier one.
  for (int layer = 0; layer < 3; layer++) {
    windows.push_back(UgnCreateNLinePlotWidget(&lines, layer));
    ASSERT_NE(windows.back(), nullptr);
  }
  for (int layer = 0; layer < 3; layer++) {
    char want[160];
    // Layers are passed from 0 but shown from 1: layer 0 is titled "(layer: 1)".
    std::snprintf(want, sizeof want, "%s (layer: %d)", pos_RespString(DISPL_X, posTrue), layer + 1);
    EXPECT_EQ(plot_title(windows[layer]->lpw), want);
  }
  EXPECT_NE(windows[0]->lpw, windows[1]->lpw);
  for (widgetNData *d : windows)
    close_window(d->lpw);
}

TEST_F(UgnResults, XYPlotWindowShowsItsPoints)
{
  // The values are y = (x + 1) squared, so each pair in the dump is distinct and a swapped or
  // shifted column would show.
  const float x[4] = {0, 1, 2, 3}, y[4] = {1, 4, 9, 16};
  SetupXYPlt("Crack history", "K1 against area", "sqrt(area)", "K1", 4, x, y);
  xth::pump();
  Widget w = XtNameToWidget(toplevel, "xYPlot");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(label(w), "Crack history");
  EXPECT_EQ(XtNameToWidget(w, "tdg"), nullptr) << "no graphics area";
  Widget plot = XtNameToWidget(w, "xy_plot");
  ASSERT_NE(plot, nullptr);
  char *title = nullptr;
  XtVaGetValues(plot, "vyxTitle", &title, nullptr);
  EXPECT_STREQ(title, "K1 against area");
  FILE *f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  VyxXYDumpData(plot, f);
  std::rewind(f);
  char buf[256] = {};
  // One byte less than the buffer is read; the exact count then builds the string, so extra output
  // would fail the comparison too.
  const size_t got = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  EXPECT_EQ(std::string(buf, got), "0 1\n1 4\n2 9\n3 16\n");
  xth::screenshot(xth::capture(w), "ugn_xy_plot");
  close_window(w);
  // The window must be gone from toplevel once the pending events have been handled.
  EXPECT_EQ(XtNameToWidget(toplevel, "xYPlot"), nullptr);
}

} // namespace
