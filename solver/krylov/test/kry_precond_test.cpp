#include "krylov/kry_precond.h"

#include "krylov/kry_int.h"
#include "krylov/test/kry_fixture.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Row r of M (read row by row) times X, for right side c.
double
row_times_x(const std::vector<double> &M, int m, int r, const std::vector<double> &X, int c)
{
  double s = 0.0;
  for (int l = 0; l < m; l++)
    s += M[r * m + l] * X[l + m * c];
  return s;
}

TEST(KryGauss, SolvesTheRowWiseSystemForEveryRightSide)
{
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (int m : {1, 2, 7, 30}) {
    std::vector<double> M(m * m), B(3 * m), X(3 * m, -99.0);
    for (double &v : M)
      v = u(gen);
    for (double &v : B)
      v = u(gen);
    std::vector<double> M0 = M, B0 = B;
    std::vector<int> perm(m);
    ASSERT_EQ(Gauss_elimination(m, 3, perm.data(), M.data(), B.data(), X.data()), 0) << m;
    for (int c = 0; c < 3; c++)
      for (int r = 0; r < m; r++)
        EXPECT_NEAR(row_times_x(M0, m, r, X, c), B0[r + m * c], 1e-10) << m;
  }
}

TEST(KryGauss, TinyPivotsAreRefusedAndLeaveXUnwritten)
{
  struct Case {
    std::vector<double> M;
    int expected;
  };
  const Case cases[] = {
      {{0.0, 1.0, 0.0, 1.0}, -1}, // first column zero
      {{1.0, 1.0, 1.0, 1.0}, -2}, // rank one: last pivot vanishes
      {{1.0, 2.0, 3.0, 2.0, 4.0, 6.0, 0.0, 0.0, 1.0}, -1},
  };
  for (const Case &c : cases) {
    int m = c.M.size() == 4 ? 2 : 3;
    std::vector<double> M = c.M, B(m, 1.0), X(m, -99.0);
    std::vector<int> perm(m);
    EXPECT_EQ(Gauss_elimination(m, 1, perm.data(), M.data(), B.data(), X.data()), c.expected);
    for (double v : X)
      EXPECT_EQ(v, -99.0);
  }
}

// A block-diagonal matrix whose blocks are exactly the clusters: P is then A's inverse.
TEST(KryPrecond, ClustersEqualToTheBlocksGiveTheExactInverse)
{
  const int n = 12;
  DenseSystem s = random_system(n, 3);
  for (int i = 0; i < n; i++)
    for (int j = 0; j < n; j++)
      if (i / 6 != j / 6)
        s.at(i, j) = 0.0;
  s.clusters = {{0, 1, 2, 3, 4, 5}, {3, 4, 5, 0, 1, 2}, {6, 7, 8, 9, 10, 11}, {9, 10, 11, 6, 7, 8}};
  KryMatrix a = record_of(s);
  ASSERT_EQ(formulate_preconditioner(&a, KRY_PREC_CLUSTERS), 1);
  std::vector<double> col(n), pa(n);
  for (int j = 0; j < n; j++) {
    for (int i = 0; i < n; i++)
      col[i] = s.get(i, j);
    precondition(n, pa.data(), col.data());
    for (int i = 0; i < n; i++)
      EXPECT_NEAR(pa[i], i == j ? 1.0 : 0.0, 1e-12) << i << "," << j;
  }
  EXPECT_EQ(kry_bounds().abP, crs_infty_norm(kry_preconditioner()));
  EXPECT_EQ(kry_fallback_clusters(), 0);
  // P^T x against the rows of P.
  std::vector<double> x(n), y(n), e(n);
  for (int i = 0; i < n; i++)
    x[i] = i + 1.0;
  preconditionT(n, y.data(), x.data());
  for (int j = 0; j < n; j++) {
    double s_ = 0.0;
    for (int i = 0; i < n; i++) {
      std::fill(e.begin(), e.end(), 0.0);
      e[j] = 1.0;
      std::vector<double> pe(n);
      precondition(n, pe.data(), e.data());
      s_ += pe[i] * x[i];
    }
    EXPECT_NEAR(y[j], s_, 1e-12);
  }
  kry_release_preconditioner();
}

// Rows that no cluster covers (ids of no centre, the rest of an order that is no multiple of
// three) take the inverse diagonal, so that P has no zero row and P b never vanishes for a
// load on such a row.
TEST(KryPrecond, RowsOutsideEveryClusterTakeTheDiagonal)
{
  DenseSystem s = random_system(10, 5);
  s.clusters = {{0, 1, 2}, {}, {6, 7, 8}}; // node 1 (ids 3..5) is no centre, id 9 beyond them
  KryMatrix a = record_of(s);
  ASSERT_EQ(formulate_preconditioner(&a, KRY_PREC_CLUSTERS), 1);
  EXPECT_EQ(kry_uncovered_positions(), 4);
  const CrsMatrix *p = kry_preconditioner();
  for (int r = 0; r < 10; r++) {
    const bool covered = r / 3 == 0 || r / 3 == 2;
    ASSERT_EQ(p->row_start[r + 1] - p->row_start[r], covered ? 3 : 1) << r;
    if (!covered) {
      EXPECT_EQ(p->columns[p->row_start[r]], r);
      EXPECT_DOUBLE_EQ(p->values[p->row_start[r]], 1.0 / s.get(r, r));
    }
  }
  std::vector<double> b(10, 0.0), pb(10);
  b[9] = 1.0;
  precondition(10, pb.data(), b.data());
  EXPECT_DOUBLE_EQ(pb[9], 1.0 / s.get(9, 9));
  kry_release_preconditioner();
}

