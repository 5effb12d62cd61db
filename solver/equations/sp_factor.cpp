// Ordering and factoring the sparse matrix, and the solves with its factors.
//
// Gaussian elimination with Markowitz pivoting and a relative threshold test (H. M. Markowitz,
// "The elimination form of the inverse and its application to linear programming", Management
// Science 3, 1957; I. S. Duff, A. M. Erisman, J. K. Reid, "Direct Methods for Sparse
// Matrices", 1986, chapters 7 and 9). Each step first looks for a singleton (a position whose
// row or column has a single active element), from the last position up; otherwise it searches
// the active submatrix column by column for the element of smallest Markowitz product that
// passes the threshold, breaking ties by the ratio to the column's largest magnitude and
// stopping once 5 x (best product) ties were seen.
//
// The searches never revisit what cannot have changed: positions whose singleton was refused
// stay out of the singleton set until a step touches their row or column, and columns whose
// active elements are all zero (which can hold no candidate) stay out of the column set. The
// pivot chosen is the one the plain scans would choose.
#include "equations/sp_int.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

// A set of positions 0..n as a two-level bitmap, for the next or previous member in a few words.
struct PositionSet {
  uint64_t *low;
  uint64_t *high;
  int low_words;
  int high_words;
};

bool
set_init(PositionSet *s, int n)
{
  s->low_words = n / 64 + 1;
  s->high_words = s->low_words / 64 + 1;
  s->low = static_cast<uint64_t *>(calloc(size_t(s->low_words), sizeof(uint64_t)));
  s->high = static_cast<uint64_t *>(calloc(size_t(s->high_words), sizeof(uint64_t)));
  return s->low && s->high;
}

void
set_free(PositionSet *s)
{
  free(s->low);
  free(s->high);
}

void
set_insert(PositionSet *s, int p)
{
  int w = p >> 6;
  s->low[w] |= uint64_t(1) << (p & 63);
  s->high[w >> 6] |= uint64_t(1) << (w & 63);
}

void
set_erase(PositionSet *s, int p)
{
  int w = p >> 6;
  s->low[w] &= ~(uint64_t(1) << (p & 63));
  if (s->low[w] == 0)
    s->high[w >> 6] &= ~(uint64_t(1) << (w & 63));
}

// Smallest member >= p, or -1.
int
set_next(const PositionSet *s, int p)
{
  int w = p >> 6;
  if (w >= s->low_words)
    return -1;
  uint64_t bits = s->low[w] & (~uint64_t(0) << (p & 63));
  if (bits)
    return (w << 6) + __builtin_ctzll(bits);
  int lw = w + 1;
  if (lw >= s->low_words)
    return -1;
  int hw = lw >> 6;
  uint64_t hbits = s->high[hw] & (~uint64_t(0) << (lw & 63));
  while (true) {
    if (hbits) {
      int found = (hw << 6) + __builtin_ctzll(hbits);
      return (found << 6) + __builtin_ctzll(s->low[found]);
    }
    if (++hw >= s->high_words)
      return -1;
    hbits = s->high[hw];
  }
}

// Largest member <= p, or -1.
int
set_prev(const PositionSet *s, int p)
{
  if (p < 0)
    return -1;
  int w = p >> 6;
  if (w >= s->low_words) {
    w = s->low_words - 1;
    p = (w << 6) + 63;
  }
  int b = p & 63;
  uint64_t mask = b == 63 ? ~uint64_t(0) : (uint64_t(1) << (b + 1)) - 1;
  uint64_t bits = s->low[w] & mask;
  if (bits)
    return (w << 6) + 63 - __builtin_clzll(bits);
  int lw = w - 1;
  if (lw < 0)
    return -1;
  int hw = lw >> 6;
  int hb = lw & 63;
  uint64_t hmask = hb == 63 ? ~uint64_t(0) : (uint64_t(1) << (hb + 1)) - 1;
  uint64_t hbits = s->high[hw] & hmask;
  while (true) {
    if (hbits) {
      int found = (hw << 6) + 63 - __builtin_clzll(hbits);
      return (found << 6) + 63 - __builtin_clzll(s->low[found]);
    }
    if (--hw < 0)
      return -1;
    hbits = s->high[hw];
  }
}

