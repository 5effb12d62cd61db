// The coefficient file of the out-of-core iterative program: coefficient insertion through the
// cache, and the blocks of columns the matrix products read.
#include "ooc_iter/ooc_iter_file.h"

#include "base/tul_error.h"
#include "ooc/ocf_cache.h"
#include "ooc/ocf_file.h"

#include <cblas.h>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

struct IterFileState {
  float buffer_bytes;
  bool requested; // the size was asked for, not the default
  int n;
  int width;      // columns per reader block; 0 until a reader needs the blocks
  double *blocks; // reader buffer of n * width doubles
};

constinit IterFileState g_itf = {1.6e7f, false, 0, 0, nullptr};

// Columns that bytes_per_column-sized columns leave room for, capped at n and at what an int
// position inside a block can address. A buffer below one column cannot work: the run ends.
int
columns_in_buffer(int n, double bytes_per_column)
{
  double cols = std::floor(double(g_itf.buffer_bytes) / bytes_per_column);
  if (cols < 1) {
    char text[160];
    snprintf(text, sizeof text,
             "solver buffer of %.0f bytes cannot hold one column of %d "
             "equations: at least %.0f bytes are needed",
             double(g_itf.buffer_bytes), n, bytes_per_column);
    mark_error_s(text);
    halt_if_errors();
  }
  int width = cols >= n ? n : int(cols);
  return width > INT_MAX / n ? INT_MAX / n : width;
}

void
out_of_memory()
{
  fprintf(tul_output(), " mmf Unable to allocate memory!!\n");
  fflush(tul_output());
  exit(2);
}

// A file that never received a coefficient is created all zero when first read.
void
ensure_file(int n)
{
  if (ocf_is_open())
    return;
  auto *zeros = static_cast<double *>(calloc(size_t(n), sizeof(double)));
  if (!zeros)
    out_of_memory();
  ocf_open(n, zeros, 1);
  free(zeros);
}

// Readers see the complete matrix: a live cache is applied and released first.
void
ensure_reader(int n)
{
  if (ocf_cache_active())
    prepare_for_it_solution();
  if (g_itf.blocks)
    return;
  g_itf.n = n;
  g_itf.width = columns_in_buffer(n, 8.0 * n);
  g_itf.blocks = static_cast<double *>(calloc(size_t(n) * size_t(g_itf.width), sizeof(double)));
  if (!g_itf.blocks)
    out_of_memory();
  if (!ocf_is_open())
    ocf_open(n, g_itf.blocks, g_itf.width);
}

} // namespace

void
cinsert(int n, int i, int j, double v)
{
  if (!ocf_cache_active()) {
    // Coefficients that arrive after a reader ran go into the file as it stands; the reader's
    // blocks give their memory back to the cache.
    free(g_itf.blocks);
    g_itf.blocks = nullptr;
    g_itf.width = 0;
    g_itf.n = n;
    int width = columns_in_buffer(n, 16.0 * n);
    double entries = std::floor(double(g_itf.buffer_bytes) / 32.0);
    // The cache never needs more entries than the matrix has: a larger request is cut.
    const double need = double(n) * double(n);
    if (entries > need) {
      if (g_itf.requested)
        fprintf(tul_output(), " buffer of %.0f bytes cut to the %.0f bytes of %d equations\n",
                double(g_itf.buffer_bytes), 32.0 * need, n);
      entries = need;
    }
    int capacity = entries > INT_MAX ? INT_MAX : entries < 1 ? 1 : int(entries);
    if (!ocf_cache_init(n, width, capacity))
      out_of_memory();
    if (!ocf_is_open())
      ocf_open(n, ocf_cache_buffer(), width);
  }
  ocf_cache_insert(i, j, v);
}

void
flush_cache(void)
{
  if (ocf_cache_active())
    ocf_cache_flush();
}

void
prepare_for_it_solution(void)
{
  flush_cache();
  cdone();
}

void
cdone(void)
{
  ocf_cache_release();
}

void
oc_dense_yAx(int n, double *y, const double *x)
{
  ensure_reader(n);
  for (int i = 0; i < n; i++)
    y[i] = 0.0;
  for (int first = 0; first < n; first += g_itf.width) {
    int w = n - first < g_itf.width ? n - first : g_itf.width;
    ocf_read_columns(first, w, g_itf.blocks);
    cblas_dgemv(CblasColMajor, CblasNoTrans, n, w, 1.0, g_itf.blocks, n, x + first, 1, 1.0, y, 1);
  }
}

void
oc_dense_yATx(int n, double *y, const double *x)
{
  ensure_reader(n);
  for (int first = 0; first < n; first += g_itf.width) {
    int w = n - first < g_itf.width ? n - first : g_itf.width;
    ocf_read_columns(first, w, g_itf.blocks);
    cblas_dgemv(CblasColMajor, CblasTrans, n, w, 1.0, g_itf.blocks, n, x, 1, 0.0, y + first, 1);
  }
}

void
get_oc_reduced_A(int n, int m, const int *ids, double *out)
{
  ensure_reader(n);
  for (int next = 0; next < m;) {
    int first = ids[next];
    int count = n - first < g_itf.width ? n - first : g_itf.width;
    ocf_read_columns(first, count, g_itf.blocks);
    for (; next < m && ids[next] < first + count; next++) {
      const double *col = g_itf.blocks + size_t(ids[next] - first) * size_t(n);
      for (int k = 0; k < m; k++)
        out[size_t(next) * m + k] = col[ids[k]];
    }
  }
}

void
GetnCol(int first, int count, int n, double *buf)
{
  ensure_file(n);
  ocf_read_columns(first, count, buf);
}

void
PutnCol(int first, int count, int n, const double *buf)
{
  ensure_file(n);
  ocf_write_columns(first, count, buf);
}

int
ooc_iter_block_width(void)
{
  return g_itf.width;
}

void
ooc_iter_close(void)
{
  ocf_cache_release();
  free(g_itf.blocks);
  g_itf.blocks = nullptr;
  g_itf.width = 0;
  g_itf.n = 0;
  ocf_close();
}

void
ooc_iter_set_buffer_bytes(double bytes)
{
  g_itf.buffer_bytes = static_cast<float>(bytes);
  g_itf.requested = true;
}

float
ooc_iter_buffer_bytes(void)
{
  return g_itf.buffer_bytes;
}
