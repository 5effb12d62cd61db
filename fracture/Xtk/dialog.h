#ifndef XTK_DIALOG_H
#define XTK_DIALOG_H

// Table-driven dialog: a cell-grid form built from an item table, a row of buttons under it,
// values exchanged with a caller's record at byte offsets, and a modal loop.
#include <X11/Intrinsic.h>

extern WidgetClass vyxDialogWidgetClass;

/// One item: its cells (1-based column and row, spans), widget name and class, the byte offset
/// of its value in the caller's record, the address of its default value (or NULL) and extra
/// resources (at most 21).
typedef struct {
  int x, y;
  int width, height;
  const char *name;
  WidgetClass *widget_class;
  int offset;
  char *default_value;
  ArgList widget_args;
  int num_args;
} VyxDialogItem, *VyxDialogList;

/// One button: its name (also its label), what its press calls with (button, client_data, the
/// button's index as call data) or NULL.
typedef struct {
  const char *name;
  XtCallbackProc callback;
  char *client_data;
} VyxButtonItem, *VyxButtonList;

/// Loads every value item from the record; a NULL string leaves a text field as it is, nested
/// dialogs are not loaded.
void VyxDialogSetValues(Widget dialog, char *record);
/// Reads every value item into the record, nested dialogs into the record their field points
/// at. A text item's string is a private copy, valid until the next read of a dialog built
/// from the same item table (also after this dialog is destroyed); callers copy what they keep.
void VyxDialogGetValues(Widget dialog, char *record);
/// Raises the parent's window and runs the modal loop under an exclusive grab until a button
/// sets the result; returns it.
int VyxDialogBlocking(Widget dialog);
/// The keyboard focus a shown dialog took, to give back when it ends.
typedef struct {
  Window window;
  int revert_to;
  Display *display;
} VyxFocusSave;
/// Gives the keyboard to the shown dialog w: the focus goes to the window of w (its frame or
/// the dialog), so typed keys reach the field under the pointer or the field clicked last,
/// whatever had the focus before. A w not yet viewable takes nothing.
VyxFocusSave VyxDialogTakeFocus(Widget w);
/// Gives the focus back to the window that had it, when that is still shown; else the keys go
/// where the pointer is.
void VyxDialogGiveBackFocus(VyxFocusSave saved);
/// Sets the result (-1 counts as 1), which ends a running modal loop.
void VyxDialogBlockingReturn(Widget dialog, int value);
/// Widget of item n (0-based, table order); NULL outside the table.
Widget VyxDialogGetItemWidget(Widget dialog, int n);
/// Button n or item n sensitive for a non-zero flag; an index outside the row or table is
/// ignored.
void VyxDialogButtonSensitivity(Widget dialog, int n, int flag);
void VyxDialogItemSensitivity(Widget dialog, int n, int flag);

/// A dialog made on first use under toplevel and kept hidden between uses. Both widgets are
/// forgotten when the frame is destroyed (the next use makes them again).
typedef struct {
  Widget frame;
  Widget dialog;
} VyxDialogOnce;
/// The destroy callback of the frame of a dialog made once (client data the VyxDialogOnce):
/// forgets both widgets, so that the next use makes them again.
void VyxDialogOnceForget(Widget w, XtPointer client, XtPointer call);
/// Makes the frame at (x, y) under toplevel and the dialog in it, once; NULL without toplevel.
Widget VyxDialogOnceMake(
    VyxDialogOnce *once, const char *name, VyxDialogItem *items, int num_items, int x, int y);
/// Loads the record, shows the dialog and runs its loop; on Accept reads the record back and
/// returns 1; else 0 with the record unchanged.
int VyxDialogOnceRun(VyxDialogOnce *once, char *record);

#endif
