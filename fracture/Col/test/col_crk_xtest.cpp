// The crack collectors run by test commands through the command interpreter on cracked, slotted
// and shell fixture models read from geometry files, with picks clicked in a drawing area at
// the pixels where model points project: crack fronts and tips, the mouths and fronts of new
// part-through, penny and surface-loop cracks, and the edges and faces of shell cracks.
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

#include "Col/col_crk.h"
#include "CrkObj/crk_shell.h"
#include "Dgb/test/dgb_drive.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_crkpage.h"
#include "Gbl/gbl_map.h"
#include "Gbl/gbl_readgeom.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/test/gbl_chk_fixture.h"
#include "Gsw/gsw_CoreDisp.h"
#include "Gsw/gsw_Primtvs.h"
#include "Red/red_adj.h"
#include "Red/red_locate.h"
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

constexpr int W = 300, H = 300;
constexpr int LW = 1100, LH = 800;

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

/// A crack description copied out of the collector's record.
struct Ncl {
  int n_crke = 0;
  std::vector<Edge *> e_list;
  std::vector<Vertex *> v_list;
  VtxPnt v_begin{}, v_end{};
  std::vector<VtxPnt> corners;
  int n_frntseg = 0;
  std::vector<GeoPoint> front;
  EdgPnt mid{};
  Region *region = nullptr;
};

/// n_v vertex slots, n_corners corners and n_front points of the record.
Ncl
copy_ncl(const CrkNclDsc *d, int n_v, int n_corners, int n_front)
{
  Ncl c;
  c.n_crke = d->n_crke;
  c.e_list.assign(d->e_list, d->e_list + d->n_crke);
  if (d->v_list)
    c.v_list.assign(d->v_list, d->v_list + n_v);
  c.v_begin = d->v_begin;
  c.v_end = d->v_end;
  if (d->v_corners)
    c.corners.assign(d->v_corners, d->v_corners + n_corners);
  c.n_frntseg = d->n_frntseg;
  for (int i = 0; d->frntpts && i < n_front; ++i)
    c.front.push_back({d->frntpts[3 * i], d->frntpts[3 * i + 1], d->frntpts[3 * i + 2]});
  c.mid = d->midcrkept;
  c.region = d->region;
  return c;
}

/// The chain as the checks order it: a description built by the test from the same edges.
CrkNclDsc
checked_chain(const std::vector<Edge *> &edges, bool loop, int *loop_state)
{
  CrkNclDsc d{};
  d.n_crke = int(edges.size());
  d.e_list = static_cast<Edge **>(utl_calloc(edges.size(), sizeof(Edge *)));
  std::copy(edges.begin(), edges.end(), d.e_list);
  d.v_list = static_cast<Vertex **>(utl_calloc(edges.size() + 1, sizeof(Vertex *)));
  const int ok = loop ? gbl_chk_crkedgeloop(&d, loop_state) : gbl_chk_crkedge(&d);
  EXPECT_EQ(ok, 1) << "the test's own chain";
  return d;
}

void
free_chain(CrkNclDsc *d)
{
  utl_free(d->e_list);
  utl_free(d->v_list);
}

GeoPoint
xyz(const VtxPnt &v)
{
  return {v.x, v.y, v.z};
}

GeoPoint
vertex_xyz(Vertex *v)
{
  GeoPoint q{};
  gbl_chk_vcoords(v, &q);
  return q;
}

float
dist2(const GeoPoint &a, const GeoPoint &b)
{
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z);
}

