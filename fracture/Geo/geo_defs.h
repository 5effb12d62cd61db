#ifndef GEO_DEFS_H
#define GEO_DEFS_H

// Geometric primitives: vectors, lines, planes in three forms, planar polygons, rotations,
// intersections, closest points, angles, small matrix inverses and a least-squares plane, all in
// single precision on caller-owned records, plus a few double-precision segment and triangle
// tests. Nothing here allocates; the only state is the global tolerance that every tolerant
// test reads (1e-10 at start; callers save it, set their own and restore it).
//
// Degenerate input that no check covers (a zero vector to normalise, a zero line direction,
// collinear points for a plane equation, an empty point set) yields non-finite values.

/// A point or a vector.
struct GeoPoint {
  float x, y, z;
};
static_assert(sizeof(GeoPoint) == 3 * sizeof(float), "GeoPoint is passed as float[3]");

/// Parameter along a line or a curve.
using GeoPointPar = float;

/// Parameters on a plane or a surface.
struct GeoSurfPar {
  float u, v;
};

/// The line d + t·e; e is not normalised (from two points it is their difference).
struct GeoLine {
  GeoPoint d, e;
};

/// The plane a + u·b + v·c (origin and two spanning vectors).
struct GeoPlane {
  GeoPoint a, b, c;
};

/// Origin, unit in-plane axes u and v, unit normal n, with n × u = v.
struct GeoNormPlane {
  GeoPoint a, u, v, n;
};

/// The plane a·x + b·y + c·z + d = 0.
struct GeoPlanEqn {
  float a, b, c, d;
};

/// A planar polygon with its frame; the frame is its GeoNormPlane part, so a polygon is passed
/// wherever a framed plane is asked for. The vertex array belongs to whoever filled it.
struct GeoPoly : GeoNormPlane {
  int n_verts;
  GeoPoint *verts;
};

enum GeoStatus : int { GeoInvalid = 0, GeoValid = 1 };
enum GeoPredicate : int { GeoFalse = 0, GeoTrue = 1 };
enum GeoPtTest : int { GeoAbove = 0, GeoOn = 1, GeoBelow = 2 };

// ---- Tolerance ----

/// Stores the tolerance read by every tolerant test.
void GeoSetTolerance(float tol);
/// Copies the current tolerance out.
void GeoGetTolerance(float *tol);

// ---- Vectors ----

float GeoDotProd(const GeoPoint *in0, const GeoPoint *in1);
/// out = in0 × in1; out may be one of the inputs.
void GeoCrossProd(const GeoPoint *in0, const GeoPoint *in1, GeoPoint *out);
/// (A × B) · C.
float GeoTripleProd(const GeoPoint *a, const GeoPoint *b, const GeoPoint *c);
/// GeoTrue when each of |x|, |y|, |z| is strictly below *tol.
GeoPredicate GeoNullVec(const GeoPoint *vec, const float *tol);
float GeoVecLen(const GeoPoint *vec);
/// out = vec / |vec|, without a test for a zero vector; out may be vec.
void GeoVecNormalize(const GeoPoint *vec, GeoPoint *out);
float GeoDist(const GeoPoint *p0, const GeoPoint *p1);
/// out = in0 − in1.
void GeoDiffVec(const GeoPoint *in0, const GeoPoint *in1, GeoPoint *out);
/// out = in0 + in1.
void GeoSumVec(const GeoPoint *in0, const GeoPoint *in1, GeoPoint *out);
/// out = *scal · in.
void GeoProdScalVec(const GeoPoint *in, const float *scal, GeoPoint *out);
/// out = *c0 · in0 + *c1 · in1.
void GeoLinCombVec(
    const GeoPoint *in0, const float *c0, const GeoPoint *in1, const float *c1, GeoPoint *out);
/// out = c0 · in0 + c1 · in1.
void GeoVecLinComb(float c0, const GeoPoint *in0, float c1, const GeoPoint *in1, GeoPoint *out);
/// The mean of *n points (*n must be positive).
void GeoCentroid(const int *n, const GeoPoint *pts, GeoPoint *out);
/// m[i][j] = a[i] · b[j].
void GeoDyadProd(const GeoPoint *a, const GeoPoint *b, float m[3][3]);
/// out = m · a; out may be a.
void GeoProdMatrVec(const float m[3][3], const GeoPoint *a, GeoPoint *out);

// ---- Lines and planes ----

