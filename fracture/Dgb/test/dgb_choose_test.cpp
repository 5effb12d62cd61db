/*
 * Drives the face and region choosers and the point-entry dialog against a real modelling window
 * on a virtual display. The fixture builds the window and its drawing context; helpers then count
 * the highlight segments in that context and the red pixels in its pixmap. Each test queues timed
 * button presses, then calls the blocking dialog, so what the callbacks observed is checked only
 * after the call returns. Widget lookups through item() refer to the dialog that is up at that
 * moment.
 */
#include <gtest/gtest.h>

#include "Gsw/gsw_tdg.h"

// The X headers declare a type named Region. The macro renames it while they are read, so the
// plain name stays free for the model's own type.
#define Region XRegion
#include <X11/IntrinsicP.h>

#include <X11/CompositeP.h>
#undef Region

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Dgb/dgb_choose.h"
#include "Dgb/test/dgb_attr_fixture.h"
#include "Gsw/gsw_CoreDisp.h"
#include "Gsw/gsw_Primtvs.h"
#include "Red/test/red_build.h"
#include "Red/test/red_edit_util.h"
#include "Tdg/tdg_lists.h"
#include "Utl/utl_mm.h"
#include "Xtk/dialog.h"
#include "Xtk/field.h"
#include "Xtk/spreadsheet.h"
#include "Xtk/test/xtest_host.h"

using namespace dgbt;

namespace {

constexpr int W = 200, H = 200;

/// A fresh program state with a modelling window: a context on a bare widget of the virtual
/// display, looking down -z at the unit square.
class DgbChoose : public RedEdit {
protected:
  // The order matters: the display must be open before the widget is created, and the widget
  // realized before its window can be handed to the drawing context. A failed ASSERT returns early
  // and leaves the later steps undone.
  void SetUp() override
  {
    RedEdit::SetUp();
    services = Services();
    tdg_reset_library();
    ASSERT_TRUE(xth::open(1000, 900));
    xth::watchdog(30);
    area = XtVaCreateManagedWidget("modelingWindow", widgetClass, toplevel, XtNx, 700, XtNy, 600,
                                   XtNwidth, W, XtNheight, H, XtNbackground,
                                   BlackPixelOfScreen(XtScreen(toplevel)), nullptr);
    // Realizing creates the X window; before this XtWindow(area) has nothing to give.
    XtRealizeWidget(area);
    // Counts Expose events on the window, which shows whether events still reach it while a
    // chooser is open.
    XtAddEventHandler(area, ExposureMask, False, exposed, this);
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
  // The context draws on the widget's window, so it goes before the display is closed. The test
  // for null covers a SetUp that stopped before making one.
  void TearDown() override
  {
    if (ctx)
      TdgDestroyCtx(ctx);
    ctx = nullptr;
    xth::close();
    RedEdit::TearDown();
  }
  // Static because Xt calls a plain function; the fixture arrives as the client data given to
  // XtAddEventHandler.
  static void exposed(Widget, XtPointer self, XEvent *, Boolean *)
  {
    ++static_cast<DgbChoose *>(self)->exposures;
  }
  /// Column of a world x on the plane z = 0.
  int column_of(float x)
  {
    // The point (x, 0.5, 0, 1) is multiplied as a row vector, so the z row of the matrix drops
    // out. After division by Wh, -1 to 1 is scaled by H / 2 and centred in the width: with 200 by
    // 200, -1 gives column 0, 0 gives 100 and 1 gives 200.
    float m[4][4];
    TdgInqCameraMatrix(ctx, m);
    double X = x * m[0][0] + 0.5 * m[1][0] + m[3][0];
    double Wh = x * m[0][3] + 0.5 * m[1][3] + m[3][3];
    return int(X / Wh * (H / 2) + H / 2 + (W - H) / 2);
  }
  xth::Capture shot()
  {
    // The traversal redraws the context, and XSync waits until the server has handled the
    // requests, so the capture sees the current highlight. It reads the context's pixmap, not the
    // window.
    TdgXRequestTraversal(ctx);
    XSync(XtDisplay(area), False);
    return xth::capture(tdg_pixmap(ctx), W, H, area->core.colormap);
  }
  /// Reddish pixels between the columns of the world xs x0 and x1.
  int red_between(const xth::Capture &s, float x0, float x1)
  {
    // One column is added on each side to allow for rounding and line width, then the range is
    // clamped to the image.
    int a = std::max(0, column_of(x0) - 1), b = std::min(W - 1, column_of(x1) + 1), n = 0;
    for (int y = 0; y < H; ++y)
      for (int x = a; x <= b; ++x) {
        uint32_t c = s.at(x, y);
        int r = int(c >> 16), g = int((c >> 8) & 0xff), bl = int(c & 0xff);
        // Red must exceed both other channels by more than 32, so greys and white never count. For
        // example (200, 170, 100) is rejected because 200 is not above 202.
        n += r > g + 0x20 && r > bl + 0x20;
      }
    return n;
  }
  Widget area = nullptr;
  int exposures = 0;
};

/// Segments of the context beyond its default one: shown and non-empty ones, and all.
struct Segments {
  int shown = 0, all = 0;
};
Segments
segments()
{
  Segments s;
  // Walks the context's linked list. The type tag is checked before the cast, since only reference
  // nodes have the on and structure members.
  for (TdgXStructNode *n = tdg_structures(ctx); n; n = n->next) {
    if (n->type != TdgXRefNode)
      continue;
    auto *ref = reinterpret_cast<TdgXStructRef *>(n);
    if (tdg_is_default_ref(ctx, ref))
      continue;
    ++s.all;
    // Adds 1 only for a reference that is switched on and has a structure; the others count in the
    // total alone.
    s.shown += ref->on && ref->structure;
  }
  return s;
}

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
  // Each square owns four consecutive vertices, and the modulo closes its loop: square 1 gives
  // 4-5, 5-6, 6-7 and 7-4. Vertices must exist before edges, and edges before faces.
  std::vector<std::pair<int, int>> pairs;
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < 4; ++i)
      pairs.push_back({4 * k + i, 4 * k + (i + 1) % 4});
  red_build_edges(fx, pairs, RedEdit::check);
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(red_build_face(fx, {4 * k, 4 * k + 1, 4 * k + 2, 4 * k + 3}, RedEdit::check), 1);
  return fx.f;
}

