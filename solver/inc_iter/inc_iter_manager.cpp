// Storage of the in-core iterative back end of the dense system manager (tul_inc_iter).
#include "equations/mm_backend.h"
#include "equations/mm_manager.h"
#include "inc_iter/inc_iter_state.h"

#include <cstdio>
#include <cstdlib>

namespace {

constinit IncIterState g_inc = {0, 0, nullptr, nullptr, nullptr};

} // namespace

IncIterState &
inc_iter_state(void)
{
  return g_inc;
}

int
mmb_out_of_core(void)
{
  return 0;
}

// Returns nonzero only when all three arrays exist. Earlier pointers are overwritten, so a system
// already held has to be released first; after a failure mmb_release frees whatever was obtained.
int
mmb_allocate(int n, int ncases)
{
  g_inc.n = n;
  g_inc.ncases = ncases;
  // Zeroed storage lets coefficients be added from the start. The size_t factors matter: order
  // 50000 needs 2.5e9 entries, more than an int holds.
  g_inc.a = static_cast<double *>(calloc(size_t(n) * size_t(n), sizeof(double)));
  if (!g_inc.a)
    return 0;
  g_inc.cases = static_cast<double *>(calloc(size_t(ncases) * size_t(n), sizeof(double)));
  g_inc.x = static_cast<double *>(calloc(size_t(n), sizeof(double)));
  return g_inc.cases && g_inc.x;
}

void
mmb_report_storage(FILE *out)
{
  fprintf(out, " A %p cases %p x %p\n", static_cast<void *>(g_inc.a),
          static_cast<void *>(g_inc.cases), static_cast<void *>(g_inc.x));
}

void
mmb_release(void)
{
  free(g_inc.a);
  free(g_inc.cases);
  free(g_inc.x);
  // Clearing the pointers makes a repeated release free only nulls and lets mmb_case answer null.
  g_inc = {0, 0, nullptr, nullptr, nullptr};
}

void
mmb_add_coefficient(int i, int j, double v)
{
  g_inc.a[size_t(j) * size_t(g_inc.n) + size_t(i)] += v;
}

void
mmb_add_coefficients(int count, const int *rows, const int *cols, const double *values)
{
  for (int k = 0; k < count; k++)
    g_inc.a[size_t(cols[k]) * size_t(g_inc.n) + size_t(rows[k])] += values[k];
}

// Each coefficient is an addition to its own matrix entry.
int
mmb_rows_apart(void)
{
  return 1;
}

double *
mmb_columns(int *n)
{
  *n = 0;
  return nullptr;
}

void
mmb_prefetch(int i, int j)
{
  // The second argument 1 announces a write, as the coming addition updates the entry.
  __builtin_prefetch(g_inc.a + size_t(j) * size_t(g_inc.n) + size_t(i), 1);
}

double *
mmb_case(int c)
{
  return g_inc.cases ? g_inc.cases + size_t(c) * size_t(g_inc.n) : nullptr;
}

void
mmb_case_was_set(int, double)
{}

// Nothing is left to do here, because mm_solve already solves every load case in place.
void
mm_backsub(void)
{}

void
set_solver_buffer_size(int)
{}

void
mm_set_scratch_directory(const char *)
{}
