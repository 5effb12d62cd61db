// 3-vector routines against plain reference loops, and their edge cases.
#include "vec/tul_vec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// Draws random vectors from a seeded generator, runs the 3-vector routines on them and compares
// the results with formulas written out in the tests. Rng supplies the inputs, and expect_v3
// compares three components with a tolerance that grows with the expected value. Fixed inputs
// cover what random draws would hardly reach, such as the zero vector, a segment of zero length
// and projections beyond a segment's ends.
struct Rng {
  std::mt19937_64 gen;
  explicit Rng(unsigned seed) : gen(seed) {}
  double next()
  {
    return std::uniform_real_distribution<double>(-3.0, 3.0)(gen);
  }
  void fill(double *a, int n)
  {
    for (int i = 0; i < n; ++i)
      a[i] = next();
  }
};

// The tolerance is nearly absolute close to zero and relative for large values: 1e-13 for an
// expected 0, 1e-12 for an expected 9.
void
expect_v3(const double *got, double x, double y, double z, const char *what)
{
  const double want[3] = {x, y, z};
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(got[i], want[i], 1e-13 * (1 + std::fabs(want[i]))) << what << " component " << i;
}

TEST(V3, RoutinesAgreeWithReferenceLoops)
{
  for (unsigned seed = 1; seed <= 50; ++seed) {
    SCOPED_TRACE(seed);
    // A new generator per seed makes the inputs of a failing round depend on the traced seed
    // alone.
    Rng rng(seed);
    double x[3], y[3], z[3], r, r2;
    rng.fill(x, 3);
    rng.fill(y, 3);
    const double s = rng.next(), t = rng.next();

    v3_sum(x, y, z);
    expect_v3(z, x[0] + y[0], x[1] + y[1], x[2] + y[2], "v3_sum");
    v3_sub(x, y, z);
    expect_v3(z, x[0] - y[0], x[1] - y[1], x[2] - y[2], "v3_sub");
    v3_scale(&s, x, z);
    expect_v3(z, s * x[0], s * x[1], s * x[2], "v3_scale");
    v3_sx_plus_ty(&s, x, &t, y, z);
    expect_v3(z, s * x[0] + t * y[0], s * x[1] + t * y[1], s * x[2] + t * y[2], "sx+ty");
    // v3_accumulate_sx adds to what its output already holds, so z must start as y.
    v3_copy(y, z);
    v3_accumulate_sx(&s, x, z);
    expect_v3(z, y[0] + s * x[0], y[1] + s * x[1], y[2] + s * x[2], "accumulate");

    const double dot = x[0] * y[0] + x[1] * y[1] + x[2] * y[2];
    v3_dot(x, y, &r);
    EXPECT_NEAR(r, dot, 1e-13);
    v3_length(x, &r);
    EXPECT_NEAR(r, std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]), 1e-13);
    double d2 = 0;
    for (int i = 0; i < 3; ++i)
      d2 += (x[i] - y[i]) * (x[i] - y[i]);
    v3_dist(x, y, &r);
    EXPECT_NEAR(r, std::sqrt(d2), 1e-13);
    v3_dist2(x, y, &r);
    // Components differ by up to 6, so the squared distance can approach 108; its rounding error
    // is larger than that of the distance, hence the wider bound.
    EXPECT_NEAR(r, d2, 1e-12);
    v3_sub_length(x, y, z, &r, &r2);
    expect_v3(z, x[0] - y[0], x[1] - y[1], x[2] - y[2], "v3_sub_length d");
    EXPECT_NEAR(r, std::sqrt(d2), 1e-13);
    EXPECT_NEAR(r2, d2, 1e-12);

    const double cx = x[1] * y[2] - x[2] * y[1];
    const double cy = x[2] * y[0] - x[0] * y[2];
    const double cz = x[0] * y[1] - x[1] * y[0];
    const double cl = std::sqrt(cx * cx + cy * cy + cz * cz);
    v3_cross_len(x, y, z, &r);
    expect_v3(z, cx, cy, cz, "v3_cross_len");
    EXPECT_NEAR(r, cl, 1e-13);
    v3_cross_unit(x, y, z);
    expect_v3(z, cx / cl, cy / cl, cz / cl, "v3_cross_unit");
    const double xl = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
    v3_unit(x, z);
    expect_v3(z, x[0] / xl, x[1] / xl, x[2] / xl, "v3_unit");
    v3_absdiff(x, y, z);
    expect_v3(z, std::fabs(x[0] - y[0]), std::fabs(x[1] - y[1]), std::fabs(x[2] - y[2]),
              "v3_absdiff");

    // The routine only ever raises range, so the starting 0.5 must survive when no component
    // exceeds it in magnitude. The result is one of the candidates, not a computed value, so
    // equality is exact.
    double range = 0.5;
    v3_update_abs_range(x, &range);
    EXPECT_EQ(range, std::fmax(0.5, std::fmax(std::fabs(x[0]),
                                              std::fmax(std::fabs(x[1]), std::fabs(x[2])))));
    // Both bounds start at 0 and are carried through two calls, so 0 takes part in the expected
    // minimum and maximum along with x and y.
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    v3_update_extrema(x, lo, hi);
    v3_update_extrema(y, lo, hi);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(lo[i], std::fmin(0.0, std::fmin(x[i], y[i])));
      EXPECT_EQ(hi[i], std::fmax(0.0, std::fmax(x[i], y[i])));
    }
  }
}

