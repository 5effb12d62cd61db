#include "equations/mm_manager.h"

#include "base/tul_error.h"
#include "equations/mm_check.h"
#include "equations/test/mm_random_system.h"

#include <gtest/gtest.h>

#include <string>

// A matrix that cannot be allocated must come back as a null pointer, also under the address
// sanitizer, so that the manager can report it.
extern "C" const char *
__asan_default_options()
{
  return "allocator_may_return_null=1";
}

namespace {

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

struct GaussManager : ::testing::Test {
  void SetUp() override
  {
    mm_release();
  }
  void TearDown() override
  {
    mm_release();
  }
};

TEST_F(GaussManager, SolvesRandomSystemsToRoundingThroughTheManager)
{
  for (int n : {1, 2, 7, 60, 200}) {
    SCOPED_TRACE(n);
    RandomSystem s = make_random_system(n, 2, 100u + n);
    std::string text;
    text = captured([&] {
      ASSERT_EQ(load_random_system(s, n), 0);
      mm_solve(3);
    });
    EXPECT_LT(worst_relative_residual(s), 1e-12);
    EXPECT_NE(text.find("\n FACTORING order " + std::to_string(n) +
                        " system \n"
                        "\n STARTING FACTORING with ge_solver\n"
                        " Factoring with dgefab\n"),
              std::string::npos);
    EXPECT_NE(text.find("\n FACTOR STATUS = 0 \n"), std::string::npos);
    EXPECT_NE(text.find("\n STARTING BACKSUB with ge_solver \n"), std::string::npos);
    mm_release();
  }
}

TEST_F(GaussManager, EachBacksubFoldsCaseZeroAgainAndResolves)
{
  const int n = 30;
  RandomSystem s = make_random_system(n, 1, 5);
  captured([&] {
    load_random_system(s, 9);
    mm_factor();
    mm_backsub();
  });
  std::vector<double> x1 = solution_of_case(s, 1);
  std::vector<double> t(n);
  for (int i = 0; i < n; i++)
    mm_get_dof_value(0, i, &t[i]);

  captured([] { mm_backsub(); });
  // Now A y = x1 + t.
  std::vector<double> y = solution_of_case(s, 1);
  for (int i = 0; i < n; i++) {
    double r = -(x1[i] + t[i]);
    for (int j = 0; j < n; j++)
      r += s.a[size_t(j) * n + i] * y[j];
    EXPECT_NEAR(r, 0.0, 1e-11) << i;
  }
}

void
solve_singular()
{
  tul_set_output(stderr);
  const int n = 5;
  RandomSystem s = make_random_system(n, 1, 1);
  for (int i = 0; i < n; i++)
    s.a[size_t(2) * n + i] = 0.0; // column 3 is zero
  load_random_system(s, 2);
  mm_solve(0);
  exit(0);
}

TEST_F(GaussManager, AZeroPivotEndsTheRunInsteadOfReturningRightSides)
{
  EXPECT_EXIT(solve_singular(), ::testing::ExitedWithCode(1),
              "FACTOR STATUS = 3 (.|\n)*zero pivot at step 3(.|\n)*HALTING DUE TO ERRORS");
}

void
solve_dependent(int n)
{
  tul_set_output(stderr);
  RandomSystem s = make_random_system(n, 1, 4);
  make_dependent_column(s, n - 1);
  load_random_system(s, 2);
  mm_solve(0);
  exit(0);
}

// A singular matrix whose pivots are rounding noise: the factorization answers status 0 and
// the solutions would be noise times 1e16; the check solve refuses them.
TEST_F(GaussManager, ANearlySingularSystemEndsTheRunAfterTheCheckSolve)
{
  for (int n : {40, 150}) {
    SCOPED_TRACE(n);
    EXPECT_EXIT(solve_dependent(n), ::testing::ExitedWithCode(1),
                "FACTOR STATUS = 0 (.|\n)*SOLUTION CHECK: relative error [0-9.]+e[+-][0-9]+ "
                "(.|\n)*singular to working precision(.|\n)*HALTING DUE TO ERRORS");
  }
}

// Units of 1e-11 on half the unknowns and 1e6 on a third of the equations change nothing: the
// check is measured column by column in the matrix's own scale.
TEST_F(GaussManager, TheCheckSolvePassesWellConditionedSystemsInAnyUnits)
{
  // Column units leave the check unchanged; row units change the conditioning of the scaled
  // matrix (more for the orthogonal factorization than for the pivoted one) but stay far inside
  // the tolerance.
  struct Case {
    double col, row, bound;
  };
  for (const Case &c : {Case{1.0, 1.0, 1e-12}, Case{1e-11, 1.0, 1e-12}, Case{1e9, 1.0, 1e-12},
                        Case{1e-11, 1e6, 0.1 * kMmCheckTolerance}}) {
    SCOPED_TRACE(c.col);
    SCOPED_TRACE(c.row);
    RandomSystem s = make_random_system(80, 2, 21);
    rescale_units(s, c.col, c.row);
    std::string text = captured([&] {
      load_random_system(s, 3);
      mm_solve(0);
    });
    EXPECT_LT(worst_relative_residual(s), 1e-12);
    size_t at = text.find("SOLUTION CHECK: relative error ");
    ASSERT_NE(at, std::string::npos);
    EXPECT_LT(std::stod(text.substr(at + 31)), c.bound);
    mm_release();
  }
}

void
set_up_huge_system()
{
  tul_set_output(stderr);
  mm_start_setup();
  int id;
  for (int k = 0; k < 20000000; k++) { // 3.2e15 bytes of matrix
    mm_get_eqn_id(&id);
    mm_get_dof_id(&id);
  }
  mm_get_case(&id);
  mm_get_case(&id);
  mm_finish_setup();
  exit(0);
}

TEST_F(GaussManager, AMatrixThatCannotBeAllocatedEndsWithStatusTwo)
{
  EXPECT_EXIT(set_up_huge_system(), ::testing::ExitedWithCode(2),
              "Equations = 20000000 (.|\n)* mmf Unable to allocate memory!!");
}

TEST_F(GaussManager, TheBufferSizeMeansNothingInCore)
{
  EXPECT_EQ(captured([] { set_solver_buffer_size(32); }), "");
}

} // namespace
