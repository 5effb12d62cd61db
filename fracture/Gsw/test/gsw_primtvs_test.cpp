/*
 * Exercises the drawing primitives beneath the display operations: colour slots, the vector
 * buffer, point markers, arrows and the marker size. Each test draws into the fixture's segment
 * and reads the records back. Vectors collect in a buffer between open and close and reach the
 * segment when it is flushed or closed, so the records are read after closing, except where the
 * flush itself is under test. Colour modes and the marker ratio are global state shared by the
 * primitives.
 */
#include <gtest/gtest.h>

#include "Gsw/test/gsw_test_host.h"

#include "Gsw/gsw_Primtvs.h"

#include <cmath>
#include <vector>

using namespace gswt;

namespace {

class GswPrimtvs : public SegmentScene {
protected:
  /// The colours a vector and a polygon take in the mode, drawn into an emptied segment.
  void colours(gswColorMode mode, TdgColor *vect, TdgColor *poly)
  {
    // The segment is emptied first, so the two size checks below can insist on exactly one record
    // of each kind.
    fresh();
    gsw_set_colormode(mode);
    gsw_open_vecbuff(ctx);
    TdgVertex line[2] = {{0, 0, 0}, {1, 0, 0}};
    gsw_vectors(MDMD_VECTOR, 2, line);
    gsw_close_vecbuff();
    TdgVertex tri[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    gsw_polygon(ctx, DEFAULT_POLYGON, 3, tri, nullptr);
    ASSERT_EQ(vectors_of(seg).size(), 1u);
    ASSERT_EQ(polygons_of(seg).size(), 1u);
    *vect = vectors_of(seg)[0]->color_tdg;
    *poly = polygons_of(seg)[0]->color_tdg;
  }
  // Reading a colour this way draws: it empties the segment and leaves the mode set.
  TdgColor vect_colour(gswColorMode mode)
  {
    TdgColor v, p;
    colours(mode, &v, &p);
    return v;
  }
  /// Vertices of the segment's records, one list per record.
  std::vector<std::vector<TdgVertex>> records()
  {
    // The vertices are copied, so the lists stay valid after the segment is emptied again.
    std::vector<std::vector<TdgVertex>> r;
    for (TdgXStructVect *v : vectors_of(seg))
      r.emplace_back(v->coords, v->coords + v->num_vert);
    return r;
  }
};

// Exact comparison is right here, because both sides are stored values and neither is computed
// afresh.
bool
same(const TdgColor &a, const TdgColor &b)
{
  return a.r == b.r && a.g == b.g && a.b == b.b;
}

void
expect_at(const TdgVertex &v, float x, float y, float z, const char *what)
{
  EXPECT_NEAR(v.x, x, 1e-5) << what;
  EXPECT_NEAR(v.y, y, 1e-5) << what;
  EXPECT_NEAR(v.z, z, 1e-5) << what;
}

// The two numeric forms widen short components differently. The rgb: form scales, so f0 becomes
// f0f0; the # form fills with zero bits, so ff becomes ff00, which is 65280 / 65535 = 0.996 and
// not quite 1.
TEST_F(GswPrimtvs, SetColorStoresTheParsedComponents)
{
  struct Case {
    const char *text;
    unsigned r, g, b;
  } cases[] = {{"rgb:f0/00/00", 0xf0f0, 0, 0},
               {"#00ff80", 0, 0xff00, 0x8000},
               {"rgb:1234/5678/9abc", 0x1234, 0x5678, 0x9abc},
               {"white", 0xffff, 0xffff, 0xffff}};
  for (const Case &c : cases) {
    gsw_SetColor(HILITE_POINT, c.text);
    const TdgColor got = vect_colour(HILITE_POINT);
    EXPECT_FLOAT_EQ(got.r, float(c.r) / 65535.0f) << c.text;
    EXPECT_FLOAT_EQ(got.g, float(c.g) / 65535.0f) << c.text;
    EXPECT_FLOAT_EQ(got.b, float(c.b) / 65535.0f) << c.text;
  }
  // The intensity form goes through the server's colour management: it changes the slot.
  gsw_SetColor(HILITE_VECTOR, "#000000");
  gsw_SetColor(HILITE_VECTOR, "rgbi:0.941/0.000/0.000");
  EXPECT_GT(vect_colour(HILITE_VECTOR).r, 0.5f);
  // An unknown colour, DEFAULT_COLOR and a mode that does not exist change nothing.
  const TdgColor before = vect_colour(HILITE_POINT);
  gsw_SetColor(HILITE_POINT, "no-such-colour");
  EXPECT_TRUE(same(vect_colour(HILITE_POINT), before));
  // Both DEFAULT_COLOR and the mode without a slot draw in the library's own colour, which is
  // taken here as the reference.
  const TdgColor lib = vect_colour(DEFAULT_COLOR);
  gsw_SetColor(DEFAULT_COLOR, "#123456");
  gsw_SetColor(gswColorMode(7), "#123456");
  EXPECT_TRUE(same(vect_colour(DEFAULT_COLOR), lib));
  EXPECT_TRUE(same(vect_colour(gswColorMode(7)), lib));
}

TEST_F(GswPrimtvs, ColourModeSaysWhichPrimitiveTakesTheSlot)
{
  TdgColor lib_v, lib_p;
  // The reference colours are read before any slot is tried.
  colours(DEFAULT_COLOR, &lib_v, &lib_p);
  struct Case {
    gswColorMode mode;
    TdgColor slot;
    bool vectors, polygons;
  } cases[] = {{DEFMESH_COLOR, {1, 0, 0}, true, false},
               {CRKEDGES_COLOR, {1, 1, 1}, true, false},
               {CRKVERTS_COLOR, {1, 1, 1}, true, false},
               {CRKFACES_COLOR, {0.695f, 0.746f, 0.797f}, false, true},
               {HILITE_VECTOR, {0, 1, 0}, true, false},
               {HILITE_POLYGON, {0.695f, 0.746f, 0.797f}, false, true},
               {HILITE_POINT, {1, 0, 0}, true, false},
               {HILITE_FACE, {0, 0, 1}, true, false},
               {HILITE_REGION, {1, 1, 1}, true, false}};
  // Distinct library defaults, so that a slot colour is never mistaken for one.
  for (const Case &c : cases) {
    TdgColor v, p;
    // Both primitives are checked for each mode: the one that the mode concerns takes the slot,
    // the other must keep the library colour.
    colours(c.mode, &v, &p);
    EXPECT_TRUE(same(v, c.vectors ? c.slot : lib_v)) << c.mode;
    EXPECT_TRUE(same(p, c.polygons ? c.slot : lib_p)) << c.mode;
  }
}

TEST_F(GswPrimtvs, PolylinesBecomePairsAndLargeCallsFitWhole)
{
  TdgVertex p[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  gsw_set_colormode(DEFAULT_COLOR);
  gsw_open_vecbuff(ctx);
  // A single point has no segment, so no record may appear, not even an empty one.
  gsw_vectors(MDDD_VECTOR, 1, p);
  gsw_close_vecbuff();
  EXPECT_TRUE(records().empty());

  gsw_open_vecbuff(ctx);
  gsw_vectors(MDDD_VECTOR, 3, p);
  gsw_close_vecbuff();
  ASSERT_EQ(records().size(), 1u);
  const auto r = records()[0];
  // Three joined points become two independent pairs, P0-P1 and P1-P2, so the middle point is
  // stored twice.
  ASSERT_EQ(r.size(), 4u);
  expect_at(r[0], 0, 0, 0, "P0");
  expect_at(r[1], 1, 0, 0, "P1");
  expect_at(r[2], 1, 0, 0, "P1");
  expect_at(r[3], 1, 1, 0, "P2");

  // One call of 1500 pair points: more than an empty buffer holds, kept whole.
  std::vector<TdgVertex> many(1500, TdgVertex{0.5f, 0.5f, 0});
  fresh();
  gsw_open_vecbuff(ctx);
  gsw_vectors(MDMD_VECTOR, int(many.size()), many.data());
  gsw_close_vecbuff();
  ASSERT_EQ(records().size(), 1u);
  EXPECT_EQ(records()[0].size(), 1500u);
}

TEST_F(GswPrimtvs, FortySecondMarkerFlushesAndTheNextStartsAFreshRecord)
{
  TdgVertex p = {0.5f, 0.5f, 0.5f};
  gsw_open_vecbuff(ctx);
  // 41 markers make 41 x 24 = 984 vertices, which stay in the buffer. The next one brings it to
  // 1008 and must flush without waiting for the close.
  for (int i = 0; i < 41; i++)
    gsw_point(&p);
  EXPECT_TRUE(records().empty());
  gsw_point(&p);
  ASSERT_EQ(records().size(), 1u);
  EXPECT_EQ(records()[0].size(), 1008u);
  gsw_point(&p);
  gsw_close_vecbuff();
  ASSERT_EQ(records().size(), 2u);
  // The 43rd marker is alone in the second record; no vertex of the first 42 is repeated or lost.
  EXPECT_EQ(records()[1].size(), 24u);
  // Each marker is a cube of half edge 0.2 x marker size around p: 12 edges of length 2a.
  const float a = 0.2f * RATIO_MARKER_SIZE * TdgInqCharacteristicSize(ctx);
  const auto m = records()[1];
  // Each edge is parallel to an axis, so two of the three differences vanish and the sum of their
  // sizes is the edge length.
  for (int i = 0; i < 24; i += 2) {
    const float dx = m[i + 1].x - m[i].x, dy = m[i + 1].y - m[i].y, dz = m[i + 1].z - m[i].z;
    EXPECT_NEAR(std::fabs(dx) + std::fabs(dy) + std::fabs(dz), 2 * a, 1e-6) << i;
  }
  // The first and last vertices pin down the order in which the cube is drawn, which the length
  // check cannot see.
  expect_at(m[0], p.x - a, p.y - a, p.z - a, "first corner");
  expect_at(m[23], p.x - a, p.y + a, p.z + a, "last vertical");
}

TEST_F(GswPrimtvs, ArrowHasItsTipAheadAndFourBarbs)
{
  const float saved = RATIO_MARKER_SIZE;
  // This makes ratio x characteristic size equal 1, so the arrow's dimensions can be read directly
  // as coordinates.
  RATIO_MARKER_SIZE = 1.0f / TdgInqCharacteristicSize(ctx);
  TdgVertex line[2] = {{0, 0, 0}, {0, 0, 2}};
  gsw_open_vecbuff(ctx);
  gsw_linedir(line);
  // Equal ends give no direction, so this call must add nothing; the record stays at four barbs of
  // two vertices.
  TdgVertex same_point[2] = {{1, 1, 1}, {1, 1, 1}};
  gsw_linedir(same_point);
  gsw_close_vecbuff();
  // Restored before the first fatal check, so that a failure cannot leave the global ratio altered
  // for later tests.
  RATIO_MARKER_SIZE = saved;
  ASSERT_EQ(records().size(), 1u);
  const auto r = records()[0];
  ASSERT_EQ(r.size(), 8u);
  // For a line along z ending at 2, the tip lies at z = 3 and the feet at z = 1, 0.8 to each side
  // in y and then in x.
  const float feet[4][3] = {{0, 0.8f, 1}, {0, -0.8f, 1}, {-0.8f, 0, 1}, {0.8f, 0, 1}};
  for (int i = 0; i < 4; i++) {
    expect_at(r[2 * i], 0, 0, 3, "tip");
    expect_at(r[2 * i + 1], feet[i][0], feet[i][1], feet[i][2], "foot");
  }
}

// Doubling and halving change just the exponent of a float, so 0.01 -> 0.04 -> 0.01 is exact and
// can be compared without a tolerance.
TEST_F(GswPrimtvs, MarkerRatioDoubledAndHalvedTwiceIsRestored)
{
  const float first = RATIO_MARKER_SIZE;
  EXPECT_EQ(first, 0.01f);
  gsw_increase_marker_size();
  gsw_increase_marker_size();
  EXPECT_EQ(RATIO_MARKER_SIZE, 0.04f);
  gsw_decrease_marker_size();
  gsw_decrease_marker_size();
  EXPECT_EQ(RATIO_MARKER_SIZE, first);
}

} // namespace
