// The simulation page's face conditions under the virtual display: a new entry edited layer by
// layer in the real dialogs, and the highlight of the faces carrying it in the modelling window
// until its Finish button.
#include <gtest/gtest.h>

#include "Gsw/gsw_tdg.h"

#define Region XRegion
#include <X11/IntrinsicP.h>
#undef Region

#include <cstdint>
#include <cstdio>
#include <utility>

#include <string>
#include <vector>

#include "Dgb/dgb_services.h"
#include "Dgb/test/dgb_drive.h"
#include "Gbl/gbl_sim.h"
#include "Gsw/gsw_CoreDisp.h"
#include "Gsw/gsw_Primtvs.h"
#include "Red/test/red_build.h"
#include "Red/test/red_crack_fixture.h"
#include "Red/test/red_edit_util.h"
#include "Sas/sas_defs.h"

#include "Gas/gas_cs.h"
#include "Tdg/tdg_lists.h"
#include "Xtk/scrollbox.h"
#include "Xtk/test/xtest_host.h"

using namespace dgbt;

// The input-file box, which these tests never open (the output box comes with the test host).
char *
BlockingFileBox(const char *)
{
  return nullptr;
}

namespace {

constexpr int W = 200, H = 200;

/// A fresh program state with a modelling window looking down -z at the unit square.
class GblSimX : public RedEdit {
protected:
  void SetUp() override
  {
    RedEdit::SetUp();
    gbl_sim_bc = GblSimBCState{};
    tdg_reset_library();
    ASSERT_TRUE(xth::open(1000, 900));
    xth::watchdog(40);
    area = XtVaCreateManagedWidget("modelingWindow", widgetClass, toplevel, XtNx, 700, XtNy, 600,
                                   XtNwidth, W, XtNheight, H, XtNbackground,
                                   BlackPixelOfScreen(XtScreen(toplevel)), nullptr);
    XtRealizeWidget(area);
    xth::pump();
    ctx = TdgMakeTDGWindow(XtDisplay(area), XtWindow(area), area, 0, 0, W, H,
                           area->core.background_pixel);
    ASSERT_NE(ctx, nullptr);
    TdgCameraAtts a = tdg_initial_camera();
    a.cam = {0.5f, 0.5f, 4.0f};
    a.ref = {0.5f, 0.5f, 0.5f};
    a.front = 1.5f;
    a.back = 5.5f;
    a.up = {0, 1, 0};
    TdgFlags f = 0x1F;
    ASSERT_EQ(TdgCamera(ctx, &a, &f), 1);
    gsw_Init();
    gsw_SetDefaultColors();
    gsw_set_colormode(DEFAULT_COLOR);
  }
  void TearDown() override
  {
    OffFaceBCs(nullptr);
    if (ctx)
      TdgDestroyCtx(ctx);
    ctx = nullptr;
    xth::close();
    RedEdit::TearDown();
  }
  /// Column of a world x on the plane z = 0.
  int column_of(float x)
  {
    float m[4][4];
    TdgInqCameraMatrix(ctx, m);
    double X = x * m[0][0] + 0.5 * m[1][0] + m[3][0];
    double Wh = x * m[0][3] + 0.5 * m[1][3] + m[3][3];
    return int(X / Wh * (H / 2) + H / 2 + (W - H) / 2);
  }
  xth::Capture shot()
  {
    TdgXRequestTraversal(ctx);
    XSync(XtDisplay(area), False);
    return xth::capture(tdg_pixmap(ctx), W, H, area->core.colormap);
  }
  /// Pixels of the face highlight colour (bluish) between the columns of world x0 and x1.
  int blue_between(const xth::Capture &s, float x0, float x1)
  {
    int a = std::max(0, column_of(x0) - 1), b = std::min(W - 1, column_of(x1) + 1), n = 0;
    for (int y = 0; y < H; ++y)
      for (int x = a; x <= b; ++x) {
        uint32_t c = s.at(x, y);
        int r = int(c >> 16), g = int((c >> 8) & 0xff), bl = int(c & 0xff);
        n += bl > r + 0x20 && bl > g + 0x20;
      }
    return n;
  }
  /// Window pixel of a world point on the plane z = 0.
  std::pair<int, int> pixel_of(float x, float y)
  {
    float m[4][4];
    TdgInqCameraMatrix(ctx, m);
    const double X = x * m[0][0] + y * m[1][0] + m[3][0];
    const double Y = x * m[0][1] + y * m[1][1] + m[3][1];
    const double Wh = x * m[0][3] + y * m[1][3] + m[3][3];
    return {int(X / Wh * (H / 2) + H / 2 + (W - H) / 2), int(H / 2 - Y / Wh * (H / 2))};
  }
  /// Green pixels (the triad's x axis) within two pixels of the segment between two world
  /// points, sampled along it.
  int green_along(const xth::Capture &s, float x0, float y0, float x1, float y1)
  {
    int n = 0;
    for (int k = 0; k <= 20; ++k) {
      const float t = k / 20.0f;
      const auto [px, py] = pixel_of(x0 + t * (x1 - x0), y0 + t * (y1 - y0));
      bool hit = false;
      for (int dy = -2; dy <= 2 && !hit; ++dy)
        for (int dx = -2; dx <= 2 && !hit; ++dx) {
          const int x = px + dx, y = py + dy;
          if (x < 0 || y < 0 || x >= W || y >= H)
            continue;
          const uint32_t c = s.at(x, y);
          const int r = int(c >> 16), g = int((c >> 8) & 0xff), b = int(c & 0xff);
          hit = g > r + 0x40 && g > b + 0x40;
        }
      n += hit;
    }
    return n;
  }
  Widget area = nullptr;
};

/// Three unit-high squares side by side on z = 0: x in [0, 0.3], [0.35, 0.65], [0.7, 1].
std::vector<Face *>
three_squares()
{
  RedFixture fx = red_build_model(GEO_MODEL);
  const float x0[3] = {0.0f, 0.35f, 0.7f};
  std::vector<float> xyz;
  for (float x : x0)
    for (float p : {x, 0.1f, 0.0f, x + 0.3f, 0.1f, 0.0f, x + 0.3f, 0.9f, 0.0f, x, 0.9f, 0.0f})
      xyz.push_back(p);
  red_build_vertices(fx, xyz, RedEdit::check);
  std::vector<std::pair<int, int>> pairs;
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < 4; ++i)
      pairs.push_back({4 * k + i, 4 * k + (i + 1) % 4});
  red_build_edges(fx, pairs, RedEdit::check);
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(red_build_face(fx, {4 * k, 4 * k + 1, 4 * k + 2, 4 * k + 3}, RedEdit::check), 1);
  return fx.f;
}

