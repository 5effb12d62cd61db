#ifndef HOST_VALUE_DIALOGS_H
#define HOST_VALUE_DIALOGS_H

// The integer and float value dialogs and the J-integral options dialog of a host without a
// user interface: they accept with the caller's record, or with the answers a test queued, or
// cancel. Library fr_host_dialog; a program links it or the real dialogs, never both.

#include "Dgb/dgb_crk.h"

/// The next n value dialogs (integer or float, in call order) accept with these values; later
/// ones accept the record unchanged. The values are copied (at most 16).
void host_value_answers(const double *values, int n);
/// The next J-integral options dialog accepts with *opt (null: the record unchanged).
void host_jint_options_preset(const DgbCrkJIntOpt *opt);
/// Whether the dialogs accept (1, the initial state) or cancel (0).
void host_value_dialogs_accept(int accept);
/// Value and options dialogs shown since the last host_value_answers call.
int host_value_dialog_calls(void);

#endif
