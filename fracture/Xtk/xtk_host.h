#ifndef XTK_HOST_H
#define XTK_HOST_H

// Globals of the interactive host that the widget set and the graphics read. The program's
// start-up defines them; tests define them in their own host.
#include <X11/Intrinsic.h>

struct TdgCtx;
typedef struct TdgCtx *TdgCtxPtr;

/// The layout manager "rem", parent of every window and dialog frame of the program.
extern Widget toplevel;
/// Drawing context of the modelling window.
extern TdgCtxPtr ctx;
/// The view-control panel "viewSpec".
extern Widget dial_widget;

struct _VyxTdgView;
/// A non-NULL view becomes the modelling window's remembered view; with NULL the remembered
/// view is given to the modelling window again (nothing when none was ever given).
void ResetModView(struct _VyxTdgView *view);
/// Sets the title text of the modelling window when it exists.
void ResetModName(char *name);
/// The modal output-file box filtered by the extension, preset to defname (may be NULL):
/// the chosen name (valid until the next call), or NULL when the user cancels.
char *BlockingFileBoxOutput(const char *extension, const char *defname);

#endif
