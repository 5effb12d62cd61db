/*
 * Pins down the printed text, the results and the error counts of the solver's message and echo
 * routines. Most tests run the routines inside captured(), which diverts the solver's output to a
 * scratch stream and returns it as a string for exact comparison. The error count belongs to the
 * whole process and carries over from test to test, so tests measure the difference around their
 * own calls. The two halt tests need a count starting at zero and run in a child process.
 */
#include "base/tul_error.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Runs body with solver output redirected to a scratch stream and returns what it printed.
template <typename F>
std::string
captured(F body)
{
  FILE *f = tmpfile();
  tul_set_output(f);
  body();
  // Output is switched back before the stream is read and closed, so later messages cannot go to a
  // closed file.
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

int
error_count()
{
  int n = -1;
  get_error_count(&n);
  return n;
}

TEST(TulError, CheckMessagesHaveFixedColumns)
{
  struct Case {
    const char *what;
    int passes;
    // A plain function pointer, so the outer lambdas capture nothing and hand their result back
    // through the argument.
    std::string (*run)(int *result);
    const char *text;
  };
  const Case cases[] = {
      {"range fails", 0,
       [](int *r) {
         // 0 lies below the range 1 to 100000. Numbers are right-aligned in five columns, and the
         // six-digit limit shows that a longer one widens its field instead of being cut.
         return captured([&] { *r = int_range_ok(0, 1, 100000, "node", "cd_define_node"); });
       },
       " ***** ERROR:                 node =     0 in       cd_define_node\n"
       "              Valid node range is     1 to 100000\n"},
      {"range passes at high end", 1,
       [](int *r) { return captured([&] { *r = int_range_ok(8, 1, 8, "nodes", "x"); }); }, ""},
      {"child range fails", 0,
       [](int *r) {
         return captured(
             [&] { *r = child_int_range_ok(9, 1, 8, "position", "element", 12, "cd_test"); });
       },
       " ***** ERROR:             position =     9 in              element   12 called by "
       "cd_test\n"
       "              Valid             position range is     1 to     8\n"},
      {"positive fails on zero", 0,
       [](int *r) { return captured([&] { *r = int_positive(0, "count", "setup"); }); },
       " ***** ERROR:                count =     0 in                setup. Positive value "
       "expected.\n"},
      {"positive passes", 1,
       [](int *r) { return captured([&] { *r = int_positive(1, "count", "setup"); }); }, ""},
      {"match fails", 0,
       [](int *r) { return captured([&] { *r = int_match(3, 4, "kind", "et_unpack"); }); },
       " ***** ERROR:                 kind =     3 in            et_unpack expected value =     "
       "4\n"},
      {"match passes", 1,
       [](int *r) { return captured([&] { *r = int_match(4, 4, "kind", "et_unpack"); }); }, ""},
  };
  for (const Case &c : cases) {
    int before = error_count();
    // Starts at -1, which neither a pass (1) nor a failure (0) can equal.
    int result = -1;
    std::string text = c.run(&result);
    EXPECT_EQ(result, c.passes) << c.what;
    EXPECT_EQ(text, c.text) << c.what;
    // A failed check adds exactly one error, even when its message takes two lines.
    EXPECT_EQ(error_count() - before, c.passes ? 0 : 1) << c.what;
  }
}

TEST(TulError, ContinuationDoesNotCount)
{
  int before = error_count();
  std::string text = captured([] {
    mark_error_s("bad record");
    continue_error_i("line ", 7);
    mark_error_i("node = ", 12);
    mark_error_d("value = ", 0.5);
    // This message has no trailing blank, yet one blank is expected before the 5, just as after
    // "node = ". Its leading blank is kept, hence the two blanks after "ERROR:".
    mark_error_i(" cd_element_regions, undefined element", 5);
    mark_error();
  });
  EXPECT_EQ(text, " ERROR: bad record\n        line 7\n ERROR: node = 12\n ERROR: value = 0.5\n"
                  " ERROR:  cd_element_regions, undefined element 5\n");
  // Six calls but five errors: continue_error_i only extends the previous message, while the bare
  // mark_error() prints nothing and still counts.
  EXPECT_EQ(error_count() - before, 5);
}

TEST(TulError, HaltWithoutErrorsReturnsSilently)
{
  // A fresh process: the error count of this binary's other tests must not leak in, so the
  // child re-executes the binary instead of forking this process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child reaches exit only if halt_if_errors returns. Status 2 marks unexpected text or a
  // nonzero count, apart from the status 1 of a real halt.
  EXPECT_EXIT(
      {
        std::string text = captured([] { halt_if_errors(); });
        exit(text.empty() && error_count() == 0 ? 0 : 2);
      },
      testing::ExitedWithCode(0), "");
}

TEST(TulError, HaltBannerText)
{
  // The child prints its banner on standard error so that the parent can match it together
  // with the halt line; three errors give count 3 and status 1. It re-executes the binary so
  // that the errors of the other tests do not add to the count.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        tul_set_output(stderr);
        mark_error();
        mark_error();
        mark_error();
        halt_if_errors();
      },
      testing::ExitedWithCode(1),
      "   ######################################\n"
      "   ###### ERROR COUNT = 3 ######\n"
      "   ######### EXECUTION HALTED ###########\n"
      "   ######################################\n"
      " >>>> TUL HALTING DUE TO ERRORS <<<<");
}

