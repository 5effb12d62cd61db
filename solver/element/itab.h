#ifndef ITAB_H
#define ITAB_H

// The integration rule table: 25 tables (0..24) of at most 9 rules each. A rule is {distance
// threshold, code, order1, order2} with a use count; a table's rules are kept in the order they
// were added, and a request takes the first rule whose threshold is <= its ratio.

constexpr int ITAB_TABLES = 25;
constexpr int ITAB_MAX_RULES = 9;

/// Empties every table and fills the start-up rules of the solver.
void itab_define(void);
/// Empties one table (a table outside 0..24 is ignored).
void itab_init(const int *table);
/// Appends a rule; ignored for a table outside 0..24 or a table already holding 9 rules.
void itab_add_rule(const int *table,
                   const double *threshold,
                   const int *code,
                   const int *order1,
                   const int *order2);
/// The first rule of the table with threshold <= ratio: its code and orders, its use count
/// raised, 1. A table outside 0..24, empty, or without a last rule of threshold <= 0 prints
/// " Integration request error, table %d ", leaves the outputs unchanged and returns 0.
int itab_lookup(const int *table, const double *ratio, int *code, int *order1, int *order2);
/// The threshold and code of the table's first rule (the one of the largest ratios), 1; a
/// table outside 0..24 or empty: 0 and nothing written. Counts nothing.
int itab_first_rule(const int *table, double *threshold, int *code);
/// Adds every rule's recent count to its prior count and clears the recent count.
void itab_reset_counts(void);
/// Prints the frequency summary of every table that holds rules, then resets the counts.
void itab_status(void);

#endif
