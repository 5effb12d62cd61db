#ifndef HOST_DIALOGS_H
#define HOST_DIALOGS_H

// The file boxes, the modal selector and the solver run dialog of a host without a user
// interface: the file boxes choose a preset name (the program's file prompts run over them as
// they run over the real boxes), the selector a preset entry, and the dialog accepts its record
// unchanged (or all of them cancel), so batch runs and tests drive the menu commands that use
// them. Library fr_host_prompts; a program links it or the real boxes and dialogs, never both.

#include "Gbl/gbl_runtul.h"

/// The name the next file boxes choose; null makes them cancel (the initial state).
void host_prompt_preset(const char *name);
/// The entry the next selectors choose (copied); null chooses the last option, which the
/// option lists of this program make "cancel" (the initial state).
void host_selector_preset(const char *entry);
/// The options of the last selector, each followed by a newline.
const char *host_selector_last(void);
/// Whether the run dialog accepts (1, the initial state) or cancels (0).
void host_run_dialog_accepts(int accept);
/// The record the run dialog saw last (its tul_file a copy of the caller's text).
const DgbRunTUL *host_run_dialog_last(void);

/// The index of the preset entry among the null-terminated options; the last option when the
/// preset is not among them, 0 for an empty or null list.
int BlockingSelector(char **options);

/// The preset name (valid until the next preset), or null when the prompts cancel.
const char *host_prompt_current(void);
/// The file boxes: they choose the preset name, or cancel. A test host's own file boxes take
/// their place.
char *BlockingFileBox(const char *extensions);
char *BlockingFileBoxOutput(const char *extension, const char *defname);

/// 1 Accept with the record as given, 0 Cancel.
int DgbBlockingRunTUL(DgbRunTUL *run);
struct DgbRunFEM;
/// The same for the finite-element run record.
int DgbBlockingRunFEM(DgbRunFEM *fem);

#endif
