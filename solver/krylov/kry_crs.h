// Compressed-row storage of a sparse matrix whose rows are filled one after another: the
// entries of a row lie together in the order they were added, and the rows lie in row order.
// A row that receives entries after later rows were filled moves those rows toward the end.
#pragma once

struct CrsMatrix {
  int rows;       // number of rows n
  int capacity;   // entries the storage holds before it grows
  int *row_start; // n + 1 entries; row k holds row_start[k] .. row_start[k + 1] - 1
  int *columns;   // column of each entry
  double *values; // value of each entry
};

/// Creates an empty n-row matrix with room for n * e entries (at least one); 0 when n < 1,
/// e < 1 or the storage cannot be allocated (matrix then empty). Free with crs_free.
int crs_create(CrsMatrix *matrix, int n, int e);
/// Releases the storage and leaves an empty matrix of 0 rows; an empty matrix is accepted.
void crs_free(CrsMatrix *matrix);
/// Index of the entry (row, column) in columns/values, or -1 (also for a row out of range).
int crs_row_column_entry(const CrsMatrix *matrix, int row, int column);
/// Adds value to entry (row, column), inserting it at the end of the row when absent. The
/// storage grows when full; 0 for a row out of range or when growing fails (nothing changes).
int crs_add_an_entry(CrsMatrix *matrix, int row, int column, double value);
/// Appends the m entries (columns[k], values[k]) at the end of row, growing the storage when
/// needed; 0 for a row out of range, m < 0 or when growing fails (nothing changes).
int crs_add_entries(CrsMatrix *matrix, int row, int m, const int *columns, const double *values);
/// y = P x; x and y have matrix->rows entries (the matrix is square) and must not overlap.
void crs_multiply_by_x(const CrsMatrix *matrix, const double *x, double *y);
/// y = P^T x; x and y must not overlap.
void crs_T_multiply_by_x(const CrsMatrix *matrix, const double *x, double *y);
/// The largest |value| over all stored entries (not a row sum); 0 for an empty matrix.
double crs_infty_norm(const CrsMatrix *matrix);
/// Number of stored entries.
int crs_entry_count(const CrsMatrix *matrix);
