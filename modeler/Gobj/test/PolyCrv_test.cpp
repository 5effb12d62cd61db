/*
 * Checks polynomial curves, whose points are sums of coefficients times powers of u, and the
 * planes that cut them. Curves are made either by fitting points or directly from coefficients,
 * and results are compared with values worked out independently in the test. The cases cover
 * fitting, text output, picking and even spacing along the curve. The plane cases then build on
 * both, intersecting a curve with planes and repeating each query after the plane is reversed.
 */
#include "Gobj/PolyCrv.h"

#include "items.h"
#include "recording_window.h"

#include "Utl/test/echo_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The order sent is one less than the number of coefficients, so the vector must not be empty.
// Entry k belongs to the power k of u.
OdcObject
poly_from(const std::vector<GeoCoord> &coefs, const char *name = "q")
{
  return OdcSendFactoryMsg(PolyCrvClass, "newFromCoefs", static_cast<OdcArg>(coefs.size() - 1),
                           P(coefs.data()), P(name), 0, 0);
}

// Works for any number of coefficients, not just four. At u = 0 the constant term survives because
// pow(0, 0) is 1.
GeoCoord
cubic(const std::vector<GeoCoord> &c, double u)
{
  GeoCoord p{0, 0, 0};
  for (size_t k = 0; k < c.size(); ++k) {
    const double w = std::pow(u, double(k));
    p.x += float(c[k].x * w);
    p.y += float(c[k].y * w);
    p.z += float(c[k].z * w);
  }
  return p;
}

TEST(PolyCrv, FitsRecoverExactPolynomialsOfEveryOrder)
{
  const std::vector<GeoCoord> all = {{1, -2, 0.5f}, {3, 1, -1}, {-2, 0.5f, 2}, {1.5f, -1, 0.25f}};
  for (size_t order = 0; order < all.size(); ++order) {
    // Takes the first order + 1 coefficients, so that order 0 tests a single point and order 3
    // uses the whole list.
    const std::vector<GeoCoord> c(all.begin(), all.begin() + long(order) + 1);
    std::vector<GeoCoord> pts;
    // Samples at u = 0, 1/9, ..., 1. The points lie exactly on a polynomial of the fitted order,
    // so the fit must return its coefficients up to rounding, provided it assumes the same even
    // spacing.
    for (int i = 0; i < 10; ++i)
      pts.push_back(cubic(c, i / 9.0));
    const OdcObject q = OdcSendFactoryMsg(PolyCrvClass, "new", static_cast<OdcArg>(order), 10,
                                          P(pts.data()), P("fit"), 0);
    ASSERT_NE(q, 0u);
    EXPECT_EQ(send(q, "order"), order);
    EXPECT_EQ(send(q, "getNumSegments"), 11u); // ten points and two more
    const PolyCrvRec &r = *static_cast<PolyCrvRec *>(OdcObjectInstance(q));
    for (size_t k = 0; k <= order; ++k) {
      EXPECT_NEAR(r.poly.coefs[k].x, c[k].x, 1e-5f) << order << " " << k;
      EXPECT_NEAR(r.poly.coefs[k].y, c[k].y, 1e-5f) << order << " " << k;
      EXPECT_NEAR(r.poly.coefs[k].z, c[k].z, 1e-5f) << order << " " << k;
    }
    send(q, "free");
  }
  // Order 1 through two points is the segment between them.
  const std::vector<GeoCoord> two = {{0, 0, 0}, {2, 4, -2}};
  const OdcObject seg = OdcSendFactoryMsg(PolyCrvClass, "new", 1, 2, P(two.data()), P("seg"), 0);
  for (float u : {0.0f, 0.3f, 1.0f}) {
    const GeoCoord p = eval(seg, u);
    EXPECT_NEAR(p.x, 2 * u, 1e-6f);
    EXPECT_NEAR(p.y, 4 * u, 1e-6f);
    EXPECT_NEAR(p.z, -2 * u, 1e-6f);
  }
  send(seg, "free");
  // Fewer points than the order needs make nothing, with a message.
  testecho::Capture cap;
  // Order 2 has three coefficients and needs three points; two are given. The capture is already
  // in place to catch the message.
  EXPECT_EQ(OdcSendFactoryMsg(PolyCrvClass, "new", 2, 2, P(two.data()), P("no"), 0), 0u);
  EXPECT_NE(cap.text().find("Polynomial order"), std::string::npos);
}

