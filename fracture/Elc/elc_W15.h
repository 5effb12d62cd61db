#ifndef ELC_W15_H
#define ELC_W15_H

// Strain and stress recovery of the 15-node wedge: declared with the signatures of the brick's
// chain but not available; every operation returns 0 and writes nothing.

#include "Elc/elc_defs.h"

int BMatrixW15(double r, double s, double t, const DVec *coord, double b_matrix[6][60]);
int JacobianW15(
    const double *dr, const double *ds, const double *dt, const DVec *coord, double jac[3][3]);
int SmoothRespW15(const double *rgp, double *rnd);
int IntStrainW15(double r, double s, double t, const DVec *disp, const DVec *coord, Tensor *strain);
int NodalStrainW15(const DVec *disp, const DVec *coord, Tensor *strain);
int IntStressW15(const Tensor *strain, const double d_matrix[6][6], Tensor *stress);
int NodalStressW15(const Tensor *strain, const double d_matrix[6][6], Tensor *stress);

#endif
