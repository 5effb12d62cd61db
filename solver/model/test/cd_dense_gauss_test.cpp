// The dense assembly with the in-core LU back end on one, two and eight threads: the assembled
// matrix, both load cases, the solution and everything the run prints are the same to the bit.
// The LU's own threads stay as they are, so only the assembly's count changes.
#include "model/cd_dense.h"

#include "base/tul_error.h"
#include "element/ce_kernels.h"
#include "equations/dm_split.h"
#include "equations/gm_facade.h"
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

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Solved {
  int order = 0;
  std::vector<double> matrix;
  std::vector<double> cases;    // the transformation case, then the first load case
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

// The largest difference of two equally long vectors relative to the largest magnitude of a;
// infinity when their lengths differ.
double
relative_difference(const std::vector<double> &a, const std::vector<double> &b)
{
  if (a.size() != b.size())
    return INFINITY;
  double norm = 0.0, diff = 0.0;
  for (size_t k = 0; k < a.size(); k++) {
    norm = std::fmax(norm, std::fabs(a[k]));
    diff = std::fmax(diff, std::fabs(a[k] - b[k]));
  }
  return norm > 0.0 ? diff / norm : diff;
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

// How add_coefficients hands its coefficients over.
enum class Adding { singly, as_lists, as_blocks, as_panels };

// The deck's system after the sparse phase with a fixed set of coefficients added in blocks of
// up to three equations by sixteen dofs, as blocks, as lists of a visit's length or one
// coefficient at a time in the blocks' order: the dense system and the log.
Solved
add_coefficients(const std::string &deck, Adding adding, int *eliminated)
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
  const DmSplit *dm = gm_object();
  std::vector<int> live, dead, dofs;
  for (int e = 1; DM_dense_eqn_id(dm, e) != -2; e++)
    (DM_dense_eqn_id(dm, e) >= 0 ? live : dead).push_back(e);
  *eliminated = 0;
  for (int d = 1; DM_dense_dof_id(dm, d) != -2; d++) {
    dofs.push_back(d);
    *eliminated += DM_dense_dof_id(dm, d) == -1;
  }
  // Every dof in every live equation, each entry twice; an eliminated equation and a dof
  // beyond the system among them.
  struct Block {
    std::vector<int> rows, cols;
    std::vector<double> values; // column after column
  };
  std::vector<Block> blocks;
  for (int round = 0; round < 2; round++)
    for (size_t k = 0; k < live.size(); k += 3)
      for (size_t d = 0; d < dofs.size(); d += 16) {
        Block b;
        for (size_t i = k; i < std::min(k + 3, live.size()); i++)
          b.rows.push_back(live[i]);
        for (size_t j = d; j < std::min(d + 16, dofs.size()); j++)
          b.cols.push_back(dofs[j]);
        for (int col : b.cols)
          for (int row : b.rows)
            b.values.push_back((round ? -1.0 : 1.0) / double(3 + (col * 7 + row) % 11));
        blocks.push_back(b);
      }
  const size_t dead_at = blocks.size() / 2;
  if (!dead.empty())
    blocks.insert(blocks.begin() + long(dead_at), Block{{live[0], dead[0]}, {dofs[0]}, {1.0, 1.0}});
  blocks.push_back(Block{{live[0]}, {int(dofs.size()) + 1}, {1.0}});
  // Panels: per round and run of 16 columns the rows of every live equation at once, each
  // column ld = rows + 3 doubles apart; the block of an eliminated equation between the rounds
  // and the one beyond the system last, as among the blocks.
  if (adding == Adding::as_panels) {
    const size_t rows = live.size(), ld = rows + 3;
    for (int round = 0; round < 2; round++) {
      for (size_t d = 0; d < dofs.size(); d += 16) {
        std::vector<int> panel_cols;
        for (size_t j = d; j < std::min(d + 16, dofs.size()); j++)
          panel_cols.push_back(dofs[j]);
        std::vector<double> panel(ld * panel_cols.size(), 99.0);
        for (size_t j = 0; j < panel_cols.size(); j++)
          for (size_t i = 0; i < rows; i++)
            panel[i + ld * j] =
                (round ? -1.0 : 1.0) / double(3 + (panel_cols[j] * 7 + live[i]) % 11);
        gm_add_to_panel(int(rows), live.data(), int(panel_cols.size()), panel_cols.data(),
                        panel.data(), int(ld));
      }
      const Block &odd = round == 0 ? blocks[dead_at] : blocks.back();
      if (round == 1 || !dead.empty())
        gm_add_to_panel(int(odd.rows.size()), odd.rows.data(), int(odd.cols.size()),
                        odd.cols.data(), odd.values.data(), int(odd.rows.size()));
    }
  }
  std::vector<int> eqns, cols;
  std::vector<double> values;
  for (const Block &b : blocks) {
    if (adding == Adding::as_blocks)
      gm_add_to_block(int(b.rows.size()), b.rows.data(), int(b.cols.size()), b.cols.data(),
                      b.values.data());
    for (size_t j = 0; j < b.cols.size(); j++)
      for (size_t i = 0; i < b.rows.size(); i++) {
        eqns.push_back(b.rows[i]);
        cols.push_back(b.cols[j]);
        values.push_back(b.values[i + b.rows.size() * j]);
      }
  }
  constexpr size_t run = 144;
  for (size_t at = 0;
       adding != Adding::as_blocks && adding != Adding::as_panels && at < eqns.size(); at += run) {
    const int n = int(std::min(run, eqns.size() - at));
    if (adding == Adding::as_lists)
      gm_add_to_coffs(n, &eqns[at], &cols[at], &values[at]);
    else
      for (int i = 0; i < n; i++)
        gm_add_to_coff(eqns[at + size_t(i)], cols[at + size_t(i)], values[at + size_t(i)]);
  }
  const double *a = gauss_matrix(&s.order);
  const size_t n = size_t(s.order);
  if (a) {
    s.matrix.assign(a, a + n * n);
    for (int c = 0; c < 2; c++)
      s.cases.insert(s.cases.end(), mmb_case(c), mmb_case(c) + n);
  }
  tul_set_output(nullptr);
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

// The wide registers fuse products and sums, the narrow ones do not: the systems agree to
// rounding.
TEST(DenseGaussThreads, PhaseTimesAreSecondsWithinTheAssemblysWallTime)
{
  // The integration and insertion of the passes, summed visit by visit on one thread and per
  // thread on several, are seconds that add up to no more than the passes' wall time.
  const std::string deck = std::string(::testing::TempDir()) + "sphere_quad_2_times_" +
                           std::to_string(getpid()) + ".tul";
  ASSERT_TRUE(write_deck(sphere_mesh(2, true), deck.c_str()));
  for (int threads : {1, 2}) {
    SCOPED_TRACE(threads);
    cd_reset_assembly_times();
    ASSERT_GT(solve(deck, threads).order, 0);
    CdAssemblyTimes t;
    cd_assembly_times(&t);
    EXPECT_EQ(t.threads, threads);
    EXPECT_GT(t.integration, 0.0);
    EXPECT_GT(t.insertion, 0.0);
    EXPECT_LT(t.wall, 60.0);
    EXPECT_LE(t.integration + t.insertion, 1.01 * t.wall);
    EXPECT_GT(t.integration + t.insertion, 0.2 * t.wall);
  }
  std::remove(deck.c_str());
}

TEST(DenseGaussThreads, SystemDoesNotDependOnTheRegisterWidth)
{
  const std::vector<DeckCase> decks = {{"sphere_quad_2", sphere_mesh(2, true)},
                                       {"penny_pair_linear", penny_deck(true, false, 2).mesh},
                                       {"cube_linear_2", cube_mesh(2, false)}};
  for (const DeckCase &d : decks) {
    SCOPED_TRACE(d.name);
    const std::string deck =
        std::string(::testing::TempDir()) + d.name + "_width_" + std::to_string(getpid()) + ".tul";
    ASSERT_TRUE(write_deck(d.mesh, deck.c_str()));
    const Solved widest = solve(deck, 1);
    ce_set_register_width(2);
    const Solved two = solve(deck, 1);
    ce_set_register_width(0);
    ASSERT_GT(widest.order, 0);
    ASSERT_EQ(two.order, widest.order);
    EXPECT_LT(relative_difference(widest.matrix, two.matrix), 1e-12) << "matrix";
    EXPECT_LT(relative_difference(widest.cases, two.cases), 1e-12) << "right sides";
    // The logs agree but for the residual of the solution check, a rounding figure.
    auto without_check = [](std::string log) {
      const size_t at = log.find(" SOLUTION CHECK: relative error ");
      return at == std::string::npos ? log : log.substr(0, at);
    };
    EXPECT_EQ(without_check(two.log), without_check(widest.log));
    remove(deck.c_str());
  }
}

TEST(DenseGaussCoefficients, AListABlockOrAPanelAddsAsSingleCoefficientsDo)
{
  const std::string deck =
      std::string(::testing::TempDir()) + "sphere_quad_2_list_" + std::to_string(getpid()) + ".tul";
  ASSERT_TRUE(write_deck(sphere_mesh(2, true), deck.c_str()));
  int eliminated = 0;
  const Solved single = add_coefficients(deck, Adding::singly, &eliminated);
  ASSERT_GT(single.order, 0);
  // The symmetry planes eliminate dofs, whose coefficients expand into the others.
  EXPECT_GT(eliminated, 0);
  EXPECT_NE(single.log.find("outside the system"), std::string::npos);
  EXPECT_NE(single.log.find("eliminated equation"), std::string::npos);
  for (Adding adding : {Adding::as_lists, Adding::as_blocks, Adding::as_panels}) {
    SCOPED_TRACE(adding == Adding::as_lists    ? "lists"
                 : adding == Adding::as_blocks ? "blocks"
                                               : "panels");
    const Solved other = add_coefficients(deck, adding, &eliminated);
    ASSERT_EQ(other.order, single.order);
    EXPECT_EQ(first_difference(single.matrix, other.matrix), -1) << "matrix entry";
    EXPECT_EQ(first_difference(single.cases, other.cases), -1) << "right side entry";
    EXPECT_EQ(other.log, single.log);
  }
  remove(deck.c_str());
}

} // namespace