TEST(V3, LinearCombinations)
{
  Rng rng(3);
  // The stride is larger than m, so three coefficients at the end of each column belong to no sum.
  // The column for j = 1 starts at c[9], not c[6], which shows up any mix-up of stride and m.
  const int m = 6, n = 4, stride = 9;
  double v[3 * m], c[stride * n], w[3 * n];
  rng.fill(v, 3 * m);
  rng.fill(c, stride * n);
  vec_v3_lincomb(&n, v, c, &stride, &m, w);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < 3; ++i) {
      double s = 0;
      for (int k = 0; k < m; ++k)
        s += c[k + j * stride] * v[3 * k + i];
      EXPECT_NEAR(w[3 * j + i], s, 1e-13) << j << " " << i;
    }

  // The single-vector routine has no stride; it reads the first m coefficients, which are column 0
  // of c.
  double one[3];
  v3_lincomb(v, c, &m, one);
  for (int i = 0; i < 3; ++i) {
    double s = 0;
    for (int k = 0; k < m; ++k)
      s += c[k] * v[3 * k + i];
    EXPECT_NEAR(one[i], s, 1e-13);
  }
}

TEST(V3, VectorisedCrossUnitKeepsLengthsBeforeNormalising)
{
  Rng rng(9);
  const int n = 7;
  double x[3 * n], y[3 * n], u[3 * n], r[n];
  rng.fill(x, 3 * n);
  rng.fill(y, 3 * n);
  // r must hold the lengths from before the division. Lengths taken from the finished u would all
  // be about 1 and would not match v3_cross_len below.
  vec_v3_cross_unit_len(&n, x, y, u, r);
  for (int k = 0; k < n; ++k) {
    double c[3], len;
    v3_cross_len(x + 3 * k, y + 3 * k, c, &len);
    EXPECT_NEAR(r[k], len, 1e-13);
    expect_v3(u + 3 * k, c[0] / len, c[1] / len, c[2] / len, "unit cross");
  }
}

TEST(V3, ZeroVectorHasZeroUnit)
{
  const double zero[3] = {0, 0, 0};
  // Starting from 7 proves that the call itself stores the zeros.
  double u[3] = {7, 7, 7};
  v3_unit(zero, u);
  expect_v3(u, 0, 0, 0, "v3_unit(0)");
}

TEST(V3, ProjectionOntoSegmentIsHeldToItsEnds)
{
  // The segment has length 2 along x, so t = (p_x - 1) / 2 before it is limited: p_x = 5 gives 2
  // and is held to 1, p_x = 2.5 gives 0.75.
  const double a[3] = {1, 1, 0}, b[3] = {3, 1, 0};
  struct Case {
    double p[3];
    double t;
    double q[3];
  } cases[] = {
      {{5, 4, 1}, 1.0, {3, 1, 0}},  // beyond b
      {{-2, 0, 3}, 0.0, {1, 1, 0}}, // before a
      {{2.5, -7, 2}, 0.75, {2.5, 1, 0}},
      {{3, 9, 0}, 1.0, {3, 1, 0}}, // exactly over b
  };
  for (const Case &c : cases) {
    double q[3], t;
    project_point_to_line_segment(c.p, a, b, q, &t);
    EXPECT_DOUBLE_EQ(t, c.t);
    expect_v3(q, c.q[0], c.q[1], c.q[2], "projection");
  }
  // A segment of zero length projects everything to its point.
  double q[3], t = 5;
  const double p[3] = {4, 4, 4};
  // Passing a for both ends makes the squared length zero. t enters as 5, so the call has to store
  // the 0 itself.
  project_point_to_line_segment(p, a, a, q, &t);
  EXPECT_EQ(t, 0.0);
  expect_v3(q, 1, 1, 0, "degenerate segment");
}

TEST(V3, IntCopy)
{
  // Distinct values, one of them negative, reveal swapped or skipped components.
  const int a[3] = {4, -2, 9};
  int b[3] = {};
  i3_copy(a, b);
  EXPECT_EQ(b[0], 4);
  EXPECT_EQ(b[1], -2);
  EXPECT_EQ(b[2], 9);
}

} // namespace
