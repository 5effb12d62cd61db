// 2-vectors and array clearing.
#include "vec/tul_vec.h"

// Implements the 2-vector operations and the zeroing of double and int arrays. The cross product,
// squared distance and two-factor combination work in long double and round once on storing; the
// other arithmetic stays in double.
void
v2_zero(double *v)
{
  v[0] = v[1] = 0.0;
}

void
v2_copy(const double *x, double *y)
{
  y[0] = x[0];
  y[1] = x[1];
}

void
v2_sub(const double *x, const double *y, double *z)
{
  z[0] = x[0] - y[0];
  z[1] = x[1] - y[1];
}

// Widening the first factor makes the whole product long double, which matters when the two
// products nearly cancel.
void
v2_cross(const double *x, const double *y, double *r)
{
  *r = (double)((long double)x[0] * y[1] - (long double)x[1] * y[0]);
}

void
v2_dsq(const double *x, const double *y, double *r)
{
  const long double d0 = (long double)x[0] - y[0];
  const long double d1 = (long double)x[1] - y[1];
  *r = (double)(d0 * d0 + d1 * d1);
}

void
v2_x_plus_sy(const double *x, const double *s, const double *y, double *z)
{
  // The factor is read before z is written, so s may point into z.
  const double f = *s;
  z[0] = x[0] + f * y[0];
  z[1] = x[1] + f * y[1];
}

void
v2_sx_plus_ty(const double *s, const double *x, const double *t, const double *y, double *z)
{
  const long double fs = *s;
  const long double ft = *t;
  z[0] = (double)(fs * x[0] + ft * y[0]);
  z[1] = (double)(fs * x[1] + ft * y[1]);
}

void
fclr(double *a, const int *n)
{
  for (long i = 0; i < *n; ++i)
    a[i] = 0.0;
}

void
iclr(int *a, const int *n)
{
  for (long i = 0; i < *n; ++i)
    a[i] = 0;
}
