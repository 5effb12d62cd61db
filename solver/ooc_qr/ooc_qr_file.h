// The coefficient file as the out-of-core QR program uses it: coefficients inserted from any
// number of threads (each row from one thread at a time) gathered on a thread of their own and
// added to the file a group of columns at a time (or, when the buffer holds the whole matrix,
// added to it in memory and written once), and whole columns moved between the file and memory.
#pragma once

/// Queues v for entry (i, j) of the order-n matrix; the first call creates and zeroes the file.
/// Threads may queue at once; the entries of one thread reach the file in the order it queued
/// them, and when it ends its entries are handed on.
void cinsert(int n, int i, int j, double v);
/// cinsert of values[k] at (rows[k], cols[k]) for k = 0 .. count - 1, in that order, the
/// entries copied into the thread's chunks in runs.
void cinsert_many(int n, int count, const int *rows, const int *cols, const double *values);
/// 1 when half the buffer holds the whole order-n matrix: the assembly then adds to it in memory.
int ooc_qr_holds_matrix(int n);
/// While the buffer holds the whole matrix, from the first coefficient to flush_cache: the
/// matrix in memory (entry (i, j) at [j * n + i]), to which threads add directly, each row from
/// one thread at a time (cinsert does so too); nullptr otherwise. Any number of threads may ask
/// at once.
double *ooc_qr_resident_columns(int n);
/// Hands on the calling thread's queued entries, ahead of any queued later by other threads.
void hand_on_coefficients(void);
/// Applies every queued entry to the file (those of threads still running only as far as they
/// were handed on) and frees the queue's memory (half the buffer in entries, half in a group of
/// columns) for the factorization; nothing when no entry was ever queued.
void flush_cache(void);
/// Reads column j of the order-n matrix into buf (n doubles).
void GetCol(int j, int n, double *buf);
/// Writes buf (n doubles) as column j.
void PutCol(int j, int n, const double *buf);

/// Creates and zeroes the file for order n unless it is open already (while the buffer holds the
/// whole matrix, the file is made at the flush instead).
void ooc_qr_open(int n);
/// Forgets the cache and closes the file.
void ooc_qr_close(void);
/// Sets the buffer size in bytes (single precision, as set_solver_buffer_size keeps it); 0
/// goes back to the default.
void ooc_qr_set_buffer_bytes(double bytes);
/// The buffer size in bytes: the default unless set.
float ooc_qr_buffer_bytes(void);
/// Half the machine's physical memory, and never less than 3.36e7.
float ooc_qr_default_buffer_bytes(void);
