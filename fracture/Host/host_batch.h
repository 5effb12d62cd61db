#ifndef HOST_BATCH_H
#define HOST_BATCH_H

// The interactive program's hooks and services that a batch run answers in their place: the
// message hook prints by the echo rule, the error hook prints its text, the confirmation hook
// answers Ok at once. Library fr_host_batch_state; veldrix links the real ones instead.

#include "Uik/uik_global.h"

/// Message hook: the text and a line break by the echo rule.
void GblMessage(MsgCode code, const char *text);
/// Error hook: the text and a line break by the echo rule.
void GblError(const char *error_text);
/// Confirmation hook: confirms at once (calls function with data; a null function is ignored).
void GblConfirm(void (*function)(void *), void *data);
/// Installs the three hooks into uikglobal.
void host_batch_install(void);

#endif