TEST_F(DgbChoose, FaceChooserStepsWrapsAndHighlightsTheShownFace)
{
  std::vector<Face *> faces = three_squares();
  ASSERT_EQ(faces.size(), 3u);
  // The members are the number of faces, the array and the current face counted from 1, so the
  // chooser starts on the last face.
  dgbFaceID id = {3, reinterpret_cast<char **>(faces.data()), 3};
  struct Step {
    std::string index, count;
    Segments seg;
    int red[3];
  };
  std::vector<Step> steps;
  // Runs inside the timed callbacks, because the labels and the highlight exist only while the
  // chooser is up.
  auto look = [&] {
    xth::Capture s = shot();
    Step st{label_of(item(1)),
            label_of(item(2)),
            segments(),
            {red_between(s, 0.0f, 0.3f), red_between(s, 0.35f, 0.65f), red_between(s, 0.7f, 1.0f)}};
    steps.push_back(st);
  };
  int exposed_while_open = 0;
  const Segments before = segments();
  xth::at(300, [&] {
    look();
    shoot("dgb_face_chooser");
    xth::screenshot(shot(), "dgb_face_chooser_highlight");
    press("Next");
  });
  xth::at(600, [&] {
    look();
    // The counter is reset just before the window is cleared. Zero width and height clear the
    // whole window, and True asks for Expose events, which the chooser's own event loop has to
    // deliver before the next callback reads the count.
    exposures = 0;
    XClearArea(XtDisplay(area), XtWindow(area), 0, 0, 0, 0, True);
    press("Prev");
  });
  xth::at(900, [&] {
    exposed_while_open = exposures;
    look();
    press("Prev");
  });
  xth::at(1200, [&] {
    look();
    press("Accept");
  });
  ASSERT_EQ(DgbFaceShow(&id), 1);
  EXPECT_EQ(id.face_id, 2);
  ASSERT_EQ(steps.size(), 4u);
  // Starting on face 3, Next wraps to 1, Prev wraps back to 3, and another Prev gives 2, which
  // Accept stores. The shown array holds the same faces counted from 0.
  const char *expect[4] = {"face 3 ", "face 1 ", "face 3 ", "face 2 "};
  const int shown[4] = {2, 0, 2, 1};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(steps[i].index, expect[i]);
    EXPECT_EQ(steps[i].count, " of 3 faces");
    // The highlight adds two references but only one of them is shown, hence +1 here and +2 in the
    // total.
    EXPECT_EQ(steps[i].seg.shown, before.shown + 1) << "step " << i;
    EXPECT_EQ(steps[i].seg.all, before.all + 2) << "one segment: its vector and polygon references";
    for (int k = 0; k < 3; ++k)
      if (k == shown[i])
        EXPECT_GT(steps[i].red[k], 0) << "step " << i << " face " << k;
      else
        EXPECT_EQ(steps[i].red[k], 0) << "step " << i << " face " << k;
  }
  EXPECT_GT(exposed_while_open, 0) << "the modelling window is redrawn under the chooser";
  EXPECT_EQ(segments().all, before.all);
  EXPECT_EQ(segments().shown, before.shown);

  // Cancel after a step: the index stays, no highlight is left.
  id.face_id = 1;
  // Face 2 is on display when Cancel is pressed, yet the record must still say 1.
  xth::at(300, [] { press("Next"); });
  xth::at(600, [] { press("Cancel"); });
  EXPECT_EQ(DgbFaceShow(&id), 0);
  EXPECT_EQ(id.face_id, 1);
  EXPECT_EQ(segments().all, before.all);
  EXPECT_EQ(red_between(shot(), 0.0f, 1.0f), 0);
}

