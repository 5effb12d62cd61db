/*
 * Checks the geometry functions for points, lines, planes, polygons, rotations, angles and small
 * matrices against values worked out by hand. The tests share the fixture Geo, which puts the
 * global tolerance back after each of them, so one that changes it does not affect the next.
 * Results are often preloaded with odd values, because functions differ in what they do on
 * failure: some leave the output alone, the matrix inverses clear it, and others still write it.
 * The polygon tests share one unit square.
 */
#include "Geo/geo_defs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float pi_f = 3.1415927f;

// The bound applies to each component separately, not to the distance between the points.
void
expect_pt(const GeoPoint &p, float x, float y, float z, float tol = 1e-5f)
{
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
  EXPECT_NEAR(p.z, z, tol);
}

// Restores the global tolerance whatever a test does to it.
class Geo : public testing::Test {
protected:
  void SetUp() override
  {
    GeoGetTolerance(&saved_);
  }
  // The test framework also runs this after a failed ASSERT has left the test body early, so a
  // changed tolerance cannot leak into later tests.
  void TearDown() override
  {
    GeoSetTolerance(saved_);
  }
  float saved_ = 0.0f;
};

// The unit square in z = 0, counter-clockwise seen from +z.
const GeoPoint square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

// GeoGenPoly is used here for the frame of the polygon (a, u, v, n), while the vertex list is
// attached by hand. The polygon points at the shared constant array, so nothing may write through
// verts.
GeoPoly
square_poly()
{
  GeoPoly poly{};
  int n = 4;
  EXPECT_EQ(GeoGenPoly(&n, square, &poly), GeoValid);
  poly.n_verts = 4;
  poly.verts = const_cast<GeoPoint *>(square);
  return poly;
}

} // namespace

TEST_F(Geo, ToleranceStartsAtOneEMinusTenAndReadsBackAsSet)
{
  float tol = 0.0f;
  GeoGetTolerance(&tol);
  EXPECT_EQ(tol, 1e-10f);
  // The setter is given a double and the getter delivers a float, so the comparison is with
  // 0.0001f.
  GeoSetTolerance(0.0001);
  GeoGetTolerance(&tol);
  EXPECT_EQ(tol, 0.0001f);
}

TEST_F(Geo, VectorArithmetic)
{
  // Worked values: a·b = -2 + 1 + 12 = 11, a × b = (6.5, -10, 4.5), and its product with c is -10
  // - 4.5 = -14.5.
  GeoPoint a = {1, 2, 3}, b = {-2, 0.5f, 4}, c = {0, 1, -1}, out;
  EXPECT_FLOAT_EQ(GeoDotProd(&a, &b), 11.0f);
  GeoCrossProd(&a, &b, &out);
  expect_pt(out, 6.5f, -10.0f, 4.5f);
  EXPECT_FLOAT_EQ(GeoTripleProd(&a, &b, &c), -14.5f);
  EXPECT_FLOAT_EQ(GeoVecLen(&a), std::sqrt(14.0f));
  EXPECT_FLOAT_EQ(GeoDist(&a, &b), std::sqrt(9.0f + 2.25f + 1.0f));
  GeoDiffVec(&a, &b, &out);
  expect_pt(out, 3, 1.5f, -1);
  GeoSumVec(&a, &b, &out);
  expect_pt(out, -1, 2.5f, 7);
  // GeoLinCombVec takes its factors by pointer and GeoVecLinComb by value. Both must give -2a + 3b
  // = (-8, -2.5, 6).
  float s = -2.0f, s2 = 3.0f;
  GeoProdScalVec(&a, &s, &out);
  expect_pt(out, -2, -4, -6);
  GeoLinCombVec(&a, &s, &b, &s2, &out);
  expect_pt(out, -8, -2.5f, 6);
  GeoVecLinComb(-2.0f, &a, 3.0f, &b, &out);
  expect_pt(out, -8, -2.5f, 6);
  // The vector is normalised in place. The ratio z/x = 3 shows that its direction is kept.
  out = a;
  GeoVecNormalize(&out, &out);
  EXPECT_NEAR(GeoVecLen(&out), 1.0f, 1e-6f);
  EXPECT_NEAR(out.z / out.x, 3.0f, 1e-5f);
  const GeoPoint pts[3] = {a, b, c};
  int n = 3;
  GeoCentroid(&n, pts, &out);
  expect_pt(out, -1.0f / 3, 3.5f / 3, 2.0f);
  float m[3][3];
  // Entry [i][j] is a's component i times b's component j, so m[2][1] = 3 x 0.5 and m[0][2] = 1 x
  // 4.
  GeoDyadProd(&a, &b, m);
  EXPECT_FLOAT_EQ(m[2][1], 1.5f);
  EXPECT_FLOAT_EQ(m[0][2], 4.0f);
  // Here b·c = 0.5 - 4 = -3.5, and -3.5 times (1,2,3) gives the expected vector.
  GeoProdMatrVec(m, &c, &out); // (a bᵀ) c = a (b·c)
  expect_pt(out, -3.5f, -7.0f, -10.5f);
}

