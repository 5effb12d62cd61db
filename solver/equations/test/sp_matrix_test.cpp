/*
 * Tests the sparse matrix package: assembly through spGetElement, ordering and factorization,
 * solves on the factored part, row and column transfers, and misuse. Most tests describe a matrix
 * as a list of logical entries, which build turns into an SpMatrix under spread-out external
 * numbers. Results are then compared with a dense long double solution, a plain reference
 * factorization or the residual of the original entries. Elements must exist before
 * spOrderAndFactor, since adding one afterwards halts the run.
 */
#include "equations/sp_matrix.h"

#include "base/tul_error.h"
#include "equations/test/dense_oracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// Returns what body writes to the tul output, collected in a temporary file that is detached
// before it is read and closed.
template <typename F>
std::string
captured(F body)
{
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

// Entries at the same place add up, both in the sparse matrix and in dense_of. A zero value still
// creates an element, which matters to the pivot search.
struct Entry {
  int row, col; // logical, 0-based
  double value;
};

// A logical n x n matrix given by entries, held in a sparse matrix under external numbers
// ext(i) = 3 i + 2 (gaps on purpose), entries delivered in random order, each in two halves.
struct Built {
  int n = 0;
  SpMatrix *m = nullptr;
  std::vector<Entry> entries;
  ~Built()
  {
    spDestroy(m);
  }
  // Logical 0, 1, 2 become 2, 5, 8. External number 0 is never produced; it has a meaning of its
  // own, tested further down.
  static int ext(int i)
  {
    return 3 * i + 2;
  }
  // Length of a vector indexed directly by external number: for n = 3 the largest is 8, so 9
  // places.
  int full_size() const
  {
    return ext(n - 1) + 1;
  }
};

// Returns void because ASSERT_EQ leaves the function with a plain return.
void
build(Built *b, int n, std::vector<Entry> entries, unsigned seed)
{
  b->n = n;
  b->entries = entries;
  int error = -1;
  b->m = spCreate(0, 0, &error);
  ASSERT_EQ(error, SP_OKAY);
  std::vector<Entry> halves;
  for (const Entry &e : entries) {
    halves.push_back({e.row, e.col, e.value / 2});
    // The remainder is used instead of a second value / 2, so that the two parts add up to the
    // value again.
    halves.push_back({e.row, e.col, e.value - e.value / 2});
  }
  std::mt19937 rng(seed);
  std::shuffle(halves.begin(), halves.end(), rng);
  for (const Entry &e : halves)
    *spGetElement(b->m, Built::ext(e.row), Built::ext(e.col)) += e.value;
}

std::vector<std::vector<long double>>
dense_of(int n, const std::vector<Entry> &entries)
{
  std::vector<std::vector<long double>> a(n, std::vector<long double>(n, 0.0L));
  for (const Entry &e : entries)
    a[e.row][e.col] += e.value;
  return a;
}

// Diagonally dominant with random sparse off-diagonal entries, then rows shuffled, so that
// most pivots lie off the diagonal. Structural zeros on the diagonal are common.
std::vector<Entry>
random_nonsingular(int n, double density, unsigned seed)
{
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0), p(0.0, 1.0);
  std::vector<int> perm(n);
  for (int i = 0; i < n; i++)
    perm[i] = i;
  std::shuffle(perm.begin(), perm.end(), rng);
  std::vector<Entry> entries;
  for (int i = 0; i < n; i++) {
    double sum = 0;
    for (int j = 0; j < n; j++)
      if (j != i && p(rng) < density) {
        double v = u(rng);
        sum += std::fabs(v);
        entries.push_back({perm[i], j, v});
      }
    // The entry exceeds the sum of the other magnitudes in its row by 1, so the matrix is strictly
    // diagonally dominant before the row permutation and therefore nonsingular after it.
    entries.push_back({perm[i], i, (1.0 + sum) * (u(rng) < 0 ? -1 : 1)});
  }
  return entries;
}

// |A x - b| / (|A| |x| + |b|), infinity norms, accumulated in long double.
double
relative_residual(int n,
                  const std::vector<Entry> &entries,
                  const std::vector<double> &x,
                  const std::vector<double> &b)
{
  std::vector<long double> r(n, 0.0L), row_abs(n, 0.0L);
  // Starting from -b, the loop over the entries turns r into A x - b without a second pass.
  for (int i = 0; i < n; i++)
    r[i] = -(long double)b[i];
  for (const Entry &e : entries) {
    r[e.row] += (long double)e.value * x[e.col];
    row_abs[e.row] += std::fabs((long double)e.value);
  }
  long double rn = 0, an = 0, xn = 0, bn = 0;
  for (int i = 0; i < n; i++) {
    rn = std::max(rn, std::fabs(r[i]));
    an = std::max(an, row_abs[i]);
    xn = std::max(xn, (long double)std::fabs(x[i]));
    bn = std::max(bn, (long double)std::fabs(b[i]));
  }
  return double(rn / (an * xn + bn));
}

