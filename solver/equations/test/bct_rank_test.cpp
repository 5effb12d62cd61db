/*
 * Checks the rank that the bct functions report for stacks of constraint triples, and the text
 * they print. Each triple holds two 3 x 3 matrices p and q. A stack that is not empty is expected
 * to have three rows per triple, and three columns shared by the p matrices plus three for each q.
 * The helpers build triples and run init, add and evaluate in that order with the output captured.
 */
#include "equations/bct_rank.h"

#include "base/tul_error.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

template <typename F>
std::string
captured(F body)
{
  FILE *f = tmpfile();
  tul_set_output(f);
  body();
  tul_set_output(nullptr);
  // The output is detached before the file is read and closed, so nothing can be printed to a
  // closed stream later.
  std::string text;
  rewind(f);
  // An int keeps EOF distinct from every byte value.
  int c;
  while ((c = fgetc(f)) != EOF)
    text.push_back(static_cast<char>(c));
  fclose(f);
  return text;
}

using M3 = std::array<double, 9>; // column by column

constexpr M3 zero = {0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr M3 identity = {1, 0, 0, 0, 1, 0, 0, 0, 1};

M3
outer(const double *a, const double *b)
{
  // Index i + 3 * j puts a along the rows and b along the columns: a[2] * b[0] lands in m[2].
  M3 m;
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      m[i + 3 * j] = a[i] * b[j];
  return m;
}

M3
minus(const M3 &a, const M3 &b)
{
  M3 m;
  for (int k = 0; k < 9; k++)
    m[k] = a[k] - b[k];
  return m;
}

struct Triple {
  M3 p, q;
};

// A symmetry plane of normal n: the normal displacement and both tangential tractions given.
Triple
symmetry(double x, double y, double z)
{
  // The normal must have unit length for nn to be a projection. For (0, 0, 1), p keeps only the z
  // displacement and q is diag(1, 1, 0).
  double n[3] = {x, y, z};
  M3 nn = outer(n, n);
  return {nn, minus(identity, nn)};
}

struct RankResult {
  int rows, cols, rank;
  std::string text;
};

RankResult
rank_of(const std::vector<Triple> &triples)
{
  // The -1 values can't pass for a result, so a count that is not written shows up in the
  // comparison.
  RankResult r{-1, -1, -1, {}};
  r.text = captured([&] {
    bct_init();
    const double v[3] = {1.0, 2.0, 3.0};
    for (const Triple &t : triples)
      bct_add_3_constraints(t.p.data(), t.q.data(), v);
    bct_evaluate_rank(&r.rows, &r.cols, &r.rank);
  });
  return r;
}

int
error_count()
{
  int n = -1;
  get_error_count(&n);
  return n;
}

TEST(BctRank, KnownRanksOfConstructedStacks)
{
  std::mt19937 rng(4);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  auto random_m3 = [&] {
    M3 m;
    for (double &v : m)
      v = u(rng);
    return m;
  };
  // Rank-1 displacement rows: all three equations of a triple restrict one direction.
  auto one_direction = [&] {
    double c[3] = {u(rng), u(rng), u(rng)}, r[3] = {u(rng), u(rng), u(rng)};
    return Triple{outer(c, r), zero};
  };
  std::vector<Triple> fifteen;
  for (int t = 0; t < 15; t++)
    fifteen.push_back({random_m3(), random_m3()});
  const double s = std::sqrt(0.5);
  // The ranks follow from the shared p columns. Two planes with one normal give two tangential
  // rows each and the same normal row twice, so 2 + 2 + 1 = 5. Four one-direction triples have
  // only three displacement columns to act on, so the rank stops at 3.
  struct Case {
    const char *name;
    std::vector<Triple> triples;
    int rows, cols, rank;
  } cases[] = {
      {"displacements given", {{identity, zero}}, 3, 6, 3},
      {"tractions given", {{zero, identity}}, 3, 6, 3},
      {"cube edge, tractions on both faces", {{zero, identity}, {zero, identity}}, 6, 9, 6},
      {"cube edge, displacements on both faces", {{identity, zero}, {identity, zero}}, 6, 9, 3},
      {"two symmetry planes at right angles", {symmetry(1, 0, 0), symmetry(0, 1, 0)}, 6, 9, 6},
      {"three symmetry planes",
       {symmetry(1, 0, 0), symmetry(0, 1, 0), symmetry(0, 0, 1)},
       9,
       12,
       9},
      {"two symmetry planes with one normal", {symmetry(0, 0, 1), symmetry(0, 0, 1)}, 6, 9, 5},
      {"symmetry planes at 45 degrees", {symmetry(1, 0, 0), symmetry(s, s, 0)}, 6, 9, 6},
      {"two one-direction triples", {one_direction(), one_direction()}, 6, 9, 2},
      {"four one-direction triples",
       {one_direction(), one_direction(), one_direction(), one_direction()},
       12,
       15,
       3},
      {"fifteen random triples", fifteen, 45, 48, 45},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    RankResult r = rank_of(c.triples);
    EXPECT_EQ(r.rows, c.rows);
    EXPECT_EQ(r.cols, c.cols);
    EXPECT_EQ(r.rank, c.rank);
    EXPECT_EQ(r.text, "");
  }
}

TEST(BctRank, SixteenthTripleIsRefused)
{
  std::vector<Triple> triples(16, Triple{identity, identity});
  // Only the difference is compared, because the count may already include errors from earlier
  // tests.
  int before = error_count();
  RankResult r = rank_of(triples);
  EXPECT_EQ(error_count(), before + 1);
  EXPECT_EQ(r.text, " Error: bct dimension overflow 45 48 50 \n");
  EXPECT_EQ(r.rows, 45);
  EXPECT_EQ(r.cols, 48);
  EXPECT_EQ(r.rank, 45);
}

TEST(BctRank, RankZeroIsReportedWithTheTable)
{
  RankResult empty = rank_of({});
  EXPECT_EQ(empty.rank, 0);
  EXPECT_EQ(empty.rows, 0);
  EXPECT_EQ(empty.cols, 0);
  EXPECT_EQ(empty.text, " QR system Rank 0?!?!!? \n BC matrix (0 x 0) \n");

  RankResult none = rank_of({{zero, zero}});
  EXPECT_EQ(none.rank, 0);
  // A match at position 0 checks the start of the text only; the rows of the table after it are
  // not compared.
  EXPECT_EQ(none.text.rfind(" QR system Rank 0?!?!!? \n BC matrix (3 x 6) \n", 0), 0u) << none.text;
}

TEST(BctRank, ShowPrintsRowsWithTheirRightSides)
{
  // The factor 2 tells q's columns from p's in the printed rows.
  M3 two = {2, 0, 0, 0, 2, 0, 0, 0, 2};
  const double v[3] = {1.0, -2.5, 3.0};
  std::string text = captured([&] {
    bct_init();
    bct_add_3_constraints(identity.data(), two.data(), v);
    bct_show();
  });
  EXPECT_EQ(text, " BC matrix (3 x 6) \n"
                  "   1.0000    0.0000    0.0000    2.0000    0.0000    0.0000    1.0000 \n"
                  "   0.0000    1.0000    0.0000    0.0000    2.0000    0.0000   -2.5000 \n"
                  "   0.0000    0.0000    1.0000    0.0000    0.0000    2.0000    3.0000 \n");
}

} // namespace
