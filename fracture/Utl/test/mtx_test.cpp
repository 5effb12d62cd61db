/*
 * Checks dense linear solving with a round trip on random systems whose solution is known, then
 * with a small system worked by hand that fixes the pivot choice. Refusals cover a zero column,
 * singular and non-square matrices and null. MatrixSolve is given the matrix and pivot array that
 * a successful MatrixFactor call has just handled.
 */
#include "Utl/mtx.h"

#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

TEST(UtlMtx, MatrixSolvesRandomSystemsOfEverySize)
{
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (int n = 1; n <= 12; n++) {
    Matrix a = MatrixAlloc(n, n);
    std::vector<std::vector<double>> ref(static_cast<size_t>(n),
                                         std::vector<double>(static_cast<size_t>(n)));
    std::vector<double> x(static_cast<size_t>(n)), b(static_cast<size_t>(n), 0.0),
        out(static_cast<size_t>(n));
    for (int i = 0; i < n; i++) {
      x[size_t(i)] = u(rng);
      // Adding 0.5 * n raises the diagonal with the size: at n = 12 it lies in [5, 7) while the
      // other entries stay in [-1, 1).
      for (int j = 0; j < n; j++)
        ref[size_t(i)][size_t(j)] = a->data[i][j] = u(rng) + (i == j ? 0.5 * n : 0.0);
    }
    for (int i = 0; i < n; i++)
      for (int j = 0; j < n; j++)
        b[size_t(i)] += ref[size_t(i)][size_t(j)] * x[size_t(j)];
    std::vector<int> pivot(static_cast<size_t>(n));
    ASSERT_EQ(MatrixFactor(a, pivot.data()), 1) << n;
    MatrixSolve(a, pivot.data(), b.data(), out.data());
    for (int i = 0; i < n; i++)
      EXPECT_NEAR(out[size_t(i)], x[size_t(i)], 1e-10) << "n=" << n << " i=" << i;
    MatrixFree(a);
  }
}

TEST(UtlMtx, MatrixPivotsOnTheFirstLargestRowAndRefusesSingularOrNonSquare)
{
  const unsigned base = get_alloc_cnt();
  // Column 0 ties between rows 1 and 2 (|2| = |-2|): row 1 is taken.
  Matrix a = MatrixAlloc(3, 3);
  const double rows[3][3] = {{1, 0, 0}, {2, 1, 0}, {-2, 0, 1}};
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      a->data[i][j] = rows[i][j];
  int pivot[3];
  ASSERT_EQ(MatrixFactor(a, pivot), 1);
  EXPECT_EQ(pivot[0], 1);
  // By hand, x0 = 1, then 2 + x1 = 2 gives 0, and -2 + x2 = 3 gives 5.
  double rhs[3] = {1, 2, 3}, out[3];
  MatrixSolve(a, pivot, rhs, out);
  EXPECT_DOUBLE_EQ(out[0], 1.0);
  EXPECT_DOUBLE_EQ(out[1], 0.0);
  EXPECT_DOUBLE_EQ(out[2], 5.0);
  MatrixZero(a);
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      EXPECT_EQ(a->data[i][j], 0.0);
  EXPECT_EQ(MatrixFactor(a, pivot), 0); // zero column
  MatrixFree(a);

  Matrix last = MatrixAlloc(2, 2); // the last diagonal eliminates to exactly 0
  // Row 1 holds the larger entry of column 0, so half of (2, 4) is taken from (1, 2), leaving 2 -
  // 0.5 * 4 = 0.
  last->data[0][0] = 1;
  last->data[0][1] = 2;
  last->data[1][0] = 2;
  last->data[1][1] = 4;
  EXPECT_EQ(MatrixFactor(last, pivot), 0);
  MatrixFree(last);

  Matrix wide = MatrixAlloc(2, 3);
  wide->data[0][0] = wide->data[1][1] = 1;
  EXPECT_EQ(MatrixFactor(wide, pivot), 0);
  MatrixFree(wide);
  EXPECT_EQ(MatrixAlloc(0, 3), nullptr);
  EXPECT_EQ(MatrixFactor(nullptr, pivot), 0);
  EXPECT_EQ(get_alloc_cnt(), base);
}
