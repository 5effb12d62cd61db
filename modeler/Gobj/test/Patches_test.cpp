/*
 * Checks the spline patches and the triangular Bezier patches, mainly by sending them messages and
 * comparing the answers with the points they were built from. Small builders make the grids,
 * ten-point sets and patches; other helpers copy out the control net, the extra points and the
 * interpolated points, so that a test can compare them before and after a change. Drawing is
 * observed through the journal of a recording window, and diagnostics through an echo capture,
 * which has to exist before the call that prints. The tests free the objects, and also the arrays
 * they get from "interpPoints" and the curve messages.
 */
#include "Gobj/BzaPatch.h"
#include "Gobj/SplPatch.h"
#include "Gobj/gobj_int.h"
#include "Gobj/zar_xdr.h"

#include "Utl/test/echo_capture.h"

#include "items.h"
#include "recording_window.h"

#include "Utl/utl_mm.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Pts = std::vector<GeoCoord>;

// --- Spline patches.

SplPatchRec &
spl(OdcObject o)
{
  return *static_cast<SplPatchRec *>(OdcObjectInstance(o));
}

// A wavy grid of nu x nv points, u fastest.
Pts
wavy(int nu, int nv)
{
  // Point (i, j) ends up at index j * nu + i, and the tests rely on that when they pick corners
  // and edges. The 0.1 * i in y slants the rows, so the grid is not symmetric in u and v.
  Pts g;
  for (int j = 0; j < nv; ++j)
    for (int i = 0; i < nu; ++i)
      g.push_back({1.5f * i, 0.8f * j + 0.1f * i, 0.3f * std::sin(1.1f * i) * std::cos(0.7f * j)});
  return g;
}

// A flat grid of unit spacing on z = 0.
Pts
flat(int nu, int nv)
{
  Pts g;
  for (int j = 0; j < nv; ++j)
    for (int i = 0; i < nu; ++i)
      g.push_back({float(i), float(j), 0});
  return g;
}

// Answers 0 when the class refuses the grid. g has to hold nu * nv points, since the class
// receives a bare pointer and the two counts.
OdcObject
new_spl(int nu, int nv, const Pts &g, const char *name = "sp")
{
  return OdcSendFactoryMsg(SplPatchClass, "new", nu, nv, P(g.data()), P(name), 0);
}

// Copies the control net, which is larger than the grid: a 2 x 2 grid has 16 control points. Being
// a copy, it can be compared with the net after "reverse" has changed the patch.
Pts
net(OdcObject s)
{
  const GeoObjectPart &g = gobj_part(s);
  return Pts(g.coords, g.coords + g.num_c);
}

// Compares without a tolerance, for values that must come back unchanged. Points that the patch
// has evaluated are compared with dist and a limit instead.
bool
same(const Pts &a, const Pts &b)
{
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].z != b[i].z)
      return false;
  return true;
}

// per is the number of ints that name one extra point: 2 for a spline patch, a grid pair (i, j),
// and 1 for a Bezier patch, a point number. The list is copied and not freed here, unlike the
// array from "interpPoints".
std::vector<int>
extras(OdcObject s, int per)
{
  int n = -1;
  int *list = nullptr;
  send(s, "returnExtraPoints", P(&n), P(&list));
  return std::vector<int>(list, list + n * per);
}

// The grid as the patch hands it back.
Pts
grid_of(OdcObject s)
{
  GeoCoord *pts = nullptr;
  int su = 0, sv = 0;
  send(s, "interpPoints", P(&pts), P(&su), P(&sv));
  // su and sv count spans, one fewer than the points each way, hence the + 1: spans of 1 and 1
  // mean four points.
  Pts out(pts, pts + (su + 1) * (sv + 1));
  utl_free(pts);
  return out;
}

// The points as "%16.9g %16.9g %16.9g" between before and after, the last one ending with
// last_after when given.
std::string
lines(const Pts &pts, const char *before, const char *after, const char *last_after = nullptr)
{
  std::string out;
  for (size_t k = 0; k < pts.size(); ++k) {
    // Three fields of 16 and two blanks make 50 characters. Nine digits with a sign, a point and a
    // two-digit exponent need 15, so finite float values do not widen a field and 80 is enough.
    char line[80];
    std::snprintf(line, sizeof line, "%16.9g %16.9g %16.9g", double(pts[k].x), double(pts[k].y),
                  double(pts[k].z));
    out += before + std::string(line) + (last_after && k + 1 == pts.size() ? last_after : after);
  }
  return out;
}

TEST(SplPatch, TwoByTwoGridIsOneSpanEachWay)
{
  const Pts g = {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 1}};
  const OdcObject s = new_spl(2, 2, g, "quad");
  const SplPatchRec &r = spl(s);
  EXPECT_EQ(r.spl.num_segs_u, 1);
  EXPECT_EQ(r.spl.num_segs_v, 1);
  EXPECT_EQ(gobj_part(s).num_c, 16u);
  // Knot k is k - 2 in both directions: six evenly spaced knots for a single span of four control
  // points.
  for (const float *knots : {r.spl.u, r.spl.v})
    EXPECT_EQ(std::vector<float>(knots, knots + 6), (std::vector<float>{-2, -1, 0, 1, 2, 3}));
  // The record writes the grid as the patch evaluates it, within float rounding of the grid.
  const Pts back = grid_of(s);
  for (int k = 0; k < 4; ++k)
    EXPECT_LT(dist(back[k], g[k]), 1e-6f);
  const std::string rec = written([&](FILE *f) { send(s, "report", P(f), 0); });
  // The header is the name and type 2, then the spans in u and v and the number of extra points.
  // The expected points come from back and not from g, because nine digits would show the rounding
  // of the evaluation.
  EXPECT_EQ(rec, "quad\t2\n1 1 0\n" + lines(back, "", "\n"));
  // The box is that of the whole inner net: all four grid corners are inside it.
  GeoCoord hi, lo;
  // The high corner is passed first, then the low one.
  send(s, "maxAndMin", P(&hi), P(&lo));
  EXPECT_EQ(hi.x, 2.0f);
  EXPECT_EQ(hi.y, 1.0f);
  EXPECT_EQ(hi.z, 1.0f);
  EXPECT_EQ(lo.x, 0.0f);
  send(s, "free");
}

