// The slot table: entries under stable keys in one array, their adding, replacing, deleting and
// walking, and the table written to and read from a file.
#include "Utl/tbl.h"

#include "Att/AttIo.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Both marks are negative so that they can't be mistaken for a slot index, which lets one array
// hold use marks and links alike.
constexpr tblSlot kUsed = -2;
constexpr tblSlot kLastFree = -1;

// Memory a file may make a table take; a table of the program's records stays far below.
constexpr size_t kMaxTableBytes = size_t(1) << 31;
// Stands for the remaining bytes of a stream that cannot tell its end (a pipe).
constexpr long kUnknownRemaining = 1L << 30;
constexpr int kHeaderBytes = 20;

// Integer division drops the remainder after 7 is added: 13 gives 20 / 8 = 2 and so 16, while 16
// gives 23 / 8 = 2 and stays 16.
int
round8(int n)
{
  return (n + 7) / 8 * 8;
}

char *
entry_at(tblPtr data, int entry_size, long slot)
{
  return data + static_cast<size_t>(slot) * entry_size;
}

// Slots from..to-1 chained free in ascending order, the last one ending the chain.
void
chain_free(tblSlot *free_list, int from, int to)
{
  for (int i = from; i < to; ++i)
    free_list[i] = i + 1 < to ? i + 1 : kLastFree;
}

// Sets every field but alloc_size, entry_size and data_size, so entry_size must be valid
// beforehand. The old array pointers are overwritten without being freed; a table that has arrays
// goes through release_arrays first.
void
make_empty(tblState *t, int slots)
{
  t->cur_alloc = slots;
  t->num_entries = 0;
  t->first_free_slot = slots > 0 ? 0 : kLastFree;
  t->data_list = static_cast<tblPtr>(utl_malloc(static_cast<size_t>(slots) * t->entry_size));
  t->free_list = static_cast<tblSlot *>(utl_malloc(static_cast<size_t>(slots) * sizeof(tblSlot)));
  chain_free(t->free_list, 0, slots);
}

void
release_arrays(tblState *t)
{
  utl_free(t->data_list);
  utl_free(t->free_list);
  t->data_list = nullptr;
  t->free_list = nullptr;
}

// Must run only when the free chain is empty, because the head is overwritten with the first new
// slot and an older chain would be lost. With 4 slots and alloc_size 4 the table gets 8 slots, the
// new ones chained 4, 5, 6, 7.
bool
grow(tblState *t)
{
  if (t->cur_alloc > INT_MAX - t->alloc_size)
    return false;
  const int old_alloc = t->cur_alloc;
  const int new_alloc = old_alloc + t->alloc_size;
  t->data_list = static_cast<tblPtr>(
      utl_realloc(t->data_list, static_cast<size_t>(new_alloc) * t->entry_size));
  t->free_list = static_cast<tblSlot *>(
      utl_realloc(t->free_list, static_cast<size_t>(new_alloc) * sizeof(tblSlot)));
  // A block that grows in place keeps whatever its spare room held.
  memset(entry_at(t->data_list, t->entry_size, old_alloc), 0,
         static_cast<size_t>(t->alloc_size) * t->entry_size);
  chain_free(t->free_list, old_alloc, new_alloc);
  t->cur_alloc = new_alloc;
  t->first_free_slot = old_alloc;
  return true;
}

// The caller's record is data_size bytes: the rounding to 8 must not read past it.
void
copy_in(const tblState *t, char *entry, const char *data)
{
  // A 13-byte record in a 16-byte entry copies 13 bytes and zeroes 3; null data copies none, so
  // the whole entry becomes zero.
  const int n = data ? std::min(t->data_size, t->entry_size) : 0;
  if (n > 0)
    memcpy(entry, data, n);
  memset(entry + n, 0, t->entry_size - n);
}

// The range tests come first because key indexes free_list. A deleted key fails here until its
// slot is handed out again, after which the old key designates the new entry.
bool
valid_key(const tblState *t, tblKey key)
{
  return t && key >= 0 && key < t->cur_alloc && t->free_list[key] == kUsed;
}

// Stores the low 32 bits, lowest byte first, whatever the machine's byte order. The unsigned
// conversion keeps negatives: -2 becomes FE FF FF FF, which get_i32 turns back into -2.
void
put_i32(unsigned char *p, long v)
{
  const uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i)
    p[i] = static_cast<unsigned char>(u >> (8 * i));
}

