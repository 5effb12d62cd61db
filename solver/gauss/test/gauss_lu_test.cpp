/*
 * Checks the LU routines dgefab, dgeslb and dsl_unitl against a plain left-looking factorization,
 * hand-worked values and residuals. Matrices are stored column by column with a leading dimension
 * that may exceed the order, and pivot rows are 1-based. A test usually copies its matrix before
 * dgefab overwrites it, factors one copy with dgefab and one with reference_lu, and compares
 * pivots and factors. Progress text goes through the redirected tul output, so it can be checked
 * as a string. Tests that depend on the thread count set it through a guard object that restores
 * it.
 */
#include "gauss/gauss_lu.h"

#include "base/tul_error.h"

#include <cblas.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

template <typename F>
std::string
captured(F body)
{
  // The output must be set back before the file is read and closed, or later messages would go to
  // a closed stream.
  FILE *f = tmpfile();
  tul_set_output(f);
  body();
  tul_set_output(nullptr);
  std::string text;
  rewind(f);
  int c;
  while ((c = fgetc(f)) != EOF)
    text.push_back(static_cast<char>(c));
  fclose(f);
  return text;
}

std::vector<double>
random_matrix(int n, int lda, unsigned seed)
{
  // A fixed seed gives every run and every thread count the same matrix.
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  // Rows n to lda - 1 keep 99.0, so a routine that mistook padding for matrix entries would
  // produce visibly different factors.
  std::vector<double> a(size_t(lda) * n, 99.0);
  for (int j = 0; j < n; j++)
    for (int i = 0; i < n; i++)
      a[size_t(j) * lda + i] = u(rng);
  return a;
}

// The column-by-column (left-looking) factorization the blocked one must agree with: column k
// takes the exchanges of the earlier steps, is brought up to date with the earlier columns, and
// is then pivoted (first row of largest magnitude) and scaled by -1 / pivot. Returns info.
int
reference_lu(std::vector<double> &a, int lda, int n, std::vector<int> &ipvt)
{
  auto A = [&](int i, int j) -> double & { return a[size_t(j) * lda + i]; };
  ipvt.assign(n, 0);
  for (int k = 0; k < n; k++) {
    // The exchanges are replayed in the order they were made, since a later one may move a row
    // that an earlier one placed.
    for (int j = 0; j < k; j++)
      std::swap(A(j, k), A(ipvt[j] - 1, k));
    // Updates add instead of subtracting because the stored multipliers are negated. Column j may
    // be applied only once A(j, k) is final, hence the ascending j.
    for (int j = 0; j < k; j++)
      for (int i = j + 1; i < k; i++)
        A(i, k) += A(j, k) * A(i, j);
    // Rows k and below use the finished upper part A(0..k-1, k), so this loop has to follow the
    // one above.
    for (int j = 0; j < k; j++)
      for (int i = k; i < n; i++)
        A(i, k) += A(j, k) * A(i, j);
    int l = k;
    for (int i = k + 1; i < n; i++)
      if (std::fabs(A(i, k)) > std::fabs(A(l, k)))
        l = i;
    ipvt[k] = l + 1;
    // Columns 0 to k are exchanged, so the earlier multipliers move with their rows; the columns
    // to the right receive this exchange when their own turn comes.
    if (l != k)
      for (int j = 0; j <= k; j++)
        std::swap(A(k, j), A(l, j));
    // The pivot is the largest remaining magnitude, so zero here means nothing is left to
    // eliminate with. ipvt[k] is already set, and the columns to the right are still untouched.
    if (A(k, k) == 0.0)
      return k + 1;
    // For a column (1, -3, 2, 3) the pivot is -3 and t is 1/3, so after the exchange the stored
    // entries are (-3, 1/3, 2/3, 1).
    double t = -1.0 / A(k, k);
    for (int i = k + 1; i < n; i++)
      A(i, k) *= t;
  }
  return 0;
}

