// The keyed hash of small node sets that finds a stored face, edge or node in any node order.
#include "Trn/Trn_Hash.h"

#include "Utl/utl_mm.h"

#include <cstdlib>

namespace {

int
CompareKey(const void *a, const void *b)
{
  const int x = *static_cast<const int *>(a);
  const int y = *static_cast<const int *>(b);
  return x < y ? -1 : (x > y ? 1 : 0);
}

// Counts outside 1 .. TRN_HASH_MAX_NODES are clamped so that no call reads or writes past a
// record; the callers never pass them.
int
node_count(const int *key_array)
{
  const int n = key_array[0];
  return n < 0 ? 0 : (n > TRN_HASH_MAX_NODES ? TRN_HASH_MAX_NODES : n);
}

void
sort_nodes(int *key_array)
{
  qsort(key_array + 1, static_cast<size_t>(node_count(key_array)), sizeof(int), CompareKey);
}

// The node sum, or for a sized table a multiplicative mix of the sorted nodes (Knuth's
// golden-ratio multiplier, its high bits folded down): the faces of a structured block share
// few sums, which would leave most of a large table empty.
int
bucket_of(const _TrnHashTableRec *tbl, const int *key_array)
{
  const int n = node_count(key_array);
  if (!tbl->mixed) {
    long sum = 0;
    for (int i = 1; i <= n; i++)
      sum += key_array[i];
    const long b = sum % tbl->size;
    return static_cast<int>(b < 0 ? b + tbl->size : b);
  }
  int sorted[TRN_HASH_MAX_NODES + 1];
  for (int i = 0; i <= n; i++)
    sorted[i] = key_array[i];
  sorted[0] = n;
  if (n > 1)
    sort_nodes(sorted);
  unsigned long long h = static_cast<unsigned>(n);
  for (int i = 1; i <= n; i++) {
    h = (h ^ static_cast<unsigned>(sorted[i])) * 0x9E3779B97F4A7C15ULL;
    h ^= h >> 29;
  }
  return static_cast<int>(h % static_cast<unsigned long long>(tbl->size));
}

TrnHashTable
new_table(long size, int mixed)
{
  auto *t = static_cast<TrnHashTable>(utl_calloc(1, sizeof(_TrnHashTableRec)));
  t->table = static_cast<TrnHashData *>(utl_calloc(static_cast<size_t>(size), sizeof(TrnHashData)));
  t->size = static_cast<int>(size);
  t->mixed = mixed;
  return t;
}

// Both sorted.
bool
same_set(const int *rec, const int *key_array)
{
  const int n = node_count(key_array);
  if (rec[0] != key_array[0])
    return false;
  for (int i = 1; i <= n; i++)
    if (rec[i] != key_array[i])
      return false;
  return true;
}

} // namespace

TrnHashTable
TrnNewHashTable(void)
{
  return new_table(TRN_HASH_SIZE, 0);
}

TrnHashTable
TrnNewHashTableSized(long expected)
{
  // Beyond a record per bucket the table only costs memory; an odd size spreads the mix.
  constexpr long kMaxBuckets = 1L << 27;
  const long size = expected < TRN_HASH_SIZE ? TRN_HASH_SIZE
                    : expected > kMaxBuckets ? kMaxBuckets
                                             : expected | 1;
  return new_table(size, 1);
}

int
TrnHashInsert(TrnHashTable tbl, int key, int *key_array)
{
  const int b = bucket_of(tbl, key_array);
  int sorted[TRN_HASH_MAX_NODES + 1] = {};
  const int n = node_count(key_array);
  for (int i = 0; i <= n; i++)
    sorted[i] = key_array[i];
  sort_nodes(sorted);
  for (TrnHashData d = tbl->table[b]; d; d = d->next)
    if (d->key == key && same_set(d->key_array, sorted))
      return tbl->cur_num;
  sort_nodes(key_array);
  auto *d = static_cast<TrnHashData>(utl_calloc(1, sizeof(_TrnHashDataRec)));
  d->key = key;
  d->key_array[0] = n;
  for (int i = 1; i <= n; i++)
    d->key_array[i] = key_array[i];
  d->next = tbl->table[b];
  tbl->table[b] = d;
  return ++tbl->cur_num;
}

TrnHashData
TrnHashRetrieve(TrnHashTable tbl, int key, int *key_array)
{
  for (TrnHashData d = tbl->table[bucket_of(tbl, key_array)]; d; d = d->next)
    if (d->key == key)
      return d;
  return nullptr;
}

int
TrnHashEqual(TrnHashTable tbl, int indx, int key, int *key_array)
{
  if (indx < 0 || indx >= tbl->size || !tbl->table[indx])
    return -1;
  const TrnHashData d = tbl->table[indx];
  if (d->key != key || d->key_array[0] != key_array[0])
    return 0;
  sort_nodes(key_array);
  return same_set(d->key_array, key_array) ? 1 : 0;
}

int
TrnHashDuplicate(TrnHashTable tbl, int key, int *key_array, int *indx)
{
  *indx = bucket_of(tbl, key_array);
  TrnHashData d = tbl->table[*indx];
  if (!d)
    return -1;
  sort_nodes(key_array);
  for (; d; d = d->next)
    if (d->key != key && same_set(d->key_array, key_array))
      return d->key;
  return -1;
}

void
TrnHashDelete(TrnHashTable tbl, int key, int indx)
{
  if (indx < 0 || indx >= tbl->size)
    return;
  for (TrnHashData *link = &tbl->table[indx]; *link; link = &(*link)->next)
    if ((*link)->key == key) {
      const TrnHashData d = *link;
      *link = d->next;
      utl_free(d);
      return;
    }
}

void
TrnHashFree(TrnHashTable tbl)
{
  if (!tbl)
    return;
  for (int b = 0; b < tbl->size; b++)
    for (TrnHashData d = tbl->table[b]; d;) {
      const TrnHashData next = d->next;
      utl_free(d);
      d = next;
    }
  utl_free(tbl->table);
  utl_free(tbl);
}
