#ifndef HOST_STAGS_DIALOG_H
#define HOST_STAGS_DIALOG_H

// The STAGS run dialog of a host without a user interface: it accepts its record as given, or
// filled from the preset a test sets, or cancels. Library fr_host_dialog; a program links it or
// the real dialogs, never both.

#include "Dgb/dgb_stags_rec.h"

/// The record the dialog copies on Accept (copied; file_name is kept from the caller's record);
/// null leaves the record unchanged (the initial state).
void host_run_stags_preset(const DgbRunSTAGS *preset);
/// Whether the dialog accepts (1, the initial state) or cancels (0).
void host_run_stags_accepts(int accept);
/// Number of times the dialog was shown since the last preset call.
int host_run_stags_calls(void);

/// 1 Accept with the record (preset or as given), 0 Cancel or a null record.
int DgbBlockingRunSTAGS(DgbRunSTAGS *run);

#endif
