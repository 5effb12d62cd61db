#include "ooc_qr/ooc_qr.h"
#include "ooc_qr/ooc_qr_file.h"

#include "base/tul_error.h"
#include "equations/mm_check.h"
#include "equations/mm_manager.h"
#include "equations/test/mm_random_system.h"
#include "ooc/ocf_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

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
  int c;
  while ((c = fgetc(f)) != EOF)
    text.push_back(static_cast<char>(c));
  fclose(f);
  return text;
}

struct OocQr : ::testing::Test {
  void SetUp() override
  {
    mm_release();
  }
  void TearDown() override
  {
    mm_release();
    ooc_qr_set_buffer_bytes(3.36e7);
  }
};

TEST_F(OocQr, AReflectorMapsTheColumnOntoTheDiagonal)
{
  struct Case {
    std::vector<double> x;
    int a;
  };
  const Case cases[] = {
      {{3, 4}, 0},           // x(a) > 0: diagonal -|x|
      {{-3, 4}, 0},          // x(a) < 0: diagonal +|x|
      {{0, 0, 5}, 1},        // x(a) = 0 counts as not positive
      {{9, 1, -2, 2, 4}, 2}, // rows above a are left alone
  };
  for (const Case &c : cases) {
    std::vector<double> v = c.x;
    int n = int(v.size());
    double d = 0;
    ASSERT_EQ(householder_vector(v.data(), c.a, n - 1, &d), 1);
    double norm = 0, vv = 0;
    for (int i = c.a; i < n; i++) {
      norm += c.x[i] * c.x[i];
      vv += v[i] * v[i];
    }
    EXPECT_NEAR(std::fabs(d), std::sqrt(norm), 1e-15);
    EXPECT_EQ(d > 0, c.x[c.a] <= 0);
    EXPECT_NEAR(vv, 2.0, 1e-15);
    for (int i = 0; i < c.a; i++)
      EXPECT_EQ(v[i], c.x[i]);
    std::vector<double> hx = c.x;
    apply_householder_to_column(v.data(), hx.data(), c.a, n - 1);
    for (int i = c.a; i < n; i++)
      EXPECT_NEAR(hx[i], i == c.a ? d : 0.0, 1e-14) << i;
  }
  std::vector<double> zero = {5, 0, 0};
  double d = 7;
  EXPECT_EQ(householder_vector(zero.data(), 1, 2, &d), 0);
  EXPECT_EQ(zero, (std::vector<double>{5, 0, 0}));
  EXPECT_EQ(d, 7.0);
}

// Solves one random system with a buffer of the given number of columns (bytes = 8 n cols).
std::vector<std::vector<double>>
solve_with_columns(const RandomSystem &s, double cols, double *residual)
{
  mm_release();
  ooc_qr_set_buffer_bytes(cols * 8.0 * s.n);
  captured([&] {
    load_random_system(s, 17);
    mm_solve(0);
  });
  *residual = worst_relative_residual(s);
  return {solution_of_case(s, 1), solution_of_case(s, 2)};
}

TEST_F(OocQr, OneColumnFewAndAllPerBlockGiveTheSameSolution)
{
  for (int n : {1, 2, 23, 120}) {
    SCOPED_TRACE(n);
    RandomSystem s = make_random_system(n, 2, 40u + n);
    double r_all = 0;
    auto all = solve_with_columns(s, 2.0 * n, &r_all); // more than n columns: one block
    EXPECT_LT(r_all, 1e-12);
    // With 50 columns of 120 the groups of earlier vectors end inside blocks: a group kept
    // narrow for one block is widened for the next.
    for (double cols : {0.25, 1.0, 7.0, 50.0, double(n - 1)}) {
      SCOPED_TRACE(cols);
      double r = 0;
      auto got = solve_with_columns(s, cols, &r);
      EXPECT_LT(r, 1e-12);
      for (int c = 0; c < 2; c++)
        for (int j = 0; j < n; j++)
          ASSERT_NEAR(got[c][j], all[c][j], 1e-12 * (1 + std::fabs(all[c][j]))) << c << "," << j;
    }
  }
}

