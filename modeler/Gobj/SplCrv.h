#ifndef ZR_SPLCRV_H
#define ZR_SPLCRV_H

// "SplCrv": the interpolating cubic B-spline curve through n >= 2 points, parameter u in 0..1
// (interpolation point i at u = i / (n - 1)). The GeoObject coordinates are its control net
// (n + 2 points with the phantom ends).
//   factory "new" (int n, GeoCoord *pts, char *name), "xDR_Read" (ZarCurveClass *)
//   "reNew" (p0, p1), "getNumSegments" -> int, "isInOctTree", "setInOctTree",
//   "clearInOctTree", "getCentroid", "evaluate" (float *u, GeoCoord *), "length" (float *),
//   "tangent" (float *u, GeoCoord *), "normal" (float *u, GeoCoord *), "normTriad" (float *u,
//   tangent, normal, binormal), "sweepAlongCurve" (float *u, GeoCoord *tangent, GeoCoord
//   *normal, path curve) -> a new SplPatch of the curve swept along the path (the curve itself
//   when tangent and normal are not at right angles), "report", "getParAtPoint" (GeoCoord *,
//   float *) -> 1,
//   "display" (window), "duplicate" (name), "translate", "rotateAxis", "mirror", "script",
//   "hitTest" -> int, "hitCentroid" -> int (factor 4), "hitBox" -> int, "findParameter"
//   (GeoCoord *, float *u) -> 1, "uniformParam", "fineTuneGeometry" (GeoCoord *, float *tol),
//   "xDR_Write" (ZarCurveClass *, int grp), "free"
//
// "ArcCrv": a circular arc as the spline through samples 0.2 radian apart, with its centre.
//   factories (0 when there is no arc): "new" (first, last, center, name) the short way;
//   "new180Arc" (first, last, center, mid_arc, name) a half circle turning towards mid_arc;
//   "newBigArc" (first, last, center, name) the long way; "newClosed" (first, quarter, center,
//   name) a full circle turning towards quarter.

#include "Gobj/GeoObject.h"

struct SplCrvPart {
  int num_coord;           ///< interpolation points n
  GeoCoordList coord_list; ///< owned copy of the interpolation points
  float *u;                ///< owned knots, n + 4
  int num_segs;            ///< n - 1
  int extnd_segs;          ///< n + 1, the net size for the evaluators
  GeoCoord centroid;
  int added_to_oct_tree;
};
struct SplCrvRec {
  OdcCorePart core;
  GeoObjectPart gobj;
  SplCrvPart crv;
};

struct ArcCrvPart {
  GeoCoord center;
  int big_arc;
  int closed;
};
struct ArcCrvRec {
  OdcCorePart core;
  GeoObjectPart gobj;
  SplCrvPart crv;
  ArcCrvPart arc;
};

ODC_DECLARE_CLASS(SplCrv);
ODC_DECLARE_CLASS(ArcCrv);

/// Kinds of arc for arc_coords.
enum ArcKind : int { kArcShort = 0, kArcBig = 1, kArcClosed = 2, kArcHalf = 3 };

/// The num_seg + 1 sample points of an arc from first about center (last is the end point,
/// or the turning point for the closed and the half circle), from the program allocator;
/// null with *num_seg 0 when first is the centre or first, last and centre are in a line.
GeoCoord *arc_coords(
    const GeoCoord *first, const GeoCoord *last, const GeoCoord *center, int arc, int *num_seg);

/// pt_out = center + R (pt_in - center), R the right-handed rotation by amount radians about
/// the unit axis; pt_out may be pt_in.
void RotateAboutAxis(const GeoCoord *pt_in,
                     const GeoCoord *center,
                     const GeoCoord *axis,
                     float amount,
                     GeoCoord *pt_out);

#endif
