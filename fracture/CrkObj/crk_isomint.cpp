// The interaction integral of an isotropic material at one crack-front node: auxiliary fields,
// element contributions and the virtual-extension weights over the crack-front template.
#include "CrkObj/crk_isomint.h"

#include "CrkObj/crk_int.h"
#include "CrkObj/crk_mintegral.h"

#include <cmath>

namespace {

// Nodal q of the two-ring domain: 1 at the front, 0.5 at ring 1 (0.875 at the quarter points)
// and 0 at ring 2; the one-ring rows are those of the general integral.
constexpr double q_wedge2_left[15] = {1,     0.5, 0.5, 0, 0,   0,    0.875, 0.5,
                                      0.875, 0,   0,   0, 0.5, 0.25, 0.25};
// Mirror of the left table: the front node is corner 3 here and corner 0 there. The mid-edge nodes
// next to the front lie a quarter of the way out, so a linear fall gives 1 - 0.25 * 0.5 = 0.875,
// and 1 - 0.25 = 0.75 with one ring.
constexpr double q_wedge2_right[15] = {0, 0,     0,   1,     0.5, 0.5,  0,   0,
                                       0, 0.875, 0.5, 0.875, 0.5, 0.25, 0.25};
constexpr double q_wedge2_center[15] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0.5, 0.5};
// Bricks form the second ring and touch no front node, so their weights start at 0.5 on ring 1,
// pass 0.25 halfway and end at 0 on ring 2.
constexpr double q_brick2_left[20] = {0, 0,    0, 0.5,  0, 0,    0, 0.5, 0, 0.25,
                                      0, 0.25, 0, 0.25, 0, 0.25, 0, 0,   0, 0.5};
constexpr double q_brick2_right[20] = {0, 0,    0.5,  0, 0,    0, 0.5, 0, 0,   0.25,
                                       0, 0.25, 0.25, 0, 0.25, 0, 0,   0, 0.5, 0};
constexpr double q_brick2_center[20] = {0, 0,   0, 0, 0, 0, 0, 0, 0, 0.5,
                                        0, 0.5, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr double q_wedge1_left[15] = {1, 0, 0, 0, 0, 0, 0.75, 0, 0.75, 0, 0, 0, 0.5, 0, 0};
constexpr double q_wedge1_right[15] = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0.75, 0, 0.75, 0.5, 0, 0};
constexpr double q_wedge1_center[15] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0};

constexpr double kPiField = 3.141593; // the field constant of this integral

// The two points must differ, because their distance is the divisor.
void
NormalizedDirection(const double p0[3], const double p1[3], double n[3])
{
  const double d = DistanceBetween(p0, p1);
  for (int i = 0; i < 3; i++)
    n[i] = (p1[i] - p0[i]) / d;
}

// Auxiliary stresses of the three modes per unit K, sigma_zz from plane strain.
void
AuxiliaryStress(double r, double theta, const double S[6][6], double stress[3][6])
{
  double sig[5][3];
  AssembleIsotropicStressMtx(r, theta, sig);
  for (int mode = 0; mode < 3; mode++) {
    double *s = stress[mode];
    s[0] = sig[0][mode];
    s[1] = sig[1][mode];
    s[3] = sig[2][mode];
    s[4] = sig[3][mode];
    s[5] = sig[4][mode];
    // Solves the third row of the compliance for zero normal strain along the front. With the
    // isotropic S this is nu * (s[0] + s[1]): for nu = 0.3 and both stresses 1 it gives 0.6.
    s[2] = -(S[2][0] * s[0] + S[2][1] * s[1]) / S[2][2];
  }
}

