#ifndef XTK_XYPLOT_H
#define XTK_XYPLOT_H

// XY plot: polylines of one or more curves in a frame with chosen linear or decade-logarithmic
// axes, tick values, a title and axis labels; a text dump and a PostScript fragment of the plot.
// The plot keeps its own copies of the data and texts; callers keep and free their arrays.
#include <X11/Intrinsic.h>

#include <cstddef>
#include <cstdio>

extern WidgetClass vyxXYWidgetClass;

/// Room for a tick value of ValueFmt, terminating zero included.
enum { VYX_XY_VALUE_ROOM = 16 };

/// Axis limits of a linear axis around data from min to max (range = max - min, 0 for flat data):
/// the data plus half their range on each side widened to whole ticks.
void FindNice(float max, float min, float range, float *nice_max, float *nice_min, float *tick);
/// Decade exponents of a logarithmic axis around positive data (tick is 0.2, unused).
void FindNiceLog(float max, float min, float range, float *nice_max, float *nice_min, float *tick);
/// A tick value as written on the axes (at most 9 characters) into buf of VYX_XY_VALUE_ROOM.
void ValueFmt(double value, char *buf);

/// Window pixel of the data point (x, y) under the plot's current axes; nothing is written for a
/// widget that is not a plot.
void VyxXYMap(Widget plot, float x, float y, int *px, int *py);
/// Writes the plot's points as "%g %g" lines (at most "vyxXYNumPoints" of them); the caller
/// opens and closes the file. Nothing for a plot without both arrays.
void VyxXYDumpData(Widget plot, FILE *file);
/// Writes the plot as a PostScript fragment in its pixel coordinates times the scales, for a
/// coordinate system whose y axis points down; the caller writes prolog and "showpage".
void VyxXYPostscript(Widget plot, FILE *file, double x_scale, double y_scale);

#endif
