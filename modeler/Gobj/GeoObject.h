#ifndef ZR_GEO_OBJECT_H
#define ZR_GEO_OBJECT_H

// "GeoObject": base class of every geometric item of a model (points, curves, planes and
// patches): a name, a list of coordinates, string attributes and the group that holds the
// item. Reached by message only:
//
//   factory "new" (int num_coords, GeoCoord *coords or NULL, char *name) -> handle: copies of
//     the coordinates (zeros without coords) and of the name (NULL stays NULL)
//   "tolerance" (float *tol)          0.001 x the distance of the first two coordinates, else 0
//   "translate" (GeoCoord *trans)     adds trans to every coordinate
//   "rotate" (GeoCoord *rot)          prints "not implemented yet", changes nothing
//   "rotateAxis" (OdcObject aLine, float *theAngle)
//                                     right-handed rotation by radians about aLine ("tangent",
//                                     "getReference"); a line without direction changes nothing
//   "hitTest" (GeoPick pick, float *t) -> 1 and the line parameter of the first coordinate
//                                     within the pick tolerance, else 0
//   "hitBox" (float eqns[6][4], int pick_type) -> 1 when no coordinate is outside (a x + b y +
//                                     c z + d > 0) of any of the six planes
//   "maxAndMin" (GeoCoord *max, GeoCoord *min)  componentwise box; needs a coordinate
//   "printCoords" (FILE *fd)          "\t{ %16.9g, %16.9g, %16.9g }" lines separated by ","
//   "duplicate" (char *name) -> handle  same class, coordinates and the new name; neither the
//                                     attributes nor the group
//   "mirror" (int axis, float *value, int *on_plane)  reflection in coordinate[axis] = value
//   "setStringAtt" (char *att, char *value) / "rmvStringAtt" (char *att)
//   "getStringAtt" (char *att) -> char * or NULL / "hasStringAtt" (char *att, char *value)
//   "script" (FILE *fd)               "{ {name value} ... }" without a line end; nothing
//                                     without attributes
//   "free"  "name" -> char *  "setGroup" (OdcObject)  "getGroup" -> OdcObject
//   "equalTo" (OdcObject check) -> 1 when both have the same coordinates exactly
// Those that return nothing else return the object. The instance owns its name, coordinates
// and attribute array; the attribute strings stay interned for the whole run.

#include "Geo/geo_pick.h"
#include "Odcp/hash.h"
#include "Odcp/odc_object.h"

/// One attribute slot; att_name 0 marks a free slot.
struct _AttsList {
  Scode att_name;
  int att_type; ///< 1: a string value; 0 in a free slot
  union {
    Scode att_str;
    OdcObject att_obj;
  } value;
};
typedef _AttsList *AttsList;

struct GeoObjectPart {
  CharPtr name;        ///< owned copy
  unsigned num_c;      ///< number of coordinates
  GeoCoordList coords; ///< owned array of num_c coordinates
  int num_atts;        ///< slots in use, freed slots included
  int num_alloc;       ///< capacity of attributes; 0 before the first attribute
  AttsList attributes; ///< owned; NULL before the first attribute
  OdcObject group;     ///< the holding group, 0 for none
};

/// The instance record; subclasses append their parts.
struct GeoObjectRec {
  OdcCorePart core;
  GeoObjectPart gobj;
};
typedef GeoObjectRec *GeoObject;

ODC_DECLARE_CLASS(GeoObject); // GeoObjectClassRec, GeoObjectFactoryRec, GeoObjectClass

#endif
