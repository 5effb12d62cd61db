#ifndef XTK_REM_H
#define XTK_REM_H

// The top-level layout manager: children placed by edge constraints, packed like menus,
// cascaded like new windows or selectable; raise, move and resize gestures; popups; a notice.
#include <X11/Intrinsic.h>

#include "Xtk/xtk_host.h"

typedef enum { RemNone = 0, RemLeft = 1, RemRight = 2, RemTop = 3, RemBottom = 4 } RemEdge;

/// Flags of the "type" constraint.
enum { RemTypePack = 2, RemTypeCascade = 4, RemTypeSelectable = 8 };

extern WidgetClass realEstMngrWidgetClass;

/// What a notice calls with its data when it is pressed.
typedef void (*RemNoticeProc)(char *data);

/// An unmanaged child of the nearest layout manager above w; NULL when there is none.
Widget VyxRemCreatePopupChild(
    Widget w, const char *name, WidgetClass widget_class, ArgList args, Cardinal nargs);
/// Shows a child of the manager 20 pixels right of and below its x, y taken as screen
/// coordinates, kept inside the manager, raised and mapped; grab non-zero adds an exclusive grab.
void VyxRemPopup(Widget w, int grab);
/// Unmaps the popup and removes its grab (if it has one).
void VyxRemPopdown(Widget w);
/// VyxRemPopup that grabs only for XtGrabExclusive and realizes the widget itself; 0 when no
/// manager is found, else 1.
int XtVyxPopup(Widget w, XtGrabKind grab);
void XtVyxPopdown(Widget w);
/// One-button notice at the pointer with an exclusive grab; when pressed it calls proc with
/// data (when proc is not NULL) and goes down.
void XtRealEstPopup(Widget manager, const char *message, RemNoticeProc proc, char *data);
/// Selects the manager's child that holds w when its "type" has the selectable flag: 1; else 0.
int VyxRemGrabSelect(Widget w);
/// Drawing context of the selected child; NULL for a NULL manager or when it has none.
TdgCtxPtr GetActiveContext(Widget manager);

/// Drawing context of a graphics window; NULL for any other widget.
TdgCtxPtr XtGetTdgCtx(Widget w);

#endif
