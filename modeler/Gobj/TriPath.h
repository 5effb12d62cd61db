#ifndef ZR_TRIPATH_H
#define ZR_TRIPATH_H

// "TriPath": the loop of three curves of QuadPath.h, blending triangular Bezier patches; its
// sides hold at most three curves each in "blendPatchData".

#include "Gobj/QuadPath.h"

typedef QuadPathPart TriPathPart;
struct TriPathRec {
  OdcCorePart core;
  TriPathPart path;
};

ODC_DECLARE_CLASS(TriPath); // TriPathClassRec, TriPathFactoryRec, TriPathClass

#endif