int
get_i32(const unsigned char *p)
{
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i)
    u |= static_cast<uint32_t>(p[i]) << (8 * i);
  return static_cast<int32_t>(u);
}

tblBoolean
failed(const char *macro, const char *where)
{
  printf("%s macro failed in %s().\n", macro, where);
  return tblFalse;
}

long
stream_end(FILE *fp)
{
  const long pos = ftell(fp);
  if (pos < 0 || fseek(fp, 0, SEEK_END) != 0)
    return -1;
  const long end = ftell(fp);
  if (fseek(fp, pos, SEEK_SET) != 0)
    return -1;
  return end;
}

long
remaining(FILE *fp, long end)
{
  const long pos = end < 0 ? -1 : ftell(fp);
  return pos < 0 ? kUnknownRemaining : std::max(0L, end - pos);
}

// The entry layout both directions agree on: the descriptor must fit the entries in memory.
bool
check_desc(const char *where, const AttItemDesc *desc, int entry_size)
{
  if (!desc) {
    utl_echo_printf(" Skipping null descriptor !!\n");
    return false;
  }
  const int mem = AttDescMemSize(desc);
  if (mem < 0 || mem > entry_size) {
    printf("%s: the descriptor does not fit entries of %d bytes.\n", where, entry_size);
    return false;
  }
  return true;
}

bool
write_ascii_long(long v)
{
  return AttASCIIOut(reinterpret_cast<const char *>(&v), AttLong_desc);
}

bool
read_ascii_long(long *v)
{
  return AttASCIIIn(reinterpret_cast<char *>(v), AttLong_desc);
}

// The fields are long because read_ascii_long fills longs; they are narrowed to int only once
// tblREAD has accepted the header.
struct Header {
  long alloc_size, entry_size, cur_alloc, num_entries, first_free_slot;
};

// The free list read from a file must be a chain through exactly the free slots.
bool
valid_free_list(const Header &h, const tblSlot *free_list)
{
  long used = 0;
  // The range check comes before the walk below, which uses these values as indexes; -2 and -1 are
  // the only negatives allowed.
  for (long i = 0; i < h.cur_alloc; ++i) {
    if (free_list[i] < kUsed || free_list[i] >= h.cur_alloc)
      return false;
    used += free_list[i] == kUsed;
  }
  if (used != h.num_entries)
    return false;
  // The seen marks stop a chain that loops. With 3 slots, one used, links {2, -2, -1} and head 0,
  // the walk visits 0 and 2, so n is 2 = 3 - 1; a smaller n would mean a free slot outside the
  // chain.
  std::vector<bool> seen(h.cur_alloc, false);
  long n = 0;
  for (tblSlot s = h.first_free_slot; s != kLastFree; s = free_list[s]) {
    if (s < 0 || s >= h.cur_alloc || free_list[s] == kUsed || seen[s])
      return false;
    seen[s] = true;
    ++n;
  }
  return n == h.cur_alloc - h.num_entries;
}

} // namespace

// alloc_size is raised to at least 1 so that a growth adds at least one slot. data_size keeps the
// caller's exact size for copy_in, and make_empty comes last because it reads entry_size.
void
tblINIT(tblHandle *table, int entry_size, int alloc_size)
{
  tblState *t = static_cast<tblState *>(utl_malloc(sizeof(tblState)));
  t->alloc_size = std::max(1, alloc_size);
  t->data_size = std::max(0, entry_size);
  t->entry_size = round8(t->data_size);
  make_empty(t, t->alloc_size);
  *table = t;
}

void
tblFREE(tblHandle *table)
{
  if (!table || !*table)
    return;
  release_arrays(*table);
  utl_free(*table);
  *table = nullptr;
}

void
tblCLEAR(tblHandle table)
{
  release_arrays(table);
  make_empty(table, table->alloc_size);
}

int
tblSIZE(tblHandle table)
{
  return table->num_entries;
}

