// The Krylov solve through the dense system manager and a real storage back end, shared by the
// tests of the in-core and the out-of-core adapters. Each test file defines backend_setup and
// backend_cases for its back end.
#pragma once

#include "equations/mm_manager.h"
#include "equations/test/mm_random_system.h"
#include "krylov/kry_cases.h"
#include "krylov/kry_solver.h"
#include "krylov/test/kry_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

extern int g_fake_dense_size;
extern int g_fake_cluster_calls;

/// Prepares the back end before a system is set up (scratch directory, buffer).
void backend_setup(int n);
/// The order, in-core matrix (null out of core), case count and case block of the back end.
void backend_cases(int *n, double **a, int *ncases, double **cases);

inline RandomSystem
dominant_system(int n, int nrhs, unsigned seed)
{
  RandomSystem s = make_random_system(n, nrhs, seed);
  for (int i = 0; i < n; i++)
    for (int j = 0; j < n; j++)
      s.a[size_t(j) * n + i] *= std::abs(i / 3 - j / 3) <= 1 ? 1.0 : 0.05;
  for (int i = 0; i < n; i++)
    s.a[size_t(i) * n + i] += 5.0;
  return s;
}

inline std::vector<double>
reference(const RandomSystem &s, int c)
{
  DenseSystem d;
  d.n = s.n;
  d.a = s.a;
  return direct_solve(d, s.b[c - 1]);
}

inline void
expect_close(const std::vector<double> &x, const std::vector<double> &want, double tol)
{
  for (size_t i = 0; i < x.size(); i++)
    EXPECT_NEAR(x[i], want[i], tol * (1.0 + std::fabs(want[i]))) << i;
}

struct KryBackend : ::testing::Test {
  void SetUp() override
  {
    mm_release();
  }
  void TearDown() override
  {
    mm_release();
    kry_release();
  }
};

// The manager's solve with each scheme word's number agrees with a direct solve.
TEST_F(KryBackend, EverySchemeSolvesTheManagersSystem)
{
  const int n = 36;
  for (int scheme = 1; scheme <= 6; scheme++) {
    RandomSystem s = dominant_system(n, 1, 40 + scheme);
    g_fake_dense_size = n;
    backend_setup(n);
    std::string text = captured([&] {
      load_random_system(s, 3);
      mm_solve(scheme);
    });
    EXPECT_NE(text.find("\n ITERATIVE SOLUTION STATUS = 0 \n"), std::string::npos) << scheme;
    expect_close(solution_of_case(s, 1), reference(s, 1), 1e-9);
    mm_release();
  }
}

// Every load case is solved, with one preconditioner build for all of them.
TEST_F(KryBackend, AllLoadCasesAreSolved)
{
  const int n = 30;
  RandomSystem s = dominant_system(n, 3, 77);
  g_fake_dense_size = n;
  backend_setup(n);
  int status = -5;
  g_fake_cluster_calls = 0;
  std::string text = captured([&] {
    load_random_system(s, 5);
    int order, ncases;
    double *a, *cases;
    backend_cases(&order, &a, &ncases, &cases);
    ASSERT_EQ(ncases, 4);
    for (int i = 0; i < n; i++) { // fold the transformation case, as every solve does
      cases[n + i] += cases[i];
      cases[i] = 0.0;
    }
    iterative_solution_cases(KRY_CGS, order, a, ncases, cases, &status);
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(g_fake_cluster_calls, n); // one build: a query per dense position
  for (int c = 1; c <= 3; c++)
    expect_close(solution_of_case(s, c), reference(s, c), 1e-9);
}

// A case without load (no base load in a flexibility run, or an unused amplitude) has the
// zero solution; the cases around it are still solved.
TEST_F(KryBackend, AZeroCaseStaysZeroAndTheOthersAreSolved)
{
  const int n = 24;
  RandomSystem s = dominant_system(n, 3, 91);
  std::fill(s.b[1].begin(), s.b[1].end(), 0.0);
  g_fake_dense_size = n;
  backend_setup(n);
  int status = -5;
  std::string text = captured([&] {
    load_random_system(s, 4);
    int order, ncases;
    double *a, *cases;
    backend_cases(&order, &a, &ncases, &cases);
    for (int i = 0; i < n; i++) {
      cases[n + i] += cases[i];
      cases[i] = 0.0;
    }
    iterative_solution_cases(KRY_GMRES, order, a, ncases, cases, &status);
  });
  EXPECT_EQ(status, 0);
  EXPECT_NE(text.find(" Load case 2 has a zero right side: its solution is zero\n"),
            std::string::npos);
  expect_close(solution_of_case(s, 1), reference(s, 1), 1e-9);
  for (double v : solution_of_case(s, 2))
    EXPECT_EQ(v, 0.0);
  expect_close(solution_of_case(s, 3), reference(s, 3), 1e-9);
}

inline void
solve_with_scheme(int scheme)
{
  tul_set_output(stderr);
  RandomSystem s = dominant_system(12, 1, 5);
  g_fake_dense_size = 12;
  backend_setup(12);
  load_random_system(s, 6);
  mm_solve(scheme);
  exit(0);
}

// Through the whole chain, a solve that cannot succeed prints its real outcome and ends the
// run with a non-zero status.
TEST_F(KryBackend, AFailedSolveEndsTheRun)
{
  EXPECT_EXIT(solve_with_scheme(7), ::testing::ExitedWithCode(1),
              "ITERATIVE SCHEME(.|\n)*ITERATIVE SOLUTION STATUS = 2 (.|\n)*HALTING");
  EXPECT_EXIT(solve_with_scheme(4), ::testing::ExitedWithCode(0), "");
}
