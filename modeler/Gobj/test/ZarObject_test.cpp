/*
 * Checks the model object through its messages, together with the plain functions and the object
 * buffer beside it: generated names, script text, what adding accepts or refuses, counting, lookup
 * by name, the round trip through a Zar_ClassDesc, and freeing. An item that the model takes is
 * freed with the model, while one that it refuses or gives up stays with the test. The arrays of a
 * description belong to the caller, who releases them with free_desc. Two pieces of state outlive
 * a model: the buffer that holds a generated name, and model_from_file, which a test that sets it
 * puts back to 0.
 */
#include "Gobj/ZarObject.h"
#include "Gobj/BzaPatch.h"
#include "Gobj/Group.h"
#include "Gobj/SplPatch.h"
#include "Gobj/gobj_int.h"
#include "Gobj/zar_xdr.h"

#include "Main/zar_models.h"
#include "Utl/test/echo_capture.h"
#include "Utl/utl_mm.h"

#include "items.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

std::string
name_of(OdcObject m, const char *sel)
{
  // The copy matters: a generated name lives in a buffer that the next request overwrites.
  return reinterpret_cast<const char *>(send(m, sel));
}

int
count(OdcObject m, const char *sel, int start = 0)
{
  // start shows how a count is delivered: numberOfPoints turns 99 into 0, so it sets the value,
  // while numberOfObjects turns 10 into 14, so it adds to it.
  int n = start;
  send(m, sel, P(&n));
  return n;
}

TEST(ZarObject, GeneratedNames)
{
  const OdcObject m = new_model();
  EXPECT_EQ(name_of(m, "uniquePointName"), "Point_0");
  EXPECT_EQ(name_of(m, "uniqueCurveName"), "Curve_0");
  EXPECT_EQ(name_of(m, "uniqueSurfaceName"), "Surface_0");
  send(m, "setNamePrefix", P("A"));
  // The prefix joins the name but does not restart the numbering: points go on from 0 to 1.
  EXPECT_EQ(name_of(m, "uniquePointName"), "A_Point_1");
  send(m, "setNamePrefix", P(""));
  send(m, "setItemName", GeoTypePoint, P(""));
  // Point numbers 0 and 1 are used up by now; setting the number makes the next request start from
  // 0 again.
  send(m, "setItemNumber", GeoTypePoint, 0);
  EXPECT_EQ(name_of(m, "uniquePointName"), "0");
  // Other kinds change nothing.
  send(m, "setItemName", GeoTypeGroup, P("G"));
  send(m, "setItemNumber", 7, 40);
  EXPECT_EQ(name_of(m, "uniqueCurveName"), "Curve_1");

  // One buffer for every model: the next request, of any model, overwrites the answer.
  const OdcObject other = new_model();
  const char *first = reinterpret_cast<const char *>(send(m, "uniqueSurfaceName"));
  const char *second = reinterpret_cast<const char *>(send(other, "uniquePointName"));
  // The pointers are equal, so reading first now gives the other model's answer, and that model
  // numbers its points from 0 on its own.
  EXPECT_EQ(first, second);
  EXPECT_STREQ(first, "Point_0");

  // A prefix and base that would not fit are cut, the number kept whole.
  testecho::Capture cap;
  const std::string longp(100, 'p'), longb(100, 'b');
  send(m, "setNamePrefix", P(longp.c_str()));
  send(m, "setItemName", GeoTypeSurface, P(longb.c_str()));
  send(m, "setItemNumber", GeoTypeSurface, 123456);
  const std::string cut = name_of(m, "uniqueSurfaceName");
  EXPECT_EQ(cut.size(), 131u);
  // The prefix takes 100 characters, the underscore 1 and _123456 another 7, which leaves 131 -
  // 108 = 23 for the base.
  EXPECT_EQ(cut, longp + "_" + std::string(23, 'b') + "_123456");
  EXPECT_EQ(cap.text(), "Generated name cut to 131 characters: " + cut + "\n");
  send(m, "free");
  send(other, "free");
}

