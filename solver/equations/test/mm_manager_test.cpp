/*
 * Checks the mm_ interface of the linear system manager against a fake back end that records what
 * reaches it. A test usually declares counts through the id calls, finishes setup, then writes and
 * reads load cases or coefficients. Refusals that return are checked by their exact printed text,
 * and those that end the process run in death tests. Manager and back end are global state, so the
 * fixture resets both before each test.
 */
#include "equations/mm_manager.h"

#include "base/tul_error.h"
#include "equations/test/fake_backend.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Sends the tul output to a temporary file while body runs and returns what was written. The
// output is detached before the file is read and closed, so later messages cannot go to a closed
// stream.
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

// Only the number of id calls matters here, so the ids are thrown away. Setup is left unfinished:
// the caller runs mm_finish_setup and can look at its result or its text.
void
declare(int equations, int unknowns, int cases)
{
  mm_start_setup();
  int id = -1;
  for (int k = 0; k < equations; k++)
    mm_get_eqn_id(&id);
  for (int k = 0; k < unknowns; k++)
    mm_get_dof_id(&id);
  for (int k = 0; k < cases; k++)
    mm_get_case(&id);
}

struct MmManager : ::testing::Test {
  void SetUp() override
  {
    mm_release();
    fake_backend() = FakeBackend{};
  }
  void TearDown() override
  {
    mm_release();
  }
};

TEST_F(MmManager, IdsCountFromZeroPerKindAndRestartWithSetup)
{
  mm_start_setup();
  int e0, e1, d0, c0, c1;
  mm_get_eqn_id(&e0);
  mm_get_eqn_id(&e1);
  mm_get_dof_id(&d0);
  mm_get_case(&c0);
  mm_get_case(&c1);
  EXPECT_EQ(e0, 0);
  EXPECT_EQ(e1, 1);
  EXPECT_EQ(d0, 0);
  EXPECT_EQ(c1, 1);
  mm_start_setup();
  mm_get_eqn_id(&e0);
  EXPECT_EQ(e0, 0);
}

TEST_F(MmManager, AnIllDefinedSystemIsReportedAndNothingAllocated)
{
  struct Case {
    int equations, unknowns, cases;
    const char *text;
  };
  // The first two rows fail on the unknowns and equations (3 against 2, then none at all). The
  // last is square and fails only for want of a load case.
  const Case cases[] = {
      {3, 2, 2, "  ERROR: ill-defined system: dofs 2 eqns 3 \n"},
      {0, 0, 2, "  ERROR: ill-defined system: dofs 0 eqns 0 \n"},
      {2, 2, 0, "  ERROR: ill-defined system: dofs 2 eqns 2 \n"},
  };
  for (const Case &c : cases) {
    declare(c.equations, c.unknowns, c.cases);
    int result = -1;
    EXPECT_EQ(captured([&] { result = mm_finish_setup(); }), c.text);
    EXPECT_EQ(result, 1);
  }
  EXPECT_EQ(fake_backend().allocations, 0);

  // Whatever the counters say, nothing exists to write into.
  declare(3, 2, 2);
  captured([] { mm_finish_setup(); });
  EXPECT_EQ(captured([] { mm_add_to_case(1, 0, 1.0); }),
            " mm_add_to_case: case 1 eqn 0 limits 2 3 \n");
  // Case 1 is one of the two declared, so the complaint is about the equation: without an
  // allocation even equation 0 is out of range.
  EXPECT_EQ(captured([] { mm_set_case(1, 0, 1.0); }), " Error: Invalid equation 0 \n");
  EXPECT_EQ(captured([] { mm_clear_case(1); }), " mmf Error: Attempt to zeo a null array \n");
  EXPECT_EQ(captured([] { mm_clear_case(2); }), " Error: Invalid case 2 \n");
}

