/*
 * Exercises the crack template library from shape construction through to files and display. A
 * test typically builds a descriptor with one of the shape functions, places it with
 * ArbPlaceTemplate, copies it into the current flaw and compares crk_lib_flaw() with the
 * descriptor. Batch and file readers are checked against a template built directly with the counts
 * they are expected to choose. Expected placements come from a small rotation matrix kit below
 * that does not call the library. The current flaw, display record, message hook and echo stream
 * are globals, so tests that depend on them must reset or restore them, largely through the
 * FlawTest fixture.
 */
#include "CrkObj/crk_lib.h"

#include "Host/host_display.h"
#include "Uik/uik_global.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793;

// Ties a descriptor to the library's own release routine, so a test that leaves early on a failed
// ASSERT still frees it. unique_ptr skips the deleter for a null pointer, so a shape function that
// returned null can be held in a Desc and tested.
struct DescDeleter {
  void operator()(arbCrackPointsDescRec *d) const
  {
    ArbFreeCrackPointDesc(d);
  }
};
using Desc = std::unique_ptr<arbCrackPointsDescRec, DescDeleter>;

using M3 = std::array<std::array<double, 3>, 3>;

// Gives the right-handed rotation about x (0), y (1) or, for any other value, z. For example
// rot(2, 90) has (0, 1, 0) as its first column, so it takes (1, 0, 0) to (0, 1, 0).
M3
rot(int axis, double deg)
{
  const double t = deg * kPi / 180.0, c = std::cos(t), s = std::sin(t);
  if (axis == 0)
    return {{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
  if (axis == 1)
    return {{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}};
  return {{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
}

// In a product the right factor acts first: mul(a, b) applied to a point turns it by b and then by
// a. The expected matrices below are written in that order.
M3
mul(const M3 &a, const M3 &b)
{
  // The braces zero the matrix; the inner loop accumulates with += and would otherwise add to
  // indeterminate values.
  M3 r{};
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      for (int k = 0; k < 3; k++)
        r[i][j] += a[i][k] * b[k][j];
  return r;
}

// Treats the point as a column vector to the right of the matrix, which is what makes the right
// factor of mul act first.
ArbPoint
times(const M3 &m, const ArbPoint &p)
{
  return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z,
          m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z,
          m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z};
}

// Uses EXPECT rather than ASSERT, so one bad point does not hide the others in a loop. A tolerance
// of 0 asks for exact equality.
void
expect_near(const ArbPoint &a, const ArbPoint &b, double tol, const std::string &what)
{
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

void
expect_same(const GeoPoint &a, const ArbPoint &b, double tol, const std::string &what)
{
  expect_near({a.x, a.y, a.z}, b, tol, what);
}

// Within the six significant digits of the file format (and the float the reader keeps).
double
g6(double v)
{
  // Rounding to six significant digits moves a value by at most 5e-6 of its size, so this allows
  // about twice that. Below 1 the bound stays at 1e-5: a value of 13 gets 1.3e-4, while 0.125 gets
  // 1e-5.
  return 1e-5 * std::max(1.0, std::fabs(v));
}

// Messages in order of arrival, each with its code and text. It lives at namespace scope because
// the hook is a plain function with no context argument through which to reach the fixture.
std::vector<std::pair<int, std::string>> g_messages;

void
record_message(MsgCode code, const char *text)
{
  // A null text is stored as an empty string, since building a std::string from a null pointer is
  // undefined.
  g_messages.emplace_back(int(code), text ? text : "");
}

// Starts each test with no flaw, no drawn segment and a recording message hook, and puts the
// previous hook back afterwards. TearDown also runs after a failed ASSERT, so the next test does
// not inherit leftovers.
class FlawTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    g_messages.clear();
    saved_hook_ = uikglobal.gbl_message;
    uikglobal.gbl_message = record_message;
    // Both calls are needed: clearing removes the drawn segment but keeps the flaw data, and
    // discarding drops the data.
    crk_lib_ClearFlaw();
    crk_lib_DiscardFlaw();
    // Reset last, because clearing a flaw changes the segment counters that the tests compare with
    // absolute numbers.
    host_display = HostDisplayRecord{};
  }
  void TearDown() override
  {
    crk_lib_ClearFlaw();
    crk_lib_DiscardFlaw();
    uikglobal.gbl_message = saved_hook_;
    // The files of this test: those it wrote through path() and those the library wrote beside
    // them.
    const std::string prefix = "crk_flaw_" + std::string(current_name()) + "_";
    std::error_code ec;
    // Matches are collected first and removed afterwards, because deleting entries during a
    // directory walk leaves it unspecified what the iterator still sees. The error code passed to
    // the iterator's constructor makes a directory that cannot be opened look empty instead of
    // throwing.
    std::vector<std::filesystem::path> mine;
    for (const auto &e : std::filesystem::directory_iterator(::testing::TempDir(), ec))
      if (e.path().filename().string().rfind(prefix, 0) == 0)
        mine.push_back(e.path());
    for (const auto &p : mine)
      std::filesystem::remove(p, ec);
  }

  static const char *current_name()
  {
    return ::testing::UnitTest::GetInstance()->current_test_info()->name();
  }

  // The test name in the path keeps tests from overwriting each other's files and is the prefix by
  // which TearDown finds them. A file created under any other name has to be removed by the test
  // itself.
  std::string path(const std::string &stem)
  {
    return ::testing::TempDir() + "crk_flaw_" + current_name() + "_" + stem;
  }
  std::string write(const std::string &stem, const std::string &text)
  {
    const std::string p = path(stem);
    // The temporary stream is flushed and closed at the end of this statement, so the text is
    // complete on disk before the caller hands the name to a reader. Writing the same stem again
    // replaces the earlier text.
    std::ofstream(p) << text;
    return p;
  }
  // Looks at the codes only, over whatever was recorded since g_messages was last cleared. Tests
  // that create a flaw first therefore clear the list before the call they check.
  bool cautioned() const
  {
    for (const auto &m : g_messages)
      if (m.first == Caution)
        return true;
    return false;
  }

  UikGblMessage saved_hook_ = nullptr;
};

// ---- Placement ----

TEST(FlawPlacement, AxisRotationsApplyTheFirstFirstAndEulerAnglesAreRzRxRy)
{
  const ArbPoint in[3] = {{1, 0, 0}, {0.3, -2, 0.5}, {-1, 4, 7}};
  struct Case {
    int axis[3];
    // Degrees; without Euler mode, angle[i] is the turn about axis[i], taken in the order i = 0,
    // 1, 2.
    float angle[3];
    int euler;
    M3 expected;
  };
  // The first turn stands rightmost in each product. In the second row x by 45 comes first, then z
  // by 30, then y by -60, hence Ry Rz Rx. In the third row axis 7 carries the only nonzero angle,
  // so the result must be the identity, written as rot(2, 0).
  const Case cases[] = {
      // z by 30, then (y by 0 left out) x by 45: Rx(45) Rz(30).
      {{2, 1, 0}, {30, 0, 45}, 0, mul(rot(0, 45), rot(2, 30))},
      {{0, 2, 1}, {45, 30, -60}, 0, mul(rot(1, -60), mul(rot(2, 30), rot(0, 45)))},
      // An axis that is none of x, y, z turns nothing.
      {{7, 2, 0}, {50, 0, 0}, 0, rot(2, 0)},
      // Euler angles ignore the axes.
      {{0, 0, 0}, {30, 45, 60}, 1, mul(rot(2, 30), mul(rot(0, 45), rot(1, 60)))},
  };
  for (const Case &c : cases) {
    // The call takes non-const arrays, so the constant case data are copied first.
    int axis[3] = {c.axis[0], c.axis[1], c.axis[2]};
    float angle[3] = {c.angle[0], c.angle[1], c.angle[2]};
    ArbPoint out[3];
    // The input points are declared const, so this cast relies on ArbRotatePoints only reading
    // them; the results go to a separate array.
    ArbRotatePoints(axis, angle, 3, const_cast<ArbPoint *>(in), out, c.euler);
    for (int i = 0; i < 3; i++)
      expect_near(out[i], times(c.expected, in[i]), 1e-12,
                  "axes " + std::to_string(c.axis[0]) + std::to_string(c.axis[1]) +
                      std::to_string(c.axis[2]) + " euler " + std::to_string(c.euler) + " point " +
                      std::to_string(i));
  }
  // The order matters: the other order gives another point.
  const ArbPoint swapped = times(mul(rot(2, 30), rot(0, 45)), in[1]);
  // Guards the test itself. For (0.3, -2, 0.5), z then x gives about (1.26, -1.47, -0.77) and x
  // then z about (1.14, -1.38, -1.06). The differences add up to about 0.5, so a library that
  // swapped the order could not pass the checks above.
  const ArbPoint right = times(mul(rot(0, 45), rot(2, 30)), in[1]);
  EXPECT_GT(std::fabs(swapped.x - right.x) + std::fabs(swapped.y - right.y) +
                std::fabs(swapped.z - right.z),
            0.1);
}

TEST(FlawPlacement, TranslationAddsToEveryPointInPlace)
{
  ArbPoint pts[2] = {{1, 2, 3}, {-1, 0, 0.5}};
  float t[3] = {0.5f, -2, 10};
  // The return value is the number of points moved.
  EXPECT_EQ(ArbTranslatePoints(t, 2, pts), 2);
  // Zero tolerance is fair here because the inputs and the sums are exactly representable in
  // binary, as in 1 + 0.5 = 1.5 and 3 + 10 = 13.
  expect_near(pts[0], {1.5, 0, 13}, 0, "first");
  expect_near(pts[1], {-0.5, -2, 10.5}, 0, "second");
}

TEST(FlawPlacement, QuarterTurnAboutZTakesTheXAxisToY)
{
  Desc d(QrtrEllipsePoints(1, 1, 24, 0));
  ASSERT_TRUE(d);
  // The expected values below assume that the first control point starts on the x axis at 1, so
  // the test stops if the template begins elsewhere.
  ASSERT_EQ(d->ctrl_pts[0].coords.x, 1.0);
  int axis[3] = {2, 0, 0};
  float angle[3] = {90, 0, 0}, trans[3] = {0, 0, 0};
  ArbPlaceTemplate(d.get(), axis, angle, 0, trans);
  const ArbPoint p = d->ctrl_pts[0].trans_coords;
  // In floating point the cosine of 90 degrees comes out near 6e-17 rather than 0, hence a tiny
  // tolerance instead of equality.
  EXPECT_NEAR(p.x, 0.0, 1e-15);
  EXPECT_NEAR(p.y, 1.0, 1e-15);
  EXPECT_NEAR(p.z, 0.0, 1e-15);
  // The template coordinates stay as they were.
  EXPECT_EQ(d->ctrl_pts[0].coords.x, 1.0);
}

TEST_F(FlawTest, PlacedPlaneOffsetIsMinusNormalDotFirstPointAndReachesTheCurrentFlaw)
{
  Desc d(HalfEllipsePoints(1, 2, 2, 36, 0));
  ASSERT_TRUE(d);
  int axis[3] = {0, 1, 2};
  float angle[3] = {30, 20, 0};
  const M3 r = mul(rot(1, 20), rot(0, 30));
  // The template lies in the plane z = 0 with normal +z, so the placed normal is the turned z
  // axis. Turning about x by 30 and then y by 20 gives about (0.296, -0.5, 0.814).
  const ArbPoint n = times(r, {0, 0, 1});
  float trans[3] = {float(3 * n.x), float(3 * n.y), float(3 * n.z)}; // along the placed normal
  ArbPlaceTemplate(d.get(), axis, angle, 0, trans);

  expect_near({d->trans_plane_eqn[0], d->trans_plane_eqn[1], d->trans_plane_eqn[2]}, n, 1e-12,
              "normal");
  const ArbPoint p0 = d->ctrl_pts[0].trans_coords;
  // From n . p + d = 0 for a point p of the plane, the offset is minus the dot product of the
  // normal and any placed point.
  const double dd = -(n.x * p0.x + n.y * p0.y + n.z * p0.z);
  EXPECT_NEAR(d->trans_plane_eqn[3], dd, 1e-12);
  // The unplaced plane passes through the origin and is moved 3 along its unit normal, so the
  // offset must be -3. The tolerance is wider than above because trans was rounded to float.
  EXPECT_NEAR(d->trans_plane_eqn[3], -3.0, 1e-6);
  // Interior points and the centroid are turned and moved like the control points.
  const CtrlEdge &arc = d->ctrl_edges[2];
  // Stops the test before intr_pts[0] is read if the edge has no interior points.
  ASSERT_GT(arc.num_intr_pts, 0);
  ArbPoint moved = times(r, arc.intr_pts[0]);
  moved = {moved.x + trans[0], moved.y + trans[1], moved.z + trans[2]};
  expect_near(arc.trans_intr_pts[0], moved, 1e-6, "interior point");
  ArbPoint c = times(r, d->plane_centroid);
  expect_near(d->trans_plane_centroid, {c.x + trans[0], c.y + trans[1], c.z + trans[2]}, 1e-6,
              "centroid");

  crk_lib_FillGlobalData(d.get());
  const CrkLibFlaw &f = crk_lib_flaw();
  // The flaw holds this equation in single precision, so the expected doubles are narrowed before
  // comparing.
  EXPECT_FLOAT_EQ(f.plane_eqn.d, float(dd));
  EXPECT_FLOAT_EQ(f.plane_eqn.c, float(n.z));
  expect_same(f.plane_pt, d->trans_plane_centroid, 1e-6, "plane_pt");
}

// ---- The current flaw ----

TEST_F(FlawTest, FillGlobalDataLaysEachEdgeOutStartInteriorEnd)
{
  Desc d(HalfEllipsePoints(1, 4, 4, 64, 2));
  ASSERT_TRUE(d);
  int axis[3] = {0, 0, 0};
  float angle[3] = {15, 0, 0}, trans[3] = {1, 2, 3};
  ArbPlaceTemplate(d.get(), axis, angle, 0, trans);
  crk_lib_FillGlobalData(d.get());

  const CrkLibFlaw &f = crk_lib_flaw();
  ASSERT_EQ(f.nctrl_pts, d->num_ctrl_pts);
  ASSERT_EQ(f.nlib_edges, d->num_ctrl_edges);
  for (int i = 0; i < f.nctrl_pts; i++) {
    // A point's number equals its index, which is what lets the edge ends below serve directly as
    // indexes into ctrl_pts.
    EXPECT_EQ(f.ctrl_pts[i].pt_num, i);
    EXPECT_EQ(f.ctrl_pts[i].location, d->ctrl_pts[i].location);
    // The vt link here, and the edges pointer and count below, must start out empty; filling the
    // flaw sets only the geometry.
    EXPECT_EQ(f.ctrl_pts[i].vt, nullptr);
    expect_same(f.ctrl_pts[i].coord, d->ctrl_pts[i].trans_coords, 1e-6,
                "point " + std::to_string(i));
  }
  bool curved = false;
  for (int i = 0; i < f.nlib_edges; i++) {
    const EdgeLib &e = f.edge_lib[i];
    const CtrlEdge &c = d->ctrl_edges[i];
    const std::string w = "edge " + std::to_string(i);
    EXPECT_EQ(e.edge_num, i);
    EXPECT_EQ(e.end_pts[0], c.ctrl_pt0) << w;
    EXPECT_EQ(e.end_pts[1], c.ctrl_pt1) << w;
    EXPECT_EQ(e.location, c.location) << w;
    EXPECT_EQ(e.edge_type, c.edge_type) << w;
    EXPECT_EQ(e.num_edges, 0);
    EXPECT_EQ(e.edges, nullptr);
    // An edge stores its two ends plus its interior points, so a straight edge without interior
    // points has 2. This is an ASSERT because the checks that follow index pts by these counts.
    ASSERT_EQ(e.num_pts, c.num_intr_pts + 2) << w;
    expect_same(e.pts[0], d->ctrl_pts[c.ctrl_pt0].trans_coords, 1e-6, w + " start");
    for (int k = 0; k < c.num_intr_pts; k++)
      expect_same(e.pts[k + 1], c.trans_intr_pts[k], 1e-6, w + " interior " + std::to_string(k));
    expect_same(e.pts[e.num_pts - 1], d->ctrl_pts[c.ctrl_pt1].trans_coords, 1e-6, w + " end");
    curved = curved || c.num_intr_pts > 0;
  }
  // If no edge had interior points, the interior loop above would have compared nothing and the
  // test would pass without testing it.
  EXPECT_TRUE(curved);
}

TEST_F(FlawTest, ShowingMarksEveryPointOfEveryEdgeAndClearingFreesTheSegment)
{
  // Nothing to show: nothing drawn, no segment.
  crk_lib_ShowFlaw();
  // SetUp has discarded any flaw, so showing must return before it touches the display.
  EXPECT_EQ(host_display.hilite_calls, 0);
  EXPECT_EQ(host_display.live_segments, 0);

  Desc d(QrtrEllipsePoints(1, 1, 24, 0));
  ASSERT_TRUE(d);
  int axis[3] = {0, 0, 0};
  float angle[3] = {0, 0, 0}, trans[3] = {0, 0, 0};
  ArbPlaceTemplate(d.get(), axis, angle, 0, trans);
  crk_lib_FillGlobalData(d.get());
  // Two straight edges of two points and the front of 24: each corner is marked twice.
  crk_lib_ShowFlaw();
  EXPECT_EQ(host_display.hilite_calls, 1);
  EXPECT_EQ(host_display.hilite_pts, 2 + 2 + 24);
  EXPECT_EQ(host_display.live_segments, 1);
  EXPECT_EQ(host_display.visible, 1);
  EXPECT_EQ(host_display.open, 0);
  // Shown again: the segment is reused.
  crk_lib_ShowFlaw();
  EXPECT_EQ(host_display.live_segments, 1);
  // The point counter adds up over calls, 28 for each showing, while the segment count stays at 1.
  EXPECT_EQ(host_display.hilite_pts, 2 * 28);

  crk_lib_ClearFlaw();
  EXPECT_EQ(host_display.live_segments, 0);
  EXPECT_EQ(host_display.visible, 0);
  // Clearing a second time must be harmless; releasing the segment again would take the count
  // below zero.
  crk_lib_ClearFlaw();
  EXPECT_EQ(host_display.live_segments, 0);
  // The data stay after clearing.
  EXPECT_EQ(crk_lib_flaw().nlib_edges, 3);
}

// ---- Batch flaws ----

ArbCrackInfo
batch(const char *type, float a, float b, float c = 0, float dd = 0)
{
  // The braces zero the placement, point count, fit code and front fields, so a test only sets the
  // fields it cares about.
  ArbCrackInfo info{};
  std::snprintf(info.crack_type, sizeof info.crack_type, "%s", type);
  info.crk_len[0] = a;
  info.crk_len[1] = b;
  info.crk_len[2] = c;
  info.crk_len[3] = dd;
  return info;
}

// The current flaw has the structure of the template: counts, edge ends, types and points.
void
expect_flaw_like(const arbCrackPointsDescRec &d, const std::string &what)
{
  // A failed ASSERT in a helper returns from the helper only; the calling test carries on with its
  // next statement.
  const CrkLibFlaw &f = crk_lib_flaw();
  ASSERT_EQ(f.nctrl_pts, d.num_ctrl_pts) << what;
  ASSERT_EQ(f.nlib_edges, d.num_ctrl_edges) << what;
  for (int i = 0; i < f.nlib_edges; i++) {
    EXPECT_EQ(f.edge_lib[i].num_pts, d.ctrl_edges[i].num_intr_pts + 2) << what << " edge " << i;
    EXPECT_EQ(f.edge_lib[i].edge_type, d.ctrl_edges[i].edge_type) << what << " edge " << i;
    EXPECT_EQ(f.edge_lib[i].location, d.ctrl_edges[i].location) << what << " edge " << i;
  }
}

TEST_F(FlawTest, BatchFlawTakesEachShapesDefaultsAndPlacement)
{
  struct Case {
    ArbCrackInfo info;
    Desc expected;
  };
  Case cases[] = {
      {batch("QrtrEllipse", 1, 2), Desc(QrtrEllipsePoints(1, 2, 24, 0))},
      {batch("HalfEllipse", 1, 1.5f), Desc(HalfEllipsePoints(1, 1.5f, 2, 48, 0))},
      {batch("FullEllipse", 1, 2), Desc(FullEllipsePoints(1, 2, 128, 0))},
      {batch("PartEllipse", 1, 2, 200), Desc(PartEllipsePoints(1, 2, 200, 128, 0))},
      {batch("ExtHalfEllipse", 1, 2, 0.5f), Desc(ExtHalfEllipsePoints(1, 2, 0.5f, 128, 0))},
      {batch("ThroughCrk", 1, 1.5f, 1.2f, 4), Desc(ThroughPoints(1, 1.5f, 1.2f, 4, 48, 0))},
  };
  for (Case &c : cases) {
    // A count of 0 asks for the shape's own default, for example 24 for the quarter ellipse and 48
    // for the half ellipse. A fit code of -1 must give the same edge types as a template built
    // with 0.
    c.info.num_pts = 0;
    c.info.crv_fit = -1;
    c.info.front_region = 1;
    c.info.front_radius = 0.25f;
    c.info.trans[2] = 5;
    EXPECT_EQ(crk_lib_CreateFlaw(&c.info), 0) << c.info.crack_type; // nothing inserts yet
    expect_flaw_like(*c.expected, c.info.crack_type);
    const CrkLibFlaw &f = crk_lib_flaw();
    ASSERT_GT(f.nctrl_pts, 0);
    // Only the z translation is set, so x and y must equal the template's own values and z must be
    // 5.
    expect_same(f.ctrl_pts[0].coord,
                {c.expected->ctrl_pts[0].coords.x, c.expected->ctrl_pts[0].coords.y, 5.0}, 1e-6,
                c.info.crack_type);
    EXPECT_EQ(f.front_region, 1);
    EXPECT_EQ(f.front_radius, 0.25f);
  }
  // Front points of the quarter and the partial ellipse with no count given.
  ArbCrackInfo q = batch("QrtrEllipse", 1, 1);
  crk_lib_CreateFlaw(&q);
  EXPECT_EQ(crk_lib_flaw().edge_lib[2].num_pts, 24);
  ArbCrackInfo p = batch("PartEllipse", 1, 1, 90);
  crk_lib_CreateFlaw(&p);
  EXPECT_EQ(crk_lib_flaw().edge_lib[2].num_pts, 128);
  // A fit code is passed on: a polynomial front.
  ArbCrackInfo fit = batch("QrtrEllipse", 1, 1);
  fit.crv_fit = 3;
  crk_lib_CreateFlaw(&fit);
  // The front is edge 2 of the quarter ellipse, and the code 3 given above arrives there as its
  // edge type.
  EXPECT_EQ(crk_lib_flaw().edge_lib[2].edge_type, 3);
}

TEST_F(FlawTest, BatchHalfEllipseChoosesItsFacesByProportion)
{
  struct Case {
    float a, b;
    int faces, edges;
  };
  // The ratio b / a decides the number of faces: 1/3 and 1 give 2, 4 gives 4, and 40 gives 6. The
  // edge count follows as 3 * faces - 1, so 4 faces have 11 edges and 6 have 17.
  const Case cases[] = {{1, 4, 4, 11}, {0.5f, 20, 6, 17}, {2, 2, 2, 5}, {3, 1, 2, 5}};
  for (const Case &c : cases) {
    ArbCrackInfo info = batch("HalfEllipse", c.a, c.b);
    crk_lib_CreateFlaw(&info);
    Desc expected(HalfEllipsePoints(c.a, c.b, c.faces, 48, 0));
    expect_flaw_like(*expected, "a " + std::to_string(c.a) + " b " + std::to_string(c.b));
    EXPECT_EQ(crk_lib_flaw().nlib_edges, c.edges);
  }
}

TEST_F(FlawTest, BatchFlawGivesBackEveryBlockWhenDiscarded)
{
  // Taken after SetUp has discarded any flaw, so it is the count with no flaw held. The shape used
  // has a ratio of 40 and so 6 faces, the largest in the table above.
  const unsigned before = get_alloc_cnt();
  ArbCrackInfo info = batch("HalfEllipse", 0.5f, 20);
  crk_lib_CreateFlaw(&info);
  ASSERT_GT(crk_lib_flaw().nlib_edges, 0);
  // Showing is included so that anything it allocates is covered by the balance as well.
  crk_lib_ShowFlaw();
  crk_lib_DiscardFlaw();
  EXPECT_EQ(get_alloc_cnt(), before);
}

TEST_F(FlawTest, BatchFlawRefusesUnknownNamesAndLeavesNoFlaw)
{
  ArbCrackInfo good = batch("QrtrEllipse", 1, 1);
  crk_lib_CreateFlaw(&good);
  ASSERT_GT(crk_lib_flaw().nctrl_pts, 0);

  // Names must match exactly: a different case or a trailing blank is enough to refuse them.
  // DonutCrk is refused here although the simple flaw file accepts it.
  ArbCrackInfo bad[4] = {batch("qrtrellipse", 1, 1), batch("QrtrEllipse ", 1, 1),
                         batch("DonutCrk", 1, 2, 3, 4), batch("", 1, 1)};
  // A name that fills the whole field without its terminator.
  ArbCrackInfo unterminated = batch("", 1, 1);
  std::memset(unterminated.crack_type, 'Q', sizeof unterminated.crack_type);
  for (ArbCrackInfo *info : {&bad[0], &bad[1], &bad[2], &bad[3], &unterminated}) {
    // A valid flaw is made anew before each bad name, so the zero counts below prove that the
    // refusal dropped it. The return value proves little, since an accepted flaw returns 0 as well
    // while nothing inserts.
    crk_lib_CreateFlaw(&good);
    EXPECT_EQ(crk_lib_CreateFlaw(info), 0);
    EXPECT_EQ(crk_lib_flaw().nctrl_pts, 0);
    EXPECT_EQ(crk_lib_flaw().nlib_edges, 0);
  }
}

// ---- The simple flaw file ----

TEST_F(FlawTest, SimpleFileAppliesPlacementWhereverItStandsAndSkipsUnknownWords)
{
  // Words are read without regard to lines, so the shape inside the comment line is recognised
  // too. Of the three shapes the last one wins, giving a quarter ellipse of 1 by 2. The unknown
  // axis q carries angle 0 and so cannot affect the result.
  const std::string file = write("simple", "Translation: 1 2 3\n"
                                           "a comment QrtrEllipse 0.5 0.75 more\n"
                                           "FullEllipse 9 9\n"
                                           "QrtrEllipse 1 2\n"
                                           "Rotation: z 90 q 0 y 0\n");
  crk_lib_ReadFlaw(1, file.c_str());
  // Words the reader does not know are passed over without a caution.
  EXPECT_TRUE(g_messages.empty());

  Desc d(QrtrEllipsePoints(1, 2, 24, 0));
  int axis[3] = {2, 0, 1};
  float angle[3] = {90, 0, 0}, trans[3] = {1, 2, 3};
  ArbPlaceTemplate(d.get(), axis, angle, 0, trans);
  expect_flaw_like(*d, "simple file");
  const CrkLibFlaw &f = crk_lib_flaw();
  for (int i = 0; i < f.nctrl_pts; i++)
    expect_same(f.ctrl_pts[i].coord, d->ctrl_pts[i].trans_coords, 1e-6,
                "point " + std::to_string(i));
  // This format carries no front settings, so both must come out as zero.
  EXPECT_EQ(f.front_region, 0);
  EXPECT_EQ(f.front_radius, 0.0f);
}

TEST_F(FlawTest, SimpleFileShapesTakeTheirFixedCounts)
{
  struct Case {
    const char *text;
    Desc expected;
  };
  // The template built beside each text holds the counts the reader must supply itself: 48 points
  // for the half ellipse and the through crack, 128 for the others. The half ellipse of ratio 4
  // must also come out with 4 faces.
  const Case cases[] = {
      {"HalfEllipse 1 4", Desc(HalfEllipsePoints(1, 4, 4, 48, 0))},
      {"PartEllipse 1 2 120", Desc(PartEllipsePoints(1, 2, 120, 128, 0))},
      {"ExtHalfEllipse 1 2 3", Desc(ExtHalfEllipsePoints(1, 2, 3, 128, 0))},
      {"ThroughCrk 1 2 1 3", Desc(ThroughPoints(1, 2, 1, 3, 48, 0))},
      {"DonutCrk 1 2 0.5 1.5 1 0", Desc(DonutPoints(1, 2, 0.5f, 1.5f, 1, 0, 128, 0))},
  };
  for (const Case &c : cases) {
    crk_lib_ReadFlaw(1, write("shape", c.text).c_str());
    expect_flaw_like(*c.expected, c.text);
  }
  // A file without a shape, or an empty one, makes no flaw, and says so.
  for (const char *text : {"Translation: 1 1 1\n", ""}) {
    g_messages.clear();
    crk_lib_ReadFlaw(1, write("none", text).c_str());
    EXPECT_EQ(crk_lib_flaw().nctrl_pts, 0) << text;
    EXPECT_TRUE(cautioned()) << text;
  }
}

TEST_F(FlawTest, SimpleFileRefusalsInsertNothing)
{
  const std::string long_word(45, 'k');
  // In the second and third texts a complete shape precedes the damage, and it must still not
  // become the flaw: a file counts as a whole or not at all.
  const char *const texts[] = {
      "QrtrEllipse 1",                                     // ends inside the shape's numbers
      "QrtrEllipse 1 1 Rotation: z 90 x",                  // ends inside the rotation
      "QrtrEllipse 1 1 Translation: 1 2",                  // ends inside the translation
      "QrtrEllipse 1 x1",                                  // not a number
      "QrtrEllipse 1 nan",                                 // not a finite number
      "Rotation: zzzzzzzzzzzz 90 x 0 y 0 QrtrEllipse 1 1", // axis word longer than its field
      "DonutCrk 1 2 0.5 1.5 1 0.5",                        // a flag that is not an integer
  };
  std::vector<std::string> all(std::begin(texts), std::end(texts));
  // The valid shape after the overlong word shows that such a word ends the reading, unlike a
  // short unknown word, which is skipped.
  all.push_back(long_word + " QrtrEllipse 1 1");
  for (const std::string &t : all) {
    // With a flaw already present, the zero count below shows that a refused file also removes the
    // earlier flaw.
    ArbCrackInfo good = batch("QrtrEllipse", 1, 1);
    crk_lib_CreateFlaw(&good);
    g_messages.clear();
    crk_lib_ReadFlaw(1, write("bad", t).c_str());
    EXPECT_TRUE(cautioned()) << t;
    EXPECT_EQ(crk_lib_flaw().nctrl_pts, 0) << t;
  }
}

TEST_F(FlawTest, ReadersWithoutAFileKeepQuietOrCaution)
{
  ArbCrackInfo good = batch("QrtrEllipse", 1, 1);
  crk_lib_CreateFlaw(&good);
  // No name (the file box was cancelled): nothing read, no message; the description reader
  // still drops the flaw.
  crk_lib_ReadFlaw(0, nullptr);
  // The simple reader returns early on a cancelled choice and keeps the old flaw; the call after
  // it shows the description reader dropping it.
  EXPECT_GT(crk_lib_flaw().nctrl_pts, 0);
  EXPECT_EQ(crk_lib_ReadFlawFile(0, nullptr), 0);
  EXPECT_EQ(crk_lib_flaw().nctrl_pts, 0);
  EXPECT_TRUE(g_messages.empty());
  crk_lib_ShowFlaw();
  EXPECT_EQ(host_display.hilite_calls, 0);

  const std::string missing = path("missing");
  crk_lib_ReadFlaw(1, missing.c_str());
  // Exactly one message is expected, and the ASSERT keeps the indexing below valid.
  ASSERT_EQ(g_messages.size(), 1u);
  EXPECT_EQ(g_messages[0].first, Caution);
  EXPECT_EQ(g_messages[0].second, "Could not open the selected file");
  g_messages.clear();
  EXPECT_EQ(crk_lib_ReadFlawFile(1, missing.c_str()), 0);
  ASSERT_EQ(g_messages.size(), 1u);
  EXPECT_EQ(g_messages[0].second, "Could not open the selected file");
}

// ---- The flaw description file and the front file ----

Desc
placed_half_ellipse()
{
  // A ratio of 5 / 1.25 = 4 with 4 faces gives a front made of several edges. The three turns and
  // three shifts are nonzero and different, so a mixed-up axis or coordinate would show.
  Desc d(HalfEllipsePoints(1.25f, 5, 4, 64, 0));
  int axis[3] = {0, 2, 1};
  float angle[3] = {30, -45, 10}, trans[3] = {10.5f, -3, 0.125f};
  ArbPlaceTemplate(d.get(), axis, angle, 0, trans);
  return d;
}

TEST_F(FlawTest, DescriptionFileReadsBackWhatWasWritten)
{
  Desc d = placed_half_ellipse();
  const std::string file = path("flaw.txt");
  ASSERT_EQ(crk_lib_WriteFlawFile(d.get(), file.c_str()), 1);
  {
    // The inner scope closes this stream before the library opens the same file.
    std::ifstream in(file);
    std::string first, second;
    in >> first >> second;
    EXPECT_EQ(first, "crack_type");
    EXPECT_EQ(second, "HalfEllipse");
  }
  // The file holds no front settings, so a value set by hand must survive the read.
  crk_lib_flaw().front_region = 7;
  ASSERT_EQ(crk_lib_ReadFlawFile(1, file.c_str()), 1);
  EXPECT_TRUE(g_messages.empty());

  // A reference to the library's single flaw, not a copy; after the second read below it shows the
  // newly read data.
  const CrkLibFlaw &f = crk_lib_flaw();
  EXPECT_EQ(f.front_region, 7);
  // Reading again replaces the flaw and gives the first one's blocks back.
  const unsigned held = get_alloc_cnt();
  ASSERT_EQ(crk_lib_ReadFlawFile(1, file.c_str()), 1);
  EXPECT_EQ(get_alloc_cnt(), held);
  ASSERT_EQ(f.nctrl_pts, d->num_ctrl_pts);
  for (int i = 0; i < f.nctrl_pts; i++) {
    const ArbPoint &p = d->ctrl_pts[i].trans_coords;
    EXPECT_EQ(f.ctrl_pts[i].pt_num, i);
    EXPECT_EQ(f.ctrl_pts[i].location, d->ctrl_pts[i].location);
    EXPECT_NEAR(f.ctrl_pts[i].coord.x, p.x, g6(p.x));
    EXPECT_NEAR(f.ctrl_pts[i].coord.y, p.y, g6(p.y));
    EXPECT_NEAR(f.ctrl_pts[i].coord.z, p.z, g6(p.z));
  }
  ASSERT_EQ(f.nlib_edges, d->num_ctrl_edges);
  for (int i = 0; i < f.nlib_edges; i++) {
    const EdgeLib &e = f.edge_lib[i];
    const CtrlEdge &c = d->ctrl_edges[i];
    EXPECT_EQ(e.end_pts[0], c.ctrl_pt0);
    EXPECT_EQ(e.end_pts[1], c.ctrl_pt1);
    EXPECT_EQ(e.location, c.location);
    EXPECT_EQ(e.edge_type, c.edge_type);
    ASSERT_EQ(e.num_pts, c.num_intr_pts + 2);
    // Exact equality is right here even though the file is rounded: edge ends must be the very
    // values of the control points they refer to, not separately read numbers.
    EXPECT_EQ(e.pts[0].x, f.ctrl_pts[c.ctrl_pt0].coord.x);
    EXPECT_EQ(e.pts[e.num_pts - 1].y, f.ctrl_pts[c.ctrl_pt1].coord.y);
    for (int k = 0; k < c.num_intr_pts; k++) {
      const ArbPoint &p = c.trans_intr_pts[k];
      EXPECT_NEAR(e.pts[k + 1].x, p.x, g6(p.x));
      EXPECT_NEAR(e.pts[k + 1].y, p.y, g6(p.y));
      EXPECT_NEAR(e.pts[k + 1].z, p.z, g6(p.z));
    }
  }
  const double *q = d->trans_plane_eqn;
  // An offset of zero could match a field that was never filled, so the placement must move the
  // plane off the origin for the next checks to mean anything.
  EXPECT_NE(q[3], 0.0);
  EXPECT_NEAR(f.plane_eqn.a, q[0], g6(q[0]));
  EXPECT_NEAR(f.plane_eqn.d, q[3], g6(q[3]));
  EXPECT_NEAR(f.plane_pt.x, d->trans_plane_centroid.x, g6(d->trans_plane_centroid.x));
  EXPECT_NEAR(f.plane_pt.z, d->trans_plane_centroid.z, g6(d->trans_plane_centroid.z));
}

TEST_F(FlawTest, DescriptionFileReportsUnknownWordsAndReadsOn)
{
  // The library reports unknown words to the echo stream, so the test points that stream at a
  // temporary file and turns printing on.
  FILE *echo = std::tmpfile();
  ASSERT_NE(echo, nullptr);
  FILE *saved = echo_file;
  const int saved_print = print_echo;
  echo_file = echo;
  print_echo = 1;
  // A small complete description: two points, one edge between them without interior points, then
  // the plane and its centroid. Reading must go on past the stray word to fill these in.
  const int read =
      crk_lib_ReadFlawFile(1, write("unknown", "crack_type QrtrEllipse stray_word\n"
                                               "control_points 2\n0 1\n0 0 0\n1 1\n1 0 0\n"
                                               "control_edges 1\n0 0 1\n1 1\n0\n"
                                               "plane_equation 0 0 1 0\n"
                                               "plane_centroid 0.5 0 0\n")
                                  .c_str());
  // Restored before any check and before the temporary file is closed, so the library is not left
  // with a closed stream.
  echo_file = saved;
  print_echo = saved_print;
  std::rewind(echo);
  char text[128] = {};
  const size_t n = std::fread(text, 1, sizeof text - 1, echo);
  std::fclose(echo);
  EXPECT_EQ(read, 1);
  EXPECT_EQ(std::string(text, n), "Unrecognized input stray_word \n");
  EXPECT_EQ(crk_lib_flaw().nctrl_pts, 2);
  EXPECT_EQ(crk_lib_flaw().nlib_edges, 1);
  EXPECT_EQ(crk_lib_flaw().plane_pt.x, 0.5f);
}

TEST_F(FlawTest, MalformedDescriptionFilesAreRefused)
{
  // A valid pair of points that many cases start with, so that they fail on the part that follows.
  // Given twice, it becomes the duplicate case.
  const std::string points = "control_points 2\n0 1\n0 0 0\n1 1\n1 0 0\n";
  const std::string long_word(41, 'w');
  struct Case {
    const char *what;
    std::string text;
  };
  // Each text breaks one rule: references must stay inside the points already read, counts must be
  // non-negative integers that the file can fill, and the sections the writer puts out must be
  // present. The two huge counts are followed by the data of a single point.
  const Case cases[] = {
      {"edge end past the points", points + "control_edges 1\n0 0 2\n1 1\n0\n"},
      {"negative edge end", points + "control_edges 1\n0 -1 1\n1 1\n0\n"},
      {"edges before points", "control_edges 1\n0 0 1\n1 1\n0\n" + points},
      {"negative point count", "control_points -1\n"},
      {"absurd point count", "control_points 2000000000\n0 1 0 0 0\n"},
      {"count beyond the file", "control_points 400000\n0 1 0 0 0\n"},
      {"negative interior count", points + "control_edges 1\n0 0 1\n1 1\n-3\n"},
      {"ends inside the points", "control_points 2\n0 1\n0 0 0\n1 1\n1 0\n"},
      {"ends inside the edges", points + "control_edges 1\n0 0 1\n1 1\n2\n0.5 0 0\n"},
      {"ends after crack_type", "crack_type"},
      {"ends inside the plane", points + "plane_equation 0 0 1"},
      {"keyword past its field", points + long_word + "\n"},
      {"number that is not one", "control_points 1\n0 1\n0 0 1e\n"},
      {"count that is not an integer", "control_points 1.5\n"},
      {"points given twice", points + points},
      // Empty, or cut before a section the writer always puts in.
      {"empty file", ""},
      {"only blanks", " \n\n"},
      {"cut before the edges", "crack_type QrtrEllipse\n" + points},
      {"cut before the plane", points + "control_edges 1\n0 0 1\n1 1\n0\n"},
      {"cut before the centroid",
       points + "control_edges 1\n0 0 1\n1 1\n0\nplane_equation 0 0 1 0\n"},
  };
  for (const Case &c : cases) {
    ArbCrackInfo good = batch("QrtrEllipse", 1, 1);
    crk_lib_CreateFlaw(&good);
    g_messages.clear();
    EXPECT_EQ(crk_lib_ReadFlawFile(1, write("bad", c.text).c_str()), 0) << c.what;
    EXPECT_TRUE(cautioned()) << c.what;
    EXPECT_EQ(crk_lib_flaw().nctrl_pts, 0) << c.what;
    EXPECT_EQ(crk_lib_flaw().nlib_edges, 0) << c.what;
  }
  // A name that opens but cannot be read (a directory) is no flaw either.
  g_messages.clear();
  // Some platforms let a directory be opened as a stream and fail only on reading, so a successful
  // open alone must not be taken for a flaw.
  EXPECT_EQ(crk_lib_ReadFlawFile(1, ::testing::TempDir().c_str()), 0);
  EXPECT_TRUE(cautioned());
}

std::vector<ArbPoint>
read_xyz_lines(const std::string &file)
{
  std::vector<ArbPoint> pts;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    ArbPoint p;
    // The extraction inside the check is also what fills p, so it cannot be dropped as a mere
    // test.
    EXPECT_TRUE(static_cast<bool>(s >> p.x >> p.y >> p.z)) << line;
    // Each line is three fields of 12 characters and two separators, 38 in total, so a number that
    // outgrows its column is caught.
    EXPECT_EQ(line.size(), 3 * 12 + 2u) << line;
    pts.push_back(p);
  }
  return pts;
}

TEST_F(FlawTest, FrontFileHoldsTheFrontChainInEdgeOrder)
{
  Desc q(QrtrEllipsePoints(1, 2, 24, 0));
  int axis[3] = {1, 0, 0};
  float angle[3] = {60, 0, 0}, trans[3] = {0, 1, -2};
  ArbPlaceTemplate(q.get(), axis, angle, 0, trans);
  // Given without an extension, so the writer must add .frt; the second file below already has it
  // and must keep its name.
  const std::string stem = path("front");
  ASSERT_EQ(crk_lib_WriteFrontFile(q.get(), stem.c_str()), 1);
  const std::vector<ArbPoint> got = read_xyz_lines(stem + ".frt");
  // The quarter ellipse's front is its one curved edge: start point, 22 interior, end point.
  const CtrlEdge &arc = q->ctrl_edges[2];
  ASSERT_EQ(got.size(), 24u);
  std::vector<ArbPoint> want = {q->ctrl_pts[arc.ctrl_pt0].trans_coords};
  want.insert(want.end(), arc.trans_intr_pts, arc.trans_intr_pts + arc.num_intr_pts);
  want.push_back(q->ctrl_pts[arc.ctrl_pt1].trans_coords);
  // The three coordinates of a point share one tolerance, taken from the largest of them.
  for (size_t i = 0; i < got.size(); i++)
    expect_near(got[i], want[i],
                g6(std::max({std::fabs(want[i].x), std::fabs(want[i].y), std::fabs(want[i].z)})),
                "front point " + std::to_string(i));

  // A chain of several edges: each adds its interior points and its end, the first its start.
  Desc h = placed_half_ellipse();
  ASSERT_EQ(crk_lib_WriteFrontFile(h.get(), (stem + "2.frt").c_str()), 1);
  // Neighbouring edges share an end, so it is counted once: 1 for the very first point, then
  // interior points plus 1 for each edge. The quarter ellipse above gives 1 + 22 + 1 = 24. Front
  // edges are those with location 0 that are not straight lines.
  size_t expected = 1;
  for (int k = 0; k < h->num_ctrl_edges; k++)
    if (h->ctrl_edges[k].location == 0 && h->ctrl_edges[k].edge_type != CRK_EDGE_LINE)
      expected += size_t(h->ctrl_edges[k].num_intr_pts) + 1;
  EXPECT_EQ(read_xyz_lines(stem + "2.frt").size(), expected);
}

// The write popup's file, for a known placed template, without a display.
TEST_F(FlawTest, PopupWriterMatchesItsGoldensAndKeepsToTheNameField)
{
  Desc q(QrtrEllipsePoints(1, 2, 6, 0));
  int axis[3] = {2, 1, 0};
  float angle[3] = {90, 0, 0}, trans[3] = {0.5f, 0, -1};
  ArbPlaceTemplate(q.get(), axis, angle, 0, trans);
  FILE *echo = std::tmpfile();
  ASSERT_NE(echo, nullptr);
  FILE *saved = echo_file;
  const int saved_print = print_echo;
  echo_file = echo;
  print_echo = 1;
  // Relative names, so that their lengths are the test's own.
  const std::string n35(35, 'f'), n36(36, 'g'), n40(40, 'h');
  // With 1 as second argument the full description goes to the name as given; with 0 the front
  // file is written and .frt is added before the length is measured. So 35 characters become 39
  // and pass, 36 become 40 and fail, and 40 fail without any extension.
  const int all = ArbWriteFlawData(q.get(), 1, "arb_all.txt");
  const int front = ArbWriteFlawData(q.get(), 0, "arb_front");
  const int front35 = ArbWriteFlawData(q.get(), 0, n35.c_str()); // 39 with ".frt"
  const int front36 = ArbWriteFlawData(q.get(), 0, n36.c_str()); // 40 with ".frt"
  const int all40 = ArbWriteFlawData(q.get(), 1, n40.c_str());
  const int unopened = ArbWriteFlawData(q.get(), 1, "no_such_dir/x");
  const int cancelled = ArbWriteFlawData(q.get(), 1, nullptr);
  const int none = ArbWriteFlawData(nullptr, 0, "arb_none");
  echo_file = saved;
  print_echo = saved_print;
  std::rewind(echo);
  char text[512] = {};
  const size_t n = std::fread(text, 1, sizeof text - 1, echo);
  std::fclose(echo);
  EXPECT_EQ(all, 1);
  EXPECT_EQ(front, 1);
  EXPECT_EQ(front35, 1);
  EXPECT_EQ(front36, 0);
  EXPECT_EQ(all40, 0);
  EXPECT_EQ(unopened, 0);
  EXPECT_EQ(cancelled, 0);
  EXPECT_EQ(none, 0);
  // Four of the five refused calls leave one line each, in call order. The cancelled one, with a
  // null name, must stay silent.
  EXPECT_EQ(std::string(text, n), "File name too long (" + n36 +
                                      ".frt): at most 39 characters.\n"
                                      "File name too long (" +
                                      n40 +
                                      "): at most 39 characters.\n"
                                      "Cannot open ouput file (no_such_dir/x)\n"
                                      "No data exists.  No file created.\n");
  // Read in binary so that the comparison with the goldens covers line endings too.
  const auto slurp = [](const std::string &f) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  };
  EXPECT_EQ(slurp("arb_all.txt"), slurp(CRK_GOLDEN_DIR "/arb_qrtr.txt"));
  EXPECT_EQ(slurp("arb_front.frt"), slurp(CRK_GOLDEN_DIR "/arb_qrtr.frt"));
  // The name that was too long must be refused before a file is created.
  EXPECT_FALSE(std::ifstream(n36 + ".frt").good());
  // What was written reads back to the placed control points.
  ASSERT_EQ(crk_lib_ReadFlawFile(1, "arb_all.txt"), 1);
  ASSERT_EQ(crk_lib_flaw().nctrl_pts, q->num_ctrl_pts);
  for (int i = 0; i < q->num_ctrl_pts; i++) {
    const ArbPoint &p = q->ctrl_pts[i].trans_coords;
    expect_same(crk_lib_flaw().ctrl_pts[i].coord, p,
                g6(std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)})), "point");
  }
  // These files were written to the working directory, out of reach of the prefix search in
  // TearDown, so they are removed here.
  for (const std::string &f :
       {std::string("arb_all.txt"), std::string("arb_front.frt"), n35 + ".frt"})
    std::remove(f.c_str());
}

