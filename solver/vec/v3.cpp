// 3-vectors.
#include "vec/tul_vec.h"

#include <cmath>

namespace {

using acc_t = long double;

// Computes 3-vector operations, carrying the sums behind lengths, distances and combinations in
// acc_t and rounding to double on storing. dot returns the unrounded sum, so callers can take a
// root or a ratio first, while cross rounds its components. No state is kept between calls; the
// vec_ routines walk packed arrays, three doubles to a vector.
inline acc_t
dot(const double *x, const double *y)
{
  return (acc_t)x[0] * y[0] + (acc_t)x[1] * y[1] + (acc_t)x[2] * y[2];
}

// All three components are finished before the first is stored, so z may be x or y.
inline void
cross(const double *x, const double *y, double *z)
{
  const double t0 = (double)((acc_t)x[1] * y[2] - (acc_t)x[2] * y[1]);
  const double t1 = (double)((acc_t)x[2] * y[0] - (acc_t)x[0] * y[2]);
  const double t2 = (double)((acc_t)x[0] * y[1] - (acc_t)x[1] * y[0]);
  z[0] = t0;
  z[1] = t1;
  z[2] = t2;
}

} // namespace

void
v3_zero(double *v)
{
  v[0] = v[1] = v[2] = 0.0;
}

void
v3_copy(const double *x, double *y)
{
  y[0] = x[0];
  y[1] = x[1];
  y[2] = x[2];
}

void
i3_copy(const int *a, int *b)
{
  b[0] = a[0];
  b[1] = a[1];
  b[2] = a[2];
}

void
v3_sum(const double *x, const double *y, double *z)
{
  for (int i = 0; i < 3; ++i)
    z[i] = x[i] + y[i];
}

void
v3_sub(const double *x, const double *y, double *z)
{
  for (int i = 0; i < 3; ++i)
    z[i] = x[i] - y[i];
}

void
v3_scale(const double *s, const double *x, double *y)
{
  // Reading the factor first keeps it unchanged even if s points into y.
  const double f = *s;
  for (int i = 0; i < 3; ++i)
    y[i] = f * x[i];
}

void
v3_sx_plus_ty(const double *s, const double *x, const double *t, const double *y, double *z)
{
  const double fs = *s;
  const double ft = *t;
  for (int i = 0; i < 3; ++i)
    z[i] = (double)((acc_t)fs * x[i] + (acc_t)ft * y[i]);
}

void
v3_accumulate_sx(const double *s, const double *x, double *y)
{
  const double f = *s;
  for (int i = 0; i < 3; ++i)
    y[i] += f * x[i];
}

void
v3_lincomb(const double *v, const double *c, const int *n, double *w)
{
  // The sums start at zero and are stored after the loop, so a count of zero or less gives the
  // zero vector.
  acc_t s[3] = {};
  for (long k = 0; k < *n; ++k)
    for (int i = 0; i < 3; ++i)
      s[i] += (acc_t)c[k] * v[3 * k + i];
  for (int i = 0; i < 3; ++i)
    w[i] = (double)s[i];
}

void
v3_dot(const double *x, const double *y, double *r)
{
  *r = (double)dot(x, y);
}

void
v3_length(const double *x, double *r)
{
  *r = (double)std::sqrt(dot(x, x));
}

void
v3_dist(const double *x, const double *y, double *r)
{
  acc_t s = 0;
  for (int i = 0; i < 3; ++i) {
    // The difference is taken in acc_t, so it is not rounded to double before squaring.
    const acc_t d = (acc_t)x[i] - y[i];
    s += d * d;
  }
  *r = (double)std::sqrt(s);
}

void
v3_dist2(const double *x, const double *y, double *r)
{
  acc_t s = 0;
  for (int i = 0; i < 3; ++i) {
    const acc_t d = (acc_t)x[i] - y[i];
    s += d * d;
  }
  *r = (double)s;
}

void
v3_sub_length(const double *x, const double *y, double *d, double *r, double *r2)
{
  double t[3];
  // The differences are rounded to double here, so r and r2 belong to exactly the vector stored in
  // d. They may differ in the last digits from v3_dist and v3_dist2, which keep the differences in
  // acc_t.
  v3_sub(x, y, t);
  const acc_t s = dot(t, t);
  v3_copy(t, d);
  *r2 = (double)s;
  *r = (double)std::sqrt(s);
}

