// The picking collectors run by test commands through the command interpreter, with picks
// clicked in a drawing area at the pixels where model points project; the fixture models of
// the picking tests, seen obliquely. Also the pick-line intersection and the points-file reader.
#include <gtest/gtest.h>

#include "Gsw/gsw_tdg.h"

#define Region XRegion
#include <X11/IntrinsicP.h>

#include <X11/CompositeP.h>
#undef Region

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Col/col_pick.h"
#include "Col/test/col_recorder.h"
#include "Dgb/test/dgb_drive.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_msh3d.h"

#include "Gbl/gbl_group.h"
#include "Gbl/gbl_map.h"
#include "Gbl/gbl_meshparams.h"
#include "Gbl/gbl_readgeom.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/test/gbl_chk_fixture.h"
#include "Gsw/gsw_CoreDisp.h"
#include "Gsw/gsw_Primtvs.h"
#include "Red/red_collect.h"
#include "Red/red_inq.h"
#include "Sas/sas_fraccode.h"
#include "Tdg/tdg_lists.h"
#include "Uik/uik_global.h"
#include "Uik/uik_interp.h"

#include "Ugn/ugn_choosers.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"
#include "Xtk/scrollbox.h"
#include "Xtk/tdgraphics.h"
#include "Xtk/test/xtest_host.h"

namespace {

constexpr int W = 300, H = 300;
constexpr int LW = 1100, LH = 800;

// ---- Pick lines and points files (no window needed) ----

TdgPickVector
line(TdgVertex p0, TdgVertex p1, float t0, float t1)
{
  return TdgPickVector{p0, p1, t0, t1};
}

TEST(ColPickLines, SecondLineMustPassTheFirstWithinItsApertureBetweenItsEnds)
{
  // The first line runs down the z axis from z = 1 (u = 0) to z = -1 (u = 1); the second runs
  // along x at height g from x = -0.5 (v = 0) to 1.5, so it passes x = 0 at v = 0.25, where its
  // aperture is 0.75 t0 + 0.25 t1 = 0.015.
  const TdgPickVector first = line({0, 0, 1}, {0, 0, -1}, 0.01f, 0.01f);
  struct Case {
    const char *what;
    float g, z0;
    int ok;
  } cases[] = {
      {"meeting at the middle", 0.0f, 0.0f, 1}, {"gap just inside", 0.0148f, 0.4f, 1},
      {"gap just outside", 0.0152f, 0.4f, 0},   {"beyond the far point", 0.0f, -1.2f, 0},
      {"before the near point", 0.0f, 1.2f, 0}, {"at the far point", 0.0f, -1.0f, 1},
  };
  for (const Case &c : cases) {
    TdgPickVector second = line({-0.5f, c.g, c.z0}, {1.5f, c.g, c.z0}, 0.01f, 0.03f);
    GeoPoint p{9, 9, 9};
    ASSERT_EQ(IntscPickVecs(&first, &second, &p), c.ok) << c.what;
    if (c.ok) {
      EXPECT_NEAR(p.x, 0, 1e-5) << c.what;
      EXPECT_NEAR(p.y, 0, 1e-5) << c.what;
      EXPECT_NEAR(p.z, c.z0, 1e-5) << c.what << ": the point lies on the first line";
    }
  }
  // The same view again: parallel lines never give a point.
  TdgPickVector again = line({0.001f, 0, 1}, {0.001f, 0, -1}, 0.01f, 0.01f);
  GeoPoint p{};
  EXPECT_EQ(IntscPickVecs(&first, &again, &p), 0);
}

std::vector<std::string> heard;
void
record(MsgCode code, const char *text)
{
  heard.push_back(std::to_string(int(code)) + " " + (text ? text : ""));
}

bool
has(const std::string &text)
{
  for (const std::string &s : heard)
    if (s.size() > 2 && s.substr(2) == text)
      return true;
  return false;
}

TEST(ColPointsFile, ReadsUntilTheFirstLineWithoutThreeNumbers)
{
  UikGblMessage saved = uikglobal.gbl_message;
  uikglobal.gbl_message = record;
  const std::string path = "/tmp/col_points_" + std::to_string(getpid()) + ".txt";
  const std::string long_line = "1 2 3" + std::string(300, ' ') + "\n4 5 6\n";
  struct Case {
    const char *what;
    std::string text;
    int count;
    bool caution;
    float last_z;
  } cases[] = {
      {"empty last line", "1 2 3\n4 5 6\n\n", 2, true, 6},
      {"empty file", "", 0, false, 0},
      {"short line in the middle", "1 2 3\n4 5\n7 8 9\n", 1, true, 3},
      {"text after the third number", "1 2 3 four\n-1e2 0.5 7", 2, false, 7},
      {"not a number", "nan 1 2\n", 0, true, 0},
      {"a long line", long_line, 2, false, 6},
  };
  for (const Case &c : cases) {
    heard.clear();
    FILE *f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(c.text.c_str(), f);
    std::fclose(f);
    f = std::fopen(path.c_str(), "r");
    GeoPoint *pts = nullptr;
    int n = -1;
    ColReadPoints(f, &pts, &n);
    std::fclose(f);
    EXPECT_EQ(n, c.count) << c.what;
    EXPECT_EQ(pts == nullptr, c.count == 0) << c.what;
    EXPECT_EQ(has("Error reading points from the file"), c.caution) << c.what;
    if (c.caution) {
      EXPECT_EQ(heard.back(), "1 Error reading points from the file") << "a caution";
    }
    if (n > 0) {
      EXPECT_FLOAT_EQ(pts[n - 1].z, c.last_z) << c.what;
    }
    if (pts)
      utl_free(pts);
  }
  unlink(path.c_str());
  uikglobal.gbl_message = saved;
}

// ---- The collectors in a window ----

/// What the test command received, copied while it runs.
struct Received {
  int calls = 0;
  std::function<void(Argument)> copy;
};
Received got;

int
test_appl(const Argument *args, int n)
{
  ++got.calls;
  if (n > 0 && got.copy)
    got.copy(args[0]);
  return 0;
}

struct Segments {
  int all = 0, shown = 0;
};

class ColPick : public GblModel {
protected:
  void SetUp() override
  {
    GblModel::SetUp();
    batch_run = 0;
    got = Received{};
    heard.clear();
    uikglobal.gbl_message = record;
    tdg_reset_library();
    ASSERT_TRUE(xth::open(LW, LH));
    xth::watchdog(50);
    area = XtVaCreateManagedWidget("modelingWindow", tdGraphicsWidgetClass, toplevel, "width", W,
                                   "height", H, nullptr);
    xth::pump();
    ctx = reinterpret_cast<TdgCtxPtr>(XtGetTdGraphicsCtx(reinterpret_cast<TdGraphicsWidget>(area)));
    ASSERT_NE(ctx, nullptr);
    TdgCameraAtts a{};
    a.cam = {2.2f, 1.8f, 3.0f};
    a.ref = {0.5f, 0.5f, 0.5f};
    a.up = {0, 1, 0};
    a.front = 1.5f;
    a.back = 5.5f;
    a.fov = 35;
    TdgFlags f = 0x5F;
    ASSERT_EQ(TdgCamera(ctx, &a, &f), 1);
    gsw_Init();
    gsw_SetDefaultColors();
    gsw_set_colormode(DEFAULT_COLOR);
  }
  void TearDown() override
  {
    if (CmdFrame *f = uik_test_active_command())
      UikCmdQuit(f);
    ctx = nullptr;
    xth::close();
    GblModel::TearDown();
  }

  /// Reads a fixture model from its geometry file, as a run of the program does.
  void load(const char *name)
  {
    const std::string path = std::string(FR_COL_GEOM_DIR) + "/" + name;
    FILE *fd = std::fopen(path.c_str(), "rb");
    ASSERT_NE(fd, nullptr) << path;
    const int ok = gbl_readgeom(fd);
    std::fclose(fd);
    ASSERT_EQ(ok, 1) << path << ": " << gbl_readgeom_fault();
    gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
  }

