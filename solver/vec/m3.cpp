// 3 x 3 matrices, third-order tensors and the two general column-major products.
#include "vec/tul_vec.h"

#include <cmath>
#include <cstring>

namespace {

using acc_t = long double;

// Column-major offset from 0-based indices, with the row running fastest: at(1, 2) = 1 + 3 * 2 =
// 7.
inline int
at(int i, int j)
{
  return i + 3 * j;
}

// The first index runs fastest and the third slowest: at3(2, 0, 1) = 2 + 0 + 9 = 11.
inline int
at3(int i, int j, int k)
{
  return i + 3 * j + 9 * k;
}

// The callers finish their result in a local array and pass it here as src, so dst may be one of
// their inputs, while memcpy still sees two separate blocks.
void
store9(const double *src, double *dst)
{
  std::memcpy(dst, src, 9 * sizeof(double));
}

} // namespace

void
m3_zero(double *a)
{
  for (int i = 0; i < 9; ++i)
    a[i] = 0.0;
}

void
m3_zero_n(double *a, const int *n)
{
  // The 9L factor makes the bound a long, so a large count does not overflow int. A count of zero
  // writes nothing.
  for (long i = 0; i < 9L * *n; ++i)
    a[i] = 0.0;
}

void
m3_transpose(const double *a, double *b)
{
  // Writing straight to b would break b == a: an entry would be replaced before its mirror entry
  // had been read.
  double t[9];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      t[at(i, j)] = a[at(j, i)];
  store9(t, b);
}

void
m3_ab(const double *a, const double *b, double *c)
{
  double t[9];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // Casting the first factor makes the product itself acc_t, not just the running sum;
      // rounding to double is left to the store into t.
      acc_t s = 0;
      for (int l = 0; l < 3; ++l)
        s += (acc_t)a[at(i, l)] * b[at(l, j)];
      t[at(i, j)] = (double)s;
    }
  store9(t, c);
}

void
m3_abt(const double *a, const double *b, double *c)
{
  double t[9];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // Row j of b is walked instead of column j, which gives B transposed without building a
      // copy.
      acc_t s = 0;
      for (int l = 0; l < 3; ++l)
        s += (acc_t)a[at(i, l)] * b[at(j, l)];
      t[at(i, j)] = (double)s;
    }
  store9(t, c);
}

void
m3_abat(const double *a, const double *b, double *c)
{
  // The intermediate product A B stays in extended precision so that the whole triple sum
  // is rounded once per entry.
  acc_t ab[9];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      acc_t s = 0;
      for (int l = 0; l < 3; ++l)
        s += (acc_t)a[at(i, l)] * b[at(l, j)];
      ab[at(i, j)] = s;
    }
  // The second stage multiplies by A transposed, so a is still being read here; c may therefore be
  // a or b only because t holds the result until the end.
  double t[9];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      acc_t s = 0;
      for (int l = 0; l < 3; ++l)
        s += ab[at(i, l)] * a[at(j, l)];
      t[at(i, j)] = (double)s;
    }
  store9(t, c);
}

void
m3_ax(const double *a, const double *x, double *y)
{
  // y may be the same array as x, because all three sums are complete before y is written.
  double t[3];
  for (int i = 0; i < 3; ++i) {
    acc_t s = 0;
    for (int j = 0; j < 3; ++j)
      s += (acc_t)a[at(i, j)] * x[j];
    t[i] = (double)s;
  }
  y[0] = t[0];
  y[1] = t[1];
  y[2] = t[2];
}

void
m3_atx(const double *a, const double *x, double *y)
{
  double t[3];
  for (int i = 0; i < 3; ++i) {
    // With the indices of a swapped, column i of a is dotted with x, so no transposed matrix is
    // needed.
    acc_t s = 0;
    for (int j = 0; j < 3; ++j)
      s += (acc_t)a[at(j, i)] * x[j];
    t[i] = (double)s;
  }
  y[0] = t[0];
  y[1] = t[1];
  y[2] = t[2];
}

void
m3_a_xmy(const double *a, const double *x, const double *y, double *z)
{
  // The difference is kept in acc_t: when x and y are close, rounding it to double first would
  // lose digits that the product then magnifies.
  acc_t d[3];
  for (int j = 0; j < 3; ++j)
    d[j] = (acc_t)x[j] - y[j];
  double t[3];
  for (int i = 0; i < 3; ++i) {
    acc_t s = 0;
    for (int j = 0; j < 3; ++j)
      s += a[at(i, j)] * d[j];
    t[i] = (double)s;
  }
  z[0] = t[0];
  z[1] = t[1];
  z[2] = t[2];
}