TEST(TulError, EchoFormats)
{
  const double one[3] = {1.0, -2.5, 0.125};
  const double two[6] = {1, 2, 3, 4, 5, 6};
  // A single vector is printed on the label's line; with two, the label gets a line of its own and
  // the vectors follow.
  EXPECT_EQ(captured([&] { echo_v3_array("x =", one, 1); }),
            " x =     1.000000000    -2.500000000     0.125000000\n");
  EXPECT_EQ(captured([&] { echo_v3_array("pts", two, 2); }),
            " pts\n"
            "           1.000000000     2.000000000     3.000000000\n"
            "           4.000000000     5.000000000     6.000000000\n");

  // Column-major storage printed by rows; a zero matrix and a huge one in scientific form.
  double m[27] = {};
  for (int i = 0; i < 9; i++)
    m[i] = i + 1;
  // The 27 values are three 3x3 matrices. The first holds 1 to 9 by columns, so its first row
  // prints as 1, 4, 7; m[9] to m[17] stay zero; m[18] opens the third, whose large value brings
  // the scientific form.
  m[18] = 2.0e7;
  EXPECT_EQ(captured([&] { echo_kernels("  ", m, 3); }),
            " ---      1.0000000      4.0000000      7.0000000\n"
            "          2.0000000      5.0000000      8.0000000\n"
            "          3.0000000      6.0000000      9.0000000\n"
            " ---  ZERO MATRIX \n"
            " ---  2.0000000e+07  0.0000000e+00  0.0000000e+00\n"
            "      0.0000000e+00  0.0000000e+00  0.0000000e+00\n"
            "      0.0000000e+00  0.0000000e+00  0.0000000e+00\n");
  // m + 9 is the zero matrix. The label "K" is printed on its own line, whereas the blank label
  // above printed none.
  EXPECT_EQ(captured([&] { echo_kernels("K", m + 9, 1); }), "K\n ---  ZERO MATRIX \n");

  EXPECT_EQ(captured([] {
              print_logical("quarter point", 1);
              print_logical("linear", 0);
            }),
            " quarter point =  TRUE\n linear = FALSE\n");
  int flag = -1;
  // Any nonzero value counts as true, so -3 must come back as 1.
  f_logical(-3, &flag);
  EXPECT_EQ(flag, 1);
  f_logical(0, &flag);
  EXPECT_EQ(flag, 0);
}

TEST(TulError, DebugSwitchesStartClear)
{
  init_debug();
  // Runs from 0 to one past TUL_DEBUG_SWITCHES, so numbers at and beyond the ends must read as 0
  // too.
  for (int n = 0; n <= TUL_DEBUG_SWITCHES + 1; n++)
    EXPECT_EQ(debug_switch(n), 0);
  EXPECT_GE(myclock(), 0);
}

TEST(TulError, WordsAndEnvironment)
{
  FILE *in = tmpfile();
  fputs("  first second# a comment\n#whole line\n\tthird toolongword\nlast", in);
  rewind(in);
  // Holds seven characters and the terminator: "second" fits, the eleven letters of "toolongword"
  // do not.
  char word[8];
  std::string got;
  FILE *out = tmpfile();
  tul_set_output(out);
  int before = 0, after = 0;
  get_error_count(&before);
  int n;
  // A result of 0 before the end of the file means a word was too long and is recorded as "!"; 0
  // at the end stops the loop. The result is tested first, so "last" is kept although no newline
  // follows it.
  while ((n = get_sub(in, word, sizeof word)) || !feof(in))
    got += n ? std::string(word) + "|" : std::string("!|");
  tul_set_output(nullptr);
  get_error_count(&after);
  fclose(in);
  fclose(out);
  EXPECT_EQ(got, "first|second|third|!|last|");
  // Only the overlong word counts as an error; comments and line ends do not.
  EXPECT_EQ(after - before, 1);

  // Five characters and the terminator fit, so "abcde" is accepted and "abcdef" refused. The
  // refused value and the unset variable both return 0 and must leave the earlier "abcde" in the
  // buffer.
  char value[6] = "keep";
  setenv("TUL_TEST_ENV", "abcde", 1);
  EXPECT_EQ(get_env("TUL_TEST_ENV", value, 6), 1);
  EXPECT_STREQ(value, "abcde");
  setenv("TUL_TEST_ENV", "abcdef", 1);
  EXPECT_EQ(get_env("TUL_TEST_ENV", value, 6), 0);
  unsetenv("TUL_TEST_ENV");
  EXPECT_EQ(get_env("TUL_TEST_ENV", value, 6), 0);
  EXPECT_STREQ(value, "abcde");
}

} // namespace