TEST_F(MmManager, SetupPrintsTheSizesAndTheStorageMode)
{
  for (bool ooc : {false, true}) {
    // SetUp ran once for the whole test, so the second storage mode needs its own reset.
    mm_release();
    fake_backend() = FakeBackend{};
    fake_backend().out_of_core = ooc;
    declare(4, 4, 2);
    int result = -1;
    std::string text = captured([&] { result = mm_finish_setup(); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(text, std::string("  Allocating memory for linear system.\n"
                                "        Equations = 4 \n"
                                "        Unknowns  = 4 \n"
                                "        Cases     = 2 \n") +
                        (ooc ? " *** DENSE LINEAR SYSTEM STORAGE MODE: OUT OF CORE\n" : "") +
                        "  (mmf allocation completed.)\n storage\n");
    EXPECT_EQ(fake_backend().n, 4);
  }
}

TEST_F(MmManager, CaseAccessIsCheckedAndBadValuesDropped)
{
  declare(3, 3, 2);
  captured([] { mm_finish_setup(); });
  struct Case {
    void (*op)();
    const char *text;
  };
  // With two cases and three equations the valid ids are 0..1 and 0..2; most rows step just past
  // one end.
  const Case cases[] = {
      {[] { mm_add_to_case(2, 0, 1.0); }, " mm_add_to_case: case 2 eqn 0 limits 2 3 \n"},
      {[] { mm_add_to_case(-1, 0, 1.0); }, " mm_add_to_case: case -1 eqn 0 limits 2 3 \n"},
      {[] { mm_add_to_case(0, 3, 1.0); }, " mm_add_to_case: case 0 eqn 3 limits 2 3 \n"},
      {[] { mm_set_case(2, 0, 1.0); }, " Error: Invalid case 2 \n"},
      {[] { mm_set_case(1, -1, 1.0); }, " Error: Invalid equation -1 \n"},
      {[] { mm_clear_case(5); }, " Error: Invalid case 5 \n"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(captured(c.op), c.text);
  // A refused write must leave the storage as the allocation left it, all zero.
  for (const auto &v : fake_backend().cases)
    for (double x : v)
      EXPECT_EQ(x, 0.0);

  // Adding accumulates, 1.5 + 1.0 = 2.5, and clearing case 1 further down brings it back to 0.
  mm_add_to_case(1, 2, 1.5);
  mm_add_to_case(1, 2, 1.0);
  mm_set_case(0, 1, 7.0);
  EXPECT_EQ(fake_backend().sets_seen, 1);
  double v = -1;
  EXPECT_EQ(mm_get_dof_value(1, 2, &v), 1);
  EXPECT_EQ(v, 2.5);
  EXPECT_EQ(mm_get_dof_value(0, 1, &v), 1);
  EXPECT_EQ(v, 7.0);
  mm_clear_case(1);
  EXPECT_EQ(mm_get_dof_value(1, 2, &v), 1);
  EXPECT_EQ(v, 0.0);

  // The -1 is a marker: a refused read returns 0 and must not touch the caller's variable.
  v = -1;
  EXPECT_EQ(captured([&] { EXPECT_EQ(mm_get_dof_value(1, 3, &v), 0); }),
            " Error: Invalid equation 3 \n");
  EXPECT_EQ(captured([&] { EXPECT_EQ(mm_get_dof_value(2, 0, &v), 0); }),
            " Error: Invalid case 2 \n");
  EXPECT_EQ(v, -1.0);

  // A case id handed out after the allocation has no storage.
  int late = -1;
  mm_get_case(&late);
  EXPECT_EQ(captured([&] { mm_set_case(late, 0, 1.0); }), " Error: Invalid case 2 \n");
}

TEST_F(MmManager, CoefficientsInRangeReachTheBackEnd)
{
  declare(3, 3, 2);
  captured([] { mm_finish_setup(); });
  mm_add_to_coefficient(2, 0, 4.0);
  mm_add_to_coefficient(0, 2, -1.0);
  ASSERT_EQ(fake_backend().coefficients.size(), 2u);
  EXPECT_EQ(fake_backend().coefficients[0].i, 2);
  EXPECT_EQ(fake_backend().coefficients[1].v, -1.0);
}

// Body of a death test, run in the child process. Output goes to stderr because EXPECT_EXIT
// matches its pattern there, and the final exit(0) gives a run that was not halted a status other
// than the expected 1.
void
bad_coefficient(int equations, int unknowns, int i, int j)
{
  tul_set_output(stderr);
  declare(equations, unknowns, 2);
  mm_finish_setup();
  mm_add_to_coefficient(i, j, 1.0);
  exit(0);
}

TEST_F(MmManager, ACoefficientOutsideTheSystemHaltsTheRun)
{
  EXPECT_EXIT(bad_coefficient(3, 3, 3, 0), ::testing::ExitedWithCode(1),
              " mm_add_to_coefficient: i,j= 3 0 eqns,dofs = 3 3\n(.|\n)*HALTING DUE TO ERRORS");
  EXPECT_EXIT(bad_coefficient(3, 3, 0, -1), ::testing::ExitedWithCode(1), "HALTING");
  // Never allocated: every index is outside.
  EXPECT_EXIT(bad_coefficient(3, 2, 0, 0), ::testing::ExitedWithCode(1),
              "i,j= 0 0 eqns,dofs = 2 3");
}

TEST_F(MmManager, AFailedAllocationEndsTheProcessWithStatusTwo)
{
  // Set before EXPECT_EXIT so that the child process running the statement sees it too.
  fake_backend().allocation_fails = true;
  EXPECT_EXIT(
      {
        tul_set_output(stderr);
        declare(3, 3, 2);
        mm_finish_setup();
        exit(0);
      },
      ::testing::ExitedWithCode(2), " mmf Unable to allocate memory!!");
}

} // namespace
