#ifndef CRK_ISOMINT_H
#define CRK_ISOMINT_H

// Interaction integral of an isotropic material at one crack-front node, over the same
// 197-node template, connectivity and element library as the general M-integral (see
// crk_mintegral.h), in a simpler formulation: the isotropic auxiliary fields only, polar
// coordinates in the plane of the local frame (a locally straight front), virtual-extension
// weights falling linearly across both rings, no J, no kink angle and no crack-face pressure.

/// K = (K_I, K_II, K_III) at the node of the position code (0 interior, 1 last, 2 first, 3
/// mid-side node; see crk_mintegral.h) with one or two rings, from 197 global coordinates and
/// displacements. Answers 1, or 0 with K zeroed for a ring count other than 1 or 2 or a code
/// outside 0-3.
int IsoMIntegral(int num_rings,
                 int evaluation_case,
                 double E,
                 double nu,
                 const double loc_pts[][3],
                 const double loc_dsp[][3],
                 double K[3]);

/// Compliance and stiffness of an isotropic material, engineering shear strains.
void IsotropicComplianceMatrix(double E, double nu, double S[6][6]);
void IsotropicStiffnessMatrix(double E, double nu, double C[6][6]);

/// Nodal weights q of an n-node element (15 wedge, 20 brick) for the ring count and side
/// (-1 below the node, +1 above, 0 at a mid-side node), with the element's integration rule.
void VirtualExtensions(int num_rings,
                       int side,
                       int n,
                       int *count,
                       double q[20],
                       double points[28][3],
                       double weights[28]);

double DistanceBetween(const double p0[3], const double p1[3]);

#endif