TEST_F(Geo, NullVectorIsStrictlyBelowToleranceInEveryComponent)
{
  float one = 1.0f;
  // A component equal to the tolerance already makes the vector non-null. The second row has a
  // length of about 1.14 and still counts as null, so the components decide and not the length.
  const struct {
    GeoPoint v;
    GeoPredicate expect;
  } cases[] = {
      {{1, 0, 0}, GeoFalse},
      {{0.5f, -0.5f, 0.9f}, GeoTrue},
      {{0, 0, -1}, GeoFalse},
      {{0, 0, 0}, GeoTrue},
  };
  for (const auto &c : cases)
    EXPECT_EQ(GeoNullVec(&c.v, &one), c.expect) << c.v.x << " " << c.v.y << " " << c.v.z;
}

TEST_F(Geo, LinesAndPlanesEvaluate)
{
  GeoPoint p0 = {1, 1, 1}, p1 = {3, 1, 2}, p2 = {1, 4, 1}, out;
  GeoLine line;
  GeoGenLine(&p0, &p1, &line);
  // The line is p0 + t (p1 - p0): half of (2,0,1) added to (1,1,1) gives (2, 1, 1.5). The plane
  // does the same with two directions.
  GeoPointPar t = 0.5f;
  GeoEvalLine(&t, &line, &out);
  expect_pt(out, 2, 1, 1.5f);
  GeoPlane plane;
  GeoGenPlane(&p0, &p1, &p2, &plane);
  GeoSurfPar par = {1, 1};
  GeoEvalPlane(&par, &plane, &out);
  expect_pt(out, 3, 4, 2);
  GeoPlanEqn eqn;
  GeoGenPlanEqn(&p0, &p1, &p2, &eqn);
  // Normal (2,0,1) × (0,3,0) = (−3,0,6), normalised.
  float r5 = std::sqrt(5.0f);
  // The normal is (-1,0,2)/√5. The plane passes through (1,1,1), so d is minus their product,
  // -1/√5.
  EXPECT_NEAR(eqn.a, -1 / r5, 1e-6f);
  EXPECT_NEAR(eqn.b, 0, 1e-6f);
  EXPECT_NEAR(eqn.c, 2 / r5, 1e-6f);
  EXPECT_NEAR(eqn.d, -1 / r5, 1e-6f);
}

TEST_F(Geo, SideOfPlaneIsOnOnlyWithinTolerance)
{
  // For the plane z = 0 the signed distance is z itself. The default tolerance of 1e-10 lies
  // between the 5e-11 and 2e-10 used in the rows.
  GeoPlanEqn z0 = {0, 0, 1, 0};
  const struct {
    float z;
    GeoPtTest expect;
  } cases[] = {{5e-11f, GeoOn},    {-5e-11f, GeoOn},    {0, GeoOn},
               {2e-10f, GeoAbove}, {-2e-10f, GeoBelow}, {3, GeoAbove}};
  for (const auto &c : cases) {
    GeoPoint p = {7, -3, c.z};
    EXPECT_EQ(GeoSideofPlan(&z0, &p), c.expect) << c.z;
  }
}

TEST_F(Geo, FramesAreRightHandedAndOrthonormal)
{
  // Requires n × u = v, with u and n of unit length and at right angles. The length of v follows
  // from these and needs no check of its own.
  auto check_frame = [](const GeoNormPlane &np) {
    GeoPoint nu;
    GeoCrossProd(&np.n, &np.u, &nu);
    expect_pt(nu, np.v.x, np.v.y, np.v.z);
    EXPECT_NEAR(GeoVecLen(&np.u), 1, 1e-6f);
    EXPECT_NEAR(GeoVecLen(&np.n), 1, 1e-6f);
    EXPECT_NEAR(GeoDotProd(&np.u, &np.n), 0, 1e-6f);
  };
  // The two directions are neither of unit length nor perpendicular. The frame keeps the direction
  // of the first as u, takes n from their cross product (0,0,10), and rebuilds v at right angles
  // to both.
  GeoPlane plane = {{1, 2, 3}, {2, 0, 0}, {1, 5, 0}};
  GeoNormPlane np;
  GeoPlanToNormPlan(&plane, &np);
  expect_pt(np.a, 1, 2, 3);
  expect_pt(np.u, 1, 0, 0);
  expect_pt(np.n, 0, 0, 1);
  check_frame(np);

  // A normal along x: n × x is null, the frame comes from n × y.
  GeoPoint pt = {4, 5, 6}, nx = {3, 0, 0};
  GeoPtNormToParPlan(&pt, &nx, &np);
  expect_pt(np.a, 4, 5, 6);
  expect_pt(np.n, 1, 0, 0);
  expect_pt(np.u, 0, 0, 1);
  check_frame(np);

  // Origins on the first axis with a coefficient above the tolerance.
  const struct {
    GeoPlanEqn eqn;
    GeoPoint origin;
  } cases[] = {
      {{2, 0, 0, -4}, {2, 0, 0}},
      {{0, 1, 1, -3}, {0, 3, 0}},
      {{0, 0, -2, 5}, {0, 0, 2.5f}},
      {{1, 1, 1, 0}, {0, 0, 0}},
  };
  // The origin solves the equation on one axis with the other coordinates at 0: 2x - 4 = 0 gives x
  // = 2, and -2z + 5 = 0 gives z = 2.5. For (0,1,1,-3) the x coefficient is 0, so y = 3 is used.
  for (const auto &c : cases) {
    GeoPlanEqnToParPlan(&c.eqn, &np);
    expect_pt(np.a, c.origin.x, c.origin.y, c.origin.z);
    GeoPoint raw = {c.eqn.a, c.eqn.b, c.eqn.c};
    // The product equals the length of the raw normal only if n points the same way, so a frame
    // with its normal reversed would fail here.
    EXPECT_NEAR(GeoDotProd(&np.n, &raw), GeoVecLen(&raw), 1e-5f);
    check_frame(np);
  }
}

