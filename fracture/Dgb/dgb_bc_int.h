#ifndef DGB_BC_INT_H
#define DGB_BC_INT_H

// What the condition dialogs share: the set and result-mesh buttons and their selectors.
#include <X11/Intrinsic.h>

#include "Dgb/dgb_bcnames.h"

/// Room of the texts shown on the set button and the system label.
enum { DGB_BC_NAME_ROOM = 40 };

/// The name of the set of key bc_setid into buffer and onto the button.
void dgb_bc_set_label(Widget button, int bc_setid, char *buffer);
/// "no MRP" for -1, else the file name of the result mesh of that key.
void dgb_bc_mrp_label(Widget button, int mrp_num);
/// Runs the set / result-mesh selector; on a choice stores it, relabels the button and returns 1;
/// else 0 with nothing changed.
int dgb_bc_choose_set(Widget button, int *bc_setid, char *buffer);
int dgb_bc_choose_mrp(Widget button, int *mrp_num);

#endif