constexpr long long product_cap = 2147483646;

long long
markowitz_product(int row_count, int col_count)
{
  if (row_count > 32766 || col_count > 32766) {
    double p = double(row_count) * double(col_count);
    return p > double(product_cap) ? product_cap : (long long)p;
  }
  return (long long)row_count * col_count;
}

struct Factoring {
  SpMatrix *m;
  int n;
  int k; // current step
  int *mrow;
  int *mcol;
  long long *product;   // per position: mrow x mcol
  int *nonzeros;        // per column position: active elements with a nonzero value
  PositionSet singles;  // positions of product 0 that may hold an acceptable singleton
  PositionSet nz_cols;  // column positions with a nonzero active element
  SpElement **l_elems;  // the pivot column's elements below the pivot
  SpElement **row_hint; // per L element: an element of its row left of the next fill-in
};

bool
factoring_init(Factoring *f, SpMatrix *m)
{
  int n = m->size;
  f->m = m;
  f->n = n;
  f->k = 1;
  f->mrow = static_cast<int *>(calloc(size_t(n) + 2, sizeof(int)));
  f->mcol = static_cast<int *>(calloc(size_t(n) + 2, sizeof(int)));
  f->product = static_cast<long long *>(calloc(size_t(n) + 2, sizeof(long long)));
  f->nonzeros = static_cast<int *>(calloc(size_t(n) + 2, sizeof(int)));
  f->l_elems = static_cast<SpElement **>(calloc(size_t(n) + 2, sizeof(SpElement *)));
  f->row_hint = static_cast<SpElement **>(calloc(size_t(n) + 2, sizeof(SpElement *)));
  bool a = set_init(&f->singles, n + 1);
  bool b = set_init(&f->nz_cols, n + 1);
  return f->mrow && f->mcol && f->product && f->nonzeros && f->l_elems && f->row_hint && a && b;
}

void
factoring_free(Factoring *f)
{
  free(f->mrow);
  free(f->mcol);
  free(f->product);
  free(f->nonzeros);
  free(f->l_elems);
  free(f->row_hint);
  set_free(&f->singles);
  set_free(&f->nz_cols);
}

void
refresh_position(Factoring *f, int p)
{
  f->product[p] = markowitz_product(f->mrow[p], f->mcol[p]);
  if (f->product[p] == 0)
    set_insert(&f->singles, p);
  else
    set_erase(&f->singles, p);
}

void
nonzero_changed(Factoring *f, int col, double before, double after)
{
  bool was = before != 0.0, is = after != 0.0;
  if (was == is)
    return;
  if (is) {
    if (f->nonzeros[col]++ == 0)
      set_insert(&f->nz_cols, col);
  } else if (--f->nonzeros[col] == 0) {
    set_erase(&f->nz_cols, col);
  }
}

void
count_markowitz(Factoring *f, const double *rhs)
{
  SpMatrix *m = f->m;
  for (int j = 1; j <= f->n; j++) {
    int count = 0, nz = 0;
    for (SpElement *e = m->first_in_col[j]; e; e = e->next_in_col) {
      count++;
      nz += e->real != 0.0;
    }
    f->mcol[j] = count - 1;
    f->nonzeros[j] = nz;
    if (nz > 0)
      set_insert(&f->nz_cols, j);
  }
  for (int i = 1; i <= f->n; i++) {
    int count = 0;
    for (SpElement *e = m->first_in_row[i]; e; e = e->next_in_row)
      count++;
    if (rhs && rhs[m->int_to_ext_row[i]] != 0.0)
      count++;
    f->mrow[i] = count - 1;
  }
  for (int p = 1; p <= f->n; p++)
    refresh_position(f, p);
}

SpElement *
first_active_in_col(SpMatrix *m, int col, int k)
{
  SpElement *e = m->first_in_col[col];
  while (e && e->row < k)
    e = e->next_in_col;
  return e;
}

