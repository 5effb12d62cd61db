// Boundary-tag allocator (Knuth, TAOCP vol. 1, 2.5, "boundary tag" method) with first fit over
// one circular free ring and a roving start, in arenas that are never given back.
//
// Frames on a 64-bit build: a head is {tag, size} and a tail is {tag, top}, two 32-bit words
// each; top holds the block size (the head lies size - 8 bytes below the tail), which fits the
// 32-bit word where a pointer would not. A free block keeps its ring links, two pointers, in the
// first 16 bytes of its user room. Arenas come 16-byte aligned and every head lies at a multiple
// of 8 from its arena's start, so user addresses are 8-byte aligned and every frame and every
// ring link fills exactly one 8-byte shadow granule of AddressSanitizer.
//
// Under AddressSanitizer everything of an arena is poisoned except the bytes a caller asked for;
// the allocator opens a frame or a link only for the moment it reads or writes it.
#include "Utl/utl_mm.h"

#include "Utl/utl_echo.h"
#include "Utl/utl_mm_int.h"

#include <sanitizer/asan_interface.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

using Byte = unsigned char;

constexpr uint32_t kInUse = 202020;
constexpr uint32_t kFree = 303030;
constexpr uint32_t kArenaEnd = 404040;

constexpr uint32_t kFrame = 8;     // bytes of a head, of a tail, of an arena marker
constexpr uint32_t kMinBlock = 32; // head, two ring links, tail
constexpr uint32_t kSplitSlack = 48;
constexpr size_t kFirstArena = 20000000;
constexpr size_t kMillion = 1000000;

// A further arena for a block of r bytes.
constexpr size_t
further_arena_size(size_t r)
{
  return (r + 24) / kMillion * kMillion + kMillion;
}

// Largest block handed out: the free block of the arena made for it must fit the 32-bit size
// field. A larger request ends the process like a refused arena.
constexpr size_t kMaxBlock = 4293000000u;
static_assert(further_arena_size(kMaxBlock) - 2 * kFrame <= 0xFFFFFFF8u);
static_assert(kMaxBlock % 8 == 0 && kFirstArena % 16 == 0 && kMillion % 16 == 0);

// Every arena is preceded by this record, so that the consistency walk can find them all and so
// that the arenas stay reachable for the leak checker.
struct ArenaRec {
  ArenaRec *next;
  size_t size; // bytes of the arena proper, after this record
};
static_assert(sizeof(ArenaRec) == 16);

void *
system_alloc(size_t size)
{
  return std::aligned_alloc(16, size);
}

struct MmState {
  Byte *list_start; // head of the free block where the next search starts; null: ring empty
  bool initialized;
  int tot_mem;        // megabytes obtained from the system
  unsigned alloc_cnt; // utl_calloc calls less utl_free calls
  ArenaRec *arenas;   // newest first
  void *(*sys_alloc)(size_t);
};

constinit MmState mm = {nullptr, false, 0, 0, nullptr, &system_alloc};

inline void
open_region(const void *p, size_t n)
{
  ASAN_UNPOISON_MEMORY_REGION(p, n);
  (void)p, (void)n;
}

inline void
close_region(const void *p, size_t n)
{
  ASAN_POISON_MEMORY_REGION(p, n);
  (void)p, (void)n;
}

struct Frame {
  uint32_t tag;
  uint32_t size; // head: block size; tail: top (also the block size); marker: unused
};
static_assert(sizeof(Frame) == kFrame);

inline Frame
get_frame(const Byte *p)
{
  Frame f;
  open_region(p, kFrame);
  std::memcpy(&f, p, kFrame);
  close_region(p, kFrame);
  return f;
}

inline void
put_frame(Byte *p, uint32_t tag, uint32_t size)
{
  const Frame f = {tag, size};
  open_region(p, kFrame);
  std::memcpy(p, &f, kFrame);
  close_region(p, kFrame);
}

// Ring links of a free block: next at user offset 0, last at user offset 8.
inline Byte *
get_link(const Byte *head, size_t which)
{
  Byte *v;
  const Byte *p = head + kFrame + which * sizeof(Byte *);
  open_region(p, sizeof v);
  std::memcpy(&v, p, sizeof v);
  close_region(p, sizeof v);
  return v;
}

inline void
put_link(Byte *head, size_t which, Byte *v)
{
  Byte *p = head + kFrame + which * sizeof(Byte *);
  open_region(p, sizeof v);
  std::memcpy(p, &v, sizeof v);
  close_region(p, sizeof v);
}

constexpr size_t kNext = 0;
constexpr size_t kLast = 1;

// Puts a free block into the ring just before list_start and makes it list_start.
void
link_at_start(Byte *head)
{
  if (!mm.list_start) {
    put_link(head, kNext, head);
    put_link(head, kLast, head);
  } else {
    Byte *last = get_link(mm.list_start, kLast);
    put_link(head, kNext, mm.list_start);
    put_link(head, kLast, last);
    put_link(last, kNext, head);
    put_link(mm.list_start, kLast, head);
  }
  mm.list_start = head;
}

