/*
 * Runs the out-of-core iterative back end on small random systems through a buffer of a few
 * columns, and checks results, block widths and read counts against the matrix held in memory. The
 * Krylov iteration is replaced by a function that records its arguments and multiplies each right
 * side by A, so the solve path is checked without any convergence. The fixture releases the system
 * around each test, because the coefficient file and buffer size are shared by the whole process.
 */
#include "ooc_iter/ooc_iter_file.h"

#include "base/tul_error.h"
#include "equations/mm_manager.h"
#include "equations/test/mm_random_system.h"
#include "krylov/kry_cases.h"
#include "ooc/ocf_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SolveCall {
  int calls = 0;
  bool matrix_was_null = false;
  int ncases = 0;
  // b_in[0] belongs to case 1, since case 0 is skipped.
  std::vector<std::vector<double>> b_in; // right sides of cases 1, 2, ...
};
SolveCall g_call;

} // namespace

// Stands in for the Krylov library: replaces every case's b by A b, reading A from the
// coefficient file as the real iteration does.
void
iterative_solution_cases(int, int n, double *a, int ncases, double *cases, int *status)
{
  g_call.calls++;
  g_call.matrix_was_null = a == nullptr;
  g_call.ncases = ncases;
  g_call.b_in.clear();
  for (int c = 1; c < ncases; c++) {
    double *b = cases + size_t(c) * n;
    g_call.b_in.emplace_back(b, b + n);
    // The product reads the saved copy because its result overwrites b.
    oc_dense_yAx(n, b, g_call.b_in.back().data());
  }
  *status = 0;
}