void
expect_near(const GeoPoint &a, const GeoPoint &b, float tol, const std::string &what)
{
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

void
expect_same_ends(const Ncl &got_d, const CrkNclDsc &want)
{
  EXPECT_EQ(got_d.e_list, std::vector<Edge *>(want.e_list, want.e_list + want.n_crke));
  EXPECT_EQ(got_d.v_begin.vertex, want.v_begin.vertex);
  EXPECT_EQ(got_d.v_end.vertex, want.v_end.vertex);
  expect_near(xyz(got_d.v_begin), xyz(want.v_begin), 0, "v_begin");
  expect_near(xyz(got_d.v_end), xyz(want.v_end), 0, "v_end");
  EXPECT_EQ(got_d.v_begin.v_type, want.v_begin.v_type);
  EXPECT_EQ(got_d.region, nullptr);
}

std::string
temp_file(const char *tag, const std::string &text)
{
  const std::string path =
      "/tmp/col_crk_" + std::string(tag) + "_" + std::to_string(getpid()) + ".frt";
  FILE *f = std::fopen(path.c_str(), "w");
  EXPECT_NE(f, nullptr);
  if (f) {
    std::fputs(text.c_str(), f);
    std::fclose(f);
  }
  return path;
}

std::string
lines_of(const std::vector<GeoPoint> &pts)
{
  std::string s;
  char buf[128];
  for (const GeoPoint &p : pts) {
    std::snprintf(buf, sizeof buf, "%.6f %.6f %.6f\n", p.x, p.y, p.z);
    s += buf;
  }
  return s;
}

// The test of a pick line against the normal line alone: the nearest point of the normal line,
// given only within the pick tolerance and between the line's two ends.
TEST(ColNormalLine, APickMeetsTheNormalLineWithinItsToleranceAndBetweenItsEnds)
{
  const TdgVertex normal[2] = {{0, 0, 1}, {0, 0, -1}};
  struct Case {
    const char *what;
    float gap, z;
    int hit;
  } cases[] = {
      {"through the middle", 0, 0, 1},       {"just inside the tolerance", 0.0095f, 0.5f, 1},
      {"just outside it", 0.0105f, 0.5f, 0}, {"beyond the far end", 0, -1.1f, 0},
      {"before the start", 0, 1.1f, 0},
  };
  for (const Case &c : cases) {
    const TdgPickVector pick{{-1, c.gap, c.z}, {1, c.gap, c.z}, 0.01f, 0.01f};
    GeoPoint p{9, 9, 9};
    ASSERT_EQ(IntscPickNormal(normal, &pick, &p), c.hit) << c.what;
    if (c.hit) {
      EXPECT_NEAR(p.z, c.z, 1e-6f) << c.what;
    }
  }
  const TdgPickVector parallel{{0.001f, 0, 1}, {0.001f, 0, -1}, 0.01f, 0.01f};
  GeoPoint p{};
  EXPECT_EQ(IntscPickNormal(normal, &parallel, &p), 0) << "a parallel pick";
}

struct Segments {
  int all = 0, shown = 0;
};

class ColCrk : public GblModel {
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
    xth::watchdog(60);
    area = XtVaCreateManagedWidget("modelingWindow", tdGraphicsWidgetClass, toplevel, "width", W,
                                   "height", H, nullptr);
    xth::pump();
    ctx = reinterpret_cast<TdgCtxPtr>(XtGetTdGraphicsCtx(reinterpret_cast<TdGraphicsWidget>(area)));
    ASSERT_NE(ctx, nullptr);
    camera({2.2f, 1.8f, 3.0f}, {0.5f, 0.5f, 0.5f}, {0, 1, 0});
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

  void camera(TdgVertex cam, TdgVertex ref, TdgVertex up = {0, 0, 1})
  {
    TdgCameraAtts a{};
    a.cam = cam;
    a.ref = ref;
    a.up = up;
    a.front = 0.5f;
    a.back = 8.0f;
    a.fov = 35;
    TdgFlags f = 0x5F;
    ASSERT_EQ(TdgCamera(ctx, &a, &f), 1);
  }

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

  void run(ColObj *collector)
  {
    before_ = segments();
    arg_ = {collector, nullptr};
    cmd_ = UikCommandRec{{Command}, 1, test_appl, nullptr, nullptr, "Test", nullptr, &arg_};
    UikInterpCmd(&cmd_, nullptr, nullptr, 0);
  }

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
  void click_at(float x, float y, float z)
  {
    int px, py;
    pixel_of(x, y, z, &px, &py);
    press_area(px, py);
    xth::pump();
  }
  void click_at(const GeoPoint &p)
  {
    click_at(p.x, p.y, p.z);
  }
  void click_empty()
  {
    press_area(3, 3);
    xth::pump();
  }
  void press_area(int px, int py)
  {
    xth::send_button(area, ButtonPress, 1, px, py, ++stamp_);
    xth::send_button(area, ButtonRelease, 1, px, py, ++stamp_);
  }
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
  void finish()
  {
    press_named("commandFinish");
  }
  void unselect()
  {
    press_named("commandUnSelect");
  }
  /// "Key In Coordinates" and "Crack Front File".
  void key_in()
  {
    press_at(-550, -150);
  }
  void front_file()
  {
    press_at(-550, -120);
  }
  /// Answers the file box that the next press opens with the name, or cancels it.
  void answer_file_box(const std::string &name)
  {
    xth::at(300, [name] {
      Widget scroll = XtNameToWidget(toplevel, "frame.filescroll");
      ASSERT_NE(scroll, nullptr);
      VyxScrollboxCallbackRec rec{0, const_cast<char *>(name.c_str()), 0, 0, 0};
      XtCallCallbacks(scroll, XtNcallback, &rec);
    });
  }
  void cancel_file_box()
  {
    xth::at(300, [] {
      Widget scroll = XtNameToWidget(toplevel, "frame.filescroll");
      ASSERT_NE(scroll, nullptr);
      VyxScrollboxCallbackRec rec{-1, nullptr, 0, 0, 0};
      XtCallCallbacks(scroll, XtNcallback, &rec);
    });
  }
  /// Keys the point into the coordinates dialog that the next pick opens, after reading its
  /// preset into *preset when given.
  void key_point(const GeoPoint &p, GeoPoint *preset = nullptr)
  {
    xth::at(300, [p, preset] {
      if (preset)
        *preset = GeoPoint{std::stof(dgbt::text_of(dgbt::item(2))),
                           std::stof(dgbt::text_of(dgbt::item(4))),
                           std::stof(dgbt::text_of(dgbt::item(6)))};
      char buf[3][32];
      std::snprintf(buf[0], sizeof buf[0], "%.7g", p.x);
      std::snprintf(buf[1], sizeof buf[1], "%.7g", p.y);
      std::snprintf(buf[2], sizeof buf[2], "%.7g", p.z);
      dgbt::retype(dgbt::item(2), buf[0]);
      dgbt::retype(dgbt::item(4), buf[1]);
      dgbt::retype(dgbt::item(6), buf[2]);
      dgbt::press("Accept");
    });
  }
  void expect_clean()
  {
    xth::pump();
    Segments s = segments();
    EXPECT_EQ(s.all, before_.all) << "segments left behind";
    EXPECT_EQ(ColPickHolder(), nullptr);
    EXPECT_FALSE(armed());
  }

  /// Straight down on the model: the crack plane z = 0.5 in full view.
  void top_view()
  {
    camera({0.5f, 0.5f, 4.0f}, {0.5f, 0.5f, 0.5f}, {0, 1, 0});
  }
  /// From above the front: the slot on the top face across the view, the normal line below it.
  void front_view()
  {
    camera({0.5f, -2.0f, 2.5f}, {0.5f, 0.5f, 0.5f});
  }

  Widget area = nullptr;
  UikCommandRec cmd_{};
  ColRec arg_{};
  Segments before_;
  Time stamp_ = 1000;
};

// ---- Crack fronts ----

CrkObjEdgeDsc
front_of(Argument a)
{
  return *reinterpret_cast<CrkObjEdgeDsc *>(a);
}

TEST_F(ColCrk, OneFrontNeedsNoPick)
{
  load("cracked_box.dat");
  int n = 0;
  gbl_num_crack_fronts(&n);
  ASSERT_EQ(n, 1);
  OdcObject crk = 0;
  Edge *edge = nullptr;
  Vertex *tip = nullptr;
  ASSERT_EQ(gbl_crk_crkobj(&crk, &edge, &tip), 1);
  CrkObjEdgeDsc d{};
  got.copy = [&](Argument a) { d = front_of(a); };
  run(&HitCrkEdge);
  ASSERT_EQ(got.calls, 1) << "finished in its set-up";
  EXPECT_EQ(d.crk_obj, long(crk));
  EXPECT_EQ(d.frt_edge, edge);
  EXPECT_EQ(d.frt_tip, tip);
  EXPECT_NE(d.frt_tip, nullptr) << "the front's first tip";
  expect_clean();
}

TEST_F(ColCrk, APickNamesTheFrontOfItsCrackAndOrdinaryEdgesAreRefused)
{
  load("two_cracks.dat");
  int n = 0;
  gbl_num_crack_fronts(&n);
  ASSERT_EQ(n, 2);
  Edge *second = geo_edge_at(0.5f, 0.6f, 0.5f);
  Edge *first = geo_edge_at(0.5f, 0.5f, 0.5f);
  ASSERT_EQ(sas_GetDCedge(second), eFrntBdry);
  EdgPnt e1{first, GEO, 0.5f, 0.5f, 0.5f, 0.5f}, e2{second, GEO, 0.5f, 0.6f, 0.5f, 0.5f};
  OdcObject crk1 = 0, crk2 = 0;
  Vertex *tip1 = nullptr, *tip2 = nullptr;
  ASSERT_EQ(gbl_crk_hitedge(&e1, &crk1, &tip1), 1);
  ASSERT_EQ(gbl_crk_hitedge(&e2, &crk2, &tip2), 1);
  ASSERT_NE(crk1, crk2);

  top_view();
  CrkObjEdgeDsc d{};
  got.copy = [&](Argument a) { d = front_of(a); };
  run(&HitCrkEdge);
  EXPECT_TRUE(has("Specify a point on a crack front edge"));
  click_at(1, 0.5f, 1); // an edge of the box
  EXPECT_TRUE(has("Hit a crack edge on the screen.  Try again or Quit"));
  EXPECT_EQ(segments().all, before_.all) << "nothing left highlighted";
  EXPECT_TRUE(armed());
  click_at(0.5f, 0.6f, 0.5f);
  ASSERT_EQ(got.calls, 1);
  EXPECT_EQ(d.crk_obj, long(crk2));
  EXPECT_EQ(d.frt_edge, second);
  EXPECT_EQ(d.frt_tip, tip2);
  expect_clean();
}

TEST_F(ColCrk, AnOpenCrackBoundaryEdgeGivesTheCrackWithoutTip)
{
  load("two_cracks.dat");
  // The crack's edges on the model surface bound the open crack surface.
  Edge *open = nullptr;
  GeoPoint at{};
  for (float x : {0.375f, 0.625f}) {
    Edge *e = geo_edge_at(x, 1, 0.5f);
    if (e && sas_GetDCedge(e) == eOpenBdry) {
      open = e;
      at = GeoPoint{x, 1, 0.5f};
    }
  }
  ASSERT_NE(open, nullptr) << "an open crack boundary edge in the fixture";
  camera({0.5f, 3.5f, 2.0f}, {0.5f, 0.5f, 0.5f});
  CrkObjEdgeDsc d{};
  int shown = 0;
  got.copy = [&](Argument a) {
    d = front_of(a);
    shown = segments().shown;
  };
  run(&HitCrkEdge);
  click_at(at);
  ASSERT_EQ(got.calls, 1);
  // The pick gives the edge of the crack's main side.
  ASSERT_NE(d.frt_edge, nullptr);
  EXPECT_EQ(sas_GetDCedge(d.frt_edge), eOpenBdry);
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(d.frt_edge, &a, &b);
  const GeoPoint pa = vertex_xyz(a), pb = vertex_xyz(b);
  expect_near(GeoPoint{(pa.x + pb.x) / 2, (pa.y + pb.y) / 2, (pa.z + pb.z) / 2}, at, 1e-5f,
              "the picked mouth edge");
  EdgPnt e{d.frt_edge, GEO, at.x, at.y, at.z, 0.5f};
  OdcObject crk = 0;
  Vertex *tip = nullptr;
  ASSERT_EQ(gbl_crk_hitedge(&e, &crk, &tip), 1);
  EXPECT_EQ(d.crk_obj, long(crk));
  EXPECT_EQ(d.frt_tip, nullptr) << "no tip: the echo shows the edge only";
  EXPECT_EQ(shown, before_.shown + 1) << "the echo";
  expect_clean();
}

TEST_F(ColCrk, TheTipMustBeAnEndOfThePickedFrontEdge)
{
  load("cracked_box.dat");
  Edge *edge = geo_edge_at(0.75f, 0.25f, 0.5f);
  ASSERT_EQ(sas_GetDCedge(edge), eFrntBdry);
  top_view();
  CrkObjEdgeDsc d{};
  got.copy = [&](Argument a) { d = front_of(a); };
  run(&HitCrkEdgeVt);
  click_at(0.75f, 0.25f, 0.5f);
  EXPECT_TRUE(has("Hit a crack 'tip' vertex on the edge."));
  heard.clear();
  click_at(0.25f, 0.5f, 0.5f); // a vertex of the front, not of the edge
  EXPECT_TRUE(has("Hit a crack tip vertex.  Try again or Quit"));
  EXPECT_EQ(got.calls, 0);
  EXPECT_EQ(segments().shown, before_.shown + 1) << "the edge stays highlighted";
  click_at(0.75f, 0.5f, 0.5f);
  ASSERT_EQ(got.calls, 1);
  EXPECT_EQ(d.frt_edge, edge);
  EXPECT_EQ(d.frt_tip, geo_vertex_at(0.75f, 0.5f, 0.5f));
  EXPECT_NE(d.crk_obj, 0);
  expect_clean();
}

// ---- Part-through and penny cracks ----

constexpr float kSlotY = 0.5f, kTop = 1.0f;
/// Points on the slot's edges along the top face, from x = 0: 0 to 0.2, 0.45, 0.7 and 1.
const float kSlotEdge[4] = {0.1f, 0.325f, 0.575f, 0.85f};

class ColNcl : public ColCrk {
protected:
  void SetUp() override
  {
    ColCrk::SetUp();
    load("slot_box.dat");
    front_view();
  }
  /// Clicks the first n edges of the slot; their GEO edges in pick order.
  std::vector<Edge *> pick_slot(int n)
  {
    std::vector<Edge *> edges;
    for (int i = 0; i < n; ++i) {
      click_at(kSlotEdge[i], kSlotY, kTop);
      edges.push_back(geo_edge_at(kSlotEdge[i], kSlotY, kTop));
    }
    return edges;
  }
  std::string last() const
  {
    return heard.empty() ? "" : heard.back().substr(2);
  }

  Ncl d;
  /// A loop's n_frntseg counts its front points, the others' its segments.
  void take(int n_v, int n_corners, bool loop = false)
  {
    got.copy = [this, n_v, n_corners, loop](Argument a) {
      auto *r = reinterpret_cast<CrkNclDsc *>(a);
      d = copy_ncl(r, n_v, n_corners, loop ? r->n_frntseg : r->n_frntseg + 1);
    };
  }
};

/// The depth below the chord of a circular front that sweeps theta degrees over chord c.
float
depth_for(float c, float theta)
{
  const double half = theta * M_PI / 360;
  const double r = c / (2 * std::sin(half));
  return float(r * (1 - std::cos(half)));
}

TEST_F(ColNcl, AThreeEdgeChainTakesItsInnerVerticesAsCornersAndTheStraightFront)
{
  take(2, 2);
  run(&NclPartThruCrk);
  EXPECT_TRUE(has("First specify the lines that form the crack edge line"));
  std::vector<Edge *> edges = pick_slot(3);
  click_at(kSlotEdge[1], kSlotY, kTop);
  EXPECT_EQ(last(), "Hit FINISH when all the crack edges are collected.");
  EXPECT_TRUE(has("This line was already selected.  Try again or Quit"));
  finish();
  EXPECT_TRUE(has("select a point on the normal to this line."));
  EXPECT_FALSE(has("Indicate the third crack surface corner point along the crack edge line "));
  // The straight line between the tips, away from the normal line, accepts it.
  click_at(0.1f, kSlotY, kTop);
  ASSERT_EQ(got.calls, 1);
  CrkNclDsc want = checked_chain(edges, false, nullptr);
  expect_same_ends(d, want);
  EXPECT_EQ(d.n_crke, 3);
  EXPECT_EQ(d.v_list, std::vector<Vertex *>(want.v_list, want.v_list + 2));
  ASSERT_EQ(d.corners.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(d.corners[size_t(i)].vertex, want.v_list[i]) << "corner " << i;
    expect_near(xyz(d.corners[size_t(i)]), vertex_xyz(want.v_list[i]), 0, "corner");
  }
  ASSERT_EQ(d.n_frntseg, 1);
  expect_near(d.front[0], xyz(want.v_end), 0, "from v_end");
  expect_near(d.front[1], xyz(want.v_begin), 0, "to v_begin");
  // The normal line starts where the mid-plane of the tips (x = 0.35) meets the chain.
  EXPECT_EQ(d.mid.edge, geo_edge_at(0.325f, kSlotY, kTop));
  expect_near(GeoPoint{d.mid.x, d.mid.y, d.mid.z}, GeoPoint{0.35f, kSlotY, kTop}, 1e-5f, "mouth");
  EXPECT_NEAR(std::min(d.mid.ratio, 1 - d.mid.ratio), 0.4f, 1e-5f);
  free_chain(&want);
  expect_clean();
}

TEST_F(ColNcl, CornersArePickedInAnyOrderAndComeOutInChainOrder)
{
  take(3, 2);
  run(&NclPartThruCrk);
  pick_slot(2);
  finish();
  EXPECT_TRUE(has("This crack edge line needs at least 3 edges. Collect lines again or Quit."));
  EXPECT_EQ(last(), "Hit FINISH when all the crack edges are collected.");
  EXPECT_TRUE(armed());
  heard.clear();
  std::vector<Edge *> edges = pick_slot(4);
  finish();
  EXPECT_EQ(last(), "Indicate the third crack surface corner point along the crack edge line ");
  front_file();
  EXPECT_EQ(last(), "Pick corner points first.") << "no file before the corners";
  heard.clear();
  click_empty();
  EXPECT_TRUE(has("A vertex was not found at this location.  Try again or Quit"));
  EXPECT_EQ(last(), "Indicate the third crack surface corner point along the crack edge line ")
      << "the third corner is still expected";
  click_at(0.7f, kSlotY, kTop);
  EXPECT_EQ(last(), "Indicate the fourth crack surface corner point along the crack edge line ");
  click_at(0.7f, kSlotY, kTop);
  EXPECT_TRUE(has("This vertex was already selected.  Try again or Quit"));
  click_at(0, kSlotY, kTop);
  EXPECT_TRUE(has("This vertex was not along the crack edge line.  Try again or Quit"));
  EXPECT_EQ(last(), "Indicate the fourth crack surface corner point along the crack edge line ");
  click_at(0.2f, kSlotY, kTop);
  EXPECT_TRUE(has("select a point on the normal to this line."));
  click_at(0.1f, kSlotY, kTop);
  ASSERT_EQ(got.calls, 1);
  CrkNclDsc want = checked_chain(edges, false, nullptr);
  expect_same_ends(d, want);
  const std::vector<Vertex *> inner(want.v_list, want.v_list + 3);
  EXPECT_EQ(d.v_list, inner);
  ASSERT_EQ(d.corners.size(), 2u);
  auto pos = [&](Vertex *v) { return std::find(inner.begin(), inner.end(), v) - inner.begin(); };
  EXPECT_LT(pos(d.corners[0].vertex), pos(d.corners[1].vertex)) << "chain order";
  EXPECT_EQ(std::min(d.corners[0].vertex, d.corners[1].vertex),
            std::min(geo_vertex_at(0.2f, kSlotY, kTop), geo_vertex_at(0.7f, kSlotY, kTop)));
  EXPECT_EQ(d.n_frntseg, 1);
  free_chain(&want);
  expect_clean();
}

// Circular fronts through a keyed point on the normal line of the three-edge chain (tips 0.7
// apart, the normal line from x = 0.35 straight down): the segment count follows the swept
// angle, and a point closer to the tip line than a tenth of the tips' distance is refused.
TEST_F(ColNcl, CircularFrontsFromTheNormalLine)
{
  const float c = 0.7f, mx = 0.35f;
  struct Case {
    const char *what;
    float depth;
    int segments; ///< 0: refused
  } cases[] = {
      {"120 degrees", depth_for(c, 120), 16},
      {"just under 90 degrees", depth_for(c, 89.9f), 8},
      {"just over a tenth of the tip distance", 0.101f * c, 8},
      {"just under a tenth", 0.099f * c, 0},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.what);
    got = Received{};
    take(2, 2);
    heard.clear();
    run(&NclPartThruCrk);
    std::vector<Edge *> edges = pick_slot(3);
    finish();
    key_in();
    EXPECT_TRUE(has("First hit a point on the normal line.  Then key in coordinates."));
    GeoPoint preset{};
    key_point({mx, kSlotY, kTop - k.depth}, &preset);
    click_at(mx, kSlotY, 0.5f);
    EXPECT_NEAR(preset.x, mx, 1e-3f) << "preset on the normal line";
    EXPECT_NEAR(preset.y, kSlotY, 1e-3f);
    EXPECT_EQ(got.calls, 0);
    if (k.segments == 0) {
      EXPECT_TRUE(has("This point was too close to edge, Try again or Quit."));
      click_at(0.1f, kSlotY, kTop);
      ASSERT_EQ(got.calls, 1);
      EXPECT_EQ(d.n_frntseg, 1) << "the straight front again";
      expect_clean();
      continue;
    }
    EXPECT_TRUE(has("point on the proposed crack front to accept it."));
    // Accept on the arc, a quarter of the sweep from its start.
    const double half = std::asin(c / 2 / ((c * c / 4 + k.depth * k.depth) / (2 * k.depth)));
    const float r = (c * c / 4 + k.depth * k.depth) / (2 * k.depth);
    const float zc = kTop - k.depth + r;
    const float sx = float(r * std::sin(half / 2)), sz = float(r * std::cos(half / 2));
    if (k.segments == 16)
      xth::screenshot(shot(), "col_partthru_circular_front");
    click_at(mx - sx, kSlotY, zc - sz);
    if (got.calls == 0)
      click_at(mx + sx, kSlotY, zc - sz);
    ASSERT_EQ(got.calls, 1);
    CrkNclDsc want = checked_chain(edges, false, nullptr);
    EXPECT_EQ(d.n_frntseg, k.segments);
    expect_near(d.front.front(), xyz(want.v_end), 1e-5f, "from v_end");
    expect_near(d.front.back(), xyz(want.v_begin), 1e-5f, "to v_begin");
    for (const GeoPoint &q : d.front)
      EXPECT_NEAR(std::hypot(q.x - mx, q.z - zc), r, 1e-4f) << "on the circle";
    free_chain(&want);
    expect_clean();
  }
}

