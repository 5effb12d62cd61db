// The facade driven as the assembly drives it, with the in-core LU back end behind the dense
// manager, checked against a full-system solve of the same equations.
#include "equations/gm_facade.h"

#include "base/tul_error.h"
#include "equations/dm_split.h"
#include "equations/gm_assembly.h"
#include "equations/mm_manager.h"
#include "equations/test/dense_oracle.h"
#include "equations/test/gm_assembly_fake.h"
#include "model/fs_flex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>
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

// Equations 1..n are rows, dofs 1..n columns (0-based in the vectors). Constraint rows are
// delivered before the switch, the others after it as dense rows.
struct FullSystem {
  int n = 0;
  std::vector<std::vector<double>> a;
  std::vector<double> b;
  std::vector<bool> constraint;

  explicit FullSystem(int size)
      : n(size), a(size, std::vector<double>(size, 0.0)), b(size, 0.0), constraint(size, false)
  {}
  void row(int e, std::initializer_list<std::pair<int, double>> terms, double rhs)
  {
    constraint[e] = true;
    for (auto [d, v] : terms)
      a[e][d] += v;
    b[e] = rhs;
  }
  int constraint_count() const
  {
    return int(std::count(constraint.begin(), constraint.end(), true));
  }
};

// Random coefficients in [-1, 1] for every row that is not a constraint.
void
fill_dense_rows(FullSystem &s, unsigned seed)
{
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (int e = 0; e < s.n; e++)
    if (!s.constraint[e]) {
      for (int d = 0; d < s.n; d++)
        s.a[e][d] = u(rng);
      s.b[e] = u(rng);
    }
}

// m random constraint rows on distinct equations, each with a leading coefficient on a dof of
// its own and up to three more entries.
void
add_random_constraints(FullSystem &s, int m, unsigned seed)
{
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<int> eqs(s.n), own(s.n);
  for (int e = 0; e < s.n; e++)
    eqs[e] = own[e] = e;
  std::shuffle(eqs.begin(), eqs.end(), rng);
  std::shuffle(own.begin(), own.end(), rng);
  for (int k = 0; k < m; k++) {
    int e = eqs[k];
    s.constraint[e] = true;
    s.a[e][own[k]] = 3.0 + u(rng);
    int others = int(rng() % 4);
    for (int t = 0; t < others; t++) {
      int d = int(rng() % s.n);
      double v = u(rng);
      s.a[e][d] += v;
    }
    s.b[e] = u(rng);
  }
}

void
deliver_constraints(const FullSystem &s)
{
  for (int e = 0; e < s.n; e++)
    if (s.constraint[e]) {
      for (int d = 0; d < s.n; d++)
        if (s.a[e][d] != 0.0)
          gm_add_to_coff(e + 1, d + 1, s.a[e][d]);
      gm_add_to_rhs(1, e + 1, s.b[e]);
    }
}

// Dense coefficients in random order, each in two halves, as the integration delivers them.
void
deliver_dense_rows(const FullSystem &s, unsigned seed)
{
  struct Term {
    int e, d;
    double v;
  };
  std::vector<Term> terms;
  for (int e = 0; e < s.n; e++)
    if (!s.constraint[e])
      for (int d = 0; d < s.n; d++) {
        terms.push_back({e, d, s.a[e][d] / 2});
        terms.push_back({e, d, s.a[e][d] - s.a[e][d] / 2});
      }
  std::mt19937 rng(seed);
  std::shuffle(terms.begin(), terms.end(), rng);
  for (const Term &t : terms)
    gm_add_to_coff(t.e + 1, t.d + 1, t.v);
  for (int e = 0; e < s.n; e++)
    if (!s.constraint[e])
      gm_add_to_rhs(1, e + 1, s.b[e]);
}

void
number(int n)
{
  int id;
  for (int k = 0; k < n; k++)
    gm_get_dof(&id);
  for (int k = 0; k < n; k++)
    gm_get_eqn(&id);
}

