// The integration rule table and its start-up contents.
#include "element/itab.h"

#include "base/tul_error.h"
#include "base/tul_threads.h"

#include <cstdio>

namespace {

struct Rule {
  // Lower bound of the ratios this rule serves, itself included. The upper bound is implied by the
  // rules placed before it in the table.
  double threshold;
  int code;
  int order1;
  int order2;
  // Lookups served since the last itab_reset_counts; prior holds those from before it, so the
  // lifetime total is the sum of both.
  int recent;
  int prior;
};

struct Table {
  int count;
  Rule rules[ITAB_MAX_RULES];
};

struct ItabState {
  Table tables[ITAB_TABLES];
};

// Each thread has its own tables and use counts, so lookups can count without locking. Zero
// initialisation leaves a table empty, and lookups in it fail until rules are added.
constinit thread_local ItabState g_itab = {};
TUL_THREAD_STATE(g_itab);

bool
table_ok(int table)
{
  return table >= 0 && table < ITAB_TABLES;
}

struct StartRule {
  int table;
  double threshold;
  int code, order1, order2;
};

// Tables by use: 11 and 3 the D/S kernels off and on the element, 12 and 4 U, P and the
// thermal kernels, 21 and 22 the potential and body-load kernels; 2, 5..9 and 14 are the
// one-dimensional tables that the right-triangle rules look up by ratio.
constexpr StartRule start_rules[] = {
    {11, 4, 1, 4, 0},      {11, 2, 1, 6, 0},       {11, 1, 1, 8, 0},      {11, -1, 10, 14, 2},
    {3, -1, 2, 8, 8},      {12, 2, 1, 6, 6},       {12, 1, 1, 8, 8},      {12, 0.5, 2, 8, 8},
    {12, 0.25, 2, 12, 12}, {12, 0.125, 2, 24, 24}, {12, -1, -2, 48, 48},  {4, -1, 12, 6, 7},
    {21, -1, 1, 12, 12},   {22, -1, 12, 6, 9},     {2, 2, 0, 6, 0},       {2, 1, 0, 8, 0},
    {2, 0.5, 0, 10, 0},    {2, 0.25, 0, 12, 0},    {2, -1, 0, 24, 0},     {5, 1, 0, 6, 6},
    {5, 0.5, 0, 6, 6},     {5, 0.25, 0, 8, 8},     {5, 0.125, 0, 12, 12}, {5, 0.06, 0, 12, 24},
    {5, -1, 0, 24, 48},    {6, -1, 0, 5, 0},       {7, -1, 5, 4, 0},      {8, -1, 15, 4, 0},
    {9, -1, 3, 4, 0},      {14, -1, 17, 5, 0},
};

} // namespace

void
itab_init(const int *table)
{
  if (!table_ok(*table))
    return;
  // Only the count is cleared. Old entries stay in the array but are out of reach, and
  // itab_add_rule overwrites them whole, use counts included.
  g_itab.tables[*table].count = 0;
}

void
itab_add_rule(const int *table,
              const double *threshold,
              const int *code,
              const int *order1,
              const int *order2)
{
  if (!table_ok(*table))
    return;
  Table &t = g_itab.tables[*table];
  if (t.count >= ITAB_MAX_RULES)
    return;
  t.rules[t.count++] = Rule{*threshold, *code, *order1, *order2, 0, 0};
}

void
itab_define(void)
{
  // Emptying first keeps a repeated call from appending the start-up rules twice; it also drops
  // rules added since and their counts.
  for (int i = 0; i < ITAB_TABLES; ++i)
    itab_init(&i);
  // Array order becomes search order, so within a table the thresholds must fall, with the
  // negative catch-all last.
  for (const StartRule &r : start_rules)
    itab_add_rule(&r.table, &r.threshold, &r.code, &r.order1, &r.order2);
}

int
itab_lookup(const int *table, const double *ratio, int *code, int *order1, int *order2)
{
  const int tn = *table;
  if (table_ok(tn)) {
    Table &t = g_itab.tables[tn];
    // A last threshold of zero or less guarantees a match for every ratio >= 0, so an incomplete
    // table is refused even when an earlier rule would fit.
    if (t.count > 0 && t.rules[t.count - 1].threshold <= 0) {
      for (int i = 0; i < t.count; ++i) {
        Rule &r = t.rules[i];
        // With the start-up rules, ratio 0.7 in table 12 passes over thresholds 2 and 1 and stops
        // at 0.5, giving code 2 and orders 8, 8. A NaN ratio matches nothing and ends in the error
        // message.
        if (r.threshold <= *ratio) {
          r.recent++;
          *code = r.code;
          *order1 = r.order1;
          *order2 = r.order2;
          return 1;
        }
      }
    }
  }
  std::fprintf(tul_output(), " Integration request error, table %d \n", tn);
  return 0;
}

int
itab_first_rule(const int *table, double *threshold, int *code)
{
  if (!table_ok(*table) || g_itab.tables[*table].count == 0)
    return 0;
  *threshold = g_itab.tables[*table].rules[0].threshold;
  *code = g_itab.tables[*table].rules[0].code;
  return 1;
}

void
itab_reset_counts(void)
{
  for (Table &t : g_itab.tables)
    for (int i = 0; i < t.count; ++i) {
      // Must precede the clearing, or the recent uses would be lost.
      t.rules[i].prior += t.rules[i].recent;
      t.rules[i].recent = 0;
    }
}

void
itab_status(void)
{
  FILE *out = tul_output();
  std::fprintf(out, "\n SUMMARY OF INTEGRATION FREQUENCIES ");
  std::fprintf(out, "\n 1=NEAR (triangulation) 2=FAR (product rule 3=RECURSE \n");
  for (int tn = 0; tn < ITAB_TABLES; ++tn) {
    const Table &t = g_itab.tables[tn];
    if (t.count == 0)
      continue;
    std::fprintf(out, " TABLE %d \n", tn);
    std::fprintf(out, "      distance   code order1 order2  recent  prior\n");
    std::fprintf(out, "                                       count   count\n");
    for (int i = 0; i < t.count; ++i) {
      const Rule &r = t.rules[i];
      std::fprintf(out, "  %d   %10.4lf   %4d   %4d %4d   %6d  %6d \n", i, r.threshold, r.code,
                   r.order1, r.order2, r.recent, r.prior);
    }
  }
  // Makes the next summary's recent column cover only lookups made after this one.
  itab_reset_counts();
}
