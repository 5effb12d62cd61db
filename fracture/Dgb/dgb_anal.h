#ifndef DGB_ANAL_H
#define DGB_ANAL_H

// The run dialogs of the boundary-element solver and of the finite-element program. Each
// shows the caller's record and returns 1 with it read back (Accept) or 0 (Cancel); Import
// writes into the record at once, also when the dialog is then cancelled. Programs without a
// display link the host's stand-in of DgbBlockingRunTUL instead.
#include <X11/Intrinsic.h>

#include "Dgb/dgb_params.h"
#include "Gbl/gbl_runtul.h"

/// The solver options; tul_file points at the dialog's copy of the name after Accept, valid
/// until the next call.
int DgbBlockingRunTUL(DgbRunTUL *run);
/// The finite-element program's options; the record's three strings stay its own (utl_malloc),
/// replaced by copies of what the dialog shows.
int DgbBlockingRunFEM(DgbRunFEM *fem);

/// The Export and Import buttons of the two dialogs: the parameter files, over the record of
/// the running call.
void TULExportCallback(Widget w, XtPointer client_data, XtPointer call_data);
void TULImportCallback(Widget w, XtPointer client_data, XtPointer call_data);
void FEMExportCallback(Widget w, XtPointer client_data, XtPointer call_data);
void FEMImportCallback(Widget w, XtPointer client_data, XtPointer call_data);

#endif
