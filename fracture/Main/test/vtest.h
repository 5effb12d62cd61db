#ifndef MAIN_VTEST_H
#define MAIN_VTEST_H

// Scripted runs of the fracture program: a plain-text script, one step a line, played from Xt
// timeouts inside the running program, so that the modal loops of its file boxes and dialogs
// are answered from within. Steps:
//   menu <label>            presses the available option of that label in the open menus
//   menu <label>/<entry>    the same, choosing the entry of the option's popup list
//   file <name>             answers the file box that is up (or comes up next)
//   dialog <button>         presses the button of that label in the message dialog that is up
//   expect <text>           the message area holds that line
//   shot <name>             writes a screenshot of the program's window into the artefacts
//   probe <x> <y> <rrggbb>  the pixel of the program's window at (x, y) has that colour
// Blank lines and lines starting with '#' are skipped; "@DATA@" stands for the directory of the
// script. A step that does not finish in 10 seconds, or fails, ends the process with status 1
// and a line naming it; after the last step the process ends with status 0.
#include <X11/Intrinsic.h>

/// Reads the script and plays it from the application's event loop, which the caller enters.
/// The scratch directory (may be null) is removed however the run ends. False (with a message)
/// when the script cannot be read or holds an unknown step.
bool vtest_start(XtAppContext app, const char *script_path, const char *scratch_dir);

#endif