std::vector<double>
retrieved(int n, int load_case)
{
  std::vector<double> x(n, NAN);
  for (int d = 0; d < n; d++)
    EXPECT_EQ(gm_get_dof_value(load_case, d + 1, &x[d]), 1);
  return x;
}

// The whole run of the facade on s; the printed text is returned in *text when asked.
std::vector<double>
facade_solution(const FullSystem &s, unsigned seed, std::string *text = nullptr)
{
  std::vector<double> x;
  std::string out = captured([&] {
    gm_init();
    number(s.n);
    deliver_constraints(s);
    gm_triangularize(1);
    gm_assign_dofs_and_equations();
    gm_pass_closed_coefficients();
    deliver_dense_rows(s, seed);
    gm_solve();
    gm_retrieve(1);
  });
  if (text)
    *text = out;
  return retrieved(s.n, 1);
}

std::vector<double>
oracle(const FullSystem &s)
{
  std::vector<std::vector<long double>> a(s.n, std::vector<long double>(s.n));
  std::vector<long double> b(s.n), x;
  for (int e = 0; e < s.n; e++) {
    for (int d = 0; d < s.n; d++)
      a[e][d] = s.a[e][d];
    b[e] = s.b[e];
  }
  EXPECT_TRUE(oracle_solve(a, b, &x));
  return std::vector<double>(x.begin(), x.end());
}

void
expect_close(const std::vector<double> &x, const std::vector<double> &ref, double tolerance)
{
  double scale = 1.0;
  for (double v : ref)
    scale = std::max(scale, std::fabs(v));
  for (size_t d = 0; d < ref.size(); d++)
    EXPECT_NEAR(x[d], ref[d], tolerance * scale) << "dof " << d + 1;
}

struct GmFacade : ::testing::Test {
  void SetUp() override
  {
    mm_release();
    fs_init();
    reset_pairing_fake(0);
  }
  void TearDown() override
  {
    mm_release();
  }
};

// Six dofs per element node (u1 t1 u2 t2 u3 t3) as the assembly numbers them.
FullSystem
two_nodes_with_boundary_rows()
{
  FullSystem s(12);
  s.row(3, {{0, 1.0}}, 1.5);            // u1 of node A prescribed
  s.row(4, {{2, 1.0}}, -2.0);           // u2
  s.row(5, {{4, 1.0}, {5, 0.25}}, 0.5); // elastic support: u3 + k t3
  s.row(9, {{7, 1.0}}, 0.0);            // tractions of node B
  s.row(10, {{9, 1.0}}, 3.0);
  s.row(11, {{11, 1.0}}, -1.0);
  return s;
}

FullSystem
continuity_chains()
{
  // Displacements equal across uses (x(d2) - x(d1) = 0), chained so that eliminated dofs
  // depend on dofs that are themselves eliminated, plus one mixed boundary row.
  FullSystem s(12);
  s.row(6, {{1, 1.0}, {0, -1.0}}, 0.0);
  s.row(7, {{2, 1.0}, {1, -1.0}}, 0.0);
  s.row(8, {{5, 1.0}, {2, -1.0}}, 0.0);
  s.row(9, {{9, 1.0}, {5, -1.0}}, 0.0);
  s.row(10, {{11, 1.0}, {10, -1.0}}, 0.0);
  s.row(11, {{3, 2.0}, {4, 0.5}}, 1.0);
  return s;
}

FullSystem
mixed_boundary_blocks()
{
  // A u + B t = c over whole nodes, in a rotated frame: three dofs per row.
  FullSystem s(18);
  const double c = std::cos(0.3), sn = std::sin(0.3);
  s.row(3, {{0, c}, {2, sn}, {1, 0.1}}, 0.2);
  s.row(4, {{0, -sn}, {2, c}, {3, 0.1}}, -0.4);
  s.row(5, {{4, 1.0}, {5, -0.3}}, 1.0);
  s.row(9, {{7, c}, {9, sn}}, 0.0);
  s.row(10, {{7, -sn}, {9, c}}, 2.0);
  s.row(15, {{13, 1.0}, {12, -1.0}}, 0.0);
  s.row(16, {{15, 1.0}, {14, -1.0}, {3, 0.5}}, 0.0);
  s.row(17, {{17, 1.0}, {16, -1.0}}, 0.7);
  return s;
}