void
tblRESERVE(tblHandle table, int slots)
{
  if (!table || slots <= table->cur_alloc)
    return;
  const int old_alloc = table->cur_alloc;
  table->data_list = static_cast<tblPtr>(
      utl_realloc(table->data_list, static_cast<size_t>(slots) * table->entry_size));
  table->free_list = static_cast<tblSlot *>(
      utl_realloc(table->free_list, static_cast<size_t>(slots) * sizeof(tblSlot)));
  memset(entry_at(table->data_list, table->entry_size, old_alloc), 0,
         static_cast<size_t>(slots - old_alloc) * table->entry_size);
  chain_free(table->free_list, old_alloc, slots);
  table->cur_alloc = slots;
  // The new slots follow the free ones already chained.
  if (table->first_free_slot == kLastFree) {
    table->first_free_slot = old_alloc;
    return;
  }
  // New slots are linked behind the last free one, so the older free slots are still handed out
  // first: head 2 with no successor, grown from 4 to 6 slots, gives 2, 4, 5. Finding the end takes
  // one step per free slot.
  tblSlot last = table->first_free_slot;
  while (table->free_list[last] != kLastFree)
    last = table->free_list[last];
  table->free_list[last] = old_alloc;
}

tblBoolean
tblADD(tblHandle table, tblPtr data, tblKey *out_key)
{
  // grow is called with the chain empty, as it requires; when it refuses, the table and *out_key
  // are unchanged.
  if (table->first_free_slot == kLastFree && !grow(table))
    return tblFalse;
  const tblSlot key = table->first_free_slot;
  copy_in(table, entry_at(table->data_list, table->entry_size, key), data);
  // The link has to be read before the next line overwrites it with the use mark: with 2 linked to
  // 4, key 2 is handed out and 4 becomes the head.
  table->first_free_slot = table->free_list[key];
  table->free_list[key] = kUsed;
  ++table->num_entries;
  *out_key = key;
  return tblTrue;
}

tblBoolean
tblREPLACE(tblHandle table, tblPtr data, tblKey key)
{
  if (!valid_key(table, key)) {
    utl_echo_printf("tblREPLACE: Invalid key of %ld.\n", key);
    return tblFalse;
  }
  copy_in(table, entry_at(table->data_list, table->entry_size, key), data);
  return tblTrue;
}

// Pushes the slot on the front of the free chain: with head 4, deleting key 1 links 1 to 4 and the
// next tblADD returns 1. The key check also stops a second delete, which would link the slot into
// the chain twice.
tblBoolean
tblDELETE(tblHandle table, tblKey key)
{
  if (!valid_key(table, key)) {
    utl_echo_printf("tblDELETE: Invalid data with key of %ld.\n", key);
    return tblFalse;
  }
  table->free_list[key] = table->first_free_slot;
  table->first_free_slot = key;
  --table->num_entries;
  return tblTrue;
}

tblBoolean
tblGET(tblHandle table, tblKey key, tblPtr *data)
{
  if (!valid_key(table, key)) {
    utl_echo_printf("tblGET: Invalid data with key of %ld.\n", key);
    return tblFalse;
  }
  *data = entry_at(table->data_list, table->entry_size, key);
  return tblTrue;
}

tblBoolean
tblVALIDKEY(tblHandle table, tblKey key)
{
  return valid_key(table, key) ? tblTrue : tblFalse;
}

tblBoolean
tblFIRST(tblHandle table, tblPtr *data, tblKey *key)
{
  // Slot -1 lies before the first, so tblNEXT scans from slot 0; the local variable keeps *key
  // unchanged when nothing is found.
  tblKey before = -1;
  if (!tblNEXT(table, data, &before))
    return tblFalse;
  *key = before;
  return tblTrue;
}

tblBoolean
tblNEXT(tblHandle table, tblPtr *data, tblKey *key)
{
  // Scans by index and never looks at the slot of the incoming *key, so a caller may delete the
  // entry it stands on and continue. Free slots are passed over one by one.
  for (tblKey k = std::max<tblKey>(*key + 1, 0); k < table->cur_alloc; ++k)
    if (table->free_list[k] == kUsed) {
      *data = entry_at(table->data_list, table->entry_size, k);
      *key = k;
      return tblTrue;
    }
  return tblFalse;
}

