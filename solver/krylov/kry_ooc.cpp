// The Krylov iteration on the matrix of the coefficient file, read in column blocks, with the
// clusters of the equation-system facade sorted as the submatrix reader needs them.
#include "base/tul_error.h"
#include "equations/gm_facade.h"
#include "equations/mm_iterative.h"
#include "krylov/kry_cases.h"
#include "krylov/kry_solver.h"
#include "ooc_iter/ooc_iter_file.h"

#include <cstdlib>

namespace {

void
multiply(void *, int n, double *y, const double *v)
{
  oc_dense_yAx(n, y, v);
}

void
multiply_t(void *, int n, double *y, const double *v)
{
  oc_dense_yATx(n, y, v);
}

void
submatrix(void *, int n, int m, const int *ids, double *out)
{
  get_oc_reduced_A(n, m, ids, out);
}

void
cluster(void *, int i, int *count, int *centre, int *list)
{
  get_connectivity(i, count, centre, list);
  if (*centre >= 0)
    sh_srt(*count, list);
}

void
prepare(void *)
{
  prepare_for_it_solution();
}

KryMatrix
out_of_core(int n)
{
  return KryMatrix{n, 1, 0.0, nullptr, multiply, multiply_t, submatrix, cluster, prepare};
}

} // namespace

void
iterative_solution(int scheme,
                   int n,
                   double *,
                   double *x0,
                   double *b,
                   double *residual,
                   double *ratio,
                   int *status)
{
  KryMatrix m = out_of_core(n);
  kry_iterative_solution(scheme, &m, x0, b, residual, ratio, status, 0);
}

void
iterative_solution_cases(int scheme, int n, double *, int ncases, double *cases, int *status)
{
  KryMatrix m = out_of_core(n);
  kry_solve_cases(scheme, &m, ncases, cases, status);
}
