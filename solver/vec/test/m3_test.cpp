// 3 x 3 matrix, tensor and general-matrix routines against plain reference loops.
#include "vec/tul_vec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace {

// Reference storage helpers, 1-based as the storage convention is written.
double &
A(double *m, int i, int j)
{
  // Subtracting 1 from both indices gives the 0-based offset: (2, 3) maps to 1 + 3 * 2 = 7. The
  // reference return lets the loops below assign and accumulate through it.
  return m[(i - 1) + 3 * (j - 1)];
}
// Overload for const matrices, needed because the reference lambdas receive their inputs as const.
double
A(const double *m, int i, int j)
{
  return m[(i - 1) + 3 * (j - 1)];
}
double
S(const double *t, int i, int j, int k)
{
  return t[(i - 1) + 3 * (j - 1) + 9 * (k - 1)];
}

// Seeded generator, so a failing case can be repeated from the seed. Draws lie in [-2, 2), a range
// that tests elsewhere rely on when they pick marker values.
struct Rng {
  std::mt19937_64 gen;
  explicit Rng(unsigned seed) : gen(seed) {}
  double next()
  {
    return std::uniform_real_distribution<double>(-2.0, 2.0)(gen);
  }
  void fill(double *a, int n)
  {
    for (int i = 0; i < n; ++i)
      a[i] = next();
  }
};

// The tolerance mixes absolute and relative parts: an expected 0 allows 1e-13 and an expected 3
// allows 4e-13. Some slack is needed because the references sum in double while many routines sum
// in long double. EXPECT_NEAR does not stop the loop, so every bad entry is reported.
void
expect_near_all(const double *got, const double *want, int n, const char *what)
{
  for (int i = 0; i < n; ++i)
    EXPECT_NEAR(got[i], want[i], 1e-13 * (1.0 + std::fabs(want[i]))) << what << " entry " << i;
}

// One random case: every matrix routine gets the same inputs.
struct Inputs {
  // m is the starting content for the accumulating routines; the remaining members are plain
  // operands.
  double a[9], b[9], m[9], x[3], y[3], s;
};

// One table row: run calls the routine under test and ref computes the same result independently.
// Both must write all of the first out_size entries, because they are handed uninitialised
// buffers, and out_size may not exceed the 9 entries those buffers hold.
struct MatCase {
  const char *name;
  int out_size;
  std::function<void(const Inputs &, double *)> run;
  std::function<void(const Inputs &, double *)> ref;
};