TEST_F(OocQr, EachBlockReadsEveryEarlierColumnOnce)
{
  struct Case {
    int n, buffer_cols;
    int block_cols;   // printed as the buffer size
    int columns_read; // the check's pass, block reads plus earlier columns once per block
    int read_calls;
    int blocks;       // one write of each block's columns (blocks narrower than a panel)
    int pass_calls;   // reads of one pass over the file in blocks of half the buffer
    int solve_passes; // over the file; none when the factors stayed in memory
  };
  // Before the factorization the solve check reads every column once, half a buffer at a time.
  const Case cases[] = {
      // Blocks at 0, 6, 12, 18: 20 block columns and 0 + 6 + 12 + 18 earlier ones, one by one.
      {20, 6, 6, 20 + 20 + 36, 7 + 4 + 36, 4, 7, 2},
      // Two eighths of 40 columns hold earlier vectors, 5 at a time, and one eighth the factors
      // kept of their groups: blocks of 25 at 0, 25, 50, 75, and 0 + 5 + 10 + 15 reads of
      // earlier ones.
      {100, 40, 25, 100 + 100 + 150, 5 + 4 + 30, 4, 5, 2},
      // The whole matrix in one block: read once after the check's pass, its factors kept in
      // memory for the solve.
      {30, 30, 30, 30 + 30, 2 + 1, 1, 2, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.n);
    mm_release();
    RandomSystem s = make_random_system(c.n, 1, 3);
    ooc_qr_set_buffer_bytes(8.0 * c.n * c.buffer_cols);
    std::string text = captured([&] {
      load_random_system(s, 4);
      flush_cache();
    });
    EXPECT_NE(text.find("Zeroing out coefficient file\nDone with zeroing\n"), std::string::npos);
    OcfTraffic t0{}, t1{}, t2{};
    ocf_get_traffic(&t0);
    text = captured([] { mm_factor(); });
    ocf_get_traffic(&t1);
    EXPECT_EQ(t1.read_bytes - t0.read_bytes, int64_t(c.columns_read) * c.n * 8);
    EXPECT_EQ(t1.read_calls - t0.read_calls, c.read_calls);
    EXPECT_EQ(t1.write_bytes - t0.write_bytes, int64_t(c.n) * c.n * 8); // every column once
    EXPECT_EQ(t1.write_calls - t0.write_calls, c.blocks);
    std::string head = "\n\n BLOCKED OUT-OF-CORE QR FACTORIZATION. \n  Buffer Size = " +
                       std::to_string(c.block_cols) + " Columns \n" +
                       "\n Reading buffer block starting at column 0 \n" +
                       "\n     Applying prior colums to the  " + std::to_string(c.block_cols) +
                       " buffer columns \n" +
                       "\n     Applying QR factorization within the buffer \n";
    EXPECT_NE(text.find(head), std::string::npos);
    EXPECT_NE(text.find("\n Factorization complete \n\n FACTOR STATUS = 0 \n"), std::string::npos);

    // With one load case the solve reads the file twice (or not at all) and writes nothing.
    captured([] { mm_backsub(); });
    ocf_get_traffic(&t2);
    EXPECT_EQ(t2.read_bytes - t1.read_bytes, int64_t(c.solve_passes) * c.n * c.n * 8);
    EXPECT_EQ(t2.read_calls - t1.read_calls, c.solve_passes * c.pass_calls);
    EXPECT_EQ(t2.write_calls, t1.write_calls);
    EXPECT_LT(worst_relative_residual(s), 1e-12);
  }
}

TEST_F(OocQr, CaseMessagesAndTheBufferSize)
{
  EXPECT_EQ(captured([] { set_solver_buffer_size(32); }), " \n buffer size set to 32768000 \n");
  EXPECT_EQ(ooc_qr_buffer_bytes(), 3.2768e7f);
  // Unset, the buffer is half the machine's memory.
  ooc_qr_set_buffer_bytes(0);
  const double memory = double(sysconf(_SC_PHYS_PAGES)) * double(sysconf(_SC_PAGESIZE));
  EXPECT_EQ(ooc_qr_buffer_bytes(), static_cast<float>(std::max(3.36e7, memory / 2)));
  ooc_qr_set_buffer_bytes(3.2768e7);
  mm_start_setup();
  int id;
  mm_get_eqn_id(&id);
  mm_get_dof_id(&id);
  mm_get_case(&id);
  mm_get_case(&id);
  std::string text = captured([] { mm_finish_setup(); });
  EXPECT_NE(text.find(" *** DENSE LINEAR SYSTEM STORAGE MODE: OUT OF CORE\n"), std::string::npos);
  EXPECT_EQ(captured([] { mm_set_case(1, 0, 2.5); }), " Set to case 1 2.500000 \n");
}

