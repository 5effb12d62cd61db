// Building the sparse matrix: creation, growth, index translation, elements, row lists, and
// the column and row transfers between the matrix and full vectors.
#include "equations/sp_int.h"

#include "base/tul_error.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int minimum_allocation = 6;
// In elements, not bytes. The test in pool_take comes before the doubling, so from 31 the sizes
// run 62, 124 and so on to 15872, then 31744, and stay there.
constexpr int first_block_elements = 31;
constexpr int largest_block_elements = 16384;

// Entries from old_entries on are zeroed, which makes new pointer slots null. On failure the array
// and its contents are untouched, so the caller must leave its recorded size as it was.
template <typename T>
bool
grow_array(T *&array, int old_entries, int new_entries)
{
  void *p = realloc(array, sizeof(T) * size_t(new_entries));
  if (!p)
    return false;
  array = static_cast<T *>(p);
  if (new_entries > old_entries)
    memset(static_cast<void *>(array + old_entries), 0,
           sizeof(T) * size_t(new_entries - old_entries));
  return true;
}

// Growing by half keeps reallocations rare when numbers arrive one at a time: 6 with 7 needed
// gives 9, 6 with 40 needed gives 40, and a new matrix with 0 and 0 gives 6.
int
grown_size(int current, int needed)
{
  long want = long(current) * 3 / 2;
  if (want < needed)
    want = needed;
  if (want < minimum_allocation)
    want = minimum_allocation;
  return int(want);
}

// The per-position arrays hold index 0..allocated. A failed realloc leaves the old array in
// place, so a partial failure still leaves every array at least the old size.
bool
grow_internal(SpMatrix *m, int needed)
{
  int n = grown_size(m->allocated, needed);
  // Entry counts are one more than the highest index, because index 0 is allocated too.
  int old = m->allocated + 1;
  if (!grow_array(m->first_in_col, old, n + 1) || !grow_array(m->first_in_row, old, n + 1) ||
      !grow_array(m->diag, old, n + 1) || !grow_array(m->col_cursor, old, n + 1) ||
      !grow_array(m->int_to_ext_row, old, n + 1) || !grow_array(m->int_to_ext_col, old, n + 1))
    return false;
  // Raised only after all six arrays have grown, so after a failure the recorded bound still holds
  // for each of them.
  m->allocated = n;
  return true;
}

bool
grow_external(SpMatrix *m, int needed)
{
  int n = grown_size(m->ext_allocated, needed);
  int old = m->ext_allocated + 1;
  if (!grow_array(m->ext_to_int_row, old, n + 1) || !grow_array(m->ext_to_int_col, old, n + 1))
    return false;
  // The zeros from grow_array would read as a valid map entry, while translate tests for -1 to
  // recognise a new number.
  for (int i = old; i <= n; i++)
    m->ext_to_int_row[i] = m->ext_to_int_col[i] = -1;
  m->ext_allocated = n;
  return true;
}

// A new external number takes the next internal position in both maps, so that before any
// pivoting row and column of one number share a position. Returns 0 when memory runs out.
int
translate(SpMatrix *m, int ext)
{
  if (ext > m->ext_allocated && !grow_external(m, ext)) {
    m->error = SP_NO_MEMORY;
    return 0;
  }
  // The largest number and the count of positions differ when numbers are sparse: seeing 5 and
  // then 2 gives them positions 1 and 2, with ext_size 5 and size 2.
  if (ext > m->ext_size)
    m->ext_size = ext;
  // Testing the row map alone is enough, since both maps are filled together below. The result is
  // the row position; once pivoting has permuted the maps, the column position of the same number
  // can differ.
  int p = m->ext_to_int_row[ext];
  if (p != -1)
    return p;
  if (m->size + 1 > m->allocated && !grow_internal(m, m->size + 1)) {
    m->error = SP_NO_MEMORY;
    return 0;
  }
  p = ++m->size;
  m->ext_to_int_row[ext] = m->ext_to_int_col[ext] = p;
  m->int_to_ext_row[p] = m->int_to_ext_col[p] = ext;
  m->first_in_col[p] = m->first_in_row[p] = m->diag[p] = m->col_cursor[p] = nullptr;
  return p;
}

