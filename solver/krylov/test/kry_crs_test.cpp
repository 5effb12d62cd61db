/*
 * Checks the growable row storage of a sparse matrix and the vector kernels on cases small enough
 * to work out by hand. The matrix tests fill rows out of order, then read them back through the
 * row starts, so an insertion that fails to shift later rows shows up as wrong contents. The
 * kernel test passes results from one call to the next, so its calls must keep their order.
 */
#include "krylov/kry_crs.h"
#include "krylov/kry_vector.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Returns the pairs in stored order without sorting, so comparisons also check the order of
// entries within a row.
std::vector<std::pair<int, double>>
row_of(const CrsMatrix &m, int r)
{
  std::vector<std::pair<int, double>> out;
  for (int k = m.row_start[r]; k < m.row_start[r + 1]; k++)
    out.emplace_back(m.columns[k], m.values[k]);
  return out;
}

using Row = std::vector<std::pair<int, double>>;

TEST(KryCrs, InsertingIntoAnEarlierRowMovesTheLaterRows)
{
  CrsMatrix m;
  ASSERT_EQ(crs_create(&m, 3, 2), 1);
  const int cols[] = {0, 2};
  const double vals[] = {5.0, 6.0};
  // The last row is filled first, so that each later insertion into row 0 or 1 has to move its
  // entries.
  ASSERT_EQ(crs_add_entries(&m, 2, 2, cols, vals), 1);
  ASSERT_EQ(crs_add_an_entry(&m, 0, 1, 1.5), 1);
  ASSERT_EQ(crs_add_an_entry(&m, 1, 0, -2.0), 1);
  ASSERT_EQ(crs_add_an_entry(&m, 0, 2, 3.0), 1);
  ASSERT_EQ(crs_add_an_entry(&m, 0, 1, 0.5), 1); // present: added to, not inserted
  EXPECT_EQ(row_of(m, 0), (Row{{1, 2.0}, {2, 3.0}}));
  EXPECT_EQ(row_of(m, 1), (Row{{0, -2.0}}));
  EXPECT_EQ(row_of(m, 2), (Row{{0, 5.0}, {2, 6.0}}));
  // The result is a position in the whole value array: rows 0 and 1 hold 2 + 1 entries, row 2
  // starts at 3, and its column 2 comes second, at 4.
  EXPECT_EQ(crs_row_column_entry(&m, 2, 2), 4);
  EXPECT_EQ(crs_row_column_entry(&m, 1, 2), -1);
  EXPECT_EQ(crs_row_column_entry(&m, 3, 0), -1);
  EXPECT_EQ(crs_add_an_entry(&m, 3, 0, 1.0), 0);
  EXPECT_EQ(crs_add_an_entry(&m, -1, 0, 1.0), 0);

  // Products against the dense form [[0 2 3] [-2 0 0] [5 0 6]].
  const double x[] = {1.0, 2.0, 3.0};
  double y[3];
  crs_multiply_by_x(&m, x, y);
  EXPECT_EQ(std::vector<double>(y, y + 3), (std::vector<double>{13.0, -2.0, 23.0}));
  // Column 0 gives -2 * 2 + 5 * 3 = 11, column 1 gives 2 * 1 = 2, column 2 gives 3 * 1 + 6 * 3 =
  // 21.
  crs_T_multiply_by_x(&m, x, y);
  EXPECT_EQ(std::vector<double>(y, y + 3), (std::vector<double>{11.0, 2.0, 21.0}));
  // The largest entry, not the largest row sum (which would be 11).
  EXPECT_EQ(crs_infty_norm(&m), 6.0);
  crs_free(&m);
  EXPECT_EQ(m.rows, 0);
}

