/*
 * Exercises the GeoObject class through its messages and checks the results both in what they
 * return and in the instance record. The helpers make, send, part and coords_of wrap the message
 * calls, while TestLine supplies the axis for "rotateAxis" and TestPoint shows how inherited
 * methods act on a subclass. Objects are freed by the test that makes them. Output variables often
 * start with a value that no correct result has, so a missing or an unwanted write shows up.
 */
#include "Geo/geo_object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

// A line class for the tests only: the straight segment p0-p1, answering the two messages that
// "rotateAxis" sends as the program's line objects answer them.
ODC_DECLARE_CLASS(TestLine);
// A subclass of GeoObject without selectors of its own, for the messages sent to subclasses.
ODC_DECLARE_CLASS(TestPoint);

namespace {

// Besides the end points, the record notes how often the tangent was asked for and at which
// parameter, so a test can check how "rotateAxis" talks to its line.
struct TestLineRec {
  OdcCorePart core;
  GeoCoord p0, p1;
  int tangent_calls;
  float last_u;
};

TestLineRec *
line_rec(OdcObject obj)
{
  return static_cast<TestLineRec *>(OdcObjectInstance(obj));
}

// The tangent is scaled to unit length because "rotateAxis" uses it as it comes: a line from
// (0,0,0) to (0,0,2) answers (0,0,1). Being straight, it has the same tangent at any parameter,
// which is only recorded.
OdcReturnVal
line_tangent(ODC_METHOD_PARAMS)
{
  TestLineRec *l = line_rec(self);
  l->tangent_calls++;
  l->last_u = *static_cast<const float *>(OdcArgToPtr(a1));
  GeoCoord d;
  GeoDiffVec(&l->p1, &l->p0, &d);
  GeoVecNormalize(&d, static_cast<GeoCoord *>(OdcArgToPtr(a2)));
  return self;
}

OdcReturnVal
line_get_reference(ODC_METHOD_PARAMS)
{
  *static_cast<GeoCoord *>(OdcArgToPtr(a1)) = line_rec(self)->p0;
  return self;
}

OdcReturnVal
line_new(ODC_METHOD_PARAMS)
{
  OdcObject obj = OdcSendSuper(self, &TestLineFactoryRec, "new", 0, 0, 0, 0, 0);
  line_rec(obj)->p0 = *static_cast<const GeoCoord *>(OdcArgToPtr(a1));
  line_rec(obj)->p1 = *static_cast<const GeoCoord *>(OdcArgToPtr(a2));
  // Differs from the parameter 0 that "rotateAxis" sends, so a line that was never asked cannot
  // pass for one asked at 0.
  line_rec(obj)->last_u = -1.0f;
  return obj;
}

const OdcSelEntry line_sels[] = {{"tangent", line_tangent}, {"getReference", line_get_reference}};
const OdcSelEntry line_factory_sels[] = {{"new", line_new}};

// The first two members repeat GeoObjectRec in the same order, since the inherited methods read
// the instance through that type. The subclass's own field comes after them.
struct TestPointRec {
  OdcCorePart core;
  GeoObjectPart gobj;
  int flag;
};

} // namespace

ODC_DEFINE_CLASS(TestLine,
                 "TestLine",
                 OdcObject,
                 sizeof(TestLineRec),
                 line_sels,
                 std::size(line_sels),
                 nullptr,
                 0,
                 line_factory_sels,
                 std::size(line_factory_sels));
// With no tables of its own, the class answers by GeoObject's methods. The larger record size is
// what makes room for flag.
ODC_DEFINE_CLASS(
    TestPoint, "TestPoint", GeoObject, sizeof(TestPointRec), nullptr, 0, nullptr, 0, nullptr, 0);

