// Edge geometry operations on hand-made straight and B-spline edges, and the (u, v) tests of
// edge uses that the point-in-face parity rests on.

#include "Red/red_edgefunc.h"

#include "Red/test/red_geom_test_util.h"

#include <cmath>

namespace {

class RedEdgefunc : public GeomTest {
protected:
  // A quarter circle of radius 1 in the xy plane from (1, 0) to (0, 1), n_net intervals.
  Edge *arc(int n_net)
  {
    std::vector<GeoPoint> pts;
    for (int i = 0; i <= n_net; ++i) {
      const float t =
          static_cast<float>(M_PI / 2) * static_cast<float>(i) / static_cast<float>(n_net);
      pts.push_back({std::cos(t), std::sin(t), 0});
    }
    return spline_edge(vertex(pts.front()), vertex(pts.back()), pts);
  }
  // A straight spline from (0, 0, 0) to (len, 0, 0) with n_net equal intervals.
  Edge *straight_spline(int n_net, float len)
  {
    std::vector<GeoPoint> pts;
    for (int i = 0; i <= n_net; ++i)
      pts.push_back({len * static_cast<float>(i) / static_cast<float>(n_net), 0, 0});
    return spline_edge(vertex(pts.front()), vertex(pts.back()), pts);
  }
};

// View lines run along z through (x, y) and cross the edge's plane at parameter 0.5.
struct PickCase {
  float x, y;
  bool hit;
};

TEST_F(RedEdgefunc, LinePickWindowAndTolerance)
{
  Edge *e = line_edge(vertex({0, 0, 0}), vertex({1, 0, 0}));
  const float toler[2] = {0.1f, 0.1f};
  const PickCase cases[] = {{0.0f, 0.05f, true},   {-0.009f, 0.0f, true}, {1.009f, 0.0f, true},
                            {-0.02f, 0.0f, false}, {1.02f, 0.0f, false},  {0.5f, 0.2f, false},
                            {0.5f, 0.09f, true}};
  for (const PickCase &c : cases) {
    const GeoLine view{{c.x, c.y, -1}, {0, 0, 2}};
    float t = -9, ratio = -9;
    GeoPoint p{};
    EXPECT_EQ(red_hittestline(eatt(e), &view, toler, &t, &p, &ratio), c.hit ? 1 : 0)
        << c.x << " " << c.y;
    if (c.hit) {
      EXPECT_NEAR(t, 0.5f, 1e-5);
      EXPECT_NEAR(ratio, c.x, 1e-5);
      EXPECT_PT_NEAR(p, (GeoPoint{c.x, 0, 0}), 1e-5);
    }
  }
  // The allowed distance grows along the view line: 0 at its start, 0.2 at its end.
  const float graded[2] = {0.0f, 0.2f};
  float t, ratio;
  GeoPoint p;
  const GeoLine far_hit{{0.5f, 0.08f, -1}, {0, 0, 2}};     // crosses at t = 0.5: allowed 0.1
  const GeoLine near_hit{{0.5f, 0.08f, -0.2f}, {0, 0, 2}}; // t = 0.1: allowed 0.02
  EXPECT_EQ(red_hittestline(eatt(e), &far_hit, graded, &t, &p, &ratio), 1);
  EXPECT_EQ(red_hittestline(eatt(e), &near_hit, graded, &t, &p, &ratio), 0);
}

TEST_F(RedEdgefunc, LineProximitySplitSqueezeAndPlane)
{
  Vertex *a = vertex({0, 0, 0}), *b = vertex({2, 0, 0}), *c = vertex({2, 2, 0});
  Edge *e = line_edge(a, b);
  float tol = 0.1f, ratio = -1;
  GeoPoint pt{0.5f, 0.05f, 0}, tang{};
  ASSERT_EQ(red_i_lineprox(&tol, eatt(e), &pt, &ratio, &tang), 1);
  EXPECT_PT_NEAR(pt, (GeoPoint{0.5f, 0, 0}), 1e-6);
  EXPECT_NEAR(ratio, 0.25f, 1e-6);
  EXPECT_PT_NEAR(tang, (GeoPoint{1, 0, 0}), 1e-6);
  GeoPoint beyond{2.01f, 0, 0};
  EXPECT_EQ(red_i_lineprox(&tol, eatt(e), &beyond, &ratio, &tang), 0);
  Edge *zero = line_edge(vertex({1, 1, 1}), vertex({1, 1, 1}));
  GeoPoint on{1, 1, 1};
  EXPECT_EQ(red_i_lineprox(&tol, eatt(zero), &on, &ratio, &tang), 0);

  Intrp_pts org{}, nw{};
  ASSERT_EQ(red_splitline(eatt(e), 0.25f, &org, &nw), 1);
  EXPECT_EQ(nw.n, 1);
  EXPECT_PT_NEAR(list_pt(nw, 0), (GeoPoint{0, 0, 0}), 0);
  EXPECT_PT_NEAR(list_pt(nw, 1), (GeoPoint{0.5f, 0, 0}), 1e-6);
  EXPECT_PT_NEAR(list_pt(org, 0), (GeoPoint{0.5f, 0, 0}), 1e-6);
  EXPECT_PT_NEAR(list_pt(org, 1), (GeoPoint{2, 0, 0}), 0);
  free_list(&org);
  free_list(&nw);

  // Removed edge a-b ends where the remaining b-c starts; the other way round is refused.
  Edge *rem = line_edge(b, c);
  Intrp_pts sq{};
  ASSERT_EQ(red_squeezeline(eatt(rem), eatt(e), &sq), 1);
  EXPECT_EQ(sq.n, 1);
  EXPECT_PT_NEAR(list_pt(sq, 0), (GeoPoint{0, 0, 0}), 0);
  EXPECT_PT_NEAR(list_pt(sq, 1), (GeoPoint{2, 2, 0}), 0);
  free_list(&sq);
  Intrp_pts untouched{7, 0, nullptr};
  EXPECT_EQ(red_squeezeline(eatt(e), eatt(rem), &untouched), 0);
  EXPECT_EQ(untouched.n, 7);

  const GeoPlane x1{{1.5f, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  GeoPoint hit;
  float r;
  ASSERT_EQ(red_intsctplanline(eatt(e), &x1, &hit, &r), 1);
  EXPECT_NEAR(r, 0.75f, 1e-6);
  const GeoPlane x3{{3, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  EXPECT_EQ(red_intsctplanline(eatt(e), &x3, &hit, &r), 0);

  EXPECT_FLOAT_EQ(red_linelen(eatt(e)), 2.0f);
  int n_seg = 0;
  EXPECT_EQ(red_lineminsubdv(eatt(e), &n_seg), 1);
  EXPECT_EQ(n_seg, 1);
  EXPECT_EQ(red_reverseline(eatt(e)->geo_ptr), 1);
}

TEST_F(RedEdgefunc, GradedSubdivisionAndMidSidePoints)
{
  Edge *line = line_edge(vertex({0, 0, 0}), vertex({1, 0, 0}));
  Edge *spl = straight_spline(3, 1.0f);
  for (Edge *e : {line, spl}) {
    auto subdvd = eatt(e)->geo_ptr->geo_func->subdvd_func;
    GeoPoint c[8];
    ASSERT_EQ(subdvd(eatt(e), 4, 0, 1.0f, c), 1);
    EXPECT_NEAR(c[0].x, 0.25f, 1e-5);
    EXPECT_NEAR(c[1].x, 0.5f, 1e-5);
    EXPECT_NEAR(c[2].x, 0.75f, 1e-5);
    // Ratio 2: first segment twice the last, lengths in arithmetic progression.
    ASSERT_EQ(subdvd(eatt(e), 4, 0, 2.0f, c), 1);
    const float first = c[0].x, last = 1.0f - c[2].x;
    EXPECT_NEAR(first / last, 2.0f, 1e-4);
    EXPECT_NEAR((c[1].x - c[0].x) - first, (c[2].x - c[1].x) - (c[1].x - c[0].x), 1e-5);
    // Mid-side points at even positions.
    ASSERT_EQ(subdvd(eatt(e), 2, 1, 1.0f, c), 1);
    EXPECT_NEAR(c[0].x, 0.25f, 1e-5);
    EXPECT_NEAR(c[1].x, 0.5f, 1e-5);
    EXPECT_NEAR(c[2].x, 0.75f, 1e-5);
    ASSERT_EQ(subdvd(eatt(e), 1, 1, 1.0f, c), 1);
    EXPECT_NEAR(c[0].x, 0.5f, 1e-5);
    EXPECT_EQ(subdvd(eatt(e), 1, 0, 1.0f, c), 0);
    EXPECT_EQ(subdvd(eatt(e), 0, 1, 1.0f, c), 0);
    EXPECT_EQ(subdvd(eatt(e), 3, 0, 0.0f, c), 0);
  }
}

TEST_F(RedEdgefunc, SplineSplitCountsRoundHalfUpAndKeepTheCurve)
{
  Edge *e = straight_spline(5, 5.0f);
  Intrp_pts org{}, nw{};
  ASSERT_EQ(red_splitsple(eatt(e), 0.5f, &org, &nw), 1);
  EXPECT_EQ(nw.n, 3);
  EXPECT_EQ(org.n, 3);
  EXPECT_PT_NEAR(list_pt(nw, 0), (GeoPoint{0, 0, 0}), 1e-5);
  EXPECT_PT_NEAR(list_pt(nw, 3), (GeoPoint{2.5f, 0, 0}), 1e-4);
  EXPECT_PT_NEAR(list_pt(org, 0), (GeoPoint{2.5f, 0, 0}), 1e-4);
  EXPECT_PT_NEAR(list_pt(org, 3), (GeoPoint{5, 0, 0}), 1e-4);
  free_list(&org);
  free_list(&nw);
  ASSERT_EQ(red_splitsple(eatt(e), 0.01f, &org, &nw), 1);
  EXPECT_EQ(nw.n, 1);
  EXPECT_EQ(org.n, 5);
  free_list(&org);
  free_list(&nw);
}

TEST_F(RedEdgefunc, SplinePickProximityPlaneAndLength)
{
  Edge *e = arc(6);
  const float toler[2] = {0.05f, 0.05f};
  const float s = std::sqrt(0.5f);
  const GeoLine view{{s + 0.01f, s, -1}, {0, 0, 2}};
  float t = 0, ratio = 0;
  GeoPoint p{};
  ASSERT_EQ(red_hittestsple(eatt(e), &view, toler, &t, &p, &ratio), 1);
  EXPECT_NEAR(ratio, 0.5f, 0.01f);
  EXPECT_NEAR(GeoVecLen(&p), 1.0f, 1e-3);
  const GeoLine miss{{0.5f, 0.5f, -1}, {0, 0, 2}};
  EXPECT_EQ(red_hittestsple(eatt(e), &miss, toler, &t, &p, &ratio), 0);

  float tol = 0.05f;
  GeoPoint q{1.02f * s, 1.02f * s, 0}, tang{};
  ASSERT_EQ(red_i_spleprox(&tol, eatt(e), &q, &ratio, &tang), 1);
  EXPECT_NEAR(GeoVecLen(&q), 1.0f, 1e-3);
  EXPECT_NEAR(ratio, 0.5f, 0.01f);
  EXPECT_NEAR(std::fabs(GeoDotProd(&tang, &q)), 0.0f, 1e-2);
  GeoPoint far_pt{0.5f * s, 0.5f * s, 0};
  EXPECT_EQ(red_i_spleprox(&tol, eatt(e), &far_pt, &ratio, &tang), 0);

  const GeoPlane diag{{0, 0, 0}, {s, s, 0}, {0, 0, 1}}; // x = y
  GeoPoint hit;
  ASSERT_EQ(red_intsctplansple(eatt(e), &diag, &hit, &ratio), 1);
  EXPECT_NEAR(hit.x, s, 1e-3);
  EXPECT_NEAR(ratio, 0.5f, 0.01f);

  EXPECT_NEAR(red_splelen(eatt(e)), static_cast<float>(M_PI / 2), 0.01f);

  // A parameter range below 1.5 steps is one chord: the length of a straight line's chord.
  Edge *coarse = arc(2);
  reinterpret_cast<Spl_crv *>(eatt(coarse)->geo_ptr->data)->step_size = 1.5f;
  EXPECT_NEAR(red_splelen(eatt(coarse)), std::sqrt(2.0f), 1e-4);
}

TEST_F(RedEdgefunc, SplineMinimalSubdivisionStraightAndCurved)
{
  int n_seg = 0;
  EXPECT_EQ(red_spleminsubdv(eatt(straight_spline(4, 2.0f)), &n_seg), 1);
  EXPECT_EQ(n_seg, 1);
  EXPECT_EQ(red_spleminsubdv(eatt(arc(9)), &n_seg), 0);
  EXPECT_EQ(n_seg, 3);
  EXPECT_EQ(red_spleminsubdv(eatt(arc(4)), &n_seg), 0);
  EXPECT_EQ(n_seg, 1);
}

TEST_F(RedEdgefunc, SplineSqueezeJoinsInOrderAndAcceptsAStraightNeighbour)
{
  // Removed: spline (0,0)-(2,0) with 2 intervals; remaining: straight (2,0)-(3,0).
  Vertex *a = vertex({0, 0, 0}), *b = vertex({2, 0, 0}), *c = vertex({3, 0, 0});
  Edge *del = spline_edge(a, b, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  Edge *rem = spline_edge(b, c, {{2, 0, 0}, {3, 0, 0}});
  Intrp_pts pts{};
  ASSERT_EQ(red_squeezesple(eatt(rem), eatt(del), &pts), 1);
  EXPECT_EQ(pts.n, 3);
  EXPECT_PT_NEAR(list_pt(pts, 0), (GeoPoint{0, 0, 0}), 1e-5);
  EXPECT_PT_NEAR(list_pt(pts, 3), (GeoPoint{3, 0, 0}), 1e-5);
  for (int i = 0; i < 3; ++i)
    EXPECT_LT(list_pt(pts, i).x, list_pt(pts, i + 1).x);
  free_list(&pts);
  Edge *line_rem = line_edge(b, c);
  ASSERT_EQ(red_squeezesple(eatt(line_rem), eatt(del), &pts), 1);
  EXPECT_EQ(pts.n, 3);
  EXPECT_PT_NEAR(list_pt(pts, 3), (GeoPoint{3, 0, 0}), 1e-5);
  free_list(&pts);
}

// The two edges are joined in the order their ends meet, whichever of them is kept; edges that
// do not meet end to start are refused. The arc a-b (two intervals) and the straight b-c.
TEST_F(RedEdgefunc, SplineSqueezeFollowsTheWayTheEndsMeet)
{
  Vertex *a = vertex({0, 0, 0}), *b = vertex({1, 1, 0}), *c = vertex({3, 1, 0});
  Vertex *d = vertex({5, 5, 0});
  Edge *ab = spline_edge(a, b, {{0, 0, 0}, {0.3f, 0.7f, 0}, {1, 1, 0}});
  Edge *bc = spline_edge(b, c, {{1, 1, 0}, {2, 1, 0}, {3, 1, 0}});
  Edge *cd = spline_edge(c, d, {{3, 1, 0}, {4, 3, 0}, {5, 5, 0}});
  struct Case {
    const char *name;
    Edge *kept, *removed;
    int result;
    GeoPoint first, last;
  };
  const Case cases[] = {
      {"removed ends where kept starts", bc, ab, 1, {0, 0, 0}, {3, 1, 0}},
      {"kept ends where removed starts", ab, bc, 1, {0, 0, 0}, {3, 1, 0}},
      {"ends do not meet", ab, cd, 0, {}, {}},
      {"ends do not meet, other order", cd, ab, 0, {}, {}},
  };
  std::vector<GeoPoint> joined;
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    Intrp_pts pts{};
    ASSERT_EQ(red_squeezesple(eatt(k.kept), eatt(k.removed), &pts), k.result);
    if (k.result == 0) {
      EXPECT_EQ(pts.points, nullptr);
      continue;
    }
    ASSERT_EQ(pts.n, 4);
    EXPECT_PT_NEAR(list_pt(pts, 0), k.first, 1e-5);
    EXPECT_PT_NEAR(list_pt(pts, pts.n), k.last, 1e-5);
    // The same list whichever edge is kept: the arc first, then the straight piece.
    for (int i = 0; i <= pts.n; ++i) {
      SCOPED_TRACE(i);
      if (joined.size() <= static_cast<size_t>(i)) {
        joined.push_back(list_pt(pts, i));
      } else {
        EXPECT_PT_NEAR(list_pt(pts, i), joined[static_cast<size_t>(i)], 1e-6);
      }
    }
    for (int i = 0; i < pts.n; ++i)
      EXPECT_LE(list_pt(pts, i).x, list_pt(pts, i + 1).x + 1e-6f) << i;
    free_list(&pts);
  }
}

TEST_F(RedEdgefunc, SplineReversalSwapsTheEndsAndTwiceRestores)
{
  Edge *e = arc(4);
  Spl_crv *crv = reinterpret_cast<Spl_crv *>(eatt(e)->geo_ptr->data);
  std::vector<GeoPoint> before(crv->coords, crv->coords + crv->n + 1);
  ASSERT_EQ(red_reversesple(eatt(e)->geo_ptr), 1);
  EXPECT_PT_NEAR(crv->coords[0], before.back(), 0);
  EXPECT_PT_NEAR(crv->coords[crv->n], before.front(), 0);
  red_reversesple(eatt(e)->geo_ptr);
  for (int i = 0; i <= crv->n; ++i)
    EXPECT_PT_NEAR(crv->coords[i], before[static_cast<size_t>(i)], 0);
  int order = 0;
  EXPECT_EQ(red_edgefunc_get_order(eatt(e)->geo_ptr, BSPL_EDGE, &order), 1);
  EXPECT_EQ(order, 4);
  EXPECT_EQ(red_edgefunc_get_order(nullptr, LINE_EDGE, &order), 1);
  EXPECT_EQ(order, 1);
  order = 9;
  EXPECT_EQ(red_edgefunc_get_order(nullptr, PLAN_FACE, &order), 0);
  EXPECT_EQ(order, 9);
}

// ---- Edge uses in (u, v) ----

TEST_F(RedEdgefunc, CrossingRuleIsHalfOpenAndSkipsLevelSegments)
{
  struct Case {
    GeoSurfPar a, b, p;
    int expect;
  };
  const Case cases[] = {
      {{0, 0}, {1, 0}, {2, 0}, 0},        // level segment never counts
      {{0, 0}, {0, 1}, {0.5f, 0}, 1},     // lower end counts
      {{0, 0}, {0, 1}, {0.5f, 1}, 0},     // upper end does not
      {{0, 0}, {0, 1}, {0, 0.5f}, 1},     // on the segment counts
      {{0, 0}, {0, 1}, {-0.1f, 0.5f}, 0}, // segment on the increasing-u side
      {{0, 0}, {2, 2}, {1.5f, 1}, 1},     // general segment to the left
      {{2, 2}, {0, 0}, {0.5f, 1}, 0},     // general segment to the right, ends swapped
      {{0, 0}, {2, 2}, {1, 1}, 1},        // exactly on it
  };
  for (const Case &c : cases) {
    Map_pnt mp{};
    mp.u = c.p.u;
    mp.v = c.p.v;
    EXPECT_EQ(red_eu_intrct(uv_segment(c.a, c.b), &mp), c.expect)
        << c.a.u << "," << c.a.v << " " << c.b.u << "," << c.b.v << " at " << c.p.u << "," << c.p.v;
  }
}

TEST_F(RedEdgefunc, LoopParityOnVerticesEdgesAndNearThem)
{
  // A diamond: a ray through its left and right corners is counted once or twice.
  TestFace d = face({{1, 0, 0}, {2, 1, 0}, {1, 2, 0}, {0, 1, 0}}, {{1, 0}, {2, 1}, {1, 2}, {0, 1}});
  struct Case {
    float u, v;
    int inside;
  };
  // The half-open rule counts a point on the lower-left boundary in and one on the upper or
  // right boundary out; the bottom vertex is the lower end of both its segments.
  const Case cases[] = {{1, 1, 1},       {3, 1, 0},       {1.5f, 1, 1},     {-1, 1, 0},
                        {1, 0, 0},       {1, 2, 0},       {2, 1, 0},        {0, 1, 1},
                        {0.5f, 0.5f, 1}, {0.4f, 0.5f, 0}, {1.0f, 1.999f, 1}};
  for (const Case &c : cases) {
    Map_pnt mp{};
    mp.u = c.u;
    mp.v = c.v;
    int crossings = 0;
    for (Edgeuse *eu : d.eus)
      crossings += red_eu_intrct(eu, &mp);
    EXPECT_EQ(crossings % 2, c.inside) << c.u << "," << c.v;
  }
}

TEST_F(RedEdgefunc, ProximitySnapsOntoTheSegmentAndNeverLeavesItsBox)
{
  Map_pnt mp{};
  mp.mu_tol = mp.mv_tol = 0.01f;
  // Level in v: only v moves.
  mp.u = 0.3f;
  mp.v = 0.005f;
  ASSERT_EQ(red_eu_proxmty(uv_segment({0, 0}, {1, 0.002f}), &mp), 1);
  EXPECT_FLOAT_EQ(mp.u, 0.3f);
  EXPECT_FLOAT_EQ(mp.v, 0.001f);
  // Level in u: only u moves.
  mp.u = 0.995f;
  mp.v = 0.5f;
  ASSERT_EQ(red_eu_proxmty(uv_segment({1, 0}, {1, 1}), &mp), 1);
  EXPECT_FLOAT_EQ(mp.u, 1.0f);
  EXPECT_FLOAT_EQ(mp.v, 0.5f);
  // General segment: the perpendicular foot, clamped into the box near an end.
  mp.u = 0.505f;
  mp.v = 0.495f;
  ASSERT_EQ(red_eu_proxmty(uv_segment({0, 0}, {1, 1}), &mp), 1);
  EXPECT_NEAR(mp.u, 0.5f, 1e-6);
  EXPECT_NEAR(mp.v, 0.5f, 1e-6);
  mp.u = 1.005f;
  mp.v = 1.004f;
  ASSERT_EQ(red_eu_proxmty(uv_segment({0, 0}, {1, 1}), &mp), 1);
  EXPECT_LE(mp.u, 1.0f);
  EXPECT_LE(mp.v, 1.0f);
  // Outside the band or the widened box: nothing moves.
  Map_pnt far_pt = mp;
  far_pt.u = 0.6f;
  far_pt.v = 0.4f;
  EXPECT_EQ(red_eu_proxmty(uv_segment({0, 0}, {1, 1}), &far_pt), 0);
  EXPECT_FLOAT_EQ(far_pt.u, 0.6f);
  far_pt.u = 1.02f;
  far_pt.v = 1.02f;
  EXPECT_EQ(red_eu_proxmty(uv_segment({0, 0}, {1, 1}), &far_pt), 0);
}

} // namespace
