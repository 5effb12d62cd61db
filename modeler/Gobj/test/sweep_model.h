#ifndef ZR_TEST_SWEEP_MODEL_H
#define ZR_TEST_SWEEP_MODEL_H

// A model for the sweep tests whose "addPatchByCorners" (int n, GeoCoord *corners, char *name,
// OdcObject *dup) makes the planar patch of the corners, adds it with "addSurface" and answers
// it; everything else is the model's own.

#include "Odcp/odc_object.h"

OdcObject new_sweep_model();

ODC_DECLARE_CLASS(SweepModel);

#endif
