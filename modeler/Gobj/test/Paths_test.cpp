/*
 * Builds closed loops of three or four sides out of curve objects and checks the loops and the
 * patches blended from them. A loop is filled one curve at a time with addCurve and then blended
 * with blendPatch, or filled and blended in one step by blendPatchData. Four-sided loops give a
 * spline patch and three-sided ones a Bezier patch, whose instance records are read directly for
 * sizes, points and junction marks. Refusals show up as a zero answer, in places with a message
 * captured from standard output. The tests free the curves themselves, after the loops that refer
 * to them.
 */
#include "Gobj/BzaPatch.h"
#include "Gobj/QuadPath.h"
#include "Gobj/SplPatch.h"
#include "Gobj/TriPath.h"

#include "items.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

OdcObject
quad_path(const char *name = "tmp_path")
{
  return OdcSendFactoryMsg(QuadPathClass, "new", P(name), 0, 0, 0, 0);
}

OdcObject
tri_path(const char *name = "tmp_path")
{
  return OdcSendFactoryMsg(TriPathClass, "new", P(name), 0, 0, 0, 0);
}

// Serves three-sided loops as well, since the tests read both kinds through this record. The
// reference points into the object's own instance, so it must not be used once the loop is freed.
const QuadPathPart &
path_of(OdcObject loop)
{
  return static_cast<QuadPathRec *>(OdcObjectInstance(loop))->path;
}

// Copies the flags out, so a result taken before reverseOrder can still be compared with the state
// after it.
std::vector<int>
orients(OdcObject loop)
{
  const QuadPathPart &p = path_of(loop);
  return std::vector<int>(p.orient, p.orient + p.num_crv);
}

std::vector<OdcObject>
curves_of(OdcObject loop)
{
  const QuadPathPart &p = path_of(loop);
  return std::vector<OdcObject>(p.curves, p.curves + p.num_crv);
}

// What adding the curve prints on standard output, and its answer.
std::string
add_printed(OdcObject loop, OdcObject curve, OdcReturnVal *answer)
{
  // Text still buffered from earlier would otherwise be written after the switch and counted as
  // output of addCurve.
  std::fflush(stdout);
  testing::internal::CaptureStdout();
  *answer = send(loop, "addCurve", curve);
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

// A straight spline curve of k segments from a to b (k + 1 evenly spaced points).
OdcObject
straight(GeoCoord a, GeoCoord b, int k, const char *name = "c")
{
  // k must be at least 1, because 0 would divide zero by zero. With k = 2 from kA to kB the points
  // have y = 0, 1.5 and 3. For k = 1 the points go unused and a plain line is made instead.
  std::vector<GeoCoord> pts;
  for (int i = 0; i <= k; ++i) {
    const float t = float(i) / float(k);
    pts.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)});
  }
  return k == 1 ? new_line(a, b, name) : new_curve(pts, name);
}

// Sends free in list order. Callers name the patch and the loop before the curves, so a curve is
// still alive while the loop that refers to it is being freed.
void
free_all(std::initializer_list<OdcObject> objs)
{
  for (OdcObject o : objs)
    send(o, "free");
}

// Corners of a rectangle 5 wide and 3 high in the plane z = 0, listed in loop order, so the sides
// kA-kB, kB-kC, kC-kD and kD-kA have lengths 3, 5, 3 and 5.
const GeoCoord kA{0, 0, 0}, kB{0, 3, 0}, kC{5, 3, 0}, kD{5, 0, 0};

