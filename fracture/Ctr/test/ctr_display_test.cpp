/*
 * Draws contours and meshes into real windows on a test X display and checks the resulting pixels,
 * legend and files. The fixture prepares a strip of ten squares whose stress equals x, a results
 * window with a camera above it, and a temporary working directory. Drawing happens between
 * opening and closing a segment, after which the segment is switched on and pending events are
 * handled. Images are then read from the window's pixmap. Fixed band colours let a pixel be traced
 * back to its band.
 */
#include <gtest/gtest.h>

#include "Gsw/gsw_tdg.h"

#include "Ait/test/ait_fixture.h"
#include "Pos/test/pos_ait_fixture.h"

#include "Ctr/ctr.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gsw/gsw_Deform.h"
#include "Gsw/gsw_Primtvs.h"
#include "Tdg/tdg_lists.h"
#include "Xtk/levels.h"
#include "Xtk/test/xtest_host.h"
#include "Xtk/vyxtdg.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The band colours from blue to red, as exact hexadecimal colours.
const char *const kBandColours[CON_MAX_BANDS] = {"#0000ff", "#0055ff", "#00aaff", "#00ffff",
                                                 "#00cc55", "#55cc00", "#ffff00", "#ffaa00",
                                                 "#ff5500", "#ff0000"};

// Boundary-element results: the stress x at every element node, the displacement (0, x/10, 0)
// at every node.
float
field(const Elc3DVect &p, int code, int elem)
{
  // A nonzero elem asks for an element-node value, 0 for a value of the node itself.
  if (elem)
    return code == SIGMA_XX ? p.x : 0.0f;
  return code == DISPL_Y ? p.x / 10 : 0.0f;
}

class CtrDisplay : public Ait {
protected:
  void SetUp() override
  {
    Ait::SetUp();
    elc_Init();
    ASSERT_TRUE(xth::open(900, 700));
    // The hard copy is written to the current directory, so each test works in a directory of its
    // own and the old path is kept for the return.
    ASSERT_NE(getcwd(old_cwd_, sizeof old_cwd_), nullptr);
    snprintf(dir_, sizeof dir_, "/tmp/ctr_%d_XXXXXX", int(getpid()));
    ASSERT_NE(mkdtemp(dir_), nullptr);
    ASSERT_EQ(chdir(dir_), 0);
    // Known colours are set before each test, because nearest_band compares pixels with this same
    // table and one test changes an entry.
    for (int k = 0; k < CON_MAX_BANDS; k++)
      ConSetColor(k, kBandColours[k]);
    gsw_SetDefaultColors();
  }
  void TearDown() override
  {
    xth::file_answer = nullptr;
    xth::close();
    // The directory is left before it is removed.
    EXPECT_EQ(chdir(old_cwd_), 0);
    xth::run({"rm", "-rf", dir_}, "/dev/null");
    Ait::TearDown();
  }
  // A strip of ten unit squares along x with the results of the field.
  void strip()
  {
    std::vector<std::vector<float>> squares;
    for (int i = 0; i < 10; i++) {
      const float x0 = float(i), x1 = float(i + 1);
      squares.push_back({x0, 0, 0, x1, 0, 0, x1, 1, 0, x0, 1, 0});
    }
    pos_fixture_faces(squares);
    pos_fixture_fill(0, field);
    int type = 0;
    // The analysis type is passed as an address inside an integer argument, hence the cast. Type 0
    // is one of those that smooth over all elements around a node.
    gbl_vldrcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
    gbl_vldrcurr(SET_AIT_VALID, 0, 0);
  }
  // A results window looking down on the strip.
  Widget window()
  {
    Arg args[] = {{"type", 12},
                  {XtNwidth, 700},
                  {XtNheight, 300},
                  {"vyxLabel", reinterpret_cast<XtArgVal>("Results")}};
    Widget w = XtCreateManagedWidget("results", vyxTdgWidgetClass, toplevel, args, 4);
    xth::pump();
    TdgCameraAtts a{};
    // The camera stands 12 units above the strip's centre (5, 0.5), with y pointing up in the
    // image, so x runs from left to right.
    a.cam = {5, 0.5f, 12};
    a.ref = {5, 0.5f, 0};
    a.up = {0, 1, 0};
    a.front = 1;
    a.back = 30;
    a.fov = 35;
    TdgFlags f = 0x5F;
    TdgCamera(XtGetTdgCtx(w), &a, &f);
    xth::pump();
    return w;
  }
  // Reads the drawing area's pixmap and not the screen. XSync waits until the server has handled
  // the requests, so the capture does not come too early.
  xth::Capture shot(Widget win)
  {
    TdgCtxPtr c = XtGetTdgCtx(win);
    Widget area = XtNameToWidget(win, "tdg");
    TdgXRequestTraversal(c);
    XSync(XtDisplay(area), False);
    Dimension w = 0, h = 0;
    Colormap cmap = 0;
    XtVaGetValues(area, XtNwidth, &w, XtNheight, &h, XtNcolormap, &cmap, nullptr);
    return xth::capture(tdg_pixmap(c), w, h, cmap);
  }
  char old_cwd_[4096];
  char dir_[64];
};