tblBoolean
tblWRITE(FILE *fp, tblHandle table, tblBoolean ascii, const AttItemDesc *desc)
{
  if (!fp || !table || !check_desc("tblWRITE", desc, table->entry_size))
    return tblFalse;
  // A negative size rules out the binary form only; ASCII then puts the in-memory entry size in
  // the header. Otherwise the size is rounded up, for example 20 bytes to 24.
  const int image = AttDescFileSize(desc);
  if (image < 0 && !ascii)
    return tblFalse;
  // The stored entry size is that of the 32-bit layout.
  const int stored = image < 0 ? table->entry_size : round8(image);
  const long header[5] = {table->alloc_size, stored, table->cur_alloc, table->num_entries,
                          table->first_free_slot};
  if (ascii) {
    AttSetOutfile(fp);
    for (long v : header)
      if (!write_ascii_long(v))
        return failed("ioFPRINTF1", "tblWRITE");
    // The links precede the entries here, so that tblREAD knows which slots have text to read.
    for (int i = 0; i < table->cur_alloc; ++i)
      if (!write_ascii_long(table->free_list[i]))
        return failed("ioFPRINTF1", "tblWRITE");
    for (int i = 0; i < table->cur_alloc; ++i)
      if (table->free_list[i] == kUsed &&
          !AttASCIIOut(entry_at(table->data_list, table->entry_size, i), desc))
        return tblFalse;
  } else {
    unsigned char head[kHeaderBytes];
    for (int i = 0; i < 5; ++i)
      put_i32(head + 4 * i, header[i]);
    if (fwrite(head, 1, sizeof head, fp) != sizeof head)
      return failed("ioWRITE", "tblWRITE");
    std::vector<unsigned char> rec(stored);
    // Binary writes every slot, free ones included, with the links last. Four slots of 24 bytes
    // make 20 + 4 * 24 + 4 * 4 = 132 bytes.
    for (int i = 0; i < table->cur_alloc; ++i) {
      if (!AttEncodeRecord(entry_at(table->data_list, table->entry_size, i), desc, rec.data(),
                           stored))
        return tblFalse;
      if (fwrite(rec.data(), 1, rec.size(), fp) != rec.size())
        return failed("ioWRITE", "tblWRITE");
    }
    std::vector<unsigned char> links(4 * static_cast<size_t>(table->cur_alloc));
    for (int i = 0; i < table->cur_alloc; ++i)
      put_i32(&links[4 * static_cast<size_t>(i)], table->free_list[i]);
    if (fwrite(links.data(), 1, links.size(), fp) != links.size())
      return failed("ioWRITE", "tblWRITE");
  }
  // Buffered output reaches the file only now: a full disk shows here.
  if (fflush(fp) != 0 || ferror(fp))
    return failed(ascii ? "ioFPRINTF1" : "ioWRITE", "tblWRITE");
  return tblTrue;
}

