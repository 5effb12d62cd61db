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

/// The first of n coordinates whose closest point on the pick line lies at a parameter t in
/// [0, 1] within the tolerance tol[0] + (tol[1] - tol[0]) t: 1 with *par = t, else 0 and
/// *par unchanged. A pick line without length hits nothing.
int GeoPickCoords(const GeoPickRec *pick, const GeoCoord *coords, unsigned n, float *par);

#endif
