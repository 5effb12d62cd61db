// The coefficient file as the out-of-core QR program uses it: one insertion list per column,
// a cache of 4 n entries, and whole columns moved between the file and memory.
#pragma once

/// Queues v for entry (i, j) of the order-n matrix; the first call creates and zeroes the file.
void cinsert(int n, int i, int j, double v);
/// Applies every queued entry to the file; nothing when no entry was ever queued.
void flush_cache(void);
/// Reads column j of the order-n matrix into buf (n doubles).
void GetCol(int j, int n, double *buf);
/// Writes buf (n doubles) as column j.
void PutCol(int j, int n, const double *buf);

/// Creates and zeroes the file for order n unless it is open already.
void ooc_qr_open(int n);
/// Forgets the cache and closes the file.
void ooc_qr_close(void);
/// Sets the buffer size in bytes (single precision, as set_solver_buffer_size keeps it).
void ooc_qr_set_buffer_bytes(double bytes);
/// The buffer size in bytes: 3.36e7 unless set.
float ooc_qr_buffer_bytes(void);
