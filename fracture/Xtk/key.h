#ifndef XTK_KEY_H
#define XTK_KEY_H

// Numeric keypad: a float display over sixteen keys on a cell grid. "ENT" or Return calls the
// keypad's "callback" with a float* to a static value shared by all keypads, overwritten by the
// next report.
#include <X11/Intrinsic.h>

extern WidgetClass vyxKeyWidgetClass;

/// Empties the display.
void VyxKeyClear(Widget key);

#endif