void
m3_x_plus_aty(const double *x, const double *a, const double *y, double *z)
{
  double t[3];
  for (int i = 0; i < 3; ++i) {
    // Starting the sum from x[i] brings x in before the rounding to double, so there is no
    // separate addition afterwards.
    acc_t s = x[i];
    for (int j = 0; j < 3; ++j)
      s += (acc_t)a[at(j, i)] * y[j];
    t[i] = (double)s;
  }
  z[0] = t[0];
  z[1] = t[1];
  z[2] = t[2];
}

void
m3_x_plus_say(const double *x, const double *s, const double *a, const double *y, double *z)
{
  double t[3];
  for (int i = 0; i < 3; ++i) {
    acc_t p = 0;
    for (int j = 0; j < 3; ++j)
      p += (acc_t)a[at(i, j)] * y[j];
    // p is acc_t, so the scaling and the addition of x[i] are also done in that type before the
    // cast.
    t[i] = (double)(x[i] + *s * p);
  }
  z[0] = t[0];
  z[1] = t[1];
  z[2] = t[2];
}

void
m3_accumulate_sa(const double *s, const double *a, double *m)
{
  // Copying the factor first keeps it constant even if s points at an entry of m, which the loop
  // changes.
  const double f = *s;
  for (int i = 0; i < 9; ++i)
    m[i] += f * a[i];
}

void
m3_acc_sa(const double *s, const double *a, double *m)
{
  m3_accumulate_sa(s, a, m);
}

void
m3_accumulate_nsa(const int *n, const double *s, const double *a, double *m)
{
  const double f = *s;
  for (long i = 0; i < 9L * *n; ++i)
    m[i] += f * a[i];
}

void
m3_acc_si(const double *s, double *m)
{
  // Offsets 0, 4 and 8 are the diagonal: at(0, 0), at(1, 1) and at(2, 2).
  m[0] += *s;
  m[4] += *s;
  m[8] += *s;
}

void
m3_sum_n(const double *a, const int *n, double *s)
{
  // The totals start at zero and s is assigned from them after the loop, so a count of zero yields
  // a zero matrix. Matrix k begins at 9 * k; its centre entry for k = 2 is a[22].
  acc_t t[9] = {};
  for (long k = 0; k < *n; ++k)
    for (int i = 0; i < 9; ++i)
      t[i] += a[9 * k + i];
  for (int i = 0; i < 9; ++i)
    s[i] = (double)t[i];
}

void
m3_scale(const double *s, const double *a, double *b)
{
  const double f = *s;
  for (int i = 0; i < 9; ++i)
    b[i] = f * a[i];
}

void
m3_scale_over(const double *s, double *a)
{
  // The factor is read once, so it may itself be an entry of a without changing partway through
  // the scaling.
  const double f = *s;
  for (int i = 0; i < 9; ++i)
    a[i] *= f;
}

void
m3_2norm(const double *a, double *r)
{
  // Root of the sum of squares over all nine entries; the identity gives sqrt(3). The sum is
  // acc_t, so std::sqrt also works in that type before the cast.
  acc_t s = 0;
  for (int i = 0; i < 9; ++i)
    s += (acc_t)a[i] * a[i];
  *r = (double)std::sqrt(s);
}

void
m3_copy_col_to_row(const double *a, const int *j, double *b, const int *i)
{
  // The caller's indices are 1-based. With *j = 2 and *i = 3, a[3], a[4], a[5] go to b[2], b[5],
  // b[8]; the other six entries of b keep their values.
  const int col = *j - 1;
  const int row = *i - 1;
  for (int k = 0; k < 3; ++k)
    b[at(row, k)] = a[at(k, col)];
}

// ---- tensors ---------------------------------------------------------------------------------

void
m3_sijkxj(const double *s, const double *x, double *m)
{
  // Contracts the middle index of s with x: the first index stays as the row of m and the third
  // becomes its column.
  double t[9];
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) {
      acc_t sum = 0;
      for (int j = 0; j < 3; ++j)
        sum += (acc_t)s[at3(i, j, k)] * x[j];
      t[at(i, k)] = (double)sum;
    }
  store9(t, m);
}

