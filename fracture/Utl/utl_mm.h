#ifndef UTL_MM_H
#define UTL_MM_H

// The program-wide allocator of zero-filled blocks.

#include <cstddef>

/// Program-wide allocator: boundary-tagged blocks in arenas that are never given back.
/// Blocks come zero-filled and 8-byte aligned (not 16); a block from here goes back only
/// through utl_free. Out of memory, or a request beyond 4,292,999,984 bytes, ends the process
/// with status 1.

/// At least size bytes, zero-filled; never null (the process ends when memory runs out).
void *utl_malloc(size_t size);
/// utl_malloc of n * size bytes, counted in the allocation count; refuses an overflowing product.
void *utl_calloc(size_t n, size_t size);
/// Null address: utl_malloc. Keeps the address while the block has room (never shrinks);
/// otherwise moves the whole old room into a new block and frees the old one.
void *utl_realloc(void *address, size_t size);
/// Gives a block back and coalesces it with free neighbours; null is reported and ignored.
void utl_free(void *address);
/// Copies size / 4 32-bit words from vect to new_vect; returns that count.
int utl_move(const void *vect, void *new_vect, int size);
/// utl_calloc calls less utl_free calls so far.
unsigned int get_alloc_cnt(void);

#endif