// Translates between logical order and vectors indexed by external number. The places for unused
// numbers stay zero.
std::vector<double>
solve_with(SpMatrix *m, int k, int full, const std::vector<double> &rhs_logical, int n)
{
  std::vector<double> rhs(full, 0.0), x(full, 0.0);
  for (int i = 0; i < n; i++)
    rhs[Built::ext(i)] = rhs_logical[i];
  spSolveSubmatrix(k, 1, 1, m, rhs.data(), x.data());
  std::vector<double> out(n);
  for (int i = 0; i < n; i++)
    out[i] = x[Built::ext(i)];
  return out;
}

TEST(SpMatrix, RandomNonsingularMatricesSolveLikeTheDenseReference)
{
  // The solver factors with the relative threshold 0.01, which lets elements grow by up to
  // 100 per step for the sake of sparsity; 0.5 keeps the factors close to partial pivoting.
  struct Case {
    int n;
    double density;
    unsigned seed;
    int diagonal_pivoting;
    double threshold;
    double residual_bound;
  } cases[] = {
      {1, 0.0, 1, 0, 0.01, 1e-15},    {2, 1.0, 2, 0, 0.01, 1e-15},   {7, 0.3, 3, 0, 0.01, 1e-13},
      {25, 0.1, 4, 0, 0.01, 1e-11},   {40, 0.05, 5, 0, 0.01, 1e-11}, {40, 0.4, 6, 0, 0.01, 1e-11},
      {60, 0.08, 7, 0, 0.01, 1e-11},  {60, 0.08, 7, 0, 0.5, 1e-15},  {30, 0.2, 8, 1, 0.01, 1e-11},
      {120, 0.02, 9, 0, 0.01, 1e-11}, {120, 0.02, 9, 0, 0.5, 1e-15}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "n " << c.n << " density " << c.density << " threshold " << c.threshold);
    Built b;
    build(&b, c.n, random_nonsingular(c.n, c.density, c.seed), c.seed + 100);
    ASSERT_EQ(spGetSize(b.m), c.n);
    EXPECT_EQ(spOrderAndFactor(b.m, nullptr, c.threshold, 0.0, c.diagonal_pivoting), SP_OKAY);
    EXPECT_EQ(spFactoredSteps(b.m), c.n);

    std::mt19937 rng(c.seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> rhs(c.n);
    std::vector<long double> rhs_l(c.n), ref;
    // Both solvers get the same double, so the reference answers exactly the problem the sparse
    // solver was given.
    for (int i = 0; i < c.n; i++)
      rhs_l[i] = rhs[i] = u(rng);
    ASSERT_TRUE(oracle_solve(dense_of(c.n, b.entries), rhs_l, &ref));
    std::vector<double> x = solve_with(b.m, c.n, b.full_size(), rhs, c.n);
    EXPECT_LT(relative_residual(c.n, b.entries, x, rhs), c.residual_bound);
    // The error in x may exceed the residual by the condition of the matrix, hence the factor 1e4:
    // with a bound of 1e-11 and a reference value of 1, the tolerance is 2e-7.
    for (int i = 0; i < c.n; i++)
      EXPECT_NEAR(x[i], double(ref[i]), 1e4 * c.residual_bound * (1 + std::fabs(double(ref[i]))))
          << i;
  }
}

// Declared ahead because the pivot sequence test uses it before its definition.
std::vector<Entry> rank_deficient(int n, int r, unsigned seed);

// The ordering and factorization rules applied by plain scans over a dense picture of the
// structure (present elements, zero-valued ones included), step by step: an independent
// reference for the pivot sequence, the fill-ins and the factor values.
struct ReferenceLu {
  int n = 0;
  // Structure is kept apart from value: an element whose value is or becomes zero stays present
  // and counts in the Markowitz numbers.
  std::vector<std::vector<char>> present;
  std::vector<std::vector<double>> value;
  // External number of the row or column now at each 0-based position; permuted along with the
  // data.
  std::vector<int> row_ext, col_ext;
  int steps = 0;
  int status = SP_OKAY;
};

