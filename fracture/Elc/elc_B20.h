#ifndef ELC_B20_H
#define ELC_B20_H

// Strain and stress recovery of the 20-node brick: strains at natural points from node
// displacements, strains and stresses at the nodes smoothed from the 8 Gauss points of the
// element. Arrays are in node order (20 entries); results are written only on success.

#include "Elc/elc_defs.h"

/// jac rows: the sums of dr, ds and dt times the node coordinates over the 20 nodes.
int JacobianB20(
    const double *dr, const double *ds, const double *dt, const DVec *coord, double jac[3][3]);
/// Strain-displacement matrix at (r, s, t): columns k, 20 + k, 40 + k hold the x, y and z
/// displacement of node k; rows xx, yy, zz, xy, xz, yz. 0 when the Jacobian is singular.
int BMatrixB20(double r, double s, double t, const DVec *coord, double b_matrix[6][60]);
/// Strain B·u at (r, s, t); 0 when the Jacobian is singular.
int IntStrainB20(double r, double s, double t, const DVec *disp, const DVec *coord, Tensor *strain);
/// Node values from the 8 Gauss-point values through the matrix of "smooth_B20.dat" in the
/// current directory, loaded on the first successful call; 0 (reported) when the file is
/// missing or holds fewer than 64 numbers, and the next call tries the file again.
int SmoothRespB20(const double *rgp, double *rnd);
/// Strains at the 20 nodes smoothed from the 8 Gauss points; 0 when a step fails.
int NodalStrainB20(const DVec *disp, const DVec *coord, Tensor *strain);
/// stress = D·strain, components in Tensor order.
int IntStressB20(const Tensor *strain, const double d_matrix[6][6], Tensor *stress);
/// IntStressB20 at each of the 20 nodes.
int NodalStressB20(const Tensor *strain, const double d_matrix[6][6], Tensor *stress);

#endif
