#ifndef GBL_RUNTUL_H
#define GBL_RUNTUL_H

// Starting a boundary-element solver on a deck, and reading its solution and nodal stress
// files back into the response store of the analysis interface.

#include <cstdio>
#include <string>
#include <sys/types.h>
#include <vector>

/// The solver run options, filled by the run dialog.
struct DgbRunTUL {
  char *tul_file; ///< deck name (a buffer of the caller's)
  int solv;       ///< 0 iterative, 1 direct
  int core;       ///< 0 in core, 1 out of core
  int quad;       ///< 1 quadratic elements in the solver
  int flex;       ///< 1 flexibility sets
  int conform;    ///< 1 non-conforming integration everywhere
  int stress_out; ///< 1 the nodal stress file
};

struct DgbRunFEM;
/// The run dialogs the solver runs ask through: 1 Accept with the record read back, 0 Cancel.
/// The program's dialogs define them, a program without a display links the headless host's
/// stand-ins instead.
int DgbBlockingRunTUL(DgbRunTUL *run);
int DgbBlockingRunFEM(DgbRunFEM *fem);

/// Menu command: 0 for an empty model, else gbl_runTUL on the current model name.
int gbl_run_tul(void);
/// The run dialog over the defaults for this model name, then the solver started on the deck
/// without waiting; 1 when the child was started.
int gbl_runTUL(const char *model_name);
/// The deck named by a run record's file: the last path component split at dots (empty parts
/// skipped), the parts before the first "tul" kept, then ".tul"; "" when no part is left.
std::string gbl_tul_deck_name(const char *tul_file);
/// The solver's argument vector for the options and the deck: program, flag words, "-file" and
/// the deck. Returns 1.
int gbl_tul_argv(const DgbRunTUL *run, const char *deck, std::vector<std::string> *argv);
/// Prints the words each followed by a blank, then starts the program (found through the
/// executable search path) in a child of its own process group, which dies with its parent;
/// 1 and its id in *pid when a child was made. A child that cannot run the program reports it
/// and ends with status 1.
int gbl_tul_spawn(const std::vector<std::string> &argv, pid_t *pid);
/// gbl_tul_spawn, then waits for that child only, passing SIGINT, SIGTERM and SIGHUP on to its
/// process group meanwhile; 1 when it ended with status 0 and no signal came. The child's wait
/// status in *status (-1 when none was made). The ended children of gbl_runTUL are collected
/// before and after the wait (gbl_tul_reap).
int gbl_tul_run_wait(const std::vector<std::string> &argv, int *status);
/// gbl_tul_run_wait for another program: a child that cannot be made or started is reported as
/// "fork in CALLER" or "execvp in CALLER" with the system error, then the line failed.
int gbl_child_run_wait(const std::vector<std::string> &argv,
                       int *status,
                       const char *caller,
                       const char *failed);
/// The signal passed on to the solver during the last gbl_tul_run_wait, or 0.
int gbl_tul_interrupted(void);
/// Outside the batch modes, when the last gbl_tul_run_wait passed a signal on: standard output
/// flushed, then that signal raised in the program under the disposition it has, so that a
/// program asked to end while it waited ends once its caller has stopped. Returns at once
/// otherwise (the batch modes end with a status of their own).
void gbl_tul_honour_interrupt(void);
/// Collects, without blocking, those children of gbl_runTUL that have ended; the end of one
/// that failed (a non-zero status, or a signal) is printed by the echo rule and shown on the
/// message line as an error: "<program> (process <id>) ended with status <n>" or
/// "... was ended by signal <n>".
void gbl_tul_reap(void);
/// How many children of gbl_runTUL have not been collected yet.
int gbl_tul_pending(void);

/// Menu command: the input prompt for a results file and its import; a failed import sets the
/// analysis type to none. 0 for an empty model or a cancelled prompt.
int gbl_input_tul(void);
/// Imports base.l.tulout, or base.q.tulout when the first cannot be opened; 0 when neither opens.
int gbl_input_tul_withname(const char *base);
/// Imports one solution file (open on fp) and the stress file beside it.
int gbl_input_tul_file(const char *fname, FILE *fp);
/// Pre-scan: the file's interpolation order (1 quadratic) in *order; 0 for a file mixing linear
/// and quadratic elements. The stream is rewound.
int gbl_check_quad_flag(FILE *fp, int *order);
/// The displacement and traction records into the response store; 1 at "quit" or the end.
int gbl_readtul(FILE *fp);
/// The nodal stresses and what derives from them into the response store.
int gbl_readtulStress(FILE *fp);

#endif
