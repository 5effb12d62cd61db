#ifndef ZR_TDGWIN_H
#define ZR_TDGWIN_H

// "LocTdgWindow": one model window of the modeler, a graphics window "3D-Window" with its
// drawing context, reached by messages. Segments are addressed by small integer keys; point
// markers are wire cubes; the window's select, pick and rubber-band reports and the close grip
// become the modeler's own callbacks with client data.
//
// Factory "new" (parent widget, window name). Instance selectors, in slot order: "openSeg",
// "setName", "closeSeg", "onSeg", "offSeg", "freeSeg", "startBatch", "releaseBatch",
// "eraseDefSeg", "setVectorColor", "getVectorColor", "setPointFactor", "defaultVectorColor",
// "addPoints", "addVectors", "addPolygon", "resetView", "shutdown", "asyncPick",
// "disarmAsyncPick", "characteristicSize", "forceUpdate", "hasFocus", "grabFocus",
// "raiseWindow", "free", "addDestroyCallback", "addSelectCallback", "addPickCallback",
// "addPickBoxCallback", "addMenu", "getCtx", "getWidget".
//
// Callbacks receive: destroy and select (data); pick (data, TdgPickVector *, shift, control);
// pick box (data, PickBoxRec *, shift, control); menu (data, option from 0); their types and
// PickBoxRec are in Wobj/zr_pickbox.h.

#include "Odcp/odc_object.h"

ODC_DECLARE_CLASS(LocTdgWindow); // LocTdgWindowClassRec, LocTdgWindowFactoryRec, ...Class

/// The question of the close grip.
extern const char *const kLocTdgKillQuestion;

#endif