tblBoolean
tblREAD(FILE *fp, tblHandle table, tblBoolean ascii, const AttItemDesc *desc)
{
  if (!fp || !table)
    return tblFalse;
  // The table is emptied first; a failed read leaves it so.
  release_arrays(table);
  make_empty(table, table->alloc_size);
  int mem = 0;
  if (!tblGetDescSize(desc, &mem))
    return tblFalse;
  const int entry_size = std::max(table->entry_size, mem);
  const int image = AttDescFileSize(desc);
  if (image < 0 && !ascii)
    return tblFalse;

  const long end = stream_end(fp);
  Header h;
  long *fields[5] = {&h.alloc_size, &h.entry_size, &h.cur_alloc, &h.num_entries,
                     &h.first_free_slot};
  if (ascii) {
    AttSetInfile(fp);
    for (long *f : fields)
      if (!read_ascii_long(f))
        return failed("ioFSCANF1", "tblREAD");
  } else {
    unsigned char head[kHeaderBytes];
    if (fread(head, 1, sizeof head, fp) != sizeof head)
      return failed("ioREAD", "tblREAD");
    for (int i = 0; i < 5; ++i)
      *fields[i] = get_i32(head + 4 * i);
  }
  // Every slot takes at least one free-list value (four bytes, or two characters) and, in
  // binary, its stored entry.
  const long room = remaining(fp, end);
  // Bounds the slot count before anything is allocated for it: with 24-byte binary entries a slot
  // takes 28 bytes, so 280 remaining bytes allow at most 10 slots. The clamp keeps the divisor
  // positive for a negative entry size.
  const long per_slot = ascii ? 2 : 4 + std::max(0L, h.entry_size);
  if (h.alloc_size < 1 || h.entry_size < 0 || h.cur_alloc < 0 || h.num_entries < 0 ||
      h.num_entries > h.cur_alloc || h.first_free_slot < kLastFree ||
      h.first_free_slot >= h.cur_alloc || h.cur_alloc > room / per_slot ||
      static_cast<size_t>(h.cur_alloc) * entry_size > kMaxTableBytes) {
    printf("tblREAD: invalid table of %ld slots, %ld used, entry size %ld, first free %ld.\n",
           h.cur_alloc, h.num_entries, h.entry_size, h.first_free_slot);
    return tblFalse;
  }

  // New arrays are filled beside the emptied table and installed only when everything has been
  // read and checked.
  const int slots = static_cast<int>(h.cur_alloc);
  tblPtr data = static_cast<tblPtr>(utl_malloc(static_cast<size_t>(slots) * entry_size));
  tblSlot *free_list =
      static_cast<tblSlot *>(utl_malloc(static_cast<size_t>(slots) * sizeof(tblSlot)));
  bool ok = true;
  if (ascii) {
    // The links are checked before any entry is read, because they decide which entries are in the
    // text.
    for (int i = 0; ok && i < slots; ++i)
      if (!read_ascii_long(&free_list[i]))
        ok = failed("ioFSCANF1", "tblREAD");
    if (ok && !valid_free_list(h, free_list)) {
      printf("tblREAD: invalid free list.\n");
      ok = false;
    }
    for (int i = 0; ok && i < slots; ++i)
      if (free_list[i] == kUsed && !AttASCIIIn(entry_at(data, entry_size, i), desc))
        ok = false;
  } else {
    const size_t stored = static_cast<size_t>(h.entry_size);
    std::vector<unsigned char> rec(stored);
    for (int i = 0; ok && i < slots; ++i) {
      if (fread(rec.data(), 1, stored, fp) != stored)
        ok = failed("ioREAD", "tblREAD");
      else if (!AttDecodeRecord(rec.data(), static_cast<int>(stored), entry_at(data, entry_size, i),
                                desc))
        ok = false;
    }
    std::vector<unsigned char> links(4 * static_cast<size_t>(slots));
    if (ok && fread(links.data(), 1, links.size(), fp) != links.size())
      ok = failed("ioREAD", "tblREAD");
    for (int i = 0; ok && i < slots; ++i)
      free_list[i] = get_i32(&links[4 * static_cast<size_t>(i)]);
    if (ok && !valid_free_list(h, free_list)) {
      printf("tblREAD: invalid free list.\n");
      ok = false;
    }
  }
  if (!ok) {
    utl_free(data);
    utl_free(free_list);
    return tblFalse;
  }
  release_arrays(table);
  // From now on growth and tblCLEAR go by the file's alloc_size; data_size stays the one given to
  // tblINIT, so added records copy the same bytes as before.
  table->alloc_size = static_cast<int>(h.alloc_size);
  table->entry_size = entry_size;
  table->cur_alloc = slots;
  table->num_entries = static_cast<int>(h.num_entries);
  table->first_free_slot = h.first_free_slot;
  table->data_list = data;
  table->free_list = free_list;
  return tblTrue;
}

tblBoolean
tblCOPY(tblHandle table, tblHandle *copy)
{
  tblState *c = static_cast<tblState *>(utl_malloc(sizeof(tblState)));
  *c = *table;
  // The struct copy above leaves c pointing at the source's arrays; both pointers are replaced so
  // that each table owns, and later frees, its own. Free slots are copied too, so keys and the
  // order of reuse agree.
  const size_t data_bytes = static_cast<size_t>(table->cur_alloc) * table->entry_size;
  const size_t list_bytes = static_cast<size_t>(table->cur_alloc) * sizeof(tblSlot);
  c->data_list = static_cast<tblPtr>(utl_malloc(data_bytes));
  c->free_list = static_cast<tblSlot *>(utl_malloc(list_bytes));
  memcpy(c->data_list, table->data_list, data_bytes);
  memcpy(c->free_list, table->free_list, list_bytes);
  *copy = c;
  return tblTrue;
}

tblBoolean
tblGetDescSize(const AttItemDesc *desc, int *size)
{
  if (!desc) {
    utl_echo_printf(" Skipping null descriptor !!\n");
    return tblFalse;
  }
  const int mem = AttDescMemSize(desc);
  if (mem < 0)
    return tblFalse;
  *size = round8(mem);
  return tblTrue;
}
