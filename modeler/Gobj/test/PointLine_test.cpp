#include "Gobj/zar_xdr.h"

#include "items.h"
#include "recording_window.h"

#include "Utl/utl_mm.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

TEST(Point, LocationFlagsAndDuplicate)
{
  const OdcObject p = new_point({1, 2, 3});
  GeoCoord c{}, l{};
  send(p, "getCentroid", P(&c));
  send(p, "location", P(&l));
  EXPECT_EQ(c.y, 2.0f);
  EXPECT_EQ(l.z, 3.0f);
  EXPECT_EQ(send(p, "isInOctTree"), 0u);
  send(p, "setInOctTree");
  EXPECT_EQ(send(p, "isInOctTree"), 1u);
  const OdcObject d = send(p, "duplicate", P("q"));
  EXPECT_EQ(send(d, "isInOctTree"), 0u);
  EXPECT_STREQ(reinterpret_cast<const char *>(send(d, "name")), "q");
  send(p, "clearInOctTree");
  EXPECT_EQ(send(p, "isInOctTree"), 0u);
  send(p, "free");
  send(d, "free");
}

// A point is hit within ten times the pick tolerance at its foot, a line's centroid within
// three times; the tolerance grows along the pick line from tol[0] to tol[1].
TEST(PointLine, CentroidPickFactors)
{
  const OdcObject p = new_point({0, 0, 0});
  const OdcObject l = new_line({-1, 0, 0}, {1, 0, 0});
  struct Case {
    OdcObject item;
    float off;
    int hit;
  } cases[] = {{p, 0.99f, 1}, {p, 1.01f, 0}, {l, 0.29f, 1}, {l, 0.31f, 0}};
  for (const Case &c : cases) {
    // Pick line along z through (0, off, -1) to (0, off, 1): the foot is at t = 0.5, where
    // the tolerance is 0.1 (0.05 at the start, 0.15 at the end).
    GeoPickRec pick{{{0, c.off, -1}, {0, 0, 2}}, {0.05f, 0.15f}};
    float t = -1;
    EXPECT_EQ(static_cast<int>(send(c.item, "hitCentroid", P(&pick), P(&t))), c.hit) << c.off;
    if (c.hit) {
      EXPECT_NEAR(t, 0.5f, 1e-6f);
    }
  }
  send(p, "free");
  send(l, "free");
}

TEST(Point, DisplayScriptAndRecord)
{
  const OdcObject p = new_point({1, -2.5f, 0}, "p1");
  send(p, "setStringAtt", P("bc"), P("fixed"));
  const OdcObject win = new_recording_window();
  journal().clear();
  send(p, "display", win);
  ASSERT_EQ(journal_selectors(), "addPoints");
  EXPECT_EQ(journal()[0].val[0], 1.0f);
  EXPECT_EQ(script_text(p), "define point p1 = { " + g16("1") + " " + g16("-2.5") + " " + g16("0") +
                                " } { {bc fixed} }\n");
  EXPECT_EQ(script_text(p, "scriptPts"), g16("1") + " " + g16("-2.5") + " " + g16("0") + "\n");

  ZarPointClass rec{};
  send(p, "xDR_Write", P(&rec), 7);
  EXPECT_STREQ(rec.name, "p1");
  EXPECT_EQ(rec.group, 7);
  const OdcObject back = OdcSendFactoryMsg(PointClass, "xDR_Read", P(&rec), 0, 0, 0, 0);
  EXPECT_EQ(send(back, "equalTo", back == p ? 0 : p), 1u);
  EXPECT_STREQ(reinterpret_cast<const char *>(send(back, "name")), "p1");
  EXPECT_EQ(send(back, "isInOctTree"), 0u);
  send(p, "free");
  send(back, "free");
  send(win, "free");
}

