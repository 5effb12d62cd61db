/*
 * Tests the modeler's spline and arc curves through their messages: a factory message makes the
 * object, further messages move, pick, evaluate or write it, and the results are compared with
 * values worked out by hand. Where a message does not show enough, crv and arc reach into the
 * object's own record. The arc tests build their objects through new_arc and new_half, which
 * return 0 when no arc can be made. Each test frees the objects it made, since they live in one
 * object table whose free slots and allocation count one of the tests checks.
 */
#include "Gobj/zar_xdr.h"

#include "items.h"
#include "recording_window.h"

#include "Utl/utl_mm.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// The cast is not checked, so the object has to be a spline curve that still exists; the reference
// is into the live record and ends with the object's free.
SplCrvRec &
crv(OdcObject o)
{
  return *static_cast<SplCrvRec *>(OdcObjectInstance(o));
}

// For arcs only. The record holds the spline part as crv beside the arc's own data, so tests can
// compare the samples with the centre and the flags.
ArcCrvRec &
arc(OdcObject o)
{
  return *static_cast<ArcCrvRec *>(OdcObjectInstance(o));
}

// The three factories used with it, new, newBigArc and newClosed, take the same points: first,
// last and centre. For a closed arc the second point gives the direction in which it turns.
OdcObject
new_arc(const char *factory, GeoCoord a, GeoCoord b, GeoCoord c, const char *name = "a")
{
  return OdcSendFactoryMsg(ArcCrvClass, factory, P(&a), P(&b), P(&c), P(name), 0);
}

// The ends of a half circle and its centre lie in one line and define no plane, so a fourth point
// has to say which way the arc goes.
OdcObject
new_half(GeoCoord a, GeoCoord b, GeoCoord c, GeoCoord mid, const char *name = "h")
{
  return OdcSendFactoryMsg(ArcCrvClass, "new180Arc", P(&a), P(&b), P(&c), P(&mid), P(name));
}

// The parameter of step i out of n equal ones: uf(1, 4) is 0.25. With n the number of segments it
// falls on the given points.
float
uf(int i, int n)
{
  return static_cast<float>(i) / static_cast<float>(n);
}

TEST(SplCrv, InterpolatesItsPointsAtTheirParameters)
{
  const std::vector<std::vector<GeoCoord>> sets = {
      {{0, 0, 0}, {2, 4, 0}},
      {{0, 0, 0}, {1, 2, 0.5f}, {3, 1, -1}},
      {{1, 1, 1}, {2, 3, 1}, {4, 3, 2}, {5, 0, 2}, {7, -1, 0}},
      {{0, 0, 0},
       {0.1f, 0, 0},
       {0.3f, 0.2f, 0},
       {1, 1, 0},
       {3, 1, 1},
       {3.5f, 2, 1},
       {3.6f, 4, 1},
       {2, 5, 0}},
  };
  for (const auto &pts : sets) {
    const OdcObject c = new_curve(pts);
    const int ns = static_cast<int>(send(c, "getNumSegments"));
    // Five points, for example, make four segments and a num_c of seven.
    ASSERT_EQ(ns, static_cast<int>(pts.size()) - 1);
    EXPECT_EQ(crv(c).gobj.num_c, pts.size() + 2);
    // The allowance grows with the distance from the origin, as float rounding does: about 8e-6 at
    // (7, -1, 0), and 1e-6 at the origin.
    for (int i = 0; i <= ns; ++i)
      EXPECT_LT(dist(eval(c, uf(i, ns)), pts[i]), 1e-6f * (1 + GeoVecLen(&pts[i])))
          << pts.size() << " points, point " << i;
    GeoCoord cen{};
    send(c, "getCentroid", P(&cen));
    // The centroid of a curve is its point at the middle parameter, not the mean of its points,
    // hence the exact comparison.
    EXPECT_EQ(dist(cen, eval(c, 0.5f)), 0.0f);
    send(c, "free");
  }
}

