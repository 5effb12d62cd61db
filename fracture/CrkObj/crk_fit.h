#ifndef CRK_FIT_H
#define CRK_FIT_H

// Curve fitting through crack-front points: a dense matrix with pivoted LU, least-squares
// polynomial space curves over the uniform parameter u = k / (n - 1), least-squares piecewise
// cubic Hermite space curves over chord length (open or closed), their evaluation, fit sums and
// a three-point running smoother. All memory comes from utl_calloc and goes back via utl_free.
// Diagnostics go out by the echo rule, one line each.

#include "Geo/geo_defs.h"
#include "Utl/mtx.h"

/// One stretch of consecutive points; len is the sum of the chords between them.
struct HermSegment {
  int n_pts;
  float *x, *y, *z;
  float len;
};

/// Piecewise cubic Hermite curve: coefficient 2i is the position at node i, 2i+1 the tangent
/// (per unit of the interval's local parameter s), nodes 0..n_intv; a closed curve carries the
/// two constraint multipliers after them. Interval i has length len[i].
struct HermPoly {
  int n_intv;
  double *x_coef, *y_coef, *z_coef;
  float *len;
};

/// Points of one piece of a piecewise polynomial fit, and its order + 1 coefficients.
struct PolySegment {
  int n_pts;
  GeoPoint *pts;
};
struct PolySegCoefs {
  GeoPoint *coefs;
};

/// Least-squares polynomial of the given order through n points at u = k / (n - 1), as
/// order + 1 coefficient points. 0 (coefs untouched) when n < order + 1 or singular.
int FitPolyToCoords(int order, int n, const GeoPoint *points, GeoPoint *coefs);
/// P(*u) = sum of coefs[i] *u^i; always 1.
int EvaluatePoly(int order, const GeoPoint *coefs, const float *u, GeoPoint *out);
/// out[k] = P(k / (n - 1)) for k = 0..n-1 (P(0) when n is 1); always 1.
int EvaluatePolyAll(int n, int order, const GeoPoint *coefs, GeoPoint *out);

/// Least-squares Hermite curve through n_intv segments (closed: last node = node 0 in
/// position and tangent). Allocates hp's len and coefficient arrays, which the caller frees
/// with utl_free whether or not the fit succeeded; 0 when n_intv < 1 (arrays left null) or
/// when the system is singular.
int DetermineHermPolyCoefs(int n_intv, const HermSegment *segs, HermPoly *hp, int closed);
/// Adds the normal equations of hp->n_intv segments into mtx and the right-hand sides; 1.
int HermPolyCoefs(
    const HermSegment *segs, const HermPoly *hp, Matrix mtx, double *rx, double *ry, double *rz);
/// The curve at every input point, one output per point with shared segment ends written
/// once: 1 + sum of (n_pts - 1) points; always 1.
int EvaluateHermPoly(int n_intv, const HermSegment *segs, const HermPoly *hp, GeoPoint *out);
/// The curve on one interval at chord parameter *c (0 at its start node, len at its end);
/// 0 (out untouched) for an interval outside 0..n_intv-1.
int EvaluateHermPolyAtPar(int interval, const HermPoly *hp, const float *c, GeoPoint *out);

/// Sum over the n points of the squared distances between actual and fitted; always 1.
int EvaluateCrvFit(int n, const GeoPoint *actual, const GeoPoint *fitted, float *out);
/// Squared distance at the last point plus that at the first (0 when n < 1); always 1.
int EvaluateEndFit(int n, const GeoPoint *actual, const GeoPoint *fitted, float *out);
/// Smooths eta over csi by three-point running least-squares lines; n < 5 leaves eta and
/// prints a diagnostic. Three points of one abscissa take their mean. Always 1.
int Linear3PtRunAvg(int n, const float *csi, float *eta);
/// Least-squares intercept and slope of y over x; 0 (outputs untouched) for n < 2 (with a
/// diagnostic) or when all x are equal.
int LinearFit(const float *x, const float *y, int n, float *intercept, float *slope);
/// Coefficient of determination 1 - SSres / SStot of fitted against actual; 1 when both
/// sums are 0, 0 when only SStot is.
float R_Squared(int n, const float *actual, const float *fitted);

#endif