TEST(QuadPath, CurvesHeadToTailRunAlongAndABackwardFirstCurveIsTurned)
{
  // (first curve, second curve) → orientations of both: the four ways the second may meet.
  const struct {
    // f0 and f1 are the ends of the first curve, n0 and n1 those of the second. An orientation of
    // 1 means the loop follows the curve from start to end, 0 from end to start. In the second row
    // both curves start at kB, so the loop can only run kA, kB, kC, and the first curve is turned
    // to 0 when the second arrives.
    GeoCoord f0, f1, n0, n1;
    std::vector<int> want;
  } cases[] = {
      {kA, kB, kB, kC, {1, 1}},
      {kB, kA, kB, kC, {0, 1}},
      {kA, kB, kC, kB, {1, 0}},
      {kB, kA, kC, kB, {0, 0}},
  };
  for (const auto &c : cases) {
    const OdcObject loop = quad_path();
    const OdcObject l0 = new_line(c.f0, c.f1), l1 = new_line(c.n0, c.n1);
    EXPECT_EQ(send(loop, "addCurve", l0), loop);
    EXPECT_EQ(send(loop, "addCurve", l1), loop);
    EXPECT_EQ(orients(loop), c.want);
    free_all({loop, l0, l1});
  }
  // A whole loop entered head to tail, and one whose later curves run backwards.
  const OdcObject loop = quad_path();
  // The loop runs kA, kB, kC, kD and back to kA. The third line is drawn from kD to kC and the
  // fourth from kA to kD, both against that direction, hence 1, 1, 0, 0.
  const OdcObject s[4] = {new_line(kA, kB), new_line(kB, kC), new_line(kD, kC), new_line(kA, kD)};
  for (OdcObject c : s)
    EXPECT_EQ(send(loop, "addCurve", c), loop);
  EXPECT_EQ(orients(loop), (std::vector<int>{1, 1, 0, 0}));
  free_all({loop, s[0], s[1], s[2], s[3]});
}

TEST(QuadPath, RefusalsLeaveTheLoopAsItWas)
{
  // The lines a to d close the rectangle. The line stray touches none of its corners, while open
  // starts correctly at kD but ends at (1, 0, 0) instead of kA, so it passes the adjacency test
  // and fails only on closing.
  const OdcObject a = new_line(kA, kB), b = new_line(kB, kC), c = new_line(kC, kD),
                  d = new_line(kD, kA), stray = new_line({9, 9, 9}, {8, 8, 8}),
                  open = new_line(kD, {1, 0, 0});
  // Starts non-zero so that the first check for 0 can pass only if the refused call really
  // answered 0.
  OdcReturnVal answer = 1;
  const OdcObject loop = quad_path();
  send(loop, "addCurve", a);
  EXPECT_EQ(add_printed(loop, stray, &answer),
            "QuadPath:addCurve: new curve not adjacent to previous curve (2)\n");
  EXPECT_EQ(answer, 0u);
  send(loop, "addCurve", b);
  send(loop, "addCurve", c);
  EXPECT_EQ(add_printed(loop, open, &answer),
            "QuadPath:addCurve: the new curve does not close the path\n");
  EXPECT_EQ(answer, 0u);
  // The refused curves must have left no entry behind, and d can still take the fourth place
  // afterwards.
  EXPECT_EQ(curves_of(loop), (std::vector<OdcObject>{a, b, c}));
  send(loop, "addCurve", d);
  EXPECT_EQ(add_printed(loop, a, &answer),
            "QuadPath:addCurve: the quadpath has four curves already\n");
  EXPECT_EQ(answer, 0u);
  EXPECT_EQ(curves_of(loop), (std::vector<OdcObject>{a, b, c, d}));

  // In a three-sided loop the third curve already has to close. Here c continues from kC but ends
  // at kD, so it is refused, and t3 from kC to kA then takes the place it left free.
  const OdcObject tri = tri_path();
  const OdcObject t2 = new_line(kB, kA);
  send(tri, "addCurve", a);
  send(tri, "addCurve", b);
  EXPECT_EQ(add_printed(tri, c, &answer),
            "TriPath:addCurve: the new curve does not close the path\n");
  const OdcObject t3 = new_line(kC, kA);
  EXPECT_EQ(send(tri, "addCurve", t3), tri);
  EXPECT_EQ(add_printed(tri, t2, &answer),
            "TriPath:addCurve: the tripath has three curves already\n");
  EXPECT_EQ(answer, 0u);
  free_all({loop, tri, a, b, c, d, stray, open, t2, t3});
}

