// The collectors of vertex circuits, region corners, new edges and new faces run by a test
// command through the command interpreter, with picks clicked in a drawing area at the pixels
// where model vertices project, on the fixture models read from their geometry files.
#include <gtest/gtest.h>

#include "Gsw/gsw_tdg.h"

// The X headers define a type called Region, which would clash with the model's own. The macro
// renames theirs during these includes and is removed before the model headers that follow.
#define Region XRegion
#include <X11/IntrinsicP.h>

#include <X11/CompositeP.h>
#undef Region

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Col/col_pick.h"
#include "Dgb/test/dgb_drive.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_collect.h"
#include "Gbl/gbl_geo.h"
#include "Gbl/gbl_geoadd.h"
#include "Gbl/gbl_geopage.h"
#include "Gbl/gbl_map.h"
#include "Gbl/gbl_msh3d.h"
#include "Gbl/gbl_readgeom.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/test/gbl_chk_fixture.h"
#include "Gsw/gsw_CoreDisp.h"
#include "Gsw/gsw_Primtvs.h"
#include "Red/red_adj.h"
#include "Red/red_inq.h"
#include "Sas/sas_fraccode.h"
#include "Tdg/tdg_lists.h"
#include "Uik/uik_global.h"
#include "Uik/uik_interp.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"
#include "Xtk/scrollbox.h"
#include "Xtk/tdgraphics.h"
#include "Xtk/test/xtest_host.h"

namespace {

// Size of the drawing area in pixels, used by the projection that turns model points into clicks.
constexpr int W = 300, H = 300;
// Size of the top-level window. Buttons are placed relative to it, so an offset of -550, -150
// means position 550, 650.
constexpr int LW = 1100, LH = 800;

// The messages since the last clear. Tests clear it just before the action whose message they
// check, so an earlier identical text cannot satisfy the check.
std::vector<std::string> heard;
void
record(MsgCode, const char *text)
{
  heard.push_back(text ? text : "");
}
// Compares whole messages, so trailing blanks count: several expected texts in the tests end with
// one.
bool
has(const std::string &text)
{
  for (const std::string &h : heard)
    if (h == text)
      return true;
  return false;
}

// What the test command received. The copy function runs inside the command, while the argument is
// at hand, and tests use it to take over whatever they examine later.
struct Received {
  int calls = 0;
  std::function<void(Argument)> copy;
};
Received got;

// Counts the call even when there is no argument, so a test can tell a command that did not run
// from one that delivered nothing.
int
test_appl(const Argument *args, int n)
{
  ++got.calls;
  if (n > 0 && got.copy)
    got.copy(args[0]);
  return 0;
}

class ColBuild : public GblModel {
protected:
  // The order matters: the message hook is in place before the window opens, the drawing area must
  // exist before its context can be fetched, and the camera needs that context.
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
    // An oblique view of the unit cube, whose centre is the reference point: the eye is 1.7, 1.3
    // and 2.5 away along the axes, so the cube's corners do not hide one another.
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
    // A failed test may leave its command waiting for picks. It is ended while the window and the
    // context still exist.
    if (CmdFrame *f = uik_test_active_command())
      UikCmdQuit(f);
    ctx = nullptr;
    xth::close();
    GblModel::TearDown();
  }

