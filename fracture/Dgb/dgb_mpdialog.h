#ifndef DGB_MPDIALOG_H
#define DGB_MPDIALOG_H

// The button callbacks and sheet operations of the material dialogs (dgb_MP.h). They work on
// the kind dialog that is open and on the sheet of its temperature table; outside an open
// table they do nothing.
#include <X11/Intrinsic.h>

#include "Dgb/dgb_MP.h"

/// Reads the table's sheet into its rows: rows with an empty cell are dropped and those below
/// close up; a row with a cell that is not a number is refused with a message.
void LeIsoGet(void);
void EpIsoGet(void);
void LeOrthoGet(void);
void EpOrthoGet(void);
/// Sorts the table's rows by temperature and shows them in the sheet ("%g").
void LeIsoSet(void);
void EpIsoSet(void);
void LeOrthoSet(void);
void EpOrthoSet(void);

// Buttons of the temperature tables: sheet row 1 into the kind dialog's reference fields; the
// rows to a material file; a material file into the rows. The table stays open.
void LeIsoRefMatCallback(Widget, XtPointer, XtPointer);
void EpIsoRefMatCallback(Widget, XtPointer, XtPointer);
void LeOrthoRefMatCallback(Widget, XtPointer, XtPointer);
void EpOrthoRefMatCallback(Widget, XtPointer, XtPointer);
void LeIsoExportCallback(Widget, XtPointer, XtPointer);
void EpIsoExportCallback(Widget, XtPointer, XtPointer);
void LeOrthoExportCallback(Widget, XtPointer, XtPointer);
void EpOrthoExportCallback(Widget, XtPointer, XtPointer);
void LeIsoImportCallback(Widget, XtPointer, XtPointer);
void EpIsoImportCallback(Widget, XtPointer, XtPointer);
void LeOrthoImportCallback(Widget, XtPointer, XtPointer);
void EpOrthoImportCallback(Widget, XtPointer, XtPointer);
/// "Temperature" of a kind dialog: runs the kind's table over the open record; its Accept
/// stores the rows (num_temp, temp_data), its Cancel leaves them.
void LeIsoTempDataCallback(Widget, XtPointer, XtPointer);
void EpIsoTempDataCallback(Widget, XtPointer, XtPointer);
void LeOrthoTempDataCallback(Widget, XtPointer, XtPointer);
void EpOrthoTempDataCallback(Widget, XtPointer, XtPointer);
#endif