void
m3_nsijkq(const int *n, const double *s, const double *q, double *t)
{
  // Transform one index at a time (three passes of 81 products instead of one of 729);
  // the passes keep extended precision, so each entry is rounded once.
  for (long e = 0; e < *n; ++e) {
    const double *src = s + 27 * e;
    acc_t p1[27], p2[27];
    // First pass: index a is summed against column i of q, while b and c are carried along
    // unchanged. The next two passes treat the second and third index the same way.
    for (int i = 0; i < 3; ++i)
      for (int b = 0; b < 3; ++b)
        for (int c = 0; c < 3; ++c) {
          acc_t sum = 0;
          for (int a = 0; a < 3; ++a)
            sum += (acc_t)q[at(a, i)] * src[at3(a, b, c)];
          p1[at3(i, b, c)] = sum;
        }
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        for (int c = 0; c < 3; ++c) {
          acc_t sum = 0;
          for (int b = 0; b < 3; ++b)
            sum += q[at(b, j)] * p1[at3(i, b, c)];
          p2[at3(i, j, c)] = sum;
        }
    // The source tensor has been fully consumed by now, so t may be the same array as s. q is
    // still read while dst is filled, so it must not lie inside t.
    double *dst = t + 27 * e;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k) {
          acc_t sum = 0;
          for (int c = 0; c < 3; ++c)
            sum += q[at(c, k)] * p2[at3(i, j, c)];
          dst[at3(i, j, k)] = (double)sum;
        }
  }
}

void
m3_sijk_zeron(double *s, const int *n)
{
  for (long i = 0; i < 27L * *n; ++i)
    s[i] = 0.0;
}

void
m3_sijkl_sa(const int *n, const double *s, const double *a, double *t)
{
  const double f = *s;
  for (long i = 0; i < 27L * *n; ++i)
    t[i] = f * a[i];
}

void
m3_sijkl_sa_plus_tb(
    const int *n, const double *s, const double *a, const double *t, const double *b, double *c)
{
  const double fs = *s;
  const double ft = *t;
  // Both products and their sum are formed in acc_t and rounded on the store. Entries are
  // independent, so c may be the same array as a or b.
  for (long i = 0; i < 27L * *n; ++i)
    c[i] = (double)((acc_t)fs * a[i] + (acc_t)ft * b[i]);
}

void
m3_accumulate_nssijk(const int *n, const double *s, const double *a, double *t)
{
  const double f = *s;
  for (long i = 0; i < 27L * *n; ++i)
    t[i] += f * a[i];
}

void
m3_sum_sijkl(const int *n, const double *s, double *t)
{
  // As in m3_sum_n, totals are held locally and start at zero, so an empty set of tensors gives 27
  // zeros.
  acc_t sum[27] = {};
  for (long k = 0; k < *n; ++k)
    for (int i = 0; i < 27; ++i)
      sum[i] += s[27 * k + i];
  for (int i = 0; i < 27; ++i)
    t[i] = (double)sum[i];
}

// ---- general matrices ------------------------------------------------------------------------

void
m_abt(const double *a,
      const double *b,
      double *c,
      const int *lda,
      const int *ldb,
      const int *ldc,
      const int *m,
      const int *k,
      const int *n)
{
  // C is m x n, A is m x k and B is n x k. Rows of c from m up to the leading dimension are left
  // untouched. Results go directly into c, so it must not overlap a or b; k = 0 stores zeros.
  for (long j = 0; j < *n; ++j)
    for (long i = 0; i < *m; ++i) {
      acc_t s = 0;
      for (long l = 0; l < *k; ++l)
        s += (acc_t)a[i + l * *lda] * b[j + l * *ldb];
      c[i + j * *ldc] = (double)s;
    }
}

void
mmult(const double *a, const double *b, double *c, const int *l, const int *n, const int *m)
{
  // A is l x m, B is m x n and C is l x n, packed without padding, so the row counts serve as
  // strides. The inner dimension m comes last in the argument list. c is written while a and b are
  // still being read, so it needs its own storage.
  for (long j = 0; j < *n; ++j)
    for (long i = 0; i < *l; ++i) {
      acc_t s = 0;
      for (long p = 0; p < *m; ++p)
        s += (acc_t)a[i + p * *l] * b[p + j * *m];
      c[i + j * *l] = (double)s;
    }
}