  void load(const char *name)
  {
    const std::string path = std::string(FR_COL_GEOM_DIR) + "/" + name;
    FILE *fd = std::fopen(path.c_str(), "rb");
    // Assertions in a helper end the helper only; the calling test goes on to its own checks.
    ASSERT_NE(fd, nullptr) << path;
    const int ok = gbl_readgeom(fd);
    std::fclose(fd);
    ASSERT_EQ(ok, 1) << path << ": " << gbl_readgeom_fault();
    gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
  }
  void run(ColObj *collector)
  {
    // The argument and the command are fixture members because the command stays active after this
    // function returns, while the test sends its picks.
    arg_ = {collector, nullptr};
    cmd_ = UikCommandRec{{Command}, 1, test_appl, nullptr, nullptr, "Test", nullptr, &arg_};
    UikInterpCmd(&cmd_, nullptr, nullptr, 0);
    xth::pump();
  }
  // Projects a model point with the current camera and clicks the pixel it falls on, so tests can
  // name geometry instead of screen positions.
  void click_at(float x, float y, float z)
  {
    float m[4][4];
    TdgInqCameraMatrix(ctx, m);
    // The point is multiplied as a row vector, so the translation sits in the fourth row. The
    // depth row is not needed for a pixel.
    double X = x * m[0][0] + y * m[1][0] + z * m[2][0] + m[3][0];
    double Y = x * m[0][1] + y * m[1][1] + z * m[2][1] + m[3][1];
    double Wc = x * m[0][3] + y * m[1][3] + z * m[2][3] + m[3][3];
    // After the division by Wc the view spans -1 to 1. A value of 0 lands at pixel 150 and 0.5 at
    // 225; vertically the sign is turned because rows count downwards, so 0.5 lands at 75.
    const int px = int(std::lround((X / Wc + 1) * W / 2));
    const int py = int(std::lround((1 - Y / Wc) * H / 2));
    // Press and release get rising time stamps, so each event is later than the one before, as
    // with a real pointer.
    xth::send_button(area, ButtonPress, 1, px, py, ++stamp_);
    xth::send_button(area, ButtonRelease, 1, px, py, ++stamp_);
    xth::pump();
  }
  void click(const GeoPoint &p)
  {
    click_at(p.x, p.y, p.z);
  }
  // Finds a button by its place, which also lets a test check that it has gone.
  Widget button_at(int nx, int ny)
  {
    CompositeWidget c = reinterpret_cast<CompositeWidget>(toplevel);
    for (Cardinal i = 0; i < c->composite.num_children; ++i) {
      Widget w = c->composite.children[i];
      // Xt destroys widgets in two phases, so one that is already doomed can still be in the child
      // list.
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
  void finish()
  {
    press_named("commandFinish");
  }
  /// Ends the command by Rubout: the lowest waiting collector is disarmed.
  int rubout()
  {
    // The command has one argument, hence slot 0. The returned flag tells whether a highlight was
    // still shown.
    Collector inst = static_cast<Collector>(uik_test_active_command()->collector[0]);
    const int had = ColInterpDisarm(inst);
    // Cleared so that quitting the command does not meet the instance that was just disarmed.
    uik_test_active_command()->collector[0] = nullptr;
    UikCmdQuit(uik_test_active_command());
    xth::pump();
    return had;
  }
  void answer_file_box(const std::string &name)
  {
    // Scheduled in advance: this has to be called before the press that opens the box. The name is
    // captured by value because the action runs after this function has returned.
    xth::at(300, [name] {
      Widget scroll = XtNameToWidget(toplevel, "frame.filescroll");
      ASSERT_NE(scroll, nullptr);
      VyxScrollboxCallbackRec rec{0, const_cast<char *>(name.c_str()), 0, 0, 0};
      XtCallCallbacks(scroll, XtNcallback, &rec);
    });
  }
  /// Answers the coordinates dialog that the next pick opens: the keyed point, or Cancel.
  void key_point(const char *x, const char *y, const char *z)
  {
    // Items 2, 4 and 6 are the x, y and z fields. Only the pointers are captured, so the texts
    // must outlive the call; the tests pass literals.
    xth::at(300, [=] {
      dgbt::retype(dgbt::item(2), x);
      dgbt::retype(dgbt::item(4), y);
      dgbt::retype(dgbt::item(6), z);
      dgbt::press("Accept");
    });
  }
  /// The numbers the coordinates dialog shows when it opens, then Cancel.
  void cancel_point(std::string *shown)
  {
    // Writes through the caller's pointer when the dialog is answered, so the string has to live
    // until the next pick has been handled.
    xth::at(300, [shown] {
      *shown = dgbt::text_of(dgbt::item(2)) + " " + dgbt::text_of(dgbt::item(4)) + " " +
               dgbt::text_of(dgbt::item(6));
      dgbt::press("Cancel");
    });
  }
  std::string all_heard() const
  {
    std::string s;
    for (const std::string &h : heard)
      s += h + "\n";
    return s;
  }
  Region *region_at(float x, float y, float z)
  {
    // Null when no region contains the point. The model is set first, as before the other region
    // queries in these tests.
    GeoPoint p{x, y, z};
    Region *r = nullptr;
    red_setmodel(GEO_MODEL);
    return gbl_chk_region(GEO, &p, &r) ? r : nullptr;
  }
  bool uses(Region *r, float x, float y, float z)
  {
    VtxPnt v{geo_vertex_at(x, y, z), GEO, x, y, z};
    return v.vertex && gbl_chk_vr(r, &v) && v.vertex == geo_vertex_at(x, y, z);
  }

  Widget area = nullptr;
  UikCommandRec cmd_{};
  ColRec arg_{};
  Time stamp_ = 1000;
};

// ---- Eight corners of a region ----

TEST_F(ColBuild, EightCornersOfTheAdoptedRegionInPickOrder)
{
  load("two_boxes.dat");
  int n = 0;
  Region *last = nullptr;
  red_setmodel(GEO_MODEL);
  gbl_chk_NumReg(&n, &last);
  ASSERT_EQ(n, 2);
  ASSERT_NE(last, nullptr);
  // The corners of the adopted region, and one vertex of the other box only.
  const bool upper = last == region_at(0.5f, 0.5f, 0.75f);
  // If the adopted region is the upper box, its corners run from z = 0.5 to 1 and z = 0 belongs to
  // the lower box alone; otherwise they run from 0 to 0.5 and z = 1 is the outside level.
  const float z0 = upper ? 0.5f : 0, z1 = upper ? 1 : 0.5f, other = upper ? 0 : 1;
  std::vector<GeoPoint> corners = {{0, 0, z0}, {1, 0, z0}, {1, 1, z0}, {0, 1, z0},
                                   {0, 0, z1}, {1, 0, z1}, {1, 1, z1}, {0, 1, z1}};
  VtsReg out{};
  std::vector<VtxPnt> verts;
  // The descriptor and its eight vertices are copied during the call; the comparisons follow after
  // the command has ended.
  got.copy = [&](Argument a) {
    out = *reinterpret_cast<VtsReg *>(a);
    verts.assign(out.vert, out.vert + 8);
  };
  run(&TdHit8VtsOnReg);
  EXPECT_TRUE(has("Specify Region and then collect 8 corner vertices. "));
  ASSERT_NE(button_at(-550, -150), nullptr);
  // This vertex belongs to the other box only, so it is refused, yet the pick still fixes the
  // region for those that follow.
  click_at(0, 0, other);
  EXPECT_TRUE(has("Vertex must lie on chosen region.")) << "the first pick settles the region";
  EXPECT_TRUE(has("Hit a vertex on the chosen region.  Try again or quit"));
  EXPECT_EQ(button_at(-550, -150), nullptr) << "the region button goes with the first pick";
  for (size_t i = 0; i < corners.size(); ++i) {
    click(corners[i]);
    // After four corners the second is clicked again. The repeat must be refused without taking a
    // place, or delivery would come one corner too early.
    if (i == 3) {
      heard.clear();
      click(corners[1]);
      EXPECT_TRUE(has("Vertex has already been chosen."));
    }
    EXPECT_EQ(got.calls, i + 1 == corners.size() ? 1 : 0) << i;
  }
  ASSERT_EQ(got.calls, 1);
  EXPECT_EQ(out.reg.region, last);
  EXPECT_EQ(out.reg.r_type, GEO);
  ASSERT_EQ(verts.size(), 8u);
  for (size_t i = 0; i < 8; ++i)
    EXPECT_EQ(verts[i].vertex, geo_vertex_at(corners[i].x, corners[i].y, corners[i].z)) << i;
  EXPECT_EQ(ColPickHolder(), nullptr);
}

// A vertex outside the region whose crack mate lies in it is taken as the mate. A real mate
// stands where its vertex stands; here a vertex of the other box plays the mate.
TEST_F(ColBuild, AVertexWhoseMateLiesInTheRegionIsTakenAsTheMate)
{
  load("two_boxes.dat");
  int n = 0;
  Region *last = nullptr;
  red_setmodel(GEO_MODEL);
  gbl_chk_NumReg(&n, &last);
  const bool upper = last == region_at(0.5f, 0.5f, 0.75f);
  const float inside = upper ? 1 : 0, outside = upper ? 0 : 1;
  Vertex *v = geo_vertex_at(0, 0, outside), *mate = geo_vertex_at(1, 1, inside);
  ASSERT_NE(v, nullptr);
  ASSERT_NE(mate, nullptr);
  sas_SetMateVt(v, mate);
  std::vector<Vertex *> verts;
  got.copy = [&](Argument a) {
    auto *r = reinterpret_cast<VtsReg *>(a);
    for (int i = 0; i < 8; ++i)
      verts.push_back(r->vert[i].vertex);
  };
  run(&TdHit8VtsOnReg);
  click_at(0, 0, outside);
  EXPECT_FALSE(has("Vertex must lie on chosen region."));
  heard.clear();
  // Clicking the mate itself now counts as a repeat, which shows that the earlier pick was
  // recorded under the mate and not under the vertex clicked.
  click_at(1, 1, inside);
  EXPECT_TRUE(has("Vertex has already been chosen.")) << "the mate was taken";
  // The pairing was made by the test, so it is undone before the command is ended.
  sas_RemoveMateVt(v);
  EXPECT_EQ(rubout(), 1);
  EXPECT_EQ(got.calls, 0);
}

TEST_F(ColBuild, TheOnlyRegionIsTakenByTheButton)
{
  load("box.dat");
  run(&TdHit8VtsOnReg);
  press_at(-550, -150);
  EXPECT_TRUE(has("Only one region exists, it has been selected automatically."));
  EXPECT_TRUE(has("Select 8 corner vertices now"));
  heard.clear();
  // The point (3, 3, 3) is away from the model and serves as a miss throughout these tests.
  click_at(3, 3, 3);
  EXPECT_TRUE(has("Hit a vertex on the chosen region.  Try again or quit"));
  EXPECT_EQ(rubout(), 1) << "the region highlight was shown";
  EXPECT_EQ(ColPickHolder(), nullptr);
}

// ---- The vertex circuit of an interface face ----

TEST_F(ColBuild, AnExistingQuadrilateralGivesFourEdgesAndNoPolylines)
{
  load("two_boxes.dat");
  IntrFcBdyDsc d{};
  std::vector<int> found;
  std::vector<int> npts;
  got.copy = [&](Argument a) {
    d = *reinterpret_cast<IntrFcBdyDsc *>(a);
    for (int i = 0; i < d.n_verts; ++i) {
      found.push_back(d.found_edge[i]);
      // A null polyline is recorded as -1, which cannot be confused with a real count.
      npts.push_back(d.edpts_list[i].points ? d.edpts_list[i].n : -1);
    }
  };
  run(&IntrFcFromBdy);
  EXPECT_TRUE(has("First specify the vertices that form the interface"));
  // The plane z = 0.5 is shared by both boxes, so all four sides of this quadrilateral are
  // existing model edges.
  const float h = 0.5f;
  for (GeoPoint p : std::vector<GeoPoint>{{0, 0, h}, {1, 0, h}, {1, 1, h}, {0, 1, h}})
    click(p);
  heard.clear();
  // A refused repeat must leave the circuit at four vertices, which the counts below confirm.
  click_at(1, 0, h);
  EXPECT_TRUE(has("This point was already selected.  Try again or Quit"));
  finish();
  ASSERT_EQ(got.calls, 1) << "four corners of four: no corner picks";
  EXPECT_EQ(d.n_verts, 4);
  EXPECT_EQ(d.n_found_e, 4);
  EXPECT_EQ(d.n_found_v, 4);
  EXPECT_EQ(d.n_corners, 4);
  EXPECT_EQ(found, (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(npts, (std::vector<int>{-1, -1, -1, -1}));
  EXPECT_EQ(ColPickHolder(), nullptr);
}

TEST_F(ColBuild, StretchesWithoutEdgesFollowTheirFaceOrAStraightSegment)
{
  load("box.dat");
  IntrFcBdyDsc d{};
  std::vector<int> found, npts;
  got.copy = [&](Argument a) {
    d = *reinterpret_cast<IntrFcBdyDsc *>(a);
    for (int i = 0; i < d.n_verts; ++i) {
      found.push_back(d.found_edge[i]);
      // The count is one less than the number of points, so a straight stretch of two points gives
      // 1.
      npts.push_back(d.edpts_list[i].points ? d.edpts_list[i].n : -1);
    }
  };
  run(&IntrFcFromBdy);
  // (0,0,0)-(1,0,0) is an edge, (1,0,0)-(1,1,1) crosses the face x = 1, (1,1,1)-(0,0,0)
  // shares no face.
  click_at(0, 0, 0);
  click_at(1, 0, 0);
  click_at(1, 1, 1);
  finish();
  ASSERT_EQ(got.calls, 1) << [] {
    std::string s;
    for (auto &h : heard)
      s += h + "\n";
    return s;
  }();
  EXPECT_EQ(d.n_found_e, 1);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0], 1);
  EXPECT_EQ(found[1], 0);
  EXPECT_GE(npts[1], 1) << "the line on the face";
  EXPECT_EQ(npts[2], 1) << "two points straight across";
}

// Twenty-one vertices round the bottom face grow the arrays once and are all delivered, every
// one a corner of the plane face.
TEST_F(ColBuild, TwentyOneVerticesGrowTheArraysOnce)
{
  load("box.dat");
  // Split the bottom edges into 6, 5, 5 and 5 pieces: 17 vertices besides the corners.
  struct Side {
    // Each side contributes its start corner and its inner points: 6 + 5 + 5 + 5 = 21 vertices, of
    // which 4 are corners and 17 are new.
    GeoPoint a, b;
    int pieces;
  } sides[] = {{{0, 0, 0}, {1, 0, 0}, 6},
               {{1, 0, 0}, {1, 1, 0}, 5},
               {{1, 1, 0}, {0, 1, 0}, 5},
               {{0, 1, 0}, {0, 0, 0}, 5}};
  std::vector<GeoPoint> ring;
  for (const Side &s : sides) {
    ring.push_back(s.a);
    for (int k = 1; k < s.pieces; ++k) {
      // On the first side k runs from 1 to 5 and gives sixths, such as x = 1/6 and 1/3; the end
      // corner is left for the next side to add.
      const float t = float(k) / float(s.pieces);
      GeoPoint p{s.a.x + t * (s.b.x - s.a.x), s.a.y + t * (s.b.y - s.a.y), 0};
      red_setmodel(GEO_MODEL);
      float tol = 1e-3f;
      EdgPnt ep{};
      // The edge is looked up again for each point because every split changes which edge carries
      // the next one.
      ASSERT_EQ(gbl_clstpt_edge(GEO, &tol, &p, &ep, 0), 1);
      ASSERT_EQ(gbl_spt_ge(&ep), 1);
      ring.push_back(p);
    }
  }
  ASSERT_EQ(ring.size(), 21u);
  IntrFcBdyDsc d{};
  std::vector<Vertex *> corners, verts;
  got.copy = [&](Argument a) {
    d = *reinterpret_cast<IntrFcBdyDsc *>(a);
    // Vertices and corners are taken from the delivered arrays here, and only the plain counts in
    // d are read later.
    verts.assign(d.v_list, d.v_list + d.n_verts);
    for (int i = 0; i < d.n_corners; ++i)
      corners.push_back(d.v_corners[i].vertex);
  };
  run(&IntrFcFromBdy);
  for (const GeoPoint &p : ring)
    click(p);
  finish();
  ASSERT_EQ(got.calls, 1);
  ASSERT_EQ(verts.size(), 21u);
  for (size_t i = 0; i < 21; ++i)
    EXPECT_EQ(verts[i], geo_vertex_at(ring[i].x, ring[i].y, ring[i].z)) << i;
  EXPECT_EQ(d.n_found_e, 21);
  EXPECT_EQ(corners, verts);
}

// A skew hexagon round the cube needs four corners picked: picked from the third boundary
// vertex, that one is the first corner and the rest follow the circuit. The region button is
// gone once the circuit is built, and Rubout during the corner picks frees everything.
TEST_F(ColBuild, CornersPickedFromTheThirdVertexStartTheCorners)
{
  load("box.dat");
  // Neighbouring points differ in one coordinate, so each stretch is an edge of the cube, while
  // the six together do not lie in one plane.
  const std::vector<GeoPoint> hexagon = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0},
                                         {1, 1, 1}, {0, 1, 1}, {0, 0, 1}};
  IntrFcBdyDsc d{};
  std::vector<Vertex *> corners;
  got.copy = [&](Argument a) {
    d = *reinterpret_cast<IntrFcBdyDsc *>(a);
    for (int i = 0; i < d.n_corners; ++i)
      corners.push_back(d.v_corners[i].vertex);
  };
  // The first round is abandoned after one corner pick and the second completed, so the second
  // also shows that the first left no claim or corners behind.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    run(&IntrFcFromBdy);
    for (const GeoPoint &p : hexagon)
      click(p);
    heard.clear();
    finish();
    ASSERT_TRUE(has("Indicate the surface corner points along the surface boundary"));
    EXPECT_EQ(button_at(-550, -150), nullptr) << "no region once the circuit is built";
    click_at(1, 1, 0);
    if (round == 0) {
      EXPECT_EQ(rubout(), 1);
      EXPECT_EQ(ColPickHolder(), nullptr);
      continue;
    }
    heard.clear();
    // The same corner twice is refused and does not count, so three further picks are still
    // needed.
    click_at(1, 1, 0);
    EXPECT_TRUE(has("This vertex was already selected.  Try again or Quit"));
    click_at(0, 0, 0);
    click_at(1, 0, 0);
    EXPECT_EQ(got.calls, 0);
    click_at(0, 1, 1);
  }
  ASSERT_EQ(got.calls, 1);
  EXPECT_EQ(d.n_corners, 4);
  EXPECT_EQ(d.geo_type, int(BSPL_FACE));
  // Picked as (1,1,0), (0,0,0), (1,0,0), (0,1,1), but delivered in circuit order: from (1,1,0) the
  // hexagon passes (0,1,1) before it returns to (0,0,0) and (1,0,0).
  EXPECT_EQ(corners, (std::vector<Vertex *>{geo_vertex_at(1, 1, 0), geo_vertex_at(0, 1, 1),
                                            geo_vertex_at(0, 0, 0), geo_vertex_at(1, 0, 0)}));
}