// Widened before multiplying, so that large counts cannot overflow int.
long long
ref_product(int a, int b)
{
  return (long long)a * b;
}

// Factors in place. Each step looks for an acceptable singleton, then for the best Markowitz
// product, then falls back on the largest element met, and stops as singular if that fails too.
// Afterwards the diagonal holds reciprocal pivots, the part above it rows divided by their pivot,
// and the part below it the undivided columns.
void
reference_factor(ReferenceLu &r, double rel, double abs_threshold)
{
  const int n = r.n;
  auto &P = r.present;
  auto &V = r.value;
  for (int k = 0; k < n; k++) {
    // Elements in the active row or column besides the candidate itself, hence the start at -1: a
    // row with three elements counts 2, a singleton 0, an empty one -1.
    std::vector<int> mrow(n), mcol(n);
    for (int i = k; i < n; i++) {
      mrow[i] = mcol[i] = -1;
      for (int j = k; j < n; j++) {
        mrow[i] += P[i][j];
        mcol[i] += P[j][i];
      }
    }
    // Largest magnitude in the active column outside the candidate's row. It is 0 for a column
    // singleton, which therefore passes the relative test whenever its value is nonzero.
    auto largest_other = [&](int row, int col) {
      double m = 0;
      for (int i = k; i < n; i++)
        if (P[i][col] && i != row)
          m = std::max(m, std::fabs(V[i][col]));
      return m;
    };
    // Singletons are tried from the last position down to k and the first acceptable one wins;
    // changing the direction would change the pivot sequence.
    int pr = -1, pc = -1;
    for (int p = n - 1; p >= k && pr < 0; p--) {
      // A zero product means that row p or column p holds a single element. The element is then
      // the diagonal one or is searched for along that column or row. An empty line paired with a
      // singleton also gives zero, and an empty one with nothing to find leaves i at -1.
      if (ref_product(mrow[p], mcol[p]) != 0)
        continue;
      int i = -1, j = -1;
      if (P[p][p]) {
        i = j = p;
      } else if (mcol[p] == 0) {
        for (int t = k; t < n; t++)
          if (P[t][p])
            i = t, j = p;
      } else if (mrow[p] == 0) {
        for (int t = k; t < n; t++)
          if (P[p][t])
            i = p, j = t;
      }
      if (i < 0)
        continue;
      // A row singleton can fail here: 0.001 against 1.0 elsewhere in its column is refused at
      // threshold 0.01. Zero-valued singletons fail as well, since both comparisons are strict.
      double mag = std::fabs(V[i][j]);
      if (mag > abs_threshold && mag > rel * largest_other(i, j))
        pr = i, pc = j;
    }
    if (pr < 0) {
      long long best = INT64_MAX, ties = 0;
      double best_ratio = 0, largest_met = 0;
      int li = -1, lj = -1;
      bool done = false;
      for (int j = k; j < n && !done; j++) {
        double largest = 0;
        int largest_i = -1;
        // The column maximum is needed before any candidate in the column can be judged, so each
        // column is scanned twice.
        for (int i = k; i < n; i++)
          if (P[i][j] && std::fabs(V[i][j]) > largest)
            largest = std::fabs(V[i][j]), largest_i = i;
        // Remembered over all the columns scanned, whatever the threshold says; it is the pivot of
        // last resort. Strict comparison keeps the first of equals.
        if (largest > largest_met)
          largest_met = largest, li = largest_i, lj = j;
        for (int i = k; i < n && !done; i++) {
          if (!P[i][j])
            continue;
          double mag = std::fabs(V[i][j]);
          // The comparison refuses equality, so with threshold 1.0 even the largest element of a
          // column is turned down and the fallback below must supply the pivot.
          if (mag <= abs_threshold || mag <= rel * largest)
            continue;
          long long prod = ref_product(mrow[i], mcol[j]);
          if (prod > best)
            continue;
          if (prod < best) {
            // A smaller product always wins and restarts the tie count, however poor its ratio.
            best = prod, ties = 0, best_ratio = largest / mag, pr = i, pc = j;
          } else {
            // Among equal products the element nearest its column maximum wins: with a maximum of
            // 8, a value of 4 (ratio 2) replaces a value of 2 (ratio 4). The tie counts even when
            // it does not win.
            ties++;
            if (largest / mag < best_ratio)
              best_ratio = largest / mag, pr = i, pc = j;
          }
          // Cuts the search short: a product of 0 ends it at once, a product of 4 after 20 ties.
          // The columns left unscanned affect the choice, so this limit is part of the expected
          // sequence.
          done = ties >= 5 * best;
        }
      }
      // Factoring goes on with a pivot below the threshold, and the status keeps the warning
      // unless a later step finds the matrix singular.
      if (pr < 0 && largest_met > 0) {
        pr = li, pc = lj;
        r.status = SP_SMALL_PIVOT;
      }
    }
    // Nothing but zeros is left in the active part. r.steps keeps the number of completed steps.
    if (pr < 0) {
      r.status = SP_SINGULAR;
      return;
    }
    // Whole rows and columns are exchanged, finished parts included, so the factors already
    // computed follow their external numbers.
    std::swap(P[k], P[pr]);
    std::swap(V[k], V[pr]);
    std::swap(r.row_ext[k], r.row_ext[pr]);
    for (int i = 0; i < n; i++) {
      std::swap(P[i][k], P[i][pc]);
      std::swap(V[i][k], V[i][pc]);
    }
    std::swap(r.col_ext[k], r.col_ext[pc]);
    // With pivot 4 and a row element 2, the diagonal becomes 0.25 and the row element 0.5. The row
    // must be scaled before the update below uses it.
    V[k][k] = 1.0 / V[k][k];
    for (int j = k + 1; j < n; j++)
      if (P[k][j])
        V[k][j] *= V[k][k];
    for (int j = k + 1; j < n; j++) {
      if (!P[k][j])
        continue;
      for (int i = k + 1; i < n; i++) {
        if (!P[i][k])
          continue;
        if (P[i][j]) {
          V[i][j] -= V[k][j] * V[i][k];
        } else {
          // Fill-in: created wherever the pivot row and pivot column both have an element, even if
          // the product is zero. The counts of the next step include it.
          P[i][j] = 1;
          V[i][j] = -V[k][j] * V[i][k];
        }
      }
    }
    r.steps = k + 1;
  }
}

