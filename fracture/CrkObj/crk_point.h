#ifndef CRK_POINT_H
#define CRK_POINT_H

// "Point": one named point, a subclass of "GeoObject" with one coordinate; the shell cracks make
// their points with it.
//
//   factory "new" (GeoPoint *point, char *name) -> handle: copies of both (a null point gives the
//     origin, a null name no object)
//   "location" (GeoPoint *point) -> the handle; *point = the point
//   "display" (window) -> the handle; a marker at the point in the modelling window
//   "script" (FILE *fd) -> the handle; writes "define point <name> = { x y z }" and a line end
// Inherited: "free" (releases name, coordinate and object), "name" and the other selectors of
// "GeoObject".

#include "Geo/geo_object.h"

struct PointPart {
  int empty;
};

struct PointRec {
  OdcCorePart core;
  GeoObjectPart gobj;
  PointPart point;
};

ODC_DECLARE_CLASS(Point);

#endif