// ---- A command run through its collector, seen in the window ----

namespace {
// Runs the real model operation with the collected argument, in place of the counting command the
// other tests use.
int
add_vertex_appl(const Argument *args, int n)
{
  return uik_appl<gbl_add_gve>(args, n);
}
} // namespace

TEST_F(ColBuild, AVertexAddedOnAPickedEdgeShowsInTheWindow)
{
  load("box.dat");
  gsw_AlterCoreView(GEO, 1, 1, 0);
  gsw_BuildCoreView(GEO);
  gsw_PresentCoreView(GEO, 1);
  // The lit pixels within a few pixels of where the edge's midpoint projects.
  auto lit = [&] {
    float m[4][4];
    TdgInqCameraMatrix(ctx, m);
    const float x = 0.5f, y = 0, z = 1;
    double X = x * m[0][0] + y * m[1][0] + z * m[2][0] + m[3][0];
    double Y = x * m[0][1] + y * m[1][1] + z * m[2][1] + m[3][1];
    double Wc = x * m[0][3] + y * m[1][3] + z * m[2][3] + m[3][3];
    const int px = int(std::lround((X / Wc + 1) * W / 2));
    const int py = int(std::lround((1 - Y / Wc) * H / 2));
    // The redraw is requested and the server synchronised before the capture, so that the picture
    // shows the current model.
    TdgXRequestTraversal(ctx);
    XSync(xth::display(), False);
    xth::pump();
    const xth::Capture c = xth::capture(area);
    int n = 0;
    for (int dy = -4; dy <= 4; ++dy)
      for (int dx = -4; dx <= 4; ++dx) {
        // Pixels of the square that fall outside the captured picture are skipped.
        const int u = px + dx, v = py + dy;
        if (u >= 0 && v >= 0 && u < c.width && v < c.height)
          n += c.at(u, v) != 0;
      }
    return n;
  };
  // The edge already lights some pixels here, so the marker is detected as an increase over this
  // count.
  const int before = lit();
  ASSERT_GT(before, 0) << "the edge is drawn there";
  arg_ = {&HitEdge, nullptr};
  cmd_ =
      UikCommandRec{{Command}, 1, add_vertex_appl, nullptr, nullptr, "Add Vertex", nullptr, &arg_};
  UikInterpCmd(&cmd_, nullptr, nullptr, 0);
  xth::pump();
  click_at(0.5f, 0, 1);
  Vertex *v = geo_vertex_at(0.5f, 0, 1);
  ASSERT_NE(v, nullptr);
  GeoPoint at{0, 0, 0};
  gbl_chk_vcoords(v, &at);
  // The click is rounded to a whole pixel, so the split may lie slightly beside the exact
  // midpoint; 0.05 allows for that.
  EXPECT_NEAR(at.x, 0.5f, 0.05f) << "split where the edge was picked";
  EXPECT_GT(lit(), before) << "the new vertex's marker beside the edge";
}

