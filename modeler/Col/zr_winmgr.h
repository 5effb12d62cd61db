#ifndef ZR_WINMGR_H
#define ZR_WINMGR_H

// "WinMgr": the one list of the modeler's open model windows, each with its model and a data
// word (the model-table index), and which of them holds the view-control focus.
//
// Factory "new" (no arguments): an empty list, highlight factor 2, colour (0, 0.8, 0).
// Instance selectors:
//   "addWindow" (window, model, data)       appends an entry (a freed slot is reused)
//   "removeWindow" (window)                 drops the first entry of that window, then sends
//                                           "grabFocus" to the first remaining window
//   "getFocusWindow", "getFocusGeom"        the focus entry's window or model, or 0
//   "getFocusData"                          the focus entry's data word, or -1
//   "asyncPickForAll" (function, data)      "asyncPick" to every listed window
//   "disarmAsyncPickForAllButOne" (window)  "disarmAsyncPick" to every other window
//   "getVtHighlightFactor" (int *)          the point-marker factor of highlighted points
//   "getVtHighlightColor", "getCurveHighlightColor", "getSurfaceHighlightColor" (float[3])
//   "free"                                  frees the list, then the object
// The focus entry is the first entry, in slot order, whose window answers "hasFocus" with 1.

#include "Odcp/odc_object.h"

ODC_DECLARE_CLASS(WinMgr); // WinMgrClassRec, WinMgrFactoryRec, WinMgrClass

/// The window manager of the process, made at start-up (0 before); the program defines it.
extern OdcObject gbl_win_mgr;

#endif