// Magnitudes over four decades and zero-valued elements, so that the threshold refuses many
// singletons and candidates; not necessarily regular.
std::vector<Entry>
random_wide(int n, unsigned seed)
{
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  std::vector<Entry> entries;
  for (int i = 0; i < n; i++) {
    // Gives every row at least one element, so that no row is missing from the sparse matrix. If
    // the loop below picks the same place, the zero adds nothing.
    entries.push_back({i, int(rng() % n), 0.0});
    for (int j = 0; j < n; j++)
      if (u(rng) < 0.08)
        entries.push_back({i, j, (u(rng) < 0.5 ? -1 : 1) * std::pow(10.0, -4.0 * u(rng))});
  }
  return entries;
}

TEST(SpMatrix, PivotSequenceAndFactorsFollowTheMarkowitzRules)
{
  struct Case {
    const char *name;
    std::vector<Entry> (*make)(int n, unsigned seed);
    int n;
    unsigned seed;
    double threshold;
  } cases[] = {
      {"nonsingular, sparse",
       [](int n, unsigned seed) { return random_nonsingular(n, 0.06, seed); }, 40, 11, 0.01},
      {"nonsingular, denser",
       [](int n, unsigned seed) { return random_nonsingular(n, 0.25, seed); }, 25, 12, 0.01},
      {"nonsingular, strict threshold",
       [](int n, unsigned seed) { return random_nonsingular(n, 0.15, seed); }, 30, 13, 0.5},
      {"every pivot below the threshold",
       [](int n, unsigned seed) { return random_nonsingular(n, 0.15, seed); }, 20, 14, 1.0},
      {"rank deficient", [](int n, unsigned seed) { return rank_deficient(n, 21, seed); }, 36, 15,
       0.01},
      {"rank deficient, few rows", [](int n, unsigned seed) { return rank_deficient(n, 4, seed); },
       30, 16, 0.01},
      {"wide magnitudes 1", random_wide, 40, 17, 0.01},
      {"wide magnitudes 2", random_wide, 40, 18, 0.1},
      {"wide magnitudes 3", random_wide, 60, 19, 0.01},
      {"wide magnitudes 4", random_wide, 60, 20, 0.3},
      {"wide magnitudes 5", random_wide, 80, 21, 0.01},
      // A row singleton refused against a large element of its column, acceptable once that
      // element's row was pivoted: it must be offered again.
      {"row singleton offered again", random_wide, 11, 5767, 0.01},
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  // Many small ones reach the rarer paths: singletons refused and later accepted, ties.
  for (unsigned seed = 100; seed < 400; seed++)
    all.push_back({"small wide magnitudes", random_wide, 4 + int(seed % 9), seed, 0.01});
  for (const Case &c : all) {
    SCOPED_TRACE(testing::Message() << c.name << " seed " << c.seed);
    Built b;
    build(&b, c.n, c.make(c.n, c.seed), c.seed);
    ReferenceLu r;
    r.n = c.n;
    r.present.assign(c.n, std::vector<char>(c.n, 0));
    r.value.assign(c.n, std::vector<double>(c.n, 0.0));
    std::map<int, int> position; // external number -> initial internal position
    for (int p = 1; p <= c.n; p++) {
      // Before ordering, one position stands for the same external number in rows and columns, so
      // a single map serves both.
      ASSERT_EQ(spExternalRow(b.m, p), spExternalColumn(b.m, p));
      position[spExternalRow(b.m, p)] = p - 1;
      r.row_ext.push_back(spExternalRow(b.m, p));
      r.col_ext.push_back(spExternalColumn(b.m, p));
    }
    for (const Entry &e : b.entries) {
      int i = position[Built::ext(e.row)], j = position[Built::ext(e.col)];
      r.present[i][j] = 1;
    }
    // The starting values are read from the matrix and not from the entries: repeated entries were
    // summed in shuffled order, and the reference must begin with the same rounding.
    for (int i = 0; i < c.n; i++)
      for (int j = 0; j < c.n; j++)
        if (r.present[i][j])
          r.value[i][j] = *spGetElement(b.m, r.row_ext[i], r.col_ext[j]);
    reference_factor(r, c.threshold, 0.0);

    EXPECT_EQ(spOrderAndFactor(b.m, nullptr, c.threshold, 0.0, 0), r.status);
    ASSERT_EQ(spFactoredSteps(b.m), r.steps);
    long present = 0;
    bool same_order = true;
    for (int p = 0; p < c.n; p++) {
      EXPECT_EQ(spExternalRow(b.m, p + 1), r.row_ext[p]) << "position " << p + 1;
      EXPECT_EQ(spExternalColumn(b.m, p + 1), r.col_ext[p]) << "position " << p + 1;
      // Remembered because a differing pivot order may leave some elements absent, and asking a
      // factored matrix for an absent element halts the whole run instead of failing one case.
      same_order = same_order && spExternalRow(b.m, p + 1) == r.row_ext[p] &&
                   spExternalColumn(b.m, p + 1) == r.col_ext[p];
    }
    // With the same pivots the structure is the same, so every element asked for exists.
    if (!same_order)
      continue;
    // Compared exactly, without a tolerance: the same operations in the same order must give the
    // same doubles.
    for (int i = 0; i < c.n; i++)
      for (int j = 0; j < c.n; j++)
        if (r.present[i][j]) {
          present++;
          EXPECT_EQ(*spGetElement(b.m, r.row_ext[i], r.col_ext[j]), r.value[i][j]);
        }
    // The loop shows that the expected elements are there; the count shows that there are no
    // others, fill-ins included.
    EXPECT_EQ(spElementCount(b.m), present);
  }
}

TEST(SpMatrix, ThresholdRefusesASmallPivotThatMarkowitzWouldPrefer)
{
  // (0, 0) is the only singleton of its row but tiny against its column: the threshold must
  // send the pivot elsewhere, or the solution loses every digit.
  const double eps = 1e-17;
  Built b;
  build(&b, 3, {{0, 0, eps}, {1, 0, 1.0}, {1, 1, 1.0}, {2, 1, 1.0}, {2, 2, 1.0}, {1, 2, 2.0}}, 1);
  // In column 0 the candidate 1e-17 stands against 1.0, far below 0.01 * 1.0, so it is refused
  // although its Markowitz product is 0.
  ASSERT_EQ(spOrderAndFactor(b.m, nullptr, 0.01, 0.0, 0), SP_OKAY);
  std::vector<long double> ref;
  ASSERT_TRUE(oracle_solve(dense_of(3, b.entries), {1.0L, 2.0L, 3.0L}, &ref));
  std::vector<double> x = solve_with(b.m, 3, b.full_size(), {1.0, 2.0, 3.0}, 3);
  for (int i = 0; i < 3; i++)
    EXPECT_NEAR(x[i], double(ref[i]), 1e-14 * (1 + std::fabs(double(ref[i]))));
}

TEST(SpMatrix, ArrowMatrixIsFactoredWithoutFillIn)
{
  // Dense first row and column: eliminating position 1 first would fill the whole matrix;
  // Markowitz pivoting takes the border last.
  const int n = 30;
  std::vector<Entry> entries;
  for (int i = 0; i < n; i++)
    entries.push_back({i, i, 4.0 + i});
  for (int i = 1; i < n; i++) {
    entries.push_back({0, i, 1.0});
    entries.push_back({i, 0, 1.0});
  }
  Built b;
  build(&b, n, entries, 3);
  // At the start a diagonal element off the border has product 1 * 1 = 1, one on the border 29 * 1
  // = 29, and the corner 29 * 29 = 841.
  ASSERT_EQ(spOrderAndFactor(b.m, nullptr, 0.01, 0.0, 0), SP_OKAY);
  EXPECT_EQ(spFillinCount(b.m), 0);
  EXPECT_EQ(spElementCount(b.m), long(entries.size()));
  std::vector<double> rhs(n, 1.0);
  std::vector<long double> ref;
  ASSERT_TRUE(oracle_solve(dense_of(n, entries), std::vector<long double>(n, 1.0L), &ref));
  std::vector<double> x = solve_with(b.m, n, b.full_size(), rhs, n);
  for (int i = 0; i < n; i++)
    EXPECT_NEAR(x[i], double(ref[i]), 1e-13);
}

// Rows 0..r-1 independent; the others hold only zero-valued elements.
std::vector<Entry>
rank_deficient(int n, int r, unsigned seed)
{
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0), p(0.0, 1.0);
  std::vector<Entry> entries;
  std::vector<int> cols(n);
  for (int j = 0; j < n; j++)
    cols[j] = j;
  std::shuffle(cols.begin(), cols.end(), rng);
  for (int i = 0; i < r; i++) {
    // Each of the first r rows gets a leading value between 3 and 4 in a column of its own, larger
    // than the other values, which stay within 1.
    entries.push_back({i, cols[i], 3.0 + p(rng)});
    for (int j = 0; j < n; j++)
      if (j != cols[i] && p(rng) < 0.25)
        entries.push_back({i, j, u(rng)});
  }
  // These elements take part in the structure and the counts but cannot become pivots unless
  // elimination gives them a nonzero value.
  for (int i = r; i < n; i++) {
    entries.push_back({i, i, 0.0});
    entries.push_back({i, cols[(i * 7) % n], 0.0});
  }
  return entries;
}

