// The counting rules of the remeshing after growth: rounding, graded counts from a crack tip
// and counts shared over the edges of one side of a face.
#include "Gbl/gbl_autosdv.h"

#include "Gbl/gbl_auto_int.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace {

TEST(GblAutoSdv, NearestIntRoundsHalvesDown)
{
  struct Case {
    float num, den;
    int want;
  };
  const Case cases[] = {{2.5f, 1, 2}, {-2.5f, 1, -3}, {7.5f, 1, 7}, {7.6f, 1, 8}, {10, 4, 2},
                        {10, 3, 3},   {0, 3, 0},      {3, 0, 0},   {7.4f, 1, 7}};
  for (const Case &c : cases)
    EXPECT_EQ(nearest_int(c.num, c.den), c.want) << c.num << "/" << c.den;
}

TEST(GblAutoSdv, GradedCountFollowsFallingSizesAndEndsForEqualOnes)
{
  // Sizes 2, 1.78, ... fall below 1 at the seventh: nine segments.
  EXPECT_EQ(gbl_auto::graded_count(2, 1, 10), 9);
  // A small end as long as the edge: one segment.
  EXPECT_EQ(gbl_auto::graded_count(3, 10, 10), 1);
  // Equal end sizes shorter than the edge: the uniform count, never an endless sequence.
  EXPECT_EQ(gbl_auto::graded_count(1, 1, 10), 10);
  EXPECT_EQ(gbl_auto::graded_count(0.3, 0.3, 1), 4);
  // Sizes in a closed form: each new size is big + slope * (sum so far), so the count is the
  // first k with big (1 + slope)^k < small, plus two.
  for (double big : {1.5, 4.0, 10.0}) {
    const double small = 0.5, len = 20, slope = (small - big) / (len - small);
    const int k = int(std::floor(std::log(small / big) / std::log(1 + slope))) + 1;
    EXPECT_EQ(gbl_auto::graded_count(big, small, len), k + 1 + 2) << big;
  }
}

TEST(GblAutoSdv, SharedCountsSumToTheSegmentCountAndNeverFallBelowOne)
{
  struct Case {
    std::vector<double> lengths;
    int n;
    std::vector<int> want;
  };
  const Case cases[] = {
      {{1, 1, 1}, 6, {2, 2, 2}},
      // 2.5 and 2.5 both round down: one more is added to the first.
      {{1, 1}, 5, {3, 2}},
      // 1.5 + 1.5 + 1.5 rounds to 3: the first two are raised.
      {{1, 1, 1, 1}, 6, {2, 2, 1, 1}},
      // Rounding up overshoots: the trim starts at the first edge.
      {{1, 1, 1}, 5, {1, 2, 2}},
      // A very short edge keeps one segment.
      {{10, 0.01}, 3, {3, 1}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(gbl_auto::share_counts(c.lengths, c.n), c.want);
}

} // namespace