// Auxiliary displacements of the three modes at the element's nodes; a node on a crack face
// takes the face on its element's side.
void
AuxiliaryNodalDisp(int n, const double coords[][3], const double S[6][6], double u[3][20][3])
{
  for (int j = 0; j < n; j++) {
    const double x = coords[j][0], y = coords[j][1];
    const double r = std::sqrt(x * x + y * y);
    double theta = std::atan2(y, x);
    // Within about 0.018 rad of the cut, the sign of y is no guide to the crack face, as both
    // faces can have y = 0. The mean position of the element's nodes decides instead, and theta
    // becomes plus or minus 3.141583, just inside pi.
    if (std::fabs(theta) > 3.124) {
      double cx = 0.0, cy = 0.0;
      for (int k = 0; k < n; k++) {
        cx += coords[k][0];
        cy += coords[k][1];
      }
      theta = std::atan2(cy / n, cx / n) > 0.0 ? kPiField - 1e-05 : 1e-05 - kPiField;
    }
    double D[3][3];
    AssembleIsotropicDispMtx(r, theta, S, D);
    for (int mode = 0; mode < 3; mode++)
      for (int i = 0; i < 3; i++)
        u[mode][j][i] = D[i][mode];
  }
}

// Integrates over one element by Gauss points. Auxiliary displacement gradients come from nodal
// values through the same shape functions as the real ones, while auxiliary stresses are evaluated
// directly at each point. The coordinates and displacements must already be in the local frame,
// and n must be 15 or 20.
void
ElemContrib(int num_rings,
            int side,
            int n,
            const double coords[][3],
            const double disp[][3],
            const double C[6][6],
            const double S[6][6],
            double m_contrib[3])
{
  int npts;
  double q[20], pts[28][3], w[28];
  VirtualExtensions(num_rings, side, n, &npts, q, pts, w);
  double aux[3][20][3];
  AuxiliaryNodalDisp(n, coords, S, aux);
  for (int a = 0; a < 3; a++)
    m_contrib[a] = 0.0;
  for (int g = 0; g < npts; g++) {
    double N[20], dN[20][3];
    if (n == 15)
      W15Shape(pts[g][0], pts[g][1], pts[g][2], N, dN);
    else
      B20Shape(pts[g][0], pts[g][1], pts[g][2], N, dN);
    double Jm[3][3], det, inv[3][3], dNdx[20][3];
    Jacobian(n, dN, coords, Jm, &det, inv);
    GlobalDeriv(n, inv, dN, dNdx);
    // The absolute value keeps the volume weight positive whichever way the element's node order
    // is handed.
    const double fact = w[g] * std::fabs(det);
    double grad[3][3], grad_aux[3][3][3], dq[3];
    DisplacementDerivs(n, disp, dNdx, grad);
    for (int a = 0; a < 3; a++)
      DisplacementDerivs(n, aux[a], dNdx, grad_aux[a]);
    WeightDerivs(n, q, dNdx, dq);
    // Only x and y of the integration point are needed, since r and theta are measured in the
    // plane normal to the local front.
    double x = 0.0, y = 0.0;
    for (int k = 0; k < n; k++) {
      x += N[k] * coords[k][0];
      y += N[k] * coords[k][1];
    }
    const double r = std::sqrt(x * x + y * y), theta = std::atan2(y, x);
    double stress[6], stress_aux[3][6];
    FemStress(grad, C, stress);
    AuxiliaryStress(r, theta, S, stress_aux);
    for (int a = 0; a < 3; a++) {
      double A[3], B[3];
      ComputeStressDerivTerm(stress, grad_aux[a], A);
      ComputeStressDerivTerm(stress_aux[a], grad, B);
      // The interaction energy enters along x alone, the direction of crack extension, so it
      // multiplies only dq[0] below.
      const double W[3] = {-StrainEnergyDensity(stress_aux[a], grad), 0.0, 0.0};
      for (int k = 0; k < 3; k++)
        m_contrib[a] += (A[k] + B[k] + W[k]) * fact * dq[k];
    }
  }
}

} // namespace

