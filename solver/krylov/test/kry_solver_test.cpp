#include "krylov/kry_solver.h"

#include "krylov/kry_precond.h"
#include "krylov/test/kry_fixture.h"

#include <gtest/gtest.h>

#include <random>

namespace {

struct Solve {
  std::vector<double> x;
  double residual = -1.0, ratio = -1.0;
  int status = -99;
  std::string text;
};

Solve
solve(int scheme, DenseSystem &s, const std::vector<double> &b, bool clusters = true, int reuse = 0)
{
  Solve out;
  out.x = b;
  std::vector<double> x0(s.n, 0.0);
  KryMatrix a = record_of(s, clusters);
  out.text = captured([&] {
    kry_iterative_solution(scheme, &a, x0.data(), out.x.data(), &out.residual, &out.ratio,
                           &out.status, reuse);
  });
  return out;
}

double
relative_error(const std::vector<double> &x, const std::vector<double> &ref)
{
  double num = 0.0, den = 0.0;
  for (size_t i = 0; i < x.size(); i++) {
    num += (x[i] - ref[i]) * (x[i] - ref[i]);
    den += ref[i] * ref[i];
  }
  return std::sqrt(num / den);
}

std::vector<double>
random_vector(int n, unsigned seed)
{
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<double> b(n);
  for (double &v : b)
    v = u(gen);
  return b;
}

// An upwind convection-diffusion operator: strongly non-symmetric, not diagonally dominant by
// rows in the transpose, with slowly decaying coupling.
DenseSystem
convection_system(int n)
{
  DenseSystem s;
  s.n = n;
  s.a.assign(static_cast<size_t>(n) * n, 0.0);
  for (int i = 0; i < n; i++) {
    s.at(i, i) = 3.0;
    if (i > 0)
      s.at(i, i - 1) = -2.2;
    if (i + 1 < n)
      s.at(i, i + 1) = -0.6;
    if (i + 5 < n)
      s.at(i, i + 5) = 0.3;
  }
  return s;
}

// The cyclic shift: every Krylov method that relies on A's spectrum gets no grip on it.
DenseSystem
shift_system(int n)
{
  DenseSystem s;
  s.n = n;
  s.a.assign(static_cast<size_t>(n) * n, 0.0);
  for (int i = 0; i < n; i++)
    s.at((i + 1) % n, i) = 1.0;
  return s;
}

const int kSchemes[] = {KRY_CG, KRY_CGNR, KRY_BICG, KRY_CGS, KRY_GMRES, KRY_QMR, KRY_TFQMR};
const int kNonSymmetricSchemes[] = {KRY_CGNR, KRY_BICG, KRY_CGS, KRY_GMRES, KRY_QMR, KRY_TFQMR};

// CG needs a symmetric positive definite P A: a symmetric A with a constant diagonal under the
// diagonal preconditioner.
TEST(KrySolver, ConjugateGradientsConvergeOnASymmetricSystem)
{
  DenseSystem s = random_system(40, 31);
  for (int i = 0; i < 40; i++) {
    for (int j = 0; j < i; j++) {
      s.at(i, j) *= 0.3;
      s.at(j, i) = s.get(i, j);
    }
    s.at(i, i) = 6.0;
  }
  std::vector<double> b = random_vector(40, 9);
  Solve r = solve(KRY_CG, s, b, false);
  EXPECT_EQ(r.status, KRY_CONVERGED);
  EXPECT_LT(relative_error(r.x, direct_solve(s, b)), 1e-9);
}

TEST(KrySolver, EverySchemeConvergesOnARandomNonSymmetricSystem)
{
  DenseSystem s = random_system(60, 21);
  neighbour_clusters(s, 1);
  std::vector<double> b = random_vector(60, 5);
  std::vector<double> ref = direct_solve(s, b);
  for (int scheme : kNonSymmetricSchemes) {
    Solve r = solve(scheme, s, b);
    EXPECT_EQ(r.status, KRY_CONVERGED) << scheme;
    EXPECT_LT(relative_error(r.x, ref), 1e-9) << scheme;
    EXPECT_LT(r.ratio, 1e-9) << scheme;
    EXPECT_NE(r.text.find("Total preconditioner time = "), std::string::npos);
    EXPECT_NE(r.text.find("Total iteration time = "), std::string::npos);
    EXPECT_NE(r.text.find("Total solution time = "), std::string::npos);
  }
}

TEST(KrySolver, NonSymmetricSchemesConvergeOnAConvectionOperator)
{
  DenseSystem s = convection_system(90);
  neighbour_clusters(s, 0);
  std::vector<double> b = random_vector(90, 8);
  std::vector<double> ref = direct_solve(s, b);
  for (int scheme : kNonSymmetricSchemes) {
    for (bool clusters : {true, false}) {
      Solve r = solve(scheme, s, b, clusters);
      EXPECT_EQ(r.status, KRY_CONVERGED) << scheme << " clusters " << clusters;
      EXPECT_LT(relative_error(r.x, ref), 1e-8) << scheme << " clusters " << clusters;
    }
  }
}

// The stopping bound holds for the recurrence residual of the preconditioned system.
TEST(KrySolver, ResidualMeetsTheStoppingBound)
{
  DenseSystem s = random_system(30, 2);
  neighbour_clusters(s, 1);
  std::vector<double> b = random_vector(30, 3);
  Solve r = solve(KRY_CGS, s, b);
  ASSERT_EQ(r.status, KRY_CONVERGED);
  double big = 0.0;
  for (double v : s.a)
    big = std::fmax(big, std::fabs(v));
  double bnorm = 0.0, xnorm = 0.0;
  for (int i = 0; i < 30; i++) {
    bnorm += b[i] * b[i];
    xnorm += r.x[i] * r.x[i];
  }
  double abP = crs_infty_norm(kry_preconditioner());
  EXPECT_LT(r.residual, KRY_STOP_TOL * abP * (std::sqrt(xnorm) * big + std::sqrt(bnorm)));
  // The in-core run prints the four scalars of the bound when the test passes.
  EXPECT_NE(r.text.find(", "), std::string::npos);
  // Progress lines "iteration,residual" count from 0.
  EXPECT_NE(r.text.find("\n0,"), std::string::npos);
}

TEST(KrySolver, ZeroRightSideGivesTheZeroSolution)
{
  DenseSystem s = random_system(12, 4);
  neighbour_clusters(s, 1);
  std::vector<double> b(12, 0.0);
  int before = error_count();
  for (int scheme : kSchemes) {
    Solve r = solve(scheme, s, b);
    EXPECT_EQ(r.status, KRY_CONVERGED) << scheme;
    EXPECT_EQ(r.x, b) << scheme;
  }
  EXPECT_EQ(error_count(), before);
}

// Breakdown and the iteration limit are reported with their real outcome and counted, and the
// iterate reached stays the solution.
TEST(KrySolver, BreakdownsAndTheLimitAreReportedAsFailures)
{
  DenseSystem s = shift_system(45);
  std::vector<double> b(45, 0.0);
  b[0] = 1.0;
  struct Case {
    int scheme;
    int outcome;
  };
  const Case cases[] = {
      {KRY_CG, KRY_BREAKDOWN_2},   // p . A p = e1 . e2 = 0
      {KRY_BICG, KRY_BREAKDOWN_2}, // p~ . A p = 0
      {KRY_CGS, KRY_BREAKDOWN_2},  // r~ . A p = 0
      {KRY_GMRES, KRY_STAGNATION}, // restarted at 20 < 45: stagnates
  };
  for (const Case &c : cases) {
    int before = error_count();
    Solve r = solve(c.scheme, s, b, false);
    EXPECT_EQ(r.status, c.outcome) << c.scheme;
    EXPECT_EQ(error_count(), before + 1) << c.scheme;
    EXPECT_NE(r.text.find(c.outcome == KRY_STAGNATION ? "stagnated" : "broke down"),
              std::string::npos)
        << r.text.substr(r.text.size() > 300 ? r.text.size() - 300 : 0);
  }
}

// The amplitude of a flexibility set: a row of its own (amplitude = load) whose column loads
// the rest of the system. With the load on that row the shadow residual of CGS, BiCG and QMR
// turns orthogonal to the residual after one step; the scheme restarts from the iterate
// reached and converges.
TEST(KrySolver, ABreakdownWithProgressRestartsFromTheIterate)
{
  const int n = 31;
  DenseSystem s = random_system(n, 23);
  for (int j = 0; j < n - 1; j++)
    s.at(n - 1, j) = 0.0;
  s.at(n - 1, n - 1) = 1.0;
  neighbour_clusters(s, 1);
  std::vector<double> b(n, 0.0);
  b[n - 1] = 1.0;
  const std::vector<double> want = direct_solve(s, b);
  for (int scheme : {KRY_BICG, KRY_CGS, KRY_QMR}) {
    int before = error_count();
    Solve r = solve(scheme, s, b);
    EXPECT_EQ(r.status, KRY_CONVERGED) << scheme;
    EXPECT_EQ(error_count(), before) << scheme;
    EXPECT_NE(r.text.find("restarting from the iterate reached"), std::string::npos) << scheme;
    EXPECT_LT(relative_error(r.x, want), 1e-9) << scheme;
  }
}

// A cluster that misses its own centre gives P zero rows there: the preconditioned test passes
// while those equations are unsolved. The check on the system itself refuses the result.
TEST(KrySolver, ConvergenceOfThePreconditionedSystemAloneIsAFailure)
{
  DenseSystem s = random_system(12, 8);
  neighbour_clusters(s, 1);
  s.clusters[1] = {0, 1, 2};
  std::vector<double> b = random_vector(12, 5);
  int before = error_count();
  Solve r = solve(KRY_GMRES, s, b);
  EXPECT_EQ(r.status, KRY_FALSE_CONVERGENCE);
  EXPECT_EQ(error_count(), before + 1);
  EXPECT_NE(r.text.find(" Residual of the system "), std::string::npos);
  EXPECT_NE(r.text.find("does not solve the system"), std::string::npos);
}

// The rows of one node scaled by 1e3 with no load on them: the cluster preconditioner undoes
// the scale, so the preconditioned test passes while b - A x on those rows is a thousand times
// what the test saw. The schemes iterate on with a tightened test to the bound.
TEST(KrySolver, RowsThePreconditionerWeighsFarBelowTheOthersAreIteratedOn)
{
  const int n = 30;
  DenseSystem s = random_system(n, 41);
  neighbour_clusters(s, 1);
  std::vector<double> b = random_vector(n, 17);
  for (int i = 12; i < 15; i++) {
    for (int j = 0; j < n; j++)
      s.at(i, j) *= 1e3;
    b[i] = 0.0;
  }
  const std::vector<double> want = direct_solve(s, b);
  for (int scheme : {KRY_BICG, KRY_CGS, KRY_GMRES, KRY_QMR}) {
    int before = error_count();
    Solve r = solve(scheme, s, b);
    EXPECT_EQ(r.status, KRY_CONVERGED) << scheme;
    EXPECT_EQ(error_count(), before) << scheme;
    EXPECT_NE(r.text.find(": iterating on to "), std::string::npos) << scheme;
    EXPECT_LT(relative_error(r.x, want), 1e-7) << scheme;
  }
}

// One row with entries near 1e31 (a node a rounding away from a symmetry plane) must not loosen
// the test of the others: every scheme ends at the direct solution, judged by the true residual.
TEST(KrySolver, AHugeEntryDoesNotLoosenTheStoppingTest)
{
  const int n = 16;
  DenseSystem s = random_system(n, 31);
  neighbour_clusters(s, 1);
  s.at(n - 1, n - 1) = 1e31;
  std::vector<double> b = random_vector(n, 3);
  const std::vector<double> want = direct_solve(s, b);
  for (int scheme : {KRY_BICG, KRY_CGS, KRY_GMRES, KRY_QMR, KRY_TFQMR}) {
    int before = error_count();
    Solve r = solve(scheme, s, b);
    EXPECT_EQ(r.status, KRY_CONVERGED) << scheme;
    EXPECT_EQ(error_count(), before) << scheme;
    EXPECT_LT(relative_error(r.x, want), 1e-7) << scheme;
  }
}

TEST(KrySolver, IterationLimitEndsWithTheClosingLine)
{
  // CGNR on the normal equations of an ill-conditioned operator needs far more than the limit.
  const int n = 300;
  DenseSystem s;
  s.n = n;
  s.a.assign(static_cast<size_t>(n) * n, 0.0);
  for (int i = 0; i < n; i++) {
    s.at(i, i) = 2.0;
    if (i > 0)
      s.at(i, i - 1) = -1.0;
    if (i + 1 < n)
      s.at(i, i + 1) = -1.0;
  }
  s.at(0, n - 1) = 0.5;
  std::vector<double> b = random_vector(n, 13);
  int before = error_count();
  Solve r = solve(KRY_CGNR, s, b, false);
  EXPECT_EQ(r.status, KRY_ITERATION_LIMIT);
  EXPECT_EQ(kry_last_iterations(), KRY_ITERMAX);
  EXPECT_EQ(error_count(), before + 1);
  EXPECT_NE(r.text.find("\n1000,"), std::string::npos);
  EXPECT_NE(r.text.find("iteration limit of 1000"), std::string::npos);
}

TEST(KrySolver, UnknownSchemeLeavesTheStartVectorAndFails)
{
  DenseSystem s = random_system(9, 6);
  neighbour_clusters(s, 1);
  std::vector<double> b = random_vector(9, 1);
  int before = error_count();
  Solve r = solve(7, s, b);
  EXPECT_EQ(r.status, KRY_UNKNOWN_SCHEME);
  EXPECT_EQ(r.x, std::vector<double>(9, 0.0));
  EXPECT_NE(r.text.find(" UNKNOWN choice of ITERATIVE SCHEME. /n"), std::string::npos);
  EXPECT_EQ(error_count(), before + 1);
}

TEST(KrySolver, ReuseKeepsThePreconditionerOfTheSameOrder)
{
  DenseSystem s = random_system(30, 17);
  neighbour_clusters(s, 1);
  std::vector<double> b1 = random_vector(30, 1), b2 = random_vector(30, 2);
  solve(KRY_GMRES, s, b1);
  int calls = s.cluster_calls;
  EXPECT_EQ(calls, 30);
  Solve r = solve(KRY_GMRES, s, b2, true, 1);
  EXPECT_EQ(s.cluster_calls, calls);
  EXPECT_EQ(r.status, KRY_CONVERGED);
  EXPECT_LT(relative_error(r.x, direct_solve(s, b2)), 1e-9);
  DenseSystem other = random_system(27, 3);
  neighbour_clusters(other, 1);
  solve(KRY_GMRES, other, random_vector(27, 4), true, 1);
  EXPECT_EQ(other.cluster_calls, 27); // another order: rebuilt
  kry_release();
}

} // namespace