TEST(SpMatrix, RankDeficientMatrixStopsAfterRStepsAndItsFactorsEliminate)
{
  struct Case {
    int n, r;
    unsigned seed;
  } cases[] = {{5, 0, 1}, {6, 1, 2}, {12, 7, 3}, {30, 18, 4}, {30, 29, 5}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "n " << c.n << " r " << c.r);
    Built b;
    build(&b, c.n, rank_deficient(c.n, c.r, c.seed), c.seed);
    ASSERT_EQ(spOrderAndFactor(b.m, nullptr, 0.01, 0.0, 0), SP_SINGULAR);
    ASSERT_EQ(spFactoredSteps(b.m), c.r);
    int row = 0, col = 0;
    spWhereSingular(b.m, &row, &col);
    // spWhereSingular reports external numbers; they must belong to the first position that was
    // not factored, r + 1 counted from 1.
    EXPECT_EQ(spInternalRow(b.m, row), c.r + 1);
    EXPECT_EQ(spInternalColumn(b.m, col), c.r + 1);
    EXPECT_EQ(spExternalRow(b.m, c.r + 1), row);
    EXPECT_EQ(spExternalColumn(b.m, c.r + 1), col);

    // Eliminate: x(pivot columns) = particular - E x(others) must satisfy rows 0..r-1 for any
    // choice of the others.
    const int full = b.full_size();
    std::mt19937 rng(c.seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> rhs(full, 0.0), particular(full, 0.0), x(full, 0.0);
    for (int i = 0; i < c.r; i++)
      rhs[Built::ext(i)] = u(rng);
    spSolveSubmatrix(c.r, 1, 1, b.m, rhs.data(), particular.data());
    for (int p = 1; p <= c.r; p++)
      x[spExternalColumn(b.m, p)] = particular[spExternalColumn(b.m, p)];
    std::vector<double> values(full, 0.0), dense_values(full, 0.0);
    std::vector<int> listed(c.n);
    // Positions beyond r are the columns without a pivot. Each gets a random value, and its effect
    // on the pivot unknowns is subtracted.
    for (int p = c.r + 1; p <= c.n; p++) {
      int d = spExternalColumn(b.m, p);
      x[d] = u(rng);
      std::vector<double> column(full, 0.0);
      spExtractColumnEntries(b.m, d, column.data());
      spSolveSubmatrix(c.r, 0, 1, b.m, column.data(), dense_values.data());
      int count = -1;
      spSolveColumnSubmatrix(b.m, c.r, d, values.data(), listed.data(), &count);
      // The pattern-driven solve lists exactly the nonzeros of the full one, bit for bit.
      std::vector<int> expected;
      for (int e = 1; e < full; e++)
        if (dense_values[e] != 0.0)
          expected.push_back(e);
      // The expected list is built in ascending order, so the listed external numbers must come
      // sorted too.
      ASSERT_EQ(std::vector<int>(listed.begin(), listed.begin() + count), expected);
      for (int e : expected) {
        EXPECT_EQ(values[e], dense_values[e]);
        x[e] -= values[e] * x[d];
        // values serves the next column as well, so the places just used are cleared again.
        values[e] = 0.0;
      }
    }
    // Checked against the original entries, independently of the factors. With r = 0 there is no
    // equation to check.
    for (int i = 0; i < c.r; i++) {
      long double s = 0;
      for (const Entry &e : b.entries)
        if (e.row == i)
          s += (long double)e.value * x[Built::ext(e.col)];
      EXPECT_NEAR(double(s), rhs[Built::ext(i)], 1e-12) << "row " << i;
    }
  }
}

