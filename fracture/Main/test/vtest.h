#ifndef MAIN_VTEST_H
#define MAIN_VTEST_H

// Scripted runs of the fracture program: a plain-text script, one step a line, played from Xt
// timeouts inside the running program, so that the modal loops of its file boxes and dialogs
// are answered from within. Steps:
//   menu <label>            presses the available option of that label in the open menus
//   menu <label>/<entry>    the same, choosing the entry of the option's popup list (blanks
//                           at the entry's ends aside)
//   file <name>             answers the file box that is up (or comes up next)
//   file                    cancels it
//   dialog <button>         presses the button of that label in the message or value dialog
//                           that is up
//   dialog <button>|<v>|... the same, after setting the value dialog's toggle boxes (to the
//                           entry of that label; a box of check marks to each of several
//                           labels joined by '&') and editable fields (to the text) in order
//   list <n> | list cancel  answers the scrolled list box that is up with its n-th entry
//                           (counted from 1), or cancels it
//   keypad <value>          enters the value on the keypad that is up, key by key, then ENT
//   pick <x> <y> <z>        a button-1 press and release at the pixel where the model point
//                           projects in the modelling window, once the window waits for a pick
//   button <label>          clicks the collector button of that label (blanks at its ends
//                           aside), e.g. "button Finish"
//   expect <text>           the message area holds that line
//   window <title>|<line>   a list window with that title holds that line
//   shot <name>             writes a screenshot of the program's window into the artefacts
//   probe <x> <y> <rrggbb>  the pixel of the program's window at (x, y) has that colour
//   wait <seconds> <path>   the file is there and no longer grows (a child program started by
//                           an earlier step writes it), within the seconds given; an error
//                           message on the message line since the step before it fails the
//                           step at once (the command that writes the file has stopped)
//   allow <seconds>         the next step may take that long (a command that runs a child
//                           program and waits for it, started by the next step's press)
//   penny <path> <sigma> <percent>
//                           the crack-front information file at path holds, at every front
//                           point, a mode I factor within percent of a penny crack's closed form
//                           2 sigma sqrt(a / pi), a the point's distance from the front's centre
//   bar <menu>|<entry>[|<popup entry>]
//                           chooses the entry of that menu in the bar of the topmost graphics
//                           window that has it (with the entry of its popup list when given)
//   noerror                 no error message has been shown on the message line since the run
//                           began
//   volumes <kind> ...      the regions of the subdomain level but the outer one, in order,
//                           hold volume meshes of those kinds: none, hex, wedge, swept (hex
//                           and wedge) or tet (with pyramids); every element of a mesh has a
//                           positive Jacobian at its Gauss points and the elements fill the region
//   sound                   the levels of the model and the links between them are consistent
//   echoed <line>           the program has echoed that line since the last "echoed" step
// Blank lines and lines starting with '#' are skipped; "@DATA@" stands for the directory of the
// script, "@OUT@" for the directory named by the environment variable FR_VTEST_OUT (where a
// run leaves files for its caller to check). A step that does not finish in 10 seconds, or fails,
// ends the process with status 1 and a line naming it; after the last step the process ends with
// status 0.
#include <X11/Intrinsic.h>

/// Reads the script and plays it from the application's event loop, which the caller enters.
/// The scratch directory (may be null) is removed however the run ends. False (with a message)
/// when the script cannot be read or holds an unknown step.
bool vtest_start(XtAppContext app, const char *script_path, const char *scratch_dir);

/// Opens the scripted runs' own menu beside the first menu: "Collect Faces" (the face-set
/// collector; says "Collected faces: <n>"), "Choose Entry" (the scrolled list of "first",
/// "second", "third"; says "Chosen entry: <index>", -1 when cancelled), "Enter Value" (a
/// keypad; says "Entered value: <v>"), "Show Button" (a collector button "Check Button";
/// says "Button pressed 1" and goes) and "Show Error" (shows the error message "Checked error").
void vtest_open_checks();

#endif