void
unlink_block(Byte *head)
{
  Byte *next = get_link(head, kNext);
  Byte *last = get_link(head, kLast);
  put_link(last, kNext, next);
  put_link(next, kLast, last);
}

[[noreturn]] void
refuse_more()
{
  utl_echo_printf("Cannot allocate more memory.\n");
  utl_echo_printf("Quit other processes and/or increase datasize limit.\n");
  std::exit(1);
}

[[noreturn]] void
illegal_block()
{
  utl_echo_printf("attempt to free an illegal block \n");
  std::fflush(nullptr);
  std::abort();
}

// Lays out a fresh arena of s bytes: start marker, one free block, end marker; all poisoned.
Byte *
new_arena(size_t s)
{
  void *mem = mm.sys_alloc(sizeof(ArenaRec) + s);
  if (!mem)
    return nullptr;
  ArenaRec *rec = static_cast<ArenaRec *>(mem);
  rec->next = mm.arenas;
  rec->size = s;
  mm.arenas = rec;
  Byte *a = reinterpret_cast<Byte *>(rec + 1);
  close_region(a, s);
  put_frame(a, kArenaEnd, 0);
  put_frame(a + s - kFrame, kArenaEnd, 0);
  const uint32_t bsize = static_cast<uint32_t>(s - 2 * kFrame);
  put_frame(a + kFrame, kFree, bsize);
  put_frame(a + s - 2 * kFrame, kFree, bsize);
  link_at_start(a + kFrame);
  return a;
}

void
get_file()
{
  if (!new_arena(kFirstArena)) {
    utl_echo_printf("Cannot allocate initial default memory.\n");
    std::exit(1);
  }
  mm.tot_mem = static_cast<int>(kFirstArena / kMillion);
  utl_echo_printf(" Initializing first block in utl_mm, size =%d MB\n", mm.tot_mem);
}

void
get_more(size_t size_req)
{
  const size_t s = further_arena_size(size_req);
  if (!new_arena(s))
    refuse_more();
  mm.tot_mem += static_cast<int>(s / kMillion);
  utl_echo_printf(" New block initialized, size =%d MB; Total memory =%d MB\n",
                  static_cast<int>(s / kMillion), mm.tot_mem);
}

// Block size for a request of size bytes; ends the process when no block can hold it.
uint32_t
block_size_for(size_t size)
{
  if (size > kMaxBlock - 2 * kFrame)
    refuse_more();
  const size_t n = (size + 7) & ~size_t{7};
  return static_cast<uint32_t>(n + 2 * kFrame < kMinBlock ? kMinBlock : n + 2 * kFrame);
}

// Gives the caller exactly size bytes under AddressSanitizer; a no-op otherwise.
inline void
expose_room(Byte *user, uint32_t bsize, size_t size)
{
  close_region(user, bsize - 2 * kFrame);
  open_region(user, size);
}

Byte *
head_of(void *address)
{
  if (reinterpret_cast<uintptr_t>(address) % 8 != 0)
    illegal_block();
  Byte *h = static_cast<Byte *>(address) - kFrame;
  if (get_frame(h).tag != kInUse)
    illegal_block();
  return h;
}

} // namespace

void *
utl_malloc(size_t size)
{
  const uint32_t total = block_size_for(size);
  if (!mm.initialized) {
    get_file();
    mm.initialized = true;
  }
  const size_t n = (size + 7) & ~size_t{7};
  for (;;) {
    if (!mm.list_start)
      get_more(total);
    Byte *b = mm.list_start;
    do {
      const uint32_t bsize = get_frame(b).size;
      if (bsize >= total) {
        Byte *user;
        uint32_t usize;
        if (uint64_t{bsize} < uint64_t{total} + kSplitSlack) {
          Byte *next = get_link(b, kNext);
          mm.list_start = next == b ? nullptr : next;
          unlink_block(b);
          put_frame(b, kInUse, bsize);
          put_frame(b + bsize - kFrame, kInUse, bsize);
          user = b + kFrame;
          usize = bsize;
        } else {
          // The free block keeps its head and its ring place; the caller gets its upper end.
          const uint32_t rest = bsize - total;
          put_frame(b, kFree, rest);
          put_frame(b + rest - kFrame, kFree, rest);
          Byte *u = b + rest;
          put_frame(u, kInUse, total);
          put_frame(u + total - kFrame, kInUse, total);
          user = u + kFrame;
          usize = total;
        }
        open_region(user, n);
        std::memset(user, 0, n);
        expose_room(user, usize, size);
        return user;
      }
      b = get_link(b, kNext);
    } while (b != mm.list_start);
    get_more(total);
  }
}

void *
utl_calloc(size_t n, size_t size)
{
  mm.alloc_cnt++;
  size_t bytes;
  if (__builtin_mul_overflow(n, size, &bytes))
    refuse_more();
  return utl_malloc(bytes);
}