TEST_F(Geo, OnPlaneByDistanceToOriginOrSmallCosine)
{
  GeoNormPlane np = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  // The angle matters, not only the height. The point (5, 5, 0.01) is accepted with a cosine to
  // the normal of about 0.0014, while (0, 0, 0.001) is nearer to the plane but lies straight along
  // the normal and is refused.
  const struct {
    GeoPoint p;
    GeoPredicate expect;
  } cases[] = {{{0, 0, 0}, GeoTrue},
               {{5, 5, 0.01f}, GeoTrue},
               {{1, 0, 0.5f}, GeoFalse},
               {{0, 0, 1e-3f}, GeoFalse}};
  for (const auto &c : cases)
    EXPECT_EQ(GeoIsOnPlane(&c.p, &np), c.expect) << c.p.x << " " << c.p.z;
}

TEST_F(Geo, ProjectionIntoPlaneFailsForTheNormal)
{
  // Only directions take part, so the plane's origin (9,9,9) has no influence. A vector along the
  // normal has no projection, and the output then keeps its old value.
  GeoPlane plane = {{9, 9, 9}, {1, 0, 0}, {0, 1, 0}};
  GeoPoint v = {1, 2, 3}, out = {7, 7, 7};
  EXPECT_EQ(GeoProjVecPlane(&v, &plane, &out), GeoValid);
  expect_pt(out, 1, 2, 0);
  GeoPoint nrm = {0, 0, 5};
  out = {7, 7, 7};
  EXPECT_EQ(GeoProjVecPlane(&nrm, &plane, &out), GeoInvalid);
  expect_pt(out, 7, 7, 7);
}

TEST_F(Geo, LinePlaneIntersection)
{
  GeoPlane plane = {{1, 1, 2}, {2, 0, 0}, {0, 4, 0}}; // z = 2, u along x/2, v along y/4
  // In the first row z = 2 is reached at t = 2 in (3,3,2). Relative to the plane's origin that is
  // (2,2,0), so u = 2/2 = 1 and v = 2/4 = 0.5. A negative t is valid, as the line has no start.
  const struct {
    GeoLine line;
    GeoStatus status;
    float t, u, v;
  } cases[] = {
      {{{3, 3, 0}, {0, 0, 1}}, GeoValid, 2, 1, 0.5f},
      {{{3, 3, 5}, {0, 0, 1}}, GeoValid, -3, 1, 0.5f}, // behind the line's origin
      {{{0, 0, 0}, {1, 1, 1}}, GeoValid, 2, 0.5f, 0.25f},
      {{{0, 0, 0}, {1, 1, 0}}, GeoInvalid, 0, 0, 0}, // parallel
      {{{0, 0, 2}, {0, 1, 0}}, GeoInvalid, 0, 0, 0}, // in the plane
  };
  for (const auto &c : cases) {
    GeoPoint pt = {-1, -1, -1};
    GeoPointPar t = -99;
    GeoSurfPar par = {-99, -99};
    ASSERT_EQ(GeoIntscLinePlane(&c.line, &plane, &pt, &t, &par), c.status);
    // Without an intersection there is nothing to compare; only t is checked for having stayed as
    // it was.
    if (c.status != GeoValid) {
      EXPECT_EQ(t, -99);
      continue;
    }
    EXPECT_NEAR(t, c.t, 1e-5f);
    EXPECT_NEAR(par.u, c.u, 1e-5f);
    EXPECT_NEAR(par.v, c.v, 1e-5f);
    // Evaluating the plane at the returned parameters must lead back to the returned point, so the
    // two outputs are checked against each other.
    GeoPoint on;
    GeoEvalPlane(&par, &plane, &on);
    expect_pt(pt, on.x, on.y, on.z);
  }
}