/// d = p0, e = p1 − p0.
void GeoGenLine(const GeoPoint *p0, const GeoPoint *p1, GeoLine *line);
/// out = d + *t · e.
void GeoEvalLine(const GeoPointPar *t, const GeoLine *line, GeoPoint *out);
/// a = p0, b = p1 − p0, c = p2 − p0.
void GeoGenPlane(const GeoPoint *p0, const GeoPoint *p1, const GeoPoint *p2, GeoPlane *plane);
/// out = a + u·b + v·c.
void GeoEvalPlane(const GeoSurfPar *par, const GeoPlane *plane, GeoPoint *out);
/// Unit normal (p1 − p0) × (p2 − p0) and offset through p0; the points must not be collinear.
void GeoGenPlanEqn(const GeoPoint *p0, const GeoPoint *p1, const GeoPoint *p2, GeoPlanEqn *eqn);
/// Keeps a; u = b/|b|; n = u × c normalised; v = n × u.
void GeoPlanToNormPlan(const GeoPlane *plane, GeoNormPlane *norm_plane);
/// Framed plane through the point with the normalised normal and axes chosen from the normal.
void GeoPtNormToParPlan(const GeoPoint *pt, const GeoPoint *normal, GeoNormPlane *norm_plane);
/// Framed plane of an equation: origin on the first axis whose coefficient exceeds the tolerance.
void GeoPlanEqnToParPlan(const GeoPlanEqn *eqn, GeoNormPlane *norm_plane);
/// GeoAbove, GeoOn or GeoBelow by a·x + b·y + c·z + d against ± the tolerance.
GeoPtTest GeoSideofPlan(const GeoPlanEqn *eqn, const GeoPoint *pt);
/// GeoTrue when the point is within the tolerance of the origin or within a direction cosine
/// of 0.01 of the plane.
GeoPredicate GeoIsOnPlane(const GeoPoint *pt, const GeoNormPlane *norm_plane);
/// out = (vec·b)·b + (vec·c)·c (b, c taken as orthonormal); GeoInvalid, out untouched, when
/// both components are below the tolerance.
GeoStatus GeoProjVecPlane(const GeoPoint *vec, const GeoPlane *plane, GeoPoint *out);
/// The point d + t·e on the plane a + u·b + v·c, unbounded in t, u, v; GeoInvalid, outputs
/// untouched, when the line runs parallel to the plane.
GeoStatus GeoIntscLinePlane(
    const GeoLine *line, const GeoPlane *plane, GeoPoint *pt, GeoPointPar *t, GeoSurfPar *par);
/// Common perpendicular: line3 starts on line1 at *t1 with direction e1 × e2 and reaches line2
/// (at *t2) at *t3. GeoInvalid, outputs untouched, for parallel lines.
GeoStatus GeoPerpLine(const GeoLine *line1,
                      const GeoLine *line2,
                      GeoLine *line3,
                      GeoPointPar *t1,
                      GeoPointPar *t2,
                      GeoPointPar *t3);
/// Orthogonal projection on the unbounded line; t is not clamped; e must not be zero.
void GeoClstPtLine(const GeoLine *line, const GeoPoint *pt, GeoPoint *clst_pt, GeoPointPar *t);
/// Projection on the framed plane with its in-plane parameters.
void GeoClstPtNormPlane(const GeoNormPlane *norm_plane,
                        const GeoPoint *pt,
                        GeoPoint *clst_pt,
                        GeoSurfPar *par);
/// Distance from the point to its projection on the framed plane.
float GeoDistPtNormPlane(const GeoNormPlane *norm_plane, const GeoPoint *pt);
/// Least-squares plane of *n points, or the plane of the first non-collinear consecutive
/// triple when the fit is singular; GeoInvalid, eqn untouched, when there is none.
GeoStatus GeoLstSqrPlanEqn(const int *n, const GeoPoint *pts, GeoPlanEqn *eqn);

// ---- Polygons ----

/// Unit normal seen from which the vertices run clockwise; for a polygon without area
/// GeoInvalid, with the fan's cross-product sum left unnormalised in normal.
GeoStatus GeoPolyNormal(const int *n, const GeoPoint *verts, GeoPoint *normal);
/// Frame of the polygon: n as GeoPolyNormal, a = first vertex, u towards the last vertex,
/// v = n × u. The vertices are not stored. GeoInvalid, frame unchanged, when the normal fails.
GeoStatus GeoGenPoly(const int *n, const GeoPoint *verts, GeoNormPlane *frame);
/// Crossing rule on the polygon's own parameters (ray towards decreasing u).
GeoPredicate GeoIsInsidePoly(const GeoPoly *poly, const GeoSurfPar *par);
/// GeoTrue when the edge p0–p1 (polygon parameters) counts in the crossing rule for par.
GeoPredicate GeoIntscPolyLine(const GeoSurfPar *p0, const GeoSurfPar *p1, const GeoSurfPar *par);
/// GeoTrue when the point lies within the tolerance of some edge of the polygon.
GeoPredicate GeoIsOnPolyBdry(const GeoPoly *poly, const GeoPoint *pt);
/// The hit of the line on the polygon's plane, GeoValid when inside the polygon or on its
/// boundary; outputs untouched otherwise.
GeoStatus GeoIntscLinePoly(
    const GeoLine *line, const GeoPoly *poly, GeoPoint *pt, GeoPointPar *t, GeoSurfPar *par);
