/*
 * Checks GeoObject by sending it messages by selector name and comparing either the reply or the
 * fields of its GeoObjectPart, which the tests read straight out of the instance. The helpers hide
 * the casts between pointers, message arguments and replies. TestAxis, a small class with two
 * methods, takes the place of a line where a rotation has to ask for its axis. The tests share no
 * objects: each one makes its own, holds them by handle and sends them "free" before it ends.
 */
#include "Gobj/GeoObject.h"

#include "items.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace {

OdcObject
make(std::initializer_list<GeoCoord> pts, const char *name = "item")
{
  // The vector gives the points one contiguous array for the length of the call. It is gone on
  // return, so this depends on "new" copying the coordinates, as the first test checks.
  std::vector<GeoCoord> v(pts);
  return OdcSendFactoryMsg(GeoObjectClass, "new", static_cast<OdcArg>(v.size()), P(v.data()),
                           P(name), 0, 0);
}

// The reference points into the live instance, so it must not be used after the object has been
// sent "free".
GeoObjectPart &
part(OdcObject o)
{
  return static_cast<GeoObjectRec *>(OdcObjectInstance(o))->gobj;
}

std::string
script_of(OdcObject o)
{
  return script_text(o);
}

void
set_att(OdcObject o, const char *name, const char *value)
{
  send(o, "setStringAtt", P(name), P(value));
}

const char *
get_att(OdcObject o, const char *name)
{
  return static_cast<const char *>(
      OdcArgToPtr(static_cast<OdcArg>(send(o, "getStringAtt", P(name)))));
}

// A line object for "rotateAxis": answers its direction and its reference point.
struct AxisRec {
  OdcCorePart core;
  // Tests write both fields through OdcObjectInstance, as the class has no message to set them.
  // dir need not have unit length.
  GeoCoord dir, ref;
};

// The direction goes out through the second argument and the first is left unread, whereas
// axis_reference writes through the first. These positions must agree with what "rotateAxis"
// sends.
OdcReturnVal
axis_tangent(ODC_METHOD_PARAMS)
{
  *static_cast<GeoCoord *>(OdcArgToPtr(a2)) = static_cast<AxisRec *>(OdcObjectInstance(self))->dir;
  return self;
}

OdcReturnVal
axis_reference(ODC_METHOD_PARAMS)
{
  *static_cast<GeoCoord *>(OdcArgToPtr(a1)) = static_cast<AxisRec *>(OdcObjectInstance(self))->ref;
  return self;
}

const OdcSelEntry axis_sels[] = {{"tangent", axis_tangent}, {"getReference", axis_reference}};

} // namespace

ODC_DECLARE_CLASS(TestAxis);
ODC_DEFINE_CLASS(TestAxis,
                 "TestAxis",
                 OdcObject,
                 sizeof(AxisRec),
                 axis_sels,
                 std::size(axis_sels),
                 nullptr,
                 0,
                 nullptr,
                 0);