TEST_F(Geo, CommonPerpendicularOfSkewLinesAndParallelLines)
{
  // The lines come closest at (4,2,3) and (4,2,7): 1 + 2t = 4 gives t1 = 1.5, and -1 + 3t = 2
  // gives t2 = 1. The direction of l3 is the cross product (0,0,6), not the gap of 4 between the
  // lines, so t3 = 4/6.
  GeoLine l1 = {{1, 2, 3}, {2, 0, 0}};
  GeoLine l2 = {{4, -1, 7}, {0, 3, 0}};
  GeoLine l3;
  GeoPointPar t1, t2, t3;
  ASSERT_EQ(GeoPerpLine(&l1, &l2, &l3, &t1, &t2, &t3), GeoValid);
  EXPECT_NEAR(t1, 1.5f, 1e-5f);
  EXPECT_NEAR(t2, 1.0f, 1e-5f);
  EXPECT_NEAR(t3, 2.0f / 3, 1e-5f);
  expect_pt(l3.d, 4, 2, 3);
  expect_pt(l3.e, 0, 0, 6);
  GeoPoint end, on2;
  GeoEvalLine(&t3, &l3, &end);
  GeoEvalLine(&t2, &l2, &on2);
  expect_pt(end, on2.x, on2.y, on2.z);

  // The different length of the direction must not hide that the lines are parallel. The
  // parameters are left unwritten.
  GeoLine par = {{0, 5, 0}, {4, 0, 0}};
  t1 = t2 = t3 = -9;
  EXPECT_EQ(GeoPerpLine(&l1, &par, &l3, &t1, &t2, &t3), GeoInvalid);
  EXPECT_EQ(t1, -9);
}

TEST_F(Geo, ClosestPointsOnLineAndPlane)
{
  // The point's x is 6 beyond the start and the direction is 2 long, which gives t = 3, past the
  // end at t = 1.
  GeoLine line = {{1, 0, 0}, {2, 0, 0}};
  GeoPoint p = {7, 3, -1}, c;
  GeoPointPar t;
  GeoClstPtLine(&line, &p, &c, &t);
  EXPECT_NEAR(t, 3, 1e-6f); // not clamped
  expect_pt(c, 7, 0, 0);

  // Frame in the plane x = 2 with u = y, v = z, n = x.
  GeoNormPlane np = {{2, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
  // Relative to the frame's origin the point is (5,3,-1): 3 along u, -1 along v, and 5 along n as
  // the distance.
  GeoSurfPar par;
  GeoClstPtNormPlane(&np, &p, &c, &par);
  EXPECT_NEAR(par.u, 3, 1e-6f);
  EXPECT_NEAR(par.v, -1, 1e-6f);
  expect_pt(c, 2, 3, -1);
  EXPECT_NEAR(GeoDistPtNormPlane(&np, &p), 5, 1e-6f);
}

TEST_F(Geo, LeastSquaresPlane)
{
  int n4 = 4;
  GeoPlanEqn eqn;
  // z = 2: the fit gives the unit normal and d = −1/L.
  const GeoPoint raised[4] = {{0, 0, 2}, {1, 0, 2}, {1, 1, 2}, {0, 3, 2}};
  // The vector (0, 0, 0.5) gives 1 when multiplied with each of the points. Its length L is 0.5,
  // so the scaled equation has d = -2.
  ASSERT_EQ(GeoLstSqrPlanEqn(&n4, raised, &eqn), GeoValid);
  EXPECT_NEAR(eqn.a, 0, 1e-6f);
  EXPECT_NEAR(eqn.b, 0, 1e-6f);
  EXPECT_NEAR(eqn.c, 1, 1e-6f);
  EXPECT_NEAR(eqn.d, -2, 1e-5f);

  // x + y + z = 3 sampled at five points.
  int n5 = 5;
  const GeoPoint tilted[5] = {{3, 0, 0}, {0, 3, 0}, {0, 0, 3}, {1, 1, 1}, {2, 2, -1}};
  ASSERT_EQ(GeoLstSqrPlanEqn(&n5, tilted, &eqn), GeoValid);
  float r3 = 1 / std::sqrt(3.0f);
  EXPECT_NEAR(eqn.a, r3, 1e-5f);
  EXPECT_NEAR(eqn.b, r3, 1e-5f);
  EXPECT_NEAR(eqn.c, r3, 1e-5f);
  EXPECT_NEAR(eqn.d, -3 * r3, 1e-5f);

  // Through the origin the system is singular: the first non-collinear consecutive triple.
  const GeoPoint flat[4] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}};
  // The first three points lie on one line, so the plane comes from the second to the fourth:
  // (1,0,0) × (1,1,0) = (0,0,1).
  ASSERT_EQ(GeoLstSqrPlanEqn(&n4, flat, &eqn), GeoValid);
  EXPECT_NEAR(eqn.a, 0, 1e-6f);
  EXPECT_NEAR(eqn.b, 0, 1e-6f);
  EXPECT_NEAR(eqn.c, 1, 1e-6f);
  EXPECT_NEAR(eqn.d, 0, 1e-6f);

  const GeoPoint line[4] = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}};
  GeoPlanEqn untouched = {9, 9, 9, 9};
  // With every point on one line there is no triple to fall back on, and the caller's equation
  // stays untouched.
  EXPECT_EQ(GeoLstSqrPlanEqn(&n4, line, &untouched), GeoInvalid);
  EXPECT_EQ(untouched.a, 9);
}

