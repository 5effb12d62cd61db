// The solver's output stream and its error reports: messages with their values, the run's
// error count and the halt when errors were counted.
#include "base/tul_error.h"

#include "base/tul_threads.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// One instance serves the whole process and is not registered as per-thread state, so workers get
// no copy of it. The debug array has one element more than there are switches, so a switch number
// indexes it directly and element 0 stays unused.
struct BaseState {
  FILE *out;
  int error_count;
  int debug[TUL_DEBUG_SWITCHES + 1];
};

constinit BaseState g_base = {nullptr, 0, {}};

// Picks the stream afresh on each call: the worker's capture, then the redirected stream, then
// stdout. A pointer kept from one thread would be wrong on another.
FILE *
out_stream()
{
  if (FILE *worker = tul_worker_stream())
    return worker;
  return g_base.out ? g_base.out : stdout;
}

// A number in a free-format message follows its text with one blank between them, unless the
// text already ends in a blank.
const char *
gap_after(const char *text)
{
  // The n == 0 test must come first, since text[n - 1] would read before an empty string. "worker"
  // with 2 prints "worker 2".
  size_t n = strlen(text);
  return (n == 0 || text[n - 1] == ' ') ? "" : " ";
}

} // namespace

FILE *
tul_output(void)
{
  return out_stream();
}

void
tul_set_output(FILE *stream)
{
  // The previous stream is neither flushed nor closed here, and workers go on writing to their own
  // captures.
  g_base.out = stream;
}

void
mark_error(void)
{
  // A nonzero return means the error went to the calling worker's own count. The shared count is a
  // plain int, so workers must not reach the increment below.
  if (tul_worker_count_error())
    return;
  g_base.error_count++;
}

void
get_error_count(int *count)
{
  *count = g_base.error_count;
}

void
mark_error_s(const char *text)
{
  fprintf(out_stream(), " ERROR: %s\n", text);
  mark_error();
}

void
mark_error_i(const char *text, int value)
{
  fprintf(out_stream(), " ERROR: %s%s%d\n", text, gap_after(text), value);
  mark_error();
}

void
mark_error_d(const char *text, double value)
{
  fprintf(out_stream(), " ERROR: %s%s%.10g\n", text, gap_after(text), value);
  mark_error();
}

void
continue_error_i(const char *text, int value)
{
  // The eight blanks are as wide as " ERROR: ", so the text lines up under the message it
  // continues.
  fprintf(out_stream(), "        %s%s%d\n", text, gap_after(text), value);
}

void
halt_if_errors(void)
{
  // Only the shared count is tested; errors still held in a worker's capture are not part of it.
  if (g_base.error_count == 0)
    return;
  FILE *out = out_stream();
  fprintf(out, "   ######################################\n");
  fprintf(out, "   ###### ERROR COUNT = %d ######\n", g_base.error_count);
  fprintf(out, "   ######### EXECUTION HALTED ###########\n");
  fprintf(out, "   ######################################\n");
  // Flushed first so that the banner is written out before the line on standard error.
  fflush(out);
  fprintf(stderr, " >>>> TUL HALTING DUE TO ERRORS <<<<\n");
  exit(1);
}

int
int_range_ok(int value, int low, int high, const char *name, const char *routine)
{
  if (low <= value && value <= high)
    return 1;
  FILE *out = out_stream();
  fprintf(out, " ***** ERROR: %20s = %5d in %20s\n", name, value, routine);
  fprintf(out, "              Valid %s range is %5d to %5d\n", name, low, high);
  mark_error();
  return 0;
}

int
child_int_range_ok(int value,
                   int low,
                   int high,
                   const char *name,
                   const char *owner_kind,
                   int owner_number,
                   const char *caller)
{
  if (low <= value && value <= high)
    return 1;
  FILE *out = out_stream();
  fprintf(out, " ***** ERROR: %20s = %5d in %20s%5d called by %s\n", name, value, owner_kind,
          owner_number, caller);
  fprintf(out, "              Valid %20s range is %5d to %5d\n", name, low, high);
  mark_error();
  return 0;
}

int
int_positive(int value, const char *name, const char *routine)
{
  if (value > 0)
    return 1;
  fprintf(out_stream(), " ***** ERROR: %20s = %5d in %20s. Positive value expected.\n", name, value,
          routine);
  mark_error();
  return 0;
}

int
int_match(int value, int expected, const char *name, const char *routine)
{
  if (value == expected)
    return 1;
  fprintf(out_stream(), " ***** ERROR: %20s = %5d in %20s expected value = %5d\n", name, value,
          routine, expected);
  mark_error();
  return 0;
}