double
largest_in_col(SpMatrix *m, int col, int k, const SpElement *except)
{
  double largest = 0.0;
  for (SpElement *e = first_active_in_col(m, col, k); e; e = e->next_in_col)
    if (e != except && std::fabs(e->real) > largest)
      largest = std::fabs(e->real);
  return largest;
}

// The element a position of product 0 offers: its diagonal, else the single element of its
// column, else the single element of its row.
SpElement *
singleton_candidate(Factoring *f, int p)
{
  SpMatrix *m = f->m;
  if (m->diag[p])
    return m->diag[p];
  if (f->mcol[p] == 0)
    return first_active_in_col(m, p, f->k);
  if (f->mrow[p] == 0) {
    SpElement *e = m->first_in_row[p];
    while (e && e->col < f->k)
      e = e->next_in_row;
    return e;
  }
  return nullptr;
}

SpElement *
search_singletons(Factoring *f)
{
  SpMatrix *m = f->m;
  for (int p = set_prev(&f->singles, f->n); p >= f->k; p = set_prev(&f->singles, p - 1)) {
    if (f->product[p] == 0) {
      SpElement *e = singleton_candidate(f, p);
      if (e) {
        double mag = std::fabs(e->real);
        if (mag > m->absolute_threshold &&
            mag > m->relative_threshold * largest_in_col(m, e->col, f->k, e))
          return e;
      }
    }
    // Refused: it stays refused until a step touches its row or column.
    set_erase(&f->singles, p);
  }
  return nullptr;
}

// The candidate rule shared by the diagonal and the full search.
struct Best {
  SpElement *chosen = nullptr;
  long long product = INT64_MAX;
  double ratio = 0.0;
  long long ties = 0;
};

// Offers e (magnitude mag, column largest) with Markowitz product p; true when the search ends.
bool
offer(Best &best, SpElement *e, double mag, double largest, long long p)
{
  if (p > best.product)
    return false;
  double ratio = largest / mag;
  if (p < best.product) {
    best.chosen = e;
    best.product = p;
    best.ratio = ratio;
    best.ties = 0;
  } else {
    best.ties++;
    if (ratio < best.ratio) {
      best.chosen = e;
      best.ratio = ratio;
    }
  }
  return best.ties >= 5 * best.product;
}

SpElement *
search_diagonal(Factoring *f)
{
  SpMatrix *m = f->m;
  Best best;
  for (int p = set_next(&f->nz_cols, f->k); p >= 0 && p <= f->n; p = set_next(&f->nz_cols, p + 1)) {
    SpElement *d = m->diag[p];
    if (!d)
      continue;
    double mag = std::fabs(d->real);
    double largest = largest_in_col(m, p, f->k, nullptr);
    if (mag <= m->absolute_threshold || mag <= m->relative_threshold * largest)
      continue;
    if (offer(best, d, mag, largest, f->product[p]))
      break;
  }
  return best.chosen;
}

SpElement *
search_entire_matrix(Factoring *f)
{
  SpMatrix *m = f->m;
  Best best;
  SpElement *largest_met = nullptr;
  double largest_mag = 0.0;
  for (int j = set_next(&f->nz_cols, f->k); j >= 0 && j <= f->n; j = set_next(&f->nz_cols, j + 1)) {
    SpElement *top = first_active_in_col(m, j, f->k);
    double largest = 0.0;
    SpElement *largest_e = nullptr;
    for (SpElement *e = top; e; e = e->next_in_col)
      if (std::fabs(e->real) > largest) {
        largest = std::fabs(e->real);
        largest_e = e;
      }
    if (largest > largest_mag) {
      largest_mag = largest;
      largest_met = largest_e;
    }
    for (SpElement *e = top; e; e = e->next_in_col) {
      double mag = std::fabs(e->real);
      if (mag <= m->absolute_threshold || mag <= m->relative_threshold * largest)
        continue;
      if (offer(best, e, mag, largest, markowitz_product(f->mrow[e->row], f->mcol[j])))
        return best.chosen;
    }
  }
  if (best.chosen)
    return best.chosen;
  if (largest_mag > 0.0) {
    m->error = SP_SMALL_PIVOT;
    return largest_met;
  }
  return nullptr;
}