// Hands out elements in sequence from the newest block and starts another only when that one is
// used up. The memory comes from malloc, so the caller must set each field. Growing moves only the
// table of block pointers, never the elements, so pointers to elements stay valid.
SpElement *
pool_take(SpPool *pool)
{
  if (pool->free_left == 0) {
    if (pool->block_count == pool->block_capacity) {
      int cap = pool->block_capacity ? pool->block_capacity * 2 : 16;
      void *p = realloc(pool->blocks, sizeof(SpElement *) * size_t(cap));
      if (!p)
        return nullptr;
      pool->blocks = static_cast<SpElement **>(p);
      pool->block_capacity = cap;
    }
    int n = pool->next_block_size;
    auto *block = static_cast<SpElement *>(malloc(sizeof(SpElement) * size_t(n)));
    if (!block)
      return nullptr;
    pool->blocks[pool->block_count++] = block;
    pool->next_free = block;
    pool->free_left = n;
    if (pool->next_block_size < largest_block_elements)
      pool->next_block_size *= 2;
  }
  pool->free_left--;
  return pool->next_free++;
}

// The link of column col at which internal row `row` is or belongs, searched from the column's
// cursor when that lies above the row: callers mostly go down a column.
SpElement **
column_link(SpMatrix *m, int row, int col)
{
  SpElement **pp = &m->first_in_col[col];
  SpElement *cursor = m->col_cursor[col];
  // The test is strict because the result is the link that points at the element, which the
  // element itself cannot supply. With rows 2, 5, 9 and the cursor at 5, a search for 7 starts
  // after 5 and stops at the link to 9, while a search for 5 starts from the head.
  if (cursor && cursor->row < row)
    pp = &cursor->next_in_col;
  while (*pp && (*pp)->row < row)
    pp = &(*pp)->next_in_col;
  return pp;
}

SpElement *
find_or_create(SpMatrix *m, int ext_row, int ext_col)
{
  // The range tests come first, so the maps are not read beyond the numbers seen.
  bool known = ext_row <= m->ext_size && ext_col <= m->ext_size &&
               m->ext_to_int_row[ext_row] != -1 && m->ext_to_int_col[ext_col] != -1;
  // Tested before translate, which would otherwise extend the matrix with the new number. Elements
  // that already exist can still be fetched after factoring.
  if (m->factored || m->factored_steps > 0) {
    SP_PANIC_IF(!known, "element added to a factored matrix");
  }
  int r = translate(m, ext_row);
  if (r == 0)
    return nullptr;
  int c = translate(m, ext_col);
  if (c == 0)
    return nullptr;
  // Read again from the separate maps, because translate returns the row position for either
  // argument, which is wrong for a column once pivoting has moved it.
  r = m->ext_to_int_row[ext_row];
  c = m->ext_to_int_col[ext_col];
  SpElement **pp = column_link(m, r, c);
  SpElement *e = *pp;
  if (!e || e->row != r) {
    SP_PANIC_IF(m->factored || m->factored_steps > 0, "element added to a factored matrix");
    e = sp_create_element(m, r, c, pp, nullptr, false);
    if (!e)
      return nullptr;
  }
  m->col_cursor[c] = e;
  return e;
}

// Looks up without creating anything: an unseen column gives null, so the loops over the result
// simply do nothing.
SpElement *
existing_column(SpMatrix *m, int ext_col)
{
  if (ext_col <= 0 || ext_col > m->ext_size || m->ext_to_int_col[ext_col] == -1)
    return nullptr;
  return m->first_in_col[m->ext_to_int_col[ext_col]];
}

} // namespace

void
sp_panic(const char *file, int line, const char *reason)
{
  const char *base = strrchr(file, '/');
  fprintf(stderr, "sparse: panic in file `%s' at line %d.\n", base ? base + 1 : file, line);
  fprintf(stderr, "sparse: %s\n", reason);
  fflush(stderr);
  mark_error();
  halt_if_errors();
  // Keeps the promise not to return, even if the call above does.
  exit(1);
}

// col_link must be the link where the row belongs, as column_link finds it, since the element is
// inserted there without a check and the column must stay sorted. The column cursor is left to the
// caller.
SpElement *
sp_create_element(
    SpMatrix *m, int row, int col, SpElement **col_link, SpElement *row_hint, bool fillin)
{
  SpElement *e = pool_take(&m->pool);
  if (!e) {
    m->error = SP_NO_MEMORY;
    return nullptr;
  }
  e->real = 0.0;
  e->row = row;
  e->col = col;
  e->next_in_col = *col_link;
  *col_link = e;
  // Stays null while rows are not linked; sp_link_rows sets it later from the column lists.
  e->next_in_row = nullptr;
  if (m->rows_linked) {
    SpElement **q = row_hint ? &row_hint->next_in_row : &m->first_in_row[row];
    while (*q && (*q)->col < col)
      q = &(*q)->next_in_row;
    e->next_in_row = *q;
    *q = e;
  }
  // Internal positions are compared, so this is the diagonal of the current permutation, not of
  // the external numbers.
  if (row == col)
    m->diag[row] = e;
  m->elements++;
  if (fillin)
    m->fillins++;
  return e;
}