TEST_F(Geo, PolygonNormalAndFrameOfTheSquare)
{
  int n = 4;
  GeoPoint nrm;
  // The vertices run counter-clockwise seen from +z, yet the normal is -z: its sign is opposite to
  // the right-hand rule.
  ASSERT_EQ(GeoPolyNormal(&n, square, &nrm), GeoValid);
  expect_pt(nrm, 0, 0, -1);
  GeoPoly poly = square_poly();
  // For this square the polygon parameter u runs along y and v along x. Tests that pass or read
  // parameters depend on this swap.
  expect_pt(poly.a, 0, 0, 0);
  expect_pt(poly.u, 0, 1, 0);
  expect_pt(poly.v, 1, 0, 0);
  expect_pt(poly.n, 0, 0, -1);

  int n3 = 3;
  const GeoPoint tri[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  ASSERT_EQ(GeoPolyNormal(&n3, tri, &nrm), GeoValid);
  expect_pt(nrm, 0, 0, -1);

  // No area: collinear vertices. The normal comes back as the unnormalised (zero) sum, never
  // as whatever the caller's variable held; the frame stays as it was.
  const GeoPoint flat[4] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
  GeoPoint sum = {5, 5, 5};
  EXPECT_EQ(GeoPolyNormal(&n, flat, &sum), GeoInvalid);
  expect_pt(sum, 0, 0, 0);
  GeoNormPlane frame{};
  frame.n = GeoPoint{7, 7, 7};
  EXPECT_EQ(GeoGenPoly(&n, flat, &frame), GeoInvalid);
  expect_pt(frame.n, 7, 7, 7);
  expect_pt(frame.a, 0, 0, 0);

  // Tiny area below the tolerance: the sum is kept as it is, not scaled.
  GeoSetTolerance(0.01f);
  // The triangle has an area of 0.0005, and the sum is twice that in length. At 0.001 it stays
  // below the tolerance of 0.01.
  const GeoPoint sliver[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0.001f, 0}};
  EXPECT_EQ(GeoPolyNormal(&n3, sliver, &sum), GeoInvalid);
  expect_pt(sum, 0, 0, -0.001f);
}

TEST_F(Geo, InsidePolygonByTheCrossingRule)
{
  GeoPoly poly = square_poly();
  // Corners have the polygon parameters (0,0), (0,1), (1,1), (1,0).
  const struct {
    GeoSurfPar par;
    GeoPredicate expect;
  } cases[] = {
      {{0.5f, 0.5f}, GeoTrue},  {{0, 0}, GeoTrue},     {{1, 1}, GeoFalse},
      {{0, 0.5f}, GeoTrue},     {{1, 0.5f}, GeoFalse}, {{-0.1f, 0.5f}, GeoFalse},
      {{0.5f, 1.5f}, GeoFalse}, {{0.5f, 0}, GeoTrue},  {{0.5f, 1}, GeoFalse},
  };
  // The borders at u = 0 and v = 0 count as inside and those at u = 1 and v = 1 as outside, so a
  // point on the border is not treated alike on every side.
  for (const auto &c : cases)
    EXPECT_EQ(GeoIsInsidePoly(&poly, &c.par), c.expect) << c.par.u << "," << c.par.v;

  // A slanted edge counts where its u at the point's height is at or below the point's u.
  GeoSurfPar a = {0, 0}, b = {2, 2};
  const struct {
    GeoSurfPar par;
    GeoPredicate expect;
  } edge[] = {{{1, 1}, GeoTrue}, {{1.5f, 1}, GeoTrue}, {{0.5f, 1}, GeoFalse}, {{3, 2}, GeoFalse}};
  for (const auto &c : edge) {
    EXPECT_EQ(GeoIntscPolyLine(&a, &b, &c.par), c.expect) << c.par.u << "," << c.par.v;
    // The vertices of an edge may come in either order, so swapping them must not change the
    // answer.
    EXPECT_EQ(GeoIntscPolyLine(&b, &a, &c.par), c.expect) << "reversed";
  }
  // An edge of constant v is not counted, even for a point lying on it.
  GeoSurfPar h0 = {0, 1}, h1 = {5, 1}, on = {3, 1};
  EXPECT_EQ(GeoIntscPolyLine(&h0, &h1, &on), GeoFalse);
}

