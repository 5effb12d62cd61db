// Count-to-index map by open addressing with linear probing; the slot array doubles when it
// is half full, so probes stay short.

#include "Gbl/gbl_fem_hash.h"

#include "Utl/utl_mm.h"

#include <cstdint>

struct HashGlobalCntSlot {
  int cnt; ///< -1 for an empty slot
  int index;
};

struct HashGlobalCntRec {
  int cur_num;  ///< entries stored
  int capacity; ///< slots, a power of two
  HashGlobalCntSlot *slots;
};

namespace {

constexpr int first_capacity = 64;

unsigned
slot_of(int cnt, int capacity)
{
  // Knuth's multiplicative hash spreads consecutive ids over the table.
  return (static_cast<uint32_t>(cnt) * 2654435761u) & static_cast<uint32_t>(capacity - 1);
}

HashGlobalCntSlot *
new_slots(int capacity)
{
  auto *s = static_cast<HashGlobalCntSlot *>(utl_calloc(size_t(capacity), sizeof(HashGlobalCntSlot)));
  for (int i = 0; i < capacity; ++i)
    s[i].cnt = -1;
  return s;
}

// The slot holding cnt, or the empty slot where it belongs.
HashGlobalCntSlot *
find(const HashGlobalCntRec *t, int cnt)
{
  unsigned i = slot_of(cnt, t->capacity);
  while (t->slots[i].cnt != -1 && t->slots[i].cnt != cnt)
    i = (i + 1) & unsigned(t->capacity - 1);
  return &t->slots[i];
}

void
grow(HashGlobalCntRec *t)
{
  HashGlobalCntSlot *old = t->slots;
  const int old_capacity = t->capacity;
  t->capacity *= 2;
  t->slots = new_slots(t->capacity);
  for (int i = 0; i < old_capacity; ++i)
    if (old[i].cnt != -1)
      *find(t, old[i].cnt) = old[i];
  utl_free(old);
}

} // namespace

HashGlobalCntTable
NewHashGlobalCntTable(void)
{
  auto *t = static_cast<HashGlobalCntRec *>(utl_calloc(1, sizeof(HashGlobalCntRec)));
  t->capacity = first_capacity;
  t->slots = new_slots(t->capacity);
  return t;
}

int
HashGlobalCntInsert(HashGlobalCntTable tbl, int cnt, int index)
{
  if (!tbl || cnt < 0)
    return -1;
  HashGlobalCntSlot *s = find(tbl, cnt);
  if (s->cnt == cnt)
    return s->index;
  if (2 * (tbl->cur_num + 1) > tbl->capacity) {
    grow(tbl);
    s = find(tbl, cnt);
  }
  s->cnt = cnt;
  s->index = index;
  tbl->cur_num++;
  return index;
}

int
HashGlobalCntRetrieve(HashGlobalCntTable tbl, int cnt)
{
  if (!tbl || cnt < 0)
    return -1;
  const HashGlobalCntSlot *s = find(tbl, cnt);
  return s->cnt == cnt ? s->index : -1;
}

void
HashGlobalCntFree(HashGlobalCntTable tbl)
{
  if (!tbl)
    return;
  utl_free(tbl->slots);
  utl_free(tbl);
}
