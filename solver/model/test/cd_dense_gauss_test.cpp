// The dense assembly with the in-core LU back end on one, two and eight threads: the assembled
// matrix, both load cases, the solution and everything the run prints are the same to the bit.
// The LU's own threads stay as they are, so only the assembly's count changes.
#include "model/cd_dense.h"

#include "base/tul_error.h"
#include "equations/mm_backend.h"
#include "gauss/gauss_manager.h"
#include "main/tul_run.h"
#include "model/cd_bc.h"
#include "model/cd_colloc.h"
#include "model/cd_mesh.h"
#include "model/cd_read.h"
#include "tests/solver/exact/tul_crack_decks.h"
#include "tul_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Solved {
  int order = 0;
  std::vector<double> matrix;
  std::vector<double> cases; // the transformation case, then the first load case
  std::vector<double> solution; // u and t of every element node
  std::string log;
};

Solved
solve(const std::string &deck, int threads)
{
  Solved s;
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
  cd_sparse_part(1);
  cd_select_up_collocation();
  cd_set_assembly_threads(threads);
  cd_build_dense_part(0);
  cd_build_dense_tract();
  cd_set_assembly_threads(0);
  const double *a = gauss_matrix(&s.order);
  const size_t n = size_t(s.order);
  if (a) {
    s.matrix.assign(a, a + n * n);
    for (int c = 0; c < 2; c++)
      s.cases.insert(s.cases.end(), mmb_case(c), mmb_case(c) + n);
  }
  cd_solve();
  tul_set_output(nullptr);
  const CdModel *m = cd_model();
  for (int e = 1; e <= m->element_count; e++)
    for (int k = 0; m->active[e] > 0 && k < m->node_counts[e]; k++) {
      s.solution.insert(s.solution.end(), m->u[e][k], m->u[e][k] + 3);
      s.solution.insert(s.solution.end(), m->t[e][k], m->t[e][k] + 3);
    }
  // Everything but the line of storage addresses, which follow the allocator.
  const std::string text = read_all(log);
  fclose(log);
  for (size_t at = 0, end; at < text.size(); at = end) {
    end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    if (text.compare(at, 3, " A ") != 0 || text.find(" ipvt ", at) >= end)
      s.log.append(text, at, end - at);
  }
  return s;
}

// Index of the first entry whose bits differ, or -1.
long
first_difference(const std::vector<double> &a, const std::vector<double> &b)
{
  if (a.size() != b.size())
    return 0;
  for (size_t k = 0; k < a.size(); k++)
    if (memcmp(&a[k], &b[k], sizeof(double)) != 0)
      return long(k);
  return -1;
}

struct DeckCase {
  const char *name;
  Mesh mesh;
};

TEST(DenseGaussThreads, SystemAndSolutionDoNotDependOnTheThreadCount)
{
  const std::vector<DeckCase> decks = {{"cube_quad_2", cube_mesh(2, true)},
                                       {"sphere_quad_2", sphere_mesh(2, true)},
                                       {"penny_pair_linear", penny_deck(true, false, 2).mesh}};
  for (const DeckCase &d : decks) {
    SCOPED_TRACE(d.name);
    const std::string deck =
        std::string(::testing::TempDir()) + d.name + "_gauss_" + std::to_string(getpid()) + ".tul";
    ASSERT_TRUE(write_deck(d.mesh, deck.c_str()));
    const Solved one = solve(deck, 1);
    ASSERT_GT(one.order, 0);
    ASSERT_EQ(one.matrix.size(), size_t(one.order) * size_t(one.order));
    EXPECT_NE(one.log.find(" FACTOR STATUS = 0 \n"), std::string::npos);
    for (int threads : {2, 8}) {
      SCOPED_TRACE(threads);
      const Solved many = solve(deck, threads);
      ASSERT_EQ(many.order, one.order);
      EXPECT_EQ(first_difference(one.matrix, many.matrix), -1) << "matrix entry";
      EXPECT_EQ(first_difference(one.cases, many.cases), -1) << "right side entry";
      EXPECT_EQ(first_difference(one.solution, many.solution), -1) << "solution entry";
      EXPECT_EQ(many.log, one.log);
    }
    remove(deck.c_str());
  }
}

} // namespace
