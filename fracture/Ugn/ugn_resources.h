#ifndef UGN_RESOURCES_H
#define UGN_RESOURCES_H

// The resource converter from String to Float and the X protocol error handler that both
// programs with a display install at start-up.
#include <X11/Intrinsic.h>
#include <X11/Xlib.h>

/// Converter from String to Float (register with XtAddConverter): the text read with "%f"
/// into one static float whose address goes to toVal (size 4). A text that does not convert
/// gives a toolkit warning naming it and leaves the static as it was; a NULL source converts
/// nothing.
void CvtStringToFloat(XrmValuePtr args, Cardinal *num_args, XrmValuePtr fromVal, XrmValuePtr toVal);

/// X protocol error handler: prints "\nHANDLER\n<description of the error code>\n" on standard
/// output and aborts the process, leaving a core image.
int ErrorHandler(Display *display, XErrorEvent *event);

#endif