TEST_F(GblSimX, ANewFaceEntryIsPagedAndStoredAndItsFacesShowUntilFinish)
{
  std::vector<Face *> faces = three_squares();
  ASSERT_EQ(faces.size(), 3u);

  // The new-entry dialog with two layers, then the edit dialog: a value on layer 1, "Next
  // Layer", a value on layer 2, Cancel.
  std::string proposed, edit_title, second_shown;
  xth::at(300, [&] {
    proposed = text_of(item(2));
    retype(item(4), "2");
  });
  xth::at(800, [] { press("Accept"); });
  xth::at(1300, [&] {
    edit_title = XtName(item(0));
    shoot("gbl_sim_face_bc");
    retype(item(14), "5");
  });
  xth::at(1800, [] { press("Next Layer"); });
  xth::at(2300, [&] {
    second_shown = text_of(item(14));
    retype(item(14), "7");
  });
  xth::at(2800, [] { press("Cancel"); });
  gbl_sim_BCAddFace();
  EXPECT_EQ(proposed, "face_bc_1");
  EXPECT_EQ(edit_title, "BOUNDARY CONDITIONS FOR A FACE");
  EXPECT_EQ(second_shown, "0");
  const int key = gbl_sim_bc.cur_face_bcnum;
  ASSERT_GE(key, 0);
  EXPECT_EQ(gas_GetFaceBCNumLayers(key), 2);
  gasFaceBCs r{};
  ASSERT_TRUE(gas_GetFaceBCs(key, 0, &r));
  EXPECT_FLOAT_EQ(r.unif_val[0], 5.0f);
  ASSERT_TRUE(gas_GetFaceBCs(key, 1, &r));
  EXPECT_FLOAT_EQ(r.unif_val[0], 0.0f);

  // Attached to the outer squares, which the show command highlights.
  RedFaceCollection col({faces[0], faces[2]});
  int pos = 1;
  gbl_sim_BCAttachFace(&pos, &col.col);
  int blue[3] = {-1, -1, -1};
  std::string shown_title;
  xth::at(400, [&] {
    shown_title = XtName(item(0));
    const xth::Capture s = shot();
    xth::screenshot(s, "gbl_sim_face_bc_highlight");
    blue[0] = blue_between(s, 0.0f, 0.3f);
    blue[1] = blue_between(s, 0.35f, 0.65f);
    blue[2] = blue_between(s, 0.7f, 1.0f);
    press("Dismiss");
  });
  gbl_sim_BCShowFace(1);
  EXPECT_EQ(shown_title, "BOUNDARY CONDITIONS FOR A FACE");
  EXPECT_GT(blue[0], 0);
  EXPECT_EQ(blue[1], 0);
  EXPECT_GT(blue[2], 0);
  EXPECT_GT(blue_between(shot(), 0.0f, 1.0f), 0) << "the highlight stays after the dialog";

  Widget finish = XtNameToWidget(toplevel, "commandFinish");
  ASSERT_NE(finish, nullptr);
  xth::click(finish, 5, 5);
  xth::pump();
  EXPECT_EQ(XtNameToWidget(toplevel, "commandFinish"), nullptr);
  EXPECT_EQ(blue_between(shot(), 0.0f, 1.0f), 0);
}

