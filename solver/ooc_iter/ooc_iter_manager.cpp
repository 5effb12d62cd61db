// Storage of the out-of-core iterative back end of the dense system manager (tul_ooc_iter).
#include "equations/mm_backend.h"
#include "equations/mm_manager.h"
#include "ooc/ocf_file.h"
#include "ooc_iter/ooc_iter_file.h"
#include "ooc_iter/ooc_iter_state.h"

#include "base/tul_error.h"

#include <cstdio>
#include <cstdlib>

namespace {

constinit OocIterState g_oit = {0, 0, nullptr, nullptr, nullptr};

} // namespace

OocIterState &
ooc_iter_state(void)
{
  return g_oit;
}

int
mmb_out_of_core(void)
{
  return 1;
}

int
mmb_allocate(int n, int ncases)
{
  g_oit.n = n;
  g_oit.ncases = ncases;
  g_oit.cases = static_cast<double *>(calloc(size_t(ncases) * size_t(n), sizeof(double)));
  g_oit.x = static_cast<double *>(calloc(size_t(n), sizeof(double)));
  g_oit.z = static_cast<double *>(calloc(size_t(n), sizeof(double)));
  return g_oit.cases && g_oit.x && g_oit.z;
}

void
mmb_report_storage(FILE *out)
{
  fprintf(out, " cases %p x %p z %p\n", static_cast<void *>(g_oit.cases),
          static_cast<void *>(g_oit.x), static_cast<void *>(g_oit.z));
}

void
mmb_release(void)
{
  free(g_oit.cases);
  free(g_oit.x);
  free(g_oit.z);
  g_oit = {0, 0, nullptr, nullptr, nullptr};
  ooc_iter_close();
}

void
mmb_add_coefficient(int i, int j, double v)
{
  cinsert(g_oit.n, i, j, v);
}

void
mmb_add_coefficients(int count, const int *rows, const int *cols, const double *values)
{
  for (int k = 0; k < count; k++)
    cinsert(g_oit.n, rows[k], cols[k], values[k]);
}

// Coefficients pass through the one insertion cache of the coefficient file.
int
mmb_rows_apart(void)
{
  return 0;
}

double *
mmb_columns(int *n)
{
  *n = 0;
  return nullptr;
}

void
mmb_prefetch(int, int)
{}

double *
mmb_case(int c)
{
  return g_oit.cases ? g_oit.cases + size_t(c) * size_t(g_oit.n) : nullptr;
}

void
mmb_case_was_set(int, double)
{}

void
mm_backsub(void)
{}

void
set_solver_buffer_size(int megabytes)
{
  ooc_iter_set_buffer_bytes(double(megabytes) * 1.024e6);
  // The size prints from the double: a request beyond the range of int stays readable.
  fprintf(tul_output(), " \n buffer size set to %.0f \n", double(ooc_iter_buffer_bytes()));
}

void
mm_set_scratch_directory(const char *command_file)
{
  ocf_set_directory(command_file);
}
