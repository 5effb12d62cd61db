/*
 * Checks the axis limits, tick steps and value texts of the plot code against tables of expected
 * results, without opening a display.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Xtk/xyplot.h"

namespace {

// Treats a spread of at most a thousandth of max as none: 1000 and 999.5 differ by 0.5, which is
// below 1, so the range is 0.
float
range_of(float max, float min)
{
  float r = max - min;
  return std::fabs(max * 0.001) >= std::fabs(r) ? 0.0f : r;
}

TEST(XYNice, LinearLimitsWidenTheDataToWholeTicks)
{
  // Equal limits reach FindNice() with range 0 and must still open up: 5..5 becomes 4..6 with tick
  // 0.5.
  struct Case {
    float min, max;
    float nice_min, nice_max, tick;
  } cases[] = {
      {0.0f, 10.0f, 0.0f, 16.0f, 1.0f}, {100.0f, 200.0f, 50.0f, 260.0f, 10.0f},
      {1.0f, 1.5f, 0.7f, 1.8f, 0.1f},   {1.0f, 1.15f, 0.9f, 1.3f, 0.1f},
      {0.02f, 0.98f, 0.0f, 1.0f, 0.1f}, {5.0f, 5.0f, 4.0f, 6.0f, 0.5f},
      {0.0f, 0.0f, -1.0f, 1.0f, 0.5f},  {-10.0f, -2.0f, -15.0f, 3.0f, 1.0f},
  };
  for (const Case &c : cases) {
    float hi, lo, tick;
    FindNice(c.max, c.min, range_of(c.max, c.min), &hi, &lo, &tick);
    EXPECT_NEAR(lo, c.nice_min, 1e-5) << c.min << ".." << c.max;
    EXPECT_NEAR(hi, c.nice_max, 1e-5) << c.min << ".." << c.max;
    EXPECT_NEAR(tick, c.tick, 1e-6) << c.min << ".." << c.max;
  }
}

TEST(XYNice, LogarithmicLimitsAreWholeDecades)
{
  // Expected limits are powers of ten: 0.5..200 gives -1..3, that is 0.1 to 1000. Data of 0..0 has
  // no logarithm and expects 0.1 and 1.
  struct Case {
    float min, max;
    float nice_min, nice_max;
  } cases[] = {
      {0.5f, 200.0f, -1.0f, 3.0f}, {1.0f, 990.0f, 0.0f, 4.0f},   {3e-37f, 10.0f, -37.0f, 1.0f},
      {20.0f, 20.0f, 1.0f, 2.0f},  {100.0f, 100.0f, 2.0f, 3.0f}, {0.0f, 0.0f, 0.1f, 1.0f},
  };
  for (const Case &c : cases) {
    float hi, lo, tick;
    FindNiceLog(c.max, c.min, range_of(c.max, c.min), &hi, &lo, &tick);
    EXPECT_FLOAT_EQ(lo, c.nice_min) << c.min << ".." << c.max;
    EXPECT_FLOAT_EQ(hi, c.nice_max) << c.min << ".." << c.max;
  }
}

TEST(XYNice, ValuesByDecade)
{
  // Texts are compared exactly, including the leading blank that some positive values carry.
  struct Case {
    double v;
    const char *text;
  } cases[] = {{0.0, "0.0000"},       {123456.0, " 1.2e+05"}, {-123456.0, "-1.2e+05"},
               {-0.0005, "-5.0e-04"}, {2500.0, " 2500.0"},    {0.5, " 0.500"},
               {0.05, "0.050"},       {0.005, "0.0050"},      {12.0, " 12.00"},
               {250.0, " 250.0"},     {-3.4e38, "-3.4e+38"}};
  for (const Case &c : cases) {
    char buf[VYX_XY_VALUE_ROOM];
    ValueFmt(c.v, buf);
    EXPECT_EQ(std::string(buf), c.text) << c.v;
  }
}

} // namespace
