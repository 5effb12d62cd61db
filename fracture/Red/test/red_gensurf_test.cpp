// Generated interface surfaces: step sizes, the surface-type decision, B-spline patches from
// four boundary curves and Bezier triangles from three, and the corner of an edge chain.

#include "Red/red_gensurf.h"

#include "Red/test/red_geom_test_util.h"
#include "Sas/sas_defs.h"
#include "Utl/utl_mm.h"

#include <cmath>

namespace {

// Fixture that turns corner points into the parallel arrays the surface generators take. The side
// lists stay with the fixture, while the vertex list and grid that a successful call returns
// belong to the test, which hands them to release.
class RedGensurf : public GeomTest {
protected:
  // A side list from the given points (owned by the fixture).
  Intrp_pts side(const std::vector<GeoPoint> &p)
  {
    float *pts = keep(static_cast<float *>(utl_calloc(3 * p.size(), sizeof(float))));
    for (size_t i = 0; i < p.size(); ++i) {
      pts[3 * i] = p[i].x;
      pts[3 * i + 1] = p[i].y;
      pts[3 * i + 2] = p[i].z;
    }
    return Intrp_pts{static_cast<int>(p.size()) - 1, 0, pts};
  }
  Intrp_pts straight(GeoPoint a, GeoPoint b)
  {
    return side({a, b});
  }

