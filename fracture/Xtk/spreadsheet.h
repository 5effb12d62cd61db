#ifndef XTK_SPREADSHEET_H
#define XTK_SPREADSHEET_H

// Spreadsheet: an editable grid of text, integer and float cells with row labels, column
// labels and the scrollbars it needs. Rows and columns are 1-based; texts live in the cells.
#include <X11/Intrinsic.h>

extern WidgetClass vyxSpreadSheetWidgetClass;

/// Cell kind: 0 text, 1 integer, 2 floating point (any other code: text).
typedef int VyxSpreadShtItemType;

/// Call data of "vyxMoveCell": the data cell that received the keyboard focus. One static
/// record, overwritten by the next report.
typedef struct {
  int row, col;
  Widget spread_sheet;
} VyxSpreadShtMoveCellRec, *VyxSpreadShtMoveCell;

/// Appends rows until row exists, then sets the cell's text; a NULL text or a column outside
/// the sheet changes no cell.
void VyxSpreadSheetSetText(Widget sheet, int row, int col, const char *text);
/// The cell's own text buffer; NULL outside 1..rows, 1..cols.
char *VyxSpreadSheetGetText(Widget sheet, int row, int col);
void VyxSpreadSheetGetSize(Widget sheet, int *rows, int *cols);
/// Appends one empty row below the last.
void VyxSpreadSheetAddRow(Widget sheet);
/// Empties every data cell; the number of rows stays.
void VyxSpreadSheetClear(Widget sheet);
char *VyxSpreadSheetGetColLabel(Widget sheet, int col);
void VyxSpreadSheetSetColLabel(Widget sheet, int col, const char *text);
/// The label widget of the column; NULL outside the sheet.
Widget VyxSpreadSheetGetColWidget(Widget sheet, int col);
void VyxSpreadSheetSetRowLabel(Widget sheet, int row, const char *text);
/// Sinks the row's label and raises the one sunk before; row 0 only raises.
void VyxSpreadSheetHighlightRow(Widget sheet, int row);
void VyxSpreadSheetUnHighlightRow(Widget sheet);
/// Slider positions for a first shown column and row, for directions not wholly shown.
void VyxSpreadSheetSetSliders(Widget sheet, int col, int row);

#endif
