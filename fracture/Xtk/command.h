#ifndef XTK_COMMAND_H
#define XTK_COMMAND_H

// Faceted command buttons with optional popup lists of sub-options, and menus built of them.
#include <X11/Intrinsic.h>

extern WidgetClass vyxCommandWidgetClass;

/// Justification of a command button's label ("vyxJustify": the words left, center, right).
typedef enum { VyxJustifyLeft = 0, VyxJustifyCenter = 1, VyxJustifyRight = 2 } XtJustify;
extern WidgetClass vyxMenuWidgetClass;

/// Call data of a menu's callbacks: the button's index in the menu's strings and the chosen
/// sub-option of its popup list (0 for a plain press). One static record, overwritten by the
/// next report.
typedef struct {
  short men_but;
  short pop_but;
} XtVyxMenuData;

void XtVyxCommandSet(Widget w);
void XtVyxCommandUnset(Widget w);
void XtVyxCommandHighlight(Widget w);
void XtVyxCommandUnhighlight(Widget w);
/// Check mark of a sub-option of the button's popup list; without a popup list nothing
/// changes and both return 0. A set mark shows at the list's next exposure.
int XtVyxCommandSetPopupChk(Widget w, int pop_item, int on_off);
int XtVyxCommandGetPopupChk(Widget w, int pop_item);
/// The same for button men_item of a menu; 0 for a button outside the menu.
int XtVyxMenuSetPopupChk(Widget menu, int men_item, int pop_item, int on_off);
int XtVyxMenuGetPopupChk(Widget menu, int men_item, int pop_item);
/// Position and size of a button inside the menu; nothing is written for a button outside it.
void XtVyxMenuGetButtonGeometry(Widget menu, int but, int *x, int *y, int *height, int *width);

#endif