TEST_F(Geo, PolygonBoundaryLineHitsAndClosestPoints)
{
  GeoSetTolerance(1e-4f);
  GeoPoly poly = square_poly();
  // (1.5,0,0) lies on the extension of a side but past its end, and (0.5,0,0.1) lies above a side.
  // Neither is on the boundary.
  const struct {
    GeoPoint p;
    GeoPredicate expect;
  } bdry[] = {{{0.5f, 0, 0}, GeoTrue},
              {{1, 1, 0}, GeoTrue},
              {{0.5f, 0.5f, 0}, GeoFalse},
              {{1.5f, 0, 0}, GeoFalse},
              {{0.5f, 0, 0.1f}, GeoFalse}};
  for (const auto &c : bdry)
    EXPECT_EQ(GeoIsOnPolyBdry(&poly, &c.p), c.expect) << c.p.x << " " << c.p.y;

  GeoPoint pt;
  GeoPointPar t;
  GeoSurfPar par;
  GeoLine through = {{0.25f, 0.75f, 2}, {0, 0, -1}};
  ASSERT_EQ(GeoIntscLinePoly(&through, &poly, &pt, &t, &par), GeoValid);
  expect_pt(pt, 0.25f, 0.75f, 0);
  EXPECT_NEAR(t, 2, 1e-5f);
  // The hit (1, 0.5, 0) lies on the side x = 1, which the crossing rule leaves out.
  GeoLine edge_hit = {{1, 0.5f, 2}, {0, 0, -1}};
  // GeoIntscLinePoly accepts a hit on the boundary even where GeoIsInsidePoly alone would refuse
  // it.
  EXPECT_EQ(GeoIntscLinePoly(&edge_hit, &poly, &pt, &t, &par), GeoValid);
  GeoLine miss = {{2, 0.5f, 2}, {0, 0, -1}};
  EXPECT_EQ(GeoIntscLinePoly(&miss, &poly, &pt, &t, &par), GeoInvalid);

  GeoPoint above = {0.5f, 0.25f, 3}, outside = {3, 0.5f, 1};
  ASSERT_EQ(GeoClstPtPoly(&poly, &above, &pt, &par), GeoValid);
  expect_pt(pt, 0.5f, 0.25f, 0);
  // The parameters come out as (y, x), following the frame of the square.
  EXPECT_NEAR(par.u, 0.25f, 1e-6f);
  EXPECT_NEAR(par.v, 0.5f, 1e-6f);
  // The status only says that the foot of the perpendicular lies outside the polygon. The point is
  // still computed, so a caller must look at the status before using it as a point of the polygon.
  EXPECT_EQ(GeoClstPtPoly(&poly, &outside, &pt, &par), GeoInvalid);
  expect_pt(pt, 3, 0.5f, 0); // written all the same
}

TEST_F(Geo, RotationsAboutTheAxes)
{
  // Angles are in degrees here. The turn about x takes y towards z and the one about z takes x
  // towards y, while the one about y takes x towards z, so (1,2,3) becomes (-3,2,1).
  float q = 90.0f;
  GeoPoint p = {1, 2, 3}, out;
  GeoRotateX(&q, &p, &out);
  expect_pt(out, 1, -3, 2);
  GeoRotateY(&q, &p, &out);
  expect_pt(out, -3, 2, 1);
  GeoRotateZ(&q, &p, &out);
  expect_pt(out, -2, 1, 3);
  // An axis of length 5 must give the same result as GeoRotateZ, so the caller need not normalise
  // it.
  GeoPoint z = {0, 0, 5};
  GeoRotateAxis(&z, &q, &p, &out);
  expect_pt(out, -2, 1, 3);
  // A third of a turn about (1,1,1) cycles the axes.
  float third = 120.0f;
  GeoPoint diag = {1, 1, 1}, x = {1, 0, 0};
  // Input and output are the same variable, so the function must not overwrite components that it
  // still needs.
  GeoRotateAxis(&diag, &third, &x, &x);
  expect_pt(x, 0, 1, 0);
}

TEST_F(Geo, AnglesAboutALine)
{
  GeoLine zaxis = {{0, 0, 0}, {0, 0, 1}};
  // The angle covers the full turn and depends on the order: from x to y about +z it is 3π/2, from
  // y to x it is π/2. A null vector gives 0.
  const struct {
    GeoPoint a, b;
    float expect;
  } cases[] = {
      {{1, 0, 0}, {0, 1, 0}, 1.5f * pi_f}, {{0, 1, 0}, {1, 0, 0}, 0.5f * pi_f},
      {{1, 0, 0}, {-2, 0, 0}, pi_f},       {{1, 1, 0}, {3, 3, 0}, 0},
      {{0, 0, 0}, {1, 0, 0}, 0},
  };
  for (const auto &c : cases) {
    // The function normalises its two vectors in place, so it gets copies and the table stays
    // constant.
    GeoPoint a = c.a, b = c.b;
    EXPECT_NEAR(GeoAngVecAboutLine(&zaxis, &a, &b), c.expect, 1e-5f);
  }
  GeoPoint a = {3, 4, 0}, b = {0, 0, 2};
  GeoAngVecAboutLine(&zaxis, &a, &b);
  expect_pt(a, 0.6f, 0.8f, 0); // normalised in place

  GeoLine off = {{1, 1, 0}, {0, 0, 2}};
  // Relative to the line the points are (1,0,5) and (0,1,-3). The parts along the axis drop out,
  // which leaves the same angle as from x to y.
  GeoPoint p0 = {2, 1, 5}, p1 = {1, 2, -3};
  EXPECT_NEAR(GeoAngPtAboutLine(&off, &p0, &p1), 1.5f * pi_f, 1e-5f);
}

