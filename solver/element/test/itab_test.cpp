// The integration rule table: start-up contents, selection by ratio, errors and counts.
#include "element/itab.h"

#include "base/tul_error.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

/// Captures what the solver prints while it lives.
class Capture {
public:
  // Redirects the solver's output to a temporary file for the lifetime of the object. The
  // destructor sets nullptr rather than the previous file, so captures must not be nested: the end
  // of an inner one would also end the outer one's redirection.
  Capture() : file_(std::tmpfile())
  {
    tul_set_output(file_);
  }
  ~Capture()
  {
    // Detach first, so that the solver never holds a closed file.
    tul_set_output(nullptr);
    std::fclose(file_);
  }
  // Returns everything printed since construction, not just what is new since the last call.
  // Reading up to the end of the file leaves the position there, so later output is appended and
  // the call can be repeated.
  std::string text()
  {
    std::fflush(file_);
    std::string s;
    std::rewind(file_);
    char buf[512];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, file_)) > 0)
      s.append(buf, n);
    return s;
  }

private:
  std::FILE *file_;
};

struct Pick {
  int code, order1, order2;
};

// Looks up a rule that must exist. The -99 values stand out in the comparison if the lookup fails
// and leaves its outputs alone. A successful call also raises the count of the selected rule,
// which the status tests rely on.
Pick
lookup(int table, double ratio)
{
  Pick p{-99, -99, -99};
  EXPECT_EQ(itab_lookup(&table, &ratio, &p.code, &p.order1, &p.order2), 1)
      << "table " << table << " ratio " << ratio;
  return p;
}

void
expect_pick(int table, double ratio, Pick want)
{
  const Pick got = lookup(table, ratio);
  EXPECT_EQ(got.code, want.code) << "table " << table << " ratio " << ratio;
  EXPECT_EQ(got.order1, want.order1) << "table " << table << " ratio " << ratio;
  EXPECT_EQ(got.order2, want.order2) << "table " << table << " ratio " << ratio;
}

// The start-up rules, table by table, in their order.
struct Row {
  // Rows of one table must be adjacent, with falling thresholds and the catch-all (-1) last,
  // because the test takes the upper end of a row's range from the row before it.
  int table;
  double threshold;
  Pick pick;
};
const Row start_up[] = {
    {11, 4, {1, 4, 0}},       {11, 2, {1, 6, 0}},      {11, 1, {1, 8, 0}},
    {11, -1, {10, 14, 2}},    {3, -1, {2, 8, 8}},      {12, 2, {1, 6, 6}},
    {12, 1, {1, 8, 8}},       {12, 0.5, {2, 8, 8}},    {12, 0.25, {2, 12, 12}},
    {12, 0.125, {2, 24, 24}}, {12, -1, {-2, 48, 48}},  {4, -1, {12, 6, 7}},
    {21, -1, {1, 12, 12}},    {22, -1, {12, 6, 9}},    {2, 2, {0, 6, 0}},
    {2, 1, {0, 8, 0}},        {2, 0.5, {0, 10, 0}},    {2, 0.25, {0, 12, 0}},
    {2, -1, {0, 24, 0}},      {5, 1, {0, 6, 6}},       {5, 0.5, {0, 6, 6}},
    {5, 0.25, {0, 8, 8}},     {5, 0.125, {0, 12, 12}}, {5, 0.06, {0, 12, 24}},
    {5, -1, {0, 24, 48}},     {6, -1, {0, 5, 0}},      {7, -1, {5, 4, 0}},
    {8, -1, {15, 4, 0}},      {9, -1, {3, 4, 0}},      {14, -1, {17, 5, 0}},
};