namespace {

// An empty list goes as a null pointer with count 0. The caller must send "free" to the object.
OdcObject
make(const std::vector<GeoCoord> &coords, const char *name)
{
  return OdcSendFactoryMsg(GeoObjectClass, "new", static_cast<OdcArg>(coords.size()),
                           OdcPtrToArg(coords.empty() ? nullptr : coords.data()), OdcPtrToArg(name),
                           0, 0);
}

// Both arguments go as pointers. A message that takes a handle by value, as "rotateAxis" does,
// needs OdcSendMsg directly.
OdcReturnVal
send(OdcObject obj, const char *msg, const void *a1 = nullptr, const void *a2 = nullptr)
{
  return OdcSendMsg(obj, msg, OdcPtrToArg(a1), OdcPtrToArg(a2), 0, 0, 0, 0);
}

// Refers into the live instance, so the reference must not be used after "free".
const GeoObjectPart &
part(OdcObject obj)
{
  return static_cast<GeoObjectRec *>(OdcObjectInstance(obj))->gobj;
}

// Returns a copy, so the values stay put when the object is changed later. An empty object has
// null coords, and the range from null to null gives an empty vector.
std::vector<GeoCoord>
coords_of(OdcObject obj)
{
  const GeoObjectPart &g = part(obj);
  return std::vector<GeoCoord>(g.coords, g.coords + g.num_c);
}

// The bound is absolute and suits the small numbers used here: near 7, neighbouring floats are
// about 5e-7 apart.
void
expect_near(const GeoCoord &got, const GeoCoord &want, const std::string &what)
{
  EXPECT_NEAR(got.x, want.x, 2e-6f) << what;
  EXPECT_NEAR(got.y, want.y, 2e-6f) << what;
  EXPECT_NEAR(got.z, want.z, 2e-6f) << what;
}

TEST(GeoObject, NewCopiesCoordinatesAndName)
{
  std::vector<GeoCoord> in = {{1, 2, 3}, {4, 5, 6}};
  char name[] = "crack tip";
  OdcObject obj = make(in, name);
  ASSERT_NE(obj, 0u);
  // Changing the caller's vector and string after creation shows whether the object kept pointers
  // to them or made its own copies.
  in[0].x = 99;
  name[0] = 'X';
  EXPECT_STREQ(reinterpret_cast<const char *>(send(obj, "name")), "crack tip");
  EXPECT_EQ(coords_of(obj).size(), 2u);
  EXPECT_EQ(coords_of(obj)[0].x, 1.0f);
  EXPECT_EQ(coords_of(obj)[1].z, 6.0f);
  EXPECT_EQ(send(obj, "class"), OdcPtrToRet(GeoObjectClass));
  EXPECT_EQ(send(obj, "isKindOf", GeoObjectClass), 1u);

  // Instance references reach the fields themselves.
  GeoObjectRec *rec = static_cast<GeoObjectRec *>(OdcObjectInstance(obj));
  EXPECT_EQ(send(obj, "&name"), OdcPtrToRet(&rec->gobj.name));
  EXPECT_EQ(send(obj, "&num_c"), OdcPtrToRet(&rec->gobj.num_c));
  EXPECT_EQ(send(obj, "&coords"), OdcPtrToRet(&rec->gobj.coords));
  send(obj, "free");
  // Once freed, the handle no longer leads to an instance.
  EXPECT_EQ(OdcObjectInstance(obj), nullptr);

  // Without coordinates given they are zeros; without a name nothing is made.
  OdcObject zeros = OdcSendFactoryMsg(GeoObjectClass, "new", 3, 0, OdcPtrToArg("z"), 0, 0);
  ASSERT_NE(zeros, 0u);
  ASSERT_EQ(coords_of(zeros).size(), 3u);
  for (const GeoCoord &c : coords_of(zeros)) {
    EXPECT_EQ(c.x, 0.0f);
    EXPECT_EQ(c.y, 0.0f);
    EXPECT_EQ(c.z, 0.0f);
  }
  send(zeros, "free");
  // Count and coordinates are valid here, so the null name alone causes the refusal.
  EXPECT_EQ(OdcSendFactoryMsg(GeoObjectClass, "new", 1, OdcPtrToArg(in.data()), 0, 0, 0), 0u);
}

TEST(GeoObject, ToleranceFromTheFirstTwoCoordinates)
{
  struct Case {
    std::vector<GeoCoord> coords;
    float tol;
  };
  // The distance from (0,0,0) to (3,4,0) is 5, which gives 0.0005. Two equal coordinates give 0,
  // just as a list too short to measure does.
  const Case cases[] = {
      {{}, 0.0f},
      {{{7, 8, 9}}, 0.0f},
      {{{0, 0, 0}, {3, 4, 0}}, 0.0005f},
      {{{0, 0, 0}, {3, 4, 0}, {1000, 0, 0}}, 0.0005f}, // later ones do not count
      {{{1, 1, 1}, {1, 1, 1}}, 0.0f},
  };
  for (const Case &c : cases) {
    OdcObject obj = make(c.coords, "t");
    float tol = -1.0f;
    EXPECT_EQ(send(obj, "tolerance", &tol), obj);
    EXPECT_FLOAT_EQ(tol, c.tol) << c.coords.size();
    send(obj, "free");
  }
}

TEST(GeoObject, TranslateMovesEveryCoordinate)
{
  OdcObject obj = make({{1, 2, 3}, {-1, 0, 5}}, "m");
  const GeoCoord by{0.5f, -2, 10};
  EXPECT_EQ(send(obj, "translate", &by), obj);
  expect_near(coords_of(obj)[0], {1.5f, 0, 13}, "first");
  expect_near(coords_of(obj)[1], {-0.5f, -2, 15}, "second");
  send(obj, "free");
}

// Standard output of fn, through a temporary file in place of file descriptor 1.
template <typename Fn>
std::string
stdout_of(Fn fn)
{
  // Text still buffered from before must go to the real output, or it would end up in the capture.
  std::fflush(stdout);
  FILE *capture = std::tmpfile();
  const int saved = dup(1);
  dup2(fileno(capture), 1);
  fn();
  // The flush has to come before descriptor 1 is restored; otherwise the text of fn would stay in
  // the buffer and miss the temporary file.
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved);
  // Descriptor 1 shared its file position with capture, so the position now stands at the end of
  // the text.
  std::rewind(capture);
  std::string text;
  for (int c; (c = std::fgetc(capture)) != EOF;)
    text.push_back(static_cast<char>(c));
  std::fclose(capture);
  return text;
}