std::vector<std::string>
names_in(const std::string &dir)
{
  std::vector<std::string> names;
  DIR *d = opendir(dir.c_str());
  while (dirent *e = readdir(d))
    if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
      names.push_back(e->d_name);
  closedir(d);
  return names;
}

TEST_F(OocQr, TheScratchFileLivesBesideTheCommandFileAndLeavesAnOldCoefDatAlone)
{
  char tmpl[] = "/tmp/ooc_qr_test.XXXXXX";
  std::string dir = mkdtemp(tmpl);
  std::string planted = dir + "/coef.dat";
  FILE *f = fopen(planted.c_str(), "w");
  fputs("not mine\n", f);
  fclose(f);

  mm_set_scratch_directory((dir + "/model.tul").c_str());
  RandomSystem s = make_random_system(12, 1, 77);
  ooc_qr_set_buffer_bytes(8.0 * 12 * 5);
  captured([&] { load_random_system(s, 78); });
  EXPECT_EQ(std::string(ocf_path()).rfind(dir + "/coef.", 0), 0u) << ocf_path();
  EXPECT_EQ(names_in(dir), std::vector<std::string>{"coef.dat"});
  captured([] { mm_solve(0); });
  EXPECT_LT(worst_relative_residual(s), 1e-12);
  mm_release();
  mm_set_scratch_directory(nullptr);

  EXPECT_EQ(names_in(dir), std::vector<std::string>{"coef.dat"});
  char text[32] = {};
  f = fopen(planted.c_str(), "r");
  ASSERT_NE(fgets(text, sizeof text, f), nullptr);
  fclose(f);
  EXPECT_STREQ(text, "not mine\n");
  unlink(planted.c_str());
  rmdir(dir.c_str());
}

void
solve_with_zero_column(int zero_col, double cols)
{
  tul_set_output(stderr);
  const int n = 9;
  ooc_qr_set_buffer_bytes(cols * 8.0 * n);
  RandomSystem s = make_random_system(n, 1, 8);
  for (int i = 0; i < n; i++)
    s.a[size_t(zero_col - 1) * n + i] = 0.0;
  load_random_system(s, 1);
  mm_solve(0);
  exit(0);
}

TEST_F(OocQr, AZeroColumnEndsTheRunInsteadOfWritingNonFiniteResults)
{
  EXPECT_EXIT(solve_with_zero_column(5, 4), ::testing::ExitedWithCode(1),
              "FACTOR STATUS = 5 (.|\n)*zero column in the QR factorization at column "
              "5(.|\n)*HALTING DUE TO ERRORS");
  EXPECT_EXIT(solve_with_zero_column(1, 100), ::testing::ExitedWithCode(1), "FACTOR STATUS = 1 ");
}

void
solve_dependent(int n, double cols)
{
  tul_set_output(stderr);
  ooc_qr_set_buffer_bytes(cols * 8.0 * n);
  RandomSystem s = make_random_system(n, 1, 4);
  make_dependent_column(s, n - 1);
  load_random_system(s, 2);
  mm_solve(0);
  exit(0);
}

// A singular matrix whose reflectors are rounding noise: the factorization answers status 0;
// the check solve, one more case through the same passes, refuses the solutions.
TEST_F(OocQr, ANearlySingularSystemEndsTheRunAfterTheCheckSolve)
{
  for (int n : {40, 150}) {
    SCOPED_TRACE(n);
    EXPECT_EXIT(solve_dependent(n, n / 4 + 1), ::testing::ExitedWithCode(1),
                "FACTOR STATUS = 0 (.|\n)*SOLUTION CHECK: relative error [0-9.]+e[+-][0-9]+ "
                "(.|\n)*singular to working precision(.|\n)*HALTING DUE TO ERRORS");
  }
}

