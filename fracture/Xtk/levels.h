#ifndef XTK_LEVELS_H
#define XTK_LEVELS_H

// Contour-level legend (coloured bands with their level values) and the axis triad of a
// graphics window's drawing area.
#include <X11/Intrinsic.h>

extern WidgetClass vyxLevelsWidgetClass;
extern WidgetClass vyxAxisWidgetClass;

/// The legend's number of bands, its own value array and its own pixel array (no copies; they
/// change with the next data). Nothing is written for a widget that is not a legend.
void XtDPGetLevelInfo(Widget legend, int *num_levels, float **values, Pixel **colors);

#endif
