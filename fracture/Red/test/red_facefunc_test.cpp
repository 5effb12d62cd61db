// Face geometry operations on a one-loop face carrying a plane, a B-spline patch or a Bezier
// triangle built straight from points.

#include "Red/red_facefunc.h"

#include "Red/test/red_geom_test_util.h"

#include <cmath>

namespace {

// Builds faces whose loop has the same numbers in space and in (u, v), so expected results can be
// read off directly. A descriptor alone is enough for operations on the surface; those that take
// the face's attribute need it attached together with its parameter range.
class RedFacefunc : public GeomTest {
protected:
  // The unit square in z = 0 as a plane face: construction vertices clockwise seen from +z, so
  // the normal is +z; u runs along x (towards the last vertex), v = n × u along y.
  TestFace plane_square()
  {
    const std::vector<GeoPoint> v = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    TestFace tf = face(v, {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    Fgeomdesc_attr *d = plane_desc(v);
    attach(tf, d, 0, 1, 0, 1);
    return tf;
  }
  // The flat patch z = 0 over an np × mp grid of unit spacing (square grids: unit steps).
  Fgeomdesc_attr *flat_bspl(int np, int mp)
  {
    std::vector<GeoPoint> grid;
    // The grid is listed row by row with i running fastest, (np + 1) × (mp + 1) points in all: 16
    // for a 3 × 3 patch.
    for (int j = 0; j <= mp; ++j)
      for (int i = 0; i <= np; ++i)
        grid.push_back({static_cast<float>(i), static_cast<float>(j), 0});
    return bspl_desc(np, mp, grid);
  }
  // The flat triangle (u, v) -> (u, v, 0).
  Fgeomdesc_attr *flat_bezier()
  {
    std::vector<GeoPoint> ten;
    // Rows of 4, 3, 2 and 1 points make the ten; u is constant along a row and v grows. The
    // reversal check at the end relies on this order.
    for (int r = 0; r < 4; ++r)
      for (int k = 0; k < 4 - r; ++k)
        ten.push_back({r / 3.0f, k / 3.0f, 0});
    return bezier_desc(ten);
  }
  TestFace patch_face(Fgeomdesc_attr *d, float u1, float v1)
  {
    // The corners equal their (u, v) values because the flat patches map (u, v) to (u, v, 0).
    TestFace tf = face({{0, 0, 0}, {0, v1, 0}, {u1, v1, 0}, {u1, 0, 0}},
                       {{0, 0}, {0, v1}, {u1, v1}, {u1, 0}});
    attach(tf, d, 0, u1, 0, v1);
    return tf;
  }
  static Map_pnt at(float u, float v)
  {
    Map_pnt mp{};
    mp.u = u;
    mp.v = v;
    return mp;
  }
};

TEST_F(RedFacefunc, PlaneRatiosEvaluationNormalAndBox)
{
  TestFace tf = plane_square();
  Fgeomdesc_attr *d = tf.att()->geo_ptr;
  float ratio[2] = {0, 0};
  red_planmaptol(d, ratio);
  EXPECT_EQ(ratio[0], 1.0f);
  EXPECT_EQ(ratio[1], 1.0f);
  Map_pnt mp = at(0.25f, 0.75f);
  GeoPoint n{};
  // The third argument asks for the normal; with 0 the last pointer may be null, as in the edge
  // test further down.
  ASSERT_EQ(red_evalplan(d, &mp, 1, &n), 1);
  EXPECT_PT_NEAR((GeoPoint{mp.x, mp.y, mp.z}), (GeoPoint{0.25f, 0.75f, 0}), 1e-6);
  EXPECT_PT_NEAR(n, (GeoPoint{0, 0, 1}), 1e-6);
  GeoPoint fn{};
  ASSERT_EQ(red_planfacenorm(tf.att(), &fn), 1);
  EXPECT_PT_NEAR(fn, n, 0);
  float box[6];
  ASSERT_EQ(red_planbox(tf.att(), box), 1);
  // The order is a minimum and maximum pair for x, y and z; the flat square has an empty z range.
  const float expect[6] = {0, 1, 0, 1, 0, 0};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(box[i], expect[i]);
}

TEST_F(RedFacefunc, LineCrossingCountsOnlyBehindTheOriginAndInsideTheLoops)
{
  TestFace tf = plane_square();
  struct Case {
    GeoLine line;
    int expect;
  };
  // The parameter t runs from the line's first point along its direction. Starting at z = 1 and
  // going up, the plane z = 0 lies at t = -1 and counts; starting at z = -1 it lies at t = 1 and
  // does not.
  const Case cases[] = {
      {{{0.5f, 0.5f, 0}, {0, 0, 1}}, 1},  // meets the face at parameter 0
      {{{0.5f, 0.5f, 1}, {0, 0, 1}}, 1},  // behind the origin
      {{{0.5f, 0.5f, -1}, {0, 0, 1}}, 0}, // in front of it
      {{{1.5f, 0.5f, 1}, {0, 0, 1}}, 0},  // outside the loop
      {{{0.5f, 0.5f, 1}, {1, 0, 0}}, 0},  // parallel
      // On the boundary, or outside it by rounding only: still a hit, so that a ray through
      // the edge between two faces is not lost by both.
      {{{1, 0.5f, 1}, {0, 0, 1}}, 1},
      {{{1 + 1e-6f, 0.5f, 1}, {0, 0, 1}}, 1},
      {{{0.5f, -1e-6f, 1}, {0, 0, 1}}, 1},
      {{{1 + 1e-6f, 1 + 1e-6f, 1}, {0, 0, 1}}, 1},
      {{{1.001f, 0.5f, 1}, {0, 0, 1}}, 0}, // beyond rounding
      {{{0.5f, -0.001f, 1}, {0, 0, 1}}, 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(red_intsctlineplan(tf.att(), &c.line), c.expect)
        << c.line.d.x << " " << c.line.d.y << " " << c.line.d.z;
}

TEST_F(RedFacefunc, PlaneProximityPickEdgeAndReversal)
{
  TestFace tf = plane_square();
  Fgeomdesc_attr *d = tf.att()->geo_ptr;
  Map_pnt mp{};
  mp.c_tol = 0.1f;
  mp.x = 0.2f;
  mp.y = 0.6f;
  mp.z = 0.05f;
  // A near point is moved onto the plane and gets its u and v: 0.05 is within c_tol = 0.1, so z
  // becomes 0.
  ASSERT_EQ(red_i_planprox(d, &mp), 1);
  EXPECT_FLOAT_EQ(mp.z, 0.0f);
  EXPECT_NEAR(mp.u, 0.2f, 1e-6);
  EXPECT_NEAR(mp.v, 0.6f, 1e-6);
  // Copied after the snap, so z is already 0 and only leaving the square can cause the refusal.
  Map_pnt outside = mp;
  outside.x = 1.5f;
  outside.z = 0.0f;
  EXPECT_EQ(red_i_planprox(d, &outside), 0);
  Map_pnt high = mp;
  // Above the square, but 0.2 is more than c_tol.
  high.z = 0.2f;
  EXPECT_EQ(red_i_planprox(d, &high), 0);

  const GeoLine line{{0.3f, 0.4f, 2}, {0, 0, -1}};
  float t = 0;
  Map_pnt hit{};
  // The pick accepts a hit ahead of the origin: 2 - t = 0 gives t = 2. The crossing count in the
  // test above takes only t up to 0.
  ASSERT_EQ(red_hittestplan(d, &line, &t, &hit), 1);
  EXPECT_NEAR(t, 2.0f, 1e-6);
  EXPECT_NEAR(hit.u, 0.3f, 1e-6);
  const GeoLine wide{{3, 0.4f, 2}, {0, 0, -1}};
  EXPECT_EQ(red_hittestplan(d, &wide, &t, &hit), 0);

  Map_pnt ends[2] = {at(0, 0), at(1, 1)};
  // at fills in only u and v; evaluating adds x, y and z before the ends are used for the edge.
  red_evalplan(d, &ends[0], 0, nullptr);
  red_evalplan(d, &ends[1], 0, nullptr);
  Geo_type type = FREE_GEOT;
  Intrp_pts pts{};
  ASSERT_EQ(red_planedgedesc(d, ends, &type, &pts), 1);
  EXPECT_EQ(type, LINE_EDGE);
  // n counts intervals, so a straight edge has n = 1 and its points are 0 and 1. The caller frees
  // the list.
  EXPECT_EQ(pts.n, 1);
  EXPECT_PT_NEAR(list_pt(pts, 1), (GeoPoint{1, 1, 0}), 0);
  free_list(&pts);

  GeoPoly *poly = reinterpret_cast<GeoPoly *>(d->data);
  // Copies, because the reversal rewrites the polygon in place.
  const GeoPoint first = poly->verts[0], n0 = poly->n;
  ASSERT_EQ(red_reverseplan(d), 1);
  EXPECT_PT_NEAR(poly->n, (GeoPoint{-n0.x, -n0.y, -n0.z}), 1e-6);
  // The point a follows the first vertex, which after the reversal is the former last one, (1, 0,
  // 0).
  EXPECT_PT_NEAR(poly->a, (GeoPoint{1, 0, 0}), 0);
  red_reverseplan(d);
  EXPECT_PT_NEAR(poly->verts[0], first, 0);
  EXPECT_PT_NEAR(poly->n, n0, 1e-6);
}

TEST_F(RedFacefunc, StubsAnswerZero)
{
  TestFace tf = plane_square();
  Vertex *v = nullptr;
  Tplgy_pts vts{};
  Intrp_pts pts{};
  EXPECT_EQ(red_intsctplanplan(nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(red_splitbspl(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(red_squeezeplan(tf.att(), tf.att(), tf.edges[0], &v, &vts, &pts), 0);
  EXPECT_EQ(red_squeezebzie(tf.att(), tf.att(), tf.edges[0], &v, &vts, &pts), 0);
  // A B-spline merge refuses plane faces and leaves both lists empty.
  EXPECT_EQ(red_squeezebspl(tf.att(), tf.att(), tf.edges[0], &v, &vts, &pts), 0);
  EXPECT_EQ(vts.points, nullptr);
  EXPECT_EQ(pts.points, nullptr);
}

TEST_F(RedFacefunc, BsplineOperations)
{
  Fgeomdesc_attr *d = flat_bspl(3, 3);
  TestFace tf = patch_face(d, 3, 3);
  float ratio[2];
  ASSERT_EQ(red_bsplmaptol(d, ratio), 1);
  EXPECT_NEAR(ratio[0], 1.0f, 1e-4);
  EXPECT_NEAR(ratio[1], 1.0f, 1e-4);
  Map_pnt mp = at(1, 2);
  GeoPoint n;
  ASSERT_EQ(red_evalbspl(d, &mp, 1, &n), 1);
  EXPECT_PT_NEAR((GeoPoint{mp.x, mp.y, mp.z}), (GeoPoint{1, 2, 0}), 1e-5);
  // Only the direction up to sign is fixed here; the face normal below must then agree with it,
  // sign included.
  EXPECT_NEAR(std::fabs(n.z), 1.0f, 1e-5);
  GeoPoint fn;
  ASSERT_EQ(red_bsplfacenorm(tf.att(), &fn), 1);
  EXPECT_PT_NEAR(fn, n, 1e-5);
  float box[6];
  ASSERT_EQ(red_bsplbox(tf.att(), box), 1);
  EXPECT_NEAR(box[0], 0, 1e-5);
  EXPECT_NEAR(box[1], 3, 1e-5);
  EXPECT_NEAR(box[3], 3, 1e-5);

  const GeoLine down{{1.5f, 1.5f, 1}, {0, 0, -1}};
  float t;
  Map_pnt hit{};
  ASSERT_EQ(red_hittestbspl(d, &down, &t, &hit), 1);
  EXPECT_NEAR(hit.u, 1.5f, 1e-4);
  EXPECT_NEAR(t, 1.0f, 1e-4);
  const GeoLine up{{1.5f, 1.5f, 1}, {0, 0, 1}};
  EXPECT_EQ(red_intsctlinebspl(tf.att(), &up), 1); // hit at t = -1
  // The pick and the crossing count look opposite ways along a line: down meets the patch at t =
  // 1, which the pick reports and the count ignores.
  EXPECT_EQ(red_intsctlinebspl(tf.att(), &down), 0);

  Map_pnt near_pt{};
  near_pt.c_tol = 0.1f;
  near_pt.x = 2;
  near_pt.y = 1;
  near_pt.z = 0.12f;
  EXPECT_EQ(red_i_bsplprox(d, &near_pt), 0); // 1.2 c_tol is not near on a B-spline face
  near_pt.z = 0.05f;
  ASSERT_EQ(red_i_bsplprox(d, &near_pt), 1);
  EXPECT_NEAR(near_pt.z, 0, 1e-5);
  EXPECT_NEAR(near_pt.u, 2, 1e-4);

  Spl_qua *qua = reinterpret_cast<Spl_qua *>(d->data);
  // n is the index of the last point, not the number of points. Both are copied because the
  // reversal reorders coords in place.
  const GeoPoint c0 = qua->coords[0], cn = qua->coords[qua->n];
  ASSERT_EQ(red_reversebspl(d), 1);
  EXPECT_PT_NEAR(qua->coords[0], cn, 0);
  EXPECT_PT_NEAR(qua->coords[qua->n], c0, 0);
}

TEST_F(RedFacefunc, NewEdgeSegmentCountsFollowTheKnotSteps)
{
  // A strip 60 knot steps long in u.
  Fgeomdesc_attr *d = flat_bspl(60, 60);
  struct Case {
    float ub;
    int n;
  };
  // The expected counts fit two intervals per knot step, held between 2 and 60: 10 steps give 20
  // and 30 give 60, while 60 steps would give 120 and stay at 60, and 0.2 of a step is raised to
  // 2.
  for (const Case &c : {Case{30, 60}, Case{60, 60}, Case{10, 20}, Case{0.2f, 2}}) {
    Map_pnt ends[2] = {at(0, 1), at(c.ub, 1)};
    Geo_type type = FREE_GEOT;
    Intrp_pts pts{};
    ASSERT_EQ(red_bspledgedesc(d, ends, &type, &pts), 1);
    EXPECT_EQ(type, BSPL_EDGE);
    EXPECT_EQ(pts.n, c.n) << c.ub;
    EXPECT_PT_NEAR(list_pt(pts, pts.n), (GeoPoint{c.ub, 1, 0}), 1e-3);
    free_list(&pts);
  }
  // Parameters beyond the patch are clamped into it.
  Map_pnt ends[2] = {at(-5, 1), at(2, 1)};
  Geo_type type;
  Intrp_pts pts{};
  ASSERT_EQ(red_bspledgedesc(d, ends, &type, &pts), 1);
  EXPECT_PT_NEAR(list_pt(pts, 0), (GeoPoint{0, 1, 0}), 1e-4);
  free_list(&pts);
}

TEST_F(RedFacefunc, BezierOperationsIncludingTheWiderProximityAnswer)
{
  Fgeomdesc_attr *d = flat_bezier();
  TestFace tf = face({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {{0, 0}, {0, 1}, {1, 0}});
  // The range is the box around the triangle, so a point inside it can still lie outside the loop.
  attach(tf, d, 0, 1, 0, 1);
  float ratio[2];
  ASSERT_EQ(red_bziemaptol(d, ratio), 1);
  EXPECT_NEAR(ratio[0], 1.0f, 1e-4);
  EXPECT_NEAR(ratio[1], 1.0f, 1e-4);
  Map_pnt mp = at(0.25f, 0.5f);
  GeoPoint n;
  ASSERT_EQ(red_evalbzie(d, &mp, 1, &n), 1);
  EXPECT_PT_NEAR((GeoPoint{mp.x, mp.y, mp.z}), (GeoPoint{0.25f, 0.5f, 0}), 1e-5);
  GeoPoint fn;
  ASSERT_EQ(red_bziefacenorm(tf.att(), &fn), 1);
  EXPECT_NEAR(std::fabs(fn.z), 1.0f, 1e-5);
  float box[6];
  ASSERT_EQ(red_bziebox(tf.att(), box), 1);
  EXPECT_NEAR(box[1], 1, 1e-5);
  EXPECT_NEAR(box[3], 1, 1e-5);

  const GeoLine up{{0.2f, 0.2f, 1}, {0, 0, 1}};
  EXPECT_EQ(red_intsctlinebzie(tf.att(), &up), 1);
  // Inside the parameter box but off the triangle, since 0.8 + 0.8 is more than 1.
  const GeoLine outside{{0.8f, 0.8f, 1}, {0, 0, 1}};
  EXPECT_EQ(red_intsctlinebzie(tf.att(), &outside), 0);
  float t;
  Map_pnt hit{};
  const GeoLine down{{0.2f, 0.3f, 1}, {0, 0, -1}};
  ASSERT_EQ(red_hittestbzie(d, &down, &t, &hit), 1);
  EXPECT_NEAR(hit.v, 0.3f, 1e-4);

  Map_pnt p{};
  p.c_tol = 0.1f;
  p.x = 0.2f;
  p.y = 0.2f;
  p.z = 0.12f;
  // An answer of 2 means near only within 1.5 times the tolerance: 0.12 is over 0.1 but under
  // 0.15. The point is still snapped, and c_tol is left at the wider value.
  ASSERT_EQ(red_i_bzieprox(d, &p), 2);
  EXPECT_NEAR(p.c_tol, 0.15f, 1e-6);
  EXPECT_NEAR(p.z, 0, 1e-5);
  p.z = 0.05f;
  EXPECT_EQ(red_i_bzieprox(d, &p), 1);
  // The tolerance has to be set back because the first call widened it to 0.15. The height 0.2
  // then exceeds even the wider band, so the answer is 0.
  p.c_tol = 0.1f;
  p.z = 0.2f;
  EXPECT_EQ(red_i_bzieprox(d, &p), 0);

  Map_pnt ends[2] = {at(0, 0), at(1, 0)};
  Geo_type type;
  Intrp_pts pts{};
  ASSERT_EQ(red_bzieedgedesc(d, ends, &type, &pts), 1);
  EXPECT_EQ(type, BSPL_EDGE);
  EXPECT_EQ(pts.n, 60);
  EXPECT_PT_NEAR(list_pt(pts, 60), (GeoPoint{1, 0, 0}), 1e-5);
  free_list(&pts);

  Spl_tri *tri = reinterpret_cast<Spl_tri *>(d->data);
  GeoPoint old[10];
  std::copy(tri->coords, tri->coords + 10, old);
  ASSERT_EQ(red_reversebzie(d), 1);
  // The reversal turns each row of the ten points round. The rows start at 0, 4, 7 and 9, so place
  // 4 takes old point 6, place 7 takes old point 8, and the single point 9 stays.
  const int perm[10] = {3, 2, 1, 0, 6, 5, 4, 8, 7, 9};
  for (int i = 0; i < 10; ++i)
    EXPECT_PT_NEAR(tri->coords[i], old[perm[i]], 0);
}

} // namespace
