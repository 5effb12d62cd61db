#ifndef UTL_ECHO_H
#define UTL_ECHO_H

// The echo rule for diagnostics and the host program's globals it reads.

#include <cstdio>

// The echo globals belong to the host program (the interactive program, a batch driver or the
// small host module of the tests); the library layers only read them.
extern FILE *echo_file; ///< diagnostics file, or null
extern int print_echo;  ///< 1 while diagnostics are echoed (initially 1)
extern int batch_run;   ///< 1 while a batch mode runs (no user interface)

/// Writes the formatted text, exactly as given, by the echo rule: to echo_file (flushed at
/// once) when it is open and print_echo is set, else to standard output when print_echo is
/// set, else nowhere.
void utl_echo_printf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

#endif
