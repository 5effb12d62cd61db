#ifndef XTK_FORM_H
#define XTK_FORM_H

// Cell-grid form: children laid out on equal cells, keyboard focus moved between its fields.
#include <X11/Intrinsic.h>

extern WidgetClass vyxFormWidgetClass;

/// Call data of "vyxMoveCell": the field where the key was pressed, its cell and the direction
/// (1 up, 2 down, 3 left, 4 right).
typedef struct {
  Widget w;
  int row, col;
  int direction;
} VyxFormMoveCellDataRec;

/// Largest minimum width among the text-field children (else the first child's width, 0 without
/// children) and the form's space.
void VyxFormMinWidth(Widget form, int *width, int *space);
/// The same with minimum heights.
void VyxFormMinHeight(Widget form, int *height, int *space);
/// Items of equal size that fill total with the form's space between them; n below 1 counts 1.
void VyxFormUsedSize(Widget form, int total, int n, int *used);
void VyxFormGetSizeInfo(
    Widget form, int *cell_width, int *cell_height, int *rows, int *cols, int *margin, int *space);
void VyxFormSetFocusWidget(Widget form, Widget w);
/// Sets the text of every text field at the cell.
void VyxFormSetText(Widget form, int row, int col, const char *text);
/// Buffer of the first text field at the cell (valid until that field changes); NULL if none.
char *VyxFormGetText(Widget form, int row, int col);
/// Calls the focus child's "callback" list with call data 1: 1; 0 when no child has the focus.
int VyxFormCallSelectedCallback(Widget form);
/// Offers the keyboard focus to every child at the cell.
void VyxFormSetSelectChild(Widget form, int row, int col);
/// "vyxRelief" of the first child at the cell becomes raised (0) or sunken (1).
void VyxFormRaiseItem(Widget form, int row, int col);
void VyxFormSinkItem(Widget form, int row, int col);

#endif
