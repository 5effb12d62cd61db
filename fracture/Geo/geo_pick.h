#ifndef GEO_PICK_H
#define GEO_PICK_H

// Coordinate and pick types shared by the geometric object classes of both programs.

#include "Geo/geo_defs.h"

typedef GeoPoint GeoCoord;
typedef GeoCoord *GeoCoordList;
typedef char *CharPtr;

/// A pick: the line from the near to the far end and the tolerance at each end.
struct GeoPickRec {
  GeoLine vector;
  float tol[2];
};
typedef GeoPickRec *GeoPick;

#endif