void
unlink_from_column(SpMatrix *m, SpElement *e)
{
  SpElement **pp = &m->first_in_col[e->col];
  while (*pp != e)
    pp = &(*pp)->next_in_col;
  *pp = e->next_in_col;
}

void
insert_into_column(SpMatrix *m, SpElement *e)
{
  SpElement **pp = &m->first_in_col[e->col];
  while (*pp && (*pp)->row < e->row)
    pp = &(*pp)->next_in_col;
  e->next_in_col = *pp;
  *pp = e;
}

void
unlink_from_row(SpMatrix *m, SpElement *e)
{
  SpElement **pp = &m->first_in_row[e->row];
  while (*pp != e)
    pp = &(*pp)->next_in_row;
  *pp = e->next_in_row;
}

void
insert_into_row(SpMatrix *m, SpElement *e)
{
  SpElement **pp = &m->first_in_row[e->row];
  while (*pp && (*pp)->col < e->col)
    pp = &(*pp)->next_in_row;
  e->next_in_row = *pp;
  *pp = e;
}

SpElement *
find_diagonal(SpMatrix *m, int p)
{
  for (SpElement *e = m->first_in_col[p]; e && e->row <= p; e = e->next_in_col)
    if (e->row == p)
      return e;
  return nullptr;
}

// Exchanges whole rows a < b: the row lists move, and the column lists are put back in order
// where an element changed its row.
void
exchange_rows(Factoring *f, int a, int b)
{
  SpMatrix *m = f->m;
  SpElement *ea = m->first_in_row[a], *eb = m->first_in_row[b];
  while (ea || eb) {
    SpElement *moved_a = nullptr, *moved_b = nullptr;
    if (ea && (!eb || ea->col < eb->col)) {
      moved_a = ea;
      ea = ea->next_in_row;
    } else if (eb && (!ea || eb->col < ea->col)) {
      moved_b = eb;
      eb = eb->next_in_row;
    } else {
      moved_a = ea;
      moved_b = eb;
      ea = ea->next_in_row;
      eb = eb->next_in_row;
    }
    if (moved_a)
      unlink_from_column(m, moved_a);
    if (moved_b)
      unlink_from_column(m, moved_b);
    if (moved_a) {
      moved_a->row = b;
      insert_into_column(m, moved_a);
    }
    if (moved_b) {
      moved_b->row = a;
      insert_into_column(m, moved_b);
    }
  }
  std::swap(m->first_in_row[a], m->first_in_row[b]);
  std::swap(m->int_to_ext_row[a], m->int_to_ext_row[b]);
  m->ext_to_int_row[m->int_to_ext_row[a]] = a;
  m->ext_to_int_row[m->int_to_ext_row[b]] = b;
  std::swap(f->mrow[a], f->mrow[b]);
  m->diag[a] = find_diagonal(m, a);
  m->diag[b] = find_diagonal(m, b);
  m->odd_interchanges = !m->odd_interchanges;
  refresh_position(f, a);
  refresh_position(f, b);
}

void
exchange_columns(Factoring *f, int a, int b)
{
  SpMatrix *m = f->m;
  SpElement *ea = m->first_in_col[a], *eb = m->first_in_col[b];
  while (ea || eb) {
    SpElement *moved_a = nullptr, *moved_b = nullptr;
    if (ea && (!eb || ea->row < eb->row)) {
      moved_a = ea;
      ea = ea->next_in_col;
    } else if (eb && (!ea || eb->row < ea->row)) {
      moved_b = eb;
      eb = eb->next_in_col;
    } else {
      moved_a = ea;
      moved_b = eb;
      ea = ea->next_in_col;
      eb = eb->next_in_col;
    }
    if (moved_a)
      unlink_from_row(m, moved_a);
    if (moved_b)
      unlink_from_row(m, moved_b);
    if (moved_a) {
      moved_a->col = b;
      insert_into_row(m, moved_a);
    }
    if (moved_b) {
      moved_b->col = a;
      insert_into_row(m, moved_b);
    }
  }
  std::swap(m->first_in_col[a], m->first_in_col[b]);
  std::swap(m->col_cursor[a], m->col_cursor[b]);
  std::swap(m->int_to_ext_col[a], m->int_to_ext_col[b]);
  m->ext_to_int_col[m->int_to_ext_col[a]] = a;
  m->ext_to_int_col[m->int_to_ext_col[b]] = b;
  std::swap(f->mcol[a], f->mcol[b]);
  std::swap(f->nonzeros[a], f->nonzeros[b]);
  for (int p : {a, b}) {
    if (f->nonzeros[p] > 0)
      set_insert(&f->nz_cols, p);
    else
      set_erase(&f->nz_cols, p);
  }
  m->diag[a] = find_diagonal(m, a);
  m->diag[b] = find_diagonal(m, b);
  m->odd_interchanges = !m->odd_interchanges;
  refresh_position(f, a);
  refresh_position(f, b);
}