TEST(KryCrs, StorageGrowsPastItsCapacityAndKeepsTheEntries)
{
  CrsMatrix m;
  ASSERT_EQ(crs_create(&m, 4, 1), 1);
  ASSERT_EQ(m.capacity, 4);
  std::vector<int> cols;
  std::vector<double> vals;
  for (int k = 0; k < 9; k++) {
    // Nine entries over four columns repeat column numbers on purpose: the bulk call keeps repeats
    // as separate entries, where crs_add_an_entry adds to the one present.
    cols.push_back(k % 4);
    vals.push_back(k + 0.25);
  }
  ASSERT_EQ(crs_add_an_entry(&m, 3, 3, 7.0), 1);
  ASSERT_EQ(crs_add_entries(&m, 1, 9, cols.data(), vals.data()), 1);
  ASSERT_EQ(crs_add_entries(&m, 0, 4, cols.data(), vals.data()), 1);
  // 1 + 9 + 4 entries, well past the initial capacity of 4.
  EXPECT_EQ(crs_entry_count(&m), 14);
  EXPECT_GE(m.capacity, 14);
  EXPECT_EQ(row_of(m, 3), (Row{{3, 7.0}}));
  Row r1 = row_of(m, 1);
  ASSERT_EQ(r1.size(), 9u);
  EXPECT_EQ(r1[8], (std::pair<int, double>{0, 8.25}));
  EXPECT_EQ(row_of(m, 0).size(), 4u);
  EXPECT_EQ(crs_add_entries(&m, 2, -1, cols.data(), vals.data()), 0);
  crs_free(&m);
}

TEST(KryCrs, CreationRefusesEmptyShapes)
{
  CrsMatrix m;
  EXPECT_EQ(crs_create(&m, 0, 5), 0);
  EXPECT_EQ(crs_create(&m, 5, 0), 0);
  // A refused creation must still leave a matrix that can be counted and freed.
  EXPECT_EQ(crs_entry_count(&m), 0);
  crs_free(&m);
}

TEST(KryVector, KernelsOnASmallCase)
{
  const int n = 3;
  double x[] = {3.0, -4.0, 0.0}, t[] = {1.0, 2.0, 3.0}, y[3], z[3];
  EXPECT_EQ(dot_product(n, x, t), -5.0);
  EXPECT_EQ(vect_mag(n, x), 5.0);
  EXPECT_EQ(infty_norm(n, x), 4.0);
  EXPECT_EQ(unit_vect(n, x, z), 5.0);
  // 0.8 has no exact binary form, hence the tolerant comparison; the other expected values are
  // exact.
  EXPECT_DOUBLE_EQ(z[1], -0.8);
  double zero[] = {0.0, 0.0, 0.0};
  EXPECT_EQ(unit_vect(n, zero, z), 0.0);
  EXPECT_EQ(z[0], 0.0);
  equate(n, y, x);
  ytmy(n, y, t); // t - x
  EXPECT_EQ(std::vector<double>(y, y + 3), (std::vector<double>{-2.0, 6.0, 3.0}));
  ttbpy(n, y, 2.0, t); // 2 y + t
  EXPECT_EQ(std::vector<double>(y, y + 3), (std::vector<double>{-3.0, 14.0, 9.0}));
  ztmby(n, z, t, 0.5, y); // t - y / 2
  EXPECT_EQ(std::vector<double>(z, z + 3), (std::vector<double>{2.5, -5.0, -1.5}));
  ztpby(n, z, t, -1.0, t);
  EXPECT_EQ(std::vector<double>(z, z + 3), (std::vector<double>{0.0, 0.0, 0.0}));
  ztbpy(n, z, t, 3.0, x); // 3 t + x
  EXPECT_EQ(std::vector<double>(z, z + 3), (std::vector<double>{6.0, 2.0, 9.0}));
  // z goes from (6, 2, 9) to (4, -2, 3), then (1, 2, 3), then (2, 4, 6).
  ttmby(n, z, 2.0, t);
  yymt(n, z, x);
  yypt(n, z, t);
  EXPECT_EQ(std::vector<double>(z, z + 3), (std::vector<double>{2.0, 4.0, 6.0}));
  // y becomes (-2, -4, -6), is halved to (-1, -2, -3), and adding 2 t brings it back to t.
  ybt(n, y, -1.0, z);
  tbt(n, y, 0.5);
  ttpby(n, y, 2.0, t);
  EXPECT_EQ(std::vector<double>(y, y + 3), (std::vector<double>{1.0, 2.0, 3.0}));
  zero_out(n, y);
  EXPECT_EQ(infty_norm(n, y), 0.0);
}

} // namespace