// Where the normal line leaves the mouth it meets the straight front: a pick there takes the
// normal line (its point lies on the tip line, too close for a circle). With the key-in pressed,
// a pick on the proposed front still accepts that front, and the keyed values go unused.
TEST_F(ColNcl, TheNormalLineGoesFirstAndAKeyedPickOnTheFrontAcceptsIt)
{
  take(2, 2);
  run(&NclPartThruCrk);
  std::vector<Edge *> edges = pick_slot(3);
  finish();
  heard.clear();
  click_at(0.35f, kSlotY, kTop);
  EXPECT_TRUE(has("This point was too close to edge, Try again or Quit.")) << "the normal line";
  EXPECT_EQ(got.calls, 0);
  key_in();
  GeoPoint preset{};
  key_point({0.3f, 0.3f, 0.3f}, &preset);
  click_at(0.1f, kSlotY, kTop);
  ASSERT_EQ(got.calls, 1);
  EXPECT_NEAR(preset.z, kTop, 1e-3f) << "the dialog opened at the front";
  CrkNclDsc want = checked_chain(edges, false, nullptr);
  ASSERT_EQ(d.n_frntseg, 1);
  expect_near(d.front[0], xyz(want.v_end), 0, "the proposed front");
  expect_near(d.front[1], xyz(want.v_begin), 0, "the proposed front");
  free_chain(&want);
  expect_clean();
}