TEST(GeoObject, RotateIsNotImplemented)
{
  OdcObject obj = make({{1, 2, 3}}, "r");
  const GeoCoord rot{1, 1, 1};
  const std::string out = stdout_of([&] { EXPECT_EQ(send(obj, "rotate", &rot), obj); });
  EXPECT_EQ(out, "not implemented yet");
  expect_near(coords_of(obj)[0], {1, 2, 3}, "unchanged");
  send(obj, "free");
}

TEST(GeoObject, RotateAxisTurnsAboutTheLineObject)
{
  const float quarter = 1.5707963f;
  // Each component of a unit vector along (1,1,1).
  const float r3 = 1.0f / std::sqrt(3.0f);
  struct Case {
    const char *what;
    GeoCoord p0, p1; // the line
    float angle;
    GeoCoord in, out;
  };
  // The second row fixes the sense of the turn: a left-handed one would take (0,1,0) to (1,0,0).
  // The diagonal row turns by 4/3 of a quarter, or 120 degrees, which carries the x axis onto the
  // y axis.
  const Case cases[] = {
      {"quarter turn about z", {0, 0, 0}, {0, 0, 2}, quarter, {1, 0, 0}, {0, 1, 0}},
      {"right-handed about z", {0, 0, 0}, {0, 0, 1}, quarter, {0, 1, 0}, {-1, 0, 0}},
      {"axis off the origin", {1, 1, 0}, {1, 1, 5}, quarter, {2, 1, 7}, {1, 2, 7}},
      {"half turn about x", {0, 0, 0}, {3, 0, 0}, 2 * quarter, {0, 1, 2}, {0, -1, -2}},
      {"a third about the diagonal",
       {0, 0, 0},
       {r3, r3, r3},
       4 * quarter / 3,
       {1, 0, 0},
       {0, 1, 0}},
      {"a point on the axis stays", {1, 2, 3}, {2, 3, 4}, 1.0f, {3, 4, 5}, {3, 4, 5}},
  };
  for (const Case &c : cases) {
    OdcObject line =
        OdcSendFactoryMsg(TestLineClass, "new", OdcPtrToArg(&c.p0), OdcPtrToArg(&c.p1), 0, 0, 0);
    // The same point is given twice so that coordinates after the first are seen to turn as well.
    OdcObject obj = make({c.in, c.in}, "a");
    EXPECT_EQ(
        OdcSendMsg(obj, "rotateAxis", static_cast<OdcArg>(line), OdcPtrToArg(&c.angle), 0, 0, 0, 0),
        obj);
    for (const GeoCoord &p : coords_of(obj))
      expect_near(p, c.out, c.what);
    // One call for two coordinates: the axis is fetched once per message, not once per point.
    EXPECT_EQ(line_rec(line)->tangent_calls, 1) << c.what;
    EXPECT_EQ(line_rec(line)->last_u, 0.0f) << c.what; // the parameter goes by pointer
    send(obj, "free");
    send(line, "free");
  }
}