  /// Starts a test command whose one argument the collector gathers.
  void start(ColObj *collector, UikCommandRec *cmd, ColRec *arg)
  {
    *arg = {collector, nullptr};
    *cmd = UikCommandRec{{Command}, 1, test_appl, nullptr, nullptr, "Test", nullptr, arg};
    UikInterpCmd(cmd, nullptr, nullptr, 0);
  }
  void run(ColObj *collector)
  {
    before_ = segments();
    start(collector, &cmd_, &arg_);
  }

  /// The pixel where a model point projects.
  void pixel_of(float x, float y, float z, int *px, int *py)
  {
    float m[4][4];
    TdgInqCameraMatrix(ctx, m);
    double X = x * m[0][0] + y * m[1][0] + z * m[2][0] + m[3][0];
    double Y = x * m[0][1] + y * m[1][1] + z * m[2][1] + m[3][1];
    double Wc = x * m[0][3] + y * m[1][3] + z * m[2][3] + m[3][3];
    *px = int(std::lround((X / Wc + 1) * W / 2));
    *py = int(std::lround((1 - Y / Wc) * H / 2));
  }
  /// A pick where the model point projects.
  void click_at(float x, float y, float z)
  {
    int px, py;
    pixel_of(x, y, z, &px, &py);
    press_area(px, py);
    xth::pump();
  }
  /// A pick near the model point where the line meets at least two faces at once.
  std::vector<Face *> click_on_two_faces(float x, float y, float z)
  {
    std::vector<Face *> found;
    int px0, py0;
    pixel_of(x, y, z, &px0, &py0);
    for (int d = 0; d < 4; ++d)
      for (int dx = -d; dx <= d; ++dx)
        for (int dy = -d; dy <= d; ++dy) {
          int p[3] = {px0 + dx, py0 + dy, 7};
          TdgPickVector v;
          TdgPickTransform(ctx, p, &v);
          Pick_pnt line;
          std::memcpy(&line, &v, sizeof line);
          Map_pnt *pts = nullptr;
          int n = 0;
          gbl_hit_face(GEO, &line, &pts, &n);
          for (int i = 0; i < n && n >= 2; ++i)
            found.push_back(pts[i].face);
          if (pts)
            utl_free(pts);
          if (n >= 2) {
            heard.clear();
            press_area(p[0], p[1]);
            xth::pump();
            return found;
          }
        }
    ADD_FAILURE() << "no pixel meets two faces";
    return found;
  }
  void click_empty()
  {
    press_area(3, 3);
    xth::pump();
  }
  /// A button-1 press and release made by hand, so that no pointer grab of the server holds
  /// the dialogs that the pick opens.
  void press_area(int px, int py)
  {
    xth::send_button(area, ButtonPress, 1, px, py, ++stamp_);
    xth::send_button(area, ButtonRelease, 1, px, py, ++stamp_);
  }
  /// The window's picture as it is drawn now.
  xth::Capture shot()
  {
    TdgXRequestTraversal(ctx);
    XSync(xth::display(), False);
    return xth::capture(area);
  }
  bool armed()
  {
    return XtTdGraphicsIsArmed(reinterpret_cast<TdGraphicsWidget>(area));
  }

  Segments segments()
  {
    Segments s;
    for (TdgXStructNode *n = tdg_structures(ctx); n; n = n->next) {
      if (n->type != TdgXRefNode)
        continue;
      auto *ref = reinterpret_cast<TdgXStructRef *>(n);
      if (tdg_is_default_ref(ctx, ref))
        continue;
      ++s.all;
      s.shown += ref->on && ref->structure;
    }
    return s;
  }

  /// The button at those edge distances, or null.
  Widget button_at(int nx, int ny)
  {
    CompositeWidget c = reinterpret_cast<CompositeWidget>(toplevel);
    for (Cardinal i = 0; i < c->composite.num_children; ++i) {
      Widget w = c->composite.children[i];
      if (w->core.being_destroyed || !XtIsManaged(w))
        continue;
      if (w->core.x == LW + nx && w->core.y == LH + ny)
        return w;
    }
    return nullptr;
  }
  void press_at(int nx, int ny)
  {
    Widget b = button_at(nx, ny);
    ASSERT_NE(b, nullptr) << nx << ", " << ny;
    xth::click(b, 5, 5);
    xth::pump();
  }
  void press_named(const char *name)
  {
    Widget b = XtNameToWidget(toplevel, name);
    ASSERT_NE(b, nullptr) << name;
    xth::click(b, 5, 5);
    xth::pump();
  }
  /// Answers the file box that the next press opens with the name.
  void answer_file_box(const std::string &name)
  {
    xth::at(300, [name] {
      Widget scroll = XtNameToWidget(toplevel, "frame.filescroll");
      ASSERT_NE(scroll, nullptr);
      VyxScrollboxCallbackRec rec{0, const_cast<char *>(name.c_str()), 0, 0, 0};
      XtCallCallbacks(scroll, XtNcallback, &rec);
    });
  }
  std::vector<std::string> collected_list()
  {
    Widget l = XtNameToWidget(toplevel, "list");
    return l ? xth::get_strings(l, "vyxList") : std::vector<std::string>{};
  }
  /// After a command: its echoes gone and the pick free.
  void expect_clean()
  {
    xth::pump();
    Segments s = segments();
    EXPECT_EQ(s.all, before_.all) << "segments left behind";
    EXPECT_EQ(ColPickHolder(), nullptr);
    EXPECT_FALSE(armed());
  }