// One elimination step at (k, k). False when a fill-in could not be allocated.
bool
eliminate(Factoring *f)
{
  SpMatrix *m = f->m;
  int k = f->k;
  SpElement *pivot = m->diag[k];
  assert(pivot && pivot->row == k && pivot->col == k);
  pivot->real = 1.0 / pivot->real;

  int nl = 0;
  for (SpElement *e = pivot->next_in_col; e; e = e->next_in_col) {
    f->l_elems[nl] = e;
    f->row_hint[nl] = e;
    nl++;
    f->mrow[e->row]--;
  }
  for (SpElement *u = pivot->next_in_row; u; u = u->next_in_row) {
    int j = u->col;
    f->mcol[j]--;
    nonzero_changed(f, j, u->real, 0.0);
    u->real *= pivot->real;
    SpElement **pp = &u->next_in_col;
    for (int t = 0; t < nl; t++) {
      SpElement *l = f->l_elems[t];
      int i = l->row;
      while (*pp && (*pp)->row < i)
        pp = &(*pp)->next_in_col;
      SpElement *e = *pp;
      if (e && e->row == i) {
        double before = e->real;
        e->real -= u->real * l->real;
        nonzero_changed(f, j, before, e->real);
      } else {
        e = sp_create_element(m, i, j, pp, f->row_hint[t], true);
        if (!e)
          return false;
        e->real = -u->real * l->real;
        nonzero_changed(f, j, 0.0, e->real);
        f->mrow[i]++;
        f->mcol[j]++;
      }
      f->row_hint[t] = e;
      pp = &e->next_in_col;
    }
  }

  set_erase(&f->singles, k);
  set_erase(&f->nz_cols, k);
  for (int t = 0; t < nl; t++)
    refresh_position(f, f->l_elems[t]->row);
  for (SpElement *u = pivot->next_in_row; u; u = u->next_in_row)
    refresh_position(f, u->col);
  // A row singleton in a touched column is judged against that column's magnitudes, which
  // have changed: offer its position again.
  for (SpElement *u = pivot->next_in_row; u; u = u->next_in_row)
    for (SpElement *e = u->next_in_col; e; e = e->next_in_col)
      if (f->product[e->row] == 0)
        set_insert(&f->singles, e->row);
  return true;
}

} // namespace

int
spOrderAndFactor(SpMatrix *m,
                 const double *rhs,
                 double relative_threshold,
                 double absolute_threshold,
                 int diagonal_pivoting)
{
  SP_PANIC_IF(!m, "no matrix");
  SP_PANIC_IF(m->error >= SP_ZERO_DIAG, "ordering a matrix whose status is fatal");
  SP_PANIC_IF(m->factored || m->factored_steps > 0, "ordering a matrix that is already factored");
  if (relative_threshold > 0.0 && relative_threshold <= 1.0)
    m->relative_threshold = relative_threshold;
  if (absolute_threshold >= 0.0)
    m->absolute_threshold = absolute_threshold;
  m->error = SP_OKAY;

  if (!m->rows_linked)
    sp_link_rows(m);
  Factoring f{};
  if (!sp_allocate_vectors(m) || !factoring_init(&f, m)) {
    factoring_free(&f);
    m->error = SP_NO_MEMORY;
    return m->error;
  }
  count_markowitz(&f, rhs);

  for (int k = 1; k <= f.n; k++) {
    f.k = k;
    SpElement *pivot = search_singletons(&f);
    if (!pivot && diagonal_pivoting)
      pivot = search_diagonal(&f);
    if (!pivot)
      pivot = search_entire_matrix(&f);
    if (!pivot) {
      m->singular_row = m->int_to_ext_row[k];
      m->singular_col = m->int_to_ext_col[k];
      m->error = SP_SINGULAR;
      factoring_free(&f);
      return m->error;
    }
    if (pivot->row != k)
      exchange_rows(&f, k, pivot->row);
    if (pivot->col != k)
      exchange_columns(&f, k, pivot->col);
    if (!eliminate(&f)) {
      factoring_free(&f);
      return m->error;
    }
    m->factored_steps = k;
  }
  factoring_free(&f);
  m->needs_ordering = false;
  m->reordered = true;
  m->factored = true;
  return m->error;
}