// Ends compare coordinate by coordinate within the larger tolerance of the two curves (here
// 0.001 x 10): 0.009 off in every coordinate joins, 0.011 off in one does not.
TEST(QuadPath, EndsMatchPerCoordinateWithinTheLargerTolerance)
{
  // This line has length 10 and the others about 1, so the wider tolerance of 0.01 comes from it.
  // The start of near is about 0.0156 away in straight distance, more than 0.01, so it joins only
  // because each coordinate is compared separately.
  const OdcObject first = new_line({0, 0, 0}, {10, 0, 0});
  const OdcObject near = new_line({10.009f, 0.009f, 0.009f}, {10, 1, 0});
  const OdcObject off = new_line({10.011f, 0, 0}, {10, 1, 0});
  const OdcObject loop = quad_path();
  send(loop, "addCurve", first);
  OdcReturnVal answer = 1;
  // The line off is tried first, while the loop still ends at (10, 0, 0). Once near is added, the
  // next curve would be matched against another end.
  add_printed(loop, off, &answer);
  EXPECT_EQ(answer, 0u);
  EXPECT_EQ(send(loop, "addCurve", near), loop);
  // A difference equal to the tolerance still counts as a match; 0.0101 against 0.01 does not.
  const GeoCoord a{0, 0, 0}, b{0.01f, 0.01f, 0.01f}, c{0.0101f, 0, 0};
  EXPECT_EQ(ComparePt(&a, &b, 0.01f), 1);
  EXPECT_EQ(ComparePt(&a, &c, 0.01f), 0);
  free_all({loop, first, near, off});
}

// The grid has n + 1 rows (n the larger segment count of sides 0 and 2) of m + 1 points (sides
// 1 and 3); the patch runs through the corners, and over a flat rectangle it is that rectangle.
TEST(QuadPath, BlendGridFollowsTheSegmentCounts)
{
  // For segment counts 3, 5, 2, 4 the larger of 3 and 2 gives 4 rows, and the larger of 5 and 4
  // gives 6 columns. In the last case side 2 decides the rows: 6 segments make 7.
  const struct {
    int s[4];
    int rows, cols;
  } cases[] = {{{3, 5, 2, 4}, 4, 6}, {{1, 1, 1, 1}, 2, 2}, {{2, 2, 6, 1}, 7, 3}};
  for (const auto &c : cases) {
    const OdcObject sides[4] = {straight(kA, kB, c.s[0]), straight(kB, kC, c.s[1]),
                                straight(kC, kD, c.s[2]), straight(kD, kA, c.s[3])};
    const OdcObject loop = quad_path();
    for (OdcObject s : sides)
      ASSERT_EQ(send(loop, "addCurve", s), loop);
    const auto patch = static_cast<OdcObject>(send(loop, "blendPatch", P("blend")));
    ASSERT_NE(patch, 0u);
    const SplPatchPart &sp = static_cast<SplPatchRec *>(OdcObjectInstance(patch))->spl;
    EXPECT_EQ(sp.num_v, c.rows) << c.s[0];
    EXPECT_EQ(sp.num_u, c.cols) << c.s[0];
    // The first parameter, u, runs along side 1 from kB to kC, and v along side 0 from kA to kB.
    // So u = 0, v = 1 is kB.
    expect_at(eval_patch(patch, 0, 0), kA, 1e-5f);
    expect_at(eval_patch(patch, 0, 1), kB, 1e-5f);
    expect_at(eval_patch(patch, 1, 1), kC, 1e-5f);
    expect_at(eval_patch(patch, 1, 0), kD, 1e-5f);
    for (float u : {0.25f, 0.5f, 0.9f})
      for (float v : {0.1f, 0.5f, 0.75f})
        expect_at(eval_patch(patch, u, v), {5 * u, 3 * v, 0}, 1e-4f, "flat");
    free_all({patch, loop, sides[0], sides[1], sides[2], sides[3]});
  }
}