const std::vector<MatCase> &
mat_cases()
{
  // The table is built on the first call and reused for later seeds. The lambdas capture nothing
  // and take their data from the Inputs argument.
  static const std::vector<MatCase> cases = {
      {"m3_transpose", 9, [](const Inputs &in, double *o) { m3_transpose(in.a, o); },
       [](const Inputs &in, double *o) {
         for (int i = 1; i <= 3; ++i)
           for (int j = 1; j <= 3; ++j)
             A(o, i, j) = A(in.a, j, i);
       }},
      {"m3_ab", 9, [](const Inputs &in, double *o) { m3_ab(in.a, in.b, o); },
       [](const Inputs &in, double *o) {
         for (int i = 1; i <= 3; ++i)
           for (int j = 1; j <= 3; ++j) {
             // o arrives uninitialised, so the entry must be cleared before terms are added to it.
             A(o, i, j) = 0;
             for (int l = 1; l <= 3; ++l)
               A(o, i, j) += A(in.a, i, l) * A(in.b, l, j);
           }
       }},
      {"m3_abt", 9, [](const Inputs &in, double *o) { m3_abt(in.a, in.b, o); },
       [](const Inputs &in, double *o) {
         for (int i = 1; i <= 3; ++i)
           for (int j = 1; j <= 3; ++j) {
             A(o, i, j) = 0;
             for (int l = 1; l <= 3; ++l)
               A(o, i, j) += A(in.a, i, l) * A(in.b, j, l);
           }
       }},
      {"m3_abat", 9, [](const Inputs &in, double *o) { m3_abat(in.a, in.b, o); },
       [](const Inputs &in, double *o) {
         for (int i = 1; i <= 3; ++i)
           for (int j = 1; j <= 3; ++j) {
             // The triple product is summed directly over p and q, nine terms per entry, which
             // makes it independent of the two-stage evaluation in m3_abat. The swapped indices in
             // the last factor supply the transpose.
             A(o, i, j) = 0;
             for (int p = 1; p <= 3; ++p)
               for (int q = 1; q <= 3; ++q)
                 A(o, i, j) += A(in.a, i, p) * A(in.b, p, q) * A(in.a, j, q);
           }
       }},
      {"m3_ax", 3, [](const Inputs &in, double *o) { m3_ax(in.a, in.x, o); },
       [](const Inputs &in, double *o) {
         for (int i = 1; i <= 3; ++i) {
           o[i - 1] = 0;
           for (int j = 1; j <= 3; ++j)
             o[i - 1] += A(in.a, i, j) * in.x[j - 1];
         }
       }},
      {"m3_atx", 3, [](const Inputs &in, double *o) { m3_atx(in.a, in.x, o); },
       [](const Inputs &in, double *o) {
         for (int i = 1; i <= 3; ++i) {
           o[i - 1] = 0;
           for (int j = 1; j <= 3; ++j)
             o[i - 1] += A(in.a, j, i) * in.x[j - 1];
         }
       }},
      {"m3_a_xmy", 3, [](const Inputs &in, double *o) { m3_a_xmy(in.a, in.x, in.y, o); },
       [](const Inputs &in, double *o) {
         for (int i = 1; i <= 3; ++i) {
           o[i - 1] = 0;
           for (int j = 1; j <= 3; ++j)
             o[i - 1] += A(in.a, i, j) * (in.x[j - 1] - in.y[j - 1]);
         }
       }},
      {"m3_x_plus_aty", 3, [](const Inputs &in, double *o) { m3_x_plus_aty(in.x, in.a, in.y, o); },
       [](const Inputs &in, double *o) {
         for (int i = 1; i <= 3; ++i) {
           // x seeds the entry here, taking the place of the clearing to zero in the pure
           // products.
           o[i - 1] = in.x[i - 1];
           for (int j = 1; j <= 3; ++j)
             o[i - 1] += A(in.a, j, i) * in.y[j - 1];
         }
       }},
      {"m3_x_plus_say", 3,
       [](const Inputs &in, double *o) { m3_x_plus_say(in.x, &in.s, in.a, in.y, o); },
       [](const Inputs &in, double *o) {
         for (int i = 1; i <= 3; ++i) {
           o[i - 1] = in.x[i - 1];
           for (int j = 1; j <= 3; ++j)
             o[i - 1] += in.s * A(in.a, i, j) * in.y[j - 1];
         }
       }},
      {"m3_accumulate_sa", 9,
       [](const Inputs &in, double *o) {
         // The routine adds to what is already in its output, so o is loaded with m first; Inputs
         // is const and cannot be updated in place.
         for (int i = 0; i < 9; ++i)
           o[i] = in.m[i];
         m3_accumulate_sa(&in.s, in.a, o);
       },
       [](const Inputs &in, double *o) {
         for (int i = 0; i < 9; ++i)
           o[i] = in.m[i] + in.s * in.a[i];
       }},
      {"m3_acc_sa", 9,
       [](const Inputs &in, double *o) {
         for (int i = 0; i < 9; ++i)
           o[i] = in.m[i];
         m3_acc_sa(&in.s, in.a, o);
       },
       [](const Inputs &in, double *o) {
         for (int i = 0; i < 9; ++i)
           o[i] = in.m[i] + in.s * in.a[i];
       }},
      {"m3_acc_si", 9,
       [](const Inputs &in, double *o) {
         for (int i = 0; i < 9; ++i)
           o[i] = in.m[i];
         m3_acc_si(&in.s, o);
       },
       [](const Inputs &in, double *o) {
         for (int i = 1; i <= 3; ++i)
           for (int j = 1; j <= 3; ++j)
             A(o, i, j) = A(in.m, i, j) + (i == j ? in.s : 0.0);
       }},
      {"m3_scale", 9, [](const Inputs &in, double *o) { m3_scale(&in.s, in.a, o); },
       [](const Inputs &in, double *o) {
         for (int i = 0; i < 9; ++i)
           o[i] = in.s * in.a[i];
       }},
      {"m3_scale_over", 9,
       [](const Inputs &in, double *o) {
         // m3_scale_over overwrites its operand, so it is given a copy and the shared inputs stay
         // intact for the cases that follow.
         for (int i = 0; i < 9; ++i)
           o[i] = in.a[i];
         m3_scale_over(&in.s, o);
       },
       [](const Inputs &in, double *o) {
         for (int i = 0; i < 9; ++i)
           o[i] = in.s * in.a[i];
       }},
      {"m3_2norm", 1, [](const Inputs &in, double *o) { m3_2norm(in.a, o); },
       [](const Inputs &in, double *o) {
         double s = 0;
         for (int i = 1; i <= 3; ++i)
           for (int j = 1; j <= 3; ++j)
             s += A(in.a, i, j) * A(in.a, i, j);
         *o = std::sqrt(s);
       }},
  };
  return cases;
}

