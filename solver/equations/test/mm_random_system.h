// Random dense systems driven through the mm_ interface, for the tests of every back end:
// the coefficients arrive in random order, each as two halves, and load case 0 carries part of
// the first right side, as the constraint elimination's transformation case does.
#pragma once

#include "equations/mm_manager.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

struct RandomSystem {
  int n = 0;
  std::vector<double> a;              // n x n, column by column
  std::vector<std::vector<double>> b; // right sides of load cases 1, 2, ...
};

/// A random matrix with entries in [-1, 1] (well conditioned in practice) and nrhs right sides.
inline RandomSystem
make_random_system(int n, int nrhs, unsigned seed)
{
  RandomSystem s;
  s.n = n;
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  s.a.resize(size_t(n) * n);
  for (double &v : s.a)
    v = u(rng);
  s.b.assign(nrhs, std::vector<double>(n));
  for (auto &rhs : s.b)
    for (double &v : rhs)
      v = u(rng);
  return s;
}

/// Column 'dependent' becomes column 0 plus twice column 1, as computed in floating point: a
/// singular matrix whose factorization meets no exactly zero pivot.
inline void
make_dependent_column(RandomSystem &s, int dependent)
{
  for (int i = 0; i < s.n; i++)
    s.a[size_t(dependent) * s.n + i] = s.a[i] + 2.0 * s.a[size_t(s.n) + i];
}

/// Every odd column scaled by col and every third row by row (right sides too): the units of two
/// kinds of unknown and of one kind of equation changed, the conditioning the same.
inline void
rescale_units(RandomSystem &s, double col, double row)
{
  for (int j = 0; j < s.n; j++)
    for (int i = 0; i < s.n; i++)
      s.a[size_t(j) * s.n + i] *= (j % 2 ? col : 1.0) * (i % 3 == 0 ? row : 1.0);
  for (auto &rhs : s.b)
    for (int i = 0; i < s.n; i += 3)
      rhs[i] *= row;
}

/// Sets up the manager for s and passes every coefficient and right side. Returns what
/// mm_finish_setup returned.
inline int
load_random_system(const RandomSystem &s, unsigned seed)
{
  mm_start_setup();
  int id;
  for (int k = 0; k < s.n; k++) {
    mm_get_eqn_id(&id);
    mm_get_dof_id(&id);
  }
  for (size_t c = 0; c <= s.b.size(); c++)
    mm_get_case(&id);
  int result = mm_finish_setup();
  if (result != 0)
    return result;

  std::vector<size_t> order(s.a.size() * 2);
  for (size_t k = 0; k < order.size(); k++)
    order[k] = k / 2;
  std::mt19937 rng(seed);
  std::shuffle(order.begin(), order.end(), rng);
  for (size_t k : order)
    mm_add_to_coefficient(int(k % s.n), int(k / s.n), s.a[k] / 2);

  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (int i = 0; i < s.n; i++) {
    double t = u(rng);
    mm_set_case(0, i, t);
    mm_add_to_case(1, i, s.b[0][i] - t);
  }
  for (size_t c = 1; c < s.b.size(); c++)
    for (int i = 0; i < s.n; i++)
      mm_set_case(int(c + 1), i, s.b[c][i]);
  return 0;
}

/// The solution of load case c (1-based like the cases) read back through the manager.
inline std::vector<double>
solution_of_case(const RandomSystem &s, int c)
{
  std::vector<double> x(s.n, NAN);
  for (int j = 0; j < s.n; j++)
    mm_get_dof_value(c, j, &x[j]);
  return x;
}

/// The largest relative residual |A x - b| / (|A| |x| + |b|) (infinity norms) over all cases.
inline double
worst_relative_residual(const RandomSystem &s)
{
  double worst = 0;
  double anorm = 0;
  for (int i = 0; i < s.n; i++) {
    double row = 0;
    for (int j = 0; j < s.n; j++)
      row += std::fabs(s.a[size_t(j) * s.n + i]);
    anorm = std::max(anorm, row);
  }
  for (size_t c = 0; c < s.b.size(); c++) {
    std::vector<double> x = solution_of_case(s, int(c + 1));
    for (double v : x)
      if (!std::isfinite(v))
        return INFINITY;
    double res = 0, xn = 0, bn = 0;
    for (int i = 0; i < s.n; i++) {
      double r = -s.b[c][i];
      for (int j = 0; j < s.n; j++)
        r += s.a[size_t(j) * s.n + i] * x[j];
      res = std::max(res, std::fabs(r));
      xn = std::max(xn, std::fabs(x[i]));
      bn = std::max(bn, std::fabs(s.b[c][i]));
    }
    worst = std::max(worst, res / (anorm * xn + bn));
  }
  return worst;
}