void
init_debug(void)
{
  for (int &s : g_base.debug)
    s = 0;
}

int
debug_switch(int number)
{
  if (number < 1 || number > TUL_DEBUG_SWITCHES)
    return 0;
  return g_base.debug[number];
}

int
myclock(void)
{
  // POSIX fixes CLOCKS_PER_SEC at 1000000; the integer division drops the fraction, so 2700000
  // ticks give 2.
  return static_cast<int>(clock() / 1000000);
}

void
echo_v3_array(const char *label, const double *vectors, int count)
{
  FILE *out = out_stream();
  // A single vector shares the label's line; any other count puts the label on a line of its own.
  if (count == 1) {
    fprintf(out, " %s%16.9f%16.9f%16.9f\n", label, vectors[0], vectors[1], vectors[2]);
    return;
  }
  fprintf(out, " %s\n", label);
  for (int i = 0; i < count; i++) {
    const double *v = vectors + 3 * i;
    fprintf(out, "      %16.9f%16.9f%16.9f\n", v[0], v[1], v[2]);
  }
}

namespace {

bool
is_blank(const char *text)
{
  // An empty string counts as blank, a tab does not.
  for (const char *p = text; *p; p++)
    if (*p != ' ')
      return false;
  return true;
}

} // namespace

void
echo_kernels(const char *label, const double *matrices, int count)
{
  FILE *out = out_stream();
  if (label && !is_blank(label))
    fprintf(out, "%s\n", label);
  for (int k = 0; k < count; k++) {
    const double *m = matrices + 9 * k;
    // The square root of the sum of squares gives the size of the whole matrix, which then selects
    // one number format for all nine entries.
    double sum = 0.0;
    for (int i = 0; i < 9; i++)
      sum += m[i] * m[i];
    double norm = std::sqrt(sum);
    if (norm == 0.0) {
      fprintf(out, " ---  ZERO MATRIX \n");
      continue;
    }
    // The identity has norm 1.732 and prints in fixed form; nine entries of 0.00001 give 0.00003
    // and print with exponents.
    const char *fmt = (norm >= 0.001 && norm <= 1000000.0) ? "%15.7f" : "%15.7e";
    for (int i = 0; i < 3; i++) {
      fputs(i == 0 ? " ---" : "    ", out);
      // Storage is by columns but printing by rows: row 0 takes m[0], m[3] and m[6].
      for (int j = 0; j < 3; j++)
        fprintf(out, fmt, m[i + 3 * j]);
      fputc('\n', out);
    }
  }
}

void
print_logical(const char *text, int flag)
{
  fprintf(out_stream(), " %s = %5s\n", text, flag ? "TRUE" : "FALSE");
}

void
f_logical(int value, int *flag)
{
  *flag = value != 0 ? 1 : 0;
}

int
get_sub(FILE *in, char *word, int size)
{
  // Words are separated by blanks; a '#' starts a comment that runs to the end of its line.
  if (!in || !word || size < 2)
    return 0;
  // ch is an int so that EOF stays distinct from every character.
  int ch, length = 0;
  for (;;) {
    ch = fgetc(in);
    // The skip leaves ch at the newline, which counts as white space below and keeps the search
    // going, or at EOF, which ends it.
    if (ch == '#') {
      while (ch != EOF && ch != '\n')
        ch = fgetc(in);
    }
    if (ch == EOF)
      return 0;
    if (!isspace(ch))
      break;
  }
  while (ch != EOF && !isspace(ch) && ch != '#') {
    // One byte is kept for the terminator: with size 4 a word of three characters fits and the
    // fourth is refused.
    if (length + 1 >= size) {
      word[0] = '\0';
      mark_error_i(" get_sub: word longer than ", size - 1);
      while (ch != EOF && !isspace(ch))
        ch = fgetc(in);
      return 0;
    }
    word[length++] = static_cast<char>(ch);
    ch = fgetc(in);
  }
  // A '#' touching the word ends it and is put back, so the next call skips the comment: "abc#x"
  // gives "abc".
  if (ch == '#')
    ungetc(ch, in);
  word[length] = '\0';
  return 1;
}

int
get_env(const char *name, char *value, int size)
{
  if (!name || !value || size < 1)
    return 0;
  const char *v = getenv(name);
  // The terminator counts towards the size, so size 5 takes at most four characters.
  if (!v || strlen(v) + 1 > static_cast<size_t>(size))
    return 0;
  memcpy(value, v, strlen(v) + 1);
  return 1;
}
