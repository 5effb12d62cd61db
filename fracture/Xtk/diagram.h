#ifndef XTK_DIAGRAM_H
#define XTK_DIAGRAM_H

// A fixed sketch of segments and anchored texts fitted into the widget with equal scales.
#include <X11/Intrinsic.h>

extern WidgetClass vyxDiagramWidgetClass;

/// One segment in user coordinates.
typedef struct {
  float x0, y0, x1, y1;
} VyxVector, *VyxVectorList;

/// Anchor of a text at its point: 0-8 (see the diagram's anchor table), other values as 0.
typedef int VyxLocation;

typedef struct {
  float x, y;
  char *string;
  VyxLocation location;
} VyxString, *VyxStringList;

/// The user box fitted into the widget; y grows upward.
typedef struct {
  float min_x, max_x, min_y, max_y;
} VyxScaleRec, *VyxScale;

/// 1 while the diagram has the keyboard focus.
int VyxDiagramHasFocus(Widget w);
/// Pixel of a user point under the current fit (pixel = a * user + b, truncated).
void VyxDiagramMap(Widget w, float x, float y, int *px, int *py);

#endif
