/*
 * Stands in for the solver behind the dense manager by recording what arrives in one shared
 * FakeBackend. Allocation sizes the cases and row logs, coefficients are logged without being
 * summed, and the solve functions do nothing.
 */
#include "equations/test/fake_backend.h"

#include "equations/mm_backend.h"
#include "equations/mm_manager.h"

FakeBackend &
fake_backend()
{
  static FakeBackend fake;
  return fake;
}

int
mmb_out_of_core(void)
{
  return fake_backend().out_of_core;
}

int
mmb_allocate(int n, int ncases)
{
  FakeBackend &f = fake_backend();
  // Counted before the failure check, so refused attempts are included.
  f.allocations++;
  if (f.allocation_fails)
    return 0;
  f.n = n;
  f.cases.assign(ncases, std::vector<double>(n, 0.0));
  f.rows.assign(size_t(n), {});
  return 1;
}

void
mmb_report_storage(FILE *out)
{
  fprintf(out, " storage\n");
}

void
mmb_release(void)
{
  // The coefficient logs and counters survive the release.
  fake_backend().cases.clear();
  fake_backend().n = 0;
}

void
mmb_add_coefficient(int i, int j, double v)
{
  FakeBackend &f = fake_backend();
  // Separate row vectors let threads append at once, as long as no two write the same row.
  if (f.by_row)
    f.rows[size_t(i)].push_back({i, j, v});
  else
    f.coefficients.push_back({i, j, v});
}

void
mmb_add_coefficients(int count, const int *rows, const int *cols, const double *values)
{
  for (int k = 0; k < count; k++)
    mmb_add_coefficient(rows[k], cols[k], values[k]);
}

int
mmb_rows_apart(void)
{
  return fake_backend().by_row ? 1 : 0;
}

void
mmb_prefetch(int, int)
{}

// Every coefficient goes through mmb_add_coefficient, where the fake records it.
double *
mmb_columns(int *n)
{
  *n = 0;
  return nullptr;
}

double *
mmb_case(int c)
{
  return fake_backend().cases.empty() ? nullptr : fake_backend().cases[c].data();
}

void
mmb_case_was_set(int, double)
{
  fake_backend().sets_seen++;
}

void
mm_factor(void)
{}

void
mm_backsub(void)
{}

void
mm_solve(int)
{}

void
set_solver_buffer_size(int)
{}

void
mm_set_scratch_directory(const char *)
{}