TEST_F(ColNcl, AFrontFileRunsFromTheEndSideWhicheverWayItIsWritten)
{
  std::vector<GeoPoint> pts;
  for (int k = 0; k < 10; ++k)
    pts.push_back({0.7f * float(k) / 9, kSlotY, kTop - 0.2f * float(std::sin(M_PI * k / 9))});
  std::vector<GeoPoint> reversed(pts.rbegin(), pts.rend());
  std::string blank4 = lines_of({pts[0], pts[1], pts[2]}) + "\n" +
                       lines_of(std::vector<GeoPoint>(pts.begin() + 3, pts.end()));
  struct Case {
    const char *what;
    std::string text;
    int segments;
    bool caution;
  } cases[] = {
      {"forwards", lines_of(pts), 9, false},
      {"reversed", lines_of(reversed), 9, false},
      {"a blank fourth line", blank4, 2, true},
  };
  std::vector<GeoPoint> first_front;
  for (const Case &k : cases) {
    SCOPED_TRACE(k.what);
    got = Received{};
    take(2, 2);
    heard.clear();
    run(&NclPartThruCrk);
    std::vector<Edge *> edges = pick_slot(3);
    finish();
    const std::string path = temp_file("front", k.text);
    answer_file_box(path);
    front_file();
    unlink(path.c_str());
    ASSERT_EQ(got.calls, 1);
    EXPECT_TRUE(has("Enter file name for crack front points "));
    EXPECT_EQ(has("Error reading the file"), k.caution);
    EXPECT_EQ(d.n_frntseg, k.segments);
    CrkNclDsc want = checked_chain(edges, false, nullptr);
    EXPECT_GT(dist2(d.front.front(), xyz(want.v_begin)), dist2(d.front.back(), xyz(want.v_begin)))
        << "from the side of v_end to the side of v_begin";
    if (first_front.empty())
      first_front = d.front;
    else if (k.segments == 9)
      for (size_t i = 0; i < d.front.size(); ++i)
        expect_near(d.front[i], first_front[i], 1e-6f, "the same front");
    free_chain(&want);
    expect_clean();
  }
}

