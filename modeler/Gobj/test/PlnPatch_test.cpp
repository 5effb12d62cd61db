/*
 * Checks planar patches by sending them messages named by selector strings and comparing what
 * comes back through pointers wrapped in P(), and reads the record directly for state such as the
 * stored polygon. The helpers build point loops and copy answers into vectors, so the tests
 * compare plain values. A patch record holds its points, its plane and its polygon side by side,
 * and the tests that move, reverse or mirror a patch check that these change together. Objects and
 * arrays handed out by the messages are freed by the test; the last test measures this over many
 * rounds for several kinds of item.
 */
#include "Gobj/zar_xdr.h"

#include "items.h"
#include "recording_window.h"

#include "Utl/utl_mm.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using Pts = std::vector<GeoCoord>;

// Gives direct access to the record behind a handle, for fields the tests do not read by message.
// The reference is usable only until the object is sent "free".
PlnPatchRec &
pln(OdcObject o)
{
  return *static_cast<PlnPatchRec *>(OdcObjectInstance(o));
}

// Runs counterclockwise seen from +z, beginning at the corner on the z axis; several expected
// values below depend on that start and order.
Pts
square(float e, float z = 0)
{
  return {{0, 0, z}, {e, 0, z}, {e, e, z}, {0, e, z}};
}

// The roof apex is vertex 3. The angles are 90 degrees at vertices 0, 1 and 3 and 135 degrees at 2
// and 4, which is what makes the corner choice below come out as three points.
const Pts kHouse = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {1, 3, 0}, {0, 2, 0}};

// Vertices lie on the unit circle at steps of 45 degrees (0.78539816 radians), so no vertex is
// sharper than another.
Pts
octagon()
{
  Pts p;
  for (int i = 0; i < 8; ++i)
    p.push_back({std::cos(i * 0.78539816f), std::sin(i * 0.78539816f), 0});
  return p;
}

// Relies on the patch answering with at most four points, the room in the local array. A count of
// 0 gives an empty vector.
Pts
corners(OdcObject s)
{
  GeoCoord c[4];
  int n = -1;
  send(s, "corners", P(&n), P(c));
  return Pts(c, c + n);
}

// Compares exactly and in order: the same loop started at another vertex counts as different. The
// size check comes first so that b[i] stays in range.
bool
same(const Pts &a, const Pts &b)
{
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (dist(a[i], b[i]) != 0.0f)
      return false;
  return true;
}

// Returns a copy, so a result taken before "reverse" or a move does not change with the patch.
Pts
coords(OdcObject s)
{
  const GeoObjectPart &g = pln(s).gobj;
  return Pts(g.coords, g.coords + g.num_c);
}

TEST(PlnPatch, ALiftedCornerIsAcceptedWithThePlaneOfTheFirstThree)
{
  const OdcObject s = new_patch({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0.5f}});
  ASSERT_NE(s, 0u);
  float u = 0.5f, v = 0.5f;
  GeoCoord p{}, c{};
  // The expected point is a + u(b - a) + v(c - a) over the first three corners: 0.5 * (1, 0, 0) +
  // 0.5 * (1, 1, 0) = (1, 0.5, 0). The lifted fourth corner has no influence.
  send(s, "evaluate", P(&u), P(&v), P(&p));
  EXPECT_EQ(dist(p, {1, 0.5f, 0}), 0.0f);
  // Unlike the plane, the centroid averages all four corners, hence z = 0.5 / 4 = 0.125.
  send(s, "getCentroid", P(&c));
  EXPECT_EQ(dist(c, {0.5f, 0.5f, 0.125f}), 0.0f);
  EXPECT_EQ(send(s, "getMaterial"), 0u);
  EXPECT_EQ(send(s, "getNormal"), 0u);
  EXPECT_EQ(send(s, "isInOctTree"), 0u);
  send(s, "free");
  // Fewer than three corners make no patch.
  EXPECT_EQ(new_patch({{0, 0, 0}, {1, 0, 0}}), 0u);
}

