#include "Gobj/BzaPatch.h"
#include "Gobj/PlnPatch.h"
#include "Gobj/SplPatch.h"
#include "Gobj/ZarObject.h"

#include "Utl/utl_mm.h"

#include "dat_reader.h"
#include "model_ops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr float kPi = 3.14159265f;

// A planar face given by its corners, as the application selects it for a sweep: its corner
// points, the edge lines from corner i to corner i + 1, then the face itself, whose corners run
// the other way round (the face looks away from the solid that a sweep of the lines' turning
// sense builds, so that the solid's faces are oriented alike).
std::vector<OdcObject>
face(OdcObject m, const std::vector<GeoCoord> &corners)
{
  std::vector<OdcObject> sel;
  const size_t n = corners.size();
  for (const GeoCoord &c : corners) {
    sel.push_back(new_point(c, reinterpret_cast<const char *>(send(m, "uniquePointName"))));
    send(m, "addPoint", sel.back());
  }
  for (size_t i = 0; i < n; ++i) {
    sel.push_back(new_line(corners[i], corners[(i + 1) % n],
                           reinterpret_cast<const char *>(send(m, "uniqueCurveName"))));
    EXPECT_EQ(send(m, "addCurve", sel.back()), sel.back());
  }
  std::vector<GeoCoord> turned(corners.rbegin(), corners.rend());
  sel.push_back(new_patch(turned, reinterpret_cast<const char *>(send(m, "uniqueSurfaceName"))));
  send(m, "addSurface", sel.back());
  return sel;
}

float
to_segment(const GeoCoord &p, const GeoCoord &a, const GeoCoord &b)
{
  GeoCoord ab, ap;
  GeoDiffVec(&b, &a, &ab);
  GeoDiffVec(&p, &a, &ap);
  const float len2 = GeoDotProd(&ab, &ab);
  float t = len2 > 0 ? GeoDotProd(&ap, &ab) / len2 : 0.0f;
  t = t < 0 ? 0 : t > 1 ? 1 : t;
  const GeoCoord f{a.x + t * ab.x, a.y + t * ab.y, a.z + t * ab.z};
  return dist(p, f);
}

// Whether one of the patch's boundary polylines runs from one end of the curve to the other
// through its middle.
bool
bounds(OdcObject patch, OdcObject curve)
{
  int n = 0;
  GeoCurve *bc = nullptr;
  send(patch, "boundCurves", P(&n), P(&bc));
  const GeoCoord s = eval(curve, 0), mid = eval(curve, 0.5f), e = eval(curve, 1);
  const float tol = 1e-4f;
  bool found = false;
  for (int i = 0; i < n; ++i) {
    const GeoCurve &c = bc[i];
    const GeoCoord &f = c.pts[0], &l = c.pts[c.npts - 1];
    const bool ends =
        (dist(f, s) < tol && dist(l, e) < tol) || (dist(f, e) < tol && dist(l, s) < tol);
    float near = 1e30f;
    for (int k = 0; k + 1 < c.npts; ++k) {
      const float d = to_segment(mid, c.pts[k], c.pts[k + 1]);
      near = d < near ? d : near;
    }
    found = found || (ends && near < tol);
    utl_free(c.pts);
  }
  utl_free(bc);
  return found;
}

void
expect_closed_region(OdcObject m)
{
  const std::string text = written([&](FILE *f) { send(m, "printFSYSFile", P(f), 0); });
  DatFile file;
  std::string why;
  ASSERT_TRUE(dat_read(text, &file, &why)) << why;
  EXPECT_TRUE(dat_one_closed_region(file, &why)) << why << "\n" << text;
}