TEST(GeoObject, HitTestTakesTheFirstCoordinateWithinTheTolerance)
{
  GeoPickRec pick;
  const GeoCoord near_end{0, 0, 0}, far_end{10, 0, 0};
  // The pick line runs along x from 0 to 10, so a point's parameter is t = x/10 and the tolerance
  // there is 0.1 + t.
  GeoGenLine(&near_end, &far_end, &pick.vector);
  pick.tol[0] = 0.1f;
  pick.tol[1] = 1.1f; // 0.6 half way
  struct Case {
    const char *what;
    std::vector<GeoCoord> coords;
    OdcReturnVal hit;
    float t;
  };
  // At x = 9 the tolerance is 1.0, so an offset of 0.95 still hits, while 0.7 at x = 5 exceeds
  // 0.6. In the list of three, (10.5,0,0) has t = 1.05 and is skipped, and (2,0,0.2) wins over
  // (5,0,0) although the latter lies exactly on the line.
  const Case cases[] = {
      {"within the tolerance", {{5, 0.5f, 0}}, 1, 0.5f},
      {"outside it", {{5, 0.7f, 0}}, 0, 0},
      {"tolerance grows along the line", {{9, 0.95f, 0}}, 1, 0.9f},
      {"beyond the far end", {{10.5f, 0, 0}}, 0, 0},
      {"before the near end", {{-0.05f, 0, 0}}, 0, 0},
      {"first hit in list order", {{10.5f, 0, 0}, {2, 0, 0.2f}, {5, 0, 0}}, 1, 0.2f},
      {"no coordinates", {}, 0, 0},
  };
  for (const Case &c : cases) {
    OdcObject obj = make(c.coords, "h");
    float t = -7.0f;
    EXPECT_EQ(send(obj, "hitTest", &pick, &t), c.hit) << c.what;
    EXPECT_FLOAT_EQ(t, c.hit ? c.t : -7.0f) << c.what;
    send(obj, "free");
  }
}

TEST(GeoObject, MaxAndMinBoxTheCoordinates)
{
  // The extremes come from different coordinates: the maximum takes x from the third, y from the
  // second and z from the first, so neither corner is itself in the list.
  OdcObject obj = make({{1, -2, 3}, {-4, 5, 0}, {2, 0, -6}}, "b");
  GeoCoord hi{}, lo{};
  EXPECT_EQ(send(obj, "maxAndMin", &hi, &lo), obj);
  expect_near(hi, {2, 5, 3}, "max");
  expect_near(lo, {-4, -2, -6}, "min");
  send(obj, "free");

  OdcObject one = make({{7, 8, 9}}, "one");
  EXPECT_EQ(send(one, "maxAndMin", &hi, &lo), one);
  expect_near(hi, {7, 8, 9}, "max of one");
  expect_near(lo, {7, 8, 9}, "min of one");
  send(one, "free");

  OdcObject empty = make({}, "empty");
  const GeoCoord before{42, 42, 42};
  hi = lo = before;
  EXPECT_EQ(send(empty, "maxAndMin", &hi, &lo), 0u);
  expect_near(hi, before, "untouched");
  expect_near(lo, before, "untouched");
  send(empty, "free");
}