TEST_F(GmFacade, RetrievalReproducesTheFullSystemSolution)
{
  struct Case {
    const char *name;
    FullSystem (*make)();
    unsigned seed;
  } cases[] = {
      {"no constraints", [] { return FullSystem(9); }, 1},
      {"boundary rows", two_nodes_with_boundary_rows, 2},
      {"continuity chains", continuity_chains, 3},
      {"mixed boundary blocks", mixed_boundary_blocks, 4},
      {"random 30 x 30, 14 constraints",
       [] {
         FullSystem s(30);
         add_random_constraints(s, 14, 5);
         return s;
       },
       5},
      {"random 60 x 60, 35 constraints",
       [] {
         FullSystem s(60);
         add_random_constraints(s, 35, 6);
         return s;
       },
       6},
      {"random 45 x 45, 3 constraints",
       [] {
         FullSystem s(45);
         add_random_constraints(s, 3, 7);
         return s;
       },
       7},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    mm_release();
    FullSystem s = c.make();
    fill_dense_rows(s, c.seed);
    reset_pairing_fake(s.n);
    std::vector<double> x = facade_solution(s, c.seed);
    expect_close(x, oracle(s), 1e-10);

    DmSplit *dm = gm_object();
    EXPECT_EQ(DM_eliminated_count(dm), s.constraint_count());
    EXPECT_EQ(DM_dense_size(dm), s.n - s.constraint_count());
    EXPECT_EQ(DM_error_count(dm), 0);
    // Pivot equations and dofs are eliminated; the dense equations take ascending ids in
    // equation order, and each dense dof sits on the id of its own equation.
    std::set<int> dof_ids;
    int last_eqn_id = -1;
    for (int e = 1; e <= s.n; e++) {
      int id = DM_dense_eqn_id(dm, e);
      EXPECT_EQ(id == -1, bool(s.constraint[e - 1])) << "equation " << e;
      if (id >= 0) {
        EXPECT_GT(id, last_eqn_id);
        last_eqn_id = id;
      }
    }
    for (int d = 1; d <= s.n; d++) {
      int id = DM_dense_dof_id(dm, d);
      if (id < 0)
        continue;
      dof_ids.insert(id);
      ASSERT_TRUE(pairing_fake().paired.count(d));
      EXPECT_EQ(id, DM_dense_eqn_id(dm, pairing_fake().paired[d])) << "dof " << d;
    }
    EXPECT_EQ(int(dof_ids.size()), DM_dense_size(dm));
  }
}