TEST(Itab, StartUpTablesSelectEachRuleFromItsThresholdDown)
{
  // The rule tables outlive a test, so each test first refills or empties them.
  itab_define();
  const int n = sizeof start_up / sizeof start_up[0];
  for (int i = 0; i < n; ++i) {
    const Row &r = start_up[i];
    const bool first = i == 0 || start_up[i - 1].table != r.table;
    if (r.threshold > 0) {
      // At the threshold itself, and just below the previous rule's threshold.
      expect_pick(r.table, r.threshold, r.pick);
      // A rule serves ratios from its own threshold up to, but not including, the previous one's.
      // For table 11 with threshold 2, both 2 and a value just under 4 must give {1, 6, 0}. The
      // first row has no upper end, so a large ratio stands in for it.
      const double upper = first ? 1e6 : start_up[i - 1].threshold;
      expect_pick(r.table, upper * (1 - 1e-12), r.pick);
    } else {
      expect_pick(r.table, 0.0, r.pick);
      expect_pick(r.table, first ? 1e6 : start_up[i - 1].threshold * (1 - 1e-12), r.pick);
    }
  }
  // Tables holding no rule at start-up.
  Capture cap;
  for (int t : {0, 1, 10, 13, 15, 16, 17, 18, 19, 20, 23, 24}) {
    int code = 7, o1 = 7, o2 = 7;
    double ratio = 0;
    EXPECT_EQ(itab_lookup(&t, &ratio, &code, &o1, &o2), 0) << t;
  }
}

