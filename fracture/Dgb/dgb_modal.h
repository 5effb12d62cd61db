#ifndef DGB_MODAL_H
#define DGB_MODAL_H

// Dialogs that run a loop of their own: the frame and dialog (with a button table) made once
// under toplevel, and the loop that dispatches events under an exclusive grab until a button
// callback sets the dialog's flag.
#include <X11/Intrinsic.h>

#include <cstdio>
#include <functional>

#include "Dgb/dgb_pattern.h"
#include "Xtk/dialog.h"

/// Makes frame and dialog once (both forgotten when the frame is destroyed); NULL without
/// toplevel.
Widget dgb_modal_once(DgbOnce &once,
                      const char *name,
                      VyxDialogItem *items,
                      int num_items,
                      VyxButtonItem *buttons,
                      int num_buttons,
                      int x,
                      int y);
/// Sets *flag to 0, manages and raises the frame, grabs and dispatches while *flag is 0, then
/// removes the grab and unmanages the frame; returns *flag.
int dgb_modal_loop(Widget frame, Widget dialog, int *flag);
/// Shows one line (and a second one, or NULL) with an "Acknowledge" button.
void dgb_modal_tell(const char *line, const char *second);

/// Asks for an output file (no extension filter) and writes it through a temporary that
/// replaces the file only when complete; a failed write is told with what. 0 when cancelled
/// or failed.
int dgb_modal_export(const char *what, const std::function<void(FILE *)> &write);
/// Asks for an input file (no extension filter), reads it and closes it; 0 when none opened.
int dgb_modal_import(const std::function<void(FILE *)> &read);

#endif
