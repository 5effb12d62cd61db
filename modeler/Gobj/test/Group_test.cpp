/*
 * Tests Group as a container of points, curves, patches and further groups: what it accepts,
 * counts, finds, copies, writes to a file record and sweeps into a model. Many messages recurse
 * into member groups while others look at the group's own members alone, and the tests pin down
 * which do which. Members are freed with their group, so probes and axes that were not added are
 * freed separately. A sweep puts its new objects into the model it is given, not into the group
 * that was swept. Results are mostly handles, compared with the objects that went in.
 */
#include "Gobj/Group.h"

#include "Gobj/GeoObject.h"
#include "Gobj/SplCrv.h"
#include "Gobj/SplPatch.h"
#include "Gobj/ZarObject.h"
#include "Gobj/gobj_int.h"
#include "Gobj/zar_xdr.h"

#include "Utl/test/echo_capture.h"
#include "Utl/utl_mm.h"

#include "items.h"
#include "sweep_model.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The counting messages add to the integer they are given and do not clear it. It must therefore
// be set beforehand, and start lets a test check that its value is kept.
int
count(OdcObject o, const char *sel, int start = 0)
{
  int n = start;
  send(o, sel, P(&n));
  return n;
}

// The handles come in slot order and end with a zero, so the indices used in the tests follow the
// order of addition until a deletion frees a slot. The array is the caller's to release.
std::vector<OdcObject>
members(OdcObject g)
{
  auto *list = reinterpret_cast<OdcObject *>(send(g, "itemList"));
  std::vector<OdcObject> out;
  for (OdcObject *m = list; *m; ++m)
    out.push_back(*m);
  utl_free(list);
  return out;
}

const char *
name_of(OdcObject o)
{
  return reinterpret_cast<const char *>(send(o, "name"));
}

TEST(Group, EmptyGroupAnswers)
{
  const OdcObject g = new_group();
  // With no members there is nothing to lie outside, so the answer is 1 and the planes are not
  // needed; the null pointer stands for them here.
  EXPECT_EQ(send(g, "hitBox", P(nullptr), 0), 1u);
  GeoPickRec pick = pick_along({0, 0, -1}, {0, 0, 2}, 0.1f);
  float d = 42.0f;
  EXPECT_EQ(send(g, "hitTest", P(&pick), P(&d)), 0u);
  EXPECT_EQ(d, 42.0f);
  GeoCoord hi{7, 7, 7}, lo{-7, -7, -7};
  send(g, "maxAndMin", P(&hi), P(&lo));
  // An empty group leaves both corners as they were, so a caller has to fill them with sensible
  // values first.
  EXPECT_EQ(hi.x, 7.0f);
  EXPECT_EQ(lo.z, -7.0f);
  float tol = 0.0f;
  send(g, "tolerance", P(&tol));
  EXPECT_FLOAT_EQ(tol, 0.01f);
  EXPECT_TRUE(members(g).empty());
  EXPECT_EQ(name_of(g), nullptr);
  EXPECT_EQ(static_cast<int>(send(g, "getGroup")), 0);
  EXPECT_EQ(send(g, "equalTo", g), 1u);
  send(g, "free");
}