std::string
model_script(OdcObject m)
{
  return written([&](FILE *f) { send(m, "script", P(f)); });
}

TEST(ZarObject, ScriptHeader)
{
  const OdcObject m = new_model();
  const OdcObject p = new_point({1, 2, 3}, "P");
  send(m, "addPoint", p);
  // Nothing has been configured or generated yet, so the version line stands alone before the
  // items.
  EXPECT_EQ(model_script(m), "configure version 300\n" + script_text(p));
  // One request moves the point number off its start, which is enough to bring in the
  // configuration block, with a line for that number only.
  send(m, "uniquePointName");
  EXPECT_EQ(model_script(m), "configure version 300\n\n#\n# name generation configuration\n#\n"
                             "configure point number 1\n\n" +
                                 script_text(p));
  send(m, "setNamePrefix", P("A"));
  send(m, "setItemName", GeoTypePoint, P("Pt"));
  send(m, "setItemName", GeoTypeCurve, P("Cv"));
  send(m, "setItemName", GeoTypeSurface, P("Sf"));
  send(m, "uniqueCurveName");
  send(m, "uniqueSurfaceName");
  send(m, "uniqueSurfaceName");
  send(m, "setVersionNumber", 203); // the header always carries the current version
  // The numbers follow the requests so far: one for points, made before the renaming, one for
  // curves and two for surfaces.
  EXPECT_EQ(model_script(m),
            "configure version 300\n\n#\n# name generation configuration\n#\n"
            "configure prefix A\nconfigure point name Pt\nconfigure curve name Cv\n"
            "configure surface name Sf\nconfigure point number 1\n"
            "configure curve number 1\nconfigure surface number 2\n\n" +
                script_text(p));
  EXPECT_EQ(written([&](FILE *f) { send(m, "scriptPts", P(f)); }),
            written([&](FILE *f) { send(p, "scriptPts", P(f)); }));
  send(m, "free");
}

TEST(ZarObject, AddCurveRefusesDuplicatesUnlessLoading)
{
  const OdcObject m = new_model();
  const OdcObject l = new_line({0, 0, 0}, {1, 0, 0}, "L");
  ASSERT_EQ(send(m, "addCurve", l), l);
  struct {
    OdcObject curve;
    bool duplicate;
  } cases[] = {
      {new_line({0, 0, 0}, {1, 0, 0}, "same"), true},
      {new_line({1, 0, 0}, {0, 0, 0}, "reversed"), true},
      {new_line({0, 0, 0}, {1, 0.01f, 0}, "other"), false},
      {new_curve({{0, 0, 0}, {1, 0, 0}}, "spline"), false}, // another class
  };
  for (auto &c : cases) {
    // Read anew for each case, since a duplicate let in further down raises the count.
    const int before = count(m, "numberOfCurves");
    const OdcReturnVal got = send(m, "addCurve", c.curve);
    EXPECT_EQ(got, c.duplicate ? 0u : c.curve) << name_of(c.curve, "name");
    EXPECT_EQ(count(m, "numberOfCurves"), before + (c.duplicate ? 0 : 1));
    if (c.duplicate) {
      // Refused: not registered, still the sender's.
      EXPECT_EQ(send(m, "getObject", P(name_of(c.curve, "name").c_str())), 0u);
      // With this global set, the same duplicate is accepted and then belongs to the model, so
      // nothing is left to free. It has to be 0 again before the next case, whose duplicate would
      // otherwise be let in at the first try.
      model_from_file = 1;
      EXPECT_EQ(send(m, "addCurve", c.curve), c.curve);
      model_from_file = 0;
    }
  }
  // Spline curves that share ends and middle but part elsewhere are different curves.
  const OdcObject s1 =
      new_curve({{0, 0, 0}, {1, 0.3f, 0}, {2, 0, 0}, {3, -0.3f, 0}, {4, 0, 0}}, "s1");
  const OdcObject s2 =
      new_curve({{0, 0, 0}, {1, 0.5f, 0}, {2, 0, 0}, {3, -0.5f, 0}, {4, 0, 0}}, "s2");
  // The points of s1 in reverse order, which counts as the same curve.
  const OdcObject s3 =
      new_curve({{4, 0, 0}, {3, -0.3f, 0}, {2, 0, 0}, {1, 0.3f, 0}, {0, 0, 0}}, "s3");
  EXPECT_EQ(send(m, "addCurve", s1), s1);
  EXPECT_EQ(send(m, "addCurve", s2), s2);
  EXPECT_EQ(send(m, "addCurve", s3), 0u);
  // Refused, so still the test's own; s1 and s2 go with the model.
  send(s3, "free");
  send(m, "free");
}