double
max_abs(const std::vector<double> &v)
{
  double m = 0;
  for (double x : v)
    m = std::max(m, std::fabs(x));
  return m;
}

// One BLAS thread takes the recursive factorization; more than one take the look-ahead one
// from four panels on. Every test runs both.
struct BlasThreads {
  // The member initializer runs before the constructor body, so it reads the count that was in
  // force before the change.
  int saved = openblas_get_num_threads();
  explicit BlasThreads(int threads)
  {
    openblas_set_num_threads(threads);
  }
  ~BlasThreads()
  {
    openblas_set_num_threads(saved);
  }
};

constexpr int kThreadCounts[] = {1, 4};

TEST(GaussLu, AgreesWithTheColumnByColumnFactorizationAndSolves)
{
  struct Case {
    int n, lda;
  };
  for (int threads : kThreadCounts)
    for (Case c : {Case{1, 1}, Case{2, 2}, Case{3, 5}, Case{17, 17}, Case{64, 70}, Case{200, 200},
                   Case{260, 263},    // exchanges rows through the threaded interchange
                   Case{333, 340}}) { // five whole panels and a narrow one
      SCOPED_TRACE(testing::Message() << "n " << c.n << " lda " << c.lda << " threads " << threads);
      BlasThreads blas(threads);
      std::vector<double> a0 = random_matrix(c.n, c.lda, 7u * c.n + 1);
      std::vector<double> a = a0, ref = a0;
      // Starting values of -5 and -1 are no valid results, so an entry dgefab leaves unwritten
      // fails the comparison.
      std::vector<int> ipvt(c.n, -5), ref_ipvt;
      int info = -1;
      std::string text =
          captured([&] { dgefab(a.data(), c.lda, c.n, ipvt.data(), &info, nullptr, nullptr); });
      ASSERT_EQ(info, 0);
      ASSERT_EQ(reference_lu(ref, c.lda, c.n, ref_ipvt), 0);
      EXPECT_EQ(ipvt, ref_ipvt);
      double scale = max_abs(ref);
      for (int j = 0; j < c.n; j++)
        for (int i = 0; i < c.n; i++)
          ASSERT_NEAR(a[size_t(j) * c.lda + i], ref[size_t(j) * c.lda + i], 1e-12 * scale)
              << i << "," << j;
      EXPECT_NE(text.find(" pivot step " + std::to_string(c.n) + " flops = "), std::string::npos);

      // Three right sides with known solutions, stored with the matrix's leading dimension.
      const int nrhs = 3;
      std::vector<double> x(size_t(c.lda) * nrhs, 0.0), b(size_t(c.lda) * nrhs, 0.0);
      std::mt19937 rng(c.n);
      std::uniform_real_distribution<double> u(-1.0, 1.0);
      for (int r = 0; r < nrhs; r++)
        for (int i = 0; i < c.n; i++)
          x[size_t(r) * c.lda + i] = u(rng);
      // The right sides are built from a0, because a holds factors by now.
      for (int r = 0; r < nrhs; r++)
        for (int j = 0; j < c.n; j++)
          for (int i = 0; i < c.n; i++)
            b[size_t(r) * c.lda + i] += a0[size_t(j) * c.lda + i] * x[size_t(r) * c.lda + j];
      std::vector<double> sol = b;
      dgeslb(a.data(), c.lda, c.n, nrhs, ipvt.data(), sol.data(), 0);
      for (int r = 0; r < nrhs; r++) {
        double res = 0, bn = 0;
        for (int i = 0; i < c.n; i++) {
          // The residual A sol - b is judged instead of the distance from sol to x, which would
          // also grow with the conditioning of the random matrix.
          double s = -b[size_t(r) * c.lda + i];
          for (int j = 0; j < c.n; j++)
            s += a0[size_t(j) * c.lda + i] * sol[size_t(r) * c.lda + j];
          res = std::max(res, std::fabs(s));
          bn = std::max(bn, std::fabs(b[size_t(r) * c.lda + i]));
        }
        EXPECT_LT(res, 1e-12 * bn) << "right side " << r;
      }
    }
}

