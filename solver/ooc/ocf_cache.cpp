// Insertion cache of the coefficient file: entries kept per group of columns and added to the
// file a group at a time.
#include "ooc/ocf_cache.h"

#include "ooc/ocf_file.h"

#include <cassert>
#include <climits>
#include <cstdlib>

namespace {

// Two ints and a double, so that a cache of B / 32 entries takes half of a B-byte buffer.
struct CacheEntry {
  int next;     // next entry of the same list, -1 at the end
  int position; // (j mod width) * n + i inside the group buffer
  double value;
};
static_assert(sizeof(CacheEntry) == 16, "cache entries take 16 bytes");

struct CacheState {
  int n;
  int width;
  int groups;
  int capacity;
  int fill;
  CacheEntry *entries;
  int *heads; // one list head per group, -1 when empty
  double *buffer;
};

constinit CacheState g_cache = {0, 0, 0, 0, 0, nullptr, nullptr, nullptr};

} // namespace

int
ocf_cache_init(int n, int width, int capacity)
{
  assert(!g_cache.entries && n > 0 && width > 0 && width <= n && capacity > 0);
  assert(static_cast<long long>(width) * n <= INT_MAX); // positions are ints
  int groups = (n - 1) / width + 1;
  auto *entries = static_cast<CacheEntry *>(malloc(sizeof(CacheEntry) * size_t(capacity)));
  auto *heads = static_cast<int *>(malloc(sizeof(int) * size_t(groups)));
  auto *buffer = static_cast<double *>(calloc(size_t(n) * size_t(width), sizeof(double)));
  if (!entries || !heads || !buffer) {
    free(entries);
    free(heads);
    free(buffer);
    return 0;
  }
  for (int g = 0; g < groups; g++)
    heads[g] = -1;
  g_cache = {n, width, groups, capacity, 0, entries, heads, buffer};
  return 1;
}

int
ocf_cache_active(void)
{
  return g_cache.entries != nullptr;
}

double *
ocf_cache_buffer(void)
{
  return g_cache.buffer;
}

int
ocf_cache_fill(void)
{
  return g_cache.fill;
}

void
ocf_cache_insert(int i, int j, double v)
{
  assert(g_cache.entries && i >= 0 && i < g_cache.n && j >= 0 && j < g_cache.n);
  if (g_cache.fill == g_cache.capacity)
    ocf_cache_flush();
  int g = j / g_cache.width;
  CacheEntry &e = g_cache.entries[g_cache.fill];
  e.next = g_cache.heads[g];
  e.position = (j % g_cache.width) * g_cache.n + i;
  e.value = v;
  g_cache.heads[g] = g_cache.fill++;
}

void
ocf_cache_flush(void)
{
  assert(g_cache.entries);
  for (int g = 0; g < g_cache.groups; g++) {
    if (g_cache.heads[g] < 0)
      continue;
    int first = g * g_cache.width;
    int count = g_cache.n - first < g_cache.width ? g_cache.n - first : g_cache.width;
    ocf_read_columns(first, count, g_cache.buffer);
    for (int k = g_cache.heads[g]; k >= 0; k = g_cache.entries[k].next)
      g_cache.buffer[g_cache.entries[k].position] += g_cache.entries[k].value;
    ocf_write_columns(first, count, g_cache.buffer);
    g_cache.heads[g] = -1;
  }
  g_cache.fill = 0;
}

void
ocf_cache_release(void)
{
  free(g_cache.entries);
  free(g_cache.heads);
  free(g_cache.buffer);
  g_cache = {0, 0, 0, 0, 0, nullptr, nullptr, nullptr};
}
