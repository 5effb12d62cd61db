// The interaction integral (M-integral) at one crack-front node over the crack-front template:
// the element shapes and integration rules, the front frame and material, the auxiliary fields,
// the element contributions, and the J-integral and kink angle they give.
#include "CrkObj/crk_mintegral.h"

#include "CrkObj/crk_int.h"
#include "CrkObj/crk_kink.h"

#include <cmath>

namespace {

// Used to place crack-face nodes just inside a half turn on either side of the cut, see
// AuxiliaryNodalDisp.
constexpr double kPi = 3.14159265359;

// Integration rules. The wedge rule is the 7-point triangle rule times the 4-point Gauss rule
// across, its weights holding the triangle's area factor 1/2; the brick and facet rules are
// 3-point Gauss-Legendre products, r fastest.
constexpr double kG4a = 0.861136311594053, kG4b = 0.339981043584856;
// The points come as a centroid and two groups of three that permute one large and two equal
// coordinates. kT2a + 2 kT2b = 1 and kT3a + 2 kT3b = 1, so the third coordinate 1 - r - s follows
// and is not stored.
constexpr double kT1 = 0.333333333333333, kT2a = 0.05971587178977, kT2b = 0.470142064105115;
constexpr double kT3a = 0.797426985353087, kT3b = 0.101286507323456;
constexpr double kG3 = 0.774596669241483;

// Four blocks of seven points, ordered outer, inner, inner, outer in t. wedge_gauss_weights
// repeats the same order, so a point and its weight must be moved together.
constexpr double wedge_gauss_points[28][3] = {
    {kT1, kT1, -kG4a},   {kT2a, kT2b, -kG4a}, {kT2b, kT2a, -kG4a}, {kT2b, kT2b, -kG4a},
    {kT3a, kT3b, -kG4a}, {kT3b, kT3a, -kG4a}, {kT3b, kT3b, -kG4a}, {kT1, kT1, -kG4b},
    {kT2a, kT2b, -kG4b}, {kT2b, kT2a, -kG4b}, {kT2b, kT2b, -kG4b}, {kT3a, kT3b, -kG4b},
    {kT3b, kT3a, -kG4b}, {kT3b, kT3b, -kG4b}, {kT1, kT1, kG4b},    {kT2a, kT2b, kG4b},
    {kT2b, kT2a, kG4b},  {kT2b, kT2b, kG4b},  {kT3a, kT3b, kG4b},  {kT3b, kT3a, kG4b},
    {kT3b, kT3b, kG4b},  {kT1, kT1, kG4a},    {kT2a, kT2b, kG4a},  {kT2b, kT2a, kG4a},
    {kT2b, kT2b, kG4a},  {kT3a, kT3b, kG4a},  {kT3b, kT3a, kG4a},  {kT3b, kT3b, kG4a}};
// Outer layer: kWo1 + 3 kWo2 + 3 kWo3 = 0.1739; inner layer: kWi1 + 3 kWi2 + 3 kWi3 = 0.3261.
// Twice their sum is 1, the volume of the natural wedge (triangle area 1/2 times length 2), which
// is a quick check after an edit.
constexpr double kWo1 = 0.039133670077964, kWo2 = 0.023026973757675, kWo3 = 0.021904277072579;
constexpr double kWi1 = 0.073366329922036, kWi2 = 0.043170102636578, kWi3 = 0.041065313199834;
constexpr double wedge_gauss_weights[28] = {
    kWo1, kWo2, kWo2, kWo2, kWo3, kWo3, kWo3, kWi1, kWi2, kWi2, kWi2, kWi3, kWi3, kWi3,
    kWi1, kWi2, kWi2, kWi2, kWi3, kWi3, kWi3, kWo1, kWo2, kWo2, kWo2, kWo3, kWo3, kWo3};

constexpr double brick_gauss_points[27][3] = {
    {-kG3, -kG3, -kG3}, {0.0, -kG3, -kG3}, {kG3, -kG3, -kG3}, {-kG3, 0.0, -kG3}, {0.0, 0.0, -kG3},
    {kG3, 0.0, -kG3},   {-kG3, kG3, -kG3}, {0.0, kG3, -kG3},  {kG3, kG3, -kG3},  {-kG3, -kG3, 0.0},
    {0.0, -kG3, 0.0},   {kG3, -kG3, 0.0},  {-kG3, 0.0, 0.0},  {0.0, 0.0, 0.0},   {kG3, 0.0, 0.0},
    {-kG3, kG3, 0.0},   {0.0, kG3, 0.0},   {kG3, kG3, 0.0},   {-kG3, -kG3, kG3}, {0.0, -kG3, kG3},
    {kG3, -kG3, kG3},   {-kG3, 0.0, kG3},  {0.0, 0.0, kG3},   {kG3, 0.0, kG3},   {-kG3, kG3, kG3},
    {0.0, kG3, kG3},    {kG3, kG3, kG3}};
// Products of the one-dimensional weights 5/9 and 8/9; the digit counts the coordinates that are
// zero at the point. For example kB1 = 5/9 * 5/9 * 8/9 = 0.2743. The 27 weights add up to 8, the
// volume of the natural cube.
constexpr double kB0 = 0.171467764060357, kB1 = 0.274348422496571;
constexpr double kB2 = 0.438957475994513, kB3 = 0.702331961591221;
constexpr double brick_gauss_weights[27] = {kB0, kB1, kB0, kB1, kB2, kB1, kB0, kB1, kB0,
                                            kB1, kB2, kB1, kB2, kB3, kB2, kB1, kB2, kB1,
                                            kB0, kB1, kB0, kB1, kB2, kB1, kB0, kB1, kB0};

constexpr double quad_gauss_points[9][2] = {{-kG3, -kG3}, {0.0, -kG3}, {kG3, -kG3},
                                            {-kG3, 0.0},  {0.0, 0.0},  {kG3, 0.0},
                                            {-kG3, kG3},  {0.0, kG3},  {kG3, kG3}};
// The same products in two dimensions: 25/81, 40/81 and 64/81. The nine weights add up to 4, the
// area of the natural square.
constexpr double kQ0 = 0.308641975308642, kQ1 = 0.49382716049382713, kQ2 = 0.7901234567901234;
constexpr double quad_gauss_weights[9] = {kQ0, kQ1, kQ0, kQ1, kQ2, kQ1, kQ0, kQ1, kQ0};

// Nodal values of the virtual-extension weight q in element node order: "left" for the layer
// below the evaluated node (planes 0-1), "right" above it (planes 1-2), "center" for the
// mid-side front node.
constexpr double q_wedge_1ring_left[15] = {1, 0, 0, 0, 0, 0, 0.75, 0, 0.75, 0, 0, 0, 0.5, 0, 0};
constexpr double q_wedge_1ring_right[15] = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0.75, 0, 0.75, 0.5, 0, 0};
constexpr double q_wedge_1ring_center[15] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0};
constexpr double q_wedge_2ring_left[15] = {1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0.5, 0.5, 0.5};
constexpr double q_wedge_2ring_right[15] = {0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1, 0.5, 0.5, 0.5};
constexpr double q_wedge_2ring_center[15] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1};
// In the node order of B20Shape, q is 1 at s = +1, t = +1 (nodes 3, 7 and 19), which is ring 1 in
// the evaluated plane. It falls to 0 at s = -1, the outer edge of ring 2, so that the weight
// vanishes on the boundary of the domain.
constexpr double q_brick_2ring_left[20] = {0, 0,   0, 1,   0, 0,   0, 1, 0, 0.5,
                                           0, 0.5, 0, 0.5, 0, 0.5, 0, 0, 0, 1};