namespace {

TEST(GeoObject, NewCopiesCoordinatesAndNameAndStartsBare)
{
  GeoCoord pts[2] = {{1, 2, 3}, {4, 5, 6}};
  char name[] = "p1";
  const OdcObject o = OdcSendFactoryMsg(GeoObjectClass, "new", 2, P(pts), P(name), 0, 0);
  // Both source buffers change before anything is read back, so an object that had kept the
  // pointers would show 99 and "x1".
  pts[0].x = 99;
  name[0] = 'x';
  const GeoObjectPart &g = part(o);
  EXPECT_EQ(g.num_c, 2u);
  EXPECT_EQ(g.coords[0].x, 1.0f);
  EXPECT_STREQ(reinterpret_cast<const char *>(send(o, "name")), "p1");
  EXPECT_EQ(g.num_atts, 0);
  EXPECT_EQ(g.num_alloc, 0);
  EXPECT_EQ(g.attributes, nullptr);
  EXPECT_EQ(send(o, "getGroup"), 0u);
  // Without coordinates the array is zeroed.
  const OdcObject z = OdcSendFactoryMsg(GeoObjectClass, "new", 3, 0, P("z"), 0, 0);
  EXPECT_EQ(part(z).coords[2].z, 0.0f);
  send(o, "free");
  send(z, "free");
}

TEST(GeoObject, AttributeSlotsAreReplacedReusedAndGrown)
{
  const OdcObject o = make({{0, 0, 0}});
  set_att(o, "colour", "red");
  set_att(o, "colour", "blue");
  EXPECT_EQ(part(o).num_atts, 1);
  EXPECT_STREQ(get_att(o, "colour"), "blue");
  EXPECT_EQ(script_of(o), "{ {colour blue} }");

  set_att(o, "a", "1");
  set_att(o, "b", "2");
  // Removing the first frees its slot: a new name takes it, num_atts stays.
  send(o, "rmvStringAtt", P("colour"));
  EXPECT_EQ(get_att(o, "colour"), nullptr);
  // num_atts counts slots taken so far, freed ones included: "colour", "a" and "b" took three, of
  // which two are still live.
  EXPECT_EQ(part(o).num_atts, 3);
  set_att(o, "c", "3");
  EXPECT_EQ(part(o).num_atts, 3);
  EXPECT_STREQ(ScodeToString(part(o).attributes[0].att_name), "c");
  // A name already present replaces its own slot, even with slot 0 free.
  send(o, "rmvStringAtt", P("c"));
  set_att(o, "b", "22");
  // Slot 0 is free and "b" sits in slot 2, so the search for the name has to go on past the free
  // slot. Stopping there would store "b" twice.
  EXPECT_STREQ(ScodeToString(part(o).attributes[2].value.att_str), "22");
  EXPECT_EQ(part(o).attributes[0].att_name, 0u);

  // Fill up to six distinct names: the array grows from 5 to 10.
  set_att(o, "c", "3");
  // With "c" back in slot 0 and "a" and "b" in 1 and 2, the names "d" and "e" fill slots 3 and 4.
  // The sixth name then finds no room among five.
  set_att(o, "d", "4");
  set_att(o, "e", "5");
  EXPECT_EQ(part(o).num_alloc, 5);
  set_att(o, "f", "6");
  EXPECT_EQ(part(o).num_alloc, 10);
  EXPECT_EQ(part(o).num_atts, 6);
  for (const char *n : {"c", "a", "b", "d", "e", "f"})
    EXPECT_NE(get_att(o, n), nullptr) << n;
  EXPECT_STREQ(get_att(o, "f"), "6");
  send(o, "free");
}

TEST(GeoObject, AttributeQueriesAndScriptText)
{
  const OdcObject o = make({{0, 0, 0}});
  EXPECT_EQ(script_of(o), "");
  EXPECT_EQ(get_att(o, "never-set-name"), nullptr);
  EXPECT_EQ(get_att(o, nullptr), nullptr);
  EXPECT_EQ(send(o, "hasStringAtt", P("a"), P("1")), 0u);
  set_att(o, "a", "1");
  set_att(o, "b", "2");
  EXPECT_EQ(script_of(o), "{ {a 1} {b 2} }");
  EXPECT_EQ(send(o, "hasStringAtt", P("a"), P("1")), 1u);
  EXPECT_EQ(send(o, "hasStringAtt", P("a"), P("2")), 0u);
  EXPECT_EQ(send(o, "hasStringAtt", P("z"), P("1")), 0u);
  // A freed slot is left out of the script.
  send(o, "rmvStringAtt", P("a"));
  EXPECT_EQ(script_of(o), "{ {b 2} }");
  // A value longer than a storage block is kept whole.
  const std::string big(9000, 'v');
  set_att(o, "big", big.c_str());
  EXPECT_EQ(std::string(get_att(o, "big")), big);
  send(o, "free");
}

TEST(GeoObject, ToleranceMirrorEqualityAndBox)
{
  const OdcObject pt = make({{1, 1, 1}});
  const OdcObject line = make({{0, 0, 0}, {3, 4, 0}});
  float tol = -1;
  send(pt, "tolerance", P(&tol));
  EXPECT_EQ(tol, 0.0f);
  send(line, "tolerance", P(&tol));
  // The box of the two points has the diagonal sqrt(9 + 16) = 5, and the expected value is a
  // thousandth of it. A single point has no extent and gives 0.
  EXPECT_FLOAT_EQ(tol, 0.005f);

  const OdcObject m = make({{0, 5, 0}, {1, 2, 3}});
  const float two = 2;
  int on_plane = -1;
  send(m, "mirror", 1, P(&two), P(&on_plane));
  // Axis 1 is y, and a mirrored coordinate is twice the plane less the old value: 2 * 2 - 5 = -1.
  // The second point lies on the plane and maps to itself, but one moved point is enough to make
  // the flag 0.
  EXPECT_EQ(part(m).coords[0].y, -1.0f);
  EXPECT_EQ(part(m).coords[1].y, 2.0f);
  EXPECT_EQ(on_plane, 0);
  const OdcObject flat = make({{7, 2, 0}, {1, 2, 3}});
  send(flat, "mirror", 1, P(&two), P(&on_plane));
  EXPECT_EQ(on_plane, 1);
  EXPECT_EQ(part(flat).coords[0].x, 7.0f);
  send(flat, "mirror", 5, P(&two), P(&on_plane)); // no such axis
  EXPECT_EQ(on_plane, 1);

  const OdcObject a = make({{1, 2, 3}});
  const OdcObject b = make({{1, 2, 3.5f}});
  const OdcObject c = make({{1, 2, 3}});
  EXPECT_EQ(send(a, "equalTo", b), 0u);
  EXPECT_EQ(send(a, "equalTo", c), 1u);
  EXPECT_EQ(send(a, "equalTo", line), 0u);

  // The unit cube as six planes, outside where a x + b y + c z + d > 0.
  float eqns[6][4] = {{-1, 0, 0, 0}, {1, 0, 0, -1}, {0, -1, 0, 0},
                      {0, 1, 0, -1}, {0, 0, -1, 0}, {0, 0, 1, -1}};
  // A point on a face counts as inside: for (1, 1, 1) the second plane gives 1 - 1 = 0, which is
  // not above 0. In the next object one point out of two lies outside, and that fails the whole
  // object.
  const OdcObject inside = make({{0.5f, 0.5f, 0.5f}, {1, 1, 1}});
  const OdcObject across = make({{0.5f, 0.5f, 0.5f}, {1.5f, 0.5f, 0.5f}});
  EXPECT_EQ(send(inside, "hitBox", P(eqns), 0), 1u);
  EXPECT_EQ(send(across, "hitBox", P(eqns), 0), 0u);

  GeoCoord hi, lo;
  send(across, "maxAndMin", P(&hi), P(&lo));
  EXPECT_EQ(hi.x, 1.5f);
  EXPECT_EQ(lo.x, 0.5f);
  for (OdcObject o : {pt, line, m, flat, a, b, c, inside, across})
    send(o, "free");
}

TEST(GeoObject, HitTestAlongThePickLine)
{
  GeoPickRec pick;
  const GeoCoord p0{0, 0, 0}, p1{10, 0, 0};
  // The line runs from x = 0 to x = 10, so the parameter of a hit is x / 10. The tolerance widens
  // from tol[0] at the near end to tol[1] at the far end.
  GeoGenLine(&p0, &p1, &pick.vector);
  pick.tol[0] = 0;
  pick.tol[1] = 1;
  struct Case {
    GeoCoord at;
    int hit;
    float t;
  } cases[] = {
      {{0, 0, 0}, 1, 0.0f},    // the near end with no tolerance there
      {{5, 0.4f, 0}, 1, 0.5f}, // within the tolerance at the middle (0.5)
      {{5, 0.6f, 0}, 0, 0},    // beyond it
      {{-1, 0, 0}, 0, 0},      // before the near end
      {{11, 0, 0}, 0, 0},      // past the far end
  };
  for (const Case &k : cases) {
    // The first coordinate lies far from the line, so a hit has to come from the second one.
    const OdcObject o = make({{100, 100, 100}, k.at});
    float t = -1;
    EXPECT_EQ(send(o, "hitTest", P(&pick), P(&t)), static_cast<OdcReturnVal>(k.hit));
    if (k.hit) {
      EXPECT_FLOAT_EQ(t, k.t);
    }
    send(o, "free");
  }
}

TEST(GeoObject, DuplicateCopiesCoordinatesButNeitherAttributesNorGroup)
{
  const OdcObject o = make({{1, 2, 3}, {4, 5, 6}}, "orig");
  set_att(o, "a", "1");
  send(o, "setGroup", 42);
  EXPECT_EQ(send(o, "getGroup"), 42u);
  const OdcObject d = send(o, "duplicate", P("copy"));
  ASSERT_NE(d, 0u);
  EXPECT_STREQ(reinterpret_cast<const char *>(send(d, "name")), "copy");
  EXPECT_EQ(send(d, "equalTo", o), 1u);
  // The arrays must be distinct, because both objects are freed below.
  EXPECT_NE(part(d).coords, part(o).coords);
  EXPECT_EQ(part(d).num_atts, 0);
  EXPECT_EQ(part(d).attributes, nullptr);
  EXPECT_EQ(send(d, "getGroup"), 0u);
  EXPECT_EQ(send(d, "isMemberOf", P(GeoObjectClass)), 1u);
  send(o, "free");
  send(d, "free");
}

TEST(GeoObject, TranslateRotateAndPrint)
{
  const OdcObject o = make({{2, 1, 0}, {1, 1, 5}});
  const GeoCoord shift{1, -1, 0.5f};
  send(o, "translate", P(&shift));
  EXPECT_EQ(part(o).coords[0].x, 3.0f);
  EXPECT_EQ(part(o).coords[1].z, 5.5f);

  // A quarter turn about the vertical line through (1, 1, 0), given by a tangent of length 2.
  const OdcObject axis = OdcSendFactoryMsg(TestAxisClass, "new", 0, 0, 0, 0, 0);
  auto *ax = static_cast<AxisRec *>(OdcObjectInstance(axis));
  ax->dir = {0, 0, 2};
  ax->ref = {1, 1, 0};
  const OdcObject r = make({{2, 1, 7}, {1, 1, 3}});
  const float quarter = static_cast<float>(M_PI / 2);
  send(r, "rotateAxis", axis, P(&quarter));
  // Relative to the reference point the offset (1, 0) turns into (0, 1), which gives (1, 2) once
  // the point is added back. The height 7 lies along the axis and does not change.
  EXPECT_NEAR(part(r).coords[0].x, 1.0f, 1e-6);
  EXPECT_NEAR(part(r).coords[0].y, 2.0f, 1e-6);
  EXPECT_NEAR(part(r).coords[0].z, 7.0f, 1e-6);
  EXPECT_NEAR(part(r).coords[1].x, 1.0f, 1e-6); // on the axis: stays
  // An axis without direction turns nothing.
  ax->dir = {0, 0, 0};
  send(r, "rotateAxis", axis, P(&quarter));
  // The point is at (1, 2, 7) before this call, and another quarter turn would bring it to (0, 1,
  // 7), so y = 2 shows that it stayed.
  EXPECT_NEAR(part(r).coords[0].y, 2.0f, 1e-6);

  FILE *f = std::tmpfile();
  const OdcObject q = make({{1, 2, 3}, {0.5f, 0, -1}});
  send(q, "printCoords", P(f));
  // A stream opened for update needs a repositioning between writing and reading; it also takes
  // the read back to the start.
  std::rewind(f);
  char buf[256] = {};
  const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  char want[256];
  std::snprintf(want, sizeof want, "\t{ %16.9g, %16.9g, %16.9g },\n\t{ %16.9g, %16.9g, %16.9g }\n",
                1.0, 2.0, 3.0, 0.5, 0.0, -1.0);
  EXPECT_EQ(std::string(buf, n), want);
  for (OdcObject x : {o, r, q, axis})
    send(x, "free");
}

} // namespace
