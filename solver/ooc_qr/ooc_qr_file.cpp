#include "ooc_qr/ooc_qr_file.h"

#include "base/tul_error.h"
#include "ooc/ocf_cache.h"
#include "ooc/ocf_file.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>

namespace {

struct QrFileState {
  float buffer_bytes;
};

constinit QrFileState g_qrf = {3.36e7f};

} // namespace

void
ooc_qr_open(int n)
{
  if (ocf_is_open())
    return;
  assert(!ocf_cache_active());
  if (!ocf_cache_init(n, 1, 4 * n)) {
    fprintf(tul_output(), " mmf Unable to allocate memory!!\n");
    fflush(tul_output());
    exit(2);
  }
  ocf_open(n, ocf_cache_buffer(), 1);
}

void
ooc_qr_close(void)
{
  ocf_cache_release();
  ocf_close();
}

void
cinsert(int n, int i, int j, double v)
{
  ooc_qr_open(n);
  ocf_cache_insert(i, j, v);
}

void
flush_cache(void)
{
  if (ocf_cache_active())
    ocf_cache_flush();
}

void
GetCol(int j, int n, double *buf)
{
  assert(ocf_order() == n);
  (void)n;
  ocf_read_columns(j, 1, buf);
}

void
PutCol(int j, int n, const double *buf)
{
  assert(ocf_order() == n);
  (void)n;
  ocf_write_columns(j, 1, buf);
}

void
ooc_qr_set_buffer_bytes(double bytes)
{
  g_qrf.buffer_bytes = static_cast<float>(bytes);
}

float
ooc_qr_buffer_bytes(void)
{
  return g_qrf.buffer_bytes;
}