// ---- The points of a new edge ----

TEST_F(ColBuild, EdgePointsFromPicksKeysAndAFileWithoutARegionTest)
{
  load("box.dat");
  CreateEdgeDsc d{};
  std::vector<Map_pnt> pts;
  got.copy = [&](Argument a) {
    d = *reinterpret_cast<CreateEdgeDsc *>(a);
    pts.assign(d.pts, d.pts + d.n_points);
  };
  run(&CreateEdge);
  ASSERT_NE(button_at(-550, -150), nullptr);
  click_at(1, 1, 1);
  EXPECT_EQ(button_at(-550, -150), nullptr) << "a point before the region removes its button";
  // A miss opens the dialog preset with the last point; Cancel adds nothing.
  std::string shown;
  // The dialog's answer is scheduled before the click that misses, since the miss is what opens
  // it.
  cancel_point(&shown);
  heard.clear();
  click_at(3, 3, 3);
  EXPECT_TRUE(has("Hit Finish if done or Quit/Rubout to start over.")) << all_heard();
  // The last point was (1, 1, 1), so a preset dialog must show a 1 somewhere.
  EXPECT_NE(shown.find("1"), std::string::npos) << shown;
  key_point("5", "5", "5");
  click_at(3, 3, 3);
  finish();
  ASSERT_EQ(got.calls, 1) << "no region test: the point outside counts" << all_heard();
  EXPECT_EQ(d.reg.region, nullptr);
  ASSERT_EQ(pts.size(), 2u);
  EXPECT_FLOAT_EQ(pts[0].x, 1);
  EXPECT_FLOAT_EQ(pts[1].x, 5);
  // A keyed point away from the model carries no vertex.
  EXPECT_EQ(pts[1].vt, nullptr);
  EXPECT_EQ(ColPickHolder(), nullptr);

  // A file of five lines after eight picks gives the five; a blank third line stops at two.
  const std::string path = "/tmp/col_edgepts_" + std::to_string(getpid()) + ".txt";
  struct Case {
    const char *text;
    size_t count;
    bool caution;
  } cases[] = {{"0.1 0.2 0.3\n0.2 0.2 0.3\n0.3 0.2 0.3\n0.4 0.2 0.3\n0.5 0.2 0.3\n", 5, false},
               {"0.1 0.2 0.3\n0.2 0.2 0.3\n\n0.4 0.2 0.3\n", 2, true}};
  for (const Case &c : cases) {
    FILE *out = std::fopen(path.c_str(), "w");
    ASSERT_NE(out, nullptr);
    std::fputs(c.text, out);
    std::fclose(out);
    got.calls = 0;
    heard.clear();
    run(&CreateEdge);
    // Eight picks alternate between two corners. They must all be replaced by the file's points,
    // so a result of 5 or 2 shows that nothing picked was kept.
    for (int i = 0; i < 8; ++i)
      click_at(i % 2, 1, 1);
    answer_file_box(path);
    // Reading the file delivers the points by itself; Finish is not pressed in this part.
    press_at(-550, -90);
    ASSERT_EQ(got.calls, 1) << c.text << all_heard();
    EXPECT_EQ(pts.size(), c.count) << c.text;
    // The x values rise by a tenth per line, so the last accepted line shows in the result: 0.5
    // for five points and 0.2 for two.
    EXPECT_FLOAT_EQ(pts.back().x, float(c.count) / 10) << c.text;
    EXPECT_EQ(has("Error reading the file"), c.caution) << c.text;
  }
  unlink(path.c_str());
}

