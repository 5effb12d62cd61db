/*
 * Drives a model through message sends and checks its answers to geometric queries: matching end
 * points, duplicate curves and patches, joined curves, nearest and merged points, octree lookups
 * and the hand-over of patches to a radial edge object. A typical test builds a small model, sends
 * a query, and compares both the returned number and the handles written through pointers. Octree
 * lookups follow a set order: add the geometry, send octTreeBndBox, then insertInOctTree, then
 * ask. The globals model_from_file and select_info outlive a single test, so the tests that change
 * them reset them.
 */
#include "Gobj/Group.h"
#include "Gobj/OctTree.h"
#include "Gobj/ZarObject.h"
#include "Gobj/gobj_int.h"

#include "Main/zar_models.h"
#include "Main/zar_select.h"
#include "Utl/test/echo_capture.h"
#include "Utl/utl_mm.h"

#include "items.h"
#include "radial_edge_fake.h"

#include <cmath>
#include <vector>

namespace {

// The cast is unchecked, so m must be the handle of a ZarObject. The reference points into the
// live instance and ends with it.
ZarObjectPart &
zar(OdcObject m)
{
  return static_cast<ZarObjectRec *>(OdcObjectInstance(m))->zar;
}

// The method answers through the pointer, not through the result of send; n starts at 0 so that it
// is defined even when nothing is written.
int
count(OdcObject o, const char *sel)
{
  int n = 0;
  send(o, sel, P(&n));
  return n;
}

// The test pair is 1 long and the limit lies at a thousandth of that: 0.0005 off still matches,
// 0.001 off does not. Direction 0 means the same order and 1 the reversed one; the preset 9 shows
// that a failed match leaves the variable alone.
TEST(ZarQuery, TestEndPointsTakesItsToleranceFromTheTestPair)
{
  const GeoCoord test[2] = {{0, 0, 0}, {1, 0, 0}};
  struct Case {
    GeoCoord current[2];
    int answer, direction;
  } cases[] = {
      {{{0, 0, 0}, {1, 0, 0}}, 1, 0},
      {{{1, 0, 0}, {0.0005f, 0, 0}}, 1, 1},
      {{{1, 0, 0}, {0.001f, 0, 0}}, 0, 9},
      {{{0, 0.0009f, 0}, {1, 0, 0.0009f}}, 1, 0},
  };
  for (const Case &c : cases) {
    int direction = 9;
    EXPECT_EQ(TestEndPoints(test, c.current, &direction), c.answer) << c.current[1].x;
    EXPECT_EQ(direction, c.direction);
  }
  // A closed test pair never matches.
  const GeoCoord closed[2] = {{1, 1, 1}, {1, 1, 1}};
  int direction = 9;
  EXPECT_EQ(TestEndPoints(closed, closed, &direction), 0);
}

// The spline runs along the very same segment as the line and is still refused, because its class
// differs. The reversed line is accepted, so the order of the ends does not matter.
TEST(ZarQuery, DuplicateCurvesNeedTheSameClassAndShape)
{
  const OdcObject m = new_model();
  const OdcObject line = new_line({0, 0, 0}, {1, 0, 0});
  send(m, "addCurve", line);
  float tol = 0.01f;
  OdcObject dup = 0;
  const OdcObject spline = new_curve({{0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}});
  EXPECT_EQ(send(m, "duplicateCurve", spline, P(&tol), P(&dup)), 0u);
  const OdcObject back = new_line({1, 0, 0}, {0, 0, 0});
  EXPECT_EQ(send(m, "duplicateCurve", back, P(&tol), P(&dup)), 1u);
  EXPECT_EQ(dup, line);
  // Equal ends and mid points, parting at a quarter by more than a thousandth.
  const OdcObject c1 =
      new_curve({{0, 0, 0}, {0.25f, 0, 0}, {0.5f, 0, 0}, {0.75f, 0, 0}, {1, 0, 0}});
  send(m, "addCurve", c1);
  const OdcObject c2 =
      new_curve({{0, 0, 0}, {0.25f, 0.01f, 0}, {0.5f, 0, 0}, {0.75f, -0.01f, 0}, {1, 0, 0}});
  dup = 0;
  EXPECT_EQ(send(m, "duplicateCurve", c2, P(&tol), P(&dup)), 0u);
  const OdcObject c3 =
      new_curve({{0, 0, 0}, {0.25f, 0, 0}, {0.5f, 0, 0}, {0.75f, 0, 0}, {1, 0, 0}});
  EXPECT_EQ(send(m, "duplicateCurve", c3, P(&tol), P(&dup)), 1u);
  EXPECT_EQ(dup, c1);
  // These four were only probes and never joined the model, so they are freed here; line and c1
  // were added to m.
  for (OdcObject o : {spline, back, c2, c3})
    send(o, "free");
  send(m, "free");
}

// The group comes first in the model, so the search has to go on past a patch that does not match
// before it reaches the equal one.
TEST(ZarQuery, DuplicatePatchIsFoundAfterAGroupAndFollowsTheMaterialRule)
{
  const OdcObject m = new_model();
  const OdcObject g = new_group();
  send(g, "add", square(5, 1, "elsewhere"));
  send(m, "addGroup", g, 1);
  const OdcObject equal = square(0, 1, "equal");
  send(m, "addSurface", equal);
  const OdcObject probe = square(0, 1, "probe");
  OdcObject dup = 0;
  EXPECT_EQ(send(m, "duplicatePatch", probe, P(&dup)), 1u);
  EXPECT_EQ(dup, equal);
  // With this global set, the same probe finds no duplicate. It is cleared right after the query;
  // EXPECT_EQ does not leave the test on failure, so the reset is reached either way.
  model_from_file = 1;
  dup = 0;
  EXPECT_EQ(send(m, "duplicatePatch", probe, P(&dup)), 0u);
  model_from_file = 0;
  // An import of material 2 meeting a patch of material 1: no duplicate, the old one turns
  // interior; of the same material: the duplicate.
  send(equal, "setMaterial", 1);
  send(m, "setIgesMode", 1);
  send(m, "setCurMaterial", 2);
  dup = 0;
  EXPECT_EQ(send(m, "duplicatePatch", probe, P(&dup)), 0u);
  EXPECT_EQ(dup, 0u);
  EXPECT_EQ(send(equal, "getInteriorFlag"), 1u);
  send(m, "setCurMaterial", 1);
  // The earlier query turned the patch interior, and it still counts as the duplicate once the
  // materials agree.
  EXPECT_EQ(send(m, "duplicatePatch", probe, P(&dup)), 1u);
  EXPECT_EQ(dup, equal);
  send(probe, "free");
  send(m, "free");
}

TEST(ZarQuery, JoiningCurveAndEndPointsWorkPerCoordinate)
{
  const OdcObject m = new_model();
  const OdcObject p0 = new_point({0, 0, 0}), p1 = new_point({1000, 0, 0});
  send(m, "addPoint", p0);
  const OdcObject g = new_group();
  send(g, "add", p1);
  send(m, "addGroup", g, 1);
  // The start is 0.9 off (1000, 0, 0) in all three coordinates, about 1.56 in straight distance,
  // and is still accepted, so each coordinate is compared by itself. The line also runs from b to
  // a, which shows that joiningCurve takes either direction.
  const OdcObject line = new_line({999.1f, 0.9f, -0.9f}, {0.9f, 0, 0});
  send(m, "addCurve", line);
  GeoCoord a{0, 0, 0}, b{1000, 0, 0};
  OdcObject found = 0;
  EXPECT_EQ(send(m, "joiningCurve", P(&a), P(&b), P(&found)), 1u);
  EXPECT_EQ(found, line);
  // In y this lies 1.2 from the line's start (2.1 against 0.9), which is too far, while x and z
  // are unchanged.
  GeoCoord far{1000, 2.1f, 0};
  found = 0;
  EXPECT_EQ(send(m, "joiningCurve", P(&a), P(&far), P(&found)), 0u);
  // The model's own point is the end point, the group finds only the start: not found whole,
  // but what was found stays written.
  OdcObject s = 0, e = 0;
  EXPECT_EQ(send(m, "endPoints", line, P(&s), P(&e)), 0u);
  EXPECT_EQ(s, p1);
  EXPECT_EQ(e, p0);
  const OdcObject q = new_point({999.5f, 0.5f, -0.5f});
  send(m, "addPoint", q);
  // Both handles still hold the partial answer of the failed call; clearing them makes sure the
  // next values come from the new one.
  s = e = 0;
  EXPECT_EQ(send(m, "endPoints", line, P(&s), P(&e)), 1u);
  EXPECT_EQ(s, q);
  EXPECT_EQ(e, p0);
  send(m, "free");
}

TEST(ZarQuery, NearestPointsIsTheClosestOrderedPair)
{
  const OdcObject m = new_model();
  send(m, "addPoint", new_point({0, 0, 0}));
  // With a single point there is no pair: the presets 7 and 8 stay, and the distance comes out as
  // the root of the initial squared distance 1e30.
  OdcObject pair[2] = {7, 8};
  float d = 0.0f;
  send(m, "nearestPoints", P(pair), P(&d));
  EXPECT_EQ(pair[0], 7u);
  EXPECT_EQ(pair[1], 8u);
  EXPECT_FLOAT_EQ(d, std::sqrt(1e30f));
  // Along x the points lie at 0, 5, 7 and 3, so a-b and a-c are both 2 apart; a-b comes first in
  // the order of adding.
  const OdcObject a = new_point({5, 0, 0}), b = new_point({7, 0, 0}), c = new_point({3, 0, 0});
  for (OdcObject p : {a, b, c})
    send(m, "addPoint", p);
  send(m, "addGroup", new_group(), 1);
  // The capture must exist before the send to catch the message. The group only causes that
  // message: the nearest pair is still answered.
  testecho::Capture cap;
  send(m, "nearestPoints", P(pair), P(&d));
  EXPECT_EQ(pair[0], a); // the first of the equal pairs
  EXPECT_EQ(pair[1], b);
  EXPECT_FLOAT_EQ(d, 2.0f);
  EXPECT_EQ(cap.text(), "Ungroup before attempting equivalence!\n");
  send(m, "free");
}

// The merged point leaves the octree before it is freed: a lookup at its place never answers
// its handle, also when a new object has taken the handle over.
TEST(ZarQuery, MakePointsEqualMergesMovesSelectsAndForgetsThePoint)
{
  const OdcObject m = new_model();
  const OdcObject p = new_point({0, 0, 0}, "p");
  const OdcObject q = new_point({0.005f, 0, 0}, "q");
  const OdcObject far = new_point({1, 0, 0}, "far");
  for (OdcObject pt : {p, q, far})
    send(m, "addPoint", pt);
  // One line starts at q and the other ends there, so the merge has to move a start in c1 and an
  // end in c2.
  const OdcObject c1 = new_line({0.005f, 0, 0}, {1, 0, 0});
  const OdcObject c2 = new_line({0, 1, 0}, {0.005f, 0, 0});
  send(m, "addCurve", c1);
  send(m, "addCurve", c2);
  send(m, "octTreeBndBox");
  send(m, "insertInOctTree");
  GeoCoord at_q{0.005f, 0, 0};
  float tiny = 1e-6f;
  // Proves that the tree knows q before the merge; without this, the later answer of 0 would show
  // nothing. The tiny tolerance keeps p, 0.005 away, from answering instead.
  ASSERT_EQ(send(m, "locatePoint", P(&at_q), P(&tiny)), q);
  // The selection is shared by the whole program, so it is emptied first and the two curves
  // counted below come from the merge alone.
  select_info->num_selected = 0;
  float tol = 0.01f;
  send(m, "makePointsEqual", P(&tol));
  EXPECT_EQ(count(m, "numberOfPoints"), 2);
  EXPECT_EQ(eval(c1, 0.0f).x, 0.0f);
  EXPECT_EQ(eval(c2, 1.0f).x, 0.0f);
  ASSERT_EQ(select_info->num_selected, 2);
  EXPECT_EQ(select_info->selected[0], c1);
  EXPECT_EQ(select_info->selected[1], c2);
  select_info->num_selected = 0;
  // The freed slot goes to the next new object, here a point at q's old place.
  const OdcObject stranger = new_point({0.005f, 0, 0}, "stranger");
  // The check depends on the handle being reused. If stranger got another handle, the lookup below
  // could not tell a forgotten entry from a stale one.
  ASSERT_EQ(stranger, q);
  EXPECT_EQ(send(m, "locatePoint", P(&at_q), P(&tiny)), 0u);
  EXPECT_EQ(send(m, "locatePoint", P(&at_q), P(&tol)), p);
  send(stranger, "free");
  send(m, "free");
}

TEST(ZarQuery, ObtainJoinedCurvesGrowsItsList)
{
  const OdcObject m = new_model();
  for (int i = 0; i < 7; ++i)
    send(m, "addCurve", new_line({1, 1, 1}, {2, float(i), 0}));
  // In float, 1.2 minus 1 is slightly more than 0.2, so this start falls just outside the
  // tolerance and 7 of the 8 curves are found.
  send(m, "addCurve", new_line({1.2f, 1, 1}, {3, 3, 3}));
  float x = 1, y = 1, z = 1, tol = 0.2f;
  // The method supplies the list and the caller releases it with utl_free.
  OdcObject *list = nullptr;
  EXPECT_EQ(send(m, "obtainJoinedCurves", P(&x), P(&y), P(&z), P(&list), P(&tol)), 7u);
  utl_free(list);
  send(m, "free");
}

TEST(ZarQuery, CongruentEdgesMoveTheNearerEnd)
{
  const OdcObject m = new_model();
  const OdcObject pt = new_point({0, 0, 0});
  // The first line has ends 0.1 and 5 from the point, so its start moves; the second has both ends
  // at distance 1. Neither line nor the point belongs to the model.
  OdcObject curves[2] = {new_line({0.1f, 0, 0}, {5, 0, 0}), new_line({-1, 0, 0}, {1, 0, 0})};
  send(m, "congruentEdges", 2, P(curves), pt);
  EXPECT_EQ(eval(curves[0], 0.0f).x, 0.0f);
  EXPECT_EQ(eval(curves[0], 1.0f).x, 5.0f);
  EXPECT_EQ(eval(curves[1], 0.0f).x, -1.0f); // a tie moves the end
  EXPECT_EQ(eval(curves[1], 1.0f).x, 0.0f);
  for (OdcObject o : {pt, curves[0], curves[1]})
    send(o, "free");
  send(m, "free");
}

TEST(ZarQuery, OctreeBoxGrowsFromItsOldValues)
{
  const OdcObject m = new_model();
  for (float x : {5.0f, 10.0f})
    send(m, "addPoint", new_point({x, 2, -3}));
  const OdcObject g = new_group();
  send(g, "add", new_point({7, 20, 0}));
  send(m, "addGroup", g, 1);
  send(m, "octTreeBndBox");
  // Entries 0 to 2 are the minima in x, y, z and 3 to 5 the maxima. The y maximum of 20 comes from
  // the point inside the group, so grouped geometry counts too.
  const float *box = zar(m).boundingbox;
  EXPECT_EQ(box[0], 0.0f); // xmin stays at its initial 0
  EXPECT_EQ(box[3], 10.0f);
  EXPECT_EQ(box[4], 20.0f);
  EXPECT_EQ(box[2], -3.0f);
  EXPECT_EQ(zar(m).boundingbox_set, 1);
  // This point was never added, yet asking to delete it clears the flag.
  const OdcObject extra = new_point({0, 0, 0});
  send(m, "deletePoint", extra); // any removal leaves the box stale
  EXPECT_EQ(zar(m).boundingbox_set, 0);
  send(extra, "free");
  send(m, "free");
}

// The level shows in the leaf edge: the root cube halved level - 1 times.
TEST(ZarQuery, InsertInOctTreeRefinesByTheNumberOfOwnPointsAndCurves)
{
  // The totals of points and curves are 210, 900, 1001 and 1001. The level does not simply rise
  // with them: 900 gives 4, while passing 1000 drops it to 3. The grouped patches and the model's
  // own patch are present but do not enter the sum.
  struct Case {
    int points, curves, level;
  } cases[] = {{150, 60, 1}, {600, 300, 4}, {1001, 0, 3}, {500, 501, 3}};
  for (const Case &c : cases) {
    const OdcObject m = new_model();
    for (int i = 0; i < c.points; ++i)
      send(m, "addPoint", new_point({float(i % 10), float(i / 10 % 10), float(i / 100)}));
    for (int i = 0; i < c.curves; ++i)
      send(m, "addCurve", new_line({0, 0, float(i)}, {1, 1, float(i)}));
    const OdcObject g = new_group();
    for (int i = 0; i < 3; ++i)
      send(g, "add", square(float(i), 1));
    send(m, "addGroup", g, 1);
    send(m, "addSurface", square(0, 1));
    send(m, "octTreeBndBox");
    send(m, "insertInOctTree");
    const OdcObject tree = zar(m).oct_tree;
    GeoCoord at{1, 1, 1};
    float edge = 0.0f;
    send(tree, "findCell", P(&at), P(&edge));
    const float root = static_cast<OctTreeRec *>(OdcObjectInstance(tree))->oct.root_cell_size;
    // Level 1 leaves the root edge whole; level 4 divides it by 1 << 3, that is 8.
    EXPECT_FLOAT_EQ(edge, root / float(1 << (c.level - 1))) << c.points << " " << c.curves;
    // A point is found by its centroid alone.
    GeoCoord p{1, 1, 0};
    float none = 0.0f;
    EXPECT_NE(send(m, "locatePoint", P(&p), P(&none)), 0u);
    send(m, "free");
  }
}

TEST(ZarQuery, FindCurveThroughTheOctreeThenTheWalk)
{
  const OdcObject m = new_model();
  const OdcObject line = new_line({0, 0, 0}, {2, 0, 0});
  send(m, "addCurve", line);
  send(m, "octTreeBndBox");
  send(m, "insertInOctTree");
  // The middle point comes first, then the two ends, here in reverse order. A zero tolerance is
  // enough because the values match exactly.
  GeoCoord pts[3] = {{1, 0, 0}, {2, 0, 0}, {0, 0, 0}};
  float tol = 0.0f;
  EXPECT_EQ(send(m, "findCurve", P(pts), P(&tol)), line);
  // Not at the listed centroid: the walk with the tolerance.
  const OdcObject arc_like = new_curve({{0, 5, 0}, {1, 6, 0}, {2, 5, 0}});
  send(m, "addCurve", arc_like);
  GeoCoord bent[3] = {eval(arc_like, 0.5f), {2, 5, 0}, {0, 5, 0}};
  // Moves the middle point off the curve's own by 0.001, so tolerance 0 must miss and 0.01 must
  // find it.
  bent[0].x += 0.001f;
  EXPECT_EQ(send(m, "findCurve", P(bent), P(&tol)), 0u);
  tol = 0.01f;
  EXPECT_EQ(send(m, "findCurve", P(bent), P(&tol)), arc_like);
  send(m, "free");
}

TEST(ZarQuery, AddSurfaceToRedSendsExteriorThenInterior)
{
  {
    const OdcObject m = new_model();
    const OdcObject red = new_radial_edge(1);
    EXPECT_EQ(send(m, "addSurfaceToRED", red), 0u);
    EXPECT_TRUE(radial_edge_calls(red).empty());
    send(red, "free");
    send(m, "free");
  }
  // For side 1, 0.02 x 1 = 0.02 is cut to 0.001; for 0.01 the product 0.0002 is used as it is; for
  // 0.0001 the product 0.000002 is too small and 0.001 is taken instead. The last case lets the
  // radial edge object answer -1.
  struct Case {
    float last_side; ///< side of the model's last own patch: tolerance 0.02 x side
    int answer;
    float tol;
  } cases[] = {{1.0f, 1, 0.001f}, {0.01f, 1, 0.0002f}, {0.0001f, 1, 0.001f}, {1.0f, -1, 0.001f}};
  for (const Case &c : cases) {
    const OdcObject m = new_model();
    const OdcObject g = new_group();
    const OdcObject ge = square(10, 1, "ge"), gi = square(20, 1, "gi");
    send(gi, "setInteriorFlag", 1);
    send(g, "add", ge);
    send(g, "add", gi);
    const OdcObject e1 = square(0, 1, "e1"), i1 = square(2, 1, "i1");
    send(i1, "setInteriorFlag", 1);
    const OdcObject last = square(4, c.last_side, "last");
    send(m, "addSurface", e1);
    send(m, "addGroup", g, 1);
    send(m, "addSurface", i1);
    send(m, "addSurface", last);
    const OdcObject red = new_radial_edge(c.answer);
    EXPECT_EQ(static_cast<int>(send(m, "addSurfaceToRED", red)), c.answer);
    const auto &calls = radial_edge_calls(red);
    // An answer of -1 to the exterior patches ends the work, so the interior ones are not sent.
    ASSERT_EQ(calls.size(), c.answer == 1 ? 2u : 1u);
    EXPECT_EQ(calls[0].interior, 0);
    // Grouped patches come before the model's own, although e1 was added ahead of the group.
    EXPECT_EQ(calls[0].patches, (std::vector<OdcObject>{ge, e1, last}));
    EXPECT_NEAR(calls[0].tol, c.tol, 1e-9f) << c.last_side;
    if (c.answer == 1) {
      EXPECT_EQ(calls[1].interior, 1);
      EXPECT_EQ(calls[1].patches, (std::vector<OdcObject>{gi, i1}));
      EXPECT_EQ(calls[1].tol, calls[0].tol);
    }
    send(red, "free");
    send(m, "free");
  }
  // Interior patches alone have no region to go into: nothing is sent and the build fails.
  const OdcObject m = new_model();
  const OdcObject lone = square(0, 1);
  send(lone, "setInteriorFlag", 1);
  send(m, "addSurface", lone);
  const OdcObject red = new_radial_edge(1);
  // The fake would have answered 1, so this -1 comes from the model itself.
  EXPECT_EQ(static_cast<int>(send(m, "addSurfaceToRED", red)), -1);
  EXPECT_TRUE(radial_edge_calls(red).empty());
  send(red, "free");
  send(m, "free");
}

} // namespace