TEST(ZarObject, TestEndPointsTolerance)
{
  const GeoCoord test[2] = {{0, 0, 0}, {1, 0, 0}};
  // Taken in reverse, these ends lie 0 and 0.0005 from those of test, which still matches; the gap
  // of 0.001 in far_rev does not.
  const GeoCoord near_rev[2] = {{1, 0, 0}, {0.0005f, 0, 0}};
  const GeoCoord far_rev[2] = {{1, 0, 0}, {0.001f, 0, 0}};
  int dir = 9;
  EXPECT_EQ(TestEndPoints(test, near_rev, &dir), 1);
  EXPECT_EQ(dir, 1);
  // A value that no match would leave here, to show that a failed comparison does not touch dir.
  dir = 9;
  EXPECT_EQ(TestEndPoints(test, far_rev, &dir), 0);
  EXPECT_EQ(dir, 9);
  // With both ends in one place there is no direction to tell, and the answer is 0 even for a pair
  // compared with itself.
  const GeoCoord closed[2] = {{1, 1, 1}, {1, 1, 1}};
  EXPECT_EQ(TestEndPoints(closed, closed, &dir), 0);
}

TEST(ZarObject, AddUniquePointWithinTheMergeDistance)
{
  const OdcObject m = new_model();
  send(m, "addPoint", new_point({0, 0, 0}, "o"));
  const OdcObject same = new_point({0, 0, 0}, "same");
  EXPECT_EQ(send(m, "addUniquePoint", same), 1u); // merge distance 0: always added
  double tol = 0.5;
  send(m, "setAddTol", P(&tol));
  const OdcObject near = new_point({0.4f, 0, 0}, "near");
  EXPECT_EQ(send(m, "addUniquePoint", near), 0u);
  EXPECT_EQ(send(m, "getObject", P("near")), 0u);
  send(near, "free"); // it stayed with the sender
  // Exactly 0.5 from o, which a float holds without rounding: a point at the merge distance is
  // still added, only a nearer one, such as 0.4, is refused.
  const OdcObject at = new_point({0, 0.5f, 0}, "at");
  EXPECT_EQ(send(m, "addUniquePoint", at), 1u);
  EXPECT_EQ(send(m, "getObject", P("at")), at);
  EXPECT_EQ(count(m, "numberOfPoints"), 3);
  send(m, "free");
}

