// Object table, instances and the permanent pool of the object/message layer.

#include "Odcp/odc_int.h"

#include "Utl/utl_mm.h"

#include <cstring>

// Keeps a table that turns object addresses into integer handles, and carves never-freed memory
// from larger chunks. A handle is an index into one growable array whose free slots are linked
// through their own storage, so taking or returning a slot needs no search. All state sits in
// odc_state, shared with the message code, and entering an address runs odc_start first so that
// the table exists. Growth may move the array, so keep handles rather than pointers to slots.
constinit OdcState odc_state;

namespace {

OdcState &S = odc_state;

// Chains slots [from, to) in ascending order; the last one ends the chain.
void
chain_slots(OdcObject from, OdcObject to)
{
  for (OdcObject i = from; i < to; ++i) {
    // For the range 1 to 500, slot 1 links to 2 and slot 499 gets 0, the end mark.
    S.objTable[i].next_free = i + 1 < to ? i + 1 : 0;
    S.objTable[i].free = 1;
  }
}

bool
slot_in_use(OdcObject obj)
{
  // The bound goes first: before the table exists alloc_OTB is 0, so the array is not touched.
  return obj < S.alloc_OTB && !S.objTable[obj].free;
}

} // namespace

void
OdcInitObjectTable(void)
{
  if (S.objTable)
    return;
  S.objTable = static_cast<OdcOTBEntry *>(utl_calloc(kOtbGrowth, sizeof(OdcOTBEntry)));
  S.alloc_OTB = kOtbGrowth;
  // Slot 0 is free but never chained, so handle 0 is never handed out.
  S.objTable[0].next_free = 0;
  S.objTable[0].free = 1;
  chain_slots(1, kOtbGrowth);
  S.first_free_slot = 1;
}

OdcObject
OdcAddToOTB(void *address)
{
  odc_start();
  if (S.first_free_slot == 0) {
    OdcObject old = S.alloc_OTB;
    S.objTable = static_cast<OdcOTBEntry *>(
        utl_realloc(S.objTable, (old + kOtbGrowth) * sizeof(OdcOTBEntry)));
    S.alloc_OTB = old + kOtbGrowth;
    chain_slots(old, S.alloc_OTB);
    S.first_free_slot = old;
  }
  OdcObject obj = S.first_free_slot;
  // Read the link before storing the address; both occupy the same union.
  S.first_free_slot = S.objTable[obj].next_free;
  S.objTable[obj].object = address;
  S.objTable[obj].free = 0;
  return obj;
}

void
OdcRemoveFromOTB(OdcObject obj)
{
  if (!slot_in_use(obj))
    return;
  S.objTable[obj].next_free = S.first_free_slot;
  S.objTable[obj].free = 1;
  S.first_free_slot = obj;
}

OdcObject
OdcNewObject(unsigned inst_size)
{
  return OdcAddToOTB(utl_malloc(inst_size));
}

void
OdcFreeObject(OdcObject obj)
{
  if (!slot_in_use(obj))
    return;
  // The instance must go first, since giving the slot back overwrites its address with a link.
  utl_free(S.objTable[obj].object);
  OdcRemoveFromOTB(obj);
}

int
OdcGetObject(const void *address, OdcObject *obj)
{
  for (OdcObject i = 1; i < S.alloc_OTB; ++i) {
    if (!S.objTable[i].free && S.objTable[i].object == address) {
      *obj = i;
      return 1;
    }
  }
  return 0;
}

void *
OdcObjectInstance(OdcObject obj)
{
  return slot_in_use(obj) ? S.objTable[obj].object : nullptr;
}

OdcClass
odc_instance_class(const void *instance)
{
  // The first word of an instance, read without assuming which record type it begins.
  OdcClass klass;
  std::memcpy(&klass, instance, sizeof klass);
  return klass;
}

void *
OdcPermAlloc(unsigned length)
{
  // Rounding up to a multiple of 8 keeps the next block aligned: 13 becomes 16.
  size_t need = (size_t(length) + 7) & ~size_t(7);
  if (!S.neverFreeTable || S.neverFreeTableSize < need) {
    // A request above kPermChunk gets a chunk of exactly its own size.
    size_t chunk = need > kPermChunk ? need : kPermChunk;
    S.neverFreeTable = static_cast<char *>(utl_malloc(chunk));
    S.neverFreeTableSize = chunk;
  }
  char *p = S.neverFreeTable;
  S.neverFreeTable += need;
  S.neverFreeTableSize -= need;
  return p;
}

void
OdcByteCopy(const void *src, void *dst, unsigned len)
{
  if (len)
    std::memmove(dst, src, len);
}