TEST(SpMatrix, DependentUnitRowsLeaveAnExactlyZeroRemainder)
{
  // x0 - x1 = 0, x1 - x2 = 0, x0 - x2 = 0 (the sum of the others), plus an empty fourth row.
  Built b;
  build(&b, 4,
        {{0, 0, 1.0},
         {0, 1, -1.0},
         {1, 1, 1.0},
         {1, 2, -1.0},
         {2, 0, 1.0},
         {2, 2, -1.0},
         {3, 3, 0.0}},
        5);
  // Elimination with values of 1 and -1 is exact, so the third row cancels to true zeros. A
  // rounding remainder would be nonzero and could pass as a third pivot with the absolute
  // threshold at 0.
  EXPECT_EQ(spOrderAndFactor(b.m, nullptr, 0.01, 0.0, 0), SP_SINGULAR);
  EXPECT_EQ(spFactoredSteps(b.m), 2);
}

TEST(SpMatrix, SpareElementForRowOrColumnZeroChangesNothing)
{
  Built b;
  build(&b, 2, {{0, 0, 2.0}, {1, 1, 3.0}}, 1);
  long elements = spElementCount(b.m);
  *spGetElement(b.m, 0, Built::ext(1)) = 5.0;
  *spGetElement(b.m, Built::ext(0), 0) += 7.0;
  // The spare element must read zero again although 5.0 and 7.0 were just written through it.
  EXPECT_EQ(*spGetElement(b.m, 0, 0), 0.0);
  EXPECT_EQ(spElementCount(b.m), elements);
  EXPECT_EQ(spGetSize(b.m), 2);
  ASSERT_EQ(spOrderAndFactor(b.m, nullptr, 0.01, 0.0, 0), SP_OKAY);
  // 2 / 2 and 3 / 3 give 1 exactly; a stray value reaching the real elements would show here.
  std::vector<double> x = solve_with(b.m, 2, b.full_size(), {2.0, 3.0}, 2);
  EXPECT_EQ(x[0], 1.0);
  EXPECT_EQ(x[1], 1.0);
}