TEST(PolyCrv, ConstantCurveScriptReportAndDisplay)
{
  const OdcObject k = poly_from({{1, 2, 3}}, "k");
  // A curve made from coefficients alone, of order 0, has no segments, yet "display" still sends
  // one "addVectors".
  EXPECT_EQ(send(k, "getNumSegments"), 0u);
  const OdcObject win = new_recording_window();
  journal().clear();
  send(k, "display", win);
  ASSERT_EQ(journal().size(), 1u);
  EXPECT_EQ(journal()[0].selector, "addVectors");
  EXPECT_EQ(journal()[0].val, (std::vector<float>{1, 4}));
  send(k, "free");

  const OdcObject q = poly_from({{1, 0, 0}, {0.5f, -1, 2}}, "q");
  send(q, "setStringAtt", P("a"), P("b"));
  EXPECT_EQ(script_text(q), "define poly q = {\n\t{ " + g16("1") + " " + g16("0") + " " + g16("0") +
                                " }\n\t{ " + g16("0.5") + " " + g16("-1") + " " + g16("2") +
                                " }\n\t} { {a b} }\n");
  EXPECT_EQ(printed(q, "report"), "POLY CURVE\t1\n" + g16("1") + " " + g16("0") + " " + g16("0") +
                                      "\n" + g16("0.5") + " " + g16("-1") + " " + g16("2") + "\n");
  float tol = 0;
  send(q, "tolerance", P(&tol));
  // The expected value is 0.005 times the distance between the ends: the curve is straight and
  // spans (0.5, -1, 2), of length sqrt(5.25), about 2.291, which gives about 0.0115.
  EXPECT_NEAR(tol, 0.005f * std::sqrt(0.25f + 1 + 4), 1e-6f);
  const OdcObject copy = static_cast<OdcObject>(send(q, "duplicate", P("copy")));
  EXPECT_EQ(script_text(copy).substr(0, 20), "define poly copy = {");
  send(q, "free");
  // Evaluated after the original is freed, so the copy must own its coefficients.
  EXPECT_NEAR(eval(copy, 1.0f).z, 2.0f, 1e-6f);
  send(copy, "free");
  send(win, "free");
}

TEST(PolyCrv, PickedOnlyNearItsEnds)
{
  // The curve is (4u, 4u * u, 0), with ends (0, 0) and (4, 4) and the middle at (2, 1).
  const OdcObject q = poly_from({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}});
  float t = -1;
  for (float u : {0.0f, 1.0f}) {
    const GeoCoord p = eval(q, u);
    GeoPickRec pick = pick_along({p.x, p.y, -1}, {0, 0, 2}, 0.1f);
    EXPECT_EQ(send(q, "hitTest", P(&pick), P(&t)), 1u) << u;
    EXPECT_NEAR(t, 0.5f, 1e-6f);
  }
  const GeoCoord mid = eval(q, 0.5f);
  // This ray goes straight through the curve at u = 0.5 and still must miss.
  GeoPickRec pick = pick_along({mid.x, mid.y, -1}, {0, 0, 2}, 0.1f);
  EXPECT_EQ(send(q, "hitTest", P(&pick), P(&t)), 0u);
  send(q, "free");
}

// After the reparametrisation the curve passes through points at equal arc lengths of the old
// curve, at u = k / order, from the same start to the same end.
TEST(PolyCrv, UniformParamSpacesTheSegmentsEvenly)
{
  for (int order : {1, 2, 3, 5}) {
    std::vector<GeoCoord> c(size_t(order) + 1, GeoCoord{0, 0, 0});
    // For orders above 1 the low power dominates near the start and the high one near the end, so
    // equal steps of u cover unequal lengths. For order 1 both additions fall on the same
    // coefficient.
    c[1] = {0.2f, 0.1f, 0};
    c[size_t(order)].x += 2.0f;
    c[size_t(order)].y += 0.7f;
    const OdcObject q = poly_from(c);
    // Sampled before "uniformParam", which changes the curve in place. Entry i of the length table
    // belongs to the sample at u = i / 999.
    std::vector<GeoCoord> old;
    for (int i = 0; i <= 999; ++i)
      old.push_back(eval(q, i / 999.0f));
    double total = 0;
    std::vector<double> acc(1, 0.0);
    for (int i = 1; i <= 999; ++i)
      acc.push_back(total += dist(old[size_t(i - 1)], old[size_t(i)]));
    send(q, "uniformParam");
    EXPECT_LT(dist(eval(q, 0), old.front()), 1e-4f) << order;
    EXPECT_LT(dist(eval(q, 1), old.back()), 1e-4f) << order;
    // Order 1 has no inner points, so there the two end checks are the whole test.
    for (int k = 1; k < order; ++k) {
      // The k-th new point is the first sample at which the length reaches k L / order.
      size_t i = 0;
      // Stops inside the table, since k is less than order and the last entry equals the total.
      while (acc[i] < total * k / order)
        ++i;
      EXPECT_LT(dist(eval(q, float(k) / float(order)), old[i]), 1e-3f) << order << " " << k;
    }
    send(q, "free");
  }
}

OdcObject
plane_z(float z)
{
  GeoCoord a{0, 0, z}, b{1, 0, z}, c{0, 1, z};
  return OdcSendFactoryMsg(PlaneClass, "new", P(&a), P(&b), P(&c), P("pl"), 0);
}