TEST(M3, MatrixRoutinesAgreeWithReferenceLoops)
{
  for (unsigned seed = 1; seed <= 40; ++seed) {
    Rng rng(seed);
    Inputs in;
    // The order of the draws is part of the test data: inserting a fill before others changes the
    // values they receive for the same seed.
    rng.fill(in.a, 9);
    rng.fill(in.b, 9);
    rng.fill(in.m, 9);
    rng.fill(in.x, 3);
    rng.fill(in.y, 3);
    in.s = rng.next();
    for (const MatCase &c : mat_cases()) {
      // Sized for a full matrix; the vector and norm cases fill just the leading out_size entries.
      double got[9], want[9];
      c.run(in, got);
      c.ref(in, want);
      // The helper's message names the routine but not the seed, so the trace adds what is needed
      // to reproduce a failure.
      SCOPED_TRACE(testing::Message() << c.name << " seed " << seed);
      expect_near_all(got, want, c.out_size, c.name);
    }
  }
}

// The expected value comes from a call with separate storage; the call is then repeated with got
// as both an input and the output. This guards the local buffers in the routines: writing results
// directly would corrupt operands that are still to be read.
TEST(M3, OutputMayBeAnInput)
{
  Rng rng(7);
  double a[9], b[9], x[3], want[9], got[9];
  rng.fill(a, 9);
  rng.fill(b, 9);
  rng.fill(x, 3);

  m3_ab(a, b, want);
  std::copy(a, a + 9, got);
  m3_ab(got, b, got);
  expect_near_all(got, want, 9, "m3_ab into A");

  m3_abt(a, b, want);
  std::copy(b, b + 9, got);
  m3_abt(a, got, got);
  expect_near_all(got, want, 9, "m3_abt into B");

  m3_abat(a, b, want);
  std::copy(b, b + 9, got);
  m3_abat(a, got, got);
  expect_near_all(got, want, 9, "m3_abat into B");

  m3_transpose(a, want);
  std::copy(a, a + 9, got);
  m3_transpose(got, got);
  expect_near_all(got, want, 9, "m3_transpose in place");

  // Only the first three entries of want and got matter from here on; the others still hold values
  // from the transpose check.
  m3_ax(a, x, want);
  std::copy(x, x + 3, got);
  m3_ax(a, got, got);
  expect_near_all(got, want, 3, "m3_ax into x");
}

