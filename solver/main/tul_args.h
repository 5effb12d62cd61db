// Command line of the solver programs.
#pragma once

#include <cstddef>

constexpr int TUL_USER_FIELD = 80;
constexpr int TUL_FILE_FIELD = 160;
constexpr int TUL_NAME_FIELD = 256;

/// The run record filled by the command line.
struct TulArgs {
  int num_blocks;
  int num_procs;     ///< threads from -np; 0 when not given (the default count)
  int it_choice;     ///< 0 the back end's own solve, 1..6 iterative scheme
  char suffix;       ///< 'l' with linear order gives the ".l." output names
  int element_order; ///< 101 linear, 102 quadratic, 103 quadratic front
  int mem_size;      ///< megabytes for the back end's buffer, 0 its default
  int compatiblity;  ///< 110 conforming, 111 non-conforming sparse part
  int solution;      ///< 104 dump, 105 solve, 106 flex, 107 flexload, 108 compflex
  int stress_output;
  int crack_elements;
  char user[TUL_USER_FIELD];
  char ucci[TUL_USER_FIELD];
  char tul_file[TUL_FILE_FIELD];
};

/// Fills args with the defaults.
void tul_default_args(TulArgs *args);
/// Reads the words argv[1..argc-1] into args and forms the base name on "file". Returns 0 after
/// printing the usage text: no word, "help", a value missing or a word too long for its field.
int parse_args(int argc, const char *const *argv, TulArgs *args);
/// Prints the usage text.
void tul_help(void);
/// The base name of a command-file name into base (size bytes); 0 when it does not fit.
/// Only the last path component is split at dots; pieces "tul" are dropped.
int tul_base_name(const char *file, char *base, size_t size);
