#ifndef ZR_READ_H
#define ZR_READ_H

// Reading a model script named on the command line into a new model with its own window, and
// the selection panel's display and wireframe callbacks. Stand-ins until the model table's
// read commands land.
#include <X11/Intrinsic.h>

/// Reads the ASCII model script into a new model shown in a new window, which becomes the
/// current model: its model-table index, or -1 (with the reader's diagnostics) when the file
/// cannot be read or parsed, and then no window is made.
int zr_read_script(const char *file);

/// The DISPLAY and wireframe/solid boxes of the selection panel: the focus model is drawn
/// again.
void ZarDisplayCallback(Widget w, XtPointer client, XtPointer call);
void ZarWireframeCallback(Widget w, XtPointer client, XtPointer call);

#endif
