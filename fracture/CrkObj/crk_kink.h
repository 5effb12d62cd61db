#ifndef CRK_KINK_H
#define CRK_KINK_H

// Kink angle of a growing crack and the directional fracture toughness. Angles are in degrees,
// measured in the plane normal to the front from the local x axis (ahead) towards +y; both
// criteria use that one sense.

#include "CrkObj/crk_aniso.h"

/// Maximum hoop stress angle of an isotropic material; 0 for a closing crack (K_I < 0) or
/// when both factors are below 1e-06.
double MaxHoopStressAngle(double K_I, double K_II);

/// Angle maximising hoop stress over effective toughness for the material state of the front
/// frame (S the plane-strain compliance there). Kc = K(1,2), K(1,3), K(2,1), K(2,3), K(3,1),
/// K(3,2); vx, vy the frame's x and y axes in material axes. 0 when a toughness of 0 is met.
double MaxRatioAngle(int sym,
                     const double S[6][6],
                     const fcomplex mu[3],
                     const fcomplex lamb[3],
                     const fcomplex p[3][3],
                     const fcomplex N_inv[3][3],
                     const double K[3],
                     const double Kc[6],
                     const double vx[3],
                     const double vy[3]);

/// Hoop stress at (r, theta in radians) of the near-front field with factors K.
double ComputeHoopStress(double r,
                         double theta,
                         int sym,
                         const double S[6][6],
                         const fcomplex mu[3],
                         const fcomplex lamb[3],
                         const fcomplex p[3][3],
                         const fcomplex N_inv[3][3],
                         const double K[3]);

/// Effective toughness for growth direction dx on the plane of normal dy (material axes).
double ComputeKcEff(const double dx[3], const double dy[3], const double Kc[6]);

/// Brent minimisation of -hoop stress / effective toughness over the bracket (ax, bx, cx),
/// at most 20 iterations. 1 with *x, *fx at the minimum; 0 (nothing written) when a trial
/// angle meets an effective toughness of 0.
int FindMinimum(double ax,
                double bx,
                double cx,
                double tol,
                int sym,
                const double S[6][6],
                const fcomplex mu[3],
                const fcomplex lamb[3],
                const fcomplex p[3][3],
                const fcomplex N_inv[3][3],
                const double K[3],
                const double Kc[6],
                const double vx[3],
                const double vy[3],
                double *x,
                double *fx);

#endif
