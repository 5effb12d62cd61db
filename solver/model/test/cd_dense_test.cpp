// The dense assembly on several threads against one thread: the same coefficients reach the
// dense manager in the same order for every entry, with the same right sides, body sums and
// solver messages, whether one thread inserts in order (a manager that takes coefficients from
// one thread only) or every thread inserts its own rows.
#include "model/cd_dense.h"

#include "base/tul_error.h"
#include "equations/test/fake_backend.h"
#include "main/tul_run.h"
#include "model/cd_bc.h"
#include "model/cd_colloc.h"
#include "model/cd_mesh.h"
#include "model/cd_read.h"
#include "tests/solver/exact/tul_crack_decks.h"
#include "tul_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// What one assembly handed over, per dense row in the order of arrival.
struct Assembly {
  std::vector<std::vector<FakeCoefficient>> rows;
  std::vector<std::vector<double>> cases;
  std::vector<double> body;
  std::string log;
  int errors = 0;
};

bool
same_bits(double a, double b)
{
  return memcmp(&a, &b, sizeof a) == 0;
}

// Reads the deck and runs the phases up to and through the two dense passes with threads.
Assembly
assemble(const std::string &deck, int threads, bool by_row)
{
  int errors_before = 0;
  get_error_count(&errors_before);
  FakeBackend &f = fake_backend();
  f = FakeBackend{};
  f.by_row = by_row;
  FILE *log = tmpfile();
  tul_set_output(log);
  initialize_tul();
  FILE *in = fopen(deck.c_str(), "r");
  EXPECT_TRUE(in);
  read_tul_file(in);
  fclose(in);
  determine_traction_scale();
  cd_sparse_part(1);
  cd_select_up_collocation();
  cd_set_assembly_threads(threads);
  cd_build_dense_part(0);
  cd_build_dense_tract();
  cd_set_assembly_threads(0);
  tul_set_output(nullptr);

  Assembly a;
  if (by_row) {
    a.rows = f.rows;
  } else {
    a.rows.assign(size_t(f.n), {});
    for (const FakeCoefficient &c : f.coefficients)
      a.rows[size_t(c.i)].push_back(c);
  }
  a.cases = f.cases;
  const CdModel *m = cd_model();
  for (int r = 1; r <= m->element_count; r++)
    for (int p = 1; m->active[r] > 0 && p <= cd_colloc()->count[r]; p++)
      a.body.insert(a.body.end(), cd_body_sum(r, p), cd_body_sum(r, p) + 9);
  a.log = read_all(log);
  fclose(log);
  get_error_count(&a.errors);
  a.errors -= errors_before;
  return a;
}

void
expect_same(const Assembly &one, const Assembly &many)
{
  EXPECT_EQ(many.log, one.log);
  EXPECT_EQ(many.errors, one.errors);
  ASSERT_EQ(many.rows.size(), one.rows.size());
  size_t coefficients = 0;
  for (size_t i = 0; i < one.rows.size(); i++) {
    ASSERT_EQ(many.rows[i].size(), one.rows[i].size()) << "row " << i;
    for (size_t k = 0; k < one.rows[i].size(); k++) {
      const FakeCoefficient &a = one.rows[i][k], &b = many.rows[i][k];
      ASSERT_TRUE(a.j == b.j && same_bits(a.v, b.v))
          << "row " << i << " arrival " << k << ": " << a.j << " " << a.v << " against " << b.j
          << " " << b.v;
    }
    coefficients += one.rows[i].size();
  }
  EXPECT_GT(coefficients, 0u);
  ASSERT_EQ(many.cases.size(), one.cases.size());
  for (size_t c = 0; c < one.cases.size(); c++)
    for (size_t i = 0; i < one.cases[c].size(); i++)
      ASSERT_TRUE(same_bits(many.cases[c][i], one.cases[c][i])) << "case " << c << " entry " << i;
  ASSERT_EQ(many.body.size(), one.body.size());
  for (size_t k = 0; k < one.body.size(); k++)
    ASSERT_TRUE(same_bits(many.body[k], one.body[k])) << "body sum entry " << k;
}