// The patch passes through every grid point, at (i / segs_u, j / segs_v), and hands the grid
// back; the corners come in the order (0,0), (0,1), (1,1), (1,0).
TEST(SplPatch, InterpolatesItsGridForEverySize)
{
  // The sizes take in the smallest grid, 2 x 2, uneven grids in both directions and one with a
  // single span in v.
  for (auto [nu, nv] : {std::array{2, 2}, {3, 4}, {5, 3}, {7, 7}, {12, 2}}) {
    const Pts g = wavy(nu, nv);
    const OdcObject s = new_spl(nu, nv, g);
    for (int j = 0; j < nv; ++j)
      for (int i = 0; i < nu; ++i)
        EXPECT_LT(dist(eval_patch(s, float(i) / (nu - 1), float(j) / (nv - 1)), g[j * nu + i]),
                  1e-6f)
            << nu << " x " << nv << " at " << i << ", " << j;
    GeoCoord *pts = nullptr;
    int su = 0, sv = 0;
    send(s, "interpPoints", P(&pts), P(&su), P(&sv));
    ASSERT_EQ(su, nu - 1);
    ASSERT_EQ(sv, nv - 1);
    for (int k = 0; k < nu * nv; ++k)
      EXPECT_LT(dist(pts[k], g[k]), 1e-6f);
    utl_free(pts);
    GeoCoord c[4];
    int n = 0;
    send(s, "corners", P(&n), P(c));
    ASSERT_EQ(n, 4);
    // For 3 x 4 points these are the indices 0, 9, 11 and 2, once round the border and not row by
    // row.
    const GeoCoord want[4] = {g[0], g[(nv - 1) * nu], g[nv * nu - 1], g[nu - 1]};
    for (int k = 0; k < 4; ++k)
      EXPECT_LT(dist(c[k], want[k]), 1e-6f);
    send(s, "free");
  }
}

TEST(SplPatch, BadGridsAreRefused)
{
  const Pts g = flat(3, 3);
  EXPECT_EQ(new_spl(1, 3, g), 0u);
  EXPECT_EQ(new_spl(3, 1, g), 0u);
  EXPECT_EQ(OdcSendFactoryMsg(SplPatchClass, "new", 3, 3, 0, P("x"), 0), 0u);
  // The record is mended step by step, so that each refusal has one cause. num_extra counts ints
  // and not pairs: 3 is refused because half a pair is left over. In the pair (3, 0) the 3 is past
  // the last column, which is 2.
  ZarPatchClass rec{};
  rec.patch_type = 2;
  rec.num_u = rec.num_v = 3;
  rec.num_coord = 8; // not 3 x 3
  rec.coords = const_cast<GeoCoord *>(g.data());
  EXPECT_EQ(OdcSendFactoryMsg(SplPatchClass, "xDR_Read", P(&rec), 0, 0, 0, 0), 0u);
  rec.num_coord = 9;
  int odd[3] = {0, 1, 2};
  rec.num_extra = 3;
  rec.extra_pts = odd;
  EXPECT_EQ(OdcSendFactoryMsg(SplPatchClass, "xDR_Read", P(&rec), 0, 0, 0, 0), 0u);
  int outside[2] = {3, 0};
  rec.num_extra = 2;
  rec.extra_pts = outside;
  EXPECT_EQ(OdcSendFactoryMsg(SplPatchClass, "xDR_Read", P(&rec), 0, 0, 0, 0), 0u);
}

TEST(SplPatch, ReverseTurnsTheUDirection)
{
  // Reversal takes column i to 3 - i, so the extra point (1, 0) becomes (2, 0), and u to 1 - u, so
  // what was at 0.2 is found at 0.8. It also switches the normal setting between 1 and 2. A second
  // reversal must restore the net, the grid and the extra points exactly.
  const Pts g = wavy(4, 3);
  const OdcObject s = new_spl(4, 3, g);
  int extra[2] = {1, 0};
  send(s, "insertExtraPoints", 1, P(extra));
  const Pts net0 = net(s);
  const GeoCoord before = eval_patch(s, 0.2f, 0.7f);
  send(s, "reverse");
  EXPECT_EQ(extras(s, 2), (std::vector<int>{2, 0}));
  EXPECT_LT(dist(eval_patch(s, 0.8f, 0.7f), before), 1e-5f);
  EXPECT_LT(dist(spl(s).spl.coord_list[0], g[3]), 0.0f + 1e-7f);
  EXPECT_EQ(send(s, "getNormal"), 1u);
  send(s, "reverse");
  EXPECT_TRUE(same(net(s), net0));
  EXPECT_TRUE(same(Pts(spl(s).spl.coord_list, spl(s).spl.coord_list + 12), g));
  EXPECT_EQ(extras(s, 2), (std::vector<int>{1, 0}));
  EXPECT_EQ(send(s, "getNormal"), 2u);
  send(s, "free");
}

// Display spans are clamped at 30 each way; the wire form is four inset border lines.
TEST(SplPatch, DisplayForms)
{
  // 40 columns give 39 spans, cut to 30, and the 4 spans in v stay, which makes 120 four-cornered
  // cells. The flags after the window ask for border lines, normals and filled polygons, in that
  // order; with the last one set, polygons are sent and no lines.
  const OdcObject s = new_spl(40, 5, wavy(40, 5));
  const OdcObject w = new_recording_window();
  journal().clear();
  send(s, "display", w, 1, 0, 1);
  ASSERT_EQ(journal().size(), 30u * 4u);
  for (const Recorded &r : journal()) {
    EXPECT_EQ(r.selector, "addPolygon");
    EXPECT_EQ(r.val, (std::vector<float>{4, 0}));
  }
  journal().clear();
  send(s, "setNormal", 2);
  // With normals asked for, the polygon carries the normal setting, 2. The call above did not ask
  // for them and got 0.
  send(s, "display", w, 0, 1, 1);
  ASSERT_EQ(journal().size(), 120u);
  EXPECT_EQ(journal()[0].val, (std::vector<float>{4, 2}));
  journal().clear();
  send(s, "display", w, 1, 1, 0);
  ASSERT_EQ(journal_selectors(),
            "addVectors addVectors addVectors addVectors characteristicSize addVectors");
  // Two border lines run along u with 31 points, 30 spans and one end, and two run along v with 4
  // + 1 = 5.
  EXPECT_EQ(journal()[0].val, (std::vector<float>{1, 31}));
  EXPECT_EQ(journal()[1].val, (std::vector<float>{1, 31}));
  EXPECT_EQ(journal()[2].val, (std::vector<float>{1, 5}));
  EXPECT_EQ(journal()[3].val, (std::vector<float>{1, 5}));
  EXPECT_EQ(journal()[5].val, (std::vector<float>{0, 8}));
  // An interior patch shows no normals.
  journal().clear();
  send(s, "setInteriorFlag", 1);
  send(s, "display", w, 0, 1, 0);
  EXPECT_TRUE(journal().empty());
  send(s, "free");
  send(w, "free");
}