constexpr double q_brick_2ring_right[20] = {0, 0,   1,   0, 0,   0, 1, 0, 0, 0.5,
                                            0, 0.5, 0.5, 0, 0.5, 0, 0, 0, 1, 0};
constexpr double q_brick_2ring_center[20] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
                                             0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
// Constant in s and linear in t, like the two-ring wedge weights: across the first ring q does not
// drop, and the fall to zero is left to the second ring.
constexpr double q_quad_2ring_left_inner[8] = {0, 0, 1, 1, 0, 0.5, 1, 0.5};
constexpr double q_quad_2ring_right_inner[8] = {1, 1, 0, 0, 1, 0.5, 0, 0.5};
constexpr double q_quad_2ring_center_inner[8] = {0, 0, 0, 0, 0, 1, 0, 1};
constexpr double q_quad_1ring_left[8] = {0, 0, 0, 1, 0, 0, 0.5, 0.5};
constexpr double q_quad_1ring_right[8] = {1, 0, 0, 0, 0.5, 0, 0, 0.5};
constexpr double q_quad_1ring_center[8] = {0, 0, 0, 0, 0, 0, 0, 1};
// The crack-face weights must be the volume weights on the face. The tables above rise
// linearly in the facet's s, which fits the regular bricks; across the quarter-point wedges
// of one ring the volume weights are 0.75 at the quarter points, and so are these.
constexpr double q_quad_1ring_wedge_left[8] = {0, 0, 0, 1, 0, 0, 0.75, 0.5};
constexpr double q_quad_1ring_wedge_right[8] = {1, 0, 0, 0, 0.75, 0, 0, 0.5};

// Element groups: ring-1 wedges below and above the middle plane, then ring-2 bricks.
constexpr int starts[4] = {0, 8, 16, 24};
constexpr int stops[4] = {7, 15, 23, 31};
// Per group: lower-plane, higher-plane and mid-side front nodes.
constexpr int front_nodes[4][3] = {{0, 72, 53}, {72, 144, 125}, {0, 72, 53}, {72, 144, 125}};
// Per group: the facet straight ahead of the front (position 4), s = +1 at the front.
constexpr int surf_nodes[4][8] = {{26, 0, 72, 98, 25, 53, 97, 62},
                                  {98, 72, 144, 170, 97, 125, 169, 134},
                                  {28, 26, 98, 100, 27, 62, 99, 63},
                                  {100, 98, 170, 172, 99, 134, 171, 135}};
// Per element node: the front point and the facet point in the same plane and at the same
// radius.
constexpr int WedgeFrontNodeTbl[15] = {1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 2, 2, 2};
constexpr int BrickFrontNodeTbl[20] = {0, 1, 0, 1, 0, 1, 0, 1, 2, 2, 2, 2, 0, 1, 0, 1, 0, 1, 0, 1};
// Node 7 lies on ring 1 between two positions, at the same radius as nodes 1 and 2, so all three
// share facet point 3. The quarter-point nodes 6 and 8 share facet point 6 in the same way.
constexpr int WedgeSurfNodeTbl[15] = {2, 3, 3, 1, 0, 0, 6, 3, 6, 4, 0, 4, 5, 7, 7};
constexpr int BrickSurfNodeTbl[20] = {0, 3, 1, 2, 0, 3, 1, 2, 7, 5, 7, 5, 4, 6, 4, 6, 0, 3, 1, 2};
// The element nodes on the crack face of position 0, in the order of the facet's nodes.
constexpr int wedge_surf_map[8] = {3, 4, 1, 0, 9, 13, 6, 12};
constexpr int brick_surf_map[8] = {2, 0, 1, 3, 12, 8, 13, 9};
// Per group: the pressure point of each facet node.
constexpr int surface_tract_map[4][8] = {{0, 2, 10, 8, 1, 6, 9, 5},
                                         {8, 10, 18, 16, 9, 14, 17, 13},
                                         {2, 4, 12, 10, 3, 7, 11, 6},
                                         {10, 12, 20, 18, 11, 15, 19, 14}};

// Corner (r, s, t) of the brick's corner nodes and the fixed coordinates of its mid-edges.
constexpr int brick_corners[8][3] = {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, -1}, {-1, 1, 1},
                                     {1, -1, -1},  {1, -1, 1},  {1, 1, -1},  {1, 1, 1}};
constexpr int brick_edge_pairs[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};

// Sized for the brick; a wedge fills the first 15 entries of such an array.
constexpr int kMaxElemNodes = 20;

// The rotated material of one front frame.
struct FrontMaterial {
  // The symmetry class of S. It selects the branch in the auxiliary fields, in the M-to-K matrix
  // and in the kink angle, so it must stay consistent with the complex quantities below.
  int sym;
  // C, S and Sp are all in the front frame, in the component order xx, yy, zz, xy, yz, zx used by
  // engineering_strain. Sp is derived from S and must be recomputed if S changes.
  double C[6][6];
  double S[6][6];
  double Sp[6][6];
  // Filled for the plane-Z and the general class. The remaining complex members are filled for the
  // general class alone and are zero otherwise.
  fcomplex mu[3];
  fcomplex lamb[3];
  fcomplex p[3][3];
  fcomplex N_inv[3][3];
};

void
sub3(const double a[3], const double b[3], double c[3])
{
  for (int i = 0; i < 3; i++)
    c[i] = a[i] - b[i];
}