void
v3_unit(const double *x, double *u)
{
  const acc_t len = std::sqrt(dot(x, x));
  // Only an exact zero takes this way out; a tiny nonzero length still gives a unit vector.
  if (len == 0) {
    v3_zero(u);
    return;
  }
  for (int i = 0; i < 3; ++i)
    u[i] = (double)(x[i] / len);
}

// The length is taken from the rounded components in z, so it matches the vector the caller
// receives.
void
v3_cross_len(const double *x, const double *y, double *z, double *r)
{
  cross(x, y, z);
  *r = (double)std::sqrt(dot(z, z));
}

void
v3_cross_unit(const double *x, const double *y, double *u)
{
  double z[3];
  cross(x, y, z);
  const double len = (double)std::sqrt(dot(z, z));
  for (int i = 0; i < 3; ++i)
    u[i] = z[i] / len;
}

void
v3_absdiff(const double *x, const double *y, double *z)
{
  for (int i = 0; i < 3; ++i)
    z[i] = std::fabs(x[i] - y[i]);
}

// r is both input and output: starting at 0.5, x = (-2, 1, 0) leaves 2.
void
v3_update_abs_range(const double *x, double *r)
{
  for (int i = 0; i < 3; ++i)
    if (std::fabs(x[i]) > *r)
      *r = std::fabs(x[i]);
}

void
v3_update_extrema(const double *x, double *lo, double *hi)
{
  for (int i = 0; i < 3; ++i) {
    // Two separate tests, because one value may move both bounds, as happens when lo starts above
    // hi for an empty range.
    if (x[i] < lo[i])
      lo[i] = x[i];
    if (x[i] > hi[i])
      hi[i] = x[i];
  }
}

// Example: a = (1, 1, 0), b = (3, 1, 0), p = (2.5, -7, 2) give ab = (2, 0, 0) and ap = (1.5, -8,
// 2), so s = 3 / 4 and q = (2.5, 1, 0).
void
project_point_to_line_segment(
    const double *p, const double *a, const double *b, double *q, double *t)
{
  double ab[3], ap[3];
  v3_sub(b, a, ab);
  v3_sub(p, a, ap);
  const acc_t len2 = dot(ab, ab);
  // A segment of zero length has every t projecting to a; 0 avoids the 0/0 of the formula.
  double s = len2 > 0 ? (double)(dot(ap, ab) / len2) : 0.0;
  // Written as a negation so that a NaN also ends up as 0.
  if (!(s > 0.0))
    s = 0.0;
  else if (s > 1.0)
    s = 1.0;
  double r[3];
  for (int i = 0; i < 3; ++i)
    r[i] = a[i] + s * ab[i];
  v3_copy(r, q);
  *t = s;
}

void
vec_v3_cross_unit_len(const int *n, const double *x, const double *y, double *u, double *r)
{
  // This pass leaves the undivided cross products in u, since r[k] must be their length; the
  // second pass then scales them.
  for (long k = 0; k < *n; ++k) {
    cross(x + 3 * k, y + 3 * k, u + 3 * k);
    r[k] = (double)std::sqrt(dot(u + 3 * k, u + 3 * k));
  }
  for (long k = 0; k < *n; ++k)
    for (int i = 0; i < 3; ++i)
      u[3 * k + i] /= r[k];
}

void
vec_v3_lincomb(
    const int *n, const double *v, const double *c, const int *stride, const int *m, double *w)
{
  for (long j = 0; j < *n; ++j) {
    acc_t s[3] = {};
    // Coefficients for output j start j * stride entries into c; the product is formed in long, as
    // j is long.
    const double *cj = c + j * *stride;
    for (long k = 0; k < *m; ++k)
      for (int i = 0; i < 3; ++i)
        s[i] += (acc_t)cj[k] * v[3 * k + i];
    for (int i = 0; i < 3; ++i)
      w[3 * j + i] = (double)s[i];
  }
}
