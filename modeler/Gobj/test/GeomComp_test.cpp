/*
 * Fills a GeomComp container with fake items and checks what it draws, hits, lists and frees. The
 * recording window and the fakes write to one shared journal, so the messages of a display can be
 * compared as a single sequence. That journal outlives a message, hence the tests clear it after
 * their setup and before the step they examine. What a fake answers is set beforehand in its
 * FakeRec; the box test uses real GeoObject instances instead, since it depends on coordinates.
 * Items held by the container are freed with it, while items taken out of it have to be freed by
 * the test.
 */
#include "Gobj/GeomComp.h"
#include "Gobj/GeoObject.h"
#include "recording_window.h"

#include "Utl/utl_mm.h"

#include "send.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

// Fake model items: they answer what the container asks and write their drawing into the
// window's journal.
struct FakeRec {
  OdcCorePart core;
  int hit;      // answer of "hitTest" and "hitCentroid"
  float t;      // parameter they write
  int interior; // answer of "getInteriorFlag"
  // Corners that "maxAndMin" hands out; tests that need a box write them through fake().
  GeoCoord hi, lo;
};

FakeRec &
fake(OdcObject o)
{
  return *static_cast<FakeRec *>(OdcObjectInstance(o));
}

// The sender is recorded along with the three flags, so a test can check both the order of the
// items and what each was told. The first argument is not recorded.
OdcReturnVal
f_display(ODC_METHOD_PARAMS)
{
  journal().push_back(Recorded{
      self, "display", {static_cast<float>(a2), static_cast<float>(a3), static_cast<float>(a4)}});
  return self;
}

OdcReturnVal
f_interior(ODC_METHOD_PARAMS)
{
  return static_cast<OdcReturnVal>(fake(self).interior);
}

// The parameter is written even when the answer is 0. A container that looked at the value without
// testing the reply would therefore take a miss for a hit.
OdcReturnVal
f_hit(ODC_METHOD_PARAMS)
{
  *static_cast<float *>(OdcArgToPtr(a2)) = fake(self).t;
  return static_cast<OdcReturnVal>(fake(self).hit);
}

OdcReturnVal
f_max_and_min(ODC_METHOD_PARAMS)
{
  *static_cast<GeoCoord *>(OdcArgToPtr(a1)) = fake(self).hi;
  *static_cast<GeoCoord *>(OdcArgToPtr(a2)) = fake(self).lo;
  return self;
}

OdcReturnVal
f_tag(ODC_METHOD_PARAMS)
{
  journal().push_back(Recorded{self, msg, {static_cast<float>(a1)}});
  return self;
}

const OdcSelEntry fake_sels[] = {
    {"display", f_display}, {"getInteriorFlag", f_interior}, {"hitTest", f_hit},
    {"hitCentroid", f_hit}, {"maxAndMin", f_max_and_min},    {"tag", f_tag},
};

} // namespace

ODC_DECLARE_CLASS(FakeItem);
ODC_DEFINE_CLASS(FakeItem,
                 "FakeItem",
                 OdcObject,
                 sizeof(FakeRec),
                 fake_sels,
                 std::size(fake_sels),
                 nullptr,
                 0,
                 nullptr,
                 0);
// Stand-ins named as the item classes, so that "add" can tell their kinds.
ODC_DECLARE_CLASS(FakePoint);
// The classes below have no method table of their own, so their messages are answered by FakeItem.
// They add no fields either, which is why they share the size of FakeRec and fake() works on them
// all.
ODC_DEFINE_CLASS(FakePoint, "Point", FakeItem, sizeof(FakeRec), nullptr, 0, nullptr, 0, nullptr, 0);
ODC_DECLARE_CLASS(FakeLine);
ODC_DEFINE_CLASS(FakeLine, "Line", FakeItem, sizeof(FakeRec), nullptr, 0, nullptr, 0, nullptr, 0);
ODC_DECLARE_CLASS(FakeSpline);
ODC_DEFINE_CLASS(
    FakeSpline, "SplCrv", FakeItem, sizeof(FakeRec), nullptr, 0, nullptr, 0, nullptr, 0);
ODC_DECLARE_CLASS(FakePatch);
ODC_DEFINE_CLASS(
    FakePatch, "PlnPatch", FakeItem, sizeof(FakeRec), nullptr, 0, nullptr, 0, nullptr, 0);
