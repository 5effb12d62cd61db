#ifndef XTK_VYXTDG_H
#define XTK_VYXTDG_H

// Graphics window: a faceted frame with a title bar (close, axis and resize grips), a row of
// pulldown menus and dialogs, and a body with a level legend, a drawing area and/or an XY plot;
// the View pulldown (hard copies, camera files, display switches) and the plot's File pulldown.
// Windows are children of the layout manager. XtGetTdgCtx and VyxTdgRedrawAxis: Xtk/rem.h.
#include <X11/Intrinsic.h>

#include "Tdg/tdg.h"
#include "Xtk/dialog.h"
#include "Xtk/rem.h"
#include "Xtk/tdgraphics.h"

extern WidgetClass vyxTdgWidgetClass;
typedef struct _VyxTdgRec *VyxTdgWidget;

/// Kind of a menu-bar entry.
typedef int PulldownType;
enum { VyxPulldownMenu = 0, VyxPulldownDialog = 1 };

/// Most entries a menu bar holds.
enum { VYX_TDG_MAX_PULLDOWNS = 10 };

/// One menu-bar entry: its button, kind, the menu or dialog below it, the client handler (may be
/// NULL) with its data, and for dialogs the record the dialog edits.
typedef struct _VyxTdgPulldown {
  Widget label;
  PulldownType type;
  Widget menu;
  XtCallbackProc handler;
  char *data;
  char *db_data;
} VyxTdgPulldown;

/// Popup sub-options of menu entry `option` (-1 ends an array), NULL-terminated, with initial
/// check marks (one per sub-option) or NULL for none.
typedef struct {
  int option;
  char **strings;
  Boolean *chks;
} VyxPulldownOptionRec, *VyxPulldownOptions;

/// Call data of the window's "pickCallback": the drawing area's pick record.
typedef struct {
  int x, y, tol, shift, ctrl;
} VyxPickCallbackData;

/// Adds a menu-bar button and a hidden menu named label; a choice calls handler(menu, data,
/// XtVyxMenuData *) and hides the menu. 0 when w is no graphics window or its bar is full.
int VyxTdgAddMenu(Widget w,
                  const char *label,
                  XtCallbackProc handler,
                  char *handler_data,
                  char **strings,
                  VyxPulldownOptions options);
/// Adds a menu-bar button and a hidden dialog "dialog" of the item table over the record data:
/// Accept copies the dialog into data and calls handler(dialog, handler_data, data); both
/// buttons hide it. 0 when w is no graphics window or its bar is full.
int VyxTdgAddDialog(Widget w,
                    const char *label,
                    XtCallbackProc handler,
                    char *handler_data,
                    VyxDialogItem *dialog,
                    int num_opt,
                    char *data);
/// Registers callback (client data tag) on the close grip: pressing the grip runs it with the
/// grip as widget. 0 when the window has no close grip.
int VyxTdgAddDestroyCallback(Widget w, XtCallbackProc callback, char *tag);
/// Destroys w when it is a graphics window, else the nearest graphics window above it (such as
/// the close grip handed to a close callback); nothing for any other widget.
void VyxTdgDestroy(Widget w);
/// Binds the view dial to the window's drawing area; nothing for a window without one.
void VyxTdgGrabFocus(Widget w);
/// Raises the window's X window.
void VyxTdgRaise(Widget w);

#endif