struct DeckCase {
  const char *name;
  Mesh mesh;
};

class DenseThreads : public ::testing::TestWithParam<int> {};

// Linear and quadratic elements, a curved coarse mesh whose projections print messages, crack
// faces as coincident pairs (displacement and traction points), and two regions with an
// interface.
std::vector<DeckCase>
decks()
{
  return {{"cube_linear_2", cube_mesh(2, false)},
          {"sphere_quad_1", sphere_mesh(1, true)},
          {"penny_pair_linear", penny_deck(true, false, 2).mesh},
          {"block2", {}}};
}

TEST_P(DenseThreads, CoefficientsInTheOrderOfOneThread)
{
  const bool by_row = GetParam() == 1;
  for (const DeckCase &d : decks()) {
    SCOPED_TRACE(d.name);
    std::string deck = std::string(TUL_DECKS) + "/block2.tul";
    if (!d.mesh.nodes.empty()) {
      deck = std::string(::testing::TempDir()) + d.name + "_" + std::to_string(getpid()) + ".tul";
      ASSERT_TRUE(write_deck(d.mesh, deck.c_str()));
    }
    const Assembly one = assemble(deck, 1, by_row);
    for (int threads : {2, 5}) {
      SCOPED_TRACE(threads);
      expect_same(one, assemble(deck, threads, by_row));
    }
    if (!d.mesh.nodes.empty())
      remove(deck.c_str());
  }
}

// The collocation types count the points at each point as the direct scan over all points
// does: the crack faces' coincident pairs, and single points (those of an interface between two
// regions count apart).
TEST(CollocationTypes, PointsAtAPointCountedAsByTheDirectScan)
{
  for (const DeckCase &d : decks()) {
    SCOPED_TRACE(d.name);
    std::string deck = std::string(TUL_DECKS) + "/block2.tul";
    if (!d.mesh.nodes.empty()) {
      deck = std::string(::testing::TempDir()) + d.name + "_" + std::to_string(getpid()) + ".tul";
      ASSERT_TRUE(write_deck(d.mesh, deck.c_str()));
    }
    fake_backend() = FakeBackend{};
    FILE *log = tmpfile();
    tul_set_output(log);
    initialize_tul();
    FILE *in = fopen(deck.c_str(), "r");
    ASSERT_TRUE(in);
    read_tul_file(in);
    fclose(in);
    determine_traction_scale();
    cd_sparse_part(1);
    cd_select_up_collocation();
    tul_set_output(nullptr);
    const std::string text = read_all(log);
    fclose(log);
    int points = 0, discrete = 0, largest = 0, pairs = 0;
    const CdModel *m = cd_model();
    for (int e = 1; e <= m->element_count; e++)
      for (int c = 1; m->active[e] > 0 && c <= cd_colloc()->count[e]; c++) {
        int before = 0, after = 0;
        cd_count_dup_colloc(e, c, &before, &after);
        points++;
        discrete += before == 0;
        largest = std::max(largest, before + after + 1);
        pairs += before + after == 1;
      }
    EXPECT_NE(text.find(" " + std::to_string(points) + " Collocations at " +
                        std::to_string(discrete) + " discrete points \n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(" Max collocations at a single point = " + std::to_string(largest) + "\n"),
              std::string::npos);
    if (d.name == std::string("penny_pair_linear")) {
      EXPECT_GT(pairs, 0);
    }
    if (!d.mesh.nodes.empty())
      remove(deck.c_str());
  }
}

INSTANTIATE_TEST_SUITE_P(Insertion,
                         DenseThreads,
                         ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int> &info) {
                           return info.param ? std::string("ByRows") : std::string("InOrder");
                         });

} // namespace
