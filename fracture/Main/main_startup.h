#ifndef MAIN_STARTUP_H
#define MAIN_STARTUP_H

// Start-up of the fracture program: the command line with its batch keywords, the toolkit and
// its resources, the fixed windows, the first message and the first menu; the process globals
// through which the rest of the program reaches those windows.
#include <X11/Intrinsic.h>

#include "Xtk/tdgraphics.h"
#include "Xtk/xtk_host.h"

/// The command line as the program received it.
extern unsigned int argc;
extern char **argv;
/// The modelling window "modelingWindow"; NULL until start-up creates it.
extern Widget mod_wind;
/// The view last given to ResetModView; NULL at start.
extern VyxTdgViewPtr default_view;

/// The application resources of the program, read at start-up.
struct AppResources {
  Position x, y;
  VyxTdgView view_model; ///< not filled from resources
  float mag_fac;
  char *con_color_1, *con_color_2, *con_color_3, *con_color_4, *con_color_5;
  char *con_color_6, *con_color_7, *con_color_8, *con_color_9, *con_color_10;
  char *hilight_point_color, *hilight_vector_color, *hilight_face_color, *hilight_region_color;
  char *def_mesh_color, *crack_edge_color, *crack_vertex_color, *crack_face_color;
};

/// The built-in resource lines, NULL-terminated.
extern const char *const veldrix_fallback_resources[];

/// What the command line asks for, from its first argument only.
enum class VeldrixStart {
  Interactive,
  Echo,   ///< "-echo", maybe followed by the echo file's name
  NoEcho, ///< "-noecho"
  Help,   ///< "-h", "-help"
  Batch,  ///< a batch keyword
  Unknown ///< anything else
};
/// Classifies the first argument (NULL for none).
VeldrixStart veldrix_classify(const char *first);

/// Runs a batch keyword or the help and gives the exit status, or -1 when the line asks for an
/// interactive start. An unknown first argument prints "veldrix.exe -help" and gives 2; a batch
/// mode gives 0 when its entry point succeeds and 1 otherwise.
int veldrix_command_line(int count, char **vector);

/// The whole start-up up to the open first menu: stores the command line, ends the process for
/// a batch keyword, the help or an unknown first argument, and returns the application context
/// for the event loop.
XtAppContext veldrix_startup(int count, char **vector);

#endif
