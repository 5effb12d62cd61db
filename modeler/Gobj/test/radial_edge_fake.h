#ifndef ZR_TEST_RADIAL_EDGE_FAKE_H
#define ZR_TEST_RADIAL_EDGE_FAKE_H

// A recorder in place of the radial-edge database for the model tests: "addSurfaceToRED"
// (float *tol, int count, OdcObject *patches, int interior) records each call and answers the
// set answer (1 or -1).

#include "Odcp/odc_object.h"

#include <vector>

struct RedCall {
  float tol;
  int interior;
  std::vector<OdcObject> patches;
};

/// A new fake answering answer; freed with "free".
OdcObject new_radial_edge(int answer);
/// The calls the fake received, oldest first.
const std::vector<RedCall> &radial_edge_calls(OdcObject red);

ODC_DECLARE_CLASS(RadialEdgeFake);

#endif
