// The equation-system facade: every call of the assembly and the driver passed to the one
// sparse/dense split object.
#include "equations/gm_facade.h"

#include "equations/dm_split.h"

#include <cassert>
#include <cmath>

namespace {

struct FacadeState {
  DmSplit *dm;
};

// Constant initialization: the pointer is already null before any static constructor in the
// program runs.
constinit FacadeState g_gm = {nullptr};

DmSplit *
dm()
{
  assert(g_gm.dm && "gm_init must come first");
  return g_gm.dm;
}

} // namespace

void
gm_init(void)
{
  // Pointers obtained earlier from gm_object dangle after this; on the first call the argument is
  // null.
  DM_destroy(g_gm.dm);
  g_gm.dm = DM_create();
}

DmSplit *
gm_object(void)
{
  // Bypasses dm(), so asking before gm_init yields null instead of tripping the assertion.
  return g_gm.dm;
}

void
gm_mm_announcement(void)
{}

int
gm_get_dof(int *dof)
{
  *dof = DM_get_dof(dm());
  // Read back through the pointer, so dof must not be null even when only the return value is
  // wanted.
  return *dof;
}

int
gm_get_eqn(int *eqn)
{
  *eqn = DM_get_eqn(dm());
  return *eqn;
}

void
gm_add_to_coff(int eqn, int dof, double value)
{
  DM_add_to_coff(dm(), eqn, dof, value);
}

void
gm_add_to_coffs(int count, const int *eqns, const int *dofs, const double *values)
{
  DM_add_to_coffs(dm(), count, eqns, dofs, values);
}

void
gm_add_to_block(int rows, const int *eqns, int cols, const int *dofs, const double *values)
{
  DM_add_to_block(dm(), rows, eqns, cols, dofs, values);
}

void
gm_add_to_panel(int rows, const int *eqns, int cols, const int *dofs, const double *values, int ld)
{
  DM_add_to_panel(dm(), rows, eqns, cols, dofs, values, ld);
}

void
gm_add_to_rhs(int load_case, int eqn, double value)
{
  DM_add_to_rhs(dm(), load_case, eqn, value);
}

void
gm_triangularize(int ncases)
{
  DM_switch_to_dense_mode(dm(), ncases);
}

void
gm_assign_dofs_and_equations(void)
{}

void
gm_pass_closed_coefficients(void)
{}

void
gm_set_rhs(int load_case, int eqn, double value)
{
  DM_set_rhs(dm(), load_case, eqn, value);
}

void
gm_clear_rhs(int)
{
  DM_clear_rhs(dm());
}

void
gm_factor(void)
{
  DM_factor(dm());
}

void
gm_backsub(void)
{
  DM_backsub(dm());
}

void
gm_solve(void)
{
  // Back-substitution works with the factors, so the order is fixed.
  DM_factor(dm());
  DM_backsub(dm());
}

void
gm_iterative_solve(int scheme)
{
  DM_iterative_solve(dm(), scheme);
}

void
gm_retrieve(int load_case)
{
  DM_retrieve(dm(), load_case);
}

int
gm_get_dof_value(int, int dof, double *value)
{
  return DM_get_dof_value(dm(), dof, value);
}

void
get_connectivity(int i, int *count, int *centre, int *list)
{
  DM_get_connectivity(dm(), i, count, centre, list);
}

// Shell's method (D. L. Shell, "A high-speed sorting procedure", CACM 2(7), 1959) with the gap
// halved floor(log2 n) times from n, so that the last pass has gap 1.
void
sh_srt(int n, int *a)
{
  // Also keeps log(0) = -inf out of the int conversion below.
  if (n < 2)
    return;
  // The factor is 1/ln 2 cut slightly short, so powers of two land just under an integer; the
  // small addend lifts them back. For n = 8 the product is about 2.9999999: without the addend two
  // passes (gaps 4, 2) would leave a unsorted, with it gap 1 follows.
  int passes = int(std::floor(std::log(double(n)) * 1.442695 + 0.00001));
  int gap = n;
  for (int pass = 0; pass < passes; pass++) {
    gap /= 2;
    for (int i = gap; i < n; i++) {
      int t = a[i];
      int j = i;
      // Testing j >= gap first keeps the index from going negative.
      while (j >= gap && t < a[j - gap]) {
        a[j] = a[j - gap];
        j -= gap;
      }
      a[j] = t;
    }
  }
}