TEST(M3, ArraysOfMatricesAndCopyColumnToRow)
{
  Rng rng(11);
  const int n = 5;
  // want_sum has to start at zero because the loop below accumulates into it.
  double a[9 * n], m[9 * n], ref[9 * n], sum[9], want_sum[9] = {};
  const double s = -1.75;
  rng.fill(a, 9 * n);
  rng.fill(m, 9 * n);
  // ref must be computed before the call, which overwrites m. The remainder i % 9 is the position
  // within a matrix: i = 22 is entry 4 of the third one.
  for (int i = 0; i < 9 * n; ++i) {
    ref[i] = m[i] + s * a[i];
    want_sum[i % 9] += a[i];
  }
  m3_accumulate_nsa(&n, &s, a, m);
  expect_near_all(m, ref, 9 * n, "m3_accumulate_nsa");
  m3_sum_n(a, &n, sum);
  expect_near_all(sum, want_sum, 9, "m3_sum_n");

  // sum still holds the previous totals, so finding zeros shows that the routine writes its output
  // even when there are no matrices.
  const int zero = 0;
  m3_sum_n(a, &zero, sum);
  for (double v : sum)
    EXPECT_EQ(v, 0.0);

  // One extra element sits behind the five matrices. It must still be 3.0 afterwards, which would
  // reveal a loop that runs one entry too far.
  double guard[9 * n + 1];
  std::fill(guard, guard + 9 * n + 1, 3.0);
  m3_zero_n(guard, &n);
  for (int i = 0; i < 9 * n; ++i)
    EXPECT_EQ(guard[i], 0.0);
  EXPECT_EQ(guard[9 * n], 3.0);

  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) {
      double b[9];
      // 9.0 lies outside the range of the random draws, so an untouched entry cannot be mistaken
      // for a copied one.
      std::fill(b, b + 9, 9.0);
      m3_copy_col_to_row(a, &j, b, &i);
      // Row i must hold column j of the first matrix in a, with the column position c selecting
      // the source row; other rows must keep the marker.
      for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c)
          EXPECT_EQ(A(b, r, c), r == i ? A(a, c, j) : 9.0) << i << j << r << c;
    }
}

TEST(M3, TensorRoutinesAgreeWithReferenceLoops)
{
  for (unsigned seed = 1; seed <= 20; ++seed) {
    // Offsetting by 100 gives seeds 101 to 120, distinct from the seeds of the matrix test.
    Rng rng(100 + seed);
    const int n = 3;
    double s[27 * n], b[27 * n], q[9], t[27 * n], ref[27 * n];
    rng.fill(s, 27 * n);
    rng.fill(b, 27 * n);
    rng.fill(q, 9);
    const double f = rng.next(), g = rng.next();

    m3_nsijkq(&n, s, q, t);
    // Direct evaluation with 27 terms per entry, in contrast to the three passes of m3_nsijkq. The
    // first index of q is the summed one, so its columns define the new axes.
    for (int e = 0; e < n; ++e)
      for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
          for (int k = 1; k <= 3; ++k) {
            double v = 0;
            for (int a = 1; a <= 3; ++a)
              for (int bb = 1; bb <= 3; ++bb)
                for (int c = 1; c <= 3; ++c)
                  v += A(q, a, i) * A(q, bb, j) * A(q, c, k) * S(s + 27 * e, a, bb, c);
            // Tensor offset plus position: e = 1, i = 2, j = 1, k = 3 gives 27 + 1 + 0 + 18 = 46.
            ref[27 * e + (i - 1) + 3 * (j - 1) + 9 * (k - 1)] = v;
          }
    expect_near_all(t, ref, 27 * n, "m3_nsijkq");

    m3_sijkl_sa(&n, &f, s, t);
    for (int i = 0; i < 27 * n; ++i)
      ref[i] = f * s[i];
    expect_near_all(t, ref, 27 * n, "m3_sijkl_sa");

    m3_sijkl_sa_plus_tb(&n, &f, s, &g, b, t);
    for (int i = 0; i < 27 * n; ++i)
      ref[i] = f * s[i] + g * b[i];
    expect_near_all(t, ref, 27 * n, "m3_sijkl_sa_plus_tb");

    // t must be reset to b because it still holds the previous result and the routine adds to it.
    std::copy(b, b + 27 * n, t);
    m3_accumulate_nssijk(&n, &f, s, t);
    for (int i = 0; i < 27 * n; ++i)
      ref[i] = b[i] + f * s[i];
    expect_near_all(t, ref, 27 * n, "m3_accumulate_nssijk");

    double sum[27];
    m3_sum_sijkl(&n, s, sum);
    // The offsets 27 and 54 spell out the second and third tensor, so this line depends on n being
    // 3.
    for (int i = 0; i < 27; ++i)
      ref[i] = s[i] + s[27 + i] + s[54 + i];
    expect_near_all(sum, ref, 27, "m3_sum_sijkl");

    double x[3], mik[9];
    rng.fill(x, 3);
    // Just the first of the three tensors in s is used, and the first nine entries of ref are
    // reused for the expected matrix.
    m3_sijkxj(s, x, mik);
    for (int i = 1; i <= 3; ++i)
      for (int k = 1; k <= 3; ++k) {
        double v = 0;
        for (int j = 1; j <= 3; ++j)
          v += S(s, i, j, k) * x[j - 1];
        ref[(i - 1) + 3 * (k - 1)] = v;
      }
    expect_near_all(mik, ref, 9, "m3_sijkxj");

    // t still holds the accumulated tensors at this point, so the zeros checked below must come
    // from this call.
    m3_sijk_zeron(t, &n);
    for (int i = 0; i < 27 * n; ++i)
      EXPECT_EQ(t[i], 0.0);
  }
}