uint32_t
rgb_of(const char *hex)
{
  // The leading # is skipped and the rest read as base 16.
  return uint32_t(std::stoul(hex + 1, nullptr, 16));
}

// The band whose colour, scaled, lies nearest to the pixel (the flat shading of the strip only
// scales the colour).
int
nearest_band(uint32_t p)
{
  const double pr = (p >> 16) & 255, pg = (p >> 8) & 255, pb = p & 255;
  int best = -1;
  double best_d = 1e30;
  for (int k = 0; k < CON_MAX_BANDS; k++) {
    const uint32_t c = rgb_of(kBandColours[k]);
    const double cr = (c >> 16) & 255, cg = (c >> 8) & 255, cb = c & 255;
    // t is the factor that brings the band colour closest to the pixel, and d is the squared
    // distance left over. Half-bright blue (0, 0, 128) against (0, 0, 255) gives t = 128/255 and d
    // = 0, so darker shades still find their band. A black table entry would make the divisor 0.
    const double t = (pr * cr + pg * cg + pb * cb) / (cr * cr + cg * cg + cb * cb);
    const double d = std::pow(pr - t * cr, 2) + std::pow(pg - t * cg, 2) + std::pow(pb - t * cb, 2);
    // The strict comparison gives a tie to the lower band.
    if (d < best_d) {
      best_d = d;
      best = k;
    }
  }
  return best;
}

} // namespace

TEST_F(CtrDisplay, LinearFieldShowsTheTenBandsInOrderWithItsLegend)
{
  strip();
  Widget win = window();
  TdgCtxPtr c = XtGetTdgCtx(win);
  TdgSegment seg = TdgOpenSegment(c, nullptr);
  // Start values outside the field's range, so the later check proves that both ends were written.
  float range[2] = {-1, -1};
  gsw_ContourUndeformMesh(reinterpret_cast<char *>(win), gswFalse, gswFalse, range, SIGMA_XX,
                          nullptr, nullptr, nullptr);
  TdgCloseSegment(c);
  TdgOnSegment(c, seg);
  xth::pump();
  EXPECT_FLOAT_EQ(range[0], 0);
  EXPECT_FLOAT_EQ(range[1], 10);

  // The legend: 11 values from 0 to 10 and the ten colours.
  Widget legend = XtNameToWidget(win, "contour");
  ASSERT_NE(legend, nullptr);
  int n = 0;
  float *values = nullptr;
  Pixel *colours = nullptr;
  XtDPGetLevelInfo(legend, &n, &values, &colours);
  // The level widget reports ten colours, while the window holds eleven values, one more than
  // there are bands.
  EXPECT_EQ(n, 10);
  EXPECT_EQ(xth::get_int(win, "vyxTdgNumVals"), 11);
  ASSERT_NE(values, nullptr);
  for (int i = 0; i < 11; i++)
    EXPECT_FLOAT_EQ(values[i], float(i));
  for (int k = 0; k < CON_MAX_BANDS; k++)
    EXPECT_EQ(colours[k], ConColorPixel(color_list[k]));

  // Along the middle of the strip the runs of colour are the ten bands in order.
  const xth::Capture cap = shot(win);
  // The corner pixel lies outside the strip and serves as the background colour.
  const uint32_t bg = cap.at(1, 1);
  std::vector<int> runs;
  int run_len = 0;
  uint32_t run_px = bg;
  const int y = cap.height / 2;
  // The loop goes one step past the last column and supplies the background there, so that a run
  // reaching the edge is also closed.
  for (int x = 0; x <= cap.width; x++) {
    const uint32_t p = x < cap.width ? cap.at(x, y) : bg;
    if (p == run_px) {
      run_len++;
      continue;
    }
    // Runs under 5 pixels, such as thin transitions between colours, are not counted as bands.
    if (run_px != bg && run_len >= 5)
      runs.push_back(nearest_band(run_px));
    run_px = p;
    run_len = 1;
  }
  ASSERT_EQ(runs.size(), 10u);
  for (int k = 0; k < 10; k++)
    EXPECT_EQ(runs[k], k);
  xth::screenshot(xth::capture(win), "ctr_contour_legend");

  // Masks that pass no element draw nothing and keep the range and the legend.
  int slot5[4] = {16, 0, 0, 0};
  TdgSegment none = TdgOpenSegment(c, nullptr);
  gsw_ContourUndeformMesh(reinterpret_cast<char *>(win), gswFalse, gswFalse, range, SIGMA_XX, slot5,
                          nullptr, nullptr);
  TdgCloseSegment(c);
  // An empty polygon structure shows that the call drew nothing into the segment.
  EXPECT_EQ(reinterpret_cast<TdgXStructRef *>(none->poly_ref)->structure, nullptr);
  EXPECT_FLOAT_EQ(range[1], 10);
  EXPECT_EQ(xth::get_int(win, "vyxTdgNumVals"), 11);

  // A hard copy of the contour runs in ghostscript.
  xth::file_answer = "contour";
  ASSERT_EQ(TdgHardCopyInColor(c), 1);
  ASSERT_TRUE(std::ifstream("contour.ps").good());
  const int gs = xth::ghostscript("contour.ps");
  // Skipping comes last, so everything before it has been checked even without ghostscript.
  if (gs == -2)
    GTEST_SKIP() << "ghostscript is not installed";
  EXPECT_EQ(gs, 0) << xth::slurp("contour.ps.gs.log");
}