TEST(Itab, SelectionCasesOfTheKernels)
{
  itab_define();
  // The first threshold that the ratio reaches decides: in table 12, 0.3 is below 2, 1 and 0.5 but
  // reaches 0.25, giving {2, 12, 12}, while 0.1 is below 0.125 too and falls to the catch-all.
  struct Case {
    const char *what;
    int table;
    double ratio;
    Pick pick;
  } cases[] = {
      {"D/S at 5 sizes: far order 4", 11, 5.0, {1, 4, 0}},
      {"U/P at 5 sizes: far order 6", 12, 5.0, {1, 6, 6}},
      {"D/S at 1.5 sizes: far order 8", 11, 1.5, {1, 8, 0}},
      {"U/P at 1.5 sizes: far order 8", 12, 1.5, {1, 8, 8}},
      {"U/P at 0.3 sizes: fan 12 by 12", 12, 0.3, {2, 12, 12}},
      {"D/S at 0.3 sizes: tabulated fan", 11, 0.3, {10, 14, 2}},
      {"U/P at 0.1 sizes: one triangle per edge", 12, 0.1, {-2, 48, 48}},
      {"exactly at a threshold", 12, 2.0, {1, 6, 6}},
      {"D/S on the element", 3, 0.0, {2, 8, 8}},
      {"U/P on the element", 4, 0.0, {12, 6, 7}},
      {"potential on the element", 22, 0.0, {12, 6, 9}},
      {"potential off the element", 21, 40.0, {1, 12, 12}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    expect_pick(c.table, c.ratio, c.pick);
  }
}

TEST(Itab, RequestsWithoutARuleAreReportedAndLeaveTheOutputs)
{
  itab_define();
  int t20 = 20;
  itab_init(&t20);
  const double three = 3, one = 1;
  const int code = 1, o = 4;
  itab_add_rule(&t20, &three, &code, &o, &o);
  // The ratio 5.0 used below reaches the threshold 3, yet the lookup must fail: a table that does
  // not end in a catch-all is refused whatever the ratio.
  itab_add_rule(&t20, &one, &code, &o, &o); // no catch-all
  int t3 = 3;
  itab_init(&t3); // emptied
  Capture cap;
  for (int t : {25, -1, 20, 3, 1000}) {
    // Three different values, so that a write to any one of the outputs shows.
    int c = 77, o1 = 78, o2 = 79;
    double ratio = 5.0;
    EXPECT_EQ(itab_lookup(&t, &ratio, &c, &o1, &o2), 0) << t;
    EXPECT_EQ(c, 77);
    EXPECT_EQ(o1, 78);
    EXPECT_EQ(o2, 79);
  }
  EXPECT_EQ(cap.text(), " Integration request error, table 25 \n"
                        " Integration request error, table -1 \n"
                        " Integration request error, table 20 \n"
                        " Integration request error, table 3 \n"
                        " Integration request error, table 1000 \n");
}

TEST(Itab, AddingIsIgnoredOutsideTheTablesAndPastNineRules)
{
  itab_define();
  int t = 17;
  itab_init(&t);
  for (int i = 0; i < 9; ++i) {
    const double threshold = i < 8 ? 8 - i : -1; // 8, 7, ..., 1, then the catch-all
    itab_add_rule(&t, &threshold, &i, &i, &i);
  }
  // A tenth rule would end the table without a catch-all and break every lookup; it is
  // dropped, as are rules for tables outside 0..24.
  const double late = 0.5;
  // No start-up rule has this code, so finding it in a lookup means that a rejected rule was
  // stored.
  const int code = 42;
  itab_add_rule(&t, &late, &code, &code, &code);
  for (int bad : {-1, 25, 99}) {
    const double th = -1;
    itab_add_rule(&bad, &th, &code, &code, &code);
  }
  expect_pick(t, 8.0, {0, 0, 0});
  // Rule i has threshold 8 - i, so 2.5 first reaches 2, which is rule 6.
  expect_pick(t, 2.5, {6, 6, 6});
  // Below 1 only the catch-all, rule 8, is left. Had the late rule with threshold 0.5 been placed
  // ahead of it, 0.7 would give 42.
  expect_pick(t, 0.7, {8, 8, 8});
  expect_pick(t, 0.0, {8, 8, 8});
  for (int other = 0; other < ITAB_TABLES; ++other) {
    if (other == t)
      continue;
    int c = 0, o1 = 0, o2 = 0;
    double ratio = 0.0;
    // Swallows the error message of tables without rules; their lookups return 0 and are skipped.
    Capture cap;
    if (itab_lookup(&other, &ratio, &c, &o1, &o2)) {
      EXPECT_NE(c, 42) << other;
    }
  }
}

TEST(Itab, EqualThresholdsTakeTheEarlierRule)
{
  itab_define();
  int t = 5; // thresholds 1 and 0.5 lead to the same orders, the earlier wins at 1.0
  expect_pick(t, 1.0, {0, 6, 6});
  int u = 16;
  itab_init(&u);
  const double half = 0.5, neg = -1;
  // The codes differ while the orders agree, so the code alone tells which of the two equal
  // thresholds was taken.
  const int a = 1, b = 2, o = 3;
  itab_add_rule(&u, &half, &a, &o, &o);
  itab_add_rule(&u, &half, &b, &o, &o);
  itab_add_rule(&u, &neg, &b, &o, &o);
  expect_pick(u, 0.5, {1, 3, 3});
}

TEST(Itab, StatusListsCountsAndResetsThem)
{
  // With every table emptied, the listing contains table 3 alone and can be compared as a whole.
  for (int i = 0; i < ITAB_TABLES; ++i)
    itab_init(&i);
  int t = 3;
  const double two = 2.0, neg = -1.0;
  const int c1 = 1, c2 = 2, o6 = 6, o8 = 8, o0 = 0;
  itab_add_rule(&t, &two, &c1, &o6, &o0);
  itab_add_rule(&t, &neg, &c2, &o8, &o8);
  // 5.0 and 2.0 both reach the threshold 2 and 0.1 falls to the catch-all, hence the recent counts
  // 2 and 1.
  lookup(3, 5.0);
  lookup(3, 2.0);
  lookup(3, 0.1);
  {
    Capture cap;
    itab_status();
    EXPECT_EQ(cap.text(), "\n SUMMARY OF INTEGRATION FREQUENCIES "
                          "\n 1=NEAR (triangulation) 2=FAR (product rule 3=RECURSE \n"
                          " TABLE 3 \n"
                          "      distance   code order1 order2  recent  prior\n"
                          "                                       count   count\n"
                          "  0       2.0000      1      6    0        2       0 \n"
                          "  1      -1.0000      2      8    8        1       0 \n");
  }
  // The first listing has moved the recent counts to prior. This lookup adds one to the catch-all,
  // so the second listing shows 0 and 2 for the first rule, 1 and 1 for the catch-all.
  lookup(3, 0.0);
  Capture cap;
  itab_status();
  const std::string out = cap.text();
  EXPECT_NE(out.find("  0       2.0000      1      6    0        0       2 \n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("  1      -1.0000      2      8    8        1       1 \n"), std::string::npos)
      << out;
}

TEST(Itab, ResetCountsMovesRecentToPrior)
{
  for (int i = 0; i < ITAB_TABLES; ++i)
    itab_init(&i);
  int t = 9;
  const double neg = -1.0;
  const int c = 3, o = 4;
  itab_add_rule(&t, &neg, &c, &o, &o);
  for (int i = 0; i < 4; ++i)
    lookup(9, 1.0);
  // The four lookups so far become the prior count and the recent count restarts at zero, so the
  // one that follows gives 1 and 4.
  itab_reset_counts();
  lookup(9, 1.0);
  Capture cap;
  itab_status();
  EXPECT_NE(cap.text().find("  0      -1.0000      3      4    4        1       4 \n"),
            std::string::npos)
      << cap.text();
}

} // namespace
