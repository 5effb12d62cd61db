// An independent reference for the equation tests: Gaussian elimination with partial pivoting
// in long double on a full matrix.
#pragma once

#include <cmath>
#include <utility>
#include <vector>

/// Solves a x = b for a square n x n matrix held row by row (a[i][j]); false when a pivot is
/// exactly zero.
inline bool
oracle_solve(std::vector<std::vector<long double>> a,
             std::vector<long double> b,
             std::vector<long double> *x)
{
  size_t n = b.size();
  for (size_t k = 0; k < n; k++) {
    size_t p = k;
    for (size_t i = k + 1; i < n; i++)
      if (std::fabs(a[i][k]) > std::fabs(a[p][k]))
        p = i;
    if (a[p][k] == 0.0L)
      return false;
    std::swap(a[p], a[k]);
    std::swap(b[p], b[k]);
    for (size_t i = k + 1; i < n; i++) {
      long double f = a[i][k] / a[k][k];
      if (f == 0.0L)
        continue;
      for (size_t j = k; j < n; j++)
        a[i][j] -= f * a[k][j];
      b[i] -= f * b[k];
    }
  }
  x->assign(n, 0.0L);
  for (size_t k = n; k-- > 0;) {
    long double s = b[k];
    for (size_t j = k + 1; j < n; j++)
      s -= a[k][j] * (*x)[j];
    (*x)[k] = s / a[k][k];
  }
  return true;
}
