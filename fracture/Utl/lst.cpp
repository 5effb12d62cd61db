// The singly linked list of fixed-size entries: insertion, search, deletion and walking.
#include "Utl/lst.h"

#include "Utl/utl_mm.h"

#include <cstring>

namespace {

// An entry and its data copy share one block, the data right behind the entry.
constexpr size_t kDataOffset = (sizeof(lstEntry) + 7) & ~size_t{7};

} // namespace

void
lstINIT(lstHandle *list, int entry_size)
{
  lstState *s = static_cast<lstState *>(utl_malloc(sizeof(lstState)));
  s->entry_size = entry_size > 0 ? entry_size : 0;
  s->num_entries = 0;
  s->first_stub.data = nullptr;
  s->first_stub.next = nullptr;
  s->last_entry = &s->first_stub;
  *list = s;
}

void
lstFREE(lstHandle *list)
{
  if (!list || !*list)
    return;
  lstCLEAR(*list);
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
  char *block = static_cast<char *>(utl_malloc(kDataOffset + n));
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
