#ifndef POS_SUP_H
#define POS_SUP_H

// Response texts and the responses derived from stored stresses and displacements.

#include "Pos/pos.h"

/// The short (long_str posFalse) or long text of a response code, "Bad response code given"
/// for ALL_RESP and unknown codes. The text lives in one buffer that the next call overwrites.
const char *pos_RespString(posResp resp_code, posBoolean long_str);

// Responses derived from stored stresses and displacements. A stress tensor is six values in
// the order xx, yy, zz, xy, xz, yz.

/// Real roots of x^3 + p[0] x^2 + p[1] x + p[2], ascending and finite; 1 when the iteration met
/// tol (or a repeated root was recognised), 0 when it stopped on its step limit.
int PosCubPolRoots(const double *p, double *x, double tol);
/// Eigenvalues of the symmetric tensor a, ascending; the root finder's status.
int PosEigenValues(const double *a, double *e);
/// Eigenvalues w and unit eigenvectors of the symmetric tensor a. *ndevec: 0 when all three
/// eigenvalues agree (vectors zero), 1 when two agree (w[0] the single one with e0f, e1f and
/// e2f zero), 3 when all differ. 1, or 0 (a notice on standard output) when no vector is had.
int PosEigenVectors(const double *a, double *w, float *e0f, float *e1f, float *e2f, int *ndevec);
/// 1 when A e = w e holds within 0.0005 times the tensor's norm for the vectors *ndevec says.
int PosChkEigenSoln(const double *a,
                    const double *w,
                    const float *e0f,
                    const float *e1f,
                    const float *e2f,
                    int ndevec);
/// The three principal stresses of str, ascending (the largest is stored as SIGMA_1).
void pos_PrincipalStress(const float *str, float *prin_str);
/// Half the spread of the ascending principal stresses.
void pos_TauMax(const float *prin_str, float *tau_max);
/// Strain energy density of the stress str for Young's modulus e_mod and Poisson's ratio nu.
void pos_StrainEnergyDensity(const float *str, const float *e_mod, const float *nu, float *sed);
void pos_vonMisesStress(const float *str, float *von_mises);
/// Length of the displacement dsp.
void pos_DispSum(const float *dsp, float *usum);

#endif
