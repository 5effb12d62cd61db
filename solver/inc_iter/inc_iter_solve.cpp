// The solve of the in-core iterative back end; kept apart from the storage so that a program
// or test that never solves does not need the Krylov library.
#include "base/tul_error.h"
#include "equations/mm_manager.h"
#include "inc_iter/inc_iter_state.h"
#include "krylov/kry_cases.h"

#include <cstdio>

void
mm_factor(void)
{
  fprintf(tul_output(), "\nAssigning CGS preconditioner for iterative solver.\n");
  mm_solve(3);
}

void
mm_solve(int scheme)
{
  IncIterState &s = inc_iter_state();
  if (!s.a || s.ncases < 2)
    return;
  FILE *out = tul_output();
  fprintf(out, "\n Solving the order %d system by an iterative scheme \n", s.n);
  double *c0 = s.cases, *c1 = s.cases + s.n;
  for (int i = 0; i < s.n; i++) {
    s.x[i] = 0.0;
    c1[i] += c0[i];
  }
  // Every load case is solved here, the flexibility loads among them: there is no separate
  // back-substitution in an iterative program.
  int status = -1;
  iterative_solution_cases(scheme, s.n, s.a, s.ncases, s.cases, &status);
  fprintf(out, "\n ITERATIVE SOLUTION STATUS = %d \n", status);
  fflush(out);
  // A solve that did not converge was reported and counted; its iterate is no solution, so
  // the run ends rather than writing it out.
  if (status != 0)
    halt_if_errors();
}
