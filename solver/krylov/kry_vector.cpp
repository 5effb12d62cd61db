// Vector kernels of the Krylov schemes: dot products, norms, copies and the scaled sums.
#include "krylov/kry_vector.h"

#include <cmath>

double
dot_product(int n, const double *x, const double *y)
{
  // The sum starts at zero, so a count below 1 gives 0. Terms are added in index order, and
  // vect_mag inherits both properties.
  double s = 0.0;
  for (int i = 0; i < n; i++)
    s += x[i] * y[i];
  return s;
}

double
vect_mag(int n, const double *x)
{
  // The squares are summed unscaled, so entries must be of a size whose squares still fit a
  // double.
  return std::sqrt(dot_product(n, x, x));
}

double
infty_norm(int n, const double *x)
{
  double big = 0.0;
  for (int i = 0; i < n; i++)
    if (std::fabs(x[i]) > big)
      big = std::fabs(x[i]);
  return big;
}

double
unit_vect(int n, const double *x, double *z)
{
  // A zero magnitude selects the plain copy and avoids 0 / 0. For (3, -4, 0) the return is 5 and z
  // becomes (0.6, -0.8, 0).
  double mag = vect_mag(n, x);
  for (int i = 0; i < n; i++)
    z[i] = mag > 0.0 ? x[i] / mag : x[i];
  return mag;
}

void
equate(int n, double *y, const double *x)
{
  for (int i = 0; i < n; i++)
    y[i] = x[i];
}

void
zero_out(int n, double *x)
{
  for (int i = 0; i < n; i++)
    x[i] = 0.0;
}

void
ytmy(int n, double *y, const double *t)
{
  // The old y is what gets subtracted, the opposite sign to yymt: t = 5 and y = 2 leave 3 here, -3
  // there.
  for (int i = 0; i < n; i++)
    y[i] = t[i] - y[i];
}

void
yymt(int n, double *y, const double *t)
{
  for (int i = 0; i < n; i++)
    y[i] -= t[i];
}

void
yypt(int n, double *y, const double *t)
{
  for (int i = 0; i < n; i++)
    y[i] += t[i];
}

void
ybt(int n, double *y, double b, const double *t)
{
  for (int i = 0; i < n; i++)
    y[i] = b * t[i];
}

void
tbt(int n, double *t, double b)
{
  for (int i = 0; i < n; i++)
    t[i] *= b;
}

void
ttbpy(int n, double *t, double b, const double *y)
{
  // Here b scales the overwritten vector, while in ttpby it scales the added one. With t = 2, b =
  // 3, y = 1 this gives 7 and ttpby 5.
  for (int i = 0; i < n; i++)
    t[i] = b * t[i] + y[i];
}

void
ztbpy(int n, double *z, const double *t, double b, const double *y)
{
  for (int i = 0; i < n; i++)
    z[i] = b * t[i] + y[i];
}

void
ttpby(int n, double *t, double b, const double *y)
{
  for (int i = 0; i < n; i++)
    t[i] += b * y[i];
}

void
ttmby(int n, double *t, double b, const double *y)
{
  for (int i = 0; i < n; i++)
    t[i] -= b * y[i];
}

void
ztpby(int n, double *z, const double *y, double b, const double *t)
{
  // Same sum as ztbpy, but the unscaled vector comes before b and the scaled one after it.
  for (int i = 0; i < n; i++)
    z[i] = y[i] + b * t[i];
}

void
ztmby(int n, double *z, const double *y, double b, const double *t)
{
  for (int i = 0; i < n; i++)
    z[i] = y[i] - b * t[i];
}