TEST(PlnPatch, CornersAndTolerance)
{
  // Vertices 1, 3, 5 and 7 lie in the middle of straight sides, so they must not be chosen as
  // corners.
  const Pts rect8 = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0},
                     {2, 2, 0}, {1, 2, 0}, {0, 2, 0}, {0, 1, 0}};
  // The apex angle is about 53 degrees against 90 at the base. The expected list starts at this
  // sharpest vertex and continues around the boundary, so it does not begin with vertex 0.
  const Pts sharp3 = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {1, 4, 0}, {0, 2, 0}};
  struct Case {
    const char *what;
    Pts pts, corners;
    // Small patches get a smaller tolerance: 0.01 for the 0.5 square, 0.002 for the triangle with
    // the 0.1 side. Large ones do not get a larger one: the square of 10 stays at 0.02, like the
    // unit square.
    float tol;
  } cases[] = {
      {"unit square", square(1), square(1), 0.02f},
      {"square 0.5", square(0.5f), square(0.5f), 0.01f},
      {"square 10", square(10), square(10), 0.02f},
      {"thin triangle",
       {{0, 0, 0}, {0.1f, 0, 0}, {0, 3, 0}},
       {{0, 0, 0}, {0.1f, 0, 0}, {0, 3, 0}},
       0.002f},
      {"rectangle with midpoints", rect8, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, 0.02f},
      {"house", kHouse, {{0, 0, 0}, {2, 0, 0}, {1, 3, 0}}, 0.02f},
      {"sharpest vertex 3", sharp3, {{1, 4, 0}, {0, 0, 0}, {2, 0, 0}}, 0.02f},
      {"regular octagon", octagon(), {}, 0.02f},
  };
  for (const Case &c : cases) {
    const OdcObject s = new_patch(c.pts);
    // The octagon expects an empty list: with 135 degrees at all eight vertices, none qualifies.
    EXPECT_TRUE(same(corners(s), c.corners)) << c.what;
    float tol = -1;
    send(s, "tolerance", P(&tol));
    EXPECT_FLOAT_EQ(tol, c.tol) << c.what;
    send(s, "free");
  }
}

// The face loop is the whole boundary, whatever "corners" chooses.
TEST(PlnPatch, InterpPointsAreEveryVertexInBoundaryOrder)
{
  // For these shapes "corners" answers 4, 3 and 0 points, while the loop must have 4, 5 and 8.
  for (const Pts &pts : {square(1), kHouse, octagon()}) {
    const OdcObject s = new_patch(pts);
    GeoCoord *got = nullptr;
    int n = -1;
    send(s, "interpPoints", P(&got), P(&n));
    ASSERT_EQ(n, static_cast<int>(pts.size()));
    EXPECT_TRUE(same(Pts(got, got + n), pts));
    // The array belongs to the caller and comes from the program's allocator, so it goes back
    // through utl_free.
    utl_free(got);
    send(s, "free");
  }
}

TEST(PlnPatch, ReverseAndNormalDirection)
{
  const OdcObject s = new_patch(kHouse);
  GeoCoord n0{}, n1{};
  send(s, "normal", P(&n0));
  // The sign of the first normal is left open; what counts is that "reverse" turns it over.
  EXPECT_NEAR(std::fabs(n0.z), 1.0f, 1e-6f);
  // Reversing puts the last vertex first, so the loop now begins (0, 2, 0), (1, 3, 0). The normal
  // flag goes from 0 to 1, and a second "reverse" takes it to 2, not back to 0.
  send(s, "reverse");
  EXPECT_EQ(send(s, "getNormal"), 1u);
  EXPECT_EQ(coords(s).front().x, 0.0f);
  EXPECT_EQ(coords(s).front().y, 2.0f);
  send(s, "normal", P(&n1));
  EXPECT_NEAR(n1.z, -n0.z, 1e-6f);
  // The plane and the polygon follow the new order.
  EXPECT_EQ(dist(pln(s).pln.plane.a, {0, 2, 0}), 0.0f);
  EXPECT_EQ(dist(pln(s).pln.poly.verts[1], {1, 3, 0}), 0.0f);
  send(s, "reverse");
  EXPECT_EQ(send(s, "getNormal"), 2u);
  EXPECT_TRUE(same(coords(s), kHouse));
  // reverseNormal: 2 -> 1 -> 2, and 0 -> 2; the geometry stays.
  struct {
    int from, to;
  } flips[] = {{2, 1}, {1, 2}, {0, 2}};
  for (auto f : flips) {
    send(s, "setNormal", f.from);
    send(s, "reverseNormal");
    EXPECT_EQ(static_cast<int>(send(s, "getNormal")), f.to);
  }
  EXPECT_TRUE(same(coords(s), kHouse));
  send(s, "free");
}

