#ifndef CRK_ARBCRACK_H
#define CRK_ARBCRACK_H

// The flaw template dialog: a gallery of the seven flaw shapes, the chosen shape's parameters,
// three rotations and a translation that place it, its front points and control points in two
// tables, the written flaw description or front file, and the insertion of the placed flaw.
// The dialog is made on first use in the program's top-level widget and then shown and hidden;
// the current shape and each shape's last template persist between showings.

#include <X11/Intrinsic.h>

#include "CrkObj/crk_flawtmpl.h"

/// The current shape; every button of the dialog gets its address as client data.
struct ArbCurCrackDataRec {
  ArbCrack cur_arb;
};

/// The placement read from the dialog.
struct ArbCrackDataRec {
  char *crack_params;       ///< the current shape's parameter record (nested dialog)
  int rotation_about[3];    ///< axis of the three rotations: 0 x, 1 y, 2 z
  float rotation_amount[3]; ///< degrees
  float translations[3];
  char *coord_list; ///< not used
};

/// The dialog's current shape (initially none; the quarter ellipse once the dialog is made).
extern ArbCurCrackDataRec arb_data;

/// The write popup.
struct ArbPopupData {
  Widget shell;
  Widget toggle; ///< "Front Only" (0) or "All Data" (1)
  Widget scroll; ///< the file-output box
  ArbCrackPointDesc points;
};

/// Shows the dialog, making it on first use; 1.
int ArbCrackDB(void);
/// The flaw-library command: opens the dialog; 1.
int crk_lib_DispFlawLib(void);

void ArbSelectShapeCallback(Widget w, XtPointer client, XtPointer call);
void ArbCalculateCallback(Widget w, XtPointer client, XtPointer call);
void ArbWriteFileCallback(Widget w, XtPointer client, XtPointer call);
void ArbAcceptCallback(Widget w, XtPointer client, XtPointer call);
void ArbCancelCallback(Widget w, XtPointer client, XtPointer call);
/// A gallery diagram was chosen (client data: its shape).
void SelectArbCallback(Widget w, XtPointer client, XtPointer call);
/// The gallery's button row was pressed: the gallery closes.
void SelectButtonCallback(Widget w, XtPointer client, XtPointer call);
/// The write popup's file box ended (client data: the popup record, call data the box's report).
void ArbWriteFilePopupCallback(Widget w, XtPointer client, XtPointer call);
/// Makes the template the current flaw and shows it.
void ArbSendAndDisplay(ArbCrackPointDesc desc);

#endif
