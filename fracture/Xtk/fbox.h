#ifndef XTK_FBOX_H
#define XTK_FBOX_H

// Paged box: a clipping window onto one cell-grid form, moved so that a chosen cell is in its
// top-left corner. Positions are 1-based; the reporting functions write the position after the
// move.
#include <X11/Intrinsic.h>

extern WidgetClass vyxFBoxWidgetClass;

void VyxFBoxNumShown(Widget w, int *rows, int *cols);
/// Stores each count above 0; no new layout.
void VyxFBoxSetNumShown(Widget w, int rows, int cols);
void VyxFBoxPosition(Widget w, int *row, int *col);
void VyxFBoxScrollUp(Widget w, int *row);
void VyxFBoxScrollDown(Widget w, int *row);
void VyxFBoxScrollLeft(Widget w, int *col);
void VyxFBoxScrollRight(Widget w, int *col);
/// A page is the number shown less one (one cell overlaps); one cell when one is shown.
void VyxFBoxPageUp(Widget w, int *row);
void VyxFBoxPageDown(Widget w, int *row);
void VyxFBoxPageLeft(Widget w, int *col);
void VyxFBoxPageRight(Widget w, int *col);
/// Move without clamping: callers pass positions inside the form.
void VyxFBoxSetPosition(Widget w, int row, int col);
void VyxFBoxSetRow(Widget w, int row);
void VyxFBoxSetCol(Widget w, int col);
/// Brings the block of cells into view; when the view moved, a spreadsheet or scrolled-form
/// parent sets its sliders.
void VyxFBoxShowWidget(Widget w, int col, int row, int width, int height);
/// The form's VyxFormCallSelectedCallback: 1 when it had a selected item, else 0.
int VyxFBoxCallSelectedCallback(Widget w);

#endif