TEST(SplCrv, TwoPointsMakeAStraightSegment)
{
  const OdcObject c = new_curve({{0, 0, 0}, {2, 4, 0}});
  // Along a straight segment the point moves evenly with the parameter: u = 0.5 gives (1, 2).
  for (float u : {0.1f, 0.37f, 0.5f, 0.9f}) {
    const GeoCoord p = eval(c, u);
    EXPECT_NEAR(p.x, 2 * u, 1e-6f);
    EXPECT_NEAR(p.y, 4 * u, 1e-6f);
  }
  float u = 0.3f, len = 0;
  GeoCoord t{};
  send(c, "tangent", P(&u), P(&t));
  // The tangent has unit length: (2, 4) divided by the square root of 20 has x = 1 / sqrt(5),
  // about 0.447.
  EXPECT_NEAR(t.x, 1 / std::sqrt(5.0f), 1e-6f);
  send(c, "length", P(&len));
  EXPECT_NEAR(len, std::sqrt(20.0f), 1e-5f);
  const OdcObject win = new_recording_window();
  // Empties the journal after the window is made, so that it holds only what display sends.
  journal().clear();
  send(c, "display", win);
  ASSERT_EQ(journal_selectors(), "addVectors");
  EXPECT_EQ(journal()[0].val[0], 1.0f);
  send(c, "free");
  send(win, "free");
}