double
dot3(const double a[3], const double b[3])
{
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Polar angle of dx against the reference direction ds in the plane normal to the front,
// positive on the +y side; 0 when either vector has no length.
double
polar_angle(const double dx[3], const double ds[3], double *r)
{
  *r = std::sqrt(dot3(dx, dx));
  const double rs = std::sqrt(dot3(ds, ds));
  if (*r == 0.0 || rs == 0.0)
    return 0.0;
  // For ds = (1, 0, 0) and dx = (0, -2, 0): r = 2, c = 0 and acos gives pi/2; the cross term is 1
  // * -2 - 0 = -2, so the result is -pi/2. Only the x and y components decide the sign, hence both
  // vectors must be in the front frame.
  double c = dot3(dx, ds) / (*r * rs);
  // Rounding can push the cosine of parallel vectors slightly past 1 or -1, where acos would
  // return NaN. Nodes ahead of the front and on the crack faces are exactly such cases.
  if (c > 1.0)
    c = 1.0;
  if (c < -1.0)
    c = -1.0;
  double theta = std::acos(c);
  if (ds[0] * dx[1] - dx[0] * ds[1] < 0.0)
    theta = -theta;
  return theta;
}

void
mat_vec3(const double m[3][3], const double v[3], double out[3])
{
  for (int i = 0; i < 3; i++)
    out[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
}

// Local front frame of the position code: origin, and the rows x, y, z of R.
bool
front_frame(int code, const double X[][3], double tip[3], double R[3][3])
{
  // The mouth is the point midway between the two crack faces at ring 1, so that x bisects the
  // opening and does not follow one of the two faces.
  double mouth[3], x[3], y[3], z[3];
  auto midpoint = [&](int a, int b) {
    for (int i = 0; i < 3; i++)
      mouth[i] = 0.5 * (X[a][i] + X[b][i]);
  };
  auto copy = [](const double *src, double *dst) {
    for (int i = 0; i < 3; i++)
      dst[i] = src[i];
  };
  switch (code) {
  case 0: {
    // Nodes 74 and 122 are positions 0 and 8 of ring 1 in the middle plane, 74 + 6 * 8 = 122: the
    // same radius on the two crack faces.
    midpoint(74, 122);
    copy(X[72], tip);
    sub3(tip, mouth, x);
    double yp[3];
    // Node 110 = 74 + 6 * 6 is position 6 of ring 1. It need not be perpendicular to x, since it
    // serves merely to span the plane normal to the front; y is rebuilt from z and x below.
    sub3(X[110], tip, yp);
    Normalize(x);
    Normalize(yp);
    CrossProd(x, yp, z);
    // Position 6 fixes the sense of z only when the template is numbered with it on the
    // z x x side; the front itself fixes it always, as it does at the other codes, so that a
    // template numbered the other way round gives the same factors.
    double along[3];
    sub3(X[144], X[0], along);
    if (dot3(z, along) < 0.0)
      for (double &c : z)
        c = -c;
    // Here x keeps its direction and y is made perpendicular to it. z must already have its final
    // sign, because y changes sign with it and the frame has to stay right-handed.
    CrossProd(z, x, y);
    Normalize(y);
    Normalize(z);
    break;
  }
  case 1:
  case 2:
  case 3: {
    if (code == 3) {
      // For the mid-side node the pair is taken between the planes: 54 + 2 * 8 = 70, again
      // positions 0 and 8 of ring 1.
      midpoint(70, 54);
      copy(X[53], tip);
    } else {
      midpoint(74, 122);
      copy(X[72], tip);
    }
    // With code 2 just the layer above plane 1 exists, so the front direction comes from nodes 72
    // and 144. The other two codes use the layer below. Either way z points from lower to higher
    // planes.
    if (code == 2)
      sub3(X[144], X[72], z);
    else
      sub3(X[72], X[0], z);
    double xp[3];
    sub3(tip, mouth, xp);
    Normalize(z);
    Normalize(xp);
    // In contrast to code 0, z is kept as the direction of the front here, and x is corrected to
    // be perpendicular to it.
    CrossProd(z, xp, y);
    CrossProd(y, z, x);
    Normalize(y);
    Normalize(x);
    break;
  }
  default:
    return false;
  }
  copy(x, R[0]);
  copy(y, R[1]);
  copy(z, R[2]);
  return true;
}

// Builds stiffness and compliance from the engineering constants with the material transformation
// Tm, turns them into the front frame R and derives what the symmetry class needs. It returns
// false when the constants give no valid matrices or the roots in mu cannot be found; *fm is then
// incomplete.
bool
front_material(const double E[3],
               const double nu[3],
               const double G[3],
               const double Tm[3][3],
               const double R[3][3],
               FrontMaterial *fm)
{
  double C[6][6], S[6][6];
  if (!OrthotropicStiffnessMatrix(E, nu, G, Tm, C) || !OrthotropicComplianceMatrix(E, nu, G, Tm, S))
    return false;
  RotateOrthoComplianceMatrix(R, S, fm->S);
  RotateOrthoStiffnessMatrix(R, C, fm->C);
  ComputePlaneStrainCompliance(fm->S, fm->Sp);
  fm->sym = DetermineSymmetryPlanes(fm->S);
  // The complex members are passed on whatever the class is, so they are given defined values
  // before the branches. An isotropic material leaves them at zero.
  for (int i = 0; i < 3; i++) {
    fm->mu[i] = fm->lamb[i] = Complex(0.0, 0.0);
    for (int j = 0; j < 3; j++)
      fm->p[i][j] = fm->N_inv[i][j] = Complex(0.0, 0.0);
  }
  if (fm->sym == CRK_SYM_PLANE_Z)
    return ComputeMusSymZ(fm->Sp, fm->mu) == 1;
  if (fm->sym == CRK_SYM_GENERAL) {
    if (!ComputeMus(fm->Sp, fm->mu))
      return false;
    // The order matters: the p matrix and N_inv take lamb as input, and lamb in turn takes the
    // roots mu.
    ComputeLambdas(fm->mu, fm->Sp, fm->lamb);
    ComputePMtx(fm->mu, fm->lamb, fm->Sp, fm->p);
    ComputeNInverse(fm->mu, fm->lamb, fm->N_inv);
  }
  return true;
}

} // namespace

// Fifteen-node wedge in triangle coordinates u = 1 - r - s, s, r and the axial coordinate t. The
// nodes run: three corners at t = -1, three at t = +1, three mid-edges of each end triangle, then
// the three axial mid-edges. Nodes 0, 3 and 12 lie at u = 1, the edge on the crack front.
void
W15Shape(double r, double s, double t, double N[15], double dN[15][3])
{
  const double u = 1.0 - r - s;
  const double c[3] = {u, s, r};
  const double dc[3][2] = {{-1.0, -1.0}, {0.0, 1.0}, {1.0, 0.0}}; // d/dr, d/ds
  const double t2 = 1.0 - t * t;
  for (int face = 0; face < 2; face++) {
    const double t0 = face == 0 ? -1.0 : 1.0;
    const double ft = 1.0 + t0 * t;
    for (int k = 0; k < 3; k++) {
      const int n = 3 * face + k;
      // The term -t2 removes the corner function from the axial mid-edge node. At c = 1, t = t0
      // the value is 0.5 * (1 * 2 - 0) = 1; at c = 1, t = 0 it is 0.5 * (1 * 1 - 1) = 0.
      N[n] = 0.5 * c[k] * ((2.0 * c[k] - 1.0) * ft - t2);
      const double dNdc = 0.5 * ((4.0 * c[k] - 1.0) * ft - t2);
      dN[n][0] = dNdc * dc[k][0];
      dN[n][1] = dNdc * dc[k][1];
      dN[n][2] = 0.5 * c[k] * ((2.0 * c[k] - 1.0) * t0 + 2.0 * t);
    }
    for (int k = 0; k < 3; k++) {
      const int a = k, b = (k + 1) % 3; // u-s, s-r, r-u
      const int n = 6 + 3 * face + k;
      N[n] = 2.0 * c[a] * c[b] * ft;
      // Product rule through the triangle coordinates: u depends on both r and s, with slope -1 in
      // each, so an edge that touches u has two non-zero derivatives.
      dN[n][0] = 2.0 * ft * (dc[a][0] * c[b] + c[a] * dc[b][0]);
      dN[n][1] = 2.0 * ft * (dc[a][1] * c[b] + c[a] * dc[b][1]);
      dN[n][2] = 2.0 * c[a] * c[b] * t0;
    }
  }
  for (int k = 0; k < 3; k++) {
    const int n = 12 + k;
    N[n] = c[k] * t2;
    dN[n][0] = dc[k][0] * t2;
    dN[n][1] = dc[k][1] * t2;
    dN[n][2] = -2.0 * c[k] * t;
  }
}

// Twenty-node brick: eight corners in the order of brick_corners, then four mid-edges along t,
// four along s and four along r. GenNodeConn and the brick weight tables rely on this numbering.
void
B20Shape(double r, double s, double t, double N[20], double dN[20][3])
{
  for (int k = 0; k < 8; k++) {
    const double ri = brick_corners[k][0], si = brick_corners[k][1], ti = brick_corners[k][2];
    const double fr = 1.0 + r * ri, fs = 1.0 + s * si, ft = 1.0 + t * ti;
    const double sum = r * ri + s * si + t * ti;
    // At its own corner the three factors are 2 and sum is 3, so N = 0.125 * 8 * 1 = 1. At an
    // adjacent mid-edge sum is 2, which makes the last factor zero.
    N[k] = 0.125 * fr * fs * ft * (sum - 2.0);
    dN[k][0] = 0.125 * ri * fs * ft * (sum - 2.0 + fr);
    dN[k][1] = 0.125 * si * fr * ft * (sum - 2.0 + fs);
    dN[k][2] = 0.125 * ti * fr * fs * (sum - 2.0 + ft);
  }
  const double x[3] = {r, s, t};
  // Mid-edges along t (fixed r, s), then along s (fixed r, t), then along r (fixed s, t).
  const int along[3] = {2, 1, 0};
  const int fixed[3][2] = {{0, 1}, {0, 2}, {1, 2}};
  for (int g = 0; g < 3; g++) {
    const int a = along[g], e1 = fixed[g][0], e2 = fixed[g][1];
    for (int k = 0; k < 4; k++) {
      const int n = 8 + 4 * g + k;
      const double c1 = brick_edge_pairs[k][0], c2 = brick_edge_pairs[k][1];
      // Quadratic along the edge and linear across it: 1 at the middle of the edge and 0 at both
      // of its ends.
      const double fa = 1.0 - x[a] * x[a];
      const double f1 = 1.0 + x[e1] * c1, f2 = 1.0 + x[e2] * c2;
      N[n] = 0.25 * fa * f1 * f2;
      dN[n][a] = -0.5 * x[a] * f1 * f2;
      dN[n][e1] = 0.25 * fa * c1 * f2;
      dN[n][e2] = 0.25 * fa * f1 * c2;
    }
  }
}

// Eight-node quadrilateral: corners counter-clockwise from (-1, -1), then the mid-edges t = -1, s
// = +1, t = +1, s = -1. The facet and crack-face tables list their nodes in this order.
void
Q8Shape(double s, double t, double N[8], double dN[8][2])
{
  constexpr double corner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (int k = 0; k < 4; k++) {
    const double si = corner[k][0], ti = corner[k][1];
    const double fs = 1.0 + s * si, ft = 1.0 + t * ti;
    N[k] = 0.25 * fs * ft * (s * si + t * ti - 1.0);
    dN[k][0] = 0.25 * si * ft * (2.0 * s * si + t * ti);
    dN[k][1] = 0.25 * ti * fs * (s * si + 2.0 * t * ti);
  }
  N[4] = 0.5 * (1.0 - s * s) * (1.0 - t);
  dN[4][0] = -s * (1.0 - t);
  dN[4][1] = -0.5 * (1.0 - s * s);
  N[5] = 0.5 * (1.0 + s) * (1.0 - t * t);
  dN[5][0] = 0.5 * (1.0 - t * t);
  dN[5][1] = -t * (1.0 + s);
  N[6] = 0.5 * (1.0 - s * s) * (1.0 + t);
  dN[6][0] = -s * (1.0 + t);
  dN[6][1] = 0.5 * (1.0 - s * s);
  N[7] = 0.5 * (1.0 - s) * (1.0 - t * t);
  dN[7][0] = -0.5 * (1.0 - t * t);
  dN[7][1] = -t * (1.0 - s);
}

// Inverts by cofactors. The matrix must not be singular: the determinant is divided by without a
// test.
void
Invert3x3(const double m[3][3], double inverse[3][3])
{
  double cof[3][3];
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) {
      // Taking the next two indices cyclically puts the alternating signs into the cofactors, so
      // no separate sign factor is needed.
      const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      cof[i][j] = m[i1][j1] * m[i2][j2] - m[i1][j2] * m[i2][j1];
    }
  const double det = m[0][0] * cof[0][0] + m[0][1] * cof[0][1] + m[0][2] * cof[0][2];
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      inverse[i][j] = cof[j][i] / det;
}