TEST_F(ColNcl, ACancelledOrTooShortFrontFileKeepsTheProposedFront)
{
  take(2, 2);
  run(&NclPartThruCrk);
  pick_slot(3);
  finish();
  cancel_file_box();
  front_file();
  EXPECT_EQ(got.calls, 0);
  EXPECT_TRUE(armed()) << "still in the front step";
  const std::string path = temp_file("one", "0.1 0.5 0.9\n");
  answer_file_box(path);
  front_file();
  unlink(path.c_str());
  EXPECT_TRUE(has("Not enough front points in the file"));
  EXPECT_EQ(got.calls, 0);
  EXPECT_TRUE(armed());
  click_at(0.1f, kSlotY, kTop);
  ASSERT_EQ(got.calls, 1);
  EXPECT_EQ(d.n_frntseg, 1) << "the proposed straight front";
  expect_clean();
}

TEST_F(ColNcl, APennyChainNeedsFourEdgesAndProposesACircularFront)
{
  take(3, 0);
  run(&NclPnySurfCrk);
  EXPECT_TRUE(has("First specify the lines that form the crack edge line."));
  click_empty();
  EXPECT_TRUE(has("An edge  was not found at this location.  Try again or Quit"));
  std::vector<Edge *> edges = pick_slot(3);
  finish();
  EXPECT_EQ(last(), "Need at least 4 edges.");
  EXPECT_TRUE(armed());
  click_at(kSlotEdge[3], kSlotY, kTop);
  edges.push_back(geo_edge_at(kSlotEdge[3], kSlotY, kTop));
  finish();
  EXPECT_TRUE(has("point on the proposed crack front to accept it."));
  // The suggested point lies as deep as the mouth point is far from v_end: a half circle of
  // radius 0.5 about the mouth at x = 0.5.
  xth::Capture c = shot();
  EXPECT_GT(xth::count(c, 0xff0000), 0) << "the normal line and the proposed front in red";
  xth::screenshot(c, "col_penny_proposed_front");
  click_at(0.5f - 0.3536f, kSlotY, kTop - 0.3536f);
  if (got.calls == 0)
    click_at(0.5f + 0.3536f, kSlotY, kTop - 0.3536f);
  ASSERT_EQ(got.calls, 1);
  CrkNclDsc want = checked_chain(edges, false, nullptr);
  expect_same_ends(d, want);
  EXPECT_EQ(d.v_list, std::vector<Vertex *>(want.v_list, want.v_list + 3));
  EXPECT_TRUE(d.corners.empty()) << "no corners";
  EXPECT_EQ(d.n_frntseg, 16);
  expect_near(d.front.front(), xyz(want.v_end), 1e-5f, "from v_end");
  expect_near(d.front.back(), xyz(want.v_begin), 1e-5f, "to v_begin");
  for (const GeoPoint &q : d.front)
    EXPECT_NEAR(std::hypot(q.x - 0.5f, q.z - kTop), 0.5f, 1e-4f);
  EXPECT_EQ(d.mid.edge, geo_edge_at(0.575f, kSlotY, kTop));
  free_chain(&want);
  expect_clean();
}

