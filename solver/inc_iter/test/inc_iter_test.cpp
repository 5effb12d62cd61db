#include "equations/mm_iterative.h"
#include "equations/mm_manager.h"

#include "base/tul_error.h"
#include "equations/test/mm_random_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the stand-in for the Krylov solve saw.
struct SolveCall {
  int calls = 0;
  int scheme = -1;
  int n = 0;
  bool start_was_zero = false;
  std::vector<double> b_in;
};
SolveCall g_call;

} // namespace

// Stands in for the Krylov library: replaces b by A b, so that the test sees both the matrix
// the manager assembled and the right side it handed over.
void
iterative_solution(int scheme, int n, double *a, double *x0, double *b, double *, double *,
                   int *status)
{
  g_call.calls++;
  g_call.scheme = scheme;
  g_call.n = n;
  g_call.start_was_zero = true;
  for (int i = 0; i < n; i++)
    g_call.start_was_zero = g_call.start_was_zero && x0[i] == 0.0;
  g_call.b_in.assign(b, b + n);
  for (int i = 0; i < n; i++) {
    double s = 0;
    for (int j = 0; j < n; j++)
      s += a[size_t(j) * n + i] * g_call.b_in[j];
    b[i] = s;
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
  int c;
  while ((c = fgetc(f)) != EOF)
    text.push_back(static_cast<char>(c));
  fclose(f);
  return text;
}

TEST(IncIter, SolveFoldsCaseZeroStartsFromZeroAndKeepsTheResultInCaseOne)
{
  mm_release();
  g_call = SolveCall{};
  const int n = 40;
  RandomSystem s = make_random_system(n, 2, 21);
  std::string text = captured([&] {
    ASSERT_EQ(load_random_system(s, 22), 0);
    mm_factor();
    mm_backsub(); // does nothing in the iterative programs
  });
  EXPECT_EQ(g_call.calls, 1);
  EXPECT_EQ(g_call.scheme, 3);
  EXPECT_EQ(g_call.n, n);
  EXPECT_TRUE(g_call.start_was_zero);
  for (int i = 0; i < n; i++)
    EXPECT_NEAR(g_call.b_in[i], s.b[0][i], 1e-15) << i;
  std::vector<double> got = solution_of_case(s, 1);
  for (int i = 0; i < n; i++) {
    double want = 0;
    for (int j = 0; j < n; j++)
      want += s.a[size_t(j) * n + i] * g_call.b_in[j];
    EXPECT_NEAR(got[i], want, 1e-13) << i;
  }
  // Case 2 is left as it was set.
  EXPECT_EQ(solution_of_case(s, 2), s.b[1]);
  EXPECT_NE(text.find("\nAssigning CGS preconditioner for iterative solver.\n"
                      "\n Solving the order 40 system by an iterative scheme \n"
                      "\n ITERATIVE SOLUTION STATUS = 0 \n"),
            std::string::npos);
  EXPECT_EQ(captured([] { set_solver_buffer_size(8); }), "");
  mm_release();
}

} // namespace