  Widget area = nullptr;
  UikCommandRec cmd_{};
  ColRec arg_{};
  Segments before_;
  Time stamp_ = 1000;
};

TEST_F(ColPick, VertexPickRetriesOnEmptySpaceAndKeyedCoordinatesMustBeWithinTheTolerance)
{
  load("box.dat");
  VtxPnt v{};
  got.copy = [&](Argument a) { v = *reinterpret_cast<VtxPnt *>(a); };
  run(&HitVertex);
  EXPECT_TRUE(has("Specify a vertex"));
  click_empty();
  EXPECT_TRUE(has("Hit a vertex on the screen.  Try again or Quit"));
  EXPECT_TRUE(armed()) << "still waiting for a pick";
  EXPECT_EQ(got.calls, 0);
  click_at(1, 1, 1);
  ASSERT_EQ(got.calls, 1);
  EXPECT_EQ(v.vertex, geo_vertex_at(1, 1, 1));
  expect_clean();

  // Keyed: half the tolerance off in x finds the vertex with its own coordinates; twice the
  // tolerance finds nothing and the collector waits for the button.
  struct Case {
    const char *x;
    int found;
  } cases[] = {{"1.0002", 0}, {"1.00005", 1}};
  got = Received{};
  got.copy = [&](Argument a) { v = *reinterpret_cast<VtxPnt *>(a); };
  run(&HitVertex);
  for (const Case &c : cases) {
    xth::at(300, [&] {
      dgbt::retype(dgbt::item(2), c.x);
      dgbt::retype(dgbt::item(4), "0");
      dgbt::retype(dgbt::item(6), "1");
      dgbt::press("Accept");
    });
    press_at(-550, -150);
    EXPECT_EQ(got.calls, c.found) << c.x;
    if (!c.found) {
      EXPECT_FALSE(armed()) << "keyed miss waits for the button";
      EXPECT_NE(button_at(-550, -150), nullptr);
    }
  }
  EXPECT_EQ(v.vertex, geo_vertex_at(1, 0, 1));
  EXPECT_FLOAT_EQ(v.x, 1.0f) << "the vertex's own coordinates";
  expect_clean();
}

// The same single picks on each fixture file: the vertex pick asks again after a miss, and a
// vertex, an edge and an outer face are each taken at their first hit.
TEST_F(ColPick, SinglePicksOnEachFixtureFile)
{
  for (const char *file : {"box.dat", "two_boxes.dat", "cracked_box.dat"}) {
    SCOPED_TRACE(file);
    reset();
    load(file);
    VtxPnt v{};
    got = Received{};
    got.copy = [&](Argument a) { v = *reinterpret_cast<VtxPnt *>(a); };
    run(&HitVertex);
    click_empty();
    EXPECT_TRUE(has("Hit a vertex on the screen.  Try again or Quit"));
    EXPECT_TRUE(armed());
    click_at(1, 1, 1);
    ASSERT_EQ(got.calls, 1);
    EXPECT_EQ(v.vertex, geo_vertex_at(1, 1, 1));
    EXPECT_FLOAT_EQ(v.z, 1.0f);
    expect_clean();

    EdgPnt e{};
    got = Received{};
    got.copy = [&](Argument a) { e = *reinterpret_cast<EdgPnt *>(a); };
    run(&HitEdge);
    click_at(1, 0.4f, 1);
    ASSERT_EQ(got.calls, 1);
    EXPECT_EQ(e.edge, geo_edge_at(1, 0.5f, 1));
    EXPECT_NEAR(e.x, 1.0f, 1e-4);
    EXPECT_NEAR(e.z, 1.0f, 1e-4);
    expect_clean();

    Face *f = nullptr;
    got = Received{};
    got.copy = [&](Argument a) { f = reinterpret_cast<Face *>(a); };
    run(&HitFace);
    click_at(1, 0.5f, 0.8f);
    ASSERT_EQ(got.calls, 1);
    EXPECT_EQ(f, geo_face_at(1, 0.5f, 0.75f));
    expect_clean();
  }
}

TEST_F(ColPick, EdgeKeyedPointMapsOntoThePickedEdgeAndCancelAsksAgain)
{
  load("box.dat");
  EdgPnt e{};
  int red = 0;
  got.copy = [&](Argument a) {
    e = *reinterpret_cast<EdgPnt *>(a);
    // The echo shows while the command runs: the wire box around the point, in red.
    xth::Capture c = shot();
    red = xth::count(c, 0xff0000);
    xth::screenshot(c, "col_hitedge_wirebox");
  };
  run(&HitEdge);
  // The edge x = 1, z = 1 along y, seen from the camera.
  press_at(-550, -150);
  EXPECT_TRUE(has("First hit a point on an edge.  Then key in coordinates"));
  std::string preset_y;
  xth::at(300, [&] {
    preset_y = dgbt::text_of(dgbt::item(4));
    dgbt::press("Cancel");
  });
  click_at(1, 0.4f, 1);
  EXPECT_EQ(got.calls, 0);
  EXPECT_NEAR(std::stof(preset_y), 0.4f, 0.05f) << "preset to the clicked point";
  EXPECT_TRUE(has("Hit a point on an edge on the screen. Try again or Quit"));
  EXPECT_TRUE(armed());

  // Keyed 0.015 off the edge (within 0.02 of its length) maps onto it.
  press_at(-550, -150);
  xth::at(300, [&] {
    dgbt::retype(dgbt::item(2), "1.015");
    dgbt::retype(dgbt::item(4), "0.7");
    dgbt::retype(dgbt::item(6), "1");
    dgbt::press("Accept");
  });
  click_at(1, 0.4f, 1);
  ASSERT_EQ(got.calls, 1);
  EXPECT_EQ(e.edge, geo_edge_at(1, 0.5f, 1));
  EXPECT_NEAR(e.x, 1.0f, 1e-5);
  EXPECT_NEAR(e.y, 0.7f, 1e-4);
  EXPECT_GT(red, 0) << "the red wire box";
  expect_clean();
}

TEST_F(ColPick, FacesOnTopOfEachOtherOpenTheChooser)
{
  load("box.dat");
  // A small square hovering just above the top face: a pick there meets both at once.
  ASSERT_EQ(add_face({0.3f, 0.3f, 1.02f, 0.7f, 0.3f, 1.02f, 0.7f, 0.7f, 1.02f, 0.3f, 0.7f, 1.02f}),
            1);
  Face *f = nullptr;
  got.copy = [&](Argument a) { f = reinterpret_cast<Face *>(a); };
  run(&HitFace);
  xth::at(300, [] { dgbt::press("Cancel"); });
  std::vector<Face *> under = click_on_two_faces(0.5f, 0.5f, 1);
  ASSERT_EQ(under.size(), 2u);
  EXPECT_TRUE(has("Multiple faces found; choose desired face."));
  EXPECT_TRUE(has("A face was not found at this location.  Try again or Quit")) << "Cancel";
  EXPECT_EQ(got.calls, 0);
  EXPECT_TRUE(armed());
  xth::at(300, [&] {
    dgbt::press("Next");
    dgbt::press("Accept");
  });
  click_on_two_faces(0.5f, 0.5f, 1);
  ASSERT_EQ(got.calls, 1);
  EXPECT_EQ(f, under[1]) << "the second entry";
  expect_clean();
  // A plain pick inside one face takes it.
  got = Received{};
  got.copy = [&](Argument a) { f = reinterpret_cast<Face *>(a); };
  run(&HitFace);
  click_at(1, 0.5f, 0.5f);
  ASSERT_EQ(got.calls, 1);
  EXPECT_EQ(f, geo_face_at(1, 0.5f, 0.5f));
  expect_clean();
}

// The face between the two boxes of the fixture, reached through a front clipping plane that
// cuts the upper box: one face of the kernel shared by both regions, so the pick takes it at
// once without the chooser.
TEST_F(ColPick, TheInterfaceFaceIsPickedThroughTheFrontClippingPlane)
{
  load("two_boxes.dat");
  TdgCameraAtts a{};
  a.front = 3.0f;
  a.back = 5.5f;
  TdgFlags fl = 0x4 | 0x8;
  ASSERT_EQ(TdgCamera(ctx, &a, &fl), 1);
  Face *f = nullptr;
  got.copy = [&](Argument arg) { f = reinterpret_cast<Face *>(arg); };
  run(&HitFace);
  click_at(0.5f, 0.5f, 0.5f);
  ASSERT_EQ(got.calls, 1);
  EXPECT_EQ(f, geo_face_at(0.5f, 0.5f, 0.5f));
  EXPECT_FALSE(has("Multiple faces found; choose desired face."));
  expect_clean();
}

TEST_F(ColPick, FourVerticesKeepTheirOrderAndRuboutDropsThePartialEcho)
{
  load("box.dat");
  std::vector<VtxPnt> v;
  got.copy = [&](Argument a) {
    auto *p = reinterpret_cast<VtxPnt *>(a);
    v.assign(p, p + 4);
  };
  run(&Hit4Vertex);
  for (int i = 0; i < 4; ++i)
    click_at(1, 1, 1);
  ASSERT_EQ(got.calls, 1);
  ASSERT_EQ(v.size(), 4u);
  for (const VtxPnt &x : v)
    EXPECT_EQ(x.vertex, geo_vertex_at(1, 1, 1));
  expect_clean();

  got = Received{};
  run(&Hit4Vertex);
  click_at(1, 1, 1);
  click_at(1, 0, 1);
  EXPECT_GT(segments().all, before_.all) << "the markers of the first two picks";
  Collector inst = static_cast<Collector>(uik_test_active_command()->collector[0]);
  EXPECT_EQ(ColInterpDisarm(inst), 1) << "something had been collected";
  uik_test_active_command()->collector[0] = nullptr;
  UikCmdQuit(uik_test_active_command());
  expect_clean();
}

TEST_F(ColPick, MeshFaceVertexWantsAVertexOfTheChosenFace)
{
  load("box.dat");
  gblmshfacevertex r{};
  got.copy = [&](Argument a) { r = *reinterpret_cast<gblmshfacevertex *>(a); };
  run(&HitMshFaceVertex);
  click_at(0.5f, 0.5f, 1);
  EXPECT_TRUE(has("Hit a vertex on the highlighted face."));
  EXPECT_GT(segments().all, before_.all) << "the chosen face stays highlighted";
  click_at(1, 0, 0);
  EXPECT_TRUE(has("Rubout and try again or Quit")) << "not a vertex of the chosen face";
  EXPECT_EQ(got.calls, 0);
  click_at(1, 1, 1);
  ASSERT_EQ(got.calls, 1);
  ASSERT_NE(r.mshface, nullptr);
  EXPECT_EQ(r.mshvertex.v_type, MSH);
  EXPECT_NEAR(r.mshvertex.x, 1, 1e-5);
  EXPECT_NEAR(r.mshvertex.y, 1, 1e-5);
  EXPECT_NEAR(r.mshvertex.z, 1, 1e-5);
  expect_clean();
}

// The crack of the fixture opens at the front face y = 0 along z = 0.5; the mouth's middle vertex
// is split into two mates, one on the front face below the mouth and one on the face above it.
// Whichever of the two the vertex pick meets, the collector hands over the chosen face's own.
TEST_F(ColPick, MeshFaceVertexTakesTheMateOnTheChosenFace)
{
  load("cracked_box.dat");
  // Seen from in front, so that the mouth faces the camera.
  TdgCameraAtts a{};
  a.cam = {2.2f, -1.8f, 3.0f};
  TdgFlags f = 0x1;
  ASSERT_EQ(TdgCamera(ctx, &a, &f), 1);
  int px, py;
  pixel_of(0.5f, 0, 0.5f, &px, &py);
  int p[3] = {px, py, 7};
  TdgPickVector pv;
  TdgPickTransform(ctx, p, &pv);
  Pick_pnt line;
  std::memcpy(&line, &pv, sizeof line);
  VtxPnt direct{};
  ASSERT_EQ(gbl_hit_vertex(MSH, &line, &direct), 1);
  ASSERT_TRUE(sas_VtHasMate(direct.vertex)) << "the mouth vertex is split";
  Vertex *mate = sas_GetMateVt(direct.vertex);
  ASSERT_NE(mate, direct.vertex);

  std::vector<Vertex *> returned;
  for (float z : {0.25f, 0.75f}) {
    SCOPED_TRACE(z);
    gblmshfacevertex r{};
    got = Received{};
    got.copy = [&](Argument a) { r = *reinterpret_cast<gblmshfacevertex *>(a); };
    run(&HitMshFaceVertex);
    click_at(0.5f, 0, z);
    ASSERT_TRUE(has("Hit a vertex on the highlighted face."));
    // The faces on both sides of the mouth meet the line there: the chooser asks which one,
    // and the choice does not matter.
    xth::at(300, [] { dgbt::press("Accept"); });
    click_at(0.5f, 0, 0.5f);
    EXPECT_TRUE(has("Multiple faces found; choose desired face."));
    ASSERT_EQ(got.calls, 1);
    ASSERT_NE(r.mshface, nullptr);
    EXPECT_EQ(r.mshvertex.v_type, MSH);
    Vertexuse *vu = nullptr;
    Edgeuse *eu = nullptr;
    Loopuse *lu = nullptr;
    Faceuse *fu = nullptr;
    EXPECT_EQ(red_i_vf(r.mshvertex.vertex, r.mshface, &vu, &eu, &lu, &fu), 1)
        << "a vertex of the chosen face";
    EXPECT_NEAR(r.mshvertex.x, 0.5f, 1e-5);
    EXPECT_NEAR(r.mshvertex.y, 0, 1e-5);
    EXPECT_NEAR(r.mshvertex.z, 0.5f, 1e-5);
    returned.push_back(r.mshvertex.vertex);
    expect_clean();
  }
  ASSERT_EQ(returned.size(), 2u);
  EXPECT_EQ(std::count(returned.begin(), returned.end(), direct.vertex), 1);
  EXPECT_EQ(std::count(returned.begin(), returned.end(), mate), 1)
      << "the face on the other side gets the mate";
}

TEST_F(ColPick, FaceSetsAddOnceUnpickRemovesAndSelectAllVisibleAppends)
{
  build_box();
  std::vector<Face *> set;
  got.copy = [&](Argument a) {
    auto *c = reinterpret_cast<gblFaceCollection *>(a);
    set.clear();
    for (int i = 0; i < c->num_faces; ++i)
      set.push_back(c->face_data[i].face);
  };
  run(&HitNFaces);
  EXPECT_EQ(collected_list(), std::vector<std::string>{"0 faces"});
  Face *top = geo_face_at(0.5f, 0.5f, 1), *side = geo_face_at(1, 0.5f, 0.5f);
  click_at(0.5f, 0.5f, 1);
  click_at(0.5f, 0.5f, 1);
  EXPECT_EQ(collected_list(), std::vector<std::string>{"1 faces"}) << "the same face once";
  EXPECT_GT(xth::count(shot(), 0x0000ff), 0) << "the collected face in the highlight colour";
  xth::screenshot(xth::capture(toplevel), "col_hitnfaces_collected");

  // Unpick mode: a face outside the set changes nothing and the mode stays.
  press_at(-550, -90);
  click_at(1, 0.5f, 0.5f);
  EXPECT_EQ(collected_list(), std::vector<std::string>{"1 faces"});
  click_at(0.5f, 0.5f, 1);
  EXPECT_EQ(collected_list(), std::vector<std::string>{"0 faces"}) << "removed while unpicking";

  // Select All Visible after two picks keeps them first.
  click_at(1, 0.5f, 0.5f);
  click_at(0.5f, 0.5f, 1);
  press_at(-550, -120);
  EXPECT_TRUE(has("Visible faces collected. Hit FINISH if done."));
  press_named("commandFinish");
  ASSERT_EQ(got.calls, 1);
  ASSERT_EQ(set.size(), 6u) << "the whole cube lies in the view volume";
  EXPECT_EQ(set[0], side);
  EXPECT_EQ(set[1], top);
  expect_clean();
  EXPECT_EQ(XtNameToWidget(toplevel, "list"), nullptr);
  EXPECT_EQ(button_at(-550, -120), nullptr);
}

TEST_F(ColPick, UnSelectAfterSelectAllDropsTheKernelsLastAndEmptyFinishGivesZero)
{
  build_box();
  std::vector<Edge *> set;
  int count = -1;
  got.copy = [&](Argument a) {
    auto *c = reinterpret_cast<gblEdgeCollection *>(a);
    count = c->num_edges;
    set.clear();
    for (int i = 0; i < c->num_edges; ++i)
      set.push_back(c->edge_data[i].edge);
  };
  run(&HitNEdges);
  press_named("commandFinish");
  EXPECT_EQ(count, 0);
  expect_clean();

  got.calls = 0;
  run(&HitNEdges);
  press_named("commandSelectAll");
  EXPECT_EQ(collected_list(), std::vector<std::string>{"12 edges"});
  press_named("commandUnSelect");
  EXPECT_TRUE(has("Previously added edge removed from list."));
  press_named("commandFinish");
  ASSERT_EQ(count, 11);
  red_setmodel(static_cast<M_sub_type>(GEO + 1));
  std::vector<Edge *> ring;
  Edge *first = reinterpret_cast<Edge *>(red_g_b(FIRST, EDGE));
  for (Edge *e = first; e && ring.size() < 20;) {
    ring.push_back(e);
    e = reinterpret_cast<Edge *>(red_g_b(NEXT, EDGE));
    if (e == first)
      break;
  }
  ASSERT_EQ(ring.size(), 12u);
  ring.pop_back();
  EXPECT_EQ(set, ring);
  expect_clean();
}

TEST_F(ColPick, RepeatedVertexPicksAddEachOnceAndRuboutClearsEverything)
{
  build_box();
  const float corner[8][3] = {{1, 1, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 0},
                              {0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
  int count = -1;
  got.copy = [&](Argument a) { count = reinterpret_cast<gblVtCollection *>(a)->num_vts; };
  run(&HitNVertex);
  for (int i = 0; i < 21; ++i)
    click_at(corner[i % 7][0], corner[i % 7][1], corner[i % 7][2]);
  EXPECT_EQ(collected_list(), std::vector<std::string>{"7 vertices"}) << "each vertex once";
  Collector inst = static_cast<Collector>(uik_test_active_command()->collector[0]);
  EXPECT_EQ(ColInterpDisarm(inst), 1);
  uik_test_active_command()->collector[0] = nullptr;
  UikCmdQuit(uik_test_active_command());
  EXPECT_EQ(XtNameToWidget(toplevel, "list"), nullptr);
  EXPECT_EQ(XtNameToWidget(toplevel, "commandFinish"), nullptr);
  EXPECT_EQ(XtNameToWidget(toplevel, "commandSelectAll"), nullptr);
  EXPECT_EQ(XtNameToWidget(toplevel, "commandUnSelect"), nullptr);
  expect_clean();
  EXPECT_EQ(count, -1);
}

TEST_F(ColPick, MoreThanTwentyEdgesGrowTheSetWithoutLoss)
{
  build_three_boxes();
  TdgCameraAtts a{};
  a.cam = {4.5f, 3.5f, 8.0f};
  a.ref = {2.5f, 0.5f, 0.5f};
  a.front = 3;
  a.back = 14;
  TdgFlags f = 0x1 | 0x2 | 0x4 | 0x8;
  ASSERT_EQ(TdgCamera(ctx, &a, &f), 1);
  std::vector<Edge *> set;
  got.copy = [&](Argument arg) {
    auto *c = reinterpret_cast<gblEdgeCollection *>(arg);
    set.clear();
    for (int i = 0; i < c->num_edges; ++i)
      set.push_back(c->edge_data[i].edge);
  };
  run(&HitNEdges);
  // Edge middles of the three boxes, picked until 21 edges are in the set.
  std::vector<GeoPoint> mids;
  for (float ox : {0.0f, 2.0f, 4.0f})
    for (float p : {0.0f, 1.0f})
      for (float q : {0.0f, 1.0f}) {
        mids.push_back({ox + 0.5f, p, q});
        mids.push_back({ox + p, 0.5f, q});
        mids.push_back({ox + p, q, 0.5f});
      }
  int count = 0;
  Edge *twenty_first = nullptr;
  for (const GeoPoint &m : mids) {
    click_at(m.x, m.y, m.z);
    std::vector<std::string> l = collected_list();
    ASSERT_EQ(l.size(), 1u);
    int now = std::stoi(l[0]);
    if (now > count && now == 21)
      twenty_first = geo_edge_at(m.x, m.y, m.z);
    count = now;
    if (count == 21)
      break;
  }
  ASSERT_EQ(count, 21);
  press_named("commandFinish");
  ASSERT_EQ(set.size(), 21u);
  EXPECT_EQ(set.back(), twenty_first);
  expect_clean();
}

TEST_F(ColPick, ASecondCollectingCommandIsRefusedAndTheFirstGoesOn)
{
  build_box();
  int count = -1;
  got.copy = [&](Argument a) { count = reinterpret_cast<gblFaceCollection *>(a)->num_faces; };
  run(&HitNFaces);
  CmdFrame *first = uik_test_active_command();
  UikCommandRec cmd2{};
  ColRec arg2{};
  start(&HitNFaces, &cmd2, &arg2);
  EXPECT_TRUE(has(kColPickBusy));
  EXPECT_EQ(uik_test_active_command(), nullptr) << "the second command quit";
  click_at(0.5f, 0.5f, 1);
  EXPECT_EQ(collected_list(), std::vector<std::string>{"1 faces"});
  ASSERT_NE(XtNameToWidget(toplevel, "commandFinish"), nullptr);
  (void)first;
  press_named("commandFinish");
  EXPECT_EQ(got.calls, 1);
  EXPECT_EQ(count, 1);
  expect_clean();
}

TEST_F(ColPick, PointInSpaceFromTwoViewsAndKeyedPoints)
{
  build_box();
  GeoPoint p{};
  got.copy = [&](Argument a) { p = *reinterpret_cast<GeoPoint *>(a); };
  run(&TdPoint);
  click_at(0.5f, 0.5f, 0.5f);
  EXPECT_GT(segments().all, before_.all) << "the view line";
  EXPECT_EQ(button_at(-550, -150), nullptr) << "no key-in after the first pick";
  // Without rotating: the same line again gives no point.
  click_at(0.5f, 0.5f, 0.5f);
  EXPECT_TRUE(has("This point is not along the view line specified in first hit."));
  // Rotate the view about the model and pick the same point.
  TdgCameraAtts a{};
  a.cam = {-1.5f, 1.2f, 3.0f};
  TdgFlags f = 0x1;
  ASSERT_EQ(TdgCamera(ctx, &a, &f), 1);
  click_at(0.5f, 0.5f, 0.5f);
  ASSERT_EQ(got.calls, 1);
  EXPECT_NEAR(p.x, 0.5f, 0.03f);
  EXPECT_NEAR(p.y, 0.5f, 0.03f);
  EXPECT_NEAR(p.z, 0.5f, 0.03f);
  expect_clean();

  // A cancelled coordinates dialog leaves no key-in button; picks remain.
  got = Received{};
  run(&TdPoint);
  xth::at(300, [] { dgbt::press("Cancel"); });
  press_at(-550, -150);
  EXPECT_EQ(button_at(-550, -150), nullptr);
  EXPECT_TRUE(armed());
  UikCmdQuit(uik_test_active_command());
  expect_clean();
}

TEST_F(ColPick, NPointsFromFileRowsAndTheirCubeMarkers)
{
  build_box();
  std::vector<GeoPoint> pts;
  int red = 0;
  got.copy = [&](Argument a) {
    auto *c = reinterpret_cast<gblTdPtCollection *>(a);
    pts.assign(c->pt_data, c->pt_data + c->num_pts);
    xth::Capture shown = shot();
    red = xth::count(shown, 0xff0000);
    xth::screenshot(shown, "col_tdnpoint_cubes");
  };
  // An add-points dialog accepted with no rows counts as cancel.
  run(&TdNPoint);
  xth::at(300, [] { dgbt::press("Accept"); });
  press_at(-550, -150);
  EXPECT_TRUE(has("No points added from dialog box."));
  EXPECT_EQ(got.calls, 0);
  EXPECT_TRUE(armed());
  UikCmdQuit(uik_test_active_command());
  expect_clean();

  const std::string path = "/tmp/col_npoints_" + std::to_string(getpid()) + ".txt";
  FILE *out = std::fopen(path.c_str(), "w");
  ASSERT_NE(out, nullptr);
  std::fputs("0.2 0.2 1.2\n0.8 0.5 1.2\n\n", out);
  std::fclose(out);
  got.calls = 0;
  run(&TdNPoint);
  answer_file_box(path);
  press_at(-550, -120);
  unlink(path.c_str());
  ASSERT_EQ(got.calls, 1);
  ASSERT_EQ(pts.size(), 2u);
  EXPECT_FLOAT_EQ(pts[1].x, 0.8f);
  EXPECT_TRUE(has("Error reading points from the file"));
  EXPECT_GT(red, 0) << "the red cube markers";
  expect_clean();
}

TEST_F(ColPick, MappedPointsOnOneFaceAndOnSeveralFaces)
{
  build_box();
  std::vector<Map_pnt> pts;
  got.copy = [&](Argument a) {
    auto *c = reinterpret_cast<gblPtCollection *>(a);
    pts.assign(c->pt_data, c->pt_data + c->num_pts);
  };
  run(&MapNPts);
  click_at(0.5f, 0.5f, 1);
  press_named("commandUnSelect");
  EXPECT_TRUE(has("No points to remove from list."));
  click_at(0.3f, 0.6f, 1);
  click_at(1, 0.5f, 0.5f); // another face: refused
  EXPECT_TRUE(has("Hit a point on the same surface.  Try again or quit"));
  press_named("commandFinish");
  ASSERT_EQ(pts.size(), 2u);
  Face *top = geo_face_at(0.5f, 0.5f, 1);
  EXPECT_EQ(pts[0].face, top);
  EXPECT_NEAR(pts[1].x, 0.3f, 0.03f);
  EXPECT_NEAR(pts[1].z, 1.0f, 1e-4);
  expect_clean();

  // One point on each face: twice the same face once, unpick of an uncollected face keeps the
  // mode, Select All twice gives no duplicates.
  pts.clear();
  got.calls = 0;
  run(&TdMapNFacePoints);
  click_at(0.5f, 0.5f, 1);
  click_at(0.5f, 0.5f, 1);
  EXPECT_EQ(collected_list(), std::vector<std::string>{"1 faces"});
  press_at(-550, -90);
  click_at(1, 0.5f, 0.5f);
  EXPECT_EQ(collected_list(), std::vector<std::string>{"1 faces"});
  click_at(0.5f, 0.5f, 1);
  EXPECT_EQ(collected_list(), std::vector<std::string>{"0 faces"});
  press_named("commandSelectAll");
  press_named("commandSelectAll");
  EXPECT_EQ(collected_list(), std::vector<std::string>{"6 faces"});
  press_named("commandFinish");
  EXPECT_EQ(pts.size(), 6u);
  expect_clean();

  // Finish with nothing collected delivers an empty collection.
  pts.assign(1, Map_pnt{});
  got.calls = 0;
  run(&TdMapNFacePoints);
  press_named("commandFinish");
  EXPECT_EQ(got.calls, 1);
  EXPECT_TRUE(pts.empty());
  expect_clean();
}

TEST_F(ColPick, PointsFileBeforeAnyPickAsksForTheFaceAndKeepsThePointsOnIt)
{
  build_box();
  std::vector<Map_pnt> pts;
  got.copy = [&](Argument a) {
    auto *c = reinterpret_cast<gblPtCollection *>(a);
    pts.assign(c->pt_data, c->pt_data + c->num_pts);
  };
  const std::string path = "/tmp/col_mapfile_" + std::to_string(getpid()) + ".txt";
  FILE *out = std::fopen(path.c_str(), "w");
  ASSERT_NE(out, nullptr);
  // Two points on the top face, one far below it.
  std::fputs("0.25 0.25 1.0\n0.5 -3 -2\n0.75 0.6 1.0\n", out);
  std::fclose(out);
  run(&MapNPts);
  answer_file_box(path);
  press_at(-550, -120);
  EXPECT_TRUE(has("Pick face to add points"));
  EXPECT_EQ(got.calls, 0);
  click_at(0.5f, 0.5f, 1);
  unlink(path.c_str());
  ASSERT_EQ(got.calls, 1) << "finished at once";
  ASSERT_EQ(pts.size(), 3u) << "the face pick and the two points on it";
  EXPECT_EQ(pts[0].face, geo_face_at(0.5f, 0.5f, 1));
  EXPECT_NEAR(pts[1].x, 0.25f, 1e-4);
  EXPECT_NEAR(pts[2].y, 0.6f, 1e-4);
  expect_clean();

  // A file that cannot be opened says so and leaves the collector as it was.
  got.calls = 0;
  run(&MapNPts);
  answer_file_box("/nonexistent/points.txt");
  press_at(-550, -120);
  EXPECT_TRUE(has("Could not open selected file "));
  EXPECT_NE(button_at(-550, -120), nullptr);
  UikCmdQuit(uik_test_active_command());
  expect_clean();
}

TEST_F(ColPick, SelectAllVisibleTakesOnlyWhatLiesWhollyInsideTheView)
{
  build_three_boxes();
  // Straight down on the boxes at x = 0, 2 and 4: the view reaches x = 4.07 at the top, so the
  // third box is cut through; only its face x = 4 and the edges on it lie wholly inside.
  TdgCameraAtts a{};
  a.cam = {2.0f, 0.5f, 6.0f};
  a.ref = {2.0f, 0.5f, 0.5f};
  a.up = {0, 1, 0};
  a.front = 2;
  a.back = 10;
  a.fov = 45;
  TdgFlags f = 0x5F;
  ASSERT_EQ(TdgCamera(ctx, &a, &f), 1);
  std::vector<Face *> faces_in;
  got.copy = [&](Argument arg) {
    auto *c = reinterpret_cast<gblFaceCollection *>(arg);
    faces_in.clear();
    for (int i = 0; i < c->num_faces; ++i)
      faces_in.push_back(c->face_data[i].face);
  };
  run(&HitNFaces);
  press_at(-550, -120);
  EXPECT_TRUE(has("Visible faces collected. Hit FINISH if done."));
  press_named("commandFinish");
  ASSERT_EQ(got.calls, 1);
  EXPECT_EQ(faces_in.size(), 13u);
  Face *cut[] = {geo_face_at(5, 0.5f, 0.5f), geo_face_at(4.5f, 0.5f, 1),
                 geo_face_at(4.5f, 0, 0.5f)};
  for (Face *c : cut)
    EXPECT_EQ(std::count(faces_in.begin(), faces_in.end(), c), 0) << "a face reaching outside";
  EXPECT_EQ(std::count(faces_in.begin(), faces_in.end(), geo_face_at(4, 0.5f, 0.5f)), 1);
  expect_clean();

  int edges = -1;
  got = Received{};
  got.copy = [&](Argument arg) { edges = reinterpret_cast<gblEdgeCollection *>(arg)->num_edges; };
  run(&HitNEdges);
  press_at(-550, -120);
  press_named("commandFinish");
  EXPECT_EQ(edges, 28) << "two whole boxes and the four edges of the face x = 4";
  expect_clean();
}

TEST_F(ColPick, ACommandThatDoesNotPickRunsBesideACollectingOne)
{
  build_box();
  run(&HitNEdges);
  ColObj keyed = rec::full("Keyed");
  static int keyed_runs;
  keyed_runs = 0;
  ColRec arg2{&keyed, nullptr};
  UikCommandRec cmd2{{Command}, 1,       [](const Argument *, int) { return ++keyed_runs; },
                     nullptr,   nullptr, "Keyed value",
                     nullptr,   &arg2};
  UikInterpCmd(&cmd2, nullptr, nullptr, 0);
  CmdFrame *second = uik_test_active_command();
  ASSERT_NE(second, nullptr) << "not refused";
  rec::deliver(static_cast<Collector>(second->collector[0]));
  EXPECT_EQ(keyed_runs, 1);
  EXPECT_FALSE(has(kColPickBusy));
  // The collecting command still picks.
  click_at(1, 0.5f, 1);
  EXPECT_EQ(collected_list(), std::vector<std::string>{"1 edges"});
  press_named("commandFinish");
  EXPECT_EQ(got.calls, 1);
  expect_clean();
}

TEST_F(ColPick, KeyedPointFarFromThePickedFaceIsRefused)
{
  build_box();
  Map_pnt m{};
  got.copy = [&](Argument a) { m = *reinterpret_cast<Map_pnt *>(a); };
  run(&TdMapPoint);
  press_at(-550, -120);
  xth::at(300, [] {
    dgbt::retype(dgbt::item(6), "1.5");
    dgbt::press("Accept");
  });
  click_at(0.5f, 0.5f, 1);
  EXPECT_EQ(got.calls, 0);
  EXPECT_TRUE(has("Hit a point on a surface.  Try again, Rubout or Quit"));
  click_at(0.4f, 0.5f, 1);
  ASSERT_EQ(got.calls, 1);
  EXPECT_EQ(m.face, geo_face_at(0.5f, 0.5f, 1));
  expect_clean();
}

// ---- Regions, crack paths and swept meshes ----

class ColRegion : public ColPick {
protected:
  void key_in(const char *x, const char *y, const char *z)
  {
    xth::at(300, [=] {
      dgbt::retype(dgbt::item(2), x);
      dgbt::retype(dgbt::item(4), y);
      dgbt::retype(dgbt::item(6), z);
      dgbt::press("Accept");
    });
    press_at(-550, -150);
  }
  Region *region_at(float x, float y, float z)
  {
    GeoPoint p{x, y, z};
    Region *r = nullptr;
    red_setmodel(GEO_MODEL);
    return gbl_chk_region(GEO, &p, &r) ? r : nullptr;
  }
  /// A pick at the model point whose face chooser takes the first candidate that pred
  /// accepts (after as many Next presses).
  void click_choosing(float x, float y, float z, const std::function<bool(Face *)> &pred)
  {
    int px, py;
    pixel_of(x, y, z, &px, &py);
    int p[3] = {px, py, 7};
    TdgPickVector v;
    TdgPickTransform(ctx, p, &v);
    Pick_pnt line;
    std::memcpy(&line, &v, sizeof line);
    Map_pnt *pts = nullptr;
    int n = 0;
    gbl_hit_face(GEO, &line, &pts, &n);
    int k = 0;
    while (k < n && !pred(pts[k].face))
      ++k;
    if (pts)
      utl_free(pts);
    ASSERT_LT(k, n) << "no candidate fits";
    if (n > 1)
      xth::at(300, [k] {
        for (int i = 0; i < k; ++i)
          dgbt::press("Next");
        dgbt::press("Accept");
      });
    press_area(px, py);
    xth::pump();
  }
};

TEST_F(ColRegion, TheOnlyRegionIsTakenAtOnce)
{
  load("box.dat");
  RegData r{};
  got.copy = [&](Argument a) { r = *reinterpret_cast<RegData *>(a); };
  run(&TdRegion);
  ASSERT_EQ(got.calls, 1);
  EXPECT_TRUE(has("Only region in model automatically selected."));
  EXPECT_EQ(r.region, region_at(0.5f, 0.5f, 0.5f));
  EXPECT_EQ(r.r_type, GEO);
  EXPECT_EQ(button_at(-450, -150), nullptr) << "the buttons went with the delivery";
  EXPECT_EQ(button_at(-450, -125), nullptr);
  expect_clean();
}

TEST_F(ColRegion, APointInTheFreeRegionIsRefusedAndCancelInTheChooserTurnsToAPoint)
{
  load("two_boxes.dat");
  Region *lower = region_at(0.5f, 0.5f, 0.25f), *upper = region_at(0.5f, 0.5f, 0.75f);
  ASSERT_NE(lower, nullptr);
  ASSERT_NE(upper, nullptr);
  ASSERT_NE(lower, upper);
  RegData r{};
  got.copy = [&](Argument a) { r = *reinterpret_cast<RegData *>(a); };
  run(&TdRegion);
  EXPECT_EQ(got.calls, 0);
  ASSERT_NE(button_at(-450, -150), nullptr);
  press_at(-450, -125);
  EXPECT_EQ(button_at(-450, -150), nullptr) << "both buttons go";
  key_in("5", "5", "5");
  EXPECT_EQ(got.calls, 0);
  EXPECT_TRUE(has("The external, free region cannot be selected."));
  EXPECT_TRUE(has("Please specify another region or Quit "));
  EXPECT_TRUE(has("Select region other than external free region")) << "the new point's prompt";
  key_in("0.5", "0.5", "0.75");
  ASSERT_EQ(got.calls, 1);
  EXPECT_EQ(r.region, upper);
  expect_clean();

  // Cancel in the chooser of region numbers asks for a point instead.
  got = Received{};
  got.copy = [&](Argument a) { r = *reinterpret_cast<RegData *>(a); };
  heard.clear();
  run(&TdRegion);
  xth::at(300, [] { dgbt::press("Cancel"); });
  press_at(-450, -150);
  EXPECT_TRUE(has("Multiple regions exist. Choose desired region."));
  EXPECT_EQ(got.calls, 0);
  ASSERT_NE(button_at(-550, -150), nullptr) << "the point collector's key-in button";
  key_in("0.5", "0.5", "0.25");
  ASSERT_EQ(got.calls, 1);
  EXPECT_EQ(r.region, lower);
  expect_clean();

  // Accept in the chooser takes the region shown.
  got = Received{};
  got.copy = [&](Argument a) { r = *reinterpret_cast<RegData *>(a); };
  run(&TdRegion);
  xth::at(300, [] { dgbt::press("Accept"); });
  press_at(-450, -150);
  ASSERT_EQ(got.calls, 1);
  EXPECT_TRUE(r.region == lower || r.region == upper);
  expect_clean();
}

TEST_F(ColRegion, ACrackPathStartsAtAFrontEdgeAndCrossesTheCrackSurface)
{
  load("cracked_box.dat");
  std::vector<TdgPickVector> v;
  got.copy = [&](Argument a) {
    auto *p = reinterpret_cast<TdgPickVector *>(a);
    v.assign(p, p + 3);
  };
  run(&TdRegLine);
  // The crack's mouth on the front face is an open boundary, not a front.
  click_at(0.4f, 0, 0.5f);
  EXPECT_TRUE(has("Hit a crack front edge first"));
  EXPECT_TRUE(armed());
  click_at(0.5f, 0.5f, 0.5f);
  EXPECT_TRUE(has("Pick start and end point of path"));
  auto crack = [](Face *f) { return sas_GetDCface(f) != fNot; };
  auto not_crack = [](Face *f) { return sas_GetDCface(f) == fNot; };
  // A face that is no crack surface is refused.
  click_choosing(0.5f, 0.7f, 1.0f, not_crack);
  EXPECT_TRUE(has("Start path on crack surface near origin"));
  EXPECT_EQ(got.calls, 0);
  // The crack surface, reached through a front clipping plane that cuts the box above it.
  TdgCameraAtts cam{};
  cam.front = 3.0f;
  cam.back = 5.5f;
  TdgFlags fl = 0x4 | 0x8;
  ASSERT_EQ(TdgCamera(ctx, &cam, &fl), 1);
  click_choosing(0.5f, 0.3f, 0.5f, crack);
  EXPECT_TRUE(has("Pick end of path"));
  click_at(0.4f, 0.4f, 0.5f);
  ASSERT_EQ(got.calls, 1);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_NE(std::memcmp(&v[1], &v[2], sizeof v[1]), 0) << "start and end picks in order";
  expect_clean();
}

TEST_F(ColRegion, ASweptMeshAsksAgainUntilEachSetHasMembers)
{
  load("box.dat");
  SweptMeshDsc d{};
  std::vector<Face *> src, tgt;
  std::vector<Edge *> swp;
  got.copy = [&](Argument a) {
    d = *reinterpret_cast<SweptMeshDsc *>(a);
    src.assign(d.src_face, d.src_face + d.num_src);
    tgt.assign(d.tgt_face, d.tgt_face + d.num_tgt);
    swp.assign(d.swp_edge, d.swp_edge + d.num_swp);
  };
  run(&SweptMesh);
  EXPECT_TRUE(has("Specify sweep mesh source face(s)"));
  press_named("commandFinish");
  EXPECT_TRUE(has("No source faces selected. Select again."));
  click_at(1, 0.5f, 0.5f);
  press_named("commandFinish");
  EXPECT_TRUE(has("Specify sweep mesh target face(s)"));
  click_at(0.5f, 0.5f, 1);
  press_named("commandFinish");
  EXPECT_TRUE(has("Specify sweep line edge(s)"));
  press_named("commandFinish");
  EXPECT_TRUE(has("No sweep line edges selected. Select again."));
  EXPECT_EQ(got.calls, 0) << "nothing handed over without edges";
  click_at(1, 0.4f, 1);
  press_named("commandFinish");
  ASSERT_EQ(got.calls, 1);
  ASSERT_EQ(src.size(), 1u);
  ASSERT_EQ(tgt.size(), 1u);
  ASSERT_EQ(swp.size(), 1u);
  EXPECT_EQ(src[0], geo_face_at(1, 0.5f, 0.5f));
  EXPECT_EQ(tgt[0], geo_face_at(0.5f, 0.5f, 1));
  EXPECT_EQ(swp[0], geo_edge_at(1, 0.5f, 1));
  EXPECT_EQ(d.reg, nullptr);
  EXPECT_EQ(d.flag, 0);
  expect_clean();
}

// ---- Lines on faces ----

TEST_F(ColRegion, TheFirstEndPointChoosesTheFaceOfTheLine)
{
  load("box.dat");
  MapLine l{};
  got.copy = [&](Argument a) { l = *reinterpret_cast<MapLine *>(a); };
  run(&TdMapLine);
  EXPECT_NE(button_at(-550, -90), nullptr) << "Pick Vertex as Point";
  click_at(1, 0.5f, 0.5f);
  click_at(0.5f, 0.5f, 1);
  EXPECT_TRUE(has("Pick second point on same surface "));
  EXPECT_EQ(got.calls, 0);
  click_at(1, 0.2f, 0.8f);
  ASSERT_EQ(got.calls, 1);
  Face *side = geo_face_at(1, 0.5f, 0.5f);
  EXPECT_EQ(l.pt0.face, side);
  EXPECT_EQ(l.pt1.face, side);
  EXPECT_NEAR(l.pt0.x, 1, 1e-4);
  EXPECT_NEAR(l.pt1.x, 1, 1e-4);
  EXPECT_GT(std::fabs(l.pt1.z - l.pt0.z), 0.1f);
  expect_clean();

  // Two picks on the same spot still give a line.
  got = Received{};
  got.copy = [&](Argument a) { l = *reinterpret_cast<MapLine *>(a); };
  run(&TdMapLine);
  click_at(1, 0.5f, 0.5f);
  click_at(1, 0.5f, 0.5f);
  ASSERT_EQ(got.calls, 1);
  EXPECT_FLOAT_EQ(l.pt0.y, l.pt1.y);
  expect_clean();
}

// The crack of the fixture opens at the front face y = 0 along z = 0.5, its mouth's middle vertex
// split into a mate on the face below the mouth and one on the face above. "Pick Vertex as
// Point" on that vertex, as the first end point on one face and as the second on the other,
// takes the construction face's own mate whichever of the two the pick meets.
TEST_F(ColRegion, PickVertexAsPointTakesTheMateOnTheConstructionFace)
{
  load("cracked_box.dat");
  TdgCameraAtts a{};
  a.cam = {2.2f, -1.8f, 3.0f};
  TdgFlags f = 0x1;
  ASSERT_EQ(TdgCamera(ctx, &a, &f), 1);
  // The vertex the pick at the mouth meets by itself.
  int px, py;
  pixel_of(0.5f, 0, 0.5f, &px, &py);
  int p[3] = {px, py, 7};
  TdgPickVector pv;
  TdgPickTransform(ctx, p, &pv);
  Pick_pnt line;
  std::memcpy(&line, &pv, sizeof line);
  VtxPnt direct{};
  const auto lv = static_cast<Hchy_level>(gbl_vldrcurr(GET_HCHY_LEVEL, 0, 0));
  ASSERT_EQ(gbl_hit_vertex(lv, &line, &direct), 1);
  ASSERT_TRUE(sas_VtHasMate(direct.vertex)) << "the mouth vertex is split";
  Vertex *mate = sas_GetMateVt(direct.vertex);
  ASSERT_NE(mate, direct.vertex);

  struct Case {
    float z;          // the construction face: below (0.25) or above (0.75) the mouth
    bool vertex_last; // the vertex as the second end point, after a point on the face
  };
  std::vector<Vertex *> taken;
  for (const Case c : {Case{0.25f, false}, Case{0.75f, true}}) {
    SCOPED_TRACE(c.z);
    MapLine l{};
    got = Received{};
    got.copy = [&](Argument arg) { l = *reinterpret_cast<MapLine *>(arg); };
    run(&TdMapLine);
    if (c.vertex_last) {
      click_at(0.3f, 0, c.z); // the first end point chooses the face
      press_at(-550, -90);
      EXPECT_TRUE(has("Indicate a vertex as the second point."));
    } else {
      press_at(-550, -90);
      EXPECT_TRUE(has("First indicate the surface.  Then indicate the vertex."));
      click_at(0.5f, 0, c.z);
      EXPECT_TRUE(has("Pick first point on this surface."));
    }
    click_at(0.5f, 0, 0.5f);
    if (!c.vertex_last)
      click_at(0.3f, 0, c.z);
    ASSERT_EQ(got.calls, 1);
    const Map_pnt &v = c.vertex_last ? l.pt1 : l.pt0;
    const Map_pnt &other = c.vertex_last ? l.pt0 : l.pt1;
    Face *face = l.pt0.face;
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(l.pt1.face, face);
    ASSERT_NE(v.vt, nullptr) << "the end point is the vertex";
    EXPECT_EQ(other.vt, nullptr);
    EXPECT_EQ(red_i_vf(v.vt, face, nullptr, nullptr, nullptr, nullptr), 1)
        << "a vertex of the construction face";
    EXPECT_NEAR(v.x, 0.5f, 1e-5);
    EXPECT_NEAR(v.y, 0, 1e-5);
    EXPECT_NEAR(v.z, 0.5f, 1e-5);
    EXPECT_NEAR(other.z, c.z, 0.02f);
    taken.push_back(v.vt);
    expect_clean();
  }
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(std::count(taken.begin(), taken.end(), direct.vertex), 1);
  EXPECT_EQ(std::count(taken.begin(), taken.end(), mate), 1)
      << "the face on the other side gets the mate";
}

TEST_F(ColRegion, AZeroLengthLineDropsEveryLineAndFinishTakesOnlyCompletedLines)
{
  load("box.dat");
  std::vector<Map_pnt> pts;
  got.copy = [&](Argument a) {
    auto *c = reinterpret_cast<gblPtCollection *>(a);
    pts.assign(c->pt_data, c->pt_data + c->num_pts);
  };
  run(&TdMapNLines);
  click_at(1, 0.3f, 0.3f);
  click_at(1, 0.7f, 0.7f);
  click_at(1, 0.5f, 0.5f);
  click_at(1, 0.5f, 0.5f);
  press_named("commandFinish");
  EXPECT_TRUE(has("At least one of the lines has zero length. Try again or Quit"));
  EXPECT_EQ(got.calls, 0);
  EXPECT_TRUE(armed()) << "starting over";
  click_at(1, 0.3f, 0.3f);
  click_at(1, 0.7f, 0.7f);
  click_at(0.5f, 0.5f, 1); // the first point of a line left open
  EXPECT_TRUE(has("Hit the end point of the line on the indicated face. "));
  press_named("commandFinish");
  ASSERT_EQ(got.calls, 1);
  ASSERT_EQ(pts.size(), 2u) << "only the completed line";
  EXPECT_NEAR(pts[0].y, 0.3f, 0.02f);
  EXPECT_NEAR(pts[1].y, 0.7f, 0.02f);
  EXPECT_EQ(pts[0].face, pts[1].face);
  expect_clean();
}

// ---- The group highlight ----

TEST_F(ColRegion, TheGroupHighlightShowsTheGroupsFacesUntilItsFinishButton)
{
  load("box.dat");
  gbl_new_group();
  Face *side = geo_face_at(1, 0.5f, 0.5f);
  std::vector<FaceData> d = {FaceData{side, GEO}};
  gblFaceCollection c{1, d.data()};
  gbl_add_face_group(&c);
  EXPECT_EQ(xth::count(shot(), 0x0000ff), 0) << "nothing highlighted yet";
  gbl_display_group();
  xth::pump();
  xth::Capture after = shot();
  xth::screenshot(after, "gbl_group_highlight");
  // The probe: the highlight colour on the grouped face, around its projected centre.
  int px, py, qx, qy;
  pixel_of(1, 0, 0, &px, &py);
  pixel_of(1, 1, 1, &qx, &qy);
  const int x0 = std::min(px, qx) - 2, y0 = std::min(py, qy) - 2;
  EXPECT_GT(
      xth::count(after, 0x0000ff, nullptr, x0, y0, std::abs(qx - px) + 4, std::abs(qy - py) + 4), 0)
      << "the face highlight on the grouped face";
  ASSERT_NE(XtNameToWidget(toplevel, "commandFinish"), nullptr);
  press_named("commandFinish");
  EXPECT_EQ(xth::count(shot(), 0x0000ff), 0) << "Finish removed the highlight";
  EXPECT_EQ(XtNameToWidget(toplevel, "commandFinish"), nullptr);
}

} // namespace
