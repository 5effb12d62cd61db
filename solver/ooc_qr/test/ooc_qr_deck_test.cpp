// Whole assemblies of decks into the coefficient file, on several threads, then the out-of-core
// QR solve against a direct elimination of the same assembled system.
#include "base/tul_error.h"
#include "equations/mm_manager.h"
#include "equations/test/dense_oracle.h"
#include "main/tul_run.h"
#include "model/cd_bc.h"
#include "model/cd_colloc.h"
#include "model/cd_dense.h"
#include "model/cd_read.h"
#include "ooc/ocf_file.h"
#include "ooc_qr/ooc_qr_file.h"
#include "tests/solver/exact/tul_crack_decks.h"
#include "tests/solver/exact/tul_decks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Assembled {
  int n = 0;
  std::vector<double> columns; // entry (i, j) at [j * n + i]
  std::vector<double> rhs;     // case 1 with case 0 folded in, as the solve takes it
  std::vector<double> solution;
};

// Reads the deck, assembles it on threads into the coefficient file with a buffer of about
// mem_columns columns, copies the assembled system out of the file and solves it there.
Assembled
assemble_and_solve(const std::string &deck, int threads, double mem_columns)
{
  Assembled s;
  FILE *log = tmpfile();
  tul_set_output(log);
  initialize_tul();
  FILE *in = fopen(deck.c_str(), "r");
  EXPECT_TRUE(in);
  if (!in)
    return s;
  read_tul_file(in);
  fclose(in);
  determine_traction_scale();
  mm_set_scratch_directory(deck.c_str());
  cd_sparse_part(1);
  cd_select_up_collocation();
  const int n = mm_order();
  ooc_qr_set_buffer_bytes(8.0 * n * mem_columns);
  cd_set_assembly_threads(threads);
  cd_build_dense_part(0);
  cd_build_dense_tract();
  cd_set_assembly_threads(0);
  flush_cache();
  s.n = n;
  s.columns.resize(size_t(n) * size_t(n));
  ocf_read_columns(0, n, s.columns.data());
  s.rhs.assign(size_t(n), 0.0);
  for (int i = 0; i < n; i++)
    s.rhs[size_t(i)] = mm_case_values(1)[i] + mm_case_values(0)[i];
  mm_solve(0);
  s.solution.assign(size_t(n), 0.0);
  for (int j = 0; j < n; j++)
    mm_get_dof_value(1, j, &s.solution[size_t(j)]);
  mm_release();
  tul_set_output(nullptr);
  fclose(log);
  ooc_qr_set_buffer_bytes(3.36e7);
  return s;
}

double
largest(const std::vector<double> &v)
{
  double m = 0.0;
  for (double x : v)
    m = std::max(m, std::fabs(x));
  return m;
}

struct DeckCase {
  const char *name;
  Mesh mesh;
};

// A curved quadratic mesh, a crack as coincident faces and a two-material-free cube; buffers
// of a few columns and of the whole matrix, and threads that insert two or three shares of the
// rows into the file. The assembled system does not depend on the threads or the buffer, and
// the solution agrees with elimination in long double to 1e-9.
TEST(OocQrDecks, SolvesTheAssembledSystemOfEveryDeck)
{
  const std::vector<DeckCase> decks = {{"sphere_quad_1", sphere_mesh(1, true)},
                                       {"penny_pair_linear", penny_deck(true, false, 2).mesh},
                                       {"cube_linear_2", cube_mesh(2, false)}};
  for (const DeckCase &d : decks) {
    SCOPED_TRACE(d.name);
    const std::string deck =
        std::string(::testing::TempDir()) + d.name + "_ooc_" + std::to_string(getpid()) + ".tul";
    ASSERT_TRUE(write_deck(d.mesh, deck.c_str()));
    const Assembled one = assemble_and_solve(deck, 1, 3.0);
    ASSERT_GT(one.n, 0);
    const size_t n = size_t(one.n);
    std::vector<std::vector<long double>> a(n, std::vector<long double>(n));
    for (size_t i = 0; i < n; i++)
      for (size_t j = 0; j < n; j++)
        a[i][j] = one.columns[j * n + i];
    std::vector<long double> x;
    ASSERT_TRUE(oracle_solve(a, {one.rhs.begin(), one.rhs.end()}, &x));
    std::vector<double> reference(x.begin(), x.end());
    const double scale = largest(reference);
    ASSERT_GT(scale, 0.0);
    struct Run {
      int threads;
      double mem_columns;
    };
    for (const Run run :
         {Run{1, 3.0}, Run{4, 3.0}, Run{7, 3.0}, Run{4, 40.0}, Run{3, 4.0 * one.n}}) {
      SCOPED_TRACE(::testing::Message() << run.threads << " threads, " << run.mem_columns);
      const Assembled got = run.threads == 1 && run.mem_columns == 3.0
                                ? one
                                : assemble_and_solve(deck, run.threads, run.mem_columns);
      ASSERT_EQ(got.n, one.n);
      EXPECT_TRUE(got.columns == one.columns) << "assembled matrix";
      EXPECT_TRUE(got.rhs == one.rhs) << "right side";
      double worst = 0.0;
      for (size_t j = 0; j < n; j++)
        worst = std::max(worst, std::fabs(got.solution[j] - reference[j]));
      EXPECT_LT(worst, 1e-9 * scale);
    }
    for (const char *ext : {".tul", ".q.con", ".q.tulout"})
      std::remove((deck.substr(0, deck.size() - 4) + ext).c_str());
  }
}

} // namespace
