#ifndef CRK_INT_H
#define CRK_INT_H

// Shared by the files of the crack-object module only: the element library of the crack-front
// template (shape functions of the 15-node wedge, the 20-node brick and the 8-node facet, and
// the Jacobian and gradient routines of the interaction integrals).

#include "CrkObj/crk_aniso.h"

/// 15-node wedge: corners u, s, r (u = 1 - r - s) at t = -1 and t = +1, mid-sides u-s, s-r,
/// r-u at t = -1 and t = +1, mid-edges across at u, s, r. dN[k] = (dN/dr, dN/ds, dN/dt).
void W15Shape(double r, double s, double t, double N[15], double dN[15][3]);
/// 20-node brick in the corner order t fastest, then s, then r, then the mid-edges along t, s
/// and r (see the template description in crk_mintegral.h).
void B20Shape(double r, double s, double t, double N[20], double dN[20][3]);
/// 8-node serendipity quadrilateral: corners (-1,-1), (1,-1), (1,1), (-1,1), then mid-sides.
void Q8Shape(double s, double t, double N[8], double dN[8][2]);

/// The 28-point wedge rule (7-point triangle times 4-point Gauss across; the weights hold the
/// triangle's factor 1/2) and the 27-point brick rule (3-point Gauss products, r fastest);
/// each answers its point count.
int W15GaussPoints(double pts[28][3], double w[28]);
int B20GaussPoints(double pts[27][3], double w[27]);

/// J[i][j] = sum dN/dxi_i x_j over n nodes, its determinant and inverse (no guard).
void Jacobian(int n,
              const double dN[][3],
              const double coords[][3],
              double J[3][3],
              double *det,
              double inverse[3][3]);
/// dNdx[k][j] = sum_i inverse[j][i] dN[k][i].
void GlobalDeriv(int n, const double inverse[3][3], const double dN[][3], double dNdx[][3]);
/// grad[k][l] = sum over nodes of dN/dx_k u_l.
void DisplacementDerivs(int n, const double u[][3], const double dNdx[][3], double grad[3][3]);
/// dq[k] = sum over nodes of dN/dx_k q.
void WeightDerivs(int n, const double q[], const double dNdx[][3], double dq[3]);
/// Stress C times the engineering strain of the gradient.
void FemStress(const double grad[3][3], const double C[6][6], double stress[6]);
/// Sum of stress times engineering strain over the six entries (no factor 1/2).
double StrainEnergyDensity(const double stress[6], const double grad[3][3]);
/// term[k] = sum_j sigma_kj du_j/dx (row 0 of the gradient).
void ComputeStressDerivTerm(const double stress[6], const double grad[3][3], double term[3]);
/// Inverse by cofactors over the determinant (no guard).
void Invert3x3(const double m[3][3], double inverse[3][3]);
/// Scales v to unit length; a zero vector stays as it is.
void Normalize(double v[3]);
void CrossProd(const double a[3], const double b[3], double c[3]);
double SegLength(const double a[3], const double b[3]);

/// Facet Jacobian: rows dx/ds, dx/dt and their vector product, whose length is *area.
void JacobianSurf(const double dN[8][2],
                  const double pts[8][3],
                  double J[3][3],
                  double *area,
                  double inverse[3][3]);
/// dNdx[k][j] = inverse[j][0] dN/ds + inverse[j][1] dN/dt.
void GlobalDerivSurf(const double inverse[3][3], const double dN[8][2], double dNdx[8][3]);
/// Gradient over the element's eight nodes on the crack face of position 0 (n = 15 or 20
/// picks the wedge or brick face); u holds all n element nodes.
void DisplacementDerivsSurf(int n, const double u[][3], const double dNdx[8][3], double grad[3][3]);

#endif
