#ifndef HERMITE_H
#define HERMITE_H

// K against crack length for the life integrators: a piecewise cubic Hermite curve from the
// origin through the history points, looked up by crack length or by K; and a cubic spline
// over arc length with two searches along it.

#include "Ftg/FtgLife.h"

/// One coordinate of one segment: a0 + a1 t + a2 t^2 + a3 t^3, t in [0, 1].
struct HermiteCoef {
  double a0, a1, a2, a3;
};

/// Nodes 0 (the origin) .. num_segs (the history points); from the C library's allocator,
/// released only by HermiteFree.
struct HermiteDataRec {
  int num_segs;
  int cur_seg_x;      ///< segment of the last lookup by crack length
  int cur_seg_y;      ///< segment of the last lookup by K
  int extrap_to_zero; ///< always 1
  double *x, *y;      ///< num_segs + 1 nodes: crack length, K
  HermiteCoef *x_coefs, *y_coefs;
};
typedef HermiteDataRec *HermiteData;

/// Tangent rules of HermiteInit.
enum HermiteTangents : int {
  /// Monotone slopes dK/da at the history points (crack lengths must increase, the first
  /// above 0) with the crack length linear on each segment; the segment from the origin
  /// grows like sqrt(a). Other histories take the averaged chords.
  HERMITE_MONOTONE = 0,
  /// Averaged chords at interior nodes, (0, 2 K_0) at the origin, the last chord at the end.
  HERMITE_CHORDS = 1
};
/// Chooses the tangent rule of later HermiteInit calls; answers the previous one.
int HermiteSetTangents(int rule);

/// Curve through (0, 0) and the num_pts points (x, y); null for num_pts < 1 or null arrays.
HermiteData HermiteInit(int num_pts, const double *x, const double *y);
/// The cubic and its derivative a1 + 2 a2 t + 3 a3 t^2 at t.
void HermiteEvaluate(const HermiteCoef *coef, double t, double *value);
void HermiteDerivEvaluate(const HermiteCoef *coef, double t, double *value);
/// 0 and K at crack length x, or -1 (y unset) outside [0, last crack length].
int HermiteFindY(HermiteData h, double x, double *y);
/// 0 and the smallest crack length found where the curve takes K value y, searching the
/// segments from the origin on; -1 (x unset) when no segment reaches y.
int HermiteFindX(HermiteData h, double y, double *x);
/// Releases the curve; null does nothing.
void HermiteFree(HermiteData h);
/// Evaluates every segment at t = 0, 0.05, ... below 1; answers num_segs (0 for null).
int HermitePlot(HermiteData h);

/// Arc-length spline through the origin (while the module switch is on) and the history.
struct SplineDataRec {
  int num_segs, extrap_to_zero, linear_flg;
  double *seg_lengths; ///< chord lengths
  double *a, *b, *c;   ///< diagonals of the tangent system
  double *r1, *r2;     ///< its right-hand sides for crack length and K
  double *u, *v;       ///< node tangents da/ds and dK/ds
  double *tmp;         ///< elimination factors
  double *ca, *K;      ///< node crack lengths and K values
};
typedef SplineDataRec *SplineData;

/// The spline of hist and its total arc length; null for an empty history or a zero chord
/// ("SplineInterpInit : Singular Spline system" for a singular tangent system). Program
/// allocator; release with SplineFree.
SplineData SplineInterpInit(FtgKvsAData hist, double *total_len);
/// K and crack length at arc length s; 0 (nothing written) beyond the total length or below 0.
int SplineInterp(SplineData sp, double s, FtgKvsAData hist, double *K, double *a);
/// Null does nothing.
void SplineFree(SplineData sp);
/// Point of the spline of hist whose crack length is ra: the secant iteration count (> 0)
/// with its crack length, K and arc length; minus the count after more than 100 iterations;
/// 0 (nothing written) when hist has no spline or ra lies beyond it.
int FtgFindDK(double ra, FtgKvsAData hist, double *a, double *K, double *s);
/// The same for the point where K / (1 - R) reaches rK (R below 1); *K is K / (1 - R) there.
int FtgFindA(double rK, FtgKvsAData hist, double R, double *a, double *K, double *s);

#endif
