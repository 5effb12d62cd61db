#ifndef UTL_MM_INT_H
#define UTL_MM_INT_H

// Inspection of the allocator for its own tests; never included from another module.

#include <cstddef>

/// One block of the free ring: its user address (head + 8) and its whole size.
struct UtlMmFree {
  const void *address;
  unsigned size;
};

/// Number of blocks in the free ring.
int utl_mm_ring_count(void);
/// Fills blocks[0 .. utl_mm_ring_count()) in ring order from the search start along next.
void utl_mm_ring_list(UtlMmFree *blocks);
/// The size field of the block whose user address is given (in use or free).
unsigned utl_mm_block_size(const void *address);
/// Walks every arena and the free ring; null when all frames and links agree, else what is wrong.
const char *utl_mm_check(void);
/// Replaces the system allocator that arenas come from (16-byte aligned memory, or null).
void utl_mm_set_system_alloc(void *(*alloc)(size_t size));

#endif