TEST(SpMatrix, PackedRowLinksTheRowsOnceAndListsExternalColumns)
{
  Built b;
  build(&b, 3, {{1, 0, 4.0}, {1, 2, -1.5}, {0, 0, 1.0}, {2, 1, 2.0}}, 2);
  std::vector<int> cols(3);
  std::vector<double> vals(3);
  int n = 0;
  std::string text = captured([&] {
    spExtractPackedRow(b.m, Built::ext(1), cols.data(), vals.data(), &n);
    spExtractPackedRow(b.m, Built::ext(1), cols.data(), vals.data(), &n);
  });
  // Two calls but one message: the rows are linked on first use only.
  EXPECT_EQ(text, " linking rows ...\n");
  // Collected in a map so that the order in which the row is listed does not matter.
  std::map<int, double> row;
  for (int k = 0; k < n; k++)
    row[cols[k]] = vals[k];
  EXPECT_EQ(row, (std::map<int, double>{{Built::ext(0), 4.0}, {Built::ext(2), -1.5}}));
  // Elements created after linking join their rows.
  *spGetElement(b.m, Built::ext(1), Built::ext(1)) = 9.0;
  spExtractPackedRow(b.m, Built::ext(1), cols.data(), vals.data(), &n);
  EXPECT_EQ(n, 3);
  // No row has the external number 1000, which yields an empty row and no halt.
  spExtractPackedRow(b.m, 1000, cols.data(), vals.data(), &n);
  EXPECT_EQ(n, 0);
}

