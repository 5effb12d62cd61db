#ifndef GBL_AUTOPROP_H
#define GBL_AUTOPROP_H

// The settings the automatic crack propagation loops run on: the crack-growth record, the
// boundary-element and finite-element run records, the flags that say which of them were
// chosen, and the step counter of the running loop. One instance per process, never saved in
// the model file; the control files of the batch modes set them without a dialog.

#include "Dgb/dgb_params.h"
#include "Gbl/gbl_runtul.h"

/// The stage at which the last propagation loop stopped (none after a full run).
enum GblAutoStage : int {
  GblAutoStageNone = 0,
  GblAutoStageSettings,     ///< no growth settings, or the run dialog cancelled
  GblAutoStageName,         ///< the step names would be too long
  GblAutoStageSave,         ///< a step model could not be written or read back
  GblAutoStageDeck,         ///< the solver deck
  GblAutoStageSolverStart,  ///< the solver could not be started
  GblAutoStageSolverStatus, ///< the solver ended with a non-zero status or by a signal
  GblAutoStageImport,       ///< the results
  GblAutoStageGrowth,       ///< factors, extensions or growth
  GblAutoStageRemesh        ///< the remeshing after growth
};

/// The module's state. The two tables of auto_prop and the three texts of auto_FEM are owned
/// by it (utl allocator); auto_TUL.tul_file points into tul_name.
struct GblAutoState {
  DgbAutoProp auto_prop;
  DgbRunTUL auto_TUL;
  DgbRunFEM auto_FEM;
  char tul_name[256];
  int model_selected; ///< 1 once crack-growth settings exist; never cleared by a program reset
  int TUL_selected;   ///< 1 once the solver parameter file was read
  int FEM_selected;   ///< 1 once the finite-element settings were read or copied
  int compute_MInt;   ///< 0 displacement correlation, 1 M-integral, 2 both
  int cur_step;       ///< the step the running loop is at
  /// Called by a propagation step once every front holds the factors and extensions it grows
  /// with, before anything grows (step number and step name); null for none.
  void (*step_hook)(int step, const char *step_name);
  GblAutoStage failed_stage;              ///< where the last loop stopped
  int solver_status;                      ///< the solver's exit status in the last loop (-1 none)
  double seconds[GblAutoStageRemesh + 1]; ///< wall time of the last loop by stage (Save ...)
  int max_ext_room;   ///< entries auto_prop.max_ext_values holds (0 without a table)
  int num_elems_room; ///< entries auto_prop.num_elems holds (0 without a table)
  /// 0: a crack without a front-region radius takes, when the loop starts, the width of its
  /// mesh's first row along its fronts as the band the remeshing lays there; 1: it is left
  /// without a band (the runs without a display, which give their own front size or none).
  int bands_as_given;
};

/// The state; never null.
GblAutoState *gbl_auto_state(void);
/// Frees the tables and texts and returns everything, flags included, to the zeroed state of
/// program start. The program-state reset does not call it.
void gbl_auto_reset(void);

/// The step's entry of the expanded maximum-extension table: entry step when step is below
/// the table's length, else its last entry; 0 without a table.
float gbl_auto_StepMaxExtension(int step);
/// The step's entry of the expanded element-count table, by the same rule; 0 without a table.
int gbl_auto_StepElements(int step);
/// Length of the expanded tables: the larger of the given count and num_steps.
int gbl_auto_TableLength(int n_given);

// ---- Page callbacks of the automatic propagation pages

int gbl_bldup_autoProppage(void);
int gbl_bldup_autoPropcmd(void);
int gbl_trdwn_autoProppage(void);
/// 0 for an empty database, an open model or flagged dangling geometry edges or faces.
int gbl_avail_autoProppage(void);
/// Opens the transient drawing of one propagation step; 1.
int gbl_init_autoProp(void);
/// Closes it, brings the model and crack views up to date and refreshes the homogeneity data.
int gbl_close_autoProp(void);

// ---- Settings

/// "Select Crack Growth Model": the dialog on auto_prop (defaults installed first when none
/// exist); 1 on Accept with the tables expanded, 0 on Cancel with nothing changed.
int gbl_auto_CrkGrowth(void);
/// Copies the whole record (fresh tables of its given values), expands the tables and sets
/// model_selected; 0 and nothing changed for a null record or counts out of bounds.
int gbl_auto_SetCrkGrowth(const DgbAutoProp *src);
/// Reads a crack-growth control file into auto_prop. A file that cannot be opened, ends early
/// or holds a word for a number is refused by name, leaving settings and flags unchanged; a
/// step count of 0 keeps the two step values read and answers 0.
int gbl_auto_ReadCrkGrowth(const char *file_name);
/// Reads a solver parameter file into auto_TUL (tul_file untouched) and sets TUL_selected;
/// 0 with nothing changed when it cannot be opened or is refused.
int gbl_auto_SetTUL(const char *file_name);
/// Copies the record into auto_FEM (its texts copied) and sets FEM_selected; 0 for null.
int gbl_auto_SetFEM(const DgbRunFEM *src);
/// Reads a finite-element control file into auto_FEM and sets FEM_selected; the six values
/// after the first eight keep theirs when absent. 0 with nothing changed on failure.
int gbl_auto_ReadFEM(const char *file_name);

#endif
