/*
 * Checks the plane geometry functions on points and segments against values worked out by hand,
 * including degenerate input such as coinciding points and a very short segment.
 */
#include "Geo/geo_defs.h"

#include <gtest/gtest.h>

TEST(G2d, IncludedAngleInDegrees)
{
  // Where an outer point coincides with the middle one, the angle is 0. In the last row the
  // directions are (1,1) and (0,2), hence 45.
  const struct {
    g2dPt p0, p1, p2;
    float expect;
  } cases[] = {
      {{1, 0}, {0, 0}, {0, 1}, 90}, {{1, 0}, {0, 0}, {-1, 0}, 180}, {{1, 0}, {0, 0}, {2, 0}, 0},
      {{0, 0}, {0, 0}, {0, 1}, 0},  {{1, 0}, {0, 0}, {0, 0}, 0},    {{2, 2}, {1, 1}, {1, 3}, 45},
  };
  for (const auto &c : cases) {
    float ang = -1;
    g2dIncAngle(&c.p0, &c.p1, &c.p2, &ang);
    EXPECT_NEAR(ang, c.expect, 1e-4f) << c.p2.x << "," << c.p2.y;
  }
}

TEST(G2d, ClosestPointOnTheLineOfASegment)
{
  const struct {
    g2dSeg seg;
    g2dPt pt, expect;
  } cases[] = {
      {{{0, 0}, {0.001f, 0}}, {5, 3}, {0, 0}}, // too short: the origin for every point
      {{{0, 0}, {0.001f, 0}}, {-1, 7}, {0, 0}},
      {{{0, 0}, {2, 0}}, {5, 3}, {5, 0}}, // not clamped to the segment
      {{{1, 1}, {3, 3}}, {3, 1}, {2, 2}},
      {{{1, 1}, {3, 3}}, {-1, 1}, {0, 0}},
  };
  for (const auto &c : cases) {
    g2dPt out = {-9, -9};
    g2dClstPtLine(&c.seg, &c.pt, &out);
    EXPECT_NEAR(out.x, c.expect.x, 1e-5f);
    EXPECT_NEAR(out.y, c.expect.y, 1e-5f);
  }
}

TEST(G2d, ProductsLengthsMidpointAndCentroid)
{
  g2dSeg sx = {{0, 0}, {1, 0}}, sy = {{0, 0}, {0, 1}};
  float r;
  g2dXProd(&sx, &sy, &r);
  EXPECT_EQ(r, 1.0f);
  g2dXProd(&sy, &sx, &r);
  EXPECT_EQ(r, -1.0f);
  // The directions are (3,4) and (2,1): 3 x 2 + 4 x 1 = 10, and the length of a is 5.
  g2dSeg a = {{1, 2}, {4, 6}}, b = {{-1, 0}, {1, 1}};
  g2dDotProd(&a, &b, &r);
  EXPECT_EQ(r, 10.0f);
  g2dLen(&a, &r);
  EXPECT_EQ(r, 5.0f);
  g2dLen2(&a, &r);
  EXPECT_EQ(r, 25.0f);
  g2dPt m;
  g2dMidPoint(&a, &m);
  EXPECT_EQ(m.x, 2.5f);
  EXPECT_EQ(m.y, 4.0f);
  // The mean of the vertices, 4/4 in both directions, not the centre of the area.
  const g2dPt pts[4] = {{0, 0}, {2, 0}, {2, 1}, {0, 3}};
  g2dCentroid(pts, 4, &m);
  EXPECT_EQ(m.x, 1.0f);
  EXPECT_EQ(m.y, 1.0f);
}
