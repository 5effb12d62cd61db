#ifndef CRK_SUBCRK_H
#define CRK_SUBCRK_H

// The three kinds of three-dimensional crack that differ from "ThreeDCrk" in how they are made
// (subclasses of it; every selector they do not list is inherited):
//
// "SurfCrk": a surface crack nucleated from collected crack edges and front points. Made and
// stored as a three-dimensional crack (type 1, a "ThreeDCrack_" name), so a saved model reads
// it back as a "ThreeDCrk".
//   "initiatePartThru" (CrkNclDsc *crkdata, Vertex **corners (two), Intrp_pts *frntpts)
//   "initiatePennySurf" (CrkNclDsc *crkdata, Vertex *corner, Intrp_pts *frntpts)
//   "initiateSurfLoop" (CrkNclDsc *crkdata, Intrp_pts *frntpts)
//     -> the nucleation's answer; the front is rebuilt and the split marks cleared either way.
//
// "InternCrk": an embedded penny crack; made and stored as a three-dimensional crack as well.
//   "initiatePennyIntern" (double *tol, GeoPoint *center, GeoPoint *points (four))
//     -> the nucleation's answer.
//
// "SymCrk": a crack in a plane of symmetry of the model; keeps type 4 and its "SymCrack_" name.
//   "initiate" (gblFaceCollection *faces, gblEdgeCollection *edges, gblEdgeCollection *front)
//     -> 1, or 0 at the first definition that fails (those before it stay)
//   "deleteCrack" (Edge *crk_edge) -> removes the crack's codes and the interface faces of the
//     regions around crk_edge; the faces are not glued back and the object stays. 1 or 0.
//   "propagateFront", "showNewFront", "growCrack", "tearMoreFaces", "merge" -> 0 with a message:
//     such a crack cannot grow or merge.
//
// The factories answer "new" () and "read" (fp, ascii, ok, vers) as that of "ThreeDCrk".

#include "CrkObj/crk_threed.h"

struct SurfCrkPart {
  int empty;
};
struct InternCrkPart {
  int empty;
};
struct SymCrkPart {
  int empty;
};

struct SurfCrkRec {
  OdcCorePart core;
  CrackPart crack;
  ThreeDCrkPart threed;
  SurfCrkPart surf;
};
struct InternCrkRec {
  OdcCorePart core;
  CrackPart crack;
  ThreeDCrkPart threed;
  InternCrkPart intern;
};
struct SymCrkRec {
  OdcCorePart core;
  CrackPart crack;
  ThreeDCrkPart threed;
  SymCrkPart sym;
};

ODC_DECLARE_CLASS(SurfCrk);
ODC_DECLARE_CLASS(InternCrk);
ODC_DECLARE_CLASS(SymCrk);

#endif
