#ifndef FTG_UI_INT_H
#define FTG_UI_INT_H

// Shared by the files of the fatigue tool's windows only.

#include "Ftg/FtgTool.h"

/// Shows text in one of the tool window's fields (nothing while the window does not exist).
void ftg_show(FtgWidget field, const char *text);
/// Sets "Fatigue Life" sensitive exactly when the record's settings can be computed.
void ftg_update_compute_button(FtgData data);
/// Moves frame so that its corner lies 20 pixels left of and above the pointer in toplevel.
void ftg_place_at_pointer(Widget frame);
/// Makes an unmanaged frame at (x, y) under toplevel whose destruction clears *frame and
/// *db; NULL without toplevel.
Widget ftg_make_frame(Widget *frame, Widget *db, int x, int y);
/// Shows a message box of n lines with one "Acknowledge" button under toplevel.
void ftg_acknowledge(const char *const *lines, int n);

/// The five choice-button records that every configuration dialog shares.
extern FtgButtonDataRec ftg_button_data[5];

#endif