/// Projection on the polygon's plane (always written); GeoValid when the projection lies inside
/// or the given point lies on the boundary.
GeoStatus
GeoClstPtPoly(const GeoPoly *poly, const GeoPoint *pt, GeoPoint *clst_pt, GeoSurfPar *par);

// ---- Angles and rotations (angles in are degrees, angles out radians) ----

/// Rotation about the x, y or z axis by *angle degrees; out may be in.
void GeoRotateX(const float *angle, const GeoPoint *in, GeoPoint *out);
void GeoRotateY(const float *angle, const GeoPoint *in, GeoPoint *out);
void GeoRotateZ(const float *angle, const GeoPoint *in, GeoPoint *out);
/// Right-handed rotation about the normalised axis by *angle degrees; out may be in.
void GeoRotateAxis(const GeoPoint *axis, const float *angle, const GeoPoint *in, GeoPoint *out);
/// Angle in [0, 2π) from A to B about the line's direction; normalises A and B in place.
float GeoAngVecAboutLine(const GeoLine *line, GeoPoint *a, GeoPoint *b);
/// GeoAngVecAboutLine of p0 and p1, each taken relative to its foot on the line.
float GeoAngPtAboutLine(const GeoLine *line, const GeoPoint *p0, const GeoPoint *p1);
/// Unsigned angle in [0, π] between p0 − pivot and p1 − pivot.
float GeoAngPtAboutPt(const GeoPoint *pivot, const GeoPoint *p0, const GeoPoint *p1);

// ---- Small matrices and surface interpolation ----

/// b = a⁻¹; b is zeroed first and stays zero (GeoInvalid) when det a is exactly 0.
GeoStatus GeoInvert2x2(const float a[2][2], float b[2][2]);
GeoStatus GeoInvert3x3(const float a[3][3], float b[3][3]);
GeoStatus GeodInvert3x3(const double a[3][3], double b[3][3]);
/// out = Σ N_i · par_i over *n nodes.
void GeoSurfInterp(const int *n, const float *shape, const GeoSurfPar *par, GeoSurfPar *out);
/// jac = [[Σ dN/ds·u, Σ dN/ds·v], [Σ dN/dt·u, Σ dN/dt·v]] over *n nodes.
void GeoSurfJacob(
    const int *n, const float *dn_ds, const float *dn_dt, const GeoSurfPar *par, float jac[2][2]);

// ---- Double precision (fixed tolerance 1e-7) ----

/// Returns |v| and normalises v in place unless the length lies within ±1e-7.
double GeoNorm(double v[3]);
double GeoDot(const double u[3], const double v[3]);
/// n = (b − a) × (c − a); returns n.
double *GeoCross(const double a[3], const double b[3], const double c[3], double n[3]);
/// GeoCross passed through GeoNorm; returns n.
double *GeoCrossNorm(const double a[3], const double b[3], const double c[3], double n[3]);
/// 1 and the crossing point when the coplanar segments p1–q1 and p2–q2 cross, else 0 (pt
/// untouched).
int GeoSegSegIntersect(
    const double p1[3], const double q1[3], const double p2[3], const double q2[3], double pt[3]);
/// 0 when the segment u–v meets the triangle abc (unit normal n) other than at one of its
/// corners, 1 otherwise; the direction flag dir is not read.
int GeoTriSegIntersect(int dir,
                       const double n[3],
                       const double a[3],
                       const double b[3],
                       const double c[3],
                       const double u[3],
                       const double v[3]);

// ---- Planar points and segments ----

struct g2dPt {
  float x, y;
};

/// The segment p0–p1; its direction is p1 − p0.
struct g2dSeg {
  g2dPt p0, p1;
};

/// z component of the cross product of the two segments' directions.
void g2dXProd(const g2dSeg *s0, const g2dSeg *s1, float *out);
/// Dot product of the two segments' directions.
void g2dDotProd(const g2dSeg *s0, const g2dSeg *s1, float *out);
void g2dLen(const g2dSeg *seg, float *out);
void g2dLen2(const g2dSeg *seg, float *out);
void g2dMidPoint(const g2dSeg *seg, g2dPt *out);
/// The mean of n points (n must be positive).
void g2dCentroid(const g2dPt *pts, int n, g2dPt *out);
/// Included angle at p1 in degrees, 0 when p1 coincides with p0 or p2.
void g2dIncAngle(const g2dPt *p0, const g2dPt *p1, const g2dPt *p2, float *out);
/// Closest point on the unbounded line of the segment; (0, 0) for a segment whose squared
/// length is below 0.0001.
void g2dClstPtLine(const g2dSeg *seg, const g2dPt *pt, g2dPt *out);

#endif
