// The singly linked list of fixed-size entries: insertion, search, deletion and walking.
#include "Utl/lst.h"

#include "Utl/utl_mm.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstring>

namespace {

// An entry and its data copy share one block, the data right behind the entry.
constexpr size_t kDataOffset = (sizeof(lstEntry) + 7) & ~size_t{7};

// Pool slots come in steps of 8 bytes up to kMaxSlot; a free slot holds the next free slot of
// its size in its first 8 bytes. Room comes in chunks from the allocator, each starting with
// the chunk before it and its own size (kHead bytes), the first small and each further one twice
// the size of the one before up to kMaxChunk, and is handed out from the newest chunk's end.
constexpr size_t kStep = 8;
constexpr size_t kMaxSlot = kDataOffset + 256;
constexpr size_t kClasses = kMaxSlot / kStep + 1;
constexpr size_t kHead = 16;
constexpr size_t kFirstChunk = 4096;
constexpr size_t kMaxChunk = size_t{1} << 20;

static_assert(sizeof(lstState) <= kMaxSlot && kHead + kMaxSlot <= kFirstChunk);

constexpr size_t
slot_size(size_t bytes)
{
  return (bytes + kStep - 1) & ~(kStep - 1);
}

} // namespace

struct lstPoolState {
  char *chunk; // newest chunk, or null
  size_t used; // bytes of it handed out, its head included
  size_t room; // its size
  void *free_slot[kClasses];
};

namespace {

void *
pool_take(lstPool pool, size_t bytes)
{
  const size_t size = slot_size(bytes);
  void *&head = pool->free_slot[size / kStep];
  if (head) {
    void *slot = head;
    ASAN_UNPOISON_MEMORY_REGION(slot, size);
    std::memcpy(&head, slot, sizeof head);
    return slot;
  }
  if (!pool->chunk || pool->used + size > pool->room) {
    const size_t room = pool->chunk ? std::min(2 * pool->room, kMaxChunk) : kFirstChunk;
    char *chunk = static_cast<char *>(utl_malloc(room));
    std::memcpy(chunk, &pool->chunk, sizeof(char *));
    std::memcpy(chunk + sizeof(char *), &room, sizeof room);
    ASAN_POISON_MEMORY_REGION(chunk + kHead, room - kHead);
    pool->chunk = chunk;
    pool->room = room;
    pool->used = kHead;
  }
  char *slot = pool->chunk + pool->used;
  pool->used += size;
  ASAN_UNPOISON_MEMORY_REGION(slot, size);
  return slot;
}

void
pool_give(lstPool pool, void *slot, size_t bytes)
{
  const size_t size = slot_size(bytes);
  void *&head = pool->free_slot[size / kStep];
  std::memcpy(slot, &head, sizeof head);
  ASAN_POISON_MEMORY_REGION(slot, size);
  head = slot;
}

size_t
entry_bytes(const lstState *list)
{
  return kDataOffset + static_cast<size_t>(list->entry_size);
}

} // namespace

void
lstPoolINIT(lstPool *pool)
{
  *pool = static_cast<lstPool>(utl_malloc(sizeof(lstPoolState)));
}

void
lstPoolFREE(lstPool *pool)
{
  if (!pool || !*pool)
    return;
  for (char *chunk = (*pool)->chunk; chunk;) {
    char *before;
    size_t room;
    std::memcpy(&before, chunk, sizeof before);
    std::memcpy(&room, chunk + sizeof before, sizeof room);
    ASAN_UNPOISON_MEMORY_REGION(chunk, room);
    utl_free(chunk);
    chunk = before;
  }
  utl_free(*pool);
  *pool = nullptr;
}

void
lstINIT(lstHandle *list, int entry_size)
{
  lstINIT_IN(list, entry_size, nullptr);
}