TEST_F(Geo, AngleAboutAPointNeverExceedsPi)
{
  GeoPoint pivot = {1, 1, 1};
  // Unlike the angle about a line, this one has no sense of direction: swapping the points gives
  // the same value. From (1,0,0) to (-1,-1,0) it is 135 degrees, or 0.75π.
  const struct {
    GeoPoint p0, p1;
    float expect;
  } cases[] = {
      {{2, 1, 1}, {1, 2, 1}, 0.5f * pi_f},  {{1, 2, 1}, {2, 1, 1}, 0.5f * pi_f},
      {{2, 1, 1}, {0, 1, 1}, pi_f},         {{2, 1, 1}, {3, 1, 1}, 0},
      {{2, 1, 1}, {0, 0, 1}, 0.75f * pi_f}, {{0, 0, 1}, {2, 1, 1}, 0.75f * pi_f},
  };
  for (const auto &c : cases)
    EXPECT_NEAR(GeoAngPtAboutPt(&pivot, &c.p0, &c.p1), c.expect, 1e-5f);
}

TEST_F(Geo, SmallMatrixInverses)
{
  const float s2[2][2] = {{1, 2}, {2, 4}};
  float b2[2][2] = {{7, 7}, {7, 7}};
  // The determinant is 1 x 4 - 2 x 2 = 0. On failure the result is cleared, not left with the old
  // sevens.
  EXPECT_EQ(GeoInvert2x2(s2, b2), GeoInvalid);
  for (auto &row : b2)
    for (float x : row)
      EXPECT_EQ(x, 0.0f);
  // The determinant is 24 - 14 = 10, so the inverse is {6, -7; -2, 4} divided by 10.
  const float a2[2][2] = {{4, 7}, {2, 6}};
  ASSERT_EQ(GeoInvert2x2(a2, b2), GeoValid);
  EXPECT_NEAR(b2[0][0], 0.6f, 1e-6f);
  EXPECT_NEAR(b2[0][1], -0.7f, 1e-6f);
  EXPECT_NEAR(b2[1][0], -0.2f, 1e-6f);
  EXPECT_NEAR(b2[1][1], 0.4f, 1e-6f);

  const float a3[3][3] = {{2, 0, 1}, {1, 3, 2}, {1, 1, 2}};
  float b3[3][3];
  ASSERT_EQ(GeoInvert3x3(a3, b3), GeoValid);
  const double ad[3][3] = {{2, 0, 1}, {1, 3, 2}, {1, 1, 2}};
  double bd[3][3];
  ASSERT_EQ(GeodInvert3x3(ad, bd), GeoValid);
  // The product with the original must be the unit matrix. The double version is held to a far
  // tighter bound than the float one.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      float sum = 0;
      double sumd = 0;
      for (int k = 0; k < 3; ++k) {
        sum += a3[i][k] * b3[k][j];
        sumd += ad[i][k] * bd[k][j];
      }
      EXPECT_NEAR(sum, i == j ? 1.0f : 0.0f, 1e-6f);
      EXPECT_NEAR(sumd, i == j ? 1.0 : 0.0, 1e-14);
    }

  // Both are singular: in s3 the third row is twice the second minus the first, and in sd the
  // second row is twice the first.
  const float s3[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  const double sd[3][3] = {{1, 2, 3}, {2, 4, 6}, {0, 1, 1}};
  // Puts a non-zero entry into each result, so that the clearing on failure can be seen.
  b3[1][1] = 5;
  bd[2][0] = 5;
  EXPECT_EQ(GeoInvert3x3(s3, b3), GeoInvalid);
  EXPECT_EQ(GeodInvert3x3(sd, bd), GeoInvalid);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      EXPECT_EQ(b3[i][j], 0.0f);
      EXPECT_EQ(bd[i][j], 0.0);
    }
}

TEST_F(Geo, SurfaceInterpolationAndJacobianOfABilinearMap)
{
  // Bilinear shape functions of a quadrilateral at (s, t) = (0.5, −0.5), nodes at (±1, ±1).
  const GeoSurfPar nodes[4] = {{0, 0}, {2, 0}, {2, 1}, {0, 1}};
  float s = 0.5f, t = -0.5f;
  const float ns[4] = {(1 - s) * (1 - t) / 4, (1 + s) * (1 - t) / 4, (1 + s) * (1 + t) / 4,
                       (1 - s) * (1 + t) / 4};
  const float ds[4] = {-(1 - t) / 4, (1 - t) / 4, (1 + t) / 4, -(1 + t) / 4};
  const float dt[4] = {-(1 - s) / 4, -(1 + s) / 4, (1 + s) / 4, (1 - s) / 4};
  int n = 4;
  GeoSurfPar out;
  // The weights are 0.1875, 0.5625, 0.1875 and 0.0625 and add up to 1, so u = 2 x 0.75 = 1.5 and v
  // = 0.1875 + 0.0625 = 0.25.
  GeoSurfInterp(&n, ns, nodes, &out);
  EXPECT_NEAR(out.u, 1.5f, 1e-6f);
  EXPECT_NEAR(out.v, 0.25f, 1e-6f);
  float jac[2][2];
  // This map is u = 1 + s and v = (1 + t)/2, so its derivatives are 1 and 0.5 with no mixed terms.
  GeoSurfJacob(&n, ds, dt, nodes, jac);
  EXPECT_NEAR(jac[0][0], 1.0f, 1e-6f);
  EXPECT_NEAR(jac[0][1], 0.0f, 1e-6f);
  EXPECT_NEAR(jac[1][0], 0.0f, 1e-6f);
  EXPECT_NEAR(jac[1][1], 0.5f, 1e-6f);
}

