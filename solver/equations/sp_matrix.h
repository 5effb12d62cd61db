// A general sparse matrix of doubles, built element by element, that orders and factors itself
// in place by Gaussian elimination with Markowitz pivoting and a threshold test.
//
// Rows and columns are addressed by external numbers from 1 (the caller's equation and dof
// numbers); the matrix grows as new numbers appear. Internally every external number gets the
// next internal position on first appearance; pivoting then permutes the positions. Full
// vectors handed to the package are indexed by external number, entry 0 unused, and hold
// spGetExternalSize + 1 entries.
//
// After ordering and factoring the matrix holds L (the reciprocal of each pivot on the diagonal,
// the unscaled multipliers below it) and a unit upper U (entries right of the diagonal already
// divided by the pivot). Elimination stops at the first step where no nonzero pivot is left;
// the factors of the steps before stay usable by the solves.
//
// Calling an operation with no matrix, or in a state it does not allow, is a panic: the package
// prints its reason on standard error and ends the run with a non-zero exit status.
#pragma once

struct SpMatrix;

/// Error status of a matrix; SP_ZERO_DIAG and above are fatal.
enum SpErrorCode : int {
  SP_OKAY = 0,
  SP_SMALL_PIVOT = 1, ///< a pivot below the thresholds had to be used
  SP_ZERO_DIAG = 2,
  SP_SINGULAR = 3, ///< no nonzero pivot was left at some step
  SP_NO_MEMORY = 4,
  SP_PANIC = 5,
};

/// A new expandable real matrix of the given starting size (0 is usual). Null, with error 4 when
/// memory runs out or 5 for a negative size or a complex request; else error 0.
/// The caller frees it with spDestroy.
SpMatrix *spCreate(int size, int complex_flag, int *error);
/// Frees the matrix and all its elements; null is ignored.
void spDestroy(SpMatrix *matrix);

/// The value of element (row, column), created with value 0 when absent; new external numbers
/// extend the matrix. Row or column 0 gives a spare value whose writes change nothing. Null
/// (status 4) when memory runs out. Creating an element in a factored matrix is a panic.
double *spGetElement(SpMatrix *matrix, int row, int column);

/// Orders and factors the matrix (from step 1); returns the status (0, 1, 3 or 4). A relative
/// threshold outside (0, 1] or a negative absolute threshold keeps the matrix's current one.
/// rhs (by external row) may be null. A matrix already factored, or with a fatal status, panics.
int spOrderAndFactor(SpMatrix *matrix,
                     const double *rhs,
                     double relative_threshold,
                     double absolute_threshold,
                     int diagonal_pivoting);
/// The matrix's error status.
int spErrorState(SpMatrix *matrix);
/// External row and column of the step that found no pivot; 0 and 0 unless the status is 2 or 3.
void spWhereSingular(SpMatrix *matrix, int *row, int *column);

/// Solves with the leading k x k block of the factors: forward (L) and/or backward (U) steps.
/// rhs is indexed by external row, solution by external column (both external size + 1
/// entries; they may be the same array). Positions beyond k carry the scattered right side. k
/// beyond the factored steps panics.
void spSolveSubmatrix(
    int k, int forward, int backward, SpMatrix *matrix, const double *rhs, double *solution);
/// spSolveSubmatrix(k, 0, 1) with the matrix's own column `column` scattered as right side,
/// visiting only what the column's pattern reaches. Writes the result's nonzero entries into
/// values (by external column; other entries untouched) and lists their external columns in
/// ascending order in columns (room for size entries); *count their number.
void spSolveColumnSubmatrix(
    SpMatrix *matrix, int k, int column, double *values, int *columns, int *count);

/// Stores each element of the column into full at its external row.
void spExtractColumnEntries(SpMatrix *matrix, int column, double *full);
/// Lists the row's elements as external columns and values (room for size entries each); links
/// the row lists first if needed, printing " linking rows ...".
void spExtractPackedRow(SpMatrix *matrix, int row, int *columns, double *values, int *count);
/// Adds scale * element to full at each element's external row.
void spAddScaledColumn(SpMatrix *matrix, int column, double scale, double *full);
/// Adds full[r] to element (r, column), creating it, for every r in first..last with full[r]
/// nonzero. Returns 0 (status 4) when memory runs out, else 1.
int spInsertFromFullCol(SpMatrix *matrix, int column, const double *full, int first, int last);

// Sizes and the current permutation.

/// The internal size (number of positions).
int spGetSize(SpMatrix *matrix);
/// The largest external number seen.
int spGetExternalSize(SpMatrix *matrix);
/// External row (column) at internal position 1..size; 0 outside.
int spExternalRow(SpMatrix *matrix, int position);
int spExternalColumn(SpMatrix *matrix, int position);
/// Internal position of an external row (column); 0 for a number never seen.
int spInternalRow(SpMatrix *matrix, int row);
int spInternalColumn(SpMatrix *matrix, int column);
/// Number of factored steps: the size after a complete factorization, k - 1 after a failure at
/// step k, 0 before.
int spFactoredSteps(SpMatrix *matrix);
/// Elements stored, fill-ins among them.
long spElementCount(SpMatrix *matrix);
long spFillinCount(SpMatrix *matrix);