TEST(PlnPatch, PicksFollowAMove)
{
  const OdcObject s = new_patch(square(2));
  GeoPickRec at_old = pick_along({1, 1, 5}, {0, 0, -10}, 0.01f);
  GeoPickRec at_new = pick_along({4, 1, 5}, {0, 0, -10}, 0.01f);
  float t = -1;
  EXPECT_EQ(send(s, "hitTest", P(&at_old), P(&t)), 1u);
  // The ray starts at z = 5 and its direction is 10 long, so it meets z = 0 at t = 5 / 10. After
  // the lift to z = 1 it is (5 - 1) / 10 = 0.4.
  EXPECT_NEAR(t, 0.5f, 1e-6f);
  GeoCoord tr{3, 0, 1};
  send(s, "translate", P(&tr));
  EXPECT_EQ(send(s, "hitTest", P(&at_old), P(&t)), 0u);
  EXPECT_EQ(send(s, "hitTest", P(&at_new), P(&t)), 1u);
  EXPECT_NEAR(t, 0.4f, 1e-6f);
  float u = 0.5f, v = 0.5f;
  GeoCoord p{}, c{};
  // Evaluating reads the plane, not the points, so this fails if the move leaves the plane behind.
  send(s, "evaluate", P(&u), P(&v), P(&p));
  EXPECT_EQ(p.z, 1.0f);
  send(s, "getCentroid", P(&c));
  EXPECT_EQ(dist(c, {4, 1, 1}), 0.0f);
  // Centroid pick with the factor 5; the box by corners or by centroid.
  GeoPickRec near_c = pick_along({4.24f, 1, 5}, {0, 0, -10}, 0.05f);
  GeoPickRec far_c = pick_along({4.26f, 1, 5}, {0, 0, -10}, 0.05f);
  // The reach is 5 * 0.05 = 0.25 around the centroid (4, 1, 1): an offset of 0.24 hits and 0.26
  // misses.
  EXPECT_EQ(send(s, "hitCentroid", P(&near_c), P(&t)), 1u);
  EXPECT_EQ(send(s, "hitCentroid", P(&far_c), P(&t)), 0u);
  // Each row is a plane a, b, c, d with the inside where ax + by + cz + d <= 0. The first row
  // gives x >= 3.5, the second x <= 5.5.
  const float box[6][4] = {{-1, 0, 0, 3.5f}, {1, 0, 0, -5.5f}, {0, -1, 0, -0.5f},
                           {0, 1, 0, -2.5f}, {0, 0, -1, 0},    {0, 0, 1, -2}};
  EXPECT_EQ(send(s, "hitBox", P(box), 0), 0u); // x 3.5 .. 5.5 leaves out x = 3
  EXPECT_EQ(send(s, "hitBox", P(box), 1), 1u);
  GeoCoord hi{}, lo{};
  send(s, "maxAndMin", P(&hi), P(&lo));
  EXPECT_EQ(dist(hi, {5, 2, 1}), 0.0f);
  EXPECT_EQ(dist(lo, {3, 0, 1}), 0.0f);

  // A quarter turn about the z axis, and a mirror in the patch's own plane.
  const OdcObject axis = new_line({0, 0, 0}, {0, 0, 1});
  // In radians. The turn takes (x, y) to (-y, x), so the centroid (4, 1) lands at (-1, 4).
  float quarter = 1.5707963f;
  send(s, "rotateAxis", axis, P(&quarter));
  send(s, "getCentroid", P(&c));
  EXPECT_LT(dist(c, {-1, 4, 1}), 1e-5f);
  GeoPickRec turned = pick_along({-1, 4, 5}, {0, 0, -10}, 0.01f);
  EXPECT_EQ(send(s, "hitTest", P(&turned), P(&t)), 1u);
  float z = 1;
  int on = -1;
  // Mirrors across the plane z = 1, in which the patch lies; the flag reports this case. Mirroring
  // across z = 0 then really moves the patch, from z = 1 to z = -1.
  send(s, "mirror", 2, P(&z), P(&on));
  EXPECT_EQ(on, 1);
  z = 0;
  send(s, "mirror", 2, P(&z), P(&on));
  EXPECT_EQ(on, 0);
  send(s, "getCentroid", P(&c));
  EXPECT_NEAR(c.z, -1.0f, 1e-6f);
  EXPECT_EQ(pln(s).pln.poly.verts[0].z, -1.0f);
  send(s, "free");
  send(axis, "free");
}