// A penny point too close to the tip line leaves no proposed front: a pick where the arc was
// finds nothing.
TEST_F(ColNcl, ARefusedPennyCircleLeavesNoFront)
{
  run(&NclPnySurfCrk);
  pick_slot(4);
  finish();
  key_in();
  key_point({0.5f, kSlotY, kTop - 0.04f});
  click_at(0.5f, kSlotY, 0.5f);
  EXPECT_TRUE(has("This point was too close to edge, Try again or Quit."));
  heard.clear();
  click_at(0.5f - 0.3536f, kSlotY, kTop - 0.3536f);
  EXPECT_TRUE(has("crack front was hit, Try again or Quit."));
  EXPECT_EQ(got.calls, 0);
  EXPECT_TRUE(armed());
  UikCmdQuit(uik_test_active_command());
  expect_clean();
}

// Rubout while the tip is awaited: the shown edge counts as collected and goes with the
// collector.
TEST_F(ColCrk, RuboutDuringTheTipPickReportsTheShownEdge)
{
  load("cracked_box.dat");
  top_view();
  run(&HitCrkEdgeVt);
  click_at(0.75f, 0.25f, 0.5f);
  ASSERT_TRUE(has("Hit a crack 'tip' vertex on the edge."));
  Collector inst = static_cast<Collector>(uik_test_active_command()->collector[0]);
  EXPECT_EQ(ColInterpDisarm(inst), 1) << "the edge was shown";
  uik_test_active_command()->collector[0] = nullptr;
  UikCmdQuit(uik_test_active_command());
  expect_clean();
}

// Crack front edges lie inside the solid: no side of them is outside, so no normal line. The
// part-through chain is the front; the penny's adds a mouth edge before it.
TEST_F(ColCrk, AChainWithoutAnOutsideIsRefused)
{
  load("cracked_box.dat");
  top_view();
  const std::vector<GeoPoint> front = {
      {0.75f, 0.25f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.25f, 0.25f, 0.5f}};
  struct Case {
    const char *what;
    ColObj *collector;
    std::vector<GeoPoint> clicks;
  } cases[] = {
      {"part-through", &NclPartThruCrk, front},
      {"penny", &NclPnySurfCrk, {{0.375f, 0, 0.5f}, front[2], front[1], front[0]}},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.what);
    heard.clear();
    got = Received{};
    run(k.collector);
    for (const GeoPoint &c : k.clicks)
      click_at(c);
    finish();
    EXPECT_TRUE(has("Cannot form the crack's normal line; collect the edges again"));
    EXPECT_EQ(got.calls, 0);
    EXPECT_TRUE(armed()) << "back to the edges";
    EXPECT_NE(XtNameToWidget(toplevel, "commandFinish"), nullptr);
    EXPECT_EQ(segments().all, before_.all) << "the edges are let go";
    UikCmdQuit(uik_test_active_command());
    expect_clean();
  }
}

// ---- Shell cracks ----

struct Shell {
  std::vector<Edge *> edges;
  std::vector<Face *> faces;
  bool null_faces = false;
  Vertex *v_begin = nullptr, *v_end = nullptr;
};

class ColShell : public ColCrk {
protected:
  void take()
  {
    got.copy = [this](Argument a) {
      auto *r = reinterpret_cast<ShellCrkDsc *>(a);
      d = Shell{};
      d.edges.assign(r->edges, r->edges + r->n_edges);
      if (r->faces)
        d.faces.assign(r->faces, r->faces + r->n_faces);
      d.null_faces = r->faces == nullptr;
      d.v_begin = r->v_begin;
      d.v_end = r->v_end;
    };
  }
  /// The ends of the chain as the check gives them.
  void expect_chain(std::vector<Edge *> edges)
  {
    Vertex *b = nullptr, *e = nullptr;
    ASSERT_EQ(gbl_chk_shcrk_edges(int(edges.size()), edges.data(), &b, &e), 1);
    EXPECT_EQ(d.edges, edges);
    EXPECT_EQ(d.v_begin, b);
    EXPECT_EQ(d.v_end, e);
  }
  /// Two boxes on each other: every edge around their shared face has three faces.
  void tee()
  {
    load("two_boxes.dat");
    front_view();
  }
  Shell d;
};

TEST_F(ColShell, AManifoldChainFinishesAtOnceWithoutFaces)
{
  load("shell_plate.dat");
  take();
  run(&NclShellCrk);
  EXPECT_TRUE(has("First specify the edges that form the crack "));
  unselect();
  EXPECT_FALSE(has("Previously added edge removed from list.")) << "nothing to remove";
  EXPECT_TRUE(armed());
  finish();
  EXPECT_TRUE(has("Need at least 1 edge. Collect edges again or Quit."));
  click_at(1, 0.5f, 0);
  click_at(1, 0.5f, 0);
  EXPECT_TRUE(has("This edge was already selected.  Try again or Quit"));
  finish();
  ASSERT_EQ(got.calls, 1);
  EXPECT_TRUE(d.null_faces);
  EXPECT_TRUE(d.faces.empty());
  expect_chain({geo_edge_at(1, 0.5f, 0)});
  expect_clean();
}

