#ifndef HOST_DIALOGS_H
#define HOST_DIALOGS_H

// The file prompts and the solver run dialog of a host without a user interface: the prompts
// choose a preset name and the dialog accepts its record unchanged (or both cancel), so batch
// runs and tests drive the menu commands that use them. Library fr_host_prompts; a program
// links it or the real dialogs, never both.

#include "Gbl/gbl_runtul.h"

/// The name the next prompts choose; null makes them cancel (the initial state).
void host_prompt_preset(const char *name);
/// Whether the run dialog accepts (1, the initial state) or cancels (0).
void host_run_dialog_accepts(int accept);
/// The record the run dialog saw last (its tul_file a copy of the caller's text).
const DgbRunTUL *host_run_dialog_last(void);

/// 1 Accept with the record as given, 0 Cancel.
int DgbBlockingRunTUL(DgbRunTUL *run);

#endif
