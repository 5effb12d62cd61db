// The coefficient file as the out-of-core iterative program uses it. During assembly half the
// buffer holds the insertion cache and half a block of columns; once the matrix is complete the
// whole buffer holds blocks twice as wide, which the matrix products read in turn.
#pragma once

/// Queues v for entry (i, j) of the order-n matrix; the first call sizes the cache from the
/// buffer and creates and zeroes the file. A buffer below one column per block halts the run.
void cinsert(int n, int i, int j, double v);
/// Applies every queued entry to the file; nothing when no cache is live.
void flush_cache(void);
/// Flushes, then releases the cache and its block (cdone); the next reader sizes its own blocks.
void prepare_for_it_solution(void);
/// Releases the cache and its block buffer.
void cdone(void);

/// y = A x for the order-n matrix of the file.
void oc_dense_yAx(int n, double *y, const double *x);
/// y = A^T x.
void oc_dense_yATx(int n, double *y, const double *x);
/// out[i * m + k] = A(ids[k], ids[i]) for the m ascending, distinct ids.
void get_oc_reduced_A(int n, int m, const int *ids, double *out);
/// Reads count columns from column first on into buf (n * count doubles).
void GetnCol(int first, int count, int n, double *buf);
/// Writes count columns from buf to column first on.
void PutnCol(int first, int count, int n, const double *buf);

/// Columns per block of the readers (0 before the first read).
int ooc_iter_block_width(void);
/// Forgets cache, blocks and file, so that another system can be set up.
void ooc_iter_close(void);
/// Sets the buffer size in bytes (single precision, as set_solver_buffer_size keeps it).
void ooc_iter_set_buffer_bytes(double bytes);
/// The buffer size in bytes: 1.6e7 unless set.
float ooc_iter_buffer_bytes(void);
