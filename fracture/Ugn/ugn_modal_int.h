#ifndef UGN_MODAL_INT_H
#define UGN_MODAL_INT_H

// The nested loop shared by the modal scrolled list and the file boxes.
#include <X11/Intrinsic.h>

/// Set by a chooser's callback when the user has answered.
extern int ugn_modal_answered;
/// The unmanaged frame "frame" of a box at (x, y) of the layout manager.
Widget ugn_modal_frame(int x, int y, char **options);
/// Manages the frame, grabs for the chooser and dispatches events until the answer flag is
/// set; then the frame goes, after the events still pending on the display.
void ugn_modal_run(Widget frame, Widget chooser);

#endif