// Row i of J holds the derivatives of x, y, z with respect to natural coordinate i. The
// determinant keeps its sign here; ElemContrib takes the absolute value.
void
Jacobian(int n,
         const double dN[][3],
         const double coords[][3],
         double J[3][3],
         double *det,
         double inverse[3][3])
{
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) {
      double s = 0.0;
      for (int k = 0; k < n; k++)
        s += dN[k][i] * coords[k][j];
      J[i][j] = s;
    }
  *det = J[0][0] * (J[1][1] * J[2][2] - J[1][2] * J[2][1]) -
         J[0][1] * (J[1][0] * J[2][2] - J[1][2] * J[2][0]) +
         J[0][2] * (J[1][0] * J[2][1] - J[1][1] * J[2][0]);
  Invert3x3(J, inverse);
}

// Chain rule dN/dx_j = sum over i of (dxi_i/dx_j)(dN/dxi_i). Because the rows of J are natural
// coordinates, the rows of its inverse are the global ones, which is why j is the first index.
void
GlobalDeriv(int n, const double inverse[3][3], const double dN[][3], double dNdx[][3])
{
  for (int k = 0; k < n; k++)
    for (int j = 0; j < 3; j++)
      dNdx[k][j] = inverse[j][0] * dN[k][0] + inverse[j][1] * dN[k][1] + inverse[j][2] * dN[k][2];
}

// The first index of grad is the direction of the derivative and the second the displacement
// component: grad[0][1] is d(u_y)/dx. ComputeStressDerivTerm depends on this layout, as it reads
// row 0 as the derivative along x.
void
DisplacementDerivs(int n, const double u[][3], const double dNdx[][3], double grad[3][3])
{
  for (int k = 0; k < 3; k++)
    for (int l = 0; l < 3; l++) {
      double s = 0.0;
      for (int a = 0; a < n; a++)
        s += dNdx[a][k] * u[a][l];
      grad[k][l] = s;
    }
}

void
WeightDerivs(int n, const double q[], const double dNdx[][3], double dq[3])
{
  for (int k = 0; k < 3; k++) {
    double s = 0.0;
    for (int a = 0; a < n; a++)
      s += dNdx[a][k] * q[a];
    dq[k] = s;
  }
}

namespace {

// The shear entries are engineering strains, without the factor 1/2. This lets a plain six-term
// product with the stress vector equal the full tensor product, in which a shear component occurs
// twice.
void
engineering_strain(const double grad[3][3], double eps[6])
{
  eps[0] = grad[0][0];
  eps[1] = grad[1][1];
  eps[2] = grad[2][2];
  eps[3] = grad[0][1] + grad[1][0];
  eps[4] = grad[1][2] + grad[2][1];
  eps[5] = grad[2][0] + grad[0][2];
}

} // namespace

void
FemStress(const double grad[3][3], const double C[6][6], double stress[6])
{
  double eps[6];
  engineering_strain(grad, eps);
  for (int i = 0; i < 6; i++) {
    double s = 0.0;
    for (int j = 0; j < 6; j++)
      s += C[i][j] * eps[j];
    stress[i] = s;
  }
}

