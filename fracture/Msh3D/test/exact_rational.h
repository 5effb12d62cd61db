/*
 * Carries vector algebra on exact fractions, so that a sign or an equality comes out free of
 * rounding. Doubles enter through from_double or vec, and sums and products go through the checked
 * add and mul and are then normalised by make. Results leave as a sign, a comparison or, with
 * rounding, through to_double.
 */
#ifndef MSH3D_TEST_EXACT_RATIONAL_H
#define MSH3D_TEST_EXACT_RATIONAL_H

// A small exact rational type for the tests' oracles: numerator and denominator in __int128,
// always reduced, denominator positive. Every operation checks for overflow and aborts the test
// binary when the inputs were too large for it (the oracles work on small coordinates).

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace exact {

using i128 = __int128;

inline i128
iabs(i128 x)
{
  return x < 0 ? -x : x;
}

// gcd(0, x) is |x|, which lets make turn 0/6 into 0/1, the single form of zero.
inline i128
gcd(i128 a, i128 b)
{
  a = iabs(a);
  b = iabs(b);
  while (b != 0) {
    i128 t = a % b;
    a = b;
    b = t;
  }
  return a;
}

[[noreturn]] inline void
overflow()
{
  std::fprintf(stderr, "exact rational overflow\n");
  std::abort();
}

inline i128
mul(i128 a, i128 b)
{
  i128 r;
  if (__builtin_mul_overflow(a, b, &r))
    overflow();
  return r;
}

inline i128
add(i128 a, i128 b)
{
  i128 r;
  if (__builtin_add_overflow(a, b, &r))
    overflow();
  return r;
}

struct Q {
  i128 n = 0;
  i128 d = 1;
};

inline Q
make(i128 n, i128 d = 1)
{
  if (d == 0)
    overflow();
  if (d < 0) {
    n = -n;
    d = -d;
  }
  i128 g = gcd(n, d);
  if (g > 1) {
    n /= g;
    d /= g;
  }
  return Q{n, d};
}

/// The exact value of a finite double (every double is a dyadic rational).
inline Q
from_double(double x)
{
  if (x == 0.0)
    return Q{};
  int e;
  double f = std::frexp(x, &e); // x = f · 2^e, 0.5 ≤ |f| < 1
  // A double has at most 53 significant bits, so the scaled fraction is a whole number and the
  // cast loses nothing. For 0.75, m = 3 · 2^51 and e = -53; stripping twos leaves 3 and -2, hence
  // 3/4.
  i128 m = static_cast<i128>(std::ldexp(f, 53));
  e -= 53;
  while (e < 0 && (m % 2) == 0) {
    m /= 2;
    e++;
  }
  if (e >= 0) {
    if (e > 60)
      overflow();
    return make(mul(m, static_cast<i128>(1) << e));
  }
  // Keeps the shifted denominator inside the signed 128-bit range.
  if (-e > 120)
    overflow();
  return make(m, static_cast<i128>(1) << (-e));
}

inline Q
operator+(Q a, Q b)
{
  // Dividing out the common factor first keeps the products small: 1/6 + 1/4 has g = 2 and da = 3,
  // giving (2 + 3) / 12.
  i128 g = gcd(a.d, b.d);
  i128 da = a.d / g;
  return make(add(mul(a.n, b.d / g), mul(b.n, da)), mul(da, b.d));
}
inline Q
operator-(Q a)
{
  return Q{-a.n, a.d};
}
inline Q
operator-(Q a, Q b)
{
  return a + (-b);
}
inline Q
operator*(Q a, Q b)
{
  // Cancels crosswise before multiplying, so that mul overflows later than it would on the raw
  // terms.
  i128 g1 = gcd(a.n, b.d);
  i128 g2 = gcd(b.n, a.d);
  if (g1 == 0)
    g1 = 1;
  if (g2 == 0)
    g2 = 1;
  return make(mul(a.n / g1, b.n / g2), mul(a.d / g2, b.d / g1));
}
inline Q
operator/(Q a, Q b)
{
  if (b.n == 0)
    overflow();
  // make moves a negative divisor's sign to the numerator: dividing by -2/3 multiplies by -3/2.
  return a * make(b.d, b.n);
}
inline int
sign(Q a)
{
  return a.n > 0 ? 1 : (a.n < 0 ? -1 : 0);
}
inline bool
operator<(Q a, Q b)
{
  // The subtraction can itself overflow and abort.
  return sign(a - b) < 0;
}
inline bool
operator==(Q a, Q b)
{
  // Comparing members suffices only because equal values share one reduced form.
  return a.n == b.n && a.d == b.d;
}
inline Q
qabs(Q a)
{
  return a.n < 0 ? -a : a;
}
inline double
to_double(Q a)
{
  return static_cast<double>(a.n) / static_cast<double>(a.d);
}

struct V {
  Q x[3];
  Q &operator[](int i)
  {
    return x[i];
  }
  const Q &operator[](int i) const
  {
    return x[i];
  }
};

inline V
vec(const double p[3])
{
  return V{{from_double(p[0]), from_double(p[1]), from_double(p[2])}};
}
inline V
operator-(const V &a, const V &b)
{
  return V{{a[0] - b[0], a[1] - b[1], a[2] - b[2]}};
}
inline V
operator+(const V &a, const V &b)
{
  return V{{a[0] + b[0], a[1] + b[1], a[2] + b[2]}};
}
inline V
operator*(Q s, const V &a)
{
  return V{{s * a[0], s * a[1], s * a[2]}};
}
inline Q
dot(const V &a, const V &b)
{
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
inline V
cross(const V &a, const V &b)
{
  return V{{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}};
}
// Zero exactly when the three vectors are coplanar; positive when they are right-handed.
inline Q
det(const V &a, const V &b, const V &c)
{
  return dot(cross(a, b), c);
}

} // namespace exact

#endif