TEST_F(ColShell, DisconnectedEdgesAreRefusedAndTheListEmptied)
{
  load("shell_plate.dat");
  take();
  run(&NclShellCrk);
  click_at(0, 0.5f, 0);
  click_at(2, 0.5f, 0);
  finish();
  EXPECT_TRUE(has("Crack edge data is not consistent.  Collect lines again or Quit."));
  EXPECT_EQ(segments().all, before_.all) << "the highlight is gone";
  heard.clear();
  finish();
  EXPECT_TRUE(has("Need at least 1 edge. Collect edges again or Quit.")) << "the list is empty";
  EXPECT_EQ(got.calls, 0);
  UikCmdQuit(uik_test_active_command());
  expect_clean();
}

TEST_F(ColShell, ABranchedEdgeAsksForTheFacesOfOneSide)
{
  tee();
  Edge *branch = geo_edge_at(0.5f, 0, 0.5f);
  ASSERT_EQ(red_g_nfe_unique(branch), 3);
  Face *left = geo_face_at(0.5f, 0, 0.25f);
  take();
  run(&NclShellCrk);
  click_at(0.5f, 0, 0.5f);
  finish();
  EXPECT_TRUE(has("Specify all the faces that lie on one side of the crack. "));
  EXPECT_EQ(got.calls, 0);
  // A small square hovering just in front of the lower front face: a pick there meets both,
  // and the chooser's Cancel adds nothing.
  ASSERT_EQ(
      add_face({0.3f, -0.02f, 0.1f, 0.7f, -0.02f, 0.1f, 0.7f, -0.02f, 0.4f, 0.3f, -0.02f, 0.4f}),
      1);
  heard.clear();
  xth::at(300, [] { dgbt::press("Cancel"); });
  click_at(0.5f, -0.01f, 0.25f);
  EXPECT_TRUE(has("Multiple faces found; choose desired face."));
  EXPECT_TRUE(has("Face not found at this location.  Try again or Quit"));
  EXPECT_TRUE(armed());
  Face *chosen = nullptr;
  click_at(0.15f, 0, 0.25f);
  xth::Capture c = shot();
  xth::screenshot(c, "col_shell_crack_face_step");
  finish();
  ASSERT_EQ(got.calls, 1);
  ASSERT_EQ(d.faces.size(), 1u);
  chosen = d.faces[0];
  EXPECT_EQ(chosen, left);
  expect_chain({branch});
  expect_clean();
}

// UNSELECT in the face step drops the last edge (not a face); Finish then hands over the ends of
// the chain that is left, checked again.
TEST_F(ColShell, UnselectInTheFaceStepDropsTheLastEdgeAndTheEndsFollow)
{
  tee();
  Edge *branch = geo_edge_at(0.5f, 0, 0.5f);
  take();
  run(&NclShellCrk);
  click_at(0.5f, 0, 0.5f);
  click_at(1, 0.5f, 0.5f);
  finish();
  EXPECT_TRUE(has("Specify all the faces that lie on one side of the crack. "));
  unselect();
  EXPECT_TRUE(has("Previously added edge removed from list."));
  finish();
  ASSERT_EQ(got.calls, 1);
  EXPECT_TRUE(d.faces.empty());
  expect_chain({branch});
  expect_clean();
}

// Finish in the face step before any face: the pick is given up with the collector, so a later
// click reaches nothing and the next collector gets its picks.
TEST_F(ColShell, FinishBeforeAnyFaceLeavesNoPickArmed)
{
  tee();
  take();
  run(&NclShellCrk);
  click_at(0.5f, 0, 0.5f);
  finish();
  EXPECT_TRUE(armed()) << "waiting for a face";
  finish();
  ASSERT_EQ(got.calls, 1);
  EXPECT_TRUE(d.null_faces);
  expect_clean();
  click_at(0.5f, 0, 0.25f);
  EXPECT_EQ(got.calls, 1);
  got = Received{};
  take();
  run(&NclShellCrk);
  click_at(0.5f, 0, 0.5f);
  finish();
  EXPECT_TRUE(has("Specify all the faces that lie on one side of the crack. "));
  ASSERT_NE(uik_test_active_command(), nullptr);
  UikCmdQuit(uik_test_active_command());
  expect_clean();
  EXPECT_EQ(got.calls, 0);
}

// ---- Surface-loop cracks ----

TEST_F(ColNcl, AnOpenLoopChainProposesOnePointAVertexAndTakesFilesOfItsLength)
{
  take(5, 0, true);
  run(&NclSurfLoopCrk);
  EXPECT_TRUE(has("First specify the edges that form the crack."));
  std::vector<Edge *> edges = pick_slot(4);
  finish();
  EXPECT_TRUE(has("edge line to key-in the crack front coordinates."));
  // Too few points for the five vertices: refused, the proposed front kept.
  std::vector<GeoPoint> pts;
  for (float x : {0.0f, 0.2f, 0.45f, 0.7f, 1.0f})
    pts.push_back({x, kSlotY, 0.8f});
  std::string path = temp_file("short", lines_of({pts[0], pts[1], pts[2]}));
  answer_file_box(path);
  front_file();
  unlink(path.c_str());
  EXPECT_TRUE(has("Not enough front points in the file"));
  EXPECT_EQ(got.calls, 0);
  EXPECT_TRUE(armed());
  // One line too many: the file is not used and the proposed front is taken.
  std::vector<GeoPoint> six = pts;
  six.push_back({0.5f, kSlotY, 0.5f});
  path = temp_file("long", lines_of(six));
  answer_file_box(path);
  front_file();
  unlink(path.c_str());
  ASSERT_EQ(got.calls, 1);
  int state = 0;
  CrkNclDsc want = checked_chain(edges, true, &state);
  EXPECT_EQ(state, 1) << "an open chain";
  expect_same_ends(d, want);
  EXPECT_EQ(d.v_list, std::vector<Vertex *>(want.v_list, want.v_list + 5));
  EXPECT_EQ(d.n_frntseg, 5);
  ASSERT_EQ(d.front.size(), 5u);
  // The mean edge is 0.25: the inner vertices' front points lie 0.025 below them.
  for (int i = 1; i < 4; ++i)
    expect_near(d.front[size_t(i)], GeoPoint{vertex_xyz(want.v_list[i]).x, kSlotY, 0.975f}, 1e-5f,
                "a tenth of the mean edge below the vertex");
  free_chain(&want);
  expect_clean();

  // A file written from the last vertex to the first is turned round.
  got = Received{};
  take(5, 0, true);
  run(&NclSurfLoopCrk);
  edges = pick_slot(4);
  finish();
  want = checked_chain(edges, true, &state);
  std::vector<GeoPoint> along;
  for (int i = 0; i < 5; ++i) {
    GeoPoint v = vertex_xyz(want.v_list[i]);
    along.push_back({v.x, v.y, 0.8f});
  }
  path = temp_file("back", lines_of(std::vector<GeoPoint>(along.rbegin(), along.rend())));
  answer_file_box(path);
  front_file();
  unlink(path.c_str());
  ASSERT_EQ(got.calls, 1);
  for (int i = 0; i < 5; ++i)
    expect_near(d.front[size_t(i)], along[size_t(i)], 1e-5f, "from the first vertex");
  free_chain(&want);
  expect_clean();
}