TEST_F(OocQr, TheCheckSolvePassesWellConditionedSystemsInAnyUnits)
{
  // Column units leave the check unchanged; row units change the conditioning of the scaled
  // matrix (more for the orthogonal factorization than for the pivoted one) but stay far inside
  // the tolerance.
  struct Case {
    double col, row, bound;
  };
  for (const Case &c : {Case{1.0, 1.0, 1e-12}, Case{1e-11, 1.0, 1e-12}, Case{1e9, 1.0, 1e-12},
                        Case{1e-11, 1e6, 0.1 * kMmCheckTolerance}}) {
    SCOPED_TRACE(c.col);
    SCOPED_TRACE(c.row);
    ooc_qr_set_buffer_bytes(8.0 * 80 * 30);
    RandomSystem s = make_random_system(80, 2, 21);
    rescale_units(s, c.col, c.row);
    std::string text = captured([&] {
      load_random_system(s, 3);
      mm_solve(0);
    });
    EXPECT_LT(worst_relative_residual(s), 1e-12);
    size_t at = text.find("SOLUTION CHECK: relative error ");
    ASSERT_NE(at, std::string::npos);
    EXPECT_LT(std::stod(text.substr(at + 31)), c.bound);
    mm_release();
  }
}

} // namespace

namespace {

void fill_from_threads_and_check(int n, bool batched, int passes);

// Coefficients queued from several threads, each with rows of its own, reach the file whole,
// those of one entry in the order they were queued (as an in-core matrix adds them: 1 is lost
// against 1e16 before -1e16 comes), however the rounds of additions fall; a thread's
// coefficients are handed on when it ends. A buffer that holds the whole matrix takes them in
// memory alike. Coefficients added after a flush add to those in the file. A thread may hand
// its coefficients over one by one or in batches of any length (here a batch fills many chunks).
// Rounds of a few hundred thousand coefficients are sorted and added on several threads.
TEST_F(OocQr, CoefficientsFromSeveralThreadsReachTheFileInTheirOrder)
{
  struct Case {
    int n;
    double columns; // of buffer
    bool resident, batched;
    int passes;
  };
  // A small buffer: rounds of additions fall inside each thread's runs of coefficients. Twice
  // the matrix: half the buffer holds it. A larger order with a buffer of most of the matrix:
  // rounds of 277,777 coefficients, added to runs of up to 1041 columns.
  for (const Case &c : {Case{40, 2.0, false, false, 200}, Case{40, 80.0, true, false, 200},
                        Case{40, 2.0, false, true, 200}, Case{40, 80.0, true, true, 200},
                        Case{1200, 2083.4, false, true, 1}}) {
    SCOPED_TRACE(c.n);
    SCOPED_TRACE(c.columns);
    SCOPED_TRACE(c.batched);
    ooc_qr_set_buffer_bytes(8.0 * c.n * c.columns);
    captured([&c] { ooc_qr_open(c.n); });
    EXPECT_EQ(ooc_qr_resident_columns(c.n) != nullptr, c.resident);
    fill_from_threads_and_check(c.n, c.batched, c.passes);
    ooc_qr_close();
  }
}

void
fill_from_threads_and_check(int n, bool batched, int passes)
{
  auto fill = [n, batched, passes](int first_row) {
    std::vector<int> rows, cols;
    std::vector<double> values;
    for (int pass = 0; pass < passes; pass++)
      for (int i = first_row; i < first_row + n / 4; i++)
        for (int j = 0; j < n; j++)
          for (double v : {1.0, 1e16, -1e16, double(i + j)}) {
            if (!batched) {
              cinsert(n, i, j, v);
              continue;
            }
            rows.push_back(i);
            cols.push_back(j);
            values.push_back(v);
          }
    cinsert_many(n, int(values.size()), rows.data(), cols.data(), values.data());
  };
  std::vector<std::thread> threads;
  for (int t = 1; t < 4; t++)
    threads.emplace_back(fill, t * n / 4);
  fill(0);
  for (std::thread &t : threads)
    t.join();
  flush_cache();
  for (int i = 0; i < n; i++)
    cinsert(n, i, (i + 1) % n, 0.5);
  flush_cache();
  std::vector<double> col(size_t(n), 0.0);
  for (int j = 0; j < n; j++) {
    GetCol(j, n, col.data());
    for (int i = 0; i < n; i++) {
      double in_order = 0.0;
      for (int pass = 0; pass < passes; pass++) {
        in_order += 1.0;
        in_order += 1e16;
        in_order += -1e16;
        in_order += double(i + j);
      }
      if (j == (i + 1) % n)
        in_order += 0.5;
      ASSERT_EQ(col[size_t(i)], in_order) << i << "," << j;
    }
  }
}

} // namespace