TEST(PlnPatch, CurveIntersection)
{
  const OdcObject s = new_patch(square(1));
  const OdcObject through = new_line({0.25f, 0.5f, -1}, {0.25f, 0.5f, 3});
  // The value -9 is far from any expected hit, so a miss that wrote to the output would show.
  GeoCoord at{-9, -9, -9};
  float par = -1;
  EXPECT_EQ(send(s, "intersect", through, P(&at), P(&par)), 1u);
  float tol = 0;
  send(s, "tolerance", P(&tol));
  EXPECT_LT(dist(at, {0.25f, 0.5f, 0}), tol);
  // The line runs from z = -1 to z = 3 and meets z = 0 a quarter of the way along.
  EXPECT_NEAR(par, 0.25f, tol);
  // A line beside the patch: the first chord misses, nothing is written.
  const OdcObject beside = new_line({2, 2, -1}, {2, 2, 1});
  at = {-9, -9, -9};
  EXPECT_EQ(send(s, "intersect", beside, P(&at), P(&par)), 0u);
  EXPECT_EQ(at.x, -9.0f);
  // A half circle whose chord pierces a small square while the arc passes outside it: the
  // search ends without a hit.
  const OdcObject small =
      new_patch({{-0.1f, 0, -0.1f}, {0.1f, 0, -0.1f}, {0.1f, 0, 0.1f}, {-0.1f, 0, 0.1f}});
  // The chord from a to b passes through the origin, inside the small square, but the arc crosses
  // the plane y = 0 at (1, 0, 0), well outside its half width of 0.1.
  GeoCoord a{0, -1, 0}, b{0, 1, 0}, c{0, 0, 0}, m{1, 0, 0};
  const OdcObject bow =
      OdcSendFactoryMsg(ArcCrvClass, "new180Arc", P(&a), P(&b), P(&c), P(&m), P("bow"));
  ASSERT_NE(bow, 0u);
  at = {-9, -9, -9};
  EXPECT_EQ(send(small, "intersect", bow, P(&at), P(&par)), 0u);
  EXPECT_EQ(at.x, -9.0f);
  // A quarter arc crossing the diagonal plane x = y at its middle.
  GeoCoord q0{1, 0, 0}, q1{0, 1, 0};
  const OdcObject quarter = OdcSendFactoryMsg(ArcCrvClass, "new", P(&q0), P(&q1), P(&c), P("q"), 0);
  // Spans the diagonal from (0, 0) to (1, 1), so the arc's middle point at 45 degrees, (0.7071,
  // 0.7071, 0), falls inside.
  const OdcObject wide = new_patch({{0, 0, -1}, {1, 1, -1}, {1, 1, 1}, {0, 0, 1}});
  EXPECT_EQ(send(wide, "intersect", quarter, P(&at), P(&par)), 1u);
  EXPECT_LT(dist(at, {0.70710678f, 0.70710678f, 0}), 0.02f);
  EXPECT_NEAR(par, 0.5f, 0.02f);
  for (OdcObject o : {s, through, beside, small, bow, quarter, wide})
    send(o, "free");
}

TEST(PlnPatch, BoundaryOverlayAndExtraPoints)
{
  const OdcObject s = new_patch(kHouse);
  int n = -1;
  GeoCurve *curves = nullptr;
  send(s, "boundCurves", P(&n), P(&curves));
  ASSERT_EQ(n, 5);
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(curves[i].npts, 2);
    EXPECT_EQ(dist(curves[i].pts[0], kHouse[i]), 0.0f);
    // The modulo closes the loop: the fifth edge runs from vertex 4 back to vertex 0.
    EXPECT_EQ(dist(curves[i].pts[1], kHouse[(i + 1) % 5]), 0.0f);
    // The points of each curve are a separate block and must be freed before the array that holds
    // the pointers to them.
    utl_free(curves[i].pts);
  }
  utl_free(curves);
  const GeoCoord ends[2] = {{0.5f, 0.5f, 0}, {1, 2, 0}};
  GeoCurve over{};
  EXPECT_EQ(send(s, "overlayCurve", P(ends), P(&over)), 1u);
  ASSERT_EQ(over.npts, 2);
  EXPECT_EQ(dist(over.pts[1], ends[1]), 0.0f);
  utl_free(over.pts);
  int extra[] = {1, 2};
  send(s, "insertExtraPoints", 1, P(extra));
  int count = -1;
  // Starts at a known address so that the check below can tell that "returnExtraPoints" left the
  // pointer alone. Inserted points are not kept: the count stays 0.
  int *list = extra;
  send(s, "returnExtraPoints", P(&count), P(&list));
  EXPECT_EQ(count, 0);
  EXPECT_EQ(list, extra);
  send(s, "free");
}