TEST(M3, RotatingATensorAndBackRestoresIt)
{
  // Q orthogonal: applying Q and then Q^T is the identity on every index.
  const double c = std::cos(0.7), s = std::sin(0.7);
  // The entries are listed column by column, so {c, s, 0} is the first column. rz turns about the
  // third axis and rx about the first; both are orthogonal, and so is their product.
  const double rz[9] = {c, s, 0, -s, c, 0, 0, 0, 1};
  const double rx[9] = {1, 0, 0, 0, c, -s, 0, s, c};
  double q[9], qt[9];
  // Combining the two rotations gives a q that mixes all three axes, whereas either one alone
  // would leave an axis fixed.
  m3_ab(rz, rx, q);
  m3_transpose(q, qt);
  Rng rng(5);
  const int one = 1;
  double t[27], u[27], back[27];
  rng.fill(t, 27);
  m3_nsijkq(&one, t, q, u);
  // The result goes to a third array, so t remains available as the expected value.
  m3_nsijkq(&one, u, qt, back);
  expect_near_all(back, t, 27, "round trip");
}

TEST(M3, GeneralProductsHonourLeadingDimensions)
{
  Rng rng(21);
  // Each leading dimension exceeds the row count of its matrix: 6 > 4, 7 > 5 and 5 > 4. Using a
  // row count as the stride would therefore address wrong entries.
  const int m = 4, k = 3, n = 5, lda = 6, ldb = 7, ldc = 5;
  std::vector<double> a(lda * k), b(ldb * k), c(ldc * n, 42.0);
  rng.fill(a.data(), (int)a.size());
  rng.fill(b.data(), (int)b.size());
  m_abt(a.data(), b.data(), c.data(), &lda, &ldb, &ldc, &m, &k, &n);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < ldc; ++i) {
      // With m = 4 and ldc = 5, row 4 of each column is padding and must keep the initial 42.0.
      if (i >= m) {
        EXPECT_EQ(c[i + j * ldc], 42.0) << "padding row " << i;
        continue;
      }
      double v = 0;
      for (int l = 0; l < k; ++l)
        v += a[i + l * lda] * b[j + l * ldb];
      // A fixed tolerance is enough here: v is a sum of three products, each at most 4 in size, so
      // it stays within 12.
      EXPECT_NEAR(c[i + j * ldc], v, 1e-13);
    }

  // The three sizes differ, so swapped dimensions change the strides or loop bounds. The call
  // passes the inner dimension mm last, after nn.
  const int l = 3, mm = 4, nn = 2;
  std::vector<double> p(l * mm), r(mm * nn), out(l * nn);
  rng.fill(p.data(), (int)p.size());
  rng.fill(r.data(), (int)r.size());
  mmult(p.data(), r.data(), out.data(), &l, &nn, &mm);
  for (int j = 0; j < nn; ++j)
    for (int i = 0; i < l; ++i) {
      double v = 0;
      // p has stride l and r has stride mm, the packed layout that mmult assumes.
      for (int q = 0; q < mm; ++q)
        v += p[i + q * l] * r[q + j * mm];
      EXPECT_NEAR(out[i + j * l], v, 1e-13);
    }
}

} // namespace