TEST_F(ColBuild, ARegionGivenMakesTheFinishTestThePoints)
{
  load("box.dat");
  CreateEdgeDsc d{};
  got.copy = [&](Argument a) { d = *reinterpret_cast<CreateEdgeDsc *>(a); };
  run(&CreateEdge);
  press_at(-550, -150);
  EXPECT_TRUE(has("Only one region exists, it has been selected automatically."));
  // One point inside the cube and one far outside are both accepted when keyed; the region test
  // comes at Finish.
  key_point("0.5", "0.5", "0.5");
  click_at(3, 3, 3);
  key_point("5", "5", "5");
  click_at(3, 3, 3);
  heard.clear();
  finish();
  EXPECT_EQ(got.calls, 0);
  EXPECT_TRUE(has("All points are NOT in same region. ")) << all_heard();
  EXPECT_TRUE(has("Quit or Rubout to start over. "));
  // The points were dropped; two inside are taken.
  key_point("0.5", "0.5", "0.5");
  // After the refusal the command still waits and keeps its region, so new points can be given
  // without pressing the region button again.
  click_at(3, 3, 3);
  click_at(1, 1, 1);
  finish();
  ASSERT_EQ(got.calls, 1) << all_heard();
  EXPECT_EQ(d.n_points, 2);
  EXPECT_EQ(d.reg.region, region_at(0.5f, 0.5f, 0.5f));
}

