#ifndef FTGPREDICT_H
#define FTGPREDICT_H

// Crack-growth-rate laws of the fatigue tool: Forman-Newman-de Koning with its threshold,
// thickness toughness and crack-opening function, Paris, Sinh, Willenborg retardation, and
// the growth-rate curve of an FNK material. Inputs are in the units of the unit code (FtgUnits);
// the FNK constants are in their table's base units and converted here. No state is kept.

#include "Ftg/FtgLife.h"

/// Threshold range at crack length a and stress ratio R; 0 for null props or an unknown code.
int ThresholdDK(double a, double R, int units, FtgFNKMatProps props, double *DK_th);
/// Critical stress intensity for thickness t: K_Ic for prob_type 0, else the thickness fit.
/// 0 for null props or an unknown code.
int CritToughness(double t, int units, int prob_type, FtgFNKMatProps props, double *K_c);
/// FNK rate da/dN (length units of `units` per cycle) for range DK at length a, ratio R and
/// thickness t; 0 where the law gives no growth, with a line on standard output when DK
/// exceeds K_c. 0 (nothing written) for null props or an unknown code.
int FtgFNKGrowthRate(double DK,
                     double a,
                     double R,
                     double t,
                     int units,
                     int prob_type,
                     FtgFNKMatProps props,
                     double *dadN);
/// Paris rate C DK^n in the user's units; 0 for DK <= 0. 0 (nothing written) for null data.
int FtgParisGrowthRate(double DK, FtgParisData paris, double *dadN);
/// Sinh rate 10^(A sinh(B (log10 DK + C)) + D) in the user's units; 0 for DK <= 0.
int FtgSinhGrowthRate(double DK, FtgSinhData sinh_data, double *dadN);
/// Effective range and ratio of one cycle under Willenborg retardation (anal_type 1 plane
/// stress, else plane strain); *a_recover carries the overload zone and starts at 0.
/// 0 and nothing written for ys <= 0.
int FtgWillenborg(double Kmax,
                  double Kmin,
                  double a,
                  double ys,
                  int anal_type,
                  double *a_recover,
                  double *DK,
                  double *R);
/// Axis limits of the growth-rate curve for ratio R: threshold to (1 - R) K_c in x, powers of
/// ten below its start and above its end in y. 0, nothing written, when the curve is empty.
int FtgFNKLimits(FtgFNKMatProps props,
                 int units,
                 double R,
                 double thickness,
                 float *x0,
                 float *y0,
                 float *x1,
                 float *y1);
/// The 101 points of the growth-rate curve for ratio R (arrays of at least 101): the
/// threshold at miny, 99 log-spaced rates, (1 - R) K_c at maxy. 0, nothing written, when the
/// threshold is not below (1 - R) K_c.
int FtgFNKData(FtgFNKMatProps props,
               int units,
               double R,
               double thickness,
               double miny,
               double maxy,
               float *xdata,
               float *ydata,
               int *num_pts);

/// The two curves of the material's rate plot: R = 0 from entry 0, then R = R_cl behind it, both
/// from the smaller lower to the larger upper y limit of the two. counts gets each curve's
/// points (0 for an empty curve); answers their sum. x and y hold at least 202 entries.
int ftg_dadn_curves(
    FtgFNKMatProps props, int units, double thickness, float *x, float *y, int counts[2]);
/// Axis label of the rate plot for the unit code: axis 0 the range, 1 the rate ("" for an
/// unknown code).
const char *ftg_dadn_label(int units, int axis);

#endif
