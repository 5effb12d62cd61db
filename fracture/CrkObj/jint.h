#ifndef JINT_H
#define JINT_H

// Domain forms of two-dimensional contour integrals around a crack tip, element by element with
// Gauss quadrature: the J-integral over a rosette of quarter-point 6-node triangles (with mode
// separation and quarter-point displacement correlation), over a fan of 3-node triangles, and
// the 4-node quadrilateral contributions of shell cracks (J, the T-stress by Betti's reciprocal
// theorem and the J of the field superposed with a point-force field), each quadrilateral form
// also geometrically nonlinear (suffix _GN). Pure computations on the caller's arrays; the only
// state is the plane mode.
//
// Frames: x along the crack line pointing ahead of the tip, y normal to the crack, z along the
// front. The 27-node rosette: node 0 the tip; 1-9 the quarter points of nine rays (rays 1 and 9
// on the two crack faces, from theta = -pi through the crack line ahead to +pi); 10-18 the
// corners at their outer ends; 19-26 the mid-sides of the outer edges; element e = 0..7 has the
// nodes (0, e+1, 10+e, 19+e, 11+e, e+2). Mirrors across the crack line: k and 10-k, k and
// 28-k, k and 45-k. The 15-node half rosette on a symmetry plane: node 0 the tip, 1-5 the
// quarter points (ray 1 on the crack face, ray 5 ahead on the symmetry line), 6-10 the
// corners, 11-14 the mid-sides; element e = 0..3 has the nodes (0, e+1, 6+e, 11+e, 7+e, e+2).

#include "Geo/geo_defs.h"

enum : int {
  JINT_PLANE_STRAIN = 0,
  JINT_PLANE_STRESS = 1,
  JINT_ROSETTE_NODES = 27,
  JINT_HALF_ROSETTE_NODES = 15
};

/// Program-wide plane mode of the 6-node rosette functions (initially plane strain).
void jint_SetPlnMode(int mode);
int jint_GetPlnMode(void);

/// J of modes I and II (G[0], G[1]) by mirrored displacements, K_I and K_II from them with the
/// sign of the opening and sliding, K_III (K[2]) and DC[0..2] by quarter-point displacement
/// correlation. r is not used.
void T6Jintegral(const GeoPoint pts[JINT_ROSETTE_NODES],
                 const GeoPoint disp[JINT_ROSETTE_NODES],
                 float E,
                 float nu,
                 float r,
                 double G[2],
                 double K[3],
                 double DC[3]);

/// Mode I only, on the half rosette: G[0], K[0] and DC[0]. r is not used.
void T6Jintegral_Sym(const GeoPoint pts[JINT_HALF_ROSETTE_NODES],
                     const GeoPoint disp[JINT_HALF_ROSETTE_NODES],
                     float E,
                     float nu,
                     float r,
                     double G[1],
                     double K[1],
                     double DC[1]);

/// Fan of eight 3-node triangles (0, e+1, e+2) over coords[0..9] (x, y, z), one set of 18
/// displacement triples per mode (disps[m][node][axis]); plane strain.
void T3Jintegral(const double coords[][3],
                 const double disps[3][18][3],
                 double E,
                 double nu,
                 double G[3],
                 double K[3]);

/// One rosette triangle (6 nodes, q fixed at 1, 0.75, 0, 0, 0, 0.75; the plane mode as set).
double JT6ElemContrib(const double coords[6][2], const double disps[6][2], double E, double nu);
/// One fan triangle (3 nodes, q = 1 at node 0, 0 at the others; plane strain).
double JT3ElemContrib(const double coords[3][2], const double disps[3][2], double E, double nu);

/// Quadrilateral contributions (plane stress, q at the four nodes from the caller). For the
/// Betti and Eshelby forms the coordinates are relative to the tip.
double JQ4ElemContrib(
    const double coords[4][2], const double disps[4][2], const double q[4], double E, double nu);
double JQ4ElemContrib_GN(
    const double coords[4][2], const double disps[4][2], const double q[4], double E, double nu);
double TBettiQ4ElemContrib(
    const double coords[4][2], const double disps[4][2], const double q[4], double E, double nu);
double TBettiQ4ElemContrib_GN(
    const double coords[4][2], const double disps[4][2], const double q[4], double E, double nu);
double TEshelbyQ4ElemContrib(
    const double coords[4][2], const double disps[4][2], const double q[4], double E, double nu);
double TEshelbyQ4ElemContrib_GN(
    const double coords[4][2], const double disps[4][2], const double q[4], double E, double nu);

/// Shape functions and their (r, s) derivatives, and the integration rules (points and
/// weights; the rule functions answer their point count).
void jint_T6Shape(double r, double s, double N[6], double dNdr[6], double dNds[6]);
void jint_T3Shape(double r, double s, double N[3], double dNdr[3], double dNds[3]);
void jint_Q4Shape(double r, double s, double N[4], double dNdr[4], double dNds[4]);
int jint_T6Rule(double pts[4][2], double w[4]);
int jint_T3Rule(double pts[3][2], double w[3]);
int jint_Q4Rule(double pts[4][2], double w[4]);

/// Jacobian of an n-node plane element at one point: its determinant, and when that is not 0
/// the global derivatives dNdx, dNdy. Answers 0 for a zero determinant.
int jint_GlobalDerivs(int n,
                      const double coords[][2],
                      const double dNdr[],
                      const double dNds[],
                      double *detJ,
                      double dNdx[],
                      double dNdy[]);

#endif