TEST_F(Geo, DoublePrecisionVectorHelpers)
{
  double v[3] = {3, 0, 4};
  // One call does two things: it returns the old length and scales the vector in place, so 4
  // becomes 0.8.
  EXPECT_DOUBLE_EQ(GeoNorm(v), 5.0);
  EXPECT_DOUBLE_EQ(v[2], 0.8);
  double tiny[3] = {5e-8, 0, 0};
  EXPECT_DOUBLE_EQ(GeoNorm(tiny), 5e-8);
  EXPECT_DOUBLE_EQ(tiny[0], 5e-8); // left unnormalised
  const double a[3] = {1, 1, 0}, b[3] = {3, 1, 0}, c[3] = {1, 4, 0};
  double n[3];
  // The three arguments are points: (b - a) × (c - a) = (2,0,0) × (0,3,0) = (0,0,6). The function
  // returns its output array, so the call can be used inside an expression.
  EXPECT_EQ(GeoCross(a, b, c, n), n);
  EXPECT_DOUBLE_EQ(n[2], 6.0);
  GeoCrossNorm(a, b, c, n);
  EXPECT_DOUBLE_EQ(n[2], 1.0);
  EXPECT_DOUBLE_EQ(GeoDot(a, b), 4.0);
}

TEST_F(Geo, SegmentSegmentCrossing)
{
  const double p1[3] = {0, 0, 0}, q1[3] = {2, 2, 0};
  // The first segment runs from (0,0) to (2,2). The one at x = 3 would meet its line only at
  // (3,3), and the one ending at (0.9, 1.1) stops just before (1,1). Touching with an end point
  // counts as a crossing.
  const struct {
    double p2[3], q2[3];
    int expect;
    double x, y;
  } cases[] = {
      {{0, 2, 0}, {2, 0, 0}, 1, 1, 1},     {{2, 0, 0}, {0, 2, 0}, 1, 1, 1},
      {{1, 0, 0}, {3, 2, 0}, 0, 0, 0},     // parallel
      {{3, 0, 0}, {3, 5, 0}, 0, 0, 0},     // beyond the end of the first
      {{0, 2, 0}, {0.9, 1.1, 0}, 0, 0, 0}, // stops short of the first
      {{1, 1, 0}, {3, -1, 0}, 1, 1, 1},    // starts on the first
  };
  for (const auto &c : cases) {
    double pt[3] = {-7, -7, -7};
    ASSERT_EQ(GeoSegSegIntersect(p1, q1, c.p2, c.q2, pt), c.expect) << c.p2[0] << c.q2[0];
    if (c.expect) {
      EXPECT_NEAR(pt[0], c.x, 1e-12);
      EXPECT_NEAR(pt[1], c.y, 1e-12);
    } else {
      // Without a crossing, the output point is not written.
      EXPECT_EQ(pt[0], -7);
    }
  }
}

TEST_F(Geo, TriangleSegmentCrossing)
{
  const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {0, 1, 0}, n[3] = {0, 0, 1};
  // The result reads the other way round from GeoSegSegIntersect: 0 means that the segment crosses
  // the triangle and 1 that it does not. Contact at vertex b alone, or an end resting on the
  // inside from above, gives 1, while passing through the edge at (0.5,0,0) gives 0. In the
  // triangle's own plane, a segment with both ends outside still crosses if it cuts two edges.
  const struct {
    const char *what;
    double u[3], v[3];
    int expect;
  } cases[] = {
      {"pierces the interior", {0.2, 0.2, -1}, {0.2, 0.2, 1}, 0},
      {"touches only vertex b", {1, 0, -1}, {1, 0, 1}, 1},
      {"ends at vertex b", {1, 0, 0}, {2, 0, 3}, 1},
      {"entirely above", {0.2, 0.2, 0.5}, {0.3, 0.1, 2}, 1},
      {"ends on the plane inside", {0.2, 0.2, 0}, {0.2, 0.2, 1}, 1},
      {"pierces outside", {2, 2, -1}, {2, 2, 1}, 1},
      {"pierces an edge", {0.5, 0, -1}, {0.5, 0, 1}, 0},
      {"coplanar, end inside", {0.2, 0.2, 0}, {3, 3, 0}, 0},
      {"coplanar, across two edges", {-1, 0.3, 0}, {2, 0.3, 0}, 0},
      {"coplanar, outside", {2, 2, 0}, {3, 1, 0}, 1},
      {"coplanar, from vertex b outwards", {1, 0, 0}, {3, -1, 0}, 1},
  };
  for (const auto &k : cases)
    EXPECT_EQ(GeoTriSegIntersect(1, n, a, b, c, k.u, k.v), k.expect) << k.what;
}