// Sample counts, end points, turning sense and the circle itself for each kind of arc.
TEST(ArcCrv, SamplesLieOnTheCircle)
{
  const GeoCoord c0{1, 2, 3};
  const float r = 2;
  // The expected segments follow the angle: 8 for each quarter turn less one, so 7, 15, 23 and 31
  // for one to four quarters. The short arc of about 0.1 radian still gets 2.
  struct Case {
    const char *what;
    OdcObject arc;
    int segs;
    GeoCoord end;
    int big, closed;
  } cases[] = {
      {"quarter", new_arc("new", {3, 2, 3}, {1, 4, 3}, c0), 7, {1, 4, 3}, 0, 0},
      {"half", new_half({3, 2, 3}, {-1, 2, 3}, c0, {1, 4, 3}), 15, {-1, 2, 3}, 1, 0},
      {"full", new_arc("newClosed", {3, 2, 3}, {1, 4, 3}, c0), 31, {3, 2, 3}, 0, 1},
      {"big", new_arc("newBigArc", {3, 2, 3}, {1, 4, 3}, c0), 23, {1, 4, 3}, 1, 0},
      {"short",
       new_arc("new", {3, 2, 3}, {2.990008f, 2.199667f, 3}, c0),
       2,
       {2.990008f, 2.199667f, 3},
       0,
       0},
      {"tilted", new_arc("new", {1, 2, 5}, {1, 4, 3}, c0), 7, {1, 4, 3}, 0, 0},
  };
  for (const Case &k : cases) {
    // Stops the test here, because arc() below needs a real object.
    ASSERT_NE(k.arc, 0u) << k.what;
    ArcCrvRec &a = arc(k.arc);
    EXPECT_EQ(a.crv.num_segs, k.segs) << k.what;
    EXPECT_EQ(a.arc.big_arc, k.big) << k.what;
    EXPECT_EQ(a.arc.closed, k.closed) << k.what;
    EXPECT_EQ(dist(a.arc.center, c0), 0.0f);
    // The last sample is the given end exactly, without tolerance; for the full circle that is the
    // starting point again.
    EXPECT_EQ(dist(a.crv.coord_list[k.segs], k.end), 0.0f) << k.what;
    const float rr = dist(a.crv.coord_list[0], c0);
    for (int i = 0; i <= k.segs; ++i)
      EXPECT_NEAR(dist(a.crv.coord_list[i], c0), rr, 1e-5f) << k.what << " sample " << i;
    // Between the samples the spline keeps to the circle (closest away from its free ends),
    // and there its tangent is at right angles to the radius.
    for (int i = 0; i <= 40; ++i) {
      // Leaves out two segments at each end: with 7 segments the inner range is about 0.29 to
      // 0.71. For the short arc the value is 1, so no parameter is inner and only the wider
      // tolerance applies.
      float u = uf(i, 40);
      const float edge = 2.0f / static_cast<float>(k.segs);
      const bool inner = u >= edge && u <= 1 - edge;
      const GeoCoord p = eval(k.arc, u);
      EXPECT_NEAR(dist(p, c0), rr, (inner ? 2e-4f : 3e-3f) * rr) << k.what << " u " << u;
      GeoCoord t{}, rad;
      send(k.arc, "tangent", P(&u), P(&t));
      GeoDiffVec(&p, &c0, &rad);
      if (inner) {
        // Divided by the radius, the product is the cosine between the unit tangent and the
        // radius, which is 0 at a right angle.
        EXPECT_NEAR(GeoDotProd(&t, &rad) / rr, 0.0f, 5e-3f) << k.what << " u " << u;
      }
    }
  }
  // The big arc goes the long way: its middle is opposite the short arc's middle.
  const GeoCoord mid_short = eval(cases[0].arc, 0.5f), mid_big = eval(cases[3].arc, 0.5f);
  // Two opposite points on the circle are a diameter apart, here 4.
  EXPECT_NEAR(dist(mid_short, mid_big), 2 * r, 1e-3f);
  // The full circle turns towards its quarter point, the half circle towards mid_arc.
  EXPECT_LT(dist(eval(cases[2].arc, 0.25f), {1, 4, 3}), 1e-3f);
  EXPECT_LT(dist(eval(cases[1].arc, 0.5f), {1, 4, 3}), 1e-3f);
  // The normal of an arc points to the centre; a quarter arc is a quarter of the perimeter.
  float u = 0.5f, len = 0;
  GeoCoord n{}, p = eval(cases[0].arc, u), in;
  send(cases[0].arc, "normal", P(&u), P(&n));
  GeoDiffVec(&c0, &p, &in);
  GeoVecNormalize(&in, &in);
  EXPECT_NEAR(GeoDotProd(&n, &in), 1.0f, 1e-3f);
  send(cases[0].arc, "length", P(&len));
  // A quarter of the perimeter is 2 * pi * 2 / 4, which is pi for this radius.
  EXPECT_NEAR(len, 3.14159265f, 1e-3f);
  // The frame of normTriad is right-handed and orthonormal.
  GeoCoord t{}, nn{}, b{};
  send(cases[0].arc, "normTriad", P(&u), P(&t), P(&nn), P(&b));
  EXPECT_NEAR(GeoDotProd(&t, &nn), 0.0f, 1e-4f);
  EXPECT_NEAR(GeoVecLen(&b), 1.0f, 1e-4f);
  EXPECT_NEAR(std::fabs(b.z), 1.0f, 1e-3f); // the quarter arc lies in a plane z = const
  for (const Case &k : cases)
    send(k.arc, "free");
}

TEST(ArcCrv, NoArcLeavesNothingBehind)
{
  // The first message to a class enters its factory in the table: send one first.
  EXPECT_EQ(new_arc("new", {0, 0, 0}, {1, 0, 0}, {0, 0, 0}), 0u);
  // Made and freed before the count is taken; the slot it gives back is compared with the next
  // object's at the end.
  const OdcObject probe = new_point({0, 0, 0});
  send(probe, "free");
  const unsigned count = get_alloc_cnt();
  const GeoCoord c{0, 0, 0};
  // Each set of points lacks either a radius or a plane: a point on the centre gives no radius,
  // and points in one line with the centre fit any number of planes.
  const OdcObject made[] = {
      new_arc("new", c, {1, 0, 0}, c),          // first at the centre
      new_arc("new", {1, 0, 0}, {-1, 0, 0}, c), // first, last and centre in a line
      new_arc("new", {1, 0, 0}, {2, 0, 0}, c),  // the same on one side
      new_arc("newBigArc", {1, 0, 0}, {3, 0, 0}, c),
      new_arc("newClosed", {1, 0, 0}, {-5, 0, 0}, c),
      new_arc("newClosed", c, {0, 1, 0}, c),
      new_half({1, 0, 0}, {-1, 0, 0}, c, {-1, 0, 0}),
      new_arc("new", {1, 0, 0}, c, c), // last at the centre
  };
  for (OdcObject o : made)
    EXPECT_EQ(o, 0u);
  // A factory that refuses must also have released whatever it allocated before it noticed.
  EXPECT_EQ(get_alloc_cnt(), count);
  // The slot freed last is still the first free one: the table was not touched.
  const OdcObject again = new_point({0, 0, 0});
  EXPECT_EQ(again, probe);
  send(again, "free");
}