// Knot spans crossed between the two closest points, doubled below 20.
TEST(SplPatch, OverlayCurveCountsSpans)
{
  // The grid spacing is 1, so x counts spans. From 0.2 to 1.1 is 0.9, taken as 1 and doubled to 2
  // steps: 3 points. From 1.2 to 11.5 is 10.3, taken as 11 and doubled to 22: 23 points. From 0.3
  // to 24.8 is 24.5, taken as 25 and not doubled: 26 points. Equal ends still give 2 points.
  const OdcObject s = new_spl(26, 2, flat(26, 2));
  struct {
    float x0, x1;
    int npts;
  } cases[] = {{0.2f, 1.1f, 3}, {0.3f, 24.8f, 26}, {1.2f, 11.5f, 23}, {2.0f, 2.0f, 2}};
  for (const auto &c : cases) {
    // The ends lie off the plane, at z = 0.3 and -0.2. The curve has to begin and finish at the
    // closest points on the patch, where z is 0.
    GeoCoord ends[2] = {{c.x0, 0.5f, 0.3f}, {c.x1, 0.5f, -0.2f}};
    GeoCurve curve{};
    ASSERT_EQ(send(s, "overlayCurve", P(ends), P(&curve)), 1u);
    EXPECT_EQ(curve.npts, c.npts) << c.x0 << " to " << c.x1;
    EXPECT_LT(dist(curve.pts[0], {c.x0, 0.5f, 0}), 1e-4f);
    EXPECT_LT(dist(curve.pts[curve.npts - 1], {c.x1, 0.5f, 0}), 1e-4f);
    utl_free(curve.pts);
  }
  send(s, "free");
}

TEST(SplPatch, BoundaryCurvesAndTolerance)
{
  const Pts g = wavy(4, 3);
  const OdcObject s = new_spl(4, 3, g);
  int n = 0;
  GeoCurve *curves = nullptr;
  send(s, "boundCurves", P(&n), P(&curves));
  ASSERT_EQ(n, 4);
  // The order is v = 0, v = 1, u = 0, u = 1, each curve running towards growing u or v. Those
  // along u have a point for each of the 4 columns, those along v one for each of the 3 rows.
  const int counts[4] = {4, 4, 3, 3};
  const GeoCoord from[4] = {g[0], g[8], g[0], g[3]}, to[4] = {g[3], g[11], g[8], g[11]};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(curves[k].npts, counts[k]);
    EXPECT_LT(dist(curves[k].pts[0], from[k]), 1e-6f);
    EXPECT_LT(dist(curves[k].pts[curves[k].npts - 1], to[k]), 1e-6f);
    // Each curve has its own allocation of points, so these are freed before the array that holds
    // their addresses.
    utl_free(curves[k].pts);
  }
  utl_free(curves);
  send(s, "free");
  // The tolerance is 0.02 of the edge but at most 0.02: an edge of 0.5 gives 0.01, while an edge
  // of 10 would give 0.2 and is held at 0.02.
  for (auto [edge, tol] : {std::array{1.0f, 0.02f}, {0.5f, 0.01f}, {10.0f, 0.02f}}) {
    const Pts sq = {{0, 0, 0}, {edge, 0, 0}, {0, edge, 0}, {edge, edge, 0}};
    const OdcObject q = new_spl(2, 2, sq);
    float t = 0;
    send(q, "tolerance", P(&t));
    EXPECT_FLOAT_EQ(t, tol);
    send(q, "free");
  }
}

// A test curve: straight down through (0.5, 0.5) over u in 0..0.05, but swung far out to the
// side in between, so that the chord crosses a unit patch while neither half of it does.
struct SwingRec {
  OdcCorePart core;
};
OdcReturnVal
swing_evaluate(ODC_METHOD_PARAMS)
{
  const float u = *static_cast<const float *>(OdcArgToPtr(a1));
  // Past 0.05 the curve stands still at about (0.5, 0.5, -1), so the rest of the range has no
  // chord to cross anything. At u = 0.025 side is 100 and z is 0, so both half chords reach the
  // plane z = 0 at x = 100.5, far outside a unit patch.
  const float c = std::fmin(std::fmax(u, 0.0f), 0.05f);
  const float side = 100.0f * std::sin(3.14159265f * c / 0.05f);
  *static_cast<GeoCoord *>(OdcArgToPtr(a2)) = {0.5f + side, 0.5f, 1.0f - 40.0f * c};
  return self;
}
const OdcSelEntry swing_sels[] = {{"evaluate", swing_evaluate}};
} // namespace
ODC_DEFINE_CLASS(
    SwingCurve, "SwingCurve", OdcObject, sizeof(SwingRec), swing_sels, 1, nullptr, 0, nullptr, 0);
