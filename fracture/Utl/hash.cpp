// The number hash: external numbers mapped to dense internal numbers in order of first insertion.
#include "Utl/hash.h"

#include "Utl/utl_mm.h"

HashTable
NewHashTable(void)
{
  // The allocator's blocks come zero-filled: every chain starts empty, cur_num 0.
  return static_cast<HashTable>(utl_calloc(1, sizeof(_HashTableRec)));
}

static HashData
find(HashTable tbl, int ext_num)
{
  for (HashData d = tbl->table[ext_num % HASH_TABLE_SIZE]; d; d = d->next)
    if (d->ext_num == ext_num)
      return d;
  return nullptr;
}

int
HashInsert(HashTable tbl, int ext_num)
{
  // A negative number has no chain (its remainder is negative).
  if (ext_num < 0)
    return -1;
  if (HashData d = find(tbl, ext_num))
    return d->int_num;
  HashData d = static_cast<HashData>(utl_malloc(sizeof(_HashDataRec)));
  d->ext_num = ext_num;
  d->int_num = tbl->cur_num++;
  HashData &head = tbl->table[ext_num % HASH_TABLE_SIZE];
  d->next = head;
  head = d;
  return d->int_num;
}

int
HashRetrieve(HashTable tbl, int ext_num)
{
  if (ext_num < 0)
    return -1;
  HashData d = find(tbl, ext_num);
  return d ? d->int_num : -1;
}

void
HashFree(HashTable tbl)
{
  if (!tbl)
    return;
  for (HashData &head : tbl->table)
    for (HashData d = head; d;) {
      HashData next = d->next;
      utl_free(d);
      d = next;
    }
  utl_free(tbl);
}