TEST(Plane, FrameAndRefusals)
{
  GeoCoord a{1, 1, 1}, b{3, 1, 1}, c{2, 5, 1};
  const OdcObject pl = OdcSendFactoryMsg(PlaneClass, "new", P(&a), P(&b), P(&c), P("pl"), 0);
  ASSERT_NE(pl, 0u);
  GeoPlane f{};
  send(pl, "parametricForm", P(&f));
  EXPECT_LT(dist(f.a, a), 1e-6f);
  // The frame vectors are unit length: b - a = (2, 0, 0) becomes (1, 0, 0), and c - a = (1, 4, 0)
  // loses its x part and becomes (0, 1, 0).
  EXPECT_LT(dist(f.b, {1, 0, 0}), 1e-6f);
  EXPECT_LT(dist(f.c, {0, 1, 0}), 1e-6f);
  float u = 2, v = -1;
  GeoCoord p{};
  send(pl, "evaluate", P(&u), P(&v), P(&p));
  // Parameters are therefore distances from a: (1, 1, 1) + 2 * (1, 0, 0) - (0, 1, 0) = (3, 0, 1).
  EXPECT_LT(dist(p, {3, 0, 1}), 1e-6f);
  EXPECT_EQ(script_text(pl), "");
  const OdcObject win = new_recording_window();
  journal().clear();
  send(pl, "display", win);
  EXPECT_EQ(journal_selectors(), "characteristicSize addPolygon");
  send(win, "free");
  send(pl, "free");

  // Three ways to define no plane: a repeated point, a point that differs from the first by a
  // single float step, and three points in a line.
  GeoCoord same{1, 1, 1}, near{1, 1, 1.0000001f}, line{5, 1, 1};
  EXPECT_EQ(OdcSendFactoryMsg(PlaneClass, "new", P(&a), P(&same), P(&c), P("x"), 0), 0u);
  EXPECT_EQ(OdcSendFactoryMsg(PlaneClass, "new", P(&a), P(&b), P(&near), P("x"), 0), 0u);
  EXPECT_EQ(OdcSendFactoryMsg(PlaneClass, "new", P(&a), P(&b), P(&line), P("x"), 0), 0u);
}

TEST(Plane, IntersectFindsCrossingsInTheCurveAndItsExtensions)
{
  // A plane at height z is met at u = (z + 1) / 2. Heights 1.5 and -1.6 give 1.25 and -0.3,
  // outside 0 to 1 but still accepted; 2.5 would need u = 1.75 and is refused.
  const OdcObject q = poly_from({{0, 0, -1}, {1, 0, 2}, {0, 0.5f, 0}}); // z = 2u - 1
  struct Case {
    float z;
    int ok;
    float par;
  } cases[] = {{0.0f, 1, 0.5f}, {0.8f, 1, 0.9f}, {1.5f, 1, 1.25f}, {-1.6f, 1, -0.3f}, {2.5f, 0, 0}};
  for (const Case &c : cases) {
    const OdcObject pl = plane_z(c.z);
    GeoCoord at{9, 9, 9};
    float par = 9;
    testecho::Capture cap;
    EXPECT_EQ(send(pl, "intersect", q, P(&at), P(&par)), unsigned(c.ok)) << c.z;
    if (c.ok) {
      EXPECT_NEAR(par, c.par, 1e-3f) << c.z;
      EXPECT_NEAR(at.z, c.z, 1e-3f) << c.z;
    } else {
      // On a miss the parameter keeps the value it had before the call.
      EXPECT_EQ(par, 9.0f);
      EXPECT_NE(cap.text().find("Plane:Intersect : No intersection. "), std::string::npos);
    }
    // Reversing turns the normal over but cuts and picks the same.
    GeoCoord n0{}, n1{};
    send(pl, "normal", P(&n0));
    send(pl, "reverse");
    send(pl, "normal", P(&n1));
    EXPECT_LT(dist(n1, {-n0.x, -n0.y, -n0.z}), 1e-6f);
    float par2 = 9;
    GeoCoord at2{9, 9, 9};
    EXPECT_EQ(send(pl, "intersect", q, P(&at2), P(&par2)), unsigned(c.ok));
    EXPECT_EQ(par2, par);
    GeoPickRec pick = pick_along({0, 0, 0}, {0, 0, 1}, 0.1f);
    float t = 0;
    EXPECT_EQ(send(pl, "hitTest", P(&pick), P(&t)), 1u);
    // The ray starts at the origin with a unit direction, so t equals the height. For z = -1.6 the
    // hit lies behind the start and still counts.
    EXPECT_NEAR(t, c.z, 1e-6f);
    // Runs parallel to the plane, so there is no crossing to report.
    GeoPickRec flat = pick_along({0, 0, 0}, {1, 0, 0}, 0.1f);
    EXPECT_EQ(send(pl, "hitTest", P(&flat), P(&t)), 0u);
    send(pl, "free");
  }
  send(q, "free");
}

} // namespace
