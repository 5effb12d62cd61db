// Compressed-row storage of a sparse matrix filled row after row: entries added, rows moved to
// make room, products with x and with the transpose, and the infinity norm.
#include "krylov/kry_crs.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

int
crs_create(CrsMatrix *matrix, int n, int e)
{
  *matrix = CrsMatrix{0, 0, nullptr, nullptr, nullptr};
  if (n < 1 || e < 1)
    return 0;
  // The product is formed in 64 bits and capped, because offsets are ints: n = 100000 with e =
  // 50000 would ask for 5e9 entries and gets 2147483647.
  long long cap = static_cast<long long>(n) * e;
  if (cap > 0x7fffffffLL)
    cap = 0x7fffffffLL;
  // All n + 1 offsets start at zero, which makes every row empty.
  matrix->row_start = static_cast<int *>(calloc(static_cast<size_t>(n) + 1, sizeof(int)));
  matrix->columns = static_cast<int *>(malloc(static_cast<size_t>(cap) * sizeof(int)));
  matrix->values = static_cast<double *>(malloc(static_cast<size_t>(cap) * sizeof(double)));
  if (!matrix->row_start || !matrix->columns || !matrix->values) {
    crs_free(matrix);
    return 0;
  }
  matrix->rows = n;
  matrix->capacity = static_cast<int>(cap);
  return 1;
}

void
crs_free(CrsMatrix *matrix)
{
  free(matrix->row_start);
  free(matrix->columns);
  free(matrix->values);
  *matrix = CrsMatrix{0, 0, nullptr, nullptr, nullptr};
}

int
crs_entry_count(const CrsMatrix *matrix)
{
  // An empty matrix has no row_start to read, hence the test on rows.
  return matrix->rows > 0 ? matrix->row_start[matrix->rows] : 0;
}

int
crs_row_column_entry(const CrsMatrix *matrix, int row, int column)
{
  if (row < 0 || row >= matrix->rows)
    return -1;
  // Entries are in order of addition, not sorted by column, so the row is scanned linearly and the
  // first match wins.
  for (int k = matrix->row_start[row]; k < matrix->row_start[row + 1]; k++)
    if (matrix->columns[k] == column)
      return k;
  return -1;
}

// A fixed capacity would overflow when clusters are larger than the average the storage was
// sized for; the arrays grow geometrically instead, so that appends stay amortised cheap.
static int
ensure_room(CrsMatrix *matrix, int extra)
{
  long long need = static_cast<long long>(crs_entry_count(matrix)) + extra;
  if (need <= matrix->capacity)
    return 1;
  if (need > 0x7fffffffLL)
    return 0;
  // Doubling a capacity of 10 gives 20 when 11 are needed, but 25 when 25 are needed.
  long long cap = 2LL * matrix->capacity;
  if (cap < need)
    cap = need;
  if (cap > 0x7fffffffLL)
    cap = 0x7fffffffLL;
  int *columns =
      static_cast<int *>(realloc(matrix->columns, static_cast<size_t>(cap) * sizeof(int)));
  if (!columns)
    return 0;
  // The new pointer is stored at once because realloc may have freed the old block. If the values
  // then fail to grow, capacity keeps its old figure, which both arrays still satisfy.
  matrix->columns = columns;
  double *values =
      static_cast<double *>(realloc(matrix->values, static_cast<size_t>(cap) * sizeof(double)));
  if (!values)
    return 0;
  matrix->values = values;
  matrix->capacity = static_cast<int>(cap);
  return 1;
}

// Opens a gap of k entries at the end of row: later rows move k places toward the end.
static int
open_gap(CrsMatrix *matrix, int row, int k)
{
  // Room is secured before anything moves, so a failure leaves the entries and offsets as they
  // were.
  if (!ensure_room(matrix, k))
    return 0;
  int end = matrix->row_start[row + 1];
  int total = crs_entry_count(matrix);
  int moved = total - end;
  // With row_start (0, 2, 5), a gap of 1 in row 0 moves three entries from index 2 to 3 and leaves
  // (0, 3, 6). Source and target overlap, which memmove allows and memcpy does not.
  if (moved > 0) {
    memmove(matrix->columns + end + k, matrix->columns + end,
            static_cast<size_t>(moved) * sizeof(int));
    memmove(matrix->values + end + k, matrix->values + end,
            static_cast<size_t>(moved) * sizeof(double));
  }
  for (int r = row + 1; r <= matrix->rows; r++)
    matrix->row_start[r] += k;
  return 1;
}

int
crs_add_an_entry(CrsMatrix *matrix, int row, int column, double value)
{
  if (row < 0 || row >= matrix->rows)
    return 0;
  int at = crs_row_column_entry(matrix, row, column);
  if (at >= 0) {
    matrix->values[at] += value;
    return 1;
  }
  // The old end is read first, since open_gap advances row_start[row + 1]; the old end is where
  // the gap begins.
  int end = matrix->row_start[row + 1];
  if (!open_gap(matrix, row, 1))
    return 0;
  matrix->columns[end] = column;
  matrix->values[end] = value;
  return 1;
}

// Columns already present are not looked up, so one position may be stored twice. Products add
// such entries together, whereas crs_row_column_entry finds just the first.
int
crs_add_entries(CrsMatrix *matrix, int row, int m, const int *columns, const double *values)
{
  if (row < 0 || row >= matrix->rows || m < 0)
    return 0;
  if (m == 0)
    return 1;
  int end = matrix->row_start[row + 1];
  if (!open_gap(matrix, row, m))
    return 0;
  memcpy(matrix->columns + end, columns, static_cast<size_t>(m) * sizeof(int));
  memcpy(matrix->values + end, values, static_cast<size_t>(m) * sizeof(double));
  return 1;
}

void
crs_multiply_by_x(const CrsMatrix *matrix, const double *x, double *y)
{
  for (int r = 0; r < matrix->rows; r++) {
    double s = 0.0;
    for (int k = matrix->row_start[r]; k < matrix->row_start[r + 1]; k++)
      s += matrix->values[k] * x[matrix->columns[k]];
    y[r] = s;
  }
}

void
crs_T_multiply_by_x(const CrsMatrix *matrix, const double *x, double *y)
{
  // A row scatters its contributions over y by column, so all of y must be zero before the first
  // row is taken.
  for (int r = 0; r < matrix->rows; r++)
    y[r] = 0.0;
  for (int r = 0; r < matrix->rows; r++)
    for (int k = matrix->row_start[r]; k < matrix->row_start[r + 1]; k++)
      y[matrix->columns[k]] += matrix->values[k] * x[r];
}

double
crs_infty_norm(const CrsMatrix *matrix)
{
  double big = 0.0;
  int total = crs_entry_count(matrix);
  // Entries count singly: 3 and 4 stored for the same position give 4, not 7. A NaN fails the
  // comparison and is passed over.
  for (int k = 0; k < total; k++)
    if (std::fabs(matrix->values[k]) > big)
      big = std::fabs(matrix->values[k]);
  return big;
}
