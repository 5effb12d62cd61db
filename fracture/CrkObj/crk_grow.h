#ifndef CRK_GROW_H
#define CRK_GROW_H

// One growth step of a three-dimensional crack front: the kink direction at every front point,
// the extension by one of three laws, the smooth new front fitted to the model surfaces and the
// crack rebuilt in the solid model. Angles are in degrees, measured in the local front frame
// from e1 towards e2; the direction is cos(angle) e1 + sin(angle) e2.

#include "CrkObj/crk_threed.h"
#include "Dgb/dgb_crk.h"

/// Kink-direction models.
enum CrkDirModel : int { CrkSigmaMax = 0, CrkGMax = 1, CrkSMin = 2, CrkPlanar = 3, CrkTian = 4 };

/// Angles and directions of the n front points by dir_model (models 1, 2 and 4 ask the
/// material at each point). 1, or 0 when a material query or a search refuses a point (the
/// points before it keep their results).
int GetCrkDirection(int dir_model,
                    OdcObject crack,
                    int n,
                    GeoPoint *pts,
                    Edge **edges,
                    float *ki,
                    float *kii,
                    float *kiii,
                    LocBasis *triads,
                    GeoPoint *dir,
                    float *theta);
/// Maximum circumferential stress angle: 1, or -1 (theta 0) for a negative KI.
int Crk_MaxCircStress(float ki, float kii, float *theta);
/// Maximum energy release rate and minimum strain energy density searches from the closed-form
/// angle: the iteration count, or 0 (extreme 0) when the closed form refused the point.
int Crk_MaxGTheta(float ki, float kii, float kiii, float E, float nu, float *theta, float *gmax);
int Crk_MinSedTheta(float ki, float kii, float kiii, float E, float nu, float *theta, float *smin);
/// The objectives of the two searches at theta (degrees).
float Crk_SifToGTheta(float theta, float ki, float kii, float kiii, float E, float nu);
float Crk_SifToSedTheta(float theta, float ki, float kii, float kiii, float E, float nu);
using CrkObjective = float (*)(float theta, float ki, float kii, float kiii, float E, float nu);
/// Three-point step search of sign times the objective (sign -1 maximises); theta and step in
/// and out; the iteration count (at most 500).
int Optimize(float sign,
             CrkObjective objective,
             float ki,
             float kii,
             float kiii,
             float E,
             float nu,
             float *theta,
             float *step,
             float *extreme);
/// Tian's criterion: theta at the root of Tian_Operator (0 without a bracket). Always 1.
int Crk_Tian(float nu, float ki, float kii, float kiii, float *theta);
/// The operator in radians, double precision.
double Tian_Operator(double nu, double KI, double KII, double KIII, double x);
/// Walks from one side of (-1.57, 1.57) to the other by 0.01 to the first sign change; 1 with
/// the bracket, else 0.
int Tian_FindBracket(
    double nu, double KI, double KII, double KIII, double *x1, double *x2, double *f1, double *f2);
/// Brent's root on the bracket (tolerance 0.001 of its width, 20 iterations); 1e26 when it does
/// not converge.
double Tian_FindRoot(
    double nu, double KI, double KII, double KIII, double x1, double x2, double f1, double f2);

/// Extension law ext_model (0 power of KI, 1 (K1 - K1c)/(K1max - K1c), 2 K effective) after
/// its dialog; 1, or 0 on Cancel or refusal; an unknown model gives 1 with ext untouched.
int GetCrkExtension(int ext_model,
                    OdcObject crack,
                    int n,
                    GeoPoint *pts,
                    Edge **edges,
                    float *ki,
                    float *kii,
                    float *kiii,
                    LocBasis *triads,
                    float *ext);

/// Maps each vertex of the front list, in order, to the nearest front point at or after the
/// previous vertex's point: its index into positions and that index's new point into end_pts
/// (one entry per vertex). 0 only when no point remains.
int GetSegEndPosition(lstHandle frontVLST,
                      float tol,
                      GeoPoint *end_pts,
                      int *positions,
                      int n,
                      GeoPoint *front_pts,
                      GeoPoint *new_pts);
/// Fits of the stored new points of front frt into its fit_pts: one polynomial of the order,
/// polynomial pieces by the options, or a closed Hermite curve; the open fits search the
/// listed faces (those at the tips) before all. 1, or 0 when the fit fails.
int FitFrntPts_Open(OdcObject crk, int frt, int order, int num_faces, Face **faces);
int FitFrntPtsMulti_Open(OdcObject crk, int frt, const DgbPoly *poly, int num_faces, Face **faces);
int FitFrntPts_Closed(OdcObject crk, int frt);

#endif
