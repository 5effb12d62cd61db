// Error reporting, halting and run utilities shared by every part of the solver programs.
//
// Errors are counted, not fatal: each report prints one line and adds one to the run's error
// count; the run stops only where a caller asks halt_if_errors and the count is not zero.
// All output goes to the solver's output stream (standard output unless a test redirects it).
#pragma once

#include <cstdio>

/// The stream every solver message is printed on; standard output until redirected.
FILE *tul_output(void);
/// Redirects solver output to stream (null restores standard output). The caller owns stream.
void tul_set_output(FILE *stream);

// Error reporting. Each adds one to the error count unless said otherwise. A number follows its
// text after one blank unless the text ends in a blank; reals print with 10 significant digits.

/// Adds one to the error count; prints nothing.
void mark_error(void);
/// The run's error count so far.
void get_error_count(int *count);
/// Prints " ERROR: " and text.
void mark_error_s(const char *text);
/// Prints " ERROR: ", text and value.
void mark_error_i(const char *text, int value);
/// Prints " ERROR: ", text and value.
void mark_error_d(const char *text, double value);
/// Prints eight blanks, text and value; continues the previous message and does not count.
void continue_error_i(const char *text, int value);
/// Returns when the count is 0; otherwise prints the halt banner, a line on standard error and
/// ends the program with exit status 1.
void halt_if_errors(void);

// Checks: 1 when the value passes; otherwise the message is printed, one error counted, 0.

/// Passes when low <= value <= high.
int int_range_ok(int value, int low, int high, const char *name, const char *routine);
/// The same test for a value of the numbered owner (owner_kind, owner_number).
int child_int_range_ok(int value,
                       int low,
                       int high,
                       const char *name,
                       const char *owner_kind,
                       int owner_number,
                       const char *caller);
/// Passes when value > 0.
int int_positive(int value, const char *name, const char *routine);
/// Passes when value == expected.
int int_match(int value, int expected, const char *name, const char *routine);

// Debug switches 1 to 100, all 0 at start; nothing in a run switches one on.

constexpr int TUL_DEBUG_SWITCHES = 100;
/// Clears all debug switches.
void init_debug(void);
/// The value of switch number (0 for a number outside 1..100).
int debug_switch(int number);

/// Processor time used so far in whole seconds.
int myclock(void);

// Output routines.

/// Prints count 3-vectors (3 * count doubles, x y z each) under label.
void echo_v3_array(const char *label, const double *vectors, int count);
/// Prints count 3 x 3 matrices (9 doubles each, column-major) under label (omitted if blank).
void echo_kernels(const char *label, const double *matrices, int count);
/// Prints " text = " and TRUE or FALSE right-aligned in 5 columns.
void print_logical(const char *text, int flag);
/// flag = 1 when value is not 0, else 0.
void f_logical(int value, int *flag);

// Run utilities that no phase of a run calls.
/// The next blank-separated word of in into word (size bytes with its end); '#' starts a
/// comment to the end of the line. 0 at the end of the input or for a word that does not fit
/// (reported, the word is skipped and word left empty).
int get_sub(FILE *in, char *word, int size);
/// The environment variable's value into value (size bytes); 0 when it is not set or does
/// not fit, value then unchanged.
int get_env(const char *name, char *value, int size);
