#ifndef XTK_PASTEUP_H
#define XTK_PASTEUP_H

// Paste-up page: a form whose children sit at millimetre positions and sizes on a sheet, shown
// at the display's true scale and written as one PostScript page. A paste-up whose parent is
// not a paste-up is a page (sized to the sheet, with "Hardcopy" and "Dismiss" buttons); one
// inside a paste-up is a panel placed by its parent.
#include <X11/Intrinsic.h>

#include <cstdio>

extern WidgetClass vyxPasteupWidgetClass;

/// Writes the paste-up to an open file: a page as a whole one-page document, a panel only its
/// children in its own coordinates. Children other than XY plots, labels, text fields and
/// paste-ups write nothing; their outlines are written. Nothing for another widget class.
void VyxPasteupPostscript(Widget w, FILE *file);

#endif