TEST(SplCrv, UniformParamSpacesByArcLengthKeepingTheGivenPoints)
{
  // Points of the flat parabola y = x^2 / 20, unevenly spaced.
  std::vector<GeoCoord> pts;
  for (float x : {0.0f, 0.3f, 0.8f, 1.5f, 2.5f, 3.2f, 4.0f})
    pts.push_back({x, x * x / 20, 0});
  const OdcObject c = new_curve(pts);
  GeoCoord cen0{};
  send(c, "getCentroid", P(&cen0));
  send(c, "uniformParam");
  // Read after the refit, so the chords below span the segments the curve has now.
  const int ns = crv(c).crv.num_segs;
  std::vector<float> chords;
  double mean = 0;
  for (int i = 0; i < ns; ++i) {
    const GeoCoord a = eval(c, uf(i, ns)), b = eval(c, uf(i + 1, ns));
    chords.push_back(dist(a, b));
    mean += dist(a, b) / ns;
  }
  // All chords agree with their mean to one part in a thousand.
  for (float s : chords)
    EXPECT_NEAR(s, mean, 1e-3 * mean);
  // Before the refit the chords were the given spacing.
  EXPECT_GT(dist(pts[4], pts[3]) / dist(pts[1], pts[0]), 3.0f);
  // The refit changes the parameters, not the list of given points, which stays exactly as it was.
  for (size_t i = 0; i < pts.size(); ++i)
    EXPECT_EQ(dist(crv(c).crv.coord_list[i], pts[i]), 0.0f);
  GeoCoord cen1{};
  send(c, "getCentroid", P(&cen1));
  // The centroid stays where it was, at the given point with x = 1.5, although the middle
  // parameter now lies near x = 2; it is not evaluated again.
  EXPECT_EQ(dist(cen0, cen1), 0.0f);
  EXPECT_LT(dist(eval(c, 0), pts.front()), 1e-5f);
  EXPECT_LT(dist(eval(c, 1), pts.back()), 1e-5f);
  send(c, "free");
}

TEST(SplCrv, FindParameterAndClosestPoint)
{
  const OdcObject c = new_arc("new", {2, 0, 0}, {0, 2, 0}, {0, 0, 0});
  const OdcObject s = new_curve({{0, 0, 0}, {1, 0.5f, 0}, {2, 0.6f, 0}, {3, 0.4f, 0.2f}});
  for (OdcObject k : {c, s})
    for (float u : {0.0f, 0.1f, 0.33f, 0.5f, 0.77f, 1.0f}) {
      // A round trip: the point evaluated at u has to lead both messages back to u, the two ends
      // included.
      const GeoCoord p = eval(k, u);
      float got = -1, par = -1;
      EXPECT_EQ(send(k, "findParameter", P(&p), P(&got)), 1u);
      EXPECT_NEAR(got, u, 1e-3f);
      EXPECT_EQ(send(k, "getParAtPoint", P(&p), P(&par)), 1u);
      EXPECT_NEAR(par, u, 1e-3f);
    }
  // A point far from the curve still answers 1.
  GeoCoord far{100, 100, 100};
  float got = -1;
  EXPECT_EQ(send(c, "findParameter", P(&far), P(&got)), 1u);
  // The answer 1 does not mean that the point lies on the curve, only that a parameter within the
  // range was found. A caller who needs to know has to measure the distance.
  EXPECT_GE(got, 0.0f);
  EXPECT_LE(got, 1.0f);
  send(c, "free");
  send(s, "free");
}

