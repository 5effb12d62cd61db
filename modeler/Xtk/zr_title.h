#ifndef ZR_TITLE_H
#define ZR_TITLE_H

// The modeler's title bar "VyxZarTitle": the shared title bar with its logo and about box,
// whose text and font come from the resources "vyxZarTitle" (empty by default) and
// "vyxZarTitleFont" ("Fixed" by default).
#include <X11/Intrinsic.h>

extern WidgetClass vyxZarTitleWidgetClass;

#endif
