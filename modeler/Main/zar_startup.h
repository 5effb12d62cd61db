#ifndef ZR_ZAR_STARTUP_H
#define ZR_ZAR_STARTUP_H

// Start-up of the modeler: its two passes over the command line, the toolkit with the
// built-in and the user's resources, the fixed panels, the window manager and the seven root
// menus; the process settings the rest of the modeler reads; the Test pulldown of the model
// windows.
#include <X11/Intrinsic.h>

#include <string>
#include <vector>

#include "Odcp/odc_defs.h"

/// The application resources.
struct AppResources {
  int has_test_menu; ///< "testMenu": every later model window gets the "Test" pulldown
};
extern AppResources app_resources;

/// The frame of the selection panel, made at start-up.
extern Widget select_widget;
/// The name given with "-echo" (at most 255 characters), empty when none.
extern char echo_file_name[256];
/// The magnification factor of "-mf" (0.05 unless given); kept and used nowhere else.
extern float zar_mag_factor;

/// The built-in resource lines, NULL-terminated.
extern const char *const zar_fallback_resources[];

/// What the first pass over the command line (after the toolkit took its own options) asks
/// for.
struct ZarFirstPass {
  bool mag_given = false;
  float mag = 0.05f;
  bool sync = false;
  bool err = false;
  bool echo_given = false;
  std::string echo_name;
  bool noecho = false;
  /// One line per option given last without its value, for standard error.
  std::vector<std::string> missing;
};
/// The first pass: "-mf" value, "-sync", "-err", "-echo" file and "-noecho", each argument
/// compared whole; "-mf" and "-echo" take the next argument as their value, which the later
/// tests of the same step then look at as well. Other arguments are ignored.
ZarFirstPass zar_first_pass(int count, char **vector);
/// The second pass: the files of every "-f", in command-line order; a "-f" without its value
/// adds a line to *missing (may be null).
std::vector<std::string>
zar_script_files(int count, char **vector, std::vector<std::string> *missing);

/// The whole start-up up to the open menus and the read scripts; returns the application
/// context for the event loop.
XtAppContext zar_startup(int count, char **vector);

/// Handler of the "Test" pulldown of a model window (client data, chosen item): item 0
/// renders the current model's window once with hidden-surface removal, item 1 turns on a
/// contour display of ten levels on it; other items do nothing.
void TestHandler(void *data, int item);
/// Adds the "Test" pulldown to the window when the resource "testMenu" is set.
void zar_add_test_menu(OdcObject window);

/// The question "end" asks while n models have unsaved changes.
std::string zar_exit_question(int n);

#endif
