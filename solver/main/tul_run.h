// Run frame of the solver programs: start-up, phase order and the run-wide file names.
#pragma once

#include "main/tul_args.h"

/// The run-wide names: base name, solution file, nodal stress file, flexibility file.
struct TulNames {
  char in_tul[TUL_NAME_FIELD];
  char out_tul[TUL_NAME_FIELD];
  char out_con[TUL_NAME_FIELD];
  char out_flex[TUL_NAME_FIELD];
};

TulNames *tul_names(void);

/// The program's own name for its messages (static text owned by the caller).
void tul_set_program_name(const char *name);

/// Sets the threads of the assembly and of the dense kernels from -np (args->num_procs; when
/// not given, OPENBLAS_NUM_THREADS, else the machine's cores); the run prints the count as
/// " Threads = N" before it assembles. Returns the count.
int tul_apply_threads(const TulArgs *args);
/// Sets the run-wide state before the command file is read.
void initialize_tul(void);
/// Reads the command file named by the base name and runs the phases; 0 when the file cannot
/// be opened. Ends the program itself where a phase halts or a result file cannot be written
/// (status 1).
int process_commands(const TulArgs *args);
/// Quarter-point elements on with the given detection and placement fractions; on with 0.3 and
/// 0.251; off (0.5 and 0.5).
void quarterpoint_fractions(double detect, double place);
void enable_quarterpoints(void);
void disable_quarterpoints(void);

/// Forms out_tul and out_con from the base name by the suffix and element order.
/// Returns 1 for the ".l." names, 0 for the ".q." names.
int tul_output_names(const TulArgs *args);