// Returns stress times strain without the factor 1/2. That is the mixed energy the interaction
// integral needs when the stress and the gradient come from different fields; ElemContrib halves
// it where both belong to the same field.
double
StrainEnergyDensity(const double stress[6], const double grad[3][3])
{
  double eps[6];
  engineering_strain(grad, eps);
  double w = 0.0;
  for (int i = 0; i < 6; i++)
    w += stress[i] * eps[i];
  return w;
}

// Gives term[k] = sigma_kj * d(u_j)/dx, the work part of the energy flux for an advance of the
// front along x. Stress and gradient may come from different fields, which makes up the cross
// terms of the interaction integral.
void
ComputeStressDerivTerm(const double stress[6], const double grad[3][3], double term[3])
{
  // Rows of the stress tensor from the vector xx, yy, zz, xy, yz, zx.
  const double sig[3][3] = {{stress[0], stress[3], stress[5]},
                            {stress[3], stress[1], stress[4]},
                            {stress[5], stress[4], stress[2]}};
  for (int k = 0; k < 3; k++)
    term[k] = sig[k][0] * grad[0][0] + sig[k][1] * grad[0][1] + sig[k][2] * grad[0][2];
}

void
Normalize(double v[3])
{
  const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  // A vector of zero length is left as it is, which avoids a division by zero; the caller then
  // holds no unit vector.
  if (len == 0.0)
    return;
  for (int i = 0; i < 3; i++)
    v[i] /= len;
}

void
CrossProd(const double a[3], const double b[3], double c[3])
{
  // The results go through temporaries, so c may be the same array as a or b.
  const double x = a[1] * b[2] - a[2] * b[1];
  const double y = a[2] * b[0] - a[0] * b[2];
  const double z = a[0] * b[1] - a[1] * b[0];
  c[0] = x;
  c[1] = y;
  c[2] = z;
}

double
SegLength(const double a[3], const double b[3])
{
  double d[3];
  sub3(a, b, d);
  return std::sqrt(dot3(d, d));
}

// Completes the two tangent rows with their cross product, which gives a square matrix that can be
// inverted. The length of that normal is the surface area per unit ds dt, returned in *area.
void
JacobianSurf(const double dN[8][2],
             const double pts[8][3],
             double J[3][3],
             double *area,
             double inverse[3][3])
{
  for (int i = 0; i < 2; i++)
    for (int j = 0; j < 3; j++) {
      double s = 0.0;
      for (int k = 0; k < 8; k++)
        s += dN[k][i] * pts[k][j];
      J[i][j] = s;
    }
  CrossProd(J[0], J[1], J[2]);
  *area = std::sqrt(dot3(J[2], J[2]));
  Invert3x3(J, inverse);
}

// The third natural derivative, along the normal, is zero for functions defined on the facet, so
// its term is left out. What remains is the gradient within the surface.
void
GlobalDerivSurf(const double inverse[3][3], const double dN[8][2], double dNdx[8][3])
{
  for (int k = 0; k < 8; k++)
    for (int j = 0; j < 3; j++)
      dNdx[k][j] = inverse[j][0] * dN[k][0] + inverse[j][1] * dN[k][1];
}

// u is indexed by element node and dNdx by facet node; the map joins the two. Passing the wrong n
// would pick nodes that are not on the crack face.
void
DisplacementDerivsSurf(int n, const double u[][3], const double dNdx[8][3], double grad[3][3])
{
  const int *map = (n == 15) ? wedge_surf_map : brick_surf_map;
  for (int k = 0; k < 3; k++)
    for (int l = 0; l < 3; l++) {
      double s = 0.0;
      for (int a = 0; a < 8; a++)
        s += dNdx[a][k] * u[map[a]][l];
      grad[k][l] = s;
    }
}

int
W15GaussPoints(double pts[28][3], double w[28])
{
  for (int g = 0; g < 28; g++) {
    for (int i = 0; i < 3; i++)
      pts[g][i] = wedge_gauss_points[g][i];
    w[g] = wedge_gauss_weights[g];
  }
  return 28;
}

int
B20GaussPoints(double pts[27][3], double w[27])
{
  for (int g = 0; g < 27; g++) {
    for (int i = 0; i < 3; i++)
      pts[g][i] = brick_gauss_points[g][i];
    w[g] = brick_gauss_weights[g];
  }
  return 27;
}

// Writes the node count and then the nodes of each element: below-layer wedges 0-7, above-layer
// wedges 8-15 and the bricks 16-23 and 24-31 in the same order. k is the position around the
// front. Unused entries are set to 0, so the count must be read before the nodes.
void
GenNodeConn(int conn[CRK_TMPL_ELEMS][CRK_TMPL_CONN])
{
  for (int k = 0; k < 8; k++) {
    // A plane has its front node first and then six nodes per position, while the layers between
    // planes have two per position. For k = 7 in the middle plane a = 42, so the far side is 80 +
    // 42 = 122: position 8 has its own nodes and does not wrap round to 74, which keeps the two
    // crack faces apart.
    const int a = 6 * k, m = 2 * k;
    // The wedge lists the higher plane first, so its t = -1 is the upper end of the layer. The
    // bricks below start with the lower plane. ElemContrib and the wedge weight tables account for
    // this difference.
    const int w0[16] = {15,     72,     74 + a, 80 + a, 0,     2 + a, 8 + a,  73 + a,
                        77 + a, 79 + a, 1 + a,  5 + a,  7 + a, 53,    54 + m, 56 + m};
    const int w1[16] = {15,      144,     146 + a, 152 + a, 72,     74 + a, 80 + a,  145 + a,
                        149 + a, 151 + a, 73 + a,  77 + a,  79 + a, 125,    126 + m, 128 + m};
    const int b0[21] = {20,     4 + a,  76 + a, 2 + a,  74 + a, 10 + a, 82 + a,
                        8 + a,  80 + a, 55 + m, 54 + m, 57 + m, 56 + m, 3 + a,
                        75 + a, 9 + a,  81 + a, 6 + a,  78 + a, 5 + a,  77 + a};
    const int b1[21] = {20,      76 + a,  148 + a, 74 + a,  146 + a, 82 + a,  154 + a,
                        80 + a,  152 + a, 127 + m, 126 + m, 129 + m, 128 + m, 75 + a,
                        147 + a, 81 + a,  153 + a, 78 + a,  150 + a, 77 + a,  149 + a};
    for (int i = 0; i < CRK_TMPL_CONN; i++) {
      conn[k][i] = i < 16 ? w0[i] : 0;
      conn[8 + k][i] = i < 16 ? w1[i] : 0;
      conn[16 + k][i] = b0[i];
      conn[24 + k][i] = b1[i];
    }
  }
}

