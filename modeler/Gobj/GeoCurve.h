#ifndef ZR_GEOCURVE_H
#define ZR_GEOCURVE_H

// The records through which the model classes hand curves out as point lists, and the
// ellipse that a model makes points on; free of the classes' own headers, so that the
// modeler's commands can use them beside the toolkit's.

#include "Geo/geo_pick.h"

/// A polyline handed out by the patch protocol; pts from the program allocator.
struct GeoCurve {
  int npts;
  GeoCoord *pts;
};

/// The elliptic arc x = b cos t, y = a sin t, z = 0 from t = 0 to c degrees, of about num_pts
/// points.
struct EllipseData {
  int num_pts;
  float a, b, c;
};

#endif