namespace {

template <typename F>
std::string
captured(F body)
{
  FILE *f = tmpfile();
  tul_set_output(f);
  body();
  tul_set_output(nullptr);
  std::string text;
  rewind(f);
  // An int, so that EOF stays distinct from every byte value.
  int c;
  while ((c = fgetc(f)) != EOF)
    text.push_back(static_cast<char>(c));
  fclose(f);
  return text;
}

struct OocIter : ::testing::Test {
  void SetUp() override
  {
    mm_release();
  }
  void TearDown() override
  {
    mm_release();
    // Puts back the default, so that a tiny buffer does not carry over into the next test.
    ooc_iter_set_buffer_bytes(1.6e7);
  }
};

int64_t
reads_so_far()
{
  OcfTraffic t{};
  ocf_get_traffic(&t);
  return t.read_calls;
}

TEST_F(OocIter, ProductsAndSubmatricesMatchTheMatrixAssembledThroughATinyBuffer)
{
  const int n = 37;
  RandomSystem s = make_random_system(n, 1, 5);
  // 16 * 37 * 3 = 1776 bytes: the half for columns is 888, three columns of 296.
  ooc_iter_set_buffer_bytes(16.0 * n * 3); // blocks of 3 columns, a cache of 1.5 n entries
  std::string text = captured([&] { load_random_system(s, 6); });
  EXPECT_NE(text.find("Zeroing out coefficient file\nDone with zeroing\n"), std::string::npos);
  prepare_for_it_solution();

  std::vector<double> x(n), y(n), want(n), want_t(n);
  for (int i = 0; i < n; i++)
    x[i] = 1.0 / (i + 1);
  for (int i = 0; i < n; i++)
    for (int j = 0; j < n; j++) {
      // Storage is by columns: a[j * n + i] is A(i, j), which adds to row i of A x and to row j of
      // A^T x.
      want[i] += s.a[size_t(j) * n + i] * x[j];
      want_t[j] += s.a[size_t(j) * n + i] * x[i];
    }
  int64_t r0 = reads_so_far();
  oc_dense_yAx(n, y.data(), x.data());
  EXPECT_EQ(ooc_iter_block_width(), 6); // twice the assembly width once the cache is gone
  EXPECT_EQ(reads_so_far() - r0, 7);    // floor((n - 1) / 6) + 1 block reads
  for (int i = 0; i < n; i++)
    EXPECT_NEAR(y[i], want[i], 1e-13) << i;
  oc_dense_yATx(n, y.data(), x.data());
  for (int i = 0; i < n; i++)
    EXPECT_NEAR(y[i], want_t[i], 1e-13) << i;

  struct Case {
    std::vector<int> ids;
    int reads;
  };
  // Reads start at the first id still needed, not at multiples of 6: {4, 5, 6} fits one read,
  // while {0, 9, 10, 36} needs reads for 0, for 9 and 10, and for 36.
  for (const Case &c : {Case{{4, 5, 6}, 1}, Case{{0, 9, 10, 36}, 3}, Case{{36}, 1},
                        Case{{2, 3, 4, 5, 6, 7, 8}, 2}}) {
    int m = int(c.ids.size());
    std::vector<double> out(size_t(m) * m, -1.0);
    int64_t before = reads_so_far();
    get_oc_reduced_A(n, m, c.ids.data(), out.data());
    EXPECT_EQ(reads_so_far() - before, c.reads);
    // Exact equality holds because entries are copied, not computed.
    for (int i = 0; i < m; i++)
      for (int k = 0; k < m; k++)
        EXPECT_EQ(out[size_t(i) * m + k], s.a[size_t(c.ids[i]) * n + c.ids[k]]);
  }

  // Coefficients arriving after the products still reach the file.
  mm_add_to_coefficient(2, 3, 0.5);
  // A unit vector picks out column 3, so row 2 must show the added 0.5 and row 4 must be
  // unchanged.
  std::vector<double> e3(n, 0.0);
  e3[3] = 1.0;
  oc_dense_yAx(n, y.data(), e3.data());
  EXPECT_EQ(y[2], s.a[size_t(3) * n + 2] + 0.5);
  EXPECT_EQ(y[4], s.a[size_t(3) * n + 4]);
}

TEST_F(OocIter, SolveHandsTheFoldedRightSideOverAndKeepsTheResult)
{
  g_call = SolveCall{};
  const int n = 25;
  RandomSystem s = make_random_system(n, 1, 8);
  ooc_iter_set_buffer_bytes(16.0 * n * 4);
  std::string text = captured([&] {
    load_random_system(s, 9);
    mm_solve(4);
  });
  EXPECT_EQ(g_call.calls, 1);
  EXPECT_TRUE(g_call.matrix_was_null);
  for (int i = 0; i < n; i++)
    EXPECT_NEAR(g_call.b_in[0][i], s.b[0][i], 1e-15);
  std::vector<double> got = solution_of_case(s, 1);
  for (int i = 0; i < n; i++) {
    // The expected result is A b, not a solution of the system, because the replaced iteration
    // only multiplies.
    double want = 0;
    for (int j = 0; j < n; j++)
      want += s.a[size_t(j) * n + i] * g_call.b_in[0][j];
    EXPECT_NEAR(got[i], want, 1e-13) << i;
  }
  EXPECT_NE(text.find(" *** DENSE LINEAR SYSTEM STORAGE MODE: OUT OF CORE\n"), std::string::npos);
  EXPECT_NE(text.find("\n Solving the order 25 system by an iterative scheme \n"),
            std::string::npos);
  // 16 * 1.024e6 = 16384000 is below 2^24, so single precision keeps it exactly.
  EXPECT_EQ(captured([] { set_solver_buffer_size(16); }), " \n buffer size set to 16384000 \n");
}

void
insert_with_buffer(double bytes)
{
  // The exit check matches its pattern against stderr, so the message must go there.
  tul_set_output(stderr);
  ooc_iter_set_buffer_bytes(bytes);
  cinsert(100, 0, 0, 1.0);
  exit(0);
}

TEST_F(OocIter, ABufferBelowOneColumnIsRefused)
{
  // A column of 100 doubles takes 800 bytes and assembly gives columns half the buffer: 1599
  // leaves 799.5, 1600 just enough.
  EXPECT_EXIT(insert_with_buffer(1599), ::testing::ExitedWithCode(1),
              "buffer of 1599 bytes cannot hold one column of 100 equations(.|\n)*HALTING");
  EXPECT_EXIT(insert_with_buffer(1600), ::testing::ExitedWithCode(0), "");
}

} // namespace