TEST_F(GmFacade, DependentConstraintRowsBecomeDenseEquations)
{
  // Each fixture holds constraint rows of which some are combinations of the others (in
  // arithmetic that is exact in binary). The elimination stops once only zeros remain; the
  // dependent rows' equations become dense and take the dense rows delivered after the switch.
  struct Case {
    const char *name;
    FullSystem (*make)();
    int independent;
  } cases[] = {
      {"a cycle of equal displacements",
       [] {
         FullSystem s(12);
         s.row(0, {{0, 1.0}, {1, -1.0}}, 0.0);
         s.row(1, {{1, 1.0}, {2, -1.0}}, 0.0);
         s.row(2, {{0, 1.0}, {2, -1.0}}, 0.0);
         s.row(3, {{4, 1.0}}, 2.0);
         return s;
       },
       3},
      {"a boundary row given twice",
       [] {
         FullSystem s(12);
         s.row(3, {{0, 1.0}}, 1.5);
         s.row(9, {{0, 1.0}}, 1.5);
         s.row(10, {{7, 1.0}, {8, 0.5}}, -1.0);
         return s;
       },
       2},
      {"a combination of two rows, chained on",
       [] {
         FullSystem s(12);
         s.row(1, {{0, 1.0}, {1, 2.0}}, 1.0);
         s.row(4, {{1, 1.0}, {2, -1.0}}, 0.0);
         s.row(7, {{0, 1.0}, {2, 2.0}}, 1.0); // row 1 - 2 x row 4
         s.row(10, {{5, 1.0}, {2, -1.0}}, 0.0);
         s.row(11, {{6, 4.0}, {5, 2.0}}, 3.0);
         return s;
       },
       4},
      {"every row dependent on one",
       [] {
         FullSystem s(9);
         s.row(0, {{3, 1.0}, {4, 1.0}}, 2.0);
         s.row(4, {{3, 2.0}, {4, 2.0}}, 4.0);
         s.row(8, {{3, -1.0}, {4, -1.0}}, -2.0);
         return s;
       },
       1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    mm_release();
    FullSystem s = c.make();
    reset_pairing_fake(s.n);
    FullSystem t = s; // the system as solved: dependent constraint rows replaced by dense ones
    std::string text = captured([&] {
      gm_init();
      number(s.n);
      deliver_constraints(s);
      gm_triangularize(1);
    });
    DmSplit *dm = gm_object();
    ASSERT_EQ(DM_eliminated_count(dm), c.independent) << text;
    EXPECT_NE(text.find(" Factoring status 3 \n"), std::string::npos);
    for (int e = 1; e <= s.n; e++) {
      int id = DM_dense_eqn_id(dm, e);
      if (id == -1) {
        EXPECT_TRUE(s.constraint[e - 1]) << "equation " << e << " eliminated";
      } else if (s.constraint[e - 1]) {
        t.constraint[e - 1] = false;
        t.a[e - 1].assign(s.n, 0.0);
      }
    }
    fill_dense_rows(t, 71);
    captured([&] {
      deliver_dense_rows(t, 71);
      gm_solve();
      gm_retrieve(1);
    });
    EXPECT_EQ(DM_error_count(dm), 0);
    std::vector<double> x = retrieved(s.n, 1);
    expect_close(x, oracle(t), 1e-10);
    // The solution satisfies every constraint row, the dependent ones included.
    for (int e = 0; e < s.n; e++)
      if (s.constraint[e]) {
        double r = -s.b[e];
        for (int d = 0; d < s.n; d++)
          r += s.a[e][d] * x[d];
        EXPECT_NEAR(r, 0.0, 1e-12) << "constraint " << e + 1;
      }
  }
}

TEST_F(GmFacade, NumbersAfterTheSwitchAreRefused)
{
  FullSystem s = continuity_chains();
  fill_dense_rows(s, 61);
  reset_pairing_fake(s.n);
  int dof = -1, eqn = -1, got_dof = -1, got_eqn = -1;
  std::string text = captured([&] {
    gm_init();
    number(s.n);
    deliver_constraints(s);
    gm_triangularize(1);
    got_dof = gm_get_dof(&dof);
    got_eqn = gm_get_eqn(&eqn);
    gm_add_to_coff(eqn, dof, 1.0);
    deliver_dense_rows(s, 61);
    gm_solve();
    gm_retrieve(1);
  });
  EXPECT_EQ(got_dof, 0);
  EXPECT_EQ(dof, 0);
  EXPECT_EQ(got_eqn, 0);
  EXPECT_EQ(eqn, 0);
  EXPECT_NE(text.find("ERROR: DM_get_dof after the switch to dense mode"), std::string::npos);
  EXPECT_NE(text.find("ERROR: DM_get_eqn after the switch to dense mode"), std::string::npos);
  EXPECT_EQ(DM_error_count(gm_object()), 3); // the two numbers and the coefficient on them
  expect_close(retrieved(s.n, 1), oracle(s), 1e-10);
  double v = 7.0;
  EXPECT_EQ(gm_get_dof_value(1, s.n + 1, &v), 0);
  EXPECT_EQ(v, 7.0);
}

TEST_F(GmFacade, ConstraintsFixingEveryDofLeaveAnEmptyDenseSystem)
{
  FullSystem s(10);
  add_random_constraints(s, 10, 11);
  reset_pairing_fake(s.n);
  std::string text = captured([&] {
    gm_init();
    number(s.n);
    deliver_constraints(s);
    gm_triangularize(1);
  });
  DmSplit *dm = gm_object();
  EXPECT_EQ(DM_eliminated_count(dm), 10);
  EXPECT_EQ(DM_dense_size(dm), 0);
  EXPECT_NE(text.find(" Factoring status 0 \n"), std::string::npos);
  EXPECT_NE(text.find("  ERROR: ill-defined system: dofs 0 eqns 0 \n"), std::string::npos);
  EXPECT_EQ(pairing_fake().equation_calls, 0);
  // Every dense row the assembly still sends names an eliminated equation.
  text = captured([] { gm_add_to_coff(3, 3, 1.0); });
  EXPECT_NE(text.find("DM_add_to_coff for eliminated equation 3"), std::string::npos);
  EXPECT_EQ(DM_error_count(dm), 1);
  // The solves have nothing to do; retrieval gives the particular solution.
  captured([] {
    gm_solve();
    gm_retrieve(1);
  });
  expect_close(retrieved(s.n, 1), oracle(s), 1e-12);
}

TEST_F(GmFacade, SwitchReportsWhereTheEliminationStopped)
{
  FullSystem s = two_nodes_with_boundary_rows();
  fill_dense_rows(s, 2);
  reset_pairing_fake(s.n);
  std::string text;
  facade_solution(s, 2, &text);
  for (const char *line :
       {" Factoring status 3 \n", "\n ******* Sparse Factorization Results ******* \n",
        "       Pivot positions       7    7 \n", "       Equations to eliminate    6  \n",
        "  ***** CONSTRUCTING SPARSE INVERSION ****** \n", " Allocating row/col pointers: 12 \n",
        " --------------------------------------\n Sparse System     6  \n"
        "  Dense System     6  \n --------------------------------------\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST_F(GmFacade, DenseModeRefusesEliminatedEquationsAndRhsSetsBeforeRetrieval)
{
  FullSystem s = two_nodes_with_boundary_rows();
  fill_dense_rows(s, 3);
  reset_pairing_fake(s.n);
  std::string text = captured([&] {
    gm_init();
    number(s.n);
    deliver_constraints(s);
    gm_triangularize(1);
  });
  DmSplit *dm = gm_object();
  text = captured([] { gm_add_to_coff(4, 2, 1.0); });
  EXPECT_EQ(text, "\n  ######################################"
                  "\n  ###### DM package error ERROR: DM_add_to_coff for eliminated equation 4"
                  "\n  #####################################\n");
  text = captured([] { gm_add_to_rhs(1, 10, 1.0); });
  EXPECT_NE(text.find("DM_add_to_rhs for eliminated equation 10"), std::string::npos);
  text = captured([] { gm_set_rhs(1, 1, 1.0); });
  EXPECT_NE(text.find("ERROR: DM_set_rhs: cannot SET right side \n"), std::string::npos);
  EXPECT_EQ(DM_error_count(dm), 3);
}

TEST_F(GmFacade, AfterRetrievalCoefficientsAreDroppedAndRightSidesCanBeReset)
{
  FullSystem s = continuity_chains();
  fill_dense_rows(s, 8);
  reset_pairing_fake(s.n);
  facade_solution(s, 8);
  DmSplit *dm = gm_object();
  ASSERT_EQ(DM_state(dm), 2);

  // A new right side for the dense rows, solved again with the same factors.
  std::mt19937 rng(9);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::string text = captured([&] {
    gm_add_to_coff(1, 1, 100.0); // dropped: the matrix is closed
    gm_clear_rhs(1);
    for (int e = 0; e < s.n; e++)
      if (s.constraint[e]) {
        s.b[e] = 0.0; // the particular solution was cleared with the right sides
      } else {
        s.b[e] = u(rng);
        gm_set_rhs(1, e + 1, s.b[e]);
      }
    gm_backsub();
    gm_retrieve(1);
  });
  EXPECT_EQ(DM_error_count(dm), 0) << text;
  expect_close(retrieved(s.n, 1), oracle(s), 1e-10);
}

TEST_F(GmFacade, FurtherLoadCasesAreSolvedWithTheSameElimination)
{
  // Homogeneous constraints (as flexibility loads have): every load case is a full solve.
  FullSystem s = continuity_chains();
  for (int e = 0; e < s.n; e++)
    if (s.constraint[e])
      s.b[e] = 0.0;
  fill_dense_rows(s, 12);
  FullSystem second = s;
  std::mt19937 rng(13);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (int e = 0; e < s.n; e++)
    if (!s.constraint[e])
      second.b[e] = u(rng);
  reset_pairing_fake(s.n);
  captured([&] {
    gm_init();
    number(s.n);
    deliver_constraints(s);
    gm_triangularize(2);
    deliver_dense_rows(s, 12);
    for (int e = 0; e < s.n; e++)
      if (!s.constraint[e])
        gm_add_to_rhs(2, e + 1, second.b[e]);
    gm_solve();
    gm_retrieve(2);
  });
  expect_close(retrieved(s.n, 2), oracle(second), 1e-10);
  captured([] { gm_retrieve(1); });
  expect_close(retrieved(s.n, 1), oracle(s), 1e-10);
}

// Node A: dofs 1..6, equations 1..6; node B: dofs 7..12, equations 7..12. Boundary rows fix
// u of node A (dofs 1, 3, 5) and t of node B (dofs 8, 10, 12): the dense dofs are 2, 4, 6 and
// 7, 9, 11, the dense equations 1..3 (ids 0..2) and 7..9 (ids 3..5).
FullSystem
pairing_fixture(unsigned seed)
{
  FullSystem s(12);
  s.row(3, {{0, 1.0}}, 1.0);
  s.row(4, {{2, 1.0}}, 2.0);
  s.row(5, {{4, 1.0}}, 3.0);
  s.row(9, {{7, 1.0}}, -1.0);
  s.row(10, {{9, 1.0}}, -2.0);
  s.row(11, {{11, 1.0}}, -3.0);
  fill_dense_rows(s, seed);
  return s;
}

TEST_F(GmFacade, ConflictingPairingsNeverShareADenseColumn)
{
  // Which of two claimers comes first follows the elimination's column order, so the
  // expectations name groups of dofs and the ids they share out.
  struct Group {
    std::set<int> dofs, ids;
  };
  struct Case {
    const char *name;
    std::map<int, int> equation_of; // dof -> paired equation
    std::vector<Group> expected;
  } cases[] = {
      {"own equations",
       {{2, 1}, {4, 2}, {6, 3}, {7, 7}, {9, 8}, {11, 9}},
       {{{2}, {0}}, {{4}, {1}}, {{6}, {2}}, {{7}, {3}}, {{9}, {4}}, {{11}, {5}}}},
      // Two dofs on id 0: the second takes the free id 2 of the node's triple.
      {"one conflict",
       {{2, 1}, {4, 1}, {6, 2}, {7, 7}, {9, 8}, {11, 9}},
       {{{2, 4}, {0, 2}}, {{6}, {1}}, {{7}, {3}}, {{9}, {4}}, {{11}, {5}}}},
      // Three dofs on id 4: the later two take the free ids 5 and 3.
      {"three claimers",
       {{2, 1}, {4, 2}, {6, 3}, {7, 8}, {9, 8}, {11, 8}},
       {{{2}, {0}}, {{4}, {1}}, {{6}, {2}}, {{7, 9, 11}, {3, 4, 5}}}},
      // Conflicts on ids 0 and 1 of one triple, which has the single free id 2: the first
      // takes it, the second the free id 5 of another triple instead of sharing id 2.
      {"two conflicts in a triple",
       {{2, 1}, {4, 1}, {6, 2}, {7, 2}, {9, 7}, {11, 8}},
       {{{2, 4}, {0, 2}}, {{6, 7}, {1, 5}}, {{9}, {3}}, {{11}, {4}}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    mm_release();
    FullSystem s = pairing_fixture(21);
    reset_pairing_fake(s.n);
    std::map<int, int> table = c.equation_of;
    pairing_fake().equation = [table](int dof, const int *, int *equation) {
      *equation = table.at(dof);
      return 1;
    };
    std::vector<double> x = facade_solution(s, 21);
    for (const Group &g : c.expected) {
      std::set<int> ids;
      for (int d : g.dofs)
        ids.insert(DM_dense_dof_id(gm_object(), d));
      EXPECT_EQ(ids, g.ids);
    }
    expect_close(x, oracle(s), 1e-10);
  }
}

// The iterative back ends' preconditioner needs every dense unknown on its own equation, also
// when flexibility sets add amplitudes to the system.
TEST_F(GmFacade, FlexibilitySetsArePairedLikeAnyOtherSystem)
{
  FullSystem s = mixed_boundary_blocks();
  fill_dense_rows(s, 31);
  captured([] { fs_add_to_flex_set(0, 1, 1); }); // any member offered raises the flag
  int flag = 0;
  fs_flex_exist(&flag);
  ASSERT_EQ(flag, 1);
  reset_pairing_fake(s.n);
  std::vector<double> x = facade_solution(s, 31);
  EXPECT_GT(pairing_fake().equation_calls, 0);
  expect_close(x, oracle(s), 1e-10);
  fs_init();
}

TEST_F(GmFacade, ConnectivityNamesClustersAtNodeCentres)
{
  FullSystem s = pairing_fixture(41);
  reset_pairing_fake(s.n);
  std::map<int, int> table = {{2, 1}, {4, 2}, {6, 3}, {7, 7}, {9, 8}, {11, 9}};
  pairing_fake().equation = [table](int dof, const int *, int *equation) {
    *equation = table.at(dof);
    return 1;
  };
  pairing_fake().dofslist = [](int dof, const int *dof_map, int *count, int *list) {
    // The node's own three dense ids.
    int first = dof <= 6 ? 2 : 7;
    *count = 0;
    for (int d = first; d < first + 6; d += 2)
      list[(*count)++] = dof_map[d];
  };
  facade_solution(s, 41);
  int list[GM_DOFSLIST_CAPACITY];
  std::vector<int> centres;
  for (int i = 1; i <= 7; i++) {
    int count = -1, centre = 99;
    get_connectivity(i, &count, &centre, list);
    centres.push_back(centre);
    if (centre >= 0) {
      ASSERT_EQ(count, 3);
      EXPECT_EQ(std::vector<int>(list, list + 3),
                (std::vector<int>{centre, centre + 1, centre + 2}));
    } else {
      EXPECT_EQ(count, 0);
    }
  }
  std::sort(centres.begin(), centres.end() - 1);
  EXPECT_EQ(centres, (std::vector<int>{-1, -1, -1, -1, 0, 3, -2}));
}

TEST_F(GmFacade, ExactlyTheLimitOfDofsAndEquationsPasses)
{
  // 250000 dofs, all but three fixed by one-term rows.
  const int n = 250000;
  reset_pairing_fake(n);
  std::vector<double> x(4);
  captured([&] {
    gm_init();
    number(n);
    for (int d = 1; d <= n - 3; d++) {
      gm_add_to_coff(d, d, 2.0);
      gm_add_to_rhs(1, d, double(d % 7));
    }
    gm_triangularize(1);
    for (int e = n - 2; e <= n; e++) {
      for (int d = n - 2; d <= n; d++)
        gm_add_to_coff(e, d, e == d ? 1.0 : 0.0);
      gm_add_to_coff(e, 1, 1.0); // dof 1 is eliminated: 0.5 moves to the right side
      gm_add_to_rhs(1, e, 10.0);
    }
    gm_solve();
    gm_retrieve(1);
    for (int k = 0; k < 3; k++)
      gm_get_dof_value(1, n - 2 + k, &x[k]);
    gm_get_dof_value(1, 12, &x[3]);
  });
  EXPECT_EQ(DM_eliminated_count(gm_object()), n - 3);
  for (int k = 0; k < 3; k++)
    EXPECT_DOUBLE_EQ(x[k], 9.5);
  EXPECT_DOUBLE_EQ(x[3], 2.5);
}

TEST(GmFacadeDeathTest, MoreThanTheLimitEndsWithStatus1000)
{
  struct Case {
    int dofs, eqns;
  } cases[] = {{250001, 250001}, {250000, 250001}, {250001, 250000}};
  for (const Case &c : cases) {
    std::string message = " ERROR: equation limit exceeded in DM_switch_to_dense_mode 250000 " +
                          std::to_string(c.eqns) + " " + std::to_string(c.dofs);
    // The parent sees the status modulo 256.
    EXPECT_EXIT(
        {
          tul_set_output(stderr);
          gm_init();
          int id;
          for (int k = 0; k < c.dofs; k++)
            gm_get_dof(&id);
          for (int k = 0; k < c.eqns; k++)
            gm_get_eqn(&id);
          gm_triangularize(1);
        },
        testing::ExitedWithCode(1000 % 256), message);
  }
}

TEST(GmFacadeDeathTest, UnequalCountsOfDofsAndEquationsHaltTheRun)
{
  struct Case {
    int dofs, eqns;
  } cases[] = {{3, 4}, {5, 2}, {0, 1}};
  for (const Case &c : cases) {
    std::string message =
        "DM package error ERROR: DM_switch_to_dense_mode: " + std::to_string(c.eqns) +
        " equations for " + std::to_string(c.dofs) + " dofs(.|\n)*TUL HALTING DUE TO ERRORS";
    EXPECT_EXIT(
        {
          tul_set_output(stderr);
          gm_init();
          int id;
          for (int k = 0; k < c.dofs; k++)
            gm_get_dof(&id);
          for (int k = 0; k < c.eqns; k++)
            gm_get_eqn(&id);
          gm_add_to_coff(1, 1, 1.0);
          gm_triangularize(1);
        },
        testing::ExitedWithCode(1), message);
  }
}

void
switch_with_pairing(int equation, int found)
{
  tul_set_output(stderr);
  FullSystem s = pairing_fixture(51);
  reset_pairing_fake(s.n);
  pairing_fake().equation = [equation, found](int, const int *, int *e) {
    if (found)
      *e = equation;
    return found;
  };
  gm_init();
  number(s.n);
  deliver_constraints(s);
  gm_triangularize(1);
}

TEST(GmFacadeDeathTest, DenseDofPairedWithAnEliminatedEquationHaltsTheRun)
{
  // The first dense dof (position 7, after the six pivots) is paired with the boundary row 4,
  // or with nothing at all.
  EXPECT_EXIT(switch_with_pairing(4, 1), testing::ExitedWithCode(1),
              "Error: stop now\\. 7,[0-9]+,4\n(.|\n)*TUL HALTING DUE TO ERRORS");
  EXPECT_EXIT(switch_with_pairing(0, 0), testing::ExitedWithCode(1),
              "Error: stop now\\. 7,[0-9]+,0\n(.|\n)*TUL HALTING DUE TO ERRORS");
}

TEST(ShSrt, SortsLikeTheStandardSort)
{
  std::mt19937 rng(3);
  for (int n : {0, 1, 2, 3, 7, 8, 9, 64, 1000, 1025}) {
    SCOPED_TRACE(n);
    std::vector<int> a(n);
    for (int &v : a)
      v = int(rng() % 50) - 25; // duplicates on purpose
    std::vector<int> expected = a;
    std::sort(expected.begin(), expected.end());
    sh_srt(n, a.data());
    EXPECT_EQ(a, expected);
  }
}

} // namespace