// Over a twisted quadrilateral of straight sides the Coons blend is the bilinear surface.
TEST(QuadPath, BlendOfStraightSidesIsBilinear)
{
  // Only corner c is lifted, to z = 1, and it lies at u = v = 1. The bilinear surface is therefore
  // (u, v, uv), for example (0.5, 0.6, 0.3) at u = 0.5, v = 0.6.
  const GeoCoord a{0, 0, 0}, b{0, 1, 0}, c{1, 1, 1}, d{1, 0, 0};
  const OdcObject sides[4] = {straight(a, b, 2), straight(b, c, 3), straight(c, d, 2),
                              straight(d, a, 3)};
  const OdcObject loop = quad_path();
  for (OdcObject s : sides)
    send(loop, "addCurve", s);
  const auto patch = static_cast<OdcObject>(send(loop, "blendPatch", P("twist")));
  for (float u : {0.0f, 0.3f, 0.5f, 1.0f})
    for (float v : {0.0f, 0.2f, 0.6f, 1.0f}) {
      const GeoCoord want{u, v, u * v};
      expect_at(eval_patch(patch, u, v), want, 1e-4f, "bilinear");
    }
  free_all({patch, loop, sides[0], sides[1], sides[2], sides[3]});
}

// Side 0 of two lines of lengths 3 and 1 and a target of 10 points: 8 + 3 by rounding, then
// 7 + 3; the grid point where they meet, (0, 7), is an extra point and lies on the junction.
TEST(QuadPath, BlendPatchDataSharesDivisionsAndMarksJunctions)
{
  const GeoCoord top{0, 4, 0}, right{2, 4, 0}, low{2, 0, 0};
  OdcObject curves[5] = {new_line(kA, kB), new_line(kB, top), new_line(top, right),
                         straight(right, low, 8), new_line(low, kA)};
  int orient[5] = {1, 1, 1, 1, 1};
  // The braces give the number of curves on each side, 2 + 1 + 1 + 1 = 5, matching the curve
  // count. The record points at the local arrays, so these must outlive the call.
  PatchData data{5, curves, orient, {2, 1, 1, 1}, 0, nullptr, 4, nullptr};
  const OdcObject loop = quad_path();
  std::fflush(stdout);
  testing::internal::CaptureStdout();
  const auto patch = static_cast<OdcObject>(send(loop, "blendPatchData", P(&data), P("multi")));
  std::fflush(stdout);
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_NE(patch, 0u);
  // n = 8 + 2 = 10, m = 1 + 2 = 3: 2n + 2m boundary points printed.
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 26);
  const SplPatchPart &sp = static_cast<SplPatchRec *>(OdcObjectInstance(patch))->spl;
  EXPECT_EQ(sp.num_v, 11);
  EXPECT_EQ(sp.num_u, 4);
  ASSERT_EQ(sp.num_pts, 1);
  // The pair is column, then row. Lengths 3 and 1 split 10 divisions into 7.5 and 2.5, which round
  // to 8 and 3, one too many, so the first curve drops to 7 and the junction falls in row 7.
  EXPECT_EQ(sp.extra_pts[0], 0);
  EXPECT_EQ(sp.extra_pts[1], 7);
  // Row 7 of 10 divisions is v = 0.7, although kB lies at 3/4 of the side's length: the parameter
  // follows the grid rows.
  expect_at(eval_patch(patch, 0, 0.7f), kB, 1e-4f);
  // The empty loop has taken over all five curves, more than the four that addCurve accepts.
  EXPECT_EQ(curves_of(loop), std::vector<OdcObject>(curves, curves + 5));
  free_all({patch, loop});
  for (OdcObject c : curves)
    send(c, "free");
}

