#ifndef ZR_WINDOW_FAKE_H
#define ZR_WINDOW_FAKE_H

// A "LocTdgWindow" for the tests of the model classes and of the model table's commands: a
// model window that accepts every message they send it and draws nothing. Answers the window,
// except "openSeg" (int seg), which answers seg, or a new segment number (0 upward) for -1,
// "characteristicSize" (float *size), which writes 0.01 (the size of a unit view), and
// "hasFocus", which answers 1 for the window sent "grabFocus" last. Freed with "free".

#include "Odcp/odc_object.h"

ODC_DECLARE_CLASS(LocTdgWindow); // LocTdgWindowClassRec, LocTdgWindowFactoryRec, ...Class

#endif