// Clusters larger than the storage was sized for (120 ids a node, room for 100 a row).
TEST(KryPrecond, OversizedClustersGrowTheStorage)
{
  const int n = 300;
  DenseSystem s = random_system(n, 11);
  int nodes = n / 3;
  s.clusters.assign(nodes, {});
  for (int k = 0; k < nodes; k++) {
    int first = std::min(std::max(0, 3 * k - 60), n - 120);
    for (int id = first; id < first + 120; id++)
      s.clusters[k].push_back(id);
  }
  KryMatrix a = record_of(s);
  ASSERT_EQ(formulate_preconditioner(&a, KRY_PREC_CLUSTERS), 1);
  const CrsMatrix *p = kry_preconditioner();
  EXPECT_EQ(crs_entry_count(p), n * 120);
  // Each row of P is the centre's row of its cluster's inverse.
  for (int k = 0; k < nodes; k += 17) {
    const std::vector<int> &ids = s.clusters[k];
    for (int c = 0; c < 3; c++) {
      int row = 3 * k + c;
      for (int jj = 0; jj < 120; jj += 13) {
        double sum = 0.0;
        for (int q = p->row_start[row]; q < p->row_start[row + 1]; q++)
          sum += p->values[q] * s.get(p->columns[q], ids[jj]);
        EXPECT_NEAR(sum, ids[jj] == row ? 1.0 : 0.0, 1e-10);
      }
    }
  }
  kry_release_preconditioner();
}

TEST(KryPrecond, ASingularClusterFallsBackToTheDiagonal)
{
  DenseSystem s = random_system(9, 9);
  // Node 1's cluster: row 4 vanishes within the cluster, so its submatrix is singular, and
  // its zero diagonal entry is left as 1.
  for (int j = 3; j < 6; j++)
    s.at(4, j) = 0.0;
  s.clusters = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}};
  KryMatrix a = record_of(s);
  ASSERT_EQ(formulate_preconditioner(&a, KRY_PREC_CLUSTERS), 1);
  EXPECT_EQ(kry_fallback_clusters(), 1);
  const CrsMatrix *p = kry_preconditioner();
  for (int r = 3; r < 6; r++) {
    ASSERT_EQ(p->row_start[r + 1] - p->row_start[r], 1) << r;
    EXPECT_EQ(p->columns[p->row_start[r]], r);
    EXPECT_DOUBLE_EQ(p->values[p->row_start[r]], r == 4 ? 1.0 : 1.0 / s.get(r, r));
  }
  EXPECT_EQ(p->row_start[1] - p->row_start[0], 3);
  kry_release_preconditioner();
}

TEST(KryPrecond, DiagonalKindAndTheUnknownKind)
{
  DenseSystem s = random_system(6, 2);
  s.at(5, 5) = 0.0;
  KryMatrix a = record_of(s, false);
  ASSERT_EQ(formulate_preconditioner(&a, KRY_PREC_DIAGONAL), 1);
  std::vector<double> x(6, 1.0), y(6);
  precondition(6, y.data(), x.data());
  for (int i = 0; i < 5; i++)
    EXPECT_DOUBLE_EQ(y[i], 1.0 / s.get(i, i));
  EXPECT_EQ(y[5], 1.0);
  std::string text = captured([&] { EXPECT_EQ(formulate_preconditioner(&a, 7), 1); });
  EXPECT_EQ(text, "UNKNOWN PRECONDITIONER\n");
  EXPECT_EQ(kry_preconditioner(), nullptr);
  precondition(6, y.data(), x.data());
  EXPECT_EQ(y, x);
}

TEST(KryPrecond, OutOfCoreClustersRaiseTheLargestEntry)
{
  DenseSystem s = random_system(9, 4);
  s.at(7, 8) = 250.0;
  s.at(0, 8) = -900.0; // in no cluster: not seen
  s.out_of_core = 1;
  s.clusters = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}};
  KryMatrix a = record_of(s);
  kry_bounds().abA = 0.0;
  ASSERT_EQ(formulate_preconditioner(&a, KRY_PREC_CLUSTERS), 1);
  EXPECT_EQ(kry_bounds().abA, 250.0);
  kry_release_preconditioner();
}

// The largest cluster is 399 ids; 400 ends the run through the error halt.
TEST(KryPrecondDeath, ClusterOfFourHundredEndsTheRun)
{
  const int n = 402;
  DenseSystem s = random_system(n, 1);
  auto cluster_of = [&](int size) {
    s.clusters.assign(1, {});
    for (int id = 0; id < size; id++)
      s.clusters[0].push_back(id);
  };
  cluster_of(399);
  KryMatrix a = record_of(s);
  ASSERT_EQ(formulate_preconditioner(&a, KRY_PREC_CLUSTERS), 1);
  // Rows 0..2 hold the cluster; the other n - 3 rows, in no cluster, their diagonal.
  EXPECT_EQ(crs_entry_count(kry_preconditioner()), 3 * 399 + (n - 3));
  kry_release_preconditioner();
  cluster_of(400);
  EXPECT_EXIT(
      {
        tul_set_output(stderr);
        formulate_preconditioner(&a, KRY_PREC_CLUSTERS);
      },
      testing::ExitedWithCode(1), "Cluster size exceeds the predefined maximum");
}

} // namespace
