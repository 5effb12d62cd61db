/*
 * Checks the banding arithmetic on small shapes whose results can be worked out by hand, with no
 * window involved. Polygons go through ConTdContour and patches through ConBandPatch; both report
 * each band polygon to a callback that collects them in a vector. The tests then compare band
 * numbers, points and their order. Others check the levels, the band of a single value and the
 * conversion of colours to pixels.
 */
#include <gtest/gtest.h>

#include "Ctr/ctr.h"

#include <array>
#include <cmath>
#include <vector>

namespace {

using Pt = std::array<float, 3>;

// One callback report: the band number and its polygon, in the order received.
struct Band {
  unsigned band;
  std::vector<Pt> pts;
};

void
record(char *data, unsigned npts, float (*points)[3], unsigned band)
{
  // The callback's data pointer carries the address of the result vector, so the tests need no
  // global state.
  auto *out = reinterpret_cast<std::vector<Band> *>(data);
  Band b{band, {}};
  for (unsigned i = 0; i < npts; i++)
    b.pts.push_back({points[i][0], points[i][1], points[i][2]});
  out->push_back(b);
}

// Takes its vectors by value because ConTdContour is given pointers to modifiable data; the
// callers' points stay intact for comparison.
std::vector<Band>
band(std::vector<Pt> pts, std::vector<float> values, std::vector<float> levels)
{
  std::vector<Band> out;
  ConTdContour(static_cast<unsigned>(pts.size()), reinterpret_cast<float(*)[3]>(pts.data()),
               values.data(), static_cast<unsigned>(levels.size()), levels.data(), record,
               reinterpret_cast<char *>(&out));
  return out;
}

std::vector<Band>
band_patch(const ConPatch &p, std::vector<float> levels)
{
  std::vector<Band> out;
  ConBandPatch(&p, static_cast<unsigned>(levels.size()), levels.data(), record,
               reinterpret_cast<char *>(&out));
  return out;
}

void
expect_points(const std::vector<Pt> &got, const std::vector<Pt> &want)
{
  // A fatal assertion in a helper leaves only the helper, which is enough here to keep the loop
  // from indexing past the shorter list.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); i++)
    for (int c = 0; c < 3; c++)
      EXPECT_NEAR(got[i][c], want[i][c], 1e-6) << "point " << i;
}

} // namespace

// The level 5 lies halfway between 0 and 10, so both horizontal edges are cut at x = 0.5 and each
// band receives the two cut points.
TEST(CtrBand, QuadAcrossOneLevelGivesTheTwoBandPolygons)
{
  const std::vector<Band> b =
      band({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 10, 10, 0}, {5});
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0].band, 0u);
  expect_points(b[0].pts, {{0, 0, 0}, {0.5f, 0, 0}, {0.5f, 1, 0}, {0, 1, 0}});
  EXPECT_EQ(b[1].band, 1u);
  expect_points(b[1].pts, {{0.5f, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0.5f, 1, 0}});
}

// Values 11 to 13 have passed the levels 5 and 10 but not 15, so the band is 2 and no edge is cut.
TEST(CtrBand, TriangleInOneBandIsItself)
{
  const std::vector<Pt> tri = {{0, 0, 0}, {2, 0, 1}, {0, 3, 2}};
  const std::vector<Band> b = band(tri, {11, 12, 13}, {5, 10, 15});
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].band, 2u);
  expect_points(b[0].pts, tri);
}