TEST(Line, MeasuresAndParameters)
{
  const OdcObject l = new_line({1, 1, 1}, {4, 5, 1});
  float len = 0, u = 0.25f;
  send(l, "length", P(&len));
  EXPECT_FLOAT_EQ(len, 5.0f);
  GeoCoord p{}, t{}, ref{};
  send(l, "evaluate", P(&u), P(&p));
  EXPECT_FLOAT_EQ(p.x, 1.75f);
  EXPECT_FLOAT_EQ(p.y, 2.0f);
  u = 1.5f; // extrapolates
  send(l, "evaluate", P(&u), P(&p));
  EXPECT_FLOAT_EQ(p.x, 5.5f);
  send(l, "tangent", P(&u), P(&t));
  EXPECT_FLOAT_EQ(t.x, 0.6f);
  EXPECT_FLOAT_EQ(t.y, 0.8f);
  send(l, "getReference", P(&ref));
  EXPECT_EQ(ref.x, 1.0f);
  EXPECT_EQ(send(l, "getNumSegments"), 1u);
  float tol = 0;
  send(l, "tolerance", P(&tol));
  EXPECT_FLOAT_EQ(tol, 0.005f);

  // The parameter is the distance ratio, not the projection.
  struct Case {
    GeoCoord pt;
    float u;
  } cases[] = {{{1, 1, 1}, 0.0f}, {{2.5f, 3, 1}, 0.5f}, {{4, 5, 1}, 1.0f}, {{1, 1, 6}, 1.0f}};
  for (const Case &c : cases) {
    float got = -1;
    EXPECT_EQ(send(l, "findParameter", P(&c.pt), P(&got)), 1u);
    EXPECT_NEAR(got, c.u, 1e-6f);
  }
  // The foot on the infinite line for "getParAtPoint".
  GeoCoord off{7, 9, 3};
  float par = 0;
  EXPECT_EQ(send(l, "getParAtPoint", P(&off), P(&par)), 1u);
  EXPECT_NEAR(par, 2.0f, 1e-5f);

  // A line whose end points coincide has no parameter and no length.
  const OdcObject z = new_line({2, 2, 2}, {2, 2, 2});
  float zu = -1;
  GeoCoord q{2, 2, 2};
  EXPECT_EQ(send(z, "findParameter", P(&q), P(&zu)), 0u);
  EXPECT_EQ(zu, -1.0f);
  send(z, "length", P(&len));
  EXPECT_EQ(len, 0.0f);
  send(l, "free");
  send(z, "free");
}

TEST(Line, IntersectPlaneNeedsAStrictSignChange)
{
  const GeoPlanEqn z1{0, 0, 1, -1}; // z = 1
  struct Case {
    GeoCoord p0, p1;
    int hit;
    GeoCoord at;
  } cases[] = {
      {{0, 0, 0}, {2, 4, 4}, 1, {0.5f, 1, 1}}, {{3, 0, 2}, {3, 1, -2}, 1, {3, 0.25f, 1}},
      {{0, 0, 1}, {0, 0, 5}, 0, {}}, // an end on the plane
      {{0, 0, 0}, {0, 0, 1}, 0, {}}, // the other end on the plane
      {{0, 0, 1}, {5, 5, 1}, 0, {}}, // in the plane
      {{0, 0, 2}, {5, 5, 3}, 0, {}}, // one side
  };
  for (const Case &c : cases) {
    const OdcObject l = new_line(c.p0, c.p1);
    GeoCoord at{-9, -9, -9};
    EXPECT_EQ(static_cast<int>(send(l, "intersectPlane", P(&z1), P(&at))), c.hit);
    if (c.hit) {
      EXPECT_NEAR(at.x, c.at.x, 1e-6f);
      EXPECT_NEAR(at.y, c.at.y, 1e-6f);
      EXPECT_NEAR(at.z, 1.0f, 1e-6f);
    } else {
      EXPECT_EQ(at.x, -9.0f);
    }
    send(l, "free");
  }
}

TEST(Line, SegmentPickAndBox)
{
  const OdcObject l = new_line({0, 0, 0}, {2, 0, 0});
  struct Case {
    GeoPickRec pick;
    int hit;
    float t;
  } cases[] = {
      {pick_along({1, 0.05f, -1}, {0, 0, 2}, 0.1f), 1, 0.5f},
      {pick_along({1, 0.15f, -1}, {0, 0, 2}, 0.1f), 0, 0},
      {pick_along({2.05f, 0, -1}, {0, 0, 2}, 0.1f), 0, 0}, // beyond the end: ts > 1
      {pick_along({0, 0.05f, 0}, {1, 0, 0}, 0.1f), 0, 0},  // parallel
      {pick_along({0.5f, 0, 0}, {0, 0, 4}, 0.01f), 1, 0.0f},
  };
  for (const Case &c : cases) {
    float t = -1;
    EXPECT_EQ(static_cast<int>(send(l, "hitTest", P(&c.pick), P(&t))), c.hit);
    if (c.hit) {
      EXPECT_NEAR(t, c.t, 1e-6f);
    }
  }
  // Box 0 <= x <= 1.5, |y| <= 1, |z| <= 1: holds the centroid, not the end (2, 0, 0).
  const float box[6][4] = {{-1, 0, 0, 0}, {1, 0, 0, -1.5f}, {0, -1, 0, -1},
                           {0, 1, 0, -1}, {0, 0, -1, -1},   {0, 0, 1, -1}};
  EXPECT_EQ(send(l, "hitBox", P(box), 1), 1u);
  EXPECT_EQ(send(l, "hitBox", P(box), 0), 0u);
  send(l, "free");
}