void
spSolveSubmatrix(int k, int forward, int backward, SpMatrix *m, const double *rhs, double *solution)
{
  SP_PANIC_IF(!m, "no matrix");
  SP_PANIC_IF(k < 0 || k > m->factored_steps, "solve beyond the factored steps");
  if (!sp_allocate_vectors(m))
    sp_panic(__FILE__, __LINE__, "no memory for the solve");
  double *v = m->intermediate;
  int n = m->size;
  for (int i = 1; i <= n; i++)
    v[i] = rhs[m->int_to_ext_row[i]];
  if (forward)
    for (int j = 1; j <= k; j++) {
      if (v[j] == 0.0)
        continue;
      SpElement *d = m->diag[j];
      double t = v[j] * d->real;
      v[j] = t;
      for (SpElement *e = d->next_in_col; e; e = e->next_in_col)
        v[e->row] -= t * e->real;
    }
  if (backward)
    for (int j = k; j >= 1; j--) {
      double sum = 0.0;
      for (SpElement *e = m->diag[j]->next_in_row; e; e = e->next_in_row)
        sum += e->real * v[e->col];
      v[j] -= sum;
    }
  for (int i = 1; i <= n; i++)
    solution[m->int_to_ext_col[i]] = v[i];
  for (int i = 1; i <= n; i++)
    v[i] = 0.0;
}

void
spSolveColumnSubmatrix(SpMatrix *m, int k, int column, double *values, int *columns, int *count)
{
  SP_PANIC_IF(!m, "no matrix");
  SP_PANIC_IF(k < 0 || k > m->factored_steps, "solve beyond the factored steps");
  *count = 0;
  int p = spInternalColumn(m, column);
  if (p == 0)
    return;
  if (!sp_allocate_vectors(m))
    sp_panic(__FILE__, __LINE__, "no memory for the solve");
  double *v = m->intermediate;
  int *mark = m->mark;
  int *list = m->list;
  int n = 0;
  for (SpElement *e = m->first_in_col[p]; e; e = e->next_in_col) {
    v[e->row] = e->real;
    mark[e->row] = 1;
    list[n++] = e->row;
  }
  // Positions whose result can be nonzero: those a nonzero position reaches through the U
  // entries above it (row j of U refers to column c > j).
  for (int t = 0; t < n; t++) {
    int c = list[t];
    for (SpElement *e = m->first_in_col[c]; e && e->row < c && e->row <= k; e = e->next_in_col)
      if (!mark[e->row]) {
        mark[e->row] = 1;
        list[n++] = e->row;
      }
  }
  std::sort(list, list + n, [](int a, int b) { return a > b; });
  for (int t = 0; t < n; t++) {
    int j = list[t];
    if (j > k)
      continue;
    double sum = 0.0;
    for (SpElement *e = m->diag[j]->next_in_row; e; e = e->next_in_row)
      sum += e->real * v[e->col];
    v[j] -= sum;
  }
  int found = 0;
  for (int t = 0; t < n; t++) {
    int i = list[t];
    if (v[i] != 0.0) {
      int ext = m->int_to_ext_col[i];
      values[ext] = v[i];
      columns[found++] = ext;
    }
    v[i] = 0.0;
    mark[i] = 0;
  }
  std::sort(columns, columns + found);
  *count = found;
}