// The region chosen among two by a point inside it; points in both boxes are refused at
// Finish, and the points of the chosen one taken.
TEST_F(ColBuild, PointsInTwoRegionsAreRefusedAtFinish)
{
  load("two_boxes.dat");
  // Looked up before the command starts, as the value the delivered region is compared with.
  Region *lower = region_at(0.5f, 0.5f, 0.25f);
  CreateEdgeDsc d{};
  got.copy = [&](Argument a) { d = *reinterpret_cast<CreateEdgeDsc *>(a); };
  run(&CreateEdge);
  press_at(-550, -150);
  ASSERT_NE(button_at(-450, -125), nullptr) << "the region collector's buttons";
  // The second of the region collector's two buttons asks for a point inside the region instead of
  // showing the numbered list.
  press_at(-450, -125);
  key_point("0.5", "0.5", "0.25");
  press_at(-550, -150); // the point collector's key-in button
  EXPECT_TRUE(has("Select points in the modeling window,")) << all_heard();
  // The boxes meet at z = 0.5, so z = 0.2 lies in the lower one and z = 0.8 in the upper.
  key_point("0.5", "0.5", "0.2");
  click_at(3, 3, 3);
  key_point("0.5", "0.5", "0.8");
  click_at(3, 3, 3);
  heard.clear();
  finish();
  EXPECT_EQ(got.calls, 0);
  EXPECT_TRUE(has("Points in more than one region")) << all_heard();
  EXPECT_TRUE(has("All points are NOT in same region. "));
  key_point("0.5", "0.5", "0.2");
  click_at(3, 3, 3);
  key_point("0.2", "0.5", "0.3");
  click_at(3, 3, 3);
  finish();
  ASSERT_EQ(got.calls, 1) << all_heard();
  EXPECT_EQ(d.reg.region, lower);
  EXPECT_EQ(d.n_points, 2);
}

