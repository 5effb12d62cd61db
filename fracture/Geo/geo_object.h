#ifndef GEO_OBJECT_H
#define GEO_OBJECT_H

// "GeoObject": the class of the object/message layer for a named list of 3D coordinates, the
// base of the program's geometric object classes. Reached by message only:
//
//   factory "new" (unsigned num_coords, GeoCoordList coords or null, char *name) -> handle:
//     copies of the coordinates (zeros without coords) and of the name; a null name makes
//     nothing and gives 0.
//   "tolerance" (float *tol)            0.0001 x the distance of the first two coordinates
//   "translate" (GeoCoord *trans)        adds trans to every coordinate
//   "rotate" (GeoCoord *rot)             not implemented: prints so, changes nothing
//   "rotateAxis" (OdcObject aLine, float *theAngle)
//                                        rotates (radians, right-handed) about the line that
//                                        aLine gives through "tangent" and "getReference"
//   "hitTest" (GeoPick pick_vect, float *coord) -> 1 and the pick-line parameter of the first
//                                        coordinate within the pick tolerance, else 0
//   "maxAndMin" (GeoCoord *max, GeoCoord *min)
//                                        componentwise box; 0, nothing written, when empty
//   "printCoords" (FILE *fd)             one "\t{ x, y, z }" a line, separated by ","
//   "duplicate" (char *name) -> handle   a copy with its own coordinates and the given name
//   "free"                               frees coordinates, name and object
//   "name" -> char *                     the object's name
// Those that return nothing else return the object. Instance items for "&...": "name",
// "num_c", "coords". The instance owns its name and coordinates.

#include "Geo/geo_pick.h"
#include "Odcp/odc_object.h"

struct GeoObjectPart {
  CharPtr name;        ///< owned copy
  unsigned num_c;      ///< number of coordinates
  GeoCoordList coords; ///< owned array of num_c coordinates; null when num_c is 0
};

/// The instance record.
struct GeoObjectRec {
  OdcCorePart core;
  GeoObjectPart gobj;
};
typedef GeoObjectRec *GeoObject;

ODC_DECLARE_CLASS(GeoObject); // GeoObjectClassRec, GeoObjectFactoryRec, GeoObjectClass

#endif