TEST(QuadPath, BlendPatchDataRefusesCountsThatDoNotMakeTheLoop)
{
  OdcObject curves[5] = {new_line(kA, kB), new_line(kB, kC), new_line(kC, kD), new_line(kD, kA),
                         new_line(kA, kC)};
  int orient[5] = {1, 1, 1, 1, 1};
  // These counts add up to 6 with only 5 curves given. The second attempt below uses 3, 1, 1, 0,
  // which does add up to 5 but leaves the fourth side without a curve.
  PatchData data{5, curves, orient, {2, 1, 1, 2}, 0, nullptr, 4, nullptr};
  const OdcObject loop = quad_path();
  std::fflush(stdout);
  testing::internal::CaptureStdout();
  EXPECT_EQ(send(loop, "blendPatchData", P(&data), P("bad")), 0u);
  data.nseg[3] = 0;
  data.nseg[0] = 3;
  EXPECT_EQ(send(loop, "blendPatchData", P(&data), P("bad")), 0u);
  // The text is thrown away; the call is needed to end the capture and restore standard output.
  testing::internal::GetCapturedStdout();
  send(loop, "free");
  for (OdcObject c : curves)
    send(c, "free");
}

TEST(TriPath, BlendOfAFlatTriangleReproducesIt)
{
  const GeoCoord a{0, 0, 0}, b{3, 0, 0}, c{0, 3, 0};
  // The last side is drawn from a to c, against the loop, which gives the 0 in the expected
  // orientations.
  const OdcObject sides[3] = {new_line(a, b), straight(b, c, 4), new_line(a, c)};
  const OdcObject loop = tri_path();
  for (OdcObject s : sides)
    ASSERT_EQ(send(loop, "addCurve", s), loop);
  EXPECT_EQ(orients(loop), (std::vector<int>{1, 1, 0}));
  const auto patch = static_cast<OdcObject>(send(loop, "blendPatch", P("tri")));
  ASSERT_NE(patch, 0u);
  const BzaPatchPart &bz = static_cast<BzaPatchRec *>(OdcObjectInstance(patch))->bza;
  // The ten control points are stored in rows of 4, 3, 2 and 1, starting on the side a-b and
  // ending at c. Entries 4 and 7 thus lie on the side a-c, and entry 5 is the single inner point,
  // here the centre (1, 1, 0).
  expect_at(bz.coord_list[0], a, 1e-6f);
  expect_at(bz.coord_list[1], {1, 0, 0}, 1e-6f);
  expect_at(bz.coord_list[3], b, 1e-6f);
  expect_at(bz.coord_list[9], c, 1e-6f);
  expect_at(bz.coord_list[4], {0, 1, 0}, 1e-6f);
  expect_at(bz.coord_list[7], {0, 2, 0}, 1e-6f);
  expect_at(bz.coord_list[5], {1, 1, 0}, 1e-5f);
  free_all({patch, loop, sides[0], sides[1], sides[2]});
}

