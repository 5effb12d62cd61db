/*
 * Points the backend tests at the matrix and cases held by the inc_iter state, copying neither.
 */
#include "inc_iter/inc_iter_state.h"
#include "krylov/test/kry_backend_test.h"

void
backend_setup(int)
{}

void
backend_cases(int *n, double **a, int *ncases, double **cases)
{
  IncIterState &s = inc_iter_state();
  *n = s.n;
  *a = s.a;
  *ncases = s.ncases;
  *cases = s.cases;
}