// A plate of two faces has no region but the free one: the edge's region is the first point's,
// which a point off the plate, outside every bounded region, shares; the wire edge is built.
TEST_F(ColBuild, OnlyTheFreeRegionGivesTheFirstPointsRegion)
{
  load("shell_plate.dat");
  red_setmodel(GEO_MODEL);
  // With no bounded region in the plate, the first region of the model is the free one.
  Region *free_space = reinterpret_cast<Region *>(red_g_b(FIRST, REGION));
  const int edges_before = count(GEO, EDGE);
  CreateEdgeDsc d{};
  std::vector<Map_pnt> pts;
  got.copy = [&](Argument a) {
    d = *reinterpret_cast<CreateEdgeDsc *>(a);
    pts.assign(d.pts, d.pts + d.n_points);
  };
  run(&CreateEdge);
  press_at(-550, -150);
  EXPECT_TRUE(has("Only the free region exists.")) << all_heard();
  EXPECT_TRUE(has("Select points in the modeling window,"));
  click_at(0, 0, 0);
  // At x = 1.5 the point is off the plate, in the same free region as the picked corner.
  key_point("1.5", "0.5", "0.5");
  click_at(3, 3, 3);
  heard.clear();
  finish();
  ASSERT_EQ(got.calls, 1) << all_heard();
  EXPECT_EQ(d.reg.region, free_space);
  ASSERT_EQ(pts.size(), 2u);
  // The copied descriptor still points at the collector's array, so it is redirected to the test's
  // own copy before the edge is built from it.
  d.pts = pts.data();
  ASSERT_EQ(gbl_create_ge(&d), 1) << all_heard();
  EXPECT_EQ(count(GEO, EDGE), edges_before + 1) << "a wire edge off the plate";
}

// ---- The edges of a new face ----

