#ifndef DGB_TEST_DGB_DRIVE_H
#define DGB_TEST_DGB_DRIVE_H

// Driving the shown dialog of a test through XTest: its items and buttons, typing, ticking and
// screenshots.
#include <X11/Intrinsic.h>

#include <string>

namespace dgbt {

/// The dialog of the last managed frame under toplevel (the topmost dialog), or NULL.
Widget shown_dialog();
Widget item(int i);
/// The button of the shown dialog's button row with that label.
Widget button(const char *label);
std::string text_of(Widget field);
/// A label's or button's text ("vyxText", else "vyxLabel", else its name).
std::string label_of(Widget w);
/// Replaces a field's text as a user does: a double click selects it all, typing replaces it.
void retype(Widget field, const char *text);
/// Clicks toggle n of the toggle box that is item i.
void tick(int i, int n);
void press(const char *label);
void shoot(const char *name);

} // namespace dgbt

#endif