namespace {

// Gives the curve's point at u, to check that a reported hit and its reported parameter belong
// together.
GeoCoord
crv_at(OdcObject c, float u)
{
  GeoCoord p{};
  send(c, "evaluate", P(&u), P(&p));
  return p;
}

TEST(SplPatch, CurveAndLineIntersections)
{
  const Pts g = wavy(5, 4);
  const OdcObject s = new_spl(5, 4, g);
  // A line down through the patch meets it where the patch's own segment test says.
  const OdcObject l = new_line({2.9f, 1.3f, 2.0f}, {3.1f, 1.1f, -2.0f});
  GeoCoord hit{};
  float par = -1;
  ASSERT_EQ(send(s, "intersect", l, P(&hit), P(&par), 0, 0), 1u);
  EXPECT_LT(dist(hit, crv_at(l, par)), 1e-6f);
  GeoCoord p0{2.9f, 1.3f, 2.0f}, p1{3.1f, 1.1f, -2.0f};
  float t = -1;
  GeoSurfPar sp{};
  ASSERT_EQ(send(s, "lineIntersect", P(&p0), P(&p1), P(&t), P(&sp)), 1u);
  EXPECT_NEAR(par, t, 1e-3f);
  // The segment search stops within 0.001 of the segment parameter.
  EXPECT_LT(dist(eval_patch(s, sp.u, sp.v), crv_at(l, t)), 0.005f);
  // The direction has the full length of the segment, so the pick's parameter is 0 at p0 and 1 at
  // p1 and can be compared with t.
  GeoPickRec pick = pick_along(p0, {p1.x - p0.x, p1.y - p0.y, p1.z - p0.z}, 0.01f);
  float pt = -1;
  ASSERT_EQ(send(s, "hitTest", P(&pick), P(&pt)), 1u);
  EXPECT_NEAR(pt, t, 1e-5f);
  send(l, "free");

  // A curve through the patch twice: the second search passes over the first crossing.
  const OdcObject c = new_curve({{1.2f, 0.5f, 1.0f}, {3.0f, 1.2f, -1.0f}, {4.8f, 1.9f, 1.0f}});
  GeoCoord first{}, second{};
  float u1 = -1, u2 = -1;
  ASSERT_EQ(send(s, "intersect", c, P(&first), P(&u1), 0, 0), 1u);
  // The last two arguments pass the number of crossings already known and their points. The curve
  // dips from z = 1 to -1 and back, so one crossing lies on each side of its middle, u = 0.5.
  ASSERT_EQ(send(s, "intersect", c, P(&second), P(&u2), 1, P(&first)), 1u);
  EXPECT_LT(u1, 0.5f);
  EXPECT_GT(u2, 0.5f);
  for (auto [pt3, u] : {std::pair{first, u1}, {second, u2}}) {
    // The vertical segment is 2 long with the reported point in its middle, so a point that lies
    // on the patch gives t = 0.5.
    GeoCoord q0{pt3.x, pt3.y, pt3.z + 1}, q1{pt3.x, pt3.y, pt3.z - 1};
    ASSERT_EQ(send(s, "lineIntersect", P(&q0), P(&q1), P(&t), P(&sp)), 1u);
    EXPECT_NEAR(t, 0.5f, 1e-3f) << "the answer lies on the patch";
  }
  send(c, "free");

  // Misses answer 0 with their diagnostics.
  testecho::Capture cap;
  const OdcObject away = new_line({50, 50, 1}, {50, 50, -1});
  // The 7s, and the 9 in par, are marks: a miss must leave the caller's point and parameter as
  // they were.
  GeoCoord untouched{7, 7, 7};
  par = 9;
  EXPECT_EQ(send(s, "intersect", away, P(&untouched), P(&par), 0, 0), 0u);
  EXPECT_EQ(untouched.x, 7.0f);
  EXPECT_EQ(par, 9.0f);
  GeoCoord a0{50, 50, 1}, a1{50, 50, -1};
  EXPECT_EQ(send(s, "lineIntersect", P(&a0), P(&a1), P(&t), P(&sp)), 0u);
  EXPECT_EQ(cap.text(), "SplPatch:Intersect : no intersection \nNo hit surface\n");
  send(away, "free");
  send(s, "free");
}

// A patch whose corners coincide says so when a pick misses it.
TEST(SplPatch, PickOnAPointPatchExplainsTheMiss)
{
  const OdcObject s = new_spl(2, 2, Pts(4, GeoCoord{1, 1, 1}));
  GeoPickRec pick = pick_along({0, 0, 5}, {0, 0, -10}, 0.01f);
  float t = -1;
  testecho::Capture cap;
  EXPECT_EQ(send(s, "hitTest", P(&pick), P(&t)), 0u);
  EXPECT_EQ(t, -1.0f);
  // The spline routines report the null normal first (through the error package).
  const std::string text = cap.text();
  const std::string tail = "NULL surface area ?\nSurface corner seperation < 1.0e-12\n";
  // With a text shorter than tail the unsigned subtraction below would wrap and substr would
  // throw, so the test stops here in that case.
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  send(s, "free");
}

// A refinement that loses the patch is no crossing (the bisection used to answer its mid
// point, far off the patch).
TEST(SplPatch, LostSurfaceIsNoCrossing)
{
  // The chord of the swing curve over 0..0.05 goes through this unit square at (0.5, 0.5, 0), so
  // the search has a crossing to refine and then finds the patch in neither half.
  const OdcObject s = new_spl(2, 2, flat(2, 2));
  const OdcObject c = OdcSendFactoryMsg(SwingCurveClass, "new", 0, 0, 0, 0, 0);
  testecho::Capture cap;
  GeoCoord hit{};
  float par = -1;
  EXPECT_EQ(send(s, "intersect", c, P(&hit), P(&par), 0, 0), 0u);
  EXPECT_EQ(par, -1.0f);
  // Position 0 means that the captured text opens with this message. What follows the bracket is
  // not compared.
  EXPECT_EQ(cap.text().find("SplPatch:Intersect : Lost the surface ("), 0u) << cap.text();
  EXPECT_NE(cap.text().find("SplPatch:Intersect : no intersection \n"), std::string::npos);
  send(c, "free");
  send(s, "free");
}

// Coordinates and centroids are compared exactly: the second record comes from a patch read from
// the first, and the values should pass through unchanged. With no extra points a null list plus 0
// is still a valid empty range.
bool
same_record(const ZarPatchClass &a, const ZarPatchClass &b)
{
  return std::string(a.name) == b.name && a.patch_type == b.patch_type &&
         a.num_coord == b.num_coord &&
         same(Pts(a.coords, a.coords + a.num_coord), Pts(b.coords, b.coords + b.num_coord)) &&
         a.num_u == b.num_u && a.num_v == b.num_v && a.num_extra == b.num_extra &&
         std::vector<int>(a.extra_pts, a.extra_pts + a.num_extra) ==
             std::vector<int>(b.extra_pts, b.extra_pts + b.num_extra) &&
         a.group == b.group && a.material == b.material && a.interior == b.interior &&
         a.normal_dir == b.normal_dir && same({a.centroid}, {b.centroid});
}

// The arrays in a written record are the caller's to free. extra_pts may be null, for a patch
// without extra points.
void
free_record(ZarPatchClass &r)
{
  utl_free(r.coords);
  if (r.extra_pts)
    utl_free(r.extra_pts);
}

// Write, read and write again gives the same record; a centroid of (0, 0, 0) is recomputed.
void
expect_record_round_trip(OdcClass klass, OdcObject s)
{
  ZarPatchClass a{}, b{};
  send(s, "xDR_Write", P(&a), 17);
  const OdcObject back = OdcSendFactoryMsg(klass, "xDR_Read", P(&a), 0, 0, 0, 0);
  // A failed ASSERT leaves just this function, which has to return void for that; the calling test
  // goes on.
  ASSERT_NE(back, 0u);
  send(back, "xDR_Write", P(&b), 17);
  EXPECT_TRUE(same_record(a, b));
  a.centroid = {0, 0, 0};
  const OdcObject again = OdcSendFactoryMsg(klass, "xDR_Read", P(&a), 0, 0, 0, 0);
  GeoCoord c0{}, c1{};
  send(s, "getCentroid", P(&c0));
  send(again, "getCentroid", P(&c1));
  EXPECT_LT(dist(c0, c1), 1e-6f);
  free_record(a);
  free_record(b);
  send(back, "free");
  send(again, "free");
}

TEST(SplPatch, RecordScriptAndCopies)
{
  const Pts g = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0.5f}, {2, 1, 0}};
  const OdcObject s = new_spl(3, 2, g, "wing");
  // Two grid pairs, (1, 0) and (1, 1), so the count sent is 2, whereas num_extra in a record
  // counts single ints.
  int extra[4] = {1, 0, 1, 1};
  send(s, "insertExtraPoints", 2, P(extra));
  send(s, "setMaterial", 3);
  send(s, "setNormal", 2);
  send(s, "setStringAtt", P("color"), P("red"));
  const Pts back = grid_of(s);
  for (int k = 0; k < 6; ++k)
    EXPECT_LT(dist(back[k], g[k]), 1e-6f);
  // The script carries the grid itself, so that reading it back rebuilds the same patch.
  EXPECT_EQ(script_text(s), "define patch wing = 3 2 2 {\n" + lines(g, "\t{ ", " }\n", " }\n\t}") +
                                " {  1 0  1 1 } { exterior }\n{ {color red} }\n");
  send(s, "setInteriorFlag", 1);
  const std::string rec = written([&](FILE *f) { send(s, "report", P(f), 0); });
  EXPECT_EQ(rec.substr(0, rec.find('\n', rec.find('\n') + 1) + 1), "wing\t5\n2 1 2\n");
  EXPECT_EQ(rec.substr(rec.size() - 8), "1 0\n1 1\n");
  expect_record_round_trip(SplPatchClass, s);

  // A copy owns its arrays: moving and freeing the original leaves it whole.
  const OdcObject d = send(s, "duplicate", P("copy"));
  GeoCoord tr{0, 0, 5};
  send(s, "translate", P(&tr));
  // (0.5, 1) is column 1 of row 1, grid point 1 * 3 + 1 = 4, which is (1, 1, 0.5). The move by 5
  // in z must show in s alone.
  EXPECT_LT(dist(eval_patch(d, 0.5f, 1.0f), g[4]), 1e-6f);
  EXPECT_LT(dist(eval_patch(s, 0.5f, 1.0f), {1, 1, 5.5f}), 1e-6f);
  EXPECT_EQ(extras(d, 2), (std::vector<int>{1, 0, 1, 1}));
  EXPECT_EQ(send(d, "getMaterial"), 3u);
  send(s, "free");
  send(d, "free");
}

