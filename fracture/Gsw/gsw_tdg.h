#ifndef GSW_TDG_H
#define GSW_TDG_H

// The graphics library for sources that also see the topology kernel, whose Region is not the
// X region: the X headers come in with their region type renamed. Include this before any
// other header that brings in X.
#define Region XRegion
#include <X11/Intrinsic.h>
#include <X11/StringDefs.h>
#include <X11/Xutil.h>
#undef Region

#include "Tdg/tdg.h"

#endif
