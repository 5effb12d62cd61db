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

#endif
