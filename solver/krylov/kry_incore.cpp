// The Krylov iteration on a matrix held in memory, column by column, with the clusters of the
// equation-system facade.
#include "krylov/kry_incore.h"
#include "base/tul_error.h"
#include "equations/gm_facade.h"
#include "equations/mm_iterative.h"
#include "krylov/kry_cases.h"
#include "krylov/kry_solver.h"

#include <cmath>
#include <cstdlib>

namespace {

void
multiply(void *data, int n, double *y, const double *v)
{
  const double *a = static_cast<const double *>(data);
  for (int i = 0; i < n; i++)
    y[i] = 0.0;
  // y accumulates one scaled column at a time, so it must start at zero and must not overlap v.
  for (int j = 0; j < n; j++) {
    const double *col = a + static_cast<size_t>(n) * j;
    double vj = v[j];
    if (vj != 0.0)
      for (int i = 0; i < n; i++)
        y[i] += col[i] * vj;
  }
}

// Each y[j] is the dot product of column j with v, so the transpose is never formed.
void
multiply_t(void *data, int n, double *y, const double *v)
{
  const double *a = static_cast<const double *>(data);
  for (int j = 0; j < n; j++) {
    const double *col = a + static_cast<size_t>(n) * j;
    double s = 0.0;
    for (int i = 0; i < n; i++)
      s += col[i] * v[i];
    y[j] = s;
  }
}

// Ids are zero-based and unchecked here; the cluster build rejects bad ones first. With n = 4 and
// ids {2, 0}, out[2] (k = 0, j = 1) takes a[2 + 4 * 0].
void
submatrix(void *data, int n, int m, const int *ids, double *out)
{
  const double *a = static_cast<const double *>(data);
  for (int j = 0; j < m; j++)
    for (int k = 0; k < m; k++)
      out[k + m * j] = a[ids[k] + static_cast<size_t>(n) * ids[j]];
}

void
cluster(void *, int i, int *count, int *centre, int *list)
{
  get_connectivity(i, count, centre, list);
}

} // namespace

KryMatrix
kry_incore_matrix(int n, double *a)
{
  double big = 0.0;
  // Widened before multiplying: n = 50000 gives 2.5e9 entries, beyond a 32-bit int.
  size_t total = static_cast<size_t>(n) * n;
  for (size_t k = 0; k < total; k++)
    if (std::fabs(a[k]) > big)
      big = std::fabs(a[k]);
  return KryMatrix{n, 0, big, a, multiply, multiply_t, submatrix, cluster, nullptr};
}

void
iterative_solution(int scheme,
                   int n,
                   double *a,
                   double *x0,
                   double *b,
                   double *residual,
                   double *ratio,
                   int *status)
{
  KryMatrix m = kry_incore_matrix(n, a);
  // The closing 0 forces a fresh preconditioner; b returns holding the iterate reached, even after
  // a failed iteration.
  kry_iterative_solution(scheme, &m, x0, b, residual, ratio, status, 0);
}

void
iterative_solution_cases(int scheme, int n, double *a, int ncases, double *cases, int *status)
{
  // One record serves all cases, so later solves reuse the first one's preconditioner. Case 0 is
  // skipped, and the first failure ends the loop.
  KryMatrix m = kry_incore_matrix(n, a);
  kry_solve_cases(scheme, &m, ncases, cases, status);
}
