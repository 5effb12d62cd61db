#ifndef ZR_PLNPATCH_H
#define ZR_PLNPATCH_H

// The patch protocol that every patch class of a model answers, and "PlnPatch", the planar
// polygon patch given by its corners (at least three; no planarity test: its plane is that of
// the first three corners).
//
//   factory "new" (int num_pts, GeoCoord *coords, char *name), "xDR_Read" (ZarPatchClass *)
//   "isInOctTree" -> int, "setInOctTree", "clearInOctTree"
//   "insertExtraPoints" (int num, int *pts)        ignored by a planar patch
//   "returnExtraPoints" (int *num, int **pts)      count 0, the pointer untouched
//   "boundCurves" (int *num, GeoCurve **curves)    one two-point curve per edge; caller frees
//   "overlayCurve" (GeoCoord pts[2], GeoCurve *) -> 1  the straight segment
//   "getCentroid" (GeoCoord *), "evaluate" (float *u, float *v, GeoCoord *),
//   "normal" (GeoCoord *), "duplicate" (char *name) -> handle, "reverse", "translate",
//   "rotateAxis" (line, float *angle), "mirror" (int axis, float *value, int *on_plane),
//   "hitTest" (GeoPick, float *coord) -> int, "hitCentroid" (GeoPick, float *) -> int
//   (factor 5), "hitBox" (float eqns[6][4], int pick_type) -> int,
//   "intersect" (curve, GeoCoord *coord, float *par, int ignore_flg, GeoCoord *ignore) -> int,
//   "maxAndMin" (GeoCoord *max, GeoCoord *min), "report" (FILE *, int type),
//   "interpPoints" (GeoCoord **coords, int *num)   all vertices in boundary order; caller frees
//   "display" (window, int surface, int normals, int type), "corners" (int *num, GeoCoord[4]),
//   "tolerance" (float *), "script" (FILE *), "setInteriorFlag" (int), "getInteriorFlag",
//   "setMaterial" (int), "getMaterial", "reverseNormal", "setNormal" (int), "getNormal",
//   "xDR_Write" (ZarPatchClass *, int grp), "free"

#include "Gobj/GeoCurve.h"
#include "Gobj/GeoObject.h"

struct PlnPatchPart {
  GeoPlane plane; ///< corner 0, corner 1 - corner 0, corner 2 - corner 0
  GeoPoly poly;   ///< frame and an owned copy of the corners
  int interior;
  int material;
  int normal_dir; ///< 0 unset, 1 failed as exterior face, 2 added as exterior face
  GeoCoord centroid;
  int added_to_oct_tree;
};
struct PlnPatchRec {
  OdcCorePart core;
  GeoObjectPart gobj;
  PlnPatchPart pln;
};

ODC_DECLARE_CLASS(PlnPatch);

#endif