TEST(Group, AddTellsKindsAndRefusesOtherClasses)
{
  const OdcObject g = new_group();
  const OdcObject plain = OdcSendFactoryMsg(GeoObjectClass, "new", 0, 0, P("x"), 0, 0);
  // "add" looks at the class of the object and answers 0 for a plain GeoObject, which it does not
  // hold.
  EXPECT_EQ(send(g, "add", plain), 0u);
  EXPECT_EQ(count(g, "numberOfObjects"), 0);
  EXPECT_EQ(send(g, "addCurve", plain), plain); // the plain form takes it without a test
  EXPECT_EQ(count(g, "numberOfCurves"), 1);
  send(g, "delete", plain);
  send(plain, "free");
  const OdcObject inner = new_group();
  const GeoCoord a{0, 0, 0}, b{1, 0, 0}, c{0, 0, 1};
  const OdcObject arc = OdcSendFactoryMsg(ArcCrvClass, "new", P(&b), P(&c), P(&a), P("arc"), 0);
  ASSERT_NE(arc, 0u);
  for (OdcObject item : {new_point({1, 0, 0}), new_line({0, 0, 0}, {1, 0, 0}), arc,
                         new_curve({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}),
                         new_patch({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), inner})
    EXPECT_EQ(send(g, "add", item), item);
  send(inner, "add", new_point({5, 5, 5}));
  // One point is the group's own and the other was put into inner after inner had been added, so
  // the counts are taken from the member groups at the time of asking.
  EXPECT_EQ(count(g, "numberOfPoints"), 2);
  EXPECT_EQ(count(g, "numberOfCurves"), 3);
  EXPECT_EQ(count(g, "numberOfSurfaces"), 1);
  // Two points, three curves and one patch make 6. The member group itself is not counted, only
  // what is in it.
  EXPECT_EQ(count(g, "numberOfObjects", 10), 10 + 6);
  // A deletion frees its slot for the next addition and leaves the object to the sender.
  const OdcObject first = members(g)[0];
  send(g, "deleteSurface", first); // not a patch: nothing goes
  EXPECT_EQ(members(g)[0], first);
  send(g, "delete", first);
  EXPECT_EQ(count(g, "numberOfPoints"), 1);
  send(first, "free");
  const OdcObject late = new_point({9, 9, 9});
  send(g, "addPoint", late);
  // The freed slot was the first, so the new point heads the list.
  EXPECT_EQ(members(g)[0], late);
  send(g, "free");
}

TEST(Group, CountsAddFromNestedGroupsToTheCallersValue)
{
  const OdcObject g = new_group();
  send(g, "add", new_point({0, 0, 0}));
  send(g, "add", new_point({1, 0, 0}));
  const OdcObject curves = new_group();
  for (int i = 0; i < 3; ++i)
    send(curves, "add", new_line({0, float(i), 0}, {1, float(i), 0}));
  send(g, "add", curves);
  // Two points and three nested lines give 5, added to the 3 passed in. The group that holds the
  // lines adds nothing for itself.
  EXPECT_EQ(count(g, "numberOfObjects", 3), 3 + 5);
  EXPECT_EQ(count(g, "numberOfCurves", 1), 1 + 3);
  send(g, "free");
}

TEST(Group, ToleranceIsTheSmallestOfTheOwnPatchesAndAHundredth)
{
  struct Case {
    float side;
    float expect;
  } cases[] = {{1.0f, 0.01f}, {0.05f, 0.001f}};
  for (const Case &c : cases) {
    const OdcObject g = new_group();
    send(g, "add", square(0, c.side));
    const OdcObject inner = new_group();
    send(inner, "add", square(5, 0.001f)); // member groups are not asked
    send(g, "add", inner);
    float tol = 0.0f;
    send(g, "tolerance", P(&tol));
    // At side 1 the limit of 0.01 decides; at side 0.05 the patch's own tolerance of 0.001 is
    // smaller and is taken.
    EXPECT_NEAR(tol, c.expect, 1e-7f) << c.side;
    send(g, "free");
  }
}

TEST(Group, DuplicatePatchLooksPastAMemberGroupThatFindsNothing)
{
  const OdcObject g = new_group();
  // The empty group goes in first, so the search meets it before the equal patch. If its failure
  // ended the search, the duplicate would be missed.
  send(g, "add", new_group());
  const OdcObject equal = square(0, 1);
  send(g, "add", equal);
  const OdcObject probe = square(0, 1, "probe");
  OdcObject dup = 0;
  EXPECT_EQ(send(g, "duplicatePatch", probe, P(&dup)), 1u);
  EXPECT_EQ(dup, equal);
  // Another class, or another corner count (the same plane, centre and three corners), is
  // never a duplicate.
  std::vector<GeoCoord> grid = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  const OdcObject spline =
      OdcSendFactoryMsg(SplPatchClass, "new", 2, 2, P(grid.data()), P("sp"), 0);
  const OdcObject three = new_patch({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  // Cleared so that the handle found above cannot pass for a result of the next two calls.
  dup = 0;
  EXPECT_EQ(send(g, "duplicatePatch", spline, P(&dup)), 0u);
  EXPECT_EQ(send(g, "duplicatePatch", three, P(&dup)), 0u);
  EXPECT_EQ(dup, 0u);
  for (OdcObject o : {probe, spline, three})
    send(o, "free");
  send(g, "free");
}

TEST(Group, DuplicateCurveAndPointFoundInsideMemberGroups)
{
  const OdcObject g = new_group();
  send(g, "add", new_point({0, 0, 0}, "a"));
  const OdcObject inner = new_group();
  const OdcObject line = new_line({0, 0, 0}, {2, 0, 0});
  send(inner, "add", line);
  send(g, "add", inner);
  // The same line with its ends exchanged: direction does not matter for a duplicate.
  const OdcObject probe = new_line({2, 0, 0}, {0, 0, 0});
  float tol = 0.01f;
  OdcObject dup = 0;
  EXPECT_EQ(send(g, "duplicateCurve", probe, P(&tol), P(&dup)), 1u);
  EXPECT_EQ(dup, line);
  // Points only among the group's own members, strictly closer than the tolerance.
  const OdcObject pa = members(g)[0];
  // The second value equals the tolerance exactly, as both are the same float constant, and must
  // be refused.
  for (float x : {0.009f, 0.01f}) {
    GeoCoord at{x, 0, 0};
    dup = 0;
    EXPECT_EQ(send(g, "duplicatePoint", P(&at), P(&tol), P(&dup)), x < tol ? 1u : 0u) << x;
    EXPECT_EQ(dup, x < tol ? pa : 0u);
  }
  send(probe, "free");
  send(g, "free");
}

TEST(Group, MirrorClearsTheFlagOnlyWhenAMemberMoves)
{
  const OdcObject g = new_group();
  send(g, "add", new_point({0, 1, 2}));
  send(g, "add", new_line({0, 0, 0}, {0, 3, 0}));
  float plane = 0.0f;
  // A starting value that is neither 0 nor 1 tells an untouched flag from a written one. The first
  // two members lie in the plane x = 0, so the first call leaves it alone.
  int flag = 7;
  send(g, "mirror", 0, P(&plane), P(&flag));
  EXPECT_EQ(flag, 7);
  send(g, "add", new_point({1, 0, 0}));
  send(g, "mirror", 0, P(&plane), P(&flag));
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(gobj_location(members(g)[2]).x, -1.0f);
  send(g, "free");
}

TEST(Group, HitTestKeepsTheNearestAndHitBoxNeedsEveryMember)
{
  const OdcObject g = new_group();
  send(g, "add", new_point({0, 0, 1}));
  send(g, "add", new_point({0, 0, 0.5f}));
  send(g, "add", new_point({5, 5, 5}));
  // The line runs from z = 0 to z = 1, so a point's z is its parameter. The point at 1 was added
  // before the one at 0.5, and the nearer one has to replace it.
  GeoPickRec pick = pick_along({0, 0, 0}, {0, 0, 1}, 0.01f);
  float d = -1.0f;
  EXPECT_EQ(send(g, "hitTest", P(&pick), P(&d)), 1u);
  EXPECT_FLOAT_EQ(d, 0.5f);
  // The unit cube as six planes a x + b y + c z + d <= 0.
  const float cube[6][4] = {{-1, 0, 0, 0}, {1, 0, 0, -1}, {0, -1, 0, 0},
                            {0, 1, 0, -1}, {0, 0, -1, 0}, {0, 0, 1, -1}};
  EXPECT_EQ(send(g, "hitBox", P(cube), 0), 0u);
  send(g, "delete", members(g)[2]);
  // Both remaining points lie on faces of the cube, where a plane gives exactly 0, and such points
  // still count as inside.
  EXPECT_EQ(send(g, "hitBox", P(cube), 0), 1u);
  send(g, "free");
}

TEST(Group, JoiningCurveAndEndPointsSearchTheMembers)
{
  const OdcObject g = new_group();
  const OdcObject p0 = new_point({0, 0, 0}), p1 = new_point({1000, 0, 0});
  send(g, "add", p0);
  send(g, "add", p1);
  const OdcObject inner = new_group();
  // The line runs from the far point to the near one, against the order in which its ends are
  // asked for below. Its far end is off by 0.9 in x and in z, which is still accepted over this
  // length of 1000.
  const OdcObject line = new_line({1000.9f, 0, 0.9f}, {0.5f, -0.5f, 0});
  send(inner, "add", line);
  send(g, "add", inner);
  GeoCoord a{0, 0, 0}, b{1000, 0, 0};
  OdcObject found = 0;
  EXPECT_EQ(send(g, "joiningCurve", P(&a), P(&b), P(&found)), 1u);
  EXPECT_EQ(found, line);
  // The far end of the line has z = 0.9, so it is now 1.6 away in that direction, and this is too
  // much.
  b.z = 2.5f;
  found = 0;
  EXPECT_EQ(send(g, "joiningCurve", P(&a), P(&b), P(&found)), 0u);
  OdcObject s = 0, e = 0;
  EXPECT_EQ(send(g, "endPoints", line, P(&s), P(&e)), 1u);
  // The points come back in the direction of the curve: its start is near x = 1000, so p1 is the
  // start. They are found in the outer group although the line lies in the inner one.
  EXPECT_EQ(s, p1);
  EXPECT_EQ(e, p0);
  // An end found alone stays written.
  const OdcObject half = new_line({0, 0, 0}, {7, 7, 7});
  s = e = 0;
  EXPECT_EQ(send(g, "endPoints", half, P(&s), P(&e)), 0u);
  EXPECT_EQ(s, p0);
  EXPECT_EQ(e, 0u);
  send(half, "free");
  send(g, "free");
}

TEST(Group, NearestPointsAndEquivalenceRefusal)
{
  const OdcObject g = new_group();
  const OdcObject a = new_point({0, 0, 0}), b = new_point({3, 0, 0}), c = new_point({1, 0, 0});
  for (OdcObject p : {a, b, c})
    send(g, "add", p);
  OdcObject pair[2] = {0, 0};
  send(g, "nearestPoints", P(pair), P(nullptr));
  EXPECT_EQ(pair[0], a);
  // The distances are 3 for a and b, 1 for a and c and 2 for b and c. The pair keeps the order of
  // the members.
  EXPECT_EQ(pair[1], c);
  testecho::Capture cap;
  float tol = 1.0f;
  send(g, "makePointsEqual", P(&tol));
  // A group refuses this operation with a message and keeps its points, although a and c are just
  // one tolerance apart.
  EXPECT_EQ(cap.text(), "Ungroup before performing equivalence!\n");
  EXPECT_EQ(count(g, "numberOfPoints"), 3);
  send(g, "free");
}

void
release(void *p)
{
  if (p)
    utl_free(p);
}

// Releases what "xDR_Write" allocated for the record. The coordinates of each curve and patch go
// first, since the pointers to them are stored in the arrays released at the end.
void
free_desc(Zar_ClassDesc &d)
{
  for (int i = 0; i < d.num_curves; ++i)
    release(d.curves[i].coords);
  for (int i = 0; i < d.num_patches; ++i) {
    release(d.patches[i].coords);
    release(d.patches[i].extra_pts);
  }
  for (void *a : {static_cast<void *>(d.groups), static_cast<void *>(d.points),
                  static_cast<void *>(d.curves), static_cast<void *>(d.patches)})
    release(a);
}

TEST(Group, DuplicateKeepsMemberNamesAndWritesAnUnnamedCopyUnderItsHandle)
{
  const OdcObject m = new_model();
  const OdcObject g = new_group("G");
  send(g, "add", new_point({1, 2, 3}, "pa"));
  send(g, "add", new_line({0, 0, 0}, {1, 0, 0}, "la"));
  send(g, "add", new_patch({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, "sa"));
  const OdcObject copy = static_cast<OdcObject>(send(g, "duplicate", P("ignored")));
  ASSERT_NE(copy, 0u);
  // The name given to "duplicate" is not used: the copy of a group has none, while its members
  // keep theirs.
  EXPECT_EQ(name_of(copy), nullptr);
  const std::vector<OdcObject> orig = members(g), dup = members(copy);
  ASSERT_EQ(dup.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NE(dup[i], orig[i]);
    EXPECT_STREQ(name_of(dup[i]), name_of(orig[i]));
  }
  send(m, "addGroup", copy, static_cast<int>(copy));
  Zar_ClassDesc d{};
  send(m, "xDR_Write", P(&d));
  ASSERT_EQ(d.num_groups, 1);
  // A file record needs some name to hold the group by, so the unnamed copy is written under its
  // handle.
  EXPECT_EQ(std::string(d.groups[0].name), "Group_" + std::to_string(copy));
  EXPECT_EQ(d.groups[0].grp_id, 1);
  ASSERT_EQ(d.num_points, 1);
  // The point refers to its group by the grp_id of the group's record. Reading uses this link to
  // put it back into the group.
  EXPECT_EQ(d.points[0].group, 1);
  const OdcObject back = new_model();
  send(back, "xDR_Read", P(&d));
  // The model's count of points covers just those it holds directly, and this one went into the
  // group. The count of objects does reach into groups and finds the point, the line and the
  // patch.
  EXPECT_EQ(count(back, "numberOfPoints"), 0);
  EXPECT_EQ(count(back, "numberOfObjects"), 3);
  const auto *items = reinterpret_cast<OdcObject *>(send(back, "itemList"));
  ASSERT_NE(items[0], 0u);
  EXPECT_EQ(std::string(name_of(items[0])), "Group_" + std::to_string(copy));
  EXPECT_EQ(count(items[0], "numberOfCurves"), 1);
  utl_free(const_cast<OdcObject *>(items));
  // The descriptor is released after the read, which still takes its data from these arrays.
  free_desc(d);
  send(g, "free");
  send(m, "free");
  send(back, "free");
}

TEST(Group, ScriptWrapsTheMembers)
{
  const OdcObject g = new_group("Outer");
  const OdcObject inner = new_group();
  send(g, "add", inner);
  // The unnamed group gets a bare start line without a trailing blank, and nesting adds no
  // indentation.
  EXPECT_EQ(script_text(g), "group start Outer\ngroup start\ngroup end\ngroup end\n");
  send(g, "free");
}

// --- Sweeps.

OdcObject
model_group(OdcObject m)
{
  // The last group in the list wins, and 0 means that the model holds none. Where this is used the
  // swept group itself was not added to the model, so the one found is the new one.
  const auto *items = reinterpret_cast<OdcObject *>(send(m, "itemList"));
  OdcObject found = 0;
  for (const OdcObject *i = items; *i; ++i)
    if (send(*i, "isKindOf", P(GroupClass)))
      found = *i;
  utl_free(const_cast<OdcObject *>(items));
  return found;
}

TEST(Group, SweepOfAStraightCurveMakesOnePatchAndAClosedCurveNone)
{
  const OdcObject m = new_sweep_model();
  const OdcObject g = new_group();
  send(g, "add", new_point({0, 0, 0}, "a"));
  send(g, "add", new_point({1, 0, 0}, "b"));
  send(g, "add", new_line({0, 0, 0}, {1, 0, 0}, "ab"));
  const GeoCoord t{0, 0, 2};
  const auto n = static_cast<OdcObject>(send(g, "sweep", P(&t), m));
  ASSERT_NE(n, 0u);
  EXPECT_EQ(model_group(m), n);
  // The new group holds the two moved points; the originals stay in g.
  EXPECT_EQ(count(n, "numberOfPoints"), 2);
  EXPECT_EQ(count(n, "numberOfCurves"), 3); // two connecting lines and the copy
  EXPECT_EQ(count(m, "numberOfSurfaces"), 1);
  const std::vector<OdcObject> swept = members(n);
  EXPECT_EQ(gobj_location(swept[0]).z, 2.0f);
  EXPECT_STREQ(name_of(swept[0]), "Point_0");
  int nc = 0;
  GeoCoord corners[4];
  const auto *items = reinterpret_cast<OdcObject *>(send(m, "itemList"));
  // The new group is the first item of the model and the side patch the second. Its corners run
  // along the old curve and back along the moved one: (0, 0, 0), (1, 0, 0), (1, 0, 2), (0, 0, 2).
  send(items[1], "corners", P(&nc), P(corners));
  utl_free(const_cast<OdcObject *>(items));
  ASSERT_EQ(nc, 4);
  EXPECT_EQ(corners[0].x, 0.0f); // P0, P1, Q1, Q0
  EXPECT_EQ(corners[1].x, 1.0f);
  EXPECT_EQ(corners[2].z, 2.0f);
  EXPECT_EQ(corners[3].x, 0.0f);
  send(m, "free");

  // A curve whose ends coincide: both meet one point, two corners agree and no patch is made.
  // (Its end tolerance is 0, so the ends must be the point exactly.)
  const OdcObject m2 = new_sweep_model();
  const OdcObject g2 = new_group();
  const OdcObject loop = new_line({1, 0, 0}, {1, 0, 0});
  send(g2, "add", new_point({1, 0, 0}, "a"));
  send(g2, "add", loop);
  const auto n2 = static_cast<OdcObject>(send(g2, "sweep", P(&t), m2));
  ASSERT_NE(n2, 0u);
  EXPECT_EQ(count(m2, "numberOfSurfaces"), 0);
  // The single point gives one connecting line, and the moved copy of the curve is the other.
  EXPECT_EQ(count(n2, "numberOfCurves"), 2);
  send(g2, "free");
  send(m2, "free");
  send(g, "free");
}

TEST(Group, SweepStopsWhenACurveEndHasNoPoint)
{
  const OdcObject m = new_sweep_model();
  const OdcObject g = new_group();
  send(g, "add", new_point({0, 0, 0}));
  // The end at (1, 0, 0) has no point in the group, so the side patch cannot be built.
  send(g, "add", new_line({0, 0, 0}, {1, 0, 0}));
  const GeoCoord t{0, 1, 0};
  EXPECT_EQ(send(g, "sweep", P(&t), m), 0u);
  // What was made stays in the model.
  const OdcObject n = model_group(m);
  ASSERT_NE(n, 0u);
  // The three are the moved point, its connecting line and the moved copy of the curve, made
  // before the sweep gave up.
  EXPECT_EQ(count(n, "numberOfObjects"), 3);
  send(g, "free");
  send(m, "free");
}

TEST(Group, SweepAxisSkipsPointsOnTheAxisAndClosesAnEndOnItWithATriangle)
{
  const OdcObject m = new_sweep_model();
  const OdcObject axis = new_line({0, 0, 0}, {0, 0, 1});
  const OdcObject g = new_group();
  // This point stays where it is under the turn, so it gets neither a copy nor an arc.
  send(g, "add", new_point({0, 0, 3}, "on"));
  send(g, "add", new_point({1, 0, 0}, "off"));
  // The inner end at the origin has no point in the group. It lies on the axis and needs none, so
  // the sweep goes on where the straight one would stop.
  send(g, "add", new_line({0, 0, 0}, {1, 0, 0}, "spoke"));
  send(g, "add", new_line({0, 0, 0}, {0, 0, 1}, "along"));
  float angle = 1.57079633f;
  const auto n = static_cast<OdcObject>(send(g, "sweepAxis", axis, P(&angle), m));
  ASSERT_NE(n, 0u);
  EXPECT_EQ(count(n, "numberOfPoints"), 1);
  EXPECT_EQ(count(n, "numberOfCurves"), 2); // the arc of "off" and the turned spoke
  ASSERT_EQ(count(m, "numberOfSurfaces"), 1);
  EXPECT_EQ(count(n, "numberOfSurfaces"), 0); // the side patch belongs to the model alone
  const auto *items = reinterpret_cast<OdcObject *>(send(m, "itemList"));
  int nc = 0;
  GeoCoord corners[4];
  send(items[1], "corners", P(&nc), P(corners));
  utl_free(const_cast<OdcObject *>(items));
  // The end on the axis stays in place, so two of the four corners would coincide and a triangle
  // is left.
  EXPECT_EQ(nc, 3);
  const GeoCoord turned = gobj_location(members(n)[0]);
  EXPECT_NEAR(turned.x, 0.0f, 1e-6f);
  EXPECT_NEAR(turned.y, 1.0f, 1e-6f);
  send(axis, "free");
  send(g, "free");
  send(m, "free");
}

// Three groups deep, swept along a vector and about an axis: the model holds only the
// outermost new group, every nested one lies in its outer new group alone, and freeing the
// model frees each object once (the sanitizers see a second free).
TEST(Group, NestedSweepsGiveEveryNewObjectOneOwner)
{
  const OdcObject m = new_sweep_model();
  const OdcObject g1 = new_group(), g2 = new_group(), g3 = new_group();
  for (OdcObject g : {g1, g2, g3}) {
    send(g, "add", new_point({1, 0, 0}));
    send(g, "add", new_point({2, 0, 0}));
    send(g, "add", new_line({1, 0, 0}, {2, 0, 0}));
    send(g, "add", new_patch({{1, 0, 0}, {2, 0, 0}, {2, 1, 0}}));
  }
  send(g2, "add", g3);
  send(g1, "add", g2);
  // The model now holds g1, and through it g2 and g3, so the single "free" at the end covers all
  // three.
  send(m, "addGroup", g1, 1);
  const GeoCoord t{0, 0, 1};
  const auto n1 = static_cast<OdcObject>(send(g1, "sweep", P(&t), m));
  const OdcObject axis = new_line({0, 0, 0}, {0, 0, 1});
  float angle = 1.0f;
  const auto a1 = static_cast<OdcObject>(send(g1, "sweepAxis", axis, P(&angle), m));
  ASSERT_NE(n1, 0u);
  ASSERT_NE(a1, 0u);
  int groups = 0;
  const auto *items = reinterpret_cast<OdcObject *>(send(m, "itemList"));
  for (const OdcObject *i = items; *i; ++i)
    groups += send(*i, "isKindOf", P(GroupClass)) ? 1 : 0;
  utl_free(const_cast<OdcObject *>(items));
  EXPECT_EQ(groups, 3);                        // g1 and the two outermost new groups
  // Each of the three levels adds one cap, and the count reaches down through the nested groups.
  EXPECT_EQ(count(n1, "numberOfSurfaces"), 3); // the reversed caps, nested ones through
  EXPECT_EQ(count(a1, "numberOfSurfaces"), 3);
  EXPECT_EQ(count(m, "numberOfSurfaces"), 6); // three side patches per sweep
  // g2 was the last member added to g1, so its swept counterpart comes last in the new group.
  std::vector<OdcObject> nested = members(n1);
  ASSERT_TRUE(send(nested.back(), "isKindOf", P(GroupClass)));
  // Each level yields two points, two connecting lines, one moved line and one cap, which is 6.
  // The group counted here covers the levels of g2 and g3.
  EXPECT_EQ(count(nested.back(), "numberOfObjects"), 6 + 6);
  send(axis, "free");
  send(m, "free");
}

TEST(Group, PrintFsysFileWritesPatchesInTheirPassSharingTheFirstFlag)
{
  const OdcObject g = new_group();
  const OdcObject inner_patch = square(0, 1, "in");
  send(inner_patch, "setInteriorFlag", 1);
  send(g, "add", inner_patch);
  const OdcObject sub = new_group();
  send(sub, "add", square(2, 1, "e1"));
  send(g, "add", sub);
  send(g, "add", square(4, 1, "e2"));
  // All patches share this flag through its address. The first one written clears it, even inside
  // a member group, and the later ones see 0.
  int first = 1;
  const std::string ext =
      written([&](FILE *f) { send(g, "printFSYSFile", P(f), 1, P(&first), 0); });
  EXPECT_EQ(first, 0);
  EXPECT_EQ(ext.substr(0, ext.find('\n')), "e1\t1\t4"); // the first exterior patch: mode 0
  EXPECT_NE(ext.find("e2\t4\t4"), std::string::npos);
  EXPECT_EQ(ext.find("in\t"), std::string::npos);
  const std::string intr =
      written([&](FILE *f) { send(g, "printFSYSFile", P(f), 1, P(&first), 1); });
  // The flag is still 0 from the exterior pass, so the first interior patch is not treated as a
  // first one and gets 4 where e1 got 1.
  EXPECT_EQ(intr.substr(0, intr.find('\n')), "in\t4\t4");
  EXPECT_EQ(intr.find("e1"), std::string::npos);
  send(g, "free");
}

TEST(Group, FileRecordMakesANamedGroupDirectlyInTheModel)
{
  ZarGroupClass rec{};
  std::memset(rec.name, 'n', sizeof rec.name); // no terminating zero in the field
  rec.group = 1234;
  rec.grp_id = 99;
  const auto g =
      static_cast<OdcObject>(OdcSendFactoryMsg(GroupClass, "xDR_Read", P(&rec), 0, 0, 0, 0));
  ASSERT_NE(g, 0u);
  // The name is cut to 79 characters, as the unterminated field must not be read past its end.
  EXPECT_EQ(std::string(name_of(g)), std::string(79, 'n'));
  // The group number 1234 in the record is not taken over.
  EXPECT_EQ(send(g, "getGroup"), 0u);
  EXPECT_TRUE(members(g).empty());
  send(g, "free");
}

} // namespace
