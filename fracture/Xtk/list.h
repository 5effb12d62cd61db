#ifndef XTK_LIST_H
#define XTK_LIST_H

// Read-only faceted lists, the selector that reports the entry released on, and the scrolling
// list box. Lists and selectors copy their strings; a list box keeps the caller's list.
#include <X11/Intrinsic.h>

extern WidgetClass vyxListWidgetClass;
extern WidgetClass vyxSelectorWidgetClass;
extern WidgetClass vyxListboxWidgetClass;

/// Sets the check mark of an entry (negative values store 0); nothing for a list without marks
/// or an item outside it; no redraw.
void VyxListSetChk(Widget list, int item, int on_off);
/// The check mark of an entry; 0 outside the list or for a list without marks.
int VyxListGetChk(Widget list, int item);
void XtVyxSelectorSetPopupChk(Widget selector, int item, int on_off);
int XtVyxSelectorGetPopupChk(Widget selector, int item);

/// Shows the selector with an exclusive grab until an entry is released on; destroys the
/// selector and returns the entry. NULL: a message on standard output and 0.
int XtBlockingSelector(Widget selector);

void VyxListboxNumShown(Widget w, int *num);
void VyxListboxPosition(Widget w, int *pos);
void VyxListboxGetSelected(Widget w, int *item);
/// Move the view by a row or a page (num_shown - 1 rows) and report the new first entry.
void VyxListboxScrollUp(Widget w, int *pos);
void VyxListboxScrollDown(Widget w, int *pos);
void VyxListboxPageUp(Widget w, int *pos);
void VyxListboxPageDown(Widget w, int *pos);
/// Moves the view to pos clamped to 0 .. max(0, entries - num_shown) and redraws.
void VyxListboxSetPosition(Widget w, int pos);

#endif