void *
utl_realloc(void *address, size_t size)
{
  if (!address)
    return utl_malloc(size);
  Byte *h = head_of(address);
  const uint32_t total = block_size_for(size);
  const uint32_t bsize = get_frame(h).size;
  Byte *user = static_cast<Byte *>(address);
  if (bsize >= total) {
    expose_room(user, bsize, size);
    return address;
  }
  void *fresh = utl_malloc(size);
  // The old room is at most size - 8 bytes here, inside what the new block exposes.
  open_region(user, bsize - 2 * kFrame);
  std::memcpy(fresh, user, bsize - 2 * kFrame);
  utl_free(address);
  return fresh;
}

void
utl_free(void *address)
{
  if (!address) {
    utl_echo_printf("Attempted to free null address, no freeing done.\n");
    return;
  }
  Byte *h = head_of(address);
  mm.alloc_cnt--;
  const uint32_t size = get_frame(h).size;
  close_region(h + kFrame, size - 2 * kFrame);

  Byte *res;
  uint32_t rsize;
  const Frame below = get_frame(h - kFrame);
  if (below.tag == kFree) {
    res = h - below.size;
    rsize = get_frame(res).size + size;
    put_frame(res, kFree, rsize);
    put_frame(h + size - kFrame, kFree, rsize);
    // The old head now lies inside a free room; marking it lets a second release be caught.
    put_frame(h, kFree, 0);
    mm.list_start = res;
  } else {
    res = h;
    rsize = size;
    put_frame(h, kFree, size);
    put_frame(h + size - kFrame, kFree, size);
    link_at_start(h);
  }

  Byte *up = res + rsize;
  const Frame above = get_frame(up);
  if (above.tag == kFree) {
    if (mm.list_start == up) {
      Byte *next = get_link(up, kNext);
      mm.list_start = next == up ? nullptr : next;
    }
    unlink_block(up);
    rsize += above.size;
    put_frame(res, kFree, rsize);
    put_frame(res + rsize - kFrame, kFree, rsize);
    mm.list_start = res;
  }
}

int
utl_move(const void *vect, void *new_vect, int size)
{
  const int count = size / 4;
  if (count <= 0)
    return 0;
  std::memmove(new_vect, vect, static_cast<size_t>(count) * 4);
  return count;
}

unsigned int
get_alloc_cnt(void)
{
  return mm.alloc_cnt;
}

// Inspection for the allocator's tests.

int
utl_mm_ring_count(void)
{
  if (!mm.list_start)
    return 0;
  int count = 0;
  Byte *b = mm.list_start;
  do {
    ++count;
    b = get_link(b, kNext);
  } while (b != mm.list_start);
  return count;
}

void
utl_mm_ring_list(UtlMmFree *blocks)
{
  if (!mm.list_start)
    return;
  Byte *b = mm.list_start;
  do {
    blocks->address = b + kFrame;
    blocks->size = get_frame(b).size;
    ++blocks;
    b = get_link(b, kNext);
  } while (b != mm.list_start);
}

unsigned
utl_mm_block_size(const void *address)
{
  return get_frame(static_cast<const Byte *>(address) - kFrame).size;
}

const char *
utl_mm_check(void)
{
  int free_blocks = 0;
  for (ArenaRec *rec = mm.arenas; rec; rec = rec->next) {
    Byte *a = reinterpret_cast<Byte *>(rec + 1);
    Byte *end = a + rec->size - kFrame;
    if (get_frame(a).tag != kArenaEnd || get_frame(end).tag != kArenaEnd)
      return "arena marker overwritten";
    bool below_free = false;
    Byte *b = a + kFrame;
    while (b < end) {
      const Frame head = get_frame(b);
      if (head.tag != kInUse && head.tag != kFree)
        return "bad head tag";
      if (head.size < kMinBlock || head.size % 8 != 0 || head.size > size_t(end - b))
        return "bad block size";
      const Frame tail = get_frame(b + head.size - kFrame);
      if (tail.tag != head.tag)
        return "tail tag differs from head tag";
      if (head.tag == kFree) {
        if (tail.size != head.size)
          return "free tail does not lead back to its head";
        if (below_free)
          return "two adjacent free blocks";
        Byte *next = get_link(b, kNext);
        if (get_link(next, kLast) != b)
          return "ring links disagree";
        ++free_blocks;
      }
      below_free = head.tag == kFree;
      b += head.size;
    }
    if (b != end)
      return "blocks do not end at the arena end";
  }
  int ring_blocks = 0;
  if (mm.list_start) {
    Byte *b = mm.list_start;
    do {
      if (get_frame(b).tag != kFree)
        return "a ring member is not free";
      ++ring_blocks;
      b = get_link(b, kNext);
    } while (b != mm.list_start && ring_blocks <= free_blocks);
  }
  if (ring_blocks != free_blocks)
    return "free ring does not hold every free block";
  return nullptr;
}

void
utl_mm_set_system_alloc(void *(*alloc)(size_t size))
{
  mm.sys_alloc = alloc;
}
