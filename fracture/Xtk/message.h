#ifndef XTK_MESSAGE_H
#define XTK_MESSAGE_H

// Message box: a few lines of text above a row of push buttons, and its modal use.
#include <X11/Intrinsic.h>

extern WidgetClass vyxMessageWidgetClass;

/// Shows the NULL-terminated text lines in a box under parent at the pointer, with one button
/// per label (NULL: one "Acknowledge"), takes all input until a button is pressed and returns
/// its 0-based index. The box is gone when the call returns; the lists stay the caller's.
int VyxBlockingMessage(const char *const *text, const char *const *buttons, Widget parent);
/// VyxBlockingMessage(text, NULL, parent): always 0.
int VyxBlockingAcknowledge(const char *const *text, Widget parent);

#endif
