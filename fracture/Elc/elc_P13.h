#ifndef ELC_P13_H
#define ELC_P13_H

// Strain and stress recovery of the 13-node pyramid, the B20 chain on the collapsed brick:
// coordinates and displacements are read for the pyramid's 13 nodes (entries 0 to 12), the
// B matrix keeps the 20-node column layout with zero columns 13 to 19, and node values come
// in the 20-entry brick layout (entry 12 is the apex). Results are written only on success.

#include "Elc/elc_defs.h"

int JacobianP13(
    const double *dr, const double *ds, const double *dt, const DVec *coord, double jac[3][3]);
/// 0 when the Jacobian is singular (at the apex, r = -1, it always is).
int BMatrixP13(double r, double s, double t, const DVec *coord, double b_matrix[6][60]);
int IntStrainP13(double r, double s, double t, const DVec *disp, const DVec *coord, Tensor *strain);
/// As SmoothRespB20, with the file "smooth_P13.dat" and a matrix of its own.
int SmoothRespP13(const double *rgp, double *rnd);
int NodalStrainP13(const DVec *disp, const DVec *coord, Tensor *strain);
int IntStressP13(const Tensor *strain, const double d_matrix[6][6], Tensor *stress);
int NodalStressP13(const Tensor *strain, const double d_matrix[6][6], Tensor *stress);

#endif