// --- Bezier patches.

constexpr float kThird = 0.333333313f, kTwoThirds = 0.666666687f;
// The u and v of the ten points, v running fastest, with u + v at most 1. Points 0, 3 and 9 are
// the corners and point 5 is the one inside; the others lie along the edges. The tests index
// points by this order throughout.
constexpr float kCpts[10][2] = {{0, 0},
                                {0, kThird},
                                {0, kTwoThirds},
                                {0, 1},
                                {kThird, 0},
                                {kThird, kThird},
                                {kThird, kTwoThirds},
                                {kTwoThirds, 0},
                                {kTwoThirds, kThird},
                                {1, 0}};

// The ten points of a surface f(u, v) at the patch's parameters.
template <typename F>
Pts
ten(F f)
{
  Pts p;
  for (const auto &c : kCpts)
    p.push_back(f(c[0], c[1]));
  return p;
}

GeoCoord
flat_tri(float u, float v)
{
  // Corner 0 at A, corner 9 (u = 1) at B, corner 3 (v = 1) at C.
  const GeoCoord A{1, 2, 3}, B{5, 2, 4}, C{1, 6, 1};
  // Linear in u and v, so the surface is a plane and its normal is the same wherever the test
  // samples it.
  return {A.x + u * (B.x - A.x) + v * (C.x - A.x), A.y + u * (B.y - A.y) + v * (C.y - A.y),
          A.z + u * (B.z - A.z) + v * (C.z - A.z)};
}

GeoCoord
dome(float u, float v)
{
  // z is a cubic that treats u and v differently, so an answer with the two parameters swapped
  // would not pass for the right one.
  return {4 * u, 4 * v, 0.5f * u * v + 0.3f * u * u - 0.2f * v * v * v};
}

// p has to hold ten points in the order of kCpts, as no count is sent with them.
OdcObject
new_bza(const Pts &p, const char *name = "tri")
{
  return OdcSendFactoryMsg(BzaPatchClass, "new", P(p.data()), P(name), 0, 0, 0);
}

// Here the message gives one number, the count of points itself, so nothing is added to it as for
// the spans of a spline patch. The array is freed once copied.
Pts
interp(OdcObject b)
{
  GeoCoord *pts = nullptr;
  int n = 0;
  send(b, "interpPoints", P(&pts), P(&n));
  Pts out(pts, pts + n);
  utl_free(pts);
  return out;
}

