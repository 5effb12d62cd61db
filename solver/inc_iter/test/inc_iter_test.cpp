#include "equations/mm_manager.h"
#include "krylov/kry_cases.h"

#include "base/tul_error.h"
#include "equations/test/mm_random_system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// What the stand-in for the Krylov solve saw.
struct SolveCall {
  int calls = 0;
  int scheme = -1;
  int n = 0;
  int ncases = 0;
  std::vector<std::vector<double>> b_in; // right sides of cases 1, 2, ...
  int outcome = 0;                       // what the stand-in reports
};
SolveCall g_call;

} // namespace

// Stands in for the Krylov library: replaces every case's right side b by A b, so that the
// test sees the matrix the manager assembled and the right sides it handed over.
void
iterative_solution_cases(int scheme, int n, double *a, int ncases, double *cases, int *status)
{
  g_call.calls++;
  g_call.scheme = scheme;
  g_call.n = n;
  g_call.ncases = ncases;
  g_call.b_in.clear();
  for (int c = 1; c < ncases; c++) {
    double *b = cases + size_t(c) * n;
    g_call.b_in.emplace_back(b, b + n);
    for (int i = 0; i < n; i++) {
      double s = 0;
      for (int j = 0; j < n; j++)
        s += a[size_t(j) * n + i] * g_call.b_in.back()[j];
      b[i] = s;
    }
  }
  *status = g_call.outcome;
  if (g_call.outcome != 0)
    mark_error_s("stand-in solve failed");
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

TEST(IncIter, SolveFoldsCaseZeroStartsFromZeroAndKeepsTheResultInCaseOne)
{
  mm_release();
  g_call = SolveCall{};
  const int n = 40;
  RandomSystem s = make_random_system(n, 2, 21);
  std::string text = captured([&] {
    ASSERT_EQ(load_random_system(s, 22), 0);
    mm_factor();
    mm_backsub(); // does nothing in the iterative programs
  });
  EXPECT_EQ(g_call.calls, 1);
  EXPECT_EQ(g_call.scheme, 3);
  EXPECT_EQ(g_call.n, n);
  EXPECT_EQ(g_call.ncases, 3);
  ASSERT_EQ(g_call.b_in.size(), 2u);
  for (int i = 0; i < n; i++)
    EXPECT_NEAR(g_call.b_in[0][i], s.b[0][i], 1e-15) << i;
  // Every case is solved, the later ones (flexibility loads) too.
  EXPECT_EQ(g_call.b_in[1], s.b[1]);
  for (int c = 1; c <= 2; c++) {
    std::vector<double> got = solution_of_case(s, c);
    for (int i = 0; i < n; i++) {
      double want = 0;
      for (int j = 0; j < n; j++)
        want += s.a[size_t(j) * n + i] * g_call.b_in[c - 1][j];
      EXPECT_NEAR(got[i], want, 1e-13) << i;
    }
  }
  EXPECT_NE(text.find("\nAssigning CGS preconditioner for iterative solver.\n"
                      "\n Solving the order 40 system by an iterative scheme \n"
                      "\n ITERATIVE SOLUTION STATUS = 0 \n"),
            std::string::npos);
  EXPECT_EQ(captured([] { set_solver_buffer_size(8); }), "");
  mm_release();
}

void
solve_failing(int outcome)
{
  tul_set_output(stderr);
  RandomSystem s = make_random_system(6, 1, 3);
  load_random_system(s, 4);
  g_call.outcome = outcome;
  mm_solve(2);
  exit(0);
}

// A solve that did not converge prints its real outcome and ends the run.
TEST(IncIter, ASolveThatFailsEndsTheRun)
{
  mm_release();
  EXPECT_EXIT(solve_failing(1), ::testing::ExitedWithCode(1),
              "ITERATIVE SOLUTION STATUS = 1 (.|\n)*HALTING");
  EXPECT_EXIT(solve_failing(0), ::testing::ExitedWithCode(0), "");
}

} // namespace