void
sp_link_rows(SpMatrix *m)
{
  for (int i = 1; i <= m->size; i++)
    m->first_in_row[i] = nullptr;
  // Columns from the last: pushing at the front leaves every row sorted by column.
  for (int j = m->size; j >= 1; j--)
    for (SpElement *e = m->first_in_col[j]; e; e = e->next_in_col) {
      e->next_in_row = m->first_in_row[e->row];
      m->first_in_row[e->row] = e;
    }
  m->rows_linked = true;
}

// Leaves m->error alone on failure, so the caller has to record the status.
bool
sp_allocate_vectors(SpMatrix *m)
{
  if (m->internal_vectors && m->vector_size >= m->size)
    return true;
  int n = m->size;
  // All three are obtained before the old ones are freed, so a failure leaves the matrix with its
  // previous vectors. calloc provides the all-zero state that intermediate and mark must have
  // between calls.
  auto *v = static_cast<double *>(calloc(size_t(n) + 1, sizeof(double)));
  auto *mark = static_cast<int *>(calloc(size_t(n) + 1, sizeof(int)));
  auto *list = static_cast<int *>(calloc(size_t(n) + 1, sizeof(int)));
  if (!v || !mark || !list) {
    free(v);
    free(mark);
    free(list);
    return false;
  }
  free(m->intermediate);
  free(m->mark);
  free(m->list);
  m->intermediate = v;
  m->mark = mark;
  m->list = list;
  m->vector_size = n;
  m->internal_vectors = true;
  return true;
}

SpMatrix *
spCreate(int size, int complex_flag, int *error)
{
  if (size < 0 || complex_flag) {
    *error = SP_PANIC;
    return nullptr;
  }
  // Zeroed memory makes the array pointers null and the counts 0, which the first realloc calls
  // and spDestroy on a half-built matrix both rely on.
  auto *m = static_cast<SpMatrix *>(calloc(1, sizeof(SpMatrix)));
  if (!m) {
    *error = SP_NO_MEMORY;
    return nullptr;
  }
  m->relative_threshold = 0.001;
  m->absolute_threshold = 0.0;
  m->needs_ordering = true;
  m->pool.next_block_size = first_block_elements;
  bool ok = grow_internal(m, size) && grow_external(m, size);
  // Room for 6 elements and 4 fill-ins per row of the starting size.
  if (ok && size > 0) {
    m->pool.next_block_size = 10 * size;
    // Taking one element forces the block to be allocated; the lines below hand it back and return
    // later blocks to the usual starting size. A starting size of 20 reserves 200 elements.
    ok = pool_take(&m->pool) != nullptr;
    if (ok) {
      m->pool.next_free--;
      m->pool.free_left++;
      m->pool.next_block_size = first_block_elements;
    }
  }
  if (!ok) {
    spDestroy(m);
    *error = SP_NO_MEMORY;
    return nullptr;
  }
  // Growth from nothing starts filling at index 1, so entry 0 has to be set here.
  m->ext_to_int_row[0] = m->ext_to_int_col[0] = 0;
  *error = SP_OKAY;
  return m;
}

void
spDestroy(SpMatrix *m)
{
  if (!m)
    return;
  // Elements live inside the blocks and are not freed one by one. Pointers obtained from
  // spGetElement are invalid afterwards.
  for (int b = 0; b < m->pool.block_count; b++)
    free(m->pool.blocks[b]);
  free(m->pool.blocks);
  free(m->first_in_col);
  free(m->first_in_row);
  free(m->diag);
  free(m->col_cursor);
  free(m->int_to_ext_row);
  free(m->int_to_ext_col);
  free(m->ext_to_int_row);
  free(m->ext_to_int_col);
  free(m->intermediate);
  free(m->mark);
  free(m->list);
  free(m);
}

double *
spGetElement(SpMatrix *m, int row, int column)
{
  SP_PANIC_IF(!m, "no matrix");
  SP_PANIC_IF(row < 0 || column < 0, "negative row or column");
  if (row == 0 || column == 0) {
    // The spare is shared by all such calls and cleared each time, so a value written through an
    // earlier pointer is gone after the next call with a zero index.
    m->spare.real = 0.0;
    return &m->spare.real;
  }
  SpElement *e = find_or_create(m, row, column);
  return e ? &e->real : nullptr;
}

