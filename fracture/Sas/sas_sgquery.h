#ifndef SAS_SGQUERY_H
#define SAS_SGQUERY_H

// Geometric queries on geometry-level faces and edges, whatever geometry lies under them:
// points at parameters, closest parameters, tangents, triads and local systems, lengths,
// parameter ranges and centres, and the averaged normal at a crack vertex. Each query reads the
// entity's geometry descriptor; a kind of geometry a query does not handle leaves its output
// unchanged.

#include "Geo/geo_defs.h"
#include "Red/red_defs.h"

#include <cstdint>

/// Result of the queries that can fail.
enum sgBool : int32_t { sgFalse = 0, sgTrue = 1 };

/// Three vectors at a point: in the local systems n1 the first in-plane axis (or the edge
/// tangent), n2 the second, n3 the normal; a spline triad holds the raw parameter derivatives
/// as n1 and n2.
struct sgCoordSys {
  GeoPoint n1, n2, n3;
};

// ---- Edges (geometry-level) ----

/// Parameter range: [0, 1] for a line, the knot range for a B-spline curve; 1 when written.
int segEdgeParBox(Edge *e, float *lo, float *hi);
/// The middle of the parameter range.
void segParCenter(Edge *e, GeoPointPar *t);
/// lo + *ratio·(hi − lo) over the parameter range.
GeoPointPar segRatioToPar(Edge *e, float *ratio);
/// Coordinates of the edge's first and second vertex.
void segLineEndPts(Edge *e, GeoPoint *p0, GeoPoint *p1);
/// The second vertex when the edge runs against its geometry, else the first.
void segStartVt(Edge *e, Vertex **v);
/// sgTrue when the edge's geometry-level record flags it opposite.
sgBool segOpposite(Edge *e);
/// Length from the edge geometry (0 without geometry).
float segLength(Edge *e);
void segPtAtPar(Edge *e, GeoPointPar *t, GeoPoint *pt);
/// Unit tangent at the parameter, components below 1e-6 set to 0 for a spline.
void segUnitTanAtPar(Edge *e, GeoPointPar *t, GeoPoint *tan);
/// sgTrue with the edge ratio when pt lies within 0.1 times the edge length of the edge.
sgBool segRatioAtPt(Edge *e, GeoPoint *pt, float *ratio);
sgBool segClstParToPt(Edge *e, GeoPoint *pt, GeoPointPar *t);
sgBool segUnitTanAtPt(Edge *e, GeoPoint *pt, GeoPoint *tan);
/// Tangent n1 (turned for an opposite edge), normal n3 of the first face's local system there
/// and n2 = n3 × n1; nine zeros for a wire edge or when the face point is not found.
void segLocalSys(Edge *e, GeoPointPar *t, sgCoordSys *sys);

// ---- Faces (geometry-level) ----

sgBool sgOpposite(Face *f);
/// Diagonal of the face's model box.
float sgLength(Face *f);
/// Centre of the face's parameter box.
void sgParCenter(Face *f, GeoSurfPar *par);
void sgPtAtPar(Face *f, GeoSurfPar *par, GeoPoint *pt);
/// sgTrue with the parameters of the closest surface point within *tol; a Bezier surface
/// that accepted the point within 1.5·*tol widens *tol. The modeler's form takes its own
/// tolerance from the face's size and neither reads nor writes *tol (null allowed).
sgBool sgClstParToPt(Face *f, GeoPoint *pt, GeoSurfPar *par, float *tol);
/// Plane: its unit axes and normal; spline: the raw derivatives and the unit normal, components
/// below 1e-6 set to 0.
void sgUnitTriadAtPar(Face *f, GeoSurfPar *par, sgCoordSys *sys);
/// The triad at the closest parameters, within 0.05 times the shortest edge, with n1 made unit
/// and n2 = n3 × n1.
sgBool sgUnitTriadAtPt(Face *f, GeoPoint *pt, sgCoordSys *sys);
/// The local system at the parameters: normal turned for an opposite face, n1 rotated about it
/// by the face's rotation angle, n2 = n3 × n1.
void sgLocalSys(Face *f, GeoSurfPar *par, sgCoordSys *sys);
/// Running mean of the unit normals of the main-side and symmetric crack faces at the vertex;
/// the number of faces used (0 leaves normal unchanged).
int sasAvgNormAtVt(Vertex *v, GeoPoint *normal);

#endif
