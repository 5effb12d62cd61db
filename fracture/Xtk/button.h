#ifndef XTK_BUTTON_H
#define XTK_BUTTON_H

// Push buttons, toggles, boxes of toggles (radio or check) and the two-choice switch.
#include <X11/Intrinsic.h>

extern WidgetClass vyxButtonWidgetClass;
extern WidgetClass vyxToggleWidgetClass;
extern WidgetClass vyxTogBoxWidgetClass;
extern WidgetClass vyxBoolWidgetClass;

/// Call data of a push button: the release position over the button's width and height. One
/// static record, overwritten by the next release.
typedef struct {
  float x_norm, y_norm;
} VyxButtonCallbackRec;

/// 0 diamond (radio), 1 check square, 2 framed pixmap.
typedef int VyxToggleType;
/// 2 vertical, any other value horizontal.
typedef int VyxOrientation;

/// Copies the label (the buffer grows only for a longer text) and redraws.
void VyxButtonSetLabel(Widget button, const char *text);
/// Builds the colour set again from the current background, then redraws.
void VyxButtonResetFacets(Widget button);
/// Stores the state and redraws; calls nothing.
void VyxToggleSelect(Widget toggle, int selected);
int VyxToggleIsSelected(Widget toggle);
/// Radio box: index of the set toggle; check box: bit i (i modulo 32) set for selected toggle i.
int VyxTogBoxSelected(Widget box);
/// Check box: toggle i takes bit i of value; radio box: VyxTogBoxChange(box, value, 1).
void VyxTogBoxSet(Widget box, int value);
/// Sets toggle item to value; a radio box keeps exactly one toggle set. Items outside the box
/// are ignored.
void VyxTogBoxChange(Widget box, int item, int value);

#endif