double
DistanceBetween(const double p0[3], const double p1[3])
{
  const double dx = p1[0] - p0[0], dy = p1[1] - p0[1], dz = p1[2] - p0[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Slots 0 to 2 are the normal components and 3 to 5 the shears. E must not be zero and nu must not
// be -1, as both would lead to a division by zero.
void
IsotropicComplianceMatrix(double E, double nu, double S[6][6])
{
  const double G = E / (2.0 * (1.0 + nu));
  for (int i = 0; i < 6; i++)
    for (int j = 0; j < 6; j++)
      S[i][j] = 0.0;
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      S[i][j] = i == j ? 1.0 / E : -nu / E;
  S[3][3] = S[4][4] = S[5][5] = 1.0 / G;
}

void
IsotropicStiffnessMatrix(double E, double nu, double C[6][6])
{
  const double G = E / (2.0 * (1.0 + nu));
  // The numerator equals (1 + nu)^2 * (1 - 2 nu), so it vanishes at nu = 0.5 and the ratio must
  // stay below that. For E = 1 and nu = 0.25, delta is 0.78125, c11 is 0.9375 / 0.78125 = 1.2 and
  // c12 is 0.4.
  const double delta = (1.0 - 3.0 * nu * nu - 2.0 * nu * nu * nu) / (E * E * E);
  const double c11 = (1.0 - nu * nu) / (E * E * delta), c12 = (nu * nu + nu) / (E * E * delta);
  for (int i = 0; i < 6; i++)
    for (int j = 0; j < 6; j++)
      C[i][j] = 0.0;
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      C[i][j] = i == j ? c11 : c12;
  C[3][3] = C[4][4] = C[5][5] = G;
}

void
VirtualExtensions(int num_rings,
                  int side,
                  int n,
                  int *count,
                  double q[20],
                  double points[28][3],
                  double weights[28])
{
  const double *table;
  const bool two = num_rings == 2;
  if (n == 20 && two)
    table = side == -1 ? q_brick2_left : side == 1 ? q_brick2_right : q_brick2_center;
  else if (two)
    table = side == -1 ? q_wedge2_left : side == 1 ? q_wedge2_right : q_wedge2_center;
  else
    table = side == -1 ? q_wedge1_left : side == 1 ? q_wedge1_right : q_wedge1_center;
  // Every table but the two-ring brick's has 15 entries. This limit keeps the copy from reading
  // past the end of one, and the rest of q is set to zero.
  const int nq = (n == 20 && two) ? 20 : 15;
  for (int k = 0; k < 20; k++)
    q[k] = k < nq ? table[k] : 0.0;
  if (n == 20)
    *count = B20GaussPoints(points, weights);
  else
    *count = W15GaussPoints(points, weights);
}

// Takes the template points into a frame at node 72, sums ElemContrib over the elements the
// position code selects, then turns the three sums into K. K is cleared first, so a refused call
// leaves zeros.
int
IsoMIntegral(int num_rings,
             int evaluation_case,
             double E,
             double nu,
             const double loc_pts[][3],
             const double loc_dsp[][3],
             double K[3])
{
  K[0] = K[1] = K[2] = 0.0;
  const int code = evaluation_case;
  if ((num_rings != 1 && num_rings != 2) || code < 0 || code > 3)
    return 0;

  int conn[CRK_TMPL_ELEMS][CRK_TMPL_CONN];
  GenNodeConn(conn);

  // The frame at node 72: x from the crack mouth to the tip, y towards position 6.
  double mouth[3], x[3], yp[3], z[3], y[3];
  for (int i = 0; i < 3; i++)
    mouth[i] = 0.5 * (loc_pts[76][i] + loc_pts[124][i]);
  NormalizedDirection(mouth, loc_pts[72], x);
  NormalizedDirection(loc_pts[72], loc_pts[112], yp);
  // The direction yp is only roughly normal to x. Two cross products rebuild y at right angles to
  // both x and z; yp must not be parallel to x, or z has no direction.
  CrossProd(x, yp, z);
  Normalize(z);
  CrossProd(z, x, y);
  Normalize(y);
  const double *R[3] = {x, y, z};

  double C[6][6], S[6][6];
  IsotropicStiffnessMatrix(E, nu, C);
  IsotropicComplianceMatrix(E, nu, S);

  // Only the layers the code uses are read.
  const int first = code == 2 ? 72 : 0;
  const int last = (code == 0 || code == 2) ? CRK_TMPL_NODES - 1 : 124;
  // Entries outside first to last stay uninitialised, so the element ranges chosen below have to
  // match these layers.
  double coords[CRK_TMPL_NODES][3], disp[CRK_TMPL_NODES][3];
  for (int j = first; j <= last; j++)
    for (int i = 0; i < 3; i++) {
      double c = 0.0, d = 0.0;
      for (int k = 0; k < 3; k++) {
        // Subtracting the values of node 72 puts the origin on the front and removes the rigid
        // shift from the displacements; the rows of R then turn both into local components.
        c += R[i][k] * (loc_pts[j][k] - loc_pts[72][k]);
        d += R[i][k] * (loc_dsp[j][k] - loc_dsp[72][k]);
      }
      // Rounding noise in y would give nodes on the crack plane a random sign, and with it a
      // random side in atan2.
      coords[j][i] = std::fabs(c) < 1e-12 ? 0.0 : c;
      disp[j][i] = d;
    }

  double area;
  // Elements 0-15 are the wedges at the front and 16-31 the bricks around them. Each group holds
  // eight elements on one side of the node, then eight on the other, so code 1 takes 0-7 and
  // 16-23.
  int ranges[2][2], nranges = 1;
  const bool one = num_rings == 1;
  switch (code) {
  case 0:
    // This is the area under q along the front. Falling linearly from 1 to 0 on both sides,
    // lengths 2 and 4 give 3. The mid-side case has a parabola over one element, hence its two
    // thirds of the length.
    area =
        (DistanceBetween(coords[72], coords[0]) + DistanceBetween(coords[72], coords[144])) * 0.5;
    ranges[0][0] = 0, ranges[0][1] = one ? 15 : 31;
    break;
  case 1:
    area = DistanceBetween(coords[72], coords[0]) * 0.5;
    ranges[0][0] = 0, ranges[0][1] = 7;
    ranges[1][0] = 16, ranges[1][1] = 23, nranges = one ? 1 : 2;
    break;
  case 2:
    area = DistanceBetween(coords[72], coords[144]) * 0.5;
    ranges[0][0] = 8, ranges[0][1] = 15;
    ranges[1][0] = 24, ranges[1][1] = 31, nranges = one ? 1 : 2;
    break;
  default:
    area = DistanceBetween(coords[72], coords[0]) * 0.666666667;
    ranges[0][0] = 0, ranges[0][1] = 7;
    ranges[1][0] = 16, ranges[1][1] = 23, nranges = one ? 1 : 2;
    break;
  }

  double M[3] = {0.0, 0.0, 0.0};
  for (int g = 0; g < nranges; g++)
    for (int e = ranges[g][0]; e <= ranges[g][1]; e++) {
      // Element 9 is a wedge on side 1 and element 20 a brick on side -1. A mid-side node has
      // elements on no other side, so code 3 always gives 0.
      const int side = code == 3 ? 0 : ((e >= 8 && e <= 15) || e >= 24) ? 1 : -1;
      const int n = e < 16 ? 15 : 20;
      double ec[20][3], ed[20][3];
      for (int k = 0; k < n; k++)
        for (int i = 0; i < 3; i++) {
          // The element's nodes start at column 1 of its connectivity row.
          ec[k][i] = coords[conn[e][k + 1]][i];
          ed[k][i] = disp[conn[e][k + 1]][i];
        }
      double m[3];
      ElemContrib(num_rings, side, n, ec, ed, C, S, m);
      for (int a = 0; a < 3; a++)
        M[a] += m[a];
    }
  double MtoK[3][3];
  GetMToKMatrix(CRK_SYM_ISOTROPIC, S, S, nullptr, nullptr, nullptr, MtoK);
  // M was gathered over the whole stretch of front where q is not zero; dividing by area makes it
  // a value per unit length before K is formed.
  for (int a = 0; a < 3; a++) {
    K[a] = 0.0;
    for (int b = 0; b < 3; b++)
      K[a] += MtoK[a][b] * M[b] / area;
  }
  return 1;
}
