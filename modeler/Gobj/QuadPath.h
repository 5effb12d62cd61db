#ifndef ZR_QUADPATH_H
#define ZR_QUADPATH_H

// "QuadPath" and "TriPath" (TriPath.h): short-lived loops of four (three) boundary curves from
// which the model blends a patch; never items of a model. A loop refers to its curves and never
// frees them; a blended patch belongs to the caller. Refusals go to standard output. Messages:
//
//   factory "new" (char *name) -> an empty loop with room for four (three) curves
//   "addCurve" (curve) -> the loop, or 0 when the curve is refused (the loop unchanged): the loop
//     is full, the curve does not meet the end of the loop, or the last curve does not close it
//   "blendPatch" (char *name) -> the patch blended from a complete loop of single-curve sides: a
//     SplPatch of the Coons grid for four sides, a BzaPatch for three
//   "blendPatchData" (PatchData *, char *name) -> the patch of a loop whose sides hold several
//     curves, their junctions marked as extra points, or 0 when the sides cannot be divided
//   "duplicate" (char *name) -> a new loop of the same class with the same curves
//   "reverseOrder": the loop runs the other way; "script" (FILE *) the "define path" line;
//   "name" -> char *; "free" (not the curves)

#include "Geo/geo_pick.h"
#include "Odcp/odc_object.h"

/// Direction in which a loop runs along one of its curves.
typedef int Orientation;
inline constexpr Orientation OrientAlong = 1, OrientAgainst = 0;

/// A closed loop of ncrv curves, side after side (nseg[i] curves on side i), with their
/// orientations; ncorner sides (4 or 3). The arrays belong to whoever filled the record.
struct PatchData {
  int ncrv;
  OdcObject *curves;
  int *orient;
  int nseg[4];
  int npts;
  OdcObject *points;
  int ncorner;
  OdcObject *corners;
};

/// 1 when each of the three coordinates of pta and ptb differs by at most tol, else 0.
int ComparePt(const GeoCoord *pta, const GeoCoord *ptb, float tol);

struct QuadPathPart {
  char *name;          ///< owned copy
  unsigned num_crv;    ///< curves entered so far
  unsigned room;       ///< entries of curves and orient
  OdcObject *curves;   ///< owned array; the curves are the model's
  Orientation *orient; ///< owned array
};
struct QuadPathRec {
  OdcCorePart core;
  QuadPathPart path;
};

ODC_DECLARE_CLASS(QuadPath); // QuadPathClassRec, QuadPathFactoryRec, QuadPathClass

#endif
