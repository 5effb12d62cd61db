// The dense system manager: dense ids for equations, unknowns and load cases, the gathering of
// coefficients and right sides, the solve by the back end and the values of the unknowns.
#include "equations/mm_manager.h"

#include "base/tul_error.h"
#include "equations/mm_backend.h"

#include <cstdio>
#include <cstdlib>

namespace {

struct ManagerState {
  int equations;
  int unknowns;
  int cases;
  int order;           // order of the allocated system; 0 until mm_finish_setup allocated it
  int allocated_cases; // cases that have storage
};

constinit ManagerState g_mm = {0, 0, 0, 0, 0};

// Every access is checked against what was allocated, not against the counters: after an
// ill-defined setup the counters may be nonzero while nothing exists to write into.
bool
case_ok(int c)
{
  return c >= 0 && c < (g_mm.order > 0 ? g_mm.allocated_cases : g_mm.cases);
}

bool
equation_ok(int i)
{
  return i >= 0 && i < g_mm.order;
}

void
invalid(const char *what, int value)
{
  fprintf(tul_output(), " Error: Invalid %s %d \n", what, value);
}

} // namespace

void
mm_start_setup(void)
{
  g_mm.equations = 0;
  g_mm.unknowns = 0;
  g_mm.cases = 0;
}

void
mm_get_eqn_id(int *id)
{
  *id = g_mm.equations++;
}

void
mm_get_dof_id(int *id)
{
  *id = g_mm.unknowns++;
}

void
mm_get_case(int *id)
{
  *id = g_mm.cases++;
}

int
mm_finish_setup(void)
{
  FILE *out = tul_output();
  if (g_mm.equations != g_mm.unknowns || g_mm.equations == 0 || g_mm.cases == 0) {
    fprintf(out, "  ERROR: ill-defined system: dofs %d eqns %d \n", g_mm.unknowns, g_mm.equations);
    return 1;
  }
  if (g_mm.order > 0) {
    mmb_release();
    g_mm.order = 0;
    g_mm.allocated_cases = 0;
  }
  fprintf(out, "  Allocating memory for linear system.\n");
  fprintf(out, "        Equations = %d \n", g_mm.equations);
  fprintf(out, "        Unknowns  = %d \n", g_mm.unknowns);
  fprintf(out, "        Cases     = %d \n", g_mm.cases);
  if (mmb_out_of_core())
    fprintf(out, " *** DENSE LINEAR SYSTEM STORAGE MODE: OUT OF CORE\n");
  if (!mmb_allocate(g_mm.equations, g_mm.cases)) {
    fprintf(out, " mmf Unable to allocate memory!!\n");
    fflush(out);
    exit(2);
  }
  g_mm.order = g_mm.equations;
  g_mm.allocated_cases = g_mm.cases;
  fprintf(out, "  (mmf allocation completed.)\n");
  mmb_report_storage(out);
  return 0;
}

void
mm_add_to_coefficient(int i, int j, double v)
{
  if (!equation_ok(i) || !equation_ok(j)) {
    fprintf(tul_output(), " mm_add_to_coefficient: i,j= %d %d eqns,dofs = %d %d\n", i, j,
            g_mm.unknowns, g_mm.equations);
    mark_error();
    halt_if_errors();
    return;
  }
  mmb_add_coefficient(i, j, v);
}

int
mm_order(void)
{
  return g_mm.order;
}

void
mm_add_to_coefficients(int count, const int *rows, const int *cols, const double *values)
{
  // A batch whose every index lies in the system goes to the back end in one call; otherwise
  // entry by entry, each refused one reported where it stands.
  bool valid = true;
  for (int k = 0; k < count && valid; k++)
    valid = equation_ok(rows[k]) && equation_ok(cols[k]);
  if (valid) {
    if (count > 0)
      mmb_add_coefficients(count, rows, cols, values);
    return;
  }
  for (int k = 0; k < count; k++) {
    if (!equation_ok(rows[k]) || !equation_ok(cols[k])) {
      mm_add_to_coefficient(rows[k], cols[k], values[k]);
      continue;
    }
    mmb_add_coefficient(rows[k], cols[k], values[k]);
  }
}

int
mm_rows_apart(void)
{
  return mmb_rows_apart();
}

double *
mm_columns(int *n)
{
  int order = 0;
  double *a = g_mm.order > 0 ? mmb_columns(&order) : nullptr;
  if (!a || order != g_mm.order)
    return nullptr;
  *n = order;
  return a;
}

double *
mm_case_values(int c)
{
  return g_mm.order > 0 && case_ok(c) ? mmb_case(c) : nullptr;
}

void
mm_prefetch_coefficient(int i, int j)
{
  if (equation_ok(i) && equation_ok(j))
    mmb_prefetch(i, j);
}

void
mm_add_to_case(int c, int i, double v)
{
  if (!case_ok(c) || !equation_ok(i)) {
    fprintf(tul_output(), " mm_add_to_case: case %d eqn %d limits %d %d \n", c, i, g_mm.cases,
            g_mm.equations);
    return;
  }
  mmb_case(c)[i] += v;
}

void
mm_set_case(int c, int i, double v)
{
  if (!case_ok(c)) {
    invalid("case", c);
    return;
  }
  if (!equation_ok(i)) {
    invalid("equation", i);
    return;
  }
  mmb_case(c)[i] = v;
  mmb_case_was_set(c, v);
}

void
mm_clear_case(int c)
{
  if (!case_ok(c)) {
    invalid("case", c);
    return;
  }
  double *v = g_mm.order > 0 ? mmb_case(c) : nullptr;
  if (!v) {
    fprintf(tul_output(), " mmf Error: Attempt to zeo a null array \n");
    return;
  }
  for (int i = 0; i < g_mm.order; i++)
    v[i] = 0.0;
}

int
mm_get_dof_value(int c, int j, double *value)
{
  if (!case_ok(c)) {
    invalid("case", c);
    return 0;
  }
  if (!equation_ok(j)) {
    invalid("equation", j);
    return 0;
  }
  *value = mmb_case(c)[j];
  return 1;
}

void
mm_release(void)
{
  mmb_release();
  g_mm = {0, 0, 0, 0, 0};
}