class ColLoop : public ColNcl {
protected:
  void SetUp() override
  {
    ColCrk::SetUp();
    load("box.dat");
    camera({0.5f, -0.8f, 3.2f}, {0.5f, 0.5f, 0.8f});
  }
  /// Collects the four edges around the top face; the loop as the check orders it.
  void collect_top()
  {
    got = Received{};
    take(5, 0, true);
    run(&NclSurfLoopCrk);
    std::vector<Edge *> edges;
    for (GeoPoint m :
         {GeoPoint{0.5f, 0, 1}, GeoPoint{1, 0.5f, 1}, GeoPoint{0.5f, 1, 1}, GeoPoint{0, 0.5f, 1}}) {
      click_at(m);
      edges.push_back(geo_edge_at(m.x, m.y, m.z));
    }
    finish();
    int state = 0;
    CrkNclDsc want = checked_chain(edges, true, &state);
    EXPECT_EQ(state, 2) << "a closed loop";
    for (int i = 0; i < 4; ++i)
      verts.push_back(vertex_xyz(want.v_list[i]));
    want_edges.assign(want.e_list, want.e_list + 4);
    want_v.assign(want.v_list, want.v_list + 4);
    free_chain(&want);
  }
  /// The outward normal at a top corner of the unit box.
  static GeoPoint normal_at(const GeoPoint &v)
  {
    const float k = 1 / std::sqrt(3.0f);
    return {(v.x > 0.5f ? 1 : -1) * k, (v.y > 0.5f ? 1 : -1) * k, k};
  }
  GeoPoint below(int i, float depth) const
  {
    const GeoPoint n = normal_at(verts[size_t(i)]);
    const GeoPoint &v = verts[size_t(i)];
    return {v.x - depth * n.x, v.y - depth * n.y, v.z - depth * n.z};
  }
  static GeoPoint mid(const GeoPoint &a, const GeoPoint &b)
  {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
  }
  std::vector<GeoPoint> verts;
  std::vector<Edge *> want_edges;
  std::vector<Vertex *> want_v;
};

// The top face's boundary, a loop of four unit edges: the normal line runs a third of an edge
// from vertex 0 along its corner normal, and the proposed front lies a tenth of an edge below
// the corners; a keyed point on the normal line sets the depth of every point, and a keyed
// point at a vertex replaces that vertex's point only.
TEST_F(ColLoop, AClosedLoopMovesItsFrontByDepthAndPointByPoint)
{
  collect_top();
  ASSERT_EQ(verts.size(), 4u);
  // Accepted at once, the proposed front: four points, the fifth slot zero.
  click_at(mid(below(1, 0.1f), below(2, 0.1f)));
  ASSERT_EQ(got.calls, 1);
  EXPECT_EQ(d.e_list, want_edges);
  ASSERT_EQ(d.v_list.size(), 5u);
  EXPECT_EQ(std::vector<Vertex *>(d.v_list.begin(), d.v_list.begin() + 4), want_v);
  EXPECT_EQ(d.v_list[4], nullptr);
  EXPECT_EQ(d.n_frntseg, 5);
  ASSERT_EQ(d.front.size(), 5u);
  for (int i = 0; i < 4; ++i)
    expect_near(d.front[size_t(i)], below(i, 0.1f), 1e-5f, "a tenth of an edge below");
  expect_near(d.front[4], GeoPoint{0, 0, 0}, 0, "the unused slot");
  EXPECT_EQ(d.mid.edge, nullptr);
  expect_clean();

  verts.clear();
  collect_top();
  // The normal line ends a third of an edge below vertex 0: a pick there finds it.
  key_in();
  EXPECT_TRUE(has("Then key in coordinates for the crack front at that location."));
  GeoPoint preset{};
  key_point(below(0, 0.2f), &preset);
  click_at(below(0, 0.3f));
  EXPECT_EQ(got.calls, 0);
  EXPECT_NEAR(std::sqrt(dist2(preset, verts[0])), 0.3f, 0.02f) << "preset on the normal line";
  EXPECT_TRUE(has("crack edge or a point on the proposed crack front to accept it."));
  // Vertex 2 keyed: its point alone changes.
  key_in();
  GeoPoint at2{};
  const GeoPoint moved{0.7f, 0.7f, 0.6f};
  key_point(moved, &at2);
  click_at(verts[2]);
  EXPECT_EQ(got.calls, 0);
  expect_near(at2, below(2, 0.2f), 1e-3f, "the dialog preset with front point 2");
  click_at(mid(below(3, 0.2f), below(0, 0.2f)));
  ASSERT_EQ(got.calls, 1);
  for (int i = 0; i < 4; ++i)
    expect_near(d.front[size_t(i)], i == 2 ? moved : below(i, 0.2f), 1e-5f, "depth 0.2");
  expect_clean();
}

TEST_F(ColLoop, AClosedLoopFileIsAlignedWithTheLoopWhateverItsStartAndDirection)
{
  std::vector<GeoPoint> first;
  for (int run_no = 0; run_no < 2; ++run_no) {
    SCOPED_TRACE(run_no == 0 ? "from vertex 0 in loop order" : "reversed, from vertex 3");
    verts.clear();
    collect_top();
    std::vector<GeoPoint> q;
    for (int i = 0; i < 4; ++i)
      q.push_back(below(i, 0.3f));
    if (run_no == 1)
      q = {q[3], q[2], q[1], q[0]};
    const std::string path = temp_file("loop", lines_of(q));
    answer_file_box(path);
    front_file();
    unlink(path.c_str());
    ASSERT_EQ(got.calls, 1);
    for (int i = 0; i < 4; ++i)
      expect_near(d.front[size_t(i)], below(i, 0.3f), 1e-5f, "slot of vertex i");
    expect_near(d.front[4], GeoPoint{0, 0, 0}, 0, "the unused slot");
    expect_clean();
  }
}

} // namespace