void
lstINIT_IN(lstHandle *list, int entry_size, lstPool pool)
{
  entry_size = entry_size > 0 ? entry_size : 0;
  if (kDataOffset + static_cast<size_t>(entry_size) > kMaxSlot)
    pool = nullptr;
  lstState *s = static_cast<lstState *>(pool ? pool_take(pool, sizeof(lstState))
                                             : utl_malloc(sizeof(lstState)));
  s->entry_size = entry_size;
  s->num_entries = 0;
  s->first_stub.data = nullptr;
  s->first_stub.next = nullptr;
  s->last_entry = &s->first_stub;
  s->pool = pool;
  *list = s;
}

void
lstFREE(lstHandle *list)
{
  if (!list || !*list)
    return;
  lstCLEAR(*list);
  if ((*list)->pool)
    pool_give((*list)->pool, *list, sizeof(lstState));
  else
    utl_free(*list);
}

void
lstCLEAR(lstHandle list)
{
  while (list->num_entries > 0)
    lstDELETE(list, &list->first_stub);
}

void
lstINSERT(lstHandle list, lstPtr data, lstPos pos)
{
  const size_t n = static_cast<size_t>(list->entry_size);
  char *block = static_cast<char *>(list->pool ? pool_take(list->pool, entry_bytes(list))
                                               : utl_malloc(entry_bytes(list)));
  lstEntry *e = reinterpret_cast<lstEntry *>(block);
  e->data = block + kDataOffset;
  if (n > 0)
    std::memcpy(e->data, data, n);
  e->next = pos->next;
  pos->next = e;
  if (!e->next)
    list->last_entry = e;
  list->num_entries++;
}

void
lstINSERT_UNIQUE(lstHandle list, lstPtr data, lstPos pos, lstBooleanFunc compareFunc)
{
  lstPos found;
  if (!lstINLIST(list, data, compareFunc, &found))
    lstINSERT(list, data, pos);
}

lstBoolean
lstINLIST(lstHandle list, lstPtr data, lstBooleanFunc compareFunc, lstPos *fndPos)
{
  for (lstPos p = &list->first_stub; p != list->last_entry; p = p->next)
    if (compareFunc(data, p->next->data) == lstTrue) {
      *fndPos = p;
      return lstTrue;
    }
  return lstFalse;
}

void
lstDELETE(lstHandle list, lstPos pos)
{
  lstEntry *gone = pos->next;
  if (!gone)
    return;
  pos->next = gone->next;
  if (list->last_entry == gone)
    list->last_entry = pos;
  list->num_entries--;
  if (list->pool)
    pool_give(list->pool, gone, entry_bytes(list));
  else
    utl_free(gone);
}

void
lstRETRIEVE(lstHandle, lstPos pos, lstPtr *data)
{
  *data = pos->next ? pos->next->data : nullptr;
}

lstPos
lstFIRST(lstHandle list)
{
  return &list->first_stub;
}

lstPos
lstNEXT(lstHandle, lstPos pos)
{
  return pos->next;
}

lstPos
lstCIRC_NEXT(lstHandle list, lstPos pos)
{
  lstPos next = pos->next;
  return next && next != list->last_entry ? next : &list->first_stub;
}

lstPos
lstEND(lstHandle list)
{
  return list->last_entry;
}

lstPos
lstPREVIOUS(lstHandle list, lstPos given_pos)
{
  for (lstPos p = &list->first_stub; p != list->last_entry; p = p->next)
    if (p->next == given_pos)
      return p;
  return list->last_entry;
}

lstPos
lstNUM(lstHandle list, int slot_num)
{
  if (slot_num < 1 || slot_num > list->num_entries)
    return list->last_entry;
  lstPos p = &list->first_stub;
  for (int k = 1; k < slot_num; ++k)
    p = p->next;
  return p;
}

int
lstSLOT(lstHandle list, lstPos given_pos)
{
  int k = 1;
  for (lstPos p = &list->first_stub; p != list->last_entry; p = p->next, ++k)
    if (p == given_pos)
      return k;
  return 0;
}

int
lstSIZE(lstHandle list)
{
  return list->num_entries;
}