TEST(BzaPatch, AFlatTriangleIsReproduced)
{
  const Pts p = ten(flat_tri);
  const OdcObject b = new_bza(p);
  EXPECT_LT(dist(eval_patch(b, 1.0f / 3, 1.0f / 3), flat_tri(1.0f / 3, 1.0f / 3)), 1e-5f);
  GeoCoord n0{};
  float u = 0.1f, v = 0.1f;
  send(b, "normal", P(&u), P(&v), P(&n0));
  for (auto [uu, vv] : {std::array{0.6f, 0.2f}, {0.05f, 0.9f}, {0.3f, 0.3f}}) {
    GeoCoord n{};
    send(b, "normal", P(&uu), P(&vv), P(&n));
    EXPECT_LT(dist(n, n0), 1e-5f);
  }
  EXPECT_NEAR(GeoVecLen(&n0), 1.0f, 1e-6f);
  const Pts back = interp(b);
  ASSERT_EQ(back.size(), 10u);
  for (int k = 0; k < 10; ++k)
    EXPECT_LT(dist(back[k], p[k]), 1e-5f);
  GeoCoord c[4];
  int nc = 0;
  send(b, "corners", P(&nc), P(c));
  ASSERT_EQ(nc, 3);
  // The corners come in the order 0, 3, 9. Adding up the distances lets one limit cover the three
  // of them.
  EXPECT_LT(dist(c[0], p[0]) + dist(c[1], p[3]) + dist(c[2], p[9]), 1e-5f);
  // The centroid, (0.5, 0.5), is the middle of the edge from corner 3 to corner 9.
  GeoCoord mid{};
  send(b, "getCentroid", P(&mid));
  EXPECT_LT(
      dist(mid, {0.5f * (p[3].x + p[9].x), 0.5f * (p[3].y + p[9].y), 0.5f * (p[3].z + p[9].z)}),
      1e-5f);
  send(b, "free");

  // A curved patch still passes through its ten points.
  const Pts q = ten(dome);
  const OdcObject d = new_bza(q);
  for (int k = 0; k < 10; ++k)
    EXPECT_LT(dist(eval_patch(d, kCpts[k][0], kCpts[k][1]), q[k]), 1e-5f) << k;
  send(d, "free");
}

TEST(BzaPatch, BoundaryAndOverlayCurves)
{
  const Pts p = ten([](float u, float v) { return GeoCoord{u, v, 0}; });
  const OdcObject b = new_bza(p);
  int n = 0;
  GeoCurve *curves = nullptr;
  send(b, "boundCurves", P(&n), P(&curves));
  ASSERT_EQ(n, 3);
  // The edges are v = 0 from point 0 to 9, u = 0 from point 0 to 3, and the slanted one from 9 to
  // 3.
  const GeoCoord from[3] = {p[0], p[0], p[9]}, to[3] = {p[9], p[3], p[3]};
  for (int k = 0; k < 3; ++k) {
    ASSERT_EQ(curves[k].npts, 4);
    EXPECT_LT(dist(curves[k].pts[0], from[k]), 1e-6f);
    EXPECT_LT(dist(curves[k].pts[3], to[k]), 1e-6f);
    utl_free(curves[k].pts);
  }
  utl_free(curves);
  // 0.8 across in u is 2.4 thirds: 3, doubled.
  GeoCoord ends[2] = {{0.1f, 0.1f, 0.2f}, {0.9f, 0.05f, -0.2f}};
  GeoCurve curve{};
  ASSERT_EQ(send(b, "overlayCurve", P(ends), P(&curve)), 1u);
  // Six steps need seven points, so the last one is pts[6].
  EXPECT_EQ(curve.npts, 7);
  EXPECT_LT(dist(curve.pts[0], {0.1f, 0.1f, 0}), 1e-4f);
  EXPECT_LT(dist(curve.pts[6], {0.9f, 0.05f, 0}), 1e-4f);
  utl_free(curve.pts);
  send(b, "free");
}

TEST(BzaPatch, ToleranceOfRightTriangles)
{
  // A leg of 0.25 gives 0.02 * 0.25 = 0.005. The slanted edge, about 0.354 long, would give 0.007,
  // so the measure is the leg. A leg of 10 is held at 0.02.
  for (auto [leg, tol] : {std::array{10.0f, 0.02f}, {0.25f, 0.005f}}) {
    const OdcObject b = new_bza(ten([&](float u, float v) {
      return GeoCoord{leg * u, leg * v, 0};
    }));
    float t = 0;
    send(b, "tolerance", P(&t));
    EXPECT_FLOAT_EQ(t, tol);
    send(b, "free");
  }
}

TEST(BzaPatch, ReverseSwapsVAndW)
{
  const Pts q = ten(dome);
  const OdcObject b = new_bza(q);
  int extra[2] = {1, 7};
  send(b, "insertExtraPoints", 2, P(extra));
  const Pts net0 = net(b);
  // With w = 1 - u - v this place has w = 0.3, so after v and w change places it is found at (0.2,
  // 0.3).
  const GeoCoord before = eval_patch(b, 0.2f, 0.5f);
  send(b, "reverse");
  EXPECT_EQ(extras(b, 1), (std::vector<int>{2, 8}));
  EXPECT_LT(dist(eval_patch(b, 0.2f, 0.3f), before), 1e-5f);
  // perm[k] is the old number of the point now at k. Each row of equal u is turned round, 0 to 3,
  // 4 to 6 and 7 to 8, and 9 stays. By the same rule the extra points 1 and 7 become 2 and 8.
  const int perm[10] = {3, 2, 1, 0, 6, 5, 4, 8, 7, 9};
  const Pts net1 = net(b);
  const BzaPatchRec &r = *static_cast<BzaPatchRec *>(OdcObjectInstance(b));
  for (int k = 0; k < 10; ++k) {
    EXPECT_TRUE(same({net1[k]}, {net0[perm[k]]}));
    EXPECT_TRUE(same({r.bza.coord_list[k]}, {q[perm[k]]}));
  }
  send(b, "reverse");
  EXPECT_TRUE(same(net(b), net0));
  EXPECT_TRUE(same(Pts(r.bza.coord_list, r.bza.coord_list + 10), q));
  EXPECT_EQ(extras(b, 1), (std::vector<int>{1, 7}));
  EXPECT_EQ(send(b, "getNormal"), 2u);

  // A number that names no edge point is kept, with a message.
  int bad[1] = {5};
  // Point 5 is the one inside the triangle. The new list takes the place of the old one, so 5 is
  // the only entry afterwards.
  send(b, "insertExtraPoints", 1, P(bad));
  EXPECT_EQ(printed(b, "reverse"), "Incorrect extra boundary point for Bezier surface.\n");
  EXPECT_EQ(extras(b, 1), (std::vector<int>{5}));
  send(b, "free");
}

