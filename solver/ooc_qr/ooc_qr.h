// Out-of-core blocked Householder QR of the matrix in the coefficient file. After reduce,
// column j of the file holds R(0..j-1, j) above the diagonal and the Householder vector v_j
// (|v_j|^2 = 2, H_j = I - v_j v_j^T) from row j down; diag holds R(j, j).
#pragma once

#include <cstdint>
#include <functional>

/// Forms in place, over rows a..last of column x, the reflector H with H x = (*diagonal) e_a.
/// 0 (x untouched) when those rows are all zero: no reflector exists.
int householder_vector(double *x, int a, int last, double *diagonal);
/// With s = sum of v_i c_i over rows first..last: c_i -= s v_i there.
void apply_householder_to_column(const double *v, double *c, int first, int last);

/// Factors the order-n matrix of the file, blocks of columns at a time as the buffer size
/// allows. status = 0, or the 1-based column whose part on and below the diagonal became zero
/// (the matrix is singular; the factorization stops there).
void reduce(int n, double *diag, int *status);
/// Solves load cases 1..ncases-1 (cases[c], n doubles each) in place with the factors:
/// R x = Q^T b. work holds n doubles. Factors that reduce kept in memory (its buffer held the
/// whole matrix) are used in place of the file and then freed.
void solve(int n, int ncases, const double *diag, double *const *cases, double *work);
/// Frees the factors reduce kept in memory, if any (the file keeps them too).
void forget_factors(void);

/// Calls fn(first, count, columns) for the columns of the order-n file in blocks of half the
/// buffer, first to last (ascending) or last to first, the next block read while fn works; with
/// factors kept in memory, once for all columns from them.
void
for_column_blocks(int n, bool ascending, const std::function<void(int, int, const double *)> &fn);

/// Figures of the last reduce (and the passes over the file after it).
struct OocQrTimes {
  double factor_seconds; ///< the whole reduce
  double wait_seconds;   ///< time the computing thread waited for transfers
  double io_seconds;     ///< time the transfer thread spent transferring
  int64_t io_bytes;      ///< bytes it moved
};
void ooc_qr_times(OocQrTimes *times);
