// 2-vector routines and array clearing against plain reference loops.
#include "vec/tul_vec.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Runs the 2-vector routines on 50 sets of random inputs from a fixed seed and compares them with
// the formulas written out. A second test clears the front of two arrays and checks that the rest
// survives.
TEST(V2, RoutinesAgreeWithReferenceLoops)
{
  std::mt19937_64 gen(17);
  std::uniform_real_distribution<double> u(-4, 4);
  for (int c = 0; c < 50; ++c) {
    const double x[2] = {u(gen), u(gen)}, y[2] = {u(gen), u(gen)};
    const double s = u(gen), t = u(gen);
    double z[2], r;
    v2_sub(x, y, z);
    EXPECT_DOUBLE_EQ(z[0], x[0] - y[0]);
    EXPECT_DOUBLE_EQ(z[1], x[1] - y[1]);
    v2_cross(x, y, &r);
    // Computed results get a small tolerance because the routine may round differently from this
    // expression; copied and cleared values below are compared exactly.
    EXPECT_NEAR(r, x[0] * y[1] - x[1] * y[0], 1e-13);
    v2_dsq(x, y, &r);
    EXPECT_NEAR(r, (x[0] - y[0]) * (x[0] - y[0]) + (x[1] - y[1]) * (x[1] - y[1]), 1e-12);
    v2_x_plus_sy(x, &s, y, z);
    EXPECT_NEAR(z[0], x[0] + s * y[0], 1e-13);
    EXPECT_NEAR(z[1], x[1] + s * y[1], 1e-13);
    v2_sx_plus_ty(&s, x, &t, y, z);
    EXPECT_NEAR(z[0], s * x[0] + t * y[0], 1e-13);
    EXPECT_NEAR(z[1], s * x[1] + t * y[1], 1e-13);
    v2_copy(x, z);
    EXPECT_EQ(z[0], x[0]);
    EXPECT_EQ(z[1], x[1]);
    v2_zero(z);
    EXPECT_EQ(z[0], 0.0);
    EXPECT_EQ(z[1], 0.0);
  }
}

TEST(V2, ClearingTouchesExactlyNEntries)
{
  double d[6] = {1, 2, 3, 4, 5, 6};
  int i[6] = {1, 2, 3, 4, 5, 6};
  const int n = 4, none = 0;
  fclr(d, &n);
  iclr(i, &n);
  // A count of zero must leave d[5] at 6.
  fclr(d + 5, &none);
  for (int k = 0; k < 6; ++k) {
    // Entry 4 lies just past the count and must still be 5.
    EXPECT_EQ(d[k], k < 4 ? 0.0 : k + 1.0);
    EXPECT_EQ(i[k], k < 4 ? 0 : k + 1);
  }
}

} // namespace