TEST(ZarObject, CountsAndGroups)
{
  const OdcObject m = new_model();
  const OdcObject g = new_group();
  for (int i = 0; i < 3; ++i)
    send(g, "add", new_point({float(i), 0, 0}));
  send(g, "add", new_line({0, 0, 0}, {0, 1, 0}));
  send(m, "addGroup", g, 5);
  EXPECT_EQ(count(m, "numberOfPoints", 99), 0); // only points in a group
  EXPECT_EQ(count(m, "numberOfObjects", 10), 14);
  send(m, "addPoint", new_point({5, 5, 5}, "q"));
  send(m, "addSurface", new_patch({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, "s"));
  const OdcObject inner = new_group();
  send(inner, "add", new_point({7, 7, 7}));
  // g is in the model already, so the counts below have to follow what a group gains later.
  send(g, "add", inner);
  EXPECT_EQ(count(m, "numberOfPoints"), 1);
  EXPECT_EQ(count(m, "numberOfSurfaces"), 1);
  EXPECT_EQ(count(m, "numberOfCurves"), 0);
  // Four items directly in g, one in inner, and q and s in the model; the groups themselves are
  // not counted.
  EXPECT_EQ(count(m, "numberOfObjects"), 4 + 1 + 2);
  EXPECT_EQ(send(m, "getGroup", 5), g);
  // An unknown number is answered with the model itself, not with 0.
  EXPECT_EQ(send(m, "getGroup", 6), m);
  send(m, "free");
}

TEST(ZarObject, GetObjectAnswersOnlyItemsStillInTheModel)
{
  const OdcObject m = new_model();
  const OdcObject p = new_point({1, 1, 1}, "P");
  send(m, "addPoint", p);
  EXPECT_EQ(send(m, "getObject", P("P")), p);
  EXPECT_EQ(send(m, "getObject", P("nobody")), 0u);
  // Moved into a group of the model: still found.
  const OdcObject g = new_group();
  send(m, "addGroup", g, 1);
  // delete takes p out without freeing it, so that the group can take it over.
  send(m, "delete", p);
  send(g, "add", p);
  EXPECT_EQ(send(m, "getObject", P("P")), p);
  // Out of the model and freed; its handle then goes to an item of another name.
  send(g, "delete", p);
  EXPECT_EQ(send(m, "getObject", P("P")), 0u);
  send(p, "free");
  const OdcObject q = new_point({2, 2, 2}, "Q");
  // The rest depends on the table handing out the freed handle again: only then could an entry
  // left over under the name P lead to Q.
  ASSERT_EQ(q, p);
  send(m, "addPoint", q);
  EXPECT_EQ(send(m, "getObject", P("P")), 0u);
  EXPECT_EQ(send(m, "getObject", P("Q")), q);
  send(m, "free");
}

TEST(ObjBuf, OwnsWhatItHolds)
{
  ObjBuf buf = ObjInit();
  EXPECT_EQ(buf->num_alloced, 10);
  std::vector<OdcObject> made;
  for (int i = 0; i < 25; ++i) {
    made.push_back(new_point({float(i), 0, 0}));
    ObjAdd(buf, made.back());
  }
  OdcObject *list = nullptr;
  EXPECT_EQ(ObjGet(buf, &list), 25);
  EXPECT_EQ(buf->num_alloced, 30);
  EXPECT_EQ(std::vector<OdcObject>(list, list + 25), made);
  // ObjClear frees the objects but keeps the room for 30. The old handles are looked up before a
  // new object could take one of them over.
  ObjClear(buf);
  EXPECT_EQ(ObjGet(buf, &list), 0);
  EXPECT_EQ(buf->num_alloced, 30);
  for (OdcObject o : made)
    EXPECT_EQ(OdcObjectInstance(o), nullptr);
  utl_free(buf->list);
  utl_free(buf);
}

// --- Descriptions.

void
free_desc(Zar_ClassDesc &d)
{
  // Arrays inside the records go before the records that point to them. coords is freed without a
  // test, so each curve and patch record needs one; extra_pts and the outer arrays may be null.
  for (int i = 0; i < d.num_curves; ++i)
    utl_free(d.curves[i].coords);
  for (int i = 0; i < d.num_patches; ++i) {
    utl_free(d.patches[i].coords);
    if (d.patches[i].extra_pts)
      utl_free(d.patches[i].extra_pts);
  }
  for (void *a : {static_cast<void *>(d.groups), static_cast<void *>(d.points),
                  static_cast<void *>(d.curves), static_cast<void *>(d.patches)})
    if (a)
      utl_free(a);
  d = Zar_ClassDesc{};
}

// Every field of two descriptions, records compared byte by byte with their arrays.
void
expect_same_desc(const Zar_ClassDesc &a, const Zar_ClassDesc &b)
{
  // The counts are asserted, not just expected: a mismatch has to end the function before the
  // loops index past the shorter array.
  ASSERT_EQ(a.version, b.version);
  ASSERT_EQ(a.num_points, b.num_points);
  ASSERT_EQ(a.num_curves, b.num_curves);
  ASSERT_EQ(a.num_patches, b.num_patches);
  // A point record holds its data in place, so it is compared whole, including the bytes after the
  // end of the name.
  for (int i = 0; i < a.num_points; ++i)
    EXPECT_EQ(std::memcmp(&a.points[i], &b.points[i], sizeof(ZarPointClass)), 0) << i;
  for (int i = 0; i < a.num_curves; ++i) {
    // Curve records point to their coordinates, and the two descriptions have separate arrays, so
    // the fields are compared one by one and the arrays by content.
    const ZarCurveClass &x = a.curves[i], &y = b.curves[i];
    EXPECT_STREQ(x.name, y.name);
    EXPECT_EQ(x.curve_type, y.curve_type);
    ASSERT_EQ(x.num_coord, y.num_coord);
    EXPECT_EQ(std::memcmp(x.coords, y.coords, sizeof(GeoCoord) * size_t(x.num_coord)), 0);
    EXPECT_EQ(x.group, y.group);
    EXPECT_EQ(std::memcmp(&x.centroid, &y.centroid, sizeof(GeoCoord)), 0);
  }
  for (int i = 0; i < a.num_patches; ++i) {
    const ZarPatchClass &x = a.patches[i], &y = b.patches[i];
    EXPECT_STREQ(x.name, y.name);
    ASSERT_EQ(x.num_coord, y.num_coord);
    ASSERT_EQ(x.num_extra, y.num_extra);
    EXPECT_EQ(std::memcmp(x.coords, y.coords, sizeof(GeoCoord) * size_t(x.num_coord)), 0);
    // Without extra points the pointer may be null, which memcmp must not be given.
    if (x.num_extra) {
      EXPECT_EQ(std::memcmp(x.extra_pts, y.extra_pts, sizeof(int) * size_t(x.num_extra)), 0);
    }
    EXPECT_EQ(std::vector<int>(
                  {x.patch_type, x.num_u, x.num_v, x.group, x.material, x.interior, x.normal_dir}),
              std::vector<int>(
                  {y.patch_type, y.num_u, y.num_v, y.group, y.material, y.interior, y.normal_dir}));
    EXPECT_EQ(std::memcmp(&x.centroid, &y.centroid, sizeof(GeoCoord)), 0);
  }
}

// A model with an item of every kind, patches with extra points and flags.
OdcObject
every_kind_model()
{
  const OdcObject m = new_model();
  send(m, "addPoint", new_point({1, 2, 3}, "P1"));
  send(m, "addCurve", new_line({0, 0, 0}, {1, 0, 0}, "L1"));
  send(m, "addCurve", new_curve({{0, 0, 0}, {1, 1, 0}, {2, 0, 1}}, "C1"));
  const GeoCoord first{1, 0, 0}, quarter{0, 1, 0}, centre{0, 0, 0};
  send(m, "addCurve",
       OdcSendFactoryMsg(ArcCrvClass, "newClosed", P(&first), P(&quarter), P(&centre), P("A1"), 0));
  send(m, "addSurface", new_patch({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, "F1"));
  std::vector<GeoCoord> grid;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 4; ++i)
      grid.push_back({float(i), float(j), 0.1f * i * j});
  const OdcObject sp = OdcSendFactoryMsg(SplPatchClass, "new", 4, 3, P(grid.data()), P("S1"), 0);
  // An extra point on a spline patch takes a pair of numbers; on the Bezier patch below it takes a
  // single one, so there the same two ints make two points.
  int pairs[2] = {1, 0};
  send(sp, "insertExtraPoints", 1, P(pairs));
  send(sp, "setMaterial", 2);
  send(m, "addSurface", sp);
  std::vector<GeoCoord> ten;
  // v runs up to 3 - u, so u = 0, 1, 2, 3 give 4 + 3 + 2 + 1 = 10 points.
  for (float u : {0.0f, 1.0f, 2.0f, 3.0f})
    for (float v = 0; u + v <= 3; ++v)
      ten.push_back({u, v, 0.1f * u * v});
  const OdcObject bz = OdcSendFactoryMsg(BzaPatchClass, "new", P(ten.data()), P("B1"), 0, 0, 0);
  int nums[2] = {1, 7};
  send(bz, "insertExtraPoints", 2, P(nums));
  // If reading dropped a flag that was written, the second description of the round trip would
  // differ from the first.
  send(bz, "setInteriorFlag", 1);
  send(bz, "setNormal", 2);
  send(m, "addSurface", bz);
  return m;
}

TEST(ZarObject, DescriptionRoundTrip)
{
  const OdcObject m = every_kind_model();
  Zar_ClassDesc a{}, b{};
  send(m, "xDR_Write", P(&a));
  EXPECT_EQ(a.version, 300);
  EXPECT_EQ(a.num_points, 1);
  EXPECT_EQ(a.num_curves, 3);
  EXPECT_EQ(a.num_patches, 3);
  const OdcObject back = OdcSendFactoryMsg(ZarObjectClass, "new", 0, 0, 0, 0, 0);
  send(back, "xDR_Read", P(&a));
  EXPECT_EQ(count(back, "numberOfObjects"), 7);
  // Reading leaves the arrays of a with the caller: they are compared after this and freed at the
  // end.
  send(back, "xDR_Write", P(&b));
  expect_same_desc(a, b);
  // An arc is kept as the spline through its samples, so the script of a model read back is
  // the one that reads back again.
  const OdcObject again = OdcSendFactoryMsg(ZarObjectClass, "new", 0, 0, 0, 0, 0);
  send(again, "xDR_Read", P(&b));
  EXPECT_EQ(model_script(again), model_script(back));
  send(again, "free");
  free_desc(a);
  free_desc(b);
  send(m, "free");
  send(back, "free");
}

TEST(ZarObject, DescriptionGroupsAndUnknownIds)
{
  // An item naming group 7, which no group record has, lands in the model; one naming group 5
  // lands in that group.
  Zar_ClassDesc d{};
  d.version = 300;
  d.num_groups = 1;
  // free_desc gives these arrays back with utl_free, so they come from utl_calloc, which also
  // leaves the fields not set below at zero.
  d.groups = static_cast<ZarGroupClass *>(utl_calloc(1, sizeof(ZarGroupClass)));
  d.groups[0] = ZarGroupClass{"G", 0, 5};
  d.num_points = 3;
  d.points = static_cast<ZarPointClass *>(utl_calloc(3, sizeof(ZarPointClass)));
  d.points[0] = ZarPointClass{"in_model", {0, 0, 0}, -1};
  d.points[1] = ZarPointClass{"lost_group", {1, 0, 0}, 7};
  d.points[2] = ZarPointClass{"in_group", {2, 0, 0}, 5};
  d.num_curves = 1;
  d.curves = static_cast<ZarCurveClass *>(utl_calloc(1, sizeof(ZarCurveClass)));
  d.curves[0].curve_type = 4; // no such kind: skipped
  d.curves[0].group = -1;
  // Needed although the curve is skipped, because free_desc frees coords for each curve record.
  d.curves[0].coords = static_cast<GeoCoord *>(utl_calloc(2, sizeof(GeoCoord)));
  d.curves[0].num_coord = 2;
  testecho::Capture cap;
  const OdcObject m = new_model();
  send(m, "xDR_Read", P(&d));
  // in_model and lost_group; in_group shows up only in the count of 3 objects. Neither the unknown
  // group nor the unknown curve kind is reported as text.
  EXPECT_EQ(count(m, "numberOfPoints"), 2);
  EXPECT_EQ(count(m, "numberOfCurves"), 0);
  EXPECT_EQ(count(m, "numberOfObjects"), 3);
  EXPECT_EQ(cap.text(), "");
  free_desc(d);
  send(m, "free");
}

// A group writes its own record under its number in the file and its items under that number;
// read back, the items land in the group again.
TEST(ZarObject, GroupsAreWrittenUnderTheirFileNumbers)
{
  const OdcObject m = new_model();
  const OdcObject g = new_group();
  send(g, "add", new_point({1, 0, 0}, "gp"));
  send(m, "addGroup", g, 0);
  send(m, "addPoint", new_point({2, 0, 0}, "mp"));
  Zar_ClassDesc d{};
  send(m, "xDR_Write", P(&d));
  ASSERT_EQ(d.num_groups, 1);
  // The number in the file is 1 although the group was added under 0, and the group's point
  // carries the same 1.
  EXPECT_EQ(d.groups[0].grp_id, 1);
  EXPECT_EQ(d.groups[0].group, 0);
  ASSERT_EQ(d.num_points, 2);
  EXPECT_EQ(d.points[0].group, 1);
  EXPECT_EQ(d.points[1].group, -1);
  const OdcObject back = new_model();
  send(back, "xDR_Read", P(&d));
  // Only mp lies directly in the model; gp is reached through its group.
  EXPECT_EQ(count(back, "numberOfPoints"), 1);
  EXPECT_EQ(count(back, "numberOfObjects"), 2);
  free_desc(d);
  send(m, "free");
  send(back, "free");
}

// Every slot of the object table that holds an object.
int
objects_in_table()
{
  int n = 0;
  // Handle 0 means no object, so the scan starts at 1. Handles from 200000 on are not looked at,
  // so a test that fills the table further needs a higher limit.
  for (OdcObject h = 1; h < 200000; ++h)
    if (OdcObjectInstance(h))
      ++n;
  return n;
}

// A large model frees every item with itself, and its own records, once (the sanitizers
// catch a leak or a second free).
TEST(ZarObject, FreeingALargeModelGivesEverythingBack)
{
  std::vector<GeoCoord> grid = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  std::vector<GeoCoord> ten;
  for (float u : {0.0f, 1.0f, 2.0f, 3.0f})
    for (float v = 0; u + v <= 3; ++v)
      ten.push_back({u, v, 0});
  // One round adds seven items that numberOfObjects counts, the point inside the group among them,
  // and the group as an eighth object.
  auto fill = [&](OdcObject m, int rounds) {
    for (int i = 0; i < rounds; ++i) {
      const float x = float(i);
      send(m, "addPoint",
           new_point({x, 0, 0}, reinterpret_cast<const char *>(send(m, "uniquePointName"))));
      send(m, "addCurve", new_line({x, 0, 0}, {x, 1, 0}, "l"));
      send(m, "addCurve", new_curve({{x, 0, 0}, {x, 1, 1}, {x, 2, 0}}, "c"));
      send(m, "addSurface", new_patch({{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}}, "f"));
      send(m, "addSurface",
           OdcSendFactoryMsg(SplPatchClass, "new", 2, 2, P(grid.data()), P("s"), 0));
      send(m, "addSurface",
           OdcSendFactoryMsg(BzaPatchClass, "new", P(ten.data()), P("b"), 0, 0, 0));
      const OdcObject g = new_group();
      send(g, "add", new_point({x, 5, 5}));
      send(m, "addGroup", g, i);
    }
  };
  // The classes enter the object table on first use: one small model first.
  model_from_file = 1;
  const OdcObject warm = new_model();
  fill(warm, 1);
  send(warm, "free");
  const int before = objects_in_table();
  const OdcObject m = new_model();
  fill(m, 1250);
  // Cleared as soon as the model is filled, so that tests run after this one see duplicates
  // refused again.
  model_from_file = 0;
  int n = 0;
  send(m, "numberOfObjects", P(&n));
  EXPECT_EQ(n, 1250 * 7);
  // 1250 rounds of eight objects make 10000, and the model itself takes the total past that.
  EXPECT_GT(objects_in_table(), before + 10000);
  send(m, "free");
  EXPECT_EQ(objects_in_table(), before);
}

} // namespace
