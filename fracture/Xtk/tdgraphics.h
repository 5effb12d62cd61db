#ifndef XTK_TDGRAPHICS_H
#define XTK_TDGRAPHICS_H

// Drawing area of the graphics library: owns a drawing context (made at realization), shows
// its picture on expose, reports button presses and drags, draws the rubber band of box
// picks and serves one-shot asynchronous picks.
#include <X11/Intrinsic.h>

#include "Tdg/tdg.h"

extern WidgetClass tdGraphicsWidgetClass;
typedef struct _TdGraphicsRec *TdGraphicsWidget;
typedef struct _TdGraphicsClassRec *TdGraphicsWidgetClass;

/// The view that seeds a window's camera: a sphere of radius half_space around center, seen
/// with the full angle pers_angle (degrees).
typedef struct _VyxTdgView {
  float center[3];
  float half_space;
  float pers_angle;
} VyxTdgView, *VyxTdgViewPtr;

/// Call data of "pickCallback": pointer position, tolerance in pixels, modifier state.
typedef struct {
  int x, y, tol, shift_down, ctrl_down;
} VyxPickDataRec, *VyxPickData;

/// Call data of "pickBoxCallback" and of the button-2 and button-3 drag callbacks. For drags
/// drag_ll is the press point and drag_ur the pointer, so each report carries the whole
/// displacement since the press.
typedef struct {
  int drag_down_x, drag_down_y;
  int drag_ll_x, drag_ll_y;
  int drag_ur_x, drag_ur_y;
  int drag_width, drag_height;
  int shift_down, ctrl_down;
} VyxDragBoxDataRec, *VyxDragBoxData;

/// The drag record as the graphics window passes it on.
typedef struct _VyxDragCallbackDataRec {
  int ll_x, ll_y;
  int ur_x, ur_y;
  int shift, ctrl;
} VyxDragCallbackDataRec, *VyxDragCallbackData;

/// 0 with the line "XtTdGraphicsArm : widget already armed" when armed; else 1.
int XtTdGraphicsArm(TdGraphicsWidget tdg, char *data);
/// The record given when arming (NULL when not armed); empties the "callback" list.
char *XtTdGraphicsDisarm(TdGraphicsWidget tdg);
int XtTdGraphicsIsArmed(TdGraphicsWidget tdg);
/// The context rebound to this widget; NULL with a line before realization.
char *XtGetTdGraphicsCtx(TdGraphicsWidget tdg);
/// Makes this widget's window the one the view dial works on.
void XtGrabDials(TdGraphicsWidget tdg);

/// Writes the window's pixels as "TdgImage.img" into the working directory: 1, or 0 when the
/// image cannot be read or the file cannot be written.
int tdg_image_dump(TdGraphicsWidget tdg);
/// Writes the context's camera as resource lines into "camera_resources.dat": 1, else 0.
int tdg_camera_dump(TdGraphicsWidget tdg);
/// Applies the fixed-camera resources to the view dial and the context.
void tdg_fixed_camera(TdGraphicsWidget tdg);

#endif