// The stored centroid stays the midpoint whatever moves the end points.
TEST(Line, CentroidFollowsEveryChangeOfTheEnds)
{
  const OdcObject l = new_line({0, 0, 0}, {2, 0, 0});
  const OdcObject axis = new_line({0, 0, 0}, {0, 0, 1});
  auto mid_ok = [&](const char *what) {
    GeoCoord c{}, m = eval(l, 0.5f);
    send(l, "getCentroid", P(&c));
    EXPECT_NEAR(dist(c, m), 0.0f, 1e-6f) << what;
  };
  GeoCoord tr{1, 1, 1};
  send(l, "translate", P(&tr));
  mid_ok("translate");
  float quarter = 1.5707963f;
  send(l, "rotateAxis", axis, P(&quarter));
  mid_ok("rotateAxis");
  GeoCoord c{};
  send(l, "getCentroid", P(&c));
  EXPECT_NEAR(c.x, -1.0f, 1e-6f); // (2, 1, 1) turned a quarter about z
  EXPECT_NEAR(c.y, 2.0f, 1e-6f);
  float v = 3;
  int on = -1;
  send(l, "mirror", 2, P(&v), P(&on));
  EXPECT_EQ(on, 0);
  mid_ok("mirror");
  GeoCoord a{0, 0, 0}, b{4, 0, 0};
  send(l, "reNew", P(&a), P(&b));
  mid_ok("reNew");
  // Near both ends (tolerance 5): only the first end moves.
  GeoCoord snap{2, 0.5f, 0};
  float tol = 5;
  send(l, "fineTuneGeometry", P(&snap), P(&tol));
  GeoCoord p0 = eval(l, 0), p1 = eval(l, 1);
  EXPECT_EQ(p0.y, 0.5f);
  EXPECT_EQ(p1.x, 4.0f);
  mid_ok("fineTuneGeometry");
  // Outside the tolerance on either end nothing moves.
  GeoCoord far{10, 10, 10};
  tol = 0.1f;
  send(l, "fineTuneGeometry", P(&far), P(&tol));
  EXPECT_EQ(eval(l, 0).y, 0.5f);
  send(l, "uniformParam");
  EXPECT_EQ(eval(l, 1).x, 4.0f);
  send(l, "free");
  send(axis, "free");
}

TEST(Line, ScriptReportDisplayAndRecord)
{
  const OdcObject l = new_line({0, 1.5f, -2}, {3, 0.125f, 1e-7f}, "edge_1");
  send(l, "setStringAtt", P("load"), P("p1"));
  EXPECT_EQ(script_text(l), "define line edge_1 = {{ " + g16("0") + " " + g16("1.5") + " " +
                                g16("-2") + " } { " + g16("3") + " " + g16("0.125") + " " +
                                g16("1.00000001e-07") + " }}{ {load p1} }\n");
  EXPECT_EQ(printed(l, "report"), "LINE\n" + g16("0") + " " + g16("1.5") + " " + g16("-2") + "\n" +
                                      g16("3") + " " + g16("0.125") + " " + g16("1.00000001e-07") +
                                      "\n");
  const OdcObject win = new_recording_window();
  journal().clear();
  send(l, "display", win);
  ASSERT_EQ(journal_selectors(), "addVectors");
  EXPECT_EQ(journal()[0].val[0], 1.0f);

  ZarCurveClass ct{};
  send(l, "xDR_Write", P(&ct), -1);
  EXPECT_EQ(ct.curve_type, 0);
  ASSERT_EQ(ct.num_coord, 2);
  EXPECT_EQ(ct.coords[1].x, 3.0f);
  EXPECT_EQ(ct.group, -1);
  EXPECT_FLOAT_EQ(ct.centroid.x, 1.5f);
  ct.centroid = {0, 0, 0}; // recomputed as the midpoint
  const OdcObject back = OdcSendFactoryMsg(LineClass, "xDR_Read", P(&ct), 0, 0, 0, 0);
  EXPECT_EQ(send(back, "equalTo", l), 1u);
  EXPECT_STREQ(reinterpret_cast<const char *>(send(back, "name")), "edge_1");
  GeoCoord c{};
  send(back, "getCentroid", P(&c));
  EXPECT_NEAR(dist(c, eval(l, 0.5f)), 0.0f, 1e-6f);
  // A stored centroid other than the origin is kept as it is.
  ct.centroid = {9, 9, 9};
  const OdcObject kept = OdcSendFactoryMsg(LineClass, "xDR_Read", P(&ct), 0, 0, 0, 0);
  send(kept, "getCentroid", P(&c));
  EXPECT_EQ(c.x, 9.0f);
  utl_free(ct.coords);
  for (OdcObject o : {l, back, kept, win})
    send(o, "free");
}

// Names longer than a record holds are cut to 79 characters.
TEST(PointLine, RecordNamesAreCut)
{
  const std::string longname(100, 'n');
  const OdcObject p = new_point({0, 0, 0}, longname.c_str());
  ZarPointClass rec{};
  std::memset(rec.name, 'x', sizeof rec.name);
  send(p, "xDR_Write", P(&rec), -1);
  EXPECT_EQ(std::string(rec.name), std::string(79, 'n'));
  send(p, "free");
}

} // namespace