int
spErrorState(SpMatrix *m)
{
  SP_PANIC_IF(!m, "no matrix");
  return m->error;
}

void
spWhereSingular(SpMatrix *m, int *row, int *column)
{
  SP_PANIC_IF(!m, "no matrix");
  if (m->error == SP_ZERO_DIAG || m->error == SP_SINGULAR) {
    *row = m->singular_row;
    *column = m->singular_col;
  } else {
    *row = 0;
    *column = 0;
  }
}

// Only rows with a stored element are written; the caller must clear full beforehand if the other
// entries matter.
void
spExtractColumnEntries(SpMatrix *m, int column, double *full)
{
  SP_PANIC_IF(!m, "no matrix");
  for (SpElement *e = existing_column(m, column); e; e = e->next_in_col)
    full[m->int_to_ext_row[e->row]] = e->real;
}

void
spAddScaledColumn(SpMatrix *m, int column, double scale, double *full)
{
  SP_PANIC_IF(!m, "no matrix");
  for (SpElement *e = existing_column(m, column); e; e = e->next_in_col)
    full[m->int_to_ext_row[e->row]] += scale * e->real;
}

// Columns come in order of internal position, so after pivoting the external numbers need not
// ascend. An unknown row gives a count of 0, though the rows are still linked.
void
spExtractPackedRow(SpMatrix *m, int row, int *columns, double *values, int *count)
{
  SP_PANIC_IF(!m, "no matrix");
  if (!m->rows_linked) {
    fprintf(tul_output(), " linking rows ...\n");
    sp_link_rows(m);
  }
  int n = 0;
  if (row > 0 && row <= m->ext_size && m->ext_to_int_row[row] != -1)
    for (SpElement *e = m->first_in_row[m->ext_to_int_row[row]]; e; e = e->next_in_row) {
      columns[n] = m->int_to_ext_col[e->col];
      values[n] = e->real;
      n++;
    }
  *count = n;
}

int
spInsertFromFullCol(SpMatrix *m, int column, const double *full, int first, int last)
{
  SP_PANIC_IF(!m, "no matrix");
  for (int r = first; r <= last; r++) {
    // Skipping zeros keeps them from creating stored elements. An empty range changes nothing and
    // returns 1.
    if (full[r] == 0.0)
      continue;
    double *v = spGetElement(m, r, column);
    // Entries before r have already been added at this point, so a retry with the same range would
    // add them twice.
    if (!v)
      return 0;
    *v += full[r];
  }
  return 1;
}

int
spGetSize(SpMatrix *m)
{
  SP_PANIC_IF(!m, "no matrix");
  return m->size;
}

int
spGetExternalSize(SpMatrix *m)
{
  SP_PANIC_IF(!m, "no matrix");
  return m->ext_size;
}

int
spExternalRow(SpMatrix *m, int position)
{
  SP_PANIC_IF(!m, "no matrix");
  return position >= 1 && position <= m->size ? m->int_to_ext_row[position] : 0;
}

int
spExternalColumn(SpMatrix *m, int position)
{
  SP_PANIC_IF(!m, "no matrix");
  return position >= 1 && position <= m->size ? m->int_to_ext_col[position] : 0;
}

int
spInternalRow(SpMatrix *m, int row)
{
  SP_PANIC_IF(!m, "no matrix");
  if (row <= 0 || row > m->ext_size)
    return 0;
  int p = m->ext_to_int_row[row];
  // The map marks unseen numbers within range with -1, which callers see as 0, the same answer as
  // for a number out of range.
  return p < 0 ? 0 : p;
}

int
spInternalColumn(SpMatrix *m, int column)
{
  SP_PANIC_IF(!m, "no matrix");
  if (column <= 0 || column > m->ext_size)
    return 0;
  int p = m->ext_to_int_col[column];
  return p < 0 ? 0 : p;
}

int
spFactoredSteps(SpMatrix *m)
{
  SP_PANIC_IF(!m, "no matrix");
  return m->factored_steps;
}

long
spElementCount(SpMatrix *m)
{
  SP_PANIC_IF(!m, "no matrix");
  return m->elements;
}

long
spFillinCount(SpMatrix *m)
{
  SP_PANIC_IF(!m, "no matrix");
  return m->fillins;
}