TEST_F(DgbChoose, RegionChooserWrapsBackwards)
{
  RedFixture fx = red_build_split_cube(GEO_MODEL, RedEdit::check);
  ASSERT_EQ(fx.regions.size(), 2u);
  // Two regions with the first one current, so a single Prev has to wrap round to region 2.
  DgbRegID id = {2, reinterpret_cast<char **>(fx.regions.data()), 1};
  std::string first, count, after;
  const Segments before = segments();
  Segments seg;
  xth::at(300, [&] {
    first = label_of(item(1));
    count = label_of(item(2));
    seg = segments();
    press("Prev");
  });
  xth::at(600, [&] {
    after = label_of(item(1));
    press("Accept");
  });
  ASSERT_EQ(DgbRegShow(&id), 1);
  EXPECT_EQ(first, "region 1 ");
  EXPECT_EQ(count, " of 2 regions");
  EXPECT_EQ(seg.shown, before.shown + 1);
  EXPECT_EQ(after, "region 2 ");
  EXPECT_EQ(id.reg_id, 2);
  EXPECT_EQ(segments().all, before.all);
}

std::string
cell(int row, int col)
{
  // The sheet may give null for a cell, which must not reach the std::string constructor.
  const char *t = VyxSpreadSheetGetText(item(1), row, col);
  return t ? t : "";
}

void
put_row(int row, const char *x, const char *y, const char *z)
{
  VyxSpreadSheetSetText(item(1), row, 1, x);
  VyxSpreadSheetSetText(item(1), row, 2, y);
  VyxSpreadSheetSetText(item(1), row, 3, z);
}