// Evaluates the near-front displacements at the nodes of one element for unit loading in the three
// modes. Radius and angle are measured from the front point in the node's own plane, with the
// facet ahead of the front as zero angle, so a curved front is followed. The coordinates must be
// in the front frame.
void
AuxiliaryNodalDisp(int n,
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
                   double u_III[][3])
{
  const int *ftbl = (n == 15) ? WedgeFrontNodeTbl : BrickFrontNodeTbl;
  const int *stbl = (n == 15) ? WedgeSurfNodeTbl : BrickSurfNodeTbl;
  for (int j = 0; j < n; j++) {
    double dx[3], ds[3], r;
    sub3(coords[j], front[ftbl[j]], dx);
    sub3(facet[stbl[j]], front[ftbl[j]], ds);
    double theta = polar_angle(dx, ds, &r);
    // The limit is about one degree from pi. Nodes of both faces of a closed crack can lie at the
    // same place, and rounding alone would then choose between +pi and -pi, between which the
    // displacements jump.
    if (std::fabs(theta) > 3.124) {
      // A node on a crack face: the face it belongs to is the one on the element's side.
      double cx = 0.0, cy = 0.0;
      for (int k = 0; k < n; k++) {
        cx += coords[k][0];
        cy += coords[k][1];
      }
      // The sign follows the element's mean point: an element above the crack plane gets pi -
      // 1e-05, one below it the negative. All its face nodes thereby stay on the same branch.
      theta = (std::atan2(cy / n, cx / n) > 0.0) ? kPi - 1e-05 : 1e-05 - kPi;
    }
    double D[3][3];
    fcomplex b[3];
    if (sym == CRK_SYM_ISOTROPIC) {
      AssembleIsotropicDispMtx(r, theta, S, D);
    } else if (sym == CRK_SYM_PLANE_Z) {
      ComputeBs(mu, theta, b);
      AssembleSymZDispMtx(r, b, mu, Sp, D);
    } else {
      ComputeBs(mu, theta, b);
      AssembleGeneralDispMtx(r, b, p, N_inv, D);
    }
    // A column of D belongs to a mode and a row to a displacement component, so the copy
    // transposes it into one nodal field per mode.
    for (int i = 0; i < 3; i++) {
      u_I[j][i] = D[i][0];
      u_II[j][i] = D[i][1];
      u_III[j][i] = D[i][2];
    }
  }
}

void
ElemContrib(int side,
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
            double *j_contrib)
{
  // At the two ends of a front the derivative of q along the front is left out.
  const int terms = (evaluation_case == 0 || evaluation_case == 3) ? 3 : 2;
  // The node count alone tells the two shapes apart: 15 for a wedge, anything else is handled as a
  // 20-node brick.
  const bool wedge = (n == 15);
  // One ring holds wedges only; a brick always takes its own (two-ring) weights.
  const double *q;
  if (wedge && one_ring)
    q = side == -1 ? q_wedge_1ring_left : side == 1 ? q_wedge_1ring_right : q_wedge_1ring_center;
  else if (wedge)
    q = side == -1 ? q_wedge_2ring_left : side == 1 ? q_wedge_2ring_right : q_wedge_2ring_center;
  else
    q = side == -1 ? q_brick_2ring_left : side == 1 ? q_brick_2ring_right : q_brick_2ring_center;
  // The one-ring weights of the mid-side front node live only on the mid-edge nodes, so the
  // wedge can interpolate them only linearly in u, which is 1 - sqrt(rho / L1) across the
  // quarter-point ring: a weight that steep at the front costs several per cent of K. That
  // case uses the profile of the other one-ring weights, 1 - rho / L1, times 1 - t^2.
  const bool radial_center = one_ring && wedge && side != -1 && side != 1;
  const int npts = wedge ? 28 : 27;
  const double(*gp)[3] = wedge ? wedge_gauss_points : brick_gauss_points;
  const double *gw = wedge ? wedge_gauss_weights : brick_gauss_weights;

  // The auxiliary displacements are interpolated by the element itself, as the finite-element ones
  // are, so both gradients come from the same shape functions. The auxiliary stresses are
  // evaluated directly at the Gauss points instead.
  double aux[3][kMaxElemNodes][3];
  AuxiliaryNodalDisp(n, coords, front, facet, sym, S, Sp, mu, p, N_inv, aux[0], aux[1], aux[2]);

  double m[3] = {0.0, 0.0, 0.0};
  double jc = 0.0;
  for (int g = 0; g < npts; g++) {
    const double r = gp[g][0], s = gp[g][1], t = gp[g][2];
    double N[kMaxElemNodes], dN[kMaxElemNodes][3];
    if (wedge)
      W15Shape(r, s, t, N, dN);
    else
      B20Shape(r, s, t, N, dN);

    // The front point and the facet point that belong to this Gauss point.
    const double tf = wedge ? -t : t;
    // Natural coordinates of the facet: the wedge's t runs from the higher to the lower plane,
    // hence the minus sign, and u = 1 at the front maps to s = +1. For r = s = 0.25, u = 0.5 and
    // sf = 0.
    const double sf = wedge ? 2.0 * (1.0 - r - s) - 1.0 : s;
    // Quadratic interpolation along the front through the lower, higher and mid-side node. For tf
    // = 0.5 the factors are -0.125, 0.375 and 0.75, which add up to 1.
    const double fw[3] = {0.5 * tf * (tf - 1.0), 0.5 * tf * (tf + 1.0), 1.0 - tf * tf};
    double Nq[8], dNq[8][2];
    Q8Shape(sf, tf, Nq, dNq);
    double xf[3] = {0.0, 0.0, 0.0}, xs[3] = {0.0, 0.0, 0.0}, x[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < 3; i++) {
      for (int k = 0; k < 3; k++)
        xf[i] += fw[k] * front[k][i];
      for (int k = 0; k < 8; k++)
        xs[i] += Nq[k] * facet[k][i];
      for (int k = 0; k < n; k++)
        x[i] += N[k] * coords[k][i];
    }

    double Jm[3][3], det, inv[3][3], dNdx[kMaxElemNodes][3];
    Jacobian(n, dN, coords, Jm, &det, inv);
    GlobalDeriv(n, inv, dN, dNdx);
    // The absolute value makes the volume positive for either direction of numbering around the
    // front.
    const double fact = gw[g] * std::fabs(det);

    double grad[3][3], grad_aux[3][3][3], dq[3];
    DisplacementDerivs(n, disp, dNdx, grad);
    for (int a = 0; a < 3; a++)
      DisplacementDerivs(n, aux[a], dNdx, grad_aux[a]);
    if (radial_center) {
      // q = (1 - t^2) u (2 - u): 1 - t^2 along the front and 1 - rho / L1 across the ring,
      // whose quarter-point mapping makes rho / L1 = (1 - u)^2 along the radial edges.
      const double u = 1.0 - r - s;
      // u drops by one for a unit step in r or in s, so both derivatives are equal. At u = 0.5, t
      // = 0 the weight is 0.5 * 1.5 = 0.75, which matches rho / L1 = 0.25 at the quarter point.
      const double du = -(1.0 - t * t) * (2.0 - 2.0 * u);
      const double dnat[3] = {du, du, -2.0 * t * u * (2.0 - u)};
      for (int j = 0; j < 3; j++)
        dq[j] = inv[j][0] * dnat[0] + inv[j][1] * dnat[1] + inv[j][2] * dnat[2];
    } else {
      WeightDerivs(n, q, dNdx, dq);
    }

    double dx[3], ds[3], rad;
    sub3(x, xf, dx);
    sub3(xs, xf, ds);
    const double theta = polar_angle(dx, ds, &rad);

    double stress[6], stress_aux[3][6];
    FemStress(grad, C, stress);
    AuxiliaryStress(rad, theta, sym, S, mu, lamb, p, N_inv, stress_aux);

    // Mode a pairs the finite-element field with the unit auxiliary field of that mode. A is the
    // real stress on the auxiliary gradient, B the reverse; the mutual energy enters in the x
    // direction alone, as the front advances along x.
    for (int a = 0; a < 3; a++) {
      double A[3], B[3];
      ComputeStressDerivTerm(stress, grad_aux[a], A);
      ComputeStressDerivTerm(stress_aux[a], grad, B);
      const double W[3] = {-StrainEnergyDensity(stress_aux[a], grad), 0.0, 0.0};
      for (int k = 0; k < terms; k++)
        m[a] += (A[k] + B[k] + W[k]) * fact * dq[k];
    }
    double AJ[3];
    ComputeStressDerivTerm(stress, grad, AJ);
    // The J-integral uses the finite-element field twice, so the energy carries the factor 1/2
    // here that the interaction terms do not have.
    const double WJ[3] = {-StrainEnergyDensity(stress, grad), 0.0, 0.0};
    for (int k = 0; k < terms; k++)
      jc += (AJ[k] + WJ[k] / 2.0) * fact * dq[k];
  }
  for (int a = 0; a < 3; a++)
    m_contrib[a] = m[a];
  *j_contrib = jc;
}

