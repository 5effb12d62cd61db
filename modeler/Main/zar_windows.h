#ifndef ZR_MAIN_ZAR_WINDOWS_H
#define ZR_MAIN_ZAR_WINDOWS_H

// What a model window reports to the model table: a pick line or a rubber band in it, with
// the state of Shift and Control; the redraw of every model by the selection panel's boxes.
#include <X11/Intrinsic.h>

#include "Wobj/zr_pickbox.h"

void ZarPickCallback(void *data, TdgPickVector *pick, int shift, int control);
void ZarPickBoxCallback(void *data, PickBoxRec *box, int shift, int control);

/// The DISPLAY and wireframe/solid boxes of the selection panel: every open model is drawn
/// again with the panel's display types, respectively its surface type.
void ZarDisplayCallback(Widget w, XtPointer client, XtPointer call);
void ZarWireframeCallback(Widget w, XtPointer client, XtPointer call);

#endif