TEST(BzaPatch, ReportScriptAndRecord)
{
  const Pts p = ten([](float u, float v) { return GeoCoord{3 * u, 3 * v, 0}; });
  const OdcObject b = new_bza(p, "cap");
  int extra[2] = {2, 6};
  send(b, "insertExtraPoints", 2, P(extra));
  const Pts back = interp(b);
  const std::string pts_lines = lines(back, "", "\n");
  // The script is expected to print the points the patch was given, p, while the report prints
  // them as evaluated, back.
  const std::string script_pts = lines(p, "\t{ ", " }\n", " }\n\t}");
  EXPECT_EQ(written([&](FILE *f) { send(b, "report", P(f), 0); }),
            "cap\t3\n2\n" + pts_lines + "2\n6\n");
  // A last argument of 1 makes the type 6 instead of 3, although the patch itself is still
  // exterior, as the script below shows.
  EXPECT_EQ(written([&](FILE *f) { send(b, "report", P(f), 1); }).substr(0, 6), "cap\t6\n");
  EXPECT_EQ(script_text(b),
            "define tri_patch cap = 2 {\n" + script_pts + " { 2 6 } { exterior }\n\n");
  send(b, "setMaterial", 4);
  expect_record_round_trip(BzaPatchClass, b);

  ZarPatchClass rec{};
  send(b, "xDR_Write", P(&rec), -1);
  // One fault at a time: nine points instead of ten, then the right count with extra point 5,
  // which is not on an edge.
  rec.num_coord = 9;
  EXPECT_EQ(OdcSendFactoryMsg(BzaPatchClass, "xDR_Read", P(&rec), 0, 0, 0, 0), 0u);
  rec.num_coord = 10;
  rec.extra_pts[0] = 5;
  EXPECT_EQ(OdcSendFactoryMsg(BzaPatchClass, "xDR_Read", P(&rec), 0, 0, 0, 0), 0u);
  free_record(rec);
  send(b, "free");
}

TEST(BzaPatch, DisplayForms)
{
  const OdcObject b = new_bza(ten(dome));
  const OdcObject w = new_recording_window();
  journal().clear();
  send(b, "display", w, 1, 1, 0);
  EXPECT_EQ(journal_selectors(), "addVectors characteristicSize addVectors");
  // The border is one line of four points that go round the triangle, where a spline patch sends
  // four separate lines.
  EXPECT_EQ(journal()[0].val, (std::vector<float>{1, 4}));
  EXPECT_EQ(journal()[2].val, (std::vector<float>{0, 6}));
  journal().clear();
  send(b, "setNormal", 1);
  send(b, "display", w, 1, 1, 1);
  ASSERT_EQ(journal_selectors(), "addPolygon addPolygon");
  // With the normal setting 1 the triangle is sent twice, first with 0 and then with 1. As for the
  // spline patch, the border is left out when polygons are asked for.
  EXPECT_EQ(journal()[0].val, (std::vector<float>{3, 0}));
  EXPECT_EQ(journal()[1].val, (std::vector<float>{3, 1}));
  send(b, "free");
  send(w, "free");
}

TEST(BzaPatch, Intersections)
{
  const OdcObject b = new_bza(ten(dome));
  const OdcObject l = new_line({1.0f, 1.2f, 3.0f}, {1.3f, 0.9f, -3.0f});
  GeoCoord hit{};
  float par = -1;
  ASSERT_EQ(send(b, "intersect", l, P(&hit), P(&par), 0, 0), 1u);
  EXPECT_LT(dist(hit, crv_at(l, par)), 1e-6f);
  // The pick line along the same segment meets the patch at the same place.
  GeoCoord p0 = crv_at(l, 0), p1 = crv_at(l, 1);
  GeoPickRec pick = pick_along(p0, {p1.x - p0.x, p1.y - p0.y, p1.z - p0.z}, 0.01f);
  float t = -1;
  ASSERT_EQ(send(b, "hitTest", P(&pick), P(&t)), 1u);
  // The segment is about 6 long, so this limit allows an error of a thousandth in its parameter.
  EXPECT_LT(dist(hit, crv_at(l, t)), 6.0f / 1000);
  send(l, "free");

  // Missing the patch, and losing it in the refinement, both answer 0; the second silently.
  const OdcObject flat_b = new_bza(ten([](float u, float v) { return GeoCoord{u, v, 0}; }));
  const OdcObject away = new_line({5, 5, 1}, {5, 5, -1});
  const OdcObject swing = OdcSendFactoryMsg(SwingCurveClass, "new", 0, 0, 0, 0, 0);
  testecho::Capture cap;
  EXPECT_EQ(send(flat_b, "intersect", away, P(&hit), P(&par), 0, 0), 0u);
  EXPECT_EQ(send(flat_b, "intersect", swing, P(&hit), P(&par), 0, 0), 0u);
  EXPECT_EQ(cap.text(),
            "BzaPatch:Intersect : no intersection \nBzaPatch:Intersect : no intersection \n");
  for (OdcObject o : {b, flat_b, away, swing})
    send(o, "free");
}

} // namespace