// Deformed patches need nodal responses. With none, ConMakePatches fails and gsw_Contour returns
// before it writes the range or sets the legend, so 3 and 4 survive and no legend child appears.
TEST_F(CtrDisplay, NothingDrawnWithoutResultsAndTheLegendStays)
{
  strip();
  rebuild(0); // fresh tables without response values
  Widget win = window();
  TdgCtxPtr c = XtGetTdgCtx(win);
  TdgSegment seg = TdgOpenSegment(c, nullptr);
  float range[2] = {3, 4};
  float mag = 1;
  gsw_ContourDeformMesh(reinterpret_cast<char *>(win), gswTrue, gswFalse, range, SIGMA_XX, &mag,
                        nullptr, nullptr, nullptr);
  TdgCloseSegment(c);
  EXPECT_EQ(reinterpret_cast<TdgXStructRef *>(seg->poly_ref)->structure, nullptr);
  EXPECT_FLOAT_EQ(range[0], 3);
  EXPECT_EQ(XtNameToWidget(win, "contour"), nullptr);
}

TEST_F(CtrDisplay, ResultsWindowShowsTheMeshUndeformedAndDeformed)
{
  strip();
  Widget win = window();
  TdgCtxPtr c = XtGetTdgCtx(win);
  float mag = 2;
  // Each mesh gets a segment of its own, switched on after closing, so that all four show
  // together.
  const auto draw = [c](auto fn) {
    TdgSegment s = TdgOpenSegment(c, nullptr);
    fn();
    TdgCloseSegment(c);
    TdgOnSegment(c, s);
  };
  draw([&] { gsw_DeformSolidMesh(c, &mag, nullptr, nullptr, nullptr); });
  draw([&] { gsw_UndeformMesh(c, nullptr, nullptr, nullptr); });
  draw([&] { gsw_UndeformBdryMesh(c); });
  draw([&] { gsw_DeformMesh(c, &mag, nullptr, nullptr, nullptr); });
  xth::pump();
  const xth::Capture cap = shot(win);
  // The deformed outlines in the mesh colour (red by default), above the undeformed strip.
  XRectangle box{};
  EXPECT_GT(xth::count(cap, 0xff0000, &box), 0);
  // Image rows count downward, so a small y means high up. At x = 10 the displacement is 1, which
  // a magnification of 2 turns into a lift of 2 units, well above the middle of the window.
  EXPECT_LT(box.y, cap.height / 2);
  xth::screenshot(xth::capture(win), "ctr_deformed_mesh");
}

TEST_F(CtrDisplay, BandColoursAndTheStandAloneWindow)
{
  // Unparseable colours and levels beyond the last band change nothing.
  const TdgColor before = color_list[0];
  ConSetColor(0, "no-such-colour");
  ConSetColor(10, "#123456");
  ConSetColor(-1, "#123456");
  EXPECT_EQ(color_list[0].r, before.r);
  EXPECT_EQ(color_list[0].b, before.b);
  ConSetColor(3, "#336699");
  EXPECT_FLOAT_EQ(color_list[3].r, float(0x3300) / 65535.0f);
  // The component 0x33 is stored as 0x3300 / 65535, about 0.199; times 255 that is 50.8, truncated
  // to 50 or 0x32. This is why the pixel is slightly darker than the colour given.
  EXPECT_EQ(ConColorPixel(color_list[3]), 0x326598u);

  // Without a window made before, nothing is drawn; then a window "defCon" of its own.
  ConPatch quad{};
  quad.vcnt = 4;
  const float xy[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  for (int i = 0; i < 4; i++) {
    quad.vert[i] = {xy[i][0], xy[i][1], 0};
    // The lower edge holds 0 and the upper edge 10, so the bands lie across the square from bottom
    // to top.
    quad.value[i] = i < 2 ? 0.0f : 10.0f;
  }
  // Clears whatever an earlier call left, so that the next call really starts without a window.
  global_con_widget = nullptr;
  ConTdPoly(1, &quad, 10, 0, nullptr, nullptr, 0);
  EXPECT_EQ(global_con_widget, nullptr);
  ConTdPoly(1, &quad, 10, 0, nullptr, nullptr, 1);
  ASSERT_NE(global_con_widget, nullptr);
  EXPECT_STREQ(XtName(global_con_widget), "defCon");
  xth::pump();
  const xth::Capture cap = shot(global_con_widget);
  const uint32_t bg = cap.at(1, 1);
  // Some pixels must differ from the background; neither their colours nor their places are
  // checked.
  EXPECT_GT(cap.width * cap.height - xth::count(cap, bg), 0);
  XtDestroyWidget(global_con_widget);
  xth::pump();
  // The destroy callback registered by ConTdPoly has reset the pointer.
  EXPECT_EQ(global_con_widget, nullptr);
}