TEST_F(DgbChoose, AddPointsImportsTheLinesWithThreeNumbers)
{
  // The process id keeps runs that overlap from sharing one file.
  std::string path = "/tmp/dgb_points_" + std::to_string(getpid()) + ".txt";
  FILE *f = fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fputs("1 2 3\n# a comment\n4 5\n7 8 9\n", f);
  fclose(f);
  services.file = path;
  int count = 0;
  GeoPoint *points = nullptr;
  std::string rows[3];
  xth::at(300, [] { press("Import"); });
  xth::at(700, [&] {
    // The comment line and the two-number line take up no row, so "7 8 9" lands in row 2 and row 3
    // stays empty.
    rows[0] = cell(1, 1) + " " + cell(1, 2) + " " + cell(1, 3);
    rows[1] = cell(2, 1) + " " + cell(2, 2) + " " + cell(2, 3);
    rows[2] = cell(3, 1);
    shoot("dgb_add_points");
    press("Accept");
  });
  ASSERT_EQ(DgbBlockingAddPoints(&count, &points), 1);
  // Removed once the first import is done, so that the second Import below meets a missing path.
  unlink(path.c_str());
  EXPECT_EQ(rows[0], "1 2 3");
  EXPECT_EQ(rows[1], "7 8 9");
  EXPECT_EQ(rows[2], "");
  ASSERT_EQ(count, 2);
  EXPECT_EQ(points[0].x, 1.0f);
  EXPECT_EQ(points[0].z, 3.0f);
  EXPECT_EQ(points[1].y, 8.0f);

  // A cancelled call leaves the caller's points; a missing file changes nothing.
  services.file = path;
  xth::at(300, [&] {
    press("Import");
    press("Cancel");
  });
  EXPECT_EQ(DgbBlockingAddPoints(&count, &points), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(points[1].z, 9.0f);
  // The accepted array belongs to the caller, who releases it with utl_free.
  utl_free(points);
}

TEST_F(DgbChoose, AddPointsCollectsCompleteRowsElseTheEntryFields)
{
  int count = 0;
  GeoPoint *points = nullptr;
  std::string kept;
  xth::at(300, [&] {
    put_row(1, "1", "2", "3");
    put_row(2, "4", "", "6");
    put_row(3, "7", "8", "9");
    press("Delete"); // no row highlighted: no cell changes
  });
  xth::at(700, [&] {
    // Reads 1, 4, 6 and 9 from the four cells, which shows that Delete left the sheet alone. Row 2
    // has no y, so Accept returns only rows 1 and 3.
    kept = cell(1, 1) + cell(2, 1) + cell(2, 3) + cell(3, 3);
    press("Accept");
  });
  ASSERT_EQ(DgbBlockingAddPoints(&count, &points), 1);
  EXPECT_EQ(kept, "1469");
  ASSERT_EQ(count, 2);
  EXPECT_EQ(points[0].x, 1.0f);
  EXPECT_EQ(points[1].x, 7.0f);
  EXPECT_EQ(points[1].z, 9.0f);

  // An empty sheet takes the three entry fields.
  xth::at(300, [] {
    press("Clear");
    retype(item(5), "1");
    retype(item(6), "2");
    retype(item(7), "3");
  });
  xth::at(1200, [] { press("Accept"); });
  ASSERT_EQ(DgbBlockingAddPoints(&count, &points), 1);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(points[0].y, 2.0f);
  EXPECT_EQ(points[0].z, 3.0f);

  // A complete row whose cell is no number is refused with a message; the dialog stays.
  bool message = false, still_open = false;
  xth::at(300, [] { press("Clear"); });
  xth::at(600, [] {
    put_row(1, "5", "-", "6");
    press("Accept");
  });
  xth::at(1000, [&] {
    // The message box is found by name under the toplevel, and a click on its first child
    // dismisses it so that the dialog below can be used again.
    Widget box = XtNameToWidget(toplevel, "acknowledge");
    message = box != nullptr;
    if (box)
      xth::click(xth::nth_child(box, 0), 4, 4);
  });
  xth::at(1400, [&] {
    still_open = XtIsManaged(XtParent(shown_dialog()));
    press("Cancel");
  });
  EXPECT_EQ(DgbBlockingAddPoints(&count, &points), 0);
  EXPECT_TRUE(message);
  EXPECT_TRUE(still_open);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(points[0].x, 1.0f);

  // Nothing complete anywhere: Accept gives no point at all.
  xth::at(300, [] { press("Clear"); });
  xth::at(600, [] {
    VyxSpreadSheetSetText(item(1), 1, 1, "4");
    retype(item(5), "1");
  });
  xth::at(1000, [] { press("Accept"); });
  // Accept still returns 1 here, so a caller has to look at the count and not only at the result.
  EXPECT_EQ(DgbBlockingAddPoints(&count, &points), 1);
  EXPECT_EQ(count, 0);
  utl_free(points);
}

} // namespace