  // Parallel arrays: side i runs from corner i to corner i + 1, wrapping round at the end, with
  // v[i] as its start vertex and e[i] as its edge. An existing vertex or edge also needs a 1 in fv
  // or fe, which the tests set by hand.
  struct Boundary {
    std::vector<Vertex *> v;
    std::vector<Edge *> e;
    std::vector<int> fv, fe;
    std::vector<Intrp_pts> lists;
  };
  // A boundary of new straight sides through the corners (no vertices, no edges).
  Boundary new_sides(const std::vector<GeoPoint> &c)
  {
    Boundary b;
    const size_t n = c.size();
    b.v.assign(n, nullptr);
    b.e.assign(n, nullptr);
    b.fv.assign(n, 0);
    b.fe.assign(n, 0);
    for (size_t i = 0; i < n; ++i)
      b.lists.push_back(straight(c[i], c[(i + 1) % n]));
    return b;
  }
  int gen_bspl(Boundary &b, Tplgy_pts *vts, Intrp_pts *pts, int minsegs = 4, int maxsegs = 6)
  {
    int corners[4] = {0, 1, 2, 3};
    return red_gen_bsplintrface(static_cast<int>(b.v.size()), b.v.data(), b.e.data(), b.fv.data(),
                                b.fe.data(), corners, b.lists.data(), minsegs, maxsegs, vts, pts);
  }
  // Point (i, j) of a generated grid. i runs fastest along n, so a row has n + 1 points: with n =
  // 6, point (0, 3) is number 7 · 3 = 21.
  static GeoPoint grid(const Intrp_pts &pts, int i, int j)
  {
    return list_pt(pts, (pts.n + 1) * j + i);
  }
  // Frees both results. free_list clears pts->points, but vts->points keeps its old address, so
  // vts has to be filled again before another release.
  void release(Tplgy_pts *vts, Intrp_pts *pts)
  {
    if (vts->points)
      utl_free(vts->points);
    free_list(pts);
  }
};

TEST_F(RedGensurf, StepSizesUseTheIntegerQuotientOfTheCounts)
{
  // n = 2 by m = 3, u spacing 2 and v spacing 1: u extent 4, v extent 3.
  std::vector<GeoPoint> g;
  for (int j = 0; j <= 3; ++j)
    for (int i = 0; i <= 2; ++i)
      g.push_back({2.0f * i, static_cast<float>(j), 0});
  Intrp_pts pts{2, 3, reinterpret_cast<float *>(g.data())};
  GeoSurfPar step;
  // m is the larger count here, so v keeps step 1 and u gets (3 ÷ 2 = 1) × 4 / 3. A real quotient
  // of 1.5 would give 2, so the expected value tells the two apart.
  red_gen_bsplstepsize(nullptr, &pts, &step);
  EXPECT_FLOAT_EQ(step.v, 1.0f);
  EXPECT_FLOAT_EQ(step.u, 1.0f * 4.0f / 3.0f);
  // n = 5 by m = 2, unit spacing: v step (5 ÷ 2 = 2) × 2 / 5.
  g.clear();
  for (int j = 0; j <= 2; ++j)
    for (int i = 0; i <= 5; ++i)
      g.push_back({static_cast<float>(i), static_cast<float>(j), 0});
  pts = Intrp_pts{5, 2, reinterpret_cast<float *>(g.data())};
  // The knot arrays hold the count plus 5 values, 10 for n = 5 and 7 for m = 2, and start at -2 in
  // unit steps.
  float u_knots[10], v_knots[7];
  for (int i = 0; i < 10; ++i)
    u_knots[i] = static_cast<float>(i - 2);
  for (int j = 0; j < 7; ++j)
    v_knots[j] = static_cast<float>(j - 2);
  float su = 0, sv = 0;
  red_gen_bsplknotscaling(nullptr, &pts, u_knots, v_knots, &su, &sv);
  EXPECT_FLOAT_EQ(su, 1.0f);
  EXPECT_FLOAT_EQ(sv, 0.8f);
  // The knots are rewritten in place: the last u knot is 9 - 2 = 7 times 1, the last v knot 6 - 2
  // = 4 times 0.8.
  EXPECT_FLOAT_EQ(u_knots[9], 7.0f);
  EXPECT_FLOAT_EQ(v_knots[6], 4.0f * 0.8f);
}

// Runs the decision over a table of boundaries. The two bowed squares bracket the flatness limit:
// a mid point 0.04 of the chord off its side still gives a plane, 0.06 gives a B-spline patch.
TEST_F(RedGensurf, SurfaceTypeDecision)
{
  const std::vector<GeoPoint> sq = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
  struct Case {
    const char *what;
    std::vector<GeoPoint> pts;
    int bowed_side; // -1 none; else that side gets a mid point off its chord by `bow`
    float bow;
    bool spline_edge; // side 0 is an existing B-spline edge
    int result, corners;
    Geo_type type;
  };
  // A flat pentagon keeps its five corners, but one that needs a B-spline patch is reduced to
  // four. Points that span no area give result 0.
  const Case cases[] = {
      {"flat square", sq, -1, 0, false, 1, 4, PLAN_FACE},
      {"side bowed 4%", sq, 1, 0.04f, false, 1, 4, PLAN_FACE},
      {"side bowed 6%", sq, 1, 0.06f, false, 1, 4, BSPL_FACE},
      {"existing spline edge", sq, -1, 0, true, 1, 4, BSPL_FACE},
      {"curved triangle", {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, 0, 0.2f, false, 1, 3, BZIE_FACE},
      {"non-planar pentagon",
       {{0, 0, 0}, {0, 1, 0}, {1, 1.5f, 0.5f}, {2, 1, 0}, {2, 0, 0}},
       -1,
       0,
       false,
       1,
       4,
       BSPL_FACE},
      {"flat pentagon",
       {{0, 0, 0}, {0, 1, 0}, {1, 1.5f, 0}, {2, 1, 0}, {2, 0, 0}},
       -1,
       0,
       false,
       1,
       5,
       PLAN_FACE},
      {"two points", {{0, 0, 0}, {1, 0, 0}}, -1, 0, false, 0, 0, FREE_GEOT},
      {"collinear", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, -1, 0, false, 0, 0, FREE_GEOT},
  };
  for (const Case &c : cases) {
    const int n = static_cast<int>(c.pts.size());
    Boundary b = new_sides(c.pts);
    if (c.bowed_side >= 0) {
      const GeoPoint p = c.pts[static_cast<size_t>(c.bowed_side)];
      const GeoPoint q = c.pts[static_cast<size_t>((c.bowed_side + 1) % n)];
      // The offset is along z and scaled by the chord: side 0 of the triangle, of length 1, gets
      // its mid point at (0, 0.5, 0.2).
      const GeoPoint mid{0.5f * (p.x + q.x), 0.5f * (p.y + q.y),
                         0.5f * (p.z + q.z) + c.bow * GeoDist(&p, &q)};
      b.lists[static_cast<size_t>(c.bowed_side)] = side({p, mid, q});
    }
    if (c.spline_edge) {
      // The edge bends within the plane z = 0, so the expected B-spline type comes from the edge
      // itself and not from a bump out of the plane.
      b.e[0] =
          spline_edge(vertex(c.pts[0]), vertex(c.pts[1]), {c.pts[0], {0.1f, 0.5f, 0}, c.pts[1]});
      b.fe[0] = 1;
    }
    std::vector<GeoPoint> pts = c.pts;
    int corners = 0;
    Geo_type type = FREE_GEOT;
    EXPECT_EQ(red_get_intrfacetype(n, pts.data(), b.e.data(), b.fe.data(), b.lists.data(), &corners,
                                   &type),
              c.result)
        << c.what;
    if (c.result) {
      EXPECT_EQ(corners, c.corners) << c.what;
      EXPECT_EQ(type, c.type) << c.what;
    }
  }
}

TEST_F(RedGensurf, PatchFromFourNewSidesReproducesTheBoundary)
{
  Boundary b = new_sides({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
  const GeoPoint bulge{-0.1f, 0.5f, 0.2f};
  b.lists[0] = side({{0, 0, 0}, bulge, {0, 1, 0}});
  Tplgy_pts vts{};
  Intrp_pts pts{};
  ASSERT_EQ(gen_bspl(b, &vts, &pts), 1);
  EXPECT_EQ(vts.n_verts, 4);
  EXPECT_EQ(pts.n, 6);
  EXPECT_EQ(pts.m, 6);
  // Side 0 is the column i = 0 with j rising, side 1 the row j = m, side 2 the column i = n with j
  // falling, and side 3 the row j = 0.
  EXPECT_PT_NEAR(grid(pts, 0, 0), (GeoPoint{0, 0, 0}), 1e-6);
  EXPECT_PT_NEAR(grid(pts, 0, 6), (GeoPoint{0, 1, 0}), 1e-6);
  EXPECT_PT_NEAR(grid(pts, 6, 6), (GeoPoint{1, 1, 0}), 1e-6);
  EXPECT_PT_NEAR(grid(pts, 6, 0), (GeoPoint{1, 0, 0}), 1e-6);
  // The curved side passes through its middle point at the middle of its parameters.
  EXPECT_PT_NEAR(grid(pts, 0, 3), bulge, 1e-5);
  // The straight sides are cut evenly.
  for (int i = 0; i <= 6; ++i) {
    EXPECT_PT_NEAR(grid(pts, i, 6), (GeoPoint{i / 6.0f, 1, 0}), 1e-5);
    EXPECT_PT_NEAR(grid(pts, i, 0), (GeoPoint{i / 6.0f, 0, 0}), 1e-5);
  }
  release(&vts, &pts);
}

// n counts along the width w and m along the height h, and m / n follows h / w: h = 2 gives 4 by
// 8, h = 1.2 gives 5 by 6. maxsegs = 6 does not cap the longer direction. At h = 50 the ratio is
// no longer reached: n stays at minsegs = 4 and m is 100.
TEST_F(RedGensurf, NetSizeFollowsTheRatioOfOppositeCurves)
{
  struct Case {
    float h, w; // side 0 (curves 0 and 2) has length h, side 1 length w
    int n, m;
  };
  const Case cases[] = {{1, 1, 6, 6},    {2, 1, 4, 8},    {1.2f, 1, 5, 6},
                        {0.8f, 1, 6, 5}, {0.5f, 1, 8, 4}, {50, 1, 4, 100}};
  for (const Case &c : cases) {
    Boundary b = new_sides({{0, 0, 0}, {0, c.h, 0}, {c.w, c.h, 0}, {c.w, 0, 0}});
    Tplgy_pts vts{};
    Intrp_pts pts{};
    ASSERT_EQ(gen_bspl(b, &vts, &pts), 1) << c.h;
    EXPECT_EQ(pts.n, c.n) << c.h;
    EXPECT_EQ(pts.m, c.m) << c.h;
    EXPECT_PT_NEAR(grid(pts, pts.n, pts.m), (GeoPoint{c.w, c.h, 0}), 1e-5);
    release(&vts, &pts);
  }
}

TEST_F(RedGensurf, PatchTakesExistingEdgesInEitherDirection)
{
  const GeoPoint p[4] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
  for (bool reversed : {false, true}) {
    Boundary b = new_sides({p[0], p[1], p[2], p[3]});
    for (int i = 0; i < 4; ++i) {
      b.v[static_cast<size_t>(i)] = vertex(p[i]);
      b.fv[static_cast<size_t>(i)] = 1;
    }
    // Side 1, from p1 to p2, is an existing spline edge arching up in z.
    std::vector<GeoPoint> arch = {p[1], {0.5f, 1, 0.3f}, p[2]};
    Edge *e = reversed ? spline_edge(b.v[2], b.v[1], {arch[2], arch[1], arch[0]})
                       : spline_edge(b.v[1], b.v[2], arch);
    b.e[1] = e;
    b.fe[1] = 1;
    Tplgy_pts vts{};
    Intrp_pts pts{};
    ASSERT_EQ(gen_bspl(b, &vts, &pts), 1);
    // Side 1 is the row j = m, and its points have to lie within 1e-3 of the edge. The tolerance
    // is passed by address, so it is set afresh for each point.
    for (int i = 0; i <= pts.n; ++i) {
      GeoPoint q = grid(pts, i, pts.m);
      float tol = 1e-3f, ratio;
      GeoPoint tang;
      EXPECT_EQ(red_i_spleprox(&tol, eatt(e), &q, &ratio, &tang), 1) << i;
    }
    // Being near the curve says nothing about direction, so that is checked apart: x has to grow
    // from p1 to p2, however the edge is stored.
    EXPECT_LT(grid(pts, 1, pts.m).x, grid(pts, pts.n - 1, pts.m).x);
    release(&vts, &pts);
  }
}

TEST_F(RedGensurf, ShortCurveIsBalancedAgainstItsOpposite)
{
  // Curve 0 has two new sides of 0.2 and 0.8, curve 2 is one existing wavy edge whose minimal
  // subdivision asks for 8: the short curve gets 1 more on each side and 1 more on its longer.
  Boundary b = new_sides({{0, 0, 0}, {0, 0.2f, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
  b.v[3] = vertex({1, 1, 0});
  b.v[4] = vertex({1, 0, 0});
  b.fv[3] = b.fv[4] = 1;
  std::vector<GeoPoint> wave;
  for (int i = 0; i <= 32; ++i) {
    const float t = i / 32.0f;
    wave.push_back({1 + 0.05f * std::sin(static_cast<float>(M_PI) * t), 1 - t, 0});
  }
  b.e[3] = spline_edge(b.v[3], b.v[4], wave);
  b.fe[3] = 1;
  int n_min = 0;
  ASSERT_EQ(red_spleminsubdv(eatt(b.e[3]), &n_min), 0);
  // The counts below rest on this 8, so the test stops here if the edge's minimal subdivision
  // changes.
  ASSERT_EQ(n_min, 8);
  // Indices into the five points: curve 0 takes sides 0 and 1, because point 1 is not a corner,
  // and curve 2 is side 3 alone.
  int corners[4] = {0, 2, 3, 4};
  Tplgy_pts vts{};
  Intrp_pts pts{};
  ASSERT_EQ(red_gen_bsplintrface(5, b.v.data(), b.e.data(), b.fv.data(), b.fe.data(), corners,
                                 b.lists.data(), 5, 5, &vts, &pts),
            1);
  EXPECT_EQ(pts.m, 8);
  EXPECT_EQ(pts.n, 5);
  // Five segments split by the lengths 0.2 and 0.8 are 1 and 4. One more for each side makes 2 and
  // 5, and the last one makes 2 and 6, so the joint is at j = 2.
  EXPECT_PT_NEAR(grid(pts, 0, 2), (GeoPoint{0, 0.2f, 0}), 1e-6);
  EXPECT_PT_NEAR(grid(pts, 0, 8), (GeoPoint{0, 1, 0}), 1e-6);
  release(&vts, &pts);
}

TEST_F(RedGensurf, EdgeWithoutItsStartVertexIsRefused)
{
  Boundary b = new_sides({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
  b.v[1] = vertex({0, 1, 0});
  b.v[2] = vertex({1, 1, 0});
  b.e[1] = line_edge(b.v[1], b.v[2]);
  b.fe[1] = 1; // but found_vert[1] stays 0
  Tplgy_pts vts{};
  Intrp_pts pts{};
  EXPECT_EQ(gen_bspl(b, &vts, &pts), 0);
  EXPECT_EQ(vts.points, nullptr);
  EXPECT_EQ(pts.points, nullptr);
}

// The ten points come in rows of 4, 3, 2 and 1. Points 0 to 3 follow side 0, points 3, 6, 8 and 9
// follow side 1, points 0, 4, 7 and 9 lie on side 2, and point 5 is the interior one.
TEST_F(RedGensurf, BezierTriangleFromThreeSides)
{
  const GeoPoint c[3] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
  Boundary b = new_sides({c[0], c[1], c[2]});
  const GeoPoint t1{-0.1f, 1 / 3.0f, 0.1f}, t2{-0.1f, 2 / 3.0f, 0.1f};
  b.lists[0] = side({c[0], t1, t2, c[1]});
  Tplgy_pts vts{};
  Intrp_pts pts{};
  ASSERT_EQ(red_gen_bzieintrface(b.v.data(), 3, b.e.data(), 3, b.fv.data(), b.fe.data(), 0, nullptr,
                                 b.lists.data(), &vts, &pts),
            1);
  EXPECT_EQ(pts.n, 10);
  EXPECT_EQ(vts.n_verts, 3);
  EXPECT_PT_NEAR(list_pt(pts, 0), c[0], 1e-6);
  EXPECT_PT_NEAR(list_pt(pts, 1), t1, 1e-5);
  EXPECT_PT_NEAR(list_pt(pts, 2), t2, 1e-5);
  EXPECT_PT_NEAR(list_pt(pts, 3), c[1], 1e-6);
  EXPECT_PT_NEAR(list_pt(pts, 9), c[2], 1e-6);
  EXPECT_PT_NEAR(list_pt(pts, 6), (GeoPoint{1 / 3.0f, 2 / 3.0f, 0}), 1e-5);
  release(&vts, &pts);

  // Three existing corners joined by existing straight edges.
  Boundary e = new_sides({c[0], c[1], c[2]});
  Vertex *cv[3];
  for (int i = 0; i < 3; ++i) {
    cv[i] = e.v[static_cast<size_t>(i)] = vertex(c[i]);
    e.fv[static_cast<size_t>(i)] = 1;
  }
  for (int i = 0; i < 3; ++i) {
    // Edge 1 is stored from corner 2 to corner 1, against the boundary. If its own direction were
    // followed, points 6 and 8 would change places.
    e.e[static_cast<size_t>(i)] =
        i == 1 ? line_edge(cv[2], cv[1]) : line_edge(cv[i], cv[(i + 1) % 3]);
    e.fe[static_cast<size_t>(i)] = 1;
  }
  ASSERT_EQ(red_gen_bzieintrface(e.v.data(), 3, e.e.data(), 3, e.fv.data(), e.fe.data(), 3, cv,
                                 e.lists.data(), &vts, &pts),
            1);
  EXPECT_PT_NEAR(list_pt(pts, 6), (GeoPoint{1 / 3.0f, 2 / 3.0f, 0}), 1e-5);
  EXPECT_PT_NEAR(list_pt(pts, 8), (GeoPoint{2 / 3.0f, 1 / 3.0f, 0}), 1e-5);
  EXPECT_PT_NEAR(list_pt(pts, 5), (GeoPoint{1 / 3.0f, 1 / 3.0f, 0}), 1e-5);
  release(&vts, &pts);
}

TEST_F(RedGensurf, CornerOfAnEdgeChain)
{
  // Joins consecutive points by new line edges and stores every second one backwards, so the walk
  // has to go by shared vertices and not by edge direction.
  auto chain = [&](const std::vector<GeoPoint> &p, std::vector<Edge *> *edges) {
    std::vector<Vertex *> v;
    for (const GeoPoint &q : p)
      v.push_back(vertex(q));
    for (size_t i = 0; i + 1 < v.size(); ++i)
      edges->push_back(i % 2 ? line_edge(v[i + 1], v[i]) : line_edge(v[i], v[i + 1]));
    return v;
  };
  const GeoPoint down{0, 0, -1};
  Vertex *end = nullptr, *corner = nullptr;
  int found = -1;
  Orient orient = UNSPECIFIED;

  // The turns are about 17 and 5 degrees, too small to count as corners. The call still succeeds
  // and reports the far end, with found = 0.
  std::vector<Edge *> gentle;
  auto vg = chain({{0, 0, 0}, {1, 0, 0}, {2, 0.3f, 0}, {3, 0.7f, 0}}, &gentle);
  ASSERT_EQ(red_get_cornedgechain(3, gentle.data(), const_cast<GeoPoint *>(&down), vg[0], &end,
                                  &found, &corner, &orient),
            1);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(end, vg[3]);

  std::vector<Edge *> one;
  auto v1 = chain({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, &one);
  ASSERT_EQ(red_get_cornedgechain(2, one.data(), const_cast<GeoPoint *>(&down), v1[0], &end, &found,
                                  &corner, &orient),
            1);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(corner, v1[1]);
  EXPECT_EQ(orient, SAME); // (0,0) (1,0) (1,1) run clockwise seen from -z
  GeoPoint up{0, 0, 1};
  ASSERT_EQ(red_get_cornedgechain(2, one.data(), &up, v1[0], &end, &found, &corner, &orient), 1);
  EXPECT_EQ(orient, OPPOSITE);

  // Two right-angled turns, first left and then right, are refused, and found goes back to 0.
  std::vector<Edge *> two;
  auto v2 = chain({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}}, &two);
  EXPECT_EQ(red_get_cornedgechain(3, two.data(), &up, v2[0], &end, &found, &corner, &orient), 0);
  EXPECT_EQ(found, 0);

  // These two edges share no vertex, so the chain breaks after the first.
  std::vector<Edge *> broken = {one[0], two[2]};
  EXPECT_EQ(red_get_cornedgechain(2, broken.data(), &up, v1[0], &end, &found, &corner, &orient), 0);
}

// Slot i stands for the step from v[i] to v[i + 1]. The call fills el and fe where an edge already
// joins the two, in whichever direction it is stored: e32 runs against the circuit.
TEST_F(RedGensurf, CircuitFindsTheEdgesBetweenExistingNeighbours)
{
  Vertex *v[4] = {vertex({0, 0, 0}), vertex({0, 1, 0}), vertex({1, 1, 0}), vertex({1, 0, 0})};
  Edge *e01 = line_edge(v[0], v[1]);
  Edge *e32 = line_edge(v[3], v[2]);
  Vertex *vl[4] = {v[0], v[1], v[2], v[3]};
  Edge *el[4] = {};
  int fv[4] = {1, 1, 1, 1}, fe[4] = {};
  int count = -1;
  ASSERT_EQ(red_get_ecircuit(4, &count, vl, el, fv, fe), 1);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(el[0], e01);
  EXPECT_EQ(el[2], e32);
  EXPECT_EQ(fe[1], 0);
  EXPECT_EQ(fe[3], 0);
  // A vertex on the main side of a crack needs its copy chosen first: refused.
  sas_vertex(SET_FRAC_CODE, reinterpret_cast<Sas_arg>(v[2]->a_ptr), 0x0101, 0, 0);
  EXPECT_EQ(red_get_ecircuit(4, &count, vl, el, fv, fe), 0);
}

} // namespace