ODC_DECLARE_CLASS(FakeGroup);
ODC_DEFINE_CLASS(FakeGroup, "Group", FakeItem, sizeof(FakeRec), nullptr, 0, nullptr, 0, nullptr, 0);
ODC_DECLARE_CLASS(FakePoly);
// "add" answers with an object of this class but does not hold it, so the test that makes one has
// to free it.
ODC_DEFINE_CLASS(
    FakePoly, "PolyCrv", FakeItem, sizeof(FakeRec), nullptr, 0, nullptr, 0, nullptr, 0);

namespace {

// With the default arguments the item misses every hit test and counts as an exterior patch. The
// fields are set after "new", straight in the instance.
OdcObject
item(OdcClass k, int hit = 0, float t = 0, int interior = 0)
{
  const OdcObject o = OdcSendFactoryMsg(k, "new", 0, 0, 0, 0, 0);
  fake(o).hit = hit;
  fake(o).t = t;
  fake(o).interior = interior;
  return o;
}

OdcObject
container()
{
  return OdcSendFactoryMsg(GeomCompClass, "new", 0, 0, 0, 0, 0);
}

GeomCompPart &
gpart(OdcObject c)
{
  return static_cast<GeomCompRec *>(OdcObjectInstance(c))->gcomp;
}

std::vector<float>
rgb(const GeoColor &c)
{
  return {c.red, c.green, c.blue};
}

// The colours sent, in order.
std::vector<std::vector<float>>
colours_sent()
{
  std::vector<std::vector<float>> out;
  for (const Recorded &r : journal())
    if (r.selector == "setVectorColor")
      out.push_back(r.val);
  return out;
}

// The list ends with a zero handle and belongs to the caller, who releases it with utl_free. That
// frees the array, not the items in it. The list from "hitBox" is different: the container keeps
// that one.
std::vector<OdcObject>
items_of(OdcObject c)
{
  auto *list = reinterpret_cast<OdcObject *>(send(c, "itemList"));
  std::vector<OdcObject> out;
  for (OdcObject *p = list; *p; ++p)
    out.push_back(*p);
  utl_free(list);
  return out;
}

TEST(GeomComp, DisplaySendsAColourOnlyOnAChangeOfKind)
{
  const OdcObject c = container();
  const OdcObject win = new_recording_window();
  const OdcObject p1 = item(FakePointClass), cv = item(FakeLineClass), p2 = item(FakePointClass);
  send(c, "addPoint", p1);
  send(c, "addCurve", cv);
  send(c, "addPoint", p2);
  journal().clear();
  send(c, "display", 3, win);
  // Point, curve, point makes two changes of kind after the first item, so three colours go out
  // for three items. The indices used below follow this sequence: 1 is "openSeg", 4 the first
  // "display" and 10 "onSeg".
  EXPECT_EQ(journal_selectors(), "startBatch openSeg setPointFactor setVectorColor display "
                                 "setVectorColor display setVectorColor display closeSeg onSeg "
                                 "releaseBatch");
  const GeomCompPart &g = gpart(c);
  EXPECT_EQ(colours_sent(), (std::vector<std::vector<float>>{rgb(g.point_color), rgb(g.curve_color),
                                                             rgb(g.point_color)}));
  EXPECT_EQ(journal()[1].val[0], -1.0f); // a new segment the first time
  EXPECT_EQ(journal()[4].from, p1);
  // The container keeps the segment number in seg and passes it on here; the next display opens
  // the same segment with 7 in place of -1.
  EXPECT_EQ(journal()[10].val[0], 7.0f);
  EXPECT_EQ(g.seg, 7);

  // The segment is reused; a run of one kind costs one colour; the point factor is handed on.
  send(c, "deleteCurve", cv);
  send(c, "setVtFactor", 3);
  journal().clear();
  send(c, "display", 3, win);
  EXPECT_EQ(journal()[1].val[0], 7.0f);
  EXPECT_EQ(journal()[2].val[0], 3.0f);
  // With the curve gone the two points follow each other, so the second needs no colour of its
  // own.
  EXPECT_EQ(colours_sent().size(), 1u);

  // An item's own colour is sent for it and breaks the run.
  const GeoColor own{0.1f, 0.2f, 0.3f};
  send(c, "setObjColor", p2, P(&own));
  journal().clear();
  send(c, "display", 1, win);
  EXPECT_EQ(colours_sent(), (std::vector<std::vector<float>>{rgb(g.point_color), rgb(own)}));
  // The curve was deleted from the container above, so freeing the container does not reach it.
  send(cv, "free");
  send(c, "free");
  send(win, "free");
}

TEST(GeomComp, PatchesAndGroupsFollowTheSurfaceFlags)
{
  const OdcObject c = container();
  const OdcObject win = new_recording_window();
  const OdcObject pt = item(FakePointClass), cv = item(FakeLineClass);
  const OdcObject e1 = item(FakePatchClass), i1 = item(FakePatchClass, 0, 0, 1),
                  e2 = item(FakePatchClass), e3 = item(FakePatchClass), gr = item(FakeGroupClass);
  for (OdcObject o : {pt, cv})
    send(c, "add", o);
  for (OdcObject o : {e1, i1, e2, e3})
    send(c, "addSurface", o);
  send(c, "addGroup", gr);
  send(c, "setSurfaceType", 2);
  journal().clear();
  // The mask 20 is 16 + 4 and lacks the bits 1 and 2, so the point and the curve are neither drawn
  // nor given a colour.
  send(c, "display", 20, win);
  const GeomCompPart &g = gpart(c);
  // Four colours serve five items: e1, then the interior patch i1, then e2 and e3 as one run, then
  // the group. Interior and exterior patches thus count as different kinds here.
  EXPECT_EQ(colours_sent(),
            (std::vector<std::vector<float>>{rgb(g.surface_color), rgb(g.inter_surface_color),
                                             rgb(g.surface_color), rgb(g.group_color)}));
  std::vector<OdcObject> drawn;
  for (const Recorded &r : journal())
    if (r.selector == "display") {
      drawn.push_back(r.from);
      // The values are the surface flag, the normals flag and the surface type set above. The
      // group receives the same three as the patches.
      EXPECT_EQ(r.val, (std::vector<float>{1, 0, 2}));
    }
  EXPECT_EQ(drawn, (std::vector<OdcObject>{e1, i1, e2, e3, gr}));

  // Normals alone still draw patches, with the surface flag 0.
  journal().clear();
  send(c, "display", 8, win);
  int patches = 0;
  for (const Recorded &r : journal())
    if (r.selector == "display") {
      ++patches;
      EXPECT_EQ(r.val, (std::vector<float>{0, 1, 2}));
    }
  // All four patches are drawn, and the group is left out because the mask 8 lacks its bit 16.
  EXPECT_EQ(patches, 4);
  send(c, "free");
  send(win, "free");
}

TEST(GeomComp, AddTellsKindsByClassAndDeletionFreesASlotForTheNext)
{
  const OdcObject c = container();
  EXPECT_EQ(send(c, "validDataExists"), 0u);
  const OdcObject pt = item(FakePointClass), ln = item(FakeLineClass), sp = item(FakeSplineClass),
                  pa = item(FakePatchClass), gr = item(FakeGroupClass), poly = item(FakePolyClass);
  for (OdcObject o : {pt, ln, sp, pa, gr, poly})
    EXPECT_EQ(send(c, "add", o), o);
  // The answer of "add" does not tell whether the item was taken: poly came back like the rest and
  // is missing here.
  EXPECT_EQ(items_of(c), (std::vector<OdcObject>{pt, ln, sp, pa, gr}));
  std::vector<int> kinds;
  tblPtr data;
  tblKey key;
  // The table is walked directly, as obj_type is not part of what "itemList" answers. Line and
  // spline share the type 2.
  for (tblBoolean more = tblFIRST(gpart(c).itemTBL, &data, &key); more;
       more = tblNEXT(gpart(c).itemTBL, &data, &key))
    kinds.push_back(reinterpret_cast<gcmItem *>(data)->obj_type);
  EXPECT_EQ(kinds, (std::vector<int>{1, 2, 2, 3, 4}));
  EXPECT_EQ(send(c, "validDataExists"), 1u);

  // Deleting by the wrong kind, or an object not held, changes nothing.
  send(c, "deletePoint", ln);
  send(c, "delete", poly);
  EXPECT_EQ(items_of(c).size(), 5u);
  send(c, "delete", pt);
  const OdcObject late = item(FakePointClass);
  send(c, "addPoint", late);
  // The new point takes slot 0, which the deleted one left, and so comes first in the list
  // although it was added last.
  EXPECT_EQ(items_of(c), (std::vector<OdcObject>{late, ln, sp, pa, gr}));

  // "forAll" reaches every item in slot order with its parameter; "free" frees the items.
  journal().clear();
  send(c, "forAll", P("tag"), 5);
  ASSERT_EQ(journal().size(), 5u);
  EXPECT_EQ(journal()[0].from, late);
  EXPECT_EQ(journal()[4].val[0], 5.0f);
  send(c, "free");
  // A freed handle has no instance any more, which makes it possible to check the deletion without
  // touching released memory.
  EXPECT_EQ(OdcObjectInstance(late), nullptr);
  EXPECT_EQ(OdcObjectInstance(gr), nullptr);
  EXPECT_NE(OdcObjectInstance(pt), nullptr); // deleted items are not the container's any more
  send(pt, "free");
  send(poly, "free");
}

TEST(GeomComp, HitTestTakesTheNearestAndOnATieTheLater)
{
  const OdcObject c = container();
  const TdgPickVector tpv{{0, 0, 0}, {0, 0, -10}, 0.1f, 0.2f};
  // Both results start with values that no hit would give, so the checks below show that an empty
  // container leaves them alone.
  OdcObject hit = 99;
  float dist = -5;
  EXPECT_EQ(send(c, "hitTest", 31, P(&tpv), P(&hit), P(&dist)), 0u);
  EXPECT_EQ(hit, 99u);
  EXPECT_EQ(dist, -5.0f);

  const OdcObject far = item(FakePointClass, 1, 0.7f), a = item(FakeLineClass, 1, 0.4f),
                  b = item(FakePointClass, 1, 0.4f), out = item(FakePointClass, 1, 1.5f),
                  miss = item(FakePointClass, 0, 0.1f), pa = item(FakePatchClass, 1, 0.1f);
  for (OdcObject o : {far, a, b, out, miss})
    send(c, "add", o);
  send(c, "addSurface", pa);
  // The mask 3 covers points and curves. Of those, out lies past the far end at 1.5 and miss
  // answers 0, which leaves 0.7, 0.4 and 0.4. The later of the two equal ones, b, wins. The patch
  // at 0.1 is nearer but takes part only once the mask includes 4.
  EXPECT_EQ(send(c, "hitTest", 3, P(&tpv), P(&hit), P(&dist)), 1u);
  EXPECT_EQ(hit, b);
  EXPECT_FLOAT_EQ(dist, 0.4f);
  EXPECT_EQ(send(c, "hitTest", 2, P(&tpv), P(&hit), P(&dist)), 1u);
  EXPECT_EQ(hit, a);
  EXPECT_EQ(send(c, "hitTest", 7, P(&tpv), P(&hit), P(&dist)), 1u);
  EXPECT_EQ(hit, pa);

  // "hitCentroid" answers the first candidate other than the one passed in.
  hit = 0;
  EXPECT_EQ(send(c, "hitCentroid", 1, P(&tpv), P(&hit), P(&dist)), 1u);
  EXPECT_EQ(hit, far);
  // hit is read as well as written: it still holds far, which is therefore passed over. The line a
  // is not a candidate under the mask 1, so b is next.
  EXPECT_EQ(send(c, "hitCentroid", 1, P(&tpv), P(&hit), P(&dist)), 1u);
  EXPECT_EQ(hit, b);
  EXPECT_FLOAT_EQ(dist, 0.4f);
  send(c, "free");
}

TEST(GeomComp, HitBoxListsTheItemsInsideInOneSharedList)
{
  // The unit cube seen from +z: the front face at z = 1.
  _GeoPickBoxRec box{{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1},
                     {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  const OdcObject c = container();
  auto *none = reinterpret_cast<OdcObject *>(send(c, "hitBox", 1, P(&box), 0));
  // An empty result is a list with just its closing zero, not a null pointer, so callers can walk
  // it without a test.
  EXPECT_EQ(none[0], 0u);

  std::vector<OdcObject> inside;
  for (int i = 0; i < 25; ++i) {
    // The inner points run from x = 0.02 to 0.02 + 0.038 * 24 = 0.932 and stay within the cube.
    // The outer ones start half a unit in front of the face z = 1.
    const GeoCoord in{0.02f + 0.038f * i, 0.5f, 0.5f}, out{0.5f, 0.5f, 1.5f + i};
    const OdcObject a = OdcSendFactoryMsg(GeoObjectClass, "new", 1, P(&in), P("in"), 0, 0);
    const OdcObject b = OdcSendFactoryMsg(GeoObjectClass, "new", 1, P(&out), P("out"), 0, 0);
    send(c, "addPoint", a);
    send(c, "addPoint", b);
    inside.push_back(a);
  }
  // One point lies 0.1 beyond each of the five faces that the outer points above do not try. They
  // are added as curves, so the mask 2 tests them apart from the points.
  const GeoCoord side[] = {{-0.1f, 0.5f, 0.5f},
                           {0.5f, -0.1f, 0.5f},
                           {1.1f, 0.5f, 0.5f},
                           {0.5f, 1.1f, 0.5f},
                           {0.5f, 0.5f, -0.1f}};
  for (const GeoCoord &s : side)
    send(c, "addCurve", OdcSendFactoryMsg(GeoObjectClass, "new", 1, P(&s), P("side"), 0, 0));

  auto *list = reinterpret_cast<OdcObject *>(send(c, "hitBox", 1, P(&box), 0));
  // The handles are copied out at once, because the next "hitBox" writes its answer into the same
  // list. For that reason the list is not released here.
  std::vector<OdcObject> got;
  for (OdcObject *p = list; *p; ++p)
    got.push_back(*p);
  EXPECT_EQ(got, inside);
  EXPECT_EQ(reinterpret_cast<OdcObject *>(send(c, "hitBox", 2, P(&box), 0)), list);
  EXPECT_EQ(list[0], 0u); // reused: no curve is inside
  send(c, "free");
}

TEST(GeomComp, DispScaleFitsTheViewToTheItems)
{
  const OdcObject c = container();
  const OdcObject win = new_recording_window();
  journal().clear();
  send(c, "setDispScale", win);
  EXPECT_TRUE(journal().empty());

  const OdcObject one = item(FakePointClass);
  fake(one).hi = fake(one).lo = {1, 2, 3};
  send(c, "addPoint", one);
  send(c, "setDispScale", win);
  ASSERT_EQ(journal().size(), 1u);
  EXPECT_EQ(journal()[0].selector, "resetView");
  // The first three values are the centre of the box. A lone point gives a box without extent, yet
  // the fourth value is still 3 and not 0.
  EXPECT_EQ(journal()[0].val, (std::vector<float>{1, 2, 3, 3, 35}));

  const OdcObject two = item(FakeLineClass);
  fake(two).hi = {2, 2, 3};
  fake(two).lo = {-4, 1, 3};
  send(c, "addCurve", two);
  journal().clear();
  send(c, "setDispScale", win);
  // The joint box runs from (-4, 1, 3) to (2, 2, 3), which puts the centre at (-1, 1.5, 3). Its
  // widest side is 6, and half of that is the fourth value.
  EXPECT_EQ(journal()[0].val, (std::vector<float>{-1, 1.5f, 3, 3, 35}));
  send(c, "free");
  send(win, "free");
}

TEST(GeomComp, PlaneEqnIsTheUnnormalisedCrossProduct)
{
  const GeoPoint a{1, 1, 1}, b{3, 1, 1}, d{1, 1, 4};
  float eqn[4];
  // Both edges start at the first point, so swapping the other two would turn the normal round.
  // Put into -6 y + 6, each of the three points gives 0. As the normal has length 6, other points
  // give six times their distance from the plane.
  PlaneEqn(&a, &b, &d, eqn);
  // (2, 0, 0) x (0, 0, 3) = (0, -6, 0); d = 6.
  EXPECT_EQ(eqn[0], 0.0f);
  EXPECT_EQ(eqn[1], -6.0f);
  EXPECT_EQ(eqn[2], 0.0f);
  EXPECT_EQ(eqn[3], 6.0f);
}

} // namespace