TEST_F(GblSimX, ASystemTurnedNinetyDegreesAboutZDrawsItsXAxisAlongGlobalY)
{
  three_squares();
  gasCoordSys cs{};
  gas_DefaultCS(&cs);
  std::snprintf(cs.name, sizeof cs.name, "turned");
  cs.cs_handle->origin[0] = 0.3f;
  cs.cs_handle->origin[1] = 0.1f;
  cs.cs_handle->rot[0] = 90.0f;
  cs.cs_handle->vec_rot = 1;
  int key = -1;
  gas_AddCS(&cs, &key);
  // The second system of the list.
  xth::at(300, [] {
    Widget list = XtNameToWidget(toplevel, "frame.listscroll");
    ASSERT_NE(list, nullptr);
    VyxScrollboxCallbackRec rec{1, const_cast<char *>("turned"), 0, 0, 0};
    XtCallCallbacks(list, XtNcallback, &rec);
  });
  gbl_sim_CSDisplayEntry();
  const xth::Capture s = shot();
  xth::screenshot(s, "gbl_sim_cs_triad");
  EXPECT_GE(green_along(s, 0.3f, 0.3f, 0.3f, 0.9f), 18) << "x along global y";
  EXPECT_EQ(green_along(s, 0.5f, 0.1f, 0.9f, 0.1f), 0) << "nothing along global x";
  Widget finish = XtNameToWidget(toplevel, "commandFinish");
  ASSERT_NE(finish, nullptr);
  xth::click(finish, 5, 5);
  xth::pump();
  EXPECT_EQ(green_along(shot(), 0.3f, 0.3f, 0.3f, 0.9f), 0);
}

} // namespace