TEST(ZarMove, SweepingASquareFaceBuildsAClosedBox)
{
  const OdcObject m = new_model();
  std::vector<OdcObject> sel = face(m, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  const std::vector<OdcObject> before = sel;
  GeoCoord face_normal{};
  send(sel[8], "normal", P(&face_normal));
  GeoCoord up{0, 0, 1};
  send(m, "sweep", int(sel.size()), P(sel.data()), P(&up));
  EXPECT_EQ(count_of(m, GeoTypePoint), 8);
  EXPECT_EQ(count_of(m, GeoTypeCurve), 12); // no line beyond the box's edges
  EXPECT_EQ(count_of(m, GeoTypeSurface), 6);
  // The list now holds the moved copies.
  for (size_t i = 0; i < sel.size(); ++i)
    EXPECT_NE(sel[i], before[i]) << i;
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(gobj_location(sel[size_t(i)]).z, 1.0f);
  GeoCoord cap_normal{};
  send(sel[8], "normal", P(&cap_normal));
  // The moved cap looks the other way from the face: out of the box at its top.
  expect_at(cap_normal, {-face_normal.x, -face_normal.y, -face_normal.z}, 1e-6f);
  EXPECT_NE(face_normal.z, 0.0f);
  const std::vector<OdcObject> patches = items_of_kind(m, GeoTypeSurface);
  for (OdcObject c : items_of_kind(m, GeoTypeCurve)) {
    int uses = 0;
    for (OdcObject p : patches)
      uses += bounds(p, c) ? 1 : 0;
    EXPECT_EQ(uses, 2) << name_text(c);
  }
  expect_closed_region(m);
  send(m, "free");
}

// A face whose corners run the way of its edge lines (as a patch made by corners gets them):
// the sides then run the other way along the lines, and the box is closed all the same.
TEST(ZarMove, SweepingAFaceThatRunsAlongItsLinesBuildsAClosedBoxToo)
{
  const OdcObject m = new_model();
  const std::vector<GeoCoord> square = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
  std::vector<OdcObject> sel = face(m, square);
  send(m, "deleteSurface", sel[8]);
  send(sel[8], "free");
  sel[8] = new_patch(square, reinterpret_cast<const char *>(send(m, "uniqueSurfaceName")));
  send(m, "addSurface", sel[8]);
  GeoCoord up{0, 0, 1};
  send(m, "sweep", int(sel.size()), P(sel.data()), P(&up));
  EXPECT_EQ(count_of(m, GeoTypeSurface), 6);
  expect_closed_region(m);
  send(m, "free");
}

// The same face in a group: the group's sweep orients its sides alike.
TEST(ZarMove, SweepingAGroupedFaceThatRunsAlongItsLinesBuildsAClosedBox)
{
  const OdcObject m = new_model();
  const std::vector<GeoCoord> square = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
  std::vector<OdcObject> sel = face(m, square);
  send(m, "deleteSurface", sel[8]);
  send(sel[8], "free");
  sel[8] = new_patch(square, reinterpret_cast<const char *>(send(m, "uniqueSurfaceName")));
  const OdcObject g = new_group("face");
  for (size_t i = 0; i < sel.size(); ++i) {
    if (i < 8)
      send(m, "delete", sel[i]);
    send(g, i < 4 ? "addPoint" : i < 8 ? "addCurve" : "addSurface", sel[i]);
  }
  send(m, "addGroup", g, 0);
  GeoCoord up{0, 0, 1};
  OdcObject list[1] = {g};
  send(m, "sweep", 1, P(list), P(&up));
  expect_closed_region(m);
  send(m, "free");
}

TEST(ZarMove, SweepingALoneCurveMakesTheLinesOfItsSidePatch)
{
  const OdcObject m = new_model();
  OdcObject c = new_curve({{0, 0, 0}, {1, 0.5f, 0}, {2, 0, 0}});
  send(m, "addCurve", c);
  GeoCoord shift{0, 0, 2};
  send(m, "sweep", 1, P(&c), P(&shift));
  EXPECT_EQ(count_of(m, GeoTypeCurve), 4);
  EXPECT_EQ(count_of(m, GeoTypeSurface), 1);
  expect_at(eval(c, 0.5f), {1, 0.5f, 2}, 1e-5f);
  send(m, "free");
}

// The arc from a swept point to its image goes the way of the turn, also beyond half a turn.
TEST(ZarMove, SweepAboutAnAxisJoinsAPointToItsImageTheWayItTurned)
{
  const struct {
    float degrees;
    float mid_degrees;
  } cases[] = {{90, 45}, {180, 90}, {270, 135}, {-270, -135}, {-90, -45}};
  const OdcObject axis = new_line({0, 0, 0}, {0, 0, 1});
  for (const auto &k : cases) {
    const OdcObject m = new_model();
    OdcObject p = new_point({1, 0, 0});
    send(m, "addPoint", p);
    const OdcObject before = p;
    float angle = k.degrees * kPi / 180;
    send(m, "sweepAxis", 1, P(&p), axis, P(&angle));
    ASSERT_NE(p, before) << k.degrees;
    ASSERT_EQ(count_of(m, GeoTypeCurve), 1) << k.degrees;
    const OdcObject arc = items_of_kind(m, GeoTypeCurve)[0];
    const GeoCoord mid = eval(arc, 0.5f);
    EXPECT_NEAR(std::atan2(mid.y, mid.x) * 180 / kPi, k.mid_degrees, 0.5f) << k.degrees;
    expect_at(eval(arc, 1), gobj_location(p), 1e-5f);
    send(m, "free");
  }
  send(axis, "free");
}

TEST(ZarMove, SweepAboutAnAxisOfLinesTouchingOrOnTheAxis)
{
  const OdcObject axis = new_line({0, 0, 0}, {0, 0, 1});
  float angle = kPi / 2;
  // One end on the axis: the end point sweeps an arc, the line a three-cornered patch.
  const OdcObject m = new_model();
  OdcObject sel[3] = {new_point({0, 0, 0}), new_point({1, 0, 0}), new_line({0, 0, 0}, {1, 0, 0})};
  send(m, "addPoint", sel[0]);
  send(m, "addPoint", sel[1]);
  send(m, "addCurve", sel[2]);
  const OdcObject on_axis = sel[0];
  send(m, "sweepAxis", 3, P(sel), axis, P(&angle));
  EXPECT_EQ(sel[0], on_axis);
  EXPECT_EQ(count_of(m, GeoTypePoint), 3);
  EXPECT_EQ(count_of(m, GeoTypeCurve), 3); // line, arc, turned line: no new side
  ASSERT_EQ(count_of(m, GeoTypeSurface), 1);
  const OdcObject tri = items_of_kind(m, GeoTypeSurface)[0];
  EXPECT_TRUE(send(tri, "isKindOf", P(BzaPatchClass)));
  int n = 0;
  GeoCoord corners[4];
  send(tri, "corners", P(&n), P(corners));
  EXPECT_EQ(n, 3);
  expect_at(eval(sel[2], 1), {0, 1, 0}, 1e-6f);
  send(m, "free");
  // On the axis: nothing happens.
  const OdcObject m2 = new_model();
  OdcObject line = new_line({0, 0, 0.5f}, {0, 0, 2});
  send(m2, "addCurve", line);
  const OdcObject was = line;
  send(m2, "sweepAxis", 1, P(&line), axis, P(&angle));
  EXPECT_EQ(line, was);
  EXPECT_EQ(count_of(m2, GeoTypeCurve), 1);
  EXPECT_EQ(count_of(m2, GeoTypeSurface), 0);
  send(m2, "free");
  send(axis, "free");
}

// Three quarters of a turn of a square face: the side patches span the turn (their middles lie
// half-way round, not folded back the short way) and the solid is closed.
TEST(ZarMove, SweepingASquareThreeQuartersAboutAnAxisBuildsAClosedSolid)
{
  const OdcObject m = new_model();
  std::vector<OdcObject> sel = face(m, {{1, 0, 0}, {1, 0, 1}, {2, 0, 1}, {2, 0, 0}});
  const OdcObject axis = new_line({0, 0, 0}, {0, 0, 1});
  float angle = 1.5f * kPi;
  send(m, "sweepAxis", int(sel.size()), P(sel.data()), axis, P(&angle));
  send(axis, "free");
  EXPECT_EQ(count_of(m, GeoTypePoint), 8);
  EXPECT_EQ(count_of(m, GeoTypeCurve), 12);
  ASSERT_EQ(count_of(m, GeoTypeSurface), 6);
  int sides = 0;
  for (OdcObject p : items_of_kind(m, GeoTypeSurface)) {
    if (!send(p, "isKindOf", P(SplPatchClass)))
      continue;
    ++sides;
    const GeoCoord c = eval_patch(p, 0.5f, 0.5f);
    EXPECT_NEAR(std::atan2(c.y, c.x) * 180 / kPi, 135.0f, 1.0f) << name_text(p);
    const float r = std::hypot(c.x, c.y);
    EXPECT_GE(r, 0.99f);
    EXPECT_LE(r, 2.01f);
  }
  EXPECT_EQ(sides, 4);
  expect_closed_region(m);
  send(m, "free");
}

TEST(ZarMove, MirrorAddsCopiesOfItemsOffThePlane)
{
  const OdcObject m = new_model();
  OdcObject sel[6] = {
      new_point({1, 1, 0}),           new_point({1, 1, 1}), new_line({0, 0, 0}, {1, 0, 0}),
      new_line({0, 0, 1}, {1, 0, 2}), square(0, 1),         new_group("G")};
  send(m, "addPoint", sel[0]);
  send(m, "addPoint", sel[1]);
  send(m, "addCurve", sel[2]);
  send(m, "addCurve", sel[3]);
  send(m, "addSurface", sel[4]);
  send(m, "addGroup", sel[5], 3);
  send(sel[5], "addPoint", new_point({5, 5, 3}, "in G"));
  const std::vector<OdcObject> before(sel, sel + 6);
  float zero = 0;
  send(m, "mirror", 6, P(sel), 2, P(&zero));
  EXPECT_EQ(sel[0], before[0]); // in the plane
  EXPECT_EQ(sel[2], before[2]);
  EXPECT_EQ(sel[4], before[4]);
  EXPECT_NE(sel[1], before[1]);
  expect_at(gobj_location(sel[1]), {1, 1, -1}, 0);
  EXPECT_NE(sel[3], before[3]);
  expect_at(eval(sel[3], 1), {1, 0, -2}, 0);
  EXPECT_NE(sel[5], before[5]);
  EXPECT_EQ(count_of(m, GeoTypePoint), 3);
  EXPECT_EQ(count_of(m, GeoTypeCurve), 3);
  EXPECT_EQ(count_of(m, GeoTypeSurface), 1);
  EXPECT_EQ(count_of(m, GeoTypeGroup), 2);
  auto *members = reinterpret_cast<OdcObject *>(send(sel[5], "itemList"));
  ASSERT_NE(members, nullptr);
  expect_at(gobj_location(members[0]), {5, 5, -3}, 0);
  utl_free(members);
  // A patch whose image is already in the model keeps its entry.
  const OdcObject high = square(0, 1, "high");
  const OdcObject low = square(0, 1, "low");
  GeoCoord t{0, 0, 1}, b{0, 0, -1};
  send(high, "translate", P(&t));
  send(low, "translate", P(&b));
  send(m, "addSurface", high);
  send(m, "addSurface", low);
  OdcObject entry = high;
  send(m, "mirror", 1, P(&entry), 2, P(&zero));
  EXPECT_EQ(entry, high);
  EXPECT_EQ(count_of(m, GeoTypeSurface), 3);
  send(m, "free");
}

// The six faces of the box [x0, x0 + 1] x [0, 1] x [0, 1], each with its normal out of the box.
std::vector<OdcObject>
box_faces(float x0)
{
  const float a = x0, b = x0 + 1;
  return {new_patch({{a, 0, 0}, {b, 0, 0}, {b, 1, 0}, {a, 1, 0}}, "bottom"),
          new_patch({{a, 0, 1}, {a, 1, 1}, {b, 1, 1}, {b, 0, 1}}, "top"),
          new_patch({{a, 0, 0}, {a, 0, 1}, {b, 0, 1}, {b, 0, 0}}, "front"),
          new_patch({{a, 1, 0}, {b, 1, 0}, {b, 1, 1}, {a, 1, 1}}, "back"),
          new_patch({{a, 0, 0}, {a, 1, 0}, {a, 1, 1}, {a, 0, 1}}, "left"),
          new_patch({{b, 0, 0}, {b, 0, 1}, {b, 1, 1}, {b, 1, 0}}, "right")};
}

// Per face, the normal's component along the way from the box's centre to the face's middle
// (positive: the face looks out of the box).
std::vector<float>
facing(const std::vector<OdcObject> &faces, const GeoCoord &centre)
{
  std::vector<float> f;
  for (OdcObject p : faces) {
    GeoCoord n{}, out{};
    send(p, "normal", P(&n));
    int n_corners = 0;
    GeoCoord c[4];
    send(p, "corners", P(&n_corners), P(c));
    GeoCoord mid{0, 0, 0};
    for (int k = 0; k < n_corners; ++k)
      mid = {mid.x + c[k].x / float(n_corners), mid.y + c[k].y / float(n_corners),
             mid.z + c[k].z / float(n_corners)};
    GeoDiffVec(&mid, &centre, &out);
    f.push_back(GeoDotProd(&n, &out));
  }
  return f;
}

// A closed box mirrored face by face, or as a group, faces outwards as the original does.
TEST(ZarMove, MirroredClosedBoxFacesOutwards)
{
  for (const bool as_group : {false, true}) {
    SCOPED_TRACE(as_group ? "mirrored as a group" : "mirrored face by face");
    const OdcObject m = new_model();
    const std::vector<OdcObject> faces = box_faces(1);
    // Every face's normal points out of the box.
    const std::vector<float> before = facing(faces, {1.5f, 0.5f, 0.5f});
    ASSERT_EQ(before, std::vector<float>(6, before[0]));
    ASSERT_GT(before[0], 0.0f);
    std::vector<OdcObject> sel = faces;
    if (as_group) {
      const OdcObject g = new_group("box");
      send(m, "addGroup", g, 0);
      for (OdcObject f : faces)
        send(g, "addSurface", f);
      sel = {g};
    } else {
      for (OdcObject f : faces)
        send(m, "addSurface", f);
    }
    float at = -1;
    send(m, "mirror", int(sel.size()), P(sel.data()), 0, P(&at));
    std::vector<OdcObject> mirrored = sel;
    if (as_group) {
      ASSERT_NE(sel[0], faces[0]);
      auto *members = reinterpret_cast<OdcObject *>(send(sel[0], "itemList"));
      ASSERT_NE(members, nullptr);
      mirrored.assign(members, members + 6);
      utl_free(members);
    }
    for (size_t i = 0; i < mirrored.size(); ++i)
      ASSERT_NE(mirrored[i], faces[i]);
    // The image of [1, 2] in x = -1 is [-4, -3].
    EXPECT_EQ(facing(mirrored, {-3.5f, 0.5f, 0.5f}), before);
    EXPECT_EQ(facing(faces, {1.5f, 0.5f, 0.5f}), before);
    send(m, "free");
  }
}

TEST(ZarMove, TranslateAndTurnMoveItemsOfTheModelOnly)
{
  const OdcObject m = new_model();
  const OdcObject g = new_group("G");
  send(m, "addGroup", g, 1);
  const OdcObject member = new_point({0, 0, 0});
  send(g, "addPoint", member);
  OdcObject p = new_point({1, 0, 0});
  send(m, "addPoint", p);
  OdcObject list[2] = {member, p};
  GeoCoord t{0, 0, 3};
  send(m, "translate", 2, P(list), P(&t));
  expect_at(gobj_location(member), {0, 0, 0}, 0);
  expect_at(gobj_location(p), {1, 0, 3}, 0);
  EXPECT_EQ(list[1], p);
  const OdcObject axis = new_line({0, 0, 0}, {0, 0, 1});
  float angle = kPi / 2;
  send(m, "translateAxis", 2, P(list), axis, P(&angle));
  expect_at(gobj_location(p), {0, 1, 3}, 1e-6f);
  expect_at(gobj_location(member), {0, 0, 0}, 0);
  EXPECT_EQ(count_of(m, GeoTypePoint), 1);
  send(axis, "free");
  send(m, "free");
}

TEST(ZarMove, TranslateObjectsAddsMovedCopiesAndLeavesTheOriginals)
{
  const OdcObject m = new_model();
  OdcObject list[4] = {new_point({1, 2, 3}), new_line({0, 0, 0}, {1, 0, 0}), square(0, 2),
                       new_group("G")};
  send(m, "addPoint", list[0]);
  send(m, "addCurve", list[1]);
  send(m, "addSurface", list[2]);
  send(m, "addGroup", list[3], 1);
  const std::vector<OdcObject> before(list, list + 4);
  GeoCoord t{0, 0, 5};
  EXPECT_EQ(TranslateObjects(m, 4, list, &t), m);
  EXPECT_EQ(std::vector<OdcObject>(list, list + 4), before);
  expect_at(gobj_location(list[0]), {1, 2, 3}, 0);
  expect_at(eval(list[1], 1), {1, 0, 0}, 0);
  ASSERT_EQ(count_of(m, GeoTypePoint), 2);
  expect_at(gobj_location(items_of_kind(m, GeoTypePoint)[1]), {1, 2, 8}, 0);
  ASSERT_EQ(count_of(m, GeoTypeCurve), 2);
  expect_at(eval(items_of_kind(m, GeoTypeCurve)[1], 1), {1, 0, 5}, 0);
  ASSERT_EQ(count_of(m, GeoTypeSurface), 2);
  GeoCoord c{};
  send(items_of_kind(m, GeoTypeSurface)[1], "getCentroid", P(&c));
  EXPECT_NEAR(c.z, 5.0f, 1e-6f);
  EXPECT_EQ(count_of(m, GeoTypeGroup), 1);
  send(m, "free");
}

} // namespace