void
SurfaceTractionContrib(int side,
                       int n,
                       const double coords[][3],
                       const double front[3][3],
                       const double facet[8][3],
                       const double disp[][3],
                       const double traction[8][3],
                       const double /*C*/[6][6],
                       const double S[6][6],
                       const double Sp[6][6],
                       int sym,
                       const fcomplex mu[3],
                       const fcomplex /*lamb*/[3],
                       const fcomplex p[3][3],
                       const fcomplex N_inv[3][3],
                       int one_ring,
                       int inner,
                       double m_contrib[3],
                       double *j_contrib)
{
  const double *q;
  // With one ring at the mid-side front node the volume weight is (1 - t^2)(1 - rho / L1)
  // (see ElemContrib); on the face, whose s runs from the front (-1) to ring 1 (+1), that is
  // (1 - t^2)(1 - ((1 + s) / 2)^2).
  const bool radial_center = one_ring && n == 15 && side != -1 && side != 1;
  if (!one_ring && inner)
    q = side == -1  ? q_quad_2ring_left_inner
        : side == 1 ? q_quad_2ring_right_inner
                    : q_quad_2ring_center_inner;
  else if (one_ring && n == 15)
    q = side == -1  ? q_quad_1ring_wedge_left
        : side == 1 ? q_quad_1ring_wedge_right
                    : q_quad_1ring_center;
  else
    q = side == -1 ? q_quad_1ring_left : side == 1 ? q_quad_1ring_right : q_quad_1ring_center;

  double aux[3][kMaxElemNodes][3];
  AuxiliaryNodalDisp(n, coords, front, facet, sym, S, Sp, mu, p, N_inv, aux[0], aux[1], aux[2]);

  double m[3] = {0.0, 0.0, 0.0};
  double jc = 0.0;
  for (int g = 0; g < 9; g++) {
    double N[8], dN[8][2];
    Q8Shape(quad_gauss_points[g][0], quad_gauss_points[g][1], N, dN);
    double Jm[3][3], area, inv[3][3], dNdx[8][3];
    JacobianSurf(dN, facet, Jm, &area, inv);
    GlobalDerivSurf(inv, dN, dNdx);
    // The traction term takes the weight q itself, whereas the volume integral takes its gradient;
    // q and the pressure are therefore interpolated to the Gauss point.
    double qg = 0.0, tr[3] = {0.0, 0.0, 0.0};
    for (int k = 0; k < 8; k++) {
      qg += N[k] * q[k];
      for (int i = 0; i < 3; i++)
        tr[i] += N[k] * traction[k][i];
    }
    if (radial_center) {
      const double sg = quad_gauss_points[g][0], tg = quad_gauss_points[g][1];
      const double rho = 0.5 * (1.0 + sg);
      qg = (1.0 - tg * tg) * (1.0 - rho * rho);
    }
    const double fact = quad_gauss_weights[g] * std::fabs(area) * qg;
    double grad[3][3];
    DisplacementDerivsSurf(n, disp, dNdx, grad);
    // Row 0 of the gradient is the derivative along x, so this is the work of the traction on an
    // advance of the front. The same array is then reused for the auxiliary fields.
    jc += dot3(tr, grad[0]) * fact;
    for (int a = 0; a < 3; a++) {
      DisplacementDerivsSurf(n, aux[a], dNdx, grad);
      m[a] += dot3(tr, grad[0]) * fact;
    }
  }
  for (int a = 0; a < 3; a++)
    m_contrib[a] = m[a];
  *j_contrib = jc;
}

// Builds the matrix that turns the three interaction integrals into K. The integrals are linear in
// K through a matrix L, and the inverse of L is returned.
void
GetMToKMatrix(int sym,
              const double S[6][6],
              const double Sp[6][6],
              const fcomplex mu[3],
              const fcomplex p[3][3],
              const fcomplex N_inv[3][3],
              double MtoK[3][3])
{
  if (sym == CRK_SYM_ISOTROPIC) {
    const double E = 1.0 / S[0][0];
    const double nu = -S[0][1] * E;
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++)
        MtoK[i][j] = 0.0;
    MtoK[0][0] = MtoK[1][1] = E / (2.0 * (1.0 - nu * nu));
    MtoK[2][2] = E / (2.0 * (1.0 + nu));
    return;
  }
  double L[3][3];
  if (sym == CRK_SYM_PLANE_Z)
    AssembleSymZMKMtx(mu, Sp, L);
  else
    AssembleGeneralMKMtx(p, N_inv, L);
  Invert3x3(L, MtoK);
}