TEST(FlawFrontFile, NameGetsTheExtensionUnlessItHasIt)
{
  // The extension is compared with its case and only at the very end of the name. Otherwise it is
  // appended, not swapped in: flaw.txt becomes flaw.txt.frt, and flaw. becomes flaw..frt. Dots in
  // a directory part do not count.
  const std::pair<const char *, const char *> cases[] = {
      {"flaw", "flaw.frt"},         {"flaw.frt", "flaw.frt"},
      {"flaw.txt", "flaw.txt.frt"}, {"flaw.frtx", "flaw.frtx.frt"},
      {"flaw.FRT", "flaw.FRT.frt"}, {"run.d/flaw", "run.d/flaw.frt"},
      {"flaw.", "flaw..frt"},       {"a.frt.old", "a.frt.old.frt"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(crk_lib_FrontFileName(c.first), c.second) << c.first;
}

TEST(FlawWriter, RefusesWhatItCannotWrite)
{
  EXPECT_EQ(crk_lib_WriteFlawFile(nullptr, "x"), 0);
  Desc d(QrtrEllipsePoints(1, 1, 24, 0));
  // Points the edge past the control points; both writers must notice this instead of indexing
  // with it.
  d->ctrl_edges[0].ctrl_pt1 = 99;
  const std::string file = ::testing::TempDir() + "crk_flaw_refused";
  EXPECT_EQ(crk_lib_WriteFlawFile(d.get(), file.c_str()), 0);
  EXPECT_EQ(crk_lib_WriteFrontFile(d.get(), file.c_str()), 0);
  // Puts the edge end back in range, so the last refusal can only come from the changed type.
  d->ctrl_edges[0].ctrl_pt1 = 1;
  d->type = 9;
  EXPECT_EQ(crk_lib_WriteFlawFile(d.get(), file.c_str()), 0);
}

} // namespace