std::string
printed(OdcObject obj)
{
  FILE *f = std::tmpfile();
  EXPECT_EQ(send(obj, "printCoords", f), obj);
  std::rewind(f);
  std::string text;
  for (int c; (c = std::fgetc(f)) != EOF;)
    text.push_back(static_cast<char>(c));
  std::fclose(f);
  return text;
}

TEST(GeoObject, PrintCoordsWritesOneLineEach)
{
  // Two, one and no coordinates cover the separator: a comma follows an entry only if another one
  // comes after it.
  OdcObject two = make({{1, 2, 3}, {-0.5f, 0, 1e6f}}, "p");
  EXPECT_EQ(printed(two), "\t{ 1, 2, 3 },\n\t{ -0.5, 0, 1e+06 }\n");
  send(two, "free");
  OdcObject one = make({{0.25f, 1e-5f, 123456}}, "p");
  EXPECT_EQ(printed(one), "\t{ 0.25, 1e-05, 123456 }\n");
  send(one, "free");
  OdcObject none = make({}, "p");
  EXPECT_EQ(printed(none), "");
  send(none, "free");
}

TEST(GeoObject, DuplicateOwnsItsCopies)
{
  OdcObject obj = make({{1, 2, 3}, {4, 5, 6}}, "original");
  OdcObject copy = OdcSendMsg(obj, "duplicate", OdcPtrToArg("copy"), 0, 0, 0, 0, 0);
  ASSERT_NE(copy, 0u);
  ASSERT_NE(copy, obj);
  EXPECT_STREQ(reinterpret_cast<const char *>(send(copy, "name")), "copy");
  // Separate arrays are what let either object be moved or freed without touching the other.
  EXPECT_NE(part(copy).coords, part(obj).coords);
  const GeoCoord by{10, 10, 10};
  send(copy, "translate", &by);
  expect_near(coords_of(obj)[0], {1, 2, 3}, "original");
  expect_near(coords_of(copy)[1], {14, 15, 16}, "copy");
  send(obj, "free");
  // The copy lives on after the original is freed.
  EXPECT_STREQ(reinterpret_cast<const char *>(send(copy, "name")), "copy");
  expect_near(coords_of(copy)[0], {11, 12, 13}, "copy");
  EXPECT_EQ(OdcSendMsg(copy, "duplicate", 0, 0, 0, 0, 0, 0), 0u);
  send(copy, "free");
}

TEST(GeoObject, SubclassesAreMadeAndDuplicatedAsThemselves)
{
  const GeoCoord p{1, 2, 3};
  OdcObject pt =
      OdcSendFactoryMsg(TestPointClass, "new", 1, OdcPtrToArg(&p), OdcPtrToArg("pt"), 0, 0);
  ASSERT_NE(pt, 0u);
  EXPECT_EQ(send(pt, "class"), OdcPtrToRet(TestPointClass));
  EXPECT_EQ(send(pt, "isKindOf", GeoObjectClass), 1u);
  // A non-zero value, so that the 0 found in the duplicate below cannot have been copied from
  // here.
  static_cast<TestPointRec *>(OdcObjectInstance(pt))->flag = 5;

  // "duplicate" is GeoObject's method, yet the result is a TestPoint: the class follows the
  // receiver. A subclass that needs its own fields carried over has to copy them itself.
  OdcObject dup = OdcSendMsg(pt, "duplicate", OdcPtrToArg("pt2"), 0, 0, 0, 0, 0);
  ASSERT_NE(dup, 0u);
  EXPECT_EQ(send(dup, "class"), OdcPtrToRet(TestPointClass));
  EXPECT_EQ(static_cast<TestPointRec *>(OdcObjectInstance(dup))->flag, 0); // not copied
  expect_near(coords_of(dup)[0], p, "copied");
  EXPECT_STREQ(reinterpret_cast<const char *>(send(dup, "name")), "pt2");
  send(pt, "free");
  send(dup, "free");
}

} // namespace