TEST(PlnPatch, DisplayForms)
{
  const OdcObject s = new_patch(square(1));
  const OdcObject win = new_recording_window();
  // The first, third and fourth numbers go with "display" as its flags; the interior flag is set
  // on the patch beforehand. With it on, the normals are not drawn even when asked for.
  struct Case {
    int surface, normals, type, interior;
    const char *sent;
  } cases[] = {
      {1, 0, 0, 0, "addVectors"},
      {1, 1, 0, 0, "addVectors characteristicSize addVectors addVectors addVectors addVectors"},
      {1, 1, 0, 1, "addVectors"},
      {1, 1, 1, 0, "addPolygon addPolygon"},
      {0, 1, 1, 0, "addPolygon"},
      {0, 0, 1, 0, ""},
  };
  send(s, "setNormal", 2);
  for (const Case &c : cases) {
    send(s, "setInteriorFlag", c.interior);
    // The journal collects messages, so it is emptied before each "display" to hold that call
    // alone.
    journal().clear();
    send(s, "display", win, c.surface, c.normals, c.type);
    EXPECT_EQ(journal_selectors(), c.sent);
  }
  // Wire outline: one polyline of the closed loop; normals: separate segments.
  send(s, "setInteriorFlag", 0);
  journal().clear();
  send(s, "display", win, 1, 1, 0);
  // Entry 0 is the outline, entry 1 the size query and entry 2 the first piece of the normals.
  EXPECT_EQ(journal()[0].val[0], 1.0f);
  EXPECT_EQ(journal()[2].val[0], 0.0f);
  journal().clear();
  send(s, "display", win, 0, 1, 1);
  EXPECT_EQ(journal()[0].val[0], 4.0f);
  send(s, "free");
  send(win, "free");
}