TEST(GaussLu, TiesGoToTheFirstRow)
{
  // Step 1 sees |-3| = |3| in rows 2 and 4.
  std::vector<double> a = {1, -3, 2, 3, //
                           0, 0,  1, 2, //
                           0, 1,  0, 0, //
                           1, 0,  0, 1};
  std::vector<double> ref = a;
  std::vector<int> ipvt(4), ref_ipvt;
  int info = -1;
  captured([&] { dgefab(a.data(), 4, 4, ipvt.data(), &info, nullptr, nullptr); });
  ASSERT_EQ(reference_lu(ref, 4, 4, ref_ipvt), 0);
  EXPECT_EQ(info, 0);
  // Row 2 holds -3 and is met before row 4 with 3; ipvt counts from 1.
  EXPECT_EQ(ipvt[0], 2);
  EXPECT_EQ(ipvt, ref_ipvt);

  // Exact ties at every step: a column of equal magnitudes keeps the diagonal row.
  std::vector<double> e = {2, -2, 2,  //
                           1, 3,  -1, //
                           0, 0,  5};
  std::vector<int> epvt(3);
  captured([&] { dgefab(e.data(), 3, 3, epvt.data(), &info, nullptr, nullptr); });
  EXPECT_EQ(info, 0);
  EXPECT_EQ(epvt[0], 1);

  // A long column with its largest magnitude three times, of both signs.
  const int n = 300;
  for (int threads : kThreadCounts) {
    BlasThreads blas(threads);
    std::vector<double> l = random_matrix(n, n, 5);
    // Indices below n lie in the first column, whose other entries do not exceed 1 in magnitude.
    // The first 2.0 in magnitude is at index 37, which is row 38.
    l[190] = 2.0;
    l[37] = -2.0;
    l[251] = 2.0;
    std::vector<double> lref = l;
    std::vector<int> lpvt(n), lref_pvt;
    captured([&] { dgefab(l.data(), n, n, lpvt.data(), &info, nullptr, nullptr); });
    ASSERT_EQ(reference_lu(lref, n, n, lref_pvt), 0);
    EXPECT_EQ(info, 0);
    EXPECT_EQ(lpvt[0], 38) << threads;
    EXPECT_EQ(lpvt, lref_pvt) << threads;
  }
}

TEST(GaussLu, AZeroColumnStopsAtItsStepWithTheEarlierColumnsFactored)
{
  struct Case {
    int n, zero_col; // 1-based
  };
  for (int threads : kThreadCounts)
    for (Case c : {Case{1, 1}, Case{6, 1}, Case{6, 4}, Case{6, 6}, Case{40, 23}, Case{300, 1},
                   Case{300, 64}, Case{300, 65}, Case{300, 130}, Case{300, 211}, Case{300, 300}}) {
      SCOPED_TRACE(testing::Message()
                   << "n " << c.n << " zero column " << c.zero_col << " threads " << threads);
      BlasThreads blas(threads);
      std::vector<double> a = random_matrix(c.n, c.n, 11u * c.n + c.zero_col);
      // Exchanges and updates only combine a column's own entries, so a zero column stays exactly
      // zero until its step, where the search finds no pivot.
      for (int i = 0; i < c.n; i++)
        a[size_t(c.zero_col - 1) * c.n + i] = 0.0;
      std::vector<double> ref = a;
      std::vector<int> ipvt(c.n, 0), ref_ipvt;
      int info = -1;
      std::string text =
          captured([&] { dgefab(a.data(), c.n, c.n, ipvt.data(), &info, nullptr, nullptr); });
      EXPECT_EQ(info, c.zero_col);
      ASSERT_EQ(reference_lu(ref, c.n, c.n, ref_ipvt), c.zero_col);
      // The failing step's pivot row is compared too; entries after it are not, since the
      // reference stops there.
      for (int k = 0; k < c.zero_col; k++)
        EXPECT_EQ(ipvt[k], ref_ipvt[k]) << "step " << k + 1;
      // Only columns left of the zero one are compared, as the reference has not begun to update
      // those to its right.
      for (int j = 0; j < c.zero_col - 1; j++)
        for (int i = 0; i < c.n; i++)
          ASSERT_NEAR(a[size_t(j) * c.n + i], ref[size_t(j) * c.n + i], 1e-12) << i << "," << j;
      int lines = 0; // one per 100 completed steps; the last step is never reached
      for (char ch : text)
        lines += ch == '\n';
      // A zero column 211 lets 210 steps complete, giving lines for 100 and 200; column 300 gives
      // 299 / 100 = 2 as well.
      EXPECT_EQ(lines, (c.zero_col - 1) / 100);
    }
}