// The middle vertex equals the level. The lower band gets it twice, as the crossing of the rising
// and of the falling edge, while the upper band gets the vertex once.
TEST(CtrBand, VertexOnALevelBelongsToTheBandAboveOnce)
{
  const std::vector<Band> b = band({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {0, 5, 0}, {5});
  ASSERT_EQ(b.size(), 2u);
  expect_points(b[0].pts, {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  EXPECT_EQ(b[1].band, 1u);
  expect_points(b[1].pts, {{1, 0, 0}});
}

// With x equal to the value, each crossing lies at the x of its level, which makes the expected
// points easy to read.
TEST(CtrBand, EdgeRisingOverThreeLevelsAndBack)
{
  // A polygon of two vertices is walked as 0-1 (rising: 1, 2, 2, 1 crossings into bands 0..3)
  // and 1-0 (falling, the same crossings in reverse).
  const std::vector<Band> b = band({{0, 0, 0}, {30, 0, 0}}, {0, 30}, {5, 15, 25});
  ASSERT_EQ(b.size(), 4u);
  const Pt v0{0, 0, 0}, v1{30, 0, 0}, x5{5, 0, 0}, x15{15, 0, 0}, x25{25, 0, 0};
  expect_points(b[0].pts, {v0, x5, x5});
  expect_points(b[1].pts, {x5, x15, x15, x5});
  expect_points(b[2].pts, {x15, x25, x25, x15});
  expect_points(b[3].pts, {x25, v1, x25});
}

TEST(CtrBand, NothingToBand)
{
  EXPECT_TRUE(band({}, {}, {5}).empty());
  // More levels than bands exist, and values that are no numbers, are refused.
  EXPECT_TRUE(
      band({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}).empty());
  // A single NAN among the values is enough for the polygon to yield no bands.
  EXPECT_TRUE(band({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, NAN, 2}, {1}).empty());
}

// Each outer band holds its 4 vertices plus one crossing on each of the 8 edges, hence 12 points.
TEST(CtrBand, BandListsGrowPastTwelvePoints)
{
  // Eight vertices alternating 0 and 30 over three levels: the two middle bands take two
  // crossings on every edge, 16 points each.
  std::vector<Pt> pts;
  std::vector<float> vals;
  for (int i = 0; i < 8; i++) {
    pts.push_back({std::cos(i * 0.785398f), std::sin(i * 0.785398f), 0});
    vals.push_back(i % 2 ? 30.0f : 0.0f);
  }
  const std::vector<Band> b = band(pts, vals, {5, 15, 25});
  ASSERT_EQ(b.size(), 4u);
  EXPECT_EQ(b[0].pts.size(), 12u);
  EXPECT_EQ(b[1].pts.size(), 16u);
  EXPECT_EQ(b[2].pts.size(), 16u);
  EXPECT_EQ(b[3].pts.size(), 12u);
}

// The band of a value is the number of levels it has reached: 9.99 has reached only 0 and gives 1,
// while 10 has reached 0 and 10 and gives 2. NAN falls into the top band.
TEST(CtrBand, BandOfAValue)
{
  float lv[11];
  int n = 0, ncolors = 0, first = 0, nband = 0;
  const float user[2] = {0, 80};
  ConMakeLevels(user, 0, lv, &n, &ncolors, &first, &nband);
  ASSERT_EQ(n, 9);
  EXPECT_EQ(ncolors, 10);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(nband, 9);
  for (int i = 0; i < 9; i++)
    EXPECT_FLOAT_EQ(lv[i], 10.0f * i);
  const struct {
    float v;
    unsigned band;
  } cases[] = {{-5, 0}, {0, 1}, {9.99f, 1}, {10, 2}, {79.9f, 8}, {80, 9}, {1e9f, 9}, {NAN, 9}};
  for (const auto &c : cases)
    EXPECT_EQ(ConGetIndex(c.v, 9, lv), c.band) << c.v;
}

// The ends of a data range are legend values but not cuts: 11 values at steps of 10, of which the
// nine from index 1 on divide the bands.
TEST(CtrBand, LevelsOfTheDataRangeAndOfFlatData)
{
  float lv[11];
  int n = 0, ncolors = 0, first = 0, nband = 0;
  const float data[2] = {-10, 90};
  ConMakeLevels(data, 1, lv, &n, &ncolors, &first, &nband);
  ASSERT_EQ(n, 11);
  EXPECT_EQ(ncolors, 10);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(nband, 9);
  EXPECT_FLOAT_EQ(lv[0], -10);
  EXPECT_FLOAT_EQ(lv[5], 40);
  EXPECT_FLOAT_EQ(lv[10], 90);

  // Equal ends give one level and two colours. The value 3 lies on that level and so belongs to
  // the band above, 1.
  const float flat[2] = {3, 3};
  ConMakeLevels(flat, 1, lv, &n, &ncolors, &first, &nband);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(ncolors, 2);
  EXPECT_EQ(nband, 1);
  EXPECT_FLOAT_EQ(lv[0], 3);
  EXPECT_FLOAT_EQ(lv[1], 3);
  const std::vector<Band> b = band({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {3, 3, 3}, {lv[0]});
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].band, 1u);
}

TEST(CtrBand, ColourPixelsTruncateEachComponent)
{
  // 0.5 * 255 is 127.5, which truncates to 0x7f; rounding would give 0x80.
  EXPECT_EQ(ConColorPixel({1.0f, 0.5f, 0.0f}), 0xff7f00u);
  // Expects the initial colour table, so it holds only while nothing in the same process has
  // changed entry 0.
  EXPECT_EQ(ConColorPixel(color_list[0]), 0x5e6c97u);
}

TEST(CtrBand, SolidsAreBandedFaceByFace)
{
  // A 20-node brick and a 10-node tetrahedron with the value x + y + z on their nodes (corners
  // at 0 and 1), one level through the middle.
  const struct {
    Mesh_type type;
    const ElementClass *cls;
    bool brick;
    // Read for the tetrahedron only; the brick's count is stated at the check.
    size_t polygons;
  } cases[] = {{B20, &elc_B20, true, 0}, {T10, &elc_T10, false, 7}};
  for (const auto &c : cases) {
    ConPatch p{};
    p.type = c.type;
    p.vcnt = static_cast<unsigned>(c.cls->num_nodes());
    for (unsigned i = 0; i < p.vcnt; i++) {
      double r = 0, s = 0, t = 0;
      ASSERT_EQ(c.cls->nat_coord_at_node(static_cast<int>(i), &r, &s, &t), 1);
      // The brick's natural coordinates run from -1 to 1 and are mapped to 0 to 1; the
      // tetrahedron's are used as they are.
      if (c.brick)
        p.vert[i] = {float((r + 1) / 2), float((s + 1) / 2), float((t + 1) / 2)};
      else
        p.vert[i] = {float(r), float(s), float(t)};
      p.value[i] = p.vert[i].x + p.vert[i].y + p.vert[i].z;
    }
    const float level = c.brick ? 1.5f : 0.5f;
    const std::vector<Band> b = band_patch(p, {level});
    // Every band polygon lies in one face of the element.
    for (const Band &bb : b) {
      // A level that cuts one corner off a square face leaves a triangle and a pentagon, which
      // sets the limits of 3 and 5 points.
      ASSERT_GE(bb.pts.size(), 3u);
      ASSERT_LE(bb.pts.size(), 5u);
      bool on_face = false;
      // A polygon lies on an axis-parallel face when all its points share the coordinate 0 or 1 on
      // one axis.
      for (int axis = 0; axis < 3 && !on_face; axis++)
        for (float plane : {0.0f, 1.0f}) {
          bool all = true;
          for (const Pt &q : bb.pts)
            all = all && std::fabs(q[axis] - plane) < 1e-6f;
          on_face = on_face || all;
        }
      // The tetrahedron's fourth face is slanted, and its points satisfy x + y + z = 1.
      if (!c.brick && !on_face) {
        bool sum_ok = true;
        for (const Pt &q : bb.pts)
          sum_ok = sum_ok && std::fabs(q[0] + q[1] + q[2] - 1) < 1e-6f;
        on_face = sum_ok;
      }
      EXPECT_TRUE(on_face) << "type " << c.type;
    }
    // Brick: the corners (0,0,0) and (1,1,1) face triangles; each face is cut by the level
    // into two bands. Tetrahedron: three faces at the origin in two bands, the far one in one.
    if (c.brick)
      EXPECT_EQ(b.size(), 12u);
    else
      EXPECT_EQ(b.size(), c.polygons);
  }
  // A type that is not banded yields nothing, even with a vertex count that another solid has.
  ConPatch unknown{};
  unknown.type = B27;
  unknown.vcnt = 20;
  EXPECT_TRUE(band_patch(unknown, {1}).empty());
}
