// Insertion cache of the coefficient file: coefficients arrive one at a time in no useful order,
// are kept in one list per group of `width` consecutive columns, and are added to the file a
// group at a time (one read and one write of each touched group per flush).
#pragma once

/// Sets up an empty cache of capacity entries (>= 1) for order n and groups of width columns
/// (>= 1), with a zeroed group buffer of n * width doubles. 0 when memory is short (nothing kept).
int ocf_cache_init(int n, int width, int capacity);
/// 1 between ocf_cache_init and ocf_cache_release.
int ocf_cache_active(void);
/// The group buffer (n * width doubles), null when inactive; free for the caller between calls.
double *ocf_cache_buffer(void);
/// Entries now waiting.
int ocf_cache_fill(void);
/// Queues v for entry (i, j); a full cache is flushed first. The file must be open.
void ocf_cache_insert(int i, int j, double v);
/// Adds every waiting entry to the file, group by group in increasing order, and empties the cache.
void ocf_cache_flush(void);
/// Frees the cache and its buffer.
void ocf_cache_release(void);