class ColBuildFace : public ColBuild {
protected:
  /// The face collector through its edges step, the edges picked at their midpoints.
  void edges(const std::vector<GeoPoint> &mids)
  {
    for (const GeoPoint &m : mids)
      click(m);
    finish();
  }
  // Picks corners for the step after the edges, which has its own Finish.
  void vertices(const std::vector<GeoPoint> &vs)
  {
    for (const GeoPoint &v : vs)
      click(v);
    finish();
  }
  // Midpoints are used because a click there can mean only one edge, while a corner is shared by
  // several. Each one lies between the corner of the same index below and the next.
  const std::vector<GeoPoint> top = {{0.5f, 0, 1}, {1, 0.5f, 1}, {0.5f, 1, 1}, {0, 0.5f, 1}};
  const std::vector<GeoPoint> top_corners = {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
};

TEST_F(ColBuildFace, FoundCornersOfAFourSidedChainAndATwoEdgeLoopRefused)
{
  load("box.dat");
  // A curved wire edge between two corners: with the bottom edge it closes a chain of two.
  red_setmodel(GEO_MODEL);
  std::vector<Map_pnt> wire(3, Map_pnt{});
  // The middle point lies inside the cube, so the wire leaves the bottom edge that joins the same
  // two corners.
  const GeoPoint at[3] = {{0, 0, 0}, {0.5f, 0.3f, 0.3f}, {1, 0, 0}};
  for (int i = 0; i < 3; ++i) {
    wire[size_t(i)].f_type = GEO;
    wire[size_t(i)].x = at[i].x;
    wire[size_t(i)].y = at[i].y;
    wire[size_t(i)].z = at[i].z;
  }
  CreateEdgeDsc wd{RegData{nullptr, GEO}, 3, wire.data()};
  float tol = 1e-3f;
  Edge *curve = nullptr;
  ASSERT_EQ(GblCreateNewEdge(&wd, &tol, &curve), 1) << messages();
  CreateFaceDsc d{};
  std::vector<Vertex *> corners;
  got.copy = [&](Argument a) {
    d = *reinterpret_cast<CreateFaceDsc *>(a);
    corners.clear();
    for (int i = 0; i < d.n_corners; ++i)
      corners.push_back(d.corners[i].vt);
  };
  run(&CreateFace);
  click_at(3, 3, 3); // any pick starts the edges
  EXPECT_EQ(button_at(-550, -150), nullptr) << "the buttons go with the edges step";
  heard.clear();
  // The two edges do close a loop, but with only two corners. The refusal leaves the command
  // waiting, which lets the top edges be picked next in the same run.
  edges({{0.5f, 0, 0}, {0.5f, 0.3f, 0.3f}});
  EXPECT_EQ(got.calls, 0);
  EXPECT_TRUE(has("Invalid face type for given edges and corners.")) << all_heard();
  // The wire edge settled the region, which the outer edges of the top touch.
  edges(top);
  ASSERT_EQ(got.calls, 1) << all_heard();
  EXPECT_EQ(d.n_edges, 4);
  EXPECT_EQ(d.n_corners, 4);
  EXPECT_EQ(d.reg.r_type, GEO);
  EXPECT_NE(d.v_begin, nullptr);
  // Looks for each expected corner anywhere in the list, so the test does not depend on where the
  // chain starts.
  for (const GeoPoint &c : top_corners)
    EXPECT_NE(std::find(corners.begin(), corners.end(), geo_vertex_at(c.x, c.y, c.z)),
              corners.end());
  EXPECT_EQ(ColPickHolder(), nullptr);
}

TEST_F(ColBuildFace, PickedCornersMustMatchTheDialogAndBeThreeOrFour)
{
  load("box.dat");
  struct Case {
    const char *dialog; ///< the corner count keyed, or null to cancel the dialog
    const char *refusal;
  } cases[] = {{"5", "Number of corner points must be three or four."},
               {nullptr, "Incorrect number of corner points. Select again."}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.refusal);
    got.calls = 0;
    run(&CreateFace);
    // The answer is scheduled before the first button press, which opens the dialog. The case is
    // captured by value because the action runs later.
    xth::at(300, [c] {
      if (c.dialog) {
        dgbt::retype(dgbt::item(3), c.dialog);
        dgbt::press("Accept");
      } else {
        dgbt::press("Cancel");
      }
    });
    press_at(-550, -150);
    press_at(-550, -120);
    edges(top);
    heard.clear();
    std::vector<GeoPoint> five = top_corners;
    // The fifth point is a vertex of the bottom, so the number picked agrees with the five keyed
    // and the refusal concerns the limit of three or four alone.
    five.push_back({1, 1, 0});
    vertices(c.dialog ? five : top_corners);
    EXPECT_TRUE(has(c.refusal)) << all_heard();
    heard.clear();
    vertices(top_corners);
    // Four corners against the dialog's count (five, or none after Cancel) are refused too.
    EXPECT_TRUE(has("Incorrect number of corner points. Select again.")) << all_heard();
    // Neither refusal may run the command, and it still waits for corners, so Rubout is what ends
    // each case.
    EXPECT_EQ(got.calls, 0);
    EXPECT_EQ(rubout(), 0) << "no region highlight";
  }
}

} // namespace