TEST(SpMatrix, FullVectorColumnTransfers)
{
  int error = -1;
  SpMatrix *m = spCreate(0, 0, &error);
  ASSERT_NE(m, nullptr);
  *spGetElement(m, 2, 4) = 1.0;
  std::vector<double> full = {0, 3.0, 0.5, 0.0, -2.0, 8.0};
  // Only rows 2 to 4 are taken, so the 3.0 in row 1 and the 8.0 in row 5 stay out. Row 2 already
  // holds 1.0 and becomes 1.5.
  ASSERT_EQ(spInsertFromFullCol(m, 4, full.data(), 2, 4), 1);
  std::vector<double> out(6, -1.0);
  spExtractColumnEntries(m, 4, out.data());
  // Rows without an element keep their -1.0. Row 3 is among them: its zero in the full vector
  // created no element.
  EXPECT_EQ(out, (std::vector<double>{-1.0, -1.0, 1.5, -1.0, -2.0, -1.0}));
  std::vector<double> acc(6, 1.0);
  spAddScaledColumn(m, 4, 2.0, acc.data());
  // Row 2 gives 1 + 2 * 1.5 = 4 and row 4 gives 1 + 2 * -2 = -3.
  EXPECT_EQ(acc, (std::vector<double>{1.0, 1.0, 4.0, 1.0, -3.0, 1.0}));
  spAddScaledColumn(m, 77, 2.0, acc.data()); // never seen: nothing
  spDestroy(m);
}

TEST(SpMatrix, CreateRefusesNegativeSizesAndComplexMatrices)
{
  int error = -1;
  EXPECT_EQ(spCreate(-1, 0, &error), nullptr);
  EXPECT_EQ(error, SP_PANIC);
  error = -1;
  EXPECT_EQ(spCreate(0, 1, &error), nullptr);
  EXPECT_EQ(error, SP_PANIC);
  SpMatrix *m = spCreate(40, 0, &error);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(error, SP_OKAY);
  // The size passed to spCreate does not count as rows: the matrix stays at size 0 until elements
  // are requested.
  EXPECT_EQ(spGetSize(m), 0);
  int row = -1, col = -1;
  spWhereSingular(m, &row, &col);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(col, 0);
  spDestroy(m);
}

// Factored identity matrix under external numbers 1 and 2. Its off-diagonal elements do not exist,
// so asking for (1, 2) means adding one.
SpMatrix *
factored_two_by_two()
{
  int error;
  SpMatrix *m = spCreate(0, 0, &error);
  *spGetElement(m, 1, 1) = 1.0;
  *spGetElement(m, 2, 2) = 1.0;
  spOrderAndFactor(m, nullptr, 0.01, 0.0, 0);
  return m;
}

TEST(SpMatrixDeathTest, MisuseReportsItsReasonAndEndsTheRun)
{
  struct Case {
    const char *reason;
    void (*misuse)();
  } cases[] = {
      {"ordering a matrix that is already factored",
       [] { spOrderAndFactor(factored_two_by_two(), nullptr, 0.01, 0.0, 0); }},
      {"solve beyond the factored steps",
       [] {
         // Places 0 to 2, enough for external numbers 1 and 2; the misuse is the request for 3
         // steps where 2 were factored.
         double v[3] = {0, 1, 1};
         spSolveSubmatrix(3, 1, 1, factored_two_by_two(), v, v);
       }},
      {"element added to a factored matrix", [] { spGetElement(factored_two_by_two(), 1, 2); }},
      {"negative row or column", [] { spGetElement(factored_two_by_two(), -1, 2); }},
      {"no matrix", [] { spOrderAndFactor(nullptr, nullptr, 0.01, 0.0, 0); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.reason);
    // File name and line number are matched loosely, so moving code does not break the test, while
    // the reason must appear word for word.
    std::string pattern = std::string("sparse: panic in file `sp_[a-z]+\\.cpp' at line [0-9]+\\.\n"
                                      "sparse: ") +
                          c.reason + "\n >>>> TUL HALTING DUE TO ERRORS <<<<";
    EXPECT_EXIT(c.misuse(), testing::ExitedWithCode(1), pattern);
  }
}

} // namespace
