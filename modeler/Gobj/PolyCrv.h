#ifndef ZR_POLYCRV_H
#define ZR_POLYCRV_H

// "PolyCrv": the vector polynomial C(u) = sum coefs[k] u^k over u in 0..1, fitted by least
// squares or given by its coefficients. Its GeoObject coordinates are zero points that only
// size it (n + 2 for a fit, order + 1 from coefficients).
//   factory "new" (int order, int n, GeoCoord *pts, char *name) -> 0 (echoed) when n <
//     order + 1; "newFromCoefs" (int order, GeoCoord *coefs, char *name): copies order + 1
//   "tolerance" (float *), "getNumSegments" -> int, "order" -> int, "evaluate" (float *u,
//   GeoCoord *), "report", "display" (window), "duplicate" (name), "script" (FILE *),
//   "hitTest" (GeoPick, float *) -> int (its two end points only), "uniformParam", "free";
//   the centroid (C(0.5)) and octree flag selectors of every item. No binary-file record.
//
// "Plane": the unbounded plane a + u b + v c through three points (b, c unit and at right
// angles), never an item of a model.
//   factory "new" (GeoCoord *p1, GeoCoord *p2, GeoCoord *p3, char *name) -> 0 when the points
//     are coincident or collinear
//   "evaluate" (float *u, float *v, GeoCoord *), "normal" (GeoCoord *), "reverse" (c := -c for
//   evaluate and normal only), "hitTest" (GeoPick, float *) -> int, "intersect" (curve,
//   GeoCoord *, float *par) -> int, "display" (window), "script" (nothing), "parametricForm"
//   (GeoPlane *)

#include "Gobj/GeoObject.h"

#include "Geo/geo_defs.h"

struct PolyCrvPart {
  int order;
  GeoCoordList coefs; ///< owned, order + 1 vectors in ascending powers
  GeoCoord centroid;
  int added_to_oct_tree;
};
struct PolyCrvRec {
  OdcCorePart core;
  GeoObjectPart gobj;
  PolyCrvPart poly;
};

struct PlanePart {
  GeoPlane plane;
};
struct PlaneRec {
  OdcCorePart core;
  GeoObjectPart gobj;
  PlanePart pln;
};

ODC_DECLARE_CLASS(PolyCrv);
ODC_DECLARE_CLASS(Plane);

/// Least-squares coefficients of degree order through n points at u = i / (n - 1) into xcoef,
/// ycoef, zcoef (order + 1 each); all 0 when n < order + 1 or the normal equations are singular.
void DetermineCoefs(
    int order, int n, const GeoCoord *coords, double *xcoef, double *ycoef, double *zcoef);

#endif