TEST(GaussLu, OrderOneIsFactoredLikeAnyOther)
{
  double a = 4.0, b = 2.0;
  int ipvt = 0, info = -1;
  std::string text = captured([&] { dgefab(&a, 1, 1, &ipvt, &info, nullptr, nullptr); });
  EXPECT_EQ(info, 0);
  EXPECT_EQ(ipvt, 1);
  // With n = k = 1 the count is floor(1 / 2) + 0 * 1 = 0.
  EXPECT_EQ(text, " pivot step 1 flops = 0\n");
  dgeslb(&a, 1, 1, 1, &ipvt, &b, 0);
  EXPECT_EQ(b, 0.5);
}

TEST(GaussLu, ProgressLinesEveryHundredStepsAtTheEndAndPast1e8Flops)
{
  for (int threads : kThreadCounts) {
    SCOPED_TRACE(threads);
    BlasThreads blas(threads);
    const int n = 1500;
    std::vector<double> a = random_matrix(n, n, 3);
    std::vector<int> ipvt(n);
    int info = -1;
    std::string text =
        captured([&] { dgefab(a.data(), n, n, ipvt.data(), &info, nullptr, nullptr); });
    EXPECT_EQ(info, 0);
    // Golden totals of the count floor(k^2 / 2) + (n - k) k.
    std::string want = " pivot step 100 flops = 7405800\n";
    // The printed figure is the sum over the steps so far: for k = 1 to 100 the halves add up to
    // 169150 and the products (1500 - k) k to 7236650, together 7405800.
    EXPECT_EQ(text.substr(0, want.size()), want);
    for (const char *line :
         {" pivot step 1000 flops = 583833000\n", " pivot step 1098 flops = 684099201\n",
          " pivot step 1100 flops = 686188800\n", " pivot step 1490 flops = 1114312145\n",
          " pivot step 1500 flops = 1125562000\n"})
      EXPECT_NE(text.find(line), std::string::npos) << line;
    int lines = 0;
    for (char ch : text)
      lines += ch == '\n';
    // Fifteen lines fall on the hundreds, the last step among them. Five more come where over 1e8
    // flops have passed since the previous line, one in each hundred after step 1000: step 1098
    // stands 100266201 past step 1000.
    EXPECT_EQ(lines, 20);
  }
}

TEST(GaussLu, UnitLowerForwardSolveAddsTheStoredNegatedMultipliers)
{
  // L = [1 0 0; -2 1 0; 3 -1 1] is stored as its negated multipliers (2, -3; 1).
  const double l[9] = {9, 2, -3, //
                       9, 9, 1,  //
                       9, 9, 9};
  double v[3] = {1, 0, 4}; // L y = v has y = (1, 2, 3)
  // The first column gives v[1] = 0 + 2 * 1 = 2 and v[2] = 4 - 3 * 1 = 1, then the second gives
  // v[2] = 1 + 1 * 2 = 3. The nines mark the diagonal and above, which must not enter the result.
  dsl_unitl(l, 3, 3, v);
  EXPECT_EQ(v[0], 1.0);
  EXPECT_EQ(v[1], 2.0);
  EXPECT_EQ(v[2], 3.0);
}

} // namespace
