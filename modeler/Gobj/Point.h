#ifndef ZR_POINT_H
#define ZR_POINT_H

// "Point": a named point of a model (a GeoObject with one coordinate).
//   factory "new" (GeoCoord *point, char *name), "xDR_Read" (ZarPointClass *rec)
//   "isInOctTree" -> int, "setInOctTree", "clearInOctTree", "getCentroid" (GeoCoord *),
//   "location" (GeoCoord *), "hitCentroid" (GeoPick, float *coord) -> int (factor 10),
//   "display" (window: "addPoints" 1), "duplicate" (char *name) -> handle,
//   "script" (FILE *), "scriptPts" (FILE *), "xDR_Write" (ZarPointClass *, int grp), "free"
//
// "Line": a named straight segment P0 (u = 0) to P1 (u = 1); its centroid is its midpoint and
// follows every change of the end points.
//   factory "new" (GeoCoord *p0, GeoCoord *p1, char *name), "xDR_Read" (ZarCurveClass *)
//   "reNew" (p0, p1), "getCentroid", "isInOctTree", "setInOctTree", "clearInOctTree",
//   "evaluate" (float *u, GeoCoord *), "length" (float *), "tangent" (float *u, GeoCoord *),
//   "getReference" (GeoCoord *), "getNumSegments" -> 1, "sweepAlongCurve" (u, tangent,
//   normal, curve) -> patch or the line, "report", "getParAtPoint" (GeoCoord *, float *) -> 1,
//   "display" (window), "duplicate" (name), "script" (FILE *), "hitTest" (GeoPick, float *)
//   -> int, "hitCentroid" (factor 3), "hitBox" (float eqns[6][4], int pick_type) -> int,
//   "intersectPlane" (GeoPlanEqn *, GeoCoord *) -> int, "findParameter" (GeoCoord *,
//   float *u) -> int, "uniformParam", "fineTuneGeometry" (GeoCoord *coord, float *tol),
//   "xDR_Write" (ZarCurveClass *, int grp), "free"; also "translate", "rotateAxis", "mirror".

#include "Gobj/GeoObject.h"

struct PointPart {
  int added_to_oct_tree;
};
struct PointRec {
  OdcCorePart core;
  GeoObjectPart gobj;
  PointPart point;
};

struct LinePart {
  GeoCoord centroid;
  int added_to_oct_tree;
};
struct LineRec {
  OdcCorePart core;
  GeoObjectPart gobj;
  LinePart line;
};

ODC_DECLARE_CLASS(Point);
ODC_DECLARE_CLASS(Line);

#endif
