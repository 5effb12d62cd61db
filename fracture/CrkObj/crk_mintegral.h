#ifndef CRK_MINTEGRAL_H
#define CRK_MINTEGRAL_H

// Interaction integral (M-integral) at one node of a crack front from a quadratic finite-element
// solution, over the 197-node crack-front template: three planes across the front (nodes
// 0-52, 72-124, 144-196) and two mid-planes (53-71, 125-143). With b the base of a plane, b is
// the front node and, for the nine angular positions k = 0..8 (0 and 8 on the two crack faces,
// 4 straight ahead), b+1+6k the quarter point, b+2+6k the ring-1 corner, b+3+6k the ring-1 to
// ring-2 mid-side, b+4+6k the ring-2 corner; for k = 0..7, b+5+6k and b+6+6k the ring-1 and
// ring-2 mid-sides between k and k+1. With m the base of a mid-plane, m is the front node and
// m+1+2k, m+2+2k the ring-1 and ring-2 corners. Eight 15-node quarter-point wedges (ring 1)
// and eight 20-node bricks (ring 2) per layer make 32 elements.
//
// The local frame has z along the front from plane 0 to plane 2, x ahead of the front and
// y = z x x; the positions may run either way round the front (position 6 on the +y or on the
// -y side) and give the same factors.
//
// Position codes: 0 interior front node (node 72, all nodes), 1 last node of a front (node 72,
// nodes 0-124), 2 first node (node 72, nodes 72-196), 3 mid-side node of a front segment
// (node 53, nodes 0-124). Nodes a code does not use are never read.

#include "CrkObj/crk_aniso.h"

enum : int {
  CRK_TMPL_NODES = 197,   ///< nodes of the crack-front template
  CRK_TMPL_ELEMS = 32,    ///< elements of the template
  CRK_TMPL_CONN = 21,     ///< node count plus at most 20 nodes per element
  CRK_TMPL_PRESSURES = 21 ///< crack-face pressure points
};

/// K = (K_I, K_II, K_III), J, the local front frame (origin, unit axes, global components) and
/// the kink angle (degrees, from x towards y) at the node of the position code, with
/// num_rings 1 (wedges only) or any other value (both rings). Angles of the material axes in
/// degrees; Kc as for MaxRatioAngle. 0 with nothing written for a code outside 0-3 or a
/// material that the builders refuse (reported by the echo rule).
int MIntegral(int num_rings,
              int evaluation_case,
              double E1,
              double E2,
              double E3,
              double nu12,
              double nu23,
              double nu13,
              double G12,
              double G23,
              double G31,
              double angle_z,
              double angle_x,
              double angle_y,
              const double Kc[6],
              const double ocoords[][3],
              const double ondisp[][3],
              double K[3],
              double *J,
              double orig[3],
              double xv[3],
              double yv[3],
              double zv[3],
              double *angle);

/// As MIntegral, with a uniform pressure on both crack faces.
int MIntegralWithConstPressure(int num_rings,
                               int evaluation_case,
                               double E1,
                               double E2,
                               double E3,
                               double nu12,
                               double nu23,
                               double nu13,
                               double G12,
                               double G23,
                               double G31,
                               double angle_z,
                               double angle_x,
                               double angle_y,
                               const double Kc[6],
                               const double ocoords[][3],
                               const double ondisp[][3],
                               double pressure,
                               double K[3],
                               double *J,
                               double orig[3],
                               double xv[3],
                               double yv[3],
                               double zv[3],
                               double *angle);

/// The computation behind both: with have_pressure 1, the crack faces carry the 21 pressures
/// (plane 0: front, quarter point, ring-1 corner, mid-side, ring-2 corner; mid-plane A: front,
/// ring 1, ring 2; plane 1, mid-plane B and plane 2 likewise); pressure is not read otherwise.
int MIntegralWork(int num_rings,
                  int evaluation_case,
                  double E1,
                  double E2,
                  double E3,
                  double nu12,
                  double nu23,
                  double nu13,
                  double G12,
                  double G23,
                  double G31,
                  double angle_z,
                  double angle_x,
                  double angle_y,
                  const double Kc[6],
                  const double ocoords[][3],
                  const double ondisp[][3],
                  int have_pressure,
                  const double pressure[],
                  double K[3],
                  double *J,
                  double orig[3],
                  double xv[3],
                  double yv[3],
                  double zv[3],
                  double *angle);

/// Fills the template connectivity: conn[e][0] the node count, then the nodes in element order.
void GenNodeConn(int conn[CRK_TMPL_ELEMS][CRK_TMPL_CONN]);

/// One element's share of M (modes I-III) and of J, in the local front frame. side -1, +1 or 0
/// selects the weights of the layer below, above or at the evaluated node; front holds the
/// group's lower, higher and mid front points, facet its eight points ahead of the front.
void ElemContrib(int side,
                 int n,
                 const double coords[][3],
                 const double front[3][3],
                 const double facet[8][3],
                 const double disp[][3],
                 const double C[6][6],
                 const double S[6][6],
                 const double Sp[6][6],
                 int sym,
                 const fcomplex mu[3],
                 const fcomplex lamb[3],
                 const fcomplex p[3][3],
                 const fcomplex N_inv[3][3],
                 int one_ring,
                 int evaluation_case,
                 double m_contrib[3],
                 double *j_contrib);

/// One crack-face facet's share of the pressure term; traction holds the eight facet nodes'
/// tractions, inner selects the ring-1 weights of two-ring integration.
void SurfaceTractionContrib(int side,
                            int n,
                            const double coords[][3],
                            const double front[3][3],
                            const double facet[8][3],
                            const double disp[][3],
                            const double traction[8][3],
                            const double C[6][6],
                            const double S[6][6],
                            const double Sp[6][6],
                            int sym,
                            const fcomplex mu[3],
                            const fcomplex lamb[3],
                            const fcomplex p[3][3],
                            const fcomplex N_inv[3][3],
                            int one_ring,
                            int inner,
                            double m_contrib[3],
                            double *j_contrib);

/// Auxiliary displacements of modes I, II and III at the element's n nodes.
void AuxiliaryNodalDisp(int n,
                        const double coords[][3],
                        const double front[3][3],
                        const double facet[8][3],
                        int sym,
                        const double S[6][6],
                        const double Sp[6][6],
                        const fcomplex mu[3],
                        const fcomplex p[3][3],
                        const fcomplex N_inv[3][3],
                        double u_I[][3],
                        double u_II[][3],
                        double u_III[][3]);

/// K = MtoK M: closed form for the isotropic case, the inverse K-to-M matrix otherwise.
void GetMToKMatrix(int sym,
                   const double S[6][6],
                   const double Sp[6][6],
                   const fcomplex mu[3],
                   const fcomplex p[3][3],
                   const fcomplex N_inv[3][3],
                   double MtoK[3][3]);

#endif