// The longer of two curves on a side takes two of its three points; three curves mark both
// inner points; a side of four curves is refused.
TEST(TriPath, BlendPatchDataMarksWhereCurvesOfASideMeet)
{
  const GeoCoord a{0, 0, 0}, b{3, 0, 0}, c{0, 3, 0};
  // Side 0 runs from x = 0 to 3 and has inner points 1 and 2. Split at 2, the first curve is
  // longer and the junction is point 2; split at 1, the second is longer and it is point 1. The
  // even split at 1.5 also gives point 1. With three curves the split value does not shape the
  // side.
  const struct {
    float split; // where side 0 is split, along x
    int ncurves; // of side 0
    std::vector<int> want;
  } cases[] = {{2.0f, 2, {2}}, {1.0f, 2, {1}}, {1.5f, 2, {1}}, {1.0f, 3, {1, 2}}};
  for (const auto &k : cases) {
    std::vector<OdcObject> curves;
    if (k.ncurves == 2) {
      curves = {new_line(a, {k.split, 0, 0}), new_line({k.split, 0, 0}, b)};
    } else {
      curves = {new_line(a, {1, 0, 0}), new_line({1, 0, 0}, {2, 0, 0}), new_line({2, 0, 0}, b)};
    }
    curves.push_back(new_line(b, c));
    curves.push_back(new_line(c, a));
    std::vector<int> orient(curves.size(), 1);
    PatchData data{int(curves.size()),
                   curves.data(),
                   orient.data(),
                   {k.ncurves, 1, 1, 0},
                   0,
                   nullptr,
                   3,
                   nullptr};
    const OdcObject loop = tri_path();
    const auto patch = static_cast<OdcObject>(send(loop, "blendPatchData", P(&data), P("t")));
    ASSERT_NE(patch, 0u);
    const BzaPatchPart &bz = static_cast<BzaPatchRec *>(OdcObjectInstance(patch))->bza;
    EXPECT_EQ(std::vector<int>(bz.extra_pts, bz.extra_pts + bz.num_pts), k.want) << k.split;
    // The marked control point moves onto the junction itself, so a split at 1.5 puts point 1 at x
    // = 1.5 and not at a third of the side.
    if (k.ncurves == 2)
      expect_at(bz.coord_list[k.want[0]], {k.split, 0, 0}, 1e-6f);
    send(patch, "free");
    send(loop, "free");
    for (OdcObject o : curves)
      send(o, "free");
  }
  // Four unit lines make up side 0 from x = 0 to 4, and two more close the loop. The counts 4, 1,
  // 1 match the six curves, so only the number of curves on one side is left to refuse.
  std::vector<OdcObject> four;
  for (int i = 0; i < 4; ++i)
    four.push_back(new_line({float(i), 0, 0}, {float(i + 1), 0, 0}));
  four.push_back(new_line({4, 0, 0}, c));
  four.push_back(new_line(c, a));
  std::vector<int> orient(four.size(), 1);
  PatchData data{6, four.data(), orient.data(), {4, 1, 1, 0}, 0, nullptr, 3, nullptr};
  const OdcObject loop = tri_path();
  std::fflush(stdout);
  testing::internal::CaptureStdout();
  EXPECT_EQ(send(loop, "blendPatchData", P(&data), P("t")), 0u);
  std::fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Cannot create Bezier with more than 3 segments per side\n");
  send(loop, "free");
  for (OdcObject o : four)
    send(o, "free");
}

TEST(QuadPath, ReverseOrderTwiceIsTheIdentityAndCopiesKeepTheLoop)
{
  // The curves need distinct names because the script text at the end lists them by name. Both
  // passes of the loop share these four, so they are freed only after it.
  const OdcObject s[4] = {new_line(kA, kB, "a"), new_line(kB, kC, "b"), new_line(kD, kC, "c"),
                          new_line(kA, kD, "d")};
  for (const bool tri : {false, true}) {
    const OdcObject loop = tri ? tri_path("loop") : quad_path("loop");
    const OdcObject t3 = new_line(kC, kA, "e");
    const std::vector<OdcObject> in =
        tri ? std::vector<OdcObject>{s[0], s[1], t3} : std::vector<OdcObject>(s, s + 4);
    for (OdcObject c : in)
      ASSERT_EQ(send(loop, "addCurve", c), loop);
    const std::vector<int> o = orients(loop);
    send(loop, "reverseOrder");
    std::vector<OdcObject> rev(in.rbegin(), in.rend());
    EXPECT_EQ(curves_of(loop), rev);
    // Walking the loop the other way reverses the list and flips each flag. The triangle's 1, 1, 1
    // becomes 0, 0, 0, while the four-sided 1, 1, 0, 0 reads the same afterwards, since reversing
    // and flipping cancel out there.
    for (size_t i = 0; i < o.size(); ++i)
      EXPECT_EQ(orients(loop)[i], 1 - o[o.size() - 1 - i]);
    send(loop, "reverseOrder");
    EXPECT_EQ(curves_of(loop), in);
    EXPECT_EQ(orients(loop), o);
    const auto copy = static_cast<OdcObject>(send(loop, "duplicate", P("copy")));
    // The copy refers to the very same curve objects and not to duplicates of them, so each curve
    // is still freed just once.
    EXPECT_EQ(curves_of(copy), in);
    EXPECT_EQ(orients(copy), o);
    EXPECT_STREQ(reinterpret_cast<const char *>(send(copy, "name")), "copy");
    EXPECT_EQ(script_text(loop),
              tri ? "define path loop = { a, b, e } ;\n" : "define path loop = { a, b, c, d } ;\n");
    free_all({copy, loop, t3});
  }
  free_all({s[0], s[1], s[2], s[3]});
}

} // namespace
