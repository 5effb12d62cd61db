#ifndef XTK_VIEW_H
#define XTK_VIEW_H

// The view-control panel: eight view functions with a minus and a plus button each, and the
// command buttons "faster", "slower", "orient" and "reset".
#include <X11/Intrinsic.h>

extern WidgetClass vyxViewWidgetClass;

/// Call data of "viewFunc": 1 for a plus button, 0 for a minus button, and the entry pointer
/// of the pressed function from "viewData".
typedef struct {
  int plus_minus;
  char *data;
} VyxViewCallData;

/// The processor-time clock of the auto-repeat, in milliseconds; NULL restores clock().
void vyx_view_set_clock(long (*clock_ms)(void));

#endif
