/*
 * Checks MakeTransMatrix and TransformRotationAngles by a round trip: a rotation built from three
 * angles goes through both, and the angles that come back are multiplied out again. A second test
 * pins single entries of the table.
 */
#include "Gbl/gbl_transrot.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void
mul(const double a[3][3], const double b[3][3], double c[3][3])
{
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      c[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
}

// Rx(a) Ry(b) Rz(g).
void
rebuild(double a, double b, double g, double r[3][3])
{
  const double rx[3][3] = {
      {1, 0, 0}, {0, std::cos(a), -std::sin(a)}, {0, std::sin(a), std::cos(a)}};
  const double ry[3][3] = {
      {std::cos(b), 0, std::sin(b)}, {0, 1, 0}, {-std::sin(b), 0, std::cos(b)}};
  const double rz[3][3] = {
      {std::cos(g), -std::sin(g), 0}, {std::sin(g), std::cos(g), 0}, {0, 0, 1}};
  double t[3][3];
  mul(rx, ry, t);
  mul(t, rz, r);
}

} // namespace

TEST(GblTransRot, AnglesRebuildTheTransformation)
{
  // Angles over all quadrants of alpha and gamma, and beta at the poles.
  const double cases[][3] = {{0.3, 0.2, -0.4},      {2.5, -0.7, 2.9},       {-2.0, 1.1, -2.6},
                             {0.4, 1.5707963, 0.0}, {2.2, -1.5707963, 0.0}, {0, 0, 0}};
  // With the identity as second frame, every dot product picks one component of the first, so
  // trans should equal frame.
  const float ident[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (const auto &c : cases) {
    double r[3][3];
    rebuild(c[0], c[1], c[2], r);
    float frame[3][3], trans[3][3];
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++)
        frame[i][j] = static_cast<float>(r[i][j]);
    MakeTransMatrix(frame, ident, trans);
    float a, b, g;
    TransformRotationAngles(trans, &a, &b, &g);
    ASSERT_TRUE(std::isfinite(a) && std::isfinite(b) && std::isfinite(g));
    double back[3][3];
    rebuild(a, b, g, back);
    // The matrices are compared, not the angles: with beta at pi/2 only the sum of alpha and gamma
    // is fixed, so other angles can be just as right.
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++)
        EXPECT_NEAR(back[i][j], r[i][j], 2e-3) << c[0] << " " << c[1] << " " << c[2];
  }
}

// Entry [i][j] is row i of the first matrix dotted with row j of the second: [0][1] is (1, 2, 3) .
// (1, 1, 0) = 3, where the transposed table would have 0.
TEST(GblTransRot, TransformationIsTheTableOfDotProducts)
{
  const float base[3][3] = {{1, 2, 3}, {0, 1, 0}, {-1, 0, 2}};
  const float other[3][3] = {{0, 0, 1}, {1, 1, 0}, {2, 0, 0}};
  float t[3][3];
  MakeTransMatrix(base, other, t);
  EXPECT_FLOAT_EQ(t[0][0], 3);
  EXPECT_FLOAT_EQ(t[0][1], 3);
  EXPECT_FLOAT_EQ(t[2][2], -2);
  EXPECT_FLOAT_EQ(t[2][0], 2);
}