TEST(SplCrv, MovesCarryNetPointsAndCentroid)
{
  const OdcObject a = new_arc("new", {1, 0, 0}, {0, 1, 0}, {0, 0, 0});
  const OdcObject axis = new_line({0, 0, 0}, {0, 0, 1});
  GeoCoord tr{0, 0, 5};
  send(a, "translate", P(&tr));
  // A move has to reach the centre, the samples and the data used for evaluation alike; each is
  // checked on its own, since one could be left behind.
  EXPECT_EQ(arc(a).arc.center.z, 5.0f);
  EXPECT_EQ(arc(a).crv.coord_list[0].z, 5.0f);
  EXPECT_NEAR(eval(a, 0.5f).z, 5.0f, 1e-6f);
  float half = 3.14159265f;
  send(a, "rotateAxis", axis, P(&half));
  // Half a turn about the z axis takes the start from (1, 0, 5) to (-1, 0, 5).
  EXPECT_LT(dist(eval(a, 0), {-1, 0, 5}), 1e-5f);
  GeoCoord cen{};
  send(a, "getCentroid", P(&cen));
  EXPECT_LT(dist(cen, eval(a, 0.5f)), 1e-5f);

  // Mirror in the curve's own plane: nothing moves; in another plane everything does.
  float v = 5;
  int on = -1;
  // The arguments are the axis, the plane's position along it and a flag for the answer. The arc
  // lies in z = 5, so here the flag comes back as 1.
  send(a, "mirror", 2, P(&v), P(&on));
  EXPECT_EQ(on, 1);
  v = 1;
  send(a, "mirror", 0, P(&v), P(&on));
  EXPECT_EQ(on, 0);
  // In the plane x = 1 a coordinate x becomes 2 - x: the centre goes from 0 to 2 and the start
  // from -1 to 3.
  EXPECT_NEAR(arc(a).arc.center.x, 2.0f, 1e-6f);
  EXPECT_LT(dist(eval(a, 0), {3, 0, 5}), 1e-5f);
  send(a, "getCentroid", P(&cen));
  EXPECT_LT(dist(cen, eval(a, 0.5f)), 1e-5f);
  send(a, "free");
  send(axis, "free");
}