namespace {

// --- Sweeps of curves into spline patches.

TEST(SweepAlongCurve, SectionFollowsThePath)
{
  const OdcObject section = new_curve({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, "sec");
  float u = 0;
  // Tangent and normal give the frame at u = 0 that is turned to follow the path. x cross y is z,
  // so a path along z needs no turn and a path along y turns the frame about x. The section lies
  // on that axis and so keeps its place in both cases.
  GeoCoord tangent{1, 0, 0}, normal{0, 1, 0};
  struct {
    GeoCoord end;                       // the path runs from the origin to here
    GeoCoord far_mid;                   // the patch point at (0.5, 1)
  } cases[] = {{{0, 0, 5}, {1, 0, 5}},  // tangent x normal already along the path
               {{0, 5, 0}, {1, 5, 0}}}; // turned a quarter about the section
  for (const auto &c : cases) {
    const OdcObject path = new_line({0, 0, 0}, c.end, "path");
    const OdcObject patch = send(section, "sweepAlongCurve", P(&u), P(&tangent), P(&normal), path);
    // A refused sweep answers the receiver itself, so a handle other than section means that a
    // patch was made.
    ASSERT_NE(patch, section);
    // num_u and num_v count points and not spans: 3 from the section and 2 from the ends of the
    // path.
    EXPECT_EQ(spl(patch).spl.num_u, 3);
    EXPECT_EQ(spl(patch).spl.num_v, 2);
    EXPECT_LT(dist(eval_patch(patch, 0.5f, 1.0f), c.far_mid), 1e-5f);
    EXPECT_LT(dist(eval_patch(patch, 1.0f, 0.0f), {2, 0, 0}), 1e-5f);
    // A line sweeps the same way, through a spline of its ends that it frees again.
    const OdcObject l = new_line({0, 0, 0}, {2, 0, 0}, "ln");
    const OdcObject from_line = send(l, "sweepAlongCurve", P(&u), P(&tangent), P(&normal), path);
    EXPECT_LT(dist(eval_patch(from_line, 1.0f, 1.0f), {2 + c.end.x, c.end.y, c.end.z}), 1e-5f);
    for (OdcObject o : {patch, path, l, from_line})
      send(o, "free");
  }
  // Tangent and normal not at right angles: nothing is made, the receiver answers.
  GeoCoord slanted{1, 1, 0};
  const OdcObject path = new_line({0, 0, 0}, {0, 0, 1}, "path");
  const OdcObject l = new_line({0, 0, 0}, {2, 0, 0}, "ln");
  testecho::Capture cap;
  // The dot product of (1, 0, 0) and (1, 1, 0) is 1 and not 0, so the sweep is refused.
  EXPECT_EQ(send(section, "sweepAlongCurve", P(&u), P(&tangent), P(&slanted), path), section);
  EXPECT_EQ(send(l, "sweepAlongCurve", P(&u), P(&tangent), P(&slanted), path), l);
  const std::string msg =
      "SplCrv:sweepAlongCurve: specified normal and tangent vectors are not perpendicular\n";
  // The line gives the same text as the curve, since its sweep goes through a spline curve.
  EXPECT_EQ(cap.text(), msg + msg);
  for (OdcObject o : {section, path, l})
    send(o, "free");
}

// The bisections themselves: a chord that crosses is refined to a point of the curve within
// tol of the patch, with its curve parameter; a bracket that loses the patch gives 0 and
// writes nothing (the spline patch says so, the triangular one silently).
TEST(SplPatch, IntersectRecRefinesACrossingChordOfEitherPatch)
{
  const OdcObject s = new_spl(5, 4, wavy(5, 4));
  const OdcObject b = new_bza(ten(dome));
  const OdcObject swing = OdcSendFactoryMsg(SwingCurveClass, "new", 0, 0, 0, 0, 0);
  struct Case {
    OdcObject patch;
    GeoCoord from, to;
  } cases[] = {{s, {2.9f, 1.3f, 2.0f}, {3.1f, 1.1f, -2.0f}},
               {b, {1.0f, 1.2f, 3.0f}, {1.3f, 0.9f, -3.0f}}};
  for (const Case &c : cases) {
    // This local hides the helper spl() inside the loop, so the records are reached by casts
    // below.
    const bool spl = c.patch == s;
    SCOPED_TRACE(spl ? "spline" : "Bezier");
    const OdcObject l = new_line(c.from, c.to);
    const double tol = 1e-4;
    GeoCoord at{};
    float par = -1;
    const int found =
        spl ? SplIntersectRec(0.0, 1.0, l, static_cast<const SplPatchRec *>(OdcObjectInstance(s)),
                              &at, &par, tol)
            : BzaIntersectRec(0.0, 1.0, l, static_cast<const BzaPatchRec *>(OdcObjectInstance(b)),
                              &at, &par, tol);
    ASSERT_EQ(found, 1);
    EXPECT_LT(dist(at, crv_at(l, par)), 1e-6f);
    // The point lies on the patch: a short pick across it there meets it in its middle.
    GeoPickRec pick = pick_along({at.x, at.y, at.z + 0.01f}, {0, 0, -0.02f}, 0.001f);
    float t = -1;
    ASSERT_EQ(send(c.patch, "hitTest", P(&pick), P(&t)), 1u);
    // The pick is 0.02 long, so 0.05 of its parameter allows the point to be 0.001 off the patch
    // in z.
    EXPECT_NEAR(t, 0.5f, 0.05f);
    send(l, "free");

    // The swing curve's chord [0, 0.05] leaves the patch in both halves.
    testecho::Capture cap;
    GeoCoord kept{7, 7, 7};
    float kept_par = 9;
    const OdcObject flat_patch =
        spl ? new_spl(2, 2, flat(2, 2)) : new_bza(ten([](float u, float v) {
          return GeoCoord{u, v, 0};
        }));
    const int lost =
        spl ? SplIntersectRec(0.0, 0.05, swing,
                              static_cast<const SplPatchRec *>(OdcObjectInstance(flat_patch)),
                              &kept, &kept_par, 1e-6)
            : BzaIntersectRec(0.0, 0.05, swing,
                              static_cast<const BzaPatchRec *>(OdcObjectInstance(flat_patch)),
                              &kept, &kept_par, 1e-6);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(kept.x, 7.0f);
    EXPECT_EQ(kept_par, 9.0f);
    if (spl)
      EXPECT_EQ(cap.text().find("SplPatch:Intersect : Lost the surface ("), 0u) << cap.text();
    else
      EXPECT_EQ(cap.text(), "");
    send(flat_patch, "free");
  }
  for (OdcObject o : {s, b, swing})
    send(o, "free");
}

} // namespace
