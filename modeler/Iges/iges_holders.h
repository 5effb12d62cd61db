#ifndef ZR_IGES_HOLDERS_H
#define ZR_IGES_HOLDERS_H

// The holders of an IGES file's topology while its parameter section is read: plain
// containers of the object/message layer, direct subclasses of "Object". Each copies the
// arrays it is given by "new" and answers queries by index; every indexed query checks its
// index against its count and answers 0 (results left unset) outside it, 1 inside. Results are
// given through pointers the sender passes. They hold object handles of other holders or of
// model objects (0 for none), never IGES pointers, except the surface of IgesTrimParamSurf
// (its entity index). "free" releases a holder's arrays, never the objects they name.
//
//   IgesTopology        "new" () room for 100; "addObject" (obj); "getNumberOfObjects" -> n;
//                       "getObject" (int i) -> obj, 0 outside 0..n-1; "free"
//   IgesCompCrv         "new" (int n, OdcObject *members); "getNumEntities" -> n;
//                       "getEntity" (int i) -> member or 0; "free"
//   IgesCrvOnParamSurf  "new" (surface, param curve, model curve, int create type, int pref);
//                       "getCurve" (OdcObject *surf, *param, *curve, int *create, int *pref)
//   IgesEdge            "new" (int n, OdcObject *curves, OdcObject *lists[2n],
//                       int *numbers[2n]); "getNumEdges"; "getEdge" (int i, OdcObject *curve,
//                       OdcObject lists[2], int numbers[2]) -> 1 or 0; "free"
//   IgesFace            "new" (int n, OdcObject *loops, surface, int outer);
//                       "getNumLoops"; "getLoop" (int i, OdcObject *surf, OdcObject *loop,
//                       int *outer: the flag for loop 0, else 0) -> 1 or 0; "free"
//   IgesLoop            "new" (int n, OdcClass *classes, OdcObject *lists, int *positions,
//                       int *orient); "getNumEdges"; "getEdge" (int i, OdcClass *,
//                       OdcObject *list, int *pos, int *orient) -> 1 or 0; "free"
//   IgesMsbo            "new" (int n, OdcObject *shells, int *orient, int mat);
//                       "getNumShells"; "getShell" (int i, OdcObject *, int *) -> 1 or 0;
//                       "getMaterial" -> mat; "free"
//   IgesShell           "new" (int n, OdcObject *faces, int *orient); "getNumFaces";
//                       "getFace" (int i, OdcObject *, int *) -> 1 or 0; "free"
//   IgesTrimParamSurf   "new" (int surface index, int n, OdcObject *bounds); "getNumBounds";
//                       "getSurface" -> index; "getBound" (int i) -> bound or 0; "free"
//   IgesVertex          "new" (int n, double *x, double *y, double *z); "getNumVertex";
//                       "getVertex" (int i, double *x, double *y, double *z) -> 1 or 0; "free"
//   SurfRev             "new" (int n, axis, OdcObject *generatrices, double *start,
//                       double *finish); "getSurf" (int *n, OdcObject *axis, OdcObject **gen,
//                       double *start, double *finish); "setTrans" (double r[9], double t[3]);
//                       "getTrans" (double **r, double **t); "free"

#include "Odcp/odc_object.h"

ODC_DECLARE_CLASS(IgesTopology);
ODC_DECLARE_CLASS(IgesCompCrv);
ODC_DECLARE_CLASS(IgesCrvOnParamSurf);
ODC_DECLARE_CLASS(IgesEdge);
ODC_DECLARE_CLASS(IgesFace);
ODC_DECLARE_CLASS(IgesLoop);
ODC_DECLARE_CLASS(IgesMsbo);
ODC_DECLARE_CLASS(IgesShell);
ODC_DECLARE_CLASS(IgesTrimParamSurf);
ODC_DECLARE_CLASS(IgesVertex);
ODC_DECLARE_CLASS(SurfRev);

#endif