TEST(SplCrv, EndChangesAndPicks)
{
  const OdcObject c = new_curve({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
  // Polyline pick near the curve's top, centroid pick with the factor 4.
  const GeoCoord top = eval(c, 0.5f);
  // The pick line starts 1 below the curve and runs along z with a radius of 0.05: passing 0.01
  // beside the top it hits, at 0.5 it misses.
  GeoPickRec on = pick_along({top.x, top.y + 0.01f, top.z - 1}, {0, 0, 2}, 0.05f);
  GeoPickRec off = pick_along({top.x, top.y + 0.5f, top.z - 1}, {0, 0, 2}, 0.05f);
  float t = -1;
  EXPECT_EQ(send(c, "hitTest", P(&on), P(&t)), 1u);
  EXPECT_NEAR(t, 0.5f, 1e-4f);
  EXPECT_EQ(send(c, "hitTest", P(&off), P(&t)), 0u);
  GeoCoord cen{};
  send(c, "getCentroid", P(&cen));
  // Four times the radius of 0.05 is 0.2, so the two lines at 0.19 and 0.21 lie just within and
  // just beyond it.
  GeoPickRec c_in = pick_along({cen.x + 0.19f, cen.y, cen.z - 1}, {0, 0, 2}, 0.05f);
  GeoPickRec c_out = pick_along({cen.x + 0.21f, cen.y, cen.z - 1}, {0, 0, 2}, 0.05f);
  EXPECT_EQ(send(c, "hitCentroid", P(&c_in), P(&t)), 1u);
  EXPECT_EQ(send(c, "hitCentroid", P(&c_out), P(&t)), 0u);
  // Each row is a plane with its normal pointing outwards, and a point is inside where the sum is
  // not positive. The first two rows mean x from -0.5 to 2.5, which holds the whole curve.
  const float box[6][4] = {{-1, 0, 0, -0.5f}, {1, 0, 0, -2.5f}, {0, -1, 0, -1},
                           {0, 1, 0, -2},     {0, 0, -1, -5},   {0, 0, 1, -5}};
  EXPECT_EQ(send(c, "hitBox", P(box), 0), 1u);
  const float narrow[6][4] = {{-1, 0, 0, -0.5f}, {1, 0, 0, -1.5f}, {0, -1, 0, -1},
                              {0, 1, 0, -2},     {0, 0, -1, -5},   {0, 0, 1, -5}};
  // The narrow box ends at x = 1.5 and cuts the curve. With the last argument 0 the whole curve
  // has to be inside; with 1 a part of it is enough.
  EXPECT_EQ(send(c, "hitBox", P(narrow), 0), 0u);
  EXPECT_EQ(send(c, "hitBox", P(narrow), 1), 1u);
  GeoCoord snap{0.01f, 0, 0};
  float tol = 5; // near both ends: only the first changes
  send(c, "fineTuneGeometry", P(&snap), P(&tol));
  EXPECT_LT(dist(eval(c, 0), snap), 1e-6f);
  EXPECT_LT(dist(eval(c, 1), {2, 0, 0}), 1e-6f);
  GeoCoord a{0, 0, 1}, b{2, 0, 1};
  send(c, "reNew", P(&a), P(&b));
  EXPECT_LT(dist(eval(c, 0), a), 1e-5f);
  EXPECT_LT(dist(eval(c, 1), b), 1e-5f);
  // New ends leave the height of the inner point as it was.
  EXPECT_EQ(crv(c).crv.coord_list[1].y, 1.0f);

  send(c, "free");
}

TEST(SplCrv, DuplicateOwnsItsArrays)
{
  const OdcObject a = new_arc("newClosed", {1, 0, 0}, {0, 1, 0}, {0, 0, 0});
  // Marks only the original, so the test below shows that the copy does not take the mark over.
  send(a, "setInOctTree");
  const OdcObject d = send(a, "duplicate", P("copy"));
  ASSERT_NE(d, 0u);
  EXPECT_EQ(send(d, "isInOctTree"), 0u);
  EXPECT_EQ(arc(d).arc.closed, 1);
  EXPECT_NE(arc(d).crv.u, arc(a).crv.u);
  const GeoCoord before = eval(a, 0.3f);
  // The original goes first: if the copy still shared its arrays, the evaluation after this would
  // no longer find its data.
  send(a, "free");
  EXPECT_EQ(dist(eval(d, 0.3f), before), 0.0f);
  EXPECT_EQ(OdcSendMsg(d, "isKindOf", P(SplCrvClass), 0, 0, 0, 0, 0), 1u);
  send(d, "free");
}

TEST(SplCrv, ScriptReportAndRecord)
{
  const OdcObject c = new_curve({{0, 0, 0}, {2, 4, 0}}, "c1");
  send(c, "setStringAtt", P("mat"), P("steel"));
  // The ends are written as evaluated: the evaluator's rounding shows at u = 0.
  const std::string p0 = g16("2.98023224e-08") + " " + g16("5.96046448e-08") + " " + g16("0");
  const std::string p1 = g16("2") + " " + g16("4") + " " + g16("0");
  EXPECT_EQ(script_text(c),
            "define curve c1 = {\n\t{ " + p0 + " }\n\t{ " + p1 + " }\n\t}{ {mat steel} }\n");
  EXPECT_EQ(printed(c, "report"), "CURVE\t1\n" + p0 + "\n" + p1 + "\n");

  ZarCurveClass ct{};
  // Fills the record with the curve's data and the group number passed last. The coordinate array
  // it allocates is left to the caller, who frees it with utl_free once the record has been read
  // back.
  send(c, "xDR_Write", P(&ct), 4);
  EXPECT_EQ(ct.curve_type, 1);
  EXPECT_EQ(ct.num_coord, 2);
  EXPECT_EQ(ct.group, 4);
  EXPECT_STREQ(ct.name, "c1");
  // Cleared on purpose: the curve read back still has its centroid at (1, 2, 0), so the reader
  // works it out from the points.
  ct.centroid = {0, 0, 0};
  const OdcObject back = OdcSendFactoryMsg(SplCrvClass, "xDR_Read", P(&ct), 0, 0, 0, 0);
  EXPECT_EQ(send(back, "equalTo", c), 1u);
  GeoCoord cen{};
  send(back, "getCentroid", P(&cen));
  EXPECT_LT(dist(cen, {1, 2, 0}), 1e-6f);
  utl_free(ct.coords);

  // An arc is written as a spline curve through its samples, and read back as one.
  const OdcObject a = new_arc("new", {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, "arc1");
  ZarCurveClass at{};
  send(a, "xDR_Write", P(&at), -1);
  EXPECT_EQ(at.curve_type, 1);
  // Seven segments have eight samples, and all of them are written.
  EXPECT_EQ(at.num_coord, 8);
  const OdcObject ab = OdcSendFactoryMsg(SplCrvClass, "xDR_Read", P(&at), 0, 0, 0, 0);
  // Asks for the class itself, where isKindOf also accepts an arc: what is read back is a plain
  // spline curve without centre or arc flags.
  EXPECT_EQ(OdcSendMsg(ab, "isMemberOf", P(SplCrvClass), 0, 0, 0, 0, 0), 1u);
  EXPECT_EQ(send(ab, "equalTo", a), 1u);
  utl_free(at.coords);
  for (OdcObject o : {c, back, a, ab})
    send(o, "free");
}

TEST(ArcCrv, ScriptText)
{
  const OdcObject q = new_arc("new", {2, 0, 0}, {0, 2, 0}, {0, 0, 0}, "q");
  const OdcObject b = new_arc("newBigArc", {2, 0, 0}, {0, 2, 0}, {0, 0, 0}, "b");
  const OdcObject f = new_arc("newClosed", {2, 0, 0}, {0, 2, 0}, {0, 0, 0}, "f");
  send(q, "setStringAtt", P("k"), P("v")); // an arc writes no attributes
  // Nine significant digits are enough to tell any two floats apart, so the text can be compared
  // with evaluated points.
  auto pt = [](GeoCoord p) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "{ %16.9g %16.9g %16.9g }", double(p.x), double(p.y),
                  double(p.z));
    return std::string(buf);
  };
  const std::string centre = "{ " + g16("0") + " " + g16("0") + " " + g16("0") + " }";
  // The number before the brace is the count of segments, 7 for a quarter arc; the start, the end
  // and the centre follow.
  EXPECT_EQ(script_text(q), "define arc q = 7 {\n\t" + pt(eval(q, 0)) + " " + pt(eval(q, 1)) + " " +
                                centre + "}\n\n");
  EXPECT_EQ(script_text(b), "define arc b = 23 {\n\t" + pt(eval(b, 0)) + " " + pt(eval(b, 1)) +
                                " " + centre + "} { bigarc 1 }\n\n");
  // A closed arc ends where it starts, so the point at a quarter of the way is written in place of
  // the end; it keeps the plane and the turning sense.
  EXPECT_EQ(script_text(f), "define arc f = 31 {\n\t" + pt(eval(f, 0)) + " " + pt(eval(f, 0.25f)) +
                                " " + centre + "} { closed 1 }\n\n");
  // The written end points are the arc's ends to the printed digits.
  EXPECT_LT(dist(eval(q, 0), {2, 0, 0}), 1e-6f);
  EXPECT_LT(dist(eval(q, 1), {0, 2, 0}), 1e-6f);
  for (OdcObject o : {q, b, f})
    send(o, "free");
}

} // namespace