// Interaction integral of the finite-element field with the auxiliary near-front fields
// (Yau, Wang and Corten, J. Appl. Mech. 47, 1980), in the equivalent domain form with a
// virtual-extension weight q (Shih, Moran and Nakamura, Int. J. Fract. 30, 1986).
int
MIntegralWork(int num_rings,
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
              double *angle)
{
  // The code selects the layers around the evaluated node: 0 has both, 1 the one below, 2 the one
  // above, and 3 stands for the mid-side node within the lower layer. Any other code is refused by
  // front_frame.
  const int code = evaluation_case;
  double tip[3], R[3][3];
  if (!front_frame(code, ocoords, tip, R))
    return 0;

  const double angles[3] = {angle_z, angle_x, angle_y};
  const double E[3] = {E1, E2, E3}, nu[3] = {nu12, nu23, nu13}, G[3] = {G12, G23, G31};
  double Tm[3][3];
  FindTransformationMatrix(angles, Tm);
  FrontMaterial fm;
  if (!front_material(E, nu, G, Tm, R, &fm))
    return 0;

  int conn[CRK_TMPL_ELEMS][CRK_TMPL_CONN];
  GenNodeConn(conn);

  // The template in the local frame. Nodes a code does not use may hold anything, so only
  // the nodes of its layers are transformed.
  const int first = (code == 2) ? 72 : 0;
  // With one layer below, nodes 0 to 124 are enough: two planes and the mid-side nodes between
  // them. With code 2 they start at 72.
  const int last = (code == 0 || code == 2) ? CRK_TMPL_NODES - 1 : 124;
  double coords[CRK_TMPL_NODES][3], disp[CRK_TMPL_NODES][3];
  for (int j = first; j <= last; j++) {
    double d[3];
    sub3(ocoords[j], tip, d);
    mat_vec3(R, d, coords[j]);
    // Displacements are rotated but not shifted by the origin, being differences already.
    mat_vec3(R, ondisp[j], disp[j]);
  }

  const bool one_ring = (num_rings == 1);
  double area;
  int groups[4], ngroups;
  // Indexed by group number and not by the loop counter, since codes 1 to 3 use a subset of the
  // groups.
  int side_of_group[4] = {-1, 1, -1, 1};
  switch (code) {
  case 0:
    // The integral of q along the front, by which M and J are divided at the end. q rises linearly
    // to 1 at the node and falls again, so lengths 0.2 and 0.4 give (0.2 + 0.4) / 2 = 0.3.
    area = (SegLength(coords[72], coords[0]) + SegLength(coords[72], coords[144])) * 0.5;
    // The ring-1 groups stand first in the list, so a shorter count drops the bricks of ring 2.
    ngroups = one_ring ? 2 : 4;
    groups[0] = 0, groups[1] = 1, groups[2] = 2, groups[3] = 3;
    break;
  case 1:
    area = SegLength(coords[72], coords[0]) * 0.5;
    ngroups = one_ring ? 1 : 2;
    groups[0] = 0, groups[1] = 2;
    break;
  case 2:
    area = SegLength(coords[72], coords[144]) * 0.5;
    ngroups = one_ring ? 1 : 2;
    groups[0] = 1, groups[1] = 3;
    break;
  default: // 3
    // For the mid-side node q is 1 - t^2 along the layer, whose integral is 2/3 of the length: a
    // layer of 0.3 gives 0.2.
    area = SegLength(coords[72], coords[0]) * 0.6666666666666666;
    ngroups = one_ring ? 1 : 2;
    groups[0] = 0, groups[1] = 2;
    // Side 0 selects the weights of the mid-side node in both rings.
    side_of_group[0] = side_of_group[2] = 0;
    break;
  }

  double M[3] = {0.0, 0.0, 0.0};
  double Jsum = 0.0;
  for (int gi = 0; gi < ngroups; gi++) {
    const int g = groups[gi];
    const int side = side_of_group[g];
    double front[3][3], facet[8][3];
    for (int k = 0; k < 3; k++)
      for (int i = 0; i < 3; i++)
        front[k][i] = coords[front_nodes[g][k]][i];
    for (int k = 0; k < 8; k++)
      for (int i = 0; i < 3; i++)
        facet[k][i] = coords[surf_nodes[g][k]][i];

    double ec[kMaxElemNodes][3], ed[kMaxElemNodes][3];
    // Collects an element's coordinates and displacements into the shared arrays ec and ed. The
    // next call overwrites them, so they must be used before it.
    auto gather = [&](int e) {
      const int n = conn[e][0];
      for (int k = 0; k < n; k++)
        for (int i = 0; i < 3; i++) {
          ec[k][i] = coords[conn[e][1 + k]][i];
          ed[k][i] = disp[conn[e][1 + k]][i];
        }
      return n;
    };
    for (int e = starts[g]; e <= stops[g]; e++) {
      const int n = gather(e);
      double m[3], jc;
      ElemContrib(side, n, ec, front, facet, ed, fm.C, fm.S, fm.Sp, fm.sym, fm.mu, fm.lamb, fm.p,
                  fm.N_inv, one_ring ? 1 : 0, code, m, &jc);
      for (int a = 0; a < 3; a++)
        M[a] += m[a];
      Jsum += jc;
    }

    if (have_pressure == 1) {
      // One crack face is integrated, on the element at position 0, and counted for both.
      const int e = starts[g];
      const int n = gather(e);
      // The term takes the pressure along the face's outward normal, +y on the -y face: the
      // face of position 0 is that one when the template is numbered with position 6 on the
      // +y side, the other one when it is numbered the other way round.
      double cy = 0.0;
      for (int k = 0; k < n; k++)
        cy += ec[k][1];
      const double sense = (cy <= 0.0) ? 1.0 : -1.0;
      double traction[8][3];
      for (int k = 0; k < 8; k++) {
        traction[k][0] = 0.0;
        traction[k][1] = sense * pressure[surface_tract_map[g][k]];
        traction[k][2] = 0.0;
      }
      double m[3], jc;
      SurfaceTractionContrib(side, n, ec, front, facet, ed, traction, fm.C, fm.S, fm.Sp, fm.sym,
                             fm.mu, fm.lamb, fm.p, fm.N_inv, one_ring ? 1 : 0,
                             (g == 0 || g == 1) ? 1 : 0, m, &jc);
      for (int a = 0; a < 3; a++)
        M[a] += 2.0 * m[a];
      Jsum += 2.0 * jc;
    }
  }

  // The sums are weighted by q along the front; dividing by its integral gives values per unit
  // length at the node. This has to come before the conversion to K.
  for (int a = 0; a < 3; a++)
    M[a] /= area;
  Jsum /= area;
  double MtoK[3][3];
  GetMToKMatrix(fm.sym, fm.S, fm.Sp, fm.mu, fm.p, fm.N_inv, MtoK);
  double Kout[3];
  mat_vec3(MtoK, M, Kout);

  double kink;
  if (fm.sym == CRK_SYM_ISOTROPIC) {
    // An isotropic material has no preferred direction, so the first two factors decide the angle.
    // Otherwise toughness depends on direction, and Kc and the material axes are needed as well.
    kink = MaxHoopStressAngle(Kout[0], Kout[1]);
  } else {
    // The frame's x and y axes in material axes: T_m^T times the global components.
    double xvm[3], yvm[3];
    for (int i = 0; i < 3; i++) {
      xvm[i] = Tm[0][i] * R[0][0] + Tm[1][i] * R[0][1] + Tm[2][i] * R[0][2];
      yvm[i] = Tm[0][i] * R[1][0] + Tm[1][i] * R[1][1] + Tm[2][i] * R[1][2];
    }
    kink = MaxRatioAngle(fm.sym, fm.Sp, fm.mu, fm.lamb, fm.p, fm.N_inv, Kout, Kc, xvm, yvm);
  }

  // The outputs are written here, after the last step that can return 0, so a failed call leaves
  // them as the caller set them.
  for (int i = 0; i < 3; i++) {
    K[i] = Kout[i];
    orig[i] = tip[i];
    xv[i] = R[0][i];
    yv[i] = R[1][i];
    zv[i] = R[2][i];
  }
  *J = Jsum;
  *angle = kink;
  return 1;
}

int
MIntegral(int num_rings,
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
          double *angle)
{
  // No pressure: the flag 0 skips the traction term, so the null pointer is not read.
  return MIntegralWork(num_rings, evaluation_case, E1, E2, E3, nu12, nu23, nu13, G12, G23, G31,
                       angle_z, angle_x, angle_y, Kc, ocoords, ondisp, 0, nullptr, K, J, orig, xv,
                       yv, zv, angle);
}

int
MIntegralWithConstPressure(int num_rings,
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
                           double *angle)
{
  // A uniform pressure is passed as equal values at all pressure points, which lets the general
  // routine interpolate it like a varying one.
  double p[CRK_TMPL_PRESSURES];
  for (double &v : p)
    v = pressure;
  return MIntegralWork(num_rings, evaluation_case, E1, E2, E3, nu12, nu23, nu13, G12, G23, G31,
                       angle_z, angle_x, angle_y, Kc, ocoords, ondisp, 1, p, K, J, orig, xv, yv, zv,
                       angle);
}