TEST(PlnPatch, ReportScriptAndRecord)
{
  const OdcObject s = new_patch({{0, 0, 0}, {1, 0, 0}, {1, 1, 0.5f}}, "face_3");
  send(s, "setStringAtt", P("bc"), P("sym"));
  const std::string rows = g16("0") + " " + g16("0") + " " + g16("0") + "\n" + g16("1") + " " +
                           g16("0") + " " + g16("0") + "\n" + g16("1") + " " + g16("1") + " " +
                           g16("0.5") + "\n";
  // The number after the name is 1 for type 0 on an exterior patch; type 1, or the interior flag,
  // makes it 4.
  auto report = [&](int type) { return written([&](FILE *f) { send(s, "report", P(f), type); }); };
  EXPECT_EQ(report(0), "face_3\t1\t3\n" + rows);
  EXPECT_EQ(report(1), "face_3\t4\t3\n" + rows);
  send(s, "setInteriorFlag", 1);
  EXPECT_EQ(report(0), "face_3\t4\t3\n" + rows);
  EXPECT_EQ(script_text(s), "define pln_patch face_3 = 3 {\n\t{ " + g16("0") + " " + g16("0") +
                                " " + g16("0") + " }\n\t{ " + g16("1") + " " + g16("0") + " " +
                                g16("0") + " }\n\t{ " + g16("1") + " " + g16("1") + " " +
                                g16("0.5") + " }\n\t} { interior }\n{ {bc sym} }\n");
  send(s, "setInteriorFlag", 0);
  EXPECT_NE(script_text(s).find("\n\t} { exterior }\n"), std::string::npos);

  send(s, "setMaterial", 3);
  send(s, "setNormal", 2);
  send(s, "setInteriorFlag", 1);
  ZarPatchClass st{};
  send(s, "xDR_Write", P(&st), 12);
  EXPECT_EQ(st.patch_type, 0);
  EXPECT_EQ(st.num_coord, 3);
  EXPECT_EQ(st.num_u + st.num_v + st.num_extra, 0);
  EXPECT_EQ(st.group, 12);
  EXPECT_EQ(st.material, 3);
  EXPECT_EQ(st.normal_dir, 2);
  EXPECT_EQ(st.interior, 1);
  // With the stored centroid at the origin, reading has to compute one. The value expected below
  // differs from the mean of the three corners, about (0.667, 0.333, 0.167).
  st.centroid = {0, 0, 0};
  const OdcObject back = OdcSendFactoryMsg(PlnPatchClass, "xDR_Read", P(&st), 0, 0, 0, 0);
  ASSERT_NE(back, 0u);
  EXPECT_EQ(send(back, "equalTo", s), 1u);
  EXPECT_STREQ(reinterpret_cast<const char *>(send(back, "name")), "face_3");
  EXPECT_EQ(send(back, "getMaterial"), 3u);
  EXPECT_EQ(send(back, "getNormal"), 2u);
  EXPECT_EQ(send(back, "getInteriorFlag"), 1u);
  GeoCoord c{};
  send(back, "getCentroid", P(&c)); // the plane point at (0.5, 0.5)
  EXPECT_EQ(dist(c, {1, 0.5f, 0.25f}), 0.0f);
  // The record's coordinate array was filled by "xDR_Write" and is released here, after the read
  // that needs it.
  utl_free(st.coords);

  // A duplicate keeps the patch's own fields, not its attributes.
  const OdcObject d = send(s, "duplicate", P("copy"));
  EXPECT_EQ(send(d, "getMaterial"), 3u);
  EXPECT_EQ(send(d, "getInteriorFlag"), 1u);
  EXPECT_EQ(send(d, "getStringAtt", P("bc")), 0u);
  // Separate polygon arrays let the original and the copy be freed independently.
  EXPECT_NE(pln(d).pln.poly.verts, pln(s).pln.poly.verts);
  for (OdcObject o : {s, back, d})
    send(o, "free");

  // Geometry-file names stop at 79 characters.
  const std::string longname(90, 'q');
  const OdcObject l = new_patch(square(1), longname.c_str());
  const std::string text = written([&](FILE *f) { send(l, "report", P(f), 0); });
  EXPECT_EQ(text.substr(0, text.find('\t')), std::string(79, 'q'));
  send(l, "free");
}

// Items made, copied, moved and freed over and over give back everything they took: each
// round frees its instances and names (program allocator blocks outside the counted ones)
// and all of its counted arrays, and leaves the object table's free slots as they were.
TEST(Items, RoundsLeaveTableAndAllocatorAsTheyWere)
{
  const OdcObject axis = new_line({0, 0, 0}, {0, 0, 1});
  auto round = [&] {
    std::vector<OdcObject> made = {
        new_point({1, 2, 3}),
        new_line({0, 0, 0}, {1, 1, 1}),
        new_curve({{0, 0, 0}, {1, 1, 0}, {2, 0, 1}}),
        OdcSendFactoryMsg(ArcCrvClass, "newClosed", P(&kHouse[1]), P(&kHouse[2]), P(&kHouse[0]),
                          P("a"), 0),
        new_patch(kHouse),
    };
    GeoCoord tr{1, 0, 0};
    float ang = 0.3f;
    // The count is taken before the loop because the loop appends to the same vector; the five
    // originals are duplicated, the copies are not.
    for (size_t i = 0, n = made.size(); i < n; ++i) {
      made.push_back(send(made[i], "duplicate", P("dup")));
      send(made.back(), "translate", P(&tr));
      send(made.back(), "rotateAxis", axis, P(&ang));
    }
    for (OdcObject o : made)
      send(o, "free");
    // These handles are already freed. They serve for comparing slots, not for sending messages.
    return made;
  };
  // Warm up, then take the state.
  const std::vector<OdcObject> first = round();
  const unsigned count = get_alloc_cnt();
  std::vector<OdcObject> last;
  for (int i = 0; i < 1000; ++i)
    last = round();
  // 10 items a round, each an instance and a name that come back through the counted free.
  EXPECT_EQ(count - get_alloc_cnt(), 1000u * 20u);
  // Equal handles in equal order mean that each round found the free slots arranged as before.
  EXPECT_EQ(last, first);
  for (OdcObject o : last)
    EXPECT_EQ(OdcObjectInstance(o), nullptr);
  send(axis, "free");
}

} // namespace
