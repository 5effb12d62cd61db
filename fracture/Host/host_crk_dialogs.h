#ifndef HOST_CRK_DIALOGS_H
#define HOST_CRK_DIALOGS_H

// The crack-growth dialogs and the automatic propagation dialog of a host without a user
// interface: each accepts its record as given, or filled from the presets a test sets, or
// cancels. Library fr_host_dialog (with the message dialog); a program links it or the real
// dialogs, never both.

#include "Dgb/dgb_crk.h"

/// The presets the dialogs copy into their records on Accept; a null preset leaves the record
/// unchanged (the initial state). The presets are copied; a preset DgbPoly keeps the caller's
/// user_poly arrays.
struct HostCrkDialogPresets {
  const DgbCrkModel *model;
  const DgbCrkExtPOW *pow;
  const DgbCrkExtK1c *k1c;
  const DgbCrkExtKEff *keff;
  const DgbPoly *poly;
};
void host_crk_dialog_presets(const HostCrkDialogPresets *presets);
/// Whether the dialogs accept (1, the initial state) or cancel (0).
void host_crk_dialogs_accept(int accept);
/// Number of growth dialogs (and crack-front region dialogs, which accept their record as
/// given) shown since the last preset call.
int host_crk_dialog_calls(void);
/// The preset of the shell-crack growth dialog (every value but obj and v_tip); null leaves
/// the record unchanged (the initial state). Kept until the next call.
void host_crk_dialog_shell_preset(const dgbShellCrkProp *preset);
/// The shell-crack growth dialog's record as it was shown last (before any preset).
dgbShellCrkProp host_crk_dialog_last_shell(void);

#endif
