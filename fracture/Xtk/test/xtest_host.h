#ifndef XTK_TEST_XTEST_HOST_H
#define XTK_TEST_XTEST_HOST_H

// Test host of the widget set: an application context with the program's fallback resources,
// the layout manager "rem" as toplevel, event pumping, scripted input through XTest and hand-
// made events, a watchdog for every test and for nested loops, pixel probes and screenshots.
// Every X error and every toolkit warning fails the running test unless the test catches
// warnings itself.
#include <X11/Intrinsic.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Xtk/xtk_host.h"

namespace xth {

/// Opens the display, makes the shell "veldrix" of class "Veldrix" and the layout manager
/// "rem" (width x height; 0 for the manager's own defaults) in toplevel, and realizes them.
/// Extra resource lines go after the fallback ones. Returns false when anything failed.
bool open(Dimension width, Dimension height, const std::vector<std::string> &resources = {});
/// Destroys the widgets and the application context; safe to call twice.
void close();

XtAppContext app();
Display *display();
Widget shell();

/// Handles events and due timers until the server and the toolkit have nothing left. Inside a
/// function run by at() it only waits for the server, leaving the events to the running loop.
void pump();
/// Pumps for about ms milliseconds.
void pump_for(int ms);

// Real input through XTest: the pointer moves to (x, y) inside a widget's window.
void move_to(Widget w, int x, int y);
void press(unsigned button);
void release(unsigned button);
void click(Widget w, int x, int y, unsigned button = 1);
void key(KeySym sym, bool down);
void type(const char *text);

/// Dispatches a hand-made button press or release (type ButtonPress or ButtonRelease) at
/// (x, y) in the widget's window with the given time stamp.
void send_button(Widget w, int type, unsigned button, int x, int y, Time time);

/// Runs fn from an Xt timeout after ms milliseconds (inside whatever loop is running then).
void at(int ms, std::function<void()> fn);
/// Ends the process with a failure naming the running test when not cleared within the given
/// seconds (or the test's own limit, FR_TEST_LIMIT seconds, 60 by default, whichever comes
/// first); clearing leaves the test's own limit.
void watchdog(int seconds);
void clear_watchdog();

/// While catching, toolkit warnings are recorded instead of failing the test.
void catch_warnings(bool on);
std::vector<std::string> take_warnings();

/// An Int resource of the widget (-12345 when the widget leaves it unset).
int get_int(Widget w, const char *name);
/// The i-th child of a composite widget.
Widget nth_child(Widget w, Cardinal i);
/// A NULL-terminated char** resource (such as "vyxList") as strings.
std::vector<std::string> get_strings(Widget w, const char *name);

/// A window or pixmap read back as 0xRRGGBB values.
struct Capture {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;
  uint32_t at(int x, int y) const
  {
    return rgb[size_t(y) * size_t(width) + size_t(x)];
  }
  bool operator==(const Capture &o) const = default;
};
Capture capture(Widget w);
Capture capture(Drawable d, int width, int height, Colormap cmap = 0);
/// The colour of a pixel value in the default colormap (or the given one).
uint32_t rgb_of(Pixel p, Colormap cmap = 0);
/// Number of pixels of the colour in the rectangle (whole capture when w or h is 0); the
/// bounding box of those pixels goes to box when it is given and the count is not 0.
int count(const Capture &c,
          uint32_t rgb,
          XRectangle *box = nullptr,
          int x = 0,
          int y = 0,
          int w = 0,
          int h = 0);
/// Writes the capture as a PNG file into the build tree's artefacts directory.
bool screenshot(const Capture &c, const char *name);

/// The whole text of a file ("" when it cannot be read).
std::string slurp(const std::string &name);
/// Runs a program with standard output and error in out_file: its exit status, or -1.
int run(const std::vector<std::string> &argv, const std::string &out_file);
/// Runs a PostScript file through ghostscript without output (log beside the file): 0 when it
/// ran clean, -2 when ghostscript is not installed.
int ghostscript(const std::string &file);

/// Host services: a preset answer of BlockingFileBoxOutput (NULL shows the file box), and
/// what ResetModView was asked.
extern const char *file_answer;
extern int reset_mod_view_calls;
extern struct _VyxTdgView *reset_mod_view_last;

} // namespace xth

#endif
