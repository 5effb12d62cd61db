#ifndef VSP_DIAL_H
#define VSP_DIAL_H

// The view dial: one record per graphics window binding the eight functions of the view panel
// to update codes, the current window, the mouse view control and the view-direction dialog.
#include <X11/Intrinsic.h>

#include "Vsp/vsp.h"
#include "Xtk/tdgraphics.h"

typedef VyxTdgView VspSetupData;

typedef struct {
  VspUpdateType type;
  TdgCtxPtr ctx;
  char num;
} DialData;

typedef struct {
  char *vsp_handle;
  unsigned id[8];
  DialData data[8];
} DialStruct;

typedef enum {
  VspNONE = 0,
  VspPlusX = 1,
  VspPlusY = 2,
  VspPlusZ = 3,
  VspMinusX = 4,
  VspMinusY = 5,
  VspMinusZ = 6
} VspPlaneView;

typedef struct {
  int in_plane;
} VspOpt;

/// A new record on ctx with the default binding, made current; free it with DialFree.
char *DialSetup(TdgCtxPtr ctx, VspSetupData *view);
/// Makes the record current; its window's own view becomes the dial's working camera.
void DialGrabFocus(TdgCtxPtr ctx, DialStruct *dial);
/// Frees the record; when it was current no record is current afterwards. NULL is ignored.
void DialFree(DialStruct *dial);
void DialReset(DialStruct *dial, VspSetupData *view);
/// Takes the flagged fields into the current state and the whole record as working camera.
void DialSetView(TdgCameraAtts *camera, TdgFlags flags);
/// The current window's context; nothing is written without a current record.
void DialGetCurrentCtx(TdgCtxPtr *ctx);
void DialSetMagFac(float *factor);
void DialDisplayOption(void);
void DialFitView(void);
void DialZoomOut(void);
/// Drag callbacks of the modelling window (call data VyxDragCallbackData).
void MouseViewControl(Widget w, XtPointer client_data, XtPointer call_data);
void MouseCutPlaneControl(Widget w, XtPointer client_data, XtPointer call_data);
/// The panel's "viewFunc" callback.
void DialCallback(Widget w, XtPointer client_data, XtPointer call_data);
/// The view-direction dialog, modal: 1 on Accept with the record updated, else 0.
int VspBlockingOption(VspOpt *opt);

/// Called after every update the dial applies, with its code and amount (tests).
typedef void (*DialSpy)(VspUpdateType code, double amount);
void dial_set_spy(DialSpy spy);
/// The current record (NULL when none).
DialStruct *dial_current(void);

#endif
