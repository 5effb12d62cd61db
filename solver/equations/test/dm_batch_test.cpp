// Blocks of coefficients through the sparse/dense split to a manager without an in-core matrix
// (the out-of-core programs): the same entries, values and right sides, in the same order, as
// one coefficient at a time.
#include "equations/dm_split.h"

#include "base/tul_error.h"
#include "equations/mm_manager.h"
#include "equations/test/fake_backend.h"
#include "equations/test/gm_assembly_fake.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

bool
same_bits(double a, double b)
{
  return memcmp(&a, &b, sizeof a) == 0;
}

struct Block {
  std::vector<int> eqns, dofs;
  std::vector<double> values; // column after column
};

struct Result {
  std::vector<FakeCoefficient> coefficients;
  std::vector<std::vector<double>> cases;
  std::string log;
};

constexpr int kSize = 12;

// Twelve dofs and equations; equations 1, 4 and 7 are constraints: dof 1 prescribed (an
// elimination row without columns), dofs 4 and 7 tied to others (rows with columns).
DmSplit *
constrained_system()
{
  DmSplit *dm = DM_create();
  for (int k = 0; k < kSize; k++) {
    DM_get_dof(dm);
    DM_get_eqn(dm);
  }
  DM_add_to_coff(dm, 1, 1, 2.0);
  DM_add_to_rhs(dm, 1, 1, 8.0);
  DM_add_to_coff(dm, 4, 4, 10.0);
  DM_add_to_coff(dm, 4, 5, -0.5);
  DM_add_to_coff(dm, 4, 9, 0.25);
  DM_add_to_rhs(dm, 1, 4, 3.0);
  DM_add_to_coff(dm, 7, 7, 4.0);
  DM_add_to_coff(dm, 7, 2, 1.0 / 3.0);
  DM_add_to_rhs(dm, 1, 7, -1.0);
  DM_switch_to_dense_mode(dm, 1);
  return dm;
}

Result
add(const std::vector<Block> &blocks, bool as_blocks)
{
  FakeBackend &f = fake_backend();
  f = FakeBackend();
  FILE *log = tmpfile();
  tul_set_output(log);
  reset_pairing_fake(kSize);
  DmSplit *dm = constrained_system();
  for (const Block &b : blocks) {
    const int rows = int(b.eqns.size()), cols = int(b.dofs.size());
    if (as_blocks)
      DM_add_to_block(dm, rows, b.eqns.data(), cols, b.dofs.data(), b.values.data());
    else
      for (int j = 0; j < cols; j++)
        for (int i = 0; i < rows; i++)
          DM_add_to_coff(dm, b.eqns[size_t(i)], b.dofs[size_t(j)], b.values[size_t(i + rows * j)]);
  }
  Result r{f.coefficients, f.cases, {}};
  DM_destroy(dm);
  mm_release();
  tul_set_output(nullptr);
  rewind(log);
  for (int c; (c = fgetc(log)) != EOF;)
    r.log.push_back(char(c));
  fclose(log);
  return r;
}

// Every dof in every dense equation, in blocks of up to three equations and five dofs, with
// values that do not add up exactly; the same entries again with other values; then blocks with
// an eliminated equation and with a dof outside the system, which take the one-at-a-time path.
TEST(DmBatch, BlocksAddWhatSingleCoefficientsAdd)
{
  std::vector<Block> blocks;
  for (int round = 0; round < 2; round++)
    for (int e = 2; e <= kSize; e += 3)
      for (int d = 1; d <= kSize; d += 5) {
        Block b;
        for (int i = e; i < e + 3 && i <= kSize; i++)
          b.eqns.push_back(i);
        for (int j = d; j < d + 5 && j <= kSize; j++)
          b.dofs.push_back(j);
        for (int j : b.dofs)
          for (int i : b.eqns)
            b.values.push_back((round ? -1.0 : 1.0) / double(3 + (7 * j + i) % 11));
        blocks.push_back(b);
      }
  blocks.push_back({{5, 4}, {3}, {1.5, 2.5}});
  blocks.push_back({{6}, {kSize + 1}, {1.0}});
  const Result single = add(blocks, false);
  const Result batched = add(blocks, true);
  EXPECT_EQ(batched.log, single.log);
  ASSERT_GT(single.coefficients.size(), size_t(kSize));
  ASSERT_EQ(batched.coefficients.size(), single.coefficients.size());
  for (size_t k = 0; k < single.coefficients.size(); k++) {
    const FakeCoefficient &a = single.coefficients[k], &b = batched.coefficients[k];
    ASSERT_TRUE(a.i == b.i && a.j == b.j && same_bits(a.v, b.v))
        << "arrival " << k << ": (" << b.i << ", " << b.j << ") " << b.v << " against (" << a.i
        << ", " << a.j << ") " << a.v;
  }
  ASSERT_EQ(batched.cases.size(), single.cases.size());
  bool some_right_side = false;
  for (size_t c = 0; c < single.cases.size(); c++)
    for (size_t i = 0; i < single.cases[c].size(); i++) {
      ASSERT_TRUE(same_bits(batched.cases[c][i], single.cases[c][i])) << c << " " << i;
      some_right_side = some_right_side || single.cases[c][i] != 0.0;
    }
  EXPECT_TRUE(some_right_side); // the eliminated dofs' particular values reached case 0
}

} // namespace
